// The race-card totals window's rules: the conditions and their profile,
// the menus, the grids' cells from the card's totals and the print header.
#include "qvdesk/denma_total_model.h"

#include "qvdesk/denma_cells.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace qv::desk {

namespace {

// Holds the rules of the totals window apart from its widgets: which command means what, which
// choices a tab accepts, and what the grids and the print header show. A command id is first
// decoded to a period, a kind or a condition entry, then tested or applied to the TotalConditions
// of one section. Filling a grid has the card compute one runner's totals at a time, and the
// conditions select which of these are shown. Section 0, the horses, shows all five conditions
// side by side; sections 1 to 3 show one chosen kind over a period.
const char *const kKinds[kCondKindCount] = {"全",     "距離",     "競馬場", "馬場",  "重馬場巧拙",
                                            "クラス", "同競走馬", "同騎手", "同厩舎"};
const char *const kDistance[] = {"同距離", "±200ｍ", "±400ｍ"};
const char *const kCourse[] = {"同競馬場",         "右回り",           "左回り",         "直線",
                               "同競馬場芝同距離", "同競馬場ダ同距離", "右回り芝同距離", "右回りダ同距離",
                               "左回り芝同距離",   "左回りダ同距離"};
const char *const kSurface[] = {"同コース", "芝", "ダート", "障害", "芝同距離", "ダ同距離"};
const char *const kGoing[] = {"稍重～不良", "稍重", "重", "不良"};
const char *const kClass[] = {
    "同クラス", "新馬・未勝利・未出走", "500万下", "1000万下", "1600万下", "オープン", "重賞", "Ｇ３", "Ｇ２", "Ｇ１"};
const char *const *const kEntries[5] = {kDistance, kCourse, kSurface, kGoing, kClass};
// The first command of each condition menu.
constexpr int kCondFirst[5] = {32895, 32898, 32908, 32914, 32918};
constexpr int kKindFirst = 32886;
constexpr int kPeriodFirst = 32857, kYearFirst = 32861, kYearLast = 32882;
constexpr int kMonths[4] = {1, 3, 6, 12};
const char *const kSection = "OPTION\\DenmaTotal";

// One grid column. sort is 0 for none, otherwise the grid's sort mode plus one; link is 0 for
// none, otherwise what a click opens: 1 horse, 2 sire, 3 jockey, 4 stable.
struct Column {
    const char *header;
    int width, sort, link;
    bool bold;
};
// fill_row writes these columns by number, so the order here and the numbers there must change
// together.
constexpr Column kHorseColumns[] = {
    {"枠", 20, 2, 0, false},
    {"馬", 20, 2, 0, false},
    {"馬名", 150, 1, 1, true},
    {"全着度数", 130, 1, 0, false},
    {"勝率", 50, 4, 0, false},
    {"連対率", 50, 4, 0, false},
    {"複勝率", 50, 4, 0, false},
    {"距離着度数", 130, 1, 0, false},
    {"競馬場着度数", 130, 1, 0, false},
    {"馬場着度数", 130, 1, 0, false},
    {"重馬場巧拙着度数", 130, 1, 0, false},
    {"クラス着度数", 130, 1, 0, false},
    {"連対体重[最小・最大]", 130, 1, 0, false},
    {"当該斤量着度数", 130, 1, 0, false},
    {"当該騎手着度数", 130, 1, 0, false},
};
constexpr Column kPersonColumns[] = {
    {"枠", 20, 2, 0, false},      {"馬", 20, 2, 0, false},     {"馬名", 150, 1, 1, true},
    {"", 0, 1, 0, true}, // by section
    {"着度数", 150, 1, 0, false}, {"勝率", 50, 4, 0, false},   {"連対率", 50, 4, 0, false},
    {"複勝率", 50, 4, 0, false},  {"２着率", 50, 4, 0, false}, {"３着率", 50, 4, 0, false},
};
// Column 3 of the person grids, indexed directly by section; the first entry only fills the place
// of section 0.
constexpr Column kPersonName[4] = {
    {"", 0, 0, 0, false}, {"種牡馬", 180, 1, 2, true}, {"騎手", 62, 1, 3, true}, {"厩舎", 100, 1, 4, true}};

Column column_of(int section, int col)
{
    if (section == 0)
        return kHorseColumns[std::clamp(col, 0, static_cast<int>(std::size(kHorseColumns)) - 1)];
    if (col == 3)
        return kPersonName[std::clamp(section, 1, 3)];
    return kPersonColumns[std::clamp(col, 0, static_cast<int>(std::size(kPersonColumns)) - 1)];
}

int column_count(int section)
{
    return section == 0 ? static_cast<int>(std::size(kHorseColumns)) : static_cast<int>(std::size(kPersonColumns));
}

// A profile value as a number from 0 to limit − 1; anything else 0.
int profile_choice(const char *key, int limit, const std::string &profile)
{
    char buf[64] = {};
    get_profile_string(kSection, key, "0", buf, sizeof buf, profile.c_str());
    // The whole text must be a number in range, since the result is used as an array index. With a
    // limit of 3, "2" gives 2, while "3", "-1", "2x" and an empty value give 0.
    char *end = nullptr;
    const long v = std::strtol(buf, &end, 10);
    if (end == buf || *end != '\0' || v < 0 || v >= limit)
        return 0;
    return static_cast<int>(v);
}

// The horse tab takes no kind, as it shows all the conditions at once. Kinds 0 to 5 suit the other
// three tabs; 6 and 8 belong to the jockeys and 7 to the stables.
bool kind_allowed(int section, int k)
{
    if (section < 1 || section > 3 || k < 0 || k >= kCondKindCount)
        return false;
    return k <= 5 || (section == 2 && (k == 6 || k == 8)) || (section == 3 && k == 7);
}

// The condition menu of a command and its entry; false for another id.
bool cond_of(int id, int &menu, int &entry)
{
    // The menus' id ranges do not overlap, so at most one matches. Id 32910 falls in the range
    // from 32908 and gives menu 2, entry 2, ダート.
    for (int j = 4; j >= 0; --j)
        if (id >= kCondFirst[j] && id < kCondFirst[j] + kCondEntries[static_cast<std::size_t>(j)]) {
            menu = j;
            entry = id - kCondFirst[j];
            return true;
        }
    return false;
}

// The period of a command: type and value; false for another id.
bool period_of(int id, int last_year, int &type, int &value)
{
    // Type 1 is a number of months back and type 2 a calendar year. Id 32859 gives 6 months
    // through kMonths[2]; with 2024 as the last year, 32863 gives 2024 - 2 = 2022.
    if (id >= kPeriodFirst && id < kPeriodFirst + 4) {
        type = 1;
        value = kMonths[id - kPeriodFirst];
        return true;
    }
    if (id >= kYearFirst && id <= kYearLast) {
        type = 2;
        value = last_year - (id - kYearFirst);
        return true;
    }
    return false;
}

void text_cell(qv::grid::GridModel &grid, int row, int col, const std::string &t, const std::string &key = "",
               int align = 2)
{
    grid.SetItem(row, col, t.c_str(), key.c_str(), kBlack, kWhite, 0, 0, static_cast<unsigned short>(align));
}

void link_cell(qv::grid::GridModel &grid, int row, int col, const std::string &t, const std::string &code)
{
    // The code is stored as the cell's second text, which total_click later reads to know what to
    // open.
    grid.SetItem(row, col, t.c_str(), code.c_str(), kBlack, kWhite, 1, 0, 0);
}

void rate_cell(qv::grid::GridModel &grid, int row, int col, int rate)
{
    // The bare number goes along as the cell's key beside the formatted text: a rate of 253 shows
    // as " 25.3%" with key "253".
    text_cell(grid, row, col, rate_text(rate), qv::format("%d", rate));
}

// The row of the section's condition kind (the overall row for a kind the
// tab does not have).
const int *chosen_row(const ZDenma &d, int section, const TotalConditions &c)
{
    // The returned pointer leads into the card's own totals, so it must be read before the totals
    // of another runner are computed.
    const std::array<int, 5> &e = c.cond[static_cast<std::size_t>(section)];
    switch (c.kind[static_cast<std::size_t>(section)]) {
    case 1: return d.totaldist[e[0]];
    case 2: return d.totalcourse[e[1]];
    case 3: return d.totalsurface[e[2]];
    case 4: return d.totalbaba[e[3]];
    case 5: return d.totalclass[e[4]];
    case 6: return section == 2 ? d.totalhorse : d.totalall;
    case 7: return section == 3 ? d.totaljockey : d.totalall;
    case 8: return section == 2 ? d.totalstable : d.totalall;
    default: return d.totalall;
    }
}

// Grid row 1 is runner 0, as row 0 holds the headings. The matching calctotal call must come
// before any total is read, because the results lie in members of the card that serve one runner
// after another.
void fill_row(qv::grid::GridModel &grid, ZDenma &d, int section, int row, const TotalConditions &c)
{
    const int i = row - 1;
    ZRaceHorse *h = d.horse(i);
    if (!h)
        return;
    if (section == 0) {
        d.calctotalhorse(i);
        const std::array<int, 5> &e = c.cond[0];
        text_cell(grid, row, 3, counts_text(d.totalall, 3));
        // The rates are not stored in column order: index 5 is the win rate, 4 the rate of 連対 and
        // 6 that of 複勝. The person grids add 7 and 8 for second and third places.
        rate_cell(grid, row, 4, d.totalall[5]);
        rate_cell(grid, row, 5, d.totalall[4]);
        rate_cell(grid, row, 6, d.totalall[6]);
        text_cell(grid, row, 7, counts_text(d.totaldist[e[0]], 3));
        text_cell(grid, row, 8, counts_text(d.totalcourse[e[1]], 3));
        text_cell(grid, row, 9, counts_text(d.totalsurface[e[2]], 3));
        text_cell(grid, row, 10, counts_text(d.totalbaba[e[3]], 3));
        text_cell(grid, row, 11, counts_text(d.totalclass[e[4]], 3));
        text_cell(grid, row, 12, qv::format("%3d-%3d", d.minbatai, d.maxbatai));
        text_cell(grid, row, 13, counts_text(d.totalkinryo, 3));
        text_cell(grid, row, 14, counts_text(d.totaljockey, 3));
        return;
    }
    if (section == 1) {
        d.calctotalsire(i);
        link_cell(grid, row, 3, h->getsirename(), h->sirecode);
    } else if (section == 2) {
        d.calctotaljockey(i);
        const std::string &name = h->jockeyshort.empty() ? h->jockeyname : h->jockeyshort;
        // A blank stands in when there is no mark, so the names start at the same character
        // position.
        link_cell(grid, row, 3, (h->jockeymark == 1 ? "*" : " ") + name, h->jockeycode);
    } else {
        d.calctotalstable(i);
        link_cell(grid, row, 3, h->centremark + h->stablename, h->stablecode);
    }
    const int *r = chosen_row(d, section, c);
    text_cell(grid, row, 4, counts_text(r, 4));
    rate_cell(grid, row, 5, r[5]);
    rate_cell(grid, row, 6, r[4]);
    rate_cell(grid, row, 7, r[6]);
    rate_cell(grid, row, 8, r[7]);
    rate_cell(grid, row, 9, r[8]);
}

} // namespace

