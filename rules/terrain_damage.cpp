/*
 * Applies the ground effects of an impact to one hex. impactShellOnHex turns the weapon into a
 * kind and warhead size, lets damageTerrain handle bridges and craters, then tries smoke, fire and
 * building collapse, returning at the first that happens. Results live in shared state: terrain
 * flags in gBlock, picture layers in gRoad, gPaved and gSmoke, and map objects in gLoc. A damage
 * object keeps its kind in turretDirection and the level for its next hit in owner; a minefield
 * object keeps its density in turretDirection. Changes to bridges, holes, mines and buildings are
 * reported through pathTerrainChanged.
 */
#include "rules/terrain_damage.h"

#include <algorithm>
#include <cstdint>

#include "rules/engineers.h"
#include "rules/hooks_indirect.h"
#include "rules/indirect_util.h"
#include "rules/path.h"
#include "rules/smoke.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/unit_classes.h"
#include "terrain/terrain.h"

using namespace indirect;

namespace {
// Rows are kinds, columns are levels. Columns 0 to 2 and 3 to 5 are two separate progressions, and
// damageTerrain picks one at the first hit.
constexpr int16_t kDamagePicture[6][6] = {
    {1220, 1221, 1222, 1223, 1224, 1225}, {1212, 1213, 1231, 1214, 1215, 1232},
    {1226, 1227, 1228, 1226, 1227, 1228}, {1216, 1217, 1229, 1218, 1219, 1230},
    {1290, 1291, 1293, 1290, 1292, 1294}, {1298, 1299, 1301, 1298, 1300, 1302},
};
constexpr int kFirstDamageObject = tqz::kLocOtherBase;
constexpr int kLastDamageObject = tqz::kMaxLoc - 1;
constexpr uint32_t kWaterKinds = kTerStream | kTerSwamp | kTerWater;
constexpr int16_t kRailOffset = 8250;

// terrainDamagePicture without its range test, for a kind and a level 0..5.
int16_t damagePictureOf(int16_t kind, int16_t level) {
    // Indexes without a check, so callers must pass 0..5 for both. Kind 1 at level 2 gives 1231 +
    // 188 = 1419.
    return static_cast<int16_t>(kDamagePicture[kind][level] + (kind <= 3 ? 188 : 158));
}

// The damage picture with the burnt-out variants of damaged buildings; kind and level 0..5.
int16_t pictureWithVariants(int16_t kind, int16_t level) {
    int16_t pic = damagePictureOf(kind, level);
    // Only the final level of either progression has variants. Three of the four first draws
    // replace the table picture by one of four others; the remaining draw keeps it.
    if ((kind == 4 || kind == 5) && (level == 2 || level == 5)) {
        const int16_t burnt = randomBelow(4);
        if (burnt < 3) {
            const int16_t v = randomBelow(4);
            pic = static_cast<int16_t>((kind == 4 ? 1452 : 1460) + v);
        }
    }
    return pic;
}

// Moves a bridge picture of one layer to its destroyed picture.
void breakBridgePicture(int16_t& pic, int16_t lo, int16_t hi, int16_t by) {
    // A negative picture means the layer is empty. Pictures outside both the plain range and the
    // same range raised by kRailOffset stay as they are.
    if (pic < 0) return;
    if (pic >= lo && pic <= hi)
        pic = static_cast<int16_t>(pic + by);
    else if (pic >= lo + kRailOffset && pic <= hi + kRailOffset)
        pic = static_cast<int16_t>(pic + by);
}

void collapseAnimation(int16_t x, int16_t y) {
    gIndirectHooks.setCursorHex(x, y);
    gImpactSound = 47;
    gIndirectHooks.animateShot(x, y, x, y, 1, kCollapseAnimation, -1);
}

// Everything on a fallen bridge goes into the water.
void destroyUnitsOnBridge(int16_t x, int16_t y) {
    // No animation, messages or pauses in the editor or before the first turn, but the units are
    // still destroyed.
    const bool shown = !gIndirectHooks.editorMode() && gScenario.currentTurn > 0;
    bool animated = false;
    // Each pass asks again for a unit on the hex, so the loop relies on removal taking the unit
    // off it; the guard ends the loop if one stays.
    for (int guard = 0; guard < tqz::kMaxUnits; ++guard) {
        const int16_t u = unitAtHex(x, y);
        if (u < 0) break;
        if (shown && !animated) {
            collapseAnimation(x, y);
            animated = true;
        }
        removeMapObject(u);
        gIndirectRules.destroyUnit(u, 1, -1);
        if (shown) {
            gIndirectHooks.clearMessagePane();
            indirectPrint(14, 4, 14, "%.15s Destroyed ****", gUnit[u].name);
            gIndirectHooks.updateScreen();
            gIndirectHooks.pause();
        }
    }
}

// Breaks the pictures of both layers, reduces the terrain flags to what lies under the bridge,
// then destroys the units there. It returns true so that damageTerrain stops and digs no crater.
bool dropBridge(int16_t x, int16_t y, bool wooden) {
    const int h = hexIndex(x, y);
    pathTerrainChanged();
    BlockRec& b = gBlock[h];
    if (wooden) {
        b.terrainFlags &= ~static_cast<uint32_t>(kTerWoodBridge);
        const int16_t lo = roadPieceShape(973), hi = roadPieceShape(977);
        breakBridgePicture(gRoad[h], lo, hi, 6);
        breakBridgePicture(gPaved[h], lo, hi, 6);
    } else {
        b.terrainFlags &= ~static_cast<uint32_t>(kTerStoneBridge);
        // The piece shared by both ranges belongs to the first.
        const int16_t lo = roadPieceShape(1025), mid = roadPieceShape(1029), hi = roadPieceShape(1032);
        for (int16_t* pic : {&gRoad[h], &gPaved[h]}) {
            const int16_t before = *pic;
            breakBridgePicture(*pic, lo, mid, 6);
            // The second range is tried only if the first left the picture alone. Otherwise a
            // piece already moved by 6 could land in the second range and be moved again by 8.
            if (*pic == before) breakBridgePicture(*pic, static_cast<int16_t>(mid + 1), hi, 8);
        }
    }
    b.terrainFlags &= ~static_cast<uint32_t>(kTerRailway | kTerTramlines);
    // Other bridge hexes keep only their stream, swamp and water bits; these two terrain ids get
    // fixed flags instead.
    const uint16_t id = gTerId[h];
    if (id == 40)
        b.terrainFlags = kTerWater;
    else if (wooden && id == 431)
        b.terrainFlags = 0;
    else
        b.terrainFlags &= kWaterKinds;
    destroyUnitsOnBridge(x, y);
    return true;
}
} // namespace

