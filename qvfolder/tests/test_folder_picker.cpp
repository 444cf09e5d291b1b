// The folder picker offscreen: the browser is driven from a timer while its
// modal loop runs. ASCII only: texts are written as escapes.
#include "qvfolder/qvfolder.h"

#include "platform/tests/modal_driver.h"
#include "platform/tests/qt_test_app.h"
#include "platform/tests/scratch_dir.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The title "folder choice" in CP932 and in UTF-8.
const char kTitle[] = "\x83\x74\x83\x48\x83\x8b\x83\x5f\x91\x49\x91\xf0";
// The same title as kTitle, character for character. The picker takes CP932 while the test reads
// the title back from Qt as UTF-8, so the two arrays must be changed together.
const char kTitleUtf8[] = "\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe9\x81\xb8\xe6\x8a\x9e";

// Each test gets its own tree with older/data inside a scratch folder, removed again in TearDown.
class FolderPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_qt_app();
        dir = qv::test::scratch_dir("picker");
        ASSERT_FALSE(dir.empty());
        fs::create_directories(dir / "older" / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs Get_SelectDir while act handles the browser once it is open.
    std::string pick(const std::string &start, std::function<void(QFileDialog &)> act)
    {
        // The driver must exist before Get_SelectDir is called, because that call blocks in its
        // modal loop. For the same reason act has to accept or reject the dialog, or pick would
        // not return.
        ModalDriver driver([&](QWidget &w) {
            auto *dialog = qobject_cast<QFileDialog *>(&w);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        return Get_SelectDir(nullptr, start, kTitle);
    }

    fs::path dir;
};

TEST_F(FolderPicker, OpensAtTheStartFolderAndReturnsTheChosenOne)
{
    std::string start = (dir / "older").string();
    QString opened_at, title;
    std::string chosen = pick(start, [&](QFileDialog &d) {
        // Read before selectFile, which may move the browser to another directory.
        opened_at = d.directory().absolutePath();
        title = d.windowTitle();
        d.selectFile(QString::fromStdString((dir / "older" / "data").string()));
        // QFileDialog::accept is protected, so the slot is invoked by name.
        QMetaObject::invokeMethod(&d, "accept");
    });
    EXPECT_EQ(opened_at.toStdString(), start);
    EXPECT_EQ(title.toStdString(), kTitleUtf8);
    EXPECT_EQ(chosen, (dir / "older" / "data").string());
}

TEST_F(FolderPicker, CancelGivesAnEmptyPath)
{
    EXPECT_EQ(pick((dir / "older").string(), [](QFileDialog &d) { d.reject(); }), "");
}

TEST_F(FolderPicker, BackslashesInTheStartPathAreSeparators)
{
    // Only the tail uses backslashes, so the path mixes both kinds of separator where the scratch
    // path has slashes.
    std::string start = dir.string() + "\\older\\data";
    QString opened_at;
    pick(start, [&](QFileDialog &d) {
        opened_at = d.directory().absolutePath();
        d.reject();
    });
    EXPECT_EQ(opened_at.toStdString(), (dir / "older" / "data").string());
}

TEST_F(FolderPicker, AStartThatIsNoFolderOpensAtHome)
{
    // The two starts reach the home folder by different conditions: the empty one fails isEmpty,
    // the missing one fails isDir.
    for (std::string start : {std::string(), (dir / "missing").string()}) {
        QString opened_at;
        pick(start, [&](QFileDialog &d) {
            opened_at = d.directory().absolutePath();
            d.reject();
        });
        EXPECT_EQ(opened_at, QDir::homePath()) << start;
    }
}

} // namespace
} // namespace qv::test
