// ZSearchEtcNames: the name pickers of the search dialogs. Kinds 2 dams of
// the horse table, 3 sires and 4 dams of the sire table, 5 owners, 6
// breeders, 7 birthplaces; only the names beginning with a prefix when one
// is given. ZEtcNamesList rows, which copy their texts.
#ifndef QVMODEL_ZSEARCHETCNAMES_H
#define QVMODEL_ZSEARCHETCNAMES_H

#include "qvmodel/objects/ZEtcNamesList.h"

#include <vector>

class ZHorseDB;

class ZSearchEtcNames {
public:
    explicit ZSearchEtcNames(ZHorseDB *database);
    virtual ~ZSearchEtcNames();
    ZSearchEtcNames(const ZSearchEtcNames &) = delete;
    ZSearchEtcNames &operator=(const ZSearchEtcNames &) = delete;

    // Deletes the rows and clears the error first. The row count; 0 also when
    // the list cannot be fetched or for another kind; -1 with 1003 when a row
    // cannot be made.
    virtual int exec(int kind, const char *prefix);
    virtual ZEtcNamesList *result(int i);

protected:
    virtual void deletevector();

private:
    ZHorseDB *db;
    std::vector<ZEtcNamesList> rows_;
};

#endif
