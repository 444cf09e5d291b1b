// The genetic theory search: the candidates and the genome coding, the data
// file written and read back, evaluation over rank tables of our own, the
// search with a seeded random source on one and on several threads, and the
// precomputation over a race of the database.
#include "qvmodel/tests/theory_fixture.h"
#include "qvmodel/theory/ZTheoryMaker.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvmodel/theory/theory_search_file.h"

#include "tools/datagen/datagen.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using qv::model::TheorySearchData;

constexpr int kFull = 921;
constexpr std::uintmax_t kPerRace = 12 + 18 * kFull + 186;

// A race set of our own: race r has `runners` runners; with spread,
// candidate position p puts runner (p + r) % runners first, else every
// candidate puts horse 1 first; the others follow in horse number order. The
// winner is horse winners[r] paying 100 × (r + 2) yen; the quinella 1-2
// pays 1500 yen.
TheorySearchData make_data(const std::vector<int> &winners, int runners = 10, bool spread = true)
{
    TheorySearchData d;
    for (std::size_t r = 0; r < winners.size(); ++r) {
        d.codes.push_back(qv::format("0520021208%02d", static_cast<int>(r % 12) + 1));
        for (int p = 0; p < kFull; ++p) {
            unsigned char row[18];
            std::fill(std::begin(row), std::end(row), 0xFF);
            int lead = spread ? (p + static_cast<int>(r)) % runners : 0;
            for (int j = 0; j < runners; ++j)
                row[j] = static_cast<unsigned char>(j == lead ? 1 : j < lead ? j + 2 : j + 1);
            d.ranks.insert(d.ranks.end(), std::begin(row), std::end(row));
        }
        ZHaitoInfo h;
        h.tancode[0] = static_cast<std::int16_t>(winners[r]);
        h.tanhaito[0] = 100 * (static_cast<int>(r) + 2);
        h.umacode[0] = 102;
        h.umahaito[0] = 1500;
        d.payouts.push_back(h);
    }
    return d;
}

// The callback's record of one search.
struct Trace {
    static inline std::vector<std::tuple<int, double, double>> generations;
    static inline int stop_after = 0;
    static int callback(int, int, const char *, int generation, double hit, double recovery)
    {
        generations.emplace_back(generation, hit, recovery);
        return generation < stop_after ? 1 : 0;
    }
};

class Search : public qv::test::Races {
protected:
    ZTheoryOption options[5];
    std::string file;

    void SetUp() override
    {
        qv::test::Races::SetUp();
        ZTheoryResult::defaultoptions(options);
        file = dir + "/data/search.dat";
    }
    void load(ZTheoryMaker &m, const TheorySearchData &d)
    {
        ASSERT_TRUE(qv::model::write_theory_search_file(file, kFull, d));
        ASSERT_TRUE(m.load(file.c_str()));
    }
    // A seeded search of generations over the data on threads: the
    // callback's record and the best genome.
    struct Run {
        std::vector<std::tuple<int, double, double>> generations;
        GAPARAMS best;
        bool found = false;
    };
    Run search(const TheorySearchData &d, int bettype, unsigned seed, int threads, int generations)
    {
        ZTheoryMaker m(&db);
        load(m, d);
        m.setparam(bettype, options, 1.0, 1.0);
        m.setseed(seed);
        m.setthreads(threads);
        m.setcallback(&Trace::callback);
        Trace::generations.clear();
        Trace::stop_after = generations;
        m.exec();
        m.setcallback(nullptr);
        return {Trace::generations, m.getbest(), m.hasbest()};
    }
    static GAPARAMS genome(std::initializer_list<int> codes, int weight = 50)
    {
        GAPARAMS g;
        int i = 0;
        for (int c : codes)
            g.params[i++] = {static_cast<std::uint16_t>(c), static_cast<std::uint8_t>(weight)};
        return g;
    }
};

