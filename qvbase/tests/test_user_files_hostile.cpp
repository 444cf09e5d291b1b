// Damaged, cut and hostile user files and betting-terminal files: every
// reader gives its result or its failure and never reads or writes outside
// what it was given. Also built with AddressSanitizer and UBSan.
#include "qvbase/tests/fixture.h"
#include "qvbase/tests/user_data_fixture.h"
#include "qvbase/userdata/user_files.h"

#include <cstdint>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using qv::test::exec;
using user_data::write_all;
namespace fs = std::filesystem;
using bt = qv::base::rec::buyticketrec;
using hj = qv::base::rec::checkhjrec;
using mr = qv::base::rec::memorec;
using pd = qv::base::rec::patday;

// A small deterministic random source, so that a failure repeats.
struct Random {
    std::uint32_t state = 12345;
    std::uint32_t next()
    {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

// Checks a block a reader gave: null, or records of the expected size that
// can all be touched.
void check_block(void *block, int record_size)
{
    if (!block)
        return;
    int n = get_rec_size(block);
    EXPECT_GE(n, 0);
    if (n > 0 && record_size > 0) {
        EXPECT_EQ(qv::record_size_of(block), record_size);
        volatile char sink = 0;
        const char *p = static_cast<const char *>(block);
        for (long i = 0; i < static_cast<long>(n) * record_size; ++i)
            sink = static_cast<char>(sink ^ p[i]);
    }
    release_data(block);
}

std::string watch_entry(char kind, const std::string &code)
{
    std::string e = std::string(" ") + kind + "1" + code;
    e.resize(hj::CODE.end(), ' ');
    return e + "\r\n";
}

struct Reader {
    const char *name;
    std::string file;           // relative to the data folder
    std::string good;           // a well-formed content
    std::function<void()> read; // calls the readers of that file
};

class HostileUserFiles : public qv::test::Database {
protected:
    std::string data, pat;
    std::vector<Reader> readers;

    void SetUp() override
    {
        qv::test::Database::SetUp();
        data = dir + "/data/";
        pat = data + "pat/";
        fs::create_directories(data + "memo2");
        fs::create_directories(data + "check");
        fs::create_directories(pat);
        set_patpath(pat.c_str());
        qvb_test_set_writer(1);
        exec("insert into QVDEN2 (RACECD, UMACD, UMABAN, KBAMEI, BKISYCD, BKYUSCD) values "
             "('052002120811', '0000001', 1, 'A', '01001', '02001')");
        exec("insert into QVSEI1 (RACECD, NEGAHI) values ('042002120811', 20021208)");

        std::string memo(mr::kSize, ' ');
        memo.replace(0, 8, "00012345");
        memo[mr::TEXT.off] = 'x';
        memo[mr::TEXT.off + 1] = '\0';
        std::string theory_line = "3\tt\t1\t45,50,0,0,0";
        for (int i = 0; i < 7; ++i)
            theory_line += "\t0,0,0,0,0";
        std::string card(qv::base::rec::spdenma::kSize, ' ');
        card.replace(0, 4, "0001");
        card.replace(11, 1, "A");
        std::string day =
            "20021208" + std::string(12, ' ') + "0002" + "0011051110003000201" + "00" + "0021051140703001001" + "00";

        readers = {
            {"tickets", "zbuy.dat", "2002120805200212081100100000001\r\n2002120805200212081130102000003\r\n",
             [] {
                 reinit_buy_ticket();
                 check_block(get_buy_ticket2code("052002120811"), bt::kSize);
                 check_block(get_buy_ticket2year("2002"), bt::kSize);
             }},
            {"watch list", "checkhj.dat", watch_entry('1', "0000001") + watch_entry('2', "01001"),
             [] {
                 check_block(get_checkhj_all(), hj::kSize);
                 check_block(get_checkhj2code("0000001", 1), hj::kSize);
                 EXPECT_GE(is_checkhj("052002120811", "20021208"), 0);
             }},
            {"conditions", "check/10000001.cjk", std::string(534, '0') + "\r\n",
             [] { check_block(get_checkjk2code("0000001", '1'), 534); }},
            {"memo", "memo2/0_0012345.mem", memo,
             [] {
                 check_block(get_memo("x", 7), mr::kEntrySize);
                 check_block(get_memo2code("0012345", '0'), mr::kSize);
             }},
            {"theories", "theory.dat", theory_line + "\r\n",
             [] {
                 check_block(get_theory_all(), 68);
                 check_block(get_theory(3), 232);
             }},
            {"export", "x.utv", "QVTHEORY 1\r\n" + theory_line + "\r\n",
             [this] { check_block(read_theory((data + "x.utv").c_str()), 232); }},
            {"cards", "denmasp2.dat", card,
             [] {
                 check_block(get_spdenma_name_all(), 84);
                 check_block(get_spdenma("0001"), qv::base::rec::spdenma::kSize);
             }},
            {"manual changes", "dtrnr.dat", std::string(136, ' '),
             [] {
                 init_denmatn();
                 check_block(get_denmatn2code("052002120811", "", "01"), 136);
             }},
            {"history", "pat/BETINFO.JRA", "BT02120820021208000200  \r\n",
             [this] { check_block(get_pat_betinfo(pat.c_str()), 26); }},
            {"day", "pat/BT021208.JRA", day,
             [this] {
                 std::string entry = "BT02120820021208000200  \r\n";
                 void *b = get_pat_buy(pat.c_str(), entry.c_str());
                 if (b) {
                     for (int i = -1; i < 4; ++i)
                         check_block(conv_buy_pat2zy(b, i), bt::kSize);
                     release_data(b);
                 }
             }},
            {"odds", "pat/OD200212080511.JRA", "052002120811 1530 1\r\n0 03 00 00 00045 00045\r\n",
             [] { check_block(get_pat_odds2code("052002120811"), 24); }},
            {"weights", "pat/WT200212080511.JRA", "05200212081101480+041530  \r\n",
             [] { check_block(get_pat_weight2code("052002120811"), 28); }},
            {"registration history", "zolhist.dat", "", [this] { init_history_data(data.c_str()); }},
            {"download history", "dlhist.dat", "", [this] { init_history_data(data.c_str()); }},
        };
    }
};

TEST_F(HostileUserFiles, EveryCutOfAGoodFileIsReadOrRefused)
{
    for (const Reader &r : readers) {
        SCOPED_TRACE(r.name);
        // Every length for short files; for long ones the edges and a stride.
        std::size_t step = r.good.size() > 2000 ? 997 : 1;
        for (std::size_t n = 0; n <= r.good.size(); n += (n < 40 || n + 40 > r.good.size()) ? 1 : step) {
            write_all(data + r.file, r.good.substr(0, n));
            r.read();
        }
    }
}

TEST_F(HostileUserFiles, FlippedBytesAndGarbageAreReadOrRefused)
{
    Random random;
    const char hostile[] = {'\0', '\r', '\n', '\t', ' ', '-', '9', ',', '/', '\\', '\x81', '\xFF', 'A'};
    for (const Reader &r : readers) {
        SCOPED_TRACE(r.name);
        for (int round = 0; round < 150; ++round) {
            std::string bytes = r.good;
            int flips = 1 + static_cast<int>(random.next() % 4);
            for (int f = 0; f < flips && !bytes.empty(); ++f) {
                std::size_t at = random.next() % bytes.size();
                bytes[at] = random.next() % 2 ? hostile[random.next() % sizeof hostile]
                                              : static_cast<char>(random.next() & 0xFF);
            }
            if (round % 10 == 0)
                bytes += std::string(random.next() % 300, static_cast<char>(random.next() & 0xFF));
            write_all(data + r.file, bytes);
            r.read();
        }
    }
}

TEST_F(HostileUserFiles, NumbersTooLargeForTheirRecordsAreRefused)
{
    std::string items;
    for (int i = 0; i < 8; ++i)
        items += "\t0,0,0,0,0";
    const char *lines[] = {
        "99999999999\tt\t0", "3\tt\t99999999999", "3\tt\t-1", "-\tt\t0", "3\tt\t0\t\t\t", "\t\t\t\t\t\t\t\t\t\t",
    };
    for (const char *line : lines) {
        write_all(data + "theory.dat", std::string(line) + items + "\r\n");
        qv::Block list(get_theory_all());
        ASSERT_TRUE(list) << line;
        EXPECT_EQ(list.count(), 0) << line;
    }
    write_all(data + "theory.dat", "3\tt\t0" + items + "\r\n");
    _tagTHEORYREC t;
    std::memset(&t, 0, sizeof t);
    std::memset(t.title, 'x', sizeof t.title); // no terminator anywhere in the title
    t.code = -1;
    ASSERT_EQ(set_theory(&t, 0), 0);
    qv::Block back(get_theory(t.code));
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const _tagTHEORYREC *>(back.data())->title), std::string(60, 'x'));

