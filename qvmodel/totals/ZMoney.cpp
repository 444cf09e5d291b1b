// ZMoney: the betting balance of one year from the stored tickets: what was
// staked and paid back, the balance, the hit and recovery rates; graphs of the
// balance by race date (view 0) and by month (view 1); and record lists in six
// views: 0 by race, 1 by day, 2 by month, 3 by meeting, 4 by bet type, 5 hit
// races.
#include "qvmodel/totals/ZMoney.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/model_records.h"
#include "qvbase/qvbase.h"
#include "qvmodel/totals/totals_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using bt = qv::base::rec::buyticketrec;
using rm = qv::base::rec::racermrec;
using qv::model::note_lookup_failure;

constexpr int kViews = 6;

// Recovery rate per mille, rounded half up: a payout of 1000 on a stake of 300 gives 3333.3,
// stored as 3333. A stake of 0 gives rate 0 instead of a division by zero.
int recovery_floor(double pay, std::int64_t buy)
{
    return buy > 0 ? static_cast<int>(std::floor(pay / static_cast<double>(buy) * 1000 + 0.5)) : 0;
}

// Cuts toward zero after adding one half. Payouts here are never negative, so it gives the same
// figure as recovery_floor.
int recovery_trunc(double pay, std::int64_t buy)
{
    return buy > 0 ? static_cast<int>(std::trunc(pay / static_cast<double>(buy) * 1000 + 0.5)) : 0;
}

// Integer division cuts the rate, where the recovery rates round: 2 hits in 3 races give 666.
int hit_rate(std::int64_t hit, std::int64_t count) { return count > 0 ? static_cast<int>(hit * 1000 / count) : 0; }

// Adds line b to line a (a race line merged with another ticket of the race).
void merge_race(ZMoneyRecord &a, const ZMoneyRecord &b)
{
    // Both lines belong to the same race, so count stays as it is and hit remains a flag of 0 or
    // 1. A lost ticket merged with a winning one makes a hit race with rate 1000. The rates must
    // be recomputed from the sums, since rates cannot be added.
    a.buy += b.buy;
    a.pay += b.pay;
    a.shushi += b.shushi;
    a.hit = a.hit || b.hit ? 1 : 0;
    a.kaishuritsu = recovery_trunc(a.pay, a.buy);
    a.tekichuritsu = a.hit * 1000;
}

// Adds line b to group a.
void add_group(ZMoneyRecord &a, const ZMoneyRecord &b)
{
    // Unlike merge_race, the lines are different races, so count and hit add up. The rates are
    // stale until finish_group runs.
    a.buy += b.buy;
    a.pay += b.pay;
    a.shushi += b.shushi;
    a.count += b.count;
    a.hit += b.hit;
}

void finish_group(ZMoneyRecord &a)
{
    a.kaishuritsu = recovery_trunc(a.pay, a.buy);
    a.tekichuritsu = hit_rate(a.hit, a.count);
}

// The lines grouped by key (ascending), each group started as a copy of its
// first line and summed over the rest.
template <class Key> std::vector<ZMoneyRecord> groups(const std::vector<ZMoneyRecord> &lines, Key key)
{
    std::map<long long, ZMoneyRecord> by;
    for (const ZMoneyRecord &l : lines) {
        // try_emplace leaves an existing group alone, so the date, names and codes of a group
        // remain those of its first line. Callers must blank or shorten whatever does not hold for
        // the whole group.
        auto [it, fresh] = by.try_emplace(key(l), l);
        if (!fresh)
            add_group(it->second, l);
    }
    std::vector<ZMoneyRecord> out;
    for (auto &[k, g] : by) {
        finish_group(g);
        out.push_back(g);
    }
    return out;
}

// The stored digit is the type less 1. This check is what keeps the series numbers taken from
// tickets within 1 to 7, and so within the arrays of eight.
bool valid_type(char digit) { return digit >= '0' && digit <= '6'; }

} // namespace

ZMoney::ZMoney(ZHorseDB *database) : db(database) {}

ZMoney::~ZMoney() = default;

