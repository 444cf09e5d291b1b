// The record-totals window of the main program (private to qvdesk): the
// frame CResultTotalFrame (kind 12, menu 140) made by a run-search result
// window's 32787, the condition page over the view CResultTotalView (tab
// 1000: the runs grid 1001 with stored cells, the category grid 1002 in
// owner-data mode). Its logic is qv::desk::result_total
// (result_total_model.h). ASCII only (Qt).
#ifndef QVDESK_RESULT_TOTAL_FRAME_H
#define QVDESK_RESULT_TOTAL_FRAME_H

#include "ZbGrid/grid_model.h"
#include "qvdesk/excmd_window.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/result_total_model.h"

#include <QWidget>

#include <memory>

class CZbGrid;
class CResultTotalView;
class QSplitter;
class QStackedWidget;
class QTabBar;

namespace qv::desk {
class CQvDeskApp;
// The extended menu 140 (32801).
void register_result_total_window(CQvDeskApp &app);
// 32787 of a run-search result window: a record-totals window over its
// runner search, or nothing when it is refused. 1 when one opened.
int open_record_totals(CFindFrame &source);
} // namespace qv::desk

class CResultTotalFrame : public CFindPageFrame, public qv::desk::ExCmdWindow {
public:
    CResultTotalFrame();
    ~CResultTotalFrame() override;

    // Takes over the source's runner search (shared with it), its page kind,
    // count and condition lines, and loads the runs with the processing
    // window; false when the search is missing, counts more than 10,000 runs
    // (after the warning) or the totals object cannot be made.
    using CQvFrame::SetSearchResult;
    bool SetSearchResult(CFindFrame &source);

    // The condition lines with the title line; their number.
    int GetConditionText(std::vector<std::string> &lines) const;
    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;
    void refresh_after_options() override;

    // Page 192.
    int excmd_minimum() const override;
    void SetMinimumCount(int count) override;

    qv::desk::result_total::RecordTotals *totals() const { return totals_.get(); }
    CResultTotalView *view() const { return view_; }
    qv::desk::CPageView *header() const { return header_; }

private:
    void create_client();

    std::unique_ptr<qv::desk::result_total::RecordTotals> totals_;
    QSplitter *splitter_ = nullptr;
    qv::desk::CPageView *header_ = nullptr;
    CResultTotalView *view_ = nullptr;
};

class CResultTotalView : public QWidget, public qv::grid::GridOwner {
public:
    CResultTotalView(CResultTotalFrame &frame, QWidget *parent);
    ~CResultTotalView() override;

    // The tabs and both grids, the runs filled.
    void OnInitialUpdate();
    // The career-display string on the runs grid (setup at the start).
    void ApplyColumnOptions(bool setup);
    // The current category again.
    void FillGrid();
    void SetMinimumCount(int count);

    void OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q) override;
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

    QTabBar *tabs() const { return tabs_; }
    CZbGrid *runs_grid() const { return runs_; }
    CZbGrid *category_grid() const { return categories_; }
    // The grid the shown tab holds.
    CZbGrid *shown_grid() const;

private:
    void on_tab(int index);

    CResultTotalFrame &frame_;
    QTabBar *tabs_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    CZbGrid *runs_ = nullptr;
    CZbGrid *categories_ = nullptr;
};

#endif
