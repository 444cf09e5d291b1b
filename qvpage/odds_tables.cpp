// The racing odds tables: triangles, the exacta square and numbered lists,
// each one table item filled with numbers in the bracket colours.
#include "qvpage/page_model.h"

#include "qvutil/boundary.h"
#include "platform/cp932.h"

#include <cstdio>
#include <vector>

namespace {

// Colours keep red in the lowest byte: red is 0x0000FF and blue 0xFF0000. Bracket 0 is white on
// white, so a number drawn in it does not show.
struct BracketColor {
    qv::ColorRef text, back;
};

// Brackets 0 (none) and 1 to 8: white, black, red, blue, yellow, green,
// orange, pink.
constexpr BracketColor bracket_colors[9] = {
    {0xFFFFFF, 0xFFFFFF}, {0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0xFFFFFF, 0x0000FF}, {0xFFFFFF, 0xFF0000},
    {0x000000, 0x00FFFF}, {0xFFFFFF, 0x008000}, {0xFFFFFF, 0x0080FF}, {0x000000, 0xF9D6FF},
};

constexpr qv::ColorRef header_text = 0xFFFFFF;
constexpr qv::ColorRef header_back = 0x7B7D7B;
constexpr int flat = 2; // border: all edges in the cell's back colour
constexpr int left = 0, centre = 1, right = 2;

// The bracket is used directly as an index, so bracket_of has to stay within 0 to 8.
const BracketColor &colors_of(int horse, int runners) { return bracket_colors[bracket_of(horse, runners)]; }

// Pads to two characters, so 7 becomes " 7" and lines up with 12.
std::string num2(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", n);
    return buf;
}

// A number cell of a horse in its bracket colours.
void horse_cell(PageObject *page, PageTable *t, int first_col, int last_col, int row, int align, int horse, int runners,
                int brackets_as_horses = 0)
{
    // With brackets_as_horses set, the number is itself a bracket and indexes the colours
    // directly; it must then be 0 to 8, and runners plays no part.
    const BracketColor &c = brackets_as_horses ? bracket_colors[horse] : colors_of(horse, runners);
    SetTableItemEx(page, t, nullptr, c.text, c.back, first_col, last_col, row, align, flat, num2(horse).c_str(), 0,
                   nullptr);
}

void header_cell(PageObject *page, PageTable *t, int first_col, int last_col, const char *text)
{
    SetTableItemEx(page, t, nullptr, header_text, header_back, first_col, last_col, 0, centre, flat, text, 0, nullptr);
}

// The column count is taken from the widths, so the two cannot disagree.
PageTable *table_of(PageObject *page, const qv::Font *font, int rows, const std::vector<int> &widths)
{
    return MakeTable(page, font, rows, static_cast<int>(widths.size()), widths.data());
}

// Repeats a number column and an odds column: pairs_of(2, 2, 4) gives 2, 4, 2, 4.
std::vector<int> pairs_of(int pairs, int number, int odds)
{
    std::vector<int> w;
    for (int i = 0; i < pairs; ++i) {
        w.push_back(number);
        w.push_back(odds);
    }
    return w;
}

// Passes on the result of SetTableItem, which the setters below return or combine as their own.
int odds_cell(PageObject *page, PageTable *t, int col, int row, const char *odds, qv::ColorRef text, qv::ColorRef back)
{
    return SetTableItem(page, t, nullptr, text, back, col, row, right, flat, odds, 0, nullptr);
}

// The qv:: prefix calls the library's function; without it this one would call itself. Above 18
// runners the result is 0, which leaves the bracket table without numbers and makes its setter
// refuse any pair.
int brackets_in_use(int runners) { return runners > 18 ? 0 : qv::brackets_in_use(runners); }

} // namespace

int bracket_of(int horse, int runners)
{
    // The odds tables have room for 18 runners.
    return runners > 18 ? 0 : qv::bracket_of(horse, runners);
}

