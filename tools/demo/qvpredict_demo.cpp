// The prediction engine's demo: registers the real race results into a
// scratch installation, simulates betting the favourite of every real race
// (its runners ranked by their own popularity) for every bet type as the
// recovery-rate window prints it, then runs a short seeded genetic theory
// search over generated seasons and prints its best theory and fitness per
// generation.
//
//   qvpredict_demo <real-data folder> <work folder> [generations] [search races]
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/theory/ZFavouriteKaishu.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryMaker.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"
#include "tools/datagen/datagen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace dg = qv::datagen;

namespace {

void say(const std::string &cp932) { std::printf("%s\n", qv::cp932_to_utf8(cp932).c_str()); }

// The race day folders of a real-data folder (or of its jra-2026 folder).
std::vector<fs::path> race_days(const fs::path &folder)
{
    // A folder that cannot be read yields an empty list instead of an exception, as the iterator
    // gets an error code. The caller then simply has no days to register.
    std::vector<fs::path> days;
    fs::path root = fs::exists(folder / "jra-2026") ? folder / "jra-2026" : folder;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(root, ec))
        if (e.is_directory() && fs::exists(e.path() / "zol_sei1.qv2"))
            days.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the days register in the order of
    // their folder names.
    std::sort(days.begin(), days.end());
    return days;
}

// Registers the result files of a folder.
bool register_results(const fs::path &dir)
{
    for (int kind : {4, 8}) {
        fs::path p = dir / dg::kind_writer(kind)->member;
        // A missing file is passed over and does not count as a failure. A failed import returns
        // at once, before the commit below.
        if (fs::exists(p) && QVB_register(kind, p.string().c_str(), nullptr, nullptr) != 0) {
            std::fprintf(stderr, "import of %s failed: error %d\n", p.string().c_str(), QVB_GetLastError());
            return false;
        }
    }
    QVB_commit(1);
    return true;
}

// Returns the codes of the races between two yyyymmdd dates as one string without separators. Each
// code takes 12 bytes, so callers get the number of races by dividing the size by 12; no races
// give an empty string.
std::string codes_of_days(const std::string &from, const std::string &to)
{
    using rm = qv::base::rec::racermrec;
    std::string codes;
    qv::Block races(get_race2cmd_nk(("TF=" + from + "&TT=" + to).c_str()));
    for (int i = 0; i < races.count(); ++i)
        codes.append(qv::ConstRecord(races.record(i)).bytes(rm::RACECD));
    return codes;
}

// Kept at file level because the callback's parameters have no room for it; main may replace it
// from the command line before the search starts.
int generations = 8;

