// The race-result window and the race-card totals window in the running
// program, over the real race days: a real result opened by request with
// its title, header payouts (read back through a recording canvas), tabs,
// grid sorts and links, the results-display options with refresh B, the
// odds menus of a result without quinella or odds, colours by pixel probes
// and a PDF print; the totals of a real card from its totals command: the four
// tabs, period and condition changes from the menu and from the command
// box, the conditions kept across a restart, totals from the earlier days
// only, and an assumed card's totals. Screenshots of each. ASCII only (Qt).
#include "qvdesk/denma_frame.h"
#include "qvdesk/denma_total_frame.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/page_view.h"
#include "qvdesk/race_frame.h"
#include "qvdesk/race_pick.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "tools/datagen/datagen.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"
#include "platform/tests/pdf_readback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::exec;
using qv::test::on_modal;

namespace {

// The newest real day's races, as a pick of results or of race cards.
std::vector<std::string> newest_day(ZHorseDB &db, bool results)
{
    // An empty list comes back when the pick cannot start, and the fixtures turn that into a
    // failed set-up. The codes are copied into strings, so the list outlives the local pick, and
    // they keep the pick's order: meeting by meeting, race by race.
    std::vector<std::string> codes;
    RacePick pick(db, results, 0);
    if (!pick.start())
        return codes;
    for (const RacePick::Meeting &m : pick.meetings())
        for (const RacePick::Race &r : m.races)
            codes.push_back(r.row->getcode());
    return codes;
}

std::vector<std::string> tab_texts(CViewTabCtrl &tabs)
{
    // The texts are kept in tab order, so comparing the whole vector also catches a missing, added
    // or moved tab.
    std::vector<std::string> out;
    for (int i = 0; i < tabs.count(); ++i)
        out.push_back(qv::from_qstring(tabs.tabText(i)));
    return out;
}

bool has(const std::vector<std::string> &texts, const std::string &t)
{
    // Only a whole text matches, never a part of one: a payout or bet type must have been drawn as
    // one text of exactly this content.
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Whether a pixel of the text colour (smoothed glyphs) lies in a cell.
bool cell_has_colour(CZbGrid &grid, const QImage &shot, long row, long col, bool red)
{
    qv::grid::ColumnSlot slot;
    // A column outside the visible part of the grid has no slot and gives false, the same answer
    // as a cell without the colour. The caller has to scroll the column into view and take a new
    // picture first.
    if (!grid.ColumnSlotOf(col, slot))
        return false;
    const int top = grid.RowTop(row);
    for (int y = top; y < top + grid.RowHeight(); ++y)
        for (int x = slot.x; x < slot.x + slot.width; ++x) {
            // The slot and row positions belong to the viewport, while the picture is of the whole
            // grid with its frame, hence the mapping. The device pixel ratio then turns widget
            // units into picture pixels: at ratio 2, point (10, 5) is read at (20, 10).
            const QColor c = shot.pixelColor(grid.viewport()->mapTo(&grid, QPoint(x, y)) * shot.devicePixelRatio());
            // The limits need a pixel close to the full colour. Pure red (255, 0, 0) counts, but a
            // glyph edge blended half with white, about (255, 128, 128), does not; the core of one
            // stroke is enough.
            if (red ? c.red() > 200 && c.green() < 90 && c.blue() < 90
                    : c.blue() > 200 && c.red() < 90 && c.green() < 90)
                return true;
        }
    return false;
}

// Starts the program over the real race days and keeps the newest day's result codes for the
// tests. A fatal failure or a skip in SetUp keeps the test body from running, so the bodies may
// use results.front() without a check.
class RaceWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Asked before the program starts, so a machine without the real data skips these tests
        // instead of failing them.
        if (qv::datagen::real_race_days().empty())
            GTEST_SKIP() << "no real race days";
        ASSERT_TRUE(desk.start());
        results = newest_day(desk.app().m_db, true);
        ASSERT_FALSE(results.empty());
    }
    // Null when no such window is open or when it is of another class, so callers check the
    // pointer before they use it.
    CRaceFrame *race(const std::string &code) { return dynamic_cast<CRaceFrame *>(desk.window(kKindRace, code)); }

