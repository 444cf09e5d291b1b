// The search-result grids' columns, cells, clicks and condition pages.
#include "qvdesk/find_cells.h"

#include "qvmodel/objects/ZHorseList.h"
#include "qvmodel/objects/ZJockeyList.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZSireList.h"
#include "qvmodel/objects/ZStableList.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace qv::desk::find {

namespace {

// Supplies the grids that show search results, and the condition pages that go with them, with
// column layouts, cell contents, click results and text. A grid kind from 13 to 17 selects one of
// the constant column tables through columns(), and a cell function then matches the column number
// in a switch and hands its text to put(), which takes alignment and link state from the same
// table entry. Kind 18 bypasses these tables and goes to the senreki layout held by run_layout().
// Condition pages have their own numbering, 0 to 6, and work on a list of already formatted lines
// addressed by index. condition_tables() and condition_text() show the same lines, once as
// measured tables and once as padded text, so their indices must agree.
constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;
// Short names keep the tables below readable; align_format turns them into the drawing flags, and
// the header tables take them as they are.
constexpr int L = 0, C = 1, R = 2;

// An entry's position is its grid column number, and horse_cell's switch uses the same numbers 0
// to 25. Inserting or moving an entry without renumbering the cases would put values under the
// wrong title. The other four tables are tied to their cell functions in the same way.
constexpr Column kHorses[] = {
    {"馬名", 150, true, L, L, 1, 1},        {"性別", 30, false, C, C, 1, 0},
    {"年齢", 30, false, C, C, 2, 0},        {"毛色", 30, false, C, C, 1, 0},
    {"生年月日", 90, false, L, L, 1, 0},    {"馬記号", 80, false, L, L, 1, 0},
    {"所属", 80, false, L, L, 1, 0},        {"父馬", 180, false, L, L, 1, 0},
    {"母馬", 180, false, L, L, 1, 0},       {"母父馬", 180, false, L, L, 1, 0},
    {"母母馬", 180, false, L, L, 1, 0},     {"馬主", 130, false, L, L, 1, 0},
    {"生産者", 130, false, L, L, 1, 0},     {"生産地", 50, false, L, L, 1, 0},
    {"本賞金", 100, false, L, R, 4, 0},     {"獲得賞金", 100, false, L, R, 4, 0},
    {"障害本賞金", 100, false, L, R, 4, 0}, {"障害獲得賞金", 100, false, L, R, 4, 0},
    {"付加賞", 100, false, L, R, 4, 0},     {"連対率", 50, false, C, R, 4, 0},
    {"複勝率", 50, false, C, R, 4, 0},      {"着度数", 130, false, C, R, 1, 0},
    {"平地重", 45, false, C, C, 3, 0},      {"平地ダ", 45, false, C, C, 3, 0},
    {"障害重", 45, false, C, C, 3, 0},      {"障害ダ", 45, false, C, C, 3, 0},
};

constexpr Column kSires[] = {
    {"馬名", 190, true, L, L, 1, 2},
    {"年齢", 30, false, C, C, 2, 0},
    {"毛色", 30, false, C, C, 1, 0},
    {"生年", 45, false, C, C, 1, 0},
    {"父馬", 180, false, L, L, 1, 0},
    {"母馬", 180, false, L, L, 1, 0},
    {"産地", 50, false, C, L, 1, 0},
    {"本年度産駒勝率", 102, false, C, R, 4, 0},
    {"本年度産駒連対率", 102, false, C, R, 4, 0},
    {"本年度産駒複勝率", 102, false, C, R, 4, 0},
    {"ダート巧拙", 70, false, C, C, 3, 0},
    {"重馬場巧拙", 70, false, C, C, 3, 0},
};

// The twelve entries from 本年度平地本賞金 (column 9) to the end have the same order as those from column
// 6 of kStables, because person_tail fills both by their distance from that column.
constexpr Column kJockeys[] = {
    {"騎手名", 130, true, L, L, 1, 3},
    {"ヨミガナ", 160, false, L, L, 1, 0},
    {"年齢", 30, false, C, C, 2, 0},
    {"生年月日", 90, false, L, C, 1, 0},
    {"東西区分", 54, false, C, L, 1, 0},
    {"所属厩舎", 90, false, L, L, 1, 0},
    {"騎乗資格区分", 80, false, C, C, 1, 0},
    {"初免許年", 54, false, C, C, 1, 0},
    {"見習い区分", 66, false, C, L, 1, 0},
    {"本年度平地本賞金", 102, false, L, R, 4, 0},
    {"本年度障害本賞金", 102, false, L, R, 4, 0},
    {"本年度平地通算着度数", 130, false, L, L, 1, 0},
    {"本年度障害通算着度数", 130, false, L, L, 1, 0},
    {"累計平地通算着度数", 180, false, L, L, 1, 0},
    {"累計障害通算着度数", 180, false, L, L, 1, 0},
    {"本年度勝率", 80, false, L, R, 4, 0},
    {"本年度連対率", 80, false, L, R, 4, 0},
    {"本年度複勝率", 80, false, L, R, 4, 0},
    {"累計勝率", 80, false, L, R, 4, 0},
    {"累計連対率", 80, false, L, R, 4, 0},
    {"累計複勝率", 80, false, L, R, 4, 0},
};

constexpr Column kStables[] = {
    {"調教師名", 80, true, L, L, 1, 4},
    {"ヨミガナ", 140, false, L, L, 1, 0},
    {"年齢", 30, false, C, C, 2, 0},
    {"生年月日", 90, false, L, C, 1, 0},
    {"所属", 42, false, C, L, 1, 0},
    {"初免許年", 54, false, L, C, 1, 0},
    {"本年度平地本賞金", 102, false, L, R, 4, 0},
    {"本年度障害本賞金", 102, false, L, R, 4, 0},
    {"本年度平地通算着度数", 130, false, L, L, 1, 0},
    {"本年度障害通算着度数", 130, false, L, L, 1, 0},
    {"累計平地通算着度数", 180, false, L, L, 1, 0},
    {"累計障害通算着度数", 180, false, L, L, 1, 0},
    {"本年度勝率", 80, false, L, R, 4, 0},
    {"本年度連対率", 80, false, L, R, 4, 0},
    {"本年度複勝率", 80, false, L, R, 4, 0},
    {"累計勝率", 80, false, L, R, 4, 0},
    {"累計連対率", 80, false, L, R, 4, 0},
    {"累計複勝率", 80, false, L, R, 4, 0},
};

// A popularity column titled 人 directly follows the dividend it belongs to, from 馬連 (15 and 16) to
// ３連複 (25 and 26). race_cell colours exactly these second columns.
constexpr Column kRaces[] = {
    {"日付", 70, false, C, C, 1, 0},       {"開催", 70, false, C, C, 1, 0},       {"Ｒ", 20, false, C, C, 2, 0},
    {"レース名", 180, true, C, L, 1, 6},   {"頭", 20, false, C, C, 1, 0},         {"距離", 42, false, R, C, 1, 0},
    {"コ", 20, false, C, C, 1, 0},         {"１", 20, false, C, C, 2, 0},         {"２", 20, false, C, C, 2, 0},
    {"３", 20, false, C, C, 2, 0},         {"単勝", 54, false, C, R, 2, 0},       {"複勝１着", 54, false, C, R, 2, 0},
    {"複勝２着", 54, false, C, R, 2, 0},   {"複勝３着", 54, false, C, R, 2, 0},   {"枠連", 54, false, C, R, 2, 0},
    {"馬連", 54, false, C, R, 2, 0},       {"人", 24, false, C, R, 2, 0},         {"ﾜｲﾄﾞ1着2着", 66, false, C, R, 2, 0},
    {"人", 24, false, C, R, 2, 0},         {"ﾜｲﾄﾞ1着3着", 66, false, C, R, 2, 0}, {"人", 24, false, C, R, 2, 0},
    {"ﾜｲﾄﾞ2着3着", 66, false, C, R, 2, 0}, {"人", 24, false, C, R, 2, 0},         {"馬単", 54, false, C, R, 2, 0},
    {"人", 24, false, C, R, 2, 0},         {"３連複", 54, false, C, R, 2, 0},     {"人", 24, false, C, R, 2, 0},
};

// A value other than R or C falls back to left.
unsigned short align_format(int a)
{
    return static_cast<unsigned short>(a == R ? qv::dt::right : a == C ? qv::dt::center : qv::dt::left);
}

std::string number(int v) { return qv::format("%d", v); }

// Fills a data cell of a table's column: black on no fill, a link column
// with format 1.
bool put(std::span<const Column> table, int column, ZbGridCellQuery &q, const std::string &text,
         const std::string &text2 = {}, std::uint32_t color = kBlack)
{
    // There is no range check here: callers pass a column that a case label has already matched,
    // so it lies inside the table.
    const Column &c = table[static_cast<std::size_t>(column)];
    q.SetCellData(text, text2, color, kWhite, c.link ? 1 : 0, align_format(c.data_align), 0);
    // The constant true lets a cell function return the call directly, so that true means filled
    // and false means no such column.
    return true;
}

// An unknown kind has an empty table, so this refuses whatever column is asked for, and the
// callers need no separate test of the kind.
bool inside(std::span<const Column> table, int column)
{
    return column >= 0 && static_cast<std::size_t>(column) < table.size();
}

std::uint32_t popularity_color(const std::string &text)
{
    // atoi skips leading blanks and gives 0 for empty or non-numeric text, so " 1" is red, while
    // "", "-" and "12" are black.
    switch (std::atoi(text.c_str())) {
    case 1: return kRed;
    case 2: return kBlue;
    case 3: return kGreen;
    default: return kBlack;
    }
}

// The person rows of jockeys and stables share their prize and count
// getters; first is the grid column of 本年度平地本賞金.
template <class Row>
bool person_tail(std::span<const Column> t, const Row &r, int column, int first, ZbGridCellQuery &q)
{
    // The offset makes one switch serve both tables: 本年度勝率 is column 15 for jockeys (first 9) and
    // column 12 for stables (first 6), and both give 6. A column before first gives a negative
    // offset and ends in default, so a negative column from the caller is refused too.
    switch (column - first) {
    // Prizes and rates pass the plain number as the second text beside the formatted one; the
    // finishing counts of offsets 2 to 5 have no second text.
    case 0: return put(t, column, q, r.gethhrplize(), number(r.gethhrplizenum()));
    case 1: return put(t, column, q, r.gethsrplize(), number(r.gethsrplizenum()));
    case 2: return put(t, column, q, r.gethnh());
    case 3: return put(t, column, q, r.gethns());
    case 4: return put(t, column, q, r.getrnh());
    case 5: return put(t, column, q, r.getrns());
    case 6: return put(t, column, q, r.getwin1ph(), number(r.getwin1phnum()));
    case 7: return put(t, column, q, r.getwin2ph(), number(r.getwin2phnum()));
    case 8: return put(t, column, q, r.getwin3ph(), number(r.getwin3phnum()));
    case 9: return put(t, column, q, r.getwin1pr(), number(r.getwin1prnum()));
    case 10: return put(t, column, q, r.getwin2pr(), number(r.getwin2prnum()));
    case 11: return put(t, column, q, r.getwin3pr(), number(r.getwin3prnum()));
    default: return false;
    }
}

// An index outside the list gives an empty string, so a page whose list is shorter than its labels
// shows blank values instead of reading past the end.
std::string line(const std::vector<std::string> &lines, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)] : std::string();
}

