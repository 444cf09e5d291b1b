// The race-card window in the running program: a real race card opened by
// request, its header and tabs, the race-card and head-to-head grids with
// the frame colours, a header sort and a horse link, the race pages on
// their tabs (odds, training, comments, memos, detail) with the odds
// display reaching the odds page and the odds tab printed, a race page put
// on its tab through the hook, printing to PDF, the scratch dialog storing
// an entry that the card then shows, the race pick by meeting day over the
// real days and the special-registration list. Screenshots of each. ASCII
// only (Qt).
#include "qvdesk/denma_cells.h"
#include "qvdesk/denma_frame.h"
#include "qvdesk/denma_grids.h"
#include "qvdesk/denma_pages.h"
#include "qvdesk/denma_rules.h"
#include "qvdesk/denma_view.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/page_view.h"
#include "qvdesk/race_pick.h"
#include "qvdesk/race_pages.h"
#include "qvdesk/race_pick_dlg.h"
#include "qvdesk/scratch_dlg.h"
#include "qvdesk/tokureg_dlg.h"
#include "qvdesk/training_pages.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "qvdesk/tests/page_walk.h"
#include "qvdesk/tests/terminal_odds.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/objects/ZRaceList.h"
#include "tools/datagen/datagen.h"
#include "qvbase/qvbase.h"
#include "qvpaper/qvpaper.h"
#include "platform/tests/pdf_readback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::exec;
using qv::test::on_modal;

