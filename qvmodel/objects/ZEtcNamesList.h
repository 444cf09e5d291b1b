// ZEtcNamesList: one entry of a name picker (dams, sires' sires and dams,
// dam sires, owners, breeders, birthplaces). It copies its texts.
//
// Kinds 1 to 4 are code-and-name records (7 + 34 bytes), kinds 5 and 6 name
// records (40 bytes) without a code; kind 7 (birthplaces) is built from its
// texts with a 3-digit code.
#ifndef QVMODEL_ZETCNAMESLIST_H
#define QVMODEL_ZETCNAMESLIST_H

#include "qvmodel/objects/ZList.h"

#include <string>

class ZEtcNamesList : public ZList {
public:
    // From a record of the kind; any other kind copies nothing.
    ZEtcNamesList(ZHorseDB *database, const char *record, int kind);
    ZEtcNamesList(ZHorseDB *database, std::string name, std::string code, int kind);

    std::string getname() const { return name_; }
    // True when the row carries a code.
    bool iscode() const { return !code_.empty(); }
    // The code (7 characters for kinds 1 to 4, 3 for birthplaces); "" for
    // name-only kinds.
    std::string getcode() const override { return code_; }
    int getkind() const { return kind_; }

private:
    std::string name_, code_;
    int kind_;
};

#endif
