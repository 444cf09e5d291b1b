// The Pat functions that drive the outside betting terminal through its
// windows. Both betting-terminal libraries export them, with the same
// arguments, results and error numbers: qvbet for the older terminal, qvbet2
// for the newer one (qvbet/qvbet.h, qvbet2/qvbet2.h). A program that links
// both reaches each library's own set through its function table.
//
// Contract:
// - Results: the operations that report 1 and 0 leave the reason of a 0 in
//   the last-error number (PatGetLastError, 101 to 310, texts from
//   PatGetErrorMessageString); PatExecutePatWin returns 0 or the number 1 to
//   7 of the step that failed; finders return a window or 0; PatOnButtonClick
//   returns 0, -2 (no such button) or -3 (disabled). Only PatExecutePatWin
//   and PatAutoGetInformationDatas clear the last error.
// - Timeouts are milliseconds: 0 makes one attempt, a negative one none.
// - Every operation blocks the calling thread for up to its timeouts; while
//   it waits, the desktop's paint hook keeps the caller's windows painting
//   and drops user input. The last error and the text buffer are plain data
//   of the process: one caller at a time.
// - Texts are CP932. PatGetErrorMessageString's texts belong to the library;
//   the text of a number outside the table lives in one buffer that the next
//   such call overwrites.
// - No exception leaves a library.
#ifndef QVBET_PAT_H
#define QVBET_PAT_H

#include "platform/desktop.h"
#include "qvutil/qvutil.h"

#include <cstdint>
#include <string>

#define PAT_EXPORT __attribute__((visibility("default")))

extern "C" {

enum { PAT_CHILD_HANDLES = 100, PAT_LAST_CAPTION = 128 };

// One search of a window's descendants (PatGetChildWindow); the caller owns
// it, sets found to 0 and zeroes the handles.
struct PatChildSearch {
    qv::WindowId parent;
    const char *class_prefix; // null: any class
    int class_length;         // bytes of the prefix compared; 0 accepts every class
    const char *caption_prefix;
    int caption_length;
    int found;                           // matches so far
    int maximum;                         // the search stops once found exceeds it (maximum + 1 stored)
    char last_caption[PAT_LAST_CAPTION]; // qvbet2: the text of the latest match
    qv::WindowId handles[PAT_CHILD_HANDLES];
};

// A race row as the main application builds it: place code (2), date
// yyyymmdd (8), race number (2), NUL. Rows are packed; each has an
// information word (bits 0 and 1 odds, bit 3 body weights) in an array of
// its own.
struct PatRaceRow {
    char code[12];
    char nul;
};
static_assert(sizeof(PatRaceRow) == 13, "the main application packs its rows in 13 bytes");

PAT_EXPORT int PatGetChildWindow(PatChildSearch *search);
PAT_EXPORT std::intptr_t PatSendChar2Str(qv::WindowId window, const char *text);
PAT_EXPORT std::intptr_t PatOnMessageBoxButtonClick(qv::WindowId window, int button_id);
PAT_EXPORT int PatOnButtonClick(qv::WindowId parent, const char *caption, int synchronous, int timeout);
PAT_EXPORT int PatOnOKButtonClick(qv::WindowId window, int synchronous, int timeout);
PAT_EXPORT int PatLogin(qv::WindowId login_window, const char *member, const char *password, int timeout);
PAT_EXPORT int PatGetEssential(qv::WindowId question_window, int fetch, int timeout);

PAT_EXPORT qv::WindowId PatFindWindow(const char *class_name, const char *title_prefix, int prefix_length, int timeout);
PAT_EXPORT qv::WindowId PatFindWindowTxt(const char *title, int timeout);
PAT_EXPORT qv::WindowId PatFindMainWnd(int timeout);
PAT_EXPORT qv::WindowId PatFindPadocWnd(int timeout);
PAT_EXPORT qv::WindowId PatFindPlaceSelectWnd(int timeout);
PAT_EXPORT qv::WindowId PatFindLoginWnd(int timeout);
PAT_EXPORT qv::WindowId PatFindGetEssentialMessageWnd(int timeout);
PAT_EXPORT qv::WindowId PatFindGetCommunicateMessageWnd(int timeout);
PAT_EXPORT qv::WindowId PatFindMessageWnd(int error, int timeout);
PAT_EXPORT qv::WindowId PatFindEndMessageWnd(int timeout);
PAT_EXPORT qv::WindowId PatFindInfoGridWnd(qv::WindowId paddock, int timeout);
PAT_EXPORT qv::WindowId PatFindOptionInfoGetModeWnd(qv::WindowId paddock, int timeout);
PAT_EXPORT qv::WindowId PatFindComboPlace(qv::WindowId paddock, int timeout);

PAT_EXPORT int IsPatWinRunning();
PAT_EXPORT int PatWaitCommWhile(int timeout);
PAT_EXPORT int PatTerminate(int timeout);
PAT_EXPORT int PatGetInfoData(int confirm, int timeout);
PAT_EXPORT int PatGetInfoDataEnd(int timeout);
PAT_EXPORT int PatSelectGetInfo(const PatRaceRow *rows, const int *info_words, int count, int timeout);
PAT_EXPORT int PatOpenPadoc(int timeout);
PAT_EXPORT int PatSelectPlace(int venue, int timeout);

PAT_EXPORT int PatExecutePatWin(const char *program, const char *folder, const char *member, const char *password,
                                int login, int fetch, int wait, int login_wait_seconds, int timeout);
PAT_EXPORT int PatAutoGetInformationDatas(const char *program, const char *folder, const char *member,
                                          const char *password, int fetch, int terminate, const PatRaceRow *rows,
                                          const int *info_words, int count, int login_wait_seconds, int timeout);
PAT_EXPORT int PatGetLastError();
PAT_EXPORT const char *PatGetErrorMessageString(int error);

} // extern "C"