namespace {

// Folds the triangle of pairs into eight column pairs. Horses 1 to 8 head them from left to right,
// and 9 to 16 fill the space underneath from right to left, so horses i and 17 - i share a column
// pair. SetQuinellaOddsItem repeats this arithmetic, so the two must change together.
PageTable *quinella_table(PageObject *page, const qv::Font *font, int runners, int kind)
{
    PageTable *t = table_of(page, font, 23, pairs_of(8, 2, kind == 0 ? 4 : 9));
    if (!t)
        return nullptr;
    int n = runners;
    // The last horse has no higher partner, so it gets no column of its own.
    for (int i = 1; i <= std::min(8, n - 1); ++i) {
        int col = 2 * (i - 1);
        horse_cell(page, t, col, col + 1, 0, centre, i, n);
        for (int k = i + 1; k <= n; ++k)
            horse_cell(page, t, col, col, k - i, right, k, n);
    }
    if (n >= 10)
        for (int f = 9; f <= std::min(n - 1, 16); ++f) {
            // Horse 9 goes under horse 8. With 18 runners, 8 ends in row 10 with partner 18, 9 is
            // the heading in row 11, and its partners 10 to 18 take rows 12 to 20.
            int col = 2 * (16 - f);
            horse_cell(page, t, col, col + 1, f + 2, centre, f, n);
            for (int k = f + 1; k <= n; ++k)
                horse_cell(page, t, col, col, k + 2, right, k, n);
        }
    if (n == 18) {
        // Horse 17 has no column pair left: the formula above would give column -2. Its single
        // pair, 17-18, goes below horse 16, whose partners end in row 20, and fills the last two
        // of the 23 rows.
        horse_cell(page, t, 0, 1, 21, centre, 17, n);
        horse_cell(page, t, 0, 0, 22, right, 18, n);
    }
    NewLine(page);
    return t;
}

// The same folding with four column pairs, where brackets p and 9 - p share one. Unlike horses, a
// bracket can pair with itself, so q starts at p.
PageTable *bracket_quinella_table(PageObject *page, const qv::Font *font, int runners)
{
    PageTable *t = table_of(page, font, 11, pairs_of(4, 2, 4));
    if (!t)
        return nullptr;
    int b = brackets_in_use(runners);
    for (int p = 1; p <= std::min(b, 4); ++p) {
        int col = 2 * (p - 1);
        horse_cell(page, t, col, col + 1, 0, centre, p, runners, 1);
        for (int q = p; q <= b; ++q)
            horse_cell(page, t, col, col, q - p + 1, right, q, runners, 1);
    }
    // With eight brackets, bracket 4 ends in row 5; bracket 5 follows as the heading in row 6, and
    // its partners 5 to 8 take rows 7 to 10.
    for (int p = 5; p <= b; ++p) {
        int col = 2 * (8 - p);
        horse_cell(page, t, col, col + 1, p + 1, centre, p, runners, 1);
        for (int q = p; q <= b; ++q)
            horse_cell(page, t, col, col, q + 2, right, q, runners, 1);
    }
    NewLine(page);
    return t;
}

// Order matters here, so the table is a full square with a column pair and a row for each runner.
// The diagonal, a horse with itself, gets its number too.
PageTable *uni_quinella_table(PageObject *page, const qv::Font *font, int n)
{
    PageTable *t = table_of(page, font, n + 1, pairs_of(n, 2, 4));
    if (!t)
        return nullptr;
    for (int i = 1; i <= n; ++i) {
        int col = 2 * (i - 1);
        horse_cell(page, t, col, col + 1, 0, centre, i, n);
        for (int k = 1; k <= n; ++k)
            horse_cell(page, t, col, col, k, right, k, n);
    }
    NewLine(page);
    return t;
}

} // namespace

PageTable *MakeQuinellaOddsTableEx(PageObject *page, const qv::Font *font, int runners, int kind)
{
    if (!page || (kind != 0 && kind != 1))
        return nullptr;
    // An exception while building ends here as a null result and does not reach the caller.
    return qv::no_throw([&] { return quinella_table(page, font, runners, kind); }, nullptr);
}

PageTable *MakeQuinellaOddsTable(PageObject *page, const qv::Font *font, int runners)
{
    return MakeQuinellaOddsTableEx(page, font, runners, 0);
}

