// SMTP transport over POSIX sockets.
#include "qvmail/smtp.h"

#include "qvmail/mail_state.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace qv::mail {

namespace {

// Carries command and reply bytes between the mail dialogue and an SMTP server. A connection is
// opened first, then sends and replies alternate on it. Opening fixes a point on the monotonic
// clock, and the later waits for the socket measure what is left until then. Received bytes
// collect in a buffer from which whole replies are cut, so a reply may arrive in pieces.
constexpr int default_port = 25;

bool digit(char c) { return c >= '0' && c <= '9'; }

long now_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1'000'000L;
}

// Waits until fd is ready for events or the deadline passes.
bool wait_for(int fd, short events, long deadline)
{
    // The time left is computed anew each round, so a wait interrupted by a signal does not start
    // over with the full time.
    for (;;) {
        long left = deadline - now_ms();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        int rc = ::poll(&p, 1, static_cast<int>(left));
        // An error or hang-up also counts as ready; the caller learns of it from its next socket
        // call.
        if (rc > 0)
            return true;
        if (rc == 0 || errno != EINTR)
            return false;
    }
}

// A non-blocking connect bounded by the timeout; the socket is blocking
// again afterwards.
bool connect_within(int fd, const addrinfo &ai, int timeout_ms)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    int rc = ::connect(fd, ai.ai_addr, ai.ai_addrlen);
    if (rc != 0) {
        if (errno != EINPROGRESS || !wait_for(fd, POLLOUT, now_ms() + timeout_ms))
            return false;
        int error = 0;
        socklen_t len = sizeof error;
        // A failed connect makes the socket writable too, so only SO_ERROR tells success from
        // failure.
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
            return false;
    }
    return fcntl(fd, F_SETFL, flags) == 0;
}

} // namespace

// Sets code and length only on complete. "250-a\r\n250 b\r\n" gives code 250 and length 14; the
// first line alone is incomplete, since its "-" announces another.
ReplyParse parse_reply(std::string_view buffer, int &code, std::size_t &length)
{
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = buffer.find('\n', pos);
        if (end == std::string_view::npos)
            return ReplyParse::incomplete;
        std::string_view line = buffer.substr(pos, end - pos);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() < 3 || !digit(line[0]) || !digit(line[1]) || !digit(line[2]))
            return ReplyParse::bad;
        if (line.size() > 3 && line[3] != ' ' && line[3] != '-')
            return ReplyParse::bad;
        pos = end + 1;
        if (line.size() == 3 || line[3] == ' ') {
            code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
            length = pos;
            return ReplyParse::complete;
        }
    }
}

int smtp_port()
{
    if (int port = port_setting())
        return port;
    if (const servent *s = getservbyname("mail", "tcp"))
        return ntohs(static_cast<unsigned short>(s->s_port));
    return default_port;
}

int SmtpConnection::open(const std::string &host, int port, int timeout_ms)
{
    close();
    timed_out_ = false;
    // Set before the name lookup, so time spent there shortens what remains for connecting and for
    // the exchange.
    deadline_ = now_ms() + timeout_ms;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0 || !list)
        return MAIL_ERR_HOST;
    // Tells the two failures apart: no socket could be made at all, or at least one was made but
    // none connected.
    bool any_socket = false;
    for (const addrinfo *ai = list; ai; ai = ai->ai_next) {
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        any_socket = true;
        long left = deadline_ - now_ms();
        if (left > 0 && connect_within(fd, *ai, static_cast<int>(left))) {
            fd_ = fd;
            break;
        }
        ::close(fd);
    }
    freeaddrinfo(list);
    if (fd_ < 0)
        return any_socket ? MAIL_ERR_CONNECT : MAIL_ERR_SOCKET;
    return 0;
}

bool SmtpConnection::send(std::string_view bytes)
{
    while (fd_ >= 0 && !bytes.empty()) {
        if (!wait_for(fd_, POLLOUT, deadline_)) {
            // The wait can also fail on a poll error, so the clock decides whether this was a
            // timeout.
            timed_out_ = now_ms() >= deadline_;
            return false;
        }
        // MSG_DONTWAIT keeps a large write from blocking past the deadline on this blocking
        // socket; MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A send may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
}

int SmtpConnection::reply()
{
    for (;;) {
        int code = 0;
        std::size_t length = 0;
        // The buffer is parsed before anything is read, because an earlier read may already have
        // brought this reply.
        ReplyParse parsed = parse_reply(buffer_, code, length);
        if (parsed == ReplyParse::complete) {
            buffer_.erase(0, length);
            return code;
        }
        if (parsed == ReplyParse::bad || buffer_.size() > max_reply || fd_ < 0)
            return 0;
        if (!wait_for(fd_, POLLIN, deadline_)) {
            timed_out_ = now_ms() >= deadline_;
            return 0;
        }
        char chunk[4096];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void SmtpConnection::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // Leftover bytes must not be taken for replies on the next connection.
    buffer_.clear();
}

} // namespace qv::mail
