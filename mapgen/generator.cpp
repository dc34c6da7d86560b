/*
 * Builds a random battle map by running a fixed sequence of passes over shared hex arrays.
 * generateMapForLocation copies the location's row into globals and hands its preset to
 * generateRandomMap, which settles season, ground and town levels before it clears the map. Water
 * and relief come before roads, roads before towns, fields and woods, and the overlays and border
 * are finished last. The passes hand results on through globals and the hex arrays, so moving one
 * changes what the later ones find. A run uses up its one-shot inputs; a caller that wants the
 * same flavour again must restore them first.
 */
#include "mapgen/generator.h"

#include <cstring>

#include "mapgen/bridges.h"
#include "mapgen/buildings.h"
#include "mapgen/genhooks.h"
#include "mapgen/genstate.h"
#include "mapgen/line_passes.h"
#include "mapgen/line_pieces.h"
#include "mapgen/map_passes.h"
#include "mapgen/objectives.h"
#include "mapgen/painters.h"
#include "mapgen/pass_util.h"
#include "mapgen/sectors.h"
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "mapview/mapview.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

using namespace genpass;

int16_t roadCode, terrainModCode, fieldLevel, riverTrees, riverMarsh, riverMud;
int16_t mudLevel, orchardLevel, lakeLevel, marshLevel;
int16_t& gRiverWidthPreset = gRiverWidth;
// The -1 fills roadVerges and matches the value that a finished run leaves in gRoadVerges.
GeneratorLastSettings gLastMapInputs{0, 0, 0, 0, 0, 0, -1, 0};
GeneratorLastSettings& gGeneratorSettings = gLastMapInputs;
char gLastLocationName[30];
int16_t gBigTownPending;
uint8_t gUrbanMap;
int16_t gBuildingSizeMode;
int16_t gLastRiverWidthDigit = 7;

void resetMapGeneratorInputs() {
    roadCode = terrainModCode = fieldLevel = riverTrees = riverMarsh = riverMud = 0;
    mudLevel = orchardLevel = lakeLevel = marshLevel = 0;
    resetLocationInputs();
    // Zero is a usable width digit, so -1 has to mark "no preset" here.
    gRiverWidthPreset = -1;
    gLastMapInputs = GeneratorLastSettings{0, 0, 0, 0, 0, 0, -1, 0};
    std::memset(gLastLocationName, 0, sizeof gLastLocationName);
    gBigTownPending = 0;
    gUrbanMap = 0;
    gBuildingSizeMode = 0;
    gLastRiverWidthDigit = 7;
    gHouseStyleLock = -1;
    gLastHouseStyle = 0;
}

// generateRandomMap resets these globals before it returns, so a screen that regenerates a map
// must call this before each run. gSetupUrban is not part of the record and is left as it stands.
void setOneShotInputs(const GeneratorLastSettings& s) {
    gDryFields = s.dryFields;
    aridTerrain = s.arid;
    savannahTerrain = s.savannah;
    gLocationWinter = s.winter;
    gGrainFields = s.grainFields;
    gClimateOverride = s.climateOverride;
    gRoadVerges = s.roadVerges;
    gLocationUrban = s.cityLevel;
}

GeneratorLastSettings oneShotInputs() {
    // The values are matched to the struct's fields by position, and several share a type, so a
    // change of order in GeneratorLastSettings must be repeated here by hand.
    return GeneratorLastSettings{gDryFields,   aridTerrain,      savannahTerrain, gLocationWinter,
                                 gGrainFields, gClimateOverride, gRoadVerges,     gLocationUrban};
}

// Strips rivers, roads, fields and overlays from the outer ring and gives it picture 47, while
// each border hex takes over the terrain id of its inward neighbour. The columns go before the
// rows, which settles the corners: (0, 1) first copies (1, 1), then (0, 0) copies (0, 1), so a
// corner ends with the id of the nearest inner hex.
void resetMapBorder() {
    const int w = mapW(), h = mapH();
    if (w < 1 || h < 1) return;
    const auto repaint = [](int x, int y, int fromX, int fromY) {
        const int i = hexIndex(x, y);
        gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = -1;
        gEdge[i].count = 0;
        gTerrain[i] = pickTerrainPicture(47);
        // On a map one hex wide or high the inward neighbour is off the map; the hex then keeps
        // its own id.
        if (onMap(fromX, fromY)) gTerId[i] = gTerId[hexIndex(fromX, fromY)];
    };
    for (int y = 0; y < h; ++y) {
        repaint(0, y, 1, y);
        repaint(w - 1, y, w - 2, y);
    }
    for (int x = 0; x < w; ++x) {
        repaint(x, 0, x, 1);
        repaint(x, h - 1, x, h - 2);
    }
    buildEdgeOverlays();
    // The rebuild covers the overlays as a whole, so the counts zeroed in repaint are zeroed once
    // more to leave the ring bare.
    for (int y = 0; y < h; ++y) {
        gEdge[hexIndex(0, y)].count = 0;
        gEdge[hexIndex(w - 1, y)].count = 0;
    }
    for (int x = 0; x < w; ++x) {
        gEdge[hexIndex(x, 0)].count = 0;
        gEdge[hexIndex(x, h - 1)].count = 0;
    }
}

