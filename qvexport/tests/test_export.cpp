// qvexport end to end: the options refused with their reasons, bad input
// refused with exit code 2 and nothing written, and the real race days of
// ../shared/realdata exported in every format and read back by Python's
// sqlite3, csv and openpyxl modules against the lookups.
#include "qvexport/qvexport.h"
#include "qvexport/sink.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/register_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace qv::exporter;
using rm = qv::base::rec::racermrec;
using rh = qv::base::rec::racerhrec;

// The literals become std::string here through the iterator-range constructor; two pointers into
// the list do not convert to strings themselves, so the braces do not make a two-element vector.
std::vector<std::string> args_of(std::initializer_list<const char *> a) { return {a.begin(), a.end()}; }

TEST(ExportOptions, FaultsNameTheArgument)
{
    struct Case {
        const char *name;
        std::vector<std::string> args;
        // A part of the message that has to appear; the wording round it is free to change.
        const char *says;
    };
    // The two day cases fail differently: 2026013 has seven digits, while 20260230 has the right
    // eight but names no calendar day. The reversed case uses two good days, so that their order
    // alone is at fault.
    const Case cases[] = {
        {"no format", args_of({"out.db"}), "no --format"},
        {"bad format", args_of({"--format", "json", "o"}), "--format json"},
        {"no out", args_of({"--format", "csv"}), "no OUT"},
        {"bad date", args_of({"--from", "2026013", "--format", "csv", "o"}), "--from 2026013"},
        {"not a day", args_of({"--to", "20260230", "--format", "csv", "o"}), "--to 20260230"},
        {"reversed", args_of({"--from", "20260301", "--to", "20260201", "--format", "csv", "o"}),
         "--from 20260301 is after --to 20260201"},
        {"bad table", args_of({"--tables", "races,laps", "--format", "csv", "o"}), "no table \"laps\""},
        {"root and db", args_of({"--root", "r", "--db", "d", "--format", "csv", "o"}), "--root and --db"},
        {"excel for sqlite", args_of({"--excel", "--format", "sqlite", "o"}), "--excel"},
        {"bad bet", args_of({"--simulation", "1", "--bet", "show", "--format", "csv", "o"}), "--bet show"},
        {"two outs", args_of({"--format", "csv", "a", "b"}), "more than one OUT"},
    };
    for (const Case &c : cases) {
        // Fresh options for each case, so that what one command line set cannot carry over into
        // the next.
        ExportOptions o;
        std::string fault = parse_arguments(c.args, o);
        EXPECT_NE(fault.find(c.says), std::string::npos) << c.name << ": " << fault;
    }
    ExportOptions o;
    EXPECT_EQ(parse_arguments(args_of({"--tables", "payouts,races", "--format", "xlsx", "x.xlsx"}), o), "");
    // The tables keep the order of the command line, payouts before races.
    EXPECT_EQ(o.tables, (std::vector<std::string>{"payouts", "races"}));
}

TEST(ExportDocs, TablesAreTheProgramsOwn)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/docs/qvexport.md", std::ios::binary);
    std::string doc((std::istreambuf_iterator<char>(in)), {});
    const std::string marker = "holds this part equal to the program.\n\n";
    const std::size_t at = doc.find(marker);
    // Without the marker the test has to stop: npos plus the marker's length would wrap round to a
    // small offset, and the comparison below would start somewhere in the prose. A document that
    // could not be opened ends here too, as an empty string.
    ASSERT_NE(at, std::string::npos) << "docs/qvexport.md lost its marker";
    // Whatever follows the marker, down to the last byte of the file, has to equal the generated
    // text, so prose can be added above the marker but not after the tables.
    EXPECT_EQ(doc.substr(at + marker.size()), tables_markdown())
        << "regenerate the tables of docs/qvexport.md with qvexport --columns";
}

