/*
 * Keeps the smoke level and picture of map hexes, lets smoke thin and drift with the wind, and
 * carries out smoke shots. The drift, the shots and the dischargers put smoke down through
 * addSmokeToHex, which holds the limits and picks the picture. fireScreeningSmoke lays no smoke
 * itself: it writes a direct smoke order into the unit and hands it to the fireAtTarget hook. The
 * slots of one fire action share gFireActionCounted, gAimX and gAimY, so the first slot fired sets
 * the aim point that the others follow.
 */
#include "rules/smoke.h"

#include <algorithm>

#include "rules/hooks_indirect.h"
#include "rules/indirect.h"
#include "rules/indirect_util.h"
#include "rules/terrain_damage.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

using namespace indirect;

namespace {
// fireSmoke keeps these classes at the wide scatter of 9 even after earlier shots with a spotter,
// unless the unit is its own spotter.
bool isRocketClass(int c) {
    return c == 31 || c == 43 || c == 137 || c == 151 || c == 236 || c == 245;
}
void smokeNeighbour(int16_t x, int16_t y, int16_t dir, int16_t amount) {
    int16_t nx = 0, ny = 0;
    stepHex(dir, 1, x, y, &nx, &ny);
    if (fireOffMapOrBorder(nx, ny)) return;
    addSmokeToHex(nx, ny, amount);
}
} // namespace

void addSmokeToHex(int16_t x, int16_t y, int16_t amount) {
    // Smoke stays off the map's border ring: columns and rows 0 and the last.
    if (fireOffMapOrBorder(x, y) || !onGrid(x, y)) return;
    BlockRec& b = gBlock[hexIndex(x, y)];
    // decaySmoke treats a level above 100 as a burning hex. Returning here keeps the clamp below
    // from cutting such a level down to 100.
    if (b.smoke > 100) return;
    const int level = std::clamp(b.smoke + amount, 0, 100);
    b.smoke = static_cast<uint8_t>(level);
    int16_t frame;
    // A large addition takes frames 0 to 4 whatever the level. Otherwise the new level decides, so
    // a call with amount 0 just refreshes the picture: level 20 gives frames 15 to 19, level 60
    // gives 5 to 14, and below 15 there is no picture (-1).
    if (amount > 48) {
        frame = randomBelow(5);
    } else if (level < 15) {
        gSmoke[hexIndex(x, y)] = -1;
        return;
    } else if (level < 30) {
        const int16_t r = randomBelow(5);
        frame = static_cast<int16_t>(r + 15);
    } else {
        const int16_t r = randomBelow(10);
        frame = static_cast<int16_t>(r + 5);
    }
    gSmoke[hexIndex(x, y)] = static_cast<int16_t>(kSmokePictureBase + frame);
    if (amount > 10) gIndirectHooks.showSmokeLayer();
}

void decaySmoke() {
    const int16_t wind = wrapDirection(static_cast<int16_t>(gScenario.windDirection % 6));
    const int16_t left = wrapDirection(static_cast<int16_t>(wind - 1));
    const int16_t right = wrapDirection(static_cast<int16_t>(wind + 1));
    const int maxX = std::min<int>(gMaxX, tqz::kMapCols);
    const int maxY = std::min<int>(gMaxY, tqz::kMapRows);
    for (int16_t x = 1; x <= maxX - 2; ++x) {
        for (int16_t y = 1; y <= maxY - 2; ++y) {
            BlockRec& b = gBlock[hexIndex(x, y)];
            const int a = b.smoke;
            if (a == 0) continue;
            const bool burning = a > 100;
            if (!burning) {
                // Smoke keeps its level through the first turns but may already drift. From turn 3
                // about seven tenths remain, rounded: 50 becomes (350 + 5) / 10 = 35.
                if (gScenario.currentTurn >= 3) {
                    b.smoke = static_cast<uint8_t>((a * 7 + 5) / 10);
                    addSmokeToHex(x, y, 0);
                }
                const int16_t roll = randomBelow(100);
                // Rolls of 0 to 25 go on to drift. A burning hex skips both the decay and this
                // roll, so it gives off smoke at every call.
                if (roll > 25) continue;
            }
            if (a <= 7) continue;
            // The shares come from the level before decay. With a = 80, downwind gets 8, the left
            // side min(5, 72 / 10) = 5 and the right side min(5, 67 / 10) = 5, leaving 62. A share
            // sent off the map is still taken from the hex. A burning hex gives 10, 5 and 5 and
            // loses nothing.
            const int bAmt = std::min(10, a / 10);
            const int f = std::min(5, (a - bAmt) / 10);
            const int m = std::min(5, (a - bAmt - f) / 10);
            smokeNeighbour(x, y, wind, static_cast<int16_t>(bAmt));
            smokeNeighbour(x, y, left, static_cast<int16_t>(f));
            smokeNeighbour(x, y, right, static_cast<int16_t>(m));
            if (!burning) {
                // The drifted remainder replaces the decayed level.
                b.smoke = static_cast<uint8_t>(a - bAmt - f - m);
                addSmokeToHex(x, y, 0);
            }
        }
    }
}

