// The race-card grids' runner cells: weights, body-weight changes, win odds,
// marks, frames and the check colours of name cells.
#include "qvdesk/denma_cells.h"

#include "qvmodel/objects/ZOdds.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qv::desk {

namespace {

std::string format(const char *f, int a)
{
    char b[32];
    std::snprintf(b, sizeof b, f, a);
    return b;
}

} // namespace

// Whole weights get two blanks in place of the point and the tenth, so the digits line up in a
// fixed-pitch font: 545 gives "54.5" and 550 gives "55  ". second keeps the tenths in three
// digits, "545" and "550", so up to 999 its text order is the weight order.
DenmaCell weight_cell(int tenths)
{
    DenmaCell c;
    char b[32];
    if (tenths % 10 != 0)
        std::snprintf(b, sizeof b, "%d.%d", tenths / 10, tenths % 10);
    else
        std::snprintf(b, sizeof b, "%d  ", tenths / 10);
    c.text = b;
    c.second = format("%03d", tenths);
    return c;
}

DenmaCell change_cell(int body_weight, int change)
{
    DenmaCell c;
    // A change of 999 or a missing body weight shows a blank, and second is the same "100" as for
    // an unchanged weight.
    if (change == 999 || body_weight == 0) {
        c.text = " ";
        c.second = "100";
        return c;
    }
    char b[32];
    // The sign is printed apart from the number to keep it in the first column: 4 gives "+ 4" with
    // second "104", and -4 gives "- 4" with "96".
    std::snprintf(b, sizeof b, "%s%2d", change > 0 ? "+" : change < 0 ? "-" : " ", std::abs(change));
    c.text = b;
    c.second = std::to_string(change + 100);
    // Changes from -9 to 9 keep the cell's default colour; 10 turns red and -10 blue.
    if (change > 9)
        c.text_colour = kRed;
    else if (change < -9)
        c.text_colour = kBlue;
    return c;
}

DenmaCell odds_cell(const ZOdds *odds, int h)
{
    DenmaCell c;
    int v = ZOdds::kNone;
    if (odds) {
        c.text = odds->tansho(h);
        // The text and the number are read separately; when the number cannot be read, v is set
        // back to kNone whatever the call left in it.
        if (!odds->tansho(h, v))
            v = ZOdds::kNone;
    }
    c.second = format("%08x", v);
    // Tested before the ranges, because 0 would otherwise count as below 100 and turn red. After
    // that 99 is red, 100 and 999 are blue and 1000 is green.
    if (v == ZOdds::kNone || v == 0)
        c.text_colour = kBlack;
    else if (v < 100)
        c.text_colour = kRed;
    else if (v < 1000)
        c.text_colour = kBlue;
    else
        c.text_colour = kGreen;
    return c;
}

DenmaCell mark_cell(int mark)
{
    static const char *const kMarks[] = {"", "◎", "○", "▲", "△", "×"};
    DenmaCell c;
    if (mark >= 1 && mark <= 5)
        c.text = kMarks[mark];
    else if (mark == 10)
        c.text = "消";
    // An unmarked runner gets "99", which puts it after the marks 1 to 5 ("01" to "05") and 10 in
    // text order. A mark without a sign of its own has an empty text but keeps its number here.
    c.second = format("%02d", mark == 0 ? 99 : mark);
    return c;
}

DenmaCell frame_cell(int frame)
{
    struct Colours {
        unsigned long text, back;
    };
    static const Colours kFrames[] = {
        {kBlack, kBlack},
        {kBlack, kWhite},
        {kWhite, kBlack},
        {kWhite, kRed},
        {kWhite, kBlue},
        {kBlack, rgb(255, 252, 49)},
        {kWhite, kGreen},
        {kWhite, rgb(252, 121, 20)},
        {kBlack, rgb(254, 214, 249)},
    };
    DenmaCell c;
    c.text = format("%d", frame);
    // Frames outside 0 to 8 share entry 0, black on black, so the number is in the cell's text but
    // cannot be seen.
    const Colours &k = frame >= 0 && frame <= 8 ? kFrames[frame] : kFrames[0];
    c.text_colour = k.text;
    c.back_colour = k.back;
    return c;
}

