// ZDenma: one race card with its texts, time records, prizes, runners (with the
// announced body weights of the betting terminal), training blocks, watch-list
// check bytes, the runners' last five runs, the odds, and the totals of a
// runner's horse, sire, jockey or stable against this race.
#include "qvmodel/objects/ZDenma.h"

#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvmodel/objects/model_records.h"
#include "qvbase/qvbase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

using rd = qv::base::rec::racedrec;
using dh = qv::base::rec::racedhrec;
using rh = qv::base::rec::racerhrec;
using spd = qv::base::rec::spdenma;
using hj = qv::base::rec::checkhjrec;
using jk = qv::base::rec::checkjkrec;
using cb = qv::base::rec::checkjkrec::block;
using pw = qv::base::rec::patweightrec;
using qv::RaceCode;
using namespace qv::model;

// The sections index codes_ and runs_, so their order must match the code array in set_codes. It
// differs from the watch-list subjects, which count from 1 and put the jockey before the sire.
constexpr int kHorses = 0, kSires = 1, kJockeys = 2, kStables = 3;

// What the totals and the conditions compare of a race: its place code,
// surface, turn, class and distance.
struct RaceFacts {
    int place = -1;
    char surface = ' ';
    char turn = ' ';
    int cls = -1;
    int distance = 0;
};

// An nseigen of '0' wins over the turf or dirt flag, so such a race is 'j' whatever shibada says.
// An unknown shibada gives a blank, which calctotal does not count as the same surface.
char surface_of(char shibada, char nseigen)
{
    if (nseigen == '0')
        return 'j';
    return shibada == '1' ? 't' : shibada == '0' ? 'd' : ' ';
}

// A place code that is not digits gives -1, which fails a place condition and does not count as
// the same place in the totals.
int place_of(qv::ConstRecord code) { return code.digits(RaceCode::PLACE) ? code.number(RaceCode::PLACE) : -1; }

// ---- Watch list and conditions --------------------------------------------------------

// Subjects 1 horse, 2 jockey, 3 sire, 4 stable: their watch-list kinds,
// memo kinds and code widths.
constexpr char kMemoKind[5] = {0, '0', '2', '1', '3'};
constexpr int kCodeWidth[5] = {0, 7, 5, 7, 5};

bool flag(char c) { return c != '0' && c != ' '; }

// A set of flags is a condition when one of them is set; it holds when the
// flag of the value is set.
bool flags_hold(std::string_view flags, int value)
{
    // With the flags "0100" the value 1 holds, while 0, 2 and -1 fail. With "0000" there is no
    // condition and even -1 holds.
    if (std::none_of(flags.begin(), flags.end(), flag))
        return true;
    return value >= 0 && value < static_cast<int>(flags.size()) && flag(flags[static_cast<std::size_t>(value)]);
}

// Bounds of 0 are no condition.
bool range_holds(int from, int to, int value) { return (from <= 0 || value >= from) && (to <= 0 || value <= to); }

// An empty text or "00000" sets no condition; otherwise the whole code must be equal.
bool code_holds(std::string_view wanted, const std::string &code)
{
    std::string w = qv::field_text(wanted.data(), wanted.size());
    return w.empty() || w == "00000" || w == code;
}

// Whether a condition block is met by this race and this runner.
bool block_holds(qv::ConstRecord b, const RaceFacts &race, const ZRaceHorse &h, char sex)
{
    // Surface and turn become the position of their flag in the block. An unknown one becomes -1,
    // which fails only when the block sets a condition on it.
    int surface = race.surface == 't' ? 0 : race.surface == 'd' ? 1 : race.surface == 'j' ? 2 : -1;
    int turn = race.turn >= '0' && race.turn <= '2' ? race.turn - '0' : -1;
    // body is 0 when the block sets no weight bound, and -1 when it sets one but the runner's
    // weight is not known. The test body >= 0 below then rejects the runner; without it, a block
    // with only an upper bound would accept -1.
    int body = b.number(cb::BODY_FROM) > 0 || b.number(cb::BODY_TO) > 0 ? (h.batai > 0 ? h.batai : -1) : 0;
    // A limit of 4 accepts changes from -4 to 4. A change of 999 means there is no figure and
    // fails any positive limit.
    int change = b.number(cb::BODY_CHANGE);
    return flags_hold(b.bytes(cb::PLACES), race.place) && flags_hold(b.bytes(cb::SURFACES), surface) &&
           range_holds(b.number(cb::DIST_FROM), b.number(cb::DIST_TO), race.distance) &&
           flags_hold(b.bytes(cb::TURNS), turn) &&
           range_holds(b.number(cb::WEIGHT_FROM), b.number(cb::WEIGHT_TO), h.kinryo) &&
           flags_hold(b.bytes(cb::GATES), h.waku - 1) && code_holds(b.bytes(cb::JOCKEY), h.jockeycode) && body >= 0 &&
           range_holds(b.number(cb::BODY_FROM), b.number(cb::BODY_TO), body) &&
           (change <= 0 || (h.zougen != 999 && std::abs(h.zougen) <= change)) &&
           flags_hold(b.bytes(cb::CLASSES), race.cls) && code_holds(b.bytes(cb::STABLE), h.stablecode) &&
           flags_hold(b.bytes(cb::SEXES), sex >= '0' && sex <= '2' ? sex - '0' : -1);
}

