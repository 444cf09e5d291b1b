// The window harness of the main program (header only, tests): a root of
// its own (desk_root.h), QV_ROOT, XDG_CONFIG_HOME and XDG_RUNTIME_DIR in its
// scratch folder, today pinned, the real start-up in this process, and the
// means to drive it as a person would: open requests, commands by id, keys,
// clicks on grid cells and page links, and screenshots. ASCII only (Qt).
//
// Screenshots go to build/test-artifacts/qvdesk/<name>.png under xcb (the
// X server's picture of the window, QScreen::grabWindow) and to
// <name>.offscreen.png on the offscreen platform (QWidget::grab). Compare
// key contents (texts through qv::from_qstring, cells through the grid
// model, pixel probes), never whole images.
#ifndef QVDESK_TESTS_DESK_FIXTURE_H
#define QVDESK_TESTS_DESK_FIXTURE_H

#include "qvdesk/app.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/tests/desk_root.h"
#include "ZbGrid/grid_model.h"
#include "platform/qt_text.h"
#include "platform/tests/qt_test_app.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef QV_ARTIFACT_DIR
#define QV_ARTIFACT_DIR "test-artifacts/qvdesk"
#endif

namespace qv::test {

// Runs one statement on the program's connection and commits it.
using qv::datagen::exec;

// One request as a window sent it, copied.
struct RecordedRequest {
    qv::desk::OpenMessage message{};
    std::string text;
    const void *data = nullptr;
    int kind = 0;
};

class DeskFixture {
public:
    explicit DeskFixture(const DeskRootOptions &options = {}, int today = 20260105)
    {
        ensure_qt_app();
        // The single-instance lock and marks of this program's run, apart
        // from a main program the user runs and from other tests.
        static const struct Runtime {
            std::filesystem::path dir = scratch_dir("deskrun");
            ~Runtime()
            {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
        } runtime;
        set_env("XDG_RUNTIME_DIR", runtime.dir.string());
        std::string error;
        dir_ = copy_desk_root(options, error);
        if (dir_.empty()) {
            ADD_FAILURE() << "no root: " << error;
            return;
        }
        root_ = dir_ / "root";
        set_env("QV_ROOT", root_.string());
        set_env("XDG_CONFIG_HOME", (dir_ / "config").string());
        qv::set_today(today);
        app_ = std::make_unique<qv::desk::CQvDeskApp>();
        app_->set_error_box([this](std::string_view text) { errors.emplace_back(text); });
        app_->set_question_box([this](std::string_view text) {
            questions.emplace_back(text);
            return answer_yes;
        });
    }

    ~DeskFixture()
    {
        app_.reset();
        qv::set_today(0);
        for (auto &[name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }

    DeskFixture(const DeskFixture &) = delete;
    DeskFixture &operator=(const DeskFixture &) = delete;

    // The real start-up; the main window shown and exposed. Every request the
    // main frame answers from here on is recorded.
    bool start()
    {
        if (!app_ || !app_->InitInstance())
            return false;
        main().set_request_observer([this](const qv::desk::OpenChild &r) {
            requests.push_back({r.message, r.text ? r.text : "", r.data, r.kind});
        });
        main().activateWindow();
        return QTest::qWaitForWindowExposed(&main(), 5000);
    }

    // Ends the program (its main window closed first, as a person does) and
    // starts it again over the same root and settings.
    bool restart()
    {
        if (app_ && app_->main_frame())
            app_->main_frame()->close();
        app_.reset();
        requests.clear();
        app_ = std::make_unique<qv::desk::CQvDeskApp>();
        app_->set_error_box([this](std::string_view text) { errors.emplace_back(text); });
        app_->set_question_box([this](std::string_view text) {
            questions.emplace_back(text);
            return answer_yes;
        });
        return start();
    }

    qv::desk::CQvDeskApp &app() { return *app_; }
    qv::desk::CMainFrame &main() { return *app_->main_frame(); }
    const std::filesystem::path &root() const { return root_; }
    std::filesystem::path config() const { return dir_ / "config"; }
    // The program's profile file.
    std::string profile() const { return app_->profile(); }

    int open(const qv::desk::OpenChild &request)
    {
        const int rc = main().open(request);
        settle();
        return rc;
    }
    // The feature windows of a kind (and key, when given).
    std::vector<CQvFrame *> windows(int kind, const std::string *key = nullptr)
    {
        std::vector<CQvFrame *> out;
        for (CQvFrame *f : main().frames())
            if (f->m_nKind == kind && (!key || f->m_strKey == *key))
                out.push_back(f);
        return out;
    }
    CQvFrame *window(int kind, const std::string &key)
    {
        std::vector<CQvFrame *> w = windows(kind, &key);
        return w.empty() ? nullptr : w.front();
    }

    // A command by id, as its menu item does (enabled or not: a disabled
    // command does nothing).
    void command(int id)
    {
        if (QAction *a = main().action(id)) {
            main().refresh_commands();
            a->trigger();
        }
        settle();
    }
    bool enabled(int id)
    {
        main().refresh_commands();
        QAction *a = main().action(id);
        return a && a->isEnabled();
    }
    // A key on the focused widget (else the main window).
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &main();
        // A window's shortcuts answer only while it is active, which a busy
        // X server can grant late.
        QWidget *window = target->window();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 2000);
        }
        QTest::keyClick(target, k, modifiers);
        settle();
    }
    // A click on a grid cell (display row, 0 the header; column) at the
    // place the grid's model lays it out; false when it is not on screen.
    bool click_cell(QWidget *grid, const qv::grid::GridModel &model, long row, long column)
    {
        qv::grid::ColumnSlot slot;
        if (!model.ColumnSlotOf(column, slot))
            return false;
        const int top = model.RowTop(row);
        const int height = row == 0 ? model.HeaderHeight() : model.RowHeight();
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, QPoint(slot.x + slot.width / 2, top + height / 2));
        settle();
        return true;
    }
    // A click at a point of a page window (a link's rectangle).
    void click_at(QWidget *widget, QPoint point)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
        settle();
    }

    // The picture of a window (default: the main window), written as
    // <name>.png (xcb) or <name>.offscreen.png.
    QImage shot(const std::string &name, QWidget *widget = nullptr)
    {
        QWidget *w = widget ? widget : &main();
        settle();
        QImage image;
        const bool xcb = QGuiApplication::platformName() == "xcb";
        if (xcb && w->windowHandle() && w->screen())
            image = w->screen()->grabWindow(w->winId()).toImage();
        if (image.isNull())
            image = w->grab().toImage();
        std::filesystem::create_directories(QV_ARTIFACT_DIR);
        const std::string file = std::string(QV_ARTIFACT_DIR) + "/" + name + (xcb ? ".png" : ".offscreen.png");
        image.save(QString::fromStdString(file));
        return image;
    }

    // Lets posted events, layouts and paints run.
    static void settle()
    {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }

    std::vector<RecordedRequest> requests;
    std::vector<std::string> errors;    // the start-up's error boxes, CP932
    std::vector<std::string> questions; // the start-up's questions, CP932
    bool answer_yes = false;            // the answer to each

