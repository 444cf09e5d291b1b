// A condition set (the target kind, the four attribute conditions, the
// results condition and the comment keywords) and its condition file, the
// data folder's "<name>.csa" (layout in cond_records.h).
// Private to qvcond and its tests.
//
// Condition files are outside input: whatever a file holds, a loaded set has
// every text ending inside its field and a target kind from 0 to 3.
#ifndef QVCOND_CONDITION_FILE_H
#define QVCOND_CONDITION_FILE_H

#include "qvcond/cond_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::cond {

// The target kinds: which entity of a runner the set tests.
enum TargetKind { kHorse = 0, kSire = 1, kJockey = 2, kStable = 3 };
inline constexpr int kTargetKinds = 4;

struct Conditions {
    std::int32_t target_kind = kHorse;
    _tagHORSECONDREC horse{};
    _tagSIRECONDREC sire{};
    _tagJOCKEYCONDREC jockey{};
    _tagSTABLECONDREC stable{};
    _tagRESULTCONDREC result{};
    char keywords[rec::csafile::KEYWORDS.width]{};

    // The attribute record of a target kind and its size (the horse's for a
    // kind outside 0 to 3).
    char *attribute(int kind);
    const char *attribute(int kind) const;
    static int attribute_size(int kind);

    std::string keyword_text() const;
    // At most 80 bytes, cut at a character boundary; the rest zero.
    void set_keywords(std::string_view text);
};

// The 1158 bytes of a condition file.
std::string encode(const Conditions &c);
// A cleared set overwritten by the bytes given, as far as they go (bytes
// after 1158 are ignored), then made safe.
Conditions decode(std::string_view bytes);
// Every text ends inside its field; a target kind outside 0 to 3 becomes 0.
void make_safe(Conditions *c);

// Reads a condition file into *c. False when the file cannot be opened or
// is shorter than 1158 bytes; *c then holds what was read (the rest
// cleared), made safe.
bool load_conditions(const std::string &path, Conditions *c);
// Writes the set through a temporary file and a rename: a failed write
// leaves no file of its own and the file it was to replace as it was.
bool save_conditions(const std::string &path, const Conditions &c);

// ---- Condition set names ---------------------------------------------------------

inline constexpr int kNameChars = 32;

enum class NameCheck {
    ok,
    empty,
    too_long,  // more than 32 characters
    forbidden, // / \ : * ? " < > |, "..", or a control character
};
NameCheck check_set_name(std::string_view name);
// Equal names, ASCII letters compared without case, double-byte characters
// byte by byte.
bool same_set_name(std::string_view a, std::string_view b);

// The file of a set: folder (CP932, with or without a trailing separator),
// the name and ".csa".
std::string set_path(std::string_view folder, std::string_view name);
// The names (without ".csa") of the condition files in a folder, in name
// order; files whose names are no valid set names are left out.
std::vector<std::string> list_condition_sets(std::string_view folder);

} // namespace qv::cond

#endif
