// The construction dialog's logic over a recording searcher and a recording
// host: the race set, a single run and its stop tests, aborts in the ranking
// and in the search, the automatic run's ratios, pauses, titles and end
// tests, the data file states, and a store that fails.
#include "qvbuild/construction.h"

#include "qvmodel/theory/ZTheory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace b = qv::build;

// Ranks count races and reports one generation after another with the
// rates of `rates` (the last repeated) until the callback says stop.
class RecordingMaker : public ZTheoryMaker {
public:
    // The base gets no database; the overrides below take the place of the ranking, the search and
    // the file access.
    RecordingMaker() : ZTheoryMaker(nullptr) {}
    void setrace(int count, const char *codes) override
    {
        races = count;
        // Copied by length, 12 bytes a race, so three races give 36 characters whether or not the
        // buffer is terminated.
        codes_seen = std::string(codes, static_cast<std::size_t>(count) * 12);
        ++setraces;
    }
    void setcallback(Callback callback) override { cb = callback; }
    void calc() override
    {
        ++calcs;
        // Ranking reports carry the race number and zeros for generation and rates; search reports
        // in exec() do the opposite. A false from the callback ends the ranking early.
        for (int i = 1; i <= races; ++i)
            if (!cb(i, races, "race", 0, 0, 0))
                return;
    }
    void setnoitem(const char flags[256]) override { noitem.assign(flags, flags + 256); }
    void setparam(int bettype, const ZTheoryOption[5], double hit, double recovery) override
    {
        params.push_back({bettype, hit, recovery});
    }
    void exec() override
    {
        ++execs;
        generations = 0;
        // The loop has no end of its own: the search stops only when the callback returns false,
        // so a construction that never says stop would hang the test.
        for (int g = 1;; ++g) {
            // The index is held at the last pair, so generation 5 of the default three reports
            // rates[2] again.
            auto [hit, rec] = rates[std::min<std::size_t>(static_cast<std::size_t>(g - 1), rates.size() - 1)];
            // Set before the callback, so that a hook running inside it already sees the current
            // generation.
            generations = g;
            if (clock)
                *clock += seconds_per_exec / 10;
            if (!cb(0, 0, nullptr, g, hit, rec))
                return;
        }
    }
    // There is a theory once a search has reported a generation. The object passed in is left as
    // it came, so names and codes seen by the host are the construction's own.
    bool gettheory(ZTheory *) override { return execs > 0 && generations > 0; }
    bool load(const char *path) override { return std::string(path) == "good"; }
    bool save(const char *) override { return true; }

    struct Param {
        int bettype;
        double hit, recovery;
    };
    Callback cb = nullptr;
    int races = 0, setraces = 0, calcs = 0, execs = 0, generations = 0;
    std::string codes_seen;
    std::vector<char> noitem;
    std::vector<Param> params;
    std::vector<std::pair<double, double>> rates{{10, 50}, {20, 80}, {25, 110.5}};
    double *clock = nullptr;
    double seconds_per_exec = 1;
};

