// All process-wide state of the download client, with its one reset.
#include "qvfetch/state.h"

#include <algorithm>

namespace qv::fetch {
namespace {

// Keeps the library's process-wide variables and the functions that reach them. The settings are
// read from the file at first use, unless set_settings has supplied a value before. What State
// holds about the URL and HTTPS goes before those settings. clear_connection drops just the
// connection's share, while reset_state puts everything back to its starting value.
State g_state;
std::optional<Settings> g_settings; // read from the settings file at first use
DialupBackend *g_dialup = nullptr;
int g_last_error = 0;

void wipe(std::string &secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

} // namespace

State &state() { return g_state; }

const Settings &settings()
{
    if (!g_settings)
        g_settings = read_settings_file();
    return *g_settings;
}

DialupBackend &dialup() { return g_dialup ? *g_dialup : no_dialup(); }

void set_error(int number) { g_last_error = number; }
int last_error() { return g_last_error; }

std::string settings_url() { return g_state.settings_url ? *g_state.settings_url : settings().settings_url; }

// Either source is enough; a false setting does not undo the mark.
bool always_https() { return g_state.always_https_marked || settings().always_https; }

void clear_connection()
{
    // The site URLs, the settings URL override and the HTTPS mark are left as they are.
    g_state.connected = false;
    g_state.mode = 0;
    g_state.provider = 0;
    g_state.user_class = UserClass::none;
    g_state.own_handle = 0;
    g_state.settings_text.reset();
    wipe(g_state.user);
    wipe(g_state.password);
}

Settings current_settings() { return settings(); }

void set_settings(const Settings &s) { g_settings = s; }

DialupBackend *set_dialup_backend(DialupBackend *backend)
{
    // Handing the old backend back lets a caller restore it later; null selects no_dialup().
    DialupBackend *previous = g_dialup;
    g_dialup = backend;
    return previous;
}

void reset_state()
{
    clear_connection();
    g_state = State{};
    g_settings.reset();
    g_dialup = nullptr;
    g_last_error = 0;
}

} // namespace qv::fetch

extern "C" int ZAD_GetLastError(void) { return qv::fetch::last_error(); }
