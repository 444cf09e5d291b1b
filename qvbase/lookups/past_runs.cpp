// Past-run rows: compact rows of the runs of horses, sires, jockeys, stables
// and races from the runner results, and a horse's runs with the times and
// base times of their races. Both are read with their columns bound to a row
// buffer, by SQL texts of their own.
#include "qvbase/lookups/internal.h"
#include "qvbase/state.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace qv::base {

namespace {

using hy = qv::base::rec::racerhyrec;
using hi = qv::base::rec::racehistrec;
using cs = qv::base::rec::codeslot;

// One column of a bound read: the SELECT column, how it is bound (text of the
// field's width, or a 32-bit integer written in decimal) and its field.
struct BoundColumn {
    const char *name;
    int type;
    qv::base::rec::Field field;
};

// How the columns of the tables below are bound: text or integer.
constexpr int kText = QVB_BIND_TEXT;
constexpr int kInt = QVB_BIND_INT;

const BoundColumn kPastRunColumns[] = {
    {"RACECD", kText, hy::RACECD},   {"NE", kInt, hy::NE},
    {"KAI", kInt, hy::KAI},          {"KAISAI", kInt, hy::KAISAI},
    {"HIRSYO", kText, hy::HIRSYO},   {"GRADE", kText, hy::GRADE},
    {"JYOKEN1", kText, hy::JYOKEN1}, {"SHIBADA", kText, hy::SHIBADA},
    {"USA", kText, hy::USA},         {"UTISOTO", kText, hy::UTISOTO},
    {"COURSE", kText, hy::COURSE},   {"KYORI", kText, hy::KYORI},
    {"TOSU", kInt, hy::TOSU},        {"BABA", kText, hy::BABA},
    {"WAKBAN", kInt, hy::WAKBAN},    {"UMABAN", kInt, hy::UMABAN},
    {"GATE", kInt, hy::GATE},        {"UMACD", kText, hy::UMACD},
    {"KINRYO", kInt, hy::KINRYO},    {"BATAI", kInt, hy::BATAI},
    {"SPSISU", kInt, hy::SPSISU},    {"BKISYCD", kText, hy::BKISYCD},
    {"BKYUSCD", kText, hy::BKYUSCD}, {"YOSO", kText, hy::YOSO},
    {"NINKI", kInt, hy::NINKI},      {"ODDS", kText, hy::ODDS},
    {"CYAKJUN", kText, hy::CYAKJUN}, {"CYAKFUK", kText, hy::CYAKFUK},
    {"NYUCYAK", kText, hy::NYUCYAK}, {"KTIME", kText, hy::KTIME},
    {"TIMESA", kText, hy::TIMESA},   {"UZENH3", kText, hy::UZENH3},
    {"UKOUH3", kText, hy::UKOUH3},   {"TKYAJIR", kText, hy::TKYAJIR},
    {"SYUBOCD", kText, hy::SYUBOCD},
};
static_assert(std::size(kPastRunColumns) == 35);

const BoundColumn kRaceHistoryColumns[] = {
    {"QVSEI2.RACECD", kText, hi::RACECD},    {"QVSEI2.NEGAHI", kInt, hi::NEGAHI},
    {"QVSEI2.KAI", kText, hi::KAI},          {"QVSEI2.KAISAI", kText, hi::KAISAI},
    {"QVSEI2.SHIBADA", kText, hi::SHIBADA},  {"QVSEI2.USA", kText, hi::USA},
    {"QVSEI2.UTISOTO", kText, hi::UTISOTO},  {"QVSEI2.COURSE", kText, hi::COURSE},
    {"QVSEI2.KYORI", kText, hi::KYORI},      {"QVSEI2.PACE", kText, hi::PACE},
    {"QVSEI2.BABA", kText, hi::BABA},        {"QVSEI2.KINRYO", kInt, hi::KINRYO},
    {"QVSEI2.KTIME", kText, hi::KTIME},      {"QVSEI2.TIMESA", kText, hi::TIMESA},
    {"QVSEI2.CYAKJUN", kText, hi::CYAKJUN},  {"QVSEI2.UZENH3", kText, hi::UZENH3},
    {"QVSEI2.UKOUH3", kText, hi::UKOUH3},    {"QVSEI1.STIMER", kText, hi::STIMER},
    {"QVSEI1.STIMEO", kText, hi::STIMEO},    {"QVBASETIME1.BTIME", kInt, hi::BTIME1},
    {"QVBASETIME2.BTIME", kInt, hi::BTIME2},
};
static_assert(std::size(kRaceHistoryColumns) == 21);

template <std::size_t N> std::string column_list(const BoundColumn (&columns)[N])
{
    std::string list;
    for (const BoundColumn &c : columns) {
        if (!list.empty())
            list += ',';
        list += c.name;
    }
    return list;
}

// Where each column lands in the row buffer.
struct RowBuffer {
    std::vector<QVB_BIND> table;
    std::vector<char> bytes;
    std::vector<int> indicators;

