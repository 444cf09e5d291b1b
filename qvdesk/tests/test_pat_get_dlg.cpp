// The betting-terminal acquisition over a generated season: the races
// offered from today on, OK's checks and the rows and words it makes, the
// profile written only by OK; then command 32883 as a person runs it with
// the simulated desktop and terminal installed: the dialog, the library
// call with the chosen rows and words, and its messages. Run under Xvfb and
// offscreen. ASCII only (Qt).
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/desk_texts.h"
#include "qvdesk/pat_get_dlg.h"
#include "qvdesk/spdenma_edit.h"
#include "qvdesk/tests/desk_fixture.h"
#include "platform/sim/desktop_sim.h"
#include "platform/sim/terminal_sim.h"
#include "platform/tests/modal_driver.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/search/ZSearchDenma.h"
#include "qvbet/qvbet.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::DeskRootOptions;
using qv::test::ModalDriver;

namespace {

// Two meetings of three races give six races a day. The six-row checks below, and the split
// between rows 0 to 2 and rows 3 to 5, rest on these two numbers, so change them together.
DeskRootOptions season(int days)
{
    DeskRootOptions o;
    o.real_days = false;
    o.season_days = days;
    o.meetings_per_day = 2;
    o.races_per_meeting = 3;
    return o;
}

// The race-card days of the season, by date.
std::vector<int> card_days(ZHorseDB &db, int year)
{
    ZSearchDenma search(&db);
    std::vector<int> out;
    for (int i = 0; i < search.exec(year); ++i)
        out.push_back(search.result(i)->getdate());
    // Callers take days[0] as the earliest day and days.back() as the latest, so the order must
    // not depend on how the search returns its cards.
    std::sort(out.begin(), out.end());
    return out;
}

// A key that is absent reads as the empty default, which is how the tests prove that nothing was
// written. The buffer holds 63 characters and a terminator.
std::string profile_value(const std::string &profile, const char *key)
{
    char value[64] = "";
    get_profile_string("OPTION", key, "", value, sizeof value, profile.c_str());
    return value;
}

TEST(PatGet, TodaysRacesInListOrderAndOksChecks)
{
    DeskFixture desk(season(2));
    ASSERT_TRUE(desk.start());
    const std::vector<int> days = card_days(desk.app().m_db, 2025);
    ASSERT_EQ(days.size(), 2u);
    // With today on the first card day both days of the season still lie ahead, so Prepare counts
    // 2 while fill lists only today's races.
    qv::set_today(days[0]);

    PatGet pat(desk.app().m_db, desk.profile());
    EXPECT_EQ(pat.m_bOdds, 1) << "odds by default";
    EXPECT_EQ(pat.m_bWeight, 0);
    ASSERT_EQ(pat.Prepare(), 2);
    pat.fill();
    // The later day's races are not on advance sale: today's six only, each
    // meeting's races before the meeting added earlier.
    ASSERT_EQ(pat.rows().size(), 6u);
    const std::string today = std::to_string(days[0]);
    // A race code is two characters of venue, eight of date and two of race number, so substr(2,
    // 8) is the date and substr(0, 2) the venue.
    for (const PatGet::Row &r : pat.rows())
        EXPECT_EQ(r.item.code.substr(2, 8), today);
    EXPECT_EQ(pat.rows()[0].item.code.substr(0, 2), pat.rows()[2].item.code.substr(0, 2));
    EXPECT_NE(pat.rows()[0].item.code.substr(0, 2), pat.rows()[3].item.code.substr(0, 2));
    EXPECT_LT(pat.rows()[0].item.code, pat.rows()[1].item.code) << "a meeting's races in race order";
    // The codes compare as text and the venue comes first, so between two meetings of one day the
    // venue decides the order, not the race number.
    EXPECT_GT(pat.rows()[0].item.code, pat.rows()[3].item.code) << "the second meeting first";
    // The date column is month and day cut from the yyyymmdd number: 20250105 gives 1 and 5, shown
    // as 01/05.
    EXPECT_EQ(pat.rows()[0].item.date, qv::format("%02d/%02d", days[0] / 100 % 100, days[0] % 100));

    // OK's three refusals; nothing written.
    pat.m_bOdds = 0;
    // Row 0 is a valid choice, so only the missing kind of data can be the reason for this
    // refusal.
    EXPECT_EQ(pat.accept({0}), PatGet::no_kind());
    pat.m_bOdds = 1;
    EXPECT_EQ(pat.accept({}), PatGet::no_race());
    EXPECT_EQ(pat.accept({99}), PatGet::no_rows());
    // Row 0 repeated 101 times keeps every index valid, so the number of rows is what gets
    // refused.
    EXPECT_EQ(pat.accept(std::vector<int>(101, 0)), PatGet::too_many()) << "never more than 100 rows";
    EXPECT_EQ(profile_value(desk.profile(), "PATGODDS"), "") << "a refused OK writes nothing";

    // The expected word for each choice of data: odds alone give 3, body weights alone give 8, and
    // both together 3 + 8 = 11.
    struct Case {
        int odds, weight, word;
    } cases[] = {{1, 1, 11}, {1, 0, 3}, {0, 1, 8}};
    for (const Case &c : cases) {
        pat.m_bOdds = c.odds;
        pat.m_bWeight = c.weight;
        pat.m_bTerm = 1;
        // The rows go in as 4, then 1, and row 4 must come out first, so sorting them by row
        // number would fail the check below.
        ASSERT_EQ(pat.accept({4, 1}), "");
        ASSERT_EQ(pat.race_rows().size(), 2u);
        // The code is copied with an explicit length of 12, and the separate nul field behind it
        // is checked on its own.
        EXPECT_EQ(std::string(pat.race_rows()[0].code, 12), pat.rows()[4].item.code) << "in list order";
        EXPECT_EQ(pat.race_rows()[1].nul, '\0');
        // There is one word for each chosen race, and both races get the same one because the
        // check boxes apply to the whole choice.
        EXPECT_EQ(pat.info(), (std::vector<int>{c.word, c.word}));
        EXPECT_EQ(profile_value(desk.profile(), "PATGWEIGHT"), std::to_string(c.weight));
    }
    EXPECT_EQ(profile_value(desk.profile(), "PATTERM"), "1");
    EXPECT_EQ(profile_value(desk.profile(), "PATLOGIN"), "") << "the start flag is not stored";
}

TEST(PatGet, AtMostTenDaysAndNoneLeft)
{
    DeskFixture desk(season(12));
    ASSERT_TRUE(desk.start());
    const std::vector<int> days = card_days(desk.app().m_db, 2025);
    ASSERT_EQ(days.size(), 12u);
    qv::set_today(days[0]);
    PatGet pat(desk.app().m_db, "");
    // Twelve card days lie from today on, but Prepare stops at ten. The empty profile path means
    // no stored settings are involved.
    EXPECT_EQ(pat.Prepare(), 10);
    // The last card day plus one is only a number past every card day, so no day is left to offer.
    qv::set_today(days.back() + 1);
    EXPECT_EQ(pat.Prepare(), 0);
}

// A terminal program for the simulated desktop.
std::string terminal_program(const std::filesystem::path &folder)
{
    const std::string path = (folder / "pat.exe").string();
    // The stream is a temporary that closes at the end of this statement, so the script is on disk
    // before chmod makes it executable.
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), 0755);
    return path;
}

class PatCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        // Messages are recorded and answered with true instead of being shown, so a command can
        // run to its end and the tests can compare texts and captions in order.
        set_desk_message_box([this](QWidget *, const std::string &text, const std::string &caption, bool) {
            texts.push_back(text);
            captions.push_back(caption);
            return true;
        });
        days = card_days(desk.app().m_db, 2025);
        ASSERT_FALSE(days.empty());
        qv::set_today(days[0]);
        program = terminal_program(desk.root());
        // The path, user and wait time must be in the profile before the command runs. The path is
        // also the one given to the simulated terminal, which ties the two together.
        write_profile_string("OPTION", "PATPATH", program.c_str(), desk.profile().c_str());
        write_profile_string("OPTION", "PATUSER", "12345678", desk.profile().c_str());
        write_profile_int("OPTION", "PATWAIT", 5, desk.profile().c_str());
        // The library is shared by the tests of this process, so state left by an earlier test is
        // cleared before this fixture's simulated desktop goes in.
        qv::bet::library().reset_state();
        qv::bet::library().use_desktop(&sim);
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be taken out before the fixture is
        // destroyed.
        set_desk_message_box(nullptr);
        qv::bet::library().reset_state();
    }

    DeskFixture desk{season(2)};
    std::vector<std::string> texts, captions;
    std::vector<int> days;
    std::string program;
    qv::test::SimDesktop sim;
};

