// The recovery-rate simulation: totals, texts and tables over small races
// of our own, the hit list, a cancel, races that cannot be calculated, and
// the favourite over the real races of ../shared/realdata against totals
// computed from the source files themselves.
#include "qvmodel/tests/theory_fixture.h"
#include "qvmodel/theory/ZFavouriteKaishu.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZTheoryResult.h"

#include "tools/datagen/datagen.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

using qv::test::insert_row;
using qv::test::lit;

// The defaults describe a turf race of four runners over 1600 m won by horse 1, the favourite, at
// 230 yen. A test spells out just the leading fields it changes, in this order.
struct Race {
    std::string code;
    int runners = 4;
    std::string kyori = "1600";
    const char *shibada = "1";
    const char *nseigen = "3";
    const char *jyoken = "05000";
    const char *grade = " ";
    const char *baba = "1";
    // Payout columns with their entries.
    std::vector<std::pair<const char *, std::string>> payouts = {{"THAI1", "01000230"}};
    // Storing fewer rows than runners makes a race that cannot be calculated.
    int rows = -1; // runner rows stored; -1: as many as runners
};

// Each add stores a race and appends its code to codes; run then simulates the collected races in
// that order. Races must therefore be added before run.
class Simulation : public qv::test::Races {
protected:
    ZTheory theory = qv::test::theory_of({{79, 100, 0, 0, 0}});
    ZTheoryOption options[5];
    std::string codes;

    void SetUp() override
    {
        qv::test::Races::SetUp();
        ZTheoryResult::defaultoptions(options);
    }

    // A race result whose runners' popularity is their horse number: the
    // favourite is horse 1.
    void add(const Race &r)
    {
        // A code is place, year, month, day and race number: 052002120801 is place 05, 2002-12-08,
        // race 01. The substr calls below cut it up; stoi drops the leading zero of month and day,
        // so "08" is stored as 8.
        const std::string &c = r.code;
        std::vector<std::pair<const char *, std::string>> cols = {{"RACECD", lit(c)},
                                                                  {"NE", c.substr(2, 4)},
                                                                  {"GA", std::to_string(std::stoi(c.substr(6, 2)))},
                                                                  {"HI", std::to_string(std::stoi(c.substr(8, 2)))},
                                                                  {"KAI", lit("01")},
                                                                  {"BASYOCD", lit(c.substr(0, 2))},
                                                                  {"KAISAI", lit("01")},
                                                                  {"RACE", lit(c.substr(10, 2))},
                                                                  {"NSEIGEN", lit(r.nseigen)},
                                                                  {"JYOKEN1", lit(r.jyoken)},
                                                                  {"GRADE", lit(r.grade)},
                                                                  {"SHIBADA", lit(r.shibada)},
                                                                  {"KYORI", r.kyori.empty() ? "NULL" : r.kyori},
                                                                  {"TOSU", std::to_string(r.runners)},
                                                                  {"BABA", lit(r.baba)},
                                                                  {"NEGAHI", c.substr(2, 8)}};
        for (const auto &p : r.payouts)
            cols.emplace_back(p.first, lit(p.second));
        // Names and values grow in the same loop, which keeps each value under its column. Text
        // values were already quoted by lit, while numbers and NULL go in bare.
        std::string names, values;
        for (const auto &col : cols) {
            names += (names.empty() ? "" : ", ") + std::string(col.first);
            values += (values.empty() ? "" : ", ") + col.second;
        }
        qv::test::exec("insert into QVSEI1 (" + names + ") values (" + values + ")");
        const int rows = r.rows < 0 ? r.runners : r.rows;
        // Horse number, popularity and name follow u, and two horses share a bracket: (u + 1) / 2
        // gives 1, 1, 2, 2 for horses 1 to 4.
        for (int u = 1; u <= rows; ++u)
            insert_row("QVSEI2", {{"DATAFLG", lit("1")},
                                  {"RACECD", lit(c)},
                                  {"UMACD", lit(qv::format("%07d", u))},
                                  {"NE", c.substr(2, 4)},
                                  {"BASYOCD", lit(c.substr(0, 2))},
                                  {"RACE", lit(c.substr(10, 2))},
                                  {"TOSU", std::to_string(r.runners)},
                                  {"WAKBAN", std::to_string((u + 1) / 2)},
                                  {"UMABAN", std::to_string(u)},
                                  {"KBAMEI", lit(qv::format("馬%d", u))},
                                  {"NINKI", std::to_string(u)},
                                  {"BYOSO", lit(" ")},
                                  {"NEGAHI", c.substr(2, 8)}});
        // A test that deletes its rows must clear this string too, or the next run would still ask
        // for the old races.
        codes += c;
    }
    int run(ZKaishu &k, int bettype) { return k.exec(&theory, bettype, options, count(), codes.c_str()); }
    // The codes are joined without separators, 12 characters each, so 36 characters mean three
    // races.
    int count() const { return static_cast<int>(codes.size() / 12); }
    // The array is turned into a vector so that one assertion can compare and print the whole row.
    static std::vector<std::string> row(const std::string (&r)[4]) { return {r[0], r[1], r[2], r[3]}; }
    static std::vector<std::string> empty_row() { return {"", "", "", ""}; }
};

