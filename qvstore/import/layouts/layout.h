// Layouts of the fixed-record data files, one per record of an import kind.
//
// Each record is a type of its own (qv::store::layout::RaceCard, ...) in the
// form of qvbase/records.h: its size kSize, its fields as named constants and
// one table kFields that covers the record byte for byte, checked with
// static_assert(qv::covers(kFields, kSize)); bytes that no importer reads are
// named filler fields. Importers read a record through the record view of
// qvutil by these names, at offsets fixed at compile time:
// qv::ConstRecord(rec).number(RaceCard::MKDATE). A run of equal blocks
// inside a record (training blocks, past runs, payouts) is a layout of its
// own, its fields relative to the block.
//
// Other readings of bytes kFields covers (the parts of a payout, the race key
// block over the columns that hold its bytes) are named constants beside the
// table; those the docs and the data-file writer name are listed in
// kReadings.
//
// A RecordLayout describes one layout for code that handles any kind: the
// parameter record of the importers, the data-file writer, the layout docs
// and the tests. Stored data files depend on these offsets: change them only
// with the files.
//
// Header only, checked at compile time.
#ifndef QVSTORE_LAYOUTS_LAYOUT_H
#define QVSTORE_LAYOUTS_LAYOUT_H

#include "qvutil/qvutil.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace qv::store::layout {

// How a field becomes a column value, or why it is none.
enum class Conv : unsigned char {
    Int,         // decimal digits read with mui; a blank field gives 0
    Text,        // the bytes as they stand, blanks kept; a zero byte ends the value
    Trim,        // trailing ASCII blanks cut; an empty result is an empty text
    TrimNull,    // trailing ASCII blanks cut; SQL NULL when nothing is left
    SqueezeNull, // every ASCII blank removed; SQL NULL when nothing is left
    RecordInt,   // digits the importer reads itself (keys, derived values); no column
    RecordText,  // bytes the importer reads itself (keys, descriptors); no column
    Key,         // bytes of the race key block, read through it (RaceKey); no column
    Blocks,      // a run of blocks of a layout of their own (RecordLayout::blocks); no column
    Fixed,       // bytes every record carries there (RecordLayout::fixed); no column
    Filler,      // bytes no importer reads; no column
};

constexpr bool is_column(Conv c) { return c <= Conv::SqueezeNull; }
constexpr bool is_digits(Conv c) { return c == Conv::Int || c == Conv::RecordInt; }
constexpr bool is_nullable(Conv c) { return c == Conv::TrimNull || c == Conv::SqueezeNull; }

// One field of a record: a qv::Field (digit fields right-aligned and
// zero-padded, the others blank-padded) with its conversion. For a column
// the name is the column's; for any other field it is a name of our own
// (lower case where the importer reads it, RESERVE for filler).
struct Field : qv::Field {
    Conv conv = Conv::Text;
    constexpr Field() = default;
    constexpr Field(std::string_view name, int off, int width, Conv conv)
        : qv::Field{name, off, width, is_digits(conv) ? '0' : ' ', is_digits(conv)}, conv(conv)
    {}
    // The bytes of another field with a conversion of its own.
    constexpr Field(const qv::Field &where, Conv conv) : Field(where.name, where.off, where.width, conv) {}
};

// The field f of a record that stands `by` bytes into another, in the other
// record's terms (a block read as part of its record).
constexpr Field shifted(Field f, int by)
{
    f.off += by;
    return f;
}
// The field f of the record that field block holds, as a field of the outer
// record.
constexpr Field inside(const qv::Field &block, Field f) { return shifted(f, block.off); }

