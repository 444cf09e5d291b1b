// The index of one runner. Integer arithmetic throughout, so the same
// histories give the same blocks on every machine.
#include "qvindex/calc.h"

#include "qvbase/records.h"
#include "qvindex/qvindex.h"
#include "qvutil/boundary.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>

namespace qv::index {
namespace {

using hi = qv::base::rec::racehistrec;

void put32(char *p, std::int32_t v)
{
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(u >> (8 * i) & 0xFF);
}

// A text into its field [at, end): cut to end - at - 1 bytes at a character
// boundary and terminated, so a reader that stops at the next offset sees
// it whole.
void put_text(char *block, int at, int end, const std::string &text)
{
    cp932_copy(block + at, static_cast<std::size_t>(end - at), text);
}

const char *going_text(char baba)
{
    switch (baba) {
    case '1': return "(良)";
    case '2': return "(稍)";
    case '3': return "(重)";
    case '4': return "(不)";
    default: return "";
    }
}

// The base time of the race's going: the first table for good and slightly
// heavy going, the second for heavy and bad, each standing in for the other
// when it is missing.
int base_tenths(const ConstRecord &r)
{
    bool heavy = r.byte(hi::BABA) == '3' || r.byte(hi::BABA) == '4';
    int first = base_time_tenths(r.at(heavy ? hi::BTIME2 : hi::BTIME1));
    return first > 0 ? first : base_time_tenths(r.at(heavy ? hi::BTIME1 : hi::BTIME2));
}

// A number of a text field padded with blanks on either side (" 3",
// "03 "); -1 when it holds anything else or nothing.
int number_of(std::string_view field)
{
    std::size_t from = field.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return -1;
    std::string_view digits = field.substr(from, field.find_last_not_of(' ') + 1 - from);
    if (!digits_at(digits.data(), static_cast<int>(digits.size())))
        return -1;
    return mui(digits.data(), static_cast<int>(digits.size()));
}

struct Figures {
    int index = -1;
    int weight_tenths = 0;
    int distance = 0;
    char surface = 0;
};

Figures figures_of(const Definition &d, const ConstRecord &r)
{
    Figures f;
    f.distance = r.number(hi::KYORI);
    f.weight_tenths = r.number(hi::KINRYO);
    f.surface = r.byte(hi::SHIBADA) == '1' ? '1' : '0';
    f.index = race_index(d, time_tenths(r.at(hi::KTIME)), base_tenths(r), f.distance, f.weight_tenths);
    return f;
}

void fill_texts(char *b, const ConstRecord &r, const Figures &f)
{
    int date = r.number(hi::NEGAHI);
    put_text(b, Past::DATE, Past::VENUE, format("%02d.%02d.%02d", date / 10000 % 100, date / 100 % 100, date % 100));
    ConstRecord code = r.inner<RaceCode>(hi::RACECD);
    int place = code.number(RaceCode::PLACE);
    put_text(b, Past::VENUE, Past::COURSE,
             place >= 0 && place < kVenueCount ? std::string(venue_name(place)) : std::string());
    put_text(b, Past::COURSE, Past::GOING, format("%s%d", f.surface == '1' ? "芝" : "ダ", f.distance));
    put_text(b, Past::GOING, Past::PLACE_MARK, going_text(r.byte(hi::BABA)));
    put_text(b, Past::PLACE_MARK, Past::PLACE, "着");
    int place_number = number_of(r.bytes(hi::CYAKJUN));
    put_text(b, Past::PLACE, Past::WEIGHT, place_number > 0 ? format("%2d", place_number) : "--");
    place_number = std::max(place_number, 0);
    put_text(b, Past::WEIGHT, Past::MARGIN,
             f.weight_tenths % 10 ? format("%d.%d", f.weight_tenths / 10, f.weight_tenths % 10)
                                  : format("%d", f.weight_tenths / 10));
    // The margin behind the winner, in tenths.
    int m = number_of(r.bytes(hi::TIMESA));
    if (m >= 0)
        put_text(b, Past::MARGIN, Past::TEXT_END, format("%d.%d", m / 10, m % 10));
    put32(b + Past::PLACE_NUMBER, place_number);
}

} // namespace

int time_tenths(const char *four)
{
    if (!digits_at(four, 4))
        return -1;
    int t = mui(four, 4);
    int seconds = t / 10 % 100;
    if (seconds >= 60 || t == 0)
        return -1;
    return t / 1000 * 600 + seconds * 10 + t % 10;
}

int base_time_tenths(const char *four)
{
    int t = time_tenths(four);
    if (t > 0 || !digits_at(four, 4))
        return t;
    // Seconds digits past 59: a base table kept in plain tenths ("0719").
    int tenths = mui(four, 4);
    return tenths > 0 ? tenths : -1;
}

int race_index(const Definition &d, int time, int base, int distance, int weight_tenths)
{
    if (time <= 0 || base <= 0 || distance <= 0)
        return -1;
    long long v = 100LL + static_cast<long long>(base - time) * d.time_points * 100 / distance;
    if (weight_tenths > 0)
        v += static_cast<long long>(weight_tenths - 550) * d.weight_points / 10;
    return static_cast<int>(std::clamp(v, 0LL, 999LL));
}

void calculate(const Definition &d, const Race &race, const void *past_races, void *result)
{
    char *out = static_cast<char *>(result);
    std::memset(out + Result::INDEX, 0, kQvIndexResultSize - Result::INDEX);
    Records<const hi> runs(past_races);

    int indexes[kPastRaces];
    int count = 0;
    int used_weights = 0;
    long long weighted = 0;
    int best = -1;
    for (const ConstRecord r : runs) {
        if (count == kPastRaces)
            break;
        // Only races before the race itself: the card's own result is no past.
        if (race.date > 0 && r.number(hi::NEGAHI) >= race.date)
            continue;
        Figures f = figures_of(d, r);
        char *b = out + kHeadSize + kPastSize * count;
        fill_texts(b, r, f);
        put32(b + Past::INDEX, f.index);
        put32(b + Past::TIME, time_tenths(r.at(hi::KTIME)));
        indexes[count] = f.index;
        bool counted = f.index >= 0 && count < d.races;
        if (counted && d.same_surface && f.surface != (race.surface == '1' ? '1' : '0'))
            counted = false;
        if (counted && d.distance_window > 0 && std::abs(f.distance - race.distance) > d.distance_window)
            counted = false;
        if (counted) {
            int w = d.overall == 2 ? kPastRaces - count : 1;
            weighted += static_cast<long long>(f.index) * w;
            used_weights += w;
            best = std::max(best, f.index);
        }
        ++count;
    }
    for (int k = 0; k < count; ++k) {
        bool rise = k + 1 < count && indexes[k] >= 0 && indexes[k + 1] >= 0;
        put32(out + kHeadSize + kPastSize * k + Past::RISE, rise ? indexes[k] - indexes[k + 1] : kNoRise);
    }
    int overall = used_weights == 0 ? -1 : d.overall == 1 ? best : static_cast<int>(weighted / used_weights);
    put32(out + Result::INDEX, overall);
    bool rise = count >= 2 && indexes[0] >= 0 && indexes[1] >= 0;
    put32(out + Result::RISE, rise ? indexes[0] - indexes[1] : kNoRise);
    put32(out + Result::COUNT, count);
}

} // namespace qv::index

extern "C" {

int CalcQVIndex(const char *race_code, int race_date, int distance, int surface, const void *block,
                const void *past_races, void *result)
{
    if (!race_code || !block || !result)
        return -1;
    return qv::no_throw(
        [&] {
            qv::index::calculate(qv::index::from_block(block), {race_date, distance, surface}, past_races, result);
            return 0;
        },
        -1);
}

} // extern "C"
