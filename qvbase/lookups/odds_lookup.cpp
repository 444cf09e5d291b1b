// The stored odds of a race, the odds lists ordered by popularity, and the
// predicted win odds as numbers.
#include "qvbase/lookups/column_maps.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace qv::base {

namespace {

using od = qv::base::rec::oddsrec;
using oi = qv::base::rec::oddsitemrec;
using ov = qv::base::rec::winoddsvalue;

constexpr int kPredicted = QVB_QUERY_FORECAST_ODDS, kFinal = QVB_QUERY_FINAL_ODDS;

// The value by which a mark ("*") sorts, after every number of odds.
constexpr int kMarkValue = 100000;
// The predicted win odds of a mark and of a horse without odds.
constexpr int kMarkOdds = 500, kNoOdds = 100000;

void *fetch_odds(const char *race_code, int kind, const char *progress)
{
    if (!valid_race_code(race_code))
        return alloc_data(od::kSize, 0);
    FetchPlan plan = plan_of(kind, od::kSize, maps::kOddsColumns);
    plan.progress = progress;
    plan.block_fill = '\0';
    plan.filler = od::MKDATE;
    return fetch_records(plan, "racecd=" + std::string(race_code, 12));
}

// No odds: a blank, "-" (none) or "/" (scratched) first.
bool no_odds(char first) { return first == ' ' || first == '-' || first == '/' || first == '\0'; }

struct Entry {
    int value;
    std::array<char, oi::kSize> bytes{};
};

// Adds the entry of one odds text unless it holds no odds. Texts 5 wide
// become 7: "00" before digits, two blanks after a mark.
void add_entry(std::vector<Entry> &entries, std::string_view text, int a, int b)
{
    if (no_odds(text[0]))
        return;
    Entry e;
    qv::Record out(e.bytes.data());
    char comb[24];
    if (b < 0)
        std::snprintf(comb, sizeof comb, "%04d", a);
    else
        std::snprintf(comb, sizeof comb, "%02d%02d", a, b);
    out.assign(oi::COMB, comb);
    if (text.size() == static_cast<std::size_t>(od::kShortWidth) && text[0] >= '0' && text[0] <= '9')
        out.assign(oi::ODDS1, std::string("00").append(text));
    else
        out.assign(oi::ODDS1, text); // a short one blank-padded
    e.value = out.byte(oi::ODDS1) == '*' ? kMarkValue : out.number(oi::ODDS1);
    entries.push_back(e);
}

} // namespace

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_odds2code_ex(const char *race_code, int flag)
{
    return qv::no_throw(
        [&]() -> void * {
            return flag ? fetch_odds(race_code, kFinal, "確定オッズ") : fetch_odds(race_code, kPredicted, "予想オッズ");
        },
        nullptr);
}

void *make_sorted_odds(const void *odds, int type)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!odds || type < 0 || type > 2)
                return nullptr;
            if (get_rec_size(odds) <= 0)
                return alloc_data(oi::kSize, 0);
            qv::ConstRecord r(static_cast<const char *>(odds));
            std::vector<Entry> entries;
            if (type == 0) {
                // Entries beyond the number of runners are not considered.
                int n = std::clamp(r.number(od::TOSU), 0, od::kHorses);
                for (int h = 1; h <= n; ++h)
                    add_entry(entries, r.inner<od::shorttext>(od::TAN, h - 1).bytes(od::shorttext::TEXT), h, -1);
            } else {
                // The texts of the pairs (1,2) .. (1,last), (2,3) ..; of the
                // brackets (1,1), (1,2) .. (8,8).
                const bool brackets = type == 1;
                const int last = brackets ? 8 : od::kHorses;
                int k = 0;
                for (int a = 1; a <= last; ++a)
                    for (int b = brackets ? a : a + 1; b <= last; ++b, ++k)
                        add_entry(entries,
                                  brackets ? r.inner<od::shorttext>(od::WAKU, k).bytes(od::shorttext::TEXT)
                                           : r.inner<od::pairtext>(od::PAIRS, k).bytes(od::pairtext::TEXT),
                                  a, b);
            }
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry &x, const Entry &y) { return x.value < y.value; });
            void *list = alloc_data(oi::kSize, static_cast<int>(entries.size()));
            if (!list)
                return nullptr;
            char *out = static_cast<char *>(list);
            for (const Entry &e : entries)
                out = std::copy(e.bytes.begin(), e.bytes.end(), out);
            return list;
        },
        nullptr);
}

void *get_yodds_tan2code(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            // Older races carry no predicted odds that mean anything.
            if (!valid_race_code(race_code) || qv::ConstRecord(race_code).bytes(qv::RaceCode::DATE) < "19991009")
                return alloc_data(ov::kSize, 0);
            qv::Block odds(fetch_odds(race_code, kPredicted, "単勝オッズ"));
            if (!odds)
                return nullptr;
            if (get_rec_size(odds.get()) <= 0)
                return alloc_data(ov::kSize, 0);
            void *values = alloc_data(ov::kSize, od::kHorses);
            if (!values)
                return nullptr;
            qv::ConstRecord race(odds.data());
            qv::Records<ov> out(values);
            for (int i = 0; i < od::kHorses; ++i) {
                qv::ConstRecord t = race.inner<od::shorttext>(od::TAN, i);
                char first = t.byte(od::shorttext::TEXT);
                // A blank text is no odds, never odds of 0.0.
                out[i].put_int32(ov::ODDS, first == '*'     ? kMarkOdds
                                           : no_odds(first) ? kNoOdds
                                                            : t.number(od::shorttext::TEXT));
            }
            return values;
        },
        nullptr);
}

} // extern "C"
