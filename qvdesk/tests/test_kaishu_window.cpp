// The recovery-rate run and window in the running program, over a
// generated season and the demo root's theory: the recovery-rate command
// from a race-search result, the cancel clicked once the progress reaches a
// race (the run stops at the next one and the dialog stays), then a full
// run and the recovery-rate window with its header, three breakdown tabs
// and hit list, whose texts are those of ZKaishu run directly on the same
// races; a click on a hit opens its race. Screenshots of the dialog, the progress mid-run and each tab.
// ASCII only (Qt).
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/kaishu_dlg.h"
#include "qvdesk/kaishu_frame.h"
#include "qvdesk/kaishu_model.h"
#include "qvdesk/page_view.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "platform/tests/pdf_readback.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvoption/qvoption.h"
#include "qvutil/qvutil.h"
#include "platform/qt_text.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::on_modal;

namespace {

qv::datagen::DeskRootOptions season()
{
    qv::datagen::DeskRootOptions o;
    o.real_days = false;
    o.season_days = 10;
    o.meetings_per_day = 2;
    o.races_per_meeting = 6;
    return o;
}

// "a / b" at the end of the progress line: a.
int race_of(const std::string &line)
{
    const std::size_t slash = line.rfind(" / ");
    if (slash == std::string::npos)
        return -1;
    std::size_t start = line.rfind(' ', slash - 1);
    return std::atoi(line.substr(start == std::string::npos ? 0 : start + 1).c_str());
}

class KaishuWindow : public ::testing::Test {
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

    CFindFrame *race_search()
    {
        CSearchDlg d(&desk.main(), 4, 4, 0);
        EXPECT_TRUE(d.Init());
        d.show();
        d.kind_combo()->setCurrentIndex(4);
        QTest::mouseClick(qobject_cast<QPushButton *>(d.findChild<QWidget *>("c1")), Qt::LeftButton);
        DeskFixture::settle();
        d.close();
        std::vector<CQvFrame *> w = desk.windows(kKindFindRace);
        return w.empty() ? nullptr : dynamic_cast<CFindFrame *>(w.back());
    }

    CKaishuFrame *kaishu_window()
    {
        std::vector<CQvFrame *> w = desk.windows(kKindKaishu);
        return w.empty() ? nullptr : dynamic_cast<CKaishuFrame *>(w.back());
    }

    DeskFixture desk{season()};
    std::vector<std::string> messages;
};

TEST_F(KaishuWindow, CancelMidRunThenAFullRunOpensTheWindow)
{
    CFindFrame *find = race_search();
    ASSERT_NE(find, nullptr);
    const int races = find->m_nResultCount;
    ASSERT_GT(races, 20);
    EXPECT_TRUE(desk.enabled(kCmdRecovery)) << "a race result";

    struct Seen {
        int clicked_at = -1, shown = -1, bar = -1, result = -2, last = -1;
        bool dialog = false, still_open = false;
        std::string caption, time_line;
    } seen;
    on_modal<CKaishuDlg>([&](CKaishuDlg *dlg) {
        if (!dlg)
            return;
        seen.dialog = true;
        seen.caption = qv::from_qstring(dlg->windowTitle());
        desk.shot("kaishu_dialog", dlg);
        // Watch the progress and press the cancel once race 3 is reached.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            CKaishuProgressDlg *p = dlg->progress();
            if (!p || seen.clicked_at >= 0)
                return;
            const int a = dlg->last_race();
            if (a < 3)
                return;
            seen.clicked_at = a;
            const std::string line = qv::from_qstring(p->time_label()->text());
            seen.shown = race_of(line);
            seen.time_line = line;
            seen.bar = p->bar()->value();
            desk.shot("kaishu_progress", p);
            // Esc on the run's dialog does not end it under the run.
            QTest::keyClick(dlg, Qt::Key_Escape);
            QTest::mouseClick(p->cancel_button(), Qt::LeftButton);
        });
        poll.start();
        auto *ok = dlg->findChild<QPushButton *>("ok");
        QTest::mouseClick(ok, Qt::LeftButton);
        poll.stop();
        seen.result = dlg->last_result();
        seen.last = dlg->last_race();
        seen.still_open = dlg->isVisible() && ok->isEnabled();
        // A second run, to the end: the dialog closes with OK.
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    desk.command(kCmdRecovery);
    ASSERT_TRUE(seen.dialog);
    EXPECT_EQ(seen.caption, "\x89\xf1\x8e\xfb\x97\xa6\x8c\x76\x8e\x5a"); // the recovery-rate caption
    ASSERT_GE(seen.clicked_at, 3);
    EXPECT_EQ(seen.result, 1) << "cancelled";
    EXPECT_LE(seen.last, seen.clicked_at + 1) << "stopped at the next race";
    EXPECT_LT(seen.last, races);
    EXPECT_TRUE(seen.still_open);
    // The dialog shows a race of the run so far with its bar.
    EXPECT_GE(seen.shown, 1);
    EXPECT_LE(seen.shown, seen.clicked_at);
    EXPECT_EQ(seen.bar, seen.shown * 100 / races);
    EXPECT_NE(seen.time_line.find(qv::format(" %d / %d", seen.shown, races)), std::string::npos);

    CKaishuFrame *w = kaishu_window();
    ASSERT_NE(w, nullptr) << "the full run opened the window";
    EXPECT_EQ(w->m_strTitle, "\x89\xf1\x8e\xfb\x97\xa6\x8f\x57\x8c\x76"); // its title
    EXPECT_EQ(w->m_nPageKind, find->m_nPageKind);
    EXPECT_EQ(w->m_aConditionLines, find->m_aConditionLines);

    // The same races and theory through ZKaishu directly.
    ZHorseDB &db = desk.app().m_db;
    ZTheories theories(&db);
    theories.search();
    ASSERT_GT(theories.gettheorycount(), 0);
    ZTheory *theory = theories.gettheory(0);
    const std::string codes = kaishu::race_codes(*find->objects().race(), races);
    const COptionProperty options;
    ZKaishu direct(&db);
    ASSERT_EQ(direct.exec(theory, options.m_BuyB, options.m_KaimeNewt, races, codes.c_str()), 0);
    ZKaishu &shown = w->kaishu();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(shown.total[i], direct.total[i]) << i;
    EXPECT_EQ(shown.condstr[0], theory->getname());

    // The header: the theory, the overview and the interval beside the rate.
    std::string header;
    for (const std::string &t : qv::test::page_texts(w->header()->slot(0).page()))
        header += t + "|";
    EXPECT_NE(header.find(theory->getname() + "|"), std::string::npos);
    EXPECT_NE(header.find(direct.total[6] + "|"), std::string::npos);
    EXPECT_NE(header.find(ZRateInterval::rangetext(w->figures().recovery) + "|"), std::string::npos);

    // The tabs, each shown and pictured, the window maximized.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->showMaximized();
    DeskFixture::settle();
    CKaishuView &view = *w->view();
    ASSERT_EQ(view.tabs().count(), 4);
    QTabBar *bar = view.tabs().tabBar();
    const char *names[4] = {"kaishu_page1", "kaishu_page2", "kaishu_page3", "kaishu_hits"};
    for (int t = 0; t < 4; ++t) {
        desk.click_at(bar, bar->tabRect(t).center());
        EXPECT_EQ(view.current_tab(), t);
        desk.shot(names[t], w->window());
    }
    for (int p = 0; p < 3; ++p)
        EXPECT_FALSE(qv::test::page_texts(view.page(p)->page()).empty()) << p;

    // The hit list: one row a hit, the rows as the direct run's.
    CZbGrid &g = *view.grid();
    ASSERT_EQ(g.GetRowCount(), direct.gettekicnt() + 1);
    EXPECT_EQ(g.GetColCount(), kaishu::hit_columns(direct));
    EXPECT_EQ(g.GetFixColCount(), 4);
    ASSERT_GT(direct.gettekicnt(), 0) << "the demo theory hits some races";
    for (int i = 0; i < direct.gettekicnt(); ++i) {
        EXPECT_EQ(g.DisplayCell(i + 1, 3).text2, direct.gettekicode(i)) << i;
        EXPECT_EQ(g.DisplayCell(i + 1, 6).text, qv::format("%7d\x89\x7e", direct.get_divs(i)[0])) << i;
    }
    // A click on a hit's race name opens its race.
    desk.requests.clear();
    ASSERT_TRUE(desk.click_cell(g.viewport(), g, 1, 3));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Race);
    EXPECT_EQ(desk.requests.back().text, direct.gettekicode(0));

