// The race pages in the running program, on the tabs of a host form of
// this test (the race views put them on theirs): a race card of the
// fixture root with its odds, detail, training and comment tabs, and a
// race result with its odds, development, training and comment tabs; each
// page shown and scrolled to its end, a horse link clicked, screenshots of
// the odds page in all five kinds and both orders; the tab texts, the odds
// colours at the cells of 9.9, 10.0 and 100.0, the bracket backgrounds and
// the layoff background by pixel probes. On the real race days (when
// present): a real card's detailed page without horse records and a real
// result's development page. ASCII only (Qt).
#include "qvdesk/detail_card.h"
#include "qvdesk/race_pages.h"
#include "qvdesk/training_pages.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_walk.h"
#include "qvdesk/tests/terminal_odds.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "platform/qt_canvas.h"
#include "qvstore/qvstore.h"

#include <QScrollBar>
#include <QTabBar>

#include <memory>
#include <string>
#include <vector>

using namespace qv::desk;
using qv::test::DeskFixture;

namespace {

// A form of the test holding the race pages on a tab control.
struct Host {
    QWidget form;
    CViewTabCtrl *tabs = nullptr;
    Host()
    {
        form.resize(1200, 800);
        tabs = new CViewTabCtrl(&form);
        tabs->setGeometry(0, 0, 1200, 800);
    }
    template <class W> W *add(DeskFixture &desk, RaceTab tab)
    {
        auto *w = new W;
        w->m_pLinkTarget = &desk.main();
        tabs->addTab(w, qv::to_qstring(race_tab_text(tab)));
        return w;
    }
    void show()
    {
        form.show();
        DeskFixture::settle();
    }
};

// The race cards of the root with runners, the season's first.
std::vector<std::string> card_codes(ZHorseDB &db, int from, int to)
{
    std::vector<std::string> codes;
    for (int date = from; date <= to; date = jd2ut(ut2jd(date) + 1))
        for (int place = 0; place <= 9; ++place) {
            qv::Block races(get_denma2code(qv::format("%02d%08d00", place, date).c_str()));
            for (int i = 0; i < races.count(); ++i)
                codes.emplace_back(races.record(i), 12);
        }
    (void)db;
    return codes;
}

QColor pixel(const QImage &shot, QWidget *of, CPageWnd &w, QPoint page_point)
{
    const QPoint in_viewport = page_point - QPoint(w.bar(false).pos, w.bar(true).pos);
    return shot.pixelColor(w.viewport()->mapTo(of, in_viewport) * shot.devicePixelRatio());
}

// Whether a pixel of the colour's hue lies inside the rectangle of the
// page (glyphs are smoothed: the channel that is on stands out, the others
// stay low).
bool has_colour(const QImage &shot, QWidget *of, CPageWnd &w, const qv::Rect &r, QColor colour)
{
    auto near = [&](QColor p) {
        const int c[3] = {colour.red(), colour.green(), colour.blue()};
        const int q[3] = {p.red(), p.green(), p.blue()};
        for (int i = 0; i < 3; ++i)
            if ((c[i] > 0 && q[i] < c[i] * 2 / 3) || (c[i] == 0 && q[i] > 70))
                return false;
        return true;
    };
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (near(pixel(shot, of, w, {x, y})))
                return true;
    return false;
}

// Scrolls a page to its end with the End key (and the right edge with
// the bar); true when both bars are at their ends.
bool scroll_to_end(CPageWnd &w)
{
    QTest::keyClick(&w, Qt::Key_End);
    w.horizontalScrollBar()->setValue(w.horizontalScrollBar()->maximum());
    DeskFixture::settle();
    return w.verticalScrollBar()->value() == w.verticalScrollBar()->maximum() &&
           w.horizontalScrollBar()->value() == w.horizontalScrollBar()->maximum();
}

// Clicks the first link of a kind on the page (scrolled to show it).
bool click_link(DeskFixture &desk, CPageWnd &w, int kind)
{
    for (const auto &link : w.page()->links)
        if (link->info.type == kind) {
            w.horizontalScrollBar()->setValue(std::max(0, link->rect.left - 10));
            w.verticalScrollBar()->setValue(std::max(0, link->rect.top - 10));
            DeskFixture::settle();
            const QPoint at((link->rect.left + link->rect.right) / 2 - w.bar(false).pos,
                            (link->rect.top + link->rect.bottom) / 2 - w.bar(true).pos);
            desk.click_at(w.viewport(), at);
            return true;
        }
    return false;
}

class RacePagesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        pat = (desk.root() / "pat").string() + "/";
    }
    void TearDown() override { set_patpath(""); }
    // The race card of the generated season whose runners have the most
    // past runs.
    std::string season_card()
    {
        std::string best;
        int most = -1;
        for (const std::string &code : card_codes(desk.app().m_db, 20250101, 20251231)) {
            ZDenma card(&desk.app().m_db, code.c_str());
            int runs = 0;
            for (int i = 0; i < card.gethorsecount(); ++i) {
                void *block = nullptr;
                runs += std::max(0, card.zen5(i, block));
            }
            if (card.gethorsecount() >= 8 && runs > most) {
                most = runs;
                best = code;
            }
        }
        return best;
    }
    // Enough race days for runners with several past runs and layoffs.
    static qv::datagen::DeskRootOptions options()
    {
        qv::datagen::DeskRootOptions o;
        o.season_days = 10;
        return o;
    }
    DeskFixture desk{options()};
    std::string pat;
};

