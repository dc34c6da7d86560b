/*
 * Sets up one computer side before battle, turning mission, map edge and terrain into a front
 * column, a band of rows and a hex for its units. deployComputerSide drives the work: it sends
 * each formation it takes either to a rear strip or to a drawn spot, which it passes to
 * placeFormationAtCursor through gCursorX and gCursorY. Later steps then correct the result for
 * stacking, transports, mines, edge rows, water and the column limit. Order matters, because these
 * steps share the unit, location and per-hex maps, and each moves units the previous one placed.
 * Random draws are often made only for the class or branch that needs them, so moving a draw
 * changes every later result.
 */
#include "ai/deployment.h"

#include <algorithm>
#include <cstdlib>

#include "ai/deployment_detail.h"
#include "ai/queries.h"
#include "battleui/build_menu.h"
#include "battleui/battle_state.h"
#include "battleui/lineup.h"
#include "battleui/map_queries.h"
#include "mapgen/line_draw.h"
#include "mapgen/location_table.h"
#include "mapview/mapview.h"
#include "rules/fire_state.h"
#include "rules/hooks_move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/transport.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

// First and last row of each side's band, indexed by sideIndex. chooseDeployRowBand writes them
// and deployComputerSide reads them straight after, so the two calls must keep that order.
int16_t gDeployRowMin[2];
int16_t gDeployRowMax[2];

using namespace deploy_detail;

namespace {
constexpr int16_t kWireFrame = 1491;

// True only for a wide river that is not the random kind. It moves an attacker's front column
// nearer the middle and narrows the column draws of a defender.
bool northSouthRiver() {
    return gWideRiver == 1 && gWideRiverRandom == 0;
}
// The outermost ring or beyond, against the battle map's own size.
bool onRingOrOff(int32_t x, int32_t y) {
    return x <= 0 || y <= 0 || x >= gMaxX - 1 || y >= gMaxY - 1;
}
// Artillery held back; a heavy mortar with chance 6 in 8 (drawn only for class 152).
bool setA(int c) {
    // The draw gives 0 to 7 and six of those values pass. Other classes go straight to the list,
    // so they use up no random number.
    if (c == 152) {
        const int16_t r = randomBelow(8);
        return r < 6;
    }
    return inList(c, {9, 16, 21, 30, 38, 130, 133, 137, 151, 184, 196, 236, 245});
}
// Lead classes that are exempt from the 15 in 100 chance of being held in the rear.
bool setB(int c) {
    return inList(c, {0, 4, 38, 144, 149, 176, 177, 193, 194, 254});
}
// Classes that go forward in missions 2 and up without a draw. They are tested before the even
// chance of family 1, so a member of this list never uses that draw.
bool setC(int c) {
    return inList(c, {2, 4, 45, 143, 144, 147, 157, 176, 177, 235, 242, 249});
}
// Also goes forward in missions 2 and up, but is tested after the draw for family 1. A family 1
// class in this list therefore ends up forward even when its draw fails.
bool setD(int c) {
    return inList(c, {0, 11, 58, 63, 149, 193, 194, 206, 207, 208, 209, 212, 213, 229, 243, 254});
}
// Attacking classes that share the closest column band with families 4 and 5, 0 to 6 columns
// behind the front.
bool setF(int c) {
    return inList(c, {5, 11, 32, 38, 108, 152, 153, 200, 201, 202, 255});
}
// Attacking classes that share the deepest band with family 2, 13 to 27 columns behind the front.
bool setR(int c) {
    return inList(c, {19, 22, 30, 57, 63, 128, 129, 229, 243});
}
// Classes kept within the middle half of the map width, whatever column was drawn.
bool setT(int c) {
    return inList(c, {2, 6, 142, 146, 157, 158, 165, 244});
}
// Classes that never take the forward band in missions 2 and up, even if an earlier test chose it.
bool setM(int c) {
    return inList(c, {5, 152, 200, 201, 202, 255});
}
// Classes that start 10 columns further back behind a wide river when attacking, where others move
// back 3.
bool setW(int c) {
    return inList(c, {5, 48, 153, 200, 201, 202, 255});
}
// A chance of 2 in 3, drawn only for the class that has it.
bool twoInThree() {
    const int16_t r = randomBelow(3);
    return r < 2;
}
} // namespace

// Decides how tightly a forward formation hugs a river or beach line: true leads to 1 to 9 columns
// behind the front, false to 1 to 17 unless family 1 wins a second draw. Class 209 is answered by
// its own draw before the list is looked at.
bool deploysCloseToWaterLine(int cls) {
    if (cls == 209) return twoInThree();
    return inList(cls, {2,   6,   157, 206, 207, 208, 212, 213, 45,  143, 144, 147, 164, 235,
                        242, 249, 0,   4,   11,  58,  63,  149, 176, 177, 193, 194, 229, 243, 254});
}

// Groups whose row draw also shifts the remembered row, so that formations placed after them drift
// along. For class 6 the mission is tested first, and no random number is drawn in missions 0 and
// 1.
bool keepsPreviousRowGroup(int cls, int16_t mission) {
    if (cls == 6) return mission >= 2 && twoInThree();
    return inList(cls, {8, 9, 11, 16, 21, 32, 48, 108, 137, 151, 152, 184, 236, 245});
}

// Gives the column nearest the enemy that a side's formations are measured from. Missions 0 and 1
// start at 25 or 75 hundredths of the width, or 40 and 60 with a north-south river; the others
// start from the middle. The result stays off the outer columns.
int16_t deployFrontColumn(int16_t side) {
    const int s = sideIndex(side);
    const int m = gScenario.mission[s];
    const int edge = gScenario.mapEdge[s];
    const int16_t W = gMaxX;
    int32_t L = W / 2;
    if (m <= 1) {
        if (northSouthRiver())
            L = edge == 0 ? widthPart(40) : widthPart(60);
        else
            L = edge == 0 ? widthPart(25) : widthPart(75);
    }
    const int16_t dir = dirOf(side);
    // Steps the middle column towards the side's own edge. With a width of 100, dir 1 and mission
    // 2, the front is 51, or 52 with a wide river. With a beach it is 50 + 1 + 1 - 4 = 48, just
    // past the middle.
    if (L == W / 2) {
        L += dir;
        if (m >= 2 && (gWideRiver == 1 || gBeach == 1)) L += dir;
        if (m >= 2 && gBeach == 1) L -= 4 * dir;
    }
    return clampTo(L, 1, W - 2);
}

