// The statistics pages and the record windows' plain parts: the value texts
// of a totals row, the tables of 戦績１ to 戦績４ and 血統図 built from a
// ZRaceTotal and a ZBlood of fixture values, their print lines, the header
// pages and print texts of the four windows, the period commands and the
// tab headings.
#include "qvdesk/record_header.h"
#include "qvdesk/senseki_pages.h"
#include "qvdesk/tests/page_walk.h"
#include "qvmodel/objects/ZBlood.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZJockey.h"
#include "qvmodel/objects/ZRaceTotal.h"
#include "qvmodel/objects/ZSire.h"
#include "qvmodel/objects/ZStable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace qv::desk;
using qv::test::tables_of;

// Nothing refers to this object by name, so its effect comes from its construction and lifetime.
// It has to stay at namespace scope to cover all tests of the file.
const qv::test::FixedPitchPages fixed_pitch;

// Copies without a length check: the target must have room for the whole list, which is nine
// values for a totals row.
void set_row(int *row, std::initializer_list<int> v) { std::copy(v.begin(), v.end(), row); }

// Three wins in five runs in January on good turf, one jump run.
ZRaceTotal totals()
{
    // A row holds four counts (first, second, third, unplaced) and then five rates in tenths of a
    // percent: win, first two, first three, second, third. January has 3 + 1 + 0 + 1 = 5 runs, so
    // 3 of 5 is 600 and 4 of 5 is 800.
    ZRaceTotal t;
    set_row(t.month[0], {3, 1, 0, 1, 800, 600, 800, 200, 0});
    set_row(t.baba[0], {1, 0, 0, 0, 1000, 1000, 1000, 0, 0});
    // The last group and the last distance, both meaning "all". The course page shows it at column
    // 1 + 3 * 9 = 28 and, below two title rows, at row 8 + 2 = 10.
    set_row(t.siba[3][8], {2, 0, 1, 0, 500, 500, 750, 0, 250});
    set_row(t.syogai, {0, 1, 0, 0, 1000, 0, 1000, 1000, 0});
    // Says how many entries of jockey are in use. The second has a name but neither code nor runs,
    // which the person page needs for its cases without a link and with zeros.
    t.jockeycnt = 2;
    t.jockey[0].name = "騎手一";
    t.jockey[0].code = "01234";
    set_row(t.jockey[0].row, {1, 0, 0, 0, 1000, 1000, 1000, 0, 0});
    t.jockey[1].name = "その他";
    return t;
}

// Cells lie row after row, so the index is row * columns + column. There is no range check, and
// the reference is good only while the page that owns the table lives.
const qv::page::TableCell &cell(const PageTable *t, int column, int row)
{
    return t->cells[static_cast<std::size_t>(row) * t->columns + column];
}

std::vector<std::string> row_texts(const PageTable *t, int row)
{
    std::vector<std::string> out;
    for (int c = 0; c < t->columns; ++c)
        out.push_back(cell(t, c, row).text);
    return out;
}

// Blank values are single spaces, not empty strings, and there is one for each of the nine values
// of a row.
const std::vector<std::string> kBlank(9, " ");

TEST(SensekiValues, RatesInTenthsAndBlankRows)
{
    // The win rate of 125 does not match three wins in five runs, which shows that the texts take
    // the stored rates and do not work them out from the counts.
    const int row[9] = {3, 1, 0, 1, 800, 125, 800, 200, 0};
    EXPECT_EQ(senseki::value_texts(row),
              (std::vector<std::string>{"3", "1", "0", "1", "12.5%", "80.0%", "80.0%", "20.0%", "0.0%"}));
    const int none[9] = {};
    EXPECT_EQ(senseki::value_texts(none), kBlank);
    // The second argument turns off the blanking of rows without runs.
    EXPECT_EQ(senseki::value_texts(none, true)[0], "0") << "the person table always numbers";
}

