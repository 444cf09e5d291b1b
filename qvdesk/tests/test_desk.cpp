// The main program's shell as a person uses it: the real start-up over a
// root of its own, the main window with its title, toolbar and menus, the
// period menus, the placements, the open requests with test windows, the
// enable rules and keys, and the bad roots. Run under Xvfb and offscreen.
#include "qvdesk/commands.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/wait_wnd.h"
#include "qvbase/qt/qt_services.h"
#include "platform/qt_canvas.h"
#include "platform/recording_print_device.h"
#include "platform/tests/modal_driver.h"
#include "platform/tests/pdf_readback.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::DeskRootOptions;
using qv::test::TestFrame;

namespace {

// The caption in CP932.
const std::string kCaption = "\x92\xfb\x89\xb9\x83\x58\x83\x52\x81\x5b\x83\x76";

// Turning real_days off keeps a test independent of the real race days. Tests that need a certain
// range of years start from these options and set the years on top.
DeskRootOptions small_root()
{
    DeskRootOptions o;
    o.real_days = false;
    return o;
}

// The default passed on is an empty text, so a missing entry and an empty one look the same to the
// caller. The result is built from a zeroed buffer of 512 bytes, which bounds the length of a text
// that can be read back.
std::string read_profile(const std::string &profile, const char *section, const char *entry)
{
    char buffer[512] = {};
    get_profile_string(section, entry, "", buffer, sizeof buffer, profile.c_str());
    return buffer;
}

// The period items of a menu: (command, text) in order.
std::vector<std::pair<int, std::string>> period_of(CQvDeskApp &app, int menu)
{
    // A menu without a period part gives an empty list rather than a failure. The period test uses
    // this to show that menus 130 and 134 have none.
    std::vector<std::pair<int, std::string>> out;
    if (QMenu *m = app.period_menu(menu))
        for (QAction *a : m->actions())
            out.emplace_back(a->data().toInt(), qv::from_qstring(a->text()));
    return out;
}

// The lambda takes the kind by value because it outlives the loop and is run later, when a request
// opens a window. Kinds not listed here, such as balance and prediction, are registered by the
// tests that need them.
void register_test_kinds(CQvDeskApp &app)
{
    for (int kind : {kKindHorse, kKindSire, kKindJockey, kKindStable, kKindDenma, kKindRace, kKindTokuReg})
        app.register_kind(kind, [kind] { return new TestFrame(kind); });
}

} // namespace

TEST(DeskStart, MainWindowWithTitleToolbarAndMenus)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    EXPECT_EQ(qv::from_qstring(desk.main().windowTitle()), kCaption);
    std::vector<int> buttons;
    // Separators are noted as 0, the value by which toolbar_order() is compared, so the check
    // covers the grouping of the buttons as well as their order.
    for (QAction *a : desk.main().tool_bar()->actions())
        buttons.push_back(a->isSeparator() ? 0 : a->data().toInt());
    EXPECT_EQ(buttons, std::vector<int>(toolbar_order().begin(), toolbar_order().end()));
    const QList<QAction *> menus = desk.main().menuBar()->actions();
    ASSERT_EQ(menus.size(), static_cast<int>(main_menu().size()));
    EXPECT_EQ(qv::from_qstring(menus[0]->text()), std::string(main_menu()[0].text));
    // The first start notes where the program lies.
    EXPECT_FALSE(read_profile(desk.profile(), "LOCATION", "INSTALL").empty());
    QImage shot = desk.shot("main_window");
    ASSERT_FALSE(shot.isNull());
    // The batch prediction button (enabled) carries its picture: purple
    // inside the picture's corner, beside its letter.
    QWidget *button = desk.main().tool_bar()->widgetForAction(desk.main().action(kCmdBatchPredict));
    ASSERT_NE(button, nullptr);
    // Five pixels up and left of the centre the point lies on the picture and not on the letter.
    // It is mapped to the main window because the shot shows the whole window.
    const QPoint centre = button->mapTo(&desk.main(), button->rect().center() - QPoint(5, 5));
    // Widget positions are logical pixels while the shot holds device pixels. With a ratio of 2,
    // the point (30, 40) is read at (60, 80).
    const QColor pixel = shot.pixelColor(centre * shot.devicePixelRatio());
    EXPECT_GT(pixel.blue(), pixel.green() + 60) << "no picture on the button";
}

TEST(DeskStart, AboutShowsTheProductAndVersion)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    std::string product, version;
    // The driver has to exist before the command runs, since the command does not come back while
    // the modal dialog is open. The callback copies the texts while the labels still live, then
    // accepts the dialog so that the command can return.
    qv::test::ModalDriver driver([&](QWidget &dialog) {
        if (auto *label = dialog.findChild<QLabel *>("product"))
            product = qv::from_qstring(label->text());
        if (auto *label = dialog.findChild<QLabel *>("version"))
            version = qv::from_qstring(label->text());
        static_cast<QDialog &>(dialog).accept();
    });
    desk.command(kCmdAbout);
    EXPECT_EQ(product, kCaption);
    EXPECT_EQ(version, "version 3.0.0");
}

