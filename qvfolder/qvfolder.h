// qvfolder: the folder picker of the programs.
//
// Contract:
// - Get_SelectDir runs a modal folder browser on the caller's (user-interface)
//   thread and returns when the user has chosen or cancelled.
// - Texts and paths are CP932; a path may use "\" or "/" as separators.
// - Nothing here throws; exhausted memory counts as a cancel.
#ifndef QVFOLDER_QVFOLDER_H
#define QVFOLDER_QVFOLDER_H

#include <string>
#include <string_view>

class QWidget;

// Shows the folder browser over owner (may be null) with the given title,
// opened at the folder start when it names one (else at the home folder),
// offering folders only. Returns the full path of the chosen folder, without
// a trailing separator, or an empty string when the user cancelled.
std::string Get_SelectDir(QWidget *owner, std::string_view start, std::string_view title);

#endif