TEST_F(Search, CandidatesInItemOrderWithParameterOneOutside)
{
    ZTheoryMaker m(&db);
    const auto &c = m.getcandidates();
    ASSERT_EQ(c.size(), static_cast<std::size_t>(kFull));
    const int counts[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999};
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(c[k].item.no, 1);
        EXPECT_EQ(c[k].item.param2, counts[k]) << k;
        EXPECT_EQ(c[static_cast<std::size_t>(12 + k)].item.no, 3);
        EXPECT_EQ(c[static_cast<std::size_t>(12 + k)].item.param1, 0) << "distance range 0 first";
        EXPECT_EQ(c[static_cast<std::size_t>(12 + k)].item.param2, counts[k]);
    }
    EXPECT_EQ(c[11].item.no, 2);
    EXPECT_EQ(c[23].item.param1, 200);

    char flags[256] = {};
    flags[0] = 1;
    m.setnoitem(flags);
    ASSERT_EQ(m.getcandidates().size(), 910u);
    EXPECT_EQ(m.getcandidates()[0].item.no, 2);
    EXPECT_EQ(m.getcandidates()[0].position, 11) << "positions survive exclusions";

    // All codes 0: the first eight candidates of the current list.
    int positions[8];
    _tagTHITEM items[8];
    GAPARAMS zeros;
    ASSERT_TRUE(m.gatoth(&zeros, positions, items));
    EXPECT_EQ(std::vector<int>(positions, positions + 8), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(items[1].no, 3);
    // Gene g takes its code among the candidates left: 909 - 7 is the last code of gene 7.
    GAPARAMS last = genome({909, 908, 907, 906, 905, 904, 903, 902});
    ASSERT_TRUE(m.gatoth(&last, positions, items));
    EXPECT_EQ(positions[0], 920);
    EXPECT_EQ(positions[7], 913);
    GAPARAMS beyond = genome({0, 0, 0, 0, 0, 0, 0, 903});
    EXPECT_FALSE(m.gatoth(&beyond, positions, items));
    EXPECT_EQ(items[0].no, -1);
    EXPECT_EQ(m.gatoth(PARAMS{910, 5}).no, -1);
    EXPECT_EQ(m.gatoth(PARAMS{0, 5}).no, 2);
    EXPECT_EQ(m.gatoth(PARAMS{0, 5}).value, 5);
}

// A gene's code counts the candidates the genes before it left, whatever
// order they were taken in.
TEST_F(Search, AGenesCodeStepsPastTheCandidatesTakenBeforeIt)
{
    ZTheoryMaker m(&db);
    struct Case {
        std::vector<int> codes;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {{5, 5, 5, 0, 0, 4, 3, 913}, {5, 6, 7, 0, 1, 9, 8, 920}},
        {{920, 0, 918, 1, 0, 915, 2, 4}, {920, 0, 919, 2, 1, 918, 5, 8}},
        {{3, 2, 1, 0, 0, 0, 0, 0}, {3, 2, 1, 0, 4, 5, 6, 7}},
    };
    for (const Case &c : cases) {
        GAPARAMS g;
        for (std::size_t i = 0; i < 8; ++i)
            g.params[i] = {static_cast<std::uint16_t>(c.codes[i]), static_cast<std::uint8_t>(i + 1)};
        int positions[8];
        _tagTHITEM items[8];
        ASSERT_TRUE(m.gatoth(&g, positions, items)) << c.codes[0];
        EXPECT_EQ(std::vector<int>(positions, positions + 8), c.positions) << c.codes[0];
        EXPECT_EQ(items[7].value, 8);
    }
    // 920 candidates are left for gene 1: codes 0 to 919.
    GAPARAMS beyond = genome({0, 920});
    int positions[8];
    _tagTHITEM items[8];
    EXPECT_FALSE(m.gatoth(&beyond, positions, items));
    EXPECT_EQ(positions[0], -1);
}