// The check byte of one entity: watched (1) with its classification in the
// high bits, its conditions (2, 4) and its memo (8).
class Checks {
public:
    // Reads the watch list once, so that the codes of all runners can be compared in memory.
    // Deleted entries and kinds outside '1' to '4' are dropped.
    Checks()
    {
        qv::Block list(get_checkhj_all());
        for (qv::ConstRecord e : qv::Records<const hj>(list)) {
            char kind = e.byte(hj::KIND);
            if (e.byte(hj::DELETED) != '1' && kind >= '1' && kind <= '4')
                watched_.emplace_back(kind, std::string(e.bytes(hj::CODE)));
        }
    }

    // Builds the byte that getcheck and getchecksubtype split again. A watched code of class 2
    // whose good conditions are met and which has a memo gives 1 + 2 + 8 = 11 in the low bits and
    // (2 + 1) << 4 = 48 in the high bits, together 59.
    unsigned char of(int subject, const std::string &code, const RaceFacts &race, const ZRaceHorse &h, char sex)
    {
        if (code.empty())
            return 0;
        unsigned char c = 0;
        // The conditions are looked up with the code of the list entry, not the runner's, because
        // the two are only known to agree in the characters that watched compares.
        if (const std::string *entry = watched(subject, code)) {
            c |= 1;
            qv::Block cond(get_checkjk2code(entry->c_str(), static_cast<char>('0' + subject)));
            qv::Records<const jk> records(cond);
            // A watched code without a condition record stays in class 0 and gets 1 in the high
            // bits, so it still differs from an unwatched code, which has 0 there.
            int cls = 0;
            if (!records.empty()) {
                qv::ConstRecord r = records[0];
                char k = r.byte(jk::CLASS);
                cls = k >= '0' && k <= '3' ? k - '0' : 0;
                qv::ConstRecord good = r.inner<cb>(jk::GOOD), bad = r.inner<cb>(jk::BAD);
                if (good.byte(cb::ACTIVE) == '1' && block_holds(good, race, h, sex))
                    c |= 2;
                if (bad.byte(cb::ACTIVE) == '1' && block_holds(bad, race, h, sex))
                    c |= 4;
            }
            c = static_cast<unsigned char>(c | (cls + 1) << 4);
        }
        // The memo is tested apart from the watch list, so a code that is not watched can still
        // give 8.
        if (is_memo(code.c_str(), kMemoKind[subject]) == 1)
            c |= 8;
        return c;
    }

private:
    // The watch-list entry of a code: the codes compare on their first 7 or 5
    // characters.
    const std::string *watched(int subject, const std::string &code) const
    {
        // A code shorter than the width of its subject matches nothing, so a partial code cannot
        // hit an entry by its first characters.
        std::size_t width = static_cast<std::size_t>(kCodeWidth[subject]);
        for (const auto &[kind, entry] : watched_)
            if (kind == '0' + subject && code.size() >= width && entry.compare(0, width, code, 0, width) == 0)
                return &entry;
        return nullptr;
    }
    std::vector<std::pair<char, std::string>> watched_;
};

