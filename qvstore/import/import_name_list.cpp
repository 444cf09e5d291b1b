// Name lists of the horse and sire imports, kept in memory per file.
#include "qvstore/import/import_name_list.h"

#include "qvutil/qvutil.h"

#include <cstring>

namespace qv::store::imp {

bool NameList::prepare(std::string_view table, std::string_view key, std::string_view name)
{
    std::string t(table), k(key), n(name);
    table_ = t;
    std::string insert = n.empty() ? "insert into " + t + " (" + k + ") values (?);"
                                   : "insert into " + t + " (" + k + ", " + n + ") values (?, ?);";
    if (!probe_.prepare("select count(*) from (select 1 from " + t + " where " + k + "=? limit 1);") ||
        !insert_.prepare(insert))
        return false;
    bool bound = db_bind_text_param(probe_.get(), 1, key_, nullptr) == 0 &&
                 db_bind_text_param(insert_.get(), 1, key_, nullptr) == 0 &&
                 (n.empty() || db_bind_text_param(insert_.get(), 2, name_, nullptr) == 0);
    return bound || FileImport::fail(QVB_ERR_SQL);
}

bool NameList::add(std::string_view key, std::string_view name)
{
    if (keys_.count(std::string(key)))
        return true;
    qv::cp932_copy(key_, kTextMax, key);
    // Inside a run the keys listed by earlier files (or known absent from a
    // list found empty) need no probe.
    const std::string bound(key_);
    int listed = run_list_knows(table_, bound);
    if (listed < 0)
        listed = db_count_prepared(probe_.get());
    if (listed < 0)
        return FileImport::fail(QVB_ERR_PROBE);
    if (listed == 0) {
        qv::cp932_copy(name_, kTextMax, name);
        if (run_list_insert(insert_.get()) != DB_OK)
            return FileImport::fail(QVB_ERR_INSERT);
    }
    run_list_listed(table_, bound);
    keys_.emplace(key);
    return true;
}

} // namespace qv::store::imp
