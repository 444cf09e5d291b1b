// Helpers shared by the classes of qvmodel (namespace qv::model); not part of
// the library's interface.
#include "qvmodel/objects/internal.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/model_records.h"
#include "qvbase/qvbase.h"

namespace qv::model {

// A null field or a nonzero return from the table lookup both end in "". A found name is copied
// out of the local buffer into the returned string.
std::string code_name(int table, const char *field)
{
    char name[64];
    if (!field || get_ccode2val(table, field, name, sizeof name) != 0)
        return "";
    return name;
}

std::string code_name(int table, int code)
{
    char name[64];
    return get_ncode2val(table, code, name, sizeof name) == 0 ? name : "";
}

// Whole multiples of 1000 up to 99000 pass, so 5000 does and the small class numbers, such as 4,
// do not.
bool is_prize_class(int code) { return code >= 1000 && code <= 99000 && code % 1000 == 0; }

int class_category(const char *jyoken1, char grade)
{
    // The classes of the race searches (1 新馬・未出走 .. 9 G1), so that a race
    // falls in the same class in the totals as in a search.
    static const int kCategory[10] = {-1, 0, 0, 1, 2, 3, 4, 5, 6, 7};
    // The class number is used directly as the index, so it has to be 0 to 9. Numbers 1 and 2
    // share category 0, 3 becomes 1 and 9 becomes 7.
    return kCategory[base::race_class_number(jyoken1, grade)];
}

// Place and race number come from the race code, but year, meeting and day from the record's own
// fields. The order of the parts is the layout getkaisai reads by position.
std::string meeting_key(ConstRecord race, const RaceFields &f)
{
    ConstRecord code = race.inner<qv::RaceCode>(f.RACECD);
    std::string key(code.bytes(qv::RaceCode::PLACE));
    key += race.bytes(f.NE);
    key += race.bytes(f.KAI);
    key += race.bytes(f.KAISAI);
    key += code.bytes(qv::RaceCode::RACE);
    return key;
}

std::string list_race_name(ConstRecord race, const RaceFields &f)
{
    bool named = false;
    std::string name = ZUtil::getracename(race.at(f.TOKU15), race.byte(f.NSEIGEN), race.at(f.NE), 30, true, &named);
    std::string grade = ZUtil::getgrade(race.byte(f.GRADE));
    // An unnamed race already carries its age condition as name, so the class completes it. For a
    // named race the grade comes before the class, and class number 4 adds nothing.
    if (!named)
        name += ZUtil::getclass(race.at(f.JYOKEN1), f.JYOKEN1.width, true, nullptr);
    else if (!grade.empty())
        name += grade;
    else if (ZUtil::getnum(race.at(f.JYOKEN1), f.JYOKEN1.width) != 4)
        name += ZUtil::getclass(race.at(f.JYOKEN1), f.JYOKEN1.width, false, nullptr);
    return name;
}

std::string long_race_name(ConstRecord race, const RaceFields &f)
{
    std::string name = race.text(f.TOKU15);
    int edition = race.number(f.JUKAIS);
    // The edition is only put before an existing name, so an unnamed race stays "" even when it
    // has an edition number.
    if (!name.empty() && edition > 0)
        name = format("第%d回 ", edition) + name;
    return name;
}

std::string race_heading(ConstRecord race, const RaceFields &f)
{
    ConstRecord code = race.inner<qv::RaceCode>(f.RACECD);
    // The year field is not terminated, so "%.4s" stops the read after its four bytes.
    return format("%.4s %d%s%d %dR", race.at(f.NE), race.number(f.KAI),
                  ZUtil::getplace(code.at(qv::RaceCode::PLACE), false).c_str(), race.number(f.KAISAI),
                  code.number(qv::RaceCode::RACE));
}

std::string race_meeting_label(ConstRecord race, const RaceFields &f)
{
    ConstRecord code = race.inner<qv::RaceCode>(f.RACECD);
    return ZUtil::getkaisai(meeting_key(race, f).c_str(), true) + ZUtil::getzennum(code.at(qv::RaceCode::RACE)) + "R";
}

namespace {
std::string date_digits(ConstRecord race, const RaceFields &f)
{
    ConstRecord code = race.inner<qv::RaceCode>(f.RACECD);
    return std::string(race.bytes(f.NE)) + std::string(code.bytes(qv::RaceCode::MONTH)) +
           std::string(code.bytes(qv::RaceCode::DAY));
}
} // namespace

std::string race_date_text(ConstRecord race, const RaceFields &f)
{
    return ZUtil::getdate(date_digits(race, f).c_str());
}

int race_date(ConstRecord race, const RaceFields &f)
{
    std::string digits = date_digits(race, f);
    return mui(digits.c_str(), 8);
}

std::string race_conditions(ConstRecord race, const RaceFields &f)
{
    std::string text = ZUtil::getjouken(race.byte(f.NSEIGEN), race.number(f.NE)) +
                       ZUtil::getclass(race.at(f.JYOKEN1), f.JYOKEN1.width, true, nullptr);
    std::string grade = ZUtil::getgrade(race.byte(f.GRADE));
    if (!grade.empty())
        text += "(" + grade + ")";
    // Each optional part brings its own leading blank and only when it has text, so missing parts
    // leave no double or trailing blanks.
    std::string additions = ZUtil::getjkfuka1(race.at(f.JYOHUK1)) + ZUtil::getjkfuka2(race.at(f.JYOHUK2));
    if (!additions.empty())
        text += " " + additions;
    std::string rule = race.text(f.BEBAHN);
    if (!rule.empty())
        text += " " + rule;
    return text;
}

std::string race_course_text(ConstRecord race, const RaceFields &f)
{
    std::string text = ZUtil::getsibada(race.byte(f.SHIBADA), race.byte(f.NSEIGEN)) + ZUtil::getlr(race.byte(f.USA)) +
                       ZUtil::getuchi(race.byte(f.UTISOTO)) + ZUtil::getcourse(race.byte(f.COURSE));
    int distance = ZUtil::getnumpm(race.at(f.KYORI), f.KYORI.width);
    if (distance > 0)
        text += format("%dm", distance);
    return text;
}

std::string clock_text(std::string_view t)
{
    // The length is tested first because digits_at reads four characters from the pointer.
    if (t.size() != 4 || !digits_at(t.data(), 4))
        return "";
    return format("%c.%c%c.%c", t[0], t[1], t[2], t[3]);
}

int time_tenths(ConstRecord time)
{
    using base::rec::runtime;
    // A minute is 600 tenths and the second part already counts tenths: 1 and 335 give 600 + 335 =
    // 935, which is 1.33.5.
    return ZUtil::getnum(time.at(runtime::MINUTES), runtime::MINUTES.width) * 600 +
           ZUtil::getnum(time.at(runtime::SECOND_TENTHS), runtime::SECOND_TENTHS.width);
}

Counts &Counts::operator+=(const Counts &o)
{
    first += o.first;
    second += o.second;
    third += o.third;
    other += o.other;
    return *this;
}

Counts counts_at(const char *field, int digits)
{
    // Each group is read by its position: a field may be left- or
    // right-aligned as a whole, its groups stand at fixed places.
    auto group = [&](int i) { return mui(field + i * digits, digits); };
    // Group i starts at i * digits, so 3-digit groups start at 0, 3, 6 and 9. The field must hold
    // four whole groups.
    return {group(0), group(1), group(2), group(3)};
}

std::string counts_text(const Counts &c) { return format("%d-%d-%d-%d", c.first, c.second, c.third, c.other); }

int rate_num(int count, int total)
{
    if (total <= 0)
        return 0;
    // Adding total before dividing by twice the total rounds halves up: 1 of 16 is 2016 / 32 = 63,
    // from 62.5. The 64-bit product keeps counts above about a million from overflowing.
    long long n = static_cast<long long>(count) * 2000 + total;
    return static_cast<int>(n / (2LL * total));
}

std::string rate_text(int count, int total)
{
    if (total <= 0)
        return "";
    int r = rate_num(count, total);
    return format("%d.%d％", r / 10, r % 10);
}

namespace {
// The counts are cumulative: places 2 adds the seconds to the firsts, and 3 adds the thirds as
// well.
int placed(const Counts &c, int places) { return c.first + (places > 1 ? c.second : 0) + (places > 2 ? c.third : 0); }
} // namespace

int placed_rate_num(const Counts &c, int places) { return rate_num(placed(c, places), c.total()); }

std::string placed_rate_text(const Counts &c, int places) { return rate_text(placed(c, places), c.total()); }

// row[0] to row[3] must be filled first, and the row needs room for nine numbers. The rate of the
// first two comes before the win rate in row[4] and row[5]. A row without runs gets zeros.
void set_row_rates(int *row)
{
    int runs = row_runs(row);
    row[4] = rate_num(row[0] + row[1], runs);
    row[5] = rate_num(row[0], runs);
    row[6] = rate_num(row[0] + row[1] + row[2], runs);
    row[7] = rate_num(row[1], runs);
    row[8] = rate_num(row[2], runs);
}

int finishing_place(ConstRecord run)
{
    using rh = base::rec::racerhrec;
    // Text that is neither digits nor blank leaves incident at 0 and fails the test below, so such
    // a run has no place.
    int incident = run.digits(rh::CYAKFUK) ? run.number(rh::CYAKFUK) : 0;
    if (run.blank(rh::CYAKFUK) || incident == 36 || incident == 37)
        return ZUtil::getnum(run.at(rh::CYAKJUN), 2);
    return 0;
}

int finish_index(int place, const std::string &mark)
{
    if (place >= 1 && place <= 3)
        return place - 1;
    // The mark matters only without a place. Other runs with place 0 still count as runs, in index
    // 3. Callers must skip -1 before using the result as an index.
    if (place == 0 && (mark == "消" || mark == "外"))
        return -1;
    return 3;
}

std::string aptitude_mark(char code)
{
    switch (code) {
    case '1': return "◎";
    case '2': return "○";
    case '3': return "△";
    default: return "";
    }
}

Payout payout_at(ConstRecord race, Field f, int numbers, int number_width, int yen_width, int popularity_width)
{
    Payout p;
    const char *at = race.at(f);
    for (int i = 0; i < numbers && i < 3; ++i)
        p.numbers[i] = ZUtil::getnumpm(at + i * number_width, number_width);
    // The yen follow the last number directly. In a 14-byte entry the numbers take bytes 0 to 3,
    // the yen 4 to 10 and the popularity 11 to 13.
    at += numbers * number_width;
    p.yen = ZUtil::getnumpm(at, yen_width);
    if (popularity_width)
        p.popularity = ZUtil::getnumpm(at + yen_width, popularity_width);
    return p;
}

Payout payout_entry(ConstRecord r, Field f)
{
    switch (f.width) {
    case 8: return payout_at(r, f, 1, 2, 6, 0);
    case 10: return payout_at(r, f, 2, 1, 6, 2);
    case 14: return payout_at(r, f, 2, 2, 7, 3);
    // Every other width is read as three numbers, 6 + 7 + 3 = 16 bytes, so the field must be that
    // long.
    default: return payout_at(r, f, 3, 2, 7, 3);
    }
}

std::string number_text(bool present, int value) { return present && value > 0 ? std::to_string(value) : ""; }

// The test comes before the cast, since a negative amount would turn into a huge unsigned one.
std::string prize_text(int yen) { return yen > 0 ? ZUtil::getyen(static_cast<unsigned>(yen), 1) : ""; }

void note_lookup_failure(ZHorseDB *db)
{
    if (db)
        db->seterror(1002, "", 0);
}

} // namespace qv::model
