// The Qt dialogs of the condition sets, thin over their plain classes: the
// results condition dialog with its two sub-dialogs, the four attribute
// dialogs, the name picker and the name dialog of a saved set. Each dialog
// shows its form's state, hands the user's changes back to it and closes
// when the form accepts them.
// Private to qvcond and its tests.
//
// Files that include this header pull in Qt and compile with UTF-8 literals,
// so they hold ASCII only (docs/architecture.md).
#ifndef QVCOND_COND_DIALOGS_H
#define QVCOND_COND_DIALOGS_H

#include "qvcond/attr_form.h"
#include "qvcond/cond_texts.h"
#include "qvcond/result_form.h"

#include <QDialog>

#include <array>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace qv::cond {

// A dialog whose messages and modal sub-dialogs a test can answer.
class CondDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    virtual void tell(std::string_view text);
    virtual int run_dialog(QDialog &dialog) { return dialog.exec(); }
};

// Controls showing a text of CondTexts, named for the tests.
QPushButton *text_button(std::string_view text, const char *name);
QCheckBox *text_check_box(std::string_view text, const char *name);
QComboBox *text_combo_box(TextList items, const char *name);

// A group check box with the value boxes it enables.
struct CheckGroup {
    QCheckBox *group = nullptr;
    std::vector<QCheckBox *> boxes;
};

} // namespace qv::cond

// 4005: the results condition.
class CResultCondDlg : public qv::cond::CondDialog {
public:
    CResultCondDlg(int target_kind, const char *card, char *record, qv::cond::ResultSources sources,
                   QWidget *parent = nullptr);
    qv::cond::ResultForm &form() { return form_; }
    void accept() override;

private:
    void show_form();
    void take_controls();
    void enable();
    void on_finish();
    void on_same();
    void on_replace();

    qv::cond::ResultForm form_;
    std::array<QRadioButton *, 4> modes_{};
    QDateEdit *from_ = nullptr, *to_ = nullptr, *year_ = nullptr;
    std::array<qv::cond::CheckGroup, qv::cond::kResultGroups> groups_{};
    QComboBox *venue_ = nullptr, *first_kai_ = nullptr, *first_day_ = nullptr, *last_kai_ = nullptr,
              *last_day_ = nullptr;
    std::array<QRadioButton *, 3> grades_{};
    QComboBox *race_name_ = nullptr, *period_ = nullptr;
    QCheckBox *distance_ = nullptr;
    QLineEdit *distance_from_ = nullptr, *distance_to_ = nullptr;
    QPushButton *finish_ = nullptr, *same_ = nullptr, *same_as_card_ = nullptr, *ok_ = nullptr;
    QCheckBox *replace_ = nullptr;
    bool showing_ = false;
};

// 4009: the finishing position or rate.
class CFinishCondDlg : public qv::cond::CondDialog {
public:
    explicit CFinishCondDlg(char *record, QWidget *parent = nullptr);
    qv::cond::FinishForm &form() { return form_; }
    void accept() override;

private:
    void take_controls();
    void enable();

    qv::cond::FinishForm form_;
    QCheckBox *on_ = nullptr;
    std::array<QRadioButton *, 4> kinds_{};
    QComboBox *choice_ = nullptr;
    std::array<QLineEdit *, 3> rates_{};
    std::array<QComboBox *, 3> comparisons_{};
};

// 4008: runs of the same jockey, horse or stable.
class CSameCondDlg : public qv::cond::CondDialog {
public:
    CSameCondDlg(int target_kind, char *record, QWidget *parent = nullptr);
    qv::cond::SameForm &form() { return form_; }
    void accept() override;

private:
    qv::cond::SameForm form_;
    std::array<QCheckBox *, 3> boxes_{};
};

// 4000, 4002, 4003, 4004: the attributes of the target kind.
class CAttrDlg : public qv::cond::CondDialog {
public:
    CAttrDlg(int target_kind, char *record, QWidget *parent = nullptr);
    qv::cond::AttrForm &form() { return form_; }
    void accept() override;

protected:
    // The picker of a name field; its result goes into the edit on OK.
    virtual void pick(std::size_t field);

private:
    void take_controls();
    int kind_;
    qv::cond::AttrForm form_;
    std::vector<qv::cond::CheckGroup> items_;
    std::vector<QLineEdit *> names_;
};

class CHorseAttrDlg : public CAttrDlg {
public:
    explicit CHorseAttrDlg(char *record, QWidget *parent = nullptr) : CAttrDlg(0, record, parent) {}
};
class CSireAttrDlg : public CAttrDlg {
public:
    explicit CSireAttrDlg(char *record, QWidget *parent = nullptr) : CAttrDlg(1, record, parent) {}
};
class CJockeyAttrDlg : public CAttrDlg {
public:
    explicit CJockeyAttrDlg(char *record, QWidget *parent = nullptr) : CAttrDlg(2, record, parent) {}
};
class CStableAttrDlg : public CAttrDlg {
public:
    explicit CStableAttrDlg(char *record, QWidget *parent = nullptr) : CAttrDlg(3, record, parent) {}
};

// 4001: picks a name of a kind, filtered by the edit's text.
class CCondNameListDlg : public QDialog {
public:
    CCondNameListDlg(int kind, const std::string &filter, const qv::cond::NameSource &source = qv::cond::library_names,
                     QWidget *parent = nullptr);
    // The selected name, or the filter when none is selected.
    std::string result() const;

private:
    qv::cond::NamePicker picker_;
    QTreeWidget *list_ = nullptr;
    QLabel *count_ = nullptr;
};

// The name of a condition set to save (at most 32 characters).
class CCondNameDlg : public QDialog {
public:
    explicit CCondNameDlg(const std::string &name, QWidget *parent = nullptr);
    std::string name() const;

private:
    QLineEdit *edit_ = nullptr;
};

#endif
