// The condition pages and the run of the search dialog without widgets: a
// page's values to the search's command string, the condition lines and the
// profile keys; refusals; the profile fallback; the run's branching over
// recording searches.
#include "qvdesk/search_entity_pages.h"
#include "qvdesk/search_race_pages.h"
#include "qvdesk/search_run.h"
#include "qvmodel/tests/search_fixture.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qv::desk;
using namespace qv::desk::search;

namespace {

// Gives each test an installation with a profile file in its own directory. Pages built in one
// test share that file, so what one page's check() writes, the next page reads when it is
// constructed.
class SearchPages : public qv::test::SeasonInstallation {
protected:
    std::string profile() const { return dir + "/qvdesk.ini"; }
    // The default of -99 stands for a key that is not in the file, which keeps an unwritten key
    // apart from a stored 0.
    int read_int(const char *section, const char *key, int def = -99)
    {
        return get_profile_int(section, key, def, profile().c_str());
    }
};

TEST_F(SearchPages, HorsePageGivesItsCommandLinesAndKeys)
{
    CSearchHorsePg page(&db, profile());
    // In these group values bit 0 is the group's own box and the items start at bit 1. So 1 | 2 |
    // 8 is the box with the first and third items, 11 in the profile, and comes out as P=1 and
    // P=3.
    page.set_value("sex", 1 | 4);      // 牝
    page.set_value("bel", 1 | 2 | 8);  // 美浦北, 栗東
    // Bits 1 to 8 without bit 0: the ages are ticked but the group is off, so no age condition
    // reaches the command string. The bits are still stored, as the second page shows.
    page.set_value("age", 0x1FE);      // every item, box off
    page.set_value("sym", 1 | 2 | 64); // なし, ○外
    page.set_value("prize", 1);
    page.set_value("prize1", 500);
    page.set_value("prizemethod1", 0); // 以上
    page.set_value("rate", 1);
    page.set_value("rate1", 20);
    page.set_value("ratemethod1", 3); // 未満
    ASSERT_FALSE(page.check());
    // With 1 the search is only prepared: the return value 1 means success, not a count, and the
    // command string can be read afterwards. With 0, as in the real race test at the end, it runs
    // and returns the number of hits.
    ASSERT_EQ(page.RunSearch(1), 1);
    EXPECT_EQ(page.objects().horse()->getcommand(), "T=1&S=1&P=1&P=3&K=00&K=06&HH=500+&1=20<");
    std::vector<std::string> lines;
    page.GetConditionLines(lines);
    // The list has a fixed length for the page. A condition that is off leaves an empty or blank
    // entry instead of closing the gap, so an index always names the same condition.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "") << "no name, no name line";
    EXPECT_EQ(lines[1], " 牝");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[4], " 美浦北 栗東");
    EXPECT_EQ(lines[5], " なし ○外");
    EXPECT_EQ(lines[6], " 20％未満");
    EXPECT_EQ(lines[9], " 500万円以上");
    for (int i = 13; i < 19; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)], " ") << i;
    EXPECT_EQ(read_int("Search\\Horse", "sex"), 5);
    EXPECT_EQ(read_int("Search\\Horse", "prize1"), 500);
    EXPECT_EQ(read_int("Search\\Horse", "ratemethod1"), 3);
    // A new page reads them back.
    CSearchHorsePg again(&db, profile());
    EXPECT_EQ(again.value("bel"), 11);
    EXPECT_EQ(again.value("age"), 0x1FE);
}

