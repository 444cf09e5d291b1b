// The example of a window over its texts class (example_texts.h), which the
// windows of the programs copy: the widget holds no text of its own and
// converts each CP932 text once, with qv::to_qstring, where Qt takes it.
// Files that include this header pull in Qt and compile with UTF-8 literals,
// so they hold ASCII only (docs/qt_text.md).
#ifndef PLATFORM_EXAMPLE_WINDOW_H
#define PLATFORM_EXAMPLE_WINDOW_H

#include <QMainWindow>

class QAction;

namespace qv::example {

class ExampleWindow : public QMainWindow {
public:
    explicit ExampleWindow(QWidget *parent = nullptr);

    // Tells in the status bar how many races were read.
    void show_races_loaded(int count);

    QAction *open_action() const { return open_; }
    QAction *exit_action() const { return exit_; }

private:
    QAction *open_ = nullptr;
    QAction *exit_ = nullptr;
};

} // namespace qv::example

#endif