TEST_F(Search, TheDataFileRoundTripsWithItsSize)
{
    ZTheoryMaker m(&db);
    TheorySearchData d = make_data({1, 2, 3});
    load(m, d);
    EXPECT_TRUE(m.isready());
    ASSERT_EQ(m.getracecount(), 3);
    EXPECT_EQ(fs::file_size(file), 6 + kPerRace * 3);
    std::string again = dir + "/data/again.dat";
    ASSERT_TRUE(m.save(again.c_str()));
    EXPECT_EQ(fs::file_size(again), 6 + kPerRace * 3);
    std::ifstream a(file, std::ios::binary), b(again, std::ios::binary);
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));
    EXPECT_FALSE(fs::exists(again + ".tmp"));
    EXPECT_EQ(m.payout(2)->tanhaito[0], 400);
    EXPECT_EQ(m.rankrow(1, 0)[1], 1);
    EXPECT_EQ(m.rankrow(3, 0), nullptr);
    EXPECT_LT(m.databytes(), static_cast<std::size_t>(3 * kFull * 18 * 1.1));
}

TEST_F(Search, AFileOfAnotherCandidateCountOrTooShortIsRefusedAndChangesNothing)
{
    ZTheoryMaker m(&db);
    load(m, make_data({1, 2}));
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char *name;
        std::string content;
    } cases[] = {
        {"count 920", std::string("\x98\x03", 2) + bytes.substr(2)},
        {"count 922", std::string("\x9a\x03", 2) + bytes.substr(2)},
        {"one byte short", bytes.substr(0, bytes.size() - 2 * 126 - 1)},
        {"no payouts", bytes.substr(0, 6 + 2 * (12 + 18 * kFull))},
        {"race count 3", bytes.substr(0, 2) + std::string("\x03\0\0\0", 4) + bytes.substr(6)},
        {"race count negative", bytes.substr(0, 2) + std::string("\xff\xff\xff\xff", 4) + bytes.substr(6)},
        {"header only", bytes.substr(0, 5)},
        {"empty", ""},
    };
    for (const Case &c : cases) {
        std::string bad = dir + "/data/bad.dat";
        std::ofstream(bad, std::ios::binary) << c.content;
        EXPECT_FALSE(m.load(bad.c_str())) << c.name;
        EXPECT_TRUE(m.isready()) << c.name;
        EXPECT_EQ(m.getracecount(), 2) << c.name;
    }
    EXPECT_FALSE(m.load((dir + "/data/none.dat").c_str()));
    EXPECT_FALSE(m.load((dir + "/data").c_str())) << "a folder";
    EXPECT_EQ(m.getracecount(), 2);
}

TEST_F(Search, AFileWithOldPayoutRecordsIsRead)
{
    TheorySearchData d = make_data({4, 5});
    d.payouts[1].utancode[0] = 102; // the old form has no exacta
    ASSERT_TRUE(qv::model::write_theory_search_file(file, kFull, d));
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t payouts = 6 + 2 * (12 + 18 * kFull);
    std::string old = bytes.substr(0, payouts) + bytes.substr(payouts, 126) + bytes.substr(payouts + 186, 126);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
    ZTheoryMaker m(&db);
    ASSERT_TRUE(m.load(file.c_str()));
    EXPECT_EQ(m.payout(1)->tancode[0], 5);
    EXPECT_EQ(m.payout(1)->tanhaito[0], 300);
    EXPECT_EQ(m.payout(1)->utancode[0], 0);
}

TEST_F(Search, SavingWithoutDataOrToAMissingFolderFailsAndLeavesNoFile)
{
    ZTheoryMaker m(&db);
    EXPECT_FALSE(m.save(file.c_str()));
    EXPECT_FALSE(fs::exists(file));
    load(m, make_data({1}));
    std::string missing = dir + "/none/search.dat";
    EXPECT_FALSE(m.save(missing.c_str()));
    EXPECT_FALSE(fs::exists(missing));
    // After setrace the tables belong to another race set.
    m.setrace(1, "052002120801");
    EXPECT_FALSE(m.isready());
    EXPECT_FALSE(m.save((dir + "/data/other.dat").c_str()));
}

