// ZTheoryResult: the outcome of one theory on one race.
#include "qvmodel/theory/ZTheoryResult.h"

#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"
#include "qvmodel/theory/theory_internal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

using qv::ConstRecord;
using dh = qv::base::rec::racedhrec;
using rd = qv::base::rec::racedrec;
using rh = qv::base::rec::racerhrec;
using rm = qv::base::rec::racermrec;

// The sort key setkaime gives an excluded runner, larger than a score rank can be, so that runner
// lands behind the ranked ones. Two excluded runners share the key, which rules out the direct
// placement there and leaves the exchange sort to order them.
constexpr int kExcludedKey = 999;

// The last rank of a range from start for count ranks, kept within an int
// for any stored option.
int last_rank(int start, int count)
{
    // Start 2 and count 3 give 4, so the range is 2 to 4. A count of 0 gives start - 1, a range
    // that ends before it begins and selects nobody. The sum is taken in long long because start
    // and count near INT_MAX would overflow an int before the clamp.
    long long end = static_cast<long long>(start) + count - 1;
    return static_cast<int>(std::clamp<long long>(end, INT_MIN, INT_MAX));
}

// B(B - 1) / divisor, the pairs of a box of B runners (unordered with 2,
// ordered with 1), kept within an int for any stored box size.
int pairs_in_box(int b, int divisor)
{
    // A box of 5 gives 10 with divisor 2 and 20 with divisor 1; sizes 0 and 1 give 0. The product
    // of two neighbouring integers is never negative, so only the upper end needs a limit.
    long long pairs = static_cast<long long>(b) * (b - 1) / divisor;
    return static_cast<int>(std::min<long long>(pairs, INT_MAX));
}

// "2001 4京8 11R": the year of the code, the meeting number, the short place,
// the day and the race number.
std::string meeting_line(ConstRecord race, qv::Field racecd, qv::Field kai, qv::Field kaisai)
{
    ConstRecord code = race.inner<qv::RaceCode>(racecd);
    return qv::format("%.4s %d%s%d %dR", code.at(qv::RaceCode::YEAR), race.number(kai),
                      ZUtil::getplace(code.at(qv::RaceCode::PLACE), true).c_str(), race.number(kaisai),
                      code.number(qv::RaceCode::RACE));
}

// The payout entries of one kind into a slot list.
template <class Code, std::size_t N>
void read_slots(ConstRecord race, const qv::Field (&fields)[N], Code (&codes)[N], std::int32_t (&yen)[N])
{
    // One N is deduced from the braced field list and from both arrays, so a field list whose
    // length differs from the slot arrays does not compile.
    qv::model::payout_slots(race, fields, codes, yen);
}

} // namespace

// ---- Defaults ------------------------------------------------------------------------

