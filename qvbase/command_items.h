// The items of a parsed search command (perse_command) in their order, with
// the value-list readings the race searches share.
#ifndef QVBASE_COMMAND_ITEMS_H
#define QVBASE_COMMAND_ITEMS_H

#include <string>
#include <string_view>
#include <vector>

namespace qvbase {

struct CommandItem {
    std::string name; // upper-cased by the parser
    std::string value; // a repeated name holds its values joined by ":"
};

class CommandItems {
public:
    // Parses the command; ok() is false for a null command, one without items,
    // or one the parser refuses.
    explicit CommandItems(const char *command);
    bool ok() const { return !items_.empty(); }
    const std::vector<CommandItem> &items() const { return items_; }
    // The value of a name, null when the command does not hold it.
    const std::string *find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

private:
    std::vector<CommandItem> items_;
};

// The elements of a ":"-joined list.
std::vector<std::string> split_list(std::string_view value);
// An element read as a decimal number: its leading digits, 0 without any.
int leading_number(std::string_view element);
// True when text is 1 to `max` ASCII digits.
bool digits_only(std::string_view text, std::size_t max = 9);

} // namespace qvbase

#endif
