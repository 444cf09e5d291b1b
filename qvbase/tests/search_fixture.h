// Rows of the entity tables for the search tests, written with plain
// INSERTs: each helper takes the columns a test cares about and leaves the
// others NULL.
#ifndef QVBASE_TESTS_SEARCH_FIXTURE_H
#define QVBASE_TESTS_SEARCH_FIXTURE_H

#include "qvbase/tests/fixture.h"
#include "qvbase/lookups/search_internal.h"

#include <string>
#include <utility>
#include <vector>

namespace qv::test {

// An INSERT of the given column values (texts already quoted as SQL).
inline void insert(const char *table, const std::vector<std::pair<const char *, std::string>> &values)
{
    std::string columns, literals;
    for (const auto &[column, literal] : values) {
        columns += (columns.empty() ? "" : ", ") + std::string(column);
        literals += (literals.empty() ? "" : ", ") + literal;
    }
    exec("insert into " + std::string(table) + " (" + columns + ") values (" + literals + ")");
}

// A text as an SQL literal.
inline std::string q(const std::string &text) { return qv::sql_literal(text); }

// The condition text of a block, or "<null>"; the block is freed.
inline std::string condition_text(_tagSCMD *block, int *flags = nullptr)
{
    if (!block)
        return "<null>";
    std::string text = qv::base::scmd_text(block);
    if (flags)
        *flags = qv::base::scmd_flags(block);
    release_data(block);
    return text;
}

// The condition search of a command: the builder's condition of it, searched
// with and freed. A condition the builder refuses searches with null.
inline Block condition_search(_tagSCMD *(*build)(const char *), void *(*search)(const _tagSCMD *),
                              const std::string &command)
{
    _tagSCMD *condition = build(command.c_str());
    Block found(search(condition));
    release_data(condition);
    return found;
}

// The trimmed texts of one field over every record of a block.
inline std::vector<std::string> column(const Block &b, int size, qv::base::rec::Field f)
{
    std::vector<std::string> out;
    for (int i = 0; i < b.count(); ++i)
        out.push_back(qv::field_text(b.record(i) + f.off, static_cast<std::size_t>(f.width)));
    return out;
}

// The results of the year bounds lookups.
inline void set_result_years(int first, int last)
{
    exec("delete from QVYEAR");
    exec("insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) values (" + std::to_string(first) + ", " +
         std::to_string(last) + ", " + std::to_string(first) + ", " + std::to_string(last) + ")");
}

using Strings = std::vector<std::string>;

} // namespace qv::test

#endif
