// The option stores over qvutil's profile functions.
#include "qvoption/option_store.h"

#include "qvoption/state.h"

#include "qvutil/qvutil.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace qv::option {

namespace {

// A value as stored, at most size - 1 bytes; false when it is missing.
bool read_value(const std::string &file, const char *section, const char *name, std::string &out, int size)
{
    // A marker default tells a missing value from an empty one.
    static const char kMissing[] = "\x01";
    std::vector<char> buf(static_cast<std::size_t>(size));
    get_profile_string(section, name, kMissing, buf.data(), size, file.c_str());
    // The marker and its zero need two bytes, so size must be at least 2. out is left alone when
    // the value is missing.
    if (std::string_view(buf.data()) == kMissing)
        return false;
    out.assign(buf.data());
    return true;
}

// Takes the text only if it is a number to its end: "12" passes, while "12a", an empty text and a
// lone blank fail. value is set only on success.
bool parse_int(const std::string &text, int &value)
{
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    char *end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // A long may be wider than an int, so 3000000000 can parse without ERANGE and still has to be
    // refused.
    if (*end != 0 || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

// Makes a text fit one profile line. Breaks and zero bytes become blanks, as they would end the
// entry early. Windows profile reads drop blanks at the edges and one pair of quotes, so a text
// with such an edge gets an extra pair: a leading blank survives, while abc is written unchanged.
std::string profile_value(std::string_view text)
{
    std::string v(text);
    for (char &c : v)
        if (c == '\n' || c == '\r' || c == 0)
            c = ' ';
    auto edge = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    if (!v.empty() && (edge(v.front()) || edge(v.back())))
        v = '"' + v + '"';
    return v;
}

// Each word is written low byte first whatever the machine's byte order: 1 gives the bytes 01 00
// 00 00. The unsigned cast keeps the shift of a negative word well defined.
std::string words_to_hex(const std::int32_t *words, std::size_t count)
{
    std::vector<unsigned char> bytes(count * 4);
    for (std::size_t i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>(static_cast<std::uint32_t>(words[i]) >> (8 * b));
    return qv::bytes_to_hex(bytes.data(), bytes.size());
}

// The inverse of words_to_hex(). Decoding goes through a buffer, so words is untouched when the
// hex is refused.
bool hex_to_words(std::string_view hex, std::int32_t *words, std::size_t count)
{
    std::vector<unsigned char> bytes(count * 4);
    if (!qv::hex_to_bytes(hex, bytes.data(), bytes.size()))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t w = 0;
        for (int b = 0; b < 4; ++b)
            w |= static_cast<std::uint32_t>(bytes[i * 4 + b]) << (8 * b);
        words[i] = static_cast<std::int32_t>(w);
    }
    return true;
}

// ---- RegistryKey ----------------------------------------------------------------

bool RegistryKey::open(std::string_view path)
{
    // Clearing first means a failed open leaves no earlier key behind; the members are set only
    // after the last check.
    close();
    std::string p(path);
    static const char kSoftware[] = "Software\\";
    if (p.size() >= sizeof kSoftware - 1 && strncasecmp(p.c_str(), kSoftware, sizeof kSoftware - 1) == 0)
        p.erase(0, sizeof kSoftware - 1);
    // The part after the last backslash is the section and the rest names the file: Software\A\B\C
    // gives file A\B and section C. A path with nothing on either side of that split is refused,
    // so Software\A fails.
    std::size_t last = p.find_last_of('\\');
    if (last == std::string::npos || last + 1 == p.size())
        return false;
    std::string file = registry_file(p.substr(0, last));
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // The error is not looked at here; the directory test below decides, whether the folder was
    // just made or already there.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return false;
    // An existing file must be readable and writable. A missing one is not created here, so its
    // folder must allow creating it.
    if (std::filesystem::exists(file, ec) ? ::access(file.c_str(), R_OK | W_OK) != 0
                                          : ::access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    path_ = std::string(path);
    file_ = file;
    section_ = p.substr(last + 1);
    return true;
}

void RegistryKey::close()
{
    path_.clear();
    file_.clear();
    section_.clear();
}

// The 32 bytes hold the longest int, -2147483648, with room to spare. value changes only on
// success, so a caller can preset a default.
bool RegistryKey::query_dword(const char *name, int &value) const
{
    std::string text;
    int v = 0;
    if (!is_open() || !read_value(file_, section_.c_str(), name, text, 32) || !parse_int(text, v))
        return false;
    value = v;
    return true;
}

bool RegistryKey::query_string(const char *name, std::string &value) const
{
    return is_open() && read_value(file_, section_.c_str(), name, value, kValueBytes);
}

bool RegistryKey::set_dword(const char *name, int value) const
{
    return is_open() && write_profile_int(section_.c_str(), name, value, file_.c_str()) != 0;
}

// False when the key is closed or the write fails; the HostProfile setters report neither.
bool RegistryKey::set_string(const char *name, std::string_view value) const
{
    return is_open() && write_profile_string(section_.c_str(), name, profile_value(value).c_str(), file_.c_str()) != 0;
}

// ---- HostProfile ----------------------------------------------------------------

namespace {
const char kSection[] = "OPTION";
}

HostProfile::HostProfile() : file_(registry_file(host_key())) {}

int HostProfile::get_int(const char *name, int def) const
{
    return get_profile_int(kSection, name, def, file_.c_str());
}

// The limit applies to the default as well as to a stored value.
std::string HostProfile::get_text(const char *name, std::string_view def, std::size_t max_bytes) const
{
    std::string v;
    if (!read_value(file_, kSection, name, v, kValueBytes + 1))
        v = std::string(def);
    return cp932_cut(v, max_bytes);
}

// Eight digits per word, the closing zero and one spare byte: 18 for two words. The spare lets an
// overlong text arrive longer than 16 digits instead of being cut to a fitting length.
bool HostProfile::get_words(const char *name, std::int32_t *words, std::size_t count) const
{
    std::string hex;
    return read_value(file_, kSection, name, hex, static_cast<int>(count * 8 + 2)) && hex_to_words(hex, words, count);
}

void HostProfile::set_int(const char *name, int value) const
{
    write_profile_int(kSection, name, value, file_.c_str());
}

void HostProfile::set_text(const char *name, std::string_view value) const
{
    write_profile_string(kSection, name, profile_value(value).c_str(), file_.c_str());
}

void HostProfile::set_words(const char *name, const std::int32_t *words, std::size_t count) const
{
    write_profile_string(kSection, name, words_to_hex(words, count).c_str(), file_.c_str());
}

// A null value deletes the entry in the Windows profile calls, so later reads fall back to their
// defaults; an empty text would count as stored.
void HostProfile::remove(const char *name) const { write_profile_string(kSection, name, nullptr, file_.c_str()); }

} // namespace qv::option
