// Race-card import: race cards 1 (kind 5) into QVDEN1 with the race-card
// year bounds (QVYEAR) and the calendar (QVCALENDER), race cards 2 (kind 12)
// into QVDEN2 with the sire code from QVHORSEFM.
#include "qvstore/import_framework.h"
#include "qvstore/import_layout_race_card.h"

#include <cstring>

namespace qv::imp {

namespace {

// The texts for added, replaced and kept records. They serve as printf formats, so each needs
// exactly one %s for the record's description.
constexpr OutcomeTexts kCardTexts{"出馬1情報処理..追加(%s)", "出馬1情報処理..置換(%s)", "出馬1情報処理..SKIP(%s)"};
constexpr OutcomeTexts kRunnerTexts{"出馬2情報処理..追加(%s)", "出馬2情報処理..置換(%s)", "出馬2情報処理..SKIP(%s)"};

// Taken from the layout at compile time, so the offsets follow when a field in the layout moves.
constexpr int kMkdate = layout::offset_of(layout::kRaceCard, "MKDATE");
constexpr int kRunnerMkdate = layout::offset_of(layout::kRaceCardRunner, "MKDATE");

// The race-card side of QVYEAR and QVCALENDER, kept for every race new to
// QVDEN1. The statements are prepared once per file with markers; a failure
// while running one ends that step silently and never fails the import.
class CardSideTables {
public:
    // Binds the addresses of the members below, so the object must stay where it is once this has
    // run, and both other methods depend on it having succeeded.
    bool prepare();
    void widen_year_bounds(int year);
    void count_into_calendar(const char *record);

private:
    Statement year_select_, year_update_, year_insert_;
    // Both arrays follow the column order MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN, as does
    // year_params_, which the update and the insert share.
    int bounds_[4] = {}, bound_ind_[4] = {};
    int year_params_[4] = {};

