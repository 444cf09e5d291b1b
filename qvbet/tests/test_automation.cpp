// The automation of both betting-terminal libraries, each over the simulated
// desktop and the simulated terminal of its version: every case runs against
// qvbet and against qvbet2 through the library's own function table.
#include "qvbet/qvbet.h"
#include "qvbet2/qvbet2.h"

#include "platform/sim/desktop_sim.h"
#include "platform/sim/terminal_sim.h"
#include "platform/tests/scratch_dir.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using qv::WindowId;
using qv::test::SimDesktop;
using qv::test::SimTerminal;
using qv::test::TerminalKind;
using qv::test::TerminalScript;

namespace {

// One parameter of the suite. The library function gives the function table under test, and kind
// picks both the simulated terminal and the expectations that differ between the two versions.
struct Library {
    const char *name;
    const PatLibrary &(*library)();
    TerminalKind kind;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct instead of the library's name.
void PrintTo(const Library &library, std::ostream *os) { *os << library.name; }

const Library libraries[] = {{"qvbet", qv::bet::library, TerminalKind::older},
                             {"qvbet2", qv::bet2::library, TerminalKind::newer}};

// The fixed date that race codes are judged against: 20240601 still counts as current, 20240531 is
// past, and 20240602 is a day ahead and so needs the venue item with the previous-day suffix.
constexpr int today = 20240601;

// A folder of the running test's own (empty when it cannot be made), with
// its settings folder.
std::string scratch_folder()
{
    std::string folder = qv::test::scratch_dir("pat").string();
    // The settings are redirected before anything reads them, so that a qvbet.ini of the user's
    // own cannot change the communication limit that comm_wait_limit works out.
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    return folder;
}

// Makes a file that start_terminal accepts: a regular file with execute permission. A stream
// creates it without that permission, so the chmod is needed, and the temporary stream has closed
// the file by then.
std::string scratch_program(const std::string &folder)
{
    std::string path = folder + "/pat.exe";
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), 0755);
    return path;
}

// The code is two digits of venue, eight of date and two of race number: "042024060111" is venue
// 4, 1 June 2024, race 11. The copy takes sizeof row.code bytes whatever the text's length and
// adds no terminator, so a shorter text would be read past its end.
PatRaceRow race_row(const char *code)
{
    PatRaceRow row{};
    std::memcpy(row.code, code, sizeof row.code);
    return row;
}

// The block is zeroed first, so that handles the search does not fill read as 0 afterwards. Prefix
// lengths are in bytes, and a null prefix with length 0 leaves that criterion out.
PatChildSearch child_search(WindowId parent, const char *class_prefix, int class_length, const char *caption_prefix,
                            int caption_length, int maximum)
{
    PatChildSearch search{};
    search.parent = parent;
    search.class_prefix = class_prefix;
    search.class_length = class_length;
    search.caption_prefix = caption_prefix;
    search.caption_length = caption_length;
    search.maximum = maximum;
    return search;
}

std::vector<std::uintptr_t> wparams(const std::vector<SimDesktop::Delivery> &deliveries)
{
    std::vector<std::uintptr_t> out;
    for (const auto &d : deliveries)
        out.push_back(d.message.wparam);
    return out;
}

// Fixture that runs each case once per library. It installs a simulated desktop in the library,
// fixes the date and gives the test its own program file and settings. Cases that loop over
// several scripts call fresh with a desktop of their own; the others use desk through terminal or
// paddock.
class Automation : public testing::TestWithParam<Library> {
protected:
    void SetUp() override
    {
        // The state is cleared before the desktop is installed, because clearing it also drops the
        // installed desktop. The other order would leave the test on the system's desktop.
        lib().reset_state();
        lib().use_desktop(&desk);
        qv::set_today(today);
        folder = scratch_folder();
        ASSERT_FALSE(folder.empty());
        program = scratch_program(folder);
        // A CommWaitSeconds left in the settings would change the default limit of 300 seconds.
        // The path follows from the folder set just before, so this has to come after
        // scratch_folder.
        std::remove(qv::native_path(qv::config_dir() + "/qvbet.ini").c_str());
    }
    void TearDown() override
    {
        // The library holds a bare pointer to the desktop. It is dropped here, while desk still
        // exists, since the fixture's members are destroyed after TearDown.
        lib().reset_state();
        qv::set_today(0);
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, so a leftover folder
        // cannot fail a test that has passed.
        std::filesystem::remove_all(folder, ec);
    }

    const PatLibrary &lib() const { return GetParam().library(); }
    // A case of its own: a new desktop, no state left by the last case, and
    // the terminal of a script as change makes it.
    SimTerminal &fresh(SimDesktop &d, const std::function<void(TerminalScript &)> &change = {})
    {
        // A separate desktop keeps the windows, deliveries, sleeps and clock of one case out of
        // the counts of the next. With an empty change the script keeps its default values.
        lib().reset_state();
        lib().use_desktop(&d);
        TerminalScript s = script();
        if (change)
            change(s);
        // The reference returned is good until the next call of fresh or terminal, which replaces
        // the terminal held in term.
        term = std::make_unique<SimTerminal>(d, program, s);
        return *term;
    }
    const PatFunctions &pat() const { return lib().functions; }
    bool newer() const { return GetParam().kind == TerminalKind::newer; }
    TerminalScript script() const
    {
        TerminalScript s;
        s.kind = GetParam().kind;
        return s;
    }
    // Puts a terminal on the fixture's own desk without resetting the library, so the last error
    // and the started process carry on from earlier calls in the same test.
    SimTerminal &terminal(const TerminalScript &s)
    {
        term = std::make_unique<SimTerminal>(desk, program, s);
        return *term;
    }
    SimTerminal &terminal() { return terminal(script()); }
    // A terminal already running with its paddock window open.
    SimTerminal &paddock(const TerminalScript &s)
    {
        SimTerminal &t = terminal(s);
        t.run_already();
        // PatOpenPadoc returns as soon as the button is clicked, so the search after it waits up
        // to 3000 ms for the window to appear. These are EXPECT checks because ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_EQ(pat().PatOpenPadoc(3000), 1);
        EXPECT_NE(pat().PatFindPadocWnd(3000), 0u);
        return t;
    }
    int execute(int login, int fetch, int wait)
    {
        // The last two arguments have different units: 5 is the login wait in seconds, which
        // execute multiplies by 1000, and 3000 is the timeout of the other steps in milliseconds.
        return pat().PatExecutePatWin(program.c_str(), folder.c_str(), "12345678", "1234", login, fetch, wait, 5, 3000);
    }
    // wait_comm sleeps 100 ms between its looks at the communication window, and how often depends
    // on the transfer's length. Leaving those out keeps the deliberate pauses, which must
    // therefore differ from 100 ms in the tests that use this.
    std::vector<std::int64_t> sleeps_but_polls() const
    {
        std::vector<std::int64_t> out;
        for (std::int64_t s : desk.sleeps)
            if (s != 100)
                out.push_back(s);
        return out;
    }
    const char *frame_class() const { return newer() ? "AfxFrameOrView42s" : "ThunderRT6FormDC"; }

