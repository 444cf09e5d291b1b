// Internal lookups without a caller in the programs: meeting days made from
// the results instead of the calendar, and the small built-in lists of graded
// races that the grade-code table does not hold.
#include "qvbase/lookups/internal.h"
#include "qvbase/lookups/race_class.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <string>
#include <string_view>

namespace qv::base {

namespace {

using rl = qv::base::rec::racelistrec;
using rg = qv::base::rec::racelistrec::group;
using rm = qv::base::rec::racermrec;
using ce = qv::base::rec::codeentry;

struct ExtraRace {
    const char *name;
    std::int32_t code;
};
// Graded races known under a name the grade codes may not carry.
constexpr ExtraRace kExtraFound[] = {{"京都新聞杯", 0}};
constexpr ExtraRace kExtraListed[] = {{"青葉賞", 100134}, {"アイビスサマーダッシュ", 200425}};

void put_entry(char *entry, const ExtraRace &race)
{
    std::memset(entry, 0, ce::kSize);
    qv::Record e(entry);
    e.put_int32(ce::CODE, race.code);
    qv::cp932_copy(e.at(ce::NAME), ce::NAME.width, race.name);
}

} // namespace

int race_class_rank(const char *jyoken1, char grade) { return race_class_number(jyoken1, grade); }

void *build_racelist_from_results(std::string_view spec)
{
    qv::Block races(fetch_race_results(spec));
    if (!races)
        return nullptr;
    // Per date, per meeting (place and date): the race of highest class; of
    // equal classes the first read, the latest race of the day.
    struct Meeting {
        qv::ConstRecord race{nullptr};
        int rank = -1;
    };
    std::map<int, std::map<std::string, Meeting>> days;
    for (qv::ConstRecord r : qv::Records<const rm>(races)) {
        if (!qv::all_digits(r.bytes(rm::RACECD)))
            continue;
        qv::ConstRecord code = r.inner<qv::RaceCode>(rm::RACECD);
        Meeting &m = days[code.number(qv::RaceCode::DATE)][std::string(code.bytes(qv::RaceCode::PLACE_DATE))];
        int rank = race_class_rank(r.at(rm::JYOKEN1), r.byte(rm::GRADE));
        if (rank > m.rank) {
            m.rank = rank;
            m.race = r;
        }
    }
    qv::Block block = qv::Block::alloc(rl::kSize, static_cast<int>(days.size()));
    qv::Records<rl> out(block);
    int d = 0;
    for (const auto &[date, meetings] : days) {
        if (d >= out.size())
            break; // the block was not made
        qv::Record day = out[d++];
        day.put(rl::RDATE, qv::format("%08d", date));
        // The record has three groups; meetings come in place order.
        int g = 0;
        for (const auto &[code, m] : meetings) {
            if (g == rl::kGroups)
                break;
            qv::Record group = day.inner<rg>(rl::kGroup[g++]);
            group.assign(rg::CODE, code);
            for (auto [to, from] : {std::pair{rg::KAI, rm::KAI},
                                    {rg::KAISAI, rm::KAISAI},
                                    {rg::TOKU15, rm::TOKU15},
                                    {rg::GRADE, rm::GRADE},
                                    {rg::JYOKEN1, rm::JYOKEN1}})
                group.copy(to, m.race, from);
        }
    }
    return block.release();
}

void *find_extra_graded_race(const char *name)
{
    if (!name)
        return nullptr;
    for (const ExtraRace &race : kExtraFound) {
        if (std::strcmp(race.name, name) == 0) {
            void *block = alloc_data(ce::kSize, 1);
            if (block)
                put_entry(static_cast<char *>(block), race);
            return block;
        }
    }
    return alloc_data(ce::kSize, 0);
}

void *list_extra_graded_races()
{
    constexpr int n = static_cast<int>(std::size(kExtraListed));
    void *block = alloc_data(ce::kSize, n);
    if (!block)
        return nullptr;
    qv::Records<ce> entries(block);
    for (int i = 0; i < n; ++i)
        put_entry(entries[i].data(), kExtraListed[i]);
    return block;
}

} // namespace qv::base
