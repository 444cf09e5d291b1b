// CYosouFrame, CYosouView and the two grids: the prediction window, its
// re-prediction and the commands of menu 136.
#include "qvdesk/yosou_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_view.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvoption/qvoption.h"
#include "platform/qt_text.h"

#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include <cstring>
#include <new>

namespace qv::desk {

namespace {

// Runs a theory over one race and shows the outcome in a frame with a header above a tabbed view
// of grids. Predict creates the calculator and the widgets; Repredict runs the same calculator
// again with the conditions in m_cond and refreshes what is there. The grids hold no cell text:
// they borrow the calculator's result and answer each cell query and click through the yosou
// functions. The result must therefore outlive the view, and each new calculation must be followed
// by a rebind. Menu commands only change m_cond until the re-prediction command is given.
CQvDeskApp &desk() { return *CQvDeskApp::instance(); }

std::string exmark()
{
    // The length is bounded by the array, so a mark that fills it without a terminating zero is
    // still read correctly.
    COptionProperty options;
    return std::string(options.m_ExMark, strnlen(options.m_ExMark, sizeof options.m_ExMark));
}

// Opens the window a clicked cell points to: link 1 a horse, link 3 a jockey, other values
// nothing. The optional wait window lives until the function returns and so covers the opening.
void follow(CMainFrame *target, const GridClick &click, bool wait_cursor, QWidget *owner)
{
    if (click.link == 0 || !target)
        return;
    std::unique_ptr<CWaitWnd> wait;
    if (wait_cursor)
        wait = std::make_unique<CWaitWnd>(owner);
    if (click.link == 1)
        target->open(OpenChild::horse(click.code.c_str()));
    else if (click.link == 3)
        target->open(OpenChild::jockey(click.code.c_str()));
}

} // namespace

// ---- The grids ------------------------------------------------------------------

CYosouTotalGrid::CYosouTotalGrid(QWidget *parent) : CZbGrid(parent) {}

CYosouTotalGrid::~CYosouTotalGrid() = default;

void CYosouTotalGrid::Bind(ZTheoryResult *result)
{
    result_ = result;
    if (!result_) {
        Init(this, 1, 0, 0, 1, 1, 4);
        Refresh();
        return;
    }
    // The race result, places, mark and images are fetched at the first bind with a result and
    // kept; a rebind after a re-prediction takes only the new columns, widths and cells.
    if (!looked_up_) {
        looked_up_ = true;
        if (!result_->special) {
            seiseki_.reset(new (std::nothrow) ZSeiseki(&desk().m_db, result_->racecode.c_str()));
            // An empty race code is taken as no stored result, so places_of gets a null pointer,
            // as it does for a special race.
            if (seiseki_ && seiseki_->racecode.empty())
                seiseki_.reset();
        }
        places_ = yosou::places_of(seiseki_.get(), result_->special);
        exmark_ = exmark();
        images_ = desk().mark_images();
    }
    const int cols = yosou::total_columns(*result_, places_);
    // One row more than the horses: 16 horses give 17 rows.
    Init(this, result_->horsecount + 1, cols, 7, 1, 1, 4);
    for (int c = 0; c < cols; ++c)
        SetColWidth(c, yosou::total_width(*result_, c), 0);
    Refresh();
}

void CYosouTotalGrid::OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q)
{
    if (&grid == this && result_)
        yosou::total_cell(*result_, places_, exmark_, images_, q.row_id, q.column, q);
}

void CYosouTotalGrid::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    if (&grid != this || !result_)
        return;
    const GridClick click = yosou::total_click(*result_, places_, info);
    if (click.sort_column >= 0)
        grid.Sort(click.sort_column, click.sort_mode);
    else
        follow(m_pLinkTarget, click, true, this);
}

// An item without columns leaves an empty grid and sets item_ to -1, which makes the cell and
// click handlers below do nothing.
void CYosouItemGrid::Bind(ZTheoryResult *result, int item)
{
    result_ = result;
    item_ = item;
    images_ = desk().mark_images();
    const int cols = result_ ? yosou::item_columns(*result_, item) : 0;
    if (cols == 0) {
        item_ = -1;
        Init(this, 1, 0, 0, 1, 1, 4);
        Refresh();
        return;
    }
    Init(this, result_->horsecount + 1, cols, 5, 1, 1, 4);
    for (int c = 0; c < cols; ++c)
        SetColWidth(c, yosou::item_width(*result_, item, c), 0);
    Refresh();
}

void CYosouItemGrid::OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q)
{
    if (&grid == this && result_ && item_ >= 0)
        yosou::item_cell(*result_, item_, images_, q.row_id, q.column, q);
}

void CYosouItemGrid::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    if (&grid != this || !result_ || item_ < 0)
        return;
    const GridClick click = yosou::item_click(*result_, item_, info);
    if (click.sort_column >= 0)
        grid.Sort(click.sort_column, click.sort_mode);
    else
        follow(m_pLinkTarget, click, false, this);
}

