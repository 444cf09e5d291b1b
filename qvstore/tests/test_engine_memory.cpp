// The engine's allocator: its size classes, and blocks taken, grown and
// given back on many threads at once, some freed by a thread that did not
// take them, beside connections of those threads writing wide rows.
#include "qvstore/engine_memory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using qv::store::engine_class_size;
using qv::store::engine_size_class;

TEST(EngineMemory, EveryRequestTakesTheSmallestClassThatHoldsIt)
{
    constexpr std::size_t kLargest = 64 * 1024;
    int last = 0;
    for (std::size_t n = 1; n <= kLargest + 1000; ++n) {
        const int c = engine_size_class(n);
        // Above the largest class the answer must be -1; the loop runs 1000 bytes past it to cover
        // that side.
        if (n > kLargest) {
            ASSERT_EQ(c, -1) << n;
            continue;
        }
        ASSERT_GE(c, last) << n;
        last = c;
        const std::size_t size = engine_class_size(c);
        ASSERT_GE(size, n) << n;
        ASSERT_EQ(size % 16, 0u) << n; // the caller's part stays aligned
        // A class's own size must map back to it, so the upper bound of a class is inclusive.
        ASSERT_EQ(engine_size_class(size), c) << n;
        // With the check that size holds n, this pins c as the smallest fit: the class below is
        // too small. Class 0 has none below it.
        ASSERT_TRUE(c == 0 || engine_class_size(c - 1) < n) << n;
        // The constant 16 carries the tiny requests, where a quarter is nothing: n = 1 allows 17
        // bytes, so a 16-byte class passes; n = 100 allows 141.
        ASSERT_LE(size, n + n / 4 + 16) << n; // at most a quarter lost
    }
    EXPECT_EQ(engine_class_size(engine_size_class(kLargest)), kLargest);
}

// The compiler defines the macro in an AddressSanitizer build, so the two builds expect opposite
// answers.
TEST(EngineMemory, TheEngineTakesItWhereNoSanitizerWatches)
{
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(qv::store::engine_memory_installed());
#else
    EXPECT_TRUE(qv::store::engine_memory_installed());
#endif
}

