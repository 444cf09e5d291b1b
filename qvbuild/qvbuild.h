// qvbuild: the theory construction dialog (3011) for its host,
// the theory editor.
//
// Contract:
// - Construct the dialog (with the host's window as parent for a rebuild);
//   the constructor reads the host's profile (Sorahane\Fudo\qvtheory).
// - Set m_pHorseDB to the open database (borrowed, must outlive the dialog).
// - For a rebuild: m_NoItem 1 in every byte but 0 at n - 1 for each item n of
//   the theory, m_nTheoryCode and m_strTheoryTitle (CP932) to the theory's,
//   m_bRebuild = 1.
// - m_pServices, when set, gets the dialog on its allow-list while a run
//   keeps the processing window open, so that its abort button works.
// - DoModal; its result means nothing. Afterwards reload the theory list:
//   the dialog may have stored theories.
// - The destructor writes the profile ("mth", "mthauto"; "items" outside a
//   rebuild).
// One thread: a run stays in the button's handler and pumps events.
// ASCII only (Qt).
#ifndef QVBUILD_QVBUILD_H
#define QVBUILD_QVBUILD_H

#include <memory>
#include <string>

class QWidget;
class ZHorseDB;

namespace qv {
class QtServices;
}

namespace qv::build {
class MthDialog;
struct ConstructSettings;
// The profile key of the host program.
inline constexpr const char *kHostKey = "Sorahane\\Fudo\\qvtheory";
// The host's profile file.
std::string host_profile();
} // namespace qv::build

class CMthDlg {
public:
    explicit CMthDlg(QWidget *parent = nullptr);
    virtual ~CMthDlg();
    CMthDlg(const CMthDlg &) = delete;
    CMthDlg &operator=(const CMthDlg &) = delete;

    virtual int DoModal();
    // The dialog while DoModal runs, else null (for tests).
    qv::build::MthDialog *dialog() const { return dialog_; }

    ZHorseDB *m_pHorseDB = nullptr;
    char m_NoItem[256];
    int m_nTheoryCode = -1;
    std::string m_strTheoryTitle;
    int m_bRebuild = 0;
    qv::QtServices *m_pServices = nullptr;

private:
    QWidget *parent_;
    std::unique_ptr<qv::build::ConstructSettings> settings_;
    qv::build::MthDialog *dialog_ = nullptr;
};

#endif
