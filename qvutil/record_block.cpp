// Record blocks: one allocation holding a 12-byte header {record size,
// count, 256} directly before the records. The allocation reserves 16 bytes
// in front so that records stay aligned for 64-bit reads; the counters still
// count the 12 header bytes the system has always counted.
#include "qvutil/qvutil.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kMarker = 256;
constexpr std::size_t kReserve = 16;
constexpr int kCounted = 12;

// Blocks are made and freed on the searches' worker threads too.
std::atomic<int32_t> g_held{0};
std::atomic<int32_t> g_peak{0};

void account(int64_t delta)
{
    const int32_t held =
        g_held.fetch_add(static_cast<int32_t>(delta), std::memory_order_relaxed) + static_cast<int32_t>(delta);
    int32_t peak = g_peak.load(std::memory_order_relaxed);
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

int32_t *header(void *block) { return reinterpret_cast<int32_t *>(static_cast<char *>(block) - kCounted); }
const int32_t *header(const void *block)
{
    return reinterpret_cast<const int32_t *>(static_cast<const char *>(block) - kCounted);
}
char *base(void *block) { return static_cast<char *>(block) - kReserve; }

bool is_block(const void *block) { return block && header(block)[2] == kMarker; }

// Byte size of the records, or -1 when it does not fit an int32 counter.
int64_t payload(int rec_size, int count)
{
    if (rec_size < 0 || count < 0)
        return -1;
    int64_t n = static_cast<int64_t>(rec_size) * count;
    return n > INT32_MAX - kCounted ? -1 : n;
}

void *finish(char *mem, int rec_size, int count)
{
    auto *h = reinterpret_cast<int32_t *>(mem + kReserve - kCounted);
    h[0] = rec_size;
    h[1] = count;
    h[2] = kMarker;
    return mem + kReserve;
}

} // namespace

extern "C" {

void *alloc_data(int rec_size, int count)
{
    int64_t n = payload(rec_size, count);
    if (n < 0)
        return nullptr;
    auto *mem = static_cast<char *>(std::calloc(1, kReserve + static_cast<std::size_t>(n)));
    if (!mem)
        return nullptr;
    account(n + kCounted);
    return finish(mem, rec_size, count);
}

void *realloc_data(void *block, int rec_size, int count)
{
    if (!block)
        return alloc_data(rec_size, count);
    if (!is_block(block))
        return nullptr;
    int64_t n = payload(rec_size, count);
    if (n < 0)
        return nullptr;
    const int32_t *h = header(block);
    int64_t old = static_cast<int64_t>(h[0]) * h[1];
    auto *mem = static_cast<char *>(std::realloc(base(block), kReserve + static_cast<std::size_t>(n)));
    if (!mem)
        return nullptr;
    account(n - old);
    return finish(mem, rec_size, count);
}

void release_data(void *block)
{
    if (!is_block(block))
        return;
    const int32_t *h = header(block);
    account(-(static_cast<int64_t>(h[0]) * h[1] + kCounted));
    // Clear the marker so a second release of a stale handle is less likely
    // to pass for a block.
    header(block)[2] = 0;
    std::free(base(block));
}

void *dup_data(const void *block)
{
    if (!is_block(block))
        return nullptr;
    const int32_t *h = header(block);
    int64_t n = static_cast<int64_t>(h[0]) * h[1];
    auto *mem = static_cast<char *>(std::malloc(kReserve + static_cast<std::size_t>(n)));
    if (!mem)
        return nullptr;
    std::memset(mem, 0, kReserve - kCounted);
    std::memcpy(mem + kReserve - kCounted, h, static_cast<std::size_t>(n) + kCounted);
    account(n + kCounted);
    return mem + kReserve;
}

int get_rec_size(const void *block) { return is_block(block) ? header(block)[1] : 0; }
int get_alloc_memory_size() { return g_held.load(std::memory_order_relaxed); }
int get_max_allocated_memory_size() { return g_peak.load(std::memory_order_relaxed); }

} // extern "C"

int qv::record_size_of(const void *block) { return is_block(block) ? header(block)[0] : 0; }
