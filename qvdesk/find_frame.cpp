// The search-result windows: taking the dialog's result, the header page
// over the owner-data grid, the cells, clicks and career-display options.
#include "qvdesk/find_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/find_cells.h"
#include "qvdesk/header_page.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_view.h"
#include "qvdesk/race_page_fonts.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/string_columns.h"
#include "qvdesk/wait_wnd.h"
#include "qvoption/qvoption.h"

#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <map>

using namespace qv::desk;

namespace {

// Dereferences the instance unchecked, so callers need a running CQvDeskApp; create_client tests
// the pointer itself instead.
CQvDeskApp &desk() { return *CQvDeskApp::instance(); }

int page_columns(const std::string &t) { return GetStringColumns(&race_page_fonts().pgothic9, t.c_str()); }

// One table shared by all result windows, keyed by command id. The static sits inside the
// function, so it is built at the first call and a registration made early finds it ready.
std::map<int, CFindFrame::ResultCommand> &result_commands()
{
    static std::map<int, CFindFrame::ResultCommand> commands;
    return commands;
}

// The result kind an analysis command needs.
int command_kind(int id)
{
    switch (id) {
    case kCmdRaceTotals:
    case kCmdRecovery: return kKindFindRace;
    case kCmdRecordTotals: return kKindFindRaceHorse;
    default: return 0;
    }
}

} // namespace

// ---- CFindPageFrame ----------------------------------------------------------------

bool CFindPageFrame::MakeConditionPage(CPageView &view, bool with_count) const
{
    // A page kind without tables counts as success and leaves the view untouched; false comes only
    // from MakeHeaderPage.
    const std::vector<HeaderTable> tables = ConditionTables(with_count);
    return tables.empty() || qv::desk::MakeHeaderPage(view, tables);
}

std::vector<HeaderTable> CFindPageFrame::ConditionTables(bool with_count) const
{
    // The widths are measured with pgothic9, the same proportional font in which MakeHeaderPage
    // makes the tables, so the value column fits its widest line.
    return find::condition_tables(m_nPageKind, m_aConditionLines, m_nResultCount, with_count, page_columns);
}

int CFindPageFrame::MakeConditionText(std::vector<std::string> &lines, bool with_title) const
{
    return find::condition_text(m_nPageKind, m_aConditionLines, m_strTitle, m_nResultCount, with_title, lines);
}

// ---- CFindFrame ---------------------------------------------------------------------

CFindFrame::CFindFrame() = default;

// Qt would delete the children only in the base destructor, after m_pSearch and this class's
// overrides are gone, while the grid may still ask for a cell.
CFindFrame::~CFindFrame()
{
    // The grid asks this frame for cells while it goes: it goes first.
    delete splitter_;
    splitter_ = nullptr;
}

bool CFindFrame::SetSearchResult(CSearchDlg *dialog)
{
    search::SearchTaken t = dialog->take();
    // The window kind is the result kind plus 13, and result_kind() takes the 13 off again: result
    // kind 5 makes window kind 18.
    m_nKind = 13 + t.result_kind;
    m_strTitle = find::kind_title(m_nKind);
    m_nPageKind = t.tab;
    m_aConditionLines = std::move(t.lines);
    m_nResultCount = t.count;
    t.objects.move_to(t.page_kind, m_pSearch);
    // A search may list another kind than its condition page belongs to. Then two objects are
    // taken over, and the rows are read through once before a grid can ask for them.
    if (t.result_kind != t.page_kind) {
        t.objects.move_to(t.result_kind, m_pSearch);
        fetch_rows();
    }
    // Comes last in both setters: it reads the kind, page kind, condition lines and hit count set
    // above, and the grid it makes draws its cells from m_pSearch.
    create_client();
    return true;
}

bool CFindFrame::SetHorseNameResult(std::unique_ptr<ZSearchHorse> &search, int count,
                                    const std::vector<std::string> &lines)
{
    m_nKind = kKindFindHorse;
    m_strTitle = find::kind_title(m_nKind);
    m_nPageKind = 0;
    m_aConditionLines = lines;
    m_pSearch.put(std::move(search));
    m_nResultCount = count;
    create_client();
    return true;
}

