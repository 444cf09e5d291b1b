// The root folder of a main-program test (header only, tests): dbf/zxdba.mdb
// made from a small generated season and, when present, the real race days,
// and data/ with the fixture's user files. A root is made once per test
// program and options, then copied for each test.
#ifndef QVDESK_TESTS_DESK_ROOT_H
#define QVDESK_TESTS_DESK_ROOT_H

#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/register_folder.h"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace qv::test {

struct DeskRootOptions {
    int season_days = 2; // race days of the generated season; 0 for none
    int season_year = 2025;
    bool real_days = true;     // the real race days, when present
    int result_first_year = 0; // with both set: the years of race results
    int result_last_year = 0;  //   the database reports (QVYEAR)
    bool watch_list = true;    // a horse of the season on the watch list

    auto key() const
    {
        return std::tuple(season_days, season_year, real_days, result_first_year, result_last_year, watch_list);
    }
};

// Makes root/dbf/zxdba.mdb and root/data/; false with the reason in error.
inline bool make_desk_root(const std::filesystem::path &root, const DeskRootOptions &o, std::string &error)
{
    namespace fs = std::filesystem;
    namespace dg = qv::datagen;
    fs::create_directories(root / "dbf");
    fs::create_directories(root / "data");
    const std::string db = (root / "dbf" / "zxdba.mdb").string();
    if (QVB_mk_DBfile(db.c_str()) != 1 || QVB_start(db.c_str()) != 1 || QVB_mk_table() != 1) {
        error = "cannot make " + db;
        return false;
    }
    QVB_set_DBcode();
    QVB_SetUpdateAnswer(nullptr);
    bool ok = QVB_begin_run() == 0;
    std::string horse;
    if (ok && o.season_days > 0) {
        dg::SeasonOptions options;
        options.year = o.season_year;
        options.race_days = o.season_days;
        options.meetings_per_day = 1;
        options.races_per_meeting = 4;
        options.jockeys = 20;
        options.stables = 20;
        options.sires = 10;
        dg::Season season = dg::make_season(options);
        const fs::path files = root / "season";
        dg::write_season(season, files.string());
        ok = dg::register_folder(files, true);
        fs::remove_all(files);
        if (!season.horses.empty())
            horse = season.horses.front().code;
    }
    if (ok && o.real_days)
        for (const fs::path &day : dg::real_race_days())
            ok = ok && dg::register_folder(day, true);
    ok = QVB_end_run(ok ? 1 : 0) == 0 && ok;
    if (ok && o.result_first_year > 0) {
        const std::string sql[] = {"delete from QVYEAR",
                                   qv::format("insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) "
                                              "values (%d, %d, 0, 0)",
                                              o.result_first_year, o.result_last_year)};
        for (const std::string &statement : sql) {
            QVHSTMT h = QVB_sqldirect_nofetch(statement.c_str());
            ok = ok && h != nullptr;
            QVB_freehstmt(h);
            QVB_commit(1);
        }
    }
    QVB_end();
    if (!ok) {
        error = "cannot register the fixture's data";
        return false;
    }
    if (o.watch_list && !horse.empty()) {
        const std::string data = (root / "data").string() + "/";
        set_data_path(data.c_str());
        ok = set_checkhj(horse.c_str(), 1) == 0;
        set_data_path("");
        if (!ok) {
            error = "cannot write the watch list";
            return false;
        }
    }
    return true;
}

// A copy of the root of these options, made once per program, in a new
// scratch folder (the caller removes it); empty with the reason in error.
inline std::filesystem::path copy_desk_root(const DeskRootOptions &o, std::string &error)
{
    namespace fs = std::filesystem;
    static std::map<decltype(o.key()), fs::path> made;
    auto it = made.find(o.key());
    if (it == made.end()) {
        fs::path dir = scratch_dir("deskroot");
        if (dir.empty() || !make_desk_root(dir / "root", o, error))
            return {};
        it = made.emplace(o.key(), dir / "root").first;
    }
    fs::path copy = scratch_dir("desk");
    if (copy.empty()) {
        error = "no scratch folder";
        return {};
    }
    fs::copy(it->second, copy / "root", fs::copy_options::recursive);
    return copy;
}

} // namespace qv::test

#endif
