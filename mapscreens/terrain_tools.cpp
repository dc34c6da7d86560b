/*
 * Edits the map one hex at a time by writing its ground id and picture, its overlay layers (road,
 * paving, field, river, smoke) and its block record of flags, heights and cover. applyTerrainTool
 * is the centre: it rejects the border, works out the seasonal kinds and whether the hex is wet,
 * then hands the tool code to a small local helper or to a painter, building or damage routine.
 * fillAreaWithTool only repeats that call over a radius. The helpers differ mainly in what they
 * leave alone, so the order of reset, paint and flag writes inside a case matters.
 */
#include "mapscreens/terrain_tools.h"

#include <cstring>
#include <initializer_list>

#include "mapgen/generator.h"
#include "mapgen/line_pieces.h"
#include "mapgen/map_passes.h"
#include "mapgen/painters.h"
#include "mapgen/trench_tool.h"
#include "platform/gfx/gfx.h"
#include "rules/terrain_damage.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/in_list.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

// Index into kSpecialKinds for tools 31 to 34; a value outside 0..3 makes those tools place
// nothing.
int16_t gSpecialBuildingKind;
// The value also decides the flag tool 60 sets: below 52 the hex becomes railway, from 52 up
// tramlines, so the start value lays tramlines.
int16_t gLayingRailPicture = 14250;

// Repeats the initial values above; a changed default has to be changed in both places.
void resetTerrainToolState() {
    gSpecialBuildingKind = 0;
    gLayingRailPicture = 14250;
}