TEST_F(Simulation, NoRacesGiveZeroTextsAndEmptyRowsWithoutACallback)
{
    // The counter is static so that the lambda can use it without a capture.
    static int calls = 0;
    ZFavouriteKaishu k(&db);
    k.setcallback([](int, int, const char *) { return ++calls; });
    EXPECT_EQ(k.exec(&theory, ZTheoryResult::kWin, options, 0, ""), 0);
    EXPECT_EQ(calls, 0);
    std::vector<std::string> overall(std::begin(k.total), std::end(k.total));
    // The seven texts are races, hits, stake, payout, highest payout, hit rate and recovery rate.
    // With no races both rates must read 0.00% and not come from a division by zero.
    EXPECT_EQ(overall, (std::vector<std::string>{"0", "0", "0円", "0円", "0円", "0.00%", "0.00%"}));
    // Unlike the overall texts, a table row without races is blank, not zero.
    for (const auto &r : k.basyo)
        EXPECT_EQ(row(r), empty_row());
    EXPECT_EQ(row(k.siba[8]), empty_row());
    EXPECT_EQ(k.gettekicnt(), 0);
}

TEST_F(Simulation, OneHitInThreeRacesReads3333AndARowReads333)
{
    add({"052002120801"}); // horse 1 wins: 230 yen
    // The payout entry is two digits of horse number and six of yen: 02000450 pays 450 yen for
    // horse 2, so a bet on horse 1 loses.
    add({"052002120802", 4, "1600", "1", "3", "05000", " ", "1", {{"THAI1", "02000450"}}});
    add({"052002120803", 4, "1600", "1", "3", "05000", " ", "1", {{"THAI1", "03000990"}}});
    ZFavouriteKaishu k(&db);
    ASSERT_EQ(run(k, ZTheoryResult::kWin), 0);
    std::vector<std::string> overall(std::begin(k.total), std::end(k.total));
    // Three bets of 100 yen cost 300 and one hit returns 230: 1/3 is 33.33% and 230/300 is 76.67%.
    // The table rows below show the same rates with one decimal.
    EXPECT_EQ(overall, (std::vector<std::string>{"3", "1", "300円", "230円", "230円", "33.33%", "76.67%"}));
    // The row index is the place code, here 05.
    EXPECT_EQ(row(k.basyo[5]), (std::vector<std::string>{"3", "1", "33.3%", "76.7%"})) << "中山";
    EXPECT_EQ(row(k.baba[1]), (std::vector<std::string>{"3", "1", "33.3%", "76.7%"})) << "稍重";
    EXPECT_EQ(row(k.nenrei[2]), (std::vector<std::string>{"3", "1", "33.3%", "76.7%"})) << "３歳以上";
    EXPECT_EQ(row(k.raceclass[2]), (std::vector<std::string>{"3", "1", "33.3%", "76.7%"})) << "500万";
    // Row 8 collects the races of the surface whatever their distance, while rows 0 to 7 are
    // distance bands. A turf race of 1600 m thus counts in two rows.
    EXPECT_EQ(row(k.siba[8]), (std::vector<std::string>{"3", "1", "33.3%", "76.7%"}));
    EXPECT_EQ(row(k.siba[2]), (std::vector<std::string>{"3", "1", "33.3%", "76.7%"})) << "1401-1600";
    EXPECT_EQ(row(k.dirt[8]), empty_row());
    ASSERT_EQ(k.gettekicnt(), 1);
    EXPECT_EQ(k.gettekicode(0), "052002120801");
    EXPECT_EQ(k.get_tekichucode(0), "052002120801");
    EXPECT_EQ(k.get_div_count(0), 1);
    EXPECT_EQ(k.get_divs(0)[0], 230);
    EXPECT_EQ(k.get_ranks(0)[0], 1000001);
    EXPECT_EQ(k.get_tekichu_kind(0), ZTheoryResult::kWin);
}

