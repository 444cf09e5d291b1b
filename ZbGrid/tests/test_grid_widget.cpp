// The grid as a widget, headless: clicks, keys, the wheel and scroll bars
// reach the model, and paints reach the screen. Compiled with UTF-8 literals
// (Qt's object headers), so its texts are ASCII.
#include "ZbGrid/ZbGrid.h"

#include "platform/tests/qt_test_app.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using qv::grid::GridModel;
using qv::grid::GridOwner;
using qv::grid::kNoFill;
using qv::grid::Pointer;

namespace {

// A result list as the search windows keep it: the grid asks for every cell
// and a header click sorts by that column.
class ResultView : public GridOwner {
public:
    // The id serves as the grid's row id and comes back with each query and click. The code
    // doubles as the second text of the name cell.
    struct Horse {
        int id;
        std::string name;
        std::string prize;
        std::string code;
    };
    std::vector<Horse> horses{{11, "Mihoshinzan", "500", "1000011"},
                              {12, "Ines Fujin", "30", "1000012"},
                              {13, "Sakura Chiyono O", "4000", "1000013"},
                              {14, "Winning Ticket", "9", "1000014"},
                              {15, "Narita Brian", "120", "1000015"}};
    std::vector<ZbGridClickInfo> data_clicks;
    std::vector<std::string> clicked_codes;
    int header_clicks = 0;

    // The query names a row by its id and not by its place on the screen, so a sort changes
    // nothing here. Id 0 is the header; for an id without a horse the query is left as it came.
    void OnGetCellData(GridModel &, ZbGridCellQuery &q) override
    {
        static const char *const titles[] = {"Name", "Prize", "Code"};
        if (q.row_id == 0) {
            q.SetCellData(titles[q.column], "", 0, kNoFill, 0, 1, 1);
            return;
        }
        auto h = std::find_if(horses.begin(), horses.end(), [&](const Horse &x) { return x.id == q.row_id; });
        if (h == horses.end())
            return;
        // Only the name cell carries the code as its second text; the other two columns pass an
        // empty one.
        switch (q.column) {
        case 0: q.SetCellData(h->name, h->code, 0, kNoFill, 1, 0, 0); break;
        case 1: q.SetCellData(h->prize, "", 0, kNoFill, 0, 2, 0); break;
        default: q.SetCellData(h->code, "", 0, kNoFill, 0, 1, 0); break;
        }
    }
    // Sort runs inside the click callback, so the new order stands by the time the click returns.
    // The prize column is compared as numbers with mode 1, the others as text. Header clicks are
    // only counted; data clicks are stored with their second text.
    void OnGridClicked(GridModel &grid, const ZbGridClickInfo &info) override
    {
        if (info.row_id == 0) {
            ++header_clicks;
            grid.Sort(info.column, info.column == 1 ? 1 : 0);
        } else if (info.row_id > 0) {
            data_clicks.push_back(info);
            clicked_codes.push_back(info.text2);
        }
    }
};

// Made before any widget member.
struct AppFirst {
    // Qt requires the application object to exist before the first QWidget is built.
    AppFirst() { qv::test::ensure_qt_app(); }
};

struct ShownGrid {
    // Members are built in the order of their declaration, so this one must stay ahead of the
    // grid. The view also stands before the grid, so it is destroyed later and the grid's owner
    // outlives the grid.
    AppFirst app_first;
    ResultView view;
    CZbGrid grid;
    ShownGrid(int rows_extra = 0)
    {
        grid.resize(420, 240);
        // The extra horses must be added before Init, because the row count passed there is the
        // number of horses plus the header.
        for (int i = 0; i < rows_extra; ++i)
            view.horses.push_back({100 + i, "Filler " + std::to_string(i), std::to_string(i), "2000000"});
        grid.Init(&view, static_cast<long>(view.horses.size()) + 1, 3, 1, 1, 1, 4);
        // The view looks horses up by id, so each row needs its horse's id in place of the row
        // number.
        for (std::size_t r = 0; r < view.horses.size(); ++r)
            grid.SetRowID(static_cast<int>(r + 1), view.horses[r].id);
        grid.SetColWidth(0, 160, 0);
        grid.SetColWidth(1, 80, 1);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Gives a viewport point 10 pixels inside the cell's left edge, clear of the border zone that
    // would start a resize. The widths are added up from column 0 without regard to horizontal
    // scrolling, so the point is right only while no column is scrolled out: cell(1, 2) gives x =
    // 160 + 80 + 10 = 250.
    QPoint cell(long display_row, int col)
    {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += static_cast<int>(grid.GetColWidth(c));
        int y = display_row == 0 ? 4 : grid.RowTop(display_row) + grid.RowHeight() / 2;
        return {x + 10, y};
    }
};

TEST(GridWidget, HeaderClickSortsAndACellClickReportsTheShownRow)
{
    ShownGrid s;
    QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, s.cell(0, 1));
    EXPECT_EQ(s.view.header_clicks, 1);
    EXPECT_EQ(s.grid.SortedColumn(), 1);
    // Prizes ascending as numbers: 9, 30, 120, 500, 4000.
    QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, s.cell(1, 0));
    ASSERT_EQ(s.view.data_clicks.size(), 1u);
    // Prize 9 belongs to id 14. Compared as text, 120 with id 15 would be on top, so this also
    // shows that the numeric mode was used.
    EXPECT_EQ(s.view.data_clicks[0].row_id, 14);
    EXPECT_EQ(s.view.data_clicks[0].column, 0);
    EXPECT_EQ(s.view.clicked_codes[0], "1000014");

