// ZRaceList: one race of a search result or a day list. The row keeps its
// own copy of the race's record bytes (of a race result up to its payouts,
// or of a race card), so the block it came from may be freed and a copy is
// independent; the texts are made from those bytes when asked.
//
// Payout and popularity texts are "%d" of the value, "" when the entry is
// empty; race-card rows have none. Long texts stay empty unless the row was
// made with long texts.
#ifndef QVMODEL_ZRACELIST_H
#define QVMODEL_ZRACELIST_H

#include "qvmodel/objects/ZList.h"
#include "qvbase/records.h"

#include <array>
#include <string>

namespace qv::model {
struct RaceFields;
} // namespace qv::model

class ZRaceList : public ZList {
public:
    ZRaceList(ZHorseDB *database, const _tagRACERMREC *record, bool longtexts);
    // Looks the race up (get_race2code_1_ex with 1); without exactly one
    // result the row stays empty with race number 0.
    ZRaceList(ZHorseDB *database, const char *racecode, bool longtexts);
    // A race card; the long texts are made too.
    ZRaceList(ZHorseDB *database, const _tagRACEDREC *record);

    // By date, then by race code byte by byte.
    bool operator<(const ZRaceList &other) const;

    std::string getcode() const override; // 12 characters
    int getdate() const;                  // yyyymmdd
    int getno() const;
    std::string getraceno() const; // "%2d"
    int gethorsecount() const { return horses_; }
    std::string getname() const;     // abbreviated, with grade or class
    std::string getdistance() const; // "芝1600"
    std::string getkaisai() const;   // "４京都８"
    std::string getskaisai() const;  // the same
    bool getmaeuri() const;
    std::string getcourse() const;
    // Horse numbers of the first three.
    std::string getw1uno() const;
    std::string getw2uno() const;
    std::string getw3uno() const;
    std::string gettan() const;
    std::string getfuku1() const;
    std::string getfuku2() const;
    std::string getfuku3() const;
    std::string getwakuren() const;
    std::string getumaren() const;
    std::string getumanin() const;
    // Wides of the pairs 1st-2nd, 1st-3rd and 2nd-3rd.
    std::string getwide1h() const;
    std::string getwide1n() const;
    std::string getwide2h() const;
    std::string getwide2n() const;
    std::string getwide3h() const;
    std::string getwide3n() const;
    std::string getumatan() const;
    std::string getutnnin() const;
    std::string getsanren() const;
    std::string getsrnnin() const;
    std::string getlongkaisai() const;   // "４回京都８日目"
    std::string getlongracename() const; // "第5回 ..." when numbered
    std::string getlongraceclass() const;
    // Class category: 0 新馬/未出走/未勝利, 1 500万, 2 1000万, 3 1600万,
    // 4 open, 5 G3, 6 G2, 7 G1; -1 unknown or empty.
    int getclassnum() const;

private:
    // The race-result record up to the end of its payouts.
    static constexpr int kBytes = qv::base::rec::racermrec::TRENHAI3.end();
    static_assert(kBytes >= qv::base::rec::racedrec::kSize);

    qv::ConstRecord view() const { return qv::ConstRecord(bytes_.data()); }
    bool has_payouts() const;
    int winner(int place) const;
    std::string wide(int pair, bool popularity) const;
    // The yen or the popularity of a payout entry ("" when empty).
    std::string paid(qv::Field f, bool popularity) const;
    void set_result(const char *record);

    std::array<char, kBytes> bytes_;
    const qv::model::RaceFields *fields_;
    int horses_ = 0;
    bool long_ = false;
};

#endif