// A jockey search recorded: the arguments as setparam got them.
struct RecordingJockey : ZSearchJockey {
    using ZSearchJockey::ZSearchJockey;
    // Takes the place of the real preparation: the first fifteen numbers after the name are kept
    // in order and 0 reports success. The indexes used in the test follow from that order: args[2]
    // is age, args[6] birthday, args[9] and args[10] the first prize and its comparison.
    int setparam(std::string name, int kind, int centre, int age, int wins, int winperiod, int wincode, int birthday,
                 int qualify, int apprentice, int p1, int pc1, int p2, int pc2, int p3, int pc3, int r1, int rp1,
                 int rc1, int r2, int rp2, int rc2, int r3, int rp3, int rc3, std::string stable) override
    {
        args = {kind, centre, age, wins, winperiod, wincode, birthday, qualify, apprentice, p1, pc1, p2, pc2, p3, pc3};
        (void)name, (void)r1, (void)rp1, (void)rc1, (void)r2, (void)rp2, (void)rc2, (void)r3, (void)rp3, (void)rc3;
        (void)stable;
        return 0;
    }
    std::vector<int> args;
};

TEST_F(SearchPages, JockeyPagePassesTenTimesThePrizeAndTheBirthDate)
{
    CSearchJockeyPg page(&db, profile());
    // The page owns the object after put(), so the raw pointer is kept to read the arguments later
    // and is valid only as long as the page holds the object.
    auto *recording = new RecordingJockey(&db);
    page.objects().put(std::unique_ptr<ZSearchJockey>(recording));
    page.set_value("prize", 1);
    page.set_value("prize1", 500);
    // Bit 0 is the box and bit 31 the birth date choice, so the int is negative, -2147483647. The
    // shift is done unsigned and then cast, since 1 << 31 does not fit a signed int.
    page.set_value("age", 1 | static_cast<int>(1u << 31)); // 生年月日, no band
    page.set_value("birthday", 19700503);
    ASSERT_FALSE(page.check()) << "a birth choice without a band passes";
    ASSERT_EQ(page.RunSearch(1), 1);
    ASSERT_EQ(recording->args.size(), 15u);
    EXPECT_EQ(recording->args[2], -1) << "age";
    EXPECT_EQ(recording->args[6], 19700503);
    EXPECT_EQ(recording->args[7], 0) << "qualification off";
    EXPECT_EQ(recording->args[8], 0) << "apprentice off";
    // The page takes 500 and the search gets 5000, while the condition line below still shows the
    // 500 that was entered.
    EXPECT_EQ(recording->args[9], 5000);
    EXPECT_EQ(recording->args[10], 3);
    std::vector<std::string> lines;
    page.GetConditionLines(lines);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[1], " 1970年 5月 3日生");
    EXPECT_EQ(lines[9], " 500万円以上");
    EXPECT_LT(read_int("Search\\Jockey", "age"), 0) << "bit 31 written as a negative int";
}

TEST_F(SearchPages, SireBirthYearLineAndAllHorseAgesAreNoCondition)
{
    CSearchSirePg sire(&db, profile());
    sire.set_value("age", 1 | static_cast<int>(1u << 31));
    sire.set_value("year", 1995);
    std::vector<std::string> lines;
    sire.GetConditionLines(lines);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], " 1995年生");
    CSearchHorsePg all(&db, profile()), none(&db, profile());
    // 0x1FF is the box in bit 0 with all eight ages in bits 1 to 8.
    all.set_value("age", 0x1FF);
    ASSERT_EQ(all.RunSearch(1), 1);
    ASSERT_EQ(none.RunSearch(1), 1);
    EXPECT_EQ(all.objects().horse()->getcommand(), none.objects().horse()->getcommand())
        << "all eight ages pass -1, as the box off does";
    CSearchStablePg stable(&db, profile());
    // The vector still holds the twelve sire lines, and the count of thirteen shows that
    // GetConditionLines replaces the contents rather than appending to them.
    stable.GetConditionLines(lines);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[10] + lines[11] + lines[12], "") << "the stable's last three lines stay empty";
}

