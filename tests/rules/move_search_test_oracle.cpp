// The movement searches and prices as they stood before the searches were rebuilt for speed: the
// equivalence suite compares the program's results with these, hex for hex and step for step.
#include "tests/rules/move_search_oracle.h"

#include <cstdlib>

#include "rules/hooks_move.h"
#include "rules/move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/unit_classes.h"

namespace {
// Takes in the outermost hexes too, and checks both the map in play and the fixed store, so a pair
// that passes is fit for hexIndex.
bool insideMap(int x, int y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && x < tqz::kMapCols && y < tqz::kMapRows;
}
bool strictlyInside(int x, int y) {
    return x > 0 && y > 0 && x < gMaxX - 1 && y < gMaxY - 1;
}
// A sum that reaches kImpassable becomes exactly kImpassable, so callers can test with >= and a
// large sum cannot wrap when cut to 16 bits.
int16_t clampCost(int32_t v) {
    return static_cast<int16_t>(v >= kImpassable ? kImpassable : v);
}
bool hasBridgeOrRoad(uint32_t f) {
    return (f & (kTerWoodBridge | kTerStoneBridge | kTerSecondaryRoad | kTerPavedRoad)) != 0;
}
bool strictlyInsideStore(int x, int y) {
    return x > 0 && y > 0 && x < gMaxX - 1 && y < gMaxY - 1 && x < tqz::kMapCols && y < tqz::kMapRows;
}
// One static list shared by all calls of oracleFindPath, so two of its searches cannot run
// interleaved.
OpenEntry sOracleOpen[kOpenListMax + 1];
} // namespace

