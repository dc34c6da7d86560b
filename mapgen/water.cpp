/*
 * Turns water and stream hexes into finished shores by rewriting the shared map arrays in place.
 * buildShorelines picks one bank terrain, then scans the map: each hex first gets its stream and
 * building values, and a water hex is then settled together with its neighbours. Those neighbours
 * become banks or river mouths, so a hex can be changed before the scan reaches it or after it has
 * passed. scatterBankTerrain stands apart from that scan and dresses the surroundings of one
 * stream hex.
 */
#include "mapgen/water.h"

#include <initializer_list>

#include "mapgen/genstate.h"
#include "state/in_list.h"
#include "state/random.h"
#include "terrain/terrain.h"

namespace {
bool isLocation(std::initializer_list<int> list) {
    return inList(gScenario.location, list);
}
bool winterMonths12To2() {
    const int m = gScenario.month;
    return gScenario.season == 2 && (m == 12 || m == 1 || m == 2);
}
// The stream piece sets (streams, frozen streams): only their pieces have wide-river pictures.
bool isStreamPiecePicture(int16_t picture) {
    if (picture < 0) return false;
    // Pictures are numbered in blocks of kPicturesPerSet, so the division gives the set and the
    // remainder gives the piece within it.
    const int set = picture / kPicturesPerSet;
    return set == gTerrainTypes[11].shapeSet || set == gTerrainTypes[432].shapeSet;
}
} // namespace

int16_t streamMouthPicture(int16_t picture) {
    if (!isStreamPiecePicture(picture)) return picture;
    const bool frozen = winterMonths12To2() && !gPalmTrees && !gBeach && !gWideRiver;
    // The frame of the piece in whichever stream set it was drawn; a piece drawn frozen in January
    // and a mouth built in March still give a wide-river picture.
    const int16_t frame = static_cast<int16_t>(picture % kPicturesPerSet);
    // Only the set changes: piece 7 of either stream set comes out as piece 7 of the river set.
    const int16_t set = gTerrainTypes[frozen ? 433 : 56].shapeSet;
    return static_cast<int16_t>(set * kPicturesPerSet + frame);
}

void scatterBankTerrain(int16_t x, int16_t y, int16_t id, int16_t swampId, int16_t roughId) {
    if (id < 0 || id >= kTerrainTypeCount) return;
    for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        neighbourHex(x, y, d, &nx, &ny);
        if (nx <= 0 || ny < 0 || !onMapHex(nx, ny)) continue;
        const int i = hexIndex(nx, ny);
        BlockRec& b = gBlock[i];
        if (b.terrainFlags & kTerWater) continue;
        // Level 20 or more paints each neighbour that gets this far, level 0 none.
        const int16_t roll = randomBelow(20);
        if (roll >= gGenStreamLevel) continue;
        gTerrain[i] = pickTerrainPicture(id);
        gTerId[i] = static_cast<uint16_t>(id);
        if (id == swampId) {
            b.height = -2;
            b.terrainFlags |= kTerSwamp;
        }
        if (id == roughId) b.terrainFlags |= kTerRough;
        // A neighbour that is itself a stream keeps its picture; on the others whatever gRiver
        // held is wiped.
        if (!(b.terrainFlags & kTerStream)) gRiver[i] = -1;
    }
}

namespace {
int16_t shoreBankId() {
    int16_t bank = 466;
    const int m = gScenario.month;
    if (gScenario.season == 2 && !gPalmTrees && (m == 1 || m == 2))
        bank = kTerIdThickIce;
    else if (gScenario.location == 100 && gPalmTrees)
        bank = 285;
    else if (gScenario.location == 84)
        bank = 366;
    // This block comes last, so in season 0 a listed location overrides the bank chosen above.
    if (gScenario.season == 0) {
        if (isLocation({20, 34, 72, 145, 148, 153, 159, 171, 174}))
            bank = 434;
        else if (isLocation({140, 143, 146, 150, 151, 154, 162}))
            bank = 366;
        else if (isLocation({155, 161}))
            bank = 350;
    }
    return bank;
}

// Height, picture and id change together, because the shoreline tests read height and id and not
// the picture.
void makeBank(int i, int16_t bank) {
    gBlock[i].height = -1;
    gTerrain[i] = pickTerrainPicture(bank);
    gTerId[i] = static_cast<uint16_t>(bank);
}

// A stream piece that runs into the water becomes a river mouth, and the hexes around it banks.
void makeStreamMouth(int16_t x, int16_t y, int16_t bank) {
    const int i = hexIndex(x, y);
    // The mouth picture is worked out from gRiver, so this has to come before the reset to -1.
    gTerrain[i] = streamMouthPicture(gRiver[i]);
    gRiver[i] = -1;
    gTerId[i] = winterMonths12To2() && !gPalmTrees && !gBeach ? 433 : 56;
    gBlock[i].height = -1;
    for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        neighbourHex(x, y, d, &nx, &ny);
        if (onMapBorderOrOff(nx, ny)) continue;
        const int j = hexIndex(nx, ny);
        const int id = gTerId[j];
        if ((gBlock[j].height >= 0 && id != 56) || (id != 433 && id != kTerIdWater)) makeBank(j, bank);
    }
}

