// CMainFrame: the main window, its menus, toolbar and keys, the routing and
// enable refresh of the commands, the placements, and the open-child
// requests with their look-up. ASCII only (Qt): texts come from the command
// table and DeskTexts.
#include "qvdesk/main_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/desk_texts.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/resources.h"
#include "platform/lock_keys.h"
#include "platform/qt_placement.h"
#include "platform/qt_text.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseList.h"
#include "qvmodel/search/ZSearchHorse.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvutil/qvutil.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstring>
#include <new>

namespace qv::desk {

namespace {

// For a command with a key the text is cut at the tab, so "Copy\tCtrl+C" becomes "Copy" and Qt
// adds the shortcut itself; without the cut the key would appear twice. A text without a tab is
// kept whole.
QString menu_text(const CommandInfo &c)
{
    std::string_view text = c.text;
    // The key shows itself beside the item.
    if (!c.key.empty())
        text = text.substr(0, text.find('\t'));
    return to_qstring(text);
}

} // namespace

// The order of the steps matters. The actions must exist before the toolbar and menus, which fetch
// them with actions_.at, and the toolbar must exist before restore_bar_state, because Qt's
// restoreState finds bars by object name.
CMainFrame::CMainFrame(CQvDeskApp &app) : app_(app)
{
    setWindowTitle(to_qstring(DeskTexts::caption()));
    setObjectName("CMainFrame");
    setWindowIcon(frame_icon(0));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("MDIClient");
    setCentralWidget(mdi_);
    // The handler fetches actions with actions_.at, which throws for a missing id, so no
    // sub-window may be activated before build_actions has run.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) { on_sub_window_activated(w); });
    statusBar()->showMessage(to_qstring(DeskTexts::ready()));
    build_indicators();
    build_actions();
    register_main_commands();
    build_tool_bar();
    // 128 is the menu shown while no feature window is active; on_sub_window_activated goes back
    // to the same number.
    build_menus(128);
    // This size stands when the profile holds no placement; otherwise restore_placement changes it
    // next.
    resize(1100, 860);
    restore_placement();
    restore_bar_state();
}

void CMainFrame::build_indicators()
{
    // After the message pane: Kana, Caps Lock, Num Lock, Scroll Lock, each as
    // wide as its text so the line does not move when a lock changes.
    for (int pane = 0; pane < 4; ++pane) {
        auto *label = new QLabel(this);
        label->setObjectName(QString("indicator%1").arg(pane));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(to_qstring(DeskTexts::indicator(pane, true))) +
                               8);
        statusBar()->addPermanentWidget(label);
        indicators_.push_back(label);
    }
    refresh_indicators();
    // The locks change outside the program too (another window had the keys).
    auto *timer = new QTimer(this);
    // Polling four times a second catches those outside changes without depending on key events
    // reaching this window.
    connect(timer, &QTimer::timeout, this, [this] { refresh_indicators(); });
    timer->start(250);
}

void CMainFrame::refresh_indicators()
{
    const qv::LockKeys keys = qv::lock_keys();
    // The order must match the pane numbers of DeskTexts::indicator: 0 Kana, 1 Caps, 2 Num, 3
    // Scroll.
    const bool on[4] = {keys.kana, keys.caps, keys.num, keys.scroll};
    for (int pane = 0; pane < 4; ++pane) {
        const QString text = to_qstring(DeskTexts::indicator(pane, on[pane]));
        // The text is set when it differs, so most ticks of the timer cause no repaint.
        if (indicators_[pane]->text() != text)
            indicators_[pane]->setText(text);
    }
}

std::vector<std::string> CMainFrame::indicator_texts() const
{
    std::vector<std::string> texts;
    for (const QLabel *label : indicators_)
        texts.push_back(qv::from_qstring(label->text()));
    return texts;
}

CMainFrame::~CMainFrame()
{
    // The feature windows go before the main frame's members they use.
    mdi_->closeAllSubWindows();
    // Closing a window marked WA_DeleteOnClose only schedules its deletion, and a window may
    // refuse to close. Whatever is still listed is therefore deleted at once. subWindowList
    // returns a copy, so the deletions do not disturb the loop.
    for (QMdiSubWindow *w : mdi_->subWindowList())
        delete w;
}

