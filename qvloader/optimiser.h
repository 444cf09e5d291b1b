// The database optimiser as seen from the registration manager: the command
// line of qvcompact, its reply on standard output, and the 30-second watch
// that gives up at the second tick that finds the child gone.
// Private to qvloader and its tests.
#ifndef QVLOADER_OPTIMISER_H
#define QVLOADER_OPTIMISER_H

#include "platform/compact_reply.h"

#include <string>
#include <vector>

namespace qv::loader {

// The message number and the reply line are qvcompact's own
// (platform/compact_reply.h): one piece of code writes and reads them.
using qv::kCompactMessage;
using qv::parse_compact_reply;
inline constexpr int kWatchMs = 30000;

// The argument vector: -s -w <window> -m <message> <database path> (the path
// one argument, blanks and all).
std::vector<std::string> compact_arguments(long window, int message, const std::string &database_path);

class OptimiserWatch {
public:
    // Starts an optimisation at `now_ms`: the log line to show.
    std::string start(long long now_ms);
    // A watch tick: the line to log, or "" when the optimisation counts as
    // failed (the second tick that finds the child gone); then finish(1) follows.
    std::string tick(bool child_running, long long now_ms);
    // The end (reply 0 or failure): the line to log. A second end logs a
    // second line.
    std::string finish(int failed, long long now_ms);
    bool running() const { return running_; }

private:
    bool running_ = false;
    bool missed_ = false;
    long long start_ms_ = 0;
};

} // namespace qv::loader

#endif
