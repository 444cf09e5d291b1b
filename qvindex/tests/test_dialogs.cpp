// The two dialogs of the index library, offscreen and driven as a user
// would: a choice fills the parameter block, a cancel leaves it, and the
// editor's changes reach the file of definitions. ASCII only: expected
// CP932 texts come from the definitions themselves.
#include "platform/qt_text.h"
#include "platform/tests/modal_driver.h"
#include "platform/tests/qt_test_app.h"
#include "qvindex/definitions.h"
#include "qvindex/qvindex.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdlib.h>
#include <unistd.h>

namespace {

using namespace qv::index;
namespace fs = std::filesystem;

// The definitions file lies in the data folder, here the working folder of
// the test (no database is open).
class IndexDialogs : public ::testing::Test {
protected:
    fs::path dir, old;
    void SetUp() override
    {
        qv::test::ensure_qt_app();
        char tmpl[] = "/tmp/qvindex_dialogs_XXXXXX";
        dir = mkdtemp(tmpl);
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override
    {
        fs::current_path(old);
        fs::remove_all(dir);
    }
    static void press(QWidget &dlg, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(dlg.findChild<QDialogButtonBox *>()->button(which), Qt::LeftButton);
    }
};

TEST_F(IndexDialogs, AChoiceFillsTheBlockAndACancelLeavesIt)
{
    char block[kQvIndexBlockSize];
    std::memset(block, 'x', sizeof block);
    {
        qv::test::ModalDriver d([](QWidget &dlg) { press(dlg, QDialogButtonBox::Cancel); });
        EXPECT_EQ(GetQVIndex(nullptr, block), 0);
    }
    EXPECT_EQ(block[4], 'x');
    {
        qv::test::ModalDriver d([](QWidget &dlg) {
            auto *list = dlg.findChild<QListWidget *>("definitions");
            EXPECT_EQ(list->count(), static_cast<int>(builtin_definitions().size()));
            list->setCurrentRow(1);
            press(dlg, QDialogButtonBox::Ok);
        });
        EXPECT_NE(GetQVIndex(nullptr, block), 0);
    }
    EXPECT_EQ(std::string(block + 4), builtin_definitions()[1].name);
    EXPECT_EQ(from_block(block), builtin_definitions()[1]);
}

TEST_F(IndexDialogs, TheEditorAddsRenamesAndSaves)
{
    {
        qv::test::ModalDriver d([](QWidget &dlg) {
            QTest::mouseClick(dlg.findChild<QPushButton *>("add"), Qt::LeftButton);
            auto *name = dlg.findChild<QLineEdit *>("name");
            name->setText("Fast");
            dlg.findChild<QSpinBox *>("time")->setValue(25);
            dlg.findChild<QListWidget *>("definitions")->setCurrentRow(0);
            QTest::mouseClick(dlg.findChild<QPushButton *>("remove"), Qt::LeftButton);
            press(dlg, QDialogButtonBox::Ok);
        });
        EXPECT_EQ(EditQVIndex(nullptr), 1);
    }
    std::vector<Definition> defs = load_definitions(definitions_file());
    ASSERT_EQ(defs.size(), builtin_definitions().size());
    EXPECT_EQ(defs[0], builtin_definitions()[1]);
    EXPECT_EQ(defs.back().name, "Fast");
    EXPECT_EQ(defs.back().time_points, 25);

    // Cancelled, nothing is written.
    {
        qv::test::ModalDriver d([](QWidget &dlg) {
            dlg.findChild<QLineEdit *>("name")->setText("Changed");
            press(dlg, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(EditQVIndex(nullptr), 0);
    }
    EXPECT_EQ(load_definitions(definitions_file()), defs);
}

} // namespace