    RowBuffer(const BoundColumn *columns, std::size_t n)
    {
        int at = 0;
        for (std::size_t i = 0; i < n; ++i) {
            int size = columns[i].type == kText ? columns[i].field.width + 1 : 4;
            at = (at + 3) & ~3;
            table.push_back({columns[i].type, at, size});
            at += size;
        }
        table.push_back({QVB_BIND_END, 0, 0});
        bytes.assign(static_cast<std::size_t>(at), 0);
        indicators.assign(n, 0);
    }
};

// Copies the bound values of the current row into a record. A NULL column
// leaves its field as the block's fill.
void store_row(const RowBuffer &row, const BoundColumn *columns, std::size_t n, char *record)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (row.indicators[i] == QVB_NULL_DATA)
            continue;
        const QVB_BIND &b = row.table[i];
        const char *value = row.bytes.data() + b.offset;
        const qv::base::rec::Field &f = columns[i].field;
        char number[16];
        std::string_view text;
        if (b.type == kText) {
            text = std::string_view(value, strnlen(value, static_cast<std::size_t>(b.size)));
        } else {
            // The "%d" text of the integer, without printf (a row of a
            // period's runs has eleven of them).
            std::int32_t v;
            std::memcpy(&v, value, sizeof v);
            auto end = std::to_chars(number, number + sizeof number, v).ptr;
            text = std::string_view(number, static_cast<std::size_t>(end - number));
        }
        qv::Record(record).put(f, text);
    }
}

struct BoundRead {
    const char *search_text; // shown before and after the count
    const char *row_text;    // shown per row with its number and the count
    int record_size;
    const BoundColumn *columns;
    std::size_t column_count;
};

// The rows of select_sql in a blank-filled block as they arrive, without a
// count first: what fetch_bound_rows does when no one hears its messages.
void *fetch_bound_rows_silently(const BoundRead &read, const std::string &select_sql,
                                const std::vector<const char *> &texts)
{
    RowBuffer row(read.columns, read.column_count);
    qv::StatementPtr statement(
        QVB_sqldirect_nofetch_params(select_sql.c_str(), static_cast<int>(texts.size()), texts.data()));
    if (!statement || QVB_bind(statement.get(), row.table.data(), row.bytes.data(), row.indicators.data()) != 0)
        return nullptr;
    const std::size_t size = static_cast<std::size_t>(read.record_size);
    std::vector<char> records;
    int rows = 0;
    for (;;) {
        std::fill(row.bytes.begin(), row.bytes.end(), 0);
        int fetched = QVB_Fetch(statement.get());
        if (fetched != 1) {
            if (QVB_GetLastError() == QVB_ERR_SQL)
                return nullptr;
            break;
        }
        records.resize(records.size() + size, ' ');
        store_row(row, read.columns, read.column_count, records.data() + records.size() - size);
        ++rows;
    }
    statement.reset();
    void *block = alloc_data(read.record_size, rows);
    if (block && rows > 0)
        std::memcpy(block, records.data(), records.size());
    return block;
}

