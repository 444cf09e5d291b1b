// The machinery of the entity searches: search commands, search-condition
// blocks and add_cmd, the join and year clauses with the search start years,
// the query-specification items of value lists, the clause texts the
// condition builders share, the condition-search frame and the in-memory
// filter.
//
// The search start years are the only process-wide state of this file.
#include "search_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv::base {

namespace {

// Turns search commands into SQL condition blocks and runs them as record searches. A command is
// parsed into name and value slots, a caller's writer turns each known name into a clause, and the
// joined text goes into a block with flag bits for the tables it needs. add_cmd merges two blocks,
// and run_condition_search reads the flags to choose between the entity's own table and the full
// join, where a year range may be added. That range depends on the start years held here, where 0
// means not set, so they have to be set before the search runs.
int g_min_years[4] = {0, 0, 0, 0};

// The group markers of item k of n alternatives: G1 opens the group or
// continues it, G2 closes it, G3 does both for an item written as one
// fragment. A single item needs none.
struct Markers {
    const char *g1, *g2, *g3;
};
// For three items g3 gives "(", "O" and "O)" in turn, while g1 gives "(", "O", "O" and g2 closes
// only on the last.
Markers markers(int k, int n)
{
    if (n <= 1)
        return {"", "", ""};
    bool first = k == 0, last = k == n - 1;
    return {first ? "(" : "O", last ? ")" : "", first ? "(" : last ? "O)" : "O"};
}

// Empty items go before anything is counted: markers() opens on item 0 and closes on item n-1, so
// an empty item in either place would leave a group without its bracket.
std::vector<std::string_view> nonempty_items(std::string_view list)
{
    std::vector<std::string_view> items;
    for (std::string_view item : value_items(list))
        if (!item.empty())
            items.push_back(item);
    return items;
}

} // namespace

// ---- Search commands --------------------------------------------------------------------

bool SearchCommand::parse(const char *command)
{
    // The count is cleared first, so a failed parse leaves a command with no entries rather than
    // those of the previous one.
    count_ = 0;
    if (!command)
        return false;
    // Refilling the slots invalidates the views and pointers handed out by name(), value() and
    // find() for an earlier command.
    slots_.assign(static_cast<std::size_t>(QV_CMD_SLOTS) * QV_CMD_SLOT, '\0');
    int n = perse_command(slots_.data(), command, QV_CMD_SLOTS);
    if (n <= 0)
        return false;
    count_ = n;
    return true;
}

std::string_view SearchCommand::name(int i) const
{
    const char *slot = slots_.data() + static_cast<std::size_t>(i) * QV_CMD_SLOT;
    // strnlen stops at the width of the name part, so a name that fills it without a terminator
    // does not run on into the value.
    return std::string_view(slot, strnlen(slot, QV_CMD_NAME));
}

std::string_view SearchCommand::value(int i) const
{
    // The value part starts straight after the QV_CMD_NAME bytes of the name in the same slot.
    const char *slot = slots_.data() + static_cast<std::size_t>(i) * QV_CMD_SLOT + QV_CMD_NAME;
    return std::string_view(slot, strnlen(slot, QV_CMD_VALUE));
}

// With repeated names the first one wins. The pointer leads into slots_ and lasts only until the
// next parse or the end of the command object.
const char *SearchCommand::find(const char *wanted) const
{
    for (int i = 0; i < count_; ++i)
        if (name(i) == wanted)
            return value(i).data();
    return nullptr;
}

// The absent value stands in only for a missing name; a name given with an empty value still goes
// through to_int.
int SearchCommand::number(const char *wanted, int absent) const
{
    const char *v = find(wanted);
    return v ? qv::to_int(v) : absent;
}

// Modes as make_match_item and name_clause read them: 1 start of the name, 2 end, 3 whole name, 4
// wildcards. A missing or out-of-range T falls back to 1.
int SearchCommand::match_mode() const
{
    int t = number("T", 1);
    return t >= 1 && t <= 4 ? t : 1;
}

// The table must end with a null pointer. The index found is the key that build_condition passes
// to its writer, so the order of a table and the cases of its writer have to change together.
int find_keyword(std::string_view name, const char *const *table)
{
    for (int i = 0; table[i]; ++i)
        if (name == table[i])
            return i;
    return -1;
}

