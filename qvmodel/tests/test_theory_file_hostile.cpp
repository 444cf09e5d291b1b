// The reader of the theory-search data file over truncated, damaged and
// hostile files (built with AddressSanitizer and UBSan): every failure is a
// refusal that leaves the output untouched, and no count in a file makes the
// reader allocate more than the file can hold.
#include "qvmodel/theory/theory_search_file.h"

#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using qv::model::TheorySearchData;

constexpr int kFull = 921;

class HostileFile : public ::testing::Test {
protected:
    std::string dir, path, good;

    void SetUp() override
    {
        dir = qv::test::scratch_dir("hostile").string();
        ASSERT_FALSE(dir.empty());
        path = dir + "/search.dat";
        TheorySearchData d;
        for (int r = 0; r < 2; ++r) {
            d.codes.push_back("05200212080" + std::to_string(r + 1));
            d.ranks.resize(d.ranks.size() + kFull * 18, static_cast<unsigned char>(r + 1));
            ZHaitoInfo h;
            h.tancode[0] = static_cast<std::int16_t>(r + 1);
            h.tanhaito[0] = 150;
            d.payouts.push_back(h);
        }
        ASSERT_TRUE(qv::model::write_theory_search_file(path, kFull, d));
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads content as a file into a marked output; true when read.
    bool read(const std::string &content, TheorySearchData &out)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return qv::model::read_theory_search_file(path, kFull, out);
    }
    static TheorySearchData marked()
    {
        TheorySearchData m;
        m.codes = {"marker"};
        return m;
    }
};

TEST_F(HostileFile, EveryTruncationIsRefusedOrReadsTheOldForm)
{
    // 2 × 186 payout bytes: cut below 2 × 126 the file is short.
    const std::size_t payouts = 6 + 2 * (12 + 18 * kFull);
    for (std::size_t n = 0; n < good.size(); n += n < 64 || n + 400 > good.size() ? 1 : 131) {
        TheorySearchData out = marked();
        bool ok = read(good.substr(0, n), out);
        EXPECT_EQ(ok, n >= payouts + 2 * 126) << n;
        if (!ok)
            EXPECT_EQ(out.codes, std::vector<std::string>{"marker"}) << n;
        else
            EXPECT_EQ(out.codes.size(), 2u) << n;
    }
    TheorySearchData out;
    EXPECT_TRUE(read(good, out));
    EXPECT_EQ(out.payouts[1].tancode[0], 2);
    EXPECT_EQ(out.ranks.size(), 2u * kFull * 18);
}

TEST_F(HostileFile, CountsThatTheFileCannotHoldAllocateNothing)
{
    struct Case {
        const char *name;
        std::string head;
    } cases[] = {
        {"largest race count", std::string("\x99\x03\xff\xff\xff\x7f", 6)},
        {"negative race count", std::string("\x99\x03\x00\x00\x00\x80", 6)},
        {"race count 3", std::string("\x99\x03\x03\x00\x00\x00", 6)},
        {"largest candidate count", std::string("\xff\xff\x02\x00\x00\x00", 6)},
        {"candidate count 0", std::string("\x00\x00\x02\x00\x00\x00", 6)},
    };
    for (const Case &c : cases) {
        TheorySearchData out = marked();
        EXPECT_FALSE(read(c.head + good.substr(6), out)) << c.name;
        EXPECT_EQ(out.codes.size(), 1u) << c.name;
    }
    // A race count of 0 with nothing after the header is an empty race set.
    TheorySearchData out = marked();
    EXPECT_TRUE(read(std::string("\x99\x03\x00\x00\x00\x00", 6), out));
    EXPECT_TRUE(out.codes.empty());
}

TEST_F(HostileFile, DamagedBytesReadAsDataNeverBeyondIt)
{
    // Every byte may be anything once the counts fit: flips read as data.
    std::srand(7);
    for (int k = 0; k < 200; ++k) {
        std::string bad = good;
        std::size_t at = 6 + static_cast<std::size_t>(std::rand()) % (bad.size() - 6);
        bad[at] = static_cast<char>(std::rand() & 0xFF);
        TheorySearchData out;
        EXPECT_TRUE(read(bad, out)) << at;
    }
    // Trailing bytes after the payouts are left unread.
    TheorySearchData out;
    EXPECT_TRUE(read(good + std::string(1000, '\xee'), out));
    EXPECT_EQ(out.payouts[0].tanhaito[0], 150);
}

TEST_F(HostileFile, PathsThatAreNoRegularFileAreRefusedWithoutWaiting)
{
    TheorySearchData out;
    EXPECT_FALSE(qv::model::read_theory_search_file("/dev/zero", kFull, out));
    EXPECT_FALSE(qv::model::read_theory_search_file(dir, kFull, out));
    EXPECT_FALSE(qv::model::read_theory_search_file(dir + "/missing", kFull, out));
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(qv::model::read_theory_search_file(fifo, kFull, out)) << "opening a FIFO would block";
}

TEST_F(HostileFile, WritingRefusesDataOfDisagreeingSizes)
{
    TheorySearchData d;
    d.codes = {"052002120801"};
    d.ranks.resize(kFull * 18 - 1);
    d.payouts.resize(1);
    EXPECT_FALSE(qv::model::write_theory_search_file(dir + "/x.dat", kFull, d));
    d.ranks.resize(kFull * 18);
    d.codes[0] = "short";
    EXPECT_FALSE(qv::model::write_theory_search_file(dir + "/x.dat", kFull, d));
    EXPECT_FALSE(fs::exists(dir + "/x.dat"));
    for (const auto &e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().rfind("x.dat", 0), 0u) << e.path();
}

// The writer used the fixed "<path>.tmp" (a link there wrote wherever it
// pointed), made the file 0644 and never synced it.
TEST_F(HostileFile, TheWriterReplacesThroughATemporaryFileOfItsOwn)
{
    TheorySearchData d;
    ASSERT_TRUE(qv::model::read_theory_search_file(path, kFull, d));
    std::string outside = dir + "/outside";
    fs::create_symlink(outside, path + ".tmp");
    fs::remove(path);
    ASSERT_TRUE(qv::model::write_theory_search_file(path, kFull, d));
    EXPECT_FALSE(fs::exists(outside));
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    TheorySearchData back;
    ASSERT_TRUE(qv::model::read_theory_search_file(path, kFull, back));
    EXPECT_EQ(back.ranks, d.ranks);
}

} // namespace