// Codes the facts of the card in the same way as search_shdrec codes past runs, so calctotal can
// compare the two directly. A change to one coding must be made in the other.
RaceFacts facts_of(qv::ConstRecord header)
{
    RaceFacts f;
    f.place = place_of(header.inner<RaceCode>(rd::RACECD));
    f.surface = surface_of(header.byte(rd::SHIBADA), header.byte(rd::NSEIGEN));
    f.turn = header.byte(rd::USA);
    f.cls = class_category(header.at(rd::JYOKEN1), header.byte(rd::GRADE));
    f.distance = ZUtil::getnumpm(header.at(rd::KYORI), rd::KYORI.width);
    return f;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------

ZDenma::ZDenma(ZHorseDB *database, const ZRaceList *row) : ZMainObject(database)
{
    if (row)
        load_code(row->getcode().c_str());
}

ZDenma::ZDenma(ZHorseDB *database, const char *code) : ZMainObject(database)
{
    if (code)
        load_code(code);
}

// card_ must be filled before load, because read_runners converts the runners from it whenever it
// is not empty. If the header cannot be converted, nothing is loaded.
ZDenma::ZDenma(ZHorseDB *database, const _tagSPDENMA *card) : ZMainObject(database)
{
    if (!card)
        return;
    card_.assign(card->bytes, spd::kSize);
    std::string header(rd::kSize, ' ');
    if (conv_tn2rd(header.data(), card_.data()) == 0)
        load(header.data(), 1);
}

ZDenma::ZDenma(ZHorseDB *database, const _tagRACEDREC *header, int mode) : ZMainObject(database)
{
    if (header)
        load(header->bytes, mode);
}

ZDenma::~ZDenma() = default;

// Loads only when exactly one header is found; a code that gives none or several leaves the object
// without a race.
void ZDenma::load_code(const char *code)
{
    qv::Block found(get_denma2code(code));
    if (!found)
        note_lookup_failure(db);
    qv::Records<const rd> headers(found);
    if (headers.size() == 1)
        load(headers[0].data(), 0);
}

// The header is copied because load_code passes a pointer into a block that ends with that call.
// The order matters: set_header reads kind, and read_runners needs the racecode that set_header
// fills.
void ZDenma::load(const char *header, int mode)
{
    header_.assign(header, rd::kSize);
    kind = mode;
    set_header();
    read_runners();
}

void ZDenma::set_header()
{
    qv::ConstRecord r(header_.data());
    const RaceFields &f = kCardRace;
    // An assumed card's code ends in a blank race number: kept as it is.
    racecode = r.blank(rd::RACECD) ? "" : std::string(r.bytes(rd::RACECD));
    code_ = racecode;
    heading = race_heading(r, f);
    racename = long_race_name(r, f);
    datetext = race_date_text(r, f);
    kaisai = race_meeting_label(r, f);
    conditions = race_conditions(r, f);
    course = race_course_text(r, f);
    distance = ZUtil::getnumpm(r.at(rd::KYORI), rd::KYORI.width);
    racedate = race_date(r, f);
    using sp = qv::base::rec::specialrace;
    // With kind 2 the same header bytes are read by the specialrace layout for the number of
    // runners.
    tosu = kind == 2 ? r.number(sp::TOSU) : r.number(rd::TOSU);
    ipntok = r.byte(rd::IPNTOK);
    hasou = r.text(rd::HASOU);
    maeuri = r.byte(rd::MAEURIF) == '1';
    pace = ZUtil::getpace(r.byte(rd::PACE));
    stimer = clock_text(r.bytes(rd::STIMER));
    stimeo = clock_text(r.bytes(rd::STIMEO));
    ZTimeRecord::read(header_.data(), false, records);
    recordtime = records[0].time;
    const qv::Field shokin[5] = {rd::SHOKIN1, rd::SHOKIN2, rd::SHOKIN3, rd::SHOKIN4, rd::SHOKIN5};
    for (int i = 0; i < 5; ++i)
        prizes[i] = prize_text(r.number(shokin[i]));
}

void ZDenma::read_runners()
{
    // These are runner records; the name hides the member records, which set_header fills with the
    // time records.
    std::vector<std::string> records;
    if (!card_.empty()) {
        qv::ConstRecord card(card_.data());
        // The count on the card is capped at kRunners, so the runner offsets stay within the
        // runner slots.
        int n = std::min(card.number(spd::TOSU), spd::kRunners);
        for (int i = 0; i < n; ++i) {
            // A slot with a blank horse code is passed over, but i still counts it, because the
            // conversion is asked by slot. The position in records can therefore be lower than i.
            if (qv::ConstRecord(card.data() + spd::runner_offset(i)).byte(spd::runner::UMACD) == ' ')
                continue;
            std::string record(dh::kSize, ' ');
            if (conv_tn2rdh(record.data(), card_.data(), i) == 0)
                records.push_back(std::move(record));
        }
    } else if (!racecode.empty()) {
        const std::string year(qv::ConstRecord(header_.data()).bytes(rd::NE));
        qv::Block found(kind == 2 ? get_tokh2code(racecode.c_str()) : get_denmah2code(racecode.c_str(), year.c_str()));
        if (!found)
            note_lookup_failure(db);
        for (qv::ConstRecord r : qv::Records<const dh>(found))
            records.emplace_back(r.data(), dh::kSize);
    }
    set_runners(std::move(records));
}

// Replaces everything that hangs on the runners. records_, runners_, trainingblocks, checks_ and
// zen5_ share one index and must be rebuilt together. The sires and announced weights have to be
// in place before read_checks, which tests both. Pointers handed out earlier by horse are no
// longer valid afterwards.
void ZDenma::set_runners(std::vector<std::string> records)
{
    records_ = std::move(records);
    runners_.clear();
    runners_.reserve(records_.size());
    const _tagRACEDREC *header = reinterpret_cast<const _tagRACEDREC *>(header_.data());
    for (const std::string &r : records_)
        runners_.emplace_back(db, reinterpret_cast<const _tagRACEDHREC *>(r.data()), header);
    horsecount = gethorsecount();
    training = horsecount > 0;

    set_sires();

    // The body weights the betting terminal announced.
    qv::Block weights(racecode.size() == 12 ? get_pat_weight2code(racecode.c_str()) : nullptr);
    for (qv::ConstRecord w : qv::Records<const pw>(weights)) {
        for (ZRaceHorse &h : runners_) {
            if (h.umaban != w.number(pw::UMABAN))
                continue;
            // The announced figures replace those the runner had; a runner without an announcement
            // keeps its own. A blank change is stored as 999, which block_holds takes as no
            // figure, and not as 0, which would mean an unchanged weight.
            h.batai = static_cast<short>(w.number(pw::BATAI));
            h.zougen = static_cast<short>(w.byte(pw::ZOUGEN) == ' ' || w.bytes(pw::ZOUGEN) == "999"
                                              ? 999
                                              : ZUtil::getnumpm(w.at(pw::ZOUGEN), pw::ZOUGEN.width));
        }
    }

    // The training lines of each runner.
    trainingblocks.clear();
    using tb = trainingblock;
    using tl = trainingline;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        qv::ConstRecord rec(records_[i].data());
        const ZRaceHorse &h = runners_[i];
        // block writes into the buffer of b, so b may be moved into trainingblocks only after the
        // last write.
        std::string b(tb::kSize, ' ');
        qv::Record block(b.data());
        block.copy(tb::RACECD, rec, dh::RACECD);
        // The remainder keeps the text at two digits; number 7 gives "07".
        block.assign(tb::UMABAN, qv::format("%02d", h.umaban % 100));
        block.copy(tb::UMACD, rec, dh::UMACD);
        // A runner has training data when a line has its kind or the comment
        // is there (the lookups write the dates of absent lines as zeros).
        bool trained =
            !rec.blank(dh::TKKFLG1) || !rec.blank(dh::TKKFLG2) || !rec.blank(dh::TKKFLG3) || !rec.blank(dh::TKA);
        block.put_byte(tb::TRAINED, trained ? '1' : '0');
        block.copy(tb::GROUP, rec, trainingspans::CARD_GROUP);
        trainingblocks.push_back(std::move(b));
        // The runner's own training evaluation and line: its final work.
        ZRaceHorse &runner = runners_[i];
        // Only lines of kind '1' count, and a later one overwrites an earlier one, so the last of
        // the three wins. The evaluations '1' to '5' become 1 to 5 and any other character 0.
        for (qv::Field f : {trainingspans::CARD_LINE1, trainingspans::CARD_LINE2, trainingspans::CARD_LINE3}) {
            qv::ConstRecord line = rec.inner<tl>(f);
            if (line.byte(tl::TKKFLG) != '1')
                continue;
            runner.trainingline = std::string(rec.bytes(f));
            char e = line.byte(tl::TKYAJIR);
            runner.training = e >= '1' && e <= '5' ? static_cast<unsigned char>(e - '0') : 0;
        }
    }

    // The last runs are only emptied here; zen5 loads them again when they are next asked for.
    zen5_.clear();
    zen5_.resize(runners_.size());
    zen5_loaded_ = false;
    read_checks();
    // Once the code lists exist they must follow the new runners. The runs already found stay as
    // they are, so search_shdrec has to be called again before the totals cover a new code.
    if (codes_set_)
        set_codes();
}

