// CQVIdxFrame, the index window (kind 20, private to qvdesk): the header
// page over CQVIdxView, whose tabs hold the detail grid and the two index
// grids (the indexes and the rises), all in owner-data mode over the results of
// an IndexRace; the recalculation with another index and the commands of
// menu 141. ASCII only (Qt).
#ifndef QVDESK_QVIDX_FRAME_H
#define QVDESK_QVIDX_FRAME_H

#include "qvdesk/qv_frame.h"
#include "qvdesk/qvidx_model.h"
#include "ZbGrid/ZbGrid.h"

#include <memory>
#include <string>
#include <vector>

class QSplitter;
class ZSeiseki;
class CViewTabCtrl;

namespace qv::desk {

class CMainFrame;
class CPageView;
class CQvDeskApp;

// The detail grid: a runner a row, its past races in three lines each, the
// overall index, its bar and the finishing place of an ordinary card.
class CQVIdxDetailGrid : public CZbGrid, public qv::grid::GridOwner {
public:
    explicit CQVIdxDetailGrid(QWidget *parent = nullptr);
    ~CQVIdxDetailGrid() override;
    // The race result is looked up once, on the first binding.
    void Bind(qvidx::IndexRace *race);
    const yosou::Places &places() const { return places_; }
    CMainFrame *m_pLinkTarget = nullptr;

protected:
    void OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q) override;
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

private:
    qvidx::IndexRace *race_ = nullptr;
    std::unique_ptr<ZSeiseki> seiseki_;
    bool looked_up_ = false;
    yosou::Places places_;
};

// An index grid: mode 0 the indexes, 1 the rises.
class CQVIdxGrid : public CZbGrid, public qv::grid::GridOwner {
public:
    explicit CQVIdxGrid(QWidget *parent = nullptr) : CZbGrid(parent) {}
    void Bind(qvidx::IndexRace *race, int mode);
    int mode() const { return mode_; }
    CMainFrame *m_pLinkTarget = nullptr;

protected:
    void OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q) override;
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

private:
    qvidx::IndexRace *race_ = nullptr;
    int mode_ = 0;
};

class CQVIdxView : public QWidget {
public:
    CQVIdxView(QWidget *parent, qvidx::IndexRace &race, CMainFrame *link_target);
    // The tabs again after a recalculation: detail, indexes, rises; tab 0.
    void Rebuild();
    CViewTabCtrl &tabs() { return *tabs_; }
    CQVIdxDetailGrid *detail() { return detail_; }
    CQVIdxGrid *index_grid(int mode) { return mode == 0 ? index_ : mode == 1 ? rise_ : nullptr; }
    int current_tab() const;
    qv::grid::GridModel *current_grid();

private:
    qvidx::IndexRace &race_;
    CViewTabCtrl *tabs_ = nullptr;
    CQVIdxDetailGrid *detail_ = nullptr;
    CQVIdxGrid *index_ = nullptr;
    CQVIdxGrid *rise_ = nullptr;
};

class CQVIdxFrame : public CQvFrame {
public:
    CQVIdxFrame();
    ~CQVIdxFrame() override;

    // The index request: card kind 0, 1 or 2, the race code, the 96-byte
    // parameter block; false (no window, no message) when the card or a
    // runner's past races cannot be read.
    bool LoadRace(int kind, const std::string &race_code, const void *block);
    bool LoadIndex(int card_kind, const std::string &race_code, const void *parameters) override;

    bool handles_command(int id) const override;
    bool command_enabled(int id) const override;
    void on_command(int id) override;

    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;

    // The recalculation (32856): asks the index again; a cancelled choice changes nothing.
    void Recalculate();
    qvidx::IndexRace *race() const { return race_.get(); }
    CQVIdxView *view() { return view_; }
    CPageView *header() { return header_; }

private:
    void create_client();
    void make_header();

    std::unique_ptr<qvidx::IndexRace> race_;
    QSplitter *splitter_ = nullptr;
    CPageView *header_ = nullptr;
    CQVIdxView *view_ = nullptr;
};

// The extended menu of the index kind (menu 141).
void add_qvidx_menu(CQvDeskApp &app);

} // namespace qv::desk

#endif
