// The whole registration job, as a user runs it: generated seasons (one and
// three, over one population that ages and renews) registered into a fresh
// database from the season files and day by day (one archive folder a race
// day), each run in a process of its own like the registration manager;
// wall time, database size per season and the peak memory of that process.
//
//   build/bench/bench_registration [--benchmark_filter=...]
//
// The data files are made once in $QV_BENCH_DIR/qv_registration_files (about
// 1.5 GB; default: the current folder) and reused by later runs.
#include "tools/datagen/datagen.h"
#include "tools/datagen/register_folder.h"
#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;
namespace dg = qv::datagen;

namespace {

constexpr int kMaxSeasons = 3;
const char *g_self = nullptr;
std::map<int, double> g_kind_seconds; // of the job, by kind

double seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

fs::path files_dir()
{
    const char *dir = std::getenv("QV_BENCH_DIR");
    return fs::path(dir ? dir : ".") / "qv_registration_files";
}

// The seasons' files, made once: <k>/season/ and <k>/days/<yyyymmdd>/.
bool make_files()
{
    const fs::path dir = files_dir();
    if (fs::exists(dir / "DONE"))
        return true;
    std::fprintf(stderr, "generating %d seasons of data files in %s ...\n", kMaxSeasons, dir.c_str());
    fs::remove_all(dir);
    dg::SeasonOptions o;
    o.year = 2020;
    o.rest_min = 6; // runs three to seven weeks apart
    o.rest_max = 14;
    std::vector<dg::Season> seasons = dg::make_seasons(o, kMaxSeasons);
    for (int k = 0; k < kMaxSeasons; ++k) {
        const std::string base = (dir / std::to_string(k)).string();
        dg::write_season(seasons[static_cast<std::size_t>(k)], base + "/season");
        dg::write_season(seasons[static_cast<std::size_t>(k)], base + "/days", {true, {}});
    }
    std::ofstream(dir / "DONE") << "done\n";
    return true;
}

// The archive folders of the job, in the order they are registered.
std::vector<fs::path> folders(int seasons, bool by_day)
{
    std::vector<fs::path> out;
    for (int k = 0; k < seasons; ++k) {
        fs::path base = files_dir() / std::to_string(k);
        if (!by_day) {
            out.push_back(base / "season");
            continue;
        }
        std::vector<fs::path> days;
        for (const auto &e : fs::directory_iterator(base / "days"))
            days.push_back(e.path());
        std::sort(days.begin(), days.end());
        out.insert(out.end(), days.begin(), days.end());
    }
    return out;
}

// How a job registers its folders: the season files or the race days' archive
// folders; each archive in one transaction (QVB_begin_archive) or each file
// in its own; inside a registration run (QVB_begin_run: on the empty
// database a first registration, loaded into a new file) or not.
enum class Way { files, files_run, days, days_per_file };
struct WayInfo {
    Way way;
    const char *name;
    bool by_day, archive, run;
};
constexpr WayInfo kWays[] = {
    {Way::files, "files", false, false, false},
    {Way::files_run, "files-run", false, false, true},
    {Way::days, "days", true, true, true},
    {Way::days_per_file, "days-per-file", true, false, false},
};
const WayInfo &info(Way w) { return kWays[static_cast<int>(w)]; }
const char *name_of(Way w) { return info(w).name; }

// The job in this process: bench_registration --job DB SEASONS WAY.
int job(const char *db, int seasons, Way way)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        fs::remove(std::string(db) + suffix);
    if (QVB_mk_DBfile(db) != 1 || QVB_start(db) != 1 || QVB_mk_table() != 1)
        return 2;
    QVB_SetUpdateAnswer(nullptr);
    const WayInfo &w = info(way);
    if (w.run && QVB_begin_run() != 0)
        return 3;
    for (const fs::path &f : folders(seasons, w.by_day))
        if (!dg::register_folder(f, w.archive, [](int kind, double s) { g_kind_seconds[kind] += s; }))
            return 3;
    if (w.run && QVB_end_run(1) != 0)
        return 4;
    QVB_end();
    if (std::getenv("QV_BENCH_KINDS"))
        for (const auto &[kind, s] : g_kind_seconds)
            std::fprintf(stderr, "kind %2d: %6.2f s\n", kind, s);
    return 0;
}

struct Outcome {
    bool ok = false;
    double seconds = 0;
    double peak_mb = 0;
    double db_mb = 0;
};

