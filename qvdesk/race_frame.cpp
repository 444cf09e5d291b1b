// CRaceFrame, CRaceView and CResultGrid: the race-result window, its tabs,
// the result grid with its links and the commands of menu 135.
#include "qvdesk/race_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/denma_rules.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_view.h"
#include "qvdesk/race_pages.h"
#include "qvdesk/race_pick_dlg.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvoption/qvoption.h"
#include "platform/qt_text.h"

#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include <new>

namespace qv::desk {

namespace {

// Loads one race result, shows it as a header over a set of tabs, and serves that window's
// commands, printing and odds settings. A load goes through finish_load, which takes ownership of
// the result, to create_client, which builds the view that borrows it. The frame keeps the odds
// kind and order; menu and command box both change them through on_command, which has the view
// rebuild the odds page. Grid links go to the main frame as requests to open another window. The
// menu is filled once and asks the active frame for its states whenever it opens.
CQvDeskApp &desk() { return *CQvDeskApp::instance(); }

// One runner with a non-empty comment (or memo) is enough; null runners are skipped. CRaceView
// passes both answers to result_tabs when it chooses the tabs.
bool any_runner_text(ZSeiseki &result, bool comment)
{
    for (int i = 0; i < result.gethorsecount(); ++i)
        if (ZRaceHorse *h = result.horse(i))
            if (!(comment ? h->get_rcomment() : h->get_rmemo()).empty())
                return true;
    return false;
}

std::string rvoption() { return COptionProperty().m_RvOption; }

} // namespace

// ---- The grid -------------------------------------------------------------------

void CResultGrid::Fill(ZSeiseki &result, const std::string &rv, const TrendImages &images)
{
    fill_result_grid(*this, this, result, result_flags(rv), images);
    Refresh();
}

void CResultGrid::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    const GridClick click = result_click(info);
    // A sort column of 0 or more means a click that sorts, and it ends here; a link is followed
    // only when there is no sort.
    if (click.sort_column >= 0) {
        grid.Sort(click.sort_column, click.sort_mode);
        return;
    }
    if (click.link == 0 || !m_pLinkTarget)
        return;
    CWaitWnd wait(this);
    // Points into click, which lives until the end of the method and so outlasts the open calls
    // below.
    const char *code = click.code.c_str();
    switch (click.link) {
    case 1: m_pLinkTarget->open(OpenChild::horse(code)); break;
    case 3: m_pLinkTarget->open(OpenChild::jockey(code)); break;
    case 4: m_pLinkTarget->open(OpenChild::stable(code)); break;
    default: break;
    }
}

// ---- The view -------------------------------------------------------------------

CRaceView::CRaceView(QWidget *parent, ZSeiseki &result, CMainFrame *link_target, int odds_kind, int odds_order)
    : QWidget(parent), result_(result)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new CViewTabCtrl(this);
    layout->addWidget(tabs_);
    // The tab set depends on the result, so a tab's position says nothing fixed about its id;
    // current_id translates between them.
    for (const DenmaTab &tab :
         result_tabs(result.odds() != nullptr, any_runner_text(result, true), any_runner_text(result, false))) {
        QWidget *child = nullptr;
        switch (tab.id) {
        case 1001:
            grid_ = new CResultGrid(tabs_);
            grid_->m_pLinkTarget = link_target;
            grid_->Fill(result, rvoption(), desk().mark_images());
            child = grid_;
            break;
        case 1002: {
            auto *p = new CTenkaiPageWnd(tabs_);
            p->m_pLinkTarget = link_target;
            p->m_pSeiseki = &result;
            p->MakePage();
            child = p;
            break;
        }
        case 1003:
            odds_ = new COddsPageWnd(tabs_);
            odds_->m_pLinkTarget = link_target;
            odds_->m_pSeiseki = &result;
            // Kind and order must be set before MakePage, which reads them while building.
            odds_->m_nKind = odds_kind;
            odds_->m_nOrder = odds_order;
            odds_->MakePage();
            child = odds_;
            break;
        case 1004: {
            auto *p = new CRaceTrainingPageWnd(tabs_);
            p->m_pLinkTarget = link_target;
            p->m_pSeiseki = &result;
            p->MakePage();
            child = p;
            break;
        }
        // Ids other than 1001 to 1004 share this window class: 1005 shows the jockeys' comments,
        // anything else the memos.
        default: {
            auto *p = new CRaceCommentWnd(tabs_);
            p->m_pLinkTarget = link_target;
            p->SetSeiseki(&result, tab.id == 1005 ? CommentPage::kJockeyComments : CommentPage::kMemos);
            child = p;
            break;
        }
        }
        child->setObjectName(QString("tab%1").arg(tab.id));
        tabs_->addTab(child, to_qstring(tab.text));
        // pages_ and shown_ grow together with the tabs, so shown_[i] describes tab i and every id
        // in shown_ has its widget in pages_.
        pages_.emplace_back(tab.id, child);
        shown_.push_back(tab);
    }
    // Connected after the tabs are added, because the first addTab already emits currentChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (listener_)
            listener_(index);
    });
}

