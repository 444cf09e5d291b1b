// The career grid without widgets: the columns of each record kind, the
// widths under the career-display option string, every cell of a run from a
// table of cases, the sort keys of the difference columns and the clicks.
#include "qvdesk/senreki_cells.h"
#include "qvmodel/objects/ZRaceHorse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qv::desk::senreki;

// Red sits in the lowest byte and blue in the third, so 0x0000FF is red and 0xFF0000 is blue.
// Constants written in web order would swap the two.
constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;
// A trend's picture is found at its sort order less one, so this sequence has to follow orders 1
// to 5.
const TrendImages kTrends = {43, 44, 45, 46, 47};

// A run filled by hand with no database behind it. The cases below start from a copy and change a
// field or two, so a new value here moves many expected texts and keys. The zero kou3f and the
// unset third corner are needed too: entries 28 and 23 take their "-" cells from them.
ZRaceHorse a_run()
{
    ZRaceHorse r(nullptr);
    r.racecode = "202505010811";
    r.racedate = 20250503;
    r.raceno = 11;
    r.kaisai = "１東京５";
    r.racename = "天皇賞";
    r.classtext = "G1";
    r.classsort = "00007";
    r.babatext = "稍";
    r.tosu = 18;
    r.waku = 3;
    r.umaban = 5;
    r.ninki = 2;
    r.chakujun = 1;
    r.chakutext = "１";
    r.jockeycode = "01234";
    r.jockeyname = "騎手一";
    r.kinryo = 575;
    r.blinker = 1;
    r.coursetext = "芝";
    r.distance = 3200;
    // Minutes, two digits of seconds and one of tenths run together: 1345 reads as 1.34.5.
    r.time = 1345;
    r.timesa = -3;
    r.chakusa = "1/2";
    r.index = 105;
    r.tuka[0] = 3;
    // A wide corner is held with 40 added: 42 shows as 2 in red, just as 255 shows as 215 in the
    // damaged run further down.
    r.tuka[1] = 42;
    r.itidori = "先行";
    r.itidoricode = 2;
    r.pace = "Ｍ";
    r.zen3f = 355;
    r.kou3f = 0;
    r.batai = 480;
    r.zougen = 12;
    r.training = 4;
    r.stablecode = "05678";
    r.stableregion = "(栗)";
    r.stablename = "厩舎一";
    r.remarks = "降着";
    return r;
}

// The run comes by value, so temporaries can be passed, and the query is new on each call, so no
// colour, link or format carries over from an earlier cell.
ZbGridCellQuery cell(ZRaceHorse run, int entry)
{
    ZbGridCellQuery q;
    run_cell(run, entry, kTrends, q);
    return q;
}

// One expectation: change edits a fresh run, then text is the shown text and key the second text,
// which serves as sort key or link code. The colours default to black on white, so only coloured
// cases name them.
struct Case {
    const char *name;
    std::function<void(ZRaceHorse &)> change;
    int entry;
    std::string text, key;
    std::uint32_t fore = kBlack, back = kWhite;
};

