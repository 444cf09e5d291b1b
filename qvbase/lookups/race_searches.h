// Internal interfaces of the race searches, the cross searches and the
// runner condition tests; the tests use them too.
#ifndef QVBASE_RACE_SEARCHES_H
#define QVBASE_RACE_SEARCHES_H

#include "qvbase/lookups/race_class.h"
#include "qvbase/lookups/search_internal.h"

#include <optional>
#include <string>

namespace qv::base {

// The SQL condition of a race search command over QVSEI1 (and QVSEI2 for
// incidents), as conv_racecmd puts it into its block; *flags receives 16, or
// 16 | 0x20 with an incident item. Nothing when the command has no item,
// none of TF, KF and N, a malformed date, key or bound, a list none of whose
// values is in range, or when the graded-race lookup fails.
std::optional<std::string> race_condition_text(const char *command, int *flags);

} // namespace qv::base

#endif
