// The search run of the agent: which runners of a race card satisfy a
// condition set, in five phases (comment keywords, attributes, past results,
// interval since the last race, comments of the last race). Each run narrows
// the match flags left by the one before until they are reset.
// Private to qvcond and its tests.
#ifndef QVCOND_AGENT_SEARCH_H
#define QVCOND_AGENT_SEARCH_H

#include "qvcond/condition_file.h"
#include "qvcond/result_form.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv::cond {

// What the search asks of the lookup library; LibraryLookups is qvbase.
// Tests answer with their own.
class Lookups {
public:
    virtual ~Lookups() = default;
    // The attribute test of the target kind: 1 the runner passes.
    virtual int attribute_test(int kind, const char *runner, const Conditions &c) = 0;
    // The past-results test (entity kind 1 horse to 4 stable): 1 passes.
    virtual int results_test(const char *runner, int entity, const std::string &command,
                             const _tagRESULTCONDREC &result) = 0;
    // The runner's last five runs before the race date (runner result
    // records, newest first); null or empty when none.
    virtual qv::Block past_runs(const char *runner, int race_date) = 0;
    // The comment records (kind 0 horse, 1 jockey) of a horse in a race.
    virtual qv::Block comments(const std::string &race_code, const std::string &horse_code, int kind) = 0;
    // 1 when a keyword occurs in either comment text.
    virtual int comment_test(const void *horse, const void *jockey, const std::string &keywords) = 0;
    // The runnings of a graded race and the converter of race names.
    virtual std::vector<std::string> graded_runs(const std::string &name, char grade) = 0;
    virtual std::string converted_race_name(const std::string &name, char region) = 0;
};

class LibraryLookups : public Lookups {
public:
    int attribute_test(int kind, const char *runner, const Conditions &c) override;
    int results_test(const char *runner, int entity, const std::string &command,
                     const _tagRESULTCONDREC &result) override;
    qv::Block past_runs(const char *runner, int race_date) override;
    qv::Block comments(const std::string &race_code, const std::string &horse_code, int kind) override;
    int comment_test(const void *horse, const void *jockey, const std::string &keywords) override;
    std::vector<std::string> graded_runs(const std::string &name, char grade) override;
    std::string converted_race_name(const std::string &name, char region) override;
};

// The state of the dialog's controls that a run reads and may change.
struct SearchSettings {
    bool results = false;             // "成績の条件を加える"
    bool interval = false;            // "前走から"
    std::string interval_count = "1"; // its edit
    int interval_unit = 0;            // 0 weeks, 1 months, 2 years, 3 days
    bool comment = false;             // "前走ｺﾒﾝﾄ検索"
    std::string comment_text;         // its edit
};

// The days of one interval unit (weeks, months, years, days).
int interval_unit_days(int unit);

inline constexpr int kMaxRunners = 99;

class AgentSearch {
public:
    // card: a block of one race-card header; runners: its runner records.
    AgentSearch(qv::Block card, qv::Block runners, Lookups &lookups);

    int runner_count() const { return static_cast<int>(match_.size()); }
    const char *runner(int i) const { return runners_.record(i); }
    const char *card() const { return card_.record(0); }
    int race_date() const { return race_date_; }
    bool matches(int i) const { return match_[static_cast<std::size_t>(i)] != 0; }
    bool searched() const { return searched_; }

    // Every flag back to 1; nothing searched.
    void reset();
    // One run over the runners whose flags are 1. progress gets i + 1 while
    // runner i is handled and 0 between the phases.
    void run(Conditions *c, SearchSettings *s, const std::function<void(int)> &progress = {});

private:
    const qv::Block &past(int i);
    void comment_phase(const std::string &keywords, const std::function<void(int)> &progress);
    template <class Test> void narrow(const std::function<void(int)> &progress, Test test);

    qv::Block card_, runners_;
    Lookups &lookups_;
    int race_date_ = 0;
    bool searched_ = false;
    std::vector<int> match_;
    // Fetched on first need, kept until the dialog ends.
    std::vector<std::optional<qv::Block>> past_runs_, horse_comments_, jockey_comments_;
};

} // namespace qv::cond

#endif
