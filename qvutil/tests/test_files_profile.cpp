// Files and private profiles: folder tests, Japanese names, atomic replacement
// and the INI semantics of the profile functions.
#include "platform/tests/scratch_dir.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string read_all(const std::string &path)
{
    // An istreambuf_iterator skips no white space and binary mode changes no line end, so
    // comparisons see the exact bytes on disk. A path that cannot be opened reads as an empty
    // text.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Files and Profile are two names for this one fixture, so the tests report as two suites. gtest
// makes a new object per test, so each test starts in a folder of its own and must write the files
// it reads.
class Scratch : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = qv::test::scratch_dir("scratch").string();
        // A fatal failure in SetUp skips the test body. Without it an empty dir would turn paths
        // such as dir + "/x.dat" into paths at the root of the file system.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
};

using Files = Scratch;
using Profile = Scratch;

TEST_F(Files, FolderAndFileTests)
{
    // Joined with a backslash on purpose: the qvutil functions take Windows separators, while the
    // stream and fopen calls below reach the same entries with "/". Both spellings have to meet at
    // one folder.
    std::string sub = dir + "\\sub";
    EXPECT_EQ(is_direxist(sub.c_str()), 0);
    // Zero is success, and the trailing separator is accepted here just as it is by is_direxist.
    EXPECT_EQ(make_directory((sub + "\\").c_str()), 0);
    EXPECT_EQ(is_direxist(sub.c_str()), 1);
    EXPECT_EQ(is_direxist((sub + "\\").c_str()), 1);
    EXPECT_EQ(is_direxist((dir + "/sub/").c_str()), 1);
    // A folder that is already there is a failure, not a quiet success.
    EXPECT_EQ(make_directory(sub.c_str()), -1);
    EXPECT_EQ(make_directory((dir + "/a/b").c_str()), -1) << "parents are not created";

    std::string file = sub + "\\f.txt";
    EXPECT_EQ(is_fileexist(file.c_str()), 0);
    // The size of a missing file is 0, the same answer an empty file would give, so is_fileexist
    // has to tell the two apart.
    EXPECT_EQ(get_filename_size(file.c_str()), 0);
    // The unnamed stream is destroyed at the end of this statement, which closes the file. The
    // five bytes are therefore on disk before the checks that follow.
    std::ofstream(dir + "/sub/f.txt") << "12345";
    EXPECT_EQ(is_fileexist(file.c_str()), 1);
    // The two tests exclude each other: a file is no folder, and the folder sub is no file.
    EXPECT_EQ(is_direxist(file.c_str()), 0);
    EXPECT_EQ(is_fileexist(sub.c_str()), 0);
    EXPECT_EQ(get_filename_size(file.c_str()), 5);

    FILE *f = std::fopen((dir + "/sub/f.txt").c_str(), "rb");
    EXPECT_EQ(get_stream_length(f), 5);
    std::fclose(f);
    // A null stream is reported as -1, distinct from the 0 of an empty one.
    EXPECT_EQ(get_stream_length(nullptr), -1);
}

TEST_F(Files, JapaneseNamesReachTheFileSystemAsUtf8)
{
    // ソ ends in 0x5C, the backslash byte: it is not a separator.
    std::string name = dir + "\\ソフト";
    // Were the 0x5C byte taken as a separator, this would ask for a folder inside a parent that
    // does not exist and return -1, as "/a/b" does in the test above.
    ASSERT_EQ(make_directory(name.c_str()), 0);
    struct stat st;
    // Calls stat directly with the UTF-8 bytes of the same three characters, so the name on disk
    // is checked without going through the conversion under test.
    EXPECT_EQ(::stat((dir + "/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88").c_str(), &st), 0);
    EXPECT_EQ(is_direxist((name + "\\").c_str()), 1);
}

