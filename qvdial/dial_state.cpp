// All of the library's process-wide state: the last error, the own
// connection and the installed backend (reset_state restores it for tests).
#include "qvdial/dial_state.h"

#include "qvdial/qvdial.h"

namespace qv::dial {

namespace {
DialState g_state;
}

DialState &state() { return g_state; }

qv::DialupBackend &backend() { return g_state.backend ? *g_state.backend : qv::no_dialup(); }

int fail(int error, int failure)
{
    g_state.last_error = error;
    return failure;
}

void set_backend(qv::DialupBackend *b) { g_state.backend = b; }

void reset_state() { g_state = DialState{}; }

} // namespace qv::dial

int QV_GetLastError(void) { return qv::dial::state().last_error; }
