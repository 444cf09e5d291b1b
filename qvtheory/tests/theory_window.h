// The window tests of the theory editor and of the dialogs it hosts (header
// only): the real start-up shown, the modal dialogs driven, message boxes
// answered with their texts kept, and screenshots. Private to the tests of
// qvtheory and qvbuild. ASCII only (Qt).
#ifndef QVTHEORY_TESTS_THEORY_WINDOW_H
#define QVTHEORY_TESTS_THEORY_WINDOW_H

#include "qvtheory/list_dialog.h"
#include "qvtheory/start.h"
#include "platform/qt_text.h"
#include "platform/tests/modal_driver.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv::test {

// A picture of `w` in `dir`: name.png, or name.offscreen.png on the
// offscreen platform, so that both runs keep theirs.
inline void save_shot(QWidget &w, const std::string &dir, const std::string &name)
{
    std::filesystem::create_directories(dir);
    const bool offscreen = QGuiApplication::platformName() == "offscreen";
    const std::string path = dir + "/" + name + (offscreen ? ".offscreen" : "") + ".png";
    EXPECT_TRUE(w.grab().save(QString::fromStdString(path))) << path;
}

// Mixed into a fixture over an installation: the fixture's TearDown resets
// `app` before the installation goes.
class TheoryWindow {
protected:
    // The real start-up, its theory list shown.
    qv::theory::ListDialog &start()
    {
        app = std::make_unique<qv::theory::TheoryApp>();
        EXPECT_EQ(app->init(), qv::theory::TheoryApp::Start::ok) << app->error();
        qv::theory::ListDialog &d = *app->dialog();
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, 5000));
        return d;
    }
    // Drives the next modal dialog; drivers live until the test ends.
    void drive(std::function<void(QWidget &)> act) { drivers.push_back(std::make_unique<ModalDriver>(act)); }
    // Answers the next message box with `button`, keeping its text.
    void answer(QMessageBox::StandardButton button)
    {
        drive([this, button](QWidget &w) {
            auto *box = qobject_cast<QMessageBox *>(&w);
            ASSERT_NE(box, nullptr);
            boxes.push_back(qv::from_qstring(box->text()));
            box->button(button)->click();
        });
    }

    std::unique_ptr<qv::theory::TheoryApp> app;
    std::vector<std::unique_ptr<ModalDriver>> drivers;
    std::vector<std::string> boxes;
};

} // namespace qv::test

#endif
