// The horse, jockey, sire and stable windows in the running program: a
// horse window opened from a race card's name link with its header, tabs,
// career grid (keys, trend pictures, red and blue changes on the screen)
// and pages; the watch-list commands and the command box's check box, also
// when the store fails; the dam's link; a jockey opened from the career
// grid with its period changed from the menu and from box page 184 (and
// refused there during a registration); a sire switched to a year; a
// stable; codes that name nothing. Screenshots of each. ASCII only (Qt).
#include "qvdesk/excmd_box.h"
#include "qvdesk/excmd_model.h"
#include "qvdesk/race_pages.h"
#include "qvdesk/race_pick.h"
#include "qvdesk/record_frame.h"
#include "qvdesk/senreki_cells.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZJockey.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZSire.h"
#include "qvmodel/objects/ZStable.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvbase/qvbase.h"
#include "qvpage/page_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace qv::desk;
using qv::test::DeskFixture;

namespace {

// A generated season of its own: its horses have records and careers (the
// real race days carry none).
qv::datagen::DeskRootOptions season()
{
    qv::datagen::DeskRootOptions o;
    o.real_days = false;
    o.season_days = 10;
    o.meetings_per_day = 2;
    o.races_per_meeting = 6;
    return o;
}

std::vector<std::string> tab_texts(CRecordView &view)
{
    std::vector<std::string> out;
    for (int i = 0; i < view.tabs()->count(); ++i)
        out.push_back(qv::from_qstring(view.tabs()->tabText(i)));
    return out;
}

// A command as its menu item runs it: the active window first.
void run(DeskFixture &desk, int id)
{
    desk.main().run_command(id);
    DeskFixture::settle();
}

void select_tab(DeskFixture &desk, CRecordView &view, int index)
{
    QTabBar *bar = view.tabs()->tabBar();
    desk.click_at(bar, bar->tabRect(index).center());
}

// Whether a pixel of the colour's family (smoothed glyphs: that channel
// high, the others low) lies in a cell of the grid's picture.
bool coloured_in_cell(const QImage &shot, CSenrekiGrid &grid, long row, long col, bool red)
{
    qv::grid::ColumnSlot slot;
    if (!grid.ColumnSlotOf(col, slot))
        return false;
    const int top = grid.RowTop(row);
    for (int y = top; y < top + grid.RowHeight(); ++y)
        for (int x = slot.x; x < slot.x + slot.width; ++x) {
            const QColor c = shot.pixelColor(grid.viewport()->mapTo(&grid, QPoint(x, y)) * shot.devicePixelRatio());
            if (red ? c.red() > 200 && c.green() < 90 && c.blue() < 90
                    : c.blue() > 200 && c.red() < 90 && c.green() < 90)
                return true;
        }
    return false;
}

// Clicks the first link of that type in the header view's first page.
bool click_header_link(DeskFixture &desk, CPageView &v, int type)
{
    PageObject *page = v.slot(0).page();
    if (!page)
        return false;
    for (const auto &link : page->links)
        if (link->info.type == type) {
            desk.click_at(v.viewport(), QPoint((link->rect.left + link->rect.right) / 2 - v.scroll_x(),
                                               (link->rect.top + link->rect.bottom) / 2 - v.scroll_y()));
            return true;
        }
    return false;
}

class RecordWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        RacePick pick(desk.app().m_db, false, 0);
        ASSERT_TRUE(pick.start());
        for (const RacePick::Meeting &m : pick.meetings())
            for (const RacePick::Race &r : m.races)
                codes.push_back(r.row->getcode());
        ASSERT_FALSE(codes.empty());
    }
    void TearDown() override
    {
        set_locked(0);
        CRecordFrame::set_check_sheet(nullptr);
    }

    // The newest day's first race: its runners ran before.
    std::string card_with_runners() { return codes.front(); }

    CHorseFrame *open_horse_from_card(std::string &horse_code)
    {
        const std::string code = card_with_runners();
        EXPECT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
        auto *card = desk.window(kKindDenma, code);
        auto *grid = card ? card->findChild<CZbGrid *>("tab1001") : nullptr;
        EXPECT_NE(grid, nullptr);
        if (!grid)
            return nullptr;
        horse_code = grid->DisplayCell(1, 4).text2;
        EXPECT_TRUE(desk.click_cell(grid->viewport(), *grid, 1, 4));
        EXPECT_EQ(desk.requests.back().message, OpenMessage::Horse);
        return dynamic_cast<CHorseFrame *>(desk.window(kKindHorse, horse_code));
    }

    DeskFixture desk{season()};
    std::vector<std::string> codes;
};

