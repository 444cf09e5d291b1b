// The item calculators of items 66 to 101: the jockey's places against field
// size and with the runner's stable, course, distance and class records of
// the horse, jockey and stable, the long-shot expectation, the rating, and
// second- and third-place rates. Each member is listed in the registration
// table at the end of this file.
#include "ZCalcTheory.h"

#include "theory_internal.h"

using qv::model::Counts;

// Item 79 "レイティング": the runners' ratings on a race card (0 without
// one), higher first; a race result has no ratings and no ranks. Every
// runner shows its rating.
int ZCalcTheory::calc_rating(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        v.value[r] = card ? rating[r] : 0;
        v.has[r] = card;
    }
    setrank(horsecount, true, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"レイティング"});
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = qv::format("%4.1f", v.value[r] * 0.1);
    return 0;
}

// Item 92 "騎手ｸﾗｽ勝率": the jockey's firsts over its runs in the period in
// races of the race's class (a run without a place counts); higher first.
int ZCalcTheory::calc_jockeyclassshouritsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    if (!jockeyloaded)
        jockeysearch(months);
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        Counts c;
        eachinperiod(jockeyruns[r], months, [&](const ZTheoryJockeyRaceHorse &run) {
            if (run.raceclass == raceclass)
                qv::model::add_place(c, run.chakujun);
        });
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

std::span<const ZCalcTheory::ItemEntry> ZCalcTheory::items_66_101()
{
    static const ItemEntry table[] = {
        item<&ZCalcTheory::calc_rating>(79),
        item_p2<&ZCalcTheory::calc_jockeyclassshouritsu>(92),
    };
    return table;
}
