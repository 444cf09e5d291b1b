// CYosouDlg, the prediction dialog (private to qvdesk): a theory, a year,
// a meeting day, a course and a race card over YosouPick; OK ends with the
// request key for the prediction window. ASCII only (Qt).
#ifndef QVDESK_YOSOU_DLG_H
#define QVDESK_YOSOU_DLG_H

#include "qvdesk/yosou_pick.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace qv::desk {

class CYosouDlg : public QDialog {
public:
    explicit CYosouDlg(QWidget *parent);
    ~CYosouDlg() override;

    // -1 without a year range, 0 without a stored theory (after the
    // message), else the dialog's result once closed (QDialog::Accepted on OK).
    int DoModal();
    // Builds the dialog without running it (tests): as YosouPick::start.
    int Init();

    // After OK: the request key.
    const std::string &key() const { return key_; }

    YosouPick &pick() { return *pick_; }
    QComboBox *theories() const { return theories_; }
    QComboBox *years() const { return years_; }
    QListWidget *days() const { return days_; }
    QListWidget *courses() const { return courses_; }
    QLabel *meeting() const { return meeting_; }
    QTreeWidget *races() const { return races_; }
    QCheckBox *check_box() const { return check_; }
    QPushButton *ok_button() const { return ok_; }
    // OK: nothing without a chosen race.
    void OnOK();

private:
    void fill_days();
    void fill_courses();
    void fill_races();

    std::unique_ptr<YosouPick> pick_;
    std::string key_;
    QComboBox *theories_ = nullptr;
    QComboBox *years_ = nullptr;
    QListWidget *days_ = nullptr;
    QListWidget *courses_ = nullptr;
    QLabel *meeting_ = nullptr;
    QTreeWidget *races_ = nullptr;
    QCheckBox *check_ = nullptr;
    QPushButton *ok_ = nullptr;
    bool filling_ = false;
};

} // namespace qv::desk

#endif
