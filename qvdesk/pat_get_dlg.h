// CPatGetDlg, the betting-terminal acquisition dialog of command 32883
// (private to qvdesk) over PatGet: the five check boxes, the races to
// choose, OK with its three messages. pick_terminal_races is the main
// frame's terminal picker over it. ASCII only (Qt).
#ifndef QVDESK_PAT_GET_DLG_H
#define QVDESK_PAT_GET_DLG_H

#include "qvdesk/pat_get.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace qv::desk {

class CMainFrame;
struct TerminalFetch;

class CPatGetDlg : public QDialog {
public:
    explicit CPatGetDlg(QWidget *parent);
    ~CPatGetDlg() override;

    // The days to offer (below 1: no dialog).
    int Prepare();
    // 1 when the choice was accepted, 2 when cancelled.
    int DoModal();
    bool OnInitDialog();
    void OnOK();

    PatGet &model() { return model_; }
    // 1038 the races, 1091 to 1095 the check boxes, 1 OK, 2 Cancel.
    QWidget *control(int id) const;

private:
    PatGet model_;
    std::map<int, QCheckBox *> checks_;
    QTreeWidget *list_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

// The acquisition dialog as command 32883 runs it: -1 when no race can be
// offered, 0 when cancelled, 1 with the choice in the request.
int pick_terminal_races(CMainFrame &main, TerminalFetch &request);

} // namespace qv::desk

#endif