TEST(DeskStart, PeriodMenusEndWithTheFirstYear)
{
    DeskRootOptions o = small_root();
    // Both ends of the range count: 2002 down to 1986 makes 17 years, which follow the four fixed
    // items of the period menu.
    o.result_first_year = 1986;
    o.result_last_year = 2002;
    DeskFixture desk(o);
    ASSERT_TRUE(desk.start());
    for (int menu : {131, 132, 133, 228}) {
        auto items = period_of(desk.app(), menu);
        // The size is asserted, not just expected, because items[4] and back() are read next. The
        // years run downwards while the commands run upwards: 2002 is 32861, and 1986 is 16
        // further on, 32877.
        ASSERT_EQ(items.size(), 4u + 17u) << menu;
        EXPECT_EQ(items.front().first, 32857) << menu;
        EXPECT_EQ(items[4], (std::pair<int, std::string>(32861, "2002\x94\x4e"))) << menu;
        EXPECT_EQ(items.back(), (std::pair<int, std::string>(32877, "1986\x94\x4e"))) << menu;
    }
    EXPECT_TRUE(period_of(desk.app(), 130).empty());
    EXPECT_TRUE(period_of(desk.app(), 134).empty());

    // An item runs its command in the active window.
    struct PeriodFrame : CQvFrame {
        bool LoadFromCode(const char *code) override
        {
            m_nKind = kKindSire;
            m_strKey = code;
            return true;
        }
        bool handles_command(int id) const override { return id >= 32857 && id <= 32882; }
        void on_command(int id) override { chosen = id; }
        // Zero lies outside the claimed range, so a command that never arrived cannot be mistaken
        // for one that did.
        int chosen = 0;
    };
    desk.app().register_kind(kKindSire, [] { return new PeriodFrame; });
    ASSERT_EQ(desk.open(OpenChild::sire("0001234")), 1);
    // The last item is the first year, 1986, so the window that was just opened and is now active
    // must receive 32877.
    desk.app().period_menu(131)->actions().back()->trigger();
    EXPECT_EQ(static_cast<PeriodFrame *>(desk.main().active_frame())->chosen, 32877);
}

TEST(DeskStart, RealRaceDaysGiveOneYear)
{
    if (qv::datagen::real_race_days().empty())
        GTEST_SKIP() << "no real race days";
    DeskRootOptions o;
    // With no made-up season days the years come from the real race days alone. One year after the
    // four fixed items gives the five items expected below.
    o.season_days = 0;
    o.user_files = false;
    DeskFixture desk(o);
    ASSERT_TRUE(desk.start());
    auto items = period_of(desk.app(), 131);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items.back(), (std::pair<int, std::string>(32861, "2026\x94\x4e")));
}

TEST(DeskStart, BadDatabasesShowTheErrorAndWriteNothing)
{
    struct Case {
        const char *name;
        std::string bytes; // "" removes the file
    };
    // The bytes also choose how the database is spoiled: empty removes the file, and otherwise the
    // text replaces it. The truncated case is picked by its name and does not write its bytes;
    // they only have to be non-empty so that the later checks expect a file.
    const Case cases[] = {{"no database", ""},
                          {"not SQLite", std::string(4096, 'x')},
                          {
                              "truncated",
                              "SQLite format 3\0\x10\0\x01\x01",
                          }};
    for (const Case &c : cases) {
        // A fresh fixture for each case gives an undamaged database and empty lists of questions
        // and errors, so the counts below belong to one start.
        DeskFixture desk(small_root());
        const auto db = desk.root() / "dbf" / "zxdba.mdb";
        if (c.bytes.empty()) {
            std::filesystem::remove(db);
        } else if (std::string(c.name) == "truncated") {
            // The first 100 bytes are the SQLite file header. The file still looks like a database
            // at its start, but the content behind the header is gone.
            std::filesystem::resize_file(db, 100);
        } else {
            std::ofstream(db, std::ios::binary | std::ios::trunc) << c.bytes;
        }
        // A failed start shows in two ways, the result of start() and the exit code the program
        // would end with. Both must agree in every case.
        EXPECT_FALSE(desk.start()) << c.name;
        EXPECT_EQ(desk.app().exit_code(), 1) << c.name;
        // Only a missing database is asked for (and No made nothing).
        EXPECT_EQ(desk.questions.size(), c.bytes.empty() ? 1u : 0u) << c.name;
        EXPECT_EQ(std::filesystem::exists(db), !c.bytes.empty()) << c.name;
        // One error per failed start: the list is asserted to hold exactly one before its text is
        // looked at, and no second message may follow the first.
        ASSERT_EQ(desk.errors.size(), 1u) << c.name;
        EXPECT_FALSE(desk.errors[0].empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(desk.profile())) << c.name << ": the profile was written";
    }
}

