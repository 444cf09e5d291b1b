// ZTheoryMaker: the genetic theory search. Out of every prediction item
// with every allowed pair of parameter values (the 921 candidates of
// ZThItem::candidates) it searches eight candidates with a weight of 1 to
// 100 each whose theory, replayed over a race set, maximises
// hit rate × hit weight + recovery rate × recovery weight for one bet type.
//
// Before a search, calc ranks the runners of every race for every
// candidate alone (ZCalcTheory::allrank) into the rank table (18 bytes per
// race and candidate) and reads every race's payouts; a search then needs no
// database: a genome's evaluation scores the precomputed ranks on a theory
// result (setth_ex), chooses the bets (setkaime), finds the hits
// (settekichu) and totals them as the recovery-rate simulation does. The
// precomputed data can be saved to the theory-search data file and loaded
// again (docs/theory_search.md holds its format).
//
// Calling order: setrace, setcallback; calc or load; setnoitem; setparam,
// exec (repeatable); gettheory; save. exec runs until the callback returns
// 0. The random source is the built-in generator seeded from the clock at
// every exec unless setseed or setrandom pins it. A generation's genomes are
// evaluated on setthreads threads with results identical to one thread.
//
// Nothing is reported on the database object; failures come back as false
// or leave the state as documented per operation.
#ifndef QVMODEL_ZTHEORYMAKER_H
#define QVMODEL_ZTHEORYMAKER_H

#include "qvmodel/theory/ZHaitoInfo.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZThItem.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvbase/records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZHorseDB;
class ZTheory;
class ZCalcTheory;
namespace qv::model {
class RunCache;
} // namespace qv::model

// One gene: a code into the candidates not yet taken by the genes before it,
// and a weight 1 to 100.
struct PARAMS {
    std::uint16_t code = 0;
    std::uint8_t weight = 0;
    bool operator==(const PARAMS &) const = default;
};

// One genome: eight genes; gene g holds a code 0 to n - g - 1 for a list of
// n candidates, so a genome always names eight different candidates.
struct GAPARAMS {
    PARAMS params[8];
    bool operator==(const GAPARAMS &) const = default;
};

// The evaluation of a genome, in percent; not a number without a counted
// race (hit rate) or without any stake (recovery rate), and then the
// fitness too.
struct EVALVALUE {
    double hitrate = 0;
    double recoveryrate = 0;
    double fitness = 0;
};

class ZTheoryMaker {
public:
    static constexpr int kGenes = 8;
    static constexpr int kPopulation = 50;
    static constexpr int kRankRow = 18;

    // (race, races, text, 0, 0, 0) during calc; (0, 0, null, generation,
    // best hit rate, best recovery rate) after each generation; 0 stops.
    using Callback = int (*)(int current, int total, const char *text, int generation, double hitrate,
                             double recoveryrate);
    // A uniform integer 0 to 32767.
    using Random = std::function<int()>;

    explicit ZTheoryMaker(ZHorseDB *db);
    // A copy has its own tables and calculator.
    ZTheoryMaker(const ZTheoryMaker &other);
    ZTheoryMaker &operator=(const ZTheoryMaker &other);
    virtual ~ZTheoryMaker();

    // Precomputes the rank table and the payouts of the race set; the data
    // is ready only when every race was done (a stop through the callback
    // leaves it not ready). A race that cannot be ranked keeps rows of 0xFF
    // and a zero payout record, so that it counts nowhere. On more than one
    // thread (setthreads) the races are ranked in parallel with the same
    // tables; the callback hears every race in order on the caller's thread,
    // and the lookups' own messages do not reach it meanwhile.
    virtual void calc();
    // The search; returns at once without a callback, without ready data or
    // with fewer than eight candidates.
    virtual void exec();
    // count codes of 12 characters, packed; the data is no longer ready.
    virtual void setrace(int count, const char *codes);
    virtual void setparam(int bettype, const ZTheoryOption options[5], double hitweight, double recoveryweight);
    // Also hands the callback to the processing window of qvbase.
    virtual void setcallback(Callback callback);
    // false without a best genome; else replaces the theory's items by the
    // best genome's eight (item number, weight, parameters 1 and 2), keeping
    // its code and title.
    virtual bool gettheory(ZTheory *theory);
    // Writes the data file through a temporary file and a rename; false
    // without ready data or when writing fails (no file is left behind).
    virtual bool save(const char *path);
    // Reads a data file; false when it cannot be read, holds another
    // candidate count, is shorter than its counts say or holds payout
    // records of neither size. A failed load changes nothing.
    virtual bool load(const char *path);
    // 256 flags: a non-zero flags[n - 1] excludes item n. The candidates
    // keep their positions in the full list.
    virtual void setnoitem(const char flags[256]);
    // Evaluates one genome over the race set on the calculator's result.
    virtual void eval(const GAPARAMS *genome, EVALVALUE *out);
    virtual void gamake(GAPARAMS *genome);
    virtual void cross(GAPARAMS *a, GAPARAMS *b);
    virtual void mutate(GAPARAMS *genome);
    virtual void addtototal(ZKaishuTotal *totals, int index, ZTheoryResult *result);
    // The payouts of one race: the payout summary, else the race record's
    // first two win, bracket and quinella entries and five place entries;
    // all zero when neither is found.
    virtual void gethaito(std::string &racecode, ZHaitoInfo *out);
    // Reads the prediction marks, frames, horse numbers and forecast win
    // odds of every race of the race set.
    virtual void setyosoumark();
    // The item of candidate gene.code of the current list with the gene's
    // weight; item number -1 when the code is outside the list.
    virtual _tagTHITEM gatoth(PARAMS gene);
    // Decodes a genome; false (items of number -1) when a code is outside
    // its range.
    virtual bool gatoth(const GAPARAMS *genome, int positions[8], _tagTHITEM items[8]);