TEST_F(Simulation, TwoHitsInThreeRacesRead6667And667)
{
    add({"052002120801"});
    add({"052002120802"});
    add({"052002120803", 4, "1600", "1", "3", "05000", " ", "1", {{"THAI1", "03000990"}}});
    ZFavouriteKaishu k(&db);
    ASSERT_EQ(run(k, ZTheoryResult::kWin), 0);
    // Two thirds shows the rounding: cutting off the digits would give 66.66% and 66.6%, whereas
    // 33.33% reads the same either way.
    EXPECT_EQ(k.total[5], "66.67%");
    EXPECT_EQ(k.basyo[5][2], "66.7%");
}

TEST_F(Simulation, DistanceBandsOfTurfAndDirt)
{
    // A race under 1000 m or without a distance has no band: only row 8.
    struct Case {
        // The pairs 1200/1201 and 2400/2401 sit on either side of a limit: the upper limit belongs
        // to the lower band, so 1200 is in band 0 and 1201 in band 1.
        const char *name, *kyori, *shibada;
        int band; // -1 none
    } cases[] = {{"799 m turf", "799", "1", -1},  {"blank dirt", "", "0", -1},     {"1000 m turf", "1000", "1", 0},
                 {"1001 m dirt", "1001", "0", 0}, {"1200 m turf", "1200", "1", 0}, {"1201 m turf", "1201", "1", 1},
                 {"2400 m dirt", "2400", "0", 6}, {"2401 m turf", "2401", "1", 7}, {"3600 m dirt", "3600", "0", 7}};
    for (const Case &c : cases) {
        // Each case reuses the same race code, so the collected codes and the rows of both tables
        // must go before the next add.
        codes.clear();
        qv::test::exec("delete from QVSEI1");
        qv::test::exec("delete from QVSEI2");
        add({"052002120801", 4, c.kyori, c.shibada});
        ZFavouriteKaishu k(&db);
        ASSERT_EQ(run(k, ZTheoryResult::kWin), 0) << c.name;
        auto &block = *c.shibada == '1' ? k.siba : k.dirt;
        auto &other = *c.shibada == '1' ? k.dirt : k.siba;
        // With band -1 the comparison fails for each b, so the eight bands are all expected blank.
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(block[b][0], b == c.band ? "1" : "") << c.name << " band " << b;
        EXPECT_EQ(block[8][0], "1") << c.name;
        EXPECT_EQ(other[8][0], "") << c.name;
        EXPECT_EQ(k.total[0], "1") << c.name;
    }
}

