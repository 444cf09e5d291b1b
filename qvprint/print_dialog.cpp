// The main dialog of the newspaper print front end on Qt.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. Every
// text comes from PrintTexts and crosses into Qt through qv::to_qstring.
#include "qvprint/print_dialog.h"

#include "qvprint/options_dialog.h"
#include "qvprint/print_texts.h"
#include "platform/qt_placement.h"
#include "platform/qt_text.h"
#include "platform/qt_version_menu.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

namespace qv::print {

namespace {

// Shows the choice of races and the print list as widgets, while PrintFront holds the data behind
// them. A choice runs down a chain of year, day, racecourse and races: the front is told first and
// selects the first entry of the levels below, then the lists below are refilled with their
// signals blocked. Widgets and front refer to entries by row number, so a list must be refilled
// when the front's data changes. Refills and selection changes end in refresh_commands, which sets
// the buttons. run passes the options and the collected codes to print_news.
QPushButton *make_button(int id, QWidget *parent)
{
    auto *b = new QPushButton(to_qstring(PrintTexts::control(id)), parent);
    // Buttons in a QDialog are auto-default otherwise, and Enter in a list could then press one of
    // them.
    b->setAutoDefault(false);
    return b;
}

// Rows come out in ascending order, whatever order they were clicked in.
std::vector<int> selected_rows(const QTreeWidget *tree)
{
    std::vector<int> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// Holds the wait cursor for a scope. Qt stacks override cursors, so each set needs its restore,
// and the destructor gives it on early returns too.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

bool restore_dialog_placement(QWidget &dialog, const char *profile_file)
{
    WindowPlacement placement;
    if (!LoadWindowPlacement(placement, profile_file, "WindowPos"))
        return false;
    QSize size = dialog.size();
    // Only the stored corner counts: with left 100 and a dialog 640 wide the right edge becomes
    // 740, whatever right edge was stored.
    placement.normal.right = placement.normal.left + size.width();
    placement.normal.bottom = placement.normal.top + size.height();
    apply_window_placement(dialog, placement);
    return true;
}

// front and printer are kept as references and must outlive the dialog. The widgets are built
// first, then connected, then filled.
PrintDialog::PrintDialog(PrintFront &front, NewsPrinter &printer, QWidget *parent)
    : QDialog(parent), front_(front), printer_(printer), options_(read_options())
{
    setWindowTitle(to_qstring(PrintTexts::title()));
    window_menu_ =
        add_version_menu(*this, {std::string(PrintTexts::about_item()), std::string(PrintTexts::about_caption()),
                                 std::string(PrintTexts::product()) + "\n" + std::string(PrintTexts::version())});
    QFont fixed("IPAGothic");
    fixed.setPointSize(9);
    auto *layout = new QGridLayout(this);

    auto *choice = new QGroupBox(to_qstring(PrintTexts::control(10)), this);
    auto *cg = new QGridLayout(choice);
    years_ = new QComboBox(choice);
    days_ = new QListWidget(choice);
    days_->setFont(fixed);
    courses_ = new QListWidget(choice);
    meeting_ = new QLabel(choice);
    races_ = new QTreeWidget(choice);
    races_->setColumnCount(3);
    races_->setHeaderLabels({to_qstring(PrintTexts::control(20)), to_qstring(PrintTexts::control(21)),
                             to_qstring(PrintTexts::control(22))});
    races_->setRootIsDecorated(false);
    races_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    races_->setSelectionBehavior(QAbstractItemView::SelectRows);
    races_->setColumnWidth(0, 20);
    races_->setColumnWidth(1, 260);
    select_all_ = make_button(1025, choice);
    deselect_ = make_button(1026, choice);
    add_ = make_button(1007, choice);
    cg->addWidget(new QLabel(to_qstring(PrintTexts::control(1000)), choice), 0, 0);
    cg->addWidget(years_, 1, 0);
    cg->addWidget(new QLabel(to_qstring(PrintTexts::control(1021)), choice), 2, 0);
    cg->addWidget(days_, 3, 0);
    cg->addWidget(new QLabel(to_qstring(PrintTexts::control(1023)), choice), 0, 1);
    cg->addWidget(courses_, 1, 1, 3, 1);
    cg->addWidget(new QLabel(to_qstring(PrintTexts::control(1004)), choice), 0, 2);
    cg->addWidget(meeting_, 0, 3);
    cg->addWidget(races_, 1, 2, 3, 2);
    cg->addWidget(select_all_, 4, 2);
    cg->addWidget(deselect_, 4, 3);
    cg->addWidget(add_, 5, 2, 1, 2);
    layout->addWidget(choice, 0, 0, 1, 2);

    auto *list = new QGroupBox(to_qstring(PrintTexts::control(11)), this);
    auto *lg = new QGridLayout(list);
    items_ = new QTreeWidget(list);
    items_->setColumnCount(1);
    items_->setHeaderLabels({to_qstring(PrintTexts::control(23))});
    items_->setRootIsDecorated(false);
    items_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    items_->setFont(fixed);
    count_ = new QLabel(list);
    remove_ = make_button(1008, list);
    remove_all_ = make_button(1013, list);
    lg->addWidget(new QLabel(to_qstring(PrintTexts::control(1006)), list), 0, 0);
    lg->addWidget(count_, 0, 1);
    lg->addWidget(items_, 1, 0, 1, 2);
    lg->addWidget(remove_, 2, 0);
    lg->addWidget(remove_all_, 2, 1);
    layout->addWidget(list, 1, 0, 1, 2);

    options_button_ = make_button(1003, this);
    printer_setup_ = make_button(1001, this);
    printer_setup_->setVisible(false);
    printer_setup_->setEnabled(false);
    run_ = make_button(1002, this);
    close_ = make_button(2, this);
    auto *row = new QHBoxLayout;
    row->addWidget(options_button_);
    row->addStretch();
    row->addWidget(run_);
    row->addWidget(close_);
    layout->addLayout(row, 2, 0, 1, 2);

    // The front must move before the refill, because fill_days reads the days of the year it now
    // holds.
    connect(years_, &QComboBox::currentIndexChanged, this, [this](int i) {
        front_.choose_year(i);
        fill_days();
    });
    connect(days_, &QListWidget::currentRowChanged, this, [this](int d) {
        // Row -1 means no current row, which is no choice to pass on.
        if (d < 0)
            return;
        front_.choose_day(d);
        fill_courses();
    });
    connect(courses_, &QListWidget::currentRowChanged, this, [this](int k) {
        if (k < 0)
            return;
        front_.choose_course(k);
        fill_races();
    });
    connect(races_, &QTreeWidget::itemSelectionChanged, this, &PrintDialog::refresh_commands);
    connect(items_, &QTreeWidget::itemSelectionChanged, this, &PrintDialog::refresh_commands);
    // Adds the whole selection, not just the row clicked.
    connect(races_, &QTreeWidget::itemDoubleClicked, this, [this] { add_selected(); });
    connect(select_all_, &QPushButton::clicked, this, [this] { select_all_races(true); });
    connect(deselect_, &QPushButton::clicked, this, [this] { select_all_races(false); });
    connect(add_, &QPushButton::clicked, this, &PrintDialog::add_selected);
    connect(remove_, &QPushButton::clicked, this, &PrintDialog::remove_selected);
    connect(remove_all_, &QPushButton::clicked, this, &PrintDialog::remove_all);
    connect(options_button_, &QPushButton::clicked, this, &PrintDialog::edit_options);
    connect(run_, &QPushButton::clicked, this, &PrintDialog::run);
    connect(close_, &QPushButton::clicked, this, &PrintDialog::reject);

    // Comes last because the fill runs down to refresh_commands, which reads both trees and sets
    // the buttons.
    fill_years();
    show_count();
}

QPushButton *PrintDialog::button(int id) const
{
    switch (id) {
    case 1025: return select_all_;
    case 1026: return deselect_;
    case 1007: return add_;
    case 1008: return remove_;
    case 1013: return remove_all_;
    case 1003: return options_button_;
    case 1001: return printer_setup_;
    case 1002: return run_;
    case 2: return close_;
    default: return nullptr;
    }
}

void PrintDialog::fill_years()
{
    // Adding the first item to an empty combo makes it current, and the signal would run the year
    // handler in the middle of the fill.
    QSignalBlocker block(years_);
    years_->clear();
    for (const std::string &t : front_.year_texts())
        years_->addItem(to_qstring(t));
    years_->setCurrentIndex(years_->count() ? 0 : -1);
    // The blocked signal did not reach the front, so the year is chosen here. With no years, index
    // 0 is out of range and the front empties its lists.
    front_.choose_year(0);
    fill_days();
}

void PrintDialog::fill_days()
{
    {
        // The front has already chosen day 0, so row 0 is marked without a signal; otherwise the
        // day would be chosen and the lists below filled a second time.
        QSignalBlocker block(days_);
        days_->clear();
        for (const std::string &t : front_.days())
            days_->addItem(to_qstring(t));
        if (days_->count())
            days_->setCurrentRow(0);
    }
    fill_courses();
}

void PrintDialog::fill_courses()
{
    {
        // Row 0 matches the course the front chose with the day. The blocker ends with this scope,
        // before the races are filled.
        QSignalBlocker block(courses_);
        courses_->clear();
        for (const std::string &t : front_.courses())
            courses_->addItem(to_qstring(t));
        if (courses_->count())
            courses_->setCurrentRow(0);
    }
    fill_races();
}

void PrintDialog::fill_races()
{
    {
        QSignalBlocker block(races_);
        races_->clear();
        for (const RaceRow &r : front_.races()) {
            auto *item = new QTreeWidgetItem(races_);
            item->setText(0, to_qstring(r.number));
            item->setText(1, to_qstring(r.name));
            item->setText(2, to_qstring(r.distance));
            item->setTextAlignment(0, Qt::AlignCenter);
            item->setTextAlignment(2, Qt::AlignCenter);
        }
    }
    meeting_->setText(to_qstring(front_.meeting()));
    refresh_commands();
}

void PrintDialog::select_all_races(bool select)
{
    // Signals stay on here, so the commands may be refreshed during the loop; the call after it
    // settles the final state.
    for (int i = 0; i < races_->topLevelItemCount(); ++i)
        races_->topLevelItem(i)->setSelected(select);
    refresh_commands();
    races_->setFocus();
}

void PrintDialog::add_selected()
{
    front_.add(selected_rows(races_));
    // The selection in the race list stays, and the front does not look for duplicates, so adding
    // again appends the same races again.
    refresh_items(-1);
}

void PrintDialog::remove_selected()
{
    WaitCursor wait;
    // The front answers with the row to select next, or -1 once the list is empty.
    int select = front_.remove(selected_rows(items_));
    refresh_items(select);
}

void PrintDialog::remove_all()
{
    WaitCursor wait;
    if (front_.count() == 0)
        return;
    front_.remove_all();
    refresh_items(-1);
    races_->setFocus();
}

void PrintDialog::edit_options()
{
    // Starts from the values stored in the key, not from options_, so a change made there since
    // the last read is shown.
    OptionsDialog dialog(read_options(), this);
    bool ok = options_driver ? options_driver(dialog) : dialog.exec() == QDialog::Accepted;
    options_ = dialog.options();
    if (!ok) {
        // After a cancel, options_ is what the key holds now.
        options_ = read_options();
        return;
    }
    // options_ already has the confirmed values, so the next run uses them even if the key cannot
    // be opened for writing.
    write_options(options_);
}

void PrintDialog::run()
{
    WaitCursor wait;
    // The block holds the codes back to back and must stay alive until print_news returns.
    qv::Block codes = front_.codes();
    if (!codes) {
        QMessageBox::warning(this, windowTitle(), to_qstring(PrintTexts::no_memory()));
        return;
    }
    print_news(options_, this, front_.count(), codes.data(), printer_);
}

void PrintDialog::refresh_items(int select)
{
    {
        QSignalBlocker block(items_);
        items_->clear();
        for (const std::string &t : front_.item_texts())
            new QTreeWidgetItem(items_, QStringList{to_qstring(t)});
        if (select >= 0 && select < items_->topLevelItemCount())
            items_->topLevelItem(select)->setSelected(true);
    }
    show_count();
}

void PrintDialog::show_count()
{
    count_->setText(to_qstring(PrintTexts::count(front_.count())));
    // Remove, remove all and run depend on the count, so they are set again with it.
    refresh_commands();
}

void PrintDialog::refresh_commands()
{
    Commands c =
        front_.commands(static_cast<int>(selected_rows(races_).size()), static_cast<int>(selected_rows(items_).size()));
    add_->setEnabled(c.add);
    deselect_->setEnabled(c.deselect);
    remove_->setEnabled(c.remove);
    remove_all_->setEnabled(c.remove_all);
    run_->setEnabled(c.run);
}

void PrintDialog::done(int result)
{
    // Accept, reject and closing the window all come through done. The front outlives the dialog,
    // so its print list is emptied here.
    front_.remove_all();
    QDialog::done(result);
}

} // namespace qv::print
