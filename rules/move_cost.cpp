#include "rules/move_cost.h"

#include <cstdlib>
#include <cstring>

#include "rules/hooks_move.h"
#include "rules/path.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/unit_classes.h"

namespace {
constexpr int16_t X = kImpassable;
} // namespace

const int16_t gMoveCost[16][8] = {
    {2, 3, 2, 2, X, X, 2, 0},     // open ground
    {2, 4, 2, 2, X, X, 2, 0},     // field
    {2, 3, 2, 2, X, X, 2, 0},     // (unused)
    {1, 6, 4, 2, X, X, 2, 0},     // trees, added to the ground
    {6, 28, 21, 18, 2, 2, 3, 0},  // stream or ford, volcanic sand
    {2, 18, 15, 12, X, X, 15, 0}, // stone building
    {2, 14, 12, 10, X, X, 12, 0}, // wooden building
    {1, 1, 1, 1, X, X, 1, 0},     // secondary road
    {1, 1, 1, 1, X, X, 1, 0},     // paved road, tramlines
    {1, 1, 1, 1, X, 2, 1, 0},     // wooden bridge
    {1, 1, 1, 1, X, 2, 1, 0},     // stone bridge, city paving
    {3, 12, 9, 6, 2, 2, 4, 0},    // swamp, mud
    {3, 12, 9, 6, 2, 2, 4, 0},    // (unused)
    {3, 15, 12, 9, X, X, 9, 0},   // rough, hedgerow, trench, impassable on foot
    {2, 3, 2, 2, X, X, 2, 0},     // (unused)
    {2, 3, 2, 2, X, X, 2, 0},     // (unused)
};

int16_t gRadiusLeft[tqz::kHexCount];
int16_t gRadiusCount;

namespace {
bool insideMap(int x, int y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && x < tqz::kMapCols && y < tqz::kMapRows;
}
bool strictlyInside(int x, int y) {
    return x > 0 && y > 0 && x < gMaxX - 1 && y < gMaxY - 1;
}
int16_t clampCost(int32_t v) {
    return static_cast<int16_t>(v >= kImpassable ? kImpassable : v);
}
bool hasBridgeOrRoad(uint32_t f) {
    return (f & (kTerWoodBridge | kTerStoneBridge | kTerSecondaryRoad | kTerPavedRoad)) != 0;
}
} // namespace

int16_t unitMovementClass(int16_t unit) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return kMoveInvalid;
    const UnitRec& u = gUnit[unit];
    if (u.movementClass <= kMoveAircraft) return u.movementClass;
    return gClassMovement[u.unitClass];
}

bool isWaterHex(int16_t x, int16_t y) {
    if (!insideMap(x, y)) return false;
    return (gBlock[hexIndex(x, y)].terrainFlags & kTerWater) != 0;
}

HexPricer::HexPricer(int16_t unit, int16_t strict) : strict_(strict) {
    if (unit < 0 || unit >= tqz::kMaxUnits) {
        valid_ = false;
        return;
    }
    const UnitRec& u = gUnit[unit];
    cls_ = u.unitClass;
    m_ = unitMovementClass(unit);
    valid_ = m_ <= kMoveAircraft;
    if (!valid_) return;
    air_ = u.airUnit != 0;
    aircraftClass_ = classInSet(kSetAircraft, cls_);
    motoWagon_ = classInSet(kSetMotorcycleWagon, cls_);
    vehicleLike_ = m_ != kMoveFoot || motoWagon_;
    wheeled_ = m_ == kMoveWheeled || motoWagon_;
    winter_ = gScenario.season == 2;
    wireBlocked_ = classInSet(kSetWireBlocked, cls_);
    wireTrained_ = classInSet(kSetWireTrained, cls_);
    bicyclePack_ = classInSet(kSetBicyclePack, cls_);
    ski_ = isSkiClass(cls_);
    const int side = u.side < 2 ? u.side : 0;
    defender_ = gScenario.mission[side] == 3;
    swimSpeed_ = u.swimSpeed;
    moveUsed_ = u.moveUsed;
    moveAllowance_ = u.moveAllowance;
    riverBoats_ = u.riverBoats;
    frozenStreams_ = winter_ && gScenario.climateClass != 3 && (gScenario.month == 1 || gScenario.month == 2);
    // The points a wire obstacle adds, by how the unit moves.
    if (air_) {
        wire_ = 0;
    } else if (m_ == kMoveFoot) {
        wire_ = wireTrained_ ? 4 : 12;
    } else {
        switch (m_) {
        case kMoveWheeled:
            wire_ = 60;
            break;
        case kMoveAllTerrain:
            wire_ = u.loadCost < 15 ? 40 : 30;
            break;
        case kMoveTracked:
            wire_ = u.loadCost < 15 ? 25 : (u.loadCost < 25 ? 15 : 10);
            break;
        default:
            wire_ = 0;
            break;
        }
        if (cls_ == 24) wire_ += 5;
    }
}

