// A small SMTP server on loopback for the mail tests: it listens on a free
// port, answers like a real server (multi-line greeting, syntax checks of
// MAIL and RCPT, the data phase up to the lone dot, QUIT) and records every
// byte each client sent. One thread, one connection at a time; the
// destructor stops it.
#ifndef QVMAIL_TESTS_SMTP_TEST_SERVER_H
#define QVMAIL_TESTS_SMTP_TEST_SERVER_H

#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv::test {

// This machine's name, as the sender greets the server with it.
inline std::string host_name()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

struct SmtpScript {
    // The greeting, one or more reply lines without CR LF.
    std::vector<std::string> greeting = {"220-mail.test ESMTP ready", "220 mail.test"};
    // Replies in place of the usual ones, by the start of the command line
    // ("RCPT TO:<nobody@"); the end of the data is "." here.
    std::map<std::string, std::string> replies;
    bool silent = false;        // accept, then never answer
    bool split_replies = false; // send every reply in two writes
};

class SmtpTestServer {
public:
    explicit SmtpTestServer(SmtpScript script = {});
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    int port() const;

    // The bytes of every connection that has ended, waiting (at most a few
    // seconds) until `count` of them have.
    std::vector<std::string> sessions(std::size_t count = 1);

    // Connections accepted so far.
    int accepted() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A port on loopback where nothing listens.
int closed_port();

} // namespace qv::test

#endif