// The first start on a root without its database folder: Yes makes the
// root's folders and an empty database, and the main window comes up.
TEST(DeskStart, YesToTheFirstStartQuestionMakesTheDatabase)
{
    DeskFixture desk(small_root());
    std::filesystem::remove_all(desk.root() / "dbf");
    // The answer has to be set before start(), because the question is asked during it.
    desk.answer_yes = true;
    ASSERT_TRUE(desk.start());
    EXPECT_EQ(desk.questions.size(), 1u);
    EXPECT_TRUE(desk.errors.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(desk.root() / "dbf" / "zxdba.mdb"));
    EXPECT_TRUE(std::filesystem::is_directory(desk.root() / "lzh"));
}

TEST(DeskStart, UnwritableSettingsStillRun)
{
    DeskFixture desk(small_root());
    std::filesystem::create_directories(desk.config());
    // A plain file under the folder's name stops the folder from being made, whatever rights the
    // user running the test has. The temporary stream is closed at the end of the statement, so
    // the file is there before the start.
    std::ofstream(desk.config() / "Sorahane") << "a file where the folder should be";
    ASSERT_TRUE(desk.start());
    // Closing the main window is a moment at which settings are saved, as the command box test
    // shows. Here that must fail quietly and leave no profile behind.
    desk.main().close();
    EXPECT_FALSE(std::filesystem::exists(desk.profile()));
}

// The status line: the message pane, then the indicators of Kana, Caps
// Lock, Num Lock and Scroll Lock, each showing only while its lock is on.
// Under Xvfb the Caps Lock key is pressed as a person would.
TEST(DeskStart, TheStatusLineShowsTheLocksThatAreOn)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    CMainFrame &main = desk.main();
    main.refresh_indicators();
    // A vector of four empty strings stands for four indicators with no lock on. The test
    // therefore needs the locks to be off when it begins.
    ASSERT_EQ(main.indicator_texts(), std::vector<std::string>(4));
    EXPECT_EQ(qv::from_qstring(main.statusBar()->currentMessage()), "\x83\x8c\x83\x66\x83\x42"); // the idle text
    // The checks above run on every platform. From here on a real X display and xdotool are
    // needed, and the shell gives a non-zero result when the tool is not found.
    if (QGuiApplication::platformName() != "xcb" || std::system("command -v xdotool > /dev/null") != 0)
        GTEST_SKIP() << "no X display to press keys on";
    // An ASSERT inside a lambda leaves only the lambda, not the test. If a key press fails, the
    // failure is recorded and the checks after it still run.
    auto press_caps = [] { ASSERT_EQ(std::system("xdotool key Caps_Lock"), 0); };
    press_caps();
    main.refresh_indicators();
    EXPECT_EQ(main.indicator_texts(), (std::vector<std::string>{"", "CAP", "", ""}));
    desk.shot("status_line_caps_lock");
    // The second press checks that the indicator goes out, and also puts the lock back as it was.
    // The lock belongs to the display, so a test run later on the same display would otherwise
    // start with it on.
    press_caps();
    main.refresh_indicators();
    EXPECT_EQ(main.indicator_texts(), std::vector<std::string>(4));
}

TEST(DeskPlacement, MaximisedAtCloseIsMaximisedAtStart)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    desk.main().showMaximized();
    // Showing a window maximised goes through the event loop. Without settling first, the restart
    // could save the state from before the change.
    DeskFixture::settle();
    ASSERT_TRUE(desk.restart());
    EXPECT_EQ(desk.app().m_nStartShow, 3) << read_profile(desk.profile(), "Settings", "WindowPos");
    EXPECT_TRUE(desk.main().isMaximized());
    // The way back is tested too: a window made normal again must not come up maximised because of
    // the earlier stored placement.
    desk.main().showNormal();
    DeskFixture::settle();
    ASSERT_TRUE(desk.restart());
    EXPECT_FALSE(desk.main().isMaximized());
}

