// Import speed of the horse file (kind 0, and kind 9 for its past runs) and
// of the pedigree file (kind 6) of a generated full season, in records per
// second, into a fresh database and into one that holds the rows already,
// against bare prepared INSERTs of the rows each record stores in its own
// tables (QVHORSE and QVHORSEFM; QVSEI2; QVPHORSE and QVPED; not the name
// lists), converted beforehand, in one transaction, in the same run.
//
//   build/bench/bench_import_entities [--benchmark_filter=...]
#include "tools/datagen/datagen.h"
#include "qvstore/import/layouts/horse.h"
#include "qvstore/import/layouts/pedigree.h"
#include "qvstore/qvstore.h"

#include "bench/bench_import_util.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace qv::datagen;
namespace layout = qv::store::layout;

namespace {

// Times the importer on the horse and pedigree files of a generated season and sets it beside
// plain SQLite inserts of equivalent rows. The import benchmarks hand a file kind to the importer,
// while the baseline first turns the same file into SQL texts and typed rows in memory, so that
// its timed part is only binding, stepping, committing and, in the floor variant, index building.
// Both sides divide by the number of file records, which makes their rates comparable. The
// generated files are shared by the whole program: the first call makes them, later calls return
// the same object, and main deletes their directory after the rates are printed.
bench::SeasonFiles &files()
{
    static bench::SeasonFiles f =
        bench::make_season_files("qv_bench_entities", {QVB_DATA_HORSE, QVB_DATA_HORSE_PAST_RUNS, QVB_DATA_PEDIGREE});
    return f;
}

// Puts the database in the directory of the generated files, so that the one remove_all in main
// clears both.
std::string fresh_database(const char *name) { return bench::fresh_database(files().dir, name); }

using bench::record_rate;

// The benchmark argument is the file kind (0, 9 or 6), which selects both the path and the layout.
void BM_ImportFresh(benchmark::State &state)
{
    bench::measure_fresh_import(state, files(), static_cast<int>(state.range(0)));
}

// The importer's first registration: a registration run on the empty
// database, which loads into a new file and builds the indexes at its end.
void BM_ImportFirstRegistration(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Preparing the empty database is kept out of the measured time.
        state.PauseTiming();
        fresh_database("first.db");
        state.ResumeTiming();
        // The order matters: the run is opened, the file is registered inside it, and the run is
        // then ended. The short-circuit stops at the first step that fails. Ending the run stays
        // inside the timed part because the indexes are built there.
        if (QVB_begin_run() != 0 || QVB_register(kind, files().path[kind].c_str(), nullptr, nullptr) != 0 ||
            QVB_end_run(1) != 0)
            state.SkipWithError("first registration failed");
        // Closing the library is not timed. The timer is started again afterwards because the loop
        // expects it to be running when an iteration ends.
        state.PauseTiming();
        QVB_end();
        state.ResumeTiming();
    }
    record_rate(state, files().records[kind]);
}

// Every stored row has the file's make date and no update-answer callback is
// installed: every record is probed and kept.
void BM_ImportExisting(benchmark::State &state)
{
    bench::measure_reimport(state, files(), static_cast<int>(state.range(0)), nullptr);
}

// ---- The bare baseline ---------------------------------------------------------------

struct Value {
    bool is_int = false;
    int number = 0;
    std::string text;
};

struct Row {
    int table = 0; // index into the statements
    std::vector<Value> values;
};

// Everything the timed loop needs, made beforehand. Row::table indexes sql, and the values of a
// row stand in the column order of that statement.
struct Baseline {
    std::vector<std::string> sql; // one statement per table
    std::vector<Row> rows;
};

// Ends the text at the first NUL, then drops trailing blanks if trim is set. The NUL has to go
// first: in "AB", two blanks and a NUL, the blanks are not at the end until the NUL is cut, and
// only then does the result become "AB".
std::string cut(std::string_view bytes, bool trim)
{
    std::string s(bytes);
    if (std::size_t zero = s.find('\0'); zero != std::string::npos)
        s.resize(zero);
    if (trim)
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
    return s;
}

Value field_value(qv::ConstRecord rec, const layout::Field &f)
{
    Value v;
    // Int fields are bound as numbers. Text fields keep their trailing blanks, and every other
    // conversion loses them.
    if (f.conv == layout::Conv::Int) {
        v.is_int = true;
        v.number = qv::to_int(rec.bytes(f));
    } else {
        v.text = cut(rec.bytes(f), f.conv != layout::Conv::Text);
    }
    return v;
}

Value text(std::string s) { return Value{false, 0, std::move(s)}; }
Value number(int n) { return Value{true, n, {}}; }