TEST_F(SearchPages, ChecksRefuseInTheirOrderAndWriteNothing)
{
    struct Case {
        const char *name;
        int tab;
        std::vector<std::pair<std::string, int>> values;
        std::string message;
        int focus;
    };
    // Each numeric case lies one step outside its range: 101 above 100, 10000 above 9999, 99 below
    // 100, 5001 above 5000 and 10000000 above 9999999. The other cases tick a group's box, bit 0,
    // without an item.
    const Case cases[] = {
        {"horse sex without an item", 0, {{"sex", 1}}, "性別を設定してください。", 1092},
        {"horse rate 101", 0, {{"rate", 1}, {"rate1", 101}}, "0 ～ 100 までの整数を入力してください", 1061},
        {"jockey wins 10000", 2, {{"rate", 1}, {"win", 10000}}, "0 ～ 9999 までの整数を入力してください", 1061},
        {"sire dirt", 1, {{"dirt", 1}}, "ダート巧拙を設定してください。", 1115},
        {"date courses", 4, {{"place", 1}}, "競馬場を設定してください。", 1092},
        {"date win 99", 4, {{"other", 8}, {"tanfrom", 99}}, "100 ～ 999999 までの整数を入力してください", 1062},
        {"date distance to", 4, {{"other", 4}, {"distto", 5001}}, "1000 ～ 5000 までの整数を入力してください", 1061},
        {"meeting going", 5, {{"cond", 1}}, "馬場状態を設定してください。", 1148},
        {"grade trio",
         6,
         {{"other", 512}, {"srenfukuto", 10000000}},
         "100 ～ 9999999 までの整数を入力してください",
         1075},
    };
    for (const Case &c : cases) {
        auto page = make_page(c.tab, &db, profile());
        for (auto &[key, v] : c.values)
            page->set_value(key, v);
        auto refusal = page->check();
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, c.message) << c.name;
        EXPECT_EQ(refusal->focus, c.focus) << c.name;
        // A refused check must leave the profile untouched. The next case relies on this too,
        // since its page reads the same file and would otherwise start with the refused values.
        EXPECT_EQ(read_int(page->section().c_str(), c.values.front().first.c_str()), -99) << c.name << ": written";
    }
    // With its box off any rate is taken and written.
    CSearchHorsePg page(&db, profile());
    page.set_value("rate1", 101);
    EXPECT_FALSE(page.check());
    // Only check() has run, no search, so it is the passing check that writes the values to the
    // profile.
    EXPECT_EQ(read_int("Search\\Horse", "rate1"), 101);
}

TEST_F(SearchPages, AProfileValueOutsideItsControlFallsBackToTheDefault)
{
    {
        // The stream sits in its own block so that the file is flushed and closed before the first
        // page reads it.
        std::ofstream ini(profile());
        ini << "[Search\\Horse]\nsex=16\nmethod=7\nrate1=1000\nratemethod1=-1\nprize=junk\nname="
            << std::string(35, 'x') << "\nfather=ok\n"
            << "[Search\\Detail\\Date]\ntosu=14\ndistfrom=12abc\nother=1024\numatanto=99999999\ndatefrom=20041301\n"
            << "[Search\\Detail\\Grade]\ngrade=3\n"
            << "[Search\\Jockey]\nage=-1\nbirthday=19700231\n";
    }
    CSearchHorsePg horse(&db, profile());
    EXPECT_EQ(horse.value("sex"), 0) << "a bit beyond the items";
    EXPECT_EQ(horse.value("method"), 0) << "a combo index";
    // The test is on the digits, not the range: 1000 has four digits and falls back, while a
    // three-digit 101 would be kept and left for check() to judge.
    EXPECT_EQ(horse.value("rate1"), 0) << "more digits than the edit";
    EXPECT_EQ(horse.value("ratemethod1"), 0);
    EXPECT_EQ(horse.value("prize"), 0) << "junk";
    EXPECT_EQ(horse.text("name"), "") << "longer than the field";
    EXPECT_EQ(horse.text("father"), "ok");
    CSearchDatePg date(&db, profile());
    EXPECT_EQ(date.value("tosu"), 13);
    EXPECT_EQ(date.value("distfrom"), 1000);
    EXPECT_EQ(date.value("other"), 0);
    EXPECT_EQ(date.value("umatanto"), 9999999);
    // Month 13 does not exist, so the date becomes 1 January of the page's first year: the year
    // times 10000 plus 101.
    EXPECT_EQ(date.value("datefrom"), date.first_year() * 10000 + 101);
    CSearchGradePg grade(&db, profile());
    EXPECT_EQ(grade.value("grade"), 0);
    CSearchJockeyPg jockey(&db, profile());
    EXPECT_EQ(jockey.value("age"), 0) << "bits beyond the bands and the birth choice";
    // 31 February is no date either, but the jockey's birthday falls back to the current day.
    EXPECT_EQ(jockey.value("birthday"), qv::today());
}

