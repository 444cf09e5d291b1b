// Shared importer steps: course names and descriptors, the parameter record
// bound to prepared statements, and the data file with its transaction.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/layouts.h"
#include "qvstore/state.h"
#include "qvstore/statement.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::store::imp {

// ---- Course short names -----------------------------------------------------------

namespace {

struct Course {
    int code;
    const char *name;
};

// The other courses: codes 0 to 9 are the central venues of qvutil.
const Course kCourses[] = {
    {10, "大井"}, {11, "川崎"}, {12, "船橋"}, {13, "浦和"}, {14, "岩見"}, {15, "旭川"}, {16, "帯広"}, {17, "野田"},
    {18, "北見"}, {19, "笠松"}, {20, "金沢"}, {21, "荒尾"}, {22, "宇都"}, {23, "佐賀"}, {24, "中津"}, {25, "高崎"},
    {26, "高知"}, {27, "足利"}, {28, "上山"}, {29, "水沢"}, {30, "三条"}, {31, "紀井"}, {32, "益田"}, {33, "盛岡"},
    {34, "名古"}, {35, "札幌"}, {36, "函館"}, {37, "園田"}, {38, "福島"}, {39, "姫路"}, {40, "中京"}, {41, "新潟"},
    {42, "門別"}, {43, "弥富"}, {44, "小林"}, {45, "西脇"}, {46, "境町"}, {50, "栗東"}, {51, "美南"}, {52, "美北"},
    {53, "白井"}, {54, "道営"}, {55, "岩手"}, {60, "香港"}, {61, "米国"}, {62, "英国"}, {63, "仏国"}, {64, "愛国"},
    {65, "UAE "}, {66, "加国"}, {67, "伊国"}, {68, "独国"}, {69, "豪州"}, {70, "西独"}, {71, "新国"}, {72, "チリ"},
    {73, "亜国"}, {90, "兵庫"}, {91, "栃木"}, {99, "北海"},
};

// The table by code, "????" where no course has the code.
struct CourseTable {
    const char *names[100];
    CourseTable()
    {
        for (const char *&n : names)
            n = "????";
        for (int place = 0; place < qv::kVenueCount; ++place)
            names[place] = qv::venue_name(place).data();
        for (const Course &c : kCourses)
            names[c.code] = c.name;
    }
};

const CourseTable &courses()
{
    static const CourseTable t;
    return t;
}

} // namespace

const char *course_short_name(const char *field, int width)
{
    int code = mui(field, width);
    return code >= 0 && code <= 99 ? courses().names[code] : "????";
}

char *race_desc(const char *record, char *buffer)
{
    using layout::RaceKey;
    const qv::ConstRecord key(record);
    std::string_view year = key.bytes(RaceKey::DATE).substr(0, 4);
    std::string title = qv::race_title(year.substr(0, std::min(year.find('\0'), year.size())), key.number(RaceKey::KAI),
                                       course_short_name(key.at(RaceKey::PLACE), RaceKey::PLACE.width),
                                       key.number(RaceKey::KAISAI), key.number(RaceKey::RACE));
    qv::cp932_copy(buffer, kDescText, title);
    return buffer;
}

char *race_horse_desc(const char *key_block, std::string_view name, char *buffer)
{
    race_desc(key_block, buffer);
    std::size_t n = std::strlen(buffer);
    std::snprintf(buffer + n, kDescText - n, " - %.*s", static_cast<int>(name.size()), name.data());
    del_tspace(buffer);
    return buffer;
}

char *race_horse_desc(const char *record, char *buffer)
{
    return race_horse_desc(record, qv::ConstRecord(record).terminated(layout::RunnerCardFields::KBAMEI), buffer);
}

void race_code(qv::ConstRecord key, char *out)
{
    using layout::RaceKey;
    const qv::Record code(out);
    code.assign(qv::RaceCode::PLACE, key.bytes(RaceKey::PLACE));
    code.assign(qv::RaceCode::DATE, key.bytes(RaceKey::DATE));
    code.assign(qv::RaceCode::RACE, key.bytes(RaceKey::RACE));
    out[qv::RaceCode::kSize] = 0;
}

std::string_view trimmed(qv::ConstRecord rec, const qv::Field &f)
{
    std::string_view v = rec.terminated(f);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    return v;
}

void report_write_wait(int waited_ms, int total)
{
    char text[kProgressText];
    std::snprintf(text, sizeof text, "他のプログラムがデータベースに書き込み中です。待っています(%d秒)",
                  waited_ms / 1000);
    report_progress(0, total, text);
}

std::string text_of(const char *format, const char *desc)
{
    char text[kProgressText];
    std::snprintf(text, sizeof text, format, desc);
    return text;
}

void report_text(const FileImport &f, int i, const char *format, const char *desc)
{
    report_progress(i + 1, f.count(), text_of(format, desc).c_str());
}

// ---- Statements -------------------------------------------------------------------

bool Statement::prepare(const std::string &sql)
{
    if (db_prepare(&h_, sql.c_str()) != 0)
        return FileImport::fail(QVB_ERR_SQL);
    return true;
}

// ---- Statement texts ------------------------------------------------------------

namespace {
int position_of(const std::vector<std::string> &names, std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i) + 1;
    return 0;
}

std::string joined(const std::vector<std::string> &parts, const char *suffix, const char *separator)
{
    std::string out;
    for (const std::string &p : parts)
        out += (out.empty() ? "" : separator) + p + suffix;
    return out;
}
} // namespace

int SqlText::marker(std::string_view column) const { return position_of(markers, column); }
int SqlText::result(std::string_view column) const { return position_of(results, column); }

SqlText insert_text(std::string_view table, const std::vector<std::string> &bound,
                    const std::vector<std::pair<std::string, std::string>> &constants)
{
    SqlText s;
    s.markers = bound;
    std::string columns = joined(bound, "", ", "), values;
    for (std::size_t i = 0; i < bound.size(); ++i)
        values += i ? ", ?" : "?";
    for (const auto &[column, value] : constants) {
        columns += (columns.empty() ? "" : ", ") + column;
        values += (values.empty() ? "" : ", ") + value;
    }
    s.text = "insert into " + std::string(table) + " (" + columns + ") values (" + values + ");";
    return s;
}

