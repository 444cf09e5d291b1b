// Single instance and the registration lock, over flock.
//
// Each program kind has a lock file in the user's runtime folder; the first
// process of a kind takes it with flock and keeps it until it ends, so a
// crash frees it by itself. Holding it is what lets a process write the
// user files: two instances of one program would otherwise overwrite each
// other's lists kept in memory.
#include "instance.h"
#include "state.h"

#include "platform/boundary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace qv::base {

namespace {

std::string kind_file(const std::string &dir, int kind, const char *suffix)
{
    return dir + "/qv-kind" + std::to_string(kind) + suffix;
}

std::string registration_lock_path()
{
    const std::string &folder = state().data_path;
    return folder.empty() ? std::string() : qv::native_path(folder + "qvreg.lck");
}

bool usable_folder(const std::string &dir)
{
    struct stat st;
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

bool may_write_user_files() { return state().writer; }

std::string runtime_dir()
{
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg && usable_folder(xdg))
        return xdg;
    const char *tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // A folder someone else made in the shared temporary folder is not ours.
    return usable_folder(dir) ? dir : std::string();
}

bool take_registration_lock()
{
    State &s = state();
    if (s.registration_fd >= 0)
        return true;
    std::string path = registration_lock_path();
    if (path.empty())
        return false;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    s.registration_fd = fd;
    return true;
}

void release_registration_lock()
{
    State &s = state();
    if (s.registration_fd >= 0)
        ::close(s.registration_fd);
    s.registration_fd = -1;
}

bool registration_lock_held() { return state().registration_fd >= 0; }

bool registration_locked_elsewhere()
{
    std::string path = registration_lock_path();
    if (path.empty())
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false; // no run ever took it
    bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also drops the shared lock at once
    return held;
}

} // namespace qv::base

extern "C" {

int find_prev_wnd(int kind)
{
    return qv::no_throw(
        [&]() -> int {
            using namespace qv::base;
            if (kind < 0 || kind >= kProgramKinds)
                return 0;
            State &s = state();
            if (s.instance_fds[kind] >= 0)
                return 0;
            // Without a runtime folder nothing can be told: the program runs,
            // but without the right to write the user files.
            std::string dir = runtime_dir();
            if (dir.empty())
                return 0;
            int fd = ::open(kind_file(dir, kind, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0)
                return 0;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                s.instance_fds[kind] = fd;
                s.writer = true;
                return 0;
            }
            bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? 1 : 0;
        },
        0);
}

void qvb_test_set_writer(int writer) { qv::base::state().writer = writer != 0; }

} // extern "C"
