// The LHA archive adapter: the one reader of archives, over liblhasa. It
// reads every member once, writes the members the caller asks for to paths
// of the caller's (never to a name stored in the archive) and checks every
// member's CRC, so that a damaged, truncated or hostile archive is known as
// such before anything of it is used.
// Private to qvloader and its tests.
#ifndef QVLOADER_LHA_ARCHIVE_H
#define QVLOADER_LHA_ARCHIVE_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::loader {

enum class LhaStatus {
    ok,
    cannot_open, // not readable, or not an LHA archive at all
    damaged,     // a bad CRC, a short member, a truncated or garbled header
    unsafe_name, // a member stored under an absolute path or with ".."
    too_large,   // a member or the whole archive beyond the limits below
    write_failed // a target file could not be written
};

struct LhaMember {
    std::string name; // the full stored name (folder part and file name, "/" between), as stored
    std::uint64_t length = 0;
    std::string method; // "-lh0-", "-lh5-", ...
};

struct LhaResult {
    LhaStatus status = LhaStatus::ok;
    std::vector<LhaMember> members;   // every member read, in archive order
    std::vector<std::string> written; // the target paths written, in archive order
    std::string failed_member;        // the member at which reading stopped
};

// Limits against archives made to fill the disk. A member is at most the
// largest data file of a season with a wide margin (the largest real ones
// are a few tens of MB), and above kLhaRatioFloor bytes unpacks to at most
// kLhaMaxRatio times its packed size (fixed records with blanks pack to a
// tenth or so, never a hundredth).
inline constexpr std::uint64_t kLhaMaxMemberBytes = 96ull << 20;
inline constexpr std::uint64_t kLhaMaxTotalBytes = 512ull << 20;
inline constexpr std::uint64_t kLhaMaxRatio = 256;
inline constexpr std::uint64_t kLhaRatioFloor = 1ull << 20;
inline constexpr std::size_t kLhaMaxMembers = 4096;

// Reads the archive at `archive` (a native path). For each member,
// `target(stored name)` gives the native path to write it to, or "" to only
// check it. Every member is read: one that is written is checked by the
// extraction itself (a file that fails its CRC is deleted), the others by
// reading them through. On any failure the files written so far are
// deleted, so a result other than ok leaves nothing behind.
LhaResult read_archive(const std::string &archive, const std::function<std::string(std::string_view)> &target);

// True when a stored name is absolute (leading "/" or "\", a drive letter)
// or has a ".." part, read either way: as CP932 (a trail byte is never a
// separator) and as bytes (every "/" and "\" separates, as an extractor
// that does not know CP932 reads it).
bool lha_name_is_unsafe(std::string_view stored);

} // namespace qv::loader

#endif
