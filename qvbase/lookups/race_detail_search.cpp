// The race detailed search: race search commands as SQL conditions, the
// condition searches over races and runners, runner results filtered by
// class, and the race code of an older race key.
#include "qvbase/lookups/column_maps.h"
#include "qvbase/lookups/race_searches.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

namespace qv::base {

namespace {

using rr = qv::base::rec::racerhrec;
// These bits say which tables a condition reads. race_condition_text starts with the race bit, the
// TK key adds the runner bit, and where_of compares the bits with the search's own to decide
// whether a join is needed.
constexpr int kRaceFlag = qv::base::rec::scmd::kRace, kRunnerFlag = qv::base::rec::scmd::kRunner;

// The alternatives joined as one parenthesised OR group; empty when none.
std::string any_of(const std::vector<std::string> &alternatives)
{
    // The empty text is a signal: key_clause takes it to mean that no listed value was usable and
    // refuses the command.
    if (alternatives.empty())
        return {};
    std::string out = "(";
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        if (i)
            out += " OR ";
        out += alternatives[i];
    }
    return out + ")";
}

// The distinct numbers of a list, ascending.
std::set<int> numbers_of(std::string_view value)
{
    // The set removes duplicates and sorts, so a list of 3, 1 and 3 gives 1 and 3, and the same
    // choice yields the same SQL text in whatever order it was written.
    std::set<int> out;
    for (std::string_view e : value_items(value))
        out.insert(qv::leading_digits(e));
    return out;
}

// "((QVSEI1.col) IN ('a','b'))" of the listed codes from 0 to max; empty when
// none is in range.
std::string code_list(std::string_view value, const char *column, int max)
{
    // Numbers above max are dropped, not refused: 0, 2 and 7 with max 2 give ('0','2'). They are
    // written without leading zeros, so this suits only one-character code columns.
    std::string in;
    for (int n : numbers_of(value)) {
        if (n > max)
            continue;
        in += (in.empty() ? "'" : ",'") + std::to_string(n) + "'";
    }
    if (in.empty())
        return {};
    return std::string("((QVSEI1.") + column + ") IN (" + in + "))";
}

// Codes from 0 to top - 1 one by one, every number from top up as one
// alternative ">= top" (place codes 10 and up, course codes 6 and up).
std::string codes_with_open_top(std::string_view value, const char *column, int top, const char *one_format,
                                const char *top_text)
{
    // Places 5, 10 and 12 with top 10 give BASYOCD='05' OR BASYOCD>='10'. The comparison is
    // between texts, so one_format and top_text must both be as wide as the stored code.
    std::set<int> marked;
    bool above = false;
    for (int n : numbers_of(value)) {
        if (n >= top)
            above = true;
        else
            marked.insert(n);
    }
    std::vector<std::string> alternatives;
    for (int n : marked)
        alternatives.push_back(qv::format(one_format, column, n));
    if (above)
        alternatives.push_back(std::string("((QVSEI1.") + column + ")>='" + top_text + "')");
    return any_of(alternatives);
}

std::string race_number_clause(std::string_view value)
{
    // Only the first item of the value counts. Numbers 1 to 12 name one race, 13 stands for races
    // 9 to 11 and 14 for races 10 to 12.
    int r = qv::leading_digits(value_items(value).front());
    if (r >= 1 && r <= 12)
        return qv::format("((QVSEI1.RACE)='%02d')", r);
    if (r == 13)
        return "((QVSEI1.RACE)>='09'AND(QVSEI1.RACE)<='11')";
    if (r == 14)
        return "((QVSEI1.RACE)>='10'AND(QVSEI1.RACE)<='12')";
    // Any other number gives the empty text, on which first_clause refuses the whole command.
    return {};
}

bool date_of(const char *value, int *date)
{
    // Only the form is checked, not the calendar: 20240230 passes and simply serves as a bound. A
    // missing value counts as invalid, which is how TF without TT is refused.
    if (!value || !qv::all_digits(value, 8) || std::strlen(value) != 8)
        return false;
    *date = qv::leading_digits(value);
    return true;
}

// A bound in yen or metres: digits only.
bool bound_of(const char *value, int *n)
{
    // Only the first item of the value is used, and *n is written only when it passes the test.
    std::string_view first = value ? value_items(value).front() : std::string_view();
    if (!qv::all_digits(first, 9))
        return false;
    *n = qv::leading_digits(first);
    return true;
}

struct PayoutGroup {
    const char *lower, *upper; // item names
    const char *column;        // column name without its number
    // The columns are numbered from 1, and start is the 1-based position that Mid expects. The WF
    // entry therefore reads characters 3 to 8 of THAI1, THAI2 and THAI3.
    int columns, start, width;
};
// Win, bracket quinella, quinella, place, wide, exacta, trio.
constexpr PayoutGroup kPayouts[] = {
    {"WF", "WT", "THAI", 3, 3, 6},    {"BF", "BT", "WHAI", 3, 3, 6},   {"QF", "QT", "UHAI", 3, 5, 7},
    {"PF", "PT", "HHAI", 5, 3, 6},    {"IF", "IT", "WDUHAI", 7, 5, 7}, {"UF", "UT", "UTANHAI", 6, 5, 7},
    {"SF", "ST", "TRENHAI", 3, 7, 7},
};

// Some payout of the group lies from lower to upper (exchanged when upper is
// smaller). Nothing when a bound is not a number; "" without the upper item.
std::optional<std::string> payout_clause(const PayoutGroup &g, const SearchCommand &command)
{
    const char *upper_value = command.find(g.upper);
    // The lower item alone adds no condition, whereas an upper item that is present but not a
    // number refuses the command.
    if (!upper_value)
        return std::string();
    int lower = 0, upper = 0;
    if (!bound_of(command.find(g.lower), &lower) || !bound_of(upper_value, &upper))
        return std::nullopt;
    // The bounds are put in order before they are capped, so 2000000 to 500 in a six-digit group
    // becomes 500 to 999999.
    if (upper < lower)
        std::swap(lower, upper);
    // The payout part is a fixed-width digit text; a bound beyond it means
    // "any" and must not lengthen the compared text.
    int top = g.width == 6 ? 999999 : 9999999;
    lower = std::min(lower, top);
    upper = std::min(upper, top);
    std::vector<std::string> alternatives;
    for (int i = 1; i <= g.columns; ++i) {
        std::string part = qv::format("Mid((QVSEI1.%s%d), %d, %d)", g.column, i, g.start, g.width);
        // Both sides are compared as text, so the bounds are padded with zeros to the width of the
        // part. 500 is written '000500'; as '500' it would sort above '100000'.
        alternatives.push_back("(" + part + ">='" + qv::format("%0*d", g.width, lower) + "' AND " + part + "<='" +
                               qv::format("%0*d", g.width, upper) + "')");
    }
    return any_of(alternatives);
}

// The number given with TK is the index into this table, so entry 0 is only a filler. All the
// conditions read QVSEI2, the runner table, which is why TK needs the runner flag.
constexpr const char *kIncidents[9] = {
    "",
    "(((QVSEI2.TUKA1)>=40)OR((QVSEI2.TUKA2)>=40)OR((QVSEI2.TUKA3)>=40)OR((QVSEI2.TUKA4)>=40))",
    "(((QVSEI2.GATE)>0)AND((QVSEI2.UMABAN)<(QVSEI2.GATE)))",
    "((QVSEI2.CYAKFUK)='32')",
    "((QVSEI2.CYAKFUK)='36')",
    "((QVSEI2.CYAKFUK)='33')",
    "((QVSEI2.CYAKFUK)='31')",
    "((QVSEI2.CYAKFUK)='34')",
    "((QVSEI2.CYAKFUK)='35')",
};

// The bits 1 << n of the listed numbers from 1 to max.
unsigned wanted_bits(std::string_view value, int max)
{
    // Numbers 1, 3 and 12 with max 9 give binary 1010: bits 1 and 3 are set and 12 is dropped. Bit
    // n for class n is the numbering that race_class_sql and race_age_class_sql expect. max must
    // stay below the number of bits in an unsigned.
    unsigned bits = 0;
    for (int n : numbers_of(value))
        if (n >= 1 && n <= max)
            bits |= 1u << n;
    return bits;
}

// The clause of one condition key; nothing when the item cannot be made into
// a valid condition, "" when it adds none.
// The condition keys of the race search, in the order of their keyword table.
const char *const kConditionKeys[] = {"DF", "C",  "B",  "A",  "H",  "Z",  "J",  "TS", "MW", "US",   "RRR",
                                      "WF", "BF", "QF", "PF", "IF", "UF", "SF", "L",  "TK", nullptr};

std::optional<std::string> key_clause(std::string_view name, const char *value, const SearchCommand &command,
                                      int *flags)
{
    std::string clause;
    int key = find_keyword(name, kConditionKeys);
    // Items such as TF, P and R, and upper bounds such as DT or WT, end here without a clause.
    // They are read by first_clause or by the branch of the key they belong to.
    if (key < 0)
        return std::string();
    if (name == "DF") {
        // A lower distance without its upper partner adds no condition, as with the payout bounds.
        if (!command.find("DT"))
            return std::string();
        int from = 0, to = 0;
        if (!bound_of(value, &from) || !bound_of(command.find("DT"), &to))
            return std::nullopt;
        // The bounds may come in either order: 2000 and 1600 give 1600 to 2000.
        return qv::format("(((QVSEI1.KYORI)>=%d) AND ((QVSEI1.KYORI)<=%d))", std::min(from, to), std::max(from, to));
    }
    if (name == "C")
        clause = codes_with_open_top(value, "COURSE", 6, "((QVSEI1.%s)='%1d')", "6");
    else if (name == "B") {
        // The listed number is the index. Numbers 0 and 1 need HIRSYO '0' and differ in SHIBADA,
        // while 2 looks at HIRSYO alone.
        static const char *const kSurfaces[3] = {
            "(((QVSEI1.HIRSYO)='0') AND ((QVSEI1.SHIBADA)='0'))",
            "(((QVSEI1.HIRSYO)='0') AND ((QVSEI1.SHIBADA)='1'))",
            "((QVSEI1.HIRSYO)='1')",
        };
        std::vector<std::string> alternatives;
        for (int n : numbers_of(value))
            if (n <= 2)
                alternatives.emplace_back(kSurfaces[n]);
        clause = any_of(alternatives);
    } else if (name == "A")
        clause = race_age_class_sql("QVSEI1", wanted_bits(value, 4));
    else if (name == "H")
        clause = code_list(value, "PACE", 2);
    else if (name == "Z")
        clause = code_list(value, "TENKI", 5);
    else if (name == "J")
        clause = code_list(value, "BABA", 3);
    else if (name == "MW")
        clause = code_list(value, "USA", 2);
    else if (name == "US")
        clause = code_list(value, "UTISOTO", 1);
    else if (name == "TS") {
        // This is one exact number, not a list or a range; only the first item is read.
        int n = 0;
        if (!bound_of(value, &n))
            return std::nullopt;
        return qv::format("((QVSEI1.TOSU)=%d)", n);
    } else if (name == "L")
        clause = race_class_sql("QVSEI1", wanted_bits(value, 9));
    else if (name == "TK") {
        // These conditions name runner columns, so this branch also adds the runner flag to
        // *flags. That flag makes the race search join the runner table; without the join the
        // statement would name a table it does not select from.
        std::vector<std::string> alternatives;
        unsigned bits = wanted_bits(value, 8);
        for (int n = 1; n <= 8; ++n)
            if (bits & (1u << n))
                alternatives.emplace_back(kIncidents[n]);
        clause = any_of(alternatives);
        *flags |= kRunnerFlag;
    } else {
        // The remaining keys are the lower payout bounds and RRR. Each payout group is found by
        // its lower name, and payout_clause fetches the upper bound itself.
        for (const PayoutGroup &g : kPayouts)
            if (name == g.lower)
                return payout_clause(g, command);
        return std::string(); // RRR: recognised, adds no condition
    }
    // Refusing is deliberate: if the clause were left out, the search would return races that the
    // condition was meant to exclude.
    if (clause.empty())
        return std::nullopt; // no value of the list in range: no valid condition
    return clause;
}

// The chosen races: date range (with places and race number), meeting range
// (with race number) or the runs of a graded race.
std::optional<std::string> first_clause(const SearchCommand &command)
{
    // The three ways to choose races are tried in a fixed order: TF, then KF, then N. The first
    // one present decides alone, and a command with none of them is refused at the end.
    if (const char *tf = command.find("TF")) {
        int from = 0, to = 0;
        if (!date_of(tf, &from) || !date_of(command.find("TT"), &to))
            return std::nullopt;
        std::string clause = qv::format("((QVSEI1.NEGAHI)>=%d AND (QVSEI1.NEGAHI)<=%d)", from, to);
        if (const char *p = command.find("P"))
            clause += " AND " + codes_with_open_top(p, "BASYOCD", 10, "((QVSEI1.%s)='%02d')", "10");
        if (const char *r = command.find("R")) {
            std::string race = race_number_clause(r);
            // A race number out of range refuses the command rather than widening the search to
            // all races.
            if (race.empty())
                return std::nullopt;
            clause += " AND " + race;
        }
        return clause;
    }
    if (const char *kf = command.find("KF")) {
        const char *kt = command.find("KT");
        // A meeting key is exactly ten digits: place (2), year (4), KAI (2) and KAISAI (2). at
        // below cuts it by these positions, so the length must be checked first.
        auto key = [](const char *k) { return k && std::strlen(k) == 10 && qv::all_digits(k, 10); };
        if (!key(kf) || !key(kt))
            return std::nullopt;
        auto at = [](const char *s, int off, int n) {
            // The view ends each part after n characters; without it leading_digits would read on
            // into the next part of the key.
            return qv::leading_digits(std::string_view(s + off, static_cast<std::size_t>(n)));
        };
        // "0520240308" gives place 5, year 2024, KAI 3 and KAISAI 8.
        int p = at(kf, 0, 2), y = at(kf, 2, 4), k = at(kf, 6, 2), d = at(kf, 8, 2);
        // The place of the upper key is not used. The race code bounds below come from KF, so the
        // range stays within KF's place and year.
        int y2 = at(kt, 2, 4), k2 = at(kt, 6, 2), d2 = at(kt, 8, 2);
        const char *joined = "Mid(QVSEI1.RACECD,3,4)+(QVSEI1.KAI)+(QVSEI1.KAISAI)";
        // For place 5 and year 2024 the race codes run from '052024010100' to '052024133199',
        // which covers all dates of the year. The second part then narrows this by year, KAI and
        // KAISAI joined into one value, such as 20240308.
        std::string clause =
            "(" +
            qv::format("(((QVSEI1.RACECD)>='%02d%d00' AND (QVSEI1.RACECD)<='%02d%d99') AND ", p, y * 10000 + 101, p,
                       y * 10000 + 1331) +
            qv::format("((%s>=%d%02d%02d) AND (%s<=%d%02d%02d) ))", joined, y, k, d, joined, y2, k2, d2);
        if (const char *r = command.find("R")) {
            std::string race = race_number_clause(r);
            if (race.empty())
                return std::nullopt;
            clause += " AND " + race;
        }
        return clause + ")";
    }
    if (const char *n = command.find("N")) {
        const char *g = command.find("G");
        // N needs G beside it, and only the first character of G is used.
        if (!g || !*g)
            return std::nullopt;
        void *codes = get_racename_list(n, static_cast<unsigned char>(g[0]), ' ');
        if (!codes)
            return std::nullopt;
        std::string in;
        const char *code = static_cast<const char *>(codes);
        // The step between codes is the record size, but only the twelve characters of the race
        // code are taken.
        for (int i = 0; i < get_rec_size(codes); ++i)
            in += (in.empty() ? "" : ",") +
                  qv::sql_literal(std::string_view(code + i * qv::base::rec::racecoderec::kSize, 12));
        // The list belongs to this function and is no longer needed once its codes have been
        // copied into the text.
        release_data(codes);
        // A graded race without runs selects nothing.
        return "((QVSEI1.RACECD) IN (" + (in.empty() ? std::string("''") : in) + "))";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> race_condition_text(const char *command, int *flags)
{
    SearchCommand items;
    if (!items.parse(command))
        return std::nullopt;
    // The choice of races is required and comes first in the text. A command without a valid one
    // is refused before *flags is written. Later, key_clause only adds bits, so the race bit has
    // to be set before the loop.
    std::optional<std::string> first = first_clause(items);
    if (!first)
        return std::nullopt;
    *flags = kRaceFlag;
    std::string text = "(" + *first;
    for (int i = 0; i < items.size(); ++i) {
        std::optional<std::string> clause = key_clause(items.name(i), items.value(i).data(), items, flags);
        // One bad item refuses the whole command, while an item with an empty clause is passed
        // over.
        if (!clause)
            return std::nullopt;
        if (!clause->empty())
            text += " AND " + *clause;
    }
    // TF 20240101, TT 20240131 and TS 16 give (((QVSEI1.NEGAHI)>=20240101 AND
    // (QVSEI1.NEGAHI)<=20240131) AND ((QVSEI1.TOSU)=16)). The outer parentheses keep the text one
    // unit when where_of adds to it with AND.
    return text + ")";
}

namespace {

using rm = qv::base::rec::racermrec;

// The runner columns of a runner condition search and their fields.
struct RunnerColumn {
    const char *column;
    qv::base::rec::Field field;
};
// runner_condition_search builds the select list and the field map from this table in one loop, so
// each selected column is paired with its field. A new column needs an entry only here. The
// QVHORSE entries come from a second table, which the join must supply.
const RunnerColumn kRunnerColumns[] = {
    {"QVSEI2.RACECD", rr::RACECD},     {"QVSEI2.UMACD", rr::UMACD},     {"QVSEI2.NE", rr::NE},
    {"QVSEI2.KAI", rr::KAI},           {"QVSEI2.KAISAI", rr::KAISAI},   {"QVSEI2.YOUBI", rr::YOUBI},
    {"QVSEI2.CYUTI", rr::CYUTI},       {"QVSEI2.IPNTOK", rr::IPNTOK},   {"QVSEI2.HIRSYO", rr::HIRSYO},
    {"QVSEI2.NSEIGEN", rr::NSEIGEN},   {"QVSEI2.JYONS", rr::JYONS},     {"QVSEI2.JYOKEN1", rr::JYOKEN1},
    {"QVSEI2.BABA", rr::BABA},         {"QVSEI2.JUKAIS", rr::JUKAIS},   {"QVSEI2.TOKU15", rr::TOKU15},
    {"QVSEI2.GRADE", rr::GRADE},       {"QVSEI2.SHIBADA", rr::SHIBADA}, {"QVSEI2.USA", rr::USA},
    {"QVSEI2.UTISOTO", rr::UTISOTO},   {"QVSEI2.COURSE", rr::COURSE},   {"QVSEI2.KYORI", rr::KYORI},
    {"QVSEI2.TOSU", rr::TOSU},         {"QVSEI2.TRITOS", rr::TRITOS},   {"QVSEI2.PACE", rr::PACE},
    {"QVSEI2.WAKBAN", rr::WAKBAN},     {"QVSEI2.UMABAN", rr::UMABAN},   {"QVSEI2.GATE", rr::GATE},
    {"QVSEI2.KBAMEI", rr::KBAMEI},     {"QVSEI2.UMAKICD", rr::UMAKICD}, {"QVSEI2.SEIBET", rr::SEIBET},
    {"QVSEI2.NENREI", rr::NENREI},     {"QVSEI2.BLINK", rr::BLINK},     {"QVSEI2.KINRYO", rr::KINRYO},
    {"QVSEI2.BATAI", rr::BATAI},       {"QVSEI2.ZOUGEN", rr::ZOUGEN},   {"QVSEI2.BKISYCD", rr::BKISYCD},
    {"QVSEI2.BKISYU", rr::BKISYU},     {"QVSEI2.BKYUSCD", rr::BKYUSCD}, {"QVSEI2.BKYUSYA", rr::BKYUSYA},
    {"QVSEI2.KYSYOZOK", rr::KYSYOZOK}, {"QVSEI2.RTMKMM", rr::RTMKMM},   {"QVSEI2.BYOSO", rr::BYOSO},
    {"QVSEI2.YOSO", rr::YOSO},         {"QVSEI2.TKYAJIR", rr::TKYAJIR}, {"QVSEI2.NINKI", rr::NINKI},
    {"QVSEI2.ODDS", rr::ODDS},         {"QVSEI2.CYAKJUN", rr::CYAKJUN}, {"QVSEI2.CYAKFUK", rr::CYAKFUK},
    {"QVSEI2.NYUCYAK", rr::NYUCYAK},   {"QVSEI2.TKESIF", rr::TKESIF},   {"QVSEI2.SPSISU", rr::SPSISU},
    {"QVSEI2.RECNIN", rr::RECNIN},     {"QVSEI2.KTIME", rr::KTIME},     {"QVSEI2.CYAKUS1", rr::CYAKUS1},
    {"QVSEI2.CYAKUS2", rr::CYAKUS2},   {"QVSEI2.TIMESA", rr::TIMESA},   {"QVSEI2.UZENH3", rr::UZENH3},
    {"QVSEI2.UKOUH3", rr::UKOUH3},     {"QVSEI2.TUKA1", rr::TUKA1},     {"QVSEI2.TUKA2", rr::TUKA2},
    {"QVSEI2.TUKA3", rr::TUKA3},       {"QVSEI2.TUKA4", rr::TUKA4},     {"QVSEI2.ITID4", rr::ITID4},
    {"QVSEI2.SYUBOCD", rr::SYUBOCD},   {"QVHORSE.FNAME", rr::FNAME},    {"QVHORSE.MFCODE", rr::MFCODE},
    {"QVHORSE.MFNAME", rr::MFNAME},
};

// The FROM and WHERE texts of a condition search with the own flag, joined
// for the selected columns.
struct Where {
    // from starts with a blank because it is placed directly after the word FROM; where holds only
    // the condition, without the word WHERE.
    std::string from, where;
};
Where where_of(const _tagSCMD *block, int own, bool always_joined, std::string_view columns, JoinRows rows)
{
    const int flags = scmd_flags(block);
    const std::string text = scmd_text(block);
    Where w;
    std::string year = make_year_clause(own, flags);
    w.where = text;
    // Either part may be empty, so AND is written only between two texts that are really there.
    if (!text.empty() && !year.empty())
        w.where += " AND ";
    w.where += year;
    // The join is chosen from the condition and the column list together, so that the tables named
    // in either can be included. A race search whose flags hold only the race bit needs no join
    // and reads QVSEI1 alone.
    w.from = always_joined || (flags & ~own) != 0 ? search_join_for(w.where + " " + std::string(columns), flags, rows)
                                                  : std::string(" QVSEI1");
    return w;
}

// Sorts fixed-size records by a key, through an index, and writes them back
// in that order.
template <class Less> bool sort_records(void *block, int size, Less less)
{
    int n = get_rec_size(block);
    char *p = static_cast<char *>(block);
    // The record size is known only at run time, so positions are sorted instead of records.
    // Afterwards order[i] tells which old record belongs in place i: 2, 0, 1 puts the third record
    // first.
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // Records that compare as equal keep the order in which they were read.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return less(p + static_cast<std::size_t>(a) * size, p + static_cast<std::size_t>(b) * size);
    });
    // The records are written back from a copy, since writing in place would overwrite records
    // that are still to be moved.
    std::vector<char> copy(p, p + static_cast<std::size_t>(n) * size);
    for (int i = 0; i < n; ++i)
        std::memcpy(p + static_cast<std::size_t>(i) * size,
                    copy.data() + static_cast<std::size_t>(order[static_cast<std::size_t>(i)]) * size,
                    static_cast<std::size_t>(size));
    return true;
}

// The fields are compared as bytes, which gives numeric order for digits of fixed width such as
// dates and race numbers.
int compare(qv::ConstRecord a, qv::ConstRecord b, qv::Field f) { return a.bytes(f).compare(b.bytes(f)); }

void *race_condition_search(const _tagSCMD *block)
{
    const int flags = scmd_flags(block);
    // A block that carries a flag besides the race bit but no condition text finds nothing,
    // instead of running the join without a condition.
    if ((flags & ~kRaceFlag) != 0 && !*scmd_text(block))
        return alloc_data(rm::kSize, 0);
    // The 4 here and in read_counted_rows below has to stay the same, and the selected columns
    // have to agree with maps::kRaceResultColumns, which places them in the record.
    const std::string columns = qualified_columns(4, "QVSEI1");
    if (columns.empty())
        return nullptr;
    Where w = where_of(block, kRaceFlag, false, columns, JoinRows::distinct);
    // A runner row of the join without its race has no race code: not a race.
    std::string where = " WHERE " + (w.where.empty() ? std::string() : w.where + " AND ") + "QVSEI1.RACECD IS NOT NULL";
    show_SCP_message("成績検索中", 0, 0);
    // The scope covers both statements, so that the count and the rows read by it belong to the
    // same state of the data.
    qv::ReadScope snapshot;
    // The join delivers a race once for each matching runner: three runners that meet a TK
    // condition would count their race three times. DISTINCT inside the subquery counts it once.
    const std::string count_sql = "SELECT COUNT(*) FROM (SELECT DISTINCT QVSEI1.RACECD FROM" + w.from + where + ")";
    int count = QVB_reccnt_direct(count_sql.c_str());
    // A negative count is a failure and gives null; zero is a valid answer and gives an empty
    // block.
    if (count < 0)
        return nullptr;
    if (count == 0)
        return alloc_data(rm::kSize, 0);
    show_SCP_message("成績検索中", count, 0);
    // FROM follows the column list with no blank added, so the text from qualified_columns has to
    // end with its own separator.
    void *races = read_counted_rows("SELECT DISTINCT " + columns + "FROM" + w.from + where, 4, rm::kSize,
                                    maps::kRaceResultColumns.data(),
                                    static_cast<int>(std::size(maps::kRaceResultColumns)), count);
    if (!races)
        return nullptr;
    // Date ascending, then place and race number descending.
    sort_records(races, rm::kSize, [](const char *a, const char *b) {
        qv::ConstRecord x = qv::ConstRecord(a).inner<qv::RaceCode>(rm::RACECD);
        qv::ConstRecord y = qv::ConstRecord(b).inner<qv::RaceCode>(rm::RACECD);
        if (int c = compare(x, y, qv::RaceCode::DATE))
            return c < 0;
        if (int c = compare(x, y, qv::RaceCode::PLACE))
            return c > 0;
        return compare(x, y, qv::RaceCode::RACE) > 0;
    });
    return races;
}

// The runner rows of a block: the block of records, or (rows false) only
// their number in *count.
void *runner_condition_search(const _tagSCMD *block, bool rows, int *count)
{
    *count = 0;
    // An empty condition would select the whole runner table, so it is answered with no rows and a
    // count of 0.
    if (!*scmd_text(block))
        return rows ? alloc_data(rr::kSize, 0) : nullptr;
    std::string columns;
    std::vector<qv::Field> map;
    for (const RunnerColumn &c : kRunnerColumns) {
        columns += (columns.empty() ? "" : ",") + std::string(c.column);
        map.push_back(c.field);
    }
    qv::ReadScope snapshot;
    // The count joins what the condition reads; the rows also what they show.
    Where counted = where_of(block, kRunnerFlag, true, "", JoinRows::all);
    std::string where = counted.where.empty() ? std::string() : " WHERE " + counted.where;
    show_SCP_message("戦歴検索中", 0, 0);
    *count = QVB_reccnt_direct(("SELECT count(*) FROM" + counted.from + where).c_str());
    // A negative count gives null in both modes. Otherwise a pure count returns null and the
    // caller reads *count, while a row search without matches returns an empty block.
    if (!rows || *count <= 0)
        return *count < 0 ? nullptr : rows ? alloc_data(rr::kSize, 0) : nullptr;
    const int n = *count;
    show_SCP_message("戦歴検索中", n, 0);
    // Only the FROM text of this second call is used; the condition is the same as in the count.
    // The wider join must not change the number of rows, because n was counted over the smaller
    // one.
    Where w = where_of(block, kRunnerFlag, true, columns, JoinRows::all);
    void *runners = read_counted_rows("SELECT " + columns + " FROM" + w.from + where, 8, rr::kSize, map.data(),
                                      static_cast<int>(map.size()), n);
    if (!runners)
        return nullptr;
    // Date and race code ascending, horse number descending.
    sort_records(runners, rr::kSize, [](const char *a, const char *b) {
        qv::ConstRecord x(a), y(b);
        // The date has to be compared on its own first because the race code begins with the
        // place. As plain text, "0120240602" would sort before "0520240601" although it is a day
        // later.
        if (int c = compare(x.inner<qv::RaceCode>(rr::RACECD), y.inner<qv::RaceCode>(rr::RACECD), qv::RaceCode::DATE))
            return c < 0;
        // With equal dates the whole race code decides by place and then by race number.
        if (int c = compare(x, y, rr::RACECD))
            return c < 0;
        return compare(x, y, rr::UMABAN) > 0;
    });
    return runners;
}

} // namespace

} // namespace qv::base

