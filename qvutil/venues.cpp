// The ten central venues, their names and orders, and the race title built
// from a meeting.
#include "qvutil/qvutil.h"

#include <array>

namespace {

// By place code. Each name views a literal, so its data() is terminated.
constexpr std::array<std::string_view, qv::kVenueCount> kNames = {"京都", "阪神", "中京", "小倉", "東京",
                                                                  "中山", "福島", "新潟", "札幌", "函館"};
// 中京 is written 名, after its city.
constexpr std::array<std::string_view, qv::kVenueCount> kShortNames = {"京", "阪", "名", "小", "東",
                                                                       "中", "福", "新", "札", "函"};

// The place code of each bit of a place mask: north to south.
constexpr std::array<int, qv::kVenueCount> kBitPlaces = {8, 9, 6, 7, 4, 5, 2, 0, 1, 3};

constexpr std::array<int, qv::kVenueCount> bits_of_places()
{
    std::array<int, qv::kVenueCount> bits{};
    for (int bit = 0; bit < qv::kVenueCount; ++bit)
        bits[static_cast<std::size_t>(kBitPlaces[static_cast<std::size_t>(bit)])] = bit;
    return bits;
}
constexpr std::array<int, qv::kVenueCount> kPlaceBits = bits_of_places();

constexpr std::array<std::string_view, qv::kVenueCount> names_by_bit()
{
    std::array<std::string_view, qv::kVenueCount> names{};
    for (std::size_t bit = 0; bit < names.size(); ++bit)
        names[bit] = kNames[static_cast<std::size_t>(kBitPlaces[bit])];
    return names;
}
constexpr std::array<std::string_view, qv::kVenueCount> kNamesByBit = names_by_bit();

constexpr bool is_place(int place) { return place >= 0 && place < qv::kVenueCount; }

} // namespace

namespace qv {

std::span<const std::string_view, kVenueCount> venue_names() { return kNames; }
std::span<const std::string_view, kVenueCount> venue_short_names() { return kShortNames; }
std::span<const std::string_view, kVenueCount> venue_names_by_bit() { return kNamesByBit; }

std::string_view venue_name(int place) { return is_place(place) ? kNames[static_cast<std::size_t>(place)] : ""; }

std::string_view venue_short_name(int place)
{
    return is_place(place) ? kShortNames[static_cast<std::size_t>(place)] : "";
}

int place_of_bit(int bit) { return is_place(bit) ? kBitPlaces[static_cast<std::size_t>(bit)] : -1; }

int bit_of_place(int place) { return is_place(place) ? kPlaceBits[static_cast<std::size_t>(place)] : -1; }

std::string race_title(std::string_view year, int kai, std::string_view place, int day, int race)
{
    char kai_text[16], day_text[16], race_text[16];
    n2zn(kai_text, kai);
    n2zn(day_text, day);
    n2zn(race_text, race);
    std::string title(year);
    title += "年";
    title += kai_text;
    title += "回";
    title += place;
    title += day_text;
    title += "日";
    title += race_text;
    title += "Ｒ";
    return title;
}

} // namespace qv
