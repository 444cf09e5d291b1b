// RegistryKey: one registry key for REG_DWORD values, over the profile
// functions (a key's values are one section of an INI file).
#include "qvutil/registry_key.h"

#include "qvutil/qvutil.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr std::string_view kSoftware = "Software\\";

// The offset of the last "\" of a CP932 text that is a separator (not the
// trail byte of a double-byte character), or npos.
std::size_t last_separator(std::string_view p)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < p.size();) {
        std::size_t n = qv::cp932_char_len(p.data() + i, p.data() + p.size());
        if (n == 1 && p[i] == '\\')
            last = i;
        i += n;
    }
    return last;
}

} // namespace

RegistryKey::~RegistryKey() { Close(); }

long RegistryKey::Open(Root, std::string_view path)
{
    path_ = std::string(path);
    std::string_view p = path;
    if (p.size() >= kSoftware.size() && strncasecmp(p.data(), kSoftware.data(), kSoftware.size()) == 0)
        p.remove_prefix(kSoftware.size());
    std::size_t last = last_separator(p);
    if (last == std::string_view::npos || last == 0 || last + 1 == p.size())
        return kErrorInvalidParameter;
    std::string file = qv::registry_file(p.substr(0, last));
    std::string native = qv::native_path(file);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
    if (!std::filesystem::exists(native, ec) && !qv::write_file_atomic(native, ""))
        return kErrorAccessDenied;
    if (::access(native.c_str(), R_OK | W_OK) != 0)
        return kErrorAccessDenied;
    file_ = file;
    section_ = std::string(p.substr(last + 1));
    return 0;
}

long RegistryKey::Close()
{
    file_.clear();
    section_.clear();
    return 0;
}

long RegistryKey::SetDword(const char *name, int value)
{
    if (!is_open())
        return kErrorInvalidHandle;
    if (!name || !*name)
        return kErrorInvalidParameter;
    return write_profile_int(section_.c_str(), name, value, file_.c_str()) ? 0 : kErrorAccessDenied;
}

long RegistryKey::QueryDword(const char *name, int &value) const
{
    if (!is_open())
        return kErrorInvalidHandle;
    if (!name || !*name)
        return kErrorInvalidParameter;
    // A marker default tells a missing value from an empty one.
    static const char kMissing[] = "\x01";
    char text[256];
    get_profile_string(section_.c_str(), name, kMissing, text, sizeof text, file_.c_str());
    if (std::string_view(text) == kMissing)
        return kErrorFileNotFound;
    errno = 0;
    char *end = nullptr;
    long v = std::strtol(text, &end, 0);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == text || *end != 0 || errno == ERANGE || v < INT_MIN || v > UINT_MAX)
        return kErrorInvalidData;
    // A DWORD written as its unsigned value reads back as the same 4 bytes.
    value = static_cast<int>(static_cast<unsigned int>(v));
    return 0;
}