// Prices one hex by testing cases in a fixed order; the first case that applies returns, so moving
// a case changes prices. The unit count U is read from gUnitCountMap as it stands, so the counts
// must be up to date before a search starts pricing.
int16_t oracleHexMoveCost(int16_t x, int16_t y, int16_t unit, int16_t strict) {
    if (!insideMap(x, y) || unit < 0 || unit >= tqz::kMaxUnits) return kImpassable;
    const UnitRec& u = gUnit[unit];
    const int idx = hexIndex(x, y);
    const BlockRec& b = gBlock[idx];
    const uint32_t f = b.terrainFlags;
    const int cls = u.unitClass;
    const int m = unitMovementClass(unit);
    // Must come before row is used, since m is the column read from gMoveCost.
    if (m > kMoveAircraft) return kImpassable;
    const int U = gUnitCountMap[idx];
    int W = 0;
    const bool air = u.airUnit != 0;
    // A class in this set pays as a vehicle even if its movement class is foot: it takes the
    // vehicle surcharges for railway, trench and snowdrifts, and the wheeled ones for hedgerow and
    // mud.
    const bool motoWagon = classInSet(kSetMotorcycleWagon, cls);
    const bool vehicleLike = m != kMoveFoot || motoWagon;
    const bool winter = gScenario.season == 2;
    const bool wire = gWire[idx] != 0;
    const int terId = gTerId[idx];
    auto row = [m](int r) { return static_cast<int32_t>(gMoveCost[r][m]); };

    // Aircraft fly over everything, the bare and outermost hexes included.
    if (classInSet(kSetAircraft, cls)) return 1;
    // 1. Off the ground picture or on the top and bottom rows.
    if (gTerrain[idx] == 0 || y < 1 || y > gMaxY - 2) return kImpassable;
    // 2-5. Obstacles.
    if (m != kMoveFoot && gDragon[idx] && !air) return kImpassable;
    // The wire surcharge W is only gathered here and is added by whichever later case returns.
    // Heavier vehicles pay less: a tracked unit with loadCost 14 pays 25, with 20 pays 15, and
    // with 25 pays 10.
    if (wire && !air) {
        switch (m) {
        case kMoveFoot:
            W = 24;
            break;
        case kMoveWheeled:
            W = 60;
            break;
        case kMoveAllTerrain:
            W = u.loadCost < 15 ? 40 : 30;
            break;
        case kMoveTracked:
            W = u.loadCost < 15 ? 25 : (u.loadCost < 25 ? 15 : 10);
            break;
        default:
            W = 0;
            break;
        }
        if (cls == 24) W += 5;
    }
    if (wire && classInSet(kSetWireBlocked, cls)) return kImpassable;
    // For foot units this replaces whatever the switch above gathered, so the 24 never reaches a
    // price: wire costs them 4 or 12.
    if (m == kMoveFoot && wire && !air) W = classInSet(kSetWireTrained, cls) ? 4 : 12;
    // 7. Known mines (a defender always knows its own).
    const int side = u.side < 2 ? u.side : 0;
    // Returns before the ground is looked at, so a known mine gives the same price on road, swamp
    // or water. Three units counted on the hex and a wire surcharge of 4 make 3 + 4 + 10 = 17.
    if (gMineDetect[idx] || (gScenario.mission[side] == 3 && gMine[idx])) return clampCost(U + W + 10);
    const bool water = terId == 40 || (f & kTerWater);
    // 8. Swimmers on water.
    if (water && u.swimSpeed > 0) {
        // Over a bridge or road a swimmer pays 1, or 2 with a hole, and the two boat classes pay 6
        // more. How much of its swimSpeed is used up matters only on open water, below.
        if (hasBridgeOrRoad(f)) {
            int32_t c = U + W + ((f & kTerHole) ? 2 : 1);
            if (m == kMoveBoat || m == kMoveAssaultBoat) c += 6;
            return clampCost(c);
        }
        return clampCost(U + W + (u.moveUsed < u.swimSpeed ? 1 : 9));
    }
    // 9. Paddy fields.
    if (terId >= 230 && terId <= 245) {
        if (u.swimSpeed == 0) return clampCost(U + W + 5);
        return clampCost(U + W + (u.moveUsed < u.swimSpeed ? 2 : 5));
    }
    // 10. Roads and built ground.
    constexpr uint32_t kBuilt = kTerSecondaryRoad | kTerPavedRoad | kTerTramlines | kTerWoodBridge |
                                kTerStoneBridge | kTerRailway | kTerCityPaving;
    // R stays 0 when no row applies, as for a bare railway without a hole, and the hex then falls
    // through to the ground cases below. A building's row replaces the road's rather than adding
    // to it.
    if (f & kBuilt) {
        int32_t R = 0;
        if (f & kTerSecondaryRoad)
            R = row(kRowSecondaryRoad);
        else if (f & (kTerPavedRoad | kTerTramlines))
            R = row(kRowPavedRoad);
        else if (f & kTerWoodBridge)
            R = row(kRowWoodBridge);
        else if (f & (kTerStoneBridge | kTerCityPaving))
            R = row(kRowStoneBridge);
        if (f & kTerStoneBuilding)
            R = row(kRowStoneBuilding);
        else if (f & kTerWoodBuilding)
            R = row(kRowWoodBuilding);
        if (f & kTerHole) R += 1;
        if (R > 0) {
            if (f & kTerSlope) R += 1;
            if (f & kTerRailway) {
                R += 1;
                if (vehicleLike) R += 1;
            }
            // Winter lifts only cheap prices: an R of 3 becomes 4, while 4 stays 4. U and W are
            // added afterwards and play no part in the test.
            if (winter && R < 4) R += 1;
            return clampCost(R + U + W);
        }
    }
    // 11. Impassable ground.
    if ((f & kTerImpassable) && !air) {
        // Reached only when the built case above found no price, for instance a bare railway
        // across impassable ground. The unit count is left out here, so piles do not raise this
        // price.
        if (f & (kTerRailway | kTerTramlines | kTerSecondaryRoad | kTerPavedRoad | kTerWoodBridge |
                 kTerStoneBridge))
            return clampCost(W + ((f & kTerHole) ? 20 : 3));
        // Foot units outside the listed classes go on to the cases below, so for them the flag
        // does not close the hex.
        if (m != kMoveFoot || cls == 3 || cls == 49 || cls == 150 || cls == 187 || cls == 188)
            return kImpassable;
        if (classInSet(kSetBicyclePack, cls)) return clampCost(W + 20);
    }
    // 12. Water for a unit that cannot swim.
    if (water) {
        // Swimmers have already returned, so this is wading: a height of -1 or more costs 9 extra.
        // Deeper water is closed unless the unit has riverBoats and strict is 0; such a unit goes
        // on to be priced by the ground cases.
        if (b.height >= -1) return clampCost(U + W + 9);
        if (!(u.riverBoats && strict == 0)) return kImpassable;
    }
    // 13. A swimmer that cannot move on land, when planning.
    if (u.swimSpeed > 0 && u.moveAllowance == 0 && !water && strict == 0) return clampCost(U + W + 5);
    // 14. The ground.
    int32_t B;
    const bool wheeled = m == kMoveWheeled || motoWagon;
    // The first flag that matches sets the base price B, so the order of this chain decides hexes
    // with several flags: rough ground with a stream is priced as rough.
    if (f & kTerRough) {
        B = row(kRowRough);
    } else if (f & kTerHedgerow) {
        B = row(kRowRough) + (wheeled ? 12 : (m == kMoveAllTerrain ? 9 : (vehicleLike ? 6 : 2)));
    } else if (f & kTerStoneBuilding) {
        B = row(kRowStoneBuilding);
    } else if (f & kTerWoodBuilding) {
        B = row(kRowWoodBuilding);
    } else if (f & kTerStream) {
        const bool frozen =
            winter && gScenario.climateClass != 3 && (gScenario.month == 1 || gScenario.month == 2);
        if (frozen) {
            B = row(kRowOpen) + (b.height < -1 ? 1 : 0);
        } else {
            B = row(kRowStream);
            // At height -1 the stream's price is halved, rounding down, but never below 2: 7
            // becomes 3, and 3 becomes 1 and then 2.
            if (b.height == -1) {
                B /= 2;
                if (B < 2) B = 2;
            }
        }
    } else if (terId == 431) {
        B = row(kRowOpen) + 1;
    } else if (f & kTerSwamp) {
        B = row(kRowSwamp);
    } else if (f & kTerVolcanicSand) {
        B = row(kRowStream);
    } else if (f & kTerMud) {
        int add = 1;
        if (vehicleLike) add = wheeled ? 18 : ((m == kMoveAllTerrain || cls == 167) ? 12 : 8);
        B = row(kRowSwamp) + add;
    } else if (f & kTerTrench) {
        B = row(kRowRough) + (vehicleLike ? 13 : 1);
    } else if (f & kTerField) {
        B = row(kRowField);
    } else if (f & kTerImpassable) {
        B = row(kRowRough) + (classInSet(kSetWireTrained, cls) ? 1 : 3);
    } else {
        B = row(kRowOpen);
    }
    // 15. Additions.
    if (f & kTerSlope) B += 1;
    if (f & kTerSoftSand) {
        // The two additions stack: a wheeled unit or motorcycle wagon pays 4, a tracked one 3 and
        // ordinary foot 1.
        if (vehicleLike) B += 3;
        if (m == kMoveFoot || m == kMoveWheeled || motoWagon) B += 1;
    }
    if (f & kTerTrees) B += row(kRowTrees);
    // Tested after slope, sand and trees have been added, so these can lift B to 4 and spare the
    // hex the winter point. Snowdrifts and holes come later and do not count toward the limit.
    if (winter && B < 4 && !(f & (kTerGrass | kTerClear)) && !isSkiClass(cls)) B += 1;
    if (f & kTerSnowdrifts) B += (vehicleLike && !isSkiClass(cls)) ? 3 : 1;
    if (f & kTerHole) B += 1;
    // 16.
    return clampCost(B + U + W);
}

