// The prediction window's texts, header tables, print text and grid cells.
#include "qvdesk/yosou_model.h"

#include "qvdesk/denma_cells.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvutil/qvutil.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv::desk::yosou {

namespace {

using qv::format;

// Background of the total grid's score and place columns, the two that hold an outcome rather than
// a runner's data.
constexpr unsigned long kLightYellow = rgb(254, 254, 173);
// The fixed columns ahead of the items. The total grid puts two mark columns (2 and 3) between the
// horse number and the name, so its columns 4 to 6 are the item grids' 2 to 4. The header, width
// and sort tables below are indexed by these columns and must change together with the counts.
constexpr int kTotalFixed = 7;
constexpr int kItemFixed = 5;

// These four clamps turn the counts of a result into safe loop bounds: the arrays of ZTheoryResult
// have fixed sizes, so a count below 0 or above the array's size must not reach an index.
int runners(const ZTheoryResult &r) { return std::clamp(r.horsecount, 0, ZTheoryResult::kRunners); }
int items(const ZTheoryResult &r) { return std::clamp(r.itemcount, 0, ZTheoryResult::kItems); }
int bets(const ZTheoryResult &r) { return std::clamp(r.kaimecount, 0, ZTheoryResult::kBets); }
int columns_of(const ZTheoryResult &r, int k) { return std::clamp(r.itemcolumns[k], 0, ZTheoryResult::kColumns); }

// The print form of a bet: each number after a blank.
std::string bet_print(int code)
{
    // The size of the code tells its form, so the tests must run in this order: 1000005 gives "
    // 5", 13 gives " 1-3", 102 gives "  1- 2" and 10203 gives "  1- 2- 3".
    if (code > 1000000)
        return format(" %2d", code - 1000000);
    if (code < 100)
        return format(" %1d-%1d", code / 10, code % 10);
    if (code <= 10000)
        return format(" %2d-%2d", code / 100, code % 100);
    return format(" %2d-%2d-%2d", code / 10000, code / 100 % 100, code % 100);
}

std::string runner_line(const ZTheoryResult &r, bool dated)
{
    if (dated)
        return format("%s %s %s%s %dm %d頭", r.date.c_str(), r.jouken.c_str(), r.course.c_str(), r.lr.c_str(),
                      r.distance, r.horsecount);
    return format("%s%s %dm %d頭", r.course.c_str(), r.lr.c_str(), r.distance, r.horsecount);
}

// A label starts one column wide, with its first and last column equal; header_tables widens the
// bet type's label afterwards through its last field.
HeaderCell label(int row, int col, std::string text) { return {row, col, col, std::move(text), true}; }
HeaderCell value(int row, int first, int last, std::string text)
{
    // An empty text becomes one blank, so a value cell never carries an empty string.
    return {row, first, last, text.empty() ? " " : std::move(text), false};
}

// Weights are stored in tenths, and a whole number loses its decimal: 550 gives "55", 555 gives
// "55.5".
std::string weight_text(int tenths)
{
    return tenths % 10 == 0 ? format("%d", tenths / 10) : format("%d.%d", tenths / 10, tenths % 10);
}

// The runner cells both grids share: 枠 馬 馬名 騎手 斤量 (0 to 4).
void runner_cell(const ZTheoryResult &r, int i, int which, ZbGridCellQuery &q)
{
    switch (which) {
    case 0: {
        const int w = r.waku[i];
        // A bracket below 1 means none is drawn yet or known; the cell stays blank and white, and
        // frame_cell is not asked for a colour.
        if (w < 1) {
            q.SetCellData("", "", kBlack, kWhite, 0, qv::dt::center, 1);
            return;
        }
        const DenmaCell c = frame_cell(w);
        q.SetCellData(c.text, "", static_cast<std::uint32_t>(c.text_colour), static_cast<std::uint32_t>(c.back_colour),
                      0, qv::dt::center, 1);
        return;
    }
    case 1: q.SetCellData(format("%d", r.umaban[i]), "", kBlack, kWhite, 0, qv::dt::center, 0); return;
    // The second text is the horse code, which name_click reads back from the clicked cell to
    // build the link. The jockey cell below works the same way, so an empty code leaves the name
    // without a link.
    case 2: q.SetCellData(r.horsename[i], r.horsecode[i], kBlack, kWhite, 1, qv::dt::left, 0); return;
    case 3: q.SetCellData(r.jockeyname[i], r.jockeycode[i], kBlack, kWhite, 1, qv::dt::left, 0); return;
    default: q.SetCellData(weight_text(r.kinryo[i]), "", kBlack, kWhite, 0, qv::dt::center, 0); return;
    }
}

// A rank cell: "%2d" with the key "%02d", empty with "99" for no rank.
void rank_cell(int rank, ZbGridCellQuery &q, unsigned long back = kWhite)
{
    // The key has two digits so that ranks compare correctly as text ("02" before "10"), and "99"
    // puts a runner without a rank behind the others.
    if (rank <= 0)
        q.SetCellData("", "99", kBlack, static_cast<std::uint32_t>(back), 0, qv::dt::center, 0);
    else
        q.SetCellData(format("%2d", rank), format("%02d", rank), kBlack, static_cast<std::uint32_t>(back), 0,
                      qv::dt::center, 0);
}

// The stored mark: its symbol and sort key (1 to 5, 7 for 消, 6 others).
void mark_cell_of(int mark, ZbGridCellQuery &q)
{
    static const char *const kMarks[] = {"◎", "○", "▲", "△", "×"};
    std::string text, key = "6";
    if (mark >= 1 && mark <= 5) {
        text = kMarks[mark - 1];
        key = format("%d", mark);
    } else if (mark == 10) {
        text = "消";
        key = "7";
    }
    q.SetCellData(text, key, kBlack, kWhite, 0, qv::dt::center, 0);
}

// The k-th two-byte mark of the mark string (1 the first); blanks past it.
std::string theory_mark(const std::string &exmark, int k)
{
    // Marks lie side by side at two bytes each: rank 1 takes bytes 0 and 1, rank 3 takes bytes 4
    // and 5. For k below 1 this offset wraps around as an unsigned value, but the test of k comes
    // first in the next line and returns before it is used.
    const std::size_t at = static_cast<std::size_t>(k - 1) * 2;
    if (k < 1 || at + 2 > exmark.size())
        return "  ";
    // A line end caught inside the two bytes is not a mark; it would otherwise be drawn in the
    // grid, so blanks replace it.
    const std::string m = exmark.substr(at, 2);
    return m.find_first_of("\r\n") == std::string::npos ? m : "  ";
}

// The first three ranks have a colour of their own; rank 4 and below, and a runner without a rank,
// share the last one.
unsigned long bar_colour(int rank)
{
    switch (rank) {
    case 1: return rgb(249, 40, 5);
    case 2: return rgb(23, 31, 238);
    case 3: return rgb(0, 166, 56);
    default: return rgb(255, 168, 31);
    }
}

// An item text: a trend picture for "$1" to "$5", empty with "$9" for
// another "$" text, else the text right-aligned when it starts with a blank
// or a digit.
void item_text_cell(const std::string &t, const TrendImages &images, ZbGridCellQuery &q)
{
    if (!t.empty() && t[0] == '$') {
        // Only a text of exactly two bytes can name a picture: "$3" gives 3 and images[2], while
        // "$12" gives 0 and falls through to the empty cell.
        const int n = t.size() == 2 ? t[1] - '0' : 0;
        // A picture that is not loaded (0) also falls through, so its cell is empty and has the
        // key "$9" instead of its own number.
        if (n >= 1 && n <= 5 && images[static_cast<std::size_t>(n - 1)] != 0) {
            q.SetCellData(qv::grid::picture_text(images[static_cast<std::size_t>(n - 1)]), t, kBlack, kWhite, 0,
                          qv::dt::center, 0, qv::grid::CellKind::Picture);
            return;
        }
        q.SetCellData("", "$9", kBlack, kWhite, 0, qv::dt::center, 0);
        return;
    }
    const bool right = !t.empty() && (t[0] == ' ' || (t[0] >= '0' && t[0] <= '9'));
    q.SetCellData(t, t, kBlack, kWhite, 0, right ? qv::dt::right : qv::dt::left, 0);
}

// The sort of a header click: a column and the grid's mode.
GridClick sort_of(int column, int mode)
{
    GridClick c;
    c.sort_column = column;
    c.sort_mode = mode;
    return c;
}

// Turns a click on a runner row into a link: 1 for the horse column, 3 for the jockey column, with
// the cell's second text as the code. Another column, or a null or empty second text, gives a
// GridClick with its defaults. The columns are passed in because the two grids place the names
// differently.
GridClick name_click(const ZbGridClickInfo &info, int horse_col, int jockey_col)
{
    GridClick c;
    if (!info.text2 || !*info.text2)
        return c;
    if (info.column == horse_col)
        c.link = 1;
    else if (info.column == jockey_col)
        c.link = 3;
    else
        return c;
    c.code = info.text2;
    return c;
}

} // namespace

