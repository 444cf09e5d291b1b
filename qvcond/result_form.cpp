// The results condition dialog's logic, its sub-dialogs' logic and the
// replacement by the race card's conditions.
#include "qvcond/result_form.h"

#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace qv::cond {

using rec::resultcond;
using rd = qv::base::rec::racedrec;
using qv::RaceCode;

namespace {

// Indexed by ResultGroup, so the order here must follow that enum, as must kGroupBoxes; a swapped
// pair would store one group's boxes in another's field.
constexpr std::array<Field, kResultGroups> kGroupFields = {resultcond::VENUES, resultcond::CLASS,  resultcond::AGE,
                                                           resultcond::TRACK,  resultcond::PACE,   resultcond::TURN,
                                                           resultcond::INOUT,  resultcond::COURSE, resultcond::GOING};

// One bit for each box of the group: 10 venues give 1023, 4 goings give 15.
std::int32_t group_mask(int g) { return (1 << kGroupBoxes[static_cast<std::size_t>(g)]) - 1; }

std::int32_t get(const char *r, Field f) { return qv::ConstRecord(r).int32(f); }
void set(char *r, Field f, std::int32_t v) { qv::Record(r).put_int32(f, v); }

// A number typed into an edit: digits with blanks around, else -1.
int typed_number(const std::string &text)
{
    std::size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    if (b == std::string::npos)
        return -1;
    // Only outer blanks are dropped: " 1200 " gives 1200, while "1 200" and "-5" give -1 because
    // what is left is not all digits.
    std::string digits = text.substr(b, e - b + 1);
    return qv::all_digits(digits, 6) ? qv::to_int(digits) : -1;
}

// The race card's values that the fill and the replacement read.
struct Card {
    // A place of -1 means that the race code has no digits there. Callers test venue >= 0 before
    // they shift by it.
    int place = -1, venue = -1, year = 0, date = 0, kai = 0, kaisai = 0, condition = 0, distance = 0;
    char grade = ' ', jump = ' ', surface = ' ', nseigen = ' ', jyons = ' ';
    char pace = ' ', turn = ' ', inout = ' ', course = ' ';
    std::string name;

    explicit Card(const char *c)
    {
        qv::ConstRecord r(c);
        qv::ConstRecord code = r.inner<RaceCode>(rd::RACECD);
        if (code.digits(RaceCode::PLACE))
            place = code.number(RaceCode::PLACE);
        venue = rec::venue_of_place(place);
        year = code.number(RaceCode::YEAR);
        date = code.number(RaceCode::DATE);
        kai = r.number(rd::KAI);
        kaisai = r.number(rd::KAISAI);
        condition = r.number(rd::JYOKEN1);
        distance = r.number(rd::KYORI);
        grade = r.byte(rd::GRADE);
        jump = r.byte(rd::HIRSYO);
        surface = r.byte(rd::SHIBADA);
        nseigen = r.byte(rd::NSEIGEN);
        jyons = r.byte(rd::JYONS);
        pace = r.byte(rd::PACE);
        turn = r.byte(rd::USA);
        inout = r.byte(rd::UTISOTO);
        course = r.byte(rd::COURSE);
        name = r.text(rd::TOKU15);
    }
    // Narrower than class_bits_of_card, which also puts grades "3" to "5" into the graded classes;
    // those cards bring no race name along.
    bool graded() const { return grade >= '0' && grade <= '2'; }
    // Places 0 to 3 are "0"; any other place, an unknown one included, is "1".
    char region() const { return place >= 0 && place <= 3 ? '0' : '1'; }
    std::string graded_name(const RaceNameConverter &convert) const { return convert ? convert(name, region()) : name; }
};

// The bit of a card's digit within a group of n boxes, 0 for none.
std::int32_t digit_bit(char c, int boxes)
{
    // Tests the range before the shift: "2" among 3 boxes gives 4, while "5" or a blank gives 0.
    int p = digit_position(c);
    return p >= 0 && p < boxes ? 1 << p : 0;
}

} // namespace