TEST(DeskPlacement, HiddenBarsStayHidden)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    // Both bars are visible at a first start, so one run of each command hides them. Hiding has to
    // clear the tick of the menu item too, which is checked here on the status bar and, for
    // showing again, on the toolbar below.
    desk.command(kCmdToolBar);
    desk.command(kCmdStatusBar);
    EXPECT_FALSE(desk.main().tool_bar()->isVisible());
    EXPECT_FALSE(desk.main().action(kCmdStatusBar)->isChecked());
    ASSERT_TRUE(desk.restart());
    EXPECT_FALSE(desk.main().tool_bar()->isVisible());
    EXPECT_FALSE(desk.main().statusBar()->isVisible());
    desk.command(kCmdToolBar);
    EXPECT_TRUE(desk.main().tool_bar()->isVisible());
    EXPECT_TRUE(desk.main().action(kCmdToolBar)->isChecked());
}

TEST(DeskPlacement, BadTextsGiveTheDefaultOrAClampedPlacement)
{
    struct Case {
        const char *name;
        const char *text;
        bool stored; // the text counts as a placement
    };
    // A placement is ten numbers between colons. Too few, too many or non-numeric fields make the
    // text useless and the default size applies. Ten good numbers count even when they lie off the
    // screens; then the window is moved until part of it can be seen.
    const Case cases[] = {
        {"too few fields", "1:2", false},
        {"junk", "a:b:c:d:e:f:g:h:i:j", false},
        {"eleven fields", "0:1:-1:-1:-1:-1:10:20:620:480:5", false},
        {"off every screen", "0:1:-1:-1:-1:-1:-9000:-9000:-8400:-8500", true},
        {"a good one", "0:1:-1:-1:-1:-1:40:50:440:350", true},
    };
    for (const Case &c : cases) {
        DeskFixture desk(small_root());
        // The profile's folder does not exist before the first start, so it is made here. The text
        // must be written before start(), which is when the placement is read.
        std::filesystem::create_directories(std::filesystem::path(desk.profile()).parent_path());
        write_profile_string("Settings", "WindowPos", c.text, desk.profile().c_str());
        ASSERT_TRUE(desk.start()) << c.name;
        const QRect frame = desk.main().geometry();
        const QRect screens = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        EXPECT_TRUE(screens.intersects(frame)) << c.name << ": off every screen";
        if (!c.stored) {
            EXPECT_EQ(frame.size(), QSize(1100, 860)) << c.name;
        }
        if (std::string(c.name) == "a good one") {
            // The last four numbers are left, top, right and bottom, not a size: 440 - 40 gives
            // the width 400 and 350 - 50 the height 300.
            EXPECT_EQ(frame, QRect(40, 50, 400, 300)) << c.name;
        }
    }
}

TEST(DeskRequests, OneKeyOpenedTwiceIsOneWindow)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    register_test_kinds(desk.app());
    // open() gives 1 when a new window was made and 0 otherwise. A 0 can mean that an existing
    // window was activated or that nothing opened, so the windows are counted as well.
    EXPECT_EQ(desk.open(OpenChild::horse("2019104")), 1);
    EXPECT_EQ(desk.open(OpenChild::horse("2019104")), 0);
    EXPECT_EQ(desk.windows(kKindHorse).size(), 1u);
    EXPECT_EQ(desk.open(OpenChild::horse("2019105")), 1);
    EXPECT_EQ(desk.windows(kKindHorse).size(), 2u);
    // The second request activated the first window.
    EXPECT_EQ(desk.open(OpenChild::horse("2019104")), 0);
    EXPECT_EQ(desk.main().active_frame(), desk.window(kKindHorse, "2019104"));
    // A race card and a race result of one race are two windows, and a
    // special-registration card of it a third.
    const char code[] = "052026010511";
    EXPECT_EQ(desk.open(OpenChild::denma(code)), 1);
    EXPECT_EQ(desk.open(OpenChild::race(code)), 1);
    // The request for a special registration takes a whole record, not a text. The race code fills
    // its first 12 bytes, the rest is blanks, and no zero ends it.
    char record[360];
    std::memset(record, ' ', sizeof record);
    std::memcpy(record, code, 12);
    EXPECT_EQ(desk.open(OpenChild::tokureg(record)), 1);
    EXPECT_EQ(desk.open(OpenChild::tokureg(record)), 0);
    // Two horses, the race card, the result and the special registration make five windows. The
    // eight requests include the three that made no new window.
    EXPECT_EQ(desk.main().frames().size(), 5u);
    EXPECT_EQ(desk.requests.size(), 8u);
    desk.shot("test_windows");
    desk.command(kCmdCloseAll);
    EXPECT_TRUE(desk.main().frames().empty());
}