// Builds one QAction per command id, shared by the menus, the toolbar and the keys, so
// refresh_commands changes all of them through a single object. Every action leads to run_command.
void CMainFrame::build_actions()
{
    auto add = [this](const CommandInfo &c) {
        auto *a = new QAction(menu_text(c), this);
        a->setData(c.id);
        if (!c.key.empty()) {
            a->setShortcut(QKeySequence(QString::fromLatin1(c.key.data(), static_cast<int>(c.key.size()))));
            // Window-scoped: a focused text field keeps its own Ctrl+C and Ctrl+V.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // The lambda outlives this call, so it captures a copy of the id and not the reference c.
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { run_command(id); });
        // Adding the action to the window itself makes its shortcut work even when it stands in no
        // menu, as with the key-only commands.
        addAction(a);
        actions_[id] = a;
    };
    for (const CommandInfo &c : command_table())
        add(c);
    for (const CommandInfo &c : key_only_commands())
        add(c);
    // These ids must be in one of the two tables: operator[] would insert a null action for an
    // unknown one, and the call would go through it.
    for (int id : {kCmdToolBar, kCmdStatusBar, kCmdCommandBox})
        actions_[id]->setCheckable(true);
}

void CMainFrame::build_tool_bar()
{
    tool_bar_ = new QToolBar(to_qstring(DeskTexts::tool_bar()), this);
    // saveState and restoreState identify a toolbar by this name; a new name would lose the stored
    // position.
    tool_bar_->setObjectName("ToolBar128");
    tool_bar_->setOrientation(Qt::Vertical);
    tool_bar_->setIconSize(QSize(16, 15));
    tool_bar_->setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
    int image = 0;
    for (int id : toolbar_order()) {
        // 0 stands for a separator and takes no picture. With the order 5, 0, 7 the commands 5 and
        // 7 get images 0 and 1.
        if (id == 0) {
            tool_bar_->addSeparator();
            continue;
        }
        QAction *a = actions_.at(id);
        a->setIcon(toolbar_icon(image++));
        tool_bar_->addAction(a);
    }
    addToolBar(Qt::LeftToolBarArea, tool_bar_);
}

void CMainFrame::build_menus(int menu)
{
    // Switching between windows that share a menu number leaves the bar untouched.
    if (menu == current_menu_)
        return;
    current_menu_ = menu;
    QMenuBar *bar = menuBar();
    for (QAction *a : bar->actions()) {
        bar->removeAction(a);
        // Menus made here have the main window as parent and are deleted; one from extended_menu
        // with another parent is just taken off the bar. deleteLater is used because a command
        // chosen in one of these menus can lead here while that menu is still at work. The actions
        // survive, since the window owns them.
        if (a->menu() && a->menu()->parent() == this)
            a->menu()->deleteLater();
    }
    const std::vector<MenuInfo> &menus = main_menu();
    for (std::size_t i = 0; i < menus.size(); ++i) {
        // The extended menu goes between the sixth and the seventh of the main menus. If
        // main_menu() listed six or fewer it would not be added.
        if (i == 6)
            if (QMenu *own = app_.extended_menu(menu))
                bar->addMenu(own);
        auto *m = new QMenu(to_qstring(menus[i].text), this);
        for (int id : menus[i].items) {
            if (id == 0)
                m->addSeparator();
            else
                m->addAction(actions_.at(id));
        }
        // The enabled states are brought up to date just before the user sees the items.
        connect(m, &QMenu::aboutToShow, this, [this] { refresh_commands(); });
        bar->addMenu(m);
    }
}

// Takes a snapshot of what the enabling rules depend on. It is built anew for each refresh and
// each run, so nothing has to report a change. Without an active feature window the two active_
// fields keep their defaults.
DeskState CMainFrame::desk_state() const
{
    DeskState s;
    s.locked = app_.m_db.islocked();
    s.money_data = app_.m_db.ismoneydataexist();
    {
        // The wrapper owns the list's block and releases it at the end of this scope; just the
        // fact that it has entries is kept.
        qv::Block watch(get_checkhj_all());
        s.watch_list = watch && watch.count() > 0;
    }
    COptionProperty options;
    s.pat_path = !options.m_PatPath.empty();
    s.box_exists = box_ != nullptr;
    s.box_visible = box_ && box_->isVisible();
    if (CQvFrame *f = active_frame()) {
        s.active_kind = f->m_nKind;
        s.active_provisional = f->m_bProvisional != 0;
    }
    return s;
}