// One header table: rows of (label, line index), the value column at least
// least wide and as wide as the widest of the measured lines.
struct TableSpec {
    int label_width;
    // Must be in the unit that Measure returns, since make_table takes the maximum of the two.
    int least;
    int align;
    std::vector<std::pair<const char *, int>> rows;
    // When set, these indices replace the rows' own for the width, so a value left out of them
    // does not widen the column.
    std::vector<int> measured = {}; // the lines measured; empty: the rows' own
};

HeaderTable make_table(const TableSpec &s, const std::vector<std::string> &lines, bool first, const Measure &measure)
{
    HeaderTable t;
    // Set for the first table of a page; condition_tables passes false for those after it.
    t.new_line = first;
    t.rows = static_cast<int>(s.rows.size());
    // Starting from the minimum keeps the column wide enough when the values are empty: with least
    // 10, measured widths 4 and 7 leave 10, and a 13 raises it to 13.
    int w = s.least;
    if (s.measured.empty())
        for (const auto &r : s.rows)
            w = std::max(w, measure(line(lines, r.second)));
    else
        for (int i : s.measured)
            w = std::max(w, measure(line(lines, i)));
    t.widths = {s.label_width, w};
    for (int i = 0; i < t.rows; ++i) {
        const auto &r = s.rows[static_cast<std::size_t>(i)];
        // Two cells go in per row, the label first and then the value; the value alone takes the
        // table's alignment.
        t.cells.push_back({i, 0, 0, r.first, true, 0});
        t.cells.push_back({i, 1, 1, line(lines, r.second), false, s.align});
    }
    return t;
}

