// ZCalcTheory: runs one theory on one race. It finds the race as a race
// result or else as a race card, copies the race's conditions and runners
// into its tables, loads the past runs its items need once per item group,
// runs the calculator of every item, which ranks the runners for that item,
// and hands the ranks to its theory result, which scores them. For the
// theory search it also ranks a race's runners for single items (allrank).
//
// Item ranks: 1 is best, equal values share a rank and the next ranks are
// skipped, 0 means no value. Runner tables are indexed by runner index, the
// order of the runner records (horse-number order).
//
// The item calculators are the calc_ members, one per item number, in three
// sources by item number: ZCalcTheory_items_1_29.cpp,
// ZCalcTheory_items_30_65.cpp and ZCalcTheory_items_66_101.cpp. Each
// source defines its members and lists them in its registration table
// (items_1_29() and so on); calc dispatches through the tables, and an item
// not registered gets no ranks. docs/qvmodel.md says how an item is written.
//
// Failures come back as -1; nothing is set on the database object. The
// calculator is not copyable.
#ifndef QVMODEL_ZCALCTHEORY_H
#define QVMODEL_ZCALCTHEORY_H

#include "qvmodel/theory/ZTheoryHorseRaceHorse.h"
#include "qvmodel/theory/ZTheoryJockeyRaceHorse.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvmodel/theory/ZTheorySireRaceHorse.h"
#include "qvmodel/theory/ZTheoryStableRaceHorse.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class ZHorseDB;
class ZTheory;
namespace qv::model {
struct Counts;
struct CourseRuns;
class PlaceCountMemo;
class RunCache;
} // namespace qv::model

class ZCalcTheory {
public:
    static constexpr int kRunners = ZTheoryResult::kRunners;
    // The runners an 18-byte rank row of allrank holds.
    static constexpr int kRankRow = ZTheoryResult::kRankRow;

    explicit ZCalcTheory(ZHorseDB *db);
    ZCalcTheory(const ZCalcTheory &) = delete;
    ZCalcTheory &operator=(const ZCalcTheory &) = delete;
    virtual ~ZCalcTheory();

    // Runs the theory on the race of the 12-character code: 0, or -1 when
    // the race is not found as exactly one result or else exactly one race
    // card, when a result's runner records do not number its runner count,
    // or when the race has more runners than kRunners or than its runner
    // records. cardrequest non-zero goes straight to the race card; special
    // non-zero takes it from the special registrations; info (may be null)
    // assumes other conditions; ranksonly computes the item ranks without
    // item texts. On -1 the result keeps its previous content.
    virtual int exec(ZTheory *theory, std::string racecode, int cardrequest, int special, tagZCalcInfo *info,
                     bool ranksonly);
    // The result of the last exec, owned by the calculator.
    virtual ZTheoryResult *getresult() { return result_.get(); }
    // Chooses the bets of the last exec (ZTheoryResult::setkaime).
    virtual void setkaime(int bettype, const ZTheoryOption *options);
    // Ranks the race's runners for each of count items on its own (weight
    // 100), in ranks-only mode: rows[i][r] is the rank of runner index r in
    // items[i]; bytes past the runner count are left as they were. -1 when
    // the race cannot be found or has more than 18 runners. The result is
    // not touched.
    virtual int allrank(const _tagTHITEM *items, int count, std::string &racecode, unsigned char rows[][kRankRow]);
    // The past runs of many races' sires, jockeys and stables, shared by the
    // calculators of one simulation or search (null: each race asks the
    // lookups). Not owned; the lists and every result stay as without it.
    void setcache(qv::model::RunCache *cache) { cache_ = cache; }
    // The lock the past-run lists' own lookups hold (null: none), for
    // calculators on several threads over one connection; give the shared
    // runs the same lock. Not owned.
    void setlock(std::mutex *lock) { lock_ = lock; }

protected:
    // ---- The race --------------------------------------------------------------------
    // Finds the race (card false: as a result first), keeps its record block
    // and fills the race conditions and the runner table.
    virtual int searchrace(std::string racecode, bool &card, int special, tagZCalcInfo *info);
    virtual int setrace_seiseki(const _tagRACERMREC *race, tagZCalcInfo *info);
    // The one race result the last search found, or null (a race card, none).
    const char *raceresult() const
    {
        return raceblock_ && raceblock_.count() == 1 && raceblock_.record_size() == qv::base::rec::racermrec::kSize
                   ? raceblock_.record(0)
                   : nullptr;
    }
    virtual int setrace_denma(const _tagRACEDREC *race, tagZCalcInfo *info, int special);
    // Runs the calculator of the item at position index of the theory into
    // ranks; 0 and ranks untouched for an item number that has none.
    virtual int calc(ZTheory *theory, int index, int *ranks, bool ranksonly);
    // ---- The past-run lists ----------------------------------------------------------
    // Every run of each runner's horse, oldest first.
    virtual void horsesearch();
    // The runs of each distinct sire's progeny, of each runner's jockey and
    // of each distinct stable's horses from months before the race date up to
    // it. siresearch also finds each runner's sire (and, unless ranksonly,
    // its name).
    virtual void siresearch(int months, bool ranksonly);
    virtual void jockeysearch(int months);
    virtual void stablesearch(int months);
    // (tenths / 600) × 1000 + tenths mod 600: 834 gives 1234 (1:23.4).
    virtual int sectotime(int tenths) const;
    // ranks[i] = 0 without a value or with the exclusion mark, else 1 + the
    // number of other valued runners without the mark that are strictly
    // better.
    virtual void setrank(int count, bool higherisbetter, const bool hasvalue[], const double values[], int ranks[]);
    // Empties every past-run list and clears the four loaded flags.
    virtual void deletevector();
    // The result's scores of the item ranks of the theory (values, may be
    // null, for the last tie-break; else the forecast win odds).
    void scoreresult(ZTheory *theory, const int *values);

