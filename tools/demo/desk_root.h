// The root folder of the main program for the demo and the window tests
// (header only; not part of the product): dbf/zxdba.mdb with a generated
// season and, when present, the real race days, and data/ with a watch list,
// a theory and a few tickets, so that every window has content. Its users
// link qvbase, qvstore and qvdatagen.
#ifndef TOOLS_DEMO_DESK_ROOT_H
#define TOOLS_DEMO_DESK_ROOT_H

#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/register_folder.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>

namespace qv::datagen {

struct DeskRootOptions {
    int season_days = 2; // race days of the generated season; 0 for none
    int season_year = 2025;
    int meetings_per_day = 1;
    int races_per_meeting = 4;
    bool real_days = true;     // the real race days, when present
    int result_first_year = 0; // with both set: the years of race results
    int result_last_year = 0;  //   the database reports (QVYEAR)
    bool user_files = true;    // a watch list, a theory and tickets

    auto key() const
    {
        return std::tuple(season_days, season_year, meetings_per_day, races_per_meeting, real_days, result_first_year,
                          result_last_year, user_files);
    }
};

// Runs one statement on the program's connection and commits it; false when
// it did not run.
inline bool exec(const std::string &sql)
{
    QVHSTMT h = QVB_sqldirect_nofetch(sql.c_str());
    const bool done = h != nullptr;
    QVB_freehstmt(h);
    QVB_commit(1);
    return done;
}

namespace desk_root_detail {

// The user files of the season: its first horse watched, one theory, three
// tickets on its last race. They are written by the first instance only
// (the caller holds qvdesk's single-instance lock).
inline bool write_user_files(const std::filesystem::path &data, const Season &s, std::string &error)
{
    const std::string folder = data.string() + "/";
    set_data_path(folder.c_str());
    bool ok = true;
    if (!s.horses.empty())
        ok = set_checkhj(s.horses.front().code.c_str(), 1) == 0;
    if (ok) {
        _tagTHEORYREC theory{};
        theory.code = -1;
        std::memset(theory.title, ' ', sizeof theory.title);
        const char title[] = "\x90\x6c\x8b\x43\x8f\x87"; // the title, CP932 in every source
        std::memcpy(theory.title, title, sizeof title - 1);
        theory.count = 1;
        theory.items[0] = {1, 100, 0, 0, 0};
        ok = set_theory(&theory, 0) == 0;
    }
    if (ok && !s.races.empty()) {
        using t = qv::base::rec::buyticketrec;
        const Race &race = s.races.back();
        reinit_buy_ticket();
        const char *bets[][4] = {{"0", "01", "00", "00"}, {"3", "01", "02", "00"}, {"6", "01", "02", "03"}};
        for (const auto &bet : bets) {
            _tagBUYTICKETREC ticket;
            qv::Record r(ticket.bytes);
            r.put(t::SEQ, "0000");
            r.put(t::DATE, std::to_string(race.key.date));
            r.put(t::RACECD, race.key.race_code());
            r.put(t::TYPE, bet[0]);
            r.put(t::NUM1, bet[1]);
            r.put(t::NUM2, bet[2]);
            r.put(t::NUM3, bet[3]);
            r.put(t::AMOUNT, "0010");
            r.put(t::TAIL, " ");
            ok = ok && add_buy_ticket(&ticket) >= 0;
        }
        ok = ok && wf_buy_ticket() == 0;
        term_buy_ticket();
    }
    set_data_path("");
    if (!ok)
        error = "cannot write the user files of " + data.string();
    return ok;
}

} // namespace desk_root_detail

// Makes root/dbf/zxdba.mdb and root/data/; false with the reason in error.
inline bool make_desk_root(const std::filesystem::path &root, const DeskRootOptions &o, std::string &error)
{
    namespace fs = std::filesystem;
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
    Season season;
    if (ok && o.season_days > 0) {
        SeasonOptions options;
        options.year = o.season_year;
        options.race_days = o.season_days;
        options.meetings_per_day = o.meetings_per_day;
        options.races_per_meeting = o.races_per_meeting;
        options.jockeys = 20;
        options.stables = 20;
        options.sires = 10;
        season = make_season(options);
        const fs::path files = root / "season";
        write_season(season, files.string());
        ok = register_folder(files, true);
        fs::remove_all(files);
    }
    if (ok && o.real_days)
        for (const fs::path &day : real_race_days())
            ok = ok && register_folder(day, true);
    ok = QVB_end_run(ok ? 1 : 0) == 0 && ok;
    if (ok && o.result_first_year > 0)
        ok = exec("delete from QVYEAR") &&
             exec(qv::format("insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) "
                             "values (%d, %d, 0, 0)",
                             o.result_first_year, o.result_last_year));
    QVB_end();
    if (!ok) {
        error = "cannot register the data of " + db;
        return false;
    }
    return !o.user_files || desk_root_detail::write_user_files(root / "data", season, error);
}

} // namespace qv::datagen

#endif
