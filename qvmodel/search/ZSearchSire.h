// ZSearchSire: the sire search, as the horse search (ZSearchHorse.h) for the
// sires of the sire search page, the name pickers and the full sire list;
// ZSireList rows over the result block.
//
// A birthplace name that names no birthplace makes exec and setparam return
// -1 without a report and change nothing. The sire condition has no form
// over the runner results: remake_param changes nothing.
#ifndef QVMODEL_ZSEARCHSIRE_H
#define QVMODEL_ZSEARCHSIRE_H

#include "qvmodel/objects/ZSireList.h"
#include "qvbase/records.h"

#include <memory>
#include <string>

class ZHorseDB;
struct _tagSCMD;
namespace qv::model {
template <class Row, class Rec> class EntitySearch;
struct SireConditions;
} // namespace qv::model

class ZSearchSire {
public:
    explicit ZSearchSire(ZHorseDB *database);
    virtual ~ZSearchSire();
    ZSearchSire(const ZSearchSire &) = delete;
    ZSearchSire &operator=(const ZSearchSire &) = delete;

    // The sire conditions: the name and its match kind; the age, distance
    // aptitude (1 short, 2 middle, 4 long), dirt aptitude, heavy-going
    // aptitude and coat colour bit sets (-1 any); the birth year (0 any);
    // three comparisons (value, code) of this year's offspring win, top-two
    // and top-three rates; the names of the sire's sire and dam (at most 123
    // bytes are used) and the birthplace.
    virtual int exec(std::string name, int kind, int age, int distance, int dirt, int heavy, int color, int birthyear,
                     int v1, int c1, int v2, int c2, int v3, int c3, std::string sire, std::string dam,
                     std::string birthplace);
    virtual int setparam(std::string name, int kind, int age, int distance, int dirt, int heavy, int color,
                         int birthyear, int v1, int c1, int v2, int c2, int v3, int c3, std::string sire,
                         std::string dam, std::string birthplace);
    // Always 0; the kept condition stays.
    virtual int remake_param(int flag);
    virtual void addparam(_tagSCMD *condition, int reset);
    virtual _tagSCMD *getparam();
    virtual int search();
    virtual ZSireList *result(int i) const;
    virtual int execcd(void *resultrows);
    // The result rows of every run of the found sires' offspring.
    virtual void *getothercode();
    virtual void *getorgdata();
    virtual void *getzoldata();
    virtual int get_list_cnt();
    // Takes a block of sire records as the result; null: 1002 and -1.
    virtual int setzoldata(_tagSIREREC *records);

    const std::string &getcommand() const;

protected:
    virtual void deletevector();

private:
    int run(bool kept, const qv::model::SireConditions &c);

    ZHorseDB *db;
    std::unique_ptr<qv::model::EntitySearch<ZSireList, _tagSIREREC>> set_;
};

#endif
