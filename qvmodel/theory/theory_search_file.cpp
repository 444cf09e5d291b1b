// The theory-search data file of ZTheoryMaker (docs/theory_search.md): the
// candidate count N (uint16), the race count R (int32), R race codes of 12
// bytes, R × N rank rows of 18 bytes and R payout records of 186 bytes (or, in
// the older form, 126), little-endian, no header text.
#include "qvmodel/theory/theory_search_file.h"

#include "qvbase/records.h"
#include "qvutil/qvutil.h"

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

// The head of the file: the candidate count (uint16) and the race count
// (int32), little-endian. The race codes follow, then the rank rows and the
// payout records.
struct searchhead {
    static constexpr int kSize = 6;
    static constexpr Field CANDIDATES{"CANDIDATES", 0, 2};
    static constexpr Field RACES{"RACES", 2, 4};
    static constexpr Field kFields[] = {CANDIDATES, RACES};
    static_assert(covers(kFields, kSize));
};
using qv::base::rec::racecoderec;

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

    char head[searchhead::kSize];
    if (!read_exact(f.get(), head, sizeof head))
        return false;
    const ConstRecord h(head);
    const auto *count = reinterpret_cast<const unsigned char *>(h.at(searchhead::CANDIDATES));
    const int n = count[0] | count[1] << 8;
    const std::int32_t r = h.int32(searchhead::RACES);
    if (n != candidates || r < 0)
        return false;

    // Every count checked against the size before anything is allocated.
    const std::uint64_t races = static_cast<std::uint64_t>(r);
    const std::uint64_t rankbytes = races * static_cast<std::uint64_t>(n) * kRankRowBytes;
    const std::uint64_t fixed = searchhead::kSize + racecoderec::kSize * races + rankbytes;
    if (fixed + static_cast<std::uint64_t>(ZHaitoInfo::kOldRecordSize) * races > size)
        return false;
    const std::uint64_t rest = size - fixed;
    const int record = rest >= ZHaitoInfo::kRecordSize * races ? ZHaitoInfo::kRecordSize : ZHaitoInfo::kOldRecordSize;

    TheorySearchData data;
    std::vector<char> codes(static_cast<std::size_t>(racecoderec::kSize * races));
    if (!read_exact(f.get(), codes.data(), codes.size()))
        return false;
    data.codes.reserve(static_cast<std::size_t>(races));
    const std::string_view code_bytes(codes.data(), codes.size());
    for (std::uint64_t i = 0; i < races; ++i)
        data.codes.emplace_back(record_in<racecoderec>(code_bytes, static_cast<int>(i))->bytes(racecoderec::RACECD));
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
    // Through the one atomic replace: a temporary file of its own (never a
    // fixed name another writer shares), 0600, synced before the rename.
    return qv::write_file_atomic(path, [&](std::FILE *f) {
        char head[searchhead::kSize];
        const Record h(head);
        char *count = h.at(searchhead::CANDIDATES);
        count[0] = static_cast<char>(candidates & 0xFF);
        count[1] = static_cast<char>(candidates >> 8);
        h.put_int32(searchhead::RACES, static_cast<std::int32_t>(races));
        bool ok = write_exact(f, head, sizeof head);
        for (std::size_t i = 0; ok && i < races; ++i)
            ok = data.codes[i].size() == racecoderec::kSize && write_exact(f, data.codes[i].data(), racecoderec::kSize);
        ok = ok && write_exact(f, data.ranks.data(), data.ranks.size());
        unsigned char record[ZHaitoInfo::kRecordSize];
        for (std::size_t i = 0; ok && i < races; ++i) {
            data.payouts[i].pack(record);
            ok = write_exact(f, record, sizeof record);
        }
        return ok;
    });
}

} // namespace qv::model
