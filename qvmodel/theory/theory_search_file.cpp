#include "qvmodel/theory/theory_search_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace qv::model {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool read_exact(std::FILE *f, void *to, std::uint64_t n)
{
    return n == 0 || std::fread(to, 1, static_cast<std::size_t>(n), f) == n;
}

bool write_exact(std::FILE *f, const void *from, std::size_t n) { return n == 0 || std::fwrite(from, 1, n, f) == n; }

} // namespace

bool read_theory_search_file(const std::string &path, int candidates, TheorySearchData &out)
{
    // A FIFO or a device would block or never end: regular files only.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    const std::uint64_t size = fs::file_size(path, ec);
    if (ec)
        return false;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return false;

    unsigned char head[6];
    if (!read_exact(f.get(), head, sizeof head))
        return false;
    const int n = head[0] | head[1] << 8;
    const std::int32_t r = static_cast<std::int32_t>(static_cast<std::uint32_t>(head[2]) | head[3] << 8 |
                                                     head[4] << 16 | static_cast<std::uint32_t>(head[5]) << 24);
    if (n != candidates || r < 0)
        return false;

    // Every count checked against the size before anything is allocated.
    const std::uint64_t races = static_cast<std::uint64_t>(r);
    const std::uint64_t rankbytes = races * static_cast<std::uint64_t>(n) * kRankRowBytes;
    const std::uint64_t fixed = 6 + 12 * races + rankbytes;
    if (fixed + static_cast<std::uint64_t>(ZHaitoInfo::kOldRecordSize) * races > size)
        return false;
    const std::uint64_t rest = size - fixed;
    const int record = rest >= ZHaitoInfo::kRecordSize * races ? ZHaitoInfo::kRecordSize : ZHaitoInfo::kOldRecordSize;

    TheorySearchData data;
    std::vector<char> codes(static_cast<std::size_t>(12 * races));
    if (!read_exact(f.get(), codes.data(), codes.size()))
        return false;
    data.codes.reserve(static_cast<std::size_t>(races));
    for (std::uint64_t i = 0; i < races; ++i)
        data.codes.emplace_back(codes.data() + 12 * i, 12);
    data.ranks.resize(static_cast<std::size_t>(rankbytes));
    if (!read_exact(f.get(), data.ranks.data(), rankbytes))
        return false;
    std::vector<unsigned char> records(static_cast<std::size_t>(races) * static_cast<std::size_t>(record));
    if (!read_exact(f.get(), records.data(), records.size()))
        return false;
    data.payouts.resize(static_cast<std::size_t>(races));
    for (std::uint64_t i = 0; i < races; ++i)
        data.payouts[i].unpack(records.data() + i * static_cast<std::uint64_t>(record), record);
    out = std::move(data);
    return true;
}

bool write_theory_search_file(const std::string &path, int candidates, const TheorySearchData &data)
{
    const std::size_t races = data.codes.size();
    if (candidates < 0 || candidates > 0xFFFF || races > 0x7FFFFFFF || data.payouts.size() != races ||
        data.ranks.size() != races * static_cast<std::size_t>(candidates) * kRankRowBytes)
        return false;
    const std::string temp = path + ".tmp";
    bool ok = true;
    {
        File f(std::fopen(temp.c_str(), "wb"));
        if (!f)
            return false;
        const std::uint32_t r = static_cast<std::uint32_t>(races);
        const unsigned char head[6] = {
            static_cast<unsigned char>(candidates & 0xFF), static_cast<unsigned char>(candidates >> 8),
            static_cast<unsigned char>(r & 0xFF),          static_cast<unsigned char>(r >> 8 & 0xFF),
            static_cast<unsigned char>(r >> 16 & 0xFF),    static_cast<unsigned char>(r >> 24 & 0xFF)};
        ok = write_exact(f.get(), head, sizeof head);
        for (std::size_t i = 0; ok && i < races; ++i)
            ok = data.codes[i].size() == 12 && write_exact(f.get(), data.codes[i].data(), 12);
        ok = ok && write_exact(f.get(), data.ranks.data(), data.ranks.size());
        unsigned char record[ZHaitoInfo::kRecordSize];
        for (std::size_t i = 0; ok && i < races; ++i) {
            data.payouts[i].pack(record);
            ok = write_exact(f.get(), record, sizeof record);
        }
        ok = std::fflush(f.get()) == 0 && ok;
        ok = std::fclose(f.release()) == 0 && ok;
    }
    std::error_code ec;
    if (ok)
        fs::rename(temp, path, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace qv::model
