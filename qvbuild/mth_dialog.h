// The theory construction dialog on Qt (dialog 3011), thin over
// Construction: its controls by the dialog's ids, the host side (the edits'
// data exchange, the log list, the progress bar, the event pump, the clock
// and the pauses through hooks, the modal dialogs it opens) and a page list
// that later pages are added to. ASCII only: every text comes from
// BuildTexts. Private to qvbuild and its tests.
#ifndef QVBUILD_MTH_DIALOG_H
#define QVBUILD_MTH_DIALOG_H

#include "qvbuild/construction.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSlider;
class QTabWidget;

namespace qv {
class QtServices;
}

namespace qv::build {

class MthDialog : public QDialog, public ConstructHost {
public:
    struct Rebuild {
        bool on = false;
        int code = -1;
        std::string title;
    };
    MthDialog(ZHorseDB *db, ConstructSettings settings, Rebuild rebuild, QWidget *parent = nullptr);
    ~MthDialog() override;

    Construction &construction() { return *construction_; }
    // The control of an id of dialog 3011, null for another id.
    QWidget *control(int id) const;
    QListWidget *log_list() const { return log_; }
    QProgressBar *progress_bar() const { return bar_; }
    QSlider *slider() const { return slider_; }
    QLineEdit *edit(int id) const;
    // The page list: the construction's own page first; a page added here
    // gets a tab (the tab bar shows once there are two pages).
    QTabWidget *pages() const { return pages_; }
    int add_page(QWidget *page, const QString &title);

    void set_services(qv::QtServices *services) { services_ = services; }
    // Tests pin the random source (then the run and automatic-run buttons no longer seed it
    // from the clock), the clock and the pauses.
    void pin_random(ZTheoryMaker::Random random);
    void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }
    void set_sleep(std::function<void(int)> sleep) { sleep_ = std::move(sleep); }

    // ---- ConstructHost ----
    void set_enabled(int id, bool on) override;
    bool enabled(int id) const override;
    void set_visible(int id, bool on) override;
    void set_progress(int percent) override;
    void set_log(const RunLog &log) override;
    void set_slider(int position) override;
    void set_ratio_labels(const RatioLabels &labels) override;
    bool exchange(Limits &limits, int &ratio) override;
    void pump() override;
    void sleep_ms(int ms) override;
    double now() override;
    void message(std::string_view text, Icon icon) override;
    bool ask_yes_no(std::string_view text) override;
    void wait_cursor(bool on) override;
    bool select_races(std::string &codes, int &count) override;
    bool open_path(std::string &path) override;
    bool save_path(std::string &path) override;
    bool theory_name(std::string &name) override;
    bool choose_items(NoItems &no_item) override;
    bool choose_auto(AutoSettings &settings) override;
    void edit_options() override;
    void bet_options(int &bettype, ZTheoryOption patterns[5]) override;
    int store_theory(ZTheory &theory) override;

    // Enter never closes the dialog; the close button and Escape ask first when a
    // theory is unsaved; nothing closes it during a run.
    void accept() override;
    void reject() override;

    // The least time between two rounds of event processing during a run.
    static constexpr int kPumpMs = 200;

private:
    void run(bool automatic);
    void show_log();
    void process_events();
    void seed_from_clock();

    ZHorseDB *db_;
    std::unique_ptr<Construction> construction_;
    std::map<int, QWidget *> controls_;
    QTabWidget *pages_ = nullptr;
    QListWidget *log_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QSlider *slider_ = nullptr;
    QLabel *hit_share_ = nullptr, *recovery_share_ = nullptr;
    qv::QtServices *services_ = nullptr;
    bool pinned_ = false, moving_slider_ = false;
    const RunLog *pending_log_ = nullptr;
    QElapsedTimer pumped_;
    std::function<double()> clock_;
    std::function<void(int)> sleep_;
};

// The file dialogs' filter in Qt's spelling, from the "name|pattern|...||"
// form.
QString qt_filter(std::string_view filter);

} // namespace qv::build

#endif