std::vector<TableSpec> page_tables(int page_kind)
{
    const std::vector<TableSpec> race = {
        {8, 16, L, {{"馬場", 5}, {"周回", 6}, {"内外", 7}, {"コース", 8}, {"距離", 9}}},
        {8, 16, L, {{"出走頭数", 10}, {"馬場状態", 11}, {"ペース", 12}, {"天気", 13}, {"展開", 14}}},
        {8,
         16,
         L,
         {{"単勝", 15}, {"複勝", 16}, {"枠連", 17}, {"馬連", 18}, {"ワイド", 19}, {"馬単", 20}, {"３連複", 21}}},
    };
    std::vector<TableSpec> t;
    switch (page_kind) {
    case 0:
        t = {{8, 16, L, {{"競走馬名", 0}, {"性別", 1}, {"年齢", 2}, {"毛色", 3}, {"所属", 4}, {"馬記号", 5}}},
             {6, 16, L, {{"父馬", 13}, {"母馬", 14}, {"厩舎", 15}, {"馬主", 16}, {"生産地", 17}, {"生産者", 18}}},
             {11, 16, R, {{"本賞金", 9}, {"獲得賞金", 10}, {"障害本賞金", 11}, {"障害獲得賞金", 12}}},
             {6, 10, R, {{"勝率", 6}, {"連対率", 7}, {"複勝率", 8}}}};
        break;
    case 1:
        t = {{10,
              16,
              L,
              {{"種牡馬名", 0}, {"年齢", 1}, {"毛色", 2}, {"距離適性", 3}, {"ダート巧拙", 4}, {"重馬場巧拙", 5}}},
             {6, 16, L, {{"父馬", 9}, {"母馬", 10}, {"産地", 11}}},
             {14, 10, R, {{"本年度産駒勝率", 6}, {"本年度産駒連対率", 7}, {"本年度産駒複勝率", 8}}}};
        break;
    case 2:
        t = {{8,
              16,
              L,
              {{"騎手名", 0}, {"年齢", 1}, {"所属", 2}, {"騎乗資格", 3}, {"見習区分", 4}, {"厩舎", 12}},
              {0, 1, 2, 3, 4, 12}},
             {15, 16, R, {{"本年度平地本賞金", 9}, {"本年度障害本賞金", 10}, {"本年度本賞金", 11}}},
             {6, 10, L, {{"勝利数", 5}, {"勝率", 6}, {"連対率", 7}, {"複勝率", 8}}}};
        break;
    case 3:
        t = {{8, 16, L, {{"調教師名", 0}, {"年齢", 1}, {"所属", 2}}},
             {15, 16, R, {{"本年度平地本賞金", 7}, {"本年度障害本賞金", 8}, {"本年度本賞金", 9}}},
             {6, 10, L, {{"勝利数", 3}, {"勝率", 4}, {"連対率", 5}, {"複勝率", 6}}}};
        break;
    case 4: t = {{8, 16, L, {{"日付", 0}, {"競馬場", 1}, {"クラス", 2}, {"年齢", 3}, {"レース", 4}}}}; break;
    case 5: t = {{8, 16, L, {{"開催", 0}, {"クラス", 1}, {"年齢", 2}, {"レース", 3}}}}; break;
    case 6: t = {{8, 16, L, {{"クラス", 0}, {"レース名", 1}}}}; break;
    // The empty result tells condition_tables that there is no such page.
    default: return {};
    }
    // Kinds above 6 have already returned, so this means 4 to 6. The shared tables go after the
    // page's own one, which therefore stays first and is the one that opens a new line.
    if (page_kind >= 4)
        t.insert(t.end(), race.begin(), race.end());
    return t;
}

