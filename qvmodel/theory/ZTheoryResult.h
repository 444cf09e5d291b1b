// ZTheoryResult: the outcome of one theory on one race. The race's header
// texts, its runners, the rank of every runner in every item of the theory
// with the item texts, the weighted scores and score ranks, the bets chosen
// from the score order (setkaime), the race's payouts and the hits
// (settekichu), and the race attributes the recovery-rate simulation totals
// by.
//
// The per-race calculator (ZCalcTheory) owns one result, lets its item
// calculators write ranks and texts into it and has it score the runners;
// the windows read its members directly. Arrays of kRunners are indexed by
// runner index (the order of the runner records); entries past the runner
// count keep old values and are not read.
//
// Bet types: 0 quinella, 1 bracket quinella, 2 wide, 3 win, 4 place,
// 5 exacta, 6 trio. Bet codes: horse pairs smaller × 100 + larger, exacta
// first × 100 + second, bracket pairs smaller × 10 + larger, trios the three
// numbers ascending as a × 10000 + b × 100 + c, singles 1000000 + number.
// Horse numbers in codes are the runners' own numbers (umaban). A rank code
// packs the score ranks of the bet's runners the same way.
//
// Nothing is reported: a missing query leaves the previous race's part.
#ifndef QVMODEL_ZTHEORYRESULT_H
#define QVMODEL_ZTHEORYRESULT_H

#include "qvmodel/theory/ZHaitoInfo.h"
#include "qvbase/records.h"

#include <climits>
#include <cstdint>
#include <string>

class ZHorseDB;
class ZTheory;
class ZCalcTheory;

// Conditions assumed by the caller of a prediction: course (0 dirt, 1 turf,
// 2 steeplechase; -1 the race's own), distance in metres (-1 the race's
// own), going (the value of a going digit) and pace (of a pace digit); going
// and pace are always applied when the record is given.
struct tagZCalcInfo {
    std::int32_t course;
    std::int32_t distance;
    std::int32_t baba;
    std::int32_t pace;
};

class ZTheoryResult {
public:
    static constexpr int kRunners = 128;
    static constexpr int kItems = 8;
    static constexpr int kColumns = 5;
    static constexpr int kBets = 5000;
    static constexpr int kHits = 10;
    // The runners a stored rank row of the theory search holds.
    static constexpr int kRankRow = 18;

    // Bet types.
    enum { kQuinella, kBracket, kWide, kWin, kPlace, kExacta, kTrio };
    // Kinds of addkaime.
    enum { kPair, kBracketPair, kSingle, kOrderedPair, kTriple };
    // The words of ZTheoryOption the bet choice reads (qvbase/records.h).
    enum OptionWord {
        kBuyMethod = 2,
        kBoxOrder = 3,
        kBoxStart = 5,
        kBoxSize = 6,
        kKeyOrder = 9,
        kFlowOrder = 10,
        kKeyRank = 11,
        kFlowStart = 12,
        kFlowCount = 13,
        kTrioFlowCount = 14,
        kFlowExceptionOn = 15,
        kFlowExceptionGap = 16,
        kFlowExceptionGap2 = 17,
        kFlowExceptionCount = 19,
        kOneBetOn = 20,
        kOneBetGap = 21,
        kOneBetGap2 = 22,
        kReverseAlso = 24,
    };
    // The five records the options library starts with: a box from place 1
    // of four runners (exacta three; win and place place 1 only), both
    // exceptions off.
    static void defaultoptions(ZTheoryOption options[5]);

    // ---- Race header texts ----------------------------------------------------------
    std::string theoryname;
    std::string date;       // "2001年 4月 8日"
    std::string kaisai;     // "４回京都８日目11R"
    std::string kaisailine; // "2001 4京8 11R"
    std::string racename;   // "第12回 ..." when the race has an edition number
    std::string jouken;     // conditions, class, grade, additions, weight rule
    std::string course;     // 芝 ダ 障
    std::string lr;         // 右 左 直
    std::string baba;       // 良 稍 重 不
    std::string pace;       // Ｈ Ｍ Ｓ
    std::string recordtime; // "1.33.5"
    std::string time1, time2;
    int distance = 0;
    bool special = false; // the race card came from the special registrations
    std::string racecode;

