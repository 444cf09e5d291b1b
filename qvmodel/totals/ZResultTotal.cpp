// ZResultTotal: how a set of runs turned out, one category at a time.
#include "qvmodel/totals/ZResultTotal.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvbase/qvbase.h"
#include "qvmodel/totals/totals_internal.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace {

using rh = qv::base::rec::racerhrec;
using hr = qv::base::rec::qvbumarec;

const char kSearching[] = "戦歴を検索中です";
const char kHorses[] = "競走馬を検索中です";
const char kCounting[] = "集計中です";

const char *const kSurfaces[3] = {"芝", "ダ", "障"};

// A code field holds a code: its first byte is neither NUL nor blank, its
// second not NUL (codes of one character do not occur).
bool has_code(const char *code) { return code[0] != '\0' && code[0] != ' ' && code[1] != '\0'; }

// Copies an entity code argument into its member; null or "" leaves it empty.
template <std::size_t N> void set_code(char (&member)[N], const char *code)
{
    // Zeroing first and copying at most N - 1 bytes keeps the member terminated; a longer code is
    // cut.
    std::memset(member, 0, N);
    if (code)
        std::strncpy(member, code, N - 1);
}

// The racecourse number of a race code: 0 to 9, 10 for any other.
int place_of(const char *racecode)
{
    // Folding the other numbers into 10 gives eleven places, which total_place relies on for its
    // row numbers.
    int n = ZUtil::getnum(qv::ConstRecord(racecode).at(qv::RaceCode::PLACE), qv::RaceCode::PLACE.width);
    return n <= 9 ? n : 10;
}

} // namespace

// Entry i is category i for exec, getcategoryname and iscountfilter, so the order is part of the
// interface. The last column is true for exactly the seven categories that go through total_hash.
// A new entry also needs the 21 of getcategorycount and the upper bounds of 20 changed.
const _tagZResultTotalInfo ZResultTotal::totalinfo[21] = {
    {"馬", "競走馬名", &ZResultTotal::total_horse, true},
    {"父馬", "父馬名", &ZResultTotal::total_sire, true},
    {"母父馬", "母父馬名", &ZResultTotal::total_bmsire, true},
    {"騎手", "騎手名", &ZResultTotal::total_jockey, true},
    {"厩舎", "厩舎名", &ZResultTotal::total_stable, true},
    {"人気", "人気", &ZResultTotal::total_ninki, false},
    {"オッズ", "オッズ", &ZResultTotal::total_odds, false},
    {"脚質", "脚質", &ZResultTotal::total_kyaku, false},
    {"枠番", "枠番", &ZResultTotal::total_wakuban, false},
    {"馬番", "馬番", &ZResultTotal::total_umaban, false},
    {"性齢", "性齢", &ZResultTotal::total_seirei, false},
    {"月", "月", &ZResultTotal::total_month, false},
    {"場所", "場所", &ZResultTotal::total_place, false},
    {"距離", "距離", &ZResultTotal::total_distance, true},
    {"コース", "コース", &ZResultTotal::total_course, true},
    {"クラス", "クラス", &ZResultTotal::total_class, false},
    {"ペース", "ペース", &ZResultTotal::total_pace, false},
    {"馬場状態", "馬場状態", &ZResultTotal::total_baba, false},
    {"馬体重", "馬体重", &ZResultTotal::total_bataiju, false},
    {"増減", "増減", &ZResultTotal::total_zougen, false},
    {"斤量", "斤量", &ZResultTotal::total_kinryo, false},
};

ZResultTotal::ZResultTotal(ZHorseDB *database) : db(database), cached(database) {}

ZResultTotal::~ZResultTotal() = default;

// ---- Loading the runs ------------------------------------------------------------------

bool ZResultTotal::progress(int current, int total, const char *text)
{
    // Without a callback the work goes on; a callback that returns 0 cancels it, and the callers
    // then return 1.
    return !callback || callback(current, total, text) != 0;
}

// Drops the loaded runs with everything derived from them, so that a cancelled or failed load
// leaves no partial set behind. The entity codes, the condition texts and the category stay.
void ZResultTotal::clearall()
{
    racecodes.clear();
    runs.clear();
    horses.clear();
    rows.clear();
    blocks_.clear();
    damsire_checked_.clear();
    cachedindex = -1;
}

void ZResultTotal::setcallback(Callback c) { callback = c; }

int ZResultTotal::getracecount() { return static_cast<int>(runs.size()); }

