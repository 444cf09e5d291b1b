// The splash on Qt: the frameless window centred on the desktop that paints
// the blended frame of each tick (or, where the screen cannot be read, fades
// by its opacity), and QtSplashHost, the launcher's desktop: find_wnd, the
// splash shown until it ends, the information box. Tests set a driver that
// ticks the window themselves in place of the 100 ms timer.
// ASCII only: every text comes from SplashTexts.
// Private to qvsplash and its tests.
#ifndef QVSPLASH_SPLASH_WINDOW_H
#define QVSPLASH_SPLASH_WINDOW_H

#include "qvsplash/launch.h"
#include "qvsplash/splash_picture.h"
#include "qvsplash/splash_state.h"

#include <QBasicTimer>
#include <QWidget>

#include <functional>

namespace qv::splash {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    // The window shows the picture; run() starts the 100 ms timer.
    explicit SplashWindow(SplashPicture &picture);

    // One timer tick: the counters move, then the window closes or is
    // repainted (the fallback sets its opacity instead).
    void tick();
    void run() { timer_.start(SplashState::kTickMs, this); }

    const SplashState &state() const { return state_; }
    const SplashPicture &picture() const { return picture_; }
    int paints() const { return paints_; }

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish();

    SplashPicture &picture_;
    SplashState state_;
    QBasicTimer timer_;
    int paints_ = 0;
    bool finished_ = false;
};

class QtSplashHost : public SplashHost {
public:
    bool running(int kind) override;
    // Loads the picture, captures the screen behind its centred place and
    // runs the window until it ends.
    SplashEnd show(const std::string &picture_path) override;
    void inform(std::string_view caption, std::string_view text) override;

    // Called with the shown window in place of the timer's loop (tests):
    // it ticks the window until it closes.
    std::function<void(SplashWindow &)> driver;
};

} // namespace qv::splash

#endif