    DeskFixture desk;
    std::vector<std::string> results;
};

TEST_F(RaceWindow, ARealResultOpensWithItsPayoutsTabsAndGrid)
{
    const std::string code = results.front();
    // open() answers 1 for a new window. It answers 0 both when the window was already open, as
    // checked a few lines down, and when the code names nothing, so 1 here also proves that no
    // earlier window was there.
    ASSERT_EQ(desk.open(OpenChild::race(code.c_str())), 1);
    CRaceFrame *w = race(code);
    ASSERT_NE(w, nullptr);
    ZSeiseki &r = *w->m_pSeiseki;
    EXPECT_EQ(w->m_nKind, kKindRace);
    EXPECT_EQ(w->m_strTitle, r.racename.empty() ? r.label : r.label + " " + r.racename);
    // Ties the test to race days of 2026; data of another year needs this prefix changed.
    EXPECT_EQ(w->m_strTitle.substr(0, 5), "2026 ");
    // The first R of the title has to be the last character of the label, so the label ends with
    // it and holds no other.
    EXPECT_EQ(w->m_strTitle.find("R"), r.label.size() - 1) << "the title starts with the short label";
    EXPECT_EQ(qv::from_qstring(desk.main().mdi()->activeSubWindow()->windowTitle()), w->m_strTitle);
    EXPECT_EQ(desk.open(OpenChild::race(code.c_str())), 0) << "the open window is activated";

    // The header's payouts as the page draws them: every bet type of the
    // data files, each first payout in yen.
    const std::vector<std::string> pays = qv::test::page_texts(w->m_pHeaderView->slot(1).page());
    for (const char *type : {"\x92\x50\x8f\x9f", "\x95\xa1\x8f\x9f", "\x98\x67\x98\x41", "\x94\x6e\x98\x41",
                             "\x83\x8f\x83\x43\x83\x68", "\x94\x6e\x92\x50", "\x82\x52\x98\x41\x95\xa1"})
        EXPECT_TRUE(has(pays, type)) << type;
    // A zero here would mean that the race has no such payout, and the packed value taken apart
    // below would then prove nothing.
    EXPECT_NE(r.sanren[0], 0) << "a real trio payout";
    EXPECT_TRUE(has(pays, qv::format("%d\x89\x7e", r.tanpay[0])));
    EXPECT_TRUE(has(pays, qv::format("%d\x89\x7e", r.sanrenpay[0])));
    EXPECT_TRUE(has(pays, qv::format("%d\x89\x7e", r.widepay[0])));
    // The three horse numbers are packed as two decimal digits each, the first one highest: 31207
    // gives 31207 / 10000 = 3, 1207 / 100 = 12 and 7, drawn as "3-12- 7" with the later two padded
    // to two places.
    EXPECT_TRUE(has(pays, qv::format("%d-%2d-%2d", r.sanren[0] / 10000, r.sanren[0] % 10000 / 100, r.sanren[0] % 100)));
    // No running data in the real days: the header holds no laps.
    EXPECT_EQ(r.passing[0], "");

    // The tabs: no odds, comments or memos in the real days.
    CRaceView &view = *w->m_pRaceView;
    EXPECT_EQ(tab_texts(view.tabs()),
              (std::vector<std::string>{"\x90\xac\x90\xd1", "\x93\x57\x8a\x4a", "\x92\xb2\x8b\xb3\x8f\xee\x95\xf1"}));
    CResultGrid &grid = *view.grid();
    // horse() returns null past the last runner, which ends the count. The grid has one row more
    // than that, because row 0 is its header.
    int runners = 0;
    while (r.horse(runners))
        ++runners;
    ASSERT_EQ(grid.GetRowCount(), runners + 1);
    EXPECT_EQ(grid.CellAt(1, 5).text, r.horse(0)->horsename);
    EXPECT_EQ(grid.CellAt(1, 0).text_color, kRed) << "the winner's place";
    desk.shot("race_window");
    QTabBar *bar = view.tabs().tabBar();
    const char *const shots[] = {"race_result", "race_tenkai", "race_training"};
    for (int i = 0; i < view.tabs().count(); ++i) {
        desk.click_at(bar, bar->tabRect(i).center());
        EXPECT_EQ(w->m_nTab, i);
        EXPECT_TRUE(view.tabs().widget(i)->isVisible());
        desk.shot(shots[i], w);
    }
    // The loop leaves the last tab showing; the clicks on the result grid below need the first one
    // back.
    desk.click_at(bar, bar->tabRect(0).center());

    // Header clicks sort the place and the time; a name asks for the horse.
    ASSERT_TRUE(desk.click_cell(grid.viewport(), grid, 0, 0));
    EXPECT_EQ(grid.SortedColumn(), 0);
    // The sort key sits in text2, with the place padded by a zero. Compared as text, "02" comes
    // before "10", while "2" would come after it.
    EXPECT_EQ(grid.DisplayCell(1, 0).text2.substr(0, 2), "01");
    ASSERT_TRUE(desk.click_cell(grid.viewport(), grid, 0, 10));
    EXPECT_EQ(grid.SortedColumn(), 10);
    // The empty string is not greater than any other, so the first row passes. The comparison
    // allows equality, since runners may share a time.
    std::string previous;
    for (long row = 1; row < grid.GetRowCount(); ++row) {
        EXPECT_LE(previous, grid.DisplayCell(row, 10).text2);
        previous = grid.DisplayCell(row, 10).text2;
    }
    // Emptied first, so that the last request read below can only come from the click on the name.
    desk.requests.clear();
    // The rows have moved with the sort, so the horse is taken from the row as displayed, the one
    // that is clicked. For a name cell, text2 holds the code that the request carries.
    const std::string horse = grid.DisplayCell(1, 5).text2;
    ASSERT_TRUE(desk.click_cell(grid.viewport(), grid, 1, 5));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Horse);
    EXPECT_EQ(desk.requests.back().text, horse);
}

