// ZSearchDimSire: the dam-sire search.
#include "qvmodel/search/ZSearchDimSire.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/search_commands.h"
#include "qvmodel/search/search_internal.h"

using namespace qv::model;

// Builds a command string from a name and match kind, runs the dam-sire query with it and hands
// the found block to the ResultSet that serves the rows.
ZSearchDimSire::ZSearchDimSire(ZHorseDB *database)
    : db(database), set_(std::make_unique<ResultSet<ZDimSireList, _tagUMADIMSIRE>>(database))
{}

ZSearchDimSire::~ZSearchDimSire() = default;

int ZSearchDimSire::exec(std::string name, int kind)
{
    // With no database object there is nowhere to report an error, so this -1 comes without a
    // code.
    if (!db)
        return -1;
    if (!db->isinit()) {
        report(db, 1001);
        return -1;
    }
    std::string command;
    if (add_name(command, "N", name, kind) != 0) {
        report(db, 1004);
        return -1;
    }
    drop_leading_amp(command);
    void *found = get_umadimsire2cmd(command.c_str());
    if (!found) {
        report(db, 1002);
        return -1;
    }
    return set_->install(found);
}

ZDimSireList *ZSearchDimSire::result(int i) { return set_->row(i); }

void ZSearchDimSire::deletevector() { set_->clear_rows(); }
