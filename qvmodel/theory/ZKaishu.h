// ZKaishu: the recovery-rate simulation. Replays one theory over a list of
// past races with one bet type and the five bet option records, as if every
// combination the theory chooses had been bought at 100 yen, and totals the
// races bet, the races hit, the stake, the payouts and the largest payout:
// overall and by racecourse, age condition, class, going, surface with
// distance band and obstacle races, as display texts, with a list of the
// races that hit.
//
// Each race gets a fresh calculator (ZCalcTheory) run in normal mode; its
// theory result chooses the bets (setkaime) and finds the hits
// (settekichu). A race the calculator cannot calculate, a race without
// payouts of the bet type and a quinella race of 8 runners or fewer count
// nowhere; races of the first kind are counted as skipped.
//
// exec gives 0 when every race was processed, 1 when the callback cancelled
// (the hits found so far stay, the texts keep the previous complete run's)
// and -1 when a calculator cannot be made. Texts are CP932. Nothing is set
// on the database object.
#ifndef QVMODEL_ZKAISHU_H
#define QVMODEL_ZKAISHU_H

#include "qvbase/records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZHorseDB;
class ZTheory;
class ZTheoryResult;
class ZCalcTheory;

// The totals of one table row. Stake and payout sum are 64-bit: a long run
// of wide or trio bets passes 2^31 yen.
struct ZKaishuTotal {
    std::int32_t racecnt = 0;  // races counted
    std::int32_t tekicnt = 0;  // races with at least one hit ticket
    std::int64_t kingaku = 0;  // stake in yen, 100 per combination bought
    std::int64_t haito = 0;    // payouts of all hit tickets, in yen
    std::int32_t maxhaito = 0; // largest payout of one hit ticket

    // Adds one race: a race, 100 yen per combination the result chose, a
    // hit when it has a hit ticket, and every hit ticket's payout. The
    // theory search totals its genomes with the same rule.
    void add(const ZTheoryResult &result);
};

// One race that hit.
struct ZKaishuTekiInfo {
    static constexpr int kDivs = 10;

    std::string code; // the 12-character race code
    std::int32_t maxdiv = 0, mindiv = 0;
    // Rank codes of the tickets that paid maxdiv and mindiv, cut to 16 bits
    // as the hit list has always stored them; ranks holds the full codes.
    std::int16_t maxrank = 0, minrank = 0;
    std::int32_t kind = 0;     // bet type
    std::int32_t divcount = 0; // hit tickets, 1 to 10
    std::int32_t divs[kDivs] = {};
    std::int32_t ranks[kDivs] = {};
};

class ZKaishu {
public:
    // The progress callback: (race 1 to n, n, text); 0 cancels.
    using Callback = int (*)(int current, int total, const char *text);

    // Overall texts: [0] races counted, [1] races hit, [2] stake, [3] payout
    // sum, [4] largest payout, [5] hit rate, [6] recovery rate.
    std::string total[7];
    // Table rows: [0] races counted, [1] races hit, [2] hit rate, [3]
    // recovery rate; all empty for a row without races.
    std::string basyo[10][4];    // 札幌 函館 福島 新潟 東京 中山 中京 京都 阪神 小倉
    std::string nenrei[5][4];    // ２歳 ３歳 ３歳以上 ４歳以上, obstacle races of age code "0"
    std::string raceclass[9][4]; // 新馬/未出走 未勝利 500万 1000万 1600万 オープン G3 G2 G1
    std::string baba[4][4];      // 良 稍重 重 不良
    std::string siba[9][4];      // turf: up to 1200 m, 1201-1400, ... 2401 m and longer; [8] all turf
    std::string dirt[9][4];      // dirt, the same bands
    std::string syogai[1][4];    // obstacle races
    // [0] the theory's title, [1] to [12] the race search's conditions.
    std::string condstr[13];

