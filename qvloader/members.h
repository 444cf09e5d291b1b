// The names the registration manager knows: the data members of an archive
// with the import each one goes to, and the archive kinds of the data
// service with their names, history characters and download kinds.
// Private to qvloader and its tests.
#ifndef QVLOADER_MEMBERS_H
#define QVLOADER_MEMBERS_H

#include <string>
#include <string_view>
#include <vector>

namespace qv::loader {

// ---- Data members -------------------------------------------------------------------

enum : int {
    kMemberHorse = 5,
    kMemberHorseSecondPass = 6,
    kMemberCalendar = 100,
    kMemberCourseRecord = 101,
};

struct MemberKind {
    const char *name; // canonical lower-case member name
    int kind;         // member kind: the order of registration
    int import_type;  // register_zol type, or the import kind for kMemberCourseRecord
};

// The 17 members, in table order.
const std::vector<MemberKind> &member_table();
// The member kind of a stored name (compared without regard to case); 0
// for a name not in the table (also for a name with a folder part).
int member_kind(std::string_view stored_name);
// The row of a member kind, or null.
const MemberKind *member_of_kind(int kind);
// True when the name ends in ".qv2" in any case.
bool is_data_member_name(std::string_view name);

struct OrderedMember {
    std::string name; // canonical (lower case)
    int kind;
};
// The members of kind > 0 in the order they are registered: by member kind,
// with the horse file's second pass after it. Members of kind 0 are dropped.
std::vector<OrderedMember> registration_order(const std::vector<std::string> &canonical_names);

// ---- Archive kinds of the data service --------------------------------------------------

struct ArchiveKind {
    int history_index;  // 0 to 12
    char history_char;  // '0' to '9', 'A' to 'C'
    const char *name;   // shown name (CP932)
    int download_kind;  // the download client's kind
    const char *prefix; // archive name prefix, or the whole fixed name
    bool fixed_name;    // the name is fixed (no date)
};

// The 13 kinds by history index.
const std::vector<ArchiveKind> &archive_kinds();
const ArchiveKind *archive_kind_of_history_char(char c);
const ArchiveKind *archive_kind_of_download_kind(int download_kind);

// What an archive name stands for. Valid only for a fixed name, or a known
// prefix followed by six digits and ".lzh" (letter case as listed): no
// folder part or any other byte can pass, so a valid name is a safe local
// file name.
struct ArchiveName {
    bool valid = false;
    int download_kind = 0;
    int history_index = 0;
};
ArchiveName archive_kind_of_name(std::string_view name);

// True for a name ending in ".lzh" in any case (folder listings).
bool is_archive_file_name(std::string_view name);

} // namespace qv::loader

#endif