    // Declared before term, so that it is destroyed after it: the simulated terminal is built on
    // this desktop.
    SimDesktop desk;
    std::unique_ptr<SimTerminal> term;
    std::string program, folder;
};

// The name generator makes test names end in /qvbet or /qvbet2, so that a filter can pick one
// library. GoogleTest wants these names unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(BothTerminals, Automation, testing::ValuesIn(libraries),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Starting and logging in ----------------------------------------------------------

TEST_P(Automation, ExecuteFailsAtEachStepWithItsNumber)
{
    struct Case {
        const char *name;
        std::function<void(TerminalScript &)> change;
        // Permission bits given to the program file. With 0644 the access check of start_terminal
        // refuses it before any process is started.
        mode_t mode;
        int result, error;
    };
    // Each script breaks one stage and leaves the stages before it working, so the result is the
    // number of the step that failed. In the failed transfer wait_comm sets 308 first, and execute
    // then replaces it with 304, the error of its step 7.
    const Case cases[] = {
        {"not executable", {}, 0644, 1, 102},
        {"no login window", [](TerminalScript &s) { s.login_window = false; }, 0755, 2, 208},
        {"one login field", [](TerminalScript &s) { s.fields = 1; }, 0755, 3, 309},
        {"no bet-guide question", [](TerminalScript &s) { s.guide_question = false; }, 0755, 4, 209},
        {"no answer buttons", [](TerminalScript &s) { s.guide_buttons = false; }, 0755, 5, 310},
        {"no communication window", [](TerminalScript &s) { s.comm_window = false; }, 0755, 6, 206},
        {"failed transfer", [](TerminalScript &s) { s.transfer_error = true; }, 0755, 7, 304},
        {"clean run", {}, 0755, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimDesktop d;
        fresh(d, c.change);
        // The program file is shared by the cases, so the mode is set anew each time; otherwise
        // the 0644 of the first case would stop the later ones as well.
        chmod(program.c_str(), c.mode);
        EXPECT_EQ(execute(1, 1, 1), c.result);
        EXPECT_EQ(pat().PatGetLastError(), c.error);
        // A failure after the start must not start the program a second time, so the count stays
        // at one even when a late step fails.
        EXPECT_EQ(d.starts.size(), c.mode == 0755 ? 1u : 0u);
    }
}

TEST_P(Automation, StartsOnlyAnExecutableFileAndWithoutAShell)
{
    terminal();
    // With the login flag 0 execute returns right after the start, before it looks for any window.
    EXPECT_EQ(execute(0, 0, 0), 0);
    ASSERT_EQ(desk.starts.size(), 1u);
    EXPECT_EQ(desk.starts[0].argv, std::vector<std::string>{program});
    EXPECT_EQ(desk.starts[0].folder, folder);

    // A shell would split this at the semicolon and run the second part. Taken as a path it names
    // no existing file, so stat fails.
    std::string hostile = program + "; touch hacked";
    // The folder exists but is not a regular file, and the empty and null paths are turned away
    // before stat is reached. In these cases execute returns step 1 with error 102.
    const char *refused[] = {folder.c_str(), hostile.c_str(), "", nullptr};
    for (const char *path : refused) {
        SCOPED_TRACE(path ? path : "(null)");
        EXPECT_EQ(pat().PatExecutePatWin(path, folder.c_str(), "1", "2", 0, 0, 0, 1, 3000), 1);
        EXPECT_EQ(pat().PatGetLastError(), 102);
    }
    EXPECT_EQ(desk.starts.size(), 1u);
}

TEST_P(Automation, LoginPutsTheMemberNumberIntoTheUpperField)
{
    // The member number has to follow the position of the fields on the window and not the order
    // in which they were created, so both orders must give the same result.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "fields created in reverse order" : "fields in order");
        SimDesktop d;
        SimTerminal &t = fresh(d, [&](TerminalScript &s) { s.reversed_fields = reversed; });
        // With fetch 0 the run ends once the bet-guide question has been answered, and no
        // communication window is looked for.
        EXPECT_EQ(execute(1, 0, 0), 0);
        d.sleep_ms(1); // the no-fetch answer is posted
        EXPECT_EQ(t.member, "12345678");
        EXPECT_EQ(t.password, "1234");
        EXPECT_EQ(t.guide_answer, "取得しない");
    }
}

TEST_P(Automation, LoginTypesNothingIntoAWindowOfAnotherProgram)
{
    // A look-alike of the login window, in front of everything, owned by a
    // program the library did not start.
    auto add_look_alike = [&] {
        WindowId fake = desk.add_window(desk.new_process(), newer() ? "#32770" : "ThunderRT6FormDC",
                                        newer() ? "JRA PAT for Windows" : "JRA PAT  for  Win98/95");
        const char *edit = newer() ? "Edit" : "ThunderRT6TextBox";
        // Two fields one above the other and an OK button make the window complete in form, which
        // leaves its owner as the reason for refusing it.
        desk.add_child(fake, edit, "", {0, 0, 10, 10});
        desk.add_child(fake, edit, "", {0, 20, 10, 30});
        desk.add_child(fake, "Button", newer() ? "OK" : "ＯＫ");
        return fake;
    };
    WindowId fake = add_look_alike();
    // Nothing has been started yet, so there is no process of the library's own that the window
    // could belong to.
    EXPECT_EQ(pat().PatLogin(fake, "12345678", "1234", 0), -1);

    terminal();
    add_look_alike();
    // The window search succeeds on class and title, so the run gets past step 2. It is login that
    // refuses the look-alike, which gives step 3 and error 309.
    EXPECT_EQ(execute(1, 0, 0), 3);
    EXPECT_EQ(pat().PatGetLastError(), 309);
    EXPECT_TRUE(desk.deliveries_of(qv::WM_CHAR).empty());
}