int ZMoney::exec(int year)
{
    // Fetched before anything is cleared, so that a failure leaves the previous year's figures
    // intact.
    qv::Block tickets(get_buy_ticket2year(ZUtil::getnumstr(year).c_str()));
    if (!tickets)
        return -1;
    buytotal = paytotal = ZUtil::getyen(0u, 10);
    kaishuritsu = tekichu = futekichu = tekichuritsu = 0;
    // setgraph and setrec only append, so without this clearing a second exec would add its points
    // and lines to those of the year before.
    for (auto &view : graph)
        for (auto &series : view)
            series.clear();
    std::memset(minmax, 0, sizeof minmax);
    for (auto &view : record)
        for (auto &series : view)
            series.clear();

    qv::Records<const bt> list(tickets);
    const auto *t = list.empty() ? nullptr : reinterpret_cast<const _tagBUYTICKETREC *>(list[0].data());
    // Shared by both passes: the race days read for the graphs are not read again for the record
    // lists.
    Payouts cache;
    // Without tickets the month view still gets its twelve points of 0.
    setgraph(t, list.size(), cache);
    setrec(t, list.size(), cache);
    return 0;
}

const ZHaito *ZMoney::haito_of(const char *code, Payouts &cache)
{
    std::string key(code, qv::RaceCode::kSize);
    if (auto it = cache.find(key); it != cache.end())
        return &it->second;
    // One read for every race of the race day at that course: a year's
    // tickets fall on a few hundred such days, and a read of each race
    // costs about as much as a read of its day. The day's key (race "00")
    // marks it read; a race of a read day that is not in the cache has no
    // single result.
    std::string day = key;
    day.replace(qv::RaceCode::RACE.off, qv::RaceCode::RACE.width, "00");
    if (cache.count(day))
        return nullptr;
    qv::Block races(get_race2code_1_ex(day.c_str(), 1));
    if (!races) {
        // The day is not marked as read here, so the next ticket of that day tries the lookup
        // again.
        note_lookup_failure(db);
        return nullptr;
    }
    std::map<std::string, std::vector<const char *>> by_code;
    for (qv::ConstRecord r : qv::Records<const rm>(races))
        by_code[std::string(r.bytes(rm::RACECD))].push_back(r.data());
    for (const auto &[race, records] : by_code) {
        // With several records for one code there is no telling which payouts count, so the race
        // stays out of the cache and its tickets are skipped.
        if (records.size() != 1)
            continue;
        ZHaito h;
        h.set(reinterpret_cast<const _tagRACERMREC *>(records.front()));
        cache.emplace(race, h);
    }
    cache.emplace(day, ZHaito());
    // The pointer handed out survives later insertions, because a std::map does not move its
    // elements.
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second;
}

bool ZMoney::getshushi(const _tagBUYTICKETREC *ticket, int &buy, double &pay, double &shushi, ZMoneyRecord *rec,
                       Payouts &cache)
{
    qv::ConstRecord t(ticket->bytes);
    char digit = t.byte(bt::TYPE);
    if (!valid_type(digit))
        return false;
    const ZHaito *h = haito_of(t.at(bt::RACECD), cache);
    if (!h)
        return false;
    int type = digit - '0' + 1;
    // The amount is in units of 100 yen and the stake in units of 10: amount 5 (500 yen) becomes
    // 50.
    int stake = ZUtil::getnum(t.at(bt::AMOUNT), 4) * 10;
    // Builds the key the way ZHaito's tables hold it. Reading four or six digits from NUM1 takes
    // in the numbers that follow it: "07" gives 70000 for a single horse, "0305" gives 30500 for a
    // pair, "030507" gives 30507 for a trio.
    int key = 0;
    if (type <= 2)
        key = ZUtil::getnum(t.at(bt::NUM1), 2) * 10000;
    else if (type <= 6)
        key = ZUtil::getnum(t.at(bt::NUM1), 4) * 100;
    else
        key = ZUtil::getnum(t.at(bt::NUM1), 6);
    int yen = h->payout(type, key);
    buy = stake;
    // The table holds yen per 100 yen: 340 yen on a stake of 50 gives 170, that is 1700 yen for
    // 500 staked. A key that is not paid gives 0, and the balance becomes minus the stake.
    pay = yen > 0 ? yen * static_cast<double>(stake) * 0.01 : 0.0;
    shushi = pay - stake;
    if (rec) {
        rec->racecode = std::string(t.bytes(bt::RACECD));
        rec->kaisaikey = h->kaisaikey;
        rec->date = h->date;
        rec->kaisai = h->kaisai;
        rec->raceno = h->raceno;
        rec->racename = h->racename;
        rec->type = type;
        rec->buy = stake;
        rec->pay = pay;
        rec->shushi = shushi;
        rec->count = 1;
        rec->hit = pay > 0 ? 1 : 0;
        rec->kaishuritsu = recovery_floor(pay, stake);
        rec->tekichuritsu = rec->hit * 1000;
    }
    return true;
}

