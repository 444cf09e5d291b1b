// The race pick by meeting day without widgets (private to qvdesk): the
// years of race cards (or race results), a year's meeting days newest
// first, a day's up to three meetings with their races, the preselected
// day used once, and the race chosen. Texts CP932.
#ifndef QVDESK_RACE_PICK_H
#define QVDESK_RACE_PICK_H

#include <memory>
#include <string>
#include <vector>

class ZDayRace;
class ZHorseDB;
class ZMainraceList;
class ZRaceList;
class ZSearchRace;

namespace qv::desk {

class RacePick {
public:
    // results false: race cards; date yyyymmdd of the preselection, or 0.
    RacePick(ZHorseDB &db, bool results, int date);
    ~RacePick();
    RacePick(const RacePick &) = delete;
    RacePick &operator=(const RacePick &) = delete;

    // Makes the search and reads the year range; false when either fails
    // (the dialog then ends with -1). Then the year is chosen.
    bool start();

    // The years, newest first, and the chosen one's index.
    const std::vector<int> &years() const { return years_; }
    int year_index() const { return year_; }
    // Runs the year's search; then the day is chosen (the preselected one
    // the first time it is listed, else the newest).
    void choose_year(int index);

    struct Day {
        std::string text; // "３月５日"
        ZMainraceList *row = nullptr;
    };
    const std::vector<Day> &days() const { return days_; }
    int day_index() const { return day_; }
    // Makes the day object and its meetings; the chosen race is forgotten.
    void choose_day(int index);

    struct Race {
        std::string number, name, distance; // "%2d", the name (after the check mark), "芝1600"
        ZRaceList *row = nullptr;
        std::string heads; // "%2d" runners
    };
    struct Meeting {
        std::string text; // "４京都８"
        std::vector<Race> races;
    };
    // The day's meetings (at most three); rows of another date are left out.
    const std::vector<Meeting> &meetings() const { return meetings_; }

    // Race cards only: race names carry the circled number of the race's
    // check-mark bits; setting it builds the day again.
    void set_check_marks(bool on);
    bool check_marks() const { return check_marks_; }

    // The chosen race (owned by the day object), or null.
    void choose_race(int meeting, int race);
    ZRaceList *chosen() const { return chosen_; }
    void forget_race() { chosen_ = nullptr; }
    bool results() const { return results_; }

    // The dialog's texts.
    static std::string title(bool results);    // 出馬表検索 / 成績開催日検索
    static std::string year_text(int year);    // "%d年"
    static std::string check_text();           // チェックデータの有無を表示
    static std::string show_text();            // 表　示
    static std::string close_text();           // 閉じる
    static std::vector<std::string> columns(); // R, レース名, 距離

private:
    ZHorseDB &db_;
    bool results_;
    int pre_year_, pre_day_;
    std::unique_ptr<ZSearchRace> search_;
    std::unique_ptr<ZDayRace> day_object_;
    std::vector<int> years_;
    int year_ = -1;
    std::vector<Day> days_;
    int day_ = -1;
    std::vector<Meeting> meetings_;
    bool check_marks_ = false;
    ZRaceList *chosen_ = nullptr;
};

} // namespace qv::desk

#endif
