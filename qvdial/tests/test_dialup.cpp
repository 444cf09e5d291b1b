// The QV_ exports over the scripted dial-up backend: what is dialled, hung up
// and waited for, call by call.
#include "qvdial/qvdial.h"
#include "qvdial/dial_state.h"

#include "platform/sim/scripted_dialup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace qv::test {
namespace {

using Calls = std::vector<std::string>;

// Runs the exports against a scripted backend that hands out prepared results and logs the calls
// it receives, so a test can compare the exact sequence. The library's state is process-wide, so
// it is reset around each test.
class DialupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset also clears the installed backend, so it has to come before set_backend.
        qv::dial::reset_state();
        qv::dial::set_backend(&dial);
        // The reports and the answer position are static, because record is passed as a plain
        // function pointer; they outlive a test and must be cleared by hand.
        reports.clear();
        answer_at = -1;
    }
    // The library only borrows the backend, and dial dies with the fixture, so the pointer must be
    // dropped here.
    void TearDown() override { qv::dial::reset_state(); }

    // Dials "Office" and forgets the calls, leaving an own connection.
    void dial_own()
    {
        // A failed ASSERT leaves only this helper; the calling test would carry on without an own
        // connection.
        ASSERT_EQ(QV_ConnectNetwork("Office", nullptr), 1);
        dial.calls.clear();
    }

    static int record(int code, int done, int total, const char *text)
    {
        reports.push_back(std::to_string(code) + " " + text);
        // The report just stored has index size - 1. With answer_at 0 the report before the dial
        // is answered non-zero, with 1 the one after it, and -1 matches none.
        return static_cast<int>(reports.size()) - 1 == answer_at ? 1 : 0;
    }

    qv::ScriptedDialup dial;
    static inline std::vector<std::string> reports;
    static inline int answer_at = -1; // the report that answers non-zero
};

TEST_F(DialupTest, EntryListCountsWithNullRowsAndWritesMinRows)
{
    dial.entries = {"One", "Two", "Three", "Four", "Five"};
    EXPECT_EQ(QV_GetDialupName(nullptr, 0), 5);

    std::vector<DIALUPNAMEREC> rows(9);
    // The filler makes every byte the library writes, or leaves alone, visible afterwards.
    std::memset(rows.data(), 'x', rows.size() * sizeof(DIALUPNAMEREC));
    EXPECT_EQ(QV_GetDialupName(rows.data(), 2), 2);
    EXPECT_STREQ(rows[0].szEntryName, "One");
    EXPECT_STREQ(rows[1].szEntryName, "Two");
    // "One" and its terminator take bytes 0 to 3, so the zeroed rest of the name runs from 4 to
    // 256.
    for (int b = 4; b < 257; b++)
        ASSERT_EQ(rows[0].szEntryName[b], 0) << "byte " << b;
    EXPECT_EQ(std::string(rows[0].reserved, 7), "xxxxxxx") << "bytes 257 to 263 are not written";
    EXPECT_EQ(rows[2].szEntryName[0], 'x') << "only min(entries, count) rows";

    EXPECT_EQ(QV_GetDialupName(rows.data(), 9), 5) << "more rows than entries";
    // Success never resets the error number, so 0 here means that none of the calls above failed.
    EXPECT_EQ(QV_GetLastError(), 0);
}

TEST_F(DialupTest, EntryListOfZeroRowsIsNoError)
{
    dial.entries = {"One"};
    DIALUPNAMEREC row;
    EXPECT_EQ(QV_GetDialupName(&row, 0), 0);
    EXPECT_EQ(QV_GetLastError(), 0);
    // With rows given, a negative count is refused before the entry list is read; zero is simply
    // the smaller side of min(entries, count).
    EXPECT_EQ(QV_GetDialupName(&row, -1), -1);
    EXPECT_EQ(QV_GetLastError(), 2024);
}

TEST_F(DialupTest, LongEntryNameIsCutAtWholeCharacters)
{
    // 255 ASCII bytes and a double-byte character: the character would end
    // at byte 257, past the name's 256 bytes.
    dial.entries = {std::string(255, 'a') + "\x93\xfa"};
    DIALUPNAMEREC row;
    ASSERT_EQ(QV_GetDialupName(&row, 1), 1);
    // A plain cut at 256 bytes would keep the lead byte 0x93 without its second half. Since 255 +
    // 2 is over 256, the copy stops at 255 and the zeroed row ends the string there.
    EXPECT_EQ(std::strlen(row.szEntryName), 255u);
}