TEST_F(SearchPages, DatePageSearchesTheWholeYearAndShowsTheEnteredOrder)
{
    CSearchDatePg page(&db, profile());
    // Both ranges are entered backwards on purpose. The command gets them smaller first,
    // TF=20040101 to TT=20041231 and DF=1600 to DT=2000, while the condition lines keep the order
    // the user typed.
    page.set_value("datefrom", 20041231);
    page.set_value("dateto", 20040101);
    page.set_value("place", 1 | (1 << 5) | (1 << 6)); // 東京, 中山
    page.set_value("class", 1 | (1 << 8) | (1 << 9)); // Ｇ２, Ｇ１
    page.set_value("baba", 1 | 2);                    // 芝
    page.set_value("other", 1 | 2 | 4);
    // Both values are combo indexes, not the numbers themselves: race index 10 is race 11 (R=11),
    // and index 13 of the field sizes is 18 runners (ts=18).
    page.set_value("race", 10);
    page.set_value("tosu", 13);
    page.set_value("distfrom", 2000);
    page.set_value("distto", 1600);
    ASSERT_FALSE(page.check());
    ASSERT_EQ(page.RunSearch(1), 1);
    EXPECT_EQ(page.objects().race()->getcommand(),
              "TF=20040101&TT=20041231&P=04&P=05&R=11&DF=1600&DT=2000&B=1&L=8&L=9&ts=18");
    std::vector<std::string> lines;
    page.GetConditionLines(lines);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], " 2004年12月31日 ～ 2004年01月01日");
    EXPECT_EQ(lines[1], " 東京 中山");
    EXPECT_EQ(lines[2], " Ｇ２ Ｇ１");
    EXPECT_EQ(lines[4], " １１Ｒ");
    EXPECT_EQ(lines[9], " 2000ｍ ～ 1600ｍ");
    EXPECT_EQ(lines[10], " 18頭");
}

// A race search recorded: the structures setparam got.
struct RecordingRace : ZSearchDetailRace {
    using ZSearchDetailRace::ZSearchDetailRace;
    // Copies the structures, since the pointers may not be valid after the call. The information
    // must be given, as it is read without a test; for the four optional ones it is recorded
    // whether they were passed, and the bet part is copied only when it was.
    int setparam(int kind, const _tagZDetailRaceInfo *info, const _tagZDetailRaceDistEtc *dist,
                 const _tagZDetailRaceAgeEtc *age, const _tagZDetailRaceBetEtc *bet, const _tagZDetailRacePaceEtc *pace,
                 int tosu, int incidents) override
    {
        got_kind = kind;
        got_info = *info;
        pointers = {dist != nullptr, age != nullptr, bet != nullptr, pace != nullptr};
        if (bet)
            got_bet = *bet;
        (void)tosu, (void)incidents;
        return 0;
    }
    int got_kind = -1;
    _tagZDetailRaceInfo got_info{};
    _tagZDetailRaceBetEtc got_bet{};
    std::vector<bool> pointers;
};

