// The archive adapter over real archives: stored (-lh0-) ones of our own
// writer, committed -lh5- ones, and hostile ones (stored paths, bad CRCs,
// lying lengths, cuts at every byte). Built once more with AddressSanitizer
// and UBSan.
#include "qvloader/lha_archive.h"
#include "qvloader/tests/lha_writer.h"
#include "qvloader/members.h"

#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using qv::loader::LhaResult;
using qv::loader::LhaStatus;
using qv::loader::read_archive;
using qv::test::LhaEntry;

namespace {

// A file that cannot be opened yields an empty string instead of an error, so a comparison with
// non-empty expected content still fails. Binary mode matters because the fixtures end their lines
// in "\r\n".
std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The committed -lh5- fixture's members, as they were made.
std::string fixture_kis()
{
    std::string s;
    char line[64];
    // The nested call is well defined whatever the argument order: append() reads the buffer only
    // after snprintf() has filled it and returned the length. Each line is 22 bytes, so the whole
    // text is 44000.
    for (int i = 0; i < 2000; ++i)
        s.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "KIS%05d jockey line\r\n", i)));
    return s;
}
std::string fixture_uma()
{
    std::string s;
    char line[64];
    for (int i = 0; i < 3000; ++i)
        s.append(line,
                 static_cast<std::size_t>(std::snprintf(line, sizeof line, "UMA%05d horse %d\r\n", i, i * i % 977)));
    return s;
}

// Each test gets a scratch folder with the archives at its top and out/ as the one permitted
// destination. A member that climbs one level out of out/ therefore lands in the scratch folder,
// where a test can still see it.
class LhaArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = qv::test::scratch_dir("lha_");
        // A fatal failure here keeps the test body from running. With an empty dir_, dir_ / "out"
        // would be a relative path and the tests would write into the working directory.
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override
    {
        // The error_code overload does not throw, so a failed cleanup does not turn a passing test
        // into a failing one.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Reads an archive, writing the known members into out/ under their
    // canonical names.
    LhaResult read(const fs::path &archive)
    {
        // The callback decides where a member goes: the stored name only selects a member kind,
        // and the path is built from that kind's own name. "ZOL_KIS.QV2" thus becomes
        // out/zol_kis.qv2, while an unknown name gives an empty path, meaning check the member but
        // write nothing.
        return read_archive(archive.string(), [this](std::string_view stored) -> std::string {
            const qv::loader::MemberKind *m = qv::loader::member_of_kind(qv::loader::member_kind(stored));
            return m ? (dir_ / "out" / m->name).string() : std::string();
        });
    }
    std::set<std::string> everything() const
    {
        // Folders are listed as well as files, relative to dir_, so "out" itself belongs in the
        // expected sets.
        std::set<std::string> out;
        for (auto &e : fs::recursive_directory_iterator(dir_))
            out.insert(fs::relative(e.path(), dir_).string());
        return out;
    }
    fs::path dir_;
};

} // namespace

TEST_F(LhaArchiveTest, StoredMembersAreWrittenUnderOurNamesAndTheRestOnlyChecked)
{
    std::string kis(5000, 'k'), readme = "read me\r\n";
    qv::test::write_lha(dir_ / "a.lzh", {{"ZOL_KIS.QV2", kis}, {"readme.txt", readme}, {"zol_xyz.qv2", "other"}});
    LhaResult r = read(dir_ / "a.lzh");
    ASSERT_EQ(r.status, LhaStatus::ok);
    // members lists what the archive holds, in stored order and with stored names, including the
    // two entries the callback gave no path for. written counts only the files produced.
    ASSERT_EQ(r.members.size(), 3u);
    EXPECT_EQ(r.members[2].name, "zol_xyz.qv2");
    EXPECT_EQ(r.members[0].method, "-lh0-");
    ASSERT_EQ(r.written.size(), 1u);
    EXPECT_EQ(slurp(dir_ / "out" / "zol_kis.qv2"), kis);
    // Comparing the whole tree, and not just out/, also catches a file written beside the archive.
    EXPECT_EQ(everything(), (std::set<std::string>{"a.lzh", "out", "out/zol_kis.qv2"}));
}

