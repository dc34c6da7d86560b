/*
 * Checks the memory pool, the block cache built on it and the reading of files into it. The pool
 * is one area carved into blocks with a header and a closing guard byte; freed neighbours merge.
 * The cache takes its slot table and its blocks from the pool, writes each loaded block's address
 * into the owner's cell and clears the cell when it drops the block. When an allocation finds no
 * room, the shortage hook lets the cache give up a block so that the allocation can still succeed.
 */
#include "shell/blockcache.h"
#include "shell/datafile.h"
#include "shell/pool.h"
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct PoolTest : ::testing::Test {
    void SetUp() override {
        releaseMemoryPool();
        setPoolShortageHook(nullptr);
        ASSERT_TRUE(initMemoryPool(10000));
    }
    void TearDown() override {
        // The slot table lies in the pool, so the cache must close while the pool still exists.
        closeBlockCache();
        releaseMemoryPool();
        setPoolShortageHook(nullptr);
    }
};

TEST_F(PoolTest, WholeFreeBlockIsHandedOutWithoutSplitWhenSlackIsBelowAHeader) {
    void* p = poolAlloc(10000 - kPoolOverhead);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(poolBlockSize(p), 10000);
    EXPECT_EQ(poolFreeSum(), 0);
    EXPECT_EQ(poolAlloc(1), nullptr);
    EXPECT_TRUE(checkPool());
}

TEST_F(PoolTest, SlackOfElevenStaysInTheBlockTwelveIsSplitOff) {
    // need = n + 13; a block of need + 11 is handed out whole, need + 12 is split.
    void* a = poolAlloc(10000 - kPoolOverhead - 11);
    EXPECT_EQ(poolBlockSize(a), 10000);
    poolFree(a);
    // Asks for 9975: 9988 is needed, and the 12 left over become a free block of their own.
    void* b = poolAlloc(10000 - kPoolOverhead - 12);
    EXPECT_EQ(poolBlockSize(b), 10000 - 12);
    EXPECT_EQ(poolFreeSum(), 12);
    EXPECT_EQ(poolFreeBlockCount(), 1);
}

TEST_F(PoolTest, FreeingAdjacentBlocksInAnyOrderMergesThemIntoOne) {
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        void* p[3];
        for (auto& q : p)
            q = poolAlloc(100);
        // Takes all that is left, 10000 - 339 - 13 = 9648 bytes, so the three blocks can merge
        // only with one another.
        void* guard = poolAlloc(10000 - 3 * (100 + kPoolOverhead) - kPoolOverhead);
        ASSERT_NE(guard, nullptr);
        int32_t sum = 0;
        for (auto* q : p)
            sum += poolBlockSize(q);
        for (int i : order)
            poolFree(p[i]);
        EXPECT_EQ(poolFreeBlockCount(), 1);
        EXPECT_EQ(poolFreeSum(), sum);
        poolFree(guard);
        EXPECT_EQ(poolFreeSum(), 10000);
        EXPECT_TRUE(checkPool());
    }
}

TEST_F(PoolTest, DoubleFreeAndForeignPointersChangeNothing) {
    void* a = poolAlloc(50);
    void* b = poolAlloc(50);
    poolFree(a);
    int32_t freeSum = poolFreeSum();
    // A refused free returns null and must not add the block's size to the free sum again.
    EXPECT_EQ(poolFree(a), nullptr);
    EXPECT_EQ(poolFreeSum(), freeSum);
    int local = 0;
    poolFree(&local);
    poolFree(nullptr);
    EXPECT_TRUE(isPoolBlockIntact(b));
    EXPECT_TRUE(checkPool());
}

TEST_F(PoolTest, BrokenGuardMakesTheNextAllocationFail) {
    // With 20 bytes of data the block is 33 long, and index 33 - 13 = 20 is the first byte after
    // the data.
    auto* a = static_cast<uint8_t*>(poolAlloc(20));
    a[poolBlockSize(a) - kPoolOverhead] = 0; // the guard, the block's last byte
    EXPECT_FALSE(isPoolBlockIntact(a));
    EXPECT_FALSE(checkPool());
    EXPECT_EQ(poolAlloc(10), nullptr);
}

int gHookCalls = 0;
bool countingHook(int* attempts) {
    ++gHookCalls;
    return dropCachedBlockHook(attempts);
}

// Two of these blocks take 8026 of the 10000 bytes, so a third of the same size fits only after a
// drop.
void* loadFake(const char*, void*) {
    return poolAlloc(4000);
}
int32_t sizeFake(const char*) {
    return 3000;
}
const char* pathFake(int32_t, int32_t) {
    return "x";
}