void ZMoney::setgraph(const _tagBUYTICKETREC *tickets, int n, Payouts &cache)
{
    std::map<int, double> byday[8];
    double bymonth[8][12] = {};
    for (int i = 0; i < n; ++i) {
        int buy = 0;
        double pay = 0, shushi = 0;
        if (!getshushi(&tickets[i], buy, pay, shushi, nullptr, cache))
            continue;
        qv::ConstRecord t(tickets[i].bytes);
        // Needs no range check, because getshushi has already refused digits outside 0 to 6.
        int series = t.byte(bt::TYPE) - '0' + 1;
        int date = ZUtil::getnum(t.inner<qv::RaceCode>(bt::RACECD).at(qv::RaceCode::DATE), qv::RaceCode::DATE.width);
        // The date is yyyymmdd: 20020105 / 100 is 200201, and its remainder by 100 is month 1.
        int month = date / 100 % 100;
        // Each ticket counts twice, once in series 0 for all types and once in the series of its
        // own type.
        for (int s : {0, series}) {
            byday[s][date] += shushi;
            if (month >= 1 && month <= 12)
                bymonth[s][month - 1] += shushi;
        }
    }
    for (int s = 0; s < 8; ++s) {
        // The map yields the dates in ascending order, which the running balance below depends on.
        // Only dates with a counted ticket get a point, while the month view has all twelve.
        for (const auto &[date, total] : byday[s])
            graph[0][s].push_back({date, total, 0});
        for (int m = 0; m < 12; ++m)
            graph[1][s].push_back({(m + 1) * 100, bymonth[s][m], 0});
        for (int v = 0; v < 2; ++v) {
            // The limits cover single and running balances alike: balances of -50 and 120 run to
            // -50 and 70, giving low -50 and high 120. The start values lie beyond any real
            // balance, so the first point replaces them.
            double sum = 0, low = 1e35, high = -1e35;
            for (ZMoneyGraph &p : graph[v][s]) {
                sum += p.shushi;
                p.ruikei = sum;
                low = std::min({low, p.shushi, p.ruikei});
                high = std::max({high, p.shushi, p.ruikei});
            }
            // Only the date view can be empty; this keeps the start values out of minmax.
            if (graph[v][s].empty())
                low = high = 0;
            minmax[v][0][s] = low;
            minmax[v][1][s] = high;
        }
    }
}

