/*
 * Plays scripted sprites over the map and builds a shot's flight and explosion from them.
 * startSprite fills a record in gSprites and enters its slot in two sorted lists, sQueue by ticks
 * left and sOrder by layer. runSpriteAnimation then blocks until no sprite runs: on each tick it
 * moves due scripts on, redraws over a saved copy of the map and stops sprites whose scripts have
 * ended. animateShot plays the flight that animateProjectile set up, then calls animateImpact at
 * the same end pixel. A script belongs to the caller until handOverSpriteScripts passes it to its
 * sprite.
 */
#include "mapview/sprites.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "mapview/mapdraw.h"
#include "mapview/maphooks.h"
#include "mapview/mapview.h"
#include "platform/win/clock.h"
#include "shell/blockcache.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/layout.h"
#include "shell/pool.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

SpriteRec gSprites[kSpriteSlots];
int16_t gImpactSound = 0;

namespace {

struct QueueEntry {
    // Ticks left until the sprite's next step, counted down while it waits rather than held as an
    // absolute time.
    int32_t ticks;
    int16_t slot;
};
struct OrderEntry {
    int16_t layer;
    int16_t slot;
};

// Sorted by ticks, smallest first. A running sprite has one entry here, except during a tick in
// which it is due: it is taken out before the drawing and put back afterwards.
QueueEntry sQueue[kSpriteSlots];
int sQueueLen = 0;
// Sorted by layer, lowest first, so higher layers are drawn later and cover lower ones.
OrderEntry sOrder[kSpriteSlots];
int sOrderLen = 0;
// Equals the number of gSprites records with inUse set; startSprite and stopSprite change both
// together, and the run loop ends on it.
int sRunning = 0;
bool sPauseRequested = false, sPaused = false;
int64_t sTicks = 0;
SpriteTickHook sTickHook = nullptr;

// Inserts after every entry with a smaller key and before the first with as large or larger.
template <typename E, typename K> void insertSorted(E* list, int* len, E e, K key) {
    int lo = 0, hi = *len;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (key(list[mid]) < key(e))
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int i = *len; i > lo; --i)
        list[i] = list[i - 1];
    list[lo] = e;
    ++*len;
}

// Closes the gap in place and keeps the order of the rest, so the list stays sorted. A slot that
// is not listed changes nothing.
template <typename E> void removeSlot(E* list, int* len, int slot) {
    int w = 0;
    for (int i = 0; i < *len; ++i)
        if (list[i].slot != slot) list[w++] = list[i];
    *len = w;
}

void queueSprite(int slot, int ticks) {
    insertSorted(sQueue, &sQueueLen, QueueEntry{ticks, static_cast<int16_t>(slot)},
                 [](const QueueEntry& e) { return e.ticks; });
}

// The step is tested first because a negative one must not index the script.
bool scriptEnded(const SpriteRec& s) {
    return s.step < 0 || !s.script || s.script[s.step].frame >= 9999;
}

// Copies the current step into the record. The drawing position is the sprite's base plus the
// step's offset, so a script can be written without knowing where it will play.
void loadStep(SpriteRec& s) {
    if (s.step < 0 || !s.script) {
        s.frame = 9999;
        return;
    }
    const SpriteStep& st = s.script[s.step];
    s.frame = st.frame;
    s.drawX = static_cast<int16_t>(s.baseX + st.dx);
    s.drawY = static_cast<int16_t>(s.baseY + st.dy);
    s.xScale = st.xScale;
    s.yScale = st.yScale;
    s.angle = st.angle;
    int w = 0, h = 0;
    if (s.frame < 9999 && gfxFrameDims(s.shape, s.frame, &w, &h)) {
        s.box[0] = s.drawX;
        s.box[1] = s.drawY;
        s.box[2] = static_cast<int16_t>(s.drawX + w);
        s.box[3] = static_cast<int16_t>(s.drawY + h);
        std::memcpy(s.clipped, s.box, sizeof s.box);
    }
}

