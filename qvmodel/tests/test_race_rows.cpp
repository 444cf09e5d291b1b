// The rows of the detailed race search made when shown: the same rows, in
// the same order and with every text, as rows made from the whole records
// the race lookup returns, on the real races and on a generated decade with
// several meetings a day; asked in any order, across pages, after rows are
// deleted; a race gone since the search, a closed database, an empty result.
#include "qvmodel/objects/internal.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/search_commands.h"
#include "qvmodel/tests/search_fixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using rm = qv::base::rec::racermrec;

_tagZDetailRaceInfo period(int from, int to, int places = 1023, int race = 0)
{
    _tagZDetailRaceInfo i{};
    i.date = {from, to, places, race};
    return i;
}

// One search of the table: its conditions, the records after info optional.
struct Search {
    const char *name;
    _tagZDetailRaceInfo info;
    std::optional<_tagZDetailRaceDistEtc> dist = {};
    std::optional<_tagZDetailRaceAgeEtc> age = {};
    std::optional<_tagZDetailRaceBetEtc> bet = {};

    qv::model::RaceConditions conditions() const
    {
        return {0, &info, dist ? &*dist : nullptr, age ? &*age : nullptr, bet ? &*bet : nullptr, nullptr, 0, 0};
    }
    int run(ZSearchDetailRace &s) const
    {
        qv::model::RaceConditions c = conditions();
        return s.execrace(c.kind, c.info, c.dist, c.age, c.bet, c.pace, c.tosu, c.incidents);
    }
    // The texts of the rows made from every whole record of the race lookup,
    // in row order.
    std::vector<std::string> whole_rows(ZHorseDB *db) const
    {
        std::string command;
        EXPECT_EQ(qv::model::race_command(conditions(), qv::model::Syntax::immediate, command), 0) << name;
        qv::Block races(get_race2cmd_nk(command.c_str()));
        EXPECT_TRUE(races) << name;
        std::vector<ZRaceList> rows;
        for (int i = 0; i < races.count(); ++i)
            rows.emplace_back(db, reinterpret_cast<const _tagRACERMREC *>(races.record(i)), false);
        std::stable_sort(rows.begin(), rows.end());
        std::vector<std::string> texts;
        for (const ZRaceList &r : rows)
            texts.push_back(qv::test::race_row_texts(r));
        return texts;
    }
};

// The rows asked from the last to the first, and each asked twice: the same
// object, holding the texts of the whole rows.
void expect_whole_rows(ZHorseDB &db, const Search &search, int at_least)
{
    std::vector<std::string> want = search.whole_rows(&db);
    ASSERT_GE(static_cast<int>(want.size()), at_least) << search.name;
    ZSearchDetailRace s(&db);
    ASSERT_EQ(search.run(s), static_cast<int>(want.size())) << search.name;
    std::vector<ZRaceList *> made(want.size());
    for (int i = s.getracecount() - 1; i >= 0; --i) {
        made[static_cast<std::size_t>(i)] = s.result(i);
        ASSERT_NE(made[static_cast<std::size_t>(i)], nullptr) << search.name << " row " << i;
        ASSERT_EQ(qv::test::race_row_texts(*s.result(i)), want[static_cast<std::size_t>(i)])
            << search.name << " row " << i;
    }
    for (int i = 0; i < s.getracecount(); ++i)
        ASSERT_EQ(s.result(i), made[static_cast<std::size_t>(i)]) << "a row made stays: " << search.name;
    EXPECT_EQ(s.result(s.getracecount()), nullptr);
    EXPECT_EQ(s.result(-1), nullptr);
}

// The searches of the table over a period; two of the places raced on.
std::vector<Search> searches(int first, int last, int two_places)
{
    Search all{"every race", period(first, last)};
    Search places{"two places, the main races", period(first, last, two_places, 100)};
    Search last_races{"the last races", period(first, last, 1023, 101)};
    Search distance{"1600 to 2000 m on turf", period(first, last)};
    distance.dist = _tagZDetailRaceDistEtc{1600, 2000, 1, 63, -1, -1};
    Search classes{"three-year-olds of three classes", period(first, last)};
    classes.age = _tagZDetailRaceAgeEtc{2, 0x1 | 0x2 | 0x20};
    Search payouts{"win 300 to 1500 yen, quinella from 1000", period(first, last)};
    payouts.bet = _tagZDetailRaceBetEtc{};
    payouts.bet->pay[0][0] = 300, payouts.bet->pay[0][1] = 1500;
    payouts.bet->pay[3][0] = 1000, payouts.bet->pay[3][1] = 9999999;
    return {all, places, last_races, distance, classes, payouts};
}