// ---- The race key block: the first 20 bytes of every race-keyed record ------
// The race code (qv::RaceCode) is place + date + race.
struct RaceKey {
    static constexpr int kSize = 20;
    static constexpr Field PLACE{"place", 0, 2, Conv::RecordText};
    static constexpr Field YEAR{"year", 2, 4, Conv::RecordInt}; // of the meeting
    static constexpr Field KAI{"kai", 6, 2, Conv::RecordText};
    static constexpr Field KAISAI{"kaisai", 8, 2, Conv::RecordText};
    static constexpr Field RACE{"race", 10, 2, Conv::RecordText};
    static constexpr Field DATE{"date", 12, 8, Conv::RecordText}; // the race day
    static constexpr Field kFields[] = {PLACE, YEAR, KAI, KAISAI, RACE, DATE};
    static_assert(qv::covers(kFields, kSize));
    // The meeting and its day together, as the calendar's KAIHI columns keep them.
    static constexpr Field KAIHI{qv::joined("kaihi", KAI, KAISAI), Conv::RecordText};
    static_assert(qv::follows(KAI, KAISAI));
};

// The key block as a field of a race-keyed record.
inline constexpr Field kKeyBlock{"key", 0, RaceKey::kSize, Conv::Key};

// ---- Layouts described for code that handles any kind -------------------------

namespace detail {
template <class L> constexpr std::size_t readings_of()
{
    if constexpr (requires { L::kReadings; })
        return std::size(L::kReadings);
    else
        return 0;
}

template <class L> constexpr auto named_fields()
{
    std::array<Field, std::size(L::kFields) + readings_of<L>()> out{};
    std::size_t n = 0;
    for (const Field &f : L::kFields)
        out[n++] = f;
    if constexpr (requires { L::kReadings; })
        for (const Field &f : L::kReadings)
            out[n++] = f;
    return out;
}
} // namespace detail

// Every named field of layout L: its table kFields, then its kReadings.
template <class L> inline constexpr auto kNamedFields = detail::named_fields<L>();

// A run of equal blocks inside a record (training blocks, past runs): the
// record's field that holds them, and the blocks' own layout. With numbered
// columns, block n (from 0) fills the columns named name + (n + 1), as TKZF1
// to TKZF3; otherwise each block is a row of its own.
struct Block {
    std::string_view name;
    int off;    // where the first block starts in the record
    int stride; // the size of a block
    int count;
    bool numbered_columns;
    std::span<const Field> fields; // every named field of a block, offsets in the block
    // Field f of block n (from 0), at its place in the record.
    constexpr Field at(const Field &f, int n) const { return shifted(f, off + n * stride); }
};

// The blocks of layout B held in field `where` of a record.
template <class B> constexpr Block blocks_of(std::string_view name, const Field &where, bool numbered_columns)
{
    return {name, where.off, B::kSize, where.width / B::kSize, numbered_columns, kNamedFields<B>};
}

// Bytes every record carries in field `field` (the CR LF ending a record).
struct Fixed {
    Field field;
    std::string_view bytes;
};

struct RecordLayout {
    int kind;                      // the import kind (the first one, for shared layouts)
    std::string_view title;        // for people: docs and messages
    int size;                      // bytes per record
    bool race_keyed;               // begins with the race key block
    std::span<const Field> fields; // kFields, then kReadings
    std::span<const Block> blocks; // the record's runs of blocks
    std::span<const Fixed> fixed;  // the record's fixed bytes
};

// The description of layout L. A race-keyed layout names its key block KEY.
template <class L> constexpr RecordLayout describe(int kind, std::string_view title)
{
    RecordLayout l{kind, title, L::kSize, requires {L::KEY;
}
, kNamedFields<L>, {}, {}
}; // namespace qv::store::layout
if constexpr (requires { L::kBlocks; })
    l.blocks = L::kBlocks;
if constexpr (requires { L::kFixed; })
    l.fixed = L::kFixed;
return l;
}

// ---- Import kinds and their record sizes ------------------------------------
// Kinds 16 to 22 are code-master text files (lines, no record size).
struct KindSize {
    int kind;
    int record_size;
};