TEST_F(RaceWindow, TheResultsDisplayOptionsHideAColumnInEveryOpenResult)
{
    // Two open windows are needed to show that the command reaches every result and not just the
    // active one.
    ASSERT_GE(results.size(), 2u);
    ASSERT_EQ(desk.open(OpenChild::race(results[0].c_str())), 1);
    ASSERT_EQ(desk.open(OpenChild::race(results[1].c_str())), 1);
    // Both references are taken before the command and read after it, so the refresh has to change
    // the grids in place. One that built new grids would leave these dangling.
    CResultGrid &first = *race(results[0])->m_pRaceView->grid();
    CResultGrid &second = *race(results[1])->m_pRaceView->grid();
    EXPECT_EQ(first.GetColWidth(10), 48);
    // The results-display command: the time (flag 4) off, then OK.
    on_modal([](QDialog *d) {
        // An ASSERT inside this handler returns from the handler alone; the test body goes on. The
        // handler is set before the command runs, because the modal dialog holds the command until
        // it is answered.
        ASSERT_NE(d, nullptr);
        auto *box = d->findChild<QCheckBox *>("c1024");
        ASSERT_NE(box, nullptr);
        // click() toggles, so the box must start checked; otherwise the click would switch the
        // column on instead of off.
        ASSERT_TRUE(box->isChecked());
        box->click();
        d->accept();
    });
    desk.command(kCmdResultColumns);
    EXPECT_EQ(first.GetColWidth(10), 0);
    EXPECT_EQ(second.GetColWidth(10), 0);
    // On again: back to the table's width; a width the user set stays.
    first.SetColWidth(11, 77, 0);
    on_modal([](QDialog *d) {
        ASSERT_NE(d, nullptr);
        d->findChild<QCheckBox *>("c1024")->click();
        d->accept();
    });
    desk.command(kCmdResultColumns);
    EXPECT_EQ(first.GetColWidth(10), 48);
    // This width was set by hand while column 10 was hidden. A refresh that put every column back
    // to its table width would lose the 77.
    EXPECT_EQ(first.GetColWidth(11), 77);
}

