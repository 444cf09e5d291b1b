// The race-group selection without widgets: the values of the four
// condition dialogs and the three pages as the profile keeps them, the
// condition records they make for the detailed race search, and the rules
// of the result list (one row per race code, the count label, the limits of
// handing the races over). Compiled as CP932. Private to qvbuild and its
// tests.
#ifndef QVBUILD_RACE_GROUP_H
#define QVBUILD_RACE_GROUP_H

#include "qvmodel/search/ZSearchDetailRace.h"

#include <optional>
#include <string>
#include <vector>

namespace qv::build {

// Course bits run 札幌, 函館, 福島, 新潟, 東京, 中山, 中京, 京都, 阪神, 小倉
// (bit i); bit 10 is "すべて".
inline constexpr int kAllCourses = 1023;
inline constexpr int kEveryCourseBit = 1 << 10;

// "距離・馬場": check bit 0 distance, bit 1 surface, bit 2 course variant.
struct DistValues {
    int check = 0, distfrom = 1000, distto = 5000, baba = 0, course = 0;
    static DistValues load(const std::string &profile);
    void save(const std::string &profile) const;
    // The record, or none when it is not active.
    std::optional<_tagZDetailRaceDistEtc> record() const;
};

// "年齢・クラス": check bit 0 age, bit 1 class.
struct AgeValues {
    int check = 0, age = 0, classes = 0;
    static AgeValues load(const std::string &profile);
    void save(const std::string &profile) const;
    std::optional<_tagZDetailRaceAgeEtc> record() const;
};

// "配当": check one bit per type in the order 単勝, 複勝, 枠連, 馬連, ワイド,
// 馬単, ３連複; ranges in yen.
struct BetValues {
    int check = 0;
    int pay[7][2] = {{100, 999999},  {100, 999999},  {100, 999999}, {100, 9999999},
                     {100, 9999999}, {100, 9999999}, {100, 9999999}};
    static BetValues load(const std::string &profile);
    void save(const std::string &profile) const;
    std::optional<_tagZDetailRaceBetEtc> record() const;
    // The largest amount of a type's edits (999999 for the first three).
    static int top(int type) { return type < 3 ? 999999 : 9999999; }
};

// "ペース・馬場状態": check bit 0 pace, bit 1 weather, bit 2 going.
struct PaceValues {
    int check = 0, pace = 0, weather = 0, cond = 0;
    static PaceValues load(const std::string &profile);
    void save(const std::string &profile) const;
    std::optional<_tagZDetailRacePaceEtc> record() const;
};

// The four condition boxes of a page.
struct PageChecks {
    int dist = 0, age = 0, bet = 0, pace = 0;
};

// The date page: dates yyyymmdd (a year part 0 stands for the first or the
// last year), course bits with bit 10, race combo index.
struct DatePage {
    int datefrom = 101, dateto = 1231, place = kEveryCourseBit, race = 0;
    PageChecks checks;
    static DatePage load(const std::string &profile);
    void save(const std::string &profile) const;
    // The dates in order and the course bits (1023 with "すべて").
    _tagZDetailRaceInfo info() const;
};

// The meeting page: combo indexes (course, meeting - 1, day - 1).
struct KaisaiPage {
    int year = 0, place = 0, kaifrom = 0, nichifrom = 0, kaito = 8, nichito = 7, race = 0;
    PageChecks checks;
    static KaisaiPage load(const std::string &profile);
    void save(const std::string &profile) const;
    // The span in order: meetings exchanged when backwards, and the days
    // too, or only the days within one meeting.
    _tagZDetailRaceInfo info() const;
};

// The graded-race page: grade 0 ＧⅠ, 1 ＧⅡ, 2 ＧⅢ.
struct GradePage {
    int grade = 0;
    PageChecks checks;
    static GradePage load(const std::string &profile);
    void save(const std::string &profile) const;
    // name must outlive the record's use.
    _tagZDetailRaceInfo info(const std::string &name) const;
};

// The result list's rows: copies of the search's rows, one per race code.
class RaceGroupRows {
public:
    struct Row {
        std::string code; // 12 characters
        int date = 0;     // yyyymmdd
        std::string name;
        std::string date_text() const; // "%4d/%02d/%02d"
    };
    // Adds the rows whose code is not listed yet, in order; the number added.
    int add(const std::vector<Row> &rows);
    void remove(int index);
    void clear() { rows_.clear(); }
    // Toggles the order of the column (0 date, 1 name) and sorts by it.
    void sort(int column);
    const std::vector<Row> &rows() const { return rows_; }
    // "%d件 " of the rows, as a search shows it (deleting down to no row
    // clears the label instead).
    std::string count_label() const;
    enum class Handover { refuse, ask, hand };
    Handover handover() const;
    // The codes packed, 12 bytes each, in list order.
    std::string codes() const;

private:
    std::vector<Row> rows_;
    bool date_ascending_ = false, name_ascending_ = false;
};

// One search of a page: the condition dialogs' saved values read from the
// profile, the record of each checked condition that is active, setparam
// with the kind (0 date, 1 meeting, 2 grade) and search. The search's rows as
// list rows; -1 (and no rows) when setparam refuses.
int search_page(ZSearchDetailRace &search, int kind, const _tagZDetailRaceInfo &info, const PageChecks &checks,
                const std::string &profile, std::vector<RaceGroupRows::Row> &rows);

} // namespace qv::build

#endif
