// The record windows: loads, header page over the record view, the career
// grid and statistics pages on the tabs, the watch-list and period commands.
#include "qvdesk/record_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/race_page_fonts.h"
#include "qvdesk/race_pages.h"
#include "qvdesk/senseki_pages.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/wait_wnd.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZJockey.h"
#include "qvmodel/objects/ZSire.h"
#include "qvmodel/objects/ZStable.h"
#include "qvoption/qvoption.h"
#include "qvutil/qvutil.h"
#include "platform/qt_text.h"

#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <new>

namespace qv::desk {

namespace {

// Opens a window on one racing record and keeps its parts in step. A derived frame makes the data
// object from a list row or a code; the base frame takes ownership, loads its runs and only then
// builds the header page and the tabbed view, since the view reads run counts and totals while it
// is constructed. Grid and pages hold no copy of the runs: they ask the shared object, so a period
// change searches that object again and then refreshes them. Menu commands, the command box and
// printing come in through the frame, which passes tab work on to the view.
CQvDeskApp &desk() { return *CQvDeskApp::instance(); }

constexpr qv::ColorRef kGrey = 0x7F7F7F, kWhite = 0xFFFFFF;

// The watch-list flag and store of a record's object by its frame kind
// (the horse and sire objects and the persons make them public).
bool is_checked(int kind, ZEntity *e)
{
    // The casts are unchecked, so kind must be the frame kind that made the object. Kinds 3 and 4
    // share the default branch because jockeys and stables are both handled as ZPerson.
    switch (kind) {
    case 1: return static_cast<ZHorse *>(e)->is_check();
    case 2: return static_cast<ZSire *>(e)->is_check();
    default: return static_cast<ZPerson *>(e)->is_check();
    }
}

int store_check(int kind, ZEntity *e, bool on)
{
    switch (kind) {
    case 1: return on ? static_cast<ZHorse *>(e)->set_check() : static_cast<ZHorse *>(e)->reset_check();
    case 2: return on ? static_cast<ZSire *>(e)->set_check() : static_cast<ZSire *>(e)->reset_check();
    default: return on ? static_cast<ZPerson *>(e)->set_check() : static_cast<ZPerson *>(e)->reset_check();
    }
}

CRecordFrame::CheckSheet &check_sheet()
{
    // Constructed on first use and shared by all record frames, so a sheet can be set before any
    // window exists.
    static CRecordFrame::CheckSheet sheet;
    return sheet;
}

} // namespace

// ---- CSenrekiGrid -------------------------------------------------------------------

CSenrekiGrid::CSenrekiGrid(QWidget *parent) : CZbGrid(parent) {}

// kind is the grid's own numbering (1, 2, 4, 8), not the frame kind 1 to 4. The object is borrowed
// and must outlive the grid's use of it. Until this has run there is no layout, and cell queries
// and clicks are ignored.
void CSenrekiGrid::SetSource(int kind, ZEntity *object)
{
    const COptionProperty options;
    layout_.emplace(kind);
    object_ = object;
    // The grid is passed as its own owner, so its cell queries and clicks come back to the two
    // handlers below, which compare the sender with this.
    Init(this, 1, layout_->count(), 4, 1, 1, 4);
    const std::vector<long> widths = layout_->initial_widths(options.m_HvOption);
    for (std::size_t c = 0; c < widths.size(); ++c)
        SetColWidth(static_cast<long>(c), widths[c], 0);
    // Without an application instance trends_ keeps its value-initialised state.
    if (CQvDeskApp *app = CQvDeskApp::instance())
        trends_ = app->mark_images();
}

// The layout gets the present widths along with the option string, so it can work out the new
// widths from both. Before SetSource there is nothing to apply.
void CSenrekiGrid::ApplyColumnOptions()
{
    if (!layout_)
        return;
    const COptionProperty options;
    std::vector<long> current;
    for (int c = 0; c < layout_->count(); ++c)
        current.push_back(GetColWidth(c));
    const std::vector<long> widths = layout_->applied_widths(options.m_HvOption, current);
    // Columns whose width stays the same are not set again. current is indexed with the same c, so
    // the layout must not return more widths than it has columns.
    for (std::size_t c = 0; c < widths.size(); ++c)
        if (widths[c] != current[c])
            SetColWidth(static_cast<long>(c), widths[c], 0);
    Refresh();
}

// Called after the object's run list may have changed; it reads the count afresh and drops a sort
// made over the former rows.
void CSenrekiGrid::RefreshRows(bool home)
{
    const int runs = object_ ? object_->getracecount() : 0;
    if (runs > 0) {
        // Row 0 is the header, hence one row more than runs: 12 runs give 13 rows.
        SetRowCount(runs + 1);
        UnSort();
        if (home)
            KeyDown(qv::grid::Key::Home);
    } else {
        SetRowCount(1);
    }
    Refresh();
}

void CSenrekiGrid::OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q)
{
    if (&grid != this || !layout_ || !object_)
        return;
    // A column is translated to a layout entry first; a negative entry leaves the cell as the
    // query brought it.
    const int entry = layout_->entry(q.column);
    if (entry < 0)
        return;
    if (q.row_id == 0) {
        senreki::header_cell(entry, q);
        return;
    }
    // Row ids count from the end of the run list: with 12 runs, row 1 reads race(11) and row 12
    // reads race(0). When the object returns no run, the cell is left unfilled.
    if (ZRaceHorse *run = object_->race(object_->getracecount() - q.row_id))
        senreki::run_cell(*run, entry, trends_, q);
}