TEST_P(Automation, LoginWaitsForExactlyTwoFields)
{
    for (int fields : {2, 3}) {
        SCOPED_TRACE(fields);
        SimDesktop d;
        SimTerminal &t = fresh(d, [&](TerminalScript &s) { s.fields = fields; });
        // Starting without a login records the process as the library's own, which PatLogin needs,
        // and leaves the login window open so that PatLogin can be called and timed by itself.
        ASSERT_EQ(execute(0, 0, 0), 0);
        WindowId login = pat().PatFindLoginWnd(5000);
        ASSERT_NE(login, 0u);
        std::int64_t start = d.now_ms();
        EXPECT_EQ(pat().PatLogin(login, "12345678", "1234", 3000), 0);
        // A third field reads as not ready: the wait runs to its end, then
        // the first two are used.
        if (fields == 3)
            EXPECT_GE(d.now_ms() - start, 3000);
        else
            EXPECT_LT(d.now_ms() - start, 100);
        d.sleep_ms(1);
        EXPECT_EQ(t.member, "12345678");
        EXPECT_EQ(t.password, "1234");
    }
}

// ---- Windows, searches and clicks ---------------------------------------------------

TEST_P(Automation, ZeroTimeoutMakesOneAttemptNegativeNone)
{
    SimTerminal &t = terminal();
    t.run_already();
    // Counts how often the list of top-level windows is read, which here equals the number of
    // attempts made.
    int reads = desk.top_level_reads;
    EXPECT_NE(pat().PatFindMainWnd(0), 0u);
    EXPECT_EQ(desk.top_level_reads - reads, 1);
    // The paddock window is not open yet, so this attempt fails. wait_for tries first and compares
    // the elapsed time afterwards, so timeout 0 still gives one read and returns before messages
    // are pumped.
    EXPECT_EQ(pat().PatFindPadocWnd(0), 0u);
    EXPECT_EQ(desk.top_level_reads - reads, 2);
    EXPECT_EQ(desk.pumps, 0);

    // wait_for returns on a negative timeout before its first attempt. The click and the login
    // then give their ordinary failure results, -2 and -1, with no window read and no message
    // delivered.
    EXPECT_EQ(pat().PatFindMainWnd(-1), 0u);
    EXPECT_EQ(pat().PatOnButtonClick(t.main, "パドック", 1, -1), -2);
    EXPECT_EQ(pat().PatLogin(t.main, "12345678", "1234", -1), -1);
    EXPECT_EQ(desk.top_level_reads - reads, 2);
    EXPECT_TRUE(desk.deliveries.empty());
}

TEST_P(Automation, ChildSearchStopsOnceFoundExceedsTheMaximum)
{
    WindowId parent = desk.add_window(1, "Frame", "parent");
    for (int i = 0; i < 5; ++i)
        desk.add_child(parent, "Static", "text " + std::to_string(i));
    desk.add_child(parent, "Button", "text 9");

    // The search goes on until found is greater than maximum, so a maximum of 2 ends it at the
    // third match out of five. The prefix "Stat" of 4 bytes is enough to match the class "Static".
    PatChildSearch search = child_search(parent, "Stat", 4, nullptr, 0, 2);
    EXPECT_EQ(pat().PatGetChildWindow(&search), 1);
    EXPECT_EQ(search.found, 3);
    EXPECT_NE(search.handles[2], 0u);
    EXPECT_EQ(search.handles[3], 0u);
    // The two libraries differ here: without a caption prefix qvbet2 still records the caption of
    // the last match, while qvbet leaves the field empty.
    EXPECT_STREQ(search.last_caption, newer() ? "text 2" : "");

    // A null class prefix lets the button be found by its caption alone; the other captions end in
    // 0 to 4.
    PatChildSearch by_caption = child_search(parent, nullptr, 0, "text 9", 6, 10);
    EXPECT_EQ(pat().PatGetChildWindow(&by_caption), 1);
    EXPECT_EQ(by_caption.found, 1);

    // However large the maximum, the handles array bounds the search.
    for (int i = 0; i < 120; ++i)
        desk.add_child(parent, "Static", "more");
    // The parent now has 126 children, 5 + 1 + 120, and the maximum of 1000 would allow more
    // matches than the array has room for.
    PatChildSearch all = child_search(parent, nullptr, 0, nullptr, 0, 1000);
    EXPECT_EQ(pat().PatGetChildWindow(&all), 1);
    EXPECT_EQ(all.found, PAT_CHILD_HANDLES);

    PatChildSearch gone{};
    gone.parent = 0x7777;
    EXPECT_EQ(pat().PatGetChildWindow(&gone), 0);
    EXPECT_EQ(pat().PatGetChildWindow(nullptr), 0);
}

TEST_P(Automation, SendChar2StrSendsEveryByteZeroExtended)
{
    WindowId edit = desk.add_window(1, "Edit", "");
    // The window answers 7 to whatever it is sent, so a result of 7 shows that the function passes
    // on the window's answer. With an empty text nothing is sent and the result is 0.
    desk.set_procedure(edit, [](WindowId, const qv::WindowMessage &) -> std::intptr_t { return 7; });
    // The literal is split because A is a hexadecimal digit: written in one piece, the escape
    // before it would take it in as well. The first two bytes are above 0x7F, so a signed char
    // extended without care would arrive as a huge value instead of 0x82 and 0xA0.
    EXPECT_EQ(pat().PatSendChar2Str(edit, "\x82\xa0"
                                          "A"),
              7);
    EXPECT_EQ(wparams(desk.deliveries_of(qv::WM_CHAR)), (std::vector<std::uintptr_t>{0x82, 0xA0, 0x41}));
    EXPECT_EQ(pat().PatSendChar2Str(edit, ""), 0);
}