int age_position(char nseigen, char jyons)
{
    static const int kBySecond[10] = {0, 1, 2, 2, 3, 2, 3, 2, 3, 2};
    static const int kByFirst[21] = {2, 0, 1, 2, 3, 0, 1, 2, 1, 2, 2, 3, 2, 0, 0, 0, 0, 0, 0, 0, 2};
    // A digit in jyons decides alone, and nseigen counts only when jyons is blank. So jyons "4"
    // gives 3 whatever nseigen holds, and another character in jyons gives -1.
    if (jyons >= '0' && jyons <= '9')
        return kBySecond[jyons - '0'];
    if (jyons != ' ')
        return -1;
    // nseigen is read as one base-36 style digit that indexes kByFirst: a blank is 0, "B" is 11
    // and gives 3, and "K" is 20, the last entry. Letters after "K" fall outside the table and
    // give -1.
    int v = -1;
    if (nseigen == ' ')
        v = 0;
    else if (nseigen >= '0' && nseigen <= '9')
        v = nseigen - '0';
    else if (nseigen >= 'A' && nseigen <= 'Z')
        v = nseigen - 'A' + 10;
    return v >= 0 && v <= 20 ? kByFirst[v] : -1;
}

std::int32_t class_bits_of_card(char grade, int condition)
{
    // The grade goes first; the condition matters only for a card whose grade is none of "0" to
    // "5".
    switch (grade) {
    case '0':
    case '3': return 256;
    case '1':
    case '4': return 128;
    case '2':
    case '5': return 64;
    default: break;
    }
    if (condition == 3)
        return 2;
    if (condition == 4)
        return 32;
    if (condition == 1 || condition == 2)
        return 1;
    // The three tests overlap on purpose of the fill: 5000 gives 4 + 8 + 16 = 28, 9000 gives 24,
    // 12000 gives 16 and anything above 16000 gives 0. Codes 1 to 4 have returned before this
    // line, as they would pass all three tests.
    return (condition < 8000 ? 4 : 0) | (condition <= 10000 ? 8 : 0) | (condition <= 16000 ? 16 : 0);
}

std::int32_t class_bit_of_card(char grade, int condition)
{
    std::int32_t bits = class_bits_of_card(grade, condition);
    // Only the overlapping bits need narrowing, to the lowest class that fits: 5000 gives 4, 8000
    // gives 8, 12000 gives 16. The other results are a single bit or 0 already.
    if (bits & (4 | 8 | 16)) {
        if (condition <= 7999)
            return 4;
        return condition <= 10000 ? 8 : 16;
    }
    return bits;
}

std::int32_t track_bit_of_card(char jump, char surface)
{
    // The jump flag comes before the surface, so a jump race on dirt is 4 and not 2.
    if (jump == '1')
        return 4;
    return surface == '0' ? 2 : 1;
}

