// The data of one race that the pages show, gathered before its first page: the
// race card, its runners, the predicted odds (or a blank odds record), each
// runner's last five runs, horse record and the two texts on its previous run,
// and the statistics counted from the horse's earlier runs.
#include "qvpaper/race_data.h"

#include "qvbase/qvbase.h"

#include <string>

namespace qv::paper {

namespace {

using rd = rec::racedrec;
using dh = rec::racedhrec;
using rh = rec::racerhrec;
using od = rec::oddsrec;
using cm = rec::commentrec;

// Copies the field into a string of its own, which gives the lookup functions the terminating NUL
// that c_str() promises.
std::string field_string(ConstRecord r, Field f) { return std::string(r.bytes(f)); }

} // namespace

// Sorts one run into style 1 to 4 from the number of runners n and the positions at four corners,
// or 0 when none can be told. A zero corner counts as unknown.
int running_style(int n, int c1, int c2, int c3, int c4)
{
    int c[4] = {c1, c2, c3, c4};
    for (int &v : c) {
        // Values above 40 are reduced by 40, so 43 is read as 3. Whatever is still above 28 makes
        // the whole run unusable: 35 and 40 both give 0.
        if (v > 40)
            v -= 40;
        if (v > 28)
            return 0;
    }
    if (c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0)
        return 0; // no corner known: no style rather than 先 for every run
    // below asks whether at least one value is under the limit, at_most whether no value exceeds
    // it.
    auto below = [&](int limit, std::initializer_list<int> vs) {
        for (int v : vs)
            if (v < limit)
                return true;
        return false;
    };
    auto at_most = [&](int limit, std::initializer_list<int> vs) {
        for (int v : vs)
            if (v > limit)
                return false;
        return true;
    };
    // Without a first corner only the third and fourth are judged. Otherwise the second to fourth
    // are, and the first serves just as the test here.
    if (c[0] == 0) {
        int a = c[2], b = c[3];
        if (a == 1 && b == 1)
            return 1;
        if ((at_most(2, {a, b}) && n <= 7) || (at_most(3, {a, b}) && n >= 8 && n <= 12) ||
            (at_most(4, {a, b}) && n >= 13))
            return 2;
        // In a field of up to 7, style 4 needs every judged corner at the last position: with n =
        // 7, corners 7 and 7 give 4, while 7 and 6 give 3.
        if (n <= 7)
            return below(n, {a, b}) ? 3 : 4;
        if (b <= n / 2)
            return 3;
        int margin = n <= 12 ? 2 : n <= 16 ? 3 : 4;
        return a < n - margin ? 3 : 4;
    }
    int a = c[1], b = c[2], d = c[3];
    if (a == 1 && b == 1 && d == 1)
        return 1;
    if ((at_most(2, {a, b, d}) && n <= 7) || (at_most(3, {a, b, d}) && n >= 8 && n <= 12) ||
        (at_most(4, {a, b, d}) && n >= 13))
        return 2;
    if (n <= 7)
        return below(n, {a, b, d}) ? 3 : 4;
    if (d <= n / 2)
        return 3;
    // Reached when the last corner lies in the rear half. With n = 16 the margin is 3 and the
    // limit 13: second and third corners 14 and 12 give 3, but 14 and 13 give 4.
    int margin = n <= 12 ? 2 : n <= 16 ? 3 : 4;
    return below(n - margin, {a, b}) ? 3 : 4;
}

Block blank_odds(ConstRecord card)
{
    Block block = Block::alloc(od::kSize, 1);
    if (!block)
        return block;
    Record o(block.record(0));
    o.copy(od::HEAD, card, od::HEAD);
    o.put(od::YMFLG, "0");
    o.put(od::MTIME, "0000");
    o.copy(od::TOSU, card, rd::TOSU);
    o.copy(od::RESERVE2, card, rd::TRITOS);
    o.put(od::TAN, std::string(od::TAN.width, '-'));
    o.put(od::WAKU, std::string(od::WAKU.width, '-'));
    o.put(od::PAIRS, std::string(od::PAIRS.width, '-'));
    o.put(od::MKDATE, "00000000");
    return block;
}

// Returns the object to its empty state. collect calls it first and on each failure, so a refused
// race leaves no partial data and the object can be used again.
void RaceData::release()
{
    card_.reset();
    runners_.reset();
    odds_.reset();
    rows_ = {};
    tosu_ = date_ = distance_ = 0;
    surface_ = ' ';
}

int RaceData::collect(const char *race_code)
{
    release();
    if (!race_code)
        return -1;
    card_.reset(get_denma2code(race_code));
    if (Records<const rd>(card_).empty()) {
        release();
        return -1;
    }
    ConstRecord card = race();
    ConstRecord code = card.inner<RaceCode>(rd::RACECD);
    const std::string date = field_string(code, RaceCode::DATE);
    // The date, distance and surface must be set before the loops below, because count_runs
    // compares earlier runs with them.
    date_ = code.number(RaceCode::DATE);
    distance_ = card.number(rd::KYORI);
    surface_ = card.byte(rd::SHIBADA);

    runners_.reset(get_denmah2code(race_code, nullptr));
    if (Records<const dh>(runners_).empty()) {
        release();
        return -1;
    }
    odds_.reset(get_odds2code_ex(race_code, 0));
    if (Records<const od>(odds_).empty()) {
        // Missing odds do not refuse the race, unlike a missing card or missing runners; only a
        // failed allocation does.
        odds_ = blank_odds(card);
        if (!odds_) {
            release();
            return -1;
        }
    }
    tosu_ = card.number(rd::TOSU);
    // A card whose runner count reads as no runner (a damaged or tampered
    // row) would print a page without a runner: the race is refused, and
    // the print job says the data is missing.
    if (rows() == 0) {
        release();
        return -1;
    }

    const int n = runner_records();
    for (int i = 0; i < n; ++i) {
        std::string horse = field_string(*runner(i + 1), dh::UMACD);
        rows_[i].runs.reset(get_uma_race5(horse.c_str(), date.c_str(), kLastRuns));
        // A null block refuses the race, but a block without records passes: such a horse is
        // skipped when the comments are fetched.
        if (!rows_[i].runs) {
            release();
            return -1;
        }
    }
    for (int i = 0; i < n; ++i) {
        std::string horse = field_string(*runner(i + 1), dh::UMACD);
        Row &row = rows_[i];
        row.horse.reset(get_uma2code(horse.c_str()));
        if (!row.horse) {
            release();
            return -1;
        }
        count_runs(row, horse.c_str());
    }
    for (int i = 0; i < n; ++i) {
        Row &row = rows_[i];
        Records<const rh> runs(row.runs);
        if (runs.empty())
            continue;
        std::string horse = field_string(*runner(i + 1), dh::UMACD);
        // The first of the last runs names the race whose two texts are looked up for this horse.
        std::string previous = field_string(runs[0], rh::RACECD);
        for (int kind = 0; kind < 2; ++kind) {
            Block text(get_comment2code(previous.c_str(), horse.c_str(), kind));
            // Anything but exactly one record leaves the slot empty, and comment then returns
            // nothing.
            if (Records<const cm>(text).size() == 1)
                row.comments[kind] = std::move(text);
        }
    }
    return 0;
}

// Adds the horse's earlier runs to the row's tables. A run may count in several: by place, by
// course, under this race's own conditions and by style.
void RaceData::count_runs(Row &row, const char *horse_code)
{
    Block all(get_uma_race2code(horse_code));
    for (ConstRecord run : Records<const rh>(all)) {
        ConstRecord code = run.inner<RaceCode>(rh::RACECD);
        int place = code.number(RaceCode::PLACE);
        int order = run.number(rh::CYAKJUN);
        // Runs on or after the race's date are left out, as are those without a finishing order.
        // The place tests also keep the index below within 0 to 9.
        if (code.number(RaceCode::DATE) >= date_ || !code.digits(RaceCode::PLACE) || place > 9 || order < 1)
            continue;
        // Order 1 goes to column 0; orders from kOrders upwards share the last column.
        int column = std::min(order, kOrders) - 1;
        ++row.place[place][column];
        char surface = run.byte(rh::SHIBADA);
        char direction = run.byte(rh::USA);
        // Categories 0 to 2 are surface '1' by direction, 3 and 4 surface '0'. Other combinations
        // stay at -1 and are not counted by category.
        int category = -1;
        if (surface == '0')
            category = direction == '0' ? 3 : direction == '1' ? 4 : -1;
        else if (surface == '1')
            category = direction == '0' ? 0 : direction == '1' ? 1 : direction == '2' ? 2 : -1;
        if (category >= 0)
            ++row.course[category][column];
        // Column set 5 is independent of the category: a run on this race's surface and distance
        // counts here as well.
        if (surface == surface_ && run.number(rh::KYORI) == distance_)
            ++row.course[5][column];
        // Only first and second places count towards the styles. Style 0 is skipped, and style 3
        // lands at index 2.
        if (order <= 2) {
            int style = running_style(run.number(rh::TOSU), run.number(rh::TUKA1), run.number(rh::TUKA2),
                                      run.number(rh::TUKA3), run.number(rh::TUKA4));
            if (style >= 1 && style <= kStyles)
                ++row.style[style - 1];
        }
    }
}

// The smaller of the card's runner count and the records present, held within 0 to kMaxRows; a
// card count of 0 gives 0, which makes collect refuse the race.
int RaceData::rows() const { return std::clamp(std::min(tosu_, runner_records()), 0, kMaxRows); }

const RaceData::Row *RaceData::row(int r) const
{
    // Rows are numbered from 1 for callers and stored from 0. The bound is the number of runner
    // records, which may exceed rows().
    return r >= 1 && r <= runner_records() ? &rows_[static_cast<std::size_t>(r - 1)] : nullptr;
}

std::optional<ConstRecord> RaceData::runner(int r) const
{
    if (r < 1 || r > runner_records())
        return std::nullopt;
    return ConstRecord(runners_.record(r - 1));
}

Records<const rec::racerhrec> RaceData::last_runs(int r) const
{
    const Row *p = row(r);
    return Records<const rh>(p ? p->runs.get() : nullptr);
}

std::optional<ConstRecord> RaceData::horse(int r) const
{
    const Row *p = row(r);
    if (!p)
        return std::nullopt;
    Records<const rec::qvbumarec> horses(p->horse);
    if (horses.empty())
        return std::nullopt;
    return horses[0];
}

std::optional<ConstRecord> RaceData::comment(int r, int kind) const
{
    const Row *p = row(r);
    if (!p || kind < 0 || kind > 1 || !p->comments[static_cast<std::size_t>(kind)])
        return std::nullopt;
    return ConstRecord(p->comments[static_cast<std::size_t>(kind)].record(0));
}

// The row counts from 1 but place and order index the tables directly: place_count(3, 5, 0) is how
// often runner 3 finished first at place 5. Arguments out of range give 0.
int RaceData::place_count(int r, int place, int order) const
{
    const Row *p = row(r);
    return p && place >= 0 && place < kPlaces && order >= 0 && order < kOrders ? p->place[place][order] : 0;
}

int RaceData::course_count(int r, int category, int order) const
{
    const Row *p = row(r);
    return p && category >= 0 && category < kCategories && order >= 0 && order < kOrders ? p->course[category][order]
                                                                                         : 0;
}

// style is one less than the value of running_style, so 0 asks for style 1.
int RaceData::style_count(int r, int style) const
{
    const Row *p = row(r);
    return p && style >= 0 && style < kStyles ? p->style[style] : 0;
}

// Counts the filled comment slots, at most two for a runner, over the runner records rather than
// rows().
int RaceData::comment_total() const
{
    int total = 0;
    for (int r = 1; r <= runner_records(); ++r)
        for (int kind = 0; kind < 2; ++kind)
            total += comment(r, kind) ? 1 : 0;
    return total;
}

} // namespace qv::paper