TEST_F(PoolTest, ShortageDropsTheLeastRecentlyUsedUnlockedBlock) {
    void* cells[3] = {};
    ASSERT_EQ(initBlockCache(10, poolAlloc, poolFree, sizeFake, pathFake, loadFake), 10);
    int32_t g = registerBlockGroup(3, -1, cells, 1);
    setPoolShortageHook(countingHook);
    ASSERT_TRUE(loadCachedBlock(g, 0));
    ASSERT_TRUE(loadCachedBlock(g, 1));
    ASSERT_TRUE(loadCachedBlock(g, 0)); // 0 used again: 1 is now the oldest
    gHookCalls = 0;
    void* big = poolAlloc(4000);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_NE(cells[0], nullptr);
    EXPECT_EQ(cells[1], nullptr);
    poolFree(big);

    // With every cached block locked the hook is called once and the allocation fails.
    lockCachedBlock(g);
    // Slot g is block 0 of the group, the one block still loaded.
    gHookCalls = 0;
    EXPECT_EQ(poolAlloc(9000), nullptr);
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_NE(cells[0], nullptr);
}

TEST_F(PoolTest, GroupsAreRegisteredInRunsOfFreeSlots) {
    static void* icons[300];
    static void* ter[700];
    releaseMemoryPool();
    ASSERT_TRUE(initMemoryPool(1000000));
    ASSERT_EQ(initBlockCache(4550, poolAlloc, poolFree, sizeFake, pathFake, loadFake), 4550);
    EXPECT_EQ(initBlockCache(10, poolAlloc, poolFree, sizeFake, pathFake, loadFake), -1);
    // A group's number is its first slot: 300 slots from 0, so the next group starts at 300.
    EXPECT_EQ(registerBlockGroup(300, -1, icons, 1), 0);
    EXPECT_EQ(registerBlockGroup(700, -1, ter, 1), 300);
    EXPECT_FALSE(loadCachedBlock(300, 700)); // beyond the group
    EXPECT_EQ(blockCacheSlot(300 + 5)->group, 300);
}

TEST_F(PoolTest, TheSlotTableIsAlignedWhereverItsBlockStarts) {
    void* cells[2] = {};
    // Nine successive lengths shift the table's start through every remainder of 8.
    for (int32_t lead = 1; lead <= 9; ++lead) {
        releaseMemoryPool();
        ASSERT_TRUE(initMemoryPool(100000));
        ASSERT_NE(poolAlloc(lead), nullptr); // the next block starts at an odd place
        ASSERT_EQ(initBlockCache(20, poolAlloc, poolFree, sizeFake, pathFake, loadFake), 20);
        const auto at = reinterpret_cast<uintptr_t>(blockCacheSlot(0));
        EXPECT_EQ(at % alignof(CacheSlotRec), 0u) << lead;
        EXPECT_EQ(registerBlockGroup(2, -1, cells, 1), 0);
        EXPECT_EQ(blockCacheSlot(1)->cell, &cells[1]);
        const int32_t used = poolUsedSum();
        closeBlockCache(); // the table's own block goes back
        EXPECT_LT(poolUsedSum(), used);
    }
}

TEST_F(PoolTest, UseCounterWrapResetsEveryStamp) {
    void* cells[2] = {};
    initBlockCache(4, poolAlloc, poolFree, sizeFake, pathFake, loadFake);
    int32_t g = registerBlockGroup(2, -1, cells, 1);
    setBlockCacheUseCounter(5);
    loadCachedBlock(g, 0);
    EXPECT_EQ(blockCacheSlot(g)->stamp, 5);
    setBlockCacheUseCounter(-1); // the next stamp wraps the counter to 0
    loadCachedBlock(g, 1);
    // Left at 5, block 0 would look newer than the block just loaded with 0, so the wrap sets old
    // stamps back too.
    EXPECT_EQ(blockCacheSlot(g)->stamp, 0);
    EXPECT_EQ(blockCacheSlot(g + 1)->stamp, 0);
}

TEST_F(PoolTest, ReadFileIntoPoolRefusesMissingEmptyAndOversizedFiles) {
    std::string dir = (std::filesystem::current_path() / "pool_files").string();
    std::filesystem::create_directories(dir);
    setGameFolder(dir.c_str());
    shellfix::writeFile(dir + "/empty.bin", {});
    shellfix::writeFile(dir + "/Ten.BIN", std::vector<uint8_t>(10, 7));
    int32_t freeSum = poolFreeSum();
    EXPECT_EQ(readWholeFile("missing.bin", nullptr), nullptr);
    EXPECT_EQ(readWholeFile("empty.bin", nullptr), nullptr);
    // Neither refusal may leave a block behind in the pool.
    EXPECT_EQ(poolFreeSum(), freeSum);
    void* p = readWholeFile("ten.bin", nullptr); // names match without regard to case
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(poolDataSize(p), 10);
    uint8_t small[4];
    // Ten bytes do not fit in the four of the caller's buffer, whose size is passed for this
    // check.
    EXPECT_EQ(readWholeFile("ten.bin", small, sizeof small), nullptr);
    EXPECT_EQ(dataFileSize("ten.bin"), 10);
    EXPECT_LT(dataFileSize("missing.bin"), 1);
    EXPECT_EQ(readWholeFile("../outside.bin", nullptr), nullptr);
    // The name is built as by printf, and the caller closes the file.
    std::FILE* f = openDataFile("%s.bin", "ten");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

} // namespace
