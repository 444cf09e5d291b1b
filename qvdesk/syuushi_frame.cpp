// The betting-balance window: the frame, its chart view and its list view
// over one ZMoney. ASCII only (Qt); the texts come from syuushi_model.
#include "qvdesk/syuushi_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/totals/ZMoney.h"
#include "ZbGrid/ZbGrid.h"
#include "platform/qt_canvas.h"
#include "platform/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <new>

using qv::to_qstring;
namespace sy = qv::desk::syuushi;

namespace {

// A control drawn directly on each paint (the chart area and the strip).
class PaintArea : public QWidget {
public:
    // The callback runs on each paint event and reads its data then, so a change in the chart
    // needs just an update() of the widget.
    PaintArea(QWidget *parent, std::function<void(QPainter &)> paint) : QWidget(parent), paint_(std::move(paint))
    {
        // Qt does not erase the background of such a widget before painting, so the callback has
        // to fill the area itself; draw_chart and draw_strip begin with fill_rect for this.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paint_(p);
    }

private:
    std::function<void(QPainter &)> paint_;
};

// Makes a caption whose text comes from the model by control number. The object name "c" plus the
// number is the key by which CSyuushiView::control finds it.
QLabel *caption_label(int id, QWidget *parent)
{
    auto *l = new QLabel(to_qstring(sy::label(id)), parent);
    l->setObjectName(QString("c%1").arg(id));
    // White on the button shadow colour.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    return l;
}

// Starts empty; ShowTotals writes the figure. The right alignment is why totals_of ends its texts
// with a blank, which keeps them off the label's edge.
QLabel *value_label(int id, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString("c%1").arg(id));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    l->setMinimumWidth(110);
    return l;
}

} // namespace

// ---- The frame ------------------------------------------------------------------

CSyuushiFrame::CSyuushiFrame()
{
    m_nKind = qv::desk::kKindBalance;
    m_strTitle = std::string(sy::caption());
}

// Members are destroyed before the QWidget base deletes its children, so without this delete the
// views would still exist after m_pMoney is gone. The splitter is the parent of both views and
// takes them with it; before a load it is null and the delete does nothing.
CSyuushiFrame::~CSyuushiFrame()
{
    // The views borrow the balance object: they go first.
    delete m_pSplitter;
}

// Ignores its argument, since the window has no key. The balance is made and calculated before the
// views, because their constructors already read money(), m_nYear's data and m_nSeries through the
// frame. Both failures return before a widget is created.
bool CSyuushiFrame::LoadFromCode(const char *)
{
    qv::desk::CQvDeskApp *app = qv::desk::CQvDeskApp::instance();
    if (!app)
        return false;
    m_pMoney.reset(new (std::nothrow) ZMoney(&app->m_db));
    if (!m_pMoney)
        return false;
    int first = 0, last = 0;
    app->m_db.getyear(first, last);
    // The year combo lists the years downwards from the same last year and selects its first
    // entry, so the frame and the combo start in agreement.
    m_nYear = last;
    m_nSeries = 0;
    m_pMoney->exec(m_nYear);
    m_nKind = qv::desk::kKindBalance;
    m_strKey.clear();
    m_strTitle = std::string(sy::caption());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pView = new CSyuushiView(*this, m_pSplitter);
    m_pGrid = new CSyuushiGrid(*this, m_pSplitter);
    m_pSplitter->addWidget(m_pView);
    m_pSplitter->addWidget(m_pGrid);
    // The sizes go by the order of the widgets: 250 for the chart view and 300 for the lists. The
    // resize below makes the frame 680 by 570, which leaves 20 for the splitter handle and spare
    // room.
    m_pSplitter->setSizes({CSyuushiView::kDesignHeight, 300});
    layout->addWidget(m_pSplitter);
    resize(CSyuushiView::kDesignWidth + 40, CSyuushiView::kDesignHeight + 320);
    m_pGrid->setFocus();
    return true;
}