void fireSmoke(int16_t U, int16_t slot, int16_t x, int16_t y) {
    if (!validUnit(U) || slot < 0 || slot > 3) return;
    UnitRec& u = gUnit[U];
    // Without rounds, or once slot 0 finds four counted actions, the smoke order ends and the
    // count restarts.
    if (u.smokeRounds == 0 || (slot == 0 && u.rangingCount >= 4)) {
        u.order = kOrderNone;
        u.rangingCount = 0;
        return;
    }
    const int16_t W = u.weaponSlot[slot];
    if (W < 0 || W >= tqz::kWeaponSlots) return;
    const WeaponRec& w = gWeapon[W];
    // Warhead size 3 gives 60, 4 gives 80, and 5 or more gives 90.
    const int16_t amount = static_cast<int16_t>(std::clamp(20 * w.warheadSize, 60, 90));

    int16_t spotter = u.spotterUnit;
    // A spotter worse than pinned is also cleared from the unit's record, so later shots do not
    // use it either.
    if (spotter >= 0 && (!validUnit(spotter) || gUnit[spotter].status > kStatusPinned)) {
        u.spotterUnit = -1;
        spotter = -1;
    }
    const bool hasSpotter = spotter >= 0;

    // n is the scatter distance given to scatterHex: 9 unobserved, 4 once observed fire has begun,
    // 2 if the spotter passes two experience rolls.
    int16_t n = 9;
    if (spotter == U || (u.shotsFired != 0 && !isRocketClass(u.unitClass) && hasSpotter)) {
        n = 4;
        const int16_t r1 = randomBelow(100);
        if (hasSpotter && r1 <= gUnit[spotter].experience) {
            const int16_t r2 = randomBelow(100);
            if (r2 <= gUnit[spotter].experience) n = 2;
        }
    }

    int16_t range = 99;
    int16_t fromX, fromY;
    if (!u.offMap && unitOnMap(U)) {
        fromX = gLoc[U].x;
        fromY = gLoc[U].y;
        const bool sees = hasSpotter && gIndirectRules.lineOfSightRange(spotter, static_cast<int16_t>(-x),
                                                                        static_cast<int16_t>(-y)) < 999;
        if (sees) n /= 2;
        range = hexDistance(fromX, fromY, x, y);
        // Halving for sight and for range under 30 can take 9 to 4 and then 2. The floor of 2
        // holds for on-map fire unless the direct smoke case below sets 0 or 1.
        if (range < 30) n /= 2;
        if (n < 2) n = 2;
        if (u.order == kOrderDirectSmoke && sees && !isMortarClass(u.unitClass) && range < w.accuracy) {
            const int16_t r = randomBelow(static_cast<int16_t>(range + 100));
            n = (r < u.experience || range < 6) ? 0 : 1;
        }
        addSmokeToHex(fromX, fromY, w.warheadSize);
    } else {
        const int side = u.side < 2 ? u.side : 0;
        fromX = static_cast<int16_t>(gScenario.mapEdge[side] != 0 ? (x + gMaxX) / 2 : x / 2);
        fromY = y;
    }

    int16_t ax = x, ay = y;
    // The first shot of an action scatters and stores its aim point. Later slots reuse it shifted
    // along y: with the aim at (30, 20), slot 2 lands at (30, 21). This must run before the flag
    // is set below.
    if (!gFireActionCounted) {
        if (range > 1 && n > 0) scatterHex(n, x, y, &ax, &ay);
        gAimX = ax;
        gAimY = ay;
    } else {
        static constexpr int16_t kShift[4] = {0, -1, 1, 2};
        ax = gAimX;
        ay = static_cast<int16_t>(gAimY + kShift[slot]);
    }

    const bool foot = gClassFamily[u.unitClass] == kFamilyInfantry;
    gIndirectHooks.clearMessagePane();
    indirectPrint(18, 14, 14, foot ? "%.15s making SMOKE\n" : "%.15s firing SMOKE\n", u.name);
    gIndirectHooks.updateScreen();

    gIndirectRules.countShotsFired(U, slot, 1, 1);
    // One action costs one smoke round however many slots fire. The check at the top ensures the
    // count is above 0, so the subtraction cannot wrap.
    if (!gFireActionCounted) {
        u.smokeRounds = static_cast<uint8_t>(u.smokeRounds - 1);
        u.rangingCount = static_cast<uint8_t>(u.rangingCount + 1);
        gFireActionCounted = 1;
    }

    int16_t sx = fromX, sy = fromY;
    // Below animation level 2 the shot starts at its impact hex instead of the firer's, unless
    // offMapShotOrigin changes that start.
    if (gPref[PREF_ANIM_LEVEL] < 2) {
        sx = ax;
        sy = ay;
    }
    if (slot == 0 || gPref[PREF_ANIM_LEVEL] > 0) {
        offMapShotOrigin(U, &sx, &sy);
        gImpactSound = 0;
        if (gPref[PREF_FAST_ART]) {
            // The preference is switched off just for this call and must be put back, since it is
            // the player's own setting.
            const int16_t keep = gPref[PREF_ANIMATION];
            gPref[PREF_ANIMATION] = 0;
            gIndirectHooks.animateShot(sx, sy, ax, ay, 1, kCollapseAnimation, 0);
            gPref[PREF_ANIMATION] = keep;
        } else {
            gIndirectHooks.animateShot(sx, sy, ax, ay, 1, kCollapseAnimation, -1);
        }
    }
    addSmokeToHex(ax, ay, amount);
    gIndirectHooks.keepCursorHexInView();
}