// Needs gGroundSet to be chosen already, since every hex is painted with it. The loop covers the
// whole array and not just the current map size, so nothing of a larger earlier map remains
// outside the new one.
void clearMap() {
    for (int k = tqz::kLocEffectBase; k < tqz::kMaxLoc; ++k)
        if (gLoc[k].x >= 0) removeMapObject(k);
    for (int i = 0; i < tqz::kHexCount; ++i) {
        gTerrain[i] = pickTerrainPicture(gGroundSet);
        gTerId[i] = static_cast<uint16_t>(gGroundSet);
        gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
        gOccupied[i] = gMine[i] = gWire[i] = gMineDetect[i] = gDragon[i] = 0;
        gBlock[i] = BlockRec{};
    }
    // Runs after the fill because the ring copies terrain ids from the hexes inside it.
    resetMapBorder();
    gMapGenHooks.requestMiniMapRefresh();
}

// A slot counts as free when its text is empty. The search starts at 1, so slot 0 is not handed
// out, and -1 means that all the others are taken.
int16_t findFreeMapTextLabel() {
    for (int k = 1; k < tqz::kMapTextCount; ++k)
        if (gMapText[k][0] == 0) return static_cast<int16_t>(k);
    return -1;
}

namespace {
// The river-width digit of step 14, or -1 when the step does not run.
int16_t riverWidthDigit() {
    if (gMapGenHooks.editorMode() || gWideRiver != 1) return -1;
    const int w = mapW();
    if (gCampNum > 0) {
        // A campaign river gets digit 8 if the first draw is 1, else 6 if the second draw is 1,
        // else 7. The second draw is made only after the first misses, so the number of random
        // values used varies.
        int16_t d = 7;
        const int16_t a = randomOneTo(3);
        if (a == 1) {
            d = 8;
        } else {
            const int16_t b = randomOneTo(3);
            if (b == 1) d = 6;
        }
        return d;
    }
    // A preset width answers before the prompt, so a headless run never waits for a key.
    if (gRiverWidthPreset >= 0) return gRiverWidthPreset > 9 ? 9 : gRiverWidthPreset;
    if (w >= 50) {
        const int16_t key = gMapGenHooks.promptKey(" How wide should the river be? (0-9 (x2)) ");
        // Any key but a digit, a click included, counts as 0, which still runs the widening step
        // with its smallest value.
        return (key >= '0' && key <= '9') ? static_cast<int16_t>(key - '0') : 0;
    }
    if (w < 40) return 1;
    const int16_t r = randomBelow(99);
    return r <= 33 ? 2 : 1;
}

// Raises the town and tree levels on large maps, in the global and in the caller's copy alike. The
// tests read the levels as already raised. With both town levels at 6 on a map 140 wide and 180
// high, the height adds 3 to make 9, then the width adds 1 + 1 + 3 to make 14. Level 2 on a 120 x
// 120 map just becomes 3.
void scaleByMapSize(int16_t* urbanisation, int16_t* treeLevel) {
    const int w = gMaxX, h = gMaxY;
    const auto add = [&](int n) {
        gGenUrbanLevel = static_cast<int16_t>(gGenUrbanLevel + n);
        *urbanisation = static_cast<int16_t>(*urbanisation + n);
    };
    if ((h >= 120 || w >= 120) && (gGenUrbanLevel == 1 || gGenUrbanLevel == 2)) add(1);
    if (h >= 120 && gGenUrbanLevel > 5) {
        add(1);
        if (h >= 140) add(1);
        if (h >= 180) add(1);
    }
    if (w > 100 && *urbanisation > 5) {
        add(1);
        if (w >= 120) add(1);
        if (w >= 140) add(3);
    }
    // Taken after the size bonus, so a large map can count as urban where a small one with the
    // same request does not.
    gUrbanMap = gGenUrbanLevel >= 5 ? 1 : 0;
    if ((h >= 100 || w > 100) && *treeLevel > 0) {
        int n = 1;
        // One step for a large map plus one for each threshold passed: 100 wide and 160 high gives
        // 1 + 3 = 4. A tree level of 0 stays 0, so a treeless map is not given woods by its size.
        for (bool c : {h >= 120, h >= 140, h >= 160, w > 100, w > 130, w > 140})
            n += c ? 1 : 0;
        gGenTreeLevel = static_cast<int16_t>(gGenTreeLevel + n);
        *treeLevel = static_cast<int16_t>(*treeLevel + n);
    }
}
} // namespace

