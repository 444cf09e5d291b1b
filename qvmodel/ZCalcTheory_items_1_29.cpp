// The item calculators of items 1 to 29: the horse's own runs (1 to 18), the
// sire's progeny (19 to 21), the jockey (22 to 27) and the stable (28, 29).
// Each member is listed in the registration table at the end of this file.
#include "ZCalcTheory.h"

#include "theory_internal.h"

using qv::model::Counts;

// Item 13 "競走馬勝率": firsts over the runs before the race (a run without a
// place counts as a run); higher first.
int ZCalcTheory::calc_horseshoritsu(ZTheory *, int index, int *ranks, bool ranksonly)
{
    if (!horseloaded)
        horsesearch();
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        Counts c;
        eachbefore(horseruns[r], [&](const ZTheoryHorseRaceHorse &run) { qv::model::add_place(c, run.chakujun); });
        if (c.total() > 0) {
            v.value[r] = static_cast<double>(c.first) / c.total();
            v.has[r] = true;
        }
    }
    setrank(horsecount, true, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"勝率"});
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = v.has[r] ? qv::model::rate_cell(v.value[r]) : "";
    return 0;
}

// Item 24 "騎手勝率": the jockey's firsts over its runs in the period (a run
// without a place counts); higher first.
int ZCalcTheory::calc_jockeyshouritsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    if (!jockeyloaded)
        jockeysearch(months);
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        Counts c;
        eachinperiod(jockeyruns[r], months,
                     [&](const ZTheoryJockeyRaceHorse &run) { qv::model::add_place(c, run.chakujun); });
        if (c.total() > 0) {
            v.value[r] = static_cast<double>(c.first) / c.total();
            v.has[r] = true;
        }
    }
    setrank(horsecount, true, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"勝率"});
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = v.has[r] ? qv::model::rate_cell(v.value[r]) : "";
    return 0;
}

std::span<const ZCalcTheory::ItemEntry> ZCalcTheory::items_1_29()
{
    static const ItemEntry table[] = {
        item<&ZCalcTheory::calc_horseshoritsu>(13),
        item_p2<&ZCalcTheory::calc_jockeyshouritsu>(24),
    };
    return table;
}
