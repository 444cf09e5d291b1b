// Horse lookups and the horse search: the horse record by code and by dam,
// a horse's sire, the dam, owner and breeder name lists, the dam sires, and
// the command search, condition builder and condition search of horses.
#include "qvbase/lookups/entity_columns.h"
#include "qvbase/lookups/entity_search.h"
#include "qvbase/lookups/search_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace qv::base {

namespace {

using hr = qv::base::rec::qvbumarec;
using ds = qv::base::rec::umadimsire;
using dt = qv::base::rec::daterec;

// SpecKey numbers these names by position, so both lists must change together. The comparison
// names of kFilterKeys are absent here on purpose: get_uma2cmd leaves them to filter_uma2cmd.
const char *const kSpecKeys[] = {"N", "S", "A", "C", "K", "P", "SNT", "FN", "MN", "STN", "BNS", "SSN", nullptr};
enum SpecKey { sN, sS, sA, sC, sK, sP, sSNT, sFN, sMN, sSTN, sBNS, sSSN };

// ConditionKey gives the positions in this list. write_condition also subtracts enumerators to
// index its column tables, so HH to R, 1 to 3 and FN to SSN must each stay consecutive and in this
// order.
const char *const kConditionKeys[] = {"N", "S", "A", "C", "K",  "P",  "HH",  "HR",  "SH",  "SR",  "H",
                                      "R", "1", "2", "3", "FN", "MN", "STN", "BNS", "SSN", "SNT", nullptr};
enum ConditionKey { cN, cS, cA, cC, cK, cP, cHH, cHR, cSH, cSR, cH, cR, c1, c2, c3, cFN, cMN, cSTN, cBNS, cSSN, cSNT };

// For each of HH, HR, SH, SR, H, R, 1, 2, 3 the four comparisons.
const char *const kFilterKeys[] = {"HH>>", "HH<<", "HH>",  "HH<",  "HR>>", "HR<<", "HR>",  "HR<", "SH>>", "SH<<",
                                   "SH>",  "SH<",  "SR>>", "SR<<", "SR>",  "SR<",  "H>>",  "H<<", "H>",   "H<",
                                   "R>>",  "R<<",  "R>",   "R<",   "1>>",  "1<<",  "1>",   "1<",  "2>>",  "2<<",
                                   "2>",   "2<",   "3>>",  "3<<",  "3>",   "3<",   nullptr};

// The placing-count fields, in the order of the sums: four 2-digit numbers
// in each.
constexpr qv::Field kCountFields[] = {hr::SRTOTAL, hr::SLTOTAL, hr::DRTOTAL, hr::DLTOTAL, hr::TTOTAL, hr::HTOTAL};

// The column map is the one fetch_uma uses, so a condition search fills horse records with the
// same layout as a search by specification.
const EntityTable kHorseTable = {qv::base::rec::scmd::kHorse,
                                 QVB_QUERY_HORSE,
                                 "QVHORSE",
                                 "QVHORSE.UMACD",
                                 7,
                                 "QVHORSE.KBAMEI",
                                 "競走馬検索中",
                                 hr::kSize,
                                 maps::kHorseColumns.data(),
                                 static_cast<int>(std::size(maps::kHorseColumns))};

// The horse-mark codes a code selects with its group.
void mark_group(int code, std::vector<bool> &marks)
{
    // Each list ends with -1, because the unused rest of the array is zero and would otherwise be
    // read as code 0. The list of code 3 already fills all ten places, so a longer one needs a
    // larger array.
    static const struct {
        int code;
        int members[10];
    } kGroups[] = {
        {1, {1, 7, -1}},
        {3, {3, 7, 8, 9, 12, 20, 23, 25, 27, -1}},
        {4, {4, 8, 10, 12, 24, 25, -1}},
        {5, {5, 9, 10, 11, 12, -1}},
        {6, {6, 11, 20, 22, -1}},
        {21, {21, 22, 23, 24, 25, -1}},
        {26, {26, 27, -1}},
    };
    for (const auto &g : kGroups)
        if (g.code == code) {
            // Marks are only ever set, so overlapping groups add up: codes 1 and 3 together mark 7
            // once. The vector must reach index 27, the highest member.
            for (int i = 0; g.members[i] >= 0; ++i)
                marks[static_cast<std::size_t>(g.members[i])] = true;
            return;
        }
    // A code that heads no group selects itself alone, for example 7 or 12.
    marks[static_cast<std::size_t>(code)] = true;
}

// Turns one command item into SQL text; key is a ConditionKey. A nonzero uds takes sex, mark,
// centre, horse name, age, stable and owner from the runner table QVSEI2, while the other
// conditions stay on QVHORSE. An unhandled key leaves clause as it was and still returns true.
bool write_condition(int key, std::string_view value, const SearchCommand &cmd, int uds, std::string &clause)
{
    const char *table = uds ? "QVSEI2" : "QVHORSE";
    const int year = get_year();
    char buf[160];
    switch (key) {
    case cN: clause = name_clause(uds ? "((QVSEI2.KBAMEI)" : "((QVHORSE.KBAMEI)", value, cmd.match_mode()); return true;
    case cS:
        clause = choice_clause(choice_codes(value, 0, 2, 2), [&](int code) {
            std::snprintf(buf, sizeof buf, "((%s.SEIBET) = '%d')", table, code);
            return std::string(buf);
        });
        return true;
    case cA:
        if (uds) {
            // The runner's age in full years: the command's count less one.
            std::vector<bool> codes(10, false);
            for (std::string_view item : value_items(value)) {
                if (item.empty() || !std::isdigit(static_cast<unsigned char>(item[0])))
                    continue;
                // The command counts the year of birth as age 1: "4" becomes 3 here, "0" falls
                // below zero and is dropped, and "12" becomes 11 and lands in slot 9, which means
                // 9 or more.
                int code = qv::to_int(item) - 1;
                if (code >= 0)
                    codes[static_cast<std::size_t>(code > 9 ? 9 : code)] = true;
            }
            clause = choice_clause(codes, [&](int code) {
                if (code == 9)
                    return std::string("((QVSEI2.NENREI)>=9)");
                std::snprintf(buf, sizeof buf, "((QVSEI2.NENREI)=%d)", code);
                return std::string(buf);
            });
        } else {
            // The age becomes a year of birth: in 2024 the item "3" asks for 2024 - 3 + 1 = 2022.
            // With "+" the comparison is <=, since an older horse was born earlier. Dividing
            // SEINEN by 10000 leaves month and day as a fraction of at most .1231, so the rounding
            // of CLng cannot move the year.
            clause = number_items_clause(value, [&](std::string_view item) {
                bool open = item.find('+') != std::string_view::npos;
                std::snprintf(buf, sizeof buf, "(CLng((QVHORSE.SEINEN) / 10000) %s %d)", open ? "<=" : "=",
                              year - qv::to_int(item) + 1);
                return std::string(buf);
            });
        }
        return true;
    case cC: clause = colour_clause("QVHORSE", value); return true;
    case cK: {
        // The given codes and the marked codes are kept apart so that groups are expanded once
        // only: code 1 brings in 7, but a code brought in by a group does not bring in a group of
        // its own. Code 1 alone ends as IN ('01','07').
        std::vector<bool> marks(28, false);
        std::vector<bool> given = choice_codes(value, 0, 27, -1);
        for (int code = 0; code <= 27; ++code)
            if (given[static_cast<std::size_t>(code)])
                mark_group(code, marks);
        std::string codes;
        for (int code = 0; code <= 27; ++code)
            if (marks[static_cast<std::size_t>(code)]) {
                std::snprintf(buf, sizeof buf, ",'%02d'", code);
                codes += buf;
            }
        if (!codes.empty())
            codes.erase(0, 1);
        clause = std::string("((") + table + ".UMAKICD) IN (" + codes + "))";
        return true;
    }
    case cP:
        clause = choice_clause(choice_codes(value, 1, 4, -1), [&](int code) {
            // Centre 4 means no centre, which the table stores as a blank; 1 to 3 are compared as
            // one digit.
            if (code == 4)
                return "((" + std::string(table) + ".RTMKMM) = ' ')";
            std::snprintf(buf, sizeof buf, "((%s.RTMKMM) = '%01d')", table, code);
            return std::string(buf);
        });
        return true;
    case cHH:
    case cHR:
    case cSH:
    case cSR:
    case cH:
    case cR: {
        // Indexed by key - cHH. H and R read the same columns as HH and HR.
        static const char *const kColumns[] = {"SYOKIN", "SSYOKIN", "HSYOKIN", "HSSYOKIN", "SYOKIN", "SSYOKIN"};
        Comparison c = parse_comparison(value);
        // The command's number is ten times smaller than the column's unit: 500 is compared as
        // 5000. filter_uma2cmd multiplies by 10000 instead, because it compares with the amount
        // read from the record.
        std::snprintf(buf, sizeof buf, "((QVHORSE.%s) %s %d)", kColumns[key - cHH], c.op, c.number * 10);
        clause = buf;
        return true;
    }
    case c1:
    case c2:
    case c3: {
        // These columns are the SQL counterpart of kCountFields and stand in the same order; a
        // change to one list needs the same change to the other, or the condition search and the
        // filter would rate horses differently.
        RateTexts r = rate_texts("QVHORSE", {"SRTOTAL", "SLTOTAL", "DRTOTAL", "DLTOTAL", "TTOTAL", "HTOTAL"}, 2, 9);
        // The second argument is the placing, 1 to 3, taken from the key: c2 - c1 + 1 is 2.
        clause = rate_clause(r.sums, key - c1 + 1, r.denominator, parse_comparison(value), true);
        return true;
    }
    case cFN:
    case cMN:
    case cSTN:
    case cBNS:
    case cSSN: {
        static const char *const kColumns[] = {"FNAME", "MNAME", "KYUSYA", "BANUSI", "SEISAN"};
        // With uds, stable and owner come from the runner's row, whereas sire, dam and breeder
        // names are still read from the horse. Both tables are indexed by key - cFN.
        static const char *const kUdsTables[] = {"QVHORSE", "QVHORSE", "QVSEI2", "QVSEI2", "QVHORSE"};
        int i = key - cFN;
        // The whole value is the name: its ":" joins no alternatives.
        clause = std::string("((") + (uds ? kUdsTables[i] : "QVHORSE") + "." + kColumns[i] +
                 ")=" + qv::sql_literal(value) + ")";
        return true;
    }
    case cSNT: {
        int code = find_birthplace_code(std::string(value).c_str());
        // An unknown birthplace does not fail here: the condition then looks for three blanks in
        // SANTICD. get_uma2cmd differs, as it answers an unknown birthplace with an empty block.
        if (code < 0) {
            clause = "((QVHORSE.SANTICD)='   ')";
        } else {
            std::snprintf(buf, sizeof buf, "((QVHORSE.SANTICD)='%03d')", code);
            clause = buf;
        }
        return true;
    }
    default: return true;
    }
}

// The amount of a prize pair (a field of the pair's two), as a real number.
double amount(const char *record, qv::Field pair) { return muf(qv::ConstRecord(record).at(pair), pair.width); }

// Adds the six count fields into one set of placings, from which filter_uma2cmd takes its rates.
Placings horse_placings(const char *record)
{
    Placings p;
    for (qv::Field f : kCountFields)
        p.add<2>(qv::ConstRecord(record), f);
    return p;
}

// A block of no records tells the caller that nothing matched; the lookups keep nullptr for
// failure.
void *empty_horses() { return alloc_data(hr::kSize, 0); }

// Fetches the dam sires of a specification: one record per dam's sire, by
// code (the rows come one per horse, ordered by the dam sire's code).
void *fetch_umadimsire(std::string_view spec)
{
    FetchPlan plan = plan_of(QVB_QUERY_HORSE_FAMILY, ds::kSize, maps::kDamSireColumns);
    plan.progress = "競走馬・母父";
    // The sort by dam sire code is what brings equal codes together; the loop below depends on it.
    plan.sort = "mfcode+bo=a&";
    plan.block_fill = '\0';
    void *block = fetch_stored(plan, spec);
    if (!block)
        return nullptr;
    qv::Records<ds> records(block);
    int n = records.size(), written = 0;
    for (int i = 0; i < n; ++i) {
        // Only the last kept record is compared, which suffices for sorted rows: codes A, A, B
        // keep records 0 and 2, moved to places 0 and 1.
        if (written > 0 && records[i].bytes(ds::DAMSIRE) == records[written - 1].bytes(ds::DAMSIRE))
            continue;
        // The copy is skipped while nothing has been dropped, since source and target would be the
        // same memory and memcpy does not allow overlap.
        if (written != i)
            std::memcpy(records[written].data(), records[i].data(), ds::kSize);
        ++written;
    }
    return written == n ? block : cut_block(block, ds::kSize, written);
}

// Takes exactly width bytes and looks for no terminator, so callers check the code with
// valid_entity_code first. The closing "&" ends the item.
std::string code_spec(const char *name, const char *code, int width)
{
    return std::string(name) + "=" + std::string(code, static_cast<std::size_t>(width)) + "&";
}

} // namespace

