// ZSearchDown: narrows one search's result by another's, for every ordered
// pair of the six searchable kinds (runner ZSearchRaceHorse, detailed race
// ZSearchDetailRace, stable, jockey, sire, horse). Each operation returns a
// new search of the first kind, which the caller owns and deletes, or null
// when it cannot be made; the new search shares nothing with its arguments.
//
// exec (first, second): the first's result narrowed to the entries related
// to the second's, by the cross search of the pair; the argument searches
// keep their rows and blocks as they were.
// search (first, second): a new search whose condition is the AND of both
// kept conditions, run. A race or runner search combined with a horse, sire,
// jockey or stable search first has the second's condition made again over
// the runner results (remake_param), which changes the second search.
//
// A failure inside the new search is reported by it on the database object;
// it is returned all the same, with no rows.
#ifndef QVMODEL_ZSEARCHDOWN_H
#define QVMODEL_ZSEARCHDOWN_H

#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/ZSearchHorse.h"
#include "qvmodel/search/ZSearchJockey.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvmodel/search/ZSearchSire.h"
#include "qvmodel/search/ZSearchStable.h"

class ZHorseDB;
struct _tagSCMD;

class ZSearchDown {
public:
    explicit ZSearchDown(ZHorseDB *database) : db(database) {}
    ZSearchDown(const ZSearchDown &) = default;
    ZSearchDown &operator=(const ZSearchDown &) = default;
    virtual ~ZSearchDown();

    virtual ZSearchRaceHorse *exec(ZSearchRaceHorse *first, ZSearchRaceHorse *second);
    virtual ZSearchRaceHorse *exec(ZSearchRaceHorse *first, ZSearchDetailRace *second);
    virtual ZSearchRaceHorse *exec(ZSearchRaceHorse *first, ZSearchStable *second);
    virtual ZSearchRaceHorse *exec(ZSearchRaceHorse *first, ZSearchJockey *second);
    virtual ZSearchRaceHorse *exec(ZSearchRaceHorse *first, ZSearchSire *second);
    virtual ZSearchRaceHorse *exec(ZSearchRaceHorse *first, ZSearchHorse *second);
    virtual ZSearchDetailRace *exec(ZSearchDetailRace *first, ZSearchRaceHorse *second);
    virtual ZSearchDetailRace *exec(ZSearchDetailRace *first, ZSearchDetailRace *second);
    virtual ZSearchDetailRace *exec(ZSearchDetailRace *first, ZSearchStable *second);
    virtual ZSearchDetailRace *exec(ZSearchDetailRace *first, ZSearchJockey *second);
    virtual ZSearchDetailRace *exec(ZSearchDetailRace *first, ZSearchSire *second);
    virtual ZSearchDetailRace *exec(ZSearchDetailRace *first, ZSearchHorse *second);
    virtual ZSearchStable *exec(ZSearchStable *first, ZSearchRaceHorse *second);
    virtual ZSearchStable *exec(ZSearchStable *first, ZSearchDetailRace *second);
    virtual ZSearchStable *exec(ZSearchStable *first, ZSearchStable *second);
    virtual ZSearchStable *exec(ZSearchStable *first, ZSearchJockey *second);
    virtual ZSearchStable *exec(ZSearchStable *first, ZSearchSire *second);
    virtual ZSearchStable *exec(ZSearchStable *first, ZSearchHorse *second);
    virtual ZSearchJockey *exec(ZSearchJockey *first, ZSearchRaceHorse *second);
    virtual ZSearchJockey *exec(ZSearchJockey *first, ZSearchDetailRace *second);
    virtual ZSearchJockey *exec(ZSearchJockey *first, ZSearchStable *second);
    virtual ZSearchJockey *exec(ZSearchJockey *first, ZSearchJockey *second);
    virtual ZSearchJockey *exec(ZSearchJockey *first, ZSearchSire *second);
    virtual ZSearchJockey *exec(ZSearchJockey *first, ZSearchHorse *second);
    virtual ZSearchSire *exec(ZSearchSire *first, ZSearchRaceHorse *second);
    virtual ZSearchSire *exec(ZSearchSire *first, ZSearchDetailRace *second);
    virtual ZSearchSire *exec(ZSearchSire *first, ZSearchStable *second);
    virtual ZSearchSire *exec(ZSearchSire *first, ZSearchJockey *second);
    virtual ZSearchSire *exec(ZSearchSire *first, ZSearchSire *second);
    virtual ZSearchSire *exec(ZSearchSire *first, ZSearchHorse *second);
    virtual ZSearchHorse *exec(ZSearchHorse *first, ZSearchRaceHorse *second);
    virtual ZSearchHorse *exec(ZSearchHorse *first, ZSearchDetailRace *second);
    virtual ZSearchHorse *exec(ZSearchHorse *first, ZSearchStable *second);
    virtual ZSearchHorse *exec(ZSearchHorse *first, ZSearchJockey *second);
    virtual ZSearchHorse *exec(ZSearchHorse *first, ZSearchSire *second);
    virtual ZSearchHorse *exec(ZSearchHorse *first, ZSearchHorse *second);

