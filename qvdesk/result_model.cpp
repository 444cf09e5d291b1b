// The race-result window's rules: the grid's cells and keys, the header
// tables and the print header with its prize and payout block.
#include "qvdesk/result_model.h"

#include "qvmodel/objects/ZSeiseki.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdlib>

namespace qv::desk {

namespace {

// Turns a race result into a grid, header tables and print lines. This column table drives the
// grid: its order fixes the order in which result_cells builds a row, and its entries also decide
// width, visibility, sorting and links. fill_result_grid sets up the grid and copies the rows in,
// apply_result_flags later hides or shows columns without refilling, and result_click reads a
// click back through the same table. The header tables and the print header format the same prizes
// and payouts separately, so a change to one does not reach the other.
constexpr ResultColumn kColumns[kResultColumns] = {
    {"着", 20, 3, 0, -1, false},   {"枠", 20, 3, 0, -1, false},    {"馬", 20, 2, 0, -1, false},
    {"本紙", 33, 3, 0, -1, false}, {"出馬", 33, 3, 0, -1, false},  {"馬名", 150, 1, 1, -1, true},
    {"性齢", 36, 1, 0, 0, false},  {"斤量", 36, 3, 0, 1, false},   {"Ｂ", 20, 1, 0, 2, false},
    {"騎手", 62, 1, 3, 3, true},   {"タイム", 48, 3, 0, 4, false}, {"着差", 40, 3, 0, 5, false},
    {"指数", 33, 2, 0, 6, false},  {"２", 20, 3, 0, 7, false},     {"向", 20, 3, 0, 8, false},
    {"３", 20, 3, 0, 9, false},    {"４", 20, 3, 0, 10, false},    {"位置", 36, 3, 0, 10, false},
    {"前3F", 38, 3, 0, 11, false}, {"上3F", 38, 3, 0, 12, false},  {"人", 20, 3, 0, 13, false},
    {"単勝", 42, 3, 0, 14, false}, {"調", 30, 3, 0, 15, false},    {"馬体重", 42, 2, 0, 16, false},
    {"増減", 36, 3, 0, 17, false}, {"厩舎", 80, 1, 4, 18, true},   {"備考", 80, 0, 0, 19, false},
};

// The second text is not displayed. It holds a sort key or, in link cells, the code of the record
// to open.
DenmaCell cell(std::string text, std::string key = "", unsigned long colour = kBlack, int align = 1)
{
    DenmaCell c;
    c.text = std::move(text);
    c.second = std::move(key);
    c.text_colour = colour;
    c.align = align;
    return c;
}

// Places 1 to 3 are coloured; everything else, including 0 for no place, stays black.
unsigned long rank_colour(int n)
{
    switch (n) {
    case 1: return kRed;
    case 2: return kBlue;
    case 3: return kGreen;
    default: return kBlack;
    }
}

// The code travels as the cell's second text, where result_click picks it up. An empty code leaves
// a cell that opens nothing.
DenmaCell link(const std::string &text, const std::string &code)
{
    DenmaCell c = cell(text, code, kBlack, 0);
    c.link = true;
    return c;
}

DenmaCell corner(int v)
{
    if (v == 0)
        return cell("-", "99");
    // Values from 40 carry a mark on top of the position: 43 shows " 3" in red. Its key is "03",
    // the same as for a plain 3, so the mark does not affect the order. A missing position has the
    // key "99" and comes after the real ones.
    const int shown = v >= 40 ? v - 40 : v;
    return cell(qv::format("%2d", shown), qv::format("%02d", shown), v >= 40 ? kRed : kBlack);
}

DenmaCell furlongs(int f)
{
    // The time is in tenths of a second: 345 shows "34.5" with key "345". The zero padding makes
    // text order equal numeric order, and 999 puts a missing time last.
    return f == 0 ? cell("-", "999") : cell(qv::format("%d.%d", f / 10, f % 10), qv::format("%03d", f));
}

// The trend mark of a training evaluation: its place among ↑ ↗ → ↘ ↓.
int trend_index(int e)
{
    // The codes do not follow the order of the arrows: 1, 4, 2, 5, 3 run from ↑ to ↓. Codes
    // outside 1 to 5 give -1, no mark.
    static const int kIndex[] = {-1, 0, 2, 4, 1, 3};
    return e >= 1 && e <= 5 ? kIndex[e] : -1;
}

} // namespace

// An index out of range yields the first or last column instead of reading past the table.
const ResultColumn &result_column(int col) { return kColumns[std::clamp(col, 0, kResultColumns - 1)]; }

// Must push exactly one cell per entry of kColumns, in the same order and on every branch, because
// fill_result_grid indexes the result by column without checking its size.
std::vector<DenmaCell> result_cells(const ZRaceHorse &h, const TrendImages &images)
{
    std::vector<DenmaCell> c;
    c.reserve(kResultColumns);
    const int place = h.chakujun, number = h.umaban;
    // The key joins place and horse number, so a dead heat is ordered by number: horses 3 and 11
    // in second place give "0203" and "0211". Without a place the displayed text takes the place's
    // position in the key.
    c.push_back(
        cell(h.chakutext,
             place == 0 ? qv::format("%s%02d", h.chakutext.c_str(), number) : qv::format("%02d%02d", place, number),
             rank_colour(place)));
    // The key is the horse number, not the bracket, which keeps horses of one bracket apart when
    // sorting.
    c.push_back(cell(qv::format("%d", h.waku), qv::format("%2d", number)));
    c.push_back(cell(qv::format("%2d", number)));
    c.push_back(mark_cell(h.honshi));
    c.push_back(mark_cell(h.shutsuba));
    c.push_back(link(h.horsename, h.horsecode));
    c.push_back(cell(h.seirei));
    // The alignment of the shared weight cell is replaced on this copy only.
    DenmaCell weight = weight_cell(h.kinryo);
    weight.align = 2;
    c.push_back(weight);
    c.push_back(cell(h.blinker == 1 ? "Ｂ" : ""));
    const std::string &jockey = h.jockeyshort.empty() ? h.jockeyname : h.jockeyshort;
    // A blank stands in for the missing asterisk, so names with and without it start at the same
    // character.
    c.push_back(link((h.jockeymark == 1 ? "*" : " ") + jockey, h.jockeycode));
    // The digits of the time are minutes, two of seconds and one of tenths: 1345 shows "1.34.5".
    // With place 1 and number 5 its key is "13450105", so equal times fall back to place and then
    // number. No time starts the key with 9999.
    const std::string time_key = h.time == 0 ? qv::format("9999%s%02d", h.chakutext.c_str(), number)
                                             : qv::format("%04d%02d%02d", h.time, place, number);
    c.push_back(
        cell(h.time == 0 ? "-" : qv::format("%d.%02d.%d", h.time / 1000, h.time % 1000 / 10, h.time % 10), time_key));
    // The margin is a text that cannot be ordered by itself, so it borrows the time key and sorts
    // like the time column.
    c.push_back(cell(h.chakusa, time_key, kBlack, 2));
    c.push_back(cell(h.index == 0 ? "-" : qv::format("%3d", h.index)));
    for (int k = 0; k < 4; ++k)
        c.push_back(corner(h.tuka[k]));
    // Code 0 becomes 999, which puts horses without a position text behind the others.
    c.push_back(cell(h.itidori, qv::format("%03d", h.itidoricode == 0 ? 999 : h.itidoricode)));
    c.push_back(furlongs(h.zen3f));
    c.push_back(furlongs(h.kou3f));
    c.push_back(h.ninki == 0 ? cell("-", "99")
                             : cell(qv::format("%2d", h.ninki), qv::format("%02d", h.ninki), rank_colour(h.ninki)));
    // Odds are in tenths: 35 shows 3.5 with key "00035". Below 10.0 is red, below 100.0 blue and
    // from there on green; 0 means no odds and sorts last.
    const int o = h.odds;
    c.push_back(o == 0 ? cell("-", "99999")
                       : cell(qv::format("%4d.%d", o / 10, o % 10), qv::format("%05d", o),
                              o < 100    ? kRed
                              : o < 1000 ? kBlue
                                         : kGreen));
    const int t = trend_index(h.training);
    // An image id of 0 means the picture is not available. The cell is then empty but keeps its
    // key of 1 to 5, so sorting works without pictures; no evaluation has the key "9".
    if (t < 0 || images[static_cast<std::size_t>(t)] == 0) {
        c.push_back(cell("", t < 0 ? "9" : qv::format("%d", t + 1)));
    } else {
        DenmaCell pic = cell(qv::grid::picture_text(images[static_cast<std::size_t>(t)]), qv::format("%d", t + 1));
        c.push_back(pic);
    }
    c.push_back(cell(h.batai == 0 ? "-" : qv::format("%d", h.batai)));
    // The difference counts only with a body weight present and a value other than 999. The key is
    // a sign and hexadecimal digits: -4 gives " FFFFFFFC" and 12 gives "+000C". A blank sorts
    // before "+", and a larger loss has the smaller digits, so text order runs from loss to gain.
    // The dash's key is 999 in hexadecimal, behind the usual gains. Colour starts at a change of
    // 10 either way.
    const int d = h.zougen;
    if (d != 999 && h.batai != 0)
        c.push_back(cell(qv::format("%s%2d",
                                    d > 0   ? "+"
                                    : d < 0 ? "-"
                                            : " ",
                                    std::abs(d)),
                         qv::format("%s%04X", d < 0 ? " " : "+", static_cast<unsigned>(d)),
                         d > 9    ? kRed
                         : d < -9 ? kBlue
                                  : kBlack));
    else
        c.push_back(cell("-", "+03E7"));
    c.push_back(link(h.centremark + h.stablename, h.stablecode));
    c.push_back(cell(h.remarks, "", kBlack, 0));
    return c;
}

std::array<bool, 20> result_flags(const std::string &rvoption)
{
    std::array<bool, 20> flags;
    // Only the character '0' hides an item. A short or empty option string leaves the remaining
    // items visible: "101" hides item 1 alone. Characters beyond the twentieth are ignored.
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = !(i < rvoption.size() && rvoption[i] == '0');
    return flags;
}

void fill_result_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZSeiseki &result,
                      const std::array<bool, 20> &flags, const TrendImages &images)
{
    // Stops at the first null horse even if the count is higher, so the row loop below can
    // dereference each horse it asks for.
    int n = 0;
    while (n < result.gethorsecount() && result.horse(n))
        ++n;
    // One row more than horses, as row 0 holds the headers. The grid gets its size here, before
    // any item or width is set.
    grid.Init(owner, n + 1, kResultColumns, kResultFixed, 0, 1, 4);
    for (int col = 0; col < kResultColumns; ++col) {
        const ResultColumn &k = kColumns[col];
        grid.SetItem(0, col, k.header, "", kBlack, kWhite, 0, k.bold ? 1 : 0, 1);
        // An option of -1 means the column cannot be hidden. Two columns, ４ and 位置, share option
        // 10 and disappear together. Hidden columns get width 0 but are still filled below, so
        // they can be shown again without reloading.
        const bool hidden = k.option >= 0 && !flags[static_cast<std::size_t>(k.option)];
        grid.SetColWidth(col, hidden ? 0 : k.width, 0);
    }
    for (int row = 1; row <= n; ++row) {
        const std::vector<DenmaCell> cells = result_cells(*result.horse(row - 1), images);
        for (int col = 0; col < kResultColumns; ++col) {
            const DenmaCell &c = cells[static_cast<std::size_t>(col)];
            // Both tests are needed: the column limits pictures to the training mark, and the
            // prefix tells a picture from the empty text used when there is none.
            const bool picture = col == 22 && c.text.rfind("##", 0) == 0;
            grid.SetItem(row, col, c.text.c_str(), c.second.c_str(), c.text_colour, c.back_colour, c.link ? 1 : 0, 0,
                         static_cast<unsigned short>(c.align),
                         picture ? qv::grid::CellKind::Picture : qv::grid::CellKind::Text);
        }
    }
}