// ---- Search-condition blocks -------------------------------------------------------------

_tagSCMD *make_scmd(int flags, std::string_view text, int size)
{
    // The size passed in is only a minimum; it is raised to hold the header, the text and a
    // closing zero byte.
    int need = qv::base::rec::scmd::kText + static_cast<int>(text.size()) + 1;
    if (size < need)
        size = need;
    void *block = alloc_data(1, size);
    if (!block)
        return nullptr;
    char *p = static_cast<char *>(block);
    // The zero fill also terminates the text, since the copy below does not write a closing zero.
    std::memset(p, 0, static_cast<std::size_t>(size));
    std::int32_t f = flags;
    std::memcpy(p + qv::base::rec::scmd::FLAGS.off, &f, sizeof f);
    std::memcpy(p + qv::base::rec::scmd::kText, text.data(), text.size());
    return static_cast<_tagSCMD *>(block);
}

int scmd_flags(const _tagSCMD *block)
{
    // The flags are copied as bytes, matching how make_scmd stores them, so the block needs no
    // particular alignment.
    std::int32_t f;
    std::memcpy(&f, reinterpret_cast<const char *>(block) + qv::base::rec::scmd::FLAGS.off, sizeof f);
    return f;
}

// The text lies inside the block, so the pointer is good only as long as the block is.
const char *scmd_text(const _tagSCMD *block)
{
    return reinterpret_cast<const char *>(block) + qv::base::rec::scmd::kText;
}

// ---- Clause texts -----------------------------------------------------------------------------

std::string conv_andor(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    bool quoted = false; // inside a literal: a doubled quote toggles twice
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (qv::cp932_is_lead(c) && i + 1 < text.size() &&
            qv::cp932_is_trail(static_cast<unsigned char>(text[i + 1]))) {
            // Both bytes of a double-byte character are copied together, because the second can
            // have the value of '|' (0x7C) and would otherwise turn into OR.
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

// Works in place and keeps the length, as each sign is replaced by one character. A lead byte
// makes the loop step over the byte after it, so that byte is never converted.
void conv_wildcard(std::string &text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (qv::cp932_is_lead(c)) {
            ++i;
        } else if (c == '*') {
            text[i] = '%';
        } else if (c == '?') {
            text[i] = '_';
        }
    }
}

// The nesting keeps every QVSEI2 row, with nulls where a joined table has no match;
// search_join_sql reaches the same joins as a flat chain of LEFT JOINs starting from QVSEI2.
const char *get_search_join()
{
    return " ((QVSIRE RIGHT JOIN (QVHORSE RIGHT JOIN ((QVJOCKEY RIGHT JOIN (QVSEI1 RIGHT JOIN "
           "QVSEI2 ON QVSEI1.RACECD = QVSEI2.RACECD) ON QVJOCKEY.BKISYCD = QVSEI2.BKISYCD) LEFT "
           "JOIN QVSTABLE ON QVSEI2.BKYUSCD = QVSTABLE.BKYUSCD) ON QVHORSE.UMACD = QVSEI2.UMACD) "
           "ON QVSIRE.SYUBOCD = QVSEI2.SYUBOCD) LEFT JOIN QVSEI1GCODE ON QVSEI1.RACECD = "
           "QVSEI1GCODE.RACECD) LEFT JOIN QVSEI1KEIKA ON QVSEI1.RACECD = QVSEI1KEIKA.RACECD";
}

const char *search_join_sql()
{
    return " QVSEI2 LEFT JOIN QVSEI1 ON QVSEI1.RACECD = QVSEI2.RACECD LEFT JOIN QVJOCKEY ON "
           "QVJOCKEY.BKISYCD = QVSEI2.BKISYCD LEFT JOIN QVSTABLE ON QVSEI2.BKYUSCD = "
           "QVSTABLE.BKYUSCD LEFT JOIN QVHORSE ON QVHORSE.UMACD = QVSEI2.UMACD LEFT JOIN QVSIRE ON "
           "QVSIRE.SYUBOCD = QVSEI2.SYUBOCD LEFT JOIN QVSEI1GCODE ON QVSEI1.RACECD = "
           "QVSEI1GCODE.RACECD LEFT JOIN QVSEI1KEIKA ON QVSEI1.RACECD = QVSEI1KEIKA.RACECD";
}

// Gives no text when the flags name nothing beyond the entity's own table, or when the race flag
// is set; callers must then leave out the AND.
std::string make_year_clause(int own, int flags)
{
    if ((flags & ~own) == 0 || (flags & qv::base::rec::scmd::kRace))
        return {};
    // Bits 0 to 3 of the flags are also the indexes of the start years, and the latest start among
    // the flagged ones wins. With starts 2010 and 2015 and last year 2020 the range is 20150101 to
    // 20201231. A flagged index that was not set counts as the last year, which narrows the search
    // to that year alone.
    int first = get_1st_year();
    for (int i = 0; i < 4; ++i)
        if (flags & (1 << i))
            first = std::max(first, get_search_min_year(i));
    int last = get_last_year();
    return qv::format(" ((QVSEI2.NEGAHI)>=%d0101 AND (QVSEI2.NEGAHI)<=%d1231)", first, last);
}

// Empty items are kept: "1::3" gives "1", "" and "3", and an empty list gives one empty item. The
// items are views into the list, whose text must outlive them.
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

// An item is "a-b", "a+" or a plain value. For the name X with integers, "3-5:7+" becomes
// "X+>>I((=3&X+<<I)=5&X+>>IO)=7&": the inner bracket binds the two bounds of the range, the outer
// one the alternatives.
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
            // The last character is cut off as the plus sign, so the sign has to end the item.
            destination += nm + "+>>" + i_flag + m.g3 + "=" + std::string(item.substr(0, item.size() - 1)) + "&";
        } else if (integer) {
            // The integer letter sits between the O and the closing bracket here, so the operators
            // are spelled out instead of using Markers. "1:3:5" gives "X+I(=1&X+OI=3&X+OI)=5&".
            const char *ops = n <= 1 ? "+I" : k == 0 ? "+I(" : k == n - 1 ? "+OI)" : "+OI";
            destination += nm + ops + "=" + std::string(item) + "&";
        } else {
            const char *ops = n <= 1 ? "" : k == 0 ? "+(" : k == n - 1 ? "+O)" : "+O";
            destination += nm + ops + "=" + std::string(item) + "&";
        }
    }
}

