// The C++ record layer: owned blocks, fields, the record view and the typed
// range; the digit checks, to_int, format and the SQL literal.
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A small layout of our own: a code, a name and a number.
struct pairrec {
    // Each field gives its name, offset and width: 3 + 6 + 3 bytes fill the 12. The last two
    // values of NUM make a 7 read "007", while CODE and NAME are filled with blanks on the right.
    static constexpr int kSize = 12;
    static constexpr qv::Field CODE{"CODE", 0, 3};
    static constexpr qv::Field NAME{"NAME", 3, 6};
    static constexpr qv::Field NUM{"NUM", 9, 3, '0', true};
};

TEST(RecordView, BlockOwnsAndReleases)
{
    int held = get_alloc_memory_size();
    {
        // The inner braces end the block's life before the counter is read again; its destructor
        // gives the bytes back.
        qv::Block b = qv::Block::alloc(pairrec::kSize, 2);
        ASSERT_TRUE(b);
        EXPECT_EQ(b.count(), 2);
        EXPECT_EQ(b.record_size(), pairrec::kSize);
        EXPECT_EQ(b.record(1) - b.data(), pairrec::kSize);
        EXPECT_GT(get_alloc_memory_size(), held);
    }
    EXPECT_EQ(get_alloc_memory_size(), held);

    qv::Block kept(alloc_data(4, 1));
    // After release the Block is empty and frees nothing, so the raw pointer has to go to
    // release_data by hand.
    void *raw = kept.release();
    EXPECT_FALSE(kept);
    EXPECT_EQ(get_rec_size(raw), 1);
    release_data(raw);
    EXPECT_EQ(qv::Block().count(), 0);
    EXPECT_EQ(qv::record_size_of(nullptr), 0);
}

TEST(RecordView, PutTextNumberAndCopy)
{
    qv::Block b = qv::Block::alloc(pairrec::kSize, 2);
    // The records are a view on the block's bytes: what is put through rows shows up in b.data()
    // below.
    qv::Records<pairrec> rows(b);
    ASSERT_EQ(rows.size(), 2);
    rows[0].put(pairrec::CODE, "A");
    rows[0].put(pairrec::NAME, "馬名前"); // 6 bytes of CP932
    rows[0].put(pairrec::NUM, 7);
    EXPECT_EQ(std::string(b.data(), 12), std::string("A  ") + "馬名前" + "007");
    EXPECT_EQ(rows[0].text(pairrec::CODE), "A");
    EXPECT_EQ(rows[0].number(pairrec::NUM), 7);
    EXPECT_FALSE(rows[0].blank(pairrec::CODE));

    // A value too long is cut at a character boundary, never half a character.
    rows[1].put(pairrec::NAME, "ab馬名前");
    // Six bytes hold "ab" and two double-byte characters exactly, so no filling is needed.
    EXPECT_EQ(std::string(rows[1].bytes(pairrec::NAME)), std::string("ab") + "馬名" + "");
    rows[1].put(pairrec::NAME, "a馬名前");
    // "a" and two characters take 5 bytes. The sixth could hold just half of the next character,
    // so it becomes a blank.
    EXPECT_EQ(std::string(rows[1].bytes(pairrec::NAME)), std::string("a") + "馬名" + " ");

    rows[1].copy(pairrec::CODE, rows[0], pairrec::CODE);
    EXPECT_EQ(rows[1].text(pairrec::CODE), "A");

    std::vector<std::string> codes;
    for (qv::ConstRecord r : qv::Records<const pairrec>(b.get()))
        codes.push_back(r.text(pairrec::CODE));
    EXPECT_EQ(codes, (std::vector<std::string>{"A", "A"}));
}

TEST(RecordView, BlockOfAnotherRecordSizeHoldsNoRecords)
{
    qv::Block other = qv::Block::alloc(pairrec::kSize + 1, 3);
    // The block's records are 13 bytes, the layout's 12. Stepping by 12 would slip one byte
    // further with every record, so the view is empty instead.
    EXPECT_EQ(qv::Records<pairrec>(other).size(), 0);
    EXPECT_TRUE(qv::Records<pairrec>(static_cast<void *>(nullptr)).empty());
    int n = 0;
    for (qv::Record r : qv::Records<pairrec>(other)) {
        (void)r;
        ++n;
    }
    EXPECT_EQ(n, 0);
}

// A layout with a binary count, a one-byte flag and a race code inside.
struct coderec {
    static constexpr int kSize = 20;
    static constexpr qv::Field SEQ{"SEQ", 0, 4, '\0', false};
    static constexpr qv::Field FLAG{"FLAG", 4, 1};
    static constexpr qv::Field RACECD{"RACECD", 5, 12};
    static constexpr qv::Field REST{"REST", 17, 3};
    static constexpr qv::Field kFields[] = {SEQ, FLAG, RACECD, REST};
    // The fields run 0 to 4, 4 to 5, 5 to 17 and 17 to 20. A wrong offset or width that makes the
    // check fail stops the build and not a test.
    static_assert(qv::covers(kFields, kSize));
};