TEST(SensekiPages, MonthPageTables)
{
    const ZRaceTotal t = totals();
    PageSlot p;
    ASSERT_TRUE(senseki::BuildMonthPage(p, t));
    // These pointers lead into the page held by p, so p has to outlive them.
    const std::vector<const PageTable *> tables = tables_of(p.page());
    ASSERT_EQ(tables.size(), 5u);
    // One heading row and twelve months, so a month's row number equals its number in the year.
    EXPECT_EQ(tables[0]->rows, 13);
    EXPECT_EQ(row_texts(tables[0], 0), (std::vector<std::string>{"月別", "１", "２", "３", "着外", "勝率", "連対率",
                                                                 "複勝率", "２着率", "３着率"}));
    EXPECT_EQ(row_texts(tables[0], 1),
              (std::vector<std::string>{" 1月", "3", "1", "0", "1", "60.0%", "80.0%", "80.0%", "20.0%", "0.0%"}));
    EXPECT_EQ(cell(tables[0], 1, 2).text, " ") << "February without runs";
    EXPECT_EQ(cell(tables[0], 0, 0).back_color, 0x7F7F7Fu);
    EXPECT_EQ(cell(tables[0], 1, 1).align, 2);
    EXPECT_EQ(cell(tables[1], 0, 1).text, "　芝良");
    EXPECT_EQ(tables[2]->rows, 9);
    EXPECT_EQ(tables[3]->rows, 12);
    EXPECT_EQ(tables[4]->rows, 11);
    // This table holds two blocks: a second heading, with its own value titles, starts at row 6.
    EXPECT_EQ(cell(tables[4], 0, 6).text, "脚　質");
    EXPECT_EQ(cell(tables[4], 1, 6).text, "１");
}

TEST(SensekiPages, CoursePageWithTheJumpRow)
{
    const ZRaceTotal t = totals();
    PageSlot p;
    ASSERT_TRUE(senseki::BuildCoursePage(p, t));
    const std::vector<const PageTable *> tables = tables_of(p.page());
    ASSERT_EQ(tables.size(), 3u);
    // One label column and four groups of nine distances: 1 + 4 * 9 = 37.
    EXPECT_EQ(tables[0]->columns, 37);
    EXPECT_EQ(cell(tables[0], 28, 0).text, "芝");
    EXPECT_EQ(cell(tables[0], 0, 10).text, "全");
    EXPECT_EQ(cell(tables[0], 28, 10).text, "2") << "all turf, all distances";
    EXPECT_EQ(cell(tables[1], 1, 0).text, "ダート右");
    // The jump table has no heading row. Its label stands in front of the values, and its single
    // second place gives 0.0% wins but 100.0% in the first two.
    EXPECT_EQ(row_texts(tables[2], 0),
              (std::vector<std::string>{"障害", "0", "1", "0", "0", "0.0%", "100.0%", "100.0%", "100.0%", "0.0%"}));
}

TEST(SensekiPages, PersonPageAlwaysNumbersItsPeople)
{
    const ZRaceTotal t = totals();
    PageSlot p;
    // The last argument chooses the people of the third table: 1 lists jockeys, 0 stables.
    ASSERT_TRUE(senseki::BuildPersonPage(p, t, 1));
    const std::vector<const PageTable *> tables = tables_of(p.page());
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0]->rows, 23);
    // Rows 2 to 21 are twenty classes ten wide, so the class starting at 591 is found at 2 + (591
    // - 401) / 10 = 21.
    EXPECT_EQ(cell(tables[0], 0, 2).text, "401～410");
    EXPECT_EQ(cell(tables[0], 0, 21).text, "591～600");
    EXPECT_EQ(cell(tables[1], 0, 10).text, "斤量");
    EXPECT_EQ(cell(tables[1], 0, 12).text, " 50Kg台");
    EXPECT_EQ(cell(tables[2], 0, 0).text, "騎手");
    EXPECT_EQ(tables[2]->rows, 3);
    EXPECT_EQ(cell(tables[2], 1, 2).text, "0") << "その他 without runs still numbers";
    // Has to be an assertion that stops the test, because the next line reads through the pointer.
    ASSERT_NE(cell(tables[2], 0, 1).link, nullptr) << "a jockey link";
    EXPECT_EQ(cell(tables[2], 0, 1).link->info.type, 2);
    EXPECT_EQ(cell(tables[2], 0, 2).link, nullptr) << "no code, no link";
    PageSlot s;
    ASSERT_TRUE(senseki::BuildPersonPage(s, t, 0));
    // The vector from tables_of is gone after this statement, but the table and its cell belong to
    // the page in s, so the reference stays good.
    EXPECT_EQ(cell(tables_of(s.page())[2], 0, 0).text, "厩舎");
    EXPECT_EQ(tables_of(s.page())[2]->rows, 1) << "no stables: the title alone";
}

