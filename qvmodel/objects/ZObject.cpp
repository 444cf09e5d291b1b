// ZObject: the base of the data objects.
#include "qvmodel/objects/ZObject.h"

ZObject::ZObject(ZHorseDB *database) : db(database) {}

ZObject::~ZObject() = default;
