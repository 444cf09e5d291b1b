// ZSearchDetailRace: the detailed race search.
#include "qvmodel/search/ZSearchDetailRace.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvmodel/search/search_commands.h"
#include "qvmodel/search/search_internal.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using namespace qv::model;
using rm = qv::base::rec::racermrec;
using rh = qv::base::rec::racerhrec;

// Width in bytes of one race code. code_block and getcodelistptr both copy exactly this much per
// row, so the two results share one layout.
constexpr int kCode = qv::base::rec::racecoderec::kSize;

// True when the runner shows one of the selected incidents, as the immediate
// search tests them: a passing order above 40 (a wide position), a horse
// number below its gate, or the incident codes.
bool shows_incident(qv::ConstRecord runner, int incidents)
{
    // Passing the field's width keeps the conversion inside that field.
    auto number = [&](qv::Field f) { return ZUtil::getnum(runner.at(f), f.width); };
    if (incidents & 0x1)
        for (qv::Field f : {rh::TUKA1, rh::TUKA2, rh::TUKA3, rh::TUKA4})
            if (number(f) > 40)
                return true;
    if ((incidents & 0x2) && number(rh::UMABAN) < number(rh::GATE))
        return true;
    // Pairs each selection bit with its CYAKFUK code. A runner carries one code, so with incidents
    // 0x30 a runner matches on code 33 (bit 0x10) or code 31 (bit 0x20).
    static const struct {
        int bit, code;
    } kCodes[] = {{0x4, 32}, {0x8, 36}, {0x10, 33}, {0x20, 31}, {0x100, 34}, {0x200, 35}};
    int code = number(rh::CYAKFUK);
    for (const auto &c : kCodes)
        if ((incidents & c.bit) && code == c.code)
            return true;
    return false;
}

// Appends the texts of the set bits; "すべて" when none was added.
template <std::size_t N> std::string bit_texts(int set, const char *const (&texts)[N])
{
    // Bit i selects texts[i], and bits from N up are ignored. A set of 5 over the three surface
    // texts takes bits 0 and 2 and gives "芝 障 "; getsearchstring removes the last blank.
    std::string out;
    for (std::size_t i = 0; i < N; ++i)
        if (set & (1 << i))
            out += texts[i];
    return out.empty() ? "すべて" : out;
}

// True when the lowest bits are all set, which the condition records use for "no condition". For 3
// bits the mask is 7, so 7 passes, and so does -1 because higher bits are masked away.
bool all_bits(int set, int bits) { return (set & ((1 << bits) - 1)) == (1 << bits) - 1; }

} // namespace

// Both helpers exist from construction on, so the methods use names_ and rows_ without a null
// check.
ZSearchDetailRace::ZSearchDetailRace(ZHorseDB *database)
    : db(database), names_(std::make_unique<GradedNames>()), rows_(std::make_unique<RaceRows>(database))
{}

// Defaulted here and not in the header, where GradedNames and RaceRows are only declared:
// unique_ptr needs the complete types to delete them.
ZSearchDetailRace::~ZSearchDetailRace() = default;

// ---- Graded-race names -----------------------------------------------------------------

int ZSearchDetailRace::execname(int grade)
{
    // The callback lets the name lists have this object drop its rows and names; deletevector is
    // virtual, so a derived class's version runs.
    return names_->exec(db, grade, [this] { deletevector(); });
}

std::string ZSearchDetailRace::getname(int i) { return names_->name(i); }

int ZSearchDetailRace::getnamecount() { return names_->count(); }

// ---- Searches ----------------------------------------------------------------------------

int ZSearchDetailRace::fail(int code)
{
    // deletevector clears the name lists along with the rows, so they have to be rebuilt
    // afterwards for getname to go on working.
    deletevector();
    names_->rebuild();
    report(db, code);
    return -1;
}

