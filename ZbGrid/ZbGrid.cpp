// The grid on the screen: Qt events become the model's mouse, key and scroll
// operations; the model's changes become updates, pixel scrolls and scroll
// bar ranges. No exception enters Qt's event loop: a handler without memory
// does nothing (a paint draws what it could). Compiled with UTF-8 literals:
// it holds no Japanese text.
#include "ZbGrid/ZbGrid.h"

#include "qvutil/boundary.h"
#include "platform/qt_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {

// Puts the window-free grid model behind a scroll area's viewport. Pointer handlers round the
// event position to whole viewport pixels, pass it to the model, and then have the cursor redrawn
// from the pointer mode the model settled on. In the other direction the model calls the virtual
// hooks overridden here, which repaint, shift pixels already drawn or reload the scroll bars. The
// two directions meet at the scroll bars: setting them from the model can call scrollContentsBy
// again, so syncing_bars_ marks that span and the handler returns at once.
std::optional<qv::grid::Key> grid_key(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return qv::grid::Key::Enter;
    case Qt::Key_PageUp: return qv::grid::Key::PageUp;
    case Qt::Key_PageDown: return qv::grid::Key::PageDown;
    case Qt::Key_End: return qv::grid::Key::End;
    case Qt::Key_Home: return qv::grid::Key::Home;
    case Qt::Key_Left: return qv::grid::Key::Left;
    case Qt::Key_Up: return qv::grid::Key::Up;
    case Qt::Key_Right: return qv::grid::Key::Right;
    case Qt::Key_Down: return qv::grid::Key::Down;
    default: return std::nullopt;
    }
}

} // namespace

CZbGrid::CZbGrid(QWidget *parent)
    : QAbstractScrollArea(parent), screen_measurer_(std::make_unique<qv::QtTextMeasurer>(viewport()))
{
    // The measurer has to be in place before MeasureHeights below; without one, texts measure 0
    // and the row heights keep their defaults. The model holds a plain pointer, and
    // screen_measurer_ owns the object.
    SetTextMeasurer(screen_measurer_.get());
    SetImageSizes(&qv::ImageRegistry::global());
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The thumb is followed on release only.
    horizontalScrollBar()->setTracking(false);
    verticalScrollBar()->setTracking(false);
    // Without tracking, Qt sends moves only while a button is down, and the link and resize
    // cursors would not follow a bare hover.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background before a paint, so Draw has to cover the whole update
    // rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    MeasureHeights();
    SetClientSize(viewport()->width(), viewport()->height());
}

CZbGrid::~CZbGrid() = default;

void CZbGrid::Refresh() { viewport()->update(); }

void CZbGrid::SetAutoDelete(bool on) { setAttribute(Qt::WA_DeleteOnClose, on); }

void CZbGrid::PaintTo(QPainter &painter, const QRect &update)
{
    qv::QtCanvas canvas(painter);
    // QRect's right() and bottom() name the last pixel inside, while the model's rectangle ends
    // one past it: left 10 and width 20 give right() 29, passed as 30.
    Draw(canvas, {update.left(), update.top(), update.right() + 1, update.bottom() + 1});
}

void CZbGrid::paintEvent(QPaintEvent *e)
{
    QPainter painter(viewport());
    qv::no_throw_void([&] { PaintTo(painter, e->rect()); });
}

void CZbGrid::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    qv::no_throw_void([&] { SetClientSize(viewport()->width(), viewport()->height()); });
}

// The deltas are ignored, and the base class is not called. Both bars' values go to the model as
// absolute thumb positions, and any repaint comes back through the model's display hooks.
void CZbGrid::scrollContentsBy(int, int)
{
    // The scroll bars moved by the user; the model decides what that means.
    if (syncing_bars_)
        return;
    qv::no_throw_void([&] {
        HScroll(qv::grid::Scroll::Thumb, 0, horizontalScrollBar()->value());
        VScroll(qv::grid::Scroll::Thumb, 0, verticalScrollBar()->value());
    });
}

void CZbGrid::ScrollStateChanged()
{
    // Changing a range can clamp the bar's value and so report a move. Without the flag the model
    // would be told to scroll to a position from half-updated bars.
    syncing_bars_ = true;
    // The vertical page is the number of rows that fit the client height, less one: 340 pixels
    // with rows of 17 give 20 - 1 = 19. The inner max guards the division against zero, the outer
    // one keeps a page of at least 1 in a very low window.
    struct Bar {
        QScrollBar *bar;
        int min, max, value, page;
    } bars[] = {
        {horizontalScrollBar(), HScrollMin(), HScrollMax(), static_cast<int>(FirstScrolledCol()), 5},
        {verticalScrollBar(), VScrollMin(), VScrollMax(), static_cast<int>(TopRow()),
         std::max(1, ClientHeight() / std::max(1, RowHeight()) - 1)},
    };
    for (const Bar &b : bars) {
        // The range goes before the value, because setValue clamps to the range in force: a new
        // position past the old maximum would be cut short.
        b.bar->setRange(b.min, b.max);
        b.bar->setPageStep(b.page);
        b.bar->setSingleStep(1);
        b.bar->setValue(b.value);
        // Equal limits mean there is nothing to scroll; the bar stays visible under the always-on
        // policy but is disabled.
        b.bar->setEnabled(b.max > b.min);
    }
    syncing_bars_ = false;
}