TEST_F(DialupTest, EntryListFailures)
{
    struct Case {
        const char *name;
        int backend_result;
        int error;
    } cases[] = {
        {"out of memory", qv::dialup_out_of_memory, 2017},
        {"any other failure", 623, 2006},
    };
    for (const Case &c : cases) {
        dial.entries_result = c.backend_result;
        EXPECT_EQ(QV_GetDialupName(nullptr, 0), -1) << c.name;
        // The two cases expect different numbers, so an error left over from the first cannot
        // satisfy the second.
        EXPECT_EQ(QV_GetLastError(), c.error) << c.name;
    }
}

TEST_F(DialupTest, DialsWithTheStoredParametersAndReportsBothSteps)
{
    dial.stored["Office"] = {"Office", "taro", "secret", ""};
    EXPECT_EQ(QV_ConnectNetwork("Office", record), 1);
    // The list of connections is read first, since an existing connection would make both the
    // parameters and the dial unnecessary.
    EXPECT_EQ(dial.calls, (Calls{"connections", "params Office", "dial Office"}));
    ASSERT_EQ(dial.dialled.size(), 1u);
    EXPECT_EQ(dial.dialled[0].user, "taro");
    EXPECT_EQ(dial.dialled[0].password, "secret");
    EXPECT_EQ(reports, (Calls{"3001 ダイヤルアップ接続を開始します。", "3001 ダイヤルアップ接続に成功しました。"}));

    dial.calls.clear();
    EXPECT_EQ(QV_DisconnectNetwork(0), 1);
    // Mode 0 uses the handle kept from the dial, so no listing comes before the hang-up.
    EXPECT_EQ(dial.calls, (Calls{"hangup 101"}));
    EXPECT_TRUE(dial.connections.empty());
}

TEST_F(DialupTest, ExistingConnectionIsReusedAndNeverHungUp)
{
    // A non-zero first handle counts as a connection, so the call returns 1 before it reads
    // parameters or reports anything.
    dial.connections = {7};
    EXPECT_EQ(QV_ConnectNetwork("Office", record), 1);
    EXPECT_EQ(dial.calls, (Calls{"connections"})) << "nothing dialled";
    EXPECT_TRUE(reports.empty());

    EXPECT_EQ(QV_DisconnectNetwork(0), 1);
    EXPECT_EQ(QV_DisconnectNetwork(1), 1) << "mode 1 without an own connection hangs up nothing";
    EXPECT_EQ(dial.calls, (Calls{"connections"}));
    EXPECT_EQ(dial.connections, (std::vector<qv::DialHandle>{7}));
}

TEST_F(DialupTest, ModeZeroHangsUpTheOwnConnectionOnly)
{
    dial_own();
    dial.connections.push_back(7); // another program's, made later
    EXPECT_EQ(QV_DisconnectNetwork(0), 1);
    EXPECT_EQ(dial.calls, (Calls{"hangup 101"}));
    EXPECT_EQ(dial.connections, (std::vector<qv::DialHandle>{7}));
}

TEST_F(DialupTest, ModeOneHangsUpEveryConnectionWaitingAfterEach)
{
    dial_own();
    dial.connections.push_back(7);
    // The results are used up in order: 101 gets 0 and 7 gets 623.
    dial.hang_up_results = {0, 623}; // a failed hang-up is not examined
    EXPECT_EQ(QV_DisconnectNetwork(1), 1);
    EXPECT_EQ(dial.calls, (Calls{"connections", "hangup 101", "sleep 3000", "hangup 7", "sleep 3000"}));
    dial.calls.clear();
    // The own connection is given up after mode 1 even though one hang-up failed.
    EXPECT_EQ(QV_DisconnectNetwork(0), 1) << "no own connection any more";
    EXPECT_TRUE(dial.calls.empty());
}

TEST_F(DialupTest, ModeOneFailsWhenTheConnectionsCannotBeListed)
{
    dial_own();
    dial.connections_result = 623;
    // The failed listing returns before the own handle or its flag is touched.
    EXPECT_EQ(QV_DisconnectNetwork(1), 0);
    EXPECT_EQ(QV_GetLastError(), 2009);
    dial.connections_result = qv::dialup_ok;
    EXPECT_EQ(QV_DisconnectNetwork(0), 1) << "the own connection is still known";
}

TEST_F(DialupTest, HangUpRetriesOnceAfterThreeSeconds)
{
    dial_own();
    dial.hang_up_results = {6};
    EXPECT_EQ(QV_DisconnectNetwork(0), 1);
    // The wait lies only between the two attempts; nothing is slept after the second.
    EXPECT_EQ(dial.calls, (Calls{"hangup 101", "sleep 3000", "hangup 101"}));
    EXPECT_EQ(dial.slept_ms, 3000);
}

