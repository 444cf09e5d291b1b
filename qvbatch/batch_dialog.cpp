// The batch prediction dialog on Qt over BatchModel, the result dialog, and
// CRaceYosouAllDlg, the dialog as its host program sees it.
#include "qvbatch/batch_dialog.h"

#include "platform/qt_placement.h"
#include "platform/qt_text.h"
#include "platform/qt_version_menu.h"
#include "qvbase/qvbase.h"
#include "qvbatch/batch_texts.h"
#include "qvbatch/qvbatch.h"
#include "qvoption/qvoption.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::batch {

namespace {
// BatchTexts and the model supply CP932 text, so each string passes through here on its way to a
// widget; save() converts the other way with from_qstring.
QString q(std::string_view cp932) { return qv::to_qstring(cp932); }

// Row numbers come out in ascending order, whatever order the user clicked in. The fill functions
// add rows in the model's order, so these numbers serve directly as indexes for apply() and
// remove().
std::vector<int> selected_rows(QTreeWidget *list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

QFont list_font()
{
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(9);
    // If the named font is not installed, the hint makes Qt look for a fixed-pitch substitute,
    // which keeps space-padded columns aligned.
    f.setStyleHint(QFont::Monospace);
    return f;
}
} // namespace

// Builds and connects the widgets only; years, theories and races stay empty until start() has
// opened the model. The order matters inside: button() has to register a control before on() or a
// cast looks it up in controls_.
BatchDialog::BatchDialog(ZHorseDB *db, bool main_window, QWidget *parent, BatchModel::CalculatorFactory calculators)
    : QDialog(parent), model_(db, std::move(calculators)), main_window_(main_window)
{
    setWindowTitle(q(BatchTexts::caption()));
    setObjectName(QStringLiteral("batch"));
    auto *grid = new QGridLayout(this);

    years_ = new QComboBox(this);
    dates_ = new QListWidget(this);
    dates_->setFont(list_font());
    courses_ = new QListWidget(this);
    bets_ = new QListWidget(this);
    // The row number is the bet type itself: add_races passes currentRow() straight to the model,
    // so this list must keep the 0 to kBetTypes - 1 order.
    for (int b = 0; b < kBetTypes; ++b)
        bets_->addItem(q(BatchTexts::bet_name(b)));
    theories_ = new QComboBox(this);
    heading_ = new QLabel(this);

    races_ = new QTreeWidget(this);
    races_->setRootIsDecorated(false);
    races_->setSelectionMode(QAbstractItemView::MultiSelection);
    races_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList race_heads;
    for (int c = 0; c < 4; ++c)
        race_heads << q(BatchTexts::race_columns(c));
    races_->setHeaderLabels(race_heads);
    races_->setColumnWidth(0, 20);
    races_->setColumnWidth(1, 300);

    auto *group = new QGroupBox(q(BatchTexts::applied_group()), this);
    auto *group_layout = new QVBoxLayout(group);
    applied_ = new QTreeWidget(group);
    applied_->setFont(list_font());
    applied_->setRootIsDecorated(false);
    applied_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    applied_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList applied_heads;
    for (int c = 0; c < 3; ++c)
        applied_heads << q(BatchTexts::applied_columns(c));
    applied_->setHeaderLabels(applied_heads);
    applied_->setColumnWidth(0, 25);
    applied_->setColumnWidth(1, 300);
    count_ = new QLabel(group);
    group_layout->addWidget(applied_);
    group_layout->addWidget(count_);

    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->hide();
    label_ = new QLabel(this);
    label_->hide();

    auto button = [&](int id) {
        auto *b = new QPushButton(q(BatchTexts::button(id)), this);
        // Push buttons in a QDialog are auto-default, so Enter would press whichever one has the
        // focus. Switching that off leaves Enter to the run button, which is made the default
        // below.
        b->setAutoDefault(false);
        controls_[id] = b;
        return b;
    };
    // refresh() and control() reach widgets only through this map, so a control left out of it
    // would never be enabled or disabled by the model.
    controls_[kYearCombo] = years_;
    controls_[kTheoryCombo] = theories_;
    controls_[kRaceList] = races_;
    controls_[kDateList] = dates_;
    controls_[kAppliedList] = applied_;
    controls_[kBetList] = bets_;
    controls_[kCourseList] = courses_;
    controls_[kHeadingLabel] = heading_;
    controls_[kCountLabel] = count_;
    controls_[kProgressBar] = bar_;
    controls_[kMessageLabel] = label_;

    auto *left = new QVBoxLayout;
    left->addWidget(years_);
    left->addWidget(dates_);
    left->addWidget(courses_);
    left->addWidget(bets_);
    left->addWidget(theories_);
    grid->addLayout(left, 0, 0, 3, 1);
    grid->addWidget(heading_, 0, 1);
    grid->addWidget(races_, 1, 1);
    auto *race_buttons = new QHBoxLayout;
    race_buttons->addWidget(button(kSelectAllButton));
    race_buttons->addWidget(button(kDeselectButton));
    race_buttons->addWidget(button(kApplyButton));
    grid->addLayout(race_buttons, 2, 1);
    grid->addWidget(group, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    for (int id : {kDeleteButton, kDeleteAllButton, kRunButton, kOptionButton, kViewButton, kPrintButton, kSendButton,
                   kEndButton})
        buttons->addWidget(button(id));
    static_cast<QPushButton *>(controls_[kRunButton])->setDefault(true);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->addWidget(bar_, 5, 0, 1, 2);
    grid->addWidget(label_, 6, 0, 1, 2);
    resize(760, 640);

    // activated fires for a choice by the user, not for setCurrentIndex, which is why start()
    // calls fill_dates itself.
    connect(years_, &QComboBox::activated, this, [this](int i) {
        model_.select_year(i);
        fill_dates();
    });
    // Row -1 means that no row is current, and the day the model already holds needs no reload.
    // Any other row moves the model first, because fill_courses reads the courses of the selected
    // day.
    connect(dates_, &QListWidget::currentRowChanged, this, [this](int i) {
        if (i < 0 || i == model_.day_index())
            return;
        model_.select_day(i);
        fill_courses();
    });
    connect(courses_, &QListWidget::currentRowChanged, this, [this](int i) {
        if (i < 0 || i == model_.course_index())
            return;
        model_.select_course(i);
        fill_races();
    });
    connect(races_, &QTreeWidget::itemSelectionChanged, this, [this] {
        model_.race_selection(!selected_rows(races_).empty());
        refresh();
    });
    connect(applied_, &QTreeWidget::itemSelectionChanged, this, [this] {
        model_.applied_selection(!selected_rows(applied_).empty());
        refresh();
    });
    // The cast is unchecked, so the id must be one created by button(); an id missing from the map
    // would give a null sender.
    auto on = [this](int id, void (BatchDialog::*handler)()) {
        connect(static_cast<QPushButton *>(controls_[id]), &QPushButton::clicked, this, handler);
    };
    on(kApplyButton, &BatchDialog::add_races);
    on(kDeleteButton, &BatchDialog::delete_races);
    on(kDeleteAllButton, &BatchDialog::delete_all);
    on(kRunButton, &BatchDialog::run);
    on(kViewButton, &BatchDialog::view_result);
    on(kOptionButton, &BatchDialog::set_options);
    on(kSendButton, &BatchDialog::send_mail);
    on(kPrintButton, &BatchDialog::print_newspaper);
    connect(static_cast<QPushButton *>(controls_[kSelectAllButton]), &QPushButton::clicked, this,
            [this] { select_all(true); });
    connect(static_cast<QPushButton *>(controls_[kDeselectButton]), &QPushButton::clicked, this,
            [this] { select_all(false); });
    connect(static_cast<QPushButton *>(controls_[kEndButton]), &QPushButton::clicked, this, [this] { done(1); });
    // The close box's key, which a desktop without a window manager lacks.
    if (main_window_)
        connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this), &QShortcut::activated, this,
                [this] { close(); });
    if (main_window_ && !BatchTexts::about_item().empty()) {
        window_menu_ =
            add_version_menu(*this, {std::string(BatchTexts::about_item()), std::string(BatchTexts::about_caption()),
                                     std::string(BatchTexts::suite_name()) + "\n" + BatchTexts::version()});
    }
}

