// The index definitions: what one definition holds, its 96-byte parameter
// block, the built-in set and the file in the data folder that stores the
// user's set. Private to the library and its tests.
#pragma once

#include <string>
#include <vector>

namespace qv::index {

struct Definition {
    std::string name;        // at most kNameBytes CP932 bytes
    int time_points = 10;    // points a second faster than the base time is worth, at 1000 m
    int weight_points = 2;   // points a kilogram carried above 55.0 kg is worth
    int races = 5;           // past races the overall index uses (1 to 5)
    int overall = 0;         // 0 their mean, 1 the best, 2 weighted towards the latest
    int same_surface = 0;    // 1: the overall uses only races on the race's own surface
    int distance_window = 0; // metres: the overall uses only races this near the race's distance (0 any)

    bool operator==(const Definition &) const = default;
};

inline constexpr std::size_t kNameBytes = 31;

// The limits of every number of a definition, for the file reader and the
// editor alike.
struct Limits {
    int lo, hi;
};
inline constexpr Limits kTimePoints{0, 100}, kWeightPoints{0, 20}, kRaces{1, 5}, kOverall{0, 2}, kSameSurface{0, 1},
    kDistanceWindow{0, 3000};

// True when the name is not empty and every number lies inside its limits.
bool valid(const Definition &d);

// The definition written into a parameter block of kQvIndexBlockSize bytes,
// and read back from one: a block that is not of this library gives the
// first built-in definition with the block's name, when it has one.
void to_block(const Definition &d, void *block);
Definition from_block(const void *block);

// The definitions the library offers when the user has stored none, or the
// file cannot be read.
const std::vector<Definition> &builtin_definitions();

// The file of the user's definitions: "qvindex.ini" in the data folder
// (the working folder before a database is open).
std::string definitions_file();

// The stored definitions; the built-in ones when the file is missing,
// damaged or holds no valid definition (an invalid definition is skipped).
std::vector<Definition> load_definitions(const std::string &file);
// Replaces the file through a temporary file; false when it could not be
// written or a definition is invalid (the file stays as it was).
bool save_definitions(const std::string &file, const std::vector<Definition> &defs);

} // namespace qv::index
