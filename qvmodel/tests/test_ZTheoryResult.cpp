// The theory result without a database: weights, points and scores with
// their tie-breaks, scoring stored data, the bets of every bet type with
// their reductions and exceptions, the hits and payouts, and the race
// attributes of a race-result record.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <vector>
#include <algorithm>

namespace {

using qv::test::Rec;
using rm = qv::base::rec::racermrec;

// The protected steps, for the tests.
class Result : public ZTheoryResult {
public:
    Result() : ZTheoryResult(nullptr) {}
    using ZTheoryResult::addkaime;
    using ZTheoryResult::get3rfboxcnt;
    using ZTheoryResult::scorecheck;
    using ZTheoryResult::setresult;
    using ZTheoryResult::setth;

    // n runners numbered 1..n in frames of two, with these item ranks
    // (ranks[i] the ranks of runner i by item).
    void runners(int n)
    {
        // This sets up the runners and nothing else: scores, score ranks and item ranks keep what
        // they held, so a test that needs them fills them in after this call and before setth or
        // setkaime.
        horsecount = n;
        for (int i = 0; i < n; ++i) {
            umaban[i] = i + 1;
            // Integer division puts runners 1 and 2 in bracket 1, 3 and 4 in bracket 2, and so on.
            // The bracket tests rely on this: the first four runners cover just two brackets.
            waku[i] = i / 2 + 1;
            mark[i] = 0;
            exclusion[i] = false;
        }
    }
    // Scores given directly, and their ranks as setth makes them.
    void scored(std::initializer_list<double> scores)
    {
        runners(static_cast<int>(scores.size()));
        int i = 0;
        for (double s : scores)
            score[i++] = s;
        // A rank is one plus the number of strictly greater scores, so tied runners share a rank
        // and the next one is skipped: 90, 90, 80 gives 1, 1, 3. No tie-break is applied here,
        // which lets a test keep a tie that setth might have split.
        for (int r = 0; r < horsecount; ++r) {
            scorerank[r] = 1;
            for (int s = 0; s < horsecount; ++s)
                scorerank[r] += score[s] > score[r];
        }
    }
    // Entries at kaimecount and beyond are not part of the current bets, so the copy stops there.
    // The order is kept, since the tests compare the order of the bets as well as the bets
    // themselves.
    std::vector<int> bets() const { return std::vector<int>(kaime, kaime + kaimecount); }
    std::vector<int> ranks() const { return std::vector<int>(scorerank, scorerank + horsecount); }
};

ZTheory theory_of(std::initializer_list<std::pair<int, int>> items) // {number, weight}
{
    ZTheory t;
    t.settitle("試験");
    for (auto [no, weight] : items)
        t.additem(no, weight, 0, 0);
    return t;
}

std::unique_ptr<Result> fresh() { return std::make_unique<Result>(); }

// ---- Scores --------------------------------------------------------------------------------

TEST(Scores, WeightsAreScaledToAHundred)
{
    auto r = fresh();
    r->runners(1);
    ZTheory t = theory_of({{13, 30}, {24, 30}, {44, 30}});
    r->setth(&t, nullptr);
    // Three equal weights cannot share 100 evenly: each gets 33 in whole numbers and the remaining
    // 1 is expected on the first item, so that the three still add up to 100.
    EXPECT_EQ(r->itemweight[0], 34);
    EXPECT_EQ(r->itemweight[1], 33);
    EXPECT_EQ(r->itemweight[2], 33);
    EXPECT_EQ(r->itemcount, 3);
    EXPECT_EQ(r->theoryname, "試験");
    EXPECT_EQ(r->itemname[0], "競走馬勝率");
    EXPECT_EQ(r->itemname[2], "トレーナー勝率");
}

TEST(Scores, PointsAndScores)
{
    // Rank 1 earns 8 points, rank 8 earns 1, and anything worse 0.5. Points are multiplied by
    // (weight + 100) / 100, added up, and divided by 8 times (ranked items + 1). Ranks 1 and 3 at
    // weight 50 give (8 + 6) * 1.5 = 21 out of 24, or 87.5. With the second item unranked it is 12
    // out of 16, or 75.
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> items; // number, weight
        std::vector<int> ranks;                 // of the one runner, by item
        double score;
    } cases[] = {
        {"first in one item of weight 100", {{13, 100}}, {1}, 100},
        {"ninth or worse earns half a point", {{13, 100}}, {9}, 6.25},
        {"no rank, no score", {{13, 100}}, {0}, 0},
        {"ranks 1 and 3 in two items of 50", {{13, 50}, {24, 50}}, {1, 3}, 87.5},
        {"an item without a rank is not counted", {{13, 50}, {24, 50}}, {1, 0}, 75},
    };
    for (const Case &c : cases) {
        auto r = fresh();
        r->runners(1);
        ZTheory t;
        for (auto [no, w] : c.items)
            t.additem(no, w, 0, 0);
        // The item ranks have to be in place before setth, which works the scores out from them.
        for (std::size_t i = 0; i < c.ranks.size(); ++i)
            r->itemrank[i][0] = c.ranks[i];
        r->setth(&t, nullptr);
        EXPECT_DOUBLE_EQ(r->score[0], c.score) << c.name;
    }
}

// The score ranks are worked out in whole numbers where the doubles would
// tie only by luck: over random stored races, a greater score always ranks
// better, and runners of one score and the same item ranks share a rank.
TEST(Scores, RanksFollowTheScoresOverRandomRaces)
{
    // The fixed seed repeats the same races on each run, so the race number in a failure message
    // can be used to find the case again.
    std::mt19937 random(7);
    auto r = std::make_unique<ZTheoryResult>(nullptr);
    // The same zeros serve as marks, frames and values. With equal marks and values for everyone,
    // only the item ranks are left to split runners of equal score.
    const int zeros[18] = {};
    ZHaitoInfo payouts;
    for (int race = 0; race < 20000; ++race) {
        const int n = 1 + static_cast<int>(random() % 18);
        const int items = 1 + static_cast<int>(random() % 8);
        _tagTHITEM item[8] = {};
        unsigned char rows[8][18];
        const unsigned char *row[8];
        // Few weights and ranks, so that scores often tie.
        for (int i = 0; i < items; ++i) {
            item[i].no = 13;
            // Odd races give the items one common weight, where different rank patterns easily
            // reach the same total; even races draw weights from 1 to 100.
            item[i].value = race % 2 ? 12 : 1 + static_cast<int>(random() % 100);
            for (int j = 0; j < n; ++j)
                rows[i][j] = static_cast<unsigned char>(random() % 5);
            row[i] = rows[i];
        }
        r->setth_ranks("000000000000", item, items, n, row, zeros, zeros, zeros, payouts);
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                if (r->score[a] > r->score[b]) {
                    ASSERT_LT(r->scorerank[a], r->scorerank[b]) << "race " << race;
                }
                // Equal scores alone do not promise equal ranks, because an item may break the
                // tie. A shared rank is demanded only where the whole column of item ranks agrees
                // too.
                bool same = r->score[a] == r->score[b];
                for (int i = 0; i < items && same; ++i)
                    same = rows[i][a] == rows[i][b];
                if (same) {
                    ASSERT_EQ(r->scorerank[a], r->scorerank[b]) << "race " << race;
                }
            }
    }
}

