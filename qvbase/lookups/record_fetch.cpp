// The record fetch: the one procedure by which the lookups read rows of a
// query kind into a record block of fixed-width records.
#include "qvbase/lookups/internal.h"
#include "qvbase/state.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace qv::base {

namespace {

// Column values are read through this buffer; it holds every column of the
// fixed-width layouts whole (the widest field is 113 bytes).
constexpr int kValueBuffer = 1024;

// Reads up to `wanted` rows into the block's records, each filled with the
// plan's byte first when `fill` (else they were). Returns the rows read, or
// -1 on failure; *ended (when given) tells whether the statement has no
// further row. A NULL column reads as empty.
int read_records(const FetchPlan &plan, QVHSTMT statement, char *records, int wanted, bool *ended = nullptr,
                 bool fill = false)
{
    std::vector<std::string_view> values;
    char value[kValueBuffer];
    int rows = 0;
    bool last = false;
    while (rows < wanted && !last) {
        char *record = records + static_cast<std::size_t>(rows) * plan.record_size;
        // Filled row by row, while the record is written anyway.
        if (fill)
            std::memset(record, plan.block_fill, static_cast<std::size_t>(plan.record_size));
        // The statement must already stand on an unread row: the row is read first and the
        // statement advanced afterwards. On return it stands on the next unread row, which is what
        // lets read_growing carry on with the same statement.
        if (qv::row_texts(statement, values) < 0)
            return -1;
        for (std::size_t j = 0; j < values.size(); ++j) {
            // A store hook takes over the whole placing of values and gets column numbers from 1.
            // Without it, column j goes to the field at the same position, and columns past
            // column_count or with a width of 0 are passed over.
            if (plan.store) {
                qv::cp932_copy(value, sizeof value, values[j]);
                if (!plan.store(record, static_cast<int>(j) + 1, value))
                    return -1;
            } else if (static_cast<int>(j) < plan.column_count && plan.columns[j].width > 0) {
                qv::Record(record).put(plan.columns[j], values[j]);
            }
        }
        int next = qv::next_row(statement);
        if (next < 0)
            return -1;
        last = next == 0;
        // Written after the columns and before the hooks, so after_row and keep_row see the
        // finished record.
        if (plan.filler.width > 0)
            qv::Record(record).assign(plan.filler, qv::base::rec::kMakeDateFiller);
        if (plan.after_row && !plan.after_row(record))
            return -1;
        // A rejected row wipes its slot and does not count, so the next row reuses it: if the
        // third of five rows is rejected, the fourth lands in record 2 and the result is 4. The
        // wipe matters when `fill` is off, as nothing else would clear the slot.
        if (plan.keep_row && !plan.keep_row(record)) {
            std::memset(record, plan.block_fill, static_cast<std::size_t>(plan.record_size));
            continue;
        }
        ++rows;
    }
    if (ended)
        *ended = last;
    return rows;
}

// Reads every row of the statement into a block that grows as they arrive;
// null on failure.
void *read_growing(const FetchPlan &plan, QVHSTMT statement)
{
    int capacity = 64, rows = 0;
    qv::Block block = qv::Block::alloc(plan.record_size, capacity);
    if (!block)
        return nullptr;
    // read_records is called without `fill` here, so every record must hold the fill byte before
    // its row arrives.
    std::memset(block.get(), plan.block_fill, static_cast<std::size_t>(plan.record_size) * capacity);
    // `ended` is known as soon as the last row is read. Exactly 64 rows therefore never grow the
    // block, while 65 double it to 128 and the end cuts it to 65.
    for (bool ended = !statement; !ended;) {
        if (rows == capacity) {
            void *grown = realloc_data(block.get(), plan.record_size, capacity * 2);
            if (!grown)
                return nullptr; // the block as it was is freed
            // The old pointer was given up to realloc_data, so it is let go without being freed
            // before the new one is taken over.
            block.release();
            block.reset(grown);
            // Only the new half is filled, as the first half holds rows already read. The old
            // capacity serves as both start and length, so it may be doubled only afterwards.
            std::memset(static_cast<char *>(block.get()) + static_cast<std::size_t>(plan.record_size) * capacity,
                        plan.block_fill, static_cast<std::size_t>(plan.record_size) * capacity);
            capacity *= 2;
        }
        int got = read_records(plan, statement,
                               static_cast<char *>(block.get()) + static_cast<std::size_t>(plan.record_size) * rows,
                               capacity - rows, &ended);
        if (got < 0)
            return nullptr;
        rows += got;
    }
    return cut_block(block.release(), plan.record_size, rows);
}

// The SELECT of the plan's kind for the query specification and sort items; empty
// when the database layer refuses it.
std::string build_select(const FetchPlan &plan, std::string query)
{
    // A complete statement wins over everything else in the plan: the query, condition, sort items
    // and suffix are not applied to it.
    if (plan.select_sql)
        return plan.select_sql;
    if (plan.where)
        query.clear();
    else if (plan.sort)
        query += plan.sort;
    // The first call only asks for the length, which includes the terminating zero; the second
    // must report the same length, and the resize below drops that zero.
    int length = QVB_makesql(plan.kind, query.c_str(), nullptr, 0);
    if (length <= 0)
        return {};
    std::string sql(static_cast<std::size_t>(length), '\0');
    if (QVB_makesql(plan.kind, query.c_str(), sql.data(), length) != length)
        return {};
    sql.resize(static_cast<std::size_t>(length - 1));
    // Replaces the column list and keeps everything from the first " FROM " on: "SELECT A,B FROM
    // T" with the columns "A" becomes "SELECT A FROM T".
    if (plan.select_columns) {
        std::size_t from = sql.find(" FROM ");
        if (sql.compare(0, 7, "SELECT ") != 0 || from == std::string::npos)
            return {};
        sql = "SELECT " + std::string(plan.select_columns) + sql.substr(from);
    }
    if (plan.where)
        sql += " WHERE " + plan.where->condition;
    else if (plan.sql_suffix)
        sql += plan.sql_suffix;
    return sql;
}

} // namespace

