// CMainFrame, the main window of the main program (private to qvdesk): the
// MDI area with the feature windows, the menus, toolbar and keys made from
// the command table, the routing of commands to the active window and then
// to the main frame, the enable refresh, the placements and the open-child
// requests. ASCII only (Qt).
#ifndef QVDESK_MAIN_FRAME_H
#define QVDESK_MAIN_FRAME_H

#include "qvdesk/commands.h"
#include "qvdesk/open_request.h"
#include "qvoption/qvoption.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CQvFrame;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace qv::desk {

class CQvDeskApp;

class CMainFrame : public QMainWindow, public qv::option::OpenByKind {
public:
    explicit CMainFrame(CQvDeskApp &app);
    ~CMainFrame() override;

    // The open-child request: 1 a new window, 0 an open one activated or
    // nothing opened, -1 a horse-name search that could not be set up.
    int open(const OpenChild &request);
    // The memo search's request (WM_OPEN_BY_KIND).
    void open_by_kind(char kind, const std::string &code) override;
    // Hears every request before it is answered (the window tests record
    // what windows send); null removes it.
    void set_request_observer(std::function<void(const OpenChild &)> observer);

    // The open window of that kind and key, activated; null when none.
    CQvFrame *FindFrame(int kind, const std::string &key);
    // Shows a loaded frame as a new MDI child, maximised when the active one
    // is (GetChildStyle). The main frame owns it from here.
    void CreateChild(CQvFrame *frame);
    // The feature windows, in the MDI area's order; the active one or null.
    std::vector<CQvFrame *> frames() const;
    CQvFrame *active_frame() const;
    QMdiArea *mdi() const { return mdi_; }
    QToolBar *tool_bar() const { return tool_bar_; }

    // Runs a command as its menu item, key or button does: the active frame
    // first, then the main frame's handler; then the enable refresh.
    void run_command(int id);
    // The action of a command id (menu item, key and button), or null.
    QAction *action(int id) const;
    // Reads the lock keys again into the status line's indicators (a timer
    // does so while the program runs); the texts shown, Kana to Scroll Lock.
    void refresh_indicators();
    std::vector<std::string> indicator_texts() const;
    // Recomputes every action's enabled and checked state.
    void refresh_commands();
    DeskState desk_state() const;
    // Whether something carries the command out (its handler, its kind).
    bool handled(int id) const;
    // Hears the active feature window change (the extended command box).
    void set_active_listener(std::function<void(CQvFrame *)> listener);
    // The extended command box (a tool window the main frame does not own;
    // null when none): placed from "EXCMD" (inside the screens, a box hidden
    // at close stays hidden) or at the client area's top right, shown by
    // command 32798 and stored at close.
    void set_command_box(QWidget *box);
    QWidget *command_box() const { return box_; }

    // Closes every feature window of a kind (windows whose key a change
    // has made stale); how many were closed.
    int close_kind(int kind);

    // The commands of the main frame itself (main_commands.cpp).
    void close_all();
    void open_balance();
    void edit_memo();
    void run_options();
    void start_terminal();
    void fetch_terminal_data();
    void start_program(const char *name, const std::vector<std::string> &arguments);
    void open_page(const char *setting);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build_actions();
    void build_menus(int menu);
    void build_tool_bar();
    void build_indicators();
    void restore_placement();
    void restore_bar_state();
    void save_bar_state();
    void on_sub_window_activated(QMdiSubWindow *window);
    int open_record(int kind, const char *code, const void *row, bool from_spdenma);
    int open_spdenma(void *block);
    int open_yosou(const OpenChild &r);
    int open_horse_by_name(const char *name);
    int open_index(const OpenChild &r);
    int open_tokureg(const char *record);
    int open_simple(int kind, const std::function<bool(CQvFrame &)> &load);
    CQvFrame *make_frame(int kind);
    bool register_main_commands();

    CQvDeskApp &app_;
    QMdiArea *mdi_ = nullptr;
    QToolBar *tool_bar_ = nullptr;
    std::map<int, QAction *> actions_;
    int current_menu_ = -1;
    std::function<void(const OpenChild &)> observer_;
    std::function<void(CQvFrame *)> active_listener_;
    QPointer<QWidget> box_;
    std::vector<QLabel *> indicators_; // Kana, Caps Lock, Num Lock, Scroll Lock
};

} // namespace qv::desk

#endif