void CMainFrame::refresh_commands()
{
    const DeskState s = desk_state();
    CQvFrame *active = active_frame();
    for (auto &[id, a] : actions_) {
        bool enabled;
        // The active window's own answer comes before the general rules, in the same order of
        // precedence as in run_command.
        if (active && active->handles_command(id))
            enabled = active->command_enabled(id);
        else
            enabled = command_enabled(id, handled(id), s);
        a->setEnabled(enabled);
        // The toolbar pointer is tested because it is null until build_tool_bar has run.
        if (a->isCheckable())
            a->setChecked(command_checked(id, s, tool_bar_ && tool_bar_->isVisible(), statusBar()->isVisible()));
    }
}

void CMainFrame::run_command(int id)
{
    QAction *a = action(id);
    // The action may have been disabled by an older state, so the state is refreshed once before
    // the command is refused. An id without an action skips this test and goes on to the handlers.
    if (a && !a->isEnabled()) {
        refresh_commands();
        if (!a->isEnabled())
            return;
    }
    CQvFrame *active = active_frame();
    // A command the active window handles is not passed on to the main window, even when the
    // window has it disabled.
    if (active && active->handles_command(id)) {
        if (active->command_enabled(id))
            active->on_command(id);
    } else if (handled(id)) {
        // The state is read again because an action can also still be enabled from an earlier
        // refresh.
        if (command_enabled(id, true, desk_state()))
            (*app_.command(id))(*this);
    }
    // The command may have closed or changed the active window, so the refresh looks it up again
    // and does not use the pointer above.
    refresh_commands();
}

// Tells whether a command can be carried out at all: a handler is registered and the part it
// depends on is present. refresh_commands passes the answer to the enabling rules, and run_command
// uses it before the call.
bool CMainFrame::handled(int id) const
{
    // The balance command opens a window of its own kind: nothing to open
    // until that kind is built.
    if (id == kCmdBalance && !app_.factory(kKindBalance))
        return false;
    // The terminal fetch needs its acquisition dialog.
    if (id == kCmdTerminalFetch && !app_.terminal_picker())
        return false;
    return app_.command(id) != nullptr;
}

