// ZJSTotal: one row of the jockey or stable table of ZRaceTotal: the jockey's
// or stable's short name ("その他" for the row of all later ones), its 5-character
// code (empty in that row) and one count row.
#include "qvmodel/objects/ZJSTotal.h"

#include <algorithm>
#include <iterator>

void ZJSTotal::clear()
{
    name.clear();
    code.clear();
    std::fill(std::begin(row), std::end(row), 0);
}
