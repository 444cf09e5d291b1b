// The finishing-place totals of a list of runs: which row each category of a
// run counts in, the bands' edges, the jockey and stable tables with their
// overflow row, the rates, and what is not counted.
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZRaceTotal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A placed turf run at 東京, 1600 m right-handed, with every category set.
ZRaceHorse run(int place = 1)
{
    // Every test starts from this run and changes only the field it is about, so another default
    // here moves the rows expected in many tests below.
    ZRaceHorse h(nullptr);
    h.chakujun = static_cast<unsigned char>(place);
    // The first two digits are the racecourse: 04 counts in basyo[4]. RowsOfTheBands builds its
    // codes the same way, two digits followed by a fixed tail.
    h.racecode = "042002120811";
    // Read as yyyymmdd: month 12 counts in month[11], since the rows start at 0.
    h.racedate = 20021208;
    h.tosu = 16;
    h.tuka[0] = 1;
    h.ninki = 1;
    h.jockeycode = "00001";
    h.jockeyshort = "騎手";
    h.stablecode = "01001";
    h.stableshort = "厩舎";
    h.batai = 480;
    // Tenths of a kilogram: 570 is 57.0 kg. The odds below are in tenths too, so 23 is 2.3, while
    // the body weight is in whole kilograms.
    h.kinryo = 570;
    h.raceclass = 4;
    h.baba = 0;
    h.sibada = "芝";
    h.zougen = 0;
    h.waku = 1;
    h.umaban = 1;
    h.odds = 23;
    h.pace = "Ｍ";
    h.distance = 1600;
    h.lr = "右";
    return h;
}

// calctotal() takes a list of pointers, and these point at the elements of runs itself. The
// parameter is a non-const reference because the pointers are non-const. The pointer list ends
// with this function, while the totals go back by value.
ZRaceTotal total_of(std::vector<ZRaceHorse> &runs)
{
    std::vector<ZRaceHorse *> ptrs;
    for (ZRaceHorse &h : runs)
        ptrs.push_back(&h);
    ZRaceTotal t;
    t.calctotal(ptrs);
    return t;
}

// The first four columns of a row are counts: first, second, third and unplaced. Columns 4 to 8
// hold rates and must stay out of a sum of runs.
int runs_of(const int *row) { return row[0] + row[1] + row[2] + row[3]; }

// N is deduced from the table, so tables of different lengths share this helper. The width of nine
// is fixed: four counts and five rates.
template <std::size_t N> long sum_rows(const int (&rows)[N][9])
{
    long sum = 0;
    for (const auto &row : rows)
        sum += runs_of(row);
    return sum;
}

// Every count of every table, summed.
long all_counts(const ZRaceTotal &t)
{
    // syogai is a single row and not a table of rows, so it goes through runs_of() directly.
    long sum = sum_rows(t.kyakushitsu) + sum_rows(t.basyo) + sum_rows(t.month) + sum_rows(t.ninki) +
               sum_rows(t.bataiju) + runs_of(t.syogai) + sum_rows(t.kinryo) + sum_rows(t.raceclass) + sum_rows(t.baba) +
               sum_rows(t.zogen) + sum_rows(t.waku) + sum_rows(t.umaban) + sum_rows(t.odds) + sum_rows(t.pace);
    // The distance tables have four blocks by direction, of which block 3 gathers all directions.
    // A run with a direction is therefore found in two blocks, and in each of them in its band and
    // in the total row 8.
    for (int d = 0; d < 4; ++d)
        sum += sum_rows(t.siba[d]) + sum_rows(t.dirt[d]);
    // The loop covers the whole array and not just the first jockeycnt rows, so a count left
    // behind in an unused row would show in the sum.
    for (const ZJSTotal &r : t.jockey)
        sum += runs_of(r.row);
    for (const ZJSTotal &r : t.stable)
        sum += runs_of(r.row);
    return sum;
}

TEST(RaceTotal, EmptyListAndNewObjectHoldZeros)
{
    ZRaceTotal fresh;
    std::vector<ZRaceHorse> none;
    ZRaceTotal t = total_of(none);
    // One set of checks serves both objects: a total that never calculated must look like one that
    // calculated an empty list.
    for (const ZRaceTotal *x : {&fresh, &t}) {
        EXPECT_EQ(all_counts(*x), 0);
        EXPECT_EQ(x->jockeycnt, 0);
        EXPECT_EQ(x->stablecnt, 0);
        EXPECT_EQ(x->pace[3][4], 0);
        EXPECT_EQ(x->jockey[0].name, "");
    }
}

