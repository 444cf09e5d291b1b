// The items dialog's rows and its OK rule.
#include "qvbuild/items.h"

#include "qvbuild/build_texts.h"

#include "qvmodel/theory/ZTheories.h"

namespace qv::build {

// Makes one row per catalogue item, its check read from the flag at the item's number minus one,
// lets the caller switch checks by row position, and on OK turns the rows back into flags. Flags
// whose number has no row pass through as they were given.
ItemChoice::ItemChoice(const NoItems &no_item) : flags_(no_item)
{
    for (int pos = 0; pos < ZTheories::getitemcount(); ++pos) {
        Row r;
        r.name = ZTheories::getitemname(pos);
        r.number = ZTheories::getitemno(pos);
        r.excluded = r.number >= 1 && r.number <= 256 && flags_[static_cast<std::size_t>(r.number - 1)] != 0;
        rows_.push_back(std::move(r));
    }
}

void ItemChoice::set_excluded(int row, bool on)
{
    if (row >= 0 && row < static_cast<int>(rows_.size()))
        rows_[static_cast<std::size_t>(row)].excluded = on;
}

bool ItemChoice::accept(NoItems &out, std::string &refusal) const
{
    NoItems flags = flags_;
    int left = 0;
    for (const Row &r : rows_) {
        // A number outside 1 to 256 has no flag, so its row is not written and does not count
        // towards kMinItems.
        if (r.number < 1 || r.number > 256)
            continue;
        flags[static_cast<std::size_t>(r.number - 1)] = r.excluded ? 1 : 0;
        if (!r.excluded)
            ++left;
    }
    if (left < kMinItems) {
        refusal = BuildTexts::too_few_items();
        return false;
    }
    out = flags;
    return true;
}

} // namespace qv::build
