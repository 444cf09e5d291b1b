// qvdesk_xwd_to_png: turns the X framebuffer an Xvfb keeps with -fbdir (an
// XWD image of 24 or 32 bits per pixel) into a PNG, for the binary smoke's
// screenshot. Refuses other formats and a file shorter than its header says.
//   qvdesk_xwd_to_png XWD PNG
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::uint32_t be32(const std::vector<unsigned char> &b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qvdesk_xwd_to_png XWD PNG\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 100) {
        std::fprintf(stderr, "%s: not an XWD image\n", argv[1]);
        return 1;
    }
    const std::uint32_t header = be32(b, 0), version = be32(b, 4), format = be32(b, 8);
    const std::uint32_t width = be32(b, 16), height = be32(b, 20), byte_order = be32(b, 28);
    const std::uint32_t bits = be32(b, 44), line = be32(b, 48), colours = be32(b, 76);
    const std::uint64_t data = std::uint64_t(header) + std::uint64_t(colours) * 12;
    if (version != 7 || format != 2 || (bits != 32 && bits != 24) || width == 0 || height == 0 || width > 16384 ||
        height > 16384 || line < width * (bits / 8) || data + std::uint64_t(line) * height > b.size()) {
        std::fprintf(stderr, "%s: an XWD image this tool does not read\n", argv[1]);
        return 1;
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const int step = int(bits / 8);
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char *p = b.data() + data + std::uint64_t(line) * y;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (std::uint32_t x = 0; x < width; ++x, p += step)
            out[x] = byte_order == 0 ? qRgb(p[2], p[1], p[0]) : qRgb(p[step - 3], p[step - 2], p[step - 1]);
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
