// liblhasa behind one function. Notes on the library (0.3.1) that shape it:
// lha_reader_check consumes a member, so a member is either extracted or
// checked, never both; an extract that fails its CRC returns 0 but leaves
// the bad file; a NULL target would write the stored path. The reader is
// fed through a counting stream so that an archive cut inside a header (the
// reader then just reports no further member) is told from a clean end.
#include "qvloader/lha_archive.h"

extern "C" {
#include <lhasa.h>
}

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace qv::loader {

namespace {

// The archive file with the count of bytes the reader took from it.
struct CountedFile {
    std::FILE *file = nullptr;
    std::uint64_t pos = 0;
    bool error = false;
};

int counted_read(void *handle, void *buf, size_t len)
{
    auto *f = static_cast<CountedFile *>(handle);
    size_t n = std::fread(buf, 1, len, f->file);
    if (n < len && std::ferror(f->file)) {
        f->error = true;
        return -1;
    }
    f->pos += n;
    return static_cast<int>(n);
}

int counted_skip(void *handle, size_t bytes)
{
    auto *f = static_cast<CountedFile *>(handle);
    if (std::fseek(f->file, static_cast<long>(bytes), SEEK_CUR) != 0)
        return 0;
    f->pos += bytes;
    return 1;
}

void counted_close(void *) {}

const LHAInputStreamType kCountedStream = {counted_read, counted_skip, counted_close};

struct ReaderFree {
    void operator()(LHAReader *r) const { lha_reader_free(r); }
};
struct StreamFree {
    void operator()(LHAInputStream *s) const { lha_input_stream_free(s); }
};
struct FileClose {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

std::string stored_name(const LHAFileHeader *h)
{
    std::string name;
    if (h->path)
        name = h->path;
    if (h->filename)
        name += h->filename;
    return name;
}

// The name parts as the header stores them, before the library drops the
// ".." parts of a path: the level-0/1 name field and the file-name (1) and
// folder (2) extended headers of levels 1 and 2. Empty when the header is of
// another level or does not parse (the library's names then stand alone).
std::vector<std::string> raw_name_parts(const LHAFileHeader *h)
{
    std::vector<std::string> parts;
    const std::uint8_t *raw = h->raw_data;
    std::size_t n = h->raw_data_len;
    if (!raw || n < 22)
        return parts;
    std::size_t ext = 0; // offset of the first extended header's size field
    if (h->header_level == 0 || h->header_level == 1) {
        std::size_t len = raw[21];
        if (22 + len > n)
            return parts;
        parts.emplace_back(reinterpret_cast<const char *>(raw + 22), len);
        if (h->header_level == 0)
            return parts;
        ext = 22 + len + 3;
    } else if (h->header_level == 2) {
        ext = 24;
    } else {
        return parts;
    }
    while (ext + 2 <= n) {
        std::size_t size = raw[ext] | (static_cast<std::size_t>(raw[ext + 1]) << 8);
        std::size_t at = ext + 2;
        if (size == 0)
            break;
        if (size < 3 || at + size - 2 > n)
            return {};
        std::uint8_t type = raw[at];
        if (type == 1 || type == 2)
            parts.emplace_back(reinterpret_cast<const char *>(raw + at + 1), size - 3);
        ext = at + size - 2;
    }
    return parts;
}

// A folder part of a level-2 header separates with 0xFF.
bool raw_name_is_unsafe(const LHAFileHeader *h)
{
    for (std::string part : raw_name_parts(h)) {
        for (char &c : part)
            if (static_cast<unsigned char>(c) == 0xFF)
                c = '/';
        if (!part.empty() && lha_name_is_unsafe(part))
            return true;
    }
    return false;
}

bool is_directory(const LHAFileHeader *h) { return std::string_view(h->compress_method, 5) == "-lhd-"; }

std::uint64_t file_size_of(const std::string &path)
{
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    return ec ? ~0ull : n;
}

// The byte at offset, or -1.
int byte_at(std::FILE *f, std::uint64_t offset)
{
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0)
        return -1;
    return std::fgetc(f);
}

} // namespace

bool lha_name_is_unsafe(std::string_view s)
{
    if (s.empty())
        return true;
    if (s[0] == '/' || s[0] == '\\')
        return true;
    if (s.size() >= 2 && s[1] == ':')
        return true;
    // Parts between separators, read twice: as CP932, where a trail byte
    // (0x5C among them) belongs to its character, and as plain bytes. A name
    // with a ".." part either way is refused, so that no reader of the name
    // can take it out of its folder.
    for (bool cp932 : {true, false}) {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= s.size(); ++i) {
            bool end = i == s.size();
            if (!end && cp932) {
                unsigned char c = static_cast<unsigned char>(s[i]);
                bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
                unsigned char t = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
                bool trail = (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC);
                if (lead && trail) {
                    ++i; // the trail byte is part of the character
                    continue;
                }
            }
            if (end || s[i] == '/' || s[i] == '\\') {
                if (s.substr(start, i - start) == "..")
                    return true;
                start = i + 1;
            }
        }
    }
    return false;
}