// Gives the header lines for the tab that is showing, the same tab whose grid print_grid returns.
// Before a successful load the caller's lines stay as they were.
void CSyuushiFrame::GetPrintText(std::vector<std::string> &lines) const
{
    if (m_pMoney && m_pGrid)
        lines = sy::print_lines(*m_pMoney, m_nYear, m_pGrid->current_tab());
}

qv::grid::GridModel *CSyuushiFrame::print_grid() { return m_pGrid ? m_pGrid->grid(m_pGrid->current_tab()) : nullptr; }

// ---- The chart view -------------------------------------------------------------

CSyuushiView::CSyuushiView(CSyuushiFrame &frame, QWidget *parent) : QWidget(parent), frame_(frame)
{
    // Gives a control the name that control() searches for.
    auto named = [](QWidget *w, int id) {
        w->setObjectName(QString("c%1").arg(id));
        return w;
    };
    setMinimumHeight(kDesignHeight);
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(kLeft, 6, kLeft, 6);

    auto *totals = new QGridLayout;
    year_ = new QComboBox(this);
    named(year_, 1045);
    int first = 0, last = 0;
    if (qv::desk::CQvDeskApp *app = qv::desk::CQvDeskApp::instance())
        app->m_db.getyear(first, last);
    // Newest year first, with the number stored as item data for OnYear to read back. The y > 0
    // test keeps the combo empty when the range is still 0 to 0, as it is without an application
    // object.
    for (int y = last; y >= first && y > 0; --y)
        year_->addItem(to_qstring(sy::year_text(y)), y);
    year_->setCurrentIndex(year_->count() ? 0 : -1);
    totals->addWidget(year_, 0, 0);
    // Six caption and value pairs fill two rows downwards, then to the right. For i = 3 that is
    // row 1, caption 1030 in column 3 and value 1020 in column 4. The index i must keep the order
    // of the texts in ShowTotals.
    for (int i = 0; i < 6; ++i) {
        const int row = i % 2, col = 1 + (i / 2) * 2;
        totals->addWidget(caption_label(1027 + i, this), row, col);
        values_[static_cast<std::size_t>(i)] = value_label(1017 + i, this);
        totals->addWidget(values_[static_cast<std::size_t>(i)], row, col + 1);
    }
    // Columns 0 to 6 are taken, so the empty column 7 absorbs the spare width and the pairs stay
    // together at the left.
    totals->setColumnStretch(7, 1);
    top->addLayout(totals);

    // The lambda uses chart_ and geometry_ as they are at paint time. The null font leaves the
    // painter's own font in place.
    area_ = new PaintArea(this, [this](QPainter &p) {
        qv::QtCanvas c(p);
        chart_.draw_chart(c, geometry_.width, nullptr);
    });
    named(area_, 1023);
    top->addWidget(area_);
    auto *under = new QHBoxLayout;
    back_ = new QPushButton("<", this);
    forward_ = new QPushButton(">", this);
    named(back_, 1076);
    named(forward_, 1077);
    back_->setFixedSize(20, 16);
    forward_->setFixedSize(20, 16);
    strip_ = new PaintArea(this, [this](QPainter &p) {
        qv::QtCanvas c(p);
        chart_.draw_strip(c, geometry_.width, nullptr);
    });
    named(strip_, 1024);
    // The label column's width and then the 20-pixel back button come before the strip. The
    // spacing is set to 0 below because a gap between the controls would shift the dates against
    // the chart's columns.
    under->addSpacing(sy::kLabelWidth);
    under->addWidget(back_);
    under->addWidget(strip_);
    under->addWidget(forward_);
    under->addStretch(1);
    under->setSpacing(0);
    top->addLayout(under);

    auto *choices = new QHBoxLayout;
    view_combo_ = new QComboBox(this);
    unit_combo_ = new QComboBox(this);
    series_ = new QComboBox(this);
    named(view_combo_, 1046);
    named(unit_combo_, 1047);
    named(series_, 1048);
    // The item index is used directly as the view number, and likewise for unit and series below,
    // so items must be added in the model's order.
    for (int v = 0; v < 2; ++v)
        view_combo_->addItem(to_qstring(sy::view_name(v)));
    for (int u = 0; u < sy::kUnits; ++u)
        unit_combo_->addItem(to_qstring(sy::unit_name(u)));
    for (int s = 0; s < 8; ++s)
        series_->addItem(to_qstring(sy::series_name(s)));
    choices->addWidget(caption_label(1033, this));
    choices->addWidget(view_combo_);
    choices->addWidget(unit_combo_);
    choices->addWidget(caption_label(1034, this));
    choices->addWidget(series_);
    choices->addStretch(1);
    top->addLayout(choices);
    top->addStretch(1);

    // Connected after the combos are filled: adding the first item to an empty combo changes its
    // current index and would run the handlers on a half-built view.
    connect(year_, &QComboBox::currentIndexChanged, this, [this] { OnYear(); });
    connect(series_, &QComboBox::currentIndexChanged, this, [this] { OnSeries(); });
    connect(view_combo_, &QComboBox::currentIndexChanged, this, [this] { OnView(); });
    connect(unit_combo_, &QComboBox::currentIndexChanged, this, [this] { OnUnit(); });
    connect(back_, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(forward_, &QPushButton::clicked, this, [this] { OnForward(); });

    // layout_chart gives the chart its column count; ComputeScale then reads the points and sets
    // the arrows again from the chart's new state.
    ShowTotals();
    layout_chart();
    ComputeScale();
}

// Finds a child by its "c" name at any depth; null when no child carries the number.
QWidget *CSyuushiView::control(int id) const { return findChild<QWidget *>(QString("c%1").arg(id)); }

void CSyuushiView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layout_chart();
}