SqlText update_text(std::string_view table, const std::vector<std::string> &set, const std::vector<std::string> &keys)
{
    SqlText s;
    s.markers = set;
    s.markers.insert(s.markers.end(), keys.begin(), keys.end());
    s.text = "update " + std::string(table) + " set " + joined(set, "=?", ", ") +
             (keys.empty() ? "" : " where " + joined(keys, "=?", " and ")) + ";";
    return s;
}

SqlText select_text(std::string_view table, const std::vector<std::string> &columns,
                    const std::vector<std::string> &keys)
{
    SqlText s;
    s.results = columns;
    s.markers = keys;
    s.text = "select " + joined(columns, "", ", ") + " from " + std::string(table) +
             (keys.empty() ? "" : " where " + joined(keys, "=?", " and ")) + ";";
    return s;
}

// ---- Parameter record ---------------------------------------------------------------

void Params::add_layout(const layout::RecordLayout &l)
{
    auto add_field = [this](const layout::Field &f, std::string column) {
        Slot s;
        s.column = std::move(column);
        s.is_int = f.conv == layout::Conv::Int;
        s.from_record = true;
        s.field = f;
        slots_.push_back(std::move(s));
    };
    for (const layout::Field &f : l.fields)
        if (layout::is_column(f.conv))
            add_field(f, std::string(f.name));
    for (const layout::Block &b : l.blocks) {
        if (!b.numbered_columns)
            continue; // blocks stored as rows of their own are the importer's
        for (int n = 0; n < b.count; ++n)
            for (const layout::Field &f : b.fields)
                if (layout::is_column(f.conv))
                    add_field(b.at(f, n), std::string(f.name) + std::to_string(n + 1));
    }
}

int Params::add_text(std::string column, int width, bool nullable)
{
    Slot s;
    s.column = std::move(column);
    s.field = layout::Field({}, 0, width, nullable ? layout::Conv::TrimNull : layout::Conv::Text);
    slots_.push_back(std::move(s));
    return size() - 1;
}

int Params::add_int(std::string column)
{
    Slot s;
    s.column = std::move(column);
    s.is_int = true;
    s.field = layout::Field({}, 0, 0, layout::Conv::Int);
    slots_.push_back(std::move(s));
    return size() - 1;
}

void Params::finish()
{
    std::size_t text_bytes = 0, ints = 0;
    for (Slot &s : slots_) {
        if (s.is_int) {
            s.at = static_cast<int>(ints++);
        } else {
            s.at = static_cast<int>(text_bytes);
            text_bytes += static_cast<std::size_t>(s.field.width) + 1; // one byte longer than the field
        }
    }
    texts_.assign(text_bytes, 0);
    ints_.assign(ints, 0);
    indicators_.assign(slots_.size(), QVB_NTS);
    finished_ = true;
}

int Params::find(std::string_view column) const
{
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].column == column)
            return static_cast<int>(i);
    return -1;
}

std::string Params::insert_sql(std::string_view table) const
{
    std::string cols, marks;
    for (const Slot &s : slots_) {
        cols += (cols.empty() ? "" : ", ") + s.column;
        marks += marks.empty() ? "?" : ", ?";
    }
    return "insert into " + std::string(table) + " (" + cols + ") values (" + marks + ");";
}

namespace {
bool is_key(std::string_view column, std::initializer_list<std::string_view> keys)
{
    for (std::string_view k : keys)
        if (k == column)
            return true;
    return false;
}
} // namespace

std::string Params::update_sql(std::string_view table, std::initializer_list<std::string_view> keys) const
{
    std::string sets, where;
    for (const Slot &s : slots_)
        if (!is_key(s.column, keys))
            sets += (sets.empty() ? "" : ", ") + s.column + "=?";
    for (std::string_view k : keys)
        where += (where.empty() ? "" : " and ") + std::string(k) + "=?";
    return "update " + std::string(table) + " set " + sets + " where " + where + ";";
}

bool Params::bind_slot(QVHSTMT h, int marker, int slot)
{
    Slot &s = slots_[static_cast<std::size_t>(slot)];
    int *indicator = &indicators_[static_cast<std::size_t>(slot)];
    int saved = *indicator; // binding a text resets its indicator to a terminated text
    int rc = s.is_int ? db_bind_int_param(h, marker, &ints_[static_cast<std::size_t>(s.at)], nullptr)
                      : db_bind_text_param(h, marker, &texts_[static_cast<std::size_t>(s.at)], indicator);
    *indicator = saved;
    return rc == 0;
}

bool Params::bind_insert(QVHSTMT h)
{
    for (int i = 0; i < size(); ++i)
        if (!bind_slot(h, i + 1, i))
            return FileImport::fail(QVB_ERR_SQL);
    return true;
}

bool Params::bind_update(QVHSTMT h, std::initializer_list<std::string_view> keys)
{
    int marker = 0;
    for (int i = 0; i < size(); ++i)
        if (!is_key(slots_[static_cast<std::size_t>(i)].column, keys) && !bind_slot(h, ++marker, i))
            return FileImport::fail(QVB_ERR_SQL);
    for (std::string_view k : keys) {
        int slot = find(k);
        if (slot < 0 || !bind_slot(h, ++marker, slot))
            return FileImport::fail(QVB_ERR_SQL);
    }
    return true;
}

bool Params::bind_slots(QVHSTMT h, const std::vector<int> &slots)
{
    int marker = 0;
    for (int slot : slots)
        if (!bind_slot(h, ++marker, slot))
            return FileImport::fail(QVB_ERR_SQL);
    return true;
}

bool Params::bind(QVHSTMT h, std::initializer_list<std::string_view> columns)
{
    int marker = 0;
    for (std::string_view c : columns) {
        int slot = find(c);
        if (slot < 0 || !bind_slot(h, ++marker, slot))
            return FileImport::fail(QVB_ERR_SQL);
    }
    return true;
}

void Params::set_text(int slot, std::string_view value)
{
    const std::size_t n =
        std::min(value.size(), static_cast<std::size_t>(slots_[static_cast<std::size_t>(slot)].field.width));
    char *t = text(slot);
    std::memcpy(t, value.data(), n);
    t[n] = 0;
}

void Params::null_when_empty(int slot)
{
    indicators_[static_cast<std::size_t>(slot)] = *text(slot) ? QVB_NTS : QVB_NULL_DATA;
}

