// The detailed race search and the keyword race searches: the display texts
// of the stored conditions, the runner incidents on a small day whose
// records a test sets (the passing order of 40, runner rows missing, a run
// without a last-corner position), and the searches over the real races.
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/ZSearchKeywordRace.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvmodel/tests/search_fixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace qv::datagen;
using rm = qv::base::rec::racermrec;
using rh = qv::base::rec::racerhrec;
using Texts = std::array<std::string, 12>;

_tagZDetailRaceInfo period(int from, int to, int places = 1023, int race = 0)
{
    _tagZDetailRaceInfo i{};
    i.date = {from, to, places, race};
    return i;
}

std::vector<std::string> codes_of(ZSearchDetailRace &s)
{
    std::vector<std::string> codes;
    for (int i = 0; i < s.getracecount(); ++i)
        codes.push_back(s.result(i)->getcode());
    return codes;
}

std::vector<std::string> codes_of(ZSearchKeywordRace &s)
{
    std::vector<std::string> codes;
    for (int i = 0; i < s.getracecount(); ++i)
        codes.push_back(s.result(i)->getcode());
    return codes;
}

std::set<std::string> set_of(const std::vector<std::string> &v) { return {v.begin(), v.end()}; }

bool in_row_order(ZSearchDetailRace &s)
{
    for (int i = 1; i < s.getracecount(); ++i)
        if (*s.result(i) < *s.result(i - 1))
            return false;
    return true;
}

// ---- Display texts ------------------------------------------------------------------------

using DisplayTexts = qv::test::Installation;

TEST_F(DisplayTexts, OfEachKindAndRecord)
{
    open();
    const _tagZDetailRaceDistEtc mile{1600, 2000, 1, 0x11, -1, -1};
    const _tagZDetailRaceDistEtc reversed{2000, 1600, 7, 63, -1, -1};
    const _tagZDetailRaceDistEtc one{1600, 1600, 0, 63, -1, -1};
    const _tagZDetailRaceAgeEtc ages{5, 0x180};
    const _tagZDetailRaceAgeEtc all_ages{15, 511};
    _tagZDetailRaceBetEtc bets{};
    bets.pay[0][0] = 100, bets.pay[0][1] = 500, bets.pay[4][0] = 200, bets.pay[4][1] = 900;
    _tagZDetailRaceBetEtc exacta{};
    exacta.pay[5][0] = 1000, exacta.pay[5][1] = 5000;
    const _tagZDetailRacePaceEtc pace{1, 0x24, 15};
    _tagZDetailRaceInfo meeting{};
    meeting.kaisai = {2002, 0x100, 1, 2, 3, 4, 101};
    _tagZDetailRaceInfo named{};
    named.racename = {"有馬記念", 256};
    const _tagZDetailRaceInfo main_race = period(20030101, 20031231, 0x30, 100);
    const _tagZDetailRaceInfo no_place = period(20030105, 20031231, 0, 7);
    struct Case {
        const char *name;
        int kind;
        const _tagZDetailRaceInfo *info;
        const _tagZDetailRaceDistEtc *dist;
        const _tagZDetailRaceAgeEtc *age;
        const _tagZDetailRaceBetEtc *bet;
        const _tagZDetailRacePaceEtc *pace;
        Texts texts;
    };
    const std::string all = "すべて";
    const std::vector<Case> cases = {
        {"a period with every record",
         0,
         &main_race,
         &mile,
         &ages,
         &bets,
         &pace,
         {"2003年 1月 1日～2003年12月31日", "メインレース", "2歳 3歳以上", "Ｈ", "東京 中山", "Ｇ２ Ｇ１",
          "単勝 100円～500円 ワイド 200円～900円", "雨 風", all, "1600ｍ～2000ｍ", "芝", "A A1"}},
        {"no records: すべて, and a single race keeps text 1",
         0,
         &no_place,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {"2003年 1月 5日～2003年12月31日", "<1>", all, all, all, all, all, all, all, all, all, all}},
        {"a reversed distance is shown; surfaces none and all",
         0,
         &main_race,
         &reversed,
         &all_ages,
         &exacta,
         nullptr,
         {"2003年 1月 1日～2003年12月31日", "メインレース", all, all, "東京 中山", all, "", all, all, "2000ｍ～1600ｍ",
          all, all}},
        {"one distance",
         0,
         &main_race,
         &one,
         nullptr,
         nullptr,
         nullptr,
         {"2003年 1月 1日～2003年12月31日", "メインレース", all, all, "東京 中山", all, all, all, all, "1600ｍ", all,
          all}},
        {"a span of meetings",
         1,
         &meeting,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {"1回2日～3回4日", "最終レース", all, all, "阪神", all, all, all, all, all, all, all}},
        {"a graded-race name keeps its grade in text 5",
         2,
         &named,
         nullptr,
         &ages,
         nullptr,
         nullptr,
         {"有馬記念", " -", "2歳 3歳以上", all, " -", "Ｇ１", all, all, all, all, all, all}},
    };
    for (const Case &c : cases) {
        ZSearchDetailRace s(&db);
        Texts untouched;
        untouched.fill("<untouched>");
        Texts texts = untouched;
        s.getsearchstring(texts);
        EXPECT_EQ(texts, untouched) << c.name << ": nothing stored yet";
        texts.fill("<1>");
        ASSERT_EQ(s.setparam(c.kind, c.info, c.dist, c.age, c.bet, c.pace, 0, 0), 0) << c.name;
        s.getsearchstring(texts);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(texts[static_cast<std::size_t>(i)], c.texts[static_cast<std::size_t>(i)])
                << c.name << " text " << i;
    }
}

