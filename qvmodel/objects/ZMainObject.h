// ZMainObject: a data object with a record code of its own (race card, race
// result, horse, jockey, sire, stable, dam sire). An object whose record was
// not found has an empty code.
#ifndef QVMODEL_ZMAINOBJECT_H
#define QVMODEL_ZMAINOBJECT_H

#include "qvmodel/objects/ZObject.h"

#include <string>

class ZMainObject : public ZObject {
protected:
    std::string code_;

public:
    explicit ZMainObject(ZHorseDB *database, std::string code = {});
    ~ZMainObject() override;
    virtual std::string getcode() const;
};

#endif