TEST_F(Files, AtomicWriteReplacesAndLeavesNoTemporary)
{
    std::string f = dir + "/x.dat";
    ASSERT_TRUE(qv::write_file_atomic(f, "one"));
    ASSERT_TRUE(qv::write_file_atomic(f, "two"));
    EXPECT_EQ(read_all(f), "two");
    // The shell counts the listed names: x.dat alone gives 1, and a listed temporary beside it
    // would give 2.
    EXPECT_EQ(std::system(("test $(ls '" + dir + "' | wc -l) -eq 1").c_str()), 0);
    // The target's folder must exist beforehand; the atomic write reports failure instead of
    // making it.
    EXPECT_FALSE(qv::write_file_atomic(dir + "/missing/x.dat", "z"));
}

TEST_F(Files, InterruptedAtomicWriteLeavesTheOldFileIntact)
{
    std::string f = dir + "/x.dat";
    ASSERT_TRUE(qv::write_file_atomic(f, "old contents"));
    // A child whose writes stop after 4 KiB, as a full disk would stop them.
    pid_t child = ::fork();
    // The limit is set in a forked child so that the test process itself can go on writing.
    // SIGXFSZ would kill the child by default; ignored, it lets the write call fail with an error
    // that write_file_atomic can report. The child leaves with _exit, which skips the exit
    // handlers and buffered output copied from the parent, and its code is 0 when the failure was
    // reported, 1 when success was claimed.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The soft and hard limit are both 4096 bytes, so the 65536-byte text is cut after a
        // sixteenth of it.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(qv::write_file_atomic(f, std::string(65536, 'n')) ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut write is reported as failed";
    // The old text survives because the cut bytes never went into x.dat itself.
    EXPECT_EQ(read_all(f), "old contents");
    EXPECT_EQ(std::system(("test $(ls '" + dir + "' | wc -l) -eq 1").c_str()), 0) << "no temporary file is left";
}

TEST_F(Profile, ReadWriteWithWindowsSemantics)
{
    std::string ini = dir + "\\app.ini";
    const char *f = ini.c_str();
    char buf[64];
    // The file does not exist yet, so the default is returned. Its trailing blanks are dropped,
    // which makes the length 3 and not 5.
    EXPECT_EQ(get_profile_string("S", "k", "def  ", buf, sizeof buf, f), 3);
    EXPECT_STREQ(buf, "def");
    EXPECT_EQ(get_profile_int("S", "n", 42, f), 42);

    EXPECT_NE(write_profile_string("Settings", "WindowPos", "1:2:3", f), 0);
    EXPECT_NE(write_profile_int("Settings", "Count", -7, f), 0);
    // The backslash is part of the section name and is stored as it stands; the search for
    // "[ControlBars\\State]" at the end of this test relies on that.
    EXPECT_NE(write_profile_string("ControlBars\\State", "Bars", "2", f), 0);
    EXPECT_NE(write_profile_string("検索", "名前", "ダイワ", f), 0);

    // Section and key match without regard to case. The result, 5, counts the characters of
    // "1:2:3" without the closing null.
    EXPECT_EQ(get_profile_string("settings", "windowpos", "", buf, sizeof buf, f), 5);
    EXPECT_STREQ(buf, "1:2:3");
    EXPECT_EQ(get_profile_int("SETTINGS", "count", 0, f), -7);
    EXPECT_EQ(get_profile_int("ControlBars\\State", "Bars", 0, f), 2);
    get_profile_string("検索", "名前", "", buf, sizeof buf, f);
    EXPECT_STREQ(buf, "ダイワ");

    // Truncation counts what was copied and keeps characters whole.
    EXPECT_EQ(get_profile_string("検索", "名前", "", buf, 4, f), 2);
    EXPECT_STREQ(buf, "ダ");

    // Overwrite keeps one entry; the written file is plain CP932 text.
    write_profile_string("Settings", "WindowPos", "9", f);
    std::string text = read_all(dir + "/app.ini");
    EXPECT_EQ(text.find("WindowPos=1:2:3"), std::string::npos);
    // The 9 is followed directly by a line feed, so the writer ends its lines without a carriage
    // return.
    EXPECT_NE(text.find("WindowPos=9\n"), std::string::npos);
    EXPECT_NE(text.find("[ControlBars\\State]"), std::string::npos);
}

