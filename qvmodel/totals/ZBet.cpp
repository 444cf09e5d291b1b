// ZBet: the ticket book behind the bet entry dialog.
#include "qvmodel/totals/ZBet.h"

#include "qvmodel/objects/ZDayDenma.h"
#include "qvmodel/objects/ZDaySeiseki.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/objects/ZOdds.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvbase/qvbase.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <new>

namespace {

using bt = qv::base::rec::buyticketrec;

// amount × odds (tenths): units of 10 yen. Kept below INT_MAX, which means
// "no estimate".
int estimate(int amount, int odds)
{
    // Multiplied in 64 bits so that the product cannot overflow before the cap is applied. An
    // amount of 3 at odds 25 (2.5 times) gives 75, that is 750 yen.
    long long v = static_cast<long long>(amount) * odds;
    return v >= INT_MAX ? INT_MAX - 1 : static_cast<int>(v);
}

} // namespace

ZBet::ZBet(ZHorseDB *database) : db(database) {}

ZBet::~ZBet()
{
    deletevector();
    delete odds;
}

void ZBet::print(std::ostream &) {}

void ZBet::fail(int code)
{
    // Without a database the code is dropped, and the caller learns of the failure from the return
    // value alone.
    if (db)
        db->seterror(code, "", 0);
}

void ZBet::deletevector()
{
    // The day object goes first because it was built on a list owned by days, which the loop then
    // deletes. Pointers handed out by getdayrace and getrecord end here.
    delete dayrace;
    dayrace = nullptr;
    for (ZBetDate &d : days)
        delete d.list;
    days.clear();
    records.clear();
}

int ZBet::searchrace_year(int year)
{
    std::string text = ZUtil::getnumstr(year);
    std::map<int, ZBetDate> found;
    // found holds raw pointers until they move into days, so a failure after the first row was
    // added has to free them through this.
    auto drop = [&found] {
        for (auto &[date, day] : found)
            delete day.list;
    };
    // Rows of one kind of day: a date already found keeps its first row.
    auto add = [&](void *block, char denma) {
        for (qv::ConstRecord r : qv::Records<const qv::base::rec::racelistrec>(block)) {
            // The row stays owned here until the map has taken it. For a date already present,
            // emplace refuses it and the unique_ptr deletes it.
            auto row = std::make_unique<ZMainraceList>(db, reinterpret_cast<const _tagRACELISTREC *>(r.data()), true);
            if (found.emplace(row->getdate(), ZBetDate{denma, row.get()}).second)
                row.release();
        }
    };
    try {
        qv::Block results(get_racelist2date_ex(text.c_str(), 0));
        if (!results) {
            fail(1002);
            return -1;
        }
        // Results are added before the cards, so a date found in both stays a result day (denma
        // 0).
        add(results.get(), 0);
        results.reset();
        qv::Block cards(get_denmalist2date_ex(text.c_str(), 0));
        if (!cards) {
            drop();
            fail(1002);
            return -1;
        }
        add(cards.get(), 1);
    } catch (const std::bad_alloc &) {
        drop();
        fail(1003);
        return -1;
    }
    // The old book is dropped only now, with both lookups done: a return of -1 above leaves the
    // previous days in place.
    deletevector();
    days.reserve(found.size());
    // The map ascends by date, so walking it backwards puts the newest day at index 0. Ownership
    // of the lists passes to days.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        days.push_back(it->second);
    return static_cast<int>(days.size());
}

int ZBet::getdatecount() { return static_cast<int>(days.size()); }

ZDayRace *ZBet::make_dayrace(int i, bool shortform)
{
    if (i < 0 || i >= getdatecount())
        return nullptr;
    // One day object exists at a time: a valid index ends the pointer returned before, while an
    // index out of range leaves it alive.
    delete dayrace;
    dayrace = nullptr;
    const ZBetDate &d = days[static_cast<std::size_t>(i)];
    try {
        if (d.denma == 1)
            dayrace = new ZDayDenma(db, d.list);
        else
            dayrace = new ZDaySeiseki(db, d.list, shortform);
    } catch (const std::bad_alloc &) {
        dayrace = nullptr;
    }
    return dayrace;
}

