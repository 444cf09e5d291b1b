// Import speed: records per second of race cards 1 and 2 and odds, into a
// fresh database and into one that already holds the rows (probe and keep),
// against a bare SQLite prepared INSERT of rows of the same width; and the
// race cards and odds of a generated full season.
//
//   build/bench/bench_import [--benchmark_filter=...]
#include "tools/datagen/datagen.h"
#include "qvstore/import/layouts/layouts.h"
#include "qvstore/qvstore.h"

#include "bench/bench_import_util.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace qv::datagen;

namespace {

bench::SeasonFiles &files()
{
    static bench::SeasonFiles f =
        bench::make_season_files("qv_bench_import", {QVB_DATA_RACE_CARD, QVB_DATA_RACE_CARD_RUNNER,
                                                     QVB_DATA_FORECAST_ODDS, QVB_DATA_FINAL_ODDS});
    return f;
}

std::string fresh_database(const char *name) { return bench::fresh_database(files().dir, name); }

using bench::record_rate;

// Importer into a fresh database.
void BM_ImportFresh(benchmark::State &state)
{
    bench::measure_fresh_import(state, files(), static_cast<int>(state.range(0)));
}

// The importer's first registration: a registration run on the empty
// database, which loads into a new file and builds the indexes at its end.
void BM_ImportFirstRegistration(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const std::string &file = files().path[kind];
    for (auto _ : state) {
        state.PauseTiming();
        fresh_database("first.db");
        state.ResumeTiming();
        if (QVB_begin_run() != 0 || QVB_register(kind, file.c_str(), nullptr, nullptr) != 0 || QVB_end_run(1) != 0)
            state.SkipWithError("first registration failed");
        state.PauseTiming();
        QVB_end();
        state.ResumeTiming();
    }
    record_rate(state, files().records[kind]);
}

// Importer into a database that holds the rows already: equal make dates and
// no update-answer callback keep every stored row.
void BM_ImportExisting(benchmark::State &state)
{
    bench::measure_reimport(state, files(), static_cast<int>(state.range(0)), nullptr);
}

// The same rows through a bare prepared INSERT: every column of the importer's
// table bound from values converted beforehand, one transaction.
void BM_BareInsert(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const char *table = kind == 5 ? "QVDEN1" : kind == 12 ? "QVDEN2" : "QVYODDS";
    const qv::store::layout::RecordLayout &l = *qv::store::layout::layout_of_kind(kind);
    const std::string &file = files().path[kind];

    // Columns: RACECD, the record's columns (numbered blocks expanded), and
    // the sire code of a runner (its horse code stands in).
    namespace layout = qv::store::layout;
    using layout::Conv;
    struct Col {
        std::string name;
        layout::Field field;
        bool race_code = false;
    };
    std::vector<Col> cols{{"RACECD", layout::Field("RACECD", 0, 12, Conv::Text), true}};
    for (const auto &f : l.fields)
        if (layout::is_column(f.conv))
            cols.push_back({std::string(f.name), f});
    for (const auto &b : l.blocks)
        for (int n = 0; n < b.count; ++n)
            for (const auto &f : b.fields)
                cols.push_back({std::string(f.name) + std::to_string(n + 1), b.at(f, n)});
    if (kind == 12)
        cols.push_back({"SYUBOCD", layout::RaceCardRunner::UMACD});
    std::string sql = std::string("insert into ") + table + " (", marks;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        sql += (i ? ", " : "") + cols[i].name;
        marks += i ? ", ?" : "?";
    }
    sql += ") values (" + marks + ")";

    // The rows, converted before timing.
    FILE *in = std::fopen(file.c_str(), "rb");
    std::vector<char> rec(static_cast<std::size_t>(l.size));
    std::vector<std::vector<std::string>> texts;
    std::vector<std::vector<int>> ints;
    while (in && std::fread(rec.data(), 1, rec.size(), in) == rec.size()) {
        const qv::ConstRecord r(rec.data());
        std::vector<std::string> t;
        std::vector<int> v;
        for (const Col &c : cols) {
            if (c.race_code) {
                using layout::RaceKey;
                t.push_back(std::string(r.bytes(RaceKey::PLACE)) + std::string(r.bytes(RaceKey::DATE)) +
                            std::string(r.bytes(RaceKey::RACE)));
            } else if (c.field.conv == Conv::Int) {
                v.push_back(qv::to_int(r.bytes(c.field)));
            } else {
                // The same bytes the importer stores: blanks kept or cut as the layout says.
                std::string s(r.bytes(c.field));
                if (c.field.conv != Conv::Text)
                    while (!s.empty() && s.back() == ' ')
                        s.pop_back();
                t.push_back(s);
            }
        }
        texts.push_back(std::move(t));
        ints.push_back(std::move(v));
    }
    if (in)
        std::fclose(in);

    for (auto _ : state) {
        state.PauseTiming();
        std::string path = fresh_database("bare.db");
        QVB_end();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const bool floor = state.range(1) == 1;
        bench::baseline_settings(db, floor);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(db));
        state.ResumeTiming();
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        for (std::size_t r = 0; r < texts.size() && st; ++r) {
            std::size_t ti = 0, ii = 0;
            for (std::size_t c = 0; c < cols.size(); ++c) {
                int n = static_cast<int>(c) + 1;
                if (cols[c].field.conv == Conv::Int)
                    sqlite3_bind_int(st, n, ints[r][ii++]);
                else {
                    const std::string &s = texts[r][ti++];
                    sqlite3_bind_text(st, n, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        if (floor)
            bench::build_floor_indexes(db);
        state.PauseTiming();
        sqlite3_finalize(st);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    record_rate(state, static_cast<long>(texts.size()));
}

// Race cards 1 and 2, forecast and final odds of a generated full season.
void BM_FullSeason(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh_database("season.db");
        state.ResumeTiming();
        for (int kind : {5, 12, 7, 10})
            if (QVB_register(kind, files().path[kind].c_str(), nullptr, nullptr) != 0)
                state.SkipWithError("import failed");
        state.PauseTiming();
        QVB_end();
        state.ResumeTiming();
    }
    state.counters["races"] = static_cast<double>(files().season.races.size());
    state.counters["runners"] = static_cast<double>(files().season.runner_count());
}

BENCHMARK(BM_ImportFresh)->Arg(5)->Arg(12)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportExisting)->Arg(5)->Arg(12)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportFirstRegistration)
    ->Arg(5)
    ->Arg(12)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// Second argument 0: the importer's connection settings; 1: the bulk-load floor.
BENCHMARK(BM_BareInsert)
    ->ArgsProduct({{5, 12, 7}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_FullSeason)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::print_rates(reporter, {5, 12, 7});
    fs::remove_all(files().dir);
    benchmark::Shutdown();
    return 0;
}