TEST(SensekiPages, GatePageAndAnEmptyPeriod)
{
    // No counts at all, as for a period without runs: the tables keep their full size and labels,
    // and only the values go blank.
    const ZRaceTotal empty;
    PageSlot p;
    ASSERT_TRUE(senseki::BuildGatePage(p, empty));
    const std::vector<const PageTable *> tables = tables_of(p.page());
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->rows, 29);
    // Two blocks share this table. The eight brackets take rows 1 to 8, the second heading row 10,
    // and horse number n row 10 + n, which puts 18 in row 28.
    EXPECT_EQ(cell(tables[0], 0, 10).text, "馬番");
    EXPECT_EQ(cell(tables[0], 0, 28).text, "18");
    EXPECT_EQ(tables[1]->rows, 25);
    EXPECT_EQ(cell(tables[1], 0, 11).text, "11以下");
    EXPECT_EQ(cell(tables[1], 0, 24).text, "100.0以上");
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(cell(tables[0], 1, r).text, " ");
}

TEST(SensekiPages, PedigreeBoxesAndNone)
{
    ZBlood b(nullptr, nullptr);
    const char *const sire[4] = {"父馬", "FATHER", "1990年生", "鹿毛"};
    for (int i = 0; i < 4; ++i) {
        b.sire[i] = sire[i];
        b.dam[i] = std::string("母") + std::to_string(i);
    }
    // Ancestor i goes into box i + 2, behind the two parents, so the last one, 11, is expected in
    // box 13.
    for (int i = 0; i < 12; ++i)
        b.ancestor[i] = "祖" + std::to_string(i);
    PageSlot p;
    ASSERT_TRUE(senseki::BuildPedigreePage(p, &b));
    std::vector<const PedigreeTable *> ped = qv::test::items_of<PedigreeTable>(p.page(), qv::page::ItemKind::pedigree);
    ASSERT_EQ(ped.size(), 1u);
    // Four stored texts become three lines: birth year and colour share the last one, with a blank
    // between them.
    EXPECT_EQ(ped[0]->boxes[0].text, "父馬\nFATHER\n1990年生 鹿毛");
    EXPECT_EQ(ped[0]->boxes[13].text, "祖11");
    PageSlot none;
    // Success without a page: true means that nothing failed, so a caller must still check page()
    // for null.
    EXPECT_TRUE(senseki::BuildPedigreePage(none, nullptr));
    EXPECT_EQ(none.page(), nullptr) << "no pedigree, an empty tab";

    std::vector<std::string> lines;
    EXPECT_EQ(senseki::GetPedigreePrintText(lines, &b), 13);
    // Four blanks of margin, then three columns of 40 bytes, which start at 4, 44 and 84. Offsets
    // count bytes, and a double-byte character takes two.
    EXPECT_EQ(lines[0], "    " + std::string(120, '-'));
    EXPECT_EQ(lines[1].substr(4, 4), "父馬");
    EXPECT_EQ(lines[1].substr(44, 3), "祖0");
    EXPECT_EQ(lines[1].substr(84), "祖4");
    EXPECT_EQ(lines[3].substr(4, 13), "1990年生 鹿毛");
    // The vector was not cleared since the call above, yet the result is 13 again: it counts the
    // lines of this page and is no running total.
    EXPECT_EQ(senseki::GetPedigreePrintText(lines, nullptr), 13);
}

