// ZSeiseki: one race result with its texts, time records, prizes, payouts,
// running data and runners (in finishing order).
#include "qvmodel/objects/ZSeiseki.h"

#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvmodel/objects/model_records.h"
#include "qvbase/qvbase.h"

#include <algorithm>
#include <initializer_list>

namespace {

using rm = qv::base::rec::racermrec;
using rh = qv::base::rec::racerhrec;
using namespace qv::model;

// The laps of RTIME: 3 digits of tenths each, up to the first group that is not.
std::vector<int> laps_of(qv::ConstRecord race)
{
    std::vector<int> laps;
    std::string_view t = race.bytes(rm::RTIME);
    // The length is tested before the digits, so no group is read past the field. "123115" gives
    // 123 and 115, that is 12.3 and 11.5 seconds.
    for (std::size_t at = 0; at + 3 <= t.size() && qv::digits_at(t.data() + at, 3); at += 3)
        laps.push_back(mui(t.data() + at, 3));
    return laps;
}

std::string tenths_text(int t) { return qv::format("%d.%d", t / 10, t % 10); }

// The combination of a payout entry as one number, by the entry's width.
int combination_code(const Payout &p, int width)
{
    // The width of the entry alone tells the bet type. Brackets 3 and 5 give 35, horses 3 and 12
    // give 312, and horses 3, 5 and 12 give 30512.
    switch (width) {
    case 8: return p.numbers[0];                       // a horse
    case 10: return p.numbers[0] * 10 + p.numbers[1];  // two brackets
    case 14: return p.numbers[0] * 100 + p.numbers[1]; // two horses
    default: return p.numbers[0] * 10000 + p.numbers[1] * 100 + p.numbers[2];
    }
}

// Adds the half-open range from, to; the caller must keep to within the size of laps.
int sum(const std::vector<int> &laps, std::size_t from, std::size_t to)
{
    int s = 0;
    for (std::size_t i = from; i < to; ++i)
        s += laps[i];
    return s;
}

} // namespace

ZSeiseki::ZSeiseki(ZHorseDB *database, const ZRaceList *row) : ZMainObject(database)
{
    // The string returned by getcode lives until the end of this statement, so the pointer stays
    // valid throughout load.
    if (row)
        load(row->getcode().c_str());
}

ZSeiseki::ZSeiseki(ZHorseDB *database, const char *code) : ZMainObject(database)
{
    if (code)
        load(code);
}

ZSeiseki::~ZSeiseki() = default;

