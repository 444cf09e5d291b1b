// The head-to-head table's race list and columns.
#include "qvdesk/taisen_races.h"

#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qv::desk {

namespace {

using rh = qv::base::rec::racerhrec;

// Gives an empty name when the lookup returns a negative value, so the cell text then starts
// directly with the race number.
std::string place_name(int place)
{
    char name[64] = "";
    if (get_ncode2val(5, place, name, sizeof name) < 0)
        name[0] = '\0';
    return name;
}

} // namespace

// Works in three passes: group all runs by date, sort the dates, then mark what is shown. Runs
// enter each date in card order, and the pairing below relies on every run of a date being present
// before marking starts.
std::vector<TaisenRace> taisen_races(const std::vector<RunnerRuns> &runners, int kind, bool hide_alone)
{
    std::vector<TaisenRace> races;
    for (std::size_t i = 0; i < runners.size(); ++i) {
        const qv::Records<const rh> runs(runners[i].block);
        // The caller's count is capped by the number of records in the block, so a count that is
        // too large cannot read past it.
        const int n = std::min(runners[i].count, runs.size());
        for (int k = 0; k < n; ++k) {
            const qv::ConstRecord r = runs[k];
            const qv::ConstRecord code(r.at(rh::RACECD));
            TaisenRun run;
            run.row = static_cast<int>(i) + 1;
            run.position = r.number(rh::CYAKJUN);
            if (run.position > 30)
                run.position = 99;
            // The jump flag is tested first, so a jump run is kind 3 even when its turf flag is
            // also '1'.
            run.kind = r.byte(rh::HIRSYO) == '1' ? 3 : r.byte(rh::SHIBADA) == '1' ? 1 : 2;
            run.place = code.number(qv::RaceCode::PLACE);
            run.race = code.number(qv::RaceCode::RACE);
            run.place_name = place_name(run.place);
            const int date = code.number(qv::RaceCode::DATE);
            // Grouping is by date alone: one entry can hold runs from different places and race
            // numbers of that day.
            auto it = std::find_if(races.begin(), races.end(), [&](const TaisenRace &t) { return t.date == date; });
            if (it == races.end()) {
                races.push_back(TaisenRace{date, true, {}});
                // push_back may reallocate the vector, so the iterator is taken again.
                it = races.end() - 1;
            }
            it->runs.push_back(std::move(run));
        }
    }
    // Newest first; the exchange sort keeps the order the table is known by.
    for (std::size_t a = 0; a < races.size(); ++a)
        for (std::size_t b = a + 1; b < races.size(); ++b)
            if (races[b].date > races[a].date)
                std::swap(races[a], races[b]);
    for (TaisenRace &t : races) {
        for (std::size_t a = 0; a < t.runs.size(); ++a) {
            TaisenRun &run = t.runs[a];
            if (kind > 0)
                run.shown = run.kind == kind;
            // A run already paired by an earlier one skips the search; a run hidden by its kind is
            // not searched for partners.
            if (hide_alone && !run.opponent && run.shown) {
                for (std::size_t b = a + 1; b < t.runs.size(); ++b) {
                    // Within one date, place and race number identify the race: place 5, race 11
                    // gives 511.
                    if (t.runs[b].place * 100 + t.runs[b].race == run.place * 100 + run.race) {
                        run.opponent = t.runs[b].opponent = true;
                        t.runs[b].shown = true;
                    }
                }
                if (!run.opponent)
                    run.shown = false;
            }
        }
        t.shown = std::any_of(t.runs.begin(), t.runs.end(), [](const TaisenRun &r) { return r.shown; });
    }
    return races;
}

std::vector<TaisenColumn> taisen_columns(const std::vector<TaisenRace> &races)
{
    std::vector<TaisenColumn> columns;
    for (const TaisenRace &t : races) {
        if (!t.shown)
            continue;
        // Tested after hidden dates are skipped, so only shown ones use up the limit and the
        // oldest are dropped.
        if (static_cast<int>(columns.size()) == kMaxTaisenRaces)
            break;
        TaisenColumn c;
        char b[64];
        // 20260105 becomes "26.1.5".
        std::snprintf(b, sizeof b, "%02d.%d.%d", t.date / 10000 % 100, t.date / 100 % 100, t.date % 100);
        c.header = b;
        for (const TaisenRun &run : t.runs) {
            if (!run.shown)
                continue;
            DenmaCell cell;
            if (run.position == 99)
                std::snprintf(b, sizeof b, "%s%02d(**)", run.place_name.c_str(), run.race);
            else
                std::snprintf(b, sizeof b, "%s%02d(%2d)", run.place_name.c_str(), run.race, run.position);
            cell.text = b;
            cell.text_colour = run.position == 1   ? kRed
                               : run.position == 2 ? kBlue
                               : run.position == 3 ? kGreen
                                                   : kBlack;
            // Place 5, race 11, position 3 gives "051103"; a position of 99 ends it in "99".
            std::snprintf(b, sizeof b, "%02d%02d%02d", run.place, run.race, run.position);
            cell.second = b;
            c.cells.emplace_back(run.row, std::move(cell));
        }
        columns.push_back(std::move(c));
    }
    return columns;
}

} // namespace qv::desk
