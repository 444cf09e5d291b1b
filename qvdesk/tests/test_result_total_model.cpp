// The record-totals window's logic without widgets, over six hand-made runs
// of three horses given to a runner search: the tabs, the run grid's cells,
// keys, widths and clicks, the category grid's rows under the minimum
// count, its cells, links and sorts kept per tab, the refusal at 10,000
// runs, the print lines, and the runner search shared so that the totals
// still count after the result window let go of it.
#include "qvdesk/result_total_model.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvmodel/tests/fixture.h"
#include "qvmodel/totals/ZResultTotal.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qv::desk::result_total;
using rh = qv::base::rec::racerhrec;
using RunRec = qv::test::Rec<rh>;

// Column numbers of the two grids.
enum RunCol { kDate = 0, kHorse = 5, kPopularity = 10, kJockey = 12, kTime = 17, kDiff = 18, kMargin = 19 };
enum CatCol { kName = 0, kFirst = 1, kTotal = 5, kWinRate = 6, kTopThree = 8 };
// Tabs: the runs, then category i at i + 1.
constexpr int kHorseTab = 1, kJockeyTab = 4, kPopularityTab = 6;

struct Run {
    const char *race, *horse, *name, *jockey, *jname, *place, *time, *popularity;
};
// アオイ runs three times, ベニ twice, シロ once; 騎手一 rides three, 騎手二
// three. The third run has no time.
constexpr Run kRuns[] = {
    {"052002120801", "0000001", "アオイ", "00001", "騎手一", "01", "1345", "01"},
    {"052002120802", "0000001", "アオイ", "00001", "騎手一", "02", "1350", "02"},
    {"052002120803", "0000001", "アオイ", "00002", "騎手二", "05", "0000", "03"},
    {"052002120804", "0000002", "ベニ", "00001", "騎手一", "01", "1340", "01"},
    {"052002120805", "0000002", "ベニ", "00002", "騎手二", "03", "1362", "04"},
    {"052002120806", "0000003", "シロ", "00002", "騎手二", "02", "1401", "02"},
};

RunRec record(const Run &r)
{
    const std::string code = r.race;
    return RunRec{{rh::DATAFLG, "1"},        {rh::RACECD, code},       {rh::NE, "2002"},
                  {rh::KAI, "05"},           {rh::KAISAI, "08"},       {rh::TOKU15, "テスト特別"},
                  {rh::GRADE, " "},          {rh::JYOKEN1, "05000"},   {rh::SHIBADA, "1"},
                  {rh::UTISOTO, "1"},        {rh::KYORI, "1600"},      {rh::TOSU, "16"},
                  {rh::PACE, "1"},           {rh::BABA, "0"},          {rh::WAKBAN, "3"},
                  {rh::UMABAN, "05"},        {rh::UMACD, r.horse},     {rh::KBAMEI, r.name},
                  {rh::SEIBET, "0"},         {rh::NENREI, "03"},       {rh::KINRYO, "550"},
                  {rh::BATAI, "480"},        {rh::ZOUGEN, "+02"},      {rh::BKISYCD, r.jockey},
                  {rh::BKISYU, r.jname},     {rh::KISYU, r.jname},     {rh::BKYUSCD, "01001"},
                  {rh::KYUSYA, "厩舎一"},    {rh::BKYUSYA, "厩舎一"},  {rh::KYSYOZOK, "00"},
                  {rh::NINKI, r.popularity}, {rh::ODDS, "00045"},      {rh::CYAKJUN, r.place},
                  {rh::KTIME, r.time},       {rh::SYUBOCD, "1000001"}, {rh::FNAME, "父一"},
                  {rh::MFCODE, "2000001"},   {rh::MFNAME, "母父一"}};
}

// Answers the category grid's cells from the totals, as the view does.
struct Owner : qv::grid::GridOwner {
    RecordTotals *totals = nullptr;
    void OnGetCellData(qv::grid::GridModel &, ZbGridCellQuery &q) override { totals->category_cell(q); }
};

