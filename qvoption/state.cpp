// All of the library's process-wide state: the host's profile key and the
// secret store (reset_state restores both for tests).
#include "qvoption/state.h"

namespace qv::option {

namespace {
OptionState g_state;
}

OptionState &state() { return g_state; }

void reset_state() { g_state = OptionState{}; }

void set_host_key(std::string_view key) { g_state.host_key = std::string(key); }

std::string host_key() { return g_state.host_key; }

qv::SecretStore &secret_store()
{
    if (g_state.installed)
        return *g_state.installed;
    if (!g_state.desktop)
        g_state.desktop = qv::make_desktop_secrets();
    return *g_state.desktop;
}

void set_secret_store(qv::SecretStore *store) { g_state.installed = store; }

} // namespace qv::option