TEST_F(Search, FitnessIsTheHitRateWithWeightsOneAndZero)
{
    ZTheoryMaker m(&db);
    load(m, make_data({1, 5, 1, 4}, 10, false));
    m.setparam(ZTheoryResult::kWin, options, 1.0, 0.0);
    EVALVALUE v;
    GAPARAMS g = genome({0, 0, 0, 0, 0, 0, 0, 0}, 100);
    m.eval(&g, &v);
    EXPECT_DOUBLE_EQ(v.hitrate, 50.0) << "horse 1 wins races 0 and 2";
    EXPECT_DOUBLE_EQ(v.fitness, v.hitrate);
    EXPECT_DOUBLE_EQ(v.recoveryrate, (200.0 + 400.0) / 400.0 * 100);
    m.setparam(ZTheoryResult::kWin, options, 0.5, 2.0);
    m.eval(&g, &v);
    EXPECT_DOUBLE_EQ(v.fitness, 50.0 * 0.5 + v.recoveryrate * 2.0);

    // No payouts of the bet type: not a number, whatever the weights.
    m.setparam(ZTheoryResult::kTrio, options, 1.0, 0.0);
    m.eval(&g, &v);
    EXPECT_TRUE(std::isnan(v.hitrate));
    EXPECT_TRUE(std::isnan(v.fitness));
}

TEST_F(Search, QuinellaRacesOfEightRunnersAreNotCounted)
{
    ZTheoryMaker m(&db);
    TheorySearchData eight = make_data({1, 1}, 8, false);
    TheorySearchData nine = make_data({1}, 9, false);
    eight.codes.push_back(nine.codes[0]);
    eight.ranks.insert(eight.ranks.end(), nine.ranks.begin(), nine.ranks.end());
    eight.payouts.push_back(nine.payouts[0]);
    load(m, eight);
    m.setparam(ZTheoryResult::kQuinella, options, 1.0, 0.0);
    EVALVALUE v;
    GAPARAMS g = genome({0, 0, 0, 0, 0, 0, 0, 0}, 100);
    m.eval(&g, &v);
    EXPECT_DOUBLE_EQ(v.hitrate, 100.0) << "the one race of nine runners, box of four with 1-2";
    EXPECT_DOUBLE_EQ(v.recoveryrate, 1500.0 / 600.0 * 100);
}

TEST_F(Search, ASeededSearchIsReproducibleOnOneAndOnSeveralThreads)
{
    TheorySearchData d = make_data({1, 5, 3, 4, 7, 2, 9, 8, 6, 10, 1, 2});
    std::vector<Run> runs;
    for (int threads : {1, 4, 1}) {
        runs.push_back(search(d, ZTheoryResult::kWin, 20021208, threads, 6));
        ASSERT_EQ(runs.back().generations.size(), 6u);
        EXPECT_TRUE(runs.back().found);
    }
    EXPECT_EQ(runs[0].generations, runs[1].generations) << "four threads";
    EXPECT_EQ(runs[0].generations, runs[2].generations) << "again on one";
    EXPECT_EQ(runs[0].best, runs[1].best);
    // The best fitness never falls.
    const auto &g = runs[0].generations;
    for (std::size_t i = 1; i < g.size(); ++i)
        EXPECT_GE(std::get<1>(g[i]) + std::get<2>(g[i]), std::get<1>(g[i - 1]) + std::get<2>(g[i - 1]));
}

// Random rank tables full of ties (a third of the candidates rank nobody,
// every seventh race has no runners) and random payouts.
TheorySearchData random_data(int races)
{
    std::mt19937 rng(1208);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TheorySearchData d;
    for (int r = 0; r < races; ++r) {
        // Codes of no race in the database: no marks, frames or forecasts.
        d.codes.push_back(qv::format("9919990101%02d", r % 12 + 1));
        const int runners = r % 7 == 0 ? 0 : pick(2, 18), spread = pick(1, 6);
        for (int p = 0; p < kFull; ++p)
            for (int j = 0; j < 18; ++j)
                d.ranks.push_back(j < runners ? static_cast<unsigned char>(p % 3 == 0 ? 0 : pick(0, spread)) : 0xFF);
        ZHaitoInfo h;
        h.tancode[0] = static_cast<std::int16_t>(pick(1, 18));
        h.tanhaito[0] = 100 * pick(2, 50);
        for (int i = 0; i < 3; ++i) {
            h.fukucode[i] = static_cast<std::int16_t>(pick(1, 18)), h.fukuhaito[i] = 100 + pick(0, 500);
            h.umacode[i] = static_cast<std::int16_t>(100 * pick(1, 9) + pick(10, 18)), h.umahaito[i] = 1000 + i;
            h.sanrencode[i] = 10000 * pick(1, 5) + 100 * pick(6, 10) + pick(11, 18), h.sanrenhaito[i] = 7000;
        }
        h.wakucode[0] = 12, h.wakuhaito[0] = 600;
        h.widecode[0] = 102, h.widehaito[0] = 250;
        h.utancode[0] = 201, h.utanhaito[0] = 3000;
        d.payouts.push_back(h);
    }
    return d;
}