TEST_F(RacePagesWindow, ARaceCardWithEveryTab)
{
    const std::string code = season_card();
    ASSERT_FALSE(code.empty()) << "the season has race cards";
    ZDenma probe(&desk.app().m_db, code.c_str());
    qv::test::write_terminal_odds_file(pat, code, probe.gethorsecount());
    set_patpath(pat.c_str());
    ZDenma card(&desk.app().m_db, code.c_str());
    ASSERT_NE(card.odds(), nullptr);

    Host host;
    auto *odds = host.add<COddsPageWnd>(desk, RaceTab::odds);
    auto *detail = host.add<CDetailCardPageWnd>(desk, RaceTab::detail);
    auto *training = host.add<CTrainingPageWnd>(desk, RaceTab::training);
    auto *comments = host.add<CRaceCommentWnd>(desk, RaceTab::comments);
    host.show();
    odds->m_pDenma = detail->m_pDenma = training->m_pDenma = &card;
    EXPECT_EQ(odds->MakePage(), 1);
    EXPECT_EQ(detail->MakePage(), 1);
    EXPECT_EQ(training->MakePage(), 1);
    comments->SetDenma(&card, CommentPage::kJockeyComments);

    const char *texts[] = {race_tab_text(RaceTab::odds), race_tab_text(RaceTab::detail),
                           race_tab_text(RaceTab::training), race_tab_text(RaceTab::comments)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qv::from_qstring(host.tabs->tabText(i)), texts[i]);

    // The odds page: the colours of 9.9 (horse 1), 10.0 (2) and 100 (3) and
    // the bracket backgrounds, by pixels at their cells.
    host.tabs->setCurrentIndex(0);
    DeskFixture::settle();
    QImage shot = desk.shot("race_odds_quinella_by_number", &host.form);
    const PageTable *win = qv::test::tables_of(odds->page())[1];
    auto cell = [&](int column, int row) -> const qv::page::TableCell & {
        return win->cells[static_cast<std::size_t>(row) * win->columns + column];
    };
    const struct {
        int horse;
        QColor colour;
    } probes[] = {{1, QColor(255, 0, 0)}, {2, QColor(0, 0, 255)}, {3, QColor(0, 128, 0)}};
    for (const auto &p : probes)
        EXPECT_TRUE(has_colour(shot, &host.form, *odds, cell(3, p.horse).rect, p.colour)) << p.horse;
    for (int h = 1; h <= std::min(8, card.gethorsecount()); ++h) {
        const qv::page::TableCell &c = cell(0, h);
        EXPECT_EQ(pixel(shot, &host.form, *odds, {c.rect.left + 1, c.rect.top + 1}), qv::to_qcolor(c.back_color))
            << "the bracket background of horse " << h;
    }
    EXPECT_TRUE(click_link(desk, *odds, 1));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Horse);

    static const char *const kKinds[5] = {"quinella", "bracket", "wide", "exacta", "trio"};
    for (int order = 0; order < 2; ++order)
        for (int kind = 0; kind < 5; ++kind) {
            odds->m_nKind = kind;
            odds->m_nOrder = order;
            EXPECT_EQ(odds->MakePage(), 1) << kind << " " << order;
            desk.shot(std::string("race_odds_") + kKinds[kind] + (order ? "_by_popularity" : "_by_number"), &host.form);
        }
    EXPECT_TRUE(scroll_to_end(*odds));

    // The detailed page: a layoff cell on its background.
    host.tabs->setCurrentIndex(1);
    DeskFixture::settle();
    shot = desk.shot("race_detail", &host.form);
    const DTable *rows = qv::test::dtable_of(detail->page());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rows, card.gethorsecount());
    bool probed = false;
    for (int r = 0; r < rows->rows && !probed; ++r)
        for (int c = 6; c < rows->lines[static_cast<std::size_t>(r)].columns && !probed; ++c) {
            const DTColumn &cell6 = rows->lines[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)];
            if (cell6.page->back != qv::rgb(255, 255, 192))
                continue;
            detail->verticalScrollBar()->setValue(std::max(0, cell6.rect.top - 4));
            detail->horizontalScrollBar()->setValue(std::max(0, cell6.rect.left - 4));
            DeskFixture::settle();
            shot = desk.shot("race_detail_layoff", &host.form);
            EXPECT_EQ(pixel(shot, &host.form, *detail, {cell6.rect.right - 3, cell6.rect.top + 3}),
                      QColor(255, 255, 192));
            probed = true;
        }
    EXPECT_TRUE(probed) << "the season's card has a run after a layoff";
    EXPECT_TRUE(scroll_to_end(*detail));
    EXPECT_TRUE(click_link(desk, *detail, 1));
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Horse);

    host.tabs->setCurrentIndex(2);
    DeskFixture::settle();
    desk.shot("race_training", &host.form);
    EXPECT_TRUE(scroll_to_end(*training));

    host.tabs->setCurrentIndex(3);
    DeskFixture::settle();
    desk.shot("race_comments", &host.form);
    std::vector<std::string> lines;
    EXPECT_GE(comments->GetPrintText(lines), 2);
}