int ZSearchDetailRace::make_rows(std::shared_ptr<const qv::Block> races, bool sorted)
{
    // The old rows go before the new ones are made, so a failure leaves the object without rows,
    // not with stale ones.
    deleteracevector();
    try {
        rows_->take_records(std::move(races), sorted);
    } catch (const std::bad_alloc &) {
        return fail(1003);
    }
    return getracecount();
}

bool ZSearchDetailRace::keeps(qv::ConstRecord race, int incidents, bool *failed)
{
    // The runners that came back are tested, also when some are missing.
    qv::Block runners(get_race2code_2(race.data(), 0));
    // A failed lookup also returns false, so the caller must look at failed before it trusts the
    // result.
    if (!runners) {
        *failed = true;
        return false;
    }
    for (qv::ConstRecord r : qv::Records<const rh>(runners))
        if (shows_incident(r, incidents))
            return true;
    return false;
}

void ZSearchDetailRace::store(const RaceConditions &c)
{
    // Copies the records, so the caller's may go away after the search. A record not given is
    // zeroed, and its has_ flag tells it apart from one given with zeros.
    kind_ = c.kind;
    info_ = c.info ? *c.info : _tagZDetailRaceInfo{};
    if (c.kind == 2) {
        // The copied union still points at the caller's text. The name is therefore copied into
        // racename_ and the pointer turned to that copy, which must happen after info_ is
        // assigned. A null name becomes "".
        racename_ = c.info && c.info->racename.name ? c.info->racename.name : "";
        info_.racename.name = racename_.c_str();
    }
    has_dist_ = c.dist != nullptr;
    dist_ = c.dist ? *c.dist : _tagZDetailRaceDistEtc{};
    has_age_ = c.age != nullptr;
    age_ = c.age ? *c.age : _tagZDetailRaceAgeEtc{};
    has_bet_ = c.bet != nullptr;
    bet_ = c.bet ? *c.bet : _tagZDetailRaceBetEtc{};
    has_pace_ = c.pace != nullptr;
    pace_ = c.pace ? *c.pace : _tagZDetailRacePaceEtc{};
}

int ZSearchDetailRace::begin(const RaceConditions &c, Syntax syntax, std::string &command)
{
    // An unknown kind counts as an empty result: the rows go and no error is reported. A refused
    // command below reports 1004 but keeps the rows.
    if (c.kind < 0 || c.kind > 2) {
        deleteracevector();
        return 0;
    }
    if (race_command(c, syntax, command) != 0) {
        report(db, 1004);
        return -1;
    }
    // A pointer got from getothercode ends here, once the new command has been accepted.
    runrows_.reset();
    return 1;
}

int ZSearchDetailRace::execrace(int kind, const _tagZDetailRaceInfo *info, const _tagZDetailRaceDistEtc *dist,
                                const _tagZDetailRaceAgeEtc *age, const _tagZDetailRaceBetEtc *bet,
                                const _tagZDetailRacePaceEtc *pace, int tosu, int incidents)
{
    RaceConditions c{kind, info, dist, age, bet, pace, tosu, incidents};
    std::string command;
    if (int stop = begin(c, Syntax::immediate, command); stop != 1)
        return stop;
    // The races of get_race2cmd_nk (without the running data, which would
    // cost one query per race) as their codes: the rows read their columns
    // when they are shown.
    qv::Block races(qv::base::race_codes_of_command(command.c_str()));
    // The old rows are still in place at this point, so a failed query leaves the previous result
    // usable. Failures further down go through fail and leave none.
    if (!races) {
        report(db, 1002);
        return -1;
    }
    deleteracevector();
    if (races.count() == 0)
        return 0;
    // These pointers lead into races, which is freed when this method returns, so take_codes must
    // not hold on to them.
    std::vector<const char *> chosen;
    for (int i = 0; i < races.count(); ++i) {
        const char *r = races.record(i);
        // The test is for above 0, not for non-zero: -1 also means no incident condition, yet has
        // every bit set. Each race tested here costs one runner lookup.
        if (incidents > 0) {
            bool failed = false;
            bool keep = keeps(qv::ConstRecord(r), incidents, &failed);
            // One race that cannot be read ends the whole search, since leaving it out would give
            // an incomplete result that looks complete.
            if (failed)
                return fail(1002);
            if (!keep)
                continue;
        }
        chosen.push_back(r);
    }
    try {
        rows_->take_codes(chosen, true);
    } catch (const std::bad_alloc &) {
        return fail(1003);
    }
    // Stored only after the rows are made, so a failed search leaves the display texts and the
    // getters on the earlier one.
    store(c);
    return getracecount();
}