// Goes on through calc (generation 0) and prints each generation.
int generation_report(int, int, const char *, int generation, double hit, double recovery)
{
    // The precomputing step reports as generation 0 and has no rates worth printing, so it is only
    // told to go on.
    if (generation == 0)
        return 1;
    std::printf("  generation %2d: best hit rate %6.2f%%, recovery %7.2f%%, fitness %7.2f\n", generation, hit, recovery,
                hit + recovery);
    // 1 goes on and 0 ends the search. With the default of 8, generation 7 still returns 1 and
    // generation 8 returns 0, after its line is printed.
    return generation < generations ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <real-data folder> <work folder> [generations] [search races]\n", argv[0]);
        return 2;
    }
    const fs::path real = argv[1], work = argv[2];
    // Text that is not a number reads as 0 and is raised to 1, so at least one generation is run;
    // the race limit below is treated the same way.
    if (argc > 3)
        generations = std::max(1, std::atoi(argv[3]));
    const int limit = argc > 4 ? std::max(1, std::atoi(argv[4])) : 120;
    fs::remove_all(work);
    fs::create_directories(work / "dbf");
    fs::create_directories(work / "data");
    const std::string dbfile = (work / "dbf" / "zxdb.mdb").string();
    if (QVB_mk_DBfile(dbfile.c_str()) != 1 || QVB_start(dbfile.c_str()) != 1 || QVB_mk_table() != 1) {
        std::fprintf(stderr, "cannot create %s\n", dbfile.c_str());
        return 1;
    }
    // The connection that made the tables is ended before ZHorseDB opens the installation through
    // its data folder. The registrations come after that.
    QVB_end();
    ZHorseDB db;
    if (!db.init((work / "data").string() + "/")) {
        std::fprintf(stderr, "cannot open %s: error %d\n", dbfile.c_str(), db.geterrorcode());
        return 1;
    }
    std::printf("installation %s\n", work.string().c_str());

    // ---- The favourite over the real races ----------------------------------------------
    for (const fs::path &day : race_days(real))
        if (!register_results(day))
            return 1;
    // Only 2026 is asked for here and only 2025 for the search below. The real and the generated
    // races share one database, and these year ranges are what keeps them apart.
    std::string codes = codes_of_days("20260101", "20261231");
    const int races = static_cast<int>(codes.size() / 12);
    ZTheory theory;
    theory.settitle("一番人気");
    // With a single item in the theory, that item alone decides the ranking, which is what makes
    // the simulation bet on the favourite.
    theory.additem(79, 100, 0, 0);
    // The defaults are filled in once and serve both the simulation here and the genetic search
    // further down.
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    if (races == 0) {
        std::printf("\nno real races in %s: the favourite's simulation is left out\n", real.string().c_str());
    } else {
        std::printf("\nthe favourite of %d real races (%s), 100 yen a combination:\n", races, real.string().c_str());
        say("  券種      対象  的中  投資金額        払戻金額        的中率   回収率");
        const char *names[7] = {"馬連", "枠連", "ワイド", "単勝", "複勝", "馬単", "３連複"};
        // The bet type is also the index into names, so the order of the names must follow the
        // numbering of the bet types.
        for (int bettype = 0; bettype < 7; ++bettype) {
            // A new object for each bet type keeps the totals of one from running into the next.
            ZFavouriteKaishu k(&db);
            if (k.exec(&theory, bettype, options, races, codes.c_str()) != 0) {
                std::fprintf(stderr, "the simulation failed\n");
                return 1;
            }
            // total[4] is not printed; the six values after the name follow the columns of the
            // heading above.
            say(qv::format("  %-8s %5s %5s  %-14s  %-14s  %7s  %7s", names[bettype], k.total[0].c_str(),
                           k.total[1].c_str(), k.total[2].c_str(), k.total[3].c_str(), k.total[5].c_str(),
                           k.total[6].c_str()));
            // The skipped races are reported once, after the last bet type.
            if (bettype == 6)
                std::printf("  (%d races without every runner row were skipped)\n", k.getskipcnt());
        }
    }

    // ---- A seeded genetic search over generated seasons --------------------------------------
    dg::SeasonOptions season;
    season.race_days = 12;
    season.meetings_per_day = 2;
    season.year = 2025;
    std::printf("\ngenerating a season of %d race days ...\n", season.race_days);
    dg::Season s = dg::make_season(season);
    const fs::path files = work / "season";
    // The kinds written are the same two that register_results looks for; a change to one list
    // needs the other.
    dg::write_season(s, files.string(), {false, {4, 8}});
    if (!register_results(files))
        return 1;
    std::string search = codes_of_days("20250101", "20251231");
    // With 200 races found and the default limit of 120, the search uses 120. The string may hold
    // more codes than that, so the count goes to setrace with it.
    const int count = std::min(static_cast<int>(search.size() / 12), limit);
    std::printf("ranking %d generated races for every candidate ...\n", count);
    ZTheoryMaker maker(&db);
    maker.setrace(count, search.c_str());
    maker.setcallback(&generation_report);
    // The ranks are computed here from the races set above, so setrace has to come first, and both
    // saving them and the search itself come after.
    maker.calc();
    const std::string datafile = (work / "data" / "theory_search.dat").string();
    maker.save(datafile.c_str());
    // The two weights of 1.0 make fitness the plain sum of hit rate and recovery rate.
    // generation_report adds the two the same way, so other weights would need a change there too.
    maker.setparam(ZTheoryResult::kWin, options, 1.0, 1.0);
    // A fixed seed lets the search be repeated; the heading printed below states it as text and
    // has to be kept in step.
    maker.setseed(2025);
    maker.setthreads(0);
    std::printf("genetic search, seed 2025, win bets, fitness = hit rate + recovery rate:\n");
    maker.exec();
    ZTheory best;
    best.settitle("自動作成");
    // False means there is no theory to show, so best is read only inside this branch.
    if (maker.gettheory(&best)) {
        std::printf("best theory (fitness %.2f):\n", maker.getbesteval().fitness);
        for (int i = 0; i < best.getitemcount(); ++i)
            say(qv::format("  %-40s weight %3d  parameters %d, %d",
                           ZTheories::getitemname_no(best.getitemno(i)).c_str(), best.getitemvalue(i),
                           best.getitemparam(i, 0), best.getitemparam(i, 1)));
    } else {
        std::printf("no theory reached a fitness above 0\n");
    }
    std::printf("\nthe precomputed ranks are kept in %s\n", datafile.c_str());
    std::printf("next: run %s %s %s 30 for a longer search, or load the data file with ZTheoryMaker::load\n", argv[0],
                real.string().c_str(), work.string().c_str());
    maker.setcallback(nullptr);
    db.term();
    return 0;
}
