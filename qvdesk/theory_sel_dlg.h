// CTheorySelDlg, the theory choice before a prediction that names no
// theory and before a re-prediction (private to qvdesk): the stored
// theories, the chosen one's items and weights, run and close. ASCII
// only (Qt).
#ifndef QVDESK_THEORY_SEL_DLG_H
#define QVDESK_THEORY_SEL_DLG_H

#include "qvdesk/theory_sel.h"

#include <QDialog>

#include <vector>

class QListWidget;
class ZTheories;

namespace qv::desk {

class CTheorySelDlg : public QDialog {
public:
    explicit CTheorySelDlg(QWidget *parent);
    ~CTheorySelDlg() override = default;
    // 1 OK (m_nTheory the chosen code), 2 closed, -1 no stored theory (after
    // its message).
    int DoModal();
    virtual void OnOK();

    ZTheories *m_pTheories = nullptr; // borrowed, set before DoModal
    int m_nTheory = -1;

protected:
    virtual bool OnInitDialog();
    void FillTheoryList(int select);
    void FillContentList(int index);

    QListWidget *list_ = nullptr;
    QListWidget *content_ = nullptr;
    std::vector<theorysel::Entry> entries_;
};

} // namespace qv::desk

#endif
