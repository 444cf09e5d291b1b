// The race totals over the real races of ../shared/realdata, held against
// the data files' own payouts: the count of each bet type, its lowest and
// highest amount in the header's payout table and in the print lines, and
// every race listed. Skipped without the real data.
#include "qvdesk/race_total_model.h"

#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/tests/real_payouts.h"
#include "qvmodel/tests/search_fixture.h"
#include "qvmodel/totals/ZRaceTotalEx.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace rt = qv::desk::racetotal;

// Returns the cell that starts at this row and column, or null; the pointer is into t.cells and
// lives as long as the table.
const qv::desk::HeaderCell *cell_at(const qv::desk::HeaderTable &t, int row, int column)
{
    for (const qv::desk::HeaderCell &c : t.cells)
        if (c.row == row && c.first == column)
            return &c;
    return nullptr;
}

class RealRaceTotals : public qv::test::RealRaces {};

TEST_F(RealRaceTotals, ThePayoutsOfTheDataFiles)
{
    register_days();
    // A skip raised inside register_days ends just that function, so the test has to look for it
    // and return by itself.
    if (IsSkipped())
        return;
    const qv::test::RealPayouts truth = qv::test::read_real_payouts();
    ZSearchDetailRace search(&db);
    _tagZDetailRaceInfo info{};
    info.date = {20260101, 20261231, 1023, 0};
    ASSERT_EQ(search.setparam(0, &info, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    // The count is tied to the data files: adding or removing races in this date range changes it
    // here and in the list below.
    ASSERT_EQ(search.search(), 738);

    ZRaceTotalEx totals(&db);
    ASSERT_EQ(rt::take_result(totals, search), rt::Take::Done);
    const qv::desk::HeaderTable table = rt::payout_table(totals);
    std::vector<std::string> lines;
    rt::payout_lines(totals, lines);
    ASSERT_EQ(lines.size(), 5u);
    for (int k = 0; k < 7; ++k) {
        // Without a payout the table would show a blank and not an amount, so each type must occur
        // in the data.
        ASSERT_GT(truth.count[k], 0) << k;
        EXPECT_EQ(totals.haito[k][0], truth.count[k]) << "payouts of type " << k;
        const std::string lowest = qv::format("%d円", truth.lowest[k]), highest = qv::format("%d円", truth.highest[k]);
        ASSERT_NE(cell_at(table, 1, k + 1), nullptr);
        EXPECT_EQ(cell_at(table, 1, k + 1)->text, lowest) << k;
        EXPECT_EQ(cell_at(table, 2, k + 1)->text, highest) << k;
        // The label takes 11 bytes and each type 10, so type 3 starts at 11 + 30 = 41; eight
        // digits and the two-byte 円 fill the field.
        EXPECT_EQ(lines[1].substr(11 + 10 * static_cast<std::size_t>(k), 10), qv::format("%8d円", truth.lowest[k]))
            << k;
        EXPECT_EQ(lines[2].substr(11 + 10 * static_cast<std::size_t>(k), 10), qv::format("%8d円", truth.highest[k]))
            << k;
    }

    const std::vector<rt::ListRow> rows = rt::list_rows(&db, totals.getdata());
    ASSERT_EQ(rows.size(), 738u);
    std::set<std::string> codes;
    for (const rt::ListRow &row : rows) {
        codes.insert(row[0].text2);
        EXPECT_FALSE(row[1].text.empty()) << row[0].text2 << ": the meeting";
        EXPECT_EQ(row[3].text2, row[0].text2) << "the race name opens the race";
    }
    // 738 rows with 738 different codes leave no room for a duplicate.
    EXPECT_EQ(codes.size(), 738u) << "each race once";
}

} // namespace
