// The recovery-rate run's texts and the recovery-rate window's tables,
// pages, print lines and hit-race grid.
#include "qvdesk/kaishu_model.h"

#include "qvdesk/aligned_text.h"
#include "qvdesk/race_page_fonts.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZOutcomeKaishu.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "ZbGrid/grid_model.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace qv::desk::kaishu {

namespace {

// Turns a recovery-rate run into what is shown of it: progress lines while it goes on, then header
// tables, breakdown pages, print lines and the hit-race grid. The functions keep no state between
// calls; they read ready-made strings from ZKaishu and return text or fill the page or grid passed
// in. One table description serves both the screen page and its printed block, so both show the
// same figures. hit_click works backwards, turning a grid click into a sort or a race to open, and
// depends on the column order and race codes that fill_hit_grid wrote.
std::string hms(int s)
{
    // Hours, minutes and seconds as the progress line has always split them.
    const int hours = (s - s % 60) / 3600, minutes = ((s - s % 60) % 3600) / 60, seconds = s % 60;
    return qv::format("%2d:%02d:%02d", hours, minutes, seconds);
}

} // namespace

// ---- The run ---------------------------------------------------------------------

std::string elapsed_text(int e) { return hms(std::max(e, 0)) + "経過　"; }

// Scales the elapsed time by races done, counting a - 1 as finished, and takes off what has
// already passed. With e = 10, a = 11, b = 100 the whole run is put at 100 seconds, so 90 remain.
// No estimate is given up to race 5 or before a second has passed; that test also keeps the
// divisor above zero.
std::optional<int> remaining(int e, int a, int b)
{
    if (a <= 5 || e <= 0)
        return std::nullopt;
    const double r = std::floor(static_cast<double>(e) * b / (a - 1) + 0.5) - e;
    return static_cast<int>(std::max(r, 0.0));
}

// For e = 10, a = 11, b = 100 the line carries 0:00:10 elapsed, 0:01:30 remaining and 11 / 100;
// without an estimate the remaining part is left out.
std::string progress_text(int e, int a, int b)
{
    std::string t = elapsed_text(e);
    if (const std::optional<int> r = remaining(e, a, b))
        t += "残り" + hms(*r) + "　";
    return qv::format("%s %d / %d", t.c_str(), a, b);
}

int progress_percent(int a, int b)
{
    if (b <= 0)
        return 0;
    // Multiplied as long long so that a * 100 cannot overflow an int; the division cuts, so 7 of 9
    // gives 77. The clamp keeps the bar in range if a runs past b.
    return std::clamp(static_cast<int>(static_cast<long long>(a) * 100 / b), 0, 100);
}

// Returns the race codes end to end, 12 characters apiece with no separator, so a reader finds
// code i at offset i * 12. Empty if there are no races.
std::string race_codes(ZSearchDetailRace &search, int count)
{
    std::string codes;
    // The caller's count may exceed the list, so the smaller of the two bounds the read from the
    // packed block.
    const int n = std::min(count, search.get_list_cnt());
    if (n <= 0)
        return codes;
    codes.reserve(static_cast<std::size_t>(n) * 12);
    // The packed block is copied in one go by explicit length, as the codes have no terminators
    // between them.
    if (const char *packed = static_cast<const char *>(search.getcodelistptr())) {
        codes.assign(packed, static_cast<std::size_t>(n) * 12);
        return codes;
    }
    // Without a packed block the codes are gathered row by row. A null row is skipped, so the
    // result can hold fewer than n codes.
    for (int i = 0; i < n; ++i)
        if (ZRaceList *row = search.result(i)) {
            std::string code = row->getcode();
            // Padded or cut to exactly 12, since one code of another length would shift all those
            // after it.
            code.resize(12, ' ');
            codes += code;
        }
    return codes;
}

// ---- The header ------------------------------------------------------------------

Figures figures(const ZOutcomeKaishu &run) { return {run.recovery(kSeed), run.hitrate(), run.getskipcnt()}; }

