// The drill-down between search results over a generated season: every
// ordered pair of kinds narrowed by the cross search, with the argument
// searches unchanged afterwards, and the kept conditions of two searches
// joined and run.
#include "qvmodel/search/ZSearchDown.h"
#include "qvmodel/tests/search_fixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace qv::datagen;

int horse_exec(ZSearchHorse &s, const std::string &name, int kind, bool kept = false)
{
    // Both calls take the same arguments: -1 leaves a set unrestricted, 0 switches a comparison
    // off. exec runs the search at once and returns the number of rows; setparam only keeps the
    // condition and returns 0, so the two results must not be checked alike.
    return kept ? s.setparam(name, kind, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "",
                             "", "", "", "", "")
                : s.exec(name, kind, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "",
                         "", "", "", "");
}

// What the rows of a search show, and the bytes of its result block: both
// must be as they were after a cross search read the block.
template <class S> std::string snapshot(S *s)
{
    // The rows are joined in list order, so a reordering shows up as a change just as a lost row
    // does.
    std::string out;
    for (int i = 0; i < s->get_list_cnt(); ++i) {
        if constexpr (std::is_same_v<S, ZSearchRaceHorse>)
            out += s->result(i)->racecode + s->result(i)->horsecode;
        else
            out += s->result(i)->getcode();
        // Row types without a record skip this at compile time, which lets one template serve all
        // the searches.
        if constexpr (requires { s->result(i)->getrecord(); })
            out += std::string(reinterpret_cast<const char *>(s->result(i)->getrecord()), 7);
    }
    if constexpr (!std::is_same_v<S, ZSearchDetailRace>) {
        // The length is given explicitly because the block is binary and may hold zero bytes, at
        // which a plain string append would stop. A search without a block adds nothing.
        if (void *b = s->getorgdata())
            out.append(static_cast<const char *>(b), static_cast<std::size_t>(get_rec_size(b) * qv::record_size_of(b)));
    }
    return out;
}

class SearchDown : public qv::test::SeasonInstallation {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be asked for before the season is registered.
        SeasonInstallation::SetUp();
        if (!HasFatalFailure())
            register_season(4);
    }
    _tagZDetailRaceInfo year() const
    {
        // The whole of 2002, with 1023 for all places and 0 for any race number, so the dates
        // alone restrict the search.
        _tagZDetailRaceInfo i{};
        i.date = {20020101, 20021231, 1023, 0};
        return i;
    }
    // A race search holding one race of the season.
    void one_race(ZSearchDetailRace &s, const Race &r)
    {
        // One record of 12 bytes, the bare race code without a terminator. release gives up the
        // local ownership, so the block isn't freed when this helper ends. A failed assertion
        // leaves the helper only; the calling test goes on.
        qv::Block code = qv::Block::alloc(12, 1);
        std::memcpy(code.data(), r.key.race_code().data(), 12);
        ASSERT_EQ(s.setzoldata(static_cast<_tagRACECODEREC *>(code.release())), 1);
    }
    std::set<std::string> codes(ZSearchHorse *s)
    {
        // A set drops order and repeats, so results can be compared with expected horses whatever
        // order the search returns.
        std::set<std::string> out;
        for (int i = 0; i < s->get_list_cnt(); ++i)
            out.insert(s->result(i)->getcode());
        return out;
    }
};