// Picks the rows a side may use and stores them for deployComputerSide. Missions 2 and up keep the
// full height; missions 0 and 1 sometimes draw a band of 26 rows or roughly one half of the map,
// so an attack can be concentrated.
void chooseDeployRowBand(int16_t side) {
    const int s = sideIndex(side);
    const int m = gScenario.mission[s];
    const int16_t H = gMaxY;
    int32_t first = 1, last = H - 1;
    const auto band26 = [&] {
        // The lower bound of 1 keeps the draw valid on maps of 26 rows or fewer. With 100 rows,
        // first falls in 1 to 74 and last is 25 rows further on.
        const int16_t r = randomBelow(static_cast<int16_t>(std::max(1, H - 26)));
        first = r + 1;
        last = std::min<int32_t>(first + 25, H - 1);
    };
    // Adds two draws of 0 to 7, giving 0 to 14 with middle values likeliest. It is applied towards
    // the chosen half, so it can only narrow the band.
    const auto jitter = [] {
        const int16_t a = randomBelow(8);
        const int16_t b = randomBelow(8);
        return a + b;
    };
    if (m == 0) {
        // A beach assault takes the 26-row band without drawing. Otherwise that band has a chance
        // of 1 in 3 and a half of the map 2 in 9; the remaining cases leave the full height.
        const int16_t r = gBeach == 1 ? 1 : randomOneTo(3);
        if (r == 1) {
            band26();
        } else {
            const int16_t r2 = randomOneTo(3);
            if (r2 == 1) {
                const int16_t half = randomOneTo(2);
                if (half == 1) {
                    first = 2;
                    last = H / 2 - jitter();
                } else {
                    first = H / 2 + jitter();
                    last = H - 2;
                }
            }
        }
    } else if (m == 1) {
        // Three times in four the full height stays. The halves overlap here: with 100 rows the
        // upper one ends at row 46 to 60 and the lower one begins at row 40 to 54.
        const int16_t r = randomOneTo(4);
        if (r == 1) {
            const int16_t r2 = randomOneTo(3);
            if (r2 == 1) {
                band26();
            } else {
                const int16_t half = randomOneTo(2);
                if (half == 1) {
                    first = 5;
                    last = 6 * H / 10 - jitter();
                } else {
                    first = 4 * H / 10 + jitter();
                    last = H - 5;
                }
            }
        }
    }
    // The band stays inside the playable rows even on a short map.
    first = std::clamp<int32_t>(first, 1, std::max(1, H - 2));
    // This uses the first row already clamped, so last can never fall below it. The row draws and
    // clamps in deployComputerSide depend on that order.
    last = std::clamp<int32_t>(last, first, std::max<int32_t>(first, H - 1));
    gDeployRowMin[s] = static_cast<int16_t>(first);
    gDeployRowMax[s] = static_cast<int16_t>(last);
}

// Lays one wire obstacle for gActiveSide and returns false, changing nothing, when the hex already
// holds one of the tested frames or no slot is free. Success costs one build point.
bool layWireHex(int16_t x, int16_t y) {
    int free = -1;
    // The scan runs through all 1000 slots even after finding a free one, since a later slot may
    // hold wire in this same hex. The free slot used is therefore the last one found.
    for (int k = tqz::kLocObstacleBase; k < tqz::kLocObstacleBase + 1000; ++k) {
        const LocRec& o = gLoc[k];
        if (o.x == x && o.y == y && (o.frame == kWireFrame || (o.frame >= 1426 && o.frame <= 1429)))
            return false;
        if (o.x < 1 && o.y < 1) free = k;
    }
    if (free < 0) return false;
    const int16_t strength = randomBelow(99);
    const int16_t side = gActiveSide;
    LocRec& o = gLoc[free];
    o.turretDirection = strength > 80 ? 1005 : 1004;
    // Wire replaces any mine mark in the hex. Both maps are set here because the placement checks
    // read them rather than searching the obstacle records.
    gMine[hexIndex(x, y)] = 0;
    gWire[hexIndex(x, y)] = 1;
    // Build points are held to their field; below 0 they stay at 0 so no further works are laid.
    setSideBuildPoints(side, static_cast<int16_t>(std::max(0, sideBuildPoints(side) - 1)));
    placeMapObject(free, x, y);
    o.owner = side;
    o.hidden = 0;
    o.frame = kWireFrame;
    o.hullDirection = 5;
    return true;
}

// Returns the distance to the closest obstacle that lies nearer the objective than the unit does,
// or 999 if there is none or the index is not a unit. Obstacles that are not hidden count at half
// their distance.
int16_t nearestObstacleTowardObjective(int16_t unit) {
    if (!isUnitIndex(unit)) return 999;
    const int16_t obj = nearestObjective(unit);
    int16_t ox = 0, oy = 0;
    if (obj >= 0 && obj < 99) {
        ox = gScenario.objectiveX[obj];
        oy = gScenario.objectiveY[obj];
    }
    const LocRec& u = gLoc[unit];
    const int16_t d0 = integerDistance(u.x, u.y, ox, oy);
    int16_t best = 999;
    for (int k = tqz::kLocObstacleBase; k < tqz::kLocObstacleBase + 1000; ++k) {
        const LocRec& o = gLoc[k];
        // x in 1..159 and y in 1..199, one unsigned compare each.
        if (static_cast<uint16_t>(o.x - 1) > 158 || static_cast<uint16_t>(o.y - 1) > 198) continue;
        // Only an obstacle nearer the objective than the unit counts. A rounded distance is never
        // below the larger of the two axis differences, so that bound rules most out before a root.
        if (std::max(std::abs(o.x - ox), std::abs(o.y - oy)) >= d0) continue;
        if (integerDistance(o.x, o.y, ox, oy) >= d0) continue;
        const int16_t d1 = integerDistance(o.x, o.y, u.x, u.y);
        // Integer halving makes an obstacle in view at 7 hexes count as 3, so it beats a hidden
        // one at 4. The returned value is thus a weighted distance, not always a true one.
        const int16_t seenAs = o.hidden ? d1 : static_cast<int16_t>(d1 / 2);
        if (seenAs < best) best = seenAs;
    }
    return best;
}