// The mark is removed only if this dialog's own start() managed to set it, so a dialog that failed
// to start leaves the property alone.
BatchDialog::~BatchDialog()
{
    if (marked_)
        remove_prop(static_cast<QWidget *>(this), 4);
}

// Call once after construction and before exec(). When the model cannot open, the user is told and
// false comes back with the lists still unfilled; DoModal then returns 0 without showing the
// dialog.
bool BatchDialog::start()
{
    if (!model_.open()) {
        message({}, BatchTexts::no_theory());
        return false;
    }
    for (int y : model_.years())
        years_->addItem(q(BatchTexts::year_item(y)), y);
    years_->setCurrentIndex(0);
    // A current bet and theory are set from the beginning, so add_races has a row to pass even if
    // the user never touches these lists.
    bets_->setCurrentRow(0);
    for (const std::string &name : model_.theory_names())
        theories_->addItem(q(name));
    theories_->setCurrentIndex(0);
    fill_dates();
    fill_applied();
    marked_ = set_prop(static_cast<QWidget *>(this), 4) == 1;
    restore_placement();
    return true;
}

QWidget *BatchDialog::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// First link of a chain: dates fill courses, courses fill races, and races end in refresh().
// Signals are blocked so that clearing the list and setting the row do not enter the chain a
// second time through currentRowChanged. Row 0 is highlighted without a select_day call, so the
// model must already stand on its first day here.
void BatchDialog::fill_dates()
{
    QSignalBlocker block(dates_);
    dates_->clear();
    for (const std::string &d : model_.days())
        dates_->addItem(q(d));
    dates_->setCurrentRow(model_.days().empty() ? -1 : 0);
    fill_courses();
}

