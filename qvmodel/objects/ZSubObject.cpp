#include "qvmodel/objects/ZSubObject.h"

ZSubObject::ZSubObject(ZHorseDB *database) : ZObject(database) {}

ZSubObject::~ZSubObject() = default;
