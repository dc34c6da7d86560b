/*
 * Hands out pieces of a single heap block and joins them again when they are freed. Blocks lie end
 * to end, and each is linked into either the free or the used list, so the two sums must add up to
 * the total; poolAlloc and checkPool test this. initMemoryPool comes first, and releaseMemoryPool
 * makes the pointers handed out invalid. The last byte of a block is a guard, which tells used
 * from free and shows an overrun.
 */
#include "shell/pool.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

// Block headers hold offsets into the pool instead of pointers, so a header is 12 bytes on any
// machine: i32 size of the whole block, i32 next and i32 previous block of its list (-1 none).
struct Pool {
    uint8_t* base = nullptr;
    int32_t total = 0;
    int32_t freeHead = -1;
    int32_t usedHead = -1;
    int32_t freeSum = 0;
    int32_t usedSum = 0;
    PoolShortageHook hook = nullptr;
    std::unordered_map<int32_t, int32_t> requested; // data bytes asked for, by block
};
Pool gPool;

constexpr uint8_t kGuardUsed = 'w';
constexpr uint8_t kGuardFree = 'f';

// Blocks start at any byte offset, since sizes are not rounded (a request of 10 takes 23 bytes),
// so fields are copied with memcpy instead of read through an int32_t pointer.
int32_t rd(int32_t off, int field) {
    int32_t v;
    std::memcpy(&v, gPool.base + off + field * 4, 4);
    return v;
}
void wr(int32_t off, int field, int32_t v) {
    std::memcpy(gPool.base + off + field * 4, &v, 4);
}
int32_t sizeOf(int32_t b) {
    return rd(b, 0);
}
int32_t nextOf(int32_t b) {
    return rd(b, 1);
}
int32_t prevOf(int32_t b) {
    return rd(b, 2);
}
void setSize(int32_t b, int32_t v) {
    wr(b, 0, v);
}
void setNext(int32_t b, int32_t v) {
    wr(b, 1, v);
}
void setPrev(int32_t b, int32_t v) {
    wr(b, 2, v);
}
// The guard's place follows from the size field, so setSize has to come before a write to the
// guard.
uint8_t& guardOf(int32_t b) {
    return gPool.base[b + sizeOf(b) - 1];
}

void unlinkBlock(int32_t& head, int32_t b) {
    int32_t n = nextOf(b), p = prevOf(b);
    if (p >= 0)
        setNext(p, n);
    else
        head = n;
    if (n >= 0) setPrev(n, p);
}

void pushHead(int32_t& head, int32_t b) {
    setPrev(b, -1);
    setNext(b, head);
    if (head >= 0) setPrev(head, b);
    head = b;
}

void computeSums() {
    int32_t f = 0, u = 0;
    for (int32_t b = gPool.freeHead; b >= 0; b = nextOf(b))
        f += sizeOf(b);
    bool broken = false;
    for (int32_t b = gPool.usedHead; b >= 0; b = nextOf(b)) {
        u += sizeOf(b);
        if (guardOf(b) != kGuardUsed) broken = true;
    }
    gPool.freeSum = f;
    gPool.usedSum = broken ? -1 : u;
}

// The block of a data pointer, or -1 when it cannot be one of ours.
int32_t blockOf(const void* p) {
    if (!gPool.base || !p) return -1;
    auto* q = static_cast<const uint8_t*>(p);
    if (q < gPool.base + kPoolHeaderSize || q >= gPool.base + gPool.total) return -1;
    int32_t b = static_cast<int32_t>(q - gPool.base) - kPoolHeaderSize;
    int32_t s = sizeOf(b);
    // This rules out impossible sizes but does not search the lists, so callers have to pass the
    // very pointer poolAlloc gave.
    if (s < kPoolOverhead || s > gPool.total - b) return -1;
    return b;
}

int32_t findBestFit(int32_t need) {
    int32_t best = -1;
    for (int32_t b = gPool.freeHead; b >= 0; b = nextOf(b)) {
        int32_t s = sizeOf(b);
        if (s >= need && (best < 0 || s < sizeOf(best))) best = b;
    }
    return best;
}

} // namespace

bool initMemoryPool(int32_t size) {
    if (gPool.base) return true;
    if (size < kPoolOverhead) return false;
    auto* mem = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size) + 4, 1));
    if (!mem) return false;
    gPool.base = mem;
    gPool.total = size;
    gPool.usedHead = -1;
    gPool.freeHead = -1;
    setSize(0, size);
    pushHead(gPool.freeHead, 0);
    guardOf(0) = kGuardFree;
    computeSums();
    return true;
}

void releaseMemoryPool() {
    std::free(gPool.base);
    PoolShortageHook hook = gPool.hook;
    gPool.base = nullptr;
    gPool.total = 0;
    gPool.freeHead = gPool.usedHead = -1;
    gPool.freeSum = gPool.usedSum = 0;
    gPool.requested.clear();
    gPool.hook = hook;
}

