// Theories: the store file, code assignment, titles read back, deletions,
// the export files and the earlier installation's theory file.
#include "qvbase/tests/user_data_fixture.h"

#include <cstring>

namespace {

using user_data::read_all;
using user_data::write_all;
namespace fs = std::filesystem;

// Eight items "0,0,0,0,0", each after a TAB (10 characters each).
const std::string kEmptyItems =
    "\t0,0,0,0,0\t0,0,0,0,0\t0,0,0,0,0\t0,0,0,0,0\t0,0,0,0,0\t0,0,0,0,0\t0,0,0,0,0\t0,0,0,0,0";

// A theory as the theory classes build it: title blank-padded.
_tagTHEORYREC theory(int code, const char *title)
{
    _tagTHEORYREC t;
    // Clearing the whole record also sets the reserved word and the six unused items to zero; the
    // export text and the comparisons of whole records rely on that.
    std::memset(&t, 0, sizeof t);
    t.code = code;
    // The copy below brings no terminating zero, so the title handed to the library is padded with
    // blanks to its full width and is not a C string. The title given must fit the field.
    std::memset(t.title, ' ', sizeof t.title);
    std::memcpy(t.title, title, std::strlen(title));
    t.count = 2;
    t.items[0] = {45, 50, 0, 0, 0};
    t.items[1] = {11, 30, 200, 3, 0};
    return t;
}

// The codes in the order the library lists them. They are copied out, so the result outlives the
// block.
std::vector<int> listed_codes()
{
    qv::Block b(get_theory_all());
    std::vector<int> out;
    for (int i = 0; i < b.count(); ++i)
        out.push_back(reinterpret_cast<const _tagTHEORYNAMEREC *>(b.data())[i].code);
    return out;
}

class Theories : public user_data::DataFolder {};

TEST_F(Theories, NewCodesFollowTheLastWhateverCodeTheRecordCarries)
{
    EXPECT_EQ(get_theory_all(), nullptr) << "no theory file";
    EXPECT_EQ(get_theory_records(), nullptr) << "no theory file";
    // Only a code that is already stored is kept: 2 replaces the second theory. The others, -1, 0
    // and the unknown 77, each take the code after the last, which gives 1, 2, 3 and, after the
    // replacement, 4.
    struct Case {
        int code, stored_as;
    } cases[] = {{-1, 1}, {0, 2}, {77, 3}, {2, 2}, {-1, 4}};
    for (const Case &c : cases) {
        _tagTHEORYREC t = theory(c.code, "逃げ馬理論");
        ASSERT_EQ(set_theory(&t, 0), 0) << c.code;
        // The assigned code is written back into the caller's record, which is how a caller learns
        // it.
        EXPECT_EQ(t.code, c.stored_as) << c.code;
    }
    EXPECT_EQ(listed_codes(), (std::vector<int>{1, 2, 3, 4})) << "code 2 was replaced, not added";
    // The whole records of one read are the ones read one by one.
    qv::Block all(get_theory_records());
    ASSERT_EQ(all.count(), 4);
    for (int i = 0; i < all.count(); ++i) {
        qv::Block one(get_theory(i + 1));
        ASSERT_EQ(one.count(), 1);
        // Comparing all bytes also covers what follows the title's end, so both ways of reading
        // must fill the record alike.
        EXPECT_EQ(std::memcmp(all.record(i), one.record(0), sizeof(_tagTHEORYREC)), 0) << i;
    }
    // The line holds eight items in any case. Two are spelled out here, so the first 20 characters
    // of kEmptyItems, two items of 10, are cut away and six empty ones remain.
    std::string line = "\t逃げ馬理論\t2\t45,50,0,0,0\t11,30,200,3,0" + kEmptyItems.substr(20) + "\r\n";
    EXPECT_EQ(read_all(file("theory.dat")), "1" + line + "2" + line + "3" + line + "4" + line);
}

TEST_F(Theories, TitleReadBackIsTerminated)
{
    _tagTHEORYREC t = theory(-1, "先行");
    ASSERT_EQ(set_theory(&t, 0), 0);
    qv::Block b(get_theory(t.code));
    ASSERT_TRUE(b);
    ASSERT_EQ(b.count(), 1);
    const auto *r = reinterpret_cast<const _tagTHEORYREC *>(b.data());
    EXPECT_STREQ(r->title, "先行");
    EXPECT_EQ(r->count, 2);
    // The second item was stored as 11,30,200,3,0, and param1 is the third number of it.
    EXPECT_EQ(r->items[1].param1, 200);
    EXPECT_EQ(r->reserved, 0);

    qv::Block list(get_theory_all());
    ASSERT_TRUE(list);
    ASSERT_EQ(list.count(), 1);
    EXPECT_STREQ(reinterpret_cast<const _tagTHEORYNAMEREC *>(list.data())->title, "先行");

    // A title of 60 bytes ends at the reserved word; a longer one written into
    // the file by hand is cut before the character that does not fit.
    std::string sixty(60, 'x'), long_title = std::string(59, 'y') + "あ";
    // Written directly, since these titles test the reader and not set_theory. The codes 5 and 6
    // only tell the two lines apart.
    write_all(file("theory.dat"),
              "5\t" + sixty + "\t0" + kEmptyItems + "\r\n6\t" + long_title + "\t0" + kEmptyItems + "\r\n");
    qv::Block full(get_theory(5));
    ASSERT_EQ(full.count(), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const _tagTHEORYREC *>(full.data())->title), sixty);
    qv::Block cut(get_theory(6));
    ASSERT_EQ(cut.count(), 1);
    // The last character starts at byte 59 and needs more than the one byte left of 60. Cutting at
    // 60 would leave half a character, so the title ends after the 59 letters.
    EXPECT_EQ(std::string(reinterpret_cast<const _tagTHEORYREC *>(cut.data())->title), std::string(59, 'y'));
}

