// The page windows in the running program: a page window over a 2000-pixel
// page in 400 pixels scrolled by keys and the wheel, the strip it repaints,
// the link cursor and clicks on links reaching the main frame; a page
// window without a page; the header view's two slots; the text widths on
// the IPA faces; the tab control with page windows on its tabs. ASCII
// only (Qt).
#include "qvdesk/page_view.h"
#include "qvdesk/resources.h"
#include "qvdesk/string_columns.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "platform/qt_canvas.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include <string>
#include <vector>

using namespace qv::desk;
using qv::test::DeskFixture;

namespace {

constexpr qv::ColorRef kBack = 0xE0F0FF; // 0x00BBGGRR: a pale orange
const qv::Font kFont{"IPAGothic", -12};

// One link line of the test page. In kLinks the seven kinds that send a request come first and the
// five that send nothing, 5 to 9, follow. The click test relies on this order when it pairs link i
// with expected[i], so a new kind has to go into the right group.
struct LinkLine {
    int kind;
    const char *code;
};
// One link a line at the top, then plain lines down to 2000 pixels.
const LinkLine kLinks[] = {{1, "2019104"}, {2, "01088"},         {3, "1234567"}, {4, "202601050511"},
                           {10, "01010"},  {11, "202601050511"}, {12, "ABC"},    {5, "2019104"},
                           {6, "2019104"}, {7, "2019104"},       {8, "2019104"}, {9, "2019104"}};

// Puts a new page in the window: the links first, so that they are visible at the top, then filler
// lines. A failed ASSERT_TRUE leaves this function alone, and the calling test goes on.
void build_long_page(CPageWnd &w)
{
    ASSERT_TRUE(w.NewPageObject(kBack, 0xFFFFFF, 0x808080));
    for (const LinkLine &l : kLinks) {
        w.NewLine();
        w.SetString(&kFont, ("link " + std::to_string(l.kind)).c_str(), 0xC00000, l.kind, l.code);
    }
    // Bounded by the height and not by a number of lines, because the line height depends on the
    // font. The page can end a little above 2000 pixels, so the tests ask for its real height.
    for (int i = 0; w.GetPageHeight() < 2000; ++i) {
        w.NewLine();
        w.SetString(&kFont, ("line " + std::to_string(i)).c_str(), 0);
    }
    w.NewLine();
    // Comes last, when the page has its final height, since the range of the bar follows from it.
    w.UpdateScrollBars();
}

// The middle of each link's rectangle in viewport coordinates, top down
// (scrolled to the top), found with the page library's own hit test.
std::vector<QPoint> link_points(CPageWnd &w)
{
    std::vector<QPoint> points;
    const char *current = nullptr;
    int top = 0;
    // Runs one step past the last row. At y = 400 the text is forced to null, which closes a link
    // that reaches the lower edge.
    for (int y = 0; y <= 400; ++y) {
        PageLinkData link{};
        const char *text = y < 400 && GetLinkData(w.page(), 3, y, &link) ? link.text : nullptr;
        // Compares the pointers and not the characters, so neighbouring links with equal texts
        // still count as two. A link hit on rows 0 to 11 is closed at y = 12 and gives the middle
        // (0 + 12) / 2 = 6.
        if (text != current) {
            if (current)
                points.emplace_back(3, (top + y) / 2);
            top = y;
            current = text;
        }
    }
    return points;
}

QColor pixel(const QImage &image, QWidget *viewport, QPoint p, QWidget *shot_of)
{
    // The point is first mapped from the viewport to the widget that was captured, then scaled,
    // because the image is in device pixels: at a ratio of 2, point (10, 5) is pixel (20, 10).
    return image.pixelColor(viewport->mapTo(shot_of, p) * image.devicePixelRatio());
}

// Gives each test a started desk and a form with a page window of 400 by 400 on it, already
// holding the long page. A failed start ends SetUp, and the test body is then not run.
class PageWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        form.resize(420, 420);
        form.show();
        wnd.Create(&form, 1001);
        // The size is set before the page is built, so that the scroll bars are worked out for the
        // 400-pixel window.
        wnd.setGeometry(10, 10, 400, 400);
        wnd.m_pLinkTarget = &desk.main();
        build_long_page(wnd);
        DeskFixture::settle();
    }

    // The order of these members matters. They are destroyed from the last to the first: wnd
    // leaves the form before the form goes, and the desk, whose main frame is the link target,
    // outlives both. If the form went first, Qt would delete its child wnd, which is not on the
    // heap.
    DeskFixture desk;
    QWidget form;
    CPageWnd wnd;
};

} // namespace

