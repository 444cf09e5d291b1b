// ZSearchRaceHorse: the runner search. Finds runs (one horse in one past
// race) that satisfy a search condition handed to it whole through addparam
// (by the runner search dialog, or the drill-down joining two searches'
// conditions) and offers them as ZRaceHorse rows, one per record of the
// result block, in its order: race date, then race code, then horse number
// from the highest down.
//
// search(0) only counts the matching runs (the dialog asks before fetching
// many). The result block is what the result totals of a runner search read:
// the search must outlive them. Failures: -1 with 1001 (setzoldata on a
// closed database), 1002 (the query failed, or setzoldata without a block)
// or 1003 (a row cannot be made).
#ifndef QVMODEL_ZSEARCHRACEHORSE_H
#define QVMODEL_ZSEARCHRACEHORSE_H

#include "qvmodel/objects/ZRaceHorse.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <memory>

class ZHorseDB;
struct _tagSCMD;
namespace qv::model {
template <class Row, class Rec> class ResultSet;
} // namespace qv::model

class ZSearchRaceHorse {
public:
    explicit ZSearchRaceHorse(ZHorseDB *database);
    virtual ~ZSearchRaceHorse();
    ZSearchRaceHorse(const ZSearchRaceHorse &) = delete;
    ZSearchRaceHorse &operator=(const ZSearchRaceHorse &) = delete;

    // The runs of a block of result rows of another search (the caller's),
    // one per row, repeats kept.
    virtual int execcd(void *resultrows);
    virtual ZRaceHorse *result(int i);
    virtual void *getorgdata();
    virtual void *getzoldata();
    virtual int get_list_cnt();
    // Takes a block of runner records as the result.
    virtual int setzoldata(_tagRACERHREC *records);
    virtual void addparam(_tagSCMD *condition, int reset);
    virtual _tagSCMD *getparam();
    // fetch 0: the number of matching runs (-1 when the count fails), the
    // result unchanged; else the runs as rows. -1 without a condition.
    virtual int search(int fetch);

protected:
    virtual void deletevector();

private:
    ZHorseDB *db;
    std::unique_ptr<qv::model::ResultSet<ZRaceHorse, _tagRACERHREC>> set_;
    qv::Block kept_;
};

#endif
