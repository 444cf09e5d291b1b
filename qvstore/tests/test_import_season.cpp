// A generated season's entity files import whole and agree with the season:
// horses with their past runs, sires, jockeys, stables, pedigrees, comments
// and code masters, for the season at once and race day by race day.
#include "qvstore/tests/import_test_util.h"

#include <algorithm>
#include <set>

using namespace qv::test;
using namespace qv::datagen;

namespace {

SeasonOptions small_season()
{
    SeasonOptions o;
    o.seed = 11;
    o.race_days = 6;
    o.meetings_per_day = 2;
    return o;
}

const std::vector<int> kEntityKinds = {16, 17, 18, 19, 20, 21, 22, 1, 2, 3, 0, 6, 13};

// The past runs the horse files of the slices give, as race code + horse code.
std::set<std::string> past_runs(const Season &s, const std::vector<std::pair<int, std::vector<int>>> &slices)
{
    std::set<std::string> out;
    for (const auto &[before, horses] : slices) {
        auto t = totals_before(s, before);
        for (int h : horses) {
            const std::vector<HorseRun> &runs = runs_of_horse(*t, h);
            for (std::size_t k = 0; k < runs.size() && k < 5; ++k)
                out.insert(runs[k].race->key.race_code() + s.horses[static_cast<std::size_t>(h)].code);
        }
    }
    return out;
}

} // namespace

TEST_F(ImportTest, GeneratedSeasonImportsWhole)
{
    Season s = make_season(small_season());
    SeasonFileOptions fo;
    fo.kinds = kEntityKinds;
    write_season(s, path("season"), fo);
    QVB_SetUpdateAnswer(on_answer); // a generated season never asks
    for (int kind : kEntityKinds) {
        std::string file = path("season") + "/" + kind_writer(kind)->member;
        ASSERT_EQ(import(kind, file), 0) << kind << " error " << QVB_GetLastError();
        if (kind == 0) {
            ASSERT_EQ(import(9, file), 0) << "past runs, error " << QVB_GetLastError();
        }
    }
    EXPECT_EQ(calls.questions, 0);
    EXPECT_EQ(count("QVHORSE"), static_cast<int>(s.horses.size()));
    EXPECT_EQ(count("QVHORSEFM"), static_cast<int>(s.horses.size()));
    EXPECT_EQ(count("QVSIRE"), static_cast<int>(s.sires.size()));
    EXPECT_EQ(count("QVJOCKEY"), static_cast<int>(s.jockeys.size()));
    EXPECT_EQ(count("QVSTABLE"), static_cast<int>(s.stables.size()));
    EXPECT_EQ(count("QVHMLIST"), static_cast<int>(s.horses.size())); // a dam per horse
    EXPECT_EQ(count("QVSFLIST"), static_cast<int>(s.sires.size()));
    EXPECT_EQ(count("QVKEIRO"), 8);
    EXPECT_EQ(count("QVJYOKEN"), 6);

    // Every horse has a whole pedigree of fourteen ancestors.
    EXPECT_EQ(count("QVPHORSE"), static_cast<int>(s.horses.size()));
    EXPECT_EQ(QVB_reccnt("", 6), static_cast<int>(s.horses.size()));

    // Past runs: the last five before the season and the last five of all.
    std::vector<int> all(s.horses.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    std::set<std::string> want = past_runs(s, {{s.days.front().date, all}, {0, all}});
    EXPECT_EQ(count("QVSEI2"), static_cast<int>(want.size()));
    EXPECT_EQ(cell("select count(*) from QVSEI2 where DATAFLG <> '0'"), "0");
    EXPECT_GT(std::stoi(cell("select count(*) from QVSEI2 where NE < " + std::to_string(s.options.year)).value_or("0")),
              0);
    EXPECT_EQ(cell("select min(MKDATE) || '-' || max(MKDATE) from QVHORSE"),
              std::to_string(s.days.back().date) + "-" + std::to_string(s.days.back().date));

    // A jockey's wins of all years, from the season and its history.
    int wins = 0;
    for (const std::vector<Race> *races : {&s.history, &s.races})
        for (const Race &r : *races)
            for (const Runner &u : r.runners)
                wins += u.jockey == 0 && u.finish == 1;
    EXPECT_EQ(cell("select STOTAL from QVJOCKEY where BKISYCD='" + s.jockeys[0].code + "'"), std::to_string(wins));

    // Comments: one row per runner commented on.
    std::set<std::string> commented;
    for (const Comment &c : s.comments)
        commented.insert(std::to_string(c.race) + "/" + std::to_string(c.runner));
    EXPECT_EQ(count("QVKKCOM"), static_cast<int>(commented.size()));
}

TEST_F(ImportTest, GeneratedSeasonImportsDayByDay)
{
    SeasonOptions o = small_season();
    o.race_days = 3;
    Season s = make_season(o);
    SeasonFileOptions fo;
    fo.per_day = true;
    fo.kinds = kEntityKinds;
    write_season(s, path("days"), fo);
    QVB_SetUpdateAnswer(on_answer);
    std::vector<std::pair<int, std::vector<int>>> slices;
    std::set<int> ran;
    for (std::size_t d = 0; d < s.days.size(); ++d) {
        std::string dir = path("days") + "/" + std::to_string(s.days[d].date) + "/";
        for (int kind : kEntityKinds) {
            std::string file = dir + kind_writer(kind)->member;
            if (!std::filesystem::exists(file)) {
                EXPECT_TRUE(kind >= 16 && d > 0) << file; // code masters on the first day only
                continue;
            }
            ASSERT_EQ(import(kind, file), 0) << file << " error " << QVB_GetLastError();
            if (kind == 0) {
                ASSERT_EQ(import(9, file), 0) << file;
            }
        }
        std::vector<int> horses;
        std::set<int> seen;
        for (int ri : s.days[d].races)
            for (const Runner &u : s.races[static_cast<std::size_t>(ri)].runners)
                if (seen.insert(u.horse).second)
                    horses.push_back(u.horse);
        ran.insert(horses.begin(), horses.end());
        slices.emplace_back(s.days[d].date, horses);
    }
    EXPECT_EQ(calls.questions, 0);
    EXPECT_EQ(count("QVHORSE"), static_cast<int>(ran.size()));
    EXPECT_EQ(count("QVSEI2"), static_cast<int>(past_runs(s, slices).size()));
    // Later days replace what earlier days stored.
    std::vector<std::string> t = calls.texts();
    EXPECT_TRUE(
        std::any_of(t.begin(), t.end(), [](const std::string &x) { return x.find("競走馬情報処理..置換") == 0; }));
    EXPECT_EQ(count("QVBASYO"), 24); // the 20 of the code master and the 4 course rows of every start
}