    // A day block whose head counts more rows than it holds.
    std::string head = "20021208" + std::string(12, ' ') + "9999" + "0011051110003000201" + "00";
    void *day = alloc_data(static_cast<int>(head.size()), 1);
    std::memcpy(day, head.data(), head.size());
    check_block(conv_buy_pat2zy(day, 1), bt::kSize);
    check_block(conv_buy_pat2zy(day, 9998), bt::kSize);
    release_data(day);
    void *tiny = alloc_data(5, 1);
    EXPECT_EQ(conv_buy_pat2zy(tiny, 0), nullptr);
    release_data(tiny);
}

// A named pipe in place of a user file blocked its reader for ever, and a
// link to /dev/zero was read without end: every reader refuses what is not
// a regular file, and reads no more than its format allows.
TEST_F(HostileUserFiles, APipeOrADeviceInPlaceOfAUserFileIsRefusedWithoutWaiting)
{
    for (const Reader &r : readers) {
        SCOPED_TRACE(r.name);
        for (bool pipe : {true, false}) {
            fs::remove(data + r.file);
            if (pipe)
                ASSERT_EQ(::mkfifo((data + r.file).c_str(), 0600), 0);
            else
                fs::create_symlink("/dev/zero", data + r.file);
            ::alarm(20); // a reader that waits ends the test here
            r.read();
            ::alarm(0);
        }
        fs::remove(data + r.file);
    }
}

