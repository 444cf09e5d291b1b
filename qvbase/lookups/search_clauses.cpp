// The clause texts the condition builders share: AND/OR and wildcard
// conversion, the joins and the year clause with the search start years,
// the query-specification items of value lists, the name, choice and rate
// clauses.
#include "qvbase/lookups/search_internal.h"
#include "qvbase/state.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv::base {

namespace {

// The group markers of item k of n alternatives: G1 opens the group or
// continues it, G2 closes it, G3 does both for an item written as one
// fragment. A single item needs none.
struct Markers {
    const char *g1, *g2, *g3;
};
// For three alternatives, g1 runs "(", "O", "O", g2 runs "", "", ")" and g3 runs "(", "O", "O)".
// The caller must pass k in 0 to n - 1, with n counting only the items it really writes, or the
// group stays open.
Markers markers(int k, int n)
{
    if (n <= 1)
        return {"", "", ""};
    bool first = k == 0, last = k == n - 1;
    return {first ? "(" : "O", last ? ")" : "", first ? "(" : last ? "O)" : "O"};
}

// Empty items are dropped before anything is counted. Were they skipped while writing, the item
// carrying the opening or closing marker could be lost. The views point into the caller's list,
// which must outlive them.
std::vector<std::string_view> nonempty_items(std::string_view list)
{
    std::vector<std::string_view> items;
    for (std::string_view item : value_items(list))
        if (!item.empty())
            items.push_back(item);
    return items;
}

} // namespace

// ---- Clause texts -----------------------------------------------------------------------------