// Counts with count_sql and reads the rows of select_sql into a blank-filled
// block through a row buffer bound to its columns, under one read snapshot.
// Null when the count, the statement or a fetch fails. Without anyone to
// hear the messages, the rows are read without the count.
void *fetch_bound_rows(const BoundRead &read, const std::string &count_text, const std::string &select_sql,
                       const std::vector<std::string> &args)
{
    // A failed fetch reads as the last error 1011, so the rows are read
    // without the count only when that error is not left from before.
    if (!qv::base::state().progress_heard() && QVB_GetLastError() != QVB_ERR_SQL) {
        std::vector<const char *> texts;
        for (const std::string &a : args)
            texts.push_back(a.c_str());
        return fetch_bound_rows_silently(read, select_sql, texts);
    }
    show_SCP_message(read.search_text, 0, 0);
    qv::ReadScope snapshot;
    int count = count_sql(count_text, args);
    if (count < 0)
        return nullptr;
    if (count == 0)
        return alloc_data(read.record_size, 0);
    show_SCP_message(read.search_text, count, 0);
    qv::Block block(alloc_data(read.record_size, count));
    if (!block)
        return nullptr;
    std::memset(block.get(), ' ', static_cast<std::size_t>(read.record_size) * count);

    RowBuffer row(read.columns, read.column_count);
    std::vector<const char *> texts;
    for (const std::string &a : args)
        texts.push_back(a.c_str());
    qv::StatementPtr statement(
        QVB_sqldirect_nofetch_params(select_sql.c_str(), static_cast<int>(texts.size()), texts.data()));
    if (!statement || QVB_bind(statement.get(), row.table.data(), row.bytes.data(), row.indicators.data()) != 0)
        return nullptr;
    char *records = static_cast<char *>(block.get());
    int rows = 0;
    while (rows < count) {
        // Cleared for every row, so that a NULL never repeats the row before.
        std::fill(row.bytes.begin(), row.bytes.end(), 0);
        if (QVB_Fetch(statement.get()) != 1)
            break;
        show_SCP_message(read.row_text, rows + 1, count);
        store_row(row, read.columns, read.column_count, records + static_cast<std::size_t>(rows) * read.record_size);
        ++rows;
    }
    statement.reset();
    if (rows < count) {
        // Count and select see one snapshot: fewer rows means a failed fetch,
        // unless the layer reports none.
        if (QVB_GetLastError() == QVB_ERR_SQL)
            return nullptr;
        return cut_block(block.release(), read.record_size, rows);
    }
    return block.release();
}

// ---- Past-run rows ---------------------------------------------------------------

enum Entity { kHorse = 0, kSire = 1, kJockey = 2, kStable = 3, kRace = 4 };

const char *const kEntityNames[] = {"競走馬", "種牡馬", "騎手  ", "厩舎  ", "レース"};

// The code column of each entity of a code list and its field (as wide as
// the code).
struct CodeColumn {
    const char *name;
    qv::Field field;
};
const CodeColumn kCodeColumns[] = {
    {"UMACD", hy::UMACD},
    {"SYUBOCD", hy::SYUBOCD},
    {"BKISYCD", hy::BKISYCD},
    {"BKYUSCD", hy::BKYUSCD},
};

bool run_key_less(const char *a, const char *b)
{
    // Date, place, race number, finishing position, then the horse number, so
    // that two runs of one race in one place (a dead heat, two non-finishers)
    // never come back in the engine's order: the order is total, and a slice
    // of a longer period's rows is the rows of the shorter period.
    qv::ConstRecord x(a), y(b);
    qv::ConstRecord cx = x.inner<qv::RaceCode>(hy::RACECD), cy = y.inner<qv::RaceCode>(hy::RACECD);
    for (qv::Field f : {qv::RaceCode::DATE, qv::RaceCode::PLACE, qv::RaceCode::RACE})
        if (int c = cx.bytes(f).compare(cy.bytes(f)))
            return c < 0;
    if (int c = x.bytes(hy::CYAKJUN).compare(y.bytes(hy::CYAKJUN)))
        return c < 0;
    return x.number(hy::UMABAN) < y.number(hy::UMABAN);
}

void sort_past_runs(void *block)
{
    int n = get_rec_size(block);
    if (n < 2)
        return;
    char *base = static_cast<char *>(block);
    std::vector<char> copy(base, base + static_cast<std::size_t>(n) * hy::kSize);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    auto at = [&](int i) { return copy.data() + static_cast<std::size_t>(i) * hy::kSize; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return run_key_less(at(a), at(b)); });
    for (int i = 0; i < n; ++i)
        std::memcpy(base + static_cast<std::size_t>(i) * hy::kSize, at(order[i]), hy::kSize);
}

// The past-run rows of a condition over QVSEI2, in the order given, else
// sorted by date, place, race number and finishing position.
void *fetch_past_run_rows(int index, const std::string &condition, const char *order,
                          const std::vector<std::string> &args = {})
{
    char search[64], row[64];
    std::snprintf(search, sizeof search, "戦歴(%s)検索中", kEntityNames[index]);
    std::snprintf(row, sizeof row, "戦歴(%s)取得", kEntityNames[index]);
    BoundRead read{search, row, hy::kSize, kPastRunColumns, std::size(kPastRunColumns)};
    std::string select = "select " + column_list(kPastRunColumns) + " from QVSEI2 where " + condition;
    if (order)
        select += order;
    void *block = fetch_bound_rows(read, "select count(*) from QVSEI2 where " + condition, select, args);
    if (block && !order)
        sort_past_runs(block);
    return block;
}

