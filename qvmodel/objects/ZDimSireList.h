// ZDimSireList: one dam sire of a search result. The row points into the
// search's record block and copies nothing: the block must outlive it.
#ifndef QVMODEL_ZDIMSIRELIST_H
#define QVMODEL_ZDIMSIRELIST_H

#include "qvmodel/objects/ZList.h"
#include "qvbase/records.h"

#include <string>

class ZDimSireList : public ZList {
public:
    ZDimSireList(ZHorseDB *database, const _tagUMADIMSIRE *record);

    std::string getcode() const override; // 7 characters
    std::string getname() const;
    const _tagUMADIMSIRE *getrecord() const { return rec_; }

private:
    const _tagUMADIMSIRE *rec_;
};

#endif