TEST_F(RaceWindow, CommandsOfTheResult)
{
    // Race 11 of the day: the next is race 12, the previous race 10.
    std::string code;
    // The last two of the code's twelve characters are the race number. When several meetings have
    // a race 11, the last one in the list is used.
    for (const std::string &c : results)
        if (c.substr(10, 2) == "11")
            code = c;
    ASSERT_FALSE(code.empty());
    // No quinella payout: the odds kind win and bracket quinella.
    ASSERT_TRUE(exec("UPDATE QVSEI1 SET UHAI1 = ' ', UHAI2 = ' ', UHAI3 = ' ' WHERE RACECD = '" + code + "'"));
    // The payouts are blanked before the window opens, so the result it loads already lacks them.
    ASSERT_EQ(desk.open(OpenChild::race(code.c_str())), 1);
    CRaceFrame *w = race(code);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_nOddsKind, 1);
    EXPECT_FALSE(w->command_enabled(32820));
    EXPECT_FALSE(w->command_enabled(32821)) << "no odds";
    EXPECT_FALSE(w->command_enabled(32825));
    EXPECT_EQ(w->m_pRaceView->page(1003), nullptr) << "no odds tab";

    desk.requests.clear();
    desk.main().run_command(32849);
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Race);
    // The first ten characters stay the same and only the race number changes: a code ending in 11
    // asks for the one ending in 12.
    EXPECT_EQ(desk.requests.back().text, code.substr(0, 10) + "12");
    // Commands go to the active window, and the race just opened has taken that place. The first
    // window is made active again before each further command, or the next step would start from
    // race 12. The frame's parent widget is its MDI subwindow.
    desk.main().mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    desk.requests.clear();
    desk.main().run_command(32848);
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().text, code.substr(0, 10) + "10");
    desk.main().mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    desk.requests.clear();
    desk.main().run_command(32813);
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Denma);
    EXPECT_EQ(desk.requests.back().text, code);
    desk.main().mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    // The prediction's request (the theory choice answered Cancel).
    desk.app().set_theory_chooser([](CMainFrame &, ZTheories &) { return std::optional<int>(); });
    desk.requests.clear();
    desk.main().run_command(32811);
    // The request is recorded although the choice was cancelled, so the test can read its code and
    // the trailing "1".
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Yosou);
    EXPECT_EQ(desk.requests.back().text, code + "1");

    // A code without a result opens nothing.
    EXPECT_EQ(desk.open(OpenChild::race("992026010101")), 0);
    EXPECT_EQ(desk.window(kKindRace, "992026010101"), nullptr);
}