// Tells whether a run meets the entity codes: 1 yes, 0 no, -1 when the horse lookup failed. The
// four codes found in the run itself are compared first, so the horse is looked up just for runs
// that pass them.
int ZResultTotal::passes(qv::ConstRecord r)
{
    auto same = [&](qv::Field f, const char *code) {
        // An empty code sets no limit. Comparing by field width is needed because fields in a
        // record need not end in NUL.
        return code[0] == '\0' || std::memcmp(r.at(f), code, static_cast<std::size_t>(f.width)) == 0;
    };
    if (!same(rh::UMACD, horsecode) || !same(rh::SYUBOCD, sirecode) || !same(rh::BKISYCD, jockeycode) ||
        !same(rh::BKYUSCD, stablecode))
        return 0;
    if (bmsirecode[0] == '\0')
        return 1;
    // The dam sire is the horse's: exactly one horse record must name it.
    std::string horse(r.bytes(rh::UMACD));
    // The answer is remembered per horse, a no as well as a yes, so a horse with many runs is
    // looked up once. A failed lookup is not remembered. The answers hold for the present
    // bmsirecode alone, which is why setcondition empties the map.
    auto known = damsire_checked_.find(horse);
    if (known == damsire_checked_.end()) {
        qv::Block found(get_uma2code(horse.c_str()));
        if (!found)
            return -1;
        qv::Records<const hr> records(found);
        bool ok = records.size() == 1 && std::memcmp(records[0].at(hr::MFCODE), bmsirecode, 7) == 0;
        known = damsire_checked_.emplace(horse, ok).first;
    }
    return known->second ? 1 : 0;
}

// Appends the runs of the block that pass the codes. With a list, which must be sorted for the
// binary search, runs of other races are left out; null takes them all. On a failed lookup it
// stops midway with the earlier runs already added, so the caller has to clear.
void ZResultTotal::add_runs(const qv::Block &block, const std::vector<std::string> *listed, int &failed)
{
    for (qv::ConstRecord r : qv::Records<const rh>(block)) {
        if (listed && !std::binary_search(listed->begin(), listed->end(), r.bytes(rh::RACECD)))
            continue;
        int p = passes(r);
        if (p < 0) {
            failed = 1;
            return;
        }
        if (p == 0)
            continue;
        ZResultTotalRaceHorse run;
        run.set(reinterpret_cast<const _tagRACERHREC *>(r.data()));
        runs.push_back(std::move(run));
    }
}

// Stores the races and the entity codes, loads the matching runs, then builds the horse list from
// them. Returns 0 when done, 1 when cancelled and -1 on a failure. A count below 1 or null codes
// returns -1 before anything is changed.
int ZResultTotal::setcondition(ZSearchDetailRace *search, int n, const char *codes, const char *horse, const char *sire,
                               const char *jockey, const char *stable, const char *damsire)
{
    if (n < 1 || !codes)
        return -1;
    racecodes.clear();
    racecodes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        racecodes.push_back(qv::model::race_code_at(codes, i));
    set_code(horsecode, horse);
    set_code(sirecode, sire);
    set_code(jockeycode, jockey);
    set_code(stablecode, stable);
    set_code(bmsirecode, damsire);
    damsire_checked_.clear();
    std::fill(std::begin(racerange), std::end(racerange), 0);
    // Kind 2, also used without a search, carries no range and makes setracehorse read race by
    // race.
    racekind = search ? search->getkind() : 2;
    if (search && racekind == 0) {
        racerange[0] = search->getinfo().date.fromdate;
        racerange[1] = search->getinfo().date.todate;
        racerange[2] = search->getinfo().date.place;
        racerange[3] = search->getinfo().date.race;
    } else if (search && racekind == 1) {
        const auto &k = search->getinfo().kaisai;
        // The year has to stay first: setracehorse_ex2 builds its date range from racerange[0].
        int parts[7] = {k.year, k.place, k.fromkai, k.fromday, k.tokai, k.today, k.race};
        std::copy(std::begin(parts), std::end(parts), racerange);
    }
    if (int r = setracehorse(); r != 0)
        return r;
    return sethorse();
}

// Takes the runs of a finished search as they are, without applying the entity codes. An empty or
// null search returns 0 and leaves the earlier runs loaded.
int ZResultTotal::setcondition(ZSearchRaceHorse *search)
{
    void *block = search ? search->getorgdata() : nullptr;
    qv::Records<const rh> records(block);
    if (records.empty())
        return 0;
    racecodes.clear();
    runs.clear();
    blocks_.clear();
    cachedindex = -1;
    runs.reserve(static_cast<std::size_t>(records.size()));
    for (qv::ConstRecord r : records) {
        ZResultTotalRaceHorse run;
        run.set(reinterpret_cast<const _tagRACERHREC *>(r.data()));
        runs.push_back(std::move(run));
    }
    // sethorse finds a new horse by comparing neighbours, and findhorse does a binary search over
    // its list, so the runs of a horse must lie side by side in ascending code order.
    std::stable_sort(runs.begin(), runs.end());
    return sethorse() != 0 ? 1 : 0;
}

