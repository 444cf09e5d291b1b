// The theory construction's profile values: read with their defaults,
// written back when the dialog goes.
#include "qvbuild/settings.h"

#include "qvbuild/build_texts.h"

#include "qvutil/qvutil.h"

#include <vector>

namespace qv::build {

namespace {
// Moves a ConstructSettings between memory and two sections of a profile file, one for the search
// and one for the automatic run. Loading fills the structure key by key, with a default for each
// missing value, and saving writes the same keys back, so a key changed on one side must change on
// the other. Numbers are taken as they are read; their ranges are checked in the automatic-run
// dialog, not here.
constexpr const char *kMth = "mth";
constexpr const char *kAuto = "mthauto";

int read_int(const char *section, const char *key, int def, const std::string &file)
{
    return get_profile_int(section, key, def, file.c_str());
}

std::string read_text(const char *section, const char *key, const char *def, std::size_t size, const std::string &file)
{
    // size counts characters without the terminator, hence the extra byte; the returned string
    // ends at the first zero.
    std::vector<char> buffer(size + 1, 0);
    get_profile_string(section, key, def, buffer.data(), static_cast<int>(buffer.size()), file.c_str());
    return std::string(buffer.data());
}
} // namespace

ConstructSettings ConstructSettings::load(const std::string &profile)
{
    ConstructSettings s;
    // These defaults repeat the member initialisers of Limits and AutoSettings, so the two places
    // have to be changed together.
    s.limits.loops = read_int(kMth, "loopcnt", 1000, profile);
    s.limits.recovery = read_int(kMth, "kaimax", 100, profile);
    s.limits.hit = read_int(kMth, "tekimax", 100, profile);
    // One byte more than the block's hex, so that a longer value reads as
    // the wrong size rather than as its first 256 bytes.
    std::string hex = read_text(kMth, "items", "", s.no_item.size() * 2 + 1, profile);
    // Clears whatever a failed conversion left in the array, so a bad value excludes no item
    // instead of a random few.
    if (!qv::hex_to_bytes(hex, s.no_item.data(), s.no_item.size()))
        s.no_item.fill(0);

    AutoSettings &a = s.automatic;
    a.rounds = read_int(kAuto, "loop", 20, profile);
    a.theories = read_int(kAuto, "sthc", 5, profile);
    a.hit_threshold = read_int(kAuto, "tht", 100, profile);
    a.recovery_threshold = read_int(kAuto, "thk", 2000, profile);
    // Reads up to 256 bytes and cuts afterwards, because a read limited to 30 bytes could split a
    // double-byte character at the end.
    a.name = qv::cp932_cut(read_text(kAuto, "name", std::string(BuildTexts::default_auto_name()).c_str(), 256, profile),
                           kNameBytes);
    a.end_mode = read_int(kAuto, "selend", 0, profile);
    a.ratio_mode = read_int(kAuto, "selparam", 0, profile);
    a.save_mode = read_int(kAuto, "save", 0, profile);
    a.sleep = read_int(kAuto, "sleep", 0, profile);
    return s;
}

void ConstructSettings::save(const std::string &profile, bool with_items) const
{
    const char *f = profile.c_str();
    write_profile_int(kMth, "loopcnt", limits.loops, f);
    write_profile_int(kMth, "kaimax", limits.recovery, f);
    write_profile_int(kMth, "tekimax", limits.hit, f);
    // When skipped, the key already in the profile stays as it was.
    if (with_items)
        write_profile_string(kMth, "items", qv::bytes_to_hex(no_item.data(), no_item.size()).c_str(), f);
    const AutoSettings &a = automatic;
    write_profile_int(kAuto, "loop", a.rounds, f);
    write_profile_int(kAuto, "sthc", a.theories, f);
    write_profile_int(kAuto, "tht", a.hit_threshold, f);
    write_profile_int(kAuto, "thk", a.recovery_threshold, f);
    write_profile_string(kAuto, "name", qv::cp932_cut(a.name, kNameBytes).c_str(), f);
    write_profile_int(kAuto, "selend", a.end_mode, f);
    write_profile_int(kAuto, "selparam", a.ratio_mode, f);
    write_profile_int(kAuto, "save", a.save_mode, f);
    write_profile_int(kAuto, "sleep", a.sleep, f);
}

} // namespace qv::build