void BatchDialog::fill_courses()
{
    QSignalBlocker block(courses_);
    courses_->clear();
    for (const std::string &c : model_.courses())
        courses_->addItem(q(c));
    courses_->setCurrentRow(model_.courses().empty() ? -1 : 0);
    fill_races();
}

// Rebuilds the rows in the order of model_.races(), since add_races later hands row numbers back
// as indexes. The heading is renewed here too, because it changes with the day and course.
void BatchDialog::fill_races()
{
    QSignalBlocker block(races_);
    races_->clear();
    for (const RaceRow &r : model_.races()) {
        auto *item = new QTreeWidgetItem(races_);
        item->setText(0, q(r.number));
        item->setText(1, q(r.name));
        item->setText(2, q(r.runners));
        item->setText(3, q(r.distance));
        item->setTextAlignment(0, Qt::AlignHCenter);
        item->setTextAlignment(2, Qt::AlignRight);
        item->setTextAlignment(3, Qt::AlignHCenter);
    }
    heading_->setText(q(model_.heading()));
    refresh();
}

void BatchDialog::fill_applied()
{
    QSignalBlocker block(applied_);
    applied_->clear();
    for (const AppliedRow &row : model_.applied()) {
        auto *item = new QTreeWidgetItem(applied_);
        item->setText(0, q(row.letter));
        item->setText(1, q(row.race_text));
        item->setText(2, q(row.theory_name));
        item->setTextAlignment(0, Qt::AlignHCenter);
    }
    count_->setText(q(BatchTexts::count_label(static_cast<int>(model_.applied().size()))));
    refresh();
}

// The model alone decides what is enabled; ids in the table without a widget are skipped. A
// handler that changes the model's state has to end here, directly or through a fill function, or
// the buttons show the previous state.
void BatchDialog::refresh()
{
    for (int id : control_table())
        if (QWidget *w = control(id))
            w->setEnabled(model_.enabled(id));
}

// An empty caption stands for the program name, as in start(). The call returns only after the
// user has closed the box.
void BatchDialog::message(std::string_view caption, std::string_view text)
{
    QMessageBox box(QMessageBox::NoIcon, q(caption.empty() ? BatchTexts::program_name() : caption), q(text),
                    QMessageBox::Ok, this);
    box.exec();
}

void BatchDialog::show_progress(bool label, bool bar)
{
    refresh();
    label_->setText(QString());
    label_->setVisible(label);
    bar_->setVisible(bar);
    // repaint() draws at once, whereas update() would queue the drawing for the event loop, to
    // which the handler that called the model has not yet returned.
    repaint();
}

// percent is on the bar's 0 to 100 scale set in the constructor. Only the two changed widgets are
// redrawn, immediately, to keep frequent calls cheap.
void BatchDialog::progress(std::string_view text, int percent)
{
    label_->setText(q(text));
    bar_->setValue(percent);
    label_->repaint();
    bar_->repaint();
}

void BatchDialog::add_races()
{
    model_.apply(selected_rows(races_), theories_->currentIndex(), bets_->currentRow());
    fill_applied();
}

void BatchDialog::delete_races()
{
    setCursor(Qt::WaitCursor);
    int select = model_.remove(selected_rows(applied_));
    fill_applied();
    // remove() gives the row to select next, negative for none. It can be selected only after
    // fill_applied has recreated the items, and by then signals are live again, so the selection
    // handler informs the model and refreshes the buttons.
    if (select >= 0)
        applied_->topLevelItem(select)->setSelected(true);
    unsetCursor();
}

void BatchDialog::delete_all()
{
    model_.remove_all();
    fill_applied();
    races_->setFocus();
}

void BatchDialog::run()
{
    setCursor(Qt::WaitCursor);
    // The dialog passes itself as the BatchUi, through which the model shows messages and progress
    // during the run.
    model_.run(*this);
    refresh();
    unsetCursor();
}

void BatchDialog::view_result()
{
    ResultDialog dialog(model_, *this, this);
    // result_ points at a local object, so it is valid only while exec() runs and is reset before
    // the dialog goes out of scope.
    result_ = &dialog;
    dialog.exec();
    result_ = nullptr;
}