void CSenrekiGrid::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    if (&grid != this || !layout_)
        return;
    // The layout decides what the click means: a sort column of 0 or more sorts and ends there,
    // otherwise a link may open another window. A link without a target frame does nothing.
    const senreki::Click c = senreki::click(*layout_, info);
    if (c.sort_column >= 0) {
        Sort(c.sort_column, c.sort_mode);
        return;
    }
    if (!c.link || !m_pLinkTarget)
        return;
    // Lives to the end of the method, so the wait window spans both the lookup of the link and the
    // opening of the new window.
    CWaitWnd wait(this);
    if (const std::optional<OpenChild> r = grid_link_request(c.link, c.code.c_str()))
        m_pLinkTarget->open(*r);
}

// ---- CSensekiWnd ----------------------------------------------------------------------

bool CSensekiWnd::Build(int tab, const ZRaceTotal &total, int person, const ZBlood *pedigree)
{
    // person matters for tab 3 alone and pedigree for tab 5 alone. A tab outside 1 to 5 builds
    // nothing and returns false, yet the scroll bars and the repaint follow in every case.
    bool ok = false;
    switch (tab) {
    case 1: ok = senseki::BuildMonthPage(*this, total); break;
    case 2: ok = senseki::BuildCoursePage(*this, total); break;
    case 3: ok = senseki::BuildPersonPage(*this, total, person); break;
    case 4: ok = senseki::BuildGatePage(*this, total); break;
    case 5: ok = senseki::BuildPedigreePage(*this, pedigree); break;
    default: break;
    }
    UpdateScrollBars();
    viewport()->update();
    return ok;
}

// ---- CRecordView ----------------------------------------------------------------------