namespace {

// Reads in binary so that the bytes come back unchanged: the tests below check the change file's
// exact size and single byte positions.
std::string read_file(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The window tests need the real race days as data; without them the fixture skips instead of
// failing.
bool have_real_days() { return !qv::datagen::real_race_days().empty(); }

// The newest race day's races of the real days, through the race pick.
std::vector<std::string> newest_day_races(ZHorseDB &db)
{
    std::vector<std::string> codes;
    // false asks for race cards and not results, and 0 names no day to preselect, so the pick
    // starts at its newest day. The codes are copied out before the pick and its rows go.
    RacePick pick(db, false, 0);
    // A pick that cannot start gives an empty list, which the fixture's SetUp turns into a
    // failure.
    if (!pick.start())
        return codes;
    for (const RacePick::Meeting &m : pick.meetings())
        for (const RacePick::Race &r : m.races)
            codes.push_back(r.row->getcode());
    return codes;
}

CDenmaFrame *denma(DeskFixture &desk, const std::string &code)
{
    // Null both when no window of that code is open and when the window found is of another class,
    // so callers check the result before using it.
    return dynamic_cast<CDenmaFrame *>(desk.window(kKindDenma, code));
}

std::vector<std::string> tab_texts(CDenmaView &view)
{
    // from_qstring gives the text in code page 932, like the model's strings. That is why the
    // expected tab texts in this ASCII source are written as byte escapes.
    std::vector<std::string> out;
    for (int i = 0; i < view.tabs().count(); ++i)
        out.push_back(qv::from_qstring(view.tabs().tabText(i)));
    return out;
}

// The middle of a cell of a grid in the grid widget's picture.
QPoint cell_point(CZbGrid &grid, long row, long col, int dx = 0)
{
    // The point is mapped from the viewport to the whole grid widget, because the pictures are
    // taken of the widget. A non-zero dx counts from the cell's left edge instead of its middle,
    // which lets a test hit the background beside the text. A column that is not on screen gives
    // (-1, -1).
    qv::grid::ColumnSlot slot;
    if (!grid.ColumnSlotOf(col, slot))
        return {-1, -1};
    const int h = row == 0 ? grid.HeaderHeight() : grid.RowHeight();
    return grid.viewport()->mapTo(&grid, QPoint(slot.x + (dx ? dx : slot.width / 2), grid.RowTop(row) + h / 2));
}

// A page for the detail tab as a race page would put there.
class FakeDetail : public DenmaTabPage {
public:
    // The page window is created as a child of the given parent and this class never deletes it;
    // the page object only keeps the pointer.
    explicit FakeDetail(QWidget *parent) : page_(new CPageWnd(parent)) {}
    QWidget *widget() override { return page_; }
    void print_text(std::vector<std::string> &lines) const override { lines.push_back("  detail page"); }

private:
    CPageWnd *page_;
};

// A page window's point in the picture of of, the window scrolled as it is.
QPoint page_point(CPageWnd &w, QWidget *of, int x, int y)
{
    // Page coordinates are turned into viewport coordinates by taking off the scroll positions,
    // false being the horizontal bar and true the vertical one: x 300 with the bar at 100 is 200
    // in the viewport. The result is right only for the scroll position at the time of the call.
    return w.viewport()->mapTo(of, QPoint(x - w.bar(false).pos, y - w.bar(true).pos));
}

// Whether a red pixel of a glyph (smoothed: red high, the others low) lies
// inside the page rectangle of the page window, in the picture of of.
bool red_inside(const QImage &shot, QWidget *of, CPageWnd &w, const qv::Rect &r)
{
    // Walks the rectangle in page units and scales each point by the picture's device pixel ratio,
    // so on a display of ratio 2 every second pixel is looked at. Points scrolled out of the
    // picture are skipped, so a rectangle that is wholly outside gives false.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const QPoint p = page_point(w, of, x, y) * shot.devicePixelRatio();
            if (!shot.rect().contains(p))
                continue;
            const QColor c = shot.pixelColor(p);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// Clicks the first horse link of a page window (scrolled to show it).
bool click_horse_link(DeskFixture &desk, CPageWnd &w)
{
    if (!w.page())
        return false;
    for (const auto &link : w.page()->links)
        if (link->info.type == 1) {
            // Scrolls the link to ten pixels from the window's top left corner, or as near as the
            // page allows. The settle that follows lets the scrolling take effect before
            // page_point reads the bar positions; otherwise the click could land beside the link.
            w.horizontalScrollBar()->setValue(std::max(0, link->rect.left - 10));
            w.verticalScrollBar()->setValue(std::max(0, link->rect.top - 10));
            DeskFixture::settle();
            desk.click_at(w.viewport(), page_point(w, w.viewport(), (link->rect.left + link->rect.right) / 2,
                                                   (link->rect.top + link->rect.bottom) / 2));
            return true;
        }
    // False means the page has no horse link at all, so a caller's assertion tells a missing link
    // from a click that sent no request.
    return false;
}

// The text lines of a page tab's print text (after the race's lines).
std::vector<std::string> tab_print_lines(CDenmaView &view)
{
    // Asks the view and not the frame, so the first line is the tab's own heading. The tests on
    // the odds display compare lines[0] with it.
    std::vector<std::string> lines;
    view.print_lines(lines);
    return lines;
}

bool any_line_has(const std::vector<std::string> &lines, const std::string &text)
{
    // Looks for the text anywhere within a line, so indents and neighbouring columns do not
    // matter.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string &l) { return l.find(text) != std::string::npos; });
}

// The newspaper library's windows with nobody at the screen: its print
// dialog answers with a PDF file.
class NewsUi : public qv::paper::Ui {
public:
    // Set by the test before printing; print_dialog copies it into the settings as the output
    // file.
    std::string file;
    struct Quiet : qv::paper::ProgressWindow {
        void set_text(std::string_view) override {}
        void pump() override {}
        void close() override {}
    };
    // Answers as a user pressing OK would: the output file is filled in and true lets the printing
    // go on.
    bool print_dialog(QWidget *, qv::paper::PrintSettings &settings, bool) override
    {
        settings.output_file = file;
        return true;
    }
    // The callback is dropped and the window does nothing, so nothing can stop the print from the
    // progress window.
    std::unique_ptr<qv::paper::ProgressWindow> open_progress(QWidget *, std::function<void()>) override
    {
        return std::make_unique<Quiet>();
    }
    // Messages are swallowed without a record, so the newspaper test judges the print by the PDF
    // and its text.
    void message(QWidget *, std::string_view, std::string_view) override {}
    void enable_owner(QWidget *, bool) override {}
};

// Starts a fresh desktop for each test and collects the newest real day's race codes. Tests that
// need data of their own put it in place before they open the card, because the window builds its
// pages from what it finds at that moment.
class DenmaWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no body has to check for the
        // real days itself.
        if (!have_real_days())
            GTEST_SKIP() << "no real race days";
        ASSERT_TRUE(desk.start());
        codes = newest_day_races(desk.app().m_db);
        ASSERT_FALSE(codes.empty());
    }
    void TearDown() override
    {
        // The message box, the terminal's folder and the registered race pages are global to the
        // program and outlive the desk. A test that replaced one of them would otherwise change
        // the tests that run after it, for example through a fake page left on the detail tab.
        set_desk_message_box(nullptr);
        set_patpath("");
        register_denma_race_pages();
    }
    // A race of the newest day whose runners ran before (the head-to-head
    // has columns) and that has a runner in frame 3.
    std::string code_with_history()
    {
        // Looks for a race with a runner in frame 3 whose first runner also has past runs; zen5
        // gives their number. If no race has both, the first code is returned, and the assertions
        // of the tests that need these properties report it.
        for (const std::string &c : codes) {
            ZDenma card(&desk.app().m_db, c.c_str());
            bool frame3 = false;
            for (int i = 0; i < card.gethorsecount(); ++i)
                frame3 = frame3 || card.horse(i)->waku == 3;
            void *block = nullptr;
            if (frame3 && card.gethorsecount() > 0 && card.zen5(0, block) > 0)
                return c;
        }
        return codes.front();
    }

    DeskFixture desk;
    // Not empty in any test body, because a failed assertion in SetUp stops the body from running.
    // The tests call front() on it without a check for that reason.
    std::vector<std::string> codes;
};

TEST_F(DenmaWindow, ARealRaceCardOpensByRequestWithItsHeaderGridsAndTabs)
{
    const std::string code = code_with_history();
    // open returns 1 when it made a window and 0 when it made none, either because the card is
    // already open, as further down, or because the code names no card.
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    ZDenma &card = *w->m_pDenma;
    EXPECT_EQ(w->m_nKind, kKindDenma);
    // The title is the heading alone for a race without a name, and heading, space and name
    // otherwise, so an unnamed race gets no trailing space.
    EXPECT_EQ(w->m_strTitle, card.racename.empty() ? card.heading : card.heading + " " + card.racename);
    EXPECT_EQ(qv::from_qstring(desk.main().mdi()->activeSubWindow()->windowTitle()), w->m_strTitle);
    // The same request again activates it.
    EXPECT_EQ(desk.open(OpenChild::denma(code.c_str())), 0);

    // The header page: the meeting-and-race text and the runner count line.
    const std::vector<std::string> header = qv::test::page_texts(w->m_pHeaderView->slot(0).page());
    auto has = [&](const std::string &t) { return std::find(header.begin(), header.end(), t) != header.end(); };
    EXPECT_TRUE(has(card.kaisai));
    // The runner count in this line is the card's tosu field, not the number of runner rows
    // counted in the database.
    EXPECT_TRUE(has(qv::format("%s %s %s %d\x93\xaa", card.datetext.c_str(), card.conditions.c_str(),
                               card.course.c_str(), card.tosu)));

    // No odds, training, comments or memos in the real days: the two grid
    // tabs and the detail page.
    CDenmaView &view = *w->m_pDenmaView;
    // The page tabs depend on the data: the test that supplies odds, training, comments and memos
    // gets seven tabs for the same kind of card.
    EXPECT_EQ(tab_texts(view), (std::vector<std::string>{"\x8f\x6f\x94\x6e\x95\x5c", "\x91\xce\x90\xed\x95\x5c",
                                                         race_tab_text(RaceTab::detail)}));

    CDenmaGrid &grid = *view.card_grid();
    // Row 0 is the header, so runner i of the card stands in row i + 1 as long as the grid is not
    // sorted.
    ASSERT_EQ(grid.GetRowCount(), card.gethorsecount() + 1);
    ASSERT_EQ(grid.GetColCount(), 23);
    for (int row = 1; row <= card.gethorsecount(); ++row) {
        EXPECT_EQ(grid.CellAt(row, 4).text, card.horse(row - 1)->horsename);
        EXPECT_EQ(grid.CellAt(row, 4).text2, card.horse(row - 1)->horsecode);
    }
    // Frame 3 white on red, in the model and on the screen.
    int row3 = 0;
    for (int row = 1; row <= card.gethorsecount() && !row3; ++row)
        if (card.horse(row - 1)->waku == 3)
            row3 = row;
    ASSERT_GT(row3, 0);
    EXPECT_EQ(grid.CellAt(row3, 0).back_color, kRed);
    EXPECT_EQ(grid.CellAt(row3, 0).text_color, kWhite);
    QImage shot = desk.shot("denma_card", &grid);
    // The point lies two pixels from the cell's left edge, where the background shows; the middle
    // could fall on the white frame number.
    EXPECT_EQ(shot.pixelColor(cell_point(grid, row3, 0, 2) * shot.devicePixelRatio()), QColor(255, 0, 0));
    desk.shot("denma_window");

    // The last-five cells of a runner with past runs.
    EXPECT_FALSE(grid.CellAt(1, 18).text.empty()) << "the first runner ran before";

    // The head-to-head: races of the earlier days, newest first.
    CTaisenGrid &taisen = *view.taisen_grid();
    // These bounds rely on code_with_history: without earlier races of the runners there would be
    // no race columns to count.
    EXPECT_GT(taisen.GetColCount(), 4);
    EXPECT_LE(taisen.GetColCount(), 44);
    QTabBar *bar = view.tabs().tabBar();
    // The click goes through the tab bar itself, so this checks that the frame's tab index and the
    // shown grid both follow a user's choice.
    desk.click_at(bar, bar->tabRect(1).center());
    EXPECT_EQ(w->m_nTab, 1);
    EXPECT_TRUE(taisen.isVisible());
    EXPECT_FALSE(grid.isVisible());
    desk.shot("denma_taisen", w);
    desk.click_at(bar, bar->tabRect(0).center());
    EXPECT_EQ(w->m_nTab, 0);
}

TEST_F(DenmaWindow, AnnouncedBodyWeightChangesShowInTheirColours)
{
    // The terminal's announced weights of the first two runners.
    const std::string code = codes.front();
    const std::filesystem::path folder = desk.root() / "pat";
    std::filesystem::create_directories(folder);
    {
        // The file is named after the race with its parts reordered to date, racecourse, race:
        // 052002120811 would give WT200212080511.JRA. Each line starts with the race code,
        // followed by the horse number, the weight and the signed change, so 01480+12 is horse 1
        // at 480 with a gain of 12.
        std::ofstream(folder / ("WT" + code.substr(2, 8) + code.substr(0, 2) + code.substr(10, 2) + ".JRA"),
                      std::ios::binary)
            << code << "01480+121530  \r\n"
            << code << "02462-101530  \r\n";
    }
    // The folder needs its closing slash here. It is set only around the opening and cleared
    // straight after, which shows that the weights are read while the card opens and not when the
    // grid is drawn.
    set_patpath((folder.string() + "/").c_str());
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    set_patpath("");
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    CDenmaGrid &grid = *w->m_pDenmaView->card_grid();
    EXPECT_EQ(grid.CellAt(1, 14).text, "480");
    EXPECT_EQ(grid.CellAt(1, 15).text, "+12");
    // The sort key is the change plus 100: +12 gives 112, and a runner without an announced weight
    // gets 100, the same as no change.
    EXPECT_EQ(grid.CellAt(1, 15).text2, "112");
    EXPECT_EQ(grid.CellAt(1, 15).text_color, kRed);
    EXPECT_EQ(grid.CellAt(2, 15).text, "-10");
    EXPECT_EQ(grid.CellAt(2, 15).text_color, kBlue);
    EXPECT_EQ(grid.CellAt(3, 15).text2, "100") << "none announced";
    // The red "+12" on the screen: a red pixel inside its cell.
    desk.main().mdi()->activeSubWindow()->showMaximized();
    DeskFixture::settle();
    qv::grid::ColumnSlot slot;
    if (!grid.ColumnSlotOf(15, slot)) {
        grid.HScroll(qv::grid::Scroll::Thumb, 0, 8);
        DeskFixture::settle();
    }
    // Asked again after the possible scroll, because the slot found before it would give the wrong
    // place to search for red pixels.
    ASSERT_TRUE(grid.ColumnSlotOf(15, slot));
    QImage shot = desk.shot("denma_weights", &grid);
    const int top = grid.RowTop(1);
    bool red = false;
    for (int y = top; y < top + grid.RowHeight() && !red; ++y)
        for (int x = slot.x; x < slot.x + slot.width && !red; ++x) {
            const QColor c = shot.pixelColor(grid.viewport()->mapTo(&grid, QPoint(x, y)) * shot.devicePixelRatio());
            red = c.red() > 200 && c.green() < 90 && c.blue() < 90; // the text's own pixels, smoothed
        }
    EXPECT_TRUE(red) << "the +12 is drawn in red";
}

TEST_F(DenmaWindow, AHeaderClickSortsAndANameClickAsksForTheHorse)
{
    const std::string code = code_with_history();
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    CDenmaGrid &grid = *w->m_pDenmaView->card_grid();
    // The frame column sorts by the horse number.
    ASSERT_TRUE(desk.click_cell(grid.viewport(), grid, 0, 0));
    EXPECT_EQ(grid.SortedColumn(), 1);
    ASSERT_TRUE(desk.click_cell(grid.viewport(), grid, 0, 2));
    // A click on header column 2 sorts by that column itself, unlike the frame column above.
    EXPECT_EQ(grid.SortedColumn(), 2);
    // A click on a horse name: the horse request with its code.
    desk.requests.clear();
    // After the sort the rows on screen no longer follow the model's order. DisplayCell gives the
    // cell shown in row 1, the one the click below hits, while CellAt could name another runner.
    const std::string name_code = grid.DisplayCell(1, 4).text2;
    ASSERT_TRUE(desk.click_cell(grid.viewport(), grid, 1, 4));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Horse);
    EXPECT_EQ(desk.requests.back().text, name_code);
}