TEST(Scores, RanksAndTieBreaks)
{
    // The case with weights 60 and 40 is a true tie: rank 2 earns 7 * 1.6 = 11.2 and rank 1 earns
    // 8 * 1.4 = 11.2, both divided by 16, so both score 70. The heavier item then decides, and
    // there the second runner has no rank, which places it behind rank 2.
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> items;
        std::vector<std::vector<int>> ranks; // by item, by runner
        std::vector<int> marks;
        std::vector<int> values; // empty: none
        std::vector<int> expected;
    } cases[] = {
        {"no item, value or mark breaks the tie", {{13, 50}, {24, 50}}, {{1, 1, 4}, {3, 3, 4}}, {}, {}, {1, 1, 3}},
        {"the first item of equal weight breaks it", {{13, 50}, {24, 50}}, {{1, 3, 4}, {3, 1, 4}}, {}, {}, {1, 2, 3}},
        {"the heavier item first: rank 2 before no rank", {{13, 60}, {24, 40}}, {{2, 0}, {0, 1}}, {}, {}, {1, 2}},
        {"values last but one, smaller first", {{13, 100}}, {{1, 1, 1}}, {}, {300, 100, 200}, {3, 1, 2}},
        {"marks last, a mark of 0 counting as 9", {{13, 100}}, {{1, 1, 1}}, {0, 5, 9}, {}, {2, 1, 2}},
        {"values first, then marks", {{13, 100}}, {{1, 1, 1}}, {3, 1, 2}, {100, 100, 50}, {3, 2, 1}},
    };
    for (const Case &c : cases) {
        auto r = fresh();
        // The expected ranks set the size of the field, so each row of item ranks in a case must
        // have at least that many entries.
        int n = static_cast<int>(c.expected.size());
        r->runners(n);
        ZTheory t;
        for (auto [no, w] : c.items)
            t.additem(no, w, 0, 0);
        for (std::size_t i = 0; i < c.ranks.size(); ++i)
            for (int j = 0; j < n; ++j)
                r->itemrank[i][j] = c.ranks[i][static_cast<std::size_t>(j)];
        for (std::size_t j = 0; j < c.marks.size(); ++j)
            r->mark[j] = c.marks[j];
        // A rank is planted just past the last runner to show that setth clears it. Without that,
        // a smaller race scored after a larger one would keep ranks of runners it does not have.
        r->scorerank[n] = 7; // of an earlier, larger race
        r->setth(&t, c.values.empty() ? nullptr : c.values.data());
        EXPECT_EQ(r->ranks(), c.expected) << c.name;
        EXPECT_EQ(r->scorerank[n], 0) << c.name << ": no rank past the runners";
    }
}

TEST(Scores, ScoreCheckCountsTheRanks)
{
    auto r = fresh();
    // The counts are indexed by rank: one runner without a rank, two at rank 1, none at 2, one at
    // 3. The result is true because rank 1 occurs twice. The nines show that old counts are
    // overwritten, up to index 4 for four runners, so the array needs one entry more than there
    // are runners.
    int ranks[] = {1, 1, 3, 0};
    int counts[5] = {9, 9, 9, 9, 9};
    EXPECT_TRUE(r->scorecheck(ranks, 4, counts));
    EXPECT_EQ(std::vector<int>(counts, counts + 5), (std::vector<int>{1, 2, 0, 1, 0}));
    int distinct[] = {2, 1, 3};
    EXPECT_FALSE(r->scorecheck(distinct, 3, counts));
}

TEST(Scores, StoredDataAreScoredWithoutTheDatabase)
{
    auto r = fresh();
    std::string code = "052002120811";
    _tagTHITEM items[2] = {{13, 50, 0, 0, 0}, {24, 50, 0, 12, 0}};
    // There are two ties here. Runners 1 and 2 hold ranks 2,1 and 1,2 and score 93.75. Runner 3
    // with 3,3 gets 18 out of 24 and runner 4 with only a rank 1 gets 12 out of 16, both 75. The
    // first item puts runner 3 ahead, although runner 4 has the smaller value, so the items are
    // seen to come before the values.
    unsigned char row0[18] = {2, 1, 3, 0}, row1[18] = {1, 2, 3, 1};
    const unsigned char *rows[2] = {row0, row1};
    int marks[4] = {0, 1, 2, 10}, frames[4] = {1, 1, 2, 2}, values[4] = {30, 20, 10, 5};
    ZHaitoInfo payouts;
    payouts.umacode[0] = 102;
    int numbers[4] = {2, 4, 6, 8};
    r->setth_ex(code, items, 2, 4, rows, marks, frames, values, payouts, numbers);
    EXPECT_EQ(r->racecode, code);
    EXPECT_EQ(r->horsecount, 4);
    EXPECT_EQ(r->itemcount, 2);
    EXPECT_EQ(r->itemrank[1][3], 1);
    EXPECT_TRUE(r->exclusion[3]) << "mark 10 is the exclusion mark";
    EXPECT_EQ(r->waku[2], 2);
    EXPECT_EQ(r->umaban[1], 4);
    EXPECT_EQ(r->haito.umacode[0], 102);
    EXPECT_EQ(r->ranks(), (std::vector<int>{2, 1, 3, 4})) << "ranks 2,1 and 1,2 tie; the first item decides";
    // Scoring again into the same object replaces the numbers 2, 4, 6, 8 of the call before, so
    // nothing of them may survive when the argument is left out.
    r->setth_ex(code, items, 2, 4, rows, marks, frames, values, payouts);
    EXPECT_EQ(r->umaban[3], 4) << "without numbers the runners are numbered 1 to n";

    // A row holds 18 runners; more are not read.
    int many[19] = {};
    r->setth_ex(code, items, 2, 19, rows, many, many, many, payouts);
    EXPECT_EQ(r->horsecount, 18);
}

// ---- Bets -------------------------------------------------------------------------------------

using Words = std::vector<std::pair<int, int>>;

// The five default records with words of one of them changed.
struct Options {
    // Bet types share these records: 0 serves quinella and wide, 1 bracket, 2 win and place, 3
    // exacta and 4 trio. In a field of 8 or fewer, quinella and wide turn to record 1 instead, so
    // a test on a small field has to change that one.
    ZTheoryOption o[5];
    explicit Options(int index = 0, const Words &words = {})
    {
        ZTheoryResult::defaultoptions(o);
        for (auto [w, v] : words)
            o[index].n[w] = v;
    }
};

