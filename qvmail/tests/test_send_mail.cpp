// Mail_SendMail and Mail_SendMail_ex against the loopback SMTP server: the
// exact bytes the client sends, the cut into parts over one connection, the
// stops of the callback and the refusals of the server.
#include "qvmail/qvmail.h"
#include "qvmail/mail_state.h"
#include "qvmail/tests/smtp_test_server.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace qv::test {
namespace {

// The callback is a plain function without a context argument, so what it records and where it
// stops live in globals. SetUp clears both, which keeps one test's reports out of the next.
std::vector<std::string> g_reports;
std::string g_stop_at;

// Each report is flattened to one string, "200001 1 3 ..." for part 1 of 3, so that a whole run
// compares with a plain vector. The report is stored before the stop is decided, so the phase that
// stops the mail is in the list too. A result of 1 asks the sender to stop, 0 to go on.
int record(int code, int done, int total, const char *text)
{
    g_reports.push_back(std::to_string(code) + " " + std::to_string(done) + " " + std::to_string(total) + " " + text);
    return g_stop_at == text ? 1 : 0;
}

// How often needle occurs in text.
int count(const std::string &text, const std::string &needle)
{
    int n = 0;
    // The search resumes one character after the last hit, not after its end, so overlapping hits
    // count: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        n++;
    return n;
}

MAILHEADERREC header_with_subject(const char *subject)
{
    // Zeroing first leaves the other fields as empty strings. The subject must fit the 256-byte
    // field with its null, so at most 255 bytes, because strcpy checks no length.
    MAILHEADERREC h;
    std::memset(&h, 0, sizeof h);
    std::strcpy(h.szSubject, subject);
    return h;
}

// Clock, random source, port and timeout are settings of the mail module that outlast a single
// call. The fixture resets them on both sides of a test, so that neither an earlier test nor this
// one leaves its values behind.
class SendMailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::mail::reset_state();
        // Saturday 9 March 2024, 14:05:07, with an offset of 540 minutes, which is 9 hours: the
        // Date header then reads "Sat, 09 Mar 2024 14:05:07 +0900" on every run and in every time
        // zone.
        qv::mail::set_clock([] { return qv::mail::LocalTime{2024, 3, 9, 14, 5, 7, 6, 540}; });
        // Shows up as the hexadecimal "1A2B3C" between the time and the sender in the expected
        // Message-Id.
        qv::mail::set_random([] { return 0x1A2B3Cu; });
        // Set after reset_state, which would otherwise undo it. The two tests with a silent server
        // shorten it again, as they have to wait it out.
        qv::mail::set_timeout_ms(3000);
        g_reports.clear();
        g_stop_at.clear();
        std::memset(&empty, 0, sizeof empty);
    }
    void TearDown() override { qv::mail::reset_state(); }

    // Must run before the mail is sent. Each server has a port of its own, so a test that starts
    // several servers calls this once for each; the host goes in as an argument of the send call.
    void use(SmtpTestServer &server) { qv::mail::set_port(server.port()); }

    MAILHEADERREC empty;
};

