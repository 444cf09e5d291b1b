// The race-group selection's values, condition records and result rows.
#include "qvbuild/race_group.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <set>
#include <utility>

namespace qv::build {

namespace {

// Holds the choices of the race-group selection, loads and saves them in profile sections, turns
// them into search records and gathers the races found. The page types build the main record,
// while the distance, age, bet and pace values give optional ones that are absent when they
// restrict nothing. search_page() reads those optional values from the profile, not from memory,
// so they must be saved before a search to take effect. RaceGroupRows then merges results without
// repeats, sorts them and packs their codes for the caller.
constexpr const char *kDate = "Search\\Detail\\Date";
constexpr const char *kKaisai = "Search\\Detail\\Kaisai";
constexpr const char *kGrade = "Search\\Detail\\Grade";
constexpr const char *kDist = "Search\\Detail\\DistEtc";
constexpr const char *kAge = "Search\\Detail\\AgeEtc";
constexpr const char *kBet = "Search\\Detail\\BetEtc";
constexpr const char *kPace = "Search\\Detail\\PaceEtc";
// Row t belongs to pay[t] and to bit 1 << t of the check value, so the order must not change.
constexpr const char *kBetKeys[7][2] = {{"tanfrom", "tanto"},  {"fukufrom", "fukuto"}, {"wakufrom", "wakuto"},
                                        {"umafrom", "umato"},  {"widefrom", "wideto"}, {"utanfrom", "utanto"},
                                        {"srenfrom", "srento"}};
constexpr int kMaxRows = 10000;
constexpr int kAskRows = 4000;

// Refers to the caller's file name without copying it, so use it only while that string lives.
struct Profile {
    const char *section;
    const std::string &file;
    int get(const char *key, int def) const { return get_profile_int(section, key, def, file.c_str()); }
    void put(const char *key, int value) const { write_profile_int(section, key, value, file.c_str()); }
};

// A checked group writes its bits, or all of them when none is set.
int group_bits(int check, int bit, int bits, int all)
{
    // Zero stands for no restriction; record() relies on it to tell unchecked groups from checked
    // ones.
    if (!(check & bit))
        return 0;
    // Bits outside all are dropped first. With all = 7, bits 10 give 2, while bits 8 leave nothing
    // and give the full 7.
    return bits & all ? bits & all : all;
}

void load_checks(const Profile &p, PageChecks &c)
{
    c.dist = p.get("dist", 0);
    c.age = p.get("age", 0);
    c.bet = p.get("bet", 0);
    c.pace = p.get("pace", 0);
}

void save_checks(const Profile &p, const PageChecks &c)
{
    p.put("dist", c.dist);
    p.put("age", c.age);
    p.put("bet", c.bet);
    p.put("pace", c.pace);
}

} // namespace

DistValues DistValues::load(const std::string &profile)
{
    Profile p{kDist, profile};
    // The values are matched by position, so their order has to follow the struct's.
    return {p.get("check", 0), p.get("distfrom", 1000), p.get("distto", 5000), p.get("baba", 0), p.get("course", 0)};
}

void DistValues::save(const std::string &profile) const
{
    Profile p{kDist, profile};
    p.put("check", check);
    p.put("distfrom", distfrom);
    p.put("distto", distto);
    p.put("baba", baba);
    p.put("course", course);
}

std::optional<_tagZDetailRaceDistEtc> DistValues::record() const
{
    _tagZDetailRaceDistEtc r{};
    if (check & 1) {
        // The two ends may be entered either way round: 2400 and 1600 become 1600 to 2400.
        r.distfrom = std::min(distfrom, distto);
        r.distto = std::max(distfrom, distto);
    }
    r.surface = group_bits(check, 2, baba, 7);
    r.course = group_bits(check, 4, course, 63);
    // A checked group is never 0 after group_bits(), so this is reached only with all three check
    // bits clear. The distance is judged by its bit, not its values, so even a range of 0 to 0
    // makes a record.
    if (!(check & 1) && r.surface == 0 && r.course == 0)
        return std::nullopt;
    return r;
}

AgeValues AgeValues::load(const std::string &profile)
{
    Profile p{kAge, profile};
    return {p.get("check", 0), p.get("age", 0), p.get("classes", 0)};
}

void AgeValues::save(const std::string &profile) const
{
    Profile p{kAge, profile};
    p.put("check", check);
    p.put("age", age);
    p.put("classes", classes);
}

std::optional<_tagZDetailRaceAgeEtc> AgeValues::record() const
{
    _tagZDetailRaceAgeEtc r{};
    r.age = group_bits(check, 1, age, 15);
    r.raceclass = group_bits(check, 2, classes, 511);
    // Both are 0 only when neither group is checked, since a checked one without bits gets its
    // full mask.
    if (r.age == 0 && r.raceclass == 0)
        return std::nullopt;
    return r;
}

BetValues BetValues::load(const std::string &profile)
{
    Profile p{kBet, profile};
    BetValues v;
    v.check = p.get("check", 0);
    for (int t = 0; t < 7; ++t) {
        v.pay[t][0] = p.get(kBetKeys[t][0], 100);
        // The default upper end depends on the bet type; the lower end is 100 for all seven.
        v.pay[t][1] = p.get(kBetKeys[t][1], top(t));
    }
    return v;
}

void BetValues::save(const std::string &profile) const
{
    Profile p{kBet, profile};
    p.put("check", check);
    for (int t = 0; t < 7; ++t) {
        p.put(kBetKeys[t][0], pay[t][0]);
        p.put(kBetKeys[t][1], pay[t][1]);
    }
}

std::optional<_tagZDetailRaceBetEtc> BetValues::record() const
{
    // Only the low seven bits name bet types; higher bits alone make no record.
    if ((check & 127) == 0)
        return std::nullopt;
    _tagZDetailRaceBetEtc r{};
    for (int t = 0; t < 7; ++t)
        if (check & (1 << t)) {
            r.pay[t][0] = std::min(pay[t][0], pay[t][1]);
            r.pay[t][1] = std::max(pay[t][0], pay[t][1]);
        }
    return r;
}

PaceValues PaceValues::load(const std::string &profile)
{
    Profile p{kPace, profile};
    return {p.get("check", 0), p.get("pace", 0), p.get("weather", 0), p.get("cond", 0)};
}

void PaceValues::save(const std::string &profile) const
{
    Profile p{kPace, profile};
    p.put("check", check);
    p.put("pace", pace);
    p.put("weather", weather);
    p.put("cond", cond);
}

std::optional<_tagZDetailRacePaceEtc> PaceValues::record() const
{
    _tagZDetailRacePaceEtc r{};
    r.pace = group_bits(check, 1, pace, 7);
    r.weather = group_bits(check, 2, weather, 63);
    r.going = group_bits(check, 4, cond, 15);
    if (r.pace == 0 && r.weather == 0 && r.going == 0)
        return std::nullopt;
    return r;
}

DatePage DatePage::load(const std::string &profile)
{
    Profile p{kDate, profile};
    DatePage d;
    d.datefrom = p.get("datefrom", 101);
    d.dateto = p.get("dateto", 1231);
    d.place = p.get("place", kEveryCourseBit);
    d.race = p.get("race", 0);
    load_checks(p, d.checks);
    return d;
}

void DatePage::save(const std::string &profile) const
{
    Profile p{kDate, profile};
    p.put("datefrom", datefrom);
    p.put("dateto", dateto);
    p.put("place", place);
    p.put("race", race);
    save_checks(p, checks);
}

_tagZDetailRaceInfo DatePage::info() const
{
    _tagZDetailRaceInfo i{};
    // The ends are put in ascending order, so a range cannot wrap round: 1101 and 228 become 228
    // to 1101.
    i.date.fromdate = std::min(datefrom, dateto);
    i.date.todate = std::max(datefrom, dateto);
    // kEveryCourseBit overrides single course choices. Without it, bits that are not courses are
    // masked off, and an empty choice stays 0.
    i.date.place = place & kEveryCourseBit ? kAllCourses : place & kAllCourses;
    i.date.race = race;
    return i;
}

KaisaiPage KaisaiPage::load(const std::string &profile)
{
    Profile p{kKaisai, profile};
    KaisaiPage k;
    k.year = p.get("year", 0);
    k.place = p.get("place", 0);
    k.kaifrom = p.get("kaifrom", 0);
    k.nichifrom = p.get("nichifrom", 0);
    k.kaito = p.get("kaito", 8);
    k.nichito = p.get("nichito", 7);
    k.race = p.get("race", 0);
    load_checks(p, k.checks);
    return k;
}

void KaisaiPage::save(const std::string &profile) const
{
    Profile p{kKaisai, profile};
    p.put("year", year);
    p.put("place", place);
    p.put("kaifrom", kaifrom);
    p.put("nichifrom", nichifrom);
    p.put("kaito", kaito);
    p.put("nichito", nichito);
    p.put("race", race);
    save_checks(p, checks);
}

_tagZDetailRaceInfo KaisaiPage::info() const
{
    _tagZDetailRaceInfo i{};
    i.kaisai.year = year;
    // Here place is an index, unlike the bit set of DatePage: 3 becomes 8, and anything outside 0
    // to 9 becomes 0.
    i.kaisai.place = place >= 0 && place < 10 ? 1 << place : 0;
    // The stored values count from 0, the record's from 1, so the default end of 8 and 7 becomes 9
    // and 8.
    int kf = kaifrom + 1, df = nichifrom + 1, kt = kaito + 1, dt = nichito + 1;
    if (kt < kf) {
        // Each day moves with its kai, as the pair is one position. From 3/2 to 1/5 becomes 1/5 to
        // 3/2; ordering the days by themselves would change both ends.
        std::swap(kf, kt);
        std::swap(df, dt);
    } else if (kt == kf && dt < df) {
        std::swap(df, dt);
    }
    i.kaisai.fromkai = kf;
    i.kaisai.fromday = df;
    i.kaisai.tokai = kt;
    i.kaisai.today = dt;
    i.kaisai.race = race;
    return i;
}

GradePage GradePage::load(const std::string &profile)
{
    Profile p{kGrade, profile};
    GradePage g;
    g.grade = p.get("grade", 0);
    load_checks(p, g.checks);
    return g;
}

void GradePage::save(const std::string &profile) const
{
    Profile p{kGrade, profile};
    p.put("grade", grade);
    save_checks(p, checks);
}

_tagZDetailRaceInfo GradePage::info(const std::string &name) const
{
    _tagZDetailRaceInfo i{};
    // The record borrows the characters of name, so the string must stay alive and unchanged until
    // the search is done; a temporary would leave a dangling pointer.
    i.racename.name = name.c_str();
    static constexpr int kBits[3] = {256, 128, 64};
    // Indexes 0, 1, 2 map to 256, 128, 64; any other index gives 0.
    i.racename.grade = grade >= 0 && grade < 3 ? kBits[grade] : 0;
    return i;
}

std::string RaceGroupRows::Row::date_text() const
{
    // The date is a single integer, year * 10000 + month * 100 + day, taken apart by division.
    return qv::format("%4d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
}

// Appends the rows whose code is not listed yet, in their given order, and returns how many. The
// set also grows with each new row, so repeats within the argument are dropped too.
int RaceGroupRows::add(const std::vector<Row> &rows)
{
    std::set<std::string> listed;
    for (const Row &r : rows_)
        listed.insert(r.code);
    int added = 0;
    for (const Row &r : rows)
        if (listed.insert(r.code).second) {
            rows_.push_back(r);
            ++added;
        }
    return added;
}

void RaceGroupRows::remove(int index)
{
    if (index >= 0 && index < static_cast<int>(rows_.size()))
        rows_.erase(rows_.begin() + index);
}

// Each call reverses that column's direction before sorting, and each column remembers its own.
// Any column but 0 sorts by name, comparing bytes. The sort is stable, so sorting by name and then
// by date keeps the names in order within one date.
void RaceGroupRows::sort(int column)
{
    bool &ascending = column == 0 ? date_ascending_ : name_ascending_;
    ascending = !ascending;
    auto less = [&](const Row &a, const Row &b) { return column == 0 ? a.date < b.date : a.name < b.name; };
    // Descending swaps the arguments rather than negating less, which would call equal rows
    // smaller than each other and break the sort's ordering rule.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&](const Row &a, const Row &b) { return ascending ? less(a, b) : less(b, a); });
}

std::string RaceGroupRows::count_label() const { return qv::format("%d件 ", static_cast<int>(rows_.size())); }

// The limits themselves belong to the milder answer: 4000 rows are handed over, 4001 to 10000 ask
// first, 10001 are refused.
RaceGroupRows::Handover RaceGroupRows::handover() const
{
    const auto n = static_cast<int>(rows_.size());
    if (n > kMaxRows)
        return Handover::refuse;
    if (n > kAskRows)
        return Handover::ask;
    return Handover::hand;
}

// Codes stand in fields of 12 bytes without separators, so row i starts at 12 * i and three rows
// make 36 bytes. Longer codes are cut and shorter ones padded with blanks to keep that spacing.
std::string RaceGroupRows::codes() const
{
    std::string out;
    out.reserve(rows_.size() * 12);
    for (const Row &r : rows_) {
        std::string c = r.code.substr(0, 12);
        c.resize(12, ' ');
        out += c;
    }
    return out;
}

// Returns -1 when the parameters or the search fail, 0 when nothing is found, else the search's
// count. rows is emptied first, so old results do not survive a failure.
int search_page(ZSearchDetailRace &search, int kind, const _tagZDetailRaceInfo &info, const PageChecks &checks,
                const std::string &profile, std::vector<RaceGroupRows::Row> &rows)
{
    rows.clear();
    std::optional<_tagZDetailRaceDistEtc> dist;
    std::optional<_tagZDetailRaceAgeEtc> age;
    std::optional<_tagZDetailRaceBetEtc> bet;
    std::optional<_tagZDetailRacePaceEtc> pace;
    if (checks.dist)
        dist = DistValues::load(profile).record();
    if (checks.age)
        age = AgeValues::load(profile).record();
    if (checks.bet)
        bet = BetValues::load(profile).record();
    if (checks.pace)
        pace = PaceValues::load(profile).record();
    // A checked group without a record is passed as null, just like an unchecked one. The records
    // are locals of this function, so the pointers stay valid through search() and the reading of
    // the results.
    if (search.setparam(kind, &info, dist ? &*dist : nullptr, age ? &*age : nullptr, bet ? &*bet : nullptr,
                        pace ? &*pace : nullptr, 0, 0) < 0)
        return -1;
    const int found = search.search();
    if (found <= 0)
        return found < 0 ? -1 : 0;
    // The end is the first null result, not the count in found.
    for (int i = 0;; ++i) {
        ZRaceList *row = search.result(i);
        if (!row)
            break;
        rows.push_back({row->getcode(), row->getdate(), row->getname()});
    }
    return found;
}

} // namespace qv::build