void generateRandomMap(int16_t streamLevel, int16_t hillDensity, int16_t urbanisation, int16_t treeLevel,
                       int16_t maxHillHeight, int16_t hillBaseSize, int16_t grassLevel,
                       int16_t roughLevelArg) {
    gMapGenHooks.requestMiniMapRefresh();
    gMapGenHooks.setBusyCursor(true);
    gGenTreeLevel = treeLevel;
    gGenStreamLevel = streamLevel;
    gGenUrbanLevel = urbanisation;
    // Recorded before the editor branch and the town code below change or clear the inputs, so the
    // record holds the request as it was handed in.
    gLastMapInputs = oneShotInputs();
    // Kept in a second variable because gLocationWinter is cleared at the end of the run.
    gMapWinter = gLocationWinter;
    std::memcpy(gLastLocationName, gScenario.locationName, sizeof gLastLocationName);
    gPalmTrees = gScenario.climateClass == 3 ? 1 : 0;
    if (gMapGenHooks.editorMode()) {
        gLocationUrban = 0;
        gClimateOverride = 0;
    }
    // The requested city level replaces gGenUrbanLevel but can only raise urbanisation. With a
    // preset of 6 and a city level of 3, the passes that read gGenUrbanLevel start from 3 while
    // the road passes still start from 6. Both requests are then cleared so that they act on one
    // run.
    if (gLocationUrban > 0 || gSetupUrban >= 0) {
        if (gCamp == 0 && gSetupUrban >= 0) gLocationUrban = urbanisation = gSetupUrban;
        gGenUrbanLevel = gLocationUrban;
        if (gLocationUrban > urbanisation) urbanisation = gLocationUrban;
        gLocationUrban = 0;
        gSetupUrban = -1;
    }
    scaleByMapSize(&urbanisation, &treeLevel);
    gGenHillDensity = hillDensity;
    gBuildingSizeMode = 0;
    roughLevel = roughLevelArg;
    gBigTownPending = gGenUrbanLevel > 7 ? 1 : 0;
    const int16_t paving = randomOneTo(100);
    // Draws of 1 to 39 give 47, 40 to 79 give 483 and 80 to 100 give 482. The last ground branch
    // below overrides the result with 47.
    gPavingId = paving < 40 ? 47 : paving < 80 ? 483 : 482;
    switch (gClimateOverride) {
    case 1:
    case 2:
    case 3:
        gScenario.season = static_cast<uint8_t>(gClimateOverride);
        break;
    case 96:
        gScenario.season = 1;
        gScenario.climateClass = 2;
        break;
    case 97:
    case 98:
    case 99:
        // Codes 97, 98 and 99 become climate classes 1, 2 and 3 and leave the season alone, while
        // 96 sets both.
        gScenario.climateClass = static_cast<uint8_t>(gClimateOverride - 96);
        break;
    default:
        break;
    }
    gClimateOverride = 0;
    if (gScenario.season == 1) {
        gGroundSet = 1;
        chooseSummerGroundSet();
    } else if (gScenario.season == 2) {
        gGroundSet = 18;
    } else {
        gGroundSet = 36;
        gPavingId = 47;
        chooseDesertGroundSet();
    }
    // The season and ground set must be final by now, because clearing paints the whole map with
    // them.
    clearMap();
    planMapSectors();
    if (gWideRiver == 1 && gWideRiverRandom == 0)
        drawRiverStream();
    else
        drawStreamsAndLakes(streamLevel);
    raiseHillRidges(hillDensity, maxHillHeight, hillBaseSize);
    raiseLowRidges(hillDensity);
    scatterTallGrassWalks(grassLevel);
    scatterEarthWalks(grassLevel);
    scatterLakeWalks(lakeLevel);
    scatterMarshWalks(marshLevel);
    scatterRoughWalks(hillDensity);
    scatterMudWalks(mudLevel);
    spreadHillShoulders(hillDensity);
    const int16_t digit = riverWidthDigit();
    // The pass takes the digit plus one, so digit 0 still widens by a value of 1. When the step
    // does not run, 7 is recorded, which the bridge decision below treats as a wide river.
    if (digit >= 0) widenStreamsToRivers(static_cast<int16_t>(digit + 1));
    gLastRiverWidthDigit = digit >= 0 ? digit : 7;
    shapeWatersides();
    layPavedRoadNetwork(urbanisation);
    laySecondaryRoadNetwork(urbanisation);
    layRailwayByChance(urbanisation);
    // Levels 4 and 5 lay no full set of towns; they raise gGenUrbanLevel instead, by 2 or 3 and by
    // 3 to 5, so that placeVillages receives a higher level. Levels below 4 pass on unchanged.
    if (urbanisation > 5) {
        placeTowns(gGenUrbanLevel);
    } else if (urbanisation == 4) {
        const int16_t r = randomBelow(2);
        gGenUrbanLevel = static_cast<int16_t>(gGenUrbanLevel + 2 + r);
    } else if (urbanisation == 5) {
        placeMidMapTown();
        const int16_t r = randomBelow(3);
        gGenUrbanLevel = static_cast<int16_t>(gGenUrbanLevel + 3 + r);
    }
    placeVillages(gGenUrbanLevel);
    layFieldsAndGrass(grassLevel);
    plantWoods(treeLevel);
    plantOrchards(orchardLevel);
    dryOutWaterways();
    rejoinLineFeatures();
    if (gBeach == 1) addBeachStrip(-1);
    applyTerrainModifier();
    if (gWideRiver == 1) {
        bool removeAll;
        const int16_t campaignDraw = gCampNum > 0 ? randomOneTo(5) : 1;
        if (campaignDraw > 1) {
            removeAll = true;
        } else if (gLastRiverWidthDigit <= 2) {
            // Outside a campaign, digits 0 to 2 lose their bridges in 33 of 99 draws, and from
            // digit 3 up the bridges go in every run.
            const int16_t r = randomBelow(99);
            removeAll = r < 33;
        } else {
            removeAll = true;
        }
        if (removeAll) removeAllBridges();
    }
    gMapGenHooks.setBusyCursor(false);
    placeObjectiveHexes();
    buildShorelines();
    finishWaterways();
    buildEdgeOverlays();
    // Roads, streams and woods may have reached the outer ring, so it is stripped again once the
    // passes that draw them are done.
    resetMapBorder();
    applyBuildingFootprints();
    // The one-shot inputs are spent here; the copy in gLastMapInputs survives for a repeat.
    gDryFields = savannahTerrain = aridTerrain = gLocationWinter = gGrainFields = 0;
    gClimateOverride = 0;
    gRoadVerges = -1;
}

