// The payout record of the theory-search data file: the 186-byte record
// written and read back, its offsets, the older 126-byte record, and short
// files that leave the fields as they were.
#include "qvmodel/theory/ZHaitoInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Lets a unique_ptr close the stream, also when a failed ASSERT leaves the test early. unique_ptr
// does not call it for a null pointer.
struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Sets first and last elements of several arrays, so a wrong array length shifts a checked offset.
// The values also test the widths: -7 needs its sign, 123456789 needs four bytes, and the trio
// code 50912 is too large for a signed 16-bit field.
ZHaitoInfo sample()
{
    ZHaitoInfo h;
    h.wakucode[0] = 35, h.wakuhaito[0] = 1200;
    h.umacode[0] = 509, h.umahaito[0] = 1230;
    h.widecode[0] = 509, h.widecode[1] = 512, h.widecode[6] = 1718, h.widehaito[0] = 450, h.widehaito[6] = -7;
    h.tancode[0] = 5, h.tancode[1] = 9, h.tanhaito[0] = 230, h.tanhaito[1] = 180;
    h.fukucode[0] = 5, h.fukucode[4] = 12, h.fukuhaito[0] = 110, h.fukuhaito[4] = 300;
    h.utancode[0] = 509, h.utancode[5] = 905, h.utanhaito[0] = 2560, h.utanhaito[5] = 123456789;
    h.sanrencode[0] = 50912, h.sanrenhaito[0] = 12340, h.sanrencode[2] = 181716;
    return h;
}

// A file holding the bytes, positioned at its start.
File file_of(const std::vector<unsigned char> &bytes)
{
    File f(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    // The rewind is needed both to read from the first byte and because a stream has to be
    // repositioned between writing and reading.
    std::rewind(f.get());
    return f;
}

std::vector<unsigned char> record_of(const ZHaitoInfo &h)
{
    File f(std::tmpfile());
    EXPECT_EQ(h.write(f.get()), 186);
    // The buffer is larger than the record, so extra bytes written would show in the final size
    // instead of being cut off.
    std::vector<unsigned char> bytes(200);
    std::rewind(f.get());
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f.get()));
    return bytes;
}

// Four-byte values lie at offsets such as 6 that are not multiples of four, so the bytes are
// copied out rather than read through a cast pointer.
std::int32_t int32_at(const std::vector<unsigned char> &b, int off)
{
    std::int32_t v;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}
std::int16_t int16_at(const std::vector<unsigned char> &b, int off)
{
    std::int16_t v;
    std::memcpy(&v, b.data() + off, 2);
    return v;
}

TEST(Payouts, WriteAndReadBackEveryField)
{
    ZHaitoInfo h = sample();
    std::vector<unsigned char> bytes = record_of(h);
    ASSERT_EQ(bytes.size(), 186u);
    ZHaitoInfo back;
    File f = file_of(bytes);
    EXPECT_EQ(back.read(f.get()), 186);
    EXPECT_TRUE(back == h);
    EXPECT_FALSE(back == ZHaitoInfo()) << "the comparison tells records apart";
}

TEST(Payouts, TheOffsetsOfTheRecord)
{
    std::vector<unsigned char> b = record_of(sample());
    struct Case {
        int off, width, value;
    } cases[] = {
        {0, 2, 35},     {6, 4, 1200},        {18, 2, 509},    {24, 4, 1230},    {36, 2, 509},    {38, 2, 512},
        {48, 2, 1718},  {50, 4, 450},        {74, 4, -7},     {78, 2, 5},       {80, 2, 9},      {84, 4, 230},
        {96, 2, 5},     {104, 2, 12},        {106, 4, 110},   {122, 4, 300},    {126, 2, 509},   {136, 2, 905},
        {138, 4, 2560}, {158, 4, 123456789}, {162, 4, 50912}, {170, 4, 181716}, {174, 4, 12340},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.width == 2 ? int16_at(b, c.off) : int32_at(b, c.off), c.value) << "offset " << c.off;
}

TEST(Payouts, TheOldRecordHasNoExactaAndTrio)
{
    std::vector<unsigned char> bytes = record_of(sample());
    // The exacta codes begin at offset 126, so the cut falls exactly between two groups.
    bytes.resize(126);
    // The target starts out full, so the test shows that reading the old form clears the exacta
    // and trio fields rather than leaving earlier values there.
    ZHaitoInfo back = sample();
    File f = file_of(bytes);
    EXPECT_EQ(back.readold(f.get()), 126);
    ZHaitoInfo expected = sample();
    std::memset(expected.utancode, 0, sizeof expected.utancode);
    std::memset(expected.utanhaito, 0, sizeof expected.utanhaito);
    std::memset(expected.sanrencode, 0, sizeof expected.sanrencode);
    std::memset(expected.sanrenhaito, 0, sizeof expected.sanrenhaito);
    EXPECT_TRUE(back == expected);

    // A whole record read in the old form gives the fields up to the place payouts.
    File whole = file_of(record_of(sample()));
    ZHaitoInfo old;
    EXPECT_EQ(old.readold(whole.get()), 126);
    EXPECT_TRUE(old == expected);
}

TEST(Payouts, ShortFilesLeaveTheFieldsUnchanged)
{
    std::vector<unsigned char> bytes = record_of(sample());
    ZHaitoInfo h;
    h.tancode[0] = 3;
    // One byte short is enough to fail: the read returns 0 and takes over nothing, not even the
    // groups that are complete.
    std::vector<unsigned char> short186(bytes.begin(), bytes.begin() + 185);
    File f = file_of(short186);
    EXPECT_EQ(h.read(f.get()), 0);
    std::vector<unsigned char> short126(bytes.begin(), bytes.begin() + 125);
    File g = file_of(short126);
    EXPECT_EQ(h.readold(g.get()), 0);
    // The file holds 5 here and 509 in the next field, so 3 and 0 prove that nothing was copied
    // before the length was known to be enough.
    EXPECT_EQ(h.tancode[0], 3);
    EXPECT_EQ(h.umacode[0], 0);
    // A null stream is reported as 0 bytes, just like a short file.
    EXPECT_EQ(h.read(nullptr), 0);
    EXPECT_EQ(h.write(nullptr), 0);
}

} // namespace

// An assignment copies every field: a record of 186 different bytes
// assigned over one of other values packs to the same bytes.
TEST(Payouts, AnAssignmentCopiesEveryField)
{
    unsigned char bytes[ZHaitoInfo::kRecordSize];
    // The step 7 is odd, so the values repeat only after 256 bytes and all 186 differ: index 36
    // gives 253 and index 37 wraps to 4. A field that is skipped or swapped therefore changes the
    // packed bytes.
    for (int i = 0; i < ZHaitoInfo::kRecordSize; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    ZHaitoInfo from;
    from.unpack(bytes, ZHaitoInfo::kRecordSize);
    ZHaitoInfo to = sample();
    to = from;
    EXPECT_TRUE(to == from);
    unsigned char packed[ZHaitoInfo::kRecordSize];
    to.pack(packed);
    // Comparing the packed bytes does not rely on the equality operator, which could itself
    // overlook a field.
    EXPECT_EQ(std::memcmp(packed, bytes, sizeof bytes), 0);
    // The reference makes the next line an assignment of the object to itself, which must leave it
    // as it was.
    ZHaitoInfo &self = to;
    to = self;
    EXPECT_TRUE(to == from);
}