CRecordView::CRecordView(QWidget *parent, int grid_kind, ZEntity &object, int person, ZHorse *horse,
                         CMainFrame *link_target)
    : QWidget(parent), object_(object), person_(person), horse_(horse)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new CViewTabCtrl(this);
    tabs_->setObjectName("tabs");
    layout->addWidget(tabs_);

    // Decides which of the two optional tabs a horse gets: one run with a comment or a memo is
    // enough for its tab. The runs must already be loaded. The scan goes from the last run to the
    // first and ends at the first missing one.
    bool comment = false, memo = false;
    if (horse)
        for (int i = object.getracecount() - 1; i >= 0; --i) {
            ZRaceHorse *run = object.race(i);
            if (!run)
                break;
            comment = comment || !run->get_rcomment().empty();
            memo = memo || !run->get_rmemo().empty();
        }
    // Captions in tab order: index 0 is the grid, 1 and up the statistics pages, and for a horse 6
    // and up the optional pages.
    const std::vector<std::string> texts = horse ? record::horse_tabs(comment, memo) : record::person_tabs();

    grid_ = new CSenrekiGrid(tabs_);
    grid_->setObjectName("grid1001");
    grid_->m_pLinkTarget = link_target;
    grid_->SetSource(grid_kind, &object);
    grid_->RefreshRows(false);
    tabs_->addTab(grid_, to_qstring(texts[0]));
    // Only a horse has the fifth page, the pedigree; for the others pages_[4] stays null.
    const int pages = horse ? 5 : 4;
    for (int t = 1; t <= pages; ++t) {
        auto *p = new CSensekiWnd(tabs_);
        p->setObjectName(QString("page%1").arg(1001 + t));
        p->m_pLinkTarget = link_target;
        // t reaches 5 only when horse is set, so the pedigree call never goes through a null
        // horse.
        p->Build(t, *object.total(), person, t == 5 ? horse->pedigree() : nullptr);
        tabs_->addTab(p, to_qstring(texts[static_cast<std::size_t>(t)]));
        pages_[t - 1] = p;
    }
    // The grid and five pages use captions 0 to 5. The lambda advances next by reference: with
    // both pages the comments take caption 6 and the memos 7, while memos alone take 6, so
    // horse_tabs must leave out the caption of an absent page.
    std::size_t next = 6;
    auto comment_page = [&](int id, int mode) {
        auto *p = new CRaceCommentWnd(tabs_);
        p->setObjectName(QString("page%1").arg(id));
        p->m_pLinkTarget = link_target;
        p->SetCareer(horse, mode);
        tabs_->addTab(p, to_qstring(texts[next++]));
        return p;
    };
    // A page that is not made leaves its pointer null, which print_lines relies on to tell the
    // tabs apart.
    if (comment)
        comments_ = comment_page(1007, CommentPage::kJockeyComments);
    if (memo)
        memos_ = comment_page(1008, CommentPage::kMemos);
}

void CRecordView::RefreshCareerGrid(bool home) { grid_->RefreshRows(home); }

// Expects the object to hold the new period's runs already. The pedigree page is not rebuilt, as
// it takes nothing from the totals.
void CRecordView::RefreshPeriod()
{
    RefreshCareerGrid(true);
    for (int t = 1; t <= 4; ++t)
        pages_[t - 1]->Build(t, *object_.total(), person_, nullptr);
}

int CRecordView::current_tab() const { return tabs_->currentIndex(); }

CSensekiWnd *CRecordView::page(int tab) const { return tab >= 1 && tab <= 5 ? pages_[tab - 1] : nullptr; }

// Collects the text of the tab now showing. For the career tab this is the heading alone; its rows
// are reached through print_grid.
void CRecordView::print_lines(std::vector<std::string> &lines, const record::Period *period) const
{
    const int t = current_tab();
    QWidget *w = tabs_->widget(t);
    // The optional pages are recognised by widget and not by number, because tab 6 can be either
    // comments or memos. They supply their text without the tab heading.
    if (comments_ && w == comments_) {
        comments_->GetPrintText(lines);
        return;
    }
    if (memos_ && w == memos_) {
        memos_->GetPrintText(lines);
        return;
    }
    lines.push_back(record::tab_heading(t, period));
    const ZRaceTotal &total = *object_.total();
    switch (t) {
    case 1: senseki::GetMonthPrintText(lines, total); break;
    case 2: senseki::GetCoursePrintText(lines, total); break;
    case 3: senseki::GetPersonPrintText(lines, total, person_); break;
    case 4: senseki::GetGatePrintText(lines, total); break;
    case 5: senseki::GetPedigreePrintText(lines, horse_ ? horse_->pedigree() : nullptr); break;
    default: break;
    }
}

// Null on every tab but the career grid, which tells the caller that there is no grid to print.
qv::grid::GridModel *CRecordView::print_grid() { return current_tab() == 0 ? grid_ : nullptr; }

// ---- CRecordFrame ------------------------------------------------------------------------

CRecordFrame::CRecordFrame(int kind) { m_nKind = kind; }

// Members are destroyed after this body, and Qt deletes remaining children later still, in the
// base class. Without the explicit delete the view would outlive entity_, to which it holds a
// reference. Before a successful load the pointer is null and the delete does nothing.
CRecordFrame::~CRecordFrame()
{
    // The views borrow the object: they go first.
    delete splitter_;
    splitter_ = nullptr;
}

// Replaces the sheet for all record frames at once; an empty function turns the opening off.
void CRecordFrame::set_check_sheet(CheckSheet sheet) { check_sheet() = std::move(sheet); }