// Tells whether a unit may be set down in a hex. The outer ring is refused to everyone, and
// aircraft pass all later tests. Mines, dragon's teeth marks and wire stop both vehicles and men,
// while buildings stop only vehicles.
bool isDeployHexLegal(int16_t x, int16_t y, int16_t unit) {
    if (onRingOrOff(x, y) || !isUnitIndex(unit)) return false;
    const UnitRec& r = gUnit[unit];
    if (r.airUnit) return true;
    const int i = hexIndex(x, y);
    const uint32_t f = hexFlags(x, y);
    const bool works = gMine[i] == 1 || gDragon[i] == 1 || gWire[i] == 1;
    if (works) return false;
    if (r.isVehicle) {
        // In mission 0 a vehicle that can swim may start in a stream or in water; buildings and
        // impassable ground still stop it.
        if (r.swimSpeed > 0 && gScenario.mission[sideIndex(r.side)] == 0)
            return !(f & (kTerStoneBuilding | kTerWoodBuilding | kTerImpassable));
        return !(f & (kTerStream | kTerWater | kTerStoneBuilding | kTerWoodBuilding | kTerImpassable));
    }
    return !(f & (kTerStream | kTerWater));
}

// Tries to bring a unit in from the top or bottom rows, below 5 or above gMaxY - 5. It leaves
// units that are off the map, due later or carried. A unit may still end up back where it was,
// either for want of a legal hex or by chance.
void pullUnitFromEdgeRows(int16_t unit, int16_t step) {
    if (!isUnitIndex(unit)) return;
    const UnitRec& r = gUnit[unit];
    if (r.offMap || r.reinforceTurn || r.offMapUnit || r.carriedBy >= 0) return;
    const int16_t x0 = gLoc[unit].x, y0 = gLoc[unit].y;
    const int16_t dy = y0 < 5 ? 1 : (y0 > gMaxY - 5 ? -1 : 0);
    if (dy == 0) return;
    int16_t x = x0, y = y0;
    bool found = false;
    for (int t = 0; t < 33 && !found; ++t) {
        const int16_t d = randomBelow(3);
        // Each try goes on from the previous one, by 1 to 3 rows, so the unit works its way
        // inward. From row 2 the first try reaches row 3, 4 or 5. One time in three it also moves
        // a column by step.
        y = clampTo(y + dy * (d + 1), 0, gMaxY - 1);
        const int16_t side = randomBelow(3);
        if (side == 0) x = clampTo(x + step, 0, gMaxX - 1);
        placeMapObject(unit, x, y);
        found = isDeployHexLegal(x, y, unit);
    }
    bool back = !found;
    if (!back) {
        // The draw runs from 0 to 98 and 67 to 98 send the unit back, so about a third of the
        // successful moves are undone and the edge rows are not emptied completely.
        const int16_t keep = randomBelow(99);
        back = keep > 66;
    }
    if (back) placeMapObject(unit, x0, y0);
}

// Walks each affected unit along its own row towards the side's edge until it leaves the water.
// Bridges count as dry, and swimmers in a beach assault may stay. Aircraft, carried units and
// those off the map are skipped.
void moveUnitsOffWater(int16_t side) {
    const int16_t dir = dirOf(side);
    const bool assaultBeach = gBeach == 1 && gScenario.mission[sideIndex(side)] == 0;
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        const UnitRec& r = gUnit[u];
        const LocRec& l = gLoc[u];
        if (!r.inUse || r.side != side || l.x < 0 || l.y < 0 || r.carriedBy >= 0 || r.offMap) continue;
        const int fam = gClassFamily[r.unitClass];
        if (!(fam == 1 || fam == 2 || fam == 4 || fam == 5 || fam == 6)) continue;
        if (gClassMovement[r.unitClass] == kMoveAircraft) continue;
        const auto stop = [&](int16_t x) {
            const uint32_t f = hexFlags(x, l.y);
            if (f & (kTerWoodBridge | kTerStoneBridge)) return true;
            if (r.swimSpeed > 0 && assaultBeach) return true;
            return !(f & kTerWater);
        };
        if (stop(l.x)) continue;
        int16_t x = l.x;
        while (!stop(x)) {
            const int16_t next = clampTo(x + dir, 1, gMaxX - 1);
            // The clamp returns the same column once the map edge is reached. Without this exit a
            // row that is water right up to the edge would loop forever.
            if (next == x) break;
            x = next;
        }
        placeMapObject(u, x, l.y);
    }
    // Units may have left the hexes they were entrenched in, so the side is entrenched again after
    // the moves.
    entrenchSide(side);
}

