// The scratch and jockey-change dialog (private to qvdesk): CScratchDlg
// over ScratchEntries, one row per runner, the scratch and change boxes, the
// jockey button (the picker CJockeySelectDlg), the set button and OK, which keeps
// the dialog open with a message when the store fails. ASCII only (Qt).
#ifndef QVDESK_SCRATCH_DLG_H
#define QVDESK_SCRATCH_DLG_H

#include "qvdesk/scratch_entries.h"
#include "qvutil/qvutil.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class ZDenma;

namespace qv::desk {

class CJockeySelectDlg : public QDialog {
public:
    explicit CJockeySelectDlg(QWidget *parent);
    ~CJockeySelectDlg() override;
    int DoModal();
    QTreeWidget *list() const { return list_; }
    QPushButton *ok_button() const { return ok_; }
    // The chosen jockey's record (257 bytes, blanks until chosen).
    const std::array<char, 257> &chosen() const { return chosen_; }
    void OnOK();

private:
    qv::Block jockeys_;
    std::array<char, 257> chosen_;
    QTreeWidget *list_ = nullptr;
    QPushButton *ok_ = nullptr;
};

class CScratchDlg : public QDialog {
public:
    CScratchDlg(QWidget *parent, ZDenma &card);
    ~CScratchDlg() override;
    // 1 (IDOK) when the entries were stored, else 2.
    int DoModal();

    ScratchEntries &entries() { return entries_; }
    QTreeWidget *list() const { return list_; }
    QCheckBox *scratch_box() const { return scratch_; }
    QCheckBox *change_box() const { return change_; }
    QLineEdit *jockey_edit() const { return edit_; }
    QPushButton *jockey_button() const { return jockey_; }
    QPushButton *set_button() const { return set_; }
    QPushButton *ok_button() const { return ok_; }

    // The jockey picker as the jockey button runs it (tests put in their own): the chosen
    // record, or false when cancelled.
    using JockeyPicker = std::function<bool(QWidget *parent, std::array<char, 257> &chosen)>;
    static void set_jockey_picker(JockeyPicker picker);

private:
    void load_row();
    void show_ticks(const ScratchTicks &t);
    void choose_jockey();
    void on_set();
    void on_ok();

    ZDenma &card_;
    ScratchEntries entries_;
    QTreeWidget *list_ = nullptr;
    QCheckBox *scratch_ = nullptr;
    QCheckBox *change_ = nullptr;
    QLineEdit *edit_ = nullptr;
    QPushButton *jockey_ = nullptr;
    QPushButton *set_ = nullptr;
    QPushButton *ok_ = nullptr;
};

} // namespace qv::desk

#endif
