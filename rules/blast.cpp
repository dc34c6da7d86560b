/*
 * Works out what an explosion does to the units near it. A landing round gets its radius, kill and
 * warhead from radiusOf; applyBlastToHex then walks the unit table through firstUnitInBox and
 * takes each unit found down a soft or an armoured path of rolls. An exploding carrier has a fixed
 * reach of 4 hexes and shorter odds tables in blastUnitsAroundHex. Suppression and hits go out
 * through gIndirectRules, circles and waits through gIndirectHooks. The rolls are drawn in
 * sequence, so moving, adding or skipping a draw changes the results that follow it.
 */
#include "rules/blast.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rules/hooks_indirect.h"
#include "rules/indirect_util.h"
#include "rules/morale.h"
#include "rules/weapon_choice.h"
#include "shell/settings.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/unit_classes.h"

using namespace indirect;

namespace {
// Tested on the impact hex, where it weakens HE. The cover masks below are tested on the hex of
// the unit being hit, so water counts twice: it dampens a round landing in it and shields a unit
// standing in it.
constexpr uint32_t kSoftGround =
    kTerMud | kTerSwamp | kTerWater | kTerSnowdrifts | kTerStream | kTerSoftSand | kTerVolcanicSand;
constexpr uint32_t kHardCover = kTerRough | kTerStoneBuilding | kTerWater | kTerImpassable;
constexpr uint32_t kLightCover = kTerTrees | kTerWoodBuilding | kTerHole | kTerHedgerow;

bool isSupportFireClass(int c) {
    return c == 4 || c == 7 || c == 144 || c == 149 || c == 176 || c == 177 || c == 193 || c == 194 ||
           c == 254;
}
bool isFootOrTeam(int16_t v) {
    const int fam = gClassFamily[gUnit[v].unitClass];
    return fam == kFamilyInfantry || fam == kFamilySupport;
}
bool circlesOn() {
    return gSettings.showBlastCircles != 0;
}
void bigCircle(int16_t x, int16_t y, int16_t r) {
    if (!circlesOn()) return;
    gIndirectHooks.drawHexCircle(x, y, r, 11);
    gIndirectHooks.updatePane(5);
    gIndirectHooks.wait(1000);
}
// A hidden unit gets no circle, since one would show the player where it stands.
void unitCircle(int16_t v) {
    if (!circlesOn() || gLoc[v].hidden) return;
    gIndirectHooks.drawHexCircle(gLoc[v].x, gLoc[v].y, 0, 14);
}
// A higher threshold makes success rarer, so 80 is a harder roll than 66. Callers use it both for
// hitting (true is bad for the unit) and for losing the hit (true is good for it).
bool roll99Above(int threshold) {
    const int16_t r = randomBelow(99);
    return r > threshold;
}

// One unsigned comparison tests both ends of an axis. With loX 5 and spanX 4, x = 9 gives 4 and
// passes, while x = 3 gives -2, which becomes a huge unsigned number and fails. A negative span
// would become huge in the same way and let nearly everything in, hence the rule that spans are 0
// or more.
bool placeInBox(const LocRec& l, const BlastBox& b) {
    return static_cast<uint32_t>(l.x - b.loX) <= static_cast<uint32_t>(b.spanX) &&
           static_cast<uint32_t>(l.y - b.loY) <= static_cast<uint32_t>(b.spanY);
}
#if defined(__SSE2__)
// The places of units i..i+3 as eight 16-bit lanes, x then y of each.
__m128i fourPlaces(int i) {
    // Each place travels as one 32-bit word. The first unpacks pair i with i+1 and i+2 with i+3,
    // the last joins the pairs, so the lanes stay in unit order; firstUnitInBox needs that to turn
    // a bit number back into a unit.
    const auto place = [](int k) { return _mm_cvtsi32_si128(static_cast<int>(hexWordOf(gLoc[k]))); };
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(place(i), place(i + 1)),
                              _mm_unpacklo_epi32(place(i + 2), place(i + 3)));
}
#endif
// What a blast reads of its firer, read once (the random draws between leave the units alone).
struct BlastFirer {
    // An invalid firer index leaves all three false, so such a round counts as ground fire without
    // a cluster order and skips the firer's distance rules.
    bool valid = false, air = false, clusterOrder = false;
};
BlastFirer blastFirer(int16_t F) {
    BlastFirer f;
    f.valid = validUnit(F);
    if (f.valid) {
        f.air = gUnit[F].airUnit != 0;
        f.clusterOrder = gUnit[F].order == kOrderCluster;
    }
    return f;
}
// On the early returns of 0 killOut and warheadOut are not written, so a caller must set them
// beforehand or ignore them when the radius is 0. Either pointer may be null.
int16_t radiusOf(const WeaponRec& w, const BlastFirer& f, int16_t F, int16_t ammo, int16_t x, int16_t y,
                 int16_t T, int16_t* killOut, int16_t* warheadOut) {
    const bool cluster = gMineletMode || f.clusterOrder;
    // These rounds leave before any random draw is taken, unlike HEAT below, which leaves after
    // one.
    if (ammo == kAmmoSabot || (ammo == kAmmoAP && !cluster) || w.kind == 15) return 0;
    int kill = killForAmmo(w, ammo);
    int warhead = w.warheadSize;
    if (ammo == kAmmoHE && !gMineletMode) {
        const BlockRec* b = blockAt(x, y);
        if (b && (b->terrainFlags & kSoftGround)) {
            // Soft ground always halves the kill value, but the warhead shrinks only when the roll
            // exceeds it, so a heavy warhead keeps its size more often than a light one.
            kill /= 2;
            const int16_t r = randomBelow(99);
            if (r > warhead) warhead /= 2;
        }
    }
    const int16_t r5 = randomBelow(5);
    // HEAT never blasts, but its radius roll is still taken (its soft-ground roll is HE's only).
    if (ammo == kAmmoHEAT) return 0;
    // The limits apply in this order, later ones overriding earlier ones. A warhead of 20 with a
    // roll of 3 gives 23 / 24 = 0, raised to 1 and then to 2 because the warhead is above 7; a
    // warhead of 50 with the same roll gives 53 / 24 = 2 directly. The warhead used here is the
    // one already halved by soft ground.
    int r = (r5 + warhead) / 24;
    if (r < 1) r = 1;
    if (r < 2 && warhead > 7) r = 2;
    if (warhead < 4 && !gMineletMode) r = 0;
    if (gMineletMode) r = std::max(r, f.air ? 2 : 1);
    if (f.clusterOrder) r = std::min(r, 2);
    if (w.kind == 12 || w.kind == 13 || w.kind == 20 || w.kind == 21) r = 0;
    if (f.valid && unitOnMap(F)) {
        const int cls = gUnit[F].unitClass;
        const int16_t d = hexDistance(gLoc[F].x, gLoc[F].y, x, y);
        if (isSupportFireClass(cls) && d > 1 && w.kind == 3 && r == 0 && (warhead == 1 || cls == 7)) r = 1;
        // A ground firer caught in its own radius has the blast cut by one hex: distance 2 and
        // radius 2 leaves radius 1. A firer on the impact hex with radius 0 comes to -1, which the
        // clamp in the return brings back to 0.
        if (T < kOrderBombard + 1 && !gMineletMode && !f.air && d <= r) r -= 1;
    }
    if (killOut) *killOut = static_cast<int16_t>(kill);
    if (warheadOut) *warheadOut = static_cast<int16_t>(warhead);
    return static_cast<int16_t>(std::max(r, 0));
}
} // namespace

