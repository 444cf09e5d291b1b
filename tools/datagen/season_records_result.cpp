// Result records of the season: race results 1 (kind 4) and 2 (kind 8) and
// course records (kind 99), with their writers. The race and runner fields a
// result shares with the race card are copied from the card's record, so the
// two always agree.
#include "tools/datagen/datagen.h"

#include "qvstore/import/layouts/result.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace qv::datagen {

namespace {

// Formats one int, so the format must hold exactly one int conversion. Text beyond the 31
// characters that fit in the buffer is cut off by snprintf.
std::string printed(const char *format, int v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A time in tenths of a second as the data files write it: m ss t.
std::string race_time(int tenths)
{
    // Keeps one minute digit so the text stays four characters wide: 943 tenths gives 1 minute, 34
    // seconds and 3 tenths, written "1343".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d%02d%d", tenths / 600 % 10, tenths / 10 % 60, tenths % 10);
    return buf;
}

// Inverse of race_time: "1343" gives 600 + 340 + 3 = 943. A field that is blank in part or not
// four characters long gives 0, which callers take as no time. The characters are otherwise
// assumed to be digits.
int tenths_of(std::string_view time4)
{
    if (time4.size() != 4 || time4.find(' ') != std::string_view::npos)
        return 0;
    return (time4[0] - '0') * 600 + ((time4[1] - '0') * 10 + (time4[2] - '0')) * 10 + (time4[3] - '0');
}

// Copies every column field the two records' layouts share by name and width.
void copy_shared_fields(Record &to, const Record &from, std::initializer_list<std::string_view> except)
{
    // The destination's layout drives the copy, so source fields it lacks are passed over and
    // destination fields without a match keep what they had.
    for (const layout::Field &f : to.layout().fields) {
        if (!layout::is_column(f.conv) || std::find(except.begin(), except.end(), f.name) != except.end())
            continue;
        const layout::Field *g = layout::find_field(from.layout(), f.name);
        // The bytes are moved as they stand, without padding or conversion, so a field of the same
        // name but another width is skipped.
        if (g && g->width == f.width && layout::is_column(g->conv))
            to.assign(f, from.field(f.name));
    }
}

// Some runner must have this finish, because the search result is dereferenced directly. The
// reference points into r.runners and lasts only as long as the race does.
const Runner &by_place(const Race &r, int place)
{
    return *std::find_if(r.runners.begin(), r.runners.end(), [place](const Runner &u) { return u.finish == place; });
}

// Entry k of the list goes to block k, so the list may not be longer than the layout has blocks of
// that name. The numbers are run together without a separator: 3 and 12 under "%02d" become
// "0312", while 3 and 8 under "%d" become "38".
void put_payouts(Record &rec, const char *block, const std::vector<Payout> &list, const char *numbers_format,
                 int yen_max, bool popularity)
{
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Payout &p = list[k];
        std::string numbers;
        for (int n : p.numbers)
            numbers += printed(numbers_format, n);
        BlockRef b = rec.block(block, static_cast<int>(k));
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address. Amounts above yen_max are written as yen_max.
        b.text(block == std::string_view("bracket") ? "waku" : "uma", numbers).num("yen", std::min(p.yen, yen_max));
        if (popularity)
            b.num("ninki", p.popularity);
    }
}

// Laps of 200 metres (the first one shorter for odd distances) summing to
// the winner's time, and the order of the runners at each of four corners.
void put_running(Record &rec, const Race &r)
{
    const Runner &winner = by_place(r, 1);
    // Rounds up, so 1700 metres gives 1899 / 200 = 9 laps. The distance must be positive, since
    // laps is a divisor below.
    const int laps = std::min((r.distance + 199) / 200, 18);
    // The draws depend on the winner's own seed alone, so the laps come out the same whatever
    // other records are written before this one.
    Rng rng(winner.detail_seed ^ 0x1A9Bull);
    std::string rtime;
    int left = winner.time;
    for (int i = 0; i < laps; ++i) {
        // Each lap takes an even share of the time still left, varied by up to 6 tenths, and the
        // last takes the remainder so that the sum comes out. With 943 tenths over 8 laps the
        // first is 117 before the variation. The clamp keeps each lap to three digits.
        int lap = std::clamp(i + 1 == laps ? left : left / (laps - i) + rng.uniform(-6, 6), 0, 999);
        left -= lap;
        rtime += printed("%03d", lap);
    }
    rec.text("RTIME", rtime);
    char head[32];
    // The 4F figure is four average laps, not a sum of the laps drawn above: 943 * 4 / 8 = 471
    // prints as "47.1". The 3F figure is the winner's own last3f.
    std::snprintf(head, sizeof head, "4F%d.%d 3F%d.%d", winner.time * 4 / laps / 10 % 100, winner.time * 4 / laps % 10,
                  winner.last3f / 10, winner.last3f % 10);
    rec.text("AGA8", head);
    for (int c = 0; c < 4; ++c) {
        std::vector<const Runner *> order;
        for (const Runner &u : r.runners)
            order.push_back(&u);
        // Stable, so runners with the same position at a corner stay in the order of r.runners and
        // the output is repeatable.
        std::stable_sort(order.begin(), order.end(),
                         [c](const Runner *a, const Runner *b) { return a->corners[c] < b->corners[c]; });
        std::string list;
        for (const Runner *u : order)
            list += (list.empty() ? "" : ",") + std::to_string(u->umaban);
        // Blocks count from 0 but the corner number written counts from 1. Eighteen runners
        // numbered 1 to 18 need 27 digits and 17 commas, 44 characters, so the cut at 110 does not
        // touch them.
        rec.block("passing", c).text("part1", std::to_string(c + 1)).text("part3", list.substr(0, 110));
    }
}

// Running position from the first corner: 1 front, 2 close up, 3 midfield,
// 4 behind.
std::string position_code(const Runner &u, int runners)
{
    // Multiplying by 3 compares with thirds of the field without rounding. With 16 runners,
    // position 1 gives "1", 2 to 5 give "2", 6 to 10 give "3" and the rest "4".
    int at = u.corners[0];
    return at == 1 ? "1" : at * 3 <= runners ? "2" : at * 3 <= runners * 2 ? "3" : "4";
}

} // namespace