TEST_F(Simulation, CategoriesOutOfTheirTablesCountOverallOnly)
{
    // Place 12, age code "C" (4歳以上), an unknown class, a blank going (良),
    // an obstacle race by its age code "0".
    add({"122002120801", 4, "1600", "1", "C", "99999", " ", " "});
    // This race also carries the turf flag "1", but its age code "0" takes precedence and moves it
    // to the obstacle table.
    add({"052002120802", 4, "3000", "1", "0", "00004", "3", "2"});
    ZFavouriteKaishu k(&db);
    ASSERT_EQ(run(k, ZTheoryResult::kWin), 0);
    EXPECT_EQ(k.total[0], "2");
    // Blank cells are counted as 0 here because stoi throws on an empty string. The sum is 1
    // although two races ran, since place 12 has no row.
    int places = 0;
    for (const auto &r : k.basyo)
        places += r[0].empty() ? 0 : std::stoi(r[0]);
    EXPECT_EQ(places, 1) << "only the race at 中山";
    EXPECT_EQ(k.nenrei[3][0], "1");
    EXPECT_EQ(k.nenrei[4][0], "1");
    EXPECT_EQ(k.baba[0][0], "1") << "a blank going counts as 良";
    EXPECT_EQ(k.baba[2][0], "1");
    EXPECT_EQ(k.raceclass[8][0], "1") << "JG1";
    EXPECT_EQ(k.syogai[0][0], "1");
    EXPECT_EQ(k.siba[8][0], "1") << "the obstacle race is in no surface block";
}

TEST_F(Simulation, AQuinellaRaceOfEightRunnersCountsNowhereAndOneOfNineCounts)
{
    // Both races pay the same pair, 1-2 at 1230 yen, so the number of runners alone decides which
    // one counts.
    add({"052002120801", 8, "1600", "1", "3", "05000", " ", "1", {{"UHAI1", "01020001230001"}}});
    add({"052002120802", 9, "1600", "1", "3", "05000", " ", "1", {{"UHAI1", "01020001230001"}}});
    ZFavouriteKaishu k(&db);
    ASSERT_EQ(run(k, ZTheoryResult::kQuinella), 0);
    EXPECT_EQ(k.total[0], "1");
    ASSERT_EQ(k.gettekicnt(), 1);
    EXPECT_EQ(k.gettekicode(0), "052002120802");
    EXPECT_EQ(k.get_divs(0)[0], 1230);
    EXPECT_EQ(k.getskipcnt(), 0) << "a skipped race is one that cannot be calculated";
}

TEST_F(Simulation, ThreeWideHitsMakeOneHitRecordWithThreePayouts)
{
    // The wide box of the four favourites holds all three paid pairs.
    add({"052002120801",
         9,
         "1600",
         "1",
         "3",
         "05000",
         " ",
         "1",
         {{"WDUHAI1", "01020000300001"}, {"WDUHAI2", "01030000500002"}, {"WDUHAI3", "02030000800003"}}});
    ZFavouriteKaishu k(&db);
    ASSERT_EQ(run(k, ZTheoryResult::kWide), 0);
    ASSERT_EQ(k.gettekicnt(), 1);
    EXPECT_EQ(k.get_div_count(0), 3);
    // The fourth value is read on purpose: the entry after the last payout must be 0.
    EXPECT_EQ(std::vector<int>(k.get_divs(0), k.get_divs(0) + 4), (std::vector<int>{300, 500, 800, 0}));
    EXPECT_EQ(k.get_tekichu_maxdiv(0), 800);
    EXPECT_EQ(k.get_tekichu_mindiv(0), 300);
    // A pair is expressed as first times 100 plus second, so 2-3 gives 203 and 1-2 gives 102.
    // Horse number and popularity coincide in these races.
    EXPECT_EQ(k.get_tekichu_maxrank(0), 203);
    EXPECT_EQ(k.get_tekichu_minrank(0), 102);
    // The race is one hit although three pairs were paid, while the payout adds them up: 300 + 500
    // + 800 = 1600.
    EXPECT_EQ(k.gettotal().tekicnt, 1);
    EXPECT_EQ(k.gettotal().haito, 1600);
    EXPECT_EQ(k.gettotal().kingaku, 600) << "six pairs of the box of four";
    EXPECT_EQ(k.total[4], "800円");
}