// Ages become birth dates or years, so the bounds swap: the lower age gives the later birth limit.
// Mode 2 counts full years up to today; the other modes count the birth year as age one, mode 0
// against eight-digit dates and the rest against four-digit years.
void make_age_items(std::string_view list, std::string_view name, int mode, std::string &destination)
{
    const int y = get_year(), mo = get_month(), d = get_day();
    std::vector<std::string_view> items = nonempty_items(list);
    int n = static_cast<int>(items.size());
    const std::string nm(name);
    auto date = [&](int year) { return qv::format("%04d%02d%02d", year, mo, d); };
    for (int k = 0; k < n; ++k) {
        std::string_view item = items[static_cast<std::size_t>(k)];
        Markers m = markers(k, n);
        int a = qv::to_int(item);
        std::size_t op = item.find_first_of("-+");
        bool range = op != std::string_view::npos && item[op] == '-' && op > 0;
        bool open = op != std::string_view::npos && item[op] == '+';
        // Without a range both ends are the same age, which lets mode 2 treat a single age as a
        // range of one year.
        int b = range ? qv::to_int(item.substr(op + 1)) : a;
        std::string upper, lower;
        if (mode == 2) {
            if (open) {
                destination += nm + "+<<I" + m.g3 + "=" + date(y - a) + "&";
                continue;
            }
            // On 10 June 2024 age 3 means born up to 20210610 and after 20200610. The lower bound
            // is strict because someone born on that day has already turned 4.
            destination +=
                nm + "+<<I" + m.g1 + "(=" + date(y - a) + "&" + nm + "+>I)" + m.g2 + "=" + date(y - b - 1) + "&";
        } else if (range) {
            // In 2024 the ages "3-5" give birth years 2022 down to 2020. Mode 0 pads them to
            // 20229999 and 20200000, so every month and day of both years falls inside.
            upper = mode == 0 ? qv::format("%04d9999", y - a + 1) : qv::format("%04d", y - a + 1);
            lower = mode == 0 ? qv::format("%04d0000", y - b + 1) : qv::format("%04d", y - b + 1);
            destination += nm + "+<<I" + m.g1 + "(=" + upper + "&" + nm + "+>>I)" + m.g2 + "=" + lower + "&";
        } else if (open) {
            upper = mode == 0 ? qv::format("%04d9999", y - a + 1) : qv::format("%04d", y - a + 1);
            destination += nm + "+<<I" + m.g3 + "=" + upper + "&";
        } else {
            // Mode 0 compares only the start of the date with the year, using the same +F operator
            // as match mode 1, while the others compare the year as an integer.
            destination += nm + (mode == 0 ? "+F" : "+I") + m.g3 + "=" + qv::format("%04d", y - a + 1) + "&";
        }
    }
}