TEST(ExportTexts, UndecodableBytesBecomeReplacementsAndAreCounted)
{
    Utf8Texts texts;
    EXPECT_EQ(texts.convert("abc"), "abc");
    // (the UTF-8 of テスト as escapes: literals here are CP932)
    EXPECT_EQ(std::string(texts.convert("\x83\x65\x83\x58\x83\x67")), "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");
    std::string bad = "A\x85"; // a lead byte without its trail byte
    EXPECT_NE(std::string(texts.convert(bad)).find("\xEF\xBF\xBD"), std::string::npos);
    // The count runs over the life of the converter, so the two good texts before must have added
    // nothing to it.
    EXPECT_EQ(texts.undecodable(), 1);
}

TEST(ExportWriters, AnUnfinishedWorkbookIsNotWritten)
{
    // A workbook given up midway (the export failed) was written when its
    // writer was destroyed, after the export had removed its file.
    const fs::path dir = qv::test::scratch_dir("qvexport_unfinished");
    TableSpec t;
    t.name = "races";
    t.columns.assign(ZTidy::race_columns().begin(), ZTidy::race_columns().end());
    ZTidyRow row(t.columns.size());
    // Race codes are 12 digits: place 05, day 20260426 and race 11 here, written as place, year,
    // month and day, race.
    row[0].set_text("052026042611");
    {
        // The sink goes out of scope without finish(), which is how a failed export leaves it; the
        // check after the block then sees what its destructor did.
        std::unique_ptr<TableSink> sink = make_xlsx_sink((dir / "given_up.xlsx").string());
        ASSERT_TRUE(sink->begin({t}));
        ASSERT_TRUE(sink->add_row(0, row));
    }
    EXPECT_FALSE(fs::exists(dir / "given_up.xlsx")) << "an unfinished workbook was written";
    fs::remove_all(dir);
}

// Runs qvexport's job and keeps what it printed.
struct Outcome {
    // Starts as a value none of the tests expect, so that a run which set no code cannot pass for
    // a success or a refusal.
    int code = -1;
    std::string summary, errors;
};
// Parses and runs as the program would, but in this process. A command line that does not parse
// gives code 2 with the fault as the error text, and the export is not started.
Outcome run(std::vector<std::string> args)
{
    Outcome r;
    ExportOptions o;
    std::string fault = parse_arguments(args, o);
    if (!fault.empty()) {
        r.code = 2;
        r.errors = fault;
        return r;
    }
    o.quiet = true;
    char *s = nullptr, *e = nullptr;
    std::size_t sn = 0, en = 0;
    // These streams write to memory that grows as needed. The pointers and sizes are filled in
    // when a stream is flushed or closed.
    std::FILE *summary = open_memstream(&s, &sn), *errors = open_memstream(&e, &en);
    r.code = run_export(o, nullptr, summary, errors);
    // Both streams have to be closed before s and e are read, since closing is what completes the
    // buffers. The buffers then belong to the caller, hence the two calls of free() below.
    std::fclose(summary);
    std::fclose(errors);
    r.summary = s;
    r.errors = e;
    std::free(s);
    std::free(e);
    return r;
}

// Runs a script and returns all it printed. The script goes through a file, which spares it any
// shell quoting, and standard error is joined to the output, so a Python traceback shows up in the
// failed comparison of the test.
std::string python(const std::string &script)
{
    // The process number in the name keeps test processes that run side by side from overwriting
    // each other's script.
    fs::path file = fs::path(::testing::TempDir()) / ("qvexport_check_" + std::to_string(::getpid()) + ".py");
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the interpreter starts.
    std::ofstream(file) << script;
    std::string out;
    std::FILE *p = popen((std::string(QV_PYTHON3) + " " + file.string() + " 2>&1").c_str(), "r");
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
        out.append(buffer, n);
    pclose(p);
    fs::remove(file);
    return out;
}