int firstUnitInBox(int from, int stop, const BlastBox& b) {
    int i = from;
#if defined(__SSE2__)
    // Eight units a step: most units stand out of reach, and this reads their places alone. The box
    // lies inside the map, so a lane's 16-bit difference wraps into 0..span only for a place inside.
    const __m128i lo = _mm_set1_epi32(static_cast<int>(hexWord(b.loX, b.loY)));
    const __m128i span = _mm_set1_epi32(static_cast<int>(hexWord(b.spanX, b.spanY)));
    for (; i + 8 <= stop; i += 8) {
        // 0 in a lane within reach; the signed pack keeps 0 as 0 and anything else not 0.
        const __m128i a = _mm_subs_epu16(_mm_sub_epi16(fourPlaces(i), lo), span);
        const __m128i c = _mm_subs_epu16(_mm_sub_epi16(fourPlaces(i + 4), lo), span);
        const __m128i in = _mm_cmpeq_epi8(_mm_packs_epi16(a, c), _mm_setzero_si128());
        const auto m = static_cast<unsigned>(_mm_movemask_epi8(in)); // bits 2k, 2k + 1: x, y of unit i + k
        // Keeps bit 2k only where the x and y bits of unit i + k are both set. If only unit i + 3
        // is inside, bits 6 and 7 are set, bit 6 survives, and 6 / 2 gives back 3.
        const unsigned both = m & (m >> 1) & 0x5555u;
        if (both != 0) return i + std::countr_zero(both) / 2;
    }
#endif
    // Takes the last units that do not fill a group of eight, or the whole range where SSE2 is
    // absent.
    for (; i < stop; ++i)
        if (placeInBox(gLoc[i], b)) return i;
    return stop;
}