TEST_F(RaceWindow, RedCornersAndBlueChangesOnTheScreen)
{
    const std::string code = results.front();
    // Only the runner with the lowest number is changed, and before the window opens, so the grid
    // loads these values. The corner 45 is above 40 and is shown as " 5" in red; the change -12 is
    // shown in blue.
    ASSERT_TRUE(exec("UPDATE QVSEI2 SET TUKA1 = 45, BATAI = 480, ZOUGEN = '-12' WHERE RACECD = '" + code +
                     "' AND UMABAN = (SELECT MIN(UMABAN) FROM QVSEI2 WHERE RACECD = '" + code + "')"));
    ASSERT_EQ(desk.open(OpenChild::race(code.c_str())), 1);
    CRaceFrame *w = race(code);
    ASSERT_NE(w, nullptr);
    CResultGrid &grid = *w->m_pRaceView->grid();
    // Row 0 is the header, so 0 can stand for "not found", and it also keeps the loop going until
    // the first match.
    long row = 0;
    for (long r = 1; r < grid.GetRowCount() && !row; ++r)
        if (grid.CellAt(r, 24).text == "-12")
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(grid.CellAt(row, 13).text, " 5");
    EXPECT_EQ(grid.CellAt(row, 13).text_color, kRed);
    EXPECT_EQ(grid.CellAt(row, 24).text_color, kBlue);
    desk.main().mdi()->activeSubWindow()->showMaximized();
    // Lets the pending layout and paint events run, so the picture shows the grid at its maximized
    // size.
    DeskFixture::settle();
    QImage shot = desk.shot("race_colours", &grid);
    EXPECT_TRUE(cell_has_colour(grid, shot, row, 13, true)) << "the corner past 40 in red";
    qv::grid::ColumnSlot slot;
    // Even a maximized window may be too narrow for column 24. After the scroll a new picture is
    // needed, because the slots now describe the scrolled grid and the old picture does not.
    if (!grid.ColumnSlotOf(24, slot)) {
        grid.HScroll(qv::grid::Scroll::Thumb, 0, 12);
        DeskFixture::settle();
        shot = desk.shot("race_colours_right", &grid);
    }
    EXPECT_TRUE(cell_has_colour(grid, shot, row, 24, false)) << "the loss of 12 kg in blue";
}

TEST_F(RaceWindow, TheResultPrintsToAPdf)
{
    const std::string code = results.front();
    ASSERT_EQ(desk.open(OpenChild::race(code.c_str())), 1);
    CRaceFrame *w = race(code);
    ASSERT_NE(w, nullptr);
    const std::string pdf = (desk.root() / "data" / "race.pdf").string();
    // Stands in for the print dialog: it names the output file, and returning true acts as OK, so
    // the command prints without waiting for a user.
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = qv::test::pdf_text(pdf);
    ZSeiseki &r = *w->m_pSeiseki;
    // The program's own texts are in code page 932 and the text read back from the PDF is UTF-8,
    // so each expected text is converted before the search.
    EXPECT_NE(text.find(qv::cp932_to_utf8(r.kaisai)), std::string::npos) << text;
    EXPECT_NE(text.find(qv::cp932_to_utf8("[\x90\xac\x90\xd1]")), std::string::npos) << text;
    EXPECT_NE(text.find(qv::cp932_to_utf8(qv::format("%d\x89\x7e", r.tanpay[0]))), std::string::npos) << text;
    EXPECT_NE(text.find(qv::cp932_to_utf8(r.horse(0)->horsename)), std::string::npos) << text;
}

// ---- The race-card totals -------------------------------------------------------

class TotalWindow : public RaceWindow {
protected:
    void SetUp() override
    {
        // A skip in the base SetUp returns only from that function. Without the check below, this
        // one would go on to use the database of a program that was never started.
        RaceWindow::SetUp();
        if (IsSkipped())
            return;
        cards = newest_day(desk.app().m_db, false);
        ASSERT_FALSE(cards.empty());
    }
    CDenmaTotalFrame *totals(const std::string &code)
    {
        return dynamic_cast<CDenmaTotalFrame *>(desk.window(kKindDenmaTotal, code));
    }
    // Opens the card and its totals through the card's totals command.
    CDenmaTotalFrame *open_totals(const std::string &code)
    {
        // A card that is already open answers 0 and gives null here, so each card can be opened
        // this way once per program run. The card must be new and active, since the totals command
        // acts on the active window.
        if (desk.open(OpenChild::denma(code.c_str())) != 1)
            return nullptr;
        desk.command(kCmdDenmaTotal);
        return totals(code);
    }
    std::vector<std::string> cards;
};

