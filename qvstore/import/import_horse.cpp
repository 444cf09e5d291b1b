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
#include <unordered_map>
#include <utility>
#include <vector>

namespace qv::store::imp {

namespace {

using layout::Horse;
using layout::PastRun;

constexpr OutcomeTexts kHorseTexts{"競走馬情報処理..追加(%s)", "競走馬情報処理..置換(%s)", "競走馬情報処理..SKIP(%s)"};
constexpr OutcomeTexts kPastRunTexts{"過去5走情報処理..追加(%s)", "過去5走情報処理..置換(%s)",
                                     "過去5走情報処理..SKIP(%s)"};

// The fields of a record that is not read whole, side by side: its code,
// name and the names it lists.
struct Head {
    static constexpr qv::Field UMACD{"UMACD", 0, Horse::UMACD.width};
    static constexpr qv::Field KBAMEI{"KBAMEI", UMACD.end(), Horse::KBAMEI.width};
    static constexpr qv::Field MCODE{"MCODE", KBAMEI.end(), Horse::MCODE.width};
    static constexpr qv::Field MNAME{"MNAME", MCODE.end(), Horse::MNAME.width};
    static constexpr qv::Field BANUSI{"BANUSI", MNAME.end(), Horse::BANUSI.width};
    static constexpr qv::Field SEISAN{"SEISAN", BANUSI.end(), Horse::SEISAN.width};
    static constexpr int kSize = SEISAN.end();
    static constexpr std::pair<qv::Field, qv::Field> kFrom[] = {{UMACD, Horse::UMACD},   {KBAMEI, Horse::KBAMEI},
                                                                {MCODE, Horse::MCODE},   {MNAME, Horse::MNAME},
                                                                {BANUSI, Horse::BANUSI}, {SEISAN, Horse::SEISAN}};
};

// The dam is listed by its code as it stands, blanks kept. F names the
// fields: Horse in a whole record, Head in the kept part of one.
template <class F> bool list_names(NameList &dams, NameList &owners, NameList &breeders, qv::ConstRecord rec)
{
    return dams.add(rec.terminated(F::MCODE), trimmed(rec, F::MNAME)) && owners.add(trimmed(rec, F::BANUSI)) &&
           breeders.add(trimmed(rec, F::SEISAN));
}

// A season's horse file holds most horses twice (before the season and at
// its end). A horse whose row is not stored when its first record comes is
// decided by the file alone: the make-date rule over its records, in file
// order, leaves the row of the last record it lets through. Such a horse is
// written once, at its first record, with that record's values (so its row
// takes the place the first insert gives it), and its later records write
// no row; each still has its own outcome and lists its names, as it would
// have. A horse with two records of one make date, which the update answer
// decides, goes the usual way.
class HorseOrder {
public:
    // Reads the codes and make dates of the file's records: the first bytes
    // of each, up to its make date (the rest stays blank), whose name and
    // listed names are kept.
    bool read(FileImport &f)
    {
        const int n = f.count();
        std::vector<char> head(static_cast<std::size_t>(f.record_size()), 0);
        heads_.assign(static_cast<std::size_t>(n) * Head::kSize, 0);
        code_.assign(static_cast<std::size_t>(n), -1);
        mkdate_.assign(static_cast<std::size_t>(n), 0);
        first_.assign(static_cast<std::size_t>(n), -1);
        last_.assign(static_cast<std::size_t>(n), -1);
        written_.assign(static_cast<std::size_t>(n), 0);
        settled_.assign(static_cast<std::size_t>(n), 0);
        struct Seen {
            int first, mkdate; // its first record, the make date its row holds
        };
        std::unordered_map<int, Seen> seen;
        seen.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (!f.read_at(i, kHead, head.data()))
                return false;
            const qv::ConstRecord rec(head.data());
            if (!record_keys_valid(f.kind(), rec))
                continue;
            const auto at = static_cast<std::size_t>(i);
            for (const auto &[to, from] : Head::kFrom)
                std::memcpy(&heads_[at * Head::kSize + static_cast<std::size_t>(to.off)], head.data() + from.off,
                            static_cast<std::size_t>(from.width));
            const int mkdate = rec.number(Horse::MKDATE);
            code_[at] = rec.number(Horse::UMACD);
            mkdate_[at] = mkdate;
            auto [it, added] = seen.try_emplace(code_[at], Seen{i, mkdate});
            first_[at] = it->second.first;
            int &last = last_[static_cast<std::size_t>(it->second.first)];
            if (added)
                last = i;
            else if (last < 0) // decided by the update answer
                continue;
            else if (mkdate == it->second.mkdate)
                last = -1;
            else if (mkdate > it->second.mkdate) {
                written_[at] = 1;
                it->second.mkdate = mkdate;
                last = i;
            }
        }
        return true;
    }
    // False for a record skipped for its keys.
    bool valid(int i) const { return first_[static_cast<std::size_t>(i)] >= 0; }
    // The fields of record i kept from the first read (Head's).
    qv::ConstRecord head(int i) const { return qv::ConstRecord(&heads_[static_cast<std::size_t>(i) * Head::kSize]); }
    // True when record i, read whole, has the code and make date read
    // before: a file that changed meanwhile is refused rather than mixed.
    bool same(int i, qv::ConstRecord rec) const
    {
        const auto at = static_cast<std::size_t>(i);
        return first_[at] >= 0 && code_[at] == rec.number(Horse::UMACD) && mkdate_[at] == rec.number(Horse::MKDATE);
    }
    // At a horse's first record: the record whose values its row ends with,
    // or -1 when the make dates do not decide alone.
    int last_of(int i) const
    {
        const auto at = static_cast<std::size_t>(i);
        return first_[at] == i ? last_[at] : -1;
    }
    // The horse of first record i is written once, from the record last_of(i).
    void settle(int i) { settled_[static_cast<std::size_t>(i)] = 1; }
    // True when record i is a later record of a horse written at its first;
    // *written then tells whether the make-date rule lets it through.
    bool settled(int i, bool *written) const
    {
        const auto at = static_cast<std::size_t>(i);
        *written = written_[at] != 0;
        return first_[at] != i && settled_[static_cast<std::size_t>(first_[at])] != 0;
    }

private:
    // The keys and every field Head keeps lie before the end of the make date.
    static constexpr int kHead = Horse::MKDATE.end();
    static_assert(Horse::UMACD.end() <= kHead && Horse::KBAMEI.end() <= kHead && Horse::MCODE.end() <= kHead &&
                  Horse::MNAME.end() <= kHead && Horse::BANUSI.end() <= kHead && Horse::SEISAN.end() <= kHead);
    std::vector<char> heads_;
    std::vector<int> code_, mkdate_; // by record
    std::vector<int> first_;         // the horse's first record; -1 for a record skipped for its keys
    std::vector<int> last_;          // by first record, as last_of
    std::vector<char> written_, settled_;
};

constexpr const char *kFileChanged = "取り込み中にファイルが変わりました";

bool run_horses(FileImport &f)
{
    Params horse, family;
    horse.add_layout(layout::kHorse);
    horse.finish();
    family.add_layout(layout::kHorseFamily);
    family.finish();
    KeyedTable horses, families;
    NameList dams, owners, breeders;
    HorseOrder order;
    if (!horses.prepare(horse, "QVHORSE", {"UMACD"}) || !families.prepare(family, "QVHORSEFM", {"UMACD"}) ||
        !dams.prepare("QVHMLIST", "UMACD", "BAMEI") || !owners.prepare("QVBANUSILIST", "BANUSI") ||
        !breeders.prepare("QVSEISANLIST", "SEISAN"))
        return false;

    // A horse filed again as it stands, with a newer make date, takes the
    // make date alone; any other goes by the make-date rule.
    auto plain = [&](qv::ConstRecord rec, int i) {
        horse.fill(rec);
        family.fill(rec);
        bool refreshed = false;
        Outcome o = Outcome::Replaced;
        if (!horses.refresh_or_decide(rec.number(Horse::MKDATE), &refreshed, o))
            return false;
        if (o != Outcome::Kept) {
            // The family row follows the horse row: added or replaced with it.
            if ((!refreshed && !horses.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE)) ||
                !families.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
                return false;
            // A horse refreshed as it stood listed its names when it was written.
            if (!refreshed && !list_names<Horse>(dams, owners, breeders, rec))
                return false;
        }
        report_record(f, i, kHorseTexts.of(o), [&] { return trimmed(rec, Horse::KBAMEI); });
        return true;
    };
    // Where no horse can be known absent (outside a run) nothing is settled
    // by the file, and it is read once, in order.
    if (!horses.keys_known())
        return each_record(f, plain);
    if (!order.read(f))
        return false;

    // Only the records that are written are read whole, each once; the
    // others are known by their first bytes.
    std::vector<char> whole(static_cast<std::size_t>(f.record_size()));
    auto read_whole = [&](int i) {
        if (!f.read_at(i, f.record_size(), whole.data()))
            return false;
        return order.same(i, qv::ConstRecord(whole.data())) || FileImport::fail(QVB_ERR_READ_RECORD, kFileChanged);
    };
    const int code = horse.find("UMACD");
    for (int i = 0; i < f.count(); ++i) {
        if (!order.valid(i)) {
            if (!f.skip(i))
                return false;
            continue;
        }
        const qv::ConstRecord head = order.head(i);
        auto name = [&] { return trimmed(head, Head::KBAMEI); };
        bool written = false;
        if (order.settled(i, &written)) {
            // Its row holds the horse's last record already. A record let
            // through whose values equal the row's lists names listed then.
            if (written && !list_names<Head>(dams, owners, breeders, head))
                return false;
            report_record(f, i, kHorseTexts.of(written ? Outcome::Replaced : Outcome::Kept), name);
            continue;
        }
        horse.set_text(code, head.terminated(Head::UMACD)); // as the conversion reads it
        if (const int to = order.last_of(i); to >= 0 && horses.absent()) {
            if (!read_whole(to))
                return false;
            horse.fill(qv::ConstRecord(whole.data()));
            family.fill(qv::ConstRecord(whole.data()));
            order.settle(i);
            if (!horses.write(Outcome::Added, QVB_ERR_INSERT, QVB_ERR_UPDATE) ||
                !families.write(Outcome::Added, QVB_ERR_INSERT, QVB_ERR_UPDATE) ||
                !list_names<Head>(dams, owners, breeders, head))
                return false;
            report_record(f, i, kHorseTexts.of(Outcome::Added), name);
            continue;
        }
        if (!read_whole(i) || !plain(qv::ConstRecord(whole.data()), i))
            return false;
    }
    return true;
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
            // A run filed again as it stands takes the newer make date alone:
            // a block filed again byte for byte before it is converted.
            stored.set_source({std::string_view(run.data(), PastRun::kSize), rec.bytes(Horse::UMACD),
                               rec.bytes(Horse::KBAMEI), rec.bytes(Horse::SYUBOCD)});
            int refreshed = stored.refresh_repeat();
            if (refreshed == 0) {
                p.fill(run);
                std::memcpy(p.text(dataflg), "0", 2);
                p.integer(negahi) = key.number(layout::RaceKey::DATE);
                refreshed = stored.refresh_make_date();
            }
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
