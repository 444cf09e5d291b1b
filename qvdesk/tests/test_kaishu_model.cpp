// The recovery-rate run and window without widgets: the progress text and
// remaining time, the header tables and print text with the intervals and
// the skipped races, the breakdown pages and their print lines, the
// hit-race grid with its pairs past the seventh, and on the real races the
// run the dialog makes against ZKaishu run directly.
#include "qvdesk/kaishu_model.h"
#include "qvdesk/race_page_fonts.h"
#include "qvdesk/tests/page_walk.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/tests/search_fixture.h"
#include "qvmodel/tests/theory_fixture.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZOutcomeKaishu.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "ZbGrid/grid_model.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace {

using namespace qv::desk;

// Checks the recovery-rate texts, tables and grids in three stages, each needing more data than
// the last. Plain numbers come first, then FakeKaishu, whose texts name their own position so that
// a swapped row or column shows up in the result. With a season database the fake still supplies
// the hits, while ZRaceList supplies the race fields expected beside them. The last test runs the
// same real races through ZKaishu and ZOutcomeKaishu and requires equal results. Text offsets
// throughout are bytes, two to a Japanese character.
TEST(KaishuProgress, TimeCountAndRemainingTime)
{
    // Here e is the elapsed seconds, a the current race and b the total. The remaining times agree
    // with e * (b - a + 1) / (a - 1), which counts race a as still to do: 10 * 91 / 10 = 91
    // seconds, 10 * 96 / 5 = 192, and 3725 * 1 / 99 = 37.6, shown as 38. The last case, at race 1,
    // would divide by zero, but so early a race gets no estimate.
    struct Case {
        int e, a, b;
        const char *text;
    } cases[] = {
        {10, 11, 101, " 0:00:10経過　残り 0:01:31　 11 / 101"},
        {0, 11, 101, " 0:00:00経過　 11 / 101"}, // the first second: nothing remaining
        {10, 5, 101, " 0:00:10経過　 5 / 101"},  // five races or fewer
        {10, 6, 101, " 0:00:10経過　残り 0:03:12　 6 / 101"},
        {3725, 100, 100, " 1:02:05経過　残り 0:00:38　 100 / 100"},
        {36000, 1, 2, "10:00:00経過　 1 / 2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kaishu::progress_text(c.e, c.a, c.b), c.text) << c.e << " " << c.a << " " << c.b;
    EXPECT_EQ(kaishu::remaining(10, 11, 101), 91);
    // Half the races are done, yet no time has passed to estimate from, so there is no value at
    // all rather than a zero.
    EXPECT_FALSE(kaishu::remaining(0, 50, 100));
    EXPECT_EQ(kaishu::progress_percent(11, 101), 10);
    EXPECT_EQ(kaishu::progress_percent(101, 101), 100);
    // A total of zero must give 0 and not a division by zero.
    EXPECT_EQ(kaishu::progress_percent(1, 0), 0);
}

TEST(KaishuGrid, RankTextsAndHeadersPastTheSeventhPair)
{
    // A pair or trio packs two decimal digits per horse, so 1203 splits into 12 and 3, and 10203
    // into 1, 2 and 3. Win and place codes show only their low digits: 1000005 gives 5. Each
    // number is padded to two places.
    EXPECT_EQ(kaishu::rank_text(ZTheoryResult::kQuinella, 102), " 1- 2");
    EXPECT_EQ(kaishu::rank_text(ZTheoryResult::kExacta, 1203), "12- 3");
    EXPECT_EQ(kaishu::rank_text(ZTheoryResult::kTrio, 10203), " 1- 2- 3");
    EXPECT_EQ(kaishu::rank_text(ZTheoryResult::kWin, 1000005), " 5");
    EXPECT_EQ(kaishu::rank_text(ZTheoryResult::kPlace, 1000012), "12");
    const std::vector<std::string> heads = {"日付", "開催", "Ｒ", "レース名", "条件", "距離", "配当１", "ランク１"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(kaishu::hit_header(c), heads[static_cast<std::size_t>(c)]);
    // Six race columns come first, then payout and rank alternate. Column 20 is payout (20 - 6) /
    // 2 + 1 = 8, and column 25 is rank (25 - 7) / 2 + 1 = 10, so the numbering carries on past
    // seven.
    EXPECT_EQ(kaishu::hit_header(20), "配当８");
    EXPECT_EQ(kaishu::hit_header(21), "ランク８");
    EXPECT_EQ(kaishu::hit_header(24), "配当１０");
    EXPECT_EQ(kaishu::hit_header(25), "ランク１０");
    EXPECT_EQ(kaishu::hit_width(3), 180);
    EXPECT_EQ(kaishu::hit_width(25), 70);

    // Header clicks sort by the column's mode; data clicks open only from
    // the first four columns.
    struct Click {
        // The last three values are the expected sort column, sort mode and link. A title click
        // gives a sort and link 0; a data click gives -1 for both sort values, and link 6 only in
        // columns 0 to 3.
        int column, row;
        int sort, mode, link;
    } clicks[] = {{0, 0, 0, 0, 0},   {2, 0, 2, 1, 0},   {4, 0, 4, 2, 0},   {6, 0, 6, 1, 0},  {7, 0, 7, 0, 0},
                  {0, 1, -1, -1, 6}, {3, 2, -1, -1, 6}, {4, 1, -1, -1, 0}, {6, 1, -1, -1, 0}};
    for (const Click &c : clicks) {
        ZbGridClickInfo info;
        info.column = c.column;
        info.row_id = c.row;
        const GridClick g = kaishu::hit_click(info, "050220300611");
        EXPECT_EQ(g.sort_column, c.sort) << c.column << " " << c.row;
        EXPECT_EQ(g.sort_mode, c.mode) << c.column << " " << c.row;
        EXPECT_EQ(g.link, c.link) << c.column << " " << c.row;
    }
}

// A simulator with texts and hits of our own.
class FakeKaishu : public ZKaishu {
public:
    // One winning race. divs and ranks run in parallel, a payout and its combination at the same
    // index, with at most ten of each because fill copies them into arrays of ten.
    struct Hit {
        std::string code;
        int kind;
        std::vector<int> divs, ranks;
    };
    // The base gets a null database, so this object can only serve texts and hits and is never
    // run.
    FakeKaishu() : ZKaishu(nullptr)
    {
        for (int i = 0; i < 7; ++i)
            total[i] = qv::format("t%d", i);
        condstr[0] = "理論名";
        // The text is row * 10 + column, so basyo[9][3] reads 93 and a wrong index is visible in
        // the output.
        for (int i = 0; i < 10; ++i)
            for (int c = 0; c < 4; ++c)
                basyo[i][c] = qv::format("%d", i * 10 + c);
        for (int c = 0; c < 4; ++c)
            syogai[0][c] = qv::format("s%d", c);
    }
    std::vector<Hit> hits;
    int gettekicnt() const override { return static_cast<int>(hits.size()); }
    std::string gettekicode(int i) const override { return hits[static_cast<std::size_t>(i)].code; }
    int get_tekichu_kind(int i) const override { return hits[static_cast<std::size_t>(i)].kind; }
    int get_div_count(int i) const override { return static_cast<int>(hits[static_cast<std::size_t>(i)].divs.size()); }
    // Payouts and ranks have separate buffers, so a caller can hold both pointers for one hit. The
    // next call for another hit overwrites the buffer, so a pointer is good only until then.
    int *get_divs(int i) override { return fill(divs_, hits[static_cast<std::size_t>(i)].divs); }
    int *get_ranks(int i) override { return fill(ranks_, hits[static_cast<std::size_t>(i)].ranks); }

private:
    static int *fill(std::array<int, 10> &a, const std::vector<int> &v)
    {
        // Clears what the previous hit left; otherwise a hit with one payout after one with ten
        // would still show nine old values.
        a.fill(0);
        std::copy(v.begin(), v.end(), a.begin());
        return a.data();
    }
    std::array<int, 10> divs_{}, ranks_{};
};

// Stands in for a font's text measure, so the table widths come out as byte counts and need no
// screen.
int bytes(const std::string &t) { return static_cast<int>(t.size()); }

TEST(KaishuHeader, TablesAndPrintTextWithIntervalsAndSkippedRaces)
{
    FakeKaishu k;
    kaishu::Figures f;
    // The second and third values are the interval's ends, shown to one decimal: 99.84 appears as
    // 99.8%.
    f.recovery = {85.25, 70.1, 99.84, 100};
    f.hitrate = {20.0, 13.3, 28.9, 100};
    f.skipped = 16;
    const std::vector<HeaderTable> t = kaishu::header_tables(k, f, bytes);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].widths, (std::vector<int>{12, 8}));
    EXPECT_EQ(t[0].cells[1].text, "理論名");
    EXPECT_EQ(t[1].rows, 3);
    EXPECT_EQ(t[1].widths.size(), 8u);
    // Finds a cell by its row and starting column, row first. A column where no cell starts gives
    // the marker text instead of a failure.
    auto cell = [&](int row, int column) {
        for (const HeaderCell &c : t[1].cells)
            if (c.row == row && c.first == column)
                return c.text;
        return std::string("(none)");
    };
    EXPECT_EQ(cell(0, 4), "的中率");
    EXPECT_EQ(cell(0, 5), "t5");
    EXPECT_EQ(cell(0, 7), "13.3%～28.9%");
    EXPECT_EQ(cell(1, 4), "回収率");
    EXPECT_EQ(cell(1, 5), "t6");
    EXPECT_EQ(cell(1, 6), "95%区間");
    EXPECT_EQ(cell(1, 7), "70.1%～99.8%");
    EXPECT_EQ(cell(2, 0), "＊馬券は一点１００円計算");
    EXPECT_EQ(cell(2, 3), "t4");
    EXPECT_EQ(cell(2, 5), "16レース");

    const std::vector<std::string> lines = kaishu::print_text(k, f, "回収率集計");
    // Values are right-aligned in 16 bytes after the colon and a space. The interval 13.3%～28.9%
    // takes 12 bytes, which leaves four of padding.
    const std::vector<std::string> want = {"回収率集計",
                                           " ",
                                           "  適用理論        : 理論名",
                                           "  条件一致レース  :               t0",
                                           "  的中レース      :               t1",
                                           "  全馬券購入金額  :               t2",
                                           "  的中馬券払戻金額:               t3",
                                           "  的中馬券最大配当:               t4",
                                           "  的中率          :               t5",
                                           "  回収率          :               t6",
                                           "  的中率95%区間   :     13.3%～28.9%",
                                           "  回収率95%区間   :     70.1%～99.8%",
                                           "  計算不能レース  :         16レース",
                                           " "};
    EXPECT_EQ(lines, want);

    // Every race calculated, no stake: no skipped line, the interval says so.
    f = {};
    const std::vector<std::string> none = kaishu::print_text(k, f, "x");
    // Only the skipped line goes. It stood after the intervals, so the recovery interval keeps
    // index 11.
    EXPECT_EQ(none.size(), want.size() - 1);
    EXPECT_EQ(none[11], "  回収率95%区間   :         対象なし");
    const std::vector<HeaderTable> t2 = kaishu::header_tables(k, f, bytes);
    for (const HeaderCell &c : t2[1].cells)
        EXPECT_FALSE(c.row == 2 && c.first >= 4) << "no skipped cell";
}

TEST(KaishuPages, PrintLinesOfTheThreePages)
{
    FakeKaishu k;
    const std::vector<std::string> p0 = kaishu::page_print_text(k, 0);
    // A blank line, the heading line and ten racecourses make 12.
    ASSERT_EQ(p0.size(), 12u);
    EXPECT_EQ(p0[0], "");
    // 競馬場 centred at 4 in 6, headings from 11, クラス別 at 45 in 15.
    EXPECT_EQ(p0[1].substr(4, 6), "競馬場");
    EXPECT_EQ(p0[1].substr(11, 7), "適用Ｒ ");
    // The title takes 8 of the 15 bytes, so (15 - 8) / 2 = 3 spaces come before it.
    EXPECT_EQ(p0[1].substr(45 + 3, 8), "クラス別");
    EXPECT_EQ(p0[1].substr(60, 6), "適用Ｒ");
    // 札　幌 centred at 4 in 7, its texts right-aligned from 10.
    EXPECT_EQ(p0[2].substr(4, 6), "札　幌");
    // The four values sit in fields of 6, 7, 8 and 8 bytes, 29 in all.
    EXPECT_EQ(p0[2].substr(10, 29), "     0      1       2       3");
    EXPECT_EQ(p0[11].substr(4, 6), "小　倉");
    EXPECT_EQ(p0[11].substr(10, 6), "    90");
    EXPECT_EQ(kaishu::page_print_text(k, 1).size(), 7u);
    const std::vector<std::string> p2 = kaishu::page_print_text(k, 2);
    ASSERT_EQ(p2.size(), 13u);
    EXPECT_EQ(p2[11], "");
    EXPECT_EQ(p2[12].substr(4, 11), "   障害    ");
    EXPECT_EQ(p2[12].substr(15), "    s0     s1      s2      s3");
    // The two halves of a page can differ in length, and no line may keep padding at its end.
    for (const std::string &l : p2)
        EXPECT_TRUE(l.empty() || l.back() != ' ');
    EXPECT_TRUE(kaishu::page_print_text(k, 3).empty());
}

// Lives at file scope rather than in one test, so it is in place before the first page is built.
const qv::test::FixedPitchPages fixed_pitch;

// Cells are stored row by row, but the arguments are column first: column 4 of row 10 in a
// five-column table is index 10 * 5 + 4 = 54.
const qv::page::TableCell &cell(const PageTable *t, int column, int row)
{
    return t->cells[static_cast<std::size_t>(row) * t->columns + column];
}

TEST(KaishuPages, ThePagesHoldTheirTablesAndTexts)
{
    FakeKaishu k;
    const char *const titles[3][2] = {{"競馬場", "クラス別"}, {"年齢別", "馬場状態別"}, {"芝距離別", "ダート距離別"}};
    // Each count is the heading plus the data rows: ten courses, nine classes, five ages, four
    // ground states and nine distances for turf and dirt. The jump table is a third one on the
    // last page, a single row without a heading.
    const int rows[3][2] = {{11, 10}, {6, 5}, {10, 10}};
    for (int i = 0; i < 3; ++i) {
        PageSlot page;
        ASSERT_TRUE(kaishu::BuildPage(page, k, i)) << i;
        const std::vector<const PageTable *> tables = qv::test::tables_of(page.page());
        ASSERT_EQ(tables.size(), i == 2 ? 3u : 2u) << i;
        for (int side = 0; side < 2; ++side) {
            const PageTable *t = tables[static_cast<std::size_t>(side)];
            EXPECT_EQ(cell(t, 0, 0).text, titles[i][side]);
            EXPECT_EQ(t->rows, rows[i][side]);
            EXPECT_EQ(t->columns, 5);
            EXPECT_EQ(cell(t, 4, 0).text, "回収率");
            EXPECT_EQ(cell(t, 0, 0).back_color, page_shadow());
            EXPECT_EQ(cell(t, 1, 1).back_color, page_light());
            EXPECT_EQ(cell(t, 1, 1).align, 2);
        }
    }
    PageSlot p0;
    ASSERT_TRUE(kaishu::BuildPage(p0, k, 0));
    const PageTable *courses = qv::test::tables_of(p0.page())[0];
    EXPECT_EQ(cell(courses, 0, 10).text, "小　倉");
    EXPECT_EQ(cell(courses, 4, 10).text, "93") << "小倉's recovery";
    PageSlot p2;
    ASSERT_TRUE(kaishu::BuildPage(p2, k, 2));
    const PageTable *jump = qv::test::tables_of(p2.page())[2];
    EXPECT_EQ(jump->rows, 1);
    EXPECT_EQ(cell(jump, 0, 0).text, "障害");
    EXPECT_EQ(cell(jump, 4, 0).text, "s3");
    PageSlot none;
    EXPECT_FALSE(kaishu::BuildPage(none, k, 3));
}

// ---- Over a database ------------------------------------------------------------------

class KaishuGridRows : public qv::test::SeasonInstallation {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested before the season is registered.
        SeasonInstallation::SetUp();
        if (!HasFatalFailure())
            register_season(1, 4);
    }
    std::string code(int i) const { return season.races[static_cast<std::size_t>(i)].key.race_code(); }
};