// Overwrites the stored age of each horse in place, from its year of birth and get_year(). A null
// block is accepted, so a failed fetch can be passed straight in.
void update_uma_age(void *block)
{
    if (!block)
        return;
    const int year = get_year();
    for (qv::Record horse : qv::Records<hr>(block)) {
        int born = horse.inner<dt>(hr::SEINEN).number(dt::YEAR);
        // Up to 2000 the year of birth counts as age 1, afterwards as 0: born 1997 gives 04 in
        // 2000, and born 2018 gives 06 in 2024.
        int age = year > 2000 ? year - born : year - born + 1;
        char text[16];
        std::snprintf(text, sizeof text, "%02d", age);
        horse.assign(hr::NENREI, text);
    }
}

// The age step after the fetch belongs here so that every caller gets current ages, including the
// batch reads by code, which pass a where clause and an empty specification.
void *fetch_uma(std::string_view spec, const BoundWhere *where)
{
    FetchPlan plan = plan_of(QVB_QUERY_HORSE, hr::kSize, maps::kHorseColumns);
    plan.progress = "競走馬";
    plan.sort = "kbamei+bo=a&";
    plan.block_fill = '\0';
    plan.where = where;
    void *block = fetch_stored(plan, spec);
    update_uma_age(block);
    return block;
}

