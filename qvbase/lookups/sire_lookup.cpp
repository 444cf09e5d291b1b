// Sire lookups and the sire search: the sire record by code, the name lists
// of the sires' sires and dams, and the command search, condition builder
// and condition search of sires.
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

using sr = qv::base::rec::sirerec;
using dt = qv::base::rec::daterec;

// Same order as SpecKey, since the index from find_keyword is used as that enum's value.
const char *const kSpecKeys[] = {"N", "A", "K", "O", "D", "S", "C", "AN", nullptr};
enum SpecKey { sN, sA, sK, sO, sD, sS, sC, sAN };

// Same order as ConditionKey. "1", "2" and "3" must stay adjacent, because the number of places is
// computed from their distance to c1.
const char *const kConditionKeys[] = {"N", "A", "K", "D", "O", "C", "AN", "1", "2", "3", "FN", "MN", "S", nullptr};
enum ConditionKey { cN, cA, cK, cD, cO, cC, cAN, c1, c2, c3, cFN, cMN, cS };

// Four operators for each place count, in groups, so that key / 4 + 1 gives the count: "2<" is at
// index 7, and 7 / 4 + 1 = 2. The two name keys follow the groups.
const char *const kFilterKeys[] = {"1>>", "1<<", "1>", "1<", "2>>", "2<<", "2>",   "2<",
                                   "3>>", "3<<", "3>", "3<", "FN",  "MN",  nullptr};
// The positions of "FN" and "MN" in kFilterKeys; they move with any key added before them.
constexpr int kFilterFN = 12, kFilterMN = 13;

const EntityTable kSireTable = {qv::base::rec::scmd::kSire,
                                QVB_QUERY_SIRE,
                                "QVSIRE",
                                "QVSIRE.SYUBOCD",
                                7,
                                "QVSIRE.TBAMEI",
                                "種牡馬検索中",
                                sr::kSize,
                                maps::kSireColumns.data(),
                                static_cast<int>(std::size(maps::kSireColumns))};

bool write_condition(int key, std::string_view value, const SearchCommand &cmd, int, std::string &clause)
{
    // The lambdas below share this buffer, so each returns its text as a string of its own before
    // the next item overwrites it.
    char buf[160];
    switch (key) {
    // The opening text leaves one bracket open, which name_clause closes.
    case cN: clause = name_clause("((QVSIRE.TBAMEI)", value, cmd.match_mode()); return true;
    case cA:
        clause = number_items_clause(value, [&](std::string_view item) {
            // An age becomes a birth year by the traditional count: in 2024, "5" gives =2020. An
            // open age "5+" gives <=2020, since older means born earlier.
            bool open = item.find('+') != std::string_view::npos;
            std::snprintf(buf, sizeof buf, "((QVSIRE.SEINEN)%s%d)", open ? "<=" : "=",
                          get_year() - qv::to_int(item) + 1);
            return std::string(buf);
        });
        return true;
    case cK:
        // Items above 3 are capped to 3, and 3 is compared with >=, so it stands for three or
        // more: "5" gives >= '3'.
        clause = choice_clause(choice_codes(value, 0, 3, 3), [&](int code) {
            std::snprintf(buf, sizeof buf, "((QVSIRE.TKYO) %s '%d')", code == 3 ? ">=" : "=", code);
            return std::string(buf);
        });
        return true;
    case cD:
    case cO: {
        const char *column = key == cD ? "QVSIRE.TDAT" : "QVSIRE.TOMO";
        // Unlike K, each code here is compared for equality, 3 included.
        clause = choice_clause(choice_codes(value, 0, 3, 3), [&](int code) {
            std::snprintf(buf, sizeof buf, "((%s)='%d')", column, code);
            return std::string(buf);
        });
        return true;
    }
    case cC: clause = colour_clause("QVSIRE", value); return true;
    case cAN:
        // Only the first year of a list is used: "2015:2016" gives 2015.
        std::snprintf(buf, sizeof buf, "((QVSIRE.SEINEN)=%4d)", qv::to_int(value.substr(0, value.find(':'))));
        clause = buf;
        return true;
    case c1:
    case c2:
    case c3: {
        // The three columns are added together before the rate is formed. key - c1 + 1 is the
        // number of places counted, so c3 sums places 1 to 3.
        RateTexts r = rate_texts("QVSIRE", {"SSIBA", "SDEAT", "SSYOU"}, 4, 7);
        clause = rate_clause(r.sums, key - c1 + 1, r.denominator, parse_comparison(value), true);
        return true;
    }
    case cFN:
    case cMN:
        clause = std::string("((QVSIRE.") + (key == cFN ? "TTBAMEI" : "THBAMEI") + ")=" + qv::sql_literal(value) + ")";
        return true;
    case cS: {
        // Only the first three characters are read. A negative number selects the blank code, and
        // others are padded to the stored width: "5" gives '005'.
        int code = qv::to_int(value.substr(0, 3));
        if (code < 0) {
            clause = "((QVSIRE.SANTICD)='   ')";
        } else {
            std::snprintf(buf, sizeof buf, "((QVSIRE.SANTICD)='%03d')", code);
            clause = buf;
        }
        return true;
    }
    // Other keys leave the clause as it was and do not fail the builder, which a false result
    // would do.
    default: return true;
    }
}

// The counts of the current year: four 4-digit numbers in each field.
constexpr qv::Field kCountFields[] = {sr::SNEN2, sr::SNEN3, sr::SNEN4};

// Adds up the placing counts of all three fields, so the filter's rates cover them as one total.
Placings sire_placings(const char *record)
{
    Placings p;
    for (qv::Field f : kCountFields)
        p.add<4>(qv::ConstRecord(record), f);
    return p;
}