// A member's stored mode bits (setuid, world-writable) were given to the
// file written: members are written for the user alone.
TEST_F(LhaArchiveTest, StoredModeBitsAreNotApplied)
{
    LhaEntry e{"zol_kis.qv2", "jockeys"};
    e.unix_mode = 04777;
    qv::test::write_lha(dir_ / "m.lzh", {e});
    LhaResult r = read(dir_ / "m.lzh");
    ASSERT_EQ(r.status, LhaStatus::ok);
    ASSERT_EQ(r.written.size(), 1u);
    EXPECT_EQ(slurp(dir_ / "out" / "zol_kis.qv2"), "jockeys");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "out" / "zol_kis.qv2").c_str(), &st), 0);
    // The mask drops the file type but keeps setuid, setgid and sticky along with the permissions,
    // so a surviving 04000 would show up here.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(LhaArchiveTest, CompressedMembersOfTheCommittedFixture)
{
    LhaResult r = read(fs::path(QV_TEST_DATA_DIR) / "lh5_members.lzh");
    ASSERT_EQ(r.status, LhaStatus::ok);
    ASSERT_EQ(r.members.size(), 3u);
    EXPECT_EQ(r.members[0].method, "-lh5-");
    // The expected text is generated again by the same formula, which compares every unpacked byte
    // without keeping a plain copy beside the archive.
    EXPECT_EQ(slurp(dir_ / "out" / "zol_kis.qv2"), fixture_kis());
    EXPECT_EQ(slurp(dir_ / "out" / "zol_uma.qv2"), fixture_uma());
    EXPECT_FALSE(fs::exists(dir_ / "out" / "readme.txt"));
}

TEST_F(LhaArchiveTest, AFlippedByteOfACompressedMemberFailsItsCheck)
{
    std::string bytes = slurp(fs::path(QV_TEST_DATA_DIR) / "lh5_members.lzh");
    // The offsets spread the damage over the start, the middle and the end of the archive. XOR
    // with a non-zero value changes the byte whatever it was, so no round tests an intact archive
    // by chance.
    for (std::size_t at : {std::size_t{200}, std::size_t{6000}, bytes.size() - 40}) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        qv::test::write_bytes(dir_ / "d.lzh", damaged);
        LhaResult r = read(dir_ / "d.lzh");
        EXPECT_NE(r.status, LhaStatus::ok) << at;
        EXPECT_TRUE(r.written.empty());
        // out/ has to be empty as well as the written list, so a member unpacked before the damage
        // was met must be removed again.
        EXPECT_TRUE(fs::is_empty(dir_ / "out")) << at;
    }
}

TEST_F(LhaArchiveTest, HostileArchivesWriteNothing)
{
    // This path lies outside out/ but inside the scratch folder, so an absolute name that was
    // obeyed would leave a file the loop below can find.
    const std::string outside = (dir_ / "outside.qv2").string();
    // In the entries, the third value spoils the CRC and the fourth claims a false length, with -1
    // where the length is not falsified: 400 is claimed for the 4 bytes of "data". The doubled
    // member fails because both spellings map to the same out/zol_kis.qv2.
    struct Case {
        const char *what;
        std::vector<LhaEntry> entries;
        LhaStatus expect;
    } cases[] = {
        {"absolute path", {{outside, "x"}}, LhaStatus::unsafe_name},
        {"absolute known name", {{"/zol_kis.qv2", "x"}}, LhaStatus::unsafe_name},
        {"parent folder", {{"../zol_kis.qv2", "x"}}, LhaStatus::unsafe_name},
        {"parent folder, backslash", {{"..\\zol_kis.qv2", "x"}}, LhaStatus::unsafe_name},
        {"parent inside", {{"a/../../zol_kis.qv2", "x"}}, LhaStatus::unsafe_name},
        {"drive letter", {{"C:zol_kis.qv2", "x"}}, LhaStatus::unsafe_name},
        {"after a good member", {{"zol_kis.qv2", "good"}, {"../../x", "bad"}}, LhaStatus::unsafe_name},
        {"bad CRC of a known member", {{"zol_kis.qv2", "data", 1}}, LhaStatus::damaged},
        {"bad CRC of another member", {{"zol_kis.qv2", "data"}, {"readme.txt", "r", 7}}, LhaStatus::damaged},
        {"length longer than the data", {{"zol_kis.qv2", "data", 0, 400}}, LhaStatus::damaged},
        {"a known member twice", {{"zol_kis.qv2", "one"}, {"ZOL_KIS.QV2", "two"}}, LhaStatus::write_failed},
        {"empty name", {{"", "x"}}, LhaStatus::cannot_open},
        // A ".." behind a CP932 lead byte whose "trail" separates.
        {"parent behind a lead byte and a slash", {{"\x81/../zol_kis.qv2", "x"}}, LhaStatus::unsafe_name},
        {"parent behind a lead byte and a backslash", {{"\x95\\..\\zol_kis.qv2", "x"}}, LhaStatus::unsafe_name},
        {"parent folder member", {{"../", "", 0, -1, "-lhd-"}, {"zol_kis.qv2", "x"}}, LhaStatus::unsafe_name},
        {"link member", {{"zol_kis.qv2|outside.qv2", "", 0, -1, "-lhd-", 0120777}}, LhaStatus::unsafe_name},
        // 6 KB that would unpack to 1 GiB, and past the largest data file.
        {"unpacks a thousandfold", {{"zol_kis.qv2", std::string(6000, ' '), 0, 1ll << 30}}, LhaStatus::too_large},
        {"past the largest member", {{"zol_kis.qv2", std::string(6000, ' '), 0, 200ll << 20}}, LhaStatus::too_large},
    };
    for (const Case &c : cases) {
        // out/ is made afresh for each case, so a file left by one case cannot fail the next.
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        qv::test::write_lha(dir_ / "h.lzh", c.entries);
        LhaResult r = read(dir_ / "h.lzh");
        EXPECT_EQ(r.status, c.expect) << c.what;
        EXPECT_TRUE(r.written.empty()) << c.what;
        EXPECT_TRUE(fs::is_empty(dir_ / "out")) << c.what;
        EXPECT_FALSE(fs::exists(outside)) << c.what;
        // "../zol_kis.qv2" resolved against out/ would land here; resolved against the archive's
        // own folder it would land one level higher, which the next check covers.
        EXPECT_FALSE(fs::exists(dir_ / "zol_kis.qv2")) << c.what;
        EXPECT_FALSE(fs::exists(dir_.parent_path() / "zol_kis.qv2")) << c.what;
    }
}

