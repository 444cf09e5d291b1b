// CPageView and CPageWnd: Qt's events mapped to the page layer; painting
// through qv::QtCanvas over the viewport.
#include "qvdesk/page_view.h"

#include "qvdesk/app.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/page_link.h"
#include "qvdesk/resources.h"
#include "qvdesk/wait_wnd.h"
#include "platform/qt_canvas.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace qv::desk {

namespace {

// Connects Qt's events on a viewport to the drawing, scrolling and links of pages. PageScrollArea
// handles the events and asks its virtual methods what to draw, how a point maps to the page and
// where a scroll leads. Keys and wheel go through run_scroll, which sets the scroll bar; Qt
// answers with scrollContentsBy, which moves the pixels. CPageView reads its positions from the
// bars, while CPageWnd keeps them in h_ and v_ as well, and the two have to stay equal. Adding
// content to a page does not change the bar ranges, so UpdateScrollSizes or UpdateScrollBars has
// to follow it.
std::optional<ScrollKey> scroll_key(int key)
{
    switch (key) {
    case Qt::Key_PageUp: return ScrollKey::page_up;
    case Qt::Key_PageDown: return ScrollKey::page_down;
    case Qt::Key_End: return ScrollKey::end;
    case Qt::Key_Home: return ScrollKey::home;
    case Qt::Key_Left: return ScrollKey::left;
    case Qt::Key_Up: return ScrollKey::up;
    case Qt::Key_Right: return ScrollKey::right;
    case Qt::Key_Down: return ScrollKey::down;
    default: return std::nullopt;
    }
}

// Only these four keys can be handed back to the form by wants_arrows; the paging keys, Home and
// End stay with the window even when nothing can scroll.
bool is_arrow(ScrollKey key)
{
    return key == ScrollKey::left || key == ScrollKey::up || key == ScrollKey::right || key == ScrollKey::down;
}

// The range has to be set before the value, because QScrollBar cuts a value to the range it has at
// that moment.
void set_bar(QScrollBar *bar, int maximum, int page, int line, int pos)
{
    bar->setRange(0, std::max(0, maximum));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(line);
    bar->setValue(pos);
}

} // namespace

// ---- PageScrollArea ---------------------------------------------------------

PageScrollArea::PageScrollArea(QWidget *parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The pages paint their own background, every pixel of the paint
    // rectangle: no erase, so scrolling does not flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Without tracking, Qt reports moves only while a button is down, and the cursor would not
    // change when it merely passes over a link.
    viewport()->setMouseTracking(true);
}

int PageScrollArea::scroll_x() const { return horizontalScrollBar()->value(); }
int PageScrollArea::scroll_y() const { return verticalScrollBar()->value(); }

void PageScrollArea::run_scroll(const ScrollRequest &request, bool ctrl)
{
    QScrollBar *bar = request.vertical ? verticalScrollBar() : horizontalScrollBar();
    // scroll_to only computes; the change of the bar's value is what moves the view, the same way
    // as when the user drags the bar.
    const int pos = scroll_to(request, ctrl);
    // scrollContentsBy moves the pixels; the uncovered strip is painted with
    // the next update.
    if (pos != bar->value())
        bar->setValue(pos);
}

void PageScrollArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect rect = event->rect();
    bool drawn = false;
    {
        // The inner scope ends the canvas before the painter is used directly for the fill.
        qv::QtCanvas canvas(painter);
        drawn = draw(canvas, rect);
    }
    // Without a page the area shows the window colour, not old pixels.
    if (!drawn)
        painter.fillRect(rect, palette().window());
}

void PageScrollArea::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void PageScrollArea::keyPressEvent(QKeyEvent *event)
{
    const std::optional<ScrollKey> key = scroll_key(event->key());
    if (!key || (is_arrow(*key) && !wants_arrows())) {
        event->ignore(); // to the owning form
        return;
    }
    run_scroll(key_request(*key), event->modifiers() & Qt::ControlModifier);
    event->accept();
}

void PageScrollArea::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // A purely sideways wheel counts as if Shift were held: x = -120 with y = 0 scrolls right.
    // When both axes are set, y decides.
    const bool shift = (event->modifiers() & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0);
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // An event without movement has to be dropped here, since wheel_request would turn a delta of
    // 0 into a line up.
    if (delta != 0)
        run_scroll(wheel_request(delta, shift, m_nWheelStep), event->modifiers() & Qt::ControlModifier);
    event->accept();
}

