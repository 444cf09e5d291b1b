// ZBlood: the three-generation pedigree of a horse, as texts. The sire and
// the dam have four texts each (name, second name, birth year "1990年生",
// coat colour); the twelve ancestors one name each, in the order sire's
// sire, sire's dam, dam's sire, dam's dam, then the great-grandparents FFF,
// FFM, FMF, FMM, MFF, MFM, MMF, MMM.
#ifndef QVMODEL_ZBLOOD_H
#define QVMODEL_ZBLOOD_H

#include "qvmodel/objects/ZSubObject.h"
#include "qvbase/records.h"

#include <string>

class ZBlood : public ZSubObject {
public:
    // A null record gives empty texts.
    ZBlood(ZHorseDB *database, const _tagPEDREC *record);
    ~ZBlood() override;

    std::string horsecode, horsename;
    std::string sire[4];
    std::string dam[4];
    std::string ancestor[12];
};

#endif
