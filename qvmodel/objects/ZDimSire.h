// ZDimSire: one dam sire, its name and the runs of the horses out of its
// daughters in a period. The texts stay empty when it is not found.
#ifndef QVMODEL_ZDIMSIRE_H
#define QVMODEL_ZDIMSIRE_H

#include "qvmodel/objects/ZEntity.h"

#include <string>

class ZDimSireList;

class ZDimSire : public ZEntity {
public:
    ZDimSire(ZHorseDB *database, const ZDimSireList *row);
    // Looked up with get_umadimsire2code; a failed lookup leaves error 1002.
    ZDimSire(ZHorseDB *database, const char *code);
    ~ZDimSire() override;

    // As ZSire::searchrace, through get_dimsire_race2code.
    int searchrace(int mode, int n);

    std::string code, name;
};

#endif