TEST(SensekiPrint, FieldsOfTheValueGroups)
{
    const ZRaceTotal t = totals();
    std::vector<std::string> lines;
    EXPECT_EQ(senseki::GetMonthPrintText(lines, t), 26);
    // Heading fields at B = 10: counts at 10, 15, 20, 25 (4 wide), rates at
    // 30, 37, 44, 51, 58 (6 wide).
    EXPECT_EQ(lines[0].substr(4, 6), " 月別 ");
    EXPECT_EQ(lines[0].substr(10, 4), " １ ");
    EXPECT_EQ(lines[0].substr(30, 6), " 勝率 ");
    EXPECT_EQ(lines[1].substr(10, 4), "   3");
    EXPECT_EQ(lines[1].substr(30, 6), " 60.0%");
    EXPECT_EQ(lines[1].substr(66, 4), "芝良") << "the going without its leading blank";
    // The span from 10 to 66 covers the value group, whose last rate ends at 58 + 6 = 64, and the
    // two blanks before the next table.
    EXPECT_EQ(lines[2].substr(10, 56), std::string(56, ' ')) << "February prints no values";
    EXPECT_EQ(lines[13], "");

    lines.clear();
    // Eleven lines of turf, a blank, eleven of dirt, a blank and the single jump line.
    EXPECT_EQ(senseki::GetCoursePrintText(lines, t), 11 + 1 + 11 + 1 + 1);
    EXPECT_EQ(lines[10].substr(179, 4), "   2");
    EXPECT_EQ(lines.back().substr(4, 10), "   障害   ");
    // The jump label is 10 wide instead of 6, so the value group starts at 14 and the rates move
    // from 30 and 37 to 34 and 41.
    EXPECT_EQ(lines.back().substr(34, 6), "  0.0%");
    EXPECT_EQ(lines.back().substr(41, 6), "100.0%");

    lines.clear();
    EXPECT_EQ(senseki::GetPersonPrintText(lines, t, 1), 23);
    EXPECT_EQ(lines[1].substr(136, 6), "騎手一");
    EXPECT_EQ(lines[2].substr(144, 4), "   0");

    lines.clear();
    // The two tables print side by side, 29 and 25 rows high, so the taller one sets the number of
    // lines.
    EXPECT_EQ(senseki::GetGatePrintText(lines, t), 29);
    EXPECT_EQ(lines[1].substr(4, 4), "  1 ");
    EXPECT_EQ(lines[11].substr(64, 10), "    11以下");
}

// ---- The windows' header pages and print texts ---------------------------------------

void fill(ZHorse &h)
{
    // The fields are finished display texts: the header code joins and pads them but calculates
    // nothing. The record 3-2-1-4 is ten runs with three wins, which agrees with the 30.0％ below.
    h.code = "2019104";
    h.name = "テストホース";
    h.mark = "(外)";
    h.sex = "牡";
    h.age = "3歳";
    h.birthday = "2019年 4月 5日生";
    h.color = "鹿毛";
    h.stablecode = "01001";
    h.stablename = "厩舎一";
    h.affiliation = "(栗)";
    h.owner = "馬主";
    h.sirecode = "1990001";
    h.sirename = "父馬";
    h.aptitude = "(中)";
    h.dam = "母馬名";
    h.prize = "12,000,000円";
    h.record = "3-2-1-4";
    h.winrate = " 30.0％";
}