void ZDenma::set_sires()
{
    // A race card names no sires: the horse records of all runners at once,
    // asked through result rows that carry the horse codes.
    using hr = qv::base::rec::qvbumarec;
    using rr = qv::base::rec::resultrowrec;
    // Holds runner indexes, not codes. Only runners with a full 7-character horse code are asked
    // for; the others get no sire here.
    std::vector<int> asked;
    for (std::size_t i = 0; i < runners_.size(); ++i)
        if (runners_[i].horsecode.size() == 7)
            asked.push_back(static_cast<int>(i));
    if (asked.empty())
        return;
    qv::Block rows = qv::Block::alloc(rr::kSize, static_cast<int>(asked.size()));
    if (!rows)
        throw std::bad_alloc();
    // The rows are blanked first, so that every field except the horse code reads as empty in the
    // lookup.
    std::memset(rows.data(), ' ', static_cast<std::size_t>(rr::kSize) * asked.size());
    for (std::size_t k = 0; k < asked.size(); ++k)
        qv::Record(rows.record(static_cast<int>(k)))
            .put(rr::UMACD, runners_[static_cast<std::size_t>(asked[k])].horsecode);
    qv::Block horses(get_otherdata(rows.get(), 0));
    if (!horses)
        note_lookup_failure(db);
    // Answers are matched by horse code and not by position, so a missing or differently ordered
    // record cannot give a runner the wrong sire.
    for (qv::ConstRecord r : qv::Records<const hr>(horses)) {
        std::string_view code = r.bytes(hr::UMACD);
        for (int i : asked) {
            ZRaceHorse &h = runners_[static_cast<std::size_t>(i)];
            if (h.horsecode == code) {
                h.sirecode = r.text(hr::SYUBOCD);
                h.sirename = r.text(hr::FNAME);
            }
        }
    }
}

