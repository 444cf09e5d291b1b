// ZCalcTheory: runs one theory on one race.
#include "qvmodel/theory/ZCalcTheory.h"

#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvbase/qvbase.h"
#include "qvmodel/theory/run_cache.h"
#include "qvmodel/theory/theory_internal.h"

#include <algorithm>
#include <cstring>

namespace {

using qv::ConstRecord;
using dh = qv::base::rec::racedhrec;
using rd = qv::base::rec::racedrec;
using rh = qv::base::rec::racerhrec;
using rm = qv::base::rec::racermrec;
using hy = qv::base::rec::racerhyrec;
using hr = qv::base::rec::qvbumarec;
using sp = qv::base::rec::specialrace;

// A code field into a zero-terminated slot of width + 1 bytes: trailing
// blanks cut; all zero bytes for a blank code.
template <int N> void code_of(ConstRecord r, qv::Field f, char (&out)[N])
{
    // The whole slot is zeroed because other code relies on the padding: a blank code is
    // recognised by its first byte, and distinct copies all N bytes.
    std::memset(out, 0, N);
    std::string text = r.text(f);
    // At most N - 1 bytes are copied, so the last zero stays as terminator: an 8-byte slot takes 7
    // characters.
    std::memcpy(out, text.data(), std::min<std::size_t>(text.size(), N - 1));
}

// The pointer leads into the block's own memory and is good only while the block holds it.
const _tagRACERHYREC *past_run(const qv::Block &b, int i)
{
    return reinterpret_cast<const _tagRACERHYREC *>(b.record(i));
}

// The records of a block of past runs as elements of a list.
template <class Run> void fill(std::vector<Run> &list, void *block)
{
    qv::Block runs(block);
    // Cleared before the size check, so that a block of another record size leaves an empty list
    // and not the runs of the race before.
    list.clear();
    if (runs.record_size() != hy::kSize)
        return;
    list.reserve(static_cast<std::size_t>(runs.count()));
    for (int i = 0; i < runs.count(); ++i)
        list.emplace_back(past_run(runs, i));
}

} // namespace

ZCalcTheory::ZCalcTheory(ZHorseDB *db)
    : db_(db), result_(std::make_unique<ZTheoryResult>(db)), courseruns_(std::make_unique<qv::model::CourseRuns>()),
      placememo_(std::make_unique<qv::model::PlaceCountMemo>())
{}

// A virtual call in a destructor reaches this class's own deletevector, not an override of a
// derived class.
ZCalcTheory::~ZCalcTheory() { deletevector(); }

void ZCalcTheory::setkaime(int bettype, const ZTheoryOption *options) { result_->setkaime(bettype, options); }

// ---- Running a theory ---------------------------------------------------------------

int ZCalcTheory::exec(ZTheory *theory, std::string code, int cardrequest, int specialflag, tagZCalcInfo *info,
                      bool ranksonly)
{
    // The loaded flags must fall before the new race is read, or its items would rank with the
    // runs of the last one.
    deletevector();
    special = specialflag;
    // searchrace takes card by reference and sets it when it falls back to a race card, so the
    // branches below follow what was found, not what was requested.
    card = cardrequest != 0;
    if (!theory || searchrace(code, card, special, info) != 0)
        return -1;

    // The clamp protects the fixed arrays below; a theory without items still passes its race on
    // to the result.
    const int count = std::clamp(theory->getitemcount(), 0, ZTheory::kMaxItems);
    int numbers[ZTheory::kMaxItems], param2[ZTheory::kMaxItems];
    for (int i = 0; i < count; ++i) {
        numbers[i] = theory->getitemno(i);
        param2[i] = theory->getitemparam(i, 1);
    }
    // order holds positions in the theory. Ranks and columns are stored under pos, so the run
    // order does not show in the result.
    std::vector<int> order = qv::model::run_order(numbers, param2, count);
    // The items per list kind must be counted before the first calc, as the decision to bin a kind
    // depends on them.
    planbins(numbers, count);
    for (std::size_t k = 0; k < order.size(); ++k) {
        int pos = order[k];
        // An item without a calculator leaves no ranks of an earlier race.
        std::fill_n(result_->itemrank[pos], kRunners, 0);
        // Calculators return before setcolumns in ranks-only mode, so without this the column
        // count of an earlier full run would remain.
        result_->itemcolumns[pos] = 0;
        calc(theory, pos, result_->itemrank[pos], ranksonly);
        // Lists are shared within a search group and dropped when the next item belongs to
        // another, which then loads with its own period. The last group's lists stay until the
        // next exec or allrank clears them.
        if (k + 1 < order.size() &&
            qv::model::search_group(numbers[order[k + 1]]) != qv::model::search_group(numbers[pos]))
            deletevector();
    }

    // searchrace empties all blocks and keeps either the result or the card, so at most one of
    // these two pointers is set.
    const auto *resultrec = reinterpret_cast<const _tagRACERMREC *>(raceblock_ ? raceblock_.record(0) : nullptr);
    const auto *cardrec = reinterpret_cast<const _tagRACEDREC *>(cardblock_ ? cardblock_.record(0) : nullptr);
    // This short path hands over the race record without the runner records, so the runner columns
    // are copied from the tables here. A race card takes the full path even in ranks-only mode.
    if (ranksonly && !card) {
        result_->setresult(resultrec, info);
        // The runners' numbers, frames and marks of this race, not the last one's.
        for (int i = 0; i < horsecount; ++i) {
            result_->umaban[i] = umaban[i];
            result_->waku[i] = waku[i];
            result_->mark[i] = mark[i];
            result_->exclusion[i] = mark[i] == 10;
        }
        result_->horsecount = horsecount;
    } else if (card) {
        result_->set(cardrec, info, special);
    } else {
        result_->set(resultrec, info, runnerblock_ ? &runnerblock_ : nullptr);
    }
    // Scoring comes last because it works on the item ranks, which are complete only after the
    // loop.
    scoreresult(theory, nullptr);
    return 0;
}

