// CKaishuFrame, the recovery-rate window (kind 8, private to qvdesk): the
// header page of the run's overview, intervals and search conditions over
// CKaishuView, whose tabs hold the three breakdown pages and the hit-race
// grid. The frame owns the finished run; the view borrows it. ASCII only
// (Qt).
#ifndef QVDESK_KAISHU_FRAME_H
#define QVDESK_KAISHU_FRAME_H

#include "qvdesk/find_frame.h"
#include "qvdesk/kaishu_model.h"
#include "ZbGrid/ZbGrid.h"

#include <memory>
#include <string>
#include <vector>

class CViewTabCtrl;
class QSplitter;
class ZKaishu;
class ZOutcomeKaishu;

namespace qv::desk {

class CMainFrame;
class CPageView;
class CPageWnd;

class CKaishuView : public QWidget, public qv::grid::GridOwner {
public:
    CKaishuView(QWidget *parent, ZKaishu &kaishu, CMainFrame *link_target);
    CViewTabCtrl &tabs() { return *tabs_; }
    CPageWnd *page(int i) const { return i >= 0 && i < 3 ? pages_[i] : nullptr; }
    // The hit list, filled the first time it is asked for or shown: a race
    // lookup a hit, which the window's opening does not wait for.
    CZbGrid *grid();
    int current_tab() const;
    // The current tab's print lines: a page's, or the grid's heading.
    void GetPrintText(std::vector<std::string> &lines) const;

protected:
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

private:
    ZKaishu &kaishu_;
    CMainFrame *link_target_;
    CViewTabCtrl *tabs_ = nullptr;
    CPageWnd *pages_[3] = {};
    CZbGrid *grid_ = nullptr;
    bool filled_ = false;
};

class CKaishuFrame : public CFindPageFrame {
public:
    explicit CKaishuFrame(std::unique_ptr<ZOutcomeKaishu> run);
    ~CKaishuFrame() override;

    using CFindPageFrame::SetSearchResult;
    // Kind 8, its title, the result window's page kind, count and
    // condition lines; builds the header and the view. Always true.
    bool SetSearchResult(const CFindPageFrame &from);

    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;

    ZKaishu &kaishu() const;
    const kaishu::Figures &figures() const { return figures_; }
    CPageView *header() const { return header_; }
    CKaishuView *view() const { return view_; }

private:
    std::unique_ptr<ZOutcomeKaishu> run_;
    kaishu::Figures figures_;
    QSplitter *splitter_ = nullptr;
    CPageView *header_ = nullptr;
    CKaishuView *view_ = nullptr;
};

} // namespace qv::desk

#endif
