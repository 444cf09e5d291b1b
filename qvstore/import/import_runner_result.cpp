// Runner result import (kind 8): each runner into QVSEI2 (DATAFLG "1"), with
// the race columns of its race's QVSEI1 row and the sire code of the horse's
// QVHORSEFM row. A stored past run (DATAFLG other than "1") is never touched.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/horse.h"
#include "qvstore/import/layouts/result.h"
#include "qvstore/import/layouts/sire.h"

#include "qvutil/qvutil.h"

#include <cstring>
#include <string>
#include <vector>

namespace qv::store::imp {

namespace {

constexpr OutcomeTexts kTexts{"成績2情報処理..追加(%s)", "成績2情報処理..置換(%s)", "成績2情報処理..SKIP(%s)"};

using layout::RunnerResult;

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
    char last_[qv::RaceCode::kSize + 1] = {};
};

void RaceColumns::add_slots(Params &p)
{
    for (const layout::Field &c : layout::kRunnerRaceColumns) {
        const bool is_int = c.conv == layout::Conv::Int;
        const std::string column(c.name);
        columns_.push_back({is_int ? p.add_int(column) : p.add_text(column, c.width), is_int});
    }
}

bool RaceColumns::prepare(Params &p)
{
    std::string sql = "select ";
    const char *sep = "";
    for (const layout::Field &c : layout::kRunnerRaceColumns) {
        sql += sep + std::string(c.name);
        sep = ",";
    }
    sql += " from QVSEI1 where RACECD=?;";
    if (!lookup_.prepare(sql) || !p.bind(lookup_.get(), {"RACECD"}))
        return false;
    ind_.assign(columns_.size(), 0);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column &c = columns_[i];
        const int n = static_cast<int>(i) + 1;
        const int width = layout::kRunnerRaceColumns[i].width;
        int rc = c.is_int ? db_bind_int_column(lookup_.get(), n, &p.integer(c.slot), &ind_[i])
                          : db_bind_text_column(lookup_.get(), n, p.text(c.slot), width + 1, &ind_[i]);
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
    Params p;
    const int dataflg = p.add_text("DATAFLG", 1);
    const int racecd = p.add_text("RACECD", qv::RaceCode::kSize);
    p.add_layout(layout::kRunnerResult);
    RaceColumns race;
    race.add_slots(p);
    const int syubocd = p.add_text("SYUBOCD", layout::Sire::SYUBOCD.width, true);
    // The columns only a past run of the horse data files fills.
    auto null_column = [&](const layout::Field &c) { return p.add_text(std::string(c.name), c.width, true); };
    using layout::PastRun;
    const int always_null[] = {null_column(PastRun::KBASYO), null_column(PastRun::BM1OR2),
                               null_column(PastRun::BM1OR2TIME)};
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
    return each_record(f, [&](qv::ConstRecord rec, int i) {
        race_code(key_of<RunnerResult>(rec), p.text(racecd));
        p.fill_one(umacd, rec);
        int found = stored.find();
        if (found == DB_FAIL)
            return FileImport::fail(QVB_ERR_PROBE);
        Outcome o = Outcome::Added;
        if (found == DB_ROW) { // a past run of the horse import is never replaced here
            bool ours = stored.text(dataflg) == "1";
            o = ours && decide_overwrite(rec.number(RunnerResult::MKDATE), stored.integer(mkdate)) ? Outcome::Replaced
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
        report_record(f, i, kTexts.of(o), [&] {
            return race_horse_desc(key_of<RunnerResult>(rec).data(), rec.terminated(RunnerResult::KBAMEI), desc);
        });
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