// Most settings travel as globals because generateRandomMap has no arguments for them. fieldLevel
// sits in the preset but goes the same way. The result refers to the preset inside the row and is
// not a copy.
const MapGeneratorPreset& prepareMapForLocation() {
    gPalmTrees = gScenario.climateClass == 3 ? 1 : 0;
    // A code outside the table reads as the empty row (every pass off).
    const LocationRec& r = locationRecord(gScenario.location);
    roadCode = r.roadCode;
    terrainModCode = r.terrainModCode;
    riverTrees = r.riverTrees;
    riverMarsh = r.riverMarsh;
    riverMud = r.riverMud;
    riverRough = r.riverRough;
    mudLevel = r.mudLevel;
    orchardLevel = r.orchardLevel;
    lakeLevel = r.lakeLevel;
    marshLevel = r.marshLevel;
    const MapGeneratorPreset& p = r.preset;
    fieldLevel = p.fieldLevel;
    return p;
}

void generateMapForLocation(bool recentre) {
    const MapGeneratorPreset& p = prepareMapForLocation();
    generateRandomMap(p.streamLevel, p.hillDensity, p.urbanisation, p.treeLevel, p.maxHillHeight,
                      p.hillBaseSize, p.grassLevel, p.roughLevel);
    if (recentre) centreMapView(gCursorX, gCursorY, false, 0);
    // Outside the editor the objectives are placed once more, now on the finished map with its
    // border and building footprints.
    if (!gMapGenHooks.editorMode()) placeObjectiveHexes();
}