int ZResultTotal::setracehorse()
{
    // With a range and at least one entity code, a single lookup by that entity replaces one
    // lookup per race. Otherwise the races are read one by one.
    bool entity = horsecode[0] || sirecode[0] || jockeycode[0] || stablecode[0] || bmsirecode[0];
    return racekind != 2 && entity ? setracehorse_ex2() : setracehorse_ex1();
}

int ZResultTotal::setracehorse_ex1()
{
    runs.clear();
    blocks_.clear();
    cachedindex = -1;
    const int n = static_cast<int>(racecodes.size());
    if (!progress(0, n, kSearching)) {
        clearall();
        return 1;
    }
    for (int i = 1; i <= n; ++i) {
        // Reports at every fifth race to limit the calls: 12 races give 0, 5, 10 and a closing 12.
        if (i % 5 == 0 && !progress(i, n, kSearching)) {
            clearall();
            return 1;
        }
        qv::Block runners(get_race2code_2(racecodes[static_cast<std::size_t>(i - 1)].c_str(), 1));
        int failed = 0;
        std::size_t before = runs.size();
        if (runners)
            add_runs(runners, nullptr, failed);
        // A race whose runners cannot be read is a failure, not a race
        // without runners.
        if (!runners || failed) {
            clearall();
            qv::model::note_lookup_failure(db);
            return -1;
        }
        // A block is kept together with the runs taken from it; one that added no run is freed at
        // the end of this pass.
        if (runs.size() > before)
            blocks_.push_back(std::move(runners));
    }
    if (!progress(n, n, kSearching)) {
        clearall();
        return 1;
    }
    std::stable_sort(runs.begin(), runs.end());
    return 0;
}

int ZResultTotal::setracehorse_ex2()
{
    runs.clear();
    blocks_.clear();
    cachedindex = -1;
    if (!progress(0, 1, kSearching)) {
        clearall();
        return 1;
    }
    int from = racerange[0], to = racerange[1];
    if (racekind == 1) {
        // Kind 1 is widened to the whole year, so 2010 becomes 20100101 to 20101231. The list of
        // races narrows it again in add_runs.
        from = racerange[0] * 10000 + 101;
        to = racerange[0] * 10000 + 1231;
    }
    std::string f = ZUtil::getnumstr(from), t = ZUtil::getnumstr(to);
    void *found = nullptr;
    // One code chooses the lookup, in the order horse, stable, jockey, sire, dam sire; passes then
    // applies the remaining ones to each run. The horse lookup takes no dates, so there the race
    // list alone sets the limits.
    if (horsecode[0])
        found = get_uma_race2code(horsecode);
    else if (stablecode[0])
        found = get_stable_race2code(stablecode, f.c_str(), t.c_str());
    else if (jockeycode[0])
        found = get_jockey_race2code(jockeycode, f.c_str(), t.c_str());
    else if (sirecode[0])
        found = get_sire_race2code(sirecode, f.c_str(), t.c_str());
    else
        found = get_dimsire_race2code(bmsirecode, f.c_str(), t.c_str());
    qv::Block block(found);
    if (!block) {
        clearall();
        qv::model::note_lookup_failure(db);
        return -1;
    }
    // No runs found is a success with an empty set, and setcondition goes on to sethorse.
    if (block.count() <= 0)
        return 0;
    if (!progress(1, 1, kSearching)) {
        clearall();
        return 1;
    }
    // A copy is sorted for the binary search in add_runs, which leaves racecodes in the order
    // given.
    std::vector<std::string> listed = racecodes;
    std::sort(listed.begin(), listed.end());
    int failed = 0;
    add_runs(block, &listed, failed);
    if (failed) {
        clearall();
        qv::model::note_lookup_failure(db);
        return -1;
    }
    if (!runs.empty())
        blocks_.push_back(std::move(block));
    std::stable_sort(runs.begin(), runs.end());
    return 0;
}