ZDayRace *ZBet::getdayrace(int i) { return make_dayrace(i, false); }
ZDayRace *ZBet::getdayrace_min(int i) { return make_dayrace(i, true); }

int ZBet::search_record(ZRaceList *race)
{
    // Emptied before the checks, so a failed search leaves no records of the race asked before.
    records.clear();
    if (!race)
        return -1;
    std::string code = race->getcode();
    if (code.size() != 12)
        return 0;
    qv::Block block(get_buy_ticket2code(code.c_str()));
    if (!block) {
        fail(1002);
        return -1;
    }
    for (qv::ConstRecord t : qv::Records<const bt>(block)) {
        ZBetRec r;
        r.seq = t.int32(bt::SEQ);
        // Stored types start at '0' and those in memory at 1: '3' becomes 4. setstruct does the
        // reverse.
        r.type = t.byte(bt::TYPE) - '0' + 1;
        r.num1 = ZUtil::getnum(t.at(bt::NUM1), 2);
        if (r.type >= 3 && r.type <= 7)
            r.num2 = ZUtil::getnum(t.at(bt::NUM2), 2);
        if (r.type == 7)
            r.num3 = ZUtil::getnum(t.at(bt::NUM3), 2);
        r.amount = ZUtil::getnum(t.at(bt::AMOUNT), 4);
        records.push_back(r);
    }
    std::sort(records.begin(), records.end());
    return static_cast<int>(records.size());
}

int ZBet::getrecordcount() { return static_cast<int>(records.size()); }

ZBetRec *ZBet::getrecord(int i)
{
    // The pointer goes into the vector and holds only until the next search_record or
    // deletevector.
    return i >= 0 && i < getrecordcount() ? &records[static_cast<std::size_t>(i)] : nullptr;
}

int ZBet::check_record(ZRaceList *race, ZBetRec *bet)
{
    if (!race || !bet)
        return -1;
    const int r = race->gethorsecount();
    const int a = bet->num1, b = bet->num2, c = bet->num3;
    bool ok = false;
    switch (bet->type) {
    case 1:
    case 2: ok = a >= 1 && a <= r; break;
    case 3: {
        // A pair within one bracket needs r >= 17 - a: with 10 runners 8-8 passes (10 >= 9) and
        // 6-6 fails (10 < 11).
        int brackets = std::min(r, 8);
        // With fewer than 16 runners the low brackets hold one horse each.
        ok = a >= 1 && a <= b && b <= brackets && (a != b || r >= 17 - a);
        break;
    }
    case 4:
    // Numbers must come in ascending order: 5-3 is refused, not turned round. Type 6 takes both
    // orders, as different bets.
    case 5: ok = a >= 1 && a < b && b <= r; break;
    case 6: ok = a >= 1 && a <= r && b >= 1 && b <= r && a != b; break;
    case 7: ok = a >= 1 && a < b && b < c && c <= r; break;
    default: return -1;
    }
    return ok && bet->amount >= 1 && bet->amount <= 9999 ? 0 : -1;
}

void ZBet::setstruct(_tagBUYTICKETREC *rec, ZRaceList *race, ZBetRec *bet)
{
    // Filled with the character '0', not zero bytes, so the numbers a type does not use read as
    // "00".
    std::fill(std::begin(rec->bytes), std::end(rec->bytes), '0');
    qv::Record t(rec->bytes);
    t.put_int32(bt::SEQ, bet->seq);
    std::string date = ZUtil::getnumstr(race->getdate()).substr(0, 8);
    std::copy(date.begin(), date.end(), t.at(bt::DATE));
    std::string code = race->getcode().substr(0, 12);
    std::copy(code.begin(), code.end(), t.at(bt::RACECD));
    t.put_byte(bt::TYPE, static_cast<char>('0' + bet->type - 1));
    // Wraps into 0 to 99 so that the text has exactly two digits: -1 becomes 99. delete_record
    // does not call check_record, so unchecked numbers can arrive here.
    auto two = [](int n) { return qv::format("%02d", ((n % 100) + 100) % 100); };
    t.put(bt::NUM1, two(bet->num1));
    if (bet->type >= 3 && bet->type <= 7)
        t.put(bt::NUM2, two(bet->num2));
    if (bet->type == 7)
        t.put(bt::NUM3, two(bet->num3));
    t.put(bt::AMOUNT, qv::format("%04d", ((bet->amount % 10000) + 10000) % 10000));
}

