// The import of an earlier installation's data over the user-data services
// of qvbase: the lines of each kind, and what OK registers.
#include "qvoption/tests/option_fixture.h"

#include "qvoption/import.h"

#include <cstring>
#include <optional>

namespace qv::test {
namespace {

using qv::option::ImportKind;
using qv::option::ImportSelection;
using qv::option::ImportStart;
using bt = qv::base::rec::buyticketrec;
using mr = qv::base::rec::memorec;

// The fixture builds a small earlier installation under old next to the current data folder, plus
// a database with one place, one race and one horse. Tests write their own files into old, so a
// kind whose file a test doesn't write finds nothing there.
class Import : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        old = (dir / "old").string();
        fs::create_directories(old + "/data/memo");
        fs::create_directories(old + "/data/memo2");
        db.emplace(dir);
        // A fatal failure here makes googletest skip the test body, so no test runs against a
        // database that did not open.
        ASSERT_TRUE(db->ok);
        // 東京 is place 05; race 11 of its fifth meeting, eighth day, in 2002.
        db->exec("insert into QVBASYO (BASYOCD, NAIYO) values ('05', '東京')");
        // The race code is place 05, date 20021208 and race 11. KAI 05 and KAISAI 08 have no place
        // in that code, but the older formats name a race by them, so this row links the two.
        db->exec("insert into QVSEI1 (RACECD, NEGAHI, KAI, BASYOCD, KAISAI, RACE) values "
                 "('052002120811', 20021208, '05', '05', '08', '11')");
        db->exec("insert into QVHORSE (UMACD, KBAMEI) values ('0012345', 'ディープ')");
        ASSERT_EQ(init_code_table(""), 0);
    }
    void TearDown() override
    {
        // The teardown undoes SetUp in reverse: first the code table, then the database, and the
        // base fixture last.
        term_code_table();
        db.reset();
        UserDataTest::TearDown();
    }
    void write(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // Opens a kind of the earlier installation and selects every line.
    ImportSelection opened(ImportKind kind)
    {
        // The helper returns a value, so it can use only EXPECT: the ASSERT macros return without
        // a value and would not compile here.
        ImportSelection s(kind, old);
        EXPECT_EQ(s.open(), "");
        s.select_all();
        return s;
    }

    // An optional lets SetUp open the database and TearDown close it at a chosen moment, ahead of
    // the base teardown. A plain member would live until the fixture is destroyed.
    std::optional<Database> db;
    std::string old;
};

// Builds one tab-separated theory line: code, title, a single 1, then eight groups of five
// numbers. The first group is 1,50,0,0,0 and the loop adds the seven of zeros.
std::string theory_line(int code, const std::string &title)
{
    std::string l = std::to_string(code) + "\t" + title + "\t1\t1,50,0,0,0";
    for (int i = 1; i < 8; ++i)
        l += "\t0,0,0,0,0";
    return l + "\r\n";
}

TEST_F(Import, TheTheoryLimitStopsAtAThousand)
{
    std::string stored;
    // With 998 theories stored there is room for two more, so the third line of the import has to
    // stay behind.
    for (int i = 1; i <= 998; ++i)
        stored += theory_line(i, "t" + std::to_string(i));
    write(data + "theory.dat", stored);
    // The codes 7 to 9 are already taken by stored theories. The blanks after the first title
    // check that the list shows it trimmed.
    write(old + "/data/yosou.dat", theory_line(7, "逃げ馬理論  ") + theory_line(8, "差し") + theory_line(9, "先行"));

    ImportSelection s = opened(ImportKind::Theories);
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"逃げ馬理論", "差し", "先行"}));
    EXPECT_EQ(s.ok(), "理論数が1000を超えます。\n2個登録済、1個が残っています。");
    Block all(get_theory_all());
    ASSERT_EQ(all.count(), 1000);
    // Index 999 is the thousandth record. The two imported theories follow code 998, so the second
    // of them, 差し, gets 1000 and not its old code 8.
    auto *last = static_cast<_tagTHEORYNAMEREC *>(all.get()) + 999;
    EXPECT_EQ(last->code, 1000) << "stored as new theories";
    EXPECT_STREQ(last->title, "差し");
}

