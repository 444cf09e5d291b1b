// The blocks of page two that both layouts print: the latest training of
// every runner and each runner's comment and memo on its previous run.
// Private to qvpaper and its tests.
#ifndef QVPAPER_PAGE_TWO_H
#define QVPAPER_PAGE_TWO_H

#include "qvpaper/engine.h"
#include "qvpaper/race_data.h"

#include <string>
#include <string_view>

namespace qv::paper {

// The training block from left, its title at title_y.
void training_block(Sheet &s, const RaceData &data, int left, int title_y);
// The comment block with left margin M and block width F (pixels), its
// title at title_y and step pixels after each runner that printed
// something; nothing at all when no runner has a text.
void comment_block(Sheet &s, const RaceData &data, int M, int F, int title_y, int step);

// The label of a runner: " ［%s枠%s番］".
std::string runner_label(ConstRecord runner);
// The previous race of a row: meeting, racecourse, day and compact race
// name of its newest run; empty without runs.
std::string previous_race(const RaceData &data, int row);
// The comment heading: the part before the first "　", with the previous
// race and a blank after its first "（"; npos when there is no "　".
std::size_t find_char(std::string_view text, std::string_view unit);
std::string comment_heading(std::string_view heading, std::string_view previous);

} // namespace qv::paper

#endif