// Fills zen5_ for all runners at once. If the lookup fails, zen5_loaded_ stays false and the next
// call of zen5 tries again.
bool ZDenma::load_last_runs()
{
    // The last runs of all runners in one lookup that reads only those runs.
    constexpr int kRuns = 5;
    std::vector<std::string> codes;
    for (const ZRaceHorse &h : runners_)
        codes.push_back(h.horsecode);
    std::string date = qv::format("%08d", racedate);
    qv::Block runs(qv::base::last_runs(codes, date.c_str(), kRuns));
    if (!runs) {
        note_lookup_failure(db);
        return false;
    }
    // The block holds each horse's runs together.
    for (std::size_t i = 0; i < runners_.size(); ++i) {
        int first = 0, count = 0;
        for (int k = 0; k < runs.count(); ++k) {
            if (qv::ConstRecord(runs.record(k)).bytes(rh::UMACD) != runners_[i].horsecode)
                continue;
            // Only the first index and the count are kept, since the copy below takes one
            // connected stretch: runs at 5, 6 and 7 give first 5 and count 3. Runs of another
            // horse in between would be copied by mistake.
            if (count == 0)
                first = k;
            ++count;
        }
        // A horse without runs gets a block of no records, so zen5 answers 0 for it and not the -1
        // of a failure.
        qv::Block mine = qv::Block::alloc(rh::kSize, count);
        if (!mine)
            throw std::bad_alloc();
        if (count > 0)
            std::memcpy(mine.record(0), runs.record(first), static_cast<std::size_t>(count) * rh::kSize);
        zen5_[i] = std::move(mine);
    }
    zen5_loaded_ = true;
    return true;
}

void ZDenma::read_checks()
{
    checks_.assign(runners_.size(), {});
    if (runners_.empty())
        return;
    // The watch list is read anew on each call, so reloadrh also picks up changed entries.
    Checks watch;
    RaceFacts race = facts_of(qv::ConstRecord(header_.data()));
    for (std::size_t i = 0; i < runners_.size(); ++i) {
        const ZRaceHorse &h = runners_[i];
        char sex = qv::ConstRecord(records_[i].data()).byte(dh::SEIBET);
        // Column s holds subject s + 1: horse, jockey, sire, stable. getcheck and getchecksubtype
        // rely on this order.
        checks_[i][0] = watch.of(1, h.horsecode, race, h, sex);
        checks_[i][1] = watch.of(2, h.jockeycode, race, h, sex);
        checks_[i][2] = watch.of(3, h.sirecode, race, h, sex);
        checks_[i][3] = watch.of(4, h.stablecode, race, h, sex);
    }
}

