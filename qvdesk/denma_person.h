// The race-card search by jockey and stable without widgets (private to
// qvdesk): the years and meeting days of race cards (RacePick), the jockeys
// or stables with runners on the chosen day (the race-card index of
// persons), the chosen person's races of the day, and the race to open.
// The race rows' texts are shared with the acquisition dialog. CP932 texts.
#ifndef QVDESK_DENMA_PERSON_H
#define QVDESK_DENMA_PERSON_H

#include "qvdesk/race_pick.h"
#include "qvutil/qvutil.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ZHorseDB;
class ZMainraceList;
class ZRaceList;

namespace qv::desk {

// One race in a list of the race dialogs: 日付, 開催R, レース名, 距離.
struct RaceItem {
    std::string code; // 12 characters
    std::string date, meeting, name, distance;
};
RaceItem race_item(const ZRaceList &race);
// The columns of such a list: titles and widths (0 for the name, which takes
// what the others leave).
struct RaceColumn {
    std::string title;
    int width;
};
std::vector<RaceColumn> race_columns();

class DenmaPersons {
public:
    explicit DenmaPersons(ZHorseDB &db);
    ~DenmaPersons();

    // The years and days (false: the dialog ends with -1).
    bool start();
    RacePick &pick() { return pick_; }

    // The three race-code prefixes of a day's meetings ("000000000000" for
    // a meeting the day does not have).
    static std::array<std::string, 3> prefixes(const ZMainraceList &day);

    // The persons of the chosen day: kind 0 jockeys, 1 stables. Their count.
    int choose_day(int kind);
    struct Person {
        std::string code, name;
        int races = 0;
    };
    const std::vector<Person> &persons() const { return persons_; }

    // The person's races that have exactly one race-card header, in race-code
    // order; the chosen race is the first.
    const std::vector<RaceItem> &choose_person(int index);
    int person() const { return person_; }
    const std::vector<RaceItem> &races() const { return races_; }
    void choose_race(int index) { race_ = index; }
    int race() const { return race_; }
    // The chosen race's row to open (null before a person's races were
    // listed or when its header cannot be read).
    std::unique_ptr<ZRaceList> open_row() const;

    static std::string title();                      // 出馬表検索
    static std::vector<std::string> kinds();         // 騎手, 厩舎
    static std::vector<RaceColumn> person_columns(); // 名前, レース数

private:
    ZHorseDB &db_;
    RacePick pick_;
    qv::Block block_;
    std::vector<Person> persons_;
    int person_ = -1;
    std::vector<RaceItem> races_;
    int race_ = -1;
};

} // namespace qv::desk

#endif