// n runners scored n, n - 1, ..., 1 (ranks 1 to n).
std::unique_ptr<Result> field(int n)
{
    auto r = fresh();
    r->runners(n);
    for (int i = 0; i < n; ++i) {
        // The scores go 100, 99, 98 and so on, without ties and with gaps of 1. Score and rank are
        // written directly, without setth, so the bets depend on nothing but the options and the
        // brackets.
        r->score[i] = 100.0 - i;
        r->scorerank[i] = i + 1;
    }
    return r;
}

using Z = ZTheoryResult;

// The score rank by the rule itself: one more than the runners before it by
// score, then by the items heaviest first (no rank last), the values and the
// marks (none counts as 9).
std::vector<int> ranks_by_rule(const ZTheoryResult &r, const _tagTHITEM *items, int count, const int *values)
{
    std::vector<int> byweight(static_cast<std::size_t>(count));
    std::iota(byweight.begin(), byweight.end(), 0);
    // The sort must be stable: items of equal weight keep their order in the theory, and the first
    // of them breaks the tie. A plain sort could swap them and give other ranks.
    std::stable_sort(byweight.begin(), byweight.end(), [&](int a, int b) { return items[a].value > items[b].value; });
    auto keys = [&](int h) {
        // The score is negated so that smaller is better in each key, and comparing two vectors
        // then applies the tie-breaks in turn. An item without a rank becomes HUGE_VAL and falls
        // behind any real rank.
        std::vector<double> k{-r.score[h]};
        for (int i : byweight)
            k.push_back(r.itemrank[i][h] == 0 ? HUGE_VAL : r.itemrank[i][h]);
        // The values are read without a test for null, so this helper can be called only for races
        // that were scored with values. A value of 0 is taken as it is and comes first, unlike a
        // mark of 0.
        k.push_back(values[h]);
        k.push_back(r.mark[h] == 0 ? 9 : r.mark[h]);
        return k;
    };
    std::vector<int> out;
    for (int h = 0; h < r.horsecount; ++h) {
        int rank = 1;
        // A runner compared with itself adds nothing, since equal keys are not less. Runners alike
        // in every key therefore get the same rank.
        for (int s = 0; s < r.horsecount; ++s)
            rank += keys(s) < keys(h);
        out.push_back(rank);
    }
    return out;
}

