// ZTheoryMaker: the genetic theory search.
#include "qvmodel/theory/ZTheoryMaker.h"

#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/run_cache.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvmodel/objects/internal.h"
#include "qvmodel/objects/model_records.h"
#include "qvbase/qvbase.h"
#include "qvmodel/theory/theory_search_file.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>

#include <time.h>

namespace {

using qv::ConstRecord;
using hy = qv::base::rec::racerhyrec;
using rm = qv::base::rec::racermrec;
using pay = qv::base::rec::payoutrec;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A calculator of the ranking threads: everything that reads the database or
// changes the shared runs does so under one lock (the race, the lookups of
// the past-run lists, of the shared runs and of the course's races, and item
// 37, which reads the odds); the slices of the shared runs are copied and the
// items run in parallel.
class LockedCalc : public ZCalcTheory {
public:
    LockedCalc(ZHorseDB *db, std::mutex &lock) : ZCalcTheory(db), lock_(lock) { setlock(&lock); }
    // The race result of the last allrank, for its payouts.
    using ZCalcTheory::raceresult;

protected:
    int searchrace(std::string code, bool &card, int special, tagZCalcInfo *info) override
    {
        std::lock_guard<std::mutex> hold(lock_);
        return ZCalcTheory::searchrace(std::move(code), card, special, info);
    }
    int calc(ZTheory *theory, int index, int *ranks, bool ranksonly) override
    {
        if (theory->getitemno(index) != 37)
            return ZCalcTheory::calc(theory, index, ranks, ranksonly);
        std::lock_guard<std::mutex> hold(lock_);
        return ZCalcTheory::calc(theory, index, ranks, ranksonly);
    }

private:
    std::mutex &lock_;
};

// The payouts of the summary of a race result, which holds the result's
// payout fields unchanged: put back where the race result holds them, they
// read by its fields.
void summary_payouts(ConstRecord payouts, qv::Field field, ZHaitoInfo &h)
{
    std::string race(rm::kSize, ' ');
    qv::Record(race.data()).copy(rm::PAYOUTS, payouts, field);
    ConstRecord s(race.data());
    qv::model::payout_slots(s, {rm::WHAI1, rm::WHAI2, rm::WHAI3}, h.wakucode, h.wakuhaito, 3);
    qv::model::payout_slots(s, {rm::UHAI1, rm::UHAI2, rm::UHAI3}, h.umacode, h.umahaito, 3);
    qv::model::payout_slots(s,
                            {rm::WDUHAI1, rm::WDUHAI2, rm::WDUHAI3, rm::WDUHAI4, rm::WDUHAI5, rm::WDUHAI6, rm::WDUHAI7},
                            h.widecode, h.widehaito);
    qv::model::payout_slots(s, {rm::THAI1, rm::THAI2, rm::THAI3}, h.tancode, h.tanhaito, 3);
    qv::model::payout_slots(s, {rm::HHAI1, rm::HHAI2, rm::HHAI3, rm::HHAI4, rm::HHAI5}, h.fukucode, h.fukuhaito, 5);
    qv::model::payout_slots(s, {rm::UTANHAI1, rm::UTANHAI2, rm::UTANHAI3, rm::UTANHAI4, rm::UTANHAI5, rm::UTANHAI6},
                            h.utancode, h.utanhaito, 6);
    qv::model::payout_slots(s, {rm::TRENHAI1, rm::TRENHAI2, rm::TRENHAI3}, h.sanrencode, h.sanrenhaito, 3);
}

// The points depend on the weights alone: once a genome, not once a race.
void genome_points(const _tagTHITEM items[ZTheoryMaker::kGenes], ZTheoryResult::Points &points)
{
    long long weight[ZTheoryMaker::kGenes];
    for (int g = 0; g < ZTheoryMaker::kGenes; ++g)
        weight[g] = items[g].value;
    ZTheoryResult::makepoints(weight, ZTheoryMaker::kGenes, points);
}

} // namespace

// ---- Construction ------------------------------------------------------------------

ZTheoryMaker::ZTheoryMaker(ZHorseDB *db)
    : db_(db), candidates_(ZThItem::candidates()), calc_(std::make_unique<ZCalcTheory>(db))
{
    set_SCP_callback(nullptr);
    ZTheoryResult::defaultoptions(options_);
}

