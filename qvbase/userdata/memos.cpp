// The user's memos: one file per memo in the folder "memo2" of the data
// folder, "<kind>_<code>.mem" holding the 1173-byte record; the search over
// them; and the readers of an earlier installation's memo folders.
#include "qvbase/userdata/instance.h"
#include "qvbase/lookups/internal.h"
#include "qvbase/userdata/user_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mr = qv::base::rec::memorec;
using ReadResult = qv::base::ReadResult;
using Entry = std::array<char, mr::kEntrySize>;

const char kFolder[] = "memo2";
const std::size_t kMaxFound = 1000;
const std::size_t kOldTitleWidth = mr::TITLE.width;

bool valid_kind(char kind) { return kind >= '0' && kind <= '5'; }

// A code argument as a file-name part (at most the 20 characters of the code
// field are read); empty when it cannot be one.
std::string code_name(const char *code)
{
    return code ? qv::base::safe_name(std::string_view(code, strnlen(code, mr::CODE.width))) : std::string();
}

std::string memo_name(char kind, const std::string &code) { return std::string(1, kind) + "_" + code + ".mem"; }

std::string folder_path(const char *folder) { return qv::base::folder_file(folder, ""); }

// The memo file of a code and kind in the data folder's memo folder; empty
// for a code or kind that cannot name one.
std::string memo_file(const char *code, char kind)
{
    std::string name = code_name(code);
    if (name.empty() || !valid_kind(kind))
        return {};
    return qv::base::data_file(std::string(kFolder) + "/" + memo_name(kind, name));
}

// The folder of an earlier installation and the code's part of a memo's
// file name; false when reads are locked or an argument cannot name a memo.
bool older_memo(const char *folder, const char *code, char kind, std::string &path, std::string &name)
{
    name = code_name(code);
    path = folder_path(folder);
    return !is_locked() && !name.empty() && valid_kind(kind) && !path.empty();
}

// The names of the regular files of a folder; false when it cannot be listed.
bool list_folder(const std::string &folder, std::vector<std::string> &names, bool *missing = nullptr)
{
    std::unique_ptr<DIR, int (*)(DIR *)> d(::opendir(folder.c_str()), ::closedir);
    if (!d) {
        if (missing)
            *missing = errno == ENOENT;
        return false;
    }
    while (dirent *e = ::readdir(d.get())) {
        std::string name = e->d_name;
        struct stat st;
        if (::stat((folder + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return true;
}

// Whether a file name is "<kind>_<code>.mem" (current format) or
// "<kind><code>.txt" (older format), with a valid kind and a safe code.
bool named_like(const std::string &name, bool older)
{
    const std::string ext = older ? ".txt" : ".mem";
    std::size_t head = older ? 1 : 2;
    if (name.size() <= head + ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    if (!valid_kind(name[0]) || (!older && name[1] != '_'))
        return false;
    std::string code = name.substr(head, name.size() - head - ext.size());
    return qv::base::safe_name(code) == code;
}

// True when needle occurs in the text starting at a character boundary; a
// double-byte character is one unit.
bool contains(std::string_view text, std::string_view needle)
{
    if (needle.empty())
        return true;
    const char *p = text.data(), *end = p + text.size();
    while (static_cast<std::size_t>(end - p) >= needle.size()) {
        if (std::memcmp(p, needle.data(), needle.size()) == 0)
            return true;
        p += qv::cp932_char_len(p, end);
    }
    return false;
}

// The code and the title are blank-padded, the text zero-terminated.
bool memo_matches(const char *memo, std::string_view text, int flags)
{
    if (text.empty())
        return true;
    qv::ConstRecord m(memo);
    return ((flags & 1) && contains(m.text(mr::CODE), text)) || ((flags & 2) && contains(m.text(mr::TITLE), text)) ||
           ((flags & 4) && contains(m.terminated(mr::TEXT), text));
}

// The list entries of the current-format memos of a folder that match, by
// kind and code, at most limit of them.
std::vector<Entry> find_memos(const std::string &folder, const std::vector<std::string> &names, std::string_view text,
                              int flags, std::size_t limit)
{
    std::vector<Entry> found;
    for (const std::string &name : names) {
        if (!named_like(name, false))
            continue;
        std::string bytes;
        if (qv::base::read_file(folder + name, bytes) != ReadResult::ok || bytes.size() != mr::kSize)
            continue;
        if (!memo_matches(bytes.data(), text, flags))
            continue;
        Entry e;
        std::memcpy(e.data(), bytes.data(), e.size());
        found.push_back(e);
    }
    std::stable_sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        return qv::ConstRecord(a.data()).bytes(mr::KEY) < qv::ConstRecord(b.data()).bytes(mr::KEY);
    });
    if (found.size() > limit)
        found.resize(limit);
    return found;
}

void *block_of(const std::vector<Entry> &entries)
{
    void *block = alloc_data(mr::kEntrySize, static_cast<int>(entries.size()));
    for (std::size_t i = 0; block && i < entries.size(); ++i)
        std::memcpy(static_cast<char *>(block) + i * mr::kEntrySize, entries[i].data(), mr::kEntrySize);
    return block;
}

// A block of one memo record read from a file: 0 records when it is missing
// or not a memo record; null when it cannot be read.
void *read_memo(const std::string &path)
{
    std::string bytes;
    switch (qv::base::read_file(path, bytes)) {
    case ReadResult::missing: return alloc_data(mr::kSize, 0);
    case ReadResult::failed: return nullptr;
    case ReadResult::ok: break;
    }
    if (bytes.size() != mr::kSize)
        return alloc_data(mr::kSize, 0);
    void *block = alloc_data(mr::kSize, 1);
    if (block)
        std::memcpy(block, bytes.data(), mr::kSize);
    return block;
}

// An older memo file: line 1 the title, the other lines the text.
struct OldMemo {
    std::string title, text;
};

OldMemo parse_old(std::string_view bytes)
{
    OldMemo m;
    std::vector<std::string_view> lines = qv::base::text_lines(bytes);
    if (!lines.empty())
        m.title = qv::cp932_cut(lines[0], kOldTitleWidth);
    // Lines joined with CR LF, as a text box holds them.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (i > 1)
            m.text += "\r\n";
        m.text.append(lines[i]);
    }
    m.text = qv::cp932_cut(m.text, mr::TEXT.width - 1);
    return m;
}

// The memo record of an older memo: the code blank-padded, the title
// blank-padded, the text zero-terminated with zero bytes after it.
void old_record(char *record, char kind, const std::string &code, const OldMemo &m)
{
    std::memset(record, 0, mr::kSize);
    qv::Record r(record);
    r.put_byte(mr::KIND, kind);
    r.put(mr::CODE, code);
    r.put(mr::TITLE, m.title);
    std::copy(m.text.begin(), m.text.end(), r.at(mr::TEXT)); // cut to leave its terminator
}

} // namespace

extern "C" {

void *get_memo(const char *text, int flags)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string folder = qv::base::data_file(std::string(kFolder) + "/");
            if (folder.empty())
                return nullptr;
            std::vector<std::string> names;
            bool missing = false;
            if (!list_folder(folder, names, &missing) && !missing)
                return nullptr; // no folder yet: no memo yet
            return block_of(find_memos(folder, names, text ? text : "", flags, kMaxFound));
        },
        nullptr);
}

