// Race results, payouts and runner results.
#include "qvbase/lookups/column_maps.h"
#include "qvbase/lookups/search_internal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace qv::base {

namespace {

using rm = qv::base::rec::racermrec;
using rr = qv::base::rec::racerhrec;
using pay = qv::base::rec::payoutrec;

using Runner = std::array<char, rr::kSize>;
static_assert(sizeof(Runner) == rr::kSize);

// A sort key of a runner: the parts given, one after the other.
using RunnerKey = std::array<unsigned char, 14>;
RunnerKey runner_key(std::initializer_list<std::string_view> parts)
{
    RunnerKey key{};
    std::size_t at = 0;
    for (std::string_view part : parts) {
        std::copy(part.begin(), part.end(), key.begin() + static_cast<std::ptrdiff_t>(at));
        at += part.size();
    }
    return key;
}

FetchPlan race_result_plan()
{
    FetchPlan plan = plan_of(QVB_QUERY_RACE_RESULT, rm::kSize, maps::kRaceResultColumns);
    plan.progress = "成績";
    // Date ascending, then place and race number descending.
    plan.sort = "&negahi+bo=a&basyocd+bbd=a&race+bbd=a";
    plan.filler = rm::MKDATE;
    return plan;
}

// Reads the running data of the record's race into the record; false when
// the race has none or the database fails.
bool read_laps(char *record)
{
    qv::ConstRecord race(record);
    if (!valid_race_code(race.at(rm::RACECD)))
        return false;
    FetchPlan plan = plan_of(QVB_QUERY_RUNNING_DATA, rm::kSize, maps::kRunningDataColumns);
    return fetch_into(plan, "racecd=" + std::string(race.bytes(rm::RACECD)), record) == 1;
}

// The bound a date text gives: 0 when it is absent or does not read above 0
// (no bound), the date when it is 8 digits, -1 when it reads as a number but
// is not a date.
int date_bound(const char *date)
{
    if (!date)
        return 0;
    int length = static_cast<int>(strnlen(date, 8));
    int value = mui(date, length);
    if (value <= 0)
        return 0;
    return length == 8 && qv::digits_at(date, 8) ? value : -1;
}

// Appends the date range to a specification; false for a malformed date.
bool append_date_bounds(std::string &spec, const char *from, const char *to)
{
    int f = date_bound(from), t = date_bound(to);
    if (f < 0 || t < 0)
        return false;
    if (f > 0)
        spec += "&negahi+>>I=" + std::string(from, 8);
    if (t > 0)
        spec += "&negahi+<<I=" + std::string(to, 8);
    return true;
}

void *runs_of(const char *field, const char *code, int width, int kind, const char *from, const char *to)
{
    if (!valid_entity_code(code, width))
        return alloc_data(rr::kSize, 0);
    std::string spec = std::string(field) + "=" + std::string(code, static_cast<std::size_t>(width));
    if (!append_date_bounds(spec, from, to))
        return nullptr;
    return fetch_runner_results(spec, kind, 2);
}

} // namespace

void race_results_hook(void * /*block*/) {}

void *fetch_race_results(std::string_view spec, const BoundWhere *where)
{
    FetchPlan plan = race_result_plan();
    plan.where = where;
    return fetch_records(plan, spec);
}

void *fetch_race_results_of(std::string_view spec, std::span<const qv::Field> fields, const BoundWhere *where, int size)
{
    FetchPlan plan = race_result_plan();
    plan.sort = nullptr;
    plan.where = where;
    if (fields.empty())
        return fetch_records(plan, spec);
    if (size < rm::kSize) {
        // The make date lies beyond the short record: no filler.
        plan.record_size = size;
        plan.filler = {};
    }
    // Only the columns of the fields asked for are selected and read; a short
    // record cannot take a column beyond its end.
    std::vector<qv::Field> map(maps::kRaceResultColumns.begin(), maps::kRaceResultColumns.end());
    for (qv::Field &column : map) {
        bool asked =
            std::any_of(fields.begin(), fields.end(), [&](const qv::Field &f) { return f.name == column.name; });
        if (!asked || column.end() > plan.record_size)
            column = skip(column.name);
    }
    plan.columns = map.data();
    plan.column_count = static_cast<int>(map.size());
    return fetch_stored(plan, spec);
}

void *fetch_race_results_laps(std::string_view spec)
{
    FetchPlan plan = race_result_plan();
    plan.after_row = read_laps;
    return fetch_records(plan, spec);
}

