// The search-result windows as a person uses them: searches of every result
// kind run through the search dialog over a generated season, the header's
// conditions and hit count, the grid's cells read back, title clicks that
// sort and reverse, name and race clicks that open their records, the run
// grid under the career-display string on screen and in print, and
// narrowing from a result window. Run under Xvfb and offscreen. ASCII only
// (Qt).
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/page_view.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "qvdesk/tests/result_search.h"
#include "platform/tests/modal_driver.h"
#include "platform/tests/pdf_readback.h"
#include "qvoption/qvoption.h"
#include "qvutil/qvutil.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace qv::desk;
using qv::test::DeskFixture;

namespace {

// "%d" and the CP932 bytes of the count's unit.
std::string count_text(int n) { return qv::format("%d\x8c\x8f", n); }

class FindWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        set_desk_message_box([this](QWidget *, const std::string &text, const std::string &, bool) {
            messages.push_back(text);
            return false;
        });
    }
    void TearDown() override { set_desk_message_box(nullptr); }

    // The date search of the season with the result kind, through the
    // dialog's button; the window it opened.
    CFindFrame *search(int result_kind)
    {
        const std::size_t before = desk.main().frames().size();
        CFindFrame *w = qv::test::search_result(desk, result_kind);
        EXPECT_EQ(desk.main().frames().size(), before + 1) << (messages.empty() ? "" : messages.back());
        return w;
    }

    // The texts of a column's data rows as shown.
    static std::vector<std::string> column(CZbGrid &g, long col)
    {
        std::vector<std::string> out;
        for (long r = 1; r < g.GetRowCount(); ++r)
            out.push_back(g.DisplayCell(r, static_cast<int>(col)).text);
        return out;
    }

    // The texts of the header's page, joined.
    static std::string header_text(CFindFrame &w)
    {
        std::string all;
        for (const std::string &t : qv::test::page_texts(w.header()->slot(0).page()))
            all += t + "|";
        return all;
    }

    DeskFixture desk{qv::test::small_season()};
    std::vector<std::string> messages;
};

TEST_F(FindWindow, ARaceResultListsNewestFirstSortsAndOpensARace)
{
    CFindFrame *w = search(4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_nKind, kKindFindRace);
    EXPECT_EQ(w->m_strTitle, "\x90\xac\x90\xd1\x8c\x9f\x8d\xf5\x8c\x8b\x89\xca"); // the races' title
    EXPECT_EQ(w->m_nPageKind, 4);
    const int n = w->m_nResultCount;
    ASSERT_GT(n, 2);
    CZbGrid &g = *w->grid();
    EXPECT_EQ(g.GetRowCount(), n + 1);
    EXPECT_EQ(g.GetColCount(), 27);
    EXPECT_EQ(g.GetFixColCount(), 4);
    EXPECT_NE(header_text(*w).find(count_text(n)), std::string::npos) << "the hit count";
    EXPECT_EQ(w->m_aConditionLines.size(), 22u);

    ZSearchDetailRace &s = *w->objects().race();
    EXPECT_EQ(g.DisplayCell(1, 3).text2, s.result(n - 1)->getcode()) << "the last race first";
    EXPECT_EQ(g.DisplayCell(n, 3).text2, s.result(0)->getcode());
    EXPECT_EQ(g.DisplayCell(0, 3).text, "\x83\x8c\x81\x5b\x83\x58\x96\xbc");
    EXPECT_EQ(g.DisplayCell(1, 3).link, 1);
    desk.shot("find_races", w->window());

    // Its extended menu; the race totals open from here, the runs' totals
    // from run results only.
    QMenu *menu = desk.app().extended_menu(138);
    ASSERT_NE(menu, nullptr);
    std::vector<int> ids;
    for (QAction *a : menu->actions())
        ids.push_back(a->data().toInt());
    EXPECT_EQ(ids, (std::vector<int>{kCmdRaceTotals, kCmdRecovery, kCmdNarrow}));
    EXPECT_TRUE(desk.enabled(kCmdNarrow));
    EXPECT_TRUE(desk.enabled(kCmdRaceTotals));
    EXPECT_FALSE(desk.enabled(kCmdRecordTotals));

    // The title R sorts by number; a second click reverses.
    ASSERT_TRUE(desk.click_cell(g.viewport(), g, 0, 2));
    std::vector<std::string> up = column(g, 2);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end(), [](const std::string &a, const std::string &b) {
        return std::atoi(a.c_str()) < std::atoi(b.c_str());
    }));
    ASSERT_TRUE(desk.click_cell(g.viewport(), g, 0, 2));
    std::vector<std::string> down = column(g, 2);
    EXPECT_EQ(std::atoi(down.front().c_str()), std::atoi(up.back().c_str()));
    EXPECT_GT(std::atoi(down.front().c_str()), std::atoi(down.back().c_str()));

    // The race name opens the race result with its code.
    const std::string code = g.DisplayCell(1, 3).text2;
    ASSERT_TRUE(desk.click_cell(g.viewport(), g, 1, 3));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Race);
    EXPECT_EQ(desk.requests.back().text, code);
    EXPECT_NE(desk.window(kKindRace, code), nullptr);
}