void Params::fill_one(int slot, qv::ConstRecord record)
{
    const Slot &s = slots_[static_cast<std::size_t>(slot)];
    if (!s.from_record)
        return;
    if (s.is_int) {
        integer(slot) = record.number(s.field);
        return;
    }
    char *t = text(slot);
    const std::string_view bytes = record.bytes(s.field);
    std::memcpy(t, bytes.data(), bytes.size());
    t[bytes.size()] = 0; // a zero byte inside the field ends the value early
    switch (s.field.conv) {
    case layout::Conv::Trim: del_tspace(t); break;
    case layout::Conv::TrimNull:
        del_tspace(t);
        null_when_empty(slot);
        break;
    case layout::Conv::SqueezeNull:
        del_space(t);
        null_when_empty(slot);
        break;
    default: break;
    }
}

void Params::fill(qv::ConstRecord record)
{
    for (int i = 0; i < size(); ++i)
        fill_one(i, record);
}

void Params::clear()
{
    std::fill(texts_.begin(), texts_.end(), 0);
    std::fill(ints_.begin(), ints_.end(), 0);
    std::fill(indicators_.begin(), indicators_.end(), QVB_NTS);
}

// ---- What a registration run stored ----------------------------------------------

namespace {

// The tables that data files of later days repeat: horses, their past runs,
// pedigrees and the people and sires of the runners.
constexpr const char *kRememberedTables[] = {"QVSEI2",   "QVHORSE", "QVHORSEFM", "QVPED",
                                             "QVPHORSE", "QVSIRE",  "QVJOCKEY",  "QVSTABLE"};

// The name lists the horse and sire imports fill.
constexpr const char *kNameLists[] = {"QVHMLIST", "QVBANUSILIST", "QVSEISANLIST", "QVSFLIST", "QVSMLIST"};

// The memory of the run, kept in the library's state.
RowMemory &memory() { return state().memory; }

void on_row_change(void *arg, int op, const char *, const char *table, sqlite3_int64 rowid)
{
    RowMemory &m = *static_cast<RowMemory *>(arg);
    ++m.hooked;
    if (m.own) {
        ++m.own_rows;
        m.own_rowid = rowid;
        return;
    }
    if (auto list = m.lists.find(table); list != m.lists.end()) {
        // A name added by another statement leaves every listed name listed;
        // a row changed or deleted may unlist any.
        if (op == SQLITE_INSERT)
            list->second.complete = false;
        else
            list->second.clear();
        return;
    }
    auto it = m.tables.find(table);
    if (it == m.tables.end())
        return;
    TableMemory &t = it->second;
    // A key added, or perhaps changed, by another statement: the table's
    // keys are no longer all known. A remembered key cannot be inserted
    // again, so its row stays.
    if (op == SQLITE_INSERT || (op == SQLITE_UPDATE && !m.keys_kept)) {
        t.complete = false;
        t.stored_keys.clear();
    }
    if (op != SQLITE_INSERT)
        t.erase_rowid(rowid);
}

void on_rollback(void *arg) { static_cast<RowMemory *>(arg)->forget(); }

long long pragma_number(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

void unhook()
{
    RowMemory &m = memory();
    sqlite3 *db = db_handle();
    if (db && db == m.db) {
        sqlite3_update_hook(db, nullptr, nullptr);
        sqlite3_rollback_hook(db, nullptr, nullptr);
    }
    m.db = nullptr;
}

// Marks a StoredRow's own write; counts the rows it changed.
class OwnWrite {
public:
    OwnWrite()
    {
        RowMemory &m = memory();
        m.own = true;
        m.own_rows = 0;
    }
    ~OwnWrite() { memory().own = false; }
};

} // namespace

void row_memory_begin()
{
    RowMemory &m = memory();
    m.forget();
    m.on = true;
    m.db = nullptr; // hooked at the first file
}

void row_memory_end()
{
    unhook();
    RowMemory &m = memory();
    m.on = false;
    m.tables.clear();
    m.lists.clear();
}

void row_memory_forget() { memory().forget(); }

int run_list_knows(const std::string &table, const std::string &key)
{
    RowMemory &m = memory();
    if (!m.on || !m.db)
        return -1;
    auto it = m.lists.find(table);
    if (it == m.lists.end())
        return -1;
    return it->second.listed.contains(key) ? 1 : it->second.complete ? 0 : -1;
}

void run_list_listed(const std::string &table, const std::string &key)
{
    RowMemory &m = memory();
    if (!m.on || !m.db)
        return;
    if (auto it = m.lists.find(table); it != m.lists.end())
        it->second.listed.insert(key);
}

int run_list_insert(QVHSTMT insert)
{
    OwnWrite own;
    return db_execute(insert) == DB_OK ? DB_OK : DB_FAIL;
}

void row_memory_check()
{
    RowMemory &m = memory();
    sqlite3 *db = db_handle();
    if (!m.on || !db)
        return;
    // Hooks put on again each time: a connection opened anew (even at the
    // same address) has none, and nothing of it is known.
    void *before = sqlite3_update_hook(db, on_row_change, &m);
    sqlite3_rollback_hook(db, on_rollback, &m);
    const long long data_version = pragma_number(db, "PRAGMA data_version");
    const long long schema_version = pragma_number(db, "PRAGMA schema_version");
    const sqlite3_int64 changes = sqlite3_total_changes64(db);
    if (before != &m || db != m.db || data_version != m.data_version || schema_version != m.schema_version ||
        data_version < 0 || schema_version < 0 || changes - m.changes_base != m.hooked)
        m.forget();
    // A table found empty (under the write lock) holds no key yet: from now
    // on the hooks and the importers' inserts keep its keys.
    for (const char *name : kRememberedTables) {
        TableMemory &t = m.tables[name];
        if (!t.complete && pragma_number(db, (std::string("select exists (select 1 from ") + name + ")").c_str()) == 0)
            t.complete = true;
    }
    for (const char *name : kNameLists) {
        ListMemory &l = m.lists[name];
        if (!l.complete && pragma_number(db, (std::string("select exists (select 1 from ") + name + ")").c_str()) == 0)
            l.complete = true;
    }
    m.db = db;
    m.data_version = data_version;
    m.schema_version = schema_version;
    m.changes_base = changes;
    m.hooked = 0;
}

KeysKept::KeysKept() { memory().keys_kept = true; }
KeysKept::~KeysKept() { memory().keys_kept = false; }

// ---- Stored rows --------------------------------------------------------------------

namespace {

// True when column j of the row holds the value of the slot.
bool same_value(sqlite3_stmt *st, int j, Params &p, int slot)
{
    const int type = sqlite3_column_type(st, j);
    if (p.is_int(slot))
        return type == SQLITE_INTEGER && sqlite3_column_int64(st, j) == p.integer(slot);
    if (p.is_null(slot))
        return type == SQLITE_NULL;
    if (type != SQLITE_TEXT)
        return false;
    const char *text = p.text(slot);
    const std::size_t n = std::strlen(text);
    return static_cast<std::size_t>(sqlite3_column_bytes(st, j)) == n &&
           (n == 0 || std::memcmp(sqlite3_column_blob(st, j), text, n) == 0);
}

// True when the column stores a value of the slot's kind as bound and
// compares it bytewise: integers in INTEGER columns, texts in TEXT ones,
// under the binary collation.
bool stores_as_bound(const std::string &table, const std::string &column, bool integer)
{
    const char *type = nullptr, *collation = nullptr;
    if (sqlite3_table_column_metadata(db_handle(), nullptr, table.c_str(), column.c_str(), &type, &collation, nullptr,
                                      nullptr, nullptr) != SQLITE_OK ||
        !type || !collation || sqlite3_stricmp(collation, "BINARY") != 0)
        return false;
    std::string t(type);
    for (char &c : t)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The engine's affinity rules, in their order.
    if (t.find("INT") != std::string::npos)
        return integer;
    return !integer && (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos ||
                        t.find("TEXT") != std::string::npos);
}

} // namespace

bool StoredRow::prepare(Params &p, std::string_view table, std::initializer_list<std::string_view> keys)
{
    p_ = &p;
    table_ = table;
    std::string columns;
    for (std::string_view k : keys) {
        where_ += (where_.empty() ? "" : " and ") + std::string(k) + "=?";
        keys_.push_back(p.find(k));
    }
    column_of_.assign(static_cast<std::size_t>(p.size()), -1);
    for (int i = 0; i < p.size(); ++i) {
        if (std::find(keys_.begin(), keys_.end(), i) != keys_.end())
            continue;
        column_of_[static_cast<std::size_t>(i)] = static_cast<int>(values_.size());
        values_.push_back(i);
        columns += (columns.empty() ? "" : ", ") + p.column(i);
    }
    // The make date alone, when everything else is what the slots hold.
    const int mkdate = p.find("MKDATE");
    std::string same;
    std::vector<int> refresh_slots{mkdate};
    refresh_slots.insert(refresh_slots.end(), keys_.begin(), keys_.end());
    refresh_slots.push_back(mkdate);
    for (int i : values_)
        if (i != mkdate) {
            same += " and " + p.column(i) + " is ?";
            refresh_slots.push_back(i);
        }
    mkdate_slot_ = mkdate;
    memory_ = nullptr;
    if (memory().on && mkdate >= 0 &&
        std::find_if(std::begin(kRememberedTables), std::end(kRememberedTables),
                     [&](const char *t) { return table_ == t; }) != std::end(kRememberedTables)) {
        std::string shape = table_ + ":" + where_;
        for (int i : values_)
            shape += "," + p.column(i);
        auto [it, added] = memory().shapes.try_emplace(shape, static_cast<int>(memory().shapes.size()));
        shape_ = it->second;
        memory_ = &memory().tables[table_];
        std::string &key_columns = static_cast<TableMemory *>(memory_)->key_columns;
        if (key_columns.empty())
            key_columns = where_;
        keyed_ = key_columns == where_;
        exact_ = std::all_of(values_.begin(), values_.end(),
                             [&](int i) { return stores_as_bound(table_, p.column(i), p.is_int(i)); });
    }
    std::vector<int> set_slots{mkdate};
    set_slots.insert(set_slots.end(), keys_.begin(), keys_.end());
    return select_.prepare("select " + columns + " from " + table_ + " where " + where_ + ";") &&
           p.bind_slots(select_.get(), keys_) &&
           (mkdate < 0 ||
            (refresh_.prepare("update " + table_ + " set MKDATE=? where " + where_ + " and MKDATE<?" + same + ";") &&
             p.bind_slots(refresh_.get(), refresh_slots))) &&
           (!memory_ ||
            (set_mkdate_.prepare("update " + table_ + " set MKDATE=? where " + where_ + " and rowid=?;") &&
             p.bind_slots(set_mkdate_.get(), set_slots) &&
             db_bind_int_param(set_mkdate_.get(), static_cast<int>(set_slots.size()) + 1, &rowid_, nullptr) == 0));
}

namespace {

// The bound values of the slots, one after another: a text as its length
// (a byte below kLongText) and its bytes, NULL and integers marked.
constexpr unsigned char kNullText = 253, kInteger = 254, kLongText = 255;

void append_values(std::string &out, Params &p, const std::vector<int> &slots, int except)
{
    for (int i : slots) {
        if (i == except)
            continue;
        if (p.is_int(i)) {
            const int v = p.integer(i);
            out += static_cast<char>(kInteger);
            out.append(reinterpret_cast<const char *>(&v), sizeof v);
        } else if (p.is_null(i)) {
            out += static_cast<char>(kNullText);
        } else {
            const char *t = p.text(i);
            const std::size_t n = std::strlen(t);
            if (n < kNullText) {
                out += static_cast<char>(n);
            } else {
                out += static_cast<char>(kLongText);
                out.append(reinterpret_cast<const char *>(&n), sizeof n);
            }
            out.append(t, n);
        }
    }
}

// A 128-bit digest of the bound values of the slots (two lanes mixed the
// way of a 64-bit finaliser), each value led by its kind or its length so
// that no two lists of values run together.
class Digest {
public:
    void add(std::uint64_t k)
    {
        a_ = mix((a_ ^ k) * 0x9e3779b97f4a7c15ULL);
        b_ = mix((b_ + k) * 0xc2b2ae3d27d4eb4fULL + 0x165667b19e3779f9ULL);
    }
    void add_bytes(const char *p, std::size_t n)
    {
        add(n);
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t k;
            std::memcpy(&k, p, 8);
            add(k);
        }
        if (n) {
            std::uint64_t k = 0;
            std::memcpy(&k, p, n);
            add(k);
        }
    }
    std::array<std::uint64_t, 2> value() const { return {mix(a_ ^ b_), mix(b_ + 0x27d4eb2f165667c5ULL)}; }

private:
    static std::uint64_t mix(std::uint64_t k)
    {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        k *= 0xc4ceb9fe1a85ec53ULL;
        k ^= k >> 33;
        return k;
    }
    std::uint64_t a_ = 0x243f6a8885a308d3ULL, b_ = 0x13198a2e03707344ULL;
};

std::array<std::uint64_t, 2> digest_values(Params &p, const std::vector<int> &slots, int except)
{
    Digest d;
    for (int i : slots) {
        if (i == except)
            continue;
        // The kinds' marks lie above every text length.
        if (p.is_int(i)) {
            d.add(~std::uint64_t{0});
            d.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(p.integer(i))));
        } else if (p.is_null(i)) {
            d.add(~std::uint64_t{1});
        } else {
            const char *t = p.text(i);
            d.add_bytes(t, std::strlen(t));
        }
    }
    return d.value();
}