TEST_F(SendMailTest, JapaneseMailToTwoRecipientsExactBytes)
{
    SmtpTestServer server;
    use(server);
    MAILHEADERREC h = header_with_subject("本日の予想");
    ASSERT_EQ(Mail_SendMail("127.0.0.1", "山田 太郎 <taro@example.jp>", "花子 <hanako@example.jp>, jiro@example.com",
                            &h, "◎ ３番\n.\n以上\n", record),
              1)
        << Mail_GetLastError();
    // The envelope lines carry bare addresses, while the headers keep the display names as encoded
    // words and fold To after the comma. The body's own last newline stays, and the end of the
    // data brings a CR LF of its own, hence the empty line before the final dot. The host name
    // depends on the machine and is therefore asked for, not written out.
    std::string expected = "HELO " + host_name() +
                           "\r\n"
                           "MAIL FROM:<taro@example.jp>\r\n"
                           "RCPT TO:<hanako@example.jp>\r\n"
                           "RCPT TO:<jiro@example.com>\r\n"
                           "DATA\r\n"
                           "Date: Sat, 09 Mar 2024 14:05:07 +0900\r\n"
                           "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?= <taro@example.jp>\r\n"
                           "To: =?ISO-2022-JP?B?GyRCMlY7UhsoQg==?= <hanako@example.jp>,\r\n"
                           " <jiro@example.com>\r\n"
                           "Subject: =?ISO-2022-JP?B?GyRCS1xGfCROTT1BWxsoQg==?=\r\n"
                           "Message-Id: <20240309140507.1A2B3C.TARO@example.jp>\r\n"
                           "MIME-Version: 1.0\r\n"
                           "Content-Type: text/plain; charset=\"ISO-2022-JP\"\r\n"
                           "Content-Transfer-Encoding: 7bit\r\n"
                           "\r\n"
                           "\x1b$B!}\x1b(B \x1b$B#3HV\x1b(B\r\n"
                           "..\r\n" // the body's line "." doubled, so that it does not end the data
                           "\x1b$B0J>e\x1b(B\r\n"
                           "\r\n.\r\n"
                           "QUIT\r\n";
    std::vector<std::string> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0], expected);
    // A mail sent without a split size reports the four phases with 0 of 0 and has no report for a
    // part.
    EXPECT_EQ(g_reports, (std::vector<std::string>{"200001 0 0 初期化処理", "200001 0 0 接続処理",
                                                   "200001 0 0 メール送信処理", "200001 0 0 終了化"}));
}

TEST_F(SendMailTest, ThreePartsOverOneConnection)
{
    SmtpTestServer server;
    use(server);
    MAILHEADERREC h = header_with_subject("本日の予想");
    // With CR LF line ends the body is 10 + 10 + 12 = 32 bytes. Cut at 12 it gives parts of 12, 12
    // and 8 bytes: the first ends after "li", the second after "line", and the third holds "
    // three" and its line end.
    ASSERT_EQ(Mail_SendMail_ex("127.0.0.1", "taro@example.jp", "hanako@example.jp", &h,
                               "line one\nline two\nline three\n", 12, record),
              1)
        << Mail_GetLastError();
    std::vector<std::string> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(server.accepted(), 1);
    const std::string &s = sessions[0];
    EXPECT_EQ(count(s, "HELO "), 1);
    // Every part is a complete mail with its own envelope, so MAIL FROM comes three times, while
    // HELO and QUIT frame the connection once.
    EXPECT_EQ(count(s, "MAIL FROM:<taro@example.jp>\r\n"), 3);
    EXPECT_EQ(count(s, "QUIT\r\n"), 1);
    // "(1/3)本日の予想" to "(3/3)本日の予想", and each part's body.
    for (const char *piece : {"Subject: =?ISO-2022-JP?B?KDEvMykbJEJLXEZ8JE5NPUFbGyhC?=\r\n",
                              "Subject: =?ISO-2022-JP?B?KDIvMykbJEJLXEZ8JE5NPUFbGyhC?=\r\n",
                              "Subject: =?ISO-2022-JP?B?KDMvMykbJEJLXEZ8JE5NPUFbGyhC?=\r\n",
                              "charset=US-ASCII\r\nContent-Transfer-Encoding: 7bit\r\n\r\nline one\r\nli\r\n.\r\n",
                              "\r\n\r\nne two\r\nline\r\n.\r\n", "\r\n\r\n three\r\n\r\n.\r\n"})
        EXPECT_EQ(count(s, piece), 1) << piece;
    // The part reports lie between the sending phase and the end phase and count from 1 to the
    // number of parts.
    EXPECT_EQ(g_reports,
              (std::vector<std::string>{"200001 0 0 初期化処理", "200001 0 0 接続処理", "200001 0 0 メール送信処理",
                                        "200001 1 3 分割メール送信", "200001 2 3 分割メール送信",
                                        "200001 3 3 分割メール送信", "200001 0 0 終了化"}));
}