// The scoring of the theory search (setth_ranks, and setth_points with the
// points worked out once) against setth_ex over random races full of ties:
// the same scores to the bit, ranks, bets of every type under default and
// random options, and hits.
TEST(Scores, TheSearchsScoringEqualsTheFullOneOverRandomRaces)
{
    auto plain = fresh(), fast = fresh(), pointed = fresh();
    std::mt19937 rng(28);
    // Both ends are included. How the distribution maps the generator's numbers is left to the
    // standard library, so the same seed can give other races under another library.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int compared = 0, tied = 0;
    for (int race = 0; race < 3000; ++race) {
        // Zero runners and zero items are drawn as well, so the empty race and the empty theory go
        // through the same comparisons.
        const int n = pick(0, 18), count = pick(0, 8);
        _tagTHITEM items[8];
        unsigned char store[8][18];
        const unsigned char *rows[8];
        // Every fifth race draws ranks up to 20, which reaches the ranks beyond 8 that earn half a
        // point; the other races stay at 5 or below.
        const int spread = race % 5 == 0 ? 20 : pick(1, 5); // small spreads give many ties
        for (int k = 0; k < 8; ++k) {
            const int weight = race % 3 == 0 ? 50 : pick(1, 100);
            items[k] = {pick(1, 101), weight, 0, 0, 0};
            rows[k] = store[k];
            // Places past the last runner hold 255 instead of 0. Were they read as ranks, they
            // would earn points, whereas a 0 would go unnoticed as no rank.
            for (int j = 0; j < 18; ++j)
                store[k][j] = j < n ? static_cast<unsigned char>(pick(0, spread)) : 0xFF;
        }
        int marks[18], frames[18], values[18], numbers[18];
        for (int j = 0; j < 18; ++j) {
            marks[j] = pick(0, 3) == 0 ? pick(0, 10) : 0;
            frames[j] = j / 2 + 1;
            values[j] = pick(0, 2) == 0 ? 0 : pick(10, 14);
            numbers[j] = j + 1;
        }
        // Only the first n numbers are shuffled, so the runners still carry 1 to n, but in an
        // order of their own. A code built from a runner's position instead of its number would
        // then differ.
        std::shuffle(numbers, numbers + n, rng);
        ZHaitoInfo payouts;
        payouts.tancode[0] = static_cast<std::int16_t>(pick(1, 18));
        payouts.tanhaito[0] = 350;
        for (int i = 0; i < 5; ++i)
            payouts.fukucode[i] = static_cast<std::int16_t>(pick(1, 18)), payouts.fukuhaito[i] = 110 + i;
        for (int i = 0; i < 3; ++i) {
            // The ranges keep the smaller number in front, as the codes of unordered pairs
            // require: 100 * 3 + 12 is the pair 3 and 12. Codes may name runners beyond the field,
            // which simply cannot be hit.
            payouts.umacode[i] = static_cast<std::int16_t>(100 * pick(1, 9) + pick(10, 18));
            payouts.umahaito[i] = 1200 + i;
            payouts.wakucode[i] = static_cast<std::int16_t>(10 * pick(1, 4) + pick(5, 8));
            payouts.wakuhaito[i] = 800;
            // A trio code reaches 51018, beyond what sixteen bits with a sign can hold, so it is
            // stored without the cast used for the shorter codes.
            payouts.sanrencode[i] = 10000 * pick(1, 5) + 100 * pick(6, 10) + pick(11, 18);
            payouts.sanrenhaito[i] = 9000;
        }
        for (int i = 0; i < 7; ++i)
            payouts.widecode[i] = static_cast<std::int16_t>(100 * pick(1, 9) + pick(10, 18)),
            payouts.widehaito[i] = 300;
        for (int i = 0; i < 6; ++i)
            payouts.utancode[i] = static_cast<std::int16_t>(100 * pick(1, 18) + pick(1, 18)),
            payouts.utanhaito[i] = 2000;
        const bool withvalues = race % 2 == 0;
        std::string code = "052002120811";
        plain->setth_ex(code, items, count, n, rows, marks, frames, withvalues ? values : nullptr, payouts, numbers);
        fast->setth_ranks(code, items, count, n, rows, marks, frames, withvalues ? values : nullptr, payouts, numbers);
        long long weight[8];
        for (int k = 0; k < 8; ++k)
            weight[k] = items[k].value;
        ZTheoryResult::Points points;
        // The points depend on the weights and the number of items alone, not on the race. They
        // can be worked out once and passed to setth_points for many races, which is why that call
        // takes no items.
        ZTheoryResult::makepoints(weight, count, points);
        pointed->setth_points(code, points, n, rows, marks, frames, withvalues ? values : nullptr, payouts, numbers);
        // The scores are compared byte by byte, not within a tolerance: adding the same points in
        // another order could change the last bit. With no runners, zero bytes are compared and
        // the check passes.
        ASSERT_EQ(std::memcmp(pointed->score, plain->score, sizeof(double) * static_cast<std::size_t>(n)), 0)
            << "race " << race;
        ASSERT_EQ(pointed->ranks(), plain->ranks()) << "race " << race;
        ASSERT_EQ(fast->horsecount, plain->horsecount);
        ASSERT_EQ(fast->itemcount, plain->itemcount);
        ASSERT_EQ(std::memcmp(fast->score, plain->score, sizeof(double) * static_cast<std::size_t>(n)), 0)
            << "race " << race;
        ASSERT_EQ(std::memcmp(fast->itemweight, plain->itemweight, sizeof plain->itemweight), 0);
        ASSERT_EQ(fast->ranks(), plain->ranks()) << "race " << race;
        // Each runner's points summed in the theory's item order.
        for (int j = 0; j < n; ++j) {
            // The expected score is built with the same operations in the same order, because the
            // comparison below is to the bit. Rewriting the expression in an equal mathematical
            // form could make it fail.
            double sum = 0;
            int valued = 0;
            for (int k = 0; k < std::min(count, 8); ++k)
                if (int rank = store[k][j]; rank != 0) {
                    sum += (rank > 8 ? 0.5 : 9 - rank) * (plain->itemweight[k] + 100) * 0.01;
                    ++valued;
                }
            // The divisor is the best sum possible: if the ranked items hold the whole weight of
            // 100, their factors (weight + 100) / 100 add up to their number plus one, each with
            // at most 8 points. A runner without any ranked item scores 0.
            const double expected = valued > 0 ? sum / (8 * (valued + 1)) * 100 : 0;
            ASSERT_EQ(std::memcmp(&expected, &plain->score[j], sizeof expected), 0) << "race " << race;
        }
        if (withvalues) {
            ASSERT_EQ(plain->ranks(), ranks_by_rule(*plain, items, std::min(count, 8), values)) << "race " << race;
        }
        // Fewer distinct ranks than runners means that at least two still share one. An empty race
        // counts as having no tie.
        std::set<int> distinct(plain->scorerank, plain->scorerank + n);
        tied += static_cast<int>(distinct.size()) < n;

        Options options;
        // Every fourth race replaces these words in all five records by small random numbers.
        // Zeros are among them, so starts, sizes and counts of 0 are compared too.
        if (race % 4 == 3) {
            for (ZTheoryOption &o : options.o)
                for (int w : {Z::kBuyMethod, Z::kBoxOrder, Z::kBoxStart, Z::kBoxSize, Z::kKeyOrder, Z::kFlowOrder,
                              Z::kKeyRank, Z::kFlowStart, Z::kFlowCount, Z::kFlowExceptionOn, Z::kOneBetOn})
                    o.n[w] = w == Z::kBuyMethod ? pick(0, 2) : pick(0, 4);
        }
        // For each bet type setkaime must come before settekichu, which judges the bets that
        // setkaime left in the object. The loop also relies on the seven bet type constants being
        // consecutive.
        for (int bettype = Z::kQuinella; bettype <= Z::kTrio; ++bettype) {
            plain->setkaime(bettype, options.o);
            fast->setkaime(bettype, options.o);
            pointed->setkaime(bettype, options.o);
            // The counts are compared first because the std::equal calls below read that many
            // entries from both lists.
            ASSERT_EQ(pointed->kaimecount, plain->kaimecount) << "race " << race << " bet type " << bettype;
            ASSERT_TRUE(std::equal(plain->kaime, plain->kaime + plain->kaimecount, pointed->kaime));
            ASSERT_EQ(fast->kaimecount, plain->kaimecount) << "race " << race << " bet type " << bettype;
            ASSERT_TRUE(std::equal(plain->kaime, plain->kaime + plain->kaimecount, fast->kaime));
            ASSERT_TRUE(std::equal(plain->kaimerank, plain->kaimerank + plain->kaimecount, fast->kaimerank));
            ASSERT_EQ(fast->kaimecut, plain->kaimecut);
            ASSERT_EQ(fast->settekichu(bettype), plain->settekichu(bettype));
            ASSERT_EQ(fast->tekicount, plain->tekicount);
            // The whole arrays are compared, including slots past the number of hits, so leftovers
            // of the previous bet type must be the same in both objects too.
            ASSERT_TRUE(std::equal(std::begin(plain->tekidiv), std::end(plain->tekidiv), fast->tekidiv));
            ASSERT_TRUE(std::equal(std::begin(plain->tekirank), std::end(plain->tekirank), fast->tekirank));
            ASSERT_EQ(fast->maxdiv, plain->maxdiv);
            ASSERT_EQ(fast->mindiv, plain->mindiv);
            ++compared;
        }
    }
    // These two checks guard the test itself: without enough lasting ties, or with bet types
    // skipped, the comparisons above could pass while showing little.
    EXPECT_GT(tied, 100) << "races whose ties outlast every tie-break";
    EXPECT_EQ(compared, 3000 * 7);
}

TEST(Bets, DefaultsOfTheOptions)
{
    ZTheoryOption o[5];
    ZTheoryResult::defaultoptions(o);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(o[k].n[0], 104);
        EXPECT_EQ(o[k].n[1], k);
        EXPECT_EQ(o[k].n[Z::kBuyMethod], 0);
        EXPECT_EQ(o[k].n[Z::kBoxStart], 1);
        EXPECT_EQ(o[k].n[Z::kFlowExceptionOn], 0);
        EXPECT_EQ(o[k].n[Z::kOneBetOn], 0);
    }
    EXPECT_EQ(o[3].n[Z::kBoxSize], 3);
    EXPECT_EQ(o[4].n[Z::kTrioFlowCount], 4);
    EXPECT_EQ(o[4].n[Z::kFlowExceptionGap2], 30);
}

