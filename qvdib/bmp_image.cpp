// BMP images: the checked reader from memory and from files, the adaptation
// of a loaded DIB to the screen, and the writer of BMP file images.
// Outside files are never trusted: every size is computed in 64 bits and
// checked against the bytes actually present before anything is read.
#include "qvdib/dib_internal.h"

#include "qvutil/boundary.h"
#include "platform/cp932.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace qv::dib {

namespace {

// Turns BMP bytes into DIB blocks and back. Loading runs in two stages: parse_bmp checks the bytes
// and builds a raw block, then adapt_dib_to_screen takes ownership of it and converts it for the
// current screen. A null from the first stage passes through the second, so the loaders need no
// test between them. Writing goes the other way: the caller asks GetDibToBitmapFileSize for the
// size, supplies the buffer, and CreateBitmapFileImage fills it.
constexpr std::size_t file_header_size = 14;
constexpr std::size_t info_header_size = 40;
constexpr std::size_t headers_size = file_header_size + info_header_size;
// Files larger than this cannot hold a DIB the library can keep.
constexpr std::int64_t max_file_size = std::int64_t{1} << 31;

// Built byte by byte, so the data needs no alignment and the host's byte order does not matter.
std::uint16_t get16(const unsigned char *p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t get32(const unsigned char *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Advances the caller's pointer, so the sequence of put calls is itself the file layout.
void put16(unsigned char *&p, std::uint32_t v)
{
    *p++ = static_cast<unsigned char>(v);
    *p++ = static_cast<unsigned char>(v >> 8);
}
// Low half first: 0x12345678 is stored as 78 56 34 12.
void put32(unsigned char *&p, std::uint32_t v)
{
    put16(p, v & 0xFFFF);
    put16(p, v >> 16);
}

bool read_file(const std::string &native, std::vector<unsigned char> &out)
{
    // Without waiting on a pipe or a device in the file's place: only a
    // regular file is read (qvdib links nothing of qvutil's reader).
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < max_file_size;
    // Room for the whole file first; without it the file is not read.
    if (ok)
        ok = qv::no_throw(
            [&] {
                out.resize(static_cast<std::size_t>(st.st_size));
                return true;
            },
            false);
    if (ok) {
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            // A signal before any byte arrived is not an error; the same read is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // If the file ended early, the buffer is cut to what arrived, so the parser's length
        // checks work on real bytes and not on the zeros left by the resize.
        out.resize(done);
    }
    ::close(fd);
    return ok;
}

} // namespace

DibBlock *parse_bmp(const unsigned char *data, std::size_t length, bool file)
{
    // The length test comes first because every fixed header field below is read without another
    // check.
    if (!data || length < headers_size || get16(data) != 0x4D42)
        return nullptr;
    const unsigned char *info = data + file_header_size;
    if (get32(info) != info_header_size)
        return nullptr;
    std::int32_t w = static_cast<std::int32_t>(get32(info + 4));
    std::int32_t h = static_cast<std::int32_t>(get32(info + 8));
    int bc = get16(info + 14);
    std::uint32_t compression = get32(info + 16);
    std::uint32_t used = get32(info + 32);
    // A negative height marks top-down rows. INT32_MIN is refused because negating it below would
    // overflow.
    if (w <= 0 || h == 0 || h == INT32_MIN || compression != 0)
        return nullptr;
    if (bc != 1 && bc != 4 && bc != 8 && bc != 24)
        return nullptr;
    // A table may not exceed the index range, for example 256 entries at 8 bits; this also keeps
    // the cast to int below in range.
    if (used > (std::uint32_t{1} << (bc == 24 ? 24 : bc)))
        return nullptr;
    // A count of 0 means the full table: 16 entries at 4 bits, none at 24.
    int n = CalcDibClrUsed(bc, static_cast<int>(used));
    int rows = h < 0 ? -h : h;

    // Pixels are taken to start right after the table: with 256 colours that is 54 + 1024 = 1078.
    std::uint64_t table_end = headers_size + 4 * static_cast<std::uint64_t>(n);
    std::uint64_t line = (static_cast<std::uint64_t>(w) * bc + 31) / 32 * 4;
    std::uint64_t image = line * static_cast<std::uint64_t>(rows);
    // The order matters: length - table_end is unsigned and would wrap if the table were not first
    // known to fit.
    if (table_end > length || image > INT_MAX || image > length - table_end)
        return nullptr;
    // A file read keeps the bytes after the pixels of an 8- or 24-bit image.
    std::uint64_t pixel_bytes = file && bc >= 8 ? length - table_end : image;

    // The block gets the positive row count, so its header describes bottom-up rows whichever way
    // the source was stored.
    DibBlock *dib = create_dib(w, rows, bc, n, static_cast<std::size_t>(pixel_bytes));
    if (!dib)
        return nullptr;
    BITMAPINFOHEADER &hd = dib->info.bmiHeader;
    // create_dib fills in the other header fields from its arguments and leaves these three at
    // zero.
    hd.biXPelsPerMeter = static_cast<std::int32_t>(get32(info + 24));
    hd.biYPelsPerMeter = static_cast<std::int32_t>(get32(info + 28));
    hd.biClrImportant = get32(info + 36);
    std::memcpy(colors(dib), data + headers_size, 4 * static_cast<std::size_t>(n));
    const unsigned char *pixels = data + table_end;
    // Bottom-up rows already have the block's order and padding, so one copy takes the pixels and
    // any bytes kept after them.
    if (h > 0) {
        std::memcpy(dib->bits, pixels, static_cast<std::size_t>(pixel_bytes));
    } else {
        // Top-down rows become the block's bottom-up order.
        for (int y = 0; y < rows; ++y)
            std::memcpy(row(dib, y), pixels + static_cast<std::size_t>(y) * line, static_cast<std::size_t>(line));
        // The bytes after the pixels have no row order and follow unchanged; the count is 0 when
        // none were kept.
        std::memcpy(dib->bits + image, pixels + image, static_cast<std::size_t>(pixel_bytes - image));
    }
    return dib;
}

DibBlock *adapt_dib_to_screen(DibBlock *raw)
{
    // Owns the raw block from here on, so each early return and each conversion frees it.
    DibPtr dib(raw);
    if (!dib)
        return nullptr;
    // Below 8 bits everything goes through 24-bit, so a 4-bit image on an 8-bit screen ends up
    // halftoned.
    if (bit_count(dib.get()) < 8) {
        dib.reset(convert_to_24(dib.get()));
        if (!dib)
            return nullptr;
    }
    bool eight = bit_count(dib.get()) == 8;
    if (GetDibScreen()->bits_per_pixel == 8)
        return eight ? ConvertDib8ToDib8Ex(dib.get()) : DibHalftoneDib(dib.get());
    // A 24-bit block is already the result and is released to the caller instead of being freed.
    return eight ? ConvertDib8ToDib24(dib.get()) : dib.release();
}

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

DibBlock *LoadDibToMemory(const void *image, std::size_t length)
{
    return adapt_dib_to_screen(parse_bmp(static_cast<const unsigned char *>(image), length, false));
}

DibBlock *LoadDibToFile(const char *path)
{
    if (!path || !*path)
        return nullptr;
    return qv::no_throw(
        [&]() -> DibBlock * {
            std::vector<unsigned char> bytes;
            if (!read_file(qv::native_path(path), bytes))
                return nullptr;
            // The parser copies what it keeps, so the DIB does not depend on this buffer after the
            // return.
            return adapt_dib_to_screen(parse_bmp(bytes.data(), bytes.size(), true));
        },
        nullptr);
}

// Headers, table and padded rows: a 2 x 2 image at 24 bits without a table takes 54 + 0 + 2 * 8 =
// 70 bytes. The DIB must not be null.
std::int64_t GetDibToBitmapFileSize(const DibBlock *dib)
{
    int n = CalcDibClrUsed(bit_count(dib), static_cast<int>(header(dib).biClrUsed));
    return static_cast<std::int64_t>(headers_size) + 4 * static_cast<std::int64_t>(n) +
           static_cast<std::int64_t>(stride(dib)) * height(dib);
}

// Returns 1 when the whole image was written, 0 when an argument is null or the size does not fit;
// nothing is written in that case.
int CreateBitmapFileImage(const DibBlock *dib, void *buffer, std::size_t buffer_size)
{
    if (!dib || !buffer)
        return 0;
    std::int64_t size = GetDibToBitmapFileSize(dib);
    // The second limit is there because the file header stores the size in 32 bits.
    if (size > static_cast<std::int64_t>(buffer_size) || size > UINT32_MAX)
        return 0;
    // Must be the same count as in GetDibToBitmapFileSize, or the writes below would not match the
    // size just checked.
    int n = CalcDibClrUsed(bit_count(dib), static_cast<int>(header(dib).biClrUsed));
    const BITMAPINFOHEADER &h = header(dib);
    auto *p = static_cast<unsigned char *>(buffer);
    *p++ = 'B';
    *p++ = 'M';
    put32(p, static_cast<std::uint32_t>(size));
    put16(p, 0);
    put16(p, 0);
    put32(p, static_cast<std::uint32_t>(headers_size + 4 * static_cast<std::size_t>(n)));
    put32(p, h.biSize);
    put32(p, static_cast<std::uint32_t>(h.biWidth));
    put32(p, static_cast<std::uint32_t>(h.biHeight));
    put16(p, h.biPlanes);
    put16(p, h.biBitCount);
    put32(p, h.biCompression);
    put32(p, h.biSizeImage);
    put32(p, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    put32(p, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    put32(p, h.biClrUsed);
    put32(p, h.biClrImportant);
    std::memcpy(p, colors(dib), 4 * static_cast<std::size_t>(n));
    p += 4 * static_cast<std::size_t>(n);
    // Copies the rows by stride and height, so extra bytes kept by a file load are not written.
    std::memcpy(p, dib->bits, static_cast<std::size_t>(stride(dib)) * height(dib));
    return 1;
}

} // extern "C"