TEST_F(Import, MemosOfBothFoldersKeepExistingOnesAndConvertRaceCodes)
{
    // The earlier installation's memo folder: title on line 1, text after.
    write(old + "/data/memo/5052002050811.txt", "有馬の出馬表\r\n本命は逃げ馬\r\n");
    // The name is the kind 4 followed by a race code that has no row in QVSEI1. The file above
    // reads as kind 5, place 05, year 2002, meeting 05, day 08, race 11, which the one stored race
    // matches.
    write(old + "/data/memo/4990200010101.txt", "変換できない成績\r\nx\r\n");
    // Kind 0 and code 0012345 give the same key as the memo stored further down, so this one must
    // not replace it.
    write(old + "/data/memo/00012345.txt", "古いメモ\r\n上書きしない\r\n");
    _tagMEMOREC current{};
    // The fields are padded with blanks, so the entry is filled before the puts. The text is
    // different: strcpy ends it with a NUL.
    std::memset(current.bytes, ' ', mr::kEntrySize);
    Record r(current.bytes);
    r.put(mr::KIND, "2");
    r.put(mr::CODE, "01234");
    r.put(mr::TITLE, "武");
    std::strcpy(qv::Record(current.bytes).at(mr::TEXT), "上手い");
    write(old + "/data/memo2/2_01234.mem", std::string(current.bytes, sizeof current.bytes));
    // The memo of horse 0012345 is there already.
    _tagMEMOREC mine = current;
    // Record works on the bytes it is given, so r has to be pointed at the copy. Otherwise the
    // puts below would go on changing current.
    r = Record(mine.bytes);
    r.put(mr::KIND, "0");
    r.put(mr::CODE, "0012345");
    std::strcpy(qv::Record(mine.bytes).at(mr::TEXT), "今のメモ");
    ASSERT_EQ(set_memo(&mine), 0);

    ImportSelection s = opened(ImportKind::Memos);
    // All four files are listed, the unconvertible one too: it is dropped only when OK registers.
    // The horse memo comes first although it was written third.
    ASSERT_EQ(s.lines().size(), 4u);
    EXPECT_EQ(s.lines()[0], "馬　古いメモ");
    EXPECT_EQ(s.lines()[3], "騎　武") << "the current-format folder comes second";
    EXPECT_EQ(s.ok(), "");

    Block card(get_memo2code("052002120811", '5'));
    ASSERT_EQ(card.count(), 1) << "the older race code became the race code";
    // The line break that ends the older file is not part of the imported text.
    EXPECT_STREQ(qv::ConstRecord(card.record(0)).at(mr::TEXT), "本命は逃げ馬");
    EXPECT_EQ(ConstRecord(card.record(0)).text(mr::CODE), "052002120811");
    Block kept(get_memo2code("0012345", '0'));
    ASSERT_EQ(kept.count(), 1);
    EXPECT_STREQ(qv::ConstRecord(kept.record(0)).at(mr::TEXT), "今のメモ");
    EXPECT_EQ(Block(get_memo2code("01234", '2')).count(), 1);
    // The three are the converted race card, the horse memo that was kept and the jockey memo.
    Block every(get_memo("", 4));
    EXPECT_EQ(every.count(), 3) << "the unconvertible race result was skipped";
}

// An older ticket line: date, older key (place, blanks, meeting, day, race),
// bet type, numbers and amount in hundreds.
std::string older_ticket(const char *type_numbers_amount)
{
    // The older key has twelve characters like the race code but holds no date: 05, four blanks,
    // 05, 08, 11. The import must look up the race to get 052002120811.
    return std::string("20021208") + "05    050811" + type_numbers_amount + "\r\n";
}

