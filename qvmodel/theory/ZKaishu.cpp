// ZKaishu: the recovery-rate simulation.
#include "qvmodel/theory/ZKaishu.h"

#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvmodel/theory/run_cache.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The rows of the totals of one run, in the order exec adds them.
struct Tables {
    // These row counts are repeated as literals in the add_to and setresult calls of exec, and
    // must match them and the text tables in the class.
    ZKaishuTotal basyo[10], nenrei[5], raceclass[9], baba[4], dirt[9], siba[9], syogai[1];
};

// The distance band of a turf or dirt race: 0 for 1000 to 1200 m, then one
// per 200 m up to 7 for 2401 m and longer; -1 below 1000 m (a blank
// distance included), which counts only in its surface's row 8.
int distance_band(int metres)
{
    if (metres < 1000)
        return -1;
    // Needed beside the formula because 1000 m belongs to the first band, which is 201 m wide.
    if (metres <= 1200)
        return 0;
    // Subtracting 1001 puts the upper limit inside its band: 1400 m gives 399 / 200 = 1, 1401 m
    // gives 400 / 200 = 2. A 3200 m race gives 10 and is held at 7.
    return std::min(7, (metres - 1001) / 200);
}

// count × scale / divisor + 0.5 in double precision, truncated; 0 for a
// divisor of 0.
long long rate(long long count, long long divisor, double scale)
{
    if (divisor <= 0)
        return 0;
    // The scale sets the decimals kept. 2 of 3 at scale 10000 gives 6666.67 + 0.5, cut to 6667,
    // which the caller prints as 66.67%. Working in double keeps a large yen sum times the scale
    // from overflowing an integer.
    return static_cast<long long>(static_cast<double>(count) * scale / static_cast<double>(divisor) + 0.5);
}

void add_to(ZKaishuTotal *rows, int count, int i, ZTheoryResult &result)
{
    // An index outside the table is dropped silently, so a race with an unknown category, or with
    // band -1, still counts in the other tables and in the overall totals.
    if (i >= 0 && i < count)
        rows[i].add(result);
}

} // namespace

void ZKaishuTotal::add(const ZTheoryResult &result)
{
    ++racecnt;
    // The LL suffix makes the product 64-bit before it is added.
    kingaku += 100LL * result.kaimecount;
    if (result.tekicount > 0)
        ++tekicnt;
    // A race can have several hit tickets: each adds its payout here, while tekicnt above rose by
    // one only. The bound keeps the index below kHits.
    for (int k = 0; k < std::min(result.tekicount, ZTheoryResult::kHits); ++k) {
        haito += result.tekidiv[k];
        maxhaito = std::max(maxhaito, static_cast<std::int32_t>(result.tekidiv[k]));
    }
}

void ZKaishu::addtototal(ZKaishuTotal *totals, int i, ZTheoryResult *result)
{
    if (totals && result)
        totals[i].add(*result);
}

int ZKaishu::calcrace(ZCalcTheory &calc, ZTheory *theory, const std::string &code)
{
    return calc.exec(theory, code, 0, 0, nullptr, false);
}

std::unique_ptr<ZCalcTheory> ZKaishu::makecalc()
{
    try {
        return std::make_unique<ZCalcTheory>(db_);
    } catch (const std::bad_alloc &) {
        // Only running out of memory becomes null, which exec answers with -1; other exceptions
        // pass through.
        return nullptr;
    }
}