Record race_result_record(const Season &s, const Race &r)
{
    Record rec(layout::kRaceResult);
    rec.key(r.key);
    // MKDATE is kept out of the copy because the result takes its own from result_mkdate at the
    // end.
    copy_shared_fields(rec, race_card_record(s, r), {"MKDATE"});
    rec.text("TENKI", r.weather).text("BABA", r.going).text("PACE", r.pace);
    const Payouts &p = r.payouts;
    // The caps are the largest six-digit and seven-digit numbers. Win and place are written
    // without a popularity.
    put_payouts(rec, "win", p.win, "%02d", 999999, false);
    put_payouts(rec, "place", p.place, "%02d", 999999, false);
    put_payouts(rec, "bracket", p.bracket, "%d", 999999, true);
    put_payouts(rec, "quinella", p.quinella, "%02d", 9999999, true);
    put_payouts(rec, "wide", p.wide, "%02d", 9999999, true);
    put_payouts(rec, "exacta", p.exacta, "%02d", 9999999, true);
    put_payouts(rec, "trio", p.trio, "%02d", 9999999, true);
    put_running(rec, r);
    rec.num("MKDATE", r.result_mkdate);
    return rec;
}

Record runner_result_record(const Season &s, const Race &r, const Runner &u)
{
    Record card = race_card_runner_record(s, r, u);
    Record rec(layout::kRunnerResult);
    rec.key(r.key);
    copy_shared_fields(rec, card, {"MKDATE"});
    // The first training note of the card, as the result carries it.
    rec.assign(layout::RunnerResult::TRAINING, qv::ConstRecord(card.bytes().data())
                                                   .bytes(layout::RaceCardRunner::TRAINING)
                                                   .substr(0, layout::Training::kSize));
    const int n = static_cast<int>(r.runners.size());
    const Runner &winner = by_place(r, 1);
    // A different constant from the one in put_running, so the winner's figures here do not repeat
    // the draws used for its laps.
    Rng rng(u.detail_seed ^ 0x3C3Cull);
    int change = u.body_change;
    // SPSISU starts at 100 and loses 2 for each tenth behind the winner, so 15 tenths behind gives
    // 70 before the variation. ZOUGEN always has a sign place: "-04", "+06" or " 00". The margin
    // needs at least two characters, as substr throws when it starts past the end. SPSISU takes
    // the first draw and UZENH3 the second; another draw between them would change the output for
    // existing seeds.
    rec.num("GATE", u.umaban)
        .num("BATAI", u.body_weight)
        .text("ZOUGEN", printed(change < 0   ? "-%02d"
                                : change > 0 ? "+%02d"
                                             : " %02d",
                                change < 0 ? -change : change))
        .num("SPSISU", std::clamp(100 - (u.time - winner.time) * 2 + rng.uniform(-8, 8), 0, 999))
        .num("NINKI", u.popularity)
        .text("ODDS", printed("%05d", std::min(u.odds, 99999)))
        .text("CYAKJUN", printed("%02d", u.finish))
        .text("NYUCYAK", printed("%02d", u.finish))
        .text("KTIME", race_time(u.time))
        .text("CYAKUS1", u.margin.substr(0, 2))
        .text("CYAKUS2", u.margin.substr(2, 1))
        .text("TIMESA", printed("%03d", std::min(u.time - winner.time, 999)))
        .text("UZENH3", printed("%03d", std::clamp(u.last3f + rng.uniform(-20, 30), 300, 450)))
        .text("UKOUH3", printed("%03d", u.last3f))
        .text("ITID4", position_code(u, n))
        .num("MKDATE", r.result_mkdate);
    static const char *corners[4] = {"TUKA1", "TUKA2", "TUKA3", "TUKA4"};
    for (int c = 0; c < 4; ++c)
        rec.num(corners[c], u.corners[c]);
    return rec;
}