void ZTheoryResult::defaultoptions(ZTheoryOption options[5])
{
    // The rows stand in the order setkaime picks its record: 0 for quinella and wide in fields
    // over eight, 1 for bracket and for those two in smaller fields, 2 for win and place, 3 for
    // exacta, 4 for trio. Moving a row would hand its settings to another bet.
    static const std::int32_t defaults[5][26] = {
        {104, 0, 0, 0, 0, 1, 4, 0, 0, 0, 0, 1, 2, 4, 0, 0, 20, 0, 0, 5, 0, 30, 0, 0, 0, 0},
        {104, 1, 0, 0, 0, 1, 4, 0, 0, 0, 0, 1, 2, 4, 0, 0, 20, 0, 0, 5, 0, 30, 0, 0, 0, 0},
        {104, 2, 0, 0, 0, 1, 4, 0, 0, 0, 0, 1, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {104, 3, 0, 0, 0, 1, 3, 0, 0, 0, 0, 1, 2, 4, 0, 0, 20, 0, 0, 5, 0, 30, 20, 0, 0, 0},
        {104, 4, 0, 0, 0, 1, 4, 0, 0, 0, 0, 1, 2, 3, 4, 0, 10, 30, 0, 5, 0, 10, 30, 0, 0, 0},
    };
    // All five options are written, each over its full row, so the caller must pass room for five.
    for (int k = 0; k < 5; ++k)
        std::copy(std::begin(defaults[k]), std::end(defaults[k]), options[k].n);
}

// ---- The race -------------------------------------------------------------------------

int ZTheoryResult::runners() const { return std::clamp(horsecount, 0, kRunners); }

namespace {

// Texts every header shares (course, turn, distance, pace, times) of the
// fields of either record.
template <class L> void common_header(ZTheoryResult &r, ConstRecord race, const qv::model::RaceFields &f)
{
    // L names the layout of the record, so the card and the result go through the same lines. The
    // date and the going are left to the two set methods, because the records are read differently
    // there. This must run before apply_info, which overwrites some of these texts.
    r.racecode = std::string(race.bytes(L::RACECD));
    r.racename = qv::model::long_race_name(race, f);
    r.kaisai = qv::model::race_meeting_label(race, f);
    r.kaisailine = meeting_line(race, L::RACECD, L::KAI, L::KAISAI);
    r.jouken = qv::model::race_conditions(race, f);
    r.course = ZUtil::getsibada(race.byte(L::SHIBADA), race.byte(L::NSEIGEN));
    r.lr = ZUtil::getlr(race.byte(L::USA));
    r.distance = race.number(L::KYORI);
    r.pace = ZUtil::getpace(race.byte(L::PACE));
    r.recordtime = qv::model::clock_text(race.bytes(L::CRTIME));
    r.time1 = qv::model::clock_text(race.bytes(L::STIMER));
    r.time2 = qv::model::clock_text(race.bytes(L::STIMEO));
}

// Lays assumed conditions over the header already read. Pace and going are replaced whenever info
// is given, while course and distance keep the race's own value when info holds -1.
void apply_info(ZTheoryResult &r, const tagZCalcInfo *info)
{
    if (!info)
        return;
    // The text helpers take the stored character code, so the number is turned into its digit: 2
    // becomes '2'. This holds for 0 to 9 only.
    r.pace = ZUtil::getpace(static_cast<char>('0' + info->pace));
    // Course 2 is paired with an NSEIGEN of '0', other courses with '1'. It mirrors setresult,
    // where an NSEIGEN of '0' gives course category 2 whatever the surface byte says.
    if (info->course != -1)
        r.course = ZUtil::getsibada(static_cast<char>('0' + info->course), info->course == 2 ? '0' : '1');
    if (info->distance != -1)
        r.distance = info->distance;
    r.baba = ZUtil::getbaba(static_cast<char>('0' + info->baba));
}

// One runner of a race card or a race result, as the result keeps it.
template <class L> void runner_of(ZTheoryResult &r, int i, ConstRecord u)
{
    r.waku[i] = u.number(L::WAKBAN);
    r.umaban[i] = u.number(L::UMABAN);
    r.mark[i] = qv::model::mark_code(u.byte(L::BYOSO));
    r.horsename[i] = u.text(L::KBAMEI);
    r.horsecode[i] = u.text(L::UMACD);
    r.jockeyname[i] = u.text(L::BKISYU);
    r.jockeycode[i] = u.text(L::BKISYCD);
    r.kinryo[i] = u.number(L::KINRYO);
    // Exclusion is taken from the raw byte here. setrows has no such byte and derives the flag
    // from mark code 10 instead.
    r.exclusion[i] = u.byte(L::BYOSO) == '9';
    // Cleared so that no rating of an earlier race stays in the slot. The card's set fills it in
    // after this call; for a race result it remains 0.
    r.rating[i] = 0;
}

} // namespace

void ZTheoryResult::set(const _tagRACEDREC *race, const tagZCalcInfo *info, int special)
{
    // Without a race nothing is touched, and the object keeps what it held before.
    if (!race)
        return;
    ConstRecord rec(reinterpret_cast<const char *>(race));
    this->special = special != 0;
    common_header<rd>(*this, rec, qv::model::kCardRace);
    date = qv::model::race_date_text(rec, qv::model::kCardRace);
    // A card carries no going; only assumed conditions give one.
    baba.clear();

    std::string code(rec.bytes(rd::RACECD));
    // The special flag chooses which of two calls supplies the runners; the ordinary one also
    // needs the NE field beside the race code. Both lists are then read with the same dh layout.
    qv::Block list(special ? get_tokh2code(code.c_str())
                           : get_denmah2code(code.c_str(), std::string(rec.bytes(rd::NE)).c_str()));
    qv::Records<const dh> runs(list);
    if (list) {
        // The arrays hold kRunners entries, so a longer list is cut there.
        horsecount = std::min(runs.size(), kRunners);
        for (int i = 0; i < horsecount; ++i) {
            runner_of<dh>(*this, i, runs[i]);
            // Has to follow runner_of, which sets the rating to 0.
            rating[i] = runs[i].number(dh::RATING);
        }
    }
    // Last, so that assumed conditions win over the card's own and can fill the going that was
    // just cleared.
    apply_info(*this, info);
}

// Passing no runner list makes the longer overload read it by race code; a caller that already
// holds the list uses that overload directly and saves the read.
void ZTheoryResult::set(const _tagRACERMREC *race, const tagZCalcInfo *info) { set(race, info, nullptr); }

void ZTheoryResult::set(const _tagRACERMREC *race, const tagZCalcInfo *info, const qv::Block *runners)
{
    if (!race)
        return;
    ConstRecord rec(reinterpret_cast<const char *>(race));
    std::string code(rec.bytes(rm::RACECD));
    qv::Block read;
    // Only read when the caller gave no list. The block is declared outside the condition because
    // list below may refer to it until the function ends.
    if (!runners)
        read.reset(get_race2code_2(code.c_str(), 0));
    const qv::Block &list = runners ? *runners : read;
    qv::Records<const rh> runs(list);
    // This return comes before the first member is written, so a race without runners leaves the
    // earlier contents whole instead of mixing two races.
    if (runs.empty())
        return;
    special = false;
    common_header<rm>(*this, rec, qv::model::kResultRace);
    date = ZUtil::getdate(rec.at(rm::NE)); // NE, GA and HI stand together
    baba = ZUtil::getbaba(rec.byte(rm::BABA));
    horsecount = std::min(runs.size(), kRunners);
    for (int i = 0; i < horsecount; ++i)
        runner_of<rh>(*this, i, runs[i]);
    apply_info(*this, info);
    // Runs after the header because it works out the numeric categories and payouts as well. It
    // reads the distance from the record again, which is why info is passed on: without it the
    // assumed distance set by apply_info would be lost.
    setresult(race, info);
}

// Takes what the race record alone can give: category numbers, going, distance, field size and
// payouts. It can run without the set methods, and then names, marks and the other runner details
// stay as they were.
void ZTheoryResult::setresult(const _tagRACERMREC *race, const tagZCalcInfo *info)
{
    if (!race)
        return;
    ConstRecord rec(reinterpret_cast<const char *>(race));
    racecode = std::string(rec.bytes(rm::RACECD));

    ConstRecord code = rec.inner<qv::RaceCode>(rm::RACECD);
    int place = code.number(qv::RaceCode::PLACE);
    // Places 0 to 9 are translated by bit_of_place; a higher place, or one that is not made of
    // digits, goes into category 10.
    placecategory = code.digits(qv::RaceCode::PLACE) && place <= 9 ? qv::bit_of_place(place) : 10;

    // Several codes fold into one category, for example '3', '7' and '8' into 2, and a byte
    // outside the table gives 5. The same byte is read again below, where '0' also decides the
    // course category.
    switch (rec.byte(rm::NSEIGEN)) {
    case '0': agecategory = 4; break;
    case '1':
    case '5': agecategory = 0; break;
    case '2':
    case '6': agecategory = 1; break;
    case '3':
    case '7':
    case '8': agecategory = 2; break;
    case '4':
    case '9':
    case 'A':
    case 'B':
    case 'C': agecategory = 3; break;
    default: agecategory = 5; break;
    }

    // A class outside the table has no category (never the last race's).
    classcategory = -1;
    // JYOKEN1 holds either a small code or a larger number, and neighbouring values share a
    // category: 9000 and 10000 both give 3. The switch lists exact values, so 9500 would stay at
    // -1.
    switch (rec.number(rm::JYOKEN1)) {
    case 1:
    case 2: classcategory = 0; break;
    case 3: classcategory = 1; break;
    case 4000:
    case 5000: classcategory = 2; break;
    case 9000:
    case 10000: classcategory = 3; break;
    case 15000:
    case 16000: classcategory = 4; break;
    // Only class 4 looks at the grade as well, which spreads it over categories 5 to 8: grade '1'
    // gives 7, '2' gives 6, and a grade byte not listed gives 5.
    case 4:
        switch (rec.byte(rm::GRADE)) {
        case '0':
        case '3': classcategory = 8; break;
        case '1':
        case '4': classcategory = 7; break;
        case '2':
        case '5': classcategory = 6; break;
        default: classcategory = 5; break;
        }
        break;
    default: break;
    }

    char going = rec.byte(rm::BABA);
    // A byte that is no digit counts as 0 instead of producing a number outside 0 to 9.
    babacode = going >= '0' && going <= '9' ? going - '0' : 0;
    distance = rec.number(rm::KYORI);
    char surface = rec.byte(rm::SHIBADA);
    // NSEIGEN '0' is tested first and gives 2 regardless of the surface. Otherwise the surface
    // digit is the category, and a byte that is no digit gives 0.
    coursecategory = rec.byte(rm::NSEIGEN) == '0' ? 2 : surface >= '0' && surface <= '9' ? surface - '0' : 0;
    // The field size is read from the race record, as no runner list is at hand here; the clamp
    // keeps later loops inside the runner arrays.
    horsecount = std::clamp(rec.number(rm::TOSU), 0, kRunners);

    // Each kind brings as many fields as its arrays have slots: 3 for bracket, quinella, win and
    // trio, 5 for place, 7 for wide, 6 for exacta. The slot functions used by settekichu repeat
    // these counts, so the two must change together.
    read_slots(rec, {rm::WHAI1, rm::WHAI2, rm::WHAI3}, haito.wakucode, haito.wakuhaito);
    read_slots(rec, {rm::UHAI1, rm::UHAI2, rm::UHAI3}, haito.umacode, haito.umahaito);
    read_slots(rec, {rm::THAI1, rm::THAI2, rm::THAI3}, haito.tancode, haito.tanhaito);
    read_slots(rec, {rm::HHAI1, rm::HHAI2, rm::HHAI3, rm::HHAI4, rm::HHAI5}, haito.fukucode, haito.fukuhaito);
    read_slots(rec, {rm::WDUHAI1, rm::WDUHAI2, rm::WDUHAI3, rm::WDUHAI4, rm::WDUHAI5, rm::WDUHAI6, rm::WDUHAI7},
               haito.widecode, haito.widehaito);
    read_slots(rec, {rm::UTANHAI1, rm::UTANHAI2, rm::UTANHAI3, rm::UTANHAI4, rm::UTANHAI5, rm::UTANHAI6},
               haito.utancode, haito.utanhaito);
    read_slots(rec, {rm::TRENHAI1, rm::TRENHAI2, rm::TRENHAI3}, haito.sanrencode, haito.sanrenhaito);

    // Assumed conditions replace the stored ones by the same rule as in apply_info: going in each
    // case, distance and course unless -1. Age, class and place categories stay those of the race.
    if (info) {
        babacode = info->baba;
        if (info->distance != -1)
            distance = info->distance;
        if (info->course != -1)
            coursecategory = info->course;
    }
}

// ---- Scores ---------------------------------------------------------------------------

bool ZTheoryResult::scorecheck(const int ranks[], int count, int counts[]) const
{
    // Counts how many runners hold each rank and reports whether two share one. For ranks 1, 2, 2,
    // 4 counts[2] becomes 2 and the answer is true. The counts are left for split_ties, which uses
    // them to pass over runners alone on their rank.
    bool shared = false;
    // Ranks run from 0 to count inclusive, so the caller's array needs count + 1 entries.
    std::fill(counts, counts + count + 1, 0);
    for (int i = 0; i < count; ++i) {
        // A rank outside the table has no counter; it is passed over and cannot report a tie.
        if (ranks[i] < 0 || ranks[i] > count)
            continue;
        if (++counts[ranks[i]] > 1)
            shared = true;
    }
    return shared;
}

namespace {

// Each runner of a group sharing a score rank moves down by the number of its
// group's members with a smaller key. counts[k] holds the runners of rank k;
// a runner alone on its rank, or keys all equal, change nothing. True when a
// rank moved (else the counts still hold).
bool split_ties(int *rank, int n, const int *counts, const int *key)
{
    // With ranks 1, 2, 2, 2 and keys 7, 5, 3, 3, the runner with key 5 has two smaller keys in its
    // group and moves to 4, while the other two stay at 2. The gaps stay as in an ordinary
    // ranking, so a later key can split the remaining pair in the same way.
    bool varies = false;
    for (int r = 1; r < n && !varies; ++r)
        varies = key[r] != key[0];
    if (!varies)
        return false;
    // The bounds are tested before the lookup because counts has no entry outside 0 to n. A runner
    // with such a rank counts as not alone and is compared like the tied ones.
    auto alone = [&](int r) { return rank[r] >= 0 && rank[r] <= n && counts[rank[r]] < 2; };
    if (n <= ZTheoryResult::kRankRow) {
        // A stored race's field: the runners that share a rank, four at a
        // time, the rows padded with a rank no runner has.
        using Quad = int __attribute__((vector_size(16)));
        // Rounded up to whole groups of four, so that the padding below still fits when the row
        // length is no multiple of four.
        constexpr int kPad = (ZTheoryResult::kRankRow + 3) / 4 * 4;
        int who[kPad], ranks[kPad], keys[kPad];
        int tied = 0;
        // Gathers only the runners that still share a rank and remembers their places in who, so
        // the comparisons cover the tied runners and not the whole field.
        for (int r = 0; r < n; ++r)
            if (!alone(r))
                who[tied] = r, ranks[tied] = rank[r], keys[tied] = key[r], ++tied;
        const int quads = (tied + 3) / 4;
        std::fill(ranks + tied, ranks + quads * 4, INT_MIN);
        std::fill(keys + tied, keys + quads * 4, 0);
        Quad rq[kPad / 4], kq[kPad / 4];
        std::memcpy(rq, ranks, sizeof(Quad) * static_cast<std::size_t>(quads));
        std::memcpy(kq, keys, sizeof(Quad) * static_cast<std::size_t>(quads));
        int grow[kPad];
        bool moved = false;
        for (int t = 0; t < tied; ++t) {
            const Quad mine = {ranks[t], ranks[t], ranks[t], ranks[t]};
            const Quad less = {keys[t], keys[t], keys[t], keys[t]};
            Quad below = {0, 0, 0, 0};
            // A vector comparison gives -1 in each lane where it holds. The AND keeps -1 only for
            // the same rank and a smaller key, so the four lanes add up to minus the number of
            // steps, and the sign is turned below.
            for (int q = 0; q < quads; ++q)
                below += (rq[q] == mine) & (kq[q] < less);
            grow[t] = -(below[0] + below[1] + below[2] + below[3]);
            moved |= grow[t] != 0;
        }
        for (int t = 0; t < tied; ++t)
            rank[who[t]] += grow[t];
        return moved;
    }
    // Longer fields take this plain pair of loops, which applies the same rule without the fixed
    // rows.
    int grow[ZTheoryResult::kRunners];
    bool moved = false;
    for (int r = 0; r < n; ++r) {
        grow[r] = 0;
        if (alone(r))
            continue;
        for (int s = 0; s < n; ++s)
            grow[r] += rank[s] == rank[r] && key[s] < key[r];
        moved |= grow[r] != 0;
    }
    // Ranks change only after every step is counted. Moving a runner inside the loop above would
    // make later comparisons see a group that is already half split.
    for (int r = 0; r < n; ++r)
        rank[r] += grow[r];
    return moved;
}

} // namespace

// Takes the weights and names from the theory and ranks the runners by them. The item ranks, marks
// and horse numbers must already be in place, as must the race code for the forecast lookup, since
// rankscores reads them and does not load them.
void ZTheoryResult::setth(const ZTheory *theory, const int *values)
{
    if (!theory)
        return;
    theoryname = theory->getname();
    itemcount = std::clamp(theory->getitemcount(), 0, kItems);
    // A stored theory's weights can be any number.
    long long weight[kItems] = {};
    for (int i = 0; i < itemcount; ++i) {
        itemname[i] = ZTheories::getitemname_no(theory->getitemno(i));
        weight[i] = theory->getitemvalue(i);
    }
    rankscores(weight, values);
}

// An item's points for rank k at a scaled weight; every rank past 8 counts
// as one of 0.5.
static double item_points(int k, int scaled) { return (k > 8 ? 0.5 : 9 - k) * (scaled + 100) * 0.01; }

// Turns the weights into everything rankpoints needs, independent of the runners. One Points can
// therefore serve many races through setth_points.
void ZTheoryResult::makepoints(const long long weight[kItems], int count, Points &out)
{
    // Starts from an empty value, so the entries of unused items and the packed entries of rank 0
    // are zero; the packed loop below begins at rank 1 and relies on that.
    out = Points{};
    out.count = std::clamp(count, 0, kItems);
    const int items = out.count;
    std::copy(weight, weight + items, out.weight);
    long long sum = 0;
    for (int i = 0; i < items; ++i)
        sum += weight[i];
    int given = 0;
    for (int i = 0; i < items; ++i) {
        // Each weight becomes its percentage of the sum, with the fraction dropped. A sum of 0 or
        // less has no meaningful shares, so all start at 0. The clamp bounds shares that mixed
        // signs can blow up, as with weights 1000 and -999, whose sum is 1.
        out.scaled[i] = sum > 0 ? static_cast<int>(std::clamp(weight[i] * 100 / sum, -1000LL, 1000LL)) : 0;
        given += out.scaled[i];
    }
    // Dropped fractions are handed back one point at a time from the first item: weights 1, 1, 1
    // give 33 each, then 34, 33, 33. An item gets at most one point, so when all shares are 0 each
    // of up to eight items ends at 1 rather than reaching 100.
    for (int i = 0; i < items && given < 100; ++i, ++given)
        ++out.scaled[i];
    // Rank 0 adds nothing: a sum that is never -0 stays as it was.
    for (int i = 0; i < items; ++i)
        for (int k = 0; k < 10; ++k)
            out.table[i][k] = k == 0 ? 0.0 : item_points(k, out.scaled[i]);
    // The packed number carries two sums at once: its low four bits count the ranked items, the
    // rest holds the points in steps of 1/200. Rank 1 at scaled 34 gives 16 × 134 = 2144, which is
    // 10.72 points, stored as 2144 × 16 + 1 = 34305. Doubling keeps the half point of rank 9
    // whole.
    for (int i = 0; i < items; ++i)
        for (int k = 1; k < 10; ++k)
            out.packed[i][k] = (k > 8 ? 1 : 2 * (9 - k)) * (out.scaled[i] + 100) * 16 + 1;
    // The tie-break order: heaviest first, equal weights in the theory's
    // order (an insertion: stable, and no buffer to allocate).
    for (int i = 0; i < items; ++i) {
        int j = i;
        for (; j > 0 && weight[out.byweight[j - 1]] < weight[i]; --j)
            out.byweight[j] = out.byweight[j - 1];
        out.byweight[j] = i;
    }
}

namespace {

// A runner's points of ranks 0 to 255 (stored rows): the doubles in the item
// order, and the packed whole numbers. Items 0 takes the count at run time.
template <int Items>
void sum_ranks(const int (&itemrank)[ZTheoryResult::kItems][ZTheoryResult::kRunners], int r,
               const ZTheoryResult::Points &points, double &total, int &sum, int count = Items)
{
    // With Items set, the count is known at compile time and the loop can be unrolled completely.
    const int items = Items > 0 ? Items : count;
#pragma GCC unroll 8
    for (int i = 0; i < items; ++i) {
        // Ranks above 8 share the last column. There is no lower bound here, so the ranks must not
        // be negative; rankpoints takes this route only when told that they came from bytes.
        const int k = std::min(itemrank[i][r], 9);
        total += points.table[i][k];
        sum += points.packed[i][k];
    }
}

} // namespace

// Uses the member itemcount, so the caller has to set it first, as setth and setth_ranks do.
void ZTheoryResult::rankscores(const long long weight[kItems], const int *values)
{
    Points points;
    makepoints(weight, itemcount, points);
    rankpoints(points, values);
}

// Computes score and scorerank for the field and then breaks ties. The flag bytes promises that
// the ranks came from unsigned bytes, as setrows leaves them, which allows the loop without a
// check for negative ranks.
void ZTheoryResult::rankpoints(const Points &points, const int *values, bool bytes)
{
    const int n = runners();
    itemcount = points.count;
    std::copy(points.scaled, points.scaled + kItems, itemweight);

    // Runner by runner, the sums held in registers: each runner's doubles
    // add up in the item order, and the whole-number sums beside them while
    // every rank is one of the table's.
    int counted[kRunners], whole[kRunners];
    bool exact = n <= kRankRow;
    // Splits the packed sum and turns the points into a score. A single item has scaled 100, so
    // rank 1 earns 8 × 2 = 16 points, and 16 / (8 × 2) × 100 is 100. A runner with no ranked item
    // gets 0. Shift and mask also split a negative sum correctly, since the shift rounds down.
    auto keep = [&](int r, double total, int sum) {
        counted[r] = sum & 15;
        whole[r] = sum >> 4;
        score[r] = counted[r] > 0 ? total / (8 * (counted[r] + 1)) * 100 : 0;
    };
    for (int r = 0; bytes && r < n; ++r) {
        double total = 0.0;
        int sum = 0;
        // The search's eight items unrolled, any other count in a loop.
        if (itemcount == kItems)
            sum_ranks<kItems>(itemrank, r, points, total, sum);
        else
            sum_ranks<0>(itemrank, r, points, total, sum, itemcount);
        keep(r, total, sum);
    }
    for (int r = 0; !bytes && r < n; ++r) {
        double total = 0.0;
        int sum = 0, negative = 0;
        for (int i = 0; i < itemcount; ++i) {
            const int k = itemrank[i][r];
            // OR-ing the ranks keeps the sign bit of a negative one, so a single test after the
            // loop covers all the items.
            negative |= k;
            // A negative rank has no column in the table, so its points are worked out directly;
            // the packed side only counts the item. The whole numbers are then incomplete, which
            // is why exact is dropped for the race.
            total += k >= 0 ? points.table[i][std::min(k, 9)] : item_points(k, points.scaled[i]);
            sum += k >= 0 ? points.packed[i][std::min(k, 9)] : 1;
        }
        // At most eight items: the count fits below the points.
        exact = exact && negative >= 0;
        keep(r, total, sum);
    }
    // One more than the runners of a greater score; a stored race's field
    // counts over a fixed row, past the runners no score.
    //
    // The score is whole / (16 (counted + 1)), so whole × 2520 / (counted +
    // 1) orders the runners in whole numbers. Two different scores lie at
    // least 1/1296 apart, far beyond the doubles' error, so the whole
    // numbers order them as the doubles do; runners of one whole number
    // whose doubles differ in their last bits (sums in another order) are
    // ranked by the doubles, as ever.
    if (exact) {
        using Quad = int __attribute__((vector_size(16)));
        constexpr int kPad = (kRankRow + 3) / 4 * 4;
        int flat[kPad];
        // 2520 / (counted + 1) for the counts an item list can give.
        static_assert(kItems == 8, "one share for each count of items");
        // 2520 divides evenly by 1 to 9, so no share is rounded. Two items of scaled 50 at rank 1
        // give whole 4800, and 4800 × 840 = 4032000; one item at rank 1 gives 3200 × 1260, the
        // same number, and both runners score 100.
        static constexpr int kShare[kItems + 1] = {2520, 1260, 840, 630, 504, 420, 360, 315, 280};
        for (int r = 0; r < n; ++r)
            flat[r] = counted[r] > 0 ? whole[r] * kShare[counted[r]] : 0;
        // The padding lanes hold the smallest int and so never count as greater than a runner.
        std::fill(flat + n, flat + kPad, INT_MIN);
        Quad row[kPad / 4];
        std::memcpy(row, flat, sizeof row);
        for (int r = 0; r < n; ++r) {
            const Quad mine = {flat[r], flat[r], flat[r], flat[r]};
            Quad greater = {0, 0, 0, 0};
            for (const Quad &other : row)
                greater += other > mine;
            // Each greater runner adds -1, so subtracting the lanes from 1 gives the rank: values
            // 90, 80, 80, 70 yield 1, 2, 2, 4.
            scorerank[r] = 1 - greater[0] - greater[1] - greater[2] - greater[3];
        }
        double first[kRankRow + 1];
        bool seen[kRankRow + 1] = {};
        // Compares each runner's double with the first one seen on its rank. One mismatch clears
        // exact and ends the loop, and the comparison of doubles below then replaces all the
        // ranks.
        for (int r = 0; r < n && exact; ++r) {
            const int k = scorerank[r];
            if (!seen[k])
                seen[k] = true, first[k] = score[r];
            else
                exact = first[k] == score[r];
        }
    }
    if (exact) {
        // The whole numbers' ranks stand.
    } else if (n <= kRankRow) {
        // Two scores at a time: a true comparison gives -1.
        using Pair = double __attribute__((vector_size(16)));
        using Flags = long long __attribute__((vector_size(16)));
        double flat[kRankRow];
        // Places past the field get minus infinity, which is greater than no score.
        std::fill(std::copy(score, score + n, flat), flat + kRankRow, -HUGE_VAL);
        Pair row[kRankRow / 2];
        std::memcpy(row, flat, sizeof row);
        for (int r = 0; r < n; ++r) {
            const Pair mine = {score[r], score[r]};
            Flags greater = {0, 0};
            for (const Pair &other : row)
                greater += other > mine;
            scorerank[r] = static_cast<int>(1 - greater[0] - greater[1]);
        }
    } else {
        for (int r = 0; r < n; ++r) {
            scorerank[r] = 1;
            for (int s = 0; s < n; ++s)
                scorerank[r] += score[s] > score[r];
        }
    }
    // The batch prediction reads all 128 ranks: none past the runners.
    std::fill(scorerank + n, scorerank + kRunners, 0);

    int counts[kRunners + 1];
    // Without a tie the work ends here, which also spares the forecast read further down.
    if (!scorecheck(scorerank, n, counts))
        return;

    // The tie-breaks in turn, each by a key (smaller first) while ranks are
    // shared. The items come heaviest first; equal weights keep the theory's
    // order; no rank is worst.
    // Every key is an int: ranks, the forecast's int32 odds, marks.
    int key[kRunners];
    for (int j = 0; j < itemcount; ++j) {
        const int *ranks = itemrank[points.byweight[j]];
        // Rank 0 means the item gave no rank; as the smallest number it would win the tie, so it
        // is turned into the largest key.
        for (int r = 0; r < n; ++r)
            key[r] = ranks[r] == 0 ? INT_MAX : ranks[r];
        // Nothing moved: the same ranks are shared.
        if (split_ties(scorerank, n, counts, key) && !scorecheck(scorerank, n, counts))
            return;
    }

    bool moved = false;
    // A caller's values replace the stored forecast as the next key: one int per runner, smaller
    // first, in the order of the runners and not by horse number.
    if (values) {
        moved = split_ties(scorerank, n, counts, values);
    } else {
        // 18 entries of int32 by horse number; none when no forecast is stored.
        qv::Block forecast(get_yodds_tan2code(racecode.c_str()));
        // Only records of four bytes are accepted, the size copied into v below. With another size
        // the forecast is skipped and the marks decide.
        const int entries = forecast.record_size() == 4 ? forecast.count() : 0;
        if (entries > 0) {
            for (int r = 0; r < n; ++r) {
                // Horse numbers start at 1 and entries at 0, so horse 7 reads entry 6. A number
                // outside the list keeps INT_MAX and goes behind the runners that have odds.
                int entry = umaban[r] - 1;
                std::int32_t v = INT_MAX;
                if (entry >= 0 && entry < entries)
                    std::memcpy(&v, forecast.record(entry), sizeof v);
                key[r] = v;
            }
            moved = split_ties(scorerank, n, counts, key);
        }
    }
    if (moved && !scorecheck(scorerank, n, counts))
        return;
    // An unmarked runner is keyed as 9, so it follows marks 1 to 8. This is the last key: runners
    // still equal after it keep a shared rank.
    for (int r = 0; r < n; ++r)
        key[r] = mark[r] == 0 ? 9 : mark[r];
    split_ties(scorerank, n, counts, key);
}

// Loads one race from prepared rows before scoring. rows needs count pointers, each to at least
// one byte per runner, and count must not exceed kItems; the three callers pass a bounded count.
// Marks, frames and numbers may be null.
void ZTheoryResult::setrows(const std::string &code, int count, int runnercount, const unsigned char *const rows[],
                            const int *marks, const int *frames, const int *numbers, const ZHaitoInfo &payouts)
{
    racecode = code;
    horsecount = std::clamp(runnercount, 0, kRankRow);
    const int n = runners();
    for (int j = 0; j < n; ++j) {
        waku[j] = frames ? frames[j] : 0;
        mark[j] = marks ? marks[j] : 0;
        exclusion[j] = mark[j] == 10;
        // Without numbers the runners are taken to stand in horse number order, 1 for the first,
        // which the forecast lookup and the bet codes then use.
        umaban[j] = numbers ? numbers[j] : j + 1;
    }
    // Eight ranks at a time, widened by interleaving with zeros (two
    // unpacks each way on a little-endian machine).
    static_assert(std::endian::native == std::endian::little, "zeros interleaved above the low bytes");
    using Bytes = unsigned char __attribute__((vector_size(16)));
    using Halves = unsigned short __attribute__((vector_size(16)));
    for (int k = 0; k < count; ++k) {
        int j = 0;
        // Reads eight bytes only while eight runners remain, so it stays within the row; with 10
        // runners one round runs here and the last two are copied singly below.
        for (; j + 8 <= n; j += 8) {
            Bytes b = {}, zb = {};
            std::memcpy(&b, rows[k] + j, 8);
            // The first interleaving makes 16-bit values of the bytes, the next two make 32-bit
            // ones: byte 5 becomes 5, 0, then 5, 0, 0, 0, which is the int 5.
            const Halves h = reinterpret_cast<Halves>(
                __builtin_shufflevector(b, zb, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
            const Halves zh = {};
            const Halves low = __builtin_shufflevector(h, zh, 0, 8, 1, 9, 2, 10, 3, 11);
            const Halves high = __builtin_shufflevector(h, zh, 4, 12, 5, 13, 6, 14, 7, 15);
            std::memcpy(itemrank[k] + j, &low, sizeof low);
            std::memcpy(itemrank[k] + j + 4, &high, sizeof high);
        }
        for (; j < n; ++j)
            itemrank[k][j] = rows[k][j];
    }
    haito = payouts;
}

// Builds a theory from the items and goes through setth, so theory and item names are filled in
// too. setth_ranks takes the same input without building a theory and leaves the names alone.
void ZTheoryResult::setth_ex(std::string &code, const _tagTHITEM *items, int count, int runnercount,
                             const unsigned char *const rows[], const int *marks, const int *frames, const int *values,
                             const ZHaitoInfo &payouts, const int *numbers)
{
    ZTheory theory;
    for (int k = 0; k < count && k < kItems; ++k)
        theory.additem(items[k].no, items[k].value, items[k].param1, items[k].param2);
    // Must come before setth, which ranks with the rows, marks and horse numbers stored here. The
    // row count is what the theory holds after the items were added.
    setrows(code, theory.getitemcount(), runnercount, rows, marks, frames, numbers, payouts);
    setth(&theory, values);
}

void ZTheoryResult::setth_ranks(const std::string &code, const _tagTHITEM *items, int count, int runnercount,
                                const unsigned char *const rows[], const int *marks, const int *frames,
                                const int *values, const ZHaitoInfo &payouts, const int *numbers)
{
    count = std::clamp(count, 0, kItems);
    setrows(code, count, runnercount, rows, marks, frames, numbers, payouts);
    // rankscores takes its item count from this member, and no theory has set it on this path.
    itemcount = count;
    long long weight[kItems] = {};
    for (int i = 0; i < count; ++i)
        weight[i] = items[i].value;
    rankscores(weight, values);
}

void ZTheoryResult::setth_points(const std::string &code, const Points &points, int runnercount,
                                 const unsigned char *const rows[], const int *marks, const int *frames,
                                 const int *values, const ZHaitoInfo &payouts, const int *numbers)
{
    setrows(code, points.count, runnercount, rows, marks, frames, numbers, payouts);
    // True is right because setrows has just widened the ranks from unsigned bytes.
    rankpoints(points, values, true);
}

// ---- Bets ---------------------------------------------------------------------------------

int ZTheoryResult::get3rfboxcnt(int n) const
{
    // A trio takes three runners, so a smaller box holds none; 4 runners give 4 combinations and 5
    // give 10.
    if (n < 3)
        return 0;
    // A box size of a stored option can be any number.
    long long count = static_cast<long long>(n) * (n - 1) * (n - 2) / 6;
    return static_cast<int>(std::min<long long>(count, INT_MAX));
}

// Appends one bet as a code and a matching rank number. The sizes of the codes tell the kinds
// apart for settekichu: brackets below 100, pairs up to 9999, trios above that, singles above
// 1000000. horse1 to horse3 are runner indexes, not horse numbers.
void ZTheoryResult::addkaime(int horse1, int horse2, int kind, int rank1, int rank2, int, int horse3, int rank3)
{
    // A full list drops the bet but records that something was cut, so a shortened list can be
    // told from a complete one.
    if (kaimecount >= kBets) {
        kaimecut = true;
        return;
    }
    int code, rank;
    switch (kind) {
    case kPair:
        // Horses 7 and 3 give 307 in either order. The ranks are sorted on their own, so rank 4
        // for horse 7 and rank 1 for horse 3 give 104, and the first rank need not belong to the
        // first number.
        code = std::min(umaban[horse1], umaban[horse2]) * 100 + std::max(umaban[horse1], umaban[horse2]);
        rank = std::min(rank1, rank2) * 100 + std::max(rank1, rank2);
        break;
    case kBracketPair:
        code = std::min(waku[horse1], waku[horse2]) * 10 + std::max(waku[horse1], waku[horse2]);
        rank = std::min(rank1, rank2) * 100 + std::max(rank1, rank2);
        // Different runners can share brackets and lead to the same code, so a bracket pair
        // already in the list is not added again.
        if (std::find(kaime, kaime + kaimecount, code) != kaime + kaimecount)
            return;
        break;
    case kSingle:
        code = 1000000 + umaban[horse1];
        rank = 1000000 + rank1;
        break;
    case kOrderedPair:
        // Order matters here, so nothing is sorted: 7 before 3 is 703, and 3 before 7 is 307.
        code = umaban[horse1] * 100 + umaban[horse2];
        rank = rank1 * 100 + rank2;
        break;
    case kTriple: {
        // Each rank travels with its horse number through the sort. Horses 9, 2, 5 with ranks 1,
        // 3, 2 give code 20509 and rank number 30201.
        std::pair<int, int> t[3] = {{umaban[horse1], rank1}, {umaban[horse2], rank2}, {umaban[horse3], rank3}};
        std::sort(std::begin(t), std::end(t), [](auto a, auto b) { return a.first < b.first; });
        code = t[0].first * 10000 + t[1].first * 100 + t[2].first;
        rank = t[0].second * 10000 + t[1].second * 100 + t[2].second;
        break;
    }
    default: code = rank = horse1; break;
    }
    kaime[kaimecount] = code;
    kaimerank[kaimecount] = rank;
    ++kaimecount;
}

// Finds the key runner: the last one in the order whose rank is within the limit. For ranks 1, 2,
// 2, 4 and limit 2 that is the third runner, so among tied runners the sort order decides. The
// result is -1 when nobody qualifies.
int ZTheoryResult::keyhorse(const int *order, int rev, int rank) const
{
    int key = -1;
    for (int i = 0; i < runners(); ++i)
        if (!exclusion[order[i]] && rankin(rev, order[i]) <= rank)
            key = order[i];
    return key;
}

// count is a rank limit, not a number of bets: ranks 1, 2, 2 with limit 2 give three singles. The
// walk may stop at the first rank beyond the limit because the order is sorted by that same rank.
void ZTheoryResult::setkaime_tansho(const int *order1, const int *order2, int rev, int count)
{
    kaimecount = 0;
    const int *order = rev ? order2 : order1;
    for (int i = 0; i < runners(); ++i) {
        int h = order[i];
        if (exclusion[h])
            continue;
        if (rankin(rev, h) > count)
            break;
        // The bet records the score rank even when the reverse order selected the runner; the
        // other generators do the same.
        addkaime(h, 0, kSingle, scorerank[h], 0);
    }
}

namespace {

// Calls fn(position, runner) for the runners of an order from a position on
// whose ranks lie in start to end: excluded runners and the ones to skip are
// passed over, ranks below start too, and the walk stops at the first rank
// above end.
template <class Fn>
void each_in_range(const ZTheoryResult &r, const int *order, int rev, int from, int start, int end, Fn fn,
                   int skip1 = -1, int skip2 = -1)
{
    // The order has to be sorted by the rank that rev selects, otherwise the stop at the first
    // rank above end would lose runners. fn also receives the position, so a nested walk can
    // continue behind it.
    const int n = std::clamp(r.horsecount, 0, ZTheoryResult::kRunners);
    for (int i = from; i < n; ++i) {
        int h = order[i];
        if (r.exclusion[h] || h == skip1 || h == skip2)
            continue;
        int rank = rev ? r.reverserank[h] : r.scorerank[h];
        if (rank < start)
            continue;
        if (rank > end)
            break;
        fn(i, h);
    }
}

// Calls add(runner) for the runners of a flow: the ranks from start to start
// + count - 1 of the order, past the runners to skip.
template <class Add>
void each_in_flow(const ZTheoryResult &r, const int *order, int rev, int start, int count, int skip1, int skip2,
                  Add add)
{
    each_in_range(
        r, order, rev, 0, start, last_rank(start, count), [&](int, int h) { add(h); }, skip1, skip2);
}

} // namespace

// The inner walk starts behind the outer runner, so each pair comes out once. Ranks select the
// runners, so ties can enlarge the box: ranks 1, 2, 3, 3 with size 3 bring four runners and 6
// pairs instead of 3, which reduce in setkaime then deals with.
void ZTheoryResult::setkaime_box(const int *order1, const int *order2, int rev, int start, int size, int kind)
{
    kaimecount = 0;
    const int *order = rev ? order2 : order1;
    const int end = last_rank(start, size);
    each_in_range(*this, order, rev, 0, start, end, [&](int i, int a) {
        each_in_range(*this, order, rev, i + 1, start, end,
                      [&](int, int b) { addkaime(a, b, kind, scorerank[a], scorerank[b]); });
    });
}

// Both walks start at the front, because each pair is wanted in both orders; three runners give 6
// bets. Comparing positions keeps a runner from being paired with itself.
void ZTheoryResult::setkaime_box_ut(const int *order1, const int *order2, int rev, int start, int size)
{
    kaimecount = 0;
    const int *order = rev ? order2 : order1;
    const int end = last_rank(start, size);
    each_in_range(*this, order, rev, 0, start, end, [&](int i, int a) {
        each_in_range(*this, order, rev, 0, start, end, [&](int j, int b) {
            if (j != i)
                addkaime(a, b, kOrderedPair, scorerank[a], scorerank[b]);
        });
    });
}

// Three nested walks, each starting behind the one before, give every combination of three runners
// once.
void ZTheoryResult::setkaime_box_sr(const int *order1, const int *order2, int rev, int start, int size)
{
    kaimecount = 0;
    const int *order = rev ? order2 : order1;
    const int end = last_rank(start, size);
    each_in_range(*this, order, rev, 0, start, end, [&](int i, int a) {
        each_in_range(*this, order, rev, i + 1, start, end, [&](int j, int b) {
            each_in_range(*this, order, rev, j + 1, start, end,
                          [&](int, int c) { addkaime(a, b, kTriple, scorerank[a], scorerank[b], 0, c, scorerank[c]); });
        });
    });
}

// Pairs one key runner with each runner of a rank range. Key and partners can come from different
// orders, so the key may fall inside the range and is skipped there. Without a key no bets are
// made.
void ZTheoryResult::setkaime_nagashi(const int *order1, const int *order2, int keyrev, int keyrank, int flowrev,
                                     int flowstart, int flowcount, int kind)
{
    kaimecount = 0;
    int key = keyhorse(keyrev ? order2 : order1, keyrev, keyrank);
    if (key < 0)
        return;
    each_in_flow(*this, flowrev ? order2 : order1, flowrev, flowstart, flowcount, key, -1,
                 [&](int h) { addkaime(key, h, kind, scorerank[key], scorerank[h]); });
}

void ZTheoryResult::setkaime_nagashi_ut(const int *order1, const int *order2, int keyrev, int keyrank, int flowrev,
                                        int flowstart, int flowcount, int both, int keyfirst)
{
    kaimecount = 0;
    int key = keyhorse(keyrev ? order2 : order1, keyrev, keyrank);
    if (key < 0)
        return;
    each_in_flow(*this, flowrev ? order2 : order1, flowrev, flowstart, flowcount, key, -1, [&](int h) {
        // keyfirst of 1 puts the key in first place, another value puts it second, and both adds
        // the two orders for each partner.
        if (keyfirst == 1 || both)
            addkaime(key, h, kOrderedPair, scorerank[key], scorerank[h]);
        if (keyfirst != 1 || both)
            addkaime(h, key, kOrderedPair, scorerank[h], scorerank[key]);
    });
}

void ZTheoryResult::setkaime_nagashi_sr(const int *order1, const int *order2, int key1rev, int key1rank, int key2rev,
                                        int key2rank, int flowrev, int flowstart, int flowcount)
{
    kaimecount = 0;
    int key1 = keyhorse(key1rev ? order2 : order1, key1rev, key1rank);
    int key2 = keyhorse(key2rev ? order2 : order1, key2rev, key2rank);
    // A trio needs two different key horses.
    if (key1 < 0 || key2 < 0 || key1 == key2)
        return;
    // Both keys are skipped in the flow, since a trio with a repeated horse is no bet.
    each_in_flow(*this, flowrev ? order2 : order1, flowrev, flowstart, flowcount, key1, key2,
                 [&](int h) { addkaime(key1, key2, kTriple, scorerank[key1], scorerank[key2], 0, h, scorerank[h]); });
}

// Builds the bets of one type from the scores and ranks that rankpoints left, so scoring has to
// run first. options must hold five records, as the type selects one of 0 to 4. A null or an
// unknown type leaves the list empty.
void ZTheoryResult::setkaime(int bettype, const ZTheoryOption *options)
{
    kaimecount = 0;
    kaimecut = false;
    if (!options || bettype < kQuinella || bettype > kTrio)
        return;
    const int n = runners();
    const bool small = n <= 8;
    int record, kind;
    switch (bettype) {
    case kQuinella:
    case kWide: record = small ? 1 : 0, kind = kPair; break;
    case kBracket: record = 1, kind = kBracketPair; break;
    case kWin:
    case kPlace: record = 2, kind = kSingle; break;
    case kExacta: record = 3, kind = kOrderedPair; break;
    default: record = 4, kind = kTriple; break;
    }
    const std::int32_t *o = options[record].n;

    int maxrank = 0;
    for (int r = 0; r < n; ++r)
        maxrank = std::max(maxrank, scorerank[r]);
    // Turns the ranking round, so the last rank becomes 1: ranks 1, 2, 2, 4 become 4, 3, 3, 1.
    // Excluded runners get the highest number.
    for (int r = 0; r < n; ++r)
        reverserank[r] = exclusion[r] ? maxrank : maxrank - scorerank[r] + 1;
    int order1[kRunners], order2[kRunners];
    // An exchange sort, not stable: it decides which tied runner comes first.
    // Keys all different have one sorted order, which is placed directly.
    auto sort_by = [&](int *order, const int *rank) {
        int key[kRunners];
        std::uint64_t seen = 0;
        int who[64], last = -1;
        bool direct = true;
        for (int h = 0; h < n; ++h) {
            key[h] = exclusion[h] ? kExcludedKey : rank[h];
            // The direct route holds one excluded runner, kept apart in last, and ranks of 0 to 63
            // that are all different. A second excluded runner, a repeated rank or a larger one
            // falls through to the sort.
            if (key[h] == kExcludedKey && last < 0) {
                last = h;
            } else if (key[h] >= 0 && key[h] < 64 && !(seen >> key[h] & 1)) {
                seen |= std::uint64_t{1} << key[h];
                who[key[h]] = h;
            } else {
                direct = false;
            }
        }
        if (direct) {
            int i = 0;
            // Takes the lowest set bit each time and clears it, so the ranks come out in rising
            // order: keys 3, 1, 2 give the runners 1, 2, 0.
            for (; seen; seen &= seen - 1)
                order[i++] = who[std::countr_zero(seen)];
            if (last >= 0)
                order[i] = last;
            return;
        }
        std::iota(order, order + n, 0);
        for (int p = 0; p + 1 < n; ++p) {
            int least = key[order[p]];
            for (int q = p + 1; q < n; ++q)
                if (key[order[q]] < least) {
                    std::swap(order[p], order[q]);
                    least = key[order[p]];
                }
        }
    };
    if (kind == kSingle) {
        // The singles read one of the orders only.
        if (o[kBoxOrder])
            sort_by(order2, reverserank);
        else
            sort_by(order1, scorerank);
        setkaime_tansho(order1, order2, o[kBoxOrder], o[kBoxStart]);
        return;
    }
    sort_by(order1, scorerank);
    sort_by(order2, reverserank);

    // The scores of the first runners of the score order (0 past the field).
    auto top = [&](int i) { return i < n ? score[order1[i]] : 0.0; };
    // Exacta and trio compare scores with the fraction dropped, pairs compare them in full. Scores
    // of 71.0 and 60.9 are 11 apart here but only 10.1 apart for a pair, so a gap setting of 11
    // acts differently.
    auto whole = [&](int i) { return std::trunc(top(i)); };
    // Runs gen(size) again with the size one smaller while more than bound
    // bets come out (ties), noting the cut.
    auto reduce = [&](int size, auto bound, auto gen) {
        gen(size);
        // A box of size 3 over ranks 1, 2, 3, 3 yields 6 pairs against a bound of 3, so it is run
        // again with size 2 and gives one. Each generator empties the list first, so nothing of
        // the larger attempt remains. Size 0 ends the loop at the latest.
        while (kaimecount > bound(size) && size > 0) {
            kaimecut = true;
            gen(--size);
        }
    };
    auto fixed = [](long long b) { return [b](int) { return b; }; };
    // A flow may give one bet for each place of its current size, so this bound shrinks along with
    // the size, unlike the fixed one.
    auto current = [](int s) { return s; };

    // The first condition that holds decides, so the two special cases go before the chosen buy
    // method. A method other than 0 or 1 leaves the list empty.
    if (kind == kPair || kind == kBracketPair) {
        if (o[kFlowExceptionOn] && top(0) - top(1) >= o[kFlowExceptionGap]) {
            int count = o[kFlowExceptionCount];
            reduce(count, fixed(count - 1LL), [&](int c) { setkaime_nagashi(order1, order2, 0, 1, 0, 2, c, kind); });
        } else if (o[kOneBetOn] && top(1) - top(2) >= o[kOneBetGap]) {
            // The first two runners are far enough ahead of the third, so just that one pair is
            // bought. The check on n guards the order array, which is filled only up to the field
            // size.
            kaimecount = 0;
            if (n >= 2)
                addkaime(order1[0], order1[1], kind, scorerank[order1[0]], scorerank[order1[1]]);
        } else if (o[kBuyMethod] == 0) {
            int b = o[kBoxSize];
            reduce(b, fixed(pairs_in_box(b, 2)),
                   [&](int s) { setkaime_box(order1, order2, o[kBoxOrder], o[kBoxStart], s, kind); });
        } else if (o[kBuyMethod] == 1) {
            reduce(o[kFlowCount], current, [&](int c) {
                setkaime_nagashi(order1, order2, o[kKeyOrder], o[kKeyRank], o[kFlowOrder], o[kFlowStart], c, kind);
            });
        }
        return;
    }

    if (kind == kOrderedPair) {
        if (o[kOneBetOn] && whole(0) - whole(1) >= o[kOneBetGap] && whole(1) - whole(2) >= o[kOneBetGap2]) {
            // One exacta needs both gaps: the first ahead of the second and the second ahead of
            // the third. kReverseAlso adds the same two runners the other way round.
            kaimecount = 0;
            if (n >= 2) {
                int a = order1[0], b = order1[1];
                addkaime(a, b, kOrderedPair, scorerank[a], scorerank[b]);
                if (o[kReverseAlso])
                    addkaime(b, a, kOrderedPair, scorerank[b], scorerank[a]);
            }
        } else if (o[kFlowExceptionOn] && whole(0) - whole(1) >= o[kFlowExceptionGap]) {
            int count = o[kFlowExceptionCount];
            reduce(count, fixed(count - 1LL), [&](int c) { setkaime_nagashi_ut(order1, order2, 0, 1, 0, 2, c, 0, 1); });
        } else if (o[kBuyMethod] == 0) {
            int b = o[kBoxSize];
            reduce(b, fixed(pairs_in_box(b, 1)),
                   [&](int s) { setkaime_box_ut(order1, order2, o[kBoxOrder], o[kBoxStart], s); });
        } else if (o[kBuyMethod] == 1 || o[kBuyMethod] == 2) {
            // Methods 1 and 2 share the flow and differ only in the place of the key: first with
            // 1, second with 2.
            int keyfirst = o[kBuyMethod] == 1 ? 1 : 0;
            reduce(o[kFlowCount], current, [&](int c) {
                setkaime_nagashi_ut(order1, order2, o[kKeyOrder], o[kKeyRank], o[kFlowOrder], o[kFlowStart], c, 0,
                                    keyfirst);
            });
        }
        return;
    }

    // Trio.
    if (o[kOneBetOn] && whole(0) - whole(1) <= o[kOneBetGap] && whole(1) - whole(2) <= o[kOneBetGap] &&
        whole(2) - whole(3) >= o[kOneBetGap2]) {
        // kOneBetGap is an upper limit here, not a lower one: the first three must lie close
        // together and the fourth clearly behind. With settings 5 and 10, scores 80, 77, 73, 60
        // qualify by gaps of 3, 4 and 13.
        kaimecount = 0;
        if (n >= 3) {
            int a = order1[0], b = order1[1], c = order1[2];
            addkaime(a, b, kTriple, scorerank[a], scorerank[b], 0, c, scorerank[c]);
        }
    } else if (o[kFlowExceptionOn] && whole(0) - whole(1) <= o[kFlowExceptionGap] &&
               whole(1) - whole(2) >= o[kFlowExceptionGap2]) {
        int count = o[kFlowExceptionCount];
        // The flow starts at rank 1 and so runs over the two keys, which are skipped. A count of 5
        // covers ranks 1 to 5 and leaves three partners, which is why the bound is count - 2.
        reduce(count, fixed(count - 2LL), [&](int c) { setkaime_nagashi_sr(order1, order2, 0, 1, 0, 2, 0, 1, c); });
    } else if (o[kBuyMethod] == 0) {
        int b = o[kBoxSize];
        reduce(b, fixed(get3rfboxcnt(b)),
               [&](int s) { setkaime_box_sr(order1, order2, o[kBoxOrder], o[kBoxStart], s); });
    } else if (o[kBuyMethod] == 1) {
        // The trio record uses some slots differently from the pair records: kFlowStart is the
        // rank limit of the second key, kFlowCount the first rank of the flow, and kTrioFlowCount
        // its length.
        reduce(o[kTrioFlowCount], current, [&](int c) {
            setkaime_nagashi_sr(order1, order2, o[kKeyOrder], o[kKeyRank], o[kKeyOrder], o[kFlowStart], o[kFlowOrder],
                                o[kFlowCount], c);
        });
    }
}

// ---- Hits -----------------------------------------------------------------------------------

namespace {

// One kind of payout slots: its combinations (int16, or int32 for trios) and
// payouts.
struct Slots {
    const std::int16_t *codes16;
    // A trio code such as 40506 for horses 4, 5 and 6 is beyond the int16 limit of 32767, so this
    // kind needs its own wider list. One of the two pointers is null, and code() goes by that.
    const std::int32_t *codes32;
    const std::int32_t *yen;
    int count;
    int code(int i) const { return codes32 ? codes32[i] : codes16[i]; }
};

Slots bracket_slots(const ZHaitoInfo &h) { return {h.wakucode, nullptr, h.wakuhaito, 3}; }
Slots quinella_slots(const ZHaitoInfo &h) { return {h.umacode, nullptr, h.umahaito, 3}; }
Slots wide_slots(const ZHaitoInfo &h) { return {h.widecode, nullptr, h.widehaito, 7}; }
Slots win_slots(const ZHaitoInfo &h) { return {h.tancode, nullptr, h.tanhaito, 3}; }
Slots place_slots(const ZHaitoInfo &h) { return {h.fukucode, nullptr, h.fukuhaito, 5}; }
Slots exacta_slots(const ZHaitoInfo &h) { return {h.utancode, nullptr, h.utanhaito, 6}; }
Slots trio_slots(const ZHaitoInfo &h) { return {nullptr, h.sanrencode, h.sanrenhaito, 3}; }

} // namespace

// Compares the bets in kaime with the payouts in haito and collects the hits. True means the type
// could be judged, not that a bet hit; tekicount tells that. On false the hit lists and extremes
// have already been cleared.
bool ZTheoryResult::settekichu(int bettype)
{
    tekicount = 0;
    std::fill(std::begin(tekihaito), std::end(tekihaito), 0);
    std::fill(std::begin(tekidiv), std::end(tekidiv), 0);
    std::fill(std::begin(tekirank), std::end(tekirank), 0);
    maxdiv = maxrank = mindiv = minrank = 0;

    // A bet type is judged only when its own payouts are there.
    const ZHaitoInfo &h = haito;
    Slots own;
    switch (bettype) {
    case kQuinella: own = quinella_slots(h); break;
    case kBracket: own = bracket_slots(h); break;
    case kWide: own = wide_slots(h); break;
    case kWin: own = win_slots(h); break;
    case kPlace: own = place_slots(h); break;
    case kExacta: own = exacta_slots(h); break;
    case kTrio: own = trio_slots(h); break;
    default: return false;
    }
    if (own.code(0) == 0)
        return false;

    int best = 0, bestrank = 0, least = INT_MAX, leastrank = 0;
    for (int b = 0; b < kaimecount; ++b) {
        // The slots a code is compared with, by the code and the bet type.
        const int code = kaime[b];
        Slots s{};
        int wanted = code;
        // The size of the code shows its kind, as addkaime built it. A single such as 1000007 is
        // stripped to 7, the form in which win and place slots keep a horse number.
        if (code > 1000000) {
            s = bettype == kWin ? win_slots(h) : place_slots(h);
            wanted = code - 1000000;
        } else if (code < 100) {
            s = bracket_slots(h);
        } else if (code <= 9999) {
            if (bettype == kWide)
                s = wide_slots(h);
            else if (bettype == kQuinella)
                s = quinella_slots(h);
            else if (bettype == kExacta)
                s = exacta_slots(h);
        } else if (bettype == kTrio) {
            s = trio_slots(h);
        }
        // A code whose size does not belong to the bet type found no slots, so it cannot count as
        // a hit.
        if (s.count == 0)
            continue;
        tekislots = s.count;
        // The slots are read up to the first zero code, so they must be filled from the front. The
        // scan continues after a match, and a combination listed twice counts as two hits.
        for (int i = 0; i < s.count && s.code(i) != 0; ++i) {
            if (s.code(i) != wanted)
                continue;
            int yen = s.yen[i];
            if (tekicount < kHits) {
                // tekihaito has its own length and takes only the first hits, while tekidiv and
                // tekirank go on up to kHits. The best and least payouts below still follow hits
                // beyond that limit.
                if (tekicount < static_cast<int>(std::size(tekihaito)))
                    tekihaito[tekicount] = yen;
                tekidiv[tekicount] = yen;
                tekirank[tekicount] = kaimerank[b];
                ++tekicount;
            }
            // Strict comparisons keep the rank of the first bet when two hits pay the same.
            if (yen > best)
                best = yen, bestrank = kaimerank[b];
            if (yen < least)
                least = yen, leastrank = kaimerank[b];
        }
    }
    // Without a hit mindiv is INT_MAX while maxdiv and both ranks are 0, so these values mean
    // something only when tekicount is above 0.
    mindiv = least;
    minrank = leastrank;
    tekikind = bettype;
    maxdiv = best;
    maxrank = bestrank;
    return true;
}
