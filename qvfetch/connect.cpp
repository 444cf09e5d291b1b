// Connecting and disconnecting: the dial-up step, the settings fetch, the
// member check of the two providers; and the small query exports.
#include "qvfetch/http.h"
#include "qvfetch/log.h"
#include "qvfetch/settei.h"
#include "qvfetch/state.h"
#include "qvfetch/text.h"

#include <algorithm>
#include <cstring>

using namespace qv::fetch;

namespace qv::fetch {
namespace {

// Brings the library from disconnected to connected and back, with the shared state() as the
// memory between calls. connect_network checks its arguments, dials if asked, fetches the settings
// text, then asks the provider's authentication page whether the user is a member or a guest;
// connected is set as the last step. A failure after the argument checks goes through one lambda
// that hangs up an own connection, clears the state and settles the error number. The remaining
// exports answer small queries about the version, the providers and the dial-up entries.
constexpr const char *version_text = "1.2.0.0";
constexpr int version_size = 10;
constexpr std::size_t max_user = 256;
constexpr std::size_t max_password = 128;
constexpr std::size_t max_url = 127;
// 4 << 20 is 4,194,304 bytes; a text of exactly that size is still accepted.
constexpr std::size_t max_settings_text = 4 << 20;
constexpr std::size_t max_check_page = 1023;
constexpr std::size_t max_title = 127;

bool has_control(const char *s)
{
    // The cast matters where char is signed: bytes from 0x80 up, as in Japanese text, would be
    // negative and count as control characters.
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) < 0x20 || *s == 0x7F)
            return true;
    return false;
}

bool empty(const char *s) { return !s || !*s; }

// Hangs up the own dial-up connection, once more after 3000 ms when the
// first try fails.
bool hang_up_own()
{
    DialHandle handle = state().own_handle;
    // Having nothing to hang up counts as success, so a connection that was not dialled here
    // disconnects without touching the dial-up layer.
    if (state().mode != ZAD_MODE_DIALUP || handle == 0)
        return true;
    if (dialup().hang_up(handle) == dialup_ok)
        return true;
    dialup().sleep_ms(3000);
    return dialup().hang_up(handle) == dialup_ok;
}

// ZAD_DisconnectNetwork; `failed_connect` runs it for a connect that failed
// after dialling: as if connected, and leaving the library disconnected
// whatever the hang-up did.
int disconnect(int mode, bool failed_connect)
{
    log_line("Disconnection.\n");
    if (mode != 0 && mode != 1) {
        set_error(ZAD_ERR_ARGUMENT);
        log_line("Argument error.[MODE]\n");
        return 0;
    }
    // A failed connect has not set connected yet, so it must skip this test or its dialled line
    // would stay up.
    if (!failed_connect && !state().connected) {
        set_error(ZAD_ERR_NOT_CONNECTED);
        log_line("Not conecct network.\n");
        return 0;
    }
    // Both modes hang up only the connection this library dialled.
    if (!hang_up_own()) {
        set_error(ZAD_ERR_HANG_UP);
        log_line("faild.\n");
        // An ordinary disconnect keeps the state when the hang-up fails, so the caller can try
        // again with the same handle. A failed connect has no later call to rely on and is cleared
        // here.
        if (failed_connect)
            clear_connection();
        return 0;
    }
    clear_connection();
    log_line("success.\n");
    return 1;
}

// The settings text as it arrives: a growable buffer with a hard cap.
class SettingsSink : public BodySink {
public:
    explicit SettingsSink(NETPROGRESSPROC callback) : callback_(callback) {}
    std::string text;
    // Set before begin or piece returns false; fetch_settings reads it when the transfer comes
    // back as stopped.
    int error = 0;