// ---- A small day whose records the test sets -------------------------------------------

class SmallDay : public qv::test::SeasonInstallation {
protected:
    void SetUp() override
    {
        SeasonInstallation::SetUp();
        if (!HasFatalFailure())
            register_season(1, 3, {0}); // the horses only
    }
    const Race &race(int i) const { return season.races[static_cast<std::size_t>(i)]; }
    std::string code(int i) const { return race(i).key.race_code(); }
    // The runner of a race with that popularity.
    int favourite(int i, int popularity = 1) const
    {
        const std::vector<Runner> &u = race(i).runners;
        for (std::size_t k = 0; k < u.size(); ++k)
            if (u[k].popularity == popularity)
                return static_cast<int>(k);
        return -1;
    }
    // Registers the results with their runners, each runner record edited
    // first; a runner for which keep says false is left out.
    void register_results(
        const std::function<void(int, int, Record &)> &edit,
        const std::function<bool(int, int)> &keep = [](int, int) { return true; })
    {
        std::vector<Record> races, runners;
        for (std::size_t i = 0; i < season.races.size(); ++i) {
            const Race &r = season.races[i];
            races.push_back(race_result_record(season, r));
            for (std::size_t k = 0; k < r.runners.size(); ++k) {
                if (!keep(static_cast<int>(i), static_cast<int>(k)))
                    continue;
                Record u = runner_result_record(season, r, r.runners[k]);
                for (const char *corner : {"TUKA1", "TUKA2", "TUKA3", "TUKA4"})
                    u.num(corner, 5);
                edit(static_cast<int>(i), static_cast<int>(k), u);
                runners.push_back(u);
            }
        }
        register_records(4, races);
        register_records(8, runners);
    }
    int execrace(ZSearchDetailRace &s, int incidents)
    {
        _tagZDetailRaceInfo all = period(20020101, 20021231);
        return s.execrace(0, &all, nullptr, nullptr, nullptr, nullptr, 0, incidents);
    }
    int kept_search(ZSearchDetailRace &s, int incidents)
    {
        _tagZDetailRaceInfo all = period(20020101, 20021231);
        if (s.setparam(0, &all, nullptr, nullptr, nullptr, nullptr, 0, incidents) != 0)
            return -2;
        return s.search();
    }
};