PageTable *MakeWideOddsTable(PageObject *page, const qv::Font *font, int runners)
{
    // Kind 1 differs from kind 0 only in the odds columns, 9 wide instead of 4. The cells lie in
    // the same places, so SetQuinellaOddsItem fills this table as well.
    return MakeQuinellaOddsTableEx(page, font, runners, 1);
}

int SetQuinellaOddsItem(PageObject *page, PageTable *table, const qv::Font *, int runners, int first, int second,
                        const char *odds, qv::ColorRef text, qv::ColorRef back)
{
    // The smaller number must come first: 3 and 7 are accepted, 7 and 3 return 0.
    if (!(0 < first && first < second && second <= runners))
        return 0;
    int col, row;
    // Must match quinella_table, with the odds one column right of the partner's number. The pair
    // 3-7 goes to column 5, row 4; the pair 9-12 to column 15, row 14.
    if (first <= 8) {
        col = 2 * first - 1;
        row = second - first;
    } else if (first <= 16) {
        col = 33 - 2 * first;
        row = second + 2;
    } else {
        col = 1;
        row = 22;
    }
    return odds_cell(page, table, col, row, odds, text, back);
}

PageTable *MakeBQuinellaOddsTable(PageObject *page, const qv::Font *font, int runners)
{
    if (!page)
        return nullptr;
    return qv::no_throw([&] { return bracket_quinella_table(page, font, runners); }, nullptr);
}

int SetBQuinellaOddsItem(PageObject *page, PageTable *table, const qv::Font *, int runners, int first, int second,
                         const char *odds, qv::ColorRef text, qv::ColorRef back)
{
    // Equal brackets are accepted here, and the upper limit is the number of brackets in use, not
    // of runners.
    if (!(0 < first && first <= second && second <= brackets_in_use(runners)))
        return 0;
    int col, row;
    // Follows bracket_quinella_table: 2-8 goes to column 3, row 7, and 5-5 to column 7, row 7.
    if (first <= 4) {
        col = 2 * first - 1;
        row = second - first + 1;
    } else {
        col = 17 - 2 * first;
        row = second + 2;
    }
    return odds_cell(page, table, col, row, odds, text, back);
}

PageTable *MakeUniQuinellaOddsTable(PageObject *page, const qv::Font *font, int runners)
{
    if (!page || runners < 0)
        return nullptr;
    return qv::no_throw([&] { return uni_quinella_table(page, font, runners); }, nullptr);
}

int SetUniQuinellaOddsItem(PageObject *page, PageTable *table, const qv::Font *, int runners, int column_horse,
                           int row_horse, const char *odds, qv::ColorRef text, qv::ColorRef back)
{
    if (column_horse < 1 || column_horse > runners || row_horse < 1 || row_horse > runners)
        return 0;
    // Swapping the two horses gives another cell: column horse 3 with row horse 5 is column 5, row
    // 5, the reverse is column 9, row 3.
    return odds_cell(page, table, 2 * column_horse - 1, row_horse, odds, text, back);
}

namespace {

// Groups of a list: (c + 19) / 20, at most max; rows 21 (a header and 20
// entries) unless the entries overflow max groups.
void list_shape(int entries, int max_groups, int *groups, int *rows)
{
    *groups = (entries + 19) / 20;
    *rows = 21;
    // Past the limit the groups grow longer instead of more numerous. With 306 entries and at most
    // 15 groups, the 16 groups needed become 15, and (3060 / 15 + 9) / 10 + 1 gives 22 rows, the
    // header included.
    if (*groups > max_groups) {
        *groups = max_groups;
        *rows = (10 * entries / max_groups + 9) / 10 + 1;
    }
}

// The cell of list entry index: group index / (rows - 1), row index %
// (rows - 1) + 1. False for a negative index or a table without entry rows.
bool list_slot(const PageTable *t, int index, int group_width, int *col, int *row)
{
    // A table with one row has a header and no entries; it is refused because the division below
    // would be by zero.
    if (!t || index < 0 || t->rows < 2)
        return false;
    // The group length is read from the table, so callers need not pass the number of entries
    // again. With 21 rows and groups 2 wide, index 45 lands in column 4, row 6.
    int r = t->rows - 1;
    *col = group_width * (index / r);
    *row = index % r + 1;
    return true;
}

} // namespace

