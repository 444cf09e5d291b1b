// The exported Pat functions: thin shims over the automation that keep the
// published results, and the table that hands them to a program linking
// both libraries. Each library links this file with its own variant.
#include "qvbet/terminal.h"

#include "qvutil/boundary.h"

using qv::no_throw;
using qv::WindowId;
namespace bet = qv::bet;

extern "C" {

// A null search gives 0 without being dereferenced, and an exception gives the same 0.
int PatGetChildWindow(PatChildSearch *search)
{
    return no_throw([&] { return search ? bet::child_search(*search) : 0; }, 0);
}

// Returns the answer to the last character sent, so a null or empty text gives 0. After an
// exception, characters already sent stay in the window.
std::intptr_t PatSendChar2Str(WindowId window, const char *text)
{
    return no_throw([&] { return bet::send_chars(window, text); }, std::intptr_t{0});
}

// Only the low 16 bits of the id reach the window, as WM_COMMAND carries the id there: 65537
// arrives as button 1.
std::intptr_t PatOnMessageBoxButtonClick(WindowId window, int button_id)
{
    return no_throw([&] { return bet::answer_box(window, button_id); }, std::intptr_t{0});
}

// An exception is reported as -2, the same as a button that was not found.
int PatOnButtonClick(WindowId parent, const char *caption, int synchronous, int timeout)
{
    return no_throw([&] { return bet::click_button(parent, caption, synchronous != 0, timeout); }, -2);
}

// Takes the caption from the library's variant and otherwise gives the results of
// PatOnButtonClick.
int PatOnOKButtonClick(WindowId window, int synchronous, int timeout)
{
    return no_throw([&] { return bet::click_ok(window, synchronous != 0, timeout); }, -2);
}

// -1 stands for a negative timeout, a window of another process, missing input fields or an
// exception. Once the fields are filled, the result is that of the OK click: 0, -2 or -3.
int PatLogin(WindowId login_window, const char *member, const char *password, int timeout)
{
    return no_throw([&] { return bet::login(login_window, member, password, timeout); }, -1);
}

// The flag chooses the button and also the manner: fetching asks for a synchronous click,
// declining always posts it.
int PatGetEssential(WindowId question_window, int fetch, int timeout)
{
    return no_throw([&] { return bet::answer_guide(question_window, fetch != 0, timeout); }, -2);
}

// Window 0 means not found in all the finders from here on, and an exception is turned into the
// same 0.
WindowId PatFindWindow(const char *class_name, const char *title_prefix, int prefix_length, int timeout)
{
    return no_throw([&] { return bet::find_window(class_name, title_prefix, prefix_length, timeout); }, WindowId{0});
}

WindowId PatFindWindowTxt(const char *title, int timeout)
{
    return no_throw([&] { return bet::find_window_txt(title, timeout); }, WindowId{0});
}

WindowId PatFindMainWnd(int timeout)
{
    return no_throw([&] { return bet::find_main(timeout); }, WindowId{0});
}
WindowId PatFindPadocWnd(int timeout)
{
    return no_throw([&] { return bet::find_paddock(timeout); }, WindowId{0});
}

WindowId PatFindPlaceSelectWnd(int timeout)
{
    return no_throw([&] { return bet::find_place_select(timeout); }, WindowId{0});
}

WindowId PatFindLoginWnd(int timeout)
{
    return no_throw([&] { return bet::find_login(timeout); }, WindowId{0});
}

WindowId PatFindGetEssentialMessageWnd(int timeout)
{
    return no_throw([&] { return bet::find_guide(timeout); }, WindowId{0});
}

WindowId PatFindGetCommunicateMessageWnd(int timeout)
{
    return no_throw([&] { return bet::find_comm(timeout); }, WindowId{0});
}

// Any nonzero error selects the error variant of the message, since the C interface has no bool.
WindowId PatFindMessageWnd(int error, int timeout)
{
    return no_throw([&] { return bet::find_message(error != 0, timeout); }, WindowId{0});
}

WindowId PatFindEndMessageWnd(int timeout)
{
    return no_throw([&] { return bet::find_end_message(timeout); }, WindowId{0});
}

WindowId PatFindInfoGridWnd(WindowId paddock, int timeout)
{
    return no_throw([&] { return bet::find_info_grid(paddock, timeout); }, WindowId{0});
}

WindowId PatFindOptionInfoGetModeWnd(WindowId paddock, int timeout)
{
    return no_throw([&] { return bet::find_info_mode(paddock, timeout); }, WindowId{0});
}

WindowId PatFindComboPlace(WindowId paddock, int timeout)
{
    return no_throw([&] { return bet::find_combo(paddock, timeout); }, WindowId{0});
}

int IsPatWinRunning()
{
    return no_throw([] { return bet::is_running() ? 1 : 0; }, 0);
}

// From here on 0 is the failure result of most operations, so it is also what an exception
// becomes.
int PatWaitCommWhile(int timeout)
{
    return no_throw([&] { return bet::wait_comm(timeout); }, 0);
}

int PatTerminate(int timeout)
{
    return no_throw([&] { return bet::terminate(timeout); }, 0);
}

int PatGetInfoData(int confirm, int timeout)
{
    return no_throw([&] { return bet::get_info_data(confirm != 0, timeout); }, 0);
}

// An exception comes back as 1 here, unlike the 0 of the shims around it; mind the difference when
// copying one.
int PatGetInfoDataEnd(int timeout)
{
    return no_throw([&] { return bet::get_info_data_end(timeout); }, 1);
}

// The two arrays run in parallel: info_words[i] belongs to rows[i], so both need count elements.
int PatSelectGetInfo(const PatRaceRow *rows, const int *info_words, int count, int timeout)
{
    return no_throw([&] { return bet::select_info(rows, info_words, count, timeout); }, 0);
}

int PatOpenPadoc(int timeout)
{
    return no_throw([&] { return bet::open_paddock(timeout); }, 0);
}

int PatSelectPlace(int venue, int timeout)
{
    return no_throw([&] { return bet::select_place(venue, timeout); }, 0);
}

// Success is 0 here, the reverse of the 1 and 0 operations, so the exception result has to be
// nonzero; 1 reads as a failure of the first step.
int PatExecutePatWin(const char *program, const char *folder, const char *member, const char *password, int login,
                     int fetch, int wait, int login_wait_seconds, int timeout)
{
    return no_throw(
        [&] {
            // The login wait is in seconds, while the timeout beside it is in milliseconds.
            return bet::execute(program, folder, member, password, login != 0, fetch != 0, wait != 0,
                                login_wait_seconds, timeout);
        },
        1);
}

// Unlike PatExecutePatWin this returns 0 on failure, and it has no login or wait flag for the
// caller to set.
int PatAutoGetInformationDatas(const char *program, const char *folder, const char *member, const char *password,
                               int fetch, int terminate, const PatRaceRow *rows, const int *info_words, int count,
                               int login_wait_seconds, int timeout)
{
    return no_throw(
        [&] {
            return bet::auto_get(program, folder, member, password, fetch != 0, terminate != 0, rows, info_words, count,
                                 login_wait_seconds, timeout);
        },
        0);
}

// Called without no_throw, so last_error must stay free of exceptions to keep the contract of the
// interface.
int PatGetLastError() { return bet::last_error(); }

// Looks up the number it is given, not the stored last error; a caller passes PatGetLastError() to
// explain its latest failure.
const char *PatGetErrorMessageString(int error) { return bet::error_text(error); }

} // extern "C"

