// CRaceFrame, the race-result window (kind 6, private to qvdesk): the
// result's header page over the race-result view CRaceView, whose tabs hold
// the result grid CResultGrid and the race pages; the window's odds display
// and the commands of its extended menu 135. ASCII only (Qt).
#ifndef QVDESK_RACE_FRAME_H
#define QVDESK_RACE_FRAME_H

#include "qvdesk/excmd_window.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/result_model.h"
#include "ZbGrid/ZbGrid.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSplitter;
class ZSeiseki;
class CViewTabCtrl;

namespace qv::desk {

class CMainFrame;
class CPageView;
class CPageWnd;
class CQvDeskApp;
class CRaceCommentWnd;
class COddsPageWnd;

// The result grid: the runners in finishing order, the header's sort and
// the name links' requests.
class CResultGrid : public CZbGrid, public qv::grid::GridOwner {
public:
    explicit CResultGrid(QWidget *parent = nullptr) : CZbGrid(parent) {}
    void Fill(ZSeiseki &result, const std::string &rvoption, const TrendImages &images);
    CMainFrame *m_pLinkTarget = nullptr;

protected:
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;
};

class CRaceView : public QWidget {
public:
    // Builds the tabs of the result (borrowed) and fills the grid.
    CRaceView(QWidget *parent, ZSeiseki &result, CMainFrame *link_target, int odds_kind, int odds_order);
    ~CRaceView() override;

    CViewTabCtrl &tabs() { return *tabs_; }
    const std::vector<DenmaTab> &tab_set() const { return shown_; }
    int current_id() const;
    void set_tab_listener(std::function<void(int)> listener) { listener_ = std::move(listener); }
    CResultGrid *grid() { return grid_; }
    QWidget *page(int id);

    // The results-display flags were edited.
    void ApplyColumnOptions();
    // The frame's odds kind or order changed.
    void RefreshOdds(int kind, int order);
    // The current tab's print text after the header lines; the grid
    // printed after it (the grid tab only).
    void print_lines(std::vector<std::string> &lines) const;
    qv::grid::GridModel *print_grid();

private:
    ZSeiseki &result_;
    CViewTabCtrl *tabs_ = nullptr;
    CResultGrid *grid_ = nullptr;
    COddsPageWnd *odds_ = nullptr;
    std::vector<std::pair<int, QWidget *>> pages_;
    std::vector<DenmaTab> shown_;
    std::function<void(int)> listener_;
};

class CRaceFrame : public CQvFrame, public ExCmdWindow {
public:
    CRaceFrame();
    ~CRaceFrame() override;

    bool LoadFromList(const void *row) override;
    bool LoadFromCode(const char *code) override;

    bool handles_command(int id) const override;
    bool command_enabled(int id) const override;
    void on_command(int id) override;
    bool command_checked(int id) const;
    void apply_result_columns() override;

    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;
    int GetPrintHeader(std::vector<std::string> &lines) const;
    long GetGoingPaceCode() const;

    RaceValues excmd_race() const override;
    ZOdds *excmd_odds() override;
    void excmd_set(int control, int value) override;

    bool MakeHeaderPage();

    ZSeiseki *m_pSeiseki = nullptr;
    int m_nTab = 0;
    int m_nOddsKind = 0;
    int m_nOddsOrder = 0;
    CPageView *m_pHeaderView = nullptr;
    CRaceView *m_pRaceView = nullptr;

private:
    bool finish_load(std::unique_ptr<ZSeiseki> result);
    void create_client();
    bool has_odds() const;
    bool has_quinella() const;
    void refresh_box();
    void adjacent(int step);

    std::unique_ptr<ZSeiseki> result_;
    QSplitter *splitter_ = nullptr;
};

// The extended menu of the race-result kind (menu 135).
void add_race_menu(CQvDeskApp &app);

} // namespace qv::desk

#endif
