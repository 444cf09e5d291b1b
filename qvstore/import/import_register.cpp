// The import entries: QVB_register, QVB_set_DBdata and QVB_SetUpdateAnswer,
// the kinds and their importers, the callbacks and the make-date rule with
// its cached answer (kept in the library's state, state.h).
#include "qvstore/import/import_framework.h"
#include "qvstore/state.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <vector>

static_assert(qv::store::kRaceKeyBytes == qv::store::layout::RaceKey::kSize);

namespace {

// Answer -> 1 replace, 0 keep.
constexpr int kOverwrite[4] = {1, 1, 0, 0};

struct Importer {
    int kind;
    int (*run)(const char *path, int kind);
};

// One row per kind that has an importer; any other number is refused.
const Importer kImporters[] = {
    {QVB_DATA_HORSE, [](const char *p, int) { return qv::store::imp::import_horse_file(p, 0); }},
    {QVB_DATA_HORSE_PAST_RUNS, [](const char *p, int) { return qv::store::imp::import_horse_file(p, 1); }},
    {QVB_DATA_SIRE, [](const char *p, int) { return qv::store::imp::import_sire_file(p); }},
    {QVB_DATA_JOCKEY, [](const char *p, int) { return qv::store::imp::import_jockey_file(p); }},
    {QVB_DATA_STABLE, [](const char *p, int) { return qv::store::imp::import_stable_file(p); }},
    {QVB_DATA_PEDIGREE, [](const char *p, int) { return qv::store::imp::import_pedigree_file(p); }},
    {QVB_DATA_COMMENT, [](const char *p, int) { return qv::store::imp::import_comment_file(p); }},
    {QVB_DATA_CODE_MASTER_FIRST + 0, qv::store::imp::import_code_master_file},
    {QVB_DATA_CODE_MASTER_FIRST + 1, qv::store::imp::import_code_master_file},
    {QVB_DATA_CODE_MASTER_FIRST + 2, qv::store::imp::import_code_master_file},
    {QVB_DATA_CODE_MASTER_FIRST + 3, qv::store::imp::import_code_master_file},
    {QVB_DATA_CODE_MASTER_FIRST + 4, qv::store::imp::import_code_master_file},
    {QVB_DATA_CODE_MASTER_FIRST + 5, qv::store::imp::import_code_master_file},
    {QVB_DATA_CODE_MASTER_LAST, qv::store::imp::import_code_master_file},
    {QVB_DATA_RACE_CARD, [](const char *p, int) { return qv::store::imp::import_race_card_file(p); }},
    {QVB_DATA_RACE_CARD_RUNNER, [](const char *p, int) { return qv::store::imp::import_race_card_runner_file(p); }},
    {QVB_DATA_RACE_RESULT, [](const char *p, int) { return qv::store::imp::import_race_result_file(p); }},
    {QVB_DATA_RUNNER_RESULT, [](const char *p, int) { return qv::store::imp::import_runner_result_file(p); }},
    {QVB_DATA_COURSE_RECORD, [](const char *p, int) { return qv::store::imp::import_course_record_file(p); }},
    {QVB_DATA_FORECAST_ODDS, [](const char *p, int k) { return qv::store::imp::import_odds_file(p, k); }},
    {QVB_DATA_FINAL_ODDS, [](const char *p, int k) { return qv::store::imp::import_odds_file(p, k); }},
    {QVB_DATA_SPECIAL_RACE, [](const char *p, int) { return qv::store::imp::import_special_race_file(p); }},
    {QVB_DATA_SPECIAL_RUNNER, [](const char *p, int) { return qv::store::imp::import_special_runner_file(p); }},
};

const Importer *importer_of(int kind)
{
    for (const Importer &i : kImporters)
        if (i.kind == kind)
            return &i;
    return nullptr;
}

// A millisecond clock for the elapsed-time report.
long long now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

namespace qv::store::imp {

bool reporting() { return state().progress != nullptr; }

int report_progress(int current, int total, const char *text)
{
    QVB_PROGRESS progress = state().progress;
    return progress ? progress(current, total, text) : 1;
}

namespace {

void report_race_to(QVB_RACEADDED to, const KeyBlock &block)
{
    if (!to)
        return;
    using layout::RaceKey;
    const qv::ConstRecord key(block.data());
    to(key.at(RaceKey::DATE), key.at(RaceKey::PLACE), key.at(RaceKey::KAI), key.at(RaceKey::KAISAI),
       key.at(RaceKey::RACE));
}

} // namespace

void report_races_added(const KeyBlock &key) { report_race_to(state().race_added, key); }

void report_held_races(bool committed)
{
    std::vector<HeldRace> races;
    races.swap(state().archive_races);
    if (committed)
        for (const HeldRace &r : races)
            report_race_to(r.to, r.key);
}

void report_committed_races(const std::vector<KeyBlock> &races)
{
    if (db_in_archive()) {
        State &s = state();
        if (s.race_added)
            for (const auto &key : races)
                s.archive_races.push_back({s.race_added, key});
        return;
    }
    for (const auto &key : races)
        report_races_added(key);
}

void reset_file_answer()
{
    int &answer = state().cached_answer;
    if (answer == 0 || answer == 2)
        answer = -1;
}

void set_plain_updates(bool plain) { state().plain_updates = plain; }
bool plain_updates() { return state().plain_updates; }

} // namespace qv::store::imp

namespace qv::store {

// The make-date rule: an older record keeps the stored row, a newer one
// replaces it; equal dates follow the cached answer, else ask once.
int decide_overwrite(int incoming, int stored)
{
    if (incoming < stored)
        return 0;
    if (incoming > stored)
        return 1;
    State &s = state();
    if (s.cached_answer >= 0)
        return kOverwrite[s.cached_answer];
    if (!s.update_answer)
        return 0; // nobody to ask: keep, and ask nothing later either
    int answer = s.update_answer(s.cached_answer);
    if (answer < 0 || answer > 3)
        answer = 2; // an answer outside 0 to 3 keeps the stored row for this file
    s.cached_answer = answer;
    return kOverwrite[answer];
}

} // namespace qv::store

using namespace qv::store;

extern "C" {

int QVB_register(int kind, const char *path, QVB_PROGRESS progress, QVB_RACEADDED race_added)
{
    return qv::store::guarded(QVB_ERR_SQL, -1, [&]() -> int {
        state().progress = progress;
        state().race_added = race_added;
        if (!db_is_connected()) {
            db_set_last_error(QVB_ERR_NOT_CONNECTED);
            return -1;
        }
        return QVB_set_DBdata(path, kind) == 1 ? 0 : -1;
    });
}

int QVB_set_DBdata(const char *path, int kind)
{
    return qv::store::guarded(QVB_ERR_SQL, 0, [&]() -> int {
        // Every call says how it went: 0 after a success, never an older code.
        db_set_last_error(0);
        const Importer *imp = importer_of(kind);
        if (!imp) {
            db_set_last_error(QVB_ERR_KIND);
            return 0;
        }
        if (!path) {
            db_set_last_error(QVB_ERR_OPEN_DATA);
            return 0;
        }
        long long start = now_ms();
        if (imp->run(path, kind) != 1) {
            if (db_last_error() == 0)
                db_set_last_error(QVB_ERR_SQL); // a failure always has its code
            return 0;
        }
        // A lookup that failed inside a successful file (a sire code not
        // found, ...) leaves no error behind the success.
        db_set_last_error(0);
        char text[260];
        std::snprintf(text, sizeof text, "所要時間%d[msec]", static_cast<int>(now_ms() - start));
        qv::store::imp::report_progress(0, 0, text);
        return 1;
    });
}

int QVB_begin_archive(void)
{
    return qv::store::guarded(QVB_ERR_SQL, -1, [&]() -> int {
        db_set_last_error(0);
        int r = db_begin_archive([](int waited_ms) { qv::store::imp::report_write_wait(waited_ms, 0); });
        return r == DB_OK ? 0 : -1;
    });
}

int QVB_end_archive(int commit)
{
    return qv::store::guarded(QVB_ERR_SQL, -1, [&]() -> int {
        if (commit == 1)
            db_set_last_error(0);
        const bool in = db_in_archive();
        const bool done = db_end_archive(commit == 1) == DB_OK;
        // The caller hears of the archive's races once they are committed.
        qv::store::imp::report_held_races(in && done && commit == 1);
        return done ? 0 : -1;
    });
}

QVB_UPDATEANSWER QVB_SetUpdateAnswer(QVB_UPDATEANSWER answer)
{
    state().update_answer = answer;
    state().cached_answer = -1;
    return answer;
}

} // extern "C"