namespace {

// The numbers are compared directly with gScenario.season, so they must keep these values.
enum Season { kDesert = 0, kSummer = 1, kWinter = 2 };

bool monthIn(std::initializer_list<int> months) {
    return inList(gScenario.month, months);
}

// Looks at the location only; seasonalKinds asks it after it has found the desert season.
bool rockyDesertLocation() {
    return inList(gScenario.location, {20, 34, 72, 145, 148, 153, 155, 159, 161, 171, 174});
}

// Map objects from 1201 up (foxholes, obstacles, damage, markers) leave the hex; units and their
// effect markers stay.
void removeHexObjects(int16_t x, int16_t y) {
    // The whole range is searched because several objects can share a hex. An x of -1 takes an
    // object off the map while its slot and its y stay.
    for (int k = 1201; k < tqz::kMaxLoc; ++k)
        if (gLoc[k].x == x && gLoc[k].y == y) gLoc[k].x = -1;
}

// The id is kept beside the picture because later tests, such as isWetHex, go by the id. Flags,
// height and overlays are untouched, so the caller has to set them.
void layTerrain(int i, int16_t id) {
    gTerrain[i] = pickTerrainPicture(id);
    gTerId[i] = static_cast<uint16_t>(id);
}

// Leaves height, cover density, label and the ground itself as they were. Callers therefore set
// the height themselves, and must set new terrain flags after this call or lose them.
void resetHex(int i) {
    BlockRec& b = gBlock[i];
    b.terrainFlags = 0;
    b.smoke = 0;
    gSmoke[i] = gRoad[i] = gPaved[i] = gField[i] = gRiver[i] = -1;
    b.coverHeight = 0;
}

// The river layer holds streams and hedgerows alike, so both pictures survive this. Terrain flags
// are not touched either.
void clearLayersButRiver(int i) {
    gBlock[i].smoke = 0;
    gSmoke[i] = gRoad[i] = gPaved[i] = gField[i] = -1;
}

// Decides between open road and bridge. A negative height is enough by itself, which covers water
// laid at -3 and ice or swamp at -2; the ids catch wet ground whatever its height. A stream alone
// does not count: a stream hex at height 0 with an id outside the list is dry.
bool isWetHex(int i) {
    if (gBlock[i].height < 0) return true;
    switch (gTerId[i]) {
    case 10:
    case 30:
    case 333:
    case 11:
    case 432:
    case 431:
    case 40:
        return true;
    default:
        return false;
    }
}

// Drops the part below a full level. Integer division rounds towards zero, so 23 becomes 20 and -3
// becomes 0, which lifts a sunken hex to ground level.
void truncateHeight(int i) {
    gBlock[i].height = static_cast<int16_t>(10 * (gBlock[i].height / 10));
}

// Adds the swamp flag to those already there and leaves road, paving and field layers in place.
// The height of -2 makes the hex wet, so a road laid on it afterwards is a bridge.
void laySwamp(int i, int16_t id) {
    layTerrain(i, id);
    gRiver[i] = -1;
    gBlock[i].height = -2;
    gBlock[i].coverHeight = 2;
    gBlock[i].terrainFlags |= kTerSwamp;
}

// The ground ids of the low levels follow gGroundSet directly: level 2 lays gGroundSet + 2 at
// height 20. Overlays and flags go first, so nothing from the old hex remains on the slope.
void layHill(int i, int16_t level) {
    resetHex(i);
    layTerrain(i, static_cast<int16_t>(gGroundSet + level));
    gBlock[i].height = static_cast<int16_t>(10 * level);
}

// The layers are cleared after painting, so the rough ground ends up without smoke, road, paving
// or field, but a stream or hedgerow picture stays. Cover height is the roll plus 2: a roll of 1
// gives 3. The rough flag is added to the existing ones.
void layRough(int16_t x, int16_t y, int i, int16_t kind) {
    paintRough(x, y, kind);
    clearLayersButRiver(i);
    const int16_t cover = randomBelow(3);
    gBlock[i].coverHeight = static_cast<int16_t>(cover + 2);
    gBlock[i].coverDensity = 20;
    gBlock[i].terrainFlags |= kTerRough;
}

// Trees and orchards never grow on roads, bridges, buildings, water or streams.
constexpr uint32_t kNoTreesFlags = kTerPavedRoad | kTerSecondaryRoad | kTerWoodBridge | kTerStoneBridge |
                                   kTerStoneBuilding | kTerWoodBuilding | kTerWater | kTerStream;

// Writes only the field layer and the cover, so ground and height stay. On a refused hex it
// returns before drawing a random number. The row supplies both the picture set and the number of
// variants.
void plantTrees(int i, int16_t row) {
    BlockRec& b = gBlock[i];
    if (b.terrainFlags & kNoTreesFlags) return;
    const TerrainTypeRec& t = gTerrainTypes[row];
    const int16_t variant = randomBelow(t.variantCount);
    // Pictures are numbered set by set: variant 2 of shape set 3 is 3 * kPicturesPerSet + 2.
    gField[i] = static_cast<int16_t>(variant + t.shapeSet * kPicturesPerSet);
    const int16_t cover = randomBelow(6);
    b.coverHeight = static_cast<int16_t>(cover + 8);
    const int16_t dense = randomOneTo(3);
    // A roll of 1 gives the thinner wood of density 30; other rolls give 40.
    b.coverDensity = dense == 1 ? 30 : 40;
    b.terrainFlags |= kTerTrees;
}

// Works like plantTrees and sets the same flag, but takes the first picture of its set with no
// variant, and its cover is lower: a roll of 1 gives height 4. Planting over trees replaces their
// picture, since both use the field layer.
void plantOrchard(int i) {
    BlockRec& b = gBlock[i];
    if (b.terrainFlags & kNoTreesFlags) return;
    gField[i] = static_cast<int16_t>(gTerrainTypes[orchardRow()].shapeSet * kPicturesPerSet);
    const int16_t cover = randomBelow(2);
    b.coverHeight = static_cast<int16_t>(cover + 3);
    b.coverDensity = 30;
    b.terrainFlags |= kTerTrees;
}

// A road-family piece: on dry ground the hex becomes open road; on wet ground it is a bridge.
void layRoadPiece(int i, int16_t* layer, int16_t piece, bool wet, uint32_t dryFlags, uint32_t wetFlags,
                  bool clearCover) {
    // The picture goes into the layer in both cases; only the flags tell a bridge from a road.
    // They are added, so a hex can carry several kinds of road at once. A bridge keeps its cover
    // values, and so does a dry hex when clearCover is false.
    layer[i] = piece;
    BlockRec& b = gBlock[i];
    if (wet) {
        b.terrainFlags |= wetFlags;
        return;
    }
    b.terrainFlags |= dryFlags;
    if (clearCover) {
        b.coverHeight = 0;
        b.coverDensity = 0;
    }
}

// The flags are replaced, not added to, once the painter has run, so whatever flags the hex had
// are gone. Kind 26, which seasonalKinds gives for desert wheat, counts as soft sand instead of
// field.
void layField(int16_t x, int16_t y, int i, int16_t kind) {
    paintFieldHex(kind, x, y);
    gBlock[i].terrainFlags = kind == 26 ? kTerSoftSand : kTerField;
}

// Unlike layField it sets no flags of its own. Cover height goes to 0 and the height drops to a
// full level, so a field on a hex at 23 lies at 20.
void layFlatField(int16_t x, int16_t y, int i, int16_t kind) {
    paintFieldHex(kind, x, y);
    gBlock[i].coverHeight = 0;
    truncateHeight(i);
}

// Reuses the label the hex already has and looks for a free one only when it has none. Label 0
// means no text, so slot 0 is never written, and a label out of range returns before the message
// pane is touched.
void editMapText(int i) {
    int16_t label = gBlock[i].label;
    if (label == 0) label = findFreeMapTextLabel();
    if (label < 1 || label >= tqz::kMapTextCount) return;
    gCurrentPane = kPaneMessage;
    gfxFillPane(paneFor(kPaneMessage), 12);
    printTextAt(2, 2, "Text> ");
    char text[tqz::kMapTextLen] = {};
    inputTextAtCursor(kPaneMessage, text, true, tqz::kMapTextLen);
    // Terminates the text whatever the input routine wrote, before the whole buffer is copied.
    text[tqz::kMapTextLen - 1] = 0;
    std::memcpy(gMapText[label], text, sizeof text);
    // An empty entry removes the label from the hex. The label is stored in one byte, so
    // kMapTextCount must not exceed 256.
    gBlock[i].label = static_cast<uint8_t>(text[0] ? label : 0);
    gfxFillPane(paneFor(kPaneMessage), 0);
}

// Display names by code - 6.
constexpr const char* kToolNames[kLastTool - kFirstToolName + 1] = {"..........",
                                                                    "Clear",
                                                                    "Swamp",
                                                                    "Level 1 Hill",
                                                                    "Level 2 Hill",
                                                                    "Rough",
                                                                    "Water",
                                                                    "Trees",
                                                                    "Secondary Road",
                                                                    "Paved Road",
                                                                    "Stream",
                                                                    "Wooden House",
                                                                    "Stone Building",
                                                                    "Grass Field",
                                                                    "",
                                                                    "Beach",
                                                                    "Wheat Field",
                                                                    "Light Damage",
                                                                    "Heavy Damage",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "Crops",
                                                                    "Level 3 Hill",
                                                                    "Pavement",
                                                                    "Government Building",
                                                                    "Factory",
                                                                    "Airfield Building",
                                                                    "Misc. Building",
                                                                    "",
                                                                    "Level 4 Hill",
                                                                    "Level 5 Hill",
                                                                    "Level 6 Hill",
                                                                    "Level 7 Hill",
                                                                    "Level 8 Hill",
                                                                    "Level 9 Hill",
                                                                    "Level 10 Hill",
                                                                    "Level 11 Hill",
                                                                    "Level 12 Hill",
                                                                    "Level 13 Hill",
                                                                    "Level 14 Hill",
                                                                    "Level 15 Hill",
                                                                    "Orchard",
                                                                    "Winter Grass",
                                                                    "Snow Drifts",
                                                                    "Paddy Field",
                                                                    "Impassable",
                                                                    "Mud",
                                                                    "Map Text",
                                                                    "Bocage Hedgerow",
                                                                    "Trench",
                                                                    "Volcanic Sand",
                                                                    "Soft Sand",
                                                                    "Railway",
                                                                    "Laying Rail",
                                                                    "Tramlines",
                                                                    "Tilled Field",
                                                                    "Mid winter fields",
                                                                    "Light snow winter fields",
                                                                    "Winter Swamp",
                                                                    "Swamp",
                                                                    "Red Sand",
                                                                    "Grey Sand",
                                                                    " Grey Rough Terrain",
                                                                    "Rough Terrain",
                                                                    "Desert Rough",
                                                                    "Snow Rough",
                                                                    "Crop Stubble",
                                                                    "Thick Ice",
                                                                    "",
                                                                    "Rough",
                                                                    "Clear",
                                                                    "Bare Earth/Arid Soil",
                                                                    "Sand",
                                                                    "Cobblestones",
                                                                    "Cobblestones",
                                                                    "Grass",
                                                                    "Grass",
                                                                    "Leaves",
                                                                    "Earth"};

} // namespace