// Puts the side's first unit deep in its own rear, then pulls every other unit that stands too far
// forward or on the outer ring back behind a limit column. It does nothing in a scenario battle,
// or when the first unit is missing.
void enforceDeploymentLimits(int16_t side, int16_t dir) {
    if (gScenario.scenarioBattle == 1) return;
    const int16_t first = firstUnitOfSide(side);
    if (!isUnitIndex(first) || gUnit[first].carriedBy > 0) return;
    const int16_t W = gMaxX, H = gMaxY;
    const int16_t span = static_cast<int16_t>(std::max<int32_t>(1, widthPart(4)));
    const int16_t jx = randomBelow(span);
    // With a width of 100 the first unit starts at column 92 to 95 for a positive dir, or 5 to 8
    // for the other side, and within 11 rows of the middle.
    int32_t x =
        dir > 0 ? std::min<int32_t>(jx + widthPart(92), W - 1) : std::max<int32_t>(widthPart(8) - jx, 1);
    const int16_t ja = randomBelow(12);
    const int16_t jb = randomBelow(12);
    int32_t y = H / 2 + ja - jb;
    bool legal = isDeployHexLegal(static_cast<int16_t>(x), static_cast<int16_t>(y), first);
    // A blocked start is varied up to 50 times, by at most 2 rows and 2 columns a try. The column
    // stays in the outer 15 hundredths of the width and the row in the middle third. If nothing is
    // legal, the unit keeps its old hex.
    for (int t = 0; t < 50 && !legal; ++t) {
        const int16_t a = randomBelow(3);
        const int16_t b = randomBelow(3);
        y += a - b;
        const int16_t c = randomBelow(3);
        if (c == 0) {
            const int16_t p = randomBelow(2);
            const int16_t q = randomBelow(2);
            x += p + q;
        }
        x = std::clamp<int32_t>(x, 2, std::max(2, W - 2));
        if (dir > 0)
            x = std::max<int32_t>(x, widthPart(85));
        else
            x = std::min<int32_t>(x, widthPart(15));
        y = std::clamp<int32_t>(y, H / 3, std::max<int32_t>(H / 3, 6667 * H / 10000));
        legal = isDeployHexLegal(static_cast<int16_t>(x), static_cast<int16_t>(y), first);
    }
    if (legal) placeMapObject(first, static_cast<int16_t>(x), static_cast<int16_t>(y));

    const int s = sideIndex(side);
    int32_t limit = W / 2;
    // With a width of 100 the limit is column 50, but in missions 0 and 1 it moves back by 20, to
    // 70 or 30. A unit standing exactly on the limit counts as too far forward.
    if (gScenario.mission[s] <= 1) limit += dir * ((W / 2) * 4 / 10);
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        // The first unit has just been given its own rear hex, so the limit does not apply to it.
        if (u == first) continue;
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.side != side || r.offMapUnit || r.status > kStatusRouted) continue;
        const LocRec& l = gLoc[u];
        // Carried units and those held off the map have no hex of their own.
        if (l.x < 0 || l.y < 0 || r.carriedBy >= 0 || r.offMap) continue;
        const bool beyond = dir > 0 ? l.x <= limit : l.x >= limit;
        if (!onRingOrOff(l.x, l.y) && !beyond) continue;
        const int16_t row = clampTo(l.y, 1, H - 2);
        int16_t cx = clampTo(limit + dir, 1, W - 1);
        for (int t = 0; t < 50 && !isDeployHexLegal(cx, row, u); ++t)
            cx = clampTo(cx + dir, 1, W - 1);
        placeMapObject(u, cx, row);
    }
}

// Places a formation around the cursor, either in the shape made by deployFormationAroundCursor or
// by scattering its units one at a time. Only units that are in use, on the map, not carried and
// no worse than routed take part. The cursor itself is first clamped inside the outer ring.
void placeFormationAtCursor(int16_t formation, int16_t edge, int16_t front, int16_t mission, int16_t nation) {
    (void)nation; // the shape placement reads the formation's own records
    if (formation < 0 || formation >= tqz::kMaxForms) return;
    const int16_t W = gMaxX, H = gMaxY;
    gCursorX = clampTo(gCursorX, 1, W - 2);
    gCursorY = clampTo(gCursorY, 1, H - 2);
    const int16_t cx = gCursorX, cy = gCursorY;
    const int16_t facing = edge == 1 ? 3 : 0;
    const auto fit = [](int16_t u) {
        const UnitRec& r = gUnit[u];
        return r.inUse && !r.offMap && !r.offMapUnit && r.carriedBy < 0 && r.status <= kStatusRouted;
    };
    int c = 1, fam = 4;
    bool anyFit = false;
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        if (gUnit[u].formation != formation || !fit(u)) continue;
        // Only the first fit unit can set the class and family, and only if it already has a hex.
        // Otherwise the starting values 1 and 4 decide between shape and scatter.
        if (!anyFit && gLoc[u].x >= 0 && gLoc[u].y >= 0) {
            c = gUnit[u].unitClass;
            fam = gClassFamily[c];
        }
        anyFit = true;
    }
    traceCheckpoint(2100);
    const bool attack = mission <= 1;
    // Attackers take the shape unless the family is 3 or 5. In missions 2 and up only family 1 can
    // take it, with a chance of 1 in 3, and everything else is scattered.
    bool shape = attack && fam != 3 && fam != 5;
    if (!attack && fam == 1) {
        const int16_t r = randomBelow(3);
        shape = r == 1;
    }
    if (shape && anyFit) {
        deployFormationAroundCursor(formation);
        return;
    }
    traceCheckpoint(2101);
    int placed = 0;
    bool firstPlaced = false;
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        if (gUnit[u].formation != formation || !fit(u)) continue;
        // At most ten units are scattered; those after the tenth keep the position they had.
        if (++placed > 10) break;
        const UnitRec& r = gUnit[u];
        const int uf = gClassFamily[r.unitClass];
        int n = 0;
        int32_t x = cx, y = cy;
        bool found = false;
        // The outer-ring retry is bounded: a unit that finds no inner hex keeps its position.
        for (int attempts = 0; attempts < 1000 && !found; ++attempts) {
            // The scatter widens with each failed try, counted in n. An attacker starts within 1
            // column and 2 rows of the cursor, and at n = 10 may land up to 11 columns and 12 rows
            // away.
            const int16_t spanX = static_cast<int16_t>(attack ? n + 2 : n + 3);
            const int16_t spanY = static_cast<int16_t>(attack ? n + 3 : n + 5);
            const int16_t ax = randomBelow(spanX);
            const int16_t bx = randomBelow(spanX);
            const int16_t ay = randomBelow(spanY);
            const int16_t by = randomBelow(spanY);
            x = cx + ax - bx;
            y = cy + ay - by;
            // Until one unit has been placed, the draw is set back another 2 to 4 columns towards
            // the side's own edge, so the first unit stands behind the rest. Class 55 is left out
            // of this.
            if (!firstPlaced && r.unitClass != 55) {
                const int16_t back = randomOneTo(3);
                x += edge == 1 ? back + 1 : -(back + 1);
            }
            const uint32_t fl = hexFlags(x, y);
            uint32_t bad = kTerWoodBuilding | kTerStoneBuilding | kTerImpassable | kTerMud;
            if (uf == 1) bad |= kTerSwamp;
            // From n = 25 on, bad terrain, mines and occupied hexes no longer reject a hex, so a
            // crowded or rough area cannot keep a unit from being placed. Families 4 and 5 skip
            // the terrain test from the start.
            if (uf != 4 && uf != 5 && n < 25 && (fl & bad)) {
                ++n;
                continue;
            }
            // The drawn hex may lie off the map, so the range tests must come before the mine map
            // is indexed.
            if (x >= 0 && y >= 0 && x < tqz::kMapCols && y < tqz::kMapRows && gMine[hexIndex(x, y)] == 1 &&
                n < 25) {
                ++n;
                continue;
            }
            x = std::clamp<int32_t>(x, 1, std::max(1, W - 2));
            y = std::clamp<int32_t>(y, 2, std::max(2, H - 4));
            const int16_t there = gMoveHooks.findUnitAtHex(static_cast<int16_t>(x), static_cast<int16_t>(y));
            ++n;
            // A hex ahead of the front is walked back one column at a time, with a new draw of 0
            // to 2 at each step. It stops on the front column or up to 2 behind it, which keeps
            // the line uneven.
            if (edge == 0 && x > front) {
                for (;;) {
                    x -= 1;
                    const int16_t d = randomBelow(3);
                    if (x <= front - d) break;
                }
            } else if (edge == 1 && x < front) {
                for (;;) {
                    x += 1;
                    const int16_t d = randomBelow(3);
                    if (x >= front + d) break;
                }
            }
            if (there >= 0 && n < 25) continue;
            if (onRingOrOff(x, y)) continue;
            found = true;
        }
        if (!found) continue;
        placeMapObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
        firstPlaced = true;
        uint8_t& count = gUnitCountMap[hexIndex(x, y)];
        // The counter has 8 bits, so it stops at 255 rather than wrapping round to 0.
        if (count < 255) ++count;
        gLoc[u].elevation = 0;
        gLoc[u].hullDirection = facing;
        gUnit[u].hullBearing = hexDirectionBearing(facing);
        if (!attack) {
            const int16_t turn = randomOneTo(4);
            // A quarter of the units turn their hull one of the six directions aside: facing 3
            // becomes 2 or 4, facing 0 becomes 1 or 5. Family 1 is left straight unless its class
            // is 0.
            if (turn == 1 && (fam != 1 || c == 0)) {
                const int16_t way = randomOneTo(2);
                if (way == 1)
                    gLoc[u].hullDirection = facing == 3 ? 2 : 1;
                else
                    gLoc[u].hullDirection = facing == 3 ? 4 : 5;
            }
        }
        if (uf != 4) gLoc[u].turretDirection = facing;
    }
    traceCheckpoint(2102);
}