// A 128-bit digest of record bytes, 16 at a time over two lanes (the body
// of a well-mixed 128-bit hash), each part led by its length. Never zero,
// which stands for no source.
std::array<std::uint64_t, 2> source_digest(std::initializer_list<std::string_view> parts)
{
    constexpr std::uint64_t c1 = 0x87c37b91114253d5ULL, c2 = 0x4cf5ad432745937fULL;
    std::uint64_t h1 = 0x243f6a8885a308d3ULL, h2 = 0x13198a2e03707344ULL, total = 0;
    auto block = [&](std::uint64_t k1, std::uint64_t k2) {
        h1 ^= std::rotl(k1 * c1, 31) * c2;
        h1 = (std::rotl(h1, 27) + h2) * 5 + 0x52dce729;
        h2 ^= std::rotl(k2 * c2, 33) * c1;
        h2 = (std::rotl(h2, 31) + h1) * 5 + 0x38495ab5;
    };
    for (std::string_view part : parts) {
        const char *p = part.data();
        std::size_t n = part.size();
        total += n;
        block(n, ~n);
        for (; n >= 16; p += 16, n -= 16) {
            std::uint64_t k[2];
            std::memcpy(k, p, 16);
            block(k[0], k[1]);
        }
        if (n) {
            std::uint64_t k[2] = {0, 0};
            std::memcpy(k, p, n);
            block(k[0], k[1]);
        }
    }
    auto fmix = [](std::uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        k *= 0xc4ceb9fe1a85ec53ULL;
        return k ^ (k >> 33);
    };
    h1 ^= total;
    h2 ^= total;
    h1 += h2;
    h2 += h1;
    h1 = fmix(h1);
    h2 = fmix(h2);
    h1 += h2;
    h2 += h1;
    return {h1 | (h2 == 0 && h1 == 0), h2};
}

} // namespace

