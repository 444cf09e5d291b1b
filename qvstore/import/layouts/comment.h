// Comment data files (kind 13), 2050 bytes a runner: a comment -> QVKKCOM and
// a memo -> QVJCOM, both keyed by race code and horse code. Stored data files
// depend on these offsets.
#ifndef QVSTORE_LAYOUTS_COMMENT_H
#define QVSTORE_LAYOUTS_COMMENT_H

#include "qvstore/import/layouts/layout.h"

#include <array>

namespace qv::store::layout {

// Begins with the race key block; the meeting year does not enter the key.
inline constexpr std::array<Field, 5> kCommentFields{{
    {"UMACD", 20, 7, Conv::Text},
    {"bamei", 27, 18, Conv::RecordText}, // for the progress text only
    // 45..90 not read
    {"KKCOM", 91, 960, Conv::Trim},
    {"JCOM", 1051, 960, Conv::Trim},
    // 2011..2039 not read
    {"MKDATE", 2040, 8, Conv::Int},
    // 2048..2049 not read
}};

inline constexpr RecordLayout kComment{13, "comment", 2050, true, kCommentFields};

static_assert(layout_ok(kComment));
static_assert(offset_of(kComment, "JCOM") + 960 == 2011);

} // namespace qv::store::layout

#endif
