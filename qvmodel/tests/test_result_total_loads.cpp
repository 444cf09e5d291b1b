// The result totals loading their runs from the race list of a detailed
// race search over a generated season: every runner of the races, the
// runners that carry the given codes, one entity's runs within the races,
// the dam-sire filter, the progress callback and its cancel, a failed
// lookup, and the condition texts.
#include "qvmodel/tests/search_fixture.h"
#include "qvmodel/totals/ZResultTotal.h"
#include "qvmodel/search/ZSearchDetailRace.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Exposes the loaded runs and horses.
class Loaded : public ZResultTotal {
public:
    using ZResultTotal::ZResultTotal;
    const std::vector<ZResultTotalRaceHorse> &getruns() const { return runs; }
    const std::vector<ZResultTotalHorse> &gethorses() const { return horses; }
};

// Kept at file scope because record_call takes no context argument. Tests share both variables, so
// SetUp resets them before each one.
std::vector<std::pair<int, std::string>> calls;
// The progress values begin at 0, so -1 matches none of them and the load runs to its end.
int stop_at = -1;
// Logs the call before deciding, so the call that cancels is itself the last entry in calls.
// Returning 0 asks the load to stop and 1 lets it go on.
int record_call(int current, int, const char *text)
{
    calls.emplace_back(current, text);
    return current == stop_at ? 0 : 1;
}

// Gives each test a race search already run and its list of 24 codes. Wanted results are worked
// out from the generated season in memory and compared with what the totals load through the
// database, so the two sides come by separate routes.
class Loads : public qv::test::SeasonInstallation {
protected:
    std::unique_ptr<ZSearchDetailRace> search;
    std::string codes; // the races found, 12 characters each
    int n = 0;

    void SetUp() override
    {
        qv::test::SeasonInstallation::SetUp();
        register_season(2);
        search = std::make_unique<ZSearchDetailRace>(&db);
        _tagZDetailRaceInfo info{};
        info.date = {20020101, 20021231, 1023, 0};
        n = search->execrace(0, &info, nullptr, nullptr, nullptr, nullptr, 0, 0);
        // A fatal failure here keeps the test body from running. The tests pass 10 or 12 as the
        // race count and rely on that being only part of the list.
        ASSERT_EQ(n, 24);
        // The codes lie back to back, so the length is given explicitly: 24 * 12 = 288 bytes.
        codes.assign(static_cast<const char *>(search->getcodelistptr()), static_cast<std::size_t>(n) * 12);
        calls.clear();
        stop_at = -1;
    }
    void TearDown() override
    {
        // The search was built on the address of db, so it goes before the base fixture is torn
        // down.
        search.reset();
        qv::test::SeasonInstallation::TearDown();
    }

    const qv::datagen::Race *race_of(const std::string &code) const
    {
        for (const qv::datagen::Race &r : season.races)
            if (r.key.race_code() == code)
                return &r;
        return nullptr;
    }
    // The season's runs of the first k races found that satisfy keep, as
    // (horse code, race code).
    template <class Keep> std::multiset<std::pair<std::string, std::string>> expected(int k, Keep keep) const
    {
        // A multiset ignores order but keeps duplicates, so a run loaded twice or missed makes the
        // comparison fail.
        std::multiset<std::pair<std::string, std::string>> out;
        for (int i = 0; i < k; ++i) {
            // Race i starts at byte i * 12; for i = 2 that is bytes 24 to 35.
            std::string code = codes.substr(static_cast<std::size_t>(i) * 12, 12);
            const qv::datagen::Race *r = race_of(code);
            EXPECT_NE(r, nullptr) << code;
            for (const qv::datagen::Runner &u : r->runners)
                if (keep(u))
                    out.emplace(season.horses[static_cast<std::size_t>(u.horse)].code, code);
        }
        return out;
    }
    // Brings the loaded runs into the same pairs as expected(), so the two can be compared
    // directly.
    static std::multiset<std::pair<std::string, std::string>> loaded(const Loaded &t)
    {
        std::multiset<std::pair<std::string, std::string>> out;
        for (const ZResultTotalRaceHorse &r : t.getruns())
            out.emplace(r.horsecode, r.racecode);
        return out;
    }
    const std::string &horse_code(const qv::datagen::Runner &u) const
    {
        // A runner holds an index into the season's horses, not a code.
        return season.horses[static_cast<std::size_t>(u.horse)].code;
    }
    const std::string &jockey_code(const qv::datagen::Runner &u) const
    {
        return season.jockeys[static_cast<std::size_t>(u.jockey)].code;
    }
};