// Builds a statement with one placeholder per column: for the columns UMACD and FCODE the end
// reads "(UMACD, FCODE) values (?, ?)". The order of the columns is therefore the order in which a
// row must list its values.
std::string insert_sql(const std::string &table, const std::vector<std::string> &columns)
{
    std::string cols, marks;
    for (const std::string &c : columns) {
        cols += (cols.empty() ? "" : ", ") + c;
        marks += marks.empty() ? "?" : ", ?";
    }
    // A season's file holds a horse twice (before the season and at its end):
    // the later row takes the place of the earlier one, as in the import.
    return "insert or replace into " + table + " (" + cols + ") values (" + marks + ")";
}

// The rows the importer of the kind writes to its main tables, from the file.
Baseline baseline_of(int kind)
{
    using layout::Ancestor;
    using layout::Parent;
    using layout::PastRun;
    using layout::Pedigree;
    using HorseRecord = layout::Horse;
    Baseline b;
    const int size = layout::record_size_of_kind(kind);
    // Fields whose conversion is not a column have no place in the table and are left out.
    auto columns_of = [](std::span<const layout::Field> fields) {
        std::vector<layout::Field> out;
        for (const layout::Field &f : fields)
            if (layout::is_column(f.conv))
                out.push_back(f);
        return out;
    };
    // The same filtered lists supply the column names below and the values in the read loop, which
    // keeps names and values in step.
    const std::vector<layout::Field> horse = columns_of(layout::kHorse.fields),
                                     family = columns_of(layout::kHorseFamily.fields),
                                     past_run = columns_of(layout::kPastRun.fields);
    std::vector<std::string> columns;
    if (kind == 0) {
        for (const layout::Field &f : horse)
            columns.emplace_back(f.name);
        b.sql.push_back(insert_sql("QVHORSE", columns));
        columns.clear();
        for (const layout::Field &f : family)
            columns.emplace_back(f.name);
        b.sql.push_back(insert_sql("QVHORSEFM", columns));
    } else if (kind == 9) {
        // These seven columns come from the key and the enclosing horse record, not from the
        // past-run fields. The row built below must start with its seven values in this same
        // order.
        columns = {"DATAFLG", "RACECD", "UMACD", "KBAMEI", "SYUBOCD", "MKDATE", "NEGAHI"};
        for (const layout::Field &f : past_run)
            columns.emplace_back(f.name);
        b.sql.push_back(insert_sql("QVSEI2", columns));
    } else {
        b.sql.push_back(insert_sql("QVPHORSE", {"UMACD", "FCODE", "MCODE", "MKDATE"}));
        b.sql.push_back(insert_sql("QVPED", {"UMACD", "SEDCD", "KBAMEI", "EBAMEI", "YUNYUF", "SEINEN", "KEIROCD",
                                             "BKESYCD", "FCODE", "MCODE", "MKDATE"}));
    }
    std::FILE *in = std::fopen(files().path[kind].c_str(), "rb");
    std::vector<char> buf(static_cast<std::size_t>(size));
    // Only whole records are taken, so a shorter remainder at the end of the file is ignored. A
    // file that does not open gives no rows.
    while (in && std::fread(buf.data(), 1, buf.size(), in) == buf.size()) {
        const qv::ConstRecord rec(buf.data());
        if (kind == 0) {
            // A horse record becomes two rows, one for statement 0 (QVHORSE) and one for statement
            // 1 (QVHORSEFM).
            Row horse_row, family_row{1, {}};
            for (const layout::Field &f : horse)
                horse_row.values.push_back(field_value(rec, f));
            for (const layout::Field &f : family)
                family_row.values.push_back(field_value(rec, f));
            b.rows.push_back(std::move(horse_row));
            b.rows.push_back(std::move(family_row));
        } else if (kind == 9) {
            for (int k = 0; k < HorseRecord::kPastRuns; ++k) {
                const qv::ConstRecord run = rec.inner<PastRun>(HorseRecord::PAST_RUNS, k);
                // A blank in this byte marks an unused slot, so a record yields between zero and
                // kPastRuns rows.
                if (run.byte(PastRun::BASYOCD) == ' ')
                    continue;
                using layout::RaceKey;
                const qv::ConstRecord key = run.inner<RaceKey>(PastRun::KEY);
                Row r;
                // The race code is place, date and race number joined as text. The date is used a
                // second time as a number, for the last of the seven columns, NEGAHI.
                r.values = {text("0"),
                            text(std::string(key.bytes(RaceKey::PLACE)) + std::string(key.bytes(RaceKey::DATE)) +
                                 std::string(key.bytes(RaceKey::RACE))),
                            text(cut(rec.bytes(HorseRecord::UMACD), false)),
                            text(cut(rec.bytes(HorseRecord::KBAMEI), true)),
                            text(cut(rec.bytes(HorseRecord::SYUBOCD), false)),
                            number(qv::to_int(rec.bytes(HorseRecord::MKDATE))),
                            number(qv::to_int(key.bytes(RaceKey::DATE)))};
                for (const layout::Field &f : past_run)
                    r.values.push_back(field_value(run, f));
                b.rows.push_back(std::move(r));
            }
        } else {
            namespace pd = layout::pedigree;
            const int mkdate = qv::to_int(rec.bytes(Pedigree::MKDATE));
            // The horse code of entry e. Entries 0 and 1 supply FCODE and MCODE of the horse's own
            // row.
            auto code = [&](int e) { return cut(pd::entry(rec, e).bytes(Ancestor::UMACD), false); };
            b.rows.push_back(
                {0, {text(cut(rec.bytes(Pedigree::UMACD), false)), text(code(0)), text(code(1)), number(mkdate)}});
            // Each entry of the pedigree also becomes a QVPED row, so one record makes kEntries +
            // 1 rows.
            for (int e = 0; e < pd::kEntries; ++e) {
                const qv::ConstRecord entry = pd::entry(rec, e);
                const int gen = pd::generation(e);
                // Only entries of generation 1 are read through the Parent fields. Later
                // generations get an empty text here, and 0 for SEINEN below.
                auto parent = [&](const layout::Field &f, bool trim) {
                    return text(gen == 1 ? cut(entry.bytes(f), trim) : "");
                };
                // An entry names its own sire and dam by their codes only below generation 3; from
                // there on both are empty.
                Row r{1,
                      {text(code(e)), text(std::to_string(gen)), text(cut(entry.bytes(Ancestor::KBAMEI), true)),
                       parent(Parent::EBAMEI, true), text(cut(entry.bytes(Ancestor::YUNYUF), false)),
                       number(gen == 1 ? qv::to_int(entry.bytes(Parent::SEINEN)) : 0), parent(Parent::KEIROCD, false),
                       parent(Parent::BKESYCD, false), text(gen < 3 ? code(pd::sire_of(e)) : ""),
                       text(gen < 3 ? code(pd::dam_of(e)) : ""), number(mkdate)}};
                b.rows.push_back(std::move(r));
            }
        }
    }
    if (in)
        std::fclose(in);
    return b;
}