std::size_t longest(std::size_t least, const std::vector<std::string> &lines, std::initializer_list<int> which)
{
    // Sizes are in bytes, which is also how a printf field width counts, so the result can be used
    // directly as the width of a %-Ns field.
    for (int i : which)
        least = std::max(least, line(lines, i).size());
    return least;
}

// "%%-%ds" formatted with the width first, then the values.
std::string two(const char *form, std::size_t width, const std::string &a, const std::string &b)
{
    // The form is formatted twice. With width 24, "%%-%ds" becomes "%-24s" and "%%s" becomes "%s"
    // in the first pass, and the second fills in the values. The values are arguments and never
    // part of a form, so a percent sign inside one is printed as it is.
    const std::string f = qv::format(form, static_cast<int>(width));
    return qv::format(f.c_str(), a.c_str(), b.c_str());
}

std::string three(const char *form, std::size_t w1, std::size_t w2, const std::string &a, const std::string &b,
                  const std::string &c)
{
    // The same two passes as in two(), with separate widths for the left and middle values; the
    // third value ends the line and needs no padding.
    const std::string f = qv::format(form, static_cast<int>(w1), static_cast<int>(w2));
    return qv::format(f.c_str(), a.c_str(), b.c_str(), c.c_str());
}

void simple(std::vector<std::string> &out, const std::vector<std::string> &lines,
            std::initializer_list<std::pair<const char *, int>> rows)
{
    // A form must hold exactly one %s, as the line's text is the sole argument.
    for (const auto &r : rows)
        out.push_back(qv::format(r.first, line(lines, r.second).c_str()));
}

} // namespace