void fireSmokeDischargers(int16_t U) {
    if (!validUnit(U)) return;
    UnitRec& u = gUnit[U];
    if (u.smokeDischargers == 0 || !unitOnMap(U)) return;
    const LocRec& l = gLoc[U];
    // The turret's direction counts when the unit has a turret frame (frame2 of 0 or more),
    // otherwise the hull's.
    const int16_t facing = wrapDirection(l.frame2 >= 0 ? l.turretDirection : l.hullDirection);
    const int16_t dirs[3] = {facing, wrapDirection(static_cast<int16_t>(facing + 1)),
                             wrapDirection(static_cast<int16_t>(facing - 1))};
    for (int16_t d : dirs) {
        int16_t hx = 0, hy = 0;
        stepHex(d, 1, l.x, l.y, &hx, &hy);
        gImpactSound = 21;
        gIndirectHooks.animateShot(hx, hy, hx, hy, 1, kCollapseAnimation, -1);
        addSmokeToHex(hx, hy, 75);
        gIndirectHooks.keepCursorHexInView();
    }
    // One discharger use covers all three hexes.
    u.smokeDischargers = static_cast<uint8_t>(u.smokeDischargers - 1);
}

void fireScreeningSmoke(int16_t U, int16_t E) {
    if (!validUnit(U) || !validUnit(E)) return;
    UnitRec& u = gUnit[U];
    const int fam = gClassFamily[u.unitClass];
    if (fam != kFamilyArmour && fam != kFamilyCarrier) return;
    const int16_t w0 = u.weaponSlot[0];
    if (w0 < 0 || w0 >= tqz::kWeaponSlots || gWeapon[w0].warheadSize < 4) return;
    if (!unitOnMap(U) || !unitOnMap(E)) return;
    const int16_t ux = gLoc[U].x, uy = gLoc[U].y, ex = gLoc[E].x, ey = gLoc[E].y;
    if (hexDistance(ux, uy, ex, ey) < 5) return;
    // Halving twice gives the aim point: from x = 10 to an enemy at x = 30, the middle is 20 and
    // the target (20 + 30) / 2 = 25.
    const int16_t mx = static_cast<int16_t>((ux + ex) / 2), my = static_cast<int16_t>((uy + ey) / 2);
    u.targetX = static_cast<uint8_t>((mx + ex) / 2);
    u.targetY = static_cast<uint8_t>((my + ey) / 2);
    // A fresh count keeps fireSmoke from ending the order at once, and naming the unit as its own
    // spotter gives it the observed scatter from the first shot.
    u.rangingCount = 0;
    u.spotterUnit = U;
    u.missionState = 0;
    u.order = kOrderDirectSmoke;
    gIndirectRules.fireAtTarget(U, -1);
}
