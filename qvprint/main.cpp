// qvprint: the newspaper print front end. Takes one argument, which it does
// not read ("1" from the main program). One instance at a time (program
// kind 3): a second start brings the first forward and ends. Opens the
// database of the data folder, runs the print dialog with its placement
// kept under "Settings"/"WindowPos", and exits 1 when the database cannot
// be opened. ASCII only (Qt); its texts come from PrintTexts.
#include "qvprint/print_dialog.h"
#include "qvprint/startup.h"

#include "qvbase/qt/qt_services.h"
#include "qvbase/qvbase.h"
#include "platform/qt_placement.h"
#include "platform/qt_text.h"
#include "qvutil/qvutil.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qv::QtServices services;
    qv::print::Startup startup;
    startup.data_folder = qv::data_dir() + "/";
    startup.stop_box = [](std::string_view text) { QMessageBox::critical(nullptr, QString(), qv::to_qstring(text)); };
    startup.run_dialog = [](qv::print::PrintFront &front) {
        qv::print::NewsPrinter printer;
        qv::print::PrintDialog dialog(front, printer);
        const std::string profile = qv::registry_file("Sorahane\\Fudo\\qvprint");
        qv::print::restore_dialog_placement(dialog, profile.c_str());
        set_prop(static_cast<QWidget *>(&dialog), 3);
        dialog.exec();
        qv::store_window_placement(dialog, profile.c_str(), "WindowPos");
        remove_prop(static_cast<QWidget *>(&dialog), 3);
    };
    return qv::print::start_print(startup);
}