TEST(DeskRequests, ByKindReachesTheRecordRequests)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    register_test_kinds(desk.app());
    const char code[] = "052026010511";
    // The kind is a character and not one of the kKind numbers: '4' leads to a race result, '5' to
    // a race card, '0' to a horse and '2' to a jockey. '6' opens nothing even with a good race
    // code.
    EXPECT_EQ(desk.open(OpenChild::by_kind('4', code)), 1);
    ASSERT_EQ(desk.windows(kKindRace).size(), 1u);
    EXPECT_EQ(desk.open(OpenChild::by_kind('5', code)), 1);
    EXPECT_EQ(desk.windows(kKindDenma).size(), 1u);
    EXPECT_EQ(desk.open(OpenChild::by_kind('6', code)), 0);
    EXPECT_EQ(desk.open(OpenChild::by_kind('0', "2019104")), 1);
    // The memo search's way in.
    desk.main().open_by_kind('2', "01234");
    EXPECT_EQ(desk.windows(kKindJockey).size(), 1u);
    // Four windows are the result, the card, the horse and the jockey. The refused '6' added none.
    EXPECT_EQ(desk.main().frames().size(), 4u);
}

TEST(DeskRequests, BadRequestsOpenNothing)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    register_test_kinds(desk.app());
    TestFrame::failing = "2019999";
    // A horse key is seven digits and a race code twelve, so the cases are too short, too long or
    // hold a letter. Horse 2019999 is well formed and fails only because the test window refuses
    // to load it. The null cases show that a missing text or record is refused before it is used.
    const OpenChild cases[] = {
        OpenChild::horse(nullptr),
        OpenChild::horse("201910"),
        OpenChild::horse("20191x4"),
        OpenChild::horse("2019999"),
        OpenChild::race("0520260105"),
        OpenChild::denma("05202601051a"),
        OpenChild::jockey("0123456"),
        OpenChild::tokureg(nullptr),
        OpenChild::spdenma(nullptr),
        OpenChild::yosou("052026010511"),
        OpenChild::yosou("05202601051100"),
        OpenChild::index("0520260105", "x"),
        OpenChild::index("0052026010511", nullptr),
        OpenChild::find(nullptr),
        OpenChild::comment(nullptr),
        OpenChild::horse_by_name(nullptr),
        OpenChild::by_kind('9', "2019104"),
    };
    TestFrame::failing.clear();
    for (const OpenChild &c : cases) {
        // The failing key is shared by all test windows, so it is set just for the request and
        // cleared right after it. Left set, it would reach into later tests in the same process.
        TestFrame::failing = "2019999";
        // The text is tested for null before printing, because streaming a null character pointer
        // is undefined.
        EXPECT_EQ(desk.open(c), 0) << static_cast<int>(c.message) << " " << (c.text ? c.text : "null");
        TestFrame::failing.clear();
    }
    // A prediction of a theory that is not stored opens nothing, as does a
    // kind without a window yet.
    EXPECT_EQ(desk.open(OpenChild::yosou("05202601051100012")), 0);
    EXPECT_EQ(desk.open(OpenChild::sire("2019104")), 1);
    EXPECT_EQ(desk.main().frames().size(), 1u);
}

TEST(DeskRequests, AssumedRaceCardsAlwaysOpenANewWindowAndFreeTheBlock)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    // The key is the first 12 bytes of the card, so the two blocks filled with '0' give the same
    // key. That they still become two windows shows that no look-up by key takes place. A first
    // byte of 'F' makes the load fail.
    struct CardFrame : CQvFrame {
        bool LoadFromSpDenma(const _tagSPDENMA &card) override
        {
            m_nKind = kKindDenma;
            m_bProvisional = 1;
            m_strKey = std::string(card.bytes, 12);
            m_strTitle = m_strKey;
            return card.bytes[0] != 'F';
        }
    };
    desk.app().register_kind(kKindDenma, [] { return new CardFrame; });
    for (char first : {'0', '0', 'F'}) {
        // The request takes the block over, whether a window opens or not, so the test must not
        // release or read it after open().
        void *block = alloc_data(sizeof(_tagSPDENMA), 1);
        ASSERT_NE(block, nullptr);
        std::memset(block, first, sizeof(_tagSPDENMA));
        EXPECT_EQ(desk.open(OpenChild::spdenma(block)), first == 'F' ? 0 : 1);
    }
    EXPECT_EQ(desk.windows(kKindDenma).size(), 2u);
    // A block of another record size is refused, and released too.
    void *wrong = alloc_data(100, 1);
    EXPECT_EQ(desk.open(OpenChild::spdenma(wrong)), 0);
    // An assumed race card has no memo.
    EXPECT_FALSE(desk.enabled(kCmdMemoEdit));
}

