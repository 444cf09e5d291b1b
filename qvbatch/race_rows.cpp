// The texts of the batch dialog's lists: race days, race rows, race texts and
// the meeting heading.
#include "qvbatch/race_rows.h"

#include "qvbase/records.h"
#include "qvbatch/batch_records.h"
#include "qvmodel/objects/ZUtil.h"

namespace qv::batch {

namespace {
using rd = qv::base::rec::racedrec;

// Formats race card records into the texts of the dialog's lists, and decides which bet type is
// stored for a small field. Race names, classes and course kinds come from ZUtil, and the
// functions here join them in fixed layouts without keeping state. Numbers 0 to 9 in a date become
// full-width and others stay plain digits, so March 12 reads ３月12日.
std::string day_part(int n) { return n >= 0 && n <= 9 ? ZUtil::getzennum(n) : qv::format("%d", n); }

// The meeting key of getkaisai: place, year, meeting, day and race.
std::string meeting_key(qv::ConstRecord card)
{
    qv::ConstRecord code = card.inner<qv::RaceCode>(rd::RACECD);
    std::string key(code.bytes(qv::RaceCode::PLACE));
    key += card.bytes(rd::NE);
    key += card.bytes(rd::KAI);
    key += card.bytes(rd::KAISAI);
    key += code.bytes(qv::RaceCode::RACE);
    return key;
}
} // namespace

std::string make_date_string(int month, int day) { return day_part(month) + "月" + day_part(day) + "日"; }

// The second digit is the index, so "05" gives 中. Any other code gives two blanks, as wide as one
// letter in CP932.
std::string_view course_letter(std::string_view code)
{
    static const std::string_view letters[] = {"京", "阪", "名", "小", "東", "中", "福", "新", "札", "函"};
    if (code.size() == 2 && code[0] == '0' && code[1] >= '0' && code[1] <= '9')
        return letters[code[1] - '0'];
    return "  ";
}

RaceRow race_row(qv::ConstRecord card)
{
    RaceRow row;
    qv::ConstRecord code = card.inner<qv::RaceCode>(rd::RACECD);
    row.number = qv::format("%2d", code.number(qv::RaceCode::RACE));
    bool named = false;
    row.name = ZUtil::getracename(card.at(rd::TOKU15), card.byte(rd::NSEIGEN), card.at(rd::NE), 30, true, &named);
    // A race without a name of its own always gets its class appended; a named one gets it only
    // when the condition number is not 4, and with the flag off.
    if (!named)
        row.name += ZUtil::getclass(card.at(rd::JYOKEN1), rd::JYOKEN1.width, true, nullptr);
    else if (ZUtil::getnum(card.at(rd::JYOKEN1), rd::JYOKEN1.width) != 4)
        row.name += ZUtil::getclass(card.at(rd::JYOKEN1), rd::JYOKEN1.width, false, nullptr);
    row.runner_count = card.number(rd::TOSU);
    row.runners = qv::format("%2d", row.runner_count);
    row.distance = ZUtil::getsibada(card.byte(rd::SHIBADA), card.byte(rd::NSEIGEN)) +
                   qv::format("%d", ZUtil::getnum(card.at(rd::KYORI), rd::KYORI.width));
    return row;
}

std::string applied_race_text(qv::ConstRecord card, std::string_view name)
{
    qv::ConstRecord code = card.inner<qv::RaceCode>(rd::RACECD);
    // Views carry no terminator, so %.*s is given their length in bytes. Year 2024, January 5,
    // meeting 1, course 05, day 3, race 11 gives "24/ 1/ 5 1中3 11R " and the name.
    return qv::format("%02d/%2d/%2d %d%.*s%d %2dR %.*s", code.number(qv::RaceCode::YEAR) % 100,
                      code.number(qv::RaceCode::MONTH), code.number(qv::RaceCode::DAY), card.number(rd::KAI),
                      static_cast<int>(course_letter(code.bytes(qv::RaceCode::PLACE)).size()),
                      course_letter(code.bytes(qv::RaceCode::PLACE)).data(), card.number(rd::KAISAI),
                      code.number(qv::RaceCode::RACE), static_cast<int>(name.size()), name.data());
}

std::string meeting_heading(qv::ConstRecord card) { return " " + ZUtil::getkaisai(meeting_key(card).c_str(), true); }

int applied_bettype(int bettype, int runners)
{
    // With 8 runners quinella and wide become bracket, with 9 they stay; other bet types pass
    // through unchanged.
    return (bettype == kQuinella || bettype == kWide) && runners <= 8 ? kBracket : bettype;
}

} // namespace qv::batch
