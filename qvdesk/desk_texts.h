// The texts of the main program's shell (private to qvdesk), in CP932: the
// caption, the version dialog, the messages of the main frame's commands and
// the status line. The menu texts live with the command table (commands.h).
// Compiled as CP932; includes no Qt header.
#ifndef QVDESK_DESK_TEXTS_H
#define QVDESK_DESK_TEXTS_H

#include <string>
#include <string_view>

namespace qv::desk {

class DeskTexts {
public:
    static std::string_view caption();       // the product name
    static std::string_view version();       // "version 3.0.0"
    static std::string_view about_caption(); // the version dialog
    static std::string_view ok();            // "OK"
    static std::string_view tool_bar();      // the toolbar's caption
    static std::string_view command_box();   // the command box
    static std::string_view ready();         // the status line's idle text
    // The status line's indicator of lock key pane (0 Kana, 1 Caps Lock,
    // 2 Num Lock, 3 Scroll Lock) when the lock is on; empty when off.
    static std::string_view indicator(int pane, bool on);
    static std::string_view last_month();         // the first period item
    static std::string_view pat_start_failed();   // PatExecutePatWin result 1
    static std::string_view pat_control_failed(); // any other non-zero result
    static std::string_view pat_no_races();       // the acquisition dialog offers none
    static std::string_view pat_fetch_failed();
    static std::string_view pat_fetched();
    static std::string_view pat_library(); // "qvbet.dll", the caption of its error
    // The status line while a program of the suite starts, with its name.
    static std::string starting(std::string_view program);
};

} // namespace qv::desk

#endif