TEST_F(SearchPages, MeetingPageSwapsReversedMeetingsAndDays)
{
    struct Case {
        int kai_from, day_from, kai_to, day_to;
        int want[4];
    };
    // The combos count from 0 and the search from 1, and meeting and day are compared as a pair.
    // In the first case (4,1) and (2,3) become (5,2) and (3,4), which are swapped to 3,4,5,2. In
    // the second the meetings are equal, so the days decide: 3,2,3,5. The third is in order and
    // only shifted.
    const Case cases[] = {{4, 1, 2, 3, {3, 4, 5, 2}}, {2, 4, 2, 1, {3, 2, 3, 5}}, {0, 0, 8, 7, {1, 1, 9, 8}}};
    for (const Case &c : cases) {
        CSearchKaisaiPg page(&db, profile());
        auto *recording = new RecordingRace(&db);
        page.objects().put(std::unique_ptr<ZSearchDetailRace>(recording));
        page.set_value("kaifrom", c.kai_from);
        page.set_value("nichifrom", c.day_from);
        page.set_value("kaito", c.kai_to);
        page.set_value("nichito", c.day_to);
        page.set_value("place", 4);
        ASSERT_EQ(page.RunSearch(1), 1);
        EXPECT_EQ(recording->got_kind, 1);
        const auto &k = recording->got_info.kaisai;
        EXPECT_EQ((std::vector<int>{k.fromkai, k.fromday, k.tokai, k.today}), (std::vector<int>(c.want, c.want + 4)));
        // The page holds the course as an index and the search gets it as a bit mask: index 4
        // becomes 1 << 4, which is 16.
        EXPECT_EQ(k.place, 16) << "東京";
        EXPECT_EQ(recording->pointers, (std::vector<bool>{false, false, false, false}))
            << "no condition on: the information alone";
    }
    CSearchKaisaiPg fresh(&db, profile());
    EXPECT_EQ(fresh.value("umato"), 999999);
    EXPECT_EQ(fresh.value("wideto"), 999999);
    CSearchDatePg date(&db, profile());
    EXPECT_EQ(date.value("umato"), 9999999);
}

TEST_F(SearchPages, PayoutRangesGoSmallerFirstAndTheExactaKeysAreShared)
{
    CSearchKaisaiPg page(&db, profile());
    auto *recording = new RecordingRace(&db);
    page.objects().put(std::unique_ptr<ZSearchDetailRace>(recording));
    // Bit 3 switches on the first payout range, pay[0], and bit 8 the one in pay[5]. Ranges whose
    // bit is off stay 0, as pay[1] shows.
    page.set_value("other", (1 << 3) | (1 << 8));
    page.set_value("tanfrom", 5000);
    page.set_value("tanto", 300);
    page.set_value("umatanfrom", 1000);
    page.set_value("umatanto", 200);
    ASSERT_FALSE(page.check());
    ASSERT_EQ(page.RunSearch(1), 1);
    EXPECT_EQ(recording->got_bet.pay[0][0], 300);
    EXPECT_EQ(recording->got_bet.pay[0][1], 5000);
    EXPECT_EQ(recording->got_bet.pay[5][0], 200);
    EXPECT_EQ(recording->got_bet.pay[1][0], 0);
    CSearchDatePg date(&db, profile());
    // The stored value is the 1000 entered as the lower end, not the 200 sent to the search: the
    // swap touches the parameters only, never the page or its profile keys.
    EXPECT_EQ(date.value("umatanfrom"), 1000) << "the date page shows the meeting page's 馬単";
}

TEST_F(SearchPages, AGradeWithoutNamesIsRefused)
{
    CSearchGradePg page(&db, profile());
    ASSERT_TRUE(page.load_names());
    page.set_value("grade", 0);
    // Whether this grade has names depends on the installation's data, so both outcomes are
    // accepted, each with its own expectation.
    if (page.names(0).empty()) {
        auto refusal = page.check();
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, no_grade_names());
    } else {
        EXPECT_FALSE(page.check());
    }
    // Refused in either case: with no names the list is empty, and with names the index lies
    // beyond its end.
    page.set_value("racename", 100000);
    EXPECT_TRUE(page.check()) << "an index past the list";
}

