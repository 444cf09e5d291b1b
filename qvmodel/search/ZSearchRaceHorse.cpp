// ZSearchRaceHorse: the runner search.
#include "qvmodel/search/ZSearchRaceHorse.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/search_internal.h"

#include <cstdint>

using qv::model::report;

ZSearchRaceHorse::ZSearchRaceHorse(ZHorseDB *database)
    : db(database), set_(std::make_unique<qv::model::ResultSet<ZRaceHorse, _tagRACERHREC>>(database))
{}

// Defined here, where ResultSet is a complete type; the header only declares it.
ZSearchRaceHorse::~ZSearchRaceHorse() = default;

int ZSearchRaceHorse::execcd(void *resultrows)
{
    void *runs = get_otherdata(resultrows, 5);
    if (!runs) {
        report(db, 1002);
        return -1;
    }
    return set_->install(runs);
}

ZRaceHorse *ZSearchRaceHorse::result(int i) { return set_->row(i); }

void *ZSearchRaceHorse::getorgdata() { return set_->block(); }

void *ZSearchRaceHorse::getzoldata() { return set_->block(); }

int ZSearchRaceHorse::get_list_cnt() { return set_->count(); }

int ZSearchRaceHorse::setzoldata(_tagRACERHREC *records)
{
    // Without a database object there is nowhere to put an error code, so only -1 is returned.
    if (!db)
        return -1;
    if (!db->isinit()) {
        report(db, 1001);
        return -1;
    }
    // Tested before install, so a null block leaves the present result as it was.
    if (!records) {
        report(db, 1002);
        return -1;
    }
    return set_->install(records);
}

// The condition is gathered in kept_, which this object owns; getparam lends out the pointer
// without giving it up.
void ZSearchRaceHorse::addparam(_tagSCMD *condition, int reset) { qv::model::add_condition(kept_, condition, reset); }

_tagSCMD *ZSearchRaceHorse::getparam() { return static_cast<_tagSCMD *>(kept_.get()); }

int ZSearchRaceHorse::search(int fetch)
{
    if (!kept_)
        return -1;
    void *found = get_race2cmd_sp2(getparam(), fetch);
    // This has to come before the null test: a count of 0 looks like a null pointer, and a count
    // must never reach install as a block.
    if (fetch == 0)
        return static_cast<int>(reinterpret_cast<std::intptr_t>(found)); // the count stands in the block's place
    if (!found) {
        report(db, 1002);
        return -1;
    }
    return set_->install(found);
}

void ZSearchRaceHorse::deletevector() { set_->clear_rows(); }