TEST(SenrekiCells, EveryColumnOfARun)
{
    const auto same = [](ZRaceHorse &) {};
    // Keys are compared as strings, hence the padding and the high values for missing data:
    // popularity 2 gives "02" and none gives "99". Signed values start with a blank when negative
    // and with "+" otherwise, followed by hex: 12 becomes "+000C" and -10 becomes " FFFFFFF6". A
    // missing weight change takes 999, hence "+03E7". Carried weight is in tenths, and a whole 560
    // keeps two blanks where ".5" would stand.
    const Case cases[] = {
        {"date, a race link", same, 0, "2025/05/03", "202505010811"},
        {"meeting", same, 1, "１東京５", "202505010811"},
        {"race number", same, 2, "11", "202505010811"},
        {"race number 30", [](ZRaceHorse &r) { r.raceno = 30; }, 2, "-", "202505010811"},
        {"G1 in red", same, 4, "G1", "00007", kRed},
        {"JG2 in blue", [](ZRaceHorse &r) { r.classtext = "JG2"; }, 4, "JG2", "00007", kBlue},
        {"G3 in green", [](ZRaceHorse &r) { r.classtext = "G3"; }, 4, "G3", "00007", kGreen},
        {"going 稍", same, 6, "稍", "1"},
        {"going unknown", [](ZRaceHorse &r) { r.babatext = ""; }, 6, "", "4"},
        {"runners", same, 7, "18", ""},
        {"no bracket", [](ZRaceHorse &r) { r.waku = 0; }, 8, "-", ""},
        {"popularity 2 blue", same, 10, " 2", "02", kBlue},
        {"no popularity sorts last", [](ZRaceHorse &r) { r.ninki = 0; }, 10, "-", "99"},
        {"first white on red", same, 11, "１", "01", kWhite, kRed},
        {"an incident keys by its mark", [](ZRaceHorse &r) { r.chakujun = 0, r.chakutext = "止"; }, 11, "止", "止"},
        {"jockey link", same, 12, "騎手一", "01234"},
        {"weight 575", same, 13, "57.5", "575"},
        {"weight 560", [](ZRaceHorse &r) { r.kinryo = 560; }, 13, "56  ", "560"},
        {"blinkers", same, 14, "Ｂ", ""},
        {"distance green", same, 16, "3200", "", kGreen},
        {"time 1345", same, 17, "1.34.5", "1345"},
        {"no time", [](ZRaceHorse &r) { r.time = 0; }, 17, "-", "9999"},
        {"a winner's margin in red", same, 18, "-0.3", " FFFFFFFD0105", kRed},
        {"behind the winner", [](ZRaceHorse &r) { r.timesa = 12; }, 18, " 1.2", "+000C0105"},
        {"no time, no difference", [](ZRaceHorse &r) { r.time = 0; }, 18, "-", "+9999"},
        {"margin", same, 19, "1/2", " FFFFFFFD0105"},
        {"margin without a time", [](ZRaceHorse &r) { r.time = 0; }, 19, "-", "+9999"},
        {"index", same, 20, "105", ""},
        {"no index", [](ZRaceHorse &r) { r.index = 0; }, 20, "-", ""},
        {"a corner", same, 21, " 3", "03"},
        {"a wide corner in red", same, 22, " 2", "02", kRed},
        {"no corner sorts last", same, 23, "-", "99"},
        {"position", same, 25, "先行", "002"},
        {"first half", same, 27, "35.5", "355"},
        {"no last three furlongs", same, 28, "-", "999"},
        {"body weight", same, 29, "480", ""},
        {"+12 red", same, 30, "+12", "+000C", kRed},
        {"-10 blue", [](ZRaceHorse &r) { r.zougen = -10; }, 30, "-10", " FFFFFFF6", kBlue},
        {"+9 black", [](ZRaceHorse &r) { r.zougen = 9; }, 30, "+ 9", "+0009"},
        {"no change", [](ZRaceHorse &r) { r.zougen = 0; }, 30, "  0", "+0000"},
        {"999 announced none", [](ZRaceHorse &r) { r.zougen = 999; }, 30, "-", "+03E7"},
        {"no body weight", [](ZRaceHorse &r) { r.batai = 0; }, 30, "-", "+03E7"},
        {"no trend sorts last", [](ZRaceHorse &r) { r.training = 0; }, 31, "", "9"},
        {"stable with its place", same, 35, "(栗)厩舎一", "05678"},
        {"stable without a place", [](ZRaceHorse &r) { r.stableregion.clear(); }, 35, "厩舎一", "05678"},
        {"remarks", same, 36, "降着", ""},
    };
    for (const Case &c : cases) {
        // Rebuilt for each case, because a change would otherwise leak into the cases after it.
        ZRaceHorse run = a_run();
        c.change(run);
        const ZbGridCellQuery q = cell(run, c.entry);
        EXPECT_EQ(q.text, c.text) << c.name;
        EXPECT_EQ(q.text2, c.key) << c.name;
        EXPECT_EQ(q.text_color, c.fore) << c.name;
        EXPECT_EQ(q.back_color, c.back) << c.name;
        // This holds for entry 31 as well, since its one case here has no trend; with a trend code
        // the cell turns into a picture.
        EXPECT_EQ(q.kind, qv::grid::CellKind::Text) << c.name;
    }
}

// The flag is what marks a cell as a link, not the presence of a second text: entry 4 carries the
// key "00007" and entry 17 a time key, and neither opens anything.
TEST(SenrekiCells, LinksAndAlignments)
{
    for (int entry : {0, 1, 2, 3, 12, 35})
        EXPECT_EQ(cell(a_run(), entry).link, 1) << entry;
    for (int entry : {4, 6, 13, 17, 36})
        EXPECT_EQ(cell(a_run(), entry).link, 0) << entry;
    // Only the alignment bits are compared, so other format flags may change without failing here.
    EXPECT_EQ(cell(a_run(), 3).format & qv::dt::align_mask, qv::dt::left);
    EXPECT_EQ(cell(a_run(), 16).format & qv::dt::align_mask, qv::dt::right);
    EXPECT_EQ(cell(a_run(), 19).format & qv::dt::align_mask, qv::dt::right);
    EXPECT_EQ(cell(a_run(), 17).format & qv::dt::align_mask, qv::dt::center);
}

