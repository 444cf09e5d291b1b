// CDenmaFrame: the loads of a race card, the header page over the view, the
// display state and the commands of the race-card windows.
#include "qvdesk/denma_frame.h"
#include "qvdesk/spdenma_dlg.h"

#include "qvdesk/app.h"
#include "qvdesk/denma_rules.h"
#include "qvdesk/denma_view.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_view.h"
#include "qvdesk/race_pick_dlg.h"
#include "qvdesk/scratch_dlg.h"
#include "qvdesk/wait_wnd.h"
#include "qvcond/qvcond.h"
#include "qvindex/qvindex.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvoption/qvoption.h"
#include "qvpaper/qvpaper.h"

#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include <cstring>
#include <new>

namespace qv::desk {

namespace {

// Loads one race card from any of four sources, shows it as a header page above a tabbed view and
// runs the window's commands on it. Each load builds a ZDenma and hands it to finish_load, which
// takes ownership, sets the first display state and then builds the widgets. Choices in the
// command box are turned into menu ids, so they share on_command with the menu. That method does
// nothing until a load has succeeded; after a change it updates the display members, the grids
// concerned and the box.
CQvDeskApp &desk() { return *CQvDeskApp::instance(); }

} // namespace

CDenmaFrame::CDenmaFrame()
{
    // Read once: the window keeps its own settings while it lives.
    COptionProperty options;
    // An option outside 0 to 7 falls back to 0, because the mode is later added to 32831 to find
    // the checked menu item: 7 is kept, 8 becomes 0.
    m_nLast5Mode = options.m_Denma5 >= 0 && options.m_Denma5 <= 7 ? options.m_Denma5 : 0;
    m_nVsKind = options.m_TsCourse >= 0 && options.m_TsCourse <= 3 ? options.m_TsCourse : 0;
    m_bVsHideAlone = options.m_TsExVs != 0 ? 1 : 0;
}

CDenmaFrame::~CDenmaFrame()
{
    // The view and the header borrow the card: they go first.
    delete splitter_;
    splitter_ = nullptr;
    // card_ itself is freed after this body and before m_pSpDenma, because members go in reverse
    // order of declaration; a card built on the record thus does not outlive it.
    m_pDenma = nullptr;
}

bool CDenmaFrame::LoadFromList(const void *row)
{
    if (!row)
        return false;
    std::unique_ptr<ZDenma> card(new (std::nothrow) ZDenma(&desk().m_db, static_cast<const ZRaceList *>(row)));
    return finish_load(std::move(card), true);
}

bool CDenmaFrame::LoadFromCode(const char *code)
{
    if (!code)
        return false;
    std::unique_ptr<ZDenma> card(new (std::nothrow) ZDenma(&desk().m_db, code));
    return finish_load(std::move(card), true);
}

// Builds the card on a private heap copy of the record, so the caller's record is not needed after
// the return. The copy is also what kCmdDenmaTotal passes on later.
bool CDenmaFrame::LoadFromSpDenma(const _tagSPDENMA &record)
{
    std::unique_ptr<_tagSPDENMA> copy(new (std::nothrow) _tagSPDENMA);
    if (!copy)
        return false;
    std::memcpy(copy.get(), &record, sizeof(_tagSPDENMA));
    std::unique_ptr<ZDenma> card(new (std::nothrow) ZDenma(&desk().m_db, copy.get()));
    m_pSpDenma = std::move(copy);
    m_bProvisional = 1;
    if (!finish_load(std::move(card), false)) {
        m_pSpDenma.reset();
        return false;
    }
    // Must follow finish_load, which sets a title with the heading in front; this window shows the
    // race name alone.
    m_strTitle = card_->racename;
    return true;
}

bool CDenmaFrame::LoadFromTokuReg(const char *record)
{
    if (!record)
        return false;
    std::unique_ptr<ZDenma> card(new (std::nothrow)
                                     ZDenma(&desk().m_db, reinterpret_cast<const _tagRACEDREC *>(record), 2));
    m_bProvisional = 1;
    m_bTokuReg = 1;
    if (!finish_load(std::move(card), false))
        return false;
    // Set after finish_load, which has just written kKindDenma into the same member.
    m_nKind = kKindTokuReg;
    return true;
}

// The common end of the loads. A null card or one with an empty race code is refused before
// finish_load changes a member; otherwise the frame owns the card through card_ and lends it out
// as m_pDenma.
bool CDenmaFrame::finish_load(std::unique_ptr<ZDenma> card, bool with_odds)
{
    if (!card || card->racecode.empty())
        return false;
    card_ = std::move(card);
    m_pDenma = card_.get();
    m_nKind = kKindDenma;
    m_strKey = card_->racecode;
    m_strTitle = card_->racename.empty() ? card_->heading : card_->heading + " " + card_->racename;
    // Must run before create_client, which copies the odds kind into the view's settings. Without
    // it the kind stays 0.
    if (with_odds)
        odds_state();
    create_client();
    return true;
}

// Chooses the first odds display: kind 0 when the card's odds have umaren, else kind 1. A card
// without odds also ends at 1, as m_bHasUmaren starts at 0.
void CDenmaFrame::odds_state()
{
    if (ZOdds *odds = m_pDenma->odds())
        m_bHasUmaren = odds->is_umaren() ? 1 : 0;
    m_nOddsKind = m_bHasUmaren ? 0 : 1;
}

void CDenmaFrame::create_client()
{
    splitter_ = make_header_splitter(this, m_pHeaderView);
    DenmaViewSettings settings;
    settings.last5 = m_nLast5Mode;
    settings.vs_kind = m_nVsKind;
    settings.vs_hide = m_bVsHideAlone;
    settings.odds_kind = m_nOddsKind;
    settings.odds_axis = m_nOddsAxis;
    settings.odds_order = m_nOddsOrder;
    for (int i = 0; i < 9; ++i)
        settings.icons[static_cast<std::size_t>(i)] = desk().icon_image(i);
    m_pDenmaView = new CDenmaView(splitter_, *m_pDenma, desk().main_frame(), settings);
    m_pDenmaView->setObjectName("view");
    // Keeps m_nTab in step with the view for the command box. The lambda holds this, so the
    // destructor must go on deleting the view before the frame's members go.
    m_pDenmaView->set_tab_listener([this](int index) {
        m_nTab = index;
        refresh_box();
    });
    // The page must be filled and its scroll sizes updated before header_height measures it for
    // the splitter.
    MakeHeaderPage();
    m_pHeaderView->UpdateScrollSizes();
    const int h = header_height(*m_pHeaderView, false);
    splitter_->addWidget(m_pHeaderView);
    splitter_->addWidget(m_pDenmaView);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({h, 600});
    m_pDenmaView->setFocus();
}

// The qualified name is needed: unqualified, the call would find this member instead of the free
// function.
bool CDenmaFrame::MakeHeaderPage() { return qv::desk::MakeHeaderPage(*m_pHeaderView, denma_header_tables(*m_pDenma)); }

bool CDenmaFrame::kind_is(int k) const { return m_pDenma && m_pDenma->kind == k; }

bool CDenmaFrame::has_odds() const { return m_pDenma && m_pDenma->odds() != nullptr; }

bool CDenmaFrame::handles_command(int id) const
{
    switch (id) {
    case 32809:
    case 32810:
    case 32811:
    case 32812:
    case 32815:
    case 32847:
    case 32850:
    case 32851:
    case kCmdSpDenmaMake:
    case kCmdDenmaTotal:
    case 32853: return true;
    default: break;
    }
    return (id >= 32820 && id <= 32843) || (id >= 32934 && id <= 32951);
}

// Decides from the card's kind, its odds and the current odds display. Before a load kind_is and
// has_odds are both false, so the ids that depend on the card come out disabled.
bool CDenmaFrame::command_enabled(int id) const
{
    const bool card0 = kind_is(0);
    switch (id) {
    case 32809:
    case 32810:
    case 32812:
    case 32815:
    case 32847:
    case 32850:
    case 32851: return card0;
    case 32811: return true;
    case kCmdSpDenmaMake: return kind_is(2);
    case kCmdDenmaTotal: return m_pDenma && !kind_is(2);
    case 32853: return m_pDenma && !m_strKey.empty();
    case 32825:
    case 32826: return card0 && has_odds();
    default: break;
    }
    if (id >= 32827 && id <= 32830)
        return true;
    if (id >= 32831 && id <= 32843)
        return m_pDenma && !kind_is(2);
    if (id >= 32820 && id <= 32824) {
        if (!card0 || !has_odds())
            return false;
        ZOdds *odds = m_pDenma->odds();
        switch (id) {
        case 32820: return m_bHasUmaren != 0;
        case 32822: return odds->ispatexist() && odds->ispattype(4);
        case 32823: return odds->ispatexist() && odds->ispattype(5);
        case 32824: return odds->ispatexist() && odds->ispattype(6);
        default: return true;
        }
    }
    // Axis ids count runners from 0 and are open only in odds kind 4 with order 0. With tosu 12
    // the ids 32934 to 32945 are enabled and 32946 to 32951 are not.
    if (id >= 32934 && id <= 32951)
        return m_pDenma && m_nOddsKind == 4 && id - 32934 < m_pDenma->tosu && m_nOddsOrder == 0;
    return false;
}

// Each group of ids follows the order of its state value, so the checked id is the group's first
// id plus the state: m_nLast5Mode 3 checks 32834.
bool CDenmaFrame::command_checked(int id) const
{
    if (id >= 32827 && id <= 32830)
        return id == 32827 + m_nBaba;
    if (id >= 32831 && id <= 32838)
        return id == 32831 + m_nLast5Mode;
    if (id >= 32839 && id <= 32842)
        return id == 32839 + m_nVsKind;
    if (id == 32843)
        return m_bVsHideAlone != 0;
    if (id >= 32820 && id <= 32824)
        return id == 32820 + m_nOddsKind && has_odds();
    if (id == 32825 || id == 32826)
        return id == 32825 + m_nOddsOrder && has_odds();
    if (id >= 32934 && id <= 32951)
        return id - 32934 == m_nOddsAxis && has_odds() && m_pDenma && id - 32934 < m_pDenma->tosu;
    return false;
}

void CDenmaFrame::refresh_box()
{
    if (CExCmdBox *box = GetExCmdBox())
        box->UpdateActivePage();
}

void CDenmaFrame::on_command(int id)
{
    if (!m_pDenma)
        return;
    CMainFrame *main = desk().main_frame();
    if (id >= 32827 && id <= 32830) {
        // The going is not passed to a grid, so nothing is refilled; predict and the print header
        // read it when they run.
        m_nBaba = id - 32827;
        refresh_box();
        return;
    }
    if (id >= 32831 && id <= 32838) {
        if (id - 32831 == m_nLast5Mode)
            return;
        m_nLast5Mode = id - 32831;
        if (CDenmaGrid *g = m_pDenmaView->card_grid()) {
            g->m_nLast5Mode = m_nLast5Mode;
            g->Fill(m_pDenma);
        }
        refresh_box();
        return;
    }
    if ((id >= 32839 && id <= 32842) || id == 32843) {
        if (id == 32843)
            m_bVsHideAlone = m_bVsHideAlone ? 0 : 1;
        else if (id - 32839 == m_nVsKind)
            return;
        else
            m_nVsKind = id - 32839;
        if (CTaisenGrid *g = m_pDenmaView->taisen_grid()) {
            g->m_nVsKind = m_nVsKind;
            g->m_bVsHideAlone = m_bVsHideAlone;
            g->Fill(m_pDenma);
        }
        refresh_box();
        return;
    }
    if (id >= 32820 && id <= 32824) {
        // Kind 4 starts again from the first runner, axis 0; the other kinds keep the axis and
        // order in force.
        set_odds(id - 32820, id == 32824 ? 0 : m_nOddsAxis, m_nOddsOrder);
        return;
    }
    if (id == 32825 || id == 32826) {
        set_odds(m_nOddsKind, m_nOddsAxis, id - 32825);
        return;
    }
    if (id >= 32934 && id <= 32951) {
        set_odds(m_nOddsKind, id - 32934, m_nOddsOrder);
        return;
    }
    switch (id) {
    case 32809: {
        CWaitWnd wait(this);
        main->open(OpenChild::race(m_strKey.c_str()));
        return;
    }
    case 32810: CDenmaKaisaiDlg(main, *main, OpenMessage::Denma, m_pDenma->racedate).DoModal(); return;
    case 32812: {
        COptionProperty options;
        // The options are read anew for each print and applied before it starts, so a changed
        // setting counts from the next print. A direction other than 0 or 1 prints nothing.
        set_race_interval(options.m_Interval);
        set_color_mode(options.m_ColorMode);
        set_bmargin(options.m_Margin);
        if (options.m_Direction == 0)
            PrintHorseNews(main, m_strKey.c_str());
        else if (options.m_Direction == 1)
            PrintHorseNewsTate(main, m_strKey.c_str());
        return;
    }
    case 32811: predict(); return;
    case 32853: show_index(); return;
    case 32815: ShowAgentDlg2(this, m_strKey.c_str()); return;
    case 32847: scratch(); return;
    case 32850: adjacent(-1); return;
    case 32851: adjacent(1); return;
    case kCmdSpDenmaMake: make_spdenma_from_race(this, *main, m_strKey); return;
    case kCmdDenmaTotal: {
        CWaitWnd wait(this);
        // The record pointer is null unless the card came from LoadFromSpDenma; the frame goes on
        // owning it.
        main->open(OpenChild::denma_total(m_strKey.c_str(), m_pSpDenma.get()));
        return;
    }
    default: return;
    }
}

// Odds changes from commands pass through here, so the three values and the view change together.
// An unchanged triple returns early and spares the refresh.
void CDenmaFrame::set_odds(int kind, int axis, int order)
{
    if (kind == m_nOddsKind && axis == m_nOddsAxis && order == m_nOddsOrder)
        return;
    m_nOddsKind = kind;
    m_nOddsAxis = axis;
    m_nOddsOrder = order;
    m_pDenmaView->RefreshOdds(kind, axis, order);
    refresh_box();
}

void CDenmaFrame::predict()
{
    switch (predict_rule(m_pDenma->tosu)) {
    case PredictRule::refuse: desk_message(this, DenmaTexts::predict_refused()); return;
    case PredictRule::ask:
        if (!desk_message(this, DenmaTexts::predict_ask(), DenmaTexts::confirm(), true))
            return;
        break;
    case PredictRule::go: break;
    }
    const std::string text = predict_text(m_strKey, m_pDenma->kind);
    desk().main_frame()->open(OpenChild::yosou(text.c_str(), m_nBaba, pace_class(m_pDenma->pace)));
}

void CDenmaFrame::show_index()
{
    char block[kQvIndexBlockSize] = {};
    if (GetQVIndex(this, block) == 0)
        return;
    const std::string text = index_text(m_strKey, m_pDenma->kind);
    desk().main_frame()->open(OpenChild::index(text.c_str(), block));
}

void CDenmaFrame::adjacent(int step)
{
    CWaitWnd wait(this);
    if (std::optional<std::string> code = adjacent_race(m_strKey, step))
        desk().main_frame()->open(OpenChild::denma(code->c_str()));
}

void CDenmaFrame::scratch()
{
    CScratchDlg dialog(this, *m_pDenma);
    if (dialog.DoModal() != 1)
        return;
    // The runners are reloaded before the refills, because both grids are filled from the card's
    // records.
    m_pDenma->reloadrh();
    if (CDenmaGrid *g = m_pDenmaView->card_grid())
        g->Fill(m_pDenma);
    if (CTaisenGrid *g = m_pDenmaView->taisen_grid())
        g->Fill(m_pDenma);
}

// Appends without clearing, and the result counts the whole vector: two lines passed in plus three
// header lines give 5. Before a load nothing is added.
int CDenmaFrame::GetPrintHeader(std::vector<std::string> &lines) const
{
    if (m_pDenma)
        for (std::string &l : denma_print_header(*m_pDenma, m_nBaba))
            lines.push_back(std::move(l));
    return static_cast<int>(lines.size());
}

void CDenmaFrame::GetPrintText(std::vector<std::string> &lines) const
{
    GetPrintHeader(lines);
    if (m_pDenmaView)
        m_pDenmaView->print_lines(lines);
}

qv::grid::GridModel *CDenmaFrame::print_grid() { return m_pDenmaView ? m_pDenmaView->print_grid() : nullptr; }

DenmaValues CDenmaFrame::excmd_denma() const
{
    DenmaValues v;
    if (!m_pDenma)
        return v;
    v.card_kind = m_pDenma->kind;
    v.going = m_nBaba;
    v.simple_kind = m_nLast5Mode;
    v.vs_kind = m_nVsKind;
    v.vs_filter = m_bVsHideAlone;
    v.odds_kind = m_nOddsKind;
    v.odds_order = m_nOddsOrder;
    v.axis = m_nOddsAxis;
    v.runners = m_pDenma->tosu;
    v.tab = m_nTab;
    v.has_umaren = m_bHasUmaren != 0;
    return v;
}

ZOdds *CDenmaFrame::excmd_odds() { return m_pDenma ? m_pDenma->odds() : nullptr; }

// Turns a box control and its zero-based choice into the matching menu id, so the box and the menu
// follow the same path. Control 1046 with value 3 becomes 32834, short form mode 3.
void CDenmaFrame::excmd_set(int control, int value)
{
    switch (control) {
    case 1045: on_command(32827 + value); break;
    case 1046: on_command(32831 + value); break;
    case 1047: on_command(32839 + value); break;
    case 1048:
        // 32843 flips the filter, so it is sent only when the wanted state differs; without the
        // test a repeated 1 would switch it off.
        if ((value != 0) != (m_bVsHideAlone != 0))
            on_command(32843);
        break;
    case 1049: on_command(32820 + value); break;
    case 1050: on_command(32825 + value); break;
    case 1051: on_command(32934 + value); break;
    default: break;
    }
}

void add_denma_menu(CQvDeskApp &app)
{
    QMenu *menu = app.extended_menu(menu_of_kind(kKindDenma));
    if (!menu || !menu->actions().isEmpty())
        return;
    for (const DenmaMenuItem &item : denma_menu_items()) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction *a = app.add_menu_command(*menu, item.id, item.text);
        a->setCheckable((item.id >= 32820 && item.id <= 32843) || (item.id >= 32934 && item.id <= 32951));
    }
    // States are worked out at each opening, against the window active then. If that is not a
    // CDenmaFrame the cast gives null, and the command items are disabled and unchecked.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &app] {
        auto *frame = dynamic_cast<CDenmaFrame *>(app.main_frame() ? app.main_frame()->active_frame() : nullptr);
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const int id = a->data().toInt();
            a->setEnabled(frame && frame->handles_command(id) && frame->command_enabled(id));
            if (a->isCheckable())
                a->setChecked(frame && frame->command_checked(id));
        }
    });
}

} // namespace qv::desk
