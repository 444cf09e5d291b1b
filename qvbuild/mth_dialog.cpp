// The theory construction dialog on Qt: its controls and the host side of
// Construction.
#include "qvbuild/mth_dialog.h"

#include "qvbuild/build_texts.h"
#include "qvbuild/check_page.h"
#include "qvbuild/qvbuild.h"
#include "qvbuild/race_group_dialog.h"
#include "qvbuild/small_dialogs.h"
#include "platform/qt_canvas.h"
#include "platform/qt_text.h"
#include "qvbase/qt/qt_services.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvoption/qvoption.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include <chrono>
#include <cstring>
#include <random>

namespace qv::build {

namespace {

// Builds the construction dialog's widgets, keeps them by control id in controls_, and forwards
// the clicks to Construction. Construction gets this dialog as its ConstructHost and comes back
// through the overrides for edit values, file paths, pauses and the answers of modal dialogs. A
// run stays inside the click handler: set_log() notes which log to show, and pump() and sleep_ms()
// draw it and let events through. Unless a random source is pinned, a new one is seeded from the
// clock before each run. The constructor fills the control map first and calls
// Construction::start() last.
QString q(std::string_view cp932) { return qv::to_qstring(cp932); }

// The edits of the limits and their ranges.
struct EditRange {
    int id, low, high;
};
// exchange() reads the values by position, loops, recovery, hit, so the order here is part of its
// logic.
constexpr EditRange kEdits[] = {{kIdLoopLimit, 0, 100000}, {kIdRecoveryLimit, 0, 100000}, {kIdHitLimit, 0, 100}};

QLineEdit *number_edit(QWidget *parent, int value)
{
    auto *e = new QLineEdit(QString::number(value), parent);
    // The validator limits typing to seven digits but lets an empty edit or 9999999 through;
    // exchange() does the real range check. The edit owns the validator as its parent.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,7}"), e));
    e->setMaximumWidth(70);
    return e;
}

} // namespace

// Takes the parts in pairs of name and pattern: "A|*.txt|B|*.*||" becomes "A (*.txt);;B (*)". A
// last name without a pattern is dropped.
QString qt_filter(std::string_view filter)
{
    // Skipping empty parts disposes of the closing "||", but an empty name or pattern in the
    // middle would shift all later pairs.
    QStringList parts = q(filter).split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // As a wildcard "*.*" needs a dot in the name; "*" also shows files without an extension.
        QString pattern = parts[i + 1] == "*.*" ? QString("*") : parts[i + 1];
        out << parts[i] + " (" + pattern + ")";
    }
    return out.join(";;");
}