CRaceView::~CRaceView() = default;

// Gives the id of the current tab, or 0 when there is none, as the index is then -1.
int CRaceView::current_id() const
{
    const int i = tabs_->currentIndex();
    return i >= 0 && i < static_cast<int>(shown_.size()) ? shown_[static_cast<std::size_t>(i)].id : 0;
}

QWidget *CRaceView::page(int id)
{
    for (auto &[page_id, w] : pages_)
        if (page_id == id)
            return w;
    return nullptr;
}

// Applies the current option flags to the grid as it stands, without filling it again from the
// result.
void CRaceView::ApplyColumnOptions()
{
    if (!grid_)
        return;
    apply_result_flags(*grid_, result_flags(rvoption()));
    grid_->Refresh();
}

void CRaceView::RefreshOdds(int kind, int order)
{
    // odds_ stays null when the tab set had no tab 1003, so there is nothing to rebuild.
    if (!odds_ || !result_.odds())
        return;
    odds_->m_nKind = kind;
    odds_->m_nOrder = order;
    odds_->MakePage();
    odds_->UpdateScrollBars();
    odds_->viewport()->update();
}

void CRaceView::print_lines(std::vector<std::string> &lines) const
{
    // The id picks both the widget and the type it is cast to, so these cases must match the
    // classes the constructor creates for the ids. Id 0 finds no widget and falls to the default.
    const int id = current_id();
    QWidget *w = nullptr;
    for (const auto &[page_id, page] : pages_)
        if (page_id == id)
            w = page;
    switch (id) {
    case 1001: lines.push_back(result_grid_print_line()); break;
    case 1002: static_cast<CTenkaiPageWnd *>(w)->GetPrintText(lines); break;
    case 1003: static_cast<COddsPageWnd *>(w)->GetPrintText(lines); break;
    case 1004: static_cast<CRaceTrainingPageWnd *>(w)->GetPrintText(lines); break;
    case 1005:
    case 1006: static_cast<CRaceCommentWnd *>(w)->GetPrintText(lines); break;
    default: break;
    }
}

qv::grid::GridModel *CRaceView::print_grid() { return current_id() == 1001 ? grid_ : nullptr; }

// ---- The frame ------------------------------------------------------------------

CRaceFrame::CRaceFrame() = default;

// result_ is released after this body but before the base class destructors run. Leaving the
// widgets to the base class would therefore let them outlive the result they point to.
CRaceFrame::~CRaceFrame()
{
    // The view and the header borrow the result: they go first.
    delete splitter_;
    splitter_ = nullptr;
    m_pSeiseki = nullptr;
}

// The untyped row must point to a ZRaceList, since the cast cannot check it. A failed allocation
// gives a null pointer, which finish_load turns into false.
bool CRaceFrame::LoadFromList(const void *row)
{
    if (!row)
        return false;
    return finish_load(
        std::unique_ptr<ZSeiseki>(new (std::nothrow) ZSeiseki(&desk().m_db, static_cast<const ZRaceList *>(row))));
}

bool CRaceFrame::LoadFromCode(const char *code)
{
    if (!code)
        return false;
    return finish_load(std::unique_ptr<ZSeiseki>(new (std::nothrow) ZSeiseki(&desk().m_db, code)));
}