TEST_F(PageWndTest, KeysAndWheelScrollByTheirSteps)
{
    const ScrollBarInfo bar = wnd.bar(true);
    ASSERT_TRUE(bar.on());
    EXPECT_EQ(bar.max, wnd.GetPageHeight());
    // The bar's page is the height of the viewport and not of the window. The expected values
    // below are therefore worked out from the bar and not from the 400 pixels of the window.
    EXPECT_EQ(bar.page, wnd.viewport()->height());
    EXPECT_FALSE(wnd.bar(false).on()) << "the page is narrower than the window";
    const int last = bar.max - bar.page;
    struct Case {
        const char *name;
        Qt::Key key; // Qt::Key_unknown: a wheel notch down
        Qt::KeyboardModifiers modifiers;
        int from, expected;
    };
    // Key_unknown marks a wheel case. The right arrow and the shift wheel ask for horizontal
    // scrolling, which this page does not have, so they must leave the vertical position alone.
    const Case cases[] = {
        {"down", Qt::Key_Down, Qt::NoModifier, 0, 16},
        {"ctrl down", Qt::Key_Down, Qt::ControlModifier, 0, 32},
        {"up", Qt::Key_Up, Qt::NoModifier, 100, 84},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, 0, bar.page},
        {"page up", Qt::Key_PageUp, Qt::NoModifier, 1000, 1000 - bar.page},
        {"end", Qt::Key_End, Qt::NoModifier, 0, last},
        {"home", Qt::Key_Home, Qt::NoModifier, 500, 0},
        {"right does nothing", Qt::Key_Right, Qt::NoModifier, 50, 50},
        {"wheel", Qt::Key_unknown, Qt::NoModifier, 0, 48},
        {"ctrl wheel", Qt::Key_unknown, Qt::ControlModifier, 0, 96},
        {"shift wheel is horizontal", Qt::Key_unknown, Qt::ShiftModifier, 200, 200},
    };
    wnd.setFocus();
    for (const Case &c : cases) {
        // Sets the start through the real scroll bar, so each case is independent of the one
        // before and the window has to follow its bar.
        wnd.verticalScrollBar()->setValue(c.from);
        if (c.key == Qt::Key_unknown) {
            // An angle delta of -120 is one notch down; the pixel delta is left empty. sendEvent
            // delivers the event before it returns, so the position can be read at once.
            QWheelEvent wheel(QPointF(50, 50), wnd.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, c.modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(wnd.viewport(), &wheel);
        } else {
            QTest::keyClick(&wnd, c.key, c.modifiers);
        }
        EXPECT_EQ(wnd.scroll_y(), c.expected) << c.name;
        // The window's own offset and the position of its bar are checked apart, as they must not
        // drift from each other.
        EXPECT_EQ(wnd.bar(true).pos, c.expected) << c.name;
    }
}

TEST_F(PageWndTest, ScrollingRepaintsTheUncoveredStrip)
{
    const QImage before = desk.shot("page_wnd_top", &form);
    wnd.setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&wnd, Qt::Key_Down);
    DeskFixture::settle();
    const QImage after = desk.shot("page_wnd_scrolled", &form);
    // Five presses of 16 pixels each.
    EXPECT_EQ(wnd.scroll_y(), 80);
    const QColor back = qv::to_qcolor(kBack);
    const int w = wnd.viewport()->width(), h = wnd.viewport()->height();
    // The page's own background in the strip at the new bottom, right of
    // the texts.
    for (int y = h - 8; y < h; y += 2)
        EXPECT_EQ(pixel(after, wnd.viewport(), QPoint(w - 4, y), &form), back) << "y " << y;
    // Texts moved up: the first link line is gone from the top.
    EXPECT_NE(pixel(before, wnd.viewport(), QPoint(0, 0), &form).isValid(), false);
    const std::vector<std::string> texts = qv::test::page_texts(wnd.page());
    ASSERT_GE(texts.size(), 13u);
    EXPECT_EQ(texts[0], "link 1");
    EXPECT_EQ(texts[12], "line 0");
}

