// Race result import (kind 4): each race into QVSEI1 and its running data
// into QVSEI1KEIKA, with the grade codes of graded flat races (QVSEI1GCODE),
// the years that have results (QVYEAR) and the result races per meeting day
// (QVCALENDER). Runners stored before their race get its race columns here.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/result.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace qv::store::imp {

namespace {

constexpr OutcomeTexts kTexts{"成績1情報処理..追加(%s)", "成績1情報処理..置換(%s)", "成績1情報処理..SKIP(%s)"};

using layout::RaceKey;
using layout::RaceResult;

constexpr const char *kNameRowCode = "000000000000";
constexpr int kFirstGradeCode = 10; // also the step between two codes of a grade

bool ends_with_crlf(qv::ConstRecord record)
{
    for (const layout::Fixed &x : RaceResult::kFixed)
        if (record.bytes(x.field) != x.bytes)
            return false;
    return true;
}

// ---- Grade codes -----------------------------------------------------------------

// Every edition of a graded flat race (grades "0" to "2") shares one six-digit
// code per name, grade and east-west flag; a name row ("000000000000") holds
// each code once. A new code is the highest of its grade plus 10, and the
// first of a grade is 000010. Names are bound, never pasted into SQL.
class GradeCodes {
public:
    bool prepare();
    // Gives the race its grade-code row when it is graded and has none; false
    // (with the last error) when a statement failed.
    bool assign(qv::ConstRecord record, const char *racecd);

private:
    bool insert_row(const char *racecd, const char *kai, const char *kaisai);
    // The code read into code_, right-aligned in six digits padded with 0.
    void normalise_code();

    Statement race_count_, by_name_, highest_, insert_;
    char racecd_[13] = {}, grade_[2] = {}, code_[16] = {}, name_[31] = {}, touzai_[2] = {}, kai_[3] = {},
         kaisai_[3] = {};
    int ind_[7] = {}, code_ind_ = 0;
};

bool GradeCodes::prepare()
{
    // The row's columns and their values (ind_ by the same index).
    const std::pair<const char *, char *> columns[] = {{"RACECD", racecd_}, {"GRADE", grade_},   {"GCODE", code_},
                                                       {"TOKU15", name_},   {"TOUZAI", touzai_}, {"KAI", kai_},
                                                       {"KAISAI", kaisai_}};
    std::vector<std::string> names;
    for (const auto &c : columns)
        names.push_back(c.first);
    const SqlText insert = insert_text("QVSEI1GCODE", names);
    if (!race_count_.prepare("select count(*) from QVSEI1GCODE where RACECD=?;") ||
        !by_name_.prepare("select GCODE from QVSEI1GCODE where TOKU15=? and GRADE=? and TOUZAI=? limit 1;") ||
        !highest_.prepare("select GCODE from QVSEI1GCODE where GRADE=? order by GCODE desc limit 1;") ||
        !insert_.prepare(insert.text))
        return false;
    bool ok = db_bind_text_param(race_count_.get(), 1, racecd_, &ind_[0]) == 0 &&
              db_bind_text_param(by_name_.get(), 1, name_, &ind_[3]) == 0 &&
              db_bind_text_param(by_name_.get(), 2, grade_, &ind_[1]) == 0 &&
              db_bind_text_param(by_name_.get(), 3, touzai_, &ind_[4]) == 0 &&
              db_bind_text_column(by_name_.get(), 1, code_, 7, &code_ind_) == 0 &&
              db_bind_text_param(highest_.get(), 1, grade_, &ind_[1]) == 0 &&
              db_bind_text_column(highest_.get(), 1, code_, 7, &code_ind_) == 0;
    for (std::size_t i = 0; i < std::size(columns) && ok; ++i)
        ok = db_bind_text_param(insert_.get(), insert.marker(columns[i].first), columns[i].second, &ind_[i]) == 0;
    // Every value is a terminated text, an empty race name included.
    return ok || FileImport::fail(QVB_ERR_SQL);
}

void GradeCodes::normalise_code()
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%.6s", code_);
    str2buf_ex(code_, digits, '0', 1, 6);
    code_[6] = 0;
}