inline constexpr KindSize kKindSizes[] = {
    {0, 5166}, {9, 5166}, {1, 2010}, {2, 1729},  {3, 1248},  {4, 2756},  {8, 474},  {5, 779},
    {12, 743}, {6, 839},  {7, 1504}, {10, 1504}, {13, 2050}, {14, 2002}, {15, 743}, {99, 186},
};

// The record size of an import kind; 0 for the code masters and for a number
// that is no kind.
constexpr int record_size_of_kind(int kind)
{
    for (const KindSize &k : kKindSizes)
        if (k.kind == kind)
            return k.record_size;
    return 0;
}

constexpr bool is_code_master_kind(int kind) { return kind >= 16 && kind <= 22; }

// ---- By name, for the data-file writer and tests --------------------------------
// (The importers read the named constants.)

constexpr const Field *find_field(std::span<const Field> fields, std::string_view name)
{
    for (const Field &f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

constexpr const Field *find_field(const RecordLayout &l, std::string_view name) { return find_field(l.fields, name); }

constexpr const Block *find_block(const RecordLayout &l, std::string_view name)
{
    for (const Block &b : l.blocks)
        if (b.name == name)
            return &b;
    return nullptr;
}

// ---- Compile-time checks ------------------------------------------------------

namespace detail {
constexpr bool fields_fit(std::span<const Field> fields, int size)
{
    for (const Field &f : fields)
        if (f.off < 0 || f.width <= 0 || f.off + f.width > size)
            return false;
    return true;
}

// No two column fields share a byte: a column is filled from its own bytes.
constexpr bool columns_apart(std::span<const Field> fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            const Field &a = fields[i], &b = fields[j];
            if (!is_column(a.conv) || !is_column(b.conv))
                continue;
            if (a.off < b.end() && b.off < a.end())
                return false;
        }
    return true;
}

constexpr bool names_unique(std::span<const Field> fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j)
            if (fields[i].name == fields[j].name)
                return false;
    return true;
}

// The record's own field of that kind at those bytes.
constexpr bool holds(std::span<const Field> fields, Conv conv, int off, int width)
{
    for (const Field &f : fields)
        if (f.conv == conv && f.off == off && f.width == width)
            return true;
    return false;
}
} // namespace detail

// True when the description is sound (every layout header static_asserts
// it besides covers()): names unique, no two columns sharing a byte, every
// reading inside the record, each run of blocks filling a Blocks field of
// the record whole and each fixed run of bytes a Fixed field.
constexpr bool layout_ok(const RecordLayout &l)
{
    if (l.size <= 0 || !detail::fields_fit(l.fields, l.size) || !detail::columns_apart(l.fields) ||
        !detail::names_unique(l.fields))
        return false;
    if (l.race_keyed && l.size < RaceKey::kSize)
        return false;
    for (const Block &b : l.blocks) {
        if (b.count <= 0 || b.stride <= 0 || !detail::holds(l.fields, Conv::Blocks, b.off, b.stride * b.count))
            return false;
        if (!detail::fields_fit(b.fields, b.stride) || !detail::columns_apart(b.fields) ||
            !detail::names_unique(b.fields))
            return false;
    }
    for (const Fixed &x : l.fixed)
        if (x.field.width != static_cast<int>(x.bytes.size()) ||
            !detail::holds(l.fields, Conv::Fixed, x.field.off, x.field.width))
            return false;
    return true;
}

// The number of columns the record's fields fill, each numbered block
// counted once per block (a block stored as rows of its own counts nothing).
constexpr int column_count(const RecordLayout &l)
{
    int n = 0;
    for (const Field &f : l.fields)
        n += is_column(f.conv) ? 1 : 0;
    for (const Block &b : l.blocks)
        if (b.numbered_columns)
            for (const Field &f : b.fields)
                n += is_column(f.conv) ? b.count : 0;
    return n;
}

} // namespace qv::store::layout

#endif
