// The stores of the options: the host program's profile section "OPTION"
// and the fixed keys shared by every host, both INI files of the profile
// functions. Values are texts, decimal numbers and hex blocks
// (docs/qvoption.md).
// Private to qvoption and its tests.
#ifndef QVOPTION_OPTION_STORE_H
#define QVOPTION_OPTION_STORE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::option {

// The fixed keys of the prediction marks and of the newspaper settings.
inline constexpr const char *kMarksKey = "Software\\Sorahane\\Haruno\\qvdesk\\option";
inline constexpr const char *kPaperKey = "Software\\Sorahane\\Haruno\\qvpaper\\option";

// The largest text a value holds, in bytes.
inline constexpr int kValueBytes = 1024;

// One registry key: "Software\Sorahane\<a>\...\<last>" is the section <last>
// of the INI file of "Sorahane\<a>\..." (qv::registry_file). Opening makes
// the folder when missing and fails when the file cannot be read and
// written; every call on a key that is not open does nothing.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() { close(); }
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    bool open(std::string_view path);
    void close(); // idempotent
    bool is_open() const { return !file_.empty(); }
    const std::string &path() const { return path_; }

    // A query leaves value unchanged when the value is missing (or, for a
    // number, not a decimal number) and returns false.
    bool query_dword(const char *name, int &value) const;
    bool query_string(const char *name, std::string &value) const;
    bool set_dword(const char *name, int value) const;
    bool set_string(const char *name, std::string_view value) const;

private:
    std::string path_, file_, section_;
};

// The host's profile, section "OPTION".
class HostProfile {
public:
    HostProfile();

    int get_int(const char *name, int def) const;
    // At most max_bytes bytes of the text (cut at a character boundary).
    std::string get_text(const char *name, std::string_view def, std::size_t max_bytes) const;
    // Fills words from the hex text of exactly 4 * count bytes; false (words
    // untouched) when the value is missing or of another size.
    bool get_words(const char *name, std::int32_t *words, std::size_t count) const;

    void set_int(const char *name, int value) const;
    void set_text(const char *name, std::string_view value) const;
    void set_words(const char *name, const std::int32_t *words, std::size_t count) const;
    void remove(const char *name) const;

private:
    std::string file_;
};

// A text as a profile value that reads back equal: line breaks become blanks,
// and a text with blanks or quotes at its ends is quoted.
std::string profile_value(std::string_view text);

// Hex text of the words' little-endian bytes, and back (false for a text of
// another length or with a byte that is no hex digit): qv::bytes_to_hex and
// qv::hex_to_bytes over the words laid out as bytes.
std::string words_to_hex(const std::int32_t *words, std::size_t count);
bool hex_to_words(std::string_view hex, std::int32_t *words, std::size_t count);

} // namespace qv::option

#endif
