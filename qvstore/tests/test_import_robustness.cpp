// Hostile and damaged data files: special files, files cut short, records of
// another kind or with damaged keys, a full disk, another program's write
// lock, and the last error after every call.
#include "qvstore/tests/result_test_util.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv::test;
using qv::datagen::Record;
namespace layout = qv::store::layout;

namespace {

// Ends the test program when a call it guards has not returned in time: a
// hang is a failure, not a test run that never ends.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds)
    {
        ::signal(SIGALRM, [](int) {
            const char text[] = "a data file import did not return in time\n";
            (void)!::write(2, text, sizeof text - 1);
            std::_Exit(3);
        });
        ::alarm(seconds);
    }
    ~Watchdog() { ::alarm(0); }
};

// A record of the kind whose keys are all valid: race n of a day, horse n.
Record good_record(int kind, int n)
{
    Record r(kind);
    const layout::RecordLayout &l = r.layout();
    auto has = [&](const char *name) { return layout::find_field(l, name) != nullptr; };
    char code[16];
    if (l.race_keyed)
        r.key(key("05", 20030412, n % 12 + 1, 3, 6));
    std::snprintf(code, sizeof code, "%07d", 1000000 + n);
    for (const char *name : {"UMACD", "umacd", "SYUBOCD"})
        if (has(name))
            r.text(name, code);
    std::snprintf(code, sizeof code, "%05d", 100 + n);
    for (const char *name : {"BKISYCD", "BKYUSCD"})
        if (has(name))
            r.text(name, code);
    if (has("racecd"))
        r.text("racecd", key("05", 20030412, n % 12 + 1).race_code());
    if (has("MKDATE"))
        r.num("MKDATE", 20030410);
    if (has("KKCOM"))
        r.text("KKCOM", "コメント");
    return r;
}

// The table a kind writes its rows to (kind 99 writes none of its own).
const char *main_table(int kind)
{
    switch (kind) {
    case 0: return "QVHORSE";
    case 1: return "QVSIRE";
    case 2: return "QVJOCKEY";
    case 3: return "QVSTABLE";
    case 4: return "QVSEI1";
    case 5: return "QVDEN1";
    case 6: return "QVPHORSE";
    case 7: return "QVYODDS";
    case 8:
    case 9: return "QVSEI2";
    case 10: return "QVKODDS";
    case 12: return "QVDEN2";
    case 13: return "QVKKCOM";
    case 14: return "QVTOK1";
    case 15: return "QVTOK2";
    default: return nullptr;
    }
}

std::string write_bytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

// Fault: a named pipe blocked for ever in the open, and /dev/zero as a code
// master never returned while its memory grew past gigabytes.
TEST_F(ImportTest, NamedPipeAndDevicesAreRefusedWith1006BeforeTheyAreOpened)
{
    const std::string fifo = path("pipe.qv2");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        int kind;
        std::string path;
    } cases[] = {{5, fifo}, {16, fifo}, {16, "/dev/zero"}, {12, "/dev/zero"}, {4, "/dev/null"}};
    for (const Case &c : cases) {
        Watchdog guard(20);
        qv::store::db_set_last_error(0);
        EXPECT_EQ(import(c.kind, c.path), -1) << c.kind << " " << c.path;
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_OPEN_DATA) << c.kind << " " << c.path;
    }
    EXPECT_TRUE(calls.progress.empty());
}

TEST_F(ImportTest, CodeMasterFileOverItsLimitIs1007)
{
    const std::string p = path("huge.txt");
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, qv::store::imp::kTextFileMax + 1), 0); // sparse: no disk used
    ::close(fd);
    const int before = count("QVBASYO");
    EXPECT_EQ(import(16, p), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
    EXPECT_EQ(count("QVBASYO"), before);
}

// Fault: UBSan found memcpy from a null pointer in the CP932 copy, reached by
// the name lists of every horse without owner or breeder.
TEST_F(ImportTest, HorseWithoutOwnerOrBreederIsListedWithoutUndefinedBehaviour)
{
    char buffer[8] = "x";
    EXPECT_EQ(qv::cp932_copy(buffer, sizeof buffer, std::string_view()), 0u);
    EXPECT_EQ(buffer[0], 0);
    Record horse = good_record(0, 1);
    ASSERT_EQ(import(0, file("uma.qv2", {horse})), 0);
    EXPECT_EQ(cell("select count(*) from QVBANUSILIST where BANUSI=''"), "1");
    EXPECT_EQ(cell("select count(*) from QVSEISANLIST where SEISAN=''"), "1");
}

