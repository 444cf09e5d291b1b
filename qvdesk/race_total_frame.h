// CRaceTotalFrame, the race-totals window (kind 11, private to qvdesk): the
// condition page of the race search it was opened from and the payout
// table, over CRaceTotalView, whose four tabs hold the races totalled and
// the places by bracket, horse number and popularity. The logic is
// qv::desk::racetotal (race_total_model.h). ASCII only (Qt).
#ifndef QVDESK_RACE_TOTAL_FRAME_H
#define QVDESK_RACE_TOTAL_FRAME_H

#include "ZbGrid/ZbGrid.h"
#include "qvdesk/find_frame.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CFindFrame;
class CViewTabCtrl;
class QSplitter;
class ZRaceTotalEx;
class ZSearchDetailRace;

namespace qv::desk {
class CMainFrame;
class CPageView;
} // namespace qv::desk

// The lower view: the race list (stored cells) and the three statistics
// grids (owner data over the borrowed totals). Lists the totals' race
// records once and frees them.
class CRaceTotalView : public QWidget, public qv::grid::GridOwner {
public:
    CRaceTotalView(QWidget *parent, ZRaceTotalEx &totals, qv::desk::CMainFrame *link_target);

    CViewTabCtrl &tabs() { return *tabs_; }
    int current_tab() const;
    // The grid of a tab 0 to 3 (0 the race list).
    CZbGrid *grid(int tab) const { return grids_[static_cast<std::size_t>(tab)]; }

    void OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q) override;
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

private:
    int tab_of(const qv::grid::GridModel &grid) const;
    void fill_list();

    ZRaceTotalEx &totals_;
    qv::desk::CMainFrame *link_target_;
    CViewTabCtrl *tabs_ = nullptr;
    std::array<CZbGrid *, 4> grids_{};
};

class CRaceTotalFrame : public CFindPageFrame {
public:
    CRaceTotalFrame();
    ~CRaceTotalFrame() override;

    using CQvFrame::SetSearchResult;
    // Copies the result window's page kind, count and condition lines and
    // totals its race search under the processing window; builds the
    // window. False (no window) when the search holds too many races (after
    // the warning over the result window), or has no races or condition,
    // or the totals fail (no message).
    bool SetSearchResult(CFindPageFrame &result, ZSearchDetailRace *search);

    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;

    ZRaceTotalEx *totals() const { return m_pTotal.get(); }
    qv::desk::CPageView *header() const { return m_pHeaderView; }
    CRaceTotalView *view() const { return m_pTotalView; }

private:
    void create_client();

    std::unique_ptr<ZRaceTotalEx> m_pTotal;
    QSplitter *splitter_ = nullptr;
    qv::desk::CPageView *m_pHeaderView = nullptr;
    CRaceTotalView *m_pTotalView = nullptr;
};

namespace qv::desk {
// The race totals (32786) of a race-search result window: the totals window as a
// new MDI child, or nothing when its totals refuse the result.
void open_race_totals(CFindFrame &result);
} // namespace qv::desk

#endif