void drawSprites() {
    for (int i = 0; i < sOrderLen; ++i) {
        SpriteRec& s = gSprites[sOrder[i].slot];
        if (!s.inUse || s.step == -9999) continue;
        // The run loop sets frame to -1 when it moves a sprite on; sprites that were not due keep
        // the values already loaded.
        if (s.frame == -1) loadStep(s);
        if (s.frame < 0 || s.frame >= 9999 || !s.pane) continue;
        gfxDrawFrameEx(s.pane, s.shape, s.frame, s.drawX, s.drawY, s.xScale, s.yScale, s.angle,
                       GFX_DRAW_PLAIN);
    }
}

// Another running sprite still drawing from the cache slot.
bool cacheSlotInUse(int32_t slot, int except) {
    for (int i = 0; i < kSpriteSlots; ++i)
        if (i != except && gSprites[i].inUse && gSprites[i].cacheSlot == slot) return true;
    return false;
}

// Whole degrees from 0 to 359, growing from the positive x axis towards positive y: dx 0 with dy
// -5 gives -90, then 270. The wrap at the end is for angles such as 359.7, which round to 360 and
// must become 0.
int pixelBearing(int x0, int y0, int x1, int y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return 0;
    double a = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
    if (a < 0) a += 360.0;
    int b = static_cast<int>(a + 0.5);
    return b >= 360 ? b - 360 : b;
}

const WeaponRec* weaponOf(int slot) {
    return (slot >= 0 && slot < tqz::kWeaponSlots) ? &gWeapon[slot] : nullptr;
}

} // namespace

void setSpriteTickHook(SpriteTickHook hook) {
    sTickHook = hook;
}

// Returns the slot, or -1 when output is off, the script is null, all slots are taken or the shape
// file cannot be read. On -1 the script still belongs to the caller, who has to free it. A shape
// passed in is borrowed and must outlast the sprite; one loaded here is freed by stopSprite.
int startSprite(const GfxPane* pane, int x, int y, int animation, SpriteStep* script, int startDelay,
                int layer, const char* fileName, const GfxShape* shape) {
    pauseAnimation();
    if (!gScreenOutputOn || !script) return -1;
    int slot = -1;
    for (int i = 0; i < kSpriteSlots; ++i)
        if (!gSprites[i].inUse) {
            slot = i;
            break;
        }
    if (slot < 0) return -1;
    SpriteRec& s = gSprites[slot];
    s = SpriteRec{};
    // The cleared record would hold 0, which counts as a real cache slot, so -1 has to be set
    // explicitly.
    s.cacheSlot = -1;
    s.animation = static_cast<int16_t>(animation);
    s.baseX = static_cast<int16_t>(x);
    s.baseY = static_cast<int16_t>(y);
    s.script = script;
    s.step = -9999;
    s.frame = -1;
    s.pane = pane;
    if (shape && shape->data) {
        s.shape = *shape;
    } else {
        char name[64];
        if (!fileName) {
            std::snprintf(name, sizeof name, "game data/Graphics/anim%4.4d.shp", animation);
            fileName = name;
        }
        void* block = readShapeFile(fileName);
        if (!block) return -1;
        s.shapeBlock = block;
        s.shape = shapeOfBlock(block);
        s.shapeOwned = 1;
    }
    // Set after the shape is ready, so the early return above leaves the slot free.
    s.inUse = 1;
    ++sRunning;
    queueSprite(slot, startDelay);
    insertSorted(sOrder, &sOrderLen, OrderEntry{static_cast<int16_t>(layer), static_cast<int16_t>(slot)},
                 [](const OrderEntry& e) { return e.layer; });
    return slot;
}

// Stopping an idle slot does nothing, so callers need not check first. The shape and script are
// freed only where the sprite owns them.
void stopSprite(int slot) {
    if (slot < 0 || slot >= kSpriteSlots) return;
    SpriteRec& s = gSprites[slot];
    if (!s.inUse) return;
    if (s.shapeOwned && s.shapeBlock) poolFree(s.shapeBlock);
    if (s.scriptOwned && s.script) freeSpriteScript(s.script);
    // Kept aside because the record is cleared before the lock is dealt with. The cached block is
    // unlocked once no other running sprite draws from it.
    const int32_t cacheSlot = s.cacheSlot;
    s.inUse = 0;
    s.shapeBlock = nullptr;
    s.script = nullptr;
    s.cacheSlot = -1;
    --sRunning;
    removeSlot(sQueue, &sQueueLen, slot);
    removeSlot(sOrder, &sOrderLen, slot);
    if (cacheSlot >= 0 && !cacheSlotInUse(cacheSlot, slot)) unlockCachedBlock(cacheSlot);
}

