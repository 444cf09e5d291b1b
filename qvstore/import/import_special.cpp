// Special registration import: kind 14 replaces QVTOK1 (races) and kind 15
// QVTOK2 (nominated horses) with the records of the file. The deletion and
// the inserts are one transaction: a file that fails leaves the old rows.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/race_card.h"
#include "qvstore/import/layouts/sire.h"
#include "qvstore/schema.h"

#include <cstring>

namespace qv::store::imp {

namespace {

using layout::SpecialRace;
using layout::SpecialRunner;

// Empties the table inside the file's transaction; false (1011) on failure.
bool empty_table(const char *sql) { return db_exec_once(sql) == 0 || FileImport::fail(QVB_ERR_SQL); }

bool run_special_races(FileImport &f)
{
    if (f.count() == 0)
        return true; // an empty file (a failed download) keeps the stored registrations
    Params p;
    const int racecd = p.add_text("RACECD", qv::RaceCode::kSize);
    p.add_layout(layout::kSpecialRace);
    p.finish();
    Statement insert;
    if (!insert.prepare(p.insert_sql("QVTOK1")) || !p.bind_insert(insert.get()) ||
        !empty_table("delete from QVTOK1 where 1;"))
        return false;

    char desc[kDescText];
    return each_record(f, [&](qv::ConstRecord rec, int i) {
        p.clear();
        const qv::ConstRecord key = key_of<SpecialRace>(rec);
        race_code(key, p.text(racecd));
        p.fill(rec);
        // A second record of one race meets the key and fails the file.
        if (db_execute(insert.get()) != 0)
            return FileImport::fail(QVB_ERR_INSERT);
        report_record(f, i, "特別登録１追加(%s)", [&] { return race_desc(key.data(), desc); });
        return true;
    });
}

bool run_special_runners(FileImport &f)
{
    if (f.count() == 0)
        return true;
    Params p;
    const int racecd = p.add_text("RACECD", qv::RaceCode::kSize);
    p.add_layout(layout::kSpecialRunner);
    const int wakban = p.add_int("WAKBAN");
    const int umaban = p.add_int("UMABAN");
    const int syubocd = p.add_text("SYUBOCD", layout::Sire::SYUBOCD.width, true);
    p.finish();
    Statement insert, sire;
    int sire_ind = 0;
    if (!insert.prepare(p.insert_sql("QVTOK2")) || !p.bind_insert(insert.get()) ||
        !sire.prepare("select SYUBOCD from QVHORSE where UMACD=?;") || !p.bind(sire.get(), {"UMACD"}) ||
        (db_bind_text_column(sire.get(), 1, p.text(syubocd), 8, &sire_ind) != 0 && !FileImport::fail(QVB_ERR_SQL)) ||
        !empty_table("delete from QVTOK2 where 1;"))
        return false;

    char desc[kDescText];
    return each_record(f, [&](qv::ConstRecord rec, int i) {
        p.clear();
        race_code(key_of<SpecialRunner>(rec), p.text(racecd));
        p.fill(rec);
        int number = rec.number(SpecialRunner::WAKU_UMA);
        p.integer(wakban) = number / 100;
        p.integer(umaban) = number % 100;
        // The horse's sire code, "0000000" when the horse has none stored;
        // NULL only for a stored empty code. The lookup never fails the file.
        std::memcpy(p.text(syubocd), "0000000", 8);
        if (db_execute_fetch(sire.get()) != DB_ROW)
            std::memcpy(p.text(syubocd), "0000000", 8);
        p.null_when_empty(syubocd);
        if (db_execute(insert.get()) != 0)
            return FileImport::fail(QVB_ERR_INSERT);
        report_record(f, i, "特別登録２追加(%s)", [&] { return race_horse_desc(rec.data(), desc); });
        return true;
    });
}

} // namespace

int exec_commit(const char *sql)
{
    if (db_exec_once(sql) != 0) {
        db_end_transaction(0);
        return 0;
    }
    db_end_transaction(1);
    return 1;
}

// The two tables belong to the database file as created; these make them in
// a file that lacks them.
int create_tok1_table()
{
    return exec_commit(qv::store::engine_creation_text(*qv::store::find_table("QVTOK1")).c_str());
}
int create_tok2_table()
{
    return exec_commit(qv::store::engine_creation_text(*qv::store::find_table("QVTOK2")).c_str());
}

int import_special_race_file(const char *path) { return import_file(path, QVB_DATA_SPECIAL_RACE, run_special_races); }

int import_special_runner_file(const char *path)
{
    return import_file(path, QVB_DATA_SPECIAL_RUNNER, run_special_runners);
}

} // namespace qv::store::imp