bool StoredRow::keys_known() const
{
    return memory_ && memory().on && !plain_updates() && static_cast<TableMemory *>(memory_)->complete && keyed_;
}

bool StoredRow::absent()
{
    if (!keys_known())
        return false;
    const auto *table = static_cast<TableMemory *>(memory_);
    key_.clear();
    append_values(key_, *p_, keys_, -1);
    return !table->stored_keys.contains(key_);
}

bool StoredRow::recall()
{
    if (!memory_ || !memory().on || plain_updates())
        return false;
    key_.clear();
    append_values(key_, *p_, keys_, -1);
    auto &rows = static_cast<TableMemory *>(memory_)->rows;
    auto it = rows.find(key_);
    if (it == rows.end() || it->second.shape != shape_)
        return false;
    if (it->second.rowid <= 0 || it->second.rowid > INT_MAX)
        return false;
    recalled_ = it->second.mkdate;
    rowid_ = static_cast<int>(it->second.rowid);
    if (it->second.digest != digest_values(*p_, values_, mkdate_slot_)) {
        other_ = exact_;
        return false;
    }
    return true;
}

void StoredRow::remember()
{
    if (!memory_ || !memory().on)
        return;
    auto *table = static_cast<TableMemory *>(memory_);
    key_.clear();
    append_values(key_, *p_, keys_, -1);
    if (memory().own_rows != 1) { // not the one row of the key: nothing is known of it
        auto it = table->rows.find(key_);
        if (it != table->rows.end()) {
            table->keys.erase(it->second.rowid);
            table->rows.erase(it);
        }
        return;
    }
    RememberedRow &row = table->rows[key_];
    if (row.rowid != memory().own_rowid) {
        table->keys.erase(row.rowid);
        table->keys[memory().own_rowid] = key_;
    }
    row.digest = digest_values(*p_, values_, mkdate_slot_);
    row.source = source_;
    row.mkdate = p_->integer(mkdate_slot_);
    row.shape = shape_;
    row.rowid = memory().own_rowid;
}

int StoredRow::set_make_date()
{
    OwnWrite own;
    if (db_execute(set_mkdate_.get()) != DB_OK)
        return DB_FAIL;
    if (memory().own_rows != 1) { // not where it was remembered: nothing of the table is trusted
        static_cast<TableMemory *>(memory_)->clear();
        return DB_DONE;
    }
    // The recalled row holds these values already: its make date alone is new.
    auto &rows = static_cast<TableMemory *>(memory_)->rows;
    key_.clear();
    append_values(key_, *p_, keys_, -1);
    auto it = rows.find(key_);
    if (it != rows.end() && it->second.rowid == memory().own_rowid && it->second.shape == shape_) {
        it->second.mkdate = p_->integer(mkdate_slot_);
        it->second.source = source_; // the slots hold its values, converted from these bytes
    } else
        remember();
    return DB_OK;
}

void StoredRow::set_source(std::initializer_list<std::string_view> parts)
{
    // Only a run's memory keeps it: outside one no digest is made.
    source_ = memory_ && memory().on && !plain_updates() ? source_digest(parts) : std::array<std::uint64_t, 2>{};
}