void CFindFrame::fetch_rows()
{
    // visit picks the object of the window's own kind, which may be empty. The rows are asked for
    // and dropped, since only the call itself is wanted here.
    m_pSearch.visit(result_kind(), [&](auto &object) {
        if (object)
            for (int i = 0; i < m_nResultCount; ++i)
                (void)object->result(i);
    });
}

void CFindFrame::create_client()
{
    // Fills m_pHeaderView as well, which the page building below dereferences.
    splitter_ = make_header_splitter(this, m_pHeaderView);
    m_pGrid = new CZbGrid(splitter_);
    m_pGrid->setObjectName("grid");
    MakeConditionPage(*m_pHeaderView, true);

    const int kind = m_nKind;
    const COptionProperty options;
    // One row more than the hits, because row 0 holds the titles: 40 hits give 41 rows, with row
    // ids 1 to 40 for the data.
    m_pGrid->Init(this, m_nResultCount + 1, find::column_count(kind), find::fixed_columns(kind), 1, 1, 4);
    const std::vector<long> widths = find::initial_widths(kind, options.m_HvOption);
    for (std::size_t c = 0; c < widths.size(); ++c)
        m_pGrid->SetColWidth(static_cast<long>(c), widths[c], 0);
    if (CQvDeskApp *app = CQvDeskApp::instance())
        trends_ = app->mark_images();

    m_pHeaderView->UpdateScrollSizes();
    // The page height is known only now that the tables are laid out. Both frame edges and the
    // horizontal scroll bar are added so that the bar does not cover the last line.
    const int h = m_pHeaderView->GetPageHeight(0) + 2 * m_pHeaderView->frameWidth() +
                  m_pHeaderView->horizontalScrollBar()->sizeHint().height();
    splitter_->addWidget(m_pHeaderView);
    splitter_->addWidget(m_pGrid);
    // When the window is resized the header keeps its height and the grid takes the difference.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({h, 600});
    m_pGrid->setFocus();
}

// The grid holds no data and asks here cell by cell. Whenever the search object, the row or the
// column is missing, q stays as the grid passed it.
void CFindFrame::OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q)
{
    if (&grid != m_pGrid)
        return;
    const int kind = m_nKind;
    if (q.row_id == 0) {
        find::title_cell(kind, q.column, q);
        return;
    }
    const int column = q.column;
    switch (kind) {
    case kKindFindHorse:
        if (ZSearchHorse *s = m_pSearch.horse())
            if (const ZHorseList *r = s->result(find::row_index(kind, q.row_id, m_nResultCount)))
                find::horse_cell(*r, column, q);
        break;
    case kKindFindSire:
        if (ZSearchSire *s = m_pSearch.sire())
            if (const ZSireList *r = s->result(find::row_index(kind, q.row_id, m_nResultCount)))
                find::sire_cell(*r, column, q);
        break;
    case kKindFindJockey:
        if (ZSearchJockey *s = m_pSearch.jockey())
            if (const ZJockeyList *r = s->result(find::row_index(kind, q.row_id, m_nResultCount)))
                find::jockey_cell(*r, column, q);
        break;
    case kKindFindStable:
        if (ZSearchStable *s = m_pSearch.stable())
            if (const ZStableList *r = s->result(find::row_index(kind, q.row_id, m_nResultCount)))
                find::stable_cell(*r, column, q);
        break;
    case kKindFindRace:
        // Kinds 17 and 18 run backwards: with 40 rows, row id 1 shows index 39 and row id 40 shows
        // index 0.
        if (ZSearchDetailRace *s = m_pSearch.race())
            if (const ZRaceList *r = s->result(find::row_index(kind, q.row_id, s->get_list_cnt())))
                find::race_cell(*r, column, q);
        break;
    case kKindFindRaceHorse:
        if (ZSearchRaceHorse *s = m_pSearch.runs()) {
            // The run grid goes through its layout first: entry turns the grid column into the
            // layout entry run_cell expects, and a negative one means there is nothing to show.
            const int e = find::run_layout().entry(column);
            if (e >= 0)
                if (ZRaceHorse *r = s->result(find::row_index(kind, q.row_id, m_nResultCount)))
                    senreki::run_cell(*r, e, trends_, q);
        }
        break;
    default: break;
    }
}

