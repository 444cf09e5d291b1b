// The condition pieces the entity searches share.
#include "entity_search.h"

#include "search_internal.h"
#include "qvutil/qvutil.h"

#include <cctype>

namespace qv::base {

std::string number_items_clause(std::string_view value,
                                const std::function<std::string(std::string_view item)> &alternative)
{
    std::string alternatives;
    // Items without a leading digit, such as an empty one or "+", add nothing; each kept item puts
    // "|" before its alternative, so one surplus bar leads the text.
    for (std::string_view item : value_items(value))
        if (!item.empty() && std::isdigit(static_cast<unsigned char>(item[0])))
            alternatives += "|" + alternative(item);
    if (!alternatives.empty())
        alternatives.erase(0, 1);
    return "(" + alternatives + ")";
}

std::string colour_clause(std::string_view table, std::string_view value)
{
    // Code 3 gives "((T.KEIROCD) = '03')" and code 8 ">= '08'"; the column is compared as text, so
    // the codes need their leading zero.
    return choice_clause(choice_codes(value, 0, 8, 8), [&](int code) {
        return "((" + std::string(table) + ".KEIROCD) " + (code == 8 ? ">=" : "=") + " '" + qv::format("%02d", code) +
               "')";
    });
}

} // namespace qv::base