// Starts from the plain summer kinds and lets the first matching branch change them, so the order
// of the tests is part of the rule. Some branches replace all four kinds, others only the tree
// row. Winter in July on land that is not arid gives rough 22, tree row 382 and 31 for both
// fields.
SeasonalKinds seasonalKinds() {
    SeasonalKinds k{5, 17, 55, 9};
    const int season = gScenario.season;
    const int month = gScenario.month;
    const bool arid = aridTerrain == 1, savannah = savannahTerrain == 1, palms = gPalmTrees == 1;
    if (season == kWinter && !arid && month >= 3 && month <= 11) {
        k = {22, 382, 31, 31};
    } else if (season == kWinter && monthIn({12, 1, 2})) {
        k = {22, 52, 317, 317};
    } else if (season == kSummer && !palms && !arid && monthIn({1, 2, 3, 11, 12})) {
        k.treeRow = 382;
    } else if (season == kSummer && !palms && !arid && month == 10) {
        k.treeRow = 516;
    } else if ((season == kSummer || season == kWinter) && (savannah || arid)) {
        k.treeRow = 17;
    } else if ((season == kSummer || season == kWinter) && palms) {
        k.treeRow = 53;
    } else if (season == kDesert && rockyDesertLocation()) {
        k = {434, 53, 12, 12};
    } else if (season == kDesert) {
        // Above climate class 2 the crop is 55, otherwise the same kind 26 as the wheat; class 3
        // gives 55 and class 2 gives 26.
        k = {32, 53, 26, static_cast<int16_t>(gScenario.climateClass > 2 ? 55 : 26)};
    }
    return k;
}