TEST_F(RecordWindow, AHorseFromTheRaceCardsNameLinkShowsItsProfileCareerAndPages)
{
    std::string code;
    CHorseFrame *w = open_horse_from_card(code);
    ASSERT_NE(w, nullptr);
    ZHorse &h = *w->horse_object();
    EXPECT_EQ(w->m_nKind, kKindHorse);
    EXPECT_EQ(w->m_strKey, code);
    EXPECT_EQ(w->m_strTitle, h.name);
    EXPECT_EQ(qv::from_qstring(desk.main().mdi()->activeSubWindow()->windowTitle()), h.name);
    EXPECT_EQ(desk.open(OpenChild::horse(code.c_str())), 0) << "the open window is activated";

    // Header: the name, the record, the stable link; sized to its page.
    const std::vector<std::string> header = qv::test::page_texts(w->header()->slot(0).page());
    EXPECT_NE(std::find(header.begin(), header.end(), record::horse_name(h)), header.end());
    EXPECT_NE(std::find(header.begin(), header.end(), h.record), header.end());
    EXPECT_GE(w->header()->height(), w->header()->GetPageHeight(0));

    CRecordView &view = *w->view();
    std::vector<std::string> tabs = tab_texts(view);
    ASSERT_GE(tabs.size(), 6u);
    EXPECT_EQ(tabs[0], "\x90\xed\x97\xf0");
    EXPECT_EQ(tabs[5], "\x8c\x8c\x93\x9d\x90\x7d"); // the pedigree

    // The career: row 1 the last run; its cells on demand.
    CSenrekiGrid &grid = *view.grid();
    const int runs = h.getracecount();
    ASSERT_GT(runs, 0);
    EXPECT_EQ(grid.GetRowCount(), runs + 1);
    EXPECT_EQ(grid.GetColCount(), 34);
    EXPECT_TRUE(grid.IsOwnerData());
    EXPECT_EQ(grid.CellAt(1, 0).text2, h.race(runs - 1)->racecode);
    EXPECT_EQ(grid.CellAt(0, 0).text, "\x93\xfa\x95\x74"); // the date

    // Trends as pictures, changes in red and blue: given to the last runs.
    ZRaceHorse &last = *h.race(runs - 1);
    last.training = 4;
    last.batai = 480;
    last.zougen = 12;
    const long trend = grid.layout().column_of(31), change = grid.layout().column_of(30);
    EXPECT_EQ(grid.CellAt(1, static_cast<int>(trend)).kind, qv::grid::CellKind::Picture);
    EXPECT_EQ(qv::grid::picture_id(grid.CellAt(1, static_cast<int>(trend))), desk.app().mark_image(1));
    if (runs >= 2) {
        ZRaceHorse &before = *h.race(runs - 2);
        before.batai = 470;
        before.zougen = -10;
    }
    desk.main().mdi()->activeSubWindow()->showMaximized();
    DeskFixture::settle();
    qv::grid::ColumnSlot slot;
    if (!grid.ColumnSlotOf(change, slot)) {
        grid.HScroll(qv::grid::Scroll::Thumb, 0, static_cast<int>(change) - 6);
        DeskFixture::settle();
    }
    grid.Refresh();
    QImage shot = desk.shot("horse_career_changes", &grid);
    EXPECT_TRUE(coloured_in_cell(shot, grid, 1, change, true)) << "+12 in red";
    if (runs >= 2) {
        EXPECT_TRUE(coloured_in_cell(shot, grid, 2, change, false)) << "-10 in blue";
    }
    grid.HScroll(qv::grid::Scroll::First);
    desk.shot("horse_window");

    // Each tab shows its own child only.
    for (int t = view.tabs()->count() - 1; t >= 0; --t) {
        select_tab(desk, view, t);
        EXPECT_EQ(view.current_tab(), t);
        for (int o = 0; o < view.tabs()->count(); ++o)
            EXPECT_EQ(view.tabs()->widget(o)->isVisible(), o == t) << "tab " << t << ", child " << o;
    }

    // A header click sorts; the same again reverses.
    ASSERT_TRUE(desk.click_cell(grid.viewport(), grid, 0, 0));
    EXPECT_EQ(grid.SortedColumn(), 0);

    // The month table of the first statistics page; the pedigree boxes
    // read back.
    select_tab(desk, view, 1);
    EXPECT_TRUE(view.page(1)->isVisible());
    EXPECT_FALSE(grid.isVisible());
    const std::vector<std::string> month = qv::test::page_texts(view.page(1)->page());
    EXPECT_NE(std::find(month.begin(), month.end(), "\x8c\x8e\x95\xca"), month.end()); // the month table
    desk.shot("horse_senseki1", w);
    select_tab(desk, view, 5);
    if (ZBlood *b = h.pedigree()) {
        std::vector<const PedigreeTable *> boxes;
        for (const auto &line : view.page(5)->page()->lines)
            for (const auto &item : line.items)
                if (item->kind == qv::page::ItemKind::pedigree)
                    boxes.push_back(static_cast<const PedigreeTable *>(item.get()));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->boxes[0].text.substr(0, b->sire[0].size()), b->sire[0]);
        EXPECT_EQ(boxes[0]->boxes[2].text, b->ancestor[0]);
    } else {
        EXPECT_EQ(view.page(5)->page(), nullptr) << "no pedigree: an empty tab";
    }
    desk.shot("horse_pedigree", w);

    // Printing the tab: the profile's 15 lines, the heading, the page.
    std::vector<std::string> lines;
    w->GetPrintText(lines);
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[15], "  [\x8c\x8c\x93\x9d\x90\x7d]");
    EXPECT_EQ(w->print_grid(), nullptr);
    select_tab(desk, view, 0);
    EXPECT_EQ(w->print_grid(), &grid);
}