class RecordingHost : public b::ConstructHost {
public:
    void set_enabled(int id, bool on) override { on_[id] = on; }
    bool enabled(int id) const override
    {
        // A control nobody has switched counts as enabled, as a new widget would.
        auto it = on_.find(id);
        return it == on_.end() || it->second;
    }
    void set_visible(int id, bool on) override { visible[id] = on; }
    void set_progress(int percent) override { progress.push_back(percent); }
    void set_log(const b::RunLog &l) override { log = l.lines(); }
    void set_slider(int p) override { slider.push_back(p); }
    void set_ratio_labels(const b::RatioLabels &l) override { labels = l; }
    bool exchange(b::Limits &l, int &ratio) override
    {
        // Without limits or a position set by the test, the caller's values stay as they are, like
        // a dialog whose fields were not edited.
        if (limits)
            l = *limits;
        if (position >= 0)
            ratio = position;
        return exchange_ok;
    }
    void pump() override
    {
        // The hook runs whenever the construction lets the window handle events, which is where a
        // test can press abort in the middle of a run.
        ++pumps;
        if (on_pump)
            on_pump();
    }
    // The pause is only noted. It neither waits nor advances the clock, so the measured length of
    // a round comes from the maker alone.
    void sleep_ms(int ms) override { sleeps.push_back(ms); }
    double now() override { return clock; }
    void message(std::string_view text, Icon) override { messages.emplace_back(text); }
    bool ask_yes_no(std::string_view text) override
    {
        questions.emplace_back(text);
        return answer;
    }
    void wait_cursor(bool) override {}
    bool select_races(std::string &c, int &n) override
    {
        // A cancelled choice returns before writing, so the caller's codes and count are
        // untouched.
        if (!races_chosen)
            return false;
        c = codes;
        n = static_cast<int>(codes.size() / 12);
        return true;
    }
    bool open_path(std::string &p) override
    {
        p = path;
        return true;
    }
    bool save_path(std::string &p) override
    {
        p = path;
        return true;
    }
    bool theory_name(std::string &n) override
    {
        n = name;
        return true;
    }
    bool choose_items(b::NoItems &) override { return true; }
    bool choose_auto(b::AutoSettings &s) override
    {
        s = automatic;
        return true;
    }
    void edit_options() override {}
    void bet_options(int &bettype, ZTheoryOption[5]) override { bettype = 3; }
    int store_theory(ZTheory &t) override
    {
        // Title and code are noted before the outcome is decided, so a failed store appears in
        // these lists as well.
        titles.push_back(t.getname());
        codes_stored.push_back(t.getcode());
        return store_ok ? 7 : -1;
    }

    std::map<int, bool> on_, visible;
    std::vector<int> progress, slider, sleeps, codes_stored;
    std::deque<std::string> log;
    b::RatioLabels labels;
    const b::Limits *limits = nullptr;
    int position = -1;
    bool exchange_ok = true, answer = false, store_ok = true, races_chosen = true;
    int pumps = 0;
    std::function<void()> on_pump;
    double clock = 0;
    std::vector<std::string> messages, questions, titles;
    std::string codes = std::string(36, '1'), path = "good", name = "私の理論";
    b::AutoSettings automatic;
};

struct Fixture {
    // Declared before the construction, which holds a reference to it, and so destroyed after it.
    RecordingHost host;
    RecordingMaker *maker;
    std::unique_ptr<b::Construction> c;
    explicit Fixture(b::Limits limits = {1000, 100, 25})
    {
        auto m = std::make_unique<RecordingMaker>();
        // The construction takes ownership of the maker; this plain pointer is kept to look inside
        // and is valid as long as c lives.
        maker = m.get();
        maker->clock = &host.clock;
        b::ConstructSettings s;
        s.limits = limits;
        c = std::make_unique<b::Construction>(host, std::move(m), s);
        // A constant in place of random numbers makes every run repeatable.
        c->set_random([] { return 16384; });
        c->start();
    }
};

TEST(Construction, ASingleRunRanksOnceAndStopsAtTheHitLimit)
{
    Fixture f;
    EXPECT_FALSE(f.host.enabled(b::kIdExec));
    f.c->select_races();
    EXPECT_EQ(f.host.log.back(), "3個のレースが選択されました。");
    EXPECT_TRUE(f.host.enabled(b::kIdExec));
    EXPECT_FALSE(f.host.enabled(b::kIdSaveInfo));

    f.c->exec();
    EXPECT_EQ(f.maker->setraces, 1);
    EXPECT_EQ(f.maker->calcs, 1);
    // The hit rates run 10, 20, 25 against a limit of 25, so the third generation is the first to
    // meet it.
    EXPECT_EQ(f.maker->generations, 3) << "a hit rate equal to the limit ends the search";
    ASSERT_GE(f.host.log.size(), 4u);
    EXPECT_NE(std::find(f.host.log.begin(), f.host.log.end(), "race(2/3)"), f.host.log.end());
    EXPECT_NE(std::find(f.host.log.begin(), f.host.log.end(), "    3: 的中率[ 25.00%] 回収率[ 110.50%]..."),
              f.host.log.end());
    EXPECT_EQ(f.host.log.back(), "処理は終了しました.");
    EXPECT_TRUE(f.host.enabled(b::kIdSaveTheory));
    EXPECT_TRUE(f.host.enabled(b::kIdSaveInfo));
    EXPECT_FALSE(f.host.visible[b::kIdAbort]);
    EXPECT_TRUE(f.c->unsaved());
    // The bet type comes from the host's bet_options(), which always answers 3.
    EXPECT_EQ(f.maker->params.back().bettype, 3);

    f.c->exec();
    EXPECT_EQ(f.maker->calcs, 1) << "the ranks are computed only when the races changed";
    EXPECT_EQ(f.maker->execs, 2);
}

