// CDenmaTotalFrame, CDenmaTotalView and their grids: the race-card totals
// window, its loads of past runs, the condition commands and printing.
#include "qvdesk/denma_total_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/header_page.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_view.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZDenma.h"
#include "platform/qt_text.h"

#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include <cstring>
#include <new>

namespace qv::desk {

namespace {

// Builds and runs the race-card totals window: a header page above four tabbed grids of past
// results for the card's runners. Both load methods hand the card to finish_load and then call
// create_client, where the new view loads the runs of each tab and fills its grid. Menu commands
// and the command box change m_conditions for the current tab; Recalc then recomputes that tab and
// saves the choices. The view refers to the frame's card, so it must be gone before the card is.
CQvDeskApp &desk() { return *CQvDeskApp::instance(); }

// The range holds the kinds from 32886 and the five condition menus from 32895 on without a gap,
// so a new entry means moving this bound together with the id tables.
bool condition_command(int id) { return id >= 32886 && id <= 32927; }

bool period_command(int id) { return id >= kCmdPeriodFirst && id <= 32882; }

} // namespace

// ---- The grids and the view -----------------------------------------------------------

void CDenmaTotalGrid::OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    const GridClick click = total_click(section_, info);
    // A header click sorts within the grid and needs no link target, so it is settled before the
    // target is tested.
    if (click.sort_column >= 0) {
        grid.Sort(click.sort_column, click.sort_mode);
        return;
    }
    if (click.link == 0 || !m_pLinkTarget)
        return;
    CWaitWnd wait(this);
    const char *code = click.code.c_str();
    switch (click.link) {
    case 1: m_pLinkTarget->open(OpenChild::horse(code)); break;
    case 2: m_pLinkTarget->open(OpenChild::sire(code)); break;
    case 3: m_pLinkTarget->open(OpenChild::jockey(code)); break;
    case 4: m_pLinkTarget->open(OpenChild::stable(code)); break;
    default: break;
    }
}

CDenmaTotalView::CDenmaTotalView(QWidget *parent, ZDenma &card, CMainFrame *link_target,
                                 const TotalConditions &conditions)
    : QWidget(parent), card_(card)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new CViewTabCtrl(this);
    layout->addWidget(tabs_);
    card_.set_codes();
    for (int s = 0; s < 4; ++s) {
        auto *g = new CDenmaTotalGrid(s, tabs_);
        g->setObjectName(QString("tab%1").arg(1001 + s));
        g->m_pLinkTarget = link_target;
        grids_[static_cast<std::size_t>(s)] = g;
        load(s, conditions);
        fill_total_grid(*g, g, card_, s, conditions);
        g->Refresh();
        tabs_->addTab(g, to_qstring(total_tab_text(s)));
    }
    // Connected after the tabs are added, so the change Qt signals for the first one is not passed
    // on; the frame starts at tab 0 anyway.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (listener_)
            listener_(index);
    });
}

void CDenmaTotalView::load(int s, const TotalConditions &c)
{
    // A failed load leaves the section without runs: zero rows, no message.
    if (s == 0)
        card_.search_shdrec(0, 0, 0);
    else
        card_.search_shdrec(s, c.period_type[static_cast<std::size_t>(s)], c.period[static_cast<std::size_t>(s)]);
}

// Rewrites only the columns that depend on runs or conditions. Without reload, the runs already
// loaded for the section are counted again under the new conditions.
void CDenmaTotalView::Recompute(int s, bool reload, const TotalConditions &c)
{
    if (s < 0 || s > 3)
        return;
    if (reload) {
        CWaitWnd wait(this);
        load(s, c);
    }
    CDenmaTotalGrid *g = grids_[static_cast<std::size_t>(s)];
    refill_total_columns(*g, card_, s, c);
    g->Refresh();
}

// ---- The frame ---------------------------------------------------------------------

CDenmaTotalFrame::CDenmaTotalFrame() { read_conditions(m_conditions, desk().profile()); }

CDenmaTotalFrame::~CDenmaTotalFrame()
{
    // The view holds a reference to the card. card_ would be destroyed before the base class
    // deletes its child widgets, so the splitter and the view in it are deleted here first.
    delete splitter_;
    splitter_ = nullptr;
    m_pDenma = nullptr;
}

