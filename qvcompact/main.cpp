// qvcompact: the database optimiser. Compacts the database file named on its
// command line (by default the installation's zxdba.mdb), and with -w and
// -m replies on its standard output. A silent run (-s) opens no display.
// ASCII only (Qt); its texts come from CompactTexts.
#include "qvcompact/compact_run.h"
#include "qvcompact/processing_window.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    qv::compact::CompactCommand command = qv::compact::parse_command(args, qv::compact::default_database());
    if (command.silent)
        return qv::compact::run_compact(command, nullptr, stdout);
    QApplication app(argc, argv);
    qv::compact::QtUi ui;
    return qv::compact::run_compact(command, &ui, stdout);
}
