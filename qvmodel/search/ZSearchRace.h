// ZSearchRace: the base of the meeting-day searches (ZSearchDenma,
// ZSearchSeiseki). exec runs the derived class's query for a year and keeps
// one ZMainraceList row per race day, with the meetings of the day and the
// name of each meeting's main race. Failures: -1 with 1001 (closed), 1002
// (the query failed; the previous rows stay) or 1003.
#ifndef QVMODEL_ZSEARCHRACE_H
#define QVMODEL_ZSEARCHRACE_H

#include "qvmodel/objects/ZMainraceList.h"
#include "qvbase/records.h"

#include <memory>

class ZHorseDB;
namespace qv::model {
template <class Row, class Rec> class ResultSet;
} // namespace qv::model

class ZSearchRace {
public:
    explicit ZSearchRace(ZHorseDB *database);
    virtual ~ZSearchRace();
    ZSearchRace(const ZSearchRace &) = delete;
    ZSearchRace &operator=(const ZSearchRace &) = delete;

    // The race days of a year: the row count, 0 or -1.
    virtual int exec(int year);
    virtual ZMainraceList *result(int i);

protected:
    // The meeting-day records of the year, or null when the query fails.
    virtual void *searchrace(int year) = 0;
    virtual void deletevector();

    ZHorseDB *db;

private:
    std::unique_ptr<qv::model::ResultSet<ZMainraceList, _tagRACELISTREC>> set_;
};

#endif
