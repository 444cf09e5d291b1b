// ZSearchDown: narrows one search's result by another's, for every ordered pair
// of the six searchable kinds (runner ZSearchRaceHorse, detailed race
// ZSearchDetailRace, stable, jockey, sire, horse).
#include "qvmodel/search/ZSearchDown.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvbase/qvbase.h"

#include <new>
#include <type_traits>

namespace {

// What the drill-down needs to know of each kind: the record of its
// result block, whether it is an entity kind, whether its setzoldata refuses
// a block while the database is closed, and how its kept condition runs.
template <class S> struct Kind;
template <> struct Kind<ZSearchHorse> {
    using Rec = _tagQVBUMAREC;
    static constexpr bool entity = true, refuses_closed = false;
    static void run(ZSearchHorse &s) { s.search(); }
};
template <> struct Kind<ZSearchSire> {
    using Rec = _tagSIREREC;
    static constexpr bool entity = true, refuses_closed = false;
    static void run(ZSearchSire &s) { s.search(); }
};
template <> struct Kind<ZSearchJockey> {
    using Rec = _tagJOCKEYREC;
    static constexpr bool entity = true, refuses_closed = true;
    static void run(ZSearchJockey &s) { s.search(); }
};
template <> struct Kind<ZSearchStable> {
    using Rec = _tagSTABLEREC;
    static constexpr bool entity = true, refuses_closed = true;
    static void run(ZSearchStable &s) { s.search(); }
};
template <> struct Kind<ZSearchDetailRace> {
    using Rec = _tagRACECODEREC;
    static constexpr bool entity = false, refuses_closed = true;
    static void run(ZSearchDetailRace &s) { s.search(); }
};
template <> struct Kind<ZSearchRaceHorse> {
    using Rec = _tagRACERHREC;
    static constexpr bool entity = false, refuses_closed = true;
    static void run(ZSearchRaceHorse &s) { s.search(1); }
};

template <class S> S *make(ZHorseDB *db)
{
    try {
        return new S(db);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

using CrossSearch = void *(*)(const void *, const void *);

// The first search's result narrowed by the second's, as a new search of the
// first kind. The cross searches never change their inputs, so the argument
// searches' rows (and whatever points into their blocks) stay as they were.
template <class A, class B> A *cross(ZHorseDB *db, A *first, B *second, CrossSearch fn)
{
    void *a = first ? first->getorgdata() : nullptr;
    // A race search makes its code block anew on each call, freeing the last:
    // one search as both arguments gives its block once.
    void *b = static_cast<void *>(second) == static_cast<void *>(first) ? a : second ? second->getorgdata() : nullptr;
    void *found = fn(a, b);
    if (!found)
        return nullptr;
    A *made = make<A>(db);
    if (!made) {
        release_data(found);
        return nullptr;
    }
    made->setzoldata(static_cast<typename Kind<A>::Rec *>(found));
    // Those kinds do not take a block while the database is closed.
    if (Kind<A>::refuses_closed && !(db && db->isinit()))
        release_data(found);
    return made;
}

template <class S> _tagSCMD *condition_of(S *s) { return s ? s->getparam() : nullptr; }

// Steps 4 to 6 of search: a new search of the kind holding the AND of both
// conditions, run.
template <class S> S *made_and_run(ZHorseDB *db, _tagSCMD *first, _tagSCMD *second)
{
    S *made = make<S>(db);
    if (!made)
        return nullptr;
    made->addparam(first, 0);
    made->addparam(second, 0);
    Kind<S>::run(*made);
    return made;
}

} // namespace

ZSearchDown::~ZSearchDown() = default;

template <class A, class B> A *ZSearchDown::combine(A *first, B *second)
{
    _tagSCMD *a = condition_of(first);
    // An entity condition joined with a race or runner one is made over the
    // runner results.
    if constexpr (!Kind<A>::entity && Kind<B>::entity)
        if (second)
            second->remake_param(1);
    _tagSCMD *b = condition_of(second);
    if constexpr (std::is_same_v<A, ZSearchHorse>)
        return makehorse(a, b);
    else if constexpr (std::is_same_v<A, ZSearchSire>)
        return makesire(a, b);
    else if constexpr (std::is_same_v<A, ZSearchJockey>)
        return makejockey(a, b);
    else if constexpr (std::is_same_v<A, ZSearchStable>)
        return makestable(a, b);
    else if constexpr (std::is_same_v<A, ZSearchDetailRace>)
        return makerace(a, b);
    else
        return makeraceh(a, b);
}

ZSearchHorse *ZSearchDown::makehorse(_tagSCMD *first, _tagSCMD *second)
{
    return made_and_run<ZSearchHorse>(db, first, second);
}
ZSearchSire *ZSearchDown::makesire(_tagSCMD *first, _tagSCMD *second)
{
    return made_and_run<ZSearchSire>(db, first, second);
}
ZSearchJockey *ZSearchDown::makejockey(_tagSCMD *first, _tagSCMD *second)
{
    return made_and_run<ZSearchJockey>(db, first, second);
}
ZSearchStable *ZSearchDown::makestable(_tagSCMD *first, _tagSCMD *second)
{
    return made_and_run<ZSearchStable>(db, first, second);
}
ZSearchDetailRace *ZSearchDown::makerace(_tagSCMD *first, _tagSCMD *second)
{
    return made_and_run<ZSearchDetailRace>(db, first, second);
}
ZSearchRaceHorse *ZSearchDown::makeraceh(_tagSCMD *first, _tagSCMD *second)
{
    return made_and_run<ZSearchRaceHorse>(db, first, second);
}

// One exec and one search per ordered pair, with the pair's cross search.
#define QV_SEARCH_DOWN(A, B, CROSS)                                                                                    \
    A *ZSearchDown::exec(A *first, B *second) { return cross(db, first, second, CROSS); }                              \
    A *ZSearchDown::search(A *first, B *second) { return combine(first, second); }

QV_SEARCH_DOWN(ZSearchRaceHorse, ZSearchRaceHorse, sc_raceh_raceh)
QV_SEARCH_DOWN(ZSearchRaceHorse, ZSearchDetailRace, sc_raceh_race)
QV_SEARCH_DOWN(ZSearchRaceHorse, ZSearchStable, sc_raceh_stable)
QV_SEARCH_DOWN(ZSearchRaceHorse, ZSearchJockey, sc_raceh_jockey)
QV_SEARCH_DOWN(ZSearchRaceHorse, ZSearchSire, sc_raceh_sire)
QV_SEARCH_DOWN(ZSearchRaceHorse, ZSearchHorse, sc_raceh_uma)
QV_SEARCH_DOWN(ZSearchDetailRace, ZSearchRaceHorse, sc_racem_raceh)
QV_SEARCH_DOWN(ZSearchDetailRace, ZSearchDetailRace, sc_racem_race)
QV_SEARCH_DOWN(ZSearchDetailRace, ZSearchStable, sc_racem_stable)
QV_SEARCH_DOWN(ZSearchDetailRace, ZSearchJockey, sc_racem_jockey)
QV_SEARCH_DOWN(ZSearchDetailRace, ZSearchSire, sc_racem_sire)
QV_SEARCH_DOWN(ZSearchDetailRace, ZSearchHorse, sc_racem_uma)
QV_SEARCH_DOWN(ZSearchStable, ZSearchRaceHorse, sc_stable_raceh)
QV_SEARCH_DOWN(ZSearchStable, ZSearchDetailRace, sc_stable_race)
QV_SEARCH_DOWN(ZSearchStable, ZSearchStable, sc_stable_stable)
QV_SEARCH_DOWN(ZSearchStable, ZSearchJockey, sc_stable_jockey)
QV_SEARCH_DOWN(ZSearchStable, ZSearchSire, sc_stable_sire)
QV_SEARCH_DOWN(ZSearchStable, ZSearchHorse, sc_stable_uma)
QV_SEARCH_DOWN(ZSearchJockey, ZSearchRaceHorse, sc_jockey_raceh)
QV_SEARCH_DOWN(ZSearchJockey, ZSearchDetailRace, sc_jockey_race)
QV_SEARCH_DOWN(ZSearchJockey, ZSearchStable, sc_jockey_stable)
QV_SEARCH_DOWN(ZSearchJockey, ZSearchJockey, sc_jockey_jockey)
QV_SEARCH_DOWN(ZSearchJockey, ZSearchSire, sc_jockey_sire)
QV_SEARCH_DOWN(ZSearchJockey, ZSearchHorse, sc_jockey_uma)
QV_SEARCH_DOWN(ZSearchSire, ZSearchRaceHorse, sc_sire_raceh)
QV_SEARCH_DOWN(ZSearchSire, ZSearchDetailRace, sc_sire_race)
QV_SEARCH_DOWN(ZSearchSire, ZSearchStable, sc_sire_stable)
QV_SEARCH_DOWN(ZSearchSire, ZSearchJockey, sc_sire_jockey)
QV_SEARCH_DOWN(ZSearchSire, ZSearchSire, sc_sire_sire)
QV_SEARCH_DOWN(ZSearchSire, ZSearchHorse, sc_sire_uma)
QV_SEARCH_DOWN(ZSearchHorse, ZSearchRaceHorse, sc_uma_raceh)
QV_SEARCH_DOWN(ZSearchHorse, ZSearchDetailRace, sc_uma_race)
QV_SEARCH_DOWN(ZSearchHorse, ZSearchStable, sc_uma_stable)
QV_SEARCH_DOWN(ZSearchHorse, ZSearchJockey, sc_uma_jockey)
QV_SEARCH_DOWN(ZSearchHorse, ZSearchSire, sc_uma_sire)
QV_SEARCH_DOWN(ZSearchHorse, ZSearchHorse, sc_uma_uma)

#undef QV_SEARCH_DOWN
