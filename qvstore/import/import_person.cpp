// Jockey (kind 2) and stable (kind 3) import: one row per person into
// QVJOCKEY or QVSTABLE, with the blank-free name and kana and the wins of all
// years (STOTAL) derived from the record.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/person.h"

#include "qvutil/qvutil.h"

#include <cstring>
#include <span>
#include <vector>

namespace qv::store::imp {

namespace {

// Loads jockey and stable files through one shared routine, with a PersonKind constant supplying
// whatever differs between the two. An entry point resets the answer state and hands import_file a
// callback, which runs run_people with the matching constant. That builds one parameter row,
// prepares the keyed table on it, then refills the same row for each record. The layout and spans
// are views, so the tables behind them must outlive the constants.
struct PersonKind {
    const layout::RecordLayout &layout;
    const char *table;
    const char *key;
    std::span<const layout::SqueezedColumn> squeezed;
    std::span<const layout::Field> wins; // STOTAL: these added
    layout::Field name;                  // for the progress text
    OutcomeTexts texts;
};

const PersonKind kJockeyKind{layout::kJockey,
                             "QVJOCKEY",
                             "BKISYCD",
                             layout::kJockeySqueezed,
                             layout::kJockeyWins,
                             layout::Jockey::KISYU,
                             {"騎手情報処理..追加(%s)", "騎手情報処理..置換(%s)", "騎手情報処理..SKIP(%s)"}};
const PersonKind kStableKind{layout::kStable,
                             "QVSTABLE",
                             "BKYUSCD",
                             layout::kStableSqueezed,
                             layout::kStableWins,
                             layout::Stable::KYUSYA,
                             {"厩舎情報処理..追加(%s)", "厩舎情報処理..置換(%s)", "厩舎情報処理..SKIP(%s)"}};

// L supplies only the MKDATE field and k everything else, so both must describe the same record
// layout.
template <class L> bool run_people(FileImport &f, const PersonKind &k)
{
    Params p;
    p.add_layout(k.layout);
    struct Squeeze {
        int slot;
        layout::Field from;
    };
    std::vector<Squeeze> squeezes;
    // Each squeezed column gets its own slot, as wide as its source field, and is added before
    // finish() like the other columns.
    for (const layout::SqueezedColumn &s : k.squeezed)
        squeezes.push_back({p.add_text(std::string(s.column), s.from.width), s.from});
    const int stotal = p.add_int("STOTAL");
    p.finish();
    KeyedTable table;
    if (!table.prepare(p, k.table, {k.key}))
        return false;

    return each_record(f, [&](qv::ConstRecord rec, int i) {
        p.fill(rec);
        // Every ASCII and full-width blank out, wherever it stands.
        for (const Squeeze &s : squeezes) {
            p.set_text(s.slot, rec.bytes(s.from));
            del_space(p.text(s.slot));
        }
        // Restarts at 0 for each record: win fields of 3, 0 and 12 give a STOTAL of 15.
        int wins = 0;
        for (const layout::Field &w : k.wins)
            wins += rec.number(w);
        p.integer(stotal) = wins;
        bool refreshed = false;
        Outcome o = Outcome::Replaced;
        // The row must be complete here, derived columns included, because no write follows when
        // this call sets refreshed.
        if (!table.refresh_or_decide(rec.number(L::MKDATE), &refreshed, o))
            return false;
        if (!refreshed && o != Outcome::Kept && !table.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
            return false;
        // Kept records are reported too, with the SKIP text.
        report_record(f, i, k.texts.of(o), [&] { return trimmed(rec, k.name); });
        return true;
    });
}

} // namespace

int import_jockey_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_JOCKEY, [](FileImport &f) { return run_people<layout::Jockey>(f, kJockeyKind); });
}

int import_stable_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_STABLE, [](FileImport &f) { return run_people<layout::Stable>(f, kStableKind); });
}

} // namespace qv::store::imp