const char *cond_kind_name(int kind) { return kKinds[kind >= 0 && kind < kCondKindCount ? kind : 0]; }

// An unknown menu gives an empty text, but an unknown entry falls back to the menu's first one.
const char *cond_entry_name(int menu, int entry)
{
    if (menu < 0 || menu > 4)
        return "";
    const int n = kCondEntries[static_cast<std::size_t>(menu)];
    return kEntries[menu][entry >= 0 && entry < n ? entry : 0];
}

// Each value is checked by itself, so one bad entry becomes 0 without touching the others. Periods
// are not read here and keep the values c already has.
void read_conditions(TotalConditions &c, const std::string &profile)
{
    for (int s = 0; s < 4; ++s) {
        c.kind[static_cast<std::size_t>(s)] =
            profile_choice(qv::format("condsel%d", s).c_str(), kCondKindCount, profile);
        for (int j = 0; j < 5; ++j)
            c.cond[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)] = profile_choice(
                qv::format("cond_%d_%d", s, j).c_str(), kCondEntries[static_cast<std::size_t>(j)], profile);
    }
}

bool write_conditions(const TotalConditions &c, const std::string &profile)
{
    ProfileValues values;
    for (int s = 0; s < 4; ++s)
        values.emplace_back(qv::format("condsel%d", s), std::to_string(c.kind[static_cast<std::size_t>(s)]));
    for (int s = 0; s < 4; ++s)
        for (int j = 0; j < 5; ++j)
            values.emplace_back(qv::format("cond_%d_%d", s, j),
                                std::to_string(c.cond[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)]));
    return write_profile_values(kSection, values, profile.c_str());
}