TEST_P(Automation, ClicksAreSentOrPostedAsTheTerminalWants)
{
    WindowId parent = desk.add_window(1, "Frame", "parent");
    // The caption is longer than the text searched for below, so the click also shows that
    // captions are matched by prefix.
    WindowId button = desk.add_child(parent, "Button", "通信する");
    struct Case {
        int synchronous;
        bool posted;
    };
    // qvbet2 posts every click.
    const Case cases[] = {{1, newer()}, {0, true}};
    for (const Case &c : cases) {
        desk.deliveries.clear();
        EXPECT_EQ(pat().PatOnButtonClick(parent, "通信", c.synchronous, 0), 0);
        // Gives a posted click some simulated time in which to arrive before the deliveries are
        // counted.
        desk.sleep_ms(1);
        auto clicks = desk.deliveries_of(qv::BM_CLICK, button);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].posted, c.posted) << "synchronous " << c.synchronous;
    }
    // The results tell the causes apart: -2 means that no button has the caption, -3 that the
    // button was found but is disabled.
    EXPECT_EQ(pat().PatOnButtonClick(parent, "取得", 1, 0), -2);
    desk.set_enabled(button, false);
    EXPECT_EQ(pat().PatOnButtonClick(parent, "通信", 1, 0), -3);

    // The OK caption is full-width in qvbet.
    WindowId box = desk.add_window(1, "#32770", "box");
    desk.add_child(box, "Button", newer() ? "OK" : "\x82\x6e\x82\x6a");
    EXPECT_EQ(pat().PatOnOKButtonClick(box, 1, 0), 0);
    WindowId other = desk.add_window(1, "#32770", "box");
    desk.add_child(other, "Button", newer() ? "\x82\x6e\x82\x6a" : "OK");
    EXPECT_EQ(pat().PatOnOKButtonClick(other, 1, 0), -2);

    desk.deliveries.clear();
    // Just the low 16 bits of the button number may reach the message: 0x10006 becomes 6, which is
    // IDYES. The high half of a WM_COMMAND wParam is the notification code and has to stay 0.
    pat().PatOnMessageBoxButtonClick(box, 0x10006);
    EXPECT_EQ(wparams(desk.deliveries_of(qv::WM_COMMAND, box)), std::vector<std::uintptr_t>{6});
}

TEST_P(Automation, FindersKnowTheirTerminalsClassesAndTitles)
{
    using Finder = std::function<WindowId(const PatFunctions &)>;
    struct Case {
        const char *class_name, *title;
        Finder find;
        bool found;
    };
    // The finders use timeout 0, so a row that expects no match fails at once instead of waiting.
    Finder login = [](const PatFunctions &p) { return p.PatFindLoginWnd(0); };
    Finder main = [](const PatFunctions &p) { return p.PatFindMainWnd(0); };
    Finder guide = [](const PatFunctions &p) { return p.PatFindGetEssentialMessageWnd(0); };
    Finder comm = [](const PatFunctions &p) { return p.PatFindGetCommunicateMessageWnd(0); };
    Finder message = [](const PatFunctions &p) { return p.PatFindMessageWnd(0, 0); };
    Finder error_message = [](const PatFunctions &p) { return p.PatFindMessageWnd(1, 0); };
    Finder farewell = [](const PatFunctions &p) { return p.PatFindEndMessageWnd(0); };
    Finder paddock = [](const PatFunctions &p) { return p.PatFindPadocWnd(0); };
    Finder place = [](const PatFunctions &p) { return p.PatFindPlaceSelectWnd(0); };
    // The login, bet-guide, communication and paddock titles are matched as prefixes, while the
    // main title must be exact: one trailing space is enough to refuse it. The class matters too,
    // as a dialog titled like the communication window is not taken.
    const std::vector<Case> older = {
        {"ThunderRT6FormDC", "JRA PAT  for  Win98/95", login, true},
        {"ThunderRT6FormDC", "JRA PAT for Win98/95 ", login, false},
        {"ThunderRT6FormDC", "JRA PAT for Win98/95", main, true},
        {"ThunderRT6FormDC", "JRA PAT for Win98/95 ", main, false},
        {"ThunderRT6FormDC", "JRA PAT for Win 投票要項", guide, true},
        {"ThunderRT6FormDC", "通信中", comm, true},
        {"#32770", "通信中", comm, false},
        {"#32770", "ﾒｯｾｰｼﾞ", message, true},
        {"#32770", "ｴﾗｰﾒｯｾｰｼﾞ", error_message, true},
        {"#32770", "ｴﾗｰﾒｯｾｰｼﾞ", message, false},
        {"#32770", "JRA PAT for Win 98/95", farewell, true},
        {"ThunderRT6FormDC", "パドック 東京", paddock, true},
        {"ThunderRT6FormDC", "開催場案内", place, true},
    };
    // The newer terminal gives its login, bet-guide, message and farewell dialogs the same class
    // and title, so one window satisfies several finders. Dialog titles must match exactly,
    // whereas the paddock title is still a prefix.
    const std::vector<Case> newer_cases = {
        {"#32770", "JRA PAT for Windows", login, true},
        {"AfxFrameOrView42s", "JRA PAT for Windows", login, false},
        {"AfxFrameOrView42s", "JRA PAT for Windows", main, true},
        {"#32770", "JRA PAT for Windows", guide, true},
        {"#32770", "通信", comm, true},
        {"#32770", "通信中", comm, false},
        {"#32770", "JRA PAT for Windows", message, true},
        {"#32770", "JRA PAT for Windows", error_message, true},
        {"#32770", "JRA PAT for Windows", farewell, true},
        {"AfxFrameOrView42s", "パドック 東京", paddock, true},
        {"AfxFrameOrView42s", "開催場案内", place, true},
    };
    for (const Case &c : newer() ? newer_cases : older) {
        SCOPED_TRACE(std::string(c.class_name) + " " + qv::cp932_to_utf8(c.title));
        // A new desktop for each row, since a window left by the row before could be found in
        // place of this one or hide it from a search by class.
        SimDesktop d;
        fresh(d);
        WindowId w = d.add_window(1, c.class_name, c.title);
        EXPECT_EQ(c.find(pat()), c.found ? w : 0u);
    }
}