void CZbGrid::Invalidate() { viewport()->update(); }

void CZbGrid::InvalidateRect(const qv::Rect &r)
{
    // The model's right and bottom edges are exclusive, so plain differences give the width and
    // height.
    if (!r.empty())
        viewport()->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void CZbGrid::ScrollPixels(int dx, int dy)
{
    int w = ClientWidth(), h = ClientHeight();
    if (dy) {
        int top = HeaderHeight();
        // Once the shift is as large as the data area, no drawn pixel can be reused. With a client
        // height of 340 and a header of 17 the area is 323 pixels: a dy of -323 repaints it, a dy
        // of -34 moves it and leaves Qt to repaint the uncovered strip.
        if (std::abs(dy) >= h - top)
            viewport()->update(0, top, w, h - top);
        else
            viewport()->scroll(0, dy, QRect(0, top, w, h - top));
    }
    if (dx) {
        int left = 0;
        // The frozen columns' widths add up to the left edge of the area that moves, so those
        // columns stay put.
        for (long c = 0; c < GetFixColCount(); ++c)
            left += static_cast<int>(GetColWidth(c));
        if (std::abs(dx) >= w - left)
            viewport()->update(left, 0, w - left, h);
        else
            viewport()->scroll(dx, 0, QRect(left, 0, w - left, h));
    }
}

void CZbGrid::CaptureMouse(bool on)
{
    // A pressed button keeps the mouse on the viewport already.
    if (!on)
        viewport()->releaseMouse();
}

void CZbGrid::TakeFocus() { setFocus(Qt::MouseFocusReason); }

bool CZbGrid::event(QEvent *e)
{
    // The grid's keys stay with the grid inside dialogs and forms.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut. The condition must match the one in keyPressEvent, or a key would
        // be withheld from its shortcut and then not used by the grid. Shift does not exclude a
        // key; Ctrl and Alt do.
        if (grid_key(k->key()) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void CZbGrid::keyPressEvent(QKeyEvent *e)
{
    std::optional<qv::grid::Key> key = grid_key(e->key());
    if (!key || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    qv::no_throw_void([&] { KeyDown(*key); });
    e->accept();
}

void CZbGrid::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    qv::no_throw_void([&] { SetFocusState(true); });
}

void CZbGrid::focusOutEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusOutEvent(e);
    qv::no_throw_void([&] { SetFocusState(false); });
}

void CZbGrid::UpdateCursor()
{
    switch (PointerMode()) {
    case qv::grid::Pointer::Link: viewport()->setCursor(Qt::PointingHandCursor); break;
    case qv::grid::Pointer::Resize: viewport()->setCursor(Qt::SplitHCursor); break;
    case qv::grid::Pointer::Normal: viewport()->unsetCursor(); break;
    }
}

void CZbGrid::mousePressEvent(QMouseEvent *e)
{
    QPoint p = e->position().toPoint();
    qv::no_throw_void([&] {
        // Other buttons reach no model operation, yet the event is accepted below and so does not
        // travel on to the parent.
        if (e->button() == Qt::LeftButton)
            LButtonDown(p.x(), p.y());
        else if (e->button() == Qt::RightButton)
            RButtonDown(p.x(), p.y());
    });
    UpdateCursor();
    e->accept();
}

void CZbGrid::mouseReleaseEvent(QMouseEvent *e)
{
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        qv::no_throw_void([&] { LButtonUp(p.x(), p.y()); });
    UpdateCursor();
    e->accept();
}

// Qt sends this in place of the second press, so the model sees press, release, double click,
// release.
void CZbGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        qv::no_throw_void([&] { LButtonDblClk(p.x(), p.y()); });
    UpdateCursor();
    e->accept();
}

void CZbGrid::mouseMoveEvent(QMouseEvent *e)
{
    QPoint p = e->position().toPoint();
    // For a move, button() is always NoButton; whether the left button is held has to be read from
    // buttons().
    qv::no_throw_void([&] { MouseMove(p.x(), p.y(), e->buttons() & Qt::LeftButton); });
    UpdateCursor();
}

void CZbGrid::leaveEvent(QEvent *e)
{
    QAbstractScrollArea::leaveEvent(e);
    // This resets the pointer mode, so UpdateCursor then removes the link or resize cursor.
    MouseLeave();
    UpdateCursor();
}

void CZbGrid::wheelEvent(QWheelEvent *e)
{
    // A notch is 120; each scrolls three lines. Some platforms turn a wheel
    // with Shift into a horizontal one.
    QPoint d = e->angleDelta();
    bool shift = (e->modifiers() & Qt::ShiftModifier) || (d.y() == 0 && d.x() != 0);
    // Fine-grained wheels send parts of a notch, so the remainder is kept between events: three
    // deltas of 50 add up to 150, which scrolls once and leaves 30. Vertical and horizontal turns
    // share the same remainder.
    wheel_rest_ += d.y() != 0 ? d.y() : d.x();
    while (std::abs(wheel_rest_) >= 120) {
        bool away = wheel_rest_ > 0;
        wheel_rest_ += away ? -120 : 120;
        qv::no_throw_void([&] { MouseWheel(away, shift); });
    }
    e->accept();
}
