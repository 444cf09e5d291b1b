// The construction dialog's check page on Qt: the walk-forward's settings,
// run, table, sentence and plot.
#include "qvbuild/check_page.h"

#include "qvbuild/build_texts.h"
#include "qvbuild/check_plot.h"
#include "qvbuild/construction.h"
#include "qvbuild/mth_dialog.h"
#include "qvbuild/run_rules.h"
#include "platform/qt_canvas.h"
#include "platform/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstring>

namespace qv::build {

namespace {

// Texts from BuildTexts and from the result page are CP932 bytes. Given to a widget directly they
// would be read as UTF-8 and come out garbled, so they pass through here.
QString q(std::string_view cp932) { return qv::to_qstring(cp932); }

// How often the page looks at a run going.
constexpr int kPollMs = 100;

// The plot, painted from the last finished run (the axes alone before one).
class PlotWidget : public QWidget {
public:
    // Keeps a reference to the run, not a page, so a paint shows whatever page the run holds at
    // that moment.
    PlotWidget(const CheckRun &check, QWidget *parent) : QWidget(parent), check_(check)
    {
        setObjectName("plot");
        setMinimumSize(300, 260);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The drawing takes a page by reference and page() may be null, so an empty one is built
        // once and stands in for it.
        static const ZWalkForwardPage empty{ZWalkForwardSummary{}};
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        qv::QtCanvas canvas(painter);
        const ZWalkForwardPage *page = check_.page();
        draw_check_plot(canvas, {0, 0, width(), height()}, page ? *page : empty);
    }

private:
    const CheckRun &check_;
};

} // namespace

// Builds the widgets and connects them, but starts nothing: the timer runs only from run() until
// poll() sees the end. The widgets have this page as parent, so Qt deletes them with it.
CheckPage::CheckPage(MthDialog &dialog, ZHorseDB *db, QWidget *parent) : QWidget(parent), dialog_(dialog), check_(db)
{
    auto *col = new QVBoxLayout(this);

    // The settings and the buttons.
    auto *grid = new QGridLayout;
    const CheckValues defaults;
    // In field order, like edits_, which run() indexes by the same field number.
    static const char *const kNames[] = {"fit", "test", "step", "generations"};
    for (int f = 0; f < CheckValues::kFields; ++f) {
        grid->addWidget(new QLabel(q(BuildTexts::check_label(f)), this), f, 0);
        if (f == CheckValues::kGenerations)
            grid->addWidget(new QLabel(q(BuildTexts::population_times(ZTheoryMaker::kPopulation)), this), f, 1,
                            Qt::AlignRight);
        auto *e = new QLineEdit(QString::number(defaults.get(f)), this);
        e->setObjectName(kNames[f]);
        // Limits typing to five digits without a sign, but still lets the edit be empty or out of
        // range; run() checks for both.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), e));
        e->setMaximumWidth(70);
        edits_.push_back(e);
        grid->addWidget(e, f, 2);
        grid->addWidget(new QLabel(q(BuildTexts::check_unit(f)), this), f, 3);
    }
    grid->setColumnStretch(4, 1);
    run_ = new QPushButton(q(BuildTexts::check_run()), this);
    run_->setObjectName("check_run");
    // In a dialog, Enter in an edit would otherwise press an auto-default button and could start a
    // run.
    run_->setAutoDefault(false);
    cancel_ = new QPushButton(q(BuildTexts::check_cancel()), this);
    cancel_->setObjectName("check_cancel");
    cancel_->setAutoDefault(false);
    cancel_->setEnabled(false);
    grid->addWidget(run_, 0, 5);
    grid->addWidget(cancel_, 1, 5);
    col->addLayout(grid);

    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    col->addWidget(bar_);
    status_ = new QLabel(q(BuildTexts::check_idle()), this);
    status_->setObjectName("check_status");
    col->addWidget(status_);

    // The result: the table beside the plot, the sentence and the takeout
    // line under them.
    auto *result = new QHBoxLayout;
    table_ = new QTableWidget(0, ZWalkForwardPage::kColumns, this);
    table_->setObjectName("check_table");
    QStringList headers;
    for (const std::string &h : ZWalkForwardPage::headers())
        headers << q(h);
    table_->setHorizontalHeaderLabels(headers);
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setMinimumWidth(560);
    result->addWidget(table_, 3);
    plot_ = new PlotWidget(check_, this);
    result->addWidget(plot_, 2);
    col->addLayout(result, 1);

    sentence_ = new QLabel(this);
    sentence_->setObjectName("check_sentence");
    sentence_->setWordWrap(true);
    // Room for the longest sentence wrapped, so that the table gives way
    // rather than the sentence.
    sentence_->setMinimumHeight(3 * sentence_->fontMetrics().lineSpacing());
    sentence_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    col->addWidget(sentence_);
    fieldline_ = new QLabel(this);
    fieldline_->setObjectName("check_field");
    col->addWidget(fieldline_);

    timer_ = new QTimer(this);
    timer_->setInterval(kPollMs);
    connect(timer_, &QTimer::timeout, this, [this] { poll(); });
    connect(run_, &QPushButton::clicked, this, [this] { run(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
}

CheckPage::~CheckPage() = default;

// Refuses to start beside a construction run, whose searcher it uses too. All fields are checked
// before anything else changes; the first bad one is reported, gets the focus and ends the
// attempt.
void CheckPage::run()
{
    if (check_.running() || dialog_.construction().running())
        return;
    CheckValues values;
    for (int f = 0; f < CheckValues::kFields; ++f) {
        bool ok = false;
        const int v = edits_[static_cast<std::size_t>(f)]->text().toInt(&ok);
        const CheckValues::Range r = CheckValues::range(f);
        // An empty edit fails the conversion, so it gets the same range message as a number
        // outside the limits.
        if (!ok || v < r.low || v > r.high) {
            dialog_.message(BuildTexts::range_message(r.low, r.high), ConstructHost::Icon::exclamation);
            edits_[static_cast<std::size_t>(f)]->setFocus();
            return;
        }
        values.set(f, v);
    }

    // The construction's own choices: its bet type and patterns, the
    // slider's balance, the items left out.
    Construction &c = dialog_.construction();
    ZWalkForwardSettings base;
    dialog_.bet_options(base.bettype, base.options);
    base.defaultoptions = false;
    const Weights weights = weights_of(c.ratio());
    base.hitweight = weights.hit, base.recoveryweight = weights.recovery;
    // The length is taken from the target, so no_item must hold at least that many bytes; the two
    // sizes have to change together.
    std::memcpy(base.noitem, c.settings().no_item.data(), sizeof base.noitem);
    // Without a set seed the clock supplies one, so two runs with equal settings can search
    // differently. A set seed is used unchanged.
    base.seed = seed_ ? *seed_ : static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count());
    // A negative value means not set and leaves the default of the settings; zero counts as set.
    // The same holds for mintest_ below.
    if (minfit_ >= 0)
        base.minfitraces = minfit_;
    if (mintest_ >= 0)
        base.mintestraces = mintest_;
    const ZWalkForwardSettings settings = CheckRun::settings_of(values, base);
    // Kept because poll() needs the generations of this run to work out the percentage, whatever
    // the edits hold.
    generations_ = settings.generations;

    // Locking comes after the start, so a refused start leaves the dialog usable.
    if (!check_.start(c.searcher(), settings))
        return;
    lock_dialog(true);
    bar_->setValue(0);
    status_->setText(q(BuildTexts::check_progress(0, 0, 0, 0, 0)));
    timer_->start();
}

// Only requests the end. The timer goes on, and the dialog stays locked until poll() finds that
// the run has stopped.
void CheckPage::cancel()
{
    if (!check_.running())
        return;
    check_.cancel();
    cancel_->setEnabled(false);
    status_->setText(q(BuildTexts::check_cancelling()));
}

// Runs on each timer tick. Once the run has ended it stops the timer, unlocks the dialog and shows
// the result; until then it only updates the bar and the status line.
void CheckPage::poll()
{
    if (check_.poll()) {
        timer_->stop();
        lock_dialog(false);
        // A cancelled run leaves the bar where it stopped, say at 40; a completed one goes to 100
        // even if the last tick showed less.
        bar_->setValue(check_.summary() && !check_.summary()->cancelled ? 100 : bar_->value());
        status_->setText(q(BuildTexts::check_idle()));
        show_result();
        return;
    }
    // Without this return the next progress line would overwrite the message that a cancel is
    // awaited.
    if (check_.cancelling())
        return;
    const ZWalkForwardProgress p = check_.progress();
    bar_->setValue(CheckRun::percent(p, generations_));
    // While no step count is known, the line set by run() stays.
    if (p.steps > 0)
        status_->setText(q(BuildTexts::check_progress(p.step, p.steps, p.generation, p.race, p.races)));
}

// With no page the earlier table, sentence and plot stay as they are.
void CheckPage::show_result()
{
    const ZWalkForwardPage *page = check_.page();
    if (!page)
        return;
    const auto &rows = page->rows();
    // The rows must exist before setItem fills them. The table owns its items and deletes the one
    // a new item replaces, so a second result needs no clearing.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < ZWalkForwardPage::kColumns; ++c) {
            auto *item = new QTableWidgetItem(q(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            // The first column is set to the left, the others to the right so that their figures
            // line up.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    table_->resizeColumnsToContents();
    sentence_->setText(q(page->sentence()));
    fieldline_->setText(q(page->fieldline()));
    plot_->update();
}

// Locking records the state of each part before disabling it, and unlocking restores that state,
// so a button that was already off stays off. Calls must alternate: a second lock in a row would
// record the parts as disabled, and the unlock would leave them so.
void CheckPage::lock_dialog(bool locked)
{
    if (locked) {
        locked_.clear();
        std::vector<QWidget *> parts;
        // Disabling the construction's page disables its children too. This page can't be handled
        // that way, because its cancel button has to stay usable, so its edits and run button are
        // listed one by one.
        if (QWidget *own = dialog_.pages()->widget(0))
            parts.push_back(own);
        for (int id : {kIdExec, kIdSaveTheory, kIdOption, kIdAuto, kIdItems, kIdClose})
            if (QWidget *w = dialog_.control(id))
                parts.push_back(w);
        for (QWidget *e : edits_)
            parts.push_back(e);
        parts.push_back(run_);
        for (QWidget *w : parts) {
            locked_.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
        cancel_->setEnabled(true);
        return;
    }
    for (auto &[w, on] : locked_)
        w->setEnabled(on);
    locked_.clear();
    cancel_->setEnabled(false);
}

} // namespace qv::build