TEST(RaceTotal, OneRunCountsOnceInEachCategory)
{
    // Second place puts each count in column 1, so a count that went to the column of winners
    // would be noticed.
    std::vector<ZRaceHorse> runs{run(2)};
    ZRaceTotal t = total_of(runs);
    EXPECT_EQ(t.kyakushitsu[0][1], 1) << "led at the first corner: 逃げ";
    EXPECT_EQ(t.basyo[4][1], 1) << "東京";
    EXPECT_EQ(t.month[11][1], 1);
    EXPECT_EQ(t.ninki[0][1], 1);
    // Above 400 kg a row spans ten kilograms and includes its upper edge: 401-410 is row 1, so
    // 471-480 is row 8.
    EXPECT_EQ(t.bataiju[8][1], 1) << "471-480 kg";
    // One row per kilogram from 50.0 kg in row 1, so 57.0 kg falls in row 8.
    EXPECT_EQ(t.kinryo[8][1], 1) << "57 kg";
    EXPECT_EQ(t.raceclass[4][1], 1);
    EXPECT_EQ(t.baba[0][1], 1) << "turf, good";
    // No change in weight is the middle row, between +4 in row 2 and -4 in row 4.
    EXPECT_EQ(t.zogen[3][1], 1);
    EXPECT_EQ(t.waku[0][1], 1);
    EXPECT_EQ(t.umaban[0][1], 1);
    EXPECT_EQ(t.odds[2][1], 1) << "2.3";
    EXPECT_EQ(t.pace[1][1], 1);
    EXPECT_EQ(t.siba[0][2][1], 1) << "right-handed, 1401-1600";
    EXPECT_EQ(t.siba[0][8][1], 1);
    EXPECT_EQ(t.siba[3][2][1], 1) << "all directions";
    EXPECT_EQ(t.siba[3][8][1], 1);
    ASSERT_EQ(t.jockeycnt, 1);
    EXPECT_EQ(t.jockey[0].code, "00001");
    EXPECT_EQ(t.jockey[0].name, "騎手");
    EXPECT_EQ(t.jockey[0].row[1], 1);
    ASSERT_EQ(t.stablecnt, 1);
    EXPECT_EQ(t.stable[0].name, "厩舎");
    // Thirteen tables, jockey and stable, and the distance: band and total in
    // its direction's block and in the all-directions block.
    EXPECT_EQ(all_counts(t), 13 + 2 + 4);
    // Rates are in thousandths of the runs in the row. The only run came second, so the rate of
    // first or second is 1000 and the rate of wins is 0.
    EXPECT_EQ(t.pace[1][4], 1000) << "連対率";
    EXPECT_EQ(t.pace[1][5], 0) << "勝率";
    EXPECT_EQ(t.pace[1][7], 1000) << "２着率";
}

TEST(RaceTotal, ScratchedAndExcludedRunsCountNowhereOtherIncidentsAreUnplaced)
{
    // All three have place 0, so only the text of the incident decides whether a run is left out
    // or counted as unplaced.
    std::vector<ZRaceHorse> runs{run(0), run(0), run(0)};
    runs[0].chakutext = "消";
    runs[1].chakutext = "外";
    runs[2].chakutext = "止";
    ZRaceTotal t = total_of(runs);
    EXPECT_EQ(t.pace[1][3], 1) << "the stopped run is unplaced";
    EXPECT_EQ(runs_of(t.pace[1]), 1);
    EXPECT_EQ(t.jockeycnt, 1);
    // The jockey table follows the same rule as the fixed tables: the one run that counts is in
    // the unplaced column.
    EXPECT_EQ(t.jockey[0].row[3], 1);
}

TEST(RaceTotal, Rates)
{
    // Places 5 and 7 are both unplaced, so one run of three is first and also the only one in the
    // first three: 1000 / 3 gives 333.
    std::vector<ZRaceHorse> runs{run(1), run(5), run(7)};
    ZRaceTotal t = total_of(runs);
    const int *row = t.pace[1];
    EXPECT_EQ(row[5], 333) << "勝率: 1 of 3";
    EXPECT_EQ(row[6], 333) << "複勝率";
    // Changing the second run to third place makes two of three placed: 666.7 is rounded to 667.
    // The win rate and the third-place rate each rest on one run of three.
    runs[1].chakujun = 3;
    t = total_of(runs);
    EXPECT_EQ(t.pace[1][6], 667) << "複勝率: 2 of 3, halves up";
    EXPECT_EQ(t.pace[1][8], 333) << "３着率";
    // A row without runs has nothing to divide by, and its rates stay 0.
    EXPECT_EQ(t.pace[0][5], 0) << "an empty row has no rates";
}

