// The betting-terminal acquisition dialog without widgets (private to
// qvdesk): the five choices of the profile's "OPTION" section, the races of
// up to ten race-card days from today on (today's and earlier ones, and later
// ones on advance sale), and OK's checks, which turn the chosen rows into the
// race rows and information words the terminal library takes. CP932 texts.
#ifndef QVDESK_PAT_GET_H
#define QVDESK_PAT_GET_H

#include "qvdesk/denma_person.h"
#include "qvbet/pat.h"

#include <memory>
#include <string>
#include <vector>

class ZDayDenma;
class ZHorseDB;
class ZRaceList;
class ZSearchDenma;

namespace qv::desk {

class PatGet {
public:
    static constexpr int kMaxDays = 10;
    static constexpr int kMaxRows = 100;

    // Reads "PATLOGIN", "PATGETE", "PATTERM", "PATGODDS" (default 1) and
    // "PATGWEIGHT" of section "OPTION" of the profile file.
    PatGet(ZHorseDB &db, std::string profile);
    ~PatGet();
    PatGet(const PatGet &) = delete;
    PatGet &operator=(const PatGet &) = delete;

    // The race-card days from today on, at most ten; -1 when the search
    // cannot be made.
    int Prepare();
    // The list: each day from the last to the first, each meeting's races
    // put before the rows added earlier.
    void fill();
    struct Row {
        RaceItem item;
        ZRaceList *race = nullptr; // owned by its day object
    };
    const std::vector<Row> &rows() const { return rows_; }

    int m_bLogin = 0, m_bGetE = 0, m_bTerm = 0, m_bOdds = 1, m_bWeight = 0;

    // OK over the chosen rows, in list order: "" when accepted (then the
    // profile holds "PATTERM", "PATGODDS" and "PATGWEIGHT", and rows() and
    // info() what goes to the library); else the message to show.
    std::string accept(const std::vector<int> &chosen);
    const std::vector<PatRaceRow> &race_rows() const { return race_rows_; }
    const std::vector<int> &info() const { return info_; }

    // 3 odds, 8 body weights, 11 both, 0 neither.
    static int info_word(bool odds, bool weight);

    static std::string title();            // PATデータの取得
    static std::string check_text(int id); // 1091 to 1095
    static std::string no_kind();          // 取得したいデータ種別を選択してください。
    static std::string no_race();          // レースを選択してください。
    static std::string no_rows();          // レースの取得に失敗しました。
    static std::string too_many();         // more than 100 races chosen
    static std::string cancel();           // ｷｬﾝｾﾙ

private:
    ZHorseDB &db_;
    std::string profile_;
    std::unique_ptr<ZSearchDenma> search_;
    int days_ = 0;
    std::vector<std::unique_ptr<ZDayDenma>> day_objects_;
    std::vector<Row> rows_;
    std::vector<PatRaceRow> race_rows_;
    std::vector<int> info_;
};

} // namespace qv::desk

#endif
