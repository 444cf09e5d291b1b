// qvutil: the basic utility library every other library and program links.
//
// Contract:
// - Record blocks are made, resized, copied and freed only here. A handle is
//   the address of the first record; the caller that receives a block owns it
//   and frees it with release_data. A block of 0 records is a valid empty list;
//   null means failure. get_rec_size returns the number of records.
// - Texts are CP932 bytes. Fixed-width fields are never terminated inside
//   records; the functions taking `char *` texts expect terminated strings.
// - Results follow the system's rule: 0 or a count for success, -1 for
//   failure, 1 and 0 for yes and no.
// - Nothing here starts a thread or takes a lock; the byte counters, the
//   wildcard cache and the pinned date are process-wide plain data used from
//   one logic thread.
// - Nothing here throws: an entry point that runs out of memory returns its
//   failure value (-1, 0 or null). The C++ helpers below may throw
//   std::bad_alloc like the standard library.
// - C++ code reads and writes records through qv::Block, qv::Field,
//   qv::Record and qv::Records (end of this header).
#ifndef QVUTIL_QVUTIL_H
#define QVUTIL_QVUTIL_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <utility>

extern "C" {

// ---- Record blocks -------------------------------------------------------

void *alloc_data(int rec_size, int count);
void *realloc_data(void *block, int rec_size, int count);
void release_data(void *block);
void *dup_data(const void *block);
int get_rec_size(const void *block);
int get_alloc_memory_size();
int get_max_allocated_memory_size();

// ---- Fixed-width fields and strings -------------------------------------

int mui(const char *field, int width);
double muf(const char *field, int width);
char *buf2str(char *dst, const char *src, int n);
char *str2buf_ex(char *field, const char *text, char pad, int right_aligned, int width);
char *del_space(char *s);
char *del_tspace(char *s);
char *chop(char *s);
void split(const char *delimiters, int n, char *text, char *slots, int slot_size);
void n2zn(char *dst, int number);

// ---- Wildcard matching ----------------------------------------------------

// 1 when the CP932 text matches the pattern (* any run, ? one character).
int strcmpw(const char *pattern, const char *text);

// ---- Command strings ------------------------------------------------------

enum { QV_CMD_SLOT = 256, QV_CMD_NAME = 128, QV_CMD_VALUE = 128, QV_CMD_SLOTS = 128 };

void splitword(char *word, char *text, char delimiter);
// Parses "name=value&..." into slots of 256 bytes (name 128, value 128).
// Returns the slots used, 0 for a null string, -1 when the items do not fit
// the given number of slots or a name or value is too long (nothing overrun).
int perse_command(char *table, const char *command, int max_slots = QV_CMD_SLOTS);
char *get_command_val(char *table, const char *name, int count);
char x2c(const char *hex);
void unescape_url(char *text);

// ---- Files and folders (CP932 paths, "\" or "/" separators) --------------

int get_filename_size(const char *path);
int is_fileexist(const char *path);
int is_direxist(const char *path);
int make_directory(const char *path);
long get_stream_length(FILE *stream);

// ---- Dates -----------------------------------------------------------------

int get_year();
int get_month();
int get_day();
int get_current_age(int year, int month, int day);
int ut2jd(int yyyymmdd);
int jd2ut(int day_number);
int calc_week(int date_a, int date_b);

// ---- Private profiles (INI files) ------------------------------------------

int get_profile_string(const char *section, const char *key, const char *def, char *buffer, int size, const char *file);
int get_profile_int(const char *section, const char *key, int def, const char *file);
int write_profile_string(const char *section, const char *key, const char *value, const char *file);
int write_profile_int(const char *section, const char *key, int value, const char *file);

void dbgprintf(const char *format, ...);

} // extern "C"