TEST_F(SearchDown, EveryPairNarrowsAndLeavesItsArgumentsAsTheyWere)
{
    ZSearchHorse horses(&db);
    ZSearchSire sires(&db);
    ZSearchJockey jockeys(&db);
    ZSearchStable stables(&db);
    ZSearchDetailRace races(&db);
    ZSearchRaceHorse runs(&db);
    ASSERT_GT(horse_exec(horses, "", 1), 0);
    ASSERT_GT(sires.exec("", 1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, "", "", ""), 0);
    ASSERT_GT(jockeys.exec("", 1, -1, -1, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""), 0);
    ASSERT_GT(stables.exec("", 1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    _tagZDetailRaceInfo all = year();
    // The race search must have its parameters before getparam passes them to the runner search
    // below, which takes its period from them.
    ASSERT_EQ(races.setparam(0, &all, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    ASSERT_EQ(races.search(), static_cast<int>(season.races.size()));
    runs.addparam(races.getparam(), 0);
    ASSERT_EQ(runs.search(1), static_cast<int>(season.runner_count()));

    auto searches = std::make_tuple(&runs, &races, &stables, &jockeys, &sires, &horses);
    // The searches have different types, so the function is instantiated for each through a fold
    // over the tuple. The comma fold goes from left to right, which keeps the snapshots before and
    // after in the same order.
    auto each = [&](auto f) { std::apply([&](auto *...s) { (f(s), ...); }, searches); };
    std::vector<std::string> before;
    each([&](auto *s) { before.push_back(snapshot(s)); });

    ZSearchDown down(&db);
    int pairs = 0;
    each([&](auto *first) {
        each([&](auto *second) {
            // The overload follows the types of both arguments, and the pairs include a search
            // narrowed by itself. The result has the type of the first argument and belongs to the
            // caller.
            auto *made = down.exec(first, second);
            ASSERT_NE(made, nullptr) << pairs;
            EXPECT_NE(made, first);
            EXPECT_GT(made->get_list_cnt(), 0) << "pair " << pairs << ": everything is related to something";
            delete made;
            ++pairs;
        });
    });
    // Six searches squared. An assertion that fails inside the inner lambda leaves only that
    // lambda and skips the increment, so this count also reveals a pair that was given up.
    EXPECT_EQ(pairs, 36);
    std::vector<std::string> after;
    each([&](auto *s) { after.push_back(snapshot(s)); });
    EXPECT_EQ(after, before) << "no argument's rows or block moved";
}

TEST_F(SearchDown, CrossSearchesOfOneRace)
{
    const Race &r = season.races[5];
    ZSearchDetailRace race(&db);
    one_race(race, r);
    ZSearchHorse all(&db);
    ASSERT_GT(horse_exec(all, "", 1), 0);
    ZSearchDown down(&db);

    // The first argument is what gets narrowed and the second is the filter: all horses, cut down
    // to those that ran in the race.
    std::unique_ptr<ZSearchHorse> ran(down.exec(&all, &race));
    ASSERT_NE(ran, nullptr);
    std::set<std::string> expected;
    for (const Runner &u : r.runners)
        expected.insert(season.horses[static_cast<std::size_t>(u.horse)].code);
    EXPECT_EQ(codes(ran.get()), expected);

    // The races of one of those horses, and its runs.
    const Horse &h = season.horses[static_cast<std::size_t>(r.runners[0].horse)];
    ZSearchHorse one(&db);
    ASSERT_EQ(horse_exec(one, h.name, 3), 1);
    ZSearchDetailRace every(&db);
    _tagZDetailRaceInfo all_year = year();
    ASSERT_GT(every.execrace(0, &all_year, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    std::unique_ptr<ZSearchDetailRace> its(down.exec(&every, &one));
    ASSERT_NE(its, nullptr);
    int runs = 0;
    // The expected number comes from the generated data, not from another query. It adds up runs
    // but is compared with races, which agrees as long as a horse runs at most once in a race.
    for (const Race &x : season.races)
        for (const Runner &u : x.runners)
            runs += season.horses[static_cast<std::size_t>(u.horse)].code == h.code;
    EXPECT_EQ(its->getracecount(), runs);

    // Nothing to narrow: an empty first search gives an empty new one.
    ZSearchHorse none(&db);
    std::unique_ptr<ZSearchHorse> empty(down.exec(&none, &race));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->get_list_cnt(), 0);
}

TEST_F(SearchDown, KeptConditionsJoined)
{
    const Horse &h = season.horses[10];
    const Sire &sire = season.sires[static_cast<std::size_t>(h.sire)];
    ZSearchHorse horse(&db);
    // Only the condition is kept here; no rows exist until the joined search runs it.
    ASSERT_EQ(horse_exec(horse, h.name, 3, true), 0);
    ZSearchSire its_sire(&db), other_sire(&db);
    ASSERT_EQ(its_sire.setparam(sire.name, 3, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, "", "", ""), 0);
    // The next sire, wrapping round at the end of the list. The season needs at least two sires,
    // or this would be the horse's own sire and the empty result below would fail.
    const Sire &other = season.sires[(static_cast<std::size_t>(h.sire) + 1) % season.sires.size()];
    ASSERT_EQ(other_sire.setparam(other.name, 3, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, "", "", ""), 0);
    ZSearchDown down(&db);

    std::unique_ptr<ZSearchHorse> both(down.search(&horse, &its_sire));
    ASSERT_NE(both, nullptr);
    // The conditions are joined with and: the horse's name and its own sire leave one row, and the
    // other sire leaves none.
    ASSERT_EQ(both->get_list_cnt(), 1);
    EXPECT_EQ(both->result(0)->getcode(), h.code);
    std::unique_ptr<ZSearchHorse> neither(down.search(&horse, &other_sire));
    ASSERT_NE(neither, nullptr) << "returned also when it finds nothing";
    EXPECT_EQ(neither->get_list_cnt(), 0);

    // A first search without a condition: the second's alone.
    ZSearchHorse blank(&db);
    std::unique_ptr<ZSearchHorse> second_only(down.search(&blank, &horse));
    ASSERT_EQ(second_only->get_list_cnt(), 1);

    // A race or runner search joined with an entity search makes the
    // entity's condition over the runner results, each time.
    ZSearchDetailRace races(&db);
    _tagZDetailRaceInfo all = year();
    ASSERT_EQ(races.setparam(0, &all, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    std::unique_ptr<ZSearchDetailRace> its_races(down.search(&races, &horse));
    std::unique_ptr<ZSearchDetailRace> again(down.search(&races, &horse));
    // Each of the two joins above added its own UDS=1 to the horse search's kept condition, so
    // search changes its argument where exec does not. The check has to come before the runner
    // join further down, which uses the same horse search.
    EXPECT_EQ(horse.getcommand(), "N=" + h.name + "&T=3&UDS=1&UDS=1");
    int runs = 0;
    for (const Race &x : season.races)
        for (const Runner &u : x.runners)
            runs += season.horses[static_cast<std::size_t>(u.horse)].code == h.code;
    ASSERT_GT(runs, 0);
    EXPECT_EQ(its_races->getracecount(), runs);

    ZSearchRaceHorse runners(&db);
    runners.addparam(races.getparam(), 0);
    std::unique_ptr<ZSearchRaceHorse> its_runs(down.search(&runners, &horse));
    ASSERT_EQ(its_runs->get_list_cnt(), runs);
    EXPECT_EQ(its_runs->result(0)->horsecode, h.code);

    // The sire condition keeps its own form (the joined search reads the sire
    // of each run's horse): the races its offspring ran.
    std::string kept = its_sire.getcommand();
    std::unique_ptr<ZSearchDetailRace> sire_races(down.search(&races, &its_sire));
    ASSERT_NE(sire_races, nullptr);
    EXPECT_EQ(its_sire.getcommand(), kept);
    int offspring_races = 0;
    // any_of counts a race once however many offspring of the sire ran in it, as the joined race
    // search must do too.
    for (const Race &x : season.races)
        offspring_races += std::any_of(x.runners.begin(), x.runners.end(), [&](const Runner &u) {
            return season.horses[static_cast<std::size_t>(u.horse)].sire == h.sire;
        });
    EXPECT_EQ(sire_races->getracecount(), offspring_races);

    // Race with race, runner with race: no remaking.
    ZSearchDetailRace first_day(&db);
    _tagZDetailRaceInfo day{};
    // The same date at both ends makes a period of one day. Joined with the whole year, only the
    // races of that day remain.
    day.date = {season.days[0].date, season.days[0].date, 1023, 0};
    ASSERT_EQ(first_day.setparam(0, &day, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    std::unique_ptr<ZSearchDetailRace> day_races(down.search(&races, &first_day));
    EXPECT_EQ(day_races->getracecount(), static_cast<int>(season.days[0].races.size()));
    std::unique_ptr<ZSearchRaceHorse> day_runs(down.search(&runners, &first_day));
    int day_runners = 0;
    for (int ri : season.days[0].races)
        day_runners += static_cast<int>(season.races[static_cast<std::size_t>(ri)].runners.size());
    EXPECT_EQ(day_runs->get_list_cnt(), day_runners);
}

} // namespace