// Fills the whole object and is called only by the constructors: it appends to the texts, runners
// and counters and resets none of them. The record views point into the blocks held here, so found
// must stay alive to the end.
void ZSeiseki::load(const char *code)
{
    qv::Block found(get_race2code_1_ex(code, 0));
    if (!found) // a result stored without its running data fails that lookup
        found.reset(get_race2code_1_ex(code, 1));
    if (!found)
        note_lookup_failure(db);
    qv::Records<const rm> races(found);
    // Returning here leaves racecode empty, which also keeps odds() from looking anything up.
    if (races.size() != 1)
        return;
    qv::ConstRecord r = races[0];
    const RaceFields &f = kResultRace;

    racecode = r.text(rm::RACECD);
    code_ = racecode;
    label = race_heading(r, f);
    racename = long_race_name(r, f);
    kaisai = race_meeting_label(r, f);
    datetext = race_date_text(r, f);
    conditions = race_conditions(r, f);
    course = race_course_text(r, f);
    baba = ZUtil::getbaba(r.byte(rm::BABA));
    pace = ZUtil::getpace(r.byte(rm::PACE));
    tenki = ZUtil::gettenki(r.byte(rm::TENKI));
    racedate = r.inner<qv::RaceCode>(rm::RACECD).number(qv::RaceCode::DATE);

    std::vector<int> laps = laps_of(r);
    if (!r.blank(rm::RTIME)) {
        timelabel = "ラップ";
        for (std::size_t i = 0; i < laps.size(); ++i)
            timetext += (i ? "-" : "") + tenths_text(laps[i]);
    } else {
        timelabel = "上り１哩";
        timetext = r.text(rm::AGA8);
    }
    // Each lap covers 200 m, so the passing times need 3, 4 and 5 laps. Laps of 12.3, 11.5 and
    // 11.3 add up to 351, shown as "35.1".
    for (std::size_t k = 0; k < 3; ++k)
        if (laps.size() >= k + 3)
            passing[k] = tenths_text(sum(laps, 0, k + 3));
    // The size is unsigned; with fewer than four laps the subtraction below would wrap around.
    if (laps.size() >= 4)
        agari = "4F " + tenths_text(sum(laps, laps.size() - 4, laps.size())) + " 3F " +
                tenths_text(sum(laps, laps.size() - 3, laps.size()));

    ZTimeRecord::read(r.data(), true, records);
    const qv::Field shokin[6] = {rm::SHOKIN1, rm::SHOKIN2, rm::SHOKIN3, rm::SHOKIN4, rm::SHOKIN5, rm::SHOKIN6};
    for (int i = 0; i < 6; ++i)
        prizes[i] = prize_text(r.number(shokin[i]));
    addedprizes[0] = prize_text(r.number(rm::HUKASYO));

    qv::Block runners(get_race2code_2(code, 1));
    // The failure is noted but loading goes on: the race's texts and payouts are still filled,
    // with no runners.
    if (!runners)
        note_lookup_failure(db);
    for (qv::ConstRecord u : qv::Records<const rh>(runners))
        runners_.emplace_back(db, reinterpret_cast<const _tagRACERHREC *>(u.data()));

    // Combination, payout and popularity of each entry of a bet type.
    auto read = [&](std::initializer_list<qv::Field> entries, int *combination, int *yen, int *popularity) {
        // The arrays are passed without their lengths, so each list below must hold no more
        // entries than its arrays have elements.
        int i = 0;
        for (const qv::Field &e : entries) {
            Payout p = payout_entry(r, e);
            combination[i] = combination_code(p, e.width);
            yen[i] = p.yen;
            if (popularity)
                popularity[i] = p.popularity;
            ++i;
        }
    };
    read({rm::THAI1, rm::THAI2, rm::THAI3}, tan, tanpay, nullptr);
    read({rm::HHAI1, rm::HHAI2, rm::HHAI3, rm::HHAI4, rm::HHAI5}, fuku, fukupay, nullptr);
    read({rm::WHAI1, rm::WHAI2, rm::WHAI3}, waku, wakupay, wakuninki);
    read({rm::UHAI1, rm::UHAI2, rm::UHAI3}, uma, umapay, umaninki);
    read({rm::WDUHAI1, rm::WDUHAI2, rm::WDUHAI3, rm::WDUHAI4, rm::WDUHAI5, rm::WDUHAI6, rm::WDUHAI7}, wide, widepay,
         wideninki);
    read({rm::UTANHAI1, rm::UTANHAI2, rm::UTANHAI3, rm::UTANHAI4, rm::UTANHAI5, rm::UTANHAI6}, umatan, umatanpay,
         umatanninki);
    read({rm::TRENHAI1, rm::TRENHAI2, rm::TRENHAI3}, sanren, sanrenpay, sanrenninki);
    // The result holds no popularity of the win: the winner's own.
    for (int i = 0; i < 3; ++i)
        for (const ZRaceHorse &u : runners_)
            if (tan[i] && u.umaban == tan[i])
                tanninki[i] = u.ninki;

    const qv::Field notes[6] = {rm::HSOU1, rm::HSOU2, rm::HSOU3, rm::HSOU4, rm::HSOU5, rm::HSOU6};
    for (const qv::Field &n : notes) {
        std::string t = r.text(n);
        // Empty notes are skipped, so those in use lie together from index 0 and hsoucnt ends the
        // list.
        if (!t.empty())
            hsou[hsoucnt++] = t;
    }
    const qv::Field passings[9] = {rm::KEIKA1, rm::KEIKA2, rm::KEIKA3, rm::KEIKA4, rm::KEIKA5,
                                   rm::KEIKA6, rm::KEIKA7, rm::KEIKA8, rm::KEIKA9};
    for (const qv::Field &k : passings) {
        if (r.blank(k))
            continue;
        qv::ConstRecord note = r.inner<passingnote>(k);
        keikacode[keikacnt] = std::string(note.bytes(passingnote::CODE));
        std::string t = note.text(passingnote::TEXT);
        // For a text of spaces only, the search returns npos; min turns that into the length, so
        // substr gives an empty string instead of throwing. The counter moves on only here, which
        // keeps code and text at the same index.
        keika[keikacnt++] = t.substr(std::min(t.find_first_not_of(' '), t.size()));
    }
}

// The pointer refers to an element owned by this object and must not be used after the object is
// gone.
ZRaceHorse *ZSeiseki::horse(int i)
{
    return i >= 0 && i < gethorsecount() ? &runners_[static_cast<std::size_t>(i)] : nullptr;
}

ZOdds *ZSeiseki::odds()
{
    if (!odds_looked_up_ && !racecode.empty()) {
        // Set before the lookup, so that a race without odds is not looked up again on each call.
        odds_looked_up_ = true;
        auto made = std::make_unique<ZOdds>(db, racecode.c_str(), gethorsecount(), true);
        // Only existing odds are kept; otherwise the new object is dropped and odds_ stays null.
        // The caller gets a pointer that this object owns.
        if (made->isexist())
            odds_ = std::move(made);
    }
    return odds_.get();
}
