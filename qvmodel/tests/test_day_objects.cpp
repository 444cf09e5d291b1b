// The day objects over the real race days of ../shared/realdata: the
// meetings of each day and their races, from the results and from the race
// cards.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/objects/ZDayDenma.h"
#include "qvmodel/objects/ZDaySeiseki.h"
#include "qvmodel/objects/ZMainraceList.h"

#include "tools/datagen/datagen.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rl = qv::base::rec::racelistrec;

// Registers the real files, turns the calendar rows into ZMainraceList objects and checks each day
// object against its row. Both tests share these helpers and differ in the file kinds and the day
// class.
class RealDays : public qv::test::Installation {
protected:
    // Registers the files of the two kinds of every real race day.
    void register_days(int race_kind, const char *race_file, int runner_kind, const char *runner_file)
    {
        std::vector<fs::path> days = qv::datagen::real_race_days();
        // The skip, like the assertion in the loop, leaves only this helper. The tests therefore
        // ask IsSkipped() and HasFatalFailure() before they go on.
        if (days.empty())
            GTEST_SKIP() << "no real race days";
        open();
        for (const fs::path &day : days) {
            for (auto [kind, name] : {std::pair{race_kind, race_file}, std::pair{runner_kind, runner_file}}) {
                fs::path file = day / name;
                // A day may lack one of the two files and is then registered with the other alone.
                if (fs::exists(file)) {
                    ASSERT_EQ(QVB_register(kind, file.string().c_str(), nullptr, nullptr), 0) << file;
                }
            }
        }
        QVB_commit(1);
    }

    // The meeting-day rows of a block of the calendar lookups.
    std::vector<ZMainraceList> days_of(void *block)
    {
        qv::Block days(block);
        std::vector<ZMainraceList> rows;
        // Each record is handed over as the raw structure the constructor expects. The rows are
        // returned and used after the local block has gone out of scope.
        for (qv::ConstRecord d : qv::Records<const rl>(days))
            rows.emplace_back(&db, reinterpret_cast<const _tagRACELISTREC *>(d.data()), true);
        return rows;
    }

    // Checks every race row of a day object; returns the number of races.
    static int check_day(ZDayRace &day, const ZMainraceList &row, bool longtexts)
    {
        EXPECT_EQ(day.getdaten(), row.getdate());
        EXPECT_EQ(day.getplacecount(), row.getplacecount());
        int races = 0;
        for (int i = 0; i < day.getplacecount(); ++i) {
            EXPECT_EQ(day.getkaisai(i), row.getkaisai(i));
            int last = 0;
            for (int k = 0; k < day.getracecount(i); ++k) {
                ZRaceList *race = day.list(i, k);
                // The function returns a count, and the fatal assertions of gtest work only in
                // functions that return void. Hence a plain expectation, followed by a break
                // before the pointer is used.
                EXPECT_NE(race, nullptr);
                if (!race)
                    break;
                // The first ten characters of a race code, place and date, are the code of its
                // meeting day.
                EXPECT_EQ(race->getcode().substr(0, 10), row.getcode(i));
                EXPECT_EQ(race->getdate(), day.getdaten());
                // Starting from 0 and rising strictly, this also rules out a race number of 0 and
                // the same race listed twice.
                EXPECT_GT(race->getno(), last) << race->getcode() << ": races in ascending order";
                last = race->getno();
                EXPECT_NE(race->getname(), "") << race->getcode();
                EXPECT_NE(race->getdistance(), "") << race->getcode();
                // Holds in both directions: the long meeting text must be there when asked for and
                // must be empty in the short form.
                EXPECT_EQ(race->getlongkaisai().empty(), !longtexts) << race->getcode();
                ++races;
            }
            EXPECT_EQ(day.list(i, day.getracecount(i)), nullptr) << "nothing past the last race";
        }
        // An index equal to the count is the first one out of range; it has to give null or an
        // empty text instead of reading past the end.
        EXPECT_EQ(day.list(day.getplacecount(), 0), nullptr);
        EXPECT_EQ(day.getkaisai(day.getplacecount()), "");
        return races;
    }
};