int ZBet::add_record(ZRaceList *race, ZBetRec *bet)
{
    if (!race || !bet)
        return -1;
    // 1 means a bet that breaks the rules, with no error set; -1 is a null argument or a failed
    // write.
    if (check_record(race, bet) != 0)
        return 1;
    _tagBUYTICKETREC rec;
    setstruct(&rec, race, bet);
    if (add_buy_ticket(&rec) != 0) {
        fail(1002);
        return -1;
    }
    return 0;
}

int ZBet::delete_record(ZRaceList *race, ZBetRec *bet)
{
    if (!race || !bet)
        return -1;
    _tagBUYTICKETREC rec;
    setstruct(&rec, race, bet);
    if (del_buy_ticket(&rec) != 0) {
        fail(1002);
        return -1;
    }
    return 0;
}

int ZBet::calc_yosou(ZRaceList *race, ZBetRec *bet, int *low, int *high)
{
    // This return and the next leave low and high untouched; they are set to INT_MAX only once
    // odds are there.
    if (!race || !bet || check_record(race, bet) != 0)
        return -1;
    if (bet->type == 6 || bet->type == 7)
        return INT_MAX;
    std::string code = race->getcode();
    // The odds are kept for the race asked last, so several bets on it load them once.
    if (code != oddscode) {
        delete odds;
        odds = nullptr;
        auto *o = new ZOdds(db, code.c_str(), race->gethorsecount(), false);
        if (o->isexist())
            odds = o;
        else
            delete o;
        // Stored even when no odds exist, so the same race is not looked up again at every call.
        oddscode = code;
    }
    if (!odds)
        return INT_MAX;
    if (low)
        *low = INT_MAX;
    if (high)
        *high = INT_MAX;
    // INT_MAX stands for no odds, and a value still at it after the switch yields no estimate.
    int o = INT_MAX, top = INT_MAX;
    switch (bet->type) {
    case 1: odds->tansho(bet->num1, o); break;
    case 2: odds->fukusho(bet->num1, o, top); break;
    case 3: odds->wakuren(bet->num1, bet->num2, o); break;
    case 4: odds->umaren(bet->num1, bet->num2, o); break;
    case 5: odds->wide(bet->num1, bet->num2, o, top); break;
    }
    // Only types 2 and 5 have an upper odds value. An amount of 2 at 31 to 45 gives low 62 and
    // high 90; for the other types high stays INT_MAX.
    if ((bet->type == 2 || bet->type == 5) && high)
        *high = top == INT_MAX ? INT_MAX : estimate(bet->amount, top);
    if (o == INT_MAX)
        return INT_MAX;
    int e = estimate(bet->amount, o);
    if (low)
        *low = e;
    return e;
}

int ZBet::commit()
{
    // Neither commit nor rollback touches records: search_record has to run again to show the
    // tickets as they then are.
    if (wf_buy_ticket() == -1) {
        fail(1002);
        return -1;
    }
    return 0;
}

int ZBet::rollback()
{
    if (reinit_buy_ticket() == -1) {
        fail(1002);
        return -1;
    }
    return 0;
}

std::string ZBet::getdate(int i) { return i >= 0 && i < getdatecount() ? ZUtil::getdate(getdaten(i)) : ""; }

int ZBet::getdaten(int i)
{
    return i >= 0 && i < getdatecount() ? days[static_cast<std::size_t>(i)].list->getdate() : 0;
}

int ZBet::getplacecnt(int i)
{
    return i >= 0 && i < getdatecount() ? days[static_cast<std::size_t>(i)].list->getplacecount() : 0;
}

std::string ZBet::getplace(int i, int k)
{
    if (i < 0 || i >= getdatecount())
        return "";
    const ZMainraceList *row = days[static_cast<std::size_t>(i)].list;
    return k >= 0 && k < row->getplacecount() ? row->getplace(k) : "";
}
