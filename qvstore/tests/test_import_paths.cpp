// The fast paths of registration store what the plain path stores: the
// updates of changed columns only, archives of several files in one
// transaction, and the first registration loaded into a new file; and a
// failed file inside an archive, or a crash during a load, loses nothing.
#include "qvstore/tests/import_test_util.h"
#include "qvstore/import/layouts/horse.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>

using namespace qv::test;
namespace fs = std::filesystem;

namespace {

// Two small seasons over one population, written once for every test.
struct Files {
    fs::path dir;
    std::vector<fs::path> season_folders, day_folders;
};

const Files &files()
{
    static const Files f = [] {
        Files out;
        out.dir = qv::test::scratch_dir("paths_files_");
        qv::datagen::SeasonOptions o;
        o.race_days = 6;
        o.meetings_per_day = 2;
        o.rest_min = 2;
        o.rest_max = 5;
        std::vector<qv::datagen::Season> seasons = qv::datagen::make_seasons(o, 2);
        for (std::size_t k = 0; k < seasons.size(); ++k) {
            fs::path base = out.dir / std::to_string(k);
            qv::datagen::write_season(seasons[k], (base / "season").string());
            qv::datagen::write_season(seasons[k], (base / "days").string(), {true, {}});
            out.season_folders.push_back(base / "season");
            std::vector<fs::path> days;
            for (const auto &e : fs::directory_iterator(base / "days"))
                days.push_back(e.path());
            std::sort(days.begin(), days.end());
            out.day_folders.insert(out.day_folders.end(), days.begin(), days.end());
        }
        return out;
    }();
    // Removed at exit, before the files themselves go.
    static const std::unique_ptr<const fs::path, void (*)(const fs::path *)> removal(&f.dir, [](const fs::path *dir) {
        std::error_code ec;
        fs::remove_all(*dir, ec);
    });
    return f;
}

// Registers the folders: each archive in one transaction or each file in its
// own, inside a registration run or not.
void register_folders(const std::vector<fs::path> &folders, bool archives, bool run)
{
    ASSERT_TRUE(!run || QVB_begin_run() == 0);
    for (const fs::path &dir : folders) {
        ASSERT_TRUE(!archives || QVB_begin_archive() == 0);
        for (const qv::datagen::KindWriter &w : qv::datagen::kind_writers()) {
            fs::path p = dir / w.member;
            if (!fs::exists(p))
                continue;
            ASSERT_EQ(QVB_register(w.kind, p.c_str(), nullptr, nullptr), 0) << p << " " << QVB_GetLastErrorText();
            ASSERT_TRUE(w.kind != QVB_DATA_HORSE ||
                        QVB_register(QVB_DATA_HORSE_PAST_RUNS, p.c_str(), nullptr, nullptr) == 0)
                << p;
        }
        ASSERT_TRUE(!archives || QVB_end_archive(1) == 0);
    }
    ASSERT_TRUE(!run || QVB_end_run(1) == 0);
}

// The schema of the file: tables and indexes with their texts.
std::string schema_of(const std::string &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string out;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "select type || ' ' || name || ' ' || ifnull(sql, '') from sqlite_master order by name", -1,
                       &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out += reinterpret_cast<const char *>(sqlite3_column_text(st, 0)) + std::string("\n");
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

class ImportPaths : public ImportTest {
protected:
    // A new database in the test's folder, connected; the one before closed.
    std::string fresh(const std::string &name)
    {
        QVB_end();
        db_path_ = path(name);
        EXPECT_EQ(QVB_mk_DBfile(db_path_.c_str()), 1);
        EXPECT_EQ(QVB_start(db_path_.c_str()), 1);
        EXPECT_EQ(QVB_set_DBcode(), 1);
        return db_path_;
    }
    // cell and count read the file at path from now on, afresh.
    void look_at(const std::string &path)
    {
        db_path_ = path;
        if (reader_) {
            sqlite3_close(reader_);
            reader_ = nullptr;
        }
    }
    // steps(run, in_place) on the plain path, then in a run, in a first
    // registration and in place: the run's tables must equal the plain
    // path's (want), and checks(want) then reads the run's file.
    template <class Steps, class Checks> void against_plain_path(Steps steps, Checks checks)
    {
        for (bool in_place : {false, true}) {
            SCOPED_TRACE(in_place ? "in place" : "a first registration");
            qv::store::imp::set_plain_updates(true);
            const std::string plain = fresh(in_place ? "plain_in_place.db" : "plain_first.db");
            steps(false, in_place);
            qv::store::imp::set_plain_updates(false);
            const std::string want = database_rows(plain);
            const std::string fast = fresh(in_place ? "in_place.db" : "first.db");
            steps(true, in_place);
            EXPECT_TRUE(database_rows(fast) == want) << "the run differs from the plain path";
            look_at(fast);
            checks(want);
        }
    }
};

// Horse 1000001 of family 7000001 with the given name, dam, sire and make date.
qv::datagen::Record horse(const char *name, const char *dam, const char *sire, int mkdate)
{
    qv::datagen::Record r(0);
    r.text("UMACD", "1000001")
        .text("KBAMEI", name)
        .text("MCODE", "7000001")
        .text("MNAME", dam)
        .text("SYUBOCD", sire)
        .num("MKDATE", mkdate);
    return r;
}

} // namespace

TEST_F(ImportPaths, DayByDayInArchivesAndAFirstRegistrationStoreWhatThePlainPathStores)
{
    // The plain path: every file in its own transaction, every column of a
    // replaced row written.
    qv::store::imp::set_plain_updates(true);
    const std::string plain = fresh("plain.db");
    register_folders(files().day_folders, false, false);
    qv::store::imp::set_plain_updates(false);
    QVB_end();
    const std::string want = database_rows(plain);
    ASSERT_NE(want.find("== QVSEI2\n'"), std::string::npos);

    const std::string archives = fresh("archives.db");
    // A first row makes the database non-empty: no load into a new file.
    register_folders({files().day_folders.front()}, true, false);
    register_folders({files().day_folders.begin() + 1, files().day_folders.end()}, true, true);
    QVB_end();
    EXPECT_TRUE(database_rows(archives) == want) << "archives and changed columns differ from the plain path";

    const std::string loaded = fresh("loaded.db");
    register_folders(files().day_folders, true, true);
    QVB_end();
    EXPECT_TRUE(database_rows(loaded) == want) << "the first registration differs from the plain path";
    EXPECT_EQ(schema_of(loaded), schema_of(plain));
    for (const char *suffix : {"-wal", "-journal"})
        EXPECT_FALSE(fs::exists(loaded + suffix) && fs::file_size(loaded + suffix) > 0) << suffix;
}

TEST_F(ImportPaths, FirstRegistrationOfSeasonFilesStoresWhatThePlainPathStores)
{
    qv::store::imp::set_plain_updates(true);
    const std::string plain = fresh("plain.db");
    register_folders(files().season_folders, false, false);
    qv::store::imp::set_plain_updates(false);
    QVB_end();
    const std::string loaded = fresh("loaded.db");
    register_folders(files().season_folders, false, true);
    QVB_end();
    EXPECT_TRUE(database_rows(loaded) == database_rows(plain));
    EXPECT_EQ(schema_of(loaded), schema_of(plain));
    for (const auto &e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".load-"), std::string::npos) << e.path();
}

