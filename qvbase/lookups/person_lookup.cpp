// Jockey and stable lookups and searches. The two have records of one shape
// and one search machinery; a Person describes the side in use.
#include "qvbase/lookups/entity_columns.h"
#include "qvbase/lookups/entity_search.h"
#include "qvbase/lookups/search_internal.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace qv::base {

namespace {

using jr = qv::base::rec::jockeyrec;
using st = qv::base::rec::stablerec;
using dt = qv::base::rec::daterec;

// The order must match SpecKey, since find_keyword's result is used as that enum. The stable list
// is the jockey list cut short after AN, so both share one numbering.
const char *const kJockeySpecKeys[] = {"NK", "NY", "A", "P", "S", "AN", "M", "SK", "STN", nullptr};
const char *const kStableSpecKeys[] = {"NK", "NY", "A", "P", "S", "AN", nullptr};
enum SpecKey { sNK, sNY, sA, sP, sS, sAN, sM, sSK, sSTN };

// Here the stable list lacks M, SK and STN from the middle, so the positions part after AN: WNH is
// 8 for jockeys but 5 for stables. ConditionKey follows the jockey list, and kStableKeyOf
// translates the other.
const char *const kJockeyConditionKeys[] = {"NK", "NY", "P", "A",  "AN", "M",  "SK", "STN", "WNH", "WNR",
                                            "HH", "SH", "H", "1H", "2H", "3H", "1R", "2R",  "3R",  nullptr};
const char *const kStableConditionKeys[] = {"NK", "NY", "P",  "A",  "AN", "WNH", "WNR", "HH",   "SH",
                                            "H",  "1H", "2H", "3H", "1R", "2R",  "3R",  nullptr};
enum ConditionKey { cNK, cNY, cP, cA, cAN, cM, cSK, cSTN, cWNH, cWNR, cHH, cSH, cH, c1H, c2H, c3H, c1R, c2R, c3R };
// The stable keys in the numbering of the jockey keys.
constexpr ConditionKey kStableKeyOf[] = {cNK, cNY, cP, cA, cAN, cWNH, cWNR, cHH, cSH, cH, c1H, c2H, c3H, c1R, c2R, c3R};

// For each of HH, SH, H, 1H, 2H, 3H, 1R, 2R, 3R, WNH, WNR the four
// comparisons, then A.
const char *const kFilterKeys[] = {"HH>>",  "HH<<",  "HH>",  "HH<",  "SH>>", "SH<<", "SH>",   "SH<",   "H>>",  "H<<",
                                   "H>",    "H<",    "1H>>", "1H<<", "1H>",  "1H<",  "2H>>",  "2H<<",  "2H>",  "2H<",
                                   "3H>>",  "3H<<",  "3H>",  "3H<",  "1R>>", "1R<<", "1R>",   "1R<",   "2R>>", "2R<<",
                                   "2R>",   "2R<",   "3R>>", "3R<<", "3R>",  "3R<",  "WNH>>", "WNH<<", "WNH>", "WNH<",
                                   "WNR>>", "WNR<<", "WNR>", "WNR<", "A",    nullptr};
// Eleven groups of four comparisons fill 0 to 43, so A stands at 44. A new group has to go before
// A and move this number with it.
constexpr int kFilterAge = 44;

// Zeros for clearing a count field of any width.
constexpr std::string_view kZeros = "00000000000000000000";

// The shared functions take one of these and read from it whatever differs by table, column or
// field position. The jockey flag is tested only where the two sides differ in logic, as with the
// centre codes and the condition keys.
struct Person {
    bool jockey;
    const char *table;     // QVJOCKEY, QVSTABLE
    const char *name_spec; // the name column of the specifications
    const char *name_col;  // the same in SQL
    const char *const *spec_keys;
    const char *const *condition_keys;
    const char *progress;
    EntityTable search;
    // Field positions of the record.
    qv::base::rec::Field kana, senegahi, honshou, hhonshou, total, htotal, rtotal, hrtotal, mkdate;
};

// The values are matched to the members by position alone, so a member added to or moved in Person
// must be changed here and in kStable alike.
const Person kJockey = {true,
                        "QVJOCKEY",
                        "skisyu",
                        "SKISYU",
                        kJockeySpecKeys,
                        kJockeyConditionKeys,
                        "騎手検索中",
                        {qv::base::rec::scmd::kJockey, QVB_QUERY_JOCKEY, "QVJOCKEY", "QVJOCKEY.BKISYCD", 5,
                         "QVJOCKEY.KANA", "騎手検索中", jr::kSize, maps::kJockeyColumns.data(),
                         static_cast<int>(std::size(maps::kJockeyColumns))},
                        jr::KANA,
                        jr::SENEGAHI,
                        jr::HONSHOU,
                        jr::HHONSHOU,
                        jr::TOTAL,
                        jr::HTOTAL,
                        jr::RTOTAL,
                        jr::HRTOTAL,
                        jr::MKDATE};

const Person kStable = {false,
                        "QVSTABLE",
                        "skyusya",
                        "SKYUSYA",
                        kStableSpecKeys,
                        kStableConditionKeys,
                        "厩舎",
                        {qv::base::rec::scmd::kStable, QVB_QUERY_STABLE, "QVSTABLE", "QVSTABLE.BKYUSCD", 5,
                         "QVSTABLE.KANA", "厩舎検索中", st::kSize, maps::kStableColumns.data(),
                         static_cast<int>(std::size(maps::kStableColumns))},
                        st::KANA,
                        st::SENEGAHI,
                        st::HONSHOU,
                        st::HHONSHOU,
                        st::TOTAL,
                        st::HTOTAL,
                        st::RTOTAL,
                        st::HRTOTAL,
                        st::MKDATE};

// The sums and the denominator of the rates of the year (current) or of all
// years.
RateTexts rate_texts(const Person &p, bool current)
{
    // The third argument, 3 or 5, is the digit width of one count, the same widths that
    // filter_person reads from these fields.
    if (current)
        return qv::base::rate_texts(p.table, {"TOTAL", "HTOTAL"}, 3, 8);
    return qv::base::rate_texts(p.table, {"RTOTAL", "HRTOTAL"}, 5, 9);
}

std::string without_blanks(std::string_view value)
{
    // del_space works in place on the buffer and cannot change the length the string knows, so the
    // string is cut at the terminator afterwards. Without that, leftover characters would stay in
    // the search name.
    std::string name(value);
    del_space(name.data());
    name.resize(std::strlen(name.c_str()));
    return name;
}

bool write_condition(const Person &p, int key, std::string_view value, const SearchCommand &cmd, int uds,
                     std::string &clause)
{
    // The cases below use the jockey numbering. Untranslated, a stable's WNH at 5 would be taken
    // for cM.
    if (!p.jockey)
        key = kStableKeyOf[key];
    const char *t = p.table;
    // With uds set, the centre and apprentice codes are tested on the QVSEI2 row instead of the
    // person's own record. The remaining conditions stay on the person's table.
    const char *runner_or_own = uds ? "QVSEI2" : t;
    const int year = get_year(), month = get_month(), day = get_day();
    char buf[256];
    switch (key) {
    case cNK:
    case cNY:
        clause = name_clause(std::string("((") + t + "." + (key == cNK ? p.name_col : "SKANA") + ")",
                             without_blanks(value), cmd.match_mode());
        return true;
    case cP:
        if (p.jockey) {
            // Code 3 (invited) also stands for a blank code.
            clause = choice_clause(choice_codes(value, 1, 3, -1), [&](int code) {
                if (code == 3)
                    std::snprintf(buf, sizeof buf, "((%s.TOUZAI) = ' ')|((%s.TOUZAI) = '3')", runner_or_own,
                                  runner_or_own);
                else
                    std::snprintf(buf, sizeof buf, "((%s.TOUZAI) = '%01d')", runner_or_own, code);
                return std::string(buf);
            });
        } else {
            // Stables use code 0 for the blank code: 0 is compared with ' ', 2 with '2'.
            clause = choice_clause(choice_codes(value, 0, 3, -1), [&](int code) {
                std::snprintf(buf, sizeof buf, "((%s.RTMKMM) = '%c')", runner_or_own,
                              code == 0 ? ' ' : static_cast<char>('0' + code));
                return std::string(buf);
            });
        }
        return true;
    case cA: {
        // Ages become a range of birth dates held as yyyymmdd numbers. On 15 June 2024, age 30
        // gives upper 19940615 and lower 19930616, that is, everyone who has turned 30 but not yet
        // 31. For 30-35 the upper bound stays and the lower becomes 19880616.
        const int md = month * 100 + day;
        clause = number_items_clause(value, [&](std::string_view item) {
            int a = qv::to_int(item);
            std::size_t dash = item.find('-');
            bool open = item.find('+') != std::string_view::npos;
            int upper = (year - a) * 10000 + md;
            int lower;
            if (open)
                lower = 1; // no stored date of birth (0) is no age
            else if (dash != std::string_view::npos)
                lower = (year - qv::to_int(item.substr(dash + 1)) - 1) * 10000 + md + 1;
            else
                lower = (year - a - 1) * 10000 + md + 1;
            std::snprintf(buf, sizeof buf, "(((%s.SENEGAHI)<=%d) AND ((%s.SENEGAHI)>=%d))", t, upper, t, lower);
            return std::string(buf);
        });
        return true;
    }
    case cAN:
        // Only the text before the first colon counts. Without a colon, find returns npos and
        // substr takes the whole value.
        std::snprintf(buf, sizeof buf, "((%s.SENEGAHI)=%d)", t, qv::to_int(value.substr(0, value.find(':'))));
        clause = buf;
        return true;
    case cM:
        clause = choice_clause(choice_codes(value, 1, 3, -1), [&](int code) {
            std::snprintf(buf, sizeof buf, "((%s.MINARAI)='%01d')", runner_or_own, code);
            return std::string(buf);
        });
        return true;
    case cSK:
        clause = choice_clause(choice_codes(value, 1, 3, -1), [&](int code) {
            std::snprintf(buf, sizeof buf, "((QVJOCKEY.SHIKAKU)='%01d')", code);
            return std::string(buf);
        });
        return true;
    // The value is free text, so it goes in through sql_literal, unlike the conditions that print
    // a parsed number.
    case cSTN: clause = "((QVJOCKEY.KYUSYA)=" + qv::sql_literal(value) + ")"; return true;
    case cWNH:
    case cWNR: {
        // Wins are the first count in each of two text columns, cut out with Mid and added: TOTAL
        // starting 012 and HTOTAL starting 003 make 15. WNH also asks for a record made this year,
        // since the year's figures in an older record are stale. WNR reads the 5-digit counts of
        // all years and takes records made up to the end of this year.
        Comparison c = parse_comparison(value);
        if (key == cWNH)
            std::snprintf(buf, sizeof buf,
                          "(((%s.MKDATE)>=%d0101)AND(((CLng(Mid(%s.TOTAL, 1, 3))+CLng(Mid(%s.HTOTAL, "
                          "1, 3))))%s%d))",
                          t, year, t, t, c.op, c.number);
        else
            std::snprintf(buf, sizeof buf,
                          "(((%s.MKDATE)<=%d1231)AND(((CLng(Mid(%s.RTOTAL, 1, 5))+CLng(Mid(%s."
                          "HRTOTAL, 1, 5))))%s%d))",
                          t, year, t, t, c.op, c.number);
        clause = buf;
        return true;
    }
    case cHH:
    case cSH: {
        Comparison c = parse_comparison(value);
        std::snprintf(buf, sizeof buf, "((%s.%s) %s %d)", t, key == cHH ? "HONSHOU" : "HHONSHOU", c.op, c.number);
        clause = buf;
        return true;
    }
    case cH: {
        Comparison c = parse_comparison(value);
        std::snprintf(buf, sizeof buf, "(((%s.HONSHOU)+(%s.HHONSHOU)) %s %d)", t, t, c.op, c.number);
        clause = buf;
        return true;
    }
    case c1H:
    case c2H:
    case c3H: {
        RateTexts r = rate_texts(p, true);
        // The place is worked out from the key, c1H giving 1 and c3H giving 3, so these
        // enumerators must stay consecutive.
        std::string rate = rate_clause(r.sums, key - c1H + 1, r.denominator, parse_comparison(value), false);
        std::snprintf(buf, sizeof buf, "(((%s.MKDATE)>=%d0101)AND", t, year);
        // The text in buf leaves one bracket open, which the last one closes, so that the date
        // test and the rate form a single condition.
        clause = buf + rate + ")";
        return true;
    }
    case c1R:
    case c2R:
    case c3R: {
        RateTexts r = rate_texts(p, false);
        // The figures of all years do not go stale at the turn of the year, so there is no date
        // test here.
        clause = rate_clause(r.sums, key - c1R + 1, r.denominator, parse_comparison(value), false);
        return true;
    }
    default: return true;
    }
}

void *filter_person(const Person &p, void *block, const char *command)
{
    auto keep = [&](const char *bytes, const SearchCommand &cmd) {
        qv::ConstRecord record(bytes);
        // The counts of the year are four 3-digit numbers, those of all years
        // four 5-digit ones.
        Placings year, all;
        // Both fields go into the same Placings, so the rates and first places below are those of
        // the two together.
        year.add<3>(record, p.total);
        year.add<3>(record, p.htotal);
        all.add<5>(record, p.rtotal);
        all.add<5>(record, p.hrtotal);
        const int honshou = record.number(p.honshou);
        const int hhonshou = record.number(p.hhonshou);
        return items_pass(cmd, kFilterKeys, [&](int i, int key) {
            // The age range itself is put into the specification by command_search. Here only
            // records without a date of birth are dropped.
            if (key == kFilterAge)
                return record.number(p.senegahi) != 0;
            double given = qv::to_int(cmd.value(i));
            double have = 0;
            // Four comparisons share each quantity, so key / 4 picks the quantity and filter_op
            // reads the comparison from the name. For example "2H>" is entry 18, which gives case
            // 4 and year.rate(2), while "3R>>" is entry 32, which gives case 8 and all.rate(3).
            switch (key / 4) {
            case 0: have = honshou; break;
            case 1: have = hhonshou; break;
            case 2: have = honshou + hhonshou; break;
            case 3:
            case 4:
            case 5:
                have = year.rate(key / 4 - 2);
                // The given rate is scaled by ten before it is compared with what rate returns, so
                // 25 is compared as 250. Counts and prize sums are compared unscaled.
                given *= 10;
                break;
            case 6:
            case 7:
            case 8:
                have = all.rate(key / 4 - 5);
                given *= 10;
                break;
            case 9: have = static_cast<double>(year.first); break;
            case 10: have = static_cast<double>(all.first); break;
            default: break;
            }
            return filter_pass(filter_op(cmd.name(i)), have, given);
        });
    };
    return filter_by_command(block, command, p.search.record_size, p.kana, keep);
}

void *fetch_person(const Person &p, std::string_view spec, const BoundWhere *where = nullptr)
{
    FetchPlan plan;
    plan.where = where;
    plan.progress = p.progress;
    plan.kind = p.search.kind;
    plan.record_size = p.search.record_size;
    plan.columns = p.search.columns;
    plan.column_count = p.search.column_count;
    // The leading '&' separates the sort from the conditions before it, so it is left out when
    // there are none.
    plan.sort = spec.empty() ? "kana+bo=a" : "&kana+bo=a";
    plan.block_fill = '\0';
    char year[16];
    std::snprintf(year, sizeof year, "%04d", get_year());
    // after_row refers to this view, the year buffer and p, so it may run only while this function
    // is active, that is, during fetch_stored.
    const std::string_view this_year(year, dt::YEAR.width);
    // The figures of the current year are stale in a record made earlier.
    plan.after_row = [&](char *bytes) {
        qv::Record record(bytes);
        // A record made in 2023 and read in 2024 has these four fields set to zeros, while rtotal
        // and hrtotal keep their values. Filters run on the finished block and therefore see the
        // zeros.
        if (record.inner<dt>(p.mkdate).bytes(dt::YEAR) != this_year)
            for (qv::Field f : {p.honshou, p.hhonshou, p.total, p.htotal})
                record.assign(f, kZeros);
        return true;
    };
    return fetch_stored(plan, spec);
}

// The P list of a command search, written as the condition builder reads
// it: jockeys' code 3 also stands for a blank code, stables' 0 (or an empty
// item) is the blank code.
std::string centre_list(const Person &p, std::string_view value)
{
    // Items 1 and 3 for a jockey give "1:3: ", with the blank code added at the end. Items 0 and 2
    // for a stable give " :2".
    std::string list;
    bool invited = false;
    for (std::string_view item : value_items(value)) {
        std::string v(item);
        if (p.jockey)
            invited = invited || v == "3";
        else if (v.empty() || v == "0")
            v = " ";
        if (!v.empty())
            list += (list.empty() ? "" : ":") + v;
    }
    // The item 3 has already been added to the list by now, so the colon never comes first. The
    // flag adds the blank once even if 3 was given twice.
    if (invited)
        list += ": ";
    return list;
}

void *command_search(const Person &p, const char *command)
{
    return no_throw(
        [&]() -> void * {
            SearchCommand cmd;
            if (!cmd.parse(command))
                return nullptr;
            std::string spec;
            for (int i = 0; i < cmd.size(); ++i) {
                std::string_view value = cmd.value(i);
                // Names outside the list are passed over here. The comparison keys such as "HH>>"
                // are among them, and filter_person picks those up from the same command after the
                // fetch. A is in both lists and takes effect in both steps.
                switch (find_keyword(cmd.name(i), p.spec_keys)) {
                case sNK: make_match_item(without_blanks(value), p.name_spec, cmd.match_mode(), spec); break;
                case sNY: make_match_item(without_blanks(value), "skana", cmd.match_mode(), spec); break;
                case sA: make_age_items(value, "senegahi", 2, spec); break;
                case sP: make_range_items(centre_list(p, value), p.jockey ? "touzai" : "rtmkmm", false, spec); break;
                case sS: make_range_items(value, "stotal", true, spec); break;
                case sAN: make_range_items(value, "senegahi", true, spec); break;
                case sM: make_range_items(value, "minarai", false, spec); break;
                case sSK: make_range_items(value, "shikaku", false, spec); break;
                case sSTN: make_name_item(value, "kyusya", spec); break;
                default: break;
                }
            }
            // The sort text in fetch_person brings its own '&', so one left over from the last
            // item is removed.
            if (!spec.empty() && spec.back() == '&')
                spec.pop_back();
            void *block = fetch_person(p, spec);
            if (!block)
                return nullptr;
            // The comparisons on sums and rates work on the fetched records, after the stale
            // figures were cleared, so this step has to follow the fetch.
            return filter_person(p, block, command);
        },
        nullptr);
}

void *code_lookup(const Person &p, const char *code, const char *column)
{
    // The code becomes part of the specification text, so it is checked before use. A bad one
    // gives an empty block of the right record size, and null is left for failures.
    if (!valid_entity_code(code, 5))
        return alloc_data(p.search.record_size, 0);
    return no_throw([&] { return fetch_person(p, std::string(column) + "=" + std::string(code, 5)); }, nullptr);
}

_tagSCMD *build_person_condition(const Person &p, const char *command)
{
    // The callback receives the key as a position in p.condition_keys, which write_condition
    // translates for stables. It holds p by reference, which is sound because both Persons are
    // constants that last for the whole program.
    return build_condition(command, p.search.flag, true, p.condition_keys,
                           [&p](int key, std::string_view value, const SearchCommand &cmd, int uds,
                                std::string &clause) { return write_condition(p, key, value, cmd, uds, clause); });
}

} // namespace