// A visible column is given its table width only if it was at 0, so a width changed in the
// meantime survives. The bound on the grid's own column count covers a grid with fewer columns
// than the table.
void apply_result_flags(qv::grid::GridModel &grid, const std::array<bool, 20> &flags)
{
    for (int col = 0; col < kResultColumns && col < grid.GetColCount(); ++col) {
        const ResultColumn &k = kColumns[col];
        if (k.option < 0)
            continue;
        if (!flags[static_cast<std::size_t>(k.option)])
            grid.SetColWidth(col, 0, 0);
        else if (grid.GetColWidth(col) == 0)
            grid.SetColWidth(col, k.width, 0);
    }
}

GridClick result_click(const ZbGridClickInfo &info)
{
    GridClick out;
    if (info.row_id < 0 || info.column < 0 || info.column >= kResultColumns)
        return out;
    const ResultColumn &k = kColumns[info.column];
    // Row 0 is the header and can only sort. The table stores the mode plus one, leaving 0 for a
    // column that does not sort, such as 備考.
    if (info.row_id == 0) {
        if (k.sort != 0) {
            out.sort_column = info.column;
            out.sort_mode = k.sort - 1;
        }
        return out;
    }
    // A link needs both a link number in the column table and a code in the clicked cell;
    // otherwise the result stays empty.
    if (k.link >= 1 && k.link <= 6 && info.text2 && *info.text2) {
        out.link = k.link;
        out.code = info.text2;
    }
    return out;
}