int StoredRow::refresh_repeat()
{
    if (source_ == std::array<std::uint64_t, 2>{} || !memory_ || !memory().on || plain_updates() || !set_mkdate_.get())
        return 0;
    key_.clear();
    append_values(key_, *p_, keys_, -1);
    auto *table = static_cast<TableMemory *>(memory_);
    auto it = table->rows.find(key_);
    if (it == table->rows.end() || it->second.shape != shape_ || it->second.source != source_ ||
        it->second.rowid <= 0 || it->second.rowid > INT_MAX || it->second.mkdate >= p_->integer(mkdate_slot_))
        return 0;
    release();
    rowid_ = static_cast<int>(it->second.rowid);
    OwnWrite own;
    if (db_execute(set_mkdate_.get()) != DB_OK)
        return DB_FAIL;
    if (memory().own_rows != 1 || memory().own_rowid != it->second.rowid) {
        // Not where it was remembered: nothing of the table is trusted, and
        // the stored row decides after the conversion.
        table->clear();
        return 0;
    }
    it->second.mkdate = p_->integer(mkdate_slot_);
    return 1;
}

int StoredRow::insert(Statement &insert)
{
    // A row added is remembered (its digest), so that the days after, which
    // file it again, are answered without the engine; its key is kept while
    // the table's keys are all known.
    OwnWrite own;
    if (db_execute(insert.get()) != DB_OK)
        return DB_FAIL;
    if (memory_ && memory().on) {
        auto *table = static_cast<TableMemory *>(memory_);
        remember();
        if (table->complete && keyed_ && memory().own_rows == 1) {
            table->stored_keys.insert(key_);
        } else {
            table->complete = false;
            table->stored_keys.clear();
        }
    }
    return DB_OK;
}

int StoredRow::refresh_make_date()
{
    other_ = false;
    if (!refresh_.get() || plain_updates())
        return 0;
    release();
    // A remembered key is stored: only a key the memory does not hold asks
    // whether it is absent.
    if (recall()) {
        // Stored by this run as the slots hold it: only the make date can differ.
        if (recalled_ >= p_->integer(mkdate_slot_))
            return 0;
        const int r = set_make_date();
        if (r != DB_DONE)
            return r == DB_OK ? 1 : DB_FAIL;
    } else if (other_) {
        return 0; // stored by this run with another value in some column: the refresh cannot match
    } else if (absent()) {
        return 0;
    }
    OwnWrite own;
    if (db_execute(refresh_.get()) != DB_OK)
        return DB_FAIL;
    if (db_changes() == 0)
        return 0;
    remember();
    return 1;
}

int StoredRow::find()
{
    release();
    if (recall()) {
        virtual_ = held_ = true;
        return DB_ROW;
    }
    if (absent())
        return DB_DONE;
    return select_row();
}

int StoredRow::find_make_date()
{
    release();
    // A row stored with other values is known by its make date alone.
    if (recall() || other_) {
        virtual_ = held_ = true;
        return DB_ROW;
    }
    if (absent())
        return DB_DONE;
    return select_row();
}

int StoredRow::find_make_date_after_refresh()
{
    // The refresh recalled a row stored with other values and wrote nothing.
    if (other_ && !held_) {
        virtual_ = held_ = true;
        return DB_ROW;
    }
    return find_make_date();
}

int StoredRow::select_row()
{
    other_ = false; // the row read is what is held
    QVHSTMT h = select_.get();
    if (db_execute(h) != DB_OK)
        return DB_FAIL;
    held_ = h->row == QvbStatement::Row::pending;
    return held_ ? DB_ROW : DB_DONE;
}

int StoredRow::integer(int slot) const
{
    int j = slot >= 0 ? column_of_[static_cast<std::size_t>(slot)] : -1;
    if (virtual_ && j >= 0) // a recalled row: the slots' values, its own make date
        return slot == mkdate_slot_ ? recalled_ : p_->is_int(slot) && !other_ ? p_->integer(slot) : 0;
    return held_ && j >= 0 ? sqlite3_column_int(select_.get()->stmt.get(), j) : 0;
}

std::string_view StoredRow::text(int slot) const
{
    int j = slot >= 0 ? column_of_[static_cast<std::size_t>(slot)] : -1;
    if (!held_ || j < 0 || (virtual_ && other_))
        return {};
    if (virtual_)
        return p_->is_int(slot) || p_->is_null(slot) ? std::string_view() : std::string_view(p_->text(slot));
    sqlite3_stmt *st = select_.get()->stmt.get();
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, j));
    return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_column_bytes(st, j))) : std::string_view();
}

void StoredRow::release()
{
    QVHSTMT h = select_.get();
    other_ = false;
    if (virtual_) {
        virtual_ = held_ = false;
        return;
    }
    if (h && h->stmt) {
        sqlite3_reset(h->stmt.get());
        h->row = QvbStatement::Row::unexecuted;
    }
    held_ = false;
}

bool StoredRow::read_indexed()
{
    if (indexed_read_)
        return true;
    // The columns of the table's indexes, as the schema has them now (a load
    // into a new file has dropped most of them).
    indexed_.assign(values_.size(), false);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_handle(),
                           "select ii.name from pragma_index_list(?1) as il, pragma_index_info(il.name) as ii;", -1,
                           &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, table_.c_str(), -1, SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char *name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        for (std::size_t i = 0; name && i < values_.size(); ++i)
            if (sqlite3_stricmp(p_->column(values_[i]).c_str(), name) == 0)
                indexed_[i] = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return false;
    any_indexed_ = std::find(indexed_.begin(), indexed_.end(), true) != indexed_.end();
    indexed_read_ = true;
    return true;
}

Statement *StoredRow::statement_for(const std::vector<bool> &changed)
{
    if (!read_indexed())
        return nullptr;
    // Every column no index holds is written (unchanged ones with the value
    // they hold), so that the statement depends only on the indexed columns
    // that changed: one text serves almost every replacement.
    std::vector<bool> shape(values_.size(), true);
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (indexed_[i])
            shape[i] = changed[i];
    for (auto &[have, st] : updates_)
        if (have == shape)
            return st.get();
    std::string sets;
    std::vector<int> slots;
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (shape[i]) {
            sets += (sets.empty() ? "" : ", ") + p_->column(values_[i]) + "=?";
            slots.push_back(values_[i]);
        }
    slots.insert(slots.end(), keys_.begin(), keys_.end());
    auto st = std::make_unique<Statement>();
    if (!st->prepare("update " + table_ + " set " + sets + " where " + where_ + ";") ||
        !p_->bind_slots(st->get(), slots))
        return nullptr;
    updates_.emplace_back(std::move(shape), std::move(st));
    return updates_.back().second.get();
}

