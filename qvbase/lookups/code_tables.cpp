// The seven code tables: code-to-name lists loaded from the code masters when
// a program opens the database, looked up in memory by every program.
//
// The tables live with the library's other process-wide state (state.h);
// term_code_table empties them.
#include "qvbase/lookups/internal.h"
#include "qvbase/state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using ce = qv::base::rec::codeentry;

// Table indexes run from 0 to 6. The same index picks the entry in kCodeWidth, kMasters and the
// state's code_tables, and the lookups below pass it as a literal, so moving a table means
// changing all of them together.
constexpr int kTables = 7;
// Code width of each table's code fields in records, by table index.
constexpr int kCodeWidth[kTables] = {2, 2, 2, 2, 5, 2, 3};
// Query kind and sort item of each table, by table index.
struct Master {
    int kind;
    const char *sort;
};
constexpr Master kMasters[kTables] = {
    {QVB_QUERY_BLOOD_CODES, "bkesycd+bo=a&"},      {QVB_QUERY_RACE_MARK_CODES, "jyohuk+bo=a&"},
    {QVB_QUERY_COAT_CODES, "keirocd+bo=a&"},       {QVB_QUERY_HORSE_MARK_CODES, "umakicd+bo=a&"},
    {QVB_QUERY_CONDITION_CODES, "jyoken+bo=a&"},   {QVB_QUERY_PLACE_CODES, "basyocd+bo=a&"},
    {QVB_QUERY_BIRTHPLACE_CODES, "santicd+bo=a&"},
};
// The masters load in this order.
constexpr int kLoadOrder[kTables] = {5, 3, 2, 0, 4, 1, 6};

using Table = qv::base::CodeTable;
// Some loops run over the state's array while the index checks use kTables, so the two sizes must
// agree.
static_assert(kTables == qv::base::kCodeTables);

std::int32_t entry_code(const char *entry) { return qv::ConstRecord(entry).int32(ce::CODE); }

// The name, terminated inside its field.
const char *entry_name(const char *entry) { return qv::ConstRecord(entry).at(ce::NAME); }

// Resetting each entry drops the freed pointer and its count, so no later lookup or second release
// sees the old block.
void release_code_tables()
{
    for (Table &t : qv::base::state().code_tables) {
        release_data(t.block);
        t = Table{};
    }
}

// Hands back a block that the caller must store or release; init_code_table takes null as a failed
// load.
void *load_code_table(int index)
{
    qv::base::FetchPlan plan;
    plan.kind = kMasters[index].kind;
    plan.record_size = ce::kSize;
    plan.column_count = 2;
    plan.sort = kMasters[index].sort;
    plan.block_fill = '\0';
    // Columns count from 1: the code is converted to a number here, so lookups compare integers
    // and not text.
    plan.store = [](char *entry, int column, const char *value) {
        qv::Record r(entry);
        if (column == 1) {
            int length = static_cast<int>(strnlen(value, 1023));
            r.put_int32(ce::CODE, mui(value, length));
        } else if (column == 2) {
            // The name keeps its terminator: at most 31 bytes, whole characters.
            qv::cp932_copy(r.at(ce::NAME), ce::NAME.width, value);
        }
        return true;
    };
    return qv::base::fetch_records(plan, "");
}

// find_code halves its range by code and depends on this ascending numeric order. Entries with
// equal codes stay in the order they were loaded.
void sort_code_tables()
{
    using Entry = std::array<char, ce::kSize>;
    static_assert(sizeof(Entry) == ce::kSize);
    for (Table &t : qv::base::state().code_tables) {
        // Viewing the block as fixed-size arrays makes the sort move whole records, so a name
        // stays with its code.
        auto *entries = static_cast<Entry *>(t.block);
        std::stable_sort(entries, entries + t.count,
                         [](const Entry &a, const Entry &b) { return entry_code(a.data()) < entry_code(b.data()); });
    }
}

// The result points into the table's block and is good only until the tables are released. The
// caller checks index. With codes 1, 3, 5, 8 a search for 5 tries 3, then hits 5; a search for 4
// tries 3, then 5, and ends with null. Among duplicate codes, whichever one the halving meets
// first is returned.
const char *find_code(int index, int code)
{
    qv::Records<const ce> entries(qv::base::state().code_tables[index].block);
    int lo = 0, hi = entries.size() - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        std::int32_t c = entry_code(entries[mid].data());
        if (c == code)
            return entries[mid].data();
        if (c < code)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

} // namespace