std::vector<DenmaTab> result_tabs(bool odds, bool comment, bool memo)
{
    // Each tab keeps its id whether or not the optional ones are present, so a tab is to be
    // recognised by id and not by position.
    std::vector<DenmaTab> tabs = {{1001, "成績"}, {1002, "展開"}};
    if (odds)
        tabs.push_back({1003, "オッズ"});
    tabs.push_back({1004, "調教情報"});
    if (comment)
        tabs.push_back({1005, "騎手コメント"});
    if (memo)
        tabs.push_back({1006, "次走へのメモ"});
    return tabs;
}

std::string result_grid_print_line() { return "  [成績]"; }

namespace {

// Points into the arrays of a ZSeiseki and so is valid only as long as that object. A slot with
// code 0 is unused, and ninki is null for the bet type without popularity.
struct Payouts {
    const char *name;
    const int *code, *pay, *ninki;
    int slots;
};

std::vector<Payouts> payouts_of(const ZSeiseki &r)
{
    // The position in this list is the type number that combination() switches on, so the order of
    // both must agree.
    return {{"単勝", r.tan, r.tanpay, r.tanninki, 3},           {"複勝", r.fuku, r.fukupay, nullptr, 5},
            {"枠連", r.waku, r.wakupay, r.wakuninki, 3},        {"馬連", r.uma, r.umapay, r.umaninki, 3},
            {"ワイド", r.wide, r.widepay, r.wideninki, 7},      {"馬単", r.umatan, r.umatanpay, r.umatanninki, 6},
            {"３連複", r.sanren, r.sanrenpay, r.sanrenninki, 3}};
}

std::string combination(int type, int code)
{
    // The code packs its numbers in decimal. Brackets use one digit each, so 38 gives "3- 8";
    // horse pairs use two, so 412 gives "4-12"; the trio 31115 gives "3-11-15".
    switch (type) {
    case 0:
    case 1: return qv::format("%d", code);
    case 2: return qv::format("%d-%2d", code / 10, code % 10);
    case 6: return qv::format("%d-%2d-%2d", code / 10000, code % 10000 / 100, code % 100);
    default: return qv::format("%d-%2d", code / 100, code % 100);
    }
}

} // namespace