TEST_F(TotalWindow, FromTheRaceCardWithItsFourTabs)
{
    const std::string code = cards.front();
    CDenmaTotalFrame *w = open_totals(code);
    ASSERT_NE(w, nullptr);
    ZDenma &card = *w->m_pDenma;
    EXPECT_EQ(w->m_strTitle, card.racename.empty() ? card.heading : card.heading + " " + card.racename);
    // Beside the card: a window of its own, made active.
    EXPECT_EQ(desk.main().mdi()->subWindowList().size(), 2);
    EXPECT_EQ(desk.main().active_frame(), w);
    EXPECT_NE(desk.window(kKindDenma, code), nullptr);

    CDenmaTotalView &view = *w->m_pTotalView;
    EXPECT_EQ(tab_texts(view.tabs()), (std::vector<std::string>{"\x8b\xa3\x91\x96\x94\x6e", "\x8e\xed\x89\xb2\x94\x6e",
                                                                "\x8b\x52\x8e\xe8", "\x89\x58\x8e\xc9"}));
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(view.grid(s)->GetRowCount(), card.gethorsecount() + 1) << s;
    EXPECT_EQ(view.grid(0)->GetColCount(), 15);
    EXPECT_EQ(view.grid(2)->GetColCount(), 10);
    QTabBar *bar = view.tabs().tabBar();
    const char *const shots[] = {"total_horse", "total_sire", "total_jockey", "total_stable"};
    for (int s = 0; s < 4; ++s) {
        desk.click_at(bar, bar->tabRect(s).center());
        EXPECT_EQ(w->m_nTab, s);
        EXPECT_TRUE(view.grid(s)->isVisible());
        desk.shot(shots[s], w);
    }
    // The horse tab has no period: the past year is disabled there.
    desk.click_at(bar, bar->tabRect(0).center());
    EXPECT_FALSE(w->command_enabled(32860));
    EXPECT_TRUE(w->command_enabled(32895));
    // The bracket header sorts by horse number; a name asks for the horse.
    CDenmaTotalGrid &grid = *view.grid(0);
    ASSERT_TRUE(desk.click_cell(grid.viewport(), grid, 0, 0));
    EXPECT_EQ(grid.SortedColumn(), 1);
    desk.requests.clear();
    const std::string horse = grid.DisplayCell(1, 2).text2;
    ASSERT_TRUE(desk.click_cell(grid.viewport(), grid, 1, 2));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Horse);
    EXPECT_EQ(desk.requests.back().text, horse);
}