TEST(RecordView, BinaryFlagsAndInnerRecords)
{
    std::string bytes(coderec::kSize, ' ');
    // The record is a view on the string's own buffer, so the string must stay alive and keep its
    // size while r is used.
    qv::Record r(bytes.data());
    // Little-endian whatever the host, as the stored files hold it.
    for (std::int32_t v : {0, 1, 256, -1, INT32_MAX, INT32_MIN, 0x01020304}) {
        r.put_int32(coderec::SEQ, v);
        EXPECT_EQ(r.int32(coderec::SEQ), v);
    }
    // Checks the bytes of the last value in the loop, 0x01020304, lowest byte first. That value
    // has to stay at the end of the list.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
    r.put_byte(coderec::FLAG, '1');
    EXPECT_EQ(r.byte(coderec::FLAG), '1');

    r.assign(coderec::RACECD, "052002120811");
    // The inner record starts at offset 5 and reads the same bytes by another layout: "05" place,
    // "2002" year, "12" month, "08" day, "11" race. DATE and PLACE_DATE overlap the smaller
    // fields.
    qv::ConstRecord code = r.inner<qv::RaceCode>(coderec::RACECD);
    EXPECT_EQ(code.number(qv::RaceCode::PLACE), 5);
    EXPECT_EQ(code.number(qv::RaceCode::DATE), 20021208);
    EXPECT_EQ(code.number(qv::RaceCode::YEAR), 2002);
    EXPECT_EQ(code.number(qv::RaceCode::MONTH), 12);
    EXPECT_EQ(code.number(qv::RaceCode::DAY), 8);
    EXPECT_EQ(code.number(qv::RaceCode::RACE), 11);
    EXPECT_EQ(code.bytes(qv::RaceCode::PLACE_DATE), "0520021208");
    EXPECT_TRUE(r.digits(coderec::RACECD));
    // A raw value shorter than its field is padded; a longer one cut.
    r.assign(coderec::REST, "x");
    EXPECT_EQ(r.bytes(coderec::REST), "x  ");
    r.assign(coderec::REST, "abcdef");
    EXPECT_EQ(r.bytes(coderec::REST), "abc");
    EXPECT_FALSE(r.digits(coderec::REST));

    // A field terminated inside by its writer.
    std::string t = std::string("ab\0cd", 5) + std::string(15, ' ');
    // The field is 5 bytes wide, but its text ends at the null after "ab". The next check starts
    // behind that null, finds none and gets the full width.
    EXPECT_EQ(qv::ConstRecord(t.data()).terminated(qv::Field{"", 0, 5}), "ab");
    EXPECT_EQ(qv::ConstRecord(t.data()).terminated(qv::Field{"", 3, 2}), "cd");

    // Splits as "05", "1999", "01", "02", "03". The year follows the place as in a race code, but
    // the digits behind it have other fields.
    qv::ConstRecord key("051999010203");
    EXPECT_EQ(key.number(qv::MeetingKey::YEAR), 1999);
    EXPECT_EQ(key.number(qv::MeetingKey::KAI), 1);
    EXPECT_EQ(key.number(qv::MeetingKey::KAISAI), 2);
    EXPECT_EQ(key.number(qv::MeetingKey::RACE), 3);
}

TEST(RecordView, CheckedAccessStopsAtTheLastRecord)
{
    qv::Block b = qv::Block::alloc(pairrec::kSize, 2);
    EXPECT_NE(b.record(1), nullptr);
    // Indexes count from 0, so 2 is one past the end of two records and gives null, as a negative
    // index does.
    EXPECT_EQ(b.record(2), nullptr);
    EXPECT_EQ(b.record(-1), nullptr);
    EXPECT_EQ(qv::Block().record(0), nullptr);
    qv::Records<pairrec> rows(b);
    EXPECT_TRUE(rows.at(1));
    EXPECT_FALSE(rows.at(2));
    EXPECT_FALSE(rows.at(-1));

    // Bytes read from a file: only whole records.
    std::string file(pairrec::kSize * 2 + 5, 'x');
    EXPECT_TRUE(qv::record_in<pairrec>(file, 1));
    EXPECT_FALSE(qv::record_in<pairrec>(file, 2));
    EXPECT_FALSE(qv::record_in<pairrec>(file.substr(0, pairrec::kSize - 1)));
    EXPECT_FALSE(qv::record_in<pairrec>(file, -1));
}