TEST(Bets, CountsOfBoxesFlowsAndExceptions)
{
    // The size of a code tells its kind: a bracket pair is 10a + b (12), a horse pair 100a + b
    // (102), a trio 10000a + 100b + c (10203), and a single runner 1000000 plus its number. Exacta
    // pairs keep the order of finish, so 201 and 102 are different bets.
    struct Case {
        const char *name;
        int runners, bettype, record;
        // For win and place, kBoxStart is the number of places bought, while for a quinella box it
        // is the first place: start 3 and size 3 buy places 3, 4 and 5. A flow count includes the
        // key's own place, so an exacta key of rank 2 flowing over places 1 to 3 gives two bets.
        Words words;
        // In the bracket case the first four runners stand in brackets 1, 1, 2, 2. Their six pairs
        // are one 1-1, four 1-2 and one 2-2, and the repeats of 12 are dropped, which leaves three
        // bets.
        std::vector<int> bets;
        bool cut;
    } cases[] = {
        {"quinella box of 4", 10, Z::kQuinella, 0, {}, {102, 103, 104, 203, 204, 304}, false},
        {"wide uses the quinella record", 10, Z::kWide, 0, {{Z::kBoxSize, 2}}, {102}, false},
        {"win, three places", 10, Z::kWin, 2, {{Z::kBoxStart, 3}}, {1000001, 1000002, 1000003}, false},
        {"place, the reverse order",
         10,
         Z::kPlace,
         2,
         {{Z::kBoxStart, 2}, {Z::kBoxOrder, 1}},
         {1000010, 1000009},
         false},
        {"quinella box from place 3",
         10,
         Z::kQuinella,
         0,
         {{Z::kBoxStart, 3}, {Z::kBoxSize, 3}},
         {304, 305, 405},
         false},
        {"quinella key 1 to places 2 to 4",
         10,
         Z::kQuinella,
         0,
         {{Z::kBuyMethod, 1}, {Z::kKeyRank, 1}, {Z::kFlowStart, 2}, {Z::kFlowCount, 3}},
         {102, 103, 104},
         false},
        {"exacta key first, rank 1 to 2 to 4",
         10,
         Z::kExacta,
         3,
         {{Z::kBuyMethod, 1}, {Z::kKeyRank, 1}, {Z::kFlowStart, 2}, {Z::kFlowCount, 3}},
         {102, 103, 104},
         false},
        {"exacta key rank 2 flowing from 1 skips the key",
         10,
         Z::kExacta,
         3,
         {{Z::kBuyMethod, 1}, {Z::kKeyRank, 2}, {Z::kFlowStart, 1}, {Z::kFlowCount, 3}},
         {201, 203},
         false},
        {"exacta key second",
         10,
         Z::kExacta,
         3,
         {{Z::kBuyMethod, 2}, {Z::kKeyRank, 1}, {Z::kFlowStart, 2}, {Z::kFlowCount, 2}},
         {201, 301},
         false},
        {"exacta box of 3", 10, Z::kExacta, 3, {}, {102, 103, 201, 203, 301, 302}, false},
        {"trio box of 5", 10, Z::kTrio, 4, {{Z::kBoxSize, 5}}, {}, false},
        {"trio keys 1 and 2, flow 3 to 5",
         10,
         Z::kTrio,
         4,
         {{Z::kBuyMethod, 1}, {Z::kKeyRank, 1}, {Z::kFlowStart, 2}, {Z::kFlowCount, 3}, {Z::kTrioFlowCount, 3}},
         {10203, 10204, 10205},
         false},
        {"bracket box of 4: one bet per bracket pair", 10, Z::kBracket, 1, {}, {11, 12, 22}, false},
        {"a box start past the field", 10, Z::kQuinella, 0, {{Z::kBoxStart, 11}}, {}, false},
        {"a flow count of 0", 10, Z::kQuinella, 0, {{Z::kBuyMethod, 1}, {Z::kFlowCount, 0}}, {}, false},
        {"an unknown buy method", 10, Z::kQuinella, 0, {{Z::kBuyMethod, 7}}, {}, false},
        {"an unknown bet type", 10, 7, 0, {}, {}, false},
    };
    for (const Case &c : cases) {
        auto r = field(c.runners);
        Options o(c.record, c.words);
        r->setkaime(c.bettype, o.o);
        // This case is picked out by its name and checked by its count and its ends; its empty
        // list in the table is not the expectation. If the name is changed in one place only, the
        // case falls to the branch below and fails.
        if (std::string(c.name) == "trio box of 5") {
            EXPECT_EQ(r->kaimecount, 10) << c.name;
            EXPECT_EQ(r->kaime[0], 10203) << c.name;
            EXPECT_EQ(r->kaime[9], 30405) << c.name;
        } else {
            EXPECT_EQ(r->bets(), c.bets) << c.name;
        }
        EXPECT_EQ(r->kaimecut, c.cut) << c.name;
    }
    auto r = field(3);
    // The count is n(n - 1)(n - 2) / 6: 5 * 4 * 3 / 6 = 10 for five runners, 1 for three and 0 for
    // fewer.
    EXPECT_EQ(r->get3rfboxcnt(5), 10);
    EXPECT_EQ(r->get3rfboxcnt(2), 0);
    EXPECT_EQ(r->get3rfboxcnt(3), 1);
}

TEST(Bets, TiesAreCutBackToTheBox)
{
    auto r = fresh();
    // The ranks are 1, 2, 3, 4, 4, so a box of 4 takes in five runners and makes 10 pairs where 6
    // are expected. Leaving out the tied place gives three runners and three pairs. In brackets 1,
    // 1, 2, 2, 3 the same five runners give only 11, 12, 13, 22 and 23, and the list stays whole.
    r->scored({90, 80, 70, 60, 60, 50, 40, 30, 20, 10});
    Options o;
    r->setkaime(Z::kQuinella, o.o);
    EXPECT_EQ(r->bets(), (std::vector<int>{102, 103, 203})) << "10 pairs at first, then a box of 3";
    EXPECT_TRUE(r->kaimecut);
    r->setkaime(Z::kBracket, o.o);
    EXPECT_EQ(r->kaimecount, 5) << "bracket pairs are counted without their repeats";
    EXPECT_FALSE(r->kaimecut);
}

// In a field of 8 or fewer, quinella and wide buy by the bracket record's
// rules but still as horse pairs, judged against the horse-pair payouts.
TEST(Bets, SmallFieldsBuyHorsePairsByTheBracketRecord)
{
    for (int bettype : {Z::kQuinella, Z::kWide}) {
        auto r = field(8);
        // Only the bracket record is set to a box of 3, while the quinella record keeps its 4.
        // Three bets instead of six show which record was followed.
        Options o(1, {{Z::kBoxSize, 3}});
        r->setkaime(bettype, o.o);
        EXPECT_EQ(r->bets(), (std::vector<int>{102, 103, 203})) << bettype;
        // Runners 1 and 2 share bracket 1: the bracket payout is not theirs.
        ZHaitoInfo &h = r->haito;
        h.wakucode[0] = 11, h.wakuhaito[0] = 5000;
        h.umacode[0] = 102, h.umahaito[0] = 350;
        // Quinella hits 102 alone and earns 350. Wide hits 102 and 103 for 150 and 220, so its
        // largest payout is 220, while 203 is not paid.
        h.widecode[0] = 102, h.widecode[1] = 103, h.widehaito[0] = 150, h.widehaito[1] = 220;
        ASSERT_TRUE(r->settekichu(bettype));
        EXPECT_EQ(r->maxdiv, bettype == Z::kQuinella ? 350 : 220) << bettype;
        EXPECT_EQ(r->tekicount, bettype == Z::kQuinella ? 1 : 2) << bettype;
    }
    auto r = field(9);
    Options o(1, {{Z::kBoxSize, 3}});
    r->setkaime(Z::kQuinella, o.o);
    EXPECT_EQ(r->kaimecount, 6) << "nine runners use the quinella record";
}