namespace {

// Without a last column the cell covers just its own; a larger last makes it span, as the note
// over columns 0 and 1 does.
HeaderCell label(int row, int column, const std::string &t, int last = -1)
{
    return {row, column, last < 0 ? column : last, t, true, 2};
}
HeaderCell value(int row, int column, const std::string &t) { return {row, column, column, t, false, 2}; }

std::string skipped_text(int n) { return qv::format("%dレース", n); }

} // namespace

std::vector<HeaderTable> header_tables(const ZKaishu &k, const Figures &f, const Measure &measure)
{
    std::vector<HeaderTable> out;
    const std::string &name = k.condstr[0];
    out.push_back({0, true, 1, {12, measure(name) + 2}, {label(0, 0, "適用理論"), value(0, 1, name)}});

    // total[2] to total[4], the three money figures, share column 3 in rows 0 to 2, so the widest
    // of them sets its width, with 14 as the least.
    int w = 14;
    for (int i = 2; i <= 4; ++i)
        w = std::max(w, measure(k.total[i]));
    const std::string hit_range = ZRateInterval::rangetext(f.hitrate);
    const std::string recovery_range = ZRateInterval::rangetext(f.recovery);
    // Both intervals stand in column 7, one above the other, so one width has to fit the two.
    const int iw = std::max({14, measure(hit_range), measure(recovery_range)});
    HeaderTable t{0, true, 3, {12, 8, 14, w, 8, 8, 8, iw}, {}};
    t.cells = {label(0, 0, "条件一致レース"),
               value(0, 1, k.total[0]),
               label(0, 2, "全馬券購入金額"),
               value(0, 3, k.total[2]),
               label(0, 4, "的中率"),
               value(0, 5, k.total[5]),
               label(0, 6, "95%区間"),
               value(0, 7, hit_range),
               label(1, 0, "的中レース"),
               value(1, 1, k.total[1]),
               label(1, 2, "的中馬券払戻金額"),
               value(1, 3, k.total[3]),
               label(1, 4, "回収率"),
               value(1, 5, k.total[6]),
               label(1, 6, "95%区間"),
               value(1, 7, recovery_range),
               label(2, 0, "＊馬券は一点１００円計算", 1),
               label(2, 2, "的中馬券最大配当"),
               value(2, 3, k.total[4])};
    // The rates stand on the races counted, not the whole list.
    if (f.skipped > 0) {
        t.cells.push_back(label(2, 4, "計算不能"));
        t.cells.push_back(value(2, 5, skipped_text(f.skipped)));
    }
    out.push_back(std::move(t));
    return out;
}

std::vector<std::string> print_text(const ZKaishu &k, const Figures &f, const std::string &title)
{
    std::vector<std::string> out{title, " "};
    out.push_back(qv::format("  適用理論        : %s", k.condstr[0].c_str()));
    // The order must follow k.total[0] to [6], because the loop pairs format and figure by index
    // alone.
    static const char *const kLines[7] = {
        "  条件一致レース  : %16s", "  的中レース      : %16s", "  全馬券購入金額  : %16s", "  的中馬券払戻金額: %16s",
        "  的中馬券最大配当: %16s", "  的中率          : %16s", "  回収率          : %16s"};
    for (int i = 0; i < 7; ++i)
        out.push_back(qv::format(kLines[i], k.total[i].c_str()));
    out.push_back(qv::format("  的中率95%%区間   : %16s", ZRateInterval::rangetext(f.hitrate).c_str()));
    out.push_back(qv::format("  回収率95%%区間   : %16s", ZRateInterval::rangetext(f.recovery).c_str()));
    if (f.skipped > 0)
        out.push_back(qv::format("  計算不能レース  : %16s", skipped_text(f.skipped).c_str()));
    out.emplace_back(" ");
    return out;
}

// ---- The breakdown pages ---------------------------------------------------------

