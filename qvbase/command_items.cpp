// The items of a parsed search command.
#include "command_items.h"

#include "qvutil/qvutil.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace qvbase {

CommandItems::CommandItems(const char *command)
{
    if (!command)
        return;
    auto table = std::make_unique<char[]>(static_cast<std::size_t>(QV_CMD_SLOTS) * QV_CMD_SLOT);
    int n = perse_command(table.get(), command, QV_CMD_SLOTS);
    // A count of 0 or less adds nothing, and the empty list is what makes ok() false.
    for (int i = 0; i < n; ++i) {
        const char *slot = table.get() + static_cast<std::size_t>(i) * QV_CMD_SLOT;
        // The name and value fields lie side by side in a slot. strnlen stops at the field's
        // width, so a field filled to its last byte does not run into the next.
        items_.push_back({std::string(slot, strnlen(slot, QV_CMD_NAME)),
                          std::string(slot + QV_CMD_NAME, strnlen(slot + QV_CMD_NAME, QV_CMD_VALUE))});
    }
}

const std::string *CommandItems::find(std::string_view name) const
{
    for (const CommandItem &item : items_)
        if (item.name == name)
            return &item.value;
    return nullptr;
}

// The result has at least one element: "" gives one empty string, and "a::b" gives "a", "" and
// "b".
std::vector<std::string> split_list(std::string_view value)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true) {
        std::size_t colon = value.find(':', at);
        out.emplace_back(value.substr(at, colon == std::string_view::npos ? colon : colon - at));
        if (colon == std::string_view::npos)
            return out;
        at = colon + 1;
    }
}

int leading_number(std::string_view element)
{
    int n = 0;
    // Nine digits at most keep n within 999999999, which fits a 32-bit int. "12a4" reads as 12,
    // and a tenth digit is ignored.
    for (std::size_t i = 0; i < element.size() && i < 9; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(element[i])))
            break;
        n = n * 10 + (element[i] - '0');
    }
    return n;
}

bool digits_only(std::string_view text, std::size_t max)
{
    if (text.empty() || text.size() > max)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace qvbase
