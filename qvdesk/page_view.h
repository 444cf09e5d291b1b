// The page windows of the main program (private to qvdesk): CPageView, the
// header view of a feature window (three page slots, slot 1 drawn to the
// right of slot 0), and CPageWnd, the scrolling window of one page on a tab
// of a form and the base of the tab-page windows. Both hold, draw, scroll
// and forward: the pages are the page library's, the scroll steps those of
// page_scroll.h, and a click on a link sends the open request of its kind
// (page_link.h) under CWaitWnd. Scrolling moves the pixels already drawn and
// paints only the uncovered strip; nothing erases the background. ASCII
// only (Qt).
#ifndef QVDESK_PAGE_VIEW_H
#define QVDESK_PAGE_VIEW_H

#include "qvdesk/open_request.h"
#include "qvdesk/page_builder.h"
#include "qvdesk/page_scroll.h"

#include <QAbstractScrollArea>

class QSplitter;

#include <functional>
#include <optional>

namespace qv {
class Canvas;
}

namespace qv::desk {

class CMainFrame;

// What the two windows share: the mapping of Qt's paint, key, wheel and
// mouse events to the page layer. Not used on its own.
class PageScrollArea : public QAbstractScrollArea {
public:
    explicit PageScrollArea(QWidget *parent);

    // Scroll positions (pixels).
    int scroll_x() const;
    int scroll_y() const;
    // Runs one scroll message as the keys and the wheel send it.
    void run_scroll(const ScrollRequest &request, bool ctrl = false);

    int m_nWheelStep = 3;

protected:
    // The page under a point of the viewport, in page coordinates; null
    // without a page.
    virtual PageObject *link_page() const = 0;
    virtual PagePoint page_point(QPoint viewport_point) const = 0;
    // Draws the paint rectangle (viewport coordinates) of the pages; false
    // when there is nothing to draw.
    virtual bool draw(qv::Canvas &canvas, const QRect &rect) = 0;
    virtual int scroll_to(const ScrollRequest &request, bool ctrl) const = 0;
    // Whether the arrow keys are the window's (else they go to the form).
    virtual bool wants_arrows() const { return true; }
    // Sends a link's request; false when no one receives them.
    virtual bool can_send() const = 0;
    virtual int send(const OpenChild &request) = 0;
    // Called first by a left click (a page window takes the focus).
    virtual void before_click() {}

    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void update_cursor(QPoint point);
};

class CPageView : public PageScrollArea {
public:
    explicit CPageView(QWidget *parent = nullptr);

    // Slot 0, 1 or 2 becomes current; other values are ignored.
    void SetCurrentPage(int slot);
    int current_slot() const { return m_nCurPage; }
    PageSlot &slot(int index) { return m_pPage[index]; }
    const PageSlot &slot(int index) const { return m_pPage[index]; }

    // Builders on the current slot (page_builder.h).
    bool NewPageObject(qv::ColorRef back, qv::ColorRef light, qv::ColorRef shadow, const char *background = nullptr)
    {
        return cur().NewPageObject(back, light, shadow, background);
    }
    void DeletePageObject() { cur().DeletePageObject(); }
    int GetPageWidth(int slot) const { return valid(slot) ? m_pPage[slot].GetPageWidth() : 0; }
    int GetPageHeight(int slot) const { return valid(slot) ? m_pPage[slot].GetPageHeight() : 0; }
    int NewLine() { return cur().NewLine(); }
    bool MakeTable(const qv::Font *font, int rows, int columns, const int *widths)
    {
        return cur().MakeTable(font, rows, columns, widths);
    }
    int SetTableItem(const qv::Font *font, qv::ColorRef text, qv::ColorRef back, int column, int row, int align,
                     int border, const char *item, int link = 0, const char *code1 = nullptr)
    {
        return cur().SetTableItem(font, text, back, column, row, align, border, item, link, code1);
    }
    int SetTableItemEx(const qv::Font *font, qv::ColorRef text, qv::ColorRef back, int first_column, int last_column,
                       int row, int align, int border, const char *item, int link = 0, const char *code1 = nullptr)
    {
        return cur().SetTableItemEx(font, text, back, first_column, last_column, row, align, border, item, link, code1);
    }
    int SetString(const qv::Font *font, const char *text, qv::ColorRef color = 0, int link = 0,
                  const char *code1 = nullptr)
    {
        return cur().SetString(font, text, color, link, code1);
    }
    // The scroll sizes: the largest width and height of the pages (not
    // their sum), 1-pixel lines, a tenth of the size a page.
    void UpdateScrollSizes();
    int total_width() const { return total_w_; }
    int total_height() const { return total_h_; }

protected:
    PageObject *link_page() const override { return m_pPage[0].page(); }
    PagePoint page_point(QPoint p) const override;
    bool draw(qv::Canvas &canvas, const QRect &rect) override;
    int scroll_to(const ScrollRequest &request, bool ctrl) const override;
    bool can_send() const override;
    int send(const OpenChild &request) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static bool valid(int slot) { return slot >= 0 && slot < 3; }
    PageSlot &cur() { return m_pPage[m_nCurPage]; }
    void apply_sizes();

    PageSlot m_pPage[3];
    int m_nCurPage = 0;
    int total_w_ = 0;
    int total_h_ = 0;
};

class CPageWnd : public PageScrollArea, public PageSlot {
public:
    explicit CPageWnd(QWidget *parent = nullptr);

    // Makes it a child of parent with an empty rectangle (the owner moves
    // it), a sunken edge and a place in the tab order.
    bool Create(QWidget *parent, int id = 0);
    // Deletes the previous page, returns both bars to 0 and makes the page.
    bool NewPageObject(qv::ColorRef back, qv::ColorRef light, qv::ColorRef shadow, const char *background = nullptr);
    // Sets both bars from the page and client sizes: on only in a direction
    // where the page is larger than the client.
    void UpdateScrollBars();
    ScrollBarInfo bar(bool vertical) const { return vertical ? v_ : h_; }

    // The main window that receives the requests of links (null: none).
    CMainFrame *m_pLinkTarget = nullptr;

protected:
    // The size the bars scroll over: the page's; a window that paints its
    // own content gives that size (and draws it in draw).
    virtual qv::Size content_size() const { return {GetPageWidth(), GetPageHeight()}; }
    PageObject *link_page() const override { return page(); }
    PagePoint page_point(QPoint p) const override;
    bool draw(qv::Canvas &canvas, const QRect &rect) override;
    int scroll_to(const ScrollRequest &request, bool ctrl) const override;
    bool wants_arrows() const override { return h_.on() || v_.on(); }
    bool can_send() const override { return m_pLinkTarget != nullptr; }
    int send(const OpenChild &request) override;
    void before_click() override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    ScrollBarInfo h_, v_;
};

// A window's client of a header page over what follows: one vertical
// splitter filling frame, its first pane the header (object name "header").
QSplitter *make_header_splitter(QWidget *frame, CPageView *&header);

} // namespace qv::desk

#endif