TEST_F(PatCommand, TheChosenRowsAndWordsReachTheTerminal)
{
    // The terminal's venue list holds today's two places.
    PatGet today(desk.app().m_db, "");
    ASSERT_EQ(today.Prepare(), 2);
    today.fill();
    ASSERT_EQ(today.rows().size(), 6u);
    qv::test::TerminalScript script;
    script.venue_items.clear();
    // Rows 0 and 3 are the first races of the two meetings, so their venues differ. The venue
    // digits index the places table: "05" picks entry 5.
    for (int row : {0, 3})
        script.venue_items.push_back(
            SpDenmaEdit::places()[std::stoul(today.rows()[static_cast<std::size_t>(row)].item.code.substr(0, 2))]);
    qv::test::SimTerminal terminal(sim, program, script);
    ASSERT_TRUE(desk.enabled(kCmdTerminalFetch));
    {
        // The driver must exist before the command is sent, because the command stays inside the
        // modal dialog until the driver's clicks close it.
        ModalDriver driver([&](QWidget &w) {
            auto &d = dynamic_cast<CPatGetDlg &>(w);
            auto *list = dynamic_cast<QTreeWidget *>(d.control(1038));
            ASSERT_EQ(list->topLevelItemCount(), 6);
            EXPECT_TRUE(dynamic_cast<QCheckBox *>(d.control(1093))->isChecked());
            // OK without a race: its message, the dialog stays.
            QTest::mouseClick(d.control(1), Qt::LeftButton);
            DeskFixture::settle();
            EXPECT_TRUE(d.isVisible());
            dynamic_cast<QCheckBox *>(d.control(1094))->setChecked(true);
            list->topLevelItem(0)->setSelected(true);
            list->topLevelItem(3)->setSelected(true);
            desk.shot("pat_get", &d);
            QTest::mouseClick(d.control(1), Qt::LeftButton);
        });
        desk.command(kCmdTerminalFetch);
    }
    DeskFixture::settle();
    // The first text is the refusal and the last the outcome. The count is a lower bound, so
    // further messages in between do not fail the test.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], PatGet::no_race());
    EXPECT_EQ(terminal.member, "12345678");
    EXPECT_EQ(terminal.selections, script.venue_items) << "both chosen races' venues reached the terminal";
    EXPECT_GT(terminal.transfers, 0);
    EXPECT_FALSE(terminal.grid_clicks.empty()) << "odds and body weights asked in the paddock grid";
    EXPECT_EQ(texts.back(), DeskTexts::pat_fetched()) << captions.back();
    EXPECT_EQ(profile_value(desk.profile(), "PATGWEIGHT"), "1");
}

TEST_F(PatCommand, NoRaceToOfferAndACancelWritesNothing)
{
    qv::set_today(days.back() + 1);
    desk.command(kCmdTerminalFetch);
    DeskFixture::settle();
    // No ModalDriver is set up here: with no race to offer, the command shows its message and
    // returns without a dialog.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], DeskTexts::pat_no_races());

    qv::set_today(days[0]);
    {
        ModalDriver driver([&](QWidget &w) {
            auto &d = dynamic_cast<CPatGetDlg &>(w);
            // The box is changed before Cancel, so a dialog that saved its state on closing would
            // leave PATTERM in the profile.
            dynamic_cast<QCheckBox *>(d.control(1092))->setChecked(true);
            QTest::mouseClick(d.control(2), Qt::LeftButton);
        });
        desk.command(kCmdTerminalFetch);
    }
    EXPECT_EQ(profile_value(desk.profile(), "PATTERM"), "") << "Cancel writes nothing";
    EXPECT_EQ(texts.size(), 1u) << "no message after a cancel";

    // No terminal to start: the library's reason under its caption, then
    // the failure.
    {
        ModalDriver driver([&](QWidget &w) {
            auto &d = dynamic_cast<CPatGetDlg &>(w);
            dynamic_cast<QTreeWidget *>(d.control(1038))->topLevelItem(0)->setSelected(true);
            QTest::mouseClick(d.control(1), Qt::LeftButton);
        });
        desk.command(kCmdTerminalFetch);
    }
    // One text is from the empty offer and none from the cancel. This run adds two, since no
    // SimTerminal was created to answer for the program.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FALSE(texts[1].empty()) << "the library's error text";
    EXPECT_EQ(captions[1], DeskTexts::pat_library());
    EXPECT_EQ(texts[2], DeskTexts::pat_fetch_failed());
}

} // namespace
