// CKaishuFrame and CKaishuView: the recovery-rate window.
#include "qvdesk/kaishu_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/find_cells.h"
#include "qvdesk/header_page.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_view.h"
#include "qvdesk/race_page_fonts.h"
#include "qvdesk/string_columns.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/theory/ZOutcomeKaishu.h"
#include "platform/qt_text.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace qv::desk {

namespace {

// Builds the recovery-rate window from a finished run: a header page above a tabbed view with
// three breakdown pages and the hit list. The frame owns the run and checks it in SetSearchResult
// before anything is built from it; the view keeps a reference into the run, so it must be
// destroyed first. Tables, texts and cells come from the kaishu model functions. The hit grid is
// filled on demand, whether a tab change or printing asks first.
CQvDeskApp *desk() { return CQvDeskApp::instance(); }

// Text width in columns of the page font, passed to the table builders as their measure so that
// widths are reckoned in the font of the page.
int page_columns(const std::string &t) { return GetStringColumns(&race_page_fonts().pgothic9, t.c_str()); }

} // namespace

// ---- CKaishuView ----------------------------------------------------------------

CKaishuView::CKaishuView(QWidget *parent, ZKaishu &kaishu, CMainFrame *link_target)
    : QWidget(parent), kaishu_(kaishu), link_target_(link_target)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new CViewTabCtrl(this);
    tabs_->setObjectName("tabs");
    layout->addWidget(tabs_);
    const std::vector<std::string> texts = kaishu::tab_texts();
    for (int i = 0; i < 3; ++i) {
        auto *p = new CPageWnd(tabs_);
        p->setObjectName(QString("page%1").arg(1001 + i));
        p->m_pLinkTarget = link_target;
        kaishu::BuildPage(*p, kaishu_, i);
        p->UpdateScrollBars();
        tabs_->addTab(p, to_qstring(texts[static_cast<std::size_t>(i)]));
        pages_[i] = p;
    }
    grid_ = new CZbGrid(tabs_);
    grid_->setObjectName("grid1004");
    // Only a bare grid with its owner set; fill_hit_grid calls Init again with the real size.
    grid_->Init(this, 1, 0, 0, 0, 1, 4);
    tabs_->addTab(grid_, to_qstring(texts[3]));
    tabs_->setCurrentIndex(0);
    // Index 3 is the hit list, added after pages 0 to 2. Connecting after setCurrentIndex(0) keeps
    // the set-up from reaching this handler.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 3)
            grid();
    });
}

CZbGrid *CKaishuView::grid()
{
    if (!filled_) {
        // Set before the work, so that a call arriving during the fill gets the grid as it stands
        // instead of starting a second fill.
        filled_ = true;
        CWaitWnd wait(this);
        kaishu::fill_hit_grid(*grid_, this, kaishu_, desk() ? &desk()->m_db : nullptr);
        grid_->Refresh();
    }
    return grid_;
}

int CKaishuView::current_tab() const { return tabs_->currentIndex(); }

void CKaishuView::GetPrintText(std::vector<std::string> &lines) const
{
    const int tab = current_tab();
    if (tab >= 0 && tab < 3) {
        for (std::string &l : kaishu::page_print_text(kaishu_, tab))
            lines.push_back(std::move(l));
    } else {
        // The hit list gives only its heading here; the grid itself is handed out by
        // CKaishuFrame::print_grid.
        lines.push_back(kaishu::tab_print_line(3));
    }
}

void CKaishuView::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    if (&grid != grid_)
        return;
    const GridClick c = kaishu::hit_click(info, info.text2 ? info.text2 : "");
    if (c.sort_column >= 0) {
        grid_->Sort(c.sort_column, c.sort_mode);
        return;
    }
    // hit_click sets link 6 only for the first four columns of a race row with a 12-character
    // code. Without a link target such a click does nothing.
    if (c.link != 6 || !link_target_)
        return;
    CWaitWnd wait(this);
    link_target_->open(OpenChild::race(c.code.c_str()));
}

// ---- CKaishuFrame ---------------------------------------------------------------

CKaishuFrame::CKaishuFrame(std::unique_ptr<ZOutcomeKaishu> run) : run_(std::move(run)) {}

CKaishuFrame::~CKaishuFrame()
{
    // The view borrows the run: it goes first.
    delete splitter_;
    splitter_ = nullptr;
}

ZKaishu &CKaishuFrame::kaishu() const { return *run_->getkaishu(); }

bool CKaishuFrame::SetSearchResult(const CFindPageFrame &from)
{
    // Tested before any member changes, because kaishu() dereferences both pointers without a
    // check of its own.
    if (!run_ || !run_->getkaishu())
        return false;
    m_nKind = kKindKaishu;
    m_strTitle = kaishu::window_title();
    m_strKey.clear();
    m_nPageKind = from.m_nPageKind;
    m_nResultCount = from.m_nResultCount;
    m_aConditionLines = from.m_aConditionLines;
    figures_ = kaishu::figures(*run_);

    splitter_ = make_header_splitter(this, header_);
    std::vector<HeaderTable> tables = kaishu::header_tables(kaishu(), figures_, page_columns);
    for (HeaderTable &t : find::condition_tables(m_nPageKind, m_aConditionLines, m_nResultCount, false, page_columns))
        tables.push_back(std::move(t));
    MakeHeaderPage(*header_, tables);
    header_->UpdateScrollSizes();
    view_ = new CKaishuView(splitter_, kaishu(), desk() ? desk()->main_frame() : nullptr);
    view_->setObjectName("view");
    splitter_->addWidget(header_);
    splitter_->addWidget(view_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({header_height(*header_, false), 600});
    view_->setFocus();
    return true;
}

void CKaishuFrame::GetPrintText(std::vector<std::string> &lines) const
{
    for (std::string &l : kaishu::print_text(kaishu(), figures_, m_strTitle))
        lines.push_back(std::move(l));
    MakeConditionText(lines, false);
    if (view_)
        view_->GetPrintText(lines);
}

// Null on the breakdown pages, whose text goes through GetPrintText. On the hit tab, view_->grid()
// fills the rows first if that has not happened yet.
qv::grid::GridModel *CKaishuFrame::print_grid() { return view_ && view_->current_tab() == 3 ? view_->grid() : nullptr; }

} // namespace qv::desk