void stopAllSprites() {
    pauseAnimation();
    for (int i = 0; i < kSpriteSlots; ++i)
        stopSprite(i);
}

// A negative slot marks all running sprites. From then on stopSprite frees their scripts, so a
// script must come from the pool and must not be shared by two sprites.
void handOverSpriteScripts(int slot) {
    for (int i = 0; i < kSpriteSlots; ++i)
        if (gSprites[i].inUse && (slot < 0 || slot == i)) gSprites[i].scriptOwned = 1;
}

// The steps are chained by next: first frame 15 and n 3 give frames 15, 16, 17 with next 1, 2, -1.
// Returns null for n outside 1 to 10000 or when the pool has no room.
SpriteStep* makeFrameScript(int firstFrame, int delay, int n, int32_t xScale, int32_t yScale) {
    if (n <= 0 || n > 10000) return nullptr;
    auto* s = static_cast<SpriteStep*>(poolAlloc(static_cast<int32_t>(sizeof(SpriteStep) * n)));
    if (!s) return nullptr;
    for (int i = 0; i < n; ++i) {
        s[i].frame = static_cast<int16_t>(firstFrame + i);
        s[i].delay = static_cast<int16_t>(delay);
        s[i].dx = s[i].dy = 0;
        s[i].next = static_cast<int16_t>(i + 1 < n ? i + 1 : -1);
        s[i].xScale = xScale;
        s[i].yScale = yScale;
        s[i].angle = 0;
    }
    return s;
}

void freeSpriteScript(SpriteStep* script) {
    if (script) poolFree(script);
}

bool animationActive() {
    return sRunning > 0;
}
int runningSpriteCount() {
    return sRunning;
}
void resetAnimationClock() {
    sTicks = 0;
}
void pauseAnimation() {
    sPauseRequested = true;
}
void resumeAnimation() {
    sPauseRequested = false;
}
int64_t animationTicks() {
    return sTicks;
}

// Returns when the last sprite has stopped. On a quit request it stops them all itself, so callers
// looping on animationActive come out as well.
void runSpriteAnimation() {
    if (sRunning <= 0) return;
    const GfxPane* map = paneFor(gMapPane);
    int bgSurface = map ? gfxCreateSurface(gScreenWidth, gScreenHeight) : 0;
    // The copy has the same rectangle as the map pane, so both are addressed with the same
    // coordinates.
    GfxPane* bg = bgSurface ? gfxCreatePane(bgSurface, map->x0, map->y0, map->x1, map->y1) : nullptr;
    if (bg) gfxCopyPane(map, 0, 0, bg, 0, 0, -1);
    const int64_t freq = winQueryPerformanceFrequency();
    const bool counter = freq > 0;
    const int32_t delayMs = gSettings.graphDelay > 0 ? gSettings.graphDelay : 1;
    // The tick in clock units: a counter of 10000000 per second and a delay of 20 ms give 200000.
    // Without a counter the clock runs in milliseconds and the delay is used as it is.
    const int64_t tick = counter ? freq * delayMs / 1000 : delayMs;
    auto now = [&]() -> int64_t {
        return counter ? winQueryPerformanceCounter() : int64_t(winTimeGetTime());
    };
    int64_t next = now();
    while (sRunning > 0) {
        if (shellQuitRequested()) {
            stopAllSprites();
            break;
        }
        if (now() < next) {
            winSleep(1);
            continue;
        }
        ++sTicks;
        sPaused = sPauseRequested;
        // The front entry is due on every tick; the others when their ticks have run down.
        int due = sQueueLen > 0 ? 1 : 0;
        // Queue ticks 1, 1, 3 make two sprites due and leave the third at 2; ticks 4, 6 make the
        // first due and leave the second at 5.
        while (due < sQueueLen && sQueue[due].ticks <= 1)
            ++due;
        // The slots are copied out first because each removal below shifts the queue.
        int16_t dueSlots[kSpriteSlots];
        for (int i = 0; i < due; ++i)
            dueSlots[i] = sQueue[i].slot;
        for (int i = due; i < sQueueLen; ++i)
            --sQueue[i].ticks;
        for (int i = 0; i < due; ++i)
            removeSlot(sQueue, &sQueueLen, dueSlots[i]);
        // Wipes the sprites of the previous tick before the new positions are drawn.
        if (bg && map) gfxCopyPane(bg, 0, 0, map, 0, 0, -1);
        for (int i = 0; i < due; ++i) {
            SpriteRec& s = gSprites[dueSlots[i]];
            // The first due tick shows step 0; later ones follow the next link of the step just
            // shown.
            if (s.step == -9999)
                s.step = 0;
            else if (s.step >= 0 && s.script)
                s.step = s.script[s.step].next;
            s.frame = -1;
        }
        if (sTickHook) sTickHook();
        drawSprites();
        // Done after drawing, since the delay used is that of the step now on screen. A sprite
        // that reached its end step has drawn nothing this tick and is stopped here.
        for (int i = 0; i < due; ++i) {
            SpriteRec& s = gSprites[dueSlots[i]];
            if (scriptEnded(s))
                stopSprite(dueSlots[i]);
            else
                queueSprite(dueSlots[i], s.script[s.step].delay);
        }
        shellServiceMessages();
        presentBackBuffer();
        next += tick;
        const int64_t t = now();
        // After a stall the missed ticks are dropped instead of played in a rush: next 100, tick
        // 20 and a clock at 150 continue at 170.
        if (next < t) next = t + tick;
    }
    if (bg && map) gfxCopyPane(bg, 0, 0, map, 0, 0, -1);
    if (bg) gfxDestroyPane(bg);
    if (bgSurface) gfxDestroySurface(bgSurface);
}

