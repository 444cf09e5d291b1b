// The career grid's columns, cells and clicks.
#include "qvdesk/senreki_cells.h"

#include "qvmodel/objects/ZRaceHorse.h"
#include "qvutil/qvutil.h"

#include <cstdlib>
#include <iterator>

namespace qv::desk::senreki {

namespace {

// kRuns: the run grid of the search results shares these columns.
constexpr int kAll = 31, kSJS = 30, kHSS = 27, kHSJ = 23;
// Colours hold red in the low byte and blue in the high one, as COLORREF does.
constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;

// A row's index is its entry number: run_cell switches on it and Layout stores it, so moving or
// inserting a row means renumbering the cases. Option positions do not follow the column order and
// may be shared: entries 21 to 24 all use position 14.
constexpr Column kColumns[] = {
    {kAll, "日付", 70, 1, 6, -1, true},
    {kAll, "開催", 52, 1, 6, -1, true},
    {kAll, "Ｒ", 20, 2, 6, -1, true},
    {kAll, "レース名", 180, 1, 6, -1, true},
    {kAll, "条件", 40, 3, 0, -1, false},
    {kSJS, "馬名", 150, 1, 1, -1, true},
    {kAll, "場", 20, 3, 0, 0, false},
    {kAll, "頭", 20, 2, 0, 1, false},
    {kAll, "枠", 20, 2, 0, 2, false},
    {kAll, "馬", 20, 2, 0, 3, false},
    {kAll, "人", 20, 3, 0, 4, false},
    {kAll, "順", 20, 3, 0, 5, false},
    {kHSS, "騎手", 52, 1, 3, 6, true},
    {kAll, "斤", 33, 3, 0, 8, false},
    {kAll, "Ｂ", 20, 1, 0, 7, false},
    {kAll, "コ", 20, 1, 0, 9, false},
    {kAll, "距離", 36, 2, 0, 10, false},
    {kAll, "タイム", 48, 3, 0, 11, false},
    {kAll, "差", 33, 3, 0, 13, false},
    {kAll, "着差", 40, 3, 0, 13, false},
    {kAll, "指数", 33, 2, 0, 12, false},
    {kAll, "２", 20, 3, 0, 14, false},
    {kAll, "向", 20, 3, 0, 14, false},
    {kAll, "３", 20, 3, 0, 14, false},
    {kAll, "４", 20, 3, 0, 14, false},
    {kAll, "位置", 36, 3, 0, 15, false},
    {kAll, "ペ", 20, 1, 0, 16, false},
    {kAll, "前", 33, 3, 0, 17, false},
    {kAll, "上", 33, 3, 0, 18, false},
    {kAll, "重", 28, 2, 0, 19, false},
    {kAll, "差", 30, 3, 0, 20, false},
    {kAll, "調", 30, 3, 0, 21, false},
    {kHorse, "1(2)着馬", 150, 1, 1, 22, true},
    {kJockey, "1(2)着騎手", 80, 1, 3, 22, true},
    {kStable, "1(2)着厩舎", 80, 1, 4, 22, true},
    {kHSJ, "厩舎", 80, 1, 4, 24, true},
    {kAll, "備考", 80, 1, 0, 23, false},
};

bool hidden_by(std::string_view option, int position)
{
    // Only an explicit '0' hides. Position -1 or one past the end of a short option string leaves
    // the column shown.
    return position >= 0 && static_cast<std::size_t>(position) < option.size() && option[position] == '0';
}

// A tenths value "%d.%d", "-" for 0; its key "%03d", 999 for 0.
void tenths(ZbGridCellQuery &q, int v)
{
    q.text = v ? qv::format("%d.%d", v / 10, v % 10) : "-";
    // 345 shows "34.5" with key "345"; a missing value gets 999 to sort behind the real ones.
    q.text2 = qv::format("%03d", v ? v : 999);
}

// A corner position: 40 added marks a wide run (red).
void corner(ZbGridCellQuery &q, int c)
{
    // 43 shows as 3 in red with key "03"; 0 means no position and takes key "99".
    const int n = c >= 40 ? c - 40 : c;
    q.text = c ? qv::format("%2d", n) : "-";
    q.text2 = c ? qv::format("%02d", n) : "99";
    if (c >= 40)
        q.text_color = kRed;
}

// The key of both difference columns: winners' margins (negative) first,
// the largest first; runs without a time last.
std::string difference_key(const ZRaceHorse &run)
{
    if (run.time == 0)
        return "+9999";
    const int d = run.timesa;
    // Compared as text, a space sorts before "+". Negative values print as eight hex digits, so
    // -12 (FFFFFFF4) comes before -5 (FFFFFFFB), while 12 gives "+000C". Finishing order, then
    // horse number, settle equal differences.
    return qv::format("%s%04X%02d%02d", d < 0 ? " " : "+", static_cast<unsigned>(d), run.chakujun, run.umaban);
}

int trend_order(int code)
{
    // Turns codes 1 to 5 into ranks 1, 3, 5, 2, 4; other codes give 0, which run_cell treats as no
    // trend.
    static constexpr int kOrder[6] = {0, 1, 3, 5, 2, 4};
    return code >= 1 && code <= 5 ? kOrder[code] : 0;
}

} // namespace

std::span<const Column> columns() { return kColumns; }

Layout::Layout(int kind) : kind_(kind)
{
    // Grid columns are positions in entries_, which skips the rows of other kinds. For the kind
    // with value 1, entry 5 is left out and column 5 is entry 6.
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        if (kColumns[i].kinds & kind)
            entries_.push_back(i);
}

int Layout::entry(long column) const
{
    return column >= 0 && column < count() ? entries_[static_cast<std::size_t>(column)] : -1;
}

int Layout::column_of(int entry) const
{
    // The reverse of entry(); -1 when this kind does not have the column.
    for (int c = 0; c < count(); ++c)
        if (entries_[static_cast<std::size_t>(c)] == entry)
            return c;
    return -1;
}

std::vector<long> Layout::initial_widths(std::string_view option) const
{
    std::vector<long> w;
    // A hidden column keeps its place with width 0, so column numbers do not depend on the
    // options.
    for (int e : entries_)
        w.push_back(hidden_by(option, kColumns[e].option) ? 0 : kColumns[e].width);
    return w;
}

std::vector<long> Layout::applied_widths(std::string_view option, const std::vector<long> &current) const
{
    std::vector<long> w = current;
    // Columns missing from the current widths start at 0 and, if they have an option that shows
    // them, get their default width below.
    w.resize(entries_.size(), 0);
    for (std::size_t c = 0; c < entries_.size(); ++c) {
        const Column &col = kColumns[entries_[c]];
        // Columns without an option keep the width they have, even 0.
        if (col.option < 0)
            continue;
        // Hiding loses a changed width: entry 20 set to 45, hidden and shown again, returns at 33.
        // A visible column with a nonzero width is left alone.
        if (hidden_by(option, col.option))
            w[c] = 0;
        else if (w[c] == 0)
            w[c] = col.width;
    }
    return w;
}

void header_cell(int entry, ZbGridCellQuery &q)
{
    // Also catches the -1 that Layout::entry returns for a column outside the grid.
    if (entry < 0 || entry >= static_cast<int>(std::size(kColumns)))
        return;
    const Column &c = kColumns[entry];
    q.SetCellData(c.title, "", kBlack, kWhite, 0, qv::dt::center, c.bold ? 1 : 0);
}

void run_cell(ZRaceHorse &run, int entry, const TrendImages &trends, ZbGridCellQuery &q)
{
    // Sets the common look first, so each case changes only what differs. text is what the cell
    // shows; text2 carries the sort key, or the record's code in link cells.
    q.text_color = kBlack;
    q.back_color = kWhite;
    q.format = qv::dt::center;
    q.bold = 0;
    q.link = 0;
    auto link = [&](const std::string &text, const std::string &code, unsigned align) {
        q.text = text;
        q.text2 = code;
        q.link = 1;
        q.format = static_cast<unsigned short>(align);
    };
    switch (entry) {
    case 0:
        // The date is one number in year, month, day order: 20240315 becomes "2024/03/15".
        link(qv::format("%4d/%02d/%02d", run.racedate / 10000, run.racedate / 100 % 100, run.racedate % 100),
             run.racecode, qv::dt::center);
        break;
    case 1: link(run.kaisai, run.racecode, qv::dt::center); break;
    case 2: link(run.raceno > 29 ? "-" : qv::format("%2d", run.raceno), run.racecode, qv::dt::center); break;
    case 3: link(run.racename, run.racecode, qv::dt::left); break;
    case 4:
        q.text = run.classtext;
        q.text2 = run.classsort;
        if (run.classtext == "G1" || run.classtext == "JG1")
            q.text_color = kRed;
        else if (run.classtext == "G2" || run.classtext == "JG2")
            q.text_color = kBlue;
        else if (run.classtext == "G3" || run.classtext == "JG3")
            q.text_color = kGreen;
        break;
    case 5: link(run.horsename, run.horsecode, qv::dt::left); break;
    case 6: {
        static const char *const kGoing[] = {"良", "稍", "重", "不"};
        q.text = run.babatext;
        // Any other text keeps "4" and sorts behind the four known goings, 0 to 3.
        q.text2 = "4";
        for (int i = 0; i < 4; ++i)
            if (run.babatext == kGoing[i])
                q.text2 = std::to_string(i);
        break;
    }
    case 7: q.text = qv::format("%2d", run.tosu); break;
    case 8: q.text = run.waku ? std::to_string(run.waku) : "-"; break;
    case 9: q.text = run.umaban ? std::to_string(run.umaban) : "-"; break;
    case 10:
        q.text = run.ninki ? qv::format("%2d", run.ninki) : "-";
        q.text2 = qv::format("%02d", run.ninki ? run.ninki : 99);
        if (run.ninki >= 1 && run.ninki <= 3)
            q.text_color = run.ninki == 1 ? kRed : run.ninki == 2 ? kBlue : kGreen;
        break;
    case 11:
        q.text = run.chakutext;
        // Without a finishing number the text itself is the key, so runs with the same text stay
        // together.
        q.text2 = run.chakujun ? qv::format("%02d", run.chakujun) : run.chakutext;
        if (run.chakujun >= 1 && run.chakujun <= 3) {
            q.text_color = kWhite;
            q.back_color = run.chakujun == 1 ? kRed : run.chakujun == 2 ? kBlue : kGreen;
        }
        break;
    case 12: link(run.jockeyname, run.jockeycode, qv::dt::left); break;
    case 13: {
        const int w = run.kinryo;
        // The weight is in tenths: 555 gives "55.5", and 560 gives "56" with two spaces in place
        // of the point and digit.
        q.text = w % 10 ? qv::format("%d.%d", w / 10, w % 10) : qv::format("%d  ", w / 10);
        q.text2 = qv::format("%03d", w);
        break;
    }
    case 14: q.text = run.blinker == 1 ? "Ｂ" : ""; break;
    case 15: q.text = run.coursetext; break;
    case 16:
        q.text = std::to_string(run.distance);
        q.format = qv::dt::right;
        q.text_color = kGreen;
        break;
    case 17: {
        const int t = run.time;
        // The digits are minutes, two of seconds and one of tenths: 1345 gives "1.34.5". A zero
        // time shows "-" and sorts as 9999.
        q.text = t ? qv::format("%d.%02d.%d", t / 1000, t % 1000 / 10, t % 10) : "-";
        q.text2 = qv::format("%04d", t ? t : 9999);
        break;
    }
    case 18: {
        const int d = run.timesa;
        // The sign is written apart because -5 / 10 is 0 and would lose it; -5 shows "-0.5".
        q.text = run.time ? qv::format("%s%d.%d", d < 0 ? "-" : " ", std::abs(d) / 10, std::abs(d) % 10) : "-";
        q.text2 = difference_key(run);
        if (run.time && d < 0)
            q.text_color = kRed;
        break;
    }
    case 19:
        q.text = run.time ? run.chakusa : "-";
        // Same key as entry 18, so both difference columns sort alike.
        q.text2 = difference_key(run);
        q.format = qv::dt::right;
        break;
    case 20: q.text = run.index ? qv::format("%3d", run.index) : "-"; break;
    case 21:
    case 22:
    case 23:
    // Entries 21 to 24 read tuka[0] to tuka[3].
    case 24: corner(q, run.tuka[entry - 21]); break;
    case 25:
        q.text = run.itidori;
        q.text2 = qv::format("%03d", run.itidoricode);
        break;
    case 26: q.text = run.pace; break;
    case 27: tenths(q, run.zen3f); break;
    case 28: tenths(q, run.kou3f); break;
    case 29: q.text = run.batai ? std::to_string(run.batai) : "-"; break;
    case 30: {
        const int g = run.zougen;
        // A change of 999 or a body weight of 0 counts as unknown.
        const bool known = g != 999 && run.batai != 0;
        q.text = known ? qv::format("%s%2d", g > 0 ? "+" : g < 0 ? "-" : " ", std::abs(g)) : "-";
        // Losses sort first, the largest leading, then gains; "+03E7" is 999 in hex and puts
        // unknown changes behind smaller gains.
        q.text2 = known ? qv::format("%s%04X", g < 0 ? " " : "+", static_cast<unsigned>(g)) : "+03E7";
        if (known && g >= 10)
            q.text_color = kRed;
        else if (known && g <= -10)
            q.text_color = kBlue;
        break;
    }
    case 31: {
        const int order = trend_order(run.training);
        if (order) {
            // The pictures are indexed by rank, not by code: code 2 has rank 3 and uses trends[2].
            q.text = qv::grid::picture_text(trends[static_cast<std::size_t>(order - 1)]);
            q.kind = qv::grid::CellKind::Picture;
        }
        // A run without a trend gets key 9, behind ranks 1 to 5.
        q.text2 = std::to_string(order ? order : 9);
        break;
    }
    case 32: link(run.geth1name(), run.geth1code(), qv::dt::left); break;
    case 33: link(run.getj1name(), run.getj1code(), qv::dt::left); break;
    case 34: link(run.gets1name(), run.gets1code(), qv::dt::left); break;
    case 35: link(run.stableregion + run.stablename, run.stablecode, qv::dt::left); break;
    case 36:
        q.text = run.remarks;
        q.format = qv::dt::left;
        break;
    default: break;
    }
}

Click click(const Layout &layout, const ZbGridClickInfo &info)
{
    // The clicked column counts only this kind's columns, so it is turned into a table entry
    // first. A negative row id or a column outside the layout gives an empty Click.
    const int e = layout.entry(info.column);
    if (info.row_id < 0 || e < 0)
        return {};
    return column_click(kColumns[e], info);
}

} // namespace qv::desk::senreki
