// The record-totals window: taking over a run result, the condition page
// over the tabs of the runs and the categories. ASCII only (Qt); the texts
// come from result_total_model.
#include "qvdesk/result_total_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/header_page.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_view.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/totals/ZResultTotal.h"
#include "qvoption/qvoption.h"
#include "ZbGrid/ZbGrid.h"
#include "platform/qt_text.h"

#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <new>

using namespace qv::desk;
namespace rt = qv::desk::result_total;

// ---- The frame ----------------------------------------------------------------------

CResultTotalFrame::CResultTotalFrame()
{
    m_nKind = kKindResultTotal;
    m_strTitle = std::string(rt::caption());
}

// totals_ is a member and is destroyed only after this body ends, so the grids deleted here still
// have their totals while they go.
CResultTotalFrame::~CResultTotalFrame()
{
    // The grids ask the view and the totals for cells while they go: they
    // go first.
    delete splitter_;
    splitter_ = nullptr;
}

// The count is tested before anything is taken over, so a refused search leaves the frame as it
// was. After any false the caller throws the frame away, as open_record_totals does.
bool CResultTotalFrame::SetSearchResult(CFindFrame &source)
{
    // A shared pointer, so the runs stay alive for this window even when the source lets go of
    // them.
    std::shared_ptr<ZSearchRaceHorse> runs = source.objects().share_runs();
    CQvDeskApp *app = CQvDeskApp::instance();
    if (!runs || !app)
        return false;
    if (rt::refused(runs->get_list_cnt())) {
        desk_message(&source, std::string(rt::too_many_runs()), std::string(rt::caption()));
        return false;
    }
    m_nKind = kKindResultTotal;
    m_strTitle = std::string(rt::caption());
    m_nPageKind = source.m_nPageKind;
    m_nResultCount = source.m_nResultCount;
    m_aConditionLines = source.m_aConditionLines;
    // With nothrow a failed allocation gives a null pointer and a false return rather than an
    // exception.
    std::unique_ptr<ZResultTotal> object(new (std::nothrow) ZResultTotal(&app->m_db));
    if (!object)
        return false;
    totals_ = std::make_unique<rt::RecordTotals>(std::move(object), std::move(runs));
    // The wait window lives to the end of the method and so covers both the loading and the
    // filling of the runs grid in create_client.
    CWaitWnd wait(&source);
    totals_->load();
    // Must follow load(): the view's first update reads the tab names and the runs from totals_.
    create_client();
    return true;
}

void CResultTotalFrame::create_client()
{
    splitter_ = make_header_splitter(this, header_);
    MakeConditionPage(*header_, true);
    view_ = new CResultTotalView(*this, splitter_);
    view_->setObjectName("view");
    view_->OnInitialUpdate();

    header_->UpdateScrollSizes();
    // The condition page is wider than most windows: its bar stays below it.
    const int h = header_height(*header_, false) + header_->horizontalScrollBar()->sizeHint().height();
    splitter_->addWidget(header_);
    splitter_->addWidget(view_);
    // Stretch 0 against 1: when the window grows, the extra height goes to the view and the
    // condition page keeps its own.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // The splitter scales these sizes to the height it really has, so 600 is only the view's
    // starting share beside h.
    splitter_->setSizes({h, 600});
    view_->runs_grid()->setFocus();
}

int CResultTotalFrame::GetConditionText(std::vector<std::string> &lines) const
{
    return MakeConditionText(lines, true);
}

// Without totals the caller's lines stay untouched. Otherwise the condition lines come first and
// the name of the shown tab last, matching the grid that print_grid hands out.
void CResultTotalFrame::GetPrintText(std::vector<std::string> &lines) const
{
    if (!totals_)
        return;
    std::vector<std::string> conditions;
    GetConditionText(conditions);
    lines = totals_->print_lines(std::move(conditions));
}

qv::grid::GridModel *CResultTotalFrame::print_grid() { return view_ ? view_->shown_grid() : nullptr; }

// Passing false makes the layout work from the widths the grid has now instead of starting again
// from the initial ones.
void CResultTotalFrame::refresh_after_options()
{
    if (view_)
        view_->ApplyColumnOptions(false);
}

int CResultTotalFrame::excmd_minimum() const { return totals_ ? totals_->minimum() : 1; }

void CResultTotalFrame::SetMinimumCount(int count)
{
    if (view_)
        view_->SetMinimumCount(count);
}

// ---- The view -----------------------------------------------------------------------