TEST_P(Automation, TopLevelSearchByClassTestsOnlyItsFirstWindow)
{
    // The frame in front hides the one behind it from a search by class
    // and title prefix, as the system's search by class does; a search by
    // exact title sees every window.
    WindowId behind = desk.add_window(1, frame_class(), "開催場案内");
    WindowId front = desk.add_window(1, frame_class(), "パドック");
    // The lengths count CP932 bytes, two for each of these characters: five characters make 10 and
    // four make 8. The search stops at the front window, whose title differs, and so gives 0
    // although a match lies behind it.
    EXPECT_EQ(pat().PatFindWindow(frame_class(), "開催場案内", 10, 0), 0u);
    EXPECT_EQ(pat().PatFindWindow(frame_class(), "パドック", 8, 0), front);
    EXPECT_EQ(pat().PatFindWindowTxt("開催場案内", 0), behind);
}

TEST_P(Automation, PaddockControlsMustBeSingleAndTheGridLargeEnough)
{
    TerminalScript s = script();
    // With two matching buttons the information mode is ambiguous, and its finder gives 0 instead
    // of choosing one.
    s.info_mode_buttons = 2;
    paddock(s);
    WindowId window = pat().PatFindPadocWnd(0);
    EXPECT_EQ(pat().PatFindOptionInfoGetModeWnd(window, 0), 0u);
    EXPECT_NE(pat().PatFindComboPlace(window, 0), 0u);
    PatRaceRow rows[] = {race_row("042024060111")};
    int words[] = {3};
    // select_info looks for the paddock, grid, mode and venue list in that order and stops at the
    // first one missing. The grid is there, so the error is 305, the one for the mode.
    EXPECT_EQ(pat().PatSelectGetInfo(rows, words, 1, 0), 0);
    EXPECT_EQ(pat().PatGetLastError(), 305);

    struct Size {
        int width, height;
        bool large_enough;
    };
    // qvbet: at least 12 wide; qvbet2: width / 12 > 12 and height / 7 > 7.
    const std::vector<Size> older = {{12, 1, true}, {11, 500, false}};
    // Integer division sets the edges: 156 / 12 is 13 and 56 / 7 is 8, which are enough, while 155
    // / 12 is 12 and 55 / 7 is 7, which are not.
    const std::vector<Size> newer_sizes = {{156, 56, true}, {155, 500, false}, {500, 55, false}};
    for (const Size &size : newer() ? newer_sizes : older) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        WindowId p = desk.add_window(1, frame_class(), "p");
        // The grid starts at 100, 100 and not at the origin, so its width and height differ from
        // its right and bottom coordinates and a mix-up of the two would show.
        WindowId grid = desk.add_child(p, "MSFlexGridWndClass", "", {100, 100, 100 + size.width, 100 + size.height});
        EXPECT_EQ(pat().PatFindInfoGridWnd(p, 0), size.large_enough ? grid : 0u);
    }
}

// ---- Venue, paddock and information selection ----------------------------------------

