// The race-card view's grids and tabs without widgets: the column tables of
// the three grids, their fills from a race card, the click rule and the tab
// set.
#include "qvdesk/denma_grids.h"

#include "qvdesk/denma_cells.h"
#include "qvdesk/taisen_races.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <iterator>

namespace qv::desk {

namespace {

// Turns a race card into the cells of three grids and turns a click on them back into a sort or a
// link. One column table per grid drives both ways: the fills take headers and widths from it, and
// grid_click reads the sort and link codes by the same column number, so table order and fill
// order must agree. Row 0 is the header and runners start at row 1. Name cells carry a code as
// second text, which grid_click hands out with the link. The last functions choose the tabs and
// their print lines.
struct Column {
    const char *header;
    int width;
    int sort; // the sort mode + 1, 0 none
    int link; // 1 horse, 2 sire, 3 jockey, 4 stable
    bool bold;
};

constexpr Column kCardColumns[] = {
    {"枠", 20, 2, 0, false},     {"馬", 20, 2, 0, false},      {"予想", 36, 3, 0, false},   {"馬CK", 36, 0, 0, false},
    {"馬名", 150, 1, 1, true},   {"性齢", 38, 1, 0, false},    {"斤量", 36, 3, 0, false},   {"Ｂ", 20, 1, 0, false},
    {"父CK", 36, 0, 0, false},   {"父名", 150, 1, 2, true},    {"騎CK", 36, 0, 0, false},   {"騎手", 62, 1, 3, true},
    {"オッズ", 52, 3, 0, false}, {"ﾚｲﾃｨﾝｸﾞ", 52, 1, 0, false}, {"馬体重", 52, 2, 0, false}, {"増減", 36, 4, 0, false},
    {"厩CK", 36, 0, 0, false},   {"厩舎", 100, 1, 4, true},    {"前　走", 72, 0, 0, false}, {"前々走", 72, 0, 0, false},
    {"３走前", 72, 0, 0, false}, {"４走前", 72, 0, 0, false},  {"５走前", 72, 0, 0, false},
};
// Columns 0 to 4, through the horse name, are the fixed ones.
constexpr int kCardFixed = 5;

constexpr Column kTaisenColumns[] = {
    {"枠", 20, 2, 0, false},   {"馬", 20, 2, 0, false}, {"馬名", 150, 1, 1, true},
    {"性齢", 38, 1, 0, false}, {"", 72, 3, 0, false}, // every race column
};
// Also the index of the shared race entry in kTaisenColumns, so a column added before that entry
// must raise this number too.
constexpr int kTaisenFixed = 4;

constexpr Column kRunnerColumns[] = {
    {"馬名", 150, 1, 1, true},
    {"性齢", 38, 1, 0, false},
    {"斤量", 36, 3, 0, false},
    {"騎手", 62, 1, 3, true},
};

void header(qv::grid::GridModel &grid, int col, const Column &c, const char *text = nullptr)
{
    grid.SetItem(0, col, text ? text : c.header, "", kBlack, kWhite, 0, c.bold ? 1 : 0, 1);
    grid.SetColWidth(col, c.width, 0);
}

void put(qv::grid::GridModel &grid, int row, int col, const DenmaCell &c)
{
    grid.SetItem(row, col, c.text.c_str(), c.second.c_str(), c.text_colour, c.back_colour, c.link ? 1 : 0,
                 c.bold ? 1 : 0, static_cast<unsigned short>(c.align));
}

void text(qv::grid::GridModel &grid, int row, int col, const std::string &t, const std::string &second = "",
          int align = 1)
{
    grid.SetItem(row, col, t.c_str(), second.c_str(), kBlack, kWhite, 0, 0, static_cast<unsigned short>(align));
}

// A name cell with its code, in the check colours of its subject.
void name(qv::grid::GridModel &grid, int row, int col, const std::string &t, const std::string &code, int check = 0)
{
    unsigned long fore, back;
    check_colours(check, fore, back);
    // The code goes into the second text, where grid_click picks it up when the name is clicked.
    grid.SetItem(row, col, t.c_str(), code.c_str(), fore, back, 1, 0, 0);
}

void icon(qv::grid::GridModel &grid, int row, int col, const CheckIcons &icons, int check, int subtype)
{
    const int n = check_icon(check, subtype);
    // An image value of 0 counts as no icon: the cell is written blank rather than as a picture.
    if (n < 0 || icons[static_cast<std::size_t>(n)] == 0) {
        text(grid, row, col, "");
        return;
    }
    grid.SetItem(row, col, qv::grid::picture_text(icons[static_cast<std::size_t>(n)]).c_str(), "", kBlack, kWhite, 0, 0,
                 1, qv::grid::CellKind::Picture);
}

void init(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, int rows, int columns, int fixed)
{
    grid.Init(owner, rows + 1, columns, fixed, 0, 1, 4);
}

} // namespace

int check_icon(int check, int subtype)
{
    // A record on no watch list and without a memo shows no icon.
    if (check == 0 && subtype == 0)
        return -1;
    // The bit of value 8 moves the subtype five places up: check 8 with subtype 2 gives 7. Subtype
    // 4 with the bit gives 9, beyond the icons, so the result is -1.
    const int n = subtype + ((check & 8) ? 5 : 0);
    return n >= 0 && n <= 8 ? n : -1;
}

// Rows count from 1, and so do getcheck and getchecksubtype, while horse and zen5 take row - 1.
// The second argument of the check calls is 1 horse, 2 jockey, 3 sire, 4 stable, unlike the link
// codes, where 2 is the sire and 3 the jockey.
void fill_denma_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZDenma &card, int mode,
                     const CheckIcons &icons)
{
    const int n = card.gethorsecount();
    init(grid, owner, n, static_cast<int>(std::size(kCardColumns)), kCardFixed);
    for (int c = 0; c < static_cast<int>(std::size(kCardColumns)); ++c)
        header(grid, c, kCardColumns[c]);
    ZOdds *odds = card.odds();
    for (int row = 1; row <= n; ++row) {
        const ZRaceHorse &h = *card.horse(row - 1);
        put(grid, row, 0, frame_cell(h.waku));
        text(grid, row, 1, qv::format("%2d", h.umaban));
        put(grid, row, 2, mark_cell(h.mark));
        icon(grid, row, 3, icons, card.getcheck(row, 1), card.getchecksubtype(row, 1));
        name(grid, row, 4, h.horsename, h.horsecode, card.getcheck(row, 1));
        text(grid, row, 5, h.seirei);
        put(grid, row, 6, weight_cell(h.kinryo));
        text(grid, row, 7, h.blinker == 1 ? "Ｂ" : "");
        icon(grid, row, 8, icons, card.getcheck(row, 3), card.getchecksubtype(row, 3));
        name(grid, row, 9, h.sirename, h.sirecode, card.getcheck(row, 3));
        icon(grid, row, 10, icons, card.getcheck(row, 2), card.getchecksubtype(row, 2));
        name(grid, row, 11, (h.jockeymark == 1 ? "*" : " ") + h.jockeyshort, h.jockeycode, card.getcheck(row, 2));
        put(grid, row, 12, odds_cell(odds, h.umaban));
        text(grid, row, 13, h.rating, "", 2);
        text(grid, row, 14, h.batai == 0 ? " " : qv::format("%d", h.batai));
        put(grid, row, 15, change_cell(h.batai, h.zougen));
        icon(grid, row, 16, icons, card.getcheck(row, 4), card.getchecksubtype(row, 4));
        name(grid, row, 17, h.stableregion + h.stablename, h.stablecode, card.getcheck(row, 4));
        // The five run cells are blanked first, since a runner may have fewer runs: three runs
        // fill columns 18 to 20 and leave 21 and 22 empty.
        for (int c = 18; c < 23; ++c)
            text(grid, row, c, "", "", 0);
        void *block = nullptr;
        const int count = card.zen5(row - 1, block);
        const std::vector<DenmaCell> runs = last5_cells(block, count, mode, card.racedate);
        for (std::size_t k = 0; k < runs.size() && k < 5; ++k)
            put(grid, row, 18 + static_cast<int>(k), runs[k]);
    }
}