// The row is untyped and the derived make() casts it, so it must be the list row type of this very
// frame.
bool CRecordFrame::LoadFromList(const void *row)
{
    if (!row)
        return false;
    return finish_load(make(row, nullptr));
}

bool CRecordFrame::LoadFromCode(const char *code)
{
    if (!code)
        return false;
    return finish_load(make(nullptr, code));
}

// Common end of both loads. False means that no object could be made or that it came out without a
// code; the frame then holds no object and its commands stay disabled.
bool CRecordFrame::finish_load(std::unique_ptr<ZEntity> object)
{
    if (!object)
        return false;
    const int kind = m_nKind;
    // Must come before code_text(), since the overrides read the text through entity().
    entity_ = std::move(object);
    if (code_text().empty()) {
        entity_.reset();
        return false;
    }
    m_nKind = kind;
    m_strKey = code_text();
    m_strTitle = name_text();
    // Has to precede create_client(): the view's constructor counts the runs, reads the totals and
    // looks for comments.
    load_runs();
    create_client();
    return true;
}

void CRecordFrame::create_client()
{
    splitter_ = make_header_splitter(this, m_pHeaderView);
    // The third statistics page lists the other side: stables in the jockey window (0), jockeys in
    // the horse, sire and stable windows (1).
    const int person = m_nKind == 3 ? 0 : 1;
    // Frame kind to grid kind: 3 gives 4 and 4 gives 8. Entry 0 only fills the place, as frame
    // kinds start at 1.
    static constexpr int kGridKind[5] = {0, 1, 2, 4, 8};
    m_pView = new CRecordView(splitter_, kGridKind[m_nKind], *entity_, person, horse(), desk().main_frame());
    m_pView->setObjectName("view");
    // The page must be built before its height can be measured below.
    MakeHeaderPage();
    m_pHeaderView->UpdateScrollSizes();
    // The header pane holds its page whole: its height and, when the page
    // is wider than the window, the horizontal bar below it.
    const int h = m_pHeaderView->GetPageHeight(0) + 2 * m_pHeaderView->frameWidth() +
                  m_pHeaderView->horizontalScrollBar()->sizeHint().height();
    // For example a page 180 high with a frame of 1 and a bar of 17 gives 180 + 2 + 17 = 199. The
    // bar's height is reserved even while no bar shows.
    m_pHeaderView->setMinimumHeight(h);
    splitter_->addWidget(m_pHeaderView);
    splitter_->addWidget(m_pView);
    // Extra height on a resize goes to the record view; the header keeps its size.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({h, 600});
    // Connected after the view has added its tabs, so adding them does not trigger it. The box is
    // touched only while it is working on this frame. With this as context the connection ends
    // with the frame.
    QObject::connect(m_pView->tabs(), &QTabWidget::currentChanged, this, [this] {
        if (CExCmdBox *box = GetExCmdBox(); box && box->active() == this)
            box->UpdateActivePage();
    });
    m_pView->setFocus();
}

// Plays the header's steps onto page 0 in order. A failure returns at once and leaves the steps
// done so far on the page.
bool CRecordFrame::MakeHeaderPage()
{
    CPageView &v = *m_pHeaderView;
    const RacePageFonts &fonts = race_page_fonts();
    v.SetCurrentPage(0);
    if (!v.NewPageObject(qv::sys_color(qv::sys_btn_face), kWhite, kGrey))
        return false;
    v.NewLine();
    // The header comes back by value and lives until the loop ends, so the cell references and
    // text pointers taken from it hold throughout.
    for (const record::HeaderStep &s : header_steps()) {
        switch (s.kind) {
        case record::HeaderStep::new_line: v.NewLine(); break;
        case record::HeaderStep::text:
            if (!v.SetString(s.in_table_font ? &fonts.pgothic9 : &fonts.gothic9, s.spacing.c_str(),
                             qv::sys_color(qv::sys_btn_text)))
                return false;
            break;
        case record::HeaderStep::table: {
            const HeaderTable &t = s.cells;
            if (!v.MakeTable(&fonts.pgothic9, t.rows, static_cast<int>(t.widths.size()), t.widths.data()))
                return false;
            for (const HeaderCell &c : t.cells) {
                const qv::Font *font = c.fixed ? &fonts.gothic9 : &fonts.pgothic9;
                // Label cells are white on grey, value cells black on white.
                const qv::ColorRef fore = c.label ? kWhite : 0;
                const qv::ColorRef back = c.label ? kGrey : kWhite;
                // A code goes with a cell only when the cell has a link; otherwise null is passed.
                v.SetTableItem(font, fore, back, c.first, c.row, c.align, 2, c.text.c_str(), c.link,
                               c.link ? c.code.c_str() : nullptr);
            }
            break;
        }
        }
    }
    return true;
}