ZTheoryMaker::ZTheoryMaker(const ZTheoryMaker &other) : calc_(std::make_unique<ZCalcTheory>(other.db_))
{
    copy_from(other);
}

ZTheoryMaker &ZTheoryMaker::operator=(const ZTheoryMaker &other)
{
    if (this != &other) {
        calc_ = std::make_unique<ZCalcTheory>(other.db_);
        copy_from(other);
    }
    return *this;
}

void ZTheoryMaker::copy_from(const ZTheoryMaker &o)
{
    db_ = o.db_;
    candidates_ = o.candidates_;
    races_ = o.races_;
    payouts_ = o.payouts_;
    bettype_ = o.bettype_;
    ranks_ = o.ranks_;
    tables_ = o.tables_;
    std::memcpy(noitem_, o.noitem_, sizeof noitem_);
    std::copy(std::begin(o.options_), std::end(o.options_), options_);
    hitweight_ = o.hitweight_;
    recoveryweight_ = o.recoveryweight_;
    best_ = o.best_;
    besteval_ = o.besteval_;
    bestitems_ = o.bestitems_;
    bestfound_ = o.bestfound_;
    ready_ = o.ready_;
    callback_ = o.callback_;
    candcount_ = o.candcount_;
    random_ = o.random_;
    fixedseed_ = o.fixedseed_;
    seed_ = o.seed_;
    state_ = o.state_;
    threads_ = o.threads_;
    workers_.clear();
    crew_.reset();
}

ZTheoryMaker::~ZTheoryMaker() { set_SCP_callback(nullptr); }

// ---- Settings --------------------------------------------------------------------------

void ZTheoryMaker::setrace(int count, const char *codes)
{
    races_.clear();
    for (int i = 0; i < count && codes; ++i)
        races_.push_back(qv::model::race_code_at(codes, i));
    // The rank table and the payouts belong to the race set they were made for.
    ready_ = false;
    setyosoumark();
}

void ZTheoryMaker::setparam(int bettype, const ZTheoryOption options[5], double hitweight, double recoveryweight)
{
    bettype_ = bettype;
    if (options)
        std::copy(options, options + 5, options_);
    hitweight_ = hitweight;
    recoveryweight_ = recoveryweight;
}

void ZTheoryMaker::setcallback(Callback callback)
{
    callback_ = callback;
    set_SCP_callback(callback);
}

void ZTheoryMaker::setnoitem(const char flags[256])
{
    if (flags)
        std::memcpy(noitem_, flags, sizeof noitem_);
    else
        std::memset(noitem_, 0, sizeof noitem_);
    candidates_ = ZThItem::candidates(noitem_);
}

void ZTheoryMaker::setseed(unsigned seed)
{
    random_ = nullptr;
    fixedseed_ = true;
    seed_ = state_ = seed;
}

void ZTheoryMaker::setrandom(Random source)
{
    random_ = std::move(source);
    fixedseed_ = false;
}

int ZTheoryMaker::r()
{
    if (random_)
        return random_() & 0x7FFF;
    // The C runtime's linear congruence: 15 bits per draw.
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>(state_ >> 16 & 0x7FFF);
}

// ---- Per-race tables and payouts ---------------------------------------------------------

void ZTheoryMaker::setyosoumark()
{
    tables_.assign(races_.size(), RaceTables{});
    for (std::size_t i = 0; i < races_.size(); ++i) {
        RaceTables &t = tables_[i];
        qv::Block runners(get_raceh_racey2codec(races_[i].c_str()));
        if (!runners || runners.record_size() != hy::kSize)
            continue;
        const int n = std::min(runners.count(), kRankRow);
        for (int j = 0; j < n; ++j) {
            ConstRecord u(runners.record(j));
            char yoso = u.byte(hy::YOSO);
            t.marks[j] = yoso == ' ' || yoso == '\0' ? 0 : yoso - '/';
            t.frames[j] = u.number(hy::WAKBAN);
            t.numbers[j] = u.number(hy::UMABAN);
        }
        if (n == 0)
            continue;
        qv::Block odds(get_yodds_tan2code(races_[i].c_str()));
        const int entries = odds.record_size() == 4 ? odds.count() : 0;
        // By horse number: a race with a missing runner keeps each runner's own odds.
        for (int j = 0; j < n && entries > 0; ++j) {
            int entry = t.numbers[j] - 1;
            if (entry >= 0 && entry < entries)
                std::memcpy(&t.odds[j], odds.record(entry), sizeof(std::int32_t));
        }
    }
}