    bool begin(long long length) override
    {
        // A negative length is taken as unknown and becomes 0, which also keeps the cast to
        // unsigned below from turning it into a huge number.
        length_ = length < 0 ? 0 : length;
        log_line("success.[size = %lld]\n", length_);
        // The announced length comes from the server, so it is held against the cap before any
        // memory is reserved for it.
        if (static_cast<unsigned long long>(length_) > max_settings_text) {
            error = ZAD_ERR_MEMORY;
            return false;
        }
        text.reserve(static_cast<std::size_t>(length_));
        return true;
    }
    bool piece(const char *data, std::size_t n) override
    {
        // The cap is tested again on the bytes that really arrive, because the announced length
        // may be absent or too small.
        if (text.size() + n > max_settings_text) {
            error = ZAD_ERR_MEMORY;
            return false;
        }
        text.append(data, n);
        // A nonzero answer from report is a request to stop. The count passed on already includes
        // this piece.
        if (report(callback_, 3004, static_cast<long long>(text.size()), length_, "更新情報を取得しています。")) {
            error = ZAD_ERR_STOPPED;
            return false;
        }
        return true;
    }

private:
    NETPROGRESSPROC callback_;
    long long length_ = 0;
};

void log_site_urls(const SiteUrls &s)
{
    log_line("URL_BIGLOBE_MEMBER_AUTH     = %s\n", s.biglobe.auth.c_str());
    log_line("URL_BIGLOBE_MEMBER_DOWNLOAD = %s\n", s.biglobe.member.c_str());
    log_line("URL_BIGLOBE_GUEST_DOWNLOAD  = %s\n", s.biglobe.guest.c_str());
    log_line("URL_NIFTY_MEMBER_AUTH       = %s\n", s.nifty.auth.c_str());
    log_line("URL_NIFTY_MEMBER_DOWNLOAD   = %s\n", s.nifty.member.c_str());
    log_line("URL_NIFTY_GUEST_DOWNLOAD    = %s\n", s.nifty.guest.c_str());
}

// Fetches the settings text into the state; the site URLs are read from the
// first text of the process.
bool fetch_settings(NETPROGRESSPROC callback)
{
    std::string url = settings_url();
    log_line("Get settei file. to memory.\n");
    log_line("URL is %s\n", url.c_str());
    std::string scheme = url_scheme(url);
    // Plain http passes just when the settings allow it; any other scheme, or none, ends here
    // before a request is made.
    if (scheme != "https" && !(scheme == "http" && settings().allow_http_settings)) {
        set_error(ZAD_ERR_UNEXPECTED);
        log_line("Error parseURL.\n");
        return false;
    }

    SettingsSink sink(callback);
    Response r = perform({url, Verb::get, agent_headers("ZAD_dld.DLL")}, &sink);
    // Tested ahead of curl_code so that the sink's own reason, too much text or a stop by the
    // user, is the error recorded.
    if (r.stopped) {
        set_error(sink.error);
        log_line("%s", sink.error == ZAD_ERR_MEMORY ? "faild no memory.\n" : "operation stop.\n");
        return false;
    }
    if (r.curl_code) {
        // The curl code is added to a base number, so the caller can get it back by subtraction: a
        // curl timeout, code 28, becomes ZAD_ERR_TRANSFER + 28.
        set_error(ZAD_ERR_TRANSFER + r.curl_code);
        log_line("Exception error.[%d]\n", r.curl_code);
        return false;
    }
    if (r.status != 200) {
        set_error(r.status == 404 ? ZAD_ERR_NOT_FOUND : ZAD_ERR_UNEXPECTED);
        log_line("Error.[%ld]\n", r.status);
        return false;
    }
    // The text ends at a NUL byte, as every reader takes it.
    sink.text.resize(std::strlen(sink.text.c_str()));
    state().settings_text = std::move(sink.text);
    if (!state().sites_loaded) {
        state().sites = read_site_urls(*state().settings_text);
        state().sites_loaded = true;
        log_site_urls(state().sites);
    }
    log_line("success.\n");
    return true;
}

// The authentication page's URL; empty (with 2019) when it does not parse.
std::string auth_url(const std::string &site)
{
    std::string url = "https://" + site;
    log_line("Access url is %s%s\n", "https://", site.c_str());
    if (url.size() > max_url || url_scheme(url) != "https") {
        set_error(ZAD_ERR_UNEXPECTED);
        log_line("faild.[ParseURL]\n");
        return {};
    }
    return url;
}

Request auth_request(const std::string &url)
{
    Request request{url, Verb::get, {}};
    // The request points at the strings in the state instead of copying them, so they must stay
    // unchanged until perform returns.
    request.user = &state().user;
    request.password = &state().password;
    return request;
}

const char *class_name(long status) { return status == 200 ? "member" : status == 403 ? "guest" : "N/A"; }