// Kind 18 gives an empty span here as unknown kinds do, so functions that also serve the run grid
// have to branch to run_layout() first.
std::span<const Column> columns(int kind)
{
    switch (kind) {
    case 13: return kHorses;
    case 14: return kSires;
    case 15: return kJockeys;
    case 16: return kStables;
    case 17: return kRaces;
    default: return {};
    }
}

const senreki::Layout &run_layout()
{
    // Built on the first call and then shared by the count, widths, titles and clicks of kind 18,
    // so that all of them see the same column order.
    static const senreki::Layout layout(senreki::kRuns);
    return layout;
}

int column_count(int kind) { return kind == 18 ? run_layout().count() : static_cast<int>(columns(kind).size()); }

// The person grids keep their name in column 0, so one column is enough. In the race grid the name
// is column 3, after date, meeting and race number, which makes four.
int fixed_columns(int kind) { return kind >= 17 ? 4 : 1; }

std::string kind_title(int kind)
{
    static const char *const kTitles[] = {"競走馬検索結果", "種牡馬検索結果", "騎手検索結果",
                                          "厩舎検索結果",   "成績検索結果",   "戦歴検索結果"};
    // The titles stand in kind order, so the array must have one entry for each kind from
    // kFirstKind to kLastKind. Kinds outside that range get an empty title.
    return kind >= kFirstKind && kind <= kLastKind ? kTitles[kind - kFirstKind] : "";
}

// The option matters for kind 18 alone; the other grids start with their table widths, and an
// unknown kind gives an empty list.
std::vector<long> initial_widths(int kind, std::string_view option)
{
    if (kind == 18)
        return run_layout().initial_widths(option);
    std::vector<long> w;
    for (const Column &c : columns(kind))
        w.push_back(c.width);
    return w;
}

std::string aptitude_key(std::string_view mark)
{
    // Text other than the three marks, the empty one included, keeps 9 and so ranks after them.
    int k = 9;
    if (mark == "◎")
        k = 0;
    else if (mark == "○")
        k = 1;
    else if (mark == "△")
        k = 2;
    // The fixed three digits make text order equal rank order: ◎ "000", ○ "001", △ "002", the rest
    // "009".
    return qv::format("%03d", k);
}

// Row ids count from 1. Races and runs show the list backwards: with 5 entries, row 1 is index 4
// and row 5 is index 0, while in the other grids row 1 is index 0. Nothing is clamped: row id 0
// gives count or -1, both outside the list, so the caller must check the range before using the
// index.
int row_index(int kind, int row_id, int count) { return kind >= 17 ? count - row_id : row_id - 1; }

bool title_cell(int kind, int column, ZbGridCellQuery &q)
{
    if (kind == 18) {
        // The layout translates the grid column into an entry number; a negative one means that
        // there is no such column.
        const int e = run_layout().entry(column);
        if (e < 0)
            return false;
        senreki::header_cell(e, q);
        return true;
    }
    const std::span<const Column> t = columns(kind);
    if (!inside(t, column))
        return false;
    const Column &c = t[static_cast<std::size_t>(column)];
    // Titles are written directly and not through put(), because they use the title's own
    // alignment and bold flag and carry no link format even in a link column.
    q.SetCellData(c.title, "", kBlack, kWhite, 0, align_format(c.title_align), c.bold ? 1 : 0);
    return true;
}

bool horse_cell(const ZHorseList &r, int column, ZbGridCellQuery &q)
{
    const std::span<const Column> t = kHorses;
    switch (column) {
    // The record's code travels as the second text of the name cell, here and in the sire, jockey
    // and stable grids.
    case 0: return put(t, column, q, r.getname(), r.getcode());
    case 1: return put(t, column, q, r.getseibetustring());
    // Padding to two places keeps ages in numeric order when compared as text, as " 9" comes
    // before "10".
    case 2: return put(t, column, q, qv::format("%2d", r.getage()));
    case 3: return put(t, column, q, r.getcolor());
    case 4: return put(t, column, q, r.getbirthday());
    case 5: return put(t, column, q, r.getumakigou());
    case 6: return put(t, column, q, r.getstable());
    case 7: return put(t, column, q, r.getfather());
    case 8: return put(t, column, q, r.getmother());
    case 9: return put(t, column, q, r.getmothers_father());
    case 10: return put(t, column, q, r.getmothers_mother());
    case 11: return put(t, column, q, r.getowner());
    case 12: return put(t, column, q, r.getseisansya());
    case 13: return put(t, column, q, r.getsanchi());
    case 14: return put(t, column, q, r.getrplize(), number(r.getrplizenum()));
    case 15: return put(t, column, q, r.getaplize(), number(r.getaplizenum()));
    case 16: return put(t, column, q, r.getsrplize(), number(r.getsrplizenum()));
    case 17: return put(t, column, q, r.getsaplize(), number(r.getsaplizenum()));
    case 18: return put(t, column, q, r.getaddplize(), number(r.getaddplizenum()));
    case 19: return put(t, column, q, r.getwin2p(), number(r.getwin2pnum()));
    case 20: return put(t, column, q, r.getwin3p(), number(r.getwin3pnum()));
    case 21: return put(t, column, q, r.getchakudosu());
    // The finishing counts are a composite text, so no single number goes with them.
    case 22: return put(t, column, q, r.getskill_ho(), aptitude_key(r.getskill_ho()));
    // The mark is what is shown, and its rank key goes along as the second text, since the marks
    // themselves do not sort from best to worst.
    case 23: return put(t, column, q, r.getskill_hd(), aptitude_key(r.getskill_hd()));
    case 24: return put(t, column, q, r.getskill_so(), aptitude_key(r.getskill_so()));
    case 25: return put(t, column, q, r.getskill_sd(), aptitude_key(r.getskill_sd()));
    default: return false;
    }
}