TEST(SenrekiCells, TrendsArePictureCellsInTheirOrder)
{
    // Codes 1, 4, 2, 5, 3 are orders 1 to 5 and the marks 143 to 147.
    const int codes[5] = {1, 4, 2, 5, 3};
    // The array is indexed by order, not by code. For order 2 the code is 4, the picture is
    // kTrends[1], which is 44, and the key is "2"; the "9" of a run without a trend therefore
    // sorts behind all five.
    for (int order = 1; order <= 5; ++order) {
        ZRaceHorse run = a_run();
        run.training = static_cast<unsigned char>(codes[order - 1]);
        const ZbGridCellQuery q = cell(run, 31);
        EXPECT_EQ(q.kind, qv::grid::CellKind::Picture);
        EXPECT_EQ(q.text, qv::grid::picture_text(kTrends[static_cast<std::size_t>(order - 1)]));
        EXPECT_EQ(q.text2, std::to_string(order));
    }
}

// The order rests on two properties of the key. A blank sorts before "+", which puts negative
// differences first, and the two's complement hex of -5 ends in FB while that of -1 ends in FF, so
// the larger margin leads.
TEST(SenrekiCells, TheDifferenceSortsWinnersMarginsFirstLargestFirst)
{
    const int diffs[] = {4, -5, 0, -1, 12};
    std::vector<std::pair<std::string, int>> keys;
    for (int d : diffs) {
        ZRaceHorse run = a_run();
        run.timesa = static_cast<short>(d);
        keys.emplace_back(cell(run, 18).text2, d);
    }
    ZRaceHorse none = a_run();
    none.time = 0;
    // The 1000 only identifies the run without a time in the result. Its key "+9999" stays last
    // because a difference is a short, whose hex never starts higher than 7.
    keys.emplace_back(cell(none, 18).text2, 1000);
    std::sort(keys.begin(), keys.end());
    std::vector<int> order;
    for (const auto &k : keys)
        order.push_back(k.second);
    EXPECT_EQ(order, (std::vector<int>{-5, -1, 0, 4, 12, 1000}));
}

TEST(SenrekiCells, HeaderCells)
{
    // The same query serves both headings, so header_cell has to write bold each time: entry 4
    // must bring it back from 1 to 0.
    ZbGridCellQuery q;
    header_cell(0, q);
    EXPECT_EQ(q.text, "日付");
    EXPECT_EQ(q.bold, 1);
    EXPECT_EQ(q.format & qv::dt::align_mask, qv::dt::center);
    header_cell(4, q);
    EXPECT_EQ(q.text, "条件");
    EXPECT_EQ(q.bold, 0);
}

// Each kind shows 34 of the 37 entries. column_of turns an entry into a grid column and entry
// turns it back; both answer -1 when there is no match.
TEST(SenrekiLayout, ColumnsOfEachKind)
{
    ASSERT_EQ(columns().size(), 37u);
    for (int kind : {kHorse, kSire, kJockey, kStable})
        EXPECT_EQ(Layout(kind).count(), 34) << kind;
    const Layout horse(kHorse), jockey(kJockey), stable(kStable), sire(kSire);
    EXPECT_EQ(horse.column_of(5), -1) << "a horse's own name";
    EXPECT_GE(horse.column_of(32), 0);
    EXPECT_EQ(jockey.column_of(12), -1) << "a jockey's own name";
    EXPECT_GE(jockey.column_of(33), 0);
    EXPECT_GE(stable.column_of(34), 0);
    EXPECT_EQ(stable.column_of(35), -1);
    EXPECT_EQ(sire.column_of(32), -1);
    EXPECT_EQ(horse.entry(horse.column_of(36)), 36);
    // Here 34 is a grid column, one past the last of the columns 0 to 33, and not entry 34.
    EXPECT_EQ(horse.entry(34), -1);
}