TEST_F(Profile, ListsDeletesAndCaseOfDoubleByteNames)
{
    std::string ini = dir + "/l.ini";
    const char *f = ini.c_str();
    write_profile_string("A", "x", "1", f);
    write_profile_string("A", "y", "2", f);
    write_profile_string("B", "z", "3", f);
    char buf[64];
    // A null section lists the section names, each with its own null, then one more null to close
    // the list. "A\0B\0" makes the count 4; the closing null is not counted.
    int n = get_profile_string(nullptr, nullptr, "", buf, sizeof buf, f);
    EXPECT_EQ(n, 4);
    // The length 5 is passed on both sides because the text holds nulls; built from a plain C
    // string it would end after "A".
    EXPECT_EQ(std::string(buf, 5), std::string("A\0B\0\0", 5));
    // A null key lists the keys of one section in the same form, and n + 1 takes in the closing
    // null.
    n = get_profile_string("a", nullptr, "", buf, sizeof buf, f);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n) + 1), std::string("x\0y\0\0", 5));

    // A null value deletes the one key; y in the same section stays.
    write_profile_string("A", "x", nullptr, f);
    EXPECT_EQ(get_profile_int("A", "x", -1, f), -1);
    EXPECT_EQ(get_profile_int("A", "y", -1, f), 2);
    // A null key deletes the whole section and leaves section B alone.
    write_profile_string("A", nullptr, nullptr, f);
    EXPECT_EQ(get_profile_int("A", "y", -1, f), -1);
    EXPECT_EQ(get_profile_int("B", "z", -1, f), 3);

    // ア (0x83 0x41) and ャ (0x83 0x61) differ only where a letter would fold.
    write_profile_string("S", "ア", "1", f);
    EXPECT_EQ(get_profile_int("S", "ャ", -1, f), -1);
}

TEST_F(Profile, HandWrittenFilesAndEmptyValues)
{
    // Covers what an editor may leave behind: CRLF line ends, blanks before the key and around
    // "=", a quoted value with a blank after it, an empty value and a number with text behind it.
    std::ofstream(dir + "/h.ini") << "; comment\r\n[Opt]\r\n key = \"quoted value\" \r\nempty=\r\nnum=12abc\r\n";
    std::string ini = dir + "/h.ini";
    char buf[64];
    get_profile_string("Opt", "Key", "", buf, sizeof buf, ini.c_str());
    EXPECT_STREQ(buf, "quoted value");
    // The default stands in for a missing key, not for an empty value: the key is there, so the
    // number is 0 and not 5.
    EXPECT_EQ(get_profile_int("Opt", "empty", 5, ini.c_str()), 0);
    // Reading stops at the first character that is no digit, so "12abc" gives 12.
    EXPECT_EQ(get_profile_int("Opt", "num", 5, ini.c_str()), 12);
    write_profile_string("Opt", "new", "v", ini.c_str());
    // Adding a key must carry over lines that are not entries, such as the comment at the top.
    EXPECT_NE(read_all(ini).find("; comment"), std::string::npos);
}

TEST_F(Profile, RegistryKeysMapToFilesUnderTheConfigFolder)
{
    // The folder functions follow the variable as it stands now, so it has to be set before the
    // first path is asked for.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    EXPECT_EQ(qv::config_dir(), dir + "/Sorahane");
    // The last part of the registry key becomes the file name with ".ini"; the parts before it
    // become folders.
    EXPECT_EQ(qv::registry_file("Sorahane\\Fudo\\qvdesk"), dir + "/Sorahane/Fudo/qvdesk.ini");
    std::string f = qv::registry_file("Sorahane\\Fudo\\qvdesk");
    EXPECT_NE(write_profile_string("Settings", "a", "b", f.c_str()), 0) << "parent folders are made";
    EXPECT_EQ(is_fileexist(f.c_str()), 1);
    // A bare file name lives in the config folder.
    write_profile_int("X", "y", 3, "bare.ini");
    EXPECT_EQ(is_fileexist((dir + "/Sorahane/bare.ini").c_str()), 1);

    // While QV_ROOT is set, the data folder lies below it. It is unset again so that the next
    // check takes its root from the Root entry of the Paths section in Sorahane.ini.
    setenv("QV_ROOT", (dir + "/root").c_str(), 1);
    EXPECT_EQ(qv::data_dir(), dir + "/root/data");
    unsetenv("QV_ROOT");
    write_profile_string("Paths", "Root", (dir + "/r2").c_str(), (dir + "/Sorahane/Sorahane.ini").c_str());
    EXPECT_EQ(qv::database_dir(), dir + "/r2/dbf");
}

} // namespace

