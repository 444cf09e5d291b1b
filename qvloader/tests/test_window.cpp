// The window offscreen: its texts arrive, the log keeps at most LINE lines,
// drops take archives only, closing is refused while busy, the placement
// goes through the one codec, the navigator runs as a child process (a
// small program of the test) and the optimiser is the real qvcompact.
// Compiled with UTF-8 literals: expected CP932 bytes are escapes.
#include "qvloader/tests/loader_fixture.h"
#include "qvloader/tests/lha_writer.h"
#include "qvloader/main_window.h"

#include "qvloader/loader_texts.h"
#include "platform/qt_placement.h"
#include "platform/qt_text.h"
#include "qvstore/qvstore.h"
#include "platform/tests/qt_test_app.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <sys/stat.h>

using qv::loader::LoaderTexts;
using qv::loader::LoaderWindow;
namespace fs = std::filesystem;

namespace {

// Fixture for the window tests: it adds a Qt application and an in-memory secret store to the
// loader fixture. A test writes its profile, builds a window, drives it through command(),
// drop_files() or a sent event, and reads the result from the document, the lists or the files in
// dir_. Hooks such as overwrite_answer and question_answer stand in for the user.
class WindowTest : public qv::test::LoaderTest {
protected:
    // This override replaces the base one, so it must call it. The application has to exist before
    // a test body builds its first widget.
    void SetUp() override
    {
        LoaderTest::SetUp();
        qv::test::ensure_qt_app();
    }
    // The default optimiser path names no program, which suits tests that never optimise. Those
    // that do pass a real program or a script, and a longer watch interval where the number of
    // ticks matters.
    std::unique_ptr<LoaderWindow> make_window(const std::string &compact = "/nonexistent", int watch_ms = 50)
    {
        return std::make_unique<LoaderWindow>(services_, secrets_,
                                              LoaderWindow::Config{profile(), paths_, compact, watch_ms});
    }
    // A small program of the test: a shell script.
    std::string script(const std::string &name, const std::string &body)
    {
        fs::path p = dir_ / name;
        // The temporary stream closes the file at the end of this statement. Linux refuses to
        // execute a file that is still open for writing, so the script could not be started
        // through a stream kept open.
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        ::chmod(p.c_str(), 0755);
        return p.string();
    }
    // Pumps the event loop instead of sleeping, because the timers and child process notices the
    // window depends on are delivered by this thread's loop. The condition is tested before the
    // first pump and once more at the end, so one that comes true just at the time limit still
    // counts.
    static bool wait_for(const std::function<bool()> &done, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    qv::MemorySecrets secrets_;
};

} // namespace

TEST_F(WindowTest, TheTextsArrive)
{
    auto w = make_window();
    EXPECT_EQ(w->windowTitle(), qv::to_qstring(LoaderTexts::caption()));
    // The comparison above would still pass if the caption itself were changed by mistake; the
    // literal bytes pin its content.
    EXPECT_EQ(qv::from_qstring(w->windowTitle()), "\x92\xfb\x89\xb9\x83\x58\x83\x52\x81\x5b\x83\x76\x83\x66\x81\x5b"
                                                  "\x83\x5e\x93\x6f\x98\x5e");
    QList<QAction *> menus = w->menuBar()->actions();
    // An assertion, not an expectation, because menus[0] is read next.
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), qv::to_qstring(LoaderTexts::menus()[0].title));
    EXPECT_EQ(w->action(qv::loader::kCmdRun)->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_EQ(w->action(qv::loader::kCmdRun)->statusTip(), qv::to_qstring(LoaderTexts::prompt(qv::loader::kCmdRun)));
    EXPECT_EQ(w->tabs()->tabText(1), qv::to_qstring(LoaderTexts::tab_messages()));
}

TEST_F(WindowTest, TheLogKeepsAtMostLineLines)
{
    // Set before the window is built, so that the limit is in place for the first line.
    profile().write_int("OPTION", "LINE", 100);
    auto w = make_window();
    for (int i = 0; i < 250; ++i)
        w->append_log("line " + std::to_string(i));
    EXPECT_EQ(w->message_list()->count(), 100);
    EXPECT_TRUE(w->message_list()->item(99)->text().endsWith("]: line 249"));
    EXPECT_TRUE(w->message_list()->item(0)->text().endsWith("]: line 150"));
    EXPECT_EQ(w->message_list()->item(0)->text().at(0), '[');
    // The current row follows the newest line, also after old rows have been dropped from the top.
    EXPECT_EQ(w->message_list()->currentRow(), 99);
}

