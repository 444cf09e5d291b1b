// The outside betting terminal, both versions, played over a SimDesktop for
// the tests of qvbet and qvbet2: its window classes and titles, windows that
// appear late, the login window, the bet-guide question, the venue choice,
// the main window, the paddock window with its venue list, information-mode
// option and grid, the communication window's lifetime and the closing
// messages. It records what it received. Test support only.
#ifndef PLATFORM_TERMINAL_SIM_H
#define PLATFORM_TERMINAL_SIM_H

#include "platform/sim/desktop_sim.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qv::test {

enum class TerminalKind { older, newer };

// How the terminal behaves; the defaults make one clean run.
struct TerminalScript {
    TerminalKind kind = TerminalKind::older;
    std::int64_t login_after = 2000; // the login window shows this long after the start
    bool login_window = true;
    int fields = 2;               // edit fields of the login window
    bool reversed_fields = false; // the password field is created before the member field
    bool guide_question = true;
    bool guide_buttons = true;
    bool comm_window = true;                 // a transfer's communication window
    std::int64_t transfer_ms = 1500;         // how long a transfer keeps it open
    bool transfer_error = false;             // the closing message reports a failure
    bool closing_message = true;             // a transfer ends with a message
    bool second_message = false;             // one more message follows the paddock transfer's
    std::int64_t close_question_after = 100; // the question after a close request
    std::int64_t end_message_after = 100;    // qvbet: the farewell after the close question
    // Venue buttons in place-code order: 0 none, 1 disabled, 2 enabled.
    std::array<int, 10> venues = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    std::vector<std::string> venue_items = {"東京", "東京前日", "阪神", "阪神前日"};
    int info_mode_buttons = 1;
    int grid_width = 1200, grid_height = 700; // the information grid's client area
};

class SimTerminal {
public:
    // Registers the program at native_path; starting it runs the script.
    SimTerminal(SimDesktop &desktop, std::string native_path, TerminalScript script = {});
    SimTerminal(const SimTerminal &) = delete;
    SimTerminal &operator=(const SimTerminal &) = delete;

    // A terminal that is already running with its main window, started by
    // someone else (process of its own).
    void run_already();
    // The message that ends a transfer, shown now; answered runs after the
    // answer.
    void show_transfer_message(bool error, std::function<void()> answered = {});
    // The titles of this version.
    std::string main_title() const;

    ProcessId process = 0;
    std::string member, password;        // the upper and the lower field at the OK click
    std::string guide_answer;            // the bet-guide button clicked
    std::string venue;                   // the venue button clicked
    std::vector<std::string> selections; // the venue list's item at each CBN_SELCHANGE
    int info_mode_clicks = 0;
    struct Click {
        int x, y, column, row;
    };
    std::vector<Click> grid_clicks;
    struct Answer {
        std::string title;
        int button;
    };
    std::vector<Answer> answers; // messages answered, in order
    int transfers = 0;
    bool exited = false;

    // The windows while they exist (0 before and after).
    WindowId login = 0, guide = 0, comm = 0, venue_window = 0, main = 0, paddock = 0;

private:
    struct Classes;
    const Classes &classes() const;
    bool newer() const { return script_.kind == TerminalKind::newer; }
    ProcessId start();
    void show_login();
    void show_guide();
    void after_guide();
    void show_main();
    void show_venues();
    void show_paddock();
    void begin_transfer(std::function<void()> done, std::function<void()> answered);
    void show_box(std::string title, std::vector<std::string> texts, std::function<void(int)> answered);
    void close_requested();
    void exit();
    WindowId add_button(WindowId parent, const char *class_name, std::string caption,
                        std::function<void(WindowId)> clicked, bool enabled = true);

    SimDesktop &d_;
    TerminalScript script_;
    WindowId member_field_ = 0, password_field_ = 0;
    WindowId venue_list_ = 0;
    int current_item_ = -1;
    int pressed_x_ = 0, pressed_y_ = 0;
};

} // namespace qv::test

#endif