bool StoredRow::write_changed(int error)
{
    if (!held_) { // not probed by the importer: the make date alone, or read it now
        int r = refresh_make_date();
        if (r == 1)
            return true;
        if (r == DB_FAIL || find_make_date_after_refresh() == DB_FAIL)
            return FileImport::fail(error);
    }
    if (virtual_ && other_) {
        // Stored by this run with other values: where no index holds a value
        // column, every one is written and the row needs no read; else its
        // changed indexed columns are read from it.
        release();
        if (!read_indexed() || (any_indexed_ && find() == DB_FAIL))
            return FileImport::fail(error);
    }
    if (virtual_) {
        const bool newer = recalled_ != p_->integer(mkdate_slot_);
        release();
        const int r = newer ? set_make_date() : DB_OK;
        if (r != DB_DONE)
            return r == DB_OK || FileImport::fail(error);
        if (find() == DB_FAIL) // the memory was wrong and is gone: the stored row decides
            return FileImport::fail(error);
    }
    std::vector<bool> changed(values_.size(), true);
    bool any = true;
    if (held_ && !plain_updates()) {
        sqlite3_stmt *st = select_.get()->stmt.get();
        any = false;
        for (std::size_t i = 0; i < values_.size(); ++i) {
            changed[i] = !same_value(st, static_cast<int>(i), *p_, values_[i]);
            any = any || changed[i];
        }
    }
    release(); // the read ends before the row is written
    if (!any)
        return true; // the stored row is the incoming one already
    Statement *update = statement_for(changed);
    if (!update)
        return FileImport::fail(error);
    OwnWrite own;
    if (db_execute(update->get()) != DB_OK)
        return FileImport::fail(error);
    // The row holds the slots now (the unchanged indexed columns held them
    // already): the next day's repeat of it is answered from memory.
    remember();
    return true;
}

// ---- Keyed tables -----------------------------------------------------------------

bool KeyedTable::prepare(Params &p, std::string_view table, std::initializer_list<std::string_view> keys)
{
    mkdate_ = p.find("MKDATE");
    return insert_.prepare(p.insert_sql(table)) && p.bind_insert(insert_.get()) && stored_.prepare(p, table, keys);
}

bool KeyedTable::settle(int found, int incoming, Outcome &out)
{
    if (found == DB_FAIL)
        return FileImport::fail(QVB_ERR_PROBE);
    out = found == DB_DONE                                       ? Outcome::Added
          : decide_overwrite(incoming, stored_.integer(mkdate_)) ? Outcome::Replaced
                                                                 : Outcome::Kept;
    if (out == Outcome::Kept)
        stored_.release();
    return true;
}

bool KeyedTable::decide(int incoming, Outcome &out) { return settle(stored_.find_make_date(), incoming, out); }

bool KeyedTable::refresh_or_decide(int incoming, bool *refreshed, Outcome &out)
{
    const int r = stored_.refresh_make_date();
    if (r == DB_FAIL)
        return FileImport::fail(QVB_ERR_UPDATE);
    *refreshed = r == 1;
    out = Outcome::Replaced;
    if (*refreshed)
        return true;
    return settle(stored_.find_make_date_after_refresh(), incoming, out);
}

bool KeyedTable::write(Outcome o, int insert_error, int update_error)
{
    if (o == Outcome::Added && stored_.insert(insert_) != DB_OK)
        return FileImport::fail(insert_error);
    if (o == Outcome::Replaced)
        return stored_.write_changed(update_error);
    return true;
}

// ---- Key checks -------------------------------------------------------------------

bool real_date(const char *p)
{
    if (!qv::digits_at(p, 8))
        return false;
    const int date = mui(p, 8), year = date / 10000;
    return year >= 1900 && year <= 2099 && qv::valid_date(date);
}

namespace {

// The race code of a race key block (place, date, race number) and the
// meeting year beside it.
bool race_key_valid(qv::ConstRecord key)
{
    using layout::RaceKey;
    return key.digits(RaceKey::PLACE) && key.digits(RaceKey::YEAR) && key.digits(RaceKey::RACE) &&
           real_date(key.at(RaceKey::DATE));
}

// A race-keyed record of layout L with its make date.
template <class L> bool race_keys_valid(qv::ConstRecord rec)
{
    return race_key_valid(key_of<L>(rec)) && real_date(rec.at(L::MKDATE));
}

// An entity record of layout L: its code's digits and its make date.
template <class L> bool entity_keys_valid(qv::ConstRecord rec, const qv::Field &code)
{
    return rec.digits(code) && real_date(rec.at(L::MKDATE));
}

} // namespace

bool record_keys_valid(int kind, qv::ConstRecord rec)
{
    using namespace layout;
    switch (kind) {
    case QVB_DATA_HORSE:
    case QVB_DATA_HORSE_PAST_RUNS: return entity_keys_valid<Horse>(rec, Horse::UMACD);
    case QVB_DATA_SIRE: return entity_keys_valid<Sire>(rec, Sire::SYUBOCD);
    case QVB_DATA_JOCKEY: return entity_keys_valid<Jockey>(rec, Jockey::BKISYCD);
    case QVB_DATA_STABLE: return entity_keys_valid<Stable>(rec, Stable::BKYUSCD);
    case QVB_DATA_PEDIGREE: return entity_keys_valid<Pedigree>(rec, Pedigree::UMACD);
    case QVB_DATA_RACE_RESULT: return race_keys_valid<RaceResult>(rec);
    case QVB_DATA_RACE_CARD: return race_keys_valid<RaceCard>(rec);
    case QVB_DATA_FORECAST_ODDS:
    case QVB_DATA_FINAL_ODDS: return race_keys_valid<Odds>(rec);
    case QVB_DATA_RUNNER_RESULT: return race_keys_valid<RunnerResult>(rec) && rec.digits(RunnerResult::UMACD);
    case QVB_DATA_RACE_CARD_RUNNER: return race_keys_valid<RaceCardRunner>(rec) && rec.digits(RaceCardRunner::UMACD);
    case QVB_DATA_COMMENT: return race_keys_valid<Comment>(rec) && rec.digits(Comment::UMACD);
    // The special registrations and the course records keep no make date.
    case QVB_DATA_SPECIAL_RACE: return race_key_valid(key_of<SpecialRace>(rec));
    case QVB_DATA_SPECIAL_RUNNER: return race_key_valid(key_of<SpecialRunner>(rec)) && rec.digits(SpecialRunner::UMACD);
    case QVB_DATA_COURSE_RECORD: {
        const qv::ConstRecord code = rec.inner<qv::RaceCode>(CourseRecord::RACECD);
        return code.digits(qv::RaceCode::PLACE) && real_date(code.at(qv::RaceCode::DATE)) &&
               code.digits(qv::RaceCode::RACE);
    }
    default: return false;
    }
}

