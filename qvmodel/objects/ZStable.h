// ZStable: one trainer's stable with the profile texts and the runs of its
// horses in a period (see ZPerson). The texts stay empty when the stable is
// not found.
#ifndef QVMODEL_ZSTABLE_H
#define QVMODEL_ZSTABLE_H

#include "qvmodel/objects/ZPerson.h"

#include <string>

class ZStableList;

class ZStable : public ZPerson {
public:
    // From a search row (its record is read at once) or a stable code
    // (looked up with get_stable2code; a failed lookup leaves error 1002).
    ZStable(ZHorseDB *database, const ZStableList *row);
    ZStable(ZHorseDB *database, const char *code);
    ~ZStable() override;

    std::string shozoku; // 関西, 関東, 招待
    // The place of the stable: 栗東, 美浦 for the training centres, else
    // the place of its affiliation code.
    std::string place;

private:
    void set(const char *record);
};

#endif
