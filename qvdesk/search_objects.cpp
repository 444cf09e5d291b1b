// SearchObjects: the slots of the search dialog and its pages.
#include "qvdesk/search_objects.h"

#include <new>

namespace qv::desk::search {

// Keeps one owning slot per result kind and runs each operation through visit, whose generic
// lambda gets the typed smart pointer, so one body serves unique_ptr and shared_ptr slots alike.
// ensure fills an empty slot; move_to and lend_to pass its object to another set. A set that
// borrowed must call forget before either side destroys the object. visit sends a kind outside 0
// to 4 to slot 5; only ensure refuses it.
void *make_search(int kind, ZHorseDB *db)
{
    switch (kind) {
    case 0: return new (std::nothrow) ZSearchHorse(db);
    case 1: return new (std::nothrow) ZSearchSire(db);
    case 2: return new (std::nothrow) ZSearchJockey(db);
    case 3: return new (std::nothrow) ZSearchStable(db);
    case 4: return new (std::nothrow) ZSearchDetailRace(db);
    case 5: return new (std::nothrow) ZSearchRaceHorse(db);
    default: return nullptr;
    }
}

bool SearchObjects::has(int kind)
{
    return visit(kind, [](auto &slot) { return slot != nullptr; });
}

bool SearchObjects::ensure(int kind, ZHorseDB *db, const SearchMaker &maker)
{
    if (kind < 0 || kind >= kKinds)
        return false;
    return visit(kind, [&](auto &slot) {
        using T = typename std::remove_reference_t<decltype(slot)>::element_type;
        // The void pointer is cast straight to T, so a maker must return exactly the class of that
        // kind.
        if (!slot)
            slot.reset(static_cast<T *>(maker ? maker(kind, db) : make_search(kind, db)));
        return slot != nullptr;
    });
}

void SearchObjects::reset(int kind)
{
    visit(kind, [](auto &slot) { slot.reset(); });
}

_tagSCMD *SearchObjects::condition(int kind)
{
    return visit(kind, [](auto &slot) -> _tagSCMD * { return slot ? slot->getparam() : nullptr; });
}

int SearchObjects::list_count(int kind)
{
    return visit(kind, [](auto &slot) { return slot ? slot->get_list_cnt() : 0; });
}

void SearchObjects::move_to(int kind, SearchObjects &other)
{
    visit(kind, [&](auto &slot) {
        other.visit(kind, [&](auto &to) {
            // The nested visits compile for every pair of slot types; only equal types can be
            // assigned.
            if constexpr (std::is_same_v<std::remove_reference_t<decltype(slot)>,
                                         std::remove_reference_t<decltype(to)>>)
                to = std::move(slot);
        });
    });
}

void SearchObjects::lend_to(int kind, SearchObjects &other)
{
    visit(kind, [&](auto &slot) {
        other.visit(kind, [&](auto &to) {
            using From = std::remove_reference_t<decltype(slot)>;
            if constexpr (std::is_same_v<From, std::remove_reference_t<decltype(to)>>) {
                // A shared_ptr slot is copied and counted; a unique_ptr slot lends its raw
                // pointer, leaving two owners until forget.
                if constexpr (std::is_copy_assignable_v<From>)
                    to = slot;
                else
                    to.reset(slot.get());
            }
        });
    });
}

void SearchObjects::forget(int kind)
{
    visit(kind, [](auto &slot) {
        if constexpr (std::is_copy_assignable_v<std::remove_reference_t<decltype(slot)>>)
            slot.reset();
        else
            (void)slot.release();
    });
}

} // namespace qv::desk::search
