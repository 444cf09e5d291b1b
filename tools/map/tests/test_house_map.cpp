// docs/map.md lists every source file of the tree with its opening sentence;
// the map refuses a file that opens with none and a private header that does
// not say it is private.
#include "tools/map/house_map.h"

#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Puts each fault on its own line for the failure messages.
std::string joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines)
        s += l + "\n";
    return s;
}

// Runs the map over the real tree, so it fails when a source file is added, moved or described
// anew without generating docs/map.md again. The faults are checked separately, so a file left out
// of both texts is still noticed.
TEST(HouseMap, ListsEveryFileOfTheTree)
{
    qv::map::Map m = qv::map::make_map(QV_SOURCE_ROOT);
    EXPECT_TRUE(m.faults.empty()) << joined(m.faults);
    // Binary mode compares the line ends as they are stored.
    std::ifstream in(fs::path(QV_SOURCE_ROOT) / "docs" / "map.md", std::ios::binary);
    // Stops here when the document cannot be opened, instead of printing the whole map as a
    // difference from an empty text.
    ASSERT_TRUE(in);
    std::string doc(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(doc, m.markdown) << "regenerate it with: build/tools/map/qvmap . > docs/map.md";
}

// Each row holds a source text and the sentence expected from it; the name is printed when the row
// fails.
TEST(HouseMap, OpeningSentence)
{
    struct Case {
        const char *name, *text, *sentence;
    } cases[] = {
        {"one line", "// The record fetch.\n#include <x>\n", "The record fetch."},
        {"over two lines", "// The record fetch: the one\n// procedure of the lookups. More.\n",
         "The record fetch: the one procedure of the lookups."},
        {"a dot inside a name", "// Reads docs/records.md and qv::base. Then.\n",
         "Reads docs/records.md and qv::base."},
        {"ends at the paragraph", "// Helpers of the tests\n//\n// Contract.\n", "Helpers of the tests"},
        {"ends at the code", "// Helpers of the tests\nint x;\n", "Helpers of the tests"},
        {"no comment", "#include \"qvutil/qvutil.h\"\n", ""},
        {"a blank first line", "\n// Late.\n", ""},
        {"CR LF", "// The codec.\r\n", "The codec."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::map::opening_sentence(c.text), c.sentence) << c.name;
}

TEST(HouseMap, PublicHeadersComeFromTheIncludeCheck)
{
    // This text gives eight patterns: qvutil/qvutil.h and qvbase/qvbase.h from the links_ entries,
    // and six from the public_ lists. The platform list runs over several lines and holds two
    // strings, one of them with a semicolon, to try both ways of separating entries.
    std::string check = "set(links_qvutil \"\")\nset(links_qvbase \"qvutil\")\n"
                        "set(public_qvbase \"qvbase/records.h;qvbase/qt/qt_services.h\")\n"
                        "set(public_platform\n  \"platform/canvas.h;platform/qt_text.h\"\n  \"platform/desktop.h\")\n"
                        "set(public_qvmodel \"qvmodel/objects/Z*.h\")\n";
    std::vector<std::string> p = qv::map::public_patterns(check);
    // Among the refused paths, qvmodel/objects/internal.h lacks the Z the pattern asks for, and
    // qvmodel/objects/x/ZA.h has a slash where the star stops.
    struct Case {
        const char *path;
        bool pub;
    } cases[] = {
        {"qvutil/qvutil.h", true},
        {"qvbase/qvbase.h", true},
        {"qvbase/records.h", true},
        {"qvbase/qt/qt_services.h", true},
        {"platform/desktop.h", true},
        {"platform/qt_text.h", true},
        {"qvmodel/objects/ZDenma.h", true},
        {"qvmodel/objects/internal.h", false},
        {"qvmodel/objects/x/ZA.h", false},
        {"qvbase/lookups/internal.h", false},
        {"platform/sim/desktop_sim.h", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::map::is_public(c.path, p), c.pub) << c.path;
}

// A small tree of its own: one folder the table knows, one it does not.
class SmallTree : public ::testing::Test {
protected:
    // Builds a tree that has no faults, so that each test adds just the one it looks for. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override
    {
        root = qv::test::scratch_dir("map");
        ASSERT_FALSE(root.empty());
        // Makes qvutil/qvutil.h public, which is why its comment need not say it is private. Any
        // other header in that folder must.
        write("cmake/check_includes.cmake", "set(links_qvutil \"\")\n");
        write("qvutil/qvutil.h", "// qvutil: the utilities.\n");
        write("qvutil/text.cpp", "// The texts.\n");
        // This file and the next open without a comment, so they would raise faults if the walk
        // went into their folders.
        write("build/qvutil/generated.cpp", "int x;\n");
        write(".git/hooks/x.cpp", "int y;\n");
    }
    void TearDown() override { fs::remove_all(root); }
    // Makes the folders needed and replaces a file that is already there. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before make_map
    // reads it.
    void write(const std::string &rel, const std::string &text)
    {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    // True when any fault contains the text, so a test can give just the path and the start of the
    // message.
    bool fault_names(const qv::map::Map &m, const std::string &what)
    {
        for (const std::string &f : m.faults)
            if (f.find(what) != std::string::npos)
                return true;
        return false;
    }
    fs::path root;
};

TEST_F(SmallTree, ListsTheFilesAndSkipsBuildAndHiddenFolders)
{
    qv::map::Map m = qv::map::make_map(root);
    EXPECT_TRUE(m.faults.empty()) << joined(m.faults);
    // The two lines are searched for as one string, which also checks that the header comes
    // straight before the source file.
    EXPECT_NE(m.markdown.find("- `qvutil.h` *public*: qvutil: the utilities.\n- `text.cpp`: The texts.\n"),
              std::string::npos)
        << m.markdown;
    EXPECT_EQ(m.markdown.find("generated.cpp"), std::string::npos);
    EXPECT_EQ(m.markdown.find("x.cpp"), std::string::npos);
}

TEST_F(SmallTree, AFileWithoutItsOpeningLineIsAFault)
{
    write("qvutil/dates.cpp", "#include \"qvutil/qvutil.h\"\n");
    EXPECT_TRUE(fault_names(qv::map::make_map(root), "qvutil/dates.cpp: opens with no comment"));
}

TEST_F(SmallTree, APrivateHeaderMustSaySo)
{
    write("qvutil/wildcard.h", "// The matcher's cache statistics.\n");
    EXPECT_TRUE(fault_names(qv::map::make_map(root), "qvutil/wildcard.h: a private header"));
    // The same file is written again with the word in its second sentence, which is enough because
    // both lines belong to the first paragraph.
    write("qvutil/wildcard.h", "// The matcher's cache statistics.\n// Private to the library and its tests.\n");
    EXPECT_FALSE(fault_names(qv::map::make_map(root), "qvutil/wildcard.h"));
}

// The file itself opens properly, so the fault can come only from its folder, which has no line in
// the table.
TEST_F(SmallTree, AFolderTheTableLacksIsAFault)
{
    write("qvnew/thing.cpp", "// A thing.\n");
    EXPECT_TRUE(fault_names(qv::map::make_map(root), "qvnew/: a folder"));
}

} // namespace