class RecordTotalsModel : public qv::test::Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        open();
        auto search = std::make_shared<ZSearchRaceHorse>(&db);
        qv::Block b = qv::Block::alloc(rh::kSize, static_cast<int>(std::size(kRuns)));
        for (std::size_t i = 0; i < std::size(kRuns); ++i)
            std::copy_n(record(kRuns[i]).bytes().data(), rh::kSize, b.record(static_cast<int>(i)));
        ASSERT_GE(search->setzoldata(static_cast<_tagRACERHREC *>(b.release())), 0);
        window_search = search;
        totals = std::make_unique<RecordTotals>(std::make_unique<ZResultTotal>(&db), std::move(search));
        ASSERT_EQ(totals->load(), 0);
        owner.totals = totals.get();
        totals->setup_runs(runs, nullptr, std::string(30, '1'), {1, 2, 3, 4, 5});
        totals->setup_categories(categories, &owner);
    }
    void TearDown() override
    {
        totals.reset();
        window_search.reset();
        Installation::TearDown();
    }

    // A header click on a category column, as the grid reports it.
    void click_header(int column)
    {
        ZbGridClickInfo info;
        info.column = column;
        info.row_id = 0;
        totals->category_click(categories, info);
    }
    std::vector<std::string> column(qv::grid::GridModel &g, int c)
    {
        std::vector<std::string> out;
        for (long r = 1; r < g.GetRowCount(); ++r)
            out.push_back(g.DisplayCell(r, c).text);
        return out;
    }
    // The display row of a horse's run by race code, -1 when absent.
    long run_row(const char *race)
    {
        for (long r = 1; r < runs.GetRowCount(); ++r)
            if (runs.DisplayCell(r, kDate).text2 == race)
                return r;
        return -1;
    }

    std::shared_ptr<ZSearchRaceHorse> window_search; // what the result window holds
    std::unique_ptr<RecordTotals> totals;
    qv::grid::GridModel runs, categories;
    Owner owner;
};

TEST_F(RecordTotalsModel, EveryCategoryIsATabAfterTheRuns)
{
    const std::vector<std::string> tabs = totals->tab_texts();
    ASSERT_EQ(tabs.size(), 22u);
    EXPECT_EQ(tabs[0], "戦歴");
    for (int i = 0; i < 21; ++i) {
        std::string title, detail;
        totals->totals().getcategoryname(i, title, detail);
        EXPECT_EQ(tabs[static_cast<std::size_t>(i) + 1], title) << i;
    }
}

TEST_F(RecordTotalsModel, TheRunGridStoresACellPerColumnOfEveryRun)
{
    EXPECT_FALSE(runs.IsOwnerData());
    EXPECT_EQ(runs.GetRowCount(), 7);
    EXPECT_EQ(runs.GetColCount(), kRunColumns);
    EXPECT_EQ(runs.GetFixColCount(), 4);
    struct Title {
        int column;
        const char *text;
        short link;
    };
    const Title titles[] = {{kDate, "日付", 1},   {3, "レース名", 1},   {4, "条件", 0},  {kHorse, "馬名", 1},
                            {kJockey, "騎手", 1}, {kTime, "タイム", 0}, {32, "厩舎", 1}, {33, "備考", 0}};
    for (const Title &t : titles) {
        EXPECT_EQ(runs.DisplayCell(0, t.column).text, t.text) << t.column;
        EXPECT_EQ(runs.DisplayCell(0, t.column).link, t.link) << t.column;
    }

    const long first = run_row("052002120801");
    ASSERT_GT(first, 0);
    struct Cell {
        int column;
        const char *text, *key;
    };
    const Cell cells[] = {{kDate, "2002/12/08", "052002120801"},
                          {2, " 1", ""},
                          {kHorse, "アオイ", "0000001"},
                          {kPopularity, " 1", "01"},
                          {11, "１", "01"},
                          {kJockey, "騎手一", "00001"},
                          {kTime, "1.34.5", "1345"}};
    for (const Cell &c : cells) {
        const CZbCellData &cell = runs.DisplayCell(first, c.column);
        EXPECT_EQ(cell.text, c.text) << c.column;
        if (*c.key) {
            EXPECT_EQ(cell.text2, c.key) << c.column;
        }
    }
    // No time: a dash in the three time columns, and last by time.
    const long untimed = run_row("052002120803");
    ASSERT_GT(untimed, 0);
    for (int c : {kTime, kDiff, kMargin})
        EXPECT_EQ(runs.DisplayCell(untimed, c).text, "-") << c;
    ZbGridClickInfo header;
    header.column = kTime;
    totals->run_click(runs, header);
    EXPECT_EQ(runs.DisplayCell(6, kDate).text2, "052002120803") << "sorted last by time";
    EXPECT_EQ(runs.DisplayCell(1, kTime).text, "1.34.0");
}

