// The theory-search data file of ZTheoryMaker (docs/theory_search.md): the
// candidate count N (uint16), the race count R (int32), R race codes of 12
// bytes, R × N rank rows of 18 bytes and R payout records of 186 bytes (or,
// in the older form, 126), little-endian, no header text.
// Private to qvmodel and its tests.
//
// The reader trusts nothing in the file: the counts are checked against the
// file's size in 64 bits before anything is allocated.
#ifndef QVMODEL_THEORY_SEARCH_FILE_H
#define QVMODEL_THEORY_SEARCH_FILE_H

#include "qvmodel/theory/ZHaitoInfo.h"

#include <string>
#include <vector>

namespace qv::model {

struct TheorySearchData {
    std::vector<std::string> codes;   // 12 bytes each
    std::vector<unsigned char> ranks; // codes × candidates × 18
    std::vector<ZHaitoInfo> payouts;  // one per code
};

inline constexpr int kRankRowBytes = 18;

// Reads the file at path, which must hold `candidates` candidates; false
// (out untouched) when it cannot be opened as a regular file, holds another
// count, is shorter than its counts say, or its payout part fits neither
// record size.
bool read_theory_search_file(const std::string &path, int candidates, TheorySearchData &out);

// Writes the file through a temporary file beside it and a rename; false
// (nothing left behind, an older file kept) when any write fails or the
// sizes disagree.
bool write_theory_search_file(const std::string &path, int candidates, const TheorySearchData &data);

} // namespace qv::model

#endif