TEST_F(SearchPages, ARefusedNameIsTheSearchsErrorNotNoHits)
{
    CSearchHorsePg page(&db, profile());
    page.set_text("father", "A&B");
    ASSERT_FALSE(page.check());
    // Clears any earlier error, so that the code read below can only come from this run.
    db.clearerror();
    // The page's own check lets the name pass, and it is the search that refuses it. The same &
    // joins the conditions in the command string.
    EXPECT_EQ(page.RunSearch(1), -1);
    EXPECT_EQ(db.geterrorcode(), 1004);
    const std::string text = prepare_failure(&db);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, zero_message(0));
}

// ---- the run over recording searches ---------------------------------------

struct Host : RunHost {
    int open(const OpenChild &r) override
    {
        opened.push_back(r.message);
        return 1;
    }
    void inform(const std::string &t) override { messages.push_back(t); }
    bool ask(const std::string &t, const std::string &) override
    {
        questions.push_back(t);
        return answer;
    }
    void refuse(const Refusal &r) override { messages.push_back(r.message); }
    std::vector<OpenMessage> opened;
    std::vector<std::string> messages, questions;
    bool answer = false;
};

// A horse search whose count the test sets.
struct CountedHorse : ZSearchHorse {
    explicit CountedHorse(int n) : ZSearchHorse(nullptr), hits(n) {}
    int setparam(std::string, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                 int, int, int, int, int, int, std::string, std::string, std::string, std::string, std::string,
                 std::string) override
    {
        return hits < 0 ? -1 : 0;
    }
    int search() override { return hits; }
    int get_list_cnt() override { return hits; }
    ZHorseList *result(int i) const override { return i < hits ? row.get() : nullptr; }
    _tagSCMD *getparam() override { return nullptr; }
    void addparam(_tagSCMD *, int) override {}
    int hits;
    _tagQVBUMAREC record{};
    std::unique_ptr<ZHorseList> row = std::make_unique<ZHorseList>(nullptr, &record);
};

// Returns the same count whether asked to count or to fetch. fetched stays true once any call has
// asked for the rows, so a test can tell a mere count from a real fetch.
struct CountedRuns : ZSearchRaceHorse {
    explicit CountedRuns(int n) : ZSearchRaceHorse(nullptr), runs(n) {}
    void addparam(_tagSCMD *, int) override {}
    int search(int fetch) override
    {
        fetched = fetched || fetch;
        return runs;
    }
    int get_list_cnt() override { return runs; }
    int runs;
    bool fetched = false;
};

// A jockey search that finds nothing.
struct NoJockey : ZSearchJockey {
    NoJockey() : ZSearchJockey(nullptr) {}
    int setparam(std::string, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                 int, int, int, int, int, int, std::string) override
    {
        return 0;
    }
    int search() override { return 0; }
};

// A horse page over a counted search (no database).
struct HorsePage : CSearchHorsePg {
    HorsePage(const std::string &file, int hits) : CSearchHorsePg(nullptr, file)
    {
        // Put in place while the page is constructed, because the page has no database and a run
        // must find the counted search already there.
        objects().put(std::unique_ptr<ZSearchHorse>(new CountedHorse(hits)));
    }
};