TEST(Bets, ExceptionsOnTheScoreGaps)
{
    // The flow exception applies when the first score is far enough ahead of the second: 90 - 60 =
    // 30 meets a gap of 20, while 90 - 75 = 15 does not and the box is bought. kFlowExceptionCount
    // is the last place reached, not the number of bets: 5 gives places 2 to 5, so four bets.
    struct Case {
        const char *name;
        int bettype, record;
        // The scores with decimals show that fractions are cut off before subtracting. 70.1 - 50.5
        // is 19.6, but 70 - 50 is 20 and meets a gap of 20; rounding 50.5 up to 51 would have
        // given 19.
        std::vector<double> scores;
        Words words;
        std::vector<int> bets;
        // In these cases the flow exceptions of quinella and exacta mark the list as cut, while
        // the one-bet exceptions and the trio flow do not.
        bool cut;
    } cases[] = {
        {"quinella flow exception: 1 to places 2 to 5",
         Z::kQuinella,
         0,
         {90, 60, 59, 58, 57, 56, 55, 54, 53, 52},
         {{Z::kFlowExceptionOn, 1}, {Z::kFlowExceptionGap, 20}, {Z::kFlowExceptionCount, 5}},
         {102, 103, 104, 105},
         true},
        {"quinella flow exception, gap not met: the box",
         Z::kQuinella,
         0,
         {90, 75, 59, 58, 57, 56, 55, 54, 53, 52},
         {{Z::kFlowExceptionOn, 1}, {Z::kFlowExceptionGap, 20}, {Z::kFlowExceptionCount, 5}},
         {102, 103, 104, 203, 204, 304},
         false},
        {"quinella one bet",
         Z::kQuinella,
         0,
         {90, 85, 50, 49, 48, 47, 46, 45, 44, 43},
         {{Z::kOneBetOn, 1}, {Z::kOneBetGap, 30}},
         {102},
         false},
        {"exacta one bet and its reverse",
         Z::kExacta,
         3,
         {90.9, 70.1, 50.5, 40, 30, 20, 10, 9, 8, 7},
         {{Z::kOneBetOn, 1}, {Z::kOneBetGap, 20}, {Z::kOneBetGap2, 20}, {Z::kReverseAlso, 1}},
         {102, 201},
         false},
        {"exacta one bet compares whole numbers: 90.9 - 70.1 is 20",
         Z::kExacta,
         3,
         {90.9, 70.1, 50.5, 40, 30, 20, 10, 9, 8, 7},
         {{Z::kOneBetOn, 1}, {Z::kOneBetGap, 21}, {Z::kOneBetGap2, 20}},
         {102, 103, 201, 203, 301, 302},
         false},
        {"exacta flow exception",
         Z::kExacta,
         3,
         {90, 60, 59, 58, 57, 56, 55, 54, 53, 52},
         {{Z::kFlowExceptionOn, 1}, {Z::kFlowExceptionGap, 20}, {Z::kFlowExceptionCount, 3}},
         {102, 103},
         true},
        {"trio one bet",
         Z::kTrio,
         4,
         {90, 85, 80, 40, 30, 20, 10, 9, 8, 7},
         {{Z::kOneBetOn, 1}, {Z::kOneBetGap, 10}, {Z::kOneBetGap2, 30}},
         {10203},
         false},
        {"trio flow exception: keys 1 and 2 to places 3 and 4",
         Z::kTrio,
         4,
         {90, 85, 50, 49, 48, 47, 46, 45, 44, 43},
         {{Z::kFlowExceptionOn, 1},
          {Z::kFlowExceptionGap, 10},
          {Z::kFlowExceptionGap2, 30},
          {Z::kFlowExceptionCount, 4}},
         {10203, 10204},
         false},
    };
    for (const Case &c : cases) {
        auto r = fresh();
        r->runners(static_cast<int>(c.scores.size()));
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            r->score[i] = c.scores[i];
            // The rank is simply the position, so the scores of a case must fall from left to
            // right without ties.
            r->scorerank[i] = static_cast<int>(i) + 1;
        }
        Options o(c.record, c.words);
        r->setkaime(c.bettype, o.o);
        EXPECT_EQ(r->bets(), c.bets) << c.name;
        EXPECT_EQ(r->kaimecut, c.cut) << c.name;
    }
}

TEST(Bets, ExcludedRunnersAreNeverBought)
{
    auto r = field(10);
    // The excluded runner keeps rank 2 and leaves a hole: a box of 4 buys ranks 1, 3 and 4, and
    // the fifth is not moved up to fill it. Win over three places likewise gives two bets.
    r->exclusion[1] = true; // the runner ranked 2
    Options o;
    r->setkaime(Z::kQuinella, o.o);
    EXPECT_EQ(r->bets(), (std::vector<int>{103, 104, 304}));
    EXPECT_EQ(r->reverserank[1], 10) << "an excluded runner takes the largest rank in reverse";
    r->setkaime(Z::kWin, Options(2, {{Z::kBoxStart, 3}}).o);
    EXPECT_EQ(r->bets(), (std::vector<int>{1000001, 1000003}));
}

// Codes carry the runners' own numbers (here not 1..n in record order);
// rank codes the score ranks.
TEST(Bets, CodesCarryTheHorseNumbers)
{
    auto r = field(10);
    const int numbers[10] = {3, 1, 2, 4, 5, 6, 7, 8, 9, 12};
    // The runners ranked 1, 2, 3 now carry numbers 3, 1, 2. The rank pairs 1-2, 1-3 and 2-3
    // therefore become 103, 203 and 102, each with the smaller number in front. In the trio, the
    // sorted numbers 1, 2, 3 hold ranks 2, 3, 1, hence 20301. Exacta is not sorted and gives 301
    // and 103.
    std::copy(numbers, numbers + 10, r->umaban);
    r->setkaime(Z::kQuinella, Options(0, {{Z::kBoxSize, 3}}).o);
    EXPECT_EQ(r->bets(), (std::vector<int>{103, 203, 102}));
    EXPECT_EQ(std::vector<int>(r->kaimerank, r->kaimerank + 3), (std::vector<int>{102, 103, 203}));
    r->setkaime(Z::kTrio, Options(4, {{Z::kBoxSize, 3}}).o);
    EXPECT_EQ(r->bets(), (std::vector<int>{10203}));
    EXPECT_EQ(r->kaimerank[0], 20301) << "the ranks in the order of the sorted numbers";
    r->setkaime(Z::kExacta, Options(3, {{Z::kBoxSize, 2}}).o);
    EXPECT_EQ(r->bets(), (std::vector<int>{301, 103}));
}

