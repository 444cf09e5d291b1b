// The readers of the history files and of the race calendar over cut,
// damaged and hostile bytes, built with AddressSanitizer and UBSan: they
// refuse or accept, never read outside what they are given, and what they
// accept is well formed.
#include "qvbase/userdata/history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace qv::base;

// Holds both kinds of day: one registered without a calendar and one with race counts, empty slots
// and a "*" slot. The dates ascend, as parse_history requires.
std::string good_history()
{
    std::vector<HistoryDay> days(2);
    days[0].date = 20021207;
    days[0].places[5].present = true;
    days[0].places[5].slot[0] = "ib021207";
    days[1].date = 20021208;
    for (HistoryPlace &p : days[1].places)
        p.races = 0;
    days[1].places[4] = {5, 8, 12, true, {"", "kd021208", "*", "hz021208", "j021208", ""}};
    return format_history(days);
}

std::string good_calendar()
{
    std::string e = "200212082";
    e += "05050812" + std::string(42, ' ');
    e += "00050312" + std::string(42, ' ');
    e += std::string(50, '0') + std::string(5, ' ');
    // The same date twice is accepted by parse_calendar, which returns one CalendarDay for each
    // entry.
    return e + e;
}

std::string good_downloads()
{
    return "2002120831BIGLOBE   ib021208.lzh 0100120\r\n"
           "20021208C0@nifty    dkis.lzh     0200000\r\n";
}

// Every cut, and every byte replaced by a few hostile values.
std::vector<std::string> damaged(const std::string &good)
{
    // Not every text in the list is damaged in effect: a replacement can equal the byte it
    // replaces or be valid in its place. The tests therefore allow both outcomes and check what
    // follows from each.
    std::vector<std::string> out;
    for (std::size_t n = 0; n < good.size(); ++n)
        out.push_back(good.substr(0, n));
    for (std::size_t i = 0; i < good.size(); ++i)
        for (char c : {'\0', 'x', '9', '-', '|', '\r', '\x81', '\xff'}) {
            std::string s = good;
            s[i] = c;
            out.push_back(s);
        }
    return out;
}

TEST(HistoryHostile, RegistrationHistoryRefusesOrRoundTrips)
{
    // The vector is reused and still holds the last accepted result, so finding it empty after a
    // refusal shows that parse_history cleared it.
    std::vector<HistoryDay> days;
    ASSERT_TRUE(parse_history(good_history(), days));
    for (const std::string &bytes : damaged(good_history())) {
        if (parse_history(bytes, days))
            EXPECT_EQ(format_history(days), bytes);
        else
            EXPECT_TRUE(days.empty());
    }
}

TEST(HistoryHostile, DownloadHistoryRefusesOrKeepsWholeRecords)
{
    std::vector<DownloadEntry> entries;
    ASSERT_TRUE(parse_downloads(good_downloads(), entries));
    ASSERT_EQ(entries.size(), 2u);
    for (const std::string &bytes : damaged(good_downloads())) {
        // Each record has 42 bytes, so an accepted text must be made of whole records with nothing
        // left over.
        if (parse_downloads(bytes, entries))
            EXPECT_EQ(entries.size() * 42, bytes.size());
        else
            EXPECT_TRUE(entries.empty());
    }
}

TEST(HistoryHostile, CalendarGivesOnlyPlacesOfTheHistory)
{
    std::vector<CalendarDay> days;
    ASSERT_TRUE(parse_calendar(good_calendar(), days));
    ASSERT_EQ(days.size(), 2u);
    for (const std::string &bytes : damaged(good_calendar())) {
        if (!parse_calendar(bytes, days))
            continue;
        // At most, not equal: bytes after the last whole entry of 164 are ignored.
        EXPECT_LE(days.size() * 164, bytes.size());
        for (const CalendarDay &d : days)
            for (const CalendarMeeting &m : d.meetings) {
                EXPECT_TRUE(m.place >= 0 && m.place < kPlaces);
                EXPECT_GT(m.races, 0);
            }
    }
}

TEST(HistoryHostile, ArchiveNamesOfAnyBytes)
{
    // A fixed seed gives the same 2000 names on each run. Lengths run from 0 to 23, and each
    // character comes from bits 16 to 23 of the generator.
    std::uint32_t seed = 7;
    for (int i = 0; i < 2000; ++i) {
        std::string name;
        for (int n = static_cast<int>(seed % 24); n > 0; --n) {
            seed = seed * 1103515245u + 12345u;
            name += static_cast<char>(seed >> 16);
        }
        std::string key = archive_key(name);
        EXPECT_LE(key.size(), name.size());
        int akind = archive_kind(key);
        // The date and the slot key are not compared with anything. The calls are there so that
        // the sanitizers can catch a bad read.
        if (akind >= 0)
            archive_date(key, akind);
        archive_slot_key(key);
    }
    EXPECT_EQ(archive_key("\x81"), "\x81") << "a lone lead byte at the end";
    EXPECT_EQ(archive_key(""), "");
    EXPECT_EQ(archive_date("j", 4), 0);
}

} // namespace
