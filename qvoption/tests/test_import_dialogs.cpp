// The import windows offscreen: the folder browser fills the folder, the
// buttons follow it and the terminal path, a selection registers what is
// chosen, and the terminal history registers and writes on OK. Each dialog
// is driven while its modal loop runs. ASCII only: texts are escapes.
#include "qvoption/tests/option_fixture.h"

#include "platform/tests/modal_driver.h"
#include "platform/tests/qt_test_app.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

namespace qv::test {
namespace {

// Runs the real import windows. Widgets are found by object name, and the same name can mean
// different buttons in different windows: c1292 is an import button in the main window but selects
// lines in a selection window.
class ImportDialogs : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        ensure_qt_app();
        old = (dir / "old").string();
        // The data folder exists but is empty; a test that needs lines writes the file itself.
        fs::create_directories(old + "/data");
    }
    template <class T> static T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Clicks a button that opens a nested dialog, which act handles.
    static void click_into(QWidget &w, const char *name, std::function<void(QWidget &)> act)
    {
        // The driver must exist before the click, because click does not return until the nested
        // dialog has closed.
        ModalDriver nested(std::move(act));
        child<QPushButton>(w, name)->click();
    }
    std::string old;
};

TEST_F(ImportDialogs, TheFolderBrowserFillsTheFolderAndEnablesTheImports)
{
    QString caption, after_cancel, after_choice;
    // Each flag starts at the opposite of what is expected, so the test also fails if the driver
    // never runs.
    bool enabled_at_first = true, enabled_after = false, pat = true;
    ModalDriver driver([&](QWidget &d) {
        caption = d.windowTitle();
        enabled_at_first = child<QPushButton>(d, "c2004")->isEnabled();
        pat = child<QPushButton>(d, "c2005")->isEnabled();
        click_into(d, "c2001", [](QWidget &b) { static_cast<QFileDialog &>(b).reject(); });
        after_cancel = child<QLineEdit>(d, "c1050")->text();
        click_into(d, "c2001", [&](QWidget &b) {
            static_cast<QFileDialog &>(b).selectFile(QString::fromStdString(old));
            // accept is protected in QFileDialog, so it is invoked by name through the
            // meta-object. reject, used for the cancel above, is public and can be called
            // directly.
            QMetaObject::invokeMethod(&b, "accept");
        });
        after_choice = child<QLineEdit>(d, "c1050")->text();
        enabled_after = child<QPushButton>(d, "c1292")->isEnabled();
        child<QPushButton>(d, "c1")->click();
    });
    // exec blocks until the driver has clicked c1, so the captured values are complete when the
    // checks below read them.
    EXPECT_EQ(CExDataReg().exec(nullptr), 1);
    // The caption is compared as UTF-8 bytes. The literal is split inside a character, which does
    // no harm because adjacent literals are joined.
    EXPECT_EQ(caption.toStdString(), "\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x83"
                                     "\x9d\xe3\x83\xbc\xe3\x83\x88");
    EXPECT_FALSE(enabled_at_first);
    EXPECT_FALSE(pat) << "no terminal path in the options";
    EXPECT_EQ(after_cancel, "") << "a cancelled browser leaves the folder text";
    EXPECT_EQ(after_choice.toStdString(), old);
    EXPECT_TRUE(enabled_after);
}

TEST_F(ImportDialogs, ASelectionRegistersWhatIsChosen)
{
    // A theory line with code 5, title t, a 0 and eight groups of zeros.
    std::string line = "5\tt\t0";
    for (int i = 0; i < 8; ++i)
        line += "\t0,0,0,0,0";
    std::ofstream(old + "/data/yosou.dat") << line << "\r\n";
    QString caption;
    bool ok_before = true;
    int lines = 0;
    ModalDriver driver([&](QWidget &d) {
        click_into(d, "c2001", [&](QWidget &b) {
            static_cast<QFileDialog &>(b).selectFile(QString::fromStdString(old));
            QMetaObject::invokeMethod(&b, "accept");
        });
        // c2002 opens the theory selection, nested in the import window. The state of OK is read
        // before c1292 selects the line, since OK is disabled until then.
        click_into(d, "c2002", [&](QWidget &s) {
            caption = s.windowTitle();
            lines = child<QListWidget>(s, "c2000")->count();
            ok_before = child<QPushButton>(s, "c1")->isEnabled();
            child<QPushButton>(s, "c1292")->click();
            child<QPushButton>(s, "c1")->click();
        });
        child<QPushButton>(d, "c1")->click();
    });
    CExDataReg().exec(nullptr);
    EXPECT_EQ(caption.toStdString(), "\xe7\x90\x86\xe8\xab\x96\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf\xe3\x81\xae\xe9\x81"
                                     "\xb8\xe6\x8a\x9e");
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(ok_before);
    Block stored(get_theory_all());
    // The theory file of the test starts without entries, so a count of one is the imported line.
    EXPECT_EQ(stored.count(), 1);
}