// Tabs 1 to 3 enable only the condition menu of their chosen kind: with kind 2, 競馬場, only menu 1
// is open. On the horse tab all five are open, since each has its own column.
bool total_command_enabled(const TotalConditions &c, int section, int id, bool has_card)
{
    if (!has_card)
        return false;
    int type, value, menu, entry;
    // Only whether the id is a period matters here, so 0 serves as the last year.
    if (period_of(id, 0, type, value))
        return section >= 1 && section <= 3;
    if (id >= kKindFirst && id < kKindFirst + kCondKindCount)
        return kind_allowed(section, id - kKindFirst);
    if (cond_of(id, menu, entry))
        return section == 0 || (section >= 1 && section <= 3 && c.kind[static_cast<std::size_t>(section)] == menu + 1);
    return false;
}

// Entries of a condition menu stay ticked even while another kind is chosen, because every section
// remembers one entry for each menu.
bool total_command_checked(const TotalConditions &c, int section, int id, int last_year)
{
    if (section < 0 || section > 3)
        return false;
    const auto s = static_cast<std::size_t>(section);
    int type, value, menu, entry;
    if (period_of(id, last_year, type, value))
        return section != 0 && c.period_type[s] == type && c.period[s] == value;
    if (id >= kKindFirst && id < kKindFirst + kCondKindCount)
        return section != 0 && c.kind[s] == id - kKindFirst;
    if (cond_of(id, menu, entry))
        return c.cond[s][static_cast<std::size_t>(menu)] == entry;
    return false;
}