bool CDenmaTotalFrame::LoadFromCode(const char *code)
{
    if (!code)
        return false;
    if (!finish_load(std::unique_ptr<ZDenma>(new (std::nothrow) ZDenma(&desk().m_db, code))))
        return false;
    m_strTitle = card_->racename.empty() ? card_->heading : card_->heading + " " + card_->racename;
    create_client();
    return true;
}

bool CDenmaTotalFrame::LoadFromSpDenma(const _tagSPDENMA &record)
{
    std::unique_ptr<_tagSPDENMA> copy(new (std::nothrow) _tagSPDENMA);
    if (!copy)
        return false;
    std::memcpy(copy.get(), &record, sizeof(_tagSPDENMA));
    std::unique_ptr<ZDenma> card(new (std::nothrow) ZDenma(&desk().m_db, copy.get()));
    // The record moves to the member before the card is accepted. On refusal the card is already
    // destroyed when the record it was built on is reset.
    m_pSpDenma = std::move(copy);
    if (!finish_load(std::move(card))) {
        m_pSpDenma.reset();
        return false;
    }
    m_bProvisional = 1;
    m_strTitle = card_->racename;
    create_client();
    return true;
}

// Takes ownership only of a card that exists and has a race code, so a failed allocation is
// refused here too, with the frame's fields left as they were. m_pDenma merely points at the card
// card_ owns.
bool CDenmaTotalFrame::finish_load(std::unique_ptr<ZDenma> card)
{
    if (!card || card->racecode.empty())
        return false;
    card_ = std::move(card);
    m_pDenma = card_.get();
    m_nKind = kKindDenmaTotal;
    m_strKey = card_->racecode;
    return true;
}

void CDenmaTotalFrame::create_client()
{
    CWaitWnd wait(this);
    splitter_ = make_header_splitter(this, m_pHeaderView);
    m_pTotalView = new CDenmaTotalView(splitter_, *m_pDenma, desk().main_frame(), m_conditions);
    m_pTotalView->setObjectName("view");
    m_pTotalView->set_tab_listener([this](int index) {
        m_nTab = index;
        refresh_box();
    });
    // The header must be filled and its scroll sizes updated before its height is measured, as
    // that height becomes the splitter's first share.
    MakeHeaderPage();
    m_pHeaderView->UpdateScrollSizes();
    const int h = header_height(*m_pHeaderView, false);
    splitter_->addWidget(m_pHeaderView);
    splitter_->addWidget(m_pTotalView);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({h, 600});
    m_pTotalView->setFocus();
}

bool CDenmaTotalFrame::MakeHeaderPage()
{
    // The qualified name is needed, because the plain one would find this member, which takes no
    // arguments.
    return qv::desk::MakeHeaderPage(*m_pHeaderView, denma_header_tables(*m_pDenma));
}

int CDenmaTotalFrame::last_year() const
{
    int first = 0, last = 0;
    desk().m_db.getyear(first, last);
    return last;
}

bool CDenmaTotalFrame::handles_command(int id) const { return period_command(id) || condition_command(id); }

bool CDenmaTotalFrame::command_enabled(int id) const
{
    return total_command_enabled(m_conditions, m_nTab, id, m_pDenma != nullptr);
}

bool CDenmaTotalFrame::command_checked(int id) const
{
    // A year command is an offset back from the latest year: if that is 2024, command 32863 stands
    // for 2022.
    return total_command_checked(m_conditions, m_nTab, id, last_year());
}

void CDenmaTotalFrame::refresh_box()
{
    if (CExCmdBox *box = GetExCmdBox())
        box->UpdateActivePage();
}

void CDenmaTotalFrame::on_command(int id)
{
    if (!m_pDenma)
        return;
    // Changes m_conditions in place. A repeated choice, or a kind or period the tab does not take,
    // comes back unchanged and costs no recount.
    const TotalChange change = apply_total_command(m_conditions, m_nTab, id, last_year());
    if (!change.changed)
        return;
    refresh_box();
    Recalc(change.reload);
}

void CDenmaTotalFrame::SetPeriod(int type, int value)
{
    // The command box's period: the same rules as the menu's.
    if (!m_pDenma || m_nTab == 0 || (type != 1 && type != 2))
        return;
    const auto s = static_cast<std::size_t>(m_nTab);
    if (m_conditions.period_type[s] == type && m_conditions.period[s] == value)
        return;
    m_conditions.period_type[s] = type;
    m_conditions.period[s] = value;
    Recalc(true);
}