TEST(RecordHeader, HorseHeaderTablesAndLinks)
{
    // The cast gives the null a type, which settles the choice of constructor; the fields are then
    // filled without a database.
    ZHorse h(nullptr, static_cast<const char *>(nullptr));
    fill(h);
    EXPECT_EQ(record::horse_name(h), "(外) テストホース");
    const record::Header steps = record::horse_header(h);
    std::vector<const HeaderTable *> tables;
    // Steps of other kinds are mixed in with the tables, so the cells are collected by kind. The
    // pointers lead into steps, which must stay alive and unchanged.
    for (const record::HeaderStep &s : steps)
        if (s.kind == record::HeaderStep::table)
            tables.push_back(&s.cells);
    ASSERT_EQ(tables.size(), 6u);
    EXPECT_EQ(tables[0]->cells[1].text, "牡3歳");
    // The text is five bytes long, and the column is one wider.
    EXPECT_EQ(tables[0]->widths[1], 6);
    EXPECT_EQ(tables[2]->cells[1].text, "(栗)厩舎一");
    EXPECT_EQ(tables[2]->cells[1].link, 10);
    EXPECT_EQ(tables[2]->cells[1].code, "01001");
    EXPECT_EQ(tables[2]->widths[1], 16) << "at least 16";
    EXPECT_EQ(tables[3]->cells[1].text, "父馬(中)");
    EXPECT_EQ(tables[3]->cells[1].link, 3);
    EXPECT_EQ(tables[3]->cells[3].link, 12) << "the dam opens the horse-by-name result";
    EXPECT_EQ(tables[3]->cells[3].code, "母馬名");
    EXPECT_EQ(tables[4]->rows, 5);
    EXPECT_EQ(tables[5]->cells[1].text, "3-2-1-4");
    EXPECT_TRUE(tables[5]->cells[1].fixed);
}

TEST(RecordHeader, HorsePrintTextWidthsAndOrder)
{
    ZHorse h(nullptr, static_cast<const char *>(nullptr));
    fill(h);
    std::vector<std::string> lines;
    EXPECT_EQ(record::horse_print_text(h, lines), 15);
    EXPECT_EQ(lines[0], "競走馬");
    EXPECT_EQ(lines[2], "  (外) テストホース 牡3歳 鹿毛 2019年 4月 5日生") << "colour before birthday";
    // Each label takes 10 bytes and each value is padded to 20, so the second label starts at byte
    // 30. The value here is 10 bytes long and gets 10 blanks.
    EXPECT_EQ(lines[4], "  所属  : (栗)厩舎一          "
                        "  父馬  : 父馬(中)            "
                        "  平地重: ");
    EXPECT_EQ(lines[9], "  本賞金      :   12,000,000円  着度数: 3-2-1-4");
    // An empty prize still fills its 15 bytes behind the colon, which keeps the win rate under the
    // record of the line above.
    EXPECT_EQ(lines[10], "  獲得賞金    :               "
                         "  勝率  :  30.0％");
    // A longer text widens its column.
    h.owner = std::string(24, 'x');
    // Without a mark the name has to follow the two blanks of the margin directly; a separator
    // left behind would shift it by one.
    h.mark.clear();
    lines.clear();
    record::horse_print_text(h, lines);
    EXPECT_EQ(lines[2].substr(0, 14), "  テストホース") << "no mark, no blank";
    // The 24 bytes of the owner exceed the usual 20, so the next label moves from byte 30 to byte
    // 34 and the value is not cut off.
    EXPECT_EQ(lines[5].find("  母馬  : "), 10u + 24u);
}