LhaResult read_archive(const std::string &archive, const std::function<std::string(std::string_view)> &target)
{
    LhaResult r;
    auto fail = [&r](LhaStatus status, std::string member = {}) {
        for (const std::string &p : r.written)
            std::remove(p.c_str());
        r.written.clear();
        r.status = status;
        r.failed_member = std::move(member);
        return r;
    };

    std::unique_ptr<std::FILE, FileClose> file(std::fopen(archive.c_str(), "rb"));
    if (!file)
        return fail(LhaStatus::cannot_open);
    struct stat st {};
    if (fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(LhaStatus::cannot_open);
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);

    CountedFile counted{file.get()};
    std::unique_ptr<LHAInputStream, StreamFree> stream(lha_input_stream_new(&kCountedStream, &counted));
    if (!stream)
        return fail(LhaStatus::cannot_open);
    std::unique_ptr<LHAReader, ReaderFree> reader(lha_reader_new(stream.get()));
    if (!reader)
        return fail(LhaStatus::cannot_open);
    lha_reader_set_dir_policy(reader.get(), LHA_READER_DIR_PLAIN);

    std::uint64_t member_end = 0; // where the data of the last member ends
    std::uint64_t total = 0;
    for (;;) {
        LHAFileHeader *h = lha_reader_next_file(reader.get());
        if (!h)
            break;
        if (counted.error)
            return fail(LhaStatus::damaged);
        std::string name = stored_name(h);
        member_end = counted.pos + h->compressed_length;
        if (member_end > size)
            return fail(LhaStatus::damaged, name);
        if (r.members.size() >= kLhaMaxMembers)
            return fail(LhaStatus::too_large, name);
        r.members.push_back({name, h->length, std::string(h->compress_method, 5)});
        // Folders and links are held to the rules of names too (a link is
        // stored as a folder entry with a target).
        if (h->symlink_target || lha_name_is_unsafe(name) || raw_name_is_unsafe(h))
            return fail(LhaStatus::unsafe_name, name);
        if (is_directory(h))
            continue;
        if (h->length > kLhaMaxMemberBytes || (total += h->length) > kLhaMaxTotalBytes ||
            (h->length > kLhaRatioFloor && h->length / kLhaMaxRatio > h->compressed_length))
            return fail(LhaStatus::too_large, name);

        std::string to = target(name);
        if (to.empty()) {
            if (!lha_reader_check(reader.get(), nullptr, nullptr))
                return fail(LhaStatus::damaged, name);
            continue;
        }
        if (std::filesystem::exists(std::filesystem::symlink_status(to)))
            return fail(LhaStatus::write_failed, name); // a name given twice
        int ok = lha_reader_extract(reader.get(), to.data(), nullptr, nullptr);
        bool made = std::filesystem::exists(std::filesystem::symlink_status(to));
        if (made) {
            r.written.push_back(to);
            // The archive's mode bits (setuid, world-writable) are not ours.
            ::chmod(to.c_str(), 0600);
        }
        if (!ok && !made)
            return fail(LhaStatus::write_failed, name);
        if (!ok || file_size_of(to) != h->length)
            return fail(LhaStatus::damaged, name);
    }
    if (counted.error)
        return fail(LhaStatus::damaged);
    if (r.members.empty())
        return fail(LhaStatus::cannot_open);
    // A whole archive ends with the end mark (a zero byte) after the last
    // member; without it the file was cut inside or after a header.
    if (member_end >= size || byte_at(file.get(), member_end) != 0)
        return fail(LhaStatus::damaged);
    return r;
}

} // namespace qv::loader
