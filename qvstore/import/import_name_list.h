// The name lists the horse and sire imports keep (dams, owners, breeders,
// sires' sires and dams): one row per distinct key, the first name seen
// kept, never updated. Internal to qvstore.
#ifndef QVSTORE_IMPORT_NAME_LIST_H
#define QVSTORE_IMPORT_NAME_LIST_H

#include "qvstore/import/import_framework.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace qv::store::imp {

// One list during one data file. A key is looked up once (through the list's
// index, inside the file's write transaction) and kept in memory with the
// keys the file adds: the same rows as a count by key before every insert,
// at one lookup per key the file names, however long the list has grown.
class NameList {
public:
    // Prepares the statements of the list: its key column and, for lists
    // with names, the name column. False (1011) when they do not prepare.
    bool prepare(std::string_view table, std::string_view key, std::string_view name = {});
    // Inserts (key, name) unless the key is listed. False when the lookup
    // failed (1010) or the insert failed (1008).
    bool add(std::string_view key, std::string_view name = {});

private:
    static constexpr int kTextMax = 256;
    Statement probe_, insert_;
    std::string table_;
    std::unordered_set<std::string> keys_; // listed, as found or added by this file
    char key_[kTextMax] = {}, name_[kTextMax] = {};
};

} // namespace qv::store::imp

#endif