int16_t terrainDamagePicture(int16_t kind, int16_t level) {
    if (kind < 0 || kind > 5 || level < 0 || level > 5) return -1;
    return damagePictureOf(kind, level);
}

void damageTerrain(int16_t x, int16_t y, int16_t blast) {
    // Blasts under 6 leave no mark at all, not even on a bridge.
    if (blast < 6 || fireOffMapOrBorder(x, y) || !onGrid(x, y)) return;
    BlockRec& b = gBlock[hexIndex(x, y)];
    // A wooden bridge falls on 4 of 10 draws, a stone one on 2 of 10 and only from blast 8 up. A
    // bridge that holds over water or a stream ends at the water test below; otherwise the ground
    // is damaged.
    if (b.terrainFlags & kTerWoodBridge) {
        const int16_t r = randomBelow(10);
        if (r < 4 && dropBridge(x, y, true)) return;
    } else if ((b.terrainFlags & kTerStoneBridge) && blast > 7) {
        const int16_t r = randomBelow(10);
        if (r < 2 && dropBridge(x, y, false)) return;
    }
    if (b.terrainFlags & (kTerWater | kTerStream)) return;

    // The first damage object on the hex or off the map (x < 0: the sign bit of x in the word; the
    // hex is on the map, so the two never meet in one object).
    const uint32_t here = hexWord(x, y), xSign = hexWord(INT16_MIN, 0);
    int32_t k = nextMapObjectWhere(kFirstDamageObject, kLastDamageObject + 1,
                                   [here, xSign](uint32_t w) { return w == here || (w & xSign) != 0; });
    if (k > kLastDamageObject) {
        k = -1;
    } else if (gLoc[k].x < 0) {
        // A free slot may still hold values from earlier use. With -1 in both fields, the code
        // below chooses a new kind and starts at the lowest level.
        gLoc[k].turretDirection = -1;
        gLoc[k].owner = -1;
    }
    pathTerrainChanged();
    b.terrainFlags |= kTerHole;
    if (k < 0) return; // every object is in use: the hole flag is still set

    LocRec& l = gLoc[k];
    int16_t kind = l.turretDirection;
    // A valid kind is kept, so repeated hits worsen the same damage. For a new object buildings
    // decide first, then trees or a blast under 9 give kind 0 or 2, and stronger blasts on other
    // ground give 1 or 3.
    if (kind < 0 || kind > 5) {
        const uint32_t f = b.terrainFlags;
        if (blast < 9 || (f & (kTerTrees | kTerStoneBuilding | kTerWoodBuilding))) {
            if (f & kTerStoneBuilding)
                kind = 5;
            else if (f & kTerWoodBuilding)
                kind = 4;
            else {
                const int16_t r = randomBelow(2);
                kind = r == 1 ? 2 : 0;
            }
        } else {
            const int16_t r = randomBelow(2);
            kind = r == 1 ? 3 : 1;
        }
    }
    int16_t level = l.owner;
    if (level > 5 || blast == 99)
        level = 5;
    else if (level < 0)
        level = 0;
    // Level 0 occurs on a fresh object, where a draw may switch to the second progression.
    if (level == 0) {
        const int16_t r = randomBelow(2);
        if (r == 1) level = 3;
    }
    l.turretDirection = kind;
    l.frame = pictureWithVariants(kind, level);
    l.frame2 = -1;
    l.hidden = 0;
    // Stores the level for the next hit; 2 and 5 are final. Three ordinary hits show 0, 1, 2 or 3,
    // 4, 5, while blast 99 goes straight to 5.
    l.owner = (level == 2 || level == 5) ? level : static_cast<int16_t>(level + 1);
    placeMapObject(k, x, y);
}

