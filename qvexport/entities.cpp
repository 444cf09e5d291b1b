// The entity tables of an export: horses, jockeys, stables and sires seen
// among the exported runners, with the totals of their runs.
#include "qvexport/entities.h"

#include "qvbase/qvbase.h"

#include <algorithm>

namespace qv::exporter {

namespace {

using K = ZTidyValue::Kind;

// The order must match the cells Entities::write appends: code, name, then for horses alone sex,
// sire and stable, then the four counts and the two dates. A column moved here without the same
// move there would put values under the wrong heading.
constexpr ZTidyColumn kHorseColumns[] = {
    {"horse_code", K::Text, "the horse"},
    {"horse_name", K::Text, "its name at its last run of the period"},
    {"sex", K::Text, "male, female or gelding"},
    {"sire_code", K::Text, "its sire (sires.sire_code); null when not known"},
    {"stable_code", K::Text, "its stable at its last run of the period"},
    {"starts", K::Integer, "runs in the period"},
    {"wins", K::Integer, "firsts"},
    {"seconds", K::Integer, "seconds"},
    {"thirds", K::Integer, "thirds"},
    {"first_race", K::Date, "its first race day of the period"},
    {"last_race", K::Date, "its last race day of the period"},
};

// The jockey, stable and sire tables share one layout of eight columns, so write fills all three
// by the same path; just the source of the sire's name differs.
constexpr ZTidyColumn kJockeyColumns[] = {
    {"jockey_code", K::Text, "the jockey"},
    {"jockey_name", K::Text, "the name at the last ride of the period"},
    {"rides", K::Integer, "rides in the period"},
    {"wins", K::Integer, "firsts"},
    {"seconds", K::Integer, "seconds"},
    {"thirds", K::Integer, "thirds"},
    {"first_race", K::Date, "the first race day of the period"},
    {"last_race", K::Date, "the last race day of the period"},
};

constexpr ZTidyColumn kStableColumns[] = {
    {"stable_code", K::Text, "the trainer's stable"},
    {"stable_name", K::Text, "the trainer's name at the last run of the period"},
    {"runners", K::Integer, "runs of its horses in the period"},
    {"wins", K::Integer, "firsts"},
    {"seconds", K::Integer, "seconds"},
    {"thirds", K::Integer, "thirds"},
    {"first_race", K::Date, "the first race day of the period"},
    {"last_race", K::Date, "the last race day of the period"},
};

constexpr ZTidyColumn kSireColumns[] = {
    {"sire_code", K::Text, "the sire"},
    {"sire_name", K::Text, "its name, when the database holds the sire"},
    {"runners", K::Integer, "runs of its offspring in the period"},
    {"wins", K::Integer, "firsts"},
    {"seconds", K::Integer, "seconds"},
    {"thirds", K::Integer, "thirds"},
    {"first_race", K::Date, "the first race day of the period"},
    {"last_race", K::Date, "the last race day of the period"},
};

// The column indexes of the runner rows this reads.
struct RunnerIndexes {
    int date, horse_code, horse_name, sex, jockey_code, jockey_name, stable_code, stable_name, sire_code, place;
};
const RunnerIndexes &runner_indexes()
{
    // The positions are looked up by name once, on the first call, and kept for the rest of the
    // run, which spares a search by name for each runner row.
    static const RunnerIndexes i = [] {
        auto c = ZTidy::runner_columns();
        auto at = [&](const char *name) { return ZTidy::column_index(c, name); };
        return RunnerIndexes{at("date"),        at("horse_code"),     at("horse_name"),  at("sex"),
                             at("jockey_code"), at("jockey_name"),    at("stable_code"), at("stable_name"),
                             at("sire_code"),   at("finish_position")};
    }();
    return i;
}

// Gives a shared empty string for a cell that is not text, so that callers can treat a null code
// or name as empty. The reference points into the row and holds while the row is unchanged.
const std::string &text_of(const ZTidyRow &row, int i)
{
    static const std::string none;
    return row[static_cast<std::size_t>(i)].kind == ZTidyValue::Text ? row[static_cast<std::size_t>(i)].text : none;
}

} // namespace

std::span<const ZTidyColumn> horse_columns() { return kHorseColumns; }
std::span<const ZTidyColumn> jockey_columns() { return kJockeyColumns; }
std::span<const ZTidyColumn> stable_columns() { return kStableColumns; }
std::span<const ZTidyColumn> sire_columns() { return kSireColumns; }

// Feeds one run into up to four maps, each under its own code. Later rows overwrite names, sex and
// stable, so rows must arrive in race order for these to end as those of the last run.
void Entities::add(const ZTidyRow &runner)
{
    const RunnerIndexes &i = runner_indexes();
    const int date = static_cast<int>(runner[static_cast<std::size_t>(i.date)].number);
    const ZTidyValue &placed = runner[static_cast<std::size_t>(i.place)];
    // A runner without a whole-number place gets 0, so it adds to the starts but to none of the
    // three place counts.
    const int place = placed.kind == ZTidyValue::Integer ? static_cast<int>(placed.number) : 0;
    auto count = [&](std::unordered_map<std::string, Totals> &map, const std::string &code,
                     const std::string &name) -> Totals * {
        // A missing code leaves out just this map; the same row still counts for the others.
        if (code.empty())
            return nullptr;
        Totals &t = map[code];
        // A row without a name keeps the one seen before.
        if (!name.empty())
            t.name = name;
        ++t.starts;
        t.wins += place == 1;
        t.seconds += place == 2;
        t.thirds += place == 3;
        // Zero means no date yet. Dates are YYYYMMDD numbers, so comparing them as integers
        // follows the calendar.
        if (!t.first || date < t.first)
            t.first = date;
        t.last = std::max(t.last, date);
        return &t;
    };
    if (Totals *h = count(horses_, text_of(runner, i.horse_code), text_of(runner, i.horse_name))) {
        h->sex = text_of(runner, i.sex);
        // A known sire survives a later row that lacks it, whereas sex and stable always follow
        // the latest row, even when empty there.
        if (!text_of(runner, i.sire_code).empty())
            h->sire = text_of(runner, i.sire_code);
        h->stable = text_of(runner, i.stable_code);
    }
    count(jockeys_, text_of(runner, i.jockey_code), text_of(runner, i.jockey_name));
    count(stables_, text_of(runner, i.stable_code), text_of(runner, i.stable_name));
    // Runner rows are not read for a sire's name here, so the empty text leaves it unset and write
    // looks it up.
    count(sires_, text_of(runner, i.sire_code), "");
}

// Leaves the totals as they are, so it may run for several tables in turn, but the database must
// still be open for the sires.
bool Entities::write(const std::string &table, const std::function<bool(const ZTidyRow &)> &put) const
{
    const std::unordered_map<std::string, Totals> *map = table == "horses"    ? &horses_
                                                         : table == "jockeys" ? &jockeys_
                                                         : table == "stables" ? &stables_
                                                         : table == "sires"   ? &sires_
                                                                              : nullptr;
    if (!map)
        return true;
    // Sorting pointers gives the hash map's entries a fixed order without copying the totals. They
    // stay valid because nothing is inserted meanwhile.
    std::vector<const std::pair<const std::string, Totals> *> sorted;
    sorted.reserve(map->size());
    for (const auto &entry : *map)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](auto *a, auto *b) { return a->first < b->first; });
    // One row is refilled for each entry, so put must be done with it, or have copied it, when it
    // returns.
    ZTidyRow row;
    for (const auto *entry : sorted) {
        const std::string &code = entry->first;
        const Totals &t = entry->second;
        row.clear();
        auto add = [&]() -> ZTidyValue & { return row.emplace_back(); };
        add().set_text(code);
        if (table == "sires") {
            // The sire's name from its record, when the database holds it.
            qv::Block sire(get_sire2code(code.c_str()));
            qv::Records<const qv::base::rec::sirerec> found(sire);
            // The name is taken only when exactly one record answers the code; otherwise an empty
            // text is set and the totals are still written.
            add().set_text(found.size() == 1 ? found[0].text(qv::base::rec::sirerec::TBAMEI) : std::string());
        } else {
            add().set_text(t.name);
        }
        if (table == "horses") {
            add().set_text(t.sex);
            add().set_text(t.sire);
            add().set_text(t.stable);
        }
        add().set_int(t.starts);
        add().set_int(t.wins);
        add().set_int(t.seconds);
        add().set_int(t.thirds);
        add().set_date(t.first);
        add().set_date(t.last);
        // A refused row ends the table at once and the false goes back to the caller, which stops
        // the export.
        if (!put(row))
            return false;
    }
    return true;
}

} // namespace qv::exporter
