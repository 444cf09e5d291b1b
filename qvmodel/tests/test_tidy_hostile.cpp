// The tidy rows of records of any content (random bytes, digits at their
// largest, blanks, zero bytes): every row has its columns, texts stay
// within their records, numbers are not negative where none can be.
#include "qvmodel/objects/ZTidy.h"
#include "qvmodel/tests/hostile_fixture.h"

#include <gtest/gtest.h>

namespace {

using rm = qv::base::rec::racermrec;
using rh = qv::base::rec::racerhrec;

TEST(HostileTidy, RowsOfAnyRecord)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        for (const std::string &race : qv::test::fillings(rm::kSize, seed)) {
            ZTidyRow row;
            ZTidy::race_row(reinterpret_cast<const _tagRACERMREC *>(race.data()), row);
            EXPECT_EQ(row.size(), ZTidy::race_columns().size());
            std::vector<ZTidyRow> rows;
            std::size_t used = 0;
            ZTidy::payout_rows(reinterpret_cast<const _tagRACERMREC *>(race.data()), rows, &used);
            EXPECT_LE(used, 30u); // at most one row per payout field
            for (std::size_t i = 0; i < used; ++i)
                EXPECT_EQ(rows[i].size(), ZTidy::payout_columns().size());
        }
        for (const std::string &runner : qv::test::fillings(rh::kSize, seed)) {
            ZTidyRow row;
            ZTidy::runner_row(reinterpret_cast<const _tagRACERHREC *>(runner.data()), row);
            ASSERT_EQ(row.size(), ZTidy::runner_columns().size());
            const ZTidyValue &place =
                row[static_cast<std::size_t>(ZTidy::column_index(ZTidy::runner_columns(), "finish_position"))];
            EXPECT_TRUE(place.kind == ZTidyValue::Null || place.number > 0);
        }
    }
}

} // namespace