// Builds one entry per horse from the sorted runs, using the first run of each. Runs with the
// codes A, A, B give two horses, in the ascending order that findhorse needs.
int ZResultTotal::sethorse()
{
    horses.clear();
    const int r = static_cast<int>(runs.size());
    if (!progress(0, r, kSearching)) {
        clearall();
        return 1;
    }
    int k = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The counter moves just when there is a callback, since it serves the progress reports
        // alone.
        if (callback && ++k % 5 == 0 && !progress(k, r, kHorses)) {
            clearall();
            return 1;
        }
        if (i == 0 || std::memcmp(runs[i].horsecode, runs[i - 1].horsecode, 7) != 0) {
            ZResultTotalHorse h;
            h.set(runs[i]);
            horses.push_back(std::move(h));
        }
    }
    if (!progress(r, r, kHorses)) {
        clearall();
        return 1;
    }
    return 0;
}

void ZResultTotal::setcondstring(ZSearchDetailRace *search, const char *horse, const char *sire, const char *jockey,
                                 const char *stable, const char *damsire)
{
    if (search) {
        // getsearchstring takes an array of 12 while condition is longer, so the first 12 texts go
        // through a copy. Filling it beforehand keeps any text the search does not set.
        std::array<std::string, 12> texts;
        std::copy(condition.begin(), condition.begin() + 12, texts.begin());
        search->getsearchstring(texts);
        std::copy(texts.begin(), texts.end(), condition.begin());
    }
    struct Lookup {
        const char *code;
        void *(*fetch)(const char *);
        qv::Field name;
    } lookups[5] = {{horse, get_uma2code, hr::KBAMEI},
                    {sire, get_sire2code, qv::base::rec::sirerec::TBAMEI},
                    {jockey, get_jockey2code, qv::base::rec::jockeyrec::KISYU},
                    {stable, get_stable2code, qv::base::rec::stablerec::KYUSYA},
                    {damsire, get_umadimsire2code, qv::base::rec::umadimsire::NAME}};
    for (int i = 0; i < 5; ++i) {
        // The names follow the 12 search texts, in slots 12 to 16 for horse, sire, jockey, stable
        // and dam sire.
        std::string &text = condition[static_cast<std::size_t>(12 + i)];
        const Lookup &l = lookups[i];
        if (!l.code || !*l.code) {
            text.clear();
            continue;
        }
        qv::Block found(l.fetch(l.code));
        // A failed lookup is noted and the slot keeps its earlier text; the remaining names are
        // still looked up.
        if (!found) {
            qv::model::note_lookup_failure(db);
            continue;
        }
        // A name is taken from a sole record; none or several leave the text empty.
        text = found.count() == 1 ? ZUtil::delendspc(qv::ConstRecord(found.record(0)).at(l.name), l.name.width) : "";
    }
}

// Gives the run at index i, and leaves out untouched when i is out of range. The last one built is
// kept, so asking again for the same index does not build it anew. Code that replaces or reorders
// runs must set cachedindex to -1, or this would return the old run.
void ZResultTotal::race(int i, ZRaceHorse &out)
{
    if (i < 0 || i >= getracecount())
        return;
    if (i != cachedindex) {
        cached = ZRaceHorse(db, runs[static_cast<std::size_t>(i)].record);
        cachedindex = i;
    }
    out = cached;
}

// ---- Categories ------------------------------------------------------------------------

int ZResultTotal::getcategorycount() { return 21; }

void ZResultTotal::getcategoryname(int i, std::string &title, std::string &detail)
{
    if (i < 0 || i > 20) {
        title.clear();
        detail.clear();
        return;
    }
    title = totalinfo[i].title;
    detail = totalinfo[i].detail;
}

bool ZResultTotal::iscountfilter(int i) { return i >= 0 && i <= 20 && totalinfo[i].countfilter; }

// Runs one category over the loaded runs and then fills in the rates. An index out of range
// returns -1 and keeps the earlier rows. A result of 1 means cancelled: total_hash then leaves no
// rows, while total_nohash leaves the counts reached so far, with rates for them.
int ZResultTotal::exec(int i)
{
    if (i < 0 || i > 20)
        return -1;
    rows.clear();
    category = i;
    cachedindex = -1;
    const _tagZResultTotalInfo &info = totalinfo[i];
    int result = (this->*info.total)();
    setratio();
    return result;
}

int ZResultTotal::getresultcount() { return static_cast<int>(rows.size()); }

// The pointer leads into rows, so it holds until the next exec or clearall.
ZResultTotalRec *ZResultTotal::getresult(int i)
{
    return i >= 0 && i < getresultcount() ? &rows[static_cast<std::size_t>(i)] : nullptr;
}

