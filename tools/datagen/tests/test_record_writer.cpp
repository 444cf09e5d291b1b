// The record builder and the data-file writer.
#include "tools/datagen/datagen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

using namespace qv::datagen;
namespace layout = qv::store::layout;

namespace {

// Binary mode keeps CR LF pairs as they are on disk, which the exact comparisons below rely on. A
// file that cannot be opened reads as an empty string.
std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(Record, EveryLayoutStartsBlankAtItsSize)
{
    for (const layout::KindLayout &k : layout::kKindLayouts) {
        Record r(k.kind);
        EXPECT_EQ(r.bytes().size(), static_cast<std::size_t>(layout::record_size_of_kind(k.kind))) << k.kind;
        // Blanks but for the bytes every record carries (a CR LF end).
        std::string blank(r.bytes().size(), ' ');
        // Lays each fixed byte run over the blanks at its own offset, so the expected record comes
        // from the same layout table the builder uses.
        for (const layout::Fixed &x : k.layout->fixed)
            blank.replace(static_cast<std::size_t>(x.field.off), x.bytes.size(), x.bytes);
        EXPECT_EQ(r.bytes(), blank) << k.kind;
    }
}

TEST(Record, FieldsLandAtTheirOffsets)
{
    Record r(5);
    // The optional third argument of num is the fill character, so JUKAIS 7 in three places
    // becomes "  7".
    r.text("TOKU15", "椿ステークス").num("KYORI", 1800).num("JUKAIS", 7, ' ').num("MKDATE", 20250102);
    // Six characters are expected to take 12 bytes, two each. The string literals therefore need a
    // double-byte encoding; in UTF-8 they would take 18 bytes and the check would fail.
    EXPECT_EQ(r.bytes().substr(28, 30), std::string("椿ステークス") + std::string(30 - 12, ' '));
    EXPECT_EQ(r.bytes().substr(108, 4), "1800");
    EXPECT_EQ(r.bytes().substr(25, 3), "  7");
    EXPECT_EQ(r.bytes().substr(349, 8), "20250102");
    EXPECT_EQ(r.field("KYORI"), "1800");
    r.blank("KYORI");
    EXPECT_EQ(r.field("KYORI"), "    ");
}

TEST(Record, RaceKeyAndBlocks)
{
    Record r(12);
    r.key({"05", 2003, 3, 6, 11, 20030412});
    // The key opens the record, with its one-digit numbers padded to two places: 3, 6 and 11
    // become "030611" between the year and the date.
    EXPECT_EQ(r.bytes().substr(0, 20), "05200303061120030412");
    // The race code is shorter than the key: place "05", the full date, then "11", without the 3
    // and the 6.
    EXPECT_EQ((RaceKey{"05", 2003, 3, 6, 11, 20030412}.race_code()), "052003041211");
    r.block("training", 2).text("TKZF", "併せ馬").num("TKNEGAHI", 20030401);
    // The training blocks start at byte 255 and are 117 bytes long, so block 2, the third, starts
    // at 489.
    const int base = 255 + 2 * 117;
    EXPECT_EQ(r.bytes().substr(base + 77, 6), "併せ馬");
    EXPECT_EQ(r.bytes().substr(base + 9, 8), "20030401");
    EXPECT_EQ(r.bytes().substr(255, 117), std::string(117, ' ')); // block 0 untouched
}

TEST(Record, MisuseIsRefused)
{
    // Each case builds its own record, so one refusal cannot affect the next. The values sit just
    // past a limit: KYORI has four places and gets 12345, and block 3 follows the last one, 2. A
    // record of kind 5 has 779 bytes, so two bytes put at 778 run one over the end.
    struct Case {
        const char *name;
        std::function<void()> act;
    } cases[] = {
        {"unknown field", [] { Record(5).text("NOSUCH", "x"); }},
        {"text wider than its field", [] { Record(5).text("GRADE", "12"); }},
        {"number wider than its field", [] { Record(5).num("KYORI", 12345); }},
        {"negative number", [] { Record(5).num("KYORI", -1); }},
        {"number into a text field", [] { Record(5).num("TOKU15", 1); }},
        {"text ending inside a character", [] { Record(5).text("TOKU7", std::string("椿", 1)); }},
        {"block out of range", [] { Record(12).block("training", 3); }},
        {"unknown block", [] { Record(5).block("training", 0); }},
        {"kind without a layout", [] { Record(98); }},
        {"race key of a bad place",
         [] {
             // The place code must have two characters; the other parts of this key are ordinary,
             // so the place alone is at fault.
             Record(5).key({"5", 2003, 1, 1, 1, 20030101});
         }},
        {"bytes outside the record", [] { Record(5).put(778, "ab"); }},
    };
    // The case name is printed on failure, as the throwing expression looks the same for all of
    // them.
    for (const Case &c : cases)
        EXPECT_THROW(c.act(), std::invalid_argument) << c.name;
}

TEST(DataFileWriter, WritesRecordsAndLinesThenRenames)
{
    const std::string path = "writer.qv2";
    // A file left by an earlier run would make the check before close fail.
    std::filesystem::remove(path);
    Record a(7), b(7);
    a.num("TOSU", 10);
    b.num("TOSU", 12);
    {
        DataFileWriter w(path);
        w.add(a);
        w.add(b);
        EXPECT_FALSE(std::filesystem::exists(path)); // nothing in place before close
        w.close();
        EXPECT_EQ(w.records(), 2u);
    }
    // Records follow one another with nothing between them, since each already ends in its own CR
    // LF.
    EXPECT_EQ(slurp(path), a.bytes() + b.bytes());

    {
        // Writes to the same path again, so this also shows that close replaces an existing file.
        // The line is given without an ending, and add_line supplies the CR LF.
        DataFileWriter w(path);
        w.add_line("05中山");
        w.close();
    }
    EXPECT_EQ(slurp(path), "05中山\r\n");
}

TEST(DataFileWriter, UnclosedWriterLeavesTheOldFile)
{
    const std::string path = "kept.qv2";
    write_records(path, std::vector<Record>{Record(5)});
    {
        // Goes out of scope without close, after taking two records where the old file has one, so
        // the sizes tell the two apart.
        DataFileWriter w(path);
        w.add(Record(5));
        w.add(Record(5));
    }
    // One record of kind 5; had the unclosed writer replaced the file, it would be 1558 bytes.
    EXPECT_EQ(slurp(path).size(), 779u);
    // Only this writer's temporary file: other tests write beside it at once.
    for (const auto &e : std::filesystem::directory_iterator("."))
        EXPECT_NE(e.path().filename().string().rfind(path + ".tmp", 0), 0u) << e.path();
}
