// DenmaPersons: the persons of a race-card day and their races, over the
// race-card index of persons and the race-card headers. Compiled as CP932.
#include "qvdesk/denma_person.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"

#include <new>

namespace qv::desk {

namespace {

using sj = qv::base::rec::sjsrec;
using rd = qv::base::rec::racedrec;

// The race-card header of a code as a row, when exactly one comes back.
std::unique_ptr<ZRaceList> header_row(ZHorseDB &db, const std::string &code)
{
    // The lookup can bring back no header, one or several. Only a single record of the expected
    // size becomes a row, so the cast below reads a full record; anything else gives null, as does
    // a failed allocation.
    qv::Block header(get_denma2code(code.c_str()));
    if (!header || header.count() != 1 || header.record_size() != rd::kSize)
        return nullptr;
    return std::unique_ptr<ZRaceList>(new (std::nothrow)
                                          ZRaceList(&db, reinterpret_cast<const _tagRACEDREC *>(header.record(0))));
}

} // namespace

// Only month and day are shown: a date whose last four digits are 1225 gives 12/25, and the year
// is dropped.
RaceItem race_item(const ZRaceList &race)
{
    const int date = race.getdate();
    return {race.getcode(), qv::format("%02d/%02d", date / 100 % 100, date % 100), race.getkaisai(), race.getname(),
            race.getdistance()};
}

std::vector<RaceColumn> race_columns() { return {{"日付", 42}, {"開催R", 68}, {"レース名", 0}, {"距離", 48}}; }

DenmaPersons::DenmaPersons(ZHorseDB &db) : db_(db), pick_(db, false, 0) {}

DenmaPersons::~DenmaPersons() = default;

bool DenmaPersons::start() { return pick_.start(); }

std::array<std::string, 3> DenmaPersons::prefixes(const ZMainraceList &day)
{
    std::array<std::string, 3> out;
    out.fill("000000000000");
    // A day with fewer than three meetings keeps the filler in the other places, so the query
    // still gets three codes; meetings past the third are ignored.
    for (int i = 0; i < day.getplacecount() && i < 3; ++i)
        out[static_cast<std::size_t>(i)] = day.getcode(i);
    return out;
}

// Person i is record i of block_, which choose_person reads again for the race codes, so the two
// must stay parallel. All state is cleared first: a day out of range, a day without a row or a
// failed query returns 0 and leaves nothing of the previous day.
int DenmaPersons::choose_day(int kind)
{
    persons_.clear();
    races_.clear();
    block_.reset();
    person_ = -1;
    race_ = -1;
    const int day = pick_.day_index();
    if (day < 0 || day >= static_cast<int>(pick_.days().size()) || !pick_.days()[static_cast<std::size_t>(day)].row)
        return 0;
    const std::array<std::string, 3> p = prefixes(*pick_.days()[static_cast<std::size_t>(day)].row);
    block_.reset(get_denma2sjs(p[0].c_str(), p[1].c_str(), p[2].c_str(), kind));
    if (!block_ || block_.record_size() != sj::kSize) {
        block_.reset();
        return 0;
    }
    for (int i = 0; i < block_.count(); ++i) {
        ConstRecord r(block_.record(i));
        const int count = r.int32(sj::COUNT);
        // The stored count is held between 0 and kMaxRaces because choose_person uses it as its
        // bound when reading the record's race array.
        persons_.push_back({std::string(r.terminated(sj::CODE)),
                            field_text(r.terminated(sj::NAME).data(), r.terminated(sj::NAME).size()),
                            count < 0 ? 0 : std::min(count, sj::kMaxRaces)});
    }
    // The first person is preselected but race_ stays -1, so open_row gives null until
    // choose_person has run.
    person_ = persons_.empty() ? -1 : 0;
    return static_cast<int>(persons_.size());
}

// An index out of range empties the list but keeps person_. If the second of three races has no
// single header, the list holds two items and item 1 is the third race.
const std::vector<RaceItem> &DenmaPersons::choose_person(int index)
{
    races_.clear();
    race_ = -1;
    if (index < 0 || index >= static_cast<int>(persons_.size()))
        return races_;
    person_ = index;
    race_ = 0;
    ConstRecord r(block_.record(index));
    for (int i = 0; i < persons_[static_cast<std::size_t>(index)].races; ++i) {
        const std::string code(r.inner<sj::race>(sj::RACES, i).bytes(sj::race::RACECD));
        if (std::unique_ptr<ZRaceList> row = header_row(db_, code))
            races_.push_back(race_item(*row));
    }
    return races_;
}

std::unique_ptr<ZRaceList> DenmaPersons::open_row() const
{
    // The item's own code: a race left out of the list does not shift the
    // ones after it onto another race.
    if (person_ < 0 || race_ < 0 || race_ >= static_cast<int>(races_.size()) ||
        race_ >= persons_[static_cast<std::size_t>(person_)].races)
        return nullptr;
    return header_row(db_, races_[static_cast<std::size_t>(race_)].code);
}

std::string DenmaPersons::title() { return "出馬表検索"; }

std::vector<std::string> DenmaPersons::kinds() { return {"騎手", "厩舎"}; }

std::vector<RaceColumn> DenmaPersons::person_columns() { return {{"名前", 0}, {"レース数", 24}}; }

} // namespace qv::desk
