// Records of the season's horses (with their past runs), sires, jockeys,
// stables, pedigrees and comments, and the code-master lines: what the
// database knows before a day, from the runs of the season and its history.
#include "tools/datagen/datagen.h"

#include "qvstore/import/layouts/code_master.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <stdexcept>

namespace qv::datagen {

namespace {

// Placing counts: firsts, seconds, thirds and the others.
struct Counts {
    // Slots 0 to 2 hold finishes 1 to 3, and slot 3 holds the rest.
    int n[4] = {};
    // A finish outside 1 to 3, including 0, goes to the last slot, so each added run is counted
    // exactly once and runs() equals the number of calls.
    void add(int finish) { ++n[finish >= 1 && finish <= 3 ? finish - 1 : 3]; }
    int runs() const { return n[0] + n[1] + n[2] + n[3]; }
};

} // namespace

// One entity's runs before the date, totalled.
struct Tally {
    // The year_ counts take only runs in the season's own year, while the others take each run
    // before the date.
    Counts all, flat, jump, year_flat, year_jump;
    Counts surface[3];  // turf, dirt, jumps
    Counts track[5];    // flat runs: turf right, turf left, dirt right, dirt left, straight
    Counts going[3][4]; // turf, dirt, jumps by going: good, yielding, soft, heavy
    Counts band[2][8];  // flat turf and dirt by distance band (10 .. 36 hundred metres)
    Counts course[10];  // the central courses by place code
    Counts year_age[3]; // runs of the season's year at 2, 3, 4 and older
    int style[4] = {};  // by the place at the first corner: front, stalker, closer, deep closer
    // prize sums the money of places 1 to 5, earned only that of places 1 and 2, and added the
    // winner's added prize. Added money has no jump twin here, so flat and jump wins share it.
    long long prize = 0, earned = 0, jump_prize = 0, jump_earned = 0, added = 0;        // yen
    // Kept in the unit the races use, unlike the yen totals above, because put_person writes these
    // straight into its fields.
    long long year_prize = 0, year_added = 0, year_jump_prize = 0, year_jump_added = 0; // 10,000 yen
    // Divided by the number of runs in aptitude(), so it must grow with each run that all counts.
    long long distance = 0;                                                             // metres, summed
};

// The vectors run parallel to the season's own, so one index serves both. The runs point into the
// season's races, which must outlive this object and not be moved or resized meanwhile.
struct Totals {
    // Runs on or after this date are left out; INT_MAX sets no bound.
    int before = INT_MAX;
    std::vector<Tally> horses, sires, jockeys, stables;
    std::vector<std::vector<HorseRun>> runs; // by horse, latest first
};

namespace {

// Gives the index into kBands. A race of 1600 metres passes 1100, 1300 and 1500 and stops at 1700,
// which gives 3, the band "16"; from 2300 metres up it is 7, the band "36".
int distance_band(int metres)
{
    const int upper[] = {1100, 1300, 1500, 1700, 1900, 2100, 2300};
    int b = 0;
    // The test of b comes first so that the array is not read past its seventh bound.
    while (b < 7 && metres >= upper[b])
        ++b;
    return b;
}

// Adds one run to one entity's tally. totals_before calls it four times for a run, for the horse,
// sire, jockey and stable, so whatever is added here reaches all four kinds of record.
void add_run(Tally &x, const Race &r, const Runner &u, int year)
{
    const int n = static_cast<int>(r.runners.size());
    const int finish = u.finish;
    const bool jump = r.jump == "1";
    // Dates are numbers of the form yyyymmdd, so 20240106 / 10000 gives 2024.
    const bool this_year = r.key.date / 10000 == year;
    // The jump test comes first: a jump race counts as surface 2 whatever its surface field says.
    const int surface = jump ? 2 : r.surface == "1" ? 0 : 1;
    x.all.add(finish);
    (jump ? x.jump : x.flat).add(finish);
    if (this_year) {
        (jump ? x.year_jump : x.year_flat).add(finish);
        // Age 2 goes to slot 0, 3 to slot 1, and 4 or more to slot 2; the clamp keeps the index
        // inside the array.
        x.year_age[std::clamp(u.age - 2, 0, 2)].add(finish);
    }
    x.surface[surface].add(finish);
    if (!jump) {
        // A straight course takes slot 4 on either surface. Otherwise dirt starts at 2 and a left
        // turn adds 1, so dirt left is 3.
        int track = r.direction == "2" ? 4 : (surface == 0 ? 0 : 2) + (r.direction == "1" ? 1 : 0);
        x.track[track].add(finish);
        x.band[surface][distance_band(r.distance)].add(finish);
    }
    // std::stoi throws if the text does not start with a number; a number outside 0 to 3 is pulled
    // to the nearest end.
    x.going[surface][std::clamp(std::stoi(r.going), 0, 3)].add(finish);
    int place = std::stoi(r.key.place);
    // A run at a course outside the ten central ones still counts in all the other totals, but has
    // no slot here.
    if (place >= 0 && place < 10)
        x.course[place].add(finish);
    int first = u.corners[0];
    // The field is cut into thirds by multiplying, which avoids rounding. With 12 runners, place 1
    // is a front runner, 2 to 4 are stalkers (4 * 3 <= 12), 5 to 8 closers (8 * 3 <= 24) and 9 to
    // 12 deep closers.
    x.style[first <= 1 ? 0 : first * 3 <= n ? 1 : first * 3 <= 2 * n ? 2 : 3] += 1;
    // The range check also guards the index, as only five prizes are read; other finishes earn 0.
    long long money = finish >= 1 && finish <= 5 ? r.prize[finish - 1] : 0; // 10,000 yen
    (jump ? x.jump_prize : x.prize) += money * 10000;
    // A finish below 1 passes this test too, but its money is already 0, so nothing is added.
    if (finish <= 2)
        (jump ? x.jump_earned : x.earned) += money * 10000;
    // The LL makes the product 64 bits wide before it is added.
    if (finish == 1)
        x.added += r.added_prize * 10000LL;
    // The year's sums stay in units of 10,000 yen, so there is no factor here.
    if (this_year) {
        (jump ? x.year_jump_prize : x.year_prize) += money;
        if (finish == 1)
            (jump ? x.year_jump_added : x.year_added) += r.added_prize;
    }
    x.distance += r.distance;
}

// Limits a value to what fits in the given number of decimal digits: with 3 digits, 1234 becomes
// 999 and a negative value 0. The fixed-width texts rely on this, since printf pads short numbers
// but does not cut long ones.
long long cap(long long v, int digits)
{
    long long max = 1;
    for (int i = 0; i < digits; ++i)
        max *= 10;
    return std::clamp(v, 0LL, max - 1);
}

// Four counts of `digits` digits each.
std::string counts_text(const Counts &c, int digits)
{
    // Counts 3, 1, 0 and 12 with 2 digits give "03010012". There are no separators, so the width
    // of each count must match what the column expects.
    std::string out;
    char buf[16];
    for (int v : c.n) {
        std::snprintf(buf, sizeof buf, "%0*lld", digits, cap(v, digits));
        out += buf;
    }
    return out;
}

// A race time in tenths of a second as m ss t.
std::string time4(int tenths)
{
    char buf[16];
    // 943 tenths is 1 minute 34.3 seconds and gives "1343". The last % 10 on the minutes keeps
    // them to one digit.
    std::snprintf(buf, sizeof buf, "%d%02d%d", tenths / 600 % 10, tenths / 10 % 60, tenths % 10);
    return buf;
}

// The distance aptitude: short (1), middle (2) or long (3); blank without runs.
const char *aptitude(const Tally &x)
{
    int runs = x.all.runs();
    // Returning here also keeps the division below from dividing by zero.
    if (runs == 0)
        return " ";
    // The division drops the fraction: runs of 1200 and 1601 metres have the mean 1400 and still
    // count as short.
    long long mean = x.distance / runs;
    return mean <= 1400 ? "1" : mean <= 2000 ? "2" : "3";
}

// A small random source of an entity code: the same code, the same values.
Rng code_rng(const std::string &code)
{
    // Each byte is mixed in by xor and multiplication, wrapping at 64 bits. The cast to unsigned
    // char makes bytes above 127 hash alike whether plain char is signed or not. Changing either
    // constant changes every value drawn from a code.
    std::uint64_t h = 1469598103934665603ull;
    for (char c : code)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return Rng(h);
}

// Indexed by place code, in the same order as kCourseColumns and the first ten rows of the course
// master; the three must stay in step.
const char *const kCourseNames[10] = {"京都", "阪神", "中京", "小倉", "東京", "中山", "福島", "新潟", "札幌", "函館"};

const char *const kGoings[4] = {"RYO", "YAYA", "OMO", "HURYO"};
// In the order of the surface index of Tally: turf, dirt, jumps. Letter and going join into a
// column name, as in "S" + "RYO".
const char kSurfaceLetters[3] = {'S', 'D', 'H'};
// One label for each result of distance_band, in the same order.
const char *const kBands[8] = {"10", "12", "14", "16", "18", "20", "22", "36"};
const char *const kCourseColumns[10] = {"BSKYO", "BSHAN", "BSTYU", "BSKOK", "BSTOU",
                                        "BSNAK", "BSHUK", "BSNII", "BSSAP", "BSHAK"};

// The totals by surface and going, by distance band and by course, as the
// horse (2 digits), jockey and stable (3) and sire (4, columns with an S
// before them) records carry them.
void put_breakdowns(Record &rec, const Tally &x, int digits, const std::string &prefix, bool goings, bool courses)
{
    // Each column name is built from parts: for a sire, turf and good going give "S" + "S" +
    // "RYO", or "SSRYO". The order of the Tally arrays must therefore match that of the letter and
    // going tables.
    if (goings)
        for (int s = 0; s < 3; ++s)
            for (int g = 0; g < 4; ++g)
                rec.text(prefix + kSurfaceLetters[s] + kGoings[g], counts_text(x.going[s][g], digits));
    // Only flat runs have bands, so a jump run shows up in the goings but not here.
    for (int b = 0; b < 8; ++b) {
        rec.text(prefix + "SK" + kBands[b], counts_text(x.band[0][b], digits));
        rec.text(prefix + "DK" + kBands[b], counts_text(x.band[1][b], digits));
    }
    // The course columns take no prefix, unlike the ones above.
    if (courses)
        for (int c = 0; c < 10; ++c)
            rec.text(kCourseColumns[c], counts_text(x.course[c], digits));
}

// A 10-digit amount in yen as its first 7 digits and its last 3.
void put_amount(Record &rec, const char *head, const char *tail, long long yen)
{
    // Capping at 10 digits keeps the head within 7: 123,456,789 yen gives 123456 and 789, and
    // anything too large gives 9999999 and 999.
    yen = cap(yen, 10);
    rec.num(head, yen / 1000).num(tail, yen % 1000);
}

// Returns the first runner with this finish in the race's own order, or null if there is none. The
// pointer is into the race.
const Runner *runner_placed(const Race &r, int place)
{
    for (const Runner &u : r.runners)
        if (u.finish == place)
            return &u;
    return nullptr;
}

// Past run b of the record: the race's fields as its result (kind 4) gives
// them and the runner's as its runner result (kind 8) does, so that a past
// run and a runner result of one race agree; then the past run's own.
void put_past_run(Record &rec, int b, const Season &s, const Race &r, const Runner &u)
{
    // Both records are built anew for each past run, so that the values come from the same code as
    // the result records themselves.
    const Record runner = runner_result_record(s, r, u), race = race_result_record(s, r);
    BlockRef block = rec.block("past_run", b);
    // The runner's record is searched before the race's, so where both have a matching field the
    // runner's value is taken and the break skips the race's.
    for (const layout::Field &f : layout::PastRun::kFields)
        for (const Record *from : {&runner, &race}) {
            const layout::Field *g = layout::find_field(from->layout(), f.name);
            // A field is copied only if its name and width agree and it is a real column; those
            // without a match are left for the lines below or stay as the record was created.
            if (g && g->width == f.width && layout::is_column(g->conv)) {
                block.assign(f, from->field(f.name));
                break;
            }
        }
    const Runner *winner = runner_placed(r, 1), *second = runner_placed(r, 2);
    // The rival named in a past run: the second for a winner, the winner for anyone else.
    const Runner *other = u.finish == 1 ? second : winner;
    int place = std::stoi(r.key.place);
    // Set after the copying, so these values stand over whatever was copied under the same names.
    block.key(r.key).text("KBASYO", place >= 0 && place < 10 ? kCourseNames[place] : "");
    // With no runner in the wanted place, as when two share first place and nobody is second, the
    // rival's name and time are not written.
    if (other)
        block.text("BM1OR2", s.horses[static_cast<std::size_t>(other->horse)].name)
            .text("BM1OR2TIME", time4(other->time));
}

// Returns null for a code that belongs to no stable, which jockey_record relies on. The pointer is
// into the season.
const Stable *stable_by_code(const Season &s, const std::string &code)
{
    for (const Stable &st : s.stables)
        if (st.code == code)
            return &st;
    return nullptr;
}

// ---- Ancestors the season has no entity for ------------------------------------

const std::vector<std::string> kAncestorHeads = {"アドマ",   "メジロ", "シンボリ", "ニホン",   "トウショウ", "ハギノ",
                                                 "カツラ",   "タマモ", "ミホ",     "スイート", "ダイナ",     "マルゼン",
                                                 "ヤマニン", "サクラ", "ホクト",   "イナリ"};
const std::vector<std::string> kAncestorTails = {"プリンス", "ガール",   "ボーイ",   "レディ",   "キング", "ルイス",
                                                 "パレス",   "アモン",   "ハーバー", "テンザン", "ローラ", "ファラオ",
                                                 "ベガ",     "リーガル", "シチー",   "オーラ"};
// The entries must start with a lower-case ASCII letter, since latin_name turns the first one into
// a capital by arithmetic.
const std::vector<std::string> kLatinSyllables = {"ka", "sa", "to", "mi", "ra", "no", "ha", "yu",
                                                  "ki", "ri", "ma", "ne", "ro", "su", "te", "ko"};

std::string latin_name(const std::string &code)
{
    // The added word gives a different stream from the one pedigree_record draws out of the bare
    // code, so the name and the drawn birth year do not share their draws.
    Rng rng = code_rng(code + "latin");
    std::string out;
    for (int w = 0; w < 2; ++w) {
        std::string word;
        int syllables = rng.uniform(2, 4);
        for (int k = 0; k < syllables; ++k)
            word += rng.pick(kLatinSyllables);
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
        out += (w ? " " : "") + word;
    }
    return out;
}

// Returns null for an unknown code; pedigree_record treats that as an error.
const Sire *sire_by_code(const Season &s, const std::string &code)
{
    for (const Sire &x : s.sires)
        if (x.code == code)
            return &x;
    return nullptr;
}

} // namespace

// ---- Totals ------------------------------------------------------------------------

std::shared_ptr<const Totals> totals_before(const Season &s, int before)
{
    // A date of 0 or less means no bound, so every run of the history and the season is counted.
    auto t = std::make_shared<Totals>();
    t->before = before > 0 ? before : INT_MAX;
    // Sized from the season before any run is read, so an entity without runs still has a tally,
    // all zero, and the indexes used below are valid.
    t->horses.resize(s.horses.size());
    t->sires.resize(s.sires.size());
    t->jockeys.resize(s.jockeys.size());
    t->stables.resize(s.stables.size());
    t->runs.resize(s.horses.size());
    const int year = s.options.year;
    // The history, then the season: the runs come in the order of their days.
    for (const std::vector<Race> *races : {&s.history, &s.races})
        for (const Race &r : *races) {
            // The bound is strict: a run on the date itself is left out, so a day's records do not
            // know its own results.
            if (r.key.date >= t->before)
                continue;
            for (const Runner &u : r.runners) {
                // The sire and stable are reached through the horse and the jockey through the
                // runner, so a horse's past runs all count for the stable it has now.
                const Horse &h = s.horses[static_cast<std::size_t>(u.horse)];
                add_run(t->horses[static_cast<std::size_t>(u.horse)], r, u, year);
                add_run(t->sires[static_cast<std::size_t>(h.sire)], r, u, year);
                add_run(t->jockeys[static_cast<std::size_t>(u.jockey)], r, u, year);
                add_run(t->stables[static_cast<std::size_t>(h.stable)], r, u, year);
                t->runs[static_cast<std::size_t>(u.horse)].push_back({&r, &u});
            }
        }
    // Runs were appended oldest first, so turning each list round puts the latest in front. This
    // holds only while the history and the season each keep their races in date order.
    for (std::vector<HorseRun> &v : t->runs)
        std::reverse(v.begin(), v.end());
    return t;
}

// An index out of range throws std::out_of_range. The reference is good only as long as the totals
// live.
const std::vector<HorseRun> &runs_of_horse(const Totals &t, int horse)
{
    return t.runs.at(static_cast<std::size_t>(horse));
}

// ---- Records -------------------------------------------------------------------------

Record horse_record(const Season &s, const Totals &t, int index, int mkdate)
{
    // Only this first access checks the index; the tally below is read unchecked, so the totals
    // must come from the same season.
    const Horse &h = s.horses.at(static_cast<std::size_t>(index));
    const Sire &sire = s.sires[static_cast<std::size_t>(h.sire)];
    const Stable &st = s.stables[static_cast<std::size_t>(h.stable)];
    const Tally &x = t.horses[static_cast<std::size_t>(index)];
    Record rec(layout::kHorse);
    // The age is the difference of the calendar years, whatever the day: born 20210315, a record
    // made on 20240105 gives 2024 - 2021 = 3. max() keeps a birth year after the record's from
    // giving a negative age.
    rec.text("UMACD", h.code)
        .text("KBAMEI", h.name)
        .num("SEINEN", h.birth)
        .text("KEIROCD", h.coat)
        .text("BKESYCD", "01")
        .text("SANTICD", h.breeding_place)
        .text("UMAKICD", h.mark)
        .text("SEIBET", h.sex)
        .num("NENREI", std::max(0, mkdate / 10000 - h.birth / 10000))
        .text("SYUBOCD", sire.code)
        .text("FNAME", sire.name)
        .text("MCODE", h.dam_code)
        .text("MNAME", h.dam_name)
        .text("MFCODE", h.dam_sire_code)
        .text("MFNAME", h.dam_sire_name)
        .text("MMCODE", h.dam_dam_code)
        .text("MMNAME", h.dam_dam_name)
        .text("BANUSI", h.owner)
        .text("BBANUSI", h.owner_short)
        .text("SEISAN", h.breeder)
        .text("BSEISAN", h.breeder_short)
        .text("BKYUSCD", st.code)
        .text("KYUSYA", st.name)
        .text("BKYUSYA", st.short_name)
        .text("KYSYOZOK", st.affiliation)
        .text("RTMKMM", st.centre)
        .num("MNEGAHI", 0)
        .text("TKYO", aptitude(x))
        .num("MKDATE", mkdate)
        .text("KORYUT", "00000000");
    // Each of these takes lifetime yen totals, not those of the year.
    put_amount(rec, "SYOKIN", "SYOKIN3", x.prize);
    put_amount(rec, "SSYOKIN", "SSYOKIN3", x.earned);
    put_amount(rec, "HSYOKIN", "HSYOKIN3", x.jump_prize);
    put_amount(rec, "HSSYOKIN", "HSSYOKIN3", x.jump_earned);
    put_amount(rec, "HUKASYO", "HUKASYO3", x.added);
    const char *places[4] = {"STOTAL1", "STOTAL2", "STOTAL3", "STOTAL4"};
    const char *styles[4] = {"TNIGE", "TSENKO", "TSASI", "TOIKOM"};
    for (int k = 0; k < 4; ++k) {
        // Places have three digits and styles two, so the caps differ.
        rec.num(places[k], cap(x.all.n[k], 3));
        rec.num(styles[k], cap(x.style[k], 2));
    }
    // The names follow the slot order of Tally::track; a change in one needs the same change in
    // the other.
    const char *tracks[5] = {"SRTOTAL", "SLTOTAL", "DRTOTAL", "DLTOTAL", "TTOTAL"};
    for (int k = 0; k < 5; ++k)
        rec.text(tracks[k], counts_text(x.track[k], 2));
    // Here this column holds the jump runs of the whole career, while put_person fills the column
    // of the same name with the year's only.
    rec.text("HTOTAL", counts_text(x.jump, 2));
    put_breakdowns(rec, x, 2, "", true, false);

    const std::vector<HorseRun> &runs = t.runs[static_cast<std::size_t>(index)];
    // The list has the latest run first, so block 0 is the most recent and the oldest runs are
    // dropped when there are more than the layout holds.
    for (std::size_t b = 0; b < runs.size() && b < static_cast<std::size_t>(layout::Horse::kPastRuns); ++b)
        put_past_run(rec, static_cast<int>(b), s, *runs[b].race, *runs[b].runner);
    return rec;
}

Record sire_record(const Season &s, const Totals &t, int index, int mkdate)
{
    const Sire &x = s.sires.at(static_cast<std::size_t>(index));
    const Tally &y = t.sires[static_cast<std::size_t>(index)];
    // Seeded by the code, so a sire keeps the same drawn values however often its record is made.
    // TOMO takes the first draw and TDAT the second; swapping them or drawing before them changes
    // the data.
    Rng rng = code_rng(x.code);
    // One sire in four, from index 0 on, comes from abroad. pedigree_record applies a one in four
    // rule of its own to the number inside a code starting with 9, so change the two together.
    const bool imported = index % 4 == 0;
    Record rec(layout::kSire);
    // A home-bred sire gets a breeding place from "001" to "020", so index 5 gives "006". These
    // and "201" are all listed in the places of code_master_lines.
    rec.text("SYUBOCD", x.code)
        .text("TBAMEI", x.name)
        .num("SEINEN", x.birth_year)
        .text("KEIROCD", x.coat)
        .text("SANTICD", imported ? "201" : qv::format("%03d", 1 + index % 20))
        .text("YUNYUF", imported ? "3" : "1")
        .text("TTUMACD", x.sire_code)
        .text("TTBAMEI", x.sire_name)
        .text("THUMACD", x.dam_code)
        .text("THBAMEI", x.dam_name)
        .text("TKYO", aptitude(y))
        .text("TOMO", std::to_string(rng.uniform(0, 3)))
        .text("TDAT", std::to_string(rng.uniform(0, 3)))
        .num("TDEATHY", 0)
        .num("MKDATE", mkdate)
        .text("SNEN2", counts_text(y.year_age[0], 4))
        .text("SNEN3", counts_text(y.year_age[1], 4))
        .text("SNEN4", counts_text(y.year_age[2], 4))
        .text("SSIBA", counts_text(y.surface[0], 4))
        .text("SDEAT", counts_text(y.surface[1], 4))
        .text("SSYOU", counts_text(y.surface[2], 4));
    const char *styles[4] = {"STNIGE", "STSENKO", "STSASI", "STOIKOM"};
    for (int k = 0; k < 4; ++k)
        rec.num(styles[k], cap(y.style[k], 4));
    // The prefix makes the columns "SSK10" and "SDK10" where the horse has "SK10" and "DK10".
    put_breakdowns(rec, y, 4, "S", true, false);
    return rec;
}

namespace {

// The fields jockey and stable records share.
void put_person(Record &rec, const Person &p, const Tally &y, int mkdate)
{
    // Career counts go to the 5-digit columns and the year's to the 3-digit ones. The first year
    // is the birth year plus 20, so a birth of 19850412 gives 2005. The money is already in units
    // of 10,000 yen and is only capped.
    rec.text("KANA", p.kana)
        .num("SENEGAHI", p.birth)
        .num("HATUMEN", p.birth / 10000 + 20)
        .text("TOUZAI", p.touzai)
        .text("DELFLG", "0")
        .num("MKDATE", mkdate)
        .text("RTOTAL", counts_text(y.flat, 5))
        .text("HRTOTAL", counts_text(y.jump, 5))
        .text("TOTAL", counts_text(y.year_flat, 3))
        .text("HTOTAL", counts_text(y.year_jump, 3))
        .text("KORYU", "000000000000")
        .num("HONSHOU", cap(y.year_prize, 7))
        .num("FUKASHO", cap(y.year_added, 6))
        .num("HHONSHOU", cap(y.year_jump_prize, 7))
        .num("HFUKASHO", cap(y.year_jump_added, 6));
}

} // namespace

Record jockey_record(const Season &s, const Totals &t, int index, int mkdate)
{
    const Jockey &j = s.jockeys.at(static_cast<std::size_t>(index));
    const Tally &y = t.jockeys[static_cast<std::size_t>(index)];
    Record rec(layout::kJockey);
    // One jockey in seven, from index 0 on, gets the first value of SHIKAKU.
    rec.text("BKISYCD", j.code)
        .text("KISYU", j.name)
        .text("BKISYU", j.short_name)
        .text("KISYOZOK", j.affiliation)
        .text("SHIKAKU", index % 7 == 0 ? "1" : "2")
        .text("MINARAI", j.apprentice)
        .text("BKKYUSCD", j.stable_code);
    // A jockey whose stable code matches no stable gets none of these fields.
    if (const Stable *st = stable_by_code(s, j.stable_code))
        rec.text("KYUSYA", st->name)
            .text("BKYUSYA", st->short_name)
            .text("KYSYOZOK", st->affiliation)
            .text("RTMKMM", st->centre);
    put_person(rec, j, y, mkdate);
    // The jockey is the only entity here with both the goings and the courses.
    put_breakdowns(rec, y, 3, "", true, true);
    const char *styles[4] = {"TNIGE", "TSENKO", "TSASI", "TOIKOM"};
    for (int k = 0; k < 4; ++k)
        rec.num(styles[k], cap(y.style[k], 3));
    const char *tracks[5] = {"SRTOTAL", "SLTOTAL", "DRTOTAL", "DLTOTAL", "TTOTAL"};
    for (int k = 0; k < 5; ++k)
        rec.text(tracks[k], counts_text(y.track[k], 3));
    return rec;
}

Record stable_record(const Season &s, const Totals &t, int index, int mkdate)
{
    const Stable &st = s.stables.at(static_cast<std::size_t>(index));
    Record rec(layout::kStable);
    rec.text("BKYUSCD", st.code)
        .text("KYUSYA", st.name)
        .text("BKYUSYA", st.short_name)
        .text("KYSYOZOK", st.affiliation)
        .text("RTMKMM", st.centre);
    const Tally &y = t.stables[static_cast<std::size_t>(index)];
    put_person(rec, st, y, mkdate);
    // A stable has no columns by going, so only the bands and courses are written.
    put_breakdowns(rec, y, 3, "", false, true);
    return rec;
}

// Makes parent codes by swapping the first digit and keeping the rest: "8000012" gives "4000012"
// and "3000012". The new codes start with neither 8 nor 6, so asking for their parents gives two
// empty strings and the line ends there.
std::pair<std::string, std::string> ancestor_parents(const std::string &code)
{
    // The sires' parents (8......) and the dams' dams (6......) have parents
    // of their own; beyond them the season knows no one.
    if (code.size() == 7 && code[0] == '8')
        return {"4" + code.substr(1), "3" + code.substr(1)};
    if (code.size() == 7 && code[0] == '6')
        return {"5" + code.substr(1), "2" + code.substr(1)};
    return {"", ""};
}

std::string ancestor_name(const std::string &code)
{
    Rng rng = code_rng(code);
    return rng.pick(kAncestorHeads) + rng.pick(kAncestorTails);
}

Record pedigree_record(const Season &s, int index, int mkdate)
{
    const Horse &h = s.horses.at(static_cast<std::size_t>(index));
    const Sire &f = s.sires[static_cast<std::size_t>(h.sire)];
    // The dam's sire must be a sire of the season because his own parents are read from his entry
    // below; a missing one is an error in the data and stops the record.
    const Sire *ds = sire_by_code(s, h.dam_sire_code);
    if (!ds)
        throw std::logic_error("dam sire " + h.dam_sire_code + " is no sire of the season");
    struct Entry {
        std::string code, name;
    };
    auto known = [](const std::string &code, const std::string &name) { return Entry{code, name}; };
    // An empty code keeps an empty name, so no name is invented for an ancestor that does not
    // exist.
    auto unknown = [](const std::string &code) { return Entry{code, code.empty() ? "" : ancestor_name(code)}; };
    // Each pair is the father's code, then the mother's.
    auto [fff, ffm] = ancestor_parents(f.sire_code);
    auto [fmf, fmm] = ancestor_parents(f.dam_code);
    auto [mmf, mmm] = ancestor_parents(h.dam_dam_code);
    // The order decides the block each entry lands in: two parents, four grandparents, then eight
    // great-grandparents, the sire's side first in each generation and each father before his
    // mate.
    const std::array<Entry, 14> entries = {
        known(f.code, f.name),
        known(h.dam_code, h.dam_name),
        known(f.sire_code, f.sire_name),
        known(f.dam_code, f.dam_name),
        known(ds->code, ds->name),
        known(h.dam_dam_code, h.dam_dam_name),
        unknown(fff),
        unknown(ffm),
        unknown(fmf),
        unknown(fmm),
        known(ds->sire_code, ds->sire_name),
        known(ds->dam_code, ds->dam_name),
        unknown(mmf),
        unknown(mmm),
    };
    Record rec(layout::kPedigree);
    rec.text("umacd", h.code).text("bamei", h.name).num("MKDATE", mkdate);
    for (int e = 0; e < 14; ++e) {
        const Entry &x = entries[static_cast<std::size_t>(e)];
        Rng rng = code_rng(x.code);
        // For code "9000005" the number is 5, and (5 - 1) % 4 is 0, so the origin is "3";
        // "9000006" gives "1". The first-character test keeps std::stoi from an empty code, where
        // it would throw.
        const char *origin = x.code[0] == '9' && (std::stoi(x.code.substr(1)) - 1) % 4 == 0 ? "3" : "1";
        // Entries 0 and 1 fill the parent blocks; from 2 on the index is shifted, so entry 13 is
        // ancestor 11.
        BlockRef b = e < 2 ? rec.block("parent", e) : rec.block("ancestor", e - 2);
        b.text("YUNYUF", origin).text("UMACD", x.code).text("KBAMEI", x.name);
        if (e == 0)
            b.text("EBAMEI", latin_name(x.code))
                .num("SEINEN", f.birth_year)
                .text("KEIROCD", f.coat)
                .text("BKESYCD", "01");
        // The dam's birth year is counted back from the foal's, so she is always older. The year
        // is drawn before the coat, and that order fixes both values.
        if (e == 1)
            b.text("EBAMEI", latin_name(x.code))
                .num("SEINEN", h.birth / 10000 - rng.uniform(4, 12))
                .text("KEIROCD", qv::format("%02d", rng.uniform(1, 6)))
                .text("BKESYCD", "01");
    }
    return rec;
}

Record comment_record(const Season &s, const Comment &c)
{
    // The comment refers to a race of the season, not of its history, and to a runner by position
    // in that race. Both indexes are checked and throw std::out_of_range if they are wrong.
    const Race &r = s.races.at(static_cast<std::size_t>(c.race));
    const Horse &h = s.horses[static_cast<std::size_t>(r.runners.at(static_cast<std::size_t>(c.runner)).horse)];
    Record rec(layout::kComment);
    rec.key(r.key)
        .text("UMACD", h.code)
        .text("bamei", qv::cp932_cut(h.name, 18))
        .text("KKCOM", c.comment)
        .text("JCOM", c.memo)
        .num("MKDATE", c.mkdate);
    return rec;
}

// ---- Code masters ------------------------------------------------------------------------

std::vector<std::string> code_master_lines(int kind)
{
    using Rows = std::vector<std::pair<const char *, const char *>>;
    static const Rows courses = {{"00", "京都"}, {"01", "阪神"}, {"02", "中京"}, {"03", "小倉"}, {"04", "東京"},
                                 {"05", "中山"}, {"06", "福島"}, {"07", "新潟"}, {"08", "札幌"}, {"09", "函館"},
                                 {"10", "大井"}, {"11", "川崎"}, {"12", "船橋"}, {"13", "浦和"}, {"60", "香港"},
                                 {"61", "米国"}, {"62", "英国"}, {"63", "仏国"}, {"65", "UAE"},  {"69", "豪州"}};
    static const Rows conditions = {{"00701", "新馬"},      {"00703", "未勝利"},    {"00005", "1勝クラス"},
                                    {"00010", "2勝クラス"}, {"00016", "3勝クラス"}, {"00999", "オープン"}};
    static const Rows addenda = {{"01", "混合"}, {"02", "国際"},     {"03", "指定"},
                                 {"04", "特指"}, {"05", "見習騎手"}, {"06", "牝"}};
    static const Rows marks = {{"01", "(外)"}, {"02", "(地)"}, {"03", "(父)"}, {"04", "(市)"}, {"05", "(抽)"}};
    static const Rows coats = {{"01", "栗毛"}, {"02", "栃栗"}, {"03", "鹿毛"}, {"04", "黒鹿"},
                               {"05", "青鹿"}, {"06", "青毛"}, {"07", "芦毛"}, {"08", "白毛"}};
    static const Rows breeds = {{"01", "サラ"}, {"02", "アラ"}, {"03", "アア"}};
    // The breeding place codes written by sire_record must be found here.
    static const Rows places = {{"001", "日高"}, {"002", "浦河"}, {"003", "静内"}, {"004", "新冠"}, {"005", "門別"},
                                {"006", "早来"}, {"007", "千歳"}, {"008", "鵡川"}, {"009", "三石"}, {"010", "白老"},
                                {"011", "青森"}, {"012", "岩手"}, {"013", "茨城"}, {"014", "千葉"}, {"015", "鹿児島"},
                                {"016", "宮崎"}, {"017", "熊本"}, {"018", "様似"}, {"019", "平取"}, {"020", "浦河"},
                                {"201", "米国"}, {"202", "英国"}, {"203", "愛国"}, {"204", "仏国"}};
    // The numbers must match the kinds that layout::code_master_kind knows, as a kind missing on
    // either side throws below.
    const Rows *rows = kind == 16   ? &courses
                       : kind == 17 ? &conditions
                       : kind == 18 ? &addenda
                       : kind == 19 ? &marks
                       : kind == 20 ? &coats
                       : kind == 21 ? &breeds
                       : kind == 22 ? &places
                                    : nullptr;
    const layout::CodeMasterKind *k = layout::code_master_kind(kind);
    if (!rows || !k)
        throw std::invalid_argument("no code master of kind " + std::to_string(kind));
    std::vector<std::string> lines;
    for (const auto &[code, text] : *rows) {
        // Code and text are joined with no separator, so only the width tells where the code ends;
        // a code of another length would shift the text.
        if (std::string_view(code).size() != static_cast<std::size_t>(k->width))
            throw std::logic_error(std::string("code ") + code + " does not have the width of its kind");
        lines.push_back(std::string(code) + text);
    }
    return lines;
}

} // namespace qv::datagen
