// ZStableList: one trainer's stable of a search result or a picker, over
// the search's record block (see ZPersonList).
#ifndef QVMODEL_ZSTABLELIST_H
#define QVMODEL_ZSTABLELIST_H

#include "qvmodel/objects/ZPersonList.h"
#include "qvbase/records.h"

class ZStableList : public ZPersonList {
public:
    ZStableList(ZHorseDB *database, const _tagSTABLEREC *record);

    const _tagSTABLEREC *getrecord() const { return reinterpret_cast<const _tagSTABLEREC *>(rec_); }
};

#endif
