/*
 * Keeps a table of slots that each track one caller-owned pointer cell, so that loaded blocks can
 * be dropped and loaded again on demand. A group is registered as a run of adjacent slots, loading
 * fills a cell through the path and load callbacks, and eviction frees the block and nulls the
 * cell while the slot stays registered. All functions share gCache, whose use counter stamps each
 * successful load request so that eviction can pick the lowest stamp. Initialisation must come
 * first, as registration and loading fail without a table.
 */
#include "shell/blockcache.h"

#include <cstdint>
#include <cstring>

namespace {

struct Cache {
    CacheSlotRec* slots = nullptr;
    void* block = nullptr; // the allocation the slots were aligned inside
    int32_t count = 0;
    int32_t useCounter = 0;
    CacheAllocFn alloc = nullptr;
    CacheFreeFn free = nullptr;
    CacheSizeFn size = nullptr;
    CachePathFn path = nullptr;
    CacheLoadFn load = nullptr;
};
Cache gCache;

int32_t nextStamp() {
    int32_t stamp = gCache.useCounter;
    gCache.useCounter = static_cast<int32_t>(static_cast<uint32_t>(gCache.useCounter) + 1u);
    return stamp;
}

bool validSlot(int32_t s) {
    return gCache.slots && s >= 0 && s < gCache.count;
}

} // namespace

int32_t initBlockCache(int32_t count, CacheAllocFn alloc, CacheFreeFn free, CacheSizeFn size,
                       CachePathFn path, CacheLoadFn load) {
    // A second call is refused until closeBlockCache has run. A null load is accepted; then only
    // blocks already in their cells can be requested successfully.
    if (gCache.slots || !alloc || !free || !size || !path || count <= 0) return -1;
    // Pool blocks start wherever the previous block ended, so room is kept to align the table.
    constexpr int64_t kSlack = alignof(CacheSlotRec) - 1;
    const int64_t bytes = static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(CacheSlotRec)) + kSlack;
    if (bytes > INT32_MAX) return -1;
    void* block = alloc(static_cast<int32_t>(bytes));
    if (!block) return -1;
    // Rounds up to the next aligned address: with an alignment of 8, a block at 0x1003 gives
    // 0x100A, masked to 0x1008.
    const uintptr_t at = (reinterpret_cast<uintptr_t>(block) + kSlack) & ~static_cast<uintptr_t>(kSlack);
    auto* t = reinterpret_cast<CacheSlotRec*>(at);
    std::memset(static_cast<void*>(t), 0, sizeof(CacheSlotRec) * static_cast<size_t>(count));
    gCache = Cache{t, block, count, 0, alloc, free, size, path, load};
    return count;
}

int32_t registerBlockGroup(int32_t n, int32_t size, void** cells, int32_t flags) {
    if (!gCache.slots || n <= 0 || !cells) return -1;
    for (int32_t first = 0; first + n <= gCache.count; ++first) {
        int32_t k = 0;
        while (k < n && !gCache.slots[first + k].inUse)
            ++k;
        if (k < n) {
            // With n = 3 and only slot 2 taken, k stops at 2, first becomes 2 and the loop's
            // increment resumes at 3.
            first += k; // the run breaks at first + k
            continue;
        }
        for (k = 0; k < n; ++k) {
            CacheSlotRec& s = gCache.slots[first + k];
            // The slot keeps a pointer into the caller's array, so that array must outlive the
            // registration.
            s.cell = cells + k;
            s.group = first;
            s.stamp = 0;
            s.length = n;
            s.size = size;
            s.dirty = 0;
            s.flags = flags;
            s.inUse = 1;
            s.locked = 0;
        }
        return first;
    }
    return -1;
}

bool loadCachedBlock(int32_t group, int32_t k) {
    int32_t s = group + k;
    if (!validSlot(s) || !validSlot(group) || k < 0) return false;
    CacheSlotRec& slot = gCache.slots[s];
    if (!slot.inUse || slot.group != group || k >= slot.length) return false;
    // The earlier lock state is put back at the end, so a lock the caller took survives the call.
    uint8_t wasLocked = slot.locked;
    slot.locked = 1;
    bool ok = false;
    if (*slot.cell) {
        slot.stamp = nextStamp();
        ok = true;
    } else if (gCache.load) {
        const char* path = gCache.path(group, k);
        void* block = path ? gCache.load(path, nullptr) : nullptr;
        if (block) {
            *slot.cell = block;
            slot.dirty = 0;
            slot.stamp = nextStamp();
            ok = true;
            if (gCache.useCounter == 0)
                for (int32_t i = 0; i < gCache.count; ++i)
                    gCache.slots[i].stamp = 0;
        }
    }
    slot.locked = wasLocked;
    return ok;
}

bool evictOldestBlock(int32_t except) {
    if (!gCache.slots) return false;
    int32_t best = -1;
    for (int32_t i = 0; i < gCache.count; ++i) {
        const CacheSlotRec& s = gCache.slots[i];
        // Empty cells, locked slots and the excepted slot are passed over.
        if (!s.inUse || !s.cell || !*s.cell || i == except || s.locked) continue;
        if (best < 0 || s.stamp <= gCache.slots[best].stamp) best = i; // later slot wins a tie
    }
    if (best < 0) return false;
    CacheSlotRec& s = gCache.slots[best];
    gCache.free(*s.cell);
    *s.cell = nullptr;
    return true;
}

void lockCachedBlock(int32_t slot) {
    if (validSlot(slot)) gCache.slots[slot].locked = 1;
}
void unlockCachedBlock(int32_t slot) {
    if (validSlot(slot)) gCache.slots[slot].locked = 0;
}
bool isCachedBlockLocked(int32_t slot) {
    return validSlot(slot) && gCache.slots[slot].locked;
}

void closeBlockCache() {
    // Frees the address alloc returned, since the aligned slots pointer may lie past it.
    if (gCache.block && gCache.free) gCache.free(gCache.block);
    gCache = Cache{};
}

int32_t blockCacheSlotCount() {
    return gCache.count;
}
const CacheSlotRec* blockCacheSlot(int32_t slot) {
    return validSlot(slot) ? &gCache.slots[slot] : nullptr;
}
void setBlockCacheUseCounter(int32_t value) {
    gCache.useCounter = value;
}

bool dropCachedBlockHook(int* attempts) {
    // No slot has index -1, so none is excepted; attempts grows only when nothing could be
    // evicted.
    if (evictOldestBlock(-1)) return true;
    ++*attempts;
    return false;
}