MthDialog::MthDialog(ZHorseDB *db, ConstructSettings settings, Rebuild rebuild, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setWindowTitle(q(BuildTexts::construct_title()));
    auto searcher = std::make_unique<ZTheoryMaker>(db);
    searcher->setthreads(0);
    // bar_, slider_ and log_ are still null here, so no host call that uses them may come before
    // those widgets are made below. settings is passed without a move because its limits are read
    // again for the edits.
    construction_ = std::make_unique<Construction>(*this, std::move(searcher), settings);
    if (rebuild.on)
        construction_->set_rebuild(rebuild.code, rebuild.title);

    auto button = [this](int id, QWidget *parent) {
        auto *b = new QPushButton(q(BuildTexts::construct_control(id)), parent);
        // Push buttons in a QDialog are auto-default at first, which would let Enter press one of
        // them.
        b->setAutoDefault(false);
        b->setObjectName(QString("b%1").arg(id));
        controls_[id] = b;
        return b;
    };

    auto *outer = new QHBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setTabBarAutoHide(true);
    outer->addWidget(pages_, 1);

    auto *page = new QWidget(pages_);
    auto *col = new QVBoxLayout(page);
    auto *races = new QGroupBox(q(BuildTexts::race_group()), page);
    auto *race_row = new QHBoxLayout(races);
    for (int id : {kIdSelect, kIdLoad, kIdSaveInfo})
        race_row->addWidget(button(id, races));
    col->addWidget(races);

    const Limits &l = settings.limits;
    auto *limits = new QHBoxLayout;
    auto edit = [&](int id, int value) {
        QLineEdit *e = number_edit(page, value);
        e->setObjectName(QString("e%1").arg(id));
        controls_[id] = e;
        limits->addWidget(e);
    };
    edit(kIdLoopLimit, l.loops);
    limits->addWidget(new QLabel(q(BuildTexts::end_texts(0)), page));
    edit(kIdRecoveryLimit, l.recovery);
    limits->addWidget(new QLabel(q(BuildTexts::end_texts(1)), page));
    limits->addStretch();
    auto *limits2 = new QHBoxLayout;
    limits2->addWidget(new QLabel(q(BuildTexts::end_texts(2)), page));
    {
        // The edit lambda adds to the first row's layout, so the hit limit's edit is made by hand
        // for the second row.
        QLineEdit *e = number_edit(page, l.hit);
        e->setObjectName(QString("e%1").arg(kIdHitLimit));
        controls_[kIdHitLimit] = e;
        limits2->addWidget(e);
    }
    limits2->addWidget(new QLabel(q(BuildTexts::end_texts(3)), page));
    limits2->addStretch();
    col->addLayout(limits);
    col->addLayout(limits2);

    auto *weight = new QGroupBox(q(BuildTexts::weight_group()), page);
    auto *wcol = new QVBoxLayout(weight);
    auto *wrow = new QHBoxLayout;
    wrow->addWidget(new QLabel(q(BuildTexts::weight_side(0)), weight));
    slider_ = new QSlider(Qt::Horizontal, weight);
    slider_->setObjectName("s3006");
    slider_->setRange(0, kRatioMax);
    slider_->setPageStep(10);
    // Set before valueChanged is connected, so this starting position does not reach
    // Construction::slider_moved().
    slider_->setValue(100);
    controls_[kIdSlider] = slider_;
    wrow->addWidget(slider_, 1);
    wrow->addWidget(new QLabel(q(BuildTexts::weight_side(1)), weight));
    wcol->addLayout(wrow);
    auto *shares = new QHBoxLayout;
    hit_share_ = new QLabel("50", weight);
    recovery_share_ = new QLabel("50", weight);
    hit_share_->setObjectName("l3009");
    recovery_share_->setObjectName("l3010");
    recovery_share_->setAlignment(Qt::AlignRight);
    controls_[kIdHitShare] = hit_share_;
    controls_[kIdRecoveryShare] = recovery_share_;
    shares->addWidget(hit_share_);
    shares->addStretch();
    shares->addWidget(recovery_share_);
    wcol->addLayout(shares);
    col->addWidget(weight);

    bar_ = new QProgressBar(page);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setStyleSheet("QProgressBar { background: black; border: 1px solid gray; }"
                        "QProgressBar::chunk { background: rgb(244, 200, 14); }");
    controls_[kIdProgress] = bar_;
    col->addWidget(bar_);

    log_ = new QListWidget(page);
    log_->setObjectName("log");
    log_->setSelectionMode(QAbstractItemView::NoSelection);
    log_->setFocusPolicy(Qt::NoFocus);
    log_->setStyleSheet("QListWidget { background: black; color: rgb(244, 200, 14); }");
    qv::Font face;
    face.face = BuildTexts::list_face();
    face.height = -12;
    log_->setFont(qv::to_qfont(&face, qv::screen_dpi_y()));
    log_->setMinimumSize(460, 15 * 14);
    controls_[kIdList] = log_;
    col->addWidget(log_, 1);
    pages_->addTab(page, q(BuildTexts::construct_page()));

    auto *buttons = new QVBoxLayout;
    for (int id : {kIdExec, kIdSaveTheory, kIdOption, kIdAuto, kIdItems, kIdClose, kIdAbort})
        buttons->addWidget(button(id, this));
    buttons->addStretch();
    // The template's hidden default button: Enter has nothing to press.
    QPushButton *end = button(1, this);
    end->setVisible(false);
    end->setEnabled(false);
    outer->addLayout(buttons);

    // The cast is unchecked and controls_[id] inserts a null for an unknown id, so pass only ids
    // made by the button lambda above.
    auto on = [this](int id, auto handler) {
        connect(static_cast<QPushButton *>(controls_[id]), &QPushButton::clicked, this, handler);
    };
    on(kIdSelect, [this] { construction_->select_races(); });
    on(kIdLoad, [this] { construction_->load_info(); });
    on(kIdSaveInfo, [this] { construction_->save_info(); });
    on(kIdExec, [this] { run(false); });
    on(kIdSaveTheory, [this] { construction_->save_theory(); });
    on(kIdAbort, [this] { construction_->abort(); });
    on(kIdOption, [this] { construction_->options(); });
    on(kIdAuto, [this] { run(true); });
    on(kIdItems, [this] { construction_->select_items(); });
    on(kIdClose, [this] { reject(); });
    connect(slider_, &QSlider::valueChanged, this, [this] {
        if (!moving_slider_)
            construction_->slider_moved();
    });

    add_page(new CheckPage(*this, db_, pages_), q(BuildTexts::check_page()));
    // Comes last, when the controls and both pages are in place for the host calls.
    construction_->start();
}