int CRecordFrame::check_command() const { return record::check_command(m_nKind); }
int CRecordFrame::edit_command() const { return record::edit_command(m_nKind); }

// The period commands are numbered relative to this year, so it is read from the database at each
// use. Both variables start at -1 in case the call leaves them alone.
int CRecordFrame::last_year() const
{
    int first = -1, last = -1;
    desk().m_db.getyear(first, last);
    return last;
}

// The horse window has no period, so it does not claim the period ids even though they are in
// range.
bool CRecordFrame::handles_command(int id) const
{
    return id == check_command() || id == edit_command() ||
           (has_period() && id >= kCmdPeriodFirst && id <= kCmdPeriodLast);
}

bool CRecordFrame::command_enabled(int id) const
{
    if (!entity_)
        return false;
    // Editing needs an entry in the watch list, so the command is enabled only while the record is
    // checked.
    if (id == edit_command())
        return is_checked(m_nKind, entity_.get());
    return handles_command(id);
}

bool CRecordFrame::command_checked(int id) const
{
    if (!entity_)
        return false;
    if (id == check_command())
        return is_checked(m_nKind, entity_.get());
    // Translates the menu id back to a period and compares it with the current one, which marks
    // the matching item.
    if (has_period() && id >= kCmdPeriodFirst && id <= kCmdPeriodLast)
        return record::period_of_command(id, last_year()) == m_period;
    return false;
}

void CRecordFrame::on_command(int id)
{
    if (!entity_)
        return;
    if (id == check_command()) {
        toggle_check();
        return;
    }
    if (id == edit_command()) {
        edit_check();
        return;
    }
    if (!has_period() || id < kCmdPeriodFirst || id > kCmdPeriodLast)
        return;
    // The menu path does not look at a running registration.
    const record::Period p = record::period_of_command(id, last_year());
    // Kind 0 stands for an id that gives no period. Choosing the current period again is ignored,
    // which spares a reload.
    if (p.kind == 0 || p == m_period)
        return;
    // Set ahead of the box update so that excmd_person() already reports the new value; SetPeriod
    // then does the loading.
    m_period = p;
    rebind_box();
    SetPeriod(p.kind, p.value);
}

// The new state is stored before the box is updated, so the box reads the state after the change.
void CRecordFrame::toggle_check()
{
    store_check(m_nKind, entity_.get(), !is_checked(m_nKind, entity_.get()));
    rebind_box();
}

void CRecordFrame::edit_check()
{
    if (!is_checked(m_nKind, entity_.get()))
        return;
    // Looked up by the key kept at load time and the watch kind derived from the frame kind. No
    // entry or no sheet set means that nothing opens.
    qv::Block entry(get_checkhj2code(m_strKey.c_str(), record::watch_kind(m_nKind)));
    if (!entry || entry.count() < 1 || !check_sheet())
        return;
    check_sheet()(*this, entry.record(0));
}

void CRecordFrame::rebind_box()
{
    // The box may be serving another window; its page is then left alone.
    if (CExCmdBox *box = GetExCmdBox(); box && box->active() == this)
        box->UpdateActivePage();
}

bool CRecordFrame::excmd_checked() const { return entity_ && is_checked(m_nKind, entity_.get()); }

// Stores only a real change, so setting the state the record already has writes nothing.
void CRecordFrame::excmd_set_checked(bool checked)
{
    if (entity_ && checked != is_checked(m_nKind, entity_.get()))
        store_check(m_nKind, entity_.get(), checked);
}

// Of the period only the value is handed over, not its kind.
PersonValues CRecordFrame::excmd_person() const
{
    PersonValues v;
    v.kind = m_nKind;
    v.period = m_period.value;
    v.checked = excmd_checked();
    desk().m_db.getyear(v.first_year, v.last_year);
    return v;
}

