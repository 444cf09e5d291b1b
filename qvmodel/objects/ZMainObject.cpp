#include "qvmodel/objects/ZMainObject.h"

#include <utility>

ZMainObject::ZMainObject(ZHorseDB *database, std::string code) : ZObject(database), code_(std::move(code)) {}

ZMainObject::~ZMainObject() = default;

std::string ZMainObject::getcode() const { return code_; }