// A pipe in place of an INI file blocked its reader for ever, /dev/zero was
// read without end, and a write to a profile that could not be read replaced
// it with the one key written.
TEST_F(Profile, AProfileThatCannotBeReadWholeIsNeverWaitedForNorReplaced)
{
    std::string pipe = dir + "/pipe.ini", zero = dir + "/zero.ini", huge = dir + "/huge.ini";
    // Opening a named pipe for reading normally waits for a writer, and this one never gets any.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    std::ofstream(huge) << "[A]\nK=v\n";
    // Truncating upwards fills the file with zero bytes to 64 MiB without writing them. The valid
    // "K=v" stays at its start, so a reader that took just the beginning would find it.
    ASSERT_EQ(::truncate(huge.c_str(), 64 << 20), 0);
    char buf[16];
    ::alarm(20); // a reader that waits ends the test here
    for (const std::string &f : {pipe, zero, huge}) {
        // The result is 1, the length of the default "d". Even the huge file does not yield its
        // "v": a profile is read whole or not at all.
        EXPECT_EQ(get_profile_string("A", "K", "d", buf, sizeof buf, f.c_str()), 1) << f;
        EXPECT_STREQ(buf, "d") << f;
        // Zero means failure here. Writing has to read the old contents first, and going on
        // without them would lose every other entry.
        EXPECT_EQ(write_profile_string("A", "K", "new", f.c_str()), 0) << f;
        EXPECT_FALSE(qv::write_profile_values("A", {{"K", std::string("new")}}, f.c_str())) << f;
    }
    ::alarm(0);
    struct stat st {};
    // lstat looks at the link itself. A replacement by renaming would have left a regular file in
    // its place.
    ASSERT_EQ(::lstat(zero.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(huge.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 64 << 20);

    std::string bytes;
    // A failed read is kept apart from a missing file: a writer may create what is missing but
    // must not replace what it could not read. The huge file fails because it is larger than the
    // 100 bytes allowed.
    EXPECT_EQ(qv::read_regular_file(pipe, bytes, 100), qv::FileRead::failed);
    EXPECT_EQ(qv::read_regular_file(dir + "/none", bytes, 100), qv::FileRead::missing);
    EXPECT_EQ(qv::read_regular_file(huge, bytes, 100), qv::FileRead::failed);
    EXPECT_TRUE(bytes.empty());
}

// Several keys in one write: each in the first section of its name, removed
// from the later ones; a key without value leaves every one of them.
TEST_F(Profile, SeveralValuesInOneWrite)
{
    std::string f = dir + "/values.ini";
    // The same section appears twice, as [S] and [s], with [T] between them. P is in both, and B
    // and C are in the later one.
    std::ofstream(f) << "[S]\nA=1\nP=secret\n\n[T]\nA=t\n[s]\nP=old\nB=2\nC=3\n";
    ASSERT_TRUE(qv::write_profile_values(
        "S", {{"A", std::string("9")}, {"P", std::nullopt}, {"B", std::string("8")}, {"D", std::string("7")}},
        f.c_str()));
    std::ifstream in(f);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // A is changed in place and P is gone from both sections. B leaves [s] and joins the new D at
    // the end of the first section, before its blank line. C was not named, so it stays, and the A
    // of [T] is untouched.
    EXPECT_EQ(text, "[S]\nA=9\nB=8\nD=7\n\n[T]\nA=t\n[s]\nC=3\n");
    ASSERT_TRUE(qv::write_profile_values("N", {{"X", std::string("1")}}, f.c_str()));
    char buf[8];
    EXPECT_EQ(get_profile_string("N", "X", "", buf, sizeof buf, f.c_str()), 1);
}
