// The index definitions: their parameter block, the built-in set and the
// INI file that stores the user's set, read through the profile functions.
#include "qvindex/definitions.h"

#include "qvbase/qvbase.h"
#include "qvindex/qvindex.h"
#include "qvutil/qvutil.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace qv::index {
namespace {

// Bytes 0 to 3 of a block mark it as ours; the numbers follow the name.
constexpr std::int32_t kMagic = 0x31584449; // "IDX1"
// The name has 32 bytes, 31 of text and a zero, which is why the numbers start at 4 + 32 = 36. Six
// numbers of 4 bytes end at 60; the rest of the block stays zero.
constexpr int kNameAt = 4;
constexpr int kNumbersAt = 36;
// Bounds both directions: loading reads no further than this many sections, and saving refuses a
// longer set.
constexpr int kMaxDefinitions = 32;

// Lowest byte first whatever the machine's own order. The shift is done on the unsigned value, so
// negative numbers keep their bit pattern.
void put32(char *p, std::int32_t v)
{
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(u >> (8 * i) & 0xFF);
}

// The inverse of put32. Reading through unsigned char keeps a byte such as 0xFF from being
// sign-extended over the higher bytes.
std::int32_t get32(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

bool inside(int v, Limits l) { return v >= l.lo && v <= l.hi; }

// The numbers of a definition in block and file order.
int *number(Definition &d, int i)
{
    int *numbers[] = {&d.time_points, &d.weight_points, &d.races, &d.overall, &d.same_surface, &d.distance_window};
    return numbers[i];
}
// Must stay parallel to the array in number(), and kNumberCount must match both: index k names the
// key and selects the field when loading and saving.
constexpr const char *kKeys[] = {"Time", "Weight", "Races", "Overall", "SameSurface", "DistanceWindow"};
constexpr int kNumberCount = 6;

} // namespace

// The cp932_prefix test rejects a name that ends in the first half of a double-byte character: the
// longest whole-character prefix is then shorter than the name.
bool valid(const Definition &d)
{
    return !d.name.empty() && d.name.size() <= kNameBytes && cp932_prefix(d.name, kNameBytes) == d.name.size() &&
           inside(d.time_points, kTimePoints) && inside(d.weight_points, kWeightPoints) && inside(d.races, kRaces) &&
           inside(d.overall, kOverall) && inside(d.same_surface, kSameSurface) &&
           inside(d.distance_window, kDistanceWindow);
}

void to_block(const Definition &d, void *block)
{
    char *b = static_cast<char *>(block);
    std::memset(b, 0, kQvIndexBlockSize);
    put32(b, kMagic);
    cp932_copy(b + kNameAt, kNameBytes + 1, d.name);
    // number() hands out a writable pointer, so it needs a copy of the const argument.
    Definition copy = d;
    for (int i = 0; i < kNumberCount; ++i)
        put32(b + kNumbersAt + 4 * i, *number(copy, i));
}

Definition from_block(const void *block)
{
    const char *b = static_cast<const char *>(block);
    Definition d = builtin_definitions().front();
    // The view spans the whole 32-byte field. If it holds no zero, find gives npos and the minimum
    // cuts the name at 31 bytes, so nothing past the field is read.
    std::string_view name(b + kNameAt, kNameBytes + 1);
    name = name.substr(0, std::min(name.find('\0'), kNameBytes));
    name = name.substr(0, cp932_prefix(name, name.size()));
    if (!name.empty())
        d.name = std::string(name);
    // Without the mark the bytes at kNumbersAt mean nothing here; the caller gets the built-in
    // numbers under the block's name.
    if (get32(b) != kMagic)
        return d;
    // Read into a second copy so that the numbers count all together or not at all. With races =
    // 9, valid fails and d comes back with all its built-in numbers, not just a corrected races.
    Definition read = d;
    for (int i = 0; i < kNumberCount; ++i)
        *number(read, i) = get32(b + kNumbersAt + 4 * i);
    return valid(read) ? read : d;
}

// The order matters: from_block and the editor's add button take the first entry as their default.
const std::vector<Definition> &builtin_definitions()
{
    static const std::vector<Definition> defs = {
        {"標準スピード指数", 10, 2, 5, 0, 0, 0},
        {"近走重視指数", 10, 2, 3, 2, 0, 0},
        {"条件限定指数", 12, 1, 5, 1, 1, 400},
    };
    return defs;
}

std::string definitions_file()
{
    // Made absolute: the profile functions look for a bare name elsewhere,
    // as the system's own do.
    return std::filesystem::absolute(std::string(get_data_path()) + "qvindex.ini").string();
}

std::vector<Definition> load_definitions(const std::string &file)
{
    std::vector<Definition> defs;
    const char *f = file.c_str();
    // A missing count reads as 0, so the loop does not run and the built-in set is returned.
    int count = get_profile_int("Indexes", "Count", 0, f);
    for (int i = 0; i < std::min(count, kMaxDefinitions); ++i) {
        std::string section = format("Index%d", i + 1);
        char name[256] = "";
        get_profile_string(section.c_str(), "Name", "", name, sizeof name, f);
        Definition d;
        d.name = name;
        bool numbers = true;
        for (int k = 0; k < kNumberCount; ++k) {
            // A key that is missing or not a number makes the definition invalid.
            char text[32] = "";
            get_profile_string(section.c_str(), kKeys[k], "", text, sizeof text, f);
            std::string_view t(text);
            bool negative = !t.empty() && t[0] == '-';
            std::string_view digits = negative ? t.substr(1) : t;
            // At most six digits, so the value fits an int before valid checks its range. "-5"
            // passes here as digits "5" with a sign, and is then refused by the limits.
            if (digits.empty() || digits.size() > 6 || !digits_at(digits.data(), static_cast<int>(digits.size()))) {
                numbers = false;
                break;
            }
            *number(d, k) = (negative ? -1 : 1) * mui(digits.data(), static_cast<int>(digits.size()));
        }
        if (numbers && valid(d))
            defs.push_back(d);
    }
    if (defs.empty())
        return builtin_definitions();
    return defs;
}

bool save_definitions(const std::string &file, const std::vector<Definition> &defs)
{
    // An empty set would load as the built-in one, and entries past kMaxDefinitions would not be
    // read back, so neither is written.
    if (defs.empty() || static_cast<int>(defs.size()) > kMaxDefinitions)
        return false;
    // The whole text is built before anything is written, so a bad definition found late in the
    // loop still leaves the file alone.
    std::string text = format("[Indexes]\r\nCount=%d\r\n", static_cast<int>(defs.size()));
    for (std::size_t i = 0; i < defs.size(); ++i) {
        Definition d = defs[i];
        // A line break in a name would start a key of its own.
        if (!valid(d) || d.name.find_first_of("\r\n") != std::string::npos)
            return false;
        text += format("[Index%d]\r\nName=%s\r\n", static_cast<int>(i + 1), d.name.c_str());
        for (int k = 0; k < kNumberCount; ++k)
            text += format("%s=%d\r\n", kKeys[k], *number(d, k));
    }
    return write_file_atomic(file, text);
}

} // namespace qv::index
