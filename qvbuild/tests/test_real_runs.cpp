// The construction over real races: a race group from the date page of a
// real race day, the ranking and a search with a seeded random source,
// twice, on one thread and on every core; two runs log the same lines and
// store the same theory, and so does a seeded automatic run in random mode.
// Skipped when ../shared/realdata is absent.
#include "qvbuild/construction.h"
#include "qvbuild/race_group.h"
#include "qvbuild/tests/real_install.h"
#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace b = qv::build;
namespace fs = std::filesystem;

// A host that hands over a fixed race group, keeps every log line and stores
// into the real theory store.
class StoreHost : public b::ConstructHost {
public:
    explicit StoreHost(ZHorseDB *db) : db_(db) {}
    void set_enabled(int id, bool on) override { on_[id] = on; }
    bool enabled(int id) const override
    {
        auto it = on_.find(id);
        return it == on_.end() || it->second;
    }
    void set_visible(int, bool) override {}
    void set_progress(int) override {}
    void set_log(const b::RunLog &l) override
    {
        if (!l.lines().empty())
            lines.push_back(l.lines().back());
    }
    void set_slider(int p) override { sliders.push_back(p); }
    void set_ratio_labels(const b::RatioLabels &) override {}
    bool exchange(b::Limits &l, int &) override
    {
        l = limits;
        return true;
    }
    void pump() override {}
    void sleep_ms(int) override {}
    double now() override { return 0; }
    void message(std::string_view text, Icon) override { messages.emplace_back(text); }
    bool ask_yes_no(std::string_view) override { return true; }
    void wait_cursor(bool) override {}
    bool select_races(std::string &c, int &n) override
    {
        c = codes;
        n = static_cast<int>(codes.size() / 12);
        return true;
    }
    bool open_path(std::string &p) override
    {
        p = path;
        return !p.empty();
    }
    bool save_path(std::string &p) override
    {
        p = path;
        return !p.empty();
    }
    bool theory_name(std::string &n) override
    {
        n = "real";
        return true;
    }
    bool choose_items(b::NoItems &) override { return true; }
    bool choose_auto(b::AutoSettings &s) override
    {
        s = automatic;
        return true;
    }
    void edit_options() override {}
    void bet_options(int &bettype, ZTheoryOption patterns[5]) override
    {
        bettype = 3;
        ZTheoryResult::defaultoptions(patterns);
    }
    int store_theory(ZTheory &t) override
    {
        ZTheories theories(db_);
        const int code = theories.store(&t);
        if (code >= 0)
            stored.push_back(t.getrecord());
        return code;
    }

    ZHorseDB *db_;
    std::map<int, bool> on_;
    std::string codes, path;
    b::Limits limits;
    b::AutoSettings automatic;
    std::vector<std::string> lines, messages;
    std::vector<int> sliders;
    std::vector<_tagTHEORYREC> stored;
};

// The items of a stored theory, without its code and title.
std::vector<int> items_of(const _tagTHEORYREC &r)
{
    ZTheory t(&r);
    std::vector<int> out;
    for (int i = 0; i < t.getitemcount(); ++i) {
        out.push_back(t.getitemno(i));
        out.push_back(t.getitemvalue(i));
        out.push_back(t.getitemparam(i, 0));
        out.push_back(t.getitemparam(i, 1));
    }
    return out;
}

class RealRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root_ = qv::test::scratch_dir("realbuild");
        int day = 0;
        if (!qvbuild_test::make_real_install(root_, 3, day))
            return;
        ASSERT_EQ(find_prev_wnd(2), 0);
        db_ = new ZHorseDB;
        ASSERT_TRUE(db_->init((root_ / "data").string() + "/"));
        // The race group as the date page makes it: that day, every course.
        b::DatePage page;
        page.datefrom = day;
        page.dateto = day;
        ZSearchDetailRace search(db_);
        std::vector<b::RaceGroupRows::Row> rows;
        ASSERT_GT(b::search_page(search, 0, page.info(), {}, (root_ / "profile.ini").string(), rows), 0);
        b::RaceGroupRows list;
        list.add(rows);
        codes_ = list.codes();
    }
    static void TearDownTestSuite()
    {
        if (db_)
            db_->term();
        delete db_;
        db_ = nullptr;
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void SetUp() override
    {
        if (!db_)
            GTEST_SKIP() << "no real data";
    }

    struct Run {
        std::vector<std::string> lines;
        std::vector<std::vector<int>> theories;
        std::vector<int> sliders;
    };
    // One construction: the race group, a run (single or automatic) with
    // the seed on `threads` threads, then a single run's theory stored.
    static Run run(unsigned seed, int threads, bool automatic)
    {
        StoreHost host(db_);
        host.codes = codes_;
        host.limits = {3, 0, 0};
        host.automatic.rounds = 2;
        host.automatic.ratio_mode = 0;
        host.automatic.save_mode = 0;
        host.automatic.name = "auto";
        auto maker = std::make_unique<ZTheoryMaker>(db_);
        maker->setthreads(threads);
        b::Construction c(host, std::move(maker), {});
        auto engine = std::make_shared<std::minstd_rand>(seed);
        c.set_random([engine] { return static_cast<int>((*engine)() % 32768); });
        c.start();
        c.select_races();
        if (automatic) {
            c.auto_run();
        } else {
            c.exec();
            c.save_theory();
        }
        EXPECT_TRUE(host.messages.empty() || host.messages.back() != "保存に失敗しました。");
        Run r{host.lines, {}, host.sliders};
        for (const _tagTHEORYREC &t : host.stored)
            r.theories.push_back(items_of(t));
        return r;
    }

    static inline fs::path root_;
    static inline ZHorseDB *db_ = nullptr;
    static inline std::string codes_;
};

// A ranking on several threads relays the race lines only: the lookups' own
// progress lines would come from the ranking threads in no fixed order. The
// ranking lasts from its heading to the first line that is neither a race
// line ("...(k/N)") nor a lookup's (indented).
std::vector<std::string> without_lookup_lines(const std::vector<std::string> &lines, int races)
{
    const std::string of = qv::format("/%d)", races);
    std::vector<std::string> out;
    bool ranking = false;
    for (const std::string &line : lines) {
        const bool indented = line.rfind("    ", 0) == 0;
        const bool race = line.size() >= of.size() && line.compare(line.size() - of.size(), of.size(), of) == 0;
        if (ranking && indented)
            continue;
        if (ranking && !race)
            ranking = false;
        out.push_back(line);
        if (line == "予想順位を計算します.")
            ranking = true;
    }
    return out;
}

TEST_F(RealRuns, ASeededRunRepeatsItselfOnOneThreadAndOnEveryCore)
{
    Run one = run(2025, 1, false);
    ASSERT_FALSE(one.lines.empty());
    EXPECT_EQ(one.lines.front(), qv::format("%d個のレースが選択されました。", static_cast<int>(codes_.size() / 12)));
    EXPECT_NE(std::find(one.lines.begin(), one.lines.end(), "予想順位を計算します."), one.lines.end());
    // Three generations (the loop limit), then the end.
    EXPECT_EQ(one.lines.back(), "処理は終了しました.");
    EXPECT_EQ(one.lines[one.lines.size() - 2].substr(0, 6), "    3:");
    ASSERT_EQ(one.theories.size(), 1u);
    EXPECT_FALSE(one.theories[0].empty());

    Run again = run(2025, 1, false);
    EXPECT_EQ(again.lines, one.lines);
    EXPECT_EQ(again.theories, one.theories);
    Run every = run(2025, 0, false);
    const std::vector<std::string> races_only = without_lookup_lines(one.lines, static_cast<int>(codes_.size() / 12));
    EXPECT_LT(races_only.size(), one.lines.size()) << "one thread relays the lookups' lines";
    EXPECT_EQ(every.lines, races_only);
    EXPECT_EQ(every.theories, one.theories);
}