TEST(RaceTotal, RowsOfTheBands)
{
    // Each case sets one field of a fresh run and names the one row that must count it. The
    // setters and row readers are plain function pointers, which works only as long as the lambdas
    // capture nothing.
    struct Case {
        const char *what;
        void (*set)(ZRaceHorse &, int);
        int value;
        int (*row)(const ZRaceTotal &, int place);
    };
    auto bw = [](ZRaceHorse &h, int v) { h.batai = static_cast<short>(v); };
    auto kg = [](ZRaceHorse &h, int v) { h.kinryo = static_cast<short>(v); };
    auto od = [](ZRaceHorse &h, int v) { h.odds = v; };
    auto zg = [](ZRaceHorse &h, int v) { h.zougen = static_cast<short>(v); };
    auto nk = [](ZRaceHorse &h, int v) { h.ninki = static_cast<unsigned char>(v); };
    // A negative value stands for an empty race code. Otherwise the place is padded to two digits,
    // so 8 gives "082002120811"; without the padding the date would shift into the place.
    auto pl = [](ZRaceHorse &h, int v) {
        h.racecode = v < 0 ? "" : (v < 10 ? "0" : "") + std::to_string(v) + "2002120811";
    };
    // The cases sit on both sides of the edges. Body weight includes the upper edge of a band (410
    // in row 1, 411 in row 2), while weight carried and odds include the lower one (50.0 in row 1,
    // 1.5 in row 1). The place rows do not follow the place code: 08 is row 0, and an empty code
    // counts in the same row as 00.
    const Case cases[] = {
        {"body weight 400 kg", bw, 400, [](const ZRaceTotal &t, int p) { return t.bataiju[0][p]; }},
        {"body weight 401 kg", bw, 401, [](const ZRaceTotal &t, int p) { return t.bataiju[1][p]; }},
        {"body weight 410 kg", bw, 410, [](const ZRaceTotal &t, int p) { return t.bataiju[1][p]; }},
        {"body weight 411 kg", bw, 411, [](const ZRaceTotal &t, int p) { return t.bataiju[2][p]; }},
        {"body weight 600 kg", bw, 600, [](const ZRaceTotal &t, int p) { return t.bataiju[20][p]; }},
        {"body weight 601 kg", bw, 601, [](const ZRaceTotal &t, int p) { return t.bataiju[21][p]; }},
        {"weight carried 49.9", kg, 499, [](const ZRaceTotal &t, int p) { return t.kinryo[0][p]; }},
        {"weight carried 50.0", kg, 500, [](const ZRaceTotal &t, int p) { return t.kinryo[1][p]; }},
        {"weight carried 59.9", kg, 599, [](const ZRaceTotal &t, int p) { return t.kinryo[10][p]; }},
        {"weight carried 60.0", kg, 600, [](const ZRaceTotal &t, int p) { return t.kinryo[11][p]; }},
        {"odds 1.0", od, 10, [](const ZRaceTotal &t, int p) { return t.odds[0][p]; }},
        {"odds 1.5", od, 15, [](const ZRaceTotal &t, int p) { return t.odds[1][p]; }},
        {"odds 9.9", od, 99, [](const ZRaceTotal &t, int p) { return t.odds[5][p]; }},
        {"odds 59.9", od, 599, [](const ZRaceTotal &t, int p) { return t.odds[8][p]; }},
        {"odds 60.0", od, 600, [](const ZRaceTotal &t, int p) { return t.odds[9][p]; }},
        {"odds 100.0", od, 1000, [](const ZRaceTotal &t, int p) { return t.odds[10][p]; }},
        {"change +10", zg, 10, [](const ZRaceTotal &t, int p) { return t.zogen[0][p]; }},
        {"change +5", zg, 5, [](const ZRaceTotal &t, int p) { return t.zogen[1][p]; }},
        {"change +4", zg, 4, [](const ZRaceTotal &t, int p) { return t.zogen[2][p]; }},
        {"change -4", zg, -4, [](const ZRaceTotal &t, int p) { return t.zogen[4][p]; }},
        {"change -9", zg, -9, [](const ZRaceTotal &t, int p) { return t.zogen[5][p]; }},
        {"change -10", zg, -10, [](const ZRaceTotal &t, int p) { return t.zogen[6][p]; }},
        {"change not announced", zg, 999, [](const ZRaceTotal &t, int p) { return t.zogen[7][p]; }},
        {"popularity 10", nk, 10, [](const ZRaceTotal &t, int p) { return t.ninki[9][p]; }},
        {"popularity 15", nk, 15, [](const ZRaceTotal &t, int p) { return t.ninki[10][p]; }},
        {"place 00 京都", pl, 0, [](const ZRaceTotal &t, int p) { return t.basyo[7][p]; }},
        {"place 08 札幌", pl, 8, [](const ZRaceTotal &t, int p) { return t.basyo[0][p]; }},
        {"place 03 小倉", pl, 3, [](const ZRaceTotal &t, int p) { return t.basyo[9][p]; }},
        {"place 10 その他", pl, 10, [](const ZRaceTotal &t, int p) { return t.basyo[10][p]; }},
        {"no race code", pl, -1, [](const ZRaceTotal &t, int p) { return t.basyo[7][p]; }},
    };
    for (const Case &c : cases) {
        // A third place, so the count is expected in column 2, the index handed to the row reader
        // below.
        std::vector<ZRaceHorse> runs{run(3)};
        c.set(runs[0], c.value);
        ZRaceTotal t = total_of(runs);
        EXPECT_EQ(c.row(t, 2), 1) << c.what;
    }
}