// Moves ground units that stand on mines along their row towards the side's edge until the hex is
// clear. The walk ends after 50 steps or at the stop columns, even if the mines go on.
void moveUnitsOffMines(int16_t side) {
    const int16_t dir = dirOf(side);
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        const UnitRec& r = gUnit[u];
        const LocRec& l = gLoc[u];
        if (!r.inUse || r.side != side || r.carriedBy >= 0 || r.airUnit) continue;
        if (l.x < 0 || l.y < 0 || l.x >= tqz::kMapCols || l.y >= tqz::kMapRows) continue;
        int16_t x = l.x;
        const int16_t y = l.y;
        for (int moves = 0; moves < 50 && gMine[hexIndex(x, y)] == 1; ++moves) {
            x = clampTo(x + dir, 0, tqz::kMapCols - 1);
            placeMapObject(u, x, y);
            // The stop columns are fixed ones of a 100-column map, scaled to its width.
            if (x < 2 || x > gMaxX * 98 / 100) break;
        }
    }
}

// Spreads out hexes that hold more than two units. It recounts the side first, then moves a unit
// to the first neighbour, in direction order, that lies inside the ring and is not water, though
// swimmers may enter water.
void unstackSide(int16_t side) {
    countUnitsPerHex(side);
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        const UnitRec& r = gUnit[u];
        const LocRec& l = gLoc[u];
        if (!r.inUse || r.side != side || r.carriedBy >= 0 || onRingOrOff(l.x, l.y)) continue;
        // The counts change with each move, so only the surplus leaves: in a hex of four, the
        // first two units visited move and the last two stay.
        if (gUnitCountMap[hexIndex(l.x, l.y)] <= 2) continue;
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx = 0, ny = 0;
            stepHex(d, 1, l.x, l.y, &nx, &ny);
            if (r.swimSpeed == 0 && (onRingOrOff(nx, ny) || (hexFlags(nx, ny) & kTerWater))) continue;
            if (onRingOrOff(nx, ny)) continue; // even a swimmer stays on the map
            // The old hex must be counted down before the unit is placed, because l refers to the
            // live location record and not to a copy.
            --gUnitCountMap[hexIndex(l.x, l.y)];
            uint8_t& there = gUnitCountMap[hexIndex(nx, ny)];
            if (there < 255) ++there;
            placeMapObject(u, nx, ny);
            break;
        }
    }
}

