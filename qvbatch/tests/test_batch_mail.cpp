// The mail of a batch run to a loopback SMTP server: the subject from the
// pinned date, split parts, the missing server at the end of a run, a closed
// port (the plain text comes back), a server that never answers (the mail
// library's timeout), and the dial-up around the mail over the scripted
// backend.
#include "qvbatch/tests/real_fixture.h"

#include "platform/sim/scripted_dialup.h"
#include "qvbatch/batch_model.h"
#include "qvbatch/batch_texts.h"
#include "qvdial/qvdial.h"
#include "qvmail/qvmail.h"
#include "qvmail/tests/smtp_test_server.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace batch_fixture;
using namespace qv::batch;

// Messages and progress texts are kept in call order, which the dial-up test relies on; the
// percentage is dropped.
struct RecordingUi : BatchUi {
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::string> texts;
    void message(std::string_view caption, std::string_view text) override
    {
        messages.emplace_back(std::string(caption), std::string(text));
    }
    void show_progress(bool, bool) override {}
    void progress(std::string_view text, int) override { texts.emplace_back(text); }
};

// The dial-up backend, port and timeout are set outside the fixture object and outlive a test, so
// TearDown puts each of them back.
class BatchMail : public RealBatch {
protected:
    void SetUp() override
    {
        RealBatch::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function only, so the skip has to be
        // checked again here.
        if (IsSkipped())
            return;
        qv::dial::set_backend(&dial);
        qv::mail::set_timeout_ms(2000);
    }
    void TearDown() override
    {
        // The backend is a member of the fixture, so it is unhooked here, before the fixture is
        // destroyed. GoogleTest calls TearDown after a skipped SetUp as well.
        qv::dial::set_backend(nullptr);
        qv::mail::set_port();
        qv::mail::set_timeout_ms();
        RealBatch::TearDown();
    }
    // Mail settings: the loopback server, the user's address, the rest given.
    static void mail_to(int port, int split, int add_subject, int end_of_send)
    {
        // Only the port and six mail fields change; the dial-up fields keep the zeros of
        // reset_options unless a test sets them afterwards.
        qv::mail::set_port(port);
        set_options([&](COptionProperty &o) {
            std::strcpy(o.m_OpMail.SMTPSERVER, "127.0.0.1");
            std::strcpy(o.m_OpMail.MAILADDR, "user@example.jp");
            std::strcpy(o.m_OpMail.FROM, "yosou@example.jp");
            o.m_OpMail.SPLITBYTE = split;
            o.m_OpMail.ADDSUBJECT = add_subject;
            o.m_OpMail.ENDOFSEND = end_of_send;
        });
    }
    // A model with the first ten races of the newest day applied.
    void run(BatchModel &m, RecordingUi &ui)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on after it.
        ASSERT_TRUE(m.open());
        // Each race is applied by its own call with theory 0 and a win bet; a day with fewer than
        // ten races gives fewer rows.
        for (int r = 0; r < 10 && r < static_cast<int>(m.races().size()); ++r)
            m.apply({r}, 0, kWin);
        ASSERT_TRUE(m.run(ui));
    }
    // The subjects of a session, decoded back to CP932.
    static std::vector<std::string> subjects(const std::string &session)
    {
        std::vector<std::string> out;
        const std::string start = "Subject: =?ISO-2022-JP?B?";
        // The search restarts one character after the last hit, so it collects the header of each
        // part within one session. Base64 has no question mark, so the next "?=" is the end of the
        // encoded text.
        for (std::size_t at = session.find(start); at != std::string::npos; at = session.find(start, at + 1)) {
            std::size_t from = at + start.size(), to = session.find("?=", from);
            std::string base64 = session.substr(from, to - from);
            // Base64 turns four characters into at most three bytes, so a buffer of the encoded
            // length is large enough.
            std::string jis(base64.size(), '\0');
            int n = jisdecode(base64.c_str(), jis.data(), static_cast<int>(jis.size()));
            // A negative or zero length from the decoder gives an empty subject instead of a bad
            // resize.
            jis.resize(n > 0 ? n : 0);
            std::string sjis(jis.size() + 16, '\0');
            JisToSJis(jis.c_str(), sjis.data(), static_cast<int>(sjis.size()));
            // Passing c_str() cuts the zero-filled rest of the buffer off, so the subject ends at
            // its first NUL.
            out.push_back(sjis.c_str());
        }
        return out;
    }

    qv::ScriptedDialup dial;
};

// The date in the subject comes from the day the base SetUp pins, 20260425, and not from the
// clock, so the expected text is fixed.
TEST_F(BatchMail, SplitPartsWithTheSubjectOfThePinnedDate)
{
    qv::test::SmtpTestServer server;
    mail_to(server.port(), 400, 1, 0);
    BatchModel m(db);
    RecordingUi ui;
    run(m, ui);
    EXPECT_TRUE(m.enabled(kSendButton));
    m.send_mail(ui);
    EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].second);
    std::vector<std::string> sessions = server.sessions(1);
    // The parts share one connection: one session holds two or more subjects.
    ASSERT_EQ(sessions.size(), 1u);
    std::vector<std::string> s = subjects(sessions[0]);
    ASSERT_GE(s.size(), 2u) << "the text is split into parts of 400 bytes";
    for (std::size_t i = 0; i < s.size(); ++i)
        EXPECT_NE(s[i].find("蹄音予想結果(2026/04/25)"), std::string::npos) << i;
    // The sending text is shown once for the whole mail, however many parts it has.
    EXPECT_EQ(std::count(ui.texts.begin(), ui.texts.end(), std::string(BatchTexts::sending())), 1);
    EXPECT_TRUE(m.enabled(kSendButton));
    EXPECT_TRUE(m.enabled(kRunButton));
}