int ZSearchDetailRace::setparam(int kind, const _tagZDetailRaceInfo *info, const _tagZDetailRaceDistEtc *dist,
                                const _tagZDetailRaceAgeEtc *age, const _tagZDetailRaceBetEtc *bet,
                                const _tagZDetailRacePaceEtc *pace, int tosu, int incidents)
{
    RaceConditions c{kind, info, dist, age, bet, pace, tosu, incidents};
    std::string command;
    if (int stop = begin(c, Syntax::kept, command); stop != 1)
        return stop;
    // The kept condition and its command are replaced only after the conversion succeeds; until
    // then the earlier pair stays in force.
    _tagSCMD *condition = conv_racecmd(command.c_str());
    if (!condition)
        return -1;
    kept_.reset(condition);
    command_ = std::move(command);
    store(c);
    return 0;
}

// The pointer is borrowed: kept_ stays the owner, and a later setparam frees the condition.
_tagSCMD *ZSearchDetailRace::getparam() { return static_cast<_tagSCMD *>(kept_.get()); }

void ZSearchDetailRace::addparam(_tagSCMD *condition, int reset) { add_condition(kept_, condition, reset); }

int ZSearchDetailRace::search()
{
    if (!kept_)
        return -1;
    // Drops this object's share first, so that getorgdata(int) gives null if the search fails or
    // finds nothing.
    races_.reset();
    auto races = std::make_shared<qv::Block>(get_race2cmd_sp1(getparam()));
    if (!*races) {
        report(db, 1002);
        return -1;
    }
    // The block is shared, not moved: the rows are made from it, and races_ keeps it for
    // getorgdata(int) when there are rows.
    int n = make_rows(races, false);
    if (n > 0)
        races_ = std::move(races);
    return n;
}

int ZSearchDetailRace::execracecds(void *resultrows)
{
    auto races = std::make_shared<qv::Block>(get_otherdata(resultrows, 4));
    if (!*races) {
        report(db, 1002);
        return -1;
    }
    return make_rows(std::move(races), true);
}

int ZSearchDetailRace::setzoldata(_tagRACECODEREC *codes)
{
    // Both early returns come before the block is taken, so in these two cases it is still the
    // caller's to free.
    if (!db)
        return -1;
    if (!db->isinit()) {
        report(db, 1001);
        return -1;
    }
    // From here the block is freed on every path. It must live through the lookup that reads it,
    // and is released before the rows are made.
    qv::Block taken(codes);
    auto races = std::make_shared<qv::Block>(get_racecode2race(codes));
    taken.reset();
    if (!*races) {
        report(db, 1002);
        return -1;
    }
    return make_rows(std::move(races), true);
}

// ---- Rows and what they give -----------------------------------------------------------

int ZSearchDetailRace::getracecount() { return rows_->count(); }

int ZSearchDetailRace::get_list_cnt() { return getracecount(); }

ZRaceList *ZSearchDetailRace::result(int i) { return rows_->row(i); }

void ZSearchDetailRace::delete_result(int i) { rows_->erase(i); }

qv::Block ZSearchDetailRace::code_block() const
{
    int n = rows_->count();
    // A failed allocation gives an empty block; the loop condition then skips the copying and the
    // caller tests the result.
    qv::Block codes = qv::Block::alloc(kCode, n);
    for (int i = 0; codes && i < n; ++i)
        std::memcpy(codes.record(i), rows_->code(i).data(), kCode);
    return codes;
}

