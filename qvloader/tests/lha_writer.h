// The tests' own LHA writer: level-0 headers, stored members (-lh0-), the
// header checksum and the CRC-16 of the data. It writes what it is given, so
// a test can store hostile names, a wrong CRC, a lying length or cut the
// archive anywhere.
#ifndef QVLOADER_TESTS_LHA_WRITER_H
#define QVLOADER_TESTS_LHA_WRITER_H

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qv::test {

inline std::uint16_t lha_crc16(const std::string &data)
{
    std::uint16_t crc = 0;
    for (unsigned char c : data) {
        crc ^= c;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

struct LhaEntry {
    std::string name; // stored as it is (any bytes)
    std::string data;
    int crc_delta = 0;            // added to the right CRC (non-zero: a bad CRC)
    long long length = -1;        // the original length written (-1: the data's)
    std::string method = "-lh0-"; // "-lhd-" for a folder entry
    int unix_mode = -1;           // >= 0: a level-2 header with these Unix mode bits
};

// One member: its level-0 header (level 2 with the Unix mode extended
// header when unix_mode is set) and its data.
inline std::string lha_member(const LhaEntry &e)
{
    auto le32 = [](std::string &s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [](std::string &s, std::uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    if (e.unix_mode >= 0) {
        std::string h = e.method;
        le32(h, static_cast<std::uint32_t>(e.data.size()));
        le32(h, static_cast<std::uint32_t>(e.length < 0 ? e.data.size() : static_cast<std::size_t>(e.length)));
        le32(h, 1767225600u);         // 2026-01-01 00:00 UTC
        h += static_cast<char>(0x20); // archive attribute
        h += static_cast<char>(2);    // header level 2
        le16(h, static_cast<std::uint16_t>(lha_crc16(e.data) + e.crc_delta));
        h += 'U';
        le16(h, static_cast<std::uint32_t>(e.name.size() + 3)); // the file name header
        h += static_cast<char>(0x01);
        h += e.name;
        le16(h, 5); // the Unix mode header
        h += static_cast<char>(0x50);
        le16(h, static_cast<std::uint32_t>(e.unix_mode));
        le16(h, 0); // no further header
        std::string out;
        le16(out, static_cast<std::uint32_t>(h.size() + 2));
        return out + h + e.data;
    }
    std::string h = e.method;
    le32(h, static_cast<std::uint32_t>(e.data.size()));
    le32(h, static_cast<std::uint32_t>(e.length < 0 ? e.data.size() : static_cast<std::size_t>(e.length)));
    le32(h, 0x5C210000u);         // 2026-01-01 00:00 as an MS-DOS time and date
    h += static_cast<char>(0x20); // archive attribute
    h += static_cast<char>(0);    // header level 0
    h += static_cast<char>(e.name.size());
    h += e.name;
    std::uint16_t crc = static_cast<std::uint16_t>(lha_crc16(e.data) + e.crc_delta);
    h += static_cast<char>(crc & 0xFF);
    h += static_cast<char>(crc >> 8);
    unsigned sum = 0;
    for (unsigned char c : h)
        sum += c;
    std::string out;
    out += static_cast<char>(h.size());
    out += static_cast<char>(sum & 0xFF);
    return out + h + e.data;
}

// A whole archive: the members and the end mark.
inline std::string lha_archive(const std::vector<LhaEntry> &entries)
{
    std::string out;
    for (const LhaEntry &e : entries)
        out += lha_member(e);
    return out + std::string(1, '\0');
}

inline void write_bytes(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void write_lha(const std::filesystem::path &path, const std::vector<LhaEntry> &entries)
{
    write_bytes(path, lha_archive(entries));
}

} // namespace qv::test

#endif
