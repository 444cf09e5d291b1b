// ZSearchKeywordRace: races by five ready-made questions, as ZRaceList rows
// in order of date, then race code: the races two horses both ran; the
// races of a year in which an offspring of a sire ran with a popularity and
// a place; the races of a horse (by name), optionally with a jockey, by
// popularity, place and position at the last corner; the races of a year in
// which the runner of a popularity met an incident; the races of a year in
// which a runner with a body-weight change had a popularity and a place.
//
// Comparison modes of a runner's value V with a given N: 0 V <= N, 1 V >= N,
// 2 (the place of exec_weight only) V = N; a value of 0 (no popularity, no
// place) never matches. Only races of the central racecourses (codes
// beginning with "0") become rows. Arguments out of range give 0 and no rows;
// a failed query gives -1 with 1002, a row that cannot be made 1003.
#ifndef QVMODEL_ZSEARCHKEYWORDRACE_H
#define QVMODEL_ZSEARCHKEYWORDRACE_H

#include "qvmodel/objects/ZRaceList.h"

#include <set>
#include <string>
#include <vector>

class ZHorseDB;

class ZSearchKeywordRace {
public:
    explicit ZSearchKeywordRace(ZHorseDB *database);
    virtual ~ZSearchKeywordRace();
    ZSearchKeywordRace(const ZSearchKeywordRace &) = delete;
    ZSearchKeywordRace &operator=(const ZSearchKeywordRace &) = delete;

    // Two horse codes.
    virtual int exec_2horse(std::string horse1, std::string horse2);
    // The sire's offspring of a year with the popularity and the place.
    virtual int exec_sire(int year, std::string sire, int ninki, int ninkimode, int place, int placemode);
    // position: 0 led at the last corner, 1 in the front third, 2 in the
    // middle third, 3 in the rear third; jockey "" any.
    virtual int exec_horsejockey(std::string name, int kind, std::string jockey, int ninki, int ninkimode, int position,
                                 int place, int placemode);
    // incident: 0 a wide position at a corner, 1 a wide position at the first
    // recorded corner, 2 a gate other than the horse number, 3 失格, 4 降着,
    // 5 落馬 or 中止; kinds 0 to 2 also need a place and the margin test
    // (mode 0 won by at least margin tenths, 1 lost by at least margin, other
    // the gap to the runner placed second at least margin).
    virtual int exec_furi(int year, int ninki, int incident, int margin, int marginmode);
    // changemode 1: a change of at least change kilograms, other: at most.
    virtual int exec_weight(int year, int change, int changemode, int ninki, int ninkimode, int place, int placemode);
    virtual ZRaceList *result(int i);
    virtual int getracecount();

protected:
    virtual void deletevector();
    // The rows of a set of race codes, which it empties.
    virtual int setrace(std::set<std::string> &codes);

private:
    // Runs each race of a year with its runners (by finishing order)
    // through test; -1 with 1002 when a query fails.
    template <class Test> int races_of_year(int year, std::set<std::string> &codes, Test test);
    int fail(std::set<std::string> &codes, int code);

    ZHorseDB *db;
    std::vector<ZRaceList> rows_;
};

#endif