void CFindFrame::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    if (&grid != m_pGrid)
        return;
    const find::Click c = find::click(m_nKind, info);
    // Sorting is tested first, so a click that gives a sort column never opens a window.
    if (c.sort_column >= 0) {
        m_pGrid->Sort(c.sort_column, c.sort_mode);
        return;
    }
    if (!c.link)
        return;
    CMainFrame *main = desk().main_frame();
    if (!main)
        return;
    // Lives to the end of the function and so covers both making the request and opening the
    // window.
    CWaitWnd wait(this);
    if (const std::optional<OpenChild> r = grid_link_request(c.link, c.code.c_str()))
        main->open(*r);
}

void CFindFrame::ApplyColumnOptions()
{
    if (m_nKind != kKindFindRaceHorse || !m_pGrid)
        return;
    const COptionProperty options;
    std::vector<long> current;
    const senreki::Layout &layout = find::run_layout();
    for (int c = 0; c < layout.count(); ++c)
        current.push_back(m_pGrid->GetColWidth(c));
    const std::vector<long> widths = layout.applied_widths(options.m_HvOption, current);
    // Only columns whose width really changes are set, followed by a single refresh. current is
    // indexed alongside widths, so applied_widths must not return more entries than the layout has
    // columns.
    for (std::size_t c = 0; c < widths.size(); ++c)
        if (widths[c] != current[c])
            m_pGrid->SetColWidth(static_cast<long>(c), widths[c], 0);
    m_pGrid->Refresh();
}

void CFindFrame::refresh_after_options() { ApplyColumnOptions(); }

void CFindFrame::GetPrintText(std::vector<std::string> &lines) const { MakeConditionText(lines, true); }

qv::grid::GridModel *CFindFrame::print_grid() { return m_pGrid; }

// A second registration of the same id replaces the first, and an empty function disables the
// command.
void CFindFrame::set_result_command(int id, ResultCommand run) { result_commands()[id] = std::move(run); }

bool CFindFrame::handles_command(int id) const { return command_kind(id) != 0; }

bool CFindFrame::command_enabled(int id) const
{
    // Uses find rather than the index operator, so that asking about a command does not add an
    // empty entry to the table.
    const auto at = result_commands().find(id);
    return m_nKind == command_kind(id) && at != result_commands().end() && at->second;
}

void CFindFrame::on_command(int id)
{
    // Also guarantees that the function copied below exists and is not empty.
    if (!command_enabled(id))
        return;
    // A copy: the command may replace the table while it runs.
    const ResultCommand run = result_commands()[id];
    run(*this);
}

void CFindFrame::lend(search::SearchObjects &sources) { m_pSearch.lend_to(result_kind(), sources); }

namespace qv::desk {

void register_find_windows(CQvDeskApp &app)
{
    // The factory makes a bare frame; it has no grid or header until SetSearchResult or
    // SetHorseNameResult fills it.
    for (int kind = kKindFindHorse; kind <= kKindFindRaceHorse; ++kind)
        app.register_kind(kind, [] { return new CFindFrame; });
    // The extended menus 137 (entities), 138 (races) and 139 (runs).
    struct Items {
        int menu;
        std::vector<int> ids;
    };
    const Items menus[] = {{137, {kCmdNarrow}},
                           {138, {kCmdRaceTotals, kCmdRecovery, kCmdNarrow}},
                           {139, {kCmdRecordTotals, kCmdNarrow, kCmdCareerColumns}}};
    for (const Items &m : menus) {
        QMenu *menu = app.extended_menu(m.menu);
        // A menu that already has entries is left alone, so registering again does not double
        // them.
        if (!menu || !menu->actions().isEmpty())
            continue;
        for (int id : m.ids)
            if (const CommandInfo *c = find_command(id))
                app.add_menu_command(*menu, id, c->text);
    }
}

} // namespace qv::desk