// The probe runs in fetch_records after any count and before the block is allocated and the rows
// are selected; the growing path does not call it. An empty function turns it off.
void set_fetch_probe(std::function<void()> probe) { state().fetch_probe = std::move(probe); }

void *fetch_records(const FetchPlan &plan, std::string_view spec)
{
    if (plan.progress)
        show_SCP_message(plan.progress, 0, 0);
    // Count and select see one snapshot, so the block matches the rows.
    qv::ReadScope snapshot;
    std::string query(spec);
    // A plan with its own condition takes the growing path even when `grows` is not set, and its
    // arguments come from the condition instead of plan.args.
    if (plan.grows || plan.where) {
        std::string sql = build_select(plan, std::move(query));
        if (sql.empty())
            return nullptr;
        bool failed = false;
        qv::StatementPtr statement = run_sql(sql, plan.where ? plan.where->args : plan.args, &failed);
        // No statement without an error means no rows, which gives an empty block; null is kept
        // for failure.
        if (!statement)
            return failed ? nullptr : alloc_data(plan.record_size, 0);
        return read_growing(plan, statement.get());
    }
    // Without `counted`, max_rows is the limit and further rows stay unread; with it, the count
    // replaces max_rows.
    int count = plan.max_rows;
    if (plan.counted) {
        count = QVB_reccnt(query.c_str(), plan.kind);
        if (count < 0)
            return nullptr;
        if (count == 0)
            return alloc_data(plan.record_size, 0);
        if (plan.progress && plan.count_shown)
            show_SCP_message(plan.progress, plan.shown_count >= 0 ? plan.shown_count : count, 0);
    }
    if (state().fetch_probe)
        state().fetch_probe();
    // The records are filled as their rows are read; those not read are cut.
    qv::Block block = qv::Block::alloc(plan.record_size, count);
    if (!block)
        return nullptr;

    std::string sql = build_select(plan, std::move(query));
    if (sql.empty())
        return nullptr;
    bool failed = false;
    qv::StatementPtr statement = run_sql(sql, plan.args, &failed);
    int rows = 0;
    if (!statement) {
        if (failed)
            return nullptr;
    } else {
        rows = read_records(plan, statement.get(), static_cast<char *>(block.get()), count, nullptr, true);
        if (rows < 0)
            return nullptr;
    }
    statement.reset();
    // Fewer rows than records come, for instance, from keep_row: 10 counted and 3 rejected leave
    // 7. The rest must be cut, since records no row reached were never filled.
    if (rows < count)
        return cut_block(block.release(), plan.record_size, rows);
    return block.release();
}

// The names come from the SELECT built for the kind, so their order is that of the values a fetch
// of the kind reads. Any refusal gives an empty list.
std::vector<std::string> kind_columns(int kind)
{
    int length = QVB_makesql(kind, "", nullptr, 0);
    if (length <= 0)
        return {};
    std::string select(static_cast<std::size_t>(length), '\0');
    if (QVB_makesql(kind, "", select.data(), length) != length)
        return {};
    select.resize(static_cast<std::size_t>(length - 1));
    std::size_t from = select.find(" FROM ");
    if (select.compare(0, 7, "SELECT ") != 0 || from == std::string::npos)
        return {};
    std::vector<std::string> names;
    std::string_view list = std::string_view(select).substr(7, from - 7);
    for (std::size_t start = 0;;) {
        std::size_t comma = list.find(',', start);
        std::string_view column =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!column.empty() && column.front() == ' ')
            column.remove_prefix(1);
        while (!column.empty() && column.back() == ' ')
            column.remove_suffix(1);
        names.emplace_back(column);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return names;
}

