// CQVIdxFrame, CQVIdxView and the two grids: the index window, its
// recalculation and the commands of menu 141.
#include "qvdesk/qvidx_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_view.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/wait_wnd.h"
#include "qvindex/qvindex.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "platform/qt_text.h"

#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include <cstring>
#include <new>

namespace qv::desk {

namespace {

// Shows one race's index figures in a window, with a header page above three tabbed grids. A load
// fills an IndexRace held in a local and hands it to the frame only once it has succeeded; the
// view and grids are then built on it and borrow it, so the race has to outlive them. When a grid
// is queried for a cell, the model supplies its text and colours, and the model also turns a click
// into a sort or a window to open. A recalculation changes the same race in place, after which the
// header is made again and the grids are bound again.
CQvDeskApp &desk() { return *CQvDeskApp::instance(); }

// The link numbers are those set by name_click in the model: 1 for a horse, 3 for a jockey.
// Another number opens nothing.
void follow(CMainFrame *target, const GridClick &click)
{
    if (click.link == 0 || !target)
        return;
    if (click.link == 1)
        target->open(OpenChild::horse(click.code.c_str()));
    else if (click.link == 3)
        target->open(OpenChild::jockey(click.code.c_str()));
}

// A sort column of 0 or more wins over a link, so a header click sorts and a data click goes on to
// follow().
void act(qv::grid::GridModel &grid, CMainFrame *target, const GridClick &click)
{
    if (click.sort_column >= 0)
        grid.Sort(click.sort_column, click.sort_mode);
    else
        follow(target, click);
}

} // namespace

// ---- The grids ------------------------------------------------------------------

CQVIdxDetailGrid::CQVIdxDetailGrid(QWidget *parent) : CZbGrid(parent) {}

CQVIdxDetailGrid::~CQVIdxDetailGrid() = default;

// Runs again after each recalculation, so it must bear repeated calls. Without a race the grid is
// left with one row and no columns.
void CQVIdxDetailGrid::Bind(qvidx::IndexRace *race)
{
    race_ = race;
    if (!race_) {
        Init(this, 1, 0, 0, 1, 3, 4);
        Refresh();
        return;
    }
    if (!looked_up_) {
        // Set before the attempt, so a failed lookup is not tried again. The finishing places
        // belong to the race and not to the chosen index, and so stay valid across recalculations.
        looked_up_ = true;
        if (race_->kind() == 0) {
            seiseki_.reset(new (std::nothrow) ZSeiseki(&desk().m_db, race_->key().c_str()));
            // An empty race code means no result was found; places_of then gets a null pointer, as
            // it does for the other card kinds.
            if (seiseki_ && seiseki_->racecode.empty())
                seiseki_.reset();
        }
        places_ = qvidx::places_of(seiseki_.get(), *race_);
    }
    const int cols = qvidx::detail_columns(places_);
    // Row 0 is the heading, hence one row more than there are runners: 16 runners give 17 rows,
    // with 13 columns when the places are shown and 12 otherwise.
    Init(this, race_->runners() + 1, cols, 5, 1, 3, 4);
    for (int c = 0; c < cols; ++c)
        SetColWidth(c, qvidx::detail_width(c), 0);
    Refresh();
}

void CQVIdxDetailGrid::OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q)
{
    if (&grid == this && race_)
        qvidx::detail_cell(*race_, places_, q.row_id, q.column, q);
}

void CQVIdxDetailGrid::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    if (&grid == this && race_)
        act(grid, m_pLinkTarget, qvidx::detail_click(places_, info));
}

// One class serves both index tabs; the mode is kept because index_cell needs it for each cell
// query.
void CQVIdxGrid::Bind(qvidx::IndexRace *race, int mode)
{
    race_ = race;
    mode_ = mode;
    Init(this, race_ ? race_->runners() + 1 : 1, race_ ? qvidx::kIndexColumns : 0, 5, 1, 1, 4);
    // Without a race Init was given no columns, so no width may be set.
    for (int c = 0; race_ && c < qvidx::kIndexColumns; ++c)
        SetColWidth(c, qvidx::index_width(c), 0);
    Refresh();
}

void CQVIdxGrid::OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q)
{
    if (&grid == this && race_)
        qvidx::index_cell(*race_, mode_, q.row_id, q.column, q);
}

void CQVIdxGrid::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    if (&grid == this && race_)
        act(grid, m_pLinkTarget, qvidx::index_click(info));
}

// ---- The view -------------------------------------------------------------------

CQVIdxView::CQVIdxView(QWidget *parent, qvidx::IndexRace &race, CMainFrame *link_target) : QWidget(parent), race_(race)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new CViewTabCtrl(this);
    tabs_->setObjectName("tabs");
    layout->addWidget(tabs_);
    detail_ = new CQVIdxDetailGrid(this);
    detail_->setObjectName("detail");
    index_ = new CQVIdxGrid(this);
    index_->setObjectName("index");
    rise_ = new CQVIdxGrid(this);
    rise_->setObjectName("rise");
    // The grids are children of the view but not in its layout, so they stay hidden until Rebuild
    // puts them in the tabs.
    for (CZbGrid *g : {static_cast<CZbGrid *>(detail_), static_cast<CZbGrid *>(index_), static_cast<CZbGrid *>(rise_)})
        g->hide();
    detail_->m_pLinkTarget = index_->m_pLinkTarget = rise_->m_pLinkTarget = link_target;
    Rebuild();
}