// The search's evaluation against the plain scoring (setth_ex, setkaime,
// settekichu and the totals race by race) over random rank tables full of
// ties, random genomes and every bet type: the same figures to the bit.
TEST_F(Search, TheEvaluationEqualsThePlainScoringOverRandomGenomes)
{
    ZTheoryMaker m(&db);
    load(m, random_data(40));
    m.setseed(28);
    auto plain = std::make_unique<ZTheoryResult>(nullptr);
    const int zeros[18] = {};
    auto same = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
    };
    for (int bettype = ZTheoryResult::kQuinella; bettype <= ZTheoryResult::kTrio; ++bettype) {
        m.setparam(bettype, options, 1.0, 1.0);
        for (int k = 0; k < 30; ++k) {
            GAPARAMS g;
            m.gamake(&g);
            if (k % 5 == 0)
                for (PARAMS &p : g.params)
                    p.weight = 40; // equal weights: the items' order decides
            int positions[8];
            _tagTHITEM items[8];
            ASSERT_TRUE(m.gatoth(&g, positions, items));
            ZKaishuTotal total;
            for (int r = 0; r < m.getracecount(); ++r) {
                const unsigned char *rows[8];
                for (int i = 0; i < 8; ++i)
                    rows[i] = m.rankrow(r, positions[i]);
                int runners = 0;
                while (runners < 18 && rows[0][runners] != 0xFF)
                    ++runners;
                std::string code = m.getracecode(r);
                plain->setth_ex(code, items, 8, runners, rows, zeros, zeros, zeros, *m.payout(r));
                plain->setkaime(bettype, options);
                if (plain->settekichu(bettype) && (bettype != ZTheoryResult::kQuinella || runners > 8))
                    total.add(*plain);
            }
            const double nan = std::nan("");
            const double hit = total.racecnt > 0 ? static_cast<double>(total.tekicnt) / total.racecnt * 100 : nan;
            const double recovery =
                total.kingaku > 0 ? static_cast<double>(total.haito) / static_cast<double>(total.kingaku) * 100 : nan;
            EVALVALUE v;
            m.eval(&g, &v);
            EXPECT_TRUE(same(v.hitrate, hit)) << "bet type " << bettype << " genome " << k;
            EXPECT_TRUE(same(v.recoveryrate, recovery)) << "bet type " << bettype << " genome " << k;
            EXPECT_TRUE(same(v.fitness, hit + recovery));
        }
    }
}

// The threads take the races a few at a time: the same generations and best
// genome on one thread and on several.
TEST_F(Search, ASearchOverRandomRacesIsTheSameOnOneAndOnSeveralThreads)
{
    TheorySearchData d = random_data(300);
    for (int bettype : {ZTheoryResult::kWin, ZTheoryResult::kTrio}) {
        Run one = search(d, bettype, 28, 1, 4), five = search(d, bettype, 28, 5, 4);
        EXPECT_EQ(one.generations, five.generations) << "bet type " << bettype;
        EXPECT_EQ(one.best, five.best) << "bet type " << bettype;
    }
}

