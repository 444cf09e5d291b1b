// Sorting the display order by one column.
#include "ZbGrid/grid_model.h"

#include "qvutil/boundary.h"
#include "platform/cp932.h"

#include <numeric>
#include <utility>

namespace qv::grid {

namespace {

// The partition sort of the display positions [first, last]: the pivot is the
// key at the middle position, equal keys keep no particular order. The
// smaller part recurses and the larger one loops, so the depth stays
// logarithmic.
template <class Before> void partition_sort(std::int32_t *a, long first, long last, const Before &before)
{
    while (first < last) {
        std::int32_t pivot = a[(first + last) / 2];
        long i = first, j = last;
        for (;;) {
            while (before(a[i], pivot))
                ++i;
            while (before(pivot, a[j]))
                --j;
            if (i >= j)
                break;
            std::swap(a[i], a[j]);
            ++i;
            --j;
        }
        if (i - 1 - first < last - (j + 1)) {
            if (first < i - 1)
                partition_sort(a, first, i - 1, before);
            first = j + 1;
        } else {
            if (j + 1 < last)
                partition_sort(a, j + 1, last, before);
            last = i - 1;
        }
    }
}

// Texts sort character by character on their CP932 codes, a single-byte
// character below every double-byte one (so half-width katakana comes before
// all kanji, though its byte is above their lead bytes). The key gives that
// order to plain byte comparison: every character becomes two bytes, a
// single-byte one behind a 0 byte.
void character_order_key(std::string_view text, std::string &out)
{
    out.clear();
    out.reserve(text.size() * 2);
    const char *p = text.data(), *end = p + text.size();
    while (p < end) {
        if (p + 1 < end && qv::cp932_is_lead(static_cast<unsigned char>(p[0])) &&
            qv::cp932_is_trail(static_cast<unsigned char>(p[1]))) {
            out += p[0];
            out += p[1];
            p += 2;
        } else {
            out += '\0';
            out += *p++;
        }
    }
}

} // namespace

void GridModel::StartSortCache()
{
    // Owner data: each row's text is asked once for the whole sort.
    std::size_t n = owner_data_ ? static_cast<std::size_t>(rows_) : 0;
    sort_text_.assign(n, std::string());
    sort_fetched_.assign(n, 0);
}

const std::string &GridModel::SortKeyText(int storage_row, int col, int mode)
{
    bool second = mode >= 2;
    if (!owner_data_) {
        const CZbCellData &cell = cells_[static_cast<std::size_t>(storage_row)][static_cast<std::size_t>(col)];
        return second ? cell.text2 : cell.text;
    }
    std::size_t r = static_cast<std::size_t>(storage_row);
    if (!sort_fetched_[r]) {
        FetchCell(storage_row, col, scratch_);
        sort_text_[r] = std::move(second ? scratch_.text2 : scratch_.text);
        sort_fetched_[r] = 1;
    }
    return sort_text_[r];
}

int GridModel::Sort(long col, int mode)
{
    if (rows_ - 1 < 2 || col < 0 || col >= cols_ || mode < 0 || mode > 3)
        return 0;
    // Without memory for the keys the order stays as it was.
    int sorted = qv::no_throw([&] { return SortRows(static_cast<int>(col), mode); }, 0);
    sort_text_ = {};
    sort_fetched_ = {};
    if (sorted)
        AdjustScroll(true);
    return sorted;
}

int GridModel::SortRows(int c, int mode)
{
    long col = c;
    StartSortCache();
    bool reversed = col == sorted_col_ && reverse_;
    std::int32_t *a = order_.data();
    long last = rows_ - 1;

    if (mode == 1 || mode == 3) {
        // Numbers are read once per row; the order is then over integers.
        std::vector<long> key(static_cast<std::size_t>(rows_), 0);
        for (long r = 1; r <= last; ++r) {
            int s = a[r];
            key[static_cast<std::size_t>(s)] = qv::to_long(SortKeyText(s, c, mode));
        }
        if (reversed)
            partition_sort(a, 1, last, [&](std::int32_t x, std::int32_t y) { return key[x] > key[y]; });
        else
            partition_sort(a, 1, last, [&](std::int32_t x, std::int32_t y) { return key[x] < key[y]; });
    } else {
        // Each row's text becomes a key of plain byte order once.
        std::vector<std::string> key(static_cast<std::size_t>(rows_));
        for (long r = 1; r <= last; ++r) {
            int s = a[r];
            character_order_key(SortKeyText(s, c, mode), key[static_cast<std::size_t>(s)]);
        }
        if (reversed)
            partition_sort(a, 1, last, [&](std::int32_t x, std::int32_t y) { return key[x] > key[y]; });
        else
            partition_sort(a, 1, last, [&](std::int32_t x, std::int32_t y) { return key[x] < key[y]; });
    }

    sorted_col_ = col;
    reverse_ = !reversed;
    return 1;
}

void GridModel::UnSort()
{
    std::iota(order_.begin(), order_.end(), 0);
    reverse_ = false;
    AdjustScroll(true);
}

} // namespace qv::grid