bool CRaceFrame::finish_load(std::unique_ptr<ZSeiseki> result)
{
    // An empty race code counts as a failed load. Returning here leaves the frame's fields as they
    // were and builds no widgets.
    if (!result || result->racecode.empty())
        return false;
    result_ = std::move(result);
    m_pSeiseki = result_.get();
    m_nKind = kKindRace;
    m_strKey = result_->racecode;
    m_strTitle = result_window_title(*result_);
    // Kind 0 needs a non-zero uma[0], the same test as has_quinella, so a race without it starts
    // on kind 1. This has to come before create_client, which hands the kind to the view.
    m_nOddsKind = result_->uma[0] != 0 ? 0 : 1;
    create_client();
    return true;
}

void CRaceFrame::create_client()
{
    // Also sets m_pHeaderView, which the steps below rely on.
    splitter_ = make_header_splitter(this, m_pHeaderView);
    m_pRaceView = new CRaceView(splitter_, *m_pSeiseki, desk().main_frame(), m_nOddsKind, m_nOddsOrder);
    m_pRaceView->setObjectName("view");
    // index is the tab's position, not its id; the command box is refreshed because excmd_race
    // reports m_nTab.
    m_pRaceView->set_tab_listener([this](int index) {
        m_nTab = index;
        refresh_box();
    });
    // The header page has to be made before its height is measured for the splitter sizes below.
    MakeHeaderPage();
    m_pHeaderView->UpdateScrollSizes();
    const int h = header_height(*m_pHeaderView, true);
    // Header first, view second: the stretch factors and sizes go by these positions. With factors
    // 0 and 1 the view takes up the extra height when the window grows.
    splitter_->addWidget(m_pHeaderView);
    splitter_->addWidget(m_pRaceView);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({h, 600});
    m_pRaceView->setFocus();
}

bool CRaceFrame::MakeHeaderPage()
{
    return qv::desk::MakeHeaderPage(*m_pHeaderView, result_header_tables(*m_pSeiseki));
}

bool CRaceFrame::has_odds() const { return m_pSeiseki && m_pSeiseki->odds() != nullptr; }

bool CRaceFrame::has_quinella() const { return m_pSeiseki && m_pSeiseki->uma[0] != 0; }

bool CRaceFrame::handles_command(int id) const
{
    switch (id) {
    case 32811:
    case 32813:
    case 32814:
    case 32820:
    case 32821:
    case 32825:
    case 32826:
    case 32848:
    case 32849: return true;
    default: return false;
    }
}

// Answers true for ids it does not list, even ones this frame does not handle, so callers ask
// handles_command as well, as the menu does.
bool CRaceFrame::command_enabled(int id) const
{
    if (!m_pSeiseki)
        return false;
    switch (id) {
    case 32820: return has_odds() && has_quinella();
    case 32821:
    case 32825:
    case 32826: return has_odds();
    default: return true;
    }
}

// The two pairs act as radio groups whose value is the id less the pair's first id: with
// m_nOddsKind 1, 32821 is checked (32821 - 32820 = 1) and 32820 is not. A disabled command is
// never checked.
bool CRaceFrame::command_checked(int id) const
{
    if (id == 32820 || id == 32821)
        return command_enabled(id) && id - 32820 == m_nOddsKind;
    if (id == 32825 || id == 32826)
        return command_enabled(id) && id - 32825 == m_nOddsOrder;
    return false;
}

void CRaceFrame::refresh_box()
{
    if (CExCmdBox *box = GetExCmdBox())
        box->UpdateActivePage();
}

// Commands that open something return from their case; the odds commands break out to the shared
// refresh at the end. For example, 32826 with order 0 stores 32826 - 32825 = 1 and then rebuilds
// the odds page.
void CRaceFrame::on_command(int id)
{
    if (!m_pSeiseki)
        return;
    CMainFrame *main = desk().main_frame();
    switch (id) {
    case 32813: {
        CWaitWnd wait(this);
        main->open(OpenChild::denma(m_strKey.c_str()));
        return;
    }
    case 32814: CDenmaKaisaiDlg(main, *main, OpenMessage::Race, m_pSeiseki->racedate).DoModal(); return;
    case 32811: {
        const std::string text = m_strKey + "1";
        const long code = GetGoingPaceCode();
        // The code packs two values, the low 16 bits and the bits above them: 0x20001 is passed on
        // as 1 and 2.
        main->open(OpenChild::yosou(text.c_str(), static_cast<int>(code & 0xFFFF), static_cast<int>(code >> 16)));
        return;
    }
    case 32848: adjacent(-1); return;
    case 32849: adjacent(1); return;
    case 32820:
    case 32821:
        // Choosing the kind already shown stops here, so the page is not rebuilt for nothing.
        if (!command_enabled(id) || id - 32820 == m_nOddsKind)
            return;
        m_nOddsKind = id - 32820;
        break;
    case 32825:
    case 32826:
        if (!command_enabled(id) || id - 32825 == m_nOddsOrder)
            return;
        m_nOddsOrder = id - 32825;
        break;
    default: return;
    }
    m_pRaceView->RefreshOdds(m_nOddsKind, m_nOddsOrder);
    refresh_box();
}