// construction_ is destroyed before the QDialog base deletes the child widgets, so a page's
// destructor must not reach for it.
MthDialog::~MthDialog() = default;

QWidget *MthDialog::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Null also for an id whose control is not a line edit. exchange() uses the result unchecked,
// which holds as long as the constructor makes an edit for each entry of kEdits.
QLineEdit *MthDialog::edit(int id) const { return qobject_cast<QLineEdit *>(control(id)); }

int MthDialog::add_page(QWidget *page, const QString &title) { return pages_->addTab(page, title); }

void MthDialog::pin_random(ZTheoryMaker::Random random)
{
    pinned_ = true;
    construction_->set_random(std::move(random));
}

// The source yields 0 to 32767: an engine value of 70000, for example, gives 4464.
void MthDialog::seed_from_clock()
{
    if (pinned_)
        return;
    auto seed = static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count());
    // Shared because std::function copies its callable: copies of the source then advance one
    // engine instead of each repeating the same sequence.
    auto engine = std::make_shared<std::minstd_rand>(seed);
    construction_->set_random([engine] { return static_cast<int>((*engine)() % 32768); });
}

// Common path of the run and automatic-run buttons. It returns only when the run is over, so
// whatever happens in between comes through the event processing inside the run.
void MthDialog::run(bool automatic)
{
    seed_from_clock();
    if (services_)
        services_->allow_input(this);
    if (automatic)
        construction_->auto_run();
    else
        construction_->exec();
    // Lines logged since the last pump are still pending; without this the end of the log would
    // stay unseen.
    show_log();
    if (services_)
        services_->disallow_input(this);
}

void MthDialog::set_enabled(int id, bool on)
{
    // An id without a control is passed over silently, and enabled() answers false for it.
    if (QWidget *w = control(id))
        w->setEnabled(on);
}

bool MthDialog::enabled(int id) const
{
    QWidget *w = control(id);
    return w && w->isEnabled();
}

void MthDialog::set_visible(int id, bool on)
{
    if (QWidget *w = control(id))
        w->setVisible(on);
}

void MthDialog::set_progress(int percent) { bar_->setValue(percent); }

// Keeps the log's address, not its lines, so the log must stay alive until show_log() has read it.
// Several calls between two pumps cost one redraw.
void MthDialog::set_log(const RunLog &log)
{
    // During a run the list follows at the next pump: a line costs nothing
    // until the dialog is painted.
    pending_log_ = &log;
    if (!construction_ || !construction_->running())
        show_log();
}

// Brings the list in line with the log by touching only what differs. With A, B, C shown and A, X
// logged, C is removed, B becomes X and A is left alone, which spares repainting.
void MthDialog::show_log()
{
    if (!pending_log_)
        return;
    const auto &lines = pending_log_->lines();
    // Cleared once taken, so further calls return at once until set_log() names a log again.
    pending_log_ = nullptr;
    const int n = static_cast<int>(lines.size());
    while (log_->count() > n)
        delete log_->takeItem(log_->count() - 1);
    for (int i = 0; i < n; ++i) {
        const QString text = q(lines[static_cast<std::size_t>(i)]);
        if (i < log_->count()) {
            if (log_->item(i)->text() != text)
                log_->item(i)->setText(text);
        } else {
            log_->addItem(text);
        }
    }
}

void MthDialog::set_slider(int position)
{
    // The run moves the slider itself: no data exchange for that move.
    moving_slider_ = true;
    // setValue() emits valueChanged before it returns, so the flag is still up when the slider's
    // handler looks at it.
    slider_->setValue(position);
    moving_slider_ = false;
}

void MthDialog::set_ratio_labels(const RatioLabels &labels)
{
    hit_share_->setText(q(labels.hit));
    recovery_share_->setText(q(labels.recovery));
}

// Collects the three edits in a local array first, so on failure limits and ratio keep their old
// values. The first bad edit ends the check with a message, gets the focus and has its text
// selected for retyping.
bool MthDialog::exchange(Limits &limits, int &ratio)
{
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const EditRange &r = kEdits[i];
        QLineEdit *e = edit(r.id);
        bool ok = false;
        const long long v = e->text().trimmed().toLongLong(&ok);
        // An empty edit fails through ok. For the loop limit 100000 passes, while 100001 is
        // refused although the validator let it be typed.
        if (!ok || v < r.low || v > r.high) {
            message(BuildTexts::range_message(r.low, r.high), Icon::exclamation);
            e->setFocus();
            e->selectAll();
            return false;
        }
        values[i] = static_cast<int>(v);
    }
    limits.loops = values[0];
    limits.recovery = values[1];
    limits.hit = values[2];
    ratio = slider_->value();
    return true;
}