TEST_F(TotalWindow, PeriodAndConditionsFromTheMenuAndTheBoxKeptAcrossARestart)
{
    const std::string code = cards.front();
    CDenmaTotalFrame *w = open_totals(code);
    ASSERT_NE(w, nullptr);
    CDenmaTotalView &view = *w->m_pTotalView;
    QTabBar *bar = view.tabs().tabBar();
    // Periods and conditions are held per tab, and the index 2 in the checks below is this tab.
    desk.click_at(bar, bar->tabRect(2).center());
    ASSERT_EQ(w->m_nTab, 2);
    // The past year from the menu, then the distance kind and its 400 m row.
    desk.main().run_command(32860);
    EXPECT_EQ(w->m_conditions.period[2], 12);
    EXPECT_TRUE(w->command_checked(32860));
    desk.main().run_command(32887);
    EXPECT_EQ(w->m_conditions.kind[2], 1);
    EXPECT_TRUE(w->command_enabled(32897));
    EXPECT_FALSE(w->command_enabled(32898)) << "the course menu needs its kind";
    desk.main().run_command(32897);
    EXPECT_EQ(w->m_conditions.cond[2][0], 2);
    // A change is written to the profile at once, under keys that carry the tab number: condsel2
    // holds the kind, cond_2_0 the chosen row. The default -1 tells a missing key from a stored
    // value.
    EXPECT_EQ(get_profile_int("OPTION\\DenmaTotal", "condsel2", -1, desk.profile().c_str()), 1);
    EXPECT_EQ(get_profile_int("OPTION\\DenmaTotal", "cond_2_0", -1, desk.profile().c_str()), 2);
    // The rows follow: within 400 m, the jockey of runner 1.
    ZDenma &card = *w->m_pDenma;
    // Fills the card's jockey totals for runner index 0, which is grid row 1. The chosen
    // condition, 2, is also the index into totaldist, so cell and expected text come from the same
    // counts.
    card.calctotaljockey(0);
    EXPECT_EQ(view.grid(2)->CellAt(1, 4).text, counts_text(card.totaldist[2], 4));
    desk.shot("total_jockey_conditions", w);

    // The command box's page 228: a year as the period, the same-stable kind.
    CExCmdBox *box = GetExCmdBox();
    ASSERT_NE(box, nullptr);
    // Brings the box to the page of the active window before its controls are looked up.
    box->UpdateActivePage();
    auto *period = qobject_cast<QComboBox *>(box->control(228, 1045));
    ASSERT_NE(period, nullptr);
    ASSERT_GT(period->count(), 4);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand; without it the window would not hear of the change.
    period->setCurrentIndex(4);
    emit period->activated(4);
    DeskFixture::settle();
    // The type says how to read the period: with type 1 it is a number of months, such as 12, and
    // with type 2 it is the year itself.
    EXPECT_EQ(w->m_conditions.period_type[2], 2);
    int first = 0, last = 0;
    desk.app().m_db.getyear(first, last);
    EXPECT_EQ(w->m_conditions.period[2], last);
    auto *kinds = qobject_cast<QComboBox *>(box->control(228, 1046));
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->count(), 8) << "the jockey tab adds the same horse and the same stable";
    kinds->setCurrentIndex(7);
    emit kinds->activated(7);
    DeskFixture::settle();
    // The eighth entry, index 7, sets kind 8. The row chosen earlier for the distance kind stays
    // in cond[2][0], as the check after the restart shows.
    EXPECT_EQ(w->m_conditions.kind[2], 8);

    // A restart: the conditions come back, the periods start at a month.
    ASSERT_TRUE(desk.restart());
    // The restart ends the old windows, so the frame is fetched anew, and the view, tab bar and
    // box pointers from before must not be used again.
    w = open_totals(code);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_conditions.kind[2], 8);
    EXPECT_EQ(w->m_conditions.cond[2][0], 2);
    // The year chosen before the restart is not kept: the period is back at type 1 with one month,
    // while kind and condition come from the profile.
    EXPECT_EQ(w->m_conditions.period[2], 1);
    EXPECT_EQ(w->m_conditions.period_type[2], 1);
}

TEST_F(TotalWindow, ARealRacesTotalsComeFromTheEarlierDaysOnly)
{
    const std::string code = cards.back();
    CDenmaTotalFrame *w = open_totals(code);
    ASSERT_NE(w, nullptr);
    CDenmaTotalView &view = *w->m_pTotalView;
    QTabBar *bar = view.tabs().tabBar();
    desk.click_at(bar, bar->tabRect(2).center());
    desk.main().run_command(32860);
    const int runners = w->m_pDenma->gethorsecount();
    // The window's texts are collected before the rows are deleted. Each entry joins the runner's
    // jockey total and horse total, in the order in which the comparison below builds them.
    std::vector<std::string> shown;
    for (int row = 1; row <= runners; ++row)
        shown.push_back(view.grid(2)->CellAt(row, 4).text + view.grid(0)->CellAt(row, 3).text);
    // The same totals with every result of the race day and after gone.
    ASSERT_TRUE(
        exec("DELETE FROM QVSEI2 WHERE NE * 10000 + GA * 100 + HI >= " + std::to_string(w->m_pDenma->racedate)));
    // A new card object searches the reduced table itself, so nothing that the open window has
    // already loaded can enter the comparison.
    ZDenma earlier(&desk.app().m_db, code.c_str());
    earlier.set_codes();
    // The arguments mirror the window's state: tab 0 without a period, then tab 2 with period type
    // 1 and 12 months. Both searches must succeed before any total is calculated.
    ASSERT_EQ(earlier.search_shdrec(0, 0, 0), 0);
    ASSERT_EQ(earlier.search_shdrec(2, 1, 12), 0);
    int counted = 0;
    for (int i = 0; i < runners; ++i) {
        earlier.calctotaljockey(i);
        // Both calculations write to totalall, so the jockey's text and count are taken before
        // calctotalhorse replaces them.
        const std::string jockey = counts_text(earlier.totalall, 4);
        counted += earlier.totalall[0] + earlier.totalall[1] + earlier.totalall[2] + earlier.totalall[3];
        earlier.calctotalhorse(i);
        EXPECT_EQ(shown[static_cast<std::size_t>(i)], jockey + counts_text(earlier.totalall, 3)) << i;
    }
    // Without this, empty totals on both sides would match and the test would pass without
    // comparing any ride.
    EXPECT_GT(counted, 0) << "the jockeys rode in the year before";
}

