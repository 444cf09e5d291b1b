// Every data-file layout by import kind, for code that handles any kind (the
// data-file writer, the layout docs, tests). Add a kind with one include and
// one row.
#ifndef QVSTORE_LAYOUTS_LAYOUTS_H
#define QVSTORE_LAYOUTS_LAYOUTS_H

#include "qvstore/import/layouts/layout.h"
#include "qvstore/import/layouts/comment.h"
#include "qvstore/import/layouts/horse.h"
#include "qvstore/import/layouts/pedigree.h"
#include "qvstore/import/layouts/person.h"
#include "qvstore/import/layouts/sire.h"
#include "qvstore/import/layouts/odds.h"
#include "qvstore/import/layouts/race_card.h"
#include "qvstore/import/layouts/result.h"

namespace qv::store::layout {

struct KindLayout {
    int kind;
    const RecordLayout *layout;
};

inline constexpr KindLayout kKindLayouts[] = {
    {0, &kHorse},           {9, &kHorse},         {1, &kSire},         {2, &kJockey},
    {3, &kStable},          {6, &kPedigree},      {13, &kComment},     {5, &kRaceCard},
    {12, &kRaceCardRunner}, {7, &kOdds},          {10, &kOdds},        {4, &kRaceResult},
    {8, &kRunnerResult},    {99, &kCourseRecord}, {14, &kSpecialRace}, {15, &kSpecialRunner},
};

// The layout of an import kind, or null when none is written down yet.
constexpr const RecordLayout *layout_of_kind(int kind)
{
    for (const KindLayout &k : kKindLayouts)
        if (k.kind == kind)
            return k.layout;
    return nullptr;
}

namespace detail {
constexpr bool sizes_agree()
{
    for (const KindLayout &k : kKindLayouts)
        if (record_size_of_kind(k.kind) != k.layout->size)
            return false;
    return true;
}
} // namespace detail

static_assert(detail::sizes_agree(), "a layout's size differs from its kind's record size");

} // namespace qv::store::layout

#endif
