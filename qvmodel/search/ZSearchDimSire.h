// ZSearchDimSire: the dam-sire search. Dam sires by name and match kind, as
// ZDimSireList rows over the result block. Failures: -1 with 1001 (closed),
// 1002 (the query failed; the previous rows stay), 1003 or 1004 (a match
// kind outside 1 to 4).
#ifndef QVMODEL_ZSEARCHDIMSIRE_H
#define QVMODEL_ZSEARCHDIMSIRE_H

#include "qvmodel/objects/ZDimSireList.h"
#include "qvbase/records.h"

#include <memory>
#include <string>

class ZHorseDB;
namespace qv::model {
template <class Row, class Rec> class ResultSet;
} // namespace qv::model

class ZSearchDimSire {
public:
    explicit ZSearchDimSire(ZHorseDB *database);
    virtual ~ZSearchDimSire();
    ZSearchDimSire(const ZSearchDimSire &) = delete;
    ZSearchDimSire &operator=(const ZSearchDimSire &) = delete;

    // kind: 1 begins with, 2 ends with, 3 exact, 4 pattern. The row count.
    virtual int exec(std::string name, int kind);
    virtual ZDimSireList *result(int i);

protected:
    virtual void deletevector();

private:
    ZHorseDB *db;
    std::unique_ptr<qv::model::ResultSet<ZDimSireList, _tagUMADIMSIRE>> set_;
};

#endif
