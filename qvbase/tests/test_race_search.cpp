// The race search over results by command: the candidates of the race
// conditions, then the tests of payouts, classes, age classes and R 13/14 on
// the records.
#include "tools/datagen/datagen.h"
#include "qvbase/tests/race_fixture.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using namespace race_fixture;
using rm = qv::base::rec::racermrec;

using Codes = std::vector<std::string>;

// Two meeting days of 2002: place 05 with 12 races on 5 January, place 06
// with 10 races that day; place 05 with 12 races on 6 January; one race of
// 2003. The calendar counts 12 and 10 races with results.
class RaceSearch : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        auto race = [](const std::string &code, std::vector<Column> extra = {}) {
            add_race(code, extra);
            insert("QVSEI1KEIKA", {{"RACECD", text(code)}, {"AGA8", text("12.0")}});
        };
        for (int r = 1; r <= 12; ++r) {
            char code[13];
            std::snprintf(code, sizeof code, "0520020105%02d", r);
            race(code);
            std::snprintf(code, sizeof code, "0520020106%02d", r);
            race(code);
            if (r <= 10) {
                std::snprintf(code, sizeof code, "0620020105%02d", r);
                race(code);
            }
        }
        race("052003010511");
        insert("QVCALENDER", {{"RDATE", "20020105"},
                              {"KCNT", "2"},
                              {"RACEKCODE1", text("0520020105")},
                              {"SEIRCNT1", "12"},
                              {"RACEKCODE2", text("0620020105")},
                              {"SEIRCNT2", "10"}});
        insert("QVCALENDER",
               {{"RDATE", "20020106"}, {"KCNT", "1"}, {"RACEKCODE1", text("0520020106")}, {"SEIRCNT1", "12"}});
    }
    // The codes of the races a command finds; the lookup of the codes alone
    // gives the same, in the same order, or fails alike.
    static Codes search(const char *command, bool laps = false)
    {
        Block b(laps ? get_race2cmd(command) : get_race2cmd_nk(command));
        Block alone(qv::base::race_codes_of_command(command));
        Codes codes = b.get() ? codes_of(b.get(), rm::kSize, 0) : Codes{"null"};
        EXPECT_EQ(alone.get() ? codes_of(alone.get(), 12, 0) : Codes{"null"}, codes) << command;
        return codes;
    }
    static void set(const char *code, std::vector<Column> columns)
    {
        std::string sets;
        for (const Column &c : columns)
            sets += (sets.empty() ? "" : ", ") + std::string(c.first) + " = " + c.second;
        qv::test::exec("update QVSEI1 set " + sets + " where RACECD = '" + code + "'");
    }
};

TEST_F(RaceSearch, AYearInDatePlaceAndRaceOrderWithTheRunningData)
{
    Block b(get_race2cmd("TF=20020101&TT=20021231"));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 34);
    Codes codes = codes_of(b.get(), rm::kSize, 0);
    EXPECT_EQ(codes.front(), "052002010501");
    EXPECT_EQ(codes[11], "052002010512");
    EXPECT_EQ(codes[12], "062002010501");
    EXPECT_EQ(codes.back(), "052002010612");
    EXPECT_EQ(qv::test::field(b.get(), rm::kSize, 0, rm::AGA8).substr(0, 4), "12.0");
    Block without(get_race2cmd_nk("TF=20020101&TT=20021231"));
    EXPECT_EQ(qv::test::field(without.get(), rm::kSize, 0, rm::AGA8), std::string(20, ' '));
}