bool GradeCodes::insert_row(const char *racecd, const char *kai, const char *kaisai)
{
    std::snprintf(racecd_, sizeof racecd_, "%s", racecd);
    std::snprintf(kai_, sizeof kai_, "%s", kai);
    std::snprintf(kaisai_, sizeof kaisai_, "%s", kaisai);
    return db_execute(insert_.get()) == 0 || FileImport::fail(QVB_ERR_INSERT);
}

bool GradeCodes::assign(qv::ConstRecord record, const char *racecd)
{
    const qv::ConstRecord key = key_of<RaceResult>(record);
    const char grade = record.byte(RaceResult::GRADE);
    if (grade != '0' && grade != '1' && grade != '2')
        return true;
    std::snprintf(racecd_, sizeof racecd_, "%s", racecd);
    int stored = db_count_prepared(race_count_.get());
    if (stored < 0)
        return FileImport::fail(QVB_ERR_SQL);
    if (stored > 0)
        return true; // the race has its row already, whatever its name now

    grade_[0] = grade;
    grade_[1] = 0;
    touzai_[0] = key.number(RaceKey::PLACE) < 4 ? '0' : '1';
    touzai_[1] = 0;
    const std::string_view name = record.bytes(RaceResult::TOKU15);
    std::memcpy(name_, name.data(), name.size());
    name_[name.size()] = 0;
    del_tspace(name_);
    char kai[3], kaisai[3];
    std::snprintf(kai, sizeof kai, "%.*s", RaceKey::KAI.width, key.at(RaceKey::KAI));
    std::snprintf(kaisai, sizeof kaisai, "%.*s", RaceKey::KAISAI.width, key.at(RaceKey::KAISAI));

    code_[0] = 0;
    int known = db_execute_fetch(by_name_.get());
    if (known == DB_FAIL)
        return FileImport::fail(QVB_ERR_SQL);
    if (known == DB_ROW) { // a later edition: the race row alone, with the name's code
        normalise_code();
        return insert_row(racecd, kai, kaisai);
    }
    code_[0] = 0;
    int any = db_execute_fetch(highest_.get());
    if (any == DB_FAIL)
        return FileImport::fail(QVB_ERR_SQL);
    int next = kFirstGradeCode;
    if (any == DB_ROW) {
        normalise_code();
        next = mui(code_, 6) + kFirstGradeCode;
    }
    std::snprintf(code_, sizeof code_, "%06d", next);
    return insert_row(racecd, kai, kaisai) && insert_row(kNameRowCode, "00", "00");
}

// ---- Years with results --------------------------------------------------------------

// MINYEARSEI and MAXYEARSEI take in the meeting year of every new race. The
// race-card import writes 0 there when it makes the row: 0 is unset.
class ResultYears {
public:
    bool prepare();
    // False (1011) when a statement fails: the file fails with it.
    bool widen(int year);

private:
    Statement select_, update_, insert_;
    int bounds_[4] = {}, ind_[4] = {};
};

bool ResultYears::prepare()
{
    const std::vector<std::string> years{"MINYEARSEI", "MAXYEARSEI", "MINYEARDEN", "MAXYEARDEN"};
    const std::vector<std::string> results(years.begin(), years.begin() + 2);
    const SqlText select = select_text("QVYEAR", years), update = update_text("QVYEAR", results, {}),
                  insert = insert_text("QVYEAR", results, {{"MINYEARDEN", "0"}, {"MAXYEARDEN", "0"}});
    if (!select_.prepare(select.text) || !update_.prepare(update.text) || !insert_.prepare(insert.text))
        return false;
    bool ok = true;
    for (std::size_t i = 0; i < years.size() && ok; ++i)
        ok = db_bind_int_column(select_.get(), select.result(years[i]), &bounds_[i], &ind_[i]) == 0;
    for (std::size_t i = 0; i < results.size() && ok; ++i)
        ok = db_bind_int_param(update_.get(), update.marker(results[i]), &bounds_[i], nullptr) == 0 &&
             db_bind_int_param(insert_.get(), insert.marker(results[i]), &bounds_[i], nullptr) == 0;
    return ok || FileImport::fail(QVB_ERR_SQL);
}

