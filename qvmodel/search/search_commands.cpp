// The search command strings of the search classes (namespace qv::model): each
// search's conditions, written as the items its lookups read, in the immediate
// syntax (the comparison in the key, for the command searches) or the kept one
// (the comparison at the end of the value, for the condition builders).
#include "qvmodel/search/search_commands.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <cstddef>

namespace qv::model {

namespace {

// One item written for each set bit of a bit set.
struct BitItem {
    // May be a mask of several bits; one set bit among them is enough to write the item.
    int bit;
    const char *item;
};

// Items come out in table order, each row at most once: with the sex table, set 5 gives
// "&S=0&S=2". Bits that match no row are dropped without an error.
template <std::size_t N> void add_bits(std::string &out, int set, const BitItem (&items)[N])
{
    for (const BitItem &b : items)
        if (set & b.bit)
            out += b.item;
}

// True when the set holds every bit of mask.
bool all_of(int set, int mask) { return (set & mask) == mask; }

// A set that is a condition: not -1 and not every bit of mask.
bool narrows(int set, int mask) { return set != -1 && !all_of(set, mask); }

// Code 3 with value 20 under key "&1" gives "&1>>=20" in the immediate syntax and "&1=20+" in the
// kept one. The value is not tested, so a comparison with 0 is written too; only the code switches
// a condition off.
void add_comparison(std::string &out, std::string_view key, Comparison c, Syntax syntax)
{
    // Both tables are indexed by the comparison code and must stay in step. The immediate entries
    // already end in the "=" that the kept branch writes itself.
    static const char *const kImmediate[6] = {"", "<>=", ">=", ">>=", "<=", "<<="};
    static const char *const kKept[6] = {"", "!", ">", "+", "<", "-"};
    // Also guards the table index; code 0 means no condition.
    if (c.code < 1 || c.code > 5)
        return;
    out += key;
    if (syntax == Syntax::immediate)
        out += kImmediate[c.code] + std::to_string(c.value);
    else
        out += "=" + std::to_string(c.value) + kKept[c.code];
}

// The key with "H" for this year's figures, "R" for the career's.
void add_comparison(std::string &out, std::string_view key, PeriodComparison c, Syntax syntax)
{
    // The period letter joins the key before the operator: "&WN" with value 10, period 1 and code
    // 3 gives "&WNH>>=10" or "&WNH=10+". The temporary string outlives the call, so passing it as
    // a view is sound.
    add_comparison(out, std::string(key) + (c.period == 1 ? "H" : "R"), Comparison{c.value, c.code}, syntax);
}

// key and the text as it stands, when not empty; false when it is not plain.
bool add_text(std::string &out, std::string_view key, const std::string &text)
{
    // An empty text is no condition, not a failure, so callers can chain these calls and stop at
    // the first false.
    if (text.empty())
        return true;
    if (!plain_text(text))
        return false;
    out += key;
    out += text;
    return true;
}

// Jockeys and stables are searched by the written name when it holds a
// kanji, else by the kana reading.
int add_person_name(std::string &out, const std::string &name, int kind)
{
    // Checked before anything is appended, so a wrong kind leaves out as it was.
    if (kind < 1 || kind > 4)
        return kCommandBadArgument;
    if (!name.empty()) {
        bool kanji = false;
        // One call yields both the normalised name and the flag that selects the key, so the key
        // cannot be chosen before it.
        std::string normal = ZUtil::convstr(name.c_str(), &kanji, true);
        out += (kanji ? "NK=" : "NY=") + normal;
    }
    // Written even without a name. The command then begins with "&", which finish removes: kind 1
    // alone ends as "T=1".
    out += "&T=" + std::to_string(kind);
    return 0;
}

int finish(std::string &out)
{
    drop_leading_amp(out);
    return 0;
}

} // namespace

// An empty text passes, which race_command relies on when the race name is null.
bool plain_text(std::string_view text) { return text.find_first_of("&=:") == std::string_view::npos; }

// Here key comes without its "&", since the name is the first item; add_text expects the "&" and
// "=" within the key.
int add_name(std::string &out, std::string_view key, const std::string &name, int kind)
{
    if (kind < 1 || kind > 4)
        return kCommandBadArgument;
    if (!name.empty()) {
        out += key;
        out += "=" + ZUtil::convstr(name.c_str(), nullptr, true);
    }
    out += "&T=" + std::to_string(kind);
    return 0;
}

void drop_leading_amp(std::string &command)
{
    // The empty test comes first, so a command without items stays empty.
    if (!command.empty() && command[0] == '&')
        command.erase(0, 1);
}

// ---- Horses ---------------------------------------------------------------------------

int horse_command(const HorseConditions &c, Syntax syntax, std::string &out)
{
    // Each table row pairs a bit with its item. The value need not follow the bit order, as in
    // kCentre, where bit 4 is "P=1" and bit 1 is "P=3".
    static const BitItem kSex[] = {{1, "&S=0"}, {2, "&S=1"}, {4, "&S=2"}};
    // Bit n stands for age n + 3, and the last row takes bit 7 and everything above. Set 0x180
    // therefore writes "&A=10+" once, not twice.
    static const BitItem kAge[] = {{1, "&A=3"},  {2, "&A=4"},  {4, "&A=5"},  {8, "&A=6"},
                                   {16, "&A=7"}, {32, "&A=8"}, {64, "&A=9"}, {~0x7F, "&A=10+"}};
    static const BitItem kColor[] = {{1, "&C=01"},  {2, "&C=02"},  {4, "&C=03"},  {8, "&C=04"},
                                     {16, "&C=05"}, {32, "&C=06"}, {64, "&C=07"}, {128, "&C=08"}};
    static const BitItem kCentre[] = {{4, "&P=1"}, {2, "&P=2"}, {1, "&P=3"}, {8, "&P=4"}};
    static const BitItem kMark[] = {{128, "&K=00"}, {1, "&K=01"},  {2, "&K=03"},  {4, "&K=04"},
                                    {8, "&K=05"},   {16, "&K=06"}, {32, "&K=21"}, {64, "&K=26"}};
    static const char *const kPairs[9] = {"&HH", "&HR", "&SH", "&SR", "&H", "&R", "&1", "&2", "&3"};
    // Built apart from out, so a refused argument leaves the caller's string unchanged.
    std::string s;
    if (add_name(s, "N", c.name, c.kind) != 0)
        return kCommandBadArgument;
    // Sets of -1 and 7 both mean any sex and write nothing; 0 writes nothing either, as no row
    // matches.
    if (narrows(c.sex, 7))
        add_bits(s, c.sex, kSex);
    // Only -1 is tested here, because the open-ended last row leaves no small mask that means
    // every age. Without the test, -1 would match all rows.
    if (c.age != -1)
        add_bits(s, c.age, kAge);
    if (narrows(c.color, 0xFF))
        add_bits(s, c.color, kColor);
    if (narrows(c.centre, 0xF))
        add_bits(s, c.centre, kCentre);
    if (narrows(c.mark, 0xFF))
        add_bits(s, c.mark, kMark);
    // kPairs and c.pairs are matched by index, so a change of order in one needs the same change
    // in the other.
    for (int i = 0; i < 9; ++i)
        add_comparison(s, kPairs[i], c.pairs[i], syntax);
    // The breeder goes before the birthplace.
    if (!add_text(s, "&FN=", c.sire) || !add_text(s, "&MN=", c.dam) || !add_text(s, "&STN=", c.stable) ||
        !add_text(s, "&BNS=", c.owner) || !add_text(s, "&SSN=", c.breeder) || !add_text(s, "&SNT=", c.birthplace))
        return kCommandBadArgument;
    out = std::move(s);
    return finish(out);
}

// ---- Sires ----------------------------------------------------------------------------

int sire_command(const SireConditions &c, Syntax syntax, std::string &out)
{
    // Bit n is again age n + 3, from 7 at bit 4 to 14 at bit 11. Bits 0 to 3 have no row, and bit
    // 12 and above share "&A=15+".
    static const BitItem kAge[] = {{1 << 4, "&A=7"},   {1 << 5, "&A=8"},   {1 << 6, "&A=9"},
                                   {1 << 7, "&A=10"},  {1 << 8, "&A=11"},  {1 << 9, "&A=12"},
                                   {1 << 10, "&A=13"}, {1 << 11, "&A=14"}, {~0xFFF, "&A=15+"}};
    static const BitItem kDistance[] = {{1, "&K=1"}, {2, "&K=2"}, {4, "&K=3"}};
    static const BitItem kDirt[] = {{1, "&D=1"}, {2, "&D=2"}, {4, "&D=3"}};
    static const BitItem kHeavy[] = {{1, "&O=1"}, {2, "&O=2"}, {4, "&O=3"}};
    static const BitItem kColor[] = {{1, "&C=01"},  {2, "&C=02"},  {4, "&C=03"},  {8, "&C=04"},
                                     {16, "&C=05"}, {32, "&C=06"}, {64, "&C=07"}, {128, "&C=08+"}};
    static const char *const kRates[3] = {"&1", "&2", "&3"};
    // The name items go through one 128-byte text each: "&FN=" and 123 bytes.
    constexpr std::size_t kNameBytes = 128 - 1 - 4;
    std::string s;
    if (add_name(s, "N", c.name, c.kind) != 0)
        return kCommandBadArgument;
    if (c.age != -1)
        add_bits(s, c.age, kAge);
    // Unlike the colour, a full set is written out here and for dirt and heavy: distance 7 gives
    // "&K=1&K=2&K=3".
    if (c.distance != -1)
        add_bits(s, c.distance, kDistance);
    if (c.dirt != -1)
        add_bits(s, c.dirt, kDirt);
    if (c.heavy != -1)
        add_bits(s, c.heavy, kHeavy);
    if (narrows(c.color, 0xFF))
        add_bits(s, c.color, kColor);
    if (c.birthyear != 0)
        s += format("&AN=%d", c.birthyear);
    for (int i = 0; i < 3; ++i)
        add_comparison(s, kRates[i], c.rates[i], syntax);
    // The texts are cut before the plain test, so only the bytes that enter the command can cause
    // a refusal.
    if (!add_text(s, "&FN=", cp932_cut(c.sire, kNameBytes)) || !add_text(s, "&MN=", cp932_cut(c.dam, kNameBytes)))
        return kCommandBadArgument;
    if (!c.birthplace.empty()) {
        // The first birthplace code (0 to 255) whose name is the text.
        int code = find_birthplace_code(c.birthplace.c_str());
        // Has its own return code, so the caller can tell an unknown birthplace from a bad
        // argument.
        if (code < 0 || code > 255)
            return kCommandNoBirthplace;
        // Padded to three digits: code 7 becomes "&S=007".
        s += format("&S=%03d", code);
    }
    out = std::move(s);
    return finish(out);
}

// ---- Jockeys and stables ------------------------------------------------------------------

namespace {

// The win count, then the prize money and the rates.
void add_person_figures(std::string &s, const PeriodComparison &wins, const Comparison (&prizes)[3],
                        const PeriodComparison (&rates)[3], Syntax syntax)
{
    // Prizes are plain comparisons, so their keys are complete as they stand. The win count and
    // rates get "H" or "R" appended: rates[0] with value 20, period 1 and code 3 gives "&1H>>=20".
    static const char *const kPrizes[3] = {"&HH", "&SH", "&H"};
    static const char *const kRates[3] = {"&1", "&2", "&3"};
    add_comparison(s, "&WN", wins, syntax);
    for (int i = 0; i < 3; ++i)
        add_comparison(s, kPrizes[i], prizes[i], syntax);
    for (int i = 0; i < 3; ++i)
        add_comparison(s, kRates[i], rates[i], syntax);
}

} // namespace

int jockey_command(const JockeyConditions &c, Syntax syntax, std::string &out)
{
    // The bands start at bit 12; lower bits have no row and are ignored. The last mask takes bit
    // 17 and above.
    static const BitItem kAge[] = {{1 << 12, "&A=0-20"},  {1 << 13, "&A=21-25"}, {1 << 14, "&A=26-30"},
                                   {1 << 15, "&A=31-35"}, {1 << 16, "&A=36-40"}, {~0x1FFFF, "&A=41+"}};
    static const BitItem kApprentice[] = {{1, "&M=1"}, {2, "&M=2"}, {4, "&M=3"}};
    static const BitItem kQualify[] = {{1, "&SK=1"}, {2, "&SK=2"}, {4, "&SK=3"}};
    std::string s;
    if (add_person_name(s, c.name, c.kind) != 0)
        return kCommandBadArgument;
    if (c.centre != -1) {
        // Mask 3 joins the two lowest bits, so centre 1, 2 or 3 each give a single "&P=2".
        static const BitItem kCentre[] = {{4, "&P=1"}, {3, "&P=2"}, {8, "&P=3"}};
        add_bits(s, c.centre, kCentre);
    }
    if (c.age != -1)
        add_bits(s, c.age, kAge);
    add_person_figures(s, c.wins, c.prizes, c.rates, syntax);
    if (c.birthday != 0)
        s += "&AN=" + std::to_string(c.birthday);
    if (c.apprentice != 0 && c.apprentice != -1)
        add_bits(s, c.apprentice, kApprentice);
    if (c.qualify != 0 && c.qualify != -1)
        add_bits(s, c.qualify, kQualify);
    if (!add_text(s, "&STN=", c.stable))
        return kCommandBadArgument;
    // Reached only when every argument was accepted; until here out has not been touched.
    out = std::move(s);
    return finish(out);
}

int stable_command(const StableConditions &c, Syntax syntax, std::string &out)
{
    // Same scheme as the jockey bands but moved: here bit 14 is the youngest band, and the last
    // mask takes bit 22 and above.
    static const BitItem kAge[] = {{1 << 14, "&A=0-30"},  {1 << 15, "&A=31-35"}, {1 << 16, "&A=36-40"},
                                   {1 << 17, "&A=41-45"}, {1 << 18, "&A=46-50"}, {1 << 19, "&A=51-55"},
                                   {1 << 20, "&A=56-60"}, {1 << 21, "&A=61-65"}, {~0x3FFFFF, "&A=66+"}};
    // Either of the two lowest bits is the centres 2 and 3; the immediate
    // syntax writes the range once per row of its table, the kept syntax the
    // codes. 8 is the centre written as a blank.
    static const BitItem kImmediateCentre[] = {{1, "&P=2-3"}, {2, "&P=2-3"}, {3, "&P=2-3"}, {4, "&P=1"}, {8, "&P= "}};
    // Rows 1 and 3 both match set 1, which gives "&P=3&P=2&P=3"; either low bit thus selects both
    // codes.
    static const BitItem kKeptCentre[] = {{1, "&P=3"}, {2, "&P=2"}, {3, "&P=2&P=3"}, {4, "&P=1"}, {8, "&P=0"}};
    std::string s;
    if (add_person_name(s, c.name, c.kind) != 0)
        return kCommandBadArgument;
    // Both tables need the same number of rows. With different sizes the conditional would yield a
    // pointer, and add_bits could not deduce N.
    if (c.centre != -1)
        add_bits(s, c.centre, syntax == Syntax::immediate ? kImmediateCentre : kKeptCentre);
    if (c.age != -1)
        add_bits(s, c.age, kAge);
    if (c.birthday != 0)
        s += format("&AN=%08d", c.birthday);
    add_person_figures(s, c.wins, c.prizes, c.rates, syntax);
    out = std::move(s);
    return finish(out);
}

// ---- Races ------------------------------------------------------------------------------

std::string place_keys(int places)
{
    // 1023 is all ten place bits, which is no restriction. An empty set ends as "" too, so callers
    // cannot tell the two apart.
    if (places == 1023)
        return "";
    std::string keys;
    // In place-code order, not bit order.
    for (int place = 0; place < qv::kVenueCount; ++place)
        if (places & (1 << qv::bit_of_place(place)))
            keys += format("P=%02d&", place);
    // Each key was written with a "&" after it, and the last one goes here. The test is needed
    // because pop_back on an empty string is undefined.
    if (!keys.empty())
        keys.pop_back();
    return keys;
}

// Compares the whole value with each single bit, so 0 or a set of two places gives "". The shift
// binds tighter than the comparison.
std::string place_code(int place)
{
    for (int bit = 0; bit < qv::kVenueCount; ++bit)
        if (place == 1 << bit)
            return format("%02d", qv::place_of_bit(bit));
    return "";
}

namespace {

void add_race_key(std::string &s, int race)
{
    // 100 and 101 are special values written as 13 and 14. Other positive numbers are padded, 5
    // giving "&R=05", and zero or less writes nothing.
    if (race == 100)
        s += "&R=13";
    else if (race == 101)
        s += "&R=14";
    else if (race > 0)
        s += format("&R=%02d", race);
}

// "&<key>=<n>" for each set bit, n counting from first.
void add_numbered(std::string &s, const char *key, int set, int bits, int first = 0)
{
    // Set 5 with key "A" and first 1 gives "&A=1&A=3". Bits at or above the given count are
    // ignored.
    for (int i = 0; i < bits; ++i)
        if (set & (1 << i))
            s += format("&%s=%d", key, first + i);
}

} // namespace

// The kind picks the leading item: a date range for 0, a meeting range for 1, a race name for any
// other value. The optional records then add their items, and a null record adds none.
int race_command(const RaceConditions &c, Syntax syntax, std::string &out)
{
    // Row i holds the lower and upper bound keys of pay[i], so the order must match that array.
    static const char *const kPayKeys[7][2] = {{"WF", "WT"}, {"PF", "PT"}, {"BF", "BT"}, {"QF", "QT"},
                                               {"IF", "IT"}, {"UF", "UT"}, {"SF", "ST"}};
    // Bits 0x40 and 0x80 have no row and write nothing.
    static const BitItem kIncidents[] = {{0x1, "&TK=1"},  {0x2, "&TK=2"},  {0x4, "&TK=3"},   {0x8, "&TK=4"},
                                         {0x10, "&TK=5"}, {0x20, "&TK=6"}, {0x100, "&TK=7"}, {0x200, "&TK=8"}};
    // Stands in for a null info, so the branches can read its fields without a test; its zeros
    // mean no place and no race number.
    static const _tagZDetailRaceInfo kNoInfo{};
    const _tagZDetailRaceInfo &info = c.info ? *c.info : kNoInfo;
    std::string s;
    if (c.kind == 0) {
        s = format("TF=%d&TT=%d", info.date.fromdate, info.date.todate);
        std::string places = place_keys(info.date.place);
        // place_keys returns its text without a leading "&", so the separator is added only when
        // there is something to separate.
        if (!places.empty())
            s += "&" + places;
        add_race_key(s, info.date.race);
    } else if (c.kind == 1) {
        const auto &k = info.kaisai;
        std::string place = place_code(k.place);
        // Both ends share the place and year, and only the kai and day differ. Place code 05, year
        // 2020, kai 1 and day 8 give "0520200108".
        s = format("KF=%s%d%02d%02d&KT=%s%d%02d%02d", place.c_str(), k.year, k.fromkai, k.fromday, place.c_str(),
                   k.year, k.tokai, k.today);
        add_race_key(s, k.race);
    } else {
        // A std::string must not be built from a null pointer, so a null name becomes an empty
        // one; the "N=" item is still written.
        std::string name = info.racename.name ? info.racename.name : "";
        if (!plain_text(name))
            return kCommandBadArgument;
        s = "N=" + name;
        int grade = info.racename.grade;
        // The whole value is compared, not single bits, so a combination such as 192 adds no
        // grade.
        s += grade == 64 ? "&G=2" : grade == 128 ? "&G=1" : grade == 256 ? "&G=0" : "";
    }
    if (const _tagZDetailRaceDistEtc *d = c.dist) {
        // The bounds are written together or not at all: 1600 to 1200, or a 0 at either end, adds
        // no distance condition.
        if (d->distfrom != 0 && d->distto != 0 && d->distto >= d->distfrom)
            s += format("&DF=%d&DT=%d", d->distfrom, d->distto);
        if (d->surface != 7) {
            static const BitItem kSurface[] = {{2, "&B=0"}, {1, "&B=1"}, {4, "&B=2"}};
            add_bits(s, d->surface, kSurface);
        }
        if (d->course != 63)
            add_numbered(s, "C", d->course, 6);
        // For inout and turn only -1 means no condition, so a full set is written out: inout 3
        // gives "&US=0&US=1".
        if (d->inout != -1)
            add_numbered(s, "US", d->inout, 2);
        if (d->turn != -1)
            add_numbered(s, "MW", d->turn, 3);
    }
    if (const _tagZDetailRaceAgeEtc *a = c.age) {
        // 15 and 511 are the full sets of four and nine bits. Both items count from 1, so
        // raceclass 1 is "&L=1".
        if (a->age != 15)
            add_numbered(s, "A", a->age, 4, 1);
        if (a->raceclass != 511)
            add_numbered(s, "L", a->raceclass, 9, 1);
    }
    if (const _tagZDetailRaceBetEtc *b = c.bet) {
        // A payout needs both bounds nonzero: pay[0] of 1000 and 5000 gives "&WF=1000&WT=5000",
        // while a single bound is ignored.
        for (int i = 0; i < 7; ++i)
            if (b->pay[i][0] != 0 && b->pay[i][1] != 0)
                s += format("&%s=%d&%s=%d", kPayKeys[i][0], b->pay[i][0], kPayKeys[i][1], b->pay[i][1]);
    }
    if (const _tagZDetailRacePaceEtc *p = c.pace) {
        // 7, 63 and 15 are the full sets for the three, six and four bits passed below; these
        // items count from 0.
        if (p->pace != 7)
            add_numbered(s, "H", p->pace, 3);
        if (p->weather != 63)
            add_numbered(s, "Z", p->weather, 6);
        if (p->going != 15)
            add_numbered(s, "J", p->going, 4);
    }
    if (c.tosu > 0)
        s += format("&ts=%02d", c.tosu);
    if (syntax == Syntax::kept) {
        if (c.incidents != 0 && c.incidents != -1)
            add_bits(s, c.incidents, kIncidents);
        drop_leading_amp(s);
    }
    out = std::move(s);
    return 0;
}

} // namespace qv::model
