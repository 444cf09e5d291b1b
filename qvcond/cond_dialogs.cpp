// The Qt dialogs of the condition sets, thin over their plain classes: the
// results condition dialog with its two sub-dialogs, the four attribute
// dialogs, the name picker and the name dialog of a saved set.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. Every
// text comes from CondTexts and crosses into Qt through qv::to_qstring.
#include "qvcond/cond_dialogs.h"

#include "qvcond/condition_file.h"
#include "qvcond/cond_texts.h"

#include "platform/qt_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using qv::to_qstring;
using namespace qv::cond;

namespace {

// OK and Cancel in the system's words.
QDialogButtonBox *ok_cancel(QDialog *d)
{
    // The box has no parent yet; it gets one when the caller adds it to the dialog's layout.
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setText(to_qstring(CondTexts::ok()));
    box->button(QDialogButtonBox::Cancel)->setText(to_qstring(CondTexts::cancel()));
    // accept() is virtual, so OK reaches the override of each dialog, which takes the controls and
    // may refuse to close.
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

// Splits a date such as 20240315 into 2024, 3 and 15. from_qdate() is the inverse, and the forms
// hold dates only as such numbers.
QDate to_qdate(int yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }
int from_qdate(const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// The range also binds dates set by code: a value outside min and max is moved to the nearer
// limit.
QDateEdit *date_edit(std::string_view format, int min, int max, const char *name)
{
    auto *e = new QDateEdit;
    e->setObjectName(name);
    e->setDisplayFormat(to_qstring(format));
    e->setDateRange(to_qdate(min), to_qdate(max));
    e->setCalendarPopup(true);
    return e;
}

// A group box with its value boxes in a row; the group box enables them.
CheckGroup check_group(std::string_view title, TextList boxes, const std::string &name, QGridLayout *grid, int row)
{
    // The order of the texts fixes the order of g.boxes, and that index is the bit number in
    // show_group() and take_group(). The object names follow the same index: "venue" for the
    // group, "venue_0" for its first box.
    CheckGroup g;
    g.group = text_check_box(title, name.c_str());
    grid->addWidget(g.group, row, 0);
    auto *line = new QHBoxLayout;
    int i = 0;
    for (std::string_view t : boxes) {
        QCheckBox *b = text_check_box(t, (name + "_" + std::to_string(i++)).c_str());
        g.boxes.push_back(b);
        line->addWidget(b);
    }
    line->addStretch();
    grid->addLayout(line, row, 1);
    return g;
}

// Box i shows bit i, so bits of 5 check the first and third boxes. The enabled state is the same
// for all of them and does not depend on b.checked.
void show_group(const CheckGroup &g, const BitGroup &b, bool enabled)
{
    g.group->setChecked(b.checked);
    for (std::size_t i = 0; i < g.boxes.size(); ++i) {
        g.boxes[i]->setChecked((b.bits >> i) & 1);
        g.boxes[i]->setEnabled(enabled);
    }
}

// Boxes are read even when the group is unchecked or disabled. Their bits thus stay in the form,
// and the choice is back when the group is checked again.
BitGroup take_group(const CheckGroup &g)
{
    BitGroup b;
    b.checked = g.group->isChecked();
    for (std::size_t i = 0; i < g.boxes.size(); ++i)
        if (g.boxes[i]->isChecked())
            b.bits |= 1 << i;
    return b;
}

// The picker's names, read under the wait cursor.
NamePicker filled_picker(int kind, const std::string &filter, const NameSource &source)
{
    // Override cursors form a stack, so this call needs its restore below or the wait cursor would
    // stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    NamePicker p(kind, filter, source);
    QApplication::restoreOverrideCursor();
    return p;
}

} // namespace

namespace qv::cond {

// Made without a parent, as are the check and combo boxes below; the layout a caller adds it to
// brings it under the dialog. The object name lets the widget be found by name.
QPushButton *text_button(std::string_view text, const char *name)
{
    auto *b = new QPushButton(to_qstring(text));
    b->setObjectName(name);
    return b;
}

QCheckBox *text_check_box(std::string_view text, const char *name)
{
    auto *b = new QCheckBox(to_qstring(text));
    b->setObjectName(name);
    return b;
}

// Items keep the order of the list, because the forms store the index of the current item and not
// its text.
QComboBox *text_combo_box(TextList items, const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    for (std::string_view t : items)
        c->addItem(to_qstring(t));
    return c;
}

// The message is modal and returns once closed, so an accept() that calls this can then return and
// leave its dialog open for correction.
void CondDialog::tell(std::string_view text) { QMessageBox::warning(this, windowTitle(), to_qstring(text)); }

} // namespace qv::cond

// ---- 4005 ------------------------------------------------------------------------------

CResultCondDlg::CResultCondDlg(int target_kind, const char *card, char *record, ResultSources sources, QWidget *parent)
    : CondDialog(parent), form_(std::move(sources), target_kind, card, record)
{
    // The constructor builds the controls, fills them from the form, and only then connects the
    // signals. form_ is made in the initialiser list, because the date edits below already ask it
    // for their limits.
    setWindowTitle(to_qstring(CondTexts::result_caption()));
    auto *top = new QVBoxLayout(this);

    // The date modes, each with its controls.
    auto *dates = new QGridLayout;
    // Radio buttons under one parent exclude each other by default. The modes and the grades share
    // this dialog as parent, so each set has its own button group; without them, choosing a grade
    // would clear the mode.
    auto *mode_group = new QButtonGroup(this);
    TextList modes = CondTexts::date_modes();
    const char *mode_names[] = {"mode_dates", "mode_meetings", "mode_graded", "mode_period"};
    for (int i = 0; i < 4; ++i) {
        modes_[i] = new QRadioButton(to_qstring(modes[i]));
        modes_[i]->setObjectName(mode_names[i]);
        mode_group->addButton(modes_[i], i);
        // Each mode takes two grid rows, so they stand in rows 0, 2, 4 and 6. Row 1 is free for
        // the venue boxes that belong to the first mode.
        dates->addWidget(modes_[i], i * 2, 0);
    }
    from_ = date_edit(CondTexts::date_format(), form_.min_date(), form_.max_date(), "from");
    to_ = date_edit(CondTexts::date_format(), form_.min_date(), form_.max_date(), "to");
    auto *range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(new QLabel(to_qstring(CondTexts::range_mark())));
    range->addWidget(to_);
    range->addStretch();
    dates->addLayout(range, 0, 1);
    auto *venues = new QGridLayout;
    groups_[kVenueGroup] = check_group(CondTexts::venue_group(), CondTexts::venues(), "venue", venues, 0);
    dates->addLayout(venues, 1, 1);

    // This edit shows a year only, and take_controls() reads only the year of its date; month and
    // day carry no meaning.
    year_ = date_edit(CondTexts::year_format(), form_.min_date(), form_.max_date(), "meeting_year");
    venue_ = text_combo_box(CondTexts::venues(), "meeting_venue");
    first_kai_ = text_combo_box(CondTexts::meeting_numbers(), "first_kai");
    first_day_ = text_combo_box(CondTexts::meeting_days(), "first_day");
    last_kai_ = text_combo_box(CondTexts::meeting_numbers(), "last_kai");
    last_day_ = text_combo_box(CondTexts::meeting_days(), "last_day");
    auto *meeting = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{year_, venue_, first_kai_, first_day_})
        meeting->addWidget(w);
    meeting->addWidget(new QLabel(to_qstring(CondTexts::range_mark())));
    meeting->addWidget(last_kai_);
    meeting->addWidget(last_day_);
    meeting->addStretch();
    dates->addLayout(meeting, 2, 1);

    auto *graded = new QHBoxLayout;
    auto *grade_group = new QButtonGroup(this);
    TextList grades = CondTexts::grades();
    for (int i = 0; i < 3; ++i) {
        grades_[i] = new QRadioButton(to_qstring(grades[i]));
        grades_[i]->setObjectName(("grade_" + std::to_string(i)).c_str());
        grade_group->addButton(grades_[i], i);
        graded->addWidget(grades_[i]);
    }
    // Left empty here, because its names depend on the grade; show_form() fills it each time.
    race_name_ = new QComboBox;
    race_name_->setObjectName("race_name");
    graded->addWidget(race_name_);
    graded->addStretch();
    dates->addLayout(graded, 4, 1);
    period_ = text_combo_box(CondTexts::periods(), "period");
    dates->addWidget(period_, 6, 1, Qt::AlignLeft);
    top->addLayout(dates);

    // The race conditions.
    auto *conditions = new QGridLayout;
    // The empty first entry lets g index this array directly. The text tables begin with the class
    // group, hence the g - 1 below.
    const char *group_names[] = {"", "class", "age", "track", "pace", "turn", "inout", "course", "going"};
    for (int g = kClassGroup; g < kResultGroups; ++g)
        groups_[g] =
            check_group(CondTexts::result_group(g - 1), CondTexts::result_boxes(g - 1), group_names[g], conditions, g);
    distance_ = text_check_box(CondTexts::distance_group(), "distance");
    distance_from_ = new QLineEdit;
    distance_from_->setObjectName("distance_from");
    distance_to_ = new QLineEdit;
    distance_to_->setObjectName("distance_to");
    // This limits the length only. Whether the text is a proper distance is decided by form_.ok()
    // when the dialog is accepted.
    for (QLineEdit *e : {distance_from_, distance_to_})
        e->setMaxLength(4);
    auto *distance = new QHBoxLayout;
    distance->addWidget(distance_from_);
    distance->addWidget(new QLabel(to_qstring(CondTexts::range_mark())));
    distance->addWidget(distance_to_);
    distance->addStretch();
    // kResultGroups is one past the last group's row, so the distance line comes below them all.
    conditions->addWidget(distance_, kResultGroups, 0);
    conditions->addLayout(distance, kResultGroups, 1);
    top->addLayout(conditions);

    auto *buttons = new QHBoxLayout;
    finish_ = text_button(CondTexts::finish_button(), "finish");
    same_ = text_button(CondTexts::same_button(), "same");
    replace_ = text_check_box(CondTexts::replace_check(), "replace");
    same_as_card_ = text_button(CondTexts::same_as_card(), "same_as_card");
    same_as_card_->hide();
    same_as_card_->setEnabled(false);
    buttons->addWidget(finish_);
    buttons->addWidget(same_);
    buttons->addWidget(replace_);
    buttons->addWidget(same_as_card_);
    buttons->addStretch();
    top->addLayout(buttons);
    QDialogButtonBox *box = ok_cancel(this);
    ok_ = box->button(QDialogButtonBox::Ok);
    top->addWidget(box);

    // Runs before the connections, so filling the controls for the first time sends nothing to the
    // handlers. It ends with enable(), which sets the first enabled states.
    show_form();
    // idClicked comes from the user's clicks and not from setChecked(), so show_form() can set the
    // radio buttons without starting these handlers.
    connect(mode_group, &QButtonGroup::idClicked, this, [this](int) { enable(); });
    connect(grade_group, &QButtonGroup::idClicked, this, [this](int g) {
        // show_form() rewrites every control from the form, so the edits made so far must be taken
        // first or they would be lost. The new grade goes in afterwards, as take_controls() does
        // not read it.
        take_controls();
        form_.set_grade(g);
        show_form();
    });
    // toggled also fires when code changes a box, as show_form() does; showing_ makes enable()
    // ignore those calls.
    for (const CheckGroup &g : groups_)
        connect(g.group, &QCheckBox::toggled, this, [this] { enable(); });
    connect(distance_, &QCheckBox::toggled, this, [this] { enable(); });
    connect(finish_, &QPushButton::clicked, this, [this] { on_finish(); });
    connect(same_, &QPushButton::clicked, this, [this] { on_same(); });
    connect(replace_, &QCheckBox::clicked, this, [this] { on_replace(); });
    connect(same_as_card_, &QPushButton::clicked, this, [this] { on_replace(); });
}

void CResultCondDlg::show_form()
{
    // The controls' signals must not read the controls back half written.
    showing_ = true;
    const ResultForm &f = form_;
    modes_[static_cast<std::size_t>(f.mode)]->setChecked(true);
    from_->setDate(to_qdate(f.from_date));
    to_->setDate(to_qdate(f.to_date));
    // The first of January is only a filler. If the lower limit lies later in that year, the edit
    // moves to the limit and the year stays the same.
    year_->setDate(QDate(f.meet_year, 1, 1));
    venue_->setCurrentIndex(f.meet_venue);
    first_kai_->setCurrentIndex(f.first_kai);
    first_day_->setCurrentIndex(f.first_day);
    last_kai_->setCurrentIndex(f.last_kai);
    last_day_->setCurrentIndex(f.last_day);
    grades_[static_cast<std::size_t>(f.grade)]->setChecked(true);
    // The list must be rebuilt before the index is set, since an index can only select an item
    // that is already there.
    race_name_->clear();
    for (const std::string &n : f.race_names)
        race_name_->addItem(to_qstring(n));
    race_name_->setCurrentIndex(f.race_name);
    period_->setCurrentIndex(f.period);
    for (int g = 0; g < kResultGroups; ++g)
        show_group(groups_[g], f.groups[g], false);
    distance_->setChecked(f.distance);
    distance_from_->setText(to_qstring(f.distance_from));
    distance_to_->setText(to_qstring(f.distance_to));
    replace_->setChecked(f.replace);
    // The OK button is set only here, so it follows the form when the form is shown again, not
    // each click.
    ok_->setEnabled(f.ok_enabled());
    // Must be cleared before the call below, because enable() returns at once while it is set.
    showing_ = false;
    enable();
}

// Copies the controls into the form without checking them. The grade is left out: the form learns
// it through set_grade() when a grade button is clicked.
void CResultCondDlg::take_controls()
{
    ResultForm &f = form_;
    for (int i = 0; i < 4; ++i)
        if (modes_[i]->isChecked())
            f.mode = i;
    f.from_date = from_qdate(from_->date());
    f.to_date = from_qdate(to_->date());
    f.meet_year = year_->date().year();
    f.meet_venue = venue_->currentIndex();
    f.first_kai = first_kai_->currentIndex();
    f.first_day = first_day_->currentIndex();
    f.last_kai = last_kai_->currentIndex();
    f.last_day = last_day_->currentIndex();
    // The index is -1 when the list of race names is empty, so the form must accept that value.
    f.race_name = race_name_->currentIndex();
    f.period = period_->currentIndex();
    for (int g = 0; g < kResultGroups; ++g)
        f.groups[g] = take_group(groups_[g]);
    f.distance = distance_->isChecked();
    // The texts go over as typed, so they may be empty or no number until form_.ok() has judged
    // them.
    f.distance_from = qv::from_qstring(distance_from_->text());
    f.distance_to = qv::from_qstring(distance_to_->text());
    f.replace = replace_->isChecked();
}

// Brings the form up to date first, because mode_enabled(), boxes_enabled() and distance_enabled()
// answer from the form and not from the widgets. It changes no value, only what can be used.
void CResultCondDlg::enable()
{
    if (showing_)
        return;
    take_controls();
    const ResultForm &f = form_;
    // Only the venue group's own check box is handled here; its value boxes are in the loop over
    // all groups below.
    for (QWidget *w : std::initializer_list<QWidget *>{from_, to_, groups_[kVenueGroup].group})
        w->setEnabled(f.mode_enabled(0));
    for (QWidget *w : std::initializer_list<QWidget *>{year_, venue_, first_kai_, first_day_, last_kai_, last_day_})
        w->setEnabled(f.mode_enabled(1));
    for (QWidget *w : std::initializer_list<QWidget *>{grades_[0], grades_[1], grades_[2], race_name_})
        w->setEnabled(f.mode_enabled(2));
    period_->setEnabled(f.mode_enabled(3));
    for (int g = 0; g < kResultGroups; ++g)
        for (QCheckBox *b : groups_[g].boxes)
            b->setEnabled(f.boxes_enabled(static_cast<ResultGroup>(g)));
    distance_from_->setEnabled(f.distance_enabled());
    distance_to_->setEnabled(f.distance_enabled());
}

// The sub-dialog works directly on the record that this form holds, so nothing is copied back and
// its result is not looked at.
void CResultCondDlg::on_finish()
{
    CFinishCondDlg d(form_.record(), this);
    run_dialog(d);
}

// Shares the form's record in the same way, and passes the target kind, from which the
// sub-dialog's form is also built.
void CResultCondDlg::on_same()
{
    CSameCondDlg d(form_.target_kind(), form_.record(), this);
    run_dialog(d);
}

// The order matters: the user's edits and the state of the replace box go into the form, the form
// then fills itself from the card, and the controls show the outcome.
void CResultCondDlg::on_replace()
{
    take_controls();
    form_.fill_from_card();
    show_form();
}

// If the form refuses the values, the dialog stays open with the user's input as it was. The base
// accept() is reached only after form_.ok() succeeds.
void CResultCondDlg::accept()
{
    take_controls();
    if (!form_.ok()) {
        tell(CondTexts::distance_range());
        return;
    }
    QDialog::accept();
}

// ---- 4009 ------------------------------------------------------------------------------

CFinishCondDlg::CFinishCondDlg(char *record, QWidget *parent) : CondDialog(parent), form_(record)
{
    setWindowTitle(to_qstring(CondTexts::finish_caption()));
    // The controls are filled once, before the signals are connected, so no guard like showing_ is
    // needed here.
    auto *top = new QVBoxLayout(this);
    on_ = text_check_box(CondTexts::finish_check(), "finish_on");
    top->addWidget(on_);
    auto *grid = new QGridLayout;
    auto *kinds = new QButtonGroup(this);
    TextList names = CondTexts::finish_kinds();
    for (int i = 0; i < 4; ++i) {
        kinds_[i] = new QRadioButton(to_qstring(names[i]));
        kinds_[i]->setObjectName(("finish_kind_" + std::to_string(i)).c_str());
        kinds->addButton(kinds_[i], i);
        // Kind i stands in row i: the choice list is beside kind 0, and rate line i beside kind i
        // + 1.
        grid->addWidget(kinds_[i], i, 0);
    }
    choice_ = text_combo_box(CondTexts::finish_choices(), "finish_choice");
    grid->addWidget(choice_, 0, 1);
    for (int i = 0; i < 3; ++i) {
        rates_[i] = new QLineEdit;
        rates_[i]->setObjectName(("rate_" + std::to_string(i)).c_str());
        // Three characters are enough for 100; the form checks the value itself on OK.
        rates_[i]->setMaxLength(3);
        comparisons_[i] = text_combo_box(CondTexts::comparisons(), ("comparison_" + std::to_string(i)).c_str());
        auto *line = new QHBoxLayout;
        line->addWidget(rates_[i]);
        line->addWidget(new QLabel(to_qstring(CondTexts::percent())));
        line->addWidget(comparisons_[i]);
        grid->addLayout(line, i + 1, 1);
    }
    top->addLayout(grid);
    top->addWidget(ok_cancel(this));

    on_->setChecked(form_.on);
    kinds_[static_cast<std::size_t>(form_.radio)]->setChecked(true);
    choice_->setCurrentIndex(form_.choice);
    for (int i = 0; i < 3; ++i) {
        rates_[i]->setText(to_qstring(form_.rate[i]));
        comparisons_[i]->setCurrentIndex(form_.comparison[i]);
    }
    // Called directly, as the connections made below would not report the state that was just set.
    enable();
    connect(on_, &QCheckBox::toggled, this, [this] { enable(); });
    connect(kinds, &QButtonGroup::idClicked, this, [this](int) { enable(); });
}

// Takes all the controls, disabled ones too, so the values of a kind that is not selected are kept
// in the form.
void CFinishCondDlg::take_controls()
{
    form_.on = on_->isChecked();
    for (int i = 0; i < 4; ++i)
        if (kinds_[i]->isChecked())
            form_.radio = i;
    form_.choice = choice_->currentIndex();
    for (int i = 0; i < 3; ++i) {
        form_.rate[i] = qv::from_qstring(rates_[i]->text());
        form_.comparison[i] = comparisons_[i]->currentIndex();
    }
}

// Also refreshes the form, since controls_enabled() answers from it. Number 0 is the choice list
// and 1 to 3 are the rate lines, hence the i + 1. The radio buttons depend on the main check box
// alone.
void CFinishCondDlg::enable()
{
    take_controls();
    for (QRadioButton *r : kinds_)
        r->setEnabled(form_.on);
    choice_->setEnabled(form_.controls_enabled(0));
    for (int i = 0; i < 3; ++i) {
        rates_[i]->setEnabled(form_.controls_enabled(i + 1));
        comparisons_[i]->setEnabled(form_.controls_enabled(i + 1));
    }
}

// A refused percentage leaves the dialog open with the typed texts, after the message.
void CFinishCondDlg::accept()
{
    take_controls();
    if (!form_.ok()) {
        tell(CondTexts::percent_range());
        return;
    }
    QDialog::accept();
}

// ---- 4008 ------------------------------------------------------------------------------

CSameCondDlg::CSameCondDlg(int target_kind, char *record, QWidget *parent)
    : CondDialog(parent), form_(target_kind, record)
{
    setWindowTitle(to_qstring(CondTexts::same_caption()));
    auto *top = new QVBoxLayout(this);
    TextList names = CondTexts::same_boxes();
    for (int i = 0; i < 3; ++i) {
        boxes_[i] = text_check_box(names[i], ("same_" + std::to_string(i)).c_str());
        boxes_[i]->setChecked(form_.checked[i]);
        // Asked once for each box, as no box here affects another and no signal is connected.
        boxes_[i]->setEnabled(form_.enabled(i));
        top->addWidget(boxes_[i]);
    }
    top->addWidget(ok_cancel(this));
}

// The boxes go to the form first, then the form's ok() runs. There is no input that could be
// refused, so the dialog closes in every case.
void CSameCondDlg::accept()
{
    for (int i = 0; i < 3; ++i)
        form_.checked[i] = boxes_[i]->isChecked();
    form_.ok();
    QDialog::accept();
}

// ---- 4000, 4002, 4003, 4004 ------------------------------------------------------------------

CAttrDlg::CAttrDlg(int target_kind, char *record, QWidget *parent)
    : CondDialog(parent), kind_(target_kind), form_(target_kind, record)
{
    setWindowTitle(to_qstring(CondTexts::attr_caption(kind_)));
    auto *top = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The index i joins the form's items, the texts of this kind and the grid rows.
    for (std::size_t i = 0; i < form_.items.size(); ++i) {
        CheckGroup g = check_group(CondTexts::attr_group(kind_, static_cast<int>(i)),
                                   CondTexts::attr_boxes(kind_, static_cast<int>(i)), "item" + std::to_string(i), grid,
                                   static_cast<int>(i));
        g.group->setChecked(form_.items[i].checked);
        // The loop counts the boxes made from the texts but indexes the form's boxes without a
        // check, so the text list of a group must not be longer than its list of bits in the spec.
        for (std::size_t b = 0; b < g.boxes.size(); ++b) {
            g.boxes[b]->setChecked(form_.items[i].boxes[b]);
            g.boxes[b]->setEnabled(form_.boxes_enabled(i));
        }
        // The lambda holds its own copy of the widget pointers, because g is local to this pass of
        // the loop. It changes the widgets only; the form is not updated until OK.
        connect(g.group, &QCheckBox::toggled, this, [boxes = g.boxes](bool on) {
            for (QCheckBox *b : boxes)
                b->setEnabled(on);
        });
        items_.push_back(g);
    }
    top->addLayout(grid);
    auto *fields = new QGridLayout;
    for (std::size_t i = 0; i < form_.names.size(); ++i) {
        auto *edit = new QLineEdit(to_qstring(form_.names[i]));
        edit->setObjectName(("name" + std::to_string(i)).c_str());
        QPushButton *pick_button = text_button(CondTexts::pick_button(), ("pick" + std::to_string(i)).c_str());
        fields->addWidget(new QLabel(to_qstring(CondTexts::attr_name(kind_, static_cast<int>(i)))), static_cast<int>(i),
                          0);
        fields->addWidget(edit, static_cast<int>(i), 1);
        fields->addWidget(pick_button, static_cast<int>(i), 2);
        // i is captured by value, so each button keeps the index of its own field.
        connect(pick_button, &QPushButton::clicked, this, [this, i] { pick(i); });
        names_.push_back(edit);
    }
    top->addLayout(fields);
    top->addWidget(ok_cancel(this));
}

// Opens the picker with the text now in the edit as its filter. Cancel leaves the edit alone, and
// so in effect does OK with no name selected, since the result is then the filter itself. The form
// sees the new text only in take_controls().
void CAttrDlg::pick(std::size_t field)
{
    CCondNameListDlg d(form_.spec().names[field].picker_kind, qv::from_qstring(names_[field]->text()),
                       qv::cond::library_names, this);
    if (run_dialog(d) == QDialog::Accepted)
        names_[field]->setText(to_qstring(d.result()));
}

// Items, boxes and names were added in the form's order, so equal indexes belong together. Boxes
// of an unchecked group are copied too; form_.ok() leaves them out.
void CAttrDlg::take_controls()
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        form_.items[i].checked = items_[i].group->isChecked();
        for (std::size_t b = 0; b < items_[i].boxes.size(); ++b)
            form_.items[i].boxes[b] = items_[i].boxes[b]->isChecked();
    }
    for (std::size_t i = 0; i < names_.size(); ++i)
        form_.names[i] = qv::from_qstring(names_[i]->text());
}

