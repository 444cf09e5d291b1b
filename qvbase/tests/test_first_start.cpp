// The first start on a root without a database: the question, what Yes
// makes, what No leaves, a damaged or foreign database never replaced, and
// unusable folders named with nothing half-made left behind.
#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvbase/state.h"
#include "qvstore/qvstore.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kQuestion = "データベースがありません。新しく作成しますか？";

// Every entry below a folder, relative, sorted.
std::vector<std::string> tree(const fs::path &folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return out;
    for (auto &e : fs::recursive_directory_iterator(folder))
        out.push_back(fs::relative(e.path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

class FirstStart : public ::testing::Test {
protected:
    fs::path dir;
    fs::path root;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    bool answer = true;

    void SetUp() override
    {
        dir = qv::test::scratch_dir("first");
        ASSERT_FALSE(dir.empty());
        root = dir / "share" / "Sorahane";
        ::setenv("QV_ROOT", root.c_str(), 1);
        qv::base::reset_state();
    }
    void TearDown() override
    {
        ::unsetenv("QV_ROOT");
        QVB_end();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    int start()
    {
        return qv::base::first_start(
            [this](std::string_view q) {
                questions.emplace_back(q);
                return answer;
            },
            [this](std::string_view m) { messages.emplace_back(m); });
    }
    bool message_names(const fs::path &p) const
    {
        return messages.size() == 1 && messages[0].find(p.string()) != std::string::npos;
    }
};

TEST_F(FirstStart, YesMakesTheFoldersAndAnEmptyDatabaseTheProgramsOpen)
{
    ASSERT_EQ(start(), 1);
    EXPECT_EQ(questions, std::vector<std::string>{kQuestion});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(tree(root), (std::vector<std::string>{"data", "dbf", "dbf/zxdba.mdb", "lzh", "lzhback", "program"}));
    EXPECT_EQ(tree(root.parent_path()),
              (std::vector<std::string>{"Sorahane", "Sorahane/data", "Sorahane/dbf", "Sorahane/dbf/zxdba.mdb",
                                        "Sorahane/lzh", "Sorahane/lzhback", "Sorahane/program"}))
        << "nothing of the temporary root is left";

    // The database of the current format, with the built-in code masters,
    // opened as the main program opens it.
    const std::string data = (root / "data").string() + "/";
    ASSERT_EQ(init_db(data.c_str(), 1), 0);
    EXPECT_GT(QVB_reccnt_direct("SELECT COUNT(*) FROM QVBASYO"), 0);
    EXPECT_EQ(QVB_reccnt_direct("SELECT COUNT(*) FROM QVSEI1"), 0);
    term_db(1);

    // The next start asks nothing.
    questions.clear();
    EXPECT_EQ(start(), 1);
    EXPECT_TRUE(questions.empty());
}

TEST_F(FirstStart, YesOnAnExistingRootKeepsItsFilesAndAddsWhatIsMissing)
{
    fs::create_directories(root / "data");
    std::ofstream(root / "data" / "theory.dat") << "kept";
    ASSERT_EQ(start(), 1);
    EXPECT_EQ(tree(root), (std::vector<std::string>{"data", "data/theory.dat", "dbf", "dbf/zxdba.mdb", "lzh", "lzhback",
                                                    "program"}));
}

TEST_F(FirstStart, NoMakesNothing)
{
    answer = false;
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fs::exists(root.parent_path()));
}

TEST_F(FirstStart, APresentDatabaseIsUsedWithoutAQuestion)
{
    // The old name counts too; the missing folders come back.
    fs::create_directories(root / "dbf");
    const std::string db = (root / "dbf" / "zxdb.mdb").string();
    ASSERT_EQ(QVB_mk_DBfile(db.c_str()), 1);
    EXPECT_EQ(start(), 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(tree(root), (std::vector<std::string>{"data", "dbf", "dbf/zxdb.mdb", "lzh", "lzhback", "program"}));
}

// A file in place of the database that is not one of this system stays as
// it is, and the message names it.
TEST_F(FirstStart, ADamagedOrForeignDatabaseIsNeverReplaced)
{
    struct Case {
        const char *name;
        std::string bytes;
    };
    const std::string header("SQLite format 3\0\x10\0\x01\x01\0\x40\x20\x20", 24);
    const Case cases[] = {
        {"not SQLite", std::string(4096, 'x')},
        {"empty file", ""},
        {"cut SQLite header", header + std::string(76, '\0')},
        {"another program's SQLite database", ""},
    };
    for (const Case &c : cases) {
        fs::remove_all(root);
        fs::create_directories(root / "dbf");
        const fs::path db = root / "dbf" / "zxdba.mdb";
        if (std::string(c.name) == "another program's SQLite database") {
            ASSERT_EQ(QVB_mk_DBfile(db.c_str()), 1);
            ASSERT_EQ(QVB_start_c(db.c_str()), 1);
            QVHSTMT h = QVB_sqldirect_nofetch("DROP TABLE QVSEI1");
            ASSERT_NE(h, nullptr);
            QVB_freehstmt(h);
            QVB_end();
        } else {
            std::ofstream(db, std::ios::binary) << c.bytes;
        }
        const auto before = fs::file_size(db);
        messages.clear();
        questions.clear();
        EXPECT_EQ(start(), -1) << c.name;
        EXPECT_TRUE(questions.empty()) << c.name;
        EXPECT_TRUE(message_names(db)) << c.name << ": " << (messages.empty() ? "" : messages[0]);
        EXPECT_EQ(fs::file_size(db), before) << c.name;
        EXPECT_EQ(tree(root / "dbf"), std::vector<std::string>{"zxdba.mdb"}) << c.name;
    }
}

// A folder that cannot be made or written: the message names it, and
// nothing the start made is left.
TEST_F(FirstStart, AnUnusableFolderIsNamedAndNothingHalfMadeIsLeft)
{
    struct Case {
        const char *name;
        const char *file; // a plain file put where this folder must be
        fs::path named;   // the folder the message names (below dir)
    };
    const Case cases[] = {
        {"the root's parent is a file", "share", "share"},
        {"the root is a file", "share/Sorahane", "share/Sorahane"},
        {"the data folder is a file", "share/Sorahane/data", "share/Sorahane/data"},
        {"the database folder is a file", "share/Sorahane/dbf", "share/Sorahane/dbf"},
    };
    for (const Case &c : cases) {
        fs::remove_all(dir / "share");
        fs::create_directories((dir / c.file).parent_path());
        std::ofstream(dir / c.file) << "a file";
        const std::vector<std::string> before = tree(dir);
        messages.clear();
        EXPECT_EQ(start(), -1) << c.name;
        EXPECT_TRUE(message_names(dir / c.named)) << c.name << ": " << (messages.empty() ? "" : messages[0]);
        EXPECT_EQ(tree(dir), before) << c.name;
    }
}

TEST_F(FirstStart, AnUnwritableDataFolderIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    fs::create_directories(root / "data");
    fs::permissions(root / "data", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(start(), -1);
    EXPECT_TRUE(message_names(root / "data"));
    EXPECT_EQ(tree(root), std::vector<std::string>{"data"});
    fs::permissions(root / "data", fs::perms::owner_all);
}

} // namespace