    // ---- Race conditions ---------------------------------------------------------------
    std::string racecode;
    int placeno = 0;     // the place code as a number
    int baba = 0;        // going
    int racedate = 0;    // yyyymmdd
    int kai = 0;         // meeting number
    char coursetype = 0; // '0' dirt, '1' turf, '2' steeplechase
    int distance = 0;
    int horsecount = 0;
    int raceclass = 0; // 0 to 7
    int pace = 0;      // assumed; read by no item

    // ---- Runner table (codes zero-terminated, all zero bytes when blank) --------------------
    char horsecode[kRunners][8] = {};
    short kinryo[kRunners] = {}; // tenths of a kilogram
    char jockeycode[kRunners][6] = {};
    char stablecode[kRunners][6] = {};
    char sirecode[kRunners][8] = {}; // filled by siresearch
    std::string sirename[kRunners];  // filled by siresearch
    std::string stablename[kRunners];
    unsigned char mark[kRunners] = {}; // 10 the exclusion mark
    unsigned char training[kRunners] = {};
    short rating[kRunners] = {};
    int umaban[kRunners] = {};
    int waku[kRunners] = {};

    // ---- Distinct codes in runner order ----------------------------------------------------
    int jockeycount = 0;
    char jockeylist[kRunners][6] = {};
    int sirecount = 0;
    char sirelist[kRunners][8] = {};
    int stablecount = 0;
    char stablelist[kRunners][6] = {};

    // ---- Past-run lists, oldest run first -----------------------------------------------------
    std::vector<ZTheoryHorseRaceHorse> horseruns[kRunners];   // per runner
    std::vector<ZTheoryJockeyRaceHorse> jockeyruns[kRunners]; // per runner
    std::vector<ZTheorySireRaceHorse> sireruns[kRunners];     // per distinct sire
    std::vector<ZTheoryStableRaceHorse> stableruns[kRunners]; // per distinct stable
    bool horseloaded = false, sireloaded = false, jockeyloaded = false, stableloaded = false;

    bool card = false; // the race was found as a race card
    int special = 0;

    // ---- For the item calculators ---------------------------------------------------------------
    //
    // An item calculator: (theory, index, the parameters it takes, ranks,
    // ranksonly) -> 0. It loads its list when not loaded (horsesearch(),
    // jockeysearch(months), stablesearch(months), siresearch(months,
    // ranksonly)), gives each runner a value and a has-value flag, calls
    // setrank once with horsecount, returns in ranks-only mode, and else
    // writes its column count, headers and texts (setcolumns, text).

    // The value and has-value flag of every runner, cleared.
    struct Values {
        double value[kRunners] = {};
        bool has[kRunners] = {};
    };
    // Sets the item's column count and its headers (one per column).
    void setcolumns(int index, std::initializer_list<const char *> headers);
    // The text of a runner's column of the item.
    std::string &text(int index, int runner, int column) { return result_->itemtext[index][runner][column]; }

