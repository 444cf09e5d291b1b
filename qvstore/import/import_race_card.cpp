// Race-card import: race cards 1 (kind 5) into QVDEN1 with the race-card
// year bounds (QVYEAR) and the calendar (QVCALENDER), race cards 2 (kind 12)
// into QVDEN2 with the sire code from QVHORSEFM.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/race_card.h"
#include "qvstore/import/layouts/sire.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace qv::store::imp {

namespace {

constexpr OutcomeTexts kCardTexts{"出馬1情報処理..追加(%s)", "出馬1情報処理..置換(%s)", "出馬1情報処理..SKIP(%s)"};
constexpr OutcomeTexts kRunnerTexts{"出馬2情報処理..追加(%s)", "出馬2情報処理..置換(%s)", "出馬2情報処理..SKIP(%s)"};

using layout::RaceCard;
using layout::RaceCardRunner;
using layout::RaceKey;

// The race-card side of QVYEAR and QVCALENDER, kept for every race new to
// QVDEN1. The stored rows are read once per file and date, counted in memory
// and written back at the end of the file, in its transaction: the same rows
// as one update per race, at a fraction of the statements. A step that fails
// fails the file with its own last error (1010 a read, 1008 an insert, 1009
// an update), like every other write.
class CardSideTables {
public:
    bool prepare();
    bool widen_year_bounds(int year);
    // False when the stored day could not be read; *fits false when the day
    // has three other meetings already and the card finds no slot.
    bool count_into_calendar(qv::ConstRecord key, bool *fits);
    bool write_back();

private:
    struct Day {
        bool stored = false; // a row of the date exists
        int kcnt = 0;
        char codes[3][12] = {};
        char kaihi[3][5] = {};
        int den[3] = {};
    };
    Day *day_of(int date);

    // QVYEAR: the bounds as read, whether a row exists, whether they changed.
    Statement year_select_, year_update_, year_insert_;
    int bounds_[4] = {}, bound_ind_[4] = {};
    bool year_read_ = false, year_stored_ = false, year_changed_ = false;

