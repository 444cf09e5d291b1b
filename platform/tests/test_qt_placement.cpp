// The Qt half of the window placement, offscreen: a placement applied to a
// real top-level widget comes back onto the screen, a maximised window is
// stored with its normal rectangle and comes back maximised, and the
// profile round trip gives back the same ten numbers. ASCII only (Qt).
#include "platform/qt_placement.h"

#include "platform/tests/qt_test_app.h"
#include "platform/tests/scratch_dir.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class QtPlacement : public ::testing::Test {
protected:
    void SetUp() override { qv::test::ensure_qt_app(); }
};

} // namespace

TEST_F(QtPlacement, AWindowLeftOfEveryScreenComesBackOntoOne)
{
    std::vector<qv::Rect> screens = qv::screen_work_areas();
    ASSERT_FALSE(screens.empty());
    const qv::Rect &s = screens.front();
    QWidget w;
    qv::WindowPlacement p;
    p.normal = {s.left - 5000, s.top + 10, s.left - 5000 + 300, s.top + 210};
    qv::apply_window_placement(w, p);
    EXPECT_EQ(w.geometry(), QRect(s.left, s.top + 10, 300, 200));
    EXPECT_FALSE(w.isMaximized());

    // Two made-up screens: the window goes onto the nearer one.
    qv::apply_window_placement(w, p, {{5000, 0, 6000, 800}, {-7000, 0, -6000, 800}});
    EXPECT_EQ(w.geometry(), QRect(-6300, 10, 300, 200));
}

TEST_F(QtPlacement, AMaximisedWindowIsStoredWithItsNormalRectangleAndComesBackMaximised)
{
    std::filesystem::path dir = qv::test::scratch_dir("qtplacement");
    ASSERT_FALSE(dir.empty());
    std::string file = (dir / "qvprint.ini").string();
    const qv::Rect s = qv::screen_work_areas().front();
    qv::WindowPlacement stored;
    {
        QWidget w;
        w.setGeometry(s.left + 20, s.top + 30, 320, 240);
        w.showMaximized();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.isMaximized());
        stored = qv::window_placement(w);
        EXPECT_EQ(stored.flags, qv::kRestoreToMaximized);
        EXPECT_EQ(stored.show_cmd, qv::kShowMaximized);
        EXPECT_EQ(stored.normal, (qv::Rect{s.left + 20, s.top + 30, s.left + 340, s.top + 270}));
        ASSERT_TRUE(qv::store_window_placement(w, file.c_str()));
    }
    qv::WindowPlacement loaded;
    ASSERT_TRUE(LoadWindowPlacement(loaded, file.c_str(), "WindowPos"));
    EXPECT_EQ(loaded, stored);

    QWidget again;
    ASSERT_TRUE(qv::restore_window_placement(again, file.c_str()));
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(qv::window_placement(again), stored);

    QWidget none;
    none.setGeometry(1, 2, 30, 40);
    EXPECT_FALSE(qv::restore_window_placement(none, (dir / "missing.ini").string().c_str()));
    EXPECT_EQ(none.geometry(), QRect(1, 2, 30, 40));
    std::filesystem::remove_all(dir);
}
