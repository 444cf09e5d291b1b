// Exhausted memory inside a lookup: every allocation of the call fails once
// in turn; the lookup gives its documented failure (null) or its result, and
// nothing escapes the C boundary.
#include "platform/tests/alloc_failure.h"
#include "qvbase/tests/fixture.h"
#include "qvbase/userdata/instance.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using qv::test::exec;
using dh = qv::base::rec::racedhrec;

class NoThrow : public qv::test::Database {};

TEST_F(NoThrow, LookupThatRunsOutOfMemoryReturnsNull)
{
    exec("insert into QVDEN2 (RACECD, UMACD, UMABAN, KBAMEI, BKISYCD) values "
         "('052002120811', '0000001', 1, 'ホース', '00100'), ('052002120811', '0000002', 2, 'ホース', '00200')");
    int failures = qv::test::each_failed_allocation([] { return qv::Block(get_denmah2code("052002120811", nullptr)); },
                                                    [](const qv::Block &b, bool failed) {
                                                        if (!failed || b) {
                                                            EXPECT_EQ(qv::Records<dh>(b).size(), 2)
                                                                << "a result is whole";
                                                        }
                                                    });
    EXPECT_GT(failures, 0);
    // The lookup leaves no read snapshot or statement behind.
    qv::Block after(get_denmah2code("052002120811", nullptr));
    EXPECT_EQ(qv::Records<dh>(after).size(), 2);
}

// A profile read that ran out of memory left the caller's buffer as it was,
// so get_profile_int read whatever the stack held as the stored number.
TEST_F(NoThrow, AProfileReadThatRunsOutOfMemoryGivesTheStoredValueOrTheDefault)
{
    const std::string ini = dir + "/test.ini";
    std::ofstream(ini) << "[S]\r\nK=4\r\n";
    struct Read {
        char text[16];
        int number;
    };
    int failures = qv::test::each_failed_allocation(
        [&] {
            Read r;
            std::memset(r.text, '7', sizeof r.text - 1); // what the buffer held before
            r.text[sizeof r.text - 1] = 0;
            get_profile_string("S", "K", "9", r.text, sizeof r.text, ini.c_str());
            r.number = get_profile_int("S", "K", 9, ini.c_str());
            return r;
        },
        [](const Read &r, bool) {
            EXPECT_TRUE(std::strcmp(r.text, "4") == 0 || std::strcmp(r.text, "9") == 0) << r.text;
            EXPECT_TRUE(r.number == 4 || r.number == 9) << r.number;
        });
    EXPECT_GT(failures, 0);
}

// A store that runs out of memory fails and leaves its file as it was, or
// succeeds whole; nothing is half written.
TEST_F(NoThrow, StoresThatRunOutOfMemoryLoseNothing)
{
    qvb_test_set_writer(1);
    auto read = [&](const char *name) {
        std::ifstream in(data_file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    _tagTHEORYREC first{};
    first.code = -1;
    std::memcpy(first.title, "first", 5);
    ASSERT_EQ(set_theory(&first, 0), 0);
    std::string before = read("theory.dat");
    int failures = qv::test::each_failed_allocation(
        [&] {
            _tagTHEORYREC t{};
            t.code = -1;
            std::memcpy(t.title, "second", 6);
            return set_theory(&t, 0);
        },
        [&](int result, bool failed) {
            std::string now = read("theory.dat");
            if (result != 0) {
                EXPECT_TRUE(failed);
                EXPECT_EQ(now, before) << "a failed store leaves the file";
            } else {
                EXPECT_EQ(now.substr(0, before.size()), before);
                ASSERT_TRUE(del_theory(2) == 0 || failed);
            }
        });
    EXPECT_GT(failures, 0);

    ASSERT_EQ(reinit_buy_ticket(), 0);
    failures = qv::test::each_failed_allocation(
        [&] {
            _tagBUYTICKETREC t;
            std::memcpy(t.bytes,
                        "\x07\0\0\0"
                        "20021208052002120811"
                        "00100000001"
                        "0",
                        36);
            int r = add_buy_ticket(&t);
            std::int32_t seq;
            std::memcpy(&seq, t.bytes, 4);
            return r == 0 ? seq : r == -1 && seq == 7 ? -1 : -2;
        },
        [&](int result, bool) { EXPECT_NE(result, -2) << "a refused ticket keeps the caller's number"; });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(get_buy_ticket_count(), 1) << "the failed adds left nothing behind";
}

} // namespace