void ZTheoryMaker::gethaito(std::string &code, ZHaitoInfo *out)
{
    if (!out)
        return;
    *out = ZHaitoInfo();
    ZHaitoInfo &h = *out;
    qv::Block summary(get_exprize2code(code.c_str()));
    if (summary && summary.count() >= 1 && summary.record_size() == pay::kSize) {
        summary_payouts(ConstRecord(summary.record(0)), pay::PAYOUTS, h);
        return;
    }
    qv::Block races(get_race2code_1_ex(code.c_str(), 1));
    if (!races || races.count() < 1 || races.record_size() != rm::kSize)
        return;
    ConstRecord race(races.record(0));
    qv::model::payout_slots(race, {rm::THAI1, rm::THAI2, rm::THAI3}, h.tancode, h.tanhaito, 2);
    qv::model::payout_slots(race, {rm::WHAI1, rm::WHAI2, rm::WHAI3}, h.wakucode, h.wakuhaito, 2);
    qv::model::payout_slots(race, {rm::UHAI1, rm::UHAI2, rm::UHAI3}, h.umacode, h.umahaito, 2);
    qv::model::payout_slots(race, {rm::HHAI1, rm::HHAI2, rm::HHAI3, rm::HHAI4, rm::HHAI5}, h.fukucode, h.fukuhaito, 5);
}

// ---- Precomputation ------------------------------------------------------------------------

void ZTheoryMaker::calc()
{
    // A stopped calc leaves tables of another race set or half done.
    ready_ = false;
    candidates_ = ZThItem::candidates();
    const int n = static_cast<int>(candidates_.size());
    std::vector<_tagTHITEM> work(candidates_.size());
    std::transform(candidates_.begin(), candidates_.end(), work.begin(), [](const ZThItem &c) { return c.item; });

    const std::size_t rowbytes = static_cast<std::size_t>(n) * kRankRow;
    std::vector<unsigned char>(races_.size() * rowbytes, 0xFF).swap(ranks_);
    candcount_ = n;
    payouts_.clear();
    payouts_.reserve(races_.size());
    // Each sire's, jockey's and stable's runs are read once for all races.
    std::string codes;
    for (const std::string &race : races_)
        codes += race.size() >= 12 ? race.substr(0, 12) : std::string(12, ' ');
    qv::model::RunCache cache = qv::model::RunCache::of_races(static_cast<int>(races_.size()), codes.c_str());
    calc_->setcache(&cache);
    int threads = threads_ > 0 ? threads_ : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, static_cast<int>(races_.size()));
    if (threads > 1) {
        rankinparallel(work, cache, threads);
        return;
    }
    struct Detach {
        ZCalcTheory &c;
        ~Detach() { c.setcache(nullptr); }
    } detach{*calc_};
    for (std::size_t r = 0; r < races_.size(); ++r) {
        if (callback_ && callback_(static_cast<int>(r) + 1, static_cast<int>(races_.size()),
                                   ZKaishu::racestr(races_[r].c_str()).c_str(), 0, 0.0, 0.0) == 0)
            return;
        unsigned char *block = ranks_.data() + r * rowbytes;
        auto *rows = reinterpret_cast<unsigned char(*)[kRankRow]>(block);
        ZHaitoInfo payouts;
        if (calc_->allrank(work.data(), n, races_[r], rows) == 0)
            gethaito(races_[r], &payouts);
        else
            std::fill_n(block, rowbytes, 0xFF);
        payouts_.push_back(payouts);
    }
    ready_ = true;
}

