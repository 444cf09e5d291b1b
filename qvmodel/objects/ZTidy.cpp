// ZTidy: races, runners and payouts as tidy rows, decoded with the race
// objects' own texts and the code tables.
#include "qvmodel/objects/ZTidy.h"

#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"

#include <algorithm>
#include <iterator>

namespace {

using rm = qv::base::rec::racermrec;
using rh = qv::base::rec::racerhrec;
using K = ZTidyValue::Kind;
using namespace qv::model;

// The order is a contract with race_row, which fills the cells by position with a running index
// and takes the row size from this table. A column added, moved or removed here needs the same
// change at the same position there, or later values land under the wrong names.
constexpr ZTidyColumn kRaceColumns[] = {
    {"race_code", K::Text, "place code (2), date (8) and race number (2): the key of a race"},
    {"date", K::Date, "the race day"},
    {"place", K::Text, "the racecourse, in Japanese"},
    {"place_code", K::Integer, "the racecourse's code 0 to 9, the race code's first two digits"},
    {"meeting", K::Integer, "the meeting of the year at this course (kai)"},
    {"day", K::Integer, "the day of the meeting (nichime)"},
    {"race_number", K::Integer, "the race of the day, 1 to 12"},
    {"name", K::Text, "the race's own name, in Japanese; null for a race without one"},
    {"edition", K::Integer, "the edition of a named race (the 85th running); null when not numbered"},
    {"age_condition", K::Text, "the age condition as the system names it, in Japanese"},
    {"grade", K::Text, "G1, G2, G3, JG1, JG2, JG3; null for an ungraded race"},
    {"class", K::Text, "the class as the system names it, in Japanese (newcomers, maiden, the prize classes, open)"},
    {"surface", K::Text, "turf, dirt or jump"},
    {"distance_m", K::Integer, "metres"},
    {"direction", K::Text, "right, left or straight"},
    {"course", K::Text,
     "the course as the race pages show it, in Japanese (surface, turn, inner or outer, rail, distance)"},
    {"weather", K::Text, "sunny, cloudy, rain, light_rain, snow, windy"},
    {"going", K::Text, "good, slightly_heavy, heavy, bad (the going of the track)"},
    {"pace", K::Text, "high, middle or slow"},
    {"runners", K::Integer, "the field size"},
    {"start_time", K::Text, "the post time, HH:MM"},
};

// runner_row fills these by position too, so both must change together. The four corner columns
// are written by one loop and have to stay adjacent and in this order.
constexpr ZTidyColumn kRunnerColumns[] = {
    {"race_code", K::Text, "the race (races.race_code)"},
    {"date", K::Date, "the race day"},
    {"horse_number", K::Integer, "the saddle cloth number"},
    {"bracket", K::Integer, "the bracket (waku), 1 to 8"},
    {"horse_code", K::Text, "the horse (horses.horse_code)"},
    {"horse_name", K::Text, "the horse's name, in Japanese"},
    {"sex", K::Text, "male, female or gelding"},
    {"age", K::Integer, "the age in years, as counted on the race day"},
    {"jockey_code", K::Text, "the jockey (jockeys.jockey_code)"},
    {"jockey_name", K::Text, "the jockey's name, in Japanese"},
    {"stable_code", K::Text, "the trainer's stable (stables.stable_code)"},
    {"stable_name", K::Text, "the trainer's name, in Japanese"},
    {"sire_code", K::Text, "the horse's sire (sires.sire_code); null when not known"},
    {"weight_carried_kg", K::Real, "the weight carried"},
    {"body_weight_kg", K::Integer, "the horse's body weight; null when not announced"},
    {"body_weight_change", K::Integer, "the change since its last run, kg; null when not announced"},
    {"finish_position", K::Integer, "the place; null when the horse did not finish (see status)"},
    {"status", K::Text, "finished, demoted, fell, disqualified, did_not_finish, scratched, excluded"},
    {"incident", K::Text, "the incident as the result names it, in Japanese; null without one"},
    {"time_s", K::Real, "the finishing time in seconds"},
    {"margin", K::Text,
     "the margin to the horse before it, as the result writes it (lengths, fractions, or the Japanese for nose, head, "
     "neck)"},
    {"corner_1", K::Integer, "the position at the first corner of the race's last four"},
    {"corner_2", K::Integer, "the position at the second of the last four corners"},
    {"corner_3", K::Integer, "the position at the third of the last four corners"},
    {"corner_4", K::Integer, "the position at the last corner"},
    {"last_3f_s", K::Real, "the time of the last three furlongs (600 m), seconds"},
    {"popularity", K::Integer, "the rank of its win odds, 1 the favourite"},
    {"win_odds", K::Real, "the final win odds (yen back per yen)"},
};

// A reader may load these fields and no others, so whatever runner_row takes from the record,
// directly or through ZRaceHorse, has to be listed. A new column that reads another field needs
// that field added here.
constexpr qv::Field kRunnerFields[] = {
    rh::RACECD, rh::NE,      rh::UMABAN,  rh::WAKBAN,  rh::UMACD,  rh::KBAMEI,  rh::SEIBET,
    rh::NENREI, rh::BKISYCD, rh::KISYU,   rh::BKYUSCD, rh::KYUSYA, rh::SYUBOCD, rh::KINRYO,
    rh::BATAI,  rh::ZOUGEN,  rh::CYAKJUN, rh::CYAKFUK, rh::KTIME,  rh::CYAKUS1, rh::CYAKUS2,
    rh::TUKA1,  rh::TUKA2,   rh::TUKA3,   rh::TUKA4,   rh::UKOUH3, rh::NINKI,   rh::ODDS,
};

// payout_rows addresses these columns by the fixed indexes 0 to 4 and also compares index 2, the
// combination, to find repeats.
constexpr ZTidyColumn kPayoutColumns[] = {
    {"race_code", K::Text, "the race (races.race_code)"},
    {"bet_type", K::Text, "win, place, bracket_quinella, quinella, quinella_place, exacta, trio, trifecta"},
    {"combination", K::Text, "the horse (or bracket) numbers paid, in the bet's order: \"3\", \"3-7\", \"3-7-12\""},
    {"yen", K::Integer, "the payout per 100 yen staked"},
    {"popularity", K::Integer, "the combination's popularity; null where the result gives none (win, place)"},
};

// Runs parallel to kBetFields: payout_rows uses one index for both. The name without fields must
// stay last, after the names that have them.
constexpr const char *kBetTypes[] = {"win",    "place", "bracket_quinella", "quinella", "quinella_place",
                                     "exacta", "trio",  "trifecta"};

// The payout fields of each bet type of kBetTypes, and whether the
// combination is in the bet's order (exacta) or any order.
struct BetFields {
    // Points into one of the arrays below, whose lengths differ (3 for win, 7 for kWide), so the
    // length travels beside it in count.
    const qv::Field *fields;
    std::size_t count;
};
constexpr qv::Field kWin[] = {rm::THAI1, rm::THAI2, rm::THAI3};
constexpr qv::Field kPlace[] = {rm::HHAI1, rm::HHAI2, rm::HHAI3, rm::HHAI4, rm::HHAI5};
constexpr qv::Field kBracket[] = {rm::WHAI1, rm::WHAI2, rm::WHAI3};
constexpr qv::Field kQuinella[] = {rm::UHAI1, rm::UHAI2, rm::UHAI3};
constexpr qv::Field kWide[] = {rm::WDUHAI1, rm::WDUHAI2, rm::WDUHAI3, rm::WDUHAI4,
                               rm::WDUHAI5, rm::WDUHAI6, rm::WDUHAI7};
constexpr qv::Field kExacta[] = {rm::UTANHAI1, rm::UTANHAI2, rm::UTANHAI3, rm::UTANHAI4, rm::UTANHAI5, rm::UTANHAI6};
constexpr qv::Field kTrio[] = {rm::TRENHAI1, rm::TRENHAI2, rm::TRENHAI3};
// The position of an entry selects its name in kBetTypes: entry 0 is win, entry 6 is trio.
constexpr BetFields kBetFields[] = {
    {kWin, std::size(kWin)},           {kPlace, std::size(kPlace)}, {kBracket, std::size(kBracket)},
    {kQuinella, std::size(kQuinella)}, {kWide, std::size(kWide)},   {kExacta, std::size(kExacta)},
    {kTrio, std::size(kTrio)},
};
// Stops the build when a bet type is added to one table and not the other: 7 field lists + 1 = 8
// names.
static_assert(std::size(kBetFields) + 1 == std::size(kBetTypes), "trifecta alone has no result field");

// The English word of a code that the ZUtil text knows: words[i] for code
// first + i, "" when the text gives nothing for the code.
template <std::size_t N>
std::string english(const std::string &system_text, char code, char first, const char *const (&words)[N])
{
    // The subtraction is done in int, so a code below first gives a negative index instead of
    // wrapping: a blank against '0' gives -16 and is rejected below.
    int i = code - first;
    // The empty text keeps the English word in step with the ZUtil table, while the range check
    // protects words when the two tables differ in length.
    if (system_text.empty() || i < 0 || i >= static_cast<int>(N))
        return "";
    return words[i];
}

// Seconds of tenths, or null for none.
void set_tenths(ZTidyValue &v, int tenths)
{
    // Zero and negative values count as "none": 35 becomes 3.5, 0 becomes null.
    if (tenths > 0)
        v.set_real(tenths / 10.0);
    else
        v.set_null();
}

// A finishing time of ZRaceHorse (minutes × 1000 + seconds × 10 + tenths).
int time_in_tenths(int mss) { return mss / 1000 * 600 + mss % 1000; }

// "HH:MM" of the post time as the result stores it ("15:40"), else "".
std::string post_time(qv::ConstRecord race)
{
    std::string t = race.text(rm::HASOU);
    // The size is tested first, so the fixed positions 2, 3 and 4 exist when they are read.
    if (t.size() == 5 && t[2] == ':' && qv::digits_at(t.data(), 2) && qv::digits_at(t.data() + 3, 2))
        return t;
    // The form without a colon is accepted as well: "1540" becomes "15:40".
    if (t.size() == 4 && qv::digits_at(t.data(), 4))
        return t.substr(0, 2) + ":" + t.substr(2);
    return "";
}

} // namespace