TEST_F(RecordWindow, TheWatchListFromTheMenuAndTheBoxAndAFailedStore)
{
    std::string code;
    CHorseFrame *w = open_horse_from_card(code);
    ASSERT_NE(w, nullptr);
    const bool was = w->excmd_checked();
    if (was) {
        run(desk, 32805);
        ASSERT_FALSE(w->excmd_checked());
    }
    EXPECT_FALSE(w->command_enabled(32928)) << "32928 disabled until 32805";
    int sheets = 0;
    CRecordFrame::set_check_sheet([&](CRecordFrame &f, const void *entry) {
        EXPECT_EQ(&f, w);
        EXPECT_NE(entry, nullptr);
        ++sheets;
    });
    run(desk, 32805);
    EXPECT_TRUE(w->excmd_checked());
    ASSERT_NE(get_checkhj2code(code.c_str(), 1), nullptr);
    run(desk, 32928);
    EXPECT_EQ(sheets, 1);

    // The box's check box follows and takes the horse off again.
    desk.command(kCmdCommandBox);
    DeskFixture::settle();
    CExCmdBox *box = GetExCmdBox();
    ASSERT_NE(box, nullptr);
    auto *check = dynamic_cast<QCheckBox *>(box->control(183, 1091));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isChecked());
    check->click();
    DeskFixture::settle();
    EXPECT_FALSE(w->excmd_checked());

    // A store that fails: the list replaced by a folder of its name. The
    // flag stays and the box puts its check box back.
    std::filesystem::path list;
    for (const auto &e : std::filesystem::recursive_directory_iterator(desk.root()))
        if (e.path().filename() == "checkhj.dat")
            list = e.path();
    ASSERT_FALSE(list.empty());
    std::filesystem::remove(list);
    std::filesystem::create_directory(list);
    check->click();
    DeskFixture::settle();
    EXPECT_FALSE(w->excmd_checked());
    EXPECT_FALSE(check->isChecked()) << "put back";
    run(desk, 32805);
    EXPECT_FALSE(w->excmd_checked()) << "the menu path keeps the flag too";
    desk.shot("horse_box_check", box);
}