bool sire_cell(const ZSireList &r, int column, ZbGridCellQuery &q)
{
    const std::span<const Column> t = kSires;
    switch (column) {
    case 0: return put(t, column, q, r.getname(), r.getcode());
    case 1: return put(t, column, q, qv::format("%2d", r.getage()));
    case 2: return put(t, column, q, r.getcolor());
    case 3: return put(t, column, q, qv::format("%d年", r.getbirthyear()));
    case 4: return put(t, column, q, r.getfather());
    case 5: return put(t, column, q, r.getmother());
    case 6: return put(t, column, q, r.getsanchi());
    case 7: return put(t, column, q, r.getwin1p(), number(r.getwin1pnum()));
    case 8: return put(t, column, q, r.getwin2p(), number(r.getwin2pnum()));
    case 9: return put(t, column, q, r.getwin3p(), number(r.getwin3pnum()));
    case 10: return put(t, column, q, r.getskill_dirt(), aptitude_key(r.getskill_dirt()));
    case 11: return put(t, column, q, r.getskill_omo(), aptitude_key(r.getskill_omo()));
    default: return false;
    }
}

bool jockey_cell(const ZJockeyList &r, int column, ZbGridCellQuery &q)
{
    const std::span<const Column> t = kJockeys;
    switch (column) {
    case 0: return put(t, column, q, r.getname(), r.getcode());
    case 1: return put(t, column, q, r.getkana());
    case 2: return put(t, column, q, qv::format("%2d", r.getage()));
    case 3: return put(t, column, q, r.getbirthday());
    case 4: return put(t, column, q, r.getshozokustring());
    case 5: return put(t, column, q, r.getstable_l());
    case 6: return put(t, column, q, r.getqualify());
    case 7: return put(t, column, q, r.getfirstyear());
    case 8: return put(t, column, q, r.getminarai());
    // Columns 9 to 20 become offsets 0 to 11; a column outside the table also arrives here and is
    // refused by person_tail.
    default: return person_tail(t, r, column, 9, q);
    }
}

bool stable_cell(const ZStableList &r, int column, ZbGridCellQuery &q)
{
    const std::span<const Column> t = kStables;
    switch (column) {
    case 0: return put(t, column, q, r.getname(), r.getcode());
    case 1: return put(t, column, q, r.getkana());
    case 2: return put(t, column, q, qv::format("%2d", r.getage()));
    case 3: return put(t, column, q, r.getbirthday());
    case 4: return put(t, column, q, r.getshozokustring());
    case 5: return put(t, column, q, r.getfirstyear());
    // The shared columns start at 6 here, so 6 to 17 become offsets 0 to 11.
    default: return person_tail(t, r, column, 6, q);
    }
}