TEST(DeskRequests, PredictionsAskForATheoryOnlyWithout)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    struct Prediction {
        std::string code;
        bool from_card = false, special = false;
        int theory = -1, pace = 0, going = 0;
    };
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static Prediction last;
    struct YosouFrame : CQvFrame {
        bool Predict(const std::string &code, bool from_card, int theory, int pace, int going, bool special) override
        {
            // The values are listed in the order of the struct's fields, not of Predict's
            // parameters: special comes third here but last in the call. Changing the order of the
            // fields means changing this line too.
            last = {code, from_card, special, theory, pace, going};
            m_nKind = kKindYosou;
            return true;
        }
    };
    desk.app().register_kind(kKindYosou, [] { return new YosouFrame; });
    int asked = 0;
    // An empty answer means that the person cancelled the choice. The chooser reads it by
    // reference, so setting it later changes what the next request gets.
    std::optional<int> answer;
    desk.app().set_theory_chooser([&](CMainFrame &, ZTheories &) {
        ++asked;
        return answer;
    });
    // The last four digits, 0012, name theory 12, so the chooser is not asked. The digit before
    // them is 0, which makes it a prediction from the race card. The request takes going before
    // pace, the reverse of Predict.
    EXPECT_EQ(desk.open(OpenChild::yosou("05202601051100012", 3, -2)), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(last.theory, 12);
    EXPECT_EQ(last.going, 3);
    EXPECT_EQ(last.pace, -2);
    EXPECT_TRUE(last.from_card);
    EXPECT_EQ(desk.open(OpenChild::yosou("0520260105112")), 0) << "cancelled";
    EXPECT_EQ(asked, 1);
    answer = 7;
    // With 13 digits there is no theory and the chooser supplies 7. The thirteenth digit 2 marks a
    // special registration; the 1 in the next request is neither that nor a race card.
    EXPECT_EQ(desk.open(OpenChild::yosou("0520260105112")), 1);
    EXPECT_EQ(last.theory, 7);
    EXPECT_TRUE(last.special);
    EXPECT_EQ(desk.open(OpenChild::yosou("0520260105111")), 1);
    EXPECT_FALSE(last.from_card);
    // No look-up: each prediction is a window of its own.
    EXPECT_EQ(desk.windows(kKindYosou).size(), 3u);
}

TEST(DeskRequests, HorseByNameWithoutAMatchOpensNothing)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    register_test_kinds(desk.app());
    EXPECT_EQ(desk.open(OpenChild::horse_by_name("\x82\xa0\x82\xa0\x82\xa0")), 0);
    // A result of 0 could also mean that an open window was activated, so the empty list is what
    // shows that nothing opened.
    EXPECT_TRUE(desk.main().frames().empty());
}

TEST(DeskRequests, NewWindowsOpenMaximisedWhenTheActiveOneIs)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    register_test_kinds(desk.app());
    ASSERT_EQ(desk.open(OpenChild::horse("2019104")), 1);
    desk.main().mdi()->activeSubWindow()->showMaximized();
    // A new window takes the state of the one active at the time of the request. Each request uses
    // a new key, since a repeated key would only activate the old window and test nothing.
    ASSERT_EQ(desk.open(OpenChild::horse("2019105")), 1);
    EXPECT_TRUE(desk.main().mdi()->activeSubWindow()->isMaximized());
    desk.main().mdi()->activeSubWindow()->showNormal();
    ASSERT_EQ(desk.open(OpenChild::horse("2019106")), 1);
    EXPECT_FALSE(desk.main().mdi()->activeSubWindow()->isMaximized());
}

TEST(DeskCommands, EnableRulesFollowTheActiveWindow)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    register_test_kinds(desk.app());
    EXPECT_FALSE(desk.enabled(kCmdMemoEdit));
    // The expected value is worked out from what is registered, so the check holds with or without
    // the window built in. The same is done for the data check command.
    EXPECT_TRUE(desk.enabled(kCmdBalance) == (desk.app().factory(kKindBalance) != nullptr))
        << "the root holds tickets: enabled once the balance window is built";
    EXPECT_TRUE(desk.enabled(kCmdCheckData) == (desk.app().command(kCmdCheckData) != nullptr));
    EXPECT_FALSE(desk.enabled(kCmdStartTerminal)) << "no terminal path";
    EXPECT_FALSE(desk.enabled(kCmdTerminalFetch)) << "no terminal path and no acquisition dialog";
    EXPECT_TRUE(desk.enabled(kCmdDenmaByDay)) << "the race pick by meeting day";
    EXPECT_TRUE(desk.enabled(kCmdImport));
    ASSERT_EQ(desk.open(OpenChild::horse("2019104")), 1);
    EXPECT_TRUE(desk.enabled(kCmdMemoEdit));
    ASSERT_EQ(desk.open(OpenChild::race("052026010511")), 1);
    EXPECT_TRUE(desk.enabled(kCmdMemoEdit));
    // The menu bar follows the active window's kind: its seventh menu.
    const QList<QAction *> bar = desk.main().menuBar()->actions();
    ASSERT_GT(bar.size(), 6);
    // The index 6 is asserted to exist first. The race window opened last is active, so its menu
    // is the one in the bar, and closing all windows must bring back the main menu with its own
    // count.
    EXPECT_EQ(bar[6]->menu(), desk.app().extended_menu(135));
    desk.command(kCmdCloseAll);
    EXPECT_EQ(desk.main().menuBar()->actions().size(), static_cast<int>(main_menu().size()));

    // The root holds tickets: with a balance window built the command opens
    // it, and a second time activates it.
    desk.app().register_kind(kKindBalance, [] { return new TestFrame(kKindBalance); });
    EXPECT_TRUE(desk.enabled(kCmdBalance));
    desk.command(kCmdBalance);
    // There is no key to tell balance windows apart, so the second command has to find the first
    // window by its kind.
    desk.command(kCmdBalance);
    EXPECT_EQ(desk.windows(kKindBalance).size(), 1u);
    EXPECT_TRUE(desk.enabled(kCmdCheckData) == (desk.app().command(kCmdCheckData) != nullptr));
}