class BadInput : public ::testing::Test {
protected:
    void SetUp() override { dir = qv::test::scratch_dir("qvexport_bad"); }
    void TearDown() override { fs::remove_all(dir); }
    // Nothing but the given names in the folder.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry &e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // A directory iterator gives names in no set order; sorted, two listings can be compared
        // directly.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

TEST_F(BadInput, EachIsRefusedWithItsReasonAndNothingWritten)
{
    std::ofstream(dir / "text.mdb") << "not a database at all";
    // The length is given because the text holds zero bytes, at which a plain literal would be cut
    // off: 4 bytes, the 15 of the name and a closing zero make 20.
    std::ofstream(dir / "access.mdb", std::ios::binary) << std::string("\0\1\0\0Standard Jet DB\0", 20);
    sqlite3 *db = nullptr;
    sqlite3_open((dir / "other.mdb").c_str(), &db);
    // A sound SQLite file with a table of someone else's: it passes the look at its first bytes,
    // so the refusal has to come from the check for the race tables.
    sqlite3_exec(db, "create table notes (a text)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Our tables of an older form: the result table of a race day lacks a
    // later column.
    const std::string old = (dir / "old.mdb").string();
    ASSERT_EQ(QVB_mk_DBfile(old.c_str()), 1);
    ASSERT_EQ(QVB_start(old.c_str()), 1);
    ASSERT_EQ(QVB_mk_table(), 1);
    const std::vector<fs::path> days = qv::datagen::real_race_days();
    if (!days.empty()) {
        ASSERT_TRUE(qv::datagen::register_folder(days.front(), true));
    }
    // The library's session ends before a plain SQLite handle changes the same file.
    QVB_end();
    sqlite3_open(old.c_str(), &db);
    // The file stays valid SQLite and QVSEI1 stays in it, less one column, so a check for the
    // table's name alone would not notice the difference.
    EXPECT_EQ(sqlite3_exec(db, "alter table QVSEI1 drop column TRENHAI3", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    struct Case {
        const char *name;
        std::vector<std::string> args;
        const char *says;
    };
    // The output is aimed at the folder of the inputs, so that a finished or half-written file
    // would show up in files().
    const std::string out = (dir / "out.sqlite").string();
    const Case cases[] = {
        {"missing root", {"--root", (dir / "nowhere").string(), "--format", "sqlite", out}, "no installation"},
        {"root without a database", {"--root", dir.string(), "--format", "sqlite", out}, "no race database"},
        {"missing file", {"--db", (dir / "none.mdb").string(), "--format", "sqlite", out}, "no database file"},
        {"not sqlite", {"--db", (dir / "text.mdb").string(), "--format", "sqlite", out}, "not an SQLite file"},
        {"access", {"--db", (dir / "access.mdb").string(), "--format", "sqlite", out}, "Access database"},
        {"not ours", {"--db", (dir / "other.mdb").string(), "--format", "sqlite", out}, "no race tables"},
        {"old form", {"--db", (dir / "old.mdb").string(), "--format", "sqlite", out}, days.empty() ? "" : "older form"},
    };
    // Taken once all the input files exist. Each case is compared with this same listing, so a
    // file left by one case fails that case and those after it.
    const std::vector<std::string> before = files();
    for (const Case &c : cases) {
        Outcome r = run(c.args);
        // Code 2 means the input or the command line was refused; a write that fails midway gives
        // 1, as AFailedWriteLeavesNoFile expects.
        EXPECT_EQ(r.code, 2) << c.name;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.name << ": " << r.errors;
        EXPECT_EQ(files(), before) << c.name;
    }
}

// The real race days registered once into a database of the suite.
class RealData : public ::testing::Test {
protected:
    // Called once before the first test of the suite, so the tests share one database and
    // registering the days is paid for once. A test that needs damaged data therefore works on a
    // copy.
    static void SetUpTestSuite()
    {
        // Leaves dir and db null, which SetUp() takes as the sign to skip and TearDownTestSuite()
        // has to allow for.
        if (qv::datagen::real_race_days().empty())
            return;
        // An installation: its database in dbf/, its user files in data/.
        dir = new fs::path(qv::test::scratch_dir("qvexport_real"));
        fs::create_directories(*dir / "dbf");
        fs::create_directories(*dir / "data");
        db = new std::string((*dir / "dbf" / "zxdb.mdb").string());
        ASSERT_EQ(QVB_mk_DBfile(db->c_str()), 1);
        ASSERT_EQ(QVB_start(db->c_str()), 1);
        ASSERT_EQ(QVB_mk_table(), 1);
        // One run encloses all the days. This call and QVB_end_run() report success as 0, unlike
        // the three calls above, which report it as 1.
        ASSERT_EQ(QVB_begin_run(), 0);
        for (const fs::path &day : qv::datagen::real_race_days())
            ASSERT_TRUE(qv::datagen::register_folder(day, true));
        ASSERT_EQ(QVB_end_run(1), 0);
        QVB_end();
    }
    static void TearDownTestSuite()
    {
        if (dir)
            fs::remove_all(*dir);
        delete dir;
        delete db;
        // Null again, so that a repeated run of the suite in the same process starts from the
        // state SetUpTestSuite() expects.
        dir = nullptr;
        db = nullptr;
    }
    void SetUp() override
    {
        if (!db)
            GTEST_SKIP() << "no real race data";
    }
    // Exports in a format into a fresh name; the path.
    std::string export_as(const std::string &format, const std::string &name, std::vector<std::string> more = {})
    {
        // Each caller needs a name of its own, because an OUT that exists is refused without
        // --force and the folder is shared by the suite.
        std::string out = (*dir / name).string();
        std::vector<std::string> args = {"--db", *db, "--format", format};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(out);
        Outcome r = run(args);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string does not allow. After a failure the path is still returned, and the
        // caller's own checks fail as well.
        EXPECT_EQ(r.code, 0) << r.errors;
        return out;
    }
    // Static because the framework builds a new fixture object for each test, while the database
    // has to outlast them all.
    static fs::path *dir;
    static std::string *db;
};
fs::path *RealData::dir = nullptr;
std::string *RealData::db = nullptr;

// The lookups' own answer, per race: its code, win, place and quinella
// payouts as "type combination yen" lines, and the Japanese names of its
// runners by horse code.
struct LookupRace {
    std::string code, place;
    std::vector<std::string> payouts;
    // The highest win payout of the race, 0 when it has none; used for the count of wins that paid
    // 10,000 yen or more.
    int win_yen_max = 0;
};
// Builds the expected values without the export's writers: lists the races of 2026, then looks
// each one up again by its code for the record with the payout fields. It opens and ends a library
// session of its own.
std::vector<LookupRace> lookup_races(const std::string &db)
{
    std::vector<LookupRace> races;
    EXPECT_EQ(QVB_start_c(db.c_str()), 1);
    qv::Block all(get_race2cmd_nk("TF=20260101&TT=20261231"));
    for (qv::ConstRecord r : qv::Records<const rm>(all)) {
        LookupRace race;
        race.code = r.text(rm::RACECD);
        race.place = qv::cp932_to_utf8(qv::venue_name(r.inner<qv::RaceCode>(rm::RACECD).number(qv::RaceCode::PLACE)));
        qv::Block one(get_race2code_1_ex(race.code.c_str(), 1));
        qv::ConstRecord res(one.record(0));
        // A win or place field is the horse number in 2 digits and the yen in 6: "07000350"
        // becomes "win 7 350". Horse number 0 marks a field not in use, which gives no line.
        auto single = [&](const char *type, qv::Field f) {
            std::string_view e = res.bytes(f);
            if (qv::to_int(e.substr(0, 2)) == 0)
                return;
            int yen = qv::to_int(e.substr(2, 6));
            race.payouts.push_back(qv::format("%s %d %d", type, qv::to_int(e.substr(0, 2)), yen));
            if (std::string(type) == "win")
                race.win_yen_max = std::max(race.win_yen_max, yen);
        };
        for (qv::Field f : {rm::THAI1, rm::THAI2, rm::THAI3})
            single("win", f);
        for (qv::Field f : {rm::HHAI1, rm::HHAI2, rm::HHAI3, rm::HHAI4, rm::HHAI5})
            single("place", f);
        // A quinella field is two horse numbers of 2 digits and the yen in 7: "03110001250"
        // becomes "quinella 3-11 1250". The numbers lose their leading zeros, as they must to
        // match the exported combination.
        for (qv::Field f : {rm::UHAI1, rm::UHAI2, rm::UHAI3}) {
            std::string_view e = res.bytes(f);
            if (qv::to_int(e.substr(0, 2)) == 0)
                continue;
            race.payouts.push_back(qv::format("quinella %d-%d %d", qv::to_int(e.substr(0, 2)),
                                              qv::to_int(e.substr(2, 2)), qv::to_int(e.substr(4, 7))));
        }
        races.push_back(race);
    }
    QVB_end();
    return races;
}

// Runs a query and returns each row as one string, its columns joined by "|". A null column reads
// as empty text, so the two cannot be told apart in the result.
std::vector<std::string> column_strings(const std::string &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    // Opened read-only, so that a missing file makes the query fail; a plain open would create an
    // empty database in its place.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    std::vector<std::string> rows;
    // The statement is null when the query did not prepare; the failure is already recorded, and
    // the result is then an empty list.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const unsigned char *t = sqlite3_column_text(s, i);
            row += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char *>(t) : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

TEST_F(RealData, SqliteHoldsEveryRaceAndRunnerAndThePayoutsOfTheLookups)
{
    const std::string out = export_as("sqlite", "real.sqlite");
    // The two counts belong to the shared race days. They recur in the CSV, workbook, names and
    // simulation tests, so a change of that data has to be carried through them all.
    EXPECT_EQ(python("import sqlite3\nc = sqlite3.connect('" + out +
                     "')\nprint(c.execute('select count(*) from races').fetchone()[0],"
                     " c.execute('select count(*) from runners').fetchone()[0])\n"),
              "738 10404\n");
    // Payout lines by race code. A row reads "062026041110|win 7 350": the code fills positions 0
    // to 11, the bar is at 12, and the line to compare starts at 13.
    std::map<std::string, std::vector<std::string>> exported;
    for (const std::string &row :
         column_strings(out, "select race_code, bet_type || ' ' || combination || ' ' || yen from payouts where "
                             "bet_type in ('win', 'place', 'quinella')"))
        exported[row.substr(0, 12)].push_back(row.substr(13));
    const std::vector<LookupRace> races = lookup_races(*db);
    ASSERT_EQ(races.size(), 738u);
    // A copy of each race, since its payouts are sorted below while the list is used again for the
    // join.
    for (LookupRace r : races) {
        // A race with no exported payouts gets an empty list here, so missing rows show as a
        // difference and are not passed over.
        std::vector<std::string> got = exported[r.code];
        // Both sides are sorted because the query sets no order and the lookups give the order of
        // the record's fields.
        std::sort(got.begin(), got.end());
        std::sort(r.payouts.begin(), r.payouts.end());
        EXPECT_EQ(got, r.payouts) << r.code;
    }

    // The analysts' join, against the same figure from the lookups.
    std::map<std::string, int> expected;
    for (const LookupRace &r : races)
        if (r.win_yen_max >= 10000)
            ++expected[r.place];
    std::vector<std::string> want;
    // The map runs through the places in byte order, which is also how SQLite sorts text by
    // default, so the lists can be compared without sorting.
    for (const auto &[place, n] : expected)
        want.push_back(place + "|" + std::to_string(n));
    std::vector<std::string> got =
        column_strings(out, "select place, count(*) from races join payouts using (race_code) where bet_type='win' "
                            "and yen >= 10000 group by place order by place");
    EXPECT_EQ(got, want);
    // Two empty lists would be equal as well; this makes sure the join found something.
    EXPECT_FALSE(got.empty());

    // A dead heat for third: four place rows, two runners placed third.
    EXPECT_EQ(column_strings(out, "select count(*) from payouts where race_code='062026041110' and "
                                  "bet_type='place'"),
              std::vector<std::string>{"4"});
    EXPECT_EQ(column_strings(out, "select count(*) from runners where race_code='062026041110' and "
                                  "finish_position=3"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(column_strings(out, "select count(*) from readme where table_name='runners'").size(), 1u);
}

TEST_F(RealData, JapaneseNamesRoundTripToTheDatabaseBytes)
{
    const std::string out = export_as("sqlite", "names.sqlite", {"--tables", "runners"});
    std::map<std::string, std::string> exported;
    // The key is the 12 characters of the race code and the 7 of the horse code, 19 in all. The
    // bar follows at 19 and the name starts at 20.
    for (const std::string &row : column_strings(out, "select race_code || horse_code, horse_name from runners"))
        exported[row.substr(0, 19)] = row.substr(20);
    ASSERT_EQ(QVB_start_c(db->c_str()), 1);
    qv::Block runners(get_race22cmd("negahi+>>I=20260101&negahi+<<I=20261231"));
    // The records are read after the session has ended, so the loop relies on the block alone and
    // not on an open database.
    QVB_end();
    int compared = 0;
    for (qv::ConstRecord r : qv::Records<const rh>(runners)) {
        std::string key = r.text(rh::RACECD) + r.text(rh::UMACD);
        // Fatal, because the lookup below by operator[] would quietly add an empty name for a
        // missing key.
        ASSERT_EQ(exported.count(key), 1u) << key;
        // Compared as CP932, the form the database holds. A character replaced on the way out
        // could not turn back into its original bytes.
        EXPECT_EQ(qv::utf8_to_cp932(exported[key]), r.text(rh::KBAMEI)) << key;
        ++compared;
    }
    // A loop over an empty block would pass without comparing anything, hence the count.
    EXPECT_EQ(compared, 10404);
}

TEST_F(RealData, CsvReadsBackWithPythonsCsvModule)
{
    for (bool excel : {false, true}) {
        const std::string out = export_as("csv", excel ? "excel" : "plain",
                                          excel ? std::vector<std::string>{"--excel"} : std::vector<std::string>{});
        // The utf-8-sig decoding drops a byte order mark when there is one and accepts a file
        // without, so one script serves both forms. Read as plain UTF-8, the mark would stick to
        // the first heading and race_code would not be found.
        std::string script = "import csv\nfor t in ('races', 'runners'):\n"
                             "    with open('" +
                             out +
                             "/' + t + '.csv', newline='', encoding='utf-8-sig') as f:\n"
                             "        rows = list(csv.DictReader(f))\n"
                             "    print(t, len(rows), rows[0]['race_code'])\n";
        EXPECT_EQ(python(script), "races 738 032026020701\nrunners 10404 032026020701\n") << out;
        std::ifstream in(out + "/races.csv", std::ios::binary);
        std::string head(3, '\0');
        in.read(head.data(), 3);
        // The mark and the carriage returns are expected with --excel alone; without it the file
        // starts directly with the first heading.
        EXPECT_EQ(head == "\xEF\xBB\xBF", excel);
        std::string line;
        std::getline(in, line);
        // getline() stops at the line feed and drops it, so a line that ended in CR LF still has
        // its CR at the end.
        EXPECT_EQ(!line.empty() && line.back() == '\r', excel);
    }
}

TEST_F(RealData, XlsxOpensWithOpenpyxlWithTheSameCounts)
{
    const std::string out = export_as("xlsx", "real.xlsx", {"--tables", "races,runners,payouts"});
    // Row 1 holds the headings, so max_row is one more than the number of rows, and row 2 is the
    // first race. Calling date() works when the cell comes back as a real date and not as text;
    // the type printed last shows that the payout column holds numbers.
    std::string script = "import openpyxl\nb = openpyxl.load_workbook('" + out +
                         "', read_only=True)\n"
                         "print(b.sheetnames)\n"
                         "for t in ('races', 'runners'):\n"
                         "    print(t, b[t].max_row - 1)\n"
                         "r = next(b['races'].iter_rows(min_row=2, max_row=2, values_only=True))\n"
                         "print(r[1].date().isoformat(), r[2])\n"
                         "p = next(b['payouts'].iter_rows(min_row=2, max_row=2, values_only=True))\n"
                         "print(type(p[3]).__name__)\n";
    // The readme sheet comes first although --tables did not name it. The venue name is converted
    // because the program keeps it in CP932 while Python prints UTF-8.
    EXPECT_EQ(python(script), "['readme', 'races', 'runners', 'payouts']\nraces 738\nrunners 10404\n2026-02-07 " +
                                  qv::cp932_to_utf8(qv::venue_name(3)) + "\nint\n");
}

TEST_F(RealData, AnOutThatExistsIsKeptUnlessForced)
{
    const std::string out = (*dir / "kept.sqlite").string();
    std::ofstream(out) << "mine";
    Outcome r = run({"--db", *db, "--format", "sqlite", out});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.errors.find("--force"), std::string::npos);
    std::ifstream in(out);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "mine");
    // The same path once more, this time with --force: the foreign text file has to give way to a
    // database that can be queried.
    EXPECT_EQ(run({"--db", *db, "--format", "sqlite", "--force", "--tables", "races", out}).code, 0);
    EXPECT_EQ(column_strings(out, "select count(*) from races"), std::vector<std::string>{"738"});
}

TEST_F(RealData, AFailedWriteLeavesNoFile)
{
    // The folder of OUT is missing: the writer fails before its first row
    // and leaves nothing; the error names the file.
    const fs::path out = *dir / "missing" / "x.sqlite";
    Outcome r = run({"--db", *db, "--format", "sqlite", out.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.errors.find("nothing was written"), std::string::npos) << r.errors;
    // The export must not create the missing folder on its own account.
    EXPECT_FALSE(fs::exists(out.parent_path()));
    // Looks through the shared folder for temporary files, whose names contain ".part-"; one left
    // behind by an earlier test's export would be found here too.
    for (const fs::directory_entry &e : fs::directory_iterator(*dir))
        EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
}

TEST_F(RealData, UndecodableTextIsWrittenWithReplacementsAndCounted)
{
    // A copy of the database whose first runner's name holds a byte CP932
    // does not know.
    const fs::path copy = *dir / "damaged.mdb";
    fs::copy_file(*db, copy, fs::copy_options::overwrite_existing);
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(copy.c_str(), &handle), SQLITE_OK);
    // In CP932 the bytes 83 41 are U+30A2 and FF stands for nothing. The cast stores them as text
    // without any check. The smallest rowid picks a single runner, so exactly one text is damaged.
    EXPECT_EQ(sqlite3_exec(handle,
                           "update QVSEI2 set KBAMEI = cast(X'8341FF' as text) where rowid = (select min(rowid) from "
                           "QVSEI2)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    const std::string out = (*dir / "damaged_csv").string();
    Outcome r = run({"--db", copy.string(), "--format", "csv", "--tables", "runners", out});
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_NE(r.summary.find("1 texts held bytes that are not CP932"), std::string::npos) << r.summary;
    std::ifstream in(out + "/runners.csv", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("\xE3\x82\xA2\xEF\xBF\xBD"), std::string::npos) << "the name: U+30A2 then U+FFFD";
    // The damaged name must not cost its row: all the runners are still there and the file still
    // decodes as strict UTF-8.
    EXPECT_EQ(
        python("import csv\nprint(len(list(csv.DictReader(open('" + out + "/runners.csv', encoding='utf-8')))))\n"),
        "10404\n");
}

TEST_F(RealData, SimulationRowsAddUpToTheSimulationOfAllRaces)
{
    // The favourite's theory stored in the installation, simulated for the
    // win over every race in one run and exported race by race.
    ZTheory favourite;
    favourite.settitle("一番人気");
    favourite.additem(79, 100, 0, 0);
    ZKaishuTotal whole;
    int code = 0;
    {
        // The model lives in a block of its own and is shut down with term() before run_export()
        // opens the same installation.
        ZHorseDB model;
        ASSERT_TRUE(model.init(qv::utf8_to_cp932((*dir / "data").string() + "/")));
        find_prev_wnd(2);
        _tagTHEORYREC record = favourite.getrecord();
        record.code = -1;
        ASSERT_EQ(set_theory(&record, 0), 0);
        // set_theory() puts the code it stored the theory under into the record; it is read back
        // here because --simulation selects the theory by that code.
        code = record.code;
        std::string codes;
        qv::Block races(get_race2cmd_nk("TF=20260101&TT=20261231"));
        // The codes are packed with nothing between them, 12 bytes each, so the number of races is
        // the length divided by 12: 738 races make 8,856 bytes.
        for (qv::ConstRecord r : qv::Records<const rm>(races))
            codes.append(r.bytes(rm::RACECD));
        ZTheoryOption options[5];
        ZTheoryResult::defaultoptions(options);
        ZKaishu k(&model);
        ASSERT_EQ(k.exec(&favourite, 3, options, static_cast<int>(codes.size() / 12), codes.c_str()), 0);
        // Copied out, because the simulation object and the model are gone when the figures are
        // compared.
        whole = k.gettotal();
        model.term();
    }
    const std::string out = (*dir / "simulation").string();
    // Names the installation by --root and not the file by --db, since the theory was stored
    // through the model set up on this installation.
    Outcome r =
        run({"--root", dir->string(), "--simulation", std::to_string(code), "--bet", "win", "--format", "csv", out});
    ASSERT_EQ(r.code, 0) << r.errors;
    // Prints three lines: the sums over the race rows, the same figures from the totals file, and
    // whether each rate lies within its bounds. The hit rate may equal its upper bound but not its
    // lower one.
    std::string script = "import csv\n"
                         "rows = list(csv.DictReader(open('" +
                         out +
                         "/simulation.csv', encoding='utf-8')))\n"
                         "t = list(csv.DictReader(open('" +
                         out +
                         "/simulation_totals.csv', encoding='utf-8')))[0]\n"
                         "print(len(rows), sum(int(x['bought']) for x in rows), sum(int(x['hit']) for x in rows),"
                         " sum(int(x['stake_yen']) for x in rows), sum(int(x['return_yen']) for x in rows))\n"
                         "print(t['races_bought'], t['races_hit'], t['stake_yen'], t['return_yen'], t['bet_type'])\n"
                         "f = lambda k: float(t[k])\n"
                         "print(f('recovery_low') < f('recovery_rate') < f('recovery_high'),"
                         " f('hit_rate_low') < f('hit_rate') <= f('hit_rate_high'))\n";
    // Hits, stake and return of the single run. One string serves for both printed lines, so the
    // rows and the totals are held to the same figures.
    const std::string sums = qv::format("%d %lld %lld", whole.tekicnt, static_cast<long long>(whole.kingaku),
                                        static_cast<long long>(whole.haito));
    // There is a row for each of the 738 races, bought or not; the number bought is the sum of
    // that column and may be smaller.
    EXPECT_EQ(python(script), qv::format("738 %d ", whole.racecnt) + sums + "\n" + qv::format("%d ", whole.racecnt) +
                                  sums + " win\n" + "True True\n");
    // Makes sure the comparison covered a real simulation and not one that bought next to nothing.
    EXPECT_GT(whole.racecnt, 700);
}

} // namespace