TEST_F(SmallDay, APassingOrderOf40IsAWidePositionOnlyForTheKeptCondition)
{
    // The favourite of race 0 passes a corner 40th, that of race 1 41st.
    register_results([&](int i, int k, Record &u) {
        if (k == favourite(i) && i < 2)
            u.num("TUKA2", 40 + i);
    });
    ZSearchDetailRace s(&db);
    ASSERT_EQ(execrace(s, 0x1), 1) << "the immediate search tests above 40";
    EXPECT_EQ(codes_of(s), std::vector<std::string>{code(1)});
    ASSERT_EQ(kept_search(s, 0x1), 2) << "the kept condition's 40 or more";
    EXPECT_EQ(set_of(codes_of(s)), (std::set<std::string>{code(0), code(1)}));

    ZSearchKeywordRace k(&db);
    ASSERT_EQ(k.exec_furi(2002, 1, 0, -9999, 2), 1) << "the favourite wide at some corner: above 40";
    EXPECT_EQ(codes_of(k), std::vector<std::string>{code(1)});
    EXPECT_EQ(k.exec_furi(2002, 1, 1, -9999, 2), 0) << "the first recorded corner is 5";
    EXPECT_EQ(k.exec_furi(2002, 1, 6, 0, 0), 0) << "no such incident kind";
    EXPECT_EQ(k.getracecount(), 0);
}

TEST_F(SmallDay, RunnerRowsMissingAreTestedAsTheyCame)
{
    // Race 0 lost its last runner row; another of its runners was excluded.
    int last = static_cast<int>(race(0).runners.size()) - 1;
    register_results(
        [](int i, int k, Record &u) {
            if (i == 0 && k == 0)
                u.text("CYAKFUK", "35");
        },
        [&](int i, int k) { return !(i == 0 && k == last); });
    ZSearchDetailRace s(&db);
    db.clearerror();
    ASSERT_EQ(execrace(s, 0x200), 1);
    EXPECT_EQ(codes_of(s), std::vector<std::string>{code(0)});
    EXPECT_EQ(db.geterrorcode(), 0);
    ASSERT_EQ(kept_search(s, 0x200), 1);
    EXPECT_EQ(codes_of(s), std::vector<std::string>{code(0)});
}

TEST_F(SmallDay, ARunWithoutALastCornerPositionIsInNoThird)
{
    // The favourites of races 0 and 1 have no position at the last corner;
    // that of race 2 was first there.
    register_results([&](int i, int k, Record &u) {
        if (k == favourite(i))
            u.num("TUKA4", i == 2 ? 1 : 0);
        if (k == favourite(i) && i == 1)
            u.text("TUKA4", "  ");
    });
    for (int i = 0; i < 3; ++i) {
        const Horse &h =
            season.horses[static_cast<std::size_t>(race(i).runners[static_cast<std::size_t>(favourite(i))].horse)];
        ZSearchKeywordRace k(&db);
        for (int position = 0; position <= 3; ++position) {
            int found = k.exec_horsejockey(h.name, 3, "", 1, 0, position, 99, 0);
            bool front = i == 2 && position <= 1;
            EXPECT_EQ(found, front ? 1 : 0) << "race " << i << " position " << position;
        }
    }
}

