// CTokuRegDlg, the special-registration list (private to qvdesk): the modal
// dialog, one row per race with special registrations, and the show button
// (or a double click), which opens the race as a kind-22 window and leaves
// the dialog open. ASCII only (Qt).
#ifndef QVDESK_TOKUREG_DLG_H
#define QVDESK_TOKUREG_DLG_H

#include "qvutil/qvutil.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace qv::desk {

class CMainFrame;

class CTokuRegDlg : public QDialog {
public:
    CTokuRegDlg(QWidget *parent, CMainFrame &main);
    ~CTokuRegDlg() override;
    int DoModal();

    QTreeWidget *list() const { return list_; }
    QPushButton *show_button() const { return show_; }
    // The show button: the selected race's window; nothing without a selection.
    void OnOK();

private:
    CMainFrame &main_;
    qv::Block records_;
    QTreeWidget *list_ = nullptr;
    QPushButton *show_ = nullptr;
};

} // namespace qv::desk

#endif