TEST_F(RecordWindow, AnEntryRemovedElsewhereLeavesTheLoadedFlag)
{
    std::string code;
    CHorseFrame *w = open_horse_from_card(code);
    ASSERT_NE(w, nullptr);
    if (!w->excmd_checked())
        run(desk, 32805);
    ASSERT_TRUE(w->excmd_checked());
    // The check-data list takes it off: the window keeps its flag.
    ASSERT_EQ(del_checkhj(code.c_str(), 1), 0);
    int sheets = 0;
    CRecordFrame::set_check_sheet([&](CRecordFrame &, const void *) { ++sheets; });
    EXPECT_TRUE(w->command_enabled(32928));
    run(desk, 32928);
    EXPECT_EQ(sheets, 0) << "no entry: nothing opens";
    run(desk, 32805);
    EXPECT_FALSE(w->excmd_checked()) << "the removal finds no entry and succeeds";
}

TEST_F(RecordWindow, TheDamsLinkAsksForTheHorseByName)
{
    std::string code;
    CHorseFrame *w = open_horse_from_card(code);
    ASSERT_NE(w, nullptr);
    if (w->horse_object()->dam.empty())
        GTEST_SKIP() << "no dam name";
    desk.requests.clear();
    ASSERT_TRUE(click_header_link(desk, *w->header(), 12));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.front().message, OpenMessage::HorseByName);
    EXPECT_EQ(desk.requests.front().text, w->horse_object()->dam);
}

TEST_F(RecordWindow, AJockeyFromTheCareerGridWithItsPeriodsFromTheMenuAndTheBox)
{
    std::string code;
    CHorseFrame *h = open_horse_from_card(code);
    ASSERT_NE(h, nullptr);
    CSenrekiGrid &career = *h->view()->grid();
    const long jockey_col = career.layout().column_of(12);
    const std::string jockey_code = career.DisplayCell(1, static_cast<int>(jockey_col)).text2;
    ASSERT_TRUE(desk.click_cell(career.viewport(), career, 1, jockey_col));
    auto *w = dynamic_cast<CJockeyFrame *>(desk.window(kKindJockey, jockey_code));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_strTitle, w->jockey()->name);
    EXPECT_EQ(w->period(), (record::Period{1, 1}));
    EXPECT_EQ(tab_texts(*w->view()).size(), 5u);
    EXPECT_GE(w->header()->height(), w->header()->GetPageHeight(0)) << "the header pane holds its page";

    // The last year from the menu: the year's rides, the pages again.
    run(desk, 32860);
    EXPECT_EQ(w->period(), (record::Period{1, 12}));
    CSenrekiGrid &grid = *w->view()->grid();
    EXPECT_EQ(grid.GetRowCount(), w->jockey()->getracecount() + 1);
    EXPECT_EQ(grid.layout().column_of(12), -1);
    std::vector<std::string> lines;
    w->GetPrintText(lines);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[9], "  [\x90\xed\x97\xf0] \x89\xdf\x8b\x8e\x82\x50\x94\x4e"); // the career tab, the last year
    desk.shot("jockey_window");

    // The last result year from box page 184.
    desk.command(kCmdCommandBox);
    DeskFixture::settle();
    CExCmdBox *box = GetExCmdBox();
    auto *period = dynamic_cast<QComboBox *>(box->control(184, 1045));
    ASSERT_NE(period, nullptr);
    ASSERT_GE(period->count(), 5);
    EXPECT_EQ(period->currentIndex(), 3) << "the box shows the window's period";
    int first = 0, last = 0;
    desk.app().m_db.getyear(first, last);
    period->setCurrentIndex(4);
    emit period->activated(4);
    EXPECT_EQ(w->period(), (record::Period{2, last}));
    for (int i = 0; i < w->jockey()->getracecount(); ++i)
        EXPECT_EQ(w->jockey()->race(i)->racedate / 10000, last);

    // During a registration the box refuses and keeps its period.
    std::vector<std::string> messages;
    box->set_message_box([&](std::string_view t) { messages.emplace_back(t); });
    set_locked(1);
    period->setCurrentIndex(0);
    emit period->activated(0);
    EXPECT_EQ(w->period(), (record::Period{2, last}));
    EXPECT_EQ(period->currentIndex(), 4);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(locked_message()));
    // The menu path does not look at the registration.
    run(desk, 32857);
    EXPECT_EQ(w->period(), (record::Period{1, 1}));
    set_locked(0);
    box->set_message_box(nullptr);

    // A year without rides: the header row alone, blank statistics.
    w->SetPeriod(2, 1990);
    EXPECT_EQ(w->jockey()->getracecount(), 0);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_NE(w->view()->page(1)->page(), nullptr);
    EXPECT_EQ(w->jockey()->total()->month[0][0], 0);
}

