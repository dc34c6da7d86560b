#pragma once
// The memory pool: one heap block, handed out best-fit with a header and a guard byte per block.
// Every file loaded whole (shapes, pictures, fonts, order-of-battle files) lives here.
#include <cstddef>
#include <cstdint>

// Called when an allocation finds no block; returns true when it freed something.
using PoolShortageHook = bool (*)(int* attempts);

bool initMemoryPool(int32_t size);
void releaseMemoryPool();
bool poolExists();
int32_t poolTotalSize();
void* poolAlloc(int32_t n);
void* poolAllocZeroed(int32_t count, int32_t size);
void* poolFree(void* p); // always null, for storing back
int32_t poolBlockSize(const void* p);
// The data bytes asked for when the block was allocated (a loaded file's size); 0 for null.
int32_t poolDataSize(const void* p);
bool isPoolBlockIntact(const void* p);
bool checkPool();
void setPoolShortageHook(PoolShortageHook hook);

// Sums of the free and used lists as last computed (used is -1 when a guard was broken).
int32_t poolFreeSum();
int32_t poolUsedSum();
int poolFreeBlockCount();

inline constexpr int32_t kPoolHeaderSize = 12;
inline constexpr int32_t kPoolOverhead = kPoolHeaderSize + 1; // header and guard