int digit_position(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

void replace_by_card(char *result, const char *card, const RaceNameConverter &convert)
{
    if (!result || !card)
        return;
    Card k(card);
    // The end date becomes the day before the race. The step goes through day numbers so that it
    // crosses months: 20240301 gives 20240229. The start date is left alone.
    if (qv::valid_date(k.date))
        set(result, resultcond::TO, jd2ut(ut2jd(k.date) - 1));
    // The venue boxes change only if some were set, but the meeting venue is written either way,
    // like the meeting's year, numbers and days below. First and last get the same values, which
    // narrows the range to the card's own meeting day.
    if (k.venue >= 0) {
        if (get(result, resultcond::VENUES) != 0)
            set(result, resultcond::VENUES, 1 << k.venue);
        set(result, resultcond::MEET_VENUE, 1 << k.venue);
    }
    set(result, resultcond::MEET_YEAR, k.year);
    set(result, resultcond::FIRST_KAI, k.kai);
    set(result, resultcond::LAST_KAI, k.kai);
    set(result, resultcond::FIRST_DAY, k.kaisai);
    set(result, resultcond::LAST_DAY, k.kaisai);
    // A card that is not graded leaves the stored grade and race name as they were.
    if (k.graded()) {
        set(result, resultcond::GRADE, k.grade - '0');
        rec::put_text(result, resultcond::RACE_NAME, k.graded_name(convert));
    }
    // Zero in a field means that the item is not set, so such a field is left at zero and the card
    // adds no condition of its own.
    auto replace = [&](Field f, std::int32_t bit) {
        if (get(result, f) != 0)
            set(result, f, bit);
    };
    // A class of 0, like an age of -1 below, skips the replacement and keeps what was stored.
    if (std::int32_t cls = class_bit_of_card(k.grade, k.condition))
        replace(resultcond::CLASS, cls);
    if (int age = age_position(k.nseigen, k.jyons); age >= 0)
        replace(resultcond::AGE, 1 << age);
    replace(resultcond::TRACK, track_bit_of_card(k.jump, k.surface));
    // Here there is no such skip: a blank or out-of-range digit gives 0, and that clears a field
    // that was set. The going is not among the fields replaced.
    replace(resultcond::PACE, digit_bit(k.pace, kGroupBoxes[kPaceGroup]));
    replace(resultcond::TURN, digit_bit(k.turn, kGroupBoxes[kTurnGroup]));
    replace(resultcond::INOUT, digit_bit(k.inout, kGroupBoxes[kInoutGroup]));
    replace(resultcond::COURSE, digit_bit(k.course, kGroupBoxes[kCourseGroup]));
    // Both ends must be set; the range then shrinks to the card's exact distance.
    if (get(result, resultcond::DIST_FROM) != 0 && get(result, resultcond::DIST_TO) != 0) {
        set(result, resultcond::DIST_FROM, k.distance);
        set(result, resultcond::DIST_TO, k.distance);
    }
}

std::string library_race_name(const std::string &name, char region)
{
    // The converter copies the name or writes a graded-race list name, both
    // shorter than the buffer.
    char out[64] = {};
    char east_west = ' ';
    // The converter takes the region as a string, so the letter gets its own terminator.
    const char code[2] = {region, '\0'};
    convert_racename(out, &east_west, qv::cp932_cut(name, 40).c_str(), code, 1);
    return out;
}

ResultSources library_result_sources()
{
    ResultSources s;
    s.first_year = get_1st_year();
    s.last_year = get_last_year();
    s.today = qv::today();
    using rn = qv::base::rec::racenamerec;
    // Held by shared pointer so that copies of the function use one cache; ResultForm takes its
    // sources by value, and a copy holding its own list would read it again.
    auto names = std::make_shared<std::optional<qv::Block>>();
    s.race_names = [names](int grade) {
        // The optional tells "not read yet" from "read but empty", so even an empty list is
        // fetched once.
        if (!*names)
            *names = qv::Block(get_racename());
        std::vector<std::string> out;
        for (qv::ConstRecord r : qv::Records<const rn>(**names))
            if (r.byte(rn::GRADE) == static_cast<char>('0' + grade))
                out.push_back(r.text(rn::TOKU15));
        return out;
    };
    s.convert = library_race_name;
    return s;
}

// ---- ResultForm ---------------------------------------------------------------------------

ResultForm::ResultForm(ResultSources sources, int target_kind, const char *card, char *record)
    : sources_(std::move(sources)), target_kind_(target_kind), card_(card), record_(record)
{
    // today is yyyymmdd, so 20240615 / 10000 is 2024. The years are settled first because min_date
    // and max_date, and with them clamp_date, depend on them.
    int this_year = sources_.today / 10000;
    if (sources_.first_year <= 0)
        sources_.first_year = this_year;
    if (sources_.last_year < sources_.first_year)
        sources_.last_year = std::max(sources_.first_year, this_year);
    // A date that is not valid becomes today before it is brought into the range of years, so the
    // date controls get a date within their limits.
    auto clamp_date = [&](int d) { return std::clamp(qv::valid_date(d) ? d : sources_.today, min_date(), max_date()); };
    meet_year = sources_.last_year;
    if (!record_) {
        from_date = to_date = clamp_date(sources_.today);
        load_names(0);
        return;
    }
    const char *r = record_;
    int m = get(r, resultcond::MODE);
    // The record counts modes from 1 and the form from 0; ok() adds the 1 back. A value outside 1
    // to 4 falls back to dates.
    mode = m >= 1 && m <= 4 ? m - 1 : 0;

    // A start date of 0 means that no dates are stored, and both controls then show today.
    if (int from = get(r, resultcond::FROM); from != 0) {
        // A start before the first year with results keeps its month and day: with 2010 as first
        // year, 20010405 becomes 20100405 and not January 1.
        if (from / 10000 < sources_.first_year)
            from = sources_.first_year * 10000 + from % 10000;
        from_date = clamp_date(from);
        to_date = clamp_date(get(r, resultcond::TO));
    } else {
        from_date = to_date = clamp_date(sources_.today);
    }

    // A year of 0 means that no meeting is stored; the combos then keep their defaults.
    if (int year = get(r, resultcond::MEET_YEAR); year != 0) {
        meet_year = year;
        std::int32_t venue = get(r, resultcond::MEET_VENUE);
        // The lowest set bit wins, and without any known bit the last venue is selected.
        meet_venue = rec::kVenues - 1;
        for (int i = 0; i < rec::kVenues; ++i)
            if (venue & (1 << i)) {
                meet_venue = i;
                break;
            }
        // Numbers in the record start at 1 and combo indexes at 0. The clamp comes first, so a
        // stored 0 gives index 0 and a stored 12 gives index 8.
        first_kai = std::clamp(get(r, resultcond::FIRST_KAI), 1, 9) - 1;
        first_day = std::clamp(get(r, resultcond::FIRST_DAY), 1, 8) - 1;
        last_kai = std::clamp(get(r, resultcond::LAST_KAI), 1, 9) - 1;
        last_day = std::clamp(get(r, resultcond::LAST_DAY), 1, 8) - 1;
    }

    // Must run before the search below, as it replaces the list and resets the selection.
    load_names(std::clamp(get(r, resultcond::GRADE), 0, 2));
    std::string stored(qv::ConstRecord(r).terminated(resultcond::RACE_NAME));
    auto it = std::find(race_names.begin(), race_names.end(), stored);
    // A stored name that is not in the list selects the first entry; only an empty list gives -1.
    race_name = race_names.empty() ? -1 : it == race_names.end() ? 0 : static_cast<int>(it - race_names.begin());

    // Finds the index of the stored value: 90 gives 7. An unlisted value gives 0, one race.
    auto p = std::find(kPeriods.begin(), kPeriods.end(), get(r, resultcond::PERIOD));
    period = p == kPeriods.end() ? 0 : static_cast<int>(p - kPeriods.begin());

    for (int g = 0; g < kResultGroups; ++g) {
        std::int32_t w = get(r, kGroupFields[static_cast<std::size_t>(g)]);
        // Venue boxes belong to the date mode, so without a stored start date they are ignored.
        if (g == kVenueGroup && get(r, resultcond::FROM) == 0)
            w = 0;
        std::int32_t bits = w & group_mask(g);
        // The venue box is checked only if a known venue remains after the mask. The other groups
        // go by the whole word: a going of 16 lies outside the mask 15, so that group shows
        // checked with no box marked.
        groups[static_cast<std::size_t>(g)] = {g == kVenueGroup ? bits != 0 : w != 0, bits};
    }
    if (get(r, resultcond::DIST_FROM) != 0) {
        distance = true;
        distance_from = std::to_string(get(r, resultcond::DIST_FROM));
        distance_to = std::to_string(get(r, resultcond::DIST_TO));
    }
    replace = get(r, resultcond::REPLACE) != 0;
}

bool ResultForm::boxes_enabled(ResultGroup g) const
{
    return groups[static_cast<std::size_t>(g)].checked && (g != kVenueGroup || mode == 0);
}

void ResultForm::load_names(int g)
{
    grade = g;
    // The source function may be absent, which counts as an empty list.
    race_names = sources_.race_names ? sources_.race_names(g) : std::vector<std::string>{};
    race_name = race_names.empty() ? -1 : 0;
}

void ResultForm::set_grade(int g) { load_names(std::clamp(g, 0, 2)); }

void ResultForm::fill_from_card()
{
    if (!card_)
        return;
    Card k(card_);
    // Adds the card's boxes to those already marked and leaves the group's own checked flag alone.
    // ok() stores 0 for an unchecked group, so the marks take effect only for groups that are
    // checked.
    auto check = [&](ResultGroup g, std::int32_t bits) {
        groups[static_cast<std::size_t>(g)].bits |= bits & group_mask(g);
    };
    if (k.venue >= 0) {
        check(kVenueGroup, 1 << k.venue);
        meet_venue = k.venue;
    }
    meet_year = k.year;
    // Numbers outside the combos' range leave the selection as it was.
    if (k.kai >= 1 && k.kai <= 9)
        first_kai = last_kai = k.kai - 1;
    if (k.kaisai >= 1 && k.kaisai <= 8)
        first_day = last_day = k.kaisai - 1;
    if (k.graded()) {
        // set_grade loads the names of the card's grade and selects the first, so it has to come
        // before the search; a name that is not found leaves that first one selected.
        set_grade(k.grade - '0');
        auto it = std::find(race_names.begin(), race_names.end(), k.graded_name(sources_.convert));
        if (it != race_names.end())
            race_name = static_cast<int>(it - race_names.begin());
    }
    // Marks each class whose test the card passes, so 5000 marks three boxes, while
    // replace_by_card settles on one.
    check(kClassGroup, class_bits_of_card(k.grade, k.condition));
    if (int age = age_position(k.nseigen, k.jyons); age >= 0)
        check(kAgeGroup, 1 << age);
    check(kTrackGroup, track_bit_of_card(k.jump, k.surface));
    check(kPaceGroup, digit_bit(k.pace, kGroupBoxes[kPaceGroup]));
    check(kTurnGroup, digit_bit(k.turn, kGroupBoxes[kTurnGroup]));
    check(kInoutGroup, digit_bit(k.inout, kGroupBoxes[kInoutGroup]));
    check(kCourseGroup, digit_bit(k.course, kGroupBoxes[kCourseGroup]));
    // Fills the edits only; whether the distance is used still depends on its check box.
    distance_from = distance_to = std::to_string(k.distance);
}

bool ResultForm::ok()
{
    if (!record_)
        return false;
    // These zeros are what gets stored when the distance is off, and the constructor and
    // replace_by_card read them as no distance.
    int from = 0, to = 0;
    if (distance) {
        from = typed_number(distance_from);
        to = typed_number(distance_to);
        // Everything is tested before the first write, so a refusal leaves the record untouched.
        // Text that is not a number arrives as -1 and fails here too.
        if (from < 1000 || from > 5000 || to < 1000 || to > 5000)
            return false;
        if (from > to)
            std::swap(from, to);
    }
    char *r = record_;
    set(r, resultcond::MODE, mode + 1);
    set(r, resultcond::FROM, std::min(from_date, to_date));
    set(r, resultcond::TO, std::max(from_date, to_date));
    set(r, resultcond::MEET_YEAR, meet_year);
    set(r, resultcond::MEET_VENUE, 1 << std::clamp(meet_venue, 0, rec::kVenues - 1));
    // Pairs compare by meeting number first and by day only when those are equal, so meeting 3 day
    // 6 comes before meeting 4 day 2. Each swap moves number and day together.
    std::pair<int, int> first{first_kai, first_day}, last{last_kai, last_day};
    if (last < first)
        std::swap(first, last);
    set(r, resultcond::FIRST_KAI, first.first + 1);
    set(r, resultcond::FIRST_DAY, first.second + 1);
    set(r, resultcond::LAST_KAI, last.first + 1);
    set(r, resultcond::LAST_DAY, last.second + 1);
    // No selection stores an empty name.
    bool named = race_name >= 0 && race_name < static_cast<int>(race_names.size());
    rec::put_text(r, resultcond::RACE_NAME, named ? race_names[static_cast<std::size_t>(race_name)] : "");
    set(r, resultcond::GRADE, grade);
    set(r, resultcond::PERIOD, kPeriods[static_cast<std::size_t>(std::clamp(period, 0, 9))]);
    for (int g = 0; g < kResultGroups; ++g) {
        // The marks of an unchecked group are not kept: its field becomes 0, and a form made from
        // the record later shows them empty.
        const BitGroup &b = groups[static_cast<std::size_t>(g)];
        set(r, kGroupFields[static_cast<std::size_t>(g)], b.checked ? b.bits & group_mask(g) : 0);
    }
    set(r, resultcond::DIST_FROM, from);
    set(r, resultcond::DIST_TO, to);
    set(r, resultcond::REPLACE, replace ? 1 : 0);
    return true;
}

// ---- FinishForm -------------------------------------------------------------------------

FinishForm::FinishForm(char *record) : record_(record)
{
    if (!record_)
        return;
    int mode = get(record_, resultcond::FINISH_MODE);
    on = mode != 0;
    // The rate kind counts only in mode 2; in the other modes the first radio, the position, is
    // selected.
    radio = mode == 2 ? std::clamp(get(record_, resultcond::RATE_KIND), 0, 3) : 0;
    choice = std::clamp(get(record_, resultcond::FINISH_CHOICE), 1, 3) - 1;
    // The record holds tenths of a percent, so 250 shows as "25". The one stored threshold goes
    // into all three edits, as does the comparison below, so switching the radio keeps the values.
    for (std::string &t : rate)
        t = std::to_string(get(record_, resultcond::THRESHOLD) / 10);
    comparison.fill(std::clamp(get(record_, resultcond::COMPARISON), 1, 4) - 1);
}

bool FinishForm::ok()
{
    if (!record_)
        return false;
    // With the box off these zeros are written, which clears the whole finish part.
    std::int32_t fields[5] = {};
    if (on) {
        // For radio 0 this wraps to a huge value; it is used as an index only where radio is
        // tested to be 1 to 3.
        std::size_t k = static_cast<std::size_t>(radio - 1);
        int percent = radio >= 1 && radio <= 3 ? typed_number(rate[k]) : 0;
        // Only the edit of the selected rate is read, so text in the other two cannot block OK. A
        // text that is not a number is -1 and is refused here.
        if (percent < 0 || percent > 100)
            return false;
        fields[0] = radio > 0 ? 2 : 1;
        fields[1] = choice + 1;
        fields[2] = radio;
        if (radio >= 1 && radio <= 3) {
            // Back to tenths of a percent: 25 is stored as 250.
            fields[3] = percent * 10;
            fields[4] = comparison[k] + 1;
        }
    }
    // In the same order as the fields array above, since the loop pairs them by index.
    const Field kFinish[5] = {resultcond::FINISH_MODE, resultcond::FINISH_CHOICE, resultcond::RATE_KIND,
                              resultcond::THRESHOLD, resultcond::COMPARISON};
    for (int i = 0; i < 5; ++i)
        set(record_, kFinish[i], fields[i]);
    return true;
}

// ---- SameForm ---------------------------------------------------------------------------

SameForm::SameForm(int target_kind, char *record) : target_kind_(target_kind), record_(record)
{
    // Box i is bit i, so a word of 5 checks the first and the third box.
    std::int32_t w = record_ ? get(record_, resultcond::SAME) : 0;
    for (int i = 0; i < 3; ++i)
        checked[static_cast<std::size_t>(i)] = (w & (1 << i)) != 0;
}

// Target kind 2 is the jockey: the same jockey goes without saying there, so horse and stable are
// offered. The other kinds offer only the jockey box.
bool SameForm::enabled(int box) const { return target_kind_ == 2 ? box == 1 || box == 2 : box == 0; }

void SameForm::ok()
{
    if (!record_)
        return;
    // The word is built anew from the three boxes, so higher bits of the old word are dropped.
    // Boxes that are not enabled are written as they stand.
    std::int32_t w = 0;
    for (int i = 0; i < 3; ++i)
        if (checked[static_cast<std::size_t>(i)])
            w |= 1 << i;
    set(record_, resultcond::SAME, w);
}

} // namespace qv::cond