TEST_F(Loads, EveryRunnerOfTheListedRaces)
{
    Loaded t(&db);
    t.setcallback(record_call);
    // Only the first 10 of the 24 codes are offered. The empty string among the filters must
    // restrict nothing, just as null does.
    ASSERT_EQ(t.setcondition(search.get(), 10, codes.c_str(), nullptr, "", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(loaded(t), expected(10, [](const auto &) { return true; }));

    // Ordered by horse code, then by meeting; one horse entry per horse.
    const auto &runs = t.getruns();
    // Testing that no run is less than the one before it lets neighbours compare equal.
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_FALSE(runs[i] < runs[i - 1]) << i;
    // The set folds a horse's several runs into one code, so its size is the number of horse
    // entries wanted.
    std::set<std::string> horses;
    for (const auto &r : runs)
        horses.insert(r.horsecode);
    ASSERT_EQ(t.gethorses().size(), horses.size());
    for (const ZResultTotalHorse &h : t.gethorses())
        EXPECT_EQ(horses.count(h.horsecode), 1u);

    // The progress: the races every fifth, then the horses every fifth.
    const int r = t.getracecount();
    // Ten races report 0, 5 and 10, then 10 once more at the end. The 0 that follows opens the
    // next stage but still carries the race text.
    std::vector<std::pair<int, std::string>> want = {{0, "戦歴を検索中です"},
                                                     {5, "戦歴を検索中です"},
                                                     {10, "戦歴を検索中です"},
                                                     {10, "戦歴を検索中です"},
                                                     {0, "戦歴を検索中です"}};
    // With r = 23 this adds 5, 10, 15 and 20, and the closing entry adds 23. With r = 20 the value
    // 20 appears twice, since the closing report is made regardless.
    for (int k = 5; k <= r; k += 5)
        want.emplace_back(k, "競走馬を検索中です");
    want.emplace_back(r, "競走馬を検索中です");
    EXPECT_EQ(calls, want);

    // Without a callback the same runs.
    Loaded quiet(&db);
    ASSERT_EQ(quiet.setcondition(search.get(), 10, codes.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(quiet.getracecount(), r);
    // A count of zero is refused with -1 and the earlier runs stay, unlike a cancelled or failed
    // load, which empties them.
    EXPECT_EQ(quiet.setcondition(search.get(), 0, codes.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(quiet.getracecount(), r) << "no races: nothing changes";
}

TEST_F(Loads, TheRunnersThatCarryTheCodes)
{
    // Without a race search (as for a search by race name) the runners of the
    // races are read and kept when they carry the codes.
    const qv::datagen::Runner &u = race_of(codes.substr(0, 12))->runners[0];
    std::string jockey = jockey_code(u);
    Loaded t(&db);
    ASSERT_EQ(t.setcondition(nullptr, n, codes.c_str(), nullptr, nullptr, jockey.c_str(), nullptr, nullptr), 0);
    auto want = expected(n, [&](const qv::datagen::Runner &x) { return jockey_code(x) == jockey; });
    // Without this, two empty sets would compare equal and the test would prove nothing.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(loaded(t), want);
    for (const auto &r : t.getruns())
        EXPECT_STREQ(r.jockeycode, jockey.c_str());
}

TEST_F(Loads, OneEntitysRunsWithinTheRaces)
{
    // The horse with the most runs, and the jockey of its first.
    std::map<std::string, int> runs;
    for (const qv::datagen::Race &r : season.races)
        for (const qv::datagen::Runner &u : r.runners)
            ++runs[horse_code(u)];
    // The map is sorted by code and max_element returns the first of equals, so a tie goes to the
    // lowest horse code and the choice is repeatable.
    std::string horse = std::max_element(runs.begin(), runs.end(), [](const auto &a, const auto &b) {
                            return a.second < b.second;
                        })->first;
    ASSERT_GE(runs[horse], 2);
    std::string jockey;
    for (const qv::datagen::Race &r : season.races)
        for (const qv::datagen::Runner &u : r.runners)
            if (jockey.empty() && horse_code(u) == horse)
                jockey = jockey_code(u);

    Loaded t(&db);
    ASSERT_EQ(t.setcondition(search.get(), n, codes.c_str(), horse.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(loaded(t), expected(n, [&](const auto &x) { return horse_code(x) == horse; }));
    // The horse has several runs, yet they must share a single horse entry.
    ASSERT_EQ(t.gethorses().size(), 1u);

    // With the jockey too: the horse's runs that jockey rode.
    ASSERT_EQ(t.setcondition(search.get(), n, codes.c_str(), horse.c_str(), nullptr, jockey.c_str(), nullptr, nullptr),
              0);
    // Both filters must hold for the same run. As t is reused, a match also shows that a new load
    // replaces the previous runs instead of adding to them.
    auto both = expected(n, [&](const auto &x) { return horse_code(x) == horse && jockey_code(x) == jockey; });
    ASSERT_FALSE(both.empty());
    EXPECT_EQ(loaded(t), both);

    // Only the listed races count: the first twelve.
    ASSERT_EQ(t.setcondition(search.get(), 12, codes.c_str(), nullptr, nullptr, jockey.c_str(), nullptr, nullptr), 0);
    // The same jockey's rides in races 13 to 24 must not appear.
    EXPECT_EQ(loaded(t), expected(12, [&](const auto &x) { return jockey_code(x) == jockey; }));
}

TEST_F(Loads, TheDamSireIsTheHorsesRecords)
{
    const qv::datagen::Horse &h =
        season.horses[static_cast<std::size_t>(race_of(codes.substr(0, 12))->runners[0].horse)];
    // The dam-sire is held by the horse, not the runner, so the filter depends on the horse's
    // record being found.
    std::string damsire = h.dam_sire_code;
    auto of_damsire = [&](const qv::datagen::Runner &u) {
        return season.horses[static_cast<std::size_t>(u.horse)].dam_sire_code == damsire;
    };
    Loaded t(&db);
    ASSERT_EQ(t.setcondition(nullptr, n, codes.c_str(), nullptr, nullptr, nullptr, nullptr, damsire.c_str()), 0);
    EXPECT_EQ(loaded(t), expected(n, of_damsire));

    // A horse whose record is gone is left out.
    qv::test::exec("delete from QVHORSE where UMACD = '" + h.code + "'");
    ASSERT_EQ(t.setcondition(nullptr, n, codes.c_str(), nullptr, nullptr, nullptr, nullptr, damsire.c_str()), 0);
    // The delete touches only the database. The season in memory still has the horse, so it must
    // be excluded by hand here.
    EXPECT_EQ(loaded(t), expected(n, [&](const auto &u) { return of_damsire(u) && horse_code(u) != h.code; }));
}

TEST_F(Loads, CancelledLoadsLeaveNothing)
{
    Loaded t(&db);
    // Fills the totals first, so the zero count after the cancel shows that the old runs were
    // dropped too.
    ASSERT_EQ(t.setcondition(search.get(), n, codes.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_GT(t.getracecount(), 0);
    t.setcallback(record_call);
    stop_at = 5;
    EXPECT_EQ(t.setcondition(search.get(), n, codes.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(t.getracecount(), 0);
    EXPECT_TRUE(t.gethorses().empty());
    // The cancelling call must be the last one, with no further progress reported after it.
    EXPECT_EQ(calls.back(), (std::pair<int, std::string>{5, "戦歴を検索中です"}));

    // A cancel while the horses are gathered, and one of an entity's runs.
    stop_at = 0;
    // Emptied so that the count of one below belongs to this load alone.
    calls.clear();
    EXPECT_EQ(t.setcondition(search.get(), n, codes.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(calls.size(), 1u) << "the first call cancels";
    // One entity's load has to report the value 1 for this to cancel it, whereas the race list
    // above goes 0, 5, 10.
    stop_at = 1;
    std::string horse = horse_code(race_of(codes.substr(0, 12))->runners[0]);
    EXPECT_EQ(t.setcondition(search.get(), n, codes.c_str(), horse.c_str(), nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(t.getracecount(), 0);
}

TEST_F(Loads, AFailedLookupIsNoEmptyResult)
{
    // A failed lookup skipped the race, or left no runs, without an error.
    Loaded t(&db);
    ASSERT_EQ(t.setcondition(search.get(), n, codes.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    std::string horse = horse_code(race_of(codes.substr(0, 12))->runners[0]);
    // Ends the database library's session, so each lookup from here on fails with 1002. The horse
    // code was fetched beforehand from the season in memory.
    QVB_end();
    EXPECT_EQ(t.setcondition(search.get(), n, codes.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(t.getracecount(), 0);
    // Cleared between the loads so that each 1002 comes from the call just made. The three calls
    // cover the race list, one entity's runs, and the runners read without a search.
    db.clearerror();
    EXPECT_EQ(t.setcondition(search.get(), n, codes.c_str(), horse.c_str(), nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    db.clearerror();
    EXPECT_EQ(t.setcondition(nullptr, n, codes.c_str(), nullptr, nullptr, nullptr, nullptr, "0000001"), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
}

TEST_F(Loads, TheConditionTexts)
{
    const qv::datagen::Runner &u = race_of(codes.substr(0, 12))->runners[0];
    const qv::datagen::Horse &h = season.horses[static_cast<std::size_t>(u.horse)];
    const qv::datagen::Jockey &j = season.jockeys[static_cast<std::size_t>(u.jockey)];
    Loaded t(&db);
    t.setcondstring(search.get(), h.code.c_str(), "", j.code.c_str(), "99999", nullptr);
    std::array<std::string, 12> texts;
    search->getsearchstring(texts);
    // Entries 0 to 11 repeat the search's own texts; those from 12 on name the entities passed in.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(t.condition[static_cast<std::size_t>(i)], texts[static_cast<std::size_t>(i)]) << i;
    // Guards against the loop above having compared nothing but empty texts.
    EXPECT_NE(t.condition[0], "");
    EXPECT_EQ(t.condition[12], h.name);
    EXPECT_EQ(t.condition[13], "");
    EXPECT_EQ(t.condition[14], j.name);
    EXPECT_EQ(t.condition[15], "") << "no such stable";
    // An unknown stable code gives an empty text but is not an error, unlike the failed lookup
    // below.
    EXPECT_EQ(db.geterrorcode(), 0);

    QVB_end();
    t.setcondstring(nullptr, h.code.c_str(), nullptr, nullptr, nullptr, nullptr);
    // The name is still the one set by the first call, so only the error code reveals the failure.
    EXPECT_EQ(t.condition[12], h.name) << "a failed lookup keeps the text";
    EXPECT_EQ(db.geterrorcode(), 1002);
}

} // namespace
