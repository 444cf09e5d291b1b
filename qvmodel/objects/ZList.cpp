#include "qvmodel/objects/ZList.h"

ZList::ZList(ZHorseDB *database) : db(database) {}

ZList::~ZList() = default;
