// The registration history and the download history of the registration
// manager, register_zol and the rules of archive names.
#include "qvbase/tests/child_process.h"
#include "tools/datagen/datagen.h"
#include "qvbase/tests/fixture.h"
#include "qvbase/userdata/history.h"
#include "qvbase/tests/user_data_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qv::base::HistoryDay;
using dl = qv::base::rec::dlhistrec;
using nu = qv::base::rec::noupdaterec;

using user_data::read_all;
using user_data::write_all;

// One 164-byte calendar entry: the date and up to three meetings
// {place, kai, kaisai, races}.
std::string calendar_entry(int date, std::vector<std::array<int, 4>> meetings)
{
    // The head takes nine bytes, eight for the date and one for the meeting count, so the first
    // meeting's digits begin at offset 9. With three blocks of 50 bytes and a tail of five this
    // gives 9 + 150 + 5 = 164.
    std::string e = qv::format("%08d%d", date, static_cast<int>(meetings.size()));
    for (int i = 0; i < 3; ++i) {
        // The three blocks are written whatever the count says. A block past the count holds
        // zeros, which keeps the entry length fixed.
        std::string m =
            i < static_cast<int>(meetings.size())
                ? qv::format("%02d%02d%02d%02d", meetings[i][0], meetings[i][1], meetings[i][2], meetings[i][3])
                : std::string(8, '0');
        e += m + std::string(42, ' ');
    }
    return e + std::string(5, ' ');
}

// A day of a hand-built history: places that ran, and slots by akind.
HistoryDay day(int date, std::vector<int> places, std::vector<std::pair<int, int>> slots = {}, int races = -1)
{
    // With races left at -1 the day looks registered without a calendar: its places are present
    // and their race counts keep the default. With races at 0 or more it looks like a calendar
    // day: nothing is present and each place has a count.
    HistoryDay d;
    d.date = date;
    if (races >= 0)
        for (qv::base::HistoryPlace &p : d.places)
            p.races = 0;
    // In calendar form the loop above has already given every place 0 races, so only the places
    // named here can differ from 0.
    for (int p : places) {
        d.places[p].present = races < 0;
        if (races >= 0)
            d.places[p].races = races;
    }
    // A slot marks its place as present even if the place is not in the places list or the day is
    // in calendar form. The text "x" only has to be non-empty.
    for (auto [place, akind] : slots) {
        d.places[place].present = true;
        d.places[place].slot[akind] = "x";
    }
    return d;
}

// Fixture for the history tests. It prepares the path but does not call init_history_data, because
// many tests must first put their own history files in place or want to see init fail.
class History : public qv::test::Database {
protected:
    // Ends in a slash because file names are appended to it directly, as in data + "zolhist.dat".
    std::string data;
    void SetUp() override
    {
        qv::test::Database::SetUp();
        data = dir + "/data/";
    }
    // The histories live in process-wide state, so they are dropped here, before the base class
    // tears down, and do not reach the next test.
    void TearDown() override
    {
        term_db_ex();
        qv::test::Database::TearDown();
    }
    // Goes through the file rather than the state, so the days must stand in ascending date order
    // or init refuses them. A failed ASSERT leaves only this helper, not the test that called it.
    void load(const std::vector<HistoryDay> &days)
    {
        write_all(data + "zolhist.dat", qv::base::format_history(days));
        ASSERT_EQ(init_history_data(data.c_str()), 0);
    }
    // The rows of check_no_updatefile as "yyyymmdd:flags" texts.
    std::vector<std::string> missing(const char *today, const char *flags, int n)
    {
        qv::Block rows(check_no_updatefile(today, flags, n));
        std::vector<std::string> out;
        // Null becomes the single text "null", so that a refused call can be told from a result
        // without rows.
        if (!rows)
            return {"null"};
        for (int i = 0; i < rows.count(); ++i) {
            const char *r = rows.record(i);
            std::string t(r, 8);
            t += ':';
            // The ten bytes after the date are raw values 0 or 1, not digits. Adding '0' turns the
            // bytes 1, 1, 0 into the text "110".
            for (int k = 0; k < 10; ++k)
                t += static_cast<char>('0' + r[8 + k]);
            out.push_back(t);
        }
        return out;
    }
};