void BM_BareInsert(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    // Reading and converting happen once, before the loop, and are not timed. The rows also have
    // to outlive each step, since their texts are bound without a copy.
    const Baseline b = baseline_of(kind);
    for (auto _ : state) {
        state.PauseTiming();
        std::string path = fresh_database("bare.db");
        // The importer lets go of the new file before SQLite opens it directly. The open flags do
        // not include creation, so the file must exist by now.
        QVB_end();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const bool floor = state.range(1) == 1;
        bench::baseline_settings(db, floor);
        std::vector<sqlite3_stmt *> st(b.sql.size(), nullptr);
        for (std::size_t i = 0; i < st.size(); ++i)
            if (sqlite3_prepare_v2(db, b.sql[i].c_str(), -1, &st[i], nullptr) != SQLITE_OK)
                state.SkipWithError(sqlite3_errmsg(db));
        state.ResumeTiming();
        // A single transaction covers all the rows, so the cost of committing is paid once and not
        // for each insert.
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        for (const Row &r : b.rows) {
            sqlite3_stmt *s = st[static_cast<std::size_t>(r.table)];
            for (std::size_t c = 0; c < r.values.size(); ++c) {
                const Value &v = r.values[c];
                // SQLite counts parameters from 1, so the value at index 0 goes to parameter 1.
                int n = static_cast<int>(c) + 1;
                if (v.is_int)
                    sqlite3_bind_int(s, n, v.number);
                else
                    sqlite3_bind_text(s, n, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
            }
            if (sqlite3_step(s) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            // A statement must be reset before it can be bound again for the next row.
            sqlite3_reset(s);
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        // Index building counts towards the floor figure, as it does in the importer's first
        // registration.
        if (floor)
            bench::build_floor_indexes(db);
        state.PauseTiming();
        // The statements are finalized first, because sqlite3_close refuses to close a connection
        // that still has some open.
        for (sqlite3_stmt *s : st)
            sqlite3_finalize(s);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    // A horse record costs two inserts here but counts as one, so the rate is not one of rows.
    record_rate(state, files().records[kind]); // records of the file, as the imports count them
}

// Wall-clock time is used so that waiting for the disk counts, which CPU time would leave out.
BENCHMARK(BM_ImportFresh)->Arg(0)->Arg(9)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportExisting)->Arg(0)->Arg(9)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportFirstRegistration)
    ->Arg(0)
    ->Arg(9)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// Second argument 0: the importer's connection settings; 1: the bulk-load floor.
BENCHMARK(BM_BareInsert)->ArgsProduct({{0, 9, 6}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Keeps the measured rates so that print_rates can set them side by side for each kind.
    bench::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::print_rates(reporter, {0, 9, 6});
    // Comes after the last benchmark, as they all read these files.
    fs::remove_all(files().dir);
    benchmark::Shutdown();
    return 0;
}