TEST(RecordHeader, PersonHeadersAndPrintTexts)
{
    ZJockey j(nullptr, static_cast<const char *>(nullptr));
    j.name = "騎手一";
    j.kana = "キシュイチ";
    j.stablecode = "00000";
    j.stablename = "フリー";
    j.shozoku1 = "西";
    j.qualify = "平地";
    j.prize = "1,000円";
    EXPECT_EQ(record::jockey_affiliation(j), "フリー西");
    std::vector<std::string> lines;
    EXPECT_EQ(record::jockey_print_text(j, lines), 9);
    EXPECT_EQ(lines[0], "騎手");
    EXPECT_EQ(lines[2], "  騎手一（キシュイチ）  フリー西 平地  ") << "no first-licence year: empty";
    // The label ends at byte 19 and the prize is set flush right in the 16 bytes after it, which
    // makes 35.
    EXPECT_EQ(lines[4].substr(0, 35), "  本年度平地本賞金:         1,000円");
    const record::Header steps = record::jockey_header(j);
    int tables = 0;
    // The comparison adds 1 for a table step and 0 for another kind.
    for (const record::HeaderStep &s : steps)
        tables += s.kind == record::HeaderStep::table;
    EXPECT_EQ(tables, 5);
    EXPECT_EQ(steps[0].cells.cells[4].text, "フリー西");
    EXPECT_EQ(steps[0].cells.cells[6].text, "");

    ZSire s(nullptr, static_cast<const char *>(nullptr));
    s.name = "父馬";
    s.father = "祖父";
    s.distance = "中距離";
    lines.clear();
    EXPECT_EQ(record::sire_print_text(s, lines), 8);
    EXPECT_EQ(lines[4], "  父  : 祖父                  距離適性  : 中距離");

    ZStable st(nullptr, static_cast<const char *>(nullptr));
    st.name = "厩舎一";
    st.firstyear = "1990年";
    lines.clear();
    EXPECT_EQ(record::stable_print_text(st, lines), 9);
    EXPECT_EQ(lines[0], "厩舎");
    // Searched for anywhere in the line, so this check does not fix the column of the licence
    // year.
    EXPECT_NE(lines[2].find("初免許年 1990年"), std::string::npos);
}

TEST(RecordPeriod, CommandsAndTexts)
{
    using record::Period;
    // The commands run in two series. The month periods have kind 1 and a number of months; the
    // years have kind 2 and count back from the current year at 32861, so 32882 is 21 further on
    // and means 2025 - 21 = 2004.
    struct Case {
        int id;
        Period p;
        const char *text;
    } cases[] = {
        {32857, {1, 1}, "過去 1ヶ月"},  {32858, {1, 3}, "過去 3ヶ月"},  {32859, {1, 6}, "過去 6ヶ月"},
        {32860, {1, 12}, "過去１年"},   {32861, {2, 2025}, "  2025年"}, {32863, {2, 2023}, "  2023年"},
        {32882, {2, 2004}, "  2004年"},
    };
    for (const Case &c : cases) {
        // Both directions are checked with the same current year. The command stands for a
        // distance in years, so another year passed here would give another period.
        EXPECT_EQ(record::period_of_command(c.id, 2025), c.p) << c.id;
        EXPECT_EQ(record::period_text(c.p), c.text) << c.id;
        EXPECT_EQ(record::command_of_period(c.p, 2025), c.id);
    }
    // One below the first period command: an id outside the series is answered with kind 0 and not
    // with the nearest period.
    EXPECT_EQ(record::period_of_command(32856, 2025).kind, 0);
    // 1990 lies 35 years back, beyond the years tested above, and has no command, which is
    // reported as 0.
    EXPECT_EQ(record::command_of_period({2, 1990}, 2025), 0);
    const Period year{2, 2022};
    // The period text brings its own two leading blanks, hence the three blanks behind the
    // bracket.
    EXPECT_EQ(record::tab_heading(0, &year), "  [戦歴]   2022年");
    EXPECT_EQ(record::tab_heading(3), "  [戦績３]");
}

// Six tabs are fixed, and the comment and memo tabs are appended only when they have content. The
// memo therefore sits at 6 or at 7, and code that finds it by a fixed number would open the wrong
// tab.
TEST(RecordTabs, ByContent)
{
    EXPECT_EQ(record::horse_tabs(false, false).size(), 6u);
    const std::vector<std::string> memo_only = record::horse_tabs(false, true);
    ASSERT_EQ(memo_only.size(), 7u);
    EXPECT_EQ(memo_only[6], "次走へのメモ") << "a memo without comments at 6";
    const std::vector<std::string> both = record::horse_tabs(true, true);
    EXPECT_EQ(both[6], "騎手コメント");
    EXPECT_EQ(both[7], "次走へのメモ");
    EXPECT_EQ(record::person_tabs().size(), 5u);
    EXPECT_EQ(record::check_command(1), 32805);
    EXPECT_EQ(record::edit_command(3), 32929);
    EXPECT_EQ(record::watch_kind(2), 3);
}

} // namespace