// Does nothing before a load or for a horse. The order matters: search, keep the period, then
// refresh, because the pages are built from the totals as they stand after the search.
void CRecordFrame::SetPeriod(int type, int value)
{
    if (!entity_ || !has_period())
        return;
    {
        // The inner block bounds the wait window, which covers the search and the rebuilding of
        // the pages and closes with the brace.
        CWaitWnd wait(this);
        // A sire is searched through its own class; jockey and stable share ZPerson.
        if (m_nKind == 2)
            static_cast<ZSire *>(entity_.get())->searchrace(type, value);
        else
            static_cast<ZPerson *>(entity_.get())->searchrace(type, value);
        m_period = {type, value};
        if (m_pView)
            m_pView->RefreshPeriod();
    }
}

void CRecordFrame::GetPrintText(std::vector<std::string> &lines) const
{
    if (!entity_)
        return;
    profile_print_text(lines);
    // A horse passes no period, so its tab heading is made without one.
    if (m_pView)
        m_pView->print_lines(lines, has_period() ? &m_period : nullptr);
}

qv::grid::GridModel *CRecordFrame::print_grid() { return m_pView ? m_pView->print_grid() : nullptr; }

void CRecordFrame::refresh_after_options()
{
    if (m_pView)
        m_pView->grid()->ApplyColumnOptions();
}

// ---- The four frames ------------------------------------------------------------------------

CHorseFrame::CHorseFrame() : CRecordFrame(1) {}
// The cast holds because make() below creates nothing but a ZHorse. It yields null before a load,
// so the text methods need a loaded object.
ZHorse *CHorseFrame::horse_object() const { return static_cast<ZHorse *>(entity()); }
std::unique_ptr<ZEntity> CHorseFrame::make(const void *row, const char *code)
{
    // A row takes precedence over a code. The nothrow new turns an allocation failure into a null
    // pointer, which finish_load reports as a failed load.
    if (row)
        return std::unique_ptr<ZEntity>(new (std::nothrow) ZHorse(&desk().m_db, static_cast<const ZHorseList *>(row)));
    return std::unique_ptr<ZEntity>(new (std::nothrow) ZHorse(&desk().m_db, code));
}
const std::string &CHorseFrame::code_text() const { return horse_object()->code; }
const std::string &CHorseFrame::name_text() const { return horse_object()->name; }
// Takes no period: the whole career is searched, in line with has_period() being false for kind 1.
void CHorseFrame::load_runs() { horse_object()->searchrace(); }
record::Header CHorseFrame::header_steps() const { return record::horse_header(*horse_object()); }
void CHorseFrame::profile_print_text(std::vector<std::string> &lines) const
{
    record::horse_print_text(*horse_object(), lines);
}

CSireFrame::CSireFrame() : CRecordFrame(2) {}
ZSire *CSireFrame::sire() const { return static_cast<ZSire *>(entity()); }
std::unique_ptr<ZEntity> CSireFrame::make(const void *row, const char *code)
{
    // The cast trusts the caller to hand over a ZSireList row; nothing here checks it.
    if (row)
        return std::unique_ptr<ZEntity>(new (std::nothrow) ZSire(&desk().m_db, static_cast<const ZSireList *>(row)));
    return std::unique_ptr<ZEntity>(new (std::nothrow) ZSire(&desk().m_db, code));
}
const std::string &CSireFrame::code_text() const { return sire()->code; }
const std::string &CSireFrame::name_text() const { return sire()->name; }
// Uses m_period as it stands at load time, so the first view already matches the period that the
// menu marks.
void CSireFrame::load_runs() { sire()->searchrace(m_period.kind, m_period.value); }
record::Header CSireFrame::header_steps() const { return record::sire_header(*sire()); }
void CSireFrame::profile_print_text(std::vector<std::string> &lines) const { record::sire_print_text(*sire(), lines); }