class RealRaceRows : public qv::test::RealRaces {
protected:
    void SetUp() override
    {
        RealRaces::SetUp();
        if (!HasFatalFailure() && !IsSkipped())
            register_days();
    }
};

TEST_F(RealRaceRows, TheRowsShownAreTheRowsOfTheWholeRecords)
{
    for (const Search &s : searches(20260101, 20261231, 0x10 | 0x100))
        expect_whole_rows(db, s, s.name == std::string("every race") ? 738 : 1);
}

// A row deleted before the rows after it were made: those come from their
// own codes, across the page they were in.
TEST_F(RealRaceRows, DeletedRowsBeforeTheRowsAreMade)
{
    Search all{"every race", period(20260101, 20261231)};
    std::vector<std::string> want = all.whole_rows(&db);
    ZSearchDetailRace s(&db);
    ASSERT_EQ(all.run(s), 738);
    s.delete_result(150);
    s.delete_result(0);
    want.erase(want.begin() + 150);
    want.erase(want.begin());
    ASSERT_EQ(s.getracecount(), 736);
    for (int i : {99, 98, 100, 0, 735, 148, 149})
        EXPECT_EQ(qv::test::race_row_texts(*s.result(i)), want[static_cast<std::size_t>(i)]) << i;
}

// A race removed after the search keeps its row, of its code alone; a
// closed database gives no row (1002), and the row comes once it is open.
TEST_F(RealRaceRows, ARaceGoneSinceTheSearchAndAClosedDatabase)
{
    Search all{"every race", period(20260101, 20261231)};
    std::vector<std::string> want = all.whole_rows(&db);
    ZSearchDetailRace s(&db);
    ASSERT_EQ(all.run(s), 738);
    std::string gone = want[5].substr(0, 12);
    qv::test::exec("delete from QVSEI1 where RACECD = '" + gone + "'");
    ZRaceList *row = s.result(5);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getcode(), gone);
    EXPECT_EQ(row->getname(), "");
    EXPECT_EQ(qv::test::race_row_texts(*s.result(6)), want[6]);

    db.term();
    db.clearerror();
    EXPECT_EQ(s.result(300), nullptr);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(s.getracecount(), 738) << "the codes stay";
    open();
    ASSERT_NE(s.result(300), nullptr);
    EXPECT_EQ(qv::test::race_row_texts(*s.result(300)), want[300]);
}

TEST_F(RealRaceRows, AnEmptyResult)
{
    ZSearchDetailRace s(&db);
    Search none{"a year without races", period(20250101, 20251231)};
    ASSERT_EQ(none.run(s), 0);
    EXPECT_EQ(s.result(0), nullptr);
    EXPECT_EQ(s.getorgdata(), nullptr);
    EXPECT_EQ(s.getcodelistptr(), nullptr);
    EXPECT_EQ(s.getothercode(), nullptr);
}

// Ten seasons over one population, three meetings a day, so that a day's
// places and races are ordered across meetings and a result spans pages.
class DecadeRaceRows : public qv::test::SeasonInstallation {
protected:
    void register_decade()
    {
        qv::datagen::SeasonOptions o;
        o.seed = 11;
        o.year = 2010;
        o.race_days = 6;
        o.meetings_per_day = 3;
        o.races_per_meeting = 12;
        o.jockeys = 24, o.stables = 20, o.sires = 12;
        qv::test::register_seasons(dir, qv::datagen::make_seasons(o, 10), {4});
        QVB_commit(1);
    }
};

TEST_F(DecadeRaceRows, TheRowsShownAreTheRowsOfTheWholeRecords)
{
    register_decade();
    qv::Block races(get_race2cmd_nk("TF=20100101&TT=20191231"));
    ASSERT_GT(races.count(), 0);
    int places = 0;
    for (int i = 0; i < races.count() && places != 1023; ++i)
        if (int bit = qv::bit_of_place(qv::ConstRecord(races.record(i)).number(qv::RaceCode::PLACE)); bit >= 0)
            places |= 1 << bit;
    int two = places & -places;
    two |= (places & ~two) & -(places & ~two);
    // The generated classes need not hold those of the table's class search.
    for (const Search &s : searches(20100101, 20191231, two))
        expect_whole_rows(db, s, s.name == std::string("every race") ? 1400 : s.age ? 0 : 1);
}

} // namespace
