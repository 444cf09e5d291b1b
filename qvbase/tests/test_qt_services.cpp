// The Qt side of the processing window and of raising the first instance,
// headless. ASCII only: CP932 texts are written as escapes.
#include "qvbase/qt/qt_services.h"
#include "platform/tests/qt_test_app.h"
#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvbase/state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test body builds its own QtServices after SetUp has pointed XDG_RUNTIME_DIR at a fresh
// scratch directory. The object goes out of scope before TearDown unsets the variable and deletes
// the directory.
class QtServicesTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        qv::test::ensure_qt_app();
        dir = qv::test::scratch_dir("qtsvc").string();
        // A failed assertion here makes gtest skip the test body, so no test runs against an empty
        // runtime path.
        ASSERT_FALSE(dir.empty());
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(dir);
    }
};

TEST_F(QtServicesTest, AllowedWindowsKeepTheirInputWhileProcessing)
{
    // A progress dialog's cancel button must get through while the
    // processing window drops everything else.
    qv::QtServices services;
    QPushButton cancel("Cancel"), other("Other");
    int cancels = 0, others = 0;
    QObject::connect(&cancel, &QPushButton::clicked, [&] { ++cancels; });
    QObject::connect(&other, &QPushButton::clicked, [&] { ++others; });
    cancel.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cancel));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // The exemption is given before the processing window exists and taken back while it is still
    // up, so cancel counts one click and then stays at 1.
    services.allow_input(&cancel);
    create_SCP_wnd(nullptr, 0);
    QTest::mouseClick(&cancel, Qt::LeftButton);
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(others, 0);
    services.disallow_input(&cancel);
    QTest::mouseClick(&cancel, Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    destroy_SCP_wnd();
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(others, 1);
}

TEST_F(QtServicesTest, ProcessingWindowShowsTheTextsAndDropsInputMeanwhile)
{
    qv::QtServices services;
    QPushButton button("Go");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    create_SCP_wnd(&button, 0);
    QWidget *window = services.processing_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "CLS_SCP");
    EXPECT_TRUE(window->isVisible());
    // overrideCursor() returns null when no override is set, so this line relies on create_SCP_wnd
    // having set one.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // The text goes in as CP932 bytes and is expected back as the same text in Unicode. A total of
    // 0 leaves only the count, "(25)", while 3 of 10 gives "(3/10)".
    show_SCP_message("\x90\xac\x90\xd1", 25, 0);
    EXPECT_EQ(services.processing_text(), QString::fromUtf8("\xe6\x88\x90\xe7\xb8\xbe (25)"));
    QTest::mouseClick(&button, Qt::LeftButton);
    show_SCP_message("x", 3, 10);
    EXPECT_EQ(services.processing_text(), "x (3/10)");
    destroy_SCP_wnd();
    EXPECT_EQ(clicks, 0) << "a click during the operation is dropped, not replayed";
    EXPECT_EQ(services.processing_window(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "input reaches the windows again";
}

TEST_F(QtServicesTest, AnotherStartRaisesTheMinimisedMainWindow)
{
    qv::QtServices services;
    QWidget main;
    main.show();
    ASSERT_EQ(find_prev_wnd(5), 0);
    ASSERT_EQ(set_prop(&main, 5), 1);
    main.showMinimized();
    ASSERT_TRUE(main.isMinimized());

    // The child starts as a copy of this process and reports through its exit code, 0 when
    // find_prev_wnd returns 1. It leaves by _exit so that the copied Qt and gtest objects are not
    // torn down a second time.
    pid_t second = ::fork();
    if (second == 0) {
        qv::base::reset_state(); // a new program holds nothing of the first
        ::_exit(find_prev_wnd(5) == 1 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(second, &status, 0), second);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second start finds the first";

    QElapsedTimer timer;
    timer.start();
    // The parent was blocked in waitpid, so the child's request is handled only once events run
    // here. The loop ends as soon as the window is restored, or after five seconds.
    while (main.isMinimized() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(main.isMinimized()) << "the request arrived through the socket watch";
    EXPECT_EQ(remove_prop(&main, 5), 6);
}

} // namespace
