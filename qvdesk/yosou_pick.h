// The prediction dialog without widgets (private to qvdesk): the stored
// theories, the race-card pick by year and meeting day, one course of the
// day at a time with its races, and the request key of OK. Texts CP932.
#ifndef QVDESK_YOSOU_PICK_H
#define QVDESK_YOSOU_PICK_H

#include "qvdesk/race_pick.h"
#include "qvdesk/theory_sel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZHorseDB;
class ZTheories;

namespace qv::desk {

class YosouPick {
public:
    explicit YosouPick(ZHorseDB &db);
    ~YosouPick();
    YosouPick(const YosouPick &) = delete;
    YosouPick &operator=(const YosouPick &) = delete;

    // -1 without a year range of race cards, 0 without a stored theory
    // (the dialog warns), 1 ready: the newest year, its newest day and the
    // day's first course chosen.
    int start();

    const std::vector<theorysel::Entry> &theories() const { return theories_; }
    void choose_theory(int index);
    int theory_index() const { return theory_; }

    RacePick &days() { return pick_; }
    void choose_year(int index);
    void choose_day(int index);
    // The chosen day's courses ("４京都８").
    std::vector<std::string> courses() const;
    void choose_course(int index);
    int course_index() const { return course_; }
    // The chosen course's races (of the day's date only).
    const std::vector<RacePick::Race> &races() const;
    std::string meeting_text() const;
    void set_check_marks(bool on);
    void choose_race(int index);
    ZRaceList *chosen() const { return pick_.chosen(); }

    // OK: "%12s0%04d" of the chosen race and theory, or nothing.
    std::optional<std::string> key() const;

    static std::string title();                // 予想
    static std::string theory_label();         // 理論(&T)
    static std::string year_label();           // 年(&Y)
    static std::string day_label();            // 月日(&M)
    static std::string course_label();         // 場所(&P)
    static std::string run_text();             // 実行
    static std::string cancel_text();          // ｷｬﾝｾﾙ
    static std::string no_theory();            // no stored theory
    static std::vector<std::string> columns(); // R, レース名, 頭, 距離

private:
    ZHorseDB &db_;
    RacePick pick_;
    std::unique_ptr<ZTheories> store_;
    std::vector<theorysel::Entry> theories_;
    int theory_ = -1;
    int course_ = -1;
};

} // namespace qv::desk

#endif
