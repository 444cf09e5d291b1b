// ZbGrid: the grid control. A table of text cells with one header row (row
// 0), data rows below it, frozen columns at the left, a current-cell frame
// that follows the mouse and the arrow keys, sorting by a column, and paged
// text printing.
//
// Contract:
// - Cells are stored in the grid (SetItem) or, in owner-data mode, asked of
//   the owner through qv::grid::GridOwner::OnGetCellData each time one is
//   needed; the query and click records are valid only during the call. The
//   owner is whoever calls Init and must outlive the grid's use of it.
// - Rows and columns count from 0; "row" is a storage index except where a
//   display row is named. The row count includes the header row.
// - Results follow the system's rule: 1 done, 0 refused. Nothing reports
//   errors otherwise; out-of-range rows and columns are ignored. Exhausted
//   memory makes SetItem, Sort and PrintInit return 0 with the grid as it
//   was, and never leaves the widget's event handlers.
// - Texts are CP932 bytes. A cell's kind says whether its text is drawn as
//   text, as a bar ("#n") or as a picture ("##" and the hexadecimal id of an
//   image of qv::ImageRegistry); a text is never taken for a drawing code.
// - Colours are COLORREF values (0x00BBGGRR); 0xFFFFFF as a back colour means
//   no fill; 0x80000000 plus an index is a system colour.
// - Everything runs on the GUI thread; owner handlers run inside the grid's
//   calls.
#ifndef ZBGRID_ZBGRID_H
#define ZBGRID_ZBGRID_H

#include "ZbGrid/grid_model.h"

#include <QAbstractScrollArea>

#include <memory>

class QPainter;

// The widget has no signals of its own: it speaks to its owner through
// qv::grid::GridOwner. Files that include this header pull in Qt's object
// headers and so compile with UTF-8 literals (see qv_exec_charset_utf8).
class CZbGrid : public QAbstractScrollArea, public qv::grid::GridModel {
public:
    explicit CZbGrid(QWidget *parent = nullptr);
    ~CZbGrid() override;

    void Refresh() override;

    // The grid deletes itself once its window is closed.
    void SetAutoDelete(bool on);

    // Paints the part `update` of the client area, as a paint event does.
    void PaintTo(QPainter &painter, const QRect &update);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void leaveEvent(QEvent *e) override;

    void Invalidate() override;
    void InvalidateRect(const qv::Rect &r) override;
    void ScrollStateChanged() override;
    void ScrollPixels(int dx, int dy) override;
    void CaptureMouse(bool on) override;
    void TakeFocus() override;

private:
    void UpdateCursor();

    std::unique_ptr<qv::TextMeasurer> screen_measurer_;
    bool syncing_bars_ = false;
    int wheel_rest_ = 0;
};

#endif
