// The window placement of every program of the suite: the ten numbers a
// program keeps in its profile (section "Settings", entry "WindowPos" for its
// main window), their text, the two readings of that text, and the clamp that
// keeps a restored window on a screen that is there.
//
// Use (a program's main window, with the Qt half, platform/qt_placement.h):
//
//     std::string file = qv::registry_file("Sorahane\\Fudo\\qvtheory");
//     qv::restore_window_placement(window, file.c_str(), "WindowPos");  // start
//     qv::store_window_placement(window, file.c_str(), "WindowPos");    // close
//
// or, without Qt, LoadWindowPlacement and SaveWindowPlacement below over a
// WindowPlacement of one's own.
//
// The text is "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i": flags, show command, the
// minimised position x and y, the maximised position x and y, and the normal
// rectangle left, top, right and bottom. Numbers are written in decimal and
// read as "%i" reads them ("010" is 8, "0x10" is 16, signs allowed); a number
// outside int ends the reading there. Two readings are offered, and each
// caller keeps its own:
// - PlacementReading::at_least_ten (LoadWindowPlacement's): the first ten
//   numbers count and anything after them is ignored; fewer than ten fail,
//   with the fields read so far already stored.
// - PlacementReading::exactly_ten (the main program's): the text must be
//   exactly ten numbers joined by ":" (blanks around them allowed); anything
//   else counts as no placement.
//
// Header-only: the profile functions it calls are qvutil's (a program links
// qvutil). Texts and file names are CP932, as for every profile function.
// Plain data and functions: any thread, no state.
//
// The registry key wrapper the same programs use for their REG_DWORD values,
// `RegistryKey`, is declared in qvutil/qvutil.h (section "Registry keys").
#ifndef PLATFORM_PLACEMENT_H
#define PLATFORM_PLACEMENT_H

#include "platform/geometry.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace qv {

// The show commands and the one flag the placement text carries.
inline constexpr int kShowHide = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;
inline constexpr int kRestoreToMaximized = 2; // flags: a minimised window comes back maximised

// The ten fields, in the order of the text. The default is a normal window
// with no stored position (an empty rectangle).
struct WindowPlacement {
    int flags = 0;
    int show_cmd = kShowNormal;
    Point min_position{-1, -1};
    Point max_position{-1, -1};
    Rect normal{};