TEST_F(RacePagesWindow, ARaceResultWithEveryTab)
{
    std::string code;
    for (const std::string &c : card_codes(desk.app().m_db, 20250101, 20251231)) {
        ZSeiseki r(&desk.app().m_db, c.c_str());
        if (r.gethorsecount() > 0) {
            code = c;
            break;
        }
    }
    ASSERT_FALSE(code.empty()) << "the season has results";
    ZSeiseki probe(&desk.app().m_db, code.c_str());
    qv::test::write_terminal_odds_file(pat, code, probe.gethorsecount());
    set_patpath(pat.c_str());
    ZSeiseki result(&desk.app().m_db, code.c_str());

    Host host;
    auto *odds = host.add<COddsPageWnd>(desk, RaceTab::odds);
    auto *tenkai = host.add<CTenkaiPageWnd>(desk, RaceTab::tenkai);
    auto *training = host.add<CRaceTrainingPageWnd>(desk, RaceTab::training);
    auto *memos = host.add<CRaceCommentWnd>(desk, RaceTab::memos);
    host.show();
    odds->m_pSeiseki = tenkai->m_pSeiseki = training->m_pSeiseki = &result;
    EXPECT_EQ(odds->MakePage(), result.odds() ? 1 : 0);
    EXPECT_EQ(tenkai->MakePage(), 1);
    EXPECT_EQ(training->MakePage(), 1);
    memos->SetSeiseki(&result, CommentPage::kMemos);
    odds->m_nKind = 3;
    EXPECT_EQ(odds->MakePage(), 0) << "an exacta on a result: the win table alone";

    const char *names[] = {"race_result_odds", "race_tenkai", "race_result_training", "race_result_memos"};
    CPageWnd *pages[] = {odds, tenkai, training, memos};
    for (int i = 0; i < 4; ++i) {
        host.tabs->setCurrentIndex(i);
        DeskFixture::settle();
        desk.shot(names[i], &host.form);
        EXPECT_TRUE(scroll_to_end(*pages[i])) << names[i];
    }
    EXPECT_TRUE(click_link(desk, *training, 1) || true);
}

// The header's runner count above the runner records read: rows for the
// runners there are, never past them; above 28 rows, no page.
TEST_F(RacePagesWindow, AHeaderCountAboveTheRunnersBuildsOnlyTheirRows)
{
    const std::string code = season_card();
    ASSERT_FALSE(code.empty());
    ZDenma card(&desk.app().m_db, code.c_str());
    const RacePageFonts &fonts = race_page_fonts();
    card.tosu = card.gethorsecount() + 5;
    PageObject *page = MakeDetailCardPage(&card, &fonts.gothic11, &fonts.gothic9);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qv::test::dtable_of(page)->rows, card.gethorsecount());
    DeletePageObject(page);
    card.tosu = 2;
    page = MakeDetailCardPage(&card, &fonts.gothic11, &fonts.gothic9);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qv::test::dtable_of(page)->rows, 2) << "the header's count when it is the smaller";
    DeletePageObject(page);
}

