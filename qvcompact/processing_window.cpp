// The optimiser's windows on Qt: the processing window and the Ui of a run
// shown with Qt message boxes.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. Every
// text comes from CompactTexts and crosses into Qt through qv::to_qstring.
#include "qvcompact/processing_window.h"

#include "qvcompact/compact_texts.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace qv::compact {

ProcessingWindow::ProcessingWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(to_qstring(CompactTexts::processing_caption()));
    setFixedSize(280, 48);
    setCursor(Qt::WaitCursor);
}

void ProcessingWindow::place()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect work = screen->availableGeometry();
    QRect frame = frameGeometry();
    move(work.left() + work.width() - frame.width(), work.top() + work.height() - frame.height());
}

QtUi::~QtUi() = default;

bool QtUi::ask_yes_no(std::string_view caption, std::string_view text)
{
    return QMessageBox::question(nullptr, to_qstring(caption), to_qstring(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void QtUi::inform(std::string_view caption, std::string_view text)
{
    QMessageBox::information(nullptr, to_qstring(caption), to_qstring(text));
}

void QtUi::open_processing()
{
    window_ = std::make_unique<ProcessingWindow>();
    window_->place();
    window_->show();
    window_->place(); // the frame is known once shown
}

void QtUi::close_processing() { window_.reset(); }

void QtUi::drain()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
}

} // namespace qv::compact