    bool maximized() const { return show_cmd == kShowMaximized || (flags & kRestoreToMaximized) != 0; }
    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

enum class PlacementReading { at_least_ten, exactly_ten };

namespace placement_detail {

inline std::array<int *, 10> fields(WindowPlacement &p)
{
    return {&p.flags,          &p.show_cmd,    &p.min_position.x, &p.min_position.y, &p.max_position.x,
            &p.max_position.y, &p.normal.left, &p.normal.top,     &p.normal.right,   &p.normal.bottom};
}

// One number as "%i" reads it, from `at`: leading blanks, a sign, then
// decimal, 0 octal or 0x hexadecimal digits. False (nothing consumed) when
// there is no number or it does not fit an int.
inline bool read_int(std::string_view text, std::size_t &at, int &value)
{
    std::size_t i = at;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // strtol needs a terminated text: the bytes up to the next ":".
    std::size_t colon = text.find(':', i);
    std::string digits(text.substr(i, colon == std::string_view::npos ? std::string_view::npos : colon - i));
    if (digits.empty() || digits[0] == ' ' || digits[0] == '\t')
        return false;
    errno = 0;
    char *end = nullptr;
    long v = std::strtol(digits.c_str(), &end, 0);
    if (end == digits.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    at = i + static_cast<std::size_t>(end - digits.c_str());
    return true;
}

} // namespace placement_detail

// The text of a placement: ten decimal numbers joined by ":".
inline std::string format_placement(const WindowPlacement &p)
{
    WindowPlacement copy = p;
    std::string text;
    for (int *f : placement_detail::fields(copy)) {
        if (!text.empty())
            text += ':';
        text += std::to_string(*f);
    }
    return text;
}

// Reads the fields of `text` into `p` in order, each as soon as it is read
// (fields not reached keep their values). Returns the number of fields read
// (0 to 10): what "%i:%i:...:%i" would have matched.
inline int read_placement_fields(std::string_view text, WindowPlacement &p)
{
    std::size_t at = 0;
    int count = 0;
    for (int *f : placement_detail::fields(p)) {
        if (count > 0) {
            if (at >= text.size() || text[at] != ':')
                break;
            ++at;
        }
        int v = 0;
        if (!placement_detail::read_int(text, at, v))
            break;
        *f = v;
        ++count;
    }
    return count;
}

// True when `text` holds a placement by the given reading. With
// at_least_ten the fields read are stored even when it fails; with
// exactly_ten `p` is left as it was on failure.
inline bool parse_placement(std::string_view text, WindowPlacement &p,
                            PlacementReading reading = PlacementReading::at_least_ten)
{
    if (reading == PlacementReading::at_least_ten)
        return read_placement_fields(text, p) == 10;
    WindowPlacement q = p;
    std::size_t at = 0;
    int count = 0;
    for (int *f : placement_detail::fields(q)) {
        if (count > 0) {
            if (at >= text.size() || text[at] != ':')
                return false;
            ++at;
        }
        if (!placement_detail::read_int(text, at, *f))
            return false;
        ++count;
    }
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r'))
        ++at;
    if (at != text.size())
        return false;
    p = q;
    return true;
}

// The rectangle a window with the normal rectangle `r` takes so that it is
// reachable on the screens whose work areas are `screens`:
// - unchanged when it lies wholly inside one of them, or when there are none;
// - otherwise the screen holding the largest part of it (the nearest one when
//   none holds any) takes it, its size cut to that screen's, moved the least
//   distance that puts it wholly inside.
// An empty rectangle (no size stored) is left as it is.
inline Rect clamp_to_screens(const Rect &r, std::span<const Rect> screens)
{
    if (r.empty() || screens.empty())
        return r;
    auto inside = [](const Rect &w, const Rect &s) {
        return w.left >= s.left && w.top >= s.top && w.right <= s.right && w.bottom <= s.bottom;
    };
    for (const Rect &s : screens)
        if (!s.empty() && inside(r, s))
            return r;
    const Rect *best = nullptr;
    long long best_area = 0;
    long long best_distance = 0;
    for (const Rect &s : screens) {
        if (s.empty())
            continue;
        Rect common = r.intersected(s);
        long long area = static_cast<long long>(common.width()) * common.height();
        // The distance between the two rectangles, for a window on no screen.
        auto gap = [](long long a0, long long a1, long long b0, long long b1) {
            return a1 <= b0 ? b0 - a1 : b1 <= a0 ? a0 - b1 : 0;
        };
        long long dx = gap(r.left, r.right, s.left, s.right), dy = gap(r.top, r.bottom, s.top, s.bottom);
        long long distance = dx * dx + dy * dy;
        if (!best || area > best_area || (area == best_area && area == 0 && distance < best_distance)) {
            best = &s;
            best_area = area;
            best_distance = distance;
        }
    }
    if (!best)
        return r;
    const Rect &s = *best;
    long long w = std::min<long long>(static_cast<long long>(r.right) - r.left, s.width());
    long long h = std::min<long long>(static_cast<long long>(r.bottom) - r.top, s.height());
    long long left = std::clamp<long long>(r.left, s.left, s.right - w);
    long long top = std::clamp<long long>(r.top, s.top, s.bottom - h);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w), static_cast<int>(top + h)};
}

} // namespace qv

// Writes the placement's text to section "Settings", entry `entry`, of the
// profile file `profile_file`. True when written (callers do not report a
// failed write).
inline bool SaveWindowPlacement(const qv::WindowPlacement &placement, const char *profile_file, const char *entry)
{
    return write_profile_string("Settings", entry, qv::format_placement(placement).c_str(), profile_file) != 0;
}

// Reads section "Settings", entry `entry`, of `profile_file` into
// `placement` by LoadWindowPlacement's reading: false when the entry is
// missing or empty, or holds fewer than ten numbers (the fields read so far
// are then stored); true when ten were read. The placement is as stored:
// clamp its rectangle (qv::clamp_to_screens) before applying it.
inline bool LoadWindowPlacement(qv::WindowPlacement &placement, const char *profile_file, const char *entry,
                                qv::PlacementReading reading = qv::PlacementReading::at_least_ten)
{
    char text[256];
    if (get_profile_string("Settings", entry, "", text, sizeof text, profile_file) <= 0)
        return false;
    return qv::parse_placement(text, placement, reading);
}

#endif