// Gathers each runner's last runs, lets taisen_races and taisen_columns turn them into race
// columns, and only then sizes the grid, whose column count depends on the result.
void fill_taisen_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZDenma &card, int kind, bool hide_alone)
{
    const int n = card.gethorsecount();
    std::vector<RunnerRuns> runners(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        void *block = nullptr;
        runners[static_cast<std::size_t>(i)].count = card.zen5(i, block);
        runners[static_cast<std::size_t>(i)].block = block;
    }
    const std::vector<TaisenColumn> columns = taisen_columns(taisen_races(runners, kind, hide_alone));
    const int races = static_cast<int>(std::min<std::size_t>(columns.size(), kMaxTaisenRaces));
    init(grid, owner, n, kTaisenFixed + races, kTaisenFixed);
    for (int c = 0; c < kTaisenFixed; ++c)
        header(grid, c, kTaisenColumns[c]);
    for (int r = 0; r < races; ++r) {
        const int col = kTaisenFixed + r;
        header(grid, col, kTaisenColumns[kTaisenFixed], columns[static_cast<std::size_t>(r)].header.c_str());
        for (int row = 1; row <= n; ++row)
            text(grid, row, col, "");
    }
    for (int row = 1; row <= n; ++row) {
        const ZRaceHorse &h = *card.horse(row - 1);
        put(grid, row, 0, frame_cell(h.waku));
        text(grid, row, 1, qv::format("%2d", h.umaban));
        name(grid, row, 2, h.horsename, h.horsecode);
        text(grid, row, 3, h.seirei);
    }
    // Cells naming row 0 or a row past the last runner are skipped, so the header cannot be
    // overwritten.
    for (int r = 0; r < races; ++r)
        for (const auto &[row, cell] : columns[static_cast<std::size_t>(r)].cells)
            if (row >= 1 && row <= n)
                put(grid, row, kTaisenFixed + r, cell);
}