    // ---- Test and tool access -------------------------------------------------------
    // The built-in generator with a fixed seed, used from the start of every
    // exec; setrandom(nullptr) returns to the clock.
    void setseed(unsigned seed);
    // Another source; used as it stands (exec does not seed it).
    void setrandom(Random source);
    // Threads of calc's ranking and of a generation's evaluation: 0 all
    // cores, 1 the caller only. The evaluation's threads are kept from one
    // exec to the next (asleep in between) and end with the searcher.
    void setthreads(int threads) { threads_ = threads; }
    const std::vector<ZThItem> &getcandidates() const { return candidates_; }
    int getracecount() const { return static_cast<int>(races_.size()); }
    const std::string &getracecode(int race) const { return races_[static_cast<std::size_t>(race)]; }
    bool isready() const { return ready_; }
    bool hasbest() const { return bestfound_; }
    const GAPARAMS &getbest() const { return best_; }
    const EVALVALUE &getbesteval() const { return besteval_; }
    // Bytes held by the rank table and the per-race tables.
    std::size_t databytes() const;
    // The rank row of a race and candidate position; null outside.
    const unsigned char *rankrow(int race, int position) const;
    const ZHaitoInfo *payout(int race) const;

private:
    // Races a thread of a generation takes at a time, to run every genome
    // over them.
    static constexpr std::size_t kRacesATask = 8;
    struct RaceTables {
        int marks[kRankRow] = {};
        int frames[kRankRow] = {};
        int numbers[kRankRow] = {};
        int odds[kRankRow] = {};
    };
    int r();
    bool draw(double p) { return r() / 32768.0 < p; }
    // Decodes against the current candidate list.
    bool decode(const GAPARAMS &genome, int positions[8], _tagTHITEM items[8]) const;
    void evaluate(const GAPARAMS &genome, EVALVALUE &out, ZTheoryResult &work) const;
    // Adds the races from first to before last, scored by a decoded genome
    // (its candidates' positions and its weights' points), to its totals:
    // integer sums, so that any split of the race set adds up to the whole.
    void tally(const int positions[8], const ZTheoryResult::Points &points, std::size_t first, std::size_t last,
               ZKaishuTotal &total, ZTheoryResult &work) const;
    // The rates and the fitness of totals.
    void rates(const ZKaishuTotal &total, EVALVALUE &out) const;
    // calc's ranking on threads threads (more than one), each with a
    // calculator of its own over the shared runs: the same tables.
    void rankinparallel(const std::vector<_tagTHITEM> &work, qv::model::RunCache &cache, int threads);
    // The threads of the searches (ZTheoryMaker.cpp).
    class Crew;
    // What a generation's evaluation keeps for the next (ZTheoryMaker.cpp).
    struct Round;
    // Evaluates a population: each genome once, repeats copied; on the
    // caller and helpers_ of the crew's threads.
    void evaluate_all(const GAPARAMS *population, EVALVALUE *values, Round &round);
    void copy_from(const ZTheoryMaker &other);

    ZHorseDB *db_;
    std::vector<ZThItem> candidates_;
    std::vector<std::string> races_;
    std::vector<ZHaitoInfo> payouts_;
    int bettype_ = 0;
    std::vector<unsigned char> ranks_; // races × candcount_ × 18
    std::vector<RaceTables> tables_;
    char noitem_[256] = {};
    ZTheoryOption options_[5] = {};
    std::unique_ptr<ZCalcTheory> calc_;
    double hitweight_ = 1.0, recoveryweight_ = 0.0;
    GAPARAMS best_;
    EVALVALUE besteval_;
    std::array<_tagTHITEM, kGenes> bestitems_{};
    bool bestfound_ = false, ready_ = false;
    Callback callback_ = nullptr;
    int candcount_ = 0;

    Random random_;
    bool fixedseed_ = false;
    unsigned seed_ = 0, state_ = 0;
    int threads_ = 1;
    std::vector<std::unique_ptr<ZTheoryResult>> workers_;
    // Declared last: its threads end before the results they score on.
    std::unique_ptr<Crew> crew_;
    std::size_t helpers_ = 0;
};

#endif