// The header stays as it is. When the object was made from a stored card, the runner records come
// from that card again, and only the sires, weights and checks are looked up afresh.
void ZDenma::reloadrh() { read_runners(); }

// ---- Runners ----------------------------------------------------------------------------

ZRaceHorse *ZDenma::horse(int i)
{
    return i >= 0 && i < gethorsecount() ? &runners_[static_cast<std::size_t>(i)] : nullptr;
}

// row counts from 1, unlike the index of horse, and a row or subject out of range gives 0. The
// mask removes the classification.
int ZDenma::getcheck(int row, int subject) const
{
    if (row < 1 || row > gethorsecount() || subject < 1 || subject > 4)
        return 0;
    return checks_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(subject - 1)] & 0x0F;
}

// Gives 0 for a code that is not watched and class + 1, so 1 to 4, for a watched one.
int ZDenma::getchecksubtype(int row, int subject) const
{
    if (row < 1 || row > gethorsecount() || subject < 1 || subject > 4)
        return 0;
    return checks_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(subject - 1)] >> 4;
}

// Returns the number of runs, at most 5, or -1 with a null block when the index is out of range or
// the lookup fails. The block stays owned by this object and is lost when the runners are set
// again.
int ZDenma::zen5(int i, void *&block)
{
    block = nullptr;
    if (i < 0 || i >= gethorsecount())
        return -1;
    if (!zen5_loaded_ && !load_last_runs())
        return -1;
    const qv::Block &runs = zen5_[static_cast<std::size_t>(i)];
    block = runs.get();
    return std::min(runs.count(), 5);
}

// The flag is set before the lookup, so the odds are asked for only once, even when there are
// none; later calls return the same pointer or null. The object stays owned by the card.
ZOdds *ZDenma::odds()
{
    if (!odds_looked_up_ && !racecode.empty()) {
        odds_looked_up_ = true;
        auto made = std::make_unique<ZOdds>(db, racecode.c_str(), tosu > 0 ? tosu : gethorsecount(), false);
        if (made->isexist())
            odds_ = std::move(made);
    }
    return odds_.get();
}

std::string ZDenma::get_rcomment(int i)
{
    ZRaceHorse *h = horse(i);
    return h ? h->get_rcomment() : "";
}

std::string ZDenma::get_rmemo(int i)
{
    ZRaceHorse *h = horse(i);
    return h ? h->get_rmemo() : "";
}

// ---- Totals ----------------------------------------------------------------------------

void ZDenma::set_codes()
{
    codes_set_ = true;
    for (auto &codes : codes_)
        codes.clear();
    // Each code is kept once per section, so two runners by the same sire cost one lookup in
    // search_shdrec. The order of the code array is that of the section constants.
    for (const ZRaceHorse &h : runners_) {
        const std::string *code[4] = {&h.horsecode, &h.sirecode, &h.jockeycode, &h.stablecode};
        for (int s = 0; s < 4; ++s)
            if (!code[s]->empty() && std::find(codes_[s].begin(), codes_[s].end(), *code[s]) == codes_[s].end())
                codes_[s].push_back(*code[s]);
    }
}

namespace {

void copy_code(std::array<char, 8> &to, qv::ConstRecord r, qv::Field f)
{
    to.fill('\0');
    std::string t = r.text(f);
    // At most 7 characters are copied into the 8 places, so a final '\0' always remains; calctotal
    // compares these arrays as C strings.
    std::memcpy(to.data(), t.data(), std::min(t.size(), to.size() - 1));
}

} // namespace