TEST_F(SmallDay, KeywordArgumentsAndTheirModes)
{
    register_results([](int, int, Record &) {});
    ZSearchKeywordRace k(&db);
    const Runner &u = race(0).runners[0];
    const Horse &h = season.horses[static_cast<std::size_t>(u.horse)];
    EXPECT_EQ(k.exec_horsejockey(h.name, 3, "", 1, 2, 0, 1, 0), 0) << "mode 2 is for the place of exec_weight only";
    EXPECT_EQ(k.exec_horsejockey(h.name, 5, "", 1, 0, 0, 1, 0), 0) << "match kind 5";
    // The jockey's code exactly: four characters match no run. Every run
    // passed the last corner 5th, which is in one third of its field.
    const Jockey &j = season.jockeys[static_cast<std::size_t>(u.jockey)];
    int with_code = 0, with_four = 0;
    for (int position = 1; position <= 3; ++position) {
        with_code += k.exec_horsejockey(h.name, 3, j.code, 99, 0, position, 99, 0);
        with_four += k.exec_horsejockey(h.name, 3, j.code.substr(0, 4), 99, 0, position, 99, 0);
    }
    EXPECT_EQ(with_code, 1);
    EXPECT_EQ(with_four, 0);
    EXPECT_EQ(k.exec_horsejockey(h.name, 3, "", 0, 1, 1, 0, 1) + k.exec_horsejockey(h.name, 3, "", 0, 1, 2, 0, 1), 1)
        << "mode 1 with N 0 takes any popularity and place";
    EXPECT_EQ(k.exec_weight(2002, -99, 1, 1, 1, 1, 1), 3) << "every race has placed runners";
    EXPECT_EQ(k.exec_weight(2002, 99, 0, 1, 1, 1, 3), 0) << "place mode 3";
    EXPECT_EQ(k.exec_weight(2002, 99, 0, 1, 0, 1, 2),
              static_cast<int>(std::count_if(season.races.begin(), season.races.end(),
                                             [](const Race &r) {
                                                 return std::any_of(r.runners.begin(), r.runners.end(),
                                                                    [](const Runner &x) {
                                                                        return x.popularity == 1 && x.finish == 1;
                                                                    });
                                             })))
        << "the favourite won";
}

// ---- The real races ----------------------------------------------------------------------

class RealRaceSearches : public qv::test::RealRaces {
protected:
    void SetUp() override
    {
        RealRaces::SetUp();
        if (!HasFatalFailure() && !IsSkipped())
            register_days();
    }
    int execrace(ZSearchDetailRace &s, int places, int incidents)
    {
        _tagZDetailRaceInfo year = period(20260101, 20261231, places);
        return s.execrace(0, &year, nullptr, nullptr, nullptr, nullptr, 0, incidents);
    }
    int kept(ZSearchDetailRace &s, int places, int incidents)
    {
        _tagZDetailRaceInfo year = period(20260101, 20261231, places);
        return s.setparam(0, &year, nullptr, nullptr, nullptr, nullptr, 0, incidents) == 0 ? s.search() : -2;
    }
    // The races with a runner of one of those incident codes, from the runners.
    static std::set<std::string> races_with(ZSearchDetailRace &all, std::set<int> incidents)
    {
        std::set<std::string> out;
        for (int i = 0; i < all.getracecount(); ++i) {
            qv::Block runners(get_race2code_2(all.result(i)->getcode().c_str(), 0));
            for (qv::ConstRecord r : qv::Records<const rh>(runners))
                if (incidents.count(r.number(rh::CYAKFUK)))
                    out.insert(all.result(i)->getcode());
        }
        return out;
    }
};

TEST_F(RealRaceSearches, EveryRaceOfTheYearInOrder)
{
    ZSearchDetailRace s(&db);
    ASSERT_EQ(execrace(s, 1023, 0), 738);
    EXPECT_TRUE(in_row_order(s));
    EXPECT_EQ(s.result(0)->getcode(), "032026020701");
    EXPECT_EQ(s.getorgdata(0), nullptr) << "only search keeps its records";
    Texts texts;
    s.getsearchstring(texts);
    EXPECT_EQ(texts[0], "2026年 1月 1日～2026年12月31日");
    EXPECT_EQ(texts[4], "すべて");

    // The kept condition finds the same races, in the order of the lookup.
    ASSERT_EQ(kept(s, 1023, 0), 738);
    EXPECT_NE(s.getorgdata(0), nullptr);
    ZSearchDetailRace again(&db);
    execrace(again, 1023, 0);
    EXPECT_EQ(set_of(codes_of(s)), set_of(codes_of(again)));

    // One racecourse.
    ASSERT_GT(execrace(s, 0x10, 0), 0);
    for (const std::string &c : codes_of(s))
        EXPECT_EQ(c.substr(0, 2), "04") << c;
    int tokyo = s.getracecount();
    EXPECT_EQ(kept(s, 0x10, 0), tokyo);
}