TEST_F(RecordTotalsModel, RunClicksSortByTheirModeAndOpenTheirRecords)
{
    ZbGridClickInfo info;
    info.column = kDate;
    info.row_id = 0;
    EXPECT_EQ(totals->run_click(runs, info).kind, 0);
    EXPECT_EQ(runs.SortedColumn(), kDate);
    EXPECT_EQ(runs.DisplayCell(1, kDate).text2, "052002120801") << "by the race code";
    totals->run_click(runs, info);
    EXPECT_EQ(runs.DisplayCell(1, kDate).text2, "052002120806") << "and back";

    struct Case {
        int column;
        int kind;
        const char *code;
    };
    const Case cases[] = {{kDate, 6, "052002120801"}, {3, 6, "052002120801"}, {kHorse, 1, "0000001"},
                          {kJockey, 3, "00001"},      {32, 4, "01001"},       {kTime, 0, ""}};
    for (const Case &c : cases) {
        info.column = c.column;
        info.row_id = 1;
        info.text2 = c.code;
        const Link l = totals->run_click(runs, info);
        EXPECT_EQ(l.kind, c.kind) << c.column;
        EXPECT_EQ(l.code, c.kind ? c.code : "") << c.column;
    }
    info.column = kHorse;
    info.row_id = -1;
    EXPECT_EQ(totals->run_click(runs, info).kind, 0) << "outside the rows";
    EXPECT_EQ(run_sort_mode(-1), -1);
    EXPECT_EQ(run_sort_mode(kRunColumns), -1);
}

TEST_F(RecordTotalsModel, TheCareerStringHidesRunColumnsAndGivesThemBack)
{
    std::string option(30, '1');
    option[4] = '0'; // 人
    RecordTotals::apply_options(runs, option, true);
    EXPECT_EQ(runs.GetColWidth(kPopularity), 0);
    EXPECT_EQ(runs.GetColWidth(kDate), 70) << "never hidden";
    runs.SetColWidth(kHorse, 99, 0);
    RecordTotals::apply_options(runs, std::string(30, '1'), false);
    EXPECT_EQ(runs.GetColWidth(kPopularity), 20) << "shown again at its width";
    EXPECT_EQ(runs.GetColWidth(kHorse), 99) << "a width the user set stays";
}

TEST_F(RecordTotalsModel, TheMinimumCountHidesGroupedValuesOnly)
{
    totals->select_tab(kHorseTab, categories);
    EXPECT_EQ(totals->shown_tab(), kHorseTab);
    EXPECT_EQ(column(categories, kName), (std::vector<std::string>{"アオイ", "ベニ", "シロ"}));
    totals->set_minimum(3, categories);
    EXPECT_EQ(column(categories, kName), (std::vector<std::string>{"アオイ"})) << "totals 1 and 2 hidden";
    EXPECT_EQ(column(categories, kTotal), (std::vector<std::string>{"3"}));

    totals->select_tab(kPopularityTab, categories);
    int shown_runs = 0;
    for (const std::string &t : column(categories, kTotal))
        shown_runs += std::stoi(t);
    EXPECT_EQ(shown_runs, 6) << "fixed rows of one or two runs stay";
    EXPECT_GT(categories.GetRowCount(), 4);
}

TEST_F(RecordTotalsModel, CategoryCellsKeysAndLinks)
{
    totals->select_tab(kJockeyTab, categories);
    EXPECT_EQ(totals->row_link(), 3) << "jockeys open the jockey window";
    const CZbCellData &title = categories.DisplayCell(0, kName);
    EXPECT_EQ(title.text, "騎手名");
    EXPECT_EQ(title.link, 1);
    EXPECT_EQ(categories.DisplayCell(0, kWinRate).text, "勝率");
    ASSERT_EQ(categories.GetRowCount(), 3);
    // 騎手一: 1st, 2nd, 1st of three.
    long one = categories.DisplayCell(1, kName).text == "騎手一" ? 1 : 2;
    EXPECT_EQ(categories.DisplayCell(one, kName).text2, "00001");
    EXPECT_EQ(categories.DisplayCell(one, kName).link, 1);
    EXPECT_EQ(categories.DisplayCell(one, kFirst).text, "2");
    EXPECT_EQ(categories.DisplayCell(one, kFirst).text2, "0000000002"
                                                         "0000000001"
                                                         "0000000000"
                                                         "0000000000"
                                                         "0000000003");
    EXPECT_EQ(categories.DisplayCell(one, kWinRate).text, "66.7%");
    EXPECT_EQ(categories.DisplayCell(one, kWinRate).text2, "0000000667");
    EXPECT_EQ(categories.DisplayCell(one, kTopThree).text, "100.0%");

    ZbGridClickInfo info;
    info.row_id = categories.GetRowID(static_cast<int>(categories.StorageRow(one)));
    info.text2 = "00001";
    info.column = kName;
    Link l = totals->category_click(categories, info);
    EXPECT_EQ(l.kind, 3);
    EXPECT_EQ(l.code, "00001");
    info.column = kFirst;
    EXPECT_EQ(totals->category_click(categories, info).kind, 0) << "only the name opens";

    totals->select_tab(kPopularityTab, categories);
    EXPECT_EQ(totals->row_link(), 0);
    EXPECT_EQ(categories.DisplayCell(0, kName).link, 0);
    info.column = kName;
    EXPECT_EQ(totals->category_click(categories, info).kind, 0) << "popularity names nothing";

    struct Entity {
        int type, link;
    };
    for (const Entity e : {Entity{1, 1}, Entity{2, 3}, Entity{3, 2}, Entity{10, 4}, Entity{0, 0}, Entity{4, 0}})
        EXPECT_EQ(entity_link(e.type), e.link) << e.type;
}