std::span<const ZTidyColumn> ZTidy::race_columns() { return kRaceColumns; }
std::span<const ZTidyColumn> ZTidy::runner_columns() { return kRunnerColumns; }
std::span<const ZTidyColumn> ZTidy::payout_columns() { return kPayoutColumns; }
std::span<const char *const> ZTidy::bet_types() { return kBetTypes; }
std::span<const qv::Field> ZTidy::runner_fields() { return kRunnerFields; }

int ZTidy::column_index(std::span<const ZTidyColumn> columns, std::string_view name)
{
    // Compares the contents of the names, with case, and returns the first match.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (name == columns[i].name)
            return static_cast<int>(i);
    return -1;
}

std::string ZTidy::surface(char shibada, char agecond)
{
    // Used as the validity test: it is empty when the race is not a jump race and shibada is
    // neither '0' nor '1'.
    std::string t = ZUtil::getsibada(shibada, agecond);
    if (t.empty())
        return "";
    // The jump test comes first because a jump race may carry any surface code. After the check
    // above, a flat race can have only '1' or '0' here, so everything other than '1' is dirt.
    return agecond == '0' ? "jump" : shibada == '1' ? "turf" : "dirt";
}

std::string ZTidy::going(char baba)
{
    // The words follow the order of the getbaba table: '2' is 重 there and heavy here. A code added
    // to one list needs its partner in the other, as in the similar functions below.
    return english(ZUtil::getbaba(baba), baba, '0', {"good", "slightly_heavy", "heavy", "bad"});
}