// ---- C++ helpers for the rest of the system --------------------------------
namespace qv {

// CP932 byte classes.
inline bool cp932_is_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool cp932_is_trail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The number of bytes of the character at p (1 or 2; 1 for a lead byte
// without a trail byte before `end`).
std::size_t cp932_char_len(const char *p, const char *end);

// The longest prefix of at most max_bytes bytes that ends at a character
// boundary.
std::size_t cp932_prefix(std::string_view text, std::size_t max_bytes);
std::string cp932_cut(std::string_view text, std::size_t max_bytes);

// Writes text into a fixed field of width bytes: cut at a character boundary,
// padded with `pad` (left-aligned, or right-aligned when right is true). No
// terminator.
void cp932_put(char *field, std::string_view text, std::size_t width, char pad = ' ', bool right = false);
// Copies at most width bytes of text into dst (dst_size bytes including the
// terminator), never splitting a character. Returns the bytes copied.
std::size_t cp932_copy(char *dst, std::size_t dst_size, std::string_view text);

// A fixed field's value: its bytes less trailing ASCII blanks.
std::string field_text(const char *field, std::size_t width);

// CP932 <-> UTF-8 (iconv "CP932"). Undecodable bytes become U+FFFD (to UTF-8)
// or "?" (to CP932).
std::string cp932_to_utf8(std::string_view cp932);
std::string utf8_to_cp932(std::string_view utf8);

// A CP932 path with "\" or "/" separators as a UTF-8 path for the OS.
std::string native_path(std::string_view cp932_path);

// Today's date as yyyymmdd; tests pin it with set_today (0 restores the clock).
int today();
void set_today(int yyyymmdd);
// True when yyyymmdd is a day of the calendar: year 1 or later, month 1 to
// 12, day 1 to the month's length (29 February in leap years only). Callers
// that allow fewer years, or read 0 as "unset", check that on top.
bool valid_date(int yyyymmdd);

// Folders. root(): the QV_ROOT variable, else the "Root" entry of section
// "Paths" in config_dir()/Sorahane.ini, else ~/.local/share/Sorahane.
// config_dir(): $XDG_CONFIG_HOME/Sorahane (default ~/.config/Sorahane).
std::string config_dir();
std::string root();
std::string program_dir();  // root()/program
std::string database_dir(); // root()/dbf
std::string data_dir();     // root()/data

// The INI file standing in for a registry key path such as
// "Sorahane\Fudo\qvdesk": config_dir()/Fudo/qvdesk.ini (the leading
// "Sorahane" is the folder config_dir() already names).
std::string registry_file(std::string_view key_path);

// Replaces a file's contents through a temporary file in the same folder
// ("<name>.tmpXXXXXX"), synced before it is renamed over the file; the folder
// is synced after. Returns true when done; on failure the file is untouched
// and the temporary file removed.
bool write_file_atomic(const std::string &native, std::string_view bytes);

// Several keys of one section of a private profile written in one replace of
// the file (a whole option sheet at once): each key takes its value in the
// first section of that name, and is removed from any later section of the
// same name, so that no old copy of it stays; a key without a value is
// removed from every one of them. False when the file cannot be read whole
// or written (the file then stays as it was).
using ProfileValues = std::vector<std::pair<std::string, std::optional<std::string>>>;
bool write_profile_values(const char *section, const ProfileValues &values, const char *file);
// The same for contents too large to hold whole: write puts them into the
// temporary file (opened for writing, mode 0600 or the replaced file's) and
// returns false on failure.
bool write_file_atomic(const std::string &native, const std::function<bool(std::FILE *)> &write);

// Reads a user's file whole: regular files only (a named pipe, a device or a
// folder in its place is refused without waiting, O_NONBLOCK then fstat), and
// at most max_bytes (the largest file its format allows); a larger one is
// refused, never read on. missing: it (or its folder) does not exist; failed:
// it exists but is not a regular file, cannot be read or is too large. bytes
// is empty unless ok.
enum class FileRead { ok, missing, failed };
FileRead read_regular_file(const std::string &native, std::string &bytes, std::uint64_t max_bytes);

// ---- Digits, numbers and texts -------------------------------------------------

// True when text holds 1 to max_size bytes, all ASCII digits 0 to 9.
bool all_digits(std::string_view text, std::size_t max_size = std::string_view::npos);
// True when the n bytes at p are ASCII digits (false for a null p or n < 1).
// Stops at the first other byte, so a terminated text shorter than n is not
// over-read: for fixed fields and codes.
bool digits_at(const char *p, int n);
// The value of the digits text begins with, at most the first 9 of them; 0
// when it begins with none (no blanks, no sign).
int leading_digits(std::string_view text);
// The number at the start of text as the C library reads it (atoi: leading
// white space, a sign, digits), as mui does for fields.
int to_int(std::string_view text);
// The same as strtol reads it: 0 when none, clamped to the range of long.
long to_long(std::string_view text);

// printf into a std::string of whatever length the result has.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// The text as an SQL string literal: in single quotes, each quote doubled,
// CP932 pairs copied whole. For condition texts kept as text; values from
// outside are bound as parameters instead.
std::string sql_literal(std::string_view text);

// A block of bytes as hex text, two upper-case digits a byte in order (the
// form binary profile values take), and back: false, bytes untouched, for a
// text of another length than 2 * count or with a byte that is no hex digit
// (either case reads).
std::string bytes_to_hex(const void *bytes, std::size_t count);
bool hex_to_bytes(std::string_view hex, void *bytes, std::size_t count);

// ---- Brackets ------------------------------------------------------------------

// The bracket rule: runners fill eight brackets in horse-number order, one
// horse each up to eight runners; above that every bracket holds runners / 8
// horses and the last runners % 8 brackets one more (9 runners: 1..7 alone,
// 8 and 9 in bracket 8; 18 runners: two each, three in brackets 7 and 8).
// The brackets a race of runners uses (0 to 8).
int brackets_in_use(int runners);
// The horses of a bracket (1 to 8); 0 for a bracket the race does not use.
int horses_in_bracket(int bracket, int runners);
// The bracket of horse number horse (from 1); 0 when the race has no such
// horse.
int bracket_of(int horse, int runners);

// ---- Central venues ------------------------------------------------------------

// The ten central venues by place code 0 to 9 ("00" to "09"): Kyoto, Hanshin,
// Chukyo, Kokura, Tokyo, Nakayama, Fukushima, Niigata, Sapporo, Hakodate.
// Names are CP932 as the system writes them (two full-width characters);
// each views a literal, so its data() is also a terminated C string.
inline constexpr int kVenueCount = 10;
// The names by place code.
std::span<const std::string_view, kVenueCount> venue_names();
// The one-character names by place code (Chukyo's is its city's).
std::span<const std::string_view, kVenueCount> venue_short_names();
// The name or one-character name of a place code; "" outside 0 to 9.
std::string_view venue_name(int place);
std::string_view venue_short_name(int place);

// A place mask holds one bit per venue, north to south: bit 0 (value 1) is
// Sapporo, then Hakodate, Fukushima, Niigata, Tokyo, Nakayama, Chukyo,
// Kyoto, Hanshin and bit 9 (value 512) Kokura. The venue lists of the
// condition dialogs and the purchase history follow the same order.
// The place code of a bit (0 to 9); -1 outside.
int place_of_bit(int bit);
// The bit of a place code; -1 outside 0 to 9.
int bit_of_place(int place);
// The names in bit order.
std::span<const std::string_view, kVenueCount> venue_names_by_bit();

// ---- Race titles ----------------------------------------------------------------

// The title of a race by its meeting, in CP932: the year as given and the
// kanji for year, the meeting of the year and the kanji for meeting, the
// place name, the day of the meeting and the kanji for day, the race number
// and a full-width R. Numbers are written as n2zn writes them (one digit
// full-width, more in ASCII), so year "2002", meeting 5, day 8 and race 11
// read 2002, year, full-width 5, meeting, the place, full-width 8, day, 11, R.
std::string race_title(std::string_view year, int kai, std::string_view place, int day, int race);

// ---- Records in C++ ------------------------------------------------------------

// One field of a fixed-width record: its name (the column it holds, or a name
// of our own), offset and width, and how a value is written into it (the pad
// byte; right-aligned or left). The record layouts of every library use this
// form.
struct Field {
    std::string_view name;
    int off = 0;
    int width = 0;
    char pad = ' ';
    bool right = false;
    constexpr int end() const { return off + width; }
};

// True when the fields follow one another without gap or overlap and end
// exactly at the record size: every layout static_asserts it of its table
// (of Fields, or of a type that extends Field, as the data-file layouts' do).
template <class F, std::size_t N>
requires std::is_base_of_v<Field, F>
constexpr bool covers(const F (&fields)[N], int size)
{
    int at = 0;
    for (const Field &f : fields) {
        if (f.off != at || f.width <= 0)
            return false;
        at = f.end();
    }
    return at == size;
}

// Checks and derived fields of layouts, for their static_asserts: b begins
// where a ends; whole holds exactly first to last; a and b begin together.
constexpr bool follows(const Field &a, const Field &b) { return b.off == a.end(); }
constexpr bool spans(const Field &whole, const Field &first, const Field &last)
{
    return whole.off == first.off && whole.end() == last.end();
}
constexpr bool same_start(const Field &a, const Field &b) { return a.off == b.off; }
// The bytes from first to last as one field named name.
constexpr Field joined(std::string_view name, const Field &first, const Field &last)
{
    return {name, first.off, last.end() - first.off, first.pad, first.right};
}

// The size in bytes of each record of a block (0 for null or no block).
int record_size_of(const void *block);

// An owned record block: freed with release_data at the end of its scope
// unless handed on with release(). Null stands for a failed lookup.
class Block {
public:
    Block() = default;
    explicit Block(void *block) : p_(block) {}
    // A new block of count cleared records; null when memory runs out.
    static Block alloc(int record_size, int count) { return Block(alloc_data(record_size, count)); }

    void *get() const { return p_.get(); }
    char *data() const { return static_cast<char *>(p_.get()); }
    explicit operator bool() const { return p_ != nullptr; }
    int count() const { return get_rec_size(p_.get()); }
    int record_size() const { return record_size_of(p_.get()); }
    // Record i (from 0); null when the block holds no record i.
    char *record(int i) const
    {
        return i >= 0 && i < count() ? data() + static_cast<std::size_t>(i) * record_size() : nullptr;
    }
    void *release() { return p_.release(); }
    void reset(void *block = nullptr) { p_.reset(block); }

private:
    struct Free {
        void operator()(void *block) const { release_data(block); }
    };
    std::unique_ptr<void, Free> p_;
};

// A view of one fixed-width record (const char for read-only records).
// text and number read a field as the lookups do; put writes one. The view
// does not know the record's size: make it only over a whole record (Records
// and record_in check that), and read only fields of its layout.
template <class Byte> class BasicRecord {
    static_assert(std::is_same_v<std::remove_const_t<Byte>, char>);

public:
    explicit BasicRecord(Byte *bytes) : p_(bytes) {}
    template <class Other, class = std::enable_if_t<std::is_const_v<Byte> && !std::is_const_v<Other>>>
    BasicRecord(BasicRecord<Other> other) : p_(other.data())
    {}

    Byte *data() const { return p_; }
    // Where the field begins; every read and write below starts here.
    Byte *at(Field f) const { return p_ + f.off; }
    // The field's bytes as they stand.
    std::string_view bytes(Field f) const { return {at(f), static_cast<std::size_t>(f.width)}; }
    // The field's bytes up to its first zero byte (a field the writer
    // terminated inside).
    std::string_view terminated(Field f) const
    {
        std::string_view b = bytes(f);
        return b.substr(0, std::min(b.find('\0'), b.size()));
    }
    // The field's text without its trailing ASCII blanks.
    std::string text(Field f) const { return field_text(at(f), static_cast<std::size_t>(f.width)); }
    // The field's digits as the C library reads them (mui).
    int number(Field f) const { return mui(at(f), f.width); }
    // The first byte of the field (a one-byte code or flag).
    char byte(Field f) const { return *at(f); }
    // A 32-bit binary integer stored little-endian in the field's first four
    // bytes (the width of such a field is 4).
    std::int32_t int32(Field f) const
    {
        const auto *b = reinterpret_cast<const unsigned char *>(at(f));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                         static_cast<std::uint32_t>(b[2]) << 16 |
                                         static_cast<std::uint32_t>(b[3]) << 24);
    }
    // True when every byte of the field is an ASCII blank.
    bool blank(Field f) const { return bytes(f).find_first_not_of(' ') == std::string_view::npos; }
    // True when every byte of the field is an ASCII digit.
    bool digits(Field f) const { return digits_at(at(f), f.width); }
    // The record of layout L inside field f (a block of records held in a
    // field): record i from its start. Null-free: i must lie inside f.
    template <class L> BasicRecord<Byte> inner(Field f, int i = 0) const
    {
        return BasicRecord<Byte>(at(f) + static_cast<std::size_t>(i) * L::kSize);
    }

    // Writes the value with the field's pad and alignment, cut at a
    // character boundary.
    void put(Field f, std::string_view value) const requires(!std::is_const_v<Byte>)
    {
        cp932_put(at(f), value, static_cast<std::size_t>(f.width), f.pad, f.right);
    }
    // Writes the number in decimal, as put writes a text.
    void put(Field f, int value) const requires(!std::is_const_v<Byte>) { put(f, std::to_string(value)); }
    // Writes one byte into a one-byte field.
    void put_byte(Field f, char value) const requires(!std::is_const_v<Byte>) { *at(f) = value; }
    // Writes a 32-bit binary integer little-endian, as int32 reads it.
    void put_int32(Field f, std::int32_t value) const requires(!std::is_const_v<Byte>)
    {
        auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            at(f)[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    // Writes bytes as they stand, without a character cut: at most the
    // field's width, the rest of the field filled with its pad byte.
    void assign(Field f, std::string_view raw) const requires(!std::is_const_v<Byte>)
    {
        std::size_t n = std::min(raw.size(), static_cast<std::size_t>(f.width));
        std::copy_n(raw.data(), n, at(f));
        std::fill(at(f) + n, p_ + f.end(), f.pad);
    }
    // Copies a field of another record into field to, as many bytes as the
    // narrower of the two.
    void copy(Field to, BasicRecord<const char> from, Field f) const requires(!std::is_const_v<Byte>)
    {
        std::string_view b = from.bytes(f);
        std::copy_n(b.data(), std::min<std::size_t>(b.size(), static_cast<std::size_t>(to.width)), at(to));
    }

private:
    Byte *p_;
};
using Record = BasicRecord<char>;
using ConstRecord = BasicRecord<const char>;

// The records of a block as a range, typed by their layout L (a type with
// kSize, the record size): Records<racedhrec>(block)[i].text(racedhrec::KBAMEI)
// or a range-for. Records<const L> gives read-only records. A block whose
// records are of another size holds no records here. Does not own the block.
template <class L> class Records {
    using Byte = std::conditional_t<std::is_const_v<L>, const char, char>;
    using Void = std::conditional_t<std::is_const_v<L>, const void, void>;

public:
    static constexpr int kSize = std::remove_const_t<L>::kSize;

    explicit Records(Void *block)
        : p_(static_cast<Byte *>(block)), n_(block && record_size_of(block) == kSize ? get_rec_size(block) : 0)
    {}
    explicit Records(const Block &block) : Records(block.get()) {}

    int size() const { return n_; }
    bool empty() const { return n_ == 0; }
    // Record i; i must be below size().
    BasicRecord<Byte> operator[](int i) const { return BasicRecord<Byte>(p_ + static_cast<std::size_t>(i) * kSize); }
    // Record i, or nothing when the block holds no record i.
    std::optional<BasicRecord<Byte>> at(int i) const
    {
        if (i < 0 || i >= n_)
            return std::nullopt;
        return (*this)[i];
    }

    class iterator {
    public:
        iterator(Byte *p) : p_(p) {}
        BasicRecord<Byte> operator*() const { return BasicRecord<Byte>(p_); }
        iterator &operator++()
        {
            p_ += kSize;
            return *this;
        }
        bool operator!=(const iterator &o) const { return p_ != o.p_; }
        bool operator==(const iterator &o) const { return p_ == o.p_; }

    private:
        Byte *p_;
    };
    iterator begin() const { return iterator(p_); }
    iterator end() const { return iterator(p_ + static_cast<std::size_t>(n_) * kSize); }

private:
    Byte *p_;
    int n_;
};

// Record i of layout L in bytes read from a file or a socket; nothing when
// the bytes do not hold it whole.
template <class L> std::optional<ConstRecord> record_in(std::string_view bytes, int i = 0)
{
    if (i < 0 || static_cast<std::size_t>(i) >= bytes.size() / static_cast<std::size_t>(L::kSize))
        return std::nullopt;
    return ConstRecord(bytes.data() + static_cast<std::size_t>(i) * L::kSize);
}

// ---- Race codes -----------------------------------------------------------------

// A race code (RACECD), 12 characters: place code (2), date yyyymmdd (8) and
// race number (2). Race number 00 stands for every race of that place and
// day; a year below 1000 marks a user-made race card, whose number stands in
// the year's place. The one reader of a race code's parts:
// ConstRecord(code).number(RaceCode::PLACE), or a field of a record holding
// one through inner<RaceCode>(rec::RACECD).
struct RaceCode {
    static constexpr int kSize = 12;
    static constexpr Field PLACE{"PLACE", 0, 2, '0', true};
    static constexpr Field DATE{"DATE", 2, 8, '0', true};
    static constexpr Field RACE{"RACE", 10, 2, '0', true};
    // The parts of the date.
    static constexpr Field YEAR{"YEAR", 2, 4, '0', true};
    static constexpr Field MONTH{"MONTH", 6, 2, '0', true};
    static constexpr Field DAY{"DAY", 8, 2, '0', true};
    // Place and date: the race day at one course.
    static constexpr Field PLACE_DATE{"PLACE_DATE", 0, 10, ' ', false};
    static constexpr Field kFields[] = {PLACE, DATE, RACE};
};

// A meeting key of the data files, 12 characters: place code (2), year (4),
// meeting of the year (2), day of the meeting (2) and race number (2).
struct MeetingKey {
    static constexpr int kSize = 12;
    static constexpr Field PLACE{"PLACE", 0, 2, '0', true};
    static constexpr Field YEAR{"YEAR", 2, 4, '0', true};
    static constexpr Field KAI{"KAI", 6, 2, '0', true};
    static constexpr Field KAISAI{"KAISAI", 8, 2, '0', true};
    static constexpr Field RACE{"RACE", 10, 2, '0', true};
    static constexpr Field kFields[] = {PLACE, YEAR, KAI, KAISAI, RACE};
};

} // namespace qv

#endif