// Person is local to this file, so these four functions give other files the shared code with the
// side already chosen.
void *fetch_jockey(std::string_view spec, const BoundWhere *where) { return fetch_person(kJockey, spec, where); }
void *fetch_stable(std::string_view spec, const BoundWhere *where) { return fetch_person(kStable, spec, where); }
void *filter_jockey2cmd(void *block, const char *command) { return filter_person(kJockey, block, command); }
void *filter_stable2cmd(void *block, const char *command) { return filter_person(kStable, block, command); }

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_jockey2code(const char *jockey_code) { return code_lookup(kJockey, jockey_code, "bkisycd"); }
void *get_jockey()
{
    // An empty specification leaves only the sort, so all jockeys are read. Exceptions are turned
    // into null here because fetch_person does not catch them and they must not reach a C caller.
    return no_throw([] { return fetch_jockey(""); }, nullptr);
}
void *get_jockey2cmd(const char *command) { return command_search(kJockey, command); }
_tagSCMD *conv_jockeycmd(const char *command) { return build_person_condition(kJockey, command); }
// The condition should come from conv_jockeycmd, which builds it with the same flag that
// kJockey.search carries. One built for stables names other tables and columns.
void *get_jockey2cmd_sp(const _tagSCMD *condition) { return run_condition_search(kJockey.search, condition); }

// The shared lookup needs only the name of the code column, which is the one thing here not held
// in Person in the form the specification uses.
void *get_stable2code(const char *stable_code) { return code_lookup(kStable, stable_code, "bkyuscd"); }
void *get_stable()
{
    return no_throw([] { return fetch_stable(""); }, nullptr);
}
void *get_stable2cmd(const char *command) { return command_search(kStable, command); }
_tagSCMD *conv_stablecmd(const char *command) { return build_person_condition(kStable, command); }
void *get_stable2cmd_sp(const _tagSCMD *condition) { return run_condition_search(kStable.search, condition); }

} // extern "C"
