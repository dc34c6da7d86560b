// The computer's choice of a bombardment target for a caller (an HQ or an observer).
#include <algorithm>

#include "ai/air_targets.h"
#include "ai/fire_support.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/hooks_indirect.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
bool inRanges(int c, std::initializer_list<std::pair<int, int>> ranges) {
    // Both ends of a range belong to it, so a single class is written as a pair of equal numbers.
    for (const auto& r : ranges)
        if (c >= r.first && c <= r.second) return true;
    return false;
}
bool isKeyTargetClass(int c) {
    return inRanges(c, {{55, 55},
                        {63, 63},
                        {229, 229},
                        {243, 243},
                        {57, 57},
                        {48, 48},
                        {56, 56},
                        {19, 19},
                        {30, 30},
                        {16, 16},
                        {29, 29},
                        {129, 129},
                        {2, 2},
                        {142, 142},
                        {244, 244},
                        {206, 209},
                        {212, 213},
                        {146, 146},
                        {165, 165}});
}
bool isInfantryTargetClass(int c) {
    return inRanges(c, {{1, 1},     {3, 4},     {6, 6},     {20, 20},   {40, 40},   {51, 51},
                        {64, 101},  {109, 119}, {140, 147}, {149, 150}, {160, 166}, {168, 174},
                        {176, 179}, {185, 186}, {189, 195}, {218, 218}, {224, 228}, {230, 234},
                        {240, 241}, {244, 244}, {246, 250}, {254, 254}});
}
bool isSoftVehicleClass(int c) {
    return inRanges(c, {{23, 28},
                        {120, 127},
                        {130, 130},
                        {136, 136},
                        {138, 138},
                        {167, 167},
                        {217, 217},
                        {219, 220},
                        {237, 239},
                        {245, 245},
                        {251, 251}});
}
bool isPriorityVehicleClass(int c) {
    return inRanges(c, {{2, 2},
                        {16, 16},
                        {19, 19},
                        {21, 30},
                        {38, 38},
                        {48, 48},
                        {56, 57},
                        {120, 130},
                        {133, 133},
                        {136, 138},
                        {181, 181},
                        {206, 209},
                        {212, 213},
                        {217, 217},
                        {219, 220},
                        {237, 239},
                        {245, 245},
                        {251, 251}});
}

// Rates unit b as a bombardment target for the caller. Only a score above 0 can be chosen, so -1
// and 0 both rule a unit out. Foot and wheeled units multiply their men by class, sight and the
// surrounding units; the heavier movement classes start from a small number and gain mostly from
// q, the idle aircraft. Other movement classes stay at 0.
int32_t scoreTarget(int16_t caller, int16_t b, int side, int16_t q) {
    const UnitRec& t = gUnit[b];
    const LocRec& l = gLoc[b];
    if (!t.inUse || l.owner == side || l.x < 1 || l.x > gMaxX - 2 || l.y < 1 || l.y > gMaxY - 2 || t.offMap)
        return -1;
    // A unit with bombardment marks is already being shelled and is left out, as is one that moved
    // more than four hexes or is hidden and has not fired.
    if (t.status > kStatusPinned || t.hexesMoved > 4 || t.bombardMarks != 0 ||
        (l.hidden && t.shotsFired == 0))
        return -1;
    const int16_t d = rangeBetweenUnits(caller, b);
    int16_t own = 0, foes = 0;
    gIndirectHooks.scoreOwnAndFoesNearUnit(caller, b, &own, &foes);
    const bool sees = gLosList[caller * tqz::kMaxUnits + b] != 0;
    const int cls = t.unitClass;
    int32_t score = 0;
    if ((t.movementClass == kMoveFoot || t.movementClass == kMoveWheeled) && cls != 0) {
        // Within two hexes of the caller the fire would land almost on the caller itself.
        if (d <= 2) return 0;
        // The class factors apply one after another: an infantry anti-tank class is a key target
        // and infantry both.
        score = t.men;
        if (isKeyTargetClass(cls)) score *= 25;
        if (isInfantryTargetClass(cls)) score *= 6;
        if (isSoftVehicleClass(cls) || t.fireControl >= 5) score *= 3;
        // This throws away the product so far, men included, but the sight factor and the factors
        // after it still apply to the 1.
        if (cls == 54) score = 1;
        if (sees) score *= 6;
        score *= 4;
        // Ten men of class 1, seen, with two foes and no own unit near, score 10 * 6 * 6 * 4 * 6 =
        // 8640. With own units near, the foes must number more than twice as many: 1 against 3
        // gives a factor of 2, while 2 against 4 rules the target out.
        if (own == 0)
            score *= foes + 4;
        else if (own * 2 < foes)
            score *= foes - own;
        else
            score = -1;
    } else if (t.movementClass >= kMoveAllTerrain && t.movementClass <= kMoveAmphibious) {
        if (t.armour[6][0] < 2) {
            const int16_t thin = randomBelow(3);
            score = thin + 1;
        } else {
            score = 2;
        }
        if (sees) score *= 4;
        score += foes - own;
        // Own units weigh heavily once aircraft are available. With q 40, a seen target starting
        // at 2, three foes and no own unit, the sum is 8 + 3 = 11, then 40 * 14 * 4 = 2240. Two
        // own units make it 40 * (9 + 3 - 20), which is negative and so never chosen.
        if (q > 0) {
            score = q * (score + foes - 10 * own);
            if (own == 0) score *= 4;
        }
        if (isPriorityVehicleClass(cls)) score *= 6;
    }
    return score;
}

