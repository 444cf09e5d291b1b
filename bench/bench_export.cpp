// The tidy export (qvexport) of the generated ten-year race database (see
// race_bench_database.h: about 35,000 races and 480,000 runners): the whole
// export to sqlite and to csv (goal: under 10 s each) and to xlsx (goal:
// under 60 s); one season to sqlite beside ten, whose peak memory must be
// about the same (goal: streamed, flat in the number of races); and for
// comparison the reading alone, the lookups the export makes month by month
// without decoding or writing. Each export runs in a child process of its
// own, so that its peak memory is its own (the memory not backed by a
// file: the database layer maps the race database into memory); one
// iteration each.
//
//   build/bench/bench_export [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvexport/qvexport.h"
#include "qvexport/source.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>

#include <pthread.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double seconds_now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The generated database's file, made on the first call; "" when it cannot be.
const std::string &database()
{
    static std::string path;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (bench::races::open_database()) {
            QVB_end();
            const char *dir = std::getenv("QV_BENCH_DIR");
            path = std::string(dir ? dir : ".") + "/qvbase_race_seasons.mdb";
        }
    }
    return path;
}

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    double peak_mb = 0; // the peak of the memory the process holds of its own
};

// The largest resident memory not backed by a file (the race database is
// mapped into memory by the database layer, and its pages read count as
// resident), sampled every 10 ms by a thread of the child; written to a
// pipe when the job ends.
std::atomic<long> own_peak_pages{0};
std::atomic<bool> sampling{true};
void *sample_memory(void *)
{
    while (sampling) {
        long size = 0, resident = 0, shared = 0;
        if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld %ld", &size, &resident, &shared) == 3)
                own_peak_pages = std::max(own_peak_pages.load(), resident - shared);
            std::fclose(f);
        }
        usleep(10000);
    }
    return nullptr;
}

// Runs job in a child process: its wall time and peak memory of its own.
template <class Job> ChildRun in_child(Job job)
{
    ChildRun r;
    int fds[2];
    if (pipe(fds) != 0)
        return r;
    const double start = seconds_now();
    pid_t pid = fork();
    if (pid == 0) {
        pthread_t sampler;
        pthread_create(&sampler, nullptr, &sample_memory, nullptr);
        bool ok = job();
        sampling = false;
        pthread_join(sampler, nullptr);
        long pages = own_peak_pages;
        ssize_t written = write(fds[1], &pages, sizeof pages);
        _exit(ok && written == sizeof pages ? 0 : 1);
    }
    close(fds[1]);
    int status = 0;
    long pages = 0;
    ssize_t got = pid > 0 ? read(fds[0], &pages, sizeof pages) : 0;
    close(fds[0]);
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return r;
    r.seconds = seconds_now() - start;
    r.peak_mb = static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
    r.ok = got == sizeof pages && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

void export_case(benchmark::State &state, qv::exporter::Format format, const char *ext, int to, const char *goal)
{
    if (database().empty()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    const fs::path out = fs::temp_directory_path() / ("bench_export_" + std::to_string(::getpid()) + "." + ext);
    for (auto _ : state) {
        fs::remove_all(out);
        ChildRun r = in_child([&] {
            qv::exporter::ExportOptions o;
            o.db = database();
            o.format = format;
            o.from = 20130101;
            o.to = to;
            o.tables = qv::exporter::table_names();
            o.out = out.string();
            o.quiet = true;
            std::FILE *null = std::fopen("/dev/null", "w");
            return qv::exporter::run_export(o, nullptr, null, stderr) == 0;
        });
        if (!r.ok) {
            state.SkipWithError("the export failed");
            break;
        }
        state.SetIterationTime(r.seconds);
        state.counters["peak_MB"] = r.peak_mb;
    }
    fs::remove_all(out);
    state.SetLabel(goal);
}

void BM_ExportTenYearsToSqlite(benchmark::State &state)
{
    export_case(state, qv::exporter::Format::Sqlite, "sqlite", 20221231, "goal: under 10 s");
}
BENCHMARK(BM_ExportTenYearsToSqlite)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_ExportTenYearsToCsv(benchmark::State &state)
{
    export_case(state, qv::exporter::Format::Csv, "csv", 20221231, "goal: under 10 s");
}
BENCHMARK(BM_ExportTenYearsToCsv)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_ExportTenYearsToXlsx(benchmark::State &state)
{
    export_case(state, qv::exporter::Format::Xlsx, "xlsx", 20221231, "goal: under 60 s");
}
BENCHMARK(BM_ExportTenYearsToXlsx)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_ExportOneYearToSqlite(benchmark::State &state)
{
    export_case(state, qv::exporter::Format::Sqlite, "sqlite", 20131231,
                "goal: peak_MB about that of ten years (streamed)");
}
BENCHMARK(BM_ExportOneYearToSqlite)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The lookups the export reads through, month by month, nothing decoded.
void BM_ReadingAlone(benchmark::State &state)
{
    if (database().empty()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    for (auto _ : state) {
        ChildRun r = in_child([&] {
            if (QVB_start_c(database().c_str()) != 1)
                return false;
            for (const qv::exporter::Period &m : qv::exporter::months_of(20130101, 20221231)) {
                qv::exporter::RaceBatch batch;
                if (!qv::exporter::read_batch(m, batch))
                    return false;
            }
            QVB_end();
            return true;
        });
        if (!r.ok) {
            state.SkipWithError("the reading failed");
            break;
        }
        state.SetIterationTime(r.seconds);
        state.counters["peak_MB"] = r.peak_mb;
    }
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_ReadingAlone)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
