// The head-to-head table without widgets (private to qvdesk): the past
// races of a card's runners by date, newest first, marked by the race kind
// and the hide-alone setting, and the cells of the shown races' columns (at
// most 40). Texts CP932.
#ifndef QVDESK_TAISEN_RACES_H
#define QVDESK_TAISEN_RACES_H

#include "qvdesk/denma_cells.h"

#include <string>
#include <vector>

namespace qv::desk {

struct TaisenRun {
    bool shown = true;
    bool opponent = false;
    int row = 0;      // runner index + 1
    int position = 0; // finishing position, 99 for one above 30
    int kind = 0;     // 1 turf, 2 dirt, 3 jump
    int place = 0;
    int race = 0;
    std::string place_name;
};

struct TaisenRace {
    int date = 0; // yyyymmdd
    bool shown = true;
    std::vector<TaisenRun> runs;
};

// One runner's past runs: a block of runner results and its count (zen5).
struct RunnerRuns {
    const void *block = nullptr;
    int count = 0;
};

constexpr int kMaxTaisenRaces = 40;

// The race list of the runners (in card order), sorted newest first, then
// marked: kind 1 to 3 shows only runs of that surface kind; hide_alone hides
// runs no other runner of the card shared.
std::vector<TaisenRace> taisen_races(const std::vector<RunnerRuns> &runners, int kind, bool hide_alone);

// A race column of the grid: its header and its cells by runner row.
struct TaisenColumn {
    std::string header; // "%02d.%d.%d"
    std::vector<std::pair<int, DenmaCell>> cells;
};
// The columns of the shown races in list order, at most 40.
std::vector<TaisenColumn> taisen_columns(const std::vector<TaisenRace> &races);

} // namespace qv::desk

#endif