private:
    void set_env(const std::string &name, const std::string &value)
    {
        if (!saved_.count(name)) {
            const char *old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::filesystem::path dir_;
    std::filesystem::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
    std::unique_ptr<qv::desk::CQvDeskApp> app_;
};

// A feature window for tests of the shell: loads from a code (or a row) by
// taking the code as its key; code "fail" (or a registered failing code)
// fails the load.
class TestFrame : public CQvFrame {
public:
    explicit TestFrame(int kind) : kind_(kind) {}
    bool LoadFromCode(const char *code) override { return load(code); }
    bool LoadFromList(const void *) override { return load("row"); }
    bool LoadFromTokuReg(const char *record) override { return load(std::string(record, 12)); }
    static inline std::string failing = "";

private:
    bool load(const std::string &code)
    {
        if (!failing.empty() && code == failing)
            return false;
        m_nKind = kind_;
        m_strKey = code;
        m_strTitle = "test " + code;
        return true;
    }
    int kind_;
};

// Runs fn on the modal dialog of type T once it shows (polled, at most
// 10 s; nullptr when none came), so a test can answer a dialog that DoModal
// waits on.
template <class T = QDialog, class F> void on_modal(F fn)
{
    auto *timer = new QTimer;
    auto *tries = new int(0);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, fn] {
        auto *dialog = dynamic_cast<T *>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 500)
            return;
        timer->stop();
        timer->deleteLater();
        delete tries;
        fn(dialog);
    });
    timer->start();
}

} // namespace qv::test

#endif
