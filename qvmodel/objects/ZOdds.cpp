// ZOdds: the odds of one race, from the race's odds record (the final odds, or
// the forecast and advance odds) and from the betting terminal's odds file of
// the race, either of which may be absent.
#include "qvmodel/objects/ZOdds.h"

#include "qvmodel/objects/internal.h"
#include "qvmodel/objects/model_records.h"
#include "qvbase/qvbase.h"

#include <algorithm>
#include <utility>

namespace {

using od = qv::base::rec::oddsrec;
using oi = qv::base::rec::oddsitemrec;
using po = qv::base::rec::patodds;
using ph = qv::base::rec::patoddshead;
using qv::base::rec::clocktime;

// These values are compared with the type digit of the terminal's rows and must keep matching it.
constexpr int kWin = 0, kPlace = 1, kBracket = 2, kQuinella = 3, kWide = 4, kExacta = 5, kTrio = 6;
// Where a mark sorts: after every number of odds.
constexpr int kMarkValue = 100000;

// The index of a bracket pair 1 <= a <= b <= 8 and of a horse pair
// 1 <= a < b <= 18 in the odds record.
int bracket_index(int a, int b) { return (a - 1) * (18 - a) / 2 + (b - a); }
// One of the two factors is even, so the division is exact. Pair 1-2 gives 0, 1-18 gives 16, 2-3
// gives 17 and 17-18 gives 152, the last slot.
int pair_index(int a, int b) { return (a - 1) * (36 - a) / 2 + (b - a - 1); }

bool small_odds(int type) { return type == kPlace || type == kWide; }

} // namespace

// The first character alone decides the kind. A text that starts with a blank counts as no value,
// whatever follows it.
ZOdds::Value ZOdds::parse(std::string_view text)
{
    Value v;
    if (text.empty())
        return v;
    if (text[0] >= '0' && text[0] <= '9') {
        v.kind = 'n';
        v.tenths = mui(text.data(), static_cast<int>(text.size()));
    } else if (text[0] == '*' || text[0] == '/') {
        v.kind = text[0];
    }
    return v;
}

namespace {

// small: place and wide odds, shown with a decimal below 10.0 only.
template <class V> std::string text_of(const V &v, bool small)
{
    switch (v.kind) {
    case 'n': {
        // The limits are in tenths, and from the limit on the decimal is cut off, not rounded. As
        // place odds 99 gives "9.9" and 109 gives "10"; as win odds 109 gives "10.9".
        int limit = small ? 100 : 1000;
        return v.tenths < limit ? qv::format("%d.%d", v.tenths / 10, v.tenths % 10) : std::to_string(v.tenths / 10);
    }
    case '*': return "☆";
    case '/': return "ﾄﾘｹｼ";
    default: return "";
    }
}

} // namespace

ZOdds::ZOdds(ZHorseDB *database, const char *racecode, int runners, bool final)
    : ZSubObject(database), final_(final), runners_(runners)
{
    // Without a race code nothing is looked up, and the object stays empty with empty lists.
    if (!racecode)
        return;
    // The two sources are loaded independently: a failure here is noted and the terminal's odds
    // are still tried.
    qv::Block record(get_odds2code_ex(racecode, final ? 1 : 0));
    if (!record)
        qv::model::note_lookup_failure(db);
    qv::Records<const od> records(record);
    // The copy lets the accessors work after the block is gone at the end of the constructor.
    if (!records.empty())
        record_.assign(records[0].data(), od::kSize);

    qv::Block terminal(get_pat_odds2code(racecode));
    if (!terminal)
        qv::model::note_lookup_failure(db);
    qv::Records<const po> rows(terminal);
    // Row 0 is the head with time and status, and the odds start at row 1. A file with a head
    // alone still counts as loaded, but ispattype is then false for each type.
    if (!rows.empty()) {
        pat_loaded_ = true;
        qv::ConstRecord head(rows[0].data());
        pat_time_ = std::string(head.bytes(ph::TIME));
        pat_status_ = head.byte(ph::STATUS);
        for (int i = 1; i < rows.size(); ++i) {
            qv::ConstRecord r = rows[i];
            // The odds stay as texts because they may hold marks, which parse tells apart later.
            pat_.push_back({r.byte(po::TYPE) - '0',
                            {r.number(po::NUM1), r.number(po::NUM2), r.number(po::NUM3)},
                            std::string(r.bytes(po::LOW)),
                            std::string(r.bytes(po::HIGH))});
        }
    }
    // This must come last: the lists are built through value and ispattype, which read record_,
    // pat_, pat_status_ and runners_.
    build_lists(records.empty() ? nullptr : record.get());
}

