// CYosouFrame, the prediction window (kind 7, private to qvdesk): the
// header page over CYosouView, whose tabs hold the total grid and one grid
// per item of the theory, all in owner-data mode over the calculator's
// result; re-prediction under other conditions and the commands of menu
// 136. ASCII only (Qt).
#ifndef QVDESK_YOSOU_FRAME_H
#define QVDESK_YOSOU_FRAME_H

#include "qvdesk/excmd_window.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/yosou_model.h"
#include "ZbGrid/ZbGrid.h"

#include <memory>
#include <string>
#include <vector>

class QSplitter;
class ZCalcTheory;
class ZSeiseki;
class ZTheoryResult;
class CViewTabCtrl;

namespace qv::desk {

class CMainFrame;
class CPageView;
class CQvDeskApp;

// The total grid: one row a runner, the items' ranks, score, bar and place.
class CYosouTotalGrid : public CZbGrid, public qv::grid::GridOwner {
public:
    explicit CYosouTotalGrid(QWidget *parent = nullptr);
    ~CYosouTotalGrid() override;
    // The place column is looked up once, on the first binding.
    void Bind(ZTheoryResult *result);
    const yosou::Places &places() const { return places_; }
    CMainFrame *m_pLinkTarget = nullptr;

protected:
    void OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q) override;
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

private:
    ZTheoryResult *result_ = nullptr;
    std::unique_ptr<ZSeiseki> seiseki_;
    bool looked_up_ = false;
    yosou::Places places_;
    std::string exmark_;
    TrendImages images_{};
};

// An item's grid: the runners' texts of the item and its rank.
class CYosouItemGrid : public CZbGrid, public qv::grid::GridOwner {
public:
    explicit CYosouItemGrid(QWidget *parent = nullptr) : CZbGrid(parent) {}
    void Bind(ZTheoryResult *result, int item);
    int item() const { return item_; }
    CMainFrame *m_pLinkTarget = nullptr;

protected:
    void OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q) override;
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

private:
    ZTheoryResult *result_ = nullptr;
    int item_ = -1;
    TrendImages images_{};
};

class CYosouView : public QWidget {
public:
    CYosouView(QWidget *parent, ZTheoryResult &result, CMainFrame *link_target);
    // The tabs again after a re-prediction: the total and one an item; tab 0.
    void Rebuild();
    CViewTabCtrl &tabs() { return *tabs_; }
    CYosouTotalGrid *total() { return total_; }
    CYosouItemGrid *item_grid(int k) { return k >= 0 && k < 8 ? items_[k] : nullptr; }
    int current_tab() const;
    qv::grid::GridModel *current_grid();

private:
    ZTheoryResult &result_;
    CViewTabCtrl *tabs_ = nullptr;
    CYosouTotalGrid *total_ = nullptr;
    CYosouItemGrid *items_[8] = {};
};

class CYosouFrame : public CQvFrame, public ExCmdWindow {
public:
    CYosouFrame();
    ~CYosouFrame() override;

    bool Predict(const std::string &race_code, bool from_card, int theory, int pace, int going, bool special) override;

    bool handles_command(int id) const override;
    bool command_enabled(int id) const override;
    void on_command(int id) override;
    bool command_checked(int id) const;

    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;

    YosouValues excmd_yosou() const override;
    void excmd_set_yosou(const YosouValues &v) override;

    // The re-prediction under the window's conditions with a theory; false
    // when the theory is not stored or the calculator fails (the window
    // keeps its result).
    bool Repredict(int theory);
    ZTheoryResult *result() const;
    CYosouView *view() { return view_; }
    CPageView *header() { return header_; }

    int m_bFromCard = 0, m_bUserCard = 0, m_bSpecial = 0;
    int m_nTheory = 0;
    int m_nBetType = 0;
    yosou::Conditions m_cond;

private:
    void apply_bets();
    void create_client();
    void make_header();
    void refresh_box();

    std::unique_ptr<ZCalcTheory> calc_;
    QSplitter *splitter_ = nullptr;
    CPageView *header_ = nullptr;
    CYosouView *view_ = nullptr;
};

// The extended menu of the prediction kind (menu 136).
void add_yosou_menu(CQvDeskApp &app);

} // namespace qv::desk

#endif