extern "C" {

// Loading is all or nothing: the old tables go first, and if one master fails to load, those
// already loaded are released too.
int init_code_table(const char * /*data_path*/)
{
    return qv::no_throw(
        [&]() -> int {
            release_code_tables();
            call_init_callback("Loading ... CODE TABLE.");
            for (int index : kLoadOrder) {
                void *block = load_code_table(index);
                if (!block) {
                    release_code_tables();
                    return -1;
                }
                // Stored at once, so that a failure on a later table releases this block as well.
                qv::base::state().code_tables[index].block = block;
                qv::base::state().code_tables[index].count = get_rec_size(block);
            }
            call_init_callback("Sorting ... CODE TABLE.");
            sort_code_tables();
            return 0;
        },
        -1);
}

int term_code_table()
{
    release_code_tables();
    return 0;
}

int vc_code_table() { return 0; }

// Copies the name whole or not at all; size includes the terminator. A 4-byte name needs size 5:
// with size 4 the buffer is set to an empty string and the result is -1, as for an unknown code.
int get_ncode2val(int index, int code, char *name, int size)
{
    return qv::no_throw(
        [&]() -> int {
            if (index < 0 || index >= kTables || !name)
                return -1;
            const char *entry = find_code(index, code);
            std::size_t length = entry ? std::strlen(entry_name(entry)) : 0;
            // size <= 0 is tested before the cast, since a negative size would turn into a huge
            // unsigned one and pass the length test.
            if (!entry || size <= 0 || length >= static_cast<std::size_t>(size)) {
                if (size > 0)
                    name[0] = 0;
                return -1;
            }
            std::memcpy(name, entry_name(entry), length + 1);
            del_tspace(name);
            return 0;
        },
        -1);
}

// A field of blanks counts as "no code" and gives an empty name with 0, whereas an unknown code
// gives -1. The field needs no terminator, as its length comes from kCodeWidth.
int get_ccode2val(int index, const char *field, char *name, int size)
{
    return qv::no_throw(
        [&]() -> int {
            // The index must be checked here too, because kCodeWidth is read before get_ncode2val
            // makes its own check.
            if (index < 0 || index >= kTables || !field || !name)
                return -1;
            int width = kCodeWidth[index];
            bool blank = true;
            for (int i = 0; i < width && blank; ++i)
                blank = field[i] == ' ';
            if (blank) {
                if (size > 0)
                    name[0] = 0;
                return 0;
            }
            return get_ncode2val(index, mui(field, width), name, size);
        },
        -1);
}

// In each pair below, the first function takes the code as record text and the second as a number;
// both must pass the same table index.
int get_bloodc(const char *field, char *name, int size) { return get_ccode2val(0, field, name, size); }
int get_bloodn(int code, char *name, int size) { return get_ncode2val(0, code, name, size); }
int get_common6c(const char *field, char *name, int size) { return get_ccode2val(1, field, name, size); }
int get_common6n(int code, char *name, int size) { return get_ncode2val(1, code, name, size); }
int get_hcolorc(const char *field, char *name, int size) { return get_ccode2val(2, field, name, size); }
int get_hcolorn(int code, char *name, int size) { return get_ncode2val(2, code, name, size); }
int get_uma_markc(const char *field, char *name, int size) { return get_ccode2val(3, field, name, size); }
int get_uma_markn(int code, char *name, int size) { return get_ncode2val(3, code, name, size); }
int get_race_condc(const char *field, char *name, int size) { return get_ccode2val(4, field, name, size); }
int get_race_condn(int code, char *name, int size) { return get_ncode2val(4, code, name, size); }
int get_placec(const char *field, char *name, int size) { return get_ccode2val(5, field, name, size); }
int get_placen(int code, char *name, int size) { return get_ncode2val(5, code, name, size); }
int get_breedc(const char *field, char *name, int size) { return get_ccode2val(6, field, name, size); }
int get_breedn(int code, char *name, int size) { return get_ncode2val(6, code, name, size); }

// Goes through the entries one by one, since they are ordered by code and not by name. The match
// is exact, byte for byte; if two entries share a name, the lower code wins. No match gives -1.
int find_birthplace_code(const char *name)
{
    return qv::no_throw(
        [&]() -> int {
            if (!name)
                return -1;
            for (qv::ConstRecord entry : qv::Records<const ce>(qv::base::state().code_tables[6].block))
                if (std::strcmp(entry_name(entry.data()), name) == 0)
                    return entry_code(entry.data());
            return -1;
        },
        -1);
}

} // extern "C"
