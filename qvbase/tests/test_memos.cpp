// Memos: the files of the memo folder, the search, the refusals, and the
// earlier installation's memo folders.
#include "qvbase/tests/user_data_fixture.h"

#include <cstring>

namespace {

using mr = qv::base::rec::memorec;
using user_data::read_all;
using user_data::write_all;
namespace fs = std::filesystem;

// A memo as the watch-list sheet builds it: blanks, then title and text
// copied with their terminating zero.
std::string memo(char kind, const char *code, const char *title, const char *text)
{
    // The record starts as kSize blanks, so what the copies leave untouched stays padded and the
    // string can be compared whole with a stored file. The code goes in without its terminating
    // zero, so blanks follow it. No copy checks a length: the caller keeps each text shorter than
    // its field.
    std::string m(mr::kSize, ' ');
    m[mr::KIND.off] = kind;
    std::memcpy(m.data() + mr::CODE.off, code, std::strlen(code));
    std::memcpy(m.data() + mr::TITLE.off, title, std::strlen(title) + 1);
    std::memcpy(m.data() + mr::TEXT.off, text, std::strlen(text) + 1);
    return m;
}

// The pointer looks into the string's own bytes, so the string must outlive its use. A temporary,
// as in set_memo(rec(memo(...))), lives until the end of the full expression, which covers the
// call.
const _tagMEMOREC *rec(const std::string &m) { return reinterpret_cast<const _tagMEMOREC *>(m.data()); }

// The codes of a block of list entries, without blanks.
std::vector<std::string> codes(const qv::Block &b)
{
    // An entry begins with one kind byte and a code field of 20 bytes: '0' followed by "0012345"
    // and blanks gives "0:0012345".
    std::vector<std::string> out;
    for (int i = 0; i < b.count(); ++i)
        out.push_back(std::string(1, b.record(i)[0]) + ":" + qv::field_text(b.record(i) + 1, 20));
    return out;
}

class Memos : public user_data::DataFolder {};

TEST_F(Memos, StoredReadBackAndDeletedByAnEmptyText)
{
    std::string m = memo('0', "0012345", "題名", "本文です");
    ASSERT_EQ(set_memo(rec(m)), 0) << "the memo folder is made";
    // The file name joins kind, underscore and code. The comparison covers the blanks and
    // terminating zeros as well as the texts.
    EXPECT_EQ(read_all(file("memo2/0_0012345.mem")), m) << "the raw record";
    EXPECT_EQ(is_memo("0012345", '0'), 1);
    EXPECT_EQ(is_memo("0012345", '1'), 0) << "a sire of that code has none";
    qv::Block b(get_memo2code("0012345", '0'));
    ASSERT_TRUE(b);
    ASSERT_EQ(b.count(), 1);
    EXPECT_EQ(std::string(b.data(), mr::kSize), m);

    // The title is still filled here: the empty text alone makes set_memo delete the file.
    ASSERT_EQ(set_memo(rec(memo('0', "0012345", "題名", ""))), 0);
    EXPECT_FALSE(fs::exists(file("memo2/0_0012345.mem")));
    EXPECT_EQ(is_memo("0012345", '0'), 0);
    // No memo is an empty block, not a null one, so callers can tell it from a refused lookup.
    qv::Block none(get_memo2code("0012345", '0'));
    ASSERT_TRUE(none);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(set_memo(rec(memo('0', "0012345", "題名", ""))), 0) << "nothing left to delete";

    // Written past set_memo to get a valid name over five bytes, which are not the kSize bytes of
    // a record.
    write_all(file("memo2/2_01001.mem"), "short");
    qv::Block cut(get_memo2code("01001", '2'));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut.count(), 0) << "a file of another size is no memo";
}