TEST(Construction, AnAbortInTheRankingRunsNoSearch)
{
    Fixture f;
    f.c->select_races();
    // The first pump comes while the races are being ranked, so the abort is set before a search
    // could start.
    f.host.on_pump = [&] { f.c->abort(); };
    f.c->exec();
    EXPECT_EQ(f.maker->execs, 0);
    EXPECT_EQ(f.host.log.back(), "中断されました.");
    EXPECT_TRUE(f.host.enabled(b::kIdExec)) << "the states come back";
}

TEST(Construction, AnAbortReachesTheSearchWithinOneGeneration)
{
    // Zero limits switch the stop tests off. Were they compared as numbers, the first generation's
    // rates would already end the run and the abort would never be tried.
    Fixture f({0, 0, 0});
    f.c->select_races();
    f.host.on_pump = [&] {
        if (f.maker->generations == 2)
            f.c->abort();
    };
    f.c->exec();
    EXPECT_EQ(f.maker->generations, 2);
    // What the search had found when it was aborted can still be stored.
    EXPECT_TRUE(f.host.enabled(b::kIdSaveTheory));
}

TEST(Construction, ALinearAutomaticRunStoresEachRoundWithItsTitle)
{
    Fixture f({1000, 100, 25});
    f.c->select_races();
    f.host.automatic.rounds = 4;
    f.host.automatic.ratio_mode = 1;
    f.host.automatic.name = "自動作成";
    f.c->auto_run();
    ASSERT_EQ(f.maker->params.size(), 4u);
    // Earlier slider moves may come from setting up, so only the last four are compared. Four
    // rounds have three gaps, and the positions fit 200 / 3 cut to 66: 0, 66, 132, 198. The
    // recovery share is the position times 0.005, so 0.33 in the second round.
    std::vector<int> positions(f.host.slider.end() - 4, f.host.slider.end());
    EXPECT_EQ(positions, (std::vector<int>{0, 66, 132, 198}));
    EXPECT_DOUBLE_EQ(f.maker->params[1].recovery, 66 * 0.005);
    ASSERT_EQ(f.host.titles.size(), 4u);
    // The title is the given name, the round counted from 1, and the hit and recovery rates as
    // whole numbers: 110.5 appears as 110.
    EXPECT_EQ(f.host.titles[2], "自動作成3(25-110)");
    // A new theory goes to the store with code -1, whereas a rebuild passes the code it replaces.
    EXPECT_EQ(f.host.codes_stored[0], -1);
    EXPECT_EQ(f.c->theories_saved(), 4);
    EXPECT_EQ(f.host.log.back(), "[ 4]件の理論が保存されました.");
    // Short rounds pause 1.5 s between rounds, not after the last.
    EXPECT_EQ(f.host.sleeps, (std::vector<int>{1500, 1500, 1500}));
    EXPECT_FALSE(f.host.enabled(b::kIdSaveTheory)) << "an automatic run leaves nothing to store";
}

TEST(Construction, EndModeOneWithNoTheoriesEndsAfterOneRound)
{
    Fixture f;
    f.c->select_races();
    f.host.automatic.end_mode = 1;
    f.host.automatic.theories = 0;
    f.host.automatic.save_mode = 3;
    // The maker's hit rate never exceeds 25, so a threshold of 90 keeps the round from being
    // stored.
    f.host.automatic.hit_threshold = 90;
    f.host.automatic.sleep = 2;
    f.c->auto_run();
    EXPECT_EQ(f.maker->execs, 1);
    EXPECT_TRUE(f.host.titles.empty());
    // A pause of 2 is set, yet none is taken, because no round follows the only one.
    EXPECT_TRUE(f.host.sleeps.empty());
}

