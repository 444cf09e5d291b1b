// The options sheet offscreen: the pages each mode shows, that the texts
// arrive, and that only OK stores. The sheet is driven from a timer while
// its modal loop runs. ASCII only: expected texts are escapes.
#include "qvoption/tests/option_fixture.h"

#include "qvoption/option_texts.h"

#include "platform/qt_text.h"
#include "platform/tests/modal_driver.h"
#include "platform/tests/qt_test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

namespace qv::test {
namespace {

using qv::option::OptionTexts;
using qv::option::Page;

class SheetWidget : public OptionTest {
protected:
    // The base class sets up the store first; the application object must exist before any widget
    // is created.
    void SetUp() override
    {
        OptionTest::SetUp();
        ensure_qt_app();
    }

    // Runs call (a modal call) while act handles the sheet once it is open.
    int run(const std::function<int()> &call, const std::function<void(QDialog &, QTabWidget &)> &act)
    {
        // The driver has to exist before the modal call, which does not return until the dialog
        // closes. Each act in these tests therefore ends with accept() or reject(). An ASSERT
        // inside the lambda leaves the lambda only, not the test.
        ModalDriver driver([&](QWidget &w) {
            auto *dialog = qobject_cast<QDialog *>(&w);
            ASSERT_NE(dialog, nullptr);
            auto *tabs = dialog->findChild<QTabWidget *>("tabs");
            ASSERT_NE(tabs, nullptr);
            act(*dialog, *tabs);
        });
        return call();
    }