TEST(Bets, TheKeyHorseIsTheLastRunnerWithinTheKeyRank)
{
    auto r = fresh();
    // Runners 1 and 2 both have rank 1, and the key is the later of them, runner 2. The flow over
    // places 3 and 4 then gives 203 and 204, and runner 1 is not bought at all.
    r->scored({90, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    r->setkaime(Z::kQuinella,
                Options(0, {{Z::kBuyMethod, 1}, {Z::kKeyRank, 1}, {Z::kFlowStart, 3}, {Z::kFlowCount, 2}}).o);
    EXPECT_EQ(r->bets(), (std::vector<int>{203, 204}));
}

TEST(Bets, AFullListStopsAndIsMarkedCut)
{
    // 33 * 32 * 31 / 6 makes 5456 triples, more than the list holds. Filling stops at kBets
    // entries, and the cut mark is the one sign that triples are left out.
    auto r = field(33);
    r->setkaime(Z::kTrio, Options(4, {{Z::kBoxSize, 33}}).o);
    EXPECT_EQ(r->kaimecount, Z::kBets) << "5456 triples do not fit";
    EXPECT_TRUE(r->kaimecut);
    EXPECT_EQ(r->get3rfboxcnt(33), 5456);
}

// Ties keep the order an exchange sort leaves them in, which is not the
// order of the runners.
TEST(Bets, TheReverseOrderIsAnExchangeSort)
{
    auto r = fresh();
    // The sort compares the first entry with each later one and swaps when it is greater. 50 meets
    // 10 at the last place, so runners 1 and 4 change places and the order becomes 4, 2, 3, 1. A
    // stable sort would give 4, 1, 2, 3 and other bets.
    r->scored({50, 50, 50, 10});
    r->setkaime(Z::kQuinella, Options(1, {{Z::kBoxOrder, 1}, {Z::kBoxSize, 4}}).o);
    EXPECT_EQ(r->reverserank[3], 1);
    EXPECT_EQ(r->reverserank[0], 4);
    EXPECT_EQ(r->bets(), (std::vector<int>{204, 304, 104, 203, 102, 103})) << "the reverse order is 4, 2, 3, 1";
}

// ---- Hits ------------------------------------------------------------------------------------

struct HitCase {
    const char *name;
    int bettype;
    std::vector<int> bets;
    // This is the return value of settekichu: whether the bet type has payouts to judge against,
    // not whether a bet hit. With payouts but no hit the result is true, the maximum 0 and the
    // minimum INT_MAX; without payouts it is false and both are 0.
    bool found;
    std::vector<int> divs;
    int max, min;
};

TEST(Hits, SlotsOfTheBetTypeAndTheirPayouts)
{
    // The code's kind and the bet type together choose the slots. A bracket code goes to the
    // bracket slots under any type, a single to the win slots under win and to the place slots
    // under quinella. Combinations without slots, such as a pair under win, are passed over
    // without a hit.
    HitCase cases[] = {
        {"quinella 102 and 105, one payout", Z::kQuinella, {102, 105}, true, {1230}, 1230, 1230},
        {"place on 3 and 7", Z::kPlace, {1000003, 1000007}, true, {150, 300}, 300, 150},
        {"win on 3 and 7", Z::kWin, {1000003, 1000007}, true, {560}, 560, 560},
        {"a dead heat on the second win slot", Z::kWin, {1000005}, true, {720}, 720, 720},
        {"wide, two of three", Z::kWide, {102, 203, 304}, true, {450, 980}, 980, 450},
        {"exacta in order only", Z::kExacta, {201, 102}, true, {2560}, 2560, 2560},
        {"trio without payouts", Z::kTrio, {10205}, false, {}, 0, 0},
        {"bracket", Z::kBracket, {12, 35}, true, {1200}, 1200, 1200},
        {"no hit", Z::kQuinella, {304}, true, {}, 0, INT_MAX},
        {"a bracket code is compared with the bracket slots under any type",
         Z::kQuinella,
         {12},
         true,
         {1200},
         1200,
         1200},
        {"a single under quinella is compared with the place slots", Z::kQuinella, {1000007}, true, {300}, 300, 300},
        {"a pair under win is not compared", Z::kWin, {102}, true, {}, 0, INT_MAX},
        {"a trio code under exacta is not compared", Z::kExacta, {10203}, true, {}, 0, INT_MAX},
        {"another bet type", 7, {102}, false, {}, 0, 0},
    };
    for (const HitCase &c : cases) {
        auto r = fresh();
        ZHaitoInfo &h = r->haito;
        h.umacode[0] = 102, h.umahaito[0] = 1230;
        h.fukucode[0] = 3, h.fukucode[1] = 7, h.fukucode[2] = 12;
        h.fukuhaito[0] = 150, h.fukuhaito[1] = 300, h.fukuhaito[2] = 200;
        h.tancode[0] = 3, h.tancode[1] = 5, h.tanhaito[0] = 560, h.tanhaito[1] = 720;
        h.widecode[0] = 102, h.widecode[1] = 103, h.widecode[2] = 203;
        h.widehaito[0] = 450, h.widehaito[1] = 600, h.widehaito[2] = 980;
        h.utancode[0] = 201, h.utanhaito[0] = 2560;
        h.wakucode[0] = 12, h.wakuhaito[0] = 1200;
        // The bets are written by hand instead of by setkaime, so that codes which do not belong
        // to the bet type can be judged too. The rank codes are plain consecutive numbers from
        // 101.
        r->kaimecount = 0;
        for (int b : c.bets) {
            r->kaime[r->kaimecount] = b;
            r->kaimerank[r->kaimecount] = 101 + r->kaimecount;
            ++r->kaimecount;
        }
        EXPECT_EQ(r->settekichu(c.bettype), c.found) << c.name;
        EXPECT_EQ(std::vector<int>(r->tekidiv, r->tekidiv + r->tekicount), c.divs) << c.name;
        EXPECT_EQ(r->maxdiv, c.max) << c.name;
        EXPECT_EQ(r->mindiv, c.min) << c.name;
        if (c.found) {
            EXPECT_EQ(r->tekikind, c.bettype) << c.name;
        }
    }
}

TEST(Hits, RankCodesAndSlotCounts)
{
    auto r = fresh();
    r->haito.fukucode[0] = 3, r->haito.fukucode[1] = 7;
    r->haito.fukuhaito[0] = 150, r->haito.fukuhaito[1] = 300;
    // The hits follow the order of the bets, not of the payout slots: runner 7 was bought first,
    // so its rank code comes first and 150, the payout of runner 3, is second. maxrank and minrank
    // are the rank codes of the bets with the largest and smallest payout, here 300 and 150.
    r->kaime[0] = 1000007, r->kaimerank[0] = 1000001;
    r->kaime[1] = 1000003, r->kaimerank[1] = 1000002;
    r->kaimecount = 2;
    ASSERT_TRUE(r->settekichu(Z::kPlace));
    EXPECT_EQ(r->tekicount, 2);
    EXPECT_EQ(r->tekirank[0], 1000001);
    EXPECT_EQ(r->tekihaito[1], 150);
    EXPECT_EQ(r->maxrank, 1000001);
    EXPECT_EQ(r->minrank, 1000002);
    EXPECT_EQ(r->tekislots, 5);
    r->haito.wakucode[0] = 12, r->haito.wakuhaito[0] = 800;
    r->kaime[2] = 12, r->kaimerank[2] = 102;
    r->kaimecount = 3;
    ASSERT_TRUE(r->settekichu(Z::kPlace));
    EXPECT_EQ(r->tekislots, 3) << "the bracket slots were compared last";
    EXPECT_EQ(r->tekicount, 3);
}

// Every bet type is judged only when its own payouts are there.
TEST(Hits, MissingPayoutsOfTheBetTypeGiveFalse)
{
    for (int bettype = Z::kQuinella; bettype <= Z::kTrio; ++bettype) {
        auto r = fresh();
        // The code 12 would match the bracket slot under another bet type as well, but a type
        // without payouts of its own is given up with a count of 0.
        r->haito.wakucode[0] = 12; // only a bracket payout
        r->kaime[0] = 12;
        r->kaimecount = 1;
        EXPECT_EQ(r->settekichu(bettype), bettype == Z::kBracket) << bettype;
        EXPECT_EQ(r->tekicount, bettype == Z::kBracket ? 1 : 0) << bettype;
    }
}

// ---- Race attributes -----------------------------------------------------------------------------

TEST(Attributes, OfARaceResult)
{
    // The place comes from the first two digits of the race code, the only ones that vary here.
    // The condition alone does not settle the class: rows with 00004 end in 8, 6, 5 and 7, with
    // grades 0, 5, blank and 1.
    struct Case {
        const char *code, *nseigen, *jyoken, *grade;
        int place, age, cls;
    } cases[] = {
        {"002002120811", "3", "00004", "0", 7, 2, 8},  {"082002120811", "1", "00001", " ", 0, 0, 0},
        {"032002120811", "0", "00003", " ", 9, 4, 1},  {"092002120811", "A", "05000", " ", 1, 3, 2},
        {"042002120811", "6", "16000", " ", 4, 1, 4},  {"052002120811", "4", "10000", " ", 5, 3, 3},
        {"062002120811", "4", "00004", "5", 2, 3, 6},  {"072002120811", "X", "00004", " ", 3, 5, 5},
        {"102002120811", "3", "00004", "1", 10, 2, 7}, {"012002120811", "3", "00777", " ", 8, 2, -1},
    };
    // One object takes all the records in turn, so setresult has to replace every attribute
    // checked here, including a class that becomes -1.
    auto r = fresh();
    for (const Case &c : cases) {
        Rec<rm> race{{rm::RACECD, c.code}, {rm::NSEIGEN, c.nseigen}, {rm::JYOKEN1, c.jyoken}, {rm::GRADE, c.grade},
                     {rm::BABA, "2"},      {rm::SHIBADA, "1"},       {rm::KYORI, "1600"},     {rm::TOSU, "12"}};
        r->setresult(race.as<_tagRACERMREC>(), nullptr);
        EXPECT_EQ(r->placecategory, c.place) << c.code;
        EXPECT_EQ(r->agecategory, c.age) << c.code;
        EXPECT_EQ(r->classcategory, c.cls) << c.code << ": a class outside the table has none";
        EXPECT_EQ(r->babacode, 2);
        EXPECT_EQ(r->coursecategory, std::string(c.nseigen) == "0" ? 2 : 1);
        EXPECT_EQ(r->distance, 1600);
        EXPECT_EQ(r->horsecount, 12);
    }
    Rec<rm> race{{rm::RACECD, "052002120811"}, {rm::BABA, "1"}, {rm::SHIBADA, "0"}, {rm::KYORI, "2000"}};
    // Given values take the place of those in the record: the distance is 1800 instead of 2000,
    // and the going 3 instead of 1.
    tagZCalcInfo info{1, 1800, 3, 2};
    r->setresult(race.as<_tagRACERMREC>(), &info);
    EXPECT_EQ(r->babacode, 3);
    EXPECT_EQ(r->distance, 1800);
    EXPECT_EQ(r->coursecategory, 1);
}

TEST(Attributes, PayoutsOfARaceResult)
{
    // An entry is the code, the payout and, for pairs and trios, a tail that is not part of
    // either. Win, place and bracket payouts have six digits: 35 000120 02 is bracket pair 3-5
    // paying 120. The others have seven: 0509 0001230 001 is 5-9 paying 1230, and 050912 0012340
    // 005 is a trio paying 12340.
    Rec<rm> race{{rm::RACECD, "052002120811"},      {rm::THAI1, "05000230"},         {rm::THAI2, "09000250"},
                 {rm::HHAI1, "05000110"},           {rm::HHAI5, "12000300"},         {rm::WHAI1, "3500012002"},
                 {rm::UHAI1, "05090001230001"},     {rm::WDUHAI7, "05120000980004"}, {rm::UTANHAI1, "09050002560001"},
                 {rm::TRENHAI1, "0509120012340005"}};
    auto r = fresh();
    r->setresult(race.as<_tagRACERMREC>(), nullptr);
    const ZHaitoInfo &h = r->haito;
    EXPECT_EQ(h.tancode[0], 5);
    EXPECT_EQ(h.tanhaito[1], 250);
    EXPECT_EQ(h.tancode[2], 0) << "a blank entry is an empty slot";
    EXPECT_EQ(h.fukucode[4], 12);
    EXPECT_EQ(h.wakucode[0], 35);
    EXPECT_EQ(h.wakuhaito[0], 120);
    EXPECT_EQ(h.umacode[0], 509);
    EXPECT_EQ(h.umahaito[0], 1230);
    // The record's entries are numbered from 1 and the slots from 0, so WDUHAI7 fills index 6, as
    // HHAI5 fills index 4 of the place slots.
    EXPECT_EQ(h.widecode[6], 512);
    EXPECT_EQ(h.widehaito[6], 980);
    EXPECT_EQ(h.utancode[0], 905);
    EXPECT_EQ(h.sanrencode[0], 50912);
    EXPECT_EQ(h.sanrenhaito[0], 12340);
}

} // namespace
