// The download client's process-wide state: the connection, the settings
// text, the site URLs, the settings in force, the dial-up backend and the
// last error. All of it lives in state.cpp; reset_state restores it.
// Private to qvfetch and its tests.
#ifndef QVFETCH_STATE_H
#define QVFETCH_STATE_H

#include "qvfetch/qvfetch.h"

#include "qvutil/boundary.h"
#include "platform/dialup_backend.h"

#include <optional>
#include <string>

namespace qv::fetch {

enum class UserClass { none, guest, member };

// One provider's three sites, host and path without scheme.
struct ProviderSites {
    std::string auth;
    std::string member;
    std::string guest;
};

struct SiteUrls {
    ProviderSites biglobe;
    ProviderSites nifty;
};

struct State {
    bool connected = false;
    int mode = 0;
    int provider = 0;
    UserClass user_class = UserClass::none;
    std::string user;
    std::string password;
    DialHandle own_handle = 0;
    std::optional<std::string> settings_text;
    std::optional<std::string> settings_url; // set by ZAD_SetSetteiText
    bool sites_loaded = false;
    SiteUrls sites;
    bool always_https_marked = false; // by ZAD_SetProtocolIsAllwaysHTTPS
};

State &state();
const Settings &settings();
DialupBackend &dialup();

void set_error(int number);
int last_error();

// The settings URL of the next connect.
std::string settings_url();
// Downloads never go over plain http.
bool always_https();
// The user's class is member.
inline bool is_member() { return state().user_class == UserClass::member; }

// Forgets what a connection holds (settings text, provider, mode, class,
// credentials) and leaves the library disconnected.
void clear_connection();

// The boundary of an export: runs f; when memory runs out, sets 2017 and
// returns failure.
template <class F> auto guarded(F f, decltype(f()) failure) -> decltype(f())
{
    bool done = false;
    auto result = qv::no_throw(
        [&]() {
            auto r = f();
            done = true;
            return r;
        },
        failure);
    if (!done)
        set_error(ZAD_ERR_MEMORY);
    return result;
}

// Reports a step to the caller's callback; true when it asks to stop.
inline bool report(NETPROGRESSPROC callback, int code, long long done, long long total, const char *text)
{
    auto clamp = [](long long v) { return static_cast<int32_t>(v < 0 ? 0 : v > 0x7FFFFFFF ? 0x7FFFFFFF : v); };
    return callback && callback(code, clamp(done), clamp(total), text) != 0;
}

} // namespace qv::fetch

#endif