TEST_F(RealDays, ResultsOfEachDay)
{
    register_days(4, "zol_sei1.qv2", 8, "zol_sei2.qv2");
    if (IsSkipped() || HasFatalFailure())
        return;
    std::vector<ZMainraceList> days = days_of(get_racelist2date_ex("2026", 0));
    ASSERT_EQ(days.size(), 23u);
    int races = 0;
    for (const ZMainraceList &row : days) {
        ZDaySeiseki day(&db, &row, false);
        races += check_day(day, row, true);
        // The flag true selects the short form. It lists the same races, so its count is not
        // added, or the total below would double.
        ZDaySeiseki shortform(&db, &row, true);
        check_day(shortform, row, false);
    }
    EXPECT_EQ(races, 738);
    EXPECT_EQ(db.geterrorcode(), 0);

    // The first day: 小倉 and 東京, each on its first day of its first meeting.
    const ZMainraceList &first = days.front();
    EXPECT_EQ(first.getdate(), 20260207);
    ASSERT_EQ(first.getplacecount(), 2);
    EXPECT_EQ(first.getplace(0), "小倉");
    EXPECT_EQ(first.getplace(1), "東京");
    ZDaySeiseki day(&db, &first, false);
    EXPECT_EQ(day.getkaisai(0), "１小倉１");
    EXPECT_EQ(day.getkaisai(1), "１東京１");
    EXPECT_EQ(day.getracecount(0), 12);
    EXPECT_EQ(day.getracecount(1), 7);
    ZRaceList *opening = day.list(0, 0);
    ASSERT_NE(opening, nullptr);
    // Place 03, date 20260207, race 01.
    EXPECT_EQ(opening->getcode(), "032026020701");
    EXPECT_EQ(opening->getname(), "３歳未勝利");
    EXPECT_EQ(opening->getdistance(), "ダ1700");
    EXPECT_EQ(opening->getlongkaisai(), "１回小倉１日目");
    EXPECT_EQ(opening->getw1uno().empty(), false) << "a result has its winner";
    EXPECT_NE(opening->gettan(), "");
}

TEST_F(RealDays, RaceCardsOfEachDay)
{
    register_days(5, "zol_den1.qv2", 12, "zol_den2.qv2");
    if (IsSkipped() || HasFatalFailure())
        return;
    std::vector<ZMainraceList> days = days_of(get_denmalist2date_ex("2026", 0));
    ASSERT_EQ(days.size(), 23u);
    int races = 0;
    for (const ZMainraceList &row : days) {
        // Held through the base class, so the calls and the deletion go the way of a caller that
        // knows only ZDayRace.
        std::unique_ptr<ZDayRace> day = std::make_unique<ZDayDenma>(&db, &row);
        races += check_day(*day, row, true);
        // The inner loop needs no count: list() gives null past the last race, as check_day() has
        // verified, and that ends it.
        for (int i = 0; i < day->getplacecount(); ++i)
            for (int k = 0; ZRaceList *race = day->list(i, k); ++k)
                EXPECT_GT(race->gethorsecount(), 0) << race->getcode();
    }
    // The race cards have to cover as many races as the results of the same 23 days.
    EXPECT_EQ(races, 738);
    EXPECT_EQ(db.geterrorcode(), 0);
}

using ClosedDatabase = qv::test::Installation;

TEST_F(ClosedDatabase, ADayHasNoRaces)
{
    // open() is never called here, so the row cannot come from a lookup. It is built by hand in a
    // zeroed record with just the date and the code of one meeting.
    std::string day(rl::kSize, '\0');
    qv::Record(day.data()).put(rl::RDATE, "20260207");
    qv::Record(day.data() + rl::group_offset(0)).put(rl::group::CODE, "0320260207");
    ZMainraceList row(&db, reinterpret_cast<const _tagRACELISTREC *>(day.data()), true);
    ZDaySeiseki results(&db, &row, false);
    // The meeting comes from the row and survives, while its races need the database. The result
    // is one meeting with no races, not an empty day.
    EXPECT_EQ(results.getplacecount(), 1);
    EXPECT_EQ(results.getracecount(0), 0);
    EXPECT_EQ(results.list(0, 0), nullptr);
    // A constructor returns no code, so the failure can be read only from the database object.
    EXPECT_EQ(db.geterrorcode(), 1002) << "the failed lookup is noted";
}

} // namespace
