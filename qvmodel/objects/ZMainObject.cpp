// ZMainObject: a data object with a record code of its own (race card, race
// result, horse, jockey, sire, stable, dam sire).
#include "qvmodel/objects/ZMainObject.h"

#include <utility>

ZMainObject::ZMainObject(ZHorseDB *database, std::string code) : ZObject(database), code_(std::move(code)) {}

ZMainObject::~ZMainObject() = default;

std::string ZMainObject::getcode() const { return code_; }
