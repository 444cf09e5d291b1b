// The race condition texts of the results condition.
#include "qvcond/command_builder.h"

#include "qvutil/qvutil.h"

namespace qv::cond {

using rec::resultcond;

namespace {

// The values of the set bits of a word, bit i giving values[i].
std::vector<int> values_of(std::int32_t bits, std::initializer_list<int> values)
{
    // Bits beyond the list are ignored. With values {0, 1, 2}, the word 5 gives 0 and 2.
    std::vector<int> out;
    int i = 0;
    for (int v : values) {
        if (bits & (1 << i))
            out.push_back(v);
        ++i;
    }
    return out;
}

// A bit word sets a condition unless it is 0 or the value that selects
// everything.
bool sets(std::int32_t bits, std::int32_t all) { return bits != 0 && bits != all; }

int year_of(int date) { return date / 10000; }

} // namespace

std::string or_group(std::string_view name, const std::vector<std::string> &values)
{
    std::string n(name);
    if (values.empty())
        return {};
    if (values.size() == 1)
        return n + "=" + values[0] + "&";
    // The first value opens the bracket and the last closes it, so the loop takes only those
    // between and does nothing for two values. For a, b, c the result is "n+(=a&n+O=b&n+O)=c&".
    std::string out = n + "+(=" + values.front() + "&";
    for (std::size_t i = 1; i + 1 < values.size(); ++i)
        out += n + "+O=" + values[i] + "&";
    return out + n + "+O)=" + values.back() + "&";
}

// Numbers are written without leading zeros, so codes that need a fixed width must go through the
// string overload.
std::string or_group(std::string_view name, const std::vector<int> &values)
{
    std::vector<std::string> texts;
    for (int v : values)
        texts.push_back(std::to_string(v));
    return or_group(name, texts);
}

// Only the pointer is kept and fields are read at each call, so the record must outlive the
// builder.
CommandBuilder::CommandBuilder(const char *result, int target_kind, int race_date)
    : result_(result), target_kind_(target_kind), race_date_(race_date)
{}

// In mode 4 the PERIOD field has two meanings: 1 to 5 counts races, while date_part() takes values
// from 30 on as days.
bool CommandBuilder::date_per_runner() const
{
    return get(resultcond::MODE) == 4 && get(resultcond::PERIOD) >= 1 && get(resultcond::PERIOD) <= 5;
}

int CommandBuilder::period_races() const { return date_per_runner() ? get(resultcond::PERIOD) : 0; }

std::string CommandBuilder::date_part(const GradedRuns &graded) const
{
    switch (get(resultcond::MODE)) {
    case 1: {
        // For a target kind other than 0, 20210510 to 20240320 becomes 20230510 to 20240320: the
        // year moves, the month and day stay.
        int from = get(resultcond::FROM), to = get(resultcond::TO);
        // Sires, jockeys and stables run many races: at most the year before
        // the to date's.
        if (target_kind_ != 0 && year_of(to) - year_of(from) > 1)
            from = (year_of(to) - 1) * 10000 + from % 10000;
        std::string out = qv::format("negahi+>>I=%d&negahi+<<I=%d&", from, to);
        // Bits outside the known venues are masked off first, so they can neither add a place nor
        // spoil the comparison with the full set.
        std::int32_t venues = get(resultcond::VENUES) & rec::kAllVenues;
        if (sets(venues, rec::kAllVenues)) {
            // The venues are alternatives: as separate items they would
            // require every place at once and select nothing.
            std::vector<std::string> places;
            for (int i = 0; i < rec::kVenues; ++i)
                if (venues & (1 << i))
                    places.push_back(qv::format("%02d", qv::place_of_bit(i)));
            out += or_group("basyocd", places);
        }
        return out;
    }
    case 2: {
        // Only the lowest set bit counts, as the loop stops at the first place found. With no bit
        // set, place stays -1 and no venue item is written.
        std::int32_t venue = get(resultcond::MEET_VENUE);
        int place = -1;
        for (int i = 0; i < rec::kVenues && place < 0; ++i)
            if (venue & (1 << i))
                place = qv::place_of_bit(i);
        // Meeting number and day are joined as two digits each, so meeting 2, day 5 is 0205 and
        // sorts before meeting 3, day 1 (0301).
        std::string out = qv::format("ne+I=%4d&kai+>>AK=%02d%02d&kai+<<AK=%02d%02d&", get(resultcond::MEET_YEAR),
                                     get(resultcond::FIRST_KAI), get(resultcond::FIRST_DAY), get(resultcond::LAST_KAI),
                                     get(resultcond::LAST_DAY));
        if (place >= 0)
            out += qv::format("basyocd=%02d&", place);
        return out;
    }
    case 3: {
        std::int32_t grade = get(resultcond::GRADE);
        if (!graded || grade < 0 || grade > 2)
            return {};
        std::vector<std::string> codes = graded(std::string(qv::ConstRecord(result_).terminated(resultcond::RACE_NAME)),
                                                static_cast<char>('0' + grade));
        // Without this return, or_group() would give nothing and only the date limit would remain,
        // which names no race at all.
        if (codes.empty())
            return {};
        return or_group("racecd", codes) + qv::format("negahi+<I=%d&", race_date_);
    }
    case 4: {
        // Days from 30 on; a period beyond a century is none the dialog makes.
        int period = get(resultcond::PERIOD);
        if (period < 30 || period > 36525)
            return {};
        // The days are taken from a day number, since yyyymmdd cannot be subtracted across months:
        // 30 days before 20240315 is 20240214, not 20240285.
        return qv::format("negahi+>>I=%d&negahi+<<I=%d&", jd2ut(ut2jd(race_date_) - period), race_date_);
    }
    default: return {};
    }
}

// Takes the front of the list, up to the period. Three codes with a period of 5 give three;
// outside the per-runner mode period_races() is 0 and the text is empty.
std::string CommandBuilder::runner_date_part(const std::vector<std::string> &recent_race_codes) const
{
    std::size_t n = std::min(recent_race_codes.size(), static_cast<std::size_t>(period_races()));
    return or_group("racecd", std::vector<std::string>(recent_race_codes.begin(),
                                                       recent_race_codes.begin() + static_cast<std::ptrdiff_t>(n)));
}

std::string CommandBuilder::other_part() const
{
    std::string items;
    // A from distance below 1000 means no distance condition, whatever DIST_TO holds.
    int from = get(resultcond::DIST_FROM);
    if (from >= 1000)
        items += qv::format("KYORI+>>I=%4d&KYORI+<<I=%4d&", from, get(resultcond::DIST_TO));
    std::int32_t track = get(resultcond::TRACK);
    if (sets(track, 7)) {
        // Bit 2 gives hirsyo 1, and either of bits 0 and 1 gives hirsyo 0. So track 1 writes
        // "hirsyo=0&shibada=1&", while track 4 writes just "hirsyo=1&", as values_of() finds no
        // surface bit.
        std::vector<int> jump;
        if (track & 4)
            jump.push_back(1);
        if (track & 3)
            jump.push_back(0);
        items += or_group("hirsyo", jump);
        items += or_group("shibada", values_of(track, {1, 0}));
    }
    // The value for everything is -1 here and for INOUT, not the mask of the boxes, so a word of 7
    // still writes all three values.
    if (std::int32_t turn = get(resultcond::TURN); sets(turn, -1))
        items += or_group("usa", values_of(turn, {0, 1, 2}));
    if (std::int32_t inout = get(resultcond::INOUT); sets(inout, -1))
        items += or_group("utisoto", values_of(inout, {0, 1}));
    // The column is COURSE: a name the runner results do not have fails the
    // whole specification.
    if (std::int32_t course = get(resultcond::COURSE); sets(course, 63))
        items += or_group("course", values_of(course, {0, 1, 2, 3, 4, 5}));
    if (std::int32_t pace = get(resultcond::PACE); sets(pace, 7))
        items += or_group("pace", values_of(pace, {0, 1, 2}));
    if (std::int32_t going = get(resultcond::GOING); sets(going, 15))
        items += or_group("baba", values_of(going, {0, 1, 2, 3}));

    // Age and class are gathered apart because they must come after every other item, behind the
    // "&&".
    std::string filter;
    if (std::int32_t age = get(resultcond::AGE); sets(age, 15))
        for (int v : values_of(age, {1, 2, 3, 4}))
            filter += qv::format("A=%d&", v);
    if (std::int32_t cls = get(resultcond::CLASS); sets(cls, 511))
        for (int v : values_of(cls, {1, 2, 3, 4, 5, 6, 7, 8, 9}))
            filter += qv::format("L=%d&", v);

    // The items already end in "&", so one more makes the "&&": "pace=1&" and "A=2&" give
    // "pace=1&&A=2". Without items the part starts with a single "&", and the "&" that ends the
    // date part completes the pair.
    std::string part = items;
    if (!filter.empty())
        part += "&" + filter;
    if (!part.empty() && part.back() == '&')
        part.pop_back();
    return part;
}

} // namespace qv::cond