TEST_F(KaishuGridRows, HitRowsFillTheirPairsAndTheGridWidensPastSeven)
{
    FakeKaishu k;
    qv::grid::GridModel empty;
    kaishu::fill_hit_grid(empty, nullptr, k, &db);
    // With no hits there is no payout pair to make room for, so just the six race columns remain.
    EXPECT_EQ(empty.GetRowCount(), 1) << "header only";
    EXPECT_EQ(empty.GetColCount(), 6);
    EXPECT_EQ(empty.GetFixColCount(), 4);

    // The hits are given in the order their rows appear. The long one sits in the middle, so row
    // 3, with a single payout, also proves that nothing of row 2 is carried over.
    k.hits = {{code(0), ZTheoryResult::kWide, {230, 450, 1200}, {102, 103, 203}},
              {code(1),
               ZTheoryResult::kTrio,
               {5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000},
               {10203, 10204, 10205, 10206, 10207, 10208, 10209, 10210, 10211, 10212}},
              {code(2), ZTheoryResult::kWin, {310}, {1000001}}};
    qv::grid::GridModel g;
    kaishu::fill_hit_grid(g, nullptr, k, &db);
    ASSERT_EQ(g.GetRowCount(), 4);
    // The hit with most payouts sets the width for the whole grid: 6 + 2 * 10 = 26.
    ASSERT_EQ(g.GetColCount(), 26) << "ten payouts: ten pairs";
    EXPECT_EQ(g.GetCaption(0, 20), "配当８");
    EXPECT_EQ(g.GetCaption(0, 25), "ランク１０");
    EXPECT_EQ(g.GetColWidth(3), 180);

    ZRaceList first(&db, code(0).c_str(), true);
    const int d = first.getdate();
    // The date is one number, year * 10000 + month * 100 + day, so 20030611 would read 2003/ 6/11
    // with the month padded by a space.
    EXPECT_EQ(g.GetCaption(1, 0), qv::format("%4d/%2d/%2d", d / 10000, d / 100 % 100, d % 100));
    EXPECT_EQ(g.CellAt(1, 0).text2, code(0));
    EXPECT_EQ(g.CellAt(1, 0).link, 1);
    EXPECT_EQ(g.GetCaption(1, 1), first.getlongkaisai());
    EXPECT_EQ(g.GetCaption(1, 3), first.getlongracename());
    EXPECT_EQ(g.CellAt(1, 3).text2, code(0));
    EXPECT_EQ(g.GetCaption(1, 5), first.getdistance());
    // Zero padding to five digits makes the hidden text compare in the same order as the numbers.
    EXPECT_EQ(g.CellAt(1, 4).text2, qv::format("%05d", first.getclassnum()));
    // Three payouts fill 配当１ to ランク３; the later pairs stay empty.
    EXPECT_EQ(g.GetCaption(1, 6), "    230円");
    EXPECT_EQ(g.GetCaption(1, 7), " 1- 2");
    EXPECT_EQ(g.GetCaption(1, 11), " 2- 3");
    EXPECT_EQ(g.GetCaption(1, 12), "");
    EXPECT_EQ(g.GetCaption(1, 13), "");
    EXPECT_EQ(g.GetCaption(2, 24), "  14000円");
    EXPECT_EQ(g.GetCaption(2, 25), " 1- 2-12");
    EXPECT_EQ(g.GetCaption(3, 7), " 1");
    EXPECT_EQ(g.GetCaption(3, 8), "");
}

