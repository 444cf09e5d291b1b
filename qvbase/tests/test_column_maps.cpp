// Every column map of the lookups names, in order, the columns of its query
// kind's SELECT text, as the database layer writes them.
#include "qvbase/lookups/column_maps.h"
#include "qvbase/lookups/entity_columns.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

using namespace qv::base;

// The first place where the map and the kind's SELECT columns differ, or "".
std::string mismatch(int kind, std::span<const qv::Field> map, bool whole = true)
{
    std::vector<std::string> columns = kind_columns(kind);
    if (columns.empty())
        return "kind " + std::to_string(kind) + " has no SELECT text";
    if (whole ? map.size() != columns.size() : map.size() > columns.size())
        return std::to_string(map.size()) + " map rows for " + std::to_string(columns.size()) + " columns";
    for (std::size_t i = 0; i < map.size(); ++i) {
        std::string column = columns[i].substr(columns[i].rfind('.') + 1);
        if (map[i].name != column)
            return "column " + std::to_string(i + 1) + " is " + column + ", the map says " + std::string(map[i].name);
    }
    return "";
}

TEST(ColumnMaps, FollowTheSelectTextsOfTheirKinds)
{
    struct Case {
        const char *name;
        int kind;
        std::span<const qv::Field> map;
    } cases[] = {
        {"race cards", 5, maps::kRaceCardColumns},
        {"race-card runners", 12, maps::kRaceCardRunnerColumns},
        {"race results", 4, maps::kRaceResultColumns},
        {"running data", 200, maps::kRunningDataColumns},
        {"runner results", 8, maps::kRunnerResultColumns},
        {"runner results with dam sires", 237, maps::kRunnerDamSireColumns},
        {"graded races", 236, maps::kGradedRaceColumns},
        {"calendar", 244, maps::kCalendarColumns},
        {"result years", 238, maps::kResultYearColumns},
        {"race-card years", 238, maps::kCardYearColumns},
        {"odds", 7, maps::kOddsColumns},
        {"final odds", 10, maps::kOddsColumns},
        {"comments", 113, maps::kCommentColumns},
        {"memos", 114, maps::kMemoColumns},
        {"pedigree", 6, maps::kPedigreeColumns},
        {"special races", 14, maps::kSpecialRaceColumns},
        {"special runners", 15, maps::kRaceCardRunnerColumns},
        {"horses", 0, maps::kHorseColumns},
        {"sires", 1, maps::kSireColumns},
        {"jockeys", 2, maps::kJockeyColumns},
        {"stables", 3, maps::kStableColumns},
        {"horse names", 239, maps::kNameListColumns},
        {"sire names", 242, maps::kNameListColumns},
        {"dam names", 243, maps::kNameListColumns},
        {"dam sires", 235, maps::kDamSireColumns},
        {"owners", 240, maps::kOwnerColumns},
        {"breeders", 241, maps::kBreederColumns},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mismatch(c.kind, c.map), "") << c.name;
    // The race codes read the first column of the race results only.
    EXPECT_EQ(mismatch(4, maps::kRaceCodeColumns, false), "");
}

TEST(ColumnMaps, SwappedColumnsAreCaught)
{
    auto swapped = maps::kCalendarColumns;
    std::swap(swapped[2], swapped[3]);
    EXPECT_EQ(mismatch(244, swapped), "column 3 is RACEKCODE1, the map says SEIRCNT1");
    EXPECT_NE(mismatch(8, maps::kRunnerDamSireColumns), "");
}

TEST(ColumnMaps, NamesPlaceTheirFields)
{
    using namespace qv::base::rec;
    // "COLUMN=FIELD" stores the column in that field, "-COLUMN" stores nothing.
    EXPECT_EQ(maps::kResultYearColumns[0].off, yearrow::FIRST.off);
    EXPECT_EQ(maps::kResultYearColumns[0].name, "MINYEARSEI");
    EXPECT_EQ(maps::kResultYearColumns[2].width, 0);
    EXPECT_EQ(maps::kDamSireColumns[5].pad, '0');
    // The runner kinds share every stored column; 237 reads four more.
    ASSERT_EQ(maps::kRunnerDamSireColumns.size(), maps::kRunnerResultColumns.size() + 4);
    // A map built from names at run time finds the same places.
    std::vector<qv::Field> byname = columns_by_name(0, {qvbumarec::SYUBOCD, qvbumarec::FNAME});
    ASSERT_EQ(byname.size(), maps::kHorseColumns.size());
    EXPECT_EQ(byname[12].off, qvbumarec::SYUBOCD.off);
    EXPECT_EQ(byname[13].off, qvbumarec::FNAME.off);
    EXPECT_EQ(byname[0].width, 0);
}

} // namespace
