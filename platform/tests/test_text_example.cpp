// The example window and its texts: the texts are CP932 bytes, and the window
// shows them converted at the Qt boundary. Compiled with UTF-8 literals, so
// the expected bytes are written as escapes.
#include "platform/example_texts.h"
#include "platform/example_window.h"
#include "platform/qt_text.h"
#include "platform/tests/qt_test_app.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <gtest/gtest.h>

using qv::example::ExampleTexts;
using qv::example::ExampleWindow;

TEST(TextExample, TextsAreCp932Bytes)
{
    // The caption begins with three double-byte characters; the third one's
    // trail byte is a backslash.
    EXPECT_EQ(ExampleTexts::caption().substr(0, 6), "\x8f\x6f\x94\x6e\x95\x5c");
    EXPECT_EQ(ExampleTexts::file_menu(), "\x83\x74\x83\x40\x83\x43\x83\x8b(&F)");
    EXPECT_EQ(ExampleTexts::races_loaded(12), "12 \x83\x8c\x81\x5b\x83\x58\x82\xf0\x93\xc7\x82\xdd\x8d\x9e"
                                              "\x82\xdd\x82\xdc\x82\xb5\x82\xbd");
}

TEST(TextExample, TheWindowShowsThemThroughTheCodec)
{
    qv::test::ensure_qt_app();
    ExampleWindow window;
    EXPECT_EQ(window.windowTitle().left(3).toStdString(), "\xe5\x87\xba\xe9\xa6\xac\xe8\xa1\xa8");
    EXPECT_EQ(window.windowTitle(), qv::to_qstring(ExampleTexts::caption()));
    QList<QAction *> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), qv::to_qstring(ExampleTexts::file_menu()));
    EXPECT_EQ(window.open_action()->text(), qv::to_qstring(ExampleTexts::open_item()));
    EXPECT_EQ(window.exit_action()->text(), qv::to_qstring(ExampleTexts::exit_item()));
    EXPECT_EQ(window.statusBar()->currentMessage(), qv::to_qstring(ExampleTexts::ready()));
    window.show_races_loaded(3);
    EXPECT_EQ(window.statusBar()->currentMessage(), qv::to_qstring(ExampleTexts::races_loaded(3)));

    // Back from Qt, the texts are the CP932 bytes again.
    EXPECT_EQ(qv::from_qstring(window.windowTitle()), ExampleTexts::caption());
}
