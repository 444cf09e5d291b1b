// The five phases of the agent's search run, and the lookups of qvbase it
// runs them with.
#include "qvcond/agent_search.h"

#include "qvbase/qvbase.h"
#include "qvcond/command_builder.h"

#include <cstring>

namespace qv::cond {

using rd = qv::base::rec::racedrec;
using dh = qv::base::rec::racedhrec;
using rh = qv::base::rec::racerhrec;
using qv::RaceCode;
using rec::resultcond;

namespace {

// The keywords as the comment test takes them: every full-width blank a
// blank, the leading blanks gone, at most 80 bytes.
std::string keyword_text(std::string_view typed)
{
    std::string out;
    const char *p = typed.data(), *end = p + typed.size();
    // Steps by whole characters: in CP932 0x81 can also be the second byte of a character, so a
    // plain byte search for 81 40 could match across two characters.
    while (p < end) {
        std::size_t n = qv::cp932_char_len(p, end);
        if (n == 2 && p[0] == '\x81' && p[1] == '\x40')
            out += ' ';
        else
            out.append(p, n);
        p += n;
    }
    // Text of blanks alone finds no other character and is erased whole; run() takes the empty
    // result as no comment search. Trailing blanks stay.
    out.erase(0, out.find_first_not_of(' ') == std::string::npos ? out.size() : out.find_first_not_of(' '));
    // Cut last, so the limit counts the bytes left after full-width blanks have shrunk from two
    // bytes to one.
    return qv::cp932_cut(out, rec::kKeywordBytes);
}

std::string code_of(const char *record, Field f) { return std::string(qv::ConstRecord(record).bytes(f)); }

// The date of a runner result's race code.
int run_date(const char *run) { return qv::ConstRecord(run).inner<RaceCode>(rh::RACECD).number(RaceCode::DATE); }

} // namespace

// Months and years have fixed lengths, so 2 months are 60 days whatever the calendar says. A unit
// outside 0 to 3 gives 0 days.
int interval_unit_days(int unit)
{
    static const int kDays[] = {7, 30, 365, 1};
    return unit >= 0 && unit < 4 ? kDays[unit] : 0;
}

// ---- The lookups of qvbase ---------------------------------------------------------------

int LibraryLookups::attribute_test(int kind, const char *runner, const Conditions &c)
{
    switch (kind) {
    case kSire: return get_denmah_sire2cmd(runner, &c.sire);
    case kJockey: return get_denmah_jockey2cmd(runner, &c.jockey);
    case kStable: return get_denmah_stable2cmd(runner, &c.stable);
    default: return get_denh_uma2cmd(runner, &c.horse);
    }
}

// entity counts from 1 while the target kind counts from 0; run() passes kind + 1.
int LibraryLookups::results_test(const char *runner, int entity, const std::string &command,
                                 const _tagRESULTCONDREC &result)
{
    return get_denmah_race2cmd(runner, entity, command.c_str(), &result);
}

qv::Block LibraryLookups::past_runs(const char *runner, int race_date)
{
    return qv::Block(get_uma_race5(code_of(runner, dh::UMACD).c_str(), std::to_string(race_date).c_str(), 5));
}

qv::Block LibraryLookups::comments(const std::string &race_code, const std::string &horse_code, int kind)
{
    return qv::Block(get_comment2code(race_code.c_str(), horse_code.c_str(), kind));
}

int LibraryLookups::comment_test(const void *horse, const void *jockey, const std::string &keywords)
{
    return is_str2comment(horse, jockey, keywords.c_str(), 0);
}

std::vector<std::string> LibraryLookups::graded_runs(const std::string &name, char grade)
{
    using qv::base::rec::racecoderec;
    std::vector<std::string> codes;
    qv::Block b(get_racename_list(name.c_str(), grade, ' '));
    // The codes are copied into strings because the block lasts only as long as this function.
    for (qv::ConstRecord r : qv::Records<const racecoderec>(b))
        codes.emplace_back(r.bytes(racecoderec::RACECD));
    return codes;
}

std::string LibraryLookups::converted_race_name(const std::string &name, char region)
{
    return library_race_name(name, region);
}

// ---- The search run ---------------------------------------------------------------------

AgentSearch::AgentSearch(qv::Block card, qv::Block runners, Lookups &lookups)
    : card_(std::move(card)), runners_(std::move(runners)), lookups_(lookups)
{
    // The flags and the three caches get the same size, so an index below runner_count() fits them
    // all. Runners beyond kMaxRunners are neither searched nor listed.
    int n = std::min(runners_.count(), kMaxRunners);
    match_.assign(static_cast<std::size_t>(n), 1);
    past_runs_.resize(static_cast<std::size_t>(n));
    horse_comments_.resize(static_cast<std::size_t>(n));
    jockey_comments_.resize(static_cast<std::size_t>(n));
    // Without a card record the race date stays 0.
    if (card_ && card_.count() > 0)
        race_date_ = qv::ConstRecord(card_.data()).inner<RaceCode>(rd::RACECD).number(RaceCode::DATE);
}

// The fetched runs and comments are kept: they depend on the runner and the race date, not on the
// conditions, so the next run can use them again.
void AgentSearch::reset()
{
    std::fill(match_.begin(), match_.end(), 1);
    searched_ = false;
}

const qv::Block &AgentSearch::past(int i)
{
    // The optional tells "not asked yet" from "asked, nothing found": a runner without past runs
    // holds an empty block and is not looked up again.
    std::optional<qv::Block> &held = past_runs_[static_cast<std::size_t>(i)];
    if (!held)
        held = lookups_.past_runs(runner(i), race_date_);
    return *held;
}

// Flags only go from 1 to 0 here. A runner already dropped is not tested again, though progress
// still counts it, and a test result other than 1 drops the runner. Flags 1, 0, 1 with a test that
// passes only the third become 0, 0, 1.
template <class Test> void AgentSearch::narrow(const std::function<void(int)> &progress, Test test)
{
    for (int i = 0; i < runner_count(); ++i) {
        if (progress)
            progress(i + 1);
        int &flag = match_[static_cast<std::size_t>(i)];
        if (flag == 1)
            flag = test(i) == 1 ? 1 : 0;
    }
    if (progress)
        progress(0);
}

// Both arguments may be changed: keywords are normalised, and a comment or interval setting
// without a usable value is switched off. The caller has to show the state again afterwards.
void AgentSearch::run(Conditions *c, SearchSettings *s, const std::function<void(int)> &progress)
{
    // 1. The keywords of the comment search.
    if (s->comment) {
        std::string keywords = keyword_text(s->comment_text);
        if (keywords.empty()) {
            s->comment = false;
            c->set_keywords("");
        } else {
            // The comment phase reads the keywords back from the conditions, so they must be
            // stored here first.
            c->set_keywords(keywords);
        }
    }

    // 2. The attributes of the target kind, unless its record sets nothing.
    const int kind = c->target_kind;
    if (!rec::all_zero(c->attribute(kind), Conditions::attribute_size(kind)))
        narrow(progress, [&](int i) { return lookups_.attribute_test(kind, runner(i), *c); });

    // 3. The past results.
    if (s->results) {
        char *result = c->result.bytes;
        // Replacement works in the caller's own result record and has to come before the builder,
        // which makes the commands from that record.
        if (qv::ConstRecord(result).int32(resultcond::REPLACE) != 0)
            replace_by_card(result, card(), [&](const std::string &name, char region) {
                return lookups_.converted_race_name(name, region);
            });
        CommandBuilder builder(result, kind, race_date_);
        // This part is the same for all runners and is built once. The date part is too, unless it
        // depends on each runner's own past races.
        const std::string other = builder.other_part();
        const bool per_runner = builder.date_per_runner();
        const std::string shared =
            per_runner ? std::string() : builder.date_part([&](const std::string &name, char grade) {
                return lookups_.graded_runs(name, grade);
            });
        for (int i = 0; i < runner_count(); ++i) {
            if (progress)
                progress(i + 1);
            int &flag = match_[static_cast<std::size_t>(i)];
            // Skipped before past(), so no runs are fetched for a runner already dropped.
            if (flag != 1)
                continue;
            std::string date = shared;
            if (per_runner) {
                std::vector<std::string> codes;
                const qv::Block &runs = past(i);
                // A null block leaves the list of codes empty.
                for (int k = 0; runs && k < runs.count(); ++k)
                    codes.push_back(code_of(runs.record(k), rh::RACECD));
                date = builder.runner_date_part(codes);
            }
            std::string command = date + other;
            // An empty command leaves the flag: the finish part alone selects
            // no runs.
            if (!command.empty())
                flag = lookups_.results_test(runner(i), kind + 1, command, c->result) == 1 ? 1 : 0;
        }
        if (progress)
            progress(0);
    }

    // 4. The interval since the last race.
    if (s->interval) {
        int n = s->interval_count.empty() ? 0 : qv::to_int(s->interval_count);
        // Widened before multiplying, since a large typed count times 365 would overflow an int. A
        // count of 2 with unit 0 gives 14 days.
        long long days = static_cast<long long>(n) * interval_unit_days(s->interval_unit);
        // The phase still runs with a limit of 0 days, so runners without a past run are dropped
        // even then.
        if (n <= 0) {
            s->interval = false;
            qv::Record result(c->result.bytes);
            result.put_int32(resultcond::INTERVAL_UNIT, 0);
            result.put_int32(resultcond::INTERVAL_COUNT, 0);
            days = 0;
        }
        const int today = ut2jd(race_date_);
        narrow(progress, [&](int i) {
            const qv::Block &runs = past(i);
            if (!runs || runs.count() == 0)
                return 0;
            // Record 0 is the newest run. Day numbers are subtracted, so month and year ends need
            // no care: with a limit of 14, a last run 14 days ago passes and one 13 days ago does
            // not.
            return static_cast<long long>(today) - ut2jd(run_date(runs.record(0))) >= days ? 1 : 0;
        });
    }

    // 5. The comments of the last race.
    if (s->comment)
        comment_phase(c->keyword_text(), progress);

    // Until this is set, rows() shows no runner as selected, although the flags start at 1.
    searched_ = true;
}

void AgentSearch::comment_phase(const std::string &keywords, const std::function<void(int)> &progress)
{
    narrow(progress, [&](int i) {
        const qv::Block &runs = past(i);
        if (!runs || runs.count() == 0)
            return 0;
        const std::string race = code_of(runs.record(0), rh::RACECD);
        const std::string horse = code_of(runner(i), dh::UMACD);
        // Caching by runner index alone is enough, because a runner's horse and newest past race
        // stay the same for the life of this object. New keywords are tested against the same
        // blocks.
        std::optional<qv::Block> &h = horse_comments_[static_cast<std::size_t>(i)];
        std::optional<qv::Block> &j = jockey_comments_[static_cast<std::size_t>(i)];
        if (!h)
            h = lookups_.comments(race, horse, 0);
        // The jockey's comments are also looked up by the horse's code; only the kind differs.
        if (!j)
            j = lookups_.comments(race, horse, 1);
        return lookups_.comment_test(h->get(), j->get(), keywords);
    });
}

} // namespace qv::cond
