// The shared rules of the user files: the lock beside a file, safe names,
// paths in the data folder, whole-file reads and the atomic replace.
#include "qvbase/userdata/user_files.h"

#include "qvbase/qvbase.h"
#include "qvbase/state.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace qv::base {

FileLock::FileLock(const std::string &native_file, int wait_ms)
{
    if (native_file.empty())
        return;
    // Never through a link (it would create a file wherever it points), and
    // only a regular file.
    int fd = ::open((native_file + ".lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // wait_sleep(0) only reads the clock; the slices between tries let a
    // program's wait hook repaint its windows.
    unsigned int start = wait_sleep(0);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        unsigned int now = wait_sleep(10);
        if (static_cast<int>(now - start) >= wait_ms)
            break;
    }
    ::close(fd);
}

FileLock::~FileLock()
{
    // Closing the descriptor releases the lock. The lock file stays: removing
    // it would let two programs lock two different files of one name.
    if (fd_ >= 0)
        ::close(fd_);
}

int change_locked(std::string_view name, const std::function<int(const std::string &path)> &change)
{
    std::string path = data_file(name);
    FileLock lock(path);
    if (!lock.held())
        return -1;
    return change(path);
}

std::string safe_name(std::string_view code)
{
    while (!code.empty() && code.front() == ' ')
        code.remove_prefix(1);
    while (!code.empty() && code.back() == ' ')
        code.remove_suffix(1);
    for (char c : code) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok)
            return {};
    }
    return std::string(code);
}

std::string data_file(std::string_view name)
{
    std::string folder = get_data_path();
    if (folder.empty())
        return {};
    return qv::native_path(folder + std::string(name));
}

std::string folder_file(const char *folder, std::string_view name)
{
    if (!folder || !*folder)
        return {};
    std::string path = qv::native_path(folder);
    if (path.back() != '/')
        path += '/';
    return path + qv::native_path(name);
}

ReadResult read_file(const std::string &native, std::string &bytes, std::uint64_t max_bytes)
{
    switch (qv::read_regular_file(native, bytes, max_bytes)) {
    case qv::FileRead::ok: state().unreadable_files.erase(native); return ReadResult::ok;
    case qv::FileRead::missing: return ReadResult::missing;
    case qv::FileRead::failed: break;
    }
    mark_unreadable(native);
    return ReadResult::failed;
}

namespace {

std::string refusal(const std::string &native)
{
    return std::filesystem::path(native).filename().string() +
           "を読み切れなかったため、書き換えません(ファイルはそのまま残っています)";
}

} // namespace

void mark_unreadable(const std::string &native)
{
    if (native.empty())
        return;
    state().unreadable_files.insert(native);
    // The stores refuse their write as soon as the read fails: the reason is told now.
    state().userfile_error = refusal(native);
}

bool is_unreadable(const std::string &native) { return state().unreadable_files.count(native) != 0; }

std::vector<std::string_view> text_lines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

bool replace_file(const std::string &native, std::string_view bytes)
{
    std::string &error = state().userfile_error;
    if (native.empty())
        error = "書き込むファイルの場所がありません";
    else if (is_unreadable(native))
        error = refusal(native);
    else if (!qv::write_file_atomic(native, bytes))
        error = std::filesystem::path(native).filename().string() + "を書き込めませんでした: " + std::strerror(errno);
    else {
        error.clear();
        return true;
    }
    return false;
}

} // namespace qv::base

const char *get_userfile_error() { return qv::base::state().userfile_error.c_str(); }