// The first provider's check: the status of its authentication page.
long check_biglobe()
{
    log_line("Check member and guest user.[BIGLOBE]\n");
    std::string url = auth_url(state().sites.biglobe.auth);
    if (url.empty())
        return 0;
    // No sink is passed, as the status alone decides: connect_network reads 200 as member, 403 as
    // guest and 401 as a wrong login. A result of 0 means that the error number is already set.
    Response r = perform(auth_request(url), nullptr);
    long status = 0;
    if (r.curl_code) {
        set_error(ZAD_ERR_TRANSFER + r.curl_code);
        log_line("Exception faild.[%d]\n", r.curl_code);
    } else {
        status = r.status;
        log_line("Check success.\n");
    }
    log_line("User is %s.\n", class_name(status));
    return status;
}

// The first bytes of a page.
class PageSink : public BodySink {
public:
    std::string page;
    bool begin(long long) override { return true; }
    bool piece(const char *data, std::size_t n) override
    {
        // page never grows past the cap, so the subtraction cannot wrap. With pieces of 600 and
        // 600 bytes the second adds 423, and the false returned then ends the transfer. That stop
        // is intended, which is why check_nifty does not test r.stopped.
        page.append(data, std::min(n, max_check_page - page.size()));
        return page.size() < max_check_page;
    }
};

std::size_t find_ascii_nocase(std::string_view text, std::string_view word)
{
    // Folds the letters A to Z and nothing else, so the result does not depend on the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// The second provider's check: a 200 page whose title holds one of the
// guest codes makes a guest.
long check_nifty()
{
    log_line("Check member and guest user.[@nifty]\n");
    std::string url = auth_url(state().sites.nifty.auth);
    if (url.empty())
        return 0;
    PageSink sink;
    Response r = perform(auth_request(url), &sink);
    if (r.curl_code) {
        set_error(ZAD_ERR_TRANSFER + r.curl_code);
        log_line("Exception faild.[%d]\n", r.curl_code);
        return 0;
    }
    // Other statuses are handed up as they are, so a 401 becomes the wrong-user error in
    // connect_network.
    if (r.status != 200) {
        log_line("faild.[HTTP Error %ld]\n", r.status);
        return r.status;
    }
    std::string_view page = sink.page;
    std::size_t open = find_ascii_nocase(page, "<title>");
    std::size_t close = find_ascii_nocase(page, "</title>");
    // The 7 is the length of "<title>". The last test also keeps close - open - 7 from wrapping
    // below zero. With open at 20 and close at 40 the title starts at 27 and has 13 bytes.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + 7) {
        // Not the page the check knows: neither class can be told.
        set_error(ZAD_ERR_UNEXPECTED);
        log_line("faild.[No title]\n");
        return 0;
    }
    std::string_view title = page.substr(open + 7, close - open - 7);
    title = title.substr(0, cp932_prefix(title, max_title));
    log_line("Check success.\n");
    // A code counts wherever it stands in the title. The results 403 and 200 are the statuses the
    // other provider's page would give, so connect_network handles both providers alike.
    for (const char *code : {"1003", "1004", "1005", "1008", "1009"}) {
        if (title.find(code) != std::string_view::npos) {
            log_line("User is guest.\n");
            return 403;
        }
    }
    log_line("User is member.\n");
    return 200;
}

