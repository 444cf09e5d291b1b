// ZSearchJockey: the jockey search, as the horse search (ZSearchHorse.h) for
// the jockeys of the jockey search page and the name pickers; ZJockeyList rows
// over the result block.
#include "qvmodel/search/ZSearchJockey.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/search_commands.h"
#include "qvmodel/search/search_internal.h"

#include <utility>

namespace {

using namespace qv::model;

// The constructor hands this table to the set, so every forwarding method below reaches the jockey
// data through these functions. The entries are matched by position, so their order has to follow
// the members of EntityLookups.
const EntityLookups kJockeys{get_jockey2cmd, conv_jockeycmd, get_jockey2cmd_sp, get_jockey2dt, 2};

} // namespace

ZSearchJockey::ZSearchJockey(ZHorseDB *database)
    : db(database), set_(std::make_unique<EntitySearch<ZJockeyList, _tagJOCKEYREC>>(database, kJockeys))
{}

// Defined here because the header only forward-declares EntitySearch, and the unique_ptr needs the
// complete type to delete it.
ZSearchJockey::~ZSearchJockey() = default;

// Shared by exec and setparam: kept selects the syntax of the command string and is passed on, so
// execute knows which of the two it serves.
int ZSearchJockey::run(bool kept, const JockeyConditions &c)
{
    // Tested before the rows are deleted, so a run refused here leaves the earlier result whole.
    if (set_->closed())
        return -1;
    deletevector();
    std::string command;
    int built = jockey_command(c, kept ? Syntax::kept : Syntax::immediate, command);
    // The outcome of building the command is not tested here; execute receives it along with the
    // text.
    return set_->execute(kept, built, command);
}

// The arguments of exec and setparam as conditions, in their order.
// clang-format off
#define QV_JOCKEY_CONDITIONS \
    JockeyConditions{std::move(name), kind, centre, age, wins, winperiod, wincode, birthday, qualify,      \
                     apprentice, p1, pc1, p2, pc2, p3, pc3, r1, rp1, rc1, r2, rp2, rc2, r3, rp3, rc3, \
                     std::move(stable)}
// clang-format on

int ZSearchJockey::exec(std::string name, int kind, int centre, int age, int wins, int winperiod, int wincode,
                        int birthday, int qualify, int apprentice, int p1, int pc1, int p2, int pc2, int p3, int pc3,
                        int r1, int rp1, int rc1, int r2, int rp2, int rc2, int r3, int rp3, int rc3,
                        std::string stable)
{
    // The macro picks up the parameters by name and moves name and stable out of them, so neither
    // may be read after this line.
    return run(false, QV_JOCKEY_CONDITIONS);
}

int ZSearchJockey::setparam(std::string name, int kind, int centre, int age, int wins, int winperiod, int wincode,
                            int birthday, int qualify, int apprentice, int p1, int pc1, int p2, int pc2, int p3,
                            int pc3, int r1, int rp1, int rc1, int r2, int rp2, int rc2, int r3, int rp3, int rc3,
                            std::string stable)
{
    return run(true, QV_JOCKEY_CONDITIONS);
}

int ZSearchJockey::remake_param(int flag) { return set_->remake(flag); }

void ZSearchJockey::addparam(_tagSCMD *condition, int reset) { set_->add(condition, reset); }

_tagSCMD *ZSearchJockey::getparam() { return set_->condition(); }

int ZSearchJockey::search() { return set_->search(); }

ZJockeyList *ZSearchJockey::result(int i) const { return set_->row(i); }

int ZSearchJockey::execcd(void *resultrows) { return set_->execcd(resultrows); }

void *ZSearchJockey::getothercode() { return set_->othercode(); }

// Returns the same block as getzoldata.
void *ZSearchJockey::getorgdata() { return set_->block(); }

void *ZSearchJockey::getzoldata() { return set_->block(); }

int ZSearchJockey::get_list_cnt() { return set_->count(); }

int ZSearchJockey::setzoldata(_tagJOCKEYREC *records) { return set_->take(records); }

const std::string &ZSearchJockey::getcommand() const { return set_->command(); }

// run calls this virtually, so an override in a subclass takes part in each exec and setparam.
void ZSearchJockey::deletevector() { set_->clear_rows(); }

#undef QV_JOCKEY_CONDITIONS