// Marks runs instead of removing them, so a later call can bring them back. The totals skip marked
// runs when they count, so exec must follow for the rows to change, and newly loaded runs need a
// new call.
void ZResultTotal::setfilter(int ninkimin, int ninkimax, int agebits, int oddsmin, int oddsmax, int classbits,
                             int surfacebits)
{
    // A test is off when both its limits are 0, when agebits is -1, or when all nine class bits or
    // all three surface bits are set.
    const bool popularity = ninkimin != 0 || ninkimax != 0;
    const bool age = agebits != -1;
    const bool odds = oddsmin != 0 || oddsmax != 0;
    const bool raceclass = (classbits & 0x1FF) != 0x1FF;
    const bool surface = (surfacebits & 7) != 7;
    const auto ages = static_cast<unsigned>(agebits);
    for (ZResultTotalRaceHorse &r : runs) {
        bool out = false;
        if (popularity && (r.ninki < ninkimin || r.ninki > ninkimax))
            out = true;
        if (!out && age && r.age >= 3) {
            // Bit 0 stands for age 3 and bit 6 for age 9; from 10 on the bits from 7 upwards
            // decide. With agebits 3, ages 3 and 4 stay and 5 goes. Ages below 3 are not tested.
            bool bit = r.age <= 9 ? (ages >> (r.age - 3) & 1) != 0 : (ages >> 7) != 0;
            out = !bit;
        }
        if (!out && odds && (r.odds < oddsmin || r.odds > oddsmax))
            out = true;
        if (!out && raceclass && r.raceclass <= 8)
            out = (classbits >> (8 - r.raceclass) & 1) == 0;
        if (!out && surface && r.sibada <= 2)
            out = (surfacebits >> r.sibada & 1) == 0;
        r.filtered = out;
    }
}

// Counts the run in the row by its finish. Returns -1 without counting for the incidents 34 and
// 35, which total_hash uses to avoid making a group for such a run.
int ZResultTotal::addresult(ZResultTotalRec &row, const ZResultTotalRaceHorse &run)
{
    if (run.cyakfuk == 34 || run.cyakfuk == 35)
        return -1;
    switch (run.chakujun) {
    case 1: ++row.chaku1; break;
    case 2: ++row.chaku2; break;
    case 3: ++row.chaku3; break;
    // Takes every place but the first three, 0 included.
    default: ++row.chakugai; break;
    }
    return 0;
}

void ZResultTotal::setratio()
{
    using qv::model::rate_num;
    for (ZResultTotalRec &r : rows) {
        r.total = r.chaku1 + r.chaku2 + r.chaku3 + r.chakugai;
        // (count × 10000 / total + 5) / 10 in integers is count per mille,
        // halves up: the helper computes it in 64 bits.
        r.winrate = rate_num(r.chaku1, r.total);
        r.renrate = rate_num(r.chaku1 + r.chaku2, r.total);
        r.fukurate = rate_num(r.chaku1 + r.chaku2 + r.chaku3, r.total);
        r.rate2 = rate_num(r.chaku2, r.total);
        r.rate3 = rate_num(r.chaku3, r.total);
    }
}

// ---- Grouped categories ------------------------------------------------------------------

const ZResultTotalHorse *ZResultTotal::findhorse(const char *horse)
{
    auto it = std::lower_bound(horses.begin(), horses.end(), horse, [](const ZResultTotalHorse &h, const char *code) {
        return std::memcmp(h.horsecode, code, 7) < 0;
    });
    return it != horses.end() && std::memcmp(it->horsecode, horse, 7) == 0 ? &*it : nullptr;
}