std::string conv_andor(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    bool quoted = false; // inside a literal: a doubled quote toggles twice
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A two-byte character is copied whole because its second byte may have the value of "|"
        // and would otherwise become an OR. The test of the second byte keeps a stray lead byte
        // from swallowing a quote, which would upset the quoted state for the rest of the text.
        if (qv::cp932_is_lead(c) && i + 1 < text.size() &&
            qv::cp932_is_trail(static_cast<unsigned char>(text[i + 1]))) {
            out += text.substr(i, 2);
            ++i;
        } else if (c == '\'') {
            quoted = !quoted;
            out += '\'';
        } else if (!quoted && c == '&') {
            out += " AND ";
        } else if (!quoted && c == '|') {
            out += " OR ";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Works in place, since each replacement is one byte for one byte. Where typed text must also be
// escaped, like_text has to run first, or the "%" and "_" made here would be bracketed as
// literals.
void conv_wildcard(std::string &text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // The byte after a lead byte is passed over unexamined; a lead byte at the very end just
        // ends the loop.
        if (qv::cp932_is_lead(c)) {
            ++i;
        } else if (c == '*') {
            text[i] = '%';
        } else if (c == '?') {
            text[i] = '_';
        }
    }
}

// Brackets the characters that Like treats as special, so "50%" becomes "50[%]" and matches a real
// percent sign. "*" and "?" stay as typed, which lets conv_wildcard turn them into wildcards
// afterwards.
std::string like_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // The second byte of a pair may equal "[" or "_"; bracketing it would tear the character
        // apart.
        if (qv::cp932_is_lead(c) && i + 1 < text.size()) {
            out += text.substr(i, 2);
            ++i;
        } else if (c == '%' || c == '_' || c == '[') {
            out += '[';
            out += static_cast<char>(c);
            out += ']';
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The direction of each join keeps all rows of QVSEI2: it stands on the right of the RIGHT JOINs
// and on the left of the LEFT JOINs. A run without a jockey, horse or other partner row stays in
// the result with nulls there.
const char *get_search_join()
{
    return " ((QVSIRE RIGHT JOIN (QVHORSE RIGHT JOIN ((QVJOCKEY RIGHT JOIN (QVSEI1 RIGHT JOIN "
           "QVSEI2 ON QVSEI1.RACECD = QVSEI2.RACECD) ON QVJOCKEY.BKISYCD = QVSEI2.BKISYCD) LEFT "
           "JOIN QVSTABLE ON QVSEI2.BKYUSCD = QVSTABLE.BKYUSCD) ON QVHORSE.UMACD = QVSEI2.UMACD) "
           "ON QVSIRE.SYUBOCD = QVSEI2.SYUBOCD) LEFT JOIN QVSEI1GCODE ON QVSEI1.RACECD = "
           "QVSEI1GCODE.RACECD) LEFT JOIN QVSEI1KEIKA ON QVSEI1.RACECD = QVSEI1KEIKA.RACECD";
}

namespace {

// The tables of search_join_sql after QVSEI2, in its order, with their joins
// and the flag of the conditions on them (0: none names it by flag).
struct JoinedTable {
    const char *name;
    const char *join;
    int flag;
};
// The order matters twice. The last two joins refer to QVSEI1, which must come before them, and
// search_join_for addresses the first, sixth and seventh rows by position.
const JoinedTable kJoinedTables[] = {
    {"QVSEI1", " LEFT JOIN QVSEI1 ON QVSEI1.RACECD = QVSEI2.RACECD", qv::base::rec::scmd::kRace},
    {"QVJOCKEY", " LEFT JOIN QVJOCKEY ON QVJOCKEY.BKISYCD = QVSEI2.BKISYCD", qv::base::rec::scmd::kJockey},
    {"QVSTABLE", " LEFT JOIN QVSTABLE ON QVSEI2.BKYUSCD = QVSTABLE.BKYUSCD", qv::base::rec::scmd::kStable},
    {"QVHORSE", " LEFT JOIN QVHORSE ON QVHORSE.UMACD = QVSEI2.UMACD", qv::base::rec::scmd::kHorse},
    {"QVSIRE", " LEFT JOIN QVSIRE ON QVSIRE.SYUBOCD = QVSEI2.SYUBOCD", qv::base::rec::scmd::kSire},
    {"QVSEI1GCODE", " LEFT JOIN QVSEI1GCODE ON QVSEI1.RACECD = QVSEI1GCODE.RACECD", 0},
    {"QVSEI1KEIKA", " LEFT JOIN QVSEI1KEIKA ON QVSEI1.RACECD = QVSEI1KEIKA.RACECD", 0},
};
// Index of QVSEI1GCODE in kJoinedTables; the row after it is QVSEI1KEIKA. It must move with the
// table.
constexpr std::size_t kGradeCodes = 5;

// Finds the table used as a qualifier, that is, as a whole name followed by a dot.
// "QVSEI1GCODE.RACECD" does not count as QVSEI1, because "G" and not a dot follows. The comparison
// is case-sensitive, and a name inside a quoted literal also counts, which only adds a join.
bool names_table(std::string_view text, std::string_view table)
{
    for (std::size_t at = text.find(table); at != std::string_view::npos; at = text.find(table, at + 1)) {
        bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        if (starts && at + table.size() < text.size() && text[at + table.size()] == '.')
            return true;
    }
    return false;
}

} // namespace

const char *search_join_sql()
{
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid and the caller must not free it.
    static const std::string all = [] {
        std::string from = " QVSEI2";
        for (const JoinedTable &t : kJoinedTables)
            from += t.join;
        return from;
    }();
    return all.c_str();
}

// Joins only what the conditions need. A LEFT JOIN never drops a run, so an unused table can be
// left out unless its join multiplies rows; the graded codes are checked for that when the caller
// wants all rows. The text must qualify its columns with table names, or a needed table goes
// unnoticed unless its flag is set.
std::string search_join_for(std::string_view text, int flags, JoinRows rows)
{
    bool joined[std::size(kJoinedTables)] = {};
    for (std::size_t i = 0; i < std::size(kJoinedTables); ++i)
        joined[i] = (flags & kJoinedTables[i].flag) != 0 || names_table(text, kJoinedTables[i].name);
    // A race with several graded codes gives its runs once per code: a count
    // over the whole join counts them so.
    if (!joined[kGradeCodes] && rows == JoinRows::all &&
        QVB_reccnt_direct("SELECT COUNT(*) FROM (SELECT 1 FROM QVSEI1GCODE INNER JOIN QVSEI1 ON QVSEI1.RACECD = "
                          "QVSEI1GCODE.RACECD GROUP BY QVSEI1GCODE.RACECD HAVING COUNT(*) > 1 LIMIT 1)") != 0)
        joined[kGradeCodes] = true;
    // The graded codes and the running data are joined through the race.
    if (joined[kGradeCodes] || joined[kGradeCodes + 1])
        joined[0] = true;
    // Appending in table order puts QVSEI1 ahead of the two tables joined through it.
    std::string from = " QVSEI2";
    for (std::size_t i = 0; i < std::size(kJoinedTables); ++i)
        if (joined[i])
            from += kJoinedTables[i].join;
    return from;
}

std::string make_year_clause(int own, int flags)
{
    // No clause is made when the flags name nothing beyond the caller's own tables, or when race
    // conditions are among them.
    if ((flags & ~own) == 0 || (flags & qv::base::rec::scmd::kRace))
        return {};
    using qv::base::rec::scmd;
    // The start year of entity i (get_search_min_year) belongs to its flag.
    constexpr int kEntityFlags[4] = {scmd::kHorse, scmd::kSire, scmd::kJockey, scmd::kStable};
    // The latest start year among the flagged entities wins. With a first year of 1990, horses
    // from 2005 and sires from 2010, the range starts at 2010.
    int first = get_1st_year();
    for (int i = 0; i < 4; ++i)
        if (flags & kEntityFlags[i])
            first = std::max(first, get_search_min_year(i));
    int last = get_last_year();
    // The dates are compared as eight-digit numbers: 2010 and 2023 give 20100101 to 20231231, both
    // ends included.
    return qv::format(" ((QVSEI2.NEGAHI)>=%d0101 AND (QVSEI2.NEGAHI)<=%d1231)", first, last);
}

// Empty items are kept, so positions in the list hold: "a::b" gives "a", "" and "b", and an empty
// list gives one empty item. The views are valid only as long as the list's characters.
std::vector<std::string_view> value_items(std::string_view list)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (;;) {
        std::size_t colon = list.find(':', start);
        items.push_back(list.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    return items;
}

// Appends one query item per alternative, two for a range. For name x and integer values,
// "1200-1600:2000+" gives "x+>>I((=1200&x+<<I)=1600&" and then "x+>>IO)=2000&". The range has its
// own inner parentheses so that its two bounds stay together among the alternatives.
void make_range_items(std::string_view list, std::string_view name, bool integer, std::string &destination)
{
    std::vector<std::string_view> items = nonempty_items(list);
    int n = static_cast<int>(items.size());
    const std::string nm(name);
    const char *i_flag = integer ? "I" : "";
    for (int k = 0; k < n; ++k) {
        std::string_view item = items[static_cast<std::size_t>(k)];
        Markers m = markers(k, n);
        std::size_t op = item.find_first_of("-+");
        if (op != std::string_view::npos && item[op] == '-') {
            destination += nm + "+>>" + i_flag + m.g1 + "(=" + std::string(item.substr(0, op)) + "&" + nm + "+<<" +
                           i_flag + ")" + m.g2 + "=" + std::string(item.substr(op + 1)) + "&";
        } else if (op != std::string_view::npos) {
            // Cuts off the last character as the plus sign, so the plus must end the item.
            destination += nm + "+>>" + i_flag + m.g3 + "=" + std::string(item.substr(0, item.size() - 1)) + "&";
        } else if (integer) {
            // Here the "I" stands between "O" and the closing parenthesis, an order the shared
            // markers cannot give, so the operators are spelled out.
            const char *ops = n <= 1 ? "+I" : k == 0 ? "+I(" : k == n - 1 ? "+OI)" : "+OI";
            destination += nm + ops + "=" + std::string(item) + "&";
        } else {
            const char *ops = n <= 1 ? "" : k == 0 ? "+(" : k == n - 1 ? "+O)" : "+O";
            destination += nm + ops + "=" + std::string(item) + "&";
        }
    }
}

// Turns ages into limits on the birth value. A higher age means an earlier birth, so the lower age
// sets the upper limit. Modes other than 2 count the birth year as age 1: in 2024, age 3 means
// 2022. Mode 2 counts completed years up to today.
void make_age_items(std::string_view list, std::string_view name, int mode, std::string &destination)
{
    const int y = get_year(), mo = get_month(), d = get_day();
    std::vector<std::string_view> items = nonempty_items(list);
    int n = static_cast<int>(items.size());
    const std::string nm(name);
    // Today's month and day in another year. On 29 February this can be a date that does not
    // exist, which does no harm because it serves only as a number to compare with.
    auto date = [&](int year) { return qv::format("%04d%02d%02d", year, mo, d); };
    for (int k = 0; k < n; ++k) {
        std::string_view item = items[static_cast<std::size_t>(k)];
        Markers m = markers(k, n);
        // Relies on to_int stopping at the sign, so that "3-5" gives 3.
        int a = qv::to_int(item);
        std::size_t op = item.find_first_of("-+");
        bool range = op != std::string_view::npos && item[op] == '-' && op > 0;
        bool open = op != std::string_view::npos && item[op] == '+';
        // A plain age becomes a range from itself to itself, which lets mode 2 treat both alike.
        int b = range ? qv::to_int(item.substr(op + 1)) : a;
        std::string upper, lower;
        // On 10 May 2024, age 3 means born up to 20210510 and after 20200510. The second limit is
        // exclusive, because a horse born on that day is already 4.
        if (mode == 2) {
            if (open) {
                destination += nm + "+<<I" + m.g3 + "=" + date(y - a) + "&";
                continue;
            }
            destination +=
                nm + "+<<I" + m.g1 + "(=" + date(y - a) + "&" + nm + "+>I)" + m.g2 + "=" + date(y - b - 1) + "&";
        } else if (range) {
            // Mode 0 compares eight-digit dates, and the endings 9999 and 0000 enclose every day
            // of a year. In 2024, ages 3 to 5 give 20229999 down to 20200000.
            upper = mode == 0 ? qv::format("%04d9999", y - a + 1) : qv::format("%04d", y - a + 1);
            lower = mode == 0 ? qv::format("%04d0000", y - b + 1) : qv::format("%04d", y - b + 1);
            destination += nm + "+<<I" + m.g1 + "(=" + upper + "&" + nm + "+>>I)" + m.g2 + "=" + lower + "&";
        } else if (open) {
            upper = mode == 0 ? qv::format("%04d9999", y - a + 1) : qv::format("%04d", y - a + 1);
            destination += nm + "+<<I" + m.g3 + "=" + upper + "&";
        } else {
            // In mode 0 the four-digit year is only the beginning of the eight-digit value, hence
            // "+F" instead of a numeric comparison.
            destination += nm + (mode == 0 ? "+F" : "+I") + m.g3 + "=" + qv::format("%04d", y - a + 1) + "&";
        }
    }
}

// An item starting with "2" tests hirsyo alone; any other needs hirsyo 0 and its own shibada
// value. "0:2" gives "hirsyo+((=0&shibada+)=0&hirsyo+O)=1&".
void make_surface_items(std::string_view list, std::string &destination)
{
    std::vector<std::string_view> items = nonempty_items(list);
    int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) {
        std::string_view item = items[static_cast<std::size_t>(k)];
        bool first = k == 0, last = k == n - 1;
        if (item.front() == '2') {
            const char *ops = n <= 1 ? "" : first ? "+(" : last ? "+O)" : "+O";
            destination += std::string("hirsyo") + ops + "=1&";
        } else {
            // The second parenthesis holds the hirsyo and shibada pair together; when the pair
            // comes last, "+))" closes both it and the whole group.
            const char *open = n <= 1 ? "" : first ? "+((" : "+O(";
            const char *close = n <= 1 ? "" : first ? "+)" : last ? "+))" : "+)";
            destination += std::string("hirsyo") + open + "=0&shibada" + close + "=" + std::string(item) + "&";
        }
    }
}

void make_name_item(std::string_view value, std::string_view name, std::string &destination)
{
    destination += std::string(name) + "=" + std::string(value) + "&";
}

void make_match_item(std::string_view value, std::string_view name, int mode, std::string &destination)
{
    // The Like forms match the typed text literally, but for * and ? in mode 4.
    std::string v = mode == 3 ? std::string(value) : like_text(value);
    const char *ops = "+F=";
    if (mode == 2)
        ops = "+R=";
    else if (mode == 3)
        ops = "=";
    else if (mode == 4) {
        // The conversion follows the escaping, so "50%*" becomes "50[%]%": the typed percent stays
        // literal and the star matches anything.
        ops = "+W=";
        conv_wildcard(v);
    }
    destination += std::string(name) + ops + v + "&";
}

// Reads only the first item of the list and takes its last character as the operator: "30+" gives
// ">=" and 30. An empty item means equal to 0.
Comparison parse_comparison(std::string_view value)
{
    std::string_view first = value.substr(0, value.find(':'));
    if (first.empty())
        return {"=", 0};
    const char *op = "=";
    switch (first.back()) {
    case '!': op = "<>"; break;
    case '>': op = ">"; break;
    case '+': op = ">="; break;
    case '<': op = "<"; break;
    case '-': op = "<="; break;
    default: break;
    }
    // The last character is dropped even when it is not a listed operator, so the number must
    // always be followed by one.
    return {op, qv::to_int(first.substr(0, first.size() - 1))};
}

// The opening must already hold the unclosed parenthesis that each branch closes. The "%" is added
// after escaping and so remains a wildcard: mode 2 matches names ending in the text, the default
// those beginning with it.
std::string name_clause(std::string_view opening, std::string_view name, int mode)
{
    std::string text = mode == 3 ? std::string(name) : like_text(name);
    std::string out(opening);
    switch (mode) {
    case 2: out += " Like " + qv::sql_literal("%" + text) + ")"; break;
    case 3: out += " = " + qv::sql_literal(text) + ")"; break;
    case 4:
        conv_wildcard(text);
        out += " Like " + qv::sql_literal(text) + ")";
        break;
    default: out += " Like " + qv::sql_literal(text + "%") + ")"; break;
    }
    return out;
}

// The result is indexed by code, so duplicates fall together and the order of the list is lost.
// "1:3:12" with min 1, max 8 and cap 8 sets 1, 3 and 8. A cap must not exceed max, since it is
// used as an index unchecked.
std::vector<bool> choice_codes(std::string_view list, int min, int max, int cap)
{
    std::vector<bool> codes(static_cast<std::size_t>(max + 1), false);
    for (std::string_view item : value_items(list)) {
        if (!qv::all_digits(item.substr(0, 1)))
            continue;
        int code = qv::to_int(item);
        if (code > max) {
            // A negative cap means codes above max are ignored instead of being gathered under one
            // code.
            if (cap < 0)
                continue;
            code = cap;
        }
        if (code >= min)
            codes[static_cast<std::size_t>(code)] = true;
    }
    return codes;
}

// Writes the alternatives in rising code order with the "|" that conv_andor turns into OR: codes 1
// and 3 give "(A|B)". With no code set the result is "()", so at least one is needed for a usable
// condition.
std::string choice_clause(const std::vector<bool> &codes, const std::function<std::string(int code)> &alternative)
{
    std::string alternatives;
    for (std::size_t code = 0; code < codes.size(); ++code)
        if (codes[code])
            alternatives += "|" + alternative(static_cast<int>(code));
    if (!alternatives.empty())
        alternatives.erase(0, 1);
    return "(" + alternatives + ")";
}

// Cuts one fixed-width number out of a text column; start counts from 1. Blanks before the start
// position bring column name and number to field characters: a five-letter column, start 4 and
// field 8 get two blanks. A longer name gets none.
std::string count_term(std::string_view table, std::string_view column, int start, int width, int field)
{
    std::string number = std::to_string(start);
    int pad = field - static_cast<int>(column.size() + number.size());
    return "CLng(Mid(" + std::string(table) + "." + std::string(column) + "," +
           std::string(static_cast<std::size_t>(pad > 0 ? pad : 0), ' ') + number + ", " + std::to_string(width) + "))";
}

RateTexts rate_texts(std::string_view table, std::initializer_list<const char *> columns, int width, int field)
{
    auto term = [&](const char *column, int place) {
        // Place p occupies width characters from (p - 1) * width + 1, so with width 3 the third
        // place starts at 7.
        return count_term(table, column, (place - 1) * width + 1, width, field);
    };
    RateTexts t;
    // Each sum covers one place alone, added over all columns; rate_clause combines them into
    // first, first two or first three.
    for (int place = 1; place <= 3; ++place) {
        std::string &sum = t.sums[place - 1];
        sum = "(";
        for (const char *column : columns)
            sum += (sum.size() > 1 ? "+" : "") + term(column, place);
        sum += ")";
    }
    // The denominator adds all four slots of every column, one more than the sums use.
    t.denominator = "(";
    for (const char *column : columns)
        for (int place = 1; place <= 4; ++place)
            t.denominator += (t.denominator.size() > 1 ? "+" : "") + term(column, place);
    // The tiny addend keeps a row with all counts zero from dividing by zero; its rate comes out
    // as 0.
    t.denominator += "+0.0000001)";
    return t;
}

// The rate is a percentage of the first k sums, so the array must hold at least k. The closing "0"
// takes up the last "+": k = 2 gives "((S1+S2+0)*100)".
std::string rate_clause(const std::string *sums, int k, const std::string &denominator, const Comparison &c,
                        bool rounded)
{
    std::string numerator = "((";
    for (int i = 0; i < k; ++i)
        numerator += sums[i] + "+";
    numerator += "0)*100)";
    std::string tail = std::string(c.op) + std::to_string(c.number) + ")";
    // Half is added before CLng, so the threshold is compared with a whole percentage instead of
    // the exact quotient.
    if (rounded)
        return "(CLng((" + numerator + "/(" + denominator + ")+0.5))" + tail;
    return "((" + numerator + "/(" + denominator + "))" + tail;
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

void set_search_min_year(int index, int year)
{
    if (index < 0 || index > 3)
        return;
    // The upper limit is applied last, so the last year wins should the two limits ever cross.
    year = std::max(year, get_1st_year());
    year = std::min(year, get_last_year());
    qv::base::state().min_years[index] = year;
}

int get_search_min_year(int index)
{
    if (index < 0 || index > 3)
        return get_1st_year();
    // A year never set reads as the last year, which makes make_year_clause search that year alone
    // for a flagged entity.
    return qv::base::state().min_years[index] > 0 ? qv::base::state().min_years[index] : get_last_year();
}

} // extern "C"