    explicit ZKaishu(ZHorseDB *db) : db_(db) {}
    ZKaishu(const ZKaishu &) = default;
    ZKaishu &operator=(const ZKaishu &) = default;
    virtual ~ZKaishu() = default;

    // Replays the theory over n race codes of 12 characters, packed.
    virtual int exec(ZTheory *theory, int bettype, const ZTheoryOption options[5], int n, const char *codes);
    virtual void setcallback(Callback callback) { callback_ = callback; }
    // condstr from the twelve condition texts of a race search and the
    // theory's title (a null theory leaves [0] empty).
    virtual void setcondstring(const std::array<std::string, 12> &conditions, ZTheory *theory);
    // The same from the detailed race search of a result window (any object
    // with getsearchstring(std::array<std::string, 12> &)).
    template <class Search> void setcondstring(Search *search, ZTheory *theory)
    {
        std::array<std::string, 12> conditions;
        if (search)
            search->getsearchstring(conditions);
        setcondstring(conditions, theory);
    }

    // The hit lists; the getters take 0 <= i < gettekicnt() and do not test it.
    virtual int gettekicnt() const { return static_cast<int>(codes_.size()); }
    virtual std::string gettekicode(int i) const { return codes_[static_cast<std::size_t>(i)]; }
    virtual std::string get_tekichucode(int i) const { return hit(i).code; }
    virtual int get_tekichu_mindiv(int i) const { return hit(i).mindiv; }
    virtual int get_tekichu_maxdiv(int i) const { return hit(i).maxdiv; }
    virtual int get_tekichu_kind(int i) const { return hit(i).kind; }
    virtual std::int16_t get_tekichu_maxrank(int i) const { return hit(i).maxrank; }
    virtual std::int16_t get_tekichu_minrank(int i) const { return hit(i).minrank; }
    virtual int get_div_count(int i) const { return hit(i).divcount; }
    virtual int *get_divs(int i) { return hits_[static_cast<std::size_t>(i)].divs; }
    virtual int *get_ranks(int i) { return hits_[static_cast<std::size_t>(i)].ranks; }

    // Whether a run reads each sire's, jockey's and stable's past runs once
    // for all its races (the default) or each race asks the lookups; the
    // totals and hits are the same.
    void setcacheruns(bool on) { cache_runs_ = on; }

    // Races of the last run that the calculator could not calculate.
    int getskipcnt() const { return skipped_; }
    // The overall totals of the last complete run.
    const ZKaishuTotal &gettotal() const { return overall_; }

    // "2002年12月 8日中山11レースを計算中です．": the progress text of a race
    // code (12 bytes, or up to a zero byte); a place code outside 00 to 09
    // shows as its two characters.
    static std::string racestr(const char *code);

protected:
    // Formats n rows from n totals.
    virtual void setresult(std::string (*rows)[4], const ZKaishuTotal *totals, int n);
    // Adds one race to row i of the totals.
    virtual void addtototal(ZKaishuTotal *totals, int i, ZTheoryResult *result);
    // Calculates one race on a fresh calculator: 0, or -1 when the race
    // cannot be calculated. Normal mode, the result looked up first.
    virtual int calcrace(ZCalcTheory &calc, ZTheory *theory, const std::string &code);
    // The fresh calculator of one race; null when it cannot be made.
    virtual std::unique_ptr<ZCalcTheory> makecalc();
    // Race i of the codes counts, its bets chosen and its hits found
    // (nothing here): a caller that keeps each race's outcome hears it.
    virtual void counted(int i, const ZTheoryResult &result) {}

private:
    const ZKaishuTekiInfo &hit(int i) const { return hits_[static_cast<std::size_t>(i)]; }

    ZHorseDB *db_;
    Callback callback_ = nullptr;
    std::vector<std::string> codes_;
    std::vector<ZKaishuTekiInfo> hits_;
    int skipped_ = 0;
    bool cache_runs_ = true;
    ZKaishuTotal overall_;
};

#endif