// A failed file inside an archive is undone alone; the archive's other files
// commit together, their races reported to their own callbacks; a
// rolled-back archive leaves nothing.
TEST_F(ImportPaths, FailedFileOfAnArchiveIsUndoneAlone)
{
    const std::string good1 = file("den1.qv2", {card(key("05", 20030412, 1), 20030410)});
    const std::string good2 = file("den2.qv2", {runner(key("05", 20030412, 1), "1000001", 1, 20030410)});
    std::string cut = card(key("05", 20030412, 2), 20030410).bytes();
    cut.pop_back();
    std::ofstream(path("cut.qv2"), std::ios::binary) << cut;
    ASSERT_EQ(QVB_begin_archive(), 0);
    EXPECT_EQ(QVB_begin_archive(), -1); // one at a time
    EXPECT_EQ(import(5, good1), 0);
    EXPECT_EQ(import(5, path("cut.qv2")), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
    // The last file comes without a callback: the races of the first still
    // go to the callback they were registered with.
    EXPECT_EQ(QVB_register(12, good2.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(count("QVDEN1"), 0);    // nothing committed before the archive ends
    EXPECT_TRUE(calls.races.empty()); // nor reported
    ASSERT_EQ(QVB_end_archive(1), 0);
    EXPECT_EQ(count("QVDEN1"), 1);
    EXPECT_EQ(count("QVDEN2"), 1);
    EXPECT_EQ(calls.races, std::vector<std::string>{"20030412|05|01|01|01"});

    calls = Calls{};
    ASSERT_EQ(QVB_begin_archive(), 0);
    EXPECT_EQ(import(5, file("den1b.qv2", {card(key("05", 20030413, 1), 20030410)})), 0);
    ASSERT_EQ(QVB_end_archive(0), 0);
    EXPECT_EQ(count("QVDEN1"), 1);
    EXPECT_TRUE(calls.races.empty()); // a rolled-back archive reports no race
}

// A crash in the middle of a first registration: the database stays as it
// was (empty, and opens), the half-made load is never taken for it, and the
// next load removes it.
TEST_F(ImportPaths, CrashDuringAFirstRegistrationLeavesTheOldFile)
{
    QVB_end();
    files(); // made before the fork: the child exits without removing what it makes
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        bool ok = QVB_start(db_path_.c_str()) == 1 && QVB_begin_run() == 0 &&
                  QVB_register(5, (files().season_folders.front() / "zol_den1.qv2").c_str(), nullptr, nullptr) == 0;
        std::_Exit(ok ? 0 : 1); // no QVB_end_run, no QVB_end
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int loads = 0;
    for (const auto &e : fs::directory_iterator(dir_)) {
        const std::string name = e.path().filename().string();
        loads += name.rfind(".test.db.load-", 0) == 0 && name.find("-wal") == std::string::npos &&
                 name.find("-shm") == std::string::npos;
    }
    EXPECT_EQ(loads, 1); // the half-made load, beside its log
    ASSERT_EQ(QVB_start(db_path_.c_str()), 1);
    EXPECT_EQ(count("QVDEN1"), 0);
    sqlite3_close(reader_); // alone with the file again: the next run loads
    reader_ = nullptr;
    register_folders({files().season_folders.front()}, false, true);
    EXPECT_GT(count("QVDEN1"), 0);
    for (const auto &e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".load-"), std::string::npos) << e.path();
}

// The write-ahead log is folded in and cut to nothing at the end of a run
// and when the connection closes, even while another program reads.
TEST_F(ImportPaths, WriteAheadLogIsEmptyAfterARunAndAtClose)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db_path_.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_exec(other, "select count(*) from QVSEI1", nullptr, nullptr, nullptr);
    const std::string wal = db_path_ + "-wal";
    ASSERT_EQ(QVB_begin_run(), 0); // not empty for long: the other connection keeps it from a load
    EXPECT_EQ(import(5, (files().season_folders.front() / "zol_den1.qv2").string()), 0);
    EXPECT_GT(fs::file_size(wal), 0u);
    ASSERT_EQ(QVB_end_run(1), 0);
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(import(12, (files().season_folders.front() / "zol_den2.qv2").string()), 0);
    EXPECT_GT(fs::file_size(wal), 0u);
    QVB_end();
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
    sqlite3_close(other);
}

namespace {

// The first `good` records of a horse file, then records whose horse code
// does not read: the file fails (too many bad keys) after its good records
// were written, and is rolled back.
std::string failing_horse_file(const fs::path &from, const std::string &to, int good)
{
    const int size = qv::store::layout::record_size_of_kind(QVB_DATA_HORSE);
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(good));
    std::string bad = bytes.substr(0, static_cast<std::size_t>(size));
    bad.replace(0, 7, "ABCDEFG");
    bytes += bad + bad;
    std::ofstream(to, std::ios::binary) << bytes;
    return to;
}

// The horse codes of a horse file's first records.
std::vector<std::string> horses_of(const fs::path &file, int n)
{
    const int size = qv::store::layout::record_size_of_kind(QVB_DATA_HORSE);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    std::string rec(static_cast<std::size_t>(size), 0);
    while (static_cast<int>(out.size()) < n && in.read(rec.data(), size))
        out.push_back(rec.substr(0, 7));
    return out;
}

} // namespace