// Works out the group of a run: key decides which runs belong together, name is what the row
// shows, and code and kind go into the row beside it. Runs left with an empty key share one group,
// named after the first run counted in it.
void ZResultTotal::gethashcode(const ZResultTotalRaceHorse &run, int g, std::string &key, std::string &name, int &kind,
                               std::string &code)
{
    key.clear();
    code.clear();
    kind = 0;
    switch (g) {
    case 0:
        key = code = run.horsecode;
        name = run.horsename;
        kind = 1;
        return;
    case 1: {
        const ZResultTotalHorse *h = findhorse(run.horsecode);
        // A sire counts as known when both code and name are there; otherwise the key stays empty
        // and the run joins the common group.
        if (h && has_code(h->sirecode)) {
            if (h->sirename.empty()) {
                name = "不明";
                return;
            }
            key = code = h->sirecode;
            name = h->sirename;
            kind = 3;
            return;
        }
        name = h && !h->sirename.empty() ? h->sirename : "不明";
        return;
    }
    case 2: {
        const ZResultTotalHorse *h = findhorse(run.horsecode);
        if (h && h->bmsirecode[0] != '\0' && h->bmsirecode[0] != ' ') {
            key = code = h->bmsirecode;
            name = h->bmsirename;
            kind = 3;
            return;
        }
        name = "不明";
        return;
    }
    case 3:
    case 4: {
        const char *c = g == 3 ? run.jockeycode : run.stablecode;
        if (!has_code(c)) {
            name = "不明";
            return;
        }
        // The key is set before the name is checked, so persons with a code but no name keep
        // separate groups, with kind left at 0.
        key = code = c;
        const std::string &person = g == 3 ? run.jockeyname : run.stablename;
        if (person.empty()) {
            name = "不明？";
            return;
        }
        name = g == 3 ? person : run.shozoku + person;
        kind = g == 3 ? 2 : 10;
        return;
    }
    case 5:
        // The remainder keeps the index inside the three surface names. A sibada of 1 and a kyori
        // of 1800 give the name ダ1800m and the code 11800.
        name = qv::format("%s%04dm", kSurfaces[run.sibada % 3], run.kyori);
        key = name;
        code = qv::format("%d%04d", run.sibada, run.kyori);
        return;
    default: {
        int place = place_of(run.racecode);
        name = qv::format("%s%s%04dm%s", place <= 9 ? qv::venue_name(place).data() : "その他",
                          kSurfaces[run.sibada % 3], run.kyori, ZUtil::getuchi(run.utisoto).c_str());
        key = name;
        // Racecourses outside 0 to 9 share 99. Place 5, sibada 0, kyori 1600 and utisoto 0 give
        // 05016000.
        code = qv::format("%02d%d%04d%d", place <= 9 ? place : 99, run.sibada, run.kyori, run.utisoto);
        return;
    }
    }
}

// Counts the unfiltered runs into groups found by key and turns the groups into sorted rows.
// by_value points at rows inside groups, which is sound because a std::map does not move its
// elements on insertion.
int ZResultTotal::total_hash(int g)
{
    std::map<std::string, ZResultTotalRec> groups;
    // The distance and course names are texts made of a few numbers of the
    // run: each is made once per value, not once per run.
    std::unordered_map<std::int64_t, ZResultTotalRec *> by_value;
    const bool valued = g == 5 || g == 6;
    const int n = static_cast<int>(runs.size());
    std::string key, name, code;
    int kind = 0;
    for (int k = 1; k <= n; ++k) {
        if (!progress(k, n, kCounting)) {
            rows.clear();
            return 1;
        }
        const ZResultTotalRaceHorse &run = runs[static_cast<std::size_t>(k - 1)];
        if (run.filtered)
            continue;
        std::int64_t value = 0;
        if (valued) {
            // Packs the numbers into one key. Place 5, sibada 1 and kyori 1800 give (5 * 3 + 1) *
            // 65536 + 1800 = 1050376, and the next step makes room for utisoto below it. For
            // distances the place stays 0, so all racecourses fall together.
            value =
                (static_cast<std::int64_t>(g == 6 ? place_of(run.racecode) : 0) * 3 + run.sibada) * 65536 + run.kyori;
            value = value * 256 + (g == 6 ? static_cast<unsigned char>(run.utisoto) : 0);
            if (auto it = by_value.find(value); it != by_value.end()) {
                addresult(*it->second, run);
                continue;
            }
        }
        gethashcode(run, g, key, name, kind, code);
        // Needed for the valued kinds too: a new value can give a name that already has a group,
        // as when sibada differs by 3.
        if (auto it = groups.find(key); it != groups.end()) {
            addresult(it->second, run);
            if (valued)
                by_value.emplace(value, &it->second);
            continue;
        }
        ZResultTotalRec row;
        row.name = name;
        row.kind = kind;
        row.code = code;
        // A group is made by its first counted run.
        if (addresult(row, run) == 0) {
            ZResultTotalRec &made = groups.emplace(key, std::move(row)).first->second;
            if (valued)
                by_value.emplace(value, &made);
        }
    }
    rows.reserve(groups.size());
    for (auto &[k, row] : groups)
        rows.push_back(std::move(row));
    // More wins come first, then more seconds, thirds and other places, then the name: 2-0-0-5
    // stands before 1-9-0-0. Rows equal in all of these keep the key order of the map.
    std::stable_sort(rows.begin(), rows.end(), [](const ZResultTotalRec &a, const ZResultTotalRec &b) {
        if (a.chaku1 != b.chaku1)
            return a.chaku1 > b.chaku1;
        if (a.chaku2 != b.chaku2)
            return a.chaku2 > b.chaku2;
        if (a.chaku3 != b.chaku3)
            return a.chaku3 > b.chaku3;
        if (a.chakugai != b.chakugai)
            return a.chakugai > b.chakugai;
        return a.name < b.name;
    });
    return 0;
}

