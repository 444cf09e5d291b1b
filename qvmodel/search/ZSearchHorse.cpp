// ZSearchHorse: the horse search.
#include "qvmodel/search/ZSearchHorse.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/search_commands.h"
#include "qvmodel/search/search_internal.h"

#include <utility>

namespace {

using namespace qv::model;

// Fronts an EntitySearch, which holds the command, the kept condition and the result block, and
// supplies it with the horse lookups and the horse command. exec and setparam share run and differ
// only in the kept flag; addparam, remake_param, getparam and search then work on the kept
// condition. exec2mothercode and setzoldata bring in a ready block instead, and the row getters
// read from that same set whichever way it was filled.
const EntityLookups kHorses{get_uma2cmd, conv_umacmd, get_uma2cmd_sp, get_uma2dt, 0};

} // namespace

ZSearchHorse::ZSearchHorse(ZHorseDB *database)
    : db(database), set_(std::make_unique<EntitySearch<ZHorseList, _tagQVBUMAREC>>(database, kHorses))
{}

ZSearchHorse::~ZSearchHorse() = default;

int ZSearchHorse::run(bool kept, const HorseConditions &c)
{
    if (set_->closed())
        return -1;
    std::string command;
    // The syntax and the flag given to execute must agree, since both follow from kept. The build
    // code is not tested here; execute receives it and settles the outcome.
    int built = horse_command(c, kept ? Syntax::kept : Syntax::immediate, command);
    return set_->execute(kept, built, command);
}

// The arguments of exec and setparam as conditions, in their order.
// clang-format off
#define QV_HORSE_CONDITIONS \
    HorseConditions{std::move(name), kind, sex, age, color, centre, mark, v1, c1, v2, c2, v3, c3, v4, c4, v5, c5, \
                    v6, c6, v7, c7, v8, c8, v9, c9, std::move(sire), std::move(dam), std::move(stable),          \
                    std::move(owner), std::move(birthplace), std::move(breeder)}
// clang-format on

int ZSearchHorse::exec(std::string name, int kind, int sex, int age, int color, int centre, int mark, int v1, int c1,
                       int v2, int c2, int v3, int c3, int v4, int c4, int v5, int c5, int v6, int c6, int v7, int c7,
                       int v8, int c8, int v9, int c9, std::string sire, std::string dam, std::string stable,
                       std::string owner, std::string birthplace, std::string breeder)
{
    // The macro picks up the parameters by name but fills HorseConditions by position, so swapping
    // two ints would still compile. It also moves the strings out, so they must not be read
    // afterwards.
    return run(false, QV_HORSE_CONDITIONS);
}

int ZSearchHorse::setparam(std::string name, int kind, int sex, int age, int color, int centre, int mark, int v1,
                           int c1, int v2, int c2, int v3, int c3, int v4, int c4, int v5, int c5, int v6, int c6,
                           int v7, int c7, int v8, int c8, int v9, int c9, std::string sire, std::string dam,
                           std::string stable, std::string owner, std::string birthplace, std::string breeder)
{
    return run(true, QV_HORSE_CONDITIONS);
}

int ZSearchHorse::remake_param(int flag) { return set_->remake(flag); }

// ZSearchDown calls this twice with reset 0 and then search(), to run both conditions joined by
// AND.
void ZSearchHorse::addparam(_tagSCMD *condition, int reset) { set_->add(condition, reset); }

_tagSCMD *ZSearchHorse::getparam() { return set_->condition(); }

int ZSearchHorse::search() { return set_->search(); }

int ZSearchHorse::execcd(void *resultrows) { return set_->execcd(resultrows); }

int ZSearchHorse::exec2mothercode(std::string damcode)
{
    // An empty dam code gives -1 with no report from this method, whereas a failed lookup reports
    // 1002.
    if (set_->closed() || damcode.empty())
        return -1;
    void *horses = get_uma2mcode(damcode.c_str());
    if (!horses) {
        report(db, 1002);
        return -1;
    }
    return set_->install(horses);
}

ZHorseList *ZSearchHorse::result(int i) const { return set_->row(i); }

void *ZSearchHorse::getothercode() { return set_->othercode(); }

void *ZSearchHorse::getorgdata() { return set_->block(); }

void *ZSearchHorse::getzoldata() { return set_->block(); }

int ZSearchHorse::get_list_cnt() { return set_->count(); }

// Null records return 0 and leave the current rows alone. For this kind the cross search in
// ZSearchDown does not release the block after the call, even with the database closed, so
// ownership passes in here.
int ZSearchHorse::setzoldata(_tagQVBUMAREC *records) { return records ? set_->install(records) : 0; }

const std::string &ZSearchHorse::getcommand() const { return set_->command(); }

void ZSearchHorse::deletevector() { set_->clear_rows(); }

#undef QV_HORSE_CONDITIONS
