// File and folder tests over POSIX. Paths are CP932 with "\" or "/" as
// separators; they become UTF-8 only when handed to the OS.
#include "qvutil/qvutil.h"

#include "qvutil/boundary.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The path less one trailing separator, as the OS sees it.
std::string folder_path(const char *path)
{
    std::string p = qv::native_path(path);
    if (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

} // namespace

extern "C" {

int get_filename_size(const char *path)
{
    return qv::no_throw(
        [&]() -> int {
            struct stat st;
            if (!path || ::stat(qv::native_path(path).c_str(), &st) != 0)
                return 0;
            return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int>(st.st_size);
        },
        0);
}

int is_fileexist(const char *path)
{
    return qv::no_throw(
        [&]() -> int {
            struct stat st;
            return path && ::stat(qv::native_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        },
        0);
}

int is_direxist(const char *path)
{
    return qv::no_throw(
        [&]() -> int {
            struct stat st;
            return path && ::stat(folder_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        },
        0);
}

int make_directory(const char *path)
{
    return qv::no_throw(
        [&]() -> int {
            if (!path || !*path)
                return -1;
            return ::mkdir(folder_path(path).c_str(), 0777) == 0 ? 0 : -1;
        },
        -1);
}

long get_stream_length(FILE *stream)
{
    if (!stream)
        return -1;
    struct stat st;
    if (::fstat(fileno(stream), &st) != 0)
        return -1;
    return static_cast<long>(st.st_size);
}

void dbgprintf(const char *, ...) {}

} // extern "C"

namespace qv {

bool write_file_atomic(const std::string &native, std::string_view bytes)
{
    return write_file_atomic(
        native, [bytes](std::FILE *f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); });
}

bool write_file_atomic(const std::string &native, const std::function<bool(std::FILE *)> &write)
{
    // Every name is made before the temporary file: nothing may fail (run out
    // of memory) between the file and its rename, nor after the rename. The
    // rename is durable only once the folder is synced too. mkstemp opens
    // the temporary file with O_EXCL, mode 0600, never through a link.
    std::string tmp = native + ".tmpXXXXXX";
    std::size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : native.substr(0, slash + (slash == 0));
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return false;
    std::FILE *f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    bool ok = write(f);
    ok = std::fflush(f) == 0 && ok;
    // Keep the permissions of the regular file being replaced (mkstemp makes
    // 0600); a link is replaced by the file itself, never given its target's
    // mode.
    struct stat st;
    if (ok && ::lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 0777);
    ok = ok && ::fsync(fd) == 0;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), native.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

FileRead read_regular_file(const std::string &native, std::string &bytes, std::uint64_t max_bytes)
{
    bytes.clear();
    if (native.empty())
        return FileRead::failed;
    int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::failed;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= max_bytes;
    if (ok)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > max_bytes)
            ok = false; // a file that grows while read is bounded all the same
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok ? FileRead::ok : FileRead::failed;
}

namespace {

std::string env_cp932(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v ? utf8_to_cp932(v) : std::string();
}

std::string home()
{
    std::string h = env_cp932("HOME");
    return h.empty() ? std::string("/tmp") : h;
}

} // namespace

std::string config_dir()
{
    std::string base = env_cp932("XDG_CONFIG_HOME");
    if (base.empty())
        base = home() + "/.config";
    return base + "/Sorahane";
}

std::string root()
{
    std::string r = env_cp932("QV_ROOT");
    if (!r.empty())
        return r;
    char buf[1024];
    std::string ini = config_dir() + "/Sorahane.ini";
    if (get_profile_string("Paths", "Root", "", buf, sizeof buf, ini.c_str()) > 0)
        return buf;
    return home() + "/.local/share/Sorahane";
}

std::string program_dir() { return root() + "/program"; }
std::string database_dir() { return root() + "/dbf"; }
std::string data_dir() { return root() + "/data"; }

std::string registry_file(std::string_view key_path)
{
    std::string rel;
    const char *p = key_path.data();
    const char *end = p + key_path.size();
    while (p < end) {
        std::size_t n = cp932_char_len(p, end);
        rel += (n == 1 && (*p == '\\' || *p == '/')) ? std::string(1, '/') : std::string(p, n);
        p += n;
    }
    while (!rel.empty() && rel.front() == '/')
        rel.erase(0, 1);
    static const std::string company = "Sorahane";
    if (rel.size() >= company.size() && strncasecmp(rel.c_str(), company.c_str(), company.size()) == 0 &&
        (rel.size() == company.size() || rel[company.size()] == '/'))
        rel.erase(0, company.size() + (rel.size() > company.size() ? 1 : 0));
    return config_dir() + "/" + (rel.empty() ? std::string("Sorahane") : rel) + ".ini";
}

} // namespace qv
