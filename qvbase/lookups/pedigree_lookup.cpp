// The pedigree chart of a horse and the special registrations (nominations
// for the coming graded races) as race-card records.
#include "qvbase/lookups/column_maps.h"
#include "qvbase/lookups/internal.h"

#include <array>
#include <iterator>
#include <string>

namespace qv::base {

namespace {

using ped = qv::base::rec::pedrec;
using pe = qv::base::rec::pedrec::entry;
using rd = qv::base::rec::racedrec;
using dh = qv::base::rec::racedhrec;

// The record fetch over the special-registration tables, whose kinds have no
// count text: counted here by SQL, under the fetch's read snapshot.
void *fetch_special(FetchPlan plan, const char *table, const std::string &condition, const char *order,
                    const std::vector<std::string> &args)
{
    // The text is taken out of the plan because this function reports progress itself, first
    // without a total and then with the count.
    const char *progress = plan.progress;
    plan.progress = nullptr;
    show_SCP_message(progress, 0, 0);
    // Held until return, so the rows fetched at the end are the same ones that were counted and
    // max_rows stays true.
    qv::ReadScope snapshot;
    int count = count_sql("select count(*) from " + std::string(table) + " " + condition, args);
    // Null means failure, while a count of zero gives a block of no records, so a caller can tell
    // the two apart.
    if (count < 0)
        return nullptr;
    if (count == 0)
        return alloc_data(plan.record_size, 0);
    show_SCP_message(progress, count, 0);
    plan.counted = false;
    plan.max_rows = count;
    // The order is left out of the count and joined only here. The plan keeps just a pointer to
    // this text, so the string has to live until fetch_records returns.
    std::string suffix = condition + order;
    plan.sql_suffix = suffix.c_str();
    plan.args = args;
    return fetch_records(plan, "");
}

void *fetch_special_races(const std::string &condition, const char *order, const std::vector<std::string> &args = {})
{
    FetchPlan plan = plan_of(QVB_QUERY_SPECIAL_RACE, rd::kSize, maps::kSpecialRaceColumns);
    plan.progress = "特別登録検索中";
    plan.filler = rd::MKDATE;
    return fetch_special(plan, "QVTOK1", condition, order, args);
}

void *fetch_special_horses(const std::string &condition, const char *order, const std::vector<std::string> &args)
{
    FetchPlan plan = plan_of(QVB_QUERY_SPECIAL_RUNNER, dh::kSize, maps::kRaceCardRunnerColumns);
    plan.progress = "特別登録馬検索中";
    plan.filler = dh::MKDATE;
    return fetch_special(plan, "QVTOK2", condition, order, args);
}

// The one placeholder is bound to the single entry of args, the 12-character race code. The
// leading blank lets the text follow a table name directly.
constexpr const char *kRaceCondition = " where racecd=?";

} // namespace

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_ped2code(const char *horse_code)
{
    return qv::no_throw(
        [&]() -> void * {
            // The code is joined into the specification as text, so it is checked first. A bad
            // code gives an empty block, not null.
            if (!valid_entity_code(horse_code, 7))
                return alloc_data(ped::kSize, 0);
            FetchPlan plan = plan_of(QVB_QUERY_PEDIGREE, ped::kSize, maps::kPedigreeColumns);
            plan.progress = "血統図";
            plan.filler = ped::MKDATE;
            return fetch_records(plan, "umacd=" + std::string(horse_code, 7));
        },
        nullptr);
}

void *get_tok2code(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!valid_race_code(race_code))
                return alloc_data(rd::kSize, 0);
            return fetch_special_races(kRaceCondition, "", {std::string(race_code, 12)});
        },
        nullptr);
}

void *get_tok2all()
{
    // With no condition there is nothing to bind, and the count covers the whole table.
    return qv::no_throw([&]() -> void * { return fetch_special_races("", " order by racecd"); }, nullptr);
}

void *get_tokh2code(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!valid_race_code(race_code))
                return alloc_data(dh::kSize, 0);
            // Only the first 12 characters of the code are bound; anything after them is ignored.
            return fetch_special_horses(kRaceCondition, " order by UMABAN", {std::string(race_code, 12)});
        },
        nullptr);
}

} // extern "C"