TEST_F(SendMailTest, SinglePartKeepsTheSubjectButNumbersABodyWithoutOne)
{
    SmtpTestServer server;
    use(server);
    MAILHEADERREC h = header_with_subject("Results");
    // Although a split size is given, the body fits into one part, so the subject goes out without
    // a "(1/1)" in front.
    ASSERT_EQ(Mail_SendMail_ex("127.0.0.1", "taro@example.jp", "hanako@example.jp", &h, "short\n", 1000, nullptr), 1);
    // Without a subject there is no header line to carry the number, so it is put in front of the
    // body, even for a single part.
    ASSERT_EQ(Mail_SendMail_ex("127.0.0.1", "taro@example.jp", "hanako@example.jp", &empty, "short\n", 1000, nullptr),
              1);
    // Two calls make two connections, since a connection is shared only by the parts of one call.
    std::vector<std::string> sessions = server.sessions(2);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(count(sessions[0], "Subject: Results\r\n"), 1);
    EXPECT_EQ(count(sessions[0], "\r\n\r\nshort\r\n\r\n.\r\n"), 1);
    EXPECT_EQ(count(sessions[1], "Subject:"), 0);
    EXPECT_EQ(count(sessions[1], "\r\n\r\n(1/1)short\r\n\r\n.\r\n"), 1);
}

TEST_F(SendMailTest, HundredPartsAreSentAndOneMoreIsRefusedBeforeConnecting)
{
    SmtpTestServer server;
    use(server);
    // 2001 bytes at 20 a part need 101 parts, one over the limit. No connection is accepted, so
    // the body is cut before the client connects, and a mail that is too long does not go out in
    // part.
    EXPECT_EQ(Mail_SendMail_ex("127.0.0.1", "a@example.jp", "b@example.jp", &empty, std::string(2001, 'a').c_str(), 20,
                               nullptr),
              0);
    EXPECT_EQ(Mail_GetLastError(), 100010);
    EXPECT_EQ(server.accepted(), 0);

    ASSERT_EQ(Mail_SendMail_ex("127.0.0.1", "a@example.jp", "b@example.jp", &empty, std::string(2000, 'a').c_str(), 20,
                               nullptr),
              1);
    std::vector<std::string> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(count(sessions[0], "DATA\r\n"), 100);
    // The last part still holds all 20 letters behind its "(100/100)", so the number comes on top
    // of the split size and is not counted in it.
    EXPECT_EQ(count(sessions[0], "\r\n\r\n(100/100)aaaaaaaaaaaaaaaaaaaa\r\n.\r\n"), 1);
}

TEST_F(SendMailTest, StopAtEachPhase)
{
    // The rows follow the order of the phases. The first two are reported before the connection
    // exists, the third before HELO, and the part report after HELO but before MAIL FROM. At the
    // last phase the data has already gone out, yet the call still returns 0.
    struct Case {
        const char *phase;
        bool connects;
        const char *sent; // everything the server received
    } cases[] = {
        {"初期化処理", false, ""},         {"接続処理", false, ""},       {"メール送信処理", true, ""},
        {"分割メール送信", true, "HELO "}, {"終了化", true, "\r\n.\r\n"}, // sent, but no QUIT after the last
    };
    for (const Case &c : cases) {
        // A fresh server for each case keeps the accepted count and the received bytes free of the
        // cases before it.
        SmtpTestServer server;
        use(server);
        g_stop_at = c.phase;
        EXPECT_EQ(Mail_SendMail_ex("127.0.0.1", "a@example.jp", "b@example.jp", &empty, "body\n", 100, record), 0)
            << c.phase;
        // The same code as for a refusal by the server or a timeout, so the code alone does not
        // tell a stop by the callback from those.
        EXPECT_EQ(Mail_GetLastError(), 100006) << c.phase;
        ASSERT_EQ(server.accepted(), c.connects ? 1 : 0) << c.phase;
        // Without a connection there is no first session to look at.
        if (!c.connects)
            continue;
        std::string sent = server.sessions().at(0);
        // An empty expectation needs its own comparison, because every string ends with the empty
        // string. "HELO " only marks the case whose full line depends on the host name; the
        // remaining case is checked by its ending.
        if (!*c.sent)
            EXPECT_EQ(sent, "") << c.phase;
        else if (std::string(c.sent) == "HELO ")
            EXPECT_EQ(sent, "HELO " + host_name() + "\r\n") << c.phase;
        else
            EXPECT_TRUE(sent.ends_with(c.sent)) << c.phase;
        EXPECT_EQ(count(sent, "QUIT"), 0) << c.phase;
    }
}

