#pragma once
// Sprite animation over the map view: up to 50 sprites, each following a script of steps, paced by a
// fixed tick; the flight of a shot and the impact explosion are built on it.
#include <cstdint>

#include "platform/gfx/gfx.h"

#pragma pack(push, 1)
struct SpriteStep {
    int16_t frame; // 9999 or more ends the script
    int16_t delay; // ticks until the next step
    int16_t dx, dy;
    int16_t next; // -1: last
    int32_t xScale, yScale;
    int32_t angle; // tenths of a degree
};
#pragma pack(pop)

struct SpriteRec {
    int16_t animation;
    int16_t baseX, baseY;
    SpriteStep* script;
    int16_t step;  // -9999 before the first tick, -1 after the last step
    int16_t frame; // -1 reload the step; 9999 and above: nothing shown
    int16_t drawX, drawY;
    int32_t xScale, yScale, angle;
    const GfxPane* pane;
    int16_t box[4], clipped[4];
    uint8_t inUse;
    uint8_t scriptOwned;
    GfxShape shape;
    void* shapeBlock; // the loaded file when the sprite owns it
    uint8_t shapeOwned;
    int32_t cacheSlot; // the block cache slot kept locked while the sprite runs, -1 none
};

inline constexpr int kSpriteSlots = 50;
extern SpriteRec gSprites[kSpriteSlots];
extern int16_t gImpactSound; // the sound the next impact plays instead of its default; 0 none

int startSprite(const GfxPane* pane, int x, int y, int animation, SpriteStep* script, int startDelay,
                int layer, const char* fileName, const GfxShape* shape);
void stopSprite(int slot);
void stopAllSprites();
void handOverSpriteScripts(int slot);
// A pool script of n steps: frame first + i, the delay and scales, no offset, angle 0.
SpriteStep* makeFrameScript(int firstFrame, int delay, int n, int32_t xScale, int32_t yScale);
void freeSpriteScript(SpriteStep* script);
void runSpriteAnimation();
bool animationActive();
int runningSpriteCount();
void resetAnimationClock();
void pauseAnimation();
void resumeAnimation();
int64_t animationTicks(); // ticks counted since the last reset

// x0 or y0 negative: (-shooter, -target) unit indexes in place of hexes.
void animateShot(int x0, int y0, int x1, int y1, bool exact, int impactCode, int weapon);
// 0 nothing to show, 1 impact only, 2 a flight was started; *endX, *endY the end pixel.
int animateProjectile(int x0, int y0, int x1, int y1, bool exact, int impactCode, int weapon, int* endX,
                      int* endY);
void animateImpact(int px, int py, int code, int n, int radius, bool wait);

// Called before every tick is drawn (tests watch the queue through it).
using SpriteTickHook = void (*)();
void setSpriteTickHook(SpriteTickHook hook);