namespace {

// Same order as the four strings in a row of figures; pages and print blocks both match heading to
// value by position.
const char *const kHeads[4] = {"適用Ｒ", "的中Ｒ", "的中率", "回収率"};
const char *const kCourses[10] = {"札　幌", "函　館", "福　島", "新　潟", "東　京",
                                  "中　山", "中　京", "京　都", "阪　神", "小　倉"};
const char *const kClasses[9] = {"新馬・未出走", "未勝利", "500万下", "1000万下", "1600万下",
                                 "オープン",     "G3",     "G2",      "G1"};
const char *const kAges[5] = {"２歳", "３歳", "３歳以上", "４歳以上", "障害"};
const char *const kGoings[4] = {"良", "稍重", "重", "不良"};
const char *const kBands[9] = {"1000～1200", "～1400", "～1600",   "～1800", "～2000",
                               "～2200",     "～2400", "2500以上", "全"};

// A view of one breakdown: the label and figure pointers are borrowed, so a Table must not outlive
// the ZKaishu it was made from. count has to fit both arrays.
struct Table {
    const char *title;
    int first_width;
    const char *const *labels;
    const std::string (*rows)[4];
    int count;
    bool bands; // the band labels without a raised edge, the last row with one
};

Table table(const ZKaishu &k, int page, int side)
{
    // Two tables a page, left then right: page 1, side 1 gives case 3, the going table. Any other
    // number falls to the dirt distances, so callers keep page within 0 to 2.
    switch (page * 2 + side) {
    case 0: return {"競馬場", 7, kCourses, k.basyo, 10, false};
    case 1: return {"クラス別", 10, kClasses, k.raceclass, 9, false};
    case 2: return {"年齢別", 7, kAges, k.nenrei, 5, false};
    case 3: return {"馬場状態別", 10, kGoings, k.baba, 4, false};
    case 4: return {"芝距離別", 11, kBands, k.siba, 9, true};
    default: return {"ダート距離別", 11, kBands, k.dirt, 9, true};
    }
}

const qv::Font &font() { return race_page_fonts().pgothic9; }

bool head_cell(PageSlot &p, int column, int row, const char *t, bool bold = false, int border = 1)
{
    return p.SetTableItem(bold ? &race_page_fonts().pgothic9bold : &font(), page_light(), page_shadow(), column, row, 2,
                          border, t) != 0;
}

// Writes the four figures into columns 1 to 4, as column 0 holds the row's label or title. Stops
// at the first cell that fails.
bool values(PageSlot &p, int row, const std::string (&v)[4])
{
    for (int c = 0; c < 4; ++c)
        if (!p.SetTableItem(&font(), page_text(), page_light(), c + 1, row, 2, 2, v[c].c_str()))
            return false;
    return true;
}

// Lays out one heading row plus t.count data rows, so data row r lands in table row r + 1.
bool build(PageSlot &p, const Table &t)
{
    const int widths[5] = {t.first_width, 6, 6, 6, 6};
    if (!p.MakeTable(&font(), t.count + 1, 5, widths) || !head_cell(p, 0, 0, t.title, true))
        return false;
    for (int c = 0; c < 4; ++c)
        if (!head_cell(p, c + 1, 0, kHeads[c]))
            return false;
    for (int r = 0; r < t.count; ++r) {
        // In a nine-row band table rows 0 to 7 get border 2 and row 8, the total, border 1; tables
        // without bands use 1 throughout.
        const int border = t.bands && r < t.count - 1 ? 2 : 1;
        if (!head_cell(p, 0, r + 1, t.labels[r], false, border) || !values(p, r + 1, t.rows[r]))
            return false;
    }
    return true;
}

bool blank(PageSlot &p, const char *t) { return p.SetString(&race_page_fonts().gothic9, t, page_text()) != 0; }

} // namespace

