// The demo job of scripts/run: makes a synthetic season's data files, creates
// a database, registers every file as the registration manager would (and
// the real race days when they are there), then reads a few things back
// through the lookups and prints them.
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"
#include "tools/datagen/datagen.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>

namespace fs = std::filesystem;
namespace dg = qv::datagen;

namespace {

void say(const std::string &cp932) { std::printf("%s\n", qv::cp932_to_utf8(cp932).c_str()); }

int count(const char *sql) { return QVB_reccnt_direct(sql); }

double seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Registers one data file; the horse file also carries the past runs.
bool register_file(int kind, const std::string &path)
{
    if (QVB_register(kind, path.c_str(), nullptr, nullptr) != 0) {
        std::fprintf(stderr, "import of %s (kind %d) failed: error %d\n", path.c_str(), kind, QVB_GetLastError());
        return false;
    }
    if (kind == QVB_DATA_HORSE && QVB_register(QVB_DATA_HORSE_PAST_RUNS, path.c_str(), nullptr, nullptr) != 0)
        return false;
    return true;
}

bool register_folder(const fs::path &dir)
{
    for (const dg::KindWriter &w : dg::kind_writers()) {
        fs::path p = dir / w.member;
        if (fs::exists(p) && !register_file(w.kind, p.string()))
            return false;
    }
    return true;
}

void show_race(const std::string &code)
{
    void *card = get_denma2code(code.c_str());
    void *runners = get_denmah2code(code.c_str(), nullptr);
    if (card && get_rec_size(card) == 1) {
        const char *c = static_cast<const char *>(card);
        say("  " + qv::field_text(c + qv::base::rec::racedrec::TOKU15.off, qv::base::rec::racedrec::TOKU15.width) +
            " (" + code + "), " + std::to_string(get_rec_size(runners)) + " runners");
        for (int i = 0; i < get_rec_size(runners) && i < 5; ++i) {
            const char *h =
                static_cast<const char *>(runners) + static_cast<std::size_t>(i) * qv::base::rec::racedhrec::kSize;
            say("    " + std::string(h + qv::base::rec::racedhrec::UMABAN.off, 2) + " " +
                qv::field_text(h + qv::base::rec::racedhrec::KBAMEI.off, qv::base::rec::racedhrec::KBAMEI.width) +
                " / " + qv::field_text(h + qv::base::rec::racedhrec::KISYU.off, qv::base::rec::racedhrec::KISYU.width));
        }
    }
    release_data(card);
    release_data(runners);
}

void summary(const char *title)
{
    int races = count("select count(*) from QVSEI1");
    // Runner rows of the stored races, whether from results or past runs.
    int wins = count("select count(*) from QVSEI2 where NINKI=1 and CYAKJUN='01' and RACECD in "
                     "(select RACECD from QVSEI1)");
    std::printf("%s: %d race cards, %d runners, %d results, %d runner results, %d horses\n", title,
                count("select count(*) from QVDEN1"), count("select count(*) from QVDEN2"), races,
                count("select count(*) from QVSEI2 where RACECD in (select RACECD from QVSEI1)"),
                count("select count(*) from QVHORSE"));
    if (races > 0)
        std::printf("  favourites won %d of %d races (%.1f%%)\n", wins, races, 100.0 * wins / races);
}

} // namespace

int main(int argc, char **argv)
{
    fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "qvdemo";
    fs::remove_all(work);
    fs::create_directories(work / "data");
    std::string db = (work / "zxdb.mdb").string();

    double t0 = seconds();
    dg::SeasonOptions options;
    options.race_days = 24;
    dg::Season season = dg::make_season(options);
    dg::write_season(season, (work / "files").string());
    if (QVB_mk_DBfile(db.c_str()) != 1 || QVB_start(db.c_str()) != 1 || QVB_mk_table() != 1) {
        std::fprintf(stderr, "cannot create %s\n", db.c_str());
        return 1;
    }
    QVB_set_DBcode();
    if (!register_folder(work / "files"))
        return 1;
    double t1 = seconds();
    std::printf("database %s\n", db.c_str());
    summary("generated season");
    std::printf("  made and registered in %.1f s\n", t1 - t0);
    init_code_table((work / "data/").c_str());
    QVHSTMT any = QVB_sqldirect("select RACECD from QVDEN1 where TOKU15 is not null order by RACECD desc");
    char code[16] = {};
    if (any && QVB_sqlgetdata(any, 1, code, sizeof code) >= 0)
        show_race(code);
    QVB_freehstmt(any);

    const std::vector<fs::path> real = dg::real_race_days();
    if (!real.empty()) {
        std::string realdb = (work / "realdata.mdb").string();
        QVB_end();
        if (QVB_mk_DBfile(realdb.c_str()) != 1 || QVB_start(realdb.c_str()) != 1 || QVB_mk_table() != 1)
            return 1;
        for (const fs::path &day : real)
            if (!register_folder(day))
                return 1;
        summary("real race days");
    }
    term_code_table();
    QVB_end();
    return 0;
}