namespace {
// Spreads the units of a stack down the hex. With W 39 and three units the offsets are 10, 20 and
// 30; a lone unit gets 20, the middle.
bool unitHexPixel(int unit, int* x, int* y) {
    if (unit < 0 || unit >= gUnitCount || unit >= tqz::kMaxUnits) return false;
    const LocRec& l = gLoc[unit];
    const int W = hexColumnStep();
    hexToViewPixel(l.x - gViewX, l.y - gViewY, x, y);
    const int place = l.stackPlace, count = l.stackCount < 1 ? 1 : l.stackCount;
    *x += (W + 1) / 2;
    *y += (W + 1) * (place + 1) / (count + 1);
    return true;
}
bool hexPixel(int hx, int hy, int* x, int* y) {
    if (hx < 0 || hy < 0 || hx >= gMaxX || hy >= gMaxY) return false;
    const int W = hexColumnStep();
    hexToViewPixel(hx - gViewX, hy - gViewY, x, y);
    *x += (W + 1) / 2;
    *y += (W + 1) / 2;
    return true;
}
} // namespace

// Starts the sprites but does not run them; the caller does that on result 2.
int animateProjectile(int x0, int y0, int x1, int y1, bool exact, int impactCode, int weapon, int* endX,
                      int* endY) {
    if (gPref[PREF_ANIMATION] != 1) return 0;
    const WeaponRec* w = weaponOf(weapon);
    const int kind = w ? w->kind : 0;
    int frame = 0, perStep = gSettings.defaultSpeed, ticksPerStep = gSettings.defaultShotDelay, sprites = 1;
    if (isGuidedWeaponKind(kind)) {
        frame = 2;
        perStep = gSettings.missilesSpeed;
        ticksPerStep = gSettings.defaultShotDelay;
        // The extra speed adds up: kinds 12 and 16 gain 7 path points per step, kind 17 gains 3.
        if (kind == 12 || kind == 16 || kind == 17) perStep += 3;
        if (kind == 12 || kind == 16) perStep += 4;
    } else if (impactCode == 1561) {
        frame = 1;
        // The three sprites follow the same path. With a delay of 3 they show step 0 together,
        // then the queue's rule that the front entry is due moves one per tick, so they trail each
        // other.
        sprites = 3;
        perStep = gSettings.mgSpeed;
        ticksPerStep = gSettings.mgShotDelay;
    }
    // perStep divides the path length below, so it must not be 0.
    if (perStep < 1) perStep = 1;
    int sx = 0, sy = 0, ex = 0, ey = 0;
    if (x0 < 0 || y0 < 0) {
        if (!unitHexPixel(-x0, &sx, &sy) || !unitHexPixel(-y0, &ex, &ey)) return 0;
    } else {
        if (!hexPixel(x0, y0, &sx, &sy) || !hexPixel(x1, y1, &ex, &ey)) return 0;
    }
    // An inexact shot ends off centre, each axis shifted by W/2 less its own draw: W 40 and a draw
    // of 5 move it 15 pixels.
    if (!exact) {
        const int W = hexColumnStep();
        const int16_t scatterX = randomBelow(static_cast<int16_t>(W));
        ex += W / 2 - scatterX;
        const int16_t scatterY = randomBelow(static_cast<int16_t>(W));
        ey += W / 2 - scatterY;
    }
    // Reported after the scatter, so the explosion appears where the flight ends, and before the
    // same-hex return, whose result 1 also needs it.
    if (endX) *endX = ex;
    if (endY) *endY = ey;
    const bool sameHex = (x0 < 0 || y0 < 0) ? (gLoc[-x0].x == gLoc[-y0].x && gLoc[-x0].y == gLoc[-y0].y)
                                            : (x0 == x1 && y0 == y1);
    if (sameHex) return 1;
    // Traced from the end back to the start, so the flight reads gShotPath from high indexes to
    // low.
    const int steps = traceShotPath(static_cast<int16_t>(ex), static_cast<int16_t>(ey),
                                    static_cast<int16_t>(sx), static_cast<int16_t>(sy), 0);
    const int points = steps < 639 ? steps : 639;
    const GfxPane* map = paneFor(gMapPane);
    if (!map) return 0;
    const int pw = map->x1 - map->x0 + 1, ph = map->y1 - map->y0 + 1;
    int last = -1;
    // Finds the point nearest the shooter that lies inside the pane; the flight begins there. With
    // no point visible the result is 0, and animateShot shows no impact either.
    for (int i = points - 1; i >= 0; --i) {
        const ShotPoint& p = gShotPath[i];
        if (p.x >= 0 && p.y >= 0 && p.x < pw && p.y < ph) {
            last = i;
            break;
        }
    }
    if (last < 0) return 0;
    const int angle = pixelBearing(sx, sy, ex, ey) * 10;
    // With last 100 and perStep 8, n is 13: twelve steps at points 100, 92 and so on down to 12,
    // then the end step.
    const int n = last / perStep + 1;
    SpriteStep* scripts[3] = {};
    for (int k = 0; k < sprites; ++k) {
        scripts[k] = makeFrameScript(0, ticksPerStep, n, gSpriteScale, gSpriteScale);
        if (!scripts[k]) {
            // Nothing has been started yet, so the scripts already made are freed here; result 1
            // still lets the impact play.
            for (int j = 0; j < k; ++j)
                freeSpriteScript(scripts[j]);
            return 1;
        }
        for (int i = 0; i < n - 1; ++i) {
            const ShotPoint& p = gShotPath[last - i * perStep];
            scripts[k][i].frame = static_cast<int16_t>(frame);
            scripts[k][i].angle = angle;
            scripts[k][i].dx = static_cast<int16_t>(p.x - sx);
            scripts[k][i].dy = static_cast<int16_t>(p.y - sy);
        }
        scripts[k][n - 1].frame = 9999;
    }
    // Sprites already running are played out first, so that the flight has the map to itself.
    while (animationActive())
        runSpriteAnimation();
    stopAllSprites();
    for (int k = 0; k < sprites; ++k)
        if (startSprite(map, sx, sy, 0, scripts[k], 0, 0, nullptr, nullptr) < 0) freeSpriteScript(scripts[k]);
    handOverSpriteScripts(-1);
    return 2;
}

