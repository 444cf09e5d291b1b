// ZSearchStable: the stable (trainer) search, as the horse search
// (ZSearchHorse.h) for the stables of the stable search page, the name pickers
// and the full stable list; ZStableList rows over the result block.
#include "qvmodel/search/ZSearchStable.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/search_commands.h"
#include "qvmodel/search/search_internal.h"

#include <utility>

namespace {

using namespace qv::model;

// The stable counterparts of the lookups, given to set_ once at construction. The row and record
// types in the constructor must be the ones these functions deliver.
const EntityLookups kStables{get_stable2cmd, conv_stablecmd, get_stable2cmd_sp, get_stable2dt, 3};

} // namespace

ZSearchStable::ZSearchStable(ZHorseDB *database)
    : db(database), set_(std::make_unique<EntitySearch<ZStableList, _tagSTABLEREC>>(database, kStables))
{}

// Has to stay in this file, where EntitySearch is complete; in the header the unique_ptr could not
// delete it.
ZSearchStable::~ZSearchStable() = default;

int ZSearchStable::run(bool kept, const StableConditions &c)
{
    // A closed search ends here with -1, before any condition is looked at.
    if (set_->closed())
        return -1;
    std::string command;
    // kept selects the syntax as well as the path in execute, so a command in the kept syntax is
    // not run as an immediate one.
    int built = stable_command(c, kept ? Syntax::kept : Syntax::immediate, command);
    return set_->execute(kept, built, command);
}

// The arguments of exec and setparam as conditions, in their order.
// clang-format off
#define QV_STABLE_CONDITIONS \
    StableConditions{std::move(name), kind, centre, age, wins, winperiod, wincode, birthday, p1, pc1, p2, pc2, \
                     p3, pc3, r1, rp1, rc1, r2, rp2, rc2, r3, rp3, rc3}
// clang-format on

int ZSearchStable::exec(std::string name, int kind, int centre, int age, int wins, int winperiod, int wincode,
                        int birthday, int p1, int pc1, int p2, int pc2, int p3, int pc3, int r1, int rp1, int rc1,
                        int r2, int rp2, int rc2, int r3, int rp3, int rc3)
{
    // The conditions are filled by position with the inner braces left out: wins, winperiod and
    // wincode form one PeriodComparison, p1 and pc1 become prizes[0], and r1, rp1 and rc1 become
    // rates[0]. Reordering the members of StableConditions would shift values silently, as nearly
    // all are int.
    return run(false, QV_STABLE_CONDITIONS);
}

int ZSearchStable::setparam(std::string name, int kind, int centre, int age, int wins, int winperiod, int wincode,
                            int birthday, int p1, int pc1, int p2, int pc2, int p3, int pc3, int r1, int rp1, int rc1,
                            int r2, int rp2, int rc2, int r3, int rp3, int rc3)
{
    return run(true, QV_STABLE_CONDITIONS);
}

// Stables do have a form over the runner results, so the flag is passed on, unlike in ZSearchSire.
int ZSearchStable::remake_param(int flag) { return set_->remake(flag); }

void ZSearchStable::addparam(_tagSCMD *condition, int reset) { set_->add(condition, reset); }

_tagSCMD *ZSearchStable::getparam() { return set_->condition(); }

int ZSearchStable::search() { return set_->search(); }

ZStableList *ZSearchStable::result(int i) const { return set_->row(i); }

int ZSearchStable::execcd(void *resultrows) { return set_->execcd(resultrows); }

void *ZSearchStable::getothercode() { return set_->othercode(); }

// Same block as getzoldata; the two names differ only for callers.
void *ZSearchStable::getorgdata() { return set_->block(); }

void *ZSearchStable::getzoldata() { return set_->block(); }

int ZSearchStable::get_list_cnt() { return set_->count(); }

int ZSearchStable::setzoldata(_tagSTABLEREC *records) { return set_->take(records); }

const std::string &ZSearchStable::getcommand() const { return set_->command(); }

void ZSearchStable::deletevector() { set_->clear_rows(); }

#undef QV_STABLE_CONDITIONS