// The only place where this dialog writes the record: the form's constructor just reads it, and
// the pickers change only the edits. Cancel therefore leaves the record as it was.
void CAttrDlg::accept()
{
    take_controls();
    form_.ok();
    QDialog::accept();
}

// ---- 4001 and the name dialog --------------------------------------------------------------------

CCondNameListDlg::CCondNameListDlg(int kind, const std::string &filter, const NameSource &source, QWidget *parent)
    : QDialog(parent), picker_(filled_picker(kind, filter, source))
{
    // The names have already been read at this point, in the initialiser list, so the list and the
    // count below show one finished result.
    setWindowTitle(to_qstring(CondTexts::picker_caption()));
    auto *top = new QVBoxLayout(this);
    list_ = new QTreeWidget;
    list_->setObjectName("names");
    list_->setColumnCount(1);
    list_->setHeaderLabels({to_qstring(CondTexts::picker_column())});
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The rows keep the order of entries() and sorting is not switched on. result() relies on this
    // when it uses a row number as an index into the entries.
    for (const std::string &n : picker_.entries())
        list_->addTopLevelItem(new QTreeWidgetItem(QStringList{to_qstring(n)}));
    count_ = new QLabel(to_qstring(CondTexts::picker_count(static_cast<int>(picker_.entries().size()))));
    count_->setObjectName("count");
    top->addWidget(list_);
    top->addWidget(count_);
    top->addWidget(ok_cancel(this));
    // A double click on a name closes the dialog as OK does, with that name selected.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
}

// The current item alone is not enough, since an item can stay current after its selection is
// removed. Without a selected row, -1 makes the picker return the filter.
std::string CCondNameListDlg::result() const
{
    QTreeWidgetItem *item = list_->currentItem();
    int selected = item && item->isSelected() ? list_->indexOfTopLevelItem(item) : -1;
    return picker_.result(selected);
}

CCondNameDlg::CCondNameDlg(const std::string &name, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(to_qstring(CondTexts::name_caption()));
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(to_qstring(CondTexts::name_prompt())));
    edit_ = new QLineEdit(to_qstring(name));
    edit_->setObjectName("name");
    // The limit counts characters of the Qt string, not bytes of the converted text. A longer name
    // passed in is cut to it at once.
    edit_->setMaxLength(kNameChars);
    top->addWidget(edit_);
    top->addWidget(new QLabel(to_qstring(CondTexts::name_rule())));
    top->addWidget(ok_cancel(this));
}

// Gives the text as it stands, whichever way the dialog was closed, so the caller must look at the
// dialog's result first. An empty text is not refused here.
std::string CCondNameDlg::name() const { return qv::from_qstring(edit_->text()); }