Record course_record_record(const Season &s, const Race &r)
{
    Record card = race_card_record(s, r);
    Record rec(layout::kCourseRecord);
    rec.text("racecd", r.key.race_code());
    copy_shared_fields(rec, card, {});
    // A winner faster than the JRA record of the course takes its place.
    const Runner &winner = by_place(r, 1);
    // Read from the card; a blank time gives 0, and the test below then leaves the record fields
    // as copied.
    int record = tenths_of(card.field("KRTIME"));
    // Strictly faster: a winner who only equals the record leaves the old holder in place.
    if (record > 0 && winner.time < record) {
        const Horse &h = s.horses[static_cast<std::size_t>(winner.horse)];
        const Jockey &j = s.jockeys[static_cast<std::size_t>(winner.jockey)];
        // These fields are replaced together, so the record never pairs the new time with the
        // former holder's details.
        rec.num("KRNEGAHI", r.key.date)
            .text("KRTIME", race_time(winner.time))
            .text("KRKBAMEI", h.name)
            .num("KRKINRYO", winner.weight_carried)
            .text("KRKISYU", j.short_name)
            .text("KRBASYOCD", r.key.place);
    }
    rec.num("mkdate", r.result_mkdate);
    return rec;
}

// The slice holds indices into the season's races, and records go out in that order. Closing the
// writer is left to the caller.
void write_race_results(const SeasonSlice &slice, DataFileWriter &out)
{
    for (int ri : slice.races)
        out.add(race_result_record(slice.season, slice.season.races[static_cast<std::size_t>(ri)]));
}

// Records are grouped by race and, within a race, follow the order of r.runners.
void write_runner_results(const SeasonSlice &slice, DataFileWriter &out)
{
    for (int ri : slice.races) {
        const Race &r = slice.season.races[static_cast<std::size_t>(ri)];
        for (const Runner &u : r.runners)
            out.add(runner_result_record(slice.season, r, u));
    }
}

// Every race of the slice gets a record, whether or not its winner beat the old time.
void write_course_records(const SeasonSlice &slice, DataFileWriter &out)
{
    for (int ri : slice.races)
        out.add(course_record_record(slice.season, slice.season.races[static_cast<std::size_t>(ri)]));
}

} // namespace qv::datagen