// Collects the past runs of one section for all runners' codes and must run before calctotal of
// that section, which otherwise finds nothing to count. Returns 0, or -1 for a section out of
// range or a failed lookup.
int ZDenma::search_shdrec(int section, int ptype, int pval)
{
    if (section < 0 || section > 3)
        return -1;
    if (!codes_set_)
        set_codes();
    runs_[section].clear();
    // Only the days before the race count: a result of the race day itself
    // (this race or an earlier one) is not known when the card is read.
    const int eve = ZUtil::before1day(racedate);
    // ptype 2 takes pval as a year: 2004 gives 20040101 to 20041231, but for a race on 20040613
    // the end is 20040612. Horses ignore ptype and pval.
    int from, to = eve;
    if (section == kHorses)
        from = 19930101;
    else if (ptype == 2)
        from = pval * 10000 + 101, to = std::min(pval * 10000 + 1231, eve);
    else
        from = ZUtil::beforemonth(racedate, pval);
    std::string f = qv::format("%08d", from), t = qv::format("%08d", to);

    for (const std::string &code : codes_[section]) {
        void *block = section == kHorses    ? get_uma_race2code(code.c_str())
                      : section == kSires   ? get_sire_race2code(code.c_str(), f.c_str(), t.c_str())
                      : section == kJockeys ? get_jockey_race2code(code.c_str(), f.c_str(), t.c_str())
                                            : get_stable_race2code(code.c_str(), f.c_str(), t.c_str());
        qv::Block found(block);
        // One failed lookup discards the whole section, so that no totals are built from only some
        // of the codes.
        if (!found) {
            runs_[section].clear();
            note_lookup_failure(db);
            return -1;
        }
        std::vector<Run> &runs = runs_[section][code];
        for (qv::ConstRecord r : qv::Records<const rh>(found)) {
            int date = r.inner<qv::RaceCode>(rh::RACECD).number(qv::RaceCode::DATE);
            // The horse lookup takes no dates, so the range has to be tested here on each run.
            if (date < from || date > to || r.bytes(rh::RACECD) == racecode)
                continue;
            Run run;
            int incident = r.digits(rh::CYAKFUK) ? r.number(rh::CYAKFUK) : 0;
            int place = finishing_place(r);
            // A run without a finishing place and with incident 34 or 35 is stored as -1, which
            // calctotal leaves out of all totals.
            run.finish = static_cast<signed char>(
                place == 0 && (incident == 34 || incident == 35) ? -1 : finish_index(place, ""));
            run.place = static_cast<signed char>(place_of(r.inner<RaceCode>(rh::RACECD)));
            run.surface = surface_of(r.byte(rh::SHIBADA), r.byte(rh::NSEIGEN));
            run.turn = r.byte(rh::USA);
            char going = r.byte(rh::BABA);
            run.going = static_cast<signed char>(going >= '0' && going <= '3' ? going - '0' : -1);
            run.cls = static_cast<signed char>(class_category(r.at(rh::JYOKEN1), r.byte(rh::GRADE)));
            run.distance = static_cast<short>(r.number(rh::KYORI));
            run.kinryo = static_cast<short>(r.number(rh::KINRYO));
            run.batai = static_cast<short>(r.number(rh::BATAI));
            copy_code(run.horse, r, rh::UMACD);
            copy_code(run.jockey, r, rh::BKISYCD);
            copy_code(run.stable, r, rh::BKYUSCD);
            runs.push_back(run);
        }
    }
    return 0;
}