// One item may need two fields, so brackets nest: "0:2" becomes
// "hirsyo+((=0&shibada+)=0&hirsyo+O)=1&".
void make_surface_items(std::string_view list, std::string &destination)
{
    std::vector<std::string_view> items = nonempty_items(list);
    int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) {
        std::string_view item = items[static_cast<std::size_t>(k)];
        bool first = k == 0, last = k == n - 1;
        // front() needs a non-empty item, which nonempty_items guarantees; only the first
        // character decides the branch.
        if (item.front() == '2') {
            const char *ops = n <= 1 ? "" : first ? "+(" : last ? "+O)" : "+O";
            destination += std::string("hirsyo") + ops + "=1&";
        } else {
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

// The value is copied because mode 4 rewrites its wildcards; "ab*" for the name X then gives
// "X+W=ab%&".
void make_match_item(std::string_view value, std::string_view name, int mode, std::string &destination)
{
    std::string v(value);
    const char *ops = "+F=";
    if (mode == 2)
        ops = "+R=";
    else if (mode == 3)
        ops = "=";
    else if (mode == 4) {
        ops = "+W=";
        conv_wildcard(v);
    }
    destination += std::string(name) + ops + v + "&";
}

// Only the part before the first colon counts. Its last character is always taken as the sign and
// cut off, so a number must be followed by one: "50+" gives >= 50, "50-" gives <= 50, and "50="
// takes the default of equality. An empty part gives = 0.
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
    return {op, qv::to_int(first.substr(0, first.size() - 1))};
}

// The opening must contain a bracket left open, since each mode closes one: "(T.N" with "AB" in
// mode 2 gives "(T.N Like '%AB')". The name goes in as a quoted literal, so conv_andor leaves any
// & or | in it alone.
std::string name_clause(std::string_view opening, std::string_view name, int mode)
{
    std::string text(name);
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

// The result has one flag per code from 0 to max, so repeated items merge. A cap must not exceed
// max, as it is used as an index.
std::vector<bool> choice_codes(std::string_view list, int min, int max, int cap)
{
    std::vector<bool> codes(static_cast<std::size_t>(max + 1), false);
    for (std::string_view item : value_items(list)) {
        if (!qv::all_digits(item.substr(0, 1)))
            continue;
        int code = qv::to_int(item);
        if (code > max) {
            if (cap < 0)
                continue;
            // Codes above max are gathered under the cap: with max 10 and cap 9, item "12" sets
            // code 9. A negative cap drops them instead.
            code = cap;
        }
        if (code >= min)
            codes[static_cast<std::size_t>(code)] = true;
    }
    return codes;
}

// The bars between the alternatives become OR only in conv_andor, so the result has to pass
// through it. Codes come out in ascending order.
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

// The start counts from 1, as Mid does. Spaces pad column and number to the given field: column
// AB, start 7, width 3 and field 5 give "CLng(Mid(T.AB,  7, 3))".
std::string count_term(std::string_view table, std::string_view column, int start, int width, int field)
{
    std::string number = std::to_string(start);
    int pad = field - static_cast<int>(column.size() + number.size());
    return "CLng(Mid(" + std::string(table) + "." + std::string(column) + "," +
           std::string(static_cast<std::size_t>(pad > 0 ? pad : 0), ' ') + number + ", " + std::to_string(width) + "))";
}

// Each column holds four counts side by side, each of the given width; at width 3 they start at 1,
// 4, 7 and 10. The first three each get a sum over all the columns, and the denominator adds up
// all four.
RateTexts rate_texts(std::string_view table, std::initializer_list<const char *> columns, int width, int field)
{
    auto term = [&](const char *column, int place) {
        return count_term(table, column, (place - 1) * width + 1, width, field);
    };
    RateTexts t;
    for (int place = 1; place <= 3; ++place) {
        std::string &sum = t.sums[place - 1];
        sum = "(";
        for (const char *column : columns)
            sum += (sum.size() > 1 ? "+" : "") + term(column, place);
        sum += ")";
    }
    t.denominator = "(";
    for (const char *column : columns)
        for (int place = 1; place <= 4; ++place)
            t.denominator += (t.denominator.size() > 1 ? "+" : "") + term(column, place);
    // The tiny addend keeps the division defined when all counts are zero; the rate then comes out
    // as 0.
    t.denominator += "+0.0000001)";
    return t;
}

// Adds up the first k sums, so k may be at most the three that RateTexts holds. For k = 2 the
// numerator is "((S1+S2+0)*100)", a percentage.
std::string rate_clause(const std::string *sums, int k, const std::string &denominator, const Comparison &c,
                        bool rounded)
{
    std::string numerator = "((";
    for (int i = 0; i < k; ++i)
        numerator += sums[i] + "+";
    // The closing 0 completes the plus sign left by the last sum.
    numerator += "0)*100)";
    std::string tail = std::string(c.op) + std::to_string(c.number) + ")";
    if (rounded)
        return "(CLng((" + numerator + "/(" + denominator + ")+0.5))" + tail;
    return "((" + numerator + "/(" + denominator + "))" + tail;
}

// ---- Condition builder ---------------------------------------------------------------------

_tagSCMD *build_condition(const char *command, int flag, bool reads_uds, const char *const *keys,
                          const ClauseWriter &writer)
{
    // An exception inside yields a null result, the same as a command that does not parse.
    return no_throw(
        [&]() -> _tagSCMD * {
            SearchCommand cmd;
            if (!cmd.parse(command))
                return nullptr;
            int uds = reads_uds ? cmd.number("UDS", 0) : 0;
            std::string text = "(";
            std::string clause;
            for (int i = 0; i < cmd.size(); ++i) {
                int key = find_keyword(cmd.name(i), keys);
                if (key < 0)
                    continue;
                clause.clear();
                // A writer that refuses a value cancels the whole condition, whereas a name
                // missing from the keys is merely skipped.
                if (!writer(key, cmd.value(i), cmd, uds, clause))
                    return nullptr;
                text += clause + "&";
            }
            if (text.back() == '&')
                text.pop_back();
            text += ")";
            // Conversion runs once over the joined text, so writers can use & and | freely. The
            // outer brackets keep an OR inside from reaching past this condition when more is
            // added with AND.
            std::string converted = conv_andor(text);
            // A command with no clause ends up with empty text, which add_cmd and
            // run_condition_search test for.
            if (converted == "()")
                converted.clear();
            return make_scmd(flag, converted, static_cast<int>(converted.size()) + 8);
        },
        nullptr);
}

// ---- Condition search ------------------------------------------------------------------------

std::string qualified_columns(int kind, const char *table)
{
    std::string out;
    for (const std::string &column : kind_columns(kind))
        out += (out.empty() ? "" : ",") + std::string(table) + "." + column;
    // The trailing space lets a keyword follow directly; an empty list stays empty.
    return out.empty() ? out : out + " ";
}

// Map entry i describes column i of the kind. Columns of width 0 or less leave both the list and
// the map, so the two stay parallel and fetched values meet the right fields.
StoredColumns stored_columns(int kind, const qv::Field *map, int count, const char *table)
{
    StoredColumns stored;
    std::vector<std::string> names = kind_columns(kind);
    for (std::size_t i = 0; i < names.size() && static_cast<int>(i) < count; ++i) {
        if (map[i].width <= 0)
            continue;
        stored.list += (stored.list.empty() ? "" : ",") + (table ? std::string(table) + "." + names[i] : names[i]);
        stored.map.push_back(map[i]);
    }
    return stored;
}

void *fetch_stored(FetchPlan plan, std::string_view spec)
{
    std::string query(spec);
    if (plan.sort)
        query += plan.sort;
    // The call without a buffer only asks for the length, which counts the closing zero; that zero
    // is cut off after the second call.
    int length = QVB_makesql(plan.kind, query.c_str(), nullptr, 0);
    StoredColumns stored = stored_columns(plan.kind, plan.columns, plan.column_count, nullptr);
    if (length <= 0 || stored.map.empty() || plan.store)
        return fetch_records(plan, spec); // fails or reads as the kind's text says
    std::string full(static_cast<std::size_t>(length), '\0');
    if (QVB_makesql(plan.kind, query.c_str(), full.data(), length) != length)
        return nullptr;
    full.resize(static_cast<std::size_t>(length - 1));
    // Only the column list is replaced; everything from the first FROM on stays as the kind's text
    // has it, including the conditions and the sort added above.
    std::size_t from = full.find(" FROM ");
    if (from == std::string::npos)
        return nullptr;
    const std::string sql = "SELECT " + stored.list + full.substr(from);
    // The plan now points into the local map and SQL text, so both must stay alive until
    // fetch_records returns.
    plan.columns = stored.map.data();
    plan.column_count = static_cast<int>(stored.map.size());
    plan.select_sql = sql.c_str();
    return fetch_records(plan, spec);
}

void *run_condition_search(const EntityTable &entity, const _tagSCMD *block)
{
    if (!block)
        return nullptr;
    return no_throw(
        [&]() -> void * {
            const int flags = scmd_flags(block);
            const std::string text = scmd_text(block);
            // Any flag beyond the entity's own means the condition names columns of other tables,
            // which needs the join.
            const bool joined = (flags & ~entity.flag) != 0;
            // A join without a condition gives an empty block instead of going through every row.
            if (joined && text.empty())
                return alloc_data(entity.record_size, 0);
            const std::string from = joined ? search_join_sql() : entity.table;
            const std::string year = make_year_clause(entity.flag, flags);
            std::string where = text;
            if (!text.empty() && !year.empty())
                where += " AND ";
            where += year;
            // The blank-key test is added only when there is some condition; without one, all rows
            // of the entity's table are read. Plain ANDs work here because the condition texts
            // come with their own brackets.
            if (!where.empty())
                where = " WHERE " + where + " AND " + entity.key + "<>'" +
                        std::string(static_cast<std::size_t>(entity.code_width), ' ') + "'";
            show_SCP_message(entity.progress, 0, 0);

            // Count and rows see one snapshot, so the block matches the rows.
            qv::ReadScope snapshot;
            // The entity's key is its table's primary key: over the table alone
            // every row is one record; over the join each record is taken once
            // by its key.
            const std::string keys = std::string("SELECT DISTINCT ") + entity.key + " FROM " + from + where;
            const std::string count_sql =
                joined ? "SELECT COUNT(*) FROM (" + keys + ")" : "SELECT COUNT(*) FROM " + from + where;
            int count = QVB_reccnt_direct(count_sql.c_str());
            // A failed count gives null, while a search with no hits gives a block of zero
            // records, so callers can tell them apart.
            if (count < 0)
                return nullptr;
            if (count == 0)
                return alloc_data(entity.record_size, 0);
            show_SCP_message(entity.progress, count, 0);

            const StoredColumns stored = stored_columns(entity.kind, entity.columns, entity.column_count, entity.table);
            if (stored.map.empty())
                return nullptr;
            // After a join the rows are read from the entity's table through the key list, so a
            // horse with many starts comes back once and the order can use its own columns.
            const std::string select_sql =
                "SELECT " + stored.list + " FROM " + entity.table +
                (joined ? std::string(" WHERE ") + entity.key + " IN (" + keys + ")" : where) + " ORDER BY " +
                entity.order;
            FetchPlan plan;
            plan.kind = entity.kind;
            plan.record_size = entity.record_size;
            plan.columns = stored.map.data();
            plan.column_count = static_cast<int>(stored.map.size());
            plan.block_fill = '\0';
            plan.counted = false;
            plan.max_rows = count;
            plan.select_sql = select_sql.c_str();
            int row = 0;
            // The callback holds a reference to row, which stays valid because fetch_records
            // finishes within this scope.
            plan.after_row = [&row, count](char *) {
                show_SCP_message("データ取得中", ++row, count);
                return true;
            };
            return fetch_records(plan, "");
        },
        nullptr);
}

// ---- In-memory filter ----------------------------------------------------------------------------

FilterOp filter_op(std::string_view key)
{
    auto ends = [&](std::string_view tail) {
        return key.size() >= tail.size() && key.substr(key.size() - tail.size()) == tail;
    };
    if (ends(">>"))
        return FilterOp::AtLeast;
    if (ends("<<"))
        return FilterOp::AtMost;
    if (ends(">"))
        return FilterOp::Above;
    if (ends("<"))
        return FilterOp::Below;
    return FilterOp::None;
}

bool filter_pass(FilterOp op, double value, double given)
{
    switch (op) {
    case FilterOp::AtLeast: return value >= given;
    case FilterOp::AtMost: return value <= given;
    case FilterOp::Above: return value > given;
    case FilterOp::Below: return value < given;
    case FilterOp::None: break;
    }
    // A key without a comparison sign lets every value through.
    return true;
}

// The share of the first k places in tenths of a percent, rounded. With one first, one second and
// one other, k = 2 gives 20000 / 3 = 6666, then 6671 / 10 = 667, meaning 66.7 %. No starts give 0.
int Placings::rate(int k) const
{
    long long total = first + second + third + other;
    if (total <= 0)
        return 0;
    long long places = first + (k >= 2 ? second : 0) + (k >= 3 ? third : 0);
    return static_cast<int>((places * 10000 / total + 5) / 10);
}

// Takes over the block: callers must go on with the returned pointer only, since the block is cut
// down, or released when memory runs out.
void *filter_block(void *block, int record_size, qv::base::rec::Field sort,
                   const std::function<bool(const char *record)> &keep)
{
    int n = get_rec_size(block);
    if (n <= 0)
        return block;
    try {
        const char *base = static_cast<const char *>(block);
        auto at = [&](int i) { return base + static_cast<std::size_t>(i) * record_size; };
        std::vector<int> kept;
        kept.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            if (keep(at(i)))
                kept.push_back(i);
        // Compares raw bytes, so numbers sort correctly only as fixed-width digits. Records with
        // equal keys keep their earlier order.
        std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) {
            return std::memcmp(at(a) + sort.off, at(b) + sort.off, static_cast<std::size_t>(sort.width)) < 0;
        });
        // The records are gathered in a second buffer, as moving them within the block could
        // overwrite one that is still to be copied.
        std::vector<char> sorted(kept.size() * static_cast<std::size_t>(record_size));
        for (std::size_t i = 0; i < kept.size(); ++i)
            std::memcpy(sorted.data() + i * record_size, at(kept[i]), static_cast<std::size_t>(record_size));
        if (!sorted.empty())
            std::memcpy(block, sorted.data(), sorted.size());
        return cut_block(block, record_size, static_cast<int>(kept.size()));
    } catch (const std::bad_alloc &) {
        release_data(block);
        return nullptr;
    }
}