ZOdds::~ZOdds() = default;

bool ZOdds::ispattype(int type) const
{
    // One row of the type is enough, even when its odds text is a mark or blank. From then on the
    // record is not used for bracket or quinella odds.
    return std::any_of(pat_.begin(), pat_.end(), [type](const Pat &p) { return p.type == type; });
}

bool ZOdds::is_umaren() const
{
    if (ispattype(kQuinella))
        return true;
    // Marks and blanks do not count here; a single pair whose text begins with a digit settles it.
    for (int i = 0; has_record() && i < od::kPairs; ++i) {
        char c = qv::ConstRecord(record_.data()).inner<od::pairtext>(od::PAIRS, i).byte(od::pairtext::TEXT);
        if (c >= '0' && c <= '9')
            return true;
    }
    return false;
}

std::string ZOdds::desc() const
{
    // The size is tested before the digits are read. "0905" gives "9:05", and anything but four
    // digits gives an empty text, which leaves the words around it standing alone.
    auto clock = [](std::string_view hhmm) {
        qv::ConstRecord t(hhmm.data());
        return hhmm.size() == clocktime::kSize && qv::digits_at(hhmm.data(), clocktime::kSize)
                   ? qv::format("%d:%02d", t.number(clocktime::HOUR), t.number(clocktime::MINUTE))
                   : std::string();
    };
    // Terminal odds take precedence in the description, even when the final odds were asked for.
    if (pat_loaded_)
        return "JRA PATオッズ " + clock(pat_time_) + "現在";
    if (!has_record())
        return "";
    if (!final_)
        return "予想オッズ";
    return clock(qv::ConstRecord(record_.data()).bytes(od::MTIME)) + "発表";
}

// A runner count of 0 or less sets no limit of its own, so 1 to 18 pass. With 12 runners, horse 13
// is refused even if a source holds odds for it.
bool ZOdds::horse(int h) const { return h >= 1 && h <= od::kHorses && (runners_ <= 0 || h <= runners_); }

const ZOdds::Pat *ZOdds::pat(int type, int a, int b, int c) const
{
    // The numbers must match in order, with 0 in the unused places. Exacta 3-5 and 5-3 are
    // therefore different rows, while quinella and wide need the lower number first. Of duplicate
    // rows the first is taken.
    for (const Pat &p : pat_)
        if (p.type == type && p.num[0] == a && p.num[1] == b && p.num[2] == c)
            return &p;
    return nullptr;
}

ZOdds::Value ZOdds::value(int type, int a, int b, int c, Value *high) const
{
    // Unused numbers must be 0, and an unknown type stays refused. The index formulas below rely
    // on these checks: pair 2-2 would give slot 16, which belongs to 1-18.
    bool ok = false;
    switch (type) {
    case kWin:
    case kPlace: ok = horse(a) && b == 0 && c == 0; break;
    case kBracket: ok = a >= 1 && a <= b && b <= 8 && c == 0; break;
    case kQuinella:
    case kWide: ok = horse(a) && horse(b) && a < b && c == 0; break;
    case kExacta: ok = horse(a) && horse(b) && a != b && c == 0; break;
    case kTrio: ok = horse(a) && horse(b) && horse(c) && a < b && b < c; break;
    }
    if (!ok)
        return {};
    // Win odds come from the terminal only while its status is not "0";
    // bracket and quinella odds from it when it holds them; the others only
    // from it.
    bool terminal = type == kWin        ? pat_status_ != '0' && ispattype(kWin)
                    : type == kBracket  ? ispattype(kBracket)
                    : type == kQuinella ? ispattype(kQuinella)
                                        : true;
    if (terminal) {
        // Once the terminal is the source, a combination it lacks has no value; the record is not
        // tried instead.
        const Pat *p = pat(type, a, b, c);
        if (!p)
            return {};
        if (high)
            *high = parse(p->high);
        return parse(p->low);
    }
    if (!has_record())
        return {};
    qv::ConstRecord r(record_.data());
    // Only win, bracket and quinella get this far, since the other types returned from the
    // terminal branch. Horse numbers start at 1 and the slots at 0.
    Value v = type == kWin ? parse(r.inner<od::shorttext>(od::TAN, a - 1).bytes(od::shorttext::TEXT))
              : type == kBracket
                  ? parse(r.inner<od::shorttext>(od::WAKU, bracket_index(a, b)).bytes(od::shorttext::TEXT))
                  : parse(r.inner<od::pairtext>(od::PAIRS, pair_index(a, b)).bytes(od::pairtext::TEXT));
    // The record holds one value for these types, so the upper odds equal the lower.
    if (high)
        *high = v;
    return v;
}

