// Shared importer steps: course names and descriptors, the parameter record
// bound to prepared statements, and the data file with its transaction.
#include "qvstore/import_framework.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace qv::store::imp {

// ---- Course short names -----------------------------------------------------------

namespace {

// code is used unchecked as an index into CourseTable::names, so it must stay within 0 to 99.
struct Course {
    int code;
    const char *name;
};

// Rows may stand in any order and leave gaps, because CourseTable places each one by its code. A
// name can appear under two codes, as 中京 does for 2 and 40, so a name does not lead back to a
// single code.
const Course kCourses[] = {
    {0, "京都"},  {1, "阪神"},  {2, "中京"},  {3, "小倉"},  {4, "東京"},  {5, "中山"},  {6, "福島"},  {7, "新潟"},
    {8, "札幌"},  {9, "函館"},  {10, "大井"}, {11, "川崎"}, {12, "船橋"}, {13, "浦和"}, {14, "岩見"}, {15, "旭川"},
    {16, "帯広"}, {17, "野田"}, {18, "北見"}, {19, "笠松"}, {20, "金沢"}, {21, "荒尾"}, {22, "宇都"}, {23, "佐賀"},
    {24, "中津"}, {25, "高崎"}, {26, "高知"}, {27, "足利"}, {28, "上山"}, {29, "水沢"}, {30, "三条"}, {31, "紀井"},
    {32, "益田"}, {33, "盛岡"}, {34, "名古"}, {35, "札幌"}, {36, "函館"}, {37, "園田"}, {38, "福島"}, {39, "姫路"},
    {40, "中京"}, {41, "新潟"}, {42, "門別"}, {43, "弥富"}, {44, "小林"}, {45, "西脇"}, {46, "境町"}, {50, "栗東"},
    {51, "美南"}, {52, "美北"}, {53, "白井"}, {54, "道営"}, {55, "岩手"}, {60, "香港"}, {61, "米国"}, {62, "英国"},
    {63, "仏国"}, {64, "愛国"}, {65, "UAE "}, {66, "加国"}, {67, "伊国"}, {68, "独国"}, {69, "豪州"}, {70, "西独"},
    {71, "新国"}, {72, "チリ"}, {73, "亜国"}, {90, "兵庫"}, {91, "栃木"}, {99, "北海"},
};

// The table by code, "????" where no course has the code.
struct CourseTable {
    const char *names[100];
    CourseTable()
    {
        // Filling the whole array first gives the gaps in kCourses, such as 47, a printable text
        // instead of a null pointer.
        for (const char *&n : names)
            n = "????";
        for (const Course &c : kCourses)
            names[c.code] = c.name;
    }
};

const CourseTable &courses()
{
    // Built on the first call and kept until the program ends, so the lookup loop over kCourses
    // runs once.
    static const CourseTable t;
    return t;
}

} // namespace

const char *course_short_name(const char *field, int width)
{
    int code = mui(field, width);
    return code >= 0 && code <= 99 ? courses().names[code] : "????";
}

int field_int(const char *record, int offset, int width) { return mui(record + offset, width); }

char *race_desc(const char *record, char *buffer)
{
    namespace rk = layout::race_key;
    char kai[16], day[16], race[16];
    n2zn(kai, field_int(record, rk::kKai.off, rk::kKai.width));
    n2zn(day, field_int(record, rk::kKaisai.off, rk::kKaisai.width));
    n2zn(race, field_int(record, rk::kRace.off, rk::kRace.width));
    // Fields in the record follow each other without terminators, so %.4s is what cuts the year
    // out of the date: 20240105 gives 2024. The buffer must have room for kDescText bytes.
    std::snprintf(buffer, kDescText, "%.4s年%s回%s%s日%sＲ", record + rk::kDate.off, kai,
                  course_short_name(record + rk::kPlace.off, rk::kPlace.width), day, race);
    return buffer;
}