TEST_F(Memos, RefusedInASecondInstanceWhileLockedAndForBadCodes)
{
    std::string m = memo('2', "01001", "t", "x");
    qvb_test_set_writer(0);
    EXPECT_EQ(set_memo(rec(m)), -1);
    // The writer role comes back before the lock is set, so the next refusal can come from the
    // lock alone.
    qvb_test_set_writer(1);
    set_locked(1);
    EXPECT_EQ(set_memo(rec(m)), -1);
    EXPECT_EQ(get_memo2code("01001", '2'), nullptr);
    set_locked(0);
    // A code becomes part of a file name, so separators and an empty code are refused. '/' is the
    // character just below '0' and tests the lower end of the kinds.
    struct Case {
        char kind;
        const char *code;
    } bad[] = {{'2', "../../x"}, {'2', "0/1"}, {'2', ""}, {'6', "01001"}, {'/', "01001"}};
    for (const Case &c : bad) {
        EXPECT_EQ(set_memo(rec(memo(c.kind, c.code, "t", "x"))), -1) << c.kind << c.code;
        EXPECT_EQ(get_memo2code(c.code, c.kind), nullptr) << c.kind << c.code;
        EXPECT_EQ(is_memo(c.code, c.kind), 0) << c.kind << c.code;
    }
    EXPECT_EQ(set_memo(nullptr), -1);
    // The first store would have made the folder, so its absence shows that the refusals come
    // before anything is created.
    EXPECT_FALSE(fs::exists(file("memo2"))) << "nothing was written";
}

TEST_F(Memos, SearchByCodeTitleOrTextCharacterByCharacter)
{
    // Stored in the kind order 0, 2, 4, 1, so the expected order by kind cannot come from the
    // order of storing.
    ASSERT_EQ(set_memo(rec(memo('0', "0012345", "逃げ馬", "先行して粘る"))), 0);
    ASSERT_EQ(set_memo(rec(memo('2', "01234", "騎手メモ", "逃げが得意"))), 0);
    ASSERT_EQ(set_memo(rec(memo('4', "052002120811", "ソソ", "\\"))), 0);
    ASSERT_EQ(set_memo(rec(memo('1', "0009001", "種牡馬", "ダート"))), 0);
    // The flags are bits: 1 searches the code, 2 the title, 4 the text, so 6 searches title and
    // text. "123" occurs in 0012345 and 01234, hence two finds with 1 and none with 6.
    struct Case {
        const char *text;
        int flags;
        std::vector<std::string> found;
    } cases[] = {
        {"", 0, {"0:0012345", "1:0009001", "2:01234", "4:052002120811"}}, // every memo, by kind and code
        {"123", 1, {"0:0012345", "2:01234"}},
        {"123", 6, {}},
        {"逃げ", 2, {"0:0012345"}},
        {"逃げ", 4, {"2:01234"}},
        {"逃げ", 6, {"0:0012345", "2:01234"}},
        {"\\", 2, {}}, // the trail byte of ソ is not a backslash
        {"\\", 4, {"4:052002120811"}},
        {"\x5C\x83", 2, {}}, // across the boundary of two characters
        {"ソ", 2, {"4:052002120811"}},
        {"  ", 1, {}}, // the blanks after a code are not part of it
    };
    for (const Case &c : cases) {
        qv::Block b(get_memo(c.text, c.flags));
        ASSERT_TRUE(b) << c.text;
        EXPECT_EQ(codes(b), c.found) << '"' << c.text << "\" flags " << c.flags;
    }
}

TEST_F(Memos, SearchGivesAtMostAThousandInOrder)
{
    fs::create_directory(file("memo2"));
    // The body sees 1004 down to 0, so the files are made in reverse and the first thousand must
    // be picked by order, not by age.
    for (int i = 1005; i-- > 0;) {
        std::string code = qv::format("%07d", i);
        write_all(file("memo2/0_" + code + ".mem"), memo('0', code.c_str(), "t", "x"));
    }
    write_all(file("memo2/notes.txt"), "not a memo");
    qv::Block b(get_memo("", 0));
    ASSERT_TRUE(b);
    // Codes 0 to 999 remain; 1000 to 1004 are cut off, and notes.txt takes no place.
    ASSERT_EQ(b.count(), 1000);
    EXPECT_EQ(codes(b).front(), "0:0000000");
    EXPECT_EQ(codes(b).back(), "0:0000999");
}