void setTerrainDamagePicture(int32_t k) {
    // Only terrain-damage objects: minefields and markers below keep their own pictures.
    if (k < kFirstDamageObject || k > kLastDamageObject) return;
    LocRec& l = gLoc[k];
    if (l.owner < 0) return;
    const int16_t kind = l.turretDirection;
    const int16_t stored = l.owner;
    const int16_t level = std::min<int16_t>(stored, 5);
    if (kind < 0 || kind > 5) return;
    // Final building levels draw their variant anew, so calling this again can change the picture.
    l.frame = pictureWithVariants(kind, level);
}

void killFootUnitsInHex(int16_t x, int16_t y, int16_t n) {
    if (!onGrid(x, y)) return;
    for (int16_t j = 0; j < gUnitCount; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || !unitStandsOn(j, x, y) || u.men == 0) continue;
        if (gClassMovement[u.unitClass] != kMoveFoot) continue;
        const int16_t r = randomBelow(static_cast<int16_t>(n + 1));
        // One man always survives: a draw of 3 against a unit of 2 men costs 1.
        const int lost = std::min<int>(r, u.men - 1);
        if (lost <= 0) continue;
        u.men = static_cast<uint8_t>(u.men - lost);
        u.lossPoints = static_cast<int16_t>(u.lossPoints + lost);
        // The tally is a byte, so it stops at 255 instead of wrapping.
        u.casualtyTally = static_cast<uint8_t>(std::min(255, u.casualtyTally + lost));
    }
}

void scatterHex(int16_t n, int16_t x, int16_t y, int16_t* outX, int16_t* outY) {
    int16_t cx = x, cy = y;
    // An aim on the border ring or off the map does not scatter (no draws).
    if (!fireOffMapOrBorder(x, y)) {
        for (int16_t i = 0; i < n; ++i)
            stepHexOnce(randomBelow(6), cx, cy);
    }
    // The result always lies inside the border ring.
    clampInsideBorder(cx, cy);
    *outX = cx;
    *outY = cy;
}

void layMineletField(int16_t x, int16_t y) {
    if (fireOffMapOrBorder(x, y) || !onGrid(x, y)) return;
    const int h = hexIndex(x, y);
    // A hex with wire takes no minelets.
    if (gWire[h] != 0) return;
    int32_t k = findMinefieldObject(x, y);
    int16_t density = 0;
    // An existing field is topped up from its held density; otherwise the first free obstacle slot
    // is used.
    if (k >= 0) {
        const int16_t held = gLoc[k].turretDirection;
        density = std::clamp<int16_t>(held, 0, 30);
    } else {
        for (int32_t i = tqz::kLocObstacleBase; i < tqz::kLocOtherBase; ++i)
            if (gLoc[i].x < 0) {
                k = i;
                break;
            }
    }
    const int16_t add = randomBelow(7);
    // Adds 4 to 10. A field at 25 that draws 3 would reach 32 and is held at 30.
    density = static_cast<int16_t>(std::min(30, density + add + 4));
    pathTerrainChanged();
    gMine[h] = 1;
    gMineDetect[h] = 1;
    // With no free slot the hex is still mined and detected, only without a map object.
    if (k < 0) return;
    LocRec& l = gLoc[k];
    l.turretDirection = density;
    l.owner = gIndirectHooks.activeSide();
    l.hidden = 0;
    // Densities up to 19 use the first picture, 20 to 29 the second and 30 the third.
    l.frame = static_cast<int16_t>(kPictureMinefield + std::min(3, std::max(0, density / 10 - 1)));
    l.frame2 = -1;
    placeMapObject(k, x, y);
}

