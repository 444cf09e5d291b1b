// The race-card window's command rules without widgets (private to qvdesk):
// the previous and next race codes, the prediction request's text and
// parameter, the runner-count rule of a prediction, and the day texts of
// the race pick by meeting day. Texts CP932.
#ifndef QVDESK_DENMA_RULES_H
#define QVDESK_DENMA_RULES_H

#include <optional>
#include <string>
#include <vector>

class ZDenma;

namespace qv::desk {

// The code of the race step races after (−1 the previous, +1 the next) at
// the same course on the same day; nothing before race 01 or after race 12
// or for a code that is not 12 characters.
std::optional<std::string> adjacent_race(const std::string &code, int step);

// What a prediction of a card with that many runners does.
enum class PredictRule { refuse, ask, go };
PredictRule predict_rule(int runners);

// The prediction request: the race code and "2" for a special-registration
// race (card kind 2), else "0".
std::string predict_text(const std::string &code, int card_kind);
// The pace class of the card's pace text: "Ｈ" 0, "Ｍ" 1, "Ｓ" 2, else 3.
int pace_class(const std::string &pace);
// The request's parameter: the going in the low word, the pace class in
// the high word.
long predict_param(int going, int pace);

// The day text of a meeting day (mmdd): month and day below 10 as one
// full-width digit, "３月５日", "10月12日".
std::string day_text(int month_day);

// The print header of a race card: the title, the race's lines by card
// kind, the going (0 良 to 3 不良, anything else 不良) with the pace and the
// estimated times, and for a registered race card the record lines and the
// prizes up to the first empty one.
std::vector<std::string> denma_print_header(const ZDenma &card, int going);

} // namespace qv::desk

#endif