TEST_F(WindowTest, DropsTakeArchivesOnlyAndCtrlAppends)
{
    // None of these files is created: a drop is judged by its name alone.
    auto w = make_window();
    auto a = (dir_ / "a.lzh").string(), b = (dir_ / "b.LZH").string(), c = (dir_ / "c.Lzh").string();
    w->drop_files({QString::fromStdString(a), QString::fromStdString(b), QString::fromStdString(c),
                   QString::fromStdString((dir_ / "d.txt").string())},
                  false);
    // Two of the four are taken. The later drops show that a.lzh and b.LZH are accepted, so the
    // mixed case c.Lzh is refused along with d.txt.
    EXPECT_EQ(w->document().count(), 2);
    EXPECT_EQ(w->archive_list()->topLevelItemCount(), 2);
    // Appending does not look for duplicates: a.lzh is listed already and still raises the count
    // from 2 to 3.
    w->drop_files({QString::fromStdString(a)}, true);
    EXPECT_EQ(w->document().count(), 3);
    // Without append the drop replaces the list, so three entries become one.
    w->drop_files({QString::fromStdString(b)}, false);
    EXPECT_EQ(w->document().count(), 1);
    w->document().set_busy(true);
    // Two files are dropped on a list of one, so a replacement would show as 2. The unchanged
    // count proves the drop was ignored.
    w->drop_files({QString::fromStdString(a), QString::fromStdString(b)}, false);
    EXPECT_EQ(w->document().count(), 1);
}