void BatchDialog::set_options()
{
    COptionProperty options(this);
    // The mode has to be set before DoModal shows the options. Its result is ignored: the model is
    // told that the options closed whether or not the user accepted them.
    options.m_bMailMode = true;
    options.DoModal();
    model_.options_closed();
    refresh();
}

void BatchDialog::send_mail()
{
    setCursor(Qt::WaitCursor);
    model_.send_mail(*this);
    refresh();
    unsetCursor();
}

void BatchDialog::print_newspaper() { model_.print(this); }

void BatchDialog::select_all(bool on)
{
    if (on)
        races_->selectAll();
    else
        races_->clearSelection();
    races_->setFocus();
    // The model is told directly because selecting in an empty list changes nothing and so emits
    // no signal. With 12 races and on set it gets true; with 0 races it gets false.
    model_.race_selection(on && races_->topLevelItemCount() > 0);
    refresh();
}

// The end button, the close box and Escape (through QDialog::reject) all arrive here. The applied
// races are dropped, and the placement is stored before QDialog::done hides the window.
void BatchDialog::done(int result)
{
    model_.remove_all();
    store_placement();
    QDialog::done(result);
}

void BatchDialog::closeEvent(QCloseEvent *event)
{
    // The event is refused so that Qt does not close the window itself; done(1) ends exec() with
    // the same result as the end button.
    event->ignore();
    done(1);
}

void BatchDialog::restore_placement()
{
    std::string file = qv::registry_file(kHostKey);
    WindowPlacement p;
    if (!LoadWindowPlacement(p, file.c_str(), "WindowPos"))
        return;
    // Keep the dialog's own size; take the stored top-left corner.
    int w = width(), h = height();
    // For a 760 by 640 dialog and a stored corner of left 100, top 50, the rectangle becomes 100,
    // 50, 860, 690.
    p.normal = {p.normal.left, p.normal.top, p.normal.left + w, p.normal.top + h};
    apply_window_placement(*this, p);
}

void BatchDialog::store_placement()
{
    // File and section name must match those in restore_placement, or the position is not found at
    // the next start.
    std::string file = qv::registry_file(kHostKey);
    store_window_placement(*this, file.c_str(), "WindowPos");
}

ResultDialog::ResultDialog(const BatchModel &model, BatchUi &ui, QWidget *parent)
    : QDialog(parent), model_(model), ui_(ui)
{
    setWindowTitle(q(BatchTexts::result_caption()));
    auto *layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setFont(list_font());
    text_->setPlainText(q(model.result_text()));
    // Opens the view at the end of the text, so a long result shows its last lines first.
    text_->moveCursor(QTextCursor::End);
    layout->addWidget(text_);
    auto *row = new QHBoxLayout;
    save_ = new QPushButton(q(BatchTexts::save_button()), this);
    save_->setEnabled(!model.result_text().empty());
    auto *close = new QPushButton(q(BatchTexts::close_button()), this);
    row->addWidget(save_);
    row->addWidget(close);
    layout->addLayout(row);
    connect(save_, &QPushButton::clicked, this, &ResultDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 480);
}

// model_.save reports success as an empty string; any other text is the reason, shown through the
// BatchUi. What is saved comes from the model, not from the text widget.
bool ResultDialog::save_to(const std::string &cp932_path)
{
    std::string error = model_.save(cp932_path);
    if (error.empty())
        return true;
    ui_.message(BatchTexts::error_caption(), error);
    return false;
}

void ResultDialog::save()
{
    QString path = QFileDialog::getSaveFileName(this, QString(), QString(), q(BatchTexts::save_filter()));
    // A cancelled file dialog gives an empty path, and nothing is saved.
    if (!path.isEmpty())
        save_to(qv::from_qstring(path));
}

} // namespace qv::batch

CRaceYosouAllDlg::CRaceYosouAllDlg(QWidget *parent) : parent_(parent) {}

CRaceYosouAllDlg::~CRaceYosouAllDlg() = default;

// The host must set m_pHorseDB and m_bMainWindow before this call, as they are read here. The
// result is 0 when start() fails or the dialog is left with Escape, and 1 after the end button or
// close box. The dialog object stays in dialog_ after exec(); a second call builds the new one
// first and then destroys the old, whose property mark is thus gone before the new start() sets
// its own.
int CRaceYosouAllDlg::DoModal()
{
    dialog_ = std::make_unique<qv::batch::BatchDialog>(m_pHorseDB, m_bMainWindow != 0, parent_);
    if (!dialog_->start())
        return 0;
    return dialog_->exec();
}
