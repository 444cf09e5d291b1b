// qvcond: the condition (agent) dialogs that test a race card's runners
// against saved condition sets.
//
// Contract:
// - Both entry points run on the user-interface thread of a Qt application
//   and always return 0. They refuse, without a window, a null race code, a
//   race code without exactly one race card, and a race card without
//   runners or with more than 99. The dialog owns the race card it read.
// - ShowAgentDlg2 shows a modeless dialog and returns at once (several may
//   be open; each deletes itself when closed); ShowAgentDlg runs one modally.
// - Condition sets are the ".csa" files of qv::data_dir() (docs/qvcond.md).
// - Nothing here throws.
#ifndef QVCOND_QVCOND_H
#define QVCOND_QVCOND_H

class QWidget;

extern "C" {

int ShowAgentDlg2(QWidget *parent, const char *race_code);
int ShowAgentDlg(QWidget *parent, const char *race_code);

} // extern "C"

#endif
