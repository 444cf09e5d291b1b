// The betting-balance window of the main program (private to qvdesk): the
// frame CSyuushiFrame (kind 9, empty key) over one ZMoney, the chart view
// CSyuushiView (year, totals, chart, strip, arrows and the view, unit and
// series combos) above the list view CSyuushiGrid (six tabs of grids). Its
// logic is qv::desk::syuushi (syuushi_model.h). ASCII only (Qt).
#ifndef QVDESK_SYUUSHI_FRAME_H
#define QVDESK_SYUUSHI_FRAME_H

#include "qvdesk/qv_frame.h"
#include "qvdesk/syuushi_model.h"
#include "ZbGrid/grid_model.h"

#include <QWidget>

#include <array>
#include <memory>

class CZbGrid;
class CSyuushiGrid;
class CSyuushiView;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class ZMoney;

class CSyuushiFrame : public CQvFrame {
public:
    CSyuushiFrame();
    ~CSyuushiFrame() override;

    // The balance of the last year of race results and the views; false
    // when the balance object cannot be made (no window).
    bool LoadFromCode(const char *code) override;
    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;

    ZMoney *money() const { return m_pMoney.get(); }
    CSyuushiView *chart_view() const { return m_pView; }
    CSyuushiGrid *list_view() const { return m_pGrid; }

    int m_nYear = 0;
    int m_nSeries = 0;

private:
    std::unique_ptr<ZMoney> m_pMoney;
    QSplitter *m_pSplitter = nullptr;
    CSyuushiView *m_pView = nullptr;
    CSyuushiGrid *m_pGrid = nullptr;
};

// The chart view: the form of year, totals and chart.
class CSyuushiView : public QWidget {
public:
    CSyuushiView(CSyuushiFrame &frame, QWidget *parent);

    void ShowTotals();
    void ComputeScale(bool keep_first = false);
    void DrawChart();

    // The combos' and arrows' handlers, as the controls call them.
    void OnYear();
    void OnSeries();
    void OnView();
    void OnUnit();
    void OnBack();
    void OnForward();

    QWidget *control(int id) const;
    const qv::desk::syuushi::Chart &chart() const { return chart_; }
    QWidget *chart_area() const { return area_; }
    // The design height of the form (the splitter's first row).
    static constexpr int kDesignWidth = 640, kDesignHeight = 250, kLeft = 8;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void layout_chart();

    CSyuushiFrame &frame_;
    qv::desk::syuushi::Chart chart_;
    int view_ = 0, unit_ = 0;
    qv::desk::syuushi::Geometry geometry_;
    QComboBox *year_ = nullptr, *view_combo_ = nullptr, *unit_combo_ = nullptr, *series_ = nullptr;
    std::array<QLabel *, 6> values_{};
    QWidget *area_ = nullptr, *strip_ = nullptr;
    QPushButton *back_ = nullptr, *forward_ = nullptr;
};

// The list view: six tabs of grids with cells stored in the grids.
class CSyuushiGrid : public QWidget, public qv::grid::GridOwner {
public:
    CSyuushiGrid(CSyuushiFrame &frame, QWidget *parent);

    void FillAll();
    int current_tab() const;
    CZbGrid *grid(int tab) const { return grids_[static_cast<std::size_t>(tab)]; }
    QTabWidget *tabs() const { return tabs_; }

    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

private:
    int tab_of(const qv::grid::GridModel &grid) const;
    void recompute_running(int tab);

    CSyuushiFrame &frame_;
    QTabWidget *tabs_ = nullptr;
    std::array<CZbGrid *, qv::desk::syuushi::kTabs> grids_{};
};

#endif
