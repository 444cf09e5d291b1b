// The window placement codec without widgets: the text and its two
// readings, SaveWindowPlacement and LoadWindowPlacement over a profile file,
// and the clamp of a rectangle onto the screens present.
#include "platform/placement.h"

#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using qv::PlacementReading;
using qv::Rect;
using qv::WindowPlacement;

namespace {

// The numbers are in the order of the stored text: flags, show command, minimised position,
// maximised position, then the normal rectangle as left, top, right, bottom.
WindowPlacement placement(std::array<int, 10> v)
{
    return {v[0], v[1], {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7], v[8], v[9]}};
}

} // namespace

TEST(Placement, TextsAndTheirTwoReadings)
{
    // Sevens mark the fields that a reading did not write, so a partial reading can be told from
    // one that resets the rest.
    const WindowPlacement untouched = placement({7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    // Reading stops at the first field that does not match and keeps those before it: "1:2:x:4"
    // gives two fields, and a number too large for an int ends it the same way. The base follows
    // the prefix, so "010" is 8 and "0x10" is 16. After the tenth number the exact reading
    // tolerates a line end but neither more numbers nor letters.
    struct Case {
        const char *name;
        const char *text;
        int fields;                 // what "%i:...:%i" matches
        bool exactly_ten;           // the main program's reading
        std::array<int, 10> values; // after the at-least-ten reading
    } cases[] = {
        {"plain", "2:3:-1:-1:-1:-1:10:20:620:480", 10, true, {2, 3, -1, -1, -1, -1, 10, 20, 620, 480}},
        {"octal and hex", "010:0x10:+1:-0:0:0:0:0:0:0", 10, true, {8, 16, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"blanks before numbers", " 1: 2:3:4:5:6:7:8:9:10\r", 10, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"eleven numbers", "1:2:3:4:5:6:7:8:9:10:11", 10, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"ten then text", "1:2:3:4:5:6:7:8:9:10abc", 10, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"three numbers", "1:2:3", 3, false, {1, 2, 3, 7, 7, 7, 7, 7, 7, 7}},
        {"letters", "a:b:c:d:e:f:g:h:i:j", 0, false, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"a letter inside", "1:2:x:4:5:6:7:8:9:10", 2, false, {1, 2, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"a huge number", "1:99999999999:3:4:5:6:7:8:9:10", 1, false, {1, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"another separator", "1,2,3,4,5,6,7,8,9,10", 1, false, {1, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"empty", "", 0, false, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"an empty field", "1::3:4:5:6:7:8:9:10", 1, false, {1, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
    };
    // Each reading gets a fresh copy, since the first two may write some fields even when they do
    // not reach ten. The exact reading is all or nothing: when it fails, the placement must be as
    // it was.
    for (const Case &c : cases) {
        WindowPlacement p = untouched;
        EXPECT_EQ(qv::read_placement_fields(c.text, p), c.fields) << c.name;
        EXPECT_EQ(p, placement(c.values)) << c.name;
        WindowPlacement q = untouched;
        EXPECT_EQ(qv::parse_placement(c.text, q, PlacementReading::at_least_ten), c.fields == 10) << c.name;
        WindowPlacement r = untouched;
        EXPECT_EQ(qv::parse_placement(c.text, r, PlacementReading::exactly_ten), c.exactly_ten) << c.name;
        EXPECT_EQ(r, c.exactly_ten ? placement(c.values) : untouched) << c.name;
    }
    // Writing is always decimal, so a placement read from octal or hexadecimal text is not stored
    // back in its old spelling.
    EXPECT_EQ(qv::format_placement(placement({8, 16, -1, -1, -1, -1, 10, 20, 620, 480})),
              "8:16:-1:-1:-1:-1:10:20:620:480");
}

TEST(Placement, SavedAndLoadedThroughTheProfile)
{
    fs::path dir = qv::test::scratch_dir("placement");
    ASSERT_FALSE(dir.empty());
    // Only the scratch folder exists at this point, so the save below also has to make the
    // subfolder.
    std::string file = (dir / "Fudo" / "qvtheory.ini").string();

    WindowPlacement p;
    EXPECT_FALSE(LoadWindowPlacement(p, file.c_str(), "WindowPos")); // nothing stored
    EXPECT_EQ(p, WindowPlacement{});

    // A maximised window comes back with the same ten numbers, show command
    // included.
    WindowPlacement maximised = placement({2, 3, -1, -1, -8, -8, 100, 50, 740, 530});
    ASSERT_TRUE(SaveWindowPlacement(maximised, file.c_str(), "WindowPos"));
    // The integer reading of the same entry stops at the first colon and gives the flags, which
    // also shows that the entry lies in the section "Settings".
    EXPECT_EQ(get_profile_int("Settings", "WindowPos", 0, file.c_str()), 2);
    WindowPlacement back;
    EXPECT_TRUE(LoadWindowPlacement(back, file.c_str(), "WindowPos"));
    EXPECT_EQ(back, maximised);
    EXPECT_TRUE(back.maximized());

    // Three numbers load as false, with the three stored.
    write_profile_string("Settings", "WindowPos", "1:2:3", file.c_str());
    // A false result does not mean an untouched placement: the fields that were read have been
    // written, so a caller who needs defaults must set them again.
    WindowPlacement three;
    EXPECT_FALSE(LoadWindowPlacement(three, file.c_str(), "WindowPos"));
    EXPECT_EQ(three.flags, 1);
    EXPECT_EQ(three.show_cmd, 2);
    EXPECT_EQ(three.min_position.x, 3);

    // Eleven numbers: ten for LoadWindowPlacement, none for the exact reading.
    write_profile_string("Settings", "EXCMD", "0:1:-1:-1:-1:-1:1:2:3:4:5", file.c_str());
    WindowPlacement eleven;
    // Without a fourth argument the reading is the lenient one, which takes the first ten numbers
    // and ignores the eleventh.
    EXPECT_TRUE(LoadWindowPlacement(eleven, file.c_str(), "EXCMD"));
    EXPECT_FALSE(LoadWindowPlacement(eleven, file.c_str(), "EXCMD", PlacementReading::exactly_ten));
    fs::remove_all(dir);
}

TEST(Placement, ClampedOntoTheScreensPresent)
{
    const std::vector<Rect> one = {{0, 0, 1280, 1024}};
    // Two side by side, the right one lower and with a task bar at its foot.
    const std::vector<Rect> two = {{0, 0, 1280, 1024}, {1280, 200, 3200, 1240}};
    // With no screens known there is nothing to clamp to, and the window comes back unchanged.
    const std::vector<Rect> none;
    struct Case {
        const char *name;
        // A reference, so the lists of screens above have to outlive the table.
        const std::vector<Rect> &screens;
        Rect window;
        Rect expected;
    } cases[] = {
        {"inside stays", one, {10, 20, 620, 480}, {10, 20, 620, 480}},
        {"left of every screen", one, {-3000, 100, -2400, 500}, {0, 100, 600, 500}},
        {"negative position", one, {-50, -40, 550, 360}, {0, 0, 600, 400}},
        {"below the screen", one, {100, 5000, 700, 5400}, {100, 624, 700, 1024}},
        {"past the right edge", one, {1000, 100, 1600, 500}, {680, 100, 1280, 500}},
        {"larger than the screen", one, {-10, -10, 2000, 1500}, {0, 0, 1280, 1024}},
        {"on the second screen", two, {1500, 300, 2100, 700}, {1500, 300, 2100, 700}},
        {"a screen that is gone", one, {1500, 300, 2100, 700}, {680, 300, 1280, 700}},
        {"mostly on the second", two, {1200, 300, 1800, 700}, {1280, 300, 1880, 700}},
        {"above the lower screen", two, {2000, 0, 2600, 400}, {2000, 200, 2600, 600}},
        {"far right: the nearest", two, {9000, 500, 9600, 900}, {2600, 500, 3200, 900}},
        {"no size stored", one, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"no screens", none, {-3000, 0, -2400, 400}, {-3000, 0, -2400, 400}},
        {"extreme numbers", one, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 1280, 1024}},
    };
    // A window keeps its size and is moved just far enough: 600 wide past the right edge of 1280
    // goes to 680. Only one larger than the screen is cut to it. Of two screens, the one holding
    // more of the window counts: 1200 to 1800 has 80 columns on the first and 520 on the second,
    // so it moves to 1280. The extreme case has a width beyond the range of int, so the arithmetic
    // must not overflow.
    for (const Case &c : cases) {
        Rect got = qv::clamp_to_screens(c.window, c.screens);
        EXPECT_EQ(got, c.expected) << c.name << ": " << got.left << "," << got.top << "," << got.right << ","
                                   << got.bottom;
    }
}
