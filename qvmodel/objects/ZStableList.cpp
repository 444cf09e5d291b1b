// ZStableList: one trainer's stable of a search result or a picker, over the
// search's record block (see ZPersonList).
#include "qvmodel/objects/ZStableList.h"

#include "qvmodel/objects/internal.h"

ZStableList::ZStableList(ZHorseDB *database, const _tagSTABLEREC *record)
    : ZPersonList(database, record->bytes, qv::model::kStableFields)
{}