PageTable *MakeOddsTable2(PageObject *page, const qv::Font *font, int entries, int kind)
{
    if (!page || entries < 0 || (kind != 0 && kind != 1))
        return nullptr;
    int groups, rows;
    // The wider odds columns of kind 1 leave room for 9 groups instead of 15.
    list_shape(entries, kind == 0 ? 15 : 9, &groups, &rows);
    return qv::no_throw(
        [&]() -> PageTable * {
            PageTable *t = table_of(page, font, rows, pairs_of(groups, 8, kind == 0 ? 4 : 9));
            if (!t)
                return nullptr;
            for (int g = 0; g < groups; ++g) {
                header_cell(page, t, 2 * g, 2 * g, "No");
                header_cell(page, t, 2 * g + 1, 2 * g + 1, "ｵｯｽﾞ");
            }
            NewLine(page);
            return t;
        },
        nullptr);
}

int SetOddsItem2(PageObject *page, PageTable *table, const qv::Font *, int, int index, int first, int second, int third,
                 int separator, const char *odds, qv::ColorRef text, qv::ColorRef back)
{
    int col, row;
    if (first < 1 || second < 1 || !list_slot(table, index, 2, &col, &row))
        return 0;
    char label[64];
    char sep = static_cast<char>(separator);
    // A third number of 0 means a bet on two numbers, and the label then has one separator.
    if (third != 0)
        std::snprintf(label, sizeof label, "%2d%c%2d%c%2d", first, sep, second, sep, third);
    else
        std::snprintf(label, sizeof label, "%2d%c%2d", first, sep, second);
    // Both cells are set before the results are combined, so a label that fails does not keep the
    // odds from being written.
    int a = SetTableItem(page, table, nullptr, header_text, header_back, col, row, centre, flat, label, 0, nullptr);
    int b = odds_cell(page, table, col + 1, row, odds, text, back);
    return a && b ? 1 : 0;
}

PageTable *MakeThreeOddsTable(PageObject *page, const qv::Font *font, int runners)
{
    if (!page || runners < 0)
        return nullptr;
    int n = runners;
    // The number of ways to choose three of n horses: 18 runners give 816. At 20 groups that makes
    // 42 rows, 41 of them for entries.
    int entries = n >= 3 ? (n - 2) * (n - 1) * n / 6 : 0;
    int groups, rows;
    list_shape(entries, 20, &groups, &rows);
    return qv::no_throw(
        [&]() -> PageTable * {
            std::vector<int> widths;
            // A group has three narrow number columns and one for the odds; the "No" heading spans
            // the first three.
            for (int g = 0; g < groups; ++g)
                widths.insert(widths.end(), {2, 2, 2, 4});
            PageTable *t = table_of(page, font, rows, widths);
            if (!t)
                return nullptr;
            for (int g = 0; g < groups; ++g) {
                header_cell(page, t, 4 * g, 4 * g + 2, "No");
                header_cell(page, t, 4 * g + 3, 4 * g + 3, "ｵｯｽﾞ");
            }
            NewLine(page);
            return t;
        },
        nullptr);
}

int SetThreeOddsItem(PageObject *page, PageTable *table, const qv::Font *, int runners, int index, int first,
                     int second, int third, const char *odds, qv::ColorRef text, qv::ColorRef back)
{
    int col, row;
    if (first < 1 || second < 1 || !list_slot(table, index, 4, &col, &row))
        return 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", first);
    // The first horse is drawn in the header colours, the other two in their bracket colours.
    // Combining with &= lets the remaining cells be set even when one fails.
    int ok = SetTableItem(page, table, nullptr, header_text, header_back, col, row, centre, flat, buf, 0, nullptr);
    const int others[2] = {second, third};
    for (int i = 0; i < 2; ++i) {
        const BracketColor &c = colors_of(others[i], runners);
        std::snprintf(buf, sizeof buf, "%d", others[i]);
        ok &= SetTableItem(page, table, nullptr, c.text, c.back, col + 1 + i, row, centre, flat, buf, 0, nullptr);
    }
    ok &= odds_cell(page, table, col + 3, row, odds, text, back);
    return ok ? 1 : 0;
}
