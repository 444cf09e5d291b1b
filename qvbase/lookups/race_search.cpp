// The race search over results by command: the race conditions select the
// candidates in the database; payouts, class, age class and the race's place
// in its meeting day (R 13 and 14) are tested on the records.
#include "qvbase/lookups/race_searches.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace qv::base {

namespace {

using rm = qv::base::rec::racermrec;
using cr = qv::base::rec::calendarrow;
using rcd = qv::base::rec::racecoderec;
using qv::MeetingKey;
using qv::RaceCode;

// Each element of an integer list is a number, a range a-b or an open range
// a+ of digits: nothing else may reach the unquoted items.
bool integer_list(std::string_view list)
{
    for (std::string_view item : value_items(list)) {
        if (item.empty())
            continue;
        std::size_t op = item.find_first_of("-+");
        if (op == std::string_view::npos) {
            if (!qv::all_digits(item, 9))
                return false;
        } else if (item[op] == '+') {
            if (op + 1 != item.size() || !qv::all_digits(item.substr(0, op), 9))
                return false;
        } else if (!qv::all_digits(item.substr(0, op), 9) || !qv::all_digits(item.substr(op + 1), 9)) {
            return false;
        }
    }
    return true;
}

// Race numbers as the stored two-digit texts.
std::optional<std::string> race_numbers(std::string_view list)
{
    std::string out;
    for (std::string_view item : value_items(list)) {
        if (item.empty())
            continue;
        if (!qv::all_digits(item, 2))
            return std::nullopt;
        char two[8];
        std::snprintf(two, sizeof two, "%02d", qv::leading_digits(item));
        out += (out.empty() ? "" : ":") + std::string(two);
    }
    return out;
}

// The query specification of the candidates; nothing for a command that
// selects no races or is malformed; "" and *none for a graded race without runs.
std::optional<std::string> candidate_spec(const SearchCommand &command, bool *none)
{
    std::string spec;
    if (const char *tf = command.find("TF")) {
        const char *tt = command.find("TT");
        auto date = [](const char *d) { return d && std::strlen(d) == 8 && qv::all_digits(d, 8); };
        if (!date(tf) || !date(tt))
            return std::nullopt;
        spec = std::string("negahi+>>I=") + tf + "&negahi+<<I=" + tt + "&";
        if (const char *p = command.find("P"))
            make_range_items(p, "basyocd", false, spec);
    } else if (const char *kf = command.find("KF")) {
        const char *kt = command.find("KT");
        auto key = [](const char *k) { return k && std::strlen(k) == 10 && qv::all_digits(k, 10); };
        if (!key(kf) || !key(kt))
            return std::nullopt;
        // A meeting key without its race number.
        qv::ConstRecord from(kf), to(kt);
        auto meeting = [](qv::ConstRecord key) {
            return std::string(key.bytes(MeetingKey::KAI)).append(key.bytes(MeetingKey::KAISAI));
        };
        make_range_items(from.bytes(MeetingKey::PLACE), "basyocd", false, spec);
        make_range_items(from.bytes(MeetingKey::YEAR), "ne", true, spec);
        spec += "kai+>>AK=" + meeting(from) + "&kai+<<AK=" + meeting(to) + "&";
    } else if (const char *n = command.find("N")) {
        const char *g = command.find("G");
        if (!g || !*g)
            return std::nullopt;
        qv::Block codes(get_racename_list(n, static_cast<unsigned char>(g[0]), ' '));
        if (!codes)
            return std::nullopt;
        int count = get_rec_size(codes.get());
        if (count == 0) {
            *none = true;
            return std::string();
        }
        std::vector<std::string> runs;
        for (qv::ConstRecord code : qv::Records<const rcd>(codes))
            if (valid_race_code(code.at(rcd::RACECD)))
                runs.emplace_back(code.bytes(rcd::RACECD));
        if (runs.empty()) {
            *none = true;
            return std::string();
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const char *ops = runs.size() == 1 ? "=" : i == 0 ? "+(=" : i + 1 == runs.size() ? "+O)=" : "+O=";
            spec += "racecd" + std::string(ops) + runs[i] + "&";
        }
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < command.size(); ++i) {
        std::string_view name = command.name(i), value = command.value(i);
        static const std::pair<const char *, const char *> kTextColumns[] = {
            {"C", "course"}, {"H", "pace"}, {"Z", "tenki"}, {"J", "baba"}, {"MW", "usa"}, {"US", "utisoto"},
        };
        if (name == "DF") {
            const char *dt = command.find("DT");
            if (!dt)
                continue;
            std::string range = std::string(value) + "-" + dt;
            if (!qv::all_digits(value, 9) || !qv::all_digits(dt, 9))
                return std::nullopt;
            make_range_items(range, "kyori", true, spec);
        } else if (name == "TS") {
            if (!integer_list(value))
                return std::nullopt;
            make_range_items(value, "tosu", true, spec);
        } else if (name == "B") {
            make_surface_items(value, spec);
        } else if (name == "R") {
            if (qv::leading_digits(value) > 12)
                continue; // 13 and 14 are tested on the records
            std::optional<std::string> numbers = race_numbers(value);
            if (!numbers)
                return std::nullopt;
            make_range_items(*numbers, "race", false, spec);
        } else {
            for (const auto &[key, column] : kTextColumns)
                if (name == key)
                    make_range_items(value, column, false, spec);
        }
    }
    if (!spec.empty() && spec.back() == '&')
        spec.pop_back();
    return spec;
}

// The payouts of the seven groups of a race result, as numbers: the group's
// fields and where the payout stands in each.
struct PayoutGroup {
    const char *lower, *upper;
    qv::Field pay;
    int count;
    qv::Field fields[7];
};
using qv::base::rec::bracketpayout;
using qv::base::rec::pairpayout;
using qv::base::rec::singlepayout;
using qv::base::rec::triopayout;
constexpr PayoutGroup kPayoutGroups[] = {
    {"WF", "WT", singlepayout::PAY, 3, {rm::THAI1, rm::THAI2, rm::THAI3}},
    {"PF", "PT", singlepayout::PAY, 5, {rm::HHAI1, rm::HHAI2, rm::HHAI3, rm::HHAI4, rm::HHAI5}},
    {"BF", "BT", bracketpayout::PAY, 3, {rm::WHAI1, rm::WHAI2, rm::WHAI3}},
    {"QF", "QT", pairpayout::PAY, 3, {rm::UHAI1, rm::UHAI2, rm::UHAI3}},
    {"IF",
     "IT",
     pairpayout::PAY,
     7,
     {rm::WDUHAI1, rm::WDUHAI2, rm::WDUHAI3, rm::WDUHAI4, rm::WDUHAI5, rm::WDUHAI6, rm::WDUHAI7}},
    {"UF",
     "UT",
     pairpayout::PAY,
     6,
     {rm::UTANHAI1, rm::UTANHAI2, rm::UTANHAI3, rm::UTANHAI4, rm::UTANHAI5, rm::UTANHAI6}},
    {"SF", "ST", triopayout::PAY, 3, {rm::TRENHAI1, rm::TRENHAI2, rm::TRENHAI3}},
};

bool some_payout_within(qv::ConstRecord race, const PayoutGroup &g, int lower, int upper)
{
    for (int i = 0; i < g.count; ++i) {
        int v = qv::ConstRecord(race.at(g.fields[i])).number(g.pay);
        if (v != 0 && v >= lower && v <= upper)
            return true;
    }
    return false;
}

// The allowed numbers 1 to max of a list, as bits.
unsigned allowed(std::string_view list, int max)
{
    unsigned bits = 0;
    for (std::string_view item : value_items(list))
        if (int n = qv::leading_digits(item); n >= 1 && n <= max)
            bits |= 1u << n;
    return bits;
}

// The candidates of a block: race results, or their first bytes only (every
// field the memory stage reads lies within them).
struct Candidates {
    char *data;
    int size, count;
    qv::Record operator[](int i) const { return qv::Record(data + static_cast<std::size_t>(i) * size); }
};

// The number of races with results of each meeting of the records' days,
// from the calendar: meeting code -> SEIRCNT, per date. Null on failure.
std::optional<std::map<std::string, int>> races_per_meeting(const Candidates &races)
{
    std::string first = "99999999", last = "00000000";
    for (int i = 0; i < races.count; ++i) {
        std::string date(races[i].inner<RaceCode>(rm::RACECD).bytes(RaceCode::DATE));
        first = std::min(first, date);
        last = std::max(last, date);
    }
    if (!qv::all_digits(first, 8) || !qv::all_digits(last, 8))
        return std::map<std::string, int>();
    qv::Block days(fetch_calendar("rdate+>>I=" + first + "&rdate+<<I=" + last));
    if (!days)
        return std::nullopt;
    std::map<std::string, int> counts; // date + meeting code -> count
    const qv::Field codes[3] = {cr::RACEKCODE1, cr::RACEKCODE2, cr::RACEKCODE3};
    const qv::Field seircnt[3] = {cr::SEIRCNT1, cr::SEIRCNT2, cr::SEIRCNT3};
    for (qv::ConstRecord day : qv::Records<const cr>(days)) {
        std::string date(day.bytes(cr::RDATE));
        // The first calendar row of a date decides.
        if (counts.count(date))
            continue;
        counts[date] = -1;
        for (int k = 0; k < 3; ++k)
            counts.emplace(date + std::string(day.bytes(codes[k])), day.number(seircnt[k]));
    }
    return counts;
}

// The memory stage: marks and removes the candidates (records of `size`
// bytes) that fail, then sorts by date, place and race number. Null on
// failure (the block is released).
void *filter_candidates(void *block, const SearchCommand &command, int size)
{
    Candidates races{static_cast<char *>(block), size, record_size_of(block) == size ? get_rec_size(block) : 0};
    int n = races.count;
    if (n == 0)
        return block;
    auto code_of = [&](int i) { return races[i].inner<RaceCode>(rm::RACECD); };
    std::vector<bool> keep(static_cast<std::size_t>(n), true);
    const char *r_value = command.find("R");
    int r = r_value ? qv::leading_digits(r_value) : 0;
    if (r == 13 || r == 14) {
        auto counts = races_per_meeting(races);
        if (!counts) {
            release_data(block);
            return nullptr;
        }
        for (int i = 0; i < n; ++i) {
            qv::ConstRecord code = code_of(i);
            std::string date(code.bytes(RaceCode::DATE));
            if (!counts->count(date))
                continue; // a day without a calendar row keeps its races
            auto it = counts->find(date + std::string(code.bytes(RaceCode::PLACE_DATE)));
            int s = it == counts->end() ? 0 : it->second;
            int number = code.number(RaceCode::RACE);
            if (number != (r == 13 ? s - 1 : s))
                keep[static_cast<std::size_t>(i)] = false;
        }
    }
    for (int i = 0; i < command.size(); ++i) {
        std::string_view name = command.name(i), value = command.value(i);
        std::function<bool(qv::ConstRecord)> test;
        for (const PayoutGroup &g : kPayoutGroups) {
            if (name != g.lower)
                continue;
            const char *upper = command.find(g.upper);
            if (!upper)
                break;
            std::string_view lo = value_items(value).front(), hi = value_items(upper).front();
            if (!qv::all_digits(lo, 9) || !qv::all_digits(hi, 9)) {
                release_data(block);
                return nullptr;
            }
            int lower_bound = qv::leading_digits(lo), upper_bound = qv::leading_digits(hi);
            test = [&g, lower_bound, upper_bound](qv::ConstRecord race) {
                return some_payout_within(race, g, lower_bound, upper_bound);
            };
        }
        if (name == "L") {
            unsigned classes = allowed(value, 9);
            test = [classes](qv::ConstRecord race) {
                return (classes & (1u << race_class_number(race.at(rm::JYOKEN1), race.byte(rm::GRADE)))) != 0;
            };
        } else if (name == "A") {
            unsigned ages = allowed(value, 4);
            test = [ages](qv::ConstRecord race) {
                return (ages & (1u << race_age_class_number(race.byte(rm::JYONS), race.byte(rm::NSEIGEN)))) != 0;
            };
        }
        if (!test)
            continue;
        for (int k = 0; k < n; ++k)
            if (keep[static_cast<std::size_t>(k)] && !test(races[k]))
                keep[static_cast<std::size_t>(k)] = false;
    }
    // The kept races by date, place and race number, ascending: the keys
    // side by side, so that the sort does not walk the records.
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        if (keep[static_cast<std::size_t>(i)])
            order.push_back(i);
    using Key = std::array<char, RaceCode::kSize>;
    std::vector<Key> keys(static_cast<std::size_t>(n));
    for (int i : order) {
        qv::ConstRecord code = code_of(i);
        char *key = keys[static_cast<std::size_t>(i)].data();
        for (qv::Field f : {RaceCode::DATE, RaceCode::PLACE, RaceCode::RACE}) {
            std::string_view part = code.bytes(f);
            key = std::copy(part.begin(), part.end(), key);
        }
    }
    auto less = [&](int a, int b) {
        return std::memcmp(keys[static_cast<std::size_t>(a)].data(), keys[static_cast<std::size_t>(b)].data(),
                           RaceCode::kSize) < 0;
    };
    if (!std::is_sorted(order.begin(), order.end(), less))
        std::stable_sort(order.begin(), order.end(), less);
    // Record k takes record order[k]: moved in place along the cycles of the
    // order, the dropped races last (and cut off), each record moved once.
    int kept = static_cast<int>(order.size());
    for (int i = 0; i < n; ++i)
        if (!keep[static_cast<std::size_t>(i)])
            order.push_back(i);
    auto at = [&](int k) { return races[k].data(); };
    std::vector<char> held(static_cast<std::size_t>(size));
    std::vector<bool> placed(static_cast<std::size_t>(n), false);
    for (int start = 0; start < n; ++start) {
        if (placed[static_cast<std::size_t>(start)] || order[static_cast<std::size_t>(start)] == start)
            continue;
        std::memcpy(held.data(), at(start), static_cast<std::size_t>(size));
        int k = start;
        for (int from = order[static_cast<std::size_t>(k)]; from != start; from = order[static_cast<std::size_t>(k)]) {
            std::memcpy(at(k), at(from), static_cast<std::size_t>(size));
            placed[static_cast<std::size_t>(k)] = true;
            k = from;
        }
        std::memcpy(at(k), held.data(), static_cast<std::size_t>(size));
        placed[static_cast<std::size_t>(k)] = true;
    }
    return kept < n ? cut_block(block, size, kept) : block;
}

// The fields the memory stage reads of the candidates: the race code, the
// class and age class, and the payouts of the groups the command bounds.
std::vector<qv::Field> filter_fields(const SearchCommand &command)
{
    std::vector<qv::Field> fields = {rm::RACECD, rm::JYOKEN1, rm::GRADE, rm::JYONS, rm::NSEIGEN};
    for (const PayoutGroup &g : kPayoutGroups)
        if (command.find(g.lower))
            fields.insert(fields.end(), g.fields, g.fields + g.count);
    return fields;
}

// The races of a command; with fields, only those of each record are read
// (and those the memory stage reads). Records of the first `size` bytes of a
// race result when smaller (every field read lies within them).
void *race_command_to_results(const char *text, bool laps, std::span<const qv::Field> fields = {}, int size = rm::kSize)
{
    SearchCommand command;
    if (!command.parse(text))
        return nullptr;
    bool none = false;
    std::optional<std::string> spec = candidate_spec(command, &none);
    if (!spec)
        return nullptr;
    if (none)
        return alloc_data(size, 0);
    std::vector<qv::Field> read;
    if (!fields.empty()) {
        read = filter_fields(command);
        read.insert(read.end(), fields.begin(), fields.end());
    }
    // Read in no order: the memory stage sorts them by their codes.
    void *races = fetch_race_results_of(*spec, read, nullptr, size);
    if (!races)
        return nullptr;
    races = filter_candidates(races, command, size);
    if (races && laps)
        races = add_race_laps(races);
    return races;
}

// The race codes of a command in the order of its races: the candidates read
// as short records, only as long as the code and the fields the memory stage
// tests need (the payouts lie far into a race result).
void *race_codes_of(const char *text)
{
    SearchCommand command;
    if (!command.parse(text))
        return nullptr;
    int size = rcd::kSize;
    for (const qv::Field &f : filter_fields(command))
        size = std::max(size, f.end());
    const qv::Field code[] = {rm::RACECD};
    qv::Block races(race_command_to_results(text, false, code, size));
    if (!races)
        return nullptr;
    qv::Block codes = qv::Block::alloc(rcd::kSize, races.count());
    if (!codes)
        return nullptr;
    for (int i = 0; i < races.count(); ++i)
        std::memcpy(codes.record(i), races.record(i), rcd::kSize);
    return codes.release();
}

} // namespace

void *races_of_command(const char *command, std::span<const qv::Field> fields)
{
    return no_throw([&] { return race_command_to_results(command, false, fields); }, nullptr);
}

void *race_codes_of_command(const char *command)
{
    return no_throw([&] { return race_codes_of(command); }, nullptr);
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_race2cmd(const char *command)
{
    return no_throw([&] { return race_command_to_results(command, true); }, nullptr);
}

void *get_race2cmd_nk(const char *command)
{
    return no_throw([&] { return race_command_to_results(command, false); }, nullptr);
}

} // extern "C"