    // The second click on the same header turns the order round, which brings prize 4000 with id
    // 13 to row 1.
    QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, s.cell(0, 1));
    QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, s.cell(1, 2));
    ASSERT_EQ(s.view.data_clicks.size(), 2u);
    EXPECT_EQ(s.view.data_clicks[1].row_id, 13) << "the second click descends";
    EXPECT_EQ(s.view.data_clicks[1].column, 2);
    EXPECT_TRUE(s.grid.hasFocus());
}

TEST(GridWidget, KeysMoveTheFrameAndEnterClicks)
{
    ShownGrid s;
    s.grid.setFocus();
    QTest::keyClick(&s.grid, Qt::Key_Down);
    QTest::keyClick(&s.grid, Qt::Key_Down);
    EXPECT_EQ(s.grid.FrameRow(), 3);
    QTest::keyClick(&s.grid, Qt::Key_Right);
    EXPECT_EQ(s.grid.GetCol(), 1);
    QTest::keyClick(&s.grid, Qt::Key_Return);
    ASSERT_EQ(s.view.data_clicks.size(), 1u);
    // Nothing was sorted, so row 3, two steps down from the first, holds the third horse.
    EXPECT_EQ(s.view.data_clicks[0].row_id, 13);
    EXPECT_EQ(s.view.data_clicks[0].column, 1);
}

