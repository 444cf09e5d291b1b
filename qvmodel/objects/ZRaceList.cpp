// ZRaceList: one race of a search result or a day list.
#include "qvmodel/objects/ZRaceList.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"

#include <algorithm>
#include <cstring>

namespace {

using rm = qv::base::rec::racermrec;
using rd = qv::base::rec::racedrec;
using namespace qv::model;

// The order matters: wide() searches all seven entries for a pair, but falls back on the entry at
// which - 1.
constexpr qv::Field kWides[] = {rm::WDUHAI1, rm::WDUHAI2, rm::WDUHAI3, rm::WDUHAI4,
                                rm::WDUHAI5, rm::WDUHAI6, rm::WDUHAI7};

} // namespace

// The record is copied, so it need not outlive the row. The address of kResultRace also serves as
// the sign that the row has payouts.
ZRaceList::ZRaceList(ZHorseDB *database, const _tagRACERMREC *record, bool longtexts)
    : ZList(database), fields_(&kResultRace), long_(longtexts)
{
    set_result(record ? record->bytes : nullptr);
}

ZRaceList::ZRaceList(ZHorseDB *database, const char *racecode, bool longtexts)
    : ZList(database), fields_(&kResultRace), long_(longtexts)
{
    // A null race code skips the lookup and is not noted as a failure; a null result for a given
    // code is.
    qv::Block found(racecode ? get_race2code_1_ex(racecode, 1) : nullptr);
    if (racecode && !found)
        note_lookup_failure(database);
    qv::Records<const rm> races(found);
    // Only exactly one record is accepted; none or several leave a blank race. set_result copies
    // the bytes while the block is still held.
    set_result(races.size() == 1 ? races[0].data() : nullptr);
}

ZRaceList::ZRaceList(ZHorseDB *database, const _tagRACEDREC *record) : ZList(database), fields_(&kCardRace), long_(true)
{
    // The blanks go in first because the copy below covers only the rd::kSize bytes of a card;
    // whatever lies beyond stays blank. A null record leaves the whole buffer blank.
    bytes_.fill(' ');
    if (!record)
        return;
    std::memcpy(bytes_.data(), record->bytes, rd::kSize);
    qv::ConstRecord r = view();
    // A special-registration race carries its count of nominations in the
    // last three bytes and leaves TOSU blank.
    using sp = qv::base::rec::specialrace;
    // Both conditions are needed: the last bytes count as nominations only when TOSU is blank and
    // they are digits.
    horses_ = r.blank(rd::TOSU) && r.digits(sp::TOSU) ? r.number(sp::TOSU) : r.number(rd::TOSU);
}

// Copies kBytes in one go, so a non-null record must have at least that many readable bytes. TOSU
// is read through view() and therefore after the copy.
void ZRaceList::set_result(const char *record)
{
    if (!record) {
        bytes_.fill(' ');
        return;
    }
    std::memcpy(bytes_.data(), record, kBytes);
    horses_ = view().number(rm::TOSU);
}

