// CDenmaPersonDlg, the race-card search by jockey and stable (private to
// qvdesk; command 32884) over DenmaPersons: a year, a meeting day, jockeys
// or stables, a person, one of the person's races of the day, and the show
// button, which opens that race card and leaves the dialog open. ASCII only
// (Qt).
#ifndef QVDESK_DENMA_PERSON_DLG_H
#define QVDESK_DENMA_PERSON_DLG_H

#include "qvdesk/denma_person.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace qv::desk {

class CMainFrame;

// A report list of race rows (or persons) of a fixed width: the columns of
// width 0 take what the others and the scroll bar leave. Also the
// acquisition dialog's list.
QTreeWidget *race_report_list(QWidget *parent, const std::vector<RaceColumn> &columns, int width);

class CDenmaPersonDlg : public QDialog {
public:
    CDenmaPersonDlg(QWidget *parent, CMainFrame &main);
    ~CDenmaPersonDlg() override;

    // -1 without a search or a year range; else the dialog's result.
    int DoModal();
    // Builds the dialog without running it (tests): false as DoModal's -1.
    bool OnInitDialog();

    DenmaPersons &persons() { return *persons_; }
    // 1045 years, 1037 days, 1038 the kind, 1039 persons, 1040 races, 1
    // show, 2 close.
    QWidget *control(int id) const;
    // The show button: opens the chosen race card.
    void OnOK();

private:
    void fill_days();
    void day_changed();
    void person_chosen(int index);

    CMainFrame &main_;
    std::unique_ptr<DenmaPersons> persons_;
    bool filling_ = false;
    QComboBox *years_ = nullptr;
    QListWidget *days_ = nullptr;
    QListWidget *kind_ = nullptr;
    QTreeWidget *people_ = nullptr;
    QTreeWidget *races_ = nullptr;
    QPushButton *show_ = nullptr;
    QPushButton *close_ = nullptr;
};

} // namespace qv::desk

#endif