    // Copies the texts out, so that a test can compare them after the dialog has closed.
    static QStringList captions(QTabWidget &tabs)
    {
        QStringList out;
        for (int i = 0; i < tabs.count(); ++i)
            out << tabs.tabText(i);
        return out;
    }
};

// Takes the expected captions from OptionTexts and not from literals, so a comparison checks which
// pages appear and in what order, not their wording.
QStringList captions_of(std::initializer_list<Page> pages)
{
    QStringList out;
    for (Page p : pages)
        out << to_qstring(OptionTexts::page_caption(p));
    return out;
}

TEST_F(SheetWidget, PageSetsByMode)
{
    struct Case {
        bool mail, kaime;
        int pages;
        Page first, last;
    };
    for (Case c :
         {Case{false, false, 12, Page::Quinella, Page::Terminal}, Case{true, false, 7, Page::Mail, Page::Paper},
          Case{false, true, 6, Page::Quinella, Page::BetType}}) {
        // A new object for each case, so no mode flag carries over. The flags are set before
        // DoModal, which chooses the pages from them.
        COptionProperty o;
        o.m_bMailMode = c.mail;
        o.m_bKaimeMode = c.kaime;
        // Filled while the sheet is open and checked after it has closed, hence declared outside
        // the lambda.
        QStringList shown;
        QString title;
        int result = run([&] { return o.DoModal(); },
                         [&](QDialog &d, QTabWidget &tabs) {
                             shown = captions(tabs);
                             title = d.windowTitle();
                             d.reject();
                         });
        // DoModal gives 2 for a rejected sheet and 1 for an accepted one, as the OK test below
        // shows.
        EXPECT_EQ(result, 2);
        // This one must stop the test when it fails, since first() and last() need a list that is
        // not empty.
        ASSERT_EQ(shown.size(), c.pages) << c.mail << c.kaime;
        EXPECT_EQ(shown.first(), captions_of({c.first}).first());
        EXPECT_EQ(shown.last(), captions_of({c.last}).first());
        EXPECT_EQ(title.toStdString(),
                  "\xe3\x82\xaa\xe3\x83\x97\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xb3\xe8\xa8\xad\xe5\xae\x9a");
    }
    // Three sheets have been opened and cancelled by now, so neither building the objects nor
    // showing the sheets may have created these files.
    EXPECT_FALSE(fs::exists(host_file())) << "Cancel writes nothing";
    EXPECT_FALSE(fs::exists(marks_file()));
}

TEST_F(SheetWidget, TheSinglePageCallsShowTheirPage)
{
    COptionProperty o;
    struct Case {
        std::function<int()> call;
        Page page;
    };
    // One object serves all three calls. Each must show exactly one tab, and the race card page is
    // in none of the sets that DoModal shows.
    for (const Case &c : {Case{[&] { return o.DoModalSenrekiView(); }, Page::History},
                          Case{[&] { return o.DoModalSeisekiView(); }, Page::Results},
                          Case{[&] { return o.DoModalDenmaView(); }, Page::RaceCard}}) {
        QStringList shown;
        run(c.call, [&](QDialog &d, QTabWidget &tabs) {
            shown = captions(tabs);
            d.reject();
        });
        EXPECT_EQ(shown, captions_of({c.page}));
    }
}

TEST_F(SheetWidget, OkStoresWhatTheControlsShow)
{
    COptionProperty o;
    int result = run([&] { return o.DoModal(); },
                     [&](QDialog &d, QTabWidget &tabs) {
                         tabs.findChild<QRadioButton *>("type3")->click();
                         // Controls are looked up within one page, because the names repeat: c1051
                         // is a spin box here and a line edit on the terminal page. A search from
                         // tabs could find the wrong one.
                         QWidget *quinella = tabs.widget(0);
                         // The list starts at a box of one, so index 4 means five, which arrives
                         // in n[6] below.
                         quinella->findChild<QComboBox *>("c1012")->setCurrentIndex(4); // a box of five
                         // Checking this exception enables its spin box c1051 at once, before
                         // anything is stored, and is saved as 1 in n[15].
                         quinella->findChild<QCheckBox *>("c1020")->click();
                         EXPECT_TRUE(quinella->findChild<QSpinBox *>("c1051")->isEnabled());
                         EXPECT_FALSE(quinella->findChild<QComboBox *>("c1014")->isEnabled())
                             << "a key control under the box";
                         // In the plain mode the terminal page is the last of the twelve, so it is
                         // found by position.
                         QWidget *terminal = tabs.widget(tabs.count() - 1);
                         auto *pass = terminal->findChild<QLineEdit *>("c1052");
                         EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
                         EXPECT_FALSE(pass->isEnabled()) << "login off";
                         terminal->findChild<QLineEdit *>("c1050")->setText("/opt/pat/pat.exe");
                         terminal->findChild<QSpinBox *>("c1053")->setValue(500);
                         d.accept();
                     });
    EXPECT_EQ(result, 1);
    // OK has to reach three places: the object that ran the sheet, the profile file, and through
    // that a second object that reads everything afresh.
    EXPECT_EQ(o.m_BuyB, 3);
    EXPECT_EQ(option("BUYB"), "3");
    EXPECT_EQ(option("PATPATH"), "/opt/pat/pat.exe");
    EXPECT_EQ(option("PATOPWAIT"), "500");
    COptionProperty again;
    EXPECT_EQ(again.m_KaimeNewt[0].n[6], 5);
    EXPECT_EQ(again.m_KaimeNewt[0].n[15], 1);
    EXPECT_EQ(again.m_Kaime[0][0], 16);
}

TEST_F(SheetWidget, EditLimitsCountCp932Bytes)
{
    COptionProperty o;
    run([&] { return o.DoModal(); },
        [&](QDialog &d, QTabWidget &tabs) {
            QWidget *terminal = tabs.widget(tabs.count() - 1);
            auto *user = terminal->findChild<QLineEdit *>("c1051");
            QString text;
            // validate() takes both arguments by reference, so the text and the cursor position
            // must be variables.
            int pos = 0;
            // Four kana are eight bytes; a fifth is too many, though 5 < 8 characters.
            text = QString::fromUtf8("\xe3\x82\xa2\xe3\x82\xa2\xe3\x82\xa2\xe3\x82\xa2");
            EXPECT_EQ(user->validator()->validate(text, pos), QValidator::Acceptable);
            // The fifth kana makes ten bytes against a limit of eight. A limit in characters would
            // let it through.
            text += QString::fromUtf8("\xe3\x82\xa2");
            EXPECT_EQ(user->validator()->validate(text, pos), QValidator::Invalid);
            // A character CP932 cannot hold is refused.
            text = QString::fromUtf8("\xf0\x9f\x98\x80");
            EXPECT_EQ(user->validator()->validate(text, pos), QValidator::Invalid);
            d.reject();
        });
}

} // namespace
} // namespace qv::test