void ZTheoryMaker::rankinparallel(const std::vector<_tagTHITEM> &work, qv::model::RunCache &cache, int threads)
{
    const int n = static_cast<int>(work.size());
    const std::size_t rowbytes = static_cast<std::size_t>(n) * kRankRow;
    const std::size_t races = races_.size();
    payouts_.assign(races, ZHaitoInfo{});
    // The lookups' own messages would come from the ranking threads: the
    // callback hears only the races, from this thread.
    struct Quiet {
        Callback callback;
        Quiet(Callback c) : callback(c) { set_SCP_callback(nullptr); }
        ~Quiet() { set_SCP_callback(callback); }
    } quiet{callback_};
    std::mutex database;
    cache.setlock(&database);
    struct Unlock {
        qv::model::RunCache &c;
        ~Unlock() { c.setlock(nullptr); }
    } unlock{cache};
    // This thread hands out the races in order, each after the callback has
    // heard of it, a few ahead of the threads; a stop hands out no more.
    std::mutex queue;
    std::condition_variable more, finished;
    std::size_t released = 0, next = 0, done = 0;
    bool closed = false;
    auto rank = [&] {
        LockedCalc calc(db_, database);
        calc.setcache(&cache);
        for (;;) {
            std::size_t r;
            {
                std::unique_lock<std::mutex> hold(queue);
                more.wait(hold, [&] { return next < released || closed; });
                if (next >= released)
                    return;
                r = next++;
            }
            unsigned char *block = ranks_.data() + r * rowbytes;
            auto *rows = reinterpret_cast<unsigned char(*)[kRankRow]>(block);
            std::string code = races_[r];
            ZHaitoInfo payouts;
            if (calc.allrank(work.data(), n, code, rows) == 0) {
                // The summary is made of the race result the calculator holds
                // (one race's code, not a day's): no second read of it.
                const char *result = calc.raceresult();
                if (result && code.size() == 12 && code.compare(10, 2, "00") != 0 &&
                    ConstRecord(result).bytes(rm::RACECD) == std::string_view(code)) {
                    summary_payouts(ConstRecord(result), rm::PAYOUTS, payouts);
                } else {
                    std::lock_guard<std::mutex> hold(database);
                    gethaito(code, &payouts);
                }
            } else {
                std::fill_n(block, rowbytes, 0xFF);
            }
            payouts_[r] = payouts;
            {
                std::lock_guard<std::mutex> hold(queue);
                ++done;
            }
            finished.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(rank);
    bool stopped = false;
    const std::size_t ahead = static_cast<std::size_t>(threads) * 2;
    for (std::size_t r = 0; r < races && !stopped; ++r) {
        {
            std::unique_lock<std::mutex> hold(queue);
            finished.wait(hold, [&] { return released < done + ahead; });
        }
        if (callback_ && callback_(static_cast<int>(r) + 1, static_cast<int>(races),
                                   ZKaishu::racestr(races_[r].c_str()).c_str(), 0, 0.0, 0.0) == 0) {
            stopped = true;
            break;
        }
        {
            std::lock_guard<std::mutex> hold(queue);
            released = r + 1;
        }
        more.notify_one();
    }
    {
        std::lock_guard<std::mutex> hold(queue);
        closed = true;
    }
    more.notify_all();
    for (std::thread &t : pool)
        t.join();
    if (stopped) {
        payouts_.resize(released);
        return;
    }
    ready_ = true;
}

// ---- The data file ---------------------------------------------------------------------------

bool ZTheoryMaker::save(const char *path)
{
    if (!ready_ || !path)
        return false;
    qv::model::TheorySearchData data{races_, ranks_, payouts_};
    return qv::model::write_theory_search_file(path, candcount_, data);
}

bool ZTheoryMaker::load(const char *path)
{
    if (!path)
        return false;
    qv::model::TheorySearchData data;
    const int full = static_cast<int>(ZThItem::candidates().size());
    if (!qv::model::read_theory_search_file(path, full, data))
        return false;
    races_ = std::move(data.codes);
    ranks_ = std::move(data.ranks);
    payouts_ = std::move(data.payouts);
    setyosoumark();
    candcount_ = full;
    ready_ = true;
    return true;
}

// ---- Genomes --------------------------------------------------------------------------------

_tagTHITEM ZTheoryMaker::gatoth(PARAMS gene)
{
    if (gene.code >= candidates_.size())
        return _tagTHITEM{-1, 0, 0, 0, 0};
    _tagTHITEM item = candidates_[gene.code].item;
    item.value = gene.weight;
    return item;
}

bool ZTheoryMaker::gatoth(const GAPARAMS *genome, int positions[8], _tagTHITEM items[8])
{
    return genome && decode(*genome, positions, items);
}

bool ZTheoryMaker::decode(const GAPARAMS &genome, int positions[8], _tagTHITEM items[8]) const
{
    // Gene g's code counts the candidates the genes before it left: it steps
    // past the ones taken, lowest first (a generation decodes 50 genomes
    // between its rounds, so no list of the candidates left is built).
    std::size_t taken[kGenes];
    for (int g = 0; g < kGenes; ++g) {
        std::size_t index = genome.params[g].code;
        if (index + static_cast<std::size_t>(g) >= candidates_.size()) {
            std::fill_n(items, kGenes, _tagTHITEM{-1, 0, 0, 0, 0});
            std::fill_n(positions, kGenes, -1);
            return false;
        }
        int at = 0;
        for (; at < g && taken[at] <= index; ++at)
            ++index;
        std::copy_backward(taken + at, taken + g, taken + g + 1);
        taken[at] = index;
        const ZThItem &c = candidates_[index];
        items[g] = c.item;
        items[g].value = genome.params[g].weight;
        positions[g] = c.position;
    }
    return true;
}

void ZTheoryMaker::gamake(GAPARAMS *genome)
{
    const int n = static_cast<int>(candidates_.size());
    for (int g = 0; g < kGenes; ++g) {
        genome->params[g].code = static_cast<std::uint16_t>(r() * std::max(n - g, 0) / 32768);
        genome->params[g].weight = static_cast<std::uint8_t>(1 + r() * 100 / 32768);
    }
}

void ZTheoryMaker::cross(GAPARAMS *a, GAPARAMS *b)
{
    const int c1 = r() / 4096, c2 = r() / 4096;
    std::swap_ranges(a->params, a->params + c1, b->params);
    std::swap_ranges(a->params, a->params + c2, b->params);
}

void ZTheoryMaker::mutate(GAPARAMS *genome)
{
    const int s = r() / 2048, g = s / 2;
    if (s % 2 == 0)
        genome->params[g].weight = static_cast<std::uint8_t>(1 + r() * 100 / 32768);
    else
        genome->params[g].code =
            static_cast<std::uint16_t>(r() * std::max(static_cast<int>(candidates_.size()) - g, 0) / 32768);
}

void ZTheoryMaker::addtototal(ZKaishuTotal *totals, int index, ZTheoryResult *result)
{
    if (totals && result)
        totals[index].add(*result);
}

// ---- Evaluation --------------------------------------------------------------------------------

void ZTheoryMaker::eval(const GAPARAMS *genome, EVALVALUE *out)
{
    if (genome && out)
        evaluate(*genome, *out, *calc_->getresult());
}

void ZTheoryMaker::evaluate(const GAPARAMS &genome, EVALVALUE &out, ZTheoryResult &work) const
{
    int positions[kGenes];
    _tagTHITEM items[kGenes];
    ZKaishuTotal total;
    // Without ready data the tables may belong to another race set.
    if (ready_ && decode(genome, positions, items)) {
        ZTheoryResult::Points points;
        genome_points(items, points);
        tally(positions, points, 0, races_.size(), total, work);
    }
    rates(total, out);
}

void ZTheoryMaker::tally(const int positions[8], const ZTheoryResult::Points &points, std::size_t first,
                         std::size_t last, ZKaishuTotal &total, ZTheoryResult &work) const
{
    const std::size_t rowbytes = static_cast<std::size_t>(candcount_) * kRankRow;
    last = std::min({last, races_.size(), payouts_.size()});
    for (std::size_t r = first; r < last; ++r) {
        const unsigned char *block = ranks_.data() + r * rowbytes;
        const unsigned char *rows[kGenes];
        for (int g = 0; g < kGenes; ++g) {
            rows[g] = block + static_cast<std::size_t>(positions[g]) * kRankRow;
            // The next race's rows are far apart: ask for them while this one is scored.
            if (r + 1 < last)
                __builtin_prefetch(rows[g] + rowbytes);
        }
        int runners = 0;
        while (runners < kRankRow && rows[0][runners] != 0xFF)
            ++runners;
        const RaceTables *t = r < tables_.size() ? &tables_[r] : nullptr;
        // A race without horse numbers (not read) has its runners numbered 1 to n.
        const int *numbers = t && t->numbers[0] != 0 ? t->numbers : nullptr;
        // The scores without the item names: the same ranks and bets.
        work.setth_points(races_[r], points, runners, rows, t ? t->marks : nullptr, t ? t->frames : nullptr,
                          t ? t->odds : nullptr, payouts_[r], numbers);
        work.setkaime(bettype_, options_);
        if (work.settekichu(bettype_) && (bettype_ != ZTheoryResult::kQuinella || runners > 8))
            total.add(work);
    }
}

void ZTheoryMaker::rates(const ZKaishuTotal &total, EVALVALUE &out) const
{
    out.hitrate = total.racecnt > 0 ? static_cast<double>(total.tekicnt) / total.racecnt * 100 : kNaN;
    out.recoveryrate =
        total.kingaku > 0 ? static_cast<double>(total.haito) / static_cast<double>(total.kingaku) * 100 : kNaN;
    out.fitness = out.hitrate * hitweight_ + out.recoveryrate * recoveryweight_;
}

// Threads kept from search to search, so that a generation neither starts
// nor joins threads: run hands a job to the caller (index 0) and to the
// first helpers (1 to n), and returns when every helper that took the job has
// finished it. The job takes its tasks from a shared counter, so when the
// caller's share is done so are the tasks: a helper that wakes only then (a
// loaded machine had no core for it) skips the round instead of holding the
// generation back.
//
// A generation lasts a few milliseconds on every core, so the hand-over is
// worth more than a mutex: each helper waits on a word of its own (a
// condition variable made each woken helper take the lock after the one
// before, and the last of fifteen began a millisecond late), spinning a
// little before it sleeps, since the next generation follows within a tenth
// of a millisecond. Helpers a search does not ask for go on sleeping.
class ZTheoryMaker::Crew {
public:
    using Job = std::function<void(std::size_t)>;

    explicit Crew(std::size_t helpers) : seats_(helpers)
    {
        for (std::size_t i = 0; i < helpers; ++i)
            threads_.emplace_back([this, i] { serve(i + 1); });
    }
    Crew(const Crew &) = delete;
    Crew &operator=(const Crew &) = delete;
    ~Crew()
    {
        stop_.store(true, std::memory_order_relaxed);
        for (Seat &seat : seats_) {
            seat.round.fetch_add(1, std::memory_order_release);
            seat.round.notify_one();
        }
        for (std::thread &t : threads_)
            t.join();
    }
    std::size_t helpers() const { return threads_.size(); }
    void run(const Job &job, std::size_t helpers)
    {
        helpers = std::min(helpers, seats_.size());
        job_ = &job;
        gate_.store(kOpen, std::memory_order_release);
        for (std::size_t i = 0; i < helpers; ++i) {
            seats_[i].round.fetch_add(1, std::memory_order_release);
            seats_[i].round.notify_one();
        }
        job(0);
        // Closed, no helper enters; those inside finish the tasks they took.
        gate_.fetch_and(~kOpen, std::memory_order_acq_rel);
        await(gate_, [](unsigned inside) { return inside == 0; });
        job_ = nullptr;
    }

private:
    static constexpr unsigned kOpen = 1u << 31;
    // How long a thread spins before it sleeps on its word: longer than the
    // caller's work between two generations, short against a generation.
    static constexpr long long kSpinNanoseconds = 100000;

    struct alignas(64) Seat {
        std::atomic<unsigned> round{0};
    };

    static long long nanoseconds()
    {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    template <class Ready> static unsigned await(std::atomic<unsigned> &word, Ready ready)
    {
        unsigned v = word.load(std::memory_order_acquire);
        if (!ready(v)) {
            const long long until = nanoseconds() + kSpinNanoseconds;
            for (unsigned i = 1; !ready(v) && ((i & 63) != 0 || nanoseconds() < until); ++i) {
                __builtin_ia32_pause();
                v = word.load(std::memory_order_acquire);
            }
        }
        while (!ready(v)) {
            word.wait(v, std::memory_order_acquire);
            v = word.load(std::memory_order_acquire);
        }
        return v;
    }
    void serve(std::size_t index)
    {
        std::atomic<unsigned> &round = seats_[index - 1].round;
        unsigned seen = 0;
        for (;;) {
            seen = await(round, [seen](unsigned r) { return r != seen; });
            if (stop_.load(std::memory_order_relaxed))
                return;
            // In only while the gate is open: the job and its tasks live
            // until the caller has seen every helper out.
            unsigned g = gate_.load(std::memory_order_relaxed);
            bool in = false;
            while ((g & kOpen) != 0 &&
                   !(in = gate_.compare_exchange_weak(g, g + 1, std::memory_order_acquire, std::memory_order_relaxed)))
                ;
            if (!in)
                continue;
            (*job_)(index);
            // The last one out of a closed gate wakes the caller.
            if (gate_.fetch_sub(1, std::memory_order_release) == 1)
                gate_.notify_one();
        }
    }

    std::vector<Seat> seats_;
    const Job *job_ = nullptr;
    // kOpen while the caller runs its share, plus the helpers inside.
    alignas(64) std::atomic<unsigned> gate_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// What a generation's evaluation keeps for the next: the same buffers every
// generation, so that the caller's work between two rounds, which the
// helpers wait for, touches no fresh pages.
struct ZTheoryMaker::Round {
    struct Genome {
        bool valid = false;
        int positions[kGenes] = {};
        ZTheoryResult::Points points;
    };
    // Each thread's totals of every genome, in lines of the cache of its own,
    // cleared by the thread itself when it joins a generation (the caller
    // clearing them waited for the lines of fifteen caches).
    struct alignas(64) Totals {
        unsigned long generation = 0; // the generation they count
        ZKaishuTotal genome[kPopulation];
    };
    unsigned long generation = 0;
    std::vector<int> todo;
    std::vector<Genome> genomes;
    std::vector<Totals> totals;
};

void ZTheoryMaker::evaluate_all(const GAPARAMS *population, EVALVALUE *values, Round &round)
{
    // Which genomes repeat an earlier one; the draws of the search happen
    // outside, so the order of evaluation cannot change a result.
    int first[kPopulation];
    std::vector<int> &todo = round.todo;
    todo.clear();
    for (int i = 0; i < kPopulation; ++i) {
        first[i] = i;
        for (int k = 0; k < i; ++k)
            if (population[k] == population[i]) {
                first[i] = k;
                break;
            }
        if (first[i] == i)
            todo.push_back(i);
    }
    if (todo.size() <= 1 || !ready_) {
        for (int i : todo)
            evaluate(population[i], values[i], *calc_->getresult());
    } else {
        std::vector<Round::Genome> &genomes = round.genomes;
        genomes.resize(todo.size());
        for (std::size_t k = 0; k < todo.size(); ++k) {
            _tagTHITEM items[kGenes];
            genomes[k].valid = decode(population[todo[k]], genomes[k].positions, items);
            if (genomes[k].valid)
                genome_points(items, genomes[k].points);
        }
        const std::size_t races = std::min(races_.size(), payouts_.size());
        const std::size_t count = genomes.size();
        const std::size_t helpers = crew_ ? std::min(helpers_, crew_->helpers()) : 0;
        // A place for every helper of the crew: one late for a round of an
        // earlier search may come into this one.
        const std::size_t seats = crew_ ? crew_->helpers() + 1 : 1;
        if (round.totals.size() < seats)
            round.totals.resize(seats);
        while (workers_.size() < seats)
            workers_.push_back(std::make_unique<ZTheoryResult>(db_));
        const unsigned long generation = ++round.generation;
        // A thread takes a few races at a time and runs every genome over
        // them: their rank rows are read from memory once a generation, by
        // one thread, and stay in its cache for the other genomes (genome by
        // genome over slices of races, each thread read the rows another
        // thread had just read). The counter has a line of its own, since
        // the threads read the job's other values all the time.
        struct alignas(64) Counter {
            std::atomic<std::size_t> next{0};
        } counter;
        const Crew::Job work = [&, races, count, generation](std::size_t worker) {
            ZTheoryResult &result = *workers_[worker];
            Round::Totals &mine = round.totals[worker];
            // A helper may come in twice (late for one round, it found the
            // next one open): its totals of the first time stay.
            if (mine.generation != generation) {
                std::fill_n(mine.genome, count, ZKaishuTotal{});
                mine.generation = generation;
            }
            const Round::Genome *g = genomes.data();
            for (std::size_t from; (from = counter.next.fetch_add(kRacesATask, std::memory_order_relaxed)) < races;) {
                const std::size_t to = std::min(from + kRacesATask, races);
                for (std::size_t k = 0; k < count; ++k)
                    if (g[k].valid)
                        tally(g[k].positions, g[k].points, from, to, mine.genome[k], result);
            }
        };
        if (helpers > 0)
            crew_->run(work, helpers);
        else
            work(0);
        // Integers: the threads' totals add up to one thread's.
        for (std::size_t k = 0; k < count; ++k) {
            ZKaishuTotal sum;
            for (const Round::Totals &t : round.totals) {
                if (t.generation != generation)
                    continue;
                sum.racecnt += t.genome[k].racecnt;
                sum.tekicnt += t.genome[k].tekicnt;
                sum.kingaku += t.genome[k].kingaku;
                sum.haito += t.genome[k].haito;
                sum.maxhaito = std::max(sum.maxhaito, t.genome[k].maxhaito);
            }
            rates(sum, values[todo[k]]);
        }
    }
    for (int i = 0; i < kPopulation; ++i)
        if (first[i] != i)
            values[i] = values[first[i]];
}

// ---- The search ------------------------------------------------------------------------------------

void ZTheoryMaker::exec()
{
    if (!callback_ || !ready_ || candidates_.size() < static_cast<std::size_t>(kGenes))
        return;
    if (!random_)
        state_ = fixedseed_ ? seed_ : static_cast<unsigned>(std::time(nullptr));
    bestfound_ = false;
    best_ = GAPARAMS{};
    besteval_ = EVALVALUE{};
    bestitems_ = {};

    std::vector<GAPARAMS> population(kPopulation), next(kPopulation);
    std::vector<EVALVALUE> values(kPopulation);
    for (GAPARAMS &g : population)
        gamake(&g);
    const int threads = threads_ > 0 ? threads_ : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The crew stays for the next search; a search on fewer threads leaves
    // the other helpers asleep.
    helpers_ = static_cast<std::size_t>(std::clamp(threads, 1, kPopulation) - 1);
    if (helpers_ > 0 && (!crew_ || crew_->helpers() < helpers_))
        crew_ = std::make_unique<Crew>(helpers_);
    Round round;
    for (int generation = 1;; ++generation) {
        evaluate_all(population.data(), values.data(), round);
        int leader = 0;
        auto consider = [&](int i) {
            if (values[i].fitness > besteval_.fitness) {
                best_ = population[i];
                besteval_ = values[i];
                int positions[kGenes];
                decode(best_, positions, bestitems_.data());
                bestfound_ = true;
            }
        };
        consider(0);
        for (int i = 1; i < kPopulation; ++i)
            if (values[i].fitness > values[leader].fitness) {
                leader = i;
                consider(i);
            }
        if (callback_(0, 0, nullptr, generation, besteval_.hitrate, besteval_.recoveryrate) == 0)
            return;

        next[0] = population[leader];
        for (int i = 1; i < 45; ++i) {
            int a = r() * kPopulation / 32768, b = r() * kPopulation / 32768;
            next[i] = values[a].fitness > values[b].fitness ? population[a] : population[b];
        }
        for (int i = 45; i < kPopulation; ++i)
            gamake(&next[i]);
        for (int i = 2; i + 1 < kPopulation; i += 2)
            if (draw(0.6))
                cross(&next[i], &next[i + 1]);
        for (int i = 1; i < kPopulation; ++i)
            if (draw(0.1))
                mutate(&next[i]);
        population.swap(next);
    }
}

bool ZTheoryMaker::gettheory(ZTheory *theory)
{
    if (!bestfound_ || !theory)
        return false;
    // Only the items change: the code (-1 for a theory not stored yet) and
    // the title stay.
    _tagTHEORYREC &rec = theory->getrecord();
    rec.count = 0;
    std::memset(rec.items, 0, sizeof rec.items);
    for (const _tagTHITEM &i : bestitems_)
        theory->additem(i.no, i.value, i.param1, i.param2);
    return true;
}

// ---- Access ----------------------------------------------------------------------------------------

std::size_t ZTheoryMaker::databytes() const
{
    return ranks_.capacity() + tables_.capacity() * sizeof(RaceTables) + payouts_.capacity() * sizeof(ZHaitoInfo) +
           races_.capacity() * sizeof(std::string);
}

const unsigned char *ZTheoryMaker::rankrow(int race, int position) const
{
    if (race < 0 || position < 0 || position >= candcount_ || static_cast<std::size_t>(race) >= races_.size())
        return nullptr;
    return ranks_.data() + (static_cast<std::size_t>(race) * static_cast<std::size_t>(candcount_) +
                            static_cast<std::size_t>(position)) *
                               kRankRow;
}

const ZHaitoInfo *ZTheoryMaker::payout(int race) const
{
    return race >= 0 && static_cast<std::size_t>(race) < payouts_.size() ? &payouts_[static_cast<std::size_t>(race)]
                                                                         : nullptr;
}