CResultTotalView::CResultTotalView(CResultTotalFrame &frame, QWidget *parent) : QWidget(parent), frame_(frame)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("c1000");
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    stack_ = new QStackedWidget(this);
    // Both grids are children of the stack, so deleting stack_ in the destructor deletes them too.
    runs_ = new CZbGrid(stack_);
    runs_->setObjectName("c1001");
    categories_ = new CZbGrid(stack_);
    categories_->setObjectName("c1002");
    stack_->addWidget(runs_);
    stack_->addWidget(categories_);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
}

// The grids go before the view whose cells they ask for.
CResultTotalView::~CResultTotalView()
{
    // Deleted here, while this object is still a complete CResultTotalView and can answer
    // OnGetCellData. Left to the QWidget base, the grids would go after this class's part of the
    // object had ended.
    delete stack_;
    stack_ = nullptr;
}

void CResultTotalView::OnInitialUpdate()
{
    rt::RecordTotals *totals = frame_.totals();
    if (!totals)
        return;
    for (const std::string &t : totals->tab_texts())
        tabs_->addTab(qv::to_qstring(t));
    // Starts as all zeros and stays so when there is no application object.
    senreki::TrendImages trends{};
    if (CQvDeskApp *app = CQvDeskApp::instance())
        trends = app->mark_images();
    const COptionProperty options;
    totals->setup_runs(*runs_, this, options.m_HvOption, trends);
    totals->setup_categories(*categories_, this);
    stack_->setCurrentWidget(runs_);
    // Connected last on purpose: adding the first tab to an empty bar already emits
    // currentChanged, which would run on_tab before the grids are set up.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { on_tab(index); });
}

void CResultTotalView::ApplyColumnOptions(bool setup)
{
    const COptionProperty options;
    rt::RecordTotals::apply_options(*runs_, options.m_HvOption, setup);
}

void CResultTotalView::FillGrid()
{
    if (rt::RecordTotals *totals = frame_.totals())
        totals->fill_categories(*categories_);
}

void CResultTotalView::SetMinimumCount(int count)
{
    if (rt::RecordTotals *totals = frame_.totals())
        totals->set_minimum(count, *categories_);
}

// Tab 0 is the runs; every category tab shares the one category grid, which is refilled when
// another category is picked.
CZbGrid *CResultTotalView::shown_grid() const
{
    const rt::RecordTotals *totals = frame_.totals();
    return totals && totals->shown_tab() >= 1 ? categories_ : runs_;
}

// select_tab must run before shown_grid(), which reads the tab it stores. The inner block closes
// the wait window before the focus moves. An index of -1, sent by a bar without tabs, counts as
// the runs tab.
void CResultTotalView::on_tab(int index)
{
    rt::RecordTotals *totals = frame_.totals();
    if (!totals)
        return;
    {
        CWaitWnd wait;
        totals->select_tab(index, *categories_);
    }
    stack_->setCurrentWidget(shown_grid());
    shown_grid()->setFocus();
}

// Only the category grid is answered here; the cells of the runs grid were stored by setup_runs.
void CResultTotalView::OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q)
{
    if (&grid == categories_)
        if (rt::RecordTotals *totals = frame_.totals())
            totals->category_cell(q);
}

void CResultTotalView::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    rt::RecordTotals *totals = frame_.totals();
    if (!totals)
        return;
    // Done before the main window is looked up, so a header click still sorts without one. Such a
    // click returns kind 0 and ends at the next test.
    const rt::Link link = &grid == runs_ ? totals->run_click(grid, info) : totals->category_click(grid, info);
    CQvDeskApp *app = CQvDeskApp::instance();
    CMainFrame *main = app ? app->main_frame() : nullptr;
    if (!link.kind || !main)
        return;
    CWaitWnd wait(this);
    // The request is empty when the kind and code lead to no window; then nothing opens.
    if (const std::optional<OpenChild> r = grid_link_request(link.kind, link.code.c_str()))
        main->open(*r);
}

// ---- Registration -----------------------------------------------------------------

namespace qv::desk {

void register_result_total_window(CQvDeskApp &app)
{
    // A menu that already has items is left alone, so a second registration does not add the
    // command twice.
    QMenu *menu = app.extended_menu(140);
    if (!menu || !menu->actions().isEmpty())
        return;
    if (const CommandInfo *c = find_command(kCmdCareerColumns))
        app.add_menu_command(*menu, kCmdCareerColumns, c->text);
}

// The frame belongs to this function until CreateChild takes it, so a refused search has to delete
// it here.
int open_record_totals(CFindFrame &source)
{
    CQvDeskApp *app = CQvDeskApp::instance();
    CMainFrame *main = app ? app->main_frame() : nullptr;
    if (!main)
        return 0;
    auto *frame = new CResultTotalFrame;
    if (!frame->SetSearchResult(source)) {
        delete frame;
        return 0;
    }
    main->CreateChild(frame);
    return 1;
}

} // namespace qv::desk
