// ZSearchGradeRace: the graded races (Ｇ１, Ｇ２, Ｇ３) by name, then the runnings of
// one of them.
#include "qvmodel/search/ZSearchGradeRace.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/search_internal.h"

#include <string>

namespace {
using rn = qv::base::rec::racenamerec;
using namespace qv::model;
} // namespace

// Works in two steps over one shared selection: execname picks a grade and its names, then
// execrace takes an index into those names and builds the race rows for it. An index therefore
// holds only until the next execname, and a row pointer from result only until the rows are
// rebuilt or cleared.
ZSearchGradeRace::ZSearchGradeRace(ZHorseDB *database) : db(database), names_(std::make_unique<GradedNames>()) {}

ZSearchGradeRace::~ZSearchGradeRace() { deletevector(); }

int ZSearchGradeRace::execname(int grade)
{
    // The callback lets names_ drop the old rows during its own exec; deletevector in turn calls
    // names_->clear().
    return names_->exec(db, grade, [this] { deletevector(); });
}

int ZSearchGradeRace::getnamecount() { return names_->count(); }

std::string ZSearchGradeRace::getname(int i) { return names_->name(i); }

std::string ZSearchGradeRace::getew(int i)
{
    const char *e = names_->entry(i);
    char mark = e ? qv::ConstRecord(e).byte(rn::TOUZAI) : ' ';
    return mark == '1' ? "東" : mark == '0' ? "西" : "";
}

int ZSearchGradeRace::execrace(int i)
{
    const char *e = names_->entry(i);
    if (!e)
        return -1;
    qv::ConstRecord entry(e);
    std::string name = names_->name(i);
    qv::Block codes(get_racename_list(name.c_str(), static_cast<unsigned char>(entry.byte(rn::GRADE)),
                                      static_cast<unsigned char>(entry.byte(rn::TOUZAI))));
    if (!codes) {
        report(db, 1002);
        return -1;
    }
    if (codes.count() == 0)
        return 0;
    deleteracevector();
    try {
        rows_.reserve(static_cast<std::size_t>(codes.count()));
        // The length is given explicitly so that the text ends at the record's edge instead of
        // running on into the next record.
        for (int k = 0; k < codes.count(); ++k)
            rows_.emplace_back(db, std::string(codes.record(k), qv::base::rec::racecoderec::kSize).c_str(), false);
    } catch (const std::bad_alloc &) {
        // Clears names_ along with the partly built rows, so the rebuild has to come after it.
        deletevector();
        names_->rebuild(); // the selection keeps its names
        report(db, 1003);
        return -1;
    }
    return static_cast<int>(rows_.size());
}

int ZSearchGradeRace::getracecount() { return names_->selected() < 0 ? -1 : static_cast<int>(rows_.size()); }

ZRaceList *ZSearchGradeRace::result(int i)
{
    // Without a selection getracecount() is -1, so no index passes both tests and the result is
    // null.
    return i >= 0 && i < getracecount() ? &rows_[static_cast<std::size_t>(i)] : nullptr;
}

void ZSearchGradeRace::print(std::ostream &) {}

void ZSearchGradeRace::deleteracevector() { rows_.clear(); }

void ZSearchGradeRace::deletevector()
{
    deleteracevector();
    names_->clear();
}