std::string ZTidy::weather(char tenki)
{
    return english(ZUtil::gettenki(tenki), tenki, '0', {"sunny", "cloudy", "rain", "light_rain", "snow", "windy"});
}

std::string ZTidy::direction(char usa) { return english(ZUtil::getlr(usa), usa, '0', {"right", "left", "straight"}); }

std::string ZTidy::pace(char code) { return english(ZUtil::getpace(code), code, '0', {"high", "middle", "slow"}); }

std::string ZTidy::sex(char seibet)
{
    return english(ZUtil::getseibetu(seibet), seibet, '0', {"male", "female", "gelding"});
}

std::string ZTidy::status(const char *incident2)
{
    // The field has no terminator, so the length is given explicitly; the caller must supply two
    // readable characters.
    std::string_view v(incident2, 2);
    if (v == "  " || v == "00")
        return "finished";
    // Half-filled or non-numeric codes give "", which becomes null in a row, and never reach the
    // number conversion.
    if (!qv::digits_at(incident2, 2))
        return "";
    switch (qv::to_int(v)) {
    case 31: return "fell";
    case 32: return "disqualified";
    case 33: return "did_not_finish";
    case 34: return "scratched";
    case 35: return "excluded";
    case 36: return "demoted";
    case 37: return "finished"; // a dead heat: the place is shared
    default: return "";
    }
}