void ZCalcTheory::scoreresult(ZTheory *theory, const int *values) { result_->setth(theory, values); }

void ZCalcTheory::planbins(const int *numbers, int count)
{
    // The counts belong to one run. Five jockey items and two sire items give 5 and 2, so with
    // kBinnedItems at 5 only the jockey lists are worth binning; horse items are not counted.
    std::fill(std::begin(binitems_), std::end(binitems_), 0);
    for (int i = 0; i < count; ++i) {
        // The search groups of the catalogue: 1 the jockey, 2 the stable, 3 the sire.
        switch (qv::model::search_group(numbers[i])) {
        case 1: ++binitems_[static_cast<int>(RunList::jockey)]; break;
        case 2: ++binitems_[static_cast<int>(RunList::stable)]; break;
        case 3: ++binitems_[static_cast<int>(RunList::sire)]; break;
        default: break;
        }
    }
}

// Each item is put alone into a one-item theory and run at index 0, so the ranks of one item do
// not depend on the others. The special flag of the last exec still applies, and the caller's code
// is not changed, since searchrace works on a copy.
int ZCalcTheory::allrank(const _tagTHITEM *items, int count, std::string &code, unsigned char rows[][kRankRow])
{
    deletevector();
    bool ascard = false;
    if (!items || count < 0 || searchrace(code, ascard, special, nullptr) != 0)
        return -1;
    // An 18-byte row holds no more runners.
    if (horsecount > kRankRow)
        return -1;
    // A search ranks every race for the same items: their order, and where
    // the lists are dropped, are worked out once.
    std::vector<int> numbers(static_cast<std::size_t>(count)), param2(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        numbers[static_cast<std::size_t>(i)] = items[i].no;
        param2[static_cast<std::size_t>(i)] = items[i].param2;
    }
    // The kept order depends on just the item numbers and second parameters, the two inputs of
    // run_order. A changed first parameter needs no new order, because it is read from items on
    // every call. Vectors of different length differ too, so a new count is noticed.
    if (numbers != ranknumbers_ || param2 != rankparam2_) {
        rankorder_ = qv::model::run_order(numbers.data(), param2.data(), count);
        // The last entry always stays false, having no next item to compare with. Search groups 1,
        // 1, 2 in run order give false, true, false.
        rankdrop_.assign(rankorder_.size(), false);
        for (std::size_t k = 0; k + 1 < rankorder_.size(); ++k)
            rankdrop_[k] = qv::model::search_group(items[rankorder_[k + 1]].no) !=
                           qv::model::search_group(items[rankorder_[k]].no);
        // Moved only after run_order has read the local vectors; from here on the members are the
        // ones to use.
        ranknumbers_ = std::move(numbers);
        rankparam2_ = std::move(param2);
    }
    planbins(ranknumbers_.data(), count);
    for (std::size_t k = 0; k < rankorder_.size(); ++k) {
        // rankorder_ holds positions in the caller's items, and the same position picks the output
        // row.
        const _tagTHITEM &item = items[rankorder_[k]];
        ZTheory one;
        one.additem(item.no, 100, item.param1, item.param2);
        // calc leaves ranks untouched for an item number without a calculator, so the zeros make
        // its row read as no value.
        int ranks[kRunners] = {};
        calc(&one, 0, ranks, true);
        // Ranks run from 0 to the runner count, at most 18 here, so a byte holds them.
        for (int r = 0; r < horsecount; ++r)
            rows[rankorder_[k]][r] = static_cast<unsigned char>(ranks[r] & 0xFF);
        if (rankdrop_[k])
            deletevector();
    }
    return 0;
}