TEST(DeskCommands, KeysRunCommandsButTextFieldsKeepTheirs)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    int picks = 0;
    // Counting in place of the race pick keeps a dialog from opening when Ctrl+D is pressed, so
    // the test can go on at once.
    desk.app().register_command(kCmdDenmaByDay, [&](CMainFrame &) { ++picks; });
    struct FieldFrame : CQvFrame {
        FieldFrame()
        {
            auto *layout = new QVBoxLayout(this);
            field = new QLineEdit(this);
            other = new QLabel("x", this);
            // A label takes no focus by default. It needs a focus policy here to give the keyboard
            // a place inside the window that is not a text field.
            other->setFocusPolicy(Qt::StrongFocus);
            layout->addWidget(field);
            layout->addWidget(other);
        }
        bool LoadFromCode(const char *code) override
        {
            m_nKind = kKindHorse;
            m_strKey = code;
            return true;
        }
        // Ctrl+C reaches the window as kCmdRecovery, so this is the command it claims and counts.
        bool handles_command(int id) const override { return id == kCmdRecovery; }
        void on_command(int) override { ++copies; }
        QLineEdit *field;
        QLabel *other;
        int copies = 0;
    };
    desk.app().register_kind(kKindHorse, [] { return new FieldFrame; });
    // The keyboard focus is put on the main window first, so that Ctrl+D goes through its keys
    // with no child window open.
    desk.main().setFocus();
    desk.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(picks, 1);
    ASSERT_EQ(desk.open(OpenChild::horse("2019104")), 1);
    auto *frame = static_cast<FieldFrame *>(desk.window(kKindHorse, "2019104"));
    frame->field->setText("abc");
    frame->field->selectAll();
    frame->field->setFocus();
    // The focus change has to be delivered before the key is sent, or the key could go to the
    // widget that had the focus before.
    DeskFixture::settle();
    desk.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(frame->copies, 0) << "Ctrl+C left the text field";
    frame->other->setFocus();
    DeskFixture::settle();
    desk.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(frame->copies, 1) << "Ctrl+C did not reach the window's command";
}

TEST(DeskPlacement, TheCommandBoxKeepsItsPlaceAndItsHiddenState)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    EXPECT_TRUE(desk.enabled(kCmdCommandBox)) << "the extended command box from the start";
    // The box has two owners, the pointer and its parent window. It must be destroyed before the
    // main window, which would otherwise delete it first and leave the pointer to delete it again.
    // Hence the reset before the restart, and its declaration after the fixture.
    auto box = std::make_unique<QWidget>(&desk.main(), Qt::Tool);
    box->resize(120, 200);
    desk.main().set_command_box(box.get());
    DeskFixture::settle();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(desk.enabled(kCmdCommandBox));
    EXPECT_TRUE(desk.main().action(kCmdCommandBox)->isChecked());
    desk.command(kCmdCommandBox);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(desk.main().action(kCmdCommandBox)->isChecked());
    // The main window is closed while the box still exists, so that its placement and hidden state
    // can be stored. Only then is the box released.
    desk.main().close();
    box.reset();
    const std::string stored = read_profile(desk.profile(), "Settings", "EXCMD");
    EXPECT_EQ(stored.substr(0, 4), "0:0:") << stored;

    // Hidden at close, hidden at the next start; far off the screens, back
    // on them.
    write_profile_string("Settings", "EXCMD", "0:0:-1:-1:-1:-1:30000:30000:30120:30200", desk.profile().c_str());
    ASSERT_TRUE(desk.restart());
    box = std::make_unique<QWidget>(&desk.main(), Qt::Tool);
    box->resize(120, 200);
    desk.main().set_command_box(box.get());
    EXPECT_FALSE(box->isVisible());
    // The position is checked while the box is still hidden: it has to be corrected when the box
    // is set, not when it is first shown.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableVirtualGeometry().intersects(box->geometry()))
        << box->geometry().x() << "," << box->geometry().y();
    desk.command(kCmdCommandBox);
    EXPECT_TRUE(box->isVisible());
}