void PageScrollArea::update_cursor(QPoint point)
{
    PageObject *page = link_page();
    if (!page)
        return;
    // Links are looked up in page coordinates, so the viewport point has to be shifted by the
    // scroll position first.
    const PagePoint p = page_point(point);
    if (IsLinkPoint(page, p.x, p.y))
        viewport()->setCursor(link_cursor());
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

void PageScrollArea::mouseMoveEvent(QMouseEvent *event)
{
    update_cursor(event->position().toPoint());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void PageScrollArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        update_cursor(event->position().toPoint());
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void PageScrollArea::mousePressEvent(QMouseEvent *event)
{
    // Stands before the button test, so it runs for every mouse button.
    before_click();
    if (event->button() == Qt::LeftButton) {
        PageObject *page = link_page();
        const PagePoint p = page_point(event->position().toPoint());
        PageLinkData link{};
        // can_send comes before send because both versions of send use their target without
        // checking it. It also keeps the wait window from appearing when no one receives requests.
        if (page && can_send() && GetLinkData(page, p.x, p.y, &link)) {
            // Lives until the end of the block and so spans the whole call of send.
            CWaitWnd wait(this);
            follow_link(link, [this](const OpenChild &r) { return send(r); });
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// ---- CPageView --------------------------------------------------------------

CPageView::CPageView(QWidget *parent) : PageScrollArea(parent) { setFrameShape(QFrame::NoFrame); }

void CPageView::SetCurrentPage(int slot)
{
    if (valid(slot))
        m_nCurPage = slot;
}

void CPageView::UpdateScrollSizes()
{
    total_w_ = total_h_ = 0;
    for (const PageSlot &s : m_pPage) {
        total_w_ = std::max(total_w_, s.GetPageWidth());
        total_h_ = std::max(total_h_, s.GetPageHeight());
    }
    apply_sizes();
}

void CPageView::apply_sizes()
{
    const QSize client = viewport()->size();
    const ViewAxis h{total_w_, client.width(), scroll_x()};
    const ViewAxis v{total_h_, client.height(), scroll_y()};
    // A position past the new limit is pulled back: with a total of 1000 and a client grown from
    // 300 to 500, position 700 becomes 500.
    set_bar(horizontalScrollBar(), h.limit(), h.page(), 1, std::min(h.pos, h.limit()));
    set_bar(verticalScrollBar(), v.limit(), v.page(), 1, std::min(v.pos, v.limit()));
}

void CPageView::resizeEvent(QResizeEvent *event)
{
    PageScrollArea::resizeEvent(event);
    // Showing or hiding a bar changes the viewport size, which leads back here, so both directions
    // are worked out again for the final client size.
    apply_sizes();
}

PagePoint CPageView::page_point(QPoint p) const { return {p.x() + scroll_x(), p.y() + scroll_y()}; }

bool CPageView::draw(qv::Canvas &canvas, const QRect &rect)
{
    // Slot 0 is required: without it nothing is drawn, even if slot 1 has a page, and paintEvent
    // fills the area.
    PageObject *first = m_pPage[0].page();
    if (!first)
        return false;
    const int sx = scroll_x(), sy = scroll_y();
    DrawPage(&canvas, rect.x(), rect.y(), rect.width(), rect.height(), sx, sy, first);
    if (PageObject *second = m_pPage[1].page()) {
        // The second page stands to the right of the first.
        const int left = std::max(rect.left(), m_pPage[0].GetPageWidth() - sx);
        // One past the last pixel, unlike QRect::right(). With a first page 300 wide, sx 100 and a
        // paint rectangle from 0 to 500, left is 200 and the strip 300 wide; the offset sx - 300 =
        // -200 puts the second page's left edge at 200.
        const int right = rect.x() + rect.width();
        if (left < right)
            DrawPage(&canvas, left, rect.y(), right - left, rect.height(), sx - m_pPage[0].GetPageWidth(), sy, second);
    }
    return true;
}

int CPageView::scroll_to(const ScrollRequest &request, bool) const
{
    const QSize client = viewport()->size();
    if (request.vertical)
        return page_view_scroll({total_h_, client.height(), scroll_y()}, request);
    return page_view_scroll({total_w_, client.width(), scroll_x()}, request);
}

bool CPageView::can_send() const
{
    const CQvDeskApp *app = CQvDeskApp::instance();
    return app && app->main_frame();
}

int CPageView::send(const OpenChild &request) { return CQvDeskApp::instance()->main_frame()->open(request); }

// ---- CPageWnd ---------------------------------------------------------------

CPageWnd::CPageWnd(QWidget *parent) : PageScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // A virtual call from a constructor does not reach a derived class, so content_size is
    // CPageWnd's own here and both bars start off. Create repeats the update, when a derived
    // content_size does apply.
    UpdateScrollBars();
}

bool CPageWnd::Create(QWidget *parent, int id)
{
    setParent(parent);
    if (id)
        setObjectName(QString("page%1").arg(id));
    setGeometry(QRect());
    // Qt hides a widget when its parent changes, so it has to be shown again.
    show();
    UpdateScrollBars();
    return true;
}

// Hides the method of PageSlot, which is not virtual: a call through a PageSlot reference would
// replace the page but leave the bars where they were.
bool CPageWnd::NewPageObject(qv::ColorRef back, qv::ColorRef light, qv::ColorRef shadow, const char *background)
{
    PageSlot::DeletePageObject();
    // Only the positions are reset. The ranges still belong to the old page until UpdateScrollBars
    // is called after the new one is filled.
    h_.pos = v_.pos = 0;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // Only schedules the repaint, so the page can still be filled before control returns to the
    // event loop.
    viewport()->update();
    return PageSlot::NewPageObject(back, light, shadow, background);
}

void CPageWnd::UpdateScrollBars()
{
    const QSize client = viewport()->size();
    const qv::Size content = content_size();
    // Both structures are set before either bar is touched, because changing a bar can call
    // scrollContentsBy or resizeEvent, which use them. Content 1000 wide in a client of 300 gives
    // the bar a range of 0 to 700; a direction that fits gives 0 to 0.
    h_ = page_wnd_bar(client.width(), content.cx, h_.pos);
    v_ = page_wnd_bar(client.height(), content.cy, v_.pos);
    set_bar(horizontalScrollBar(), h_.max - h_.page, h_.page, 16, h_.pos);
    set_bar(verticalScrollBar(), v_.max - v_.page, v_.page, 16, v_.pos);
}

void CPageWnd::resizeEvent(QResizeEvent *event)
{
    PageScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CPageWnd::scrollContentsBy(int dx, int dy)
{
    // Copies the bar's value before the pixels move, because draw and page_point work from h_ and
    // v_; with the old position the uncovered strip would be painted from the wrong part of the
    // page.
    if (dx)
        h_.pos = scroll_x();
    if (dy)
        v_.pos = scroll_y();
    PageScrollArea::scrollContentsBy(dx, dy);
}

PagePoint CPageWnd::page_point(QPoint p) const { return page_wnd_point(p.x(), p.y(), h_, v_); }

bool CPageWnd::draw(qv::Canvas &canvas, const QRect &rect)
{
    if (!page())
        return false;
    DrawPage(&canvas, rect.x(), rect.y(), rect.width(), rect.height(), h_.pos, v_.pos, page());
    return true;
}

int CPageWnd::scroll_to(const ScrollRequest &request, bool ctrl) const
{
    const qv::Size content = content_size();
    // Without content the held position is returned unchanged, so run_scroll leaves the bar alone.
    if (content.cx == 0 && content.cy == 0)
        return request.vertical ? v_.pos : h_.pos;
    return page_wnd_scroll(request.vertical ? v_ : h_, request, ctrl);
}

int CPageWnd::send(const OpenChild &request) { return m_pLinkTarget->open(request); }

void CPageWnd::before_click()
{
    // The same test as wants_arrows: focus is requested here only when there is something to
    // scroll.
    if (h_.on() || v_.on())
        setFocus(Qt::MouseFocusReason);
}

QSplitter *make_header_splitter(QWidget *frame, CPageView *&header)
{
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, frame);
    layout->addWidget(splitter);
    // Creating the view with the splitter as parent makes it the first pane, and the splitter owns
    // it. Widgets the caller adds to the returned splitter later come below it.
    header = new CPageView(splitter);
    header->setObjectName("header");
    return splitter;
}

} // namespace qv::desk
