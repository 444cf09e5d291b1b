// ZSearchHorse: the horse search. Turns the conditions of the horse search
// page, a name picker or a saved condition into the matching horses, held as
// ZHorseList rows over the result block (in its record order).
//
// Two ways to run it: exec searches at once; setparam keeps the conditions
// as a search condition (which addparam can join with other searches') and
// search runs it. A search object is never copied; the rows, blocks and
// condition it hands out stay its own until the run that replaces them.
//
// Failures: -1 with the code on the database object: 1001 not open, 1002 the
// query failed (the previous result stays), 1003 a row cannot be made, 1004
// a match kind outside 1 to 4 or a name text holding "&", "=" or ":". A
// found result clears the database object's error.
#ifndef QVMODEL_ZSEARCHHORSE_H
#define QVMODEL_ZSEARCHHORSE_H

#include "qvmodel/objects/ZHorseList.h"
#include "qvbase/records.h"

#include <memory>
#include <string>

class ZHorseDB;
struct _tagSCMD;
namespace qv::model {
template <class Row, class Rec> class EntitySearch;
struct HorseConditions;
} // namespace qv::model

class ZSearchHorse {
public:
    explicit ZSearchHorse(ZHorseDB *database);
    virtual ~ZSearchHorse();
    ZSearchHorse(const ZSearchHorse &) = delete;
    ZSearchHorse &operator=(const ZSearchHorse &) = delete;

    // The horse conditions: the name and its match kind (1 begins with, 2
    // ends with, 3 exact, 4 pattern); the sex, age, coat colour, training
    // centre and horse mark bit sets (-1 any); nine comparisons (value, code
    // 0 none, 1 not equal, 2 greater than, 3 at least, 4 less than, 5 at
    // most): main prize, earned prize, jump main prize, jump earned prize (in
    // 10,000 yen), the first two again, win, top-two and top-three rates (in
    // percent); the sire, dam, stable, owner, birthplace and breeder names.
    //
    // exec: the row count, 0 or -1.
    virtual int exec(std::string name, int kind, int sex, int age, int color, int centre, int mark, int v1, int c1,
                     int v2, int c2, int v3, int c3, int v4, int c4, int v5, int c5, int v6, int c6, int v7, int c7,
                     int v8, int c8, int v9, int c9, std::string sire, std::string dam, std::string stable,
                     std::string owner, std::string birthplace, std::string breeder);
    // Keeps the conditions: 0 or -1; the rows stay.
    virtual int setparam(std::string name, int kind, int sex, int age, int color, int centre, int mark, int v1, int c1,
                         int v2, int c2, int v3, int c3, int v4, int c4, int v5, int c5, int v6, int c6, int v7, int c7,
                         int v8, int c8, int v9, int c9, std::string sire, std::string dam, std::string stable,
                         std::string owner, std::string birthplace, std::string breeder);
    // flag non-zero: the kept condition made again over the runner results,
    // to be joined with race and runner conditions. 0, or -1 without a kept
    // command string or when it cannot be converted (no report).
    virtual int remake_param(int flag);
    virtual void addparam(_tagSCMD *condition, int reset);
    virtual _tagSCMD *getparam();
    // Runs the kept condition; -1 without one (no report).
    virtual int search();
    // The horses the result rows of another search name (the caller's block).
    virtual int execcd(void *resultrows);
    // The offspring of a dam; -1 for an empty code (no report).
    virtual int exec2mothercode(std::string damcode);
    virtual ZHorseList *result(int i) const;
    // The result rows of every run of the found horses, made once per result.
    virtual void *getothercode();
    virtual void *getorgdata();
    virtual void *getzoldata();
    virtual int get_list_cnt();
    // Takes a block of horse records as the result (null: nothing changes).
    virtual int setzoldata(_tagQVBUMAREC *records);

    // The kept command string ("" before setparam).
    const std::string &getcommand() const;

protected:
    virtual void deletevector();

private:
    int run(bool kept, const qv::model::HorseConditions &c);

    ZHorseDB *db;
    std::unique_ptr<qv::model::EntitySearch<ZHorseList, _tagQVBUMAREC>> set_;
};

#endif
