// ZSearchSire: the sire search, as the horse search (ZSearchHorse.h) for the
// sires of the sire search page, the name pickers and the full sire list;
// ZSireList rows over the result block.
#include "qvmodel/search/ZSearchSire.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/search_commands.h"
#include "qvmodel/search/search_internal.h"

#include <utility>

namespace {

using namespace qv::model;

// These lookups turn the shared EntitySearch into a sire search. The constructor hands them to
// set_, and the methods below mostly forward to that object.
const EntityLookups kSires{get_sire2cmd, conv_sirecmd, get_sire2cmd_sp, get_sire2dt, 1};

} // namespace

// db is kept besides being passed to set_, because setzoldata reports a null argument itself.
ZSearchSire::ZSearchSire(ZHorseDB *database)
    : db(database), set_(std::make_unique<EntitySearch<ZSireList, _tagSIREREC>>(database, kSires))
{}

// Defaulted here because unique_ptr needs the complete EntitySearch to delete it, and the header
// only declares that template.
ZSearchSire::~ZSearchSire() = default;

int ZSearchSire::run(bool kept, const SireConditions &c)
{
    // Tested first, so a closed search returns -1 before a command is built or a birthplace looked
    // up.
    if (set_->closed())
        return -1;
    std::string command;
    int built = sire_command(c, kept ? Syntax::kept : Syntax::immediate, command);
    // The builder's code travels with the command. After a failure command is still empty, since
    // sire_command assigns it only on success.
    return set_->execute(kept, built, command);
}

// The arguments of exec and setparam as conditions, in their order.
// clang-format off
#define QV_SIRE_CONDITIONS \
    SireConditions{std::move(name), kind, age, distance, dirt, heavy, color, birthyear, v1, c1, v2, c2, v3, c3, \
                   std::move(sire), std::move(dam), std::move(birthplace)}
// clang-format on

int ZSearchSire::exec(std::string name, int kind, int age, int distance, int dirt, int heavy, int color, int birthyear,
                      int v1, int c1, int v2, int c2, int v3, int c3, std::string sire, std::string dam,
                      std::string birthplace)
{
    // The macro picks up the parameters by name, so exec and setparam must spell them alike. The
    // braces fill SireConditions by position: v1 and c1 become rates[0], v2 and c2 rates[1].
    return run(false, QV_SIRE_CONDITIONS);
}

int ZSearchSire::setparam(std::string name, int kind, int age, int distance, int dirt, int heavy, int color,
                          int birthyear, int v1, int c1, int v2, int c2, int v3, int c3, std::string sire,
                          std::string dam, std::string birthplace)
{
    return run(true, QV_SIRE_CONDITIONS);
}

int ZSearchSire::remake_param(int) { return 0; }

void ZSearchSire::addparam(_tagSCMD *condition, int reset) { set_->add(condition, reset); }

_tagSCMD *ZSearchSire::getparam() { return set_->condition(); }

int ZSearchSire::search() { return set_->search(); }

ZSireList *ZSearchSire::result(int i) const { return set_->row(i); }

int ZSearchSire::execcd(void *resultrows) { return set_->execcd(resultrows); }

void *ZSearchSire::getothercode() { return set_->othercode(); }

void *ZSearchSire::getorgdata() { return set_->block(); }

void *ZSearchSire::getzoldata() { return set_->block(); }

int ZSearchSire::get_list_cnt() { return set_->count(); }

int ZSearchSire::setzoldata(_tagSIREREC *records)
{
    // Refused before install is reached, so this call leaves the present result as it was.
    if (!records) {
        report(db, 1002);
        return -1;
    }
    return set_->install(records);
}

const std::string &ZSearchSire::getcommand() const { return set_->command(); }

void ZSearchSire::deletevector() { set_->clear_rows(); }

#undef QV_SIRE_CONDITIONS