// Inside a run the importers answer repeated rows from what the run stored;
// that memory must never outlive a change it did not make: days out of order
// (a make date between two others), a day filed twice, a file that failed
// after writing, rows changed by another program and by another statement on
// the same connection. Each path takes the same steps and must end as the
// plain path does.
TEST_F(ImportPaths, RepeatedRowsInARunAfterChangesAndFailuresStoreWhatThePlainPathStores)
{
    const std::vector<fs::path> &days = files().day_folders;
    ASSERT_EQ(days.size(), 12u);
    const std::vector<std::string> changed = horses_of(days[9] / "zol_uma.qv2", 1000);
    ASSERT_FALSE(changed.empty());
    std::string in_list;
    for (const std::string &h : changed)
        in_list += (in_list.empty() ? "'" : ", '") + h + "'";

    // from_outside: rows changed by another connection, the run over the
    // database in place; else by a statement of the import connection, the
    // run a first registration (loaded into a new file).
    auto steps = [&](const std::string &db, bool archives, bool run, bool from_outside) {
        if (from_outside)
            register_folders({days[0]}, archives, false);
        ASSERT_TRUE(!run || QVB_begin_run() == 0);
        if (!from_outside)
            register_folders({days[0]}, archives, false);
        register_folders({days[1], days[2], days[4], days[3], days[3], days[5], days[6], days[7]}, archives, false);
        const std::string bad = failing_horse_file(days[8] / "zol_uma.qv2", path("bad_uma.qv2"), 8);
        // Inside an archive the failed file is undone to its savepoint.
        ASSERT_TRUE(!archives || QVB_begin_archive() == 0);
        for (int kind : {QVB_DATA_HORSE_PAST_RUNS, QVB_DATA_HORSE}) {
            EXPECT_EQ(QVB_register(kind, bad.c_str(), nullptr, nullptr), -1);
            EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
        }
        ASSERT_TRUE(!archives || QVB_end_archive(1) == 0);
        register_folders({days[8]}, archives, false);
        const std::string in = " where UMACD in (" + in_list + ")";
        const std::string changes[] = {
            "update QVSEI2 set KBAMEI='X', WAKBAN=99" + in + " and DATAFLG='0'",
            "update QVHORSE set KBAMEI='X'" + in,
            "update QVPED set KBAMEI='X' where UMACD in (select FCODE from QVPHORSE" + in + ")",
        };
        sqlite3 *other = nullptr;
        if (from_outside) {
            ASSERT_EQ(sqlite3_open_v2(db.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        }
        for (const std::string &sql : changes) {
            if (other) {
                ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
                EXPECT_GT(sqlite3_changes(other), 0) << sql;
            } else {
                ASSERT_EQ(qv::store::db_exec_once(sql.c_str()), 0) << sql;
                EXPECT_GT(qv::store::db_changes(), 0) << sql;
            }
        }
        if (other)
            sqlite3_close(other);
        else
            ASSERT_EQ(qv::store::db_end_transaction(1), 0);
        register_folders({days.begin() + 9, days.end()}, archives, false);
        ASSERT_TRUE(!run || QVB_end_run(1) == 0);
        QVB_end();
    };
    for (bool from_outside : {true, false}) {
        SCOPED_TRACE(from_outside ? "changed by another program" : "changed on the import connection");
        qv::store::imp::set_plain_updates(true);
        const std::string tag = from_outside ? "outside" : "inside";
        const std::string plain = fresh("plain_" + tag + ".db");
        steps(plain, false, false, from_outside);
        qv::store::imp::set_plain_updates(false);
        const std::string want = database_rows(plain);

        const std::string fast = fresh("fast_" + tag + ".db");
        steps(fast, true, true, from_outside);
        EXPECT_TRUE(database_rows(fast) == want) << "the run differs from the plain path";
    }
}

// Inside a first registration the importers know every key they added and
// probe no other; a key added or moved by another statement on the import
// connection must still be found, as the plain path finds it.
TEST_F(ImportPaths, KeysAddedOrMovedByAnotherStatementAreFoundInARun)
{
    const std::vector<fs::path> &days = files().day_folders;
    ASSERT_EQ(days.size(), 12u);
    const std::vector<std::string> later = horses_of(days[11] / "zol_uma.qv2", 1000);
    ASSERT_GE(later.size(), 2u);
    auto steps = [&](const std::string &db, bool run) {
        (void)db;
        ASSERT_TRUE(!run || QVB_begin_run() == 0);
        register_folders({days[0], days[1]}, true, false);
        // A horse of a later day added, another moved onto a later code (its
        // family row with it).
        const std::string first = "(select min(UMACD) from QVHORSE)";
        const std::string sql[] = {
            "insert or ignore into QVHORSE (UMACD, KBAMEI, MKDATE) values ('" + later[0] + "', 'X', 19000101)",
            "insert or ignore into QVHORSEFM (UMACD, MKDATE) values ('" + later[0] + "', 19000101)",
            "update or ignore QVHORSEFM set UMACD='" + later[1] + "' where UMACD=" + first,
            "update or ignore QVHORSE set UMACD='" + later[1] + "' where UMACD=" + first,
        };
        for (const std::string &s : sql) {
            ASSERT_EQ(qv::store::db_exec_once(s.c_str()), 0) << s;
            EXPECT_EQ(qv::store::db_changes(), 1) << s;
        }
        ASSERT_EQ(qv::store::db_end_transaction(1), 0);
        register_folders({days.begin() + 2, days.end()}, true, false);
        ASSERT_TRUE(!run || QVB_end_run(1) == 0);
        QVB_end();
    };
    qv::store::imp::set_plain_updates(true);
    const std::string plain = fresh("plain.db");
    steps(plain, false);
    qv::store::imp::set_plain_updates(false);
    const std::string want = database_rows(plain);
    const std::string fast = fresh("fast.db");
    steps(fast, true);
    EXPECT_TRUE(database_rows(fast) == want) << "the run differs from the plain path";
}

// The name lists are known to a run too: a name listed by another statement
// is not listed again, and one it removed is listed anew.
TEST_F(ImportPaths, NameListsChangedByAnotherStatementAreFoundInARun)
{
    const std::vector<fs::path> &days = files().day_folders;
    ASSERT_EQ(days.size(), 12u);
    // The dams of a later day's horses, listed by another statement first.
    std::vector<std::string> dams;
    {
        const int size = qv::store::layout::record_size_of_kind(QVB_DATA_HORSE);
        const qv::Field dam = qv::store::layout::Horse::MCODE;
        std::ifstream in(days[11] / "zol_uma.qv2", std::ios::binary);
        std::string rec(static_cast<std::size_t>(size), 0);
        while (dams.size() < 20 && in.read(rec.data(), size))
            dams.push_back(rec.substr(static_cast<std::size_t>(dam.off), static_cast<std::size_t>(dam.width)));
    }
    ASSERT_FALSE(dams.empty());
    auto steps = [&](bool run) {
        ASSERT_TRUE(!run || QVB_begin_run() == 0);
        register_folders({days[0], days[1]}, true, false);
        std::vector<std::string> sql = {
            "delete from QVBANUSILIST where rowid in (select rowid from QVBANUSILIST order by rowid limit 3)",
            "delete from QVHMLIST where rowid in (select rowid from QVHMLIST order by rowid limit 3)"};
        for (const std::string &d : dams)
            sql.push_back("insert into QVHMLIST (UMACD, BAMEI) select '" + d +
                          "', 'X' where not exists (select 1 from QVHMLIST where UMACD = '" + d + "')");
        for (const std::string &s : sql)
            ASSERT_EQ(qv::store::db_exec_once(s.c_str()), 0) << s;
        ASSERT_EQ(qv::store::db_end_transaction(1), 0);
        register_folders({days.begin() + 2, days.end()}, true, false);
        ASSERT_TRUE(!run || QVB_end_run(1) == 0);
        QVB_end();
    };
    qv::store::imp::set_plain_updates(true);
    const std::string plain = fresh("plain.db");
    steps(false);
    qv::store::imp::set_plain_updates(false);
    const std::string want = database_rows(plain);
    const std::string fast = fresh("fast.db");
    steps(true);
    EXPECT_TRUE(database_rows(fast) == want) << "the run differs from the plain path";
}

// Inside a run a horse filed again with other values is decided by the make
// date the run stored for it, and written without reading its row back where
// no index holds a column (a first registration); where indexes stand, its
// changed indexed columns are read and written. Both end as the plain path
// does, the indexes agreeing with the rows.
TEST_F(ImportPaths, AHorseFiledAgainWithOtherValuesInARunStoresWhatThePlainPathStores)
{
    using qv::datagen::Record;
    // As it stands, older with other values (kept), newer with other values,
    // the same again, then renamed by a later file.
    const std::string first = file(
        "first_uma.qv2", {horse("エー", "ハハ", "9000001", 20030410), horse("エー", "ハハ", "9000001", 20030411),
                          horse("ビー", "ハハ", "9000001", 20030401), horse("シー", "別のハハ", "9000002", 20030412),
                          horse("シー", "別のハハ", "9000002", 20030412)});
    const std::string later = file("later_uma.qv2", {horse("ディー", "別のハハ", "9000003", 20030413),
                                                     horse("イー", "ハハ", "9000003", 20030402)});
    const std::string other = file("other_uma.qv2", {Record(0).text("UMACD", "1000002").num("MKDATE", 20030101)});
    auto steps = [&](bool run, bool in_place) {
        if (in_place) { // a row first: the run works in place, the indexes standing
            ASSERT_EQ(import(0, other), 0);
        }
        ASSERT_TRUE(!run || QVB_begin_run() == 0);
        for (const std::string &p : {first, later}) {
            ASSERT_EQ(import(0, p), 0) << QVB_GetLastErrorText();
        }
        ASSERT_TRUE(!run || QVB_end_run(1) == 0);
        QVB_end();
    };
    against_plain_path(steps, [&](const std::string &want) {
        EXPECT_NE(want.find("ディー"), std::string::npos);
        EXPECT_EQ(cell("pragma integrity_check"), "ok");
        EXPECT_EQ(cell("select UMACD from QVHORSE indexed by QVIX_HORSE_KBAMEI where KBAMEI = 'ディー'"), "1000001");
        EXPECT_EQ(cell("select count(*) from QVHORSE indexed by QVIX_HORSE_KBAMEI where KBAMEI = 'シー'"), "0");
        EXPECT_EQ(cell("select UMACD from QVHORSE indexed by QVIX_HORSE_SYUBOCD where SYUBOCD = '9000003'"), "1000001");
        EXPECT_EQ(cell("select MNAME || MKDATE from QVHORSEFM where UMACD = '1000001'"), "別のハハ20030413");
    });
}

// Inside a run a horse written over with other values is remembered as it
// now stands: the next files' repeats of it, older or newer, are answered
// from memory (no refresh statement compares its columns in the engine),
// and another change still writes it over. Both end as the plain path does.
TEST_F(ImportPaths, AHorseWrittenOverInARunIsAnsweredFromMemoryAfter)
{
    using qv::datagen::Record;
    // Added, then written over by a newer record with other values.
    const std::string first = file(
        "first_uma.qv2", {horse("エー", "ハハ", "9000001", 20030410), horse("ビー", "別のハハ", "9000002", 20030420)});
    // The horse as it stands now: older (kept), then newer (its make date).
    const std::string same = file("same_uma.qv2", {horse("ビー", "別のハハ", "9000002", 20030415),
                                                   horse("ビー", "別のハハ", "9000002", 20030425)});
    // The first values again: older (kept), newer (written over), then an
    // older repeat of those.
    const std::string back =
        file("back_uma.qv2", {horse("エー", "ハハ", "9000001", 20030422), horse("エー", "ハハ", "9000001", 20030430)});
    const std::string again = file("again_uma.qv2", {horse("エー", "ハハ", "9000001", 20030428)});
    const std::string other = file("other_uma.qv2", {Record(0).text("UMACD", "1000002").num("MKDATE", 20030101)});
    int refreshes = 0;
    auto count_refreshes = [](unsigned, void *ctx, void *, void *sql) {
        if (std::strstr(static_cast<const char *>(sql), "MKDATE<?"))
            ++*static_cast<int *>(ctx);
        return 0;
    };
    auto steps = [&](bool run, bool in_place) {
        if (in_place) { // a row first: the run works in place, the indexes standing
            ASSERT_EQ(import(0, other), 0);
        }
        ASSERT_TRUE(!run || QVB_begin_run() == 0);
        ASSERT_EQ(import(0, first), 0) << QVB_GetLastErrorText();
        refreshes = 0;
        sqlite3_trace_v2(qv::store::db_handle(), SQLITE_TRACE_STMT, count_refreshes, &refreshes);
        for (const std::string &p : {same, back, again}) {
            ASSERT_EQ(import(0, p), 0) << QVB_GetLastErrorText();
        }
        sqlite3_trace_v2(qv::store::db_handle(), 0, nullptr, nullptr);
        ASSERT_TRUE(!run || QVB_end_run(1) == 0);
        QVB_end();
    };
    against_plain_path(steps, [&](const std::string &want) {
        EXPECT_NE(want.find("20030430"), std::string::npos);
        EXPECT_EQ(refreshes, 0) << "a repeat of the row as written over went to the engine";
        EXPECT_EQ(cell("pragma integrity_check"), "ok");
        EXPECT_EQ(cell("select KBAMEI || MKDATE from QVHORSE where UMACD = '1000001'"), "エー20030430");
        EXPECT_EQ(cell("select MNAME || MKDATE from QVHORSEFM where UMACD = '1000001'"), "ハハ20030430");
    });
}

namespace {

// The rows of the horse tables with their rowids, in rowid order: a row
// written once where the plain path inserts then replaces it must also take
// the place of that insert.
std::string horse_rowids(const std::string &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string out;
    for (const char *table : {"QVHORSE", "QVHORSEFM", "QVHMLIST", "QVBANUSILIST", "QVSEISANLIST"}) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, (std::string("select rowid, * from ") + table + " order by rowid").c_str(), -1, &st,
                           nullptr);
        out += std::string("== ") + table + "\n";
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char *t = sqlite3_column_text(st, i);
                out += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char *>(t) : "NULL");
            }
            out += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

qv::datagen::Record listed_horse(const char *code, const char *name, const char *owner, const char *dam_name,
                                 int mkdate)
{
    qv::datagen::Record r = horse(name, dam_name, "", mkdate);
    r.text("UMACD", code).text("BANUSI", owner).text("SEISAN", owner);
    return r;
}

} // namespace