// The result has one entry for each selected column, in select order, so it can serve as a plan's
// columns. A table prefix is dropped before comparing, so "T.X" matches a field "X"; a column
// nobody wants gets skip() to hold its position.
std::vector<qv::Field> columns_by_name(int kind, std::span<const qv::Field> fields)
{
    std::vector<qv::Field> map;
    for (const std::string &written : kind_columns(kind)) {
        std::string_view column = written;
        if (std::size_t dot = column.rfind('.'); dot != std::string_view::npos)
            column.remove_prefix(dot + 1);
        qv::Field f = skip();
        for (const qv::Field &wanted : fields)
            if (wanted.name == column)
                f = wanted;
        map.push_back(f);
    }
    return map;
}

// Takes the block over in either case: on success only the returned pointer may be used, on
// failure the block is already released.
void *cut_block(void *block, int record_size, int count)
{
    void *cut = realloc_data(block, record_size, count);
    if (!cut)
        release_data(block);
    return cut;
}

// Consumes the row block, so the year is read before the release. Null, no row or several rows all
// give -1.
int year_of(void *row, qv::Field year_field)
{
    int year = row && get_rec_size(row) == 1 ? qv::ConstRecord(static_cast<const char *>(row)).number(year_field) : -1;
    release_data(row);
    return year;
}

// Reads at most one kept row straight into the caller's record and returns 1, 0 for no row, or -1.
// The record is not filled first, so the caller must prepare it.
int fetch_into(const FetchPlan &plan, std::string_view spec, char *record)
{
    std::string sql = build_select(plan, std::string(spec));
    if (sql.empty())
        return -1;
    bool failed = false;
    qv::StatementPtr statement = run_sql(sql, plan.args, &failed);
    if (!statement)
        return failed ? -1 : 0;
    return read_records(plan, statement.get(), record, 1);
}

// Several rows count like none: both return 0 and leave the record untouched. Only a single row is
// copied.
int fetch_exactly_one(const FetchPlan &plan, std::string_view spec, char *record)
{
    void *block = fetch_records(plan, spec);
    if (!block)
        return -1;
    int n = get_rec_size(block);
    if (n == 1)
        std::memcpy(record, block, static_cast<std::size_t>(plan.record_size));
    release_data(block);
    return n == 1 ? 1 : 0;
}

int read_row(QVHSTMT statement, int columns, std::vector<std::string> &values)
{
    values.assign(static_cast<std::size_t>(columns), std::string());
    char value[kValueBuffer];
    int result = 0;
    for (int j = 1; j <= columns; ++j) {
        // Cleared for each column, so that one for which nothing is written reads as empty and not
        // as the text of the column before.
        value[0] = 0;
        int r = QVB_sqlgetdata2(statement, columns, j, value, sizeof value);
        if (r < 0)
            return -1;
        values[static_cast<std::size_t>(j - 1)] = value;
        if (r == 1)
            result = 1;
    }
    return result;
}

qv::StatementPtr run_sql(const std::string &sql, bool *failed)
{
    // A null handle alone does not tell an empty result from an error; the last error decides, and
    // callers must look at *failed.
    QVHSTMT h = QVB_sqldirect(sql.c_str());
    *failed = !h && QVB_GetLastError() != 0;
    return qv::StatementPtr(h);
}

namespace {

// The pointers borrow the strings' own buffers, so `args` must outlive them unchanged.
std::vector<const char *> pointers(const std::vector<std::string> &args)
{
    std::vector<const char *> p;
    p.reserve(args.size());
    for (const std::string &a : args)
        p.push_back(a.c_str());
    return p;
}

} // namespace

qv::StatementPtr run_sql(const std::string &sql, const std::vector<std::string> &args, bool *failed)
{
    std::vector<const char *> p = pointers(args);
    QVHSTMT h = QVB_sqldirect_params(sql.c_str(), static_cast<int>(p.size()), p.data());
    *failed = !h && QVB_GetLastError() != 0;
    return qv::StatementPtr(h);
}

int count_sql(const std::string &sql, const std::vector<std::string> &args)
{
    std::vector<const char *> p = pointers(args);
    return QVB_reccnt_params(sql.c_str(), static_cast<int>(p.size()), p.data());
}

// ---- Codes ----------------------------------------------------------------------

bool valid_race_code(const char *code) { return qv::digits_at(code, 12); }

// The digit test comes first, so mui is given digits only; its result must then be above 0.
bool valid_entity_code(const char *code, int width) { return qv::digits_at(code, width) && mui(code, width) > 0; }

// Race number "00" stands for no single race: the item then uses only the place and date part with
// +F=. Any other number asks for the full code.
std::string race_code_spec(const char *code)
{
    qv::ConstRecord race(code);
    if (race.bytes(qv::RaceCode::RACE) == "00")
        return "racecd+F=" + std::string(race.bytes(qv::RaceCode::PLACE_DATE));
    return "racecd=" + std::string(race.bytes(qv::base::rec::racecoderec::RACECD));
}

} // namespace qv::base
