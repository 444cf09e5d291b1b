// The item calculators of items 30 to 65: the course's numbers, the race's
// marks, forecast odds and training arrows, and the horse's, jockey's,
// stable's and sire's records by frame, field size, class, season, meeting,
// place, course, distance and going. Each member is listed in the
// registration table at the end of this file.
#include "ZCalcTheory.h"

#include "theory_internal.h"

using qv::model::Counts;

// Item 44 "トレーナー勝率": the stable's firsts over its runs in the period (a
// run without a place counts), once per distinct stable and shared by its
// runners; higher first. The stable name is shown for every runner.
int ZCalcTheory::calc_stableshouritsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    if (!stableloaded)
        stablesearch(months);
    Values stable;
    for (int k = 0; k < stablecount; ++k) {
        Counts c;
        eachinperiod(stableruns[k], months,
                     [&](const ZTheoryStableRaceHorse &run) { qv::model::add_place(c, run.chakujun); });
        if (c.total() > 0) {
            stable.value[k] = static_cast<double>(c.first) / c.total();
            stable.has[k] = true;
        }
    }
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        int k = stableentry(r);
        if (k >= 0 && stable.has[k]) {
            v.value[r] = stable.value[k];
            v.has[r] = true;
        }
    }
    setrank(horsecount, true, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"厩舎名", "勝率"});
    for (int r = 0; r < horsecount; ++r) {
        text(index, r, 0) = stablename[r];
        text(index, r, 1) = v.has[r] ? qv::model::wide_rate_cell(v.value[r]) : "";
    }
    return 0;
}

// Item 61 "種牡馬競馬場実績": the average finishing place of the sire's
// progeny at the race's place in the period (runs without a place left out),
// once per distinct sire and shared by its runners; lower first. The sire
// name is shown for every runner.
int ZCalcTheory::calc_sirekyorijisseki(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    if (!sireloaded)
        siresearch(months, ranksonly);
    Values sire;
    for (int k = 0; k < sirecount; ++k) {
        int sum = 0, runs = 0;
        eachinperiod(sireruns[k], months, [&](const ZTheorySireRaceHorse &run) {
            if (run.placeno == placeno && run.chakujun != 0)
                sum += run.chakujun, ++runs;
        });
        if (runs > 0) {
            sire.value[k] = static_cast<double>(sum) / runs;
            sire.has[k] = true;
        }
    }
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        int k = sireentry(r);
        if (k >= 0 && sire.has[k]) {
            v.value[r] = sire.value[k];
            v.has[r] = true;
        }
    }
    setrank(horsecount, false, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"父馬", "着順平均"});
    for (int r = 0; r < horsecount; ++r) {
        text(index, r, 0) = sirename[r];
        text(index, r, 1) = v.has[r] ? qv::model::place_cell(v.value[r]) : "";
    }
    return 0;
}

std::span<const ZCalcTheory::ItemEntry> ZCalcTheory::items_30_65()
{
    static const ItemEntry table[] = {
        item_p2<&ZCalcTheory::calc_stableshouritsu>(44),
        item_p2<&ZCalcTheory::calc_sirekyorijisseki>(61),
    };
    return table;
}
