// Runner result import (kind 8): each runner into QVSEI2 (DATAFLG "1"), with
// the race columns of its race's QVSEI1 row and the sire code of the horse's
// QVHORSEFM row. A stored past run (DATAFLG other than "1") is never touched.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/result.h"

#include "qvutil/qvutil.h"

#include <cstring>
#include <string>
#include <vector>

namespace qv::store::imp {

namespace {

constexpr OutcomeTexts kTexts{"成績2情報処理..追加(%s)", "成績2情報処理..置換(%s)", "成績2情報処理..SKIP(%s)"};

constexpr int kMkdate = layout::offset_of(layout::kRunnerResult, "MKDATE");
constexpr int kHorseName = layout::offset_of(layout::kRunnerResult, "KBAMEI");

// race_desc, " - " and the horse name, trailing blanks cut.
char *runner_result_desc(const char *record, char *buffer)
{
    race_desc(record, buffer);
    std::size_t n = std::strlen(buffer);
    std::snprintf(buffer + n, kDescText - n, " - %.30s", record + kHorseName);
    del_tspace(buffer);
    return buffer;
}

// The race columns of one race, read from QVSEI1 into their slots. The rows
// of a file come race by race: the last race read is kept.
class RaceColumns {
public:
    void add_slots(Params &p);
    bool prepare(Params &p);
    // Reads the race of the RACECD slot unless it is the one read last. A
    // race that is not stored leaves empty texts and zeros; a failed read
    // leaves 1010 too, and the runner is written all the same.
    void fetch(Params &p, const char *racecd);

private:
    void clear(Params &p);

    struct Column {
        int slot;
        bool is_int;
    };
    std::vector<Column> columns_;
    std::vector<int> ind_;
    Statement lookup_;
    char last_[layout::race_key::kRacecdSize + 1] = {};
};

void RaceColumns::add_slots(Params &p)
{
    for (std::string_view c : layout::kRunnerRaceColumns) {
        const layout::Field *f = layout::find_field(layout::kRaceResultRace, c);
        bool is_int = f->conv == layout::Conv::Int;
        columns_.push_back({is_int ? p.add_int(std::string(c)) : p.add_text(std::string(c), f->width), is_int});
    }
}

bool RaceColumns::prepare(Params &p)
{
    std::string sql = "select ";
    for (std::size_t i = 0; i < layout::kRunnerRaceColumns.size(); ++i)
        sql += (i ? "," : "") + std::string(layout::kRunnerRaceColumns[i]);
    sql += " from QVSEI1 where RACECD=?;";
    if (!lookup_.prepare(sql) || !p.bind(lookup_.get(), {"RACECD"}))
        return false;
    ind_.assign(columns_.size(), 0);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column &c = columns_[i];
        const int n = static_cast<int>(i) + 1;
        const layout::Field *f = layout::find_field(layout::kRaceResultRace, layout::kRunnerRaceColumns[i]);
        int rc = c.is_int ? db_bind_int_column(lookup_.get(), n, &p.integer(c.slot), &ind_[i])
                          : db_bind_text_column(lookup_.get(), n, p.text(c.slot), f->width + 1, &ind_[i]);
        if (rc != 0)
            return FileImport::fail(QVB_ERR_SQL);
    }
    return true;
}

void RaceColumns::clear(Params &p)
{
    for (const Column &c : columns_) {
        if (c.is_int)
            p.integer(c.slot) = 0;
        else
            p.text(c.slot)[0] = 0;
    }
}

void RaceColumns::fetch(Params &p, const char *racecd)
{
    if (last_[0] && std::strcmp(last_, racecd) == 0)
        return;
    clear(p); // a NULL column leaves its slot as it is
    last_[0] = 0;
    if (db_execute_fetch(lookup_.get()) == DB_FAIL) {
        clear(p);
        FileImport::fail(QVB_ERR_PROBE);
        return;
    }
    std::memcpy(last_, racecd, sizeof last_);
}

bool run_runner_results(FileImport &f)
{
    namespace rk = layout::race_key;
    Params p;
    const int dataflg = p.add_text("DATAFLG", 1);
    const int racecd = p.add_text("RACECD", rk::kRacecdSize);
    p.add_layout(layout::kRunnerResult);
    RaceColumns race;
    race.add_slots(p);
    const int syubocd = p.add_text("SYUBOCD", 7, true);
    const int always_null[] = {p.add_text("KBASYO", 20, true), p.add_text("BM1OR2", 30, true),
                               p.add_text("BM1OR2TIME", 4, true)};
    p.finish();
    const int umacd = p.find("UMACD");

    Statement insert, sire;
    StoredRow stored;
    int sire_ind = 0;
    if (!insert.prepare(p.insert_sql("QVSEI2")) || !p.bind_insert(insert.get()) ||
        !stored.prepare(p, "QVSEI2", {"RACECD", "UMACD"}) ||
        !sire.prepare("select SYUBOCD from QVHORSEFM where UMACD=?;") || !p.bind(sire.get(), {"UMACD"}) ||
        !race.prepare(p))
        return false;
    if (db_bind_text_column(sire.get(), 1, p.text(syubocd), 8, &sire_ind) != 0)
        return FileImport::fail(QVB_ERR_SQL);
    const int mkdate = p.find("MKDATE");
    std::strcpy(p.text(dataflg), "1");
    for (int slot : always_null)
        p.null_when_empty(slot);

    char desc[kDescText];
    return each_record(f, [&](const char *rec, int i) {
        race_code(rec, p.text(racecd));
        p.fill_one(umacd, rec);
        int found = stored.find();
        if (found == DB_FAIL)
            return FileImport::fail(QVB_ERR_PROBE);
        Outcome o = Outcome::Added;
        if (found == DB_ROW) { // a past run of the horse import is never replaced here
            bool ours = stored.text(dataflg) == "1";
            o = ours && decide_overwrite(field_int(rec, kMkdate, 8), stored.integer(mkdate)) ? Outcome::Replaced
                                                                                             : Outcome::Kept;
            if (o == Outcome::Kept)
                stored.release();
        }
        if (o != Outcome::Kept) {
            p.fill(rec);
            race.fetch(p, p.text(racecd));
            // The sire from the horse's family row; NULL without one. A failed
            // lookup leaves 1010 and the runner is written all the same.
            p.text(syubocd)[0] = 0;
            if (db_execute_fetch(sire.get()) == DB_FAIL) {
                p.text(syubocd)[0] = 0;
                FileImport::fail(QVB_ERR_PROBE);
            }
            p.null_when_empty(syubocd);
            if (o == Outcome::Added ? stored.insert(insert) != DB_OK : !stored.write_changed(QVB_ERR_UPDATE))
                return FileImport::fail(o == Outcome::Added ? QVB_ERR_INSERT : QVB_ERR_UPDATE);
        }
        report_record(f, i, kTexts.of(o), [&] { return runner_result_desc(rec, desc); });
        return true;
    });
}

} // namespace

int import_runner_result_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_RUNNER_RESULT, run_runner_results);
}

} // namespace qv::store::imp