// Returns 1 when connected and 0 on failure, with the reason in the last error. The argument
// checks come before the state is touched, so a bad argument leaves it as it was.
int connect_network(int mode, int provider, const char *entry, const char *user, const char *password,
                    NETPROGRESSPROC callback)
{
    log_line("Connection start.\n");
    if (state().connected) {
        set_error(ZAD_ERR_CONNECTED);
        log_line("Connect already.\n");
        return 0;
    }
    auto argument_error = [](const char *line) {
        set_error(ZAD_ERR_ARGUMENT);
        log_line("%s", line);
        return 0;
    };
    if (mode == 0)
        return argument_error("Argument error.[mode]\n");
    if (provider == 0)
        return argument_error("Argument error.[IPS]\n");
    if (mode == ZAD_MODE_DIALUP && empty(entry))
        return argument_error("Argument error.[DN]\n");
    // empty runs first and stops the evaluation on null, so strlen never sees a null pointer. A
    // name of exactly 256 bytes passes.
    if (empty(user) || std::strlen(user) > max_user || has_control(user))
        return argument_error("Argument error.[USER]\n");
    if (empty(password) || std::strlen(password) > max_password || has_control(password))
        return argument_error("Argument error.[PASSWD]\n");

    State &st = state();
    clear_connection();
    // Stored before dialling, because hang_up_own does nothing unless the mode in the state says
    // dial-up.
    st.mode = mode;
    // Any failure from here leaves the library disconnected; after a dial
    // the connection is hung up first, and the failure's own number (or
    // the one a step set before, for `keep`) replaces the hang-up's.
    auto fail = [&](int error, const char *line) {
        // Read before disconnect, which sets a number of its own when the hang-up fails.
        int before = last_error();
        if (st.mode == ZAD_MODE_DIALUP && st.own_handle != 0)
            disconnect(0, true);
        clear_connection();
        set_error(error ? error : before);
        if (line)
            log_line("%s", line);
        return 0;
    };
    // Zero tells fail to leave the number already set: when the settings fetch meets a 404, the
    // caller still sees ZAD_ERR_NOT_FOUND.
    constexpr int keep = 0;

    if (mode == ZAD_MODE_DIALUP) {
        log_line("Start Dialup.\n");
        std::vector<DialHandle> connections;
        if (dialup().list_connections(connections) != dialup_ok)
            return fail(ZAD_ERR_DIALUP_STATE, "Dialup faild.\n");
        if (!connections.empty() && connections.front() != 0)
            return fail(ZAD_ERR_DIALUP_EXISTS, "Dialup already.\n");
        DialParams params;
        params.entry = entry;
        dialup().entry_params(params); // what the phonebook stores, if anything
        if (report(callback, 3001, 0, 0, "ダイヤルアップ接続を開始します。"))
            return fail(ZAD_ERR_STOPPED, nullptr);
        DialHandle handle = 0;
        int rc = dialup().dial(params, handle);
        // The password is overwritten before rc is examined, so the failure branch passes through
        // here as well.
        std::fill(params.password.begin(), params.password.end(), '\0');
        // Also stored before rc is examined: if a failed dial still returned a handle, fail finds
        // it here and hangs it up.
        st.own_handle = handle;
        if (rc != dialup_ok)
            return rc == dialup_out_of_memory ? fail(ZAD_ERR_MEMORY, "Dialup faild.[No Memory]\n")
                                              : fail(ZAD_ERR_DIALUP, "Dialup faild.\n");
        log_line("Dialup success.\n");
        if (report(callback, 3001, 0, 0, "ダイヤルアップ接続に成功しました。"))
            return fail(ZAD_ERR_STOPPED, "operation stop.\n");
    }

    // These must be in the state before the member check, which takes the site from the provider
    // and the login from the user and password kept there.
    st.provider = provider;
    st.user = user;
    st.password = password;
    log_line("GET settei.txt.\n");
    if (!fetch_settings(callback))
        return fail(keep, "faild.\n");
    log_line("success.\n");

    bool biglobe = provider == ZAD_ISP_BIGLOBE;
    // The answer is kept so that the log line is still written before the stop is acted on. When
    // stop is true, the second report is skipped.
    bool stop = report(callback, 3001, 0, 0, biglobe ? "BIGLOBEにアクセスします。" : "@Niftyにアクセスします。");
    log_line("%s", biglobe ? "Access BIGLOBE.\n" : "Access @nifty.\n");
    if (stop || report(callback, 3001, 0, 0, "メンバー／ゲストを判定しています。"))
        return fail(ZAD_ERR_STOPPED, "operation stop.\n");

    log_line("Member check.\n");
    log_line("UserID: %s\n", st.user.c_str());
    // A fixed text is logged here, so the password itself does not reach the log through this
    // line.
    log_line("Passwd: (set)\n");
    long status = 0;
    if (provider == ZAD_ISP_BIGLOBE)
        status = check_biglobe();
    else if (provider == ZAD_ISP_NIFTY)
        status = check_nifty();
    else
        return fail(ZAD_ERR_PROVIDER, "Unknown error.\n");

    if (status == 403) {
        log_line("User is guest.\n");
        st.user_class = UserClass::guest;
    } else if (status == 200) {
        log_line("User is member.\n");
        st.user_class = UserClass::member;
    } else if (status == 401) {
        return fail(ZAD_ERR_WRONG_USER, "Wrong User or Passwd.\n");
    } else {
        // An unexpected status is added to a base, so 500 gives ZAD_ERR_HTTP_STATUS + 500. A
        // status of 0 means the check failed earlier and its number is kept.
        return fail(status ? ZAD_ERR_HTTP_STATUS + static_cast<int>(status) : keep, "Unknown error.\n");
    }

    // A stop is honoured even here, after a successful check: the line is hung up and the library
    // stays disconnected.
    if (report(callback, 3001, 0, 0, is_member() ? "メンバーと判別されました。" : "ゲストと判別されました。"))
        return fail(ZAD_ERR_STOPPED, "operation stop.\n");
    log_line("Connection succes.\n");
    // Set last, since get_data_file takes it as proof that the settings text, the login and the
    // user class are all in place.
    st.connected = true;
    return 1;
}