using namespace qv::base;

extern "C" {

// The result carries the flags and the SQL condition together. get_race2cmd_sp1 and
// get_race2cmd_sp2 take it as their condition and read both back from it. A refused command gives
// null.
_tagSCMD *conv_racecmd(const char *command)
{
    return no_throw(
        [&]() -> _tagSCMD * {
            int flags = 0;
            std::optional<std::string> text = race_condition_text(command, &flags);
            if (!text)
                return nullptr;
            return make_scmd(flags, *text, static_cast<int>(text->size()) + 8);
        },
        nullptr);
}

void *get_race2cmd_sp1(const _tagSCMD *condition)
{
    if (!condition)
        return nullptr;
    return no_throw([&] { return race_condition_search(condition); }, nullptr);
}

void *get_race2cmd_sp2(const _tagSCMD *condition, int rows)
{
    // The failure value follows the mode: null where a block is expected, -1 where a number is
    // expected.
    if (!condition)
        return rows ? nullptr : reinterpret_cast<void *>(static_cast<std::intptr_t>(-1));
    int count = 0;
    void *block = no_throw([&] { return runner_condition_search(condition, rows != 0, &count); }, nullptr);
    if (rows)
        return block;
    // With rows 0 the pointer returned is the count itself, cast to a pointer. The caller must
    // turn it back into an integer and must neither read through it nor release it. A negative
    // count means that the counting failed.
    return reinterpret_cast<void *>(static_cast<std::intptr_t>(count));
}

void *get_race22cmd(const char *text)
{
    if (!text)
        return nullptr;
    std::string_view all(text);
    // The text before the first "&&" is the query specification and the rest is the class filter.
    // Without "&&" the whole text is the specification and the filter is empty.
    std::size_t split = all.find("&&");
    std::string spec(all.substr(0, split));
    std::string filter(split == std::string_view::npos ? std::string_view() : all.substr(split + 2));
    // Longer texts are refused as a whole, not cut, since a cut specification could select other
    // runs.
    if (spec.size() > 1023 || filter.size() > 499)
        return nullptr;
    if (!spec.empty() && spec.back() == '&')
        spec.pop_back();
    void *block = fetch_runner_results(spec, QVB_QUERY_RUNNER_RESULT, 0);
    // A failure and an empty result both go back unchanged, as there is nothing to filter.
    if (!block || get_rec_size(block) == 0)
        return block;
    SearchCommand items;
    // A filter that cannot be parsed counts as no filter, so the runs are returned in full.
    if (!items.parse(filter.c_str()))
        return block;
    bool by_class = false, by_age = false;
    unsigned classes = 0, ages = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (items.name(i) == "L") {
            // The flag is set even when no listed number is from 1 to 9. classes then stays 0 and
            // no run passes, unlike in key_clause, which refuses such a list.
            by_class = true;
            for (std::string_view e : value_items(items.value(i)))
                if (int n = qv::leading_digits(e); n >= 1 && n <= 9)
                    classes |= 1u << n;
        } else if (items.name(i) == "A") {
            by_age = true;
            for (std::string_view e : value_items(items.value(i)))
                if (int n = qv::leading_digits(e); n >= 1 && n <= 4)
                    ages |= 1u << n;
        }
    }
    using Runner = std::array<char, rr::kSize>;
    // Treating the block as an array of record-sized elements lets the partition below move whole
    // records inside it.
    auto *runners = static_cast<Runner *>(block);
    int count = get_rec_size(block);
    auto passes = [&](const Runner &r) {
        qv::ConstRecord p(r.data());
        // L with 3 and 5 gives 8 + 32 = 40, so a class 5 race passes because 40 & 32 is not 0.
        // Class 0, a race without a class, tests bit 0, which is not set above, so such runs drop
        // out whenever L is given.
        if (by_class && !(classes & (1u << race_class_number(p.at(rr::JYOKEN1), p.byte(rr::GRADE)))))
            return false;
        if (by_age && !(ages & (1u << race_age_class_number(p.byte(rr::JYONS), p.byte(rr::NSEIGEN)))))
            return false;
        return true;
    };
    // Passing runs keep their order.
    Runner *end = std::stable_partition(runners, runners + count, passes);
    int kept = static_cast<int>(end - runners);
    // The block is cut only when some run was dropped. The caller gets the pointer from cut_block
    // in that case and must not rely on the old one.
    return kept < count ? cut_block(block, rr::kSize, kept) : block;
}