// ---- The race ---------------------------------------------------------------------------

int ZCalcTheory::searchrace(std::string code, bool &ascard, int specialflag, tagZCalcInfo *info)
{
    // Counts, course runs and blocks all belong to the previous race. They go before the first
    // possible return, so that a failed search leaves no old record behind.
    forgetplacecounts();
    courseruns_->valid = false;
    raceblock_.reset();
    runnerblock_.reset();
    cardblock_.reset();
    if (code.size() < 12)
        return -1;
    // A longer code is accepted, but only its first 12 characters count.
    code.resize(12);
    if (!ascard) {
        qv::Block races(get_race2code_1_ex(code.c_str(), 1));
        // A null block ends the search here, while an empty one goes on to the race cards below.
        if (!races)
            return -1;
        if (races.count() == 1 && races.record_size() == rm::kSize) {
            // The race record lies inside races, so the block is moved into raceblock_ only after
            // the conditions are read. A refused race therefore leaves raceblock_ empty.
            if (setrace_seiseki(reinterpret_cast<const _tagRACERMREC *>(races.record(0)), info) != 0)
                return -1;
            raceblock_ = std::move(races);
            ascard = false;
            return 0;
        }
        // Several matches, or one of another record size, are a failure; only a result that is
        // absent may be replaced by a race card.
        if (races.count() != 0)
            return -1;
    }
    qv::Block cards(specialflag ? get_tok2code(code.c_str()) : get_denma2code(code.c_str()));
    if (cards.count() != 1 || cards.record_size() != rd::kSize)
        return -1;
    if (setrace_denma(reinterpret_cast<const _tagRACEDREC *>(cards.record(0)), info, specialflag) != 0)
        return -1;
    cardblock_ = std::move(cards);
    // Tells the caller that the race came from a card, even when a result was looked for first.
    ascard = true;
    return 0;
}

namespace {

// The race conditions every race record gives alike.
template <class L>
void conditions_of(ConstRecord race, std::string &code, int &place, int &kai, char &course, int &distance,
                   int &raceclass)
{
    code = std::string(race.bytes(L::RACECD));
    // The place is read from the first two bytes of the record as digits: '0' and '5' give 0 * 10
    // + 5 = 5.
    place = (race.data()[0] - '0') * 10 + (race.data()[1] - '0');
    kai = race.number(L::KAI);
    // A '0' in NSEIGEN makes the race a steeplechase whatever SHIBADA says; otherwise the SHIBADA
    // byte is the course type itself.
    course = race.byte(L::NSEIGEN) == '0' ? '2' : race.byte(L::SHIBADA);
    distance = race.number(L::KYORI);
    raceclass = qv::model::race_class_code(race.byte(L::GRADE), race.number(L::JYOKEN1));
}

// Assumed conditions: the going and pace always, the distance and course
// unless -1.
void apply_info_to(int &baba, int &distance, char &course, int &pace, const tagZCalcInfo *info)
{
    // Without assumed conditions the values read from the record stand.
    if (!info)
        return;
    baba = info->baba;
    if (info->distance != -1)
        distance = info->distance;
    // The number becomes the character that coursetype uses: 1 gives '1', turf.
    if (info->course != -1)
        course = static_cast<char>('0' + info->course);
    pace = info->pace;
}

} // namespace

bool ZCalcTheory::runnercount_fits(int records) const
{
    // The first two tests keep the loops inside the fixed runner tables, the third keeps them
    // inside the records that were read.
    return horsecount >= 0 && horsecount <= kRunners && horsecount <= records;
}

