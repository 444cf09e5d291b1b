// The texts of the batch dialog's lists (private to qvbatch and its tests):
// a race day of the date list, a race card as a row of the race list and as
// the race text of the applied list, the meeting heading, and the bet type a
// race is applied with.
#ifndef QVBATCH_RACE_ROWS_H
#define QVBATCH_RACE_ROWS_H

#include "qvutil/qvutil.h"

#include <string>
#include <string_view>

namespace qv::batch {

// "６月２日", "12月28日": month and day up to 9 as one full-width digit.
std::string make_date_string(int month, int day);

// The one-letter course name of a course code ("00" 京 to "09" 函), two
// blanks for any other code.
std::string_view course_letter(std::string_view code);

// A race card (racedrec) as the race list shows it.
struct RaceRow {
    std::string number;   // "%2d" of the race number
    std::string name;     // race name (30 bytes, abbreviated) and class text
    std::string runners;  // "%2d"
    std::string distance; // surface and distance
    int runner_count = 0;
};
RaceRow race_row(qv::ConstRecord card);

// The race text of the applied list: "%02d/%2d/%2d %d%s%d %2dR %s" with the
// year's last two digits, month, day, meeting, course letter, day of the
// meeting, race number and the race list's name.
std::string applied_race_text(qv::ConstRecord card, std::string_view name);

// The race heading: " " and the long meeting text of the card.
std::string meeting_heading(qv::ConstRecord card);

// The bet type stored for a race: 馬連 and ワイド become 枠連 at 8 runners or
// fewer.
int applied_bettype(int bettype, int runners);

} // namespace qv::batch

#endif
