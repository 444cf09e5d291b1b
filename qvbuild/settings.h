// What the theory construction dialog remembers in its host's profile: the
// limits of a search ("mth"), the excluded items ("mth"/"items", 256 bytes as
// hex) and the automatic run's settings ("mthauto"). Compiled as CP932.
// Private to qvbuild and its tests.
#ifndef QVBUILD_SETTINGS_H
#define QVBUILD_SETTINGS_H

#include "qvbuild/run_rules.h"

#include <array>
#include <string>

namespace qv::build {

using NoItems = std::array<unsigned char, 256>;

struct ConstructSettings {
    Limits limits;
    AutoSettings automatic;
    // no_item[n - 1] non-zero: item n may not appear in a built theory.
    NoItems no_item{};

    // Every value from the profile file, its default where it is missing;
    // the items all 0 when "items" is missing or not 256 bytes of hex; the
    // name cut to 30 bytes on a character boundary.
    static ConstructSettings load(const std::string &profile);
    // Writes the limits and the automatic settings, and the items unless
    // with_items is false (a rebuild never writes them).
    void save(const std::string &profile, bool with_items) const;
};

} // namespace qv::build

#endif
