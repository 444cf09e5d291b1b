// The frame of the condition searches: a command turned into a search-
// condition block clause by clause, and a block run as a SELECT DISTINCT over
// the entity's table or the runner join.
#include "qvbase/lookups/search_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv::base {

// ---- Condition builder ---------------------------------------------------------------------

_tagSCMD *build_condition(const char *command, int flag, bool reads_uds, const char *const *keys,
                          const ClauseWriter &writer)
{
    return no_throw(
        [&]() -> _tagSCMD * {
            SearchCommand cmd;
            if (!cmd.parse(command))
                return nullptr;
            int uds = reads_uds ? cmd.number("UDS", 0) : 0;
            std::string text = "(";
            std::string clause;
            for (int i = 0; i < cmd.size(); ++i) {
                int key = find_keyword(cmd.name(i), keys);
                if (key < 0)
                    continue;
                clause.clear();
                if (!writer(key, cmd.value(i), cmd, uds, clause))
                    return nullptr;
                text += clause + "&";
            }
            if (text.back() == '&')
                text.pop_back();
            text += ")";
            std::string converted = conv_andor(text);
            if (converted == "()")
                converted.clear();
            return make_scmd(flag, converted, static_cast<int>(converted.size()) + 8);
        },
        nullptr);
}

// ---- Condition search ------------------------------------------------------------------------

std::string qualified_columns(int kind, const char *table)
{
    std::string out;
    for (const std::string &column : kind_columns(kind))
        out += (out.empty() ? "" : ",") + std::string(table) + "." + column;
    return out.empty() ? out : out + " ";
}

StoredColumns stored_columns(int kind, const qv::Field *map, int count, const char *table)
{
    StoredColumns stored;
    std::vector<std::string> names = kind_columns(kind);
    for (std::size_t i = 0; i < names.size() && static_cast<int>(i) < count; ++i) {
        if (map[i].width <= 0)
            continue;
        stored.list += (stored.list.empty() ? "" : ",") + (table ? std::string(table) + "." + names[i] : names[i]);
        stored.map.push_back(map[i]);
    }
    return stored;
}

void *fetch_stored(FetchPlan plan, std::string_view spec)
{
    StoredColumns stored = stored_columns(plan.kind, plan.columns, plan.column_count, nullptr);
    if (stored.map.empty() || plan.store)
        return fetch_records(plan, spec); // fails or reads as the kind's text says
    plan.columns = stored.map.data();
    plan.column_count = static_cast<int>(stored.map.size());
    plan.select_columns = stored.list.c_str();
    return fetch_records(plan, spec);
}

// Reads the counted rows of a condition search's SELECT into records that
// hold only the columns of the map (the rest zero bytes), reporting each row.
void *read_counted_rows(const std::string &select_sql, int kind, int size, const qv::Field *columns, int column_count,
                        int count)
{
    FetchPlan plan;
    plan.kind = kind;
    plan.record_size = size;
    plan.columns = columns;
    plan.column_count = column_count;
    plan.block_fill = '\0';
    plan.counted = false;
    plan.max_rows = count;
    plan.select_sql = select_sql.c_str();
    int row = 0;
    plan.after_row = [&row, count](char *) {
        show_SCP_message("データ取得中", ++row, count);
        return true;
    };
    return fetch_records(plan, "");
}

void *run_condition_search(const EntityTable &entity, const _tagSCMD *block)
{
    if (!block)
        return nullptr;
    return no_throw(
        [&]() -> void * {
            const int flags = scmd_flags(block);
            const std::string text = scmd_text(block);
            const bool joined = (flags & ~entity.flag) != 0;
            if (joined && text.empty())
                return alloc_data(entity.record_size, 0);
            const std::string year = make_year_clause(entity.flag, flags);
            std::string where = text;
            if (!text.empty() && !year.empty())
                where += " AND ";
            where += year;
            // Each record is taken once by its key: the tables no condition
            // reads need not be joined.
            const std::string from = joined ? search_join_for(where + " " + entity.key, flags, JoinRows::distinct)
                                            : std::string(entity.table);
            if (!where.empty())
                where = " WHERE " + where + " AND " + entity.key + "<>'" +
                        std::string(static_cast<std::size_t>(entity.code_width), ' ') + "'";
            show_SCP_message(entity.progress, 0, 0);

            // Count and rows see one snapshot, so the block matches the rows.
            qv::ReadScope snapshot;
            // The entity's key is its table's primary key: over the table alone
            // every row is one record; over the join each record is taken once
            // by its key.
            const std::string keys = std::string("SELECT DISTINCT ") + entity.key + " FROM " + from + where;
            const std::string count_sql =
                joined ? "SELECT COUNT(*) FROM (" + keys + ")" : "SELECT COUNT(*) FROM " + from + where;
            int count = QVB_reccnt_direct(count_sql.c_str());
            if (count < 0)
                return nullptr;
            if (count == 0)
                return alloc_data(entity.record_size, 0);
            show_SCP_message(entity.progress, count, 0);

            const StoredColumns stored = stored_columns(entity.kind, entity.columns, entity.column_count, entity.table);
            if (stored.map.empty())
                return nullptr;
            const std::string select_sql =
                "SELECT " + stored.list + " FROM " + entity.table +
                (joined ? std::string(" WHERE ") + entity.key + " IN (" + keys + ")" : where) + " ORDER BY " +
                entity.order;
            return read_counted_rows(select_sql, entity.kind, entity.record_size, stored.map.data(),
                                     static_cast<int>(stored.map.size()), count);
        },
        nullptr);
}

} // namespace qv::base
