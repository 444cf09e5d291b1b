// Drives a modal dialog of a Qt test while its modal loop runs: construct a
// ModalDriver, then make the modal call. The action gets the active modal
// widget once one is shown (a nested dialog: make another driver before the
// click that opens it). A dialog still open when ten seconds have passed is
// closed and the test fails, so that a broken case never hangs.
#ifndef PLATFORM_TESTS_MODAL_DRIVER_H
#define PLATFORM_TESTS_MODAL_DRIVER_H

#include <functional>
#include <memory>

class QWidget;
class QTimer;

namespace qv::test {

class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget &)> act);
    ~ModalDriver();
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

private:
    void look(int tries);

    std::function<void(QWidget &)> act_;
    QWidget *before_;
    std::unique_ptr<QTimer> watchdog_;
    bool done_ = false;
};

} // namespace qv::test

#endif