int ZOdds::integer(int type, int a, int b, int c) const
{
    Value v = value(type, a, b, c);
    // Marked and scratched entries give kNone here; the text form is what tells them apart.
    return v.kind == 'n' ? v.tenths : kNone;
}

bool ZOdds::range(int type, int a, int b, int &low, int &high) const
{
    Value u;
    Value l = value(type, a, b, 0, &u);
    low = l.kind == 'n' ? l.tenths : kNone;
    // Without a lower value both results are kNone. If just the upper one is missing, the lower
    // stands for both.
    high = low == kNone ? kNone : u.kind == 'n' ? u.tenths : low;
    return low != kNone;
}

std::string ZOdds::text(int type, int a, int b, int c) const
{
    Value u;
    Value l = value(type, a, b, c, &u);
    std::string t = text_of(l, small_odds(type));
    // Each side is formatted by its own size, so 95 and 120 give "9.5-12". Without two numbers the
    // lower text, which may be a mark, stands alone.
    if (small_odds(type) && l.kind == 'n' && u.kind == 'n')
        t += "-" + text_of(u, true);
    return t;
}

// The output is assigned before the comparison, so it holds kNone whenever the result is false.
bool ZOdds::tansho(int h, int &odds) const { return (odds = integer(kWin, h, 0, 0)) != kNone; }
std::string ZOdds::tansho(int h) const { return text(kWin, h, 0, 0); }
bool ZOdds::fukusho(int h, int &low, int &high) const { return range(kPlace, h, 0, low, high); }
std::string ZOdds::fukusho(int h) const { return text(kPlace, h, 0, 0); }
bool ZOdds::wide(int a, int b, int &low, int &high) const { return range(kWide, a, b, low, high); }
std::string ZOdds::wide(int a, int b) const { return text(kWide, a, b, 0); }
bool ZOdds::wakuren(int a, int b, int &odds) const { return (odds = integer(kBracket, a, b, 0)) != kNone; }
std::string ZOdds::wakuren(int a, int b) const { return text(kBracket, a, b, 0); }
bool ZOdds::umaren(int a, int b, int &odds) const { return (odds = integer(kQuinella, a, b, 0)) != kNone; }
std::string ZOdds::umaren(int a, int b) const { return text(kQuinella, a, b, 0); }
bool ZOdds::umatan(int a, int b, int &odds) const { return (odds = integer(kExacta, a, b, 0)) != kNone; }
std::string ZOdds::umatan(int a, int b) const { return text(kExacta, a, b, 0); }
bool ZOdds::sanren(int a, int b, int c, int &odds) const { return (odds = integer(kTrio, a, b, c)) != kNone; }
std::string ZOdds::sanren(int a, int b, int c) const { return text(kTrio, a, b, c); }

// ---- Popularity lists ------------------------------------------------------------------

