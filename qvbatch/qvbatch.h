// qvbatch: the batch prediction dialog (dialog 1000) for its host program.
//
// Contract:
// - The host opens the database (ZHorseDB), constructs the dialog, sets
//   m_pHorseDB (borrowed, must outlive the dialog) and, when the dialog is
//   its main window, m_bMainWindow = 1, then calls DoModal.
// - DoModal returns 1 when the user leaves by the end button or the close
//   box, and 0 at once when no user theory is stored (after the message).
// - While it is shown the dialog marks its window as program kind 4
//   (set_prop), and stores its placement as "Settings"/"WindowPos" of the
//   host's profile (Sorahane\Fudo\qvpredict) when it closes.
// - One thread. The run and the mail are synchronous and process no input.
// ASCII only (Qt); every text comes from the plain texts class.
#ifndef QVBATCH_QVBATCH_H
#define QVBATCH_QVBATCH_H

#include <QDialog>

#include <memory>

class ZHorseDB;

namespace qv::batch {
class BatchDialog;
}

class CRaceYosouAllDlg {
public:
    explicit CRaceYosouAllDlg(QWidget *parent = nullptr);
    virtual ~CRaceYosouAllDlg();
    CRaceYosouAllDlg(const CRaceYosouAllDlg &) = delete;
    CRaceYosouAllDlg &operator=(const CRaceYosouAllDlg &) = delete;

    virtual int DoModal();
    // The dialog itself (made by DoModal), for tests; null before.
    qv::batch::BatchDialog *dialog() const { return dialog_.get(); }

    int m_bMainWindow = 0;
    ZHorseDB *m_pHorseDB = nullptr;

private:
    QWidget *parent_;
    std::unique_ptr<qv::batch::BatchDialog> dialog_;
};

namespace qv::batch {
// The profile key of the host program.
inline constexpr const char *kHostKey = "Sorahane\\Fudo\\qvpredict";
} // namespace qv::batch

#endif
