// The cells of the race-card grids without widgets (private to qvdesk): the
// texts, second texts (the sort keys) and colours of the runner cells the
// race-card, head-to-head and runners grids share. Colours are COLORREF
// values (0x00BBGGRR) as the grid takes them. Texts CP932.
#ifndef QVDESK_DENMA_CELLS_H
#define QVDESK_DENMA_CELLS_H

#include <string>
#include <vector>

class ZOdds;

namespace qv::desk {

constexpr unsigned long rgb(int r, int g, int b)
{
    return static_cast<unsigned long>(r) | static_cast<unsigned long>(g) << 8 | static_cast<unsigned long>(b) << 16;
}
constexpr unsigned long kBlack = rgb(0, 0, 0);
constexpr unsigned long kWhite = rgb(255, 255, 255);
constexpr unsigned long kRed = rgb(255, 0, 0);
constexpr unsigned long kBlue = rgb(0, 0, 255);
constexpr unsigned long kGreen = rgb(0, 128, 0);

// One stored cell: centred, black on white, no link, not bold unless set.
struct DenmaCell {
    std::string text, second;
    unsigned long text_colour = kBlack, back_colour = kWhite;
    bool link = false, bold = false;
    int align = 1; // 0 left, 1 centre, 2 right
};

// 斤量: "55  " for 550, "54.5" for 545; the key "%03d".
DenmaCell weight_cell(int tenths);
// 増減 of the body weight: "+12" red, "-10" blue, " " for 999 or no body
// weight; the key is the change + 100 ("100" in the blank case).
DenmaCell change_cell(int body_weight, int change);
// オッズ of horse number h: the text of ZOdds::tansho, the key "%08x" of the
// tenths ("7fffffff" without odds), the colour by the value.
DenmaCell odds_cell(const ZOdds *odds, int h);
// 予想: the mark's symbol, the key "%02d" of the mark (99 for none).
DenmaCell mark_cell(int mark);
// 枠: the frame number in the frame's colours.
DenmaCell frame_cell(int frame);
// The back and text colours of a name cell by the check value (its bit of
// value 8 is ignored).
void check_colours(int check, unsigned long &text, unsigned long &back);

// The cells of the last five runs of a runner, newest first: count records
// of the runner-result layout in block (at most five used), each "%2d／" of
// the finishing position and the short form of mode 0 to 7, coloured by the
// position, left-aligned. race_date (yyyymmdd) is the card's, for the "*" of
// a run within a week. A negative count or a null block gives no cells.
std::vector<DenmaCell> last5_cells(const void *block, int count, int mode, int race_date);

} // namespace qv::desk

#endif