TEST_F(Simulation, ACancelAtRaceKKeepsTheHitsBeforeItAndThePreviousTexts)
{
    for (int i = 1; i <= 4; ++i)
        add({qv::format("0520021208%02d", i)});
    ZFavouriteKaishu k(&db);
    // This complete run has no callback and sets the texts that the cancelled runs below must
    // leave alone.
    ASSERT_EQ(run(k, ZTheoryResult::kWin), 0);
    ASSERT_EQ(k.total[0], "4");
    static int stop_at = 0;
    // Returning 0 stops the run. The position to stop at is static because the lambda captures
    // nothing.
    k.setcallback([](int current, int, const char *) { return current == stop_at ? 0 : 1; });
    stop_at = 3;
    // A cancelled run returns 1 and not 0. It also starts a new hit list, so the four hits of the
    // complete run are gone.
    EXPECT_EQ(run(k, ZTheoryResult::kPlace), 1);
    EXPECT_EQ(k.gettekicnt(), 0) << "no place payouts: the place run hit nothing";
    EXPECT_EQ(run(k, ZTheoryResult::kWin), 1);
    // Races are numbered from 1 in the callback, and the call comes before the race is calculated:
    // stopping at 3 leaves the hits of races 1 and 2.
    ASSERT_EQ(k.gettekicnt(), 2);
    EXPECT_EQ(k.gettekicode(1), "052002120802");
    EXPECT_EQ(k.total[0], "4") << "the texts of the complete run stay";
}

TEST_F(Simulation, ARaceThatCannotBeCalculatedIsSkippedAndTheRunGoesOn)
{
    // The trailing 3 stores three runner rows for a race of four runners.
    add({"052002120801", 4, "1600", "1", "3", "05000", " ", "1", {{"THAI1", "01000230"}}, 3});
    add({"052002120802"});
    codes += "052002120899"; // no such race
    ZFavouriteKaishu k(&db);
    ASSERT_EQ(run(k, ZTheoryResult::kWin), 0);
    // The incomplete race and the unknown code are counted as skipped and add no stake. Neither
    // makes exec fail, so the good race between them still gives its hit.
    EXPECT_EQ(k.getskipcnt(), 2);
    EXPECT_EQ(k.total[0], "1");
    EXPECT_EQ(k.total[1], "1");
}

TEST_F(Simulation, ARaceWithoutPayoutsOfTheBetTypeCountsNowhere)
{
    add({"052002120801"});
    ZFavouriteKaishu k(&db);
    // The race has a win payout but no trio payout. It is left out without being counted as
    // skipped, and the rates stay at zero with no stake to divide by.
    ASSERT_EQ(run(k, ZTheoryResult::kTrio), 0);
    EXPECT_EQ(k.total[0], "0");
    EXPECT_EQ(k.total[5], "0.00%");
    EXPECT_EQ(k.getskipcnt(), 0);
}

TEST_F(Simulation, TheCalculatorsOwnRanksInNormalMode)
{
    // The four-runner race of the items' tests: by win rate horse 2 leads
    // (one win in one run), the winner is horse 1.
    season();
    ZKaishu k(&db);
    ZTheory t = qv::test::theory_of({{13, 100, 0, 0, 0}});
    ASSERT_EQ(k.exec(&t, ZTheoryResult::kWin, options, 1, qv::test::kRace), 0);
    EXPECT_EQ(k.total[0], "1");
    EXPECT_EQ(k.total[2], "100円");
    // The pick is horse 2 and horse 1 won, so the 100 yen stake returns nothing.
    EXPECT_EQ(k.total[1], "0");
    EXPECT_EQ(k.total[6], "0.00%");
}