int ZCalcTheory::setrace_seiseki(const _tagRACERMREC *race, tagZCalcInfo *info)
{
    ConstRecord rec(reinterpret_cast<const char *>(race));
    // The conditions are overwritten before the runner count is checked, so after -1 they may be
    // those of the refused race and no item should be run on them.
    conditions_of<rm>(rec, racecode, placeno, kai, coursetype, distance, raceclass);
    baba = rec.byte(rm::BABA) - '0';
    // The date is read from inside the race code, as a yyyymmdd number.
    racedate = rec.inner<qv::RaceCode>(rm::RACECD).number(qv::RaceCode::DATE);
    horsecount = rec.number(rm::TOSU);

    qv::Block list(get_race2code_2(racecode.c_str(), 0));
    qv::Records<const rh> runs(list);
    // A result must have exactly as many runner records as its count says; a race card may have
    // more.
    if (!list || runs.size() != horsecount || !runnercount_fits(runs.size()))
        return -1;
    for (int i = 0; i < horsecount; ++i) {
        ConstRecord u = runs[i];
        code_of(u, rh::UMACD, horsecode[i]);
        kinryo[i] = static_cast<short>(u.number(rh::KINRYO));
        code_of(u, rh::BKISYCD, jockeycode[i]);
        code_of(u, rh::BKYUSCD, stablecode[i]);
        stablename[i] = u.text(rh::BKYUSYA);
        mark[i] = static_cast<unsigned char>(qv::model::mark_code(u.byte(rh::BYOSO)));
        training[i] = static_cast<unsigned char>(qv::model::digit_value(u.byte(rh::TKYAJIR)));
        // The tables are reused from race to race, so the rating, which is not read from a result,
        // has to be cleared.
        rating[i] = 0;
        umaban[i] = u.number(rh::UMABAN);
        waku[i] = u.number(rh::WAKBAN);
    }
    // Moved only after the loop, which reads the records through this block.
    runnerblock_ = std::move(list);
    // Applied last, so that assumed conditions replace those of the record.
    apply_info_to(baba, distance, coursetype, pace, info);
    return 0;
}

int ZCalcTheory::setrace_denma(const _tagRACEDREC *race, tagZCalcInfo *info, int specialflag)
{
    ConstRecord rec(reinterpret_cast<const char *>(race));
    conditions_of<rd>(rec, racecode, placeno, kai, coursetype, distance, raceclass);
    // No going is read from a race card; it stays 0 unless info assumes one.
    baba = 0;
    // The year of the code may hold the number of an assumed race card.
    racedate = qv::model::race_date(rec, qv::model::kCardRace);
    qv::Block list;
    if (specialflag) {
        horsecount = rec.number(sp::TOSU);
        list.reset(get_tokh2code(racecode.c_str()));
    } else {
        horsecount = rec.number(rd::TOSU);
        // The year field is copied into a string because the lookup needs a zero-terminated text;
        // the temporary lives until the call returns.
        list.reset(get_denmah2code(racecode.c_str(), std::string(rec.bytes(rd::NE)).c_str()));
    }
    // A special registration can name more runners than its records hold.
    qv::Records<const dh> runs(list);
    // Surplus records are allowed and ignored: the loop reads the first horsecount of them.
    if (!runnercount_fits(runs.size()))
        return -1;
    for (int i = 0; i < horsecount; ++i) {
        ConstRecord u = runs[i];
        code_of(u, dh::UMACD, horsecode[i]);
        kinryo[i] = static_cast<short>(u.number(dh::KINRYO));
        code_of(u, dh::BKISYCD, jockeycode[i]);
        code_of(u, dh::BKYUSCD, stablecode[i]);
        stablename[i] = u.text(dh::KYUSYA);
        mark[i] = static_cast<unsigned char>(qv::model::mark_code(u.byte(dh::BYOSO)));
        rating[i] = static_cast<short>(u.number(dh::RATING));
        training[i] = 0;
        // The first of the three fields that is not blank decides: ' ', '3', '2' takes the '3'.
        // Three blanks leave 0.
        for (qv::Field f : {dh::TKYAJIR1, dh::TKYAJIR2, dh::TKYAJIR3}) {
            if (u.byte(f) != ' ') {
                training[i] = static_cast<unsigned char>(qv::model::digit_value(u.byte(f)));
                break;
            }
        }
        umaban[i] = u.number(dh::UMABAN);
        waku[i] = u.number(dh::WAKBAN);
    }
    apply_info_to(baba, distance, coursetype, pace, info);
    return 0;
}

// ---- Items ---------------------------------------------------------------------------------