bool race_cell(const ZRaceList &r, int column, ZbGridCellQuery &q)
{
    const std::span<const Column> t = kRaces;
    const int d = r.getdate();
    // Writes a popularity cell: the text itself decides its colour, red, blue or green for the
    // first three and black beyond.
    auto pop = [&](const std::string &s) { return put(t, column, q, s, {}, popularity_color(s)); };
    switch (column) {
    // The date is one decimal number: 20240105 gives 20240105 / 10000 = 2024, 202401 % 100 = 1 and
    // 20240105 % 100 = 5, shown as 2024/01/05. The race code accompanies the first four columns,
    // the same ones that fixed_columns counts for this grid.
    case 0: return put(t, column, q, qv::format("%4d/%02d/%02d", d / 10000, d / 100 % 100, d % 100), r.getcode());
    case 1: return put(t, column, q, r.getskaisai(), r.getcode());
    case 2: return put(t, column, q, r.getraceno(), r.getcode());
    case 3: return put(t, column, q, r.getname(), r.getcode());
    case 4: return put(t, column, q, qv::format("%2d", r.gethorsecount()));
    case 5: return put(t, column, q, r.getdistance());
    case 6: return put(t, column, q, r.getcourse());
    case 7: return put(t, column, q, r.getw1uno());
    case 8: return put(t, column, q, r.getw2uno());
    case 9: return put(t, column, q, r.getw3uno());
    case 10: return put(t, column, q, r.gettan());
    case 11: return put(t, column, q, r.getfuku1());
    case 12: return put(t, column, q, r.getfuku2());
    case 13: return put(t, column, q, r.getfuku3());
    case 14: return put(t, column, q, r.getwakuren());
    case 15: return put(t, column, q, r.getumaren());
    case 16: return pop(r.getumanin());
    // The three wide pairs follow the titles: getwide1 is first with second, getwide2 first with
    // third, getwide3 second with third.
    case 17: return put(t, column, q, r.getwide1h());
    case 18: return pop(r.getwide1n());
    case 19: return put(t, column, q, r.getwide2h());
    case 20: return pop(r.getwide2n());
    case 21: return put(t, column, q, r.getwide3h());
    case 22: return pop(r.getwide3n());
    case 23: return put(t, column, q, r.getumatan());
    case 24: return pop(r.getutnnin());
    case 25: return put(t, column, q, r.getsanren());
    case 26: return pop(r.getsrnnin());
    default: return false;
    }
}

Click click(int kind, const ZbGridClickInfo &info)
{
    if (kind == 18)
        return senreki::click(run_layout(), info);
    const std::span<const Column> t = columns(kind);
    // Row id 0 is let through although row_index has no data row for it; negative rows and columns
    // outside the table give an empty Click.
    if (info.row_id < 0 || !inside(t, info.column))
        return {};
    return senreki::column_click(t[static_cast<std::size_t>(info.column)], info);
}

std::vector<HeaderTable> condition_tables(int page_kind, const std::vector<std::string> &lines, int count,
                                          bool with_count, const Measure &measure)
{
    std::vector<HeaderTable> out;
    const std::vector<TableSpec> specs = page_tables(page_kind);
    // An unknown page stays entirely empty, even when the count was asked for.
    if (specs.empty())
        return out;
    for (std::size_t i = 0; i < specs.size(); ++i)
        out.push_back(make_table(specs[i], lines, i == 0, measure));
    // The count is a table of its own with a single cell and no label. It does not open a new
    // line, so it continues after the page's last table.
    if (with_count) {
        HeaderTable t;
        t.new_line = false;
        t.rows = 1;
        t.widths = {12};
        t.cells.push_back({0, 0, 0, qv::format("%d件", count), false, R});
        out.push_back(std::move(t));
    }
    return out;
}