TEST_F(RecordTotalsModel, EachCategoryTabKeepsItsSort)
{
    totals->select_tab(kHorseTab, categories);
    const std::vector<std::string> object_order = column(categories, kName);
    // Column 0 keeps the object's order until its header is clicked.
    totals->select_tab(kJockeyTab, categories);
    totals->select_tab(kHorseTab, categories);
    EXPECT_EQ(column(categories, kName), object_order);

    click_header(kWinRate);
    click_header(kWinRate);
    const std::vector<std::string> descending = column(categories, kWinRate);
    EXPECT_EQ(descending, (std::vector<std::string>{"50.0%", "33.3%", "0.0%"}));
    totals->select_tab(0, categories);
    totals->select_tab(kJockeyTab, categories);
    click_header(kTotal);
    totals->select_tab(kHorseTab, categories);
    EXPECT_EQ(column(categories, kWinRate), descending) << "rebuilt, sorted descending again";

    // Between two clicks on one column another: the order kept is the one
    // shown, not the count of clicks.
    click_header(kWinRate); // ascending (another column was sorted before)
    click_header(kTotal);
    click_header(kWinRate); // ascending again
    const std::vector<std::string> shown = column(categories, kWinRate);
    EXPECT_EQ(shown, (std::vector<std::string>{"0.0%", "33.3%", "50.0%"}));
    totals->select_tab(kJockeyTab, categories);
    totals->select_tab(kHorseTab, categories);
    EXPECT_EQ(column(categories, kWinRate), shown);

    // Back to the same category through the runs: the rows are not computed
    // again (the grid keeps its order).
    totals->select_tab(0, categories);
    EXPECT_EQ(totals->shown_tab(), 0);
    EXPECT_EQ(totals->category_tab(), kHorseTab);
    totals->select_tab(kHorseTab, categories);
    EXPECT_EQ(column(categories, kWinRate), shown);
}

TEST_F(RecordTotalsModel, PrintLinesNameTheShownTab)
{
    EXPECT_EQ(totals->print_lines({"戦歴集計 "}), (std::vector<std::string>{"戦歴集計 ", "  [戦歴]"}));
    totals->select_tab(kJockeyTab, categories);
    EXPECT_EQ(totals->print_lines({}), (std::vector<std::string>{"  [騎手]"}));
}

TEST(RecordTotalsRefusal, TenThousandRunsOpenAndOneMoreIsRefused)
{
    struct Case {
        int runs;
        bool refused;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{10000, false}, Case{10001, true}})
        EXPECT_EQ(refused(c.runs), c.refused) << c.runs;
    EXPECT_EQ(caption(), "戦歴集計");
    EXPECT_EQ(too_many_runs(), "レース数が多すぎます。\n検索条件を変更してレース数を減らしてください。");
}

// The result window closed before the totals: its runner search, whose
// block the loaded runs point into, stays alive while the totals hold it, so
// a category still counts the runs and the runs still sort.
TEST_F(RecordTotalsModel, AResultWindowClosedFirstLeavesTheRunsCounted)
{
    std::weak_ptr<ZSearchRaceHorse> alive = window_search;
    window_search.reset();
    ASSERT_FALSE(alive.expired());
    totals->select_tab(kHorseTab, categories);
    EXPECT_EQ(column(categories, kTotal), (std::vector<std::string>{"3", "2", "1"}));
    ZbGridClickInfo info;
    info.column = kHorse;
    totals->run_click(runs, info);
    EXPECT_EQ(runs.DisplayCell(1, kHorse).text, "アオイ");
    totals.reset();
    EXPECT_TRUE(alive.expired()) << "the last holder deletes it";
}

TEST_F(RecordTotalsModel, ASearchWithoutRunsShowsOnlyHeaders)
{
    auto empty = std::make_shared<ZSearchRaceHorse>(&db);
    RecordTotals none(std::make_unique<ZResultTotal>(&db), empty);
    EXPECT_EQ(none.load(), 0);
    qv::grid::GridModel r, c;
    Owner o;
    o.totals = &none;
    none.setup_runs(r, nullptr, "", {});
    none.setup_categories(c, &o);
    EXPECT_EQ(r.GetRowCount(), 1);
    none.select_tab(kHorseTab, c);
    EXPECT_EQ(c.GetRowCount(), 1);
    EXPECT_EQ(c.DisplayCell(0, kName).text, "競走馬名");
}

} // namespace