TEST_F(LhaArchiveTest, ACutAtAnyByteIsToldFromAWholeArchive)
{
    // Also a cut right after a member's data, where only the end mark tells.
    std::string whole =
        qv::test::lha_archive({{"zol_kis.qv2", std::string(300, 'a')}, {"zol_uma.qv2", std::string(200, 'b')}});
    // The loop stops short of whole.size(), because the full length is the valid archive. At n = 0
    // the file is empty.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        qv::test::write_bytes(dir_ / "t.lzh", whole.substr(0, n));
        LhaResult r = read(dir_ / "t.lzh");
        EXPECT_NE(r.status, LhaStatus::ok) << n;
        EXPECT_TRUE(r.written.empty()) << n;
        EXPECT_TRUE(fs::is_empty(dir_ / "out")) << n;
    }
}

TEST_F(LhaArchiveTest, WhatIsNoArchive)
{
    qv::test::write_bytes(dir_ / "text.lzh", "just some text, no archive\r\n");
    qv::test::write_bytes(dir_ / "empty.lzh", "");
    // The length is given explicitly because a plain "\0" literal would convert to an empty string
    // and merely repeat the case above.
    qv::test::write_bytes(dir_ / "mark.lzh", std::string(1, '\0'));
    fs::create_directories(dir_ / "folder.lzh");
    for (const char *name : {"text.lzh", "empty.lzh", "mark.lzh", "folder.lzh", "missing.lzh"})
        EXPECT_EQ(read(dir_ / name).status, LhaStatus::cannot_open) << name;
}

// A name is refused when a component is exactly "..", so "..a", "a.." and "..." pass. The accepted
// "\x95\x5c..\x2e" has three dots after the 0x5C byte, not two.
TEST(LhaNames, UnsafeStoredNames)
{
    using qv::loader::lha_name_is_unsafe;
    // One literal is split before its final "a" because a hex escape takes every hex digit that
    // follows: "\x5ca" would be read as a single escape. Names with ".." directly behind a lead
    // byte and 0x5C are expected to be refused, since a byte-wise reader would split there and see
    // a parent folder.
    for (const char *bad :
         {"", "/etc/passwd", "\\x", "C:x", "..", "../a", "a/..", "a\\..\\b", "a/b/../../..", "\x81/../a",
          "\x95\x5c..\x5c"
          "a",
          "a/\x81\\.."})
        EXPECT_TRUE(lha_name_is_unsafe(bad)) << bad;
    // "表" ends in 0x5C: a trail byte, not a separator.
    for (const char *good : {"zol_kis.qv2", "a/b.txt", "..a", "a..", "\x95\x5c.txt", "...", "\x95\x5c..\x2e"})
        EXPECT_FALSE(lha_name_is_unsafe(good)) << good;
}
