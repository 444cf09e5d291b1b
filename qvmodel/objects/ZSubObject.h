// ZSubObject: a data object that belongs to another one (a runner, the odds
// of a race, a pedigree).
#ifndef QVMODEL_ZSUBOBJECT_H
#define QVMODEL_ZSUBOBJECT_H

#include "qvmodel/objects/ZObject.h"

class ZSubObject : public ZObject {
public:
    explicit ZSubObject(ZHorseDB *database);
    ~ZSubObject() override;
};

#endif