// Fault: a file whose last record was cut short imported the others and
// reported success; the user never heard of the lost record.
TEST_F(ImportTest, FileCutInsideItsLastRecordIs1007AndStoresNothing)
{
    for (int kind : {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 99}) {
        std::string bytes = good_record(kind, 1).bytes() + good_record(kind, 2).bytes();
        bytes.pop_back(); // the final CR LF (or last byte) missing
        calls = Calls{};
        qv::store::db_set_last_error(0);
        EXPECT_EQ(import(kind, write_bytes(path("cut.qv2"), bytes)), -1) << kind;
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD) << kind;
        EXPECT_NE(std::string(QVB_GetLastErrorText()).find("割り切れません"), std::string::npos) << kind;
        if (const char *table = main_table(kind)) {
            EXPECT_EQ(count(table), 0) << kind;
        }
        EXPECT_TRUE(calls.progress.empty()) << kind;
    }
}

// Fault: a file of more than 2^31 whole records was refused as cut short,
// sending the user after a record that was never missing.
TEST_F(ImportTest, AFileOfTooManyWholeRecordsIsRefusedAsTooManyNotAsCut)
{
    const int kind = 0;
    const long long size = layout::record_size_of_kind(kind);
    const std::string p = path("huge.qv2");
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, (static_cast<long long>(INT_MAX) + 1) * size), 0); // sparse: no disk used
    ::close(fd);
    qv::store::db_set_last_error(0);
    EXPECT_EQ(import(kind, p), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
    const std::string reason = QVB_GetLastErrorText();
    EXPECT_NE(reason.find("多すぎます"), std::string::npos) << reason;
    EXPECT_EQ(reason.find("割り切れません"), std::string::npos) << reason;
    EXPECT_EQ(count(main_table(kind)), 0);
}

// Fault: a code-master file with CR line ends became one row.
TEST_F(ImportTest, CodeMasterLinesEndWithCrLfOrLfOrCr)
{
    for (const char *text : {"05中山\r\n06福島\r\n07新潟", "05中山\n06福島\n07新潟\n", "05中山\r06福島\r07新潟\r",
                             "05中山\r\n06福島\n07新潟\r"}) {
        exec("delete from QVBASYO");
        ASSERT_EQ(import(16, write_bytes(path("basyo.txt"), text)), 0);
        EXPECT_EQ(cell("select group_concat(BASYOCD || NAIYO, ',') from (select * from QVBASYO order by BASYOCD)"),
                  "05中山,06福島,07新潟");
    }
}

