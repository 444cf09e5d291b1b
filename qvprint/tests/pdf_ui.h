// The newspaper library's user interface for runs with nobody at the screen:
// the print dialog answers with the PDF file named in `file`, progress and
// messages show nothing. Private to qvprint's tests and the print benchmark.
#ifndef QVPRINT_TESTS_PDF_UI_H
#define QVPRINT_TESTS_PDF_UI_H

#include "qvpaper/qvpaper.h"

#include <memory>
#include <string>
#include <string_view>

namespace print_test {

class NoProgress : public qv::paper::ProgressWindow {
public:
    void set_text(std::string_view) override {}
    void pump() override {}
    void close() override {}
};

class PdfUi : public qv::paper::Ui {
public:
    std::string file;
    bool print_dialog(QWidget *, qv::paper::PrintSettings &settings, bool) override
    {
        settings.output_file = file;
        return true;
    }
    std::unique_ptr<qv::paper::ProgressWindow> open_progress(QWidget *, std::function<void()>) override
    {
        return std::make_unique<NoProgress>();
    }
    void message(QWidget *, std::string_view, std::string_view) override {}
    void enable_owner(QWidget *, bool) override {}
};

} // namespace print_test

#endif