// Fits the number of visible columns to the view's width. It neither reads the balance again nor
// moves the first point shown, so a resize keeps the scroll position.
void CSyuushiView::layout_chart()
{
    geometry_ = sy::geometry_of(width(), kDesignWidth, kLeft);
    chart_.set_columns(geometry_.columns);
    area_->setFixedSize(geometry_.width + 65, sy::kChartHeight);
    // The strip is 39 narrower than the columns, the same width that draw_strip fills; the lower
    // bound of 1 covers a geometry without columns.
    strip_->setFixedSize(std::max(geometry_.width - 39, 1), 16);
    const bool arrows = chart_.arrows_enabled();
    back_->setEnabled(arrows);
    forward_->setEnabled(arrows);
}

void CSyuushiView::ShowTotals()
{
    ZMoney *money = frame_.money();
    if (!money)
        return;
    const sy::Totals t = sy::totals_of(*money);
    // Same order as the captions 1027 to 1032. The pointers refer to the local t, which lives
    // until the loop is done.
    const std::string *texts[] = {&t.stake, &t.payout, &t.hits, &t.misses, &t.recovery, &t.hit_rate};
    for (std::size_t i = 0; i < 6; ++i)
        values_[i]->setText(to_qstring(*texts[i]));
}

// Reads the points for the current view, series and unit and sets the arrows. With keep_first the
// chart stays at its scroll position if that still lies within the points; otherwise it returns to
// the first point. It does not repaint: callers follow it with DrawChart.
void CSyuushiView::ComputeScale(bool keep_first)
{
    if (ZMoney *money = frame_.money())
        chart_.compute(*money, view_, frame_.m_nSeries, unit_, keep_first);
    const bool arrows = chart_.arrows_enabled();
    back_->setEnabled(arrows);
    forward_->setEnabled(arrows);
}

// update() queues a repaint and returns, so the new picture appears once control is back in the
// event loop.
void CSyuushiView::DrawChart()
{
    area_->update();
    strip_->update();
}

