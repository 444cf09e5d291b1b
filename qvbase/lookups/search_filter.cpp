// The in-memory filter of the entity searches: comparisons of computed
// values and the cut of a block to the records that pass.
#include "qvbase/lookups/search_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv::base {

// ---- In-memory filter ----------------------------------------------------------------------------

FilterOp filter_op(std::string_view key)
{
    auto ends = [&](std::string_view tail) {
        return key.size() >= tail.size() && key.substr(key.size() - tail.size()) == tail;
    };
    // The doubled endings are tested first: "1>>" also ends in ">" and would otherwise be taken as
    // Above.
    if (ends(">>"))
        return FilterOp::AtLeast;
    if (ends("<<"))
        return FilterOp::AtMost;
    if (ends(">"))
        return FilterOp::Above;
    if (ends("<"))
        return FilterOp::Below;
    return FilterOp::None;
}

bool filter_pass(FilterOp op, double value, double given)
{
    switch (op) {
    case FilterOp::AtLeast: return value >= given;
    case FilterOp::AtMost: return value <= given;
    case FilterOp::Above: return value > given;
    case FilterOp::Below: return value < given;
    case FilterOp::None: break;
    }
    // A key without an operator rejects nothing.
    return true;
}

int Placings::rate(int k) const
{
    // The total includes the unplaced runs; without any run the rate is 0, which also avoids a
    // division by zero.
    long long total = first + second + third + other;
    if (total <= 0)
        return 0;
    // Places are cumulative: k = 2 counts first and second, k = 3 adds third.
    long long places = first + (k >= 2 ? second : 0) + (k >= 3 ? third : 0);
    // Hundredths of a percent are rounded to tenths: 1 of 16 gives 625, then 630 / 10 = 63, which
    // is 6.3 percent.
    return static_cast<int>((places * 10000 / total + 5) / 10);
}

void *filter_block(void *block, int record_size, qv::base::rec::Field sort,
                   const std::function<bool(const char *record)> &keep)
{
    int n = get_rec_size(block);
    if (n <= 0)
        return block;
    try {
        const char *base = static_cast<const char *>(block);
        auto at = [&](int i) { return base + static_cast<std::size_t>(i) * record_size; };
        // Only indexes are collected and sorted; each kept record is then copied once into its
        // place.
        std::vector<int> kept;
        kept.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            if (keep(at(i)))
                kept.push_back(i);
        // Records with equal sort bytes keep their order from the block.
        std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) {
            return qv::ConstRecord(at(a)).bytes(sort) < qv::ConstRecord(at(b)).bytes(sort);
        });
        // A second buffer is needed because writing the new order straight into the block would
        // overwrite records still to be copied.
        std::vector<char> sorted(kept.size() * static_cast<std::size_t>(record_size));
        for (std::size_t i = 0; i < kept.size(); ++i)
            std::memcpy(sorted.data() + i * record_size, at(kept[i]), static_cast<std::size_t>(record_size));
        if (!sorted.empty())
            std::memcpy(block, sorted.data(), sorted.size());
        return cut_block(block, record_size, static_cast<int>(kept.size()));
    } catch (const std::bad_alloc &) {
        // The block is freed here when memory runs out, so the caller must not use its old pointer
        // after a null result.
        release_data(block);
        return nullptr;
    }
}

} // namespace qv::base