// ---- The view -------------------------------------------------------------------

CYosouView::CYosouView(QWidget *parent, ZTheoryResult &result, CMainFrame *link_target)
    : QWidget(parent), result_(result)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new CViewTabCtrl(this);
    layout->addWidget(tabs_);
    total_ = new CYosouTotalGrid(this);
    total_->setObjectName("total");
    total_->m_pLinkTarget = link_target;
    // The eight item grids are made once and kept hidden; Rebuild decides which of them get a tab.
    for (int k = 0; k < 8; ++k) {
        items_[k] = new CYosouItemGrid(this);
        items_[k]->setObjectName(QString("item%1").arg(k));
        items_[k]->m_pLinkTarget = link_target;
        items_[k]->hide();
    }
    total_->hide();
    Rebuild();
}

void CYosouView::Rebuild()
{
    // removeTab takes the page out without deleting it, so the same grids can be added again
    // below.
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    const std::vector<std::string> texts = yosou::tab_texts(result_);
    total_->Bind(&result_);
    tabs_->addTab(total_, to_qstring(texts[0]));
    for (int k = 0; k < 8; ++k) {
        // The first text belongs to the totals, so item k uses text k + 1. With 4 texts, items 0
        // to 2 get tabs and 3 to 7 are unbound and hidden.
        const bool used = k + 1 < static_cast<int>(texts.size());
        items_[k]->Bind(&result_, used ? k : -1);
        if (used)
            tabs_->addTab(items_[k], to_qstring(texts[static_cast<std::size_t>(k + 1)]));
        else
            items_[k]->hide();
    }
    tabs_->setCurrentIndex(0);
}

int CYosouView::current_tab() const { return tabs_->currentIndex(); }

qv::grid::GridModel *CYosouView::current_grid()
{
    const int t = current_tab();
    if (t <= 0)
        return total_;
    return t - 1 < 8 ? items_[t - 1] : nullptr;
}

// ---- The frame ------------------------------------------------------------------

CYosouFrame::CYosouFrame() = default;

// Members are destroyed before QWidget deletes its children, so without the explicit delete calc_
// would be gone while the grids still point into its result.
CYosouFrame::~CYosouFrame()
{
    // The view and the grids borrow the calculator's result: they go first.
    delete splitter_;
    splitter_ = nullptr;
}

ZTheoryResult *CYosouFrame::result() const { return calc_ ? calc_->getresult() : nullptr; }

// For a frame that has no view yet: replacing calc_ would take the result away from an existing
// one, and Repredict serves later runs. False means an unknown theory code or a failed
// calculation, and no widgets are made then.
bool CYosouFrame::Predict(const std::string &race_code, bool from_card, int theory, int pace, int going, bool special)
{
    tagZCalcInfo info{-1, -1, going, pace};
    ZTheories theories(&desk().m_db);
    theories.search();
    ZTheory *t = theories.gettheorybycode(theory);
    if (!t)
        return false;
    calc_.reset(new (std::nothrow) ZCalcTheory(&desk().m_db));
    if (!calc_)
        return false;
    int rc = 0;
    {
        CWaitWnd wait(this);
        rc = calc_->exec(t, race_code, from_card ? 1 : 0, special ? 1 : 0, &info, false);
    }
    if (rc != 0 || !calc_->getresult()) {
        // An empty calc_ is the frame's sign of having no prediction: result() gives null and the
        // commands are disabled.
        calc_.reset();
        return false;
    }
    m_nTheory = theory;
    // The bets and the fields below come before create_client, whose header reads the result,
    // m_bUserCard and m_nBetType.
    apply_bets();
    m_nKind = kKindYosou;
    m_strKey = race_code;
    m_bFromCard = from_card ? 1 : 0;
    m_bSpecial = special ? 1 : 0;
    m_bUserCard = yosou::is_user_card(race_code, from_card) ? 1 : 0;
    m_strTitle = yosou::title(*result(), m_bUserCard != 0);
    m_cond = yosou::conditions(*result());
    create_client();
    return true;
}

void CYosouFrame::apply_bets()
{
    COptionProperty options;
    m_nBetType = options.m_BuyB;
    calc_->setkaime(m_nBetType, options.m_KaimeNewt);
}

