// ZRaceTotalEx: totals over a list of past races: per bet kind the number of
// payouts and their lowest, highest and average amount (yen per 100 yen), and
// over the runners of those races how often each frame, horse number and
// popularity finished first, second, third or worse, with rates.
#include "qvmodel/totals/ZRaceTotalEx.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvbase/qvbase.h"
#include "qvmodel/totals/totals_internal.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
using rh = qv::base::rec::racerhrec;
using rm = qv::base::rec::racermrec;
using namespace qv::model;

// The first four cells are counts and the other five are derived from them, so this must run after
// the last runner is counted. A row starting 2, 1, 1, 4 has 8 runs and gets 250, 375, 500, 125 and
// 125.
void set_rates(int *row)
{
    int total = row[0] + row[1] + row[2] + row[3];
    row[4] = rate_num(row[0], total);
    row[5] = rate_num(row[0] + row[1], total);
    row[6] = rate_num(row[0] + row[1] + row[2], total);
    row[7] = rate_num(row[1], total);
    row[8] = rate_num(row[2], total);
}
} // namespace

ZRaceTotalEx::ZRaceTotalEx(ZHorseDB *database) : db(database) {}

ZRaceTotalEx::~ZRaceTotalEx() { release(); }

void ZRaceTotalEx::release()
{
    release_data(data);
    // Cleared so that a second release, or the destructor after a release, does not free the block
    // twice.
    data = nullptr;
}

// Empties the totals and the race list but leaves data and condition alone, so the block copied by
// an earlier exec outlives a new one that fails.
void ZRaceTotalEx::clear()
{
    std::memset(haito, 0, sizeof haito);
    std::memset(waku, 0, sizeof waku);
    std::memset(umaban, 0, sizeof umaban);
    std::memset(ninki, 0, sizeof ninki);
    std::fill(std::begin(sums_), std::end(sums_), 0);
    racecode.clear();
}

int ZRaceTotalEx::fail(int line)
{
    if (db)
        db->seterror(1002, "ZRaceTotalEx", line);
    return -1;
}

int ZRaceTotalEx::exec(_tagRACERMREC *races, _tagSCMD *condition)
{
    clear();
    qv::Records<const rm> list(races);
    if (list.empty())
        return -1;
    for (qv::ConstRecord r : list)
        infoset(reinterpret_cast<const _tagRACERMREC *>(r.data()));
    qv::Block runners(get_race2cmd_sp2(condition, 1));
    if (!runners)
        return fail(66);
    resultset(runners.get());
    runners.reset();
    infoend();
    resultend();
    // The copy is made before the old one is freed, so a failed copy leaves the earlier block in
    // place, and races may even be the block that getdata returned.
    void *copy = dup_data(races);
    if (!copy) {
        if (db)
            db->seterror(1003, "ZRaceTotalEx", 0);
        return -1;
    }
    release();
    data = static_cast<_tagRACERMREC *>(copy);
    return 0;
}

int ZRaceTotalEx::exec(int n, const char *codes)
{
    clear();
    for (int i = 0; i < n && codes; ++i) {
        std::string code = qv::model::race_code_at(codes, i);
        qv::Block race(get_race2code_1_ex(code.c_str(), 1));
        if (!race)
            return fail(90);
        qv::Records<const rm> found(race);
        if (found.empty())
            continue;
        qv::Block runners(get_race2code_2(code.c_str(), 1));
        if (!runners)
            return fail(100);
        // Tested before infoset, so that a race without runners adds no payouts either and haito
        // covers the same races as the three place tables.
        if (qv::Records<const rh>(runners).empty())
            continue;
        infoset(reinterpret_cast<const _tagRACERMREC *>(found[0].data()));
        resultset(runners.get());
        racecode.push_back(code);
    }
    infoend();
    resultend();
    return 0;
}

void ZRaceTotalEx::setcondstring(ZSearchDetailRace *search)
{
    if (search)
        search->getsearchstring(condition);
}

int ZRaceTotalEx::getracecnt() { return static_cast<int>(racecode.size()); }

std::string ZRaceTotalEx::getracecode(int i)
{
    return i >= 0 && i < getracecnt() ? racecode[static_cast<std::size_t>(i)] : "";
}

int ZRaceTotalEx::infoset(const _tagRACERMREC *race)
{
    qv::ConstRecord r(race->bytes);
    for (int kind = 0; kind < kBetKinds; ++kind)
        for (int i = 0; i < payout_count(kind); ++i) {
            Payout p = bet_payout(r, kind, i);
            // Slots without a combination or an amount are passed over; a counted 0 would become
            // the lowest payout and pull the average down.
            if (combination_key(p) != 0 && p.yen != 0)
                infosetsub(kind, p.yen);
        }
    return 0;
}

void ZRaceTotalEx::infosetsub(int kind, int amount)
{
    int *s = haito[kind];
    // A count of 0 means that lowest and highest hold nothing yet. Without this case the minimum
    // would stay at the 0 set by clear.
    if (s[0] == 0) {
        s[1] = s[2] = amount;
    } else {
        s[1] = std::min(s[1], amount);
        s[2] = std::max(s[2], amount);
    }
    sums_[kind] += amount;
    // The int cell holds the sum cut off at INT_MAX; infoend works from sums_, so the cut does not
    // reach the average.
    s[3] = static_cast<int>(std::min<std::int64_t>(sums_[kind], INT_MAX));
    ++s[0];
}

void ZRaceTotalEx::infoend()
{
    for (int kind = 0; kind < kBetKinds; ++kind) {
        std::int64_t count = haito[kind][0];
        // Adding half the divisor rounds halves up: payouts of 250 and 335 sum to 585, and (1170 +
        // 2) / 4 gives 293. Kinds without payouts keep 0, which also avoids a division by zero.
        if (count > 0)
            haito[kind][3] = static_cast<int>((2 * sums_[kind] + count) / (2 * count));
    }
}

void ZRaceTotalEx::resultset(const void *block)
{
    for (qv::ConstRecord r : qv::Records<const rh>(block)) {
        int incident = r.number(rh::CYAKFUK);
        if (incident == 34 || incident == 35)
            continue;
        int place = r.number(rh::CYAKJUN);
        // Column 3 takes fourth place and worse as well as a place of 0.
        int column = place >= 1 && place <= 3 ? place - 1 : 3;
        int frame = r.number(rh::WAKBAN), number = r.number(rh::UMABAN), popularity = r.number(rh::NINKI);
        // Each number is checked by itself, so a runner with an unusable frame still counts under
        // its horse number and popularity.
        if (frame >= 1 && frame <= 8)
            ++waku[frame - 1][column];
        if (number >= 1 && number <= 18)
            ++umaban[number - 1][column];
        if (popularity >= 1 && popularity <= 18)
            ++ninki[popularity - 1][column];
    }
}

void ZRaceTotalEx::resultend()
{
    for (auto &row : waku)
        set_rates(row);
    for (auto &row : umaban)
        set_rates(row);
    for (auto &row : ninki)
        set_rates(row);
}
