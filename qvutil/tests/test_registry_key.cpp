// RegistryKey over a temporary XDG_CONFIG_HOME: Open makes the key's file, a
// missing value keeps the caller's default, values round-trip, and a closed
// key or a bad path fails with its Windows number.
#include "qvutil/registry_key.h"

#include "platform/tests/scratch_dir.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = qv::test::scratch_dir("registry");
        ASSERT_FALSE(dir_.empty());
        const char *old = std::getenv("XDG_CONFIG_HOME");
        old_ = old ? old : "";
        // Must come before any key is opened, because the key's file is looked up below this
        // folder.
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        std::error_code ec;
        // The form with an error code does not throw, so a folder that cannot be removed does not
        // fail the test.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    std::string old_;
};

// "Software" has no place on disk, "Sorahane" and "Fudo" become folders, "qvpaper" the file
// qvpaper.ini, and the last part the section [option] in it.
constexpr const char *kPaper = "Software\\Sorahane\\Fudo\\qvpaper\\option";

} // namespace

TEST_F(RegistryKeyTest, OpenCreatesTheKeyFileAndAMissingValueKeepsTheDefault)
{
    RegistryKey key;
    EXPECT_FALSE(key.is_open());
    EXPECT_EQ(key.path(), "");
    ASSERT_EQ(key.Open(RegistryKey::current_user, kPaper), 0);
    // The file is there after Open alone, before any value has been set.
    EXPECT_TRUE(fs::exists(dir_ / "Sorahane" / "Fudo" / "qvpaper.ini"));
    EXPECT_EQ(key.path(), kPaper);
    int interval = 60;
    // On failure the second argument is left alone, so a caller puts its default there first and
    // may ignore the result.
    EXPECT_EQ(key.QueryDword("Interval", interval), RegistryKey::kErrorFileNotFound);
    EXPECT_EQ(interval, 60);
}