// Builds one page from top to bottom in the order it is to appear. A failing step returns false at
// once and leaves what was already added on the page.
bool BuildPage(PageSlot &p, const ZKaishu &k, int index)
{
    if (index < 0 || index > 2 || !p.NewPageObject(page_face(), page_light(), page_shadow()))
        return false;
    p.NewLine();
    if (!blank(p, " "))
        return false;
    p.NewLine();
    if (!blank(p, "  ") || !build(p, table(k, index, 0)) || !blank(p, "  ") || !build(p, table(k, index, 1)))
        return false;
    p.NewLine();
    // The third page alone has an extra one-row table for the jump races, with its title in the
    // label column and no heading row.
    if (index == 2) {
        if (!blank(p, " "))
            return false;
        p.NewLine();
        const int widths[5] = {11, 6, 6, 6, 6};
        if (!blank(p, "  ") || !p.MakeTable(&font(), 1, 5, widths) || !head_cell(p, 0, 0, "障害", true) ||
            !values(p, 0, k.syogai[0]))
            return false;
        p.NewLine();
    }
    return true;
}

namespace {

constexpr int kLine = 192;

// A fixed block of blank lines that text is placed into by line and column, so that two tables can
// stand side by side. The line count must cover the longest table plus its heading line, as put
// does not check the index.
struct Block {
    std::vector<std::string> lines;
    explicit Block(int n) : lines(static_cast<std::size_t>(n), std::string(kLine, ' ')) {}
    void put(int line, int column, int width, int align, std::string_view t)
    {
        PutAlignedText(lines[static_cast<std::size_t>(line)], column, width, align, t);
    }
    void row(int line, int v, const std::string (&texts)[4])
    {
        // Offsets from v. They match those of the headings in table(), but the fields are one
        // column narrower.
        static constexpr int kAt[4] = {0, 7, 14, 22}, kWidth[4] = {6, 6, 7, 7};
        for (int c = 0; c < 4; ++c)
            put(line, v + kAt[c], kWidth[c], 2, texts[c]);
    }
    // Title and headings on the first line, a row a line below.
    void table(const Table &t, int column, int title_width, int label_width, int h, int v)
    {
        static constexpr int kAt[4] = {0, 7, 14, 22}, kWidth[4] = {7, 7, 8, 8};
        put(0, column, title_width, 1, t.title);
        for (int c = 0; c < 4; ++c)
            put(0, h + kAt[c], kWidth[c], 1, kHeads[c]);
        for (int r = 0; r < t.count; ++r) {
            put(r + 1, column, label_width, 1, t.labels[r]);
            row(r + 1, v, t.rows[r]);
        }
    }
    void append(std::vector<std::string> &out)
    {
        for (std::string &l : lines) {
            // Trailing blanks go before the line is handed over. For a line of blanks only,
            // find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is emptied.
            l.erase(l.find_last_not_of(' ') + 1);
            out.push_back(std::move(l));
        }
    }
};

} // namespace

// Starts with an empty line and then the page's block; an index outside 0 to 2 gives no lines at
// all.
std::vector<std::string> page_print_text(const ZKaishu &k, int index)
{
    std::vector<std::string> out{""};
    switch (index) {
    case 0: {
        // Ten courses and the heading line make 11; the nine classes beside them leave the last
        // line of the right half blank.
        Block b(11);
        b.table(table(k, 0, 0), 4, 6, 7, 11, 10);
        b.table(table(k, 0, 1), 45, 15, 14, 60, 60);
        b.append(out);
        break;
    }
    case 1: {
        Block b(6);
        b.table(table(k, 1, 0), 4, 10, 10, 14, 14);
        b.table(table(k, 1, 1), 48, 12, 12, 60, 60);
        b.append(out);
        break;
    }
    case 2: {
        Block b(12);
        Table dirt = table(k, 2, 1);
        // The title is changed in this local copy only; the screen page keeps the longer one.
        dirt.title = "ダ距離別";
        b.table(table(k, 2, 0), 4, 11, 11, 15, 15);
        b.table(dirt, 49, 11, 11, 60, 60);
        b.put(11, 4, 11, 1, "障害");
        b.row(11, 15, k.syogai[0]);
        b.append(out);
        break;
    }
    default: out.clear(); break;
    }
    return out;
}

// ---- The hit-race grid -----------------------------------------------------------