// Takes the same random draws as a real landing, so a call moves the generator on, and two calls
// with equal arguments can give different radii.
int16_t blastRadius(int16_t F, int16_t W, int16_t ammo, int16_t x, int16_t y, int16_t T, int16_t* killOut,
                    int16_t* warheadOut) {
    const WeaponRec* wp = fireWeapon(W);
    if (!wp) return 0;
    return radiusOf(*wp, blastFirer(F), F, ammo, x, y, T, killOut, warheadOut);
}

void applyBlastToHex(int16_t x, int16_t y, int16_t T, int16_t F, int16_t W, int16_t ammo) {
    const WeaponRec* wp = fireWeapon(W);
    if (!wp || !onGrid(x, y) || fireOffMapOrBorder(x, y)) return;
    int16_t kill = 0, warhead = 0;
    const BlastFirer firer = blastFirer(F);
    const int16_t r = radiusOf(*wp, firer, F, ammo, x, y, T, &kill, &warhead);
    // With no radius nothing is suppressed either, not even the target.
    if (r == 0) return;
    const bool airFirer = firer.air;
    const bool cluster = gMineletMode || firer.clusterOrder;
    const int kind = wp->kind;
    const bool targetIsUnit = validUnit(T);
    bigCircle(x, y, r);

    // More rows or columns away than the radius is out of the blast (no hex distance is below the
    // rows or the columns between two hexes), and so is the border ring: the box is the rest. Only the
    // target is suppressed wherever it stands, so the walk stops at it.
    const int hiX = std::min({x + r, gMaxX - 2, tqz::kMapCols - 1});
    const int hiY = std::min({y + r, gMaxY - 2, tqz::kMapRows - 1});
    BlastBox box;
    box.loX = static_cast<int16_t>(std::max(x - r, 1));
    box.loY = static_cast<int16_t>(std::max(y - r, 1));
    box.spanX = static_cast<int16_t>(hiX - box.loX);
    box.spanY = static_cast<int16_t>(hiY - box.loY);
    for (int16_t v = 0; v < gUnitCount; ++v) {
        const int n = gUnitCount;
        // Stopping at T makes the search return T itself when no earlier unit is in the box. With
        // T = 7 and 20 units, a unit at 3 is found first, then 7 is returned wherever it stands,
        // and from 8 on the stop is the full count.
        const int i = firstUnitInBox(v, T >= v && T < n ? T : n, box);
        if (i >= n) break;
        v = static_cast<int16_t>(i);
        UnitRec& u = gUnit[v];
        // A unit found in the box stands inside the battle area; the target may stand anywhere.
        if (v == T && (!unitOnMap(v) || fireOffMapOrBorder(gLoc[v].x, gLoc[v].y))) continue;
        const int d = hexDistance(gLoc[v].x, gLoc[v].y, x, y);
        // Suppression falls with distance, with 2 extra on the impact hex and next to it: radius 2
        // gives 3 at distance 1 and 0 at distance 2. The soft path later raises it to at least 1.
        int s = r - d + (d < 2 ? 2 : 0);
        // The target is only suppressed here; it takes no hit rolls from the blast.
        if (v == T) {
            gIndirectRules.suppressReadyUnit(v, static_cast<int16_t>(r + 2));
            continue;
        }
        // Area fire has no target, so whoever stands on the impact hex is treated as one. In
        // minelet mode these units fall through to the next test and are skipped at distance 0.
        if (T == -1 && !gMineletMode && d == 0 && u.inUse) {
            gIndirectRules.suppressReadyUnit(v, static_cast<int16_t>(r + 2));
            continue;
        }
        // Dropping distance 0 here also protects the two divisions by d that follow.
        if (!u.inUse || d < 1 || d > r || v == F || u.status >= kStatusAbandoned) continue;
        int k = kill / d + 1;
        int w = warhead / d + 1;
        const uint32_t flags = gBlock[hexIndex(gLoc[v].x, gLoc[v].y)].terrainFlags;
        const int elev = gLoc[v].elevation;

        if (isSoftTarget(v) && !u.airUnit) {
            int sup = 5;
            if (kind == 18) sup += 10;
            if (gMineletMode) sup += 25;
            // Suppression comes before the hit roll, so a near miss still has an effect.
            gIndirectRules.suppressReadyUnit(v, static_cast<int16_t>(sup));
            bool hit = roll99Above(d == 1 ? 66 : d == 2 ? 75 : 80);
            // Foot units caught moving get a second chance to be hit, likelier the further they
            // went: 5 hexes moved lowers the threshold from 66 to 61.
            if (!hit && isFootOrTeam(v) && u.hexesMoved >= 3) hit = roll99Above(66 - u.hexesMoved);
            if (!hit && gMineletMode) {
                if (d == 1 && airFirer) {
                    const int16_t m = randomBelow(99);
                    hit = m >= 51;
                } else {
                    hit = roll99Above(80);
                }
            }
            if (!hit) continue;
            if (d > 1) k /= 2;
            // From here on each kind of protection may lose the hit altogether or let a weaker one
            // through. Once lost, later stages are skipped with their draws. The cuts add up: a
            // kill of 20 on a dug-in unit that has not moved drops to about 13 and then to about
            // 4.
            bool lost = false;
            if (isFootOrTeam(v) && u.hexesMoved == 0) {
                k = pct(k, 66);
                lost = roll99Above(50);
                if (!lost && d > 1 && !gMineletMode) lost = roll99Above(33);
            }
            if (!lost && u.dugIn) {
                k = pct(k, 33);
                s /= 2;
                lost = roll99Above(33);
                if (!lost && d > 1 && !gMineletMode) lost = roll99Above(33);
            }
            if (!lost && (flags & kHardCover)) {
                s = pct(s, 75);
                k = pct(k, 66);
                lost = roll99Above(66);
            } else if (!lost && (flags & kLightCover)) {
                s = pct(s, 85);
                k = pct(k, 85);
                lost = roll99Above(75);
            }
            if (!lost && d > 1 && roll99Above(50)) {
                s = pct(s, 33);
                k = pct(k, 33);
            }
            if (!lost && targetIsUnit && gUnit[T].airUnit && elev > 0) lost = elev >= 2 || roll99Above(33);
            // A lost hit still suppresses at half strength, but causes no casualties.
            if (lost) {
                gIndirectRules.suppressReadyUnit(v, static_cast<int16_t>(s / 2));
                continue;
            }
            s = std::max(s, 1);
            k = std::max(k, 1);
            if (d > 2) w = std::max(w / 2, 1);
            gIndirectRules.addSuppression(v, static_cast<int16_t>(s));
            unitCircle(v);
            gIndirectRules.applySoftTargetHit(v, static_cast<int16_t>(k), static_cast<int16_t>(w), 0, F);
            continue;
        }

        // Armoured units and aircraft come this way. From distance 3 they are reached only in
        // minelet mode or by a cluster order.
        if (!(d < 3 || gMineletMode || cluster)) continue;
        int sup = 2;
        if (kind == 18) sup += 25;
        if (gMineletMode) sup += 15;
        gIndirectRules.suppressReadyUnit(v, static_cast<int16_t>(sup));
        const bool neverHits =
            kind == 12 || kind == 13 || kind == 16 || kind == 17 || kind == 20 || kind == 21;
        if (neverHits) continue;
        // Size lowers the threshold, so a bigger unit is easier to hit: size 4 next to the impact
        // needs a roll above 56, not 60.
        bool hit = roll99Above((d == 1 ? 60 : d == 2 ? 75 : 85) - u.size);
        if (!hit && gMineletMode) {
            if (r == 1 && airFirer) {
                const int16_t m = randomBelow(99);
                hit = m >= 41;
            } else {
                hit = roll99Above(70);
            }
        }
        if (!hit) continue;
        bool lost = false;
        if (u.dugIn) {
            s /= 2;
            lost = roll99Above(33);
            if (!lost && d > 1 && !gMineletMode) lost = roll99Above(33);
        }
        if (!lost && (flags & kHardCover)) {
            s = pct(s, 50);
            lost = roll99Above(66);
        } else if (!lost && (flags & kLightCover)) {
            s = pct(s, 85);
            lost = roll99Above(80);
        }
        if (!lost && ammo == kAmmoHE && !gMineletMode) {
            lost = roll99Above(u.size + 25);
            if (!lost && d > 1) {
                // Beyond the next hex HE needs a warhead of 91 or more, and never gets through at
                // distance 3. A bigger warhead widens the draw and so reaches 66 more often.
                if (warhead < 91 || d == 3) {
                    lost = true;
                } else {
                    const int16_t m = randomBelow(warhead);
                    lost = m < 66;
                }
            } else if (!lost && d == 1 && warhead < 91) {
                const int16_t m = randomBelow(warhead);
                lost = m > 7;
            }
        }
        if (!lost && kind == 18 && d > 1) lost = roll99Above(w + u.size);
        if (!lost && u.airUnit && elev > 0) {
            if (elev >= 2) {
                lost = true;
            } else {
                const int a = targetIsUnit ? gUnit[T].armour[1][0] : 0;
                const int16_t m = randomBelow(static_cast<int16_t>(5 * u.hexesMoved + 30));
                lost = m + 5 * a > 10;
            }
        }
        if (lost) continue;
        gIndirectRules.addSuppression(v, static_cast<int16_t>(s / 2));
        bool armourHit = false;
        if (gMineletMode) armourHit = roll99Above(33);
        // Being near enough is not a certain hit: the draw must not exceed the warhead, so small
        // warheads often do no more than suppress.
        if (!armourHit && d < 2) {
            const int16_t m = randomBelow(30);
            armourHit = m <= warhead;
        }
        if (armourHit) {
            unitCircle(v);
            gIndirectRules.resolveArmourHit(v, W, 99, ammo, F, -1);
        }
    }
}

