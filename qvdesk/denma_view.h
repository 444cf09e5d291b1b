// The race-card view (private to qvdesk): CDenmaView, the lower pane of the
// race-card window, a tab control whose tabs hold the race-card grid, the
// head-to-head grid or the runners grid and the optional race pages; the
// three grid widgets; and the hook through which the race pages (odds,
// training, comments, memos, detail) put themselves on their tabs. A tab
// whose page is not registered is not shown. ASCII only (Qt).
#ifndef QVDESK_DENMA_VIEW_H
#define QVDESK_DENMA_VIEW_H

#include "qvdesk/denma_grids.h"
#include "ZbGrid/ZbGrid.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ZDenma;
class CViewTabCtrl;

namespace qv::desk {

class CMainFrame;

// A page on one of the optional tabs; the view owns it.
class DenmaTabPage {
public:
    virtual ~DenmaTabPage() = default;
    // The page's window (a child of the parent given to the factory).
    virtual QWidget *widget() = 0;
    // The page's print text (after the race's header lines).
    virtual void print_text(std::vector<std::string> & /*lines*/) const {}
    // The odds display changed (odds page only): rebuild with these.
    virtual void refresh_odds(int /*kind*/, int /*axis*/, int /*order*/) {}
};

// What a page is made with: the card (borrowed), the main window for its
// links and the frame's odds display.
struct DenmaPageContext {
    ZDenma *card = nullptr;
    CMainFrame *link_target = nullptr;
    int odds_kind = 0, odds_axis = 0, odds_order = 0;
};
using DenmaPageFactory = std::function<std::unique_ptr<DenmaTabPage>(QWidget *parent, const DenmaPageContext &)>;

// Registers the page of a tab id (1003 odds, 1004 training, 1005 comments,
// 1006 memos, 1007 detail); register_windows calls it.
void register_denma_page(int id, DenmaPageFactory factory);
const DenmaPageFactory *denma_page_factory(int id);

// One of the three grids: its cells from the card, the header's sort and
// the name links' requests to the main window.
class CDenmaGridWnd : public CZbGrid, public qv::grid::GridOwner {
public:
    CDenmaGridWnd(DenmaGridKind kind, QWidget *parent);
    DenmaGridKind grid_kind() const { return kind_; }
    CMainFrame *m_pLinkTarget = nullptr;

protected:
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

private:
    DenmaGridKind kind_;
};

class CDenmaGrid : public CDenmaGridWnd {
public:
    explicit CDenmaGrid(QWidget *parent = nullptr) : CDenmaGridWnd(DenmaGridKind::card, parent) {}
    void Fill(ZDenma *card);
    int m_nLast5Mode = 0;
    CheckIcons m_icons{};
};

class CTaisenGrid : public CDenmaGridWnd {
public:
    explicit CTaisenGrid(QWidget *parent = nullptr) : CDenmaGridWnd(DenmaGridKind::taisen, parent) {}
    void Fill(ZDenma *card);
    int m_nVsKind = 0;
    int m_bVsHideAlone = 0;
};

class CShussouGrid : public CDenmaGridWnd {
public:
    explicit CShussouGrid(QWidget *parent = nullptr) : CDenmaGridWnd(DenmaGridKind::runners, parent) {}
    void Fill(ZDenma *card);
};

// The view's settings at its making (the frame's display state).
struct DenmaViewSettings {
    int last5 = 0;
    int vs_kind = 0;
    int vs_hide = 0;
    int odds_kind = 0, odds_axis = 0, odds_order = 0;
    CheckIcons icons{};
};

class CDenmaView : public QWidget {
public:
    // Builds the tabs of the card (borrowed) and fills the grids.
    CDenmaView(QWidget *parent, ZDenma &card, CMainFrame *link_target, const DenmaViewSettings &settings);
    ~CDenmaView() override;

    CViewTabCtrl &tabs() { return *tabs_; }
    // The tabs shown, in order.
    const std::vector<DenmaTab> &tab_set() const { return shown_; }
    // The control id of the current tab.
    int current_id() const;
    // Hears a change of the current tab (its index).
    void set_tab_listener(std::function<void(int)> listener) { listener_ = std::move(listener); }

    CDenmaGrid *card_grid() { return card_grid_; }
    CTaisenGrid *taisen_grid() { return taisen_grid_; }
    CShussouGrid *runners_grid() { return runners_grid_; }
    DenmaTabPage *page(int id);

    // The print text of the current tab after the header lines; the grid
    // printed after it (null for a page tab).
    void print_lines(std::vector<std::string> &lines) const;
    qv::grid::GridModel *print_grid();
    // The odds display changed.
    void RefreshOdds(int kind, int axis, int order);

private:
    ZDenma &card_;
    CViewTabCtrl *tabs_ = nullptr;
    CDenmaGrid *card_grid_ = nullptr;
    CTaisenGrid *taisen_grid_ = nullptr;
    CShussouGrid *runners_grid_ = nullptr;
    std::map<int, std::unique_ptr<DenmaTabPage>> pages_;
    std::vector<DenmaTab> shown_;
    std::function<void(int)> listener_;
};

} // namespace qv::desk

#endif
