// CDenmaKaisaiDlg, the race pick by meeting day (private to qvdesk): the
// modal race-card search dialog (the race-result one for results) over RacePick:
// a year, a meeting day, a race of the day's up to three meetings, and
// the show button, which opens that race card or race result and leaves the dialog
// open. ASCII only (Qt).
#ifndef QVDESK_RACE_PICK_DLG_H
#define QVDESK_RACE_PICK_DLG_H

#include "qvdesk/open_request.h"
#include "qvdesk/race_pick.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace qv::desk {

class CMainFrame;

class CDenmaKaisaiDlg : public QDialog {
public:
    // message Denma or Race; date yyyymmdd to start at, or 0.
    CDenmaKaisaiDlg(QWidget *parent, CMainFrame &main, OpenMessage message, int date);
    ~CDenmaKaisaiDlg() override;

    // -1 without a search or a year range (no window); else the dialog's
    // result once it is closed.
    int DoModal();
    // Builds the dialog without running it (tests): false as DoModal's -1.
    bool Init();

    RacePick &pick() { return *pick_; }
    QComboBox *years() const { return years_; }
    QListWidget *days() const { return days_; }
    QTreeWidget *races(int i) const { return races_[i]; }
    QLabel *meeting(int i) const { return meetings_[i]; }
    QCheckBox *check_box() const { return check_; }
    QPushButton *show_button() const { return show_; }
    // The show button: opens the chosen race; the dialog stays open.
    void OnOK();

private:
    void fill_days();
    void fill_meetings();

    CMainFrame &main_;
    OpenMessage message_;
    std::unique_ptr<RacePick> pick_;
    QComboBox *years_ = nullptr;
    QListWidget *days_ = nullptr;
    QLabel *meetings_[3] = {};
    QTreeWidget *races_[3] = {};
    QCheckBox *check_ = nullptr;
    QPushButton *show_ = nullptr;
    bool filling_ = false;
};

} // namespace qv::desk

#endif
