// The odds page of a race card or a race result (private to qvdesk): the
// win table of every runner and, beside it, the table of the combination
// bet kind chosen (by number as a grid, by popularity as a list), and the
// same content as print lines. Plain, over a page slot and the race's odds.
#ifndef QVDESK_ODDS_PAGE_H
#define QVDESK_ODDS_PAGE_H

#include "qvdesk/page_builder.h"
#include "qvdesk/race_page_fonts.h"

#include <string>
#include <vector>

class ZDenma;
class ZSeiseki;

namespace qv::desk {

// What the page shows. kind: 0 quinella, 1 bracket quinella, 2 wide, 3
// exacta, 4 trio (2 to 4 on a race card only); order 0 by number, else by
// popularity; axis: the trio's axis horse as a 0-based index. The race
// objects are borrowed; the card is used when both are set.
struct OddsChoice {
    ZDenma *denma = nullptr;
    ZSeiseki *seiseki = nullptr;
    int kind = 0;
    int order = 0;
    int axis = 0;
};

// The colour of odds in tenths: none (INT_MAX) or 0 black, below 10.0 red,
// below 100.0 blue, from there green. Place and wide: black when the low
// value is missing or 0, else the colour of the high value.
qv::ColorRef odds_colour(int tenths);
qv::ColorRef range_colour(int low, int high);

// Builds the page into the slot (its page replaced): 1 when the whole page
// was made; 0 when the race has no odds or no runners, a table could not be
// made, or a race result is asked for kinds 2 to 4 (the page then holds
// what was laid out: the win table alone for the last).
int build_odds_page(PageSlot &slot, const OddsChoice &choice, const RacePageFonts &fonts = race_page_fonts());

// Appends the page as print lines (a title, the description of a card, the
// runners and the combination part in fixed columns); nothing without odds.
// Returns the new number of lines.
int odds_print_text(std::vector<std::string> &lines, const OddsChoice &choice);

} // namespace qv::desk

#endif