TEST_F(ImportDialogs, AFolderWithoutDataShowsTheMessageAndNoSelection)
{
    bool message = false;
    ModalDriver driver([&](QWidget &d) {
        click_into(d, "c2001", [&](QWidget &b) {
            static_cast<QFileDialog &>(b).selectFile(QString::fromStdString(old));
            QMetaObject::invokeMethod(&b, "accept");
        });
        click_into(d, "c2014", [&](QWidget &box) {
            // The cast tells a message box from a selection window; the variable stays false if
            // the selection opened after all.
            message = qobject_cast<QMessageBox *>(&box) != nullptr;
            static_cast<QDialog &>(box).accept();
        });
        child<QPushButton>(d, "c1")->click();
    });
    CExDataReg().exec(nullptr);
    EXPECT_TRUE(message);
}

TEST_F(ImportDialogs, TheTerminalHistoryRegistersAndWritesOnOk)
{
    Database db(dir);
    ASSERT_TRUE(db.ok);
    // The history is matched to a race of the database, and this row supplies the code
    // 042002120811 that the written ticket must carry.
    db.exec("insert into QVSEI1 (RACECD, NEGAHI) values ('042002120811', 20021208)");
    std::string pat = (dir / "pat").string();
    fs::create_directories(pat);
    // The index line begins with BT021208, the name of the history file beside it. The date
    // 20021208 and the number 0001 that follow also open that file.
    std::ofstream(pat + "/BETINFO.JRA", std::ios::binary) << "BT021208200212080001    \r\n";
    std::ofstream(pat + "/BT021208.JRA", std::ios::binary) << "20021208" << std::string(12, ' ') << "0001"
                                                           << "001105111000300020100";
    // The option holds the path of the program, not of its folder; the history is looked for
    // beside it. It must be stored before execpatbet reads it.
    store_option("PATPATH", pat + "/pat.exe");

    QString caption;
    int lines = 0;
    bool ok_before = true, message = false;
    ModalDriver driver([&](QWidget &d) {
        caption = d.windowTitle();
        lines = child<QListWidget>(d, "c2000")->count();
        ok_before = child<QPushButton>(d, "c1")->isEnabled();
        child<QPushButton>(d, "c2001")->click();
        // The click registers the selected entry and is answered by a message box, which has to be
        // closed before c1 can be clicked.
        click_into(d, "c1292", [&](QWidget &box) {
            message = qobject_cast<QMessageBox *>(&box) != nullptr;
            static_cast<QDialog &>(box).accept();
        });
        child<QPushButton>(d, "c1")->click();
    });
    EXPECT_EQ(CExDataReg().execpatbet(nullptr), 1);
    EXPECT_EQ(caption.toStdString(), "\x4a\x52\x41\x2d\x50\x41\x54\xe6\x8a\x95\xe7\xa5\xa8\xe5\xb1\xa5\xe6\xad\xb4\xe3"
                                     "\x81\xae\xe9\x81\xb8\xe6\x8a\x9e");
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(ok_before);
    EXPECT_TRUE(message);
    // The whole file is compared, so one ticket and nothing else was written: date 20021208, race
    // 042002120811, then a win bet on number 3 for 200 yen.
    EXPECT_EQ(read_all(data + "zbuy.dat"), "2002120804200212081100300000002\r\n");
}

TEST_F(ImportDialogs, ATerminalFolderWithoutHistoryDisablesEveryControl)
{
    // The folder nowhere is not created, so there is no history to list.
    store_option("PATPATH", (dir / "nowhere" / "pat.exe").string());
    // Starts as true and is cleared by the driver, so a window that never opens fails the test.
    bool any = true;
    ModalDriver driver([&](QWidget &d) {
        any = false;
        for (const char *name : {"c2001", "c2002", "c1292", "c1"})
            any = any || child<QPushButton>(d, name)->isEnabled();
        any = any || child<QListWidget>(d, "c2006")->isEnabled() || child<QListWidget>(d, "c2000")->isEnabled();
        static_cast<QDialog &>(d).reject();
    });
    // With every control disabled the window can only be rejected, which gives 2.
    EXPECT_EQ(CExDataReg().execpatbet(nullptr), 2);
    EXPECT_FALSE(any);
}

} // namespace
} // namespace qv::test