namespace {

// Colours are written blue, green, red from the high byte down, so 0x0000FF is red.
constexpr unsigned long kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;

struct Column {
    const char *header;
    int width;
    int sort; // the sort mode + 1
    bool opens;
};
constexpr Column kColumns[6] = {{"日付", 70, 1, true},      {"開催", 52, 1, true},  {"Ｒ", 20, 2, true},
                                {"レース名", 180, 1, true}, {"条件", 40, 3, false}, {"距離", 48, 1, false}};

// The largest number of payouts in any one hit, which sets how many column pairs the grid needs.
// The clamp keeps a count within the kDivs limit; no hits give 0.
int payout_pairs(ZKaishu &k)
{
    int f = 0;
    for (int i = 0; i < k.gettekicnt(); ++i)
        f = std::max(f, std::clamp(k.get_div_count(i), 0, ZKaishuTekiInfo::kDivs));
    return f;
}

unsigned long class_colour(const std::string &t)
{
    if (t == "G1" || t == "JG1")
        return kRed;
    if (t == "G2" || t == "JG2")
        return kBlue;
    if (t == "G3" || t == "JG3")
        return kGreen;
    return kBlack;
}

} // namespace

// Six fixed columns and two for each payout pair: at most two payouts in a hit make 10. The cast
// is there because payout_pairs takes a non-const ZKaishu.
int hit_columns(const ZKaishu &k) { return 6 + 2 * payout_pairs(const_cast<ZKaishu &>(k)); }

// Past the fixed six, even offsets are payouts and odd ones ranks. Column 8 gives pair (8 - 6) / 2
// + 1 = 2 and the payout heading, column 9 the rank heading of the same pair.
std::string hit_header(int column)
{
    if (column < 0)
        return "";
    if (column < 6)
        return kColumns[column].header;
    // Pairs past the seventh are headed like the others.
    static const char *const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string number;
    for (char d : std::to_string((column - 6) / 2 + 1))
        number += kDigits[d - '0'];
    return ((column - 6) % 2 == 0 ? "配当" : "ランク") + number;
}

int hit_width(int column) { return column >= 0 && column < 6 ? kColumns[column].width : 70; }

// Splits the packed number by bet type, two decimal digits a place: 312 becomes 3 and 12 for a
// pair, 10203 becomes 1, 2 and 3 for a trio. Win and place codes carry an offset of 1000000, so
// 1000007 reads 7. An unknown type gives an empty text.
std::string rank_text(int bettype, int code)
{
    switch (bettype) {
    case ZTheoryResult::kQuinella:
    case ZTheoryResult::kBracket:
    case ZTheoryResult::kWide:
    case ZTheoryResult::kExacta: return qv::format("%2d-%2d", code / 100, code % 100);
    case ZTheoryResult::kTrio: return qv::format("%2d-%2d-%2d", code / 10000, code / 100 % 100, code % 100);
    case ZTheoryResult::kWin:
    case ZTheoryResult::kPlace: return qv::format("%2d", code - 1000000);
    default: return "";
    }
}

