// The season's entity files: horses (kinds 0 and 9), sires, jockeys,
// stables, pedigrees, comments and the code masters, by slice.
#include "tools/datagen/datagen.h"

#include "qvutil/qvutil.h"

#include <climits>
#include <set>
#include <span>
#include <unordered_set>

namespace qv::datagen {

namespace {

int add_days(int yyyymmdd, int days) { return jd2ut(ut2jd(yyyymmdd) + days); }

// The files of a race day are made two days before it, with its race cards;
// the season's files on its last race day.
int slice_mkdate(const SeasonSlice &slice)
{
    const Season &s = slice.season;
    if (slice.day >= 0)
        return add_days(s.days[static_cast<std::size_t>(slice.day)].date, -2);
    return s.days.empty() ? s.options.year * 10000 + 1231 : s.days.back().date;
}

// What is known on the slice's make date: the runs before its race day, or
// every run for the season.
std::shared_ptr<const Totals> slice_totals(const SeasonSlice &slice)
{
    const Season &s = slice.season;
    return totals_before(s, slice.day >= 0 ? s.days[static_cast<std::size_t>(slice.day)].date : 0);
}

// The horses running in the slice's races, in the order of their runs.
std::vector<int> horses_of(const SeasonSlice &slice)
{
    std::vector<int> out;
    std::unordered_set<int> seen;
    for (int ri : slice.races)
        for (const Runner &u : slice.season.races[static_cast<std::size_t>(ri)].runners)
            if (seen.insert(u.horse).second)
                out.push_back(u.horse);
    return out;
}

// The horses still running (a retired horse is in no file of the season).
std::vector<int> active_horses(const Season &s)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < s.horses.size(); ++i)
        if (!s.horses[i].retired)
            out.push_back(static_cast<int>(i));
    return out;
}

} // namespace

void write_horses(const SeasonSlice &slice, DataFileWriter &out)
{
    const Season &s = slice.season;
    if (slice.day >= 0) {
        auto t = slice_totals(slice);
        for (int h : horses_of(slice))
            out.add(horse_record(s, *t, h, slice_mkdate(slice)));
        return;
    }
    // The season: a horse with an earlier career comes first as it stood
    // before the season, so that its runs of the year before reach the past
    // runs too; then every horse as it stands at the end.
    if (!s.days.empty()) {
        auto before = totals_before(s, s.days.front().date);
        for (int h : active_horses(s))
            if (!runs_of_horse(*before, h).empty())
                out.add(horse_record(s, *before, h, add_days(s.days.front().date, -1)));
    }
    auto t = slice_totals(slice);
    for (int h : active_horses(s))
        out.add(horse_record(s, *t, h, slice_mkdate(slice)));
}

namespace {

using EntityRecord = Record (*)(const Season &, const Totals &, int, int);

// The records of `count` entities for the season, or of those the day's
// runners name (`named` adds the indices a runner names) for a race day.
void write_entities(const SeasonSlice &slice, DataFileWriter &out, std::size_t count,
                    void (*named)(const Season &, const Runner &, std::set<int> &), EntityRecord make)
{
    const Season &s = slice.season;
    std::set<int> wanted;
    for (std::size_t i = 0; slice.day < 0 && i < count; ++i)
        wanted.insert(static_cast<int>(i));
    for (int ri : slice.day < 0 ? std::span<const int>() : slice.races)
        for (const Runner &u : s.races[static_cast<std::size_t>(ri)].runners)
            named(s, u, wanted);
    auto t = slice_totals(slice);
    for (int i : wanted)
        out.add(make(s, *t, i, slice_mkdate(slice)));
}

const Horse &horse_of(const Season &s, const Runner &u) { return s.horses[static_cast<std::size_t>(u.horse)]; }

} // namespace

// The sires and dam sires of the day's runners.
void write_sires(const SeasonSlice &slice, DataFileWriter &out)
{
    write_entities(
        slice, out, slice.season.sires.size(),
        [](const Season &s, const Runner &u, std::set<int> &to) {
            const Horse &h = horse_of(s, u);
            to.insert(h.sire);
            for (std::size_t i = 0; i < s.sires.size(); ++i)
                if (s.sires[i].code == h.dam_sire_code)
                    to.insert(static_cast<int>(i));
        },
        sire_record);
}

void write_jockeys(const SeasonSlice &slice, DataFileWriter &out)
{
    write_entities(
        slice, out, slice.season.jockeys.size(),
        [](const Season &, const Runner &u, std::set<int> &to) { to.insert(u.jockey); }, jockey_record);
}

void write_stables(const SeasonSlice &slice, DataFileWriter &out)
{
    write_entities(
        slice, out, slice.season.stables.size(),
        [](const Season &s, const Runner &u, std::set<int> &to) { to.insert(horse_of(s, u).stable); }, stable_record);
}

void write_pedigrees(const SeasonSlice &slice, DataFileWriter &out)
{
    const Season &s = slice.season;
    for (int h : slice.day < 0 ? active_horses(s) : horses_of(slice))
        out.add(pedigree_record(s, h, slice_mkdate(slice)));
}

// A runner commented on twice in the season keeps its first comment: a file
// holds a runner once.
void write_comments(const SeasonSlice &slice, DataFileWriter &out)
{
    const std::unordered_set<int> races(slice.races.begin(), slice.races.end());
    std::set<std::pair<int, int>> written;
    for (const Comment &c : slice.season.comments)
        if (races.count(c.race) && written.emplace(c.race, c.runner).second)
            out.add(comment_record(slice.season, c));
}

// The code masters go with the season, or with its first race day.
template <int Kind> void write_code_master(const SeasonSlice &slice, DataFileWriter &out)
{
    if (slice.day > 0)
        return;
    for (const std::string &line : code_master_lines(Kind))
        out.add_line(line);
}

template void write_code_master<16>(const SeasonSlice &, DataFileWriter &);
template void write_code_master<17>(const SeasonSlice &, DataFileWriter &);
template void write_code_master<18>(const SeasonSlice &, DataFileWriter &);
template void write_code_master<19>(const SeasonSlice &, DataFileWriter &);
template void write_code_master<20>(const SeasonSlice &, DataFileWriter &);
template void write_code_master<21>(const SeasonSlice &, DataFileWriter &);
template void write_code_master<22>(const SeasonSlice &, DataFileWriter &);

} // namespace qv::datagen