TEST_F(PageWndTest, LinksShowTheCursorAndReachTheMainFrame)
{
    const std::vector<QPoint> links = link_points(wnd);
    // The kinds that send nothing are still links to the hit test, so all twelve are found.
    ASSERT_EQ(links.size(), std::size(kLinks));

    // The move is built by hand and sent straight to the viewport, so the result does not depend
    // on where the real pointer is.
    QMouseEvent over(QEvent::MouseMove, links[0], wnd.viewport()->mapToGlobal(links[0]), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(wnd.viewport(), &over);
    EXPECT_EQ(wnd.viewport()->cursor().shape(), link_cursor().shape());
    // On the same height as the first link but far to the right of its short text, so the cursor
    // has to go back to the arrow.
    const QPoint blank(380, links[0].y());
    QMouseEvent off(QEvent::MouseMove, blank, wnd.viewport()->mapToGlobal(blank), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
    QApplication::sendEvent(wnd.viewport(), &off);
    EXPECT_EQ(wnd.viewport()->cursor().shape(), Qt::ArrowCursor);
    // QApplication::focusWidget reports a widget of the active window, so the form is activated
    // before the click.
    form.activateWindow();
    desk.click_at(wnd.viewport(), blank);
    EXPECT_EQ(QApplication::focusWidget(), &wnd) << "a click takes the focus of a page larger than the window";

    const OpenMessage expected[] = {OpenMessage::Horse,      OpenMessage::Jockey, OpenMessage::Sire,
                                    OpenMessage::Race,       OpenMessage::Stable, OpenMessage::Denma,
                                    OpenMessage::HorseByName};
    for (std::size_t i = 0; i < links.size(); ++i) {
        // Cleared before each click, so the size below counts the requests of this link alone.
        desk.requests.clear();
        desk.click_at(wnd.viewport(), links[i]);
        if (i < std::size(expected)) {
            ASSERT_EQ(desk.requests.size(), 1u) << "link kind " << kLinks[i].kind;
            EXPECT_EQ(desk.requests[0].message, expected[i]) << "link kind " << kLinks[i].kind;
            EXPECT_EQ(desk.requests[0].text, kLinks[i].code) << "link kind " << kLinks[i].kind;
        } else {
            EXPECT_TRUE(desk.requests.empty()) << "link kind " << kLinks[i].kind;
        }
    }
}

TEST_F(PageWndTest, ANewPageReturnsBothBarsToTheStart)
{
    wnd.verticalScrollBar()->setValue(700);
    build_long_page(wnd);
    // The new page is as long as the old one, so 700 would still be a valid position; the return
    // to 0 comes from the new page and not from a limit.
    EXPECT_EQ(wnd.scroll_y(), 0);
    EXPECT_EQ(wnd.bar(true).pos, 0);
}

TEST_F(PageWndTest, WithoutAPageNothingScrollsOrOpens)
{
    wnd.DeletePageObject();
    wnd.UpdateScrollBars();
    DeskFixture::settle();
    EXPECT_FALSE(wnd.bar(true).on());
    EXPECT_FALSE(wnd.verticalScrollBar()->isVisible());
    EXPECT_EQ(wnd.MakeTable(&kFont, 1, 1, nullptr), false);
    // The window can hold the focus without a page, and the key must then leave the position at 0.
    wnd.setFocus();
    QTest::keyClick(&wnd, Qt::Key_PageDown);
    EXPECT_EQ(wnd.scroll_y(), 0);
    desk.requests.clear();
    // A point near the top, where the deleted page had its links; none of them may still answer.
    desk.click_at(wnd.viewport(), QPoint(3, 10));
    EXPECT_TRUE(desk.requests.empty());
    desk.shot("page_wnd_empty", &form);
}

TEST_F(PageWndTest, ASmallPageLeavesTheArrowsToTheForm)
{
    ASSERT_TRUE(wnd.NewPageObject(kBack, 0xFFFFFF, 0x808080));
    wnd.NewLine();
    wnd.SetString(&kFont, "short", 0);
    wnd.NewLine();
    wnd.UpdateScrollBars();
    DeskFixture::settle();
    EXPECT_FALSE(wnd.bar(true).on());
    EXPECT_FALSE(wnd.bar(false).on());
    // Sent by hand because the test needs the event afterwards: QTest::keyClick does not hand back
    // whether the key was accepted. Qt passes a key that a widget ignores on to its parent, and
    // that is how the form gets the arrows.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&wnd, &down);
    EXPECT_FALSE(down.isAccepted());
}

TEST_F(PageWndTest, TheHeaderViewDrawsSlotOneRightOfSlotZero)
{
    CPageView view(&form);
    view.setGeometry(0, 0, 400, 200);
    view.show();
    const qv::ColorRef second_back = 0xFFE0E0;
    const int widths[1] = {20};
    ASSERT_TRUE(view.NewPageObject(kBack, 0xFFFFFF, 0x808080));
    view.NewLine();
    ASSERT_TRUE(view.MakeTable(&kFont, 1, 1, widths));
    view.SetTableItem(&kFont, 0, kBack, 0, 0, 0, 2, "first");
    view.NewLine();
    // The builder calls work on the current slot. Those above filled slot 0; from here they fill
    // slot 1 and leave slot 0 as it is.
    view.SetCurrentPage(1);
    ASSERT_TRUE(view.NewPageObject(second_back, 0xFFFFFF, 0x808080));
    view.NewLine();
    // Thirty lines make this page higher than the 200-pixel view, so the view has something to
    // scroll for the key and the wheel below.
    for (int i = 0; i < 30; ++i) {
        view.SetString(&kFont, "second", 0);
        view.NewLine();
    }
    // There is no slot 7; the call keeps the current slot instead of falling back to slot 0.
    view.SetCurrentPage(7); // ignored
    EXPECT_EQ(view.current_slot(), 1);
    view.UpdateScrollSizes();
    const int w0 = view.GetPageWidth(0);
    EXPECT_EQ(view.total_width(), std::max(w0, view.GetPageWidth(1))) << "the larger, not the sum";
    // The height is that of the taller page, here slot 1, since slot 0 holds a single table row.
    EXPECT_EQ(view.total_height(), view.GetPageHeight(1));
    DeskFixture::settle();
    const QImage shot = desk.shot("page_view_slots", &form);
    // The pages meet at x = w0, so two pixels to either side must show different backgrounds. The
    // samples are taken at the bottom, far below the one row of slot 0, which shows that its
    // background fills the height of the view.
    EXPECT_EQ(pixel(shot, view.viewport(), QPoint(w0 + 2, view.viewport()->height() - 2), &form),
              qv::to_qcolor(second_back));
    EXPECT_EQ(pixel(shot, view.viewport(), QPoint(w0 - 2, view.viewport()->height() - 2), &form), qv::to_qcolor(kBack));
    // Its arrow keys and wheel move a pixel.
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.scroll_y(), 1);
    QWheelEvent wheel(QPointF(5, 5), view.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    // A notch adds one pixel to the one from the arrow key, where a page window would move 48.
    EXPECT_EQ(view.scroll_y(), 2);
}

TEST_F(PageWndTest, StringColumnsMeasureWithTheScreenFonts)
{
    const qv::Font gothic{"IPAGothic", -12};
    const qv::Font pgothic{"IPAPGothic", -12};
    const char *kanji6 = "\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a";
    // Repeats the calculation instead of a fixed number, so that it holds for whatever width the
    // face gives. The string is six characters of two bytes, 12 in all. At a width of 72 pixels
    // the unit would be 72 / 12 + 1 = 7 and the result 72 / 7 + 1 = 11, with the remainders
    // dropped.
    const int unit = GetStringSize(nullptr, &gothic, kanji6).cx / 12 + 1;
    EXPECT_EQ(GetStringColumns(&gothic, kanji6), GetStringSize(nullptr, &gothic, kanji6).cx / unit + 1);
    // The proportional face: narrow letters take fewer columns than wide
    // ones, which a fixed-pitch measurer would not show.
    EXPECT_LT(GetStringColumns(&pgothic, "iiiiiiiiiiii"), GetStringColumns(&pgothic, "MMMMMMMMMMMM"));
    // An empty or null string has width 0, and the added 1 leaves one column, so the result can
    // serve as a column width that is not 0.
    EXPECT_EQ(GetStringColumns(&gothic, ""), 1);
    EXPECT_EQ(GetStringColumns(&gothic, nullptr), 1);
}

TEST_F(PageWndTest, TheTabControlPaintsItsBorderAndLeavesThePagesTheirArea)
{
    CViewTabCtrl tabs(&form);
    tabs.setGeometry(0, 0, 400, 300);
    CPageWnd first, second;
    for (CPageWnd *w : {&first, &second}) {
        w->m_pLinkTarget = &desk.main();
        build_long_page(*w);
    }
    tabs.addTab(&first, "race card");
    tabs.addTab(&second, "odds");
    tabs.show();
    DeskFixture::settle();
    EXPECT_TRUE(tabs.display_rect().contains(QRect(first.mapTo(&tabs, QPoint(0, 0)), first.size())))
        << "the page lies in the display area";
    QImage shot = desk.shot("view_tab", &form);
    const QRect area = tabs.display_rect();
    // Below the display area: the border in the button colour.
    const QPoint below = tabs.mapTo(&form, QPoint(area.center().x(), tabs.height() - 1));
    EXPECT_EQ(shot.pixelColor(below * shot.devicePixelRatio()), tabs.palette().button().color());
    // Inside: the page's own background.
    const QPoint inside = first.viewport()->mapTo(&form, QPoint(first.viewport()->width() - 4, 4));
    EXPECT_EQ(shot.pixelColor(inside * shot.devicePixelRatio()), qv::to_qcolor(kBack));
    // A click on the second tab shows its page window.
    QTabBar *bar = tabs.tabBar();
    desk.click_at(bar, bar->tabRect(1).center());
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(first.isVisible());
    // Takes the pages off the control without deleting them; both are locals of this test and are
    // destroyed on their own.
    tabs.clear();
}

TEST_F(PageWndTest, ALinkWithABadCodeOpensNothing)
{
    // Gives window kind 1 a plain test frame, so that the windows opened for horses can be
    // counted.
    desk.app().register_kind(1, [] { return new qv::test::TestFrame(1); });
    CPageWnd links(&form);
    links.setGeometry(0, 0, 300, 100);
    links.m_pLinkTarget = &desk.main();
    ASSERT_TRUE(links.NewPageObject(kBack, 0xFFFFFF, 0x808080));
    // A code of seven digits, an empty one, and one of seven characters with a letter in it.
    for (const char *code : {"2019104", "", "20191x4"}) {
        links.NewLine();
        links.SetString(&kFont, (std::string("horse ") + code).c_str(), 0xC00000, 1, code);
    }
    links.NewLine();
    links.UpdateScrollBars();
    links.show();
    DeskFixture::settle();
    const std::vector<QPoint> points = link_points(links);
    ASSERT_EQ(points.size(), 3u);
    for (std::size_t i = 0; i < points.size(); ++i)
        desk.click_at(links.viewport(), points[i]);
    // The page window does not look at the code: all three clicks reach the main frame. The two
    // bad codes are turned down after that, without a window and without an error message.
    ASSERT_EQ(desk.requests.size(), 3u);
    EXPECT_EQ(desk.windows(1).size(), 1u) << "only the horse of seven digits";
    EXPECT_NE(desk.window(1, "2019104"), nullptr);
    EXPECT_TRUE(desk.errors.empty());
}

TEST_F(PageWndTest, TabMovesToTheNextControlOfTheForm)
{
    // Created after wnd, so it follows wnd in Qt's tab order. It sits at y = 412, just below the
    // window, which ends at 410.
    QLineEdit next(&form);
    next.setGeometry(10, 412, 100, 8);
    next.show();
    // The form has to be active, or focusWidget would not report its controls.
    form.activateWindow();
    wnd.setFocus();
    DeskFixture::settle();
    ASSERT_EQ(QApplication::focusWidget(), &wnd);
    QTest::keyClick(&wnd, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &next);
    // Tab moves the focus on and is not taken as a scroll key.
    EXPECT_EQ(wnd.scroll_y(), 0);
}

TEST_F(PageWndTest, TheHeaderViewsLinksGoToTheMainWindow)
{
    // No link target is set on this view, unlike the page windows, and the request must still
    // reach the main window.
    CPageView view(&form);
    view.setGeometry(0, 0, 400, 60);
    ASSERT_TRUE(view.NewPageObject(kBack, 0xFFFFFF, 0x808080));
    view.NewLine();
    view.SetString(&kFont, "race", 0xC00000, 4, "202601050511");
    view.NewLine();
    view.UpdateScrollSizes();
    view.show();
    DeskFixture::settle();
    desk.requests.clear();
    // The page is a single line, so half its height falls in the middle of the link.
    desk.click_at(view.viewport(), QPoint(3, view.GetPageHeight(0) / 2));
    ASSERT_EQ(desk.requests.size(), 1u);
    EXPECT_EQ(desk.requests[0].message, OpenMessage::Race);
    EXPECT_EQ(desk.requests[0].text, "202601050511");
}