// A new year needs the whole balance calculated again. exec comes first, because the totals, the
// lists and the scale are then read from its result. Selecting the year already shown returns
// before that work.
void CSyuushiView::OnYear()
{
    const int year = year_->currentData().toInt();
    if (year == frame_.m_nYear || !frame_.money())
        return;
    // Stays in scope until the handler returns, so it spans the calculation and the refill of the
    // lists.
    CWaitWnd wait;
    frame_.m_nYear = year;
    frame_.money()->exec(year);
    ShowTotals();
    if (frame_.list_view())
        frame_.list_view()->FillAll();
    ComputeScale();
    DrawChart();
}

// The series is kept in the frame because the lists read it too. The record and graph calls take
// it as an argument, so exec is not repeated, and the totals, which do not depend on it, are left
// alone.
void CSyuushiView::OnSeries()
{
    const int series = series_->currentIndex();
    if (series < 0 || series == frame_.m_nSeries)
        return;
    frame_.m_nSeries = series;
    if (frame_.list_view())
        frame_.list_view()->FillAll();
    ComputeScale();
    DrawChart();
}

// Affects the chart alone. Points by day and by month are different sequences, so the scroll
// position goes back to the start; an index of -1 counts as view 0.
void CSyuushiView::OnView()
{
    view_ = std::max(view_combo_->currentIndex(), 0);
    ComputeScale();
    DrawChart();
}

void CSyuushiView::OnUnit()
{
    unit_ = std::max(unit_combo_->currentIndex(), 0);
    // A unit changes the scale and not the points, so the scroll position is kept.
    ComputeScale(true);
    DrawChart();
}

// Repaints just when the chart really moved; at the first point back() returns false.
void CSyuushiView::OnBack()
{
    if (chart_.back())
        DrawChart();
}

void CSyuushiView::OnForward()
{
    if (chart_.forward())
        DrawChart();
}

// ---- The list view --------------------------------------------------------------

CSyuushiGrid::CSyuushiGrid(CSyuushiFrame &frame, QWidget *parent) : QWidget(parent), frame_(frame)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("c1000");
    for (int tab = 0; tab < sy::kTabs; ++tab) {
        auto *g = new CZbGrid(tabs_);
        g->setObjectName(QString("c%1").arg(1001 + tab));
        const std::vector<sy::Column> cols = sy::columns_of(tab);
        // Passing this as owner brings the clicks to OnGridClicked. The grid begins with its
        // header row alone; FillAll sets the number of rows.
        g->Init(this, 1, static_cast<long>(cols.size()), sy::fixed_columns(tab), 0, 1, 4);
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const std::string title(cols[c].title);
            g->SetItem(0, static_cast<long>(c), title.c_str(), "", 0, qv::grid::kNoFill, cols[c].link ? 6 : 0, 0, 4);
            g->SetColWidth(static_cast<long>(c), cols[c].width, 0);
        }
        grids_[static_cast<std::size_t>(tab)] = g;
        tabs_->addTab(g, to_qstring(sy::tab_title(tab)));
    }
    layout->addWidget(tabs_);
    // Needs all entries of grids_ to be set, since it goes through every tab.
    FillAll();
    tabs_->setCurrentIndex(0);
}

int CSyuushiGrid::current_tab() const { return std::max(tabs_->currentIndex(), 0); }

