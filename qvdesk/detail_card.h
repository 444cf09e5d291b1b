// The detailed race card (private to qvdesk): one nested-table row per
// runner with its marks, frame and horse number, pedigree and owner, course
// and running-style record, jockey, weight and stable, and its last five
// runs in newspaper style. Plain, over the page library, the lookups and the
// race card; the detail page window shows the page it makes.
#ifndef QVDESK_DETAIL_CARD_H
#define QVDESK_DETAIL_CARD_H

#include "platform/canvas.h"
#include "qvpage/qvpage.h"

#include <functional>
#include <string>

class ZDenma;
class ZRaceHorse;

// The detailed race card of a race card: a new page that the caller owns
// (DeletePageObject), or null when the card has more than 28 runners or a
// page, table or cell could not be made (everything made so far deleted).
// Rows are built for the runners both the header's count and the runner
// records hold; each runner's horse record is read once and released after
// its row. The normal font is page slot 0's user value, the large one slot
// 1's.
PageObject *MakeDetailCardPage(ZDenma *card, const qv::Font *large, const qv::Font *normal);

namespace qv::desk::detail {

// What one row is made of. horse: a block of horse records (the first is
// used; 0 records draw the layout without one), null when the horse could
// not be read; runs: the runner results of the past runs, newest first, with
// their count (negative: not read).
struct RowInput {
    const ZRaceHorse *runner = nullptr;
    const void *horse = nullptr;
    const void *runs = nullptr;
    int runcount = -1;
    const char *odds = nullptr; // the win odds text, null when the card has no odds
};

// The race a page is built for: its code (place and date are read from it).
struct RaceInput {
    std::string racecode;
    int runners = 0; // rows to build
};

// Builds the page over rows given one at a time; row(i, input) fills the
// input of runner i (false: an empty row). The same results as
// MakeDetailCardPage; runners above 28 give null.
PageObject *build_detail_page(const RaceInput &race, const std::function<bool(int, RowInput &)> &row,
                              const qv::Font *large, const qv::Font *normal);

// The 14-byte race name and class of a past run (runner result record).
std::string race_class_text(const char *run);
// A corner position as shown (4 bytes) and whether it takes the 1st-place
// colour: blank or 0 blank, 31 落馬, 32 中止, below 41 "[n]", from 41 "(n-40)".
std::string corner_text(std::string_view field, bool *first_colour);

} // namespace qv::desk::detail

#endif