// Row 0 holds the headings, so hit i goes to row i + 1; hit_click relies on row 0 being the
// heading. Makes one ZRaceList a hit, which is why the view puts this off until the list is
// wanted.
void fill_hit_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZKaishu &k, ZHorseDB *db)
{
    const int n = k.gettekicnt();
    const int cols = hit_columns(k);
    grid.Init(owner, n + 1, cols, 4, 0, 1, 4);
    for (int c = 0; c < cols; ++c) {
        grid.SetItem(0, c, hit_header(c).c_str(), "", kBlack, kWhite, 0, c < 4 ? 1 : 0, qv::dt::center);
        grid.SetColWidth(c, hit_width(c), 0);
    }
    for (int i = 0; i < n; ++i) {
        const long row = i + 1;
        const std::string code = k.gettekicode(i);
        std::unique_ptr<ZRaceList> r(new (std::nothrow) ZRaceList(db, code.c_str(), true));
        // If the allocation fails the race cells stay unset, but the payouts below are still
        // written.
        if (r) {
            const int d = r->getdate();
            // The first four columns carry the race code as their second text, which hit_click
            // needs to open the race.
            auto opens = [&](int c, const std::string &t, unsigned align) {
                grid.SetItem(row, c, t.c_str(), code.c_str(), kBlack, kWhite, 1, 0, static_cast<unsigned short>(align));
            };
            // The date is one number, year first: 20040530 splits into 2004, 5 and 30.
            opens(0, qv::format("%4d/%2d/%2d", d / 10000, d / 100 % 100, d % 100), qv::dt::center);
            opens(1, r->getlongkaisai(), qv::dt::center);
            opens(2, qv::format("%d", r->getno()), qv::dt::center);
            opens(3, r->getlongracename(), qv::dt::left);
            const std::string cls = r->getlongraceclass();
            // The second text is the class number padded to five digits, so that text order
            // follows number order, which the class name would not give.
            grid.SetItem(row, 4, cls.c_str(), qv::format("%05d", r->getclassnum()).c_str(), class_colour(cls), kWhite,
                         0, 0, qv::dt::center);
            const std::string dist = r->getdistance();
            grid.SetItem(row, 5, dist.c_str(), dist.c_str(), kBlack, kWhite, 0, 0, qv::dt::center);
        }
        const int *divs = k.get_divs(i);
        const int *ranks = k.get_ranks(i);
        const int count = std::clamp(k.get_div_count(i), 0, ZKaishuTekiInfo::kDivs);
        // The first payout below 1 ends the row, even if the count goes further.
        for (int p = 0; p < count && divs[p] >= 1; ++p) {
            const std::string pay = qv::format("%7d円", divs[p]);
            const std::string rank = rank_text(k.get_tekichu_kind(i), ranks[p]);
            // Pair p takes columns 6 + 2p and 7 + 2p. hit_columns clamps the count the same way,
            // so these stay within the grid's columns.
            grid.SetItem(row, 6 + 2 * p, pay.c_str(), pay.c_str(), kBlack, kWhite, 0, 0, qv::dt::right);
            grid.SetItem(row, 7 + 2 * p, rank.c_str(), rank.c_str(), kBlack, kWhite, 0, 0, qv::dt::right);
        }
    }
}

// Gives either a sort, for the heading row, or a race link, for a race row; otherwise the
// GridClick goes back as constructed.
GridClick hit_click(const ZbGridClickInfo &info, const std::string &second_text)
{
    GridClick out;
    if (info.column < 0 || info.row_id < 0)
        return out;
    if (info.row_id == 0) {
        out.sort_column = info.column;
        // The table stores mode + 1, hence the - 1: column 4 sorts with mode 2. Past the fixed
        // columns payouts use mode 1 and ranks mode 0.
        out.sort_mode = info.column < 6 ? kColumns[info.column].sort - 1 : ((info.column - 6) % 2 == 0 ? 1 : 0);
        return out;
    }
    // Columns 0 to 3 are those marked as opening in kColumns. The length test drops a cell that
    // carries no full race code.
    if (info.column < 4 && second_text.size() == 12) {
        out.link = 6;
        out.code = second_text;
    }
    return out;
}

// ---- Texts -----------------------------------------------------------------------

std::string dialog_caption() { return "回収率計算"; }
std::string progress_caption() { return "回収率計算実行中"; }
std::string progress_label() { return "計算しています......"; }
std::string cancel_text() { return "中断"; }
std::string window_title() { return "回収率集計"; }
// The order is that of the tabs in CKaishuView: the three pages by index, then the hit list at 3.
std::vector<std::string> tab_texts() { return {"内訳１", "内訳２", "内訳３", "的中レース一覧"}; }
// The tab's name in brackets as a print heading; an index outside 0 to 3 gives an empty string.
std::string tab_print_line(int tab)
{
    const std::vector<std::string> t = tab_texts();
    return tab >= 0 && tab < 4 ? "  [" + t[static_cast<std::size_t>(tab)] + "]" : "";
}

} // namespace qv::desk::kaishu
