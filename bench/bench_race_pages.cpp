// The race pages of the race views: the detailed race card of the card
// with the most runners and past runs of a generated season (goal: under
// 30 ms; one horse record per runner, the runs from the card's cache), an
// odds page rebuild after a change of kind (goal: under 20 ms) and the trio
// print list of 18 runners (goal: under 5 ms). Pages measure with the
// screen's fonts as in the program (offscreen unless QT_QPA_PLATFORM says
// otherwise); the root is made once in $QV_BENCH_DIR (default: the current
// folder). ASCII only (Qt).
#include "qvdesk/detail_card.h"
#include "qvdesk/odds_page.h"
#include "qvdesk/race_page_fonts.h"
#include "qvdesk/race_pages.h"
#include "qvdesk/tests/terminal_odds.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "platform/qt_canvas.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"
#include "tools/demo/desk_root.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace qv::desk;

// The season's database, opened once: its card with the most past runs
// among those of the most runners, and an 18-runner race for the odds.
struct Race {
    ZHorseDB db;
    std::string card; // the detailed card's race
    int runners = 0;  // its runners
    int runs = 0;     // their past runs
    std::string error;

    Race()
    {
        const char *dir = std::getenv("QV_BENCH_DIR");
        const fs::path base = fs::absolute(dir ? dir : ".") / "race_pages_root";
        qv::datagen::DeskRootOptions options;
        options.season_days = 40;
        options.real_days = false;
        options.user_files = false;
        if (!fs::exists(base / "root" / "dbf" / "zxdba.mdb")) {
            std::error_code ec;
            fs::remove_all(base, ec);
            if (!qv::datagen::make_desk_root(base / "root", options, error))
                return;
        }
        setenv("QV_ROOT", (base / "root").c_str(), 1);
        if (!db.init(qv::utf8_to_cp932(qv::data_dir()) + "/")) {
            error = "cannot open the season";
            return;
        }
        for (int date = 20250101; date <= 20251231; date = jd2ut(ut2jd(date) + 1))
            for (int place = 0; place <= 9; ++place) {
                qv::Block races(get_denma2code(qv::format("%02d%08d00", place, date).c_str()));
                for (int i = 0; i < races.count(); ++i) {
                    const std::string code(races.record(i), 12);
                    ZDenma c(&db, code.c_str());
                    int runs = 0;
                    for (int h = 0; h < c.gethorsecount(); ++h) {
                        void *block = nullptr;
                        runs += std::max(0, c.zen5(h, block));
                    }
                    if (c.gethorsecount() > runners || (c.gethorsecount() == runners && runs > this->runs)) {
                        runners = c.gethorsecount();
                        this->runs = runs;
                        card = code;
                    }
                }
            }
        if (card.empty())
            error = "the season has no race card";
        pat = (base / "pat").string() + "/";
    }
    std::string pat;
};

Race &race()
{
    static Race r;
    return r;
}

void install_measurer()
{
    static const qv::QtTextMeasurer measurer;
    SetPageMeasurer(&measurer);
}

void BM_DetailedRaceCard(benchmark::State &state)
{
    Race &r = race();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    install_measurer();
    ZDenma card(&r.db, r.card.c_str());
    void *runs = nullptr;
    card.zen5(0, runs); // the card's cache of the runners' past runs
    const RacePageFonts &fonts = race_page_fonts();
    for (auto _ : state) {
        PageObject *page = MakeDetailCardPage(&card, &fonts.gothic11, &fonts.gothic9);
        benchmark::DoNotOptimize(page);
        DeletePageObject(page);
    }
    state.counters["runners"] = r.runners;
    state.counters["past_runs"] = r.runs;
    state.SetLabel("goal: under 30 ms");
}
BENCHMARK(BM_DetailedRaceCard)->Unit(benchmark::kMillisecond);

// The same with a measurer of its own each round: no text measured before,
// as for the first page the program builds.
void BM_DetailedRaceCardFirstMeasured(benchmark::State &state)
{
    Race &r = race();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    ZDenma card(&r.db, r.card.c_str());
    void *runs = nullptr;
    card.zen5(0, runs);
    const RacePageFonts &fonts = race_page_fonts();
    for (auto _ : state) {
        const qv::QtTextMeasurer fresh;
        SetPageMeasurer(&fresh);
        PageObject *page = MakeDetailCardPage(&card, &fonts.gothic11, &fonts.gothic9);
        benchmark::DoNotOptimize(page);
        DeletePageObject(page);
        SetPageMeasurer(nullptr);
    }
    state.SetLabel("goal: under 30 ms");
}
BENCHMARK(BM_DetailedRaceCardFirstMeasured)->Unit(benchmark::kMillisecond);

// An 18-runner card with odds of every bet type from the terminal.
struct OddsCard {
    std::unique_ptr<ZDenma> card;
    bool make(Race &r)
    {
        qv::test::write_terminal_odds_file(r.pat, r.card, 18);
        set_patpath(r.pat.c_str());
        card = std::make_unique<ZDenma>(&r.db, r.card.c_str());
        return card->odds() != nullptr;
    }
    ~OddsCard() { set_patpath(""); }
};

void BM_OddsPageRebuildAfterAKindChange(benchmark::State &state)
{
    Race &r = race();
    OddsCard odds;
    if (!r.error.empty() || !odds.make(r)) {
        state.SkipWithError(r.error.empty() ? "no odds" : r.error.c_str());
        return;
    }
    install_measurer();
    COddsPageWnd wnd;
    wnd.resize(1200, 800);
    wnd.m_pDenma = odds.card.get();
    int kind = 0, built = 0, rounds = 0;
    for (auto _ : state) {
        wnd.m_nKind = kind;
        kind = (kind + 1) % 5;
        built += wnd.MakePage();
        ++rounds;
    }
    state.counters["runners"] = odds.card->gethorsecount();
    state.counters["built_share"] = rounds ? double(built) / rounds : 0;
    state.SetLabel("goal: under 20 ms");
}
BENCHMARK(BM_OddsPageRebuildAfterAKindChange)->Unit(benchmark::kMillisecond);

void BM_TrioPrintListOf18Runners(benchmark::State &state)
{
    Race &r = race();
    OddsCard odds;
    if (!r.error.empty() || !odds.make(r)) {
        state.SkipWithError(r.error.empty() ? "no odds" : r.error.c_str());
        return;
    }
    std::vector<std::string> lines;
    for (auto _ : state) {
        lines.clear();
        benchmark::DoNotOptimize(odds_print_text(lines, {odds.card.get(), nullptr, 4, 0, 0}));
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.SetLabel("goal: under 5 ms");
}
BENCHMARK(BM_TrioPrintListOf18Runners)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
