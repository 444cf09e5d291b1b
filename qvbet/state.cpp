// All process-wide state of a betting-terminal library: the last error, the
// buffer of unlisted error texts, the desktop in use and the process the
// library started. clear_state restores it for tests. Each library links its
// own hidden copy of this file, so qvbet and qvbet2 never share it.
#include "qvbet/terminal.h"

#include "qvutil/qvutil.h"

#include <algorithm>

namespace {

int g_last_error = 0;
char g_unknown_error[qv::bet::unknown_error_size];
qv::Desktop *g_desktop = nullptr;
qv::ProcessId g_started = 0;

// A few minutes: a transfer of the odds of a whole meeting day takes longer
// than one operation's wait.
constexpr int default_comm_wait_seconds = 300;

} // namespace

namespace qv::bet {

Desktop &desktop()
{
    static SystemDesktop system;
    return g_desktop ? *g_desktop : system;
}

void install_desktop(Desktop *d) { g_desktop = d; }

void set_error(int error) { g_last_error = error; }
int last_error() { return g_last_error; }
char *unknown_error_buffer() { return g_unknown_error; }

void note_started(ProcessId p) { g_started = p; }
ProcessId started_process() { return g_started; }

void clear_state()
{
    g_last_error = 0;
    g_unknown_error[0] = 0;
    g_desktop = nullptr;
    g_started = 0;
}

std::int64_t comm_wait_limit(int timeout)
{
    int seconds = get_profile_int("Terminal", "CommWaitSeconds", default_comm_wait_seconds, "qvbet.ini");
    if (seconds < 0)
        seconds = default_comm_wait_seconds;
    return std::max<std::int64_t>(std::int64_t{seconds} * 1000, timeout);
}

} // namespace qv::bet