void *add_race_laps(void *block)
{
    show_SCP_message("成績", get_rec_size(block), 0);
    qv::ReadScope snapshot;
    for (qv::Record race : qv::Records<rm>(block)) {
        if (!read_laps(race.data())) {
            release_data(block);
            return nullptr;
        }
    }
    return block;
}

void *fetch_race_codes(std::string_view spec)
{
    FetchPlan plan = plan_of(QVB_QUERY_RACE_RESULT, qv::base::rec::racecoderec::kSize, maps::kRaceCodeColumns);
    plan.progress = "成績";
    plan.sort = "&negahi+bo=a";
    return fetch_records(plan, spec);
}

namespace {

const char *runner_order(int order)
{
    return order == 0   ? " order by negahi, basyocd desc, race desc, umaban"
           : order == 1 ? " order by negahi, basyocd desc, race desc, cyakfuk, cyakjun"
                        : " order by negahi, basyocd desc, race desc, umaban desc";
}

FetchPlan runner_result_plan(int kind, int order)
{
    FetchPlan plan = kind == QVB_QUERY_RUNNER_FAMILY ? plan_of(kind, rr::kSize, maps::kRunnerDamSireColumns)
                                                     : plan_of(kind, rr::kSize, maps::kRunnerResultColumns);
    plan.progress = "成績出走馬";
    plan.sql_suffix = runner_order(order);
    plan.filler = rr::MKDATE;
    plan.after_row = [](char *record) {
        qv::Record runner(record);
        runner.copy(rr::TOSU2, runner, rr::TOSU);
        return true;
    };
    return plan;
}

// The date bound of a horse's last runs: "" for none (null, empty, or not
// after 19930101), the date, or nothing for a date followed by something else.
std::optional<std::string> last_runs_bound(const char *date)
{
    if (!date || !*date || std::atoi(date) <= 19930101)
        return std::string();
    int length = static_cast<int>(std::strlen(date));
    if (length > 8 || !qv::digits_at(date, length))
        return std::nullopt;
    return std::string(date);
}

// The runner columns of kind 8, each qualified by QVSEI2, made once.
const std::string &runner_columns()
{
    static const std::string columns = qualified_columns(QVB_QUERY_RUNNER_RESULT, "QVSEI2");
    return columns;
}

} // namespace

void *fetch_runner_results(std::string_view spec, int kind, int order)
{
    return fetch_records(runner_result_plan(kind, order), spec);
}

void *runners_of_spec(const char *spec, std::span<const qv::Field> fields)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!spec)
                return nullptr;
            FetchPlan plan = runner_result_plan(QVB_QUERY_RUNNER_RESULT, 0);
            if (fields.empty())
                return fetch_records(plan, spec);
            // Only the columns of the fields asked for are selected and read.
            std::vector<qv::Field> map(maps::kRunnerResultColumns.begin(), maps::kRunnerResultColumns.end());
            for (qv::Field &column : map) {
                bool asked = std::any_of(fields.begin(), fields.end(),
                                         [&](const qv::Field &f) { return f.name == column.name; });
                if (!asked)
                    column = skip(column.name);
            }
            plan.columns = map.data();
            plan.column_count = static_cast<int>(map.size());
            return fetch_stored(plan, spec);
        },
        nullptr);
}

void *fetch_runner_results_where(const std::string &condition, std::vector<std::string> args, int order)
{
    if (runner_columns().empty())
        return nullptr;
    // The engine sorts the rowids alone, then reads each row once in that
    // order: sorting whole 115-column rows was a fifth of the read. The
    // LIMIT keeps the inner ORDER BY (the engine drops an ORDER BY of a
    // joined subquery without one) and CROSS JOIN keeps the rowids outside.
    const std::string sql = "SELECT " + runner_columns() + "FROM (SELECT rowid AS R FROM QVSEI2 WHERE " + condition +
                            runner_order(order) + " LIMIT -1) AS K CROSS JOIN QVSEI2 ON QVSEI2.rowid = K.R";
    FetchPlan plan = runner_result_plan(QVB_QUERY_RUNNER_RESULT, order);
    plan.select_sql = sql.c_str();
    plan.args = std::move(args);
    plan.counted = false;
    plan.grows = true;
    return fetch_records(plan, "");
}

