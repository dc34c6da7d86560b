#pragma once
// The block cache: numbered groups of files (terrain shape sets per zoom level, unit icon sets)
// loaded into pool blocks on first use and dropped, least recently used first, under pressure.
#include <cstdint>

using CacheAllocFn = void* (*)(int32_t size);
using CacheFreeFn = void* (*)(void* p);
using CacheSizeFn = int32_t (*)(const char* path);
using CachePathFn = const char* (*)(int32_t group, int32_t k); // into a shared buffer
using CacheLoadFn = void* (*)(const char* path, void* buffer);

struct CacheSlotRec {
    void** cell;    // the pointer variable that holds the slot's block
    int32_t group;  // first slot of its group
    int32_t stamp;  // use stamp
    int32_t length; // length of its group
    int32_t size;   // -1: the file's size
    uint8_t dirty;
    int32_t flags; // bit 2: may be written back
    uint8_t inUse;
    uint8_t locked;
};

int32_t initBlockCache(int32_t count, CacheAllocFn alloc, CacheFreeFn free, CacheSizeFn size,
                       CachePathFn path, CacheLoadFn load);
int32_t registerBlockGroup(int32_t n, int32_t size, void** cells, int32_t flags);
bool loadCachedBlock(int32_t group, int32_t k);
bool evictOldestBlock(int32_t except);
void lockCachedBlock(int32_t slot);
void unlockCachedBlock(int32_t slot);
bool isCachedBlockLocked(int32_t slot);
void closeBlockCache();
int32_t blockCacheSlotCount();
const CacheSlotRec* blockCacheSlot(int32_t slot);
// Sets the use counter (for tests of the wrap-around).
void setBlockCacheUseCounter(int32_t value);

// The pool's shortage hook at start-up: drops one cached block.
bool dropCachedBlockHook(int* attempts);