namespace qv::bet {

// The library is linked with -Bsymbolic: these addresses are its own
// functions even when the other library, exporting the same names, is
// loaded first.
const PatLibrary &this_library()
{
    // Filled by position, so the order must match the members of PatFunctions exactly. Many
    // finders share one signature: swapping PatFindMainWnd and PatFindPadocWnd would still compile
    // and then call the wrong one.
    static const PatFunctions functions = {
        PatGetChildWindow,
        PatSendChar2Str,
        PatOnMessageBoxButtonClick,
        PatOnButtonClick,
        PatOnOKButtonClick,
        PatLogin,
        PatGetEssential,
        PatFindWindow,
        PatFindWindowTxt,
        PatFindMainWnd,
        PatFindPadocWnd,
        PatFindPlaceSelectWnd,
        PatFindLoginWnd,
        PatFindGetEssentialMessageWnd,
        PatFindGetCommunicateMessageWnd,
        PatFindMessageWnd,
        PatFindEndMessageWnd,
        PatFindInfoGridWnd,
        PatFindOptionInfoGetModeWnd,
        PatFindComboPlace,
        IsPatWinRunning,
        PatWaitCommWhile,
        PatTerminate,
        PatGetInfoData,
        PatGetInfoDataEnd,
        PatSelectGetInfo,
        PatOpenPadoc,
        PatSelectPlace,
        PatExecutePatWin,
        PatAutoGetInformationDatas,
        PatGetLastError,
        PatGetErrorMessageString,
    };
    // The first member is a reference, so the function table must be static too; otherwise the
    // returned library would point at a table that is gone.
    static const PatLibrary library = {functions, install_desktop, clear_state};
    return library;
}

} // namespace qv::bet
