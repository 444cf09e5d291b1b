// The default windows of a print job on Qt: the print and page setup
// dialogs over a QPrinter, the modeless progress window with its cancel
// button, the message box. Without a QApplication (a program without
// widgets) the dialogs confirm the kept settings, the progress window shows
// nothing and messages go to the standard error.
// ASCII only: the texts come from PaperTexts (docs/architecture.md).
// Private to qvpaper and its tests.
#ifndef QVPAPER_QT_UI_H
#define QVPAPER_QT_UI_H

#include "qvpaper/qvpaper.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace qv::paper {

// The progress window: caption, a text of the current step (object name
// "text") and the cancel button ("cancel"); the button, Enter and Escape
// call the cancel function, enable the parent and close the window.
class QtProgressWindow : public ProgressWindow {
public:
    QtProgressWindow(QWidget *owner, std::function<void()> cancel);
    ~QtProgressWindow() override;
    void set_text(std::string_view cp932) override;
    void pump() override;
    void close() override;
    QDialog *dialog() const { return dialog_; }

private:
    void cancelled();
    QPointer<QDialog> dialog_;
    QLabel *text_ = nullptr;
    std::function<void()> cancel_;
};

class QtUi : public Ui {
public:
    bool print_dialog(QWidget *owner, PrintSettings &settings, bool setup) override;
    std::unique_ptr<ProgressWindow> open_progress(QWidget *owner, std::function<void()> cancel) override;
    void message(QWidget *owner, std::string_view text, std::string_view caption) override;
    void enable_owner(QWidget *owner, bool enable) override;
};

// The settings applied to a printer and read back from it.
void apply_settings(const PrintSettings &settings, QPrinter &printer);
void read_settings(const QPrinter &printer, PrintSettings &settings);
// The PDF file of settings whose output file is empty: Harunodoc.pdf in the
// data folder (UTF-8).
std::string output_file_of(const PrintSettings &settings);

} // namespace qv::paper

#endif
