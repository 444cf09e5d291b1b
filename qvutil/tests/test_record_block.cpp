// Record blocks: the header, alignment, the held-bytes counters, resizing,
// copies and impossible sizes.
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The counters are process-wide; each test measures from where it starts.
struct Counters {
    // Taken when the object is made, so a Counters must be declared before the first block of its
    // test.
    int held0 = get_alloc_memory_size();
    int held() const { return get_alloc_memory_size() - held0; }
};

TEST(RecordBlock, EmptyBlockIsValidAndCountsItsHeader)
{
    Counters c;
    void *b = alloc_data(360, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(get_rec_size(b), 0);
    // The 12 bytes are the header's three 32-bit words; no records add nothing.
    EXPECT_EQ(c.held(), 12);
    release_data(b);
    EXPECT_EQ(c.held(), 0);
}

TEST(RecordBlock, HeaderLayoutAndAlignment)
{
    void *b = alloc_data(7, 3);
    // The header lies directly before the pointer handed out: record size, record count and a
    // third word. Because 12 is no multiple of 8, the header itself starts 4 bytes off an 8-byte
    // boundary so that the records can lie on one.
    const auto *h = reinterpret_cast<const int32_t *>(static_cast<char *>(b) - 12);
    EXPECT_EQ(h[0], 7);
    EXPECT_EQ(h[1], 3);
    EXPECT_EQ(h[2], 256);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u);
    // Seven bytes times three records: all 21 must start as zero.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(static_cast<char *>(b)[i], 0);
    release_data(b);
}

TEST(RecordBlock, HeldBytesAndPeak)
{
    Counters c;
    int peak0 = get_max_allocated_memory_size();
    void *a = alloc_data(360, 2);
    void *b = alloc_data(688, 3);
    // 360 * 2 + 12 is 732 and 688 * 3 + 12 is 2076, together 2808. Releasing the first leaves
    // 2076.
    EXPECT_EQ(c.held(), 2808);
    release_data(a);
    EXPECT_EQ(c.held(), 2076);
    EXPECT_GE(get_max_allocated_memory_size(), peak0);
    // The peak outlives the release of a. It is compared with "at least" because an earlier test
    // in the same process may have pushed it higher.
    EXPECT_GE(get_max_allocated_memory_size(), c.held0 + 2808);
    release_data(b);
    EXPECT_EQ(c.held(), 0);
}

TEST(RecordBlock, ReallocKeepsRecordsAndAccountsTheDifference)
{
    Counters c;
    // A null block makes realloc_data allocate afresh: 12 * 5 + 12 is 72.
    void *n = realloc_data(nullptr, 12, 5);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(get_rec_size(n), 5);
    EXPECT_EQ(c.held(), 72);
    release_data(n);

    auto *b = static_cast<char *>(alloc_data(4, 2));
    std::memcpy(b, "abcdefgh", 8);
    // On success the old pointer is spent: from here the block is reached through g, later through
    // s, and is released once.
    auto *g = static_cast<char *>(realloc_data(b, 4, 3));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(get_rec_size(g), 3);
    EXPECT_EQ(std::memcmp(g, "abcdefgh", 8), 0);
    EXPECT_EQ(c.held(), 12 + 12);
    // Shrinking keeps the leading records, and the counter falls by the 8 bytes given up.
    auto *s = static_cast<char *>(realloc_data(g, 4, 1));
    EXPECT_EQ(std::memcmp(s, "abcd", 4), 0);
    EXPECT_EQ(c.held(), 12 + 4);
    release_data(s);
    EXPECT_EQ(c.held(), 0);
}

TEST(RecordBlock, PointersWithoutTheMarkerAreNoBlock)
{
    Counters c;
    alignas(8) char fake[64] = {};
    // The 12 bytes before p are inside the array and all zero, so looking for a header there reads
    // valid memory and finds none.
    void *p = fake + 16;
    release_data(nullptr);
    release_data(p);
    EXPECT_EQ(get_rec_size(nullptr), 0);
    EXPECT_EQ(get_rec_size(p), 0);
    EXPECT_EQ(dup_data(nullptr), nullptr);
    EXPECT_EQ(dup_data(p), nullptr);
    // Unlike null, a pointer that is no block gives null back and no new block.
    EXPECT_EQ(realloc_data(p, 4, 4), nullptr);
    EXPECT_EQ(c.held(), 0);
}

TEST(RecordBlock, DupCopiesHeaderAndRecords)
{
    Counters c;
    void *e = alloc_data(15, 0);
    void *d = dup_data(e);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, e);
    EXPECT_EQ(get_rec_size(d), 0);
    // The copy of an empty block keeps its record size of 15, although there are no records to
    // show it.
    EXPECT_EQ(reinterpret_cast<int32_t *>(static_cast<char *>(d) - 12)[0], 15);

    auto *b = static_cast<char *>(alloc_data(3, 2));
    std::memcpy(b, "xyzuvw", 6);
    auto *db = static_cast<char *>(dup_data(b));
    EXPECT_EQ(std::memcmp(db, "xyzuvw", 6), 0);
    EXPECT_EQ(c.held(), 12 + 12 + 18 + 18);
    for (void *x : {e, d, static_cast<void *>(b), static_cast<void *>(db)})
        release_data(x);
    EXPECT_EQ(c.held(), 0);
}

TEST(RecordBlock, ImpossibleSizesFailWithoutCounting)
{
    Counters c;
    EXPECT_EQ(alloc_data(-1, 1), nullptr);
    // The product is 2 to the power of 40 bytes, far beyond what the int counters can hold.
    EXPECT_EQ(alloc_data(1 << 20, 1 << 20), nullptr);
    EXPECT_EQ(c.held(), 0);
}

// The searches make and free blocks on many threads at once: no change of
// the held bytes may be lost, and the peak is at least what was held.
TEST(RecordBlock, BlocksMadeOnManyThreadsAreAllCounted)
{
    Counters c;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 20000; ++i) {
                // The count runs from 1 to 7, so resizing to 3 records grows some blocks, shrinks
                // others and leaves some as they were.
                void *a = alloc_data(16, 1 + i % 7);
                void *b = dup_data(a);
                release_data(a);
                b = realloc_data(b, 16, 3);
                release_data(b);
            }
        });
    for (std::thread &t : threads)
        t.join();
    // Every pass releases both of its blocks, so any remainder is a lost update. The check has to
    // come after the joins.
    EXPECT_EQ(c.held(), 0);
    EXPECT_GE(get_max_allocated_memory_size(), get_alloc_memory_size());
}

} // namespace
