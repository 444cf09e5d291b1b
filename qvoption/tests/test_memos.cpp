// The memo windows' logic over the memo store of qvbase: input, deletion by
// an empty text, the limits, and the search by text.
#include "qvoption/tests/option_fixture.h"

#include "qvoption/memo.h"

#include <cstring>

namespace qv::test {
namespace {

using qv::option::MemoInput;
using qv::option::MemoSearch;
using mr = qv::base::rec::memorec;

using Memos = UserDataTest;

// A memo file written as the store keeps it (memo2/<kind>_<code>.mem).
void write_memo_file(const std::string &data, char kind, const std::string &code, const std::string &title,
                     const std::string &text)
{
    // Builds the record by hand and bypasses set_memo, so a test can place memos without the
    // store's own checks. The text is copied unchecked; callers must keep it within the field.
    _tagMEMOREC m{};
    std::memset(m.bytes, ' ', mr::kEntrySize);
    qv::Record r(m.bytes);
    r.put(mr::KIND, std::string(1, kind));
    r.put(mr::CODE, code);
    r.put(mr::TITLE, title);
    std::memcpy(qv::Record(m.bytes).at(mr::TEXT), text.data(), text.size());
    // The folder may not exist yet, since nothing has been stored through qvbase; if it does, the
    // call changes nothing.
    fs::create_directories(data + "memo2");
    std::ofstream(data + "memo2/" + kind + "_" + code + ".mem", std::ios::binary).write(m.bytes, sizeof m.bytes);
}

TEST_F(Memos, AMemoIsStoredAndAnEmptyTextDeletesIt)
{
    ZsMemo memo('0', "0012345", "ディープ");
    EXPECT_EQ(memo.IsMemoExist(), 0);
    {
        // The input reads the store when it is constructed, so a new one is needed further down to
        // see the saved text.
        MemoInput input('0', "0012345", "ディープ");
        EXPECT_EQ(input.text(), "");
        EXPECT_FALSE(input.ok_enabled());
        input.set_text("逃げ馬\n重馬場○");
        EXPECT_TRUE(input.ok_enabled());
        EXPECT_EQ(input.save(), 0);
    }
    EXPECT_EQ(memo.IsMemoExist(), 1);
    Block stored(get_memo2code("0012345", '0'));
    ASSERT_EQ(stored.count(), 1);
    ConstRecord r(stored.record(0));
    EXPECT_EQ(r.text(mr::TITLE), "ディープ");
    // Line ends are converted both ways: LF in the input, CR LF in the record. The second input
    // below checks the way back.
    EXPECT_STREQ(qv::ConstRecord(stored.record(0)).at(mr::TEXT), "逃げ馬\r\n重馬場○") << "the record holds CR LF";

    MemoInput again('0', "0012345", "ディープ");
    EXPECT_EQ(again.text(), "逃げ馬\n重馬場○") << "the input shows LF";
    // An empty text on a memo that was read means deletion: save returns 0 and the file is gone.
    again.set_text("");
    EXPECT_EQ(again.save(), 0);
    EXPECT_EQ(memo.IsMemoExist(), 0);
    EXPECT_FALSE(fs::exists(data + "memo2/0_0012345.mem"));
}

TEST_F(Memos, KeyTitleAndTextKeepTheirFields)
{
    std::string title;
    // Seventy kanji need at least 140 bytes, more than the 128 of the title field, so the title
    // has to be cut.
    for (int i = 0; i < 70; ++i)
        title += "題";
    MemoInput input('2', "01234", title);
    std::string text(1023, 'x');
    EXPECT_TRUE(MemoInput::fits(text));
    EXPECT_FALSE(MemoInput::fits(text + "x"));
    EXPECT_TRUE(MemoInput::fits(std::string(341 * 1, 'a') + std::string(341, '\n'))) << "341 CR LF: 1023 bytes";
    // Each LF counts as two bytes, so 341 letters and 342 line ends need 341 + 684 = 1025.
    EXPECT_FALSE(MemoInput::fits(std::string(341, 'a') + std::string(342, '\n')));
    // set_text does not refuse 1025 bytes; the limit is applied by the time the record is stored,
    // which keeps the first 1023.
    input.set_text(text + "yy");
    input.save();
    Block stored(get_memo2code("01234", '2'));
    ASSERT_EQ(stored.count(), 1);
    EXPECT_EQ(std::strlen(qv::ConstRecord(stored.record(0)).at(mr::TEXT)), 1023u);
    EXPECT_EQ(ConstRecord(stored.record(0)).text(mr::TITLE).size(), 128u);
}

TEST_F(Memos, AnUnreadableMemoIsNotDeletedByAnEmptyText)
{
    write_memo_file(data, '3', "01111", "厩舎", "大事な記録");
    set_locked(1); // a registration holds the data: the memo cannot be read
    MemoInput input('3', "01111", "厩舎");
    // The lock covers only the construction of the input. It is released before save, so the -1
    // comes from the failed read that the input remembers and not from the lock itself.
    set_locked(0);
    input.set_text("");
    EXPECT_EQ(input.save(), -1);
    EXPECT_TRUE(fs::exists(data + "memo2/3_01111.mem"));
}

TEST_F(Memos, SearchFindsByTextAndOpensByTheFirstTwelveCharacters)
{
    write_memo_file(data, '5', "052002120811", "有馬記念", "本命は逃げ馬");
    write_memo_file(data, '0', "0012345", "ディープ   ", "差し馬");
    write_memo_file(data, '2', "01234", "武", "逃げが上手い");

    MemoSearch search;
    // The flag asks for all memos. Without it an empty text finds nothing, while the last search
    // of this test sets it and lists all three.
    search.search("", false);
    EXPECT_EQ(search.rows(), 0);
    EXPECT_FALSE(search.show_enabled());

    // Two of the three texts contain 逃げ; the horse memo does not. The rows come ordered by kind,
    // so the jockey memo is first although it was written last.
    search.search("逃げ", false);
    ASSERT_EQ(search.rows(), 2);
    EXPECT_TRUE(search.show_enabled());
    EXPECT_TRUE(search.edit_enabled());
    EXPECT_EQ(search.kind(0), '2');
    EXPECT_EQ(search.kind_name(0), "騎手");
    EXPECT_EQ(search.kind(1), '5');
    EXPECT_EQ(search.kind_name(1), "出馬表");
    EXPECT_EQ(search.code(1), "052002120811");
    EXPECT_EQ(search.title(1), "有馬記念");

    // Editing the search text disables show at once, before another search has run.
    search.text_changed();
    EXPECT_FALSE(search.show_enabled());
    search.search("該当なし", false);
    EXPECT_EQ(search.rows(), 0);
    EXPECT_FALSE(search.show_enabled());
    EXPECT_FALSE(search.edit_enabled());

    search.search("", true);
    EXPECT_EQ(search.rows(), 3);
    EXPECT_EQ(search.title(0), "ディープ") << "trailing blanks cut";
}

TEST_F(Memos, SearchAllListsAtMostAThousand)
{
    // The codes run from 0000000 to 0001000, which is 1001 memos, one more than the list takes.
    for (int i = 0; i < 1001; ++i)
        write_memo_file(data, '0', qv::format("%07d", i), "t", "x");
    MemoSearch search;
    search.search("", true);
    EXPECT_EQ(search.rows(), 1000);
}

TEST(ZsMemoObject, UnboundAndCopied)
{
    ZsMemo unbound;
    // The result is the same 2 as for a cancelled input, so callers need no separate case. A
    // missing key or a missing title is enough to refuse, as the next two lines show.
    EXPECT_EQ(unbound.ViewInput(nullptr), 2) << "no dialog without a record";
    EXPECT_EQ(ZsMemo('0', "", "t").ViewInput(nullptr), 2);
    EXPECT_EQ(ZsMemo('0', "0000001", "").ViewInput(nullptr), 2);
    EXPECT_EQ(unbound.IsMemoExist(), 0);
    ZsMemo a('4', "042002120811", "title");
    // Copy construction and assignment are separate paths, so both are tried, and between them the
    // checks cover key, title and kind.
    ZsMemo b(a);
    ZsMemo c;
    c = a;
    EXPECT_EQ(b.m_Key, "042002120811");
    EXPECT_EQ(c.m_Title, "title");
    EXPECT_EQ(c.m_Kind, '4');
}

} // namespace
} // namespace qv::test
