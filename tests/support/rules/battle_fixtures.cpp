#include "tests/support/rules/battle_fixtures.h"

#include "mapview/edges.h"
#include "rules/path.h"
#include "rules/unit_icons.h"
#include "state/costs.h"

namespace battlefix {

void ground(int x, int y, int id, int height, uint32_t flags) {
    const int i = hexIndex(x, y);
    gTerId[i] = static_cast<uint16_t>(id);
    gTerrain[i] = pickTerrainPicture(static_cast<int16_t>(id));
    gBlock[i].height = static_cast<int16_t>(height);
    gBlock[i].terrainFlags |= flags;
}

// 20 x 14: grass; woods in the middle; an east-west road on row 9 and a stream on row 11; a hill of
// three levels in the north-east.
void buildMap() {
    gMaxX = 20;
    gMaxY = 14;
    for (int x = 0; x < tqz::kMapCols; ++x)
        for (int y = 0; y < tqz::kMapRows; ++y) {
            const int i = hexIndex(x, y);
            gBlock[i] = BlockRec{};
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
            gMine[i] = gWire[i] = gDragon[i] = gMineDetect[i] = 0;
            if (x < gMaxX && y < gMaxY) ground(x, y, 1);
        }
    for (int x = 12; x < gMaxX; ++x)
        for (int y = 0; y <= 6; ++y) {
            const int d = std::abs(x - 16) + std::abs(y - 2);
            const int level = d <= 1 ? 3 : d <= 3 ? 2 : d <= 5 ? 1 : 0;
            if (level > 0) ground(x, y, terrainIdAt(1, static_cast<int16_t>(level)), level * 10);
        }
    for (int x = 6; x <= 9; ++x)
        for (int y = 3; y <= 6; ++y) {
            const int i = hexIndex(x, y);
            gField[i] = static_cast<int16_t>(9 * kPicturesPerSet + (x * 3 + y) % 18);
            gBlock[i].terrainFlags |= kTerTrees;
        }
    for (int x = 0; x < gMaxX; ++x) {
        const int road = hexIndex(x, 9);
        gRoad[road] = static_cast<int16_t>(24 * kPicturesPerSet + 0);
        gBlock[road].terrainFlags |= kTerSecondaryRoad;
        const int stream = hexIndex(x, 11);
        gRiver[stream] = static_cast<int16_t>(6 * kPicturesPerSet + 0);
        gBlock[stream].terrainFlags |= kTerStream;
        gBlock[stream].height = -1;
    }
    buildEdgeOverlays();
}

// A unit of the side's nation made from its order-of-battle row, with the nation's experience and
// morale of the battle's era as the purchase screens give them, placed facing `bearing`.
int16_t oobUnit(int16_t side, int16_t row, int x, int y, int bearing) {
    const int16_t u = allocateUnit(side);
    if (u < 0 || !gMoveHooks.createUnitFromOob(u, row, side, 0)) return -1;
    UnitRec& r = gUnit[u];
    const int16_t nation = gScenario.nation[side], era = battleEra(gScenario.year);
    r.experience = static_cast<uint8_t>(gNationalExperience[nation][era]);
    r.morale = static_cast<uint8_t>(gNationalMorale[nation][era]);
    r.hullBearing = r.turretBearing = static_cast<int16_t>(bearing);
    r.leader = -1;
    r.flagNation = static_cast<uint8_t>(nation);
    gLoc[u].hidden = 0;
    setUnitMapIcons(side, u);
    updateUnitIcon(u);
    if (x >= 0) placeMapObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
    return u;
}

// Moves along the path found for the unit, one step at a time, as the orders phase does.
int walk(int16_t u, int16_t gx, int16_t gy, std::vector<std::pair<int, int>>* steps) {
    int n = findPath(u, 9999, gLoc[u].x, gLoc[u].y, gx, gy);
    int taken = 0;
    while (n > 0) {
        const PathStep s = gPathSteps[n - 1];
        if (!moveUnitTowardHex(s.x, s.y, u, 1, 1, 0, 0)) break;
        if (gLoc[u].x != s.x || gLoc[u].y != s.y) break;
        steps->push_back({s.x, s.y});
        ++taken;
        --n;
    }
    return taken;
}

bool placeDefaultBattle(DefaultBattleUnits* units) {
    gScenario.nation[0] = 7;
    gScenario.nation[1] = 11;
    gScenario.year = 85;
    gScenario.month = 6;
    gScenario.season = 1;
    gScenario.climateClass = 2;
    gScenario.visibility = 30;
    gScenario.currentTurn = 3;
    for (auto& o : gScenario.objectiveOwner)
        o = 222;
    gSideControl = 2;         // both sides human: every message is shown
    gPref[PREF_ID_TAG] = 1;   // nation flags beside the units
    gPref[PREF_HEX_SIDE] = 1; // the hex grid
    gActiveSide = 0;
    gDisplaySide = 0;
    if (!loadNationOob(7) || !loadNationOob(11)) return false;
    buildMap();

    DefaultBattleUnits& u = *units;
    u.tank = oobUnit(0, kChieftainMk5, 1, 9, 90);
    u.section = oobUnit(0, kRifleSection, 4, 8, 90);
    u.t72 = oobUnit(1, kT72A, -1, -1, 270);
    u.squad = oobUnit(1, kRifleSquad, 15, 4, 270);
    u.battery = oobUnit(1, kD30Battery, -1, -1, 0);
    for (int16_t n : {u.tank, u.section, u.t72, u.squad, u.battery})
        if (n < 0) return false;
    // The off-map battery fires on the section's hex, spotted by the squad on the hill.
    gUnit[u.battery].offMap = 1;
    gUnit[u.battery].spotterUnit = u.squad;
    gUnit[u.battery].order = kOrderBombard;
    gUnit[u.battery].targetX = 4;
    gUnit[u.battery].targetY = 8;
    gUnit[u.battery].missionState = 0;
    refreshUnitFlagMarkers();
    return true;
}

} // namespace battlefix