std::vector<HeaderTable> result_header_tables(const ZSeiseki &r)
{
    std::vector<HeaderTable> out;
    const std::string t = r.datetext + "　" + r.conditions + "　" + r.course;
    // The second line spans both columns and needs its length plus one. With a first column of 16,
    // a text of 60 bytes makes the second 45, together 61. Texts of up to 51 bytes keep the
    // minimum of 36.
    const int second = static_cast<int>(t.size()) + 1 > 16 + 36 ? static_cast<int>(t.size()) + 1 - 16 : 36;
    out.push_back({0,
                   true,
                   2,
                   {16, second},
                   {{0, 0, 0, r.kaisai}, {0, 1, 1, r.racename.empty() ? " " : r.racename}, {1, 0, 1, t}}});
    out.push_back({0,
                   true,
                   2,
                   {9, 9, 9, 9, 9, 9},
                   {{0, 0, 0, "馬場", true},
                    {0, 1, 1, r.baba},
                    {0, 2, 2, "ペース", true},
                    {0, 3, 3, r.pace},
                    {0, 4, 4, "天気", true},
                    {0, 5, 5, r.tenki},
                    {1, 0, 0, "通過タイム", true},
                    {1, 1, 1, r.passing[0]},
                    {1, 2, 2, r.passing[1]},
                    {1, 3, 3, r.passing[2]},
                    {1, 4, 4, "上がり", true},
                    {1, 5, 5, r.agari}}});
    // The first label is null because record 0 brings its own; the loop must not use kLabels[0].
    static const char *const kLabels[] = {nullptr, "ＪＲＡレコード", "レースレコード"};
    HeaderTable records{0, true, 0, {11, 8, 24, 4, 8, 12, 4}, {}};
    for (int i = 0; i < 3; ++i) {
        const ZTimeRecord &rec = r.records[i];
        if (!rec.exist)
            continue;
        // Rows are numbered as records are found, so a missing record leaves no empty row.
        const int row = records.rows++;
        records.cells.push_back({row, 0, 0, i == 0 ? rec.label : kLabels[i], true});
        // Record 0 has no place to show and gets a blank, which keeps six texts for columns 1 to
        // 6.
        const std::string texts[6] = {rec.time, rec.horse, rec.weight, rec.jockey, rec.date, i == 0 ? " " : rec.place};
        for (int c = 0; c < 6; ++c)
            records.cells.push_back({row, c + 1, c + 1, texts[c]});
    }
    if (records.rows > 0)
        out.push_back(records);

    // Slot 1 is painted right of slot 0: the empty table keeps the prizes
    // clear of the record table.
    out.push_back({1, true, 1, {11, 8, 24, 4, 8, 12, 5}, {}});
    static const char *const kPrize[] = {"賞金　１着 ", "２着 ", "３着 ", "４着 ", "５着 ", ""};
    HeaderTable prize{1, false, 0, {10, 12}, {}};
    std::string previous;
    for (int k = 0; k < 6; ++k) {
        if (r.prizes[k].empty())
            continue;
        const int row = prize.rows++;
        // An amount equal to the one above belongs to a tie and gets a blank label. With the
        // second and third prizes equal, the labels read ２着, blank, ４着.
        prize.cells.push_back({row, 0, 0, row > 0 && r.prizes[k] == previous ? " " : kPrize[row], true, 2});
        prize.cells.push_back({row, 1, 1, r.prizes[k], false, 2});
        previous = r.prizes[k];
    }
    bool first = true;
    for (const std::string &a : r.addedprizes) {
        if (a.empty())
            continue;
        // Added prizes continue the row numbers of the same table; only the first one is labelled.
        const int row = prize.rows++;
        prize.cells.push_back({row, 0, 0, first ? "付加賞" : " ", true, first ? 0 : 2});
        prize.cells.push_back({row, 1, 1, a, false, 2});
        first = false;
    }
    if (prize.rows > 0)
        out.push_back(prize);

    HeaderTable pay{1, false, 0, {6, 8, 10, 6}, {}};
    const std::vector<Payouts> types = payouts_of(r);
    for (std::size_t type = 0; type < types.size(); ++type) {
        const Payouts &p = types[type];
        bool first_row = true;
        for (int k = 0; k < p.slots; ++k) {
            // Unused slots are skipped, not taken as the end, and the bet name goes to the first
            // slot in use.
            if (p.code[k] == 0)
                continue;
            const int row = pay.rows++;
            pay.cells.push_back({row, 0, 0, first_row ? p.name : " ", true});
            pay.cells.push_back({row, 1, 1, combination(static_cast<int>(type), p.code[k]), false, 2, true});
            pay.cells.push_back({row, 2, 2, qv::format("%d円", p.pay[k]), false, 2});
            // A null popularity array gives a blank cell, so the row still has all four columns.
            pay.cells.push_back({row, 3, 3, p.ninki ? qv::format("%d人気", p.ninki[k]) : " ", false, 2});
            first_row = false;
        }
    }
    if (pay.rows > 0)
        out.push_back(pay);
    return out;
}

