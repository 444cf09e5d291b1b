// The race-totals window: taking a race search's result, the header page
// with the payout table, the race list and statistics grids, their clicks
// and printing. ASCII only (Qt); the texts come from race_total_model.
#include "qvdesk/race_total_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/header_page.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_view.h"
#include "qvdesk/race_total_model.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/totals/ZRaceTotalEx.h"
#include "platform/qt_text.h"

#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace rt = qv::desk::racetotal;
using qv::desk::CMainFrame;
using qv::desk::CPageView;
using qv::desk::CQvDeskApp;
using qv::desk::OpenChild;

// ---- The view -----------------------------------------------------------------------

CRaceTotalView::CRaceTotalView(QWidget *parent, ZRaceTotalEx &totals, CMainFrame *link_target)
    : QWidget(parent), totals_(totals), link_target_(link_target)
{
    // Builds all four grids at once. Grid 0 gets its cells stored here, while grids 1 to 3 get
    // only their size and ask for cells later through OnGetCellData.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new CViewTabCtrl(this);
    tabs_->setObjectName("c1000");
    layout->addWidget(tabs_);
    for (int tab = 0; tab < rt::kTabs; ++tab) {
        auto *g = new CZbGrid(tabs_);
        g->setObjectName(QString("c%1").arg(1001 + tab));
        // Stored before fill_list runs, because fill_list takes its grid from this array.
        grids_[static_cast<std::size_t>(tab)] = g;
        if (tab == 0) {
            fill_list();
        } else {
            // The view is passed as the grid's owner and answers its cell queries from the
            // borrowed totals, which must therefore outlive it.
            g->Init(this, rt::stat_rows(tab), rt::kStatColumns, 1, 1, 1, 4);
            for (long c = 0; c < rt::kStatColumns; ++c)
                g->SetColWidth(c, rt::kStatWidth, 0);
        }
        tabs_->addTab(g, qv::to_qstring(std::string(rt::tab_text(tab))));
    }
    tabs_->setCurrentIndex(0);
}

// Turns the race records into finished cells and then copies these into the grid. It can run only
// once per set of totals, since the records are released on the way.
void CRaceTotalView::fill_list()
{
    CZbGrid *g = grids_[0];
    CQvDeskApp *app = CQvDeskApp::instance();
    // The rows must be built before the release below, as they are read from the records it frees.
    // Without an application object the races are read with a null database.
    const std::vector<rt::ListRow> rows = rt::list_rows(app ? &app->m_db : nullptr, totals_.getdata());
    // Listed once: the records are not needed again.
    totals_.release();
    // One row more than there are races: row 0 is for the titles.
    g->Init(this, static_cast<long>(rows.size()) + 1, rt::kListColumns, rt::kListFrozen, 0, 1, 4);
    const auto columns = rt::list_columns();
    for (int c = 0; c < rt::kListColumns; ++c) {
        ZbGridCellQuery q;
        rt::list_title(c, q);
        g->SetItem(0, c, q.text.c_str(), q.text2.c_str(), q.text_color, q.back_color, q.link, q.bold, q.format);
        g->SetColWidth(c, columns[static_cast<std::size_t>(c)].width, 0);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Race 0 goes to grid row 1, race 1 to row 2, and so on below the titles.
        const long row = static_cast<long>(r) + 1;
        for (int c = 0; c < rt::kListColumns; ++c) {
            const ZbGridCellQuery &q = rows[r][static_cast<std::size_t>(c)];
            g->SetItem(row, c, q.text.c_str(), q.text2.c_str(), q.text_color, q.back_color, q.link, q.bold, q.format);
        }
    }
    g->Refresh();
}

// A tab control without a current tab reports -1, which is raised to 0 so that the result can
// index the grids.
int CRaceTotalView::current_tab() const { return std::max(tabs_->currentIndex(), 0); }

// Finds which tab a callback's grid belongs to. The cast turns each stored pointer into the base
// type first, so that the same object is compared by the same address. A grid that is not among
// the four gives -1.
int CRaceTotalView::tab_of(const qv::grid::GridModel &grid) const
{
    for (int tab = 0; tab < rt::kTabs; ++tab)
        if (static_cast<const qv::grid::GridModel *>(grids_[static_cast<std::size_t>(tab)]) == &grid)
            return tab;
    return -1;
}

// The race list (0) and an unknown grid (-1) are skipped, as only the statistics grids take their
// cells from the totals. When stat_cell refuses a row or column, the query stays as the grid
// passed it.
void CRaceTotalView::OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q)
{
    const int tab = tab_of(grid);
    if (tab >= 1)
        rt::stat_cell(totals_, tab, q.row_id, q.column, q);
}

// The model decides what the click means and this method carries it out. A column of 0 or more
// means sort and ends the handling; otherwise a non-empty race code opens that race, provided
// there is a main window to open it in.
void CRaceTotalView::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    const int tab = tab_of(grid);
    if (tab < 0)
        return;
    const rt::Click c = tab == 0 ? rt::list_click(info) : rt::stat_click(info);
    if (c.sort_column >= 0) {
        grid.Sort(c.sort_column, c.sort_mode);
        return;
    }
    if (c.race.empty() || !link_target_)
        return;
    CWaitWnd wait(this);
    link_target_->open(OpenChild::race(c.race.c_str()));
}