TEST_F(KaishuGridRows, TheRaceCodesOfARaceSearch)
{
    std::string all;
    // The codes are joined without separators, so each must be exactly 12 bytes for the copy to
    // fill the block of 12 * n.
    for (const auto &r : season.races)
        all += r.key.race_code();
    const int n = static_cast<int>(season.races.size());
    qv::Block block = qv::Block::alloc(12, n);
    ASSERT_TRUE(block);
    std::memcpy(block.data(), all.data(), all.size());
    ZSearchDetailRace s(&db);
    // release gives up the block here, so the test must not use or free it afterwards.
    ASSERT_EQ(s.setzoldata(static_cast<_tagRACECODEREC *>(block.release())), n);
    EXPECT_EQ(kaishu::race_codes(s, 100), all) << "no more than the search lists";
    // The limit counts races and not bytes: two races are 24 characters.
    EXPECT_EQ(kaishu::race_codes(s, 2), all.substr(0, 24));
    EXPECT_EQ(kaishu::race_codes(s, 0), "");
}

// ---- The real races -------------------------------------------------------------------

class KaishuRealRaces : public qv::test::RealRaces {};

int count_races(int, int, const char *) { return 1; }

TEST_F(KaishuRealRaces, TheDialogsRunShowsTheTextsOfZKaishuRunDirectly)
{
    register_days();
    // A skip or fatal failure inside register_days ends only that function, so the test itself has
    // to stop here.
    if (IsSkipped() || HasFatalFailure())
        return;
    std::string codes;
    for (const auto &day : qv::datagen::real_race_days()) {
        std::ifstream f(day / "zol_sei1.qv2", std::ios::binary);
        // Records have a fixed length of 2756 bytes. A file that is missing or ends in a partial
        // record just ends the loop, and the count check below catches a set that came out too
        // small.
        std::string r(2756, '\0');
        // The race code is put together from three pieces of the record, 2 + 8 + 2 = 12
        // characters, with bytes 12 to 19 ahead of bytes 10 and 11.
        while (f.read(r.data(), 2756))
            codes += r.substr(0, 2) + r.substr(12, 8) + r.substr(10, 2);
    }
    const int n = static_cast<int>(codes.size() / 12);
    ASSERT_GT(n, 700);
    ZTheory theory = qv::test::theory_of({{79, 100, 0, 0, 0}, {1, 30, 0, 0, 0}});
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    for (int bettype : {ZTheoryResult::kWin, ZTheoryResult::kPlace}) {
        ZKaishu direct(&db);
        ASSERT_EQ(direct.exec(&theory, bettype, options, n, codes.c_str()), 0);
        ZOutcomeKaishu run(&db);
        // The callback is set before exec, and the direct run has none, so equal results also show
        // that reporting progress changes nothing.
        run.setcallback(count_races);
        ASSERT_EQ(run.exec(&theory, bettype, options, n, codes.c_str()), 0);
        ZKaishu &shown = *run.getkaishu();
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(shown.total[i], direct.total[i]) << i;
        // The parameters are generic because the tables differ in their number of rows; each has
        // four columns.
        auto same = [](const auto &a, const auto &b, int rows, const char *what) {
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < 4; ++c)
                    EXPECT_EQ(a[r][c], b[r][c]) << what << " " << r << " " << c;
        };
        same(shown.basyo, direct.basyo, 10, "basyo");
        same(shown.nenrei, direct.nenrei, 5, "nenrei");
        same(shown.raceclass, direct.raceclass, 9, "raceclass");
        same(shown.baba, direct.baba, 4, "baba");
        same(shown.siba, direct.siba, 9, "siba");
        same(shown.dirt, direct.dirt, 9, "dirt");
        same(shown.syogai, direct.syogai, 1, "syogai");
        EXPECT_EQ(run.getskipcnt(), direct.getskipcnt());
        // The counts must match before the hit grids are compared, and with no hits at all those
        // grids would agree without proving anything.
        ASSERT_EQ(shown.gettekicnt(), direct.gettekicnt());
        ASSERT_GT(direct.gettekicnt(), 0);

        // The window's texts: its pages, print lines and hit grid.
        const kaishu::Figures f = kaishu::figures(run);
        EXPECT_EQ(f.skipped, direct.getskipcnt());
        EXPECT_TRUE(f.recovery.valid());
        // An interval that left out its own rate would be wrong whatever the data.
        EXPECT_TRUE(f.recovery.holds(f.recovery.rate));
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(kaishu::page_print_text(shown, page), kaishu::page_print_text(direct, page)) << page;
        const std::vector<std::string> lines = kaishu::print_text(shown, f, "x");
        EXPECT_EQ(lines[9], qv::format("  回収率          : %16s", direct.total[6].c_str()));
        qv::grid::GridModel a, b;
        kaishu::fill_hit_grid(a, nullptr, shown, &db);
        kaishu::fill_hit_grid(b, nullptr, direct, &db);
        // Equal sizes are required first because the loops below use the bounds of a to read b.
        ASSERT_EQ(a.GetColCount(), b.GetColCount());
        ASSERT_EQ(a.GetRowCount(), direct.gettekicnt() + 1);
        for (long r = 0; r < a.GetRowCount(); ++r)
            for (long c = 0; c < a.GetColCount(); ++c)
                ASSERT_EQ(a.GetCaption(r, c), b.GetCaption(r, c)) << r << " " << c;
        // Two grids with the same blank cells would also match, so one real cell must hold text.
        EXPECT_FALSE(a.GetCaption(1, 1).empty()) << "the meeting of a real hit";
    }
}

} // namespace