void ZOdds::build_lists(const void *odds_block)
{
    auto entry = [this](int type, int a, int b, int c) {
        Entry e;
        e.num[0] = a;
        e.num[1] = b;
        e.num[2] = c;
        // The range is right for place and wide only. The other types overwrite it below, which
        // trio needs because its third number is not passed here.
        range(type, a, b, e.odds, e.high);
        if (type != kPlace && type != kWide)
            e.odds = e.high = integer(type, a, b, c);
        e.text = text(type, a, b, c);
        return e;
    };
    // A list of the terminal's combinations of a type by their odds.
    auto terminal_list = [&](int type) {
        // The sort key is kept beside the entry because a marked entry has kNone as its odds. A
        // five-digit text reaches at most 99999, below the key of a mark.
        std::vector<std::pair<int, Entry>> sorted;
        for (const Pat &p : pat_) {
            Value v = parse(p.low);
            if (p.type == type && (v.kind == 'n' || v.kind == '*'))
                sorted.emplace_back(v.kind == '*' ? kMarkValue : v.tenths, entry(type, p.num[0], p.num[1], p.num[2]));
        }
        // The stable sort leaves equal odds in the order of the terminal's rows.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
        std::vector<Entry> list;
        for (auto &s : sorted)
            list.push_back(std::move(s.second));
        return list;
    };
    // The record's list of a type of make_sorted_odds (0 win, 1 bracket, 2 quinella).
    auto record_list = [&](int type, int sorted_type) {
        std::vector<Entry> list;
        // Without an odds record there is nothing to sort, and the list comes out empty.
        qv::Block sorted(odds_block ? make_sorted_odds(odds_block, sorted_type) : nullptr);
        for (qv::ConstRecord r : qv::Records<const oi>(sorted)) {
            // A win entry holds the horse number itself, a pair holds both numbers in one: 307 is
            // 3 and 7.
            int comb = r.number(oi::COMB);
            Entry e = sorted_type == 0 ? entry(type, comb, 0, 0) : entry(type, comb / 100, comb % 100, 0);
            // Marked and scratched entries have a text and stay; combinations without a value drop
            // out.
            if (!e.text.empty())
                list.push_back(std::move(e));
        }
        return list;
    };

    // The source conditions must stay the same as in value, or a list would be ordered by one
    // source and show the odds of the other.
    win_ = pat_status_ != '0' && ispattype(kWin) ? terminal_list(kWin) : record_list(kWin, 0);
    bracket_ = ispattype(kBracket) ? terminal_list(kBracket) : record_list(kBracket, 1);
    quinella_ = ispattype(kQuinella) ? terminal_list(kQuinella) : record_list(kQuinella, 2);
    exacta_ = terminal_list(kExacta);
    trio_ = terminal_list(kTrio);

    // The pairs come from quinella_, which must be filled by now.
    std::vector<std::pair<int, Entry>> wide;
    for (const Entry &q : quinella_) {
        Entry w = entry(kWide, q.num[0], q.num[1], 0);
        // Marked, scratched and missing wide odds are all kNone and share the last key, 100001.
        // The key is taken before the entry is moved away.
        int order = w.odds != kNone ? w.odds : kMarkValue + 1;
        wide.emplace_back(order, std::move(w));
    }
    // Equal keys keep the quinella order, so pairs without wide odds remain sorted by quinella
    // popularity.
    std::stable_sort(wide.begin(), wide.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    for (auto &w : wide)
        wide_.push_back(std::move(w.second));
}

namespace {

ZOdds::Entry at(const std::vector<ZOdds::Entry> &list, int i)
{
    // The entry is returned as a copy, and a negative or too large index gives the default one.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : ZOdds::Entry{};
}

} // namespace

ZOdds::Entry ZOdds::ninki_tansho(int i) const { return at(win_, i); }

ZOdds::Entry ZOdds::ninki_fukusho(int i) const
{
    // The place list is not stored but worked out on each call from the win list, whose length
    // therefore bounds the index.
    if (i < 0 || i >= ninki_tancnt())
        return {};
    Entry e;
    e.num[0] = win_[static_cast<std::size_t>(i)].num[0];
    // A horse without place odds still gives an entry with its number, so the positions stay in
    // step with the win list.
    fukusho(e.num[0], e.odds, e.high);
    e.text = fukusho(e.num[0]);
    return e;
}

ZOdds::Entry ZOdds::ninki_wakuren(int i) const { return at(bracket_, i); }
ZOdds::Entry ZOdds::ninki_umaren(int i) const { return at(quinella_, i); }
ZOdds::Entry ZOdds::ninki_wide(int i) const { return at(wide_, i); }
ZOdds::Entry ZOdds::ninki_umatan(int i) const { return at(exacta_, i); }
ZOdds::Entry ZOdds::ninki_sanren(int i) const { return at(trio_, i); }
