// RegistryKey: one registry key for REG_DWORD values, over qvutil's profile
// functions (the registry stand-in, docs/files.md).
//
// A key path "Software\Sorahane\<a>\...\<last>" is section <last> of the INI
// file of "Sorahane\<a>\..." (qv::registry_file): the newspaper options'
// "Software\Sorahane\Fudo\qvpaper\option" are section "option" of
// Fudo/qvpaper.ini under qv::config_dir(). Every key lies under the current
// user.
//
//     RegistryKey key;
//     int direction = 0;                                    // the default
//     key.Open(RegistryKey::current_user, "Software\\Sorahane\\Fudo\\qvpaper\\option");
//     key.QueryDword("Direction", direction);               // kept when missing
//     key.SetDword("Direction", direction);                 // after the dialog's OK
//     key.Close();                                          // also done by the destructor
//
// Results are Windows error numbers: 0 done, else one of the kError values
// below; callers keep their default after a failed query and do not report
// failed writes. Values are written as decimal text; a query reads a decimal
// or 0x number whatever wrote it (the type is not looked at). Paths and names
// are CP932. One object per thread; no state beyond the object.
//
// The window placement that the same programs keep in their profiles is
// platform/placement.h.
#ifndef QVUTIL_REGISTRY_KEY_H
#define QVUTIL_REGISTRY_KEY_H

#include <string>
#include <string_view>

class RegistryKey {
public:
    enum Root { current_user };
    static constexpr long kErrorFileNotFound = 2;      // a missing value
    static constexpr long kErrorAccessDenied = 5;      // the file cannot be made, read or written
    static constexpr long kErrorInvalidHandle = 6;     // the key is not open
    static constexpr long kErrorInvalidData = 13;      // a value that is not a number that fits an int
    static constexpr long kErrorInvalidParameter = 87; // a path without a last part, a null or empty name

    RegistryKey() = default; // closed, empty path
    virtual ~RegistryKey();  // closes the key
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    // Remembers the path (also when opening fails) and opens the key,
    // creating its INI file and the folders above it when missing. An open
    // key is not closed first: it stands for the new key once that opened,
    // and stays open on the old one when the new one fails.
    long Open(Root root, std::string_view path);
    // Marks the key closed; 0, also when nothing was open.
    long Close();
    // Writes `value` under `name`.
    long SetDword(const char *name, int value);
    // Reads `name` into `value`; on any failure (a missing value, a closed
    // key) `value` keeps what it held.
    long QueryDword(const char *name, int &value) const;

    bool is_open() const { return !file_.empty(); }
    const std::string &path() const { return path_; }

private:
    std::string path_;    // as given to Open
    std::string file_;    // the INI file (CP932), empty when closed
    std::string section_; // the path's last part
};

#endif
