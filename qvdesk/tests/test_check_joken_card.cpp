// The watch-list sheet from a horse window to the race card: a watched
// runner's horse window, its 32928 sheet filled with the keyboard and the
// mouse, the runner's jockey picked through the name search, OK; the race
// card opened afterwards paints the runner's name cell in the colour of a
// favourable condition that holds. Screenshots of the sheet's four pages.
// ASCII only (Qt).
#include "qvdesk/check_joken.h"
#include "qvdesk/denma_cells.h"
#include "qvdesk/denma_frame.h"
#include "qvdesk/denma_view.h"
#include "qvdesk/name_pick_dlg.h"
#include "qvdesk/name_lists.h"
#include "qvdesk/race_pick.h"
#include "qvdesk/record_frame.h"
#include "qvdesk/tests/desk_fixture.h"
#include "platform/tests/modal_driver.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace qv::desk;
using qv::test::DeskFixture;

namespace {

template <class W> W *ctl(QWidget *w) { return dynamic_cast<W *>(w); }

qv::datagen::DeskRootOptions season()
{
    qv::datagen::DeskRootOptions o;
    o.real_days = false;
    o.season_days = 10;
    o.meetings_per_day = 2;
    o.races_per_meeting = 6;
    return o;
}

// A click on a check box's indicator (its middle may be empty space).
void tick(QWidget *box)
{
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void type(QWidget *w, const char *text)
{
    auto *e = ctl<QLineEdit>(w);
    ASSERT_NE(e, nullptr);
    QTest::mouseDClick(e, Qt::LeftButton);
    e->selectAll();
    QTest::keyClicks(e, text);
}

// The middle of a grid cell, dx from its left edge when given, in the
// grid widget's picture.
QPoint cell_point(CZbGrid &grid, long row, long col, int dx)
{
    qv::grid::ColumnSlot slot;
    if (!grid.ColumnSlotOf(col, slot))
        return {-1, -1};
    return grid.viewport()->mapTo(&grid, QPoint(slot.x + dx, grid.RowTop(row) + grid.RowHeight() / 2));
}

// The display row of a horse on a race card's grid; 0 when not there.
long runner_row(CZbGrid &grid, const std::string &horse)
{
    for (long row = 1; row < grid.GetRowCount(); ++row)
        if (grid.DisplayCell(row, 4).text2 == horse)
            return row;
    return 0;
}

} // namespace

TEST(CheckJokenToCard, TheSheetOfAHorseWindowColoursItsRunnerOnTheRaceCard)
{
    DeskFixture desk{season()};
    ASSERT_TRUE(desk.start());
    RacePick pick(desk.app().m_db, false, 0);
    ASSERT_TRUE(pick.start());
    ASSERT_FALSE(pick.meetings().empty());
    ASSERT_FALSE(pick.meetings()[0].races.empty());
    const std::string race = pick.meetings()[0].races[0].row->getcode();

    // A runner whose horse goes on the watch list with no conditions yet.
    std::string horse, jockey;
    {
        ZDenma card(&desk.app().m_db, race.c_str());
        ASSERT_GT(card.gethorsecount(), 0);
        horse = card.horse(0)->horsecode;
        jockey = card.horse(0)->jockeycode;
    }
    ASSERT_FALSE(jockey.empty());
    ASSERT_EQ(set_checkhj(horse.c_str(), 1), 0);
    {
        ZDenma watched(&desk.app().m_db, race.c_str());
        ASSERT_EQ(watched.getcheck(1, 1) & 7, 1) << "watched, no condition";
    }

    ASSERT_EQ(desk.open(OpenChild::horse(horse.c_str())), 1);
    auto *frame = dynamic_cast<CHorseFrame *>(desk.window(kKindHorse, horse));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->command_enabled(32928));

    bool shown = false;
    std::string picked;
    {
        qv::test::ModalDriver sheet_driver([&](QWidget &w) {
            auto *sheet = dynamic_cast<CCheckJoken *>(&w);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet, 5000));
            ctl<QComboBox>(sheet->control(1045))->setCurrentIndex(1); // recommended
            desk.shot("check_card_basic", sheet);

            // The favourable page: in force, distances and the runner's jockey.
            QTabBar *bar = sheet->tabs()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            DeskFixture::settle();
            CCheckJkPg *good = sheet->page(0);
            ASSERT_TRUE(good->isVisible());
            tick(good->control(1091));
            type(good->control(1060), "1000");
            type(good->control(1067), "3600");
            {
                qv::test::ModalDriver search([&](QWidget &s) {
                    auto *dlg = dynamic_cast<CJockeyNameSearchDlg *>(&s);
                    ASSERT_NE(dlg, nullptr);
                    ctl<QLineEdit>(dlg->control(1060))->clear();
                    ctl<QComboBox>(dlg->control(1045))->setCurrentIndex(0);
                    QTest::mouseClick(dlg->control(1076), Qt::LeftButton);
                    DeskFixture::settle();
                    auto *list = ctl<QTableView>(dlg->control(1037));
                    ASSERT_NE(dlg->m_pSearch, nullptr);
                    int row = -1;
                    for (int i = 0; i < dlg->m_pSearch->count() && row < 0; ++i)
                        if (dlg->m_pSearch->code(i) == jockey)
                            row = i;
                    if (row < 0) {
                        ADD_FAILURE() << "the runner's jockey is not in the search";
                        QTest::mouseClick(dlg->control(2), Qt::LeftButton);
                        return;
                    }
                    list->selectRow(row);
                    list->scrollTo(list->model()->index(row, 0));
                    DeskFixture::settle();
                    picked = dlg->m_pSearch->name(row);
                    QTest::mouseClick(dlg->control(1), Qt::LeftButton);
                });
                QTest::mouseClick(good->control(1076), Qt::LeftButton);
            }
            DeskFixture::settle();
            EXPECT_EQ(qv::from_qstring(ctl<QLineEdit>(good->control(1063))->text()), picked);
            desk.shot("check_card_good", sheet);

            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
            DeskFixture::settle();
            desk.shot("check_card_bad", sheet);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
            DeskFixture::settle();
            auto *text = ctl<QPlainTextEdit>(sheet->control(1062));
            text->setFocus();
            QTest::keyClicks(text, "runs well fresh");
            desk.shot("check_card_memo", sheet);
            QTest::mouseClick(sheet->control(1), Qt::LeftButton);
        });
        desk.main().run_command(32928);
    }
    DeskFixture::settle();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(picked.empty());
    qv::Block memo(get_memo2code(horse.c_str(), '0'));
    EXPECT_TRUE(memo && memo.count() == 1);

    // The race card, opened now, reads the stored conditions: watched and
    // the favourable block holds (the runner's own jockey).
    ASSERT_EQ(desk.open(OpenChild::denma(race.c_str())), 1);
    auto *card = dynamic_cast<CDenmaFrame *>(desk.window(kKindDenma, race));
    ASSERT_NE(card, nullptr);
    CDenmaGrid &grid = *card->m_pDenmaView->card_grid();
    const long row = runner_row(grid, horse);
    ASSERT_GT(row, 0);
    unsigned long text = 0, back = 0;
    check_colours(3, text, back);
    EXPECT_EQ(grid.DisplayCell(row, 4).back_color, back);
    EXPECT_EQ(back, rgb(255, 128, 128));
    QImage shot = desk.shot("check_card_denma", &grid);
    EXPECT_EQ(shot.pixelColor(cell_point(grid, row, 4, 2) * shot.devicePixelRatio()), QColor(255, 128, 128));
}