// The recordShot hook is called whatever animateProjectile returned, provided the animation
// preference is 1.
void animateShot(int x0, int y0, int x1, int y1, bool exact, int impactCode, int weapon) {
    if (gPref[PREF_ANIMATION] != 1) return;
    int ex = 0, ey = 0;
    const int r = animateProjectile(x0, y0, x1, y1, exact, impactCode, weapon, &ex, &ey);
    if (gMapHooks.recordShot)
        gMapHooks.recordShot(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                             static_cast<int16_t>(y1), exact ? 1 : 0, static_cast<int16_t>(impactCode),
                             static_cast<int16_t>(weapon));
    if (r == 2) {
        resetAnimationClock();
        resumeAnimation();
        while (animationActive())
            runSpriteAnimation();
    }
    if (r != 1 && r != 2) return;
    const WeaponRec* w = weaponOf(weapon);
    const int warhead = w ? w->warheadSize : 5;
    const int heKill = w ? w->heKill : 1;
    const int kind = w ? w->kind : 0;
    if (heKill >= 3 * warhead && warhead > 1 && !isGuidedWeaponKind(kind))
        animateImpact(ex, ey, impactCode, 4, 1, true);
    else
        animateImpact(ex, ey, impactCode, 1, 0, true);
}

// The code holds the shape set in its hundreds and the first frame in the rest: 1561 is set 15
// from frame 61. As the last step ends the script, 14 steps show 13 frames, here 61 to 73.
void animateImpact(int px, int py, int code, int n, int radius, bool wait) {
    if (gPref[PREF_ANIMATION] != 1 || code < 0) return;
    if (n > 9) n = 9;
    const int set = code / 100;
    GfxShape shape;
    if (!spriteShapeSet(set, &shape)) return;
    const int32_t cacheSlot = gIconGroup >= 0 ? gIconGroup + set : -1;
    if (cacheSlot >= 0) lockCachedBlock(cacheSlot);
    const int first = code % 100;
    const bool big = code == 6415;
    const int steps = big ? 31 : 14;
    const int defaultSound = code == 1526 ? 4 : code == 1561 ? 9 : 2;
    if (wait) {
        playSoundEffect(gImpactSound != 0 ? gImpactSound : defaultSound);
        stopAllSprites();
        // Stopping the last sprite that used this slot unlocks it, so the lock is taken again
        // before new sprites depend on it.
        if (cacheSlot >= 0) lockCachedBlock(cacheSlot);
    } else if (gImpactSound == 0) {
        // Nothing is played without wait; the sound is left for a later waiting impact, unless one
        // is already set.
        gImpactSound = static_cast<int16_t>(defaultSound);
    }
    const GfxPane* map = paneFor(gMapPane);
    const int W = hexColumnStep();
    // Half the width of the scatter square: with W 40, radius 1 gives 20 and radius 2 gives 60.
    const int s = radius > 0 ? (radius - 1) * W + W / 2 : 0;
    const int multi = big ? 1 : gSettings.shellExpDelayMulti;
    int delay = 1;
    for (int k = 0; k < n; ++k) {
        SpriteStep* script = makeFrameScript(first, delay, steps, gSpriteScale, gSpriteScale);
        if (!script) continue;
        script[steps - 1].frame = 9999;
        int x = px, y = py, startDelay = 0;
        if (n > 1) {
            const int16_t offX = randomBelow(static_cast<int16_t>(2 * s));
            x = px + offX - s;
            const int16_t offY = randomBelow(static_cast<int16_t>(2 * s));
            y = py + offY - s;
            startDelay = multi;
            // Takes effect from the next script on, as this one is already built: four explosions
            // with multi 3 have step delays 1, 3, 3, 3.
            delay = multi;
        }
        const int slot = startSprite(map, x, y, 0, script, startDelay, 0, nullptr, &shape);
        if (slot < 0) {
            freeSpriteScript(script);
            continue;
        }
        // Set after the start because startSprite resets it to -1. It makes stopSprite release the
        // lock with the last sprite.
        gSprites[slot].cacheSlot = cacheSlot;
    }
    handOverSpriteScripts(-1);
    if (wait) {
        resetAnimationClock();
        resumeAnimation();
        while (animationActive())
            runSpriteAnimation();
    }
    // Sprites still running after a call without wait keep the block locked.
    if (cacheSlot >= 0 && !cacheSlotInUse(cacheSlot, -1)) unlockCachedBlock(cacheSlot);
}