// One searcher keeps its threads from search to search, also when the next
// search asks for fewer or more: every search the same as on one thread, over
// fewer races than threads and over a count the threads' shares do not
// divide.
TEST_F(Search, SearchesOnOneSearcherWithChangingThreadsAreTheSameAsOnOne)
{
    for (int races : {3, 301}) {
        TheorySearchData d = random_data(races);
        const Run one = search(d, ZTheoryResult::kPlace, 1228, 1, 5);
        ZTheoryMaker m(&db);
        load(m, d);
        m.setparam(ZTheoryResult::kPlace, options, 1.0, 1.0);
        m.setcallback(&Trace::callback);
        for (int threads : {15, 4, 40, 1, 15}) {
            m.setseed(1228);
            m.setthreads(threads);
            Trace::generations.clear();
            Trace::stop_after = 5;
            m.exec();
            EXPECT_EQ(Trace::generations, one.generations) << races << " races, " << threads << " threads";
            EXPECT_EQ(m.getbest(), one.best) << races << " races, " << threads << " threads";
        }
        m.setcallback(nullptr);
    }
}

// A generation adds up each thread's totals of its genomes: the best
// genome's figures are those of evaluating it over every race at once.
TEST_F(Search, TheSlicedTotalsOfTheBestGenomeEqualItsEvaluation)
{
    TheorySearchData d = random_data(300);
    for (int threads : {1, 3}) {
        ZTheoryMaker m(&db);
        load(m, d);
        m.setparam(ZTheoryResult::kWin, options, 1.0, 1.0);
        m.setseed(1229);
        m.setthreads(threads);
        m.setcallback(&Trace::callback);
        Trace::stop_after = 3;
        m.exec();
        ASSERT_TRUE(m.hasbest());
        const GAPARAMS best = m.getbest();
        EVALVALUE v;
        m.eval(&best, &v);
        EXPECT_EQ(v.hitrate, m.getbesteval().hitrate) << threads << " threads";
        EXPECT_EQ(v.recoveryrate, m.getbesteval().recoveryrate) << threads << " threads";
    }
}

TEST_F(Search, TheGeneratorsFormulasOverAnInjectedSource)
{
    ZTheoryMaker m(&db);
    std::vector<int> draws = {32767, 0, 16384, 32767, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::size_t next = 0;
    m.setrandom([&] { return draws[next++ % draws.size()]; });
    GAPARAMS g;
    m.gamake(&g);
    EXPECT_EQ(g.params[0].code, 920) << "32767 × 921 / 32768";
    EXPECT_EQ(g.params[0].weight, 1);
    EXPECT_EQ(g.params[1].code, 460) << "16384 × 920 / 32768";
    EXPECT_EQ(g.params[1].weight, 100);
    // Mutation: s = 7 (odd) changes the code of gene 3; s = 6 its weight.
    draws = {7 * 2048, 32767};
    next = 0;
    m.mutate(&g);
    EXPECT_EQ(g.params[3].code, 917) << "32767 × (921 - 3) / 32768";
    draws = {6 * 2048, 0};
    next = 0;
    m.mutate(&g);
    EXPECT_EQ(g.params[3].weight, 1);
    // Crossover: c1 = 2, c2 = 5 exchange genes 2 to 4.
    GAPARAMS a = genome({1, 1, 1, 1, 1, 1, 1, 1}), b = genome({2, 2, 2, 2, 2, 2, 2, 2});
    draws = {2 * 4096, 5 * 4096};
    next = 0;
    m.cross(&a, &b);
    std::vector<int> codes;
    for (const PARAMS &p : a.params)
        codes.push_back(p.code);
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 2, 2, 2, 1, 1, 1}));
}