TEST_F(FindWindow, AHorseResultOfTheRacesSortsByAgeAndOpensAHorse)
{
    CFindFrame *w = search(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_nKind, kKindFindHorse);
    EXPECT_EQ(w->m_nPageKind, 4) << "the tab that produced it";
    CZbGrid &g = *w->grid();
    const int n = w->m_nResultCount;
    ASSERT_GT(n, 1);
    EXPECT_EQ(g.GetColCount(), 26);
    EXPECT_EQ(g.GetFixColCount(), 1);
    EXPECT_NE(w->objects().race(), nullptr) << "the page's own search is kept";
    ZSearchHorse &s = *w->objects().horse();
    EXPECT_EQ(g.DisplayCell(1, 0).text, s.result(0)->getname()) << "in the result's order";
    EXPECT_EQ(g.DisplayCell(1, 0).text2, s.result(0)->getcode());
    desk.shot("find_horses", w->window());

    // The age title sorts as a number; again reverses.
    ASSERT_TRUE(desk.click_cell(g.viewport(), g, 0, 2));
    std::vector<std::string> ages = column(g, 2);
    EXPECT_LE(std::atoi(ages.front().c_str()), std::atoi(ages.back().c_str()));
    ASSERT_TRUE(desk.click_cell(g.viewport(), g, 0, 2));
    ages = column(g, 2);
    EXPECT_GE(std::atoi(ages.front().c_str()), std::atoi(ages.back().c_str()));

    // The link cursor over a name; a click on it opens the horse.
    qv::grid::ColumnSlot slot;
    ASSERT_TRUE(g.ColumnSlotOf(0, slot));
    QTest::mouseMove(g.viewport(), QPoint(slot.x + 10, g.RowTop(1) + g.RowHeight() / 2));
    DeskFixture::settle();
    EXPECT_EQ(g.PointerMode(), qv::grid::Pointer::Link);
    const std::string code = g.DisplayCell(1, 0).text2;
    ASSERT_TRUE(desk.click_cell(g.viewport(), g, 1, 0));
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Horse);
    EXPECT_EQ(desk.requests.back().text, code);
    // The sex column is no link.
    const std::size_t sent = desk.requests.size();
    ASSERT_TRUE(desk.click_cell(g.viewport(), g, 1, 1));
    EXPECT_EQ(desk.requests.size(), sent);
}

TEST_F(FindWindow, SireJockeyAndStableResultsOpenTheirRecords)
{
    struct Case {
        int kind, columns;
        OpenMessage message;
    } cases[] = {{1, 12, OpenMessage::Sire}, {2, 21, OpenMessage::Jockey}, {3, 18, OpenMessage::Stable}};
    for (const Case &c : cases) {
        CFindFrame *w = search(c.kind);
        ASSERT_NE(w, nullptr) << c.kind;
        CZbGrid &g = *w->grid();
        EXPECT_EQ(g.GetColCount(), c.columns);
        ASSERT_GT(g.GetRowCount(), 1);
        const std::string code = g.DisplayCell(1, 0).text2;
        EXPECT_FALSE(code.empty());
        ASSERT_TRUE(desk.click_cell(g.viewport(), g, 1, 0));
        EXPECT_EQ(desk.requests.back().message, c.message) << c.kind;
        EXPECT_EQ(desk.requests.back().text, code);
    }
}

TEST_F(FindWindow, ARunResultHidesByTheCareerStringOnScreenAndPrintsEveryColumn)
{
    {
        COptionProperty o;
        o.m_HvOption[4] = '0';
        o.RegOptionValue();
    }
    CFindFrame *w = search(5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_nKind, kKindFindRaceHorse);
    CZbGrid &g = *w->grid();
    const int n = w->m_nResultCount;
    ASSERT_GT(n, 1);
    EXPECT_EQ(g.GetColCount(), 34);
    EXPECT_EQ(g.DisplayCell(0, 10).text, "\x90\x6c"); // the popularity title
    EXPECT_EQ(g.GetColWidth(10), 0) << "character 4 hides it";
    ZSearchRaceHorse &s = *w->objects().runs();
    EXPECT_EQ(g.DisplayCell(1, 5).text2, s.result(n - 1)->horsecode) << "runs in reverse too";
    QImage shot = desk.shot("find_runs", w->window());

    // A winner's place: its cell filled red on the screen.
    long winner = 0;
    for (long r = 1; r < std::min<long>(n, 12) && !winner; ++r)
        if (g.DisplayCell(r, 11).text2 == "01")
            winner = r;
    ASSERT_GT(winner, 0);
    qv::grid::ColumnSlot slot;
    ASSERT_TRUE(g.ColumnSlotOf(11, slot));
    const QPoint at = g.viewport()->mapTo(w->window(), QPoint(slot.x + 2, g.RowTop(winner) + 2));
    const QColor fill = shot.pixelColor(at * shot.devicePixelRatio());
    EXPECT_GT(fill.red(), 200) << "the first place on red";
    EXPECT_LT(fill.green(), 60);
    EXPECT_LT(fill.blue(), 60);

    // Printed: the condition text, then every column, the hidden one too.
    const std::string pdf = (desk.root() / "data" / "runs.pdf").string();
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = qv::test::pdf_text(pdf);
    EXPECT_NE(text.find(qv::cp932_to_utf8("\x90\xed\x97\xf0\x8c\x9f\x8d\xf5\x8c\x8b\x89\xca")), std::string::npos)
        << "the title";
    EXPECT_NE(text.find(qv::cp932_to_utf8(count_text(n))), std::string::npos) << "the count line\n"
                                                                              << text.substr(0, 600);
    EXPECT_NE(text.find(qv::cp932_to_utf8("\x90\x6c")), std::string::npos) << "the hidden column prints";

    // Shown again after the options change; a dragged width stays.
    g.SetColWidth(11, 35, 0);
    {
        COptionProperty o;
        o.m_HvOption[4] = '1';
        o.RegOptionValue();
    }
    w->ApplyColumnOptions();
    EXPECT_EQ(g.GetColWidth(10), 20);
    EXPECT_EQ(g.GetColWidth(11), 35);
}