void fill_shussou_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZDenma &card)
{
    const int n = card.gethorsecount();
    const int cols = static_cast<int>(std::size(kRunnerColumns));
    init(grid, owner, n, cols, cols);
    for (int c = 0; c < cols; ++c)
        header(grid, c, kRunnerColumns[c]);
    for (int row = 1; row <= n; ++row) {
        const ZRaceHorse &h = *card.horse(row - 1);
        name(grid, row, 0, h.horsename, h.horsecode);
        text(grid, row, 1, h.seirei);
        put(grid, row, 2, weight_cell(h.kinryo));
        name(grid, row, 3, h.jockeyshort, h.jockeycode);
    }
}

GridClick grid_click(DenmaGridKind grid, const ZbGridClickInfo &info)
{
    GridClick out;
    if (info.row_id < 0 || info.column < 0)
        return out;
    const Column *table = kCardColumns;
    int count = static_cast<int>(std::size(kCardColumns));
    if (grid == DenmaGridKind::taisen) {
        table = kTaisenColumns;
        count = static_cast<int>(std::size(kTaisenColumns));
    } else if (grid == DenmaGridKind::runners) {
        table = kRunnerColumns;
        count = static_cast<int>(std::size(kRunnerColumns));
    }
    int c = info.column;
    // The frame header acts as the horse number header, so either one sorts by column 1. The
    // runners grid is left out because its column 0 is the horse name.
    if (info.row_id == 0 && c == 0 && grid != DenmaGridKind::runners)
        c = 1;
    // The race columns share the last table entry: a click on column 9 looks up slot 4, while
    // sort_column still reports 9.
    const int slot = grid == DenmaGridKind::taisen ? std::min(c, kTaisenFixed) : c;
    if (slot >= count)
        return out;
    const Column &column = table[slot];
    if (info.row_id == 0) {
        if (column.sort != 0) {
            out.sort_column = c;
            // The table keeps the mode plus one so that 0 can mean no sorting; an entry of 3 gives
            // mode 2.
            out.sort_mode = column.sort - 1;
        }
        return out;
    }
    // Without a code in the second text there is nothing to open, so the click gives no link.
    if (column.link >= 1 && column.link <= 6 && info.text2 && *info.text2) {
        out.link = column.link;
        out.code = info.text2;
    }
    return out;
}

// Kind 2 has the runners tab alone, and other kinds but 0 stop at the card and head-to-head tabs.
// For kind 0 the flags add optional tabs in id order, and 1007 comes last even with all flags
// false.
std::vector<DenmaTab> denma_tabs(int card_kind, bool odds, bool training, bool comment, bool memo)
{
    if (card_kind == 2)
        return {{1010, "出走馬"}};
    std::vector<DenmaTab> tabs = {{1001, "出馬表"}, {1002, "対戦表"}};
    if (card_kind != 0)
        return tabs;
    if (odds)
        tabs.push_back({1003, "オッズ"});
    if (training)
        tabs.push_back({1004, "調教情報"});
    if (comment)
        tabs.push_back({1005, "騎手コメント"});
    if (memo)
        tabs.push_back({1006, "次走へのメモ"});
    tabs.push_back({1007, "詳細"});
    return tabs;
}

// Only the three grid tabs have a line; other ids give an empty string.
std::string tab_print_line(int id)
{
    switch (id) {
    case 1010: return "  [出走馬]";
    case 1001: return "  [出馬表]";
    case 1002: return "  [対戦表]";
    default: return "";
    }
}

} // namespace qv::desk
