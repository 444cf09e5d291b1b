// Comment data files (kind 13), 2050 bytes a runner: a comment -> QVKKCOM and
// a memo -> QVJCOM, both keyed by race code and horse code. Stored data files
// depend on these offsets.
#ifndef QVSTORE_LAYOUTS_COMMENT_H
#define QVSTORE_LAYOUTS_COMMENT_H

#include "qvstore/import/layouts/layout.h"

namespace qv::store::layout {

// Begins with the race key block; the meeting year does not enter the key.
struct Comment {
    static constexpr int kSize = 2050;
    static constexpr Field KEY = kKeyBlock;
    static constexpr Field UMACD{"UMACD", 20, 7, Conv::Text};
    static constexpr Field BAMEI{"bamei", 27, 18, Conv::RecordText}; // for the progress text only
    static constexpr Field RESERVE1{"RESERVE1", 45, 46, Conv::Filler};
    static constexpr Field KKCOM{"KKCOM", 91, 960, Conv::Trim};
    static constexpr Field JCOM{"JCOM", 1051, 960, Conv::Trim};
    static constexpr Field RESERVE2{"RESERVE2", 2011, 29, Conv::Filler};
    static constexpr Field MKDATE{"MKDATE", 2040, 8, Conv::Int};
    static constexpr Field RESERVE3{"RESERVE3", 2048, 2, Conv::Filler};
    static constexpr Field kFields[] = {KEY, UMACD, BAMEI, RESERVE1, KKCOM, JCOM, RESERVE2, MKDATE, RESERVE3};
    static_assert(qv::covers(kFields, kSize));
};

inline constexpr RecordLayout kComment = describe<Comment>(13, "comment");

static_assert(layout_ok(kComment));

} // namespace qv::store::layout

#endif