// A ticket file that existed but could not be read was replaced by the one
// ticket added after it (and so for the manual changes after a refused
// load): a user file that could not be read whole keeps its bytes.
TEST_F(HostileUserFiles, AUserFileThatCouldNotBeReadWholeIsNeverReplaced)
{
    std::string ticket = "2002120805200212081100100000001";
    std::string change(136, ' ');
    change.replace(0, 12, "052002120811");
    change.replace(12, 2, "01");
    std::string card(qv::base::rec::spdenma::kSize, ' ');
    card.replace(0, 4, "0001");
    card.replace(11, 1, "A");
    struct Writer {
        const char *name;
        std::string file;
        std::string damaged;        // refused by its reader ("" when only an unreadable file is)
        std::function<int()> write; // the reads and the write; 0 reports success
    };
    std::vector<Writer> writers = {
        {"tickets", "zbuy.dat", ticket + "\r\n" + std::string(31, 'x') + "\r\n",
         [&] {
             reinit_buy_ticket();
             _tagBUYTICKETREC t;
             std::memset(&t, '0', sizeof t);
             std::memcpy(t.bytes, ticket.data(), ticket.size());
             // Refused when the ticket is added, before any write.
             return add_buy_ticket(&t) != 0 ? -1 : wf_buy_ticket();
         }},
        {"manual changes", "dtrnr.dat", std::string(137, ' '),
         [&] {
             init_denmatn();
             set_denmatn_ex(change.c_str(), 0);
             return write_denmatn2disk();
         }},
        {"cards", "denmasp2.dat", std::string(100, ' '),
         [&] {
             std::string c = card;
             return set_spdenma(c.data());
         }},
        {"watch list", "checkhj.dat", "", [] { return set_checkhj("0000009", 1); }},
        {"theories", "theory.dat", "", [] { return del_theory(3); }},
    };
    // A file larger than any of its kind stands for one that cannot be read
    // (the tests may run as root, whom permissions do not stop).
    const std::uintmax_t huge = (qv::base::kMaxUserFileBytes) + 1;
    for (const Writer &w : writers) {
        for (bool damaged : {false, true}) {
            if (damaged && w.damaged.empty())
                continue;
            SCOPED_TRACE(std::string(w.name) + (damaged ? ", damaged" : ", unreadable"));
            qv::base::reset_state();
            set_data_path(data.c_str());
            qvb_test_set_writer(1);
            fs::remove(data + w.file);
            if (damaged) {
                write_all(data + w.file, w.damaged);
            } else {
                write_all(data + w.file, "");
                fs::resize_file(data + w.file, huge);
            }
            std::string before = damaged ? w.damaged : std::string();
            EXPECT_NE(w.write(), 0);
            EXPECT_NE(std::string(get_userfile_error()).find(w.file + "を読み切れなかった"), std::string::npos)
                << get_userfile_error();
            if (damaged)
                EXPECT_EQ(user_data::read_all(data + w.file), before);
            else
                EXPECT_EQ(fs::file_size(data + w.file), huge);
            fs::remove(data + w.file);
        }
    }
}

// A link in the data folder in place of a lock file made a file wherever it
// pointed, and a replaced link to a world-writable device gave the new file
// the device's mode.
TEST_F(HostileUserFiles, LocksAndReplacementsNeverFollowALink)
{
    std::string outside = dir + "/outside.lck";
    fs::create_symlink(outside, data + "zbuy.dat.lck");
    reinit_buy_ticket();
    _tagBUYTICKETREC t;
    std::memset(&t, '0', sizeof t);
    std::memcpy(t.bytes, "2002120805200212081100100000001", 31);
    add_buy_ticket(&t);
    EXPECT_NE(wf_buy_ticket(), 0);
    EXPECT_FALSE(fs::exists(outside));
    fs::remove(data + "zbuy.dat.lck");

    fs::remove(data + "checkhj.dat");
    fs::create_symlink("/dev/zero", data + "checkhj.dat");
    qv::base::reset_state();
    set_data_path(data.c_str());
    qvb_test_set_writer(1);
    EXPECT_TRUE(qv::base::replace_file(data + "zbuy.dat", "x"));
    struct stat st {};
    ASSERT_EQ(::lstat((data + "zbuy.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    fs::remove(data + "checkhj.dat");
    fs::create_symlink("/dev/zero", data + "checkhj.dat");
    ASSERT_TRUE(qv::write_file_atomic(data + "checkhj.dat", "y"));
    ASSERT_EQ(::lstat((data + "checkhj.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