TEST_F(DenmaWindow, ARacePageRegisteredForItsTabIsShownAndPrinted)
{
    // Has to come before the card is opened, since the window makes its pages then. The
    // registration replaces the detail page for id 1007, and the fixture's TearDown puts the usual
    // pages back.
    register_denma_page(1007, [](QWidget *parent, const DenmaPageContext &) {
        return std::unique_ptr<DenmaTabPage>(new FakeDetail(parent));
    });
    const std::string code = codes.front();
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    CDenmaView &view = *w->m_pDenmaView;
    ASSERT_EQ(view.tabs().count(), 3);
    EXPECT_EQ(qv::from_qstring(view.tabs().tabText(2)), "\x8f\xda\x8d\xd7");
    view.tabs().setCurrentIndex(2);
    DeskFixture::settle();
    EXPECT_EQ(w->m_nTab, 2);
    // No grid to print on this tab, so the printing takes the page's own text. GetPrintText adds
    // it after the race's lines, which is why it must come last.
    EXPECT_EQ(view.print_grid(), nullptr);
    std::vector<std::string> lines;
    w->GetPrintText(lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "  detail page");
}

// A real race card given the betting terminal's odds, training data for its
// first runner, a jockey comment and a next-race memo: every tab, each
// clicked and pictured, with its key contents; the odds display changed
// from the menu and from the extended command box rebuilds the odds page;
// the odds tab prints to a PDF after the race's lines.
TEST_F(DenmaWindow, ACardWithEveryRacePageShowsThemOnItsTabs)
{
    const std::string code = code_with_history();
    std::string first;
    int runners = 0;
    {
        // The probe card lives only in this block. It supplies the runner count and the first
        // horse's code, and the window opened later reads the card anew with the data added below.
        ZDenma probe(&desk.app().m_db, code.c_str());
        runners = probe.gethorsecount();
        ASSERT_GT(runners, 3);
        first = probe.horse(0)->horsecode;
    }
    const std::string pat = (desk.root() / "pat").string() + "/";
    std::filesystem::create_directories(pat);
    // The odds file, the training values, the comment and the memo must all be there before the
    // card is opened; each of them decides whether its tab exists.
    qv::test::write_terminal_odds_file(pat, code, runners);
    set_patpath(pat.c_str());
    const std::string runner = "RACECD = '" + code + "' and UMACD = '" + first + "'";
    // The training data goes into the runner's own row of the card. Its date 20260422 comes back
    // on the training page as "2026/ 4/22", with the month padded by a space.
    ASSERT_TRUE(exec("update QVDEN2 set TKKFLG1 = '1', TKNEGAHI1 = 20260422, TK5F1 = '  68.2', TK3F1 = '  39.5', "
                     "TK1F1 = '  12.4' where " +
                     runner));
    ASSERT_TRUE(exec("insert into QVKKCOM (RACECD, UMACD, KKCOM) values ('" + code + "', '" + first +
                     "', 'kept to the rail')"));
    ASSERT_TRUE(
        exec("insert into QVJCOM (RACECD, UMACD, JCOM) values ('" + code + "', '" + first + "', 'try a longer trip')"));

    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    ZDenma &card = *w->m_pDenma;
    // Shows that the terminal's file was found under the folder set above; without odds the tab
    // list below would be shorter.
    ASSERT_NE(card.odds(), nullptr);
    desk.main().mdi()->activeSubWindow()->showMaximized();
    DeskFixture::settle();
    CDenmaView &view = *w->m_pDenmaView;
    EXPECT_EQ(tab_texts(view), (std::vector<std::string>{
                                   "\x8f\x6f\x94\x6e\x95\x5c", "\x91\xce\x90\xed\x95\x5c", race_tab_text(RaceTab::odds),
                                   race_tab_text(RaceTab::training), race_tab_text(RaceTab::comments),
                                   race_tab_text(RaceTab::memos), race_tab_text(RaceTab::detail)}));

    // Each page tab clicked: its page shown alone, the frame's tab index set.
    const struct {
        // The page ids in the order of their tabs. The two grid tabs come first, so entry i stands
        // on tab i + 2: id 1003 on tab 2 and id 1007 on tab 6.
        int id;
        const char *shot;
    } tabs[] = {{1003, "denma_odds"},
                {1004, "denma_training"},
                {1005, "denma_comments"},
                {1006, "denma_memos"},
                {1007, "denma_detail"}};
    QTabBar *bar = view.tabs().tabBar();
    // The pictures are kept because the odds page's is searched for red pixels later, when another
    // tab is in front.
    QImage shots[5];
    for (int i = 0; i < 5; ++i) {
        const int index = i + 2;
        desk.click_at(bar, bar->tabRect(index).center());
        EXPECT_EQ(w->m_nTab, index) << tabs[i].shot;
        EXPECT_EQ(view.current_id(), tabs[i].id) << tabs[i].shot;
        ASSERT_NE(view.page(tabs[i].id), nullptr) << tabs[i].shot;
        EXPECT_TRUE(view.page(tabs[i].id)->widget()->isVisible()) << tabs[i].shot;
        EXPECT_EQ(view.print_grid(), nullptr) << tabs[i].shot;
        shots[i] = desk.shot(tabs[i].shot, w);
    }

    // The odds page: quinella by number; its win table's first row is horse
    // 1 with its name (a link) and 9.9 in red, on the screen too.
    auto *odds = dynamic_cast<COddsPageWnd *>(view.page(1003)->widget());
    ASSERT_NE(odds, nullptr);
    // The page sends its link requests to the main window, where the desk fixture records them.
    // The horse link clicks further down depend on this.
    EXPECT_EQ(odds->m_pLinkTarget, &desk.main());
    EXPECT_EQ(odds->m_nKind, 0);
    EXPECT_EQ(odds->m_nOrder, 0);
    std::vector<const PageTable *> tables = qv::test::tables_of(odds->page());
    ASSERT_GE(tables.size(), 3u) << "description, win table, quinella grid";
    // The second table is the win table, after the description. It has a header row above the
    // runners, hence runners + 1 rows.
    const PageTable *win = tables[1];
    ASSERT_EQ(win->columns, 5);
    ASSERT_EQ(win->rows, runners + 1);
    auto cell = [&](int column, int row) -> const qv::page::TableCell & {
        // The cells are stored row by row: with five columns, column 3 of row 1 is entry 1 * 5 + 3
        // = 8.
        return win->cells[static_cast<std::size_t>(row) * win->columns + column];
    };
    // The win table is in order of horse number, so its first runner is the one with number 1,
    // looked up here because it need not be the card's first entry.
    const ZRaceHorse *one = nullptr;
    for (int i = 0; i < runners; ++i)
        if (card.horse(i)->umaban == 1)
            one = card.horse(i);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(cell(1, 1).text, "1");
    EXPECT_EQ(cell(2, 1).text, one->horsename);
    EXPECT_EQ(cell(3, 1).text, "9.9");
    EXPECT_EQ(cell(3, 1).text_color, qv::rgb(255, 0, 0));
    // Uses the picture taken on the odds tab together with the page's present scroll position. It
    // therefore has to stand before the horse link click below, which scrolls this page.
    EXPECT_TRUE(red_inside(shots[0], w, *odds, cell(3, 1).rect)) << "9.9 drawn in red";

    // The training page: the trained runner's lines, not the fixed text.
    auto *training = dynamic_cast<CTrainingPageWnd *>(view.page(1004)->widget());
    ASSERT_NE(training, nullptr);
    const std::vector<std::string> trained = qv::test::page_texts(training->page());
    EXPECT_TRUE(any_line_has(trained, card.horse(0)->horsename));
    EXPECT_TRUE(any_line_has(trained, "2026/ 4/22"));
    EXPECT_TRUE(any_line_has(trained, "39.5"));

    // The comment and memo pages over the card: their texts in the print.
    view.tabs().setCurrentIndex(4);
    EXPECT_TRUE(any_line_has(tab_print_lines(view), "kept to the rail"));
    view.tabs().setCurrentIndex(5);
    EXPECT_TRUE(any_line_has(tab_print_lines(view), "try a longer trip"));

    // The detailed card: a row a runner, the first runner's name in its
    // horse column.
    auto *detail = dynamic_cast<CDetailCardPageWnd *>(view.page(1007)->widget());
    ASSERT_NE(detail, nullptr);
    const DTable *rows = qv::test::dtable_of(detail->page());
    ASSERT_NE(rows, nullptr);
    // The page stops at the card's runner count or at the runners found, whichever is smaller, so
    // the two may differ without an error here.
    EXPECT_EQ(rows->rows, std::min(card.tosu, runners));
    ASSERT_GE(rows->lines[0].columns, 6);
    // A cell of this table holds a page of its own, so the name is searched in the lines of that
    // inner page.
    EXPECT_TRUE(any_line_has(qv::test::page_lines(rows->lines[0].cells[3].page.get()), card.horse(0)->horsename));

    // A horse link of the detailed card and of the odds page: the request
    // of the horse to the main window.
    view.tabs().setCurrentIndex(6);
    DeskFixture::settle();
    desk.requests.clear();
    ASSERT_TRUE(click_horse_link(desk, *detail));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Horse);
    view.tabs().setCurrentIndex(2);
    DeskFixture::settle();
    desk.requests.clear();
    ASSERT_TRUE(click_horse_link(desk, *odds));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Horse);

    // The odds display from the menu: exacta by popularity.
    w->on_command(32823);
    w->on_command(32826);
    EXPECT_EQ(odds->m_nKind, 3);
    EXPECT_EQ(odds->m_nOrder, 1);
    std::vector<std::string> lines = tab_print_lines(view);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "  [\x94\x6e\x92\x50\x83\x49\x83\x62\x83\x59(\x90\x6c\x8b\x43\x8f\x87)]")
        << "exacta by popularity";
    desk.shot("denma_odds_exacta", w);

    // And from the extended command box: quinella, by number.
    desk.command(kCmdCommandBox);
    CExCmdBox *box = GetExCmdBox();
    ASSERT_NE(box, nullptr);
    auto *kinds = dynamic_cast<QComboBox *>(box->control(186, 1049));
    auto *order = dynamic_cast<QComboBox *>(box->control(186, 1050));
    ASSERT_NE(kinds, nullptr);
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(kinds->isVisibleTo(box)) << "the odds controls on the odds tab";
    // Found by the bet kind stored with the entry and not by its position in the list, which may
    // differ from the kind's number.
    const int quinella = kinds->findData(0);
    ASSERT_GE(quinella, 0);
    kinds->setCurrentIndex(quinella);
    // Qt sends activated only for a user's choice and not for setCurrentIndex, so the signal is
    // sent by hand; otherwise the window would not hear of the new entry.
    emit kinds->activated(quinella);
    order->setCurrentIndex(0);
    emit order->activated(0);
    DeskFixture::settle();
    // The frame keeps the choice and the page shows it, so both are checked; setting only one of
    // them would leave menu and page disagreeing.
    EXPECT_EQ(w->m_nOddsKind, 0);
    EXPECT_EQ(odds->m_nKind, 0);
    EXPECT_EQ(odds->m_nOrder, 0);
    lines = tab_print_lines(view);
    ASSERT_FALSE(lines.empty());
    // The heading without its two leading spaces, since the text read back from the PDF is
    // searched for the heading and not for its indent.
    const std::string label = lines[0].substr(2);
    EXPECT_EQ(lines[0], "  [\x94\x6e\x98\x41\x83\x49\x83\x62\x83\x59(\x94\x6e\x94\xd4\x8f\x87)]")
        << "quinella by number";

    // The odds tab printed: the race's lines, then the odds page's text.
    const std::string pdf = (desk.root() / "data" / "odds.pdf").string();
    // Replaces the print dialog for this desk: the answer is true and the output goes to a file,
    // so the command runs to its end without a user.
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = qv::test::pdf_text(pdf);
    // The PDF's text is UTF-8 while the model holds code page 932, so each expected text is
    // converted first. The horse name is cut to 18 bytes before that, as the odds page prints it.
    EXPECT_NE(text.find(qv::cp932_to_utf8(card.kaisai)), std::string::npos) << text;
    EXPECT_NE(text.find(qv::cp932_to_utf8(label)), std::string::npos) << text;
    EXPECT_NE(text.find(qv::cp932_to_utf8(qv::cp932_cut(one->horsename, 18))), std::string::npos) << text;
    EXPECT_NE(text.find("9.9"), std::string::npos) << text;
}

