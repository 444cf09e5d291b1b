// The transport of a mail: one TCP connection to the SMTP server and the
// reading of its replies, the whole exchange bounded by one deadline (the
// timeout from the connect on).
// Private to qvmail and its tests.
#ifndef QVMAIL_SMTP_H
#define QVMAIL_SMTP_H

#include <string>
#include <string_view>

namespace qv::mail {

enum class ReplyParse { complete, incomplete, bad };

// A reply longer than this is refused.
inline constexpr std::size_t max_reply = 64 * 1024;

// The whole reply (its lines "ddd-text" up to the last "ddd text" or
// "ddd") at the start of buffer: its code and the bytes it takes. Lines end
// in CR LF or LF.
ReplyParse parse_reply(std::string_view buffer, int &code, std::size_t &length);

// The port the library connects to: the setting, else the service "mail",
// else 25.
int smtp_port();

class SmtpConnection {
public:
    SmtpConnection() = default;
    SmtpConnection(const SmtpConnection &) = delete;
    SmtpConnection &operator=(const SmtpConnection &) = delete;
    ~SmtpConnection() { close(); }

    // Connects to the first address of host that accepts, trying every
    // address; the exchange must end within timeout_ms from here. 0, or
    // 100002 (no address), 100003 (no socket could be opened), 100004 (no
    // address accepted in time).
    int open(const std::string &host, int port, int timeout_ms);

    // Sends all of bytes; false when the connection failed or the deadline
    // passed.
    bool send(std::string_view bytes);

    // Reads one whole reply and returns its code; 0 when none came before
    // the deadline, the connection ended or the reply was malformed or too
    // long.
    int reply();

    // True once the deadline passed: the server is not waited for again (no
    // polite QUIT on a silent server).
    bool timed_out() const { return timed_out_; }

    void close();

private:
    int fd_ = -1;
    long deadline_ = 0; // of the whole exchange, on the monotonic clock (ms)
    bool timed_out_ = false;
    std::string buffer_; // received bytes not yet taken by a reply
};

} // namespace qv::mail

#endif
