// The watch list "checkhj.dat" of the data folder (horses, jockeys, sires and
// stables the user follows), the test of a race's runners against it, the
// condition records of its entries ("check/<kind><code>.cjk") and the reader
// of an earlier installation's watch list.
#include "qvbase/userdata/instance.h"
#include "qvbase/lookups/internal.h"
#include "qvbase/userdata/user_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using hj = qv::base::rec::checkhjrec;
using jk = qv::base::rec::checkjkrec;
using ReadResult = qv::base::ReadResult;

const char kFileName[] = "checkhj.dat";
const char kOldFileName[] = "check.dat";
const char kConditionFolder[] = "check";

bool valid_kind(int kind) { return kind >= 1 && kind <= 4; }

// Codes compare on their first 7 characters for horses and sires, 5 for
// jockeys and stables.
std::size_t code_width(int kind) { return kind == 1 || kind == 3 ? 7 : 5; }

// The code as the 20-character field of an entry.
std::string code_field(const char *code)
{
    std::string field(static_cast<std::size_t>(hj::CODE.width), ' ');
    qv::cp932_put(field.data(), code, field.size());
    return field;
}

// True for a listed (not deleted) entry of that kind whose code begins like
// the code field.
bool matches(qv::ConstRecord entry, int kind, const std::string &code)
{
    const std::size_t width = code_width(kind);
    return entry.byte(hj::DELETED) != '1' && entry.byte(hj::KIND) == static_cast<char>('0' + kind) &&
           entry.bytes(hj::CODE).substr(0, width) == std::string_view(code).substr(0, width);
}

// The whole entries of a watch-list file (a cut entry at the end is dropped).
ReadResult read_entries(const std::string &path, std::string &bytes)
{
    ReadResult r = qv::base::read_file(path, bytes);
    bytes.resize(bytes.size() / hj::kSize * hj::kSize);
    return r;
}

int entry_count(const std::string &bytes) { return static_cast<int>(bytes.size() / hj::kSize); }

// The first listed entry of that kind matching the code field, or null.
const char *find_entry(const std::string &bytes, int kind, const std::string &code)
{
    for (int i = 0; auto entry = qv::record_in<hj>(bytes, i); ++i)
        if (matches(*entry, kind, code))
            return entry->data();
    return nullptr;
}

// A change of the watch list under its lock: change(path, entries, read,
// code field) gets the whole entries and how reading them went, and gives the
// result. -1 for a bad code or kind or a lock not taken.
template <class Change> int change_list(const char *code, int kind, Change change)
{
    if (!code || !valid_kind(kind))
        return -1;
    return qv::base::change_locked(kFileName, [&](const std::string &path) {
        std::string bytes;
        ReadResult read = read_entries(path, bytes);
        return change(path, bytes, read, code_field(code));
    });
}

void *block_of(const std::string &bytes, int record_size)
{
    int n = static_cast<int>(bytes.size()) / record_size;
    void *block = alloc_data(record_size, n);
    if (block && n > 0)
        std::memcpy(block, bytes.data(), static_cast<std::size_t>(n) * record_size);
    return block;
}

// Reads a watch-list file into a block: empty when the file is missing, null
// when it cannot be read (or is missing, when missing_fails).
void *read_list(const std::string &path, bool missing_fails)
{
    std::string bytes;
    switch (read_entries(path, bytes)) {
    case ReadResult::ok: return block_of(bytes, hj::kSize);
    case ReadResult::missing: return missing_fails ? nullptr : alloc_data(hj::kSize, 0);
    case ReadResult::failed: return nullptr;
    }
    return nullptr;
}

// The condition file of a code and kind character; empty for a bad kind or a
// code that cannot be a file name.
std::string condition_file(const char *code, char kind)
{
    if (!code || kind < '1' || kind > '4')
        return {};
    std::string name = qv::base::safe_name(std::string_view(code, strnlen(code, jk::CODE.width)));
    if (name.empty())
        return {};
    return qv::base::data_file(std::string(kConditionFolder) + "/" + kind + name + ".cjk");
}

} // namespace

extern "C" {

void *get_checkhj_all()
{
    return qv::no_throw([&]() -> void * { return read_list(qv::base::data_file(kFileName), false); }, nullptr);
}

void *get_checkhj2code(const char *code, int kind)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!code || !valid_kind(kind))
                return nullptr;
            std::string bytes;
            if (read_entries(qv::base::data_file(kFileName), bytes) != ReadResult::ok)
                return nullptr;
            const char *entry = find_entry(bytes, kind, code_field(code));
            return entry ? block_of(std::string(entry, hj::kSize), hj::kSize) : nullptr;
        },
        nullptr);
}

int set_checkhj(const char *code, int kind)
{
    return qv::no_throw(
        [&]() -> int {
            return change_list(
                code, kind,
                [&](const std::string &path, std::string &bytes, ReadResult read, const std::string &wanted) {
                    if (read == ReadResult::failed)
                        return -1;
                    if (find_entry(bytes, kind, wanted))
                        return 0;
                    bytes += ' ';
                    bytes += static_cast<char>('0' + kind);
                    bytes += '1';
                    bytes += wanted;
                    bytes += "\r\n";
                    return qv::base::replace_file(path, bytes) ? 0 : -1;
                });
        },
        -1);
}

