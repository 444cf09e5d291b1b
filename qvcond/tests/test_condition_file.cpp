// Condition files: the 1158-byte layout, partial and damaged files, writing
// through a temporary file, and the names of condition sets.
#include "qvcond/tests/cond_fixture.h"

#include "qvcond/condition_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace cond_fixture;
using namespace qv::cond;
namespace fs = std::filesystem;
using rec::csafile;
using rc = rec::resultcond;
using hc = rec::horsecond;

class Folder : public ::testing::Test {
protected:
    TempFolder temp;
    const fs::path &dir = temp.dir;
    const std::string &folder = temp.folder;
    std::string bytes_of(const fs::path &p) const
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const fs::path &p, const std::string &bytes) const { std::ofstream(p, std::ios::binary) << bytes; }
};

Conditions sample()
{
    Conditions c;
    c.target_kind = kJockey;
    put(c.horse.bytes, hc::AFFILIATION, 4);
    rec::put_text(c.horse.bytes, hc::MNAME, "アグネスレディー");
    put(c.jockey.bytes, rec::jockeycond::AFFILIATION, 3);
    put(c.result.bytes, rc::MODE, 1);
    put(c.result.bytes, rc::FROM, 20030510);
    put(c.result.bytes, rc::INTERVAL_UNIT, 2);
    put(c.result.bytes, rc::INTERVAL_COUNT, 3);
    c.set_keywords("出遅れ 不利");
    return c;
}

TEST_F(Folder, ASetIsSavedAs1158BytesInFileOrder)
{
    Conditions c = sample();
    c.target_kind = kHorse;
    std::string path = set_path(folder, "先行馬");
    ASSERT_TRUE(save_conditions(path, c));
    std::string b = bytes_of(qv::native_path(path));
    ASSERT_EQ(b.size(), 1158u);
    EXPECT_EQ(get(b.data(), csafile::KIND), 0);
    EXPECT_EQ(get(b.data() + csafile::HORSE.off, hc::AFFILIATION), 4);
    EXPECT_EQ(b.substr(csafile::HORSE.off + hc::MNAME.off, 17), std::string("アグネスレディー") + '\0');
    EXPECT_EQ(get(b.data() + csafile::JOCKEY.off, rec::jockeycond::AFFILIATION), 3);
    // The results condition at 756: its date mode, from date and interval.
    EXPECT_EQ(get(b.data(), {"", 756, 4}), 1);
    EXPECT_EQ(get(b.data(), {"", 760, 4}), 20030510);
    EXPECT_EQ(get(b.data(), {"", 756 + 192, 4}), 2);
    // The keywords at 1076, the rest of their field zero.
    EXPECT_EQ(b.substr(1076, 11), "出遅れ 不利");
    EXPECT_EQ(b.substr(1087), std::string(71, '\0'));

    Conditions back;
    ASSERT_TRUE(load_conditions(path, &back));
    EXPECT_EQ(encode(back), b);
    EXPECT_EQ(back.keyword_text(), "出遅れ 不利");

    // Bytes after 1158 are ignored.
    write(qv::native_path(path), b + "trailing");
    ASSERT_TRUE(load_conditions(path, &back));
    EXPECT_EQ(encode(back), b);
}

TEST_F(Folder, AShortFileKeepsWhatWasReadTerminated)
{
    std::string full = encode(sample());
    // The 1000-byte file ends inside the results condition.
    std::string path = set_path(folder, "short");
    write(qv::native_path(path), full.substr(0, 1000));
    Conditions c;
    EXPECT_FALSE(load_conditions(path, &c));
    EXPECT_EQ(c.target_kind, kJockey);
    EXPECT_EQ(qv::ConstRecord(c.horse.bytes).terminated(hc::MNAME), "アグネスレディー");
    EXPECT_EQ(get(c.result.bytes, rc::FROM), 20030510);
    EXPECT_EQ(get(c.result.bytes, rc::INTERVAL_UNIT), 2); // at 948, read; the keywords at 1076 not
    EXPECT_EQ(c.keyword_text(), "");

    // A missing file reads nothing.
    EXPECT_FALSE(load_conditions(set_path(folder, "absent"), &c));
    EXPECT_EQ(encode(c), encode(Conditions{}));
}

TEST_F(Folder, TextsWithoutTerminatorAndKindsOutOfRangeAreMadeSafe)
{
    std::string b(1158, 'X');
    put(b.data(), csafile::KIND, 7);
    Conditions c = decode(b);
    EXPECT_EQ(c.target_kind, 0);
    EXPECT_EQ(qv::ConstRecord(c.horse.bytes).terminated(hc::FNAME), std::string(35, 'X'));
    EXPECT_EQ(qv::ConstRecord(c.horse.bytes).terminated(hc::SANTI).size(), 137u);
    EXPECT_EQ(qv::ConstRecord(c.sire.bytes).terminated(rec::sirecond::THBAMEI).size(), 33u);
    EXPECT_EQ(qv::ConstRecord(c.result.bytes).terminated(rc::RACE_NAME).size(), 31u);
    EXPECT_EQ(c.keyword_text(), std::string(80, 'X'));
    put(b.data(), csafile::KIND, -1);
    EXPECT_EQ(decode(b).target_kind, 0);
    put(b.data(), csafile::KIND, 3);
    EXPECT_EQ(decode(b).target_kind, 3);

    // A double-byte character cut by the terminator goes whole.
    std::string cut = std::string(34, 'a') + "\x88\x9f"; // 34 bytes, then a character over the end
    b.replace(csafile::HORSE.off + hc::FNAME.off, 36, cut);
    EXPECT_EQ(std::string(qv::ConstRecord(decode(b).horse.bytes).terminated(hc::FNAME)), std::string(34, 'a'));
}