TEST_F(DenmaWindow, TheGridPrintsToAPdfAfterTheRacesLines)
{
    const std::string code = codes.front();
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    const std::string pdf = (desk.root() / "data" / "denma.pdf").string();
    // As in the odds print, the dialog answers with a file. The race-card tab is current after
    // opening, so it is the grid that gets printed here.
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = qv::test::pdf_text(pdf);
    EXPECT_NE(text.find(qv::cp932_to_utf8("[\x8f\x6f\x94\x6e\x95\x5c]")), std::string::npos) << text;
    // The three texts come from different parts of the print: the tab's heading, the race's lines
    // and the grid's rows.
    EXPECT_NE(text.find(qv::cp932_to_utf8(w->m_pDenma->kaisai)), std::string::npos) << text;
    EXPECT_NE(text.find(qv::cp932_to_utf8(w->m_pDenma->horse(0)->horsename)), std::string::npos) << text;
}

TEST_F(DenmaWindow, CommandsFollowTheCard)
{
    const std::string code = codes.front();
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->command_enabled(32847));
    EXPECT_FALSE(w->command_enabled(32820)) << "no odds";
    EXPECT_FALSE(w->command_enabled(32825)) << "no odds";
    // A new card starts with going 0, the checked 32827. The commands count up from there, so
    // 32829 sets 2.
    EXPECT_TRUE(w->command_checked(32827));
    desk.main().run_command(32829);
    EXPECT_EQ(w->m_nBaba, 2);
    EXPECT_TRUE(w->command_checked(32829));
    // The short form refills the grid.
    desk.main().run_command(32834);
    EXPECT_EQ(w->m_nLast5Mode, 3);
    EXPECT_EQ(w->m_pDenmaView->card_grid()->m_nLast5Mode, 3);
    // The prediction asks for the race code and "0" with the going and pace
    // (the theory choice answered Cancel).
    desk.app().set_theory_chooser([](CMainFrame &, ZTheories &) { return std::optional<int>(); });
    desk.requests.clear();
    desk.main().run_command(32811);
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Yosou);
    EXPECT_EQ(desk.requests.back().text, code + "0");
    // Race 12 has no next race, race 01 no previous one; else the request.
    desk.requests.clear();
    desk.main().run_command(32851);
    // The race number is the last two digits of the code. The newest day decides which branch
    // runs: from race 11 the request names race 12 of the same meeting, and from race 12 there is
    // none.
    const int no = std::stoi(code.substr(10, 2));
    if (no < 12) {
        ASSERT_FALSE(desk.requests.empty());
        EXPECT_EQ(desk.requests.back().message, OpenMessage::Denma);
        EXPECT_EQ(desk.requests.back().text, code.substr(0, 10) + qv::format("%02d", no + 1));
    } else {
        EXPECT_TRUE(desk.requests.empty());
    }
}

