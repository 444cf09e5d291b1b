// The condition pieces the entity searches share.
#include "qvbase/lookups/entity_search.h"

#include "qvutil/qvutil.h"

#include <cctype>

namespace qv::base {

// The test order matters: a null or empty block returns before the command is parsed. keep borrows
// cmd by reference, and cmd lives until filter_block returns.
void *filter_by_command(void *block, const char *command, int record_size, qv::base::rec::Field sort,
                        const std::function<bool(const char *record, const SearchCommand &cmd)> &keep)
{
    SearchCommand cmd;
    if (!block || get_rec_size(block) == 0 || !cmd.parse(command))
        return block;
    return filter_block(block, record_size, sort, [&](const char *record) { return keep(record, cmd); });
}

// An item whose name is not in keys is skipped, so a command with no listed name passes every
// record.
bool items_pass(const SearchCommand &cmd, const char *const *keys, const std::function<bool(int i, int key)> &pass)
{
    for (int i = 0; i < cmd.size(); ++i) {
        int key = find_keyword(cmd.name(i), keys);
        if (key >= 0 && !pass(i, key))
            return false;
    }
    return true;
}

std::string number_items_clause(std::string_view value,
                                const std::function<std::string(std::string_view item)> &alternative)
{
    std::string alternatives;
    // Each accepted item adds "|" and its text, and the first "|" is then dropped: "3:x:5" gives
    // "(a|b)", with x left out.
    for (std::string_view item : value_items(value))
        if (!item.empty() && std::isdigit(static_cast<unsigned char>(item[0])))
            alternatives += "|" + alternative(item);
    if (!alternatives.empty())
        alternatives.erase(0, 1);
    return "(" + alternatives + ")";
}

std::string colour_clause(std::string_view table, std::string_view value)
{
    return choice_clause(choice_codes(value, 0, 8, 8), [&](int code) {
        // Code 3 compares = '03' and code 8 compares >= '08'; the zero-filled width keeps text
        // order equal to number order.
        return "((" + std::string(table) + ".KEIROCD) " + (code == 8 ? ">=" : "=") + " '" + qv::format("%02d", code) +
               "')";
    });
}

} // namespace qv::base
