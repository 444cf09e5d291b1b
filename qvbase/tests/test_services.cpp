// Progress reports, the hooks and the small services of the library.
#include "qvbase/qvbase.h"
#include "qvbase/state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps what the two recorders below were given. Entries of window and with_total are pushed
// together, so the same index in both describes one message. The callback texts have a list of
// their own, which lets a test prove by which route a text travelled.
struct Seen {
    std::vector<std::string> callback;
    std::vector<std::string> window;
    std::vector<int> with_total;
};
Seen g_seen;

// The tests using this recorder expect it to be reached for plain counts, so it checks that both
// numbers and the generation arrive as 0; the count itself is already part of the text, as in
// "(16)".
int record_callback(int current, int total, const char *text, int generation, double, double)
{
    EXPECT_EQ(current, 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(generation, 0);
    g_seen.callback.push_back(text);
    return 1;
}

// The context must be the very pointer given at registration, which proves that the library hands
// it through unchanged.
void record_window(void *context, const char *text, int with_total)
{
    EXPECT_EQ(context, &g_seen);
    g_seen.window.push_back(text);
    g_seen.with_total.push_back(with_total);
}

class Progress : public ::testing::Test {
protected:
    // The recorders write to a global, so texts of an earlier test would otherwise count in the
    // next one.
    void SetUp() override { g_seen = Seen{}; }
    void TearDown() override { qv::base::reset_state(); }
};

TEST_F(Progress, WindowHookReceivesEveryTextWithItsNumbers)
{
    set_SCP_window_hook(record_window, &g_seen);
    create_SCP_wnd(nullptr, 0);
    // A count above 0 is appended to the text, alone as "(12)" or with its total as "(3/10)". A
    // count of 0 or below leaves the text bare, and with_total is then 0 even when a total was
    // given, as for 0 of 10.
    struct Case {
        int n, total;
        const char *shown;
        int with_total;
    } cases[] = {
        {0, 0, "成績", 0}, {12, 0, "成績 (12)", 0}, {3, 10, "成績 (3/10)", 1}, {0, 10, "成績", 0}, {-1, 0, "成績", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(show_SCP_message("成績", c.n, c.total), 0);
    ASSERT_EQ(g_seen.window.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(g_seen.window[i], cases[i].shown) << i;
        EXPECT_EQ(g_seen.with_total[i], cases[i].with_total) << i;
    }
    EXPECT_TRUE(g_seen.callback.empty());
}

TEST_F(Progress, CallbackTakesPlainCountsAndSilencesCallsWithATotal)
{
    set_SCP_callback(record_callback);
    set_SCP_window_hook(record_window, &g_seen);
    create_SCP_wnd(nullptr, 0);
    show_SCP_message("出走馬検索中", 0, 0);  // window only
    show_SCP_message("出走馬検索中", 16, 0); // callback and window
    show_SCP_message("出走馬検索中", 2, 16); // nothing at all
    show_SCP_message("出走馬検索中", 0, 16); // nothing at all
    EXPECT_EQ(g_seen.callback, std::vector<std::string>{"出走馬検索中 (16)"});
    EXPECT_EQ(g_seen.window, (std::vector<std::string>{"出走馬検索中", "出走馬検索中 (16)"}));

    // Only the callback is taken away here; the window is still open, so a call with a total is
    // shown again, as "x (2/16)".
    set_SCP_callback(nullptr);
    show_SCP_message("x", 2, 16);
    EXPECT_EQ(g_seen.window.back(), "x (2/16)");
}

TEST_F(Progress, NoHookNoEffect)
{
    EXPECT_EQ(show_SCP_message(nullptr, 1, 1), 0);
    EXPECT_TRUE(g_seen.window.empty());
}

std::vector<std::string> g_ui;
void ui_open(void *, void *parent) { g_ui.push_back(parent ? "open over parent" : "open"); }
void ui_close(void *) { g_ui.push_back("close"); }

TEST_F(Progress, TextsReachTheWindowOnlyWhileItIsOpenAndOpensNest)
{
    g_ui.clear();
    // Value initialisation leaves the hooks that are not set below as null pointers.
    QvUiHooks hooks{};
    hooks.open_scp = ui_open;
    hooks.close_scp = ui_close;
    qvb_set_ui_hooks(&hooks);
    set_SCP_window_hook(record_window, &g_seen);

    show_SCP_message("before", 0, 0);
    // Only the address matters: ui_open does no more than test the parent for null.
    int parent = 0;
    EXPECT_EQ(create_SCP_wnd(&parent, 0), 0);
    create_SCP_wnd(nullptr, 0); // a wait inside a wait shares the window
    show_SCP_message("inner", 1, 0);
    // Two opens need two closes. After this first one the window is still open, so "outer" gets
    // through; the second one calls ui_close, and the third finds nothing to close.
    destroy_SCP_wnd();
    show_SCP_message("outer", 0, 0);
    destroy_SCP_wnd();
    destroy_SCP_wnd(); // one close too many is harmless
    show_SCP_message("after", 0, 0);
    EXPECT_EQ(g_seen.window, (std::vector<std::string>{"inner (1)", "outer"}));
    EXPECT_EQ(g_ui, (std::vector<std::string>{"open over parent", "close"}));

    qvb_set_ui_hooks(nullptr);
    create_SCP_wnd(nullptr, 0);
    show_SCP_message("sink only", 0, 0);
    destroy_SCP_wnd();
    EXPECT_EQ(g_seen.window.back(), "sink only") << "without window hooks the texts reach the sink";
    // Still the two entries from before: the last open and close no longer called the removed
    // hooks.
    EXPECT_EQ(g_ui.size(), 2u);
}

std::vector<std::string> g_status;
int record_status(const char *text)
{
    g_status.push_back(text);
    return 0;
}

TEST(Services, InitCallbackLockAndDataPath)
{
    call_init_callback("nobody listens");
    EXPECT_EQ(register_init_callback(record_status), nullptr);
    call_init_callback("Loading ... CODE TABLE.");
    EXPECT_EQ(register_init_callback(nullptr), record_status) << "the previous callback comes back";
    call_init_callback("gone");
    EXPECT_EQ(g_status, std::vector<std::string>{"Loading ... CODE TABLE."});

    EXPECT_EQ(is_locked(), 0);
    set_locked(5);
    // Only non-zero is required, so the test does not depend on the 5 itself being returned.
    EXPECT_NE(is_locked(), 0);
    set_locked(0);
    EXPECT_EQ(is_locked(), 0);

    set_data_path("../data\\");
    EXPECT_STREQ(get_data_path(), "../data\\");
    set_data_path("/tmp/data");
    EXPECT_STREQ(get_data_path(), "/tmp/data/") << "a separator is added for the appended names";
    set_data_path(nullptr);
    EXPECT_STREQ(get_data_path(), "");
}

int g_waits = 0;
void count_wait(void *) { ++g_waits; }

TEST(Services, WaitSleepWaitsWithoutSpinningAndLetsTheHookRun)
{
    // The difference of the two results below is the time waited; being unsigned, it stays right
    // if the clock wraps between them. With slices of 20 ms, 45 ms is 20 + 20 + 5, three waits,
    // well inside the upper limit of 10.
    set_wait_hook(count_wait, nullptr);
    unsigned int before = wait_sleep(0);
    unsigned int after = wait_sleep(45);
    set_wait_hook(nullptr, nullptr);
    EXPECT_GE(after - before, 45u);
    // Slices of at most 20 ms: a handful of hook calls, not a busy loop (a
    // loaded machine oversleeps a slice, so fewer calls are fine).
    EXPECT_GE(g_waits, 1);
    EXPECT_LE(g_waits, 10);
}

} // namespace