bool ResultYears::widen(int year)
{
    std::fill(std::begin(bounds_), std::end(bounds_), 0);
    int found = db_execute_fetch(select_.get());
    if (found == DB_FAIL)
        return FileImport::fail(QVB_ERR_SQL);
    int &low = bounds_[0], &high = bounds_[1];
    low = found == DB_DONE || low == 0 ? year : std::min(low, year);
    high = found == DB_DONE || high == 0 ? year : std::max(high, year);
    if (db_execute(found == DB_DONE ? insert_.get() : update_.get()) != DB_OK)
        return FileImport::fail(QVB_ERR_SQL);
    return true;
}

// ---- Calendar ------------------------------------------------------------------------

// One row per race date with up to three meetings, each counting its result
// races (SEIRCNT) beside the race cards (DENRCNT, the race-card import's).
class ResultCalendar {
public:
    enum class Outcome { Counted, Full, Failed };
    bool prepare();
    // Counts the race of the race key block into its meeting. Full: three
    // other meetings hold the date, nothing changes. Failed: a statement
    // failed (1011).
    Outcome count(qv::ConstRecord key);

private:
    Outcome write(QVHSTMT h);

    Statement select_, insert_, update_;
    int rdate_ = 0, kcnt_ = 0, seir_[3] = {};
    char codes_[3][12] = {}, kaihi_[3][5] = {};
    int kcnt_ind_ = 0, code_ind_[3] = {}, seir_ind_[3] = {}, kaihi_ind_[3] = {};
    int code_par_ind_[3] = {}, kaihi_par_ind_[3] = {};
};

bool ResultCalendar::prepare()
{
    // The meetings of a day (n = 1 to 3): their code, meeting and day, and
    // result races. A new row holds the race's meeting first, with one race.
    auto nth = [](const char *column, int m) { return column + std::to_string(m + 1); };
    std::vector<std::string> day{"KCNT"};
    std::vector<std::pair<std::string, std::string>> first{{"KCNT", "1"}, {"SEIRCNT1", "1"}, {"DENRCNT1", "0"}};
    for (int m = 0; m < 3; ++m) {
        day.insert(day.end(), {nth("RACEKCODE", m), nth("KAIHI", m), nth("SEIRCNT", m)});
        if (m > 0)
            first.insert(first.end(), {{nth("RACEKCODE", m), "''"},
                                       {nth("KAIHI", m), "''"},
                                       {nth("SEIRCNT", m), "0"},
                                       {nth("DENRCNT", m), "0"}});
        for (int k = 0; k < 3; ++k)
            first.emplace_back(nth("YOBI", m) + std::to_string(k + 1), "0");
    }
    const SqlText select = select_text("QVCALENDER", day, {"RDATE"}),
                  insert = insert_text("QVCALENDER", {"RDATE", "RACEKCODE1", "KAIHI1"}, first),
                  update = update_text("QVCALENDER", day, {"RDATE"});
    if (!select_.prepare(select.text) || !insert_.prepare(insert.text) || !update_.prepare(update.text))
        return false;
    QVHSTMT s = select_.get(), ins = insert_.get(), upd = update_.get();
    bool ok = db_bind_int_param(s, select.marker("RDATE"), &rdate_, nullptr) == 0 &&
              db_bind_int_column(s, select.result("KCNT"), &kcnt_, &kcnt_ind_) == 0 &&
              db_bind_int_param(ins, insert.marker("RDATE"), &rdate_, nullptr) == 0 &&
              db_bind_text_param(ins, insert.marker("RACEKCODE1"), codes_[0], &code_par_ind_[0]) == 0 &&
              db_bind_text_param(ins, insert.marker("KAIHI1"), kaihi_[0], &kaihi_par_ind_[0]) == 0 &&
              db_bind_int_param(upd, update.marker("KCNT"), &kcnt_, nullptr) == 0 &&
              db_bind_int_param(upd, update.marker("RDATE"), &rdate_, nullptr) == 0;
    for (int m = 0; m < 3 && ok; ++m) {
        const std::string code = nth("RACEKCODE", m), kaihi = nth("KAIHI", m), seir = nth("SEIRCNT", m);
        ok = db_bind_text_column(s, select.result(code), codes_[m], sizeof codes_[m], &code_ind_[m]) == 0 &&
             db_bind_int_column(s, select.result(seir), &seir_[m], &seir_ind_[m]) == 0 &&
             db_bind_text_column(s, select.result(kaihi), kaihi_[m], sizeof kaihi_[m], &kaihi_ind_[m]) == 0 &&
             db_bind_text_param(upd, update.marker(code), codes_[m], &code_par_ind_[m]) == 0 &&
             db_bind_text_param(upd, update.marker(kaihi), kaihi_[m], &kaihi_par_ind_[m]) == 0 &&
             db_bind_int_param(upd, update.marker(seir), &seir_[m], nullptr) == 0;
    }
    return ok || FileImport::fail(QVB_ERR_SQL);
}