// Fills gRadiusLeft with the most points the unit can have left on each hex it reaches, and sets
// overlay to 0 on those hexes and 1 elsewhere. gRadiusCount ends as the number of marked hexes.
void oracleMoveRadius(int16_t unit) {
    gRadiusCount = 0;
    if (unit < 0 || unit >= gUnitCount || unit >= tqz::kMaxUnits) return;
    const UnitRec& u = gUnit[unit];
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    int m = unitMovementClass(unit);
    if (insideMap(ux, uy)) {
        const uint32_t f = gBlock[hexIndex(ux, uy)].terrainFlags;
        // A swimmer in water is measured by swimSpeed instead of moveAllowance, unless it can move
        // on land and stands on a bridge or road.
        if ((f & kTerWater) && u.swimSpeed > 0 && (u.moveAllowance == 0 || !hasBridgeOrRoad(f)))
            m = kMoveBoat;
    }
    if (gPref[PREF_MOVE_RADIUS] == 0) {
        gMoveHooks.wipeHexOverlay();
        return;
    }
    const bool boat = m == kMoveBoat;
    int32_t budget = boat ? u.swimSpeed - u.moveUsed : u.moveAllowance - u.moveUsed;
    // A unit that has not moved may enter one neighbour it cannot afford: with 3 points and a
    // price of 5 the hex is marked with 0 left. The -1 switches this off, since budgets on the
    // stack are at least 1.
    const int32_t firstBudget = u.moveUsed == 0 ? budget : -1;

    countUnitsPerHex(u.side);
    // -1 means not reached and must stay distinct from 0, which is a reached hex with no points
    // left.
    for (int i = 0; i < tqz::kHexCount; ++i)
        gRadiusLeft[i] = -1;
    for (int x = 0; x < gMaxX && x < tqz::kMapCols; ++x)
        for (int y = 0; y < gMaxY && y < tqz::kMapRows; ++y)
            gBlock[hexIndex(x, y)].overlay = 1;

    // Comes after the overlay is set, so a unit that cannot move shows the whole map as out of
    // reach.
    if (budget <= 0 || u.status > kStatusPinned || !insideMap(ux, uy)) return;
    if (u.status == kStatusPinned && m == kMoveFoot) return;

    // A hex marked again with more points left is counted once.
    auto mark = [](int x, int y, int32_t left) {
        gBlock[hexIndex(x, y)].overlay = 0;
        if (gRadiusLeft[hexIndex(x, y)] < 0 && gRadiusCount < 32767) ++gRadiusCount;
        gRadiusLeft[hexIndex(x, y)] = static_cast<int16_t>(left);
    };

    if (m == kMoveAircraft) {
        for (int x = 0; x < gMaxX && x < tqz::kMapCols; ++x)
            for (int y = 0; y < gMaxY && y < tqz::kMapRows; ++y)
                if (hexDistance(ux, uy, static_cast<int16_t>(x), static_cast<int16_t>(y)) <= budget)
                    mark(x, y,
                         budget - hexDistance(ux, uy, static_cast<int16_t>(x), static_cast<int16_t>(y)));
        return;
    }

    gMoveHooks.setBusyCursor(true);
    // Depth-first walk with an explicit stack; the top is the current hex. A full stack no longer
    // descends: neighbours are still marked and the walk goes on from the hexes it holds.
    int16_t sx[kRadiusStackSize], sy[kRadiusStackSize];
    int32_t sb[kRadiusStackSize];
    int top = 0;
    sx[0] = ux;
    sy[0] = uy;
    sb[0] = budget;
    top = 1;
    // Set directly and not through mark, so the walk neither counts the unit's own hex nor clears
    // its overlay.
    gRadiusLeft[hexIndex(ux, uy)] = static_cast<int16_t>(budget);
    while (top > 0) {
        const int16_t cx = sx[top - 1], cy = sy[top - 1];
        const int32_t cb = sb[top - 1];
        bool moved = false;
        // Pushing a neighbour ends this loop and the walk goes on from there. When the hex is on
        // top again its directions are tried from 0 once more, and those already marked with as
        // many points are passed over.
        for (int16_t d = 0; d < 6 && !moved; ++d) {
            int16_t nx, ny;
            stepHex(d, 1, cx, cy, &nx, &ny);
            if (!strictlyInside(nx, ny)) continue;
            const int32_t c = oracleHexMoveCost(nx, ny, unit, 0);
            const int n = hexIndex(nx, ny);
            if (!(gRadiusLeft[n] == -1 || gRadiusLeft[n] < cb - c)) continue;
            if (!(c <= cb || (cb == firstBudget && c != kImpassable))) continue;
            int32_t nb = cb - c;
            if (nb < 0) {
                nb = 0; // a first step beyond the budget: the hex is shown, nothing beyond it
            } else if (!boat && isWaterHex(nx, ny) && !hasBridgeOrRoad(gBlock[n].terrainFlags) &&
                       u.swimSpeed == 0) {
                nb = 0;
            }
            // Needed again because nb may just have been lowered to 0: a water hex already marked
            // with 0 passes the first test whenever cb - c is above 0.
            if (gRadiusLeft[n] >= nb) continue;
            mark(nx, ny, nb);
            if (top < kRadiusStackSize && nb >= 1) {
                sx[top] = nx;
                sy[top] = ny;
                sb[top] = nb;
                ++top;
                moved = true;
            }
        }
        if (!moved) --top;
    }
    gMoveHooks.setBusyCursor(false);
}