TEST_F(SearchPages, TheRunBranchesOnTheCount)
{
    struct Case {
        const char *name;
        int hits;
        RunEnd end;
        std::vector<OpenMessage> opened;
        std::size_t messages;
    };
    // A single hit opens the horse itself and two or more open the list. No hits and a refused
    // preparation both stop with one message, so the texts are compared below to tell them apart.
    const Case cases[] = {
        {"none", 0, RunEnd::Stopped, {}, 1},
        {"one opens the horse", 1, RunEnd::Opened, {OpenMessage::Horse}, 0},
        {"two list", 2, RunEnd::Listed, {OpenMessage::Find}, 0},
        {"refused prepare", -1, RunEnd::Stopped, {}, 1},
    };
    for (const Case &c : cases) {
        HorsePage page(profile(), c.hits);
        SearchRun run(nullptr, 0, 0);
        Host host;
        EXPECT_EQ(run.run(page, host), c.end) << c.name;
        EXPECT_EQ(host.opened, c.opened) << c.name;
        ASSERT_EQ(host.messages.size(), c.messages) << c.name;
        if (c.hits == 0) {
            EXPECT_EQ(host.messages[0], zero_message(0));
        }
        if (c.hits < 0) {
            EXPECT_NE(host.messages[0], zero_message(0)) << "a refusal is not no hits";
        }
    }
}

TEST_F(SearchPages, TheJockeyPagesZeroMessageHasNoStop)
{
    CSearchJockeyPg page(nullptr, profile());
    page.objects().put(std::unique_ptr<ZSearchJockey>(new NoJockey));
    SearchRun run(nullptr, 2, 0);
    Host host;
    EXPECT_EQ(run.run(page, host), RunEnd::Stopped);
    // The whole text is compared, so a full stop at its end would fail the test.
    EXPECT_EQ(host.messages, std::vector<std::string>{"検索件数は 0件でした"});
}

TEST_F(SearchPages, RunsAboveTenThousandAsk)
{
    struct Case {
        int runs;
        bool answer;
        std::size_t questions;
        RunEnd end;
        bool fetched;
    };
    // 10000 is still fetched without a question and 10001 is the first count that asks. Declining
    // stops before the rows are fetched and without a message. A single run is listed, unlike a
    // single horse, and 0 runs are fetched without a question and end with the zero message.
    const Case cases[] = {{10000, false, 0, RunEnd::Listed, true},
                          {10001, false, 1, RunEnd::Stopped, false},
                          {10001, true, 1, RunEnd::Listed, true},
                          {1, false, 0, RunEnd::Listed, true},
                          {0, false, 0, RunEnd::Stopped, true}};
    for (const Case &c : cases) {
        HorsePage page(profile(), 5);
        SearchRun run(nullptr, 5, 0);
        auto *runs = new CountedRuns(c.runs);
        run.m_pResult.put(std::unique_ptr<ZSearchRaceHorse>(runs));
        Host host;
        host.answer = c.answer;
        EXPECT_EQ(run.run(page, host), c.end) << c.runs;
        EXPECT_EQ(host.questions.size(), c.questions) << c.runs;
        // Read before take(), which moves the runs object into t; t ends with its block, and the
        // raw pointer must not be used after that.
        EXPECT_EQ(runs->fetched, c.fetched) << c.runs;
        EXPECT_EQ(host.messages.size(), c.runs == 0 ? 1u : 0u) << c.runs << ": No asks no zero message";
        if (c.questions) {
            EXPECT_EQ(host.questions[0], runs_question(c.runs));
        }
        if (c.end == RunEnd::Listed) {
            SearchTaken t = run.take(page);
            EXPECT_TRUE(t.objects.horse()) << "the page's object goes";
            EXPECT_TRUE(t.objects.runs()) << "the runs go";
            EXPECT_EQ(t.count, c.runs);
            EXPECT_FALSE(page.objects().horse());
            EXPECT_FALSE(run.m_pResult.runs());
        }
    }
}

// A narrowing object that hands out a counted horse search.
struct CountedDown : ZSearchDown {
    explicit CountedDown(int n) : ZSearchDown(nullptr), hits(n) {}
    ZSearchHorse *search(ZSearchHorse *, ZSearchHorse *) override { return new CountedHorse(hits); }
    int hits;
};