void impactShellOnHex(int16_t x, int16_t y, int16_t W, int16_t heavy) {
    if (fireOffMapOrBorder(x, y) || !onGrid(x, y) || gMineletMode) return;
    // The range of the fire draw: a larger base makes fire rarer. Warhead 30 ignites trees on 30
    // of 150 draws, but on 30 of 250 in season 2.
    int fireBase = gScenario.season == 2 ? 250 : 150;
    if (gScenario.climateClass == 3) fireBase += 30;
    bool big = false;
    int kind, warhead;
    bool bomb = false;
    if (W == kTerrainDamageWeaponLarge) {
        damageTerrain(x, y, 50);
        big = true;
        kind = 9;
        warhead = 50;
    } else if (W == kTerrainDamageWeaponMedium) {
        damageTerrain(x, y, 30);
        kind = 11;
        warhead = 30;
    } else {
        if (W < 0 || W >= tqz::kWeaponSlots) return;
        const WeaponRec& w = gWeapon[W];
        kind = w.kind;
        warhead = w.warheadSize;
        if (kind == 12) return;
        // Such a weapon damages the ground even when heavy is 0.
        bomb = kind == 11 && warhead > 5 && w.range < 2 && w.heKill > 9;
    }
    const int h = hexIndex(x, y);
    BlockRec& b = gBlock[h];
    // These kinds only lay smoke. The large explosion is given kind 9, so it ends here after its
    // terrain damage.
    if (kind == 8 || kind == 9 || kind == 18) {
        const int16_t f = randomBelow(10);
        b.smoke = 101;
        gSmoke[h] = static_cast<int16_t>(kSmokePictureBase + 20 + f);
        gIndirectHooks.showSmokeLayer();
        return;
    }
    if (heavy || bomb) damageTerrain(x, y, static_cast<int16_t>(warhead));
    // On road hexes weapons with a positive index stop here, after any terrain damage but before
    // fire and collapse.
    if ((b.terrainFlags & (kTerSecondaryRoad | kTerPavedRoad)) && W > 0 && W != kTerrainDamageWeaponLarge)
        return;
    if (warhead < 2) return;
    bool fire = big;
    if (!fire && (b.terrainFlags & kTerStoneBuilding)) {
        const int16_t r = randomBelow(static_cast<int16_t>(fireBase + 40));
        fire = r < warhead;
    }
    if (!fire && (b.terrainFlags & (kTerTrees | kTerWoodBuilding))) {
        const int16_t r = randomBelow(static_cast<int16_t>(fireBase));
        fire = r < warhead;
    }
    if (fire) {
        const int16_t f = randomBelow(36);
        gSmoke[h] = static_cast<int16_t>(kSmokePictureBase + 20 + f);
        b.smoke = 101;
        gIndirectHooks.showSmokeLayer();
        return;
    }
    // Collapse needs a picture in gPaved and none in gRoad.
    if (warhead < 5 || gPaved[h] < 0 || gRoad[h] >= 0) return;
    bool stone = (b.terrainFlags & kTerStoneBuilding) != 0;
    bool falls = false;
    if (stone) {
        // Warhead 30 brings down a stone building on 30 of 150 draws, a wooden one on 30 of 90.
        const int16_t r = randomBelow(150);
        falls = r < warhead;
    } else if (b.terrainFlags & kTerWoodBuilding) {
        const int16_t r = randomBelow(90);
        falls = r < warhead;
    }
    if (!falls) return;
    addSmokeToHex(x, y, static_cast<int16_t>(stone ? 40 : 20));
    // Must run before the building flag is cleared, because damageTerrain reads that flag to
    // choose the building kind for a new object.
    damageTerrain(x, y, 99);
    // Filling gRoad also makes the test above fail from now on, so the same hex cannot collapse
    // twice.
    gRoad[h] = gPaved[h];
    killFootUnitsInHex(x, y, 3);
    pathTerrainChanged();
    b.terrainFlags &= ~static_cast<uint32_t>(stone ? kTerStoneBuilding : kTerWoodBuilding);
    b.terrainFlags |= kTerRough;
    collapseAnimation(x, y);
    gIndirectHooks.pause();
}