TEST_F(DenmaWindow, TheNewspaperOfTheCardPrintsAndTheAgentOpensBesideIt)
{
    const std::string code = codes.front();
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    NewsUi ui;
    ui.file = (desk.root() / "data" / "news.pdf").string();
    // The library keeps a plain pointer to this local object, so it is taken back right after the
    // command and before ui goes out of scope.
    qv::paper::set_ui(&ui);
    desk.main().run_command(32812);
    qv::paper::set_ui(nullptr);
    ASSERT_TRUE(std::filesystem::exists(ui.file));
    EXPECT_NE(qv::test::pdf_text(ui.file).find(qv::cp932_to_utf8(w->m_pDenma->horse(0)->horsename)), std::string::npos);

    // Counts the visible top-level dialogs. The difference before and after is compared, so a
    // dialog that was already open does not disturb the check.
    auto dialogs = [] {
        int n = 0;
        for (QWidget *t : QApplication::topLevelWidgets())
            n += t->isVisible() && qobject_cast<QDialog *>(t) ? 1 : 0;
        return n;
    };
    const int before = dialogs();
    // The command returns while the dialog is still open; a modal one would hold the test here.
    desk.main().run_command(32815);
    DeskFixture::settle();
    EXPECT_EQ(dialogs(), before + 1) << "the agent dialog of the race, modeless";
}