// Sets a formation down in a strip along the top, the bottom or its own side edge, and draws a
// reaction turn of 0 to 8. Each unit takes the cheapest free hex by movement cost. An attacker on
// a beach map is left entirely unchanged.
void holdFormationInRearZone(int16_t formation, int16_t flag) {
    if (formation < 0 || formation >= tqz::kMaxForms) return;
    FormRec& fr = gForm[formation];
    const int s = sideIndex(fr.side);
    const int m = gScenario.mission[s];
    if (gBeach == 1 && m == 0) return;
    const int16_t W = gMaxX, H = gMaxY;
    const int16_t edge = gScenario.mapEdge[s] == 1 ? 1 : 0;
    const int16_t react = randomBelow(9);
    fr.reactionTurn = static_cast<uint8_t>(react);
    const int leadClass = isUnitIndex(fr.leadUnit) ? gUnit[fr.leadUnit].unitClass : -1;
    // Strip 0 is the top, 2 the bottom, 1 the right side and 3 the left. The listed lead classes
    // always ask for the side strip; others draw one of three. A side on edge 0 has 1 turned into
    // 3, so it uses its own edge.
    int strip = 0;
    if (inList(leadClass, {5,   9,   16,  21,  30,  31,  38,  130, 133, 137, 151, 152,
                           154, 181, 184, 196, 200, 201, 202, 236, 245, 252, 255}) ||
        (leadClass == 22 && m <= 1)) {
        strip = 1;
    } else {
        strip = randomBelow(3);
    }
    if (edge == 0 && strip == 1) strip = 3;
    if (flag == 1 && strip == 1) strip = 2;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // With a map of 100 by 100 and edge 0, the top strip covers columns 5 to 29 and rows 1 to 9,
    // since the upper bounds are not included in the search.
    if (strip == 0 || strip == 2) {
        x0 = edge == 0 ? std::max<int32_t>(1, widthPart(5)) : widthPart(70);
        x1 = edge == 0 ? widthPart(30) : widthPart(94);
        y0 = strip == 0 ? 1 : H - 10;
        y1 = strip == 0 ? 10 : H - 2;
    } else {
        x0 = strip == 1 ? W - 7 : 1;
        x1 = strip == 1 ? W - 2 : widthPart(6);
        y0 = 12;
        y1 = H - 12;
    }
    x0 = std::clamp<int32_t>(x0, 1, std::max(1, W - 2));
    x1 = std::clamp<int32_t>(x1, 2, std::max(2, W - 3));
    y0 = std::clamp<int32_t>(y0, 1, std::max(1, H - 2));
    y1 = std::clamp<int32_t>(y1, 2, std::max(2, H - 1));
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        const UnitRec& r = gUnit[u];
        if (r.formation != formation || !r.inUse || r.men == 0 || r.offMap || r.offMapUnit ||
            r.carriedBy >= 0 || r.status > kStatusRouted)
            continue;
        const bool artillery = inList(r.unitClass, {5,   9,   16,  21,  30,  31,  38,  39,  130, 133,
                                                    137, 151, 152, 184, 200, 201, 202, 236, 245, 255});
        // A hex must cost less than 98 to be chosen, so the score of 222 used below rules it out
        // for good. If every hex is ruled out, the unit keeps its position.
        int32_t best = 98, bx = -1, by = -1;
        for (int32_t x = x0; x < x1; ++x)
            for (int32_t y = y0; y < y1; ++y) {
                const int16_t hx = static_cast<int16_t>(x), hy = static_cast<int16_t>(y);
                if (gMine[hexIndex(x, y)] == 1 || gMoveHooks.findUnitAtHex(hx, hy) >= 0) continue;
                int32_t score = hexMoveCost(hx, hy, u, 0);
                const uint32_t fl = hexFlags(x, y);
                if (fl & (kTerWater | kTerImpassable)) score = 222;
                if (r.isVehicle && (fl & (kTerStream | kTerWater | kTerStoneBuilding | kTerWoodBuilding)))
                    score = 222;
                // Artillery refuses the easiest ground: a hex that costs less than 2 is ruled out
                // for it.
                if (artillery && score < 2) score = 222;
                if (score < best) {
                    best = score;
                    bx = x;
                    by = y;
                } else if (score == best && bx >= 0) {
                    // An equal score replaces the current choice only 2 times in 300, so units
                    // mostly take early hexes of the scan, with an occasional jump further along
                    // the strip.
                    const int16_t swap = randomBelow(300);
                    if (swap < 2) {
                        bx = x;
                        by = y;
                    }
                }
            }
        if (bx < 0) continue;
        bx = std::min<int32_t>(bx, W - 1);
        by = std::min<int32_t>(by, H - 1);
        placeMapObject(u, static_cast<int16_t>(bx), static_cast<int16_t>(by));
        uint8_t& count = gUnitCountMap[hexIndex(bx, by)];
        if (count < 255) ++count;
        int16_t hull = static_cast<int16_t>(3 * edge);
        if (strip == 0) hull = edge == 0 ? 1 : 2;
        if (strip == 2) hull = edge == 0 ? 5 : 4;
        gLoc[u].hullDirection = hull;
        // Once the lead unit stands, the search shrinks to 3 columns or rows on either side of it,
        // so units visited later gather round it. Units with a lower index have already been
        // placed from the whole strip.
        if (u == fr.leadUnit) {
            if (strip == 0 || strip == 2) {
                x0 = std::max<int32_t>(1, bx - 3);
                x1 = std::min<int32_t>(W - 1, bx + 4);
            } else {
                y0 = std::max<int32_t>(1, by - 3);
                y1 = std::min<int32_t>(H - 1, by + 4);
            }
        }
    }
    // In missions 0 and 1 a formation with one of these lead classes has its drawn reaction turn
    // replaced by 0.
    if (m <= 1 && inList(leadClass, {2,   11,  12,  29,  32,  45,  58,  63,  82,  88,  94,  101, 108,
                                     131, 132, 143, 147, 150, 164, 165, 168, 203, 204, 206, 207, 212,
                                     213, 221, 222, 228, 229, 234, 235, 241, 242, 243, 248, 249}) &&
        fr.reactionTurn != 98)
        fr.reactionTurn = 0;
}

// Adds the ring and free-hex tests to layWireHex. The result says whether wire was really laid,
// which layWireLines uses to try a second column.
bool layWireIfFree(int16_t x, int16_t y) {
    if (onRingOrOff(x, y) || !isHexFreeForPlacement(x, y)) return false;
    return layWireHex(x, y);
}

// Lays about n hexes of wire near the middle of the map, on the side given by edge. One line runs
// down from the top row, one up from the bottom, and from 27 hexes on a third starts near the
// centre.
void layWireLines(int16_t side, int16_t n, int16_t edge) {
    const int16_t W = gMaxX, H = gMaxY;
    const int16_t dir = edge == 1 ? 1 : -1;
    const int32_t c = std::max<int16_t>(0, n);
    int32_t lengths[3] = {c / 2, c / 2, 0};
    int lines = 2;
    if (c >= 27) {
        lengths[0] = lengths[1] = c / 3;
        // The third line takes what the division leaves over: 28 hexes make lines of 9, 9 and 10,
        // while 26 make two lines of 13.
        lengths[2] = c - 2 * (c / 3);
        lines = 3;
    }
    (void)side; // the wire is laid for gActiveSide, which the caller set to the side
    for (int line = 0; line < lines; ++line) {
        int32_t x = 0, y = 0, dy = 1;
        if (line < 2) {
            const int16_t a = randomOneTo(3);
            const int16_t b = randomBelow(static_cast<int16_t>(W / 10 + 1));
            // With a width of 100 the two outer lines stand 1 to 13 columns from the middle; the
            // third stays within 1 to 4.
            x = W / 2 + dir * (a + b);
            y = line == 0 ? 1 : H - 2;
            dy = line == 0 ? 1 : -1;
        } else {
            const int16_t a = randomOneTo(3);
            const int16_t b = randomBelow(2);
            x = W / 2 + dir * (a + b);
            const int16_t r = randomBelow(static_cast<int16_t>(std::max(1, H / 4)));
            y = H / 3 + 1 + r;
        }
        // The wire stays on the playable map: a line ends at the top or bottom row.
        x = std::clamp<int32_t>(x, 1, std::max(1, W - 2));
        for (int32_t k = 0; k < lengths[line] && y >= 1 && y <= H - 2; ++k, y += dy) {
            const int16_t hx = static_cast<int16_t>(x), hy = static_cast<int16_t>(y);
            // A blocked hex is replaced by the one beside it, a column nearer the side's edge. A
            // row where both fail still counts towards the length, so the line keeps its extent
            // and has a gap.
            if (!layWireIfFree(hx, hy)) layWireIfFree(static_cast<int16_t>(x + dir), hy);
        }
    }
}

