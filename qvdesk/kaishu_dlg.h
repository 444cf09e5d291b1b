// The recovery-rate run (private to qvdesk): CKaishuDlg, the theory choice
// that replays the chosen theory over the races of a race-search result,
// and CKaishuProgressDlg, the modeless progress dialog with elapsed and
// remaining time and its cancel button. The run stays on this thread; its
// callback paints the progress and pumps events, so that the cancel gets
// through and the run stops at its next race. ASCII only (Qt).
#ifndef QVDESK_KAISHU_DLG_H
#define QVDESK_KAISHU_DLG_H

#include "qvdesk/theory_sel_dlg.h"

#include <QDialog>

#include <memory>
#include <string>

class CFindPageFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class ZOutcomeKaishu;
class ZSearchDetailRace;
class ZTheory;

namespace qv::desk {

class CMainFrame;

class CKaishuProgressDlg : public QDialog {
public:
    explicit CKaishuProgressDlg(QWidget *parent);
    // One race's progress: static 1503, the bar, static 1504; painted now.
    void show_progress(const std::string &time_and_count, int percent, const char *text);
    QLabel *time_label() const { return time_; }
    QProgressBar *bar() const { return bar_; }
    QPushButton *cancel_button() const { return cancel_; }

protected:
    // The cancel button, Esc and closing only set the cancel flag; the
    // dialog stays.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    QProgressBar *bar_ = nullptr;
    QLabel *text_ = nullptr;
    QLabel *time_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

class CKaishuDlg : public CTheorySelDlg {
public:
    explicit CKaishuDlg(QWidget *parent);
    ~CKaishuDlg() override;

    // The race source, set before DoModal: the search-result window's race
    // search (borrowed) and its race count.
    ZSearchDetailRace *m_pRaceSource = nullptr;
    int m_nRaceCount = 0;

    // After IDOK: the finished run, which the caller owns from here on.
    std::unique_ptr<ZOutcomeKaishu> TakeKaishu();
    // The last run's result (0 done, 1 cancelled, -1 failed; -2 none yet)
    // and the last race its callback reported.
    int last_result() const { return last_result_; }
    int last_race() const;
    // Closing: not during a run (the progress dialog cancels it).
    void reject() override;
    // The progress dialog while a run goes on, else null.
    CKaishuProgressDlg *progress() const { return progress_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void closeEvent(QCloseEvent *event) override;

private:
    int Run(int theory);

    std::unique_ptr<ZOutcomeKaishu> m_pKaishu;
    CKaishuProgressDlg *progress_ = nullptr;
    int last_result_ = -2;
};

// One run under a progress dialog over parent, made for the run and shown
// as current meanwhile: the bet type and patterns of the options, the
// simulator over the packed codes, the dialog's callback; what exec gives
// (0 done, 1 cancelled, -1 failed).
int RunWithProgress(QWidget *parent, ZOutcomeKaishu &run, ZTheory *theory, const std::string &codes,
                    CKaishuProgressDlg *&current);

// Command 32788 of a race-search result window: the dialog over its races;
// on OK the recovery-rate window. Nothing happens without a race search or
// races.
void run_recovery(CMainFrame &main, CFindPageFrame &from, ZSearchDetailRace *search, int count);

} // namespace qv::desk

#endif