int convert_racecode(char *code, const char *key)
{
    if (!code)
        return 0;
    // The result is cleared first, so each later failure leaves an empty text. The buffer needs
    // room for 13 characters: twelve digits and the terminator written on success.
    std::memset(code, 0, 12);
    if (!key || !qv::digits_at(key, 12))
        return 0;
    return no_throw(
        [&] {
            // The key's parts go in as bound values, never as SQL text: the
            // place and year begin the race code.
            using qv::MeetingKey;
            qv::ConstRecord k(key);
            bool failed = false;
            // For place 05 and year 2024 the pattern is "052024%". KAI, KAISAI and RACE then pick
            // the race within that year, which gives the date part that the older key lacks.
            qv::StatementPtr statement =
                run_sql("select RACECD from QVSEI1 where RACECD Like ? AND KAI = ? AND KAISAI = ? AND RACE = ?",
                        {std::string(k.bytes(MeetingKey::PLACE)).append(k.bytes(MeetingKey::YEAR)) + "%",
                         std::string(k.bytes(MeetingKey::KAI)), std::string(k.bytes(MeetingKey::KAISAI)),
                         std::string(k.bytes(MeetingKey::RACE))},
                        &failed);
            if (!statement)
                return 0;
            char value[16] = {};
            // Only one value is read, and it is checked as a race code before it is copied, so the
            // caller's buffer receives a valid code or stays cleared.
            if (QVB_sqlgetdata(statement.get(), 1, value, sizeof value) < 0 || !valid_race_code(value))
                return 0;
            std::memcpy(code, value, 12);
            code[12] = '\0';
            return 1;
        },
        0);
}

} // extern "C"