TEST_F(TotalWindow, AnAssumedCardsTotals)
{
    using spd = qv::base::rec::spdenma;
    // Supplies horses and jockeys that exist in the database. Two of its runners are copied into
    // the assumed card, hence the check for more than one.
    ZDenma real(&desk.app().m_db, cards.front().c_str());
    ASSERT_GT(real.gethorsecount(), 1);
    // The record has a fixed width and starts all blank, so a field that is not set below reads as
    // spaces. The Record objects write straight into this buffer, so it must not be resized while
    // they are in use.
    std::string card(spd::kSize, ' ');
    qv::Record c(card.data());
    for (auto [f, v] : {std::pair{spd::ID, "0001"},
                        {spd::BASYOCD, "05"},
                        {spd::KAI, "01"},
                        {spd::KAISAI, "01"},
                        {spd::HIRSYO, "0"},
                        {spd::TOKU15, "\x91\x7a\x92\xe8"},
                        {spd::COURSE, "10 1"},
                        {spd::KYORI, "1600"},
                        {spd::TOSU, "02"}})
        c.put(f, v);
    // Fills as many runner blocks as the "02" in TOSU announces; the two have to change together,
    // along with the row count of 3 checked below.
    for (int i = 0; i < 2; ++i) {
        qv::Record r(card.data() + spd::runner_offset(i));
        r.put(spd::runner::UMACD, real.horse(i)->horsecode);
        r.put(spd::runner::KBAMEI, real.horse(i)->horsename);
        r.put(spd::runner::KINRYO, "570");
        r.put(spd::runner::BKISYCD, real.horse(i)->jockeycode);
    }
    const auto *record = reinterpret_cast<const _tagSPDENMA *>(card.data());
    // Built from the same record to learn the race code it yields, which is the key for opening
    // the window and finding it again.
    ZDenma assumed(&desk.app().m_db, record);
    ASSERT_EQ(desk.open(OpenChild::denma_total(assumed.racecode.c_str(), record)), 1);
    CDenmaTotalFrame *w = totals(assumed.racecode);
    ASSERT_NE(w, nullptr);
    // A real card's title begins with its heading; one opened from a record shows just the race
    // name.
    EXPECT_EQ(w->m_strTitle, "\x91\x7a\x92\xe8") << "the race name alone";
    ASSERT_NE(w->m_pSpDenma, nullptr);
    EXPECT_EQ(w->m_pTotalView->grid(0)->GetRowCount(), 3);
    EXPECT_EQ(w->m_pTotalView->grid(0)->CellAt(1, 2).text2, real.horse(0)->horsecode);
    std::vector<std::string> lines;
    w->GetPrintText(lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "\x8f\x6f\x94\x6e\x95\x5c\x8f\x57\x8c\x76");
    // No tab was clicked, so the last line names the first tab, with the same text as its label.
    EXPECT_EQ(lines.back(), "  [\x8b\xa3\x91\x96\x94\x6e]");
    desk.shot("total_assumed", w);
}

} // namespace