QAction *CMainFrame::action(int id) const
{
    // An unknown id gives null here, where actions_.at would throw.
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::set_active_listener(std::function<void(CQvFrame *)> listener)
{
    active_listener_ = std::move(listener);
}

void CMainFrame::on_sub_window_activated(QMdiSubWindow *window)
{
    // frame is null when no window is active or the active one does not hold a CQvFrame. Every
    // feature window is then told that it is inactive, and the main menu returns.
    CQvFrame *frame = window ? dynamic_cast<CQvFrame *>(window->widget()) : nullptr;
    // The other windows are told first, so no two are active at the same time from their own point
    // of view. The listener hears of the change after both steps.
    for (CQvFrame *f : frames())
        if (f != frame)
            f->on_mdi_activate(false);
    if (frame)
        frame->on_mdi_activate(true);
    if (active_listener_)
        active_listener_(frame);
    // The feature windows' own keys (table 129) count while one is active.
    for (const CommandInfo &c : command_table())
        if (c.child_only)
            actions_.at(c.id)->setShortcut(
                frame ? QKeySequence(QString::fromLatin1(c.key.data(), static_cast<int>(c.key.size())))
                      : QKeySequence());
    build_menus(frame ? menu_of_kind(frame->m_nKind) : 128);
    refresh_commands();
}

std::vector<CQvFrame *> CMainFrame::frames() const
{
    // The result is a list of its own, so a caller can go through it while windows open or close,
    // but the pointers last only as long as their windows.
    std::vector<CQvFrame *> out;
    for (QMdiSubWindow *w : mdi_->subWindowList())
        if (auto *f = dynamic_cast<CQvFrame *>(w->widget()))
            out.push_back(f);
    return out;
}

CQvFrame *CMainFrame::active_frame() const
{
    QMdiSubWindow *w = mdi_->activeSubWindow();
    return w ? dynamic_cast<CQvFrame *>(w->widget()) : nullptr;
}

// Both kind and key must match. A match is also activated, which is how a request for a window
// already open brings it to the front.
CQvFrame *CMainFrame::FindFrame(int kind, const std::string &key)
{
    for (QMdiSubWindow *w : mdi_->subWindowList()) {
        auto *f = dynamic_cast<CQvFrame *>(w->widget());
        if (f && f->m_nKind == kind && f->m_strKey == key) {
            mdi_->setActiveSubWindow(w);
            return f;
        }
    }
    return nullptr;
}

void CMainFrame::CreateChild(CQvFrame *frame)
{
    // Read before the new window is added, since the new one can become the active window. It lets
    // a new window open maximised when the current one is.
    QMdiSubWindow *current = mdi_->activeSubWindow();
    const bool maximised = current && current->isMaximized();
    // The area wraps the frame in a sub-window and takes ownership, and closing that sub-window
    // deletes both. The caller must not delete the frame after this call.
    QMdiSubWindow *w = mdi_->addSubWindow(frame);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(to_qstring(frame->m_strTitle));
    w->setWindowIcon(frame_icon(frame->m_nKind));
    // Two thirds of the area, but at least 400 by 300: an area of 900 by 600 gives 600 by 400, one
    // of 540 by 420 gives 400 by 300 in place of 360 by 280.
    w->resize(std::max(400, mdi_->width() * 2 / 3), std::max(300, mdi_->height() * 2 / 3));
    if (maximised)
        w->showMaximized();
    else
        w->show();
    mdi_->setActiveSubWindow(w);
}

void CMainFrame::close_all()
{
    for (QMdiSubWindow *w : mdi_->subWindowList())
        if (dynamic_cast<CQvFrame *>(w->widget()))
            w->close();
}

int CMainFrame::close_kind(int kind)
{
    int closed = 0;
    for (QMdiSubWindow *w : mdi_->subWindowList())
        if (auto *f = dynamic_cast<CQvFrame *>(w->widget()); f && f->m_nKind == kind) {
            w->close();
            // The count is of windows asked to close; the result of close() is not consulted.
            ++closed;
        }
    return closed;
}

// ---- Placements ------------------------------------------------------------------

namespace {

// The toolbar's and status bar's state at the last close, in section
// "ControlBars\State" of the profile.
constexpr const char *kBarSection = "ControlBars\\State";

} // namespace

void CMainFrame::restore_bar_state()
{
    char text[4096] = {};
    get_profile_string(kBarSection, "Layout", "", text, sizeof text, app_.profile().c_str());
    // The layout is Qt's binary state as Base64, which fits in a line of profile text. Without a
    // stored text the bars stay as build_tool_bar placed them.
    if (text[0])
        restoreState(QByteArray::fromBase64(QByteArray(text)));
    // Stored on its own because Qt's saved state covers toolbars and dock widgets but not the
    // status bar. A missing entry counts as 1, visible.
    statusBar()->setVisible(get_profile_int(kBarSection, "StatusBar", 1, app_.profile().c_str()) != 0);
}

// Must run while the main window is still shown: isVisible is false for a child of a hidden
// window, and the status bar would be stored as hidden.
void CMainFrame::save_bar_state()
{
    write_profile_string(kBarSection, "Layout", saveState().toBase64().constData(), app_.profile().c_str());
    write_profile_int(kBarSection, "StatusBar", statusBar()->isVisible() ? 1 : 0, app_.profile().c_str());
}

void CMainFrame::restore_placement()
{
    // The start show when the profile has no usable placement.
    app_.m_nStartShow = qv::kShowNormal;
    qv::WindowPlacement p;
    if (LoadWindowPlacement(p, app_.profile().c_str(), "WindowPos", qv::PlacementReading::exactly_ten)) {
        // The stored show command becomes the start show; the placement
        // itself only moves the window, onto the screens present.
        app_.m_nStartShow = p.show_cmd;
        p.show_cmd = qv::kShowHide;
        qv::apply_window_placement(*this, p);
    }
}

void CMainFrame::set_command_box(QWidget *box)
{
    // The box is only pointed to, not taken over. A null box clears the pointer, and desk_state
    // then reports that none exists.
    box_ = box;
    if (!box)
        return;
    qv::WindowPlacement p;
    if (LoadWindowPlacement(p, app_.profile().c_str(), "EXCMD", qv::PlacementReading::exactly_ten)) {
        // The stored position with the box's own size, moved back onto the
        // screens; its stored show command (hidden at close stays hidden).
        const int show = p.show_cmd;
        // Just the stored left and top count. With left 100 and a box 300 wide, right becomes 400
        // whatever was stored.
        p.normal.right = p.normal.left + box->width();
        p.normal.bottom = p.normal.top + box->height();
        p.show_cmd = qv::kShowNormal;
        p.flags = 0;
        qv::apply_window_placement(*box, p);
        box->setVisible(show != qv::kShowHide);
    } else {
        // Without a stored position the box goes to the upper right corner of the MDI area: with
        // the right edge at 1500 and a box 300 wide, its left edge is at 1200.
        const QPoint corner = mdi_->mapToGlobal(QPoint(mdi_->width() - 1, 1));
        box->move(corner.x() - box->frameGeometry().width(), corner.y());
        box->show();
    }
    refresh_commands();
}

// Placements and bars are saved before the feature windows close and before the base class handles
// the event, while everything is still in the state the user left.
void CMainFrame::closeEvent(QCloseEvent *event)
{
    // An unwritable profile keeps nothing; the program still closes.
    SaveWindowPlacement(qv::window_placement(*this), app_.profile().c_str(), "WindowPos");
    save_bar_state();
    if (box_) {
        qv::WindowPlacement p = qv::window_placement(*box_);
        // A hidden box is stored with the hide command, which set_command_box reads back as its
        // show command at the next start.
        if (!box_->isVisible())
            p.show_cmd = qv::kShowHide;
        SaveWindowPlacement(p, app_.profile().c_str(), "EXCMD");
    }
    close_all();
    QMainWindow::closeEvent(event);
}

// ---- Open-child requests -----------------------------------------------------------

void CMainFrame::set_request_observer(std::function<void(const OpenChild &)> observer)
{
    observer_ = std::move(observer);
}

void CMainFrame::open_by_kind(char kind, const std::string &code) { open(OpenChild::by_kind(kind, code.c_str())); }

// Null means that no factory is registered for the kind or that memory ran out; other exceptions
// pass through. The caller owns the frame until it hands it to CreateChild.
CQvFrame *CMainFrame::make_frame(int kind)
{
    const FrameFactory *factory = app_.factory(kind);
    if (!factory)
        return nullptr;
    try {
        return (*factory)();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

int CMainFrame::open(const OpenChild &r)
{
    // The observer sees each request before it is checked or carried out. A ByKind request reaches
    // it twice, first as itself and then as the inner request.
    if (observer_)
        observer_(r);
    switch (r.message) {
    case OpenMessage::Horse:
    case OpenMessage::Sire:
    case OpenMessage::Jockey:
    case OpenMessage::Stable:
    case OpenMessage::Denma:
    case OpenMessage::Race: return open_record(kind_of(r), r.text, r.data, false);
    // With a row the window is filled from an assumed race card; without one it is loaded by its
    // code like the other records.
    case OpenMessage::DenmaTotal: return open_record(kKindDenmaTotal, r.text, r.data, r.data != nullptr);
    case OpenMessage::ByKind: {
        std::optional<OpenMessage> m = message_of_kind_char(r.kind);
        if (!m)
            return 0;
        // Message and text are all that carry over, so the inner request has no row and the window
        // loads by code.
        OpenChild inner;
        inner.message = *m;
        inner.text = r.text;
        return open(inner);
    }
    case OpenMessage::TokuReg: return open_tokureg(static_cast<const char *>(r.data));
    case OpenMessage::SpDenma: return open_spdenma(const_cast<void *>(r.data));
    case OpenMessage::Yosou: return open_yosou(r);
    case OpenMessage::HorseByName: return open_horse_by_name(r.text);
    case OpenMessage::Index: return open_index(r);
    case OpenMessage::Find: {
        if (!r.data)
            return 0;
        // The dialog stays the caller's. It is used during this call by the load step, which runs
        // before open_simple returns.
        auto *dialog = static_cast<CSearchDlg *>(const_cast<void *>(r.data));
        return open_simple(kKindFindHorse, [dialog](CQvFrame &f) { return f.SetSearchResult(dialog); });
    }
    case OpenMessage::Comment: {
        if (!r.data)
            return 0;
        const void *conditions = r.data;
        return open_simple(kKindComment, [conditions](CQvFrame &f) { return f.StartSearch(conditions); });
    }
    }
    return 0;
}

int CMainFrame::open_simple(int kind, const std::function<bool(CQvFrame &)> &load)
{
    CQvFrame *frame = make_frame(kind);
    if (!frame)
        return 0;
    // Loading comes before CreateChild, so a window that cannot be filled does not appear. 1 means
    // that a new window was opened.
    if (!load(*frame)) {
        delete frame;
        return 0;
    }
    CreateChild(frame);
    return 1;
}

int CMainFrame::open_record(int kind, const char *code, const void *row, bool from_spdenma)
{
    // A null code, or one that is not the kind's digits, opens nothing; an
    // assumed race card's code has no race number yet.
    const bool code_ok =
        from_spdenma ? code && strnlen(code, 13) == 12 && qv::digits_at(code, 10) : valid_code(kind, code);
    if (!code_ok)
        return 0;
    // A window already open for this code is brought to the front, and the result is 0 because no
    // new one was made.
    if (FindFrame(kind, code))
        return 0;
    return open_simple(kind, [&](CQvFrame &f) {
        if (from_spdenma)
            return f.LoadFromSpDenma(*static_cast<const _tagSPDENMA *>(row));
        // A row the sender already holds saves the look-up by code.
        return row ? f.LoadFromList(row) : f.LoadFromCode(code);
    });
}

int CMainFrame::open_tokureg(const char *record)
{
    if (!record)
        return 0;
    const std::string key = tokureg_key(record);
    if (FindFrame(kKindTokuReg, key))
        return 0;
    return open_simple(kKindTokuReg, [record](CQvFrame &f) { return f.LoadFromTokuReg(record); });
}

int CMainFrame::open_spdenma(void *block)
{
    if (!block)
        return 0;
    // The sender's block is released here whatever happens next.
    qv::Block owned(block);
    // The record size must be exactly that of the structure, because the copy below takes that
    // many bytes from the first record.
    if (owned.count() < 1 || owned.record_size() != static_cast<int>(sizeof(_tagSPDENMA)))
        return 0;
    auto card = std::make_unique<_tagSPDENMA>();
    std::memcpy(card.get(), owned.record(0), sizeof(_tagSPDENMA));
    // The copy lets the block go before the window loads. There is no search for an open window
    // here, so each request makes a new one.
    owned = qv::Block();
    return open_simple(kKindDenma, [&](CQvFrame &f) { return f.LoadFromSpDenma(*card); });
}

int CMainFrame::open_yosou(const OpenChild &r)
{
    std::optional<YosouRequest> request = parse_yosou(r.text);
    if (!request)
        return 0;
    int theory = request->theory;
    if (request->ask_theory) {
        const TheoryChooser *choose = app_.theory_chooser();
        ZTheories theories(&app_.m_db);
        theories.search();
        // Without a chooser, or when the user picks nothing, chosen is empty and no window opens.
        std::optional<int> chosen = choose ? (*choose)(*this, theories) : std::nullopt;
        if (!chosen)
            return 0;
        theory = *chosen;
    }
    const char source = request->source;
    const std::string code = request->race_code;
    return open_simple(kKindYosou, [&](CQvFrame &f) {
        // The source decides two flags: '0' gives true and false, '2' gives true and true, any
        // other character gives false for both.
        return f.Predict(code, source == '0' || source == '2', theory, r.pace, r.going, source == '2');
    });
}

int CMainFrame::open_horse_by_name(const char *name)
{
    if (!name)
        return 0;
    std::unique_ptr<ZSearchHorse> search;
    try {
        search = std::make_unique<ZSearchHorse>(&app_.m_db);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    // The horse search's dam-name condition ("T=1&MN=" and the name).
    if (search->setparam("", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", name, "", "",
                         "", "") < 0)
        return -1;
    const int n = search->search();
    if (n <= 0)
        return 0;
    // A single match opens the horse's own window with no list between. The row comes from search,
    // and code holds the text the request points to; both live until open returns.
    if (n == 1) {
        if (ZHorseList *row = search->result(0)) {
            const std::string code = row->getcode();
            open(OpenChild::horse(code.c_str(), row));
        }
        return 0;
    }
    std::vector<std::string> lines(19);
    lines[14] = std::string(" ") + name;
    CQvFrame *frame = make_frame(kKindFindHorse);
    if (!frame)
        return 0;
    // CreateChild runs only after the window has accepted the result, and a refused frame is
    // deleted here.
    if (frame->SetHorseNameResult(search, n, lines))
        CreateChild(frame);
    else
        delete frame;
    return 0;
}

int CMainFrame::open_index(const OpenChild &r)
{
    // An index window needs both the request text and the data; the text alone is not enough to
    // load from.
    if (!r.text || !r.data)
        return 0;
    std::optional<IndexRequest> request = parse_index(r.text);
    if (!request)
        return 0;
    return open_simple(kKindIndex,
                       [&](CQvFrame &f) { return f.LoadIndex(request->card_kind, request->race_code, r.data); });
}

} // namespace qv::desk