HexPricer::Key HexPricer::key() const {
    Key k{};
    k.valid = valid_;
    if (!valid_) return k;
    k.aircraftClass = aircraftClass_;
    if (aircraftClass_) return k; // one point a hex, whatever else
    k.air = air_;
    k.motoWagon = motoWagon_;
    k.vehicleLike = vehicleLike_;
    k.wheeled = wheeled_;
    k.winter = winter_;
    k.wireBlocked = wireBlocked_;
    k.wireTrained = wireTrained_;
    k.bicyclePack = bicyclePack_;
    k.ski = ski_;
    k.defender = defender_;
    k.frozenStreams = frozenStreams_;
    // The swimmer's figures count only through these comparisons.
    k.swims = static_cast<int8_t>((swimSpeed_ > 0) - (swimSpeed_ < 0));
    k.swimLeft = moveUsed_ < swimSpeed_;
    k.standsStill = moveAllowance_ == 0;
    k.riverBoats = riverBoats_ != 0;
    k.strict = strict_;
    // Only these classes are named by the price itself.
    k.cls = (cls_ == 3 || cls_ == 49 || cls_ == 150 || cls_ == 187 || cls_ == 188 || cls_ == 167) ? cls_ : -1;
    k.m = m_;
    k.wire = wire_;
    return k;
}

template <bool kCounted> int16_t HexPricer::priceOf(int16_t x, int16_t y) const {
    if (!insideMap(x, y) || !valid_) return kImpassable;
    const int idx = hexIndex(x, y);
    const BlockRec& b = gBlock[idx];
    const uint32_t f = b.terrainFlags;
    const int cls = cls_;
    const int m = m_;
    const int U = kCounted ? gUnitCountMap[idx] : 0;
    const bool air = air_;
    const bool vehicleLike = vehicleLike_;
    const bool winter = winter_;
    const bool wire = gWire[idx] != 0;
    const int W = wire ? wire_ : 0;
    const int terId = gTerId[idx];
    auto row = [m](int r) { return static_cast<int32_t>(gMoveCost[r][m]); };

    // Aircraft fly over everything, the bare and outermost hexes included.
    if (aircraftClass_) return 1;
    // 1. Off the ground picture or on the top and bottom rows.
    if (gTerrain[idx] == 0 || y < 1 || y > gMaxY - 2) return kImpassable;
    // 2-5. Obstacles.
    if (m != kMoveFoot && gDragon[idx] && !air) return kImpassable;
    if (wire && wireBlocked_) return kImpassable;
    // 7. Known mines (a defender always knows its own).
    if (gMineDetect[idx] || (defender_ && gMine[idx])) return clampCost(U + W + 10);
    const bool water = terId == 40 || (f & kTerWater);
    // 8. Swimmers on water.
    if (water && swimSpeed_ > 0) {
        if (hasBridgeOrRoad(f)) {
            int32_t c = U + W + ((f & kTerHole) ? 2 : 1);
            if (m == kMoveBoat || m == kMoveAssaultBoat) c += 6;
            return clampCost(c);
        }
        return clampCost(U + W + (moveUsed_ < swimSpeed_ ? 1 : 9));
    }
    // 9. Paddy fields.
    if (terId >= 230 && terId <= 245) {
        if (swimSpeed_ == 0) return clampCost(U + W + 5);
        return clampCost(U + W + (moveUsed_ < swimSpeed_ ? 2 : 5));
    }
    // 10. Roads and built ground.
    constexpr uint32_t kBuilt = kTerSecondaryRoad | kTerPavedRoad | kTerTramlines | kTerWoodBridge |
                                kTerStoneBridge | kTerRailway | kTerCityPaving;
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
            if (winter && R < 4) R += 1;
            return clampCost(R + U + W);
        }
    }
    // 11. Impassable ground.
    if ((f & kTerImpassable) && !air) {
        if (f & (kTerRailway | kTerTramlines | kTerSecondaryRoad | kTerPavedRoad | kTerWoodBridge |
                 kTerStoneBridge))
            return clampCost(W + ((f & kTerHole) ? 20 : 3));
        if (m != kMoveFoot || cls == 3 || cls == 49 || cls == 150 || cls == 187 || cls == 188)
            return kImpassable;
        if (bicyclePack_) return clampCost(W + 20);
    }
    // 12. Water for a unit that cannot swim.
    if (water) {
        if (b.height >= -1) return clampCost(U + W + 9);
        if (!(riverBoats_ && strict_ == 0)) return kImpassable;
    }
    // 13. A swimmer that cannot move on land, when planning.
    if (swimSpeed_ > 0 && moveAllowance_ == 0 && !water && strict_ == 0) return clampCost(U + W + 5);
    // 14. The ground.
    int32_t B;
    const bool wheeled = wheeled_;
    // Most hexes are plain open ground: one test instead of the whole chain below.
    constexpr uint32_t kGround = kTerRough | kTerHedgerow | kTerStoneBuilding | kTerWoodBuilding |
                                 kTerStream | kTerSwamp | kTerVolcanicSand | kTerMud | kTerTrench |
                                 kTerField | kTerImpassable;
    if (!(f & kGround) && terId != 431) {
        B = row(kRowOpen);
    } else if (f & kTerRough) {
        B = row(kRowRough);
    } else if (f & kTerHedgerow) {
        B = row(kRowRough) + (wheeled ? 12 : (m == kMoveAllTerrain ? 9 : (vehicleLike ? 6 : 2)));
    } else if (f & kTerStoneBuilding) {
        B = row(kRowStoneBuilding);
    } else if (f & kTerWoodBuilding) {
        B = row(kRowWoodBuilding);
    } else if (f & kTerStream) {
        if (frozenStreams_) {
            B = row(kRowOpen) + (b.height < -1 ? 1 : 0);
        } else {
            B = row(kRowStream);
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
        B = row(kRowRough) + (wireTrained_ ? 1 : 3);
    } else {
        B = row(kRowOpen);
    }
    // 15. Additions.
    if (f & kTerSlope) B += 1;
    if (f & kTerSoftSand) {
        if (vehicleLike) B += 3;
        if (m == kMoveFoot || m == kMoveWheeled || motoWagon_) B += 1;
    }
    if (f & kTerTrees) B += row(kRowTrees);
    if (winter && B < 4 && !(f & (kTerGrass | kTerClear)) && !ski_) B += 1;
    if (f & kTerSnowdrifts) B += (vehicleLike && !ski_) ? 3 : 1;
    if (f & kTerHole) B += 1;
    // 16.
    return clampCost(B + U + W);
}