    // Printed from the hit list: the overview, the tab's line and the grid;
    // from a page: its lines and no grid. The race opened above is closed.
    if (CQvFrame *race = desk.window(kKindRace, direct.gettekicode(0)))
        race->parentWidget()->close();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        desk.main().mdi()->setActiveSubWindow(sub);
    DeskFixture::settle();
    ASSERT_EQ(desk.main().active_frame(), w);
    const std::string pdf = (desk.root() / "data" / "kaishu.pdf").string();
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string text = qv::test::pdf_text(pdf);
    EXPECT_NE(text.find(qv::cp932_to_utf8(w->m_strTitle)), std::string::npos);
    EXPECT_NE(text.find(qv::cp932_to_utf8(kaishu::tab_print_line(3).substr(2))), std::string::npos);
    EXPECT_NE(text.find(qv::cp932_to_utf8(kaishu::hit_header(6))), std::string::npos) << "the grid";
    std::filesystem::remove(pdf);
    desk.click_at(bar, bar->tabRect(0).center());
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    text = qv::test::pdf_text(pdf);
    const std::string courses = kaishu::page_print_text(shown, 0)[1].substr(4, 6);
    EXPECT_NE(text.find(qv::cp932_to_utf8(courses)), std::string::npos) << "the page's lines";
    EXPECT_EQ(text.find(qv::cp932_to_utf8(kaishu::hit_header(6))), std::string::npos) << "no grid";
    desk.click_at(bar, bar->tabRect(3).center());

    // Its print text: the overview, the conditions, the hit list's line.
    std::vector<std::string> lines;
    w->GetPrintText(lines);
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[0], w->m_strTitle);
    EXPECT_EQ(lines.back(), kaishu::tab_print_line(3));
    EXPECT_NE(w->print_grid(), nullptr);
}

TEST_F(KaishuWindow, TheCommandIsOnlyForRaceResults)
{
    EXPECT_FALSE(desk.enabled(kCmdRecovery)) << "no window";
    CFindFrame *find = race_search();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(desk.enabled(kCmdRecovery));
    // Closing the dialog runs nothing and opens nothing.
    bool shown = false;
    on_modal<CKaishuDlg>([&](CKaishuDlg *dlg) {
        shown = dlg != nullptr;
        if (dlg)
            QTest::mouseClick(dlg->findChild<QPushButton *>("cancel"), Qt::LeftButton);
    });
    desk.command(kCmdRecovery);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(desk.windows(kKindKaishu).empty());
}

} // namespace