void settleWaterHex(int16_t x, int16_t y, int16_t bank) {
    const int i = hexIndex(x, y);
    BlockRec& b = gBlock[i];
    // The old flags are saved because the bridge tests still need them after terrainFlags has been
    // overwritten.
    const uint32_t had = b.terrainFlags;
    const bool rails = had & (kTerRailway | kTerTramlines);
    b.height = -3;
    b.coverHeight = 0;
    gTerrain[i] = pickTerrainPicture(kTerIdWater);
    gTerId[i] = kTerIdWater;
    b.terrainFlags = kTerWater;
    // A railway or tramline keeps its bridge whatever layer holds it (the railway's stone bridge
    // lies in gRoad).
    if ((had & kTerWoodBridge) && (gRoad[i] >= 0 || rails)) b.terrainFlags |= kTerWoodBridge;
    if ((had & kTerStoneBridge) && (gPaved[i] >= 0 || rails)) b.terrainFlags |= kTerStoneBridge;
    // A bridged tramline also comes out with kTerRailway, while a line without a bridge loses its
    // flag.
    if (rails && (had & (kTerWoodBridge | kTerStoneBridge))) b.terrainFlags |= kTerRailway;
    for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        neighbourHex(x, y, d, &nx, &ny);
        if (onMapBorderOrOff(nx, ny)) continue;
        const int j = hexIndex(nx, ny);
        // With no picture in gRiver, only ground at 0 or higher becomes a bank; neighbours already
        // below 0 keep their terrain.
        if (gRiver[j] < 0) {
            if (gBlock[j].height >= 0) makeBank(j, bank);
        } else if (isStreamPiecePicture(gRiver[j])) {
            makeStreamMouth(nx, ny, bank);
        }
        // Hedgerows and trench lines that reach the water stay as they are.
        gBlock[j].terrainFlags |= kTerWater;
    }
}
} // namespace

void settleStreamAndBuildingHex(int i) {
    BlockRec& b = gBlock[i];
    if ((b.terrainFlags & kTerStream) && b.height >= 0) {
        b.height = -1;
        b.coverHeight = 0;
    }
    if ((b.terrainFlags & (kTerStream | kTerWater)) || gTerId[i] == kTerIdThickIce)
        b.terrainFlags &= ~static_cast<uint32_t>(kTerSlope);
    if (b.terrainFlags & kTerWoodBuilding)
        b.coverHeight = 15;
    else if (b.terrainFlags & kTerStoneBuilding)
        b.coverHeight = 20;
    // Raises low values only; a building already above 100 keeps its own.
    if ((b.terrainFlags & (kTerWoodBuilding | kTerStoneBuilding)) && b.coverDensity < 100)
        b.coverDensity = 100;
}

void buildShorelines() {
    const int16_t bank = shoreBankId();
    for (int16_t x = 0; x < gMaxX && x < tqz::kMapCols; ++x)
        for (int16_t y = 0; y < gMaxY && y < tqz::kMapRows; ++y) {
            const int i = hexIndex(x, y);
            BlockRec& b = gBlock[i];
            // Runs before settleWaterHex, which sets the cover back to 0 on water hexes even where
            // a building flag has just given them 15 or 20.
            settleStreamAndBuildingHex(i);
            // The test reads id and height, not kTerWater, because settleWaterHex puts that flag
            // on the neighbouring banks too. Banks lie at -1, so they are not taken for water in
            // their turn and the water does not spread across the map.
            if (gTerId[i] == kTerIdWater || b.height < -2) settleWaterHex(x, y, bank);
        }
}