void *filter_uma2cmd(void *block, const char *command)
{
    return filter_by_command(block, command, hr::kSize, hr::KBAMEI, [](const char *record, const SearchCommand &cmd) {
        // Computed once per record, ahead of the items, because several rate items may use it.
        const Placings placings = horse_placings(record);
        return items_pass(cmd, kFilterKeys, [&](int i, int key) {
            std::string value(cmd.value(i));
            // kFilterKeys holds four operators per name, so the quotient is the name: "SH<<" is
            // index 9, group 2, and "2>" is index 30, group 7. Groups 0 to 5 are amounts, 6 to 8
            // are rates.
            int group = key / 4;
            double have, given;
            if (group < 6) {
                static const qv::Field kAmounts[] = {hr::SYOKIN_PAIR,   hr::SSYOKIN_PAIR, hr::HSYOKIN_PAIR,
                                                     hr::HSSYOKIN_PAIR, hr::SYOKIN_PAIR,  hr::SSYOKIN_PAIR};
                have = amount(record, kAmounts[group]);
                // Amounts are given in units of 10000 and may have decimals: "1.5" becomes 15000.
                given = std::strtod(value.c_str(), nullptr) * 10000;
            } else {
                // Group 6 is placing 1, so group - 5 gives 1 to 3. The given rate is scaled by ten
                // to match, and atoi drops decimals: "35.9" is compared as 350.
                have = placings.rate(group - 5);
                given = std::atoi(value.c_str()) * 10.0;
            }
            return filter_pass(filter_op(cmd.name(i)), have, given);
        });
    });
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

// An invalid code gives an empty block without a query; nullptr is left for a failed read.
void *get_uma2code(const char *horse_code)
{
    if (!valid_entity_code(horse_code, 7))
        return empty_horses();
    return no_throw([&] { return fetch_uma(code_spec("umacd", horse_code, 7)); }, nullptr);
}

// Finds the horses whose dam has this code, so the block can hold several records.
void *get_uma2mcode(const char *dam_code)
{
    if (!valid_entity_code(dam_code, 7))
        return empty_horses();
    return no_throw([&] { return fetch_uma(code_spec("mcode", dam_code, 7)); }, nullptr);
}

// Reads only the sire's code and name of one horse. The result is still a full horse record, in
// which the fields other than these two and the horse's code stay blank.
void *get_sirecode_uma2code(const char *horse_code)
{
    if (!valid_entity_code(horse_code, 7))
        return empty_horses();
    char record[hr::kSize];
    std::memset(record, ' ', sizeof record);
    // The horse's code is not among the fetched columns, so it is written from the argument.
    qv::Record(record).assign(hr::UMACD, std::string_view(horse_code, hr::UMACD.width));
    int r = no_throw(
        [&] {
            // The plan keeps a bare pointer into this vector, so the vector must live until
            // fetch_into returns.
            std::vector<qv::Field> columns = columns_by_name(QVB_QUERY_HORSE, {hr::SYUBOCD, hr::FNAME});
            FetchPlan plan;
            plan.kind = QVB_QUERY_HORSE;
            plan.record_size = hr::kSize;
            plan.columns = columns.data();
            plan.column_count = static_cast<int>(columns.size());
            return fetch_into(plan, code_spec("umacd", horse_code, 7), record);
        },
        -1);
    // The result has three cases: negative is a failure and gives nullptr, zero gives an empty
    // block, and positive gives the one record.
    if (r < 0)
        return nullptr;
    void *block = alloc_data(hr::kSize, r > 0 ? 1 : 0);
    if (block && r > 0)
        std::memcpy(block, record, sizeof record);
    return block;
}

// Goes to fetch_records directly and not through fetch_uma, so ages are not computed; only code,
// sire code and sire name are read.
void *get_sirecode_uma_all()
{
    return no_throw(
        [&]() -> void * {
            static const qv::Field columns[] = {hr::UMACD, hr::SYUBOCD, hr::FNAME};
            FetchPlan plan;
            plan.kind = QVB_QUERY_HORSE;
            plan.record_size = hr::kSize;
            plan.columns = columns;
            plan.column_count = static_cast<int>(std::size(columns));
            // Must name the same columns as the array above, in the same order, because values are
            // assigned to fields by position.
            plan.select_columns = "UMACD,SYUBOCD,FNAME";
            plan.grows = true;
            return fetch_records(plan, "");
        },
        nullptr);
}

void *get_umahm()
{
    FetchPlan plan = plan_of(QVB_QUERY_HORSE_NAMES, ds::kSize, maps::kNameListColumns);
    plan.progress = "競走馬・母";
    plan.sort = "bamei+bo=a&";
    plan.block_fill = '\0';
    return no_throw([&] { return fetch_records(plan, ""); }, nullptr);
}

// A nonzero flag lists breeders and zero lists owners. The sort key changes with it, since each
// list has a single column with its own name.
void *get_umabase(int flag)
{
    FetchPlan plan = flag ? plan_of(QVB_QUERY_BREEDERS, qv::base::rec::namerec::kSize, maps::kBreederColumns)
                          : plan_of(QVB_QUERY_OWNERS, qv::base::rec::namerec::kSize, maps::kOwnerColumns);
    plan.progress = "馬主・生産者";
    plan.sort = flag ? "seisan+bo=a&" : "banusi+bo=a&";
    plan.block_fill = '\0';
    return no_throw([&] { return fetch_records(plan, ""); }, nullptr);
}

// Many horses can share the dam's sire; fetch_umadimsire reduces their rows to one record.
void *get_umadimsire2code(const char *code)
{
    if (!valid_entity_code(code, 7))
        return alloc_data(ds::kSize, 0);
    return no_throw([&] { return fetch_umadimsire(code_spec("mfcode", code, 7)); }, nullptr);
}

void *get_umadimsire2name(const char *name)
{
    if (!name)
        return alloc_data(ds::kSize, 0);
    return no_throw(
        [&] {
            // The name is cut to the width of the NAME field, so text beyond that width takes no
            // part in the search.
            std::string spec = "mfname=" + qv::cp932_cut(name, ds::NAME.width) + "&";
            return fetch_umadimsire(spec);
        },
        nullptr);
}

void *get_umadimsire2cmd(const char *command)
{
    return no_throw(
        [&]() -> void * {
            SearchCommand cmd;
            if (!cmd.parse(command))
                return nullptr;
            std::string spec;
            for (int i = 0; i < cmd.size(); ++i) {
                // Only N items shape this search; the others are ignored, and without an N item
                // the specification stays empty.
                if (cmd.name(i) != "N")
                    continue;
                std::string name(cmd.value(i));
                del_space(name.data());
                // del_space shortens the text inside the string's own buffer, so the length must
                // be set again from the terminator or leftover bytes would enter the
                // specification.
                name.resize(std::strlen(name.c_str()));
                make_match_item(name, "mfname", cmd.match_mode(), spec);
            }
            return fetch_umadimsire(spec);
        },
        nullptr);
}

// Works in two steps: items named in kSpecKeys become the specification for fetch_uma, then the
// same command filters the fetched block by its amount and rate comparisons. A command that does
// not parse gives nullptr.
void *get_uma2cmd(const char *command)
{
    return no_throw(
        [&]() -> void * {
            SearchCommand cmd;
            if (!cmd.parse(command))
                return nullptr;
            std::string spec;
            for (int i = 0; i < cmd.size(); ++i) {
                std::string_view value = cmd.value(i);
                switch (find_keyword(cmd.name(i), kSpecKeys)) {
                case sN: make_match_item(value, "kbamei", cmd.match_mode(), spec); break;
                case sS: make_range_items(value, "seibet", false, spec); break;
                case sA: make_age_items(value, "seinen", 0, spec); break;
                case sC: {
                    // Colour 08 stands for 08 and every code above it.
                    std::string list;
                    // Rebuilds the list with "+" added to 08 only: "01:08" becomes "01:08+".
                    for (std::string_view item : value_items(value))
                        list += (list.empty() ? "" : ":") + (item == "08" ? std::string("08+") : std::string(item));
                    make_range_items(list, "keirocd", false, spec);
                    break;
                }
                case sK: make_range_items(value, "umakicd", false, spec); break;
                case sP: {
                    // Centre 4 is "none", stored as a blank.
                    std::string items;
                    make_range_items(value, "rtmkmm", false, items);
                    // The replacement runs on a string of its own, so a 4 in items already added
                    // to spec, such as a colour or an age, is not turned into a blank.
                    std::replace(items.begin(), items.end(), '4', ' ');
                    spec += items;
                    break;
                }
                case sSNT: {
                    int code = find_birthplace_code(std::string(value).c_str());
                    // No horse can match an unknown birthplace, so the search ends here without a
                    // fetch.
                    if (code < 0)
                        return empty_horses();
                    char text[16];
                    std::snprintf(text, sizeof text, "%03d", code);
                    make_name_item(text, "santicd", spec);
                    break;
                }
                // Names are one value each: "-", "+" and ":" in them stay text.
                case sFN: make_name_item(value, "fname", spec); break;
                case sMN: make_name_item(value, "mname", spec); break;
                case sSTN: make_name_item(value, "kyusya", spec); break;
                case sBNS: make_name_item(value, "banusi", spec); break;
                case sSSN: make_name_item(value, "seisan", spec); break;
                default: break;
                }
            }
            void *block = fetch_uma(spec);
            if (!block)
                return nullptr;
            // The whole command is passed on; names that are not comparisons are skipped there by
            // items_pass.
            return filter_uma2cmd(block, command);
        },
        nullptr);
}

// Only builds the condition; get_uma2cmd_sp runs it. The index of a name in kConditionKeys is the
// key that write_condition switches on.
_tagSCMD *conv_umacmd(const char *command)
{
    return qv::no_throw(
        [&]() -> _tagSCMD * {
            return build_condition(command, qv::base::rec::scmd::kHorse, true, kConditionKeys, write_condition);
        },
        nullptr);
}

void *get_uma2cmd_sp(const _tagSCMD *condition)
{
    return qv::no_throw(
        [&]() -> void * {
            void *block = run_condition_search(kHorseTable, condition);
            // This search does not pass through fetch_uma, so the ages have to be brought up to
            // date here as well.
            update_uma_age(block);
            return block;
        },
        nullptr);
}

} // extern "C"