char *race_horse_desc(const char *record, char *buffer)
{
    race_desc(record, buffer);
    // race_desc leaves a terminated text shorter than kDescText, so kDescText - n cannot wrap
    // below zero. The second print starts on the old terminator, and %.30s stops it from reading
    // on into the next fields of the record.
    std::size_t n = std::strlen(buffer);
    std::snprintf(buffer + n, kDescText - n, " - %.30s", record + 32);
    del_tspace(buffer);
    return buffer;
}

void race_code(const char *record, char *out)
{
    namespace rk = layout::race_key;
    // The key is place, date and race number without separators: place 05, date 20240105 and race
    // 11 give 052024010511. With the closing zero, out needs 13 bytes.
    std::memcpy(out, record + rk::kPlace.off, 2);
    std::memcpy(out + 2, record + rk::kDate.off, 8);
    std::memcpy(out + 10, record + rk::kRace.off, 2);
    out[12] = 0;
}

void report_record(const FileImport &f, int i, const char *format, const char *desc)
{
    // i counts from 0 while progress counts from 1, so the last record reports count of count. The
    // format must hold exactly one %s, which takes desc.
    char text[kProgressText];
    std::snprintf(text, sizeof text, format, desc);
    report_progress(i + 1, f.count(), text);
}

// ---- Statements -------------------------------------------------------------------

bool Statement::prepare(const std::string &sql)
{
    if (db_prepare(&h_, sql.c_str()) != 0)
        return FileImport::fail(QVB_ERR_SQL);
    return true;
}

// ---- Parameter record ---------------------------------------------------------------

void Params::add_layout(const layout::RecordLayout &l)
{
    // Appends one slot per column. The order of these calls becomes the column order of insert_sql
    // and the marker order of bind_insert. The buffer position stays open until finish.
    auto add_field = [this](const layout::Field &f, int base, std::string column) {
        Slot s;
        s.column = std::move(column);
        s.is_int = f.conv == layout::Conv::Int;
        s.from_record = true;
        s.conv = f.conv;
        s.off = base + f.off;
        s.width = f.width;
        slots_.push_back(std::move(s));
    };
    for (const layout::Field &f : l.fields)
        if (layout::is_column(f.conv))
            add_field(f, 0, std::string(f.name));
    for (const layout::Block &b : l.blocks) {
        if (!b.numbered_columns)
            continue; // blocks stored as rows of their own are the importer's
        // Each repeat of the block becomes its own set of columns, numbered from 1. A field X at
        // offset 2 in a block at 100 with stride 10 gives, for n = 2, the column X3 at record
        // offset 122.
        for (int n = 0; n < b.count; ++n)
            for (const layout::Field &f : b.fields)
                if (layout::is_column(f.conv))
                    add_field(f, b.off + n * b.stride, std::string(f.name) + std::to_string(n + 1));
    }
}

int Params::add_text(std::string column, int width, bool nullable)
{
    // The slot is not marked from_record, so fill passes over it and the importer writes it
    // through text(). For the same reason nullable alone sets no NULL: the importer has to call
    // null_when_empty after writing. The returned number stays valid because slots are only
    // appended.
    Slot s;
    s.column = std::move(column);
    s.width = width;
    s.conv = nullable ? layout::Conv::TrimNull : layout::Conv::Text;
    slots_.push_back(std::move(s));
    return size() - 1;
}

int Params::add_int(std::string column)
{
    Slot s;
    s.column = std::move(column);
    s.is_int = true;
    s.conv = layout::Conv::Int;
    slots_.push_back(std::move(s));
    return size() - 1;
}