// A first registration writes a horse filed several times once, with the
// values of its last record that the make-date rule lets through, and in
// the place of its first record; every record keeps its outcome and lists
// its names as the plain path does (a kept record lists none). Horses of
// tied make dates, and a record skipped for its keys, go the usual way.
TEST_F(ImportPaths, AHorseFiledSeveralTimesInAFirstRegistrationStoresWhatThePlainPathStores)
{
    const std::string horses =
        file("several_uma.qv2",
             {listed_horse("1000001", "エー", "馬主イチ", "ハハ", 20030410),
              listed_horse("1000002", "ビー", "馬主ニ", "ハハ", 20030420),
              listed_horse("1000001", "エー旧", "馬主サン", "ハハ", 20030405), // older: kept, lists nothing
              listed_horse("1000003", "シー", "馬主ヨン", "ハハ", 20030401),
              listed_horse("1000001", "エー新", "馬主ゴ", "ハハ", 20030420),
              listed_horse("1000002", "ビー旧", "馬主ロク", "別のハハ", 20030410), // older: kept
              listed_horse("10000X4", "読めない", "馬主ナナ", "ハハ", 20030401),   // skipped
              listed_horse("1000001", "エー新", "馬主ゴ", "ハハ", 20030425),       // as it stood, newer
              listed_horse("1000004", "ディー", "馬主ハチ", "ハハ", 20030415),
              listed_horse("1000004", "ディー別", "馬主キュウ", "ハハ", 20030415), // a tie: the update answer
              listed_horse("1000005", "イー", "馬主ジュウ", "ハハ", 20030401),
              listed_horse("1000003", "シー新", "馬主ジュウイチ", "ハハ", 20030402)});
    const std::string card_file = file("den1.qv2", {card(key("05", 20030412, 1), 20030410)});
    for (bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "in place" : "a first registration");
        auto steps = [&](bool run) {
            calls = Calls{};
            if (in_place) { // another table's row first: the run works in place
                ASSERT_EQ(import(QVB_DATA_RACE_CARD, card_file), 0);
            }
            ASSERT_TRUE(!run || QVB_begin_run() == 0);
            QVB_SetUpdateAnswer(on_answer); // the tie: replace
            ASSERT_EQ(import(QVB_DATA_HORSE, horses), 0) << QVB_GetLastErrorText();
            QVB_SetUpdateAnswer(nullptr);
            EXPECT_EQ(calls.questions, 1);
            ASSERT_TRUE(!run || QVB_end_run(1) == 0);
            QVB_end();
        };
        qv::store::imp::set_plain_updates(true);
        const std::string plain = fresh(in_place ? "plain_in_place.db" : "plain_first.db");
        steps(false);
        qv::store::imp::set_plain_updates(false);
        const std::vector<std::string> want_texts = calls.texts();
        const std::string fast = fresh(in_place ? "in_place.db" : "first.db");
        steps(true);
        EXPECT_TRUE(database_rows(fast) == database_rows(plain)) << "the run differs from the plain path";
        EXPECT_EQ(horse_rowids(fast), horse_rowids(plain));
        EXPECT_EQ(calls.texts(), want_texts);
        look_at(fast);
        EXPECT_EQ(cell("select KBAMEI || MKDATE from QVHORSE where UMACD = '1000001'"), "エー新20030425");
        EXPECT_EQ(cell("select KBAMEI from QVHORSE where UMACD = '1000002'"), "ビー");
        EXPECT_EQ(cell("select KBAMEI from QVHORSE where UMACD = '1000004'"), "ディー別");
        EXPECT_EQ(cell("select group_concat(BANUSI, ',') from (select BANUSI from QVBANUSILIST order by rowid)"),
                  "馬主イチ,馬主ニ,馬主ヨン,馬主ゴ,馬主ハチ,馬主キュウ,馬主ジュウ,馬主ジュウイチ");
        EXPECT_EQ(cell("pragma integrity_check"), "ok");
        EXPECT_EQ(cell("select count(*) from QVHORSE indexed by QVIX_HORSE_KBAMEI where KBAMEI = 'エー新'"), "1");
    }
}

