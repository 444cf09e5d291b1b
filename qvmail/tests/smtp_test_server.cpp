// The loopback SMTP server of the mail tests.
#include "qvmail/tests/smtp_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qv::test {

namespace {

// Plays an SMTP server on the loopback interface, so that tests can check what a client sends and
// how it takes scripted answers. One background thread accepts connections and serves them one
// after another, recording the raw bytes of each. A finished record goes into a list guarded by a
// mutex, where the test's thread waits for it. A pipe written on destruction wakes the background
// thread from its poll so that it can be joined.
std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The port is left at 0 in the address, so the system picks a free one, which getsockname then
// reports.
int listen_on_loopback(int *port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        throw std::runtime_error("cannot listen on loopback");
    *port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

struct SmtpTestServer::Impl {
    // Filled before the thread starts and only read afterwards, so it needs no lock.
    SmtpScript script;
    int listen_fd = -1;
    int port = 0;
    // The stop byte is never read out, so the read end stays readable and each later wait ends at
    // once too.
    int wake[2] = {-1, -1};
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<std::string> sessions;
    // Atomic because the test reads it without the mutex. It rises before a connection is served,
    // so it can be ahead of the number of sessions.
    std::atomic<int> accepted{0};

    // Waits for fd to be readable; false when the server is stopping.
    bool readable(int fd)
    {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
        while (::poll(p, 2, -1) < 0) {
        }
        // A stop wins over waiting data. A hang-up counts as readable, so that the following recv
        // sees the end.
        return !(p[1].revents & POLLIN) && (p[0].revents & (POLLIN | POLLHUP | POLLERR));
    }

    void reply(int fd, const std::string &text)
    {
        std::string bytes = text + "\r\n";
        // Makes the client join a reply from pieces: "250 Ok" goes out as "25" and, 20 ms later,
        // "0 Ok" with its CR LF.
        if (script.split_replies && bytes.size() > 2) {
            ::send(fd, bytes.data(), 2, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            bytes.erase(0, 2);
        }
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    // The answer of a real server to one command line (CR LF removed).
    std::string answer(const std::string &line, bool *data, bool *quit, int *mail_state)
    {
        // Scripted answers match the start of the line, case included, and skip the state changes
        // below: a scripted reply to MAIL does not let a later RCPT pass, and one to DATA does not
        // begin the data.
        for (const auto &[start, text] : script.replies)
            if (line.rfind(start, 0) == 0)
                return text;
        std::string cmd = upper(line);
        if (cmd.rfind("HELO ", 0) == 0 && line.size() > 5)
            return "250 mail.test";
        if (cmd.rfind("MAIL FROM:<", 0) == 0 && cmd.back() == '>') {
            *mail_state = 1;
            return "250 2.1.0 Ok";
        }
        // "RCPT TO:<>" is exactly 10 characters, so an empty recipient falls through to the 501
        // below.
        if (cmd.rfind("RCPT TO:<", 0) == 0 && cmd.back() == '>' && line.size() > 10) {
            if (*mail_state < 1)
                return "503 5.5.1 Error: need MAIL command";
            *mail_state = 2;
            return "250 2.1.5 Ok";
        }
        // Must follow the well-formed cases above, as it catches whatever else begins with these
        // words.
        if (cmd.rfind("MAIL", 0) == 0 || cmd.rfind("RCPT", 0) == 0)
            return "501 5.5.4 Syntax error in parameters";
        if (cmd == "DATA") {
            if (*mail_state < 2)
                return "503 5.5.1 Error: need RCPT command";
            *data = true;
            return "354 End data with <CR><LF>.<CR><LF>";
        }
        if (cmd == "QUIT") {
            *quit = true;
            return "221 2.0.0 Bye";
        }
        if (cmd == "RSET" || cmd == "NOOP")
            return "250 2.0.0 Ok";
        return "502 5.5.2 Error: command not recognized";
    }

    void serve(int fd)
    {
        std::string record, pending;
        if (!script.silent)
            for (const std::string &line : script.greeting)
                reply(fd, line);
        bool data = false, quit = false;
        // 0 before a sender, 1 after MAIL, 2 after an accepted RCPT; DATA needs 2.
        int mail_state = 0;
        while (!quit && readable(fd)) {
            char chunk[4096];
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            record.append(chunk, static_cast<std::size_t>(n));
            pending.append(chunk, static_cast<std::size_t>(n));
            std::size_t end;
            // One read may bring several lines or part of one; an unfinished line stays in pending
            // for the next read.
            while (!quit && (end = pending.find("\r\n")) != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                // A silent server still takes and records the lines but answers nothing, so the
                // client runs into its timeout.
                if (script.silent)
                    continue;
                if (data) {
                    if (line == ".") {
                        data = false;
                        // The next mail on this connection must begin with MAIL again.
                        mail_state = 0;
                        auto it = script.replies.find(".");
                        reply(fd, it != script.replies.end() ? it->second : "250 2.0.0 Ok: queued");
                    }
                    continue;
                }
                reply(fd, answer(line, &data, &quit, &mail_state));
            }
        }
        ::close(fd);
        // The record is published only once the connection has ended, also when the server is
        // being stopped.
        std::lock_guard lock(mutex);
        sessions.push_back(record);
        ended.notify_all();
    }

    void run()
    {
        while (readable(listen_fd)) {
            int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            accepted++;
            serve(fd);
        }
    }
};

SmtpTestServer::SmtpTestServer(SmtpScript script) : impl_(std::make_unique<Impl>())
{
    impl_->script = std::move(script);
    // The socket listens before the thread exists, so a client may connect as soon as the
    // constructor returns.
    impl_->listen_fd = listen_on_loopback(&impl_->port);
    if (::pipe2(impl_->wake, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    impl_->thread = std::thread([this] { impl_->run(); });
}

SmtpTestServer::~SmtpTestServer()
{
    char stop = 1;
    (void)!::write(impl_->wake[1], &stop, 1);
    // The thread polls these descriptors, so it must end before they are closed.
    impl_->thread.join();
    ::close(impl_->listen_fd);
    ::close(impl_->wake[0]);
    ::close(impl_->wake[1]);
}

int SmtpTestServer::port() const { return impl_->port; }

int SmtpTestServer::accepted() const { return impl_->accepted; }

std::vector<std::string> SmtpTestServer::sessions(std::size_t count)
{
    std::unique_lock lock(impl_->mutex);
    // After 10 seconds whatever is there is returned, possibly fewer than count, so the caller has
    // to check the size.
    impl_->ended.wait_for(lock, std::chrono::seconds(10), [&] { return impl_->sessions.size() >= count; });
    return impl_->sessions;
}

// Gets a port by listening on it and closing it at once; a connect to it is refused as long as
// nothing else takes the port.
int closed_port()
{
    int port = 0;
    ::close(listen_on_loopback(&port));
    return port;
}

} // namespace qv::test
