// The automation shared by both betting-terminal libraries. It is built once
// and linked, with hidden symbols, into qvbet and into qvbet2; each library
// adds its Variant (the texts of its terminal and which terminal it is), so
// that every copy keeps its own last error, desktop and started process.
#ifndef QVBET_TERMINAL_H
#define QVBET_TERMINAL_H

#include "qvbet/pat.h"

#include <cstdint>
#include <string>

namespace qv::bet {

// The texts that name one terminal's windows and controls, and the few ways
// the two terminals differ.
struct Variant {
    bool newer;               // the newer terminal: dialogs found by title, clicks posted, the grid of seven rows
    const char *frame_class;  // main, paddock and venue windows
    const char *edit_class;   // login fields
    const char *combo_class;  // venue list
    const char *option_class; // information mode
    const char *login_title;  // qvbet: a title prefix
    const char *guide_title;  // bet-guide question; qvbet: a title prefix
    const char *ok_caption;
    const char *main_title;
    const char *message_title;       // qvbet only
    const char *error_message_title; // qvbet only
    const char *end_title;
    int grid_rows;
};

// Defined by each library.
const Variant &variant();

// The last-error numbers (texts in errors.cpp).
enum Error : int {
    bad_race_rows = 101,
    not_started = 102,
    no_venue = 103,
    no_main_window = 201,
    no_place_window = 202,
    no_paddock_window = 203,
    no_venue_choice = 204,
    no_info_grid = 205,
    no_comm_window = 206,
    comm_not_ended = 207,
    no_login_window = 208,
    no_guide_window = 209,
    info_not_done = 301, // in the table, set by nothing
    comm_not_run = 302,
    comm_not_started = 303,
    comm_not_confirmed = 304,
    no_info_mode = 305,
    no_race_selected = 306,
    paddock_not_opened = 307,
    comm_failed = 308,
    login_failed = 309,
    guide_failed = 310,
};

// Texts both terminals share.
inline constexpr const char *grid_class = "MSFlexGridWndClass";
inline constexpr const char *comm_title = "通信";
inline constexpr const char *fetch_caption = "取得する";
inline constexpr const char *no_fetch_caption = "取得しない";
inline constexpr const char *paddock_title = "パドック";
inline constexpr const char *place_title = "開催場案内";
inline constexpr const char *info_mode_caption = "情報取得";
inline constexpr const char *comm_caption = "通信";
inline constexpr const char *previous_day = "前日";
inline constexpr const char *box_button_class = "Button"; // qvbet2's message boxes
inline constexpr const char *box_static_class = "Static";

// Bytes of a class name or window text read (a buffer of this size, the
// terminator included).
inline constexpr std::size_t read_buffer = 1020;

// ---- Process-wide state (state.cpp) --------------------------------------------

Desktop &desktop();
void install_desktop(Desktop *d); // null: the system's desktop
void set_error(int error);
int last_error();
// Sets the error and gives the failed result 0.
inline int fail(int error)
{
    set_error(error);
    return 0;
}
inline constexpr std::size_t unknown_error_size = 1024;
char *unknown_error_buffer(); // unknown_error_size bytes
void note_started(ProcessId p);
ProcessId started_process();
void clear_state();

// The communication wait's own limit in milliseconds: the setting
// CommWaitSeconds of section "Terminal" in qvbet.ini, never below the
// operation's timeout.
std::int64_t comm_wait_limit(int timeout);

// ---- Waiting and windows (windows.cpp) ----------------------------------------

// Repeats attempt until it gives true or the timeout has passed, with the
// paint hook between attempts; a negative timeout makes no attempt.
template <class Attempt> bool wait_for(std::int64_t timeout, Attempt attempt)
{
    if (timeout < 0)
        return false;
    Desktop &d = desktop();
    std::int64_t start = d.now_ms();
    for (;;) {
        if (attempt())
            return true;
        if (d.now_ms() - start >= timeout)
            return false;
        d.pump_messages();
    }
}

void pump_paint();
int child_search(PatChildSearch &search);
// A fresh search block over parent's descendants.
PatChildSearch child_block(WindowId parent, const char *class_prefix, const char *caption_prefix, int maximum);
WindowId find_window(const char *class_name, const char *title_prefix, int prefix_length, std::int64_t timeout);
WindowId find_window_txt(const char *title, std::int64_t timeout);
WindowId find_class_title(const char *class_name, const char *title, std::int64_t timeout);
WindowId find_dialog(const char *title, WindowId skip, std::int64_t timeout);
// The first window titled a, else one titled b; *was_a says which.
WindowId find_either_title(const char *a, const char *b, bool *was_a, std::int64_t timeout);

WindowId find_main(std::int64_t timeout);
WindowId find_paddock(std::int64_t timeout);
WindowId find_place_select(std::int64_t timeout);
WindowId find_login(std::int64_t timeout);
WindowId find_guide(std::int64_t timeout);
WindowId find_comm(std::int64_t timeout);
WindowId find_message(bool error, std::int64_t timeout);
WindowId find_end_message(std::int64_t timeout);
WindowId find_info_grid(WindowId paddock, std::int64_t timeout);
WindowId find_info_mode(WindowId paddock, std::int64_t timeout);
WindowId find_combo(WindowId paddock, std::int64_t timeout);
bool is_running();

// ---- Controls (controls.cpp) ---------------------------------------------------

std::intptr_t send_chars(WindowId w, const char *text);
std::intptr_t answer_box(WindowId w, int button_id);
int click_button(WindowId parent, const char *caption, bool synchronous, std::int64_t timeout);
int click_ok(WindowId w, bool synchronous, std::int64_t timeout);
int login(WindowId w, const char *member, const char *password, std::int64_t timeout);
int answer_guide(WindowId w, bool fetch, std::int64_t timeout);

// ---- Communication and closing (session.cpp) -----------------------------------

struct ClosingMessage {
    WindowId window = 0;
    bool error = false;
};
ClosingMessage read_closing_message(std::int64_t timeout);
int wait_comm(int timeout);
int terminate(int timeout);
int get_info_data(bool confirm, int timeout);
int get_info_data_end(int timeout);

// ---- Venue, paddock and information selection (selection.cpp) ------------------

int open_paddock(int timeout);
int select_place(int venue, int timeout);
int select_info(const PatRaceRow *rows, const int *words, int count, int timeout);
bool has_current_race(const PatRaceRow *rows, int count);

// ---- The composite runs (runs.cpp) ----------------------------------------------

int execute(const char *program, const char *folder, const char *member, const char *password, bool login_flag,
            bool fetch, bool wait, int login_wait_seconds, int timeout);
int auto_get(const char *program, const char *folder, const char *member, const char *password, bool fetch,
             bool terminate_after, const PatRaceRow *rows, const int *words, int count, int login_wait_seconds,
             int timeout);

// ---- Texts (errors.cpp) -----------------------------------------------------------

const char *error_text(int error);

// The library's function table and hooks (exports.cpp).
const PatLibrary &this_library();

} // namespace qv::bet

#endif