void *ZSearchDetailRace::getothercode()
{
    if (rows_->count() == 0)
        return nullptr;
    qv::Block codes = code_block();
    // Taking the new block frees the one handed out before. If it is empty, codes tells why: 1002
    // when the lookup failed, 1003 when the codes could not be allocated.
    runrows_.reset(codes ? get_race2dt(codes.get()) : nullptr);
    if (!runrows_)
        report(db, codes ? 1002 : 1003);
    return runrows_.get();
}

void *ZSearchDetailRace::getorgdata()
{
    if (rows_->count() == 0)
        return nullptr;
    // Kept in a member so that the pointer outlives the call; the next call with rows replaces it.
    codes_ = code_block();
    return codes_.get();
}

_tagRACERMREC *ZSearchDetailRace::getorgdata(int)
{
    return races_ ? static_cast<_tagRACERMREC *>(races_->get()) : nullptr;
}

void *ZSearchDetailRace::getcodelistptr()
{
    // The previous array is freed even when there are no rows now, so an older pointer is invalid
    // after any call.
    codelist_.reset();
    int n = rows_->count();
    if (n == 0)
        return nullptr;
    // The cast comes before the multiplication so that the size is not computed in int. Three rows
    // take 36 bytes, and row 2 starts at byte 24. The array carries no count; getracecount gives
    // it.
    codelist_ = std::make_unique<char[]>(static_cast<std::size_t>(n) * kCode);
    for (int i = 0; i < n; ++i)
        std::memcpy(codelist_.get() + static_cast<std::size_t>(i) * kCode, rows_->code(i).data(), kCode);
    return codelist_.get();
}

void ZSearchDetailRace::deletevector()
{
    // Clears rows and names together, while deleteracevector drops only the rows, so a new search
    // does not cost the loaded name lists.
    deleteracevector();
    names_->clear();
}

void ZSearchDetailRace::deleteracevector() { rows_->clear(); }

std::string ZSearchDetailRace::setplace(int places) { return place_keys(places); }

std::string ZSearchDetailRace::getplacenum(int place) { return place_code(place); }

// ---- Display texts -------------------------------------------------------------------------