// The key is the bare name: folder and extension removed, capitals lowered and a leading "ab"
// turned into "ib", so both result archives share one key. Kind and date are then read from the
// key, not from the path.
TEST(ArchiveNames, KeyKindAndDate)
{
    // The two-digit year turns at 80: "800101" is 1980 and "790101" is 2079. A known kind with a
    // bad date keeps its kind and gets date 0, as with month 13, 31 February or five digits.
    struct Case {
        const char *path, *key;
        int akind, date;
    } cases[] = {
        {"C:\\lzh\\IB021208.LZH", "ib021208", 0, 20021208},
        {"../lzh/ab021208.lzh", "ib021208", 0, 20021208},
        {"kd991231.lzh", "kd991231", 1, 19991231},
        {"LB800101.lzh", "lb800101", 2, 19800101},
        {"hz790101.lzh", "hz790101", 3, 20790101},
        {"hb021208", "hb021208", 3, 20021208},
        {"J021208.LZH", "j021208", 4, 20021208},
        {"mb021208.lzh", "mb021208", 5, 20021208},
        {"nd021208.lzh", "nd021208", -1, 0},
        {"dkis.lzh", "dkis", -1, 0},
        {"ib021332.lzh", "ib021332", 0, 0},
        {"ib020231.lzh", "ib020231", 0, 0},
        {"ib02120.lzh", "ib02120", 0, 0},
        {"a/b.c/IBX.LZH", "ibx", 0, 0},
    };
    for (const Case &c : cases) {
        std::string key = qv::base::archive_key(c.path);
        EXPECT_EQ(key, c.key) << c.path;
        EXPECT_EQ(qv::base::archive_kind(key), c.akind) << c.path;
        // Kind -1 has no date rule, so archive_date is asked only for known kinds.
        if (c.akind >= 0) {
            EXPECT_EQ(qv::base::archive_date(key, c.akind), c.date) << c.path;
        }
    }
    // A double-byte character whose trail byte reads as a capital is kept.
    EXPECT_EQ(qv::base::archive_key("\x83\x41.lzh"), "\x83\x41");
}

TEST(ArchiveNames, ZolFileNamesOfTheDatedKinds)
{
    // Only the date at the start of the row is filled. The name uses its last six digits, so
    // 20021208 gives "021208".
    _tagNOUPDATEREC row{};
    std::memcpy(row.bytes, "20021208", 8);
    // Twelve characters such as "ib021208.lzh" plus the terminator fill the buffer exactly.
    char name[13];
    // These kinds are numbered differently from the akind of archive_kind: 3 gives "ib", whose
    // akind is 0, while 0 gives "hz", whose akind is 3.
    struct Case {
        int kind;
        const char *name;
    } cases[] = {{3, "ib021208.lzh"},  {4, "kd021208.lzh"}, {10, "lb021208.lzh"},
                 {11, "ab021208.lzh"}, {0, "hz021208.lzh"}, {12, "nd021208.lzh"}};
    for (const Case &c : cases) {
        EXPECT_EQ(make_zol_filename(name, &row, c.kind), name);
        EXPECT_STREQ(name, c.name) << c.kind;
    }
    // An unknown kind returns null and also empties the buffer, so the name left by the loop above
    // cannot be taken for a result.
    EXPECT_EQ(make_zol_filename(name, &row, 13), nullptr);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(make_zol_filename(name, nullptr, 3), nullptr);
}