void ZMoney::setrec(const _tagBUYTICKETREC *tickets, int n, Payouts &cache)
{
    // Race lines per series, by race code; series 0 merges the bet types.
    std::map<std::string, ZMoneyRecord> races[8];
    for (int i = 0; i < n; ++i) {
        ZMoneyRecord line;
        int buy = 0;
        double pay = 0, shushi = 0;
        if (!getshushi(&tickets[i], buy, pay, shushi, &line, cache))
            continue;
        // Several tickets of one type on the same race end up in one line.
        auto [it, fresh] = races[line.type].try_emplace(line.racecode, line);
        if (!fresh)
            merge_race(it->second, line);
    }
    // Must follow the ticket loop, since it merges the finished lines of the types. A race played
    // with three types becomes one line in series 0, with count 1 and a hit if one of them paid.
    for (int s = 1; s <= 7; ++s) {
        for (const auto &[code, line] : races[s]) {
            ZMoneyRecord all = line;
            all.type = 0;
            auto [it, fresh] = races[0].try_emplace(code, all);
            if (!fresh)
                merge_race(it->second, all);
        }
    }
    auto lines_of = [&](int s) {
        std::vector<ZMoneyRecord> out;
        for (const auto &[code, line] : races[s])
            out.push_back(line);
        return out;
    };

    // Series 0 of this view joins the lines of the types and does not use the merged races[0]: a
    // race played with three types shows three lines here, but counts once in the day, month and
    // meeting views.
    for (int s = 1; s <= 7; ++s) {
        record[0][s] = lines_of(s);
        record[0][0].insert(record[0][0].end(), record[0][s].begin(), record[0][s].end());
    }
    // Copies from view 0, which must be complete by now.
    for (int s = 0; s <= 7; ++s)
        std::copy_if(record[0][s].begin(), record[0][s].end(), std::back_inserter(record[5][s]),
                     [](const ZMoneyRecord &l) { return l.pay != 0; });

    for (int s = 1; s <= 7; ++s) {
        if (races[s].empty())
            continue;
        // A constant key puts all lines into a single group. The check above guarantees that there
        // is one for front() to return.
        ZMoneyRecord type = groups(lines_of(s), [](const ZMoneyRecord &) { return 0LL; }).front();
        type.racecode.clear();
        type.kaisai.clear();
        type.racename.clear();
        type.date = type.raceno = 0;
        record[4][s].push_back(type);
        record[4][0].push_back(type);
    }

    for (int s = 0; s <= 7; ++s) {
        std::vector<ZMoneyRecord> lines = lines_of(s);
        record[1][s] = groups(lines, [](const ZMoneyRecord &l) { return static_cast<long long>(l.date); });
        for (ZMoneyRecord &g : record[1][s]) {
            g.racecode.clear();
            g.kaisai.clear();
            g.racename.clear();
            g.raceno = 0;
        }
        // Drops the day: 20020105 falls under 20020100, the same value the line then gets as its
        // date.
        record[2][s] = groups(lines, [](const ZMoneyRecord &l) { return l.date / 100 * 100LL; });
        for (ZMoneyRecord &g : record[2][s]) {
            g.date = g.date / 100 * 100;
            g.racecode.clear();
            g.kaisai.clear();
            g.racename.clear();
            g.raceno = 0;
        }
        record[3][s] = groups(lines, [](const ZMoneyRecord &l) {
            using qv::model::meetingspan;
            return static_cast<long long>(ZUtil::getnum(qv::ConstRecord(l.kaisaikey.c_str()).at(meetingspan::MEETING),
                                                        meetingspan::MEETING.width));
        });
        for (ZMoneyRecord &g : record[3][s]) {
            g.racecode = g.racecode.substr(0, 8);
            // With the date at 0, the sort below orders meeting lines by their shortened race
            // code.
            g.date = 0;
            // The meeting number and the racecourse: "４京都 ".
            g.kaisai = qv::cp932_cut(g.kaisai, 6) + " ";
            g.raceno = 0;
            g.racename.clear();
        }
    }

    // The type comes last, so that the lines of one race stand together in series 0 of view 0,
    // ordered by bet type.
    auto in_order = [](const ZMoneyRecord &a, const ZMoneyRecord &b) {
        return std::tie(a.date, a.racecode, a.type) < std::tie(b.date, b.racecode, b.type);
    };
    // View 4 is left out: its lines were added in type order already.
    for (int v : {0, 1, 2, 3, 5})
        for (auto &series : record[v])
            std::stable_sort(series.begin(), series.end(), in_order);

    std::int64_t stake = 0, hit = 0, count = 0;
    double paid = 0;
    // The merged lines give every stake once and count each race once, however many tickets it
    // had. With 3 hits in 10 races, tekichu is 3, futekichu 7 and the rate 300.
    for (const auto &[code, line] : races[0]) {
        stake += line.buy;
        paid += line.pay;
        hit += line.hit;
        ++count;
    }
    buytotal = qv::model::yen_text_of_tens(stake);
    // The sum is in units of 10 yen, hence the factor 10 to get yen.
    paytotal = ZUtil::getyen(paid * 10);
    kaishuritsu = stake > 0 ? static_cast<int>(std::trunc(paid * 1000 / static_cast<double>(stake) + 0.5)) : 0;
    tekichu = static_cast<int>(hit);
    futekichu = static_cast<int>(count - hit);
    tekichuritsu = hit_rate(hit, count);
}

int ZMoney::getgraphcount(int view, int series)
{
    if (view < 0 || view > 1 || series < 0 || series > 7)
        return -1;
    return static_cast<int>(graph[view][series].size());
}

ZMoneyGraph *ZMoney::getgraphdata(int view, int series, int i)
{
    // This one test also covers a bad view or series: the count is then -1, and no index from 0 up
    // is below it.
    if (i < 0 || i >= getgraphcount(view, series))
        return nullptr;
    return &graph[view][series][static_cast<std::size_t>(i)];
}

double ZMoney::getgraphmax(int view, int series)
{
    return getgraphcount(view, series) < 0 ? -1.0 : minmax[view][1][series];
}

double ZMoney::getgraphmin(int view, int series)
{
    return getgraphcount(view, series) < 0 ? -1.0 : minmax[view][0][series];
}

int ZMoney::getrecordcount(int view, int series)
{
    // The array has eight view slots, but only the first kViews are ever filled or handed out.
    if (view < 0 || view >= kViews || series < 0 || series > 7)
        return -1;
    return static_cast<int>(record[view][series].size());
}

ZMoneyRecord *ZMoney::getrecord(int view, int series, int i)
{
    if (i < 0 || i >= getrecordcount(view, series))
        return nullptr;
    return &record[view][series][static_cast<std::size_t>(i)];
}