ResultCalendar::Outcome ResultCalendar::write(QVHSTMT h)
{
    if (db_execute(h) == 0)
        return Outcome::Counted;
    FileImport::fail(QVB_ERR_SQL);
    return Outcome::Failed;
}

ResultCalendar::Outcome ResultCalendar::count(qv::ConstRecord key)
{
    // The meeting as the calendar keeps it: RACEKCODE its place and date,
    // KAIHI its number and day.
    char code[qv::RaceCode::PLACE_DATE.width + 1], kaihi[RaceKey::KAIHI.width + 1];
    std::snprintf(code, sizeof code, "%.*s%.*s", RaceKey::PLACE.width, key.at(RaceKey::PLACE), RaceKey::DATE.width,
                  key.at(RaceKey::DATE));
    std::snprintf(kaihi, sizeof kaihi, "%.*s%.*s", RaceKey::KAI.width, key.at(RaceKey::KAI), RaceKey::KAISAI.width,
                  key.at(RaceKey::KAISAI));
    rdate_ = key.number(RaceKey::DATE);
    kcnt_ = 0;
    std::memset(codes_, 0, sizeof codes_);
    std::memset(kaihi_, 0, sizeof kaihi_);
    std::fill(std::begin(seir_), std::end(seir_), 0);
    int found = db_execute_fetch(select_.get());
    if (found == DB_FAIL) {
        FileImport::fail(QVB_ERR_SQL);
        return Outcome::Failed;
    }
    if (found == DB_DONE) {
        std::memcpy(codes_[0], code, sizeof code);
        std::memcpy(kaihi_[0], kaihi, sizeof kaihi);
        return write(insert_.get());
    }
    // A stored row that counts no meeting (KCNT 0) is filled from its first slot.
    if (kcnt_ < 0)
        kcnt_ = 0;
    int used = std::min(kcnt_, 3), m = 0;
    while (m < used && std::strncmp(codes_[m], code, 10) != 0)
        ++m;
    if (m < used) {
        ++seir_[m];
    } else if (kcnt_ < 3) {
        std::memcpy(codes_[kcnt_], code, sizeof code);
        std::memcpy(kaihi_[kcnt_], kaihi, sizeof kaihi);
        seir_[kcnt_] = 1;
        ++kcnt_;
    } else {
        return Outcome::Full;
    }
    return write(update_.get());
}

// ---- The file ------------------------------------------------------------------------

// The race columns of the race's QVSEI2 rows of the runner-result import,
// from the values just written to QVSEI1 (a NULL there is an empty text).
class RunnerRaceColumns {
public:
    bool prepare(Params &race);
    bool refresh()
    {
        KeysKept keys; // race columns only: the runners' keys stay
        return db_execute(update_.get()) == 0 || FileImport::fail(QVB_ERR_UPDATE);
    }

private:
    Statement update_;
    int ind_[std::size(layout::kRunnerRaceColumns) + 1] = {};
};