void blastUnitsAroundHex(int16_t x, int16_t y, int16_t source) {
    if (!onGrid(x, y) || fireOffMapOrBorder(x, y)) return;
    bigCircle(x, y, 4);
    for (int16_t v = 0; v < gUnitCount; ++v) {
        UnitRec& u = gUnit[v];
        if (v == source || !u.inUse || !unitOnMap(v) || u.status >= kStatusAbandoned) continue;
        if (fireOffMapOrBorder(gLoc[v].x, gLoc[v].y)) continue;
        const int d = hexDistance(gLoc[v].x, gLoc[v].y, x, y);
        if (d > 4) continue;
        // Treats the impact hex as distance 1, which avoids dividing by zero: kill is 96 at
        // distances 0 and 1 and 48 at 2. Units on the impact hex are hit here, unlike in
        // applyBlastToHex. Soft units at 3 and 4 hexes can only be suppressed.
        const int dd = std::max(d, 1);
        const int s = 4 - d + (d < 2 ? 2 : 0);
        if (isSoftTarget(v)) {
            if (!roll99Above(33)) continue;
            gIndirectRules.addSuppression(v, static_cast<int16_t>(s));
            gIndirectHooks.updatePane(5);
            if (d <= 2) {
                unitCircle(v);
                gIndirectRules.applySoftTargetHit(v, static_cast<int16_t>(96 / dd),
                                                  static_cast<int16_t>(48 / dd), 0, source);
            }
        } else if (d < 2 && roll99Above(66)) {
            gIndirectRules.addSuppression(v, static_cast<int16_t>(s / 2));
            unitCircle(v);
            // The explosion's own weapon record, not whatever the battle keeps in a weapon slot.
            gIndirectRules.resolveArmourHit(v, kAmmoExplosionWeapon, 99, kAmmoHE, source, -1);
        }
    }
}
