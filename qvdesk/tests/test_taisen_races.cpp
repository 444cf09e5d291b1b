// The head-to-head table: dates newest first, a place past 30 as "(**)",
// the hide-alone marking, the race kind filter and the 40 newest of 45
// dates.
#include "qvdesk/taisen_races.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using rh = qv::base::rec::racerhrec;

// The code has twelve characters: 052002110311 is place 05, 3 November 2002, race 11. The
// finishing place is two characters wide with a leading blank below ten.
struct PastRun {
    std::string code; // place, date, race
    const char *place;
    char shibada;
};

// Lays the runs end to end as records of rh::kSize bytes. The Block owns the bytes, so a test must
// keep it alive while it uses the pointer from get().
qv::Block runs_block(const std::vector<PastRun> &runs)
{
    qv::Block b = qv::Block::alloc(rh::kSize, static_cast<int>(runs.size()));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Blanks go in before the fields, so that those not assigned below read as spaces instead
        // of leftover bytes.
        std::memset(b.data() + i * rh::kSize, ' ', rh::kSize);
        qv::Record r(b.data() + i * rh::kSize);
        r.assign(rh::RACECD, runs[i].code);
        r.assign(rh::CYAKJUN, runs[i].place);
        r.put_byte(rh::HIRSYO, '0');
        r.put_byte(rh::SHIBADA, runs[i].shibada);
    }
    return b;
}

std::vector<std::string> headers(const std::vector<qv::desk::TaisenColumn> &columns)
{
    std::vector<std::string> h;
    for (const auto &c : columns)
        h.push_back(c.header);
    return h;
}

TEST(TaisenRaces, NewestFirstAndPlacesPast30)
{
    // Both runners ran on 1 December, so that column has two cells; the other two races have one
    // runner each and still get columns, as the last argument is false.
    qv::Block a = runs_block({{"052002110311", " 2", '1'}, {"052002120111", "33", '1'}});
    qv::Block b = runs_block({{"052002120111", " 1", '1'}, {"062002010511", " 5", '0'}});
    auto columns = qv::desk::taisen_columns(qv::desk::taisen_races({{a.get(), 2}, {b.get(), 2}}, 0, false));
    EXPECT_EQ(headers(columns), (std::vector<std::string>{"02.12.1", "02.11.3", "02.1.5"}));
    ASSERT_EQ(columns[0].cells.size(), 2u);
    // Runners are numbered from one in the cells: the first in the list gets 1.
    EXPECT_EQ(columns[0].cells[0].first, 1);
    const std::string text = columns[0].cells[0].second.text;
    // Only the tail is compared: race number 11, then the marking that replaces place 33.
    EXPECT_EQ(text.substr(text.size() - 6), "11(**)");
    // The second text joins place 05, race 11 and 99, which stands in for the finishing place past
    // 30.
    EXPECT_EQ(columns[0].cells[0].second.second, "051199");
    EXPECT_EQ(columns[0].cells[1].second.text_colour, qv::desk::kRed);
}

TEST(TaisenRaces, HideAloneAndTheKindFilter)
{
    // Only the first runner has the race of 3 November, so hiding lone races removes 02.11.3. The
    // 1 October race alone carries '0' in shibada, and it is the one that filter 2 keeps.
    qv::Block a = runs_block({{"052002120111", " 2", '1'}, {"052002110311", " 4", '1'}, {"052002100111", " 1", '0'}});
    qv::Block b = runs_block({{"052002120111", " 1", '1'}, {"052002100111", " 3", '0'}});
    const std::vector<qv::desk::RunnerRuns> runners = {{a.get(), 3}, {b.get(), 2}};
    EXPECT_EQ(headers(qv::desk::taisen_columns(qv::desk::taisen_races(runners, 0, true))),
              (std::vector<std::string>{"02.12.1", "02.10.1"}))
        << "a race only one runner ran gets no column";
    EXPECT_EQ(headers(qv::desk::taisen_columns(qv::desk::taisen_races(runners, 2, false))),
              (std::vector<std::string>{"02.10.1"}))
        << "dirt only";
    EXPECT_EQ(headers(qv::desk::taisen_columns(qv::desk::taisen_races(runners, 0, false))).size(), 3u);
}

TEST(TaisenRaces, FortyFiveDatesShowTheFortyNewest)
{
    // runners keeps pointers taken from these blocks, so the blocks must outlive it. The vector
    // may move its elements as it grows, which relies on a moved Block keeping its data at the
    // same address.
    std::vector<qv::Block> blocks;
    std::vector<qv::desk::RunnerRuns> runners;
    for (int i = 0; i < 9; ++i) {
        std::vector<PastRun> runs;
        for (int k = 0; k < 5; ++k) {
            const int n = i * 5 + k; // 45 dates over 1990 to 2034
            runs.push_back({"05" + std::to_string(1990 + n) + "010111", " 1", '1'});
        }
        blocks.push_back(runs_block(runs));
        runners.push_back({blocks.back().get(), 5});
    }
    auto columns = qv::desk::taisen_columns(qv::desk::taisen_races(runners, 0, false));
    ASSERT_EQ(columns.size(), 40u);
    EXPECT_EQ(columns.front().header, "34.1.1");
    // The five oldest years, 1990 to 1994, drop out. Headers show two digits, but the order must
    // follow the full year, or 95 would come before 34.
    EXPECT_EQ(columns.back().header, "95.1.1");
}

} // namespace