void *no_past_runs() { return alloc_data(hy::kSize, 0); }

// A date text's first 8 characters read as a number; the fallback when it is
// null or does not read above 0.
int date_of(const char *text, int fallback)
{
    if (!text)
        return fallback;
    int value = mui(text, static_cast<int>(strnlen(text, 8)));
    return value > 0 ? value : fallback;
}

void *runs_in_period(int index, const char *code, const char *from, const char *to)
{
    const CodeColumn &c = kCodeColumns[index];
    if (!valid_entity_code(code, c.field.width))
        return no_past_runs();
    // The dates are bound, so that every period shares one statement.
    return fetch_past_run_rows(index, std::string(c.name) + "=? AND NEGAHI >= ? AND NEGAHI <= ?", nullptr,
                               {std::string(code, static_cast<std::size_t>(c.field.width)),
                                std::to_string(date_of(from, 0)), std::to_string(date_of(to, 99991232))});
}

// The rows of one code of a block grouped by code, as a new block.
void *rows_of_code(const void *rows, const char *code, int index)
{
    const CodeColumn &c = kCodeColumns[index];
    const std::size_t width = static_cast<std::size_t>(c.field.width);
    int n = rows ? get_rec_size(rows) : 0;
    if (n <= 0 || !code || strnlen(code, width) < width)
        return no_past_runs();
    const char *base = static_cast<const char *>(rows);
    qv::Records<const hy> runs(rows);
    auto matches = [&](int i) { return runs[i].bytes(c.field) == std::string_view(code, width); };
    int first = 0;
    while (first < n && !matches(first))
        ++first;
    int last = first;
    while (last < n && matches(last))
        ++last;
    void *out = alloc_data(hy::kSize, last - first);
    if (out && last > first)
        std::memcpy(out, base + static_cast<std::size_t>(first) * hy::kSize,
                    static_cast<std::size_t>(last - first) * hy::kSize);
    return out;
}

// The column map of a runner kind's SELECT into past-run rows: each column
// that names a past-run field goes there, every other is read and dropped.
std::vector<qv::Field> past_run_map_of(int kind)
{
    std::vector<qv::Field> fields;
    for (const BoundColumn &c : kPastRunColumns)
        fields.push_back(c.field);
    return columns_by_name(kind, fields);
}

} // namespace

void *fetch_runner_rows(std::string_view spec, int kind, int order)
{
    std::vector<qv::Field> map = past_run_map_of(kind);
    if (map.empty())
        return nullptr;
    FetchPlan plan;
    plan.kind = kind;
    plan.record_size = hy::kSize;
    plan.columns = map.data();
    plan.column_count = static_cast<int>(map.size());
    plan.sort = order == 0   ? "&negahi+bo=a&gate+bb=a&umaban+bb=a"
                : order == 1 ? "&negahi+bo=a&cyakfuk+bb=a&cyakjun+bb=a&umaban+bb=a"
                             : "&negahi+bo=a&umaban+bb=a";
    return fetch_records(plan, spec);
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_uma_racey2code(const char *horse_code)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!valid_entity_code(horse_code, 7))
                return no_past_runs();
            return fetch_past_run_rows(kHorse, "UMACD=?", nullptr, {std::string(horse_code, 7)});
        },
        nullptr);
}

void *get_sire_racey2code(const char *code, const char *from, const char *to)
{
    return qv::no_throw([&]() -> void * { return runs_in_period(kSire, code, from, to); }, nullptr);
}

void *get_jockey_racey2code(const char *code, const char *from, const char *to)
{
    return qv::no_throw([&]() -> void * { return runs_in_period(kJockey, code, from, to); }, nullptr);
}

void *get_stable_racey2code(const char *code, const char *from, const char *to)
{
    return qv::no_throw([&]() -> void * { return runs_in_period(kStable, code, from, to); }, nullptr);
}

