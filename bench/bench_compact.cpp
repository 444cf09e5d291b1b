// The optimiser's compaction (QVB_compact, what qvcompact runs) of the
// generated ten-year race database (race_bench_database.h), on a fresh copy
// each round, beside a plain SQLite VACUUM INTO of the same file (goal: at
// most 1.5 times the VACUUM INTO). The two run in interleaved rounds of one
// benchmark, each round in the other order than the one before; the copies
// are made outside the timing.
//
//   build/bench/bench_compact [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <time.h>

namespace {

namespace fs = std::filesystem;

double now_s()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The benchmark database, made when missing, closed: its path, or "".
const std::string &source()
{
    static const std::string path = [] {
        if (!bench::races::open_database())
            return std::string();
        QVB_end();
        const char *dir = std::getenv("QV_BENCH_DIR");
        return std::string(dir ? dir : ".") + "/qvbase_race_seasons.mdb";
    }();
    return path;
}

bool fresh_copy(const std::string &to)
{
    std::error_code ec;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(to + suffix, ec);
    return fs::copy_file(source(), to, ec);
}

// The plain baseline: open, VACUUM INTO a new file, close.
bool vacuum_into(const std::string &from, const std::string &to)
{
    std::error_code ec;
    fs::remove(to, ec);
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(from.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_bind_text(st, 1, to.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

void BM_CompactBesideVacuumInto(benchmark::State &state)
{
    if (source().empty()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    const std::string a = source() + ".compact-copy.mdb", b = source() + ".vacuum-copy.mdb",
                      b_out = source() + ".vacuum-out.mdb";
    double compact_s = 0, vacuum_s = 0;
    int round = 0;
    for (auto _ : state) {
        double this_compact = 0;
        for (int half = 0; half < 2; ++half) {
            bool compact_now = (half == 0) == (round % 2 == 0);
            if (!fresh_copy(compact_now ? a : b)) {
                state.SkipWithError("cannot copy the database");
                return;
            }
            double t0 = now_s();
            bool ok = compact_now ? QVB_compact(const_cast<char *>(a.c_str())) != 0 : vacuum_into(b, b_out);
            double t = now_s() - t0;
            if (!ok) {
                state.SkipWithError(compact_now ? "QVB_compact failed" : "VACUUM INTO failed");
                return;
            }
            (compact_now ? compact_s : vacuum_s) += t;
            if (compact_now)
                this_compact = t;
        }
        state.SetIterationTime(this_compact);
        ++round;
    }
    state.counters["compact_ms"] = compact_s * 1000 / round;
    state.counters["vacuum_into_ms"] = vacuum_s * 1000 / round;
    state.counters["ratio"] = compact_s / vacuum_s;
    state.counters["mb"] = static_cast<double>(fs::file_size(source())) / 1e6;
    state.SetLabel("goal: ratio at most 1.5 (compaction / plain VACUUM INTO, interleaved rounds)");
    std::error_code ec;
    for (const std::string &f : {a, b, b_out})
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(f + suffix, ec);
}
BENCHMARK(BM_CompactBesideVacuumInto)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
