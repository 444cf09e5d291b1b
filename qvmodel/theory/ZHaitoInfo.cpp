// ZHaitoInfo: the payouts of one race by bet type, and their packed record of
// 186 bytes (the payout part of the theory-search data file; stored files
// depend on it).
#include "qvmodel/theory/ZHaitoInfo.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

// Walks the fields in record order, writing or reading little-endian values.
class Packer {
public:
    // Keeps only the pointer, so the caller's buffer must outlive the object and hold every byte
    // that the following calls walk over.
    explicit Packer(unsigned char *p) : p_(p) {}
    // Goes through the unsigned type of the same width, so the shifts take a negative value's bit
    // pattern as it is. An int16 of 1234 (0x04D2) goes out as the bytes D2 04 whatever the byte
    // order of the machine.
    template <class T, std::size_t N> void out(const T (&values)[N])
    {
        for (T v : values) {
            auto u = static_cast<std::make_unsigned_t<T>>(v);
            for (std::size_t b = 0; b < sizeof(T); ++b)
                *p_++ = static_cast<unsigned char>(u >> (8 * b));
        }
    }
    template <class T, std::size_t N> void in(T (&values)[N])
    {
        for (T &v : values) {
            std::make_unsigned_t<T> u = 0;
            // Rebuilds the value lowest byte first, the mirror of out: D2 04 gives 0x00D2, then
            // 0x04D2, which is 1234. The cast back to T restores the sign.
            for (std::size_t b = 0; b < sizeof(T); ++b)
                u = static_cast<std::make_unsigned_t<T>>(u | static_cast<std::make_unsigned_t<T>>(*p_++) << (8 * b));
            v = static_cast<T>(u);
        }
    }

private:
    unsigned char *p_;
};

} // namespace

// Adds up the arrays instead of taking sizeof the class, which also has a virtual table pointer
// and may have padding. The sum is 18 + 18 + 42 + 18 + 30 = 126, so changing an array's length or
// type stops the build before it can shift stored records.
static_assert(sizeof ZHaitoInfo::wakucode + sizeof ZHaitoInfo::wakuhaito + sizeof ZHaitoInfo::umacode +
                      sizeof ZHaitoInfo::umahaito + sizeof ZHaitoInfo::widecode + sizeof ZHaitoInfo::widehaito +
                      sizeof ZHaitoInfo::tancode + sizeof ZHaitoInfo::tanhaito + sizeof ZHaitoInfo::fukucode +
                      sizeof ZHaitoInfo::fukuhaito ==
                  ZHaitoInfo::kOldRecordSize,
              "the old record ends after the place payouts");
// Exacta adds 12 + 24 bytes and trio 12 + 12, which takes 126 to 186.
static_assert(ZHaitoInfo::kOldRecordSize + sizeof ZHaitoInfo::utancode + sizeof ZHaitoInfo::utanhaito +
                      sizeof ZHaitoInfo::sanrencode + sizeof ZHaitoInfo::sanrenhaito ==
                  ZHaitoInfo::kRecordSize,
              "the record ends after the trio payouts");

void ZHaitoInfo::pack(unsigned char out[kRecordSize]) const
{
    Packer p(out);
    // The order of these calls is the file format. The comma operator runs them left to right, and
    // unpack must name the same arrays in the same order.
    p.out(wakucode), p.out(wakuhaito), p.out(umacode), p.out(umahaito), p.out(widecode), p.out(widehaito);
    p.out(tancode), p.out(tanhaito), p.out(fukucode), p.out(fukuhaito);
    p.out(utancode), p.out(utanhaito), p.out(sanrencode), p.out(sanrenhaito);
}

void ZHaitoInfo::unpack(const unsigned char *in, int size)
{
    unsigned char bytes[kRecordSize] = {};
    // Copies at most 186 bytes, and none for a negative size, so the Packer below can read a full
    // record from the local buffer whatever size was given.
    std::memcpy(bytes, in, static_cast<std::size_t>(std::clamp(size, 0, kRecordSize)));
    Packer p(bytes);
    p.in(wakucode), p.in(wakuhaito), p.in(umacode), p.in(umahaito), p.in(widecode), p.in(widehaito);
    p.in(tancode), p.in(tanhaito), p.in(fukucode), p.in(fukuhaito);
    // The old record ends here; the bytes after it were zero-filled above.
    p.in(utancode), p.in(utanhaito), p.in(sanrencode), p.in(sanrenhaito);
}

int ZHaitoInfo::write(std::FILE *file) const
{
    unsigned char bytes[kRecordSize];
    pack(bytes);
    // A short write also gives 0, but part of the record may then already be in the file.
    return file && std::fwrite(bytes, 1, kRecordSize, file) == kRecordSize ? kRecordSize : 0;
}

int ZHaitoInfo::read(std::FILE *file)
{
    unsigned char bytes[kRecordSize];
    // Reads into a local buffer first, which is what leaves the fields alone on a short read. The
    // file position may still have moved.
    if (!file || std::fread(bytes, 1, kRecordSize, file) != kRecordSize)
        return 0;
    unpack(bytes, kRecordSize);
    return kRecordSize;
}

int ZHaitoInfo::readold(std::FILE *file)
{
    unsigned char bytes[kOldRecordSize];
    if (!file || std::fread(bytes, 1, kOldRecordSize, file) != kOldRecordSize)
        return 0;
    // Passing 126 makes unpack clear the exacta and trio fields, so an object that is read into
    // again keeps none from its previous record.
    unpack(bytes, kOldRecordSize);
    return kOldRecordSize;
}

ZHaitoInfo &ZHaitoInfo::operator=(const ZHaitoInfo &o)
{
    if (this == &o)
        return *this;
    // The parameters are references to arrays, so sizeof to is the size of the whole array; with a
    // plain pointer it would be that of the pointer.
    auto copy = [](auto &to, const auto &from) { std::memcpy(to, from, sizeof to); };
    copy(wakucode, o.wakucode), copy(wakuhaito, o.wakuhaito), copy(umacode, o.umacode), copy(umahaito, o.umahaito);
    copy(widecode, o.widecode), copy(widehaito, o.widehaito), copy(tancode, o.tancode), copy(tanhaito, o.tanhaito);
    copy(fukucode, o.fukucode), copy(fukuhaito, o.fukuhaito), copy(utancode, o.utancode);
    copy(utanhaito, o.utanhaito), copy(sanrencode, o.sanrencode), copy(sanrenhaito, o.sanrenhaito);
    return *this;
}

bool ZHaitoInfo::operator==(const ZHaitoInfo &o) const
{
    // Compares whole arrays, including slots behind the first empty one, so two objects that list
    // the same payouts still differ if those unused slots differ.
    auto same = [](const auto &a, const auto &b) { return std::equal(std::begin(a), std::end(a), std::begin(b)); };
    return same(wakucode, o.wakucode) && same(wakuhaito, o.wakuhaito) && same(umacode, o.umacode) &&
           same(umahaito, o.umahaito) && same(widecode, o.widecode) && same(widehaito, o.widehaito) &&
           same(tancode, o.tancode) && same(tanhaito, o.tanhaito) && same(fukucode, o.fukucode) &&
           same(fukuhaito, o.fukuhaito) && same(utancode, o.utancode) && same(utanhaito, o.utanhaito) &&
           same(sanrencode, o.sanrencode) && same(sanrenhaito, o.sanrenhaito);
}
