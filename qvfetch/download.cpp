// Archive downloads: the archive's place in the settings text, the choice
// between http and https, and the transfer into a local file that appears
// under its name only when complete.
#include "qvfetch/http.h"
#include "qvfetch/log.h"
#include "qvfetch/settei.h"
#include "qvfetch/state.h"
#include "qvfetch/text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace qv::fetch;

namespace {

// Downloads one file at a time through download(), which hands perform a FileSink to store the
// body as it arrives. get_data_file needs the connected state: it looks the archive up in the
// settings text, lets choose_protocol probe the site and builds the URL from the parts.
// get_sabun_file is given a complete URL and uses neither the connection nor the login. Failures
// are recorded with set_error, and the exports return 1 or 0.
constexpr std::size_t max_url_text = 127;
constexpr std::size_t max_local_path = 4095;

// One file being received: written to "<path>.part", renamed over the
// path when the transfer is complete, removed otherwise.
class FileSink : public BodySink {
public:
    FileSink(std::string shown, std::string native, const char *progress, NETPROGRESSPROC callback, bool logging)
        : shown_(std::move(shown)), part_(native + ".part"), native_(std::move(native)), progress_(progress),
          callback_(callback), logging_(logging)
    {}
    // Covers the returns in download that do not clean up themselves, such as a 404. After finish
    // the descriptor is -1, so a completed file is left alone.
    ~FileSink() override { discard(); }

    int error = 0;

    bool begin(long long length) override
    {
        // An unknown, negative length is shown to the callback as 0.
        length_ = length < 0 ? 0 : length;
        log("File size = %lld\n", length_);
        log("Saving file %s.\n", shown_.c_str());
        // O_TRUNC lets a part file left by an earlier run be overwritten. A finished file under
        // the real name stays untouched until the rename.
        fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            error = ZAD_ERR_CREATE_FILE;
            log("File %s create faild.\n", shown_.c_str());
            return false;
        }
        return true;
    }

    bool piece(const char *data, std::size_t n) override
    {
        if (!write_all(data, n)) {
            error = ZAD_ERR_WRITE_FILE;
            log("File %s write faild.\n", shown_.c_str());
            return false;
        }
        // Counted after the write, so the progress shows bytes handed to the file and not merely
        // received.
        received_ += static_cast<long long>(n);
        if (report(callback_, 3004, received_, length_, progress_)) {
            error = ZAD_ERR_STOPPED;
            return false;
        }
        return true;
    }

    // Closes the file and gives it its name.
    bool finish()
    {
        int fd = fd_;
        // Cleared before close, whose failure must not lead to a second close of the same number.
        // From here on discard does nothing, which is why both failure branches below remove the
        // part file themselves.
        fd_ = -1;
        if (::close(fd) != 0) {
            error = ZAD_ERR_WRITE_FILE;
            ::unlink(part_.c_str());
            return false;
        }
        // Both names lie in the same folder, so the rename replaces an existing file in one step
        // and no reader sees a half-written one.
        if (::rename(part_.c_str(), native_.c_str()) != 0) {
            error = ZAD_ERR_CREATE_FILE;
            log("File %s create faild.\n", shown_.c_str());
            ::unlink(part_.c_str());
            return false;
        }
        return true;
    }

    void discard()
    {
        // An open descriptor is the sign that there is a part file to remove. This makes a second
        // call harmless, as when download discards and the destructor follows.
        if (fd_ < 0)
            return;
        ::close(fd_);
        fd_ = -1;
        ::unlink(part_.c_str());
    }

private:
    template <class... A> void log(const char *format, A... args)
    {
        if (logging_)
            log_line(format, args...);
    }

