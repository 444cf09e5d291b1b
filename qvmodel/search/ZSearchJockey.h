// ZSearchJockey: the jockey search, as the horse search (ZSearchHorse.h) for
// the jockeys of the jockey search page and the name pickers; ZJockeyList
// rows over the result block.
//
// exec and setparam delete the rows first (the result block stays), so after
// a setparam, or an exec that fails, the search holds a result block and no
// rows until the next run.
#ifndef QVMODEL_ZSEARCHJOCKEY_H
#define QVMODEL_ZSEARCHJOCKEY_H

#include "qvmodel/objects/ZJockeyList.h"
#include "qvbase/records.h"

#include <memory>
#include <string>

class ZHorseDB;
struct _tagSCMD;
namespace qv::model {
template <class Row, class Rec> class EntitySearch;
struct JockeyConditions;
} // namespace qv::model

class ZSearchJockey {
public:
    explicit ZSearchJockey(ZHorseDB *database);
    virtual ~ZSearchJockey();
    ZSearchJockey(const ZSearchJockey &) = delete;
    ZSearchJockey &operator=(const ZSearchJockey &) = delete;

    // The jockey conditions: the name (searched by the written name when it
    // holds a kanji, else by the kana reading) and its match kind; the
    // training centre (4 栗東, 1 or 2 美浦, 8 other) and age band bit sets (-1
    // any); the win count (value, period 1 this year or else career, code);
    // the birth date yyyymmdd (0 any); the riding qualification and
    // apprentice bit sets (0 or -1 any); three prize comparisons (value, code:
    // flat, jump and total main prize of the year); three rate comparisons
    // (value, period, code: win, top-two, top-three rates); the stable name.
    virtual int exec(std::string name, int kind, int centre, int age, int wins, int winperiod, int wincode,
                     int birthday, int qualify, int apprentice, int p1, int pc1, int p2, int pc2, int p3, int pc3,
                     int r1, int rp1, int rc1, int r2, int rp2, int rc2, int r3, int rp3, int rc3, std::string stable);
    virtual int setparam(std::string name, int kind, int centre, int age, int wins, int winperiod, int wincode,
                         int birthday, int qualify, int apprentice, int p1, int pc1, int p2, int pc2, int p3, int pc3,
                         int r1, int rp1, int rc1, int r2, int rp2, int rc2, int r3, int rp3, int rc3,
                         std::string stable);
    virtual int remake_param(int flag);
    virtual void addparam(_tagSCMD *condition, int reset);
    virtual _tagSCMD *getparam();
    virtual int search();
    virtual ZJockeyList *result(int i) const;
    virtual int execcd(void *resultrows);
    // The result rows of every ride of the found jockeys.
    virtual void *getothercode();
    virtual void *getorgdata();
    virtual void *getzoldata();
    virtual int get_list_cnt();
    // Takes a block of jockey records: -1 without a database object, 1001
    // while it is closed (not taken); the rows then go; null: 1002 and -1.
    virtual int setzoldata(_tagJOCKEYREC *records);

    const std::string &getcommand() const;

protected:
    virtual void deletevector();

private:
    int run(bool kept, const qv::model::JockeyConditions &c);

    ZHorseDB *db;
    std::unique_ptr<qv::model::EntitySearch<ZJockeyList, _tagJOCKEYREC>> set_;
};

#endif