TEST(Digits, ChecksAndReadings)
{
    // The two readings differ in strictness: leading_digits takes no blank or sign and stops after
    // nine digits, which always fit an int, while to_int skips white space and accepts a sign. So
    // " 12" gives 0 and 12.
    struct Case {
        const char *text;
        bool digits;
        int leading, number;
    } cases[] = {
        {"", false, 0, 0},        {"0", true, 0, 0},
        {"0123", true, 123, 123}, {"12a", false, 12, 12},
        {" 12", false, 0, 12},    {"-3", false, 0, -3},
        {"+4", false, 0, 4},      {"1234567890", true, 123456789, 1234567890},
        {"\t5", false, 0, 5},     {"a1", false, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(qv::all_digits(c.text), c.digits) << c.text;
        EXPECT_EQ(qv::leading_digits(c.text), c.leading) << c.text;
        EXPECT_EQ(qv::to_int(c.text), c.number) << c.text;
        // The library functions serve as the reference, so a wrong number in the table would show
        // up here as well.
        EXPECT_EQ(qv::to_int(c.text), std::atoi(c.text)) << c.text;
        EXPECT_EQ(qv::to_long(c.text), std::strtol(c.text, nullptr, 10)) << c.text;
    }
    // to_long clamps to the range of long, as strtol does.
    EXPECT_EQ(qv::to_long("99999999999999999999"), LONG_MAX);
    EXPECT_EQ(qv::to_long("-99999999999999999999"), LONG_MIN);
    EXPECT_TRUE(qv::all_digits("12345", 5));
    EXPECT_FALSE(qv::all_digits("123456", 5));
    // Bytes at a pointer: null, a short terminated text, a prefix.
    EXPECT_FALSE(qv::digits_at(nullptr, 2));
    // The third byte is the closing null, which is no digit, so the check ends without reading
    // past the text.
    EXPECT_FALSE(qv::digits_at("12", 3));
    EXPECT_TRUE(qv::digits_at("123x", 3));
    EXPECT_FALSE(qv::digits_at("1", 0));
    // to_int reads a slice of a longer text.
    std::string_view s = "20021208";
    EXPECT_EQ(qv::to_int(s.substr(0, 4)), 2002);
    // Leading blanks do not count against any length: the number behind 80 of them is still found.
    EXPECT_EQ(qv::to_int(std::string(80, ' ') + "42"), 42);
}

TEST(Texts, FormatHasNoLengthLimit)
{
    EXPECT_EQ(qv::format("%02d-%s", 7, "x"), "07-x");
    std::string longer(600, 'a');
    EXPECT_EQ(qv::format("(%s)", longer.c_str()), "(" + longer + ")");
    EXPECT_EQ(qv::format("%s", ""), "");
    // Around the length formatted in one pass.
    for (std::size_t n : {254u, 255u, 256u, 257u}) {
        // With its closing null a text of 255 characters takes 256 bytes and one of 256 takes 257,
        // so both sides of that step are tried.
        std::string s(n, 'b');
        EXPECT_EQ(qv::format("%s", s.c_str()), s);
    }
}

TEST(Texts, SqlLiteralDoublesQuotesAndKeepsCp932Pairs)
{
    EXPECT_EQ(qv::sql_literal(""), "''");
    EXPECT_EQ(qv::sql_literal("O'Neil"), "'O''Neil'");
    // Two quotes become four, and the enclosing pair makes six.
    EXPECT_EQ(qv::sql_literal("''"), "''''''");
    // "ソ" ends in 0x5C, "表" in 0x5C too: the pair is copied as it is.
    EXPECT_EQ(qv::sql_literal("ソ表'"), "'ソ表'''");
}

TEST(Texts, HexBlocksReadBackAndRefuseBadTexts)
{
    const unsigned char block[] = {0x00, 0x01, 0x7F, 0x80, 0xAB, 0xFF};
    EXPECT_EQ(qv::bytes_to_hex(block, sizeof block), "00017F80ABFF");
    EXPECT_EQ(qv::bytes_to_hex(block, 0), "");

    unsigned char back[6] = {};
    // The capacity is exact: 12 hex digits for 6 bytes. The bad texts below show that 10 and 14
    // digits are both refused.
    EXPECT_TRUE(qv::hex_to_bytes("00017f80abFF", back, sizeof back)) << "either case reads";
    EXPECT_TRUE(std::equal(back, back + 6, block));

    struct Bad {
        const char *text;
        const char *why;
    };
    for (const Bad &bad : {Bad{"00017F80AB", "short"}, Bad{"00017F80ABFF00", "long"}, Bad{"00017F80ABF", "odd"},
                           Bad{"00017F80ABFG", "no hex digit at the end"}, Bad{"0 017F80ABFF", "a blank"}}) {
        // Filled with 9 to show any early write. "00017F80ABFG" has five good pairs before the bad
        // one, so the whole text has to be checked before the first byte is stored.
        unsigned char kept[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_FALSE(qv::hex_to_bytes(bad.text, kept, sizeof kept)) << bad.why;
        EXPECT_TRUE(std::all_of(kept, kept + 6, [](unsigned char c) { return c == 9; })) << bad.why << ": untouched";
    }
}

} // namespace
