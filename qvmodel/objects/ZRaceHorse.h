// ZRaceHorse: one runner of a race card, a race result or a past run. The
// windows and the totals read its public members directly; copies hold
// their own texts. Absent values: 0 for places, numbers and times, 999 for
// a body-weight change not announced and for a running position not
// given, -1 for a class category or going not known.
#ifndef QVMODEL_ZRACEHORSE_H
#define QVMODEL_ZRACEHORSE_H

#include "qvmodel/objects/ZSubObject.h"
#include "qvbase/records.h"

#include <string>

namespace qv::model {
struct RaceFields;
} // namespace qv::model

class ZRaceHorse : public ZSubObject {
public:
    // An empty runner, filled by assignment.
    explicit ZRaceHorse(ZHorseDB *database);
    // A run: a runner of a race result or of a horse's career.
    ZRaceHorse(ZHorseDB *database, const _tagRACERHREC *run);
    // A runner of a race card with the card's header; the body weight, the
    // training line and the sire are the card's to fill.
    ZRaceHorse(ZHorseDB *database, const _tagRACEDHREC *runner, const _tagRACEDREC *race);
    ~ZRaceHorse() override;
    ZRaceHorse(const ZRaceHorse &) = default;
    ZRaceHorse &operator=(const ZRaceHorse &) = default;

    // ---- The horse ----------------------------------------------------------
    std::string horsecode; // 7 characters
    std::string horsename;
    std::string seirei; // sex and age, "牡3"

    // ---- The race -------------------------------------------------------------
    std::string racecode; // 12 characters
    int racedate = 0;     // yyyymmdd
    unsigned char raceno = 0;
    std::string kaisai;         // "４京都８"
    std::string racename;       // as the race lists show it
    std::string classtext;      // the grade, else the short class text
    signed char raceclass = -1; // class category 0 to 7 (ZRaceList::getclassnum)
    std::string classsort;      // "%05d" of raceclass
    std::string babatext;       // 良 稍 重 不
    signed char baba = -1;      // going code 0 to 3
    std::string sibada;         // surface 芝 ダ 障
    std::string coursetext;     // the course column: the surface
    std::string lr;             // 右 左 直
    short distance = 0;         // metres
    unsigned char tosu = 0;     // field size
    std::string pace;           // Ｈ Ｍ Ｓ

    // ---- The run ----------------------------------------------------------------
    unsigned char waku = 0;     // bracket
    unsigned char umaban = 0;   // horse number
    unsigned char ninki = 0;    // popularity
    int odds = 0;               // win odds in tenths
    unsigned char chakujun = 0; // finishing place
    // The place ("１", "①" when demoted) or the incident mark (落 失 止 消 外).
    std::string chakutext;
    std::string remarks; // the incident: 落馬, 失格, 競走中止, 出走取消, 競走除外, 降着
    int time = 0;        // minutes × 1000 + seconds × 10 + tenths ("1334" is 1:33.4)
    short timesa = 0;    // difference to the winner, tenths
    std::string chakusa; // margin
    unsigned char index = 0;
    unsigned char tuka[4] = {}; // corner positions; 40 added marks a wide position
    std::string itidori;        // position at the fourth corner
    int itidoricode = 999;
    short zen3f = 0, kou3f = 0; // first and last three furlongs, tenths
    unsigned char training = 0; // training evaluation 0 to 5
    std::string trainingline;   // the training line of the run (117 bytes)

    // ---- Weights and marks ---------------------------------------------------------
    short kinryo = 0;   // weight carried, tenths of a kilogram
    short batai = 0;    // body weight, kilograms (0 when absent)
    short zougen = 999; // body-weight change (999 when not announced)
    unsigned char blinker = 0;
    unsigned char mark = 0;     // 0 none, 1 ◎ ... 10 消 (BYOSO)
    unsigned char honshi = 0;   // prediction mark 本紙, as mark
    unsigned char shutsuba = 0; // prediction mark 出馬, as mark
    std::string rating;

    // ---- The jockey -------------------------------------------------------------------
    std::string jockeycode, jockeyname, jockeyshort;
    char touzai = ' ';              // east/west code
    std::string jockeyaffiliation;  // KISYOZOK
    std::string jockeystable;       // the jockey's stable code
    char minarai = ' ';             // apprentice code
    unsigned char jockeychange = 0; // the change digit
    unsigned char jockeymark = 0;   // 1 shows "*"

    // ---- The stable ---------------------------------------------------------------------
    std::string stablecode, stablename, stableshort;
    std::string stableregion; // "(栗)" or "(京都)", "" without a place
    unsigned char prefix = 0; // 1 when stableregion is not empty
    unsigned char centre = 0; // training centre 1 栗東, 2 美浦南, 3 美浦北
    std::string centremark;   // "(栗)", "(南)", "(北)", ""

    // ---- The sire --------------------------------------------------------------------------
    std::string sirecode, sirename;

    // The sire's name, looked up on the first call when the record had none.
    std::string getsirename();
    // The jockey's comment and the next-race memo of the run, loaded on the
    // first call; "" when none.
    std::string get_rcomment();
    std::string get_rmemo();
    // The race's winner, or its second when this runner won, with its jockey
    // and stable; read once on the first call.
    std::string geth1code();
    std::string geth1name();
    std::string getj1code();
    std::string getj1name();
    std::string gets1code();
    std::string gets1name();

private:
    void set_race(qv::ConstRecord race, const qv::model::RaceFields &f);
    void set_horse(qv::ConstRecord r, qv::Field code, qv::Field name, qv::Field sex, qv::Field age);
    std::string comment(int kind, std::string &cache, bool &loaded);

    std::string comment_, memo_;
    bool comment_loaded_ = false, memo_loaded_ = false;
    struct Rival {
        std::string horsecode, horsename, jockeycode, jockeyname, stablecode, stablename;
    } rival_;
    const Rival &rival();
    std::string rival_fallback_; // the name the run carries (BM1OR2)
    bool rival_loaded_ = false;
    bool sire_looked_up_ = false;
};

#endif
