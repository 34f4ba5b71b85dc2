// The block pools Bullet allocates from: sizes, reuse order, alignment, blocks that are not
// theirs, and contents kept through many rounds.
#include "platform/physics/block_pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace bw::test {
namespace {

uintptr_t address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

bool zeroed(const void* p, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

TEST(BlockPools, RequestsFromTheSameClassAreLaidOutOneBlockApart) {
    struct Case {
        size_t size;
        size_t stride;  // 0: not pooled
    };
    const Case cases[] = {{0, 16},      {1, 16},    {16, 16},      {17, 32},
                          {88, 96},     {744, 752}, {880, 880},    {1023, 1024},
                          {1024, 1024}, {1025, 0},  {64 * 1024, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        BlockPools pools;
        void* a = pools.allocate(c.size, 16);
        void* b = pools.allocate(c.size, 16);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(pools.owns(a), c.stride != 0);
        EXPECT_EQ(pools.owns(b), c.stride != 0);
        if (c.stride) {
            EXPECT_EQ(address(b) - address(a), c.stride);
        }
        std::memset(a, 0xab, c.size);  // the whole request is usable
        std::memset(b, 0xcd, c.size);
        pools.free(a);
        pools.free(b);
    }
}

TEST(BlockPools, ClassesDoNotShareSlabs) {
    BlockPools pools;
    void* small = pools.allocate(16, 16);
    void* large = pools.allocate(752, 16);
    void* small2 = pools.allocate(16, 16);
    EXPECT_EQ(pools.slab_count(), 2u);
    EXPECT_EQ(address(small2) - address(small), 16u);
    EXPECT_GE(std::max(address(small), address(large)) - std::min(address(small), address(large)),
              BlockPools::kSlabBytes);
    pools.free(small);
    pools.free(large);
    pools.free(small2);
}

// After everything is freed, in whatever order, the same requests get the same blocks: a scene
// loaded after an unload is laid out as the first load was.
TEST(BlockPools, FreedBlocksAreHandedOutLowestFirst) {
    enum Order { kAsMade, kReversed, kShuffled, kOddsThenEvens };
    for (Order order : {kAsMade, kReversed, kShuffled, kOddsThenEvens}) {
        SCOPED_TRACE(order);
        BlockPools pools;
        // More than a slab's worth of each, in two interleaved classes.
        const size_t n = 2 * BlockPools::kSlabBytes / 96 + 7;
        std::vector<void*> first;
        for (size_t i = 0; i < n; ++i)
            first.push_back(pools.allocate(i % 2 ? 744 : 88, 16));
        std::vector<size_t> gone(n);
        for (size_t i = 0; i < n; ++i)
            gone[i] = i;
        if (order == kReversed) std::reverse(gone.begin(), gone.end());
        if (order == kShuffled) std::shuffle(gone.begin(), gone.end(), std::mt19937(7));
        if (order == kOddsThenEvens)
            std::stable_partition(gone.begin(), gone.end(), [](size_t i) { return i % 4 >= 2; });
        for (size_t i : gone)
            pools.free(first[i]);
        const size_t slabs = pools.slab_count();
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(pools.allocate(i % 2 ? 744 : 88, 16), first[i]) << "request " << i;
        EXPECT_EQ(pools.slab_count(), slabs);  // nothing new was needed
    }
}

TEST(BlockPools, AFreedBlockIsTheNextOneHandedOutInItsClass) {
    BlockPools pools;
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(pools.allocate(40, 16));
    pools.free(blocks[6]);
    pools.free(blocks[3]);
    EXPECT_EQ(pools.allocate(48, 16), blocks[3]);  // 40 and 48 are one class
    EXPECT_EQ(pools.allocate(33, 16), blocks[6]);
    EXPECT_EQ(address(pools.allocate(40, 16)), address(blocks[9]) + 48);
}

TEST(BlockPools, BlocksAreAlignedAndZeroed) {
    struct Case {
        size_t size;
        size_t alignment;
    };
    const Case cases[] = {{24, 1},  {24, 8},    {200, 16},   {200, 32},  {200, 64},
                          {8, 128}, {3000, 16}, {3000, 256}, {100, 4096}};
    BlockPools pools;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " aligned to " << c.alignment);
        for (int round = 0; round < 3; ++round) {
            auto* p = static_cast<unsigned char*>(pools.allocate(c.size, c.alignment));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(address(p) % std::max<size_t>(c.alignment, 1), 0u);
            EXPECT_EQ(pools.owns(p), c.size <= BlockPools::kLargestPooled && c.alignment <= 16);
            EXPECT_TRUE(zeroed(p, c.size));  // also when the block was used before
            std::memset(p, 0xff, c.size);
            pools.free(p);
        }
    }
}

// Blocks Bullet's default allocator gave out before the pools were in use: malloc'd, with
// the malloc'd address just before the block.
TEST(BlockPools, FreesBlocksThatAreNotFromThePools) {
    BlockPools pools;
    pools.free(nullptr);
    for (size_t alignment : {size_t{8}, size_t{16}, size_t{64}}) {
        SCOPED_TRACE(alignment);
        char* real = static_cast<char*>(std::malloc(100 + sizeof(void*) + alignment - 1));
        ASSERT_NE(real, nullptr);
        uintptr_t at = (address(real) + sizeof(void*) + alignment - 1) & ~(alignment - 1);
        char* block = real + (at - address(real));
        std::memcpy(block - sizeof(void*), &real, sizeof(void*));
        EXPECT_FALSE(pools.owns(block));
        pools.free(block);  // a sanitizer or the heap's checks stop a wrong free here
    }
    // And a large block of other pools.
    BlockPools other;
    void* big = other.allocate(5000, 16);
    EXPECT_FALSE(pools.owns(big));
    pools.free(big);
}

TEST(BlockPools, FallBackToTheHeapWhenTheReservedRangeIsUsedUp) {
    BlockPools pools(2 * BlockPools::kSlabBytes);
    const size_t per_slab = BlockPools::kSlabBytes / 512;
    void* other_class = pools.allocate(16, 16);
    std::vector<void*> blocks;
    for (size_t i = 0; i < per_slab + 5; ++i)
        blocks.push_back(pools.allocate(512, 16));
    void* third_class = pools.allocate(1024, 16);
    EXPECT_EQ(pools.slab_count(), 2u);
    EXPECT_TRUE(pools.owns(blocks[per_slab - 1]));
    EXPECT_FALSE(pools.owns(blocks[per_slab]));  // the 512-byte slab is full
    EXPECT_TRUE(pools.owns(other_class));
    EXPECT_FALSE(pools.owns(third_class));  // no slab left
    EXPECT_TRUE(zeroed(third_class, 1024));
    pools.free(blocks[2]);
    EXPECT_EQ(pools.allocate(500, 16), blocks[2]);  // the pooled block comes back first
    for (void* p : blocks)
        pools.free(p);
    pools.free(other_class);
    pools.free(third_class);
}

// Random requests and frees of every kind, each live block filled with its own pattern: a
// block handed out twice, or written by the pools' bookkeeping, shows as a changed pattern.
void churn(BlockPools& pools, uint32_t seed, int rounds) {
    struct Live {
        unsigned char* p;
        size_t size;
        unsigned char fill;
    };
    std::mt19937 random(seed);
    std::vector<Live> live;
    auto intact = [](const Live& b) {
        return std::all_of(b.p, b.p + b.size, [&](unsigned char c) { return c == b.fill; });
    };
    for (int i = 0; i < rounds; ++i) {
        if (live.empty() || random() % 100 < 55) {
            const auto kind = random() % 20;
            const size_t size = kind == 0 ? 1025 + random() % 8000 : random() % 1025;
            const size_t alignment = kind == 1 ? 64 : 16;
            auto* p = static_cast<unsigned char*>(pools.allocate(size, alignment));
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(address(p) % alignment, 0u);
            ASSERT_TRUE(zeroed(p, size));
            const auto fill = static_cast<unsigned char>(1 + random() % 255);
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            const size_t at = random() % live.size();
            ASSERT_TRUE(intact(live[at])) << "round " << i;
            pools.free(live[at].p);
            live[at] = live.back();
            live.pop_back();
        }
    }
    for (const Live& b : live) {
        ASSERT_TRUE(intact(b));
        pools.free(b.p);
    }
}

TEST(BlockPools, ManyRoundsKeepEveryLiveBlockIntact) {
    BlockPools pools;
    for (uint32_t seed = 1; seed <= 3; ++seed)
        churn(pools, seed, 20000);
}

TEST(BlockPools, ThreadsMayAllocateAndFreeAtOnce) {
    BlockPools pools;
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < 4; ++t)
        threads.emplace_back([&pools, t] { churn(pools, 100 + t, 20000); });
    for (std::thread& t : threads)
        t.join();
    // Everything came back: the first block of a class is the lowest again.
    void* a = pools.allocate(16, 16);
    void* b = pools.allocate(16, 16);
    EXPECT_EQ(address(b) - address(a), 16u);
    pools.free(a);
    pools.free(b);
}

TEST(BlockPoolsDeathTest, AFreeOfABlockThatIsNotHandedOutStops) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    BlockPools pools;
    auto* p = static_cast<char*>(pools.allocate(64, 16));
    EXPECT_DEATH(pools.free(p + 16), "assertion failed");  // inside the block
    pools.free(p);
    EXPECT_DEATH(pools.free(p), "assertion failed");  // freed twice
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer still sees pooled blocks: a free block and the bytes past a request are off
// limits.
TEST(BlockPoolsDeathTest, TheSanitizerStopsAccessToFreeBlocks) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    BlockPools pools;
    auto* volatile p = static_cast<char*>(pools.allocate(40, 16));
    EXPECT_DEATH(p[40] = 1, "use-after-poison");
    pools.free(p);
    EXPECT_DEATH(p[0] = 1, "use-after-poison");
    EXPECT_DEATH(p[100] = 1, "use-after-poison");  // a block never handed out
}
#endif

}  // namespace
}  // namespace bw::test