void ZTidy::race_row(const _tagRACERMREC *record, ZTidyRow &row)
{
    // Resizing keeps the old values of a reused row, so each cell has to be set on every call, if
    // only to null. A skipped cell would show the previous race's value.
    row.resize(std::size(kRaceColumns));
    qv::ConstRecord r(record->bytes);
    // A view of the race code inside the record, from which the place and race number are read as
    // separate parts.
    qv::ConstRecord code = r.inner<qv::RaceCode>(rm::RACECD);
    const RaceFields &f = kResultRace;
    std::size_t i = 0;
    row[i++].set_text(r.text(rm::RACECD));
    row[i++].set_date(race_date(r, f));
    int place = code.number(qv::RaceCode::PLACE);
    row[i++].set_text(qv::venue_name(place));
    // Uses set_int, not set_positive, because 0 is a valid course code and must not turn into
    // null.
    row[i++].set_int(place);
    row[i++].set_positive(ZUtil::getnum(r.at(rm::KAI), rm::KAI.width));
    row[i++].set_positive(ZUtil::getnum(r.at(rm::KAISAI), rm::KAISAI.width));
    row[i++].set_positive(code.number(qv::RaceCode::RACE));
    row[i++].set_text(r.text(rm::TOKU15));
    row[i++].set_positive(r.number(rm::JUKAIS));
    // The year goes along with the code because the same code names an age one year higher up to
    // 2000.
    row[i++].set_text(ZUtil::getjouken(r.byte(rm::NSEIGEN), r.number(rm::NE)));
    row[i++].set_text(ZUtil::getgrade(r.byte(rm::GRADE)));
    // The true asks for the suffix 下 on prize classes; the null pointer says that the found flag
    // is not wanted.
    row[i++].set_text(ZUtil::getclass(r.at(rm::JYOKEN1), rm::JYOKEN1.width, true, nullptr));
    row[i++].set_text(surface(r.byte(rm::SHIBADA), r.byte(rm::NSEIGEN)));
    // getnumpm skips leading blanks, where getnum would stop at the first one and return 0.
    row[i++].set_positive(ZUtil::getnumpm(r.at(rm::KYORI), rm::KYORI.width));
    row[i++].set_text(direction(r.byte(rm::USA)));
    row[i++].set_text(race_course_text(r, f));
    row[i++].set_text(weather(r.byte(rm::TENKI)));
    row[i++].set_text(going(r.byte(rm::BABA)));
    row[i++].set_text(pace(r.byte(rm::PACE)));
    row[i++].set_positive(r.number(rm::TOSU));
    row[i++].set_text(post_time(r));
}