TEST_F(Folder, AFailedWriteLeavesTheFileAsItWas)
{
    std::string path = set_path(folder, "kept");
    Conditions old = sample();
    ASSERT_TRUE(save_conditions(path, old));
    // Files may not grow beyond 1000 bytes: the write comes out short.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Conditions next = old;
    next.target_kind = kStable;
    bool written = save_conditions(path, next);
    bool written_new = save_conditions(set_path(folder, "new"), next);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_FALSE(written_new);
    // No file of the failed write is left: the old set as it was, no new set,
    // no temporary file.
    EXPECT_EQ(bytes_of(qv::native_path(path)), encode(old));
    std::vector<std::string> files;
    for (const auto &e : fs::directory_iterator(dir))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"kept.csa"});
}

TEST(SetNames, ForbiddenCharactersAndLength)
{
    struct Case {
        const char *name;
        std::string text;
        NameCheck want;
    } cases[] = {
        {"plain", "逃げ馬", NameCheck::ok},
        {"empty", "", NameCheck::empty},
        {"slash", "a/b", NameCheck::forbidden},
        {"backslash", "a\\b", NameCheck::forbidden},
        {"colon", "a:b", NameCheck::forbidden},
        {"asterisk", "a*", NameCheck::forbidden},
        {"question", "a?", NameCheck::forbidden},
        {"quote", "a\"b", NameCheck::forbidden},
        {"less", "<a", NameCheck::forbidden},
        {"greater", "a>", NameCheck::forbidden},
        {"bar", "a|b", NameCheck::forbidden},
        {"dot dot", "..", NameCheck::forbidden},
        {"dot dot inside", "a..b", NameCheck::forbidden},
        {"one dot", "a.b", NameCheck::ok},
        {"tab", "a\tb", NameCheck::forbidden},
        {"delete", "a\x7f", NameCheck::forbidden},
        // Trail bytes 0x5C and 0x7C are not separators.
        {"表 and 申 (trail bytes 0x5C, 0x5C)", "表申", NameCheck::ok},
        {"32 double-byte characters", std::string(32 * 2, '\0'), NameCheck::ok},
        {"33 characters", std::string(33, 'a'), NameCheck::too_long},
    };
    cases[17].text.clear();
    for (int i = 0; i < 32; ++i)
        cases[17].text += "馬";
    for (const Case &c : cases)
        EXPECT_EQ(check_set_name(c.text), c.want) << c.name;
}

TEST(SetNames, SameNameIgnoresTheCaseOfSingleByteLetters)
{
    EXPECT_TRUE(same_set_name("abc", "ABC"));
    EXPECT_TRUE(same_set_name("馬abc", "馬aBc"));
    EXPECT_FALSE(same_set_name("abc", "abcd"));
    // Full-width letters are characters of their own.
    EXPECT_FALSE(same_set_name("ａ", "Ａ"));
    // A trail byte that looks like a letter is not folded: ア is 0x83 0x41.
    EXPECT_FALSE(same_set_name("ア", "\x83\x61"));
}

TEST_F(Folder, TheSetsOfAFolderInNameOrder)
{
    for (const char *n : {"b.csa", "a.csa", "c.txt", "d.CSA", "a\\b.csa", ".csa"})
        write(dir / n, "x");
    fs::create_directory(dir / "e.csa");
    ASSERT_TRUE(save_conditions(set_path(folder, "表"), Conditions{}));
    EXPECT_EQ(list_condition_sets(folder), (std::vector<std::string>{"a", "b", "表"}));
    // The folder may be given without its separator.
    EXPECT_EQ(list_condition_sets(folder.substr(0, folder.size() - 1)).size(), 3u);
    EXPECT_TRUE(list_condition_sets(folder + "absent/").empty());
}

// A named pipe named "*.csa" was listed as a set and blocked its reader for
// ever; a link to /dev/zero was read as a set.
TEST_F(Folder, APipeOrADeviceIsNoConditionSet)
{
    ASSERT_EQ(::mkfifo((dir / "pipe.csa").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.csa");
    EXPECT_TRUE(list_condition_sets(folder).empty());
    ::alarm(20); // a reader that waits ends the test here
    Conditions c;
    EXPECT_FALSE(load_conditions(set_path(folder, "pipe"), &c));
    EXPECT_FALSE(load_conditions(set_path(folder, "zero"), &c));
    ::alarm(0);
}

} // namespace
