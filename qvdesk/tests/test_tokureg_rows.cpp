// The special-registration list's rows: dates, meeting texts with and
// without a known place, race numbers, names cut and horse counts.
#include "qvdesk/tokureg_rows.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rd = qv::base::rec::racedrec;
using sr = qv::base::rec::specialrace;

// Builds one raw record of rd::kSize bytes, blank except for the fields given. The Record writes
// straight into the string's buffer, so the string must keep its size while w is in use.
std::string race(const char *code, const char *kai, const char *day, const char *name, const char *count)
{
    std::string r(rd::kSize, ' ');
    qv::Record w(r.data());
    w.assign(rd::RACECD, code);
    w.assign(rd::KAI, kai);
    w.assign(rd::KAISAI, day);
    w.put(rd::TOKU15, name);
    // The count's offset comes from the specialrace layout, while the other fields use racedrec;
    // both describe the same bytes.
    w.assign(sr::TOSU, count);
    return r;
}

TEST(TokuRegRows, CellsOfARace)
{
    struct Case {
        const char *name;
        std::string record;
        qv::desk::TokuRegRow row;
    } cases[] = {
        {"place 5", race("052002122211", "05", "08", "有馬記念", "016"), {"02/12/22", "5中8", "11", "有馬記念", "16"}},
        {"place 0, first day",
         race("002003010509", "01", "01", "京都金杯", "120"),
         {"03/01/05", "1京1", "9", "京都金杯", "120"}},
        {"place 9", race("092004071001", "02", "12", "x", "001"), {"04/07/10", "2函12", "1", "x", "1"}},
        {"a place past the ten", race("122002122211", "05", "08", "y", "003"), {"02/12/22", "5??8", "11", "y", "3"}},
        {"a damaged place code", race("x52002122211", "05", "08", "z", "003"), {"02/12/22", "5??8", "11", "z", "3"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::desk::tokureg_row(c.record.data()), c.row) << c.name;
}

TEST(TokuRegRows, RowsOfABlockInItsOrder)
{
    const std::string a = race("052002122211", "05", "08", "A", "016");
    const std::string b = race("062002122811", "05", "09", "B", "014");
    qv::Block block = qv::Block::alloc(rd::kSize, 2);
    // The copies below write through data(), so a failed allocation must end the test here.
    ASSERT_TRUE(block);
    std::copy(a.begin(), a.end(), block.data());
    // The second record starts exactly rd::kSize bytes in, the stride by which the rows are read.
    std::copy(b.begin(), b.end(), block.data() + rd::kSize);
    auto rows = qv::desk::tokureg_rows(block.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][3], "A");
    EXPECT_EQ(rows[1][1], "5福9");
    // A null block counts as an empty list.
    EXPECT_TRUE(qv::desk::tokureg_rows(nullptr).empty());
}

} // namespace
