// The demo job of scripts/run: makes a synthetic season's data files, creates
// a database, registers every file as the registration manager would (and
// the real race days when they are there), then reads a few things back
// through the lookups and prints them, with what each step made and took.
//
// The demo works in a folder of its own: one it makes, an empty one, or one
// that holds its marker file from an earlier run. It refuses any other
// folder and never deletes anything outside it.
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/register_folder.h"
#include "tools/demo/desk_root.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <time.h>

namespace fs = std::filesystem;
namespace dg = qv::datagen;

namespace {

constexpr const char *kMarker = ".qvdemo";
// What the demo writes into its folder; a run removes these and nothing else.
constexpr const char *kOwnEntries[] = {"files",        "data",         "zxdb.mdb",         "zxdb.mdb-wal",
                                       "zxdb.mdb-shm", "realdata.mdb", "realdata.mdb-wal", "realdata.mdb-shm",
                                       "root"};

void usage(std::FILE *out)
{
    std::fprintf(out, "usage: qvdemo [FOLDER]\n"
                      "  Makes a synthetic season of data files, registers them into a new\n"
                      "  database FOLDER/zxdb.mdb (and the real race days of ../shared/realdata,\n"
                      "  when present, into FOLDER/realdata.mdb) and reads them back; then lays\n"
                      "  out FOLDER/root, the main program's root (QV_ROOT) with both in one\n"
                      "  database and a few user files.\n"
                      "  FOLDER (default build/demo) must be new, empty, or one made by qvdemo.\n");
}

void say(const std::string &cp932) { std::printf("%s\n", qv::cp932_to_utf8(cp932).c_str()); }

int count(const char *sql) { return QVB_reccnt_direct(sql); }

double seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Prepares the demo's folder: made afresh, an empty one, or one of an earlier
// run (its own entries removed). False with a message for any other.
bool prepare_folder(const fs::path &dir)
{
    std::error_code ec;
    fs::file_status st = fs::symlink_status(dir, ec);
    if (fs::exists(st) && !fs::is_directory(st)) {
        std::fprintf(stderr, "qvdemo: %s is not a folder\n", dir.c_str());
        return false;
    }
    if (fs::exists(st) && !fs::is_empty(dir, ec)) {
        // Its marker, or (from a run before the marker) nothing but its own names.
        bool own = fs::exists(dir / kMarker);
        if (!own) {
            own = true;
            for (const fs::directory_entry &e : fs::directory_iterator(dir, ec))
                own = own && std::find(std::begin(kOwnEntries), std::end(kOwnEntries), e.path().filename()) !=
                                 std::end(kOwnEntries);
        }
        if (!own) {
            std::fprintf(stderr, "qvdemo: %s holds files the demo did not make; give a new or empty folder\n",
                         dir.c_str());
            return false;
        }
        for (const char *name : kOwnEntries)
            fs::remove_all(dir / name, ec); // a link is removed, never followed
    }
    fs::create_directories(dir / "data", ec);
    if (ec) {
        std::fprintf(stderr, "qvdemo: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    std::ofstream(dir / kMarker) << "made by qvdemo; a later run may replace what it made here\n";
    return true;
}

void show_race(const std::string &code)
{
    using rd = qv::base::rec::racedrec;
    using dh = qv::base::rec::racedhrec;
    qv::Block card(get_denma2code(code.c_str()));
    qv::Block runners(get_denmah2code(code.c_str(), nullptr));
    if (card && card.count() == 1) {
        qv::ConstRecord c(card.data());
        say("  for example " + c.text(rd::TOKU15) + " (" + code + "), " + std::to_string(runners.count()) +
            " runners:");
        for (int i = 0; i < runners.count() && i < 5; ++i) {
            qv::ConstRecord h(runners.record(i));
            say("    " + std::string(h.bytes(dh::UMABAN)) + " " + h.text(dh::KBAMEI) + " / " + h.text(dh::KISYU));
        }
    }
}

// What the open database holds, and what the counts mean.
void summary(bool with_entities)
{
    int races = count("select count(*) from QVSEI1");
    int wins = count("select count(*) from QVSEI2 where NINKI=1 and CYAKJUN='01' and RACECD in "
                     "(select RACECD from QVSEI1)");
    std::printf("  %d race cards with %d runners (QVDEN1, QVDEN2)\n", count("select count(*) from QVDEN1"),
                count("select count(*) from QVDEN2"));
    std::printf("  %d race results with %d runner results (QVSEI1, QVSEI2 rows of those races)\n", races,
                count("select count(*) from QVSEI2 where RACECD in (select RACECD from QVSEI1)"));
    if (with_entities)
        std::printf("  %d horses, %d sires, %d jockeys, %d stables; %d past runs before the season (QVSEI2)\n",
                    count("select count(*) from QVHORSE"), count("select count(*) from QVSIRE"),
                    count("select count(*) from QVJOCKEY"), count("select count(*) from QVSTABLE"),
                    count("select count(*) from QVSEI2 where RACECD not in (select RACECD from QVSEI1)"));
    else
        std::printf("  %d horses: the real race days carry race cards and results only, no horse, sire,\n"
                    "  jockey or stable files\n",
                    count("select count(*) from QVHORSE"));
    if (races > 0)
        std::printf("  favourites won %d of %d races (%.1f%%)\n", wins, races, 100.0 * wins / races);
}

bool make_database(const std::string &db)
{
    if (QVB_mk_DBfile(db.c_str()) != 1 || QVB_start(db.c_str()) != 1 || QVB_mk_table() != 1) {
        std::fprintf(stderr, "cannot create %s: %s\n", db.c_str(), qv::cp932_to_utf8(QVB_GetLastErrorText()).c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        usage(stdout);
        return 0;
    }
    if (args.size() > 1 || (!args.empty() && !args[0].empty() && args[0][0] == '-')) {
        usage(stderr);
        return 2;
    }
    fs::path work = args.empty() ? fs::path("build/demo") : fs::path(args[0]);
    if (!prepare_folder(work))
        return 2;
    const std::string db = (work / "zxdb.mdb").string();
    const fs::path files = work / "files";

    double t = seconds();
    dg::SeasonOptions options;
    options.race_days = 24;
    dg::Season season = dg::make_season(options);
    std::vector<std::string> written = dg::write_season(season, files.string());
    std::printf("1. generated a synthetic season of %d race days (%zu races, %zu runners): %zu data files in %s "
                "(%.1f s)\n",
                options.race_days, season.races.size(), season.runner_count(), written.size(), files.c_str(),
                seconds() - t);

    t = seconds();
    if (!make_database(db))
        return 1;
    QVB_set_DBcode();
    QVB_SetUpdateAnswer(nullptr);
    // A registration run on the new database: its first registration.
    if (QVB_begin_run() != 0 || !dg::register_folder(files, true) || QVB_end_run(1) != 0)
        return 1;
    std::printf("2. registered them into a new database %s (%.1f s):\n", db.c_str(), seconds() - t);
    summary(true);
    init_code_table((work / "data/").c_str());
    QVHSTMT any = QVB_sqldirect("select RACECD from QVDEN1 where TOKU15 is not null order by RACECD desc");
    char code[16] = {};
    if (any && QVB_sqlgetdata(any, 1, code, sizeof code) >= 0)
        show_race(code);
    QVB_freehstmt(any);
    term_code_table();
    QVB_end();

    const fs::path real = dg::real_data_folder();
    const std::vector<fs::path> days = dg::real_race_days();
    if (!days.empty()) {
        t = seconds();
        std::string realdb = (work / "realdata.mdb").string();
        if (!make_database(realdb))
            return 1;
        if (QVB_begin_run() != 0)
            return 1;
        for (const fs::path &day : days)
            if (!dg::register_folder(day, true))
                return 1;
        if (QVB_end_run(1) != 0)
            return 1;
        std::printf("3. registered the %zu real race days of %s day by day into %s (%.1f s):\n", days.size(),
                    real.c_str(), realdb.c_str(), seconds() - t);
        summary(false);
        QVB_end();
    } else {
        std::printf("3. no real race days: %s was not found (they are used when ../shared/realdata is there)\n",
                    real.c_str());
    }

    // The main program's root: one database with a generated season and the
    // real race days, and user files, so that every window has content.
    t = seconds();
    dg::DeskRootOptions root_options;
    root_options.season_days = 8;
    root_options.meetings_per_day = 3;
    root_options.races_per_meeting = 12;
    // The user files are written by the first instance of the viewers only.
    root_options.user_files = find_prev_wnd(0) == 0;
    std::string error;
    if (!dg::make_desk_root(work / "root", root_options, error)) {
        std::fprintf(stderr, "qvdemo: %s\n", error.c_str());
        return 1;
    }
    std::printf("4. laid out the main program's root %s (%.1f s): dbf/zxdba.mdb with a season of %d race days%s,\n"
                "   data/ %s\n",
                (work / "root").c_str(), seconds() - t, root_options.season_days,
                days.empty() ? "" : " and the real race days",
                root_options.user_files ? "with a watch list, a theory and three tickets"
                                        : "without user files (a main program is running)");

    std::printf("\nNext:\n"
                "  scripts/test       builds and runs every test (QV_JOBS=N sets the build jobs)\n"
                "  sqlite3 %s\n"
                "                     opens a database as it is (its texts are CP932)\n"
                "  build/tools/datagen/make_season --out DIR [--per-day]\n"
                "                     writes data files of your own to register\n",
                db.c_str());
    return 0;
}