// Reports whether anything changed and whether runs must be loaded again. Only a new period asks
// for a reload; a kind or condition merely selects other totals from runs already loaded. Choosing
// what is already set leaves both flags unset, so the caller can stop.
TotalChange apply_total_command(TotalConditions &c, int section, int id, int last_year)
{
    TotalChange out;
    if (section < 0 || section > 3)
        return out;
    const auto s = static_cast<std::size_t>(section);
    int type, value, menu, entry;
    if (period_of(id, last_year, type, value)) {
        if (section == 0 || (c.period_type[s] == type && c.period[s] == value))
            return out;
        c.period_type[s] = type;
        c.period[s] = value;
        out.changed = out.reload = true;
        return out;
    }
    if (id >= kKindFirst && id < kKindFirst + kCondKindCount) {
        const int k = id - kKindFirst;
        if (!kind_allowed(section, k) || c.kind[s] == k)
            return out;
        c.kind[s] = k;
        out.changed = true;
        return out;
    }
    if (cond_of(id, menu, entry)) {
        int &current = c.cond[s][static_cast<std::size_t>(menu)];
        if (current == entry)
            return out;
        current = entry;
        out.changed = true;
    }
    return out;
}

const char *cond_kind_menu_text() { return "条件種別"; }

// Four counts and their sum, each padded to the width so that rows line up. Counts 2, 1, 0 and 5
// at width 3 give "  2-  1-  0-  5/  8".
std::string counts_text(const int *r, int width)
{
    return qv::format("%*d-%*d-%*d-%*d/%*d", width, r[0], width, r[1], width, r[2], width, r[3], width,
                      r[0] + r[1] + r[2] + r[3]);
}

// The rate is in tenths of a percent, split by integer division: 253 gives " 25.3%" and 1000 gives
// "100.0%".
std::string rate_text(int rate) { return qv::format("%3d.%01d%%", rate / 10, rate % 10); }

