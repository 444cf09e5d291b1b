// A small generated season registered into a fresh installation through the
// importers, with every kind of data file: race cards, results, odds,
// horses, sires, jockeys, stables, pedigrees, comments and the code masters.
#ifndef QVMODEL_TESTS_SEASON_FIXTURE_H
#define QVMODEL_TESTS_SEASON_FIXTURE_H

#include "qvmodel/tests/fixture.h"
#include "tools/datagen/datagen.h"

#include <string>
#include <vector>

namespace qv::test {

class SeasonInstallation : public Installation {
protected:
    qv::datagen::Season season;

    // Two race days of one meeting each (24 races) of 2002; today is the
    // day after the last.
    void SetUp() override
    {
        Installation::SetUp();
        qv::datagen::SeasonOptions o;
        o.seed = 11;
        o.year = 2002;
        o.race_days = 2;
        o.meetings_per_day = 1;
        season = qv::datagen::make_season(o);
        open();
        std::vector<std::string> files = qv::datagen::write_season(season, dir + "/season");
        for (const qv::datagen::KindWriter &w : qv::datagen::kind_writers()) {
            std::string path = dir + "/season/" + w.member;
            if (fs::exists(path)) {
                ASSERT_EQ(QVB_register(w.kind, path.c_str(), nullptr, nullptr), 0) << w.member;
            }
        }
        QVB_commit(1);
        reload_code_tables();
        qv::set_today(last_day() + 1);
    }

    int last_day() const { return season.days.back().date; }
    const qv::datagen::Race &race(int i) const { return season.races[static_cast<std::size_t>(i)]; }
};

} // namespace qv::test

#endif
