// The default windows and printer for the sanitizer build of the layouts,
// which leaves the Qt sources out: the hostile tests draw on recording
// canvases and never start a job.
#include "qvpaper/state.h"

namespace qv::paper {

namespace {

class NoUi : public Ui {
public:
    bool print_dialog(QWidget *, PrintSettings &, bool) override { return false; }
    std::unique_ptr<ProgressWindow> open_progress(QWidget *, std::function<void()>) override { return nullptr; }
    void message(QWidget *, std::string_view, std::string_view) override {}
    void enable_owner(QWidget *, bool) override {}
};

class NoPrinter : public Printer {
public:
    std::unique_ptr<PrintDevice> open(const qv::PrintTarget &) override { return nullptr; }
};

} // namespace

Ui &default_ui()
{
    static NoUi ui;
    return ui;
}

Printer &default_printer()
{
    static NoPrinter printer;
    return printer;
}

} // namespace qv::paper