bool poolExists() {
    return gPool.base != nullptr;
}
int32_t poolTotalSize() {
    return gPool.total;
}
int32_t poolFreeSum() {
    return gPool.freeSum;
}
int32_t poolUsedSum() {
    return gPool.usedSum;
}
void setPoolShortageHook(PoolShortageHook hook) {
    gPool.hook = hook;
}

int poolFreeBlockCount() {
    int n = 0;
    if (gPool.base)
        for (int32_t b = gPool.freeHead; b >= 0; b = nextOf(b))
            ++n;
    return n;
}

void* poolAlloc(int32_t n) {
    if (!gPool.base || n <= 0 || n > gPool.total) return nullptr;
    int32_t need = n + kPoolOverhead;
    int32_t b = findBestFit(need);
    int attempts = 0;
    // A hook that returns true without raising attempts is called again while no block fits, so it
    // can free several blocks one by one. The loop ends at a fit or when attempts reaches 1.
    while (b < 0 && gPool.hook && attempts < 1) {
        int before = attempts;
        if (gPool.hook(&attempts))
            b = findBestFit(need);
        else if (attempts == before)
            ++attempts; // a hook that neither frees nor counts must not spin forever
    }
    if (b < 0) return nullptr;
    unlinkBlock(gPool.freeHead, b);
    int32_t s = sizeOf(b);
    // For 100 bytes need is 113. A free block of 1000 leaves 887 as a new free block at b + 113;
    // one of 120 is too small to split and is handed out whole, so poolBlockSize gives 120 and
    // poolDataSize still 100.
    if (s >= need + kPoolHeaderSize) {
        int32_t rest = b + need;
        setSize(rest, s - need);
        guardOf(rest) = kGuardFree;
        pushHead(gPool.freeHead, rest);
        setSize(b, need);
    }
    guardOf(b) = kGuardUsed;
    pushHead(gPool.usedHead, b);
    gPool.requested[b] = n;
    computeSums();
    if (gPool.usedSum < 0 || gPool.freeSum + gPool.usedSum != gPool.total) return nullptr;
    return gPool.base + b + kPoolHeaderSize;
}

void* poolAllocZeroed(int32_t count, int32_t size) {
    if (count <= 0 || size <= 0 || count > INT32_MAX / size) return nullptr;
    void* p = poolAlloc(count * size);
    // Memory taken from a freed block still holds its old bytes; only a new pool is zero to begin
    // with.
    if (p) std::memset(p, 0, static_cast<size_t>(count) * static_cast<size_t>(size));
    return p;
}

void* poolFree(void* p) {
    int32_t b = blockOf(p);
    // Null, a pointer outside the pool and a block already marked 'f' end here with nothing
    // changed.
    if (b < 0 || guardOf(b) != kGuardUsed) return nullptr;
    guardOf(b) = kGuardFree;
    gPool.requested.erase(b);
    unlinkBlock(gPool.usedHead, b);
    pushHead(gPool.freeHead, b);
    // Merge with free neighbours until none is left beside it.
    for (bool merged = true; merged;) {
        // A merge changes links and sizes, so the walk stops and starts over from the head.
        // Freeing a 50-byte block at offset 100 between free blocks 0-99 and 150-199 takes two
        // merges and leaves one block of 200 at 0.
        merged = false;
        for (int32_t f = gPool.freeHead; f >= 0; f = nextOf(f)) {
            if (f == b) continue;
            if (f + sizeOf(f) == b) { // f ends where b starts
                unlinkBlock(gPool.freeHead, b);
                setSize(f, sizeOf(f) + sizeOf(b));
                b = f;
                merged = true;
                break;
            }
            if (b + sizeOf(b) == f) { // f starts where b ends
                unlinkBlock(gPool.freeHead, f);
                setSize(b, sizeOf(b) + sizeOf(f));
                merged = true;
                break;
            }
        }
    }
    guardOf(b) = kGuardFree;
    computeSums();
    return nullptr;
}

int32_t poolBlockSize(const void* p) {
    int32_t b = blockOf(p);
    return b < 0 ? 0 : sizeOf(b);
}

int32_t poolDataSize(const void* p) {
    int32_t b = blockOf(p);
    if (b < 0 || guardOf(b) != kGuardUsed) return 0;
    auto it = gPool.requested.find(b);
    return it == gPool.requested.end() ? 0 : it->second;
}

bool isPoolBlockIntact(const void* p) {
    int32_t b = blockOf(p);
    return b >= 0 && guardOf(b) == kGuardUsed;
}

bool checkPool() {
    if (!gPool.base) return true;
    // The lists are walked again, so a guard overwritten since the last allocation is found, and
    // poolFreeSum and poolUsedSum are refreshed.
    computeSums();
    return gPool.usedSum >= 0 && gPool.freeSum + gPool.usedSum == gPool.total;
}
