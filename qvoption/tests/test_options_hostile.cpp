// Damaged and hostile stored options, bet-pattern records, marks and
// terminal day files, under AddressSanitizer and UBSan: every field stays
// terminated within its size, every page value within its list, and
// nothing is read past what was stored.
#include "qvoption/tests/option_fixture.h"

#include "qvoption/bet_patterns.h"
#include "qvoption/pat_history.h"
#include "qvoption/sheet_model.h"

#include <cstring>
#include <random>

namespace qv::test {
namespace {

using namespace qv::option;

// These are keys of the [OPTION] section. The stored-values test writes one hostile string to all
// of them at once, so a field that mishandles it shows up whatever its type.
const char *const kNames[] = {
    "KAIME",        "KAIMENEWT", "HVOPTION",   "PATPATH",   "PATWAIT",   "PATOPWAIT", "PATLOGIN", "PATGETE",
    "PATUSER",      "PATPASS",   "PATV50",     "BUYB",      "DENMA5",    "UDYOSOU",   "MAILADDR", "SMTPSERVER",
    "DUPNAME",      "FROM",      "ADDSUBJECT", "ADDFROM",   "SPLITBYTE", "ENDOFSEND", "SBEFDIAL", "SAFDCONNECT",
    "USERESDETAIL", "SSYHORSE",  "SSYSIRE",    "SSYJOCKEY", "SSYSTABLE", "TSCOURSE",  "TSEXVS",   "RVOPTION"};

// Strings chosen to break a length, a number or a character boundary. In code page 932 the byte
// 0x81 opens a two-byte character, so alone or at the end of a text it leaves a character
// unfinished.
std::vector<std::string> hostile_values()
{
    std::string high;
    // The counter is an int because an 8-bit one could not pass 0xFF and the loop would not end.
    for (int c = 0x80; c <= 0xFF; ++c)
        high += static_cast<char>(c);
    std::string kana;
    for (int i = 0; i < 3000; ++i)
        kana += "あ";
    // The F strings miss 1040 characters by one on either side, while the G string has that length
    // but holds no hex digit. 2147483648 is one more than a signed 32-bit integer can hold, and
    // the long negative number does not fit 64 bits either.
    return {"",
            "\x81",
            kana,
            kana + "\x81",
            std::string(100000, '7'),
            std::string(1039, 'F'),
            std::string(1041, 'F'),
            std::string(1040, 'G'),
            "-99999999999999999999",
            "2147483648",
            "0x10",
            "\"",
            "''",
            "\"unterminated",
            high};
}

// Checks what must hold after loading, whatever was stored. It runs on the first load and again on
// a reload; the value's length goes into the first message to tell the cases apart.
void expect_bounded(const COptionProperty &o, const std::string &value)
{
    EXPECT_EQ(o.m_ExMark[256], '\n') << value.size();
    EXPECT_EQ(o.m_ExMark[257], 0);
    EXPECT_EQ(o.m_HvOption[30], 0);
    EXPECT_EQ(o.m_HvOption[22], '0');
    // strnlen returns the full size when it meets no terminator, so "less than" proves that one
    // lies inside the array.
    EXPECT_LT(strnlen(o.m_RvOption, sizeof o.m_RvOption), sizeof o.m_RvOption);
    for (const char *f : {o.m_OpMail.MAILADDR, o.m_OpMail.SMTPSERVER, o.m_OpMail.FROM, o.m_OpMail.DUPNAME})
        EXPECT_LT(strnlen(f, 128), 128u);
    EXPECT_LE(o.m_PatUser.size(), 8u);
    EXPECT_LE(o.m_PatPath.size(), 1024u);
    // The first word has to be 104 even when the stored record was too short, too long or not hex.
    for (const ZTheoryOption &r : o.m_KaimeNewt)
        EXPECT_EQ(r.n[0], 104);
}

using HostileOptions = OptionTest;

TEST_F(HostileOptions, StoredValuesOfEveryKindStayInTheirFields)
{
    std::string file = host_file();
    std::string marks = marks_file();
    for (const std::string &value : hostile_values()) {
        // The file is removed first so that nothing saved in the previous round can hide how this
        // value is read.
        fs::remove(file);
        for (const char *name : kNames)
            write_profile_string("OPTION", name, value.c_str(), file.c_str());
        write_profile_string("option", "EXMARK", value.c_str(), marks.c_str());
        COptionProperty o;
        expect_bounded(o, value);
        SheetModel model(o);
        // Opening the pages makes the model take its control values from the damaged options
        // before apply() writes them back.
        for (int p = 0; p < kPageCount; ++p)
            model.open(static_cast<Page>(p));
        model.apply(o);
        // Saving and loading again checks the writing side too: what the model and the options
        // produced must itself read back within bounds.
        o.RegOptionValue();
        COptionProperty again;
        expect_bounded(again, value);
    }
}

TEST(HostilePages, RandomRecordsAndMarks)
{
    // The fixed seed repeats the same records on each run with the same standard library, so a
    // failing round can be found again.
    std::mt19937 random(20021208);
    std::uniform_int_distribution<int> any(-5, 120);
    for (int round = 0; round < 2000; ++round) {
        int kind = round % 5;
        ZTheoryOption r;
        for (std::int32_t &w : r.n)
            w = any(random);
        // Two rounds in three carry the page's own kind in n[1], so loading gets past that word;
        // the others put a random number there. Round 7 has kind 2 and stores 2, round 6 has kind
        // 1 and stores a random value.
        r.n[1] = round % 3 == 0 ? any(random) : kind;
        PatternPage page(kind);
        page.load(r);
        for (const ControlInfo &s : page.controls()) {
            // The result is ignored: the call is made so that the sanitizers see it run on random
            // data.
            page.enabled(s.id);
            if (s.type == ControlType::List) {
                int v = page.value(s.id);
                // The permitted values are first up to, but not including, first + count.
                EXPECT_TRUE(v >= s.first && v < s.first + s.count) << kind << " " << static_cast<int>(s.id);
            }
        }
        std::int32_t older[7] = {};
        ZTheoryOption out = r;
        // Kinds 0 to 2 also get an array of seven older words to fill; kinds 3 and 4 must cope
        // with a null one.
        page.save(out, kind < 3 ? older : nullptr);

        char field[256];
        // The bytes are random throughout, so the field may hold no terminator at all.
        for (char &c : field)
            c = static_cast<char>(random());
        MarksPage marks;
        marks.load(field);
        EXPECT_TRUE(marks.last_place >= 6 && marks.last_place <= 9);
        // Saving goes back into the same 256 bytes, where the address sanitizer can catch a write
        // past the end.
        marks.save(field);
    }
}

using HostileDays = UserDataTest;

TEST_F(HostileDays, DamagedDaysAndRowsShowWhatTheyHold)
{
    std::string pat = (dir / "pat").string() + "/";
    fs::create_directories(pat);
    std::ofstream(pat + "BETINFO.JRA", std::ios::binary) << "BT021208200212089999    \r\n"
                                                         << "BT021209200212090002    \r\n";
    // A head that claims 9999 rows over two; a day whose second row is damaged.
    std::ofstream(pat + "BT021208.JRA", std::ios::binary) << "20021208" << std::string(12, ' ') << "9999"
                                                          << "001105111000300020100"
                                                          << "002105111000300020100";
    // The damaged row still has 21 bytes (4 + 3 + 14), so this file agrees with its count of 2 and
    // is read; the damage is left for the line texts and the registration to handle.
    std::ofstream(pat + "BT021209.JRA", std::ios::binary) << "20021209" << std::string(12, ' ') << "0002"
                                                          << "001105111000300020100"
                                                          << "0021\xff\x81\x81" << std::string(14, '\xff');
    PatHistory h(pat);
    ASSERT_TRUE(h.open());
    // open() shows the last date, the 9th, so these two lines come from the day with the damaged
    // row.
    EXPECT_EQ(h.lines().size(), 2u);
    h.select_all();
    EXPECT_FALSE(h.register_selected().empty());
    h.choose_date(0);
    EXPECT_TRUE(h.lines().empty()) << "a day file of another size than its count is refused";
    h.cancel();
}

} // namespace
} // namespace qv::test