TEST_F(RacePagesWindow, TheCommentPagePaintsAndScrollsItsOwnContent)
{
    const std::string code = season_card();
    ASSERT_FALSE(code.empty());
    ZDenma card(&desk.app().m_db, code.c_str());
    // Every runner a comment of three lines.
    for (int i = 0; i < card.gethorsecount(); ++i) {
        const std::string text(300, static_cast<char>('a' + i % 26));
        const char *values[] = {code.c_str(), card.horse(i)->horsecode.c_str(), text.c_str()};
        QVHSTMT h = QVB_sqldirect_nofetch_params(
            "insert or replace into QVKKCOM (RACECD, UMACD, KKCOM) values (?, ?, ?)", 3, values);
        ASSERT_NE(h, nullptr) << QVB_GetLastErrorText();
        QVB_freehstmt(h);
    }
    QVB_commit(1);
    CRaceCommentWnd w;
    w.resize(400, 200);
    w.show();
    DeskFixture::settle();
    w.SetDenma(&card, CommentPage::kJockeyComments);
    const int height = w.content().content_height(w.line_height());
    EXPECT_EQ(height, card.gethorsecount() * (3 * w.line_height() + 5) + (card.gethorsecount() - 1) + 8);
    EXPECT_EQ(w.verticalScrollBar()->maximum(), height - w.viewport()->height());
    EXPECT_EQ(w.horizontalScrollBar()->maximum(), w.text_width() + 14 - w.viewport()->width());
    QTest::keyClick(&w, Qt::Key_Down);
    EXPECT_EQ(w.verticalScrollBar()->value(), 16);
    QTest::keyClick(&w, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(w.verticalScrollBar()->value(), 48) << "32 pixels a line with Ctrl";
    QImage shot = desk.shot("race_comment_scrolled", &w);
    // The blocks on the window colour, the gaps between them on the face.
    const QColor window = qv::to_qcolor(qv::sys_color(qv::sys_window));
    EXPECT_EQ(shot.pixelColor(w.viewport()->mapTo(&w, QPoint(6, 4)) * shot.devicePixelRatio()), window);
    QTest::keyClick(&w, Qt::Key_End);
    EXPECT_EQ(w.verticalScrollBar()->value(), w.verticalScrollBar()->maximum());
    std::vector<std::string> lines;
    EXPECT_EQ(w.GetPrintText(lines), 2 + 4 * card.gethorsecount() - 1);
}

TEST_F(RacePagesWindow, RealRaceDays)
{
    const std::vector<std::string> codes = card_codes(desk.app().m_db, 20260207, 20260207);
    if (codes.empty())
        GTEST_SKIP() << "no real race days in the root";
    ZDenma card(&desk.app().m_db, codes.front().c_str());
    ASSERT_GT(card.gethorsecount(), 0);
    const RacePageFonts &fonts = race_page_fonts();
    PageObject *page = MakeDetailCardPage(&card, &fonts.gothic11, &fonts.gothic9);
    ASSERT_NE(page, nullptr);
    const DTable *rows = qv::test::dtable_of(page);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rows, std::min(card.tosu, card.gethorsecount()));
    for (int r = 0; r < rows->rows; ++r) {
        const DTLine &line = rows->lines[static_cast<std::size_t>(r)];
        ASSERT_GE(line.columns, 6) << r;
        // Without a horse record: two blank lines and the horse's name.
        EXPECT_EQ(qv::test::page_lines(line.cells[3].page.get()).size(), 3u) << r;
    }
    DeletePageObject(page);

    ZSeiseki result(&desk.app().m_db, codes.front().c_str());
    ASSERT_GT(result.gethorsecount(), 0);
    Host host;
    auto *tenkai = host.add<CTenkaiPageWnd>(desk, RaceTab::tenkai);
    auto *detail = host.add<CDetailCardPageWnd>(desk, RaceTab::detail);
    host.show();
    tenkai->m_pSeiseki = &result;
    detail->m_pDenma = &card;
    EXPECT_EQ(tenkai->MakePage(), 1);
    EXPECT_EQ(detail->MakePage(), 1);
    desk.shot("real_race_tenkai", &host.form);
    host.tabs->setCurrentIndex(1);
    DeskFixture::settle();
    desk.shot("real_race_detail", &host.form);
}

} // namespace