const ZCalcTheory::ItemEntry *ZCalcTheory::registered(int number)
{
    // Built once, on the first call; C++ makes other threads wait for that initialisation. The
    // table keeps pointers to the entries, so the registration tables must live as long as the
    // program. Slot 0 is unused, and of two entries with one number the later wins.
    static const auto table = [] {
        std::vector<const ItemEntry *> byno(ZTheories::theorynomax + 1, nullptr);
        for (auto items : {items_1_29(), items_30_65(), items_66_101()})
            for (const ItemEntry &e : items)
                if (e.no >= 1 && e.no <= ZTheories::theorynomax)
                    byno[static_cast<std::size_t>(e.no)] = &e;
        return byno;
    }();
    return number >= 1 && number <= ZTheories::theorynomax ? table[static_cast<std::size_t>(number)] : nullptr;
}

int ZCalcTheory::calc(ZTheory *theory, int index, int *ranks, bool ranksonly)
{
    // Both parameters go into the call, and the registered wrapper passes on those its item takes.
    // Since an unregistered number returns 0 without writing ranks, callers clear them first.
    const ItemEntry *e = registered(theory->getitemno(index));
    if (!e)
        return 0;
    ItemCall call{theory, index, theory->getitemparam(index, 0), theory->getitemparam(index, 1), ranks, ranksonly};
    return e->fn(*this, call);
}

void ZCalcTheory::setcolumns(int index, std::initializer_list<const char *> headers)
{
    result_->itemcolumns[index] = static_cast<int>(headers.size());
    int c = 0;
    for (const char *h : headers)
        if (c < ZTheoryResult::kColumns)
            result_->itemheader[index][c++] = h;
}

// Valid only after siresearch has filled sirecode and sirelist for this race. The position
// returned is the index into sireruns, which is not the runner index.
int ZCalcTheory::sireentry(int runner) const
{
    if (sirecode[runner][0] == 0)
        return -1;
    for (int k = 0; k < sirecount; ++k)
        if (std::strcmp(sirelist[k], sirecode[runner]) == 0)
            return k;
    return -1;
}

// Needs the stablelist that stablesearch builds; the position returned is the index into
// stableruns.
int ZCalcTheory::stableentry(int runner) const
{
    if (stablecode[runner][0] == 0)
        return -1;
    for (int k = 0; k < stablecount; ++k)
        if (std::strcmp(stablelist[k], stablecode[runner]) == 0)
            return k;
    return -1;
}

// The result is for display or comparison, not for sums, because it jumps at each full minute: 599
// stays 599, 600 becomes 1000, and 1205 becomes 2 * 1000 + 5 = 2005.
int ZCalcTheory::sectotime(int tenths) const { return tenths / 600 * 1000 + tenths % 600; }

void ZCalcTheory::setrank(int count, bool higherisbetter, const bool hasvalue[], const double values[], int ranks[])
{
    count = std::clamp(count, 0, kRunners);
    // Marked runners are left out on both sides: they get 0 and do not push others down. The mark
    // is looked up by position, so the arrays must be in runner order.
    auto ranked = [&](int i) { return hasvalue[i] && mark[i] != 10; };
    for (int i = 0; i < count; ++i) {
        if (!ranked(i)) {
            ranks[i] = 0;
            continue;
        }
        // Only strictly better values count, so ties share a rank. With higher better, 5, 7, 7, 3
        // rank 3, 1, 1, 4.
        int better = 0;
        for (int j = 0; j < count; ++j)
            if (j != i && ranked(j) && (higherisbetter ? values[j] > values[i] : values[j] < values[i]))
                ++better;
        ranks[i] = 1 + better;
    }
}

// ---- Past runs -----------------------------------------------------------------------------

void ZCalcTheory::deletevector()
{
    // Every slot is emptied, not just the first horsecount, since the previous race may have had
    // more runners. Clearing a vector keeps its memory for the next race.
    for (int i = 0; i < kRunners; ++i) {
        horseruns[i].clear();
        jockeyruns[i].clear();
        sireruns[i].clear();
        stableruns[i].clear();
    }
    horseloaded = sireloaded = jockeyloaded = stableloaded = false;
    // Kept counts and bins were tallied from these lists and would be stale without them.
    forgetplacecounts();
}

