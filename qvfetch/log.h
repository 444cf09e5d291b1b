// The download log: one line per step, "<ctime text> <message>", appended to
// a per-user file (settings: LogFile, LogMaxBytes). Never given a secret.
// Private to qvfetch and its tests.
#ifndef QVFETCH_LOG_H
#define QVFETCH_LOG_H

#include <string>

namespace qv::fetch {

// Appends one line formatted from format (messages end with "\n"
// themselves; at most 10239 characters). A file that cannot be opened is
// skipped silently.
void log_line(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The log's path: the LogFile setting, else $XDG_STATE_HOME/Sorahane/
// zad_dld.log (default ~/.local/state/Sorahane/zad_dld.log); empty when
// neither a setting nor a home is known.
std::string log_path();

} // namespace qv::fetch

#endif