namespace {

// A block of the engine's allocator filled with a pattern of its owner.
struct Held {
    unsigned char *p;
    // The bytes asked for, which may be fewer than sqlite3_msize reports; the pattern covers just
    // these.
    std::size_t n;
    // Byte i holds mark + i modulo 256: with mark 250, byte 6 is 0.
    unsigned char mark;
};

// The cast wraps the sum as the fill did; without it the comparison would fail as soon as mark + i
// passed 255.
bool intact(const Held &h)
{
    for (std::size_t i = 0; i < h.n; ++i)
        if (h.p[i] != static_cast<unsigned char>(h.mark + i))
            return false;
    return true;
}

Held take(std::mt19937 &rng, unsigned char mark)
{
    // Mostly small and record-sized blocks, now and then one above the classes.
    static const std::size_t kSizes[] = {1, 15, 16, 17, 100, 129, 700, 2300, 4096, 5000, 65536, 65537, 200000};
    // The 0 to 2 extra bytes move a size across a class boundary: 65536 may stay in the largest
    // class or become 65537 or 65538, above it.
    const std::size_t n = kSizes[rng() % std::size(kSizes)] + rng() % 3;
    auto *p = static_cast<unsigned char *>(sqlite3_malloc64(n));
    if (!p)
        return {nullptr, 0, 0};
    for (std::size_t i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(mark + i);
    return {p, n, mark};
}

} // namespace

// Each worker mixes taking, resizing, freeing and handing over blocks, checking the pattern before
// a block is let go, so a block given to two owners shows up as a broken pattern. Failures are
// only counted in the workers; the main thread checks the total after the joins.
TEST(EngineMemory, BlocksOnManyThreadsStayTheirOwnersAndGrowWithTheirContents)
{
    constexpr int kThreads = 8, kSteps = 20000;
    std::mutex handed_lock;
    std::vector<Held> handed; // taken by one thread, freed by another
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // A fixed seed per thread repeats its sequence of random numbers in every run; only
            // the interleaving of the threads varies.
            std::mt19937 rng(static_cast<unsigned>(t + 1));
            std::vector<Held> mine;
            for (int s = 0; s < kSteps; ++s) {
                const unsigned r = rng() % 10;
                // Of ten draws five take, two resize, two free and one hands over. An empty list
                // forces a take, which keeps the modulo by mine.size() and mine.back() below
                // valid.
                if (r < 5 || mine.empty()) {
                    Held h = take(rng, static_cast<unsigned char>(t * 31 + s));
                    if (!h.p || sqlite3_msize(h.p) < h.n)
                        ++faults;
                    else
                        mine.push_back(h);
                } else if (r < 7) { // grown or shrunk, its contents kept
                    Held &h = mine[rng() % mine.size()];
                    // The added 1 keeps the new size above zero, since sqlite3_realloc64 with size
                    // 0 frees the block and returns null.
                    const std::size_t n = rng() % 2 ? h.n * 2 + 1 : h.n / 2 + 1;
                    auto *q = static_cast<unsigned char *>(sqlite3_realloc64(h.p, n));
                    // A failed realloc leaves the old block valid, so the entry stays in mine
                    // unchanged and is freed later.
                    if (!q) {
                        ++faults;
                        continue;
                    }
                    h.p = q;
                    // Only the shorter of the two lengths survives a realloc. Growing 100 to 201
                    // bytes checks the first 100, then the loop below fills all 201 and n becomes
                    // 201.
                    h.n = std::min(h.n, n);
                    if (!intact(h) || sqlite3_msize(q) < n)
                        ++faults;
                    for (std::size_t i = 0; i < n; ++i)
                        q[i] = static_cast<unsigned char>(h.mark + i);
                    h.n = n;
                } else {
                    Held h = mine.back();
                    mine.pop_back();
                    if (!intact(h))
                        ++faults;
                    if (r == 9) {
                        std::lock_guard<std::mutex> lock(handed_lock);
                        handed.push_back(h);
                        // Skips the free below, because the block now belongs to the handed list.
                        continue;
                    }
                    sqlite3_free(h.p);
                }
                if (s % 1000 == 0) { // another thread's blocks, freed here
                    std::lock_guard<std::mutex> lock(handed_lock);
                    // The list may also hold blocks this thread handed over itself. The lock is
                    // held until it is cleared, so no block is freed twice.
                    for (const Held &h : handed) {
                        if (!intact(h))
                            ++faults;
                        sqlite3_free(h.p);
                    }
                    handed.clear();
                }
            }
            for (const Held &h : mine) {
                if (!intact(h))
                    ++faults;
                sqlite3_free(h.p);
            }
            // A connection of this thread writes and rewrites wide rows.
            sqlite3 *db = nullptr;
            if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
                ++faults;
                return;
            }
            std::string create = "create table t (id integer primary key";
            for (int c = 0; c < 115; ++c)
                create += ", c" + std::to_string(c) + " text";
            create += ")";
            sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
            // Two 40-character values per row, a zero-padded number and 20 random bytes in hex,
            // make c1 80 characters long after the update.
            sqlite3_exec(db,
                         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                         "insert into t (id, c0, c114) select i, printf('%0*d', 40, i), hex(randomblob(20)) from n",
                         nullptr, nullptr, nullptr);
            sqlite3_exec(db, "update t set c1 = c0 || c114", nullptr, nullptr, nullptr);
            sqlite3_stmt *st = nullptr;
            // The results of the statements above are not looked at; a failure in one of them
            // shows here as a count other than 2000.
            sqlite3_prepare_v2(db, "select count(*) from t where length(c1) = 80", -1, &st, nullptr);
            if (sqlite3_step(st) != SQLITE_ROW || sqlite3_column_int(st, 0) != 2000)
                ++faults;
            sqlite3_finalize(st);
            sqlite3_close(db);
        });
    for (std::thread &th : threads)
        th.join();
    // Blocks handed over after the last drain are still here; with all threads joined, no lock is
    // needed.
    for (const Held &h : handed) {
        EXPECT_TRUE(intact(h));
        sqlite3_free(h.p);
    }
    EXPECT_EQ(faults.load(), 0);
}