// Null rows ask for the number of entries. Otherwise the result is the number of rows filled, or
// -1 when the entries cannot be listed. With five entries and room for three it fills three and
// returns 3 without an error.
int dialup_names(DIALUPNAMEREC *rows, int count)
{
    if (rows && count <= 0) {
        set_error(ZAD_ERR_MEMORY);
        return 0;
    }
    std::vector<std::string> names;
    int rc = dialup().list_entries(names);
    if (rc != dialup_ok) {
        set_error(rc == dialup_out_of_memory ? ZAD_ERR_MEMORY : ZAD_ERR_DIALUP_NAMES);
        return -1;
    }
    // Capped at the largest int before the cast, which could otherwise give a negative total.
    int total = static_cast<int>(std::min<std::size_t>(names.size(), 0x7FFFFFFF));
    if (!rows)
        return total;
    int n = std::min(total, count);
    for (int i = 0; i < n; ++i) {
        std::memset(rows[i].szEntryName, 0, sizeof rows[i].szEntryName);
        // The limit is one less than the field, so the zero fill leaves a terminator after a name
        // that had to be cut.
        std::memcpy(rows[i].szEntryName, names[i].data(), cp932_prefix(names[i], sizeof rows[i].szEntryName - 1));
    }
    return n;
}

} // namespace
} // namespace qv::fetch

extern "C" {

int ZAD_ConnectNetwork(int mode, int provider, const char *entry, const char *user, const char *password,
                       NETPROGRESSPROC callback)
{
    return guarded([&] { return connect_network(mode, provider, entry, user, password, callback); }, 0);
}

int ZAD_DisconnectNetwork(int mode)
{
    return guarded([&] { return disconnect(mode, false); }, 0);
}

int ZAD_GetVersion(char *buffer, int size)
{
    if (!buffer)
        return version_size;
    if (size <= 0) {
        set_error(ZAD_ERR_MEMORY);
        return 0;
    }
    // The zero fill supplies the terminator for the shortened copy below: with a size of 5 the
    // buffer receives "1.2." and a NUL. That case sets an error but still returns the size.
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    if (size > version_size) {
        std::strcpy(buffer, version_text);
        return version_size;
    }
    std::strncpy(buffer, version_text, static_cast<std::size_t>(size - 1));
    set_error(ZAD_ERR_MEMORY);
    return size;
}

// Null codes ask for the count. A count of 0 returns 0, and a count of 1 or below zero returns -1;
// both set an error and write nothing, so the list is never partly filled.
int ZAD_GetSupportISPList(int32_t *codes, int count)
{
    if (!codes)
        return 2;
    if (count == 0) {
        set_error(ZAD_ERR_MEMORY);
        return 0;
    }
    if (count < 2) {
        set_error(ZAD_ERR_MEMORY);
        return -1;
    }
    codes[0] = ZAD_ISP_BIGLOBE;
    codes[1] = ZAD_ISP_NIFTY;
    return 2;
}

int ZAD_GetDialupName(DIALUPNAMEREC *rows, int count)
{
    // The -1 matches what dialup_names returns when the listing fails; 0 would read as a machine
    // without entries.
    return guarded([&] { return dialup_names(rows, count); }, -1);
}

} // extern "C"