TEST_F(DenmaWindow, TheCommandBoxShowsAndSetsTheWindowsState)
{
    const std::string code = codes.front();
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    CExCmdBox *box = GetExCmdBox();
    ASSERT_NE(box, nullptr);
    desk.command(kCmdCommandBox);
    // The controls are looked up after the box was opened on the active card, so their first
    // values reflect that window.
    auto *going = dynamic_cast<QComboBox *>(box->control(186, 1045));
    auto *simple = dynamic_cast<QComboBox *>(box->control(186, 1046));
    ASSERT_NE(going, nullptr);
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(going->currentIndex(), 0);
    going->setCurrentIndex(3);
    // setCurrentIndex alone does not send activated, so the user's choice is completed by hand;
    // the same goes for the short form below.
    emit going->activated(3);
    DeskFixture::settle();
    EXPECT_EQ(w->m_nBaba, 3);
    simple->setCurrentIndex(7);
    emit simple->activated(7);
    DeskFixture::settle();
    EXPECT_EQ(w->m_nLast5Mode, 7);
    EXPECT_EQ(w->m_pDenmaView->card_grid()->m_nLast5Mode, 7);
    desk.shot("denma_command_box", box);
}

TEST_F(DenmaWindow, AScratchStoredInTheDialogShowsOnTheCardAndInTheFile)
{
    const std::string code = codes.front();
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    // An assertion that fails inside the lambda leaves only the lambda, not the test. The flag,
    // set once the dialog is known to be there, lets the test body notice it.
    bool ran = false;
    // Registered before the command runs, because run_command does not return until the modal
    // dialog closes. The lambda acts as the user and ends with OK.
    on_modal<CScratchDlg>([&](CScratchDlg *dialog) {
        ASSERT_NE(dialog, nullptr);
        ran = true;
        desk.shot("denma_scratch", dialog);
        QTreeWidget *list = dialog->list();
        list->setCurrentItem(list->topLevelItem(1));
        // The click goes to four pixels from the left edge, onto the tick box itself; the middle
        // of the widget may lie beyond the label.
        QTest::mouseClick(dialog->scratch_box(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, dialog->scratch_box()->height() / 2));
        EXPECT_TRUE(dialog->scratch_box()->isChecked());
        // Ticking the change box while the scratch box is ticked clears it again.
        QTest::mouseClick(dialog->change_box(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, dialog->change_box()->height() / 2));
        EXPECT_FALSE(dialog->change_box()->isChecked());
        // Set takes the ticked state over for the selected runner and OK then stores the entries,
        // so both buttons are needed in this order.
        QTest::mouseClick(dialog->set_button(), Qt::LeftButton);
        QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
    });
    desk.main().run_command(32847);
    ASSERT_TRUE(ran);
    // The second runner is scratched: the scratch mark in the mark column.
    CDenmaGrid &grid = *w->m_pDenmaView->card_grid();
    // The open grid shows the mark without the card being opened again, so the command also
    // refreshes the window.
    EXPECT_EQ(grid.CellAt(2, 2).text, "\x8f\xc1");
    const std::string file = read_file(desk.root() / "data" / "dtrnr.dat");
    // One race gives a single record of 136 bytes that begins with the race code. The positions
    // checked below count from the start of that record.
    ASSERT_EQ(file.size(), 136u);
    EXPECT_EQ(file.substr(0, 12), code);
    EXPECT_EQ(file[15], '1');
    EXPECT_EQ(file[133], '9');
}

TEST_F(DenmaWindow, TheRacePickListsTheRealDaysAndOpensARace)
{
    RacePick pick(desk.app().m_db, false, 0);
    ASSERT_TRUE(pick.start());
    // Years and days are listed newest first, so front() is the latest and index 0 is where the
    // pick starts.
    ASSERT_EQ(pick.years().front(), 2026);
    ASSERT_EQ(pick.days().size(), 23u);
    EXPECT_EQ(pick.days().front().text, "\x82\x53\x8c\x8e"
                                        "25\x93\xfa");
    EXPECT_GE(pick.meetings().size(), 1u);

    bool ran = false;
    on_modal<CDenmaKaisaiDlg>([&](CDenmaKaisaiDlg *dialog) {
        ASSERT_NE(dialog, nullptr);
        ran = true;
        EXPECT_EQ(dialog->days()->count(), 23);
        EXPECT_EQ(dialog->days()->currentRow(), 0);
        EXPECT_EQ(qv::from_qstring(dialog->meeting(0)->text()), dialog->pick().meetings()[0].text);
        // The show button without a race: nothing.
        QTest::mouseClick(dialog->show_button(), Qt::LeftButton);
        EXPECT_TRUE(desk.requests.empty());
        QTreeWidget *races = dialog->races(0);
        ASSERT_GT(races->topLevelItemCount(), 0);
        races->setCurrentItem(races->topLevelItem(0));
        desk.shot("race_pick", dialog);
        QTest::mouseClick(dialog->show_button(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
        // Showing a race leaves the dialog open, so it has to be closed here, or the command that
        // opened it would never return to the test.
        dialog->reject();
    });
    // Cleared before the command, so that the single request counted afterwards is the one from
    // the show button.
    desk.requests.clear();
    desk.command(kCmdDenmaByDay);
    ASSERT_TRUE(ran);
    ASSERT_EQ(desk.requests.size(), 1u);
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Denma);
    EXPECT_EQ(desk.windows(kKindDenma).size(), 1u);
}

TEST_F(DenmaWindow, TheRacePickFromACardStartsAtItsDay)
{
    // An earlier day: the one of the last race code of the list's last day.
    RacePick all(desk.app().m_db, false, 0);
    ASSERT_TRUE(all.start());
    ASSERT_GT(all.days().size(), 3u);
    // The fourth day of the list, far enough from the newest that a pick ignoring the date would
    // be noticed: it would start at index 0.
    const int date = all.days()[3].row->getdate();
    RacePick from_card(desk.app().m_db, false, date);
    ASSERT_TRUE(from_card.start());
    EXPECT_EQ(from_card.day_index(), 3);
    // The preselection is used once: choosing the year again starts at the
    // newest day.
    from_card.choose_year(0);
    EXPECT_EQ(from_card.day_index(), 0);
}

TEST_F(DenmaWindow, ADamagedChangeFileOpensTheDialogButOkRefusesAndKeepsIt)
{
    const std::string code = codes.front();
    const std::filesystem::path file = desk.root() / "data" / "dtrnr.dat";
    const std::string damaged = "not a change file\r\n";
    {
        // The damaged file is written first and the desktop restarted after it, so that the
        // program meets it as a file left from an earlier session.
        std::ofstream(file, std::ios::binary) << damaged;
    }
    ASSERT_TRUE(desk.restart());
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    std::vector<std::string> messages;
    // Records each message and answers true in place of a real box, which would wait for a user.
    // The fixture's TearDown removes it again.
    set_desk_message_box([&](QWidget *, const std::string &text, const std::string &, bool) {
        messages.push_back(text);
        return true;
    });
    bool stayed = false;
    on_modal<CScratchDlg>([&](CScratchDlg *dialog) {
        ASSERT_NE(dialog, nullptr);
        // The published values: nothing ticked, the runner's own jockey.
        EXPECT_FALSE(dialog->scratch_box()->isChecked());
        EXPECT_FALSE(dialog->jockey_button()->isEnabled());
        QTest::mouseClick(dialog->scratch_box(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, dialog->scratch_box()->height() / 2));
        QTest::mouseClick(dialog->set_button(), Qt::LeftButton);
        QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
        // Read before reject closes the dialog; afterwards it would be hidden whether or not OK
        // had refused.
        stayed = dialog->isVisible();
        dialog->reject();
    });
    desk.main().run_command(32847);
    EXPECT_TRUE(stayed) << "a refused store keeps the dialog open";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], DialogTexts::store_failed());
    // The comparison covers the whole content, so a partial write or a repaired file would fail as
    // well as a replaced one.
    EXPECT_EQ(read_file(file), damaged);
}