TEST_F(Search, AStopAtTheFirstGenerationKeepsItsBestAndNoHitsGiveNoTheory)
{
    ZTheoryMaker m(&db);
    load(m, make_data({1, 2, 3, 4}));
    m.setparam(ZTheoryResult::kWin, options, 1.0, 0.0);
    m.setseed(1);
    Trace::generations.clear();
    Trace::stop_after = 0;
    m.exec();
    EXPECT_TRUE(Trace::generations.empty()) << "no callback: no search";
    m.setcallback(&Trace::callback);
    m.exec();
    ASSERT_EQ(Trace::generations.size(), 1u);
    ASSERT_TRUE(m.hasbest());
    EXPECT_GT(m.getbesteval().fitness, 0.0);

    ZTheory t;
    t.settitle("自動作成");
    t.additem(5, 5, 0, 0);
    ASSERT_TRUE(m.gettheory(&t));
    EXPECT_EQ(t.getcode(), -1) << "code and title stay";
    EXPECT_EQ(t.getname(), "自動作成");
    ASSERT_EQ(t.getitemcount(), 8);
    int positions[8];
    _tagTHITEM items[8];
    m.gatoth(&m.getbest(), positions, items);
    EXPECT_EQ(t.getitemno(0), items[0].no);
    // Exclusions changed afterwards do not change the theory read out.
    char flags[256];
    std::fill(std::begin(flags), std::end(flags), 0);
    flags[items[0].no - 1] = 1;
    m.setnoitem(flags);
    ZTheory again;
    ASSERT_TRUE(m.gettheory(&again));
    EXPECT_EQ(again.getitemno(0), items[0].no);
    EXPECT_EQ(again.getitemvalue(0), items[0].value);

    // Payouts no genome can hit: no fitness above 0, no best.
    m.setparam(ZTheoryResult::kWin, options, 1.0, 0.0);
    load(m, make_data({18, 18}));
    m.exec();
    EXPECT_FALSE(m.hasbest());
    EXPECT_FALSE(m.gettheory(&again));
    m.setcallback(nullptr);
}

TEST_F(Search, FewerThanEightCandidatesRunNoSearch)
{
    ZTheoryMaker m(&db);
    load(m, make_data({1}));
    char flags[256];
    std::fill(std::begin(flags), std::end(flags), 1);
    flags[0] = 0; // item 1 alone: 11 candidates
    m.setnoitem(flags);
    EXPECT_EQ(m.getcandidates().size(), 11u);
    std::fill(std::begin(flags), std::end(flags), 1);
    flags[1] = 0; // item 2 alone: 1 candidate
    m.setnoitem(flags);
    m.setcallback(&Trace::callback);
    Trace::generations.clear();
    m.exec();
    EXPECT_TRUE(Trace::generations.empty());
    m.setcallback(nullptr);
}

struct CalcTrace {
    static inline int calls = 0, stop_at = 0;
    static inline std::string text;
    static int callback(int current, int, const char *t, int, double, double)
    {
        ++calls;
        if (t)
            text = t;
        return current == stop_at ? 0 : 1;
    }
};

TEST_F(Search, PrecomputationOverTheDatabase)
{
    season();
    std::string codes = std::string(qv::test::kRace) + "052002120812";
    ZTheoryMaker m(&db);
    m.setrace(2, codes.c_str());
    m.setcallback(&CalcTrace::callback);
    CalcTrace::calls = 0;
    CalcTrace::stop_at = 1;
    m.calc();
    EXPECT_EQ(CalcTrace::calls, 1);
    EXPECT_FALSE(m.isready()) << "stopped before the first race";
    EXPECT_EQ(CalcTrace::text, "2002年12月 8日中山11レースを計算中です．");
    CalcTrace::stop_at = 0;
    m.calc();
    ASSERT_TRUE(m.isready());
    m.setcallback(nullptr);

    // Item 13 alone, as the calculator ranks it.
    int position = -1;
    for (const ZThItem &c : m.getcandidates())
        if (c.item.no == 13)
            position = c.position;
    ASSERT_GE(position, 0);
    qv::test::Calc c(&db);
    unsigned char expected[1][18];
    std::fill(std::begin(expected[0]), std::end(expected[0]), 0xFF);
    _tagTHITEM item{13, 0, 0, 0, 0};
    std::string code = qv::test::kRace;
    ASSERT_EQ(c.allrank(&item, 1, code, expected), 0);
    EXPECT_TRUE(std::equal(expected[0], expected[0] + 18, m.rankrow(0, position)));
    EXPECT_EQ(m.rankrow(0, position)[4], 0xFF) << "four runners";
    EXPECT_EQ(m.payout(0)->tancode[0], 1);
    EXPECT_EQ(m.payout(0)->tanhaito[0], 230);
    EXPECT_EQ(m.payout(0)->umacode[0], 102);
    EXPECT_EQ(m.payout(0)->umahaito[0], 1230);
    // A race that cannot be read: rows of 0xFF and no payouts.
    EXPECT_EQ(m.rankrow(1, position)[0], 0xFF);
    EXPECT_EQ(*m.payout(1), ZHaitoInfo());

    // Saved and loaded, the same data; loading reads the marks again.
    ASSERT_TRUE(m.save(file.c_str()));
    ZTheoryMaker other(&db);
    ASSERT_TRUE(other.load(file.c_str()));
    EXPECT_TRUE(std::equal(m.rankrow(0, 0), m.rankrow(0, 0) + 18 * kFull, other.rankrow(0, 0)));
    ZTheoryMaker copy(other);
    EXPECT_TRUE(copy.isready());
    EXPECT_EQ(copy.getracecode(0), qv::test::kRace);
}