void CYosouFrame::create_client()
{
    splitter_ = make_header_splitter(this, header_);
    view_ = new CYosouView(splitter_, *result(), desk().main_frame());
    view_->setObjectName("view");
    // The header is filled before its height is measured, as the height depends on the page.
    make_header();
    const int h = header_height(*header_, true);
    splitter_->addWidget(header_);
    splitter_->addWidget(view_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({h, 600});
    view_->setFocus();
}

void CYosouFrame::make_header()
{
    MakeHeaderPage(*header_, yosou::header_tables(*result(), m_bUserCard != 0, m_nBetType));
    header_->UpdateScrollSizes();
    header_->viewport()->update();
}

// Reuses calc_ because the view keeps a reference to its result. On failure m_nTheory and m_cond
// stay as they were and neither header nor tabs are rebuilt.
bool CYosouFrame::Repredict(int theory)
{
    if (!calc_)
        return false;
    ZTheories theories(&desk().m_db);
    theories.search();
    ZTheory *t = theories.gettheorybycode(theory);
    if (!t)
        return false;
    tagZCalcInfo info = yosou::repredict_info(m_cond);
    {
        CWaitWnd wait(this);
        if (calc_->exec(t, m_strKey, m_bFromCard, m_bSpecial, &info, false) != 0)
            return false;
    }
    m_nTheory = theory;
    apply_bets();
    // Read back from the new result, so the menu checks and the command box show the conditions it
    // holds.
    m_cond = yosou::conditions(*result());
    make_header();
    view_->Rebuild();
    refresh_box();
    update();
    return true;
}

void CYosouFrame::refresh_box()
{
    if (CExCmdBox *box = GetExCmdBox())
        box->UpdateActivePage();
}

bool CYosouFrame::handles_command(int id) const
{
    return id == 32799 || (id >= 32844 && id <= 32846) || (id >= 32827 && id <= 32830);
}

bool CYosouFrame::command_enabled(int /*id*/) const { return calc_ != nullptr; }

bool CYosouFrame::command_checked(int id) const
{
    // The offset in the command range is the value itself: 32845 stands for surface 1, and below
    // 32830 for going 3.
    if (id >= 32844 && id <= 32846)
        return id - 32844 == m_cond.surface;
    if (id >= 32827 && id <= 32830)
        return id - 32827 == m_cond.going;
    return false;
}

void CYosouFrame::on_command(int id)
{
    if (!calc_)
        return;
    if (id >= 32844 && id <= 32846) {
        // Only the condition changes here; the prediction on screen stays until command 32799 runs
        // it again.
        m_cond.surface = id - 32844;
        refresh_box();
        return;
    }
    if (id >= 32827 && id <= 32830) {
        m_cond.going = id - 32827;
        refresh_box();
        return;
    }
    if (id != 32799)
        return;
    if (CExCmdBox *box = GetExCmdBox(); box && !box->GetConditions())
        return;
    int theory = m_nTheory;
    // Without a registered chooser the current theory is used again; a chooser that returns no
    // value ends the command with nothing recalculated.
    if (const TheoryChooser *choose = desk().theory_chooser()) {
        ZTheories theories(&desk().m_db);
        theories.search();
        std::optional<int> chosen = (*choose)(*desk().main_frame(), theories);
        if (!chosen)
            return;
        theory = *chosen;
    }
    Repredict(theory);
}

// Appends to lines without clearing them; the line for the current tab comes last, with tab 0
// assumed when there is no view.
void CYosouFrame::GetPrintText(std::vector<std::string> &lines) const
{
    if (!result())
        return;
    for (std::string &l : yosou::print_text(*result(), m_bUserCard != 0, m_nBetType))
        lines.push_back(std::move(l));
    lines.push_back(yosou::tab_print_line(*result(), view_ ? view_->current_tab() : 0));
}

qv::grid::GridModel *CYosouFrame::print_grid() { return view_ ? view_->current_grid() : nullptr; }

YosouValues CYosouFrame::excmd_yosou() const { return {m_cond.surface, m_cond.distance, m_cond.going}; }

void CYosouFrame::excmd_set_yosou(const YosouValues &v)
{
    m_cond.surface = v.surface;
    m_cond.distance = v.distance;
    m_cond.going = v.going;
}

void add_yosou_menu(CQvDeskApp &app)
{
    QMenu *menu = app.extended_menu(menu_of_kind(kKindYosou));
    // A menu that already has entries is left alone, so a second call adds no duplicates.
    if (!menu || !menu->actions().isEmpty())
        return;
    for (const DenmaMenuItem &item : yosou::menu_items()) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction *a = app.add_menu_command(*menu, item.id, item.text);
        a->setCheckable(item.id != 32799);
    }
    // States are set at each opening, since they depend on the active frame: with another kind of
    // frame in front, the cast gives null and the entries are disabled and unchecked. The
    // connection ends with the menu, but app is held by reference and must outlive it.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &app] {
        auto *frame = dynamic_cast<CYosouFrame *>(app.main_frame() ? app.main_frame()->active_frame() : nullptr);
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const int id = a->data().toInt();
            a->setEnabled(frame && frame->command_enabled(id));
            if (a->isCheckable())
                a->setChecked(frame && frame->command_checked(id));
        }
    });
}

} // namespace qv::desk
