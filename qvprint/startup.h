// The print front end's start-up without widgets: the single-instance test
// of program kind 3, the database of the data folder, the stop box with
// ZHorseDB::geterrmessage when it cannot be opened, then the dialog's run
// over the opened front end. The box and the dialog are injected.
// Plain C++, no Qt.
// Private to qvprint and its tests.
#ifndef QVPRINT_STARTUP_H
#define QVPRINT_STARTUP_H

#include "qvprint/print_front.h"

#include <functional>
#include <string>
#include <string_view>

namespace qv::print {

struct Startup {
    std::string data_folder;                        // with its trailing "/"
    std::function<void(std::string_view)> stop_box; // the error text, CP932
    std::function<void(PrintFront &)> run_dialog;   // runs until the dialog ends
};

// 0 after the dialog or when another instance runs (it is asked to come
// forward); 1 when the database cannot be opened.
int start_print(const Startup &startup);

} // namespace qv::print

#endif
