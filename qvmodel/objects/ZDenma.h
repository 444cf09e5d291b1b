// ZDenma: one race card with its texts, time records, prizes, runners (with
// the announced body weights of the betting terminal), training blocks,
// watch-list check bytes, the runners' last five runs, the odds, and the
// totals of a runner's horse, sire, jockey or stable against this race.
//
// Card kinds: 0 a race card of the database, 1 an assumed race card (made
// by the user), 2 a special-registration race. A card that was not found
// has an empty race code and no runners.
//
// Total rows are nine int as ZRaceTotal's: 1st, 2nd, 3rd, others, 連対率,
// 勝率, 複勝率, ２着率, ３着率 (rates per mille, halves up, 0 without runs).
#ifndef QVMODEL_ZDENMA_H
#define QVMODEL_ZDENMA_H

#include "qvmodel/objects/ZMainObject.h"
#include "qvmodel/objects/ZOdds.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZTimeRecord.h"
#include "qvbase/records.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ZRaceList;

class ZDenma : public ZMainObject {
public:
    // Kind 0: the race card of a race row or a race code (get_denma2code
    // must give exactly one header; the runners with the manual changes).
    ZDenma(ZHorseDB *database, const ZRaceList *row);
    ZDenma(ZHorseDB *database, const char *racecode);
    // Kind 1: an assumed race card (15429 bytes, copied).
    ZDenma(ZHorseDB *database, const _tagSPDENMA *card);
    // Kind mode: a race-card header (copied): 0 a race card, 1 an assumed
    // race card by its code, both with the runners of get_denmah2code; 2 a
    // special-registration race with its nominated horses.
    ZDenma(ZHorseDB *database, const _tagRACEDREC *header, int mode);
    ~ZDenma() override;
    ZDenma(const ZDenma &) = delete;
    ZDenma &operator=(const ZDenma &) = delete;

    int gethorsecount() const { return static_cast<int>(runners_.size()); }
    // Runner i from 0, in card order; null outside the range.
    ZRaceHorse *horse(int i);
    // The check byte of runner row (from 1) for a subject (1 horse, 2 jockey,
    // 3 sire, 4 stable): getcheck its low 4 bits (1 on the watch list, 2 its
    // favourable conditions in force and met by this race, 4 its
    // elimination conditions in force and met, 8 a memo exists),
    // getchecksubtype its high 4 bits (0 not watched, else the watch
    // classification + 1). 0 outside the ranges.
    int getcheck(int row, int subject) const;
    int getchecksubtype(int row, int subject) const;
    // The last runs of runner i's horse before the race date, newest first,
    // at most five (runner results), kept by the card: their count, or -1
    // for a bad index or a failed lookup (error 1002; the next call tries
    // again). The first call reads those of every runner.
    int zen5(int i, void *&block);
    // The forecast odds of the race, made once; null when there are none.
    ZOdds *odds();
    // Runner i's jockey comment and next-race memo; "" when none.
    std::string get_rcomment(int i);
    std::string get_rmemo(int i);
    // Reads the runners and the announced weights again (the manual changes
    // applied) and makes their check bytes; the last five runs are read
    // again on demand. The loaded past runs stay.
    void reloadrh();

    // ---- Totals ----------------------------------------------------------------
    // Collects the distinct horse, sire, jockey and stable codes of the
    // runners for the loads below.
    void set_codes();
    // Loads the runs of every runner's horse (section 0), sire (1), jockey
    // (2) or stable (3), replacing that section's: section 0 from 1993-01-01
    // to the race date; otherwise type 2 the calendar year pval, any other
    // type the pval months before the race date. Only the days before the
    // race count: neither this race nor another of its day. 0, or -1 with error 1002 (no runs then).
    int search_shdrec(int section, int ptype, int pval);
    // Clear the totals, then count the loaded runs of runner i's horse, sire,
    // jockey or stable against this race.
    void calctotalhorse(int i);
    void calctotalsire(int i);
    void calctotaljockey(int i);
    void calctotalstable(int i);