TEST_F(Theories, RefusalsLeaveTheStoreAsItWas)
{
    _tagTHEORYREC ok = theory(-1, "ok");
    ASSERT_EQ(set_theory(&ok, 0), 0);
    std::string before = read_all(file("theory.dat"));
    // TAB separates the fields of a line and a line break ends it, so a title with either would
    // damage the file for every later read.
    _tagTHEORYREC empty = theory(-1, ""), tab = theory(-1, "a\tb"), line = theory(-1, "a\nb"),
                  nine = theory(-1, "nine"), other_mode = theory(-1, "mode");
    // One more than the eight items a record has room for.
    nine.count = 9;
    EXPECT_EQ(set_theory(&empty, 0), -1) << "a title of blanks only";
    EXPECT_EQ(set_theory(&tab, 0), -1);
    EXPECT_EQ(set_theory(&line, 0), -1);
    EXPECT_EQ(set_theory(&nine, 0), -1);
    EXPECT_EQ(set_theory(&other_mode, 1), -1);
    EXPECT_EQ(set_theory(nullptr, 0), -1);
    qvb_test_set_writer(0);
    _tagTHEORYREC second = theory(-1, "second");
    EXPECT_EQ(set_theory(&second, 0), -1);
    EXPECT_EQ(del_theory(1), -1);
    // A refused record keeps its code, so the caller cannot take it for a stored one.
    EXPECT_EQ(second.code, -1);
    EXPECT_EQ(read_all(file("theory.dat")), before);

    // Writing has to be allowed again; otherwise the next refusal would prove nothing about the
    // codes running out.
    qvb_test_set_writer(1);
    write_all(file("theory.dat"), "9999\tlast\t0" + kEmptyItems + "\r\n");
    _tagTHEORYREC full = theory(-1, "full");
    EXPECT_EQ(set_theory(&full, 0), -1) << "no code left";
    // An impossible code is an error and gives null, while a valid code that no theory has gives
    // an empty block.
    EXPECT_EQ(get_theory(-1), nullptr);
    qv::Block absent(get_theory(5));
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent.count(), 0);
}

TEST_F(Theories, LinesThatCannotBeReadAreSkippedAndKept)
{
    // Three kinds of unreadable line: one without fields, one whose items are incomplete, and an
    // empty one. A program that rewrites the file must carry them along unchanged.
    std::string junk = "not a theory\r\n7\tshort\t1\t1,2\r\n\r\n";
    write_all(file("theory.dat"), "3\tthree\t0" + kEmptyItems + "\r\n" + junk);
    EXPECT_EQ(listed_codes(), (std::vector<int>{3}));
    _tagTHEORYREC t = theory(-1, "four");
    ASSERT_EQ(set_theory(&t, 0), 0);
    // The next code follows the last line that could be read, 3, and not the 7 of the damaged
    // line.
    EXPECT_EQ(t.code, 4);
    std::string four = "4\tfour\t2\t45,50,0,0,0\t11,30,200,3,0" + kEmptyItems.substr(20) + "\r\n";
    EXPECT_EQ(read_all(file("theory.dat")), "3\tthree\t0" + kEmptyItems + "\r\n" + junk + four);
}

