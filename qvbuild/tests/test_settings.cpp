// The theory construction's profile values: the defaults of a first start,
// values read back as written, the items block and its damaged forms, and a
// rebuild that leaves the items alone.
#include "qvbuild/settings.h"

#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace b = qv::build;

// Returns a path in the working directory where no file exists. A profile left by an earlier run
// is deleted first, as its values would otherwise be read in place of the defaults.
std::string fresh_profile(const char *name)
{
    std::string path = (std::filesystem::current_path() / name).string();
    std::filesystem::remove(path);
    return path;
}

TEST(Settings, AFirstStartGivesTheDefaults)
{
    b::ConstructSettings s = b::ConstructSettings::load(fresh_profile("first.ini"));
    EXPECT_EQ(s.limits.loops, 1000);
    EXPECT_EQ(s.limits.recovery, 100);
    EXPECT_EQ(s.limits.hit, 100);
    EXPECT_EQ(s.automatic.rounds, 20);
    EXPECT_EQ(s.automatic.theories, 5);
    EXPECT_EQ(s.automatic.hit_threshold, 100);
    EXPECT_EQ(s.automatic.recovery_threshold, 2000);
    EXPECT_EQ(s.automatic.name, "自動作成");
    EXPECT_EQ(s.automatic.end_mode, 0);
    EXPECT_EQ(s.automatic.ratio_mode, 0);
    EXPECT_EQ(s.automatic.save_mode, 0);
    EXPECT_EQ(s.automatic.sleep, 0);
    for (unsigned char c : s.no_item)
        EXPECT_EQ(c, 0);
}

TEST(Settings, ValuesReadBackAsWritten)
{
    std::string file = fresh_profile("back.ini");
    b::ConstructSettings s;
    // Both structures are filled by position, so reordering their fields changes what these
    // numbers mean. The zeros for loops and theories check that a stored 0 is read as 0 and not
    // replaced by the defaults 1000 and 5.
    s.limits = {0, 250, 33};
    s.automatic = {7, 0, 40, 99999, "テスト名", 1, 1, 4, 2000};
    s.no_item[0] = 1;
    s.no_item[100] = 1;
    // The last byte of the block, with a value other than 1, shows that whole bytes are stored and
    // not just flags.
    s.no_item[255] = 7;
    s.save(file, true);
    b::ConstructSettings r = b::ConstructSettings::load(file);
    EXPECT_EQ(r.limits.loops, 0);
    EXPECT_EQ(r.limits.recovery, 250);
    EXPECT_EQ(r.limits.hit, 33);
    EXPECT_EQ(r.automatic.rounds, 7);
    EXPECT_EQ(r.automatic.theories, 0);
    EXPECT_EQ(r.automatic.recovery_threshold, 99999);
    EXPECT_EQ(r.automatic.name, "テスト名");
    EXPECT_EQ(r.automatic.save_mode, 4);
    EXPECT_EQ(r.automatic.sleep, 2000);
    EXPECT_EQ(r.no_item, s.no_item) << "the bytes past 101 are kept too";

    // A rebuild writes everything else but never the items.
    b::ConstructSettings rebuild = r;
    // The items in memory now differ from those in the file. Had save written them despite the
    // false, the reload below would find ones; the new hit limit of 12 proves that the rest was
    // written.
    rebuild.no_item.fill(1);
    rebuild.limits.hit = 12;
    rebuild.save(file, false);
    b::ConstructSettings again = b::ConstructSettings::load(file);
    EXPECT_EQ(again.limits.hit, 12);
    EXPECT_EQ(again.no_item, s.no_item);
}

TEST(Settings, DamagedItemsAndLongNamesFallBackSafely)
{
    // Two hex digits stand for each of the 256 bytes, so a sound block is exactly 512 characters.
    // The cases are one byte short, one byte long, and of the right length with a first pair that
    // is not hex.
    const std::string good(512, '0');
    struct Case {
        std::string items;
        const char *why;
    };
    for (const Case &c :
         {Case{good.substr(2), "short"}, Case{good + "00", "long"}, Case{"ZZ" + good.substr(2), "not hex"}}) {
        std::string file = fresh_profile("damaged.ini");
        // Written straight into the profile, because save would only produce a well-formed block.
        write_profile_string("mth", "items", c.items.c_str(), file.c_str());
        b::ConstructSettings s = b::ConstructSettings::load(file);
        for (unsigned char byte : s.no_item)
            ASSERT_EQ(byte, 0) << c.why;
    }

    // 31 bytes, the last a lead byte's character cut off whole.
    std::string file = fresh_profile("name.ini");
    std::string name = "a";
    for (int i = 0; i < 15; ++i)
        name += "漢";
    // The long name also bypasses save, so it is load that has to shorten it. Of the 31 bytes, 29
    // remain: the "a" and fourteen double-byte characters, since the fifteenth would be split at
    // byte 30.
    write_profile_string("mthauto", "name", name.c_str(), file.c_str());
    EXPECT_EQ(b::ConstructSettings::load(file).automatic.name, name.substr(0, 29));
}

} // namespace
