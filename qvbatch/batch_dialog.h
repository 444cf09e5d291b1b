// The batch prediction dialog on Qt, thin over BatchModel, and the result
// dialog that shows and saves the result text. Tests derive from BatchDialog
// to answer its message boxes.
// ASCII only: every text comes from BatchTexts.
// Private to qvbatch and its tests.
#ifndef QVBATCH_BATCH_DIALOG_H
#define QVBATCH_BATCH_DIALOG_H

#include "qvbatch/batch_model.h"

#include <QDialog>

#include <map>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace qv::batch {

class BatchDialog : public QDialog, public BatchUi {
public:
    BatchDialog(ZHorseDB *db, bool main_window, QWidget *parent = nullptr,
                BatchModel::CalculatorFactory calculators = {});
    ~BatchDialog() override;

    // Loads the theories and the lists; false when no theory is stored (the
    // message has been shown).
    bool start();

    BatchModel &model() { return model_; }
    // The control of an id (the dialog's own ids), null for another id.
    QWidget *control(int id) const;
    QTreeWidget *race_list() const { return races_; }
    QTreeWidget *applied_list() const { return applied_; }
    QProgressBar *progress_bar() const { return bar_; }
    // The result dialog while it is shown by the view button, else null.
    class ResultDialog *result_dialog() const { return result_; }

    // BatchUi
    void message(std::string_view caption, std::string_view text) override;
    void show_progress(bool label, bool bar) override;
    void progress(std::string_view text, int percent) override;

    // The handlers of the buttons.
    void add_races();
    void delete_races();
    void delete_all();
    void run();
    void view_result();
    void set_options();
    void send_mail();
    void print_newspaper();
    void select_all(bool on);
    // In main-window mode the window's own menu (a right click on the
    // dialog) carries the version item, command 16, which a desktop's window
    // menu cannot carry here; null otherwise.
    QMenu *window_menu() const { return window_menu_; }

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fill_dates();
    void fill_courses();
    void fill_races();
    void fill_applied();
    void refresh();
    void restore_placement();
    void store_placement();

    BatchModel model_;
    bool main_window_;
    QMenu *window_menu_ = nullptr;
    bool marked_ = false;
    std::map<int, QWidget *> controls_;
    QComboBox *years_ = nullptr, *theories_ = nullptr;
    QListWidget *dates_ = nullptr, *courses_ = nullptr, *bets_ = nullptr;
    QLabel *heading_ = nullptr, *count_ = nullptr, *label_ = nullptr;
    QTreeWidget *races_ = nullptr, *applied_ = nullptr;
    QProgressBar *bar_ = nullptr;
    class ResultDialog *result_ = nullptr;
};

// The result dialog (1001): the text read-only, save and close.
class ResultDialog : public QDialog {
public:
    // Error boxes go through ui (the batch dialog).
    ResultDialog(const BatchModel &model, BatchUi &ui, QWidget *parent);
    QPlainTextEdit *text() const { return text_; }
    // Saves the text under the file name; false after the error box.
    bool save_to(const std::string &cp932_path);
    void save();

private:
    const BatchModel &model_;
    BatchUi &ui_;
    QPlainTextEdit *text_;
    QPushButton *save_;
};

} // namespace qv::batch

#endif