// ---- The data file ----------------------------------------------------------------

namespace {

constexpr const char *kNotRegular = "通常のファイルではありません";
constexpr const char *kEmptyFile = "データファイルにレコードがありません(取り込みなし)";

} // namespace

FileImport::~FileImport()
{
    if (file_)
        std::fclose(file_);
    // Left without finish (memory ran out in the body): nothing of the file stays.
    if (open_) {
        db_end_file(false);
        row_memory_forget();
    }
}

// The path must name a regular file, and is checked before it is opened: a
// named pipe or a device would block or never end. The file is opened
// without waiting and checked again on what was opened.
bool FileImport::open_checked(const char *path, long long *length)
{
    std::string native = qv::native_path(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return fail(QVB_ERR_OPEN_DATA, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return fail(QVB_ERR_OPEN_DATA, kNotRegular);
    int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(QVB_ERR_OPEN_DATA, std::strerror(errno));
    int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !(file_ = ::fdopen(fd, "rb"))) {
        ::close(fd);
        return fail(QVB_ERR_OPEN_DATA, kNotRegular);
    }
    *length = static_cast<long long>(st.st_size);
    return true;
}

bool FileImport::begin_write()
{
    int r = db_begin_file([this](int waited_ms) { report_write_wait(waited_ms, count_); });
    if (r != DB_OK) {
        std::fclose(file_);
        file_ = nullptr;
        return false; // 1013 or 1011, set by db_begin_file
    }
    open_ = true;
    row_memory_check();
    return true;
}

bool FileImport::open(const char *path, int kind)
{
    kind_ = kind;
    size_ = layout::record_size_of_kind(kind);
    long long length = 0;
    if (size_ <= 0)
        return fail(QVB_ERR_KIND);
    if (!open_checked(path, &length))
        return false;
    if (length % size_ != 0 || length / size_ > INT_MAX) {
        std::fclose(file_);
        file_ = nullptr;
        char reason[kProgressText];
        // A whole file too long to count gets its own reason: nothing of it is missing.
        if (length % size_ != 0)
            std::snprintf(reason, sizeof reason,
                          "長さ%lldバイトは%dバイトのレコードで割り切れません(最後のレコードが欠けています)", length,
                          size_);
        else
            std::snprintf(reason, sizeof reason, "レコードが多すぎます(%lld件、%d件まで)", length / size_, INT_MAX);
        return fail(QVB_ERR_READ_RECORD, reason);
    }
    count_ = static_cast<int>(length / size_);
    record_.assign(static_cast<std::size_t>(size_), 0);
    return begin_write();
}

bool FileImport::open_text(const char *path, std::string &content)
{
    long long length = 0;
    if (!open_checked(path, &length))
        return false;
    content.clear();
    char buf[8192];
    std::size_t n;
    bool failed = false;
    // The size is checked as read too: the file may grow meanwhile.
    while (!failed && (n = std::fread(buf, 1, sizeof buf, file_)) > 0) {
        content.append(buf, n);
        failed = static_cast<long long>(content.size()) > kTextFileMax;
    }
    failed = failed || length > kTextFileMax;
    if (failed || std::ferror(file_)) {
        std::fclose(file_);
        file_ = nullptr;
        return fail(QVB_ERR_READ_RECORD, failed ? "テキストファイルが大きすぎます(1MBまで)" : std::strerror(errno));
    }
    count_ = content.empty() ? 0 : 1;
    return begin_write();
}

const char *FileImport::next()
{
    if (!file_ || std::fread(record_.data(), 1, record_.size(), file_) != record_.size()) {
        fail(QVB_ERR_READ_RECORD, "レコードを読み切れませんでした");
        return nullptr;
    }
    return record_.data();
}

bool FileImport::read_at(int i, int bytes, char *out) const
{
    const auto want = static_cast<std::size_t>(bytes);
    const off_t at = static_cast<off_t>(i) * size_;
    std::size_t got = 0;
    while (file_ && got < want) {
        const ssize_t r = ::pread(::fileno(file_), out + got, want - got, at + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got == want || fail(QVB_ERR_READ_RECORD, "レコードを読み切れませんでした");
}

bool FileImport::skip(int i)
{
    ++skipped_;
    char text[kProgressText];
    std::snprintf(text, sizeof text, "キーの読めないレコードをとばしました(%d件目、計%d件)", i + 1, skipped_);
    report_progress(i + 1, count_, text);
    if (static_cast<long long>(skipped_) * kSkipShare <= count_)
        return true;
    std::snprintf(text, sizeof text,
                  "キーの読めないレコードが多すぎます(%d件中%d件以上): 種別の違うファイルか壊れたファイルです", count_,
                  skipped_);
    return fail(QVB_ERR_READ_RECORD, text);
}

void FileImport::race_added(qv::ConstRecord key)
{
    KeyBlock block;
    std::memcpy(block.data(), key.data(), block.size());
    races_.push_back(block);
}

bool FileImport::fail(int error, const char *reason)
{
    db_set_last_error(error);
    if (reason)
        db_set_error_reason(reason);
    else if (error == QVB_ERR_OPEN_DATA || error == QVB_ERR_READ_RECORD || error == QVB_ERR_KIND)
        db_set_error_reason({}); // the file's own errors: no engine message of an earlier call
    return false;
}

int FileImport::finish(bool ok)
{
    const bool was_open = open_;
    open_ = false;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!was_open)
        ok = false;
    else if (ok && db_end_file(true) != DB_OK)
        ok = fail(QVB_ERR_SQL); // a commit that did not happen is no import; already undone
    else if (!ok)
        db_end_file(false);
    if (!ok) {
        row_memory_forget(); // a savepoint undone is no rollback the engine reports
        races_.clear();
        return 0;
    }
    if (count_ == 0)
        report_progress(0, 0, kEmptyFile);
    report_committed_races(races_);
    races_.clear();
    return 1;
}

} // namespace qv::store::imp