// Sets up the whole grid with one row more than there are runners. The frame, number and name
// cells are written only here; the rest is left to refill_total_columns, which can run again alone
// when conditions change.
void fill_total_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZDenma &card, int section,
                     const TotalConditions &c)
{
    const int n = card.gethorsecount();
    const int cols = column_count(section);
    grid.Init(owner, n + 1, cols, section == 0 ? 3 : 4, 0, 1, 4);
    for (int col = 0; col < cols; ++col) {
        const Column k = column_of(section, col);
        grid.SetItem(0, col, k.header, "", kBlack, kWhite, 0, k.bold ? 1 : 0, 1);
        grid.SetColWidth(col, k.width, 0);
    }
    for (int row = 1; row <= n; ++row) {
        const ZRaceHorse *h = card.horse(row - 1);
        if (!h)
            break;
        const DenmaCell f = frame_cell(h->waku);
        grid.SetItem(row, 0, f.text.c_str(), "", f.text_colour, f.back_colour, 0, 0, 1);
        text_cell(grid, row, 1, qv::format("%2d", h->umaban), "", 1);
        link_cell(grid, row, 2, h->horsename, h->horsecode);
    }
    refill_total_columns(grid, card, section, c);
}

void refill_total_columns(qv::grid::GridModel &grid, ZDenma &card, int section, const TotalConditions &c)
{
    // The grid may be sorted: each stored row keeps its runner.
    for (int row = 1; row < grid.GetRowCount() && row <= card.gethorsecount(); ++row)
        fill_row(grid, card, section, row, c);
}

// Gives either a sort, for a click in the heading row, or a link, for a click on a runner. Clicks
// outside the known rows and columns give neither.
GridClick total_click(int section, const ZbGridClickInfo &info)
{
    GridClick out;
    if (info.row_id < 0 || info.column < 0 || info.column >= column_count(section))
        return out;
    if (info.row_id == 0) {
        // A click on the 枠 heading sorts by the horse number column beside it.
        const int col = info.column == 0 ? 1 : info.column;
        const Column k = column_of(section, col);
        if (k.sort != 0) {
            out.sort_column = col;
            out.sort_mode = k.sort - 1;
        }
        return out;
    }
    const Column k = column_of(section, info.column);
    // A cell without a code opens nothing, even in a link column.
    if (k.link >= 1 && k.link <= 6 && info.text2 && *info.text2) {
        out.link = k.link;
        out.code = info.text2;
    }
    return out;
}

std::string total_tab_text(int section)
{
    static const char *const kTabs[] = {"競走馬", "種牡馬", "騎手", "厩舎"};
    return kTabs[std::clamp(section, 0, 3)];
}

std::string total_print_line(int section) { return "  [" + total_tab_text(section) + "]"; }

// Any type but 2 is read as months. Twelve months are worded as one year, while 3 gives "過去 3ヶ月",
// padded to two places.
std::string period_line(int type, int value)
{
    if (type == 2)
        return qv::format("  期間      :%d年", value);
    if (value == 12)
        return "  期間      :過去１年";
    return qv::format("  期間      :過去%2dヶ月", value);
}

std::vector<std::string> total_print_header(const ZDenma &card, int section, const TotalConditions &c)
{
    // The totals form of the header has no going in its pace line, so the 0 passed for it does not
    // show.
    std::vector<std::string> lines = denma_print_header(card, 0, true);
    static const char *const kCondLines[] = {"  距離      :%s", "  競馬場    :%s", "  馬場      :%s", "  重馬場巧拙:%s",
                                             "  クラス    :%s"};
    const int s = std::clamp(section, 0, 3);
    const auto si = static_cast<std::size_t>(s);
    // The horse tab lists all five conditions, matching its columns. The others give the period
    // and the kind, then one condition line for kinds 1 to 5 only, as kind 0 and kinds 6 to 8 have
    // no entries to name.
    if (s == 0) {
        for (int j = 0; j < 5; ++j)
            lines.push_back(qv::format(kCondLines[j], cond_entry_name(j, c.cond[0][static_cast<std::size_t>(j)])));
    } else {
        lines.push_back(period_line(c.period_type[si], c.period[si]));
        const int k = c.kind[si];
        lines.push_back(qv::format("  条件種別  :%s", cond_kind_name(k)));
        if (k >= 1 && k <= 5)
            lines.push_back(
                qv::format(kCondLines[k - 1], cond_entry_name(k - 1, c.cond[si][static_cast<std::size_t>(k - 1)])));
    }
    lines.push_back("");
    return lines;
}

} // namespace qv::desk
