// ZSearchEtcNames: the name pickers of the search dialogs.
#include "qvmodel/search/ZSearchEtcNames.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/search_internal.h"

#include <cstring>
#include <string_view>

namespace {

using ds = qv::base::rec::umadimsire;
using nr = qv::base::rec::namerec;

// Fills a list of names for one kind, read from a fetched block of fixed-size records or, for kind
// 7, from a code table, and keeps those that begin with the prefix; a null or empty prefix lets
// all through. exec discards the former rows before anything else. result lends pointers into the
// row vector, so they do not outlive the next exec.
bool begins_with(const std::string &name, const char *prefix)
{
    return !prefix || std::string_view(name).substr(0, std::strlen(prefix)) == prefix;
}

// The name lists of kinds 2 to 6.
void *fetch(int kind)
{
    switch (kind) {
    case 2: return get_umahm();
    case 3: return get_sirefm(0);
    case 4: return get_sirefm(1);
    case 5: return get_umabase(0);
    default: return get_umabase(1);
    }
}

} // namespace

ZSearchEtcNames::ZSearchEtcNames(ZHorseDB *database) : db(database) {}

ZSearchEtcNames::~ZSearchEtcNames() = default;

int ZSearchEtcNames::exec(int kind, const char *prefix)
{
    deletevector();
    if (db)
        db->clearerror();
    try {
        if (kind >= 2 && kind <= 6) {
            qv::Block names(fetch(kind));
            int size = kind <= 4 ? ds::kSize : nr::kSize;
            // Kinds 2 to 4 are read with the ds layout, 5 and 6 with nr; with another record size
            // the name field would be read from the wrong place.
            if (!names || names.record_size() != size)
                return 0;
            qv::Field name = kind <= 4 ? ds::NAME : nr::NAME;
            for (int i = 0; i < names.count(); ++i)
                if (begins_with(qv::ConstRecord(names.record(i)).text(name), prefix))
                    rows_.emplace_back(db, names.record(i), kind);
        } else if (kind == 7) {
            char name[40];
            // Codes without a name are skipped, so a row's index is not its code; code 7 is stored
            // as "007".
            for (int code = 0; code <= 255; ++code)
                if (get_ncode2val(6, code, name, sizeof name) == 0 && name[0] && begins_with(name, prefix))
                    rows_.emplace_back(db, name, qv::format("%03d", code), 7);
        }
    } catch (const std::bad_alloc &) {
        std::vector<ZEtcNamesList>().swap(rows_);
        qv::model::report(db, 1003);
        return -1;
    }
    return static_cast<int>(rows_.size());
}

ZEtcNamesList *ZSearchEtcNames::result(int i)
{
    return i >= 0 && i < static_cast<int>(rows_.size()) ? &rows_[static_cast<std::size_t>(i)] : nullptr;
}

void ZSearchEtcNames::deletevector() { rows_.clear(); }