CJockeyFrame::CJockeyFrame() : CRecordFrame(3) {}
ZJockey *CJockeyFrame::jockey() const { return static_cast<ZJockey *>(entity()); }
std::unique_ptr<ZEntity> CJockeyFrame::make(const void *row, const char *code)
{
    // The row must be a ZJockeyList here, not the list row of another window.
    if (row)
        return std::unique_ptr<ZEntity>(new (std::nothrow)
                                            ZJockey(&desk().m_db, static_cast<const ZJockeyList *>(row)));
    return std::unique_ptr<ZEntity>(new (std::nothrow) ZJockey(&desk().m_db, code));
}
const std::string &CJockeyFrame::code_text() const { return jockey()->code; }
const std::string &CJockeyFrame::name_text() const { return jockey()->name; }
// The first load calls the jockey directly; later period changes reach the search through ZPerson
// in SetPeriod.
void CJockeyFrame::load_runs() { jockey()->searchrace(m_period.kind, m_period.value); }
record::Header CJockeyFrame::header_steps() const { return record::jockey_header(*jockey()); }
void CJockeyFrame::profile_print_text(std::vector<std::string> &lines) const
{
    record::jockey_print_text(*jockey(), lines);
}

CStableFrame::CStableFrame() : CRecordFrame(4) {}
ZStable *CStableFrame::stable() const { return static_cast<ZStable *>(entity()); }
std::unique_ptr<ZEntity> CStableFrame::make(const void *row, const char *code)
{
    // The row must be a ZStableList, since the void pointer carries no type.
    if (row)
        return std::unique_ptr<ZEntity>(new (std::nothrow)
                                            ZStable(&desk().m_db, static_cast<const ZStableList *>(row)));
    return std::unique_ptr<ZEntity>(new (std::nothrow) ZStable(&desk().m_db, code));
}
const std::string &CStableFrame::code_text() const { return stable()->code; }
const std::string &CStableFrame::name_text() const { return stable()->name; }
void CStableFrame::load_runs() { stable()->searchrace(m_period.kind, m_period.value); }
record::Header CStableFrame::header_steps() const { return record::stable_header(*stable()); }
void CStableFrame::profile_print_text(std::vector<std::string> &lines) const
{
    record::stable_print_text(*stable(), lines);
}

// ---- Menus ------------------------------------------------------------------------------------

void add_record_menus(CQvDeskApp &app)
{
    for (int kind = 1; kind <= 4; ++kind) {
        QMenu *menu = app.extended_menu(menu_of_kind(kind));
        if (!menu)
            continue;
        const int check = record::check_command(kind);
        // The watch-list command marks a menu as already filled. A repeated call then skips it
        // altogether, so neither the items nor the connections are doubled.
        bool present = false;
        for (QAction *a : menu->actions())
            present = present || a->data().toInt() == check;
        if (present)
            continue;
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        for (const record::RecordMenuItem &item : record::record_menu_items(kind)) {
            QAction *a = app.add_menu_command(*menu, item.id, item.text);
            // Only the watch-list item carries a check mark; the edit item stays a plain command.
            a->setCheckable(item.id == check);
        }
        std::vector<QMenu *> menus{menu};
        if (QMenu *period = app.period_menu(menu_of_kind(kind)))
            menus.push_back(period);
        // States are worked out each time a menu is about to show, so they follow the window
        // active at that moment. The menu is the context object, so the connection goes with it;
        // app is captured by reference and must outlive the menus.
        for (QMenu *m : menus)
            QObject::connect(m, &QMenu::aboutToShow, m, [m, &app] {
                // Null when no window is active or the active one is not a record window; the
                // items are then disabled and unchecked.
                auto *frame =
                    dynamic_cast<CRecordFrame *>(app.main_frame() ? app.main_frame()->active_frame() : nullptr);
                for (QAction *a : m->actions()) {
                    // Submenu entries are left alone, so a period menu placed inside stays
                    // reachable; its own items are set by its own connection.
                    if (a->isSeparator() || a->menu())
                        continue;
                    const int id = a->data().toInt();
                    const bool period = id >= kCmdPeriodFirst && id <= kCmdPeriodLast;
                    // The period items are not created here, so they are made checkable before the
                    // check mark is set below.
                    if (period)
                        a->setCheckable(true);
                    a->setEnabled(frame && frame->handles_command(id) && frame->command_enabled(id));
                    if (a->isCheckable())
                        a->setChecked(frame && frame->command_checked(id));
                }
            });
    }
}

} // namespace qv::desk