void Params::finish()
{
    // Positions are worked out first and the buffers sized once afterwards, because binding hands
    // out addresses inside them. Call this after the last add and before any bind; a slot added
    // later would have no storage. Texts of width 12 and 8 start at 0 and 13 and take 22 bytes in
    // all.
    std::size_t text_bytes = 0, ints = 0;
    for (Slot &s : slots_) {
        if (s.is_int) {
            s.at = static_cast<int>(ints++);
        } else {
            s.at = static_cast<int>(text_bytes);
            text_bytes += static_cast<std::size_t>(s.width) + 1; // one byte longer than the field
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
    // One marker per slot in slot order, the order bind_insert counts in. Slots RACECD and MKDATE
    // give (RACECD, MKDATE) values (?, ?).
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
    // The set list comes first in slot order, then the keys in the order given; bind_update must
    // number its markers the same way. Slots RACECD and MKDATE with key RACECD give "set MKDATE=?
    // where RACECD=?". At least one slot must be no key, or the set list is empty.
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
    // What is bound is the address in the buffers, so one bind serves all records and a new value
    // only has to be written in place. Integers are bound without an indicator and therefore
    // cannot be sent as NULL.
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
    // The marker advances only for columns that are no key, since && skips the second half for
    // keys. Slots RACECD, UMACD and X with the first two as keys bind X to 1, RACECD to 2 and
    // UMACD to 3.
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

bool Params::bind(QVHSTMT h, std::initializer_list<std::string_view> columns)
{
    int marker = 0;
    // The columns must be listed in the order of the question marks in the statement. An unknown
    // column fails the bind instead of leaving a marker without a value.
    for (std::string_view c : columns) {
        int slot = find(c);
        if (slot < 0 || !bind_slot(h, ++marker, slot))
            return FileImport::fail(QVB_ERR_SQL);
    }
    return true;
}

void Params::null_when_empty(int slot)
{
    // Sets the indicator both ways, so a NULL from the previous record does not stick to a value
    // that is present now.
    indicators_[static_cast<std::size_t>(slot)] = *text(slot) ? QVB_NTS : QVB_NULL_DATA;
}

void Params::fill_one(int slot, const char *record)
{
    const Slot &s = slots_[static_cast<std::size_t>(slot)];
    // Slots the importer writes itself keep their value, which lets it set the race code before
    // calling fill.
    if (!s.from_record)
        return;
    if (s.is_int) {
        integer(slot) = mui(record + s.off, s.width);
        return;
    }
    char *t = text(slot);
    // The terminator behind the copy fits because finish reserved width + 1 bytes. Trim keeps an
    // empty result as an empty text, while the two Null conversions turn it into NULL.
    std::memcpy(t, record + s.off, static_cast<std::size_t>(s.width));
    t[s.width] = 0; // a zero byte inside the field ends the value early
    switch (s.conv) {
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

void Params::fill(const char *record)
{
    for (int i = 0; i < size(); ++i)
        fill_one(i, record);
}

void Params::clear()
{
    // Overwrites in place without resizing, so the addresses already bound remain valid.
    std::fill(texts_.begin(), texts_.end(), 0);
    std::fill(ints_.begin(), ints_.end(), 0);
    std::fill(indicators_.begin(), indicators_.end(), QVB_NTS);
}

// ---- Keyed tables -----------------------------------------------------------------

bool KeyedTable::prepare(Params &p, std::string_view table, std::initializer_list<std::string_view> keys)
{
    std::string probe = "select MKDATE from " + std::string(table) + " where ";
    bool first = true;
    for (std::string_view k : keys) {
        probe += (first ? "" : " and ") + std::string(k) + "=?";
        first = false;
    }
    probe += ";";
    // Each statement is prepared before it is bound, and the first failure ends the chain. The
    // statements keep pointers into p and into this object, so p must be finished beforehand,
    // outlive their use, and neither may be moved afterwards.
    return insert_.prepare(p.insert_sql(table)) && p.bind_insert(insert_.get()) &&
           update_.prepare(p.update_sql(table, keys)) && p.bind_update(update_.get(), keys) && probe_.prepare(probe) &&
           p.bind(probe_.get(), keys) &&
           (db_bind_int_column(probe_.get(), 1, &stored_, &stored_ind_) == 0 || FileImport::fail(QVB_ERR_SQL));
}

bool KeyedTable::decide(int incoming, Outcome &out)
{
    stored_ = 0; // a NULL make date leaves the bound value as it was
    // The probe reads the key slots of the parameter record, so the caller must have written the
    // current record's key before this call.
    int found = db_execute_fetch(probe_.get());
    if (found == DB_FAIL)
        return FileImport::fail(QVB_ERR_PROBE);
    // No stored row means Added; for a stored row decide_overwrite compares the two make dates and
    // picks Replaced or Kept. Nothing is written here.
    out = found == DB_DONE ? Outcome::Added : decide_overwrite(incoming, stored_) ? Outcome::Replaced : Outcome::Kept;
    return true;
}

bool KeyedTable::write(Outcome o, int insert_error, int update_error)
{
    // Kept runs neither statement and counts as success. For the other two outcomes the caller
    // must have filled the whole parameter record first.
    if (o == Outcome::Added && db_execute(insert_.get()) != 0)
        return FileImport::fail(insert_error);
    if (o == Outcome::Replaced && db_execute(update_.get()) != 0)
        return FileImport::fail(update_error);
    return true;
}

// ---- The data file ----------------------------------------------------------------

FileImport::~FileImport()
{
    // After finish both conditions are false, so a normal import closes and ends its transaction
    // only once.
    if (file_)
        std::fclose(file_);
    // Left without finish (memory ran out in the body): nothing of the file stays.
    if (open_)
        db_end_transaction(0);
}

bool FileImport::open(const char *path, int record_size)
{
    file_ = std::fopen(qv::native_path(path).c_str(), "rb");
    if (!file_)
        return fail(QVB_ERR_OPEN_DATA);
    struct stat st;
    long length = ::fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode) ? get_stream_length(file_) : -1;
    if (length < 0) { // a folder or a device is no data file
        std::fclose(file_);
        file_ = nullptr;
        return fail(QVB_ERR_OPEN_DATA);
    }
    size_ = record_size;
    // The division drops an incomplete record at the end: 2500 bytes at 1000 each count as 2
    // records. An empty file counts 0 and can still finish as a successful import. open_ is set
    // last, so a failed open leaves no transaction for the destructor to roll back.
    count_ = static_cast<int>(length / record_size);
    record_.assign(static_cast<std::size_t>(record_size), 0);
    open_ = true;
    return true;
}

const char *FileImport::next()
{
    // The same buffer serves each record, so the returned pointer's content lasts only until the
    // next call. A short read sets the error and returns null.
    if (!file_ || std::fread(record_.data(), 1, record_.size(), file_) != record_.size()) {
        fail(QVB_ERR_READ_RECORD);
        return nullptr;
    }
    return record_.data();
}

void FileImport::race_added(const char *record)
{
    std::array<char, layout::race_key::kSize> key;
    // The key is copied because next overwrites the record, and it is held back until finish knows
    // that the commit worked.
    std::memcpy(key.data(), record, key.size());
    races_.push_back(key);
}

bool FileImport::fail(int error)
{
    db_set_last_error(error);
    return false;
}

int FileImport::finish(bool ok)
{
    // Cleared first so that the destructor does not roll back a second time.
    open_ = false;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    // A failed commit falls through to the rollback below, the same path as a failed import.
    if (ok && db_end_transaction(1) != 0) {
        fail(QVB_ERR_SQL); // a commit that did not happen is no import
        ok = false;
    }
    if (!ok) {
        db_end_transaction(0);
        races_.clear();
        return 0;
    }
    // Reported only after the commit, when the rows are certain to stay.
    for (const auto &key : races_)
        report_races_added(key.data());
    races_.clear();
    return 1;
}

} // namespace qv::store::imp