// The ranking on several threads gives the rank table and payouts of one
// thread, byte for byte, over real races; the callback hears every race in
// order, and a stop leaves the data not ready.
TEST_F(Search, PrecomputationOnSeveralThreadsEqualsOneThread)
{
    if (!real_races())
        GTEST_SKIP() << "no real race days";
    qv::Block races(get_race2cmd_nk("TF=20260101&TT=20261231"));
    ASSERT_EQ(races.count(), 738);
    std::string codes;
    for (int i = 600; i < 660; ++i)
        codes.append(races.record(i), 12);
    codes += "059999010101"; // no such race: rows of 0xFF
    const int count = static_cast<int>(codes.size() / 12);
    ZTheoryMaker one(&db), four(&db);
    one.setrace(count, codes.c_str());
    one.calc();
    ASSERT_TRUE(one.isready());
    four.setrace(count, codes.c_str());
    four.setthreads(4);
    static std::vector<int> heard;
    heard.clear();
    four.setcallback([](int race, int, const char *, int, double, double) {
        if (race > 0)
            heard.push_back(race);
        return 1;
    });
    four.calc();
    ASSERT_TRUE(four.isready());
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r)
        EXPECT_EQ(heard[static_cast<std::size_t>(r)], r + 1);
    const int candidates = static_cast<int>(one.getcandidates().size());
    int ranked = 0, paid = 0;
    for (int r = 0; r < count; ++r) {
        for (int p = 0; p < candidates; ++p)
            ASSERT_EQ(std::memcmp(one.rankrow(r, p), four.rankrow(r, p), 18), 0) << "race " << r << " candidate " << p;
        // The threads take the payouts from the race result they ranked, one
        // thread reads the summary: the same payouts of every bet type.
        ASSERT_TRUE(*one.payout(r) == *four.payout(r)) << "race " << r;
        ranked += one.rankrow(r, 0)[0] != 0xFF;
        paid += one.payout(r)->tanhaito[0] > 0 && one.payout(r)->sanrenhaito[0] > 0;
    }
    EXPECT_EQ(ranked, count - 1);
    EXPECT_EQ(paid, count - 1);
    EXPECT_EQ(one.rankrow(count - 1, 0)[0], 0xFF);

    four.setcallback([](int race, int, const char *, int, double, double) { return race == 20 ? 0 : 1; });
    four.calc();
    EXPECT_FALSE(four.isready()) << "stopped at the 20th race";
    four.setcallback(nullptr);
}

TEST_F(Search, ThePayoutsOfARaceFromItsSummary)
{
    season();
    ZTheoryMaker m(&db);
    ZHaitoInfo h;
    h.tanhaito[2] = 77;
    std::string code = qv::test::kRace;
    m.gethaito(code, &h);
    EXPECT_EQ(h.tancode[0], 1);
    EXPECT_EQ(h.tanhaito[0], 230);
    EXPECT_EQ(h.tanhaito[2], 0) << "the record starts all zero";
    std::string none = "052002120812";
    m.gethaito(none, &h);
    EXPECT_EQ(h, ZHaitoInfo());
}

} // namespace