TEST_F(Theories, DeletingSeveralRewritesOnce)
{
    for (const char *title : {"a", "b", "c", "d"}) {
        _tagTHEORYREC t = theory(-1, title);
        ASSERT_EQ(set_theory(&t, 0), 0);
    }
    // Code 42 does not exist and must not stop the other two from being deleted.
    int doomed[] = {2, 4, 42};
    EXPECT_EQ(del_theorys(doomed, 3), 0);
    EXPECT_EQ(listed_codes(), (std::vector<int>{1, 3}));
    EXPECT_EQ(del_theory(42), 0) << "an unknown code is ignored";
    EXPECT_EQ(del_theory(1), 0);
    EXPECT_EQ(listed_codes(), (std::vector<int>{3}));
    // A null list is refused only when the count says that there is something in it.
    EXPECT_EQ(del_theorys(nullptr, 2), -1);
    EXPECT_EQ(del_theorys(nullptr, 0), 0);
    _tagTHEORYREC t = theory(-1, "e");
    ASSERT_EQ(set_theory(&t, 0), 0);
    // Code 4 was deleted above and is handed out again, because the next code depends on what is
    // stored now: 3 + 1.
    EXPECT_EQ(t.code, 4) << "the code after the last stored one";
}

TEST_F(Theories, ExportFileRoundTrip)
{
    _tagTHEORYREC t = theory(12, "差し馬");
    std::string path = file("mine.utv");
    ASSERT_EQ(write_theory(path.c_str(), &t), 0);
    EXPECT_EQ(read_all(path),
              "QVTHEORY 1\r\n12\t差し馬\t2\t45,50,0,0,0\t11,30,200,3,0" + kEmptyItems.substr(20) + "\r\n");
    qv::Block b(read_theory(path.c_str()));
    ASSERT_TRUE(b);
    ASSERT_EQ(b.count(), 1);
    const auto *r = reinterpret_cast<const _tagTHEORYREC *>(b.data());
    // With -1 the imported theory gets a fresh code when it is stored, so it cannot replace a
    // local theory that happens to have code 12.
    EXPECT_EQ(r->code, -1) << "the file's code is not kept";
    EXPECT_STREQ(r->title, "差し馬");
    EXPECT_EQ(std::memcmp(r->items, t.items, sizeof t.items), 0);

    EXPECT_EQ(write_theory("", &t), -1);
    EXPECT_EQ(write_theory(path.c_str(), nullptr), -1);
    EXPECT_EQ(read_theory(""), nullptr);
    EXPECT_EQ(read_theory(file("none.utv").c_str()), nullptr);
    // The theory line is well formed here; the first line alone makes the file be refused.
    write_all(file("other.utv"), "SOMETHING 1\r\n12\tx\t0" + kEmptyItems + "\r\n");
    EXPECT_EQ(read_theory(file("other.utv").c_str()), nullptr);
}

TEST_F(Theories, OlderTheoryFileOfAFolder)
{
    std::string old = dir + "/old";
    fs::create_directory(old);
    qv::Block none(get_theory_old_all(old.c_str()));
    ASSERT_TRUE(none) << "no file: no theories";
    EXPECT_EQ(none.count(), 0);
    // Asked for one theory, a missing file is an error, although the list above reports it as
    // empty.
    EXPECT_EQ(get_theory_old(old.c_str(), 1), nullptr);
    // One item is filled, so only the first 10 characters of the empty items are dropped. The
    // lines have the same form as those of theory.dat.
    write_all(old + "/yosou.dat", "8\t古い理論\t1\t13,100,0,0,0" + kEmptyItems.substr(10) + "\r\n");
    // The folder may end in a backslash or, as in the other calls, in no separator at all.
    qv::Block list(get_theory_old_all((old + "\\").c_str()));
    ASSERT_TRUE(list);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(reinterpret_cast<const _tagTHEORYNAMEREC *>(list.data())->code, 8);
    qv::Block one(get_theory_old(old.c_str(), 8));
    ASSERT_TRUE(one);
    ASSERT_EQ(one.count(), 1);
    EXPECT_EQ(reinterpret_cast<const _tagTHEORYREC *>(one.data())->items[0].no, 13);
    qv::Block missing(get_theory_old(old.c_str(), 9));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing.count(), 0);
}

} // namespace
