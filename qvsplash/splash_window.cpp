// The splash on Qt: the window and the launcher's desktop.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. Every
// text comes from SplashTexts and crosses into Qt through qv::to_qstring.
#include "qvsplash/splash_window.h"

#include "qvbase/qvbase.h"
#include "qvsplash/splash_texts.h"
#include "platform/qt_canvas.h"
#include "platform/qt_text.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace qv::splash {

// Shows the picture as a fading window and reports how it ended. The timer or a driver calls tick,
// which moves the SplashState counters and then repaints, changes the window's opacity or
// finishes; clicks and Escape reach finish through the same state. The finished signal ends the
// event loop in QtSplashHost::show, which then reads the cancel flag. The window holds the
// SplashPicture by reference, so the picture must outlive it.
SplashWindow::SplashWindow(SplashPicture &picture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), picture_(picture)
{
    // The paint covers the whole window: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The window lives on the stack of show, so Qt must not delete it on closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(to_qstring(SplashTexts::window_text()));
    setFixedSize(picture.width(), picture.height());
    setFocusPolicy(Qt::StrongFocus);
    // The fade starts at 0, so without a capture the window begins fully transparent; the first
    // tick brings it to 0.08.
    if (!picture.has_work())
        setWindowOpacity(state_.window_opacity());
}

void SplashWindow::tick()
{
    if (state_.tick()) {
        finish();
        return;
    }
    if (!picture_.has_work())
        setWindowOpacity(state_.window_opacity());
    else
        update();
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    ++paints_;
    // With a capture, frame changes the work DIB on each call, so a repaint the window system asks
    // for also moves the blend on.
    const DibBlock *frame = picture_.frame(state_.blend_opacity(), GetDibScreen()->bits_per_pixel);
    if (!frame)
        return;
    QPainter painter(this);
    QtCanvas canvas(painter);
    StretchDibBlt(&canvas, 0, 0, picture_.width(), picture_.height(), frame, 0, 0, picture_.width(), picture_.height(),
                  DIB_SRCCOPY);
}

void SplashWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == timer_.timerId())
        tick();
}

void SplashWindow::mousePressEvent(QMouseEvent *event)
{
    // The button is tested first, because right_click and left_click change the state when called.
    if (event->button() == Qt::RightButton && state_.right_click())
        finish();
    else if (event->button() == Qt::LeftButton && state_.left_click())
        finish();
}

void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && state_.escape())
        finish();
}

void SplashWindow::finish()
{
    timer_.stop();
    // A closed state answers true to further ticks, so this guard keeps finished from being
    // emitted twice.
    if (finished_)
        return;
    finished_ = true;
    hide();
    emit finished();
}

bool QtSplashHost::running(int kind) { return find_wnd(kind) == 1; }

SplashEnd QtSplashHost::show(const std::string &picture_path)
{
    DibPtr loaded = SplashPicture::load(picture_path);
    if (!loaded)
        return SplashEnd::not_shown;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return SplashEnd::not_shown;
    QRect desktop = screen->geometry();
    int w = GetDibWidth(loaded.get()), h = GetDibHeight(loaded.get());
    // The screen's own left and top are added because a primary screen need not begin at 0. A
    // width of 1920 and a picture of 480 give an offset of 720.
    int x = desktop.left() + centred(desktop.width(), w), y = desktop.top() + centred(desktop.height(), h);
    // Captured before the window is shown, or the splash itself could be in the background.
    DibPtr work(CreateDibToDc(nullptr, x, y, w, h, w, h));
    SplashPicture picture(std::move(loaded), std::move(work));

    SplashWindow window(picture);
    window.move(x, y);
    window.show();
    window.raise();
    window.activateWindow();
    if (driver) {
        driver(window);
    } else {
        QEventLoop loop;
        // Connected before the timer starts, so the signal that ends the loop cannot be missed.
        QObject::connect(&window, &SplashWindow::finished, &loop, &QEventLoop::quit);
        window.run();
        loop.exec();
    }
    return window.state().cancelled() ? SplashEnd::cancelled : SplashEnd::done;
}

void QtSplashHost::inform(std::string_view caption, std::string_view text)
{
    QMessageBox::information(nullptr, to_qstring(caption), to_qstring(text));
}

} // namespace qv::splash