    bool before(int date) const { return date < racedate; }
    bool inband(int runlength, int range) const
    {
        return (runlength >= distance - range) & (runlength <= distance + range);
    }
    // fn(run) for the runs of a list before the race, newest first; fn may
    // return false to stop.
    template <class Run, class Fn> void eachbefore(const std::vector<Run> &runs, Fn fn) const
    {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            if (before(it->date) && !call(fn, *it))
                return;
    }
    // fn(run) for the runs of a list in the period of months before the race
    // (from ZUtil::beforemonth(race date, months), the race date excluded),
    // newest first: runs on or after the race date are passed over and the
    // walk stops at the first run before the period; fn may return false to
    // stop.
    template <class Run, class Fn> void eachinperiod(const std::vector<Run> &runs, int months, Fn fn) const
    {
        const int from = ZUtil::beforemonth(racedate, months);
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            if (!before(it->date))
                continue;
            if (it->date < from || !call(fn, *it))
                return;
        }
    }
    // The entry of a runner's sire or stable in the distinct lists; -1 when
    // it has none.
    int sireentry(int runner) const;
    int stableentry(int runner) const;

    // ---- Registration of the item calculators -----------------------------------------------------
    struct ItemCall {
        ZTheory *theory;
        int index, p1, p2;
        int *ranks;
        bool ranksonly;
    };
    using ItemFn = int (*)(ZCalcTheory &, const ItemCall &);
    // params: which parameters the item takes, kP1 | kP2.
    enum { kP1 = 1, kP2 = 2 };
    struct ItemEntry {
        int no;
        int params;
        ItemFn fn;
    };
    using CalcNone = int (ZCalcTheory::*)(ZTheory *, int, int *, bool);
    using CalcOne = int (ZCalcTheory::*)(ZTheory *, int, int, int *, bool);
    using CalcTwo = int (ZCalcTheory::*)(ZTheory *, int, int, int, int *, bool);
    // One row of a registration table: item(no), item_p1(no), item_p2(no) or
    // item_p1p2(no) with the member, by the parameters the item takes.
    template <CalcNone F> static constexpr ItemEntry item(int no)
    {
        return {no, 0,
                [](ZCalcTheory &c, const ItemCall &a) { return (c.*F)(a.theory, a.index, a.ranks, a.ranksonly); }};
    }
    template <CalcOne F> static constexpr ItemEntry item_p1(int no)
    {
        return {no, kP1, [](ZCalcTheory &c, const ItemCall &a) {
                    return (c.*F)(a.theory, a.index, a.p1, a.ranks, a.ranksonly);
                }};
    }
    template <CalcOne F> static constexpr ItemEntry item_p2(int no)
    {
        return {no, kP2, [](ZCalcTheory &c, const ItemCall &a) {
                    return (c.*F)(a.theory, a.index, a.p2, a.ranks, a.ranksonly);
                }};
    }
    template <CalcTwo F> static constexpr ItemEntry item_p1p2(int no)
    {
        return {no, kP1 | kP2, [](ZCalcTheory &c, const ItemCall &a) {
                    return (c.*F)(a.theory, a.index, a.p1, a.p2, a.ranks, a.ranksonly);
                }};
    }
    // The registration tables, one per source of item calculators.
    static std::span<const ItemEntry> items_1_29();
    static std::span<const ItemEntry> items_30_65();
    static std::span<const ItemEntry> items_66_101();
    // The registered entry of an item number; null when it has none.
    static const ItemEntry *registered(int number);

    // ---- The runs of a list tallied once for its items ----------------------------------------------
    //
    // The items of the jockey, stable and sire lists filter the same runs by
    // the race's own conditions: one walk per list kind and period bins the
    // runs by all of them (binned), and each item sums the bins it takes,
    // so that the counts are exactly those of its own walk. Runs of a list
    // out of date order, or a range or condition the bins do not hold, make
    // the item walk its runs itself (the keep of its helper).

    // The past-run lists of a kind.
    enum class RunList { horse, jockey, stable, sire };
    // The bins an item sums: of the runs on the race's course type (course)
    // and at its place (place) within a band of the race distance (band 0 to
    // 3: 0, 200, 400 or 600 m either side; kAnyDistance: any), or those that
    // share the race's season, meeting (place and meeting number), race
    // class, going, frame group or field-size band (the last three jockey
    // lists only). band < 0: none the bins hold.
    struct BinPick {
        enum class Of { distance, season, meeting, raceclass, going, frame, field };
        static constexpr int kAnyDistance = 4;
        Of of = Of::distance;
        bool course = false, place = false;
        int band = kAnyDistance;
        // The band of a distance range in metres; -1 for another range.
        static int band_of(int range)
        {
            return range == 0 ? 0 : range == 200 ? 1 : range == 400 ? 2 : range == 600 ? 3 : -1;
        }
        static BinPick every() { return {}; }
        static BinPick of_kind(Of of) { return {.of = of}; }
        // The race's course type within range of its distance, at its place
        // when here.
        static BinPick oncourse(int range, bool here = false)
        {
            return {.course = true, .place = here, .band = band_of(range)};
        }
    };
    // False: every item walks its own runs (the reference the tests compare
    // the bins with).
    bool tallybins = true;
    // The items of numbers[0 .. count - 1] that read each list kind: a walk
    // that bins a kind's lists costs about what two or three items' walks
    // do (the jockey's six conditions more), so a kind is binned only for
    // kBinnedItems of its items or more.
    // exec and allrank plan the items they run; a caller of calc plans its own.
    static constexpr int kBinnedItems = 5;
    void planbins(const int *numbers, int count);

    // ---- Items 1 to 29 (ZCalcTheory_items_1_29.cpp) -------------------------------------------------
    int calc_horseaveragetime(ZTheory *theory, int index, int races, int *ranks, bool ranksonly);              // 1
    int calc_horsebesttime(ZTheory *theory, int index, int *ranks, bool ranksonly);                            // 2
    int calc_horsebefore3f(ZTheory *theory, int index, int range, int races, int *ranks, bool ranksonly);      // 3
    int calc_horselast3f(ZTheory *theory, int index, int range, int races, int *ranks, bool ranksonly);        // 4
    int calc_horsechakusa(ZTheory *theory, int index, int range, int races, int *ranks, bool ranksonly);       // 5
    int calc_horsekinryo(ZTheory *theory, int index, int races, int *ranks, bool ranksonly);                   // 6
    int calc_horseninki(ZTheory *theory, int index, int races, int *ranks, bool ranksonly);                    // 7
    int calc_horsechaku(ZTheory *theory, int index, int races, int *ranks, bool ranksonly);                    // 8
    int calc_horseodds(ZTheory *theory, int index, int range, int races, int *ranks, bool ranksonly);          // 9
    int calc_horsejisseki(ZTheory *theory, int index, int *ranks, bool ranksonly);                             // 10
    int calc_horsekyoritekisei(ZTheory *theory, int index, int range, int races, int *ranks, bool ranksonly);  // 11
    int calc_horserentai(ZTheory *theory, int index, int *ranks, bool ranksonly);                              // 12
    int calc_horseshoritsu(ZTheory *theory, int index, int *ranks, bool ranksonly);                            // 13
    int calc_horsekyorirentai(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);              // 14
    int calc_horsekyorishoritsu(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);            // 15
    int calc_horsespindex(ZTheory *theory, int index, int races, int *ranks, bool ranksonly);                  // 16
    int calc_horsebabatekisei(ZTheory *theory, int index, int *ranks, bool ranksonly);                         // 17
    int calc_horsecoursetekisei(ZTheory *theory, int index, int *ranks, bool ranksonly);                       // 18
    int calc_sirejisseki(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);       // 19
    int calc_sirecoursejisseki(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly); // 20
    int calc_sirekettou(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                   // 21
    int calc_jockeyjisseki(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                // 22
    int calc_jockeyrentairitsu(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);            // 23
    int calc_jockeyshouritsu(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);              // 24
    int calc_jockeykyorirentairitsu(ZTheory *theory, int index, int range, int months, int *ranks,
                                    bool ranksonly);                                                              // 25
    int calc_jockeykyorishouritsu(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly); // 26
    int calc_jockeyracejisseki(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);    // 27
    int calc_stablerentairitsu(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);               // 28
    int calc_stablejisseki(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                   // 29
    // Helpers of items 1 to 29:
    //
    // A run on the race's course type in the distance band of range metres,
    // tested without branches (the lists of a sire or stable are long).
    template <class Run> bool oncourse(const Run &run, int range) const;
    // A timed run on the race's course type at exactly the race distance
    // (items 1, 2 and 6), and the best-time cell "%4d" of a time in tenths.
    bool timed(const ZTheoryHorseRaceHorse &run) const;
    std::string besttime_cell(double tenths) const;
    // fn(run) for the last `races` runs of a runner's horse before the race
    // that pass keep, newest first (999 takes them all).
    template <class Keep, class Fn> void eachlast(int runner, int races, Keep keep, Fn fn) const;
    // Per runner, the average of pick(run) over those runs; a value where
    // there is at least one.
    template <class Keep, class Pick> Values lastaverage(int races, Keep keep, Pick pick) const;
    // Per runner, the place counts (an array of kRunners qv::model::Counts)
    // of its horse's runs before the race that pass keep.
    template <class Keep> auto horsecounts(Keep keep) const;
    // The place counts of each of n lists over its runs in the period that
    // pass keep.
    template <class Run, class Keep>
    auto periodcounts(const std::vector<Run> lists[], int n, int months, Keep keep, const BinPick &pick);
    // The values of the sire or stable entries (entry: sireentry or
    // stableentry) given to their runners.
    Values byentry(const Values &entries, int (ZCalcTheory::*entry)(int) const) const;
    // Ranks by the values (setrank); in normal mode a runner with the
    // exclusion mark then loses its value, so that it shows the cells of a
    // runner without one. True when the texts are to be written.
    bool rankvalues(Values &v, bool higherisbetter, int *ranks, bool ranksonly);
    // One column of cell(value) for the runners with a value, "" for the
    // others.
    template <class Cell> void valuecolumn(int index, int column, const Values &v, Cell cell);
    // The four place counts from the column first on, "%3d" or "%4d";
    // runners without a value show "" or, with zeros, counts of 0.
    template <class Counts>
    void countcolumns(int index, int first, const Counts counts[], const Values &v, int width, bool zeros);
    // The forms the items share: an average over the last runs of the horse
    // (items 1, 3 to 5, 9 to 11, 16) in one column of cell(value); a share
    // of the first `places` places over the horse's runs before the race or
    // the jockey's runs in the period that pass keep (items 12 to 15, 23 to
    // 26) as a rate; the horse's place counts with a value score(counts)
    // (items 17, 18); the jockey's firsts (items 22, 27); the win rate of the
    // sire's progeny (items 19, 20).
    template <class Keep, class Pick, class Cell>
    int horseaverage(int index, int races, bool higherisbetter, Keep keep, Pick pick, const char *header, Cell cell,
                     int *ranks, bool ranksonly);
    template <class Keep>
    int horseshare(int index, int places, Keep keep, const char *header, int *ranks, bool ranksonly);
    template <class Keep>
    int jockeyshare(int index, int months, int places, Keep keep, const BinPick &pick, const char *header, int *ranks,
                    bool ranksonly);
    template <class Keep, class Score> int horseplaces(int index, Keep keep, Score score, int *ranks, bool ranksonly);
    template <class Keep>
    int jockeyfirsts(int index, int months, Keep keep, const BinPick &pick, int *ranks, bool ranksonly);
    template <class Keep>
    int sirewins(int index, int months, Keep keep, const BinPick &pick, int *ranks, bool ranksonly);
    // The share of the first `places` places of each sire or stable list in
    // the period (lists, n: sireruns or stableruns and their count; entry and
    // names of the same kind), shown beside the name (items 19, 20, 28).
    template <class Run, class Keep>
    int entryshare(int index, int months, int places, const std::vector<Run> lists[], int n,
                   int (ZCalcTheory::*entry)(int) const, const std::string names[],
                   std::initializer_list<const char *> headers, Keep keep, const BinPick &pick, int *ranks,
                   bool ranksonly);
    // Items 7 and 8: the average of pick(run) / runner count over the last
    // `races` runs whose pick is 1 to 27 (a run without a runner count is
    // skipped), shown as its five newest runs or as the average.
    template <class Pick>
    int lastfive(int index, int races, Pick pick, const char *averageheader, int *ranks, bool ranksonly);

    // ---- Items 30 to 65 (ZCalcTheory_items_30_65.cpp) -----------------------------------------------
    int calc_deme(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                            // 30
    int calc_yosoumark(ZTheory *theory, int index, int *ranks, bool ranksonly);                                   // 31
    int calc_horsewaku(ZTheory *theory, int index, int *ranks, bool ranksonly);                                   // 32
    int calc_horsetosu(ZTheory *theory, int index, int *ranks, bool ranksonly);                                   // 33
    int calc_horsekaku(ZTheory *theory, int index, int *ranks, bool ranksonly);                                   // 34
    int calc_horseseason(ZTheory *theory, int index, int *ranks, bool ranksonly);                                 // 35
    int calc_horsejockey(ZTheory *theory, int index, int *ranks, bool ranksonly);                                 // 36
    int calc_raceyosouodds(ZTheory *theory, int index, int *ranks, bool ranksonly);                               // 37
    int calc_choukyou(ZTheory *theory, int index, int *ranks, bool ranksonly);                                    // 38
    int calc_horse3chakunai(ZTheory *theory, int index, int *ranks, bool ranksonly);                              // 39
    int calc_horsekyori3chakunai(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);              // 40
    int calc_jockey3chakunai(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                 // 41
    int calc_jockeykyori3chakunai(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly); // 42
    int calc_stable3chakunai(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                 // 43
    int calc_stableshouritsu(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                 // 44
    int calc_horsejisseki1(ZTheory *theory, int index, int *ranks, bool ranksonly);                               // 45
    int calc_jockeyseason(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                    // 46
    int calc_stableseason(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                    // 47
    int calc_sireseason(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                      // 48
    int calc_horsekaisai(ZTheory *theory, int index, int *ranks, bool ranksonly);                                 // 49
    int calc_jockeykaisai(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                    // 50
    int calc_stablekaisai(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                    // 51
    int calc_sirekaisai(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                      // 52
    int calc_horseracejisseki(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);                 // 53
    int calc_stableracejisseki(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);    // 54
    int calc_sireracejisseki(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);      // 55
    int calc_stablekyorijisseki(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);   // 56
    int calc_jockeywaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                      // 57
    int calc_jockeytosu(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                      // 58
    int calc_jockeybasyojisseki(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);              // 59
    int calc_stablekyorijisseki(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);              // 60
    int calc_sirekyorijisseki(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                // 61
    int calc_jockeybabatekisei(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);               // 62
    int calc_jockeykyoritekisei(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);   // 63
    int calc_stablekyoritekisei(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);   // 64
    int calc_sirekyoritekisei(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);     // 65
    // Helpers of items 30 to 65:

    // The runs an item counted for one runner (or one stable or sire): its
    // places, the sum and number of its finishing places other than 0, and
    // the class points of item 34.
    struct Tally {
        int first = 0, second = 0, third = 0, other = 0;
        int placesum = 0, placed = 0, points = 0;
        int runs() const { return first + second + third + other; }
        // Counts the place when keep is true, without a branch: the places and
        // filters of the long lists follow no pattern. Inline: called per run.
        void add(int place, bool keep)
        {
            const int k = keep;
            first += k & (place == 1);
            second += k & (place == 2);
            third += k & (place == 3);
            other += k & (static_cast<unsigned>(place) - 1u > 2u); // 0, 4 and above (or below 0)
            placesum += place & -k;
            placed += k & (place != 0);
        }
        Tally &operator+=(const Tally &o)
        {
            first += o.first, second += o.second, third += o.third, other += o.other;
            placesum += o.placesum, placed += o.placed, points += o.points;
            return *this;
        }
    };
    // The tallies of one list's runs in a period, by the conditions an item
    // may ask (BinPick).
    // Runs are counted by place (none, first, second, third, fourth or
    // later): one increment a bin rather than a tally's six.
    struct Bins {
        static constexpr int kBands = BinPick::kAnyDistance + 1;
        static constexpr int kPlaces = 5;
        static int placebin(int place) { return place > 3 ? 4 : place; }
        int distance[2][2][kBands][kPlaces] = {}; // [on the course type][at the place][band]
        int placesum[2][2][kBands] = {};
        // [shares the race's condition]; these keep no place sums, which only
        // the averages of the distance picks read.
        int season[2][kPlaces] = {}, meeting[2][kPlaces] = {}, raceclass[2][kPlaces] = {};
        int going[2][kPlaces] = {}, frame[2][kPlaces] = {}, field[2][kPlaces] = {};
        Tally pick(const BinPick &p) const;
        Bins &operator+=(const Bins &o);
    };
    // The bins of every list of a kind in the period (by runner for the
    // jockey, by entry for the sire and the stable), loading nothing; null
    // when tallybins is off, the pick is none the bins hold, or the list is
    // not in date order. Kept until the lists change.
    const Bins *binned(RunList list, int months, const BinPick &pick);
    // The place counts of a tally; only the runs with a place when placed.
    static qv::model::Counts countsof(const Tally &t, bool placed);
    // What an item ranks by: the place score, the wins or the class points
    // (place counts shown), the top-three or win rate, all higher first, or
    // the average finishing place, lower first.
    enum class Measure { score, wins, points, top3, winrate, average };
    // Each runner's tally over its horse list before the race, of the runs
    // counted(runner, run) accepts.
    template <class Fn> void tallyhorse(Tally tallies[], Fn counted);
    // Each runner's tally over its jockey list in the period, of the runs
    // counted(runner, run) accepts.
    template <class Fn> void tallyjockey(Tally tallies[], int months, const BinPick &pick, Fn counted);
    // One tally per distinct stable or sire over its list in the period, of
    // the runs counted(run) accepts, given to each runner of that stable or
    // sire; a runner of none gets an empty tally.
    template <class Fn> void tallystable(Tally tallies[], int months, const BinPick &pick, Fn counted);
    template <class Fn> void tallysire(Tally tallies[], int months, bool ranksonly, const BinPick &pick, Fn counted);
    // Ranks the runners by the measure of their tallies and, unless
    // ranksonly, writes the item's columns: place counts of width 3 or 4,
    // and with names (stable or sire items) a first column of every runner's
    // name under namehead, their rates "%2d.%03d".
    int rankby(int index, const Tally tallies[], Measure measure, int *ranks, bool ranksonly, int width = 3,
               const std::string *names = nullptr, const char *namehead = nullptr);
    // The frame group of a runner of this race by its position (0 inner, 1
    // middle, 2 outer).
    int framegroup(int runner) const;
    bool samejockey(int runner, const char *code) const;

    // ---- Items 66 to 101 (ZCalcTheory_items_66_101.cpp) ---------------------------------------------
    int calc_jockeychaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                      // 66
    int calc_jockeystable(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                     // 67
    int calc_horsecoursejisseki(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);                // 68
    int calc_jockeycoursejisseki(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);   // 69
    int calc_stablecoursejisseki(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);   // 70
    int calc_jockeycoursetekisei(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);              // 71
    int calc_horsecourseshoritsu(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);               // 72
    int calc_jockeycourseshoritsu(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);  // 73
    int calc_horsecourserentai(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);                 // 74
    int calc_jockeycourserentai(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);    // 75
    int calc_horsecourse3chakunai(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);              // 76
    int calc_jockeycourse3chakunai(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly); // 77
    int calc_horseana(ZTheory *theory, int index, int *ranks, bool ranksonly);                                     // 78
    int calc_rating(ZTheory *theory, int index, int *ranks, bool ranksonly);                                       // 79
    int calc_horse2chaku(ZTheory *theory, int index, int *ranks, bool ranksonly);                                  // 80
    int calc_horsekyori2chaku(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);                  // 81
    int calc_jockey2chaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                     // 82
    int calc_jockeykyori2chaku(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);     // 83
    int calc_stable2chaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                     // 84
    int calc_horse3chaku(ZTheory *theory, int index, int *ranks, bool ranksonly);                                  // 85
    int calc_horsekyori3chaku(ZTheory *theory, int index, int range, int *ranks, bool ranksonly);                  // 86
    int calc_jockey3chaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                     // 87
    int calc_jockeykyori3chaku(ZTheory *theory, int index, int range, int months, int *ranks, bool ranksonly);     // 88
    int calc_stable3chaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                     // 89
    int calc_jockeyclassjisseki(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);               // 90
    int calc_jockeyclassrentairitsu(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);           // 91
    int calc_jockeyclassshouritsu(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);             // 92
    int calc_jockeyclass3chakunai(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);             // 93
    int calc_jockeyclass2chaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                // 94
    int calc_jockeyclass3chaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);                // 95
    int calc_stableclassjisseki(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);               // 96
    int calc_stableclassrentairitsu(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);           // 97
    int calc_stableclassshouritsu(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);             // 98
    int calc_stableclass3chakunai(ZTheory *theory, int index, int months, int *ranks, bool ranksonly);             // 99
    int calc_stableclass2chaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly); // 100
    int calc_stableclass3chaku(ZTheory *theory, int index, int months, int *ranks, bool ranksonly); // 101
    // Helpers of items 66 to 101:
    // Which runs a counting item takes (ZCalcTheory_items_66_101.cpp).
    struct RunFilter;
    // The share of its runs a rate item ranks by.
    enum class PlaceShare { first, toptwo, topthree, second, third };
    // setrank over the values, after taking the value of the runners with
    // the exclusion mark: they rank 0 and show the cells of no value.
    void rankvalues(Values &v, bool higherisbetter, int *ranks);
    // The place counts per runner of the runs the filter takes: of the
    // horse's runs before the race, of the jockey's runs in the period, of
    // the runs in the period of the runner's stable (one pass per distinct
    // stable, shared by its runners). Loads the list when not loaded.
    // Items whose list, period and filter agree share one count.
    void placecounts(RunList list, int months, const RunFilter &keep, qv::model::Counts *out);
    // The counting itself.
    void countplaces(RunList list, int months, const RunFilter &keep, qv::model::Counts *out);
    // Drops the counts and bins kept for this race's items: a caller that runs the
    // items again over the same lists (a benchmark) counts afresh.
    void forgetplacecounts();
    // An item ranked by a share of the runs placecounts takes, higher first (a
    // runner with no counted run has no value), with one column of cell under
    // header, after the stable name for the stable's runs. 0.
    int rankshare(int index, RunList list, int months, const RunFilter &keep, PlaceShare share,
                  std::string (*cell)(double), const char *header, int *ranks, bool ranksonly);
    // An item ranked by the firsts of those runs, higher first, with the
    // columns of the four counts (placecolumns, "%3d"). 0.
    int rankfirsts(int index, RunList list, int months, const RunFilter &keep, int *ranks, bool ranksonly);
    // The columns of the four place counts of every runner, "%3d" or "%4d" by
    // width, after the stable name when withstable; a runner without a value
    // shows "" unless always is set.
    void placecolumns(int index, const qv::model::Counts *counts, const bool *has, bool withstable, int width,
                      bool always);

private:
    template <class Fn, class Run> static bool call(Fn &fn, const Run &run)
    {
        if constexpr (std::is_same_v<decltype(fn(run)), bool>)
            return fn(run);
        else
            return fn(run), true;
    }
    // Fills the distinct list of the runners' codes of width n, skipping
    // empty codes; its length.
    template <int N> static int distinct(const char (*codes)[N], int count, char (*list)[N]);
    // Refuses a race whose runner count the tables or its records cannot hold.
    bool runnercount_fits(int records) const;

    // A lookup of the lists under the lock, when there is one.
    template <class F> void *locked(F lookup)
    {
        if (!lock_)
            return lookup();
        std::lock_guard<std::mutex> hold(*lock_);
        return lookup();
    }

    ZHorseDB *db_;
    qv::model::RunCache *cache_ = nullptr;
    std::mutex *lock_ = nullptr;
    qv::Block raceblock_;   // the race result found
    qv::Block runnerblock_; // its runner records, handed on to the result
    qv::Block cardblock_;   // or the race card
    std::unique_ptr<ZTheoryResult> result_;
    // allrank's last item numbers and second parameters, their run order and
    // after which of them the lists are dropped.
    std::vector<int> ranknumbers_, rankparam2_, rankorder_;
    std::vector<bool> rankdrop_;
    // The items of the run that read each list kind (planbins), by RunList.
    int binitems_[4] = {};
    // The course's runs item 30 read for this race.
    std::unique_ptr<qv::model::CourseRuns> courseruns_;
    // The place counts of this race's counting items (placecounts).
    std::unique_ptr<qv::model::PlaceCountMemo> placememo_;
    // The bins of this race's lists by kind and period (binned); made when
    // first asked.
    struct BinMemo;
    std::unique_ptr<BinMemo> binmemo_;
    // Bins every list of a kind for each period of months[0 .. count - 1]
    // (ascending) in one walk of the longest; false when a list is out of
    // date order.
    template <class Run>
    bool binlists(RunList list, const std::vector<Run> lists[], int n, const int *months, int count);
};

// The bins of one race's lists (ZCalcTheory::binned), emptied with the place
// counts.
struct ZCalcTheory::BinMemo {
    static constexpr int kEntries = 20; // five periods of each of three list kinds, and others
    struct Entry {
        RunList list = RunList::horse;
        int months = 0;
        Bins bins[kRunners];
    };
    Entry entries[kEntries];
    int size = 0;
    bool unordered[4] = {}; // by list kind (RunList): a list out of date order
    void clear()
    {
        size = 0;
        for (bool &u : unordered)
            u = false;
    }
};

#endif