void ZSearchDetailRace::getsearchstring(std::array<std::string, 12> &texts)
{
    if (kind_ < 0)
        return;
    const char *const kAll = "すべて";
    // The slots are 0 period or race name, 1 race, 2 age, 3 pace, 4 place, 5 class or grade, 6
    // payouts, 7 weather, 8 going, 9 distance, 10 surface and 11 course.
    std::array<std::string, 12> &t = texts;
    if (kind_ == 0) {
        // Splits yyyymmdd by division: 20050312 gives 2005, then 200503 % 100 = 3, then 12.
        int f = info_.date.fromdate, l = info_.date.todate;
        t[0] = qv::format("%4d年%2d月%2d日～%4d年%2d月%2d日", f / 10000, f / 100 % 100, f % 100, l / 10000,
                          l / 100 % 100, l % 100);
    } else if (kind_ == 1) {
        const auto &k = info_.kaisai;
        t[0] = qv::format("%d回%d日～%d回%d日", k.fromkai, k.fromday, k.tokai, k.today);
    } else {
        t[0] = racename_;
    }
    if (kind_ == 2) {
        t[1] = " - ";
    } else {
        int race = kind_ == 0 ? info_.date.race : info_.kaisai.race;
        if (race == 0)
            t[1] = "全レース";
        else if (race == 100)
            t[1] = "メインレース";
        else if (race == 101)
            t[1] = "最終レース";
    }
    if (kind_ == 0) {
        int places = info_.date.place;
        t[4].clear();
        // 1023 is all ten place bits. It adds no names, so the text stays empty and becomes "すべて"
        // below, just as with no bit set.
        if ((places & 1023) != 1023)
            for (int bit = 0; bit < qv::kVenueCount; ++bit)
                if (places & (1 << bit))
                    t[4] += std::string(qv::venue_names_by_bit()[static_cast<std::size_t>(bit)]) + " ";
        if (t[4].empty())
            t[4] = kAll;
    } else if (kind_ == 1) {
        // Compared for equality, not masked, because a span of meetings belongs to a single place.
        for (int bit = 0; bit < qv::kVenueCount; ++bit)
            if (info_.kaisai.place == 1 << bit)
                t[4] = std::string(qv::venue_names_by_bit()[static_cast<std::size_t>(bit)]) + " ";
    } else {
        t[4] = " - ";
        int grade = info_.racename.grade;
        if (grade == 64)
            t[5] = "Ｇ３";
        else if (grade == 128)
            t[5] = "Ｇ２";
        else if (grade == 256)
            t[5] = "Ｇ１";
    }
    t[9] = t[10] = t[11] = kAll;
    if (has_dist_) {
        // A 0 at either end means no distance condition. 1600 and 1600 give "1600ｍ", 1200 and 1600
        // give "1200ｍ～1600ｍ".
        if (dist_.distfrom != 0 && dist_.distto != 0)
            t[9] = dist_.distfrom == dist_.distto ? qv::format("%dｍ", dist_.distfrom)
                                                  : qv::format("%dｍ～%dｍ", dist_.distfrom, dist_.distto);
        static const char *const kSurfaces[] = {"芝 ", "ダ ", "障 "};
        static const char *const kCourses[] = {"A ", "B ", "C ", "D ", "A1 ", "A2 "};
        if (!all_bits(dist_.surface, 3))
            t[10] = bit_texts(dist_.surface, kSurfaces);
        if (!all_bits(dist_.course, 6))
            t[11] = bit_texts(dist_.course, kCourses);
    }
    t[2] = kAll;
    // For a race-name search slot 5 already holds the grade, so neither this default nor the class
    // text below may overwrite it.
    if (kind_ != 2)
        t[5] = kAll;
    if (has_age_) {
        static const char *const kAges[] = {"2歳 ", "3歳 ", "3歳以上 ", "4歳以上 "};
        static const char *const kClasses[] = {"新馬・未出走 ", "未勝利 ", "500万下 ", "900万下 ", "1600万下 ",
                                               "オープン ",     "Ｇ３ ",   "Ｇ２ ",    "Ｇ１ "};
        if (!all_bits(age_.age, 4))
            t[2] = bit_texts(age_.age, kAges);
        if (kind_ != 2 && !all_bits(age_.raceclass, 9))
            t[5] = bit_texts(age_.raceclass, kClasses);
    }
    t[6] = kAll;
    if (has_bet_) {
        static const char *const kBets[5] = {"単勝", "複勝", "枠連", "馬連", "ワイド"};
        t[6].clear();
        // kBets follows the order of the pay rows. A pair of 1000 and 5000 in row 3 gives "馬連
        // 1000円～5000円 "; a 0 at either end skips the pair.
        for (int i = 0; i < 5; ++i)
            if (bet_.pay[i][0] != 0 && bet_.pay[i][1] != 0)
                t[6] += qv::format("%s %d円～%d円 ", kBets[i], bet_.pay[i][0], bet_.pay[i][1]);
    }
    t[3] = t[7] = t[8] = kAll;
    if (has_pace_) {
        static const char *const kPaces[] = {"Ｈ ", "Ｍ ", "Ｓ "};
        static const char *const kWeathers[] = {"晴 ", "曇 ", "雨 ", "小雨 ", "雪 ", "風 "};
        static const char *const kGoings[] = {"良 ", "稍重 ", "重 ", "不良 "};
        if (!all_bits(pace_.pace, 3))
            t[3] = bit_texts(pace_.pace, kPaces);
        if (!all_bits(pace_.weather, 6))
            t[7] = bit_texts(pace_.weather, kWeathers);
        if (!all_bits(pace_.going, 4))
            t[8] = bit_texts(pace_.going, kGoings);
    }
    // Must come last, as the joined pieces each end in a blank. Looking at the last byte alone is
    // enough in CP932, where a blank is never the second byte of a character.
    for (std::string &text : t)
        if (!text.empty() && text.back() == ' ')
            text.pop_back();
}