TEST_F(SendMailTest, RefusalsOfTheServerFailTheMail)
{
    struct Case {
        const char *name;
        // First the lines of the greeting, then pairs of a command's beginning and the reply it
        // gets. The pair for "." answers the line that ends the data, so that refusal comes after
        // the whole body was sent.
        SmtpScript script;
        const char *sent_last; // what the client sent last: a polite QUIT after the refused step
    } cases[] = {
        {"greeting other than 220", {{"554 5.3.2 not accepting mail"}, {}}, "QUIT\r\n"},
        {"malformed greeting", {{"hello there"}, {}}, "QUIT\r\n"},
        {"endless greeting", {{std::string(70000, '2')}, {}}, "QUIT\r\n"},
        {"refused recipient",
         {{"220 mail.test"}, {{"RCPT TO:<nobody@", "550 5.1.1 <nobody@example.jp>: Recipient address rejected"}}},
         "RCPT TO:<nobody@example.jp>\r\nQUIT\r\n"},
        {"refused sender",
         {{"220 mail.test"}, {{"MAIL FROM:", "451 4.3.0 try again later"}}},
         "MAIL FROM:<a@example.jp>\r\nQUIT\r\n"},
        {"refused data", {{"220 mail.test"}, {{".", "552 5.3.4 message too big"}}}, "\r\n.\r\nQUIT\r\n"},
    };
    for (const Case &c : cases) {
        SmtpTestServer server(c.script);
        use(server);
        // The second recipient is refused only in the case made for it, after the first was
        // accepted: one bad recipient fails the whole mail, and nothing is delivered to the good
        // one.
        EXPECT_EQ(
            Mail_SendMail("127.0.0.1", "a@example.jp", "b@example.jp, nobody@example.jp", &empty, "body\n", nullptr), 0)
            << c.name;
        EXPECT_EQ(Mail_GetLastError(), 100006) << c.name;
        std::string sent = server.sessions().at(0);
        EXPECT_TRUE(sent.ends_with(c.sent_last)) << c.name << ":\n" << sent;
        // DATA may go out only if sender and recipients were accepted, so it is expected only
        // where the refusal comes at the end of the data.
        EXPECT_EQ(count(sent, "DATA"), std::string(c.name) == "refused data" ? 1 : 0) << c.name;
    }
}

TEST_F(SendMailTest, RepliesInPiecesAndOnSeveralLinesAreReadWhole)
{
    SmtpScript script;
    // A hyphen after the code announces a further line, a space marks the last one. The client has
    // to read up to "220 ready" before it sends HELO; otherwise leftover lines would be taken as
    // replies to later commands.
    script.greeting = {"220-mail.test first line", "220-second line", "220 ready"};
    script.split_replies = true;
    SmtpTestServer server(script);
    use(server);
    EXPECT_EQ(Mail_SendMail("127.0.0.1", "a@example.jp", "b@example.jp", &empty, "body\n", nullptr), 1)
        << Mail_GetLastError();
    // Reaching QUIT shows that commands and replies stayed in step to the end.
    EXPECT_TRUE(server.sessions().at(0).ends_with("QUIT\r\n"));
}

TEST_F(SendMailTest, SilentServerTimesOut)
{
    SmtpScript script;
    script.silent = true;
    SmtpTestServer server(script);
    use(server);
    // Replaces the 3000 ms of SetUp, so that the test waits only briefly.
    qv::mail::set_timeout_ms(200);
    EXPECT_EQ(Mail_SendMail("127.0.0.1", "a@example.jp", "b@example.jp", &empty, "body\n", nullptr), 0);
    EXPECT_EQ(Mail_GetLastError(), 100006);
}