// The system compared bytes 24 to 32: a ticket of 9,900 yen was taken for a
// stored one of 100 yen on the same bet and dropped.
TEST_F(Import, ATicketOf9900YenIsNotTakenForOneOf100Yen)
{
    // Stored: a quinella 1-5 of 100 yen.
    _tagBUYTICKETREC stored{};
    // The 31 characters go behind the first four bytes: date 20021208, race code 052002120811,
    // then 30105000001 for the bet. They end at byte 34, so the next line sets the byte right
    // after them.
    std::memcpy(stored.bytes + 4, "2002120805200212081130105000001", 31);
    stored.bytes[35] = '0';
    ASSERT_EQ(add_buy_ticket(&stored), 0);
    write(old + "/data/buy.dat", older_ticket("30105000001") +     // the same ticket
                                     older_ticket("30105000099") + // 9,900 yen: another ticket
                                     older_ticket("00300000002"));
    ImportSelection s = opened(ImportKind::Tickets);
    EXPECT_EQ(s.lines()[0], "2002/12/ 8 5東京8 11R 馬連1-5 100円");
    // The bet part 00300000002 is a win bet on number 3, and its final 2 counts hundreds, hence
    // 200 yen.
    EXPECT_EQ(s.lines()[2], "2002/12/ 8 5東京8 11R 単勝3番 200円");
    EXPECT_EQ(s.ok(), "");
    Block race(get_buy_ticket2code("052002120811"));
    // One stored ticket and three imported lines make four, less the first line, which repeats the
    // stored ticket.
    ASSERT_EQ(race.count(), 3) << "the stored ticket and two new ones";
    std::string file = read_all(data + "zbuy.dat");
    EXPECT_NE(file.find("2002120805200212081130105000099\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("2002120805200212081100300000002\r\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("30105000001\r\n"), file.rfind("30105000001\r\n")) << "written once, no copy";
}

TEST_F(Import, WatchEntriesOfHorsesAndJockeys)
{
    // An entry is a blank, the kind, a 1 and the code, padded with blanks to 23 characters before
    // the line break.
    auto entry = [](char kind, const char *code) {
        std::string e = std::string(" ") + kind + "1" + code;
        e.resize(23, ' ');
        return e + "\r\n";
    };
    // Only the first code has a database row and so a name. The jockey is unknown, and kind 3 is
    // no known type: it is listed but not registered.
    write(old + "/data/check.dat", entry('1', "0012345") + entry('2', "09999") + entry('3', "0000001"));
    ImportSelection s = opened(ImportKind::Watch);
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"ディープ", "データなし", "不明なデータ型"}));
    s.ok();
    Block all(get_checkhj_all());
    ASSERT_EQ(all.count(), 2) << "kinds 1 and 2 only";
    EXPECT_EQ(all.record(0)[1], '1');
    EXPECT_EQ(all.record(1)[1], '2');
}

TEST_F(Import, AnEmptyOrUnreadableFolderClosesWithItsMessage)
{
    struct Case {
        ImportKind kind;
        const char *message;
    };
    // SetUp has created the folders, so what is absent is the data in them. Theories and memos
    // report that no data was found, while tickets and watch entries report a search error.
    for (Case c : {Case{ImportKind::Theories, "指定されたフォルダ以下にデータがありませんでした。"},
                   Case{ImportKind::Memos, "指定されたフォルダ以下にデータがありませんでした。"},
                   Case{ImportKind::Tickets, "データ検索でエラーが発生しました。"},
                   Case{ImportKind::Watch, "データ検索でエラーが発生しました。"}}) {
        ImportSelection s(c.kind, old);
        EXPECT_EQ(s.open(), c.message) << static_cast<int>(c.kind);
    }
}

TEST_F(Import, SelectionRules)
{
    write(old + "/data/yosou.dat", theory_line(1, "a") + theory_line(2, "b"));
    // The folder is given with a trailing slash here and without one in the other tests; both have
    // to open.
    ImportSelection s(ImportKind::Theories, old + "/");
    ASSERT_EQ(s.open(), "");
    EXPECT_FALSE(s.ok_enabled());
    EXPECT_FALSE(s.clear_enabled());
    // One selected line is enough to enable OK, and taking it back disables OK again.
    s.set_selected(1, true);
    EXPECT_TRUE(s.ok_enabled());
    s.set_selected(1, false);
    EXPECT_FALSE(s.ok_enabled());
    s.select_all();
    EXPECT_TRUE(s.selected(0) && s.selected(1) && s.clear_enabled());
    s.clear_selection();
    EXPECT_FALSE(s.selected(0) || s.ok_enabled());
}

TEST(ImportStartLogic, FolderAndEnabling)
{
    ImportStart none("");
    EXPECT_FALSE(none.imports_enabled());
    EXPECT_FALSE(none.pat_enabled());
    none.chosen("/home/u/old");
    EXPECT_EQ(none.folder(), "/home/u/old");
    EXPECT_TRUE(none.imports_enabled());
    none.chosen("");
    EXPECT_EQ(none.folder(), "/home/u/old") << "a cancelled browser leaves the folder";
    // The folder keeps its final separator, and both the backslash and the slash count as one. A
    // bare file name has no folder, so folder_of returns an empty string.
    ImportStart pat("C:\\PAT\\pat.exe");
    EXPECT_TRUE(pat.pat_enabled());
    EXPECT_EQ(pat.pat_folder(), "C:\\PAT\\");
    EXPECT_EQ(qv::option::folder_of("/opt/pat/pat.exe"), "/opt/pat/");
    EXPECT_EQ(qv::option::folder_of("pat.exe"), "");
}

} // namespace
} // namespace qv::test
