#pragma once
// Fire missions on hexes: response times, the bombardment pass of a side, one mission shot,
// minelet and cluster deliveries.
#include <cstdint>

constexpr int kFastArtImpactSlots = 50;
struct FastArtImpact {
    int16_t x, y;
    int16_t code;
    uint8_t sprites;
    uint8_t spread;
};
// Impacts of one fast-artillery volley waiting to be shown together; the count stops at 49.
extern FastArtImpact gFastArtImpacts[kFastArtImpactSlots];
extern int16_t gFastArtImpactCount;
extern int16_t gLastImpactX, gLastImpactY; // the hex of the last shell of any bombardment
extern int16_t gAimX, gAimY;               // the aim hex after the first scatter of a mission shot
extern uint8_t gAreaFireMode;              // the caller resolves an order 1004

// Mission delay in sixths of a turn; adjust 1 when an existing mission only moves to a new hex.
int16_t artilleryResponseTime(int16_t firer, int16_t spotter, int32_t adjust);
void landBombardments(int16_t side);
void resolveIndirectFireMission(int16_t firer, int16_t slot, int16_t x, int16_t y);
void fireMinelets(int16_t firer, int16_t slot, int16_t x, int16_t y);
bool isPriorityTarget(int16_t side, int16_t x, int16_t y);
void offMapShotOrigin(int16_t unit, int16_t* x, int16_t* y);
// Shell picture of a weapon for the flight animation.
int16_t shellShapeCode(int16_t weapon);
