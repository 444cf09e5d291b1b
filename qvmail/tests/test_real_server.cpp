// Mails sent to a real SMTP server (aiosmtpd, started by the test on a free
// loopback port) and read back by Python's own mail parser: what a receiving
// mail program makes of our envelope, headers, encoded words and body.
#include "qvmail/qvmail.h"
#include "qvmail/mail_state.h"
#include "qvmail/tests/smtp_test_server.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace qv::test {
namespace {

const char *const python = "/usr/bin/python3"; // Debian's, which has aiosmtpd

std::string utf8(const char8_t *text) { return reinterpret_cast<const char *>(text); }

// The server process: started with pipes on its standard input and output;
// closing its input ends it, and it is killed if it does not end at once.
class SinkProcess {
public:
    explicit SinkProcess(const std::string &output)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string script = QV_TEST_DATA_DIR "/smtp_sink.py";
        char *argv[] = {const_cast<char *>(python), script.data(), const_cast<char *>(output.c_str()), nullptr};
        if (posix_spawn(&pid_, python, &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        port_ = read_port(out[0]);
        close(out[0]);
    }

    ~SinkProcess()
    {
        if (input_ >= 0)
            close(input_);
        if (pid_ <= 0)
            return;
        for (int i = 0; i < 500 && waitpid(pid_, nullptr, WNOHANG) == 0; i++) {
            timespec pause{0, 10'000'000};
            nanosleep(&pause, nullptr);
        }
        if (kill(pid_, 0) == 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    int port() const { return port_; }

private:
    static int read_port(int fd)
    {
        std::string text;
        pollfd p{fd, POLLIN, 0};
        while (text.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
            char chunk[64];
            ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0)
                break;
            text.append(chunk, static_cast<std::size_t>(n));
        }
        return std::atoi(text.c_str());
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int port_ = 0;
};

class RealServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::mail::reset_state();
        qv::mail::set_timeout_ms(10000);
        output = ::testing::TempDir() + "real_server_" + std::to_string(getpid()) + ".txt";
        std::remove(output.c_str());
        sink = std::make_unique<SinkProcess>(output);
        ASSERT_GT(sink->port(), 0) << python << " with aiosmtpd (python3-aiosmtpd) did not start";
        qv::mail::set_port(sink->port());
        std::memset(&header, 0, sizeof header);
    }
    void TearDown() override
    {
        sink.reset();
        std::remove(output.c_str());
        qv::mail::reset_state();
    }

    std::string received() const
    {
        std::ifstream in(output, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string output;
    std::unique_ptr<SinkProcess> sink;
    MAILHEADERREC header;
};

TEST_F(RealServerTest, JapaneseMailReadsBackAsWritten)
{
    std::strcpy(header.szSubject, "本日の予想");
    ASSERT_EQ(Mail_SendMail("127.0.0.1", "山田 太郎 <taro@example.jp>", "花子 <hanako@example.jp>, jiro@example.com",
                            &header, "◎ ３番\n.\n以上\nｶﾞｲｼｭｳ\n", nullptr), // the end of the data adds a line end
              1)
        << Mail_GetLastError();
    EXPECT_EQ(received(), "helo " + host_name() + "\n" +
                              utf8(u8"mail taro@example.jp\n"
                                   u8"rcpt hanako@example.jp\n"
                                   u8"rcpt jiro@example.com\n"
                                   u8"from 山田 太郎 <taro@example.jp>\n"
                                   u8"to 花子 <hanako@example.jp>, <jiro@example.com>\n"
                                   u8"subject 本日の予想\n"
                                   u8"to-address hanako@example.jp\n"
                                   u8"to-address jiro@example.com\n"
                                   u8"body ◎ ３番|.|以上|ガイシュウ||\n"
                                   u8".\n"));
}

TEST_F(RealServerTest, LongSubjectAndSplitPartsDecode)
{
    std::string subject;
    for (int i = 0; i < 6; i++)
        subject += "東京優駿の予想、";
    std::strcpy(header.szSubject, subject.c_str());
    std::string body;
    for (int i = 0; i < 3; i++)
        body += "１着候補は馬番３と馬番７\n";
    ASSERT_EQ(Mail_SendMail_ex("127.0.0.1", "taro@example.jp", "hanako@example.jp", &header, body.c_str(), 60, nullptr),
              1)
        << Mail_GetLastError();
    std::string expected;
    std::u8string title =
        u8"東京優駿の予想、東京優駿の予想、東京優駿の予想、東京優駿の予想、東京優駿の予想、東京優駿の予想、";
    // The second line's last character goes to the second part, which
    // reopens the run. The end of the data adds a line end after the body's
    // own (the body is sent as it is).
    const char8_t *bodies[] = {u8"１着候補は馬番３と馬番７|１着候補は馬番３と馬番|", u8"７|１着候補は馬番３と馬番７||"};
    for (int i = 0; i < 2; i++)
        expected += "helo " + host_name() + "\nmail taro@example.jp\nrcpt hanako@example.jp\nfrom <taro@example.jp>\n" +
                    "to <hanako@example.jp>\nsubject (" + std::to_string(i + 1) + "/2)" + utf8(title.c_str()) +
                    "\nto-address hanako@example.jp\nbody " + utf8(bodies[i]) + "\n.\n";
    EXPECT_EQ(received(), expected);
}

} // namespace
} // namespace qv::test