bool RunnerRaceColumns::prepare(Params &race)
{
    std::string sql = "update QVSEI2 set ";
    const char *sep = "";
    for (const layout::Field &c : layout::kRunnerRaceColumns) {
        sql += sep + std::string(c.name) + "=?";
        sep = ", ";
    }
    sql += " where RACECD=? and DATAFLG='1';";
    if (!update_.prepare(sql))
        return false;
    int marker = 0;
    auto bind = [&](std::string_view column, bool is_int) {
        int slot = race.find(column);
        ++marker;
        if (slot < 0)
            return false;
        return (is_int ? db_bind_int_param(update_.get(), marker, &race.integer(slot), nullptr)
                       : db_bind_text_param(update_.get(), marker, race.text(slot), &ind_[marker - 1])) == 0;
    };
    for (const layout::Field &c : layout::kRunnerRaceColumns)
        if (!bind(c.name, c.conv == layout::Conv::Int))
            return FileImport::fail(QVB_ERR_SQL);
    return bind("RACECD", false) || FileImport::fail(QVB_ERR_SQL);
}

bool run_race_results(FileImport &f)
{
    Params race, running;
    const int racecd = race.add_text("RACECD", qv::RaceCode::kSize);
    race.add_layout(layout::kRaceResultRace);
    const int negahi = race.add_int("NEGAHI");
    race.finish();
    const int run_racecd = running.add_text("RACECD", qv::RaceCode::kSize);
    running.add_layout(layout::kRaceResultRunning);
    const int run_mkdate = running.add_int("MKDATE");
    running.finish();

    KeyedTable races;
    Statement run_insert;
    StoredRow run_update;
    GradeCodes grades;
    ResultYears years;
    ResultCalendar calendar;
    RunnerRaceColumns runners;
    if (!races.prepare(race, "QVSEI1", {"RACECD"}) || !run_insert.prepare(running.insert_sql("QVSEI1KEIKA")) ||
        !running.bind_insert(run_insert.get()) || !run_update.prepare(running, "QVSEI1KEIKA", {"RACECD"}) ||
        !grades.prepare() || !years.prepare() || !calendar.prepare() || !runners.prepare(race))
        return false;

    char desc[kDescText];
    return each_record(f, [&](qv::ConstRecord rec, int i) {
        if (!ends_with_crlf(rec))
            return FileImport::fail(QVB_ERR_READ_RECORD);
        const qv::ConstRecord key = key_of<RaceResult>(rec);
        race_code(key, race.text(racecd));
        const int mkdate = rec.number(RaceResult::MKDATE);
        Outcome o;
        if (!races.decide(mkdate, o))
            return false;
        if (o != Outcome::Kept) {
            race.fill(rec);
            race.integer(negahi) = key.number(RaceKey::DATE);
            running.fill(rec);
            running.set_text(run_racecd, race.text(racecd));
            running.integer(run_mkdate) = mkdate;
            if (!races.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
                return false;
            if (o == Outcome::Added ? db_execute(run_insert.get()) != 0 : !run_update.write_changed(QVB_ERR_UPDATE))
                return FileImport::fail(o == Outcome::Added ? QVB_ERR_INSERT : QVB_ERR_UPDATE);
            if (!grades.assign(rec, race.text(racecd)) || !runners.refresh())
                return false;
        }
        bool full = false;
        if (o == Outcome::Added) {
            // The side tables fail the file like every other write.
            if (!years.widen(key.number(RaceKey::YEAR)))
                return false;
            ResultCalendar::Outcome counted = calendar.count(key);
            if (counted == ResultCalendar::Outcome::Failed)
                return false;
            full = counted == ResultCalendar::Outcome::Full;
        }
        std::string format = kTexts.of(o);
        if (full)
            format += kCalendarFull;
        report_record(f, i, format.c_str(), [&] { return race_desc(key.data(), desc); });
        f.race_added(key);
        return true;
    });
}

} // namespace

int import_race_result_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_RACE_RESULT, run_race_results);
}

} // namespace qv::store::imp