// One library's Pat functions, for a program that links both libraries and
// drives the one its setting names.
struct PatFunctions {
    decltype(&::PatGetChildWindow) PatGetChildWindow;
    decltype(&::PatSendChar2Str) PatSendChar2Str;
    decltype(&::PatOnMessageBoxButtonClick) PatOnMessageBoxButtonClick;
    decltype(&::PatOnButtonClick) PatOnButtonClick;
    decltype(&::PatOnOKButtonClick) PatOnOKButtonClick;
    decltype(&::PatLogin) PatLogin;
    decltype(&::PatGetEssential) PatGetEssential;
    decltype(&::PatFindWindow) PatFindWindow;
    decltype(&::PatFindWindowTxt) PatFindWindowTxt;
    decltype(&::PatFindMainWnd) PatFindMainWnd;
    decltype(&::PatFindPadocWnd) PatFindPadocWnd;
    decltype(&::PatFindPlaceSelectWnd) PatFindPlaceSelectWnd;
    decltype(&::PatFindLoginWnd) PatFindLoginWnd;
    decltype(&::PatFindGetEssentialMessageWnd) PatFindGetEssentialMessageWnd;
    decltype(&::PatFindGetCommunicateMessageWnd) PatFindGetCommunicateMessageWnd;
    decltype(&::PatFindMessageWnd) PatFindMessageWnd;
    decltype(&::PatFindEndMessageWnd) PatFindEndMessageWnd;
    decltype(&::PatFindInfoGridWnd) PatFindInfoGridWnd;
    decltype(&::PatFindOptionInfoGetModeWnd) PatFindOptionInfoGetModeWnd;
    decltype(&::PatFindComboPlace) PatFindComboPlace;
    decltype(&::IsPatWinRunning) IsPatWinRunning;
    decltype(&::PatWaitCommWhile) PatWaitCommWhile;
    decltype(&::PatTerminate) PatTerminate;
    decltype(&::PatGetInfoData) PatGetInfoData;
    decltype(&::PatGetInfoDataEnd) PatGetInfoDataEnd;
    decltype(&::PatSelectGetInfo) PatSelectGetInfo;
    decltype(&::PatOpenPadoc) PatOpenPadoc;
    decltype(&::PatSelectPlace) PatSelectPlace;
    decltype(&::PatExecutePatWin) PatExecutePatWin;
    decltype(&::PatAutoGetInformationDatas) PatAutoGetInformationDatas;
    decltype(&::PatGetLastError) PatGetLastError;
    decltype(&::PatGetErrorMessageString) PatGetErrorMessageString;
};

// One library's own entry points beside the Pat names (qv::bet::library(),
// qv::bet2::library()).
struct PatLibrary {
    const PatFunctions &functions;
    // The desktop the library drives from now on; null restores the
    // system's (SystemDesktop without a paint hook). It must outlive its use.
    void (*use_desktop)(qv::Desktop *desktop);
    // Restores the last error, the text buffer, the desktop and the started
    // process, for tests.
    void (*reset_state)();
};

namespace qv {

// The main program's profile, whose option PATV50 chooses the library.
inline constexpr const char *pat_host_key = "Sorahane\\Fudo\\qvdesk";

// Whether a host drives the newer terminal through qvbet2: option PATV50 in
// the section "OPTION" of the host's profile file is not 0. The host then
// takes qv::bet2::library(), else qv::bet::library().
inline bool pat_newer_terminal(const std::string &host_profile = registry_file(pat_host_key))
{
    return get_profile_int("OPTION", "PATV50", 0, host_profile.c_str()) != 0;
}

} // namespace qv

#endif
