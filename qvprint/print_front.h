// The main dialog of the newspaper print front end without widgets: the
// years, the race days of a year (latest first), the racecourses of a day,
// the race list of a day and racecourse with its meeting text, the print
// list of 20-byte race heads with its texts, and the enable rules of the
// buttons. Reads the race-card lookups of the open database (ZHorseDB::init
// first). Plain C++, no Qt.
// Private to qvprint and its tests.
#ifndef QVPRINT_PRINT_FRONT_H
#define QVPRINT_PRINT_FRONT_H

#include "qvutil/qvutil.h"

#include <string>
#include <vector>

namespace qv::print {

struct RaceRow {
    std::string number;   // "%2d" of the race number
    std::string name;     // the race name and its class text
    std::string distance; // the surface and the distance
};

// The head of a race-card record a print item keeps: the race code, the
// year, the meeting number and the day of the meeting.
inline constexpr int kHeadSize = 20;

struct PrintItem {
    qv::Block head; // one record of kHeadSize bytes
    std::string text;
};

// Which buttons are enabled.
struct Commands {
    bool add = false;        // 選択レースを印刷一覧に追加
    bool deselect = false;   // 選択解除
    bool remove = false;     // 削除
    bool remove_all = false; // 全削除
    bool run = false;        // 実行
};

class PrintFront {
public:
    // The years of race cards from the last down to the first; then the
    // first year is chosen.
    void start();

    const std::vector<int> &years() const { return years_; }
    std::vector<std::string> year_texts() const;
    // The year's race days, then the day choice of index 0.
    void choose_year(int index);
    const std::vector<std::string> &days() const { return days_; }
    // The day's racecourses (at most three), then the racecourse choice 0.
    void choose_day(int index);
    const std::vector<std::string> &courses() const { return courses_; }
    // The race list of the chosen day and racecourse.
    void choose_course(int index);
    const std::vector<RaceRow> &races() const { return rows_; }
    // " " and the long meeting text of the first race, or "".
    const std::string &meeting() const { return meeting_; }

    // Appends the selected races (indices into races(), in list order);
    // false when memory for an item ran out (the rest is not added).
    bool add(const std::vector<int> &selected);
    // Deletes the selected items; the index to select afterwards (the item
    // before the last one deleted, 0 when that was item 0), or -1 when the
    // list is empty.
    int remove(const std::vector<int> &selected);
    void remove_all() { items_.clear(); }
    const std::vector<PrintItem> &items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }
    std::vector<std::string> item_texts() const;
    // The race codes of every item in list order, 12 bytes each, in a block
    // of count() records; null when memory runs out.
    qv::Block codes() const;

    // The enable rules for that many selected races and print items.
    Commands commands(int selected_races, int selected_items) const;

private:
    void clear_races();

    std::vector<int> years_;
    qv::Block days_block_; // the year's race-day records
    std::vector<std::string> days_;
    int day_ = -1;
    std::vector<std::string> courses_;
    qv::Block races_block_; // the race-card headers of the day and racecourse
    std::vector<RaceRow> rows_;
    std::string meeting_;
    std::vector<PrintItem> items_;
};

} // namespace qv::print

#endif