    Statement cal_select_, cal_insert_, cal_update_;
    int rdate_ = 0;
    int kcnt_ = 0, kcnt_ind_ = 0;
    // Index m is the meeting's place in the row. The same buffers receive the select and feed the
    // update, so meetings that are not touched go back as they were read. A code has 10 characters
    // and a KAIHI value 4, each plus a zero.
    char codes_[3][12] = {}, kaihi_[3][5] = {};
    int den_[3] = {}, code_ind_[3] = {}, kaihi_ind_[3] = {}, den_ind_[3] = {};
    char new_code_[11] = {}, new_kaihi_[5] = {};
    int new_code_ind_ = 0, new_kaihi_ind_ = 0;
    int out_kcnt_ = 0;
    // Three entries per meeting: 3*m belongs to the code and 3*m + 1 to KAIHI. The count is bound
    // without an indicator.
    int out_ind_[10] = {};
};

bool CardSideTables::prepare()
{
    bool ok = year_select_.prepare("select MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN from QVYEAR;") &&
              year_update_.prepare("update QVYEAR set MINYEARSEI=?, MAXYEARSEI=?, MINYEARDEN=?, MAXYEARDEN=?;") &&
              year_insert_.prepare(
                  "insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) values (?, ?, ?, ?);");
    if (!ok)
        return false;
    // One index serves all three statements because their columns and markers stand in the same
    // order.
    for (int i = 0; i < 4; ++i) {
        if (db_bind_int_column(year_select_.get(), i + 1, &bounds_[i], &bound_ind_[i]) != 0 ||
            db_bind_int_param(year_update_.get(), i + 1, &year_params_[i], nullptr) != 0 ||
            db_bind_int_param(year_insert_.get(), i + 1, &year_params_[i], nullptr) != 0)
            return FileImport::fail(QVB_ERR_SQL);
    }

    ok = cal_select_.prepare("select KCNT, RACEKCODE1, DENRCNT1, RACEKCODE2, DENRCNT2, RACEKCODE3, DENRCNT3, "
                             "KAIHI1, KAIHI2, KAIHI3 from QVCALENDER where RDATE=?;") &&
         cal_insert_.prepare("insert into QVCALENDER (RDATE, KCNT, RACEKCODE1, KAIHI1, SEIRCNT1, DENRCNT1, "
                             "YOBI11, YOBI12, YOBI13, RACEKCODE2, KAIHI2, SEIRCNT2, DENRCNT2, YOBI21, YOBI22, "
                             "YOBI23, RACEKCODE3, KAIHI3, SEIRCNT3, DENRCNT3, YOBI31, YOBI32, YOBI33) values "
                             "(?, 1, ?, ?, 0, 1, 0, 0, 0, '', '', 0, 0, 0, 0, 0, '', '', 0, 0, 0, 0, 0);") &&
         cal_update_.prepare("update QVCALENDER set KCNT=?, RACEKCODE1=?, KAIHI1=?, DENRCNT1=?, RACEKCODE2=?, "
                             "KAIHI2=?, DENRCNT2=?, RACEKCODE3=?, KAIHI3=?, DENRCNT3=? where RDATE=?;");
    if (!ok)
        return false;
    QVHSTMT s = cal_select_.get(), ins = cal_insert_.get(), upd = cal_update_.get();
    bool bound = db_bind_int_param(s, 1, &rdate_, nullptr) == 0 &&
                 db_bind_int_column(s, 1, &kcnt_, &kcnt_ind_) == 0 &&
                 db_bind_int_param(ins, 1, &rdate_, nullptr) == 0 &&
                 db_bind_text_param(ins, 2, new_code_, &new_code_ind_) == 0 &&
                 db_bind_text_param(ins, 3, new_kaihi_, &new_kaihi_ind_) == 0 &&
                 db_bind_int_param(upd, 1, &out_kcnt_, nullptr) == 0 &&
                 db_bind_int_param(upd, 11, &rdate_, nullptr) == 0;
    // The select lists code and count in pairs from column 2 and the KAIHI values from column 8,
    // while the update takes code, KAIHI and count in threes from marker 2. For m = 1 that is
    // columns 4, 5 and 9 and markers 5, 6 and 7; RDATE follows the third meeting as marker 11. A
    // change to either SQL text must be carried over here.
    for (int m = 0; m < 3 && bound; ++m) {
        bound = db_bind_text_column(s, 2 + 2 * m, codes_[m], sizeof codes_[m], &code_ind_[m]) == 0 &&
                db_bind_int_column(s, 3 + 2 * m, &den_[m], &den_ind_[m]) == 0 &&
                db_bind_text_column(s, 8 + m, kaihi_[m], sizeof kaihi_[m], &kaihi_ind_[m]) == 0 &&
                db_bind_text_param(upd, 2 + 3 * m, codes_[m], &out_ind_[3 * m]) == 0 &&
                db_bind_text_param(upd, 3 + 3 * m, kaihi_[m], &out_ind_[3 * m + 1]) == 0 &&
                db_bind_int_param(upd, 4 + 3 * m, &den_[m], nullptr) == 0;
    }
    return bound || FileImport::fail(QVB_ERR_SQL);
}

// MINYEARDEN and MAXYEARDEN take in the year; the result bounds stay as read.
// The first row of an empty QVYEAR is 0, 0, year, year.
void CardSideTables::widen_year_bounds(int year)
{
    // Clears what the previous race left, as a NULL column does not overwrite the bound value.
    for (int &b : bounds_)
        b = 0;
    int found = db_execute_fetch(year_select_.get());
    if (found < 0)
        return;
    // Bounds of 2001 and 2010 become 2001 and 2012 for the year 2012, or 1999 and 2010 for 1999; a
    // year in between writes the same values back.
    if (found == 1) {
        year_params_[0] = bounds_[0];
        year_params_[1] = bounds_[1];
        year_params_[2] = bounds_[2] < year ? bounds_[2] : year;
        year_params_[3] = bounds_[3] > year ? bounds_[3] : year;
        db_execute(year_update_.get());
    } else {
        year_params_[0] = 0;
        year_params_[1] = 0;
        year_params_[2] = year;
        year_params_[3] = year;
        db_execute(year_insert_.get());
    }
}

// One more race card for the record's meeting on its date: a new date row,
// a further meeting (up to three) or one more race of a known meeting.
void CardSideTables::count_into_calendar(const char *record)
{
    namespace rk = layout::race_key;
    // The code is place and date without the race number, so all races of one meeting share it:
    // place 05 on 20240105 gives 0520240105.
    rdate_ = field_int(record, rk::kDate.offset, rk::kDate.width);
    std::memcpy(new_code_, record + rk::kPlace.offset, 2);
    std::memcpy(new_code_ + 2, record + rk::kDate.offset, 8);
    new_code_[10] = 0;
    std::memcpy(new_kaihi_, record + rk::kKai.offset, 2);
    std::memcpy(new_kaihi_ + 2, record + rk::kKaisai.offset, 2);
    new_kaihi_[4] = 0;

    // The buffers still hold the previous race's date row and would otherwise show through where
    // the fetch brings no value.
    kcnt_ = 0;
    std::memset(codes_, 0, sizeof codes_);
    std::memset(kaihi_, 0, sizeof kaihi_);
    for (int &d : den_)
        d = 0;
    int found = db_execute_fetch(cal_select_.get());
    if (found < 0)
        return;
    // Marks a missing row, so that the test below sends it to the insert.
    if (found == 0)
        kcnt_ = -1;
    if (kcnt_ <= 0) {
        // A stored row with KCNT 0 makes this insert meet its key and fail,
        // which leaves the row as it was.
        db_execute(cal_insert_.get());
        return;
    }
    // The arrays hold three meetings, so a larger stored KCNT must not drive the search past them.
    int used = kcnt_ < 3 ? kcnt_ : 3;
    int m = 0;
    while (m < used && std::strncmp(codes_[m], new_code_, 10) != 0)
        ++m;
    out_kcnt_ = kcnt_;
    // If the search stops early, the meeting is known and only its count rises. Otherwise kcnt_ is
    // the index of the next free place: with KCNT 1 the new meeting goes to index 1 and KCNT
    // becomes 2. The copies of 11 and 5 bytes include the closing zeros.
    if (m < used) {
        ++den_[m];
    } else if (kcnt_ < 3) {
        std::memcpy(codes_[kcnt_], new_code_, 11);
        std::memcpy(kaihi_[kcnt_], new_kaihi_, 5);
        den_[kcnt_] = 1;
        out_kcnt_ = kcnt_ + 1;
    } else {
        return; // three meetings on the date already
    }
    // All texts go out as terminated values, whatever their indicators held before.
    for (int &ind : out_ind_)
        ind = QVB_NTS;
    db_execute(cal_update_.get());
}

bool run_race_cards(FileImport &f)
{
    // Declared before the statements bound to its buffers, so it is destroyed after them. finish
    // has to come before table.prepare, which takes the addresses.
    Params p;
    const int racecd = p.add_text("RACECD", layout::race_key::kRacecdSize);
    p.add_layout(layout::kRaceCard);
    p.finish();
    KeyedTable table;
    CardSideTables side;
    if (!table.prepare(p, "QVDEN1", {"RACECD"}) || !side.prepare())
        return false;

    char text[kProgressText], desc[kDescText];
    const int n = f.count();
    for (int i = 0; i < n; ++i) {
        const char *rec = f.next();
        if (!rec)
            return false;
        // The probe in decide reads the race code from this slot, so it is written first. The
        // later fill leaves it alone because it is no record field.
        race_code(rec, p.text(racecd));
        Outcome o;
        if (!table.decide(field_int(rec, kMkdate, 8), o))
            return false;
        // A kept record skips the conversion of its remaining fields, since nothing is written for
        // it.
        if (o != Outcome::Kept) {
            p.fill(rec);
            if (!table.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
                return false;
        }
        std::snprintf(text, sizeof text, kCardTexts.of(o), race_desc(rec, desc));
        report_progress(i + 1, n, text);
        // Only a race new to the table counts. A replaced one was counted when it was added, and
        // counting it again would raise DENRCNT for the same race.
        if (o == Outcome::Added) {
            side.widen_year_bounds(field_int(rec, layout::race_key::kYear.offset, layout::race_key::kYear.width));
            side.count_into_calendar(rec);
        }
        f.race_added(rec);
    }
    return true;
}

bool run_race_card_runners(FileImport &f)
{
    Params p;
    const int racecd = p.add_text("RACECD", layout::race_key::kRacecdSize);
    p.add_layout(layout::kRaceCardRunner);
    // Width 7 gives a buffer of 8 bytes, the size passed when the sire query's column is bound to
    // it.
    const int syubocd = p.add_text("SYUBOCD", 7, true);
    p.finish();
    const int umacd = p.find("UMACD");
    KeyedTable table;
    Statement sire;
    int sire_ind = 0;
    // The sire query fetches straight into the SYUBOCD slot, which the insert and the update have
    // bound as a parameter, so no copy is needed. FileImport::fail returns false, so its negation
    // records the error and makes the whole condition true.
    if (!table.prepare(p, "QVDEN2", {"RACECD", "UMACD"}) ||
        !sire.prepare("select SYUBOCD from QVHORSEFM where umacd=?;") || !p.bind(sire.get(), {"UMACD"}) ||
        (db_bind_text_column(sire.get(), 1, p.text(syubocd), 8, &sire_ind) != 0 && !FileImport::fail(QVB_ERR_SQL)))
        return false;

    char text[kProgressText], desc[kDescText];
    const int n = f.count();
    for (int i = 0; i < n; ++i) {
        const char *rec = f.next();
        if (!rec)
            return false;
        race_code(rec, p.text(racecd));
        // UMACD is the second half of the key, so it must be in place before decide and before the
        // sire lookup. The other fields wait until the record is known to be written.
        p.fill_one(umacd, rec);
        Outcome o;
        if (!table.decide(field_int(rec, kRunnerMkdate, 8), o))
            return false;
        if (o != Outcome::Kept) {
            p.fill(rec);
            // The sire from the horse's family row; without one, NULL. A
            // failed lookup is no failure of the file.
            p.text(syubocd)[0] = 0;
            if (db_execute_fetch(sire.get()) < 0) {
                p.text(syubocd)[0] = 0;
                // Called only to record the error; its result is ignored and the row is still
                // written.
                FileImport::fail(QVB_ERR_PROBE);
            }
            // Must run for each written record, because the indicator still shows the previous
            // runner's state.
            p.null_when_empty(syubocd);
            if (!table.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
                return false;
        }
        std::snprintf(text, sizeof text, kRunnerTexts.of(o), race_horse_desc(rec, desc));
        report_progress(i + 1, n, text);
    }
    return true;
}

} // namespace

int import_race_card_file(const char *path)
{
    reset_file_answer();
    FileImport f;
    // Returning without finish is enough here, since a failed open has closed its file and begun
    // nothing to undo.
    if (!f.open(path, layout::kRaceCard.size))
        return 0;
    bool ok = run_race_cards(f);
    // Needed after failure as well as success: it closes the file and either commits or rolls
    // back. The result is 1 for a committed import and 0 otherwise.
    return f.finish(ok);
}

int import_race_card_runner_file(const char *path)
{
    reset_file_answer();
    FileImport f;
    if (!f.open(path, layout::kRaceCardRunner.size))
        return 0;
    // The two steps stay separate because finish has to run even when the import returns false.
    bool ok = run_race_card_runners(f);
    return f.finish(ok);
}

} // namespace qv::imp
