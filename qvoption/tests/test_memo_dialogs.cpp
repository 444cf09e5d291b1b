// The memo windows offscreen: the search opens a memo's record through its
// parent, the input stores on OK only, and the texts arrive. ASCII only:
// texts are escapes.
#include "qvoption/tests/option_fixture.h"

#include "qvoption/memo.h"

#include "platform/tests/modal_driver.h"
#include "platform/tests/qt_test_app.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <cstring>
#include <utility>
#include <vector>

namespace qv::test {
namespace {

using mr = qv::base::rec::memorec;

// A main window that records the open requests it is sent.
class MainWindow : public QWidget, public qv::option::OpenByKind {
public:
    // Stores the request instead of opening a window, so a test can check the kind and code that
    // the search passed to its parent.
    void open_by_kind(char kind, const std::string &code) override { opened.emplace_back(kind, code); }
    std::vector<std::pair<char, std::string>> opened;
};

// Each test starts with an empty memo store and drives the real windows. Results follow the dialog
// codes used here: 1 for OK, 2 for a cancelled or closed window.
class MemoDialogs : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        ensure_qt_app();
    }
    // A stored memo whose title is two kanji (CP932).
    void store(char kind, const char *code)
    {
        // The entry is filled with blanks first because its fields are blank-padded; the text is
        // then ended by its own NUL.
        _tagMEMOREC m{};
        std::memset(m.bytes, ' ', mr::kEntrySize);
        qv::Record r(m.bytes);
        r.put(mr::KIND, std::string(1, kind));
        r.put(mr::CODE, code);
        r.put(mr::TITLE, "\x97\x4c\x94\x6e");
        std::strcpy(qv::Record(m.bytes).at(mr::TEXT), "memo");
        ASSERT_EQ(set_memo(&m), 0);
    }
    template <class T> static T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(MemoDialogs, ShowOpensTheRecordThroughTheParentAndStaysOpen)
{
    store('5', "052002120811");
    MainWindow main;
    ZsMemo memo;
    QString caption, title;
    bool show_at_first = true;
    int result = 0;
    {
        // The driver lives in a block of its own, so it is gone before the results are checked.
        // Search blocks until the driver rejects the window.
        ModalDriver driver([&](QWidget &d) {
            caption = d.windowTitle();
            show_at_first = child<QPushButton>(d, "c1")->isEnabled();
            // No search text is entered, yet the stored memo is listed: c2001 lists memos without
            // one.
            child<QPushButton>(d, "c2001")->click();
            auto *list = child<QTreeWidget>(d, "c2000");
            ASSERT_EQ(list->topLevelItemCount(), 1);
            title = list->topLevelItem(0)->text(1);
            // Show sends the kind and code of the row to main, the parent given to Search. The
            // window must stay open, so the driver has to close it.
            child<QPushButton>(d, "c1")->click();
            EXPECT_TRUE(d.isVisible()) << "the search stays open";
            static_cast<QDialog &>(d).reject();
        });
        result = memo.Search(&main);
    }
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(show_at_first);
    EXPECT_EQ(caption.toStdString(), "\xe3\x83\xa1\xe3\x83\xa2\xe6\xa4\x9c\xe7\xb4\xa2");
    // The stored title is CP932 and the expected bytes are UTF-8, so this checks the conversion on
    // the way to the list.
    EXPECT_EQ(title.toStdString(), "\xe6\x9c\x89\xe9\xa6\xac");
    ASSERT_EQ(main.opened.size(), 1u);
    EXPECT_EQ(main.opened[0].first, '5');
    EXPECT_EQ(main.opened[0].second, "052002120811");
}

TEST_F(MemoDialogs, EditWithoutAChosenRowTellsToChooseOne)
{
    MainWindow main;
    QString message;
    ModalDriver driver([&](QWidget &d) {
        ModalDriver box([&](QWidget &w) {
            message = static_cast<QMessageBox &>(w).text();
            static_cast<QMessageBox &>(w).accept();
        });
        // Without a row the edit button is disabled. Enabling it by hand reaches the check in its
        // handler, which must answer with a message instead of opening an input.
        child<QPushButton>(d, "c1292")->setEnabled(true);
        child<QPushButton>(d, "c1292")->click();
        static_cast<QDialog &>(d).reject();
    });
    ZsMemo().Search(&main);
    EXPECT_FALSE(message.isEmpty());
}

TEST_F(MemoDialogs, TheInputStoresOnOkOnly)
{
    ZsMemo memo('0', "0012345", "\x97\x4c\x94\x6e");
    struct Case {
        bool ok;
        int result;
        int exists;
    };
    // The cancelled case has to come first. Both cases use the same record, so after an OK the
    // memo would exist and the cancel could no longer show that nothing was stored.
    for (Case c : {Case{false, 2, 0}, Case{true, 1, 1}}) {
        QString caption, title;
        bool ok_at_first = true;
        ModalDriver driver([&](QWidget &d) {
            caption = d.windowTitle();
            title = child<QLabel>(d, "c2003")->text();
            ok_at_first = child<QPushButton>(d, "c1")->isEnabled();
            child<QPlainTextEdit>(d, "c1050")->setPlainText("note");
            // The text starts empty and OK starts disabled; setting the text has to enable it at
            // once.
            EXPECT_TRUE(child<QPushButton>(d, "c1")->isEnabled()) << "a change enables OK";
            child<QPushButton>(d, c.ok ? "c1" : "c2")->click();
        });
        EXPECT_EQ(memo.ViewInput(nullptr), c.result);
        // IsMemoExist asks the store, so the same object can answer 0 after the cancel and 1 after
        // the OK.
        EXPECT_EQ(memo.IsMemoExist(), c.exists);
        EXPECT_FALSE(ok_at_first);
        EXPECT_EQ(caption.toStdString(), "\xe3\x83\xa1\xe3\x83\xa2\xe5\x85\xa5\xe5\x8a\x9b");
        EXPECT_EQ(title.toStdString(), "\xe6\x9c\x89\xe9\xa6\xac");
    }
}

TEST_F(MemoDialogs, TheInputRefusesTextBeyondTheField)
{
    ZsMemo memo('0', "0012345", "t");
    ModalDriver driver([&](QWidget &d) {
        auto *text = child<QPlainTextEdit>(d, "c1050");
        text->setPlainText(QString(1023, 'a'));
        // A text that is too long is refused as a whole and not cut: the previous 1023 characters
        // stay.
        text->setPlainText(QString(1024, 'a'));
        EXPECT_EQ(text->toPlainText().size(), 1023);
        // 512 kana are 1024 bytes: one too many.
        text->setPlainText(QString(511, QChar(0x30a2)));
        // The limit counts bytes of the stored encoding, not characters. At two bytes each, 511
        // kana take 1022 bytes and fit, so the window goes back to them.
        text->setPlainText(QString(512, QChar(0x30a2)));
        EXPECT_EQ(text->toPlainText().size(), 511);
        child<QPushButton>(d, "c1")->click();
    });
    memo.ViewInput(nullptr);
    Block stored(get_memo2code("0012345", '0'));
    ASSERT_EQ(stored.count(), 1);
    // The 511 kana that stayed in the window are what OK stored, 1022 bytes.
    EXPECT_EQ(std::strlen(qv::ConstRecord(stored.record(0)).at(mr::TEXT)), 1022u);
}

} // namespace
} // namespace qv::test