TEST_F(DialupTest, SecondHangUpFailureClearsTheHandle)
{
    dial_own();
    dial.hang_up_results = {6, 6};
    EXPECT_EQ(QV_DisconnectNetwork(0), 0);
    EXPECT_EQ(QV_GetLastError(), 2009);
    EXPECT_EQ(qv::dial::state().own_handle, 0u);
    EXPECT_EQ(dial.calls, (Calls{"hangup 101", "sleep 3000", "hangup 101"}));
}

TEST_F(DialupTest, ConnectArgumentsAndStateFailures)
{
    EXPECT_EQ(QV_ConnectNetwork("", nullptr), 0);
    EXPECT_EQ(QV_GetLastError(), 2024);
    EXPECT_EQ(QV_ConnectNetwork(nullptr, nullptr), 0);
    EXPECT_EQ(QV_GetLastError(), 2024);
    // Arguments are checked before the backend is used, so neither bad entry leaves a call behind.
    EXPECT_TRUE(dial.calls.empty());

    dial.connections_result = 623;
    EXPECT_EQ(QV_ConnectNetwork("Office", nullptr), 0);
    // A failed listing is 2003 when connecting, but 2009 when it happens during a mode 1 hang-up.
    EXPECT_EQ(QV_GetLastError(), 2003);

    // The mode is checked before the own connection, so 2 is an error even with nothing to hang
    // up.
    EXPECT_EQ(QV_DisconnectNetwork(2), 0);
    EXPECT_EQ(QV_GetLastError(), 2024);
}

TEST_F(DialupTest, StopBeforeDiallingDialsNothing)
{
    answer_at = 0;
    EXPECT_EQ(QV_ConnectNetwork("Office", record), 0);
    EXPECT_EQ(QV_GetLastError(), 2021);
    // The first report comes after the list and the stored parameters are read, so these two calls
    // remain even when it stops the dial.
    EXPECT_EQ(dial.calls, (Calls{"connections", "params Office"}));
}

TEST_F(DialupTest, StopAfterTheDialHangsTheNewConnectionUp)
{
    answer_at = 1;
    EXPECT_EQ(QV_ConnectNetwork("Office", record), 0);
    EXPECT_EQ(QV_GetLastError(), 2021);
    EXPECT_EQ(dial.calls, (Calls{"connections", "params Office", "dial Office", "hangup 101"}));
    EXPECT_TRUE(dial.connections.empty());
    dial.calls.clear();
    // The connection is marked as own only after the second report is accepted, so this call finds
    // nothing to do and returns 1.
    EXPECT_EQ(QV_DisconnectNetwork(0), 1);
    EXPECT_TRUE(dial.calls.empty()) << "the stopped connection never became the library's own";
}

TEST_F(DialupTest, FailedDialIsHungUpAndReported)
{
    struct Case {
        const char *name;
        int dial_result;
        int error;
    } cases[] = {
        {"out of memory", qv::dialup_out_of_memory, 2017},
        {"line busy", 676, 2008},
    };
    for (const Case &c : cases) {
        dial.calls.clear();
        // A failed dial can still hand back a handle, here 55, and it must be hung up; a handle of
        // 0 would skip that step.
        dial.dial_outcomes = {{c.dial_result, 55}};
        EXPECT_EQ(QV_ConnectNetwork("Office", nullptr), 0) << c.name;
        EXPECT_EQ(QV_GetLastError(), c.error) << c.name;
        EXPECT_EQ(dial.calls, (Calls{"connections", "params Office", "dial Office", "hangup 55"})) << c.name;
        EXPECT_TRUE(dial.failed.empty()) << c.name;
        EXPECT_EQ(QV_DisconnectNetwork(0), 1) << c.name;
    }
}

TEST_F(DialupTest, DefaultBackendHasNoDialup)
{
    qv::dial::set_backend(nullptr);
    EXPECT_EQ(QV_GetDialupName(nullptr, 0), 0);
    EXPECT_EQ(QV_ConnectNetwork("Office", nullptr), 0);
    // The default backend lists no connections without failing, so the call gets as far as the
    // dial and fails there, with 2008 and not 2003.
    EXPECT_EQ(QV_GetLastError(), 2008);
    EXPECT_EQ(QV_DisconnectNetwork(1), 1);
}

} // namespace
} // namespace qv::test