namespace {

void *read_last_runs(const std::vector<std::string> &horse_codes, const char *date, int n)
{
    std::optional<std::string> bound = last_runs_bound(date);
    if (!bound)
        return nullptr;
    // The codes go in as one bound JSON array of digit texts, each once.
    std::vector<std::string> codes;
    for (const std::string &code : horse_codes) {
        if (!valid_entity_code(code.c_str(), 7))
            continue;
        std::string seven = code.substr(0, 7);
        if (std::find(codes.begin(), codes.end(), seven) == codes.end())
            codes.push_back(std::move(seven));
    }
    if (codes.empty() || n <= 0)
        return alloc_data(rr::kSize, 0);
    if (runner_columns().empty())
        return nullptr;
    std::string list;
    for (const std::string &code : codes)
        list += (list.empty() ? "[\"" : ",\"") + code + "\"";
    list += "]";
    // Per horse the newest n runs through the index on horse and date, in
    // one statement; only those rows are read. Newest first is date, then
    // place, race and horse number descending, the order of get_uma_race5 (a
    // run's NEGAHI is the date of its race code, BASYOCD and RACE its place
    // and race number).
    const std::string runs = "SELECT R.rowid FROM QVSEI2 AS R WHERE R.UMACD = H.value" +
                             std::string(bound->empty() ? "" : " AND R.NEGAHI < ?") +
                             " ORDER BY R.NEGAHI DESC, R.BASYOCD DESC, R.RACE DESC, R.UMABAN DESC" +
                             qv::format(" LIMIT %d", n);
    const std::string sql =
        "SELECT " + runner_columns() + "FROM json_each(?) AS H, QVSEI2 WHERE QVSEI2.rowid IN (" + runs + ")";
    FetchPlan plan = runner_result_plan(QVB_QUERY_RUNNER_RESULT, 2);
    plan.select_sql = sql.c_str();
    plan.args = {list};
    if (!bound->empty())
        plan.args.push_back(*bound);
    plan.counted = false;
    plan.grows = true;
    qv::Block found(fetch_records(plan, ""));
    if (!found)
        return nullptr;
    // In the order of the codes, each horse's newest first (sorted here: a
    // sort in the engine would carry whole rows).
    std::unordered_map<std::string_view, int> position;
    for (std::size_t i = 0; i < codes.size(); ++i)
        position.emplace(codes[i], static_cast<int>(i));
    auto place_of = [&](qv::ConstRecord run) {
        auto it = position.find(run.bytes(rr::UMACD));
        return it == position.end() ? -1 : it->second;
    };
    std::vector<int> order(static_cast<std::size_t>(found.count()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        qv::ConstRecord x(found.record(a)), y(found.record(b));
        if (int c = place_of(x) - place_of(y))
            return c < 0;
        qv::ConstRecord cx = x.inner<qv::RaceCode>(rr::RACECD), cy = y.inner<qv::RaceCode>(rr::RACECD);
        for (qv::Field f : {qv::RaceCode::DATE, qv::RaceCode::PLACE, qv::RaceCode::RACE})
            if (int c = cx.bytes(f).compare(cy.bytes(f)))
                return c > 0;
        return x.bytes(rr::UMABAN).compare(y.bytes(rr::UMABAN)) > 0;
    });
    qv::Block sorted = qv::Block::alloc(rr::kSize, found.count());
    if (!sorted)
        return nullptr;
    for (std::size_t k = 0; k < order.size(); ++k)
        std::memcpy(sorted.record(static_cast<int>(k)), found.record(order[k]), rr::kSize);
    return sorted.release();
}

} // namespace

void *last_runs(const std::vector<std::string> &horse_codes, const char *date, int n)
{
    return qv::no_throw([&]() -> void * { return read_last_runs(horse_codes, date, n); }, nullptr);
}

void *get_uma_race2dt(const char *horse_code, const char *from, const char *to)
{
    return runs_of("umacd", horse_code, 7, QVB_QUERY_RUNNER_RESULT, from, to);
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_race2code_1_ex(const char *race_code, int flag)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!race_code)
                return nullptr;
            if (!valid_race_code(race_code))
                return alloc_data(rm::kSize, 0);
            std::string spec = race_code_spec(race_code);
            void *block = flag == 0 ? fetch_race_results_laps(spec) : fetch_race_results(spec);
            if (block)
                race_results_hook(block);
            return block;
        },
        nullptr);
}

void *get_exprize2code(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!valid_race_code(race_code))
                return nullptr;
            qv::Block races(fetch_race_results("racecd=" + std::string(race_code, 12)));
            qv::Records<const rm> race(races);
            if (race.empty())
                return nullptr;
            qv::Block block = qv::Block::alloc(pay::kSize, 1);
            if (!block)
                return nullptr;
            qv::Record out(block.data());
            for (auto [to, from] : {std::pair{pay::RACECD, rm::RACECD},
                                    {pay::NE, rm::NE},
                                    {pay::KAI, rm::KAI},
                                    {pay::KAISAI, rm::KAISAI}})
                out.copy(to, race[0], from);
            // The payouts stand as they do from THAI1 on in the race record.
            out.copy(pay::PAYOUTS, race[0], rm::PAYOUTS);
            out.put(pay::MKDATE, qv::base::rec::kMakeDateFiller);
            race_results_hook(block.get());
            return block.release();
        },
        nullptr);
}

