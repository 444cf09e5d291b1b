// The horse, sire, jockey, stable, dam-sire and name-picker searches over a
// generated season: both ways of running them, the state each call leaves,
// the run rows, and the failures with their codes.
#include "qvmodel/search/ZSearchDimSire.h"
#include "qvmodel/search/ZSearchEtcNames.h"
#include "qvmodel/search/ZSearchHorse.h"
#include "qvmodel/search/ZSearchJockey.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvmodel/search/ZSearchSire.h"
#include "qvmodel/search/ZSearchStable.h"
#include "qvmodel/tests/search_fixture.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace qv::datagen;
using rr = qv::base::rec::resultrowrec;

// The horse search with a name, a match kind and the dam and owner texts;
// every other condition is none.
int horse_exec(ZSearchHorse &s, const std::string &name, int kind, const std::string &owner = "")
{
    // The arguments go by position: after name and kind come the choices, where -1 is none, then
    // the numeric limits, where 0 is none, then the texts, where empty is none. The owner is the
    // fourth text. exec runs at once and returns the number of hits, or -1.
    return s.exec(name, kind, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "", "",
                  owner, "", "");
}
int horse_keep(ZSearchHorse &s, const std::string &name, int kind, int sex = -1, const std::string &dam = "")
{
    // Takes the same argument order as exec, with sex as the first choice and dam as the second
    // text. setparam returns 0 when the condition is kept; no rows are read until search().
    return s.setparam(name, kind, sex, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", dam,
                      "", "", "", "");
}
int sire_exec(ZSearchSire &s, const std::string &name, int kind, bool kept = false, const std::string &birthplace = "")
{
    // Both calls take the same arguments, so one helper can run a condition either way. The result
    // differs: a count from exec, 0 from setparam.
    return kept ? s.setparam(name, kind, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, "", "", birthplace)
                : s.exec(name, kind, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, "", "", birthplace);
}
int jockey_exec(ZSearchJockey &s, const std::string &name, int kind, bool kept = false)
{
    return kept ? s.setparam(name, kind, -1, -1, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "")
                : s.exec(name, kind, -1, -1, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
}
int stable_exec(ZSearchStable &s, int centre, bool kept = false)
{
    // An empty name with match kind 1 restricts nothing, which leaves the training centre as the
    // one condition.
    return kept ? s.setparam("", 1, centre, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
                : s.exec("", 1, centre, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

std::set<std::string> codes_of(ZSearchStable &s)
{
    // A set makes the comparison independent of the order in which the rows arrive.
    std::set<std::string> codes;
    for (int i = 0; i < s.get_list_cnt(); ++i)
        codes.insert(s.result(i)->getcode());
    return codes;
}

class EntitySearches : public qv::test::SeasonInstallation {
protected:
    // A fatal failure in the base SetUp ends just that function, not this one, so it has to be
    // asked for before the season is registered on a half-made installation.
    void SetUp() override
    {
        SeasonInstallation::SetUp();
        if (!HasFatalFailure())
            register_season(8);
    }
    const Horse &horse(std::size_t i) const { return season.horses[i]; }
    // The runs of a horse in the season.
    int runs_of(const std::string &code) const
    {
        // Counted from the generated races, not from the database, so that it can serve as the
        // expected value for the run rows.
        int n = 0;
        for (const Race &r : season.races)
            for (const Runner &u : r.runners)
                n += season.horses[static_cast<std::size_t>(u.horse)].code == code;
        return n;
    }
};

TEST_F(EntitySearches, HorseByNameAtOnceAndKept)
{
    ZSearchHorse s(&db);
    const Horse &h = horse(3);
    // An old error is planted first; otherwise the zero checked below could simply mean that none
    // had been set.
    db.seterror(1004, "", 0);
    ASSERT_EQ(horse_exec(s, h.name, 3), 1);
    EXPECT_EQ(s.result(0)->getcode(), h.code);
    EXPECT_EQ(s.result(0)->getname(), h.name);
    EXPECT_EQ(db.geterrorcode(), 0) << "a found result clears the error";
    EXPECT_EQ(s.getcommand(), "") << "exec keeps no command";

    // The kept condition: the rows of the earlier result stay until search.
    ASSERT_EQ(horse_keep(s, horse(4).name, 3), 0);
    // The kept command is a list of key=value items joined by "&", here the name and the match
    // kind. Conditions without a value are left out of it.
    EXPECT_EQ(s.getcommand(), "N=" + horse(4).name + "&T=3");
    EXPECT_EQ(s.get_list_cnt(), 1);
    EXPECT_EQ(s.result(0)->getcode(), h.code);
    ASSERT_EQ(s.search(), 1);
    EXPECT_EQ(s.result(0)->getcode(), horse(4).code);
    // An index outside the list on either side gives null; with one row the valid index is 0.
    EXPECT_EQ(s.result(-1), nullptr);
    EXPECT_EQ(s.result(1), nullptr);
}

TEST_F(EntitySearches, HorseStateRules)
{
    ZSearchHorse s(&db);
    EXPECT_EQ(s.search(), -1) << "no condition";
    EXPECT_EQ(db.geterrorcode(), 0) << "nothing reported";
    ASSERT_EQ(horse_exec(s, horse(0).name, 3), 1);
    // The address of the result block is remembered to show that a failed call leaves the very
    // same block in place and not an equal copy.
    void *block = s.getorgdata();

    // The calls are stored as functions because they must run one at a time inside the loop, each
    // after the error has been cleared.
    struct Case {
        const char *name;
        int result, error;
        std::function<int()> run;
    };
    // The first two are refused while the arguments are checked, with 1004; the other two get past
    // that and fail later, with 1002. The owner "X&N=Y" is refused because "&" separates items, so
    // it would smuggle in a second name condition.
    const std::vector<Case> failures = {
        {"match kind 5", -1, 1004, [&] { return horse_exec(s, "", 5); }},
        {"an owner that would add an item", -1, 1004, [&] { return horse_exec(s, "", 1, "X&N=Y"); }},
        {"a query the lookup fails (an item too long to parse)", -1, 1002,
         [&] { return horse_exec(s, std::string(100, 'a'), 1); }},
        {"a kept condition the builder refuses", -1, 1002, [&] { return horse_keep(s, std::string(100, 'a'), 1); }},
    };
    for (const Case &c : failures) {
        // Clearing before each call makes sure the code read afterwards belongs to this case and
        // not to the one before it.
        db.clearerror();
        EXPECT_EQ(c.run(), c.result) << c.name;
        EXPECT_EQ(db.geterrorcode(), c.error) << c.name;
        EXPECT_EQ(s.get_list_cnt(), 1) << c.name << ": the rows stay";
        EXPECT_EQ(s.getorgdata(), block) << c.name;
    }
    EXPECT_EQ(s.getcommand(), "") << "no condition was kept";

    // No hit: rows, result block and run rows are gone.
    ASSERT_NE(s.getothercode(), nullptr);
    EXPECT_EQ(horse_exec(s, "ンンンンン", 3), 0);
    EXPECT_EQ(s.get_list_cnt(), 0);
    EXPECT_EQ(s.getorgdata(), nullptr);
    EXPECT_EQ(s.getzoldata(), nullptr);
    EXPECT_EQ(s.getothercode(), nullptr);

    // A database object that was not opened gives -1 with code 1001; with no database object at
    // all there is nowhere to put a code, and -1 is the whole answer.
    ZHorseDB closed;
    ZSearchHorse not_open(&closed);
    EXPECT_EQ(horse_exec(not_open, "", 1), -1);
    EXPECT_EQ(closed.geterrorcode(), 1001);
    EXPECT_EQ(not_open.exec2mothercode("0000001"), -1);
    ZSearchHorse no_database(nullptr);
    EXPECT_EQ(horse_exec(no_database, "", 1), -1);
}

TEST_F(EntitySearches, HorseRunRowsAndTheirHorses)
{
    ZSearchHorse s(&db);
    const Horse &h = horse(5);
    ASSERT_EQ(horse_exec(s, h.name, 3), 1);
    void *runs = s.getothercode();
    ASSERT_NE(runs, nullptr);
    // The block belongs to the current result and is made on the first request. A later search
    // without hits drops it, so the pointer must not be kept across searches.
    EXPECT_EQ(s.getothercode(), runs) << "made once per result";
    EXPECT_EQ(get_rec_size(runs), runs_of(h.code));
    qv::Records<const rr> rows(runs);
    ASSERT_GT(rows.size(), 0);
    // The horse code is the first seven bytes of the row's UMACD field, so the field is cut before
    // comparing.
    EXPECT_EQ(rows[0].bytes(rr::UMACD).substr(0, 7), h.code);

    ZSearchHorse back(&db);
    // The same rows are read in two ways: the horse search folds them to one row per horse, here
    // 1, while the runner search below gives one row per run.
    ASSERT_EQ(back.execcd(runs), 1) << "the distinct horses of the rows";
    EXPECT_EQ(back.result(0)->getcode(), h.code);
    ZSearchRaceHorse runners(&db);
    EXPECT_EQ(runners.execcd(runs), runs_of(h.code));
    EXPECT_EQ(runners.result(0)->horsecode, h.code);
}

TEST_F(EntitySearches, HorseResultBlocksAndOffspring)
{
    ZSearchHorse s(&db);
    ASSERT_EQ(horse_exec(s, horse(1).name, 3), 1);
    // For the horse search a null block is a harmless call that returns 0 and keeps the rows; the
    // sire and jockey searches answer it with -1 and 1002.
    EXPECT_EQ(s.setzoldata(nullptr), 0) << "nothing changes";
    EXPECT_EQ(s.get_list_cnt(), 1);
    // A block with no records is accepted and replaces the result, which leaves zero rows and no
    // block. The test does not release it after the successful call.
    EXPECT_EQ(s.setzoldata(static_cast<_tagQVBUMAREC *>(alloc_data(593, 0))), 0);
    EXPECT_EQ(s.get_list_cnt(), 0) << "an empty block drops the result";
    EXPECT_EQ(s.getorgdata(), nullptr);

    const std::string dam = horse(2).dam_code;
    // Counts the season's horses with the same dam code; horse(2) is one of them, so the number is
    // at least 1.
    int offspring = static_cast<int>(
        std::count_if(season.horses.begin(), season.horses.end(), [&](const Horse &x) { return x.dam_code == dam; }));
    EXPECT_EQ(s.exec2mothercode(dam), offspring);
    db.clearerror();
    EXPECT_EQ(s.exec2mothercode(""), -1);
    EXPECT_EQ(db.geterrorcode(), 0) << "an empty code is not reported";
    // The refused call leaves the offspring found just before in place.
    EXPECT_EQ(s.get_list_cnt(), offspring);
}

TEST_F(EntitySearches, HorseKeptConditionsJoined)
{
    const Horse &a = horse(6), &b = horse(7);
    ZSearchHorse first(&db), second(&db), joined(&db);
    ASSERT_EQ(horse_keep(first, a.name, 3), 0);
    // The sex argument takes one bit for each sex: code "0" gives 1, "1" gives 2 and the remaining
    // one 4. Using the horse's own sex makes both conditions true of the same horse.
    ASSERT_EQ(horse_keep(second, "", 1, a.sex == "0" ? 1 : a.sex == "1" ? 2 : 4), 0);
    EXPECT_EQ(joined.remake_param(1), -1) << "no kept command";
    EXPECT_EQ(joined.remake_param(0), 0);

    // With 0 as second argument the condition is added to those already there. The joined search
    // holds a copy, so first can be changed later without affecting it.
    joined.addparam(first.getparam(), 0);
    EXPECT_NE(joined.getparam(), first.getparam()) << "a copy";
    ASSERT_EQ(joined.search(), 1);
    joined.addparam(second.getparam(), 0);
    EXPECT_EQ(joined.search(), 1) << "the name and the horse's own sex";
    ZSearchHorse other(&db);
    // Conditions are joined by "and": name a, a's sex and name b cannot all hold for one horse, so
    // the count falls to 0.
    ASSERT_EQ(horse_keep(other, b.name, 3), 0);
    joined.addparam(other.getparam(), 0);
    EXPECT_EQ(joined.search(), 0) << "two names together match nothing";
    // With 1 the earlier conditions are dropped before this one is added, so horse b is found
    // again.
    joined.addparam(other.getparam(), 1);
    ASSERT_EQ(joined.search(), 1) << "reset: the given condition alone";
    EXPECT_EQ(joined.result(0)->getcode(), b.code);

    // Over the runner results, for joining with race conditions.
    ASSERT_EQ(first.remake_param(1), 0);
    EXPECT_EQ(first.getcommand(), "N=" + a.name + "&T=3&UDS=1");
    // The call appends its item without looking for an earlier one, so a second call leaves UDS=1
    // twice. Call it once per kept condition.
    ASSERT_EQ(first.remake_param(1), 0);
    EXPECT_EQ(first.getcommand(), "N=" + a.name + "&T=3&UDS=1&UDS=1");
}

TEST_F(EntitySearches, SireListBirthplaceAndBlocks)
{
    ZSearchSire s(&db);
    int all = sire_exec(s, "", 1);
    ASSERT_GT(all, 0);
    EXPECT_EQ(all, static_cast<int>(season.sires.size()));
    const Sire &sire = season.sires[2];
    // Keeping a condition does not touch the rows, so the full sire list is still loaded while the
    // refusals below are checked.
    ASSERT_EQ(sire_exec(s, sire.name, 3, true), 0);
    std::string kept = s.getcommand();
    // Both the text and the address of the kept condition are saved, to show that a refused call
    // neither edits nor replaces it.
    _tagSCMD *condition = s.getparam();

    // A birthplace that names no birthplace: -1, nothing reported, nothing changed.
    db.clearerror();
    EXPECT_EQ(sire_exec(s, "", 1, true, "どこにもない"), -1);
    EXPECT_EQ(sire_exec(s, "", 1, false, "どこにもない"), -1);
    EXPECT_EQ(db.geterrorcode(), 0);
    EXPECT_EQ(s.getcommand(), kept);
    EXPECT_EQ(s.getparam(), condition);
    EXPECT_EQ(s.get_list_cnt(), all) << "the earlier result stays";

    // Here 0 means that there was nothing to do: the command stays as it was, unlike the horse
    // search, where UDS=1 is added.
    EXPECT_EQ(s.remake_param(1), 0) << "no runner-table form";
    EXPECT_EQ(s.getcommand(), kept);
    ASSERT_EQ(s.search(), 1);
    EXPECT_EQ(s.result(0)->getcode(), sire.code);
    EXPECT_NE(s.getothercode(), nullptr) << "the runs of its offspring";

    // A null block is an error here, yet the loaded row stays.
    EXPECT_EQ(s.setzoldata(nullptr), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(s.get_list_cnt(), 1);
}

TEST_F(EntitySearches, JockeyDeletesItsRowsFirst)
{
    ZSearchJockey s(&db);
    int all = jockey_exec(s, "", 1);
    ASSERT_EQ(all, static_cast<int>(season.jockeys.size()));
    // Held to show that rows and result block go separately in this class: after a refused call
    // the count is 0 while this block is still there.
    void *block = s.getorgdata();

    EXPECT_EQ(jockey_exec(s, "", 0), -1);
    EXPECT_EQ(db.geterrorcode(), 1004);
    EXPECT_EQ(s.get_list_cnt(), 0) << "the rows went before the match kind was read";
    EXPECT_EQ(s.getorgdata(), block) << "the result block stays";

    ASSERT_EQ(jockey_exec(s, "", 1), all);
    // Keeping a condition deletes the rows too, so between setparam and search the list is empty;
    // the horse and sire searches keep theirs.
    ASSERT_EQ(jockey_exec(s, season.jockeys[0].name, 3, true), 0);
    EXPECT_EQ(s.get_list_cnt(), 0);
    EXPECT_EQ(s.getcommand().substr(0, 3), "NK=") << "a written name";
    ASSERT_EQ(s.search(), 1);
    EXPECT_EQ(s.result(0)->getcode(), season.jockeys[0].code);

    EXPECT_EQ(s.setzoldata(nullptr), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(s.get_list_cnt(), 0);
    EXPECT_NE(s.getorgdata(), nullptr);

    ZHorseDB closed;
    ZSearchJockey not_open(&closed);
    // Ownership passes to the search only if it accepts the block. The call is refused because the
    // database is not open, so the test still owns the records and has to release them.
    void *records = alloc_data(257, 0);
    EXPECT_EQ(not_open.setzoldata(static_cast<_tagJOCKEYREC *>(records)), -1);
    EXPECT_EQ(closed.geterrorcode(), 1001);
    release_data(records); // not taken
}

TEST_F(EntitySearches, StablesByTrainingCentreInBothSyntaxes)
{
    ZSearchStable s(&db);
    ASSERT_EQ(stable_exec(s, -1), static_cast<int>(season.stables.size())) << "the full stable list";
    for (int centre : {3, 4, 8, 12}) {
        // The immediate result is stored as a count and a set of codes before the kept form runs,
        // because both use the same search object and the second replaces the rows of the first.
        int at_once = stable_exec(s, centre);
        std::set<std::string> found = codes_of(s);
        ASSERT_EQ(stable_exec(s, centre, true), 0);
        EXPECT_EQ(s.search(), at_once) << centre;
        EXPECT_EQ(codes_of(s), found) << centre;
    }
    // The loop shows that the two forms agree with each other; this part checks one of them
    // against the generated stables, where centre code "1" corresponds to the argument 4.
    std::set<std::string> ritto;
    for (const Stable &t : season.stables)
        if (t.centre == "1")
            ritto.insert(t.code);
    stable_exec(s, 4);
    EXPECT_EQ(codes_of(s), ritto);
}

TEST_F(EntitySearches, DamSiresAndNamePickers)
{
    ZSearchDimSire dams(&db);
    int all = dams.exec("", 1);
    ASSERT_GT(all, 0);
    std::string name = dams.result(0)->getname();
    // Match kinds 0 and 5 lie on either side of the accepted range. Both are refused before the
    // rows are touched, so the last row of the full list can still be read.
    EXPECT_EQ(dams.exec("", 5), -1);
    EXPECT_EQ(db.geterrorcode(), 1004);
    EXPECT_EQ(dams.exec("", 0), -1);
    ASSERT_NE(dams.result(all - 1), nullptr) << "the earlier rows stay";
    // More than one dam sire may carry the name, so the count is a lower bound.
    EXPECT_GE(dams.exec(name, 3), 1);
    EXPECT_EQ(dams.result(0)->getname(), name);

    ZSearchEtcNames names(&db);
    for (int kind = 2; kind <= 7; ++kind) {
        int n = names.exec(kind, nullptr);
        EXPECT_GT(n, 0) << kind;
        // EXPECT_GT does not end the test, so an empty list has to be skipped here before
        // result(0) is used.
        if (n <= 0)
            continue;
        std::string first = names.result(0)->getname();
        // Kinds 5 and 6 list names without codes; the other four offer a code with each name.
        EXPECT_EQ(names.result(0)->iscode(), kind != 5 && kind != 6) << kind;
        // The prefix is cut from a name in the list, so the narrowed search must find at least
        // that one, and it cannot find more than the full list held.
        std::string prefix = qv::cp932_cut(first, 2);
        int narrowed = names.exec(kind, prefix.c_str());
        EXPECT_GE(narrowed, 1) << kind;
        EXPECT_LE(narrowed, n) << kind;
        for (int i = 0; i < narrowed; ++i)
            EXPECT_EQ(names.result(i)->getname().substr(0, prefix.size()), prefix) << kind;
        // This picker replaces its rows even when nothing matches, so result(0) is null afterwards
        // and not the last hit of the narrowed list.
        EXPECT_EQ(names.exec(kind, (first + "ン").c_str()), 0) << kind << ": a prefix longer than every name";
        EXPECT_EQ(names.result(0), nullptr) << "the earlier rows are deleted";
    }
    EXPECT_EQ(names.exec(7, nullptr) > 0 && names.result(0)->getcode().size() == 3, true) << "codes such as 001";
    // A kind the picker does not list gives 0 and not -1.
    EXPECT_EQ(names.exec(9, nullptr), 0);
}

} // namespace