// A server that accepts and never greets held the mail twice its timeout:
// the greeting's wait, then a polite QUIT waited for on the same silent
// server. One deadline covers the whole exchange, and no QUIT follows it.
TEST_F(SendMailTest, ASilentServerIsLeftAtTheTimeoutWithoutQuit)
{
    SmtpScript script;
    script.silent = true;
    SmtpTestServer server(script);
    use(server);
    qv::mail::set_timeout_ms(600);
    auto now_ms = [] {
        timespec t{};
        // The monotonic clock is not moved by changes of the system time, which could distort the
        // measured wait.
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
    };
    long start = now_ms();
    EXPECT_EQ(Mail_SendMail("127.0.0.1", "a@example.jp", "b@example.jp", &empty, "body\n", nullptr), 0);
    long waited = now_ms() - start;
    EXPECT_EQ(Mail_GetLastError(), 100006);
    // Within the one timeout (and far from two of them).
    EXPECT_LT(waited, 1100);
    std::vector<std::string> sessions = server.sessions(1);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].find("QUIT"), std::string::npos);
}

TEST_F(SendMailTest, UnknownHostAndClosedPort)
{
    // The top-level domain "invalid" is reserved and never resolves, so the call fails at the name
    // lookup with a code of its own.
    EXPECT_EQ(Mail_SendMail("nonexistent.invalid", "a@example.jp", "b@example.jp", &empty, "body\n", nullptr), 0);
    EXPECT_EQ(Mail_GetLastError(), 100002);

    // A numeric address needs no lookup, so the failure comes from the connection itself and has a
    // different code.
    qv::mail::set_port(closed_port());
    EXPECT_EQ(Mail_SendMail("127.0.0.1", "a@example.jp", "b@example.jp", &empty, "body\n", nullptr), 0);
    EXPECT_EQ(Mail_GetLastError(), 100004);
}

TEST_F(SendMailTest, CcIsWrittenButAddsNoRecipient)
{
    SmtpTestServer server;
    use(server);
    MAILHEADERREC h = empty;
    std::strcpy(h.szFrom, "Desk <desk@example.jp>");
    std::strcpy(h.szTo, "Team <team@example.jp>");
    std::strcpy(h.szCc, "Boss <boss@example.jp>, vice@example.jp");
    std::strcpy(h.szReplyTo, "reply@example.jp");
    std::strcpy(h.szXMailer, "Fudo");
    ASSERT_EQ(Mail_SendMail("127.0.0.1", "taro@example.jp", "hanako@example.jp", &h, "body\n", nullptr), 1);
    std::string s = server.sessions().at(0);
    // The headers name further addresses in To and Cc, but the one recipient argument gives the
    // one RCPT TO.
    EXPECT_EQ(count(s, "RCPT TO:"), 1);
    EXPECT_EQ(count(s, "MAIL FROM:<taro@example.jp>\r\nRCPT TO:<hanako@example.jp>\r\n"), 1)
        << "the envelope comes from the arguments";
    // From and To of the record replace the values made from the arguments, while the Message-Id
    // still uses the sender argument. Bare addresses gain angle brackets, and Cc folds after its
    // comma. The last piece includes the empty line, so X-Mailer must be the final header.
    for (const char *line :
         {"From: Desk <desk@example.jp>\r\n", "To: Team <team@example.jp>\r\n",
          "Cc: Boss <boss@example.jp>,\r\n <vice@example.jp>\r\n", "Reply-To: <reply@example.jp>\r\n",
          "Message-Id: <20240309140507.1A2B3C.TARO@example.jp>\r\n",
          "Content-Transfer-Encoding: 7bit\r\nX-Mailer: Fudo\r\n\r\n"})
        EXPECT_EQ(count(s, line), 1) << line;
}

