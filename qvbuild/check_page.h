// The construction dialog's check page (the walk-forward) on Qt, thin over CheckRun and
// ZWalkForwardPage: the four walk-forward settings, the run on a thread of
// its own with its progress bar, status line and cancel, the table of
// steps, the sentence, the takeout line and the plot (drawn by
// draw_check_plot through qv::QtCanvas). While a run goes the construction
// page and the dialog's buttons are disabled, since the run uses the
// database. ASCII only: every text comes from BuildTexts. Private to
// qvbuild and its tests.
#ifndef QVBUILD_CHECK_PAGE_H
#define QVBUILD_CHECK_PAGE_H

#include "qvbuild/check_run.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qv::build {

class MthDialog;

class CheckPage : public QWidget {
public:
    CheckPage(MthDialog &dialog, ZHorseDB *db, QWidget *parent = nullptr);
    ~CheckPage() override;

    // Starts a run with the edits' values over the construction's ranked
    // races; an edit out of range gets the range message and nothing runs.
    void run();
    void cancel();
    CheckRun &check() { return check_; }
    // Tests pin the seed (production draws one from the clock at every run)
    // and the least races of a period.
    void pin_seed(unsigned seed) { seed_ = seed; }
    void set_minimums(int fit, int test) { minfit_ = fit, mintest_ = test; }

    QLineEdit *edit(int field) const { return edits_[static_cast<std::size_t>(field)]; }
    QTableWidget *table() const { return table_; }
    QLabel *sentence() const { return sentence_; }
    QLabel *field_line() const { return fieldline_; }
    QLabel *status() const { return status_; }
    QProgressBar *progress_bar() const { return bar_; }
    QPushButton *run_button() const { return run_; }
    QPushButton *cancel_button() const { return cancel_; }
    QWidget *plot() const { return plot_; }

private:
    void poll();
    void show_result();
    void lock_dialog(bool locked);

    MthDialog &dialog_;
    CheckRun check_;
    std::vector<QLineEdit *> edits_;
    QTableWidget *table_ = nullptr;
    QLabel *sentence_ = nullptr, *fieldline_ = nullptr, *status_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QPushButton *run_ = nullptr, *cancel_ = nullptr;
    QWidget *plot_ = nullptr;
    QTimer *timer_ = nullptr;
    std::optional<unsigned> seed_;
    int minfit_ = -1, mintest_ = -1;
    int generations_ = 0;
    // The enabled state of what the run disabled, restored after.
    std::vector<std::pair<QWidget *, bool>> locked_;
};

} // namespace qv::build

#endif