TEST_F(RegistryKeyTest, SetDwordWritesTheKeysSectionAndQueryReadsItBack)
{
    {
        RegistryKey key;
        ASSERT_EQ(key.Open(RegistryKey::current_user, kPaper), 0);
        EXPECT_EQ(key.SetDword("Direction", 1), 0);
        EXPECT_EQ(key.SetDword("Margin", -5), 0);
        // All 32 bits set become -1 as an int, and the value must read back as the same -1.
        EXPECT_EQ(key.SetDword("Mask", static_cast<int>(0xFFFFFFFFu)), 0);
    } // the destructor closes
    std::string file = qv::registry_file("Sorahane\\Fudo\\qvpaper");
    // Reads through the profile functions to show that both ways lead to one file and section, so
    // either can read what the other wrote.
    EXPECT_EQ(get_profile_int("option", "Direction", 0, file.c_str()), 1);
    RegistryKey key;
    // The first and last part are spelled in another case and still match; the parts that name the
    // folders and the file keep their spelling.
    ASSERT_EQ(key.Open(RegistryKey::current_user, "software\\Sorahane\\Fudo\\qvpaper\\OPTION"), 0);
    int v = 0;
    EXPECT_EQ(key.QueryDword("direction", v), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(key.QueryDword("Margin", v), 0);
    EXPECT_EQ(v, -5);
    EXPECT_EQ(key.QueryDword("Mask", v), 0);
    EXPECT_EQ(v, -1);
}

TEST_F(RegistryKeyTest, QueryReadsWhatEverWroteItAndKeepsTheDefaultOnText)
{
    std::string file = qv::registry_file("Sorahane\\Fudo\\qvpaper");
    // registry_file gives just the path, and a stream does not make folders, so they have to exist
    // before the file is written by hand.
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << "[option]\nHex=0x10\nText=abc\nHuge=99999999999\nEmpty=\n";
    RegistryKey key;
    ASSERT_EQ(key.Open(RegistryKey::current_user, kPaper), 0);
    // "Hex" shows that 0x is understood. "Huge" does not fit 32 bits and is refused, not clamped.
    // "Empty" is invalid here, whereas get_profile_int reads an empty value as 0.
    struct Case {
        const char *name;
        long result;
        int value;
    } cases[] = {
        {"Hex", 0, 16},
        {"Text", RegistryKey::kErrorInvalidData, 7},
        {"Huge", RegistryKey::kErrorInvalidData, 7},
        {"Empty", RegistryKey::kErrorInvalidData, 7},
        {"Absent", RegistryKey::kErrorFileNotFound, 7},
        {"", RegistryKey::kErrorInvalidParameter, 7},
    };
    for (const Case &c : cases) {
        // Set anew for each case, so that a value left from the one before cannot pass for a kept
        // default.
        int v = 7;
        EXPECT_EQ(key.QueryDword(c.name, v), c.result) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
}

TEST_F(RegistryKeyTest, AClosedKeyAndBadPathsFail)
{
    RegistryKey key;
    int v = 3;
    EXPECT_EQ(key.QueryDword("Direction", v), RegistryKey::kErrorInvalidHandle);
    EXPECT_EQ(key.SetDword("Direction", 1), RegistryKey::kErrorInvalidHandle);
    // Closing a key that was never opened counts as success.
    EXPECT_EQ(key.Close(), 0);
    EXPECT_EQ(v, 3);
    for (const char *bad : {"", "Software\\", "Software\\Sorahane", "Software\\Sorahane\\Fudo\\"})
        EXPECT_EQ(key.Open(RegistryKey::current_user, bad), RegistryKey::kErrorInvalidParameter) << bad;
    EXPECT_FALSE(key.is_open());

    // A key stays on its old path when a new one fails.
    ASSERT_EQ(key.Open(RegistryKey::current_user, kPaper), 0);
    // The path is checked before the open key is given up. The 2 set next therefore still reaches
    // the old file, while the 3 set after Close does not.
    EXPECT_EQ(key.Open(RegistryKey::current_user, "Software\\Sorahane"), RegistryKey::kErrorInvalidParameter);
    EXPECT_EQ(key.SetDword("Direction", 2), 0);
    EXPECT_EQ(key.Close(), 0);
    EXPECT_EQ(key.SetDword("Direction", 3), RegistryKey::kErrorInvalidHandle);
    EXPECT_EQ(get_profile_int("option", "Direction", 0, qv::registry_file("Sorahane\\Fudo\\qvpaper").c_str()), 2);
}

TEST_F(RegistryKeyTest, AKeyWhoseFolderCannotBeMadeIsRefused)
{
    // A regular file takes the name of the folder, so the folders below it cannot be made; Open
    // reports this and stays closed.
    std::ofstream(dir_ / "Sorahane") << "a file where the folder belongs";
    RegistryKey key;
    EXPECT_EQ(key.Open(RegistryKey::current_user, kPaper), RegistryKey::kErrorAccessDenied);
    EXPECT_FALSE(key.is_open());
}

TEST_F(RegistryKeyTest, ADoubleByteBackslashIsNoSeparator)
{
    // "ソ" is 0x83 0x5C in CP932: its trail byte is a "\" that must not split.
    RegistryKey key;
    // Split at the trail byte, the path would end in a separator and be refused like
    // "Software\\Sorahane\\Fudo\\" above. Kept whole, the last part is the section and Fudo.ini
    // the file.
    ASSERT_EQ(key.Open(RegistryKey::current_user, "Software\\Sorahane\\Fudo\\qv\x83\x5c"), 0);
    EXPECT_EQ(key.SetDword("A", 1), 0);
    EXPECT_TRUE(fs::exists(dir_ / "Sorahane" / "Fudo.ini"));
    EXPECT_EQ(get_profile_int("qv\x83\x5c", "A", 0, qv::registry_file("Sorahane\\Fudo").c_str()), 1);
}