// pumped_ is invalid before the first round, so the first call goes straight through. After a
// round, calls at 50 and 150 ms return at once and one at 200 ms processes events again.
void MthDialog::pump()
{
    // Events at most every kPumpMs: painting the dialog for each of the
    // ranking's lines would double its time. A click waits at most that
    // long and is honoured before the search's next generation.
    if (pumped_.isValid() && pumped_.elapsed() < kPumpMs)
        return;
    process_events();
}

// Updates the list first so that the events handled next paint the new lines. Click handlers run
// from in here, in the middle of a run: that is how the abort button reaches
// construction_->abort().
void MthDialog::process_events()
{
    show_log();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Restarted after the events, so the time spent painting does not count towards kPumpMs.
    pumped_.start();
}

// Processes events whatever the time since the last round, then blocks the thread, so clicks wait
// until the pause is over. ms must not be negative, as the cast would make it an enormous pause.
void MthDialog::sleep_ms(int ms)
{
    // What the run has logged is shown before the pause.
    process_events();
    if (sleep_)
        sleep_(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

// Seconds from a steady clock with no fixed origin, so only differences between two calls mean
// something. A clock set by set_clock() has to count in seconds too.
double MthDialog::now()
{
    if (clock_)
        return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Any icon but information shows as a warning. The call returns once the box is closed.
void MthDialog::message(std::string_view text, Icon icon)
{
    QMessageBox box(icon == Icon::information ? QMessageBox::Information : QMessageBox::Warning,
                    q(BuildTexts::caption()), q(text), QMessageBox::Ok, this);
    box.exec();
}

bool MthDialog::ask_yes_no(std::string_view text)
{
    QMessageBox box(QMessageBox::Question, q(BuildTexts::confirm_caption()), q(text),
                    QMessageBox::Yes | QMessageBox::No, this);
    // Enter on the untouched box answers no, and so does closing it without a choice.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Qt stacks override cursors, so each call with true needs one with false or the wait cursor
// stays.
void MthDialog::wait_cursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// On cancel returns false and leaves the outputs untouched, as the other modal questions below do;
// callers may pass their current values in directly.
bool MthDialog::select_races(std::string &codes, int &count)
{
    RaceGroupDialog d(db_, host_profile(), this);
    if (d.exec() != QDialog::Accepted)
        return false;
    codes = d.codes();
    count = d.race_count();
    return true;
}

bool MthDialog::open_path(std::string &path)
{
    QFileDialog dialog(this, QString(), QString(), qt_filter(BuildTexts::file_filter()));
    dialog.setObjectName("open_dialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // The path is in the file system's own encoding, not in CP932 like the dialog's texts, so do
    // not pass it through q().
    path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    return true;
}

bool MthDialog::save_path(std::string &path)
{
    QFileDialog dialog(this, QString(), QString(), qt_filter(BuildTexts::file_filter()));
    dialog.setObjectName("save_dialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet; in save mode the dialog itself asks before
    // an existing file is chosen. No suffix is added to what was typed.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    return true;
}

bool MthDialog::theory_name(std::string &name)
{
    NameDialog d(this);
    if (d.exec() != QDialog::Accepted)
        return false;
    name = d.name();
    return true;
}

bool MthDialog::choose_items(NoItems &no_item)
{
    ItemsDialog d(no_item, this);
    if (d.exec() != QDialog::Accepted)
        return false;
    no_item = d.flags();
    return true;
}

bool MthDialog::choose_auto(AutoSettings &settings)
{
    AutoDialog d(settings, this);
    if (d.exec() != QDialog::Accepted)
        return false;
    settings = d.settings();
    return true;
}

void MthDialog::edit_options()
{
    COptionProperty sheet(this);
    sheet.m_bKaimeMode = true;
    sheet.DoModal();
}

// Reads the values from an option object that is constructed but not shown.
void MthDialog::bet_options(int &bettype, ZTheoryOption patterns[5])
{
    COptionProperty options(nullptr);
    bettype = options.m_BuyB;
    // The size comes from the source member because patterns is only a pointer here, despite its
    // [5]. The caller's array must be at least as large as m_KaimeNewt.
    std::memcpy(patterns, options.m_KaimeNewt, sizeof options.m_KaimeNewt);
}

int MthDialog::store_theory(ZTheory &theory)
{
    ZTheories theories(db_);
    return theories.store(&theory);
}

void MthDialog::accept() {}

void MthDialog::reject()
{
    // running() is tested first, so may_close() is not consulted during a run. The close button,
    // Escape and the window's own close box all arrive here.
    if (construction_->running() || !construction_->may_close())
        return;
    QDialog::reject();
}

} // namespace qv::build