// Strips only trailing blanks; leading and inner ones stay part of the name.
std::string trimmed(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

void *fetch_sire(std::string_view spec, const BoundWhere *where)
{
    FetchPlan plan = plan_of(QVB_QUERY_SIRE, sr::kSize, maps::kSireColumns);
    plan.progress = "種牡馬";
    // The "&" separates the sort from the items before it, so a specification passed in must not
    // end with one itself.
    plan.sort = spec.empty() ? "tbamei+bo=a" : "&tbamei+bo=a";
    plan.block_fill = '\0';
    plan.where = where;
    char year[16];
    std::snprintf(year, sizeof year, "%04d", get_year());
    // This view points into the local buffer, and the row callback holds a copy of it. That works
    // because the fetch finishes before this function returns.
    const std::string_view this_year(year, dt::YEAR.width);
    // Counts of the current year are stale in a record made in an earlier year.
    plan.after_row = [this_year](char *bytes) {
        // Sixteen zeros fill one field of four 4-digit counts.
        constexpr std::string_view kZeros = "0000000000000000";
        qv::Record record(bytes);
        if (record.inner<dt>(sr::MKDATE).bytes(dt::YEAR) != this_year)
            for (qv::Field f : kCountFields)
                record.assign(f, kZeros);
        return true;
    };
    return fetch_stored(plan, spec);
}

void *filter_sire2cmd(void *block, const char *command)
{
    return filter_by_command(block, command, sr::kSize, sr::TBAMEI, [](const char *record, const SearchCommand &cmd) {
        // Computed once for each record and shared by its rate items.
        const Placings placings = sire_placings(record);
        return items_pass(cmd, kFilterKeys, [&](int i, int key) {
            if (key == kFilterFN || key == kFilterMN) {
                // Names must match in full; there is no match mode or wildcard here.
                qv::Field f = key == kFilterFN ? sr::TTBAMEI : sr::THBAMEI;
                return qv::ConstRecord(record).text(f) == trimmed(cmd.value(i));
            }
            // The command gives whole percents and rate() returns tenths, hence the factor: "30"
            // becomes 300, and a sire with 1 win in 3 runs (333) passes "1>>".
            double given = qv::to_int(cmd.value(i)) * 10.0;
            return filter_pass(filter_op(cmd.name(i)), placings.rate(key / 4 + 1), given);
        });
    });
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_sire2code(const char *sire_code)
{
    // A malformed code yields a block of no records rather than null, which is left to mean
    // failure.
    if (!valid_entity_code(sire_code, 7))
        return alloc_data(sr::kSize, 0);
    // Exactly seven characters are taken, so anything after the code is ignored.
    return no_throw([&] { return fetch_sire("syubocd=" + std::string(sire_code, 7)); }, nullptr);
}

void *get_sirefm(int flag)
{
    // A nonzero flag lists the dams, zero the sires; both queries share one record layout and
    // column map.
    FetchPlan plan = plan_of(flag ? QVB_QUERY_DAM_NAMES : QVB_QUERY_SIRE_NAMES, qv::base::rec::umadimsire::kSize,
                             maps::kNameListColumns);
    plan.progress = flag ? "種牡馬・母" : "種牡馬・父";
    plan.block_fill = '\0';
    return no_throw([&] { return fetch_records(plan, "bamei+bo=a"); }, nullptr);
}

void *get_sire2cmd(const char *command)
{
    if (is_locked())
        return nullptr;
    return no_throw(
        [&]() -> void * {
            SearchCommand cmd;
            if (!cmd.parse(command))
                return nullptr;
            // The items that the database can answer are gathered here in the order of the
            // command; an empty specification fetches without restriction.
            std::string spec;
            for (int i = 0; i < cmd.size(); ++i) {
                std::string_view value = cmd.value(i);
                switch (find_keyword(cmd.name(i), kSpecKeys)) {
                // The name as the condition builder takes it: blanks kept.
                case sN: make_match_item(value, "tbamei", cmd.match_mode(), spec); break;
                case sA: make_age_items(value, "seinen", 1, spec); break;
                case sK: make_range_items(value, "tkyo", false, spec); break;
                case sO: make_range_items(value, "tomo", false, spec); break;
                case sD: make_range_items(value, "tdat", false, spec); break;
                case sS: make_range_items(value, "santicd", false, spec); break;
                case sC: make_range_items(value, "keirocd", false, spec); break;
                // The birth year is a number column, so its values go unquoted, unlike the codes
                // above.
                case sAN: make_range_items(value, "seinen", true, spec); break;
                // The rate keys and "FN" and "MN" end up here and are left to the filter after the
                // fetch.
                default: break;
                }
            }
            // The trailing "&" of the last item is dropped, because fetch_sire adds its own before
            // the sort.
            if (!spec.empty() && spec.back() == '&')
                spec.pop_back();
            void *block = fetch_sire(spec);
            if (!block)
                return nullptr;
            // The filter parses the same command again and picks out its own keys. It may free the
            // block and return null, so only its result is passed on.
            return filter_sire2cmd(block, command);
        },
        nullptr);
}

_tagSCMD *conv_sirecmd(const char *command)
{
    return qv::no_throw(
        [&]() -> _tagSCMD * {
            // The false means that the UDS step is skipped; write_condition accordingly ignores
            // that argument.
            return build_condition(command, qv::base::rec::scmd::kSire, false, kConditionKeys, write_condition);
        },
        nullptr);
}

void *get_sire2cmd_sp(const _tagSCMD *condition) { return run_condition_search(kSireTable, condition); }

} // extern "C"