TEST_F(WindowTest, ClosingIsRefusedWhileBusy)
{
    auto w = make_window();
    w->show();
    w->document().set_busy(true);
    QCloseEvent refused;
    // Sent directly, the event is handled before the call returns and its flag can be read back. A
    // QCloseEvent starts out accepted, so a false flag means the window refused it.
    QCoreApplication::sendEvent(w.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    w->document().set_busy(false);
    QCloseEvent taken;
    QCoreApplication::sendEvent(w.get(), &taken);
    EXPECT_TRUE(taken.isAccepted());
}

TEST_F(WindowTest, ARunFromTheWindowWithCancelInTheQuestion)
{
    profile().write_int("OPTION", "OWRITE", 1);
    auto w = make_window();
    // Answers the overwrite question in place of a dialog; -1 is the cancel.
    w->overwrite_answer = [] { return -1; };
    // The call is already in the list when this hook runs, so a size of 1 means the first
    // registration. The question is raised there and not again.
    services_.on_register = [this](const qv::test::RecordingServices::Call &) {
        if (services_.calls.size() == 1)
            services_.update_answer(0);
    };
    auto one = (dir_ / "one.lzh").string(), two = (dir_ / "two.lzh").string();
    // One member per archive makes one registration call per archive, so a call count of 1 below
    // means the second archive was never begun.
    qv::test::write_lha(one, {{"zol_kis.qv2", "k"}});
    qv::test::write_lha(two, {{"zol_kis.qv2", "k"}});
    w->drop_files({QString::fromStdString(one), QString::fromStdString(two)}, false);
    w->command(qv::loader::kCmdRun);
    // The interrupt was posted and handled during the first archive's
    // progress reports; the second archive was not started.
    EXPECT_EQ(services_.calls.size(), 1u);
    // The archive that was not reached keeps its waiting state, and the busy flag is cleared
    // although the run was cut short.
    EXPECT_EQ(w->document().entry(1).state, qv::loader::kStateWaiting);
    EXPECT_FALSE(w->document().busy());
}

TEST_F(WindowTest, TheNavigatorEndingImportsTheDownloadFolder)
{
    std::string archive = (dir_ / "root" / "lzh" / "hb260207.lzh").string();
    // The script leaves a flag file named by its first argument, then copies the second to the
    // third, as a download would.
    std::string navi = script("navi.sh", "printf x > \"$1\"; cp \"$2\" \"$3\"");
    // Built outside the download folder, so the archive can reach the list only after the
    // navigator has copied it there.
    qv::test::write_lha(dir_ / "made.lzh", {{"zol_kis.qv2", "k"}});
    profile().write_string("OPTION", "NAVIPATH", navi);
    // The quotes keep the blank inside the first argument. Split there, $1 would end in "ran" and
    // the copy would get the wrong paths.
    profile().write_string("OPTION", "NAVIARGS",
                           "\"" + (dir_ / "ran flag").string() + "\" " + (dir_ / "made.lzh").string() + " " + archive);
    auto w = make_window();
    EXPECT_TRUE(w->command_enabled(qv::loader::kCmdNavigator));
    w->command(qv::loader::kCmdNavigator);
    ASSERT_TRUE(wait_for([&] { return w->document().count() == 1; }));
    EXPECT_TRUE(fs::exists(dir_ / "ran flag")); // one argument, blank and all
    EXPECT_EQ(w->document().entry(0).origin, qv::loader::kOriginDownload);
    EXPECT_FALSE(w->navigator_running());
}

TEST_F(WindowTest, TheNavigatorOutlivesTheWindow)
{
    profile().write_string("OPTION", "NAVIPATH", script("navi.sh", "sleep 1; touch \"$1\""));
    // The script sleeps before it touches its flag, which leaves time to destroy the window while
    // it is still running.
    profile().write_string("OPTION", "NAVIARGS", (dir_ / "still ran").string().insert(0, "\"") + "\"");
    {
        auto w = make_window();
        w->command(qv::loader::kCmdNavigator);
        // The child must be seen running before the scope ends; otherwise a start that failed
        // would look like a child killed with its window.
        ASSERT_TRUE(wait_for([&] { return w->navigator_running(); }));
    }
    EXPECT_TRUE(wait_for([&] { return fs::exists(dir_ / "still ran"); }, 5000));
}

TEST_F(WindowTest, TheRealOptimiserCompactsTheDatabaseAndReplies)
{
    // A real database under a name with a blank: the path is one argument.
    services_.mdb = (dir_ / "db with blank.mdb").string();
    ASSERT_EQ(QVB_mk_DBfile(services_.mdb.c_str()), 1);
    auto w = make_window(QVCOMPACT_PROGRAM);
    w->question_answer = [](std::string_view) { return true; };
    w->command(qv::loader::kCmdOptimise);
    // The command returns while the optimiser is still working; until it ends, a registration run
    // is disabled.
    EXPECT_TRUE(w->optimising());
    EXPECT_FALSE(w->command_enabled(qv::loader::kCmdRun));
    ASSERT_TRUE(wait_for([&] { return !w->optimising(); }, 30000));
    // The done line up to its time.
    QString last = w->message_list()->item(w->message_list()->count() - 1)->text();
    // The elapsed time varies, so the line is compared up to it. The cut counts CP932 bytes: 32
    // bytes are sixteen two-byte characters, so none is split.
    EXPECT_TRUE(last.contains(qv::to_qstring(LoaderTexts::optimise_done(0).substr(0, 32)))) << last.toStdString();
    EXPECT_EQ(LoaderTexts::optimise_done(0).substr(0, 32), "\x8d\xc5\x93\x4b\x89\xbb\x82\xaa\x8f\x49\x97\xb9\x82\xb5"
                                                           "\x82\xdc\x82\xb5\x82\xbd\x81\x42\x81\x79\x8f\x88\x97\x9d"
                                                           "\x8e\x9e\x8a\xd4");
    EXPECT_FALSE(w->document().busy());
    // The compacted file is still a database.
    ASSERT_EQ(QVB_start(services_.mdb.c_str()), 1);
    // The query succeeds with 0 rows, so the table itself survived the compaction.
    EXPECT_EQ(QVB_reccnt_direct("select count(*) from QVSEI1"), 0);
    // The database is closed before its file is overwritten and handed to the optimiser again.
    QVB_end();

    // A file that is no database: the optimiser's failure reply ends it.
    std::ofstream(services_.mdb, std::ios::trunc) << "not a database";
    auto again = make_window(QVCOMPACT_PROGRAM);
    again->question_answer = [](std::string_view) { return true; };
    again->command(qv::loader::kCmdOptimise);
    ASSERT_TRUE(wait_for([&] { return !again->optimising(); }, 30000));
    last = again->message_list()->item(again->message_list()->count() - 1)->text();
    // Here 22 bytes are eleven whole characters, the failure text without its time.
    EXPECT_TRUE(last.contains(qv::to_qstring(LoaderTexts::optimise_failed(0).substr(0, 22)))) << last.toStdString();
    // A failed run leaves the file's bytes as they were.
    EXPECT_EQ(qv::test::read_bytes(services_.mdb), "not a database");
}

TEST_F(WindowTest, ThePlacementIsRestoredAndStoredThroughTheCodec)
{
    // Stored far left of every screen (a monitor that is gone): the window
    // comes back onto the screen, with its size.
    profile().write_string("Settings", "WindowPos", "0:1:-1:-1:-1:-1:-4000:20:-3300:520");
    {
        auto w = make_window();
        qv::Rect screen = qv::screen_work_areas().front();
        // The last four stored numbers are left, top, right and bottom: -3300 + 4000 gives the
        // width 700 and 520 - 20 the height 500. Only the left edge is moved, to that of the
        // screen.
        EXPECT_EQ(w->geometry(), QRect(screen.left, 20, 700, 500));
        w->show();
        w->move(screen.left + 10, screen.top + 30);
        w->resize(640, 480);
        QCloseEvent close;
        QCoreApplication::sendEvent(w.get(), &close);
        // The placement is stored as the window accepts its closing, so a refused close would
        // leave the old text to be read below.
        ASSERT_TRUE(close.isAccepted());
        qv::WindowPlacement stored;
        ASSERT_TRUE(
            LoadWindowPlacement(stored, profile().file().c_str(), "WindowPos", qv::PlacementReading::exactly_ten));
        EXPECT_EQ(stored, qv::window_placement(*w));
        EXPECT_EQ(stored.normal.width(), 640);
        EXPECT_EQ(stored.show_cmd, qv::kShowNormal);
    }
    // A text of three numbers is no placement: the window keeps its own.
    profile().write_string("Settings", "WindowPos", "1:2:3");
    auto plain = make_window();
    // A window whose profile file does not exist shows the geometry used when nothing is stored,
    // the value to compare with.
    auto unplaced = std::make_unique<LoaderWindow>(
        services_, secrets_,
        LoaderWindow::Config{qv::loader::Profile((dir_ / "none.ini").string()), paths_, "/nonexistent", 50});
    EXPECT_EQ(plain->geometry(), unplaced->geometry());
}

TEST_F(WindowTest, AnOptimiserGoneWithoutReplyFailsAtTheSecondMiss)
{
    // The script exits at once without a reply, so each tick finds the program gone. The first
    // miss is tolerated, the second ends the wait.
    auto w = make_window(script("qvcompact", "exit 0"), 100);
    w->question_answer = [](std::string_view) { return true; };
    w->command(qv::loader::kCmdOptimise);
    ASSERT_TRUE(wait_for([&] { return !w->optimising(); }));
    QString last = w->message_list()->item(w->message_list()->count() - 1)->text();
    EXPECT_TRUE(last.contains(qv::to_qstring(LoaderTexts::optimise_failed(0).substr(0, 12))));
    EXPECT_EQ(w->message_list()->count(), 3); // start, one "still running", the failure

    // Refused while another program of the suite runs.
    services_.windows = {0};
    std::vector<std::string> boxes;
    w->box_shown = [&boxes](std::string_view t) { boxes.emplace_back(t); };
    w->command(qv::loader::kCmdOptimise);
    // The refusal is one message box and no start.
    EXPECT_EQ(boxes, (std::vector<std::string>{std::string(LoaderTexts::optimise_refused())}));
    EXPECT_FALSE(w->optimising());
}

TEST_F(WindowTest, TheOptionSheetStoresOnOkOnly)
{
    profile().write_string("OPTION", "ISP", "@nifty");
    auto w = make_window();
    // The option sheet is modal and holds up command() until it closes, so the answer must be
    // queued first. The zero timer then fires inside the sheet's own event loop, where it is the
    // active modal widget.
    auto answer = [](bool ok, std::function<void(QDialog *)> edit = {}) {
        QTimer::singleShot(0, [ok, edit] {
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            if (edit)
                edit(dlg);
            ok ? dlg->accept() : dlg->reject();
        });
    };
    // The whole file is compared, so a cancelled sheet may not even rewrite its defaults.
    std::string before = qv::test::read_bytes(dir_ / "qvloader.ini");
    answer(false);
    w->command(qv::loader::kCmdOptions);
    EXPECT_EQ(qv::test::read_bytes(dir_ / "qvloader.ini"), before);

    answer(true, [](QDialog *dlg) {
        QList<QComboBox *> lists = dlg->findChildren<QComboBox *>();
        ASSERT_FALSE(lists.empty());
        EXPECT_EQ(lists[0]->itemText(0), "@nifty"); // the stored provider first
        // The password field is recognised by its echo mode, which does not depend on its position
        // in the sheet.
        for (QLineEdit *e : dlg->findChildren<QLineEdit *>())
            if (e->echoMode() == QLineEdit::Password)
                e->setText("pw-1");
    });
    w->command(qv::loader::kCmdOptions);
    EXPECT_EQ(secrets_.lookup(qv::loader::kPasswordKey).value_or(""), "pw-1");
    // Neither LINE nor CONNECTTYPE was set by this test: OK also writes the values the sheet shows
    // by default.
    EXPECT_EQ(profile().get_int("OPTION", "LINE", 0), 5000);
    EXPECT_EQ(profile().get_int("OPTION", "CONNECTTYPE", 0), -1);
    EXPECT_EQ(profile().get_string("OPTION", "ISP"), "@nifty");
    // The password goes to the secret store and must not appear anywhere in the profile's text.
    EXPECT_EQ(qv::test::read_bytes(dir_ / "qvloader.ini").find("pw-1"), std::string::npos);
}

TEST(OptimiserWatch, TicksAndReplies)
{
    qv::loader::OptimiserWatch watch;
    watch.start(0);
    EXPECT_EQ(watch.tick(true, 30000), LoaderTexts::optimise_running(30000));
    EXPECT_EQ(watch.tick(false, 60000), LoaderTexts::optimise_running(60000)); // the first miss
    EXPECT_EQ(watch.tick(true, 90000), LoaderTexts::optimise_running(90000));
    // Misses add up over the whole watch: the program seen again at 90000 does not reset the
    // count. The empty text is the signal to stop waiting.
    EXPECT_EQ(watch.tick(false, 120000), ""); // the second, not consecutive
    EXPECT_EQ(watch.finish(1, 125000), LoaderTexts::optimise_failed(125000));
    // 125000 ms is 125 s, shown as 2 minutes and 5 seconds. The literal is broken before the 5
    // because a hex escape takes in each hex digit that follows, and \x20 would swallow it.
    EXPECT_EQ(LoaderTexts::optimise_failed(125000), "\x8d\xc5\x93\x4b\x89\xbb\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc"
                                                    "\x82\xb5\x82\xbd\x81\x42\x81\x79\x8f\x88\x97\x9d\x8e\x9e\x8a\xd4"
                                                    "2\x95\xaa\x20"
                                                    "5\x95\x62\x81\x7a");
    // A reply is the expected message number and a result code. A trailing carriage return is
    // tolerated, while further text, another number or a plain word gives no result.
    EXPECT_EQ(qv::loader::parse_compact_reply("1025 0", 1025), 0);
    EXPECT_EQ(qv::loader::parse_compact_reply("1025 1\r", 1025), 1);
    EXPECT_EQ(qv::loader::parse_compact_reply("1025 0 x", 1025), std::nullopt);
    EXPECT_EQ(qv::loader::parse_compact_reply("1025 1", 1025), 1);
    EXPECT_EQ(qv::loader::parse_compact_reply("1026 0", 1025), std::nullopt);
    EXPECT_EQ(qv::loader::parse_compact_reply("progress", 1025), std::nullopt);
    // The path with a blank stays one element and needs no quotes, since the arguments are a list
    // and not a command line.
    EXPECT_EQ(qv::loader::compact_arguments(77, 1025, "/d/db with blank.mdb"),
              (std::vector<std::string>{"-s", "-w", "77", "-m", "1025", "/d/db with blank.mdb"}));
}