// Orders by date, then by race code. The code's characters are compared as unsigned bytes, so the
// order does not depend on whether char is signed: a byte of 0x80 or more comes after the digits
// everywhere.
bool ZRaceList::operator<(const ZRaceList &other) const
{
    if (getdate() != other.getdate())
        return getdate() < other.getdate();
    std::string a = getcode(), b = other.getcode();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

std::string ZRaceList::getcode() const { return view().text(fields_->RACECD); }

int ZRaceList::getdate() const { return qv::ConstRecord(view().at(fields_->RACECD)).number(qv::RaceCode::DATE); }

int ZRaceList::getno() const { return qv::ConstRecord(view().at(fields_->RACECD)).number(qv::RaceCode::RACE); }

// Padded to two places, so race 5 gives " 5" and lines up with "11".
std::string ZRaceList::getraceno() const { return qv::format("%2d", getno()); }

std::string ZRaceList::getname() const { return list_race_name(view(), *fields_); }

std::string ZRaceList::getdistance() const
{
    qv::ConstRecord r = view();
    // A blank distance gives an empty text instead of a surface followed by a number.
    if (r.blank(fields_->KYORI))
        return "";
    return ZUtil::getsibada(r.at(fields_->SHIBADA)[0], r.at(fields_->NSEIGEN)[0]) +
           std::to_string(ZUtil::getnumpm(r.at(fields_->KYORI), fields_->KYORI.width));
}

std::string ZRaceList::getkaisai() const
{
    // A race built from no record has no code, and then no meeting is asked for.
    return getcode().empty() ? "" : ZUtil::getkaisai(meeting_key(view(), *fields_).c_str(), false);
}

std::string ZRaceList::getskaisai() const { return getkaisai(); }

bool ZRaceList::getmaeuri() const { return view().byte(fields_->MAEURIF) == '1'; }

std::string ZRaceList::getcourse() const { return ZUtil::getcourse(view().at(fields_->COURSE)[0]); }

// Compares addresses, not contents: the rows set up with kResultRace have payouts, and a card row
// with kCardRace has none. The rm payout fields may be read only after this test, since a card's
// bytes are laid out differently.
bool ZRaceList::has_payouts() const { return fields_ == &kResultRace; }

// Takes the horse number from the payouts: the win entry for the first, the second and third place
// entries for the others. Any place other than 1 and 2 is treated as 3, and 0 means not known.
int ZRaceList::winner(int place) const
{
    if (!has_payouts())
        return 0;
    qv::ConstRecord r = view();
    if (place == 1)
        return payout_entry(r, rm::THAI1).numbers[0];
    if (place == 2)
        return payout_entry(r, rm::HHAI2).numbers[0];
    Payout third = payout_entry(r, rm::HHAI3);
    if (!third.empty())
        return third.numbers[0];
    // Seven runners or fewer pay two places: the third is the trio's horse
    // that is neither the first nor the second.
    Payout t = payout_entry(r, rm::TRENHAI1);
    // These calls return before reaching this point, so the recursion goes one level deep. With a
    // trio of 3, 5 and 8, first 5 and second 3, the loop returns 8; zeros are skipped as unfilled
    // numbers.
    int first = winner(1), second = winner(2);
    for (int n : t.numbers)
        if (n != 0 && n != first && n != second)
            return n;
    return 0;
}

std::string ZRaceList::getw1uno() const { return number_text(true, winner(1)); }
std::string ZRaceList::getw2uno() const { return number_text(true, winner(2)); }
std::string ZRaceList::getw3uno() const { return number_text(true, winner(3)); }

// Gives one payout entry as text, either its popularity or its yen. Whether the entry is filled is
// passed on separately from the value.
std::string ZRaceList::paid(qv::Field f, bool popularity) const
{
    if (!has_payouts())
        return "";
    Payout p = payout_entry(view(), f);
    return number_text(!p.empty(), popularity ? p.popularity : p.yen);
}

std::string ZRaceList::gettan() const { return paid(rm::THAI1, false); }
std::string ZRaceList::getfuku1() const { return paid(rm::HHAI1, false); }
std::string ZRaceList::getfuku2() const { return paid(rm::HHAI2, false); }
std::string ZRaceList::getfuku3() const { return paid(rm::HHAI3, false); }
std::string ZRaceList::getwakuren() const { return paid(rm::WHAI1, false); }
std::string ZRaceList::getumaren() const { return paid(rm::UHAI1, false); }
std::string ZRaceList::getumanin() const { return paid(rm::UHAI1, true); }

std::string ZRaceList::wide(int which, bool popularity) const
{
    if (!has_payouts())
        return "";
    qv::ConstRecord r = view();
    // The three pairs are first and second for which 1, first and third for 2, second and third
    // for 3.
    int a = winner(which == 3 ? 2 : 1), b = winner(which == 1 ? 2 : 3);
    Payout found;
    for (qv::Field f : kWides) {
        Payout p = payout_entry(r, f);
        // A horse not known is 0 and must not match, hence the test of a and b. The pair counts in
        // either order: winners 5 and 3 match an entry 3-5.
        if (!p.empty() && a && b &&
            ((p.numbers[0] == a && p.numbers[1] == b) || (p.numbers[0] == b && p.numbers[1] == a))) {
            found = p;
            break;
        }
    }
    // Without the pair among the entries, the entries in their order.
    if (found.empty())
        found = payout_entry(r, kWides[which - 1]);
    return number_text(!found.empty(), popularity ? found.popularity : found.yen);
}

std::string ZRaceList::getwide1h() const { return wide(1, false); }
std::string ZRaceList::getwide1n() const { return wide(1, true); }
std::string ZRaceList::getwide2h() const { return wide(2, false); }
std::string ZRaceList::getwide2n() const { return wide(2, true); }
std::string ZRaceList::getwide3h() const { return wide(3, false); }
std::string ZRaceList::getwide3n() const { return wide(3, true); }

std::string ZRaceList::getumatan() const { return paid(rm::UTANHAI1, false); }
std::string ZRaceList::getutnnin() const { return paid(rm::UTANHAI1, true); }
std::string ZRaceList::getsanren() const { return paid(rm::TRENHAI1, false); }
std::string ZRaceList::getsrnnin() const { return paid(rm::TRENHAI1, true); }

// Empty for a row made without long texts as well as for a race without a code; card rows have
// long_ set by their constructor.
std::string ZRaceList::getlongkaisai() const
{
    return long_ && !getcode().empty() ? ZUtil::getkaisai(meeting_key(view(), *fields_).c_str(), true) : "";
}

std::string ZRaceList::getlongracename() const { return long_ ? long_race_name(view(), *fields_) : ""; }

std::string ZRaceList::getlongraceclass() const
{
    if (!long_)
        return "";
    qv::ConstRecord r = view();
    // Same precedence as in ZRaceHorse::set_race, the grade before the class, but with the long
    // form of the class text.
    std::string grade = ZUtil::getgrade(r.at(fields_->GRADE)[0]);
    return grade.empty() ? ZUtil::getclass(r.at(fields_->JYOKEN1), fields_->JYOKEN1.width, true, nullptr) : grade;
}

int ZRaceList::getclassnum() const
{
    qv::ConstRecord r = view();
    // The same calculation as for ZRaceHorse::raceclass, so a race and its runners agree on the
    // category.
    return class_category(r.at(fields_->JYOKEN1), r.at(fields_->GRADE)[0]);
}
