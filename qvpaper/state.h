// The process-wide state of the library, in one place with one reset: the
// kept print settings, the three host settings, the owner, busy and cancel
// marks, the progress window, the page number, and the windows and printer
// in use.
// Private to qvpaper and its tests.
#ifndef QVPAPER_STATE_H
#define QVPAPER_STATE_H

#include "qvpaper/qvpaper.h"

#include <memory>

namespace qv::paper {

struct State {
    PrintSettings settings;
    bool settings_built = false;       // the default block was made (GetPrintDlg gives it)
    bool settings_initialised = false; // a print or setup dialog was confirmed
    QWidget *owner = nullptr;
    bool busy = false;
    bool cancelled = false;
    std::unique_ptr<ProgressWindow> progress;
    int page_number = 0;
    int race_interval = 60;
    int color_mode = 0;
    int bmargin = 0;
    Ui *ui = nullptr;           // null: the default windows
    Printer *printer = nullptr; // null: the default printer
};

State &state();
Ui &current_ui();
Printer &current_printer();

// The defaults (qt_ui.cpp).
Ui &default_ui();
Printer &default_printer();

} // namespace qv::paper

#endif
