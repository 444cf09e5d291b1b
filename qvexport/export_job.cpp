// The export job: the tables asked for, streamed month by month from the
// race database into a writer under a temporary name, the entity tables
// totalled on the way, progress and the closing summary; and the
// simulation's tables of a stored theory.
#include "qvexport/qvexport.h"

#include "qvexport/entities.h"
#include "qvexport/sink.h"
#include "qvexport/source.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZOdds.h"
#include "qvmodel/objects/ZTidy.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZRateInterval.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvstore/qvstore.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace qv::exporter {

namespace {

namespace fs = std::filesystem;
using rm = qv::base::rec::racermrec;
using rh = qv::base::rec::racerhrec;
using K = ZTidyValue::Kind;

// Seconds of the monotonic clock (<chrono> cannot be compiled as CP932).
double now_seconds()
{
    // The monotonic clock does not jump when the system time is set. Its zero is arbitrary, so
    // only the difference of two readings means anything.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

bool wanted(const ExportOptions &o, const std::string &table)
{
    return std::find(o.tables.begin(), o.tables.end(), table) != o.tables.end();
}

// odds_rows fills these by position, cells 0 to 4, and sizes its rows from this array, so a change
// of order here needs the same change there.
constexpr ZTidyColumn kOddsColumns[] = {
    {"race_code", K::Text, "the race (races.race_code)"},
    {"bet_type", K::Text, "win, bracket_quinella or quinella"},
    {"combination", K::Text, "the horse (or bracket) numbers: \"3\", \"3-7\""},
    {"odds", K::Real, "the final odds (yen back per yen staked)"},
    {"popularity", K::Integer, "the rank of the odds among the bet type's, 1 the lowest"},
};

// export_simulation sets cells 0 to 7 by number in this order.
constexpr ZTidyColumn kSimulationColumns[] = {
    {"race_code", K::Text, "the race (races.race_code)"},
    {"date", K::Date, "the race day"},
    {"place", K::Text, "the racecourse"},
    {"race_number", K::Integer, "the race of the day"},
    {"bought", K::Integer, "1 when the theory bought combinations of the race, else 0"},
    {"hit", K::Integer, "1 when a bought combination was paid"},
    {"stake_yen", K::Integer, "100 yen per combination bought"},
    {"return_yen", K::Integer, "what the paid combinations returned"},
};

// Cells 0 to 15 of the totals row are set by number in export_simulation. The text of recovery_low
// states the seed, which must agree with the call that computes the interval.
constexpr ZTidyColumn kSimulationTotalColumns[] = {
    {"theory_code", K::Integer, "the stored theory"},
    {"theory_title", K::Text, "its title"},
    {"bet_type", K::Text, "the bet type simulated"},
    {"from_date", K::Date, "the first day of the period"},
    {"to_date", K::Date, "the last day of the period"},
    {"races", K::Integer, "races of the period"},
    {"races_bought", K::Integer, "races the theory bought"},
    {"races_hit", K::Integer, "races with a paid combination"},
    {"stake_yen", K::Integer, "the whole stake"},
    {"return_yen", K::Integer, "the whole return"},
    {"hit_rate", K::Real, "races hit per race bought"},
    {"recovery_rate", K::Real, "return per stake"},
    {"recovery_low", K::Real,
     "the 95 % bootstrap interval of recovery_rate, its lower end (1,000 resamples of the races bought, seed 1)"},
    {"recovery_high", K::Real, "its upper end"},
    {"hit_rate_low", K::Real, "the 95 % Wilson interval of hit_rate, its lower end"},
    {"hit_rate_high", K::Real, "its upper end"},
};

TableSpec spec(const std::string &name, const std::string &about, std::span<const ZTidyColumn> columns,
               std::vector<std::string> key, std::vector<std::string> indexes = {})
{
    TableSpec t;
    t.name = name;
    t.about = about;
    t.columns.assign(columns.begin(), columns.end());
    t.primary_key = std::move(key);
    t.indexes = std::move(indexes);
    return t;
}

// The tables of an export, in the order asked, with the references to the
// other tables that are exported too.
std::vector<TableSpec> table_specs(const ExportOptions &o)
{
    std::vector<TableSpec> specs;
    for (const std::string &name : o.tables) {
        TableSpec t;
        if (name == "races")
            t = spec(name, "One row per race with a result.", ZTidy::race_columns(), {"race_code"}, {"date"});
        else if (name == "runners")
            t = spec(name, "One row per runner of a race with a result.", ZTidy::runner_columns(),
                     {"race_code", "horse_code"}, {"horse_code", "date"});
        else if (name == "payouts")
            t = spec(name, "One row per paid combination of a race, dead heats included.", ZTidy::payout_columns(),
                     {"race_code", "bet_type", "combination"});
        else if (name == "horses")
            t = spec(name, "One row per horse that ran in the period, with its totals over the period.",
                     horse_columns(), {"horse_code"});
        else if (name == "jockeys")
            t = spec(name, "One row per jockey who rode in the period, with the totals of the rides.", jockey_columns(),
                     {"jockey_code"});
        else if (name == "stables")
            t = spec(name, "One row per trainer's stable that ran horses in the period, with their totals.",
                     stable_columns(), {"stable_code"});
        else if (name == "sires")
            t = spec(name, "One row per sire whose offspring ran in the period, with their totals.", sire_columns(),
                     {"sire_code"});
        else if (name == "odds")
            t = spec(name, "One row per combination of the final odds, for the races whose odds are stored.",
                     kOddsColumns, {"race_code", "bet_type", "combination"});
        // Each spec keeps the position its name has in o.tables. That position later serves as the
        // sink's table number and as the index into Written::rows.
        specs.push_back(std::move(t));
    }
    // Adds a reference only when its target is exported as well, since it would otherwise name a
    // table the output does not hold. With runners and horses asked for, runners refers to horses
    // but not to races or jockeys.
    auto refer = [&](TableSpec &t, const char *column, const char *table, const char *target) {
        if (wanted(o, table))
            t.references.push_back({column, table, target});
    };
    // The references come in a second pass over the finished specs, told apart by table name.
    for (TableSpec &t : specs) {
        if (t.name == "runners" || t.name == "payouts" || t.name == "odds")
            refer(t, "race_code", "races", "race_code");
        if (t.name == "runners") {
            refer(t, "horse_code", "horses", "horse_code");
            refer(t, "jockey_code", "jockeys", "jockey_code");
            refer(t, "stable_code", "stables", "stable_code");
            refer(t, "sire_code", "sires", "sire_code");
        }
    }
    return specs;
}

// The final odds of a race as rows: win, bracket quinella, quinella.
void odds_rows(const std::string &race_code, int runners, std::vector<ZTidyRow> &rows, std::size_t *used)
{
    ZOdds odds(nullptr, race_code.c_str(), runners, true);
    // A race without stored odds adds no rows and is no error.
    if (!odds.isexist())
        return;
    // Holding the accessor as a member pointer lets one loop read all three bet types; numbers
    // says how many of the entry's numbers make up the combination.
    struct Kind {
        const char *name;
        int count;
        ZOdds::Entry (ZOdds::*entry)(int) const;
        int numbers;
    };
    const Kind kinds[] = {{"win", odds.ninki_tancnt(), &ZOdds::ninki_tansho, 1},
                          {"bracket_quinella", odds.ninki_wakcnt(), &ZOdds::ninki_wakuren, 2},
                          {"quinella", odds.ninki_umacnt(), &ZOdds::ninki_umaren, 2}};
    for (const Kind &k : kinds) {
        for (int i = 0; i < k.count; ++i) {
            ZOdds::Entry e = (odds.*k.entry)(i);
            // An entry without odds or a first number is skipped, but the popularity below still
            // comes from its position i. If the second of three entries is skipped, the rows
            // written carry 1 and 3.
            if (e.odds == ZOdds::kNone || e.num[0] == 0)
                continue;
            // Rows are reused from race to race and the vector only grows. Just the first *used
            // rows belong to this call; those behind them are leftovers.
            if (rows.size() <= *used)
                rows.emplace_back();
            ZTidyRow &row = rows[(*used)++];
            // export_races passes the same rows to the payouts, so a reused row may have another
            // number of cells.
            row.resize(std::size(kOddsColumns));
            std::string combination = std::to_string(e.num[0]);
            if (k.numbers == 2)
                combination += "-" + std::to_string(e.num[1]);
            row[0].set_text(race_code);
            row[1].set_text(k.name);
            row[2].set_text(combination);
            // The stored odds are in tenths: 35 becomes 3.5.
            row[3].set_real(e.odds / 10.0);
            row[4].set_int(i + 1);
        }
    }
}

// Progress on the error stream, at most once a second.
class Progress {
public:
    // last_ begins at the start time, so the first ordinary line comes no sooner than a second
    // into the job.
    Progress(std::FILE *out, int total) : out_(out), total_(total), start_(now_seconds()), last_(start_) {}
    void races_done(int done, std::int64_t rows, bool last = false)
    {
        // A null stream turns progress off, which is how the quiet option works.
        if (!out_)
            return;
        const double now = now_seconds();
        // The closing call passes last to get its line out even within the same second.
        if (!last && now - last_ < 1.0)
            return;
        last_ = now;
        const double s = now - start_;
        // The rate is the average since the start, not that of the last second; the test on s
        // avoids dividing by zero.
        std::fprintf(out_, "qvexport: %d/%d races, %lld rows, %.0f rows a second\n", done, total_,
                     static_cast<long long>(rows), s > 0 ? static_cast<double>(rows) / s : 0.0);
        std::fflush(out_);
    }

private:
    std::FILE *out_;
    int total_;
    double start_, last_;
};

// The temporary name of an output beside it.
std::string temporary_name(const std::string &out)
{
    // The name stays in the folder of the output, so the final rename need not cross file systems.
    // An out of data/k.db in process 1234 gives data/.k.db.part-1234, and the process number keeps
    // runs side by side apart.
    fs::path p(out);
    return (p.parent_path() / ("." + p.filename().string() + ".part-" + std::to_string(::getpid()))).string();
}

// Renames the finished output into place, replacing what was there (a
// folder through a second rename, so that OUT is never half of each).
bool put_in_place(const std::string &temp, const std::string &out, std::string *fault)
{
    std::error_code ec;
    const bool folder = fs::is_directory(temp, ec);
    std::string old;
    // Renaming over an existing plain file replaces it in one step, but a folder with files in it
    // cannot be replaced so. The old folder therefore steps aside under a name of its own first.
    if (folder && fs::exists(out, ec)) {
        old = temporary_name(out) + ".old";
        fs::rename(out, old, ec);
        if (ec) {
            *fault = "cannot replace " + out + ": " + ec.message();
            return false;
        }
    }
    fs::rename(temp, out, ec);
    if (ec) {
        *fault = "cannot rename " + temp + " to " + out + ": " + ec.message();
        // The old folder goes back to its place when the new one could not take it. An error here
        // is not reported, as the fault already tells of the rename that failed first.
        if (!old.empty())
            fs::rename(old, out, ec);
        return false;
    }
    // The old folder is deleted only once the new one stands in its place. A failure to delete
    // does not fail the export.
    if (!old.empty())
        fs::remove_all(old, ec);
    return true;
}

std::uintmax_t size_of(const std::string &path)
{
    std::error_code ec;
    if (!fs::is_directory(path, ec))
        return fs::file_size(path, ec);
    // Adds up the direct entries of the folder, which is enough for the flat folder of files the
    // CSV writer makes.
    std::uintmax_t total = 0;
    for (const fs::directory_entry &e : fs::directory_iterator(path, ec))
        total += e.file_size(ec);
    return total;
}

std::string bytes_text(std::uintmax_t n)
{
    // A unit is used from ten of it upward, so small sizes keep their digits: 10239 stays in
    // bytes, 15360 becomes 15.0 kB and nine megabytes read 9216.0 kB.
    if (n >= 10u << 20)
        return qv::format("%.1f MB", static_cast<double>(n) / (1 << 20));
    if (n >= 10u << 10)
        return qv::format("%.1f kB", static_cast<double>(n) / (1 << 10));
    return std::to_string(n) + " bytes";
}

std::unique_ptr<TableSink> make_sink(const ExportOptions &o, const std::string &temp)
{
    // A format that is neither Csv nor Xlsx falls to SQLite, and the summary in run_export names
    // the format by the same rule.
    std::unique_ptr<TableSink> sink = o.format == Format::Csv    ? make_csv_sink(temp, o.excel)
                                      : o.format == Format::Xlsx ? make_xlsx_sink(temp)
                                                                 : make_sqlite_sink(temp);
    // The piped sink takes over ownership of the writer, so callers deal with the outer sink
    // alone.
    return make_piped_sink(std::move(sink));
}

// What an export wrote, for the summary.
struct Written {
    // The two vectors run in step: rows[i] counts what went into tables[i]. run_export sizes rows
    // before any row is written.
    std::vector<TableSpec> tables;
    std::vector<std::int64_t> rows;
};

// The tables of the race database over the period into the sink.
bool export_races(const ExportOptions &o, int from, int to, TableSink &sink, Written &w, std::FILE *progress,
                  std::string *fault)
{
    // The months are gone through twice: first to count the races for the progress total, then to
    // read them. The second pass holds one month's batch at a time, which bounds the memory a long
    // period takes.
    const std::vector<Period> months = months_of(from, to);
    int total = 0;
    for (const Period &m : months) {
        std::string codes;
        int n = race_codes(m, codes);
        if (n < 0) {
            *fault = "the race database failed while counting the races";
            return false;
        }
        total += n;
    }
    // Gives the table's number in the sink, or -1 when it was not asked for; the tests on >= 0
    // below switch each kind of row on or off.
    auto index_of = [&](const char *name) -> int {
        for (std::size_t i = 0; i < w.tables.size(); ++i)
            if (w.tables[i].name == name)
                return static_cast<int>(i);
        return -1;
    };
    const int races_t = index_of("races"), runners_t = index_of("runners"), payouts_t = index_of("payouts"),
              odds_t = index_of("odds");
    Entities entities;
    // The entity tables are built from runner rows, so these are made when any such table is
    // wanted, even if runners itself is not exported.
    const bool totals =
        index_of("horses") >= 0 || index_of("jockeys") >= 0 || index_of("stables") >= 0 || index_of("sires") >= 0;
    Progress shown(o.quiet ? nullptr : progress, total);
    ZTidyRow row;
    std::vector<ZTidyRow> rows;
    std::int64_t all_rows = 0;
    int done = 0;
    // Every row of this export goes through here, so the counts hold just the rows the sink
    // accepted. On a refusal fault stays empty, which tells run_export to take the message from
    // the sink.
    auto put = [&](int table, const ZTidyRow &r) {
        if (!sink.add_row(static_cast<std::size_t>(table), r))
            return false;
        ++w.rows[static_cast<std::size_t>(table)];
        ++all_rows;
        return true;
    };
    for (const Period &m : months) {
        RaceBatch batch;
        if (!read_batch(m, batch)) {
            *fault = qv::format("the race database failed reading the races of %08d to %08d", m.from, m.to);
            return false;
        }
        qv::Records<const rm> races(batch.races);
        qv::Records<const rh> runners(batch.runners);
        for (int i = 0; i < races.size(); ++i) {
            const auto *race = reinterpret_cast<const _tagRACERMREC *>(races[i].data());
            if (races_t >= 0) {
                ZTidy::race_row(race, row);
                if (!put(races_t, row))
                    return false;
            }
            if (payouts_t >= 0) {
                // used starts at 0 for each race, and only that many rows are written. The vector
                // may hold more, left from an earlier race with more payouts or odds.
                std::size_t used = 0;
                ZTidy::payout_rows(race, rows, &used);
                for (std::size_t k = 0; k < used; ++k)
                    if (!put(payouts_t, rows[k]))
                        return false;
            }
            // Holds the positions in runners of the records that belong to race i. Its length also
            // serves as the number of runners given to odds_rows.
            const std::vector<int> &list = batch.runners_of[static_cast<std::size_t>(i)];
            if (runners_t >= 0 || totals)
                for (int r : list) {
                    ZTidy::runner_row(reinterpret_cast<const _tagRACERHREC *>(runners[r].data()), row);
                    // Entities gets the rows in the order of months, races and runners read here,
                    // and relies on it for the values of the last run.
                    if (totals)
                        entities.add(row);
                    if (runners_t >= 0 && !put(runners_t, row))
                        return false;
                }
            if (odds_t >= 0) {
                std::size_t used = 0;
                odds_rows(races[i].text(rm::RACECD), static_cast<int>(list.size()), rows, &used);
                for (std::size_t k = 0; k < used; ++k)
                    if (!put(odds_t, rows[k]))
                        return false;
            }
            shown.races_done(++done, all_rows);
        }
    }
    shown.races_done(done, all_rows, true);
    // The entity tables must wait until every race is read, for their totals are complete only
    // then. Each table is offered in turn; write returns true without rows for names such as races
    // or odds.
    for (std::size_t t = 0; t < w.tables.size(); ++t) {
        bool ok = entities.write(w.tables[t].name, [&](const ZTidyRow &r) { return put(static_cast<int>(t), r); });
        if (!ok)
            return false;
    }
    return true;
}

// The simulation of a stored theory over the period's races, one row per
// race and one of totals.
bool export_simulation(const ExportOptions &o, ZHorseDB &db, int from, int to, TableSink &sink, Written &w,
                       std::FILE *progress, std::string *fault)
{
    qv::Block stored(get_theory(o.simulation));
    // The code must match exactly one stored record; none or several refuse the simulation.
    if (!stored || stored.count() != 1) {
        *fault = "no stored theory " + std::to_string(o.simulation);
        return false;
    }
    ZTheory theory(reinterpret_cast<const _tagTHEORYREC *>(stored.data()));
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    std::string codes;
    for (const Period &m : months_of(from, to))
        if (race_codes(m, codes) < 0) {
            *fault = "the race database failed while listing the races";
            return false;
        }
    // A race code takes 12 characters, so the codes lie end to end in the string: 36 characters
    // are 3 races, and race i begins at i * 12.
    const int n = static_cast<int>(codes.size() / 12);
    Progress shown(o.quiet ? nullptr : progress, n);
    ZTidyRow row(std::size(kSimulationColumns));
    ZKaishuTotal all;
    std::vector<std::int64_t> stakes, returns; // of the races bought, for the interval
    for (int i = 0; i < n; ++i) {
        const std::string code = codes.substr(static_cast<std::size_t>(i) * 12, 12);
        // Each race gets a calculation of its own, so that its total can be written as a row; all
        // gathers the sums over the period.
        ZKaishu k(&db);
        if (k.exec(&theory, o.bet_type, options, 1, code.c_str()) < 0) {
            *fault = "the simulation could not calculate race " + code;
            return false;
        }
        const ZKaishuTotal &t = k.gettotal();
        all.racecnt += t.racecnt;
        all.tekicnt += t.tekicnt;
        all.kingaku += t.kingaku;
        all.haito += t.haito;
        // Races the theory did not buy stay out of the samples, as the interval is over the races
        // bought. The two vectors are filled together, so the same index means the same race in
        // both.
        if (t.racecnt > 0) {
            stakes.push_back(t.kingaku);
            returns.push_back(t.haito);
        }
        qv::ConstRecord c(code.c_str());
        row[0].set_text(code);
        row[1].set_date(c.number(qv::RaceCode::DATE));
        row[2].set_text(qv::venue_name(c.number(qv::RaceCode::PLACE)));
        row[3].set_int(c.number(qv::RaceCode::RACE));
        // The counts are turned into 1 or 0, as the columns are flags and not numbers of bets.
        row[4].set_int(t.racecnt > 0);
        row[5].set_int(t.tekicnt > 0);
        row[6].set_int(t.kingaku);
        row[7].set_int(t.haito);
        if (!sink.add_row(0, row))
            return false;
        ++w.rows[0];
        shown.races_done(i + 1, w.rows[0]);
    }
    shown.races_done(n, w.rows[0], true);
    ZTidyRow totals(std::size(kSimulationTotalColumns));
    totals[0].set_int(o.simulation);
    totals[1].set_text(theory.getname());
    totals[2].set_text(simulation_bet_names()[static_cast<std::size_t>(o.bet_type)]);
    totals[3].set_date(from);
    totals[4].set_date(to);
    totals[5].set_int(n);
    totals[6].set_int(all.racecnt);
    totals[7].set_int(all.tekicnt);
    totals[8].set_int(all.kingaku);
    totals[9].set_int(all.haito);
    // With no race bought there is no rate, and null keeps that apart from a true rate of 0. 3
    // races hit of 12 bought give 0.25.
    if (all.racecnt > 0)
        totals[10].set_real(static_cast<double>(all.tekicnt) / all.racecnt);
    else
        totals[10].set_null();
    // The same holds for a period without stakes. A return of 1500 yen on 2000 gives 0.75.
    if (all.kingaku > 0)
        totals[11].set_real(static_cast<double>(all.haito) / static_cast<double>(all.kingaku));
    else
        totals[11].set_null();
    // The intervals in the rates' own terms (fractions, not percent); null
    // where the rate is.
    auto set_fraction = [](ZTidyValue &v, double percent) {
        // A NaN is the one value unequal to itself, so it fails this test and becomes null; 82.5
        // percent becomes 0.825.
        if (percent == percent)
            v.set_real(percent / 100);
        else
            v.set_null();
    };
    // The seed is fixed, so exporting the same races again gives the same interval.
    const ZInterval recovery = ZRateInterval::recovery(stakes, returns, 1);
    const ZInterval hits = ZRateInterval::hitrate(all.tekicnt, all.racecnt);
    set_fraction(totals[12], recovery.low);
    set_fraction(totals[13], recovery.high);
    set_fraction(totals[14], hits.low);
    set_fraction(totals[15], hits.high);
    // Table 1 is the totals and table 0 the races, in the order run_export lists them.
    if (!sink.add_row(1, totals))
        return false;
    ++w.rows[1];
    return true;
}

} // namespace

// Builds the text from the same specs the export uses, so that names, types and descriptions
// cannot drift apart. The two simulation tables are added by hand because table_specs knows only
// those of the race database.
std::string tables_markdown()
{
    ExportOptions all;
    all.tables = table_names();
    std::vector<TableSpec> specs = table_specs(all);
    specs.push_back(spec("simulation",
                         "With --simulation: one row per race of the period, what the theory bought and "
                         "won.",
                         kSimulationColumns, {"race_code"}));
    specs.push_back(spec("simulation_totals", "With --simulation: the totals of the simulation, one row.",
                         kSimulationTotalColumns, {}));
    std::string text;
    for (const TableSpec &t : specs) {
        text += "### " + t.name + "\n\n" + t.about;
        // simulation_totals holds a single row and has no key, so the key sentence is left out for
        // it.
        if (!t.primary_key.empty()) {
            text += " Key: ";
            for (std::size_t i = 0; i < t.primary_key.size(); ++i)
                text += (i ? ", " : "") + std::string("`") + t.primary_key[i] + "`";
            text += ".";
        }
        text += "\n\n| column | type | what it holds |\n|---|---|---|\n";
        for (const ZTidyColumn &c : t.columns) {
            const char *type = c.kind == K::Integer ? "integer"
                               : c.kind == K::Real  ? "real"
                               : c.kind == K::Date  ? "date"
                                                    : "text";
            text += std::string("| `") + c.name + "` | " + type + " | " + c.about + " |\n";
        }
        text += "\n";
    }
    text.pop_back(); // one line end after the last table
    return text;
}

// Returns 0 on success, 2 when the export is refused before any output is begun, and 1 when it
// fails later. All output goes to a temporary name, so an earlier export at o.out is left alone
// until the new one is complete.
int run_export(const ExportOptions &o, std::FILE *progress, std::FILE *summary, std::FILE *errors)
{
    const double start = now_seconds();
    auto refuse = [&](const std::string &message) {
        std::fprintf(errors, "qvexport: %s\n", message.c_str());
        return 2;
    };
    std::error_code ec;
    // Tested before the database is opened, so that a forgotten --force costs no time.
    if (fs::exists(o.out, ec) && !o.force)
        return refuse(o.out + " exists: give --force to replace it");
    std::string fault;
    const std::string file = database_file(o, &fault);
    if (file.empty())
        return refuse(fault);

    ZHorseDB model; // the simulation's open, as the programs open the database
    if (o.simulation >= 0) {
        // The kind of file is checked before the model opens it, so that a wrong kind is refused
        // with a message of its own.
        if (std::string kind = file_kind_fault(file); !kind.empty())
            return refuse(kind);
        const std::string root = o.root.empty() ? qv::root() : o.root;
        // The model is given the data folder, not the file, as a CP932 path ending in a slash.
        if (!model.init(qv::utf8_to_cp932((fs::path(root) / "data").string() + "/")))
            return refuse("cannot open " + file);
        if (std::string bad = check_tables(); !bad.empty())
            return refuse(file + ": " + bad);
    } else if (std::string bad = open_for_reading(file); !bad.empty()) {
        return refuse(bad);
    }
    // Ends the database on every way out once it is open. For a simulation it does nothing, as the
    // database was opened through model. The sink is declared later and so destroyed earlier,
    // which means the writer is gone before the database closes.
    struct Close {
        bool model;
        ~Close()
        {
            if (!model) {
                term_code_table();
                QVB_end();
            }
        }
    } close{o.simulation >= 0};

    int from = 0, to = 0;
    default_period(o, from, to);

    Written w;
    if (o.simulation >= 0) {
        w.tables.push_back(spec("simulation", "One row per race of the period: what the theory bought and won.",
                                kSimulationColumns, {"race_code"}));
        w.tables.push_back(spec("simulation_totals", "The totals of the simulation.", kSimulationTotalColumns, {}));
    } else {
        w.tables = table_specs(o);
    }
    // Must come before the export, which counts by index into rows.
    w.rows.assign(w.tables.size(), 0);

    const std::string temp = temporary_name(o.out);
    // Clears what an earlier process with the same number may have left; the CSV writer in
    // particular refuses a folder that already exists.
    fs::remove_all(temp, ec);
    std::unique_ptr<TableSink> sink = make_sink(o, temp);
    // The writer is closed before its files are removed, so that nothing of
    // them comes back.
    auto failed = [&](std::string message) {
        // The message is taken by value because callers pass the sink's own error text, which must
        // outlive the sink destroyed here.
        sink.reset();
        fs::remove_all(temp, ec);
        std::fprintf(errors, "qvexport: %s; nothing was written\n", message.c_str());
        return 1;
    };
    {
        if (!sink->begin(w.tables))
            return failed(sink->error());
        bool ok = o.simulation >= 0 ? export_simulation(o, model, from, to, *sink, w, progress, &fault)
                                    : export_races(o, from, to, *sink, w, progress, &fault);
        // A filled fault is a failure of the database or the simulation; an empty one means the
        // sink refused a row and has its own message.
        if (!ok)
            return failed(fault.empty() ? sink->error() : fault);
        // The writer must finish without error before the rename, as buffered data can still fail
        // to reach the disk here.
        if (!sink->finish())
            return failed(sink->error());
        if (!put_in_place(temp, o.out, &fault))
            return failed(fault);
        const double seconds = now_seconds() - start;
        std::fprintf(summary, "qvexport: %08d to %08d into %s (%s, %s) in %.1f s\n", from, to, o.out.c_str(),
                     o.format == Format::Csv    ? "csv"
                     : o.format == Format::Xlsx ? "xlsx"
                                                : "sqlite",
                     bytes_text(size_of(o.out)).c_str(), seconds);
        for (std::size_t t = 0; t < w.tables.size(); ++t)
            std::fprintf(summary, "  %-18s %10lld rows\n", w.tables[t].name.c_str(), static_cast<long long>(w.rows[t]));
        // This counts texts, not characters: one text with several unreadable bytes adds 1.
        if (sink->undecodable() > 0)
            std::fprintf(summary, "  %lld texts held bytes that are not CP932: written with U+FFFD\n",
                         static_cast<long long>(sink->undecodable()));
    }
    return 0;
}

} // namespace qv::exporter