namespace {

// A window whose print text is numbered lines.
struct PrintFrame : CQvFrame {
    explicit PrintFrame(int lines) : lines_(lines) {}
    bool LoadFromCode(const char *code) override
    {
        m_nKind = kKindHorse;
        m_strKey = code;
        m_strTitle = "print test";
        return true;
    }
    void GetPrintText(std::vector<std::string> &lines) const override
    {
        for (int i = 0; i < lines_; ++i)
            lines.push_back("line " + std::to_string(i));
    }
    int lines_;
};

} // namespace

TEST(DeskPrint, TheWindowsPrintTextFillsPagesOfSevenPointLines)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    EXPECT_FALSE(desk.enabled(kCmdPrint)) << "nothing to print without a window";
    qv::RecordingPrinter printer;
    desk.app().set_printer(&printer);
    int dialogs = 0;
    // The first dialog counts to 1 and is cancelled, the second counts to 2 and is accepted. One
    // test thus covers both answers, and the cancelled one must not even open a document.
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &) { return ++dialogs > 1; });
    desk.app().register_kind(kKindHorse, [] { return new PrintFrame(300); });
    ASSERT_EQ(desk.open(OpenChild::horse("2019104")), 1);
    desk.command(kCmdPrint);
    EXPECT_TRUE(printer.recorded.opened.empty()) << "the dialog was cancelled";
    desk.command(kCmdPrint);
    ASSERT_EQ(printer.recorded.opened.size(), 1u);
    // 7 points at 600 dpi: about 58 device units a line, some 110 lines on
    // the printable height of an A4 sheet; 300 lines take three pages.
    ASSERT_EQ(printer.recorded.pages.size(), 3u);
    // The window's title is handed on as the name of the document.
    EXPECT_EQ(printer.recorded.events.front(), "start_document print test");
    EXPECT_EQ(printer.recorded.events.back(), "end_document");
    EXPECT_NE(printer.page_text(0).find("line 0"), std::string::npos);
    EXPECT_NE(printer.page_text(2).find("line 299"), std::string::npos);
    EXPECT_EQ(printer.page_text(1).find("line 0line"), std::string::npos);
}

TEST(DeskPrint, TheDefaultPrinterWritesAPdf)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    const std::string pdf = (desk.root() / "data" / "print.pdf").string();
    // No printer is set, so the program's own one is used. The callback stands for the person who
    // picks a file, and returning true accepts the dialog.
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    desk.app().register_kind(kKindHorse, [] { return new PrintFrame(5); });
    ASSERT_EQ(desk.open(OpenChild::horse("2019104")), 1);
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = qv::test::pdf_text(pdf);
    EXPECT_NE(text.find("line 4"), std::string::npos) << text;
    EXPECT_EQ(qv::test::pdf_pages(pdf), 1);
}

TEST(DeskStart, AWaitMarkOpensTheProcessingWindowForItsScope)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    ASSERT_NE(desk.app().services(), nullptr);
    {
        CWaitWnd wait(&desk.main());
        EXPECT_NE(desk.app().services()->processing_window(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(desk.app().services()->processing_window(), nullptr);
    // Qt keeps override cursors on a stack and gives null when it is empty, so this also shows
    // that the cursor was restored as often as it was set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(DeskStart, TheProgramsPicturesAreRegisteredOnce)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    struct Case {
        int id;
        QSize size;
    };
    // Trend marks 143 to 147 and check icons 237 to 245 from the program's
    // DIB resources, in the image registry under the ids the app keeps.
    const Case cases[] = {{143, {14, 14}}, {146, {14, 14}}, {147, {14, 16}}, {237, {25, 14}}, {245, {25, 14}}};
    for (const Case &c : cases) {
        // Ids below 200 are trend marks and the others check icons, each counted from its first
        // id: 147 is mark 4 and 245 is icon 8.
        const int image = c.id < 200 ? desk.app().mark_image(c.id - 143) : desk.app().icon_image(c.id - 237);
        const QImage *found = qv::ImageRegistry::global().find(image);
        ASSERT_NE(found, nullptr) << c.id;
        EXPECT_EQ(found->size(), c.size) << c.id;
    }
    // The registry is global and outlives the restart inside one process. An equal count
    // afterwards shows that the second start used the pictures already there.
    const std::size_t images = qv::ImageRegistry::global().count();
    ASSERT_TRUE(desk.restart());
    EXPECT_EQ(qv::ImageRegistry::global().count(), images) << "registered again";
    EXPECT_FALSE(desk.main().action(kCmdHelp)->icon().isNull());
}