TEST(Construction, AFailedStoreSaysSoAndKeepsTheTheoryUnsaved)
{
    Fixture f;
    f.c->select_races();
    f.c->exec();
    f.host.store_ok = false;
    f.c->save_theory();
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0], "保存に失敗しました。");
    EXPECT_TRUE(f.c->unsaved());
    // The host answers No by default, so the unsaved theory keeps the dialog open.
    EXPECT_FALSE(f.c->may_close()) << "No is the answer";
    f.host.store_ok = true;
    f.c->save_theory();
    EXPECT_EQ(f.host.messages.back(), "保存されました。");
    EXPECT_EQ(f.host.titles.back(), "私の理論");
    // The answer is still No; closing is allowed because nothing is left unsaved.
    EXPECT_TRUE(f.c->may_close());
}

TEST(Construction, AfterALoadTheDataFileCannotBeSavedAgain)
{
    Fixture f;
    f.host.path = "bad";
    f.c->load_info();
    EXPECT_EQ(f.host.messages.back(), "読み込みでエラーが発生しました。");
    EXPECT_FALSE(f.host.enabled(b::kIdExec));
    f.host.path = "good";
    f.c->load_info();
    EXPECT_TRUE(f.c->loaded());
    f.c->exec();
    f.c->exec();
    // The loaded file brings its ranks with it, so neither run computes them again.
    EXPECT_EQ(f.maker->calcs, 0);
    EXPECT_FALSE(f.host.enabled(b::kIdSaveInfo));
}

TEST(Construction, NoRacesOrABadExchangeRunsNothing)
{
    Fixture f;
    f.c->exec();
    EXPECT_EQ(f.maker->execs, 0);
    f.c->select_races();
    // Races are chosen by now, so the failed exchange alone must keep the search from starting.
    f.host.exchange_ok = false;
    f.c->exec();
    EXPECT_EQ(f.maker->execs, 0);
}

TEST(Construction, ARebuildStoresUnderItsCodeWithoutAName)
{
    Fixture f;
    f.c->set_rebuild(42, "元の理論");
    // The fixture has already called start() as for a new theory. It is called again so that the
    // rebuild's hidden controls take effect.
    f.c->start();
    EXPECT_FALSE(f.host.visible[b::kIdAuto]);
    EXPECT_FALSE(f.host.visible[b::kIdItems]);
    f.c->select_races();
    f.c->exec();
    f.host.name.clear(); // a name dialog would refuse
    f.c->save_theory();
    EXPECT_EQ(f.host.codes_stored, std::vector<int>{42});
    EXPECT_EQ(f.host.titles, std::vector<std::string>{"元の理論"});
    EXPECT_EQ(f.host.messages.back(), "保存されました。");
    EXPECT_FALSE(f.c->unsaved());
}

TEST(Construction, ACancelledRaceGroupKeepsTheRaceSetAndTheButtons)
{
    Fixture f;
    f.c->select_races();
    const auto log = f.host.log;
    // These two races would show up in the maker if the cancelled choice were taken over; the run
    // must still see the three of the first choice.
    f.host.codes = std::string(24, '2');
    f.host.races_chosen = false;
    f.c->select_races();
    EXPECT_EQ(f.host.log, log);
    EXPECT_TRUE(f.host.enabled(b::kIdExec));
    f.c->exec();
    EXPECT_EQ(f.maker->races, 3);
    EXPECT_EQ(f.maker->codes_seen, std::string(36, '1'));

    // A group of no race: the run, the items and the automatic run go off.
    f.host.races_chosen = true;
    // No codes with an accepted dialog is a real choice of zero races, unlike the cancel above,
    // and so it replaces the set.
    f.host.codes.clear();
    f.c->select_races();
    for (int id : {b::kIdExec, b::kIdItems, b::kIdAuto})
        EXPECT_FALSE(f.host.enabled(id)) << id;
}

} // namespace