TEST_F(RecordWindow, ASireSwitchedToAYearAndAStable)
{
    std::string code;
    CHorseFrame *h = open_horse_from_card(code);
    ASSERT_NE(h, nullptr);
    const std::string sire_code = h->horse_object()->sirecode;
    const std::string stable_code = h->horse_object()->stablecode;
    ASSERT_EQ(desk.open(OpenChild::sire(sire_code.c_str())), 1);
    auto *s = dynamic_cast<CSireFrame *>(desk.window(kKindSire, sire_code));
    ASSERT_NE(s, nullptr);
    int first = 0, last = 0;
    desk.app().m_db.getyear(first, last);
    // The year of the horse's last run.
    const int year = h->horse_object()->race(h->horse_object()->getracecount() - 1)->racedate / 10000;
    const int id = record::command_of_period({2, year}, last);
    ASSERT_NE(id, 0);
    run(desk, id);
    EXPECT_EQ(s->period(), (record::Period{2, year}));
    ASSERT_GT(s->sire()->getracecount(), 0) << "the horse ran that year";
    for (int i = 0; i < s->sire()->getracecount(); ++i)
        EXPECT_EQ(s->sire()->race(i)->racedate / 10000, year);
    EXPECT_EQ(s->view()->grid()->GetRowCount(), s->sire()->getracecount() + 1);
    EXPECT_TRUE(s->command_checked(id));
    std::vector<std::string> lines;
    s->GetPrintText(lines);
    EXPECT_EQ(lines.size(), 9u);
    desk.shot("sire_window");

    ASSERT_EQ(desk.open(OpenChild::stable(stable_code.c_str())), 1);
    auto *st = dynamic_cast<CStableFrame *>(desk.window(kKindStable, stable_code));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->m_strTitle, st->stable()->name);
    lines.clear();
    st->GetPrintText(lines);
    EXPECT_EQ(lines.size(), 10u);
    desk.shot("stable_window");
}

TEST(RecordWindowBad, CodesThatNameNothingOpenNothing)
{
    DeskFixture desk{season()};
    ASSERT_TRUE(desk.start());
    EXPECT_EQ(desk.open(OpenChild::horse("9999999")), 0);
    EXPECT_EQ(desk.open(OpenChild::jockey("99999")), 0);
    EXPECT_EQ(desk.open(OpenChild::sire("9999999")), 0);
    EXPECT_EQ(desk.open(OpenChild::stable("99999")), 0);
    EXPECT_TRUE(desk.windows(kKindHorse).empty());
    EXPECT_TRUE(desk.errors.empty()) << "no message";
}

} // namespace