TEST(RaceTotal, ValuesThatCountInNoRow)
{
    // One run carries all the odd values at once. It is a first place, so looking at column 0 of
    // each row is enough to find a stray count.
    std::vector<ZRaceHorse> runs{run(1)};
    ZRaceHorse &h = runs[0];
    h.odds = 9;    // below 1.0
    h.batai = 999; // not announced
    h.ninki = 0;
    h.waku = 0;
    h.umaban = 0;
    h.raceclass = -1;
    h.baba = -1;
    // The month is taken from the middle of the number: 20021300 has month 13, one past the twelve
    // rows.
    h.racedate = 20021300; // month 13
    h.tuka[0] = 0;         // no running style
    h.jockeycode.clear();
    ZRaceTotal t = total_of(runs);
    for (const auto &row : t.odds)
        EXPECT_EQ(row[0], 0);
    for (const auto &row : t.bataiju)
        EXPECT_EQ(row[0], 0);
    for (const auto &row : t.month)
        EXPECT_EQ(row[0], 0);
    for (const auto &row : t.kyakushitsu)
        EXPECT_EQ(row[0], 0);
    EXPECT_EQ(t.jockeycnt, 0) << "a run without a jockey code";
    // A value that fits no row drops the run from that table only; pace is untouched and still
    // counts it.
    EXPECT_EQ(t.pace[1][0], 1) << "still counted elsewhere";
}

TEST(RaceTotal, DistanceBandsAndDirections)
{
    // Bands are 200 m wide and include their upper edge: 1200 is band 0 and 1201 is band 1. The
    // last band is open, so 2401 and 3600 both fall in band 7. Below 1000 m there is no band.
    struct Case {
        int distance;
        int band; // -1: none
    } cases[] = {{999, -1}, {1000, 0}, {1200, 0}, {1201, 1}, {1400, 1}, {2400, 6}, {2401, 7}, {3600, 7}};
    for (const Case &c : cases) {
        std::vector<ZRaceHorse> runs{run(1)};
        runs[0].distance = static_cast<short>(c.distance);
        ZRaceTotal t = total_of(runs);
        // All eight bands are checked, so a distance counted in two neighbouring bands fails as
        // well.
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(t.siba[0][b][0], b == c.band ? 1 : 0) << c.distance << " m, band " << b;
        // A distance without a band is missing from the total row too, so row 8 stays the sum of
        // the bands.
        EXPECT_EQ(t.siba[3][8][0], c.band >= 0 ? 1 : 0) << c.distance;
        EXPECT_EQ(t.pace[1][0], 1) << c.distance << " m still counts elsewhere";
    }

    // Places 1 to 4 mark the four runs: the column of a count tells which run it came from.
    std::vector<ZRaceHorse> runs{run(1), run(2), run(3), run(4)};
    runs[0].lr = ""; // turf without a direction
    runs[1].sibada = "ダ";
    runs[1].lr = "左";
    runs[2].sibada = "障";
    runs[3].sibada = ""; // no surface
    ZRaceTotal t = total_of(runs);
    EXPECT_EQ(runs_of(t.siba[0][8]) + runs_of(t.siba[1][8]) + runs_of(t.siba[2][8]), 0);
    EXPECT_EQ(t.siba[3][2][0], 1) << "turf without a direction: all directions only";
    EXPECT_EQ(t.dirt[1][2][1], 1);
    EXPECT_EQ(t.dirt[3][8][1], 1);
    EXPECT_EQ(t.syogai[2], 1);
    // The going rows come in blocks of four by surface: turf from 0, dirt from 4, jumps from 8.
    // Each run here has going 0 and lands on the first row of its block.
    EXPECT_EQ(t.baba[8][2], 1) << "jumps, good";
    EXPECT_EQ(t.baba[4][1], 1) << "dirt, good";
    EXPECT_EQ(runs_of(t.baba[0]), 1) << "the run without a surface has no going row";
    EXPECT_EQ(runs_of(t.dirt[3][2]) + runs_of(t.siba[3][2]), 2) << "the jump run has no distance row";
}

