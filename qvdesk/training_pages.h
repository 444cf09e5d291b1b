// The training, development and detail pages (private to qvdesk): the
// race card's training lines and comments per runner, the race result's
// training line per runner, the result's lap time, departure notes and
// passing orders, and the print texts of the four pages. Plain, over page
// slots and the borrowed race objects.
#ifndef QVDESK_TRAINING_PAGES_H
#define QVDESK_TRAINING_PAGES_H

#include "qvdesk/page_builder.h"
#include "qvdesk/race_page_fonts.h"

#include <string>
#include <string_view>
#include <vector>

class ZDenma;
class ZSeiseki;

namespace qv::desk {

// One training line (117 bytes) as the pages show it: an absent or short
// line reads as blanks.
struct TrainingLine {
    std::string rider;
    std::string date; // "yyyy/mm/dd" ("%4d/%2d/%2d"), ten blanks when the date is 0
    bool dated = false;
    std::string kind;  // 前回, 追切, else two full-width blanks
    std::string place; // its three parts joined
    std::string times[7];
    std::string position, leg;
    std::string condition; // 一変 平行 下降 良化 下気, else two full-width blanks
    std::string comment;   // 40 bytes as they stand
    // The comment is shown in place of the times (it does not begin with a blank).
    bool comment_over_times() const { return !comment.empty() && comment[0] != ' '; }
};
TrainingLine read_training_line(std::string_view line);

// Whether the card's runners carry training data (some runner's block is
// marked "1"): the race-card view makes its training tab only then.
bool has_training(ZDenma &card);

// The pages, built into the slot (its page replaced); 1 when done, 0 when
// there is nothing to show (no race or no runners) or a table could not be
// made (the page then holds what was laid out).
int build_card_training_page(PageSlot &slot, ZDenma *card, const RacePageFonts &fonts = race_page_fonts());
int build_result_training_page(PageSlot &slot, ZSeiseki *result, const RacePageFonts &fonts = race_page_fonts());
int build_tenkai_page(PageSlot &slot, ZSeiseki *result, const RacePageFonts &fonts = race_page_fonts());

// The texts of the race pages' tabs (CP932): オッズ, 詳細, 調教情報, 展開,
// 騎手コメント, 次走へのメモ.
enum class RaceTab { odds, detail, training, tenkai, comments, memos };
const char *race_tab_text(RaceTab tab);

// The print lines of the pages, appended; each returns the new count.
int card_training_print(std::vector<std::string> &lines, ZDenma *card);
int result_training_print(std::vector<std::string> &lines, ZSeiseki *result);
int tenkai_print(std::vector<std::string> &lines, ZSeiseki *result);
int detail_print(std::vector<std::string> &lines);

} // namespace qv::desk

#endif