    virtual ZSearchRaceHorse *search(ZSearchRaceHorse *first, ZSearchRaceHorse *second);
    virtual ZSearchRaceHorse *search(ZSearchRaceHorse *first, ZSearchDetailRace *second);
    virtual ZSearchRaceHorse *search(ZSearchRaceHorse *first, ZSearchStable *second);
    virtual ZSearchRaceHorse *search(ZSearchRaceHorse *first, ZSearchJockey *second);
    virtual ZSearchRaceHorse *search(ZSearchRaceHorse *first, ZSearchSire *second);
    virtual ZSearchRaceHorse *search(ZSearchRaceHorse *first, ZSearchHorse *second);
    virtual ZSearchDetailRace *search(ZSearchDetailRace *first, ZSearchRaceHorse *second);
    virtual ZSearchDetailRace *search(ZSearchDetailRace *first, ZSearchDetailRace *second);
    virtual ZSearchDetailRace *search(ZSearchDetailRace *first, ZSearchStable *second);
    virtual ZSearchDetailRace *search(ZSearchDetailRace *first, ZSearchJockey *second);
    virtual ZSearchDetailRace *search(ZSearchDetailRace *first, ZSearchSire *second);
    virtual ZSearchDetailRace *search(ZSearchDetailRace *first, ZSearchHorse *second);
    virtual ZSearchStable *search(ZSearchStable *first, ZSearchRaceHorse *second);
    virtual ZSearchStable *search(ZSearchStable *first, ZSearchDetailRace *second);
    virtual ZSearchStable *search(ZSearchStable *first, ZSearchStable *second);
    virtual ZSearchStable *search(ZSearchStable *first, ZSearchJockey *second);
    virtual ZSearchStable *search(ZSearchStable *first, ZSearchSire *second);
    virtual ZSearchStable *search(ZSearchStable *first, ZSearchHorse *second);
    virtual ZSearchJockey *search(ZSearchJockey *first, ZSearchRaceHorse *second);
    virtual ZSearchJockey *search(ZSearchJockey *first, ZSearchDetailRace *second);
    virtual ZSearchJockey *search(ZSearchJockey *first, ZSearchStable *second);
    virtual ZSearchJockey *search(ZSearchJockey *first, ZSearchJockey *second);
    virtual ZSearchJockey *search(ZSearchJockey *first, ZSearchSire *second);
    virtual ZSearchJockey *search(ZSearchJockey *first, ZSearchHorse *second);
    virtual ZSearchSire *search(ZSearchSire *first, ZSearchRaceHorse *second);
    virtual ZSearchSire *search(ZSearchSire *first, ZSearchDetailRace *second);
    virtual ZSearchSire *search(ZSearchSire *first, ZSearchStable *second);
    virtual ZSearchSire *search(ZSearchSire *first, ZSearchJockey *second);
    virtual ZSearchSire *search(ZSearchSire *first, ZSearchSire *second);
    virtual ZSearchSire *search(ZSearchSire *first, ZSearchHorse *second);
    virtual ZSearchHorse *search(ZSearchHorse *first, ZSearchRaceHorse *second);
    virtual ZSearchHorse *search(ZSearchHorse *first, ZSearchDetailRace *second);
    virtual ZSearchHorse *search(ZSearchHorse *first, ZSearchStable *second);
    virtual ZSearchHorse *search(ZSearchHorse *first, ZSearchJockey *second);
    virtual ZSearchHorse *search(ZSearchHorse *first, ZSearchSire *second);
    virtual ZSearchHorse *search(ZSearchHorse *first, ZSearchHorse *second);

private:
    template <class A, class B> A *combine(A *first, B *second);
    ZSearchHorse *makehorse(_tagSCMD *first, _tagSCMD *second);
    ZSearchSire *makesire(_tagSCMD *first, _tagSCMD *second);
    ZSearchJockey *makejockey(_tagSCMD *first, _tagSCMD *second);
    ZSearchStable *makestable(_tagSCMD *first, _tagSCMD *second);
    ZSearchDetailRace *makerace(_tagSCMD *first, _tagSCMD *second);
    ZSearchRaceHorse *makeraceh(_tagSCMD *first, _tagSCMD *second);

    ZHorseDB *db;
};

#endif