// ---- The frame ----------------------------------------------------------------------

CRaceTotalFrame::CRaceTotalFrame()
{
    m_nKind = qv::desk::kKindRaceTotal;
    m_strTitle = std::string(rt::caption());
}

CRaceTotalFrame::~CRaceTotalFrame()
{
    // The view borrows the totals: it goes first.
    delete splitter_;
    // Members are destroyed only after this body has run, so the totals are still alive while the
    // view is being deleted.
    splitter_ = nullptr;
}

// Checks the limit, copies the result window's state, computes the totals and only then builds the
// widgets. A false return comes before create_client, so a refused frame has no view.
bool CRaceTotalFrame::SetSearchResult(CFindPageFrame &result, ZSearchDetailRace *search)
{
    CQvDeskApp *app = CQvDeskApp::instance();
    if (!search || !app)
        return false;
    // Exactly kMaxRaces races are still accepted; one more brings the message.
    if (search->getracecount() > ZRaceTotalEx::kMaxRaces) {
        qv::desk::desk_message(&result, std::string(rt::too_many_races()), std::string(rt::caption()));
        return false;
    }
    // The wait mark only after the refusal, which waits for the user.
    CWaitWnd wait(&result);
    m_nKind = qv::desk::kKindRaceTotal;
    m_strTitle = std::string(rt::caption());
    m_nResultCount = result.m_nResultCount;
    m_nPageKind = result.m_nPageKind;
    m_aConditionLines = result.m_aConditionLines;
    // Totals left from an earlier call are used again. The non-throwing new gives null when memory
    // runs out, which is handled as a plain failure.
    if (!m_pTotal)
        m_pTotal.reset(new (std::nothrow) ZRaceTotalEx(&app->m_db));
    if (!m_pTotal)
        return false;
    // Any outcome but Done drops the totals, so GetPrintText, which tests the pointer, adds no
    // lines afterwards.
    if (rt::take_result(*m_pTotal, *search) != rt::Take::Done) {
        m_pTotal.reset();
        return false;
    }
    create_client();
    return true;
}

// Needs completed totals, since both the view and the payout table are made from them.
void CRaceTotalFrame::create_client()
{
    // This call also supplies m_pHeaderView, which is used without a test below.
    splitter_ = make_header_splitter(this, m_pHeaderView);
    CQvDeskApp *app = CQvDeskApp::instance();
    // The view's constructor lists the race records and releases them. The payout table made
    // afterwards needs only the payout figures in the totals.
    m_pTotalView = new CRaceTotalView(splitter_, *m_pTotal, app ? app->main_frame() : nullptr);
    m_pTotalView->setObjectName("view");

    std::vector<qv::desk::HeaderTable> tables = ConditionTables(true);
    tables.push_back(rt::payout_table(*m_pTotal));
    // A page that cannot be completed shows what was built.
    (void)qv::desk::MakeHeaderPage(*m_pHeaderView, tables);
    m_pHeaderView->UpdateScrollSizes();
    // Measured after the page has been filled, because the height depends on its contents.
    const int h = qv::desk::header_height(*m_pHeaderView, false);
    // The view was created as a child of the splitter and so is already in it. Adding the header
    // and then the view puts the header at index 0 and the view at index 1, which the stretch
    // factors and sizes below assume.
    splitter_->addWidget(m_pHeaderView);
    splitter_->addWidget(m_pTotalView);
    // With factors 0 and 1, extra height goes to the grids and the header keeps its own.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({h, 600});
    m_pTotalView->grid(0)->setFocus();
}

// Appends the condition lines, the payout lines and last the heading of the current tab, whose
// grid print_grid returns. Nothing is added without totals.
void CRaceTotalFrame::GetPrintText(std::vector<std::string> &lines) const
{
    if (!m_pTotal)
        return;
    MakeConditionText(lines, true);
    rt::payout_lines(*m_pTotal, lines);
    if (m_pTotalView)
        lines.push_back(rt::print_heading(m_pTotalView->current_tab()));
}

// Printing follows the tab on show at the time of the call; null means there is no grid to print.
qv::grid::GridModel *CRaceTotalFrame::print_grid()
{
    return m_pTotalView ? m_pTotalView->grid(m_pTotalView->current_tab()) : nullptr;
}

namespace qv::desk {

// Needs a main window to hold the child and otherwise does nothing. The frame is handed to
// CreateChild only after it has accepted the result.
void open_race_totals(CFindFrame &result)
{
    CQvDeskApp *app = CQvDeskApp::instance();
    CMainFrame *main = app ? app->main_frame() : nullptr;
    if (!main)
        return;
    auto *frame = new (std::nothrow) CRaceTotalFrame;
    if (!frame)
        return;
    if (!frame->SetSearchResult(result, result.objects().race())) {
        // The refused frame was never given to the main window, so it is deleted here.
        delete frame;
        return;
    }
    main->CreateChild(frame);
}

} // namespace qv::desk