TEST_P(Automation, SelectPlaceTakesTheFirstVenueThatClicks)
{
    struct Case {
        const char *name;
        // The state of each venue's button in the order of the venue names: 2 is enabled and 1 is
        // disabled.
        std::array<int, 10> venues;
        int index, result;
        const char *venue;
    };
    // Index -1 tries the venues in order until one click succeeds, so the first case passes over 0
    // and 1 and takes 2. Index 10 is outside 0 to 9: select_place clicks nothing and keeps its
    // initial failure result.
    const Case cases[] = {
        {"third one enabled", {0, 1, 2, 2, 2, 0, 0, 0, 0, 0}, -1, 1, "中京"},
        {"none enabled", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 0, ""},
        {"by index", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 4, 1, "東京"},
        {"disabled by index", {2, 2, 2, 2, 1, 2, 2, 2, 2, 2}, 4, 0, ""},
        {"index out of range", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 10, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimDesktop d;
        SimTerminal &t = fresh(d, [&](TerminalScript &s) { s.venues = c.venues; });
        // Logging in and declining the fetch brings the terminal to its venue window, which
        // PatSelectPlace needs.
        ASSERT_EQ(execute(1, 0, 0), 0);
        EXPECT_EQ(pat().PatSelectPlace(c.index, 3000), c.result);
        d.sleep_ms(1);
        EXPECT_EQ(t.venue, c.venue);
        if (!c.result) {
            EXPECT_EQ(pat().PatGetLastError(), 103);
        }
    }
    // With no venue window at all the error is 202, which keeps that case apart from a venue that
    // cannot be clicked, 103.
    SimDesktop empty;
    lib().use_desktop(&empty);
    EXPECT_EQ(pat().PatSelectPlace(-1, 0), 0);
    EXPECT_EQ(pat().PatGetLastError(), 202);
}

TEST_P(Automation, SelectGetInfoClicksTheGridCellsOfEachRace)
{
    SimTerminal &t = paddock(script());
    // Today's race 11 at Tokyo with odds and weights, tomorrow's race 5 at
    // Hanshin with weights, yesterday's race passed over.
    PatRaceRow rows[] = {race_row("042024060111"), race_row("012024060205"), race_row("042024053101")};
    // The word 11 is 1 + 2 + 8. In qvbet each bit is a row, giving rows 0, 1 and 3; in qvbet2 the
    // bits of 3 ask for rows 0 to 3 together and 8 asks for row 5. The word 8 alone gives row 3 or
    // row 5.
    int words[] = {11, 8, 11};
    EXPECT_EQ(pat().PatSelectGetInfo(rows, words, 3, 3000), 1);
    EXPECT_EQ(t.selections, (std::vector<std::string>{"東京", "阪神前日"}));
    EXPECT_EQ(t.info_mode_clicks, 2);

    // Client 1200 x 700: cells 100 wide, 100 (qvbet2, 7 rows) or 140 (qvbet,
    // 5 rows) high.
    using Clicks = std::vector<std::pair<int, int>>;
    // A click lands in the middle of a cell. Race 11 has x = 50 + 10 * 100 = 1050 and race 5 has x
    // = 450. Row 3 of qvbet has y = 70 + 3 * 140 = 490, and row 5 of qvbet2 has y = 50 + 5 * 100 =
    // 550.
    Clicks want = newer() ? Clicks{{1050, 50}, {1050, 150}, {1050, 250}, {1050, 350}, {1050, 550}, {450, 550}}
                          : Clicks{{1050, 70}, {1050, 210}, {1050, 490}, {450, 490}};
    Clicks got;
    for (const auto &c : t.grid_clicks)
        got.emplace_back(c.x, c.y);
    EXPECT_EQ(got, want);
    ASSERT_FALSE(t.grid_clicks.empty());
    EXPECT_EQ(t.grid_clicks[0].column, 10);
    EXPECT_EQ(t.grid_clicks.back().row, newer() ? 5 : 3);

    // The messages of one row, in order, all sent.
    std::vector<SimDesktop::Delivery> row;
    // Gathers everything from the first venue search onwards, which leaves out the messages that
    // opened the paddock window.
    for (const auto &d : desk.deliveries)
        if (d.message.id == qv::CB_FINDSTRING || !row.empty())
            row.push_back(d);
    ASSERT_GE(row.size(), 6u);
    // A start index of -1 makes CB_FINDSTRING search the list from its beginning.
    EXPECT_EQ(row[0].message.wparam, static_cast<std::uintptr_t>(-1));
    EXPECT_EQ(row[0].message.text, "東京");
    EXPECT_EQ(row[1].message.id, qv::CB_SETCURSEL);
    EXPECT_EQ(row[1].message.wparam, 0u);
    EXPECT_EQ(row[2].message.id, qv::WM_COMMAND);
    EXPECT_EQ(row[2].message.wparam, std::uintptr_t{qv::CBN_SELCHANGE} << 16);
    // CB_SETCURSEL does not notify the parent window, so select_info sends the selection change
    // itself, with the list's handle in lParam as a real notification has it.
    EXPECT_EQ(row[2].message.lparam, static_cast<std::intptr_t>(row[0].window));
    EXPECT_EQ(row[3].message.id, qv::BM_CLICK);
    EXPECT_EQ(row[4].message.id, qv::WM_LBUTTONDOWN);
    // The position is packed with y in the high 16 bits and x in the low ones, here the middle of
    // row 0 in the column of race 11.
    EXPECT_EQ(row[4].message.lparam, newer() ? (50 << 16 | 1050) : (70 << 16 | 1050));
    EXPECT_EQ(row[5].message.id, qv::WM_LBUTTONUP);
    for (const auto &d : row)
        EXPECT_FALSE(d.posted);
}

TEST_P(Automation, SelectGetInfoWithNothingToSelectIs306)
{
    TerminalScript s = script();
    // The list offers Tokyo for the day itself and has no item with the previous-day suffix, so a
    // race there tomorrow finds nothing to select.
    s.venue_items = {"東京"};
    paddock(s);
    struct Case {
        const char *name;
        std::vector<PatRaceRow> rows;
    };
    const Case cases[] = {
        {"all in the past", {race_row("042024053111"), race_row("012024050101")}},
        {"no rows", {}},
        {"venue not offered", {race_row("012024060101")}},
        {"tomorrow wants the previous-day item", {race_row("042024060201")}},
        {"bad race number", {race_row("042024060113")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> words(c.rows.size(), 3);
        // The windows and controls are all present, so the selection gets as far as its loop,
        // passes over each row and ends with error 306. For the empty list the data pointer may be
        // null, which the loop allows for.
        EXPECT_EQ(pat().PatSelectGetInfo(c.rows.data(), words.data(), static_cast<int>(c.rows.size()), 0), 0);
        EXPECT_EQ(pat().PatGetLastError(), 306);
    }
}

// ---- Communication and closing ----------------------------------------------------------

TEST_P(Automation, CommunicationWaitResults)
{
    struct Case {
        const char *name;
        std::function<void(TerminalScript &)> change;
        int result, error;
    };
    // Result 2 means that the transfer ended but no message followed, and it sets no error. The
    // 20000 ms transfer is longer than the 3000 ms timeout and still succeeds, because wait_comm
    // uses the limit of its own.
    const Case cases[] = {
        {"ends with a message", {}, 1, 0},
        {"ends without a message", [](TerminalScript &s) { s.closing_message = false; }, 2, 0},
        {"reports a failure", [](TerminalScript &s) { s.transfer_error = true; }, 0, 308},
        {"outlasts the operation timeout", [](TerminalScript &s) { s.transfer_ms = 20000; }, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimDesktop d;
        SimTerminal &t = fresh(d, c.change);
        t.run_already();
        ASSERT_EQ(pat().PatOpenPadoc(3000), 1);
        // Without confirmation PatGetInfoData returns after clicking the paddock's button, which
        // leaves the communication window open for the test to confirm and wait on by itself.
        ASSERT_EQ(pat().PatGetInfoData(0, 3000), 1);
        WindowId comm = pat().PatFindGetCommunicateMessageWnd(3000);
        ASSERT_NE(comm, 0u);
        ASSERT_EQ(pat().PatOnOKButtonClick(comm, 0, 3000), 0);
        EXPECT_EQ(pat().PatWaitCommWhile(3000), c.result);
        EXPECT_EQ(pat().PatGetLastError(), c.error);
    }
    SimDesktop empty;
    lib().use_desktop(&empty);
    EXPECT_EQ(pat().PatWaitCommWhile(3000), 0);
    EXPECT_EQ(pat().PatGetLastError(), 206);
}

TEST_P(Automation, CommunicationWaitHasALimitOfItsOwn)
{
    struct Case {
        const char *name;
        int setting; // seconds, -1 none
        std::int64_t limit;
    };
    // A setting of 60 seconds becomes 60000 ms. A setting of 1 second would be 1000 ms, so the
    // timeout of 3000 takes its place. The default case comes first, while no settings file has
    // been written yet.
    const Case cases[] = {
        {"default", -1, 300000},
        {"setting", 60, 60000},
        {"never below the timeout", 1, 3000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting >= 0)
            write_profile_int("Terminal", "CommWaitSeconds", c.setting, "qvbet.ini");
        SimDesktop d;
        SimTerminal &t = fresh(d, [](TerminalScript &s) { s.transfer_ms = 3600000; });
        t.run_already();
        ASSERT_EQ(pat().PatOpenPadoc(3000), 1);
        std::int64_t start = d.now_ms();
        // The wait inside PatGetInfoData also fails with 207, but the caller replaces that with
        // 304. The second, direct wait on the same unfinished transfer lets 207 be seen.
        EXPECT_EQ(pat().PatGetInfoData(1, 3000), 0);
        EXPECT_EQ(pat().PatGetLastError(), 304);
        EXPECT_EQ(pat().PatWaitCommWhile(3000), 0);
        EXPECT_EQ(pat().PatGetLastError(), 207);
        // Both waits run past their limit, hence twice the limit; the 5000 ms above that leave
        // room for the window searches and the 100 ms polls.
        EXPECT_GT(d.now_ms() - start, 2 * c.limit);
        EXPECT_LT(d.now_ms() - start, 2 * c.limit + 5000);
    }
}

TEST_P(Automation, GetInfoDataEndPausesATenthOfLongTimeouts)
{
    struct Case {
        int timeout;
        std::int64_t pause;
    };
    // From 1000 ms on the pause is a tenth of the timeout, so 3000 gives 300; below that it is the
    // whole timeout, so 800 stays 800.
    for (const Case c : {Case{3000, 300}, Case{800, 800}}) {
        SCOPED_TRACE(c.timeout);
        SimDesktop d;
        SimTerminal &t = fresh(d);
        t.run_already();
        t.show_transfer_message(false);
        t.show_transfer_message(false);
        EXPECT_EQ(pat().PatGetInfoDataEnd(c.timeout), 1);
        EXPECT_EQ(d.sleeps, (std::vector<std::int64_t>{c.pause, c.pause}));
        ASSERT_EQ(t.answers.size(), 2u);
        EXPECT_EQ(t.answers[0].button, qv::IDCANCEL);
        EXPECT_EQ(t.answers[1].button, qv::IDCANCEL);
        // Finding no message is not a failure: the loop ends before its first pause and the result
        // is still 1.
        EXPECT_EQ(pat().PatGetInfoDataEnd(c.timeout), 1); // nothing left to answer
        EXPECT_EQ(d.sleeps.size(), 2u);
    }
}

TEST_P(Automation, TerminateAnswersTheClosingQuestions)
{
    SimTerminal &t = terminal();
    t.run_already();
    EXPECT_EQ(pat().PatTerminate(3000), 1);
    EXPECT_TRUE(t.exited);
    using Answers = std::vector<std::pair<std::string, int>>;
    Answers got;
    for (const auto &a : t.answers)
        got.emplace_back(a.title, a.button);
    // qvbet waits before each answer; qvbet2 answers at once.
    if (newer()) {
        // Button 6 is IDYES and 2 is IDCANCEL: the closing question is confirmed, and the farewell
        // that follows it in qvbet is merely dismissed.
        EXPECT_EQ(got, (Answers{{"JRA PAT for Windows", 6}}));
        EXPECT_TRUE(desk.sleeps.empty());
    } else {
        EXPECT_EQ(got, (Answers{{"ﾒｯｾｰｼﾞ", 6}, {"JRA PAT for Win 98/95", 2}}));
        // One timeout passes before the question is answered and two before the farewell, 3000 and
        // 2 * 3000.
        EXPECT_EQ(desk.sleeps, (std::vector<std::int64_t>{3000, 6000}));
    }
    // The terminal has exited, so there is no main window left to close and the call fails with
    // 201.
    EXPECT_EQ(pat().PatTerminate(0), 0);
    EXPECT_EQ(pat().PatGetLastError(), 201);
}

TEST_P(Automation, TerminateWaitsTwiceTheTimeoutOnlyInQvbet)
{
    TerminalScript s = script();
    // The question comes 4500 ms after the close request. That is within the 6000 ms qvbet waits
    // and beyond the 3000 ms of qvbet2, which gives up with 207.
    s.close_question_after = 4500;
    SimTerminal &t = terminal(s);
    t.run_already();
    EXPECT_EQ(pat().PatTerminate(3000), newer() ? 0 : 1);
    EXPECT_EQ(pat().PatGetLastError(), newer() ? 207 : 0);
}

// ---- The composite runs ------------------------------------------------------------------

TEST_P(Automation, AutoRunStartsFetchesAndCloses)
{
    SimTerminal &t = terminal();
    PatRaceRow rows[] = {race_row("042024060111"), race_row("012024060205")};
    int words[] = {11, 8};
    EXPECT_EQ(pat().PatAutoGetInformationDatas(program.c_str(), folder.c_str(), "12345678", "1234", 1, 1, rows, words,
                                               2, 5, 3000),
              1)
        << pat().PatGetErrorMessageString(pat().PatGetLastError());
    EXPECT_EQ(t.member, "12345678");
    EXPECT_EQ(t.guide_answer, "取得する");
    // auto_get passes -1 as the venue, so the first one in name order that can be clicked is
    // taken, whichever venues the races are at.
    EXPECT_EQ(t.venue, "京都");
    EXPECT_EQ(t.selections, (std::vector<std::string>{"東京", "阪神前日"}));
    EXPECT_EQ(t.grid_clicks.size(), newer() ? 6u : 4u);
    // One transfer belongs to the login, where the bet guide is fetched, and the other to the
    // chosen races. Each leaves a message, which is why two are dismissed below.
    EXPECT_EQ(t.transfers, 2);
    EXPECT_TRUE(t.exited);

    // The two transfer messages are dismissed, then the closing questions
    // answered.
    std::string message = newer() ? "JRA PAT for Windows" : "ﾒｯｾｰｼﾞ";
    using Answers = std::vector<std::pair<std::string, int>>;
    // The two transfer messages get IDCANCEL, which is 2, before the terminal is closed; the
    // closing question then gets IDYES, which is 6.
    Answers want = {{message, 2}, {message, 2}, {message, 6}};
    if (!newer())
        want.emplace_back("JRA PAT for Win 98/95", 2);
    Answers got;
    for (const auto &a : t.answers)
        got.emplace_back(a.title, a.button);
    EXPECT_EQ(got, want);

    // After the start the run sleeps the timeout; the messages are answered
    // after pauses of a tenth of it.
    std::vector<std::int64_t> want_sleeps = {3000, 300, 300};
    if (!newer())
        want_sleeps.insert(want_sleeps.end(), {3000, 6000});
    EXPECT_EQ(sleeps_but_polls(), want_sleeps);
}

TEST_P(Automation, AutoRunNeedsARaceFromToday)
{
    terminal();
    // The first race was yesterday. The second would be tomorrow's, but the x among its date
    // digits makes read_row reject the row, so no current race remains.
    PatRaceRow rows[] = {race_row("042024053111"), race_row("04x024060211")};
    int words[] = {3, 3};
    EXPECT_EQ(
        pat().PatAutoGetInformationDatas(program.c_str(), folder.c_str(), "1", "2", 1, 1, rows, words, 2, 5, 3000), 0);
    EXPECT_EQ(pat().PatGetLastError(), 101);
    // The rows are checked before anything else, so error 101 comes without the program having
    // been started.
    EXPECT_TRUE(desk.starts.empty());
}

TEST_P(Automation, AutoRunReusesARunningTerminalWithoutLoggingIn)
{
    SimTerminal &t = terminal();
    t.run_already();
    PatRaceRow rows[] = {race_row("042024060111")};
    int words[] = {3};
    EXPECT_EQ(
        pat().PatAutoGetInformationDatas(program.c_str(), folder.c_str(), "1", "2", 0, 0, rows, words, 1, 5, 3000), 1);
    EXPECT_TRUE(desk.starts.empty());
    EXPECT_TRUE(t.member.empty());
    EXPECT_FALSE(t.exited);
    ASSERT_FALSE(desk.foreground.empty());
    // The main window comes to the front first, ahead of the paddock window that select_info
    // raises later in the run.
    EXPECT_EQ(desk.foreground[0], t.main);
}

// ---- Errors, waits and the system's desktop -------------------------------------------

TEST_P(Automation, ErrorTextsAreTheSystemsOwn)
{
    const std::pair<int, const char *> texts[] = {
        {101, "不正なレースコードが設定されています。"},
        {102, "起動できませんでした。"},
        {103, "開催場所が存在しません。"},
        {201, "PATのメインウィンドウが見つかりません。"},
        {202, "開催選択ウィンドウが見つかりません。"},
        {203, "パドックウィンドウが見つかりません。"},
        {204, "場所が選択できません。"},
        {205, "情報取得ウィンドウが見つかりません。"},
        {206, "通信確認ウィンドウが見つかりません。"},
        {207, "通信の終了が確認できません。"},
        {208, "起動ウィンドウが見つかりません。"},
        {209, "投票要項取得確認ウィンドウが見つかりません。"},
        {301, "情報取得の完了が確認できません。"},
        {302, "通信を実行できません。"},
        {303, "通信の開始に失敗しました。"},
        {304, "通信を確認できません。"},
        {305, "情報取得モードに変更できません。"},
        {306, "レースを選択できません。"},
        {307, "パドックウィンドウを開くことができません。"},
        {308, "通信に失敗しました。"},
        {309, "加入者番号またはパスワードの入力に失敗しました。"},
        {310, "投票要項の取得可否選択に失敗しました。"},
    };
    for (const auto &[error, text] : texts)
        EXPECT_STREQ(pat().PatGetErrorMessageString(error), text) << error;
    // CP932 bytes: "起動" is 8B 4E 93 AE.
    EXPECT_EQ(std::string(pat().PatGetErrorMessageString(102)).substr(0, 4), "\x8b\x4e\x93\xae");

    // Unlisted numbers share one buffer.
    const char *first = pat().PatGetErrorMessageString(999);
    EXPECT_STREQ(first, "不明なエラーです。(999)");
    // This call overwrites the text that first points to. A caller that wants to keep the text of
    // an unlisted number has to copy it before asking for the next one.
    const char *second = pat().PatGetErrorMessageString(0);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "不明なエラーです。(0)");
}

TEST_P(Automation, LastErrorIsClearedOnlyByTheCompositeRuns)
{
    SimTerminal &t = terminal();
    EXPECT_EQ(pat().PatSelectPlace(-1, 0), 0);
    EXPECT_EQ(pat().PatGetLastError(), 202);
    t.run_already();
    EXPECT_NE(pat().PatFindMainWnd(0), 0u);
    // A success leaves the last error as it was, so 202 is still there. Callers should go by a
    // function's result and read the error just after a failure.
    EXPECT_EQ(pat().PatOpenPadoc(3000), 1);
    EXPECT_EQ(pat().PatGetLastError(), 202);
    // execute sets the error to 0 before its first step, which is what clears the old 202.
    EXPECT_EQ(execute(0, 0, 0), 0);
    EXPECT_EQ(pat().PatGetLastError(), 0);
}

TEST_P(Automation, WaitsKeepTheCallersTimersAndRequestsAndDropInput)
{
    using Kind = SimDesktop::CallerMessage;
    desk.queue_for_caller(Kind::paint, "paint");
    desk.queue_for_caller(Kind::timer, "timer");
    desk.queue_for_caller(Kind::input, "click");
    desk.queue_for_caller(Kind::request, "open race card");
    // No main window exists, so the whole 50 ms are waited out and the queued messages are handled
    // between the attempts. Paint, timer and request messages go through in their order, and the
    // click is discarded.
    EXPECT_EQ(pat().PatFindMainWnd(50), 0u);
    EXPECT_EQ(desk.caller_handled, (std::vector<std::string>{"paint", "timer", "open race card"}));
    EXPECT_EQ(desk.caller_dropped, std::vector<std::string>{"click"});
}

TEST_P(Automation, SystemDesktopReportsTheTerminalAsNotRunning)
{
    // A null pointer selects the system's desktop in place of the simulated one that SetUp
    // installed.
    lib().use_desktop(nullptr);
    EXPECT_EQ(pat().IsPatWinRunning(), 0);
    EXPECT_EQ(execute(1, 1, 1), 1);
    EXPECT_EQ(pat().PatGetLastError(), 102);
    EXPECT_STREQ(pat().PatGetErrorMessageString(pat().PatGetLastError()), "起動できませんでした。");
    PatRaceRow rows[] = {race_row("042024060111")};
    int words[] = {3};
    // The row is for today, so the run gets past the row check and fails at the start inside
    // execute. auto_get turns that step number into 0 and leaves error 102 in place.
    EXPECT_EQ(
        pat().PatAutoGetInformationDatas(program.c_str(), folder.c_str(), "1", "2", 1, 1, rows, words, 1, 5, 3000), 0);
    EXPECT_EQ(pat().PatGetLastError(), 102);

    // A program's paint hook runs while the library waits.
    int painted = 0;
    qv::SystemDesktop system([&] { ++painted; });
    lib().use_desktop(&system);
    // This wait runs on real time, so it is kept to 20 ms. The search fails, and the hook must
    // have run at least once between its attempts.
    EXPECT_EQ(pat().PatFindMainWnd(20), 0u);
    EXPECT_GT(painted, 0);
}

} // namespace