template int16_t HexPricer::priceOf<true>(int16_t, int16_t) const;
template int16_t HexPricer::priceOf<false>(int16_t, int16_t) const;

int16_t hexMoveCost(int16_t x, int16_t y, int16_t unit, int16_t strict) {
    if (!insideMap(x, y) || unit < 0 || unit >= tqz::kMaxUnits) return kImpassable;
    return HexPricer(unit, strict).price(x, y);
}

int16_t hexDirectionToward(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        stepHex(d, 1, x1, y1, &nx, &ny);
        if (nx == x2 && ny == y2) return d;
    }
    const int32_t dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    if (dx * 67 >= dy * 100) return x1 < x2 ? 0 : 3;
    if (x1 < x2) return y2 < y1 ? 5 : 1;
    return y2 < y1 ? 4 : 2;
}

namespace {
// One step of the radius fill: the points left on entering (nx, ny) from a hex with cb left, -1
// when the step is refused. A first step beyond the budget is shown with nothing left; water
// without a crossing ends the walk for a unit that cannot swim.
struct RadiusWalk {
    const HexCostMemo& memo;
    int32_t firstBudget;
    bool boat, noSwim;
    int32_t step(int16_t nx, int16_t ny, int32_t cb) const {
        const int32_t c = memo.cost(nx, ny);
        if (!(c <= cb || (cb == firstBudget && c != kImpassable))) return -1;
        const int32_t nb = cb - c;
        if (nb < 0) return 0;
        if (!boat && noSwim && isWaterHex(nx, ny) && !hasBridgeOrRoad(gBlock[hexIndex(nx, ny)].terrainFlags))
            return 0;
        return nb;
    }
    // Marks the neighbour of (cx, cy) in direction d when the step leaves more points there than it
    // has; returns the points left there, -1 when nothing changed.
    template <class Mark>
    int32_t raise(int16_t d, int16_t cx, int16_t cy, int32_t cb, Mark& mark, int16_t* nx, int16_t* ny) const {
        stepHex(d, 1, cx, cy, nx, ny);
        if (!strictlyInside(*nx, *ny)) return -1;
        const int32_t nb = step(*nx, *ny, cb);
        if (nb < 0 || gRadiusLeft[hexIndex(*nx, *ny)] >= nb) return -1;
        mark(*nx, *ny, nb);
        return nb;
    }
};

// Cheapest routes first, by buckets of points spent: each hex is taken once, with the most points
// any route leaves on it.
template <class Mark>
void cheapestFill(const RadiusWalk& walk, int16_t ux, int16_t uy, int32_t budget, Mark mark) {
    // A hex waits once for each neighbour that raised it, and each hex is taken once.
    constexpr int32_t kWaiting = 6 * tqz::kHexCount + 8;
    static int16_t bx[kWaiting], by[kWaiting];
    static int32_t next[kWaiting];
    int32_t head[kRadiusStackSize];
    for (int32_t& h : head)
        h = -1;
    int32_t used = 0;
    auto push = [&](int16_t x, int16_t y, int32_t left) {
        if (used >= kWaiting) return;
        const int32_t key = budget - left;
        bx[used] = x;
        by[used] = y;
        next[used] = head[key];
        head[key] = used++;
    };
    gRadiusLeft[hexIndex(ux, uy)] = static_cast<int16_t>(budget);
    push(ux, uy, budget);
    for (int32_t key = 0; key <= budget; ++key)
        while (head[key] >= 0) {
            const int32_t i = head[key];
            head[key] = next[i];
            const int16_t cx = bx[i], cy = by[i];
            const int32_t cb = budget - key;
            if (gRadiusLeft[hexIndex(cx, cy)] != cb) continue; // taken again with more left
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                const int32_t nb = walk.raise(d, cx, cy, cb, mark, &nx, &ny);
                if (nb >= 1) push(nx, ny, nb);
            }
        }
}