    bool write_all(const char *p, std::size_t n)
    {
        while (n > 0) {
            // write may take less than it was given: if 600 of 1000 bytes go out, the loop comes
            // round for the other 400. An interrupted call is simply repeated.
            ssize_t w = ::write(fd_, p, n);
            if (w < 0 && errno == EINTR)
                continue;
            // Zero counts as a failure too, since repeating it could loop without end.
            if (w <= 0)
                return false;
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }

    std::string shown_;
    // Must stay declared before native_. Members are initialised in this order, and the
    // constructor builds part_ from its native argument before moving that argument away.
    std::string part_;
    std::string native_;
    const char *progress_;
    NETPROGRESSPROC callback_;
    bool logging_;
    int fd_ = -1;
    long long length_ = 0;
    long long received_ = 0;
};

// The text members are borrowed pointers, so the strings behind them have to live until download
// returns.
struct Transfer {
    Request request;
    const char *name;
    const char *folder;
    const char *progress;
    bool logging; // the archive downloads log their steps, the differential one does not
};

// The local path: the folder, a slash unless it ends with one, the name; the
// name alone without a folder.
std::string local_path(const char *folder, const char *name)
{
    if (!folder || !*folder)
        return name;
    std::string path = folder;
    if (!ends_with_char(path, '/') && !ends_with_char(path, '\\'))
        path += '/';
    return path + name;
}

bool download(const Transfer &t, NETPROGRESSPROC callback)
{
    auto log = [&](const char *format, auto... args) {
        if (t.logging)
            log_line(format, args...);
    };
    // Two forms of one path: shown goes into the log, native is what the file system calls get. An
    // empty native path is treated as a file that cannot be created.
    std::string shown = local_path(t.folder, t.name);
    std::string native = native_path(shown);
    if (native.empty() || native.size() > max_local_path) {
        set_error(ZAD_ERR_CREATE_FILE);
        log("File %s create faild.\n", shown.c_str());
        return false;
    }
    FileSink sink(shown, native, t.progress, callback, t.logging);
    Response r = perform(t.request, &sink);
    if (r.stopped) {
        sink.discard();
        set_error(sink.error);
        return false;
    }
    if (r.curl_code) {
        sink.discard();
        set_error(ZAD_ERR_TRANSFER + r.curl_code);
        log("Exception error.[%d]\n", r.curl_code);
        return false;
    }
    if (r.status == 404) {
        set_error(ZAD_ERR_NOT_FOUND);
        log("404 not found.\n");
        return false;
    }
    if (r.status != 200) {
        set_error(ZAD_ERR_UNEXPECTED);
        log("%ld error.\n", r.status);
        return false;
    }
    // Reached on status 200 alone, so the body of an error page never gets the archive's name.
    if (!sink.finish()) {
        set_error(sink.error);
        return false;
    }
    log("success.\n");
    return true;
}

const ProviderSites &provider_sites()
{
    // Anything but the first provider means the second here; connect_network sets connected for no
    // others.
    return state().provider == ZAD_ISP_BIGLOBE ? state().sites.biglobe : state().sites.nifty;
}

const std::string &download_site() { return is_member() ? provider_sites().member : provider_sites().guest; }

// 200 for http, 403 for https, 401 for refused; anything else fails.
long choose_protocol()
{
    log_line("Access protocol select.\n");
    if (!state().sites_loaded) {
        set_error(ZAD_ERR_UNEXPECTED);
        log_line("Error. No Site infomation.\n");
        return 0;
    }
    // The second provider needs no probe, so 403 is returned at once and read as https by the
    // caller.
    if (state().provider != ZAD_ISP_BIGLOBE) {
        log_line("IPS[@nifty] Alway HTTPS protocol.\n");
        return 403;
    }
    std::string url = "http://" + download_site();
    log_line("Access %s.\n", url.c_str());
    if (url.size() > max_url_text || url_scheme(url) != "http") {
        log_line("faild parseURL.\n");
        return 0;
    }
    // A HEAD request asks for the status without the body. It goes over plain http and carries no
    // login.
    Response r = perform({url, Verb::head, {}}, nullptr);
    long status = r.status;
    if (r.curl_code) {
        set_error(ZAD_ERR_TRANSFER + r.curl_code);
        log_line("Exception Error.[%d]\n", r.curl_code);
        status = 0;
    }
    // Turns the answer for http into the one for https; a 401 or another status stays as it is and
    // still makes the caller fail.
    if (always_https() && status == 200)
        status = 403;
    log_line("Protocol select %s.\n", status == 200 ? "HTTP" : status == 403 ? "HTTPS" : "N/A");
    return status;
}

int get_data_file(int kind, const char *name, const char *folder, NETPROGRESSPROC callback)
{
    log_line("Get data.\n");
    auto failure = [](int error, const char *line) {
        set_error(error);
        if (line)
            log_line("%s", line);
        return 0;
    };
    if (kind == 0)
        return failure(ZAD_ERR_ARGUMENT, "Argument error.[TYPE]\n");
    // The null test comes first because valid_file_name is given the pointer as it is.
    if (!name || !valid_file_name(name))
        return failure(ZAD_ERR_ARGUMENT, "Argument error.[DataName]\n");
    if (!state().connected || !state().settings_text)
        return failure(ZAD_ERR_NOT_CONNECTED, "faild.[Not connection]\n");
    if (!kind_header(kind))
        return failure(ZAD_ERR_KIND, "faild.[Wrong type]\n");

    ArchiveLookup found = find_archive(*state().settings_text, kind, state().provider, is_member(), name);
    if (!found.file_found)
        return failure(ZAD_ERR_NOT_FOUND, "faild.[No file]\n");
    if (!found.path_found)
        return failure(ZAD_ERR_UNEXPECTED, "faild.[No path]\n");
    std::string site_part = download_site() + found.path;
    // Overlong parts are refused before choose_protocol sends anything over the network.
    if (site_part.size() > max_url_text || found.file_part.size() > max_url_text)
        return failure(ZAD_ERR_UNEXPECTED, "faild.[URL too long]\n");

    long status = choose_protocol();
    if (status == 401)
        return failure(ZAD_ERR_WRONG_USER, nullptr);
    if (status != 200 && status != 403)
        return failure(ZAD_ERR_UNEXPECTED, nullptr);
    bool secure = status == 403;
    const char *scheme = secure ? "https://" : "http://";
    std::string url = scheme + site_part + found.file_part;
    if (url.size() > max_url_text)
        return failure(ZAD_ERR_UNEXPECTED, "faild.[URL too long]\n");
    if (url_scheme(url).empty())
        return failure(ZAD_ERR_UNEXPECTED, "faild.[ParseURL]\n");
    log_line("Download file [%s%s%s -> %s]\n", scheme, site_part.c_str(), found.file_part.c_str(),
             folder ? folder : "(null)");

    Transfer t{{url, state().provider == ZAD_ISP_BIGLOBE ? Verb::get : Verb::post, agent_headers("ZAD_dld.DLL")},
               name,
               folder,
               nullptr,
               true};
    // The login is attached for https alone; over plain http the archive is requested without it.
    if (secure) {
        t.request.user = &state().user;
        t.request.password = &state().password;
    }
    // A named string, because t keeps just the pointer: a temporary would be gone before the
    // callback is shown the text.
    std::string progress = std::string(name) + "をダウンロードしています。";
    t.progress = progress.c_str();
    if (!download(t, callback)) {
        log_line("faild.\n");
        return 0;
    }
    log_line("success.\n");
    return 1;
}

int get_sabun_file(const char *url, const char *name, const char *folder, NETPROGRESSPROC callback)
{
    // A null URL gives an empty scheme and is refused by the test below.
    std::string scheme = url ? url_scheme(url) : std::string();
    if (scheme != "http" && scheme != "https") {
        set_error(ZAD_ERR_UNEXPECTED);
        return 0;
    }
    if (!name || !*name) {
        set_error(ZAD_ERR_ARGUMENT);
        return 0;
    }
    Transfer t{
        {url, Verb::get, agent_headers("qvfetch.DLL")}, name, folder, "差分データをダウンロードしています。", false};
    return download(t, callback) ? 1 : 0;
}

} // namespace

extern "C" {

int ZAD_GetZOLDataFile(int kind, const char *name, const char *folder, NETPROGRESSPROC callback)
{
    return guarded([&] { return get_data_file(kind, name, folder, callback); }, 0);
}

int ZAD_GetZOLSabunFile(const char *url, const char *name, const char *folder, NETPROGRESSPROC callback)
{
    return guarded([&] { return get_sabun_file(url, name, folder, callback); }, 0);
}

// Sets a mark in the shared state; no function here takes it back.
void ZAD_SetProtocolIsAllwaysHTTPS(void) { state().always_https_marked = true; }

} // extern "C"
