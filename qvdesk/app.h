// CQvDeskApp, the application object of the main program (private to
// qvdesk): the one ZHorseDB, the shared fonts and images, the menus of the
// feature-window kinds, the tables of frame kinds and commands the windows
// register, and the start-up. ASCII only (Qt).
#ifndef QVDESK_APP_H
#define QVDESK_APP_H

#include "platform/print_device.h"
#include "qvbet/pat.h"
#include "qvmodel/objects/ZHorseDB.h"

#include <QFont>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CQvFrame;
class QAction;
class QMenu;
class QWidget;
class ZTheories;

namespace qv {
class QtServices;
}

namespace qv::desk {

class CMainFrame;

// Makes a new, empty frame of a kind; the open requests then load it.
using FrameFactory = std::function<CQvFrame *()>;
// Carries out a command of the main frame (main frame as parent).
using CommandHandler = std::function<void(CMainFrame &)>;
// The theory choice of a prediction request without a theory: the chosen
// theory number, none when cancelled.
using TheoryChooser = std::function<std::optional<int>(CMainFrame &, ZTheories &)>;
// The print dialog of a print command over the target (PD_NOSELECTION and
// PD_NOPAGENUMS); true when confirmed.
using PrintDialog = std::function<bool(QWidget &owner, qv::PrintTarget &target)>;
// What the acquisition dialog of command 32883 chose: its fetch and
// terminate flags, the race rows and their information words.
struct TerminalFetch {
    int fetch = 0;
    int terminate = 0;
    std::vector<PatRaceRow> rows;
    std::vector<int> info;
};
// The acquisition dialog: -1 when it offers no race, 0 when cancelled, 1
// when the choice is in the request.
using TerminalPicker = std::function<int(CMainFrame &, TerminalFetch &)>;
// Shows an error of the start-up (the message box; tests record it).
using ErrorBox = std::function<void(std::string_view cp932)>;
// Puts a question of the start-up (Yes and No; true for Yes).
using QuestionBox = std::function<bool(std::string_view cp932)>;

class CQvDeskApp {
public:
    CQvDeskApp();
    ~CQvDeskApp();
    CQvDeskApp(const CQvDeskApp &) = delete;
    CQvDeskApp &operator=(const CQvDeskApp &) = delete;

    // The application object while one exists (AfxGetApp), else null.
    static CQvDeskApp *instance();

    // The start-up in its fixed order; false ends the program (a second
    // start, a root without a database that is not made, a database that
    // does not open, a main frame that cannot be made). exit_code() then
    // says 0 or 1.
    bool InitInstance();
    int exit_code() const { return exit_code_; }
    // Closes the database (also the destructor's work).
    void ExitInstance();

    // Where the start-up shows its error (default: a message box).
    void set_error_box(ErrorBox box) { error_box_ = std::move(box); }
    // Where it puts the first start's question (default: a message box).
    void set_question_box(QuestionBox box) { question_box_ = std::move(box); }
    // Registers a frame kind or a main-frame command (before or after the
    // start-up); a kind or command without an entry opens nothing and is
    // disabled.
    void register_kind(int kind, FrameFactory factory);
    void register_command(int id, CommandHandler handler);
    void set_theory_chooser(TheoryChooser chooser) { chooser_ = std::move(chooser); }
    void set_terminal_picker(TerminalPicker picker) { picker_ = std::move(picker); }
    const TerminalPicker *terminal_picker() const { return picker_ ? &picker_ : nullptr; }
    const FrameFactory *factory(int kind) const;
    const TheoryChooser *theory_chooser() const { return chooser_ ? &chooser_ : nullptr; }
    const CommandHandler *command(int id) const;

    // The shared menu of a menu id (its seventh, the kind's own menu, for
    // 130 to 228; null for 129 and unknown ids); windows add their items.
    QMenu *extended_menu(int menu) const;
    // The period submenu of menus 131, 132, 133 and 228.
    QMenu *period_menu(int menu) const;
    // Appends the period items to the menu's period submenu.
    void AddPeriodMenu(int menu);
    // Adds an item of a command to a window's menu (text CP932): choosing it
    // runs the command as its key would, the active window first.
    QAction *add_menu_command(QMenu &menu, int id, std::string_view text);

    // The program's profile file ("Sorahane\Fudo\qvdesk").
    const std::string &profile() const { return profile_; }
    // The processing window's services (its allow-list for a progress
    // dialog's cancel button); null before the start-up.
    QtServices *services() const { return services_.get(); }
    CMainFrame *main_frame() const { return main_.get(); }
    const QFont &font(int index) const { return m_fonts[index]; }
    // Image ids of the trend marks 143 to 147 and the check icons 237 to 245
    // in the image registry.
    int mark_image(int index) const { return m_bmpMark[static_cast<std::size_t>(index)]; }
    const std::array<int, 5> &mark_images() const { return m_bmpMark; }
    int icon_image(int index) const { return m_bmpIcon[index]; }

    // The printer of the print commands (default: the Qt printer, a PDF file
    // "qvdesk.pdf" in the data folder unless a printer is chosen), its
    // target and dialog; tests put in a recording printer and a dialog of
    // their own.
    qv::Printer &printer();
    void set_printer(qv::Printer *printer) { printer_ = printer; }
    qv::PrintTarget &print_target() { return target_; }
    void set_print_dialog(PrintDialog dialog) { print_dialog_ = std::move(dialog); }
    bool run_print_dialog(QWidget &owner);

    // Opens help: qvhelp.html beside the program, in the browser.
    void WinHelp();
    // The version dialog.
    void ShowAbout(QWidget *parent);

    ZHorseDB m_db;
    int m_nStartShow = 1;
    QFont m_fonts[8];
    std::array<int, 5> m_bmpMark{};
    int m_bmpIcon[9] = {};

private:
    void create_menus();

    std::string profile_;
    int exit_code_ = 0;
    ErrorBox error_box_;
    QuestionBox question_box_;
    TheoryChooser chooser_;
    TerminalPicker picker_;
    qv::Printer *printer_ = nullptr;
    qv::PrintTarget target_;
    PrintDialog print_dialog_;
    std::unique_ptr<QtServices> services_;
    std::map<int, FrameFactory> kinds_;
    std::map<int, CommandHandler> commands_;
    std::map<int, QMenu *> extended_;
    std::map<int, QMenu *> period_;
    std::unique_ptr<CMainFrame> main_;
};

// The program: the start-up, the message loop, the end. main() calls it.
int run_desk(int argc, char **argv);
// Registers the windows built so far with the application (windows.cpp).
void register_windows(CQvDeskApp &app);

} // namespace qv::desk

#endif
