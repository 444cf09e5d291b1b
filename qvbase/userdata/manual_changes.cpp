// The user's manual changes to race-card runners (scratches and jockey
// changes), kept in memory sorted by race code and horse number and stored
// in "dtrnr.dat" in the user data folder.
#include "qvbase/userdata/instance.h"
#include "qvbase/state.h"
#include "qvbase/userdata/user_files.h"
#include "qvutil/boundary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

using tn = qv::base::rec::denmatnrec;
using Entry = qv::base::ManualChange;

const char kFileName[] = "dtrnr.dat";

// The view points into the entry itself and copies nothing, so it must not outlive that memory.
// Views compare byte by byte, which gives the list its order.
std::string_view key_of(const char *entry) { return qv::ConstRecord(entry).bytes(tn::KEY); }

bool key_less(const Entry &a, const Entry &b) { return key_of(a.data()) < key_of(b.data()); }

// The entry of the key at the start of key_bytes (a key or a whole entry).
std::vector<Entry>::iterator find_key(const char *key_bytes)
{
    // Only the key field is read from key_bytes, so a buffer that holds nothing but a key is
    // enough.
    const std::string_view key = key_of(key_bytes);
    auto it = std::lower_bound(qv::base::state().manual_changes.begin(), qv::base::state().manual_changes.end(), key,
                               [](const Entry &e, std::string_view k) { return key_of(e.data()) < k; });
    // lower_bound stops at the first key not below the one sought, which may be a different
    // runner. With horses 02 and 05 of one race, a search for 03 lands on 05, and this comparison
    // turns that into "not found".
    if (it != qv::base::state().manual_changes.end() && key_of(it->data()) == key)
        return it;
    return qv::base::state().manual_changes.end();
}

} // namespace

extern "C" {

int init_denmatn()
{
    return qv::no_throw(
        [&]() -> int {
            qv::base::state().manual_changes.clear();
            // Cleared before the read, so each early return with -1 leaves the list unloaded, and
            // lookups, changes and writes are then refused. A missing file counts as loaded and
            // empty, so first changes can be made.
            qv::base::state().manual_changes_loaded = false;
            std::string bytes;
            switch (qv::base::read_file(qv::base::data_file(kFileName), bytes)) {
            case qv::base::ReadResult::missing:
                qv::base::state().manual_changes_loaded = true; // no change made yet
                return 0;
            case qv::base::ReadResult::failed: return -1;
            case qv::base::ReadResult::ok: break;
            }
            if (bytes.size() % tn::kSize != 0) {
                // Damaged: held read-only, so nothing overwrites the file later.
                qv::base::mark_unreadable(qv::base::data_file(kFileName));
                return -1;
            }
            std::vector<Entry> entries(bytes.size() / tn::kSize);
            for (std::size_t i = 0; i < entries.size(); ++i)
                std::memcpy(entries[i].data(), bytes.data() + i * tn::kSize, tn::kSize);
            // A later line for the same runner replaces an earlier one.
            std::stable_sort(entries.begin(), entries.end(), key_less);
            std::vector<Entry> unique;
            unique.reserve(entries.size());
            for (const Entry &e : entries) {
                // In sorted input, "not less than the last one kept" means an equal key. The
                // stable sort left equal keys in file order, so lines A1, A2, B end as A2, B.
                if (!unique.empty() && !key_less(unique.back(), e))
                    unique.back() = e;
                else
                    unique.push_back(e);
            }
            qv::base::state().manual_changes = std::move(unique);
            qv::base::state().manual_changes_loaded = true;
            return 0;
        },
        -1);
}

// Writes nothing: changes not yet stored by write_denmatn2disk are lost. Until init_denmatn
// succeeds again, the other functions refuse to work.
void term_denmatn()
{
    qv::base::state().manual_changes.clear();
    qv::base::state().manual_changes.shrink_to_fit();
    qv::base::state().manual_changes_loaded = false;
}

void *get_denmatn2code(const char *race_code, const char * /*unused*/, const char *horse_number)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!race_code || !horse_number || is_locked() || !qv::base::state().manual_changes_loaded)
                return nullptr;
            // strnlen stops at the limit, so longer arguments pass and only short ones are
            // refused: horse number "5" fails, "05" passes.
            if (strnlen(race_code, 12) < 12 || strnlen(horse_number, 2) < 2)
                return nullptr;
            // Race number 00 stands for every race of the day, not a runner's race.
            if (qv::ConstRecord(race_code).bytes(qv::RaceCode::RACE) == "00")
                return nullptr;
            char key[tn::kKeySize];
            qv::Record k(key);
            k.assign(tn::RACECD, std::string_view(race_code, tn::RACECD.width));
            k.assign(tn::UMABAN, std::string_view(horse_number, tn::UMABAN.width));
            auto it = find_key(key);
            if (it == qv::base::state().manual_changes.end())
                return nullptr;
            // The caller gets a copy, so later changes to the list do not reach the block.
            void *block = alloc_data(tn::kSize, 1);
            if (block)
                std::memcpy(block, it->data(), tn::kSize);
            return block;
        },
        nullptr);
}

// Changes only the list in memory; write_denmatn2disk stores it. For a removal only the key of the
// entry matters, and removing a runner that has no entry still gives 0. Otherwise a whole record
// of tn::kSize bytes is read from entry.
int set_denmatn_ex(const char *entry, int remove)
{
    return qv::no_throw(
        [&]() -> int {
            // An unloaded list stands for a file that could not be read: a change
            // now would make the next write replace that file with it alone.
            if (!entry || is_locked() || !qv::base::state().manual_changes_loaded || !qv::base::may_write_user_files())
                return -1;
            auto it = find_key(entry);
            if (remove) {
                if (it != qv::base::state().manual_changes.end())
                    qv::base::state().manual_changes.erase(it);
                return 0;
            }
            Entry e;
            std::memcpy(e.data(), entry, tn::kSize);
            // The line end is set here whatever the caller left in that field, because the file is
            // written as the plain sequence of these records.
            qv::Record(e.data()).assign(tn::CRLF, "\r\n");
            if (it != qv::base::state().manual_changes.end()) {
                *it = e;
                return 0;
            }
            try {
                // The key is known to be absent, so upper_bound gives the one place that keeps the
                // list sorted, as the binary search in find_key requires. Between horses 02 and
                // 05, a new 03 goes before 05.
                qv::base::state().manual_changes.insert(std::upper_bound(qv::base::state().manual_changes.begin(),
                                                                         qv::base::state().manual_changes.end(), e,
                                                                         key_less),
                                                        e);
            } catch (const std::bad_alloc &) {
                return -1;
            }
            return 0;
        },
        -1);
}

int write_denmatn2disk()
{
    return qv::no_throw(
        [&]() -> int {
            if (!qv::base::state().manual_changes_loaded || is_locked() || !qv::base::may_write_user_files())
                return -1;
            // The file's present content is not read or merged: the list in memory replaces it
            // whole. An empty list gives zero bytes, which pass the size check in init_denmatn as
            // no entries.
            return qv::base::change_locked(kFileName, [&](const std::string &path) -> int {
                std::string bytes;
                bytes.reserve(qv::base::state().manual_changes.size() * tn::kSize);
                for (const Entry &e : qv::base::state().manual_changes)
                    bytes.append(e.data(), e.size());
                return qv::base::replace_file(path, bytes) ? 0 : -1;
            });
        },
        -1);
}

} // extern "C"