int del_checkhj(const char *code, int kind)
{
    return qv::no_throw(
        [&]() -> int {
            return change_list(
                code, kind,
                [&](const std::string &path, std::string &bytes, ReadResult read, const std::string &wanted) {
                    switch (read) {
                    case ReadResult::missing: return 0;
                    case ReadResult::failed: return -1;
                    case ReadResult::ok: break;
                    }
                    std::string kept;
                    bool found = false;
                    for (int i = 0; i < entry_count(bytes); ++i) {
                        qv::Record entry(bytes.data() + static_cast<std::size_t>(i) * hj::kSize);
                        if (matches(entry, kind, wanted)) {
                            entry.put_byte(hj::DELETED, '1');
                            found = true;
                        }
                        if (entry.byte(hj::DELETED) != '1')
                            kept.append(entry.data(), hj::kSize);
                    }
                    if (!found)
                        return 0;
                    return qv::base::replace_file(path, kept) ? 0 : -1;
                });
        },
        -1);
}

int is_checkhj(const char *race_code, const char *date)
{
    return qv::no_throw(
        [&]() -> int {
            // The date only has to be one; the runners come from the race code.
            if (!race_code || !date || strnlen(date, 9) != 8 || !qv::digits_at(date, 8) || strnlen(race_code, 12) < 12)
                return 0;
            std::string list;
            if (read_entries(qv::base::data_file(kFileName), list) != ReadResult::ok || list.empty())
                return 0;
            bool sires = false;
            for (int i = 0; auto entry = qv::record_in<hj>(list, i); ++i)
                sires = sires || entry->byte(hj::KIND) == '3';
            auto listed = [&](std::string_view code, int kind) {
                if (code.find_first_not_of(' ') == std::string_view::npos)
                    return false; // a runner without that code
                return find_entry(list, kind, code_field(std::string(code).c_str())) != nullptr;
            };
            auto test = [&](std::string_view horse, std::string_view jockey, std::string_view stable) {
                int bits = 0;
                bits |= listed(horse, 1) ? 1 : 0;
                bits |= listed(jockey, 2) ? 2 : 0;
                bits |= listed(stable, 4) ? 8 : 0;
                if (sires) {
                    using hr = qv::base::rec::qvbumarec;
                    qv::Block sire(get_sirecode_uma2code(std::string(horse).c_str()));
                    for (qv::ConstRecord r : qv::Records<const hr>(sire))
                        bits |= listed(r.bytes(hr::SYUBOCD), 3) ? 4 : 0;
                }
                return bits;
            };
            int bits = 0;
            using dh = qv::base::rec::racedhrec;
            using rr = qv::base::rec::racerhrec;
            qv::Block card(get_denmah2code(race_code, nullptr));
            if (card.count() > 0) {
                for (qv::ConstRecord r : qv::Records<const dh>(card))
                    bits |= test(r.bytes(dh::UMACD), r.bytes(dh::BKISYCD), r.bytes(dh::BKYUSCD));
                return bits;
            }
            qv::Block result(get_race2code_2(race_code, 0));
            for (qv::ConstRecord r : qv::Records<const rr>(result))
                bits |= test(r.bytes(rr::UMACD), r.bytes(rr::BKISYCD), r.bytes(rr::BKYUSCD));
            return bits;
        },
        0);
}

void *get_checkhj_old_all(const char *folder)
{
    return qv::no_throw([&]() -> void * { return read_list(qv::base::folder_file(folder, kOldFileName), true); },
                        nullptr);
}

void *get_checkjk2code(const char *code, char kind)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string path = condition_file(code, kind);
            if (path.empty())
                return nullptr;
            std::string bytes;
            switch (qv::base::read_file(path, bytes)) {
            case ReadResult::missing: return alloc_data(jk::kSize, 0);
            case ReadResult::failed: return nullptr;
            case ReadResult::ok: break;
            }
            if (bytes.size() < static_cast<std::size_t>(jk::kSize))
                return nullptr; // cut short: damaged
            bytes.resize(jk::kSize);
            return block_of(bytes, jk::kSize);
        },
        nullptr);
}

int write_checkjk(const _tagCHECKJKREC *record)
{
    return qv::no_throw(
        [&]() -> int {
            // The writer rule of every user file: no second instance, no
            // write while a registration holds the data.
            if (!record || !qv::base::may_write_user_files() || is_locked())
                return 0;
            qv::ConstRecord r(record->bytes);
            std::string code(r.bytes(jk::CODE));
            std::string path = condition_file(code.c_str(), r.byte(jk::KIND));
            if (path.empty())
                return 0;
            std::string folder = path.substr(0, path.rfind('/'));
            if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
                return 0;
            std::string bytes(r.data(), jk::kSize);
            bytes += "\r\n";
            return qv::base::replace_file(path, bytes) ? 1 : 0;
        },
        0);
}

int del_checkjk2code(const char *code, char kind)
{
    return qv::no_throw(
        [&]() -> int {
            std::string path = condition_file(code, kind);
            if (path.empty())
                return -1;
            return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : -1;
        },
        -1);
}

} // extern "C"