TEST_F(RaceSearch, QueryConditions)
{
    struct Case {
        const char *command;
        Codes want;
    };
    const Case cases[] = {
        {"TF=20020105&TT=20020105&P=06&R=05", {"062002010505"}},
        {"TF=20020105&TT=20020106&R=5", {"052002010505", "062002010505", "052002010605"}},
        {"TF=20020105&TT=20020105&R=9:10&P=06", {"062002010509", "062002010510"}},
        // The meeting range over the meeting number and day (all of 01 here).
        {"KF=0520020101&KT=0520020101&R=12", {"052002010512", "052002010612"}},
        // Dates win over meetings.
        {"TF=20030101&TT=20031231&KF=0520020101&KT=0520020101", {"052003010511"}},
        {"TF=20020105&TT=20020105&P=06&DF=1600&DT=1600&TS=3&R=1", {"062002010501"}},
        {"TF=20020105&TT=20020105&P=06&TS=4", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search(c.command), c.want) << c.command;
}

TEST_F(RaceSearch, R13IsTheRaceBeforeTheLastWithResultsAndR14TheLast)
{
    EXPECT_EQ(search("TF=20020105&TT=20020106&R=13"), (Codes{"052002010511", "062002010509", "052002010611"}));
    EXPECT_EQ(search("TF=20020105&TT=20020106&R=14"), (Codes{"052002010512", "062002010510", "052002010612"}));
    // A day without a calendar row keeps its races.
    EXPECT_EQ(search("TF=20030101&TT=20031231&R=13"), Codes{"052003010511"});
}

TEST_F(RaceSearch, PayoutRanges)
{
    set("052002010501", {{"THAI1", "'01001000'"}});
    set("052002010502", {{"THAI1", "'01000999'"}, {"THAI2", "'02002000'"}});
    set("052002010503", {{"THAI1", "'01002001'"}});
    set("052002010504", {{"UHAI1", "'01020001500003'"}});
    set("052002010505", {{"TRENHAI3", "'0102030012345001'"}});
    EXPECT_EQ(search("TF=20020105&TT=20020105&P=05&WF=1000&WT=2000"), (Codes{"052002010501", "052002010502"}));
    // An upper bound alone tests nothing; a lower bound alone neither.
    EXPECT_EQ(search("TF=20020105&TT=20020105&P=05&WT=2000").size(), 12u);
    EXPECT_EQ(search("TF=20020105&TT=20020105&P=05&WF=2000").size(), 12u);
    EXPECT_EQ(search("TF=20020105&TT=20020105&QF=1500&QT=1500"), Codes{"052002010504"});
    EXPECT_EQ(search("TF=20020105&TT=20020105&SF=12345&ST=20000"), Codes{"052002010505"});
    // A payout of 0 (no payout) is never in a range.
    EXPECT_EQ(search("TF=20020105&TT=20020105&PF=0&PT=100"), Codes{});
    EXPECT_EQ(search("TF=20020105&TT=20020105&WF=1,000&WT=2000"), Codes{"null"});
}

TEST_F(RaceSearch, ClassesAndAgeClassesOnTheRecords)
{
    set("052002010511", {{"JYOKEN1", "'00004'"}, {"GRADE", "'0'"}});
    set("052002010510", {{"JYOKEN1", "'05000'"}});
    set("052002010509", {{"JYOKEN1", "NULL"}});
    set("052002010508", {{"JYONS", "'0'"}, {"NSEIGEN", "'3'"}});
    set("052002010507", {{"JYONS", "NULL"}, {"NSEIGEN", "'1'"}});
    EXPECT_EQ(search("TF=20020105&TT=20020105&L=3:9"), (Codes{"052002010510", "052002010511"}));
    // Every race without a class is dropped by any class item.
    EXPECT_EQ(search("TF=20020105&TT=20020106&L=0"), Codes{});
    EXPECT_EQ(search("TF=20020105&TT=20020105&A=1"), (Codes{"052002010507", "052002010508"}));
}

TEST_F(RaceSearch, GradedRaceRuns)
{
    for (const char *code : {"000000000000", "052002010511", "052002010611"})
        insert("QVSEI1GCODE", {{"RACECD", text(code)},
                               {"GRADE", "'0'"},
                               {"GCODE", "'G00001'"},
                               {"TOKU15", text("記念")},
                               {"TOUZAI", "'1'"}});
    EXPECT_EQ(search("N=記念&G=0&R=12"), Codes{});
    EXPECT_EQ(search("N=記念&G=0", true), (Codes{"052002010511", "052002010611"}));
    EXPECT_EQ(search("N=ない記念&G=0"), Codes{});
}

// The races of a list of codes: in the list's order, each race once, codes
// without a race (or that are no race codes) left out, across batches of
// codes; only the columns of the fields asked for read.
TEST_F(RaceSearch, RacesOfCodesInTheListsOrderWithTheFieldsAsked)
{
    Codes asked(150, "052002020101"); // no such race
    for (const char *code : {"052002010612", "052002010501", "05200201050x", "052002010500", "052002010501"})
        asked.emplace_back(code);
    for (int i = 0; i < 60; ++i)
        asked.emplace_back(std::to_string(100000000000LL + i));
    asked.emplace_back("062002010510");
    const qv::Field fields[] = {rm::RACECD, rm::KYORI};
    Block found(qv::base::races_of_codes(asked, fields));
    ASSERT_NE(found.get(), nullptr);
    EXPECT_EQ(codes_of(found.get(), rm::kSize, 0), (Codes{"052002010612", "052002010501", "062002010510"}));
    Block whole(get_race2cmd_nk("TF=20020106&TT=20020106&R=12"));
    ASSERT_EQ(whole.count(), 1);
    EXPECT_EQ(qv::test::field(found.get(), rm::kSize, 0, rm::KYORI),
              qv::test::field(whole.get(), rm::kSize, 0, rm::KYORI));
    EXPECT_EQ(qv::test::field(found.get(), rm::kSize, 0, rm::TOKU15), std::string(rm::TOKU15.width, ' '));

    Block none(qv::base::races_of_codes({}, fields));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(RaceSearch, MalformedCommandsFail)
{
    const char *refused[] = {
        "",
        "P=05",
        "TF=20020101",
        "TF=2002010a&TT=20021231",
        "TF=20020101&TT=20021231 or 1=1",
        "KF=0520020101",
        "KF=0520020101&KT=05200201",
        "N=記念",
        "TF=20020101&TT=20021231&TS=3 or 1",
        "TF=20020101&TT=20021231&DF=1000&DT=1x",
        "TF=20020101&TT=20021231&R=1a",
    };
    for (const char *command : refused)
        EXPECT_EQ(search(command), Codes{"null"}) << command;
    EXPECT_EQ(get_race2cmd(nullptr), nullptr);
}

} // namespace

namespace {

// The real results of 23 race days: both race searches read the same
// classes, age classes and payouts from the imported rows.
class RealRaces : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        namespace fs = std::filesystem;
        const std::vector<fs::path> days = qv::datagen::real_race_days();
        if (days.empty())
            GTEST_SKIP() << "no real data at " << qv::datagen::real_data_folder();
        for (const fs::path &day : days) {
            for (int kind : {4, 8}) {
                fs::path file = day / (kind == 4 ? "zol_sei1.qv2" : "zol_sei2.qv2");
                if (fs::exists(file)) {
                    ASSERT_EQ(QVB_register(kind, file.string().c_str(), nullptr, nullptr), 0) << file;
                }
            }
        }
        QVB_commit(1);
        ASSERT_EQ(QVB_reccnt_direct("select count(*) from QVSEI1"), 738);
    }
    static std::set<std::string> by_command(const std::string &command)
    {
        Block b(get_race2cmd_nk(command.c_str()));
        EXPECT_NE(b.get(), nullptr) << command;
        Codes codes = codes_of(b.get(), rm::kSize, 0);
        Block alone(qv::base::race_codes_of_command(command.c_str()));
        EXPECT_EQ(codes_of(alone.get(), 12, 0), codes) << command << ": the codes alone, in the same order";
        return {codes.begin(), codes.end()};
    }
    static std::set<std::string> by_condition(const std::string &command)
    {
        _tagSCMD *block = conv_racecmd(command.c_str());
        EXPECT_NE(block, nullptr) << command;
        Block b(get_race2cmd_sp1(block));
        release_data(block);
        EXPECT_NE(b.get(), nullptr) << command;
        Codes codes = codes_of(b.get(), rm::kSize, 0);
        return {codes.begin(), codes.end()};
    }
};