void check_colours(int check, unsigned long &text, unsigned long &back)
{
    text = kBlack;
    back = kWhite;
    // Just the low three bits choose the colours, so 9 looks like 1. Both results are set
    // beforehand, which leaves 0 as black on white.
    switch (check & 7) {
    case 1:
    case 2: back = rgb(255, 211, 211); break;
    case 3:
    case 4: back = rgb(255, 128, 128); break;
    case 5:
    case 6: text = rgb(128, 128, 128); break;
    case 7: back = rgb(200, 200, 200); break;
    default: break;
    }
}

namespace {

using rh = qv::base::rec::racerhrec;

int run_date(qv::ConstRecord r) { return qv::ConstRecord(r.at(rh::RACECD)).number(qv::RaceCode::DATE); }

// The short form of a run after its "／".
std::string short_form(qv::Records<const rh> runs, int k, int n, int mode, int race_date)
{
    const qv::ConstRecord r = runs[k];
    const qv::ConstRecord code(r.at(rh::RACECD));
    char b[64];
    switch (mode) {
    case 0: return format("%2d", r.number(rh::TOSU));
    case 1: {
        std::string s;
        // This test comes first, so a run marked "障" does not show its surface. If no test
        // matches, the distance stands alone.
        if (r.byte(rh::HIRSYO) == '1')
            s = "障";
        else if (r.byte(rh::SHIBADA) == '0')
            s = "ダ";
        else if (r.byte(rh::SHIBADA) == '1')
            s = "芝";
        return s + format("%4d", r.number(rh::KYORI));
    }
    case 2: {
        // 7 January 2024 gives "24. 1. 7." with the place name after it; when the lookup fails,
        // the date stands alone.
        std::snprintf(b, sizeof b, "%02d.%2d.%2d.", code.number(qv::RaceCode::YEAR) % 100,
                      code.number(qv::RaceCode::MONTH), code.number(qv::RaceCode::DAY));
        char place[64] = "";
        if (get_ncode2val(5, code.number(qv::RaceCode::PLACE), place, sizeof place) < 0)
            place[0] = '\0';
        return b + std::string(place);
    }
    case 3: return format("%4d", r.number(rh::KTIME));
    case 4: return r.text(rh::BKISYU);
    case 5: return format("%3d", r.number(rh::BATAI));
    case 6: {
        const int w = r.number(rh::KINRYO);
        // The tenth is printed even when it is 0: 550 gives "55.0", unlike weight_cell.
        std::snprintf(b, sizeof b, "%2d.%1d", w / 10, w % 10);
        return b;
    }
    case 7: {
        std::string s;
        // The interval is measured to the next record, the run before this one. Up to one week
        // reads "連闘", more gives the weeks, and the last record has nothing to compare with.
        if (k + 1 < n) {
            const int w = calc_week(run_date(r), run_date(runs[k + 1]));
            s = w > 1 ? ZUtil::getzennum(w) + "週" : "連闘";
        } else {
            s = "初出";
        }
        // The star goes on the first record when the race of the card is at most one week after
        // it.
        if (k == 0 && calc_week(race_date, run_date(r)) <= 1)
            s += "*";
        return s;
    }
    default: return "";
    }
}

} // namespace

std::vector<DenmaCell> last5_cells(const void *block, int count, int mode, int race_date)
{
    std::vector<DenmaCell> cells;
    const qv::Records<const rh> runs(block);
    // held is the number of records in the block and n the number shown. With 8 records and 5
    // shown, the fifth cell (k = 4) still finds record 5 to measure its interval; passing n
    // instead would label it "初出".
    const int held = static_cast<int>(runs.size());
    const int n = std::min({count, held, 5});
    for (int k = 0; k < n; ++k) {
        DenmaCell c;
        const int place = runs[k].number(rh::CYAKJUN);
        // "初出" belongs to the block's last record, not to the fifth shown.
        c.text = format("%2d", place) + "／" + short_form(runs, k, held, mode, race_date);
        c.align = 0;
        c.text_colour = place == 1 ? kRed : place == 2 ? kBlue : place == 3 ? kGreen : kBlack;
        cells.push_back(c);
    }
    return cells;
}

} // namespace qv::desk
