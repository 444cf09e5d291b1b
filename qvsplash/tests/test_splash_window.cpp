// The splash window as a person sees it. A test window paints a known
// background, the real start-up captures the screen behind the centred
// picture and fades the picture in: the pixels at the picture's centre are
// probed against the background blended at weight 12 a paint, then 156, and
// screenshots at ticks 1, 7 and 13 are kept under
// build/test-artifacts/qvsplash/ (offscreen, and on a real X server in the
// CTest test qvsplash_window_xcb). Without a capture the same counter drives
// the window's opacity. Clicks and Escape end the splash; the window closes
// at tick 31.
//
// Compiled with UTF-8 literals (Qt's headers): ASCII only.
#include "qvsplash/splash_texts.h"
#include "qvsplash/splash_window.h"
#include "platform/qt_text.h"
#include "platform/tests/qt_test_env.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using namespace qv::splash;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Rgb &c) { return os << c.r << "," << c.g << "," << c.b; }

Rgb dib_pixel(const DibBlock *dib, int x, int y)
{
    const unsigned char *p = dib->bits + FlipDibY(dib, y) * CalcDibScanlineBytes(GetDibWidth(dib), 24) + 3 * x;
    return {p[2], p[1], p[0]};
}

Rgb blended(Rgb src, Rgb dst, int a)
{
    auto mix = [a](int s, int d) { return (s * (a + 1) + d * (256 - a)) >> 8; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b)};
}

const Rgb kBackground{0, 96, 160};

fs::path artifacts()
{
    fs::path dir(QV_ARTIFACTS_DIR);
    fs::create_directories(dir);
    return dir;
}

void settle(int ms = 0)
{
    QCoreApplication::processEvents();
    if (ms)
        QTest::qWait(ms);
    QCoreApplication::processEvents();
}

// A window of one colour over the whole screen: what the splash captures.
class Background : public QWidget {
public:
    Background()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(kBackground.r, kBackground.g, kBackground.b));
        setPalette(p);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }
};

Rgb screen_pixel(int x, int y)
{
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, x, y, 1, 1).toImage();
    QColor c = shot.pixelColor(0, 0);
    return {c.red(), c.green(), c.blue()};
}

TEST(SplashWindow, TheRealStartUpFadesThePictureOutOfTheCapturedScreen)
{
    Background background;
    background.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&background));
    settle(200);
    QRect desk = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen_pixel(desk.width() / 2, desk.height() / 2), kBackground) << "the background is on the screen";

    QtSplashHost host;
    bool driven = false;
    host.driver = [&](SplashWindow &w) {
        driven = true;
        ASSERT_TRUE(w.picture().has_work()) << "the screen behind the picture was captured";
        int cx = w.picture().width() / 2, cy = w.picture().height() / 2;
        Rgb picture = dib_pixel(w.picture().picture(), cx, cy);
        // The model: the captured background, then every paint so far
        // blended once at its weight (the window may have painted already).
        Rgb expect = kBackground;
        int seen = 0;
        auto follow = [&](int weight) {
            for (; seen < w.paints(); ++seen)
                expect = blended(picture, expect, weight);
        };
        follow(12);
        EXPECT_EQ(dib_pixel(w.picture().work(), cx, cy), expect) << "the capture of the background";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.windowTitle().toStdString(), qv::cp932_to_utf8(SplashTexts::window_text()));
        QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(w.x(), (screen.width() - w.width()) / 2);
        EXPECT_EQ(w.y(), (screen.height() - w.height()) / 2);
        settle(50);
        follow(12);
        for (int tick = 1; tick <= 13; ++tick) {
            w.tick();
            w.repaint();
            settle(30);
            follow(w.state().fade() < 1000 ? 12 : 156);
            if (tick == 1 || tick == 7 || tick == 13) {
                EXPECT_EQ(dib_pixel(w.picture().work(), cx, cy), expect) << "tick " << tick;
                EXPECT_EQ(screen_pixel(w.x() + cx, w.y() + cy), expect) << "tick " << tick;
                char name[64];
                std::snprintf(name, sizeof name, "splash-%s-tick%02d.png", qPrintable(QGuiApplication::platformName()),
                              tick);
                QGuiApplication::primaryScreen()
                    ->grabWindow(0, w.x(), w.y(), w.width(), w.height())
                    .save(QString::fromStdString((artifacts() / name).string()));
            }
        }
        EXPECT_EQ(w.state().fade(), 1000);
        EXPECT_NE(expect, kBackground);
        for (int tick = 14; tick <= 30; ++tick)
            w.tick();
        EXPECT_TRUE(w.isVisible());
        w.tick();
        EXPECT_FALSE(w.isVisible()) << "closed at tick 31";
    };
    fs::path picture(QVSPLASH_PICTURE);
    EXPECT_EQ(host.show(picture.string()), SplashEnd::done);
    EXPECT_TRUE(driven);
}