    // ---- Runners ----------------------------------------------------------------------
    int horsecount = 0;
    int waku[kRunners]{};
    int umaban[kRunners]{};
    int mark[kRunners]{}; // 0 none, else the mark digit + 1 (10 the exclusion mark)
    std::string horsename[kRunners];
    std::string horsecode[kRunners];
    std::string jockeyname[kRunners];
    std::string jockeycode[kRunners];
    int kinryo[kRunners]{}; // tenths of a kilogram
    int rating[kRunners]{}; // race cards only
    bool exclusion[kRunners]{};

    // ---- Items (written by the item calculators) --------------------------------------
    int itemcount = 0;
    std::string itemname[kItems];
    int itemweight[kItems]{};         // the weights scaled to a sum of 100
    int itemrank[kItems][kRunners]{}; // 1 best, 0 no value
    int itemcolumns[kItems]{};
    std::string itemtext[kItems][kRunners][kColumns];
    std::string itemheader[kItems][kColumns];

    // ---- Scores -----------------------------------------------------------------------
    double score[kRunners]{};
    int scorerank[kRunners]{};   // 0 past the runners
    int reverserank[kRunners]{}; // filled by setkaime

    // ---- Bets -------------------------------------------------------------------------
    int kaimecount = 0;
    int kaime[kBets]{};
    int kaimerank[kBets]{};
    // A generator was run again with a smaller count, or the list was full.
    bool kaimecut = false;

    // ---- Payouts and hits ---------------------------------------------------------------
    ZHaitoInfo haito;
    int tekicount = 0;
    int tekihaito[7]{};
    int tekidiv[kHits]{};  // payout of each hit, in the order found
    int tekirank[kHits]{}; // rank code of each hit
    int maxdiv = 0, maxrank = 0;
    int mindiv = INT_MAX, minrank = 0;
    int tekikind = 0;
    int tekislots = 0; // payout slots of the kind last compared

    // ---- Race attributes (the simulation's categories) ------------------------------------
    int placecategory = 0;  // 0 札幌 .. 9 小倉 as the tables list them, 10 other
    int agecategory = 0;    // 0 2歳, 1 3歳, 2 3歳上, 3 4歳上, 4 jumps, 5 other
    int classcategory = -1; // 0 to 8, -1 none
    int babacode = 0;       // going digit
    int coursecategory = 0; // 0 dirt, 1 turf, 2 jumps

    explicit ZTheoryResult(ZHorseDB *db) : db_(db) {}
    ZTheoryResult(const ZTheoryResult &) = default;
    ZTheoryResult &operator=(const ZTheoryResult &) = default;
    virtual ~ZTheoryResult() = default;

    // Empties the bet list, clears the cut flag and chooses the bets of the
    // bet type by the five option records; any other bet type (or no
    // records) leaves the list empty.
    virtual void setkaime(int bettype, const ZTheoryOption *options);
    // Finds the bets that hit the race's payouts and collects their payouts;
    // false when the race has no payouts of the bet type (its first slot is
    // empty), or for another bet type. A code is compared by its range:
    // singles with the win slots under win and the place slots under any
    // other type, codes below 100 with the bracket slots, pairs with the
    // slots of quinella, wide or exacta under those types, trios with the
    // trio slots under trio. Nothing hit: maxdiv 0 and mindiv INT_MAX.
    virtual bool settekichu(int bettype);
    // Scores a race from stored data without the database: itemcount items
    // (number, weight, parameters 1 and 2), runnercount runners, rows[k][j]
    // the rank of runner j in item k, marks (10 the exclusion mark), frames,
    // values for the last tie-break (may be null: no such tie-break) and the
    // payouts. numbers (may be null: 1 to n) gives the horse numbers. Rows
    // hold kRankRow runners: a larger runner count is cut to it.
    virtual void setth_ex(std::string &racecode, const _tagTHITEM *items, int itemcount, int runnercount,
                          const unsigned char *const rows[], const int *marks, const int *frames, const int *values,
                          const ZHaitoInfo &payouts, const int *numbers = nullptr);
    // setth_ex without the texts: the theory name and the item names are
    // left as they were. The ranks, scores and everything setkaime and
    // settekichu read come out the same; the theory search evaluates by it.
    virtual void setth_ranks(const std::string &racecode, const _tagTHITEM *items, int itemcount, int runnercount,
                             const unsigned char *const rows[], const int *marks, const int *frames, const int *values,
                             const ZHaitoInfo &payouts, const int *numbers = nullptr);