int ZKaishu::exec(ZTheory *theory, int bettype, const ZTheoryOption options[5], int n, const char *codes)
{
    // The hit lists and the skip count restart here, while overall_ and the texts are replaced
    // only after the loop. After a cancelled run the former therefore describe that run and the
    // latter the last complete one.
    codes_.clear();
    hits_.clear();
    skipped_ = 0;
    ZKaishuTotal overall;
    Tables t;
    // Each sire's, jockey's and stable's runs are read once for the whole
    // run instead of once for every race it appears in.
    qv::model::RunCache cache = qv::model::RunCache::of_races(n, codes);
    for (int i = 0; i < n && codes; ++i) {
        std::unique_ptr<ZCalcTheory> calc = makecalc();
        if (!calc)
            return -1;
        // The cache is declared outside the loop and so outlives each race's calculator, which
        // holds its address.
        if (cache_runs_)
            calc->setcache(&cache);
        std::string code = qv::model::race_code_at(codes, i);
        // Called before the race is calculated, with i + 1 so that the count starts at 1. The text
        // belongs to a temporary string and is valid only during the call.
        if (callback_ && callback_(i + 1, n, racestr(code.c_str()).c_str()) == 0)
            return 1;
        // A race that cannot be calculated counts nowhere; the run goes on.
        if (calcrace(*calc, theory, code) != 0) {
            ++skipped_;
            continue;
        }
        ZTheoryResult &r = *calc->getresult();
        // The bets must be chosen before settekichu, which looks for hits among them.
        r.setkaime(bettype, options);
        if (!r.settekichu(bettype))
            continue;
        if (bettype == ZTheoryResult::kQuinella && r.horsecount <= 8)
            continue;
        // Placed after every test that drops a race and before the totals, so an override hears
        // exactly the races that overall adds up.
        counted(i, r);

        if (r.tekicount > 0) {
            ZKaishuTekiInfo hit;
            hit.code = code;
            hit.maxdiv = r.maxdiv;
            hit.mindiv = r.mindiv;
            hit.maxrank = static_cast<std::int16_t>(r.maxrank);
            hit.minrank = static_cast<std::int16_t>(r.minrank);
            hit.kind = bettype;
            // Caps the count at the ten entries that divs and ranks hold, so the two copies below
            // stay inside them.
            hit.divcount = std::min(r.tekicount, ZKaishuTekiInfo::kDivs);
            std::copy_n(r.tekidiv, hit.divcount, hit.divs);
            std::copy_n(r.tekirank, hit.divcount, hit.ranks);
            // Both lists grow together: gettekicnt takes its size from codes_, while most getters
            // index hits_ with the same i.
            codes_.push_back(code);
            hits_.push_back(std::move(hit));
        }

        overall.add(r);
        add_to(t.basyo, 10, r.placecategory, r);
        add_to(t.nenrei, 5, r.agecategory, r);
        add_to(t.raceclass, 9, r.classcategory, r);
        add_to(t.baba, 4, r.babacode, r);
        if (r.coursecategory == 2) {
            add_to(t.syogai, 1, 0, r);
        } else if (r.coursecategory == 0 || r.coursecategory == 1) {
            // A turf race of 1600 m counts in siba[2] and again in siba[8], the row for all
            // distances. One of 900 m has band -1 and counts in row 8 alone.
            ZKaishuTotal *block = r.coursecategory == 0 ? t.dirt : t.siba;
            add_to(block, 9, distance_band(r.distance), r);
            add_to(block, 9, 8, r);
        }
    }

    overall_ = overall;
    total[0] = ZUtil::getnumstr(overall.racecnt);
    total[1] = ZUtil::getnumstr(overall.tekicnt);
    total[2] = ZUtil::getyen(static_cast<double>(overall.kingaku));
    total[3] = ZUtil::getyen(static_cast<double>(overall.haito));
    total[4] = ZUtil::getyen(static_cast<double>(overall.maxhaito));
    // In hundredths of a percent: 25 hits in 80 races give 3125, printed as 31.25%.
    long long h = rate(overall.tekicnt, overall.racecnt, 10000);
    long long r = rate(overall.haito, overall.kingaku, 10000);
    total[5] = qv::format("%lld.%02lld%%", h / 100, h % 100);
    total[6] = qv::format("%lld.%02lld%%", r / 100, r % 100);
    setresult(basyo, t.basyo, 10);
    setresult(nenrei, t.nenrei, 5);
    setresult(raceclass, t.raceclass, 9);
    setresult(baba, t.baba, 4);
    setresult(siba, t.siba, 9);
    setresult(dirt, t.dirt, 9);
    setresult(syogai, t.syogai, 1);
    return 0;
}

void ZKaishu::setresult(std::string (*rows)[4], const ZKaishuTotal *totals, int n)
{
    for (int i = 0; i < n; ++i) {
        const ZKaishuTotal &s = totals[i];
        std::string *row = rows[i];
        // A row without races becomes four empty texts, which also wipes what an earlier run left
        // there.
        if (s.racecnt == 0 && s.tekicnt == 0) {
            std::fill(row, row + 4, std::string());
            continue;
        }
        row[0] = ZUtil::getnumstr(s.racecnt);
        row[1] = ZUtil::getnumstr(s.tekicnt);
        // In tenths of a percent, one decimal fewer than the overall rates: 1 hit in 3 races gives
        // 333, printed as 33.3%.
        long long h = rate(s.tekicnt, s.racecnt, 1000);
        long long r = rate(s.haito, s.kingaku, 1000);
        row[2] = qv::format("%lld.%1lld%%", h / 10, h % 10);
        row[3] = qv::format("%lld.%1lld%%", r / 10, r % 10);
    }
}

void ZKaishu::setcondstring(const std::array<std::string, 12> &conditions, ZTheory *theory)
{
    std::copy(conditions.begin(), conditions.end(), condstr + 1);
    condstr[0] = theory ? theory->getname() : std::string();
}

std::string ZKaishu::racestr(const char *code)
{
    using qv::RaceCode;
    // The extra zero byte ends the key, since strncpy adds none when the code fills all 12
    // characters. A null code leaves the key all zero.
    char key[RaceCode::kSize + 1] = {};
    if (code)
        std::strncpy(key, code, RaceCode::kSize);
    const qv::ConstRecord r(key);
    auto part = [&](qv::Field f) { return ZUtil::getnum(r.at(f), f.width); };
    const int place = part(RaceCode::PLACE);
    const std::string_view letters = r.bytes(RaceCode::PLACE);
    std::string name;
    // A numeric place up to 9 is looked up as a venue. Otherwise both characters must be printable
    // ASCII to be shown; failing that, the name stays empty.
    if (r.digits(RaceCode::PLACE) && place <= 9)
        name = qv::venue_name(place);
    else if (letters[0] > ' ' && letters[0] < 0x7F && letters[1] > ' ' && letters[1] < 0x7F)
        name.assign(letters);
    return qv::format("%d年%2d月%2d日%s%2dレースを計算中です．", part(RaceCode::YEAR), part(RaceCode::MONTH),
                      part(RaceCode::DAY), name.c_str(), part(RaceCode::RACE));
}
