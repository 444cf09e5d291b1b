// The watch list, the test of a race's runners against it, the condition
// records of its entries and the earlier installation's watch list.
#include "qvbase/tests/fixture.h"
#include "qvbase/tests/user_data_fixture.h"

#include <cstring>

namespace {

using qv::test::exec;
using hj = qv::base::rec::checkhjrec;
using jk = qv::base::rec::checkjkrec;
using user_data::read_all;
using user_data::write_all;
namespace fs = std::filesystem;

// Builds the expected bytes of one list entry: deletion mark, kind, a fixed '1', then the code
// padded with blanks to the end of its field, and CR LF. entry('2', "01001") starts with a blank
// and 2101001. Any mark other than a blank is passed explicitly.
std::string entry(char kind, const std::string &code, char deleted = ' ')
{
    std::string e = std::string(1, deleted) + kind + '1' + code;
    e.resize(hj::CODE.end(), ' ');
    return e + "\r\n";
}

class WatchList : public user_data::DataFolder {};

// Follows one list through adding, searching and deleting, comparing the whole file so that order
// and padding count as well. Adding a listed code and deleting an absent one both report 0; only a
// bad kind or a null code gives -1.
TEST_F(WatchList, AddDuplicateDeleteAndRewrite)
{
    qv::Block empty(get_checkhj_all());
    ASSERT_TRUE(empty) << "no file yet: an empty list";
    EXPECT_EQ(empty.count(), 0);

    EXPECT_EQ(set_checkhj("0012345", 1), 0);
    EXPECT_EQ(set_checkhj("01001", 2), 0);
    EXPECT_EQ(set_checkhj("0012345", 3), 0) << "the same code of another kind is another entry";
    EXPECT_EQ(set_checkhj("0012345", 1), 0) << "listed already";
    EXPECT_EQ(set_checkhj("0012345XYZ", 1), 0) << "horses compare on 7 characters";
    EXPECT_EQ(set_checkhj("01001", 5), -1);
    EXPECT_EQ(set_checkhj(nullptr, 1), -1);
    // Five accepted adds leave three entries, in the order they were added.
    EXPECT_EQ(read_all(file("checkhj.dat")), entry('1', "0012345") + entry('2', "01001") + entry('3', "0012345"));

    qv::Block one(get_checkhj2code("01001", 2));
    ASSERT_TRUE(one);
    ASSERT_EQ(one.count(), 1);
    EXPECT_EQ(std::string(one.data(), hj::kSize), entry('2', "01001"));
    // A search without a match gives null, whereas reading the whole of an absent list gives an
    // empty block.
    EXPECT_EQ(get_checkhj2code("01001", 4), nullptr) << "not a stable";
    EXPECT_EQ(get_checkhj2code("01001", 0), nullptr);

    EXPECT_EQ(del_checkhj("0012345", 1), 0);
    EXPECT_EQ(del_checkhj("0012345", 1), 0) << "nothing matched";
    EXPECT_EQ(del_checkhj("0012345", 9), -1);
    // Deletion matches kind and code together, so the kind 3 entry with the same code stays.
    EXPECT_EQ(read_all(file("checkhj.dat")), entry('2', "01001") + entry('3', "0012345"));
    qv::Block all(get_checkhj_all());
    ASSERT_TRUE(all);
    EXPECT_EQ(all.count(), 2);
}

TEST_F(WatchList, ReadsWholeEntriesDropsMarkedOnesAndFailsOnAnUnreadableFile)
{
    // A marked entry left by someone else and a cut entry at the end.
    write_all(file("checkhj.dat"), entry('1', "0000001", '1') + entry('4', "02002") + "cut");
    qv::Block all(get_checkhj_all());
    ASSERT_TRUE(all);
    // The two are the marked entry and the unmarked one: the full read still returns marked
    // entries, which the search by code passes over, and the three bytes of the cut entry are not
    // counted.
    EXPECT_EQ(all.count(), 2);
    EXPECT_EQ(get_checkhj2code("0000001", 1), nullptr) << "marked deleted";
    EXPECT_EQ(set_checkhj("0000003", 1), 0);
    EXPECT_EQ(del_checkhj("02002", 4), 0);
    EXPECT_EQ(read_all(file("checkhj.dat")), entry('1', "0000003")) << "the rewrite keeps unmarked whole entries";

    fs::remove(file("checkhj.dat"));
    // A directory under the file's name exists but cannot be read as a list, which must give null
    // and not the empty list of an absent file. Otherwise the add below would start a new list
    // over it.
    fs::create_directory(file("checkhj.dat"));
    EXPECT_EQ(get_checkhj_all(), nullptr);
    EXPECT_EQ(set_checkhj("0000003", 1), -1) << "an unreadable list is never overwritten";
    EXPECT_TRUE(fs::is_directory(file("checkhj.dat")));
}

TEST_F(WatchList, OlderWatchListOfAFolder)
{
    std::string old = dir + "/old";
    fs::create_directory(old);
    EXPECT_EQ(get_checkhj_old_all(old.c_str()), nullptr) << "no file";
    write_all(old + "/check.dat", entry('1', "0012345") + entry('2', "01001"));
    // The folder may end in a backslash. A missing file gives null here, unlike in
    // get_checkhj_all.
    qv::Block b(get_checkhj_old_all((old + "\\").c_str()));
    ASSERT_TRUE(b);
    ASSERT_EQ(b.count(), 2);
    EXPECT_EQ(b.record(1)[hj::KIND.off], '2');
}

// Makes a condition record with '0' in every byte, then sets the kind, classification, code and
// one condition over that. The record has no line end; the file gets one when it is written.
std::string condition(char kind, const char *code, char classification)
{
    std::string r(jk::kSize, '0');
    r[jk::KIND.off] = kind;
    r[jk::CLASS.off] = classification;
    qv::cp932_put(r.data() + jk::CODE.off, code, jk::CODE.width);
    r[jk::GOOD.off] = '1';
    return r;
}

TEST_F(WatchList, ConditionRecordsRoundTripByteForByte)
{
    // The code comes as a 20-character field padded with blanks. The file name is the kind
    // followed by the code without its padding, so kind 1 and 0012345 give 10012345.cjk.
    std::string code20 = std::string("0012345") + std::string(13, ' ');
    qv::Block none(get_checkjk2code(code20.c_str(), '1'));
    ASSERT_TRUE(none);
    // An absent record is an empty block; null is kept for a refused code or a damaged file.
    EXPECT_EQ(none.count(), 0) << "no record yet";

    std::string r = condition('1', "0012345", '2');
    // Success is 1 and refusal 0 here, the reverse of set_checkhj, where 0 is success.
    EXPECT_EQ(write_checkjk(reinterpret_cast<const _tagCHECKJKREC *>(r.data())), 1) << "the folder is made";
    EXPECT_EQ(read_all(file("check/10012345.cjk")), r + "\r\n");
    qv::Block b(get_checkjk2code(code20.c_str(), '1'));
    ASSERT_TRUE(b);
    ASSERT_EQ(b.count(), 1);
    EXPECT_EQ(std::string(b.data(), jk::kSize), r);

    EXPECT_EQ(del_checkjk2code(code20.c_str(), '1'), 0);
    EXPECT_FALSE(fs::exists(file("check/10012345.cjk")));
    EXPECT_EQ(del_checkjk2code(code20.c_str(), '1'), 0) << "none to delete";

    write_all(file("check/201001.cjk"), std::string(100, '0'));
    EXPECT_EQ(get_checkjk2code("01001", '2'), nullptr) << "a cut record is damaged";
}

// Writing needs both the writer role and an unlocked state. Each is taken away in turn, and the
// last write of the same record succeeds, so the refusals came from those two settings and not
// from the record.
TEST_F(WatchList, ConditionRecordsAreRefusedInASecondInstanceAndWhileLocked)
{
    std::string r = condition('1', "0012345", '2');
    const auto *record = reinterpret_cast<const _tagCHECKJKREC *>(r.data());
    qvb_test_set_writer(0);
    EXPECT_EQ(write_checkjk(record), 0);
    qvb_test_set_writer(1);
    set_locked(1);
    EXPECT_EQ(write_checkjk(record), 0);
    set_locked(0);
    EXPECT_FALSE(fs::exists(file("check/10012345.cjk")));
    EXPECT_EQ(write_checkjk(record), 1);
}

// Kind and code become part of a file name, so separators, dots, inner blanks and an empty code
// are refused, as are kinds outside 1 to 4. The three functions report it differently: 0 from the
// write, null from the read and -1 from the delete.
TEST_F(WatchList, ConditionCodesThatAreNotNamesAreRefused)
{
    struct Case {
        const char *code;
        char kind;
    } cases[] = {{"../../x", '1'}, {"00/12", '1'}, {"", '1'}, {"0012345", '5'}, {"0012345", '0'}, {"a b", '2'}};
    for (const Case &c : cases) {
        std::string r = condition(c.kind, c.code, '0');
        EXPECT_EQ(write_checkjk(reinterpret_cast<const _tagCHECKJKREC *>(r.data())), 0) << c.code << c.kind;
        EXPECT_EQ(get_checkjk2code(c.code, c.kind), nullptr) << c.code << c.kind;
        EXPECT_EQ(del_checkjk2code(c.code, c.kind), -1) << c.code << c.kind;
    }
    EXPECT_EQ(write_checkjk(nullptr), 0);
    EXPECT_FALSE(fs::exists(file("check"))) << "nothing was made";
    EXPECT_FALSE(fs::exists(dir + "/../x.cjk"));
}

// is_checkhj reads the race from the database.
class WatchedRunners : public qv::test::Database {
protected:
    // Race 052002120811 has a card with two runners, while 052002120511 has only a result with
    // one. Horses 1 and 3 have a sire on record; horse 2 has none.
    void SetUp() override
    {
        qv::test::Database::SetUp();
        exec("insert into QVDEN2 (RACECD, UMACD, UMABAN, KBAMEI, BKISYCD, BKYUSCD) values "
             "('052002120811', '0000001', 1, 'A', '01001', '02001'), "
             "('052002120811', '0000002', 2, 'B', '01002', '02002')");
        exec("insert into QVSEI2 (DATAFLG, RACECD, UMACD, UMABAN, BKISYCD, BKYUSCD, NEGAHI) values "
             "('1', '052002120511', '0000003', 1, '01003', '02003', 20021205)");
        exec("insert into QVHORSE (UMACD, KBAMEI, SYUBOCD) values ('0000001', 'A', '0009001'), "
             "('0000003', 'C', '0009003')");
    }
    // A failed assertion here leaves only this helper; the test calling it goes on.
    void watch(const char *code, int kind) { ASSERT_EQ(set_checkhj(code, kind), 0); }
};

// The watch list grows through the test, so each expected value includes the bits of the entries
// added before it. Kinds 1 to 4 answer as 1, 2, 4 and 8.
TEST_F(WatchedRunners, BitsOfTheWatchedRunnersOfACardOrAResult)
{
    EXPECT_EQ(is_checkhj("052002120811", "20021208"), 0) << "no watch list";
    watch("0000999", 1);
    EXPECT_EQ(is_checkhj("052002120811", "20021208"), 0) << "nobody of the race is watched";
    watch("02002", 4);
    EXPECT_EQ(is_checkhj("052002120811", "20021208"), 8);
    watch("0000002", 1);
    watch("01001", 2);
    // Bits of different runners are joined: horse 2 brings 1 and its stable 8, the jockey of horse
    // 1 brings 2, together 11.
    EXPECT_EQ(is_checkhj("052002120811", "20021208"), 1 | 2 | 8);
    watch("0009001", 3);
    EXPECT_EQ(is_checkhj("052002120811", "20021208"), 1 | 2 | 4 | 8) << "the sire of horse 1";
    // The same race would give 15 with a valid date, so the 0 comes from the date alone.
    EXPECT_EQ(is_checkhj("052002120811", "2002128"), 0) << "a date that is not 8 digits";
    EXPECT_EQ(is_checkhj("052002120811", nullptr), 0);

    // No race card: the runners of the result.
    EXPECT_EQ(is_checkhj("052002120511", "20021205"), 0);
    watch("0009003", 3);
    EXPECT_EQ(is_checkhj("052002120511", "20021205"), 4);
    watch("01003", 2);
    EXPECT_EQ(is_checkhj("052002120511", "20021205"), 2 | 4);
}

} // namespace