void *get_race2code_2(const char *race_code, int order)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!race_code)
                return nullptr;
            if (!valid_race_code(race_code))
                return alloc_data(rr::kSize, 0);
            void *block = fetch_runner_results("racecd=" + std::string(race_code, 12), QVB_QUERY_RUNNER_RESULT, order);
            if (block && order == 1) {
                // Finishers first in finishing order; "36" and "37" count as finishers.
                auto key = [](const Runner &r) {
                    qv::ConstRecord run(r.data());
                    std::string_view incident = run.bytes(rr::CYAKFUK);
                    bool finisher = (incident[0] == '3' && (incident[1] == '6' || incident[1] == '7'));
                    return runner_key({run.inner<qv::RaceCode>(rr::RACECD).bytes(qv::RaceCode::DATE),
                                       finisher ? "  " : incident, run.bytes(rr::CYAKJUN), run.bytes(rr::UMABAN)});
                };
                auto *runners = static_cast<Runner *>(block);
                std::stable_sort(runners, runners + get_rec_size(block),
                                 [&](const Runner &a, const Runner &b) { return key(a) < key(b); });
            }
            return block;
        },
        nullptr);
}

void *get_race2code_uno_2(const char *race_code, const char *horse_number)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!race_code || !horse_number)
                return nullptr;
            if (!valid_race_code(race_code) || !qv::digits_at(horse_number, 2))
                return alloc_data(rr::kSize, 0);
            return fetch_runner_results("racecd=" + std::string(race_code, 12) +
                                            "&umaban+I=" + std::string(horse_number, 2),
                                        QVB_QUERY_RUNNER_RESULT, 2);
        },
        nullptr);
}

void *get_1h_race2code(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!race_code)
                return nullptr;
            if (!valid_race_code(race_code))
                return alloc_data(rr::kSize, 0);
            return fetch_runner_results("racecd=" + std::string(race_code, 12) + "&cyakjun=01", QVB_QUERY_RUNNER_RESULT,
                                        2);
        },
        nullptr);
}

void *get_uma_race2code(const char *horse_code)
{
    return qv::no_throw(
        [&]() -> void * { return runs_of("umacd", horse_code, 7, QVB_QUERY_RUNNER_RESULT, nullptr, nullptr); },
        nullptr);
}

void *get_sire_race2code(const char *code, const char *from, const char *to)
{
    return qv::no_throw([&]() -> void * { return runs_of("syubocd", code, 7, QVB_QUERY_RUNNER_RESULT, from, to); },
                        nullptr);
}

void *get_jockey_race2code(const char *code, const char *from, const char *to)
{
    return qv::no_throw([&]() -> void * { return runs_of("bkisycd", code, 5, QVB_QUERY_RUNNER_RESULT, from, to); },
                        nullptr);
}

void *get_stable_race2code(const char *code, const char *from, const char *to)
{
    return qv::no_throw([&]() -> void * { return runs_of("bkyuscd", code, 5, QVB_QUERY_RUNNER_RESULT, from, to); },
                        nullptr);
}

void *get_dimsire_race2code(const char *code, const char *from, const char *to)
{
    return qv::no_throw([&]() -> void * { return runs_of("mfcode", code, 7, QVB_QUERY_RUNNER_FAMILY, from, to); },
                        nullptr);
}

void *get_uma_race5(const char *horse_code, const char *date, int n)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!valid_entity_code(horse_code, 7))
                return alloc_data(rr::kSize, 0);
            return read_last_runs({std::string(horse_code, 7)}, date, n);
        },
        nullptr);
}

void sort_racehorse(void *block)
{
    auto *runners = static_cast<Runner *>(block);
    auto key = [](const Runner &r) {
        qv::ConstRecord run(r.data());
        qv::ConstRecord code = run.inner<qv::RaceCode>(rr::RACECD);
        return runner_key({code.bytes(qv::RaceCode::DATE), code.bytes(qv::RaceCode::PLACE),
                           code.bytes(qv::RaceCode::RACE), run.bytes(rr::CYAKJUN)});
    };
    std::stable_sort(runners, runners + get_rec_size(block),
                     [&](const Runner &a, const Runner &b) { return key(a) < key(b); });
}

} // extern "C"