// Reuses the three grids instead of making new ones, which keeps the detail grid's looked-up
// places. The order of the tabs must match current_grid() and tab_texts().
void CQVIdxView::Rebuild()
{
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    const std::vector<std::string> texts = qvidx::tab_texts();
    detail_->Bind(&race_);
    tabs_->addTab(detail_, to_qstring(texts[0]));
    index_->Bind(&race_, 0);
    tabs_->addTab(index_, to_qstring(texts[1]));
    rise_->Bind(&race_, 1);
    tabs_->addTab(rise_, to_qstring(texts[2]));
    tabs_->setCurrentIndex(0);
}

int CQVIdxView::current_tab() const { return tabs_->currentIndex(); }

qv::grid::GridModel *CQVIdxView::current_grid()
{
    // The default also covers the case of no current tab, so a grid is returned either way.
    switch (current_tab()) {
    case 1: return index_;
    case 2: return rise_;
    default: return detail_;
    }
}

// ---- The frame ------------------------------------------------------------------

CQVIdxFrame::CQVIdxFrame() = default;

// Left to Qt, the child widgets would be deleted in the base class destructor, which runs after
// the member race_ is gone.
CQVIdxFrame::~CQVIdxFrame()
{
    // The view and the grids borrow the race: they go first.
    delete splitter_;
    splitter_ = nullptr;
}

bool CQVIdxFrame::LoadIndex(int card_kind, const std::string &race_code, const void *parameters)
{
    return LoadRace(card_kind, race_code, parameters);
}

// Works on a local race, so a failure returns before any member of the frame has changed.
bool CQVIdxFrame::LoadRace(int kind, const std::string &race_code, const void *block)
{
    std::unique_ptr<qvidx::IndexRace> race(new (std::nothrow) qvidx::IndexRace(desk().m_db));
    if (!race)
        return false;
    {
        // The inner block ends the wait window's life before the window contents are built, and on
        // a failed load as well.
        CWaitWnd wait(this);
        if (!race->load(kind, race_code, block))
            return false;
    }
    race_ = std::move(race);
    m_nKind = kKindIndex;
    m_strKey = race_->key();
    m_strTitle = qvidx::title(*race_);
    // Comes after race_ is set, since the view and the header both dereference it.
    create_client();
    return true;
}

void CQVIdxFrame::create_client()
{
    splitter_ = make_header_splitter(this, header_);
    view_ = new CQVIdxView(splitter_, *race_, desk().main_frame());
    view_->setObjectName("view");
    make_header();
    // The view already has the splitter as its parent, so these two calls settle the order: header
    // at index 0, view at index 1. The stretch factors below rely on it, giving extra height to
    // the view.
    splitter_->addWidget(header_);
    splitter_->addWidget(view_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({header_height(*header_, true), 600});
    view_->setFocus();
}

void CQVIdxFrame::make_header()
{
    MakeHeaderPage(*header_, qvidx::header_tables(*race_));
    header_->UpdateScrollSizes();
    header_->viewport()->update();
}

// Asks for an index, computes, then refreshes the header, which names the index, and the grids.
// Rebuild also goes back to the first tab.
void CQVIdxFrame::Recalculate()
{
    if (!race_)
        return;
    // The choice is made on a copy, so a return of 0 leaves the race and its present block as they
    // were.
    char block[qvidx::kBlockSize];
    std::memcpy(block, race_->block(), sizeof block);
    if (GetQVIndex(this, block) == 0)
        return;
    {
        CWaitWnd wait(this);
        race_->recalculate(block);
    }
    make_header();
    splitter_->setSizes({header_height(*header_, true), splitter_->height()});
    view_->Rebuild();
    update();
}

bool CQVIdxFrame::handles_command(int id) const { return id == 32809 || id == 32856; }

bool CQVIdxFrame::command_enabled(int id) const
{
    // A user-made card or a special registration has no result to open.
    if (id == 32809)
        return race_ && race_->kind() == 0;
    return race_ != nullptr;
}

void CQVIdxFrame::on_command(int id)
{
    // Tested again here because the menu refreshes its items only as it opens.
    if (!command_enabled(id))
        return;
    if (id == 32856) {
        Recalculate();
        return;
    }
    CWaitWnd wait(this);
    desk().main_frame()->open(OpenChild::race(m_strKey.c_str()));
}

// Appends to the caller's lines. The model's text ends in an empty line, so the tab name stands
// apart below it, and print_grid() returns the grid of that same tab.
void CQVIdxFrame::GetPrintText(std::vector<std::string> &lines) const
{
    if (!race_)
        return;
    for (std::string &l : qvidx::print_text(*race_))
        lines.push_back(std::move(l));
    lines.push_back(qvidx::tab_print_line(view_ ? view_->current_tab() : 0));
}

qv::grid::GridModel *CQVIdxFrame::print_grid() { return view_ ? view_->current_grid() : nullptr; }

void add_qvidx_menu(CQvDeskApp &app)
{
    QMenu *menu = app.extended_menu(menu_of_kind(kKindIndex));
    // A menu that already has items is left alone, so a second call adds no duplicates.
    if (!menu || !menu->actions().isEmpty())
        return;
    for (const DenmaMenuItem &item : qvidx::menu_items())
        app.add_menu_command(*menu, item.id, item.text);
    // The menu is the context object, so the connection ends with it; app is captured by reference
    // and must outlive the menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &app] {
        // With a window of another kind in front the cast gives null, and the items are disabled.
        auto *frame = dynamic_cast<CQVIdxFrame *>(app.main_frame() ? app.main_frame()->active_frame() : nullptr);
        for (QAction *a : menu->actions())
            a->setEnabled(frame && frame->command_enabled(a->data().toInt()));
    });
}

} // namespace qv::desk
