// Horse import: kind 0 stores each horse (QVHORSE, its family row in
// QVHORSEFM and the dam, owner and breeder name lists); kind 9 stores the
// horse's last five runs as runner rows of QVSEI2 (DATAFLG "0"), which take
// precedence over the rows of the runner results.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/horse.h"
#include "qvstore/import/import_name_list.h"

#include "qvutil/qvutil.h"

#include <cstring>
#include <string>
#include <vector>

namespace qv::store::imp {

namespace {

using layout::Horse;
using layout::PastRun;

constexpr OutcomeTexts kHorseTexts{"競走馬情報処理..追加(%s)", "競走馬情報処理..置換(%s)", "競走馬情報処理..SKIP(%s)"};
constexpr OutcomeTexts kPastRunTexts{"過去5走情報処理..追加(%s)", "過去5走情報処理..置換(%s)",
                                     "過去5走情報処理..SKIP(%s)"};

bool run_horses(FileImport &f)
{
    Params horse, family;
    horse.add_layout(layout::kHorse);
    horse.finish();
    family.add_layout(layout::kHorseFamily);
    family.finish();
    KeyedTable horses, families;
    NameList dams, owners, breeders;
    if (!horses.prepare(horse, "QVHORSE", {"UMACD"}) || !families.prepare(family, "QVHORSEFM", {"UMACD"}) ||
        !dams.prepare("QVHMLIST", "UMACD", "BAMEI") || !owners.prepare("QVBANUSILIST", "BANUSI") ||
        !breeders.prepare("QVSEISANLIST", "SEISAN"))
        return false;

    return each_record(f, [&](qv::ConstRecord rec, int i) {
        horse.fill(rec);
        family.fill(rec);
        // A horse filed again as it stands, with a newer make date, takes the
        // make date alone; any other goes by the make-date rule.
        bool refreshed = false;
        Outcome o = Outcome::Replaced;
        if (!horses.refresh_or_decide(rec.number(Horse::MKDATE), &refreshed, o))
            return false;
        if (o != Outcome::Kept) {
            // The family row follows the horse row: added or replaced with it.
            if ((!refreshed && !horses.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE)) ||
                !families.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
                return false;
            // The dam is listed by its code as it stands, blanks kept. A horse
            // refreshed as it stood listed its names when it was written.
            if (!refreshed && (!dams.add(rec.terminated(Horse::MCODE), trimmed(rec, Horse::MNAME)) ||
                               !owners.add(trimmed(rec, Horse::BANUSI)) || !breeders.add(trimmed(rec, Horse::SEISAN))))
                return false;
        }
        report_record(f, i, kHorseTexts.of(o), [&] { return trimmed(rec, Horse::KBAMEI); });
        return true;
    });
}

// A past run is stored only under a whole race code: a two-digit place, the
// date of a real day and a race number 01 to 99. A blank block is no run; a
// block with a part of its key blank or damaged is skipped too, rather than
// stored under a code that no race has.
bool complete_race_key(qv::ConstRecord key)
{
    using layout::RaceKey;
    return key.digits(RaceKey::PLACE) && real_date(key.at(RaceKey::DATE)) && key.digits(RaceKey::RACE) &&
           key.bytes(RaceKey::RACE) != "00";
}

// "2003年３回中山６日11Ｒ - <horse name>": the race of the block and the
// horse of the record, trailing blanks cut.
char *past_run_desc(qv::ConstRecord run, qv::ConstRecord rec, char *buffer)
{
    return race_horse_desc(key_of<PastRun>(run).data(), rec.terminated(Horse::KBAMEI), buffer);
}

bool run_past_runs(FileImport &f)
{
    Params p;
    const int dataflg = p.add_text("DATAFLG", 1);
    const int racecd = p.add_text("RACECD", qv::RaceCode::kSize);
    const int umacd = p.add_text("UMACD", Horse::UMACD.width);
    p.add_layout(layout::kPastRun);
    const int negahi = p.add_int("NEGAHI");
    const int kbamei = p.add_text("KBAMEI", Horse::KBAMEI.width, true);
    const int syubocd = p.add_text("SYUBOCD", Horse::SYUBOCD.width);
    const int mkdate = p.add_int("MKDATE");
    p.finish();

    Statement insert;
    StoredRow stored;
    if (!insert.prepare(p.insert_sql("QVSEI2")) || !p.bind_insert(insert.get()) ||
        !stored.prepare(p, "QVSEI2", {"RACECD", "UMACD"}))
        return false;

    char desc[kDescText];
    return each_record(f, [&](qv::ConstRecord rec, int i) {
        // The horse's columns of every row of the record.
        p.set_text(umacd, rec.bytes(Horse::UMACD));
        p.set_text(kbamei, trimmed(rec, Horse::KBAMEI));
        p.null_when_empty(kbamei);
        p.set_text(syubocd, rec.bytes(Horse::SYUBOCD));
        const int incoming = rec.number(Horse::MKDATE);
        p.integer(mkdate) = incoming;

        // The runs of a record are reported once all of them are written.
        std::vector<std::string> reports;
        for (int b = 0; b < Horse::kPastRuns; ++b) {
            const qv::ConstRecord run = rec.inner<PastRun>(Horse::PAST_RUNS, b), key = key_of<PastRun>(run);
            if (!complete_race_key(key))
                continue;
            race_code(key, p.text(racecd));
            p.fill(run);
            std::memcpy(p.text(dataflg), "0", 2);
            p.integer(negahi) = key.number(layout::RaceKey::DATE);
            // A run filed again as it stands takes the newer make date alone.
            int refreshed = stored.refresh_make_date();
            if (refreshed == DB_FAIL)
                return FileImport::fail(QVB_ERR_SQL);
            if (refreshed == 1) {
                if (reporting())
                    reports.emplace_back(text_of(kPastRunTexts.of(Outcome::Replaced), past_run_desc(run, rec, desc)));
                continue;
            }
            int found = stored.find();
            if (found == DB_FAIL)
                return FileImport::fail(QVB_ERR_PROBE);
            // Past runs replace the runner results' rows ("1") outright and
            // their own rows ("0", or no flag) by the make-date rule.
            Outcome o = Outcome::Kept;
            const std::string_view flag = stored.text(dataflg);
            if (found == DB_DONE)
                o = Outcome::Added;
            else if (flag.empty() || flag == "0")
                o = decide_overwrite(incoming, stored.integer(mkdate)) ? Outcome::Replaced : Outcome::Kept;
            else if (flag == "1")
                o = Outcome::Replaced;
            if (o == Outcome::Kept)
                stored.release();
            if (o != Outcome::Kept &&
                (o == Outcome::Added ? stored.insert(insert) != DB_OK : !stored.write_changed(QVB_ERR_SQL)))
                return FileImport::fail(QVB_ERR_SQL);
            if (reporting())
                reports.emplace_back(text_of(kPastRunTexts.of(o), past_run_desc(run, rec, desc)));
        }
        for (const std::string &text : reports)
            report_progress(i + 1, f.count(), text.c_str());
        return true;
    });
}

} // namespace

int import_horse_file(const char *path, int past_runs)
{
    reset_file_answer();
    return import_file(path, past_runs ? QVB_DATA_HORSE_PAST_RUNS : QVB_DATA_HORSE,
                       past_runs ? run_past_runs : run_horses);
}

} // namespace qv::store::imp