TEST_F(FindWindow, NarrowingFromAResultWindowOpensASecondWindow)
{
    CFindFrame *first = search(0);
    ASSERT_NE(first, nullptr);
    const int count = first->m_nResultCount;
    ZSearchHorse *own = first->objects().horse();
    bool seen = false;
    {
        qv::test::ModalDriver driver([&](QWidget &widget) {
            auto *d = dynamic_cast<CSearchDlg *>(&widget);
            ASSERT_TRUE(d);
            seen = true;
            EXPECT_TRUE(d->run().narrowing());
            EXPECT_EQ(d->run().m_nNarrowKind, kKindFindHorse);
            EXPECT_EQ(d->tab_bar()->currentIndex(), 4) << "the window's page";
            EXPECT_EQ(d->kind_combo()->currentIndex(), 0);
            EXPECT_EQ(d->sources().horse(), own) << "the window lends its search";
            desk.shot("find_narrowing", d);
            QTest::mouseClick(qobject_cast<QPushButton *>(d->findChild<QWidget *>("c1")), Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        desk.main().mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
        DeskFixture::settle();
        desk.command(kCmdNarrow);
    }
    EXPECT_TRUE(seen);
    const std::vector<CQvFrame *> results = desk.windows(kKindFindHorse);
    ASSERT_EQ(results.size(), 2u) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(first->m_nResultCount, count) << "the first window stays as it was";
    EXPECT_EQ(first->objects().horse(), own) << "and keeps its search";
    EXPECT_GT(first->grid()->GetRowCount(), 1);
    auto *second = dynamic_cast<CFindFrame *>(results.back());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->objects().horse(), own);
    EXPECT_LE(second->m_nResultCount, count);
}

TEST_F(FindWindow, AnEmptyByNameResultShowsItsDamAndNoRows)
{
    // What the by-name request hands over: only the dam's line, a blank
    // before the name; here a search of no rows.
    std::vector<std::string> lines(19);
    lines[14] = " \x83\x8d\x81\x5b\x83\x89"; // a dam's name
    std::unique_ptr<ZSearchHorse> none(new ZSearchHorse(&desk.app().m_db));
    auto *w = new CFindFrame;
    ASSERT_TRUE(w->SetHorseNameResult(none, 0, lines));
    EXPECT_FALSE(none) << "the window owns the search";
    EXPECT_EQ(w->m_nKind, kKindFindHorse);
    EXPECT_EQ(w->grid()->GetRowCount(), 1) << "the title row alone";
    EXPECT_NE(header_text(*w).find(count_text(0)), std::string::npos);
    EXPECT_EQ(w->grid()->DisplayCell(1, 0).text, "") << "no row, no cell";
    std::vector<std::string> print;
    w->GetPrintText(print);
    EXPECT_NE(std::find(print.begin(), print.end(), "  \x95\xea\x94\x6e    :" + lines[14]), print.end());
    EXPECT_NE(std::find(print.begin(), print.end(), "  \x8c\x9f\x8d\xf5\x8c\x8f\x90\x94: " + count_text(0)),
              print.end());
    delete w;

    // A count the search cannot give rows for: those rows' cells stay empty.
    std::unique_ptr<ZSearchHorse> short_of_rows(new ZSearchHorse(&desk.app().m_db));
    auto *broken = new CFindFrame;
    ASSERT_TRUE(broken->SetHorseNameResult(short_of_rows, 2, lines));
    EXPECT_EQ(broken->grid()->GetRowCount(), 3);
    EXPECT_EQ(broken->grid()->DisplayCell(1, 0).text, "");
    EXPECT_EQ(broken->grid()->DisplayCell(2, 0).link, 0);
    EXPECT_EQ(broken->grid()->DisplayCell(0, 0).text, "\x94\x6e\x96\xbc") << "the title row stands";
    delete broken;
}

} // namespace