TEST_F(RealRaces, BothSearchesAgreeOnClassesAgesAndPayouts)
{
    const std::string season = "TF=20260101&TT=20261231";
    Block all(get_race2cmd(season.c_str()));
    ASSERT_NE(all.get(), nullptr);
    EXPECT_EQ(all.count(), 738);
    std::size_t classed = 0;
    for (int k = 1; k <= 9; ++k) {
        std::string command = season + "&L=" + std::to_string(k);
        std::set<std::string> races = by_command(command);
        EXPECT_EQ(races, by_condition(command)) << command;
        classed += races.size();
    }
    EXPECT_GT(classed, 700u);
    // The last race and the one before it of every meeting day, by the
    // calendar's count of races with results.
    int meetings = QVB_reccnt_direct("select count(distinct substr(RACECD, 1, 10)) from QVSEI1");
    EXPECT_EQ(by_command(season + "&R=14").size(), static_cast<std::size_t>(meetings));
    EXPECT_EQ(by_command(season + "&R=13").size(), static_cast<std::size_t>(meetings));
    for (int k = 1; k <= 4; ++k) {
        std::string command = season + "&A=" + std::to_string(k);
        EXPECT_EQ(by_command(command), by_condition(command)) << command;
    }
    for (const char *payout : {"&WF=1000&WT=2000", "&PF=100&PT=150", "&QF=5000&QT=10000", "&IF=1000&IT=1500",
                               "&UF=10000&UT=20000", "&SF=100000&ST=9999999"}) {
        std::string command = season + payout;
        std::set<std::string> races = by_command(command);
        EXPECT_FALSE(races.empty()) << command;
        EXPECT_EQ(races, by_condition(command)) << command;
    }
}

TEST_F(RealRaces, RunnersAndCrossSearchesOfOneDay)
{
    Block day(get_race2cmd_nk("TF=20260207&TT=20260207"));
    ASSERT_GT(day.count(), 0);
    Block codes(alloc_data(12, day.count()));
    for (int i = 0; i < day.count(); ++i)
        std::memcpy(static_cast<char *>(codes.get()) + i * 12, day.record(i), 12);
    Block rows(get_race2dt(codes.get()));
    ASSERT_NE(rows.get(), nullptr);
    EXPECT_EQ(rows.count(), QVB_reccnt_direct("select count(*) from QVSEI2 where NEGAHI = 20260207"));
    _tagSCMD *block = conv_racecmd("TF=20260207&TT=20260207");
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(get_race2cmd_sp2(block, 0)), rows.count());
    release_data(block);
    // The real data hold no jockey files: the jockeys of the runs stand in.
    qv::test::exec("insert into QVJOCKEY (BKISYCD, KISYU, KANA) select BKISYCD, max(KISYU), "
                   "BKISYCD from QVSEI2 group by BKISYCD");
    // The races of the day in which its jockeys rode: every race.
    Block jockeys(get_otherdata(rows.get(), 2));
    ASSERT_GT(jockeys.count(), 0);
    Block ridden(sc_racem_jockey(codes.get(), jockeys.get()));
    ASSERT_NE(ridden.get(), nullptr);
    EXPECT_EQ(ridden.count(), day.count());
}

} // namespace