void ZTidy::runner_row(const _tagRACERHREC *record, ZTidyRow &row)
{
    // Here too the old cells survive the resize, so both branches of each condition below write
    // their cell and advance the index exactly once.
    row.resize(std::size(kRunnerColumns));
    qv::ConstRecord r(record->bytes);
    // The run as the windows decode it; no lookup is made.
    const ZRaceHorse run(nullptr, record);
    // A place above 0 is the sign of a finish; the place, time, margin and last three furlongs all
    // depend on it.
    const bool finished = run.chakujun > 0;
    std::size_t i = 0;
    row[i++].set_text(run.racecode);
    row[i++].set_date(run.racedate);
    row[i++].set_positive(run.umaban);
    row[i++].set_positive(run.waku);
    row[i++].set_text(run.horsecode);
    row[i++].set_text(run.horsename);
    row[i++].set_text(sex(r.byte(rh::SEIBET)));
    row[i++].set_positive(r.number(rh::NENREI));
    row[i++].set_text(run.jockeycode);
    row[i++].set_text(run.jockeyname);
    row[i++].set_text(run.stablecode);
    row[i++].set_text(run.stablename);
    row[i++].set_text(run.sirecode);
    // Stored in tenths of a kilogram: 575 becomes 57.5.
    if (run.kinryo > 0)
        row[i++].set_real(run.kinryo / 10.0);
    else
        row[i++].set_null();
    row[i++].set_positive(run.batai);
    // A change of 0 or below is a real value, so set_int is used. 999 stands for no figure, and
    // without a body weight the change is null as well.
    if (run.batai > 0 && run.zougen != 999)
        row[i++].set_int(run.zougen);
    else
        row[i++].set_null();
    row[i++].set_positive(finished ? run.chakujun : 0);
    std::string state = status(r.at(rh::CYAKFUK));
    // status reads a blank incident code as finished, which would be wrong for a run that has no
    // place yet.
    if (state == "finished" && !finished)
        state = ""; // no incident and no place: nothing known
    row[i++].set_text(state);
    row[i++].set_text(run.remarks);
    // The time is packed as minutes, seconds and tenths: 1335 is 1 × 600 + 335 = 935 tenths,
    // written as 93.5 seconds.
    set_tenths(row[i++], finished ? time_in_tenths(run.time) : 0);
    row[i++].set_text(finished ? run.chakusa : "");
    // Positions can be stored with 40 added; the remainder removes it, so 43 becomes 3. A
    // remainder of 0 means no position and gives null.
    for (int c = 0; c < 4; ++c)
        row[i++].set_positive(run.tuka[c] % 40);
    set_tenths(row[i++], finished ? run.kou3f : 0);
    row[i++].set_positive(run.ninki);
    // The odds are in tenths and do not depend on finishing, so a horse that fell keeps them.
    set_tenths(row[i++], run.odds);
}

void ZTidy::payout_rows(const _tagRACERMREC *record, std::vector<ZTidyRow> &rows, std::size_t *used)
{
    qv::ConstRecord r(record->bytes);
    // Read once, because every row of this race repeats it.
    const std::string race_code = r.text(rm::RACECD);
    for (std::size_t type = 0; type < std::size(kBetFields); ++type) {
        const BetFields &bet = kBetFields[type];
        // Marks where the rows of this bet type start, so that the search for repeats stays within
        // one type of one race. Without it a win on "3" would suppress the place payout on "3".
        const std::size_t first = *used;
        for (std::size_t e = 0; e < bet.count; ++e) {
            Payout p = payout_entry(r, bet.fields[e]);
            if (p.empty())
                continue;
            // The width of the field tells how many numbers the entry holds: up to 8 bytes one, 16
            // bytes three, any other width two.
            const int numbers = bet.fields[e].width <= 8 ? 1 : bet.fields[e].width == 16 ? 3 : 2;
            std::string combination;
            // The dash goes before each number but the first: 3, 7 and 12 give "3-7-12".
            for (int n = 0; n < numbers; ++n)
                combination += (n ? "-" : "") + std::to_string(p.numbers[n]);
            // The search ends at *used, not at the end of rows, since the rows beyond it are left
            // over from earlier use and could match by accident.
            bool repeated = std::any_of(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                        rows.begin() + static_cast<std::ptrdiff_t>(*used),
                                        [&](const ZTidyRow &row) { return row[2].text == combination; });
            if (repeated)
                continue;
            // Grows the vector only when no spare row is left, so a reused vector keeps its
            // allocated texts.
            if (rows.size() <= *used)
                rows.emplace_back();
            // The reference is taken after the possible growth, which could move the rows.
            // Counting the row here, after the checks for empty and repeated entries, leaves no
            // gaps.
            ZTidyRow &row = rows[(*used)++];
            row.resize(std::size(kPayoutColumns));
            row[0].set_text(race_code);
            row[1].set_text(kBetTypes[type]);
            row[2].set_text(combination);
            row[3].set_int(p.yen);
            // A popularity of 0 means that the result gives none and becomes null.
            row[4].set_positive(p.popularity);
        }
    }
}
