// Index definitions: the parameter block, the file in the data folder
// round-tripped, and a missing, damaged or hostile file falling back to the
// built-in definitions.
#include "qvindex/definitions.h"
#include "qvindex/qvindex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace qv::index;
namespace fs = std::filesystem;

// Gives each test a folder of its own with the path of a definitions file that does not exist yet,
// so a test starts from the missing-file case until it saves or writes something.
class DefinitionFile : public ::testing::Test {
protected:
    fs::path dir;
    std::string file;
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so the template must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/qvindex_test_XXXXXX";
        dir = mkdtemp(tmpl);
        file = (dir / "qvindex.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string &bytes) const { std::ofstream(file, std::ios::binary) << bytes; }
};

TEST(IndexBlock, RoundTripAndTheNameAtByteFour)
{
    // The six figures all differ, so two fields swapped between to_block and from_block would
    // break the equality below.
    Definition d{"テスト指数", 20, 3, 4, 2, 1, 600};
    char block[kQvIndexBlockSize];
    // With the block filled beforehand, the name comparison succeeds only if to_block writes the
    // terminator itself.
    std::memset(block, 'x', sizeof block);
    to_block(d, block);
    EXPECT_STREQ(block + 4, "テスト指数");
    EXPECT_EQ(from_block(block), d);
}

TEST(IndexBlock, AForeignBlockKeepsItsNameWithTheBuiltInFigures)
{
    char block[kQvIndexBlockSize] = {};
    std::memcpy(block + 4, "ABC", 3);
    // The figures in this block are zero bytes, yet the definition must come back with the
    // built-in ones; the name alone is taken over.
    Definition d = from_block(block);
    EXPECT_EQ(d.name, "ABC");
    EXPECT_EQ(d.time_points, builtin_definitions().front().time_points);
    // An unterminated name is read within its field only.
    std::memset(block, 'n', sizeof block);
    EXPECT_EQ(from_block(block).name, std::string(kNameBytes, 'n'));
}

TEST_F(DefinitionFile, SavedDefinitionsReadBack)
{
    // The first definition has zeros in several figures, which are valid values and must not be
    // taken for missing ones.
    std::vector<Definition> defs = {{"指数Ａ", 5, 0, 3, 1, 0, 0}, {"指数Ｂ", 30, 10, 5, 2, 1, 200}};
    ASSERT_TRUE(save_definitions(file, defs));
    EXPECT_EQ(load_definitions(file), defs);
}

TEST_F(DefinitionFile, RefusedSavesLeaveTheFileAsItWas)
{
    ASSERT_TRUE(save_definitions(file, builtin_definitions()));
    // In turn: no definitions, an empty name, a figure above its limit, a name with a line break
    // that would add a Count line of its own to the file, and a name of 40 bytes.
    std::vector<std::vector<Definition>> refused = {
        {},
        {{"", 10, 2, 5, 0, 0, 0}},
        {{"ok", 101, 2, 5, 0, 0, 0}},
        {{"a\r\nCount=0", 10, 2, 5, 0, 0, 0}},
        {{std::string(40, 'x'), 10, 2, 5, 0, 0, 0}},
    };
    for (const auto &defs : refused)
        EXPECT_FALSE(save_definitions(file, defs));
    EXPECT_EQ(load_definitions(file), builtin_definitions());
}

TEST_F(DefinitionFile, MissingDamagedOrHostileFilesGiveTheBuiltIns)
{
    EXPECT_EQ(load_definitions(file), builtin_definitions());
    // None of these yields a single usable definition: sections are missing, a number is not a
    // number, is out of range or does not fit an int, or the count is absurd. The whole built-in
    // list then stands in.
    const std::string files[] = {
        "",
        "garbage\x81\x00\xff",
        "[Indexes]\r\nCount=2\r\n",
        "[Indexes]\r\nCount=1\r\n[Index1]\r\nName=x\r\nTime=abc\r\n",
        "[Indexes]\r\nCount=1\r\n[Index1]\r\nName=x\r\nTime=10\r\nWeight=2\r\nRaces=9\r\nOverall=0\r\n"
        "SameSurface=0\r\nDistanceWindow=0\r\n",
        "[Indexes]\r\nCount=99999999\r\n",
        "[Indexes]\r\nCount=-5\r\n",
        "[Indexes]\r\nCount=1\r\n[Index1]\r\nName=x\r\nTime=99999999999\r\n",
    };
    for (const std::string &bytes : files) {
        write(bytes);
        EXPECT_EQ(load_definitions(file), builtin_definitions()) << bytes;
    }
}

TEST_F(DefinitionFile, AnInvalidDefinitionIsSkippedAndTheRestKept)
{
    // The first section fails on its negative Time. The second is still read, and since one usable
    // definition remains, the built-in list is not brought in.
    write("[Indexes]\r\nCount=2\r\n[Index1]\r\nName=bad\r\nTime=-1\r\nWeight=2\r\nRaces=5\r\nOverall=0\r\n"
          "SameSurface=0\r\nDistanceWindow=0\r\n[Index2]\r\nName=good\r\nTime=7\r\nWeight=2\r\nRaces=5\r\n"
          "Overall=0\r\nSameSurface=0\r\nDistanceWindow=0\r\n");
    std::vector<Definition> defs = load_definitions(file);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].name, "good");
    EXPECT_EQ(defs[0].time_points, 7);
}

} // namespace