// Runs the job in a child process: its wall time and peak memory.
Outcome run_job(int seasons, Way way)
{
    Outcome o;
    const std::string db = (files_dir() / "job.db").string(), n = std::to_string(seasons);
    const char *argv[] = {g_self, "--job", db.c_str(), n.c_str(), name_of(way), nullptr};
    double start = seconds();
    pid_t pid;
    if (posix_spawn(&pid, g_self, nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return o;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return o;
    o.seconds = seconds() - start;
    o.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    o.peak_mb = usage.ru_maxrss / 1024.0;
    std::error_code ec;
    o.db_mb = static_cast<double>(fs::file_size(db, ec)) / (1024.0 * 1024.0);
    for (const char *suffix : {"-wal", "-shm"})
        if (fs::exists(db + suffix))
            o.db_mb += static_cast<double>(fs::file_size(db + suffix, ec)) / (1024.0 * 1024.0);
    return o;
}

std::map<std::string, Outcome> g_outcomes;

void BM_Registration(benchmark::State &state, Way way)
{
    const int seasons = static_cast<int>(state.range(0));
    if (!make_files()) {
        state.SkipWithError("cannot make the data files");
        return;
    }
    Outcome o;
    for (auto _ : state) {
        o = run_job(seasons, way);
        if (!o.ok)
            state.SkipWithError("registration failed");
        state.SetIterationTime(o.seconds);
    }
    state.counters["MB/season"] = o.db_mb / seasons;
    state.counters["peak_MB"] = o.peak_mb;
    g_outcomes[std::string(name_of(way)) + std::to_string(seasons)] = o;
}

// The season files, each file in a transaction of its own, no run: the path
// before registration runs and archives.
void BM_SeasonFiles(benchmark::State &state) { BM_Registration(state, Way::files); }
// The season files in a registration run: the first registration.
void BM_FirstRegistration(benchmark::State &state) { BM_Registration(state, Way::files_run); }
// A registration run of the race days' archives, each in one transaction.
void BM_DayByDay(benchmark::State &state) { BM_Registration(state, Way::days); }
// The race days, each file in a transaction of its own, no run.
void BM_DayByDayFilePerTransaction(benchmark::State &state) { BM_Registration(state, Way::days_per_file); }

BENCHMARK(BM_SeasonFiles)->Arg(1)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstRegistration)->Arg(1)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DayByDay)->Arg(1)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DayByDayFilePerTransaction)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    g_self = argv[0];
    if (argc == 5 && std::strcmp(argv[1], "--job") == 0) {
        for (const WayInfo &w : kWays)
            if (std::strcmp(argv[4], w.name) == 0)
                return job(argv[2], std::atoi(argv[3]), w.way);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    static const std::map<std::string, const char *> kTitles = {
        {"files", "season files, a transaction per file, no run"},
        {"files-run", "season files in a run (first registration)"},
        {"days", "day by day in a run, an archive a day"},
        {"days-per-file", "day by day, a transaction per file, no run"},
    };
    std::printf("\nwhole job, each in a process of its own       seasons    time  MB/season  peak MB\n");
    for (int n : {1, 3})
        for (const auto &[way, title] : kTitles) {
            auto it = g_outcomes.find(way + std::to_string(n));
            if (it != g_outcomes.end())
                std::printf("%-46s %7d %6.1f s %9.1f %8.0f\n", title, n, it->second.seconds, it->second.db_mb / n,
                            it->second.peak_mb);
        }
    auto at = [](const std::string &name) {
        auto it = g_outcomes.find(name);
        return it == g_outcomes.end() ? 0.0 : it->second.seconds;
    };
    for (int n : {1, 3}) {
        const std::string k = std::to_string(n);
        if (at("files-run" + k) > 0 && at("days" + k) > 0)
            std::printf("%d season(s): day by day / season files, both in a run: %.2f (goal: at most 2.0)\n", n,
                        at("days" + k) / at("files-run" + k));
        if (at("files" + k) > 0 && at("days-per-file" + k) > 0)
            std::printf("%d season(s): day by day / season files, a transaction per file: %.2f\n", n,
                        at("days-per-file" + k) / at("files" + k));
        if (at("files" + k) > 0 && at("files-run" + k) > 0)
            std::printf("%d season(s): first registration / the plain path: %.2f (goal: at most 0.75)\n", n,
                        at("files-run" + k) / at("files" + k));
    }
    return 0;
}