// Rewrites the grids of all tabs, including those not showing, from the current balance and
// series. Without a balance just the header rows remain.
void CSyuushiGrid::FillAll()
{
    ZMoney *money = frame_.money();
    for (int tab = 0; tab < sy::kTabs; ++tab) {
        CZbGrid *g = grids_[static_cast<std::size_t>(tab)];
        // Drops the order left by a header click, because the running totals from rows_of are
        // summed in the order in which it delivers the rows.
        g->UnSort();
        const std::vector<std::vector<sy::Cell>> rows =
            money ? sy::rows_of(*money, tab, frame_.m_nSeries) : std::vector<std::vector<sy::Cell>>();
        g->SetRowCount(static_cast<long>(rows.size()) + 1);
        // Number of leading text columns: five in the race tabs 0 and 5, one in the others. It has
        // to agree with columns_of.
        const int first_money = tab == 0 || tab == 5 ? 5 : 1;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const long row = static_cast<long>(r) + 1;
            // Row numbers start at 1, which keeps the records apart from row 0, the header that
            // OnGridClicked sorts by.
            g->SetRowID(static_cast<int>(row), static_cast<int>(row));
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const sy::Cell &cell = rows[r][c];
                // Figures are right-aligned, and so is the race number in column 2 of the race
                // tabs. In tab 0 that means columns 2 and 5 to 9, in tab 1 columns 1 to 6.
                const unsigned short format =
                    static_cast<int>(c) >= first_money || (first_money == 5 && c == 2) ? 4 | qv::dt::right : 4;
                g->SetItem(row, static_cast<long>(c), cell.text.c_str(), cell.text2.c_str(), cell.color,
                           qv::grid::kNoFill, cell.link, 0, format);
            }
        }
        g->Refresh();
    }
}

// Identifies the tab by the grid's address. The cast to GridModel makes both sides pointers to the
// same base, and -1 stands for a grid that is not one of these.
int CSyuushiGrid::tab_of(const qv::grid::GridModel &grid) const
{
    for (int tab = 0; tab < sy::kTabs; ++tab)
        if (static_cast<const qv::grid::GridModel *>(grids_[static_cast<std::size_t>(tab)]) == &grid)
            return tab;
    return -1;
}

// Sums the running total again from the top after a sort, since it depends on the order of the
// rows. Tabs without a balance column, the race tabs, return at once.
void CSyuushiGrid::recompute_running(int tab)
{
    CZbGrid *g = grids_[static_cast<std::size_t>(tab)];
    const int balance = sy::balance_column(tab), running = sy::running_column(tab);
    if (balance < 0)
        return;
    std::vector<std::string> shown;
    // Reads the balances in displayed order, skipping the header in row 0.
    for (long r = 1; r < g->GetRowCount(); ++r)
        shown.push_back(g->DisplayCell(r, balance).text);
    const std::vector<sy::Cell> cells = sy::running_cells(shown);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // SetItem addresses stored rows while the sums follow displayed rows. If the sort shows
        // stored row 7 first, the first sum has to be written to row 7.
        const int storage = g->StorageRow(static_cast<long>(i) + 1);
        g->SetItem(storage, running, cells[i].text.c_str(), "", cells[i].color, qv::grid::kNoFill, 0, 0,
                   4 | qv::dt::right);
    }
    g->Refresh();
}

// A click on the header sorts the tab; a click on one of the first four columns of a race tab
// opens that race. Anything else is ignored.
void CSyuushiGrid::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    const int tab = tab_of(grid);
    if (tab < 0)
        return;
    if (info.row_id == 0) {
        const std::vector<sy::Column> cols = sy::columns_of(tab);
        // A sort value below 0 marks the running total, which has no meaning apart from the order
        // of the rows.
        if (info.column < 0 || info.column >= static_cast<int>(cols.size()) || cols[info.column].sort < 0)
            return;
        grid.Sort(info.column, cols[info.column].sort);
        // Must follow the sort, as it reads the rows in their new order.
        recompute_running(tab);
        return;
    }
    if (info.row_id < 0 || (tab != 0 && tab != 5) || info.column >= 4)
        return;
    qv::desk::CQvDeskApp *app = qv::desk::CQvDeskApp::instance();
    // text2 holds the race code that rows_of stored in the cell; without one there is nothing to
    // open.
    if (!app || !app->main_frame() || !info.text2 || !info.text2[0])
        return;
    CWaitWnd wait;
    app->main_frame()->open(qv::desk::OpenChild::race(info.text2));
}