namespace {

// Rewrites the make date of one record of a horse file when the import
// reports its first record: the file changes between its reads.
std::string g_changed_file;
int change_file_at_first_record(int current, int, const char *)
{
    if (current != 1 || g_changed_file.empty())
        return 1;
    std::FILE *f = std::fopen(g_changed_file.c_str(), "r+b");
    if (f) {
        std::fseek(f, 2L * qv::store::layout::Horse::kSize + qv::store::layout::Horse::MKDATE.off, SEEK_SET);
        std::fputs("20030430", f);
        std::fclose(f);
    }
    g_changed_file.clear();
    return 1;
}

} // namespace

// A horse file whose records change while a run imports it (after the
// first bytes of each were read, before a record is read whole) is refused
// whole, with nothing of it stored, rather than mixed.
TEST_F(ImportPaths, AHorseFileChangedWhileARunImportsItStoresNothing)
{
    // The last record, the one the second horse's row ends with, changes
    // once the first horse is imported.
    {
        const std::string horses =
            file("changing_uma.qv2", {listed_horse("1000002", "ビー", "馬主ニ", "ハハ", 20030410),
                                      listed_horse("1000001", "エー", "馬主イチ", "ハハ", 20030410),
                                      listed_horse("1000001", "エー新", "馬主ゴ", "ハハ", 20030420)});
        fresh("changing.db");
        ASSERT_EQ(QVB_begin_run(), 0);
        g_changed_file = horses;
        EXPECT_EQ(QVB_register(QVB_DATA_HORSE, horses.c_str(), change_file_at_first_record, nullptr), -1);
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
        EXPECT_EQ(QVB_end_run(1), 0);
        QVB_end();
        look_at(db_path_);
        EXPECT_EQ(count("QVHORSE"), 0);
        EXPECT_EQ(count("QVBANUSILIST"), 0);
    }
}

