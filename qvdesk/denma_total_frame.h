// CDenmaTotalFrame, the race-card totals window (kind 23, private to
// qvdesk): the race card's header page over CDenmaTotalView, whose four
// tabs hold the totals of the runners' horses, sires, jockeys and stables;
// the conditions and periods, the condition menus of menu 228 and the
// extended command box's page. ASCII only (Qt).
#ifndef QVDESK_DENMA_TOTAL_FRAME_H
#define QVDESK_DENMA_TOTAL_FRAME_H

#include "qvdesk/denma_total_model.h"
#include "qvdesk/excmd_window.h"
#include "qvdesk/qv_frame.h"
#include "ZbGrid/ZbGrid.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSplitter;
class ZDenma;
class CViewTabCtrl;
struct _tagSPDENMA;

namespace qv::desk {

class CMainFrame;
class CPageView;
class CQvDeskApp;

// One section's grid: its sort and name links.
class CDenmaTotalGrid : public CZbGrid, public qv::grid::GridOwner {
public:
    CDenmaTotalGrid(int section, QWidget *parent) : CZbGrid(parent), section_(section) {}
    int section() const { return section_; }
    CMainFrame *m_pLinkTarget = nullptr;

protected:
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

private:
    int section_;
};

class CDenmaTotalView : public QWidget {
public:
    // Loads the runs of all four sections and fills the four grids.
    CDenmaTotalView(QWidget *parent, ZDenma &card, CMainFrame *link_target, const TotalConditions &conditions);

    CViewTabCtrl &tabs() { return *tabs_; }
    CDenmaTotalGrid *grid(int section) { return grids_[static_cast<std::size_t>(section)]; }
    void set_tab_listener(std::function<void(int)> listener) { listener_ = std::move(listener); }
    // The selected section again, its runs loaded first when asked.
    void Recompute(int section, bool reload, const TotalConditions &conditions);

private:
    void load(int section, const TotalConditions &conditions);

    ZDenma &card_;
    CViewTabCtrl *tabs_ = nullptr;
    std::array<CDenmaTotalGrid *, 4> grids_{};
    std::function<void(int)> listener_;
};

class CDenmaTotalFrame : public CQvFrame, public ExCmdWindow {
public:
    CDenmaTotalFrame();
    ~CDenmaTotalFrame() override;

    bool LoadFromCode(const char *code) override;
    bool LoadFromSpDenma(const _tagSPDENMA &card) override;

    bool handles_command(int id) const override;
    bool command_enabled(int id) const override;
    void on_command(int id) override;
    bool command_checked(int id) const;

    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;
    int GetPrintHeader(std::vector<std::string> &lines) const;

    // The period of the current section, its runs loaded again.
    void SetPeriod(int type, int value) override;
    void Recalc(bool reload);
    DenmaTotalValues excmd_section() const override;
    void excmd_set(int control, int value) override;

    bool MakeHeaderPage();

    ZDenma *m_pDenma = nullptr;
    std::unique_ptr<_tagSPDENMA> m_pSpDenma;
    int m_nTab = 0;
    TotalConditions m_conditions;
    CPageView *m_pHeaderView = nullptr;
    CDenmaTotalView *m_pTotalView = nullptr;

private:
    bool finish_load(std::unique_ptr<ZDenma> card);
    void create_client();
    void refresh_box();
    int last_year() const;

    std::unique_ptr<ZDenma> card_;
    QSplitter *splitter_ = nullptr;
};

// The extended menu of the race-card totals (menu 228): the condition
// kinds and the five condition menus after the period submenu.
void add_denma_total_menu(CQvDeskApp &app);

} // namespace qv::desk

#endif