// Inside a dialog with a default button the grid keeps its keys: Enter
// clicks the current cell instead of the button, and the page, Home, End and
// arrow keys move the frame, not the focus.
TEST(GridWidget, KeysStayWithTheGridInADialogWithADefaultButton)
{
    qv::test::ensure_qt_app();
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    ResultView view;
    for (int i = 0; i < 40; ++i)
        view.horses.push_back({100 + i, "Filler " + std::to_string(i), std::to_string(i), "2000000"});
    // The widgets are made without a parent; addWidget hands them to the dialog, which then
    // deletes them.
    auto *grid = new CZbGrid;
    auto *ok = new QPushButton("OK");
    auto *cancel = new QPushButton("Cancel");
    // A QDialog presses its default button when Enter reaches it, and the button's click closes
    // the dialog. The counter and the dialog's visibility therefore reveal a key that got past the
    // grid.
    ok->setDefault(true);
    int ok_clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++ok_clicks; });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout->addWidget(grid);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    dialog.resize(420, 300);
    long rows = static_cast<long>(view.horses.size()) + 1;
    grid->Init(&view, rows, 3, 1, 1, 1, 4);
    for (std::size_t r = 0; r < view.horses.size(); ++r)
        grid->SetRowID(static_cast<int>(r + 1), view.horses[r].id);
    grid->SetColWidth(0, 120, 0);
    grid->SetColWidth(1, 100, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    grid->setFocus();
    // Activation and focus may need a turn of the event loop to take effect before the focus can
    // be checked.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grid);

    // Each key's effect, given the frame row before it.
    struct Key {
        const char *name;
        Qt::Key key;
        std::function<bool(long)> moved;
    } keys[] = {
        {"Down", Qt::Key_Down, [&](long) { return grid->FrameRow() == 2; }},
        {"Right", Qt::Key_Right, [&](long) { return grid->GetCol() == 1; }},
        {"Left", Qt::Key_Left, [&](long) { return grid->GetCol() == 0; }},
        {"Page Down", Qt::Key_PageDown, [&](long) { return grid->TopRow() > 1 && grid->FrameRow() == grid->TopRow(); }},
        {"Up", Qt::Key_Up, [&](long row) { return grid->FrameRow() == row - 1; }},
        {"Page Up", Qt::Key_PageUp, [&](long) { return grid->TopRow() == 1 && grid->FrameRow() == 1; }},
        {"End", Qt::Key_End, [&](long) { return grid->FrameRow() == rows - 1 && grid->GetCol() == 2; }},
        {"Home", Qt::Key_Home, [&](long) { return grid->FrameRow() == 1 && grid->GetCol() == 0; }},
        {"Return", Qt::Key_Return, [&](long) { return view.data_clicks.size() == 1; }},
        {"Enter", Qt::Key_Enter, [&](long) { return view.data_clicks.size() == 2; }},
    };
    // The keys build on one another, so their order matters. They go to the window and not
    // straight to the grid, so Qt delivers them to the focus widget and passes on to the dialog
    // what that widget does not accept, as with real input.
    for (const Key &k : keys) {
        // Up is checked against this value, because the row Page Down reached depends on how many
        // rows fit.
        long row = grid->FrameRow();
        QTest::keyClick(dialog.windowHandle(), k.key);
        EXPECT_TRUE(k.moved(row)) << k.name;
        EXPECT_EQ(QApplication::focusWidget(), grid) << k.name;
        EXPECT_EQ(ok_clicks, 0) << k.name << " reached the default button";
        EXPECT_TRUE(dialog.isVisible()) << k.name;
    }
    ASSERT_EQ(view.data_clicks.size(), 2u);
    // Home came just before Return, so the frame stands on row 1, the first horse.
    EXPECT_EQ(view.data_clicks[0].row_id, 11) << "Enter clicks the frame's row";

    // Keys the grid leaves alone still reach the dialog.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
    // Escape rejects the dialog only if the grid lets the key pass on to it.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(GridWidget, WheelAndScrollBarsScrollTheRows)
{
    ShownGrid s(60);
    QScrollBar *v = s.grid.verticalScrollBar();
    // The bar starts at 1 because row 0, the header, does not scroll; its values are top rows.
    EXPECT_EQ(v->minimum(), 1);
    EXPECT_EQ(v->maximum(), s.grid.VScrollMax());
    EXPECT_TRUE(v->isEnabled());
    EXPECT_FALSE(s.grid.horizontalScrollBar()->isEnabled()) << "every column fits";

    QPoint at = s.cell(1, 0);
    // A delta of -120 is one notch towards the user and moves three rows, from 1 to 4. The scroll
    // bar has to follow the model.
    QWheelEvent down(at, s.grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.grid.viewport(), &down);
    EXPECT_EQ(s.grid.TopRow(), 4);
    EXPECT_EQ(v->value(), 4);

    // Now the other way round: a new value of the bar has to move the model.
    v->setValue(20);
    EXPECT_EQ(s.grid.TopRow(), 20);
    QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, s.cell(20, 0));
    ASSERT_EQ(s.view.data_clicks.size(), 1u);
    // Display row 20 is the horse at index 19. Five named horses come first, so it is filler 14
    // with id 114.
    EXPECT_EQ(s.view.data_clicks[0].row_id, 100 + 20 - 6);
}

TEST(GridWidget, TheFrameIsLightBlueUntilTheGridHasTheFocus)
{
    qv::test::ensure_qt_app();
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *edit = new QLineEdit;
    ResultView view;
    auto *grid = new CZbGrid;
    layout->addWidget(edit);
    layout->addWidget(grid);
    window.resize(700, 260);
    grid->Init(&view, 6, 3, 1, 1, 1, 4);
    // Gives rows 1 to 5 the ids 11 to 15 of the view's horses.
    for (int r = 1; r <= 5; ++r)
        grid->SetRowID(r, 10 + r);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The edit line takes the focus, so the grid is first seen without it.
    edit->setFocus();
    QApplication::processEvents();

    // Reads a pixel on the bottom line of the frame's row, two pixels short of the client's right
    // edge. The row is asked for at each call, so the second reading follows the frame to the
    // clicked row 2. The mask drops the alpha byte.
    auto frame_line_colour = [&] {
        QImage shot = grid->viewport()->grab().toImage();
        int y = grid->RowTop(grid->FrameRow()) + grid->RowHeight() - 1;
        return shot.pixelColor(grid->ClientWidth() - 2, y).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(frame_line_colour(), 0xA0A0FFu);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, grid->RowTop(2) + 5));
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(frame_line_colour(), 0x0000FFu);
}