namespace {

// Horse `code` named `name` by sire `sire`, with one past run finished in
// place `finish`.
qv::datagen::Record runner(const char *code, const char *name, const char *sire, const char *finish, int mkdate)
{
    qv::datagen::Record r = horse(name, "ハハ", sire, mkdate);
    r.text("UMACD", code);
    r.block("past_run", 0)
        .key(key("05", 20030412, 11, 3, 6))
        .text("TOKU15", "皐月賞")
        .num("KYORI", 2000)
        .num("TOSU", 18)
        .text("CYAKJUN", finish)
        .text("KISYU", "武 豊");
    return r;
}

} // namespace

// Inside a run a past run filed again byte for byte takes its newer make
// date before its block is converted. The record's own columns of the row
// count as its bytes too: a changed block, a renamed horse (the last change
// of one horse) and a new sire (of the other) are written as the plain path
// writes them.
TEST_F(ImportPaths, APastRunFiledAgainAsItStoodTakesItsMakeDateAndAChangeIsWritten)
{
    auto day = [&](const char *name, int mkdate, const char *a_name, const char *b_sire, const char *finish) {
        return file(name, {runner("1000001", a_name, "9000001", finish, mkdate),
                           runner("1000003", "シー", b_sire, finish, mkdate)});
    };
    const std::vector<std::string> days = {
        day("d1_uma.qv2", 20030413, "エー", "9000001", "03"),
        day("d2_uma.qv2", 20030420, "エー", "9000001", "03"), // as they stood: the make date
        day("d3_uma.qv2", 20030427, "エー", "9000001", "01"), // the blocks changed
        day("d4_uma.qv2", 20030504, "ビー", "9000002", "01"), // renamed, another sire
        day("d5_uma.qv2", 20030410, "ビー", "9000002", "01"), // older: kept
        day("d6_uma.qv2", 20030511, "ビー", "9000002", "01"),
    };
    const std::string other =
        file("other_uma.qv2", {qv::datagen::Record(0).text("UMACD", "1000002").num("MKDATE", 20030101)});
    auto steps = [&](bool run, bool in_place) {
        if (in_place) {
            ASSERT_EQ(import(0, other), 0);
        }
        ASSERT_TRUE(!run || QVB_begin_run() == 0);
        for (const std::string &p : days) {
            ASSERT_TRUE(!run || QVB_begin_archive() == 0);
            ASSERT_EQ(import(0, p), 0) << QVB_GetLastErrorText();
            ASSERT_EQ(import(QVB_DATA_HORSE_PAST_RUNS, p), 0) << QVB_GetLastErrorText();
            ASSERT_TRUE(!run || QVB_end_archive(1) == 0);
        }
        ASSERT_TRUE(!run || QVB_end_run(1) == 0);
        QVB_end();
    };
    against_plain_path(steps, [&](const std::string &) {
        EXPECT_EQ(cell("select group_concat(KBAMEI || SYUBOCD || CYAKJUN || MKDATE, ' ') from "
                       "(select * from QVSEI2 order by UMACD)"),
                  "ビー90000010120030511 シー90000020120030511");
    });
}