// Appends to out without clearing it. with_title controls both the heading at the top and the
// count line at the bottom, so a caller that leaves the title out gets the conditions alone.
int condition_text(int page_kind, const std::vector<std::string> &lines, const std::string &title, int count,
                   bool with_title, std::vector<std::string> &out)
{
    if (with_title) {
        out.push_back(title);
        out.push_back(" ");
    }
    const auto l = [&](int i) { return line(lines, i); };
    // Shared by pages 1 to 3, whose labels are padded to the same length; the other pages have
    // shorter labels and write their own count line.
    const char *person_count = "  検索件数        : %d件";
    switch (page_kind) {
    case 0: {
        const std::size_t w = longest(24, lines, {0, 1, 2, 3, 4, 5, 13, 14, 15, 16, 17, 18});
        out.push_back(two("  競走馬名:%%-%ds  本賞金      :%%s", w, l(0), l(9)));
        out.push_back(two("  性別    :%%-%ds  獲得賞金    :%%s", w, l(1), l(10)));
        out.push_back(two("  年齢    :%%-%ds  障害本賞金  :%%s", w, l(2), l(11)));
        out.push_back(two("  毛色    :%%-%ds  障害獲得賞金:%%s", w, l(3), l(12)));
        out.push_back(two("  所属    :%%-%ds  勝率        :%%s", w, l(4), l(6)));
        out.push_back(two("  馬記号  :%%-%ds  連対率      :%%s", w, l(5), l(7)));
        out.push_back(two("  父馬    :%%-%ds  複勝率      :%%s", w, l(13), l(8)));
        simple(out, lines,
               {{"  母馬    :%s", 14},
                {"  厩舎    :%s", 15},
                {"  馬主    :%s", 16},
                {"  生産地  :%s", 17},
                {"  生産者  :%s", 18}});
        if (with_title)
            out.push_back(qv::format("  検索件数: %d件", count));
        break;
    }
    case 1:
        simple(out, lines,
               {{"  種牡馬名        :%s", 0},
                {"  年齢            :%s", 1},
                {"  毛色            :%s", 2},
                {"  距離適性        :%s", 3},
                {"  ダート巧拙      :%s", 4},
                {"  重馬場巧拙      :%s", 5},
                {"  父馬            :%s", 9},
                {"  母馬            :%s", 10},
                {"  産地            :%s", 11},
                {"  本年度産駒勝率  :%s", 6},
                {"  本年度産駒連対率:%s", 7},
                {"  本年度産駒複勝率:%s", 8}});
        if (with_title)
            out.push_back(qv::format(person_count, count));
        break;
    case 2:
        simple(out, lines,
               {{"  騎手名          :%s", 0},
                {"  年齢            :%s", 1},
                {"  所属            :%s", 2},
                {"  騎乗資格        :%s", 3},
                {"  見習区分        :%s", 4},
                {"  厩舎            :%s", 12},
                {"  本年度平地本賞金:%s", 9},
                {"  本年度障害本賞金:%s", 10},
                {"  本年度本賞金    :%s", 11},
                {"  勝利数          :%s", 5},
                {"  勝率            :%s", 6},
                {"  連対率          :%s", 7},
                {"  複勝率          :%s", 8}});
        if (with_title)
            out.push_back(qv::format(person_count, count));
        break;
    case 3:
        simple(out, lines,
               {{"  調教師名        :%s", 0},
                {"  年齢            :%s", 1},
                {"  所属            :%s", 2},
                {"  本年度平地本賞金:%s", 7},
                {"  本年度障害本賞金:%s", 8},
                {"  本年度本賞金    :%s", 9},
                {"  勝利数          :%s", 3},
                {"  勝率            :%s", 4},
                {"  連対率          :%s", 5},
                {"  複勝率          :%s", 6}});
        if (with_title)
            out.push_back(qv::format(person_count, count));
        break;
    case 4:
    case 5:
    case 6: {
        if (page_kind == 4)
            simple(out, lines,
                   {{"  日付    :%s", 0},
                    {"  競馬場  :%s", 1},
                    {"  クラス  :%s", 2},
                    {"  年齢    :%s", 3},
                    {"  レース  :%s", 4}});
        else if (page_kind == 5)
            simple(out, lines,
                   {{"  開催    :%s", 0}, {"  クラス  :%s", 1}, {"  年齢    :%s", 2}, {"  レース  :%s", 3}});
        else
            simple(out, lines, {{"  クラス  :%s", 0}, {"  レース名:%s", 1}});
        // The left and middle values are measured separately, so a long value in one does not
        // widen the other. The right-hand values end their lines and are not measured.
        const std::size_t w1 = longest(24, lines, {5, 6, 7, 8, 9});
        const std::size_t w2 = longest(24, lines, {10, 11, 12, 13, 14});
        out.push_back(three("  馬場    :%%-%ds  出走頭数:%%-%ds  単勝  :%%s", w1, w2, l(5), l(10), l(15)));
        out.push_back(three("  周回    :%%-%ds  馬場状態:%%-%ds  複勝  :%%s", w1, w2, l(6), l(11), l(16)));
        out.push_back(three("  内外    :%%-%ds  ペース  :%%-%ds  枠連  :%%s", w1, w2, l(7), l(12), l(17)));
        out.push_back(three("  コース  :%%-%ds  天気    :%%-%ds  馬連  :%%s", w1, w2, l(8), l(13), l(18)));
        out.push_back(three("  距離    :%%-%ds  展開    :%%-%ds  ワイド:%%s", w1, w2, l(9), l(14), l(19)));
        // The right column has seven entries against five in the others, so the last two lines pad
        // a blank to w1 and w2, with spaces in place of the labels, to keep 馬単 and ３連複 aligned
        // with the bets above.
        out.push_back(three("           %%-%ds           %%-%ds  馬単  :%%s", w1, w2, " ", " ", l(20)));
        out.push_back(three("           %%-%ds           %%-%ds  ３連複:%%s", w1, w2, " ", " ", l(21)));
        if (with_title)
            out.push_back(qv::format("  検索件数: %d件", count));
        break;
    }
    default: break;
    }
    // The closing blank line is added for unknown pages as well, so the function always appends at
    // least one line.
    out.push_back(" ");
    // This is the size of the whole vector, so lines that were in out before the call are counted
    // too.
    return static_cast<int>(out.size());
}

} // namespace qv::desk::find