std::string bet_text(int code)
{
    std::string t = bet_print(code);
    // bet_print begins each form with one separating blank. Dropping just that one keeps the
    // padding of the number itself, so 102 gives " 1- 2".
    return t.substr(1);
}

std::string bet_type_name(int type)
{
    static const char *const kNames[] = {"馬連", "枠連", "ワイド", "単勝", "複勝", "馬単", "３連複"};
    return type >= 0 && type < 7 ? kNames[type] : "";
}

bool is_user_card(const std::string &race_code, bool from_card)
{
    if (!from_card || race_code.size() < 6)
        return false;
    // The year field starts at index 2, and the size test above guarantees its four characters. A
    // field of "2024" is a real year and gives false, "0012" gives true; atoi reads a field
    // without digits as 0, which also counts as a user card.
    return std::atoi(race_code.substr(2, 4).c_str()) < 1000;
}

std::string title(const ZTheoryResult &r, bool user_card)
{
    if (user_card)
        return r.racename;
    // Without a race name the label stands alone, which avoids a trailing blank.
    if (!r.racename.empty())
        return format("%s %s", r.kaisailine.c_str(), r.racename.c_str());
    return r.kaisailine;
}

Conditions conditions(const ZTheoryResult &r)
{
    Conditions c;
    // The texts are compared whole, so only the exact one-character forms match; anything else, an
    // empty text included, falls back to 0 (turf, good going, pace 0).
    c.surface = r.course == "障" ? 2 : r.course == "ダ" ? 1 : 0;
    c.distance = r.distance;
    c.going = r.baba == "不" ? 3 : r.baba == "重" ? 2 : r.baba == "稍" ? 1 : 0;
    c.pace = r.pace == "Ｓ" ? 2 : r.pace == "Ｍ" ? 1 : 0;
    return c;
}