// The number selects the case in gethashcode; 6 is its default case.
int ZResultTotal::total_horse() { return total_hash(0); }
int ZResultTotal::total_sire() { return total_hash(1); }
int ZResultTotal::total_bmsire() { return total_hash(2); }
int ZResultTotal::total_jockey() { return total_hash(3); }
int ZResultTotal::total_stable() { return total_hash(4); }
int ZResultTotal::total_distance() { return total_hash(5); }
int ZResultTotal::total_course() { return total_hash(6); }

// ---- Fixed categories ----------------------------------------------------------------------

int ZResultTotal::total_ninki() { return total_nohash(0); }
int ZResultTotal::total_odds() { return total_nohash(1); }
int ZResultTotal::total_kyaku() { return total_nohash(2); }
int ZResultTotal::total_wakuban() { return total_nohash(3); }
int ZResultTotal::total_umaban() { return total_nohash(4); }
int ZResultTotal::total_seirei() { return total_nohash(5); }
int ZResultTotal::total_month() { return total_nohash(6); }
int ZResultTotal::total_place() { return total_nohash(7); }
int ZResultTotal::total_class() { return total_nohash(8); }
int ZResultTotal::total_pace() { return total_nohash(10); }
int ZResultTotal::total_baba() { return total_nohash(11); }
int ZResultTotal::total_bataiju() { return total_nohash(12); }
int ZResultTotal::total_zougen() { return total_nohash(13); }
int ZResultTotal::total_kinryo() { return total_nohash(14); }

// Makes the fixed rows of a category, including those that no run will reach. The position of a
// name is the row number total_nhgetno returns, so the two switches must change together.
void ZResultTotal::total_nhsetcategory(int s)
{
    std::vector<std::string> names;
    switch (s) {
    case 0:
        for (int p = 1; p <= 18; ++p)
            names.push_back(qv::format("%d番人気", p));
        names.emplace_back("不明");
        break;
    case 1:
        names = {"1.0～1.4",   "1.5～1.9",   "2.0～2.9",   "3.0～3.9",   "4.0～4.9",   "5.0～6.9", "7.0～9.9",
                 "10.0～14.9", "15.0～19.9", "20.0～29.9", "30.0～49.9", "50.0～99.9", "100.0～"};
        break;
    case 2: names = {"逃げ", "先行", "差し", "追込"}; break;
    case 3:
        for (int f = 1; f <= 8; ++f)
            names.push_back(qv::format("%d枠", f));
        names.emplace_back("不明");
        break;
    case 4:
        for (int u = 1; u <= 18; ++u)
            names.push_back(qv::format("%d番", u));
        names.emplace_back("不明");
        break;
    case 5:
        for (int a = 2; a <= 7; ++a) {
            names.push_back(qv::format("%d歳・牡ｾﾝ", a));
            names.push_back(qv::format("%d歳・牝", a));
        }
        break;
    case 6:
        for (int m = 1; m <= 12; ++m)
            names.push_back(qv::format("%d月", m));
        break;
    case 7:
        // Eleven places by three surfaces make 33 rows, with the surface changing fastest, as in
        // place * 3 + surface.
        for (int p = 0; p <= 10; ++p)
            for (const char *surface : kSurfaces)
                names.push_back(std::string(p <= 9 ? qv::venue_name(p) : "その他") + surface);
        break;
    case 8:
        names = {"G1(JG1)", "G2(JG2)", "G3(JG3)", "OPEN", "1600万下", "900万下", "500万下", "未勝利", "新馬・未出走"};
        break;
    case 10: names = {"Ｈ", "Ｍ", "Ｓ"}; break;
    case 11:
        for (const char *surface : kSurfaces)
            for (const char *going : {"良", "稍重", "重", "不良"})
                names.push_back(std::string(surface) + "・" + going);
        break;
    case 12:
        names.emplace_back("400kg未満");
        for (int w = 400; w <= 590; w += 10)
            names.push_back(qv::format("%dkg～%dkg", w, w + 9));
        names.emplace_back("600kg以上");
        break;
    case 13:
        names = {"+20kg以上",  "+15kg～+19kg", "+10kg～+14kg", "+4kg～+9kg", "-3kg～+3kg",
                 "-9kg～-4kg", "-14kg～-10kg", "-19kg～-15kg", "-20kg以下",  "増減不明"};
        break;
    case 14:
        for (int k = 48; k <= 59; ++k)
            names.push_back(qv::format("%dkg台", k));
        names.emplace_back("60kg以上");
        break;
    }
    // exec has emptied rows before, so each row made here starts fresh instead of carrying counts
    // over from the last category.
    rows.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        rows[i].name = names[i];
        rows[i].code = qv::format("%03d", static_cast<int>(i));
    }
}