// Back to not set, which set_search_min_year cannot do because it raises 0 to the first year.
void reset_search_min_years()
{
    for (int &y : g_min_years)
        y = 0;
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

// Both blocks are only read and stay with the caller. The flags are combined so that the search
// joins in what either half needs, and an empty text adds nothing to the other.
_tagSCMD *add_cmd(const _tagSCMD *first, const _tagSCMD *second)
{
    if (!first || !second)
        return nullptr;
    return no_throw(
        [&]() -> _tagSCMD * {
            std::string a = scmd_text(first), b = scmd_text(second);
            std::string text;
            if (!a.empty() && !b.empty())
                text = "(" + a + " AND " + b + ")";
            else
                text = a.empty() ? b : a;
            return make_scmd(scmd_flags(first) | scmd_flags(second), text, static_cast<int>(a.size() + b.size()) + 18);
        },
        nullptr);
}

// An index outside 0 to 3 is ignored. The year is clamped to the span of the data, with the upper
// limit applied last.
void set_search_min_year(int index, int year)
{
    if (index < 0 || index > 3)
        return;
    year = std::max(year, get_1st_year());
    year = std::min(year, get_last_year());
    g_min_years[index] = year;
}

// An unknown index gives the first year, so no limit, but a known one not yet set gives the last
// year.
int get_search_min_year(int index)
{
    if (index < 0 || index > 3)
        return get_1st_year();
    return g_min_years[index] > 0 ? g_min_years[index] : get_last_year();
}

} // extern "C"