    // QVCALENDER: one Day per date touched by this file.
    Statement cal_select_, cal_insert_, cal_update_;
    std::vector<std::pair<int, Day>> days_;
    Day io_; // the row being read or written
    int rdate_ = 0, kcnt_ind_ = 0;
    int code_ind_[3] = {}, den_ind_[3] = {}, kaihi_ind_[3] = {};
    int code_par_ind_[3] = {}, kaihi_par_ind_[3] = {};
};

bool CardSideTables::prepare()
{
    const std::vector<std::string> years{"MINYEARSEI", "MAXYEARSEI", "MINYEARDEN", "MAXYEARDEN"};
    const SqlText year_select = select_text("QVYEAR", years), year_update = update_text("QVYEAR", years, {}),
                  year_insert = insert_text("QVYEAR", years);
    if (!year_select_.prepare(year_select.text) || !year_update_.prepare(year_update.text) ||
        !year_insert_.prepare(year_insert.text))
        return false;
    for (std::size_t i = 0; i < years.size(); ++i) {
        const std::string &y = years[i];
        if (db_bind_int_column(year_select_.get(), year_select.result(y), &bounds_[i], &bound_ind_[i]) != 0 ||
            db_bind_int_param(year_update_.get(), year_update.marker(y), &bounds_[i], nullptr) != 0 ||
            db_bind_int_param(year_insert_.get(), year_insert.marker(y), &bounds_[i], nullptr) != 0)
            return FileImport::fail(QVB_ERR_SQL);
    }

    // The meetings of a day (n = 1 to 3): their code, meeting and day, and
    // race cards; the result counts and spare columns of a new row are 0.
    auto nth = [](const char *column, int m) { return column + std::to_string(m + 1); };
    std::vector<std::string> meetings;
    std::vector<std::pair<std::string, std::string>> zeros;
    for (int m = 0; m < 3; ++m) {
        meetings.insert(meetings.end(), {nth("RACEKCODE", m), nth("KAIHI", m), nth("DENRCNT", m)});
        zeros.emplace_back(nth("SEIRCNT", m), "0");
        for (int k = 0; k < 3; ++k)
            zeros.emplace_back(nth("YOBI", m) + std::to_string(k + 1), "0");
    }
    std::vector<std::string> day{"KCNT"};
    day.insert(day.end(), meetings.begin(), meetings.end());
    std::vector<std::string> dated{"RDATE"};
    dated.insert(dated.end(), day.begin(), day.end());
    const SqlText select = select_text("QVCALENDER", day, {"RDATE"}), insert = insert_text("QVCALENDER", dated, zeros),
                  update = update_text("QVCALENDER", day, {"RDATE"});
    if (!cal_select_.prepare(select.text) || !cal_insert_.prepare(insert.text) || !cal_update_.prepare(update.text))
        return false;
    QVHSTMT s = cal_select_.get();
    bool bound = db_bind_int_param(s, select.marker("RDATE"), &rdate_, nullptr) == 0 &&
                 db_bind_int_column(s, select.result("KCNT"), &io_.kcnt, &kcnt_ind_) == 0;
    for (int m = 0; m < 3 && bound; ++m)
        bound = db_bind_text_column(s, select.result(nth("RACEKCODE", m)), io_.codes[m], sizeof io_.codes[m],
                                    &code_ind_[m]) == 0 &&
                db_bind_int_column(s, select.result(nth("DENRCNT", m)), &io_.den[m], &den_ind_[m]) == 0 &&
                db_bind_text_column(s, select.result(nth("KAIHI", m)), io_.kaihi[m], sizeof io_.kaihi[m],
                                    &kaihi_ind_[m]) == 0;
    // The insert and the update write the same values.
    for (const auto &[w, text] : {std::pair{cal_insert_.get(), &insert}, std::pair{cal_update_.get(), &update}}) {
        bound = bound && db_bind_int_param(w, text->marker("RDATE"), &rdate_, nullptr) == 0 &&
                db_bind_int_param(w, text->marker("KCNT"), &io_.kcnt, nullptr) == 0;
        for (int m = 0; m < 3 && bound; ++m)
            bound = db_bind_text_param(w, text->marker(nth("RACEKCODE", m)), io_.codes[m], &code_par_ind_[m]) == 0 &&
                    db_bind_text_param(w, text->marker(nth("KAIHI", m)), io_.kaihi[m], &kaihi_par_ind_[m]) == 0 &&
                    db_bind_int_param(w, text->marker(nth("DENRCNT", m)), &io_.den[m], nullptr) == 0;
    }
    return bound || FileImport::fail(QVB_ERR_SQL);
}

// MINYEARDEN and MAXYEARDEN take in the year; the result bounds stay as read.
// The first row of an empty QVYEAR is 0, 0, year, year.
bool CardSideTables::widen_year_bounds(int year)
{
    if (!year_read_) {
        for (int &b : bounds_)
            b = 0;
        int found = db_execute_fetch(year_select_.get());
        if (found == DB_FAIL)
            return FileImport::fail(QVB_ERR_PROBE);
        year_read_ = true;
        year_stored_ = found == DB_ROW;
        if (!year_stored_)
            bounds_[2] = bounds_[3] = year;
    }
    // A 0 written by the result import means the race-card bounds are unset.
    if (year < bounds_[2] || bounds_[2] <= 0)
        bounds_[2] = year;
    if (year > bounds_[3])
        bounds_[3] = year;
    year_changed_ = true;
    return true;
}

CardSideTables::Day *CardSideTables::day_of(int date)
{
    for (auto &d : days_)
        if (d.first == date)
            return &d.second;
    io_ = Day{};
    rdate_ = date;
    int found = db_execute_fetch(cal_select_.get());
    if (found == DB_FAIL)
        return nullptr;
    Day d = io_;
    d.stored = found == DB_ROW;
    // A stored row with KCNT 0 has no meeting yet: it is filled and updated.
    if (!d.stored || d.kcnt < 0)
        d.kcnt = 0;
    days_.emplace_back(date, d);
    return &days_.back().second;
}

// One more race card for the meeting of the race key block on its date: a
// new date, a further meeting (up to three) or one more race of a known
// meeting.
bool CardSideTables::count_into_calendar(qv::ConstRecord key, bool *fits)
{
    *fits = true;
    Day *d = day_of(key.number(RaceKey::DATE));
    if (!d)
        return FileImport::fail(QVB_ERR_PROBE);
    // The meeting as the calendar keeps it: RACEKCODE its place and date,
    // KAIHI its number and day.
    char code[qv::RaceCode::PLACE_DATE.width + 1], kaihi[RaceKey::KAIHI.width + 1];
    const qv::Record c(code);
    c.assign(qv::RaceCode::PLACE, key.bytes(RaceKey::PLACE));
    c.assign(qv::RaceCode::DATE, key.bytes(RaceKey::DATE));
    code[qv::RaceCode::PLACE_DATE.width] = 0;
    std::memcpy(kaihi, key.at(RaceKey::KAIHI), RaceKey::KAIHI.width);
    kaihi[RaceKey::KAIHI.width] = 0;
    int used = d->kcnt < 3 ? d->kcnt : 3;
    int m = 0;
    while (m < used && std::strncmp(d->codes[m], code, 10) != 0)
        ++m;
    if (m < used) {
        ++d->den[m];
    } else if (d->kcnt < 3) {
        std::memcpy(d->codes[d->kcnt], code, 11);
        std::memcpy(d->kaihi[d->kcnt], kaihi, 5);
        d->den[d->kcnt] = 1;
        ++d->kcnt;
    } else {
        *fits = false;
    }
    return true;
}

bool CardSideTables::write_back()
{
    if (year_changed_ && db_execute(year_stored_ ? year_update_.get() : year_insert_.get()) != 0)
        return FileImport::fail(year_stored_ ? QVB_ERR_UPDATE : QVB_ERR_INSERT);
    for (auto &[date, d] : days_) {
        if (d.kcnt <= 0)
            continue;
        io_ = d;
        rdate_ = date;
        std::fill(std::begin(code_par_ind_), std::end(code_par_ind_), QVB_NTS);
        std::fill(std::begin(kaihi_par_ind_), std::end(kaihi_par_ind_), QVB_NTS);
        if (db_execute(d.stored ? cal_update_.get() : cal_insert_.get()) != 0)
            return FileImport::fail(d.stored ? QVB_ERR_UPDATE : QVB_ERR_INSERT);
    }
    return true;
}

bool run_race_cards(FileImport &f)
{
    Params p;
    const int racecd = p.add_text("RACECD", qv::RaceCode::kSize);
    p.add_layout(layout::kRaceCard);
    p.finish();
    KeyedTable table;
    CardSideTables side;
    if (!table.prepare(p, "QVDEN1", {"RACECD"}) || !side.prepare())
        return false;

    char desc[kDescText];
    bool ok = each_record(f, [&](qv::ConstRecord rec, int i) {
        const qv::ConstRecord key = key_of<RaceCard>(rec);
        race_code(key, p.text(racecd));
        Outcome o;
        if (!table.decide(rec.number(RaceCard::MKDATE), o))
            return false;
        if (o != Outcome::Kept) {
            p.fill(rec);
            if (!table.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
                return false;
        }
        bool fits = true;
        if (o == Outcome::Added &&
            (!side.widen_year_bounds(key.number(RaceKey::YEAR)) || !side.count_into_calendar(key, &fits)))
            return false;
        std::string format = kCardTexts.of(o);
        if (!fits)
            format += kCalendarFull;
        report_record(f, i, format.c_str(), [&] { return race_desc(key.data(), desc); });
        f.race_added(key);
        return true;
    });
    return ok && side.write_back();
}

bool run_race_card_runners(FileImport &f)
{
    Params p;
    const int racecd = p.add_text("RACECD", qv::RaceCode::kSize);
    p.add_layout(layout::kRaceCardRunner);
    const int syubocd = p.add_text("SYUBOCD", layout::Sire::SYUBOCD.width, true);
    p.finish();
    const int umacd = p.find("UMACD");
    KeyedTable table;
    Statement sire;
    int sire_ind = 0;
    if (!table.prepare(p, "QVDEN2", {"RACECD", "UMACD"}) ||
        !sire.prepare("select SYUBOCD from QVHORSEFM where umacd=?;") || !p.bind(sire.get(), {"UMACD"}) ||
        (db_bind_text_column(sire.get(), 1, p.text(syubocd), 8, &sire_ind) != 0 && !FileImport::fail(QVB_ERR_SQL)))
        return false;

    char desc[kDescText];
    return each_record(f, [&](qv::ConstRecord rec, int i) {
        race_code(key_of<RaceCardRunner>(rec), p.text(racecd));
        p.fill_one(umacd, rec);
        Outcome o;
        if (!table.decide(rec.number(RaceCardRunner::MKDATE), o))
            return false;
        if (o != Outcome::Kept) {
            p.fill(rec);
            // The sire from the horse's family row; without one, NULL. A
            // failed lookup is no failure of the file.
            p.text(syubocd)[0] = 0;
            if (db_execute_fetch(sire.get()) == DB_FAIL) {
                p.text(syubocd)[0] = 0;
                FileImport::fail(QVB_ERR_PROBE);
            }
            p.null_when_empty(syubocd);
            if (!table.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
                return false;
        }
        report_record(f, i, kRunnerTexts.of(o), [&] { return race_horse_desc(rec.data(), desc); });
        return true;
    });
}

} // namespace

int import_race_card_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_RACE_CARD, run_race_cards);
}

int import_race_card_runner_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_RACE_CARD_RUNNER, run_race_card_runners);
}

} // namespace qv::store::imp
