// The agent dialog: thin Qt over AgentModel. It shows the model's state,
// hands the user's changes back, and runs the model's operations with the
// messages and sub-dialogs around them.
// Private to qvcond and its tests.
//
// Files that include this header pull in Qt and compile with UTF-8 literals,
// so they hold ASCII only (docs/architecture.md).
#ifndef QVCOND_AGENT_DIALOG_H
#define QVCOND_AGENT_DIALOG_H

#include "qvcond/agent_model.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class CAgentDlg : public QDialog {
public:
    // modal: run by exec() (closing ends it); else shown, and closing
    // destroys it.
    CAgentDlg(std::unique_ptr<qv::cond::AgentModel> model, bool modal, QWidget *parent = nullptr);

    // Lists the saved sets, loads the last one and shows it.
    void start();
    qv::cond::AgentModel &model() { return *model_; }
    // Close, Escape and the window's close: a modeless dialog deletes itself.
    void reject() override;

protected:
    // The messages, questions and modal sub-dialogs (tests answer them).
    virtual void tell(std::string_view text);
    virtual bool ask(std::string_view text);
    virtual std::optional<std::string> ask_name(const std::string &previous);
    virtual int run_dialog(QDialog &dialog);

private:
    void show_state();
    void show_runners();
    void take_edits();
    void enable();
    void on_set_selected(int row);
    void on_attributes();
    void on_results();
    void on_save();
    void on_delete();
    void on_search();
    void on_close();

    std::unique_ptr<qv::cond::AgentModel> model_;
    bool modal_;
    bool showing_ = false;
    QListWidget *sets_ = nullptr;
    QComboBox *kind_ = nullptr, *interval_unit_ = nullptr;
    QCheckBox *results_ = nullptr, *interval_ = nullptr, *comment_ = nullptr;
    QLineEdit *interval_count_ = nullptr, *comment_text_ = nullptr;
    QPushButton *attributes_ = nullptr, *results_button_ = nullptr, *delete_ = nullptr, *save_ = nullptr,
                *search_ = nullptr, *undo_ = nullptr, *close_ = nullptr;
    QTreeWidget *runners_ = nullptr;
    QProgressBar *progress_ = nullptr;
};

#endif