// Opens the race one step before or after this one through the main frame; when adjacent_race
// finds none, nothing is opened.
void CRaceFrame::adjacent(int step)
{
    CWaitWnd wait(this);
    if (std::optional<std::string> code = adjacent_race(m_strKey, step))
        desk().main_frame()->open(OpenChild::race(code->c_str()));
}

long CRaceFrame::GetGoingPaceCode() const
{
    return m_pSeiseki ? going_pace_code(m_pSeiseki->baba, m_pSeiseki->pace) : going_pace_code("", "");
}

void CRaceFrame::apply_result_columns()
{
    if (m_pRaceView)
        m_pRaceView->ApplyColumnOptions();
}

// Appends to lines and returns the size of the whole vector, so lines the caller had already put
// there are counted too.
int CRaceFrame::GetPrintHeader(std::vector<std::string> &lines) const
{
    if (m_pSeiseki)
        for (std::string &l : result_print_header(*m_pSeiseki))
            lines.push_back(std::move(l));
    return static_cast<int>(lines.size());
}

void CRaceFrame::GetPrintText(std::vector<std::string> &lines) const
{
    GetPrintHeader(lines);
    if (m_pRaceView)
        m_pRaceView->print_lines(lines);
}

qv::grid::GridModel *CRaceFrame::print_grid() { return m_pRaceView ? m_pRaceView->print_grid() : nullptr; }

RaceValues CRaceFrame::excmd_race() const
{
    RaceValues v;
    v.odds_kind = m_nOddsKind;
    v.odds_order = m_nOddsOrder;
    v.tab = m_nTab;
    v.has_odds = has_odds();
    v.kind_enabled = has_quinella();
    return v;
}

ZOdds *CRaceFrame::excmd_odds() { return m_pSeiseki ? m_pSeiseki->odds() : nullptr; }

// Turns a choice in the box into the matching menu command, so on_command's checks apply to both:
// control 1045 with value 1 becomes 32821, control 1046 with value 0 becomes 32825.
void CRaceFrame::excmd_set(int control, int value)
{
    if (control == 1045)
        on_command(32820 + value);
    else if (control == 1046)
        on_command(32825 + value);
}

void add_race_menu(CQvDeskApp &app)
{
    QMenu *menu = app.extended_menu(menu_of_kind(kKindRace));
    // A menu that already has actions is left alone, so a second call adds no duplicates and no
    // second connection.
    if (!menu || !menu->actions().isEmpty())
        return;
    for (const DenmaMenuItem &item : result_menu_items()) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction *a = app.add_menu_command(*menu, item.id, item.text);
        // The range covers both odds pairs, 32820 and 32821, 32825 and 32826, which are the ids
        // command_checked can report as checked.
        a->setCheckable(item.id >= 32820 && item.id <= 32826);
    }
    // The menu is the context object, so the connection ends with it; app is captured by reference
    // and must live as long.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &app] {
        // Null when there is no main frame, no active frame or one of another kind; the commands
        // below are then disabled and unchecked.
        auto *frame = dynamic_cast<CRaceFrame *>(app.main_frame() ? app.main_frame()->active_frame() : nullptr);
        for (QAction *a : menu->actions()) {
            const int id = a->data().toInt();
            // The results-display command is the main frame's.
            if (a->isSeparator() || id == kCmdResultColumns)
                continue;
            a->setEnabled(frame && frame->handles_command(id) && frame->command_enabled(id));
            if (a->isCheckable())
                a->setChecked(frame && frame->command_checked(id));
        }
    });
}

} // namespace qv::desk
