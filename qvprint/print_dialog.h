// The main dialog of the newspaper print front end on Qt, thin over
// PrintFront: the year combo, the race-day and racecourse lists, the race
// list, the print list with its count, and the buttons with PrintFront's
// enable rules; the run button prints through print_news with the options last read or
// confirmed. Tests replace the options dialog's modal run with a driver.
// ASCII only: every text comes from PrintTexts.
// Private to qvprint and its tests.
#ifndef QVPRINT_PRINT_DIALOG_H
#define QVPRINT_PRINT_DIALOG_H

#include "qvprint/news_options.h"
#include "qvprint/print_front.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace qv::print {

class OptionsDialog;

// The dialog's placement from "Settings"/"WindowPos" of the profile file:
// the stored position with the dialog's current size, brought onto the
// screens present (a left edge beyond the screen puts the right edge on the
// screen's); false, and the dialog untouched, when none is stored.
bool restore_dialog_placement(QWidget &dialog, const char *profile_file);

class PrintDialog : public QDialog {
public:
    PrintDialog(PrintFront &front, NewsPrinter &printer, QWidget *parent = nullptr);

    QComboBox *years() const { return years_; }
    QListWidget *days() const { return days_; }
    QListWidget *courses() const { return courses_; }
    QLabel *meeting() const { return meeting_; }
    QTreeWidget *races() const { return races_; }
    QTreeWidget *items() const { return items_; }
    QLabel *count() const { return count_; }
    // By control id: 1025, 1026, 1007, 1008, 1013, 1003, 1001, 1002, 2.
    QPushButton *button(int id) const;
    const NewsOptions &options() const { return options_; }

    // Runs the options dialog instead of exec (tests): true for OK.
    std::function<bool(OptionsDialog &)> options_driver;

    void select_all_races(bool select);
    void add_selected();
    void remove_selected();
    void remove_all();
    void edit_options();
    void run();
    // The window's own menu (a right click on the dialog): the version
    // item, command 16, which a desktop's window menu cannot carry here.
    QMenu *window_menu() const { return window_menu_; }

protected:
    void done(int result) override;

private:
    void fill_years();
    void fill_days();
    void fill_courses();
    void fill_races();
    void show_count();
    void refresh_commands();
    void refresh_items(int select);

    PrintFront &front_;
    QMenu *window_menu_ = nullptr;
    NewsPrinter &printer_;
    NewsOptions options_;
    QComboBox *years_;
    QListWidget *days_;
    QListWidget *courses_;
    QLabel *meeting_;
    QTreeWidget *races_;
    QTreeWidget *items_;
    QLabel *count_;
    QPushButton *select_all_, *deselect_, *add_, *remove_, *remove_all_, *options_button_, *printer_setup_, *run_,
        *close_;
};

} // namespace qv::print

#endif