// Each character of the option string switches a group of columns, and a hidden column keeps its
// place with width 0. As tested here, 0 governs the going, 13 the difference and margin, 14 the
// four corners and 22 the rival columns 32 to 34.
TEST(SenrekiLayout, TheOptionStringHidesAndAUsersWidthStays)
{
    std::string option(30, '1');
    option[22] = '0';
    option[0] = '0';
    for (int kind : {kHorse, kJockey, kStable}) {
        const Layout l(kind);
        const std::vector<long> w = l.initial_widths(option);
        for (int e : {32, 33, 34}) {
            // A kind has no column for some of these entries, and -1 cast to an index would read
            // far outside the widths.
            if (l.column_of(e) >= 0) {
                EXPECT_EQ(w[static_cast<std::size_t>(l.column_of(e))], 0) << "1(2) column of kind " << kind;
            }
        }
        EXPECT_EQ(w[static_cast<std::size_t>(l.column_of(6))], 0) << "going off";
        EXPECT_EQ(w[static_cast<std::size_t>(l.column_of(0))], 70) << "always shown";
    }
    option[13] = '0';
    option[14] = '0';
    const Layout l(kHorse);
    std::vector<long> w = l.initial_widths(option);
    for (int e : {18, 19, 21, 22, 23, 24})
        EXPECT_EQ(w[static_cast<std::size_t>(l.column_of(e))], 0) << e;
    // The user drags the time column; the going and the corners come back.
    w[static_cast<std::size_t>(l.column_of(17))] = 99;
    option[0] = option[14] = '1';
    // The present widths go in with the new options. A column that is on keeps a width the user
    // gave it, one coming back from 0 gets its default of 20, and one whose option is still off
    // stays at 0.
    const std::vector<long> after = l.applied_widths(option, w);
    EXPECT_EQ(after[static_cast<std::size_t>(l.column_of(17))], 99);
    EXPECT_EQ(after[static_cast<std::size_t>(l.column_of(6))], 20);
    EXPECT_EQ(after[static_cast<std::size_t>(l.column_of(21))], 20);
    EXPECT_EQ(after[static_cast<std::size_t>(l.column_of(18))], 0) << "13 still off";
}

TEST(SenrekiLayout, Clicks)
{
    const Layout l(kHorse);
    // A click reports a grid column, which differs between kinds, so the positions are looked up
    // from the entries.
    const long date = l.column_of(0), diff = l.column_of(18), race_class = l.column_of(4), remark = l.column_of(36);
    // The braces hold column, row, text and second text. Row 0 is the heading and asks for a sort,
    // rows from 1 on may open a link, and row -1 does nothing.
    Click c = click(l, {static_cast<std::int32_t>(date), 0, "", ""});
    EXPECT_EQ(c.sort_column, date);
    EXPECT_EQ(c.sort_mode, 0);
    c = click(l, {static_cast<std::int32_t>(diff), 0, "", ""});
    EXPECT_EQ(c.sort_mode, 2) << "by the second text";
    c = click(l, {static_cast<std::int32_t>(date), 3, "2025/05/03", "202505010811"});
    EXPECT_EQ(c.link, 6);
    EXPECT_EQ(c.code, "202505010811");
    // The class cell has a second text, but it is a sort key, so no link may come of it.
    EXPECT_EQ(click(l, {static_cast<std::int32_t>(race_class), 3, "G1", "00007"}).link, 0);
    EXPECT_EQ(click(l, {static_cast<std::int32_t>(remark), 0, "", ""}).sort_column, remark);
    EXPECT_EQ(click(l, {static_cast<std::int32_t>(date), -1, "", ""}).sort_column, -1);
    // The shown text is empty here: the link is decided by the column and the code.
    EXPECT_EQ(click(l, {static_cast<std::int32_t>(l.column_of(35)), 1, "", "05678"}).link, 4);
}

} // namespace

namespace {

// Values no record should hold still give texts and fixed-width keys.
TEST(SenrekiCells, ExtremeValuesOfADamagedRun)
{
    // Fields not set below keep their defaults, and the others are pushed to the ends of their
    // types or out of their meaningful range.
    ZRaceHorse r(nullptr);
    r.racedate = 0;
    r.raceno = 255;
    r.kinryo = -5;
    r.time = 2147483647;
    r.timesa = -32768;
    r.tuka[0] = 255;
    r.zougen = -32768;
    // A body weight of 0 would replace the weight change key with "+03E7", so it has to be nonzero
    // for the -32768 to show.
    r.batai = 1;
    r.training = 200;
    r.racename = "\x82"; // a lead byte alone
    // Beyond the kind, the loop checks that formatting these values returns at all, for instance a
    // time of 2147483647 with far more digits than a real one.
    for (int entry = 0; entry < 37; ++entry) {
        if (entry >= 32 && entry <= 34)
            continue; // the rivals ask the database
        ZbGridCellQuery q;
        run_cell(r, entry, kTrends, q);
        EXPECT_EQ(q.kind, qv::grid::CellKind::Text) << entry;
    }
    EXPECT_EQ(cell(r, 2).text, "-");
    // The hex of -32768 is sign-extended to eight digits, FFFF8000, and the last four digits are
    // zeros for this otherwise empty run.
    EXPECT_EQ(cell(r, 18).text2, " FFFF80000000");
    EXPECT_EQ(cell(r, 21).text, "215");
    EXPECT_EQ(cell(r, 30).text2, " FFFF8000");
    EXPECT_EQ(cell(r, 31).text2, "9");
}

} // namespace
