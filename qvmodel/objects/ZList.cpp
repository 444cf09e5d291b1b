// ZList: the base of the list rows, the rows of search results, pickers and day
// lists.
#include "qvmodel/objects/ZList.h"

ZList::ZList(ZHorseDB *database) : db(database) {}

ZList::~ZList() = default;
