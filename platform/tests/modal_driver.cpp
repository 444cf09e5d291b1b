// Drives a modal dialog of a Qt test while its modal loop runs: construct a
// ModalDriver, then make the modal call.
//
// Compiled with UTF-8 literals: Qt's headers pull in <chrono>.
#include "platform/tests/modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv::test {

ModalDriver::ModalDriver(std::function<void(QWidget &)> act)
    : act_(std::move(act)), before_(QApplication::activeModalWidget()), watchdog_(std::make_unique<QTimer>())
{
    watchdog_->setSingleShot(true);
    QObject::connect(watchdog_.get(), &QTimer::timeout, [this] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == before_)
            return;
        ADD_FAILURE() << "a modal dialog was left open";
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    });
    watchdog_->start(10000);
    QTimer::singleShot(0, watchdog_.get(), [this] { look(200); });
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::look(int tries)
{
    QWidget *w = QApplication::activeModalWidget();
    if (w && w != before_ && !done_) {
        done_ = true;
        act_(*w);
        return;
    }
    if (tries > 0 && !done_)
        QTimer::singleShot(50, watchdog_.get(), [this, tries] { look(tries - 1); });
}

} // namespace qv::test