TEST(ZKaishuTexts, ProgressTextOfARaceCode)
{
    // Month, day and race number are padded with a space to two places. A place code without a
    // name, such as 12, is shown as it stands. In a short code the missing numbers read as 0:
    // "05200" still gives its place and the year 200.
    struct Case {
        const char *code, *text;
    } cases[] = {
        {"052002120811", "2002年12月 8日中山11レースを計算中です．"},
        {"002001040801", "2001年 4月 8日京都 1レースを計算中です．"},
        {"092001040801", "2001年 4月 8日函館 1レースを計算中です．"},
        {"122001040801", "2001年 4月 8日12 1レースを計算中です．"},
        {"05200", "200年 0月 0日中山 0レースを計算中です．"},
        {"", "0年 0月 0日 0レースを計算中です．"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZKaishu::racestr(c.code), c.text) << c.code;
    EXPECT_EQ(ZKaishu::racestr(nullptr), "0年 0月 0日 0レースを計算中です．");
}

// This type has no base class, so setcondstring needs nothing from a search but this method.
struct FakeSearch {
    void getsearchstring(std::array<std::string, 12> &texts)
    {
        for (int i = 0; i < 12; ++i)
            texts[static_cast<std::size_t>(i)] = "条件" + std::to_string(i + 1);
    }
};

TEST(ZKaishuTexts, ConditionTextsAreTheTitleAndTheSearchsTwelve)
{
    // The texts need no database, so a null pointer is enough here.
    ZKaishu k(nullptr);
    ZTheory t = qv::test::theory_of({{1, 10, 1, 0, 0}});
    FakeSearch s;
    k.setcondstring(&s, &t);
    // Entry 0 is the theory's title, and the search's text i goes to entry i + 1; the copy below
    // must carry them along.
    EXPECT_EQ(k.condstr[0], "試験");
    EXPECT_EQ(k.condstr[1], "条件1");
    EXPECT_EQ(k.condstr[12], "条件12");
    ZKaishu copy(k);
    EXPECT_EQ(copy.condstr[12], "条件12");
}

// ---- The real races --------------------------------------------------------------------

// Totals of betting the favourites of every race of the source files.
struct Truth {
    long long races = 0, hits = 0, stake = 0, payout = 0;
};

class RealRaces : public qv::test::Installation {};

TEST_F(RealRaces, TheFavouriteOverTheRealRacesMatchesTheSourceFiles)
{
    // Without source days the test is skipped before the database is opened.
    std::vector<std::filesystem::path> days = qv::datagen::real_race_days();
    if (days.empty())
        GTEST_SKIP() << "no real race days";
    open();
    struct Runner {
        int umaban, ninki;
        bool excluded;
    };
    struct Source {
        // The whole race record is kept, because the payout fields are read from it later at an
        // offset that depends on the bet type.
        int tosu = 0;
        std::string race;
        std::vector<Runner> runners;
    };
    std::map<std::string, Source> races;
    // Both record kinds hold the place at 0, the race number at 10 and the date at 12. Reordered
    // to place, date, race they give the 12-character code that exec takes, which also joins
    // runners to their race.
    auto code_of = [](const std::string &r) { return r.substr(0, 2) + r.substr(12, 8) + r.substr(10, 2); };
    // A blank field yields 0 from atoi, which the checks below treat as absent.
    auto num = [](const std::string &r, int off, int n) { return std::atoi(r.substr(off, n).c_str()); };
    std::string codes;
    for (const auto &day : days) {
        // The same files are registered in the database and then read again directly, so the
        // expected totals do not depend on what the database stored.
        for (auto [kind, name] : {std::pair{4, "zol_sei1.qv2"}, std::pair{8, "zol_sei2.qv2"}})
            ASSERT_EQ(QVB_register(kind, (day / name).string().c_str(), nullptr, nullptr), 0) << day;
        // Binary mode matters: translating line ends would shift the fixed record lengths of 2756
        // and 474 bytes.
        std::ifstream f1(day / "zol_sei1.qv2", std::ios::binary), f2(day / "zol_sei2.qv2", std::ios::binary);
        std::string r(2756, '\0');
        while (f1.read(r.data(), 2756)) {
            Source &s = races[code_of(r)];
            s.tosu = num(r, 365, 2);
            s.race = r;
            codes += code_of(r);
        }
        std::string u(474, '\0');
        while (f2.read(u.data(), 474))
            races[code_of(u)].runners.push_back({num(u, 23, 2), num(u, 267, 2), u[265] == '9'});
    }
    // The commit comes after the last day is registered and before the simulation reads the races.
    QVB_commit(1);

    // Win entries at 381 (3 of 8 bytes), place at 405 (5 of 8): horse, yen.
    auto truth = [&](int at, int slots) {
        Truth t;
        for (const auto &[code, s] : races) {
            // A race with missing or surplus runners is left out, as is one whose first payout
            // slot names no horse.
            if (static_cast<int>(s.runners.size()) != s.tosu || num(s.race, at, 2) == 0)
                continue;
            // The favourite has the lowest popularity above 0 among runners not excluded. 0 means
            // none has been found yet.
            int best = 0;
            for (const Runner &u : s.runners)
                if (u.ninki > 0 && !u.excluded && (best == 0 || u.ninki < best))
                    best = u.ninki;
            // The race counts from here on even if no favourite turns up; it then has no stake.
            ++t.races;
            bool hit = false;
            for (const Runner &u : s.runners) {
                // Runners sharing the best popularity are each bet on. The test for best being 0
                // keeps runners without a popularity from matching when there is no favourite.
                if (u.ninki != best || u.excluded || best == 0)
                    continue;
                t.stake += 100;
                for (int k = 0; k < slots; ++k)
                    if (num(s.race, at + 8 * k, 2) == u.umaban && u.umaban > 0) {
                        t.payout += num(s.race, at + 8 * k + 2, 6);
                        hit = true;
                    }
            }
            // The bool adds 0 or 1, so a race with two winning favourites is one hit, though both
            // payouts were added.
            t.hits += hit;
        }
        return t;
    };
    // The mismatch does not depend on the bet type, so this one number is the expected skip count
    // for both cases.
    int broken = 0;
    for (const auto &[code, s] : races)
        broken += static_cast<int>(s.runners.size()) != s.tosu;

    ZTheory theory = qv::test::theory_of({{79, 100, 0, 0, 0}});
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    struct Case {
        const char *name;
        int bettype, at, slots;
    } cases[] = {{"単勝", ZTheoryResult::kWin, 381, 3}, {"複勝", ZTheoryResult::kPlace, 405, 5}};
    for (const Case &c : cases) {
        ZFavouriteKaishu k(&db);
        ASSERT_EQ(k.exec(&theory, c.bettype, options, static_cast<int>(codes.size() / 12), codes.c_str()), 0);
        Truth t = truth(c.at, c.slots);
        // This guards against an empty comparison: if the files were read wrongly, both sides
        // could agree on next to nothing.
        EXPECT_GT(t.races, 700) << c.name;
        EXPECT_EQ(k.getskipcnt(), broken) << c.name;
        EXPECT_EQ(k.gettotal().racecnt, t.races) << c.name;
        EXPECT_EQ(k.gettotal().tekicnt, t.hits) << c.name;
        EXPECT_EQ(k.gettotal().kingaku, t.stake) << c.name;
        EXPECT_EQ(k.gettotal().haito, t.payout) << c.name;
        // Rates are computed in hundredths of a percent, rounded by adding 0.5 and cutting: 2 hits
        // in 3 races give 6667.17, hence 6667 and "66.67%". The %02lld below keeps the zero in a
        // text such as 75.05%.
        long long h = static_cast<long long>(t.hits * 10000.0 / t.races + 0.5);
        long long r = static_cast<long long>(t.payout * 10000.0 / t.stake + 0.5);
        EXPECT_EQ(k.total[5], qv::format("%lld.%02lld%%", h / 100, h % 100)) << c.name;
        EXPECT_EQ(k.total[6], qv::format("%lld.%02lld%%", r / 100, r % 100)) << c.name;
    }
}

} // namespace