TEST(SplashWindow, WithoutAReadableScreenTheCounterDrivesTheOpacity)
{
    // Where the screen cannot be read (Wayland) there is no capture.
    SplashPicture picture(SplashPicture::load(QVSPLASH_PICTURE), nullptr);
    ASSERT_GT(picture.width(), 0);
    SplashWindow w(picture);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 0.0);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const struct {
        int tick;
        double opacity;
    } rows[] = {{1, 0.08}, {7, 0.56}, {12, 0.96}, {13, 1.0}, {30, 1.0}};
    int done = 0;
    for (const auto &row : rows) {
        while (done < row.tick) {
            w.tick();
            ++done;
        }
        EXPECT_NEAR(w.windowOpacity(), row.opacity, 0.005) << "tick " << row.tick;
    }
    w.grab().save(QString::fromStdString((artifacts() / "splash-opacity.png").string()));
    w.tick();
    EXPECT_FALSE(w.isVisible()) << "closed at tick 31";
}

TEST(SplashWindow, ARightClickCancelsALeftClickAndEscapeStartEarly)
{
    struct Row {
        const char *name;
        std::function<void(SplashWindow &)> act;
        SplashEnd end;
    };
    const Row rows[] = {
        {"right click", [](SplashWindow &w) { QTest::mouseClick(&w, Qt::RightButton); }, SplashEnd::cancelled},
        {"left click", [](SplashWindow &w) { QTest::mouseClick(&w, Qt::LeftButton); }, SplashEnd::done},
        {"escape", [](SplashWindow &w) { QTest::keyClick(&w, Qt::Key_Escape); }, SplashEnd::done},
    };
    for (const Row &row : rows) {
        QtSplashHost host;
        host.driver = [&](SplashWindow &w) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            for (int i = 0; i < 3; ++i)
                w.tick();
            QTest::keyClick(&w, Qt::Key_A); // other keys do nothing
            EXPECT_TRUE(w.isVisible()) << row.name;
            row.act(w);
            EXPECT_FALSE(w.isVisible()) << row.name;
        };
        EXPECT_EQ(host.show(QVSPLASH_PICTURE), row.end) << row.name;
    }
}

TEST(SplashWindow, AMissingPictureShowsNoWindow)
{
    QtSplashHost host;
    bool driven = false;
    host.driver = [&](SplashWindow &) { driven = true; };
    EXPECT_EQ(host.show("/nonexistent/qvscope.bmp"), SplashEnd::not_shown);
    EXPECT_FALSE(driven);
}

TEST(SplashWindow, TheTimerClosesTheWindowAfterThirtyOneTicks)
{
    QtSplashHost host;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(host.show(QVSPLASH_PICTURE), SplashEnd::done);
    // 31 ticks of 100 ms; wall-time goals belong to the benchmark.
    EXPECT_GE(clock.elapsed(), 3000);
}

} // namespace