// Only the current tab is recomputed, as each section has its own conditions. The kinds and
// conditions are then saved; the periods are not among the values written.
void CDenmaTotalFrame::Recalc(bool reload)
{
    if (!m_pTotalView)
        return;
    m_pTotalView->Recompute(m_nTab, reload, m_conditions);
    write_conditions(m_conditions, desk().profile());
}

DenmaTotalValues CDenmaTotalFrame::excmd_section() const
{
    DenmaTotalValues v;
    const auto s = static_cast<std::size_t>(m_nTab);
    v.section = m_nTab;
    v.period = m_conditions.period[s];
    v.cond_kind = m_conditions.kind[s];
    for (std::size_t j = 0; j < 5; ++j)
        v.cond[j] = m_conditions.cond[s][j];
    desk().m_db.getyear(v.first_year, v.last_year);
    return v;
}

void CDenmaTotalFrame::excmd_set(int control, int value)
{
    // A box choice is turned into the menu command of the same meaning, so both share one path.
    // Control 1048 with value 2 gives 32898 + 2 = 32900, 左回り. The entry is checked against its
    // menu's length because an id past the end would belong to the next menu.
    static const int kFirst[5] = {32895, 32898, 32908, 32914, 32918};
    if (control == 1046)
        on_command(32886 + value);
    else if (control >= 1047 && control <= 1051 && value >= 0 &&
             value < kCondEntries[static_cast<std::size_t>(control - 1047)])
        on_command(kFirst[control - 1047] + value);
}

// Appends to what the caller already has; the result is the size of the whole list, not the number
// of lines added.
int CDenmaTotalFrame::GetPrintHeader(std::vector<std::string> &lines) const
{
    if (m_pDenma)
        for (std::string &l : total_print_header(*m_pDenma, m_nTab, m_conditions))
            lines.push_back(std::move(l));
    return static_cast<int>(lines.size());
}

void CDenmaTotalFrame::GetPrintText(std::vector<std::string> &lines) const
{
    GetPrintHeader(lines);
    lines.push_back(total_print_line(m_nTab));
}

qv::grid::GridModel *CDenmaTotalFrame::print_grid() { return m_pTotalView ? m_pTotalView->grid(m_nTab) : nullptr; }

void add_denma_total_menu(CQvDeskApp &app)
{
    QMenu *menu = app.extended_menu(menu_of_kind(kKindDenmaTotal));
    if (!menu || menu->property("qv_total_items").toBool())
        return;
    menu->setProperty("qv_total_items", true);
    std::vector<QMenu *> submenus;
    QMenu *kinds = menu->addMenu(to_qstring(std::string(cond_kind_menu_text())));
    submenus.push_back(kinds);
    for (int k = 0; k < kCondKindCount; ++k)
        app.add_menu_command(*kinds, 32886 + k, cond_kind_name(k))->setCheckable(true);
    // These first ids must agree with kCondFirst in the model, which turns an id back into menu
    // and entry.
    static const int kFirst[5] = {32895, 32898, 32908, 32914, 32918};
    for (int j = 0; j < 5; ++j) {
        QMenu *sub = menu->addMenu(to_qstring(std::string(cond_kind_name(j + 1))));
        submenus.push_back(sub);
        for (int e = 0; e < kCondEntries[static_cast<std::size_t>(j)]; ++e)
            app.add_menu_command(*sub, kFirst[j] + e, cond_entry_name(j, e))->setCheckable(true);
    }
    if (QMenu *period = app.period_menu(228)) {
        submenus.push_back(period);
        for (QAction *a : period->actions())
            a->setCheckable(true);
    }
    // Ticks and enabling depend on the active frame and its tab, so they are worked out whenever a
    // submenu opens. With another kind of frame, or none, the cast gives null and the entries are
    // disabled and unticked.
    for (QMenu *sub : submenus)
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, &app] {
            auto *frame =
                dynamic_cast<CDenmaTotalFrame *>(app.main_frame() ? app.main_frame()->active_frame() : nullptr);
            for (QAction *a : sub->actions()) {
                const int id = a->data().toInt();
                a->setCheckable(true);
                a->setEnabled(frame && frame->command_enabled(id));
                a->setChecked(frame && frame->command_checked(id));
            }
        });
}

} // namespace qv::desk