void *get_raceh_racey2code(int from, int to, int place, int surface, int distance)
{
    return qv::no_throw(
        [&]() -> void * {
            // The surface is one code character; anything else matches nothing.
            if (place < 0 || place > 99 || surface <= 0 || surface > 0x7F ||
                !std::isalnum(static_cast<unsigned char>(surface)))
                return no_past_runs();
            char condition[160];
            std::snprintf(condition, sizeof condition,
                          "RACECD>='%02d%d01' AND RACECD<='%02d%d12' AND SHIBADA='%c' AND KYORI=%d", place, from, place,
                          to, surface, distance);
            return fetch_past_run_rows(kRace, condition, nullptr);
        },
        nullptr);
}

void *get_raceh_racey2codec(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!valid_race_code(race_code))
                return no_past_runs();
            return fetch_past_run_rows(kRace, "RACECD=?", " ORDER BY UMABAN", {std::string(race_code, 12)});
        },
        nullptr);
}

void *get_racey2codes(int index, int n, int from, int to, const char *slots)
{
    return qv::no_throw(
        [&]() -> void * {
            if (index < kHorse || index > kStable)
                return nullptr;
            const CodeColumn &c = kCodeColumns[index];
            // Each code once, in slot order; codes that are not codes match nothing.
            std::vector<std::string> codes;
            const int width = c.field.width;
            for (int i = 0; slots && i < n; ++i) {
                const char *slot = qv::ConstRecord(slots + static_cast<std::size_t>(i) * cs::kSize).at(cs::CODE);
                if (slot[0] == '\0' || !valid_entity_code(slot, width))
                    continue;
                std::string code(slot, static_cast<std::size_t>(width));
                if (std::find(codes.begin(), codes.end(), code) == codes.end())
                    codes.push_back(std::move(code));
            }
            if (codes.empty())
                return no_past_runs();
            std::string condition = std::string(c.name) + " in (";
            for (std::size_t i = 0; i < codes.size(); ++i)
                condition += i ? ",?" : "?";
            condition += ")";
            if (from > 0 && to > 0) {
                char bounds[96];
                std::snprintf(bounds, sizeof bounds, " and NEGAHI >= %d and NEGAHI < %d", from, to);
                condition += bounds;
            }
            std::string order = std::string(" order by ") + c.name + ",NEGAHI,RACECD,UMABAN";
            return fetch_past_run_rows(index, condition, order.c_str(), codes);
        },
        nullptr);
}

void *get_uma_racey2codes(const void *rows, const char *code)
{
    return qv::no_throw([&]() -> void * { return rows_of_code(rows, code, kHorse); }, nullptr);
}

void *get_sire_racey2codes(const void *rows, const char *code)
{
    return qv::no_throw([&]() -> void * { return rows_of_code(rows, code, kSire); }, nullptr);
}

void *get_jockey_racey2codes(const void *rows, const char *code)
{
    return qv::no_throw([&]() -> void * { return rows_of_code(rows, code, kJockey); }, nullptr);
}

void *get_stable_racey2codes(const void *rows, const char *code)
{
    return qv::no_throw([&]() -> void * { return rows_of_code(rows, code, kStable); }, nullptr);
}

void *get_uma2racei(const char *horse_code)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!valid_entity_code(horse_code, 7))
                return alloc_data(hi::kSize, 0);
            std::vector<std::string> code{std::string(horse_code, 7)};
            // The base times of the race's year, place, meeting, surface and distance.
            auto base_time = [](const char *table) {
                std::string t = table;
                return " LEFT JOIN " + t + " ON (QVSEI2.KYORI = " + t + ".KYORI) AND (QVSEI2.SHIBADA = " + t +
                       ".SHIBADA) AND (QVSEI2.KAI = " + t + ".KAI) AND (QVSEI2.BASYOCD = " + t +
                       ".BASYOCD) AND (QVSEI2.NE = " + t + ".NE)";
            };
            std::string select = "select " + column_list(kRaceHistoryColumns) +
                                 " from ((QVSEI2 LEFT JOIN QVSEI1 ON QVSEI2.RACECD = QVSEI1.RACECD)" +
                                 base_time("QVBASETIME1") + ")" + base_time("QVBASETIME2") +
                                 " where QVSEI2.UMACD=? order by QVSEI2.NEGAHI desc";
            BoundRead read{"成績競走馬情報検索中", "成績競走馬情報取得", hi::kSize, kRaceHistoryColumns,
                           std::size(kRaceHistoryColumns)};
            return fetch_bound_rows(read, "select count(*) from QVSEI2 where QVSEI2.UMACD=?", select, code);
        },
        nullptr);
}

} // extern "C"
