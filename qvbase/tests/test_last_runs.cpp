// The last runs of several horses in one lookup (qv::base::last_runs) and of
// one (get_uma_race5), against what a horse's whole career gives: its runs
// before the date, newest first by date, the runs of one date in the order of
// the career read (place, race and horse number descending), at most n.
#include "tools/datagen/datagen.h"
#include "qvbase/tests/race_fixture.h"
#include "qvbase/tests/real_runs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using rr = qv::base::rec::racerhrec;
using RunBytes = std::array<char, rr::kSize>;

std::vector<RunBytes> runs_of(const void *block)
{
    std::vector<RunBytes> runs(static_cast<std::size_t>(block ? get_rec_size(block) : 0));
    if (!runs.empty())
        std::memcpy(runs.data(), block, runs.size() * rr::kSize);
    return runs;
}

// A horse's career, oldest first, read once per test.
std::map<std::string, std::vector<RunBytes>> careers;

const std::vector<RunBytes> &career_of(const std::string &horse)
{
    auto it = careers.find(horse);
    if (it == careers.end()) {
        Block career(get_uma_race2code(horse.c_str()));
        EXPECT_NE(career.get(), nullptr) << horse;
        it = careers.emplace(horse, runs_of(career.get())).first;
    }
    return it->second;
}

// The last n runs before the date (yyyymmdd, 0: no bound) from the career.
std::vector<RunBytes> expected_runs(const std::string &horse, int date, int n)
{
    std::vector<RunBytes> runs;
    for (const RunBytes &r : career_of(horse))
        if (date == 0 || std::string(r.data() + rr::RACECD.off + 2, 8) < qv::format("%08d", date))
            runs.push_back(r);
    std::stable_sort(runs.begin(), runs.end(), [](const RunBytes &a, const RunBytes &b) {
        return std::memcmp(a.data() + rr::RACECD.off + 2, b.data() + rr::RACECD.off + 2, 8) > 0;
    });
    runs.resize(std::min(runs.size(), static_cast<std::size_t>(std::max(n, 0))));
    return runs;
}

std::vector<RunBytes> expected_runs(const std::vector<std::string> &horses, int date, int n)
{
    std::vector<RunBytes> all;
    std::set<std::string> seen;
    for (const std::string &h : horses) {
        if (!seen.insert(h).second)
            continue;
        std::vector<RunBytes> runs = expected_runs(h, date, n);
        all.insert(all.end(), runs.begin(), runs.end());
    }
    return all;
}

std::string codes_of(const std::vector<RunBytes> &runs)
{
    std::string out;
    for (const RunBytes &r : runs)
        out += std::string(r.data() + rr::RACECD.off, 12) + "/" + std::string(r.data() + rr::UMACD.off, 7) + " ";
    return out;
}

class LastRuns : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        careers.clear();
    }
};

TEST_F(LastRuns, SeveralHorsesGiveWhatEachCareerGives)
{
    using race_fixture::add_run;
    // Horse 1: five dates, two places on 2002-12-08 and two races at one
    // place on 2002-06-01 (a tie of dates either way). Horse 2: two runs,
    // fewer than asked. Horse 3: none.
    for (const char *race : {"052002120811", "012002120803", "062002110301", "052002060101", "052002060105",
                             "052002030110", "052002010111"})
        add_run(race, "0000001", race[11] == '1' ? 4 : 7);
    add_run("052002120811", "0000002", 2);
    add_run("052001120811", "0000002", 9);
    add_run("052002120811", "0000009", 5); // not asked for
    QVB_commit(1);

    const std::vector<std::string> horses = {"0000002", "0000001", "0000003", "abcdefg", "0000000", "0000001"};
    struct Case {
        const char *date;
        int bound; // the date as a number, 0: none
        int n;
    } cases[] = {
        {"20021209", 20021209, 5},
        {"20021208", 20021208, 5},
        {"20021208", 20021208, 2},
        {nullptr, 0, 5},
        {"", 0, 3},
        {"19930101", 0, 9},
        {"20020602", 20020602, 1},
        {"20020601", 20020601, 1},
        {"20021209", 20021209, 0},
        {"20021209", 20021209, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date ? c.date : "null") + " " + std::to_string(c.n));
        Block all(qv::base::last_runs(horses, c.date, c.n));
        ASSERT_NE(all.get(), nullptr);
        EXPECT_EQ(codes_of(runs_of(all.get())), codes_of(expected_runs(horses, c.bound, c.n)));
        EXPECT_TRUE(runs_of(all.get()) == expected_runs(horses, c.bound, c.n)) << "every byte";
        for (const char *horse : {"0000001", "0000002", "0000003"}) {
            Block one(get_uma_race5(horse, c.date, c.n));
            ASSERT_NE(one.get(), nullptr) << horse;
            EXPECT_TRUE(runs_of(one.get()) == expected_runs(horse, c.bound, c.n)) << horse;
        }
    }
    // Ties: the two places of one day, the two races of one place.
    Block ties(qv::base::last_runs({"0000001"}, "20021209", 5));
    EXPECT_EQ(codes_of(runs_of(ties.get())), "052002120811/0000001 012002120803/0000001 062002110301/0000001 "
                                             "052002060105/0000001 052002060101/0000001 ");

    EXPECT_EQ(qv::base::last_runs(horses, "20021208' or '1", 5), nullptr);
    EXPECT_EQ(get_uma_race5("0000001", "200212081", 5), nullptr);
    Block none(qv::base::last_runs({}, "20021209", 5));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
}