// Depth-first walk with an explicit stack; the top is the current hex. A full stack no longer
// descends: neighbours are still marked and the walk goes on from the hexes it holds.
template <class Mark>
void depthFirstFill(const RadiusWalk& walk, int16_t ux, int16_t uy, int32_t budget, Mark mark) {
    int16_t sx[kRadiusStackSize], sy[kRadiusStackSize];
    int32_t sb[kRadiusStackSize];
    sx[0] = ux;
    sy[0] = uy;
    sb[0] = budget;
    int top = 1;
    gRadiusLeft[hexIndex(ux, uy)] = static_cast<int16_t>(budget);
    while (top > 0) {
        const int16_t cx = sx[top - 1], cy = sy[top - 1];
        const int32_t cb = sb[top - 1];
        bool moved = false;
        for (int16_t d = 0; d < 6 && !moved; ++d) {
            int16_t nx, ny;
            const int32_t nb = walk.raise(d, cx, cy, cb, mark, &nx, &ny);
            if (nb >= 1 && top < kRadiusStackSize) {
                sx[top] = nx;
                sy[top] = ny;
                sb[top] = nb;
                ++top;
                moved = true;
            }
        }
        if (!moved) --top;
    }
}
} // namespace

HexCostMemo::HexCostMemo(int16_t unit) : pricer_(unit, 0) {
    std::memset(sPrice, 0xFF, sizeof sPrice);
}
int16_t HexCostMemo::sPrice[tqz::kHexCount];

void computeMoveRadius(int16_t unit) {
    gRadiusCount = 0;
    if (unit < 0 || unit >= gUnitCount || unit >= tqz::kMaxUnits) return;
    const UnitRec& u = gUnit[unit];
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    int m = unitMovementClass(unit);
    if (insideMap(ux, uy)) {
        const uint32_t f = gBlock[hexIndex(ux, uy)].terrainFlags;
        if ((f & kTerWater) && u.swimSpeed > 0 && (u.moveAllowance == 0 || !hasBridgeOrRoad(f)))
            m = kMoveBoat;
    }
    if (gPref[PREF_MOVE_RADIUS] == 0) {
        gMoveHooks.wipeHexOverlay();
        return;
    }
    const bool boat = m == kMoveBoat;
    int32_t budget = boat ? u.swimSpeed - u.moveUsed : u.moveAllowance - u.moveUsed;
    const int32_t firstBudget = u.moveUsed == 0 ? budget : -1;

    countUnitsPerHex(u.side);
    for (int i = 0; i < tqz::kHexCount; ++i)
        gRadiusLeft[i] = -1;
    for (int x = 0; x < gMaxX && x < tqz::kMapCols; ++x)
        for (int y = 0; y < gMaxY && y < tqz::kMapRows; ++y)
            gBlock[hexIndex(x, y)].overlay = 1;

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
            for (int y = 0; y < gMaxY && y < tqz::kMapRows; ++y) {
                const int32_t d = hexDistance(ux, uy, static_cast<int16_t>(x), static_cast<int16_t>(y));
                if (d <= budget) mark(x, y, budget - d);
            }
        return;
    }

    gMoveHooks.setBusyCursor(true);
    const HexCostMemo memo(unit);
    const RadiusWalk walk{memo, firstBudget, boat, u.swimSpeed == 0};
    // Every step costs at least one point except by the aircraft's prices, so below the stack's
    // depth the walk never fills its stack and reaches what the cheapest routes reach.
    if (budget < kRadiusStackSize && unitMovementClass(unit) != kMoveAircraft)
        cheapestFill(walk, ux, uy, budget, mark);
    else
        depthFirstFill(walk, ux, uy, budget, mark);
    gMoveHooks.setBusyCursor(false);
}