TEST_F(Memos, NoMemoFolderIsNoMemoAndNoDataFolderIsAFailure)
{
    qv::Block none(get_memo("x", 7));
    ASSERT_TRUE(none);
    EXPECT_EQ(none.count(), 0);
    set_data_path(nullptr);
    EXPECT_EQ(get_memo("x", 7), nullptr);
}

TEST_F(Memos, EarlierInstallationsFoldersOfBothFormats)
{
    // The older folder holds plain text files: the first character of the name is the kind, the
    // rest the code, the first line the title and the other lines the text. "201001.txt" is kind
    // '2', code "01001".
    std::string old = dir + "/old/data/memo/", cur = dir + "/old/data/memo2/";
    fs::create_directories(old);
    fs::create_directories(cur);
    write_all(old + "4052002120811.txt", "勝った\r\n一行目\r\n二行目\r\n");
    write_all(old + "00012345.txt", "title only");
    write_all(old + "readme.txt", "not a memo");
    std::string long_title = std::string(127, 'x') + "い"; // "い" would end at byte 129
    write_all(old + "201001.txt", long_title + "\nLF only\nlines");
    write_all(cur + "3_02001.mem", memo('3', "02001", "厩舎", "新しい形式"));

    // This path uses backslashes and the later ones slashes; the lookups take either.
    qv::Block list(get_memo_old_all((dir + "\\old\\data\\memo\\").c_str()));
    ASSERT_TRUE(list);
    EXPECT_EQ(codes(list), (std::vector<std::string>{"0:0012345", "2:01001", "4:052002120811"}));
    EXPECT_EQ(std::string(list.record(2) + mr::TITLE.off, 6), "勝った");
    EXPECT_EQ(std::string(list.record(1) + mr::TITLE.off, mr::TITLE.width), std::string(127, 'x') + " ")
        << "cut before the character that does not fit";

    // Blanks after the code, as a record field holds them, do not keep the file from being found.
    qv::Block m(get_memo2code_old(old.c_str(), "052002120811        ", '4'));
    ASSERT_TRUE(m);
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(std::string(m.data() + mr::TEXT.off), "一行目\r\n二行目");
    EXPECT_EQ(m.data()[0], '4');
    qv::Block lf(get_memo2code_old(old.c_str(), "01001", '2'));
    ASSERT_TRUE(lf);
    // A lone line feed in the file comes back as carriage return and line feed.
    EXPECT_EQ(std::string(lf.data() + mr::TEXT.off), "LF only\r\nlines");
    qv::Block absent(get_memo2code_old(old.c_str(), "0000009", '0'));
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent.count(), 0);

    qv::Block current(get_memo_all(cur.c_str()));
    ASSERT_TRUE(current);
    EXPECT_EQ(codes(current), (std::vector<std::string>{"3:02001"}));
    qv::Block one(get_memo2code_new(cur.c_str(), "02001", '3'));
    ASSERT_TRUE(one);
    ASSERT_EQ(one.count(), 1);
    EXPECT_EQ(std::string(one.data() + mr::TEXT.off), "新しい形式");

    qv::Block nowhere(get_memo_all((dir + "/none/").c_str()));
    ASSERT_TRUE(nowhere) << "a folder that cannot be listed has no memos";
    EXPECT_EQ(nowhere.count(), 0);
    set_locked(1);
    EXPECT_EQ(get_memo2code_old(old.c_str(), "01001", '2'), nullptr);
    EXPECT_EQ(get_memo2code_new(cur.c_str(), "02001", '3'), nullptr);
}

} // namespace
