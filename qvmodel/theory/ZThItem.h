// ZThItem: one candidate of the theory search, a theory item (_tagTHITEM)
// with its position in the full candidate list.
//
// The full candidate list (candidates): for every item number 1 to 101 in
// ascending order, every value of the kind of parameter 1 (outer loop) with
// every value of the kind of parameter 2 (inner loop), weight 0 and
// parameter 3 0; 921 candidates with the catalogue of ZTheories.
#ifndef QVMODEL_ZTHITEM_H
#define QVMODEL_ZTHITEM_H

#include "qvbase/records.h"

#include <vector>

class ZThItem {
public:
    _tagTHITEM item{};
    // The index of the candidate in the full candidate list.
    int position = 0;

    ZThItem() = default;
    explicit ZThItem(const _tagTHITEM &i) : item(i) {}
    ZThItem(const _tagTHITEM &i, int pos) : item(i), position(pos) {}
    ZThItem(const ZThItem &) = default;
    ZThItem &operator=(const ZThItem &) = default;
    // Replaces the item and keeps the position.
    ZThItem &operator=(const _tagTHITEM &i)
    {
        item = i;
        return *this;
    }
    virtual ~ZThItem() = default;

    // Equal items at equal positions; there is no order.
    bool operator==(const ZThItem &other) const;

    // The candidate list in the order of the full list, without the
    // candidates of every item number n whose flag excluded[n - 1] is not
    // zero (excluded may be null: the full list; it holds 256 flags). Every
    // candidate keeps its position in the full list.
    static std::vector<ZThItem> candidates(const char *excluded = nullptr);
};

#endif
