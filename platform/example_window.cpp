// The example of a window over its texts class (example_texts.h), which the
// windows of the programs copy: the widget holds no text of its own and
// converts each CP932 text once, with qv::to_qstring, where Qt takes it.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. Every
// text comes from ExampleTexts and crosses into Qt through qv::to_qstring.
#include "platform/example_window.h"

#include "platform/example_texts.h"
#include "platform/qt_text.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace qv::example {

ExampleWindow::ExampleWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(to_qstring(ExampleTexts::caption()));
    QMenu *file = menuBar()->addMenu(to_qstring(ExampleTexts::file_menu()));
    open_ = file->addAction(to_qstring(ExampleTexts::open_item()));
    file->addSeparator();
    exit_ = file->addAction(to_qstring(ExampleTexts::exit_item()));
    connect(exit_, &QAction::triggered, this, &QWidget::close);
    statusBar()->showMessage(to_qstring(ExampleTexts::ready()));
}

void ExampleWindow::show_races_loaded(int count)
{
    statusBar()->showMessage(to_qstring(ExampleTexts::races_loaded(count)));
}

} // namespace qv::example