template <int N> int ZCalcTheory::distinct(const char (*codes)[N], int count, char (*list)[N])
{
    // Codes keep the order of their first appearance, and blanks are skipped: A, B, blank, A gives
    // A, B and the length 2. Entries past the length keep old content, so readers must stop at it.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (codes[i][0] == 0)
            continue;
        bool seen = false;
        for (int k = 0; k < n && !seen; ++k)
            seen = std::strcmp(list[k], codes[i]) == 0;
        if (!seen)
            std::memcpy(list[n++], codes[i], N);
    }
    return n;
}

void ZCalcTheory::horsesearch()
{
    forgetplacecounts();
    // The shared runs are asked first. If they do not supply the list, the database is asked, with
    // the lock held for the lookup alone and not while the list is filled. A horse without a code
    // gets an empty list and no lookup.
    for (int i = 0; i < horsecount; ++i)
        if (!cache_ || !horsecode[i][0] || !cache_->horseruns(horseruns[i], horsecode[i]))
            fill(horseruns[i], horsecode[i][0] ? locked([&] { return get_uma_racey2code(horsecode[i]); }) : nullptr);
    horseloaded = true;
}

namespace {

// The bounds are kept as strings because the lookups take C strings, so a Period must outlive the
// calls that use it. The upper bound is the race date itself; the item walks leave out runs of
// that day.
struct Period {
    std::string from, to;
    Period(int racedate, int months)
        : from(std::to_string(ZUtil::beforemonth(racedate, months))), to(std::to_string(racedate))
    {}
};

} // namespace

void ZCalcTheory::jockeysearch(int months)
{
    forgetplacecounts();
    jockeycount = distinct(jockeycode, horsecount, jockeylist);
    Period p(racedate, months);
    // Lists are filled per runner, not per distinct jockey: two runners with one jockey each get
    // their own copy, which items index by runner.
    for (int i = 0; i < horsecount; ++i) {
        if (cache_ && jockeycode[i][0] && cache_->jockeyruns(jockeyruns[i], jockeycode[i], racedate, months))
            continue;
        fill(jockeyruns[i], jockeycode[i][0] ? locked([&] {
                 return get_jockey_racey2code(jockeycode[i], p.from.c_str(), p.to.c_str());
             })
                                             : nullptr);
    }
    jockeyloaded = true;
}

void ZCalcTheory::stablesearch(int months)
{
    forgetplacecounts();
    stablecount = distinct(stablecode, horsecount, stablelist);
    Period p(racedate, months);
    // One list per distinct stable, so k is a position in stablelist. Blank codes never reach the
    // lookup, because distinct leaves them out.
    for (int k = 0; k < stablecount; ++k)
        if (!cache_ || !cache_->stableruns(stableruns[k], stablelist[k], racedate, months))
            fill(stableruns[k],
                 locked([&] { return get_stable_racey2code(stablelist[k], p.from.c_str(), p.to.c_str()); }));
    stableloaded = true;
}

void ZCalcTheory::siresearch(int months, bool ranksonly)
{
    forgetplacecounts();
    for (int i = 0; i < horsecount; ++i) {
        // Cleared before any lookup, so that a runner whose sire is not found has a blank code,
        // for which sireentry gives -1.
        std::memset(sirecode[i], 0, sizeof sirecode[i]);
        sirename[i].clear();
        qv::model::RunCache::SireOf known;
        // A true return with found unset means the sire is known to be missing; the continue then
        // spares a lookup that would find nothing.
        if (cache_ && horsecode[i][0] && cache_->sireof(horsecode[i], known)) {
            if (known.found) {
                std::memcpy(sirecode[i], known.code.data(), std::min(known.code.size(), sizeof sirecode[i] - 1));
                if (!ranksonly)
                    sirename[i] = known.name;
            }
            continue;
        }
        qv::Block sire(horsecode[i][0] ? locked([&] { return get_sirecode_uma2code(horsecode[i]); }) : nullptr);
        if (sire.count() != 1 || sire.record_size() != hr::kSize)
            continue;
        ConstRecord s(sire.record(0));
        code_of(s, hr::SYUBOCD, sirecode[i]);
        if (!ranksonly)
            sirename[i] = s.text(hr::FNAME);
    }
    // Has to follow the loop, as the distinct list is made from the sire codes just found.
    sirecount = distinct(sirecode, horsecount, sirelist);
    Period p(racedate, months);
    for (int k = 0; k < sirecount; ++k)
        if (!cache_ || !cache_->sireruns(sireruns[k], sirelist[k], racedate, months))
            fill(sireruns[k], locked([&] { return get_sire_racey2code(sirelist[k], p.from.c_str(), p.to.c_str()); }));
    sireloaded = true;
}
