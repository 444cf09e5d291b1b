// The options object and the plain entry points under exhausted memory:
// each allocation fails in turn, nothing escapes, fields stay terminated,
// and what a reader could not read keeps its default.
#include "qvoption/tests/option_fixture.h"

#include "platform/tests/alloc_failure.h"

#include <cstring>

namespace qv::test {
namespace {

using NoThrow = OptionTest;

TEST_F(NoThrow, ReadingAndStoringTheOptions)
{
    {
        COptionProperty o;
        o.m_BuyB = 4;
        o.m_PatPass = "1234";
        std::strcpy(o.m_OpMail.FROM, "from");
        o.RegOptionValue();
    }
    // What the reader gives, copied without allocating.
    struct Read {
        int buyb;
        char from[128], history[31], mark_end;
    };
    int failures = each_failed_allocation(
        [] {
            COptionProperty o;
            Read r{o.m_BuyB, {}, {}, o.m_ExMark[256]};
            std::memcpy(r.from, o.m_OpMail.FROM, sizeof r.from);
            std::memcpy(r.history, o.m_HvOption, sizeof r.history);
            return r;
        },
        [](const Read &r, bool failed) {
            ASSERT_LT(strnlen(r.from, sizeof r.from), sizeof r.from);
            ASSERT_EQ(r.history[30], 0);
            EXPECT_EQ(r.mark_end, '\n');
            EXPECT_TRUE(r.buyb == 4 || r.buyb == 0) << "stored or default";
            if (!failed) {
                EXPECT_EQ(r.buyb, 4);
                EXPECT_STREQ(r.from, "from");
                EXPECT_STREQ(r.history, "111111111111111111111101111111");
            }
        });
    EXPECT_GT(failures, 0);

    COptionProperty o;
    each_failed_allocation(
        [&] {
            o.RegOptionValue();
            o.SetUseDenYosouValue(1);
            return 0;
        },
        [](int, bool) {});
    COptionProperty after;
    EXPECT_EQ(after.m_BuyB, 4) << "what was stored stays readable";
}

TEST_F(NoThrow, EntryPointsWithoutWindows)
{
    each_failed_allocation([] { return CExDataReg().execpatbet(nullptr); }, [](int r, bool) { EXPECT_EQ(r, -1); });
    each_failed_allocation([] { return ZsMemo(0, "x", "y").ViewInput(nullptr); }, [](int r, bool) { EXPECT_EQ(r, 2); });
}

} // namespace
} // namespace qv::test
