// The data of one race that the pages show, gathered before its first page:
// the race card, its runners, the predicted odds (or a blank odds record),
// each runner's last five runs, horse record and the two texts on its
// previous run, and the statistics counted from the horse's earlier runs.
// The page blocks read it only through the accessors here. Rows count from 1
// in race-card order; a row past the runner records (or past 18) has none.
// Private to qvpaper and its tests.
#ifndef QVPAPER_RACE_DATA_H
#define QVPAPER_RACE_DATA_H

#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <array>
#include <optional>

namespace qv::paper {

namespace rec = qv::base::rec;

constexpr int kMaxRows = 18;
constexpr int kLastRuns = 5;
constexpr int kPlaces = 10;    // the central racecourses, place codes 00 to 09
constexpr int kCategories = 6; // turf right, left, straight; dirt right, left; same surface and distance
constexpr int kStyles = 4;     // 逃, 先, 差, 追
constexpr int kOrders = 4;     // 1st, 2nd, 3rd, 4th or lower

// The running style of a run from its field size and corner positions: 1 逃,
// 2 先, 3 差, 4 追, 0 none (a position past the field, or no corner known).
int running_style(int field_size, int c1, int c2, int c3, int c4);

// The odds record of a race without predicted odds: the race card's head,
// every odds cell "-". Null when memory runs out.
Block blank_odds(ConstRecord race_card);

class RaceData {
public:
    // 0 when the set is complete; -1 when the race cannot be printed (the set
    // is then empty).
    int collect(const char *race_code);
    void release();
    bool collected() const { return static_cast<bool>(card_); }

    // The race card's TOSU.
    int runner_count() const { return tosu_; }
    // The rows the pages print: TOSU, but never more than the runner records
    // or 18.
    int rows() const;
    int runner_records() const { return std::min(runners_.count(), kMaxRows); }
    ConstRecord race() const { return ConstRecord(card_.record(0)); }
    ConstRecord odds() const { return ConstRecord(odds_.record(0)); }
    int race_date() const { return date_; }

    std::optional<ConstRecord> runner(int r) const;
    // The last runs of row r, newest first (an empty range for none).
    Records<const rec::racerhrec> last_runs(int r) const;
    std::optional<ConstRecord> horse(int r) const;
    // Kind 0 the comment, 1 the memo.
    std::optional<ConstRecord> comment(int r, int kind) const;
    int place_count(int r, int place, int order) const;
    int course_count(int r, int category, int order) const;
    int style_count(int r, int style) const;
    // The (row, kind) pairs that hold a text.
    int comment_total() const;

private:
    struct Row {
        Block runs, horse;
        std::array<Block, 2> comments;
        int place[kPlaces][kOrders] = {};
        int course[kCategories][kOrders] = {};
        int style[kStyles] = {};
    };
    const Row *row(int r) const;
    void count_runs(Row &row, const char *horse_code);

    Block card_, runners_, odds_;
    std::array<Row, kMaxRows> rows_;
    int tosu_ = 0;
    int date_ = 0;
    int distance_ = 0;
    char surface_ = ' ';
};

} // namespace qv::paper

#endif
