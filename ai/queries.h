#pragma once
// Small queries the computer player's turn, movement and deployment share, and that the battle
// panels and the retreat rules call too.
#include <bit>
#include <cstdint>
#include <cstring>

// The nearest enemy unit found by the last countSeenEnemies; -1 after nearestEnemyRange.
extern int16_t gNearestSeenEnemy;

// Calls visit(b) for every b below end whose byte in the line-of-sight row is not zero, in
// increasing order. Most of a row is zero: the searches over a row read eight bytes as one word and
// visit only the bytes of it that are not zero (visit must not write the row).
template <class Visit> inline void forEachSeen(const uint8_t* row, int end, Visit&& visit) {
    int b = 0;
    for (; b + 8 <= end; b += 8) {
        uint64_t word;
        std::memcpy(&word, row + b, sizeof word);
        while (word != 0) {
            // The lowest byte not zero: the word holds the row's bytes in little-endian order.
            const int k = std::countr_zero(word) / 8;
            visit(b + k);
            word &= ~(uint64_t{0xFF} << (8 * k));
        }
    }
    for (; b < end; ++b)
        if (row[b] != 0) visit(b);
}
static_assert(std::endian::native == std::endian::little);

// The enemy units (of another side than the unit's map object) that the unit sees, on the map and
// Routed or better; the nearest becomes gNearestSeenEnemy (unchanged when none is seen).
int16_t countSeenEnemies(int16_t unit);
// Range in hexes to the nearest enemy unit in use, on the ground and Ready or Pinned, hidden or
// not: the computer always knows where the enemy stands. 999 when there is none.
int16_t nearestEnemyRange(int16_t unit);
// nearestEnemyRange without its write of gNearestSeenEnemy, for a caller that measures later what
// it noted earlier.
int16_t nearestEnemyRangeLeavingSeen(int16_t unit);
// As nearestEnemyRange, but enemies whose map object is hidden do not count; 999 when none.
uint16_t nearestVisibleEnemyRange(int16_t unit);
// Both of the above from one walk over the units (gNearestSeenEnemy -1 after it, as after either).
void nearestEnemyRanges(int16_t unit, int16_t& near, uint16_t& visible);

enum : int16_t {
    kNoObjectiveNow = 222,  // no objective, or not yet for this unit
    kFlyToAdvanceHex = 223, // a helicopter heads for its advance hex
};
// The objective (0..20) a computer unit heads for, or kNoObjectiveNow / kFlyToAdvanceHex; may move
// or clear the unit's advance hex.
int16_t nearestObjective(int16_t unit);

// A marker the turn and deployment call with a step code; nothing depends on it.
void traceCheckpoint(int16_t step);
