// The race detailed search: race search commands as SQL conditions, the
// condition searches over races and runners, runner results filtered by
// class, and the race code of an older race key.
#include "internal.h"
#include "race_searches.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <set>

namespace qvbase {

namespace {

namespace rr = qvrec::racerhrec;

std::string format(const char *fmt, auto... args)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// The alternatives joined as one parenthesised OR group; empty when none.
std::string any_of(const std::vector<std::string> &alternatives)
{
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
std::set<int> numbers_of(const std::string &value)
{
    std::set<int> out;
    for (const std::string &e : split_list(value))
        out.insert(leading_number(e));
    return out;
}

// "((QVSEI1.col) IN ('a','b'))" of the listed codes from 0 to max; empty when
// none is in range.
std::string code_list(const std::string &value, const char *column, int max)
{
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
std::string codes_with_open_top(const std::string &value, const char *column, int top,
                                const char *one_format, const char *top_text)
{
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
        alternatives.push_back(format(one_format, column, n));
    if (above)
        alternatives.push_back(std::string("((QVSEI1.") + column + ")>='" + top_text + "')");
    return any_of(alternatives);
}

std::string race_number_clause(const std::string &value)
{
    int r = leading_number(split_list(value).front());
    if (r >= 1 && r <= 12)
        return format("((QVSEI1.RACE)='%02d')", r);
    if (r == 13)
        return "((QVSEI1.RACE)>='09'AND(QVSEI1.RACE)<='11')";
    if (r == 14)
        return "((QVSEI1.RACE)>='10'AND(QVSEI1.RACE)<='12')";
    return {};
}

bool date_of(const std::string *value, int *date)
{
    if (!value || !digits_only(*value, 8) || value->size() != 8)
        return false;
    *date = leading_number(*value);
    return true;
}

// A bound in yen or metres: digits only.
bool bound_of(const std::string *value, int *n)
{
    std::string first = value ? split_list(*value).front() : std::string();
    if (!digits_only(first))
        return false;
    *n = leading_number(first);
    return true;
}

struct PayoutGroup {
    const char *lower, *upper; // item names
    const char *column;        // column name without its number
    int columns, start, width;
};
// Win, bracket quinella, quinella, place, wide, exacta, trio.
constexpr PayoutGroup kPayouts[] = {
    {"WF", "WT", "THAI", 3, 3, 6},    {"BF", "BT", "WHAI", 3, 3, 6},
    {"QF", "QT", "UHAI", 3, 5, 7},    {"PF", "PT", "HHAI", 5, 3, 6},
    {"IF", "IT", "WDUHAI", 7, 5, 7},  {"UF", "UT", "UTANHAI", 6, 5, 7},
    {"SF", "ST", "TRENHAI", 3, 7, 7},
};

// Some payout of the group lies from lower to upper (exchanged when upper is
// smaller). Nothing when a bound is not a number; "" without the upper item.
std::optional<std::string> payout_clause(const PayoutGroup &g, const CommandItems &command)
{
    const std::string *upper_value = command.find(g.upper);
    if (!upper_value)
        return std::string();
    int lower = 0, upper = 0;
    if (!bound_of(command.find(g.lower), &lower) || !bound_of(upper_value, &upper))
        return std::nullopt;
    if (upper < lower)
        std::swap(lower, upper);
    // The payout part is a fixed-width digit text; a bound beyond it means
    // "any" and must not lengthen the compared text.
    int top = g.width == 6 ? 999999 : 9999999;
    lower = std::min(lower, top);
    upper = std::min(upper, top);
    std::vector<std::string> alternatives;
    for (int i = 1; i <= g.columns; ++i) {
        std::string part = format("Mid((QVSEI1.%s%d), %d, %d)", g.column, i, g.start, g.width);
        alternatives.push_back("(" + part + ">='" + format("%0*d", g.width, lower) + "' AND " +
                               part + "<='" + format("%0*d", g.width, upper) + "')");
    }
    return any_of(alternatives);
}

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
unsigned wanted_bits(const std::string &value, int max)
{
    unsigned bits = 0;
    for (int n : numbers_of(value))
        if (n >= 1 && n <= max)
            bits |= 1u << n;
    return bits;
}

// The clause of one condition key; nothing when the item cannot be made into
// a valid condition, "" when it adds none.
std::optional<std::string> key_clause(const CommandItem &item, const CommandItems &command,
                                      int *flags)
{
    const std::string &name = item.name, &value = item.value;
    std::string clause;
    if (name == "DF") {
        if (!command.has("DT"))
            return std::string();
        int from = 0, to = 0;
        if (!bound_of(&value, &from) || !bound_of(command.find("DT"), &to))
            return std::nullopt;
        return format("(((QVSEI1.KYORI)>=%d) AND ((QVSEI1.KYORI)<=%d))", std::min(from, to),
                      std::max(from, to));
    }
    if (name == "C")
        clause = codes_with_open_top(value, "COURSE", 6, "((QVSEI1.%s)='%1d')", "6");
    else if (name == "B") {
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
        int n = 0;
        if (!bound_of(&value, &n))
            return std::nullopt;
        return format("((QVSEI1.TOSU)=%d)", n);
    } else if (name == "L")
        clause = race_class_sql("QVSEI1", wanted_bits(value, 9));
    else if (name == "TK") {
        std::vector<std::string> alternatives;
        unsigned bits = wanted_bits(value, 8);
        for (int n = 1; n <= 8; ++n)
            if (bits & (1u << n))
                alternatives.emplace_back(kIncidents[n]);
        clause = any_of(alternatives);
        *flags |= kRunnerFlag;
    } else {
        for (const PayoutGroup &g : kPayouts)
            if (name == g.lower)
                return payout_clause(g, command);
        return std::string(); // not a condition key (RRR among them)
    }
    if (clause.empty())
        return std::nullopt; // no value of the list in range: no valid condition
    return clause;
}

// The chosen races: date range (with places and race number), meeting range
// (with race number) or the runs of a graded race.
std::optional<std::string> first_clause(const CommandItems &command)
{
    if (const std::string *tf = command.find("TF")) {
        int from = 0, to = 0;
        if (!date_of(tf, &from) || !date_of(command.find("TT"), &to))
            return std::nullopt;
        std::string clause = format("((QVSEI1.NEGAHI)>=%d AND (QVSEI1.NEGAHI)<=%d)", from, to);
        if (const std::string *p = command.find("P"))
            clause += " AND " + codes_with_open_top(*p, "BASYOCD", 10, "((QVSEI1.%s)='%02d')", "10");
        if (const std::string *r = command.find("R")) {
            std::string race = race_number_clause(*r);
            if (race.empty())
                return std::nullopt;
            clause += " AND " + race;
        }
        return clause;
    }
    if (const std::string *kf = command.find("KF")) {
        const std::string *kt = command.find("KT");
        if (!digits_only(*kf, 10) || kf->size() != 10 || !kt || !digits_only(*kt, 10) ||
            kt->size() != 10)
            return std::nullopt;
        auto at = [](const std::string &s, int off, int n) { return leading_number(s.substr(off, n)); };
        int p = at(*kf, 0, 2), y = at(*kf, 2, 4), k = at(*kf, 6, 2), d = at(*kf, 8, 2);
        int y2 = at(*kt, 2, 4), k2 = at(*kt, 6, 2), d2 = at(*kt, 8, 2);
        const char *joined = "Mid(QVSEI1.RACECD,3,4)+(QVSEI1.KAI)+(QVSEI1.KAISAI)";
        std::string clause =
            "(" + format("(((QVSEI1.RACECD)>='%02d%d00' AND (QVSEI1.RACECD)<='%02d%d99') AND ", p,
                         y * 10000 + 101, p, y * 10000 + 1331) +
            format("((%s>=%d%02d%02d) AND (%s<=%d%02d%02d) ))", joined, y, k, d, joined, y2, k2, d2);
        if (const std::string *r = command.find("R")) {
            std::string race = race_number_clause(*r);
            if (race.empty())
                return std::nullopt;
            clause += " AND " + race;
        }
        return clause + ")";
    }
    if (const std::string *n = command.find("N")) {
        const std::string *g = command.find("G");
        if (!g || g->empty())
            return std::nullopt;
        void *codes = get_racename_list(n->c_str(), static_cast<unsigned char>((*g)[0]), ' ');
        if (!codes)
            return std::nullopt;
        std::string in;
        const char *code = static_cast<const char *>(codes);
        for (int i = 0; i < get_rec_size(codes); ++i)
            in += (in.empty() ? "" : ",") +
                  sql_quote(std::string_view(code + i * qvrec::racecoderec::kSize, 12));
        release_data(codes);
        // A graded race without runs selects nothing.
        return "((QVSEI1.RACECD) IN (" + (in.empty() ? std::string("''") : in) + "))";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> race_condition_text(const char *command, int *flags)
{
    CommandItems items(command);
    if (!items.ok())
        return std::nullopt;
    std::optional<std::string> first = first_clause(items);
    if (!first)
        return std::nullopt;
    *flags = kRaceFlag;
    std::string text = "(" + *first;
    for (const CommandItem &item : items.items()) {
        std::optional<std::string> clause = key_clause(item, items, flags);
        if (!clause)
            return std::nullopt;
        if (!clause->empty())
            text += " AND " + *clause;
    }
    return text + ")";
}

} // namespace qvbase

using namespace qvbase;

extern "C" {

void *get_race22cmd(const char *text)
{
    if (!text)
        return nullptr;
    std::string_view all(text);
    std::size_t split = all.find("&&");
    std::string spec(all.substr(0, split));
    std::string filter(split == std::string_view::npos ? std::string_view() : all.substr(split + 2));
    if (spec.size() > 1023 || filter.size() > 499)
        return nullptr;
    if (!spec.empty() && spec.back() == '&')
        spec.pop_back();
    void *block = fetch_runner_results(spec, 8, 0);
    if (!block || get_rec_size(block) == 0)
        return block;
    CommandItems items(filter.c_str());
    if (!items.ok())
        return block;
    bool by_class = false, by_age = false;
    unsigned classes = 0, ages = 0;
    for (const CommandItem &item : items.items()) {
        if (item.name == "L") {
            by_class = true;
            for (const std::string &e : split_list(item.value))
                if (int n = leading_number(e); n >= 1 && n <= 9)
                    classes |= 1u << n;
        } else if (item.name == "A") {
            by_age = true;
            for (const std::string &e : split_list(item.value))
                if (int n = leading_number(e); n >= 1 && n <= 4)
                    ages |= 1u << n;
        }
    }
    using Runner = std::array<char, rr::kSize>;
    auto *runners = static_cast<Runner *>(block);
    int count = get_rec_size(block);
    auto passes = [&](const Runner &r) {
        const char *p = r.data();
        if (by_class && !(classes & (1u << race_class_number(p + rr::JYOKEN1.off, p[rr::GRADE.off]))))
            return false;
        if (by_age &&
            !(ages & (1u << race_age_class_number(p[rr::JYONS.off], p[rr::NSEIGEN.off]))))
            return false;
        return true;
    };
    // Passing runs keep their order.
    Runner *end = std::stable_partition(runners, runners + count, passes);
    int kept = static_cast<int>(end - runners);
    return kept < count ? cut_block(block, rr::kSize, kept) : block;
}

int convert_racecode(char *code, const char *key)
{
    if (!code)
        return 0;
    std::memset(code, 0, 12);
    if (!key || !all_digits(key, 12))
        return 0;
    // The key's parts are digits and go in as quoted values of a query
    // specification, never as SQL text.
    std::string spec = "racecd+F=" + std::string(key, 6) + "&kai=" + std::string(key + 6, 2) +
                       "&kaisai=" + std::string(key + 8, 2) + "&race=" + std::string(key + 10, 2);
    void *codes = fetch_race_codes(spec);
    if (!codes)
        return 0;
    int found = get_rec_size(codes) > 0;
    if (found) {
        std::memcpy(code, codes, 12);
        code[12] = '\0';
    }
    release_data(codes);
    return found;
}

} // extern "C"