// Fault: a race-card runner file registered as race cards gave invented
// races and calendar days, which no good file could ever replace.
TEST_F(ImportTest, FileOfAnotherKindIsRefusedWith1007AndStoresNothing)
{
    // 779 runner records of 743 bytes are exactly 743 race-card records of 779.
    std::vector<Record> runners;
    for (int n = 0; n < 779; ++n)
        runners.push_back(good_record(12, n));
    std::string p = file("den2.qv2", runners);
    EXPECT_EQ(import(5, p), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
    for (const char *table : {"QVDEN1", "QVCALENDER", "QVYEAR"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_TRUE(calls.races.empty());
    // The same file as what it is imports whole.
    EXPECT_EQ(import(12, p), 0);
    EXPECT_EQ(count("QVDEN2"), 779);
}

// Fault: flipped bytes in key fields stored rows under keys such as
// "032\n26020709" and "03202%020707".
TEST_F(ImportTest, RecordsWithDamagedKeysAreSkippedAndCounted)
{
    struct Flip {
        const char *what;
        int kind, offset;
        char byte;
    } flips[] = {
        {"race date", 5, 14, '\n'},   {"race date", 4, 17, '%'},      {"place", 7, 1, 'x'},
        {"race number", 12, 11, ' '}, {"horse code", 12, 27, '%'},    {"horse code", 8, 30, '\n'},
        {"month 13", 5, 16, '1'},     {"make date", 5, 352, ' '},     {"horse", 0, 3, 'a'},
        {"sire", 1, 6, ':'},          {"jockey", 2, 0, '-'},          {"stable", 3, 4, ' '},
        {"pedigree root", 6, 2, '%'}, {"comment horse", 13, 22, '_'}, {"course record date", 99, 8, '9'},
        {"nominee", 15, 26, 'z'},
    };
    for (const Flip &f : flips) {
        SCOPED_TRACE(std::string(f.what) + " of kind " + std::to_string(f.kind));
        std::vector<Record> records;
        for (int n = 0; n < 12; ++n)
            records.push_back(good_record(f.kind, n));
        std::string bad(1, f.byte);
        if (f.kind == 5 && f.offset == 16)
            bad = "13"; // month 13 of a date of 8 digits
        records[5].put(f.offset, bad);
        calls = Calls{};
        if (f.kind == 99) { // course records rewrite stored races only
            for (int n = 0; n < 12; ++n)
                ASSERT_EQ(import(4, file("sei1.qv2", {result(key("05", 20030412, n % 12 + 1), 20030410)})), 0);
        }
        calls = Calls{};
        ASSERT_EQ(import(f.kind, file("damaged.qv2", records)), 0);
        EXPECT_EQ(QVB_GetLastError(), 0);
        ASSERT_EQ(calls.texts().size(), 12u); // eleven records and the skipped one
        EXPECT_EQ(calls.progress[5].current, 6);
        EXPECT_EQ(calls.progress[5].text, "キーの読めないレコードをとばしました(6件目、計1件)");
        if (const char *table = main_table(f.kind)) {
            EXPECT_EQ(count(table), 11) << table;
        }
        if (f.kind == 5 || f.kind == 4) {
            EXPECT_EQ(cell("select count(*) from QVCALENDER where RDATE<>20030412"), "0");
        }
        // Two bad records of twelve are too many: the file is refused whole.
        records[7].put(f.offset, bad);
        qv::store::db_set_last_error(0);
        EXPECT_EQ(import(f.kind, file("damaged.qv2", records)), -1);
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
        for (const char *table :
             {"QVHORSE", "QVSIRE", "QVJOCKEY", "QVSTABLE", "QVSEI1", "QVSEI1KEIKA", "QVDEN1", "QVPHORSE", "QVYODDS",
              "QVSEI2", "QVDEN2", "QVKKCOM", "QVTOK2", "QVCALENDER", "QVYEAR"})
            exec(std::string("delete from ") + table);
    }
}

TEST_F(ImportTest, PastRunWithADamagedDateIsNotStored)
{
    Record horse = good_record(0, 1);
    horse.block("past_run", 0).key(key("05", 20030412, 11));
    horse.block("past_run", 1).key(key("05", 20030230, 11)); // the 30th of February
    ASSERT_EQ(import(9, file("uma.qv2", {horse})), 0);
    EXPECT_EQ(cell("select group_concat(RACECD) from QVSEI2"), "052003041211");
}

// Fault: an unknown kind left the last error as it was, a success left an
// older error, an empty file and a folder had other outcomes for the code
// masters than for the record files, and a full disk said no word of why.
TEST_F(ImportTest, EveryImportCallSetsTheLastErrorByOneRule)
{
    std::filesystem::create_directories(path("folder"));
    const std::string empty = write_bytes(path("empty.qv2"), "");
    for (int kind : {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16, 22, 99}) {
        qv::store::db_set_last_error(QVB_ERR_INSERT);
        calls = Calls{};
        EXPECT_EQ(import(kind, empty), 0) << kind;
        EXPECT_EQ(QVB_GetLastError(), 0) << kind;
        EXPECT_STREQ(QVB_GetLastErrorText(), "");
        ASSERT_EQ(calls.progress.size(), 2u) << kind;
        EXPECT_EQ(calls.progress[0].text, "データファイルにレコードがありません(取り込みなし)");
        EXPECT_EQ(import(kind, path("folder")), -1) << kind;
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_OPEN_DATA) << kind;
    }
    EXPECT_EQ(import(11, empty), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_KIND);
    EXPECT_NE(std::string(QVB_GetLastErrorText()).find("(1012)"), std::string::npos);

    // A full disk: the engine's reason goes with the code.
    std::vector<Record> cards;
    for (int n = 0; n < 400; ++n)
        cards.push_back(card(key(("0" + std::to_string(n % 10)).c_str(), 20030401 + n / 10 % 28, n / 280 + 1), 20030410,
                             "長い名前の特別競走"));
    int pages = std::stoi(cell("pragma page_count").value_or("0"));
    ASSERT_EQ(sqlite3_exec(qv::store::db_handle(), ("pragma max_page_count=" + std::to_string(pages + 2)).c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(import(5, file("den1.qv2", cards)), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_INSERT);
    EXPECT_NE(std::string(QVB_GetLastErrorText()).find("database or disk is full"), std::string::npos)
        << QVB_GetLastErrorText();
    EXPECT_EQ(count("QVDEN1"), 0);
}

// Fault: with another program holding the write lock the import waited the
// whole busy timeout without a word, then failed as if an insert had.
TEST_F(ImportTest, WaitForAnotherWriterIsReportedAndEndsAsBusy)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db_path_.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    qv::store::db_set_busy_timeout(1500);
    std::string p = file("den1.qv2", {card(key("05", 20030412, 11), 20030410)});
    EXPECT_EQ(import(5, p), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_BUSY);
    ASSERT_GE(calls.progress.size(), 2u); // at the start of the wait and a second later
    EXPECT_EQ(calls.progress[0].text, "他のプログラムがデータベースに書き込み中です。待っています(0秒)");
    EXPECT_EQ(calls.progress[0].current, 0);
    EXPECT_EQ(calls.progress[0].total, 1);
    EXPECT_EQ(calls.progress[1].text, "他のプログラムがデータベースに書き込み中です。待っています(1秒)");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    calls = Calls{};
    EXPECT_EQ(import(5, p), 0);
    EXPECT_EQ(count("QVDEN1"), 1);
    EXPECT_EQ(calls.texts().size(), 1u); // no wait this time
}

// Fault: on an almost full disk the new database was left with 2 of its 69
// tables, which QVB_mk_DBfile then refused to replace.
TEST(DatabaseFile, CreatedOnAFullDiskLeavesNoFileBehind)
{
    const std::string dir = "mk_full";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string db = dir + "/zxdb.mdb";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child writes on a "disk" of 48 KB: files cannot grow beyond it.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{48 * 1024, 48 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::_Exit(QVB_mk_DBfile(db.c_str()) == 0 && QVB_GetLastError() == QVB_ERR_CREATE_FILE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir)); // neither the file nor its temporary

    // With room, the file is made whole and can be opened at once.
    qv::store::reset_state();
    ASSERT_EQ(QVB_mk_DBfile(db.c_str()), 1);
    EXPECT_EQ(QVB_mk_DBfile(db.c_str()), 0); // an existing file is never replaced
    ASSERT_EQ(QVB_start(db.c_str()), 1);
    EXPECT_GE(QVB_reccnt_direct("select count(*) from sqlite_master where type='table' and name like 'QV%'"), 69);
    EXPECT_EQ(QVB_reccnt_direct("select count(*) from QVSEI2"), 0);
    qv::store::reset_state();
    std::filesystem::remove_all(dir);
}

// The real race days registered after damaged copies of their files (cut
// short, of another kind, with flipped key bytes): the database holds the
// good files' rows and nothing else, table by table.
TEST_F(ImportTest, DamagedRealFilesThenTheGoodOnesLeaveExactlyTheGoodRows)
{
    const std::vector<std::filesystem::path> days = real_days();
    if (days.empty())
        GTEST_SKIP() << "no real data in " << qv::datagen::real_data_folder();
    struct File {
        const char *name;
        int kind, wrong_kind, key_byte; // a byte of the record's key to damage
    } const files[] = {{"zol_den1.qv2", 5, 12, 14},
                       {"zol_den2.qv2", 12, 5, 28},
                       {"zol_sei1.qv2", 4, 8, 19},
                       {"zol_sei2.qv2", 8, 4, 30}};
    auto read = [](const std::filesystem::path &p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto register_good = [&] {
        for (const auto &d : days)
            for (const File &f : files)
                ASSERT_EQ(import(f.kind, (d / f.name).string()), 0) << d << " " << QVB_GetLastErrorText();
    };
    int refused = 0, skipped = 0;
    for (const auto &d : days)
        for (const File &f : files) {
            const std::string good = read(d / f.name);
            const int size = layout::record_size_of_kind(f.kind), n = static_cast<int>(good.size()) / size;
            EXPECT_EQ(import(f.kind, write_bytes(path("cut.qv2"), good.substr(0, good.size() - 1))), -1);
            EXPECT_EQ(import(f.wrong_kind, (d / f.name).string()), -1)
                << d << " " << f.name << " as kind " << f.wrong_kind;
            refused += 2;
            // One record in twenty with a byte of its key flipped: skipped.
            std::string flipped = good;
            for (int r = 0; r < n; r += 20)
                flipped[static_cast<std::size_t>(r * size + f.key_byte)] = r % 40 ? '%' : '\n';
            calls = Calls{};
            EXPECT_EQ(import(f.kind, write_bytes(path("flipped.qv2"), flipped)), 0) << d << " " << f.name;
            for (const Calls::Progress &p : calls.progress)
                skipped += p.text.rfind("キーの読めないレコード", 0) == 0;
        }
    EXPECT_EQ(refused, 23 * 4 * 2);
    EXPECT_GT(skipped, 23 * 4);
    register_good();
    EXPECT_EQ(count("QVSEI1"), 738);
    EXPECT_EQ(count("QVDEN1"), 738);
    EXPECT_EQ(count("QVDEN2"), 10404);
    EXPECT_EQ(count("QVSEI2"), 10404);

    // The same days registered from the good files alone.
    const std::string damaged_then_good = database_rows(db_path_);
    QVB_end();
    db_path_ = path("good.db");
    ASSERT_EQ(QVB_mk_DBfile(db_path_.c_str()), 1);
    ASSERT_EQ(QVB_start(db_path_.c_str()), 1);
    register_good();
    QVB_end();
    EXPECT_TRUE(database_rows(db_path_) == damaged_then_good) << "the two databases differ";
}
