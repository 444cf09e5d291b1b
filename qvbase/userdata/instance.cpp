// Single instance, window marks and the registration lock, over flock and
// local sockets.
//
// Each program kind has a lock file in the user's runtime folder; the first
// process of a kind takes it with flock and keeps it until it ends, so a
// crash frees it by itself. Holding it is what lets a process write the
// user files: two instances of one program would otherwise overwrite each
// other's lists kept in memory. A marked window is a mark file (process id
// and socket name) and a socket on which a later start asks the first to
// come to the front; the program's user interface does the raising.
#include "qvbase/userdata/instance.h"
#include "qvbase/state.h"

#include "qvutil/boundary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace qv::base {

namespace {

std::string kind_file(const std::string &dir, int kind, const char *suffix)
{
    return dir + "/qv-kind" + std::to_string(kind) + suffix;
}

std::string registration_lock_path()
{
    const std::string &folder = state().data_path;
    return folder.empty() ? std::string() : qv::native_path(folder + "qvreg.lck");
}

bool usable_folder(const std::string &dir)
{
    struct stat st;
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

constexpr char kRaise[] = "RAISE\n";

bool socket_address(const std::string &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A listening socket at path (an old one left by a crash is replaced), or -1.
int listen_at(const std::string &path)
{
    sockaddr_un address;
    if (!socket_address(path, address))
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends one request to the socket at path; gives up at once when nobody
// listens or the queue is full.
void send_request(const std::string &path)
{
    sockaddr_un address;
    if (!socket_address(path, address))
        return;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        ::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
}

// The process id of a mark file, 0 when there is none.
long mark_pid(const std::string &path)
{
    std::ifstream in(path);
    long pid = 0;
    return in >> pid && pid > 0 ? pid : 0;
}

bool alive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

void stop_serving(State::WindowMark &mark)
{
    const QvUiHooks &hooks = state().ui_hooks;
    if (mark.socket >= 0) {
        if (hooks.watch_requests)
            hooks.watch_requests(hooks.context, mark.socket, 0);
        ::close(mark.socket);
    }
    mark = State::WindowMark{};
}

// Reads one request from a connection (the sender writes it at once), waiting
// at most 100 ms.
bool read_raise(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0)
        return false;
    char buf[16];
    ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    return n >= 5 && std::memcmp(buf, kRaise, 5) == 0;
}
} // namespace

bool may_write_user_files() { return state().writer; }

std::string runtime_dir()
{
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg && usable_folder(xdg))
        return xdg;
    const char *tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // A folder someone else made in the shared temporary folder is not ours.
    return usable_folder(dir) ? dir : std::string();
}

bool take_registration_lock()
{
    State &s = state();
    if (s.registration_fd >= 0)
        return true;
    std::string path = registration_lock_path();
    if (path.empty())
        return false;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    s.registration_fd = fd;
    return true;
}

void release_registration_lock()
{
    State &s = state();
    if (s.registration_fd >= 0)
        ::close(s.registration_fd);
    s.registration_fd = -1;
}

bool registration_lock_held() { return state().registration_fd >= 0; }

bool registration_locked_elsewhere()
{
    std::string path = registration_lock_path();
    if (path.empty())
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false; // no run ever took it
    bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also drops the shared lock at once
    return held;
}

} // namespace qv::base

extern "C" {

int find_prev_wnd(int kind)
{
    return qv::no_throw(
        [&]() -> int {
            using namespace qv::base;
            if (kind < 0 || kind >= kProgramKinds)
                return 0;
            State &s = state();
            if (s.instance_fds[kind] >= 0)
                return 0;
            // Without a runtime folder nothing can be told: the program runs,
            // but without the right to write the user files.
            std::string dir = runtime_dir();
            if (dir.empty())
                return 0;
            int fd = ::open(kind_file(dir, kind, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0)
                return 0;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                s.instance_fds[kind] = fd;
                s.writer = true;
                return 0;
            }
            bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            if (!busy)
                return 0;
            if (alive(mark_pid(kind_file(dir, kind, ".mark"))))
                send_request(kind_file(dir, kind, ".sock"));
            return 1;
        },
        0);
}

int set_prop(void *window, int kind)
{
    return qv::no_throw(
        [&]() -> int {
            using namespace qv::base;
            if (!window || kind < 0 || kind >= kProgramKinds)
                return 0;
            std::string dir = runtime_dir();
            if (dir.empty())
                return 0;
            State::WindowMark &mark = state().marks[kind];
            if (mark.window) {
                mark.window = window;
                return 1;
            }
            // The mark names the process and its socket; without a socket the
            // window is still found, only not raised.
            std::string socket_path = kind_file(dir, kind, ".sock");
            int fd = listen_at(socket_path);
            std::string text = std::to_string(::getpid()) + "\n" + (fd >= 0 ? socket_path : std::string()) + "\n";
            if (!qv::write_file_atomic(kind_file(dir, kind, ".mark"), text)) {
                if (fd >= 0) {
                    ::close(fd);
                    ::unlink(socket_path.c_str());
                }
                return 0;
            }
            mark.window = window;
            mark.socket = fd;
            const QvUiHooks &hooks = state().ui_hooks;
            if (fd >= 0 && hooks.watch_requests)
                hooks.watch_requests(hooks.context, fd, 1);
            return 1;
        },
        0);
}

int remove_prop(void *window, int kind)
{
    return qv::no_throw(
        [&]() -> int {
            using namespace qv::base;
            if (kind < 0 || kind >= kProgramKinds || !window || state().marks[kind].window != window)
                return 0;
            stop_serving(state().marks[kind]);
            std::string dir = runtime_dir();
            if (!dir.empty() && mark_pid(kind_file(dir, kind, ".mark")) == ::getpid()) {
                ::unlink(kind_file(dir, kind, ".mark").c_str());
                ::unlink(kind_file(dir, kind, ".sock").c_str());
            }
            return kind + 1;
        },
        0);
}

int find_wnd(int kind)
{
    return qv::no_throw(
        [&]() -> int {
            using namespace qv::base;
            if (kind < 0 || kind >= kProgramKinds)
                return 0;
            std::string dir = runtime_dir();
            return !dir.empty() && alive(mark_pid(kind_file(dir, kind, ".mark"))) ? 1 : 0;
        },
        0);
}

void qvb_set_ui_hooks(const QvUiHooks *hooks) { qv::base::state().ui_hooks = hooks ? *hooks : QvUiHooks{}; }

int qvb_serve_requests(void)
{
    return qv::no_throw(
        [&]() -> int {
            using namespace qv::base;
            int served = 0;
            for (int kind = 0; kind < kProgramKinds; ++kind) {
                for (;;) {
                    State::WindowMark &mark = state().marks[kind];
                    if (mark.socket < 0)
                        break;
                    int fd = ::accept4(mark.socket, nullptr, nullptr, SOCK_CLOEXEC);
                    if (fd < 0)
                        break;
                    bool raise = read_raise(fd);
                    ::close(fd);
                    if (!raise)
                        continue;
                    ++served;
                    const QvUiHooks &hooks = state().ui_hooks;
                    if (hooks.raise_window)
                        hooks.raise_window(hooks.context, mark.window, kind);
                }
            }
            return served;
        },
        0);
}

void qvb_test_set_writer(int writer) { qv::base::state().writer = writer != 0; }

} // extern "C"
