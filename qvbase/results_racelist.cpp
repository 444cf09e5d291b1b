// Internal lookups without a caller in the programs: meeting days made from
// the results instead of the calendar, and the small built-in lists of graded
// races that the grade-code table does not hold.
#include "internal.h"
#include "race_class.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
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
    std::memcpy(entry + ce::CODE.off, &race.code, sizeof race.code);
    qv::cp932_copy(entry + ce::NAME.off, ce::NAME.width, race.name);
}

} // namespace

int race_class_rank(const char *jyoken1, char grade) { return race_class_number(jyoken1, grade); }

void *build_racelist_from_results(std::string_view spec)
{
    void *races = fetch_race_results(spec);
    if (!races)
        return nullptr;
    // Per date, per meeting (place and date): the race of highest class; of
    // equal classes the first read, the latest race of the day.
    struct Meeting {
        const char *race = nullptr;
        int rank = -1;
    };
    std::map<int, std::map<std::string, Meeting>> days;
    const int n = get_rec_size(races);
    for (int i = 0; i < n; ++i) {
        const char *r = static_cast<const char *>(races) + static_cast<std::size_t>(i) * rm::kSize;
        if (!qv::digits_at(r + rm::RACECD.off, 12))
            continue;
        int date = mui(r + rm::RACECD.off + 2, 8);
        Meeting &m = days[date][std::string(r + rm::RACECD.off, 10)];
        int rank = race_class_rank(r + rm::JYOKEN1.off, r[rm::GRADE.off]);
        if (rank > m.rank) {
            m.rank = rank;
            m.race = r;
        }
    }
    void *block = alloc_data(rl::kSize, static_cast<int>(days.size()));
    if (!block) {
        release_data(races);
        return nullptr;
    }
    auto *out = static_cast<char *>(block);
    std::memset(out, 0, days.size() * rl::kSize);
    int d = 0;
    for (const auto &[date, meetings] : days) {
        char *day = out + static_cast<std::size_t>(d++) * rl::kSize;
        char text[9];
        std::snprintf(text, sizeof text, "%08d", date);
        std::memcpy(day + rl::RDATE.off, text, rl::RDATE.width);
        // The record has three groups; meetings come in place order.
        int g = 0;
        for (const auto &[code, m] : meetings) {
            if (g == rl::kGroups)
                break;
            char *group = day + rl::group_offset(g++);
            std::memcpy(group + rg::CODE.off, code.data(), rg::CODE.width);
            copy_field(group, rg::KAI, m.race, rm::KAI);
            copy_field(group, rg::KAISAI, m.race, rm::KAISAI);
            copy_field(group, rg::TOKU15, m.race, rm::TOKU15);
            copy_field(group, rg::GRADE, m.race, rm::GRADE);
            copy_field(group, rg::JYOKEN1, m.race, rm::JYOKEN1);
        }
    }
    release_data(races);
    return block;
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
    for (int i = 0; i < n; ++i)
        put_entry(static_cast<char *>(block) + static_cast<std::size_t>(i) * ce::kSize, kExtraListed[i]);
    return block;
}

} // namespace qv::base
