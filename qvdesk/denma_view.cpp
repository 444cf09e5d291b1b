// CDenmaView and the race-card grids: the tabs of a card, the grids filled
// from it, the header sort and the name links, the print text by tab.
#include "qvdesk/denma_view.h"

#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/training_pages.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZDenma.h"
#include "platform/qt_text.h"

#include <QVBoxLayout>

namespace qv::desk {

namespace {

// Builds the tabbed pane of a race card and answers what its current tab is, prints and links to.
// The view's constructor gets the tab list from denma_tabs, makes and fills a grid for ids 1010,
// 1001 and 1002, and takes the page of another id from the factories kept in one map here. A
// factory has to be registered before the view is built, because the lookup happens only in the
// constructor. The tabs added are recorded in shown_ in the same order, and current_id relies on
// that to turn a tab index into an id for printing.
std::map<int, DenmaPageFactory> &page_factories()
{
    static std::map<int, DenmaPageFactory> factories;
    return factories;
}

bool has_runner_text(ZDenma &card, bool comment)
{
    // One runner with a text is enough, and a card with no runners gives false. The flag picks
    // comments (true) or memos (false).
    for (int i = 0; i < card.gethorsecount(); ++i)
        if (!(comment ? card.get_rcomment(i) : card.get_rmemo(i)).empty())
            return true;
    return false;
}

} // namespace

// Registering an id a second time replaces its factory.
void register_denma_page(int id, DenmaPageFactory factory) { page_factories()[id] = std::move(factory); }

const DenmaPageFactory *denma_page_factory(int id)
{
    auto it = page_factories().find(id);
    // An empty function counts as not registered, so a caller may call through a non-null result
    // without testing it again.
    return it == page_factories().end() || !it->second ? nullptr : &it->second;
}

CDenmaGridWnd::CDenmaGridWnd(DenmaGridKind kind, QWidget *parent) : CZbGrid(parent), kind_(kind) {}

void CDenmaGridWnd::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    const GridClick click = grid_click(kind_, info);
    // Sorting comes first: a click that names a sort column never opens a link, and a negative
    // column means no sort.
    if (click.sort_column >= 0) {
        grid.Sort(click.sort_column, click.sort_mode);
        return;
    }
    if (click.link == 0 || !m_pLinkTarget)
        return;
    CWaitWnd wait(this);
    // The pointer refers to the string inside click, which lives until the function returns and so
    // outlasts the open call.
    const char *code = click.code.c_str();
    switch (click.link) {
    case 1: m_pLinkTarget->open(OpenChild::horse(code)); break;
    case 2: m_pLinkTarget->open(OpenChild::sire(code)); break;
    case 3: m_pLinkTarget->open(OpenChild::jockey(code)); break;
    case 4: m_pLinkTarget->open(OpenChild::stable(code)); break;
    default: break;
    }
}

void CDenmaGrid::Fill(ZDenma *card)
{
    // The grid passes itself twice, as the model to fill and as the owner. The last-five mode and
    // the icons are read here, so they must be set before Fill.
    fill_denma_grid(*this, this, *card, m_nLast5Mode, m_icons);
    Refresh();
}

void CTaisenGrid::Fill(ZDenma *card)
{
    fill_taisen_grid(*this, this, *card, m_nVsKind, m_bVsHideAlone != 0);
    Refresh();
}

void CShussouGrid::Fill(ZDenma *card)
{
    fill_shussou_grid(*this, this, *card);
    Refresh();
}

CDenmaView::CDenmaView(QWidget *parent, ZDenma &card, CMainFrame *link_target, const DenmaViewSettings &settings)
    : QWidget(parent), card_(card)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new CViewTabCtrl(this);
    layout->addWidget(tabs_);

    const bool kind0 = card.kind == 0;
    // The tests for odds, training, comments and memos run only for kind 0; for another kind the
    // runners' texts are not even read.
    const std::vector<DenmaTab> all =
        denma_tabs(card.kind, kind0 && card.odds() != nullptr, kind0 && has_training(card),
                   kind0 && has_runner_text(card, true), kind0 && has_runner_text(card, false));
    DenmaPageContext context{&card, link_target, settings.odds_kind, settings.odds_axis, settings.odds_order};
    for (const DenmaTab &tab : all) {
        QWidget *child = nullptr;
        switch (tab.id) {
        case 1010:
            runners_grid_ = new CShussouGrid(tabs_);
            runners_grid_->m_pLinkTarget = link_target;
            runners_grid_->Fill(&card);
            child = runners_grid_;
            break;
        case 1001:
            card_grid_ = new CDenmaGrid(tabs_);
            card_grid_->m_pLinkTarget = link_target;
            card_grid_->m_nLast5Mode = settings.last5;
            card_grid_->m_icons = settings.icons;
            card_grid_->Fill(&card);
            child = card_grid_;
            break;
        case 1002:
            taisen_grid_ = new CTaisenGrid(tabs_);
            taisen_grid_->m_pLinkTarget = link_target;
            taisen_grid_->m_nVsKind = settings.vs_kind;
            taisen_grid_->m_bVsHideAlone = settings.vs_hide;
            taisen_grid_->Fill(&card);
            child = taisen_grid_;
            break;
        default:
            // A race page without a factory leaves its tab out.
            if (const DenmaPageFactory *make = denma_page_factory(tab.id))
                if (std::unique_ptr<DenmaTabPage> p = (*make)(tabs_, context)) {
                    // The widget is fetched before the move, since p is null afterwards.
                    child = p->widget();
                    pages_[tab.id] = std::move(p);
                }
            break;
        }
        // A skipped tab must stay out of shown_ too, or the later tab indexes would point at the
        // wrong entries.
        if (!child)
            continue;
        child->setObjectName(QString("tab%1").arg(tab.id));
        tabs_->addTab(child, to_qstring(tab.text));
        shown_.push_back(tab);
    }
    // Connected after the tabs are added, so the change signal of the first addTab reaches no
    // listener. listener_ is read at each signal and can be set later.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (listener_)
            listener_(index);
    });
}

// The members go first, so the page objects are destroyed before QWidget deletes the child
// widgets.
CDenmaView::~CDenmaView() = default;

int CDenmaView::current_id() const
{
    const int i = tabs_->currentIndex();
    // Qt gives index -1 when there are no tabs, which becomes id 0 here.
    return i >= 0 && i < static_cast<int>(shown_.size()) ? shown_[static_cast<std::size_t>(i)].id : 0;
}

DenmaTabPage *CDenmaView::page(int id)
{
    auto it = pages_.find(id);
    return it == pages_.end() ? nullptr : it->second.get();
}

void CDenmaView::print_lines(std::vector<std::string> &lines) const
{
    const int id = current_id();
    const std::string grid_line = tab_print_line(id);
    // A tab with a line of its own prints just that line; its page, if it has one, is not asked.
    if (!grid_line.empty()) {
        lines.push_back(grid_line);
        return;
    }
    auto it = pages_.find(id);
    if (it != pages_.end())
        it->second->print_text(lines);
}

qv::grid::GridModel *CDenmaView::print_grid()
{
    switch (current_id()) {
    case 1010: return runners_grid_;
    case 1001: return card_grid_;
    case 1002: return taisen_grid_;
    default: return nullptr;
    }
}

void CDenmaView::RefreshOdds(int kind, int axis, int order)
{
    if (!card_.odds())
        return;
    if (DenmaTabPage *p = page(1003))
        p->refresh_odds(kind, axis, order);
}

} // namespace qv::desk
