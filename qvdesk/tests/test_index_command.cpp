// The main frame's index command (32852) opens the index library's editor,
// whose changes reach the definitions file in the data folder.
#include "qvdesk/commands.h"
#include "qvdesk/tests/desk_fixture.h"
#include "platform/qt_text.h"
#include "platform/tests/modal_driver.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::DeskRootOptions;

namespace {

// Runs the index editor as a modal dialog from the main frame and checks the edit by reading the
// saved file, not the dialog. The driver's callback fills in the name and presses OK while the
// command runs, and leaves what it saw in title and rows for the checks that follow.
TEST(DeskIndexCommand, OpensTheEditorAndSavesIntoTheDataFolder)
{
    DeskRootOptions o;
    o.real_days = false;
    DeskFixture desk(o);
    ASSERT_TRUE(desk.start());
    ASSERT_TRUE(desk.enabled(kCmdIndex));
    const std::string file = std::string(get_data_path()) + "qvindex.ini";
    // A file left by an earlier run could already hold the name, so the test starts without one.
    std::filesystem::remove(file);
    std::string title;
    int rows = 0;
    // The driver must exist before the command, which opens the dialog it works on.
    qv::test::ModalDriver driver([&](QWidget &dialog) {
        title = dialog.objectName().toStdString();
        auto *list = dialog.findChild<QListWidget *>("definitions");
        rows = list ? list->count() : 0;
        if (auto *name = dialog.findChild<QLineEdit *>("name"))
            name->setText("Desk");
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    desk.command(kCmdIndex);
    EXPECT_EQ(title, "qvindex_edit");
    EXPECT_EQ(rows, 3);
    char name[64] = {};
    get_profile_string("Index1", "Name", "", name, sizeof name, file.c_str());
    EXPECT_STREQ(name, "Desk");
}

} // namespace
