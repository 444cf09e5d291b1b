// ZThItem: one candidate of the theory search, a theory item (_tagTHITEM) with
// its position in the full candidate list.
#include "qvmodel/theory/ZThItem.h"

#include "qvmodel/theory/ZTheories.h"

bool ZThItem::operator==(const ZThItem &other) const
{
    return item.no == other.item.no && item.value == other.item.value && item.param1 == other.item.param1 &&
           item.param2 == other.item.param2 && item.param3 == other.item.param3 && position == other.position;
}

std::vector<ZThItem> ZThItem::candidates(const char *excluded)
{
    std::vector<ZThItem> list;
    int position = 0;
    for (int number = 1; number <= ZTheories::theorynomax; ++number) {
        int kind1, kind2;
        // getparams expects a table row, so the item number is converted first.
        ZTheories::getparams(ZTheories::getitemofst(number), kind1, kind2);
        bool keep = !excluded || excluded[number - 1] == 0;
        for (int p1 : ZTheories::getkindvalues(kind1)) {
            for (int p2 : ZTheories::getkindvalues(kind2)) {
                if (keep)
                    list.emplace_back(_tagTHITEM{number, 0, p1, p2, 0}, position);
                // The position advances for excluded candidates too, which leaves gaps in a
                // filtered list. Item 1 has 11 candidates, positions 0 to 10, so excluding it
                // makes item 2 start the list at position 11, not 0.
                ++position;
            }
        }
    }
    return list;
}