TEST_F(DenmaWindow, AJockeyChangeChosenInThePickerIsStored)
{
    const std::string code = codes.front();
    ASSERT_EQ(desk.open(OpenChild::denma(code.c_str())), 1);
    // A jockey record of 257 blanks with the five-digit code at the start and the name from byte 5
    // on. There is no closing zero, so the dialog has to trim the name by its blanks to show "NEW
    // JOCKEY".
    std::array<char, 257> jockey;
    jockey.fill(' ');
    std::memcpy(jockey.data(), "09999", 5);
    std::memcpy(jockey.data() + 5, "NEW JOCKEY", 10);
    // Takes the place of the jockey list: the record is handed over and true means chosen. It
    // belongs to the class and not to one dialog, so it is set back to null after the command.
    CScratchDlg::set_jockey_picker([&](QWidget *, std::array<char, 257> &chosen) {
        chosen = jockey;
        return true;
    });
    on_modal<CScratchDlg>([&](CScratchDlg *dialog) {
        ASSERT_NE(dialog, nullptr);
        // The jockey button is disabled until a change is ticked, as the test with the damaged
        // file shows, so the tick comes first. No runner is selected by hand, so the entry goes to
        // the first one.
        QTest::mouseClick(dialog->change_box(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, dialog->change_box()->height() / 2));
        EXPECT_TRUE(dialog->jockey_button()->isEnabled());
        QTest::mouseClick(dialog->jockey_button(), Qt::LeftButton);
        EXPECT_EQ(dialog->jockey_edit()->text(), "NEW JOCKEY");
        QTest::mouseClick(dialog->set_button(), Qt::LeftButton);
        QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
    });
    desk.main().run_command(32847);
    CScratchDlg::set_jockey_picker(nullptr);
    const std::string file = read_file(desk.root() / "data" / "dtrnr.dat");
    ASSERT_EQ(file.size(), 136u);
    EXPECT_EQ(file.substr(75 + 3, 5), "09999");
    EXPECT_EQ(file[132], '1');
    CDenmaFrame *w = denma(desk, code);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_pDenmaView->card_grid()->CellAt(1, 11).text2, "09999") << "the card shows the new jockey";
    // The star before the name marks a changed jockey; text2 holds the new code without it.
    EXPECT_EQ(w->m_pDenmaView->card_grid()->CellAt(1, 11).text.substr(0, 1), "*");
}

TEST_F(DenmaWindow, ASpecialRegistrationRaceOpensFromTheListAsKind22)
{
    const std::string race = "052026050311";
    // The race and its nominees are written to the database before the dialog is made, because the
    // constructor already fills the list. The two nominee rows match the count of 2 in the race
    // row.
    ASSERT_TRUE(exec("insert into QVTOK1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, TOKU15, GRADE, KYORI, "
                     "TOSU, MKDATE) values ('" +
                     race + "', 2026, 5, 3, '02', '05', '04', '11', 'SPECIAL STAKES', '0', 2400, 2, 20260427)"));
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(exec(qv::format("insert into QVTOK2 (RACECD, UMACD, WAKBAN, UMABAN, KBAMEI, KINRYO, BKISYCD, "
                                    "SYUBOCD, RATING, MKDATE) values ('%s', '900000%d', 0, %d, 'NOMINEE %d', 570, "
                                    "'00100', '0000500', '110', 20260427)",
                                    race.c_str(), n, n, n)));
    CTokuRegDlg dialog(&desk.main(), desk.main());
    ASSERT_EQ(dialog.list()->topLevelItemCount(), 1);
    EXPECT_EQ(qv::from_qstring(dialog.list()->topLevelItem(0)->text(0)), "26/05/03");
    EXPECT_EQ(qv::from_qstring(dialog.list()->topLevelItem(0)->text(4)), "2");
    dialog.show();
    desk.shot("tokureg_list", &dialog);
    // The handler is called directly with no row chosen by hand, so the list must have its first
    // race selected from the start.
    dialog.OnOK();
    DeskFixture::settle();
    CQvFrame *f = desk.window(kKindTokuReg, race);
    ASSERT_NE(f, nullptr);
    // Special registrations use the same frame class as race cards but are found under their own
    // window kind, so the cast works on a window that denma() would not find.
    auto *w = dynamic_cast<CDenmaFrame *>(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_bProvisional, 1);
    EXPECT_EQ(tab_texts(*w->m_pDenmaView), (std::vector<std::string>{"\x8f\x6f\x91\x96\x94\x6e"}));
    ASSERT_NE(w->m_pDenmaView->runners_grid(), nullptr);
    // The header row and the two nominees. This window has one tab with a runners grid in place of
    // the race card's tabs.
    EXPECT_EQ(w->m_pDenmaView->runners_grid()->GetRowCount(), 3);
    EXPECT_EQ(w->m_pDenmaView->runners_grid()->CellAt(1, 0).text, "NOMINEE 1");
    desk.shot("tokureg_window");
    // Its commands: no short form, scratches or totals; the prediction asks
    // with "2".
    for (int id : {32831, 32847, 32850, 32809, static_cast<int>(kCmdDenmaTotal)})
        EXPECT_FALSE(w->command_enabled(id)) << id;
    desk.app().set_theory_chooser([](CMainFrame &, ZTheories &) { return std::optional<int>(); });
    desk.requests.clear();
    desk.main().run_command(32811);
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().text, race + "2");
    // Showing it again activates the open window.
    dialog.OnOK();
    EXPECT_EQ(desk.windows(kKindTokuReg).size(), 1u);
    dialog.reject();
}

