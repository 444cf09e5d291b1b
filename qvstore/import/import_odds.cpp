// Odds import: forecast odds (kind 7) into QVYODDS and final odds (kind 10)
// into QVKODDS, one row per race, every odds text stored as it stands.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/odds.h"

#include <cstdlib>
#include <cstring>

namespace qv::store::imp {

namespace {

constexpr OutcomeTexts kForecastTexts{"予想オッズ情報処理..追加(%s)", "予想オッズ情報処理..置換(%s)",
                                      "予想オッズ情報処理..SKIP(%s)"};
constexpr OutcomeTexts kFinalTexts{"確定オッズ情報処理..追加(%s)", "確定オッズ情報処理..置換(%s)",
                                   "確定オッズ情報処理..SKIP(%s)"};

using layout::Odds;

bool run_odds(FileImport &f, int kind)
{
    Params p;
    const int racecd = p.add_text("RACECD", qv::RaceCode::kSize);
    p.add_layout(layout::kOdds);
    p.finish();
    KeyedTable table;
    if (!table.prepare(p, kind == QVB_DATA_FORECAST_ODDS ? "QVYODDS" : "QVKODDS", {"RACECD"}))
        return false;
    const OutcomeTexts &texts = kind == QVB_DATA_FORECAST_ODDS ? kForecastTexts : kFinalTexts;

    char desc[kDescText];
    return each_record(f, [&](qv::ConstRecord rec, int i) {
        const qv::ConstRecord key = key_of<Odds>(rec);
        race_code(key, p.text(racecd));
        p.fill(rec);
        Outcome o;
        if (!table.decide(rec.number(Odds::MKDATE), o) || !table.write(o, QVB_ERR_SQL, QVB_ERR_SQL))
            return false;
        report_record(f, i, texts.of(o), [&] { return race_desc(key.data(), desc); });
        f.race_added(key);
        return true;
    });
}

} // namespace

// One odds entry as a number: "-" no odds 0, "*" a mark -1, "/" scratched -2,
// else its decimal value.
int odds_value(const char *entry)
{
    if (entry[0] == '-')
        return 0;
    if (entry[0] == '*')
        return -1;
    if (entry[0] == '/')
        return -2;
    return std::atoi(entry);
}

int import_odds_file(const char *path, int kind)
{
    if (kind != QVB_DATA_FORECAST_ODDS && kind != QVB_DATA_FINAL_ODDS)
        return 0;
    reset_file_answer();
    return import_file(path, kind, [kind](FileImport &f) { return run_odds(f, kind); });
}

} // namespace qv::store::imp