TEST_F(SendMailTest, WrongArgumentsFailBeforeConnecting)
{
    SmtpTestServer server;
    use(server);
    // Takes the field as a pointer to member, so one helper can fill any of the 256-byte fields in
    // a copy of the empty record.
    auto with = [&](char(MAILHEADERREC::*field)[256], const char *text) {
        MAILHEADERREC h = empty;
        std::strcpy(h.*field, text);
        return h;
    };
    MAILHEADERREC unterminated = empty;
    // Fills the field to its last byte and leaves no room for a null, so its text has no end
    // within the field.
    std::memset(unterminated.szSubject, 'a', sizeof unterminated.szSubject);
    // Line breaks are refused because SMTP and mail headers are built of lines: text after a break
    // would be read as a further command or header. " , ,", with no address between its commas,
    // counts as no recipient.
    struct Case {
        const char *name;
        const char *server, *sender, *recipients, *body;
        MAILHEADERREC header;
        int split;
    } cases[] = {
        {"empty server", "", "a@example.jp", "b@example.jp", "body", empty, 100},
        {"null server", nullptr, "a@example.jp", "b@example.jp", "body", empty, 100},
        {"empty recipients", "127.0.0.1", "a@example.jp", "", "body", empty, 100},
        {"only commas", "127.0.0.1", "a@example.jp", " , ,", "body", empty, 100},
        {"empty body", "127.0.0.1", "a@example.jp", "b@example.jp", "", empty, 100},
        {"split size 0", "127.0.0.1", "a@example.jp", "b@example.jp", "body", empty, 0},
        {"negative split size", "127.0.0.1", "a@example.jp", "b@example.jp", "body", empty, -5},
        {"CR LF in the server", "127.0.0.1\r\nX", "a@example.jp", "b@example.jp", "body", empty, 100},
        {"command in the sender", "127.0.0.1", "a@example.jp>\r\nRCPT TO:<x@evil.jp", "b@example.jp", "body", empty,
         100},
        {"LF in a recipient", "127.0.0.1", "a@example.jp", "b@example.jp\nDATA", "body", empty, 100},
        {"CR in From", "127.0.0.1", "a@example.jp", "b@example.jp", "body", with(&MAILHEADERREC::szFrom, "x\rBcc: y"),
         100},
        {"LF in To", "127.0.0.1", "a@example.jp", "b@example.jp", "body", with(&MAILHEADERREC::szTo, "x\nBcc: y"), 100},
        {"LF in Cc", "127.0.0.1", "a@example.jp", "b@example.jp", "body", with(&MAILHEADERREC::szCc, "x\nBcc: y"), 100},
        {"LF in the subject", "127.0.0.1", "a@example.jp", "b@example.jp", "body",
         with(&MAILHEADERREC::szSubject, "Hi\nBcc: y"), 100},
        {"LF in Reply-To", "127.0.0.1", "a@example.jp", "b@example.jp", "body", with(&MAILHEADERREC::szReplyTo, "x\n"),
         100},
        {"LF in X-Mailer", "127.0.0.1", "a@example.jp", "b@example.jp", "body", with(&MAILHEADERREC::szXMailer, "x\n"),
         100},
        {"unterminated field", "127.0.0.1", "a@example.jp", "b@example.jp", "body", unterminated, 100},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Mail_SendMail_ex(c.server, c.sender, c.recipients, &c.header, c.body, c.split, record), 0) << c.name;
        EXPECT_EQ(Mail_GetLastError(), 100005) << c.name;
        // Mail_SendMail takes no split size, so the rows whose only mistake is a size of 0 or -5
        // would be good mails for it.
        if (c.split > 0) {
            EXPECT_EQ(Mail_SendMail(c.server, c.sender, c.recipients, &c.header, c.body, record), 0) << c.name;
            EXPECT_EQ(Mail_GetLastError(), 100005) << c.name;
        }
    }
    EXPECT_EQ(Mail_SendMail("127.0.0.1", "a@example.jp", "b@example.jp", nullptr, "body", nullptr), 0);
    EXPECT_EQ(Mail_GetLastError(), 100005) << "the header record is required";
    // The callback was passed for every row, so an empty list shows that the arguments are checked
    // even before the first phase is reported.
    EXPECT_TRUE(g_reports.empty()) << "refused before the first report";
    EXPECT_EQ(server.accepted(), 0);
}

} // namespace
} // namespace qv::test