TEST_F(RealRaceSearches, IncidentsOfTheRealRunners)
{
    // 16 real races lack runner rows; the incident test takes the rows there
    // are (and finds what the kept condition finds) instead of failing.
    ZSearchDetailRace all(&db);
    ASSERT_EQ(execrace(all, 1023, 0), 738);
    std::set<std::string> scratched = races_with(all, {34, 35});
    ZSearchDetailRace s(&db);
    db.clearerror();
    ASSERT_EQ(execrace(s, 1023, 0x300), static_cast<int>(scratched.size()));
    EXPECT_EQ(db.geterrorcode(), 0);
    EXPECT_EQ(set_of(codes_of(s)), scratched);
    EXPECT_TRUE(in_row_order(s));
    ASSERT_EQ(kept(s, 1023, 0x300), static_cast<int>(scratched.size()));
    EXPECT_EQ(set_of(codes_of(s)), scratched);

    // Bits without a meaning fetch every race's runners and keep none; the
    // search is stored all the same.
    EXPECT_EQ(execrace(s, 0x10, 0x40), 0);
    Texts texts;
    s.getsearchstring(texts);
    EXPECT_EQ(texts[4], "東京");
}

TEST_F(RealRaceSearches, RowsCodesRunRowsAndBack)
{
    ZSearchDetailRace s(&db);
    _tagZDetailRaceInfo day = period(20260207, 20260207);
    ASSERT_EQ(s.execrace(0, &day, nullptr, nullptr, nullptr, nullptr, 0, 0), 19);
    int runners = 0;
    for (const std::string &c : codes_of(s))
        runners += qv::Block(get_race2code_2(c.c_str(), 0)).count();

    void *runs = s.getothercode();
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(get_rec_size(runs), runners);
    ZSearchDetailRace back(&db);
    ASSERT_EQ(back.execracecds(runs), 19);
    EXPECT_EQ(codes_of(back), codes_of(s));

    void *codes = s.getorgdata();
    ASSERT_EQ(get_rec_size(codes), 19);
    EXPECT_EQ(std::string(static_cast<const char *>(codes), 12), s.result(0)->getcode());
    const char *list = static_cast<const char *>(s.getcodelistptr());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::string(list + 12 * 18, 12), s.result(18)->getcode());

    // The race codes as a new result, sorted.
    ZSearchDetailRace from_codes(&db);
    ASSERT_EQ(from_codes.setzoldata(static_cast<_tagRACECODEREC *>(dup_data(codes))), 19);
    EXPECT_EQ(codes_of(from_codes), codes_of(s));
    EXPECT_EQ(from_codes.setzoldata(static_cast<_tagRACECODEREC *>(alloc_data(12, 0))), 0);
    EXPECT_EQ(from_codes.getracecount(), 0);
    EXPECT_EQ(from_codes.getorgdata(), nullptr);
    EXPECT_EQ(from_codes.getcodelistptr(), nullptr);

    ZRaceList *second = s.result(1);
    s.delete_result(0);
    EXPECT_EQ(s.getracecount(), 18);
    EXPECT_EQ(s.result(0), second) << "the other rows stay where they are";
    s.delete_result(18);
    EXPECT_EQ(s.getracecount(), 18);

    // A search that finds nothing drops the rows and keeps what it stored.
    _tagZDetailRaceInfo none = period(20250101, 20251231);
    EXPECT_EQ(s.execrace(0, &none, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(s.getracecount(), 0);
    Texts texts;
    s.getsearchstring(texts);
    EXPECT_EQ(texts[0], "2026年 2月 7日～2026年 2月 7日");
    EXPECT_EQ(s.execrace(3, &none, nullptr, nullptr, nullptr, nullptr, 0, 0), 0) << "another kind";
    ZSearchDetailRace fresh(&db);
    EXPECT_EQ(fresh.search(), -1) << "no condition";
    EXPECT_EQ(fresh.getothercode(), nullptr);
}

TEST_F(RealRaceSearches, RunnersOfAConditionCountedAndFetched)
{
    ZSearchDetailRace races(&db);
    _tagZDetailRaceInfo day = period(20260207, 20260208);
    ASSERT_EQ(races.setparam(0, &day, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    ZSearchRaceHorse s(&db);
    EXPECT_EQ(s.search(0), -1) << "no condition";
    s.addparam(races.getparam(), 0);
    int n = s.search(0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(s.get_list_cnt(), 0) << "counting fetches nothing";
    ASSERT_EQ(s.search(1), n);
    EXPECT_EQ(s.getorgdata(), s.getzoldata());
    for (int i = 1; i < n; ++i) {
        ZRaceHorse *a = s.result(i - 1), *b = s.result(i);
        bool ordered = a->racedate < b->racedate ||
                       (a->racedate == b->racedate &&
                        (a->racecode < b->racecode || (a->racecode == b->racecode && a->umaban > b->umaban)));
        ASSERT_TRUE(ordered) << i;
    }
    EXPECT_EQ(s.search(0), n) << "counting leaves the result";
    EXPECT_EQ(s.get_list_cnt(), n);
    EXPECT_EQ(s.result(n), nullptr);

    // The same runs made into rows once more, repeats kept.
    void *runs = races.search() > 0 ? races.getothercode() : nullptr;
    ASSERT_NE(runs, nullptr);
    ZSearchRaceHorse from_rows(&db);
    EXPECT_EQ(from_rows.execcd(runs), get_rec_size(runs));
    EXPECT_EQ(from_rows.setzoldata(nullptr), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(from_rows.get_list_cnt(), get_rec_size(runs)) << "a null block changes nothing";
    EXPECT_EQ(from_rows.setzoldata(static_cast<_tagRACERHREC *>(alloc_data(659, 0))), 0);
    EXPECT_EQ(from_rows.getorgdata(), nullptr);

    // A condition that matches nothing: the rows go.
    ZSearchDetailRace none(&db);
    _tagZDetailRaceInfo empty = period(20250101, 20251231);
    ASSERT_EQ(none.setparam(0, &empty, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    s.addparam(none.getparam(), 1);
    EXPECT_EQ(s.search(1), 0);
    EXPECT_EQ(s.get_list_cnt(), 0);
    EXPECT_EQ(s.getorgdata(), nullptr);
}

TEST_F(RealRaceSearches, KeywordSearchesOfTheYear)
{
    ZSearchKeywordRace k(&db);
    // Races whose favourite was scratched or excluded never become rows of
    // exec_furi; 失格 (3) and 降着 (4) are rare: compare with the runners.
    ZSearchDetailRace all(&db);
    ASSERT_EQ(execrace(all, 1023, 0), 738);
    std::set<std::string> demoted;
    for (int i = 0; i < all.getracecount(); ++i) {
        qv::Block runners(get_race2code_2(all.result(i)->getcode().c_str(), 1));
        for (qv::ConstRecord r : qv::Records<const rh>(runners))
            if (r.number(rh::NINKI) == 1) {
                if (r.number(rh::CYAKFUK) == 36)
                    demoted.insert(all.result(i)->getcode());
                break;
            }
    }
    EXPECT_EQ(k.exec_furi(2026, 1, 4, 0, 0), static_cast<int>(demoted.size()));
    EXPECT_EQ(set_of(codes_of(k)), demoted);

    // The favourite won: the winners placed 1 and popular 1.
    int won = k.exec_weight(2026, 999, 0, 1, 0, 1, 2);
    ASSERT_GT(won, 100);
    for (int i = 1; i < k.getracecount(); ++i)
        EXPECT_FALSE(*k.result(i) < *k.result(i - 1));

    // Two horses that met: the winner and the runner-up of the first race.
    qv::Block first(get_race2code_2("032026020701", 1));
    qv::Records<const rh> runners(first);
    ASSERT_GE(runners.size(), 2);
    std::string a(runners[0].bytes(rh::UMACD)), b(runners[1].bytes(rh::UMACD));
    ASSERT_GE(k.exec_2horse(a, b), 1);
    EXPECT_EQ(k.result(0)->getcode(), "032026020701");
    EXPECT_EQ(k.exec_2horse(a, "9999999"), 0);
    EXPECT_EQ(k.result(0), nullptr);
}

} // namespace
