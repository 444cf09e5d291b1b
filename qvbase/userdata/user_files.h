// The rules every user file of the data folder follows, shared by the stores
// of qvbase: several programs (qvdesk, qvtheory, qvloader, ...) work on the
// same files at once, so
// - a read-modify-write of a shared file runs under FileLock, an advisory
//   lock on "<file>.lck" beside it, which other programs wait for (never for
//   ever);
// - a file is never rewritten in place: replace_file writes a temporary file
//   in the same folder, syncs it and renames it over the old one, so a crash
//   leaves either the old or the new contents;
// - a file name built from a code passes safe_name first.
// Internal to the library.
#ifndef QVBASE_USER_FILES_H
#define QVBASE_USER_FILES_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::base {

// How long a program waits for another program's lock on a user file.
inline constexpr int kFileLockWaitMs = 5000;

// An exclusive advisory lock (flock) on "<native_file>.lck", held from
// construction to destruction. held() is false when the lock could not be
// taken within wait_ms or the lock file could not be opened; the caller then
// fails without touching the file. Locks are between processes: never hold
// two FileLocks on one file in one process (the second waits for the first).
class FileLock {
public:
    explicit FileLock(const std::string &native_file, int wait_ms = kFileLockWaitMs);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A read-modify-write of the data folder's file `name` under its lock:
// change(path) runs while the lock is held and gives the result; -1 when the
// lock is not taken (or no data folder is set).
int change_locked(std::string_view name, const std::function<int(const std::string &path)> &change);

// A code as part of a file name: the code without leading and trailing
// blanks, when that is at least one character and only 0-9, A-Z and a-z;
// otherwise empty (the caller fails). Keeps codes from naming other paths.
std::string safe_name(std::string_view code);

// The native path of a file of the user data folder; empty when no data
// folder is set (nothing is ever read from the current directory).
std::string data_file(std::string_view name);
// The native path of a file in a folder a program names ("\" or "/", with or
// without a final separator); empty for a null or empty folder.
std::string folder_file(const char *folder, std::string_view name);

// The largest user file read (the largest any of their formats reaches, with
// a margin); a larger one is refused.
inline constexpr std::uint64_t kMaxUserFileBytes = 64u << 20;

enum class ReadResult { ok, missing, failed };
// Reads a whole file into bytes: a regular file of at most max_bytes (a pipe
// or a device in its place is refused without waiting). missing: the file (or
// its folder) does not exist; failed: it exists but cannot be read whole, and
// it is then held read-only (mark_unreadable).
ReadResult read_file(const std::string &native, std::string &bytes, std::uint64_t max_bytes = kMaxUserFileBytes);

// The one rule of a user file that exists but could not be read whole (no
// permission, not a regular file, too large, or refused by its reader as
// damaged): it keeps its bytes for repair, so replace_file refuses it for as
// long as the program runs. A later whole read lifts the mark.
void mark_unreadable(const std::string &native);
bool is_unreadable(const std::string &native);

// The lines of a text file: each ends at LF, a CR before the LF is not part
// of it; the last line may lack its LF (nothing follows a final LF).
std::vector<std::string_view> text_lines(std::string_view bytes);

// Replaces a file's contents atomically (temporary file, fsync, rename). True
// when done; on failure, and for a file marked unreadable, the old file is
// untouched.
bool replace_file(const std::string &native, std::string_view bytes);

} // namespace qv::base

#endif
