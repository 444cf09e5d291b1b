// The race-card grids' runner cells: weights, body-weight changes, win odds,
// marks, frames and the check colours of name cells.
#include "qvdesk/denma_cells.h"

#include "qvmodel/objects/ZOdds.h"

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
    if (change == 999 || body_weight == 0) {
        c.text = " ";
        c.second = "100";
        return c;
    }
    char b[32];
    std::snprintf(b, sizeof b, "%s%2d", change > 0 ? "+" : change < 0 ? "-" : " ", std::abs(change));
    c.text = b;
    c.second = std::to_string(change + 100);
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
        if (!odds->tansho(h, v))
            v = ZOdds::kNone;
    }
    c.second = format("%08x", v);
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
    const Colours &k = frame >= 0 && frame <= 8 ? kFrames[frame] : kFrames[0];
    c.text_colour = k.text;
    c.back_colour = k.back;
    return c;
}

void check_colours(int check, unsigned long &text, unsigned long &back)
{
    text = kBlack;
    back = kWhite;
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

} // namespace qv::desk