namespace {

// The prize and payout block: lines of blanks written at columns; every
// line kept, however many the dead heats make.
class Block {
public:
    void put(std::size_t line, std::size_t column, const std::string &text)
    {
        // The block grows on demand, so any line number is accepted.
        if (lines_.size() <= line)
            lines_.resize(line + 1);
        std::string &l = lines_[line];
        // Padding up to the column first keeps the subtraction below from wrapping and the replace
        // within the string: a line of 10 bytes written at column 14 gets 4 blanks. Text already
        // at that place is overwritten, and a longer text extends the line.
        if (l.size() < column)
            l.append(column - l.size(), ' ');
        l.replace(column, std::min(text.size(), l.size() - column), text);
    }
    void append_to(std::vector<std::string> &out) const
    {
        // Works on a copy, so the block keeps its lines. For a line of blanks only, the search
        // returns npos, and npos + 1 is 0, which erases everything; such lines are then dropped.
        for (std::string l : lines_) {
            l.erase(l.find_last_not_of(' ') + 1);
            if (!l.empty())
                out.push_back(l);
        }
    }

private:
    std::vector<std::string> lines_ = std::vector<std::string>(21);
};

} // namespace

std::vector<std::string> result_print_header(const ZSeiseki &r)
{
    std::vector<std::string> lines = {"成績", " "};
    lines.push_back(r.racename.empty() ? "  " + r.kaisai : "  " + r.kaisai + " " + r.racename);
    lines.push_back(qv::format("  %s  %s  %s", r.datetext.c_str(), r.conditions.c_str(), r.course.c_str()));
    lines.push_back(" ");
    lines.push_back(
        qv::format("  馬場      :%-10s ペース    :%-10s 天気  :%s", r.baba.c_str(), r.pace.c_str(), r.tenki.c_str()));
    lines.push_back(qv::format("  通過タイム:%-10s %-10s %-10s 上がり:%s", r.passing[0].c_str(), r.passing[1].c_str(),
                               r.passing[2].c_str(), r.agari.c_str()));
    lines.push_back("");
    const ZTimeRecord &c = r.records[0];
    // Record 0 prints its own label and no place, so it has a format apart from the other two.
    if (c.exist)
        lines.push_back(qv::format("  %-14s: %-6s %-30s %-4s %-8s %s", c.label.c_str(), c.time.c_str(), c.horse.c_str(),
                                   c.weight.c_str(), c.jockey.c_str(), c.date.c_str()));
    static const char *const kRecordLines[] = {"  ＪＲＡレコード: %-6s %-30s %-4s %-8s %-14s %s",
                                               "  レースレコード: %-6s %-30s %-4s %-8s %-14s %s"};
    for (int i = 1; i < 3; ++i) {
        const ZTimeRecord &rec = r.records[i];
        if (rec.exist)
            lines.push_back(qv::format(kRecordLines[i - 1], rec.time.c_str(), rec.horse.c_str(), rec.weight.c_str(),
                                       rec.jockey.c_str(), rec.date.c_str(), rec.place.c_str()));
    }
    lines.push_back("");

    // One width for prizes and added prizes, at least 12 bytes, puts all amounts in the same
    // column.
    std::size_t w = 12;
    for (const std::string &p : r.prizes)
        w = std::max(w, p.size());
    for (const std::string &p : r.addedprizes)
        w = std::max(w, p.size());
    const int wi = static_cast<int>(w);
    Block block;
    std::size_t line = 0, column = 0;
    static const char *const kLabels[] = {"賞金  １着:", "２着:", "３着:", "４着:", "５着:", ""};
    // Ends at the first empty prize. The line number runs on into the added prizes, and column
    // remembers where the last text ended.
    for (int k = 0; k < 6 && !r.prizes[k].empty(); ++k, ++line) {
        const char *label = k > 0 && r.prizes[k] == r.prizes[k - 1] ? "" : kLabels[k];
        // Formats twice: with a width of 12 the first pass leaves "%12s" behind the label, and the
        // second fills in the amount. The label becomes part of a format, so it must not contain a
        // percent sign.
        const std::string f = qv::format("  %11s %%%ds", label, wi);
        const std::string text = qv::format(f.c_str(), r.prizes[k].c_str());
        block.put(line, 0, text);
        column = text.size();
    }
    for (int k = 0; k < 4 && !r.addedprizes[k].empty(); ++k, ++line) {
        const std::string f = qv::format(k == 0 ? "  付加賞    : %%%ds" : "              %%%ds", wi);
        const std::string text = qv::format(f.c_str(), r.addedprizes[k].c_str());
        block.put(line, 0, text);
        column = text.size();
    }
    // Starts again at the top, so the payouts stand to the right of the prizes. With amounts of up
    // to 12 bytes they begin at column 26, and without prizes at 0.
    line = 0;
    auto put = [&](const std::string &text) { block.put(line++, column, text); };
    // The first win and place lines are printed even if their slots are 0; further slots end at
    // the first 0.
    put(qv::format("  単勝  :%5d %6d円(%2d人気)", r.tan[0], r.tanpay[0], r.tanninki[0]));
    for (int k = 1; k < 3 && r.tan[k] != 0; ++k)
        put(qv::format("         %5d %6d円(%2d人気)", r.tan[k], r.tanpay[k], r.tanninki[k]));
    put(qv::format("  複勝  :%5d %6d円", r.fuku[0], r.fukupay[0]));
    for (int k = 1; k < 5 && r.fuku[k] != 0; ++k)
        put(qv::format("         %5d %6d円", r.fuku[k], r.fukupay[k]));
    // Pairs and the trio: a line without popularity drops its part.
    auto pairs = [&](const char *name, const int *code, const int *pay, const int *ninki, int slots, int split) {
        for (int k = 0; k < slots && code[k] != 0; ++k) {
            // Nine blanks match two blanks, a six-byte name and the colon, so later lines align
            // with the first. Names passed in must therefore be six bytes in CP932, which explains
            // their trailing blanks.
            const std::string head = k == 0 ? qv::format("  %s:", name) : std::string(9, ' ');
            std::string combo;
            // split is the divisor that separates the packed numbers: 10 for brackets, 100 for
            // horse pairs. 10000 marks the trio, which has three parts.
            if (split == 10000)
                combo = qv::format("%2d-%2d-%2d", code[k] / 10000, code[k] % 10000 / 100, code[k] % 100);
            else
                combo = qv::format("%2d-%2d", code[k] / split, code[k] % split);
            std::string text = head + combo + qv::format(" %6d円", pay[k]);
            // Only ワイド and the trio leave out a popularity of 0; the other pair bets print it
            // regardless.
            if (ninki[k] != 0 || (split != 10000 && std::string(name) != "ワイド"))
                text += qv::format("(%2d人気)", ninki[k]);
            put(text);
        }
    };
    pairs("枠連  ", r.waku, r.wakupay, r.wakuninki, 3, 10);
    pairs("馬連  ", r.uma, r.umapay, r.umaninki, 3, 100);
    pairs("ワイド", r.wide, r.widepay, r.wideninki, 7, 100);
    pairs("馬単  ", r.umatan, r.umatanpay, r.umatanninki, 6, 100);
    pairs("３連複", r.sanren, r.sanrenpay, r.sanrenninki, 3, 10000);
    // Lines left blank in the block vanish here, so its starting size does not show in the print.
    block.append_to(lines);
    lines.push_back("");
    return lines;
}

long going_pace_code(const std::string &going, const std::string &pace)
{
    // Any going other than these three, an empty text included, counts as 0.
    const int g = going == "稍" ? 1 : going == "重" ? 2 : going == "不" ? 3 : 0;
    return predict_param(g, pace_class(pace));
}

std::vector<DenmaMenuItem> result_menu_items()
{
    // Entries with id 0 and no text divide the menu into groups and stand for no command.
    return {{32813, "出馬表(&D)"},
            {32814, "レース(&W)..."},
            {0, ""},
            {32811, "予想(&Y)..."},
            {0, ""},
            {32848, "前のレース(&B)"},
            {32849, "次のレース(&N)"},
            {0, ""},
            {32802, "成績表示項目(&V)..."},
            {0, ""},
            {32820, "単勝＋馬連"},
            {32821, "単勝＋枠連"},
            {0, ""},
            {32825, "馬番・枠番順"},
            {32826, "人気順"}};
}

std::string result_window_title(const ZSeiseki &r) { return r.racename.empty() ? r.label : r.label + " " + r.racename; }

} // namespace qv::desk