    // What scoring needs of a set of item weights alone: the scaled weights,
    // each item's points of ranks 0 to 9 (9 for every rank past 8) and the
    // items heaviest first. The theory search works it out once per genome
    // instead of once per race.
    struct Points {
        int count = 0;
        long long weight[kItems] = {};
        int scaled[kItems] = {};
        double table[kItems][10] = {};
        // The same points times 200, times 16 plus 1 for a rank (0 for
        // none): a sum of items holds the whole-number points above its
        // count of ranked items.
        int packed[kItems][10] = {};
        int byweight[kItems] = {};
    };
    // The points of count items (0 to kItems) of the given weights.
    static void makepoints(const long long weight[kItems], int count, Points &out);
    // setth_ranks with the items' points already worked out: the same ranks
    // and scores.
    void setth_points(const std::string &racecode, const Points &points, int runnercount,
                      const unsigned char *const rows[], const int *marks, const int *frames, const int *values,
                      const ZHaitoInfo &payouts, const int *numbers = nullptr);

protected:
    friend class ZCalcTheory;

    // Header texts and the runners of a race result (then setresult), or of
    // a race card (special: the runners of the special registrations).
    virtual void set(const _tagRACERMREC *race, const tagZCalcInfo *info);
    // The same with the race's runner records (get_race2code_2) already
    // read by the caller; null reads them.
    void set(const _tagRACERMREC *race, const tagZCalcInfo *info, const qv::Block *runners);
    virtual void set(const _tagRACEDREC *race, const tagZCalcInfo *info, int special);
    // Race attributes, runner count and payouts of a race result.
    virtual void setresult(const _tagRACERMREC *race, const tagZCalcInfo *info);
    // Item names, weights, scores, score ranks and their tie-breaks; values
    // (may be null) for the last tie-break, else the forecast win odds.
    virtual void setth(const ZTheory *theory, const int *values);
    // Appends one bet (horse1 .. horse3 are runner indexes, rank1 .. rank3
    // their score ranks); the sixth argument is not read. A full list sets
    // the cut flag and takes nothing more.
    virtual void addkaime(int horse1, int horse2, int kind, int rank1, int rank2, int ignored = 0, int horse3 = 0,
                          int rank3 = 0);
    // counts[r] = runners of rank r for r = 0 to count; true when a rank is
    // shared by two or more runners.
    virtual bool scorecheck(const int ranks[], int count, int counts[]) const;

    // The generators: each empties the bet list first. order1 is the score
    // order, order2 the reverse order; a non-zero rev flag takes the reverse
    // order. Ranges run from a start rank for a count of ranks.
    virtual void setkaime_nagashi(const int *order1, const int *order2, int keyrev, int keyrank, int flowrev,
                                  int flowstart, int flowcount, int kind);
    virtual void setkaime_box(const int *order1, const int *order2, int rev, int start, int size, int kind);
    virtual void setkaime_tansho(const int *order1, const int *order2, int rev, int count);
    virtual void setkaime_nagashi_ut(const int *order1, const int *order2, int keyrev, int keyrank, int flowrev,
                                     int flowstart, int flowcount, int both, int keyfirst);
    virtual void setkaime_box_ut(const int *order1, const int *order2, int rev, int start, int size);
    virtual void setkaime_nagashi_sr(const int *order1, const int *order2, int key1rev, int key1rank, int key2rev,
                                     int key2rank, int flowrev, int flowstart, int flowcount);
    virtual void setkaime_box_sr(const int *order1, const int *order2, int rev, int start, int size);
    // Triples in a box of n runners: 0 below 3, else n(n-1)(n-2)/6.
    virtual int get3rfboxcnt(int n) const;

private:
    // The stored race of setth_ex: code, runners, count item rows, payouts.
    void setrows(const std::string &racecode, int count, int runnercount, const unsigned char *const rows[],
                 const int *marks, const int *frames, const int *numbers, const ZHaitoInfo &payouts);
    // Weights, scores, score ranks and their tie-breaks of the itemcount
    // items in itemrank with their weights as given.
    void rankscores(const long long weight[kItems], const int *values);
    // The same from the weights' points (points.count items); bytes: the
    // item ranks came from stored rows, 0 to 255.
    void rankpoints(const Points &points, const int *values, bool bytes = false);
    // The runner count as an index bound (0 to kRunners).
    int runners() const;
    // The rank of a runner in the score order (rev 0) or the reverse order.
    int rankin(int rev, int runner) const { return rev ? reverserank[runner] : scorerank[runner]; }
    // The key horse of an order: its last runner whose rank is at most rank;
    // -1 when none.
    int keyhorse(const int *order, int rev, int rank) const;
    void runner_texts_from_card(const void *runners, int special);

    ZHorseDB *db_;
};

#endif