tagZCalcInfo repredict_info(const Conditions &c)
{
    // Swaps turf and dirt, which the engine numbers the other way round: surface 0 becomes 1, 1
    // becomes 0, and 2 stays. The clamp keeps an odd surface inside the table; distance, going and
    // pace pass unchanged.
    static const int kCourse[] = {1, 0, 2};
    return {kCourse[std::clamp(c.surface, 0, 2)], c.distance, c.going, c.pace};
}

// Builds the page from top to bottom: theory, race, conditions and bets. A special registration
// has no bet table, and it shares the short conditions table with a user card, which leaves out
// pace, record and estimated times.
std::vector<HeaderTable> header_tables(const ZTheoryResult &r, bool user_card, int bettype)
{
    std::vector<HeaderTable> out;
    out.push_back({0, true, 1, {48}, {value(0, 0, 0, r.theoryname)}});
    HeaderTable race{0, true, 2, {16, 40}, {}};
    if (user_card) {
        race.cells = {value(0, 0, 1, r.racename), value(1, 0, 1, runner_line(r, false))};
    } else {
        race.cells = {value(0, 0, 0, r.kaisai), value(0, 1, 1, r.racename), value(1, 0, 1, runner_line(r, true))};
    }
    out.push_back(std::move(race));
    if (user_card || r.special) {
        out.push_back({0, true, 1, {10, 10}, {label(0, 0, "馬場"), value(0, 1, 1, r.baba)}});
    } else {
        out.push_back({0,
                       true,
                       2,
                       {10, 10, 10, 10, 10},
                       {label(0, 0, "馬場"), value(0, 1, 1, r.baba), label(0, 2, "ペース"), value(0, 3, 3, r.pace),
                        label(1, 0, "レコード"), value(1, 1, 1, r.recordtime), label(1, 2, "推定タイム"),
                        value(1, 3, 3, "良 " + r.time1), value(1, 4, 4, "重 " + r.time2)}});
    }
    if (!r.special) {
        const int n = bets(r);
        // One column a bet up to ten, and at least one so that the type's label has a place when
        // there are no bets. With 12 bets the table has 10 columns and 1 + 21 / 10 = 3 rows, the
        // first for the label; with none it has 1 column and 1 row.
        const int cols = std::max(1, std::min(n, 10));
        HeaderTable t{0, true, 1 + (n + 9) / 10, std::vector<int>(static_cast<std::size_t>(cols), 8), {}};
        t.cells.push_back(label(0, 0, bet_type_name(bettype)));
        // Stretches the label over the whole first row.
        t.cells.back().last = cols - 1;
        // Ten bets a row below the label: bet 11 (the twelfth) lands in row 2, column 1.
        for (int i = 0; i < n; ++i)
            t.cells.push_back(value(1 + i / 10, i % 10, i % 10, bet_text(r.kaime[i])));
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<std::string> print_text(const ZTheoryResult &r, bool user_card, int bettype)
{
    std::vector<std::string> out = {"予想", " ", "  " + r.theoryname};
    if (user_card) {
        out.push_back("  " + r.racename);
        out.push_back("  " + runner_line(r, false));
        out.push_back("  馬場    : " + r.baba);
    } else {
        out.push_back(format("  %s %s", r.kaisai.c_str(), r.racename.c_str()));
        out.push_back("  " + runner_line(r, true));
        if (r.special) {
            out.push_back("  馬場    : " + r.baba);
        } else {
            out.push_back(format("  馬場    : %s     ペース    : %s", r.baba.c_str(), r.pace.c_str()));
            out.push_back(format("  レコード: %s 推定タイム: 良 %s 重 %s", r.recordtime.c_str(), r.time1.c_str(),
                                 r.time2.c_str()));
        }
    }
    // Ten bets a line, the type's name on the first and 11 blanks on the following ones. The blank
    // at the head of each bet_print separates the bets. Unlike the header page, which still shows
    // the label, no line is printed when there are no bets.
    if (!r.special) {
        const int n = bets(r);
        for (int i = 0; i < n; i += 10) {
            std::string line = i == 0 ? "  買い目【" + bet_type_name(bettype) + "】:" : std::string(11, ' ');
            for (int j = i; j < n && j < i + 10; ++j)
                line += bet_print(r.kaime[j]);
            out.push_back(std::move(line));
        }
    }
    out.emplace_back();
    return out;
}

// Tab 0 is the total, so tab n belongs to item n - 1, the order tab_texts gives. A tab outside the
// items prints as the total.
std::string tab_print_line(const ZTheoryResult &r, int tab)
{
    if (tab <= 0 || tab > items(r))
        return "  [総合]";
    return "  [" + r.itemname[tab - 1] + "]";
}

std::vector<std::string> tab_texts(const ZTheoryResult &r)
{
    std::vector<std::string> out = {"総合"};
    for (int k = 0; k < items(r); ++k)
        out.push_back(r.itemname[k]);
    return out;
}

// Collects the places by horse number, not by the result's row order, since the grid looks them up
// through umaban. Without a usable runner shown stays false, and total_columns then leaves out the
// place column.
Places places_of(ZSeiseki *result, bool special)
{
    Places p;
    if (special || !result)
        return p;
    for (int i = 0; i < result->gethorsecount(); ++i) {
        ZRaceHorse *h = result->horse(i);
        // The arrays hold kRunners + 1 entries and are indexed by the horse number itself, so
        // number 0 and numbers past the last entry are skipped.
        if (!h || h->umaban == 0 || h->umaban > ZTheoryResult::kRunners)
            continue;
        p.shown = true;
        p.place[h->umaban] = h->chakujun;
        // The result's own text wins over the number, and a runner with neither gets an empty
        // cell; place stays the number that total_cell sorts by.
        p.text[h->umaban] = !h->chakutext.empty() ? h->chakutext : h->chakujun ? format("%d", h->chakujun) : "";
    }
    return p;
}

// ---- The total grid -------------------------------------------------------------

int total_columns(const ZTheoryResult &r, const Places &p) { return kTotalFixed + items(r) + 2 + (p.shown ? 1 : 0); }

long total_width(const ZTheoryResult &r, int col)
{
    static const long kFixed[] = {20, 20, 30, 30, 150, 70, 30};
    // The columns after the fixed ones shift with the item count: with 3 items, 7 to 9 are the
    // items, 10 the score, 11 the graph and 12 the place. total_cell and total_click count the
    // same way.
    const int f = items(r);
    if (col < kTotalFixed)
        return col >= 0 ? kFixed[col] : 0;
    if (col < kTotalFixed + f)
        return 40;
    return col == kTotalFixed + f ? 48 : col == kTotalFixed + f + 1 ? 150 : 30;
}

void total_cell(const ZTheoryResult &r, const Places &p, const std::string &exmark, const TrendImages & /*images*/,
                int row_id, int col, ZbGridCellQuery &q)
{
    const int f = items(r);
    if (col < 0 || col >= total_columns(r, p))
        return;
    if (row_id == 0) {
        static const char *const kHeaders[] = {"枠", "馬", "理論", "予想", "馬名", "騎手", "斤量"};
        std::string h = col < kTotalFixed            ? kHeaders[col]
                        : col < kTotalFixed + f      ? r.itemname[col - kTotalFixed]
                        : col == kTotalFixed + f     ? "総合"
                        : col == kTotalFixed + f + 1 ? "グラフ"
                                                     : "着順";
        q.SetCellData(h, "", kBlack, kWhite, 0, qv::dt::center, col == 4 || col == 5 ? 1 : 0);
        return;
    }
    const int i = row_id - 1;
    if (i < 0 || i >= runners(r))
        return;
    // Columns 4 to 6 are shifted by two to reach name, jockey and weight (2 to 4) in runner_cell,
    // because the two mark columns stand between.
    if (col < 2 || (col >= 4 && col < kTotalFixed)) {
        runner_cell(r, i, col < 2 ? col : col - 2, q);
        return;
    }
    const int rank = r.scorerank[i];
    if (col == 2) {
        // The mark depends on the runner's rank by score, not on its row, so it stays with the
        // runner when the grid is sorted.
        q.SetCellData(theory_mark(exmark, rank), format("%02d", rank - 1), kBlack, kWhite, 0, qv::dt::center, 0);
        return;
    }
    if (col == 3) {
        mark_cell_of(r.mark[i], q);
        return;
    }
    if (col < kTotalFixed + f) {
        rank_cell(r.itemrank[col - kTotalFixed][i], q);
        return;
    }
    if (col == kTotalFixed + f) {
        q.SetCellData(format("%6.2f", r.score[i]), "", kBlack, kLightYellow, 0, qv::dt::center, 1);
        return;
    }
    if (col == kTotalFixed + f + 1) {
        // Converting a double outside the range of int is undefined, and a NaN would pass through
        // the clamp, so a score that is not finite becomes 0 and the rest are limited first. The
        // fraction is cut off: 87.56 gives the bar text "#87", while the key keeps " 87.56".
        const int percent = std::isfinite(r.score[i]) ? static_cast<int>(std::clamp(r.score[i], -1e6, 1e6)) : 0;
        q.SetCellData(format("#%d", percent), format("%6.2f", r.score[i]), static_cast<std::uint32_t>(bar_colour(rank)),
                      kWhite, 0, qv::dt::left, 0, qv::grid::CellKind::Bar);
        return;
    }
    const int h = r.umaban[i];
    // The horse number is checked before it indexes the places. A number out of range, or a runner
    // without a place, gets the key "99" and so sorts behind the placed ones.
    const int place = h >= 1 && h <= ZTheoryResult::kRunners ? p.place[h] : 0;
    q.SetCellData(h >= 1 && h <= ZTheoryResult::kRunners ? p.text[h] : "", place > 0 ? format("%02d", place) : "99",
                  kBlack, kLightYellow, 0, qv::dt::center, 1);
}

GridClick total_click(const ZTheoryResult &r, const Places &p, const ZbGridClickInfo &info)
{
    const int f = items(r);
    if (info.column < 0 || info.column >= total_columns(r, p))
        return {};
    if (info.row_id == 0) {
        // The sort mode of each fixed column. The columns sorted with mode 2, here and among the
        // later ones, are those whose cells carry a sort key in the second text; a column moved to
        // mode 2 needs such a key.
        static const int kModes[] = {1, 1, 2, 2, 0, 0, 0};
        // The bracket column sorts by horse number instead of by its own text; the item grids do
        // the same.
        if (info.column == 0)
            return sort_of(1, 1);
        if (info.column < kTotalFixed)
            return sort_of(info.column, kModes[info.column]);
        return sort_of(info.column, info.column == kTotalFixed + f ? 0 : 2);
    }
    return name_click(info, 4, 5);
}

// ---- The item grids -------------------------------------------------------------

int item_columns(const ZTheoryResult &r, int k)
{
    // An item outside the range has 0 columns. item_cell and item_click rely on this: every column
    // then fails their range test before the arrays are indexed with k.
    if (k < 0 || k >= items(r))
        return 0;
    return kItemFixed + columns_of(r, k) + 1;
}

long item_width(const ZTheoryResult &r, int k, int col)
{
    static const long kFixed[] = {20, 20, 150, 70, 30};
    // The number of the item's own columns. For an invalid k it is 0 - 5 - 1 = -6, which the next
    // test catches; 0 is valid and leaves only the fixed columns and the rank.
    const int s = item_columns(r, k) - kItemFixed - 1;
    if (col < 0 || s < 0)
        return 0;
    if (col < kItemFixed)
        return kFixed[col];
    if (col >= kItemFixed + s)
        return 48;
    // The widest text of the column at the grid's 6 pixels a byte, and a margin.
    const int c = col - kItemFixed;
    // Starts from the header so that it fits even over short texts. Sizes are bytes, so a two-byte
    // character counts as two: a widest text of 4 bytes gives 4 * 6 + 8 = 32 pixels.
    std::size_t widest = r.itemheader[k][c].size();
    for (int i = 0; i < runners(r); ++i)
        widest = std::max(widest, r.itemtext[k][i][c].size());
    return static_cast<long>(widest) * 6 + 8;
}

void item_cell(const ZTheoryResult &r, int k, const TrendImages &images, int row_id, int col, ZbGridCellQuery &q)
{
    const int cols = item_columns(r, k);
    if (col < 0 || col >= cols)
        return;
    const int s = cols - kItemFixed - 1;
    if (row_id == 0) {
        static const char *const kHeaders[] = {"枠", "馬", "馬名", "騎手", "斤量"};
        std::string h = col < kItemFixed       ? kHeaders[col]
                        : col < kItemFixed + s ? r.itemheader[k][col - kItemFixed]
                                               : "評価";
        q.SetCellData(h, "", kBlack, kWhite, 0, qv::dt::center, col == 2 || col == 3 ? 1 : 0);
        return;
    }
    const int i = row_id - 1;
    if (i < 0 || i >= runners(r))
        return;
    if (col < kItemFixed)
        runner_cell(r, i, col, q);
    else if (col < kItemFixed + s)
        item_text_cell(r.itemtext[k][i][col - kItemFixed], images, q);
    else
        rank_cell(r.itemrank[k][i], q);
}

GridClick item_click(const ZTheoryResult &r, int k, const ZbGridClickInfo &info)
{
    const int cols = item_columns(r, k);
    if (info.column < 0 || info.column >= cols)
        return {};
    if (info.row_id == 0) {
        static const int kModes[] = {1, 1, 0, 0, 0};
        if (info.column == 0)
            return sort_of(1, 1);
        // The item's own columns and the rank sort with mode 2, as item_text_cell and rank_cell
        // give them keys.
        return sort_of(info.column, info.column < kItemFixed ? kModes[info.column] : 2);
    }
    return name_click(info, 2, 3);
}

std::vector<DenmaMenuItem> menu_items()
{
    // The entries with id 0 and no text divide the groups. Surfaces and goings stand in the order
    // of Conditions, so an id is the group's first plus the value: 32844 + surface, and 32827 +
    // going, which makes 32829 for going 2 (重).
    return {{32799, "再予想(&Y)..."},
            {0, ""},
            {32844, "芝"},
            {32845, "ダート"},
            {32846, "障害"},
            {0, ""},
            {32827, "良"},
            {32828, "稍重"},
            {32829, "重"},
            {32830, "不良"}};
}

} // namespace qv::desk::yosou