// Each type is given a file that does not exist, so nothing is registered. The last error then
// shows how far the call went: an open error means the type reached the database layer, 0 means it
// did not.
TEST_F(History, RegisterZolDispatchesEachTypeAndRefusesTheRest)
{
    ASSERT_EQ(init_history_data(data.c_str()), 0);
    std::string missing = dir + "/none.qv2";
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 99}) {
        QVB_freehstmt(QVB_sqldirect("select 1")); // clears the last error
        EXPECT_LT(register_zol(type, missing.c_str(), nullptr), 0) << type;
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_OPEN_DATA) << type << " goes to the database layer";
    }
    // Type 11, the calendar, is a known type, but it is read without the database layer, so its
    // failure also leaves the last error at 0. The other numbers are not types at all.
    for (int type : {-1, 11, 16, 22, 50, 98, 100}) {
        QVB_freehstmt(QVB_sqldirect("select 1"));
        EXPECT_EQ(register_zol(type, missing.c_str(), nullptr), -1) << type;
        EXPECT_EQ(QVB_GetLastError(), 0) << type << " never reaches the database layer";
    }
}

TEST_F(History, RegisteredResultsAnswerForTheirArchive)
{
    using namespace qv::datagen;
    SeasonOptions o;
    o.year = 2002;
    o.race_days = 2;
    o.meetings_per_day = 2;
    o.races_per_meeting = 3;
    Season season = make_season(o);
    // Two days with one file for each of the types 4 and 10 make four files.
    ASSERT_EQ(write_season(season, dir + "/season", {true, {4, 10}}).size(), 4u);
    int first = season.days[0].date, second = season.days[1].date;
    auto file = [&](int date, const char *member) { return qv::format("%s/season/%d/%s", dir.c_str(), date, member); };
    // The remainder drops the century and the padding restores the leading zero: 20021207 gives
    // 21207 and then "021207".
    std::string yymmdd = qv::format("%06d", first % 1000000);

    ASSERT_EQ(init_history_data(data.c_str()), 0);
    EXPECT_EQ(is_history_exist_file(("ib" + yymmdd + ".lzh").c_str()), -1) << "the day is not known yet";
    // The archive name must be set before register_zol, which records it in the day's slots. The
    // data stays locked from here until the name is emptied again.
    set_arcfilename(("C:\\lzh\\IB" + yymmdd + ".LZH").c_str());
    EXPECT_NE(is_locked(), 0) << "the run holds the data";
    ASSERT_EQ(register_zol(4, file(first, "zol_sei1.qv2").c_str(), nullptr), 0);
    set_arcfilename("");
    EXPECT_EQ(is_locked(), 0);
    // The final odds of the second day come without an archive.
    ASSERT_EQ(register_zol(10, file(second, "zol_kod.qv2").c_str(), nullptr), 0);

    // Three answers: 1 when the archive is registered, 0 when the day is known but lacks it, and
    // -1 when nothing can be said. The last covers an unknown day, an unknown prefix, a cut date
    // and also "mb", although archive_kind knows that prefix.
    struct Case {
        std::string name;
        int answer;
    } cases[] = {
        {"ib" + yymmdd + ".lzh", 1},
        {"IB" + yymmdd + ".LZH", 1},
        {"ab" + yymmdd, 1},
        {"kd" + yymmdd + ".lzh", 0},
        {"lb" + yymmdd + ".lzh", 0},
        {"hz" + yymmdd + ".lzh", 0},
        {"j" + yymmdd + ".lzh", 0},
        {"mb" + yymmdd + ".lzh", -1},
        {"xx" + yymmdd + ".lzh", -1},
        {"ib991231.lzh", -1},
        {"kd" + qv::format("%06d", second % 1000000) + ".lzh", 1},
        {"ib" + qv::format("%06d", second % 1000000) + ".lzh", 0},
        {"ib" + yymmdd.substr(0, 5) + ".lzh", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(is_history_exist_file(c.name.c_str()), c.answer) << c.name;

    // The slots name the archive, or "*" without one.
    const auto &days = qv::base::state().histories.days;
    // The two registrations were for different days, so each day has its own entry, in date order.
    ASSERT_EQ(days.size(), 2u);
    // The place code in the race key is text, while the history is indexed by number.
    int place = std::stoi(season.races[season.days[0].races[0]].key.place);
    EXPECT_EQ(days[0].places[place].slot[0], "ib" + yymmdd);
    EXPECT_TRUE(days[0].places[place].present);
    EXPECT_EQ(days[1].places[std::stoi(season.races[season.days[1].races[0]].key.place)].slot[1], "*");
}

// Registers the results of each real race day under an archive name made from its folder, then
// asks for every name again. Without the data the test is skipped, not failed.
TEST_F(History, RealResultsAreRecordedDayByDay)
{
    std::vector<fs::path> real = qv::datagen::real_race_days();
    if (real.empty())
        GTEST_SKIP() << "no real race days";
    ASSERT_EQ(init_history_data(data.c_str()), 0);
    std::vector<std::string> names;
    for (const fs::path &d : real) {
        std::string day = d.filename().string();
        // The folder is named by the full date. Dropping its first two digits gives the archive
        // form, so "20021208" becomes "ib021208.lzh".
        names.push_back("ib" + day.substr(2) + ".lzh");
        set_arcfilename(names.back().c_str());
        ASSERT_EQ(register_zol(4, (d / "zol_sei1.qv2").string().c_str(), nullptr), 0) << day;
    }
    set_arcfilename(nullptr);
    // The set of real days is expected to hold exactly 23, so a changed set needs this number
    // changed too.
    ASSERT_EQ(names.size(), 23u);
    for (const std::string &n : names) {
        EXPECT_EQ(is_history_exist_file(n.c_str()), 1) << n;
        // The same date under "kd" must give 0, not 1: results alone do not fill the slot of the
        // odds.
        EXPECT_EQ(is_history_exist_file(("kd" + n.substr(2)).c_str()), 0) << n;
    }
}

TEST_F(History, CalendarMergesRaceDaysAndDaysWithoutRaces)
{
    ASSERT_EQ(init_history_data(data.c_str()), 0);
    std::string cal = dir + "/zbd_cal.qv2";
    // Each meeting is {place, kai, kaisai, races}. Three whole entries are read, of which the one
    // from 1999 is dropped, and the eight bytes at the end are too short for an entry.
    write_all(cal, calendar_entry(20021207, {{5, 5, 7, 12}, {0, 5, 3, 12}}) + calendar_entry(20021209, {}) +
                       calendar_entry(19991208, {{5, 1, 1, 12}}) + "20021210"); // a cut entry is not read
    ASSERT_EQ(register_zol(11, cal.c_str(), nullptr), 0);
    // A reference into the live state, so the size check after the damaged calendar below sees
    // what that call left behind.
    const auto &days = qv::base::state().histories.days;
    ASSERT_EQ(days.size(), 2u) << "days before 2001 are not kept";
    EXPECT_EQ(days[0].places[5].races, 12);
    EXPECT_EQ(days[0].places[5].kai, 5);
    EXPECT_EQ(days[0].places[5].kaisai, 7);
    EXPECT_EQ(days[0].places[0].kaisai, 3);
    // Place 1 is not in the calendar entry. It gets 0 races, which says that nothing runs there
    // and differs from a place the calendar never covered.
    EXPECT_EQ(days[0].places[1].races, 0);
    EXPECT_EQ(days[0].race_count(), 24);
    EXPECT_EQ(days[1].race_count(), 0);
    EXPECT_EQ(is_history_exist_file("ib021207.lzh"), 0) << "a race day without its results";
    EXPECT_EQ(is_history_exist_file("ib021209.lzh"), 1) << "a day without races needs nothing";
    EXPECT_EQ(is_history_exist_file("hz021209.lzh"), 1);

    // A damaged calendar fails and changes nothing.
    std::string bad = calendar_entry(20021214, {{5, 5, 8, 12}});
    bad.replace(9, 2, "x5");
    // The whole entry stands before the damaged one. If entries were merged as they are read, the
    // 8th would stay in the history; the unchanged size shows that the file is checked before
    // anything is merged.
    write_all(cal, calendar_entry(20021208, {{5, 5, 8, 12}}) + bad);
    EXPECT_EQ(register_zol(11, cal.c_str(), nullptr), -1);
    EXPECT_EQ(days.size(), 2u);
    EXPECT_EQ(register_zol(11, (dir + "/none").c_str(), nullptr), -1);
}

// A line is the date, one block of 59 bytes per place and a line end. A block has 11 bytes for the
// bar, kai, kaisai, races and the present digit, then six slots of 8 bytes.
TEST_F(History, FileFormIsOneFixedLinePerDay)
{
    HistoryDay d = day(20021208, {});
    d.places[5] = {5, 8, 12, true, {"ib021208", "kd021208", "", "hz021208", "j021208", ""}};
    // Race counts of 0 print as "00". Left at their default they would print as "--", like the
    // place without a calendar at the end of this test.
    for (int i = 0; i < qv::base::kPlaces; ++i)
        if (i != 5)
            d.places[i].races = 0;
    std::string text = qv::base::format_history({d});
    ASSERT_EQ(text.size(), static_cast<std::size_t>(qv::base::kHistoryLine));
    std::string empty_place = "|00 00 00 0" + std::string(48, ' ');
    // Place 5 begins after the date and five blocks, at 8 + 5 * 59 = 303.
    EXPECT_EQ(text.substr(0, 8 + 5 * 59),
              "20021208" + empty_place + empty_place + empty_place + empty_place + empty_place);
    EXPECT_EQ(text.substr(8 + 5 * 59, 59), "|05 08 12 1ib021208kd021208        hz021208j021208         ");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    std::vector<HistoryDay> back;
    ASSERT_TRUE(qv::base::parse_history(text, back));
    ASSERT_EQ(back.size(), 1u);
    // Formatting what was parsed must give the same bytes, which compares every field at once.
    EXPECT_EQ(qv::base::format_history(back), text);
    HistoryDay nocal = day(20021209, {3});
    EXPECT_NE(qv::base::format_history({nocal}).find("|00 00 -- 1"), std::string::npos);
}

// After the failed init the test still tries what would normally change both histories: a
// download, a calendar and the end. The damaged file must keep its bytes through all of it, so a
// bad file is not replaced by an empty history.
TEST_F(History, DamagedHistoryFilesAreKeptAndNeverWritten)
{
    // Two lines of 600 bytes each. The cases below cut the last byte, swap the lines at 600 so
    // that the 15th comes before the 8th, and spoil offset 9, the first digit after the date and
    // the bar.
    std::string good = qv::base::format_history({day(20021208, {5}), day(20021215, {5})});
    struct Case {
        const char *what;
        std::string zolhist, dlhist;
        bool downloads; // which of the two is damaged
    } cases[] = {
        {"a cut line", good.substr(0, good.size() - 1), "", false},
        {"dates out of order", good.substr(600) + good.substr(0, 600), "", false},
        {"a letter in a number", std::string(good).replace(9, 1, "x"), "", false},
        {"a cut download record", "", std::string(41, ' '), true},
        {"a download without its date", "", std::string(40, ' ') + "\r\n", true},
    };
    for (const Case &c : cases) {
        write_all(data + "zolhist.dat", c.zolhist);
        write_all(data + "dlhist.dat", c.dlhist);
        EXPECT_EQ(init_history_data(data.c_str()), -1) << c.what;
        set_history_write();
        _tagDLHISTREC e;
        get_dl_histitem(&e, "ib021208.lzh", "BIGLOBE", 1, 3, 100);
        set_dl_hist(&e);
        write_all(dir + "/cal", calendar_entry(20021222, {{5, 5, 8, 12}}));
        register_zol(11, (dir + "/cal").c_str(), nullptr);
        term_db_ex();
        // Only the damaged file is compared. Nothing is claimed here about the other one, which
        // starts empty.
        if (c.downloads)
            EXPECT_EQ(read_all(data + "dlhist.dat"), c.dlhist) << c.what;
        else
            EXPECT_EQ(read_all(data + "zolhist.dat"), c.zolhist) << c.what;
    }
    EXPECT_EQ(init_history_data(nullptr), -1);
    EXPECT_EQ(is_history_exist_file("ib021208.lzh"), -1) << "no history";
    EXPECT_EQ(check_no_updatefile("20021231", "\1\1\1", 3), nullptr) << "no history";
}

// A history or a calendar holding 31 February was read as a day of its own.
TEST_F(History, ImpossibleDatesMakeHistoryAndCalendarDamaged)
{
    // A leap day and a real calendar date are accepted in each round before the impossible one is
    // tried, so the refusal can only come from the date.
    struct Case {
        const char *what;
        int date;
    } cases[] = {
        {"31 February", 20020231}, {"29 February of a common year", 20020229},
        {"31 April", 20020431},    {"month 13", 20021301},
        {"month 0", 20020001},     {"day 0", 20021200},
    };
    std::string cal = dir + "/zbd_cal.qv2";
    for (const Case &c : cases) {
        write_all(data + "zolhist.dat", qv::base::format_history({day(20040229, {5})}));
        ASSERT_EQ(init_history_data(data.c_str()), 0) << "29 February of a leap year";
        write_all(cal, calendar_entry(20040301, {{5, 5, 8, 12}}));
        ASSERT_EQ(register_zol(11, cal.c_str(), nullptr), 0);
        write_all(cal, calendar_entry(c.date, {{5, 5, 8, 12}}));
        EXPECT_EQ(register_zol(11, cal.c_str(), nullptr), -1) << "calendar: " << c.what;
        // The state is dropped before the next file is written, so the init below starts from that
        // file alone.
        term_db_ex();

        write_all(data + "zolhist.dat", qv::base::format_history({day(c.date, {5})}));
        EXPECT_EQ(init_history_data(data.c_str()), -1) << "history: " << c.what;
        term_db_ex();
    }
}

TEST_F(History, MissingUpdatesOfHandBuiltHistories)
{
    // Raw bytes of 1 ask for a kind just as the character '1' does further down; 0 and '0' do not.
    const char all[] = {1, 1, 1};
    load({
        day(20011110, {5}, {{5, 0}}),                    // an earlier year: results only
        day(20021123, {5, 0}, {{5, 0}, {5, 1}, {0, 2}}), // everything
        day(20021130, {5}, {{5, 0}}),                    // odds and comments missing, later day has comments
        day(20021201, {4}, {{4, 2}}),                    // results and odds missing, later day at 4 lacks odds
        day(20021207, {5}, {{5, 2}}),                    // covers 20021130 (comments at place 5)
        day(20021208, {4}, {}, 0),                       // calendar: no races
        day(20021214, {6}, {}),                          // a registered day that lacks everything
        day(20021228, {5}, {}),                          // after today
    });
    // Rows run from the newest day to the oldest, and a 1 marks a missing kind. 20021207 has only
    // slot 2, so flags 0 and 1 are set. 20021208 has no races and 20021228 lies after today, so
    // neither gives a row.
    EXPECT_EQ(missing("20021215", all, 3), (std::vector<std::string>{"20021214:1110000000", "20021207:1100000000",
                                                                     "20021201:1100000000", "20011110:0110000000"}));
    // Asking results only: the earlier year's day has them; 20021201 at place
    // 4 has no later results.
    const char results[] = {'1', '0', '0'};
    EXPECT_EQ(missing("20021215", results, 3),
              (std::vector<std::string>{"20021214:1000000000", "20021207:1000000000", "20021201:1000000000"}));
    // Race cards asked, as the fourth kind: n limits the flags read.
    const char cards[] = {0, 0, 0, 1};
    // With n = 3 the fourth flag is not read, so nothing is asked and the list is empty, but not
    // null.
    EXPECT_EQ(missing("20021215", cards, 3), std::vector<std::string>{});
    // Of the eight days, the one without races and the one after today fall out. None of the other
    // six has a race card.
    EXPECT_EQ(missing("20021215", cards, 4).size(), 6u);
    EXPECT_EQ(missing("2002121", all, 3), std::vector<std::string>{"null"});
    EXPECT_EQ(missing("20011231", all, 3), std::vector<std::string>{"20011110:0110000000"}) << "today bounds the days";
}

TEST_F(History, ExistFileFollowsTheYearRuleAndTheEditions)
{
    // "hb" and "hz" share one akind and so one slot. The slot holds a full name, so only the
    // edition registered there answers 1 and the other answers 0.
    HistoryDay d = day(19991208, {5});
    d.places[5].slot[3] = "hb991208";
    d.places[5].slot[4] = "j991208";
    // The year 2079 is what "79" stands for in a name, while "80" means 1980, a day that is not in
    // the history.
    load({d, day(20791208, {5}, {{5, 0}})});
    struct Case {
        const char *name;
        int answer;
    } cases[] = {{"hb991208.lzh", 1}, {"hz991208.lzh", 0}, {"j991208.lzh", 1},
                 {"ib991208.lzh", 0}, {"ib791208.lzh", 1}, {"ib801208.lzh", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(is_history_exist_file(c.name), c.answer) << c.name;
}

TEST_F(History, DownloadsCountUpAndKeepTheirOrder)
{
    qv::set_today(20021208);
    ASSERT_EQ(init_history_data(data.c_str()), 0);
    _tagDLHISTREC e;
    ASSERT_EQ(get_dl_histitem(&e, "ib021208.lzh", "BIGLOBE", 1, 3, 120), 0);
    // The 42 bytes are the date, the fifth argument as one digit, the fourth as one digit, ten for
    // the service, 13 for the file, two for the count, five for the last argument and the line
    // end.
    EXPECT_EQ(std::string(e.bytes, dl::kSize), "2002120831BIGLOBE   ib021208.lzh 0100120\r\n");
    ASSERT_EQ(get_dl_histitem(&e, "dkis.lzh", "@nifty", 0, 12, 0), 0);
    // The fifth argument is written as a single hexadecimal digit, so 12 becomes "C". 13 is
    // refused below.
    EXPECT_EQ(std::string(e.bytes, dl::kSize), "20021208C0@nifty    dkis.lzh     0100000\r\n");
    EXPECT_EQ(get_dl_histitem(&e, "x", "y", 0, 13, 0), -1);
    EXPECT_EQ(get_dl_histitem(nullptr, "x", "y", 0, 1, 0), -1);

    // Moves today first, because get_dl_histitem stamps the record with the current date.
    auto add = [](int today, const char *file, const char *isp) {
        qv::set_today(today);
        _tagDLHISTREC r;
        get_dl_histitem(&r, file, isp, 1, 3, 120);
        return set_dl_hist(&r);
    };
    EXPECT_EQ(add(20021208, "kd021208.lzh", "BIGLOBE"), 0);
    EXPECT_EQ(add(20021201, "ib021201.lzh", "BIGLOBE"), 0);
    EXPECT_EQ(add(20021208, "ib021208.lzh", "BIGLOBE"), 0);
    EXPECT_EQ(add(20021208, "kd021208.lzh", "BIGLOBE"), 0);
    EXPECT_EQ(add(20021208, "kd021208.lzh", "@nifty"), 0);
    qv::Block all(get_dl_hist(nullptr));
    std::vector<std::string> rows;
    for (int i = 0; i < all.count(); ++i)
        rows.push_back(std::string(all.record(i), 35));
    // The first 35 bytes end with the count. The row of the 1st was added second but leads, so
    // rows follow the date. The same file from the same service raises the count to 02, while
    // another service opens a row of its own.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"2002120131BIGLOBE   ib021201.lzh 01", "2002120831BIGLOBE   ib021208.lzh 01",
                                        "2002120831BIGLOBE   kd021208.lzh 02", "2002120831@nifty    kd021208.lzh 01"}));

    e.bytes[3] = 'x';
    EXPECT_EQ(set_dl_hist(&e), -1) << "a date that is not 8 digits";
    // The count already stands at 2, so 120 more would reach 122 and overflow the two digits.
    for (int i = 0; i < 120; ++i)
        add(20021208, "kd021208.lzh", "BIGLOBE");
    qv::Block kd(get_dl_hist("20021208"));
    EXPECT_EQ(kd.count(), 3);
    EXPECT_EQ(std::string(kd.record(1) + dl::COUNT.off, 2), "99") << "the count stops at 99";
    // The argument is a prefix of the record, so it can run past the date into the service and the
    // file name.
    EXPECT_EQ(qv::Block(get_dl_hist("2002120831BIGLOBE   kd")).count(), 1);
    EXPECT_EQ(qv::Block(get_dl_hist("")).count(), 4);

    EXPECT_EQ(is_dl_hist("kd021208.lzh"), 1);
    EXPECT_EQ(is_dl_hist("kd0212"), 1);
    EXPECT_EQ(is_dl_hist("nd021208.lzh"), 0);
    // An empty name is a prefix of every file, yet it must not count as downloaded.
    EXPECT_EQ(is_dl_hist(""), 0);
    EXPECT_EQ(is_dl_hist(nullptr), 0);
}

TEST_F(History, HistoriesSurviveTheEndAndACrash)
{
    qv::set_today(20021208);
    ASSERT_EQ(init_history_data(data.c_str()), 0);
    set_history_write();
    _tagDLHISTREC e;
    get_dl_histitem(&e, "ib021208.lzh", "BIGLOBE", 1, 3, 120);
    ASSERT_EQ(set_dl_hist(&e), 0);
    std::string cal = dir + "/zbd_cal.qv2";
    write_all(cal, calendar_entry(20021208, {{5, 5, 8, 12}}));
    ASSERT_EQ(register_zol(11, cal.c_str(), nullptr), 0);
    term_db_ex();
    EXPECT_EQ(is_history_exist_file("ib021208.lzh"), -1) << "the end drops the histories";

    // Reads the histories back from the files. Answer 0 means the day is known from the calendar
    // but lacks its results.
    ASSERT_EQ(init_history_data(data.c_str()), 0);
    EXPECT_EQ(is_history_exist_file("ib021208.lzh"), 0);
    EXPECT_EQ(is_dl_hist("ib021208.lzh"), 1);
    EXPECT_TRUE(fs::exists(data + "zolhist.dat.lck")) << "written under the file's lock";
    term_db_ex();

    // A registration manager killed after a download and a registration.
    qv::test::ChildProcess loader([&] {
        // Runs in the child, which is killed without reaching term_db_ex. What the parent finds
        // afterwards must have been in the files when set_dl_hist and register_zol returned.
        if (init_history_data(data.c_str()) != 0)
            return false;
        set_history_write();
        _tagDLHISTREC r;
        get_dl_histitem(&r, "kd021208.lzh", "BIGLOBE", 1, 4, 60);
        write_all(cal, calendar_entry(20021215, {{5, 5, 8, 12}}));
        return set_dl_hist(&r) == 0 && register_zol(11, cal.c_str(), nullptr) == 0;
    });
    ASSERT_TRUE(loader.ready());
    loader.kill();
    ASSERT_EQ(init_history_data(data.c_str()), 0);
    EXPECT_EQ(is_history_exist_file("ib021215.lzh"), 0);
    EXPECT_EQ(is_dl_hist("kd021208.lzh"), 1);
    // The download of the first run is still there, so the child added to the file and did not
    // replace it.
    EXPECT_EQ(is_dl_hist("ib021208.lzh"), 1);
}

} // namespace