TEST_F(RealRuns, ASeededAutomaticRunInRandomModeRepeatsItself)
{
    Run one = run(7, 0, true);
    ASSERT_EQ(one.theories.size(), 2u) << "save mode 0 stores every round";
    ASSERT_EQ(one.sliders.size(), 3u) << "the start, then one random position per round";
    for (int s : one.sliders)
        EXPECT_TRUE(s >= 0 && s <= 200) << s;
    EXPECT_EQ(one.lines.back(), "[ 2]件の理論が保存されました.");
    Run again = run(7, 0, true);
    EXPECT_EQ(again.lines, one.lines);
    EXPECT_EQ(again.theories, one.theories);
    EXPECT_EQ(again.sliders, one.sliders);
}

TEST_F(RealRuns, TheDataFileRoundTripsAndABadOneChangesNothing)
{
    StoreHost host(db_);
    host.codes = codes_;
    host.limits = {2, 0, 0};
    b::Construction c(host, std::make_unique<ZTheoryMaker>(db_), {});
    c.start();
    c.select_races();
    c.exec();
    const int races = static_cast<int>(codes_.size() / 12);
    ASSERT_EQ(c.searcher().getracecount(), races);
    EXPECT_TRUE(host.enabled(b::kIdSaveInfo));

    const fs::path good = root_ / "ranks.dat";
    host.path = good.string();
    c.save_info();
    ASSERT_TRUE(fs::exists(good));
    EXPECT_EQ(fs::file_size(good), 6u + 16776u * static_cast<unsigned>(races));
    EXPECT_EQ(host.lines.back(), "予想順位計算結果(ranks.dat)を保存しました。");

    // Too short for its counts, another candidate count, a FIFO: refused
    // with the message, the searcher keeps its races.
    const fs::path shorter = root_ / "short.dat", other = root_ / "other.dat", fifo = root_ / "fifo.dat";
    fs::copy_file(good, shorter);
    // (the older form's 126-byte payouts still fit 60 bytes a race less)
    fs::resize_file(shorter, fs::file_size(good) - 60u * static_cast<unsigned>(races) - 1);
    fs::copy_file(good, other);
    {
        std::fstream f(other, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0);
        const char count[2] = {0x10, 0x02}; // 528 candidates
        f.write(count, 2);
    }
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path &bad : {shorter, other, fifo}) {
        host.messages.clear();
        host.path = bad.string();
        c.load_info();
        EXPECT_EQ(host.messages, std::vector<std::string>{"読み込みでエラーが発生しました。"}) << bad;
        EXPECT_EQ(c.searcher().getracecount(), races) << bad;
        EXPECT_FALSE(c.loaded());
    }
    // The good file: loaded, and the data file cannot be saved again after
    // any number of runs.
    host.path = good.string();
    c.load_info();
    EXPECT_TRUE(c.loaded());
    EXPECT_EQ(host.lines.back(), "予想順位計算結果(ranks.dat)を読み込みました。");
    for (int run = 0; run < 2; ++run) {
        c.exec();
        EXPECT_FALSE(host.enabled(b::kIdSaveInfo));
    }
}

TEST_F(RealRuns, AnAutomaticRunGoesOnWhenTheStoreRefuses)
{
    // Code 9999 is taken: the store has no code left for a new theory.
    const fs::path store = root_ / "data" / "theory.dat";
    {
        std::ofstream out(store, std::ios::binary | std::ios::app);
        out << "9999\tlast\t2\t45,60,0,0,0\t11,30,400,6,0";
        for (int k = 2; k < 8; ++k)
            out << "\t0,0,0,0,0";
        out << "\r\n";
    }
    Run r = run(3, 0, true);
    fs::remove(store);
    EXPECT_TRUE(r.theories.empty());
    EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "保存に失敗しました。"), 2) << "both rounds ran";
    EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "処理は終了しました."), 2);
    EXPECT_EQ(std::find(r.lines.begin(), r.lines.end(), "[ 0]件の理論が保存されました."), r.lines.end());
}

} // namespace
