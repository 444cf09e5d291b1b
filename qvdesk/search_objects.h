// SearchObjects, one owned search object a result kind (private to qvdesk):
// the slots of the search dialog and of its pages, in result-kind order 0
// horses, 1 sires, 2 jockeys, 3 stables, 4 races, 5 runs. A slot's object
// moves out whole (take) when a result window takes it. The runner search
// is held shared: the record totals made from a result window read the
// runs of its result block, and either window may close first. CP932; no
// Qt.
#ifndef QVDESK_SEARCH_OBJECTS_H
#define QVDESK_SEARCH_OBJECTS_H

#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/ZSearchHorse.h"
#include "qvmodel/search/ZSearchJockey.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvmodel/search/ZSearchSire.h"
#include "qvmodel/search/ZSearchStable.h"

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

class ZHorseDB;
struct _tagSCMD;

namespace qv::desk::search {

constexpr int kKinds = 6;

// Makes the search object of a kind (tests put in recording searches): null
// on failure.
using SearchMaker = std::function<void *(int kind, ZHorseDB *db)>;
void *make_search(int kind, ZHorseDB *db);

class SearchObjects {
public:
    SearchObjects() = default;
    SearchObjects(SearchObjects &&) = default;
    SearchObjects &operator=(SearchObjects &&) = default;

    ZSearchHorse *horse() const { return std::get<0>(slots_).get(); }
    ZSearchSire *sire() const { return std::get<1>(slots_).get(); }
    ZSearchJockey *jockey() const { return std::get<2>(slots_).get(); }
    ZSearchStable *stable() const { return std::get<3>(slots_).get(); }
    ZSearchDetailRace *race() const { return std::get<4>(slots_).get(); }
    ZSearchRaceHorse *runs() const { return std::get<5>(slots_).get(); }

    // The runner search, for another holder (null when none).
    std::shared_ptr<ZSearchRaceHorse> share_runs() const { return std::get<5>(slots_); }

    // f(std::unique_ptr<T> &) for the slot of a kind 0 to 4,
    // f(std::shared_ptr<ZSearchRaceHorse> &) for 5.
    template <class F> decltype(auto) visit(int kind, F &&f)
    {
        switch (kind) {
        case 0: return f(std::get<0>(slots_));
        case 1: return f(std::get<1>(slots_));
        case 2: return f(std::get<2>(slots_));
        case 3: return f(std::get<3>(slots_));
        case 4: return f(std::get<4>(slots_));
        default: return f(std::get<5>(slots_));
        }
    }

    // Puts an object into the slot of its kind (tests: recording searches).
    template <class Base> void put(std::unique_ptr<Base> object)
    {
        if constexpr (std::is_same_v<Base, ZSearchRaceHorse>)
            std::get<5>(slots_) = std::move(object);
        else
            std::get<std::unique_ptr<Base>>(slots_) = std::move(object);
    }

    bool has(int kind);
    // Makes the kind's object when its slot is empty: false when it cannot.
    bool ensure(int kind, ZHorseDB *db, const SearchMaker &maker = {});
    void reset(int kind);
    // The kept condition of the kind's object; null without one.
    _tagSCMD *condition(int kind);
    int list_count(int kind);
    // The slot's object moved into other's slot of the same kind.
    void move_to(int kind, SearchObjects &other);
    // The slot's object lent to other's slot of the same kind: other must
    // forget it (forget) before this one goes, unless it is the runner
    // search, which other then holds too.
    void lend_to(int kind, SearchObjects &other);
    // Empties the slot without deleting a lent object (a shared one only
    // loses this holder).
    void forget(int kind);

private:
    std::tuple<std::unique_ptr<ZSearchHorse>, std::unique_ptr<ZSearchSire>, std::unique_ptr<ZSearchJockey>,
               std::unique_ptr<ZSearchStable>, std::unique_ptr<ZSearchDetailRace>, std::shared_ptr<ZSearchRaceHorse>>
        slots_;
};

} // namespace qv::desk::search

#endif
