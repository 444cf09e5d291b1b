// Layouts of the fixed-record data files, one table per import kind.
//
// A layout is a table of {name, offset, width, conversion} rows written down
// once and read by the importers, the data-file writer and the tests. Stored
// data files depend on these offsets: change them only with the files.
//
// Header only: constexpr tables over plain arrays, checked at compile time
// (every field inside its record, no two stored fields overlapping).
#ifndef QVSTORE_LAYOUTS_LAYOUT_H
#define QVSTORE_LAYOUTS_LAYOUT_H

#include "qvutil/qvutil.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace qv::store::layout {

// How a field becomes a column value.
enum class Conv : unsigned char {
    Int,         // decimal digits read with mui; a blank field gives 0
    Text,        // the bytes as they stand, blanks kept; a zero byte ends the value
    Trim,        // trailing ASCII blanks cut; an empty result is an empty text
    TrimNull,    // trailing ASCII blanks cut; SQL NULL when nothing is left
    SqueezeNull, // every ASCII blank removed; SQL NULL when nothing is left
    RecordInt,   // digits the importer reads itself (keys, derived values); no column
    RecordText,  // bytes the importer reads itself (keys, descriptors); no column
};

constexpr bool is_column(Conv c) { return c != Conv::RecordInt && c != Conv::RecordText; }
constexpr bool is_digits(Conv c) { return c == Conv::Int || c == Conv::RecordInt; }
constexpr bool is_nullable(Conv c) { return c == Conv::TrimNull || c == Conv::SqueezeNull; }

// One field of a record: a qv::Field (digit fields right-aligned and
// zero-padded, the others blank-padded) with its conversion. For a column
// the name is the column's; for a record-only field it is a lower-case name
// of our own.
struct Field : qv::Field {
    Conv conv = Conv::Text;
    constexpr Field() = default;
    constexpr Field(std::string_view name, int off, int width, Conv conv)
        : qv::Field{name, off, width, is_digits(conv) ? '0' : ' ', is_digits(conv)}, conv(conv)
    {}
};

// A run of equal blocks inside a record (training blocks, past runs). Field
// offsets are relative to the block. With numbered columns, block n (from 0)
// fills the columns named name + (n + 1), as TKZF1 to TKZF3.
struct Block {
    std::string_view name;
    int off;
    int stride;
    int count;
    bool numbered_columns;
    std::span<const Field> fields;
};

// Bytes every record carries at a fixed place (the CR LF ending a record).
struct Fixed {
    int off;
    std::string_view bytes;
};

struct RecordLayout {
    int kind;               // the import kind (the first one, for shared layouts)
    std::string_view title; // for people: docs and messages
    int size;               // bytes per record
    bool race_keyed;        // begins with the race key block
    std::span<const Field> fields;
    std::span<const Block> blocks = {};
    std::span<const Fixed> fixed = {};
};

// ---- The race key block: the first 20 bytes of every race-keyed record ----
namespace race_key {
inline constexpr Field kPlace{"place", 0, 2, Conv::RecordText};
inline constexpr Field kYear{"year", 2, 4, Conv::RecordInt};
inline constexpr Field kKai{"kai", 6, 2, Conv::RecordText};
inline constexpr Field kKaisai{"kaisai", 8, 2, Conv::RecordText};
inline constexpr Field kRace{"race", 10, 2, Conv::RecordText};
inline constexpr Field kDate{"date", 12, 8, Conv::RecordText};
inline constexpr int kSize = 20;
inline constexpr int kRacecdSize = 12;
} // namespace race_key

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

// ---- Look-ups and compile-time checks ---------------------------------------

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

// The offset and width of a named field, for static_asserts and constants;
// -1 if absent. (No pointers: sanitizer builds cannot fold them.)
constexpr int offset_of(const RecordLayout &l, std::string_view name)
{
    for (const Field &f : l.fields)
        if (f.name == name)
            return f.off;
    return -1;
}

constexpr int width_of(const RecordLayout &l, std::string_view name)
{
    for (const Field &f : l.fields)
        if (f.name == name)
            return f.width;
    return -1;
}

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
            if (a.off < b.off + b.width && b.off < a.off + a.width)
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
} // namespace detail

// True when the layout is sound; every layout header static_asserts it.
constexpr bool layout_ok(const RecordLayout &l)
{
    if (l.size <= 0 || !detail::fields_fit(l.fields, l.size) || !detail::columns_apart(l.fields) ||
        !detail::names_unique(l.fields))
        return false;
    if (l.race_keyed && l.size < race_key::kSize)
        return false;
    for (const Block &b : l.blocks) {
        if (b.count <= 0 || b.stride <= 0 || b.off < 0 || b.off + b.stride * b.count > l.size)
            return false;
        if (!detail::fields_fit(b.fields, b.stride) || !detail::columns_apart(b.fields) ||
            !detail::names_unique(b.fields))
            return false;
    }
    for (const Fixed &x : l.fixed)
        if (x.off < 0 || x.off + static_cast<int>(x.bytes.size()) > l.size)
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
