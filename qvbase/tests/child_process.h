// A second process of the suite for the tests of process coordination: a
// forked child that runs a set-up, tells the parent it is ready and then
// waits until it is killed (as a crash would end it) or told to end.
#ifndef QVBASE_TESTS_CHILD_PROCESS_H
#define QVBASE_TESTS_CHILD_PROCESS_H

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace qv::test {

class ChildProcess {
public:
    // Runs setup in the child; the child then loops over idle (every 10 ms)
    // until it is killed. ready() is true when setup returned true.
    explicit ChildProcess(const std::function<bool()> &setup, const std::function<void()> &idle = {})
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            char ok = setup() ? 1 : 0;
            if (::write(fds[1], &ok, 1) != 1)
                ::_exit(2);
            for (;;) {
                if (idle)
                    idle();
                ::poll(nullptr, 0, 10);
            }
        }
        ::close(fds[1]);
        char ok = 0;
        ready_ = pid_ > 0 && ::read(fds[0], &ok, 1) == 1 && ok == 1;
        ::close(fds[0]);
    }
    ~ChildProcess() { kill(); }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool ready() const { return ready_; }
    pid_t pid() const { return pid_; }
    // SIGKILL and reap: the end of a crashed program.
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace qv::test

#endif