namespace {
// Boats onto open water, passengers into their transports, and a defender's forward outpost.
void loadTransportsAndBoats(int16_t side) {
    const int m = gScenario.mission[sideIndex(side)];
    const bool attack = m <= 1;
    const int count = std::clamp<int>(gUnitCount, 0, tqz::kMaxUnits);
    // In a beach attack this pairing is skipped and only the loading call below runs.
    if (!(gBeach == 1 && attack)) {
        for (int sweep = 0; sweep < 3; ++sweep) {
            for (int16_t u = 0; u < count; ++u) {
                const UnitRec& r = gUnit[u];
                if (!r.inUse || r.side != side || r.carriedBy != -1 || r.status > kStatusRouted ||
                    r.men == 0 || r.offMap || r.offMapUnit)
                    continue;
                // A counter of 9 marks formations held in the rear zone. Their units are not
                // paired here, which leaves them in the strip they were given.
                if (r.formation >= 0 && r.formation < tqz::kMaxForms &&
                    gForm[r.formation].purchaseCounter == 9)
                    continue;
                if (gClassMovement[r.unitClass] == kMoveBoat)
                    placeBoat(u);
                else if (attack)
                    pairTransportWithPassengers(u, side);
            }
        }
    }
    if (attack)
        loadSideIntoTransports(side, 1, 0);
    else
        loadSideIntoTransports(side, 0, 1);
    if (!attack) placeForwardOutpost();
}
} // namespace