TEST(GridWidget, ResizeAColumnByDraggingItsBorder)
{
    ShownGrid s;
    QWidget *vp = s.grid.viewport();
    // The events are built by hand to state which buttons are down: none for the hover, the left
    // one for the drag. Column 0 ends at 160, so x 158 is within its border zone.
    QMouseEvent hover(QEvent::MouseMove, QPointF(158, 5), vp->mapToGlobal(QPointF(158, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vp, &hover);
    EXPECT_EQ(s.grid.PointerMode(), Pointer::Resize);
    EXPECT_EQ(vp->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(158, 5));
    QMouseEvent drag(QEvent::MouseMove, QPointF(190, 5), vp->mapToGlobal(QPointF(190, 5)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &drag);
    EXPECT_EQ(s.grid.ResizeLastX(), 190);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(190, 5));
    // The distance to the border is kept during the drag, so the width is 160 + (190 - 158) = 192.
    EXPECT_EQ(s.grid.GetColWidth(0), 192);
    EXPECT_EQ(s.view.header_clicks, 0) << "a resize is no click";
}

} // namespace

namespace {

// What is on the screen (the window's backing store) against a fresh paint
// of the whole grid: scrolled pixels and the partial repaints must add up to
// the same picture.
QImage on_screen(CZbGrid &grid)
{
    // Pending partial repaints have to reach the window before it is grabbed.
    QApplication::processEvents();
    QPixmap shot = grid.screen()->grabWindow(grid.winId());
    QPoint at = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    // The crop leaves only the viewport, without scroll bars, and one common pixel format lets the
    // two images be compared directly.
    return shot.copy(QRect(at, grid.viewport()->size())).toImage().convertToFormat(QImage::Format_RGB32);
}

// The grab paints the whole viewport anew into a pixmap, so the result does not depend on what
// earlier scrolling left on the screen.
QImage fresh(CZbGrid &grid) { return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(GridWidget, ScrolledPixelsMatchAFullRepaint)
{
    ShownGrid s(60);
    // Narrower than the first size, so that the columns no longer all fit and can scroll sideways.
    s.grid.resize(300, 240);
    QApplication::processEvents();
    QPoint at = s.cell(2, 0);
    QWheelEvent down(at, s.grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // Each step works on the pixels the one before it left, so a stale strip from one scroll can
    // still show up in a later comparison.
    struct Step {
        const char *name;
        std::function<void()> act;
    } steps[] = {
        {"wheel down", [&] { QApplication::sendEvent(s.grid.viewport(), &down); }},
        {"key down", [&] { QTest::keyClick(&s.grid, Qt::Key_Down); }},
        {"page down", [&] { QTest::keyClick(&s.grid, Qt::Key_PageDown); }},
        {"mouse over a cell", [&] { QTest::mouseMove(s.grid.viewport(), s.cell(5, 1)); }},
        {"key up", [&] { QTest::keyClick(&s.grid, Qt::Key_Up); }},
        {"right", [&] { QTest::keyClick(&s.grid, Qt::Key_Right); }},
        {"right past the edge", [&] { QTest::keyClick(&s.grid, Qt::Key_Right); }},
        {"wheel with shift",
         [&] {
             // A delta of 120 with Shift held scrolls the columns back instead of the rows.
             QWheelEvent left(at, s.grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::ShiftModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(s.grid.viewport(), &left);
         }},
        {"end", [&] { QTest::keyClick(&s.grid, Qt::Key_End); }},
        {"home", [&] { QTest::keyClick(&s.grid, Qt::Key_Home); }},
    };
    s.grid.setFocus();
    long widest_scroll = 0;
    for (const Step &step : steps) {
        step.act();
        // The screen is taken first, while it still holds the picture put together from scrolls
        // and partial repaints.
        QImage screen = on_screen(s.grid), repaint = fresh(s.grid);
        ASSERT_EQ(screen.size(), repaint.size()) << step.name;
        EXPECT_TRUE(screen == repaint) << step.name;
        // Home brings the columns back at the end, so the largest value on the way is kept. One
        // column is frozen, so 1 is the start; reaching 2 proves that the comparisons covered a
        // horizontal scroll.
        widest_scroll = std::max(widest_scroll, s.grid.FirstScrolledCol());
    }
    EXPECT_EQ(widest_scroll, 2) << "the columns scrolled too";
}

} // namespace