TEST(RacePickChecks, RacesWithAWatchedHorseCarryTheCircledNumber)
{
    // Runs on generated data outside the fixture, so this test is not skipped when there are no
    // real race days.
    DeskFixture desk(qv::datagen::DeskRootOptions{2, 2025, 1, 4, false});
    ASSERT_TRUE(desk.start());
    RacePick pick(desk.app().m_db, false, 0);
    ASSERT_TRUE(pick.start());
    ASSERT_FALSE(pick.meetings().empty());
    ASSERT_GT(pick.meetings()[0].races.size(), 1u);
    // A runner of the day's first race on the watch list.
    const std::string race = pick.meetings()[0].races[0].row->getcode();
    ZDenma card(&desk.app().m_db, race.c_str());
    ASSERT_GT(card.gethorsecount(), 0);
    // The watch list is changed after the pick has started. The mark therefore has to be worked
    // out when the marks are switched on and not when the races are loaded.
    ASSERT_EQ(set_checkhj(card.horse(0)->horsecode.c_str(), 1), 0);
    // Reads the name anew on every call, since switching the marks changes the names in the pick;
    // a copy taken once would never show it.
    auto names = [&] { return pick.meetings()[0].races[0].name; };
    const std::string plain = names();
    pick.set_check_marks(true);
    EXPECT_EQ(names(), "\x87\x40" + plain) << "(1) for the horse bit";
    pick.set_check_marks(false);
    EXPECT_EQ(names(), plain);
    // Race results never carry the mark.
    RacePick results(desk.app().m_db, true, 0);
    if (results.start()) {
        results.set_check_marks(true);
        EXPECT_FALSE(results.check_marks());
    }
}

TEST(AssumedCard, OpensAsKind5WithTheTwoGridTabsAndItsOwnCopy)
{
    using spd = qv::base::rec::spdenma;
    DeskFixture desk(qv::datagen::DeskRootOptions{2, 2025, 1, 4, false});
    ASSERT_TRUE(desk.start());
    // With a detail page registered, a missing detail tab can only come from the kind of card.
    // Without this the tab check below would prove nothing.
    register_denma_page(1007, [](QWidget *parent, const DenmaPageContext &) {
        return std::unique_ptr<DenmaTabPage>(new FakeDetail(parent));
    });
    qv::Block block = qv::Block::alloc(spd::kSize, 1);
    ASSERT_TRUE(block);
    char *card = block.record(0);
    // The record is made of fixed-width text fields, so it is filled with blanks first; fields not
    // set below then read as empty text and not as zero bytes.
    std::memset(card, ' ', spd::kSize);
    qv::Record r(card);
    for (auto [f, v] : {std::pair{spd::ID, "0001"},
                        {spd::BASYOCD, "05"},
                        {spd::KAI, "05"},
                        {spd::KAISAI, "08"},
                        {spd::HIRSYO, "0"},
                        {spd::TOKU15, "ASSUMED RACE"},
                        {spd::COURSE, "10 1"},
                        {spd::KYORI, "1800"},
                        {spd::TOSU, "02"}})
        r.put(f, v);
    for (int i = 0; i < 2; ++i) {
        // The runners lie inside the same record, each at its own offset, and their fields are
        // counted from there.
        qv::Record h(card + spd::runner_offset(i));
        h.put(spd::runner::UMACD, i == 0 ? "0000001" : "0000002");
        h.put(spd::runner::KBAMEI, "ASSUMED");
        h.put(spd::runner::KINRYO, "570");
        h.put(spd::runner::BKISYCD, "00001");
    }
    // release gives up the block, so the request takes over the memory and the test must not touch
    // it afterwards.
    ASSERT_EQ(desk.open(OpenChild::spdenma(block.release())), 1);
    auto *w = dynamic_cast<CDenmaFrame *>(desk.main().active_frame());
    ASSERT_NE(w, nullptr);
    // This test has no fixture to clean up after it, so the usual pages are put back here. The
    // window is already built and does not change.
    register_denma_race_pages();
    EXPECT_EQ(w->m_nKind, kKindDenma);
    EXPECT_EQ(w->m_bProvisional, 1);
    EXPECT_EQ(w->m_pDenma->kind, 1);
    EXPECT_EQ(w->m_strTitle, w->m_pDenma->racename);
    EXPECT_EQ(tab_texts(*w->m_pDenmaView),
              (std::vector<std::string>{"\x8f\x6f\x94\x6e\x95\x5c", "\x91\xce\x90\xed\x95\x5c"}))
        << "no detail tab for an assumed card";
    EXPECT_FALSE(w->command_enabled(32847));
    EXPECT_TRUE(w->command_enabled(kCmdDenmaTotal));
    desk.requests.clear();
    desk.main().run_command(kCmdDenmaTotal);
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::DenmaTotal);
    // Compares the pointers: the totals request must pass the block the window owns, so the window
    // has to stay open while that data is used.
    EXPECT_EQ(desk.requests.back().data, w->m_pSpDenma.get()) << "its own copy of the card";
}

TEST(DenmaWindowBad, CodesThatNameNoCardOpenNothing)
{
    DeskFixture desk;
    ASSERT_TRUE(desk.start());
    // One code too short, one too long, one with a letter in it and one well formed that belongs
    // to no race; each must give 0 and leave no window behind.
    for (const char *code : {"05202604251", "0520260425011", "05202604x511", "999999999999"})
        EXPECT_EQ(desk.open(OpenChild::denma(code)), 0) << code;
    EXPECT_TRUE(desk.windows(kKindDenma).empty());
}

qv::datagen::DeskRootOptions empty_root()
{
    // A desktop without generated season, real days or user files, for the cases in which a list
    // has nothing to show.
    qv::datagen::DeskRootOptions o;
    o.season_days = 0;
    o.real_days = false;
    o.user_files = false;
    return o;
}

TEST(DenmaWindowBad, WithoutRaceCardYearsTheRacePickEndsAtOnce)
{
    DeskFixture desk(empty_root());
    ASSERT_TRUE(desk.start());
    CDenmaKaisaiDlg dialog(&desk.main(), desk.main(), OpenMessage::Denma, 0);
    // The result -1 comes back without the dialog being shown, so no hook is needed to close it.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DenmaWindowBad, WithoutJockeysThePickersOkIsDisabled)
{
    DeskFixture desk(empty_root());
    ASSERT_TRUE(desk.start());
    // The picker is only built and not run; its list and button already have their state after
    // construction.
    CJockeySelectDlg dialog(&desk.main());
    EXPECT_EQ(dialog.list()->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.ok_button()->isEnabled());
}

TEST(DenmaWindowBad, TheSpecialRegistrationListWithoutRacesDisablesShow)
{
    DeskFixture desk;
    ASSERT_TRUE(desk.start());
    CTokuRegDlg dialog(&desk.main(), desk.main());
    EXPECT_EQ(dialog.list()->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.show_button()->isEnabled());
    dialog.show();
    desk.shot("tokureg", &dialog);
    // Called directly, past the disabled button, so the handler itself has to cope with an empty
    // list and send no request.
    dialog.OnOK();
    EXPECT_TRUE(desk.requests.empty());
}

} // namespace
