// The race-totals window without widgets: the totals of a race search and
// the refusal past 4000 races, the payout table and print lines with and
// without payouts, the statistics cells and their sort keys (through an
// owner-data grid), the race list's cells and colours, damaged race
// records, and the clicks. Run again under ASan and UBSan.
#include "qvdesk/race_total_model.h"

#include "ZbGrid/grid_model.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/tests/totals_fixture.h"
#include "qvmodel/totals/ZRaceTotalEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace rt = qv::desk::racetotal;
namespace rec = qv::base::rec;
using qv::test::lit;
using qv::test::Rec;

// Colours are packed with red in the low byte and blue in the high byte, the COLORREF order of
// Windows, so 0x0000FF is red and 0xFF0000 blue.
constexpr std::uint32_t kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;

// A race code has 12 digits: digits 3 to 10 are the date, 20021208 here, and the last two the race
// number. These two differ just in that number, 11 against 05, so kPlain sorts before kG1;
// TheRaceListHoldsEveryTotalledRaceOnce relies on it.
constexpr const char *kG1 = "052002120811";
constexpr const char *kPlain = "052002120805";

// Two races of 2002-12-08: a G1 with a win, place, quinella and trio, and a
// maiden race with a win alone; four runners each.
class RaceTotals : public qv::test::Installation {
protected:
    // The order matters: the search runs last because the races must already be stored when it
    // looks for them. A failed ASSERT in SetUp makes gtest skip the test body, so each TEST_F may
    // count on exactly two found races.
    void SetUp() override
    {
        qv::test::Installation::SetUp();
        open();
        // A payout field carries the winning numbers in front of a zero-padded amount, and the
        // longer fields have three more digits behind it: 0204 0001230 004 is totalled as 1230 yen
        // and 010204 0004560 020 as 4560. Bracket quinella, wide and exacta are left out, which
        // makes them the types without a payout.
        qv::test::add_race(kG1, {{"TOSU", "4"},
                                 {"GRADE", lit("0")},
                                 {"TOKU15", lit("有馬記念")},
                                 {"THAI1", lit("02000310")},
                                 {"HHAI1", lit("02000140")},
                                 {"UHAI1", lit("02040001230004")},
                                 {"TRENHAI1", lit("0102040004560020")}});
        // A win payout of 250 yen beside the G1's 310 makes the three figures differ: lowest 250,
        // highest 310, average (250 + 310) / 2 = 280. With no GRADE given, the class comes out as
        // 未勝利 in the race list.
        qv::test::add_race(kPlain, {{"TOSU", "4"}, {"JYOKEN1", lit("00003")}, {"THAI1", lit("01000250")}});
        for (const char *code : {kG1, kPlain})
            for (int n = 1; n <= 4; ++n)
                qv::test::add_runner(code, {{"WAKBAN", std::to_string(n)},
                                            {"UMABAN", std::to_string(n)},
                                            {"UMACD", lit(qv::format("%07d", n))},
                                            {"NINKI", std::to_string(n)},
                                            {"CYAKJUN", lit(qv::format("%02d", n))},
                                            {"CYAKFUK", lit("  ")}});
        search = std::make_unique<ZSearchDetailRace>(&db);
        _tagZDetailRaceInfo info{};
        info.date = {20021208, 20021208, 1023, 0};
        ASSERT_EQ(search->setparam(0, &info, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
        ASSERT_EQ(search->search(), 2);
    }
    void TearDown() override
    {
        // The search was built on the fixture's db, so it is destroyed before the base class tears
        // down; left to the member's own destructor it would go after that.
        search.reset();
        qv::test::Installation::TearDown();
    }

    std::unique_ptr<ZSearchDetailRace> search;
};

// A search that says it holds another number of races than it found.
class CountedSearch : public ZSearchDetailRace {
public:
    CountedSearch(ZHorseDB *db, int count) : ZSearchDetailRace(db), count_(count) {}
    // Just the reported count changes. search() still finds the fixture's races, so the limit can
    // be tried at 4000 without storing 4000 records.
    int getracecount() override { return count_; }

private:
    int count_;
};

// Finds a cell by its row and the column it starts in. The result points into t.cells, so the
// table must outlive it; null means that no cell starts there.
const qv::desk::HeaderCell *cell_at(const qv::desk::HeaderTable &t, int row, int column)
{
    for (const qv::desk::HeaderCell &c : t.cells)
        if (c.row == row && c.first == column)
            return &c;
    return nullptr;
}

TEST_F(RaceTotals, FourThousandRacesAreTotalledAndOneMoreIsRefused)
{
    struct Case {
        const char *name;
        int count;
        rt::Take take;
    } cases[] = {{"4000", 4000, rt::Take::Done}, {"4001", 4001, rt::Take::TooMany}};
    for (const Case &c : cases) {
        CountedSearch counted(&db, c.count);
        _tagZDetailRaceInfo info{};
        info.date = {20021208, 20021208, 1023, 0};
        ASSERT_EQ(counted.setparam(0, &info, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
        ASSERT_GT(counted.search(), 0);
        // Fresh totals for each case, so the figures of the accepted search cannot pass for those
        // of the refused one.
        ZRaceTotalEx totals(&db);
        EXPECT_EQ(rt::take_result(totals, counted), c.take) << c.name;
        // haito[0][0] counts the win payouts. It is 2, from the races really found, even when 4000
        // are reported, and it stays 0 on a refusal, so the limit has to be checked before the
        // totalling.
        EXPECT_EQ(totals.haito[0][0], c.take == rt::Take::Done ? 2 : 0) << c.name << ": computed only when taken";
    }
    EXPECT_EQ(rt::caption(), "レース集計");
    EXPECT_EQ(rt::too_many_races(), "レース数が多すぎます。\n検索条件を変更してレース数を減らしてください。");
}

TEST_F(RaceTotals, ASearchWithoutRacesOrConditionIsRefusedQuietly)
{
    // Neither setparam nor search has been called on this one. The answer must be Failed and not
    // TooMany, because TooMany is the result that goes with the message to the user.
    ZSearchDetailRace never_run(&db);
    ZRaceTotalEx totals(&db);
    EXPECT_EQ(rt::take_result(totals, never_run), rt::Take::Failed);

    ZSearchDetailRace empty(&db);
    _tagZDetailRaceInfo info{};
    // The fixture has no race on this day. The search itself runs and returns 0, a different way
    // to have nothing to total than a search that was not run.
    info.date = {19990101, 19990101, 1023, 0};
    ASSERT_EQ(empty.setparam(0, &info, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    ASSERT_EQ(empty.search(), 0);
    EXPECT_EQ(rt::take_result(totals, empty), rt::Take::Failed) << "no race records";
}

TEST_F(RaceTotals, ThePayoutTableShowsBlanksWhereATypeHasNoPayout)
{
    ZRaceTotalEx totals(&db);
    ASSERT_EQ(rt::take_result(totals, *search), rt::Take::Done);
    const qv::desk::HeaderTable t = rt::payout_table(totals);
    // Row 0 holds the titles and rows 1 to 3 the lowest, highest and average payout. The eight
    // columns are one for the row labels and seven for the bet types, so type k stands in column k
    // + 1.
    EXPECT_EQ(t.rows, 4);
    EXPECT_EQ(t.widths, std::vector<int>(8, 10));
    // A type without payouts still has its cells: the text is a single space, not an empty string,
    // and border and alignment are those of an amount.
    struct Case {
        int row, column;
        const char *text;
        bool label;
        int border;
    } cases[] = {
        {0, 1, "単勝", true, 1},     {0, 5, "ワイド", true, 1},   {0, 7, "３連複", true, 1},
        {1, 0, "最低配当", true, 0}, {3, 0, "平均配当", true, 0}, {1, 1, "250円", false, 2},
        {2, 1, "310円", false, 2},   {3, 1, "280円", false, 2},   {2, 2, "140円", false, 2},
        {1, 3, " ", false, 2},       {2, 4, "1230円", false, 2},  {1, 5, " ", false, 2},
        {3, 6, " ", false, 2},       {2, 7, "4560円", false, 2},
    };
    for (const Case &c : cases) {
        const qv::desk::HeaderCell *cell = cell_at(t, c.row, c.column);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.column;
        EXPECT_EQ(cell->text, c.text) << c.row << "," << c.column;
        EXPECT_EQ(cell->label, c.label) << c.row << "," << c.column;
        EXPECT_EQ(cell->border, c.border) << c.row << "," << c.column;
        EXPECT_EQ(cell->align, 2) << c.row << "," << c.column;
    }
    EXPECT_EQ(cell_at(t, 0, 0), nullptr) << "the corner stays empty";
}

TEST_F(RaceTotals, ThePrintLinesShowZeroYenForTheFirstThreeTypesAndBlanksForTheRest)
{
    ZRaceTotalEx totals(&db);
    ASSERT_EQ(rt::take_result(totals, *search), rt::Take::Done);
    std::vector<std::string> lines;
    rt::payout_lines(totals, lines);
    const std::string blank(10, ' ');
    // Each amount line is an 11-byte label and seven fields of 10 bytes, counting two bytes for a
    // kanji: 250 yen is five spaces, three digits and 円, 5 + 3 + 2 = 10. A blank field is
    // therefore 10 spaces, or the types to its right would shift. The last line is one space, not
    // an empty string.
    const std::vector<std::string> expected = {
        "              単勝      複勝      枠連      馬連     ワイド    馬単      ３連複  ",
        "  最低配当:     250円     140円       0円    1230円" + blank + blank + "    4560円",
        "  最高配当:     310円     140円       0円    1230円" + blank + blank + "    4560円",
        "  平均配当:     280円     140円       0円    1230円" + blank + blank + "    4560円",
        " ",
    };
    EXPECT_EQ(lines, expected);

    ZRaceTotalEx none(&db); // nothing totalled: every type without payouts
    lines.clear();
    rt::payout_lines(none, lines);
    ASSERT_EQ(lines.size(), 5u);
    // 馬連 printed an amount above; with no payouts it turns blank like the three types after it,
    // while 単勝, 複勝 and 枠連 print 0円.
    EXPECT_EQ(lines[1], "  最低配当:       0円       0円       0円" + blank + blank + blank + blank);
}

// The statistics grids answer their cells from the totals and sort by the
// cells' keys.
class StatOwner : public qv::grid::GridOwner {
public:
    // Keeps a reference to the totals, so they must outlive the owner and the grid that asks it.
    StatOwner(const ZRaceTotalEx &t, int tab) : t_(t), tab_(tab) {}
    void OnGetCellData(qv::grid::GridModel &, ZbGridCellQuery &q) override
    {
        // The cell is looked up by row_id, not by its place on the screen, so a sorted grid still
        // gets the figures that belong to the row.
        rt::stat_cell(t_, tab_, q.row_id, q.column, q);
    }

private:
    const ZRaceTotalEx &t_;
    int tab_;
};

TEST(RaceTotalStats, RatesShowOneDecimalAndSortByTheirKeys)
{
    // No database is needed: the test writes the ninki figures itself and stat_cell formats them.
    ZRaceTotalEx t(nullptr);
    // Column c of a grid row shows figure c - 1, and grid row r shows ninki[r - 1]. The first four
    // figures are counts and the other five are rates in tenths of a percent: 123 is shown as
    // 12.3% and 1000 as 100.0%. The numbers are made up and need not agree with each other.
    const int rows[3][9] = {
        {3, 1, 0, 6, 123, 45, 0, 10, 0}, {0, 0, 0, 4, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 45, 1000, 5, 2, 3}};
    for (int i = 0; i < 3; ++i)
        std::memcpy(t.ninki[i], rows[i], sizeof rows[i]);
    // The key is what the grid sorts by. A rate is padded to ten digits, so comparing the keys as
    // text gives the numeric order: 0000000045 comes before 0000000123. The row label is padded to
    // two places for the same reason, " 1" before "18".
    struct Case {
        int row, column;
        const char *text, *key;
        unsigned align;
    } cases[] = {
        {0, 0, "人気", "", qv::dt::center},
        {0, 5, "勝率", "", qv::dt::center},
        {0, 9, "３着率", "", qv::dt::center},
        {1, 0, " 1", " 1", qv::dt::center},
        {1, 1, "3", "3", qv::dt::right},
        {1, 4, "6", "6", qv::dt::right},
        {1, 5, "12.3%", "0000000123", qv::dt::right},
        {1, 7, "0.0%", "0000000000", qv::dt::right},
        {3, 6, "100.0%", "0000001000", qv::dt::right},
        {18, 0, "18", "18", qv::dt::center},
    };
    for (const Case &c : cases) {
        // A new query for each case, so a field that stat_cell fails to set cannot keep the value
        // of the case before.
        ZbGridCellQuery q;
        ASSERT_TRUE(rt::stat_cell(t, 3, c.row, c.column, q)) << c.row << "," << c.column;
        EXPECT_EQ(q.text, c.text) << c.row << "," << c.column;
        EXPECT_EQ(q.text2, c.key) << c.row << "," << c.column;
        EXPECT_EQ(q.format, c.align) << c.row << "," << c.column;
        EXPECT_EQ(q.text_color, kBlack);
    }
    ZbGridCellQuery q;
    EXPECT_TRUE(rt::stat_cell(t, 1, 0, 0, q));
    EXPECT_EQ(q.text, "枠");
    // Row 0 is the title row, so the eight brackets fill rows 1 to 8 and row 9 is the first one
    // outside. The numbers and popularities end at row 18 in the same way, and stat_rows counts
    // the title row too: 9 and 19.
    EXPECT_FALSE(rt::stat_cell(t, 1, 9, 1, q)) << "eight brackets";
    EXPECT_FALSE(rt::stat_cell(t, 2, 19, 1, q)) << "eighteen numbers";
    EXPECT_FALSE(rt::stat_cell(t, 0, 1, 1, q)) << "the race list is no statistics grid";
    // Columns run from 0 to 9, so 10 is the first one refused.
    EXPECT_FALSE(rt::stat_cell(t, 3, 1, 10, q));
    EXPECT_EQ(rt::stat_rows(1), 9);
    EXPECT_EQ(rt::stat_rows(3), 19);

    // 勝率 sorts by its key: 12.3% after 4.5%, which its text would not.
    StatOwner owner(t, 3);
    qv::grid::GridModel g;
    g.Init(&owner, rt::stat_rows(3), rt::kStatColumns, 1, 1, 1, 4);
    // The click is given as column, row, text and key. Row 0 is the title row, so this asks for a
    // sort by column 5, and mode 2 is the one that compares keys.
    const rt::Click click = rt::stat_click({5, 0, "", ""});
    ASSERT_EQ(click.sort_column, 5);
    ASSERT_EQ(click.sort_mode, 2);
    g.Sort(click.sort_column, click.sort_mode);
    std::vector<std::string> shown;
    // Two of the 18 rows have a win rate and the other 16 have 0, so the sorted grid shows 0.0% in
    // rows 1 to 16, then 4.5% (key 45) and 12.3% (key 123). Compared as text, "12.3%" would come
    // before "4.5%".
    for (long r = 1; r <= 3; ++r)
        shown.push_back(g.DisplayCell(r, 5).text);
    EXPECT_EQ(shown, (std::vector<std::string>{"0.0%", "0.0%", "0.0%"})) << "the rows without runs first";
    EXPECT_EQ(g.DisplayCell(17, 5).text, "4.5%");
    EXPECT_EQ(g.DisplayCell(18, 5).text, "12.3%");
}

TEST(RaceTotalStats, HeaderClicksSortByTheColumnsModes)
{
    // Both ends of each range are tried: the label column sorts with mode 0, the counts in columns
    // 1 to 4 with mode 1 and the rates in columns 5 to 9 with mode 2.
    struct Case {
        int column;
        int mode;
    } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {9, 2}};
    for (const Case &c : cases) {
        const rt::Click click = rt::stat_click({c.column, 0, "", ""});
        EXPECT_EQ(click.sort_column, c.column);
        EXPECT_EQ(click.sort_mode, c.mode) << c.column;
    }
    // A sort column of -1 means no sort, so callers must test for it before they sort.
    EXPECT_EQ(rt::stat_click({1, 3, "1", "1"}).sort_column, -1) << "a data cell does nothing";
}

TEST(RaceTotalList, CellsOfARaceAndTheClassColours)
{
    using rm = rec::racermrec;
    Rec<rm> r{
        {rm::RACECD, "052002120811"}, {rm::NE, "2002"}, {rm::GA, "12"},     {rm::HI, "08"},      {rm::KAI, "05"},
        {rm::KAISAI, "08"},           {rm::GRADE, "0"}, {rm::SHIBADA, "1"}, {rm::KYORI, "2500"}, {rm::TOSU, "16"}};
    const ZRaceList race(nullptr, r.as<_tagRACERMREC>(), true);
    // In columns 0 to 3 text2 is the race code and link is 1; in columns 4 and 5 link is 0 and
    // text2 is a sort key. A click must therefore look at the column before it takes text2 for a
    // race. The day is padded with a space, 08 becoming " 8".
    struct Case {
        int column;
        std::string text, text2;
        short link;
        unsigned align;
    } cases[] = {
        {0, "2002/12/ 8", "052002120811", 1, qv::dt::center},
        {1, race.getlongkaisai(), "052002120811", 1, qv::dt::center},
        {2, "11", "052002120811", 1, qv::dt::right},
        {3, race.getlongracename(), "052002120811", 1, qv::dt::left},
        {4, "G1", qv::format("%05d", race.getclassnum()), 0, qv::dt::center},
        {5, race.getdistance(), race.getdistance(), 0, qv::dt::center},
    };
    for (const Case &c : cases) {
        ZbGridCellQuery q;
        ASSERT_TRUE(rt::list_cell(race, c.column, q));
        EXPECT_EQ(q.text, c.text) << c.column;
        EXPECT_EQ(q.text2, c.text2) << c.column;
        EXPECT_EQ(q.link, c.link) << c.column;
        EXPECT_EQ(q.format, c.align) << c.column;
    }
    // The expected meeting text was read from the same object, so two empty strings would have
    // matched above; this rules that out.
    EXPECT_FALSE(race.getlongkaisai().empty());
    ZbGridCellQuery none;
    EXPECT_FALSE(rt::list_cell(race, 6, none));

    // Grades 3 to 5 are the jump races and share the colours of 0 to 2. A space means no grade and
    // leaves the cell empty and black.
    struct Colour {
        const char *grade;
        const char *text;
        std::uint32_t colour;
    } colours[] = {{"0", "G1", kRed},   {"3", "JG1", kRed},   {"1", "G2", kBlue}, {"4", "JG2", kBlue},
                   {"2", "G3", kGreen}, {"5", "JG3", kGreen}, {" ", "", kBlack}};
    for (const Colour &c : colours) {
        Rec<rm> g{{rm::RACECD, "052002120811"}, {rm::GRADE, c.grade}};
        const ZRaceList graded(nullptr, g.as<_tagRACERMREC>(), true);
        ZbGridCellQuery q;
        rt::list_cell(graded, 4, q);
        EXPECT_EQ(q.text, c.text) << c.grade;
        EXPECT_EQ(q.text_color, c.colour) << c.grade;
    }
}

TEST(RaceTotalList, DamagedRaceRecordsGiveCellsWithinTheirFields)
{
    // Every byte a lead byte, every byte a digit, every byte a control
    // character: each cell is made from the record's own bytes only.
    for (char fill : {'\x81', '9', '\x01'}) {
        // The buffer is exactly one record long and stays alive for the whole pass. With 0x81 even
        // the last byte of a field looks like the first half of a two-byte character, which tempts
        // a reader into the next field.
        const std::string bytes(static_cast<std::size_t>(rec::racermrec::kSize), fill);
        const ZRaceList race(nullptr, reinterpret_cast<const _tagRACERMREC *>(bytes.data()), true);
        for (int c = 0; c < rt::kListColumns; ++c) {
            ZbGridCellQuery q;
            EXPECT_TRUE(rt::list_cell(race, c, q)) << int(fill) << " " << c;
            EXPECT_LT(q.text.size(), 200u) << int(fill) << " " << c;
        }
        ZbGridCellQuery q;
        rt::list_cell(race, 0, q);
        EXPECT_EQ(q.text2.size(), 12u) << "the race code, as stored";
        // The code goes through c_str() and comes back whole, as none of the three fill bytes is a
        // NUL that would cut it short.
        const rt::Click click = rt::list_click({0, 1, q.text.c_str(), q.text2.c_str()});
        EXPECT_EQ(click.race, q.text2);
    }
}

TEST(RaceTotalList, TitlesAndClicks)
{
    // Each title is paired with its sort mode; the race number is the one column with mode 1.
    const std::vector<std::pair<std::string, int>> expected = {{"日付", 0},     {"開催", 0}, {"Ｒ", 1},
                                                               {"レース名", 0}, {"条件", 0}, {"距離", 0}};
    ASSERT_EQ(rt::list_columns().size(), expected.size());
    for (int c = 0; c < rt::kListColumns; ++c) {
        ZbGridCellQuery q;
        rt::list_title(c, q);
        EXPECT_EQ(q.text, expected[static_cast<std::size_t>(c)].first);
        // The bold titles are those of columns 0 to 3, the same columns whose cells open a race.
        EXPECT_EQ(q.bold, c < 4 ? 1 : 0) << c;
        EXPECT_EQ(q.format, qv::dt::center);
        const rt::Click click = rt::list_click({c, 0, q.text.c_str(), ""});
        EXPECT_EQ(click.sort_column, c);
        EXPECT_EQ(click.sort_mode, expected[static_cast<std::size_t>(c)].second) << c;
        EXPECT_TRUE(click.race.empty());
    }
    // Columns 4 and 5 hand over a sort key in text2, which must not be opened as a race code, and
    // column 2 with an empty text2 has no race to open.
    struct Case {
        int column;
        const char *text2;
        const char *race;
    } cases[] = {{0, "052002120811", "052002120811"},
                 {3, "052002120811", "052002120811"},
                 {4, "00007", ""},
                 {5, "芝2500", ""},
                 {2, "", ""}};
    for (const Case &c : cases) {
        const rt::Click click = rt::list_click({c.column, 1, "", c.text2});
        EXPECT_EQ(click.race, c.race) << c.column;
        EXPECT_EQ(click.sort_column, -1);
    }
}

TEST_F(RaceTotals, TheRaceListHoldsEveryTotalledRaceOnce)
{
    ZRaceTotalEx totals(&db);
    ASSERT_EQ(rt::take_result(totals, *search), rt::Take::Done);
    const std::vector<rt::ListRow> rows = rt::list_rows(&db, totals.getdata());
    ASSERT_EQ(rows.size(), 2u);
    std::vector<std::string> codes = {rows[0][0].text2, rows[1][0].text2};
    // The order of the rows is not part of the check, so the codes are sorted before they are
    // compared.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{kPlain, kG1}));
    for (const rt::ListRow &row : rows)
        EXPECT_EQ(row[4].text, row[0].text2 == kG1 ? "G1" : "未勝利") << row[0].text2;
    // Null stands for totals that hold no race records and gives an empty list.
    EXPECT_TRUE(rt::list_rows(&db, nullptr).empty());

    for (int tab = 0; tab < rt::kTabs; ++tab)
        EXPECT_EQ(rt::print_heading(tab), "  [" + std::string(rt::tab_text(tab)) + "]");
    EXPECT_EQ(rt::print_heading(0), "  [対象レース一覧]");
    EXPECT_EQ(rt::print_heading(3), "  [人気別成績]");
    // The tabs are 0 to 3; a number past the last one gives an empty heading, without the
    // brackets.
    EXPECT_EQ(rt::print_heading(4), "");
}

} // namespace