// A season's horses, all in one lookup (more codes than a query text could
// hold), read back as each career gives them.
TEST_F(LastRuns, EveryHorseOfImportedSeasonsInOneLookup)
{
    qv::datagen::SeasonOptions o;
    o.seed = 11;
    o.year = 2023;
    o.race_days = 16;
    o.meetings_per_day = 1;
    o.rest_min = 1;
    o.rest_max = 3;
    std::vector<qv::datagen::Season> seasons = qv::datagen::make_seasons(o, 2);
    std::vector<std::string> horses;
    for (const qv::datagen::Season &s : seasons) {
        std::vector<std::string> written =
            qv::datagen::write_season(s, dir + "/s" + std::to_string(s.options.year), {false, {8}});
        ASSERT_EQ(written.size(), 1u);
        ASSERT_EQ(QVB_register(8, written[0].c_str(), nullptr, nullptr), 0);
        for (const qv::datagen::Race &r : s.races)
            for (const qv::datagen::Runner &u : r.runners)
                horses.push_back(s.horses[static_cast<std::size_t>(u.horse)].code);
    }
    QVB_commit(1);
    std::sort(horses.begin(), horses.end());
    horses.erase(std::unique(horses.begin(), horses.end()), horses.end());
    ASSERT_GT(horses.size(), 200u);
    for (int date : {20240301, 20230601, 0}) {
        std::string text = date ? std::to_string(date) : std::string();
        Block all(qv::base::last_runs(horses, text.c_str(), 5));
        ASSERT_NE(all.get(), nullptr) << date;
        std::vector<RunBytes> expected = expected_runs(horses, date, 5);
        EXPECT_FALSE(expected.empty()) << date;
        EXPECT_EQ(all.count(), static_cast<int>(expected.size())) << date;
        EXPECT_TRUE(runs_of(all.get()) == expected) << date;
    }
}

// The real races: every horse's last runs before each race day.
TEST_F(LastRuns, RealRaces)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> days = qv::test::register_real_runs();
    if (days.empty())
        GTEST_SKIP() << "no real data at " << qv::datagen::real_data_folder();
    std::vector<std::string> horses;
    QVHSTMT h = QVB_sqldirect("select distinct UMACD from QVSEI2 order by UMACD");
    for (int r = 0; h && r == 0;) {
        char code[16] = {};
        r = QVB_sqlgetdata(h, 1, code, sizeof code);
        ASSERT_GE(r, 0);
        horses.emplace_back(code);
    }
    QVB_freehstmt(h);
    ASSERT_GT(horses.size(), 1000u);
    for (const fs::path &d : {days.front(), days[days.size() / 2], days.back()}) {
        std::string date = d.filename().string();
        Block all(qv::base::last_runs(horses, date.c_str(), 5));
        ASSERT_NE(all.get(), nullptr) << date;
        EXPECT_TRUE(runs_of(all.get()) == expected_runs(horses, std::stoi(date), 5)) << date;
    }
}

} // namespace
