// ZSubObject: a data object that belongs to another one (a runner, the odds of
// a race, a pedigree).
#include "qvmodel/objects/ZSubObject.h"

ZSubObject::ZSubObject(ZHorseDB *database) : ZObject(database) {}

ZSubObject::~ZSubObject() = default;
