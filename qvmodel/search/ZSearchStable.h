// ZSearchStable: the stable (trainer) search, as the horse search
// (ZSearchHorse.h) for the stables of the stable search page, the name
// pickers and the full stable list; ZStableList rows over the result block.
#ifndef QVMODEL_ZSEARCHSTABLE_H
#define QVMODEL_ZSEARCHSTABLE_H

#include "qvmodel/objects/ZStableList.h"
#include "qvbase/records.h"

#include <memory>
#include <string>

class ZHorseDB;
struct _tagSCMD;
namespace qv::model {
template <class Row, class Rec> class EntitySearch;
struct StableConditions;
} // namespace qv::model

class ZSearchStable {
public:
    explicit ZSearchStable(ZHorseDB *database);
    virtual ~ZSearchStable();
    ZSearchStable(const ZSearchStable &) = delete;
    ZSearchStable &operator=(const ZSearchStable &) = delete;

    // The stable conditions: the name (as the jockey search's) and its match
    // kind; the training centre (1 or 2 美浦, 4 栗東, 8 none) and age band bit
    // sets (-1 any); the win count (value, period, code); the birth date
    // yyyymmdd (0 any); three prize comparisons (value, code) and three rate
    // comparisons (value, period, code) as the jockey search's.
    virtual int exec(std::string name, int kind, int centre, int age, int wins, int winperiod, int wincode,
                     int birthday, int p1, int pc1, int p2, int pc2, int p3, int pc3, int r1, int rp1, int rc1, int r2,
                     int rp2, int rc2, int r3, int rp3, int rc3);
    virtual int setparam(std::string name, int kind, int centre, int age, int wins, int winperiod, int wincode,
                         int birthday, int p1, int pc1, int p2, int pc2, int p3, int pc3, int r1, int rp1, int rc1,
                         int r2, int rp2, int rc2, int r3, int rp3, int rc3);
    virtual int remake_param(int flag);
    virtual void addparam(_tagSCMD *condition, int reset);
    virtual _tagSCMD *getparam();
    virtual int search();
    virtual ZStableList *result(int i) const;
    virtual int execcd(void *resultrows);
    // The result rows of every run of the found stables' horses.
    virtual void *getothercode();
    virtual void *getorgdata();
    virtual void *getzoldata();
    virtual int get_list_cnt();
    // As ZSearchJockey::setzoldata, for stable records.
    virtual int setzoldata(_tagSTABLEREC *records);

    const std::string &getcommand() const;

protected:
    virtual void deletevector();

private:
    int run(bool kept, const qv::model::StableConditions &c);

    ZHorseDB *db;
    std::unique_ptr<qv::model::EntitySearch<ZStableList, _tagSTABLEREC>> set_;
};

#endif
