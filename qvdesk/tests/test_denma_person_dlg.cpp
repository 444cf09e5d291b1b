// The race-card search by jockey and stable over a generated season of two
// meetings a day: the persons of a day and their races (the logic, then the
// dialog as a person uses it, opening a race card and staying open). Run
// under Xvfb and offscreen. ASCII only (Qt).
#include "qvdesk/commands.h"
#include "qvdesk/denma_person_dlg.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/objects/ZRaceList.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::DeskRootOptions;

namespace {

DeskRootOptions two_meetings()
{
    DeskRootOptions o;
    o.real_days = false;
    o.meetings_per_day = 2;
    o.races_per_meeting = 4;
    return o;
}

TEST(DenmaPersons, ThePersonsOfADayAndTheirRaces)
{
    DeskFixture desk(two_meetings());
    ASSERT_TRUE(desk.start());
    DenmaPersons persons(desk.app().m_db);
    ASSERT_TRUE(persons.start());
    ASSERT_FALSE(persons.pick().days().empty());
    const ZMainraceList *day = persons.pick().days()[0].row;
    ASSERT_NE(day, nullptr);
    ASSERT_EQ(day->getplacecount(), 2);
    const std::array<std::string, 3> p = DenmaPersons::prefixes(*day);
    EXPECT_EQ(p[0], day->getcode(0));
    EXPECT_EQ(p[1], day->getcode(1));
    EXPECT_EQ(p[2], "000000000000") << "the missing third meeting";

    for (int kind : {0, 1}) {
        ASSERT_GT(persons.choose_day(kind), 0) << kind;
        // A person with rides at both meetings lists the races of both.
        bool both = false;
        for (int i = 0; i < static_cast<int>(persons.persons().size()); ++i) {
            const std::vector<RaceItem> &races = persons.choose_person(i);
            EXPECT_EQ(static_cast<int>(races.size()), persons.persons()[static_cast<std::size_t>(i)].races)
                << "every race of the index has its header";
            std::set<std::string> meetings;
            for (const RaceItem &r : races) {
                EXPECT_TRUE(r.code.rfind(p[0], 0) == 0 || r.code.rfind(p[1], 0) == 0) << r.code;
                meetings.insert(r.code.substr(0, 10));
            }
            both = both || meetings.size() == 2;
        }
        EXPECT_TRUE(both) << kind;
    }

    // Switching back to jockeys rebuilds the list for the same day.
    persons.choose_day(1);
    const std::string stable = persons.persons()[0].name;
    persons.choose_day(0);
    EXPECT_NE(persons.persons()[0].name, stable);
    EXPECT_EQ(persons.open_row(), nullptr) << "no races listed yet";
    const std::vector<RaceItem> races = persons.choose_person(0);
    ASSERT_FALSE(races.empty());
    persons.choose_race(static_cast<int>(races.size()) - 1);
    std::unique_ptr<ZRaceList> row = persons.open_row();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getcode(), races.back().code);
    EXPECT_EQ(races.back().date.size(), 5u) << "mm/dd";
    persons.choose_race(static_cast<int>(races.size()));
    EXPECT_EQ(persons.open_row(), nullptr) << "past the person's races";
}

TEST(DenmaPersonDialog, APersonsRaceOpensItsRaceCard)
{
    DeskFixture desk(two_meetings());
    ASSERT_TRUE(desk.start());
    EXPECT_TRUE(desk.enabled(kCmdDenmaPerson));
    CDenmaPersonDlg dlg(&desk.main(), desk.main());
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 5000));
    auto *kind = dynamic_cast<QListWidget *>(dlg.control(1038));
    auto *people = dynamic_cast<QTreeWidget *>(dlg.control(1039));
    auto *races = dynamic_cast<QTreeWidget *>(dlg.control(1040));
    EXPECT_EQ(kind->currentRow(), 0) << "jockeys at start";
    ASSERT_GT(people->topLevelItemCount(), 0);
    EXPECT_EQ(races->topLevelItemCount(), 0);
    // The show button before a person's races were listed does nothing.
    QTest::mouseClick(dlg.control(1), Qt::LeftButton);
    DeskFixture::settle();
    EXPECT_TRUE(desk.windows(kKindDenma).empty());

    people->setCurrentItem(people->topLevelItem(0));
    DeskFixture::settle();
    ASSERT_GT(races->topLevelItemCount(), 0);
    EXPECT_EQ(qv::from_qstring(people->topLevelItem(0)->text(1)), std::to_string(races->topLevelItemCount()));
    races->setCurrentItem(races->topLevelItem(0));
    desk.shot("denma_person", &dlg);
    const std::string code = dlg.persons().races()[0].code;
    QTest::mouseClick(dlg.control(1), Qt::LeftButton);
    DeskFixture::settle();
    EXPECT_NE(desk.window(kKindDenma, code), nullptr);
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";

    // Stables: the list rebuilt for the day.
    kind->setCurrentRow(1);
    DeskFixture::settle();
    ASSERT_GT(people->topLevelItemCount(), 0);
    EXPECT_EQ(people->topLevelItemCount(), static_cast<int>(dlg.persons().persons().size()));
}

} // namespace
