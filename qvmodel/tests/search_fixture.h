// Fixtures of the search tests: an installation holding a generated season
// (registered from its data files, as the data service's would be), records
// of a small season written and registered kind by kind (so that a test can
// change a field first), and the real race days of ../shared/realdata.
#ifndef QVMODEL_TESTS_SEARCH_FIXTURE_H
#define QVMODEL_TESTS_SEARCH_FIXTURE_H

#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/tests/fixture.h"
#include "tools/datagen/datagen.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

// Every text of a race row, short and long.
inline std::string race_row_texts(const ZRaceList &r)
{
    std::string out = r.getcode() + "|" + std::to_string(r.getdate()) + "|" + std::to_string(r.getno()) + "|" +
                      r.getraceno() + "|" + std::to_string(r.gethorsecount()) + "|" + r.getname() + "|" +
                      r.getdistance() + "|" + r.getkaisai() + "|" + r.getskaisai() + "|" +
                      std::to_string(r.getmaeuri()) + "|" + r.getcourse() + "|" + std::to_string(r.getclassnum());
    for (const std::string &t :
         {r.getw1uno(),  r.getw2uno(),   r.getw3uno(),      r.gettan(),          r.getfuku1(),        r.getfuku2(),
          r.getfuku3(),  r.getwakuren(), r.getumaren(),     r.getumanin(),       r.getwide1h(),       r.getwide1n(),
          r.getwide2h(), r.getwide2n(),  r.getwide3h(),     r.getwide3n(),       r.getumatan(),       r.getutnnin(),
          r.getsanren(), r.getsrnnin(),  r.getlongkaisai(), r.getlongracename(), r.getlongraceclass()})
        out += "|" + t;
    return out;
}

// Registers one data file of a kind; a record with the same make date as a
// stored one replaces it.
inline void register_file(int kind, const std::string &path)
{
    QVB_SetUpdateAnswer([](int) { return 1; });
    int result = QVB_register(kind, path.c_str(), nullptr, nullptr);
    QVB_SetUpdateAnswer(nullptr);
    ASSERT_EQ(result, 0) << kind << " " << path;
}

// Registers the data files of these kinds of each of the seasons, a folder
// a season.
inline void register_seasons(const std::string &dir, const std::vector<qv::datagen::Season> &seasons,
                             std::vector<int> kinds)
{
    int n = 0;
    for (const qv::datagen::Season &s : seasons) {
        std::string folder = dir + "/season" + std::to_string(++n);
        qv::datagen::SeasonFileOptions files;
        files.kinds = kinds;
        qv::datagen::write_season(s, folder, files);
        for (int kind : files.kinds)
            register_file(kind, folder + "/" + qv::datagen::kind_writer(kind)->member);
    }
}

// An installation opened on a generated season: one meeting a day.
class SeasonInstallation : public Installation {
protected:
    qv::datagen::Season season;

    void SetUp() override
    {
        Installation::SetUp();
        open();
    }

    static qv::datagen::Season make(int race_days, int races, std::uint64_t seed = 5)
    {
        qv::datagen::SeasonOptions o;
        o.seed = seed;
        o.year = 2002;
        o.race_days = race_days;
        o.meetings_per_day = 1;
        o.races_per_meeting = races;
        return qv::datagen::make_season(o);
    }

    // Writes and registers the season's files of these kinds (all of the
    // entities, the code masters, the results and their runners by default),
    // and reads the code masters again.
    void register_season(int race_days, int races = 12,
                         std::vector<int> kinds = {16, 17, 18, 19, 20, 21, 22, 1, 2, 3, 0, 4, 8})
    {
        season = make(race_days, races);
        qv::datagen::SeasonFileOptions files;
        files.kinds = kinds;
        qv::datagen::write_season(season, dir + "/season", files);
        for (int kind : kinds)
            register_file(kind, dir + "/season/" + qv::datagen::kind_writer(kind)->member);
        reload_code_tables();
        for (int i = 0; i < 4; ++i)
            set_search_min_year(i, 2002);
    }

    // Writes records of one kind to a file of their own and registers it.
    void register_records(int kind, const std::vector<qv::datagen::Record> &records)
    {
        static int files = 0;
        std::string path = dir + "/records" + std::to_string(++files) + ".qv2";
        qv::datagen::write_records(path, records);
        register_file(kind, path);
    }
};

// An installation with the real race days registered: their results with
// their runners, and their race cards when asked. Skips without real data.
class RealRaces : public Installation {
protected:
    void register_days(bool cards = false)
    {
        namespace fs = std::filesystem;
        std::vector<fs::path> days = qv::datagen::real_race_days();
        if (days.empty())
            GTEST_SKIP() << "no real race days";
        open();
        std::vector<std::pair<int, const char *>> files = {{4, "zol_sei1.qv2"}, {8, "zol_sei2.qv2"}};
        if (cards)
            files.insert(files.end(), {{5, "zol_den1.qv2"}, {12, "zol_den2.qv2"}});
        for (const fs::path &day : days)
            for (auto [kind, name] : files)
                if (fs::exists(day / name)) {
                    ASSERT_EQ(QVB_register(kind, (day / name).string().c_str(), nullptr, nullptr), 0) << day / name;
                }
        QVB_commit(1);
    }
};

} // namespace qv::test

#endif