// A column written for a 100-column map, scaled to this one.
int32_t scaled(int32_t column100) {
    return column100 * gMaxX / 100;
}
} // namespace

// First tries the best scored unit; failing that, it rarely fires at an objective or at a guessed
// hex on the map. A call made when a unit qualifies ends at that unit and takes none of the later
// draws.
void assignBombardment(int16_t caller) {
    if (!isUnitIndex(caller)) return;
    const int side = gLoc[caller].owner == 1 ? 1 : 0;
    const int T = gScenario.currentTurn;
    int16_t q = 0;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        const UnitRec& u = gUnit[i];
        // Each undamaged strike aircraft without an order adds 20 to q, which makes vehicles more
        // attractive in scoreTarget. The cap keeps the sum inside int16_t.
        if (u.inUse && u.side == side && isStrikeAircraftClass(u.unitClass) && u.order == kOrderNone &&
            u.lossPoints == 0)
            q = static_cast<int16_t>(std::min(q + 20, 32767));
    }
    int32_t best = 0;
    int16_t target = -1;
    {
        // The scores only read the units (and draw), so one list of the units near scores count
        // serves every target.
        const NearUnitsBatch nearList;
        for (int16_t b = 0; b < gUnitCount && b < tqz::kMaxUnits; ++b) {
            const int32_t s = scoreTarget(caller, b, side, q);
            // Starting from 0 drops the ruled-out units, and an equal score leaves the earlier
            // unit in place.
            if (s <= best) continue;
            // Tested before best is raised, so a hidden unit that fails here cannot push out a
            // lower scored visible one.
            if (gLoc[b].hidden && !gUnit[b].offMapSupport) continue;
            best = s;
            target = b;
        }
    }
    if (target >= 0) {
        UnitRec& t = gUnit[target];
        // The marks make scoreTarget refuse this unit for the next caller, which spreads the fire.
        // The cap stops the byte from wrapping to 0, which would read as unmarked.
        t.bombardMarks = static_cast<uint8_t>(std::min(t.bombardMarks + 2, 255));
        bombardHex(caller, gLoc[target].x, gLoc[target].y);
        return;
    }

    const int mission = gScenario.mission[side];
    if ((T <= 1 && mission <= 1) || gScenario.scenarioBattle == 1) return;
    // Without a scored target only one call in 32 goes on.
    const int16_t now = randomBelow(32);
    if (now != 1) return;

    const int edge = gScenario.mapEdge[side];
    const int other = side == 1 ? 0 : 1;
    int16_t cand = -1;
    for (int16_t i = 0; i < 21; ++i) {
        const uint8_t owner = gScenario.objectiveOwner[i];
        if (owner == side || owner == 222) continue;
        // The candidate is replaced by each eligible objective until a draw stops the loop, so
        // without a stop the last one stands. An enemy objective stops it one time in twelve. One
        // with owner 2 does so only beyond the middle column, one time in six, or at once before
        // turn 6.
        cand = i;
        if (owner == other) {
            const int16_t stop = randomBelow(12);
            if (stop == 1) break;
        } else if (owner == 2) {
            const int32_t x = gScenario.objectiveX[i];
            const bool beyond = edge == 0 ? x > scaled(50) : x < scaled(50);
            if (beyond) {
                const int16_t stop = randomBelow(6);
                if (stop == 1 || T < 6) break;
            }
        }
    }

    int32_t x = 0, y = 0;
    if (cand < 0) {
        if (mission < 2 || T < 1 || T > 16) return;
        const int16_t go = randomOneTo(3);
        if (go != 1) return;
        // The guessed column moves toward the middle as turns pass. On a 100-column map with edge
        // 1 it is 33 to 38 up to turn 2, 40 to 45 up to turn 5, then 45 to 50.
        const int16_t shift = randomBelow(T <= 2 && edge != 1 ? 4 : 6);
        if (T <= 2)
            x = edge == 1 ? scaled(33) + shift : scaled(66) - shift;
        else if (T <= 5)
            x = edge == 1 ? scaled(40) + shift : scaled(60) - shift;
        else
            x = edge == 1 ? scaled(45) + shift : scaled(55) - shift;
        const int16_t r1 = randomBelow(static_cast<int16_t>(gMaxY - 20));
        const int16_t r2 = randomBelow(static_cast<int16_t>(gMaxY - 20));
        // The mean of two draws favours the middle rows: with gMaxY 60 it lies in 10 to 49 and
        // most often near 30.
        y = (r1 + r2) / 2 + 10;
        const int16_t keep = randomOneTo(2);
        if (keep != 1) {
            const int16_t row =
                pickLineFeatureRow(static_cast<int16_t>(std::clamp<int32_t>(x, 0, gMaxX - 1)));
            if (row >= 0) y = row;
        }
    } else {
        x = gScenario.objectiveX[cand];
        y = gScenario.objectiveY[cand];
        const int16_t exact = randomBelow(3);
        // Two times in three the objective hex itself is kept; otherwise each coordinate shifts by
        // up to 11 either way, small shifts being the likeliest.
        if (exact >= 2) {
            const int16_t a = randomBelow(12);
            const int16_t b = randomBelow(12);
            x += a - b;
            const int16_t c = randomBelow(12);
            const int16_t d = randomBelow(12);
            y += c - d;
        }
        // When both sides have the same mission the point moves 0 to 7 columns forward, away from
        // the side's own edge. Otherwise it moves 3 to 8 columns the other way, one time in three.
        if (gScenario.mission[0] == gScenario.mission[1]) {
            const int16_t e = randomBelow(8);
            x += edge != 0 ? -e : e;
            const int16_t road = randomOneTo(2);
            if (road == 1) {
                const int16_t row =
                    pickLineFeatureRow(static_cast<int16_t>(std::clamp<int32_t>(x, 0, gMaxX - 1)));
                if (row >= 0) y = row;
            }
        } else {
            const int16_t back = randomBelow(3);
            if (back == 1) {
                const int16_t h = randomBelow(6);
                x += edge != 0 ? h + 3 : -(h + 3);
            }
        }
    }
    // These bounds only guard the narrowing to int16_t; they do not confine the point to the map.
    bombardHex(caller, static_cast<int16_t>(std::clamp<int32_t>(x, -999, 999)),
               static_cast<int16_t>(std::clamp<int32_t>(y, -999, 999)));
}