// Rebuilds all totals for runner i from the runs of one section. They are cleared first, so an
// index out of range leaves zeros and not the figures of the previous runner.
void ZDenma::calctotal(int section, int i)
{
    std::memset(totalall, 0, sizeof totalall);
    std::memset(totaldist, 0, sizeof totaldist);
    std::memset(totalcourse, 0, sizeof totalcourse);
    std::memset(totalsurface, 0, sizeof totalsurface);
    std::memset(totalbaba, 0, sizeof totalbaba);
    std::memset(totalclass, 0, sizeof totalclass);
    std::memset(totalhorse, 0, sizeof totalhorse);
    std::memset(totaljockey, 0, sizeof totaljockey);
    std::memset(totalstable, 0, sizeof totalstable);
    std::memset(totalkinryo, 0, sizeof totalkinryo);
    minbatai = maxbatai = 0;
    const ZRaceHorse *h = horse(i);
    if (!h)
        return;
    const std::string &code = section == kHorses    ? h->horsecode
                              : section == kSires   ? h->sirecode
                              : section == kJockeys ? h->jockeycode
                                                    : h->stablecode;
    // find is used because operator[] would add an empty entry for a code that was never searched.
    auto found = runs_[section].find(code);
    RaceFacts race = facts_of(qv::ConstRecord(header_.data()));
    if (found != runs_[section].end()) {
        for (const Run &r : found->second) {
            if (r.finish < 0)
                continue;
            int p = r.finish;
            bool same_distance = r.distance == race.distance;
            bool turf = r.surface == 't', dirt = r.surface == 'd';
            ++totalall[p];
            int gap = std::abs(r.distance - race.distance);
            // The rows are nested: for a race of 1600, a run over 1600 counts in all three, one
            // over 1800 in the last two and one over 2000 only in the last.
            bool in_dist[3] = {same_distance, gap <= 200, gap <= 400};
            for (int k = 0; k < 3; ++k)
                totaldist[k][p] += in_dist[k];
            // Two unknown places are both -1 and must not count as the same place.
            bool same_place = r.place >= 0 && r.place == race.place;
            bool right = r.turn == '0', left = r.turn == '1';
            bool course[10] = {same_place,
                               right,
                               left,
                               r.turn == '2',
                               same_place && turf && same_distance,
                               same_place && dirt && same_distance,
                               right && turf && same_distance,
                               right && dirt && same_distance,
                               left && turf && same_distance,
                               left && dirt && same_distance};
            for (int k = 0; k < 10; ++k)
                totalcourse[k][p] += course[k];
            bool surface[6] = {r.surface != ' ' && r.surface == race.surface,
                               turf,
                               dirt,
                               r.surface == 'j',
                               turf && same_distance,
                               dirt && same_distance};
            for (int k = 0; k < 6; ++k)
                totalsurface[k][p] += surface[k];
            // Row 0 sums the goings 1 to 3, so a run with going 2 adds to rows 0 and 2. Going 0 or
            // unknown adds to none.
            bool going[4] = {r.going >= 1 && r.going <= 3, r.going == 1, r.going == 2, r.going == 3};
            for (int k = 0; k < 4; ++k)
                totalbaba[k][p] += going[k];
            // Row 0 is the class of this race, rows 1 to 5 the classes 0 to 4, row 6 the classes 5
            // to 7 together and rows 7 to 9 each of them alone. In a class 6 race, a class 6 run
            // adds to rows 0, 6 and 8.
            bool cls[10] = {r.cls >= 0 && r.cls == race.cls, r.cls == 0, r.cls == 1, r.cls == 2, r.cls == 3, r.cls == 4,
                            r.cls >= 5 && r.cls <= 7,        r.cls == 5, r.cls == 6, r.cls == 7};
            for (int k = 0; k < 10; ++k)
                totalclass[k][p] += cls[k];
            // These compare the run with the runner's own horse, jockey, stable and weight
            // carried; in the jockey section, totalhorse thus counts the jockey's runs on this
            // very horse.
            totalhorse[p] += h->horsecode == r.horse.data();
            totaljockey[p] += h->jockeycode == r.jockey.data();
            totalstable[p] += h->stablecode == r.stable.data();
            totalkinryo[p] += r.kinryo == h->kinryo;
            // Only finish indexes 0 and 1 with a known weight set the range. A minbatai of 0 means
            // none yet, so the first weight replaces it: 480, 472 and 486 end as 472 and 486.
            if (p <= 1 && r.batai > 0 && r.batai != 999) {
                minbatai = minbatai ? std::min<int>(minbatai, r.batai) : r.batai;
                maxbatai = std::max<int>(maxbatai, r.batai);
            }
        }
    }
    // The rates are set only after the loop, when the counts of each row are complete.
    set_row_rates(totalall);
    for (auto &row : totaldist)
        set_row_rates(row);
    for (auto &row : totalcourse)
        set_row_rates(row);
    for (auto &row : totalsurface)
        set_row_rates(row);
    for (auto &row : totalbaba)
        set_row_rates(row);
    for (auto &row : totalclass)
        set_row_rates(row);
    set_row_rates(totalhorse);
    set_row_rates(totaljockey);
    set_row_rates(totalstable);
    set_row_rates(totalkinryo);
}

// Each of these needs a successful search_shdrec for the same section first.
void ZDenma::calctotalhorse(int i) { calctotal(kHorses, i); }
void ZDenma::calctotalsire(int i) { calctotal(kSires, i); }
void ZDenma::calctotaljockey(int i) { calctotal(kJockeys, i); }
void ZDenma::calctotalstable(int i) { calctotal(kStables, i); }