TEST_F(SearchPages, NarrowingClosesAfterItsResultAndTakesTheNarrowedObject)
{
    struct Case {
        int hits;
        RunEnd end;
        std::vector<OpenMessage> opened;
    };
    const Case cases[] = {
        {0, RunEnd::Stopped, {}}, {1, RunEnd::Close, {OpenMessage::Horse}}, {3, RunEnd::Close, {OpenMessage::Find}}};
    for (const Case &c : cases) {
        // The page has 7 hits, the source 9 and the narrowed search c.hits, all different, so
        // m_nCount shows which of the three was counted.
        HorsePage page(profile(), 7);
        CountedHorse source(9);
        SearchRun run(nullptr, 0, 13);
        run.m_pSource.put(std::unique_ptr<ZSearchHorse>(&source)); // released, not deleted
        run.down_maker = [&](ZHorseDB *) { return std::make_unique<CountedDown>(c.hits); };
        Host host;
        // Narrowing ends with Close after a hit, where an ordinary run ends with Opened or Listed.
        // Without hits it is Stopped as usual.
        EXPECT_EQ(run.run(page, host), c.end) << c.hits;
        EXPECT_EQ(host.opened, c.opened) << c.hits;
        EXPECT_EQ(run.m_nCount, c.hits);
        if (c.hits == 3) {
            SearchTaken t = run.take(page);
            EXPECT_EQ(t.count, 3);
            EXPECT_TRUE(t.objects.horse());
            // An ordinary run gives away the page's object; here the narrowed object goes instead
            // and the page's own stays.
            EXPECT_TRUE(page.objects().horse()) << "the page keeps its own";
        }
    }
}

} // namespace

// ---- the real race days ------------------------------------------------------

class RealSearchPages : public qv::test::RealRaces {
protected:
    std::string profile() const { return dir + "/qvdesk.ini"; }
};

TEST_F(RealSearchPages, TheDefaultDatesListEveryRealRaceAndAMeetingOneCourses)
{
    register_days();
    // A skip or a fatal failure inside register_days() returns only from that function, so the
    // test has to leave by itself.
    if (IsSkipped() || HasFatalFailure())
        return;
    CSearchDatePg date(&db, profile());
    ASSERT_FALSE(date.check());
    const int races = date.RunSearch(0);
    EXPECT_EQ(races, 738);
    // The races of the first race's course and year, counted from the list.
    ZRaceList *first = date.objects().race()->result(0);
    ASSERT_TRUE(first);
    const std::string code = first->getcode();
    // place 2, date 8, race 2
    const std::string year = code.substr(2, 4), place = code.substr(0, 2);
    int expected = 0;
    for (int i = 0; i < races; ++i) {
        const std::string c = date.objects().race()->result(i)->getcode();
        // Adds 1 for each race that matches both year and course. The expected number thus comes
        // from the unfiltered list and not from the meeting search it is compared with.
        expected += c.substr(2, 4) == year && c.substr(0, 2) == place;
    }
    // The meeting page takes the course as an index into this order, not as the code: 08 is index
    // 0, 04 is index 4 and 03 is index 9. The search below stops at 10 for an unknown code, which
    // the assertion then reports.
    static const char *places[] = {"08", "09", "06", "07", "04", "05", "02", "00", "01", "03"};
    int index = 0;
    while (index < 10 && place != places[index])
        ++index;
    ASSERT_LT(index, 10) << code;
    CSearchKaisaiPg meeting(&db, profile());
    meeting.set_value("year", std::stoi(year));
    meeting.set_value("place", index);
    ASSERT_FALSE(meeting.check());
    EXPECT_EQ(meeting.RunSearch(0), expected);
    EXPECT_GT(expected, 0);
    // With the check above it shows that the filter had an effect: some races match, but not all
    // of them.
    EXPECT_LT(expected, races);
}