TEST(RaceTotal, TwentyJockeysGetRowsTheRestShareOther)
{
    std::vector<ZRaceHorse> runs;
    // Twenty-five jockeys, J100 to J124, with places going round 1 to 4.
    for (int i = 0; i < 25; ++i) {
        runs.push_back(run(i % 4 + 1));
        runs.back().jockeycode = "J" + std::to_string(100 + i);
        runs.back().jockeyshort = "騎" + std::to_string(i);
    }
    runs.push_back(run(1)); // the first run's jockey again, visited first
    runs.back().jockeycode = "J100";
    ZRaceTotal t = total_of(runs);
    // Twenty rows of their own and the shared one. The list is walked from its end: J100 comes
    // first through the run added last, then J124 down to J106 fill rows 1 to 19.
    ASSERT_EQ(t.jockeycnt, 21);
    EXPECT_EQ(t.jockey[0].code, "J100") << "the last run is visited first";
    // The first run of the list is visited last, when the table is full, yet J100 still finds its
    // own row and does not go to the overflow.
    EXPECT_EQ(runs_of(t.jockey[0].row), 2);
    EXPECT_EQ(t.jockey[1].code, "J124");
    EXPECT_EQ(t.jockey[19].code, "J106");
    EXPECT_EQ(t.jockey[20].name, "その他");
    EXPECT_EQ(t.jockey[20].code, "");
    EXPECT_EQ(runs_of(t.jockey[20].row), 5) << "J105 down to J101";
    // J101 to J105 came 2nd, 3rd, 4th, 1st and 2nd: one win in five runs is 200.
    EXPECT_EQ(t.jockey[20].row[5], 200) << "rates of the overflow row too";
    EXPECT_EQ(t.stablecnt, 1);

    // A new list starts over; copies are independent.
    ZRaceTotal copy = t;
    std::vector<ZRaceHorse> one{run(1)};
    t = total_of(one);
    EXPECT_EQ(t.jockeycnt, 1);
    // Recalculating with one jockey must also clear the overflow row's name, which the list before
    // had set.
    EXPECT_EQ(t.jockey[20].name, "");
    EXPECT_EQ(copy.jockeycnt, 21);
    EXPECT_EQ(copy.jockey[20].name, "その他");
}

TEST(RaceTotal, OutOfRangeCodesAreIgnored)
{
    std::vector<ZRaceHorse> runs{run(1)};
    // The largest valid class is 7 and the largest valid frame is 8. Going 4 on turf would be the
    // first dirt row if it were only added to the block's start, which is why the whole going
    // table is checked.
    runs[0].raceclass = 8;
    runs[0].baba = 4;
    runs[0].umaban = 29;
    runs[0].waku = 9;
    ZRaceTotal t = total_of(runs);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t.raceclass[i][0] + t.waku[i][0], 0);
    for (const auto &row : t.baba)
        EXPECT_EQ(row[0], 0);
    for (const auto &row : t.umaban)
        EXPECT_EQ(row[0], 0);
}

// The 連対, ２着 and ３着 rates go through the virtual table.
class ScaledTotal : public ZRaceTotal {
protected:
    // No count can produce -1, so finding it in a row proves that the override was called.
    int calc_ren(const int *) override { return -1; }
};

TEST(RaceTotal, RatesOfADerivedTotal)
{
    std::vector<ZRaceHorse> runs{run(1)};
    std::vector<ZRaceHorse *> ptrs{&runs[0]};
    ScaledTotal t;
    t.calctotal(ptrs);
    EXPECT_EQ(t.pace[1][4], -1);
    // The win rate does not go through the override: one win in one run is still 1000.
    EXPECT_EQ(t.pace[1][5], 1000);
}

} // namespace
