// One HTTP(S) exchange through libcurl, as every request of the library makes
// it: TLS verified (with the CABundle setting), no redirect followed, connect
// and low-speed timeouts, the system proxy from the environment, credentials
// only over https, and the body of a 200 answer handed on in pieces of at most
// 1023 bytes.
#include "qvfetch/http.h"
#include "qvfetch/state.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace qv::fetch {
namespace {

// Goes first in both perform and url_scheme, because libcurl's global setup has to precede its
// other calls; the once flag makes repeated calls free of effect.
void global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns the handle and the header list, so each early return of perform releases both. The list has
// to outlive the transfer, since libcurl keeps only the pointer to it.
struct Easy {
    CURL *h = curl_easy_init();
    curl_slist *headers = nullptr;
    ~Easy()
    {
        curl_slist_free_all(headers);
        if (h)
            curl_easy_cleanup(h);
    }
};

// State shared by perform and on_body. A callback can only tell libcurl to abort, so refused and
// stopped carry the reason back to perform.
struct Transfer {
    CURL *h = nullptr;
    BodySink *sink = nullptr;
    bool begun = false;
    bool refused = false; // not a 200 answer, or no sink: the body is not read
    bool stopped = false;
};

bool begin_body(Transfer &t)
{
    // Set before the sink is asked, so a sink that answers false is not asked a second time by
    // perform.
    t.begun = true;
    curl_off_t length = -1;
    curl_easy_getinfo(t.h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return t.sink->begin(length);
}

std::size_t on_body(char *data, std::size_t size, std::size_t count, void *user)
{
    Transfer &t = *static_cast<Transfer *>(user);
    std::size_t n = size * count;
    if (!t.begun) {
        long status = 0;
        curl_easy_getinfo(t.h, CURLINFO_RESPONSE_CODE, &status);
        if (!t.sink || status != 200) {
            // Returning fewer bytes than were offered makes libcurl abort with a write error,
            // which perform then replaces by the status.
            t.refused = true;
            return 0;
        }
        if (!begin_body(t)) {
            t.stopped = true;
            return 0;
        }
    }
    // An answer of 2500 bytes in one call goes out as 1023, 1023 and 454. Nothing is carried over
    // to the next call, so short pieces can also occur in mid-body.
    for (std::size_t at = 0; at < n; at += piece_size) {
        if (!t.sink->piece(data + at, std::min(piece_size, n - at))) {
            t.stopped = true;
            return 0;
        }
    }
    return n;
}

} // namespace

std::string url_scheme(const std::string &url)
{
    global_init();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    // With no flags libcurl guesses no scheme, so a bare host such as "example.com/a" ends here
    // with an empty result.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    char *scheme = nullptr;
    if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme)
        return {};
    // The text belongs to libcurl's allocator, so it is copied before curl_free.
    std::string out(scheme);
    curl_free(scheme);
    return out;
}

std::vector<std::string> agent_headers(const char *agent)
{
    return {"Accept: text/*", std::string("User-Agent: ") + agent};
}

Response perform(const Request &request, BodySink *sink)
{
    global_init();
    Response response;
    Easy easy;
    if (!easy.h) {
        response.curl_code = CURLE_OUT_OF_MEMORY;
        return response;
    }
    CURL *h = easy.h;
    const Settings &s = settings();
    Transfer t;
    t.h = h;
    t.sink = sink;

    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from serving other schemes, such as file or ftp, that a configured URL might
    // name.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would interfere with the host
    // program.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.ca_bundle.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, s.ca_bundle.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, s.connect_timeout_s);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, s.low_speed_time_s);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);

    switch (request.verb) {
    case Verb::get: curl_easy_setopt(h, CURLOPT_HTTPGET, 1L); break;
    case Verb::head: curl_easy_setopt(h, CURLOPT_NOBODY, 1L); break;
    case Verb::post:
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // Without an explicit empty body libcurl would take the POST data from its read callback,
        // by default standard input.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, 0L);
        break;
    }
    for (const std::string &header : request.headers)
        easy.headers = curl_slist_append(easy.headers, header.c_str());
    if (easy.headers)
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers);
    if (request.user && request.password && url_scheme(request.url) == "https") {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, request.user->c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, request.password->c_str());
    }

    CURLcode rc = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    // The abort came from on_body, so rc is only its write error and is not reported. A 404 with a
    // body returns curl_code 0 and status 404.
    if (t.refused || t.stopped) {
        response.stopped = t.stopped;
        return response;
    }
    // libcurl does not call on_body for an empty body, so the sink gets its begin here; a sink
    // that creates its file in begin would otherwise miss an empty one.
    if (rc == CURLE_OK && sink && response.status == 200 && !t.begun && !begin_body(t)) {
        response.stopped = true;
        return response;
    }
    response.curl_code = static_cast<int>(rc);
    return response;
}

} // namespace qv::fetch
