// The venue table: names by place code, the one-character names and the place-mask order.
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the fixed-size span into a vector of strings, which gtest can compare and print as a
// whole.
std::vector<std::string> strings(std::span<const std::string_view, qv::kVenueCount> names)
{
    return {names.begin(), names.end()};
}

TEST(Venues, NamesByPlaceCode)
{
    // The position is the place code: 京都 is 0 and 函館 is 9.
    EXPECT_EQ(strings(qv::venue_names()), (std::vector<std::string>{"京都", "阪神", "中京", "小倉", "東京", "中山",
                                                                    "福島", "新潟", "札幌", "函館"}));
    EXPECT_EQ(strings(qv::venue_short_names()),
              (std::vector<std::string>{"京", "阪", "名", "小", "東", "中", "福", "新", "札", "函"}));
    for (int place = 0; place < qv::kVenueCount; ++place) {
        EXPECT_EQ(qv::venue_name(place), qv::venue_names()[static_cast<std::size_t>(place)]) << place;
        EXPECT_EQ(qv::venue_short_name(place), qv::venue_short_names()[static_cast<std::size_t>(place)]) << place;
        // Callers hand the names on as C strings.
        EXPECT_EQ(qv::venue_name(place).data()[qv::venue_name(place).size()], '\0') << place;
    }
    // Codes outside 0 to 9 give an empty name and no error, so callers can print the result
    // unchecked.
    for (int place : {-1, 10, 35, 99}) {
        EXPECT_EQ(qv::venue_name(place), "") << place;
        EXPECT_EQ(qv::venue_short_name(place), "") << place;
    }
}

TEST(Venues, PlaceMaskBitsRunNorthToSouth)
{
    // bit value, place code, name
    struct Case {
        int value, place;
        const char *name;
    } cases[] = {{0x1, 8, "札幌"},  {0x2, 9, "函館"},  {0x4, 6, "福島"},  {0x8, 7, "新潟"},   {0x10, 4, "東京"},
                 {0x20, 5, "中山"}, {0x40, 2, "中京"}, {0x80, 0, "京都"}, {0x100, 1, "阪神"}, {0x200, 3, "小倉"}};
    for (int bit = 0; bit < qv::kVenueCount; ++bit) {
        // The row number is the bit number, so the rows must stay in order and there must be one
        // for every venue.
        const Case &c = cases[bit];
        EXPECT_EQ(1 << bit, c.value);
        EXPECT_EQ(qv::place_of_bit(bit), c.place) << "bit " << bit;
        // The two mappings undo each other: bit 0 leads to place 8, and place 8 back to bit 0.
        EXPECT_EQ(qv::bit_of_place(c.place), bit) << "place " << c.place;
        EXPECT_EQ(qv::venue_names_by_bit()[static_cast<std::size_t>(bit)], c.name) << "bit " << bit;
    }
    for (int outside : {-1, 10, 31}) {
        EXPECT_EQ(qv::place_of_bit(outside), -1) << outside;
        EXPECT_EQ(qv::bit_of_place(outside), -1) << outside;
    }
}

TEST(RaceTitle, NumbersBelowTenFullWidth)
{
    // Numbers from 0 to 9 are written as one full-width digit, larger ones as plain digits: 5
    // gives "５", 12 gives "12". A negative number stays plain as "-1". Year and place are copied
    // as they are, so the leading zero of "0999" and the blank after "UAE" remain, and empty texts
    // leave nothing in their place.
    struct Case {
        const char *year;
        int kai, day, race;
        const char *place, *title;
    } cases[] = {
        {"2002", 5, 8, 11, "東京", "2002年５回東京８日11Ｒ"},
        {"2003", 12, 10, 1, "札幌", "2003年12回札幌10日１Ｒ"},
        {"2003", 0, 0, 0, "中山", "2003年０回中山０日０Ｒ"},
        {"0999", 1, 2, 3, "UAE ", "0999年１回UAE ２日３Ｒ"},
        {"", -1, 99, 12, "", "年-1回99日12Ｒ"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::race_title(c.year, c.kai, c.place, c.day, c.race), c.title) << c.title;
}

} // namespace
