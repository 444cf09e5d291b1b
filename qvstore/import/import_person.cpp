// Jockey (kind 2) and stable (kind 3) import: one row per person into
// QVJOCKEY or QVSTABLE, with the blank-free name and kana and the wins of all
// years (STOTAL) derived from the record.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/person.h"
#include "qvstore/import/import_name_list.h"

#include "qvutil/qvutil.h"

#include <cstring>
#include <span>
#include <vector>

namespace qv::store::imp {

namespace {

struct PersonKind {
    const layout::RecordLayout &layout;
    const char *table;
    const char *key;
    std::span<const layout::SqueezedColumn> squeezed;
    OutcomeTexts texts;
};

const PersonKind kJockeyKind{layout::kJockey,
                             "QVJOCKEY",
                             "BKISYCD",
                             layout::kJockeySqueezed,
                             {"騎手情報処理..追加(%s)", "騎手情報処理..置換(%s)", "騎手情報処理..SKIP(%s)"}};
const PersonKind kStableKind{layout::kStable,
                             "QVSTABLE",
                             "BKYUSCD",
                             layout::kStableSqueezed,
                             {"厩舎情報処理..追加(%s)", "厩舎情報処理..置換(%s)", "厩舎情報処理..SKIP(%s)"}};

bool run_people(FileImport &f, const PersonKind &k)
{
    Params p;
    p.add_layout(k.layout);
    struct Squeeze {
        int slot, off, width;
    };
    std::vector<Squeeze> squeezes;
    for (const layout::SqueezedColumn &s : k.squeezed) {
        const layout::Field *from = layout::find_field(k.layout, s.from);
        squeezes.push_back({p.add_text(std::string(s.column), from->width), from->off, from->width});
    }
    const int stotal = p.add_int("STOTAL");
    p.finish();
    const int mkdate = layout::offset_of(k.layout, "MKDATE");
    const layout::Field *name = layout::find_field(k.layout, k.squeezed[0].from);
    int wins_at[2];
    for (int w = 0; w < 2; ++w)
        wins_at[w] = layout::offset_of(k.layout, layout::kWinsFrom[w]);
    KeyedTable table;
    if (!table.prepare(p, k.table, {k.key}))
        return false;

    return each_record(f, [&](const char *rec, int i) {
        p.fill(rec);
        // Every ASCII and full-width blank out, wherever it stands.
        for (const Squeeze &s : squeezes) {
            char *t = p.text(s.slot);
            std::memcpy(t, rec + s.off, static_cast<std::size_t>(s.width));
            t[s.width] = 0;
            del_space(t);
        }
        p.integer(stotal) =
            field_int(rec, wins_at[0], layout::kWinsWidth) + field_int(rec, wins_at[1], layout::kWinsWidth);
        bool refreshed = false;
        Outcome o = Outcome::Replaced;
        if (!table.refresh(&refreshed) || (!refreshed && !table.decide(field_int(rec, mkdate, 8), o)))
            return false;
        if (!refreshed && o != Outcome::Kept && !table.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE))
            return false;
        report_record(f, i, k.texts.of(o), [&] { return trimmed_field(rec, name->off, name->width); });
        return true;
    });
}

} // namespace

int import_jockey_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_JOCKEY, [](FileImport &f) { return run_people(f, kJockeyKind); });
}

int import_stable_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_STABLE, [](FileImport &f) { return run_people(f, kStableKind); });
}

} // namespace qv::store::imp
