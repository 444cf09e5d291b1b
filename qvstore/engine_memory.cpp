// The engine's allocator: blocks freed by the engine kept by size class in
// a cache of the thread that freed them, and handed out again without
// malloc. The engine as the system ships it has no lookaside, so every
// statement step takes its record buffers (a few KiB for a wide row) from
// malloc under the engine's memory mutex and gives them back at its end.
// The blocks themselves come from malloc. Installed when the library loads,
// before any connection or thread; a process that set up the engine before
// keeps the engine's own allocator.
#include "qvstore/engine_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qv::store {

namespace {

// Every block is led by its usable size, 16 bytes so that the caller's part
// keeps malloc's alignment.
constexpr std::size_t kHeader = 16;
// Classes of 16 to 128 bytes in steps of 16, then four to each power of two
// up to kLargest; larger requests go to malloc alone.
constexpr std::size_t kLargest = 64 * 1024;
constexpr int kSmallClasses = 8;
constexpr int kClasses = kSmallClasses + 4 * (std::countr_zero(kLargest) - 7);
// What a thread keeps of one class: blocks up to this many bytes in all.
constexpr std::size_t kCacheBytesPerClass = 128 * 1024;

struct Block {
    Block *next;
};

// The thread's cache: trivially destructible, so that it can still be asked
// (and refuse) after its thread's guard below has emptied it.
struct Cache {
    Block *head[kClasses];
    std::uint32_t count[kClasses];
    bool open;   // the guard is in place: blocks may be kept
    bool closed; // the thread is ending: nothing more is kept
};
// Initial-exec: no lookup call on every access (the library is loaded with
// its program, not opened later).
[[gnu::tls_model("initial-exec")]] thread_local Cache t_cache;

struct CacheGuard {
    ~CacheGuard()
    {
        t_cache.closed = true;
        for (int c = 0; c < kClasses; ++c)
            while (Block *b = t_cache.head[c]) {
                t_cache.head[c] = b->next;
                std::free(reinterpret_cast<char *>(b) - kHeader);
            }
    }
};

Cache *cache()
{
    Cache &c = t_cache;
    if (c.closed)
        return nullptr;
    if (!c.open) {
        // Made the first time the thread keeps a block: it empties the
        // cache when the thread ends.
        thread_local CacheGuard guard;
        c.open = true;
    }
    return &c;
}

} // namespace

int engine_size_class(std::size_t n)
{
    if (n > kLargest)
        return -1;
    if (n <= 128)
        return n == 0 ? 0 : static_cast<int>((n - 1) / 16);
    // 2^(p-1) < n <= 2^p, in quarters of 2^(p-1).
    const int p = std::bit_width(n - 1);
    const std::size_t quarter = std::size_t{1} << (p - 3);
    const std::size_t above = n - (std::size_t{1} << (p - 1));
    return kSmallClasses + 4 * (p - 8) + static_cast<int>((above + quarter - 1) / quarter) - 1;
}

std::size_t engine_class_size(int c)
{
    if (c < kSmallClasses)
        return static_cast<std::size_t>(c + 1) * 16;
    const int k = c - kSmallClasses, p = 8 + k / 4;
    return (std::size_t{1} << (p - 1)) + static_cast<std::size_t>(k % 4 + 1) * (std::size_t{1} << (p - 3));
}

namespace {

std::size_t usable_of(const void *p)
{
    std::size_t n;
    std::memcpy(&n, static_cast<const char *>(p) - kHeader, sizeof n);
    return n;
}

void *fresh(std::size_t usable)
{
    char *raw = static_cast<char *>(std::malloc(usable + kHeader));
    if (!raw)
        return nullptr;
    std::memcpy(raw, &usable, sizeof usable);
    return raw + kHeader;
}

void *engine_malloc(int n)
{
    if (n <= 0)
        return nullptr;
    const auto want = static_cast<std::size_t>(n);
    const int c = engine_size_class(want);
    if (c < 0)
        return fresh((want + 15) & ~std::size_t{15});
    if (Cache *cc = cache(); cc && cc->head[c]) {
        Block *b = cc->head[c];
        cc->head[c] = b->next;
        --cc->count[c];
        return b;
    }
    return fresh(engine_class_size(c));
}

void engine_free(void *p)
{
    if (!p)
        return;
    const std::size_t usable = usable_of(p);
    const int c = engine_size_class(usable);
    Cache *cc = c >= 0 && engine_class_size(c) == usable ? cache() : nullptr;
    if (cc && cc->count[c] < std::max<std::size_t>(8, kCacheBytesPerClass / usable)) {
        Block *b = static_cast<Block *>(p);
        b->next = cc->head[c];
        cc->head[c] = b;
        ++cc->count[c];
        return;
    }
    std::free(static_cast<char *>(p) - kHeader);
}

int engine_size(void *p) { return p ? static_cast<int>(usable_of(p)) : 0; }

void *engine_realloc(void *p, int n)
{
    if (!p)
        return engine_malloc(n);
    if (n <= 0) {
        engine_free(p);
        return nullptr;
    }
    const std::size_t usable = usable_of(p), want = static_cast<std::size_t>(n);
    // Kept in place while it is of the class the new size would take.
    if (want <= usable && engine_size_class(want) == engine_size_class(usable))
        return p;
    void *q = engine_malloc(n);
    if (!q)
        return nullptr; // the old block stays the caller's
    std::memcpy(q, p, std::min(usable, want));
    engine_free(p);
    return q;
}

int engine_roundup(int n)
{
    if (n <= 0)
        return 0;
    const int c = engine_size_class(static_cast<std::size_t>(n));
    return c < 0 ? static_cast<int>((static_cast<std::size_t>(n) + 15) & ~std::size_t{15})
                 : static_cast<int>(engine_class_size(c));
}

int engine_init(void *) { return SQLITE_OK; }
void engine_shutdown(void *) {}

const sqlite3_mem_methods kMethods = {engine_malloc,  engine_free, engine_realloc,  engine_size,
                                      engine_roundup, engine_init, engine_shutdown, nullptr};

bool g_installed = false;

// Under the address sanitizer the engine keeps malloc's own blocks, so that
// a use after free inside it is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCacheBlocks = false;
#else
constexpr bool kCacheBlocks = true;
#endif

[[gnu::constructor]] void install()
{
    if (!kCacheBlocks)
        return;
    // No memory statistics either: they take the engine's memory mutex on
    // every allocation, and nothing here reads them.
    g_installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &kMethods) == SQLITE_OK &&
                  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
}

} // namespace

bool engine_memory_installed() { return g_installed; }

} // namespace qv::store