// send_mail is not called here: the one session comes from the run itself, because the last
// argument of mail_to sets ENDOFSEND.
TEST_F(BatchMail, OneMailWithoutASubject)
{
    qv::test::SmtpTestServer server;
    mail_to(server.port(), 0, 0, 1);
    BatchModel m(db);
    RecordingUi ui;
    run(m, ui); // ENDOFSEND: sent at the end of the run
    EXPECT_TRUE(ui.messages.empty());
    std::vector<std::string> sessions = server.sessions(1);
    ASSERT_EQ(sessions.size(), 1u);
    // With ADDSUBJECT 0 the session has no encoded subject line at all, so the list is empty
    // rather than holding an empty text.
    EXPECT_TRUE(subjects(sessions[0]).empty());
    EXPECT_EQ(std::count(sessions[0].begin(), sessions[0].end(), '\n') > 10, true);
}

TEST_F(BatchMail, EndOfSendWithoutAServerSaysSo)
{
    // reset_options has left the server name empty, and only the sending at the end is switched
    // on. The run still returns true, as the helper asserts; the missing server shows up as a
    // message and a disabled send button.
    set_options([](COptionProperty &o) { o.m_OpMail.ENDOFSEND = 1; });
    BatchModel m(db);
    RecordingUi ui;
    run(m, ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].second, "SMTPサーバ名が設定されていません。");
    EXPECT_FALSE(m.enabled(kSendButton));
}

TEST_F(BatchMail, AClosedPortGivesTheMailErrorAndThePlainText)
{
    mail_to(qv::test::closed_port(), 0, 1, 0);
    // This second change keeps the stored mail settings: the test gets a connection error and not
    // the message about a missing server name.
    set_options([](COptionProperty &o) { o.m_UseResDetail = 1; });
    BatchModel m(db);
    RecordingUi ui;
    run(m, ui);
    // The detailed text is copied before the mail is tried, because the failed send replaces the
    // model's text.
    std::string detailed = m.result_text();
    m.send_mail(ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, "Error");
    EXPECT_EQ(ui.messages[0].second, "サーバーソケットの接続に失敗しました。");
    EXPECT_NE(m.result_text(), detailed);
    EXPECT_EQ(m.result_text(), make_plain_text(m.results())) << "the text is rebuilt in the plain style";
    EXPECT_TRUE(m.enabled(kSendButton));
    EXPECT_TRUE(m.enabled(kViewButton));
}

TEST_F(BatchMail, AServerThatNeverAnswersEndsWithTheTimeout)
{
    qv::test::SmtpScript script;
    script.silent = true;
    qv::test::SmtpTestServer server(script);
    mail_to(server.port(), 0, 0, 0);
    // This shortens the 2000 ms of SetUp for this test; it comes before the send, and TearDown
    // restores the default.
    qv::mail::set_timeout_ms(300);
    BatchModel m(db);
    RecordingUi ui;
    run(m, ui);
    m.send_mail(ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, "Error");
    // The expected text is built from the mail library's last error, read after the failed send;
    // false selects the mail form of the text.
    EXPECT_EQ(ui.messages[0].second, BatchTexts::error_text(static_cast<unsigned long>(Mail_GetLastError()), false));
}

TEST_F(BatchMail, DialsBeforeAndHangsUpAfter)
{
    qv::test::SmtpTestServer server;
    mail_to(server.port(), 0, 0, 0);
    // The dial-up fields are added after mail_to, whose server settings stay in force.
    set_options([](COptionProperty &o) {
        o.m_OpMail.SBEFDIAL = 1;
        o.m_OpMail.SAFDCONNECT = 1;
        std::strcpy(o.m_OpMail.DUPNAME, "Office");
    });
    dial.entries = {"Office"};
    BatchModel m(db);
    RecordingUi ui;
    run(m, ui);
    m.send_mail(ui);
    EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].second);
    auto called = [&](const std::string &start) {
        // rfind with position 0 matches only at the start of a recorded call, so what follows the
        // prefix does not matter.
        return std::any_of(dial.calls.begin(), dial.calls.end(),
                           [&](const std::string &c) { return c.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(called("dial Office"));
    EXPECT_TRUE(called("hangup"));
    EXPECT_EQ(server.sessions(1).size(), 1u);
    // The last three progress texts belong to the send: dialling, one text in between, and hanging
    // up.
    EXPECT_EQ(ui.texts[ui.texts.size() - 3], "ダイヤルアップ接続中です。");
    EXPECT_EQ(ui.texts.back(), "ダイヤルアップ切断中です。");
}

TEST_F(BatchMail, AFailedDialIsANetworkErrorAndSendsNothing)
{
    qv::test::SmtpTestServer server;
    mail_to(server.port(), 0, 0, 0);
    set_options([](COptionProperty &o) {
        o.m_OpMail.SBEFDIAL = 1;
        std::strcpy(o.m_OpMail.DUPNAME, "Nowhere");
    });
    // The scripted outcome makes the first dial fail with "no entry", so the failure needs no real
    // telephone line.
    dial.dial_outcomes.push_back({qv::dialup_no_entry, 0});
    BatchModel m(db);
    RecordingUi ui;
    run(m, ui);
    m.send_mail(ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, "qvpredict") << "network errors carry the program's name";
    // Here the code comes from QV_GetLastError and the flag is true, unlike the mail errors, which
    // use Mail_GetLastError and false.
    EXPECT_EQ(ui.messages[0].second, BatchTexts::error_text(static_cast<unsigned long>(QV_GetLastError()), true));
    // Not even a connection reaches the server, so the dial fails before the mail library is used.
    EXPECT_EQ(server.accepted(), 0);
    EXPECT_TRUE(m.enabled(kRunButton));
}

} // namespace