    int totalall[9] = {};
    int totaldist[3][9] = {}; // same distance, within ±200 m, within ±400 m
    // Same racecourse, right-handed, left-handed, straight, same racecourse
    // turf and dirt at the distance, right-handed turf and dirt, left-handed
    // turf and dirt at the distance.
    int totalcourse[10][9] = {};
    int totalsurface[6][9] = {}; // same surface, turf, dirt, jumps, turf and dirt at the distance
    int totalbaba[4][9] = {};    // 稍重 to 不良, 稍重, 重, 不良
    // Same class, 新馬・未勝利・未出走, 500万下, 1000万下, 1600万下, open,
    // graded, G3, G2, G1.
    int totalclass[10][9] = {};
    int totalhorse[9] = {}, totaljockey[9] = {}, totalstable[9] = {}; // runs with runner i's horse, jockey, stable
    int totalkinryo[9] = {};                                          // runs carrying runner i's weight
    int minbatai = 0, maxbatai = 0; // body weights of the first two places (0 when none)

    // ---- The race -------------------------------------------------------------------
    int kind = 0;
    std::string racecode;
    std::string heading;        // "2001 4京都8 11R"
    std::string racename;       // "第5回 ..." when numbered; "" unnamed
    std::string datetext;       // "2001年 4月 8日"
    std::string kaisai;         // "４回京都８日目11R"
    std::string conditions;     // "３歳上500万下 (指定) 定量"
    std::string course;         // "芝右外Ｂ1600m"
    int distance = 0;           // metres
    int racedate = 0;           // yyyymmdd (an assumed card: this year)
    int horsecount = 0;         // runners read
    int tosu = 0;               // the header's runner count (special registrations: the nominations)
    char ipntok = ' ';          // general/special flag, '0' an ordinary race
    bool training = false;      // runner rows were read
    std::string hasou;          // start time
    bool maeuri = false;        // on advance sale
    std::string pace;           // Ｈ Ｍ Ｓ
    std::string stimer, stimeo; // estimated times on good and heavy going "1.33.5"
    ZTimeRecord records[3];     // the course's own row, the JRA record, the race record
    std::string recordtime;     // the time of the course's own row
    std::string prizes[5];      // 1st to 5th, "" when none
    // Per runner, in card order, 496 bytes: race code (0), horse number (12),
    // horse code (14), blanks, "1" at 49 when the runner has training data
    // (else "0"), the runner's training group (its bytes 235 to 672) from 50:
    // three lines of 117 at 50, 167, 284, the comment position at 401, the
    // comment of 86 at 402; blanks from 488.
    std::vector<std::string> trainingblocks;

private:
    // What the totals read of a run.
    struct Run {
        signed char finish; // 0 to 3, -1 not counted
        signed char place;  // place code 0 to 99, -1 none
        char surface;       // 't' turf, 'd' dirt, 'j' jumps, ' ' none
        char turn;          // '0' right, '1' left, '2' straight
        signed char going;  // 0 to 3, -1 none
        signed char cls;    // class category, -1 none
        short distance, kinryo, batai;
        std::array<char, 8> horse, jockey, stable; // codes, NUL-terminated
    };
    void load_code(const char *code);
    void load(const char *header, int mode);
    void set_header();
    void read_runners();
    void set_runners(std::vector<std::string> records);
    void set_sires();
    bool load_last_runs();
    void read_checks();
    void calctotal(int section, int i);

    std::string header_;               // the card's header (360 bytes)
    std::string card_;                 // an assumed card (kind 1 of a card)
    std::vector<std::string> records_; // the runners' records (688 bytes)
    std::vector<ZRaceHorse> runners_;
    std::vector<std::array<unsigned char, 4>> checks_;
    std::vector<qv::Block> zen5_; // the last runs of each runner
    bool zen5_loaded_ = false;
    std::unique_ptr<ZOdds> odds_;
    bool odds_looked_up_ = false;
    bool codes_set_ = false;
    std::vector<std::string> codes_[4];
    std::map<std::string, std::vector<Run>> runs_[4];
};

#endif