// Gives the row of a run in the category, or a number outside the rows when the run belongs in
// none; total_nohash drops those.
int ZResultTotal::total_nhgetno(int s, const ZResultTotalRaceHorse &r)
{
    switch (s) {
    case 0: return r.ninki >= 1 && r.ninki <= 18 ? r.ninki - 1 : 18;
    case 1: {
        // Odds of 0 are none given: in no row.
        static constexpr int kBelow[12] = {15, 20, 30, 40, 50, 70, 100, 150, 200, 300, 500, 1000};
        if (r.odds <= 0)
            return -1;
        for (int i = 0; i < 12; ++i)
            if (r.odds < kBelow[i])
                return i;
        return 12;
    }
    // 0 becomes -1 and anything above 4 passes the last row, so both are dropped by the range
    // check in total_nohash.
    case 2: return r.kyakushitsu - 1;
    // 0 goes to the row for unknown at the end, while a frame above 8 is in no row. Horse numbers
    // work alike with 18.
    case 3: return r.waku == 0 ? 8 : r.waku <= 8 ? r.waku - 1 : -1;
    case 4: return r.umaban == 0 ? 18 : r.umaban <= 18 ? r.umaban - 1 : -1;
    case 5: {
        int row = r.age * 2 - 6;
        if (row < 0)
            return -1;
        return std::min(row, 10) + (r.seibetu == 1 ? 1 : 0);
    }
    case 6: {
        int month = ZUtil::getnum(qv::ConstRecord(r.racecode).at(qv::RaceCode::MONTH), qv::RaceCode::MONTH.width);
        return month >= 1 && month <= 12 ? month - 1 : -1;
    }
    case 7: return place_of(r.racecode) * 3 + r.sibada % 3;
    case 8: return r.raceclass <= 8 ? r.raceclass : -1;
    case 10: return r.pace <= 2 ? r.pace : -1;
    // Four goings per surface: baba 2 on sibada 1 is row 6, ダ・重.
    case 11: return r.baba <= 3 ? r.baba + r.sibada % 3 * 4 : -1;
    case 12:
        // A weight of 0 (or 999) is none announced: in no row.
        if (r.batai == 0 || r.batai == 999)
            return -1;
        // Row 0 is below 400 and row 21 starts at 600, with bands of ten between: 455 / 10 - 39
        // gives row 6, 450kg～459kg.
        return r.batai < 400 ? 0 : r.batai >= 600 ? 21 : r.batai / 10 - 39;
    case 13: {
        int d = r.zougen;
        if (d == 999)
            return 9;
        // Lower limits from the largest down, so the first one reached decides: -5 misses -3,
        // reaches -9 and lands in row 5. Anything below -19 falls through to row 8.
        static constexpr int kFrom[8] = {20, 15, 10, 4, -3, -9, -14, -19};
        for (int i = 0; i < 8; ++i)
            if (d >= kFrom[i])
                return i;
        return 8;
    }
    case 14: {
        // The weight is in tenths of a kilogram: 555 gives row 7, 55kg台. Below 48 kg there is no
        // row, and from 60 kg on all share row 12.
        int row = r.kinryo / 10 - 48;
        return row < 0 ? -1 : std::min(row, 12);
    }
    default: return -1;
    }
}

// Makes the named rows first, since their number bounds the check below, then counts each
// unfiltered run into its row. The rows keep the order of their names and are not sorted by
// result.
int ZResultTotal::total_nohash(int s)
{
    total_nhsetcategory(s);
    const int n = static_cast<int>(runs.size());
    const int size = static_cast<int>(rows.size());
    for (int k = 1; k <= n; ++k) {
        if (!progress(k, n, kCounting))
            return 1;
        const ZResultTotalRaceHorse &run = runs[static_cast<std::size_t>(k - 1)];
        if (run.filtered)
            continue;
        int b = total_nhgetno(s, run);
        if (b >= 0 && b < size)
            addresult(rows[static_cast<std::size_t>(b)], run);
    }
    return 0;
}