void *get_memo2code(const char *code, char kind)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string path = memo_file(code, kind);
            if (is_locked() || path.empty())
                return nullptr;
            return read_memo(path);
        },
        nullptr);
}

int set_memo(const _tagMEMOREC *memo)
{
    return qv::no_throw(
        [&]() -> int {
            if (!memo || !qv::base::may_write_user_files() || is_locked())
                return -1;
            qv::ConstRecord m(memo->bytes);
            char kind = m.byte(mr::KIND);
            std::string name = qv::base::safe_name(m.bytes(mr::CODE));
            std::string folder = qv::base::data_file(kFolder);
            if (!valid_kind(kind) || name.empty() || folder.empty())
                return -1;
            std::string path = folder + "/" + memo_name(kind, name);
            if (m.byte(mr::TEXT) == '\0') // an empty text deletes the memo
                return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : -1;
            if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
                return -1;
            return qv::base::replace_file(path, std::string_view(m.data(), mr::kSize)) ? 0 : -1;
        },
        -1);
}

int is_memo(const char *code, char kind)
{
    return qv::no_throw(
        [&]() -> int {
            std::string path = memo_file(code, kind);
            struct stat st;
            return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
        },
        0);
}

void *get_memo_all(const char *folder)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string path = folder_path(folder);
            std::vector<std::string> names;
            if (path.empty() || !list_folder(path, names))
                return alloc_data(mr::kEntrySize, 0);
            return block_of(find_memos(path, names, "", 0, names.size()));
        },
        nullptr);
}

void *get_memo_old_all(const char *folder)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string path = folder_path(folder);
            std::vector<std::string> names;
            if (path.empty() || !list_folder(path, names))
                return alloc_data(mr::kEntrySize, 0);
            std::vector<Entry> entries;
            char record[mr::kSize];
            for (const std::string &name : names) {
                std::string bytes;
                if (!named_like(name, true) || qv::base::read_file(path + name, bytes) != ReadResult::ok)
                    continue;
                old_record(record, name[0], name.substr(1, name.size() - 5), parse_old(bytes));
                Entry e;
                std::memcpy(e.data(), record, e.size());
                entries.push_back(e);
            }
            return block_of(entries);
        },
        nullptr);
}

void *get_memo2code_old(const char *folder, const char *code, char kind)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string path, name;
            if (!older_memo(folder, code, kind, path, name))
                return nullptr;
            std::string bytes;
            switch (qv::base::read_file(path + kind + name + ".txt", bytes)) {
            case ReadResult::missing: return alloc_data(mr::kSize, 0);
            case ReadResult::failed: return nullptr;
            case ReadResult::ok: break;
            }
            void *block = alloc_data(mr::kSize, 1);
            if (block)
                old_record(static_cast<char *>(block), kind, name, parse_old(bytes));
            return block;
        },
        nullptr);
}

void *get_memo2code_new(const char *folder, const char *code, char kind)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string path, name;
            if (!older_memo(folder, code, kind, path, name))
                return nullptr;
            return read_memo(path + memo_name(kind, name));
        },
        nullptr);
}

} // extern "C"