// Dry land is tested first, so an arid winter map still gets 262. A summer map without palms gives
// 263 from November to March, 517 in October and 262 from April to September; with palms it gives
// 262 all year.
int16_t orchardRow() {
    if (savannahTerrain == 1 || aridTerrain == 1) return 262;
    if (gScenario.season == kWinter) return 263;
    if (gScenario.season == kSummer && gPalmTrees != 1) {
        if (monthIn({1, 2, 3, 11, 12})) return 263;
        if (gScenario.month == 10) return 517;
    }
    return 262;
}

// The table starts at code 6, so code 7 reads entry 1 and code 85 the last entry, 79. A new code
// at the end needs both kLastTool and a name.
const char* terrainToolName(MapEditTool tool) {
    if (tool < kFirstToolName || tool > kLastTool) return "";
    return kToolNames[tool - kFirstToolName];
}

// The limits keep the outermost ring untouched: on a map 100 wide, x runs from 1 to 98. Seasonal
// kinds and wetness are taken before the switch, so they describe the hex as it was before the
// tool changed it.
void applyTerrainTool(int16_t x, int16_t y, MapEditTool tool) {
    if (x < 1 || y < 1 || x > gMaxX - 2 || y > gMaxY - 2) return;
    const int i = hexIndex(x, y);
    BlockRec& b = gBlock[i];
    const SeasonalKinds kinds = seasonalKinds();
    const bool wet = isWetHex(i);
    switch (tool) {
    case 7:
        b.terrainFlags = 0;
        b.height = 0;
        b.coverHeight = 0;
        b.smoke = 0;
        gSmoke[i] = gRoad[i] = gRiver[i] = gPaved[i] = gField[i] = -1;
        layTerrain(i, gGroundSet);
        removeHexObjects(x, y);
        break;
    // The three swamp tools differ only in ground id, and isWetHex lists each of those ids.
    case 8:
        laySwamp(i, 10);
        break;
    case 65:
        laySwamp(i, 30);
        break;
    case 66:
        laySwamp(i, 333);
        break;
    case 9:
        layHill(i, 1);
        break;
    case 10:
        layHill(i, 2);
        break;
    case 29:
        layHill(i, 3);
        break;
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47: {
        // Codes 36 to 47 are levels 4 to 15: tool 40 is level 8 at height 80. The reset follows
        // the painter to clear overlays and flags, and leaves the ground picture alone.
        const int16_t level = static_cast<int16_t>(tool - 32);
        paintHighHill(x, y, level);
        resetHex(i);
        b.height = static_cast<int16_t>(10 * level);
        break;
    }
    case 11:
        // Follows the season, while the other rough tools lay one fixed kind in any season. In
        // winter this gives 22, the same as tool 72.
        layRough(x, y, i, kinds.rough);
        break;
    case 69:
        layRough(x, y, i, 366);
        break;
    case 70:
        layRough(x, y, i, 5);
        break;
    case 71:
        layRough(x, y, i, 32);
        break;
    case 72:
        layRough(x, y, i, 22);
        break;
    case 76:
        layRough(x, y, i, 434);
        break;
    case 12:
        layTerrain(i, kTerIdWater);
        b.smoke = 0;
        gSmoke[i] = gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = -1;
        b.height = -3;
        // Assigned, so road, building and tree flags do not outlive the hex's change to water. The
        // height of -3 makes later road tools build bridges here.
        b.terrainFlags = kTerWater;
        removeHexObjects(x, y);
        break;
    case 13:
        plantTrees(i, kinds.treeRow);
        break;
    case 48:
        plantOrchard(i);
        break;
    case 14:
        // The join call is an argument, so the piece is worked out before this hex's own road
        // layer and flags are written.
        layRoadPiece(i, gRoad, joinSecondaryRoadHex(x, y, nullptr), wet, kTerSecondaryRoad, kTerWoodBridge,
                     true);
        break;
    case 15:
        layRoadPiece(i, gPaved, joinPavedRoadHex(x, y, nullptr), wet, kTerPavedRoad, kTerStoneBridge, false);
        break;
    case 59:
        // The railway bit is set on wet ground too, so a railway bridge is still recognised as
        // railway.
        layRoadPiece(i, gRoad, joinRailwayHex(x, y, nullptr), wet, kTerRailway, kTerStoneBridge | kTerRailway,
                     true);
        break;
    case 61:
        // A tram bridge is laid as a wooden bridge carrying the railway bit.
        layRoadPiece(i, gRoad, joinTramlineHex(x, y, nullptr), wet, kTerTramlines,
                     kTerWoodBridge | kTerRailway, true);
        break;
    case 60:
        // Lays the chosen picture as it is: no joining to neighbours and no bridge on wet ground.
        gRoad[i] = gLayingRailPicture;
        b.terrainFlags |= gLayingRailPicture < 52 ? kTerRailway : kTerTramlines;
        b.coverHeight = 0;
        b.coverDensity = 0;
        break;
    case 16:
        gRiver[i] = joinStreamHex(x, y, nullptr);
        // Added to the existing flags, so a road across the stream keeps its own.
        b.terrainFlags |= kTerStream;
        break;
    case 55:
        gRiver[i] = joinHedgerowHex(x, y, nullptr);
        // Replaces the flags, unlike the stream tool. Both write the river layer, so a hedgerow
        // takes the place of a stream's picture and clears its flag.
        b.terrainFlags = kTerHedgerow;
        break;
    case kTrenchTool:
        applyTrenchTool(x, y);
        break;
    case 17:
        // Size mode 2 selects the multi-hex building kind, any other value the single-hex one.
        placeBuilding(x, y, gBuildingSizeMode == 2 ? 2 : 9);
        break;
    case 18: {
        const int16_t roll = randomBelow(99);
        const bool multi = gBuildingSizeMode == 2;
        // A roll below 9 picks the rarer building: 8 gives kind 1 or 8 depending on size mode, 9
        // already gives 3 or 10.
        const int16_t kind = roll < 9 ? (multi ? 1 : 8) : (multi ? 3 : 10);
        placeBuilding(x, y, kind);
        break;
    }
    case 31:
    case 32:
    case 33:
    case 34: {
        // The edit screen sets the kind with the code; the kind decides the building.
        static constexpr int16_t kSpecialKinds[4] = {0, 4, 5, 6};
        // The four codes share one result, so only the kind counts: 2 places building 5. The range
        // test guards the table.
        if (gSpecialBuildingKind >= 0 && gSpecialBuildingKind < 4)
            placeBuilding(x, y, kSpecialKinds[gSpecialBuildingKind]);
        break;
    }
    case 19:
    case 58:
        paintSeasonalCover(x, y);
        break;
    case 21:
        layTerrain(i, 466);
        clearLayersButRiver(i);
        b.coverHeight = 0;
        b.height = 0;
        // A stream running into the beach keeps its picture and all the hex's flags. Without one,
        // the river layer is cleared, which also removes a hedgerow, and the slope flag replaces
        // the rest.
        if (!(b.terrainFlags & kTerStream)) {
            gRiver[i] = -1;
            b.terrainFlags = kTerSlope;
        }
        break;
    case 22:
        layField(x, y, i, kinds.wheat);
        break;
    case 28:
        layField(x, y, i, kinds.crop);
        break;
    case 62:
        layFlatField(x, y, i, 301);
        break;
    case 63:
        layFlatField(x, y, i, 317);
        break;
    case 64:
        layFlatField(x, y, i, 31);
        break;
    case 73:
        layFlatField(x, y, i, 415);
        break;
    case 51:
        layFlatField(x, y, i, 230);
        break;
    case 23:
        damageTerrain(x, y, 6);
        break;
    case 24:
        impactShellOnHex(x, y, kTerrainDamageWeaponMedium, 1);
        break;
    case 30:
        // Comes before the ground and flags are laid, because it clears both the paving layer and
        // the terrain flags.
        resetHex(i);
        layTerrain(i, gPavingId);
        b.terrainFlags = kTerCityPaving;
        b.height = 0;
        break;
    case 49:
        paintWinterGround(x, y, 153);
        break;
    case 50:
        paintWinterGround(x, y, 214);
        break;
    case 52:
        paintImpassable(x, y);
        break;
    case 53:
        paintMud(x, y);
        break;
    case 57:
        paintVolcanicSand(x, y);
        break;
    case 67:
        paintRedSand(x, y);
        break;
    case 68:
        paintGreySand(x, y);
        break;
    case 74:
        removeHexObjects(x, y);
        // Ice needs a winter scenario without palms in January or February. December does not
        // qualify, although seasonalKinds groups it with those months.
        if (gScenario.season == kWinter && gPalmTrees != 1 && monthIn({1, 2})) {
            layTerrain(i, kTerIdThickIce);
            b.terrainFlags = 0;
            // Below zero, so the ice still counts as wet and a road laid over it becomes a bridge.
            b.height = -2;
            b.coverHeight = 0;
            clearLayersButRiver(i);
        }
        break;
    case 77:
        paintClearGround(x, y);
        break;
    case 78:
        paintBareEarth(x, y);
        break;
    case 79:
        paintBeachSand(x, y);
        break;
    case 80:
        paintBrickCobbles(x, y);
        break;
    case 81:
        paintStoneCobbles(x, y);
        break;
    case 82:
        paintShortGrass(x, y);
        break;
    case 83:
        paintShortGrassAlt(x, y);
        break;
    case 84:
        paintForestFloor(x, y);
        break;
    case 85:
        paintRedEarth(x, y);
        break;
    case kMapTextTool:
        editMapText(i);
        break;
    default:
        // 20, 25..27, 35, 75 and codes outside the table have no effect.
        break;
    }
}

// Goes column by column and finishes each hex before the next, so a line tool run over an area
// meets the hexes it has already changed. A range of 1 reaches just the centre, and 3 reaches
// distances 0 to 2.
void fillAreaWithTool(int16_t cx, int16_t cy, MapEditTool tool, int16_t range) {
    // A range of -1 becomes 65535 here, which is larger than any distance on the map.
    const uint16_t reach = static_cast<uint16_t>(range);
    for (int16_t x = 1; x <= gMaxX - 2; ++x)
        for (int16_t y = 1; y <= gMaxY - 2; ++y)
            if (static_cast<uint16_t>(hexDistance(cx, cy, x, y)) < reach) applyTerrainTool(x, y, tool);
}