// Returns 0 when start and goal are the same hex, -1 when it gives up, and otherwise the number of
// steps stored in gPathSteps, which run from the goal back toward the start.
int16_t oracleFindPath(int16_t unit, int16_t budget, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 == x2 && y1 == y2) return 0;
    if (!strictlyInsideStore(x1, y1) || !strictlyInsideStore(x2, y2)) return -1;
    if (unit < 0 || unit >= tqz::kMaxUnits) return -1;
    if (hexDistance(x1, y1, x2, y2) == 1) {
        // A neighbouring goal needs only to be passable: the budget is not charged, and gPathCost
        // and gPathDir keep what they held.
        if (oracleHexMoveCost(x2, y2, unit, 0) >= kImpassable) return -1;
        gPathSteps[0] = PathStep{x2, y2, 0};
        return 1;
    }
    for (int i = 0; i < tqz::kHexCount; ++i)
        gPathCost[i] = -1;
    gPathStartX = x1;
    gPathStartY = y1;
    gPathGoalX = x2;
    gPathGoalY = y2;
    int16_t count = insertOpenEntry(x1, y1, 0, 0, budget, sOracleOpen);
    countUnitsPerHex(gUnit[unit].side);

    int taken = 0;
    bool reached = false;
    for (;;) {
        // Outdated entries count as takes too. The limit is tested before a take, so the goal can
        // still be found on take kPathExpansionMax + 1.
        if (count == 0 || taken > kPathExpansionMax) {
            if (taken > kPathExpansionMax || !reached) return -1;
            break;
        }
        const OpenEntry e = sOracleOpen[--count];
        ++taken;
        const int h = hexIndex(e.x, e.y);
        // The hex's cost was written when the entry was inserted, so the current entry is equal
        // and passes; only entries overtaken by a better route are lower.
        if (e.pointsLeft < gPathCost[h]) continue; // a better route got here meanwhile
        gPathCost[h] = e.pointsLeft;
        gPathDir[h] = static_cast<uint8_t>(e.direction);
        // The search ends when the goal is taken from the list, not when it is first priced, so a
        // better route to it can still replace the first one.
        if (e.x == x2 && e.y == y2) {
            reached = true;
            break;
        }
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx, ny;
            stepHex(d, 1, e.x, e.y, &nx, &ny);
            if (!strictlyInsideStore(nx, ny)) continue;
            const int16_t c = oracleHexMoveCost(nx, ny, unit, 0);
            if (c >= kImpassable) continue; // even a huge budget never buys an impassable hex
            const int32_t left = int32_t(e.pointsLeft) - c;
            const int n = hexIndex(nx, ny);
            // Unreached hexes hold -1, so this also enforces the budget: a route that overspends
            // by one point has -1 left and is refused, while one that ends on exactly 0 is kept.
            if (left <= gPathCost[n]) continue;
            gPathCost[n] = static_cast<int16_t>(left);
            // A full list ends the whole search instead of dropping the entry.
            if (count > kOpenListMax - 1) return -1;
            count = insertOpenEntry(nx, ny, d, count, static_cast<int16_t>(left), sOracleOpen);
        }
    }

    // Walk back from the goal once to measure the route, then store the part next to the start
    // when the route is longer than the store.
    int length = 0;
    {
        int16_t x = x2, y = y2;
        while (!(x == x1 && y == y1)) {
            if (!strictlyInsideStore(x, y) || length >= 9999) return -1;
            ++length;
            // gPathDir holds the direction by which the hex was entered, and adding 3 of the six
            // directions turns it round: 1 becomes 4, and 4 becomes 7, which wraps to 1.
            const int16_t back = wrapDirection(static_cast<int16_t>(gPathDir[hexIndex(x, y)] + 3));
            stepHex(back, 1, x, y, &x, &y);
        }
    }
    // A route 5 steps longer than kPathStepMax loses the 5 hexes nearest the goal, so
    // gPathSteps[0] is then a hex short of the goal. The start hex itself is never stored.
    const int skip = length > kPathStepMax ? length - kPathStepMax : 0;
    int16_t x = x2, y = y2;
    int stored = 0;
    for (int i = 0; i < length; ++i) {
        if (i >= skip) gPathSteps[stored++] = PathStep{x, y, 0};
        const int16_t back = wrapDirection(static_cast<int16_t>(gPathDir[hexIndex(x, y)] + 3));
        stepHex(back, 1, x, y, &x, &y);
    }
    return static_cast<int16_t>(stored);
}
