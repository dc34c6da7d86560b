#include "ai/fire_support.h"

#include <algorithm>

#include "rules/fire_state.h"
#include "rules/indirect.h"
#include "rules/path.h"
#include "shell/map/mapview.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
bool inList(int c, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
bool isOnMapHex(int16_t unit) {
    return gLoc[unit].x >= 0 && gLoc[unit].y >= 0 && !gUnit[unit].offMap;
}
} // namespace

bool isMortarClass(int c) {
    return inList(c, {5, 38, 133, 152, 200, 201, 202});
}
bool isOnMapGunClass(int c) {
    return inList(c, {9, 21, 130, 137, 139, 154, 184});
}
bool isOffMapArtilleryClass(int c) {
    return inList(c, {10, 151, 155, 156});
}
bool isStrikeAircraftClass(int c) {
    return inList(c, {44, 214, 215, 223});
}

bool unitHasMineletWeapon(int16_t unit) {
    if (!isUnitIndex(unit)) return false;
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(unit, s);
        if (w && w->kind == 15) return true;
    }
    return false;
}

int16_t bombLoad(int16_t unit) {
    if (!isUnitIndex(unit)) return 0;
    int32_t n = 0;
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(unit, s);
        if (!w) continue;
        const int he = gUnit[unit].rounds[s][0];
        if (w->kind == 14 || w->kind == 15) n += 2 * he;
        if (w->range < 2) n += he;
    }
    return static_cast<int16_t>(std::min<int32_t>(n, 32767));
}

bool computerPlaysSide(int side) {
    return gSideControl == side || gSideControl == 3;
}

void callComputerBombardOnHex(int16_t x, int16_t y, int16_t chance, uint8_t side) {
    const int responder = side == 1 ? 0 : 1;
    if (!computerPlaysSide(responder) || gScenario.currentTurn < 1 || chance <= 0) return;
    if (x < 1 || x > gMaxX - 2 || y < 1 || y > gMaxY - 2) return;
    const int16_t answer = randomBelow(100);
    if (answer > chance) return;
    if (chance < 33) {
        const int16_t raise = randomBelow(99);
        if (raise > 50) chance = 33;
    }
    int given = 0;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != responder || u.reinforceTurn != 0) continue;
        const WeaponRec* w = slotWeapon(i, 0);
        const bool he = w && u.rounds[0][0] > 0;
        const bool steady = u.status <= kStatusPinned;
        bool fires = false;
        if (isMortarClass(u.unitClass) || isOnMapGunClass(u.unitClass)) {
            if (he && u.order < kOrderBombard && steady && isOnMapHex(i)) {
                const int16_t roll = randomBelow(100);
                fires = roll <= chance && hexDistance(gLoc[i].x, gLoc[i].y, x, y) < w->range;
            }
        } else if (isOffMapArtilleryClass(u.unitClass)) {
            if (he && u.order <= 1000 && steady) {
                const int16_t roll = randomBelow(100);
                fires = roll <= chance;
            }
        }
        if (!fires) continue;
        u.order = kOrderBombard;
        u.targetX = static_cast<uint8_t>(x);
        u.targetY = static_cast<uint8_t>(y);
        u.spotterUnit = i;
        u.missionState = static_cast<uint8_t>(std::clamp<int16_t>(artilleryResponseTime(i, i, 0), 0, 255));
        chance = static_cast<int16_t>(chance - 10);
        // Only a draw of 0 lets a further gun answer once the chance has run down to 0.
        if (chance < 0) chance = 1;
        if (++given >= 4) chance = std::min<int16_t>(chance, 20);
    }
}

int16_t bestAirStrikeDirection(int16_t unit) {
    if (!isUnitIndex(unit)) return -1;
    const UnitRec& u = gUnit[unit];
    const int side = u.side;
    const int16_t tx = u.targetX, ty = u.targetY;
    static constexpr int16_t kFromLow[3] = {2, 3, 4};
    static constexpr int16_t kFromHigh[3] = {0, 1, 5};
    const int16_t* allowed = gScenario.mapEdge[side == 1 ? 1 : 0] == 0 ? kFromLow : kFromHigh;
    countUnitsPerHex(static_cast<int16_t>(side));
    const int16_t run = static_cast<int16_t>(bombLoad(unit) + 1);
    auto weigh = [&](int16_t dir, int16_t steps) {
        int32_t score = 0;
        for (int16_t k = 1; k <= steps; ++k) {
            int16_t hx = 0, hy = 0;
            stepHex(dir, k, tx, ty, &hx, &hy);
            if (hx < 0 || hy < 0 || hx >= gMaxX || hy >= gMaxY || hx >= tqz::kMapCols || hy >= tqz::kMapRows)
                continue;
            const int16_t f = findUnitAtHex(hx, hy);
            if (f < 0) continue;
            const int n = gUnitCountMap[hexIndex(hx, hy)];
            score += gUnit[f].side == side ? -n : n;
        }
        return score;
    };
    int16_t best = -1;
    int32_t bestScore = 0;
    for (int a = 0; a < 3; ++a) {
        const int16_t d = allowed[a];
        const int32_t s = weigh(d, 3) + weigh(wrapDirection(static_cast<int16_t>(d + 3)), run);
        if (s > bestScore) {
            best = d;
            bestScore = s;
        }
    }
    return best;
}

void chooseAirEntryExit(int16_t unit) {
    if (!isUnitIndex(unit)) return;
    UnitRec& u = gUnit[unit];
    if (u.movementClass != kMoveAircraft) return;
    const int32_t y = u.targetY;
    const bool nearTopOrBottom = y < 15 || y > gMaxY - 15;
    const int16_t d = bestAirStrikeDirection(unit);
    int entry = 0, exit = 0;
    if (d < 0) {
        const bool high = gScenario.mapEdge[u.side == 1 ? 1 : 0] != 0;
        const int16_t coin = randomBelow(1000);
        if (high) {
            entry = coin < 500 ? 5 : 1;
            exit = coin < 500 ? 1 : 5;
            if (nearTopOrBottom) {
                entry = 0;
                exit = y < 11 ? 4 : 2;
            }
        } else {
            entry = coin < 500 ? 4 : 2;
            exit = coin < 500 ? 2 : 4;
            if (nearTopOrBottom) {
                entry = 3;
                exit = y < 11 ? 5 : 1;
            }
        }
    } else {
        entry = d;
        switch (d) {
        case 0:
            exit = y < 15 ? 4 : (y > gMaxY - 15 ? 2 : 3);
            break;
        case 3:
            exit = y < 15 ? 5 : (y > gMaxY - 15 ? 1 : 0);
            break;
        case 1:
            exit = 5;
            break;
        case 2:
            exit = 4;
            break;
        case 4:
            exit = 2;
            break;
        default:
            exit = 1;
            break;
        }
    }
    u.airEntryZone = static_cast<uint8_t>(entry);
    u.airExitZone = static_cast<uint8_t>(exit);
}
