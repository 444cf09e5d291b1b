// The Qt hooks of qvbase's services. ASCII only: the texts shown come from
// qvbase as CP932 and cross into Qt through qv::to_qstring.
#include "qvbase/qt/qt_services.h"

#include "platform/qt_text.h"
#include "qvbase/qvbase.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {

bool is_user_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return true;
    default: return false;
    }
}

} // namespace

QtServices::QtServices()
{
    QvUiHooks hooks{};
    hooks.context = this;
    hooks.raise_window = raise_window;
    hooks.watch_requests = watch_requests;
    hooks.open_scp = open_scp;
    hooks.close_scp = close_scp;
    qvb_set_ui_hooks(&hooks);
    set_SCP_window_hook(show_text, this);
}

QtServices::~QtServices()
{
    qvb_set_ui_hooks(nullptr);
    set_SCP_window_hook(nullptr, nullptr);
    close_scp(this);
}

QWidget *QtServices::processing_window() const { return window_; }

QString QtServices::processing_text() const { return label_ && window_ ? to_qstring(text_) : QString(); }

bool QtServices::eventFilter(QObject *watched, QEvent *event)
{
    if (window_ && is_user_input(event->type())) {
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *top = widget ? widget->window() : nullptr;
        if (top != window_ && std::find(allowed_.begin(), allowed_.end(), top) == allowed_.end())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void QtServices::allow_input(QWidget *window)
{
    if (window && std::find(allowed_.begin(), allowed_.end(), window) == allowed_.end())
        allowed_.emplace_back(window);
}

void QtServices::disallow_input(QWidget *window)
{
    // Destroyed windows leave null pointers behind; they go too.
    std::erase_if(allowed_, [window](const QPointer<QWidget> &w) { return w.isNull() || w == window; });
}

void QtServices::open_scp(void *context, void *parent)
{
    auto *self = static_cast<QtServices *>(context);
    if (self->window_)
        return;
    auto *over = static_cast<QWidget *>(parent);
    auto *window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setObjectName("CLS_SCP");
    window->setWindowTitle("CLS_SCP");
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QHBoxLayout(window);
    self->label_ = new QLabel(window);
    self->label_->setMinimumWidth(240);
    layout->addWidget(self->label_);
    window->adjustSize();
    if (over)
        window->move(over->frameGeometry().center() - window->rect().center());
    self->window_ = window;
    self->text_.clear();
    self->painted_.invalidate();
    qApp->installEventFilter(self);
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    window->show();
    window->raise();
}

void QtServices::close_scp(void *context)
{
    auto *self = static_cast<QtServices *>(context);
    if (!self->window_)
        return;
    // Input that came since the last text is dropped, not replayed.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(self);
    QApplication::restoreOverrideCursor();
    delete self->window_.data();
    self->window_ = nullptr;
    self->label_ = nullptr;
}

void QtServices::show_text(void *context, const char *text, int /*with_total*/)
{
    auto *self = static_cast<QtServices *>(context);
    if (!self->window_)
        return;
    self->text_ = text ? text : "";
    // A reader reports every row: painting each would cost more than the
    // read, so the window shows the latest text at most 20 times a second.
    if (self->painted_.isValid() && self->painted_.elapsed() < 50)
        return;
    self->painted_.start();
    self->label_->setText(to_qstring(self->text_));
    self->window_->raise();
    // Paints and the window's own events. Input is taken too, so that the
    // filter drops it: left queued it would be replayed after the operation
    // (what comes between two paints is dropped when the window closes).
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtServices::raise_window(void * /*context*/, void *window, int /*kind*/)
{
    auto *main = static_cast<QWidget *>(window);
    if (!main)
        return;
    if (main->isMinimized())
        main->showNormal();
    main->raise();
    main->activateWindow();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void QtServices::watch_requests(void *context, int fd, int active)
{
    auto *self = static_cast<QtServices *>(context);
    if (!active) {
        self->notifiers_.erase(fd);
        return;
    }
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] { qvb_serve_requests(); });
    self->notifiers_[fd] = std::move(notifier);
}

} // namespace qv