// Deploys the whole side: data and limits first, then the formations in four passes by type, then
// the corrections. The column comes from the front plus an offset towards the side's own edge, and
// the row from the band or the previous formation's row.
void deployComputerSide(int16_t side) {
    const int s = sideIndex(side);
    const int m = gScenario.mission[s];
    // This must come before any works are laid, because layWireHex takes the owner and the build
    // points from gActiveSide.
    gActiveSide = side;
    // The formation types come from the side's own order-of-battle data, not whichever nation
    // was loaded last.
    loadNationOob(gScenario.nation[s]);
    countUnitsPerHex(side);
    const int16_t L = deployFrontColumn(side);
    chooseDeployRowBand(side);
    const int16_t first = gDeployRowMin[s], last = gDeployRowMax[s];
    const int16_t dir = dirOf(side);
    const bool delayOrDefend = m >= 2;
    // Works go down before the units, so the mine tests during placement see whatever has been
    // marked.
    if (m == 3) layDefensiveWorks();
    int32_t prevRow = 20;
    for (int pass = 0; pass < 4; ++pass) {
        int k = 0;
        for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
            const FormRec& fr = gForm[f];
            if (!fr.inUse || fr.side != side) continue;
            // Counted before the formation is tested for this pass, so k is its number within the
            // side and is the same in each pass.
            ++k;
            if (!isUnitIndex(fr.leadUnit)) continue;
            const UnitRec& lead = gUnit[fr.leadUnit];
            const int c = lead.unitClass, fam = gClassFamily[c];
            bool take = false;
            if (pass == 0)
                take = fam == 4 || fam == 5 || c == 11 || c == 48;
            else if (pass == 1)
                take = fam == 1 && c != 11;
            else
                take = !(fam == 4 || fam == 5 || c == 11 || c == 48 || fam == 1);
            if (!take || lead.offMap) continue;
            const bool beachDefence = gBeach == 1 && m == 3;
            // The counter is tested first, so a formation already held in an earlier pass stays
            // held without a new draw for class 152.
            if (gForm[f].purchaseCounter == 9 || setA(c)) {
                if (!beachDefence) {
                    holdFormationInRearZone(f, 0);
                    gForm[f].purchaseCounter = 9;
                }
                continue;
            }
            const int16_t delay = randomBelow(100);
            if (delay < 15 && fam != 3 && fam != 4 && !setB(c) && formationTypeOf(f) == 1) {
                if (!beachDefence) holdFormationInRearZone(f, 1);
                continue;
            }
            const int16_t t = formationTypeOf(f);
            int32_t x = L;
            const auto draw = [](int16_t n) { return randomBelow(n); };
            if (delayOrDefend) {
                // The tests run from certain to random and stop at the first that succeeds, so a
                // draw is made only while the question is open. Forward formations stand 0 to 28
                // columns behind the front when there is no river or beach, the others 8 to 46.
                bool front = fam == 4;
                if (!front && c == 6) {
                    const int16_t r = randomOneTo(5);
                    front = r > 1;
                }
                if (!front) front = setC(c);
                if (!front && fam == 1) {
                    const int16_t r = randomOneTo(2);
                    front = r == 1;
                }
                if (!front) front = setD(c);
                if (front && k < 80 && !setM(c)) {
                    if (northSouthRiver() || gBeach == 1) {
                        bool near = deploysCloseToWaterLine(c);
                        if (!near && fam == 1) {
                            const int16_t r = randomOneTo(2);
                            near = r == 1;
                        }
                        if (near) {
                            const int16_t a = draw(5);
                            const int16_t b = randomOneTo(5);
                            x = L + dir * (a + b);
                        } else {
                            const int16_t a = draw(10);
                            const int16_t b = randomOneTo(8);
                            x = L + dir * (a + b);
                        }
                    } else {
                        const int16_t a = draw(15);
                        const int16_t b = draw(15);
                        x = L + dir * (a + b);
                    }
                } else {
                    const int16_t a = draw(30);
                    const int16_t b = draw(10);
                    x = L + dir * (a + b + 8);
                }
            } else if (fam == 4 || fam == 5 || setF(c)) {
                const int16_t a = draw(4);
                const int16_t b = draw(4);
                x = L + dir * (a + b);
            } else if (fam == 2 || setR(c)) {
                const int16_t a = randomOneTo(8);
                const int16_t b = draw(8);
                x = L + dir * (a + b + 12);
            } else if (fam == 1) {
                const int16_t a = draw(5);
                const int16_t b = draw(5);
                x = L + dir * (a + b + 4);
            } else {
                const int16_t a = randomOneTo(8);
                const int16_t b = draw(8);
                x = L + dir * (a + b + 6);
            }
            // Replaces the column drawn above for family 4 with one 0 to 10 columns behind the
            // front, in every mission.
            if (fam == 4 && k < 60 && c != 55) {
                const int16_t a = draw(6);
                const int16_t b = draw(6);
                x = L + dir * (a + b);
            }
            if (setT(c)) x = std::clamp<int32_t>(x, widthPart(25), widthPart(75));
            if (c == 8) x = std::clamp<int32_t>(x, widthPart(15), widthPart(85));
            if (c == 29) x = std::clamp<int32_t>(x, widthPart(30), widthPart(70));
            // Formations of type 2 stand another 3 to 5 columns back. This comes after the width
            // clamps, so it can take them past those limits.
            if (t == 2) {
                const int16_t a = draw(3);
                x += dir * (a + 3);
            }
            // Class 55 ignores the front column and goes near its own edge. With a width of 100
            // and a positive dir that is column 89 to 94.
            if (c == 55) {
                if (dir > 0) {
                    const int16_t a = draw(static_cast<int16_t>(std::max<int32_t>(1, widthPart(3))));
                    const int16_t b = draw(static_cast<int16_t>(std::max<int32_t>(1, widthPart(4))));
                    x = widthPart(94) - a - b;
                    if (x > gMaxX - 1 || x <= gMaxX / 2) x = gMaxX - 1;
                } else {
                    // Mirror of the east rule: about 6 % of the width in from the own edge.
                    x = std::clamp<int32_t>(widthPart(6), 1, gMaxX / 2 - 1);
                }
            }
            if (gWideRiver == 1 && !delayOrDefend && pass >= 1 && t != 1)
                x += (fam == 4 || setW(c)) ? 10 * dir : 3 * dir;
            bool wide = false;
            int32_t y;
            // Type 1 formations stay near the last remembered row, except every tenth one and
            // class 8. With that row at 40, an attacker lands in rows 33 to 47 and a defender in
            // 26 to 54, before the band clamp.
            if (t == 1 && k % 10 != 0 && c != 8) {
                if (keepsPreviousRowGroup(c, static_cast<int16_t>(m))) {
                    const int16_t a = draw(8);
                    const int16_t b = draw(8);
                    prevRow += a - b;
                }
                const int16_t span = delayOrDefend ? 15 : 8;
                const int16_t a = draw(span);
                const int16_t b = draw(span);
                y = prevRow + a - b;
            } else if (pass == 3 && gBeach != 1 && k < 24) {
                // This draw covers nearly the full height and sets wide, so the clamp further down
                // uses rows 5 to gMaxY - 5 in place of the side's band.
                const int16_t a = draw(static_cast<int16_t>(std::max(1, gMaxY - 5)));
                y = a + 5;
                prevRow = y;
                wide = true;
            } else {
                const int16_t a = draw(static_cast<int16_t>(std::max(1, last - first)));
                y = a + first;
                prevRow = y;
            }
            if (delayOrDefend && lead.buyGroup == 1) {
                // Two times in three such a formation is posted at objective 0, 7 or 14 instead,
                // within 5 columns of it. The row is still clamped to the band afterwards.
                const int16_t post = randomOneTo(3);
                if (post > 1) {
                    const int16_t which = randomOneTo(3);
                    const int o = which == 1 ? 0 : (which == 2 ? 7 : 14);
                    const int16_t spread = o == 7 ? 12 : 10;
                    const int16_t ya = draw(spread);
                    const int16_t yb = draw(spread);
                    y = gScenario.objectiveY[o] + ya - yb;
                    const int16_t xa = draw(6);
                    const int16_t xb = draw(6);
                    x = gScenario.objectiveX[o] + xa - xb;
                    const int16_t ra = draw(9);
                    const int16_t rb = draw(9);
                    // The reaction turn lies within 8 of 65 hundredths of the turn limit: a limit
                    // of 40 gives 18 to 34. It is clamped because the field holds only 8 bits.
                    const int32_t turn = ra - rb + 65 * gScenario.turnLimit / 100;
                    gForm[f].reactionTurn = static_cast<uint8_t>(std::clamp<int32_t>(turn, 0, 255));
                }
            }
            y = wide ? std::clamp<int32_t>(y, 5, std::max(5, gMaxY - 5))
                     : std::clamp<int32_t>(y, first, std::max(first, last));
            gCursorX = clampTo(x, 1, gMaxX - 2);
            gCursorY = clampTo(y, 1, gMaxY - 2);
            placeFormationAtCursor(f, static_cast<int16_t>(gScenario.mapEdge[s]), L, static_cast<int16_t>(m),
                                   gScenario.nation[s]);
        }
    }
    unstackSide(side);
    loadTransportsAndBoats(side);
    entrenchSide(side);
    // Loading and the forward outpost can change who stands where, so stacks are checked a second
    // time and the hex counts are then rebuilt.
    unstackSide(side);
    countUnitsPerHex(side);
    refreshUnitFlagMarkers();
    bringComputerReinforcements(side);
    if (gScenario.scenarioBattle != 1) moveUnitsOffMines(side);
    // Units kept off the map must not leave an object behind on it. This pass covers both sides,
    // not just the one being deployed.
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && (gUnit[u].offMap || gUnit[u].offMapUnit) && gLoc[u].x >= 0)
            removeMapObject(u);
    // Mission 0 is left out, so its units may stay in the top and bottom rows.
    if (m >= 1)
        for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
            if (gUnit[u].inUse && gUnit[u].side == side && gLoc[u].x >= 0 && gLoc[u].y >= 0)
                pullUnitFromEdgeRows(u, dir);
    moveUnitsOffWater(side);
    // The column limit comes after the other moves, so none of them can carry a unit back across
    // it. The entrenching that follows then works on the final positions.
    enforceDeploymentLimits(side, dir);
    entrenchSide(side);
}
