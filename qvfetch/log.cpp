// The download log: one line per step, "<ctime text> <message>", appended to a
// per-user file (settings: LogFile, LogMaxBytes).
#include "qvfetch/log.h"
#include "qvfetch/state.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::fetch {
namespace {

constexpr std::size_t max_message = 10239;

// The 24 characters of ctime without its newline, in local time, with the
// C locale's names whatever the program's locale.
std::string ctime_text(std::time_t now)
{
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[tm.tm_wday % 7], months[tm.tm_mon % 12],
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
    return text;
}

// Makes the folders above path (mode 0700 for the ones made here).
void make_parents(const std::string &path)
{
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        if (::mkdir(path.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST)
            return;
}

int open_log(const std::string &path)
{
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

} // namespace

std::string log_path()
{
    if (!settings().log_file.empty())
        return settings().log_file;
    const char *state_home = std::getenv("XDG_STATE_HOME");
    if (state_home && *state_home == '/')
        return std::string(state_home) + "/Sorahane/zad_dld.log";
    const char *home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.local/state/Sorahane/zad_dld.log";
    return {};
}

void log_line(const char *format, ...)
{
    std::string path = log_path();
    if (path.empty())
        return;

    char message[max_message + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (n < 0)
        return;
    std::string line = ctime_text(std::time(nullptr)) + " " + message;

    int fd = open_log(path);
    if (fd < 0 && errno == ENOENT) {
        make_parents(path);
        fd = open_log(path);
    }
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 &&
        static_cast<long long>(st.st_size) + static_cast<long long>(line.size()) > settings().log_max_bytes) {
        // Full: the older lines move aside (one generation is kept).
        ::close(fd);
        std::string older = path + ".1";
        if (::rename(path.c_str(), older.c_str()) != 0)
            return;
        fd = open_log(path);
        if (fd < 0)
            return;
    }
    ::fchmod(fd, 0600);
    const char *p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    ::close(fd);
}

} // namespace qv::fetch
