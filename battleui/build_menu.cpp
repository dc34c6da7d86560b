/*
 * Lets a side spend build points on ground works, and digs its units in. The menu loop turns
 * buttons, keys and clicks into single build steps; a step makes its tests first and only then
 * changes the per-hex layers, the side's points and the map object, so a false return leaves them
 * as they were. Mines and wire share one range of object slots, while dragon's teeth and foxholes
 * have their own. Mines and teeth keep their strength in the object's turretDirection. A trench is
 * a terrain flag plus a picture in gRiver, and the derived layers are rebuilt when one changes.
 */
#include "battleui/build_menu.h"

#include <algorithm>

#include "battleui/battle_state.h"
#include "battleui/deploy.h"
#include "battleui/map_queries.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "mapgen/buildings.h"
#include "mapgen/line_draw.h"
#include "mapgen/trench_tool.h"
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/panels.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {

constexpr int16_t kMinefieldFrame = 1426;
constexpr int16_t kWireFrame = 1491;
constexpr int16_t kTeethFrame = 1421;
constexpr int16_t kFoxholeFrame = 1464;
constexpr int16_t kVehiclePositionFrame = 1430;
constexpr uint16_t kIceTerrain = 431;

bool onHex(int32_t k, int16_t x, int16_t y) {
    return gLoc[k].x == x && gLoc[k].y == y;
}
// A slot is free when its object stands at column and row 0 or below; both must be below 1, so an
// object on the map's first column further down still counts as used.
bool isFree(int32_t k) {
    return gLoc[k].x < 1 && gLoc[k].y < 1;
}
int32_t firstOnHex(int32_t lo, int32_t hi, int16_t x, int16_t y) {
    for (int32_t k = lo; k <= hi; ++k)
        if (onHex(k, x, y)) return k;
    return -1;
}
// New objects take slots from the top of the range downwards; -1 means the range is full, and the
// callers then refuse the build step.
int32_t highestFree(int32_t lo, int32_t hi) {
    for (int32_t k = hi; k >= lo; --k)
        if (isFree(k)) return k;
    return -1;
}
constexpr int32_t kObstacleFirst = tqz::kLocObstacleBase, kObstacleLast = tqz::kLocOtherBase - 1;
constexpr int32_t kTeethFirst = tqz::kLocDragonBase, kTeethLast = tqz::kLocFoxholeBase - 1;
constexpr int32_t kFoxholeFirst = tqz::kLocFoxholeBase, kFoxholeLast = tqz::kLocMissionBase - 1;

bool isMinefieldFrame(int16_t f) {
    return f >= kMinefieldFrame && f <= kMinefieldFrame + 3;
}
// Strength 10 gives the first frame, 20 the second, 30 the third and 40 the fourth; the clamp
// keeps other values within these four frames.
int16_t minefieldFrame(int16_t strength) {
    return static_cast<int16_t>(kMinefieldFrame + std::min(3, std::max(0, strength / 10 - 1)));
}
// Teeth have two pictures for each strength, one drawn at random: the first pair below 20, the
// second pair from 20 up.
int16_t teethFrame(int16_t strength) {
    const int16_t r = randomBelow(2);
    return static_cast<int16_t>((strength >= 20 ? kTeethFrame + 2 : kTeethFrame) + r);
}
bool hasTrench(int i) {
    return (gBlock[i].terrainFlags & kTerTrench) != 0;
}
int16_t points(int16_t side) {
    return sideBuildPoints(side);
}
// A negative delta pays for work and a positive one refunds it.
void spend(int16_t side, int delta) {
    setSideBuildPoints(side, static_cast<int16_t>(points(side) + delta));
}
// turretDirection is left to the caller, because its meaning differs: a strength for mines and
// teeth, another value for wire, -1 for foxholes.
void putObstacle(int32_t k, int16_t side, int16_t x, int16_t y, int16_t frame, uint8_t hidden) {
    LocRec& l = gLoc[k];
    l.frame = frame;
    l.hullDirection = 5;
    l.owner = side;
    l.hidden = hidden;
    placeMapObject(k, x, y);
}
void takeOff(int32_t k) {
    removeMapObject(k);
}
// The derived layers follow a change of the line features.
void rebuildDerivedLayers() {
    applyBuildingFootprints();
    buildShorelines();
    buildEdgeOverlays();
}

} // namespace

int16_t buildLine(int16_t side) {
    int32_t line = gMaxX / 2;
    if (gCampNum == 3 && side >= 0 && side <= 1 && gScenario.deployLine[side] != 0)
        line = gScenario.deployLine[side];
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With gMaxX 8 the bounds are 5 and 5, so the line is 5; with gMaxX 100 they are 5
    // and 95 and the middle, 50, stands.
    line = std::clamp<int32_t>(line, 5, std::max<int32_t>(5, gMaxX - 5));
    return static_cast<int16_t>(line);
}

bool insideBuildZone(int16_t side, int16_t x, int16_t y) {
    // The outermost ring of hexes is refused even in the editor, which is why this test comes
    // first.
    if (x < 1 || y < 1 || x > gMaxX - 2 || y > gMaxY - 2) return false;
    if (gEditorMode) return true;
    const int16_t line = buildLine(side);
    // The bounding column itself belongs to the zone on either side: a map edge of 0 gives the
    // columns up to it, another value those from it onwards.
    return gScenario.mapEdge[side == 1 ? 1 : 0] == 0 ? x <= line : x >= line;
}

// One point buys 10 strength on the hex, up to 40, so a field takes at most four calls. A hex with
// wire or a trench is refused. A repeated call strengthens the object already there instead of
// taking a new slot.
bool addMinefield(int16_t side, int16_t x, int16_t y) {
    const int i = hexIndex(x, y);
    if (points(side) <= 0 || gWire[i] || hasTrench(i)) return false;
    int32_t k = firstOnHex(kObstacleFirst, kObstacleLast, x, y);
    // A newly taken slot starts from this 0, not from whatever turretDirection its last use left
    // behind.
    int16_t strength = 0;
    if (k >= 0) {
        if (gLoc[k].frame == kWireFrame) return false;
        strength = gLoc[k].turretDirection;
        if (strength >= 40) return false;
    } else {
        k = highestFree(kObstacleFirst, kObstacleLast);
        if (k < 0) return false;
    }
    strength = static_cast<int16_t>(strength + 10);
    gMine[i] = 1;
    gWire[i] = 0;
    spend(side, -1);
    gLoc[k].turretDirection = strength;
    putObstacle(k, side, x, y, minefieldFrame(strength), 1);
    return true;
}

bool subtractMinefield(int16_t side, int16_t x, int16_t y) {
    const int i = hexIndex(x, y);
    // A wire object holds 1004 or 1005 in turretDirection, which would pass the strength test
    // below, so the wire flag has to turn it away first.
    if (gWire[i]) return false;
    const int32_t k = firstOnHex(kObstacleFirst, kObstacleLast, x, y);
    if (k < 0 || gLoc[k].turretDirection < 10) return false;
    gLoc[k].turretDirection = static_cast<int16_t>(gLoc[k].turretDirection - 10);
    spend(side, 1);
    // The object and the mine flag go only with the last 10 strength; until then just the picture
    // changes, as from 30 to 20.
    if (gLoc[k].turretDirection == 0) {
        takeOff(k);
        gMine[i] = gWire[i] = 0;
    } else {
        gLoc[k].frame = minefieldFrame(gLoc[k].turretDirection);
    }
    return true;
}

// Works like addMinefield but stops at strength 20, so a hex takes at most two points. The object
// is placed visible, whereas a minefield is placed hidden.
bool addDragonTeeth(int16_t side, int16_t x, int16_t y) {
    const int i = hexIndex(x, y);
    if (hasTrench(i) || points(side) <= 0) return false;
    int32_t k = firstOnHex(kTeethFirst, kTeethLast, x, y);
    int16_t strength = 0;
    if (k >= 0) {
        strength = gLoc[k].turretDirection;
        if (strength >= 20) return false;
    } else {
        k = highestFree(kTeethFirst, kTeethLast);
        if (k < 0) return false;
    }
    strength = static_cast<int16_t>(strength + 10);
    gDragon[i] = 1;
    spend(side, -1);
    gLoc[k].turretDirection = strength;
    gLoc[k].frame2 = -1;
    putObstacle(k, side, x, y, teethFrame(strength), 0);
    // Teeth on a building hex replace the building: the whole flag word becomes kTerSlope, not
    // only the building bits. Subtracting the teeth later does not bring the old terrain back.
    if (gBlock[i].terrainFlags & (kTerStoneBuilding | kTerWoodBuilding)) {
        gPaved[i] = -1;
        gBlock[i].terrainFlags = kTerSlope;
    }
    return true;
}

bool subtractDragonTeeth(int16_t side, int16_t x, int16_t y) {
    const int32_t k = firstOnHex(kTeethFirst, kTeethLast, x, y);
    if (k < 0 || gLoc[k].turretDirection < 10) return false;
    gLoc[k].turretDirection = static_cast<int16_t>(gLoc[k].turretDirection - 10);
    spend(side, 1);
    if (gLoc[k].turretDirection == 0) {
        takeOff(k);
        gDragon[hexIndex(x, y)] = 0;
    } else {
        gLoc[k].frame = teethFrame(gLoc[k].turretDirection);
    }
    return true;
}

// Wire has no strength to build up: one point buys it once per hex, and mines, wire and trenches
// exclude it.
bool addBarbedWire(int16_t side, int16_t x, int16_t y) {
    const int i = hexIndex(x, y);
    if (points(side) <= 0 || gMine[i] || gWire[i] || hasTrench(i)) return false;
    // The objects are searched as well as the layers, so wire or mines that have an object but no
    // flag still block the hex.
    for (int32_t k = kObstacleFirst; k <= kObstacleLast; ++k)
        if (onHex(k, x, y) && (gLoc[k].frame == kWireFrame || isMinefieldFrame(gLoc[k].frame))) return false;
    const int32_t k = highestFree(kObstacleFirst, kObstacleLast);
    if (k < 0 || !isHexFreeForPlacement(x, y)) return false;
    // The roll only picks between two turretDirection values: 81 and above gives 1005, anything up
    // to 80 gives 1004.
    const int16_t r = randomBelow(99);
    gLoc[k].turretDirection = r > 80 ? 1005 : 1004;
    gMine[i] = 0;
    gWire[i] = 1;
    spend(side, -1);
    putObstacle(k, side, x, y, kWireFrame, 0);
    return true;
}

bool removeBarbedWire(int16_t side, int16_t x, int16_t y) {
    const int i = hexIndex(x, y);
    if (!gWire[i] || gMine[i]) return false;
    const int32_t k = firstOnHex(kObstacleFirst, kObstacleLast, x, y);
    if (k < 0) return false;
    gLoc[k].turretDirection = 0;
    spend(side, 1);
    takeOff(k);
    gMine[i] = gWire[i] = 0;
    gLoc[k].frame = gLoc[k].frame2 = -1;
    return true;
}

bool removeFireTrench(int16_t side, int16_t x, int16_t y) {
    const int i = hexIndex(x, y);
    if (!hasTrench(i)) return false;
    gBlock[i].terrainFlags &= ~static_cast<uint32_t>(kTerTrench);
    // gRiver carries the trench's picture, so it is emptied together with the flag, and the layers
    // derived from the line features are rebuilt after both.
    gRiver[i] = -1;
    rebuildDerivedLayers();
    spend(side, 1);
    return true;
}

// ---- Digging in ----

void entrenchSide(int16_t side) {
    if (gScenario.currentTurn != 0 || side < 0 || side > 1) return;
    const uint8_t mission = gScenario.mission[side];
    if (mission == 1 || mission == 2) return;
    // Flags under the side's old positions are dropped first; the unit loop sets them again where
    // a unit still qualifies, so a hex its unit has left does not stay flagged.
    for (int32_t k = kFoxholeFirst; k <= kFoxholeLast; ++k) {
        const LocRec& l = gLoc[k];
        if (l.owner != side || l.x < 0 || l.y < 0 || l.x >= tqz::kMapCols || l.y >= tqz::kMapRows) continue;
        gBlock[hexIndex(l.x, l.y)].terrainFlags &= ~static_cast<uint32_t>(kTerFoxhole | kTerVehiclePosition);
    }
    constexpr uint32_t kUnfitGround =
        kTerStoneBuilding | kTerWoodBuilding | kTerStream | kTerWater | kTerSwamp | kTerTrench;
    const int n = gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
    for (int16_t u = 0; u < n; ++u) {
        UnitRec& r = gUnit[u];
        if (!r.inUse || r.side != side) continue;
        const LocRec& l = gLoc[u];
        // This test also guards hexIndex below, which needs a position on the map.
        if (l.x < 0 || l.y < 0 || l.x >= tqz::kMapCols || l.y >= tqz::kMapRows) {
            r.dugIn = 0;
            continue;
        }
        const int i = hexIndex(l.x, l.y);
        const uint8_t f = gClassFamily[r.unitClass], m = gClassMovement[r.unitClass];
        bool fit = !(gBlock[i].terrainFlags & kUnfitGround) && m != 7 && m != 4 && r.carriedBy < 0 &&
                   r.unitClass != 41 && r.unitClass != 42 && r.reinforceTurn == 0 &&
                   r.status != kStatusDestroyed && gTerId[i] != kIceTerrain && r.offMapUnit != 1;
        // Under mission 0 the unit's family has to qualify too: families 0 to 2 and 6 do not dig
        // in.
        if (fit && mission == 0) fit = f > 2 && f != 6;
        if (!fit) {
            r.dugIn = 0;
            continue;
        }
        // Units caught here are passed over with dugIn as it was, unlike the unfit ones above. A
        // unit that moved last turn cannot start digging in, but one already dug in keeps its
        // position.
        if (l.x == 0 || l.owner != side || (!r.dugIn && r.lastTurnMoves != 0) || r.unitClass == 0) continue;
        r.dugIn = 1;
        // Each unit owns the slot at its own number, unit 7 the eighth of the range, so digging in
        // again reuses its object and needs no search for a free one.
        const int32_t k = kFoxholeFirst + u;
        // Families 4 and 5 get a foxhole with one of three pictures, the others a vehicle position
        // with one of four.
        const bool foxhole = f == 4 || f == 5;
        const int16_t pick = foxhole ? randomBelow(3) : randomBelow(4);
        gLoc[k].turretDirection = -1;
        gLoc[k].frame2 = -1;
        putObstacle(k, side, l.x, l.y,
                    static_cast<int16_t>((foxhole ? kFoxholeFrame : kVehiclePositionFrame) + pick),
                    gEditorMode ? 0 : 1);
        gBlock[i].terrainFlags |= foxhole ? kTerFoxhole : kTerVehiclePosition;
    }
}

void clearStaleFoxholeFlags() {
    static uint8_t backed[tqz::kHexCount];
    // The array is static and keeps the marks of the last call, so it must be emptied each time.
    std::fill(std::begin(backed), std::end(backed), 0);
    for (int32_t k = kFoxholeFirst; k <= kFoxholeLast; ++k) {
        const LocRec& l = gLoc[k];
        // Any owned object in the foxhole range backs its hex, vehicle positions included; the
        // bounds test keeps the index inside the array.
        if (l.owner == -1 || l.x < 0 || l.y < 0 || l.x >= tqz::kMapCols || l.y >= tqz::kMapRows) continue;
        backed[hexIndex(l.x, l.y)] = 1;
    }
    const int cols = std::min<int>(gMaxX, tqz::kMapCols), rows = std::min<int>(gMaxY, tqz::kMapRows);
    for (int x = 0; x < cols; ++x)
        for (int y = 0; y < rows; ++y) {
            const int i = hexIndex(x, y);
            if ((gBlock[i].terrainFlags & kTerFoxhole) && !backed[i])
                gBlock[i].terrainFlags &= ~static_cast<uint32_t>(kTerFoxhole);
        }
}

// ---- The BUILD screen ----

namespace {

// One button of the screen: id is the command number act() switches on, and x and y are relative
// to the right pane.
struct BuildButton {
    int16_t id;
    char key;
    int16_t x, y, frame;
    bool ownSet; // a shape button of the interface set in use, not of the second set
    const char* hint;
};

// Ids start at 2 because run() takes anything lower from pollButtons as no button pressed.
constexpr BuildButton kBuildButtons[] = {
    {2, 'a', 4, 20, 144, false, "Add a Minefield at the Cursor Location\n"},
    {3, 's', 36, 20, 148, false, "Subtract a Minefield from the Cursor Location\n"},
    {6, '+', 68, 20, 300, true, "Zoom the Map\n"},
    {4, 'd', 4, 50, 152, false, "Add Dragon's Teeth to the Cursor Location\n"},
    {5, 'x', 36, 50, 156, false, "Subtract Dragon's Teeth from the Cursor Location\n"},
    {7, '-', 68, 50, 305, true, "Unzoom the Map\n"},
    {9, 't', 4, 80, 160, false, "Add a fire trench - set start & end points"},
    {10, 'y', 36, 80, 164, false, "Remove any fire trench from hex"},
    {11, 'w', 4, 110, 168, false, "Add barbed wire to hex"},
    {12, 'r', 36, 110, 172, false, "Remove any barbed wire from hex"},
    {8, 'q', 36, 140, 440, true, "Quit the Build Menu\n"},
};

// Holds the state of one visit to the screen. Build commands work on hexX_, hexY_, the hex last
// chosen, which can differ from the map cursor; trench clicks use the cursor itself. Steps do not
// draw: they set redraw_, and the loop draws once on its next turn.
class BuildMenu {
  public:
    void run();

  private:
    int16_t side_ = 0;
    // -1 until a hex is chosen; insideBuildZone refuses it, so no command can build before that.
    int16_t hexX_ = -1, hexY_ = -1;
    bool trenchMode_ = false;
    bool trenchStartSet_ = false;
    int16_t startX_ = -1, startY_ = -1;
    // The result of one drawTrenchLine is handed to the next; -1 ends trench mode.
    int16_t direction_ = 0;
    bool redraw_ = true;
    bool quit_ = false;

    void draw();
    void act(int id);
    void handleKeys(bool* click);
    void pressAtCursor();
    void trenchClick();
    bool zoneOk() const { return insideBuildZone(side_, hexX_, hexY_); }
    void changed() {
        keepCursorHexInsideView();
        redraw_ = true;
    }
};

void BuildMenu::draw() {
    layoutScreen();
    clearActiveButtonLists();
    setActiveButtonList(&gBattleButtons);
    if (gScreenWidth == 640) drawActionMenuFrame(kPaneScreen, 1, false);
    redrawMap(false, side_);
    gCurrentPane = kPaneRight;
    clearButtonHints();
    openButtonList(&gBattleButtons, 4, 1, -1, " ");
    // The heading's font is used only if it is loaded, and the font in use before is put back for
    // the buttons and messages.
    const GfxFont font = gCurrentFont;
    if (gFonts[kSpFont1].data) selectFont(gFonts[kSpFont1]);
    printTextAt(38, 4, "BUILD");
    selectFont(font);
    for (const BuildButton& b : kBuildButtons) {
        if (b.ownSet)
            addShapeButtonWithKey(&gBattleButtons, b.id, b.x, b.y, gInterfaceShape, b.frame, b.key, "%s", "");
        else
            addImageButton(&gBattleButtons, b.id, b.x, b.y, gResidentShapes[kShapePzbut], b.frame, b.key);
        setButtonHint(b.id, "%s", b.hint);
    }
    drawMiniMap(side_, false);
    updateScreen();
    gCurrentPane = kPaneMessage;
    clearMessagePane();
    printTextAt(20, 4, "%s",
                trenchMode_ ? "Laying Trenches - select start & end points" : "MOVE CURSOR TO BUILD HEX");
    printTextAt(20, 14, "Build Points %u", static_cast<unsigned>(static_cast<uint16_t>(points(side_))));
    gCurrentPane = kPaneRight;
    updateScreenForPane(kPaneScreen);
    redraw_ = false;
}

void BuildMenu::act(int id) {
    switch (id) {
    case 6:
    case 7:
        if (id == 6 && gZoom < 5) setZoom(gZoom + 1);
        if (id == 7 && gZoom > 0) setZoom(gZoom - 1);
        centreMapView(gCursorX, gCursorY, false, side_);
        redraw_ = true;
        return;
    case 8:
    case kEscId:
        quit_ = true;
        return;
    // Laying trenches is a mode, not a step: the button switches it on or off, and the trench
    // itself comes from later map clicks. Entering it forgets an earlier start point.
    case 9:
        if (points(side_) <= 0 || !zoneOk()) return;
        trenchMode_ = !trenchMode_;
        if (trenchMode_) trenchStartSet_ = false;
        redraw_ = true;
        return;
    default:
        break;
    }
    // Zoom, quit and the trench switch returned above; from here on a command needs a chosen hex
    // inside the zone.
    if (id < 2 || id > 12 || !zoneOk()) return;
    bool done = false;
    switch (id) {
    case 2:
        done = addMinefield(side_, hexX_, hexY_);
        break;
    case 3:
        done = subtractMinefield(side_, hexX_, hexY_);
        break;
    case 4:
        done = addDragonTeeth(side_, hexX_, hexY_);
        break;
    case 5:
        done = subtractDragonTeeth(side_, hexX_, hexY_);
        break;
    case 10:
        done = removeFireTrench(side_, hexX_, hexY_);
        break;
    case 11:
        done = addBarbedWire(side_, hexX_, hexY_);
        break;
    case 12:
        done = removeBarbedWire(side_, hexX_, hexY_);
        break;
    default:
        return;
    }
    // A refused step keeps the screen and trench mode as they are; a successful one ends trench
    // mode and asks for a redraw.
    if (!done) return;
    trenchMode_ = false;
    changed();
}

void BuildMenu::handleKeys(bool* click) {
    const int16_t key = gLastKey;
    if (key == 0) return;
    // The position in this array is the direction number given to stepCursorHex: '6' is 0, '3' is
    // 1, and so on to '9', which is 5. The build hex follows the cursor.
    static constexpr char kStepKeys[6] = {'6', '3', '1', '4', '7', '9'};
    for (int d = 0; d < 6; ++d)
        if (key == kStepKeys[d]) {
            gLastKey = 0;
            stepCursorHex(d, 1, true, false);
            hexX_ = gCursorX;
            hexY_ = gCursorY;
            return;
        }
    // '8' and '2' move one row up or down, which is none of the six directions. Only the cursor
    // moves; the build hex follows when Enter or a click confirms it.
    if (key == '8' || key == '2') {
        gLastKey = 0;
        const int16_t y = static_cast<int16_t>(gCursorY + (key == '8' ? -1 : 1));
        if (y >= 0 && y < gMaxY) gCursorY = y;
        keepCursorHexInsideView();
        redrawMap(true, side_);
        return;
    }
    if (key == '\r' || key == '\n') {
        gLastKey = 0;
        // Enter counts as a click on the cursor hex; without this reset pressAtCursor would show
        // the unit of an earlier pick.
        gPickedUnit = -1;
        *click = true;
    }
}

// The first click only notes the start. A second click on the same hex makes a trench of one hex
// and leaves the mode; one elsewhere draws a line between the two.
void BuildMenu::trenchClick() {
    if (!trenchStartSet_) {
        startX_ = gCursorX;
        startY_ = gCursorY;
        trenchStartSet_ = true;
        return;
    }
    if (gCursorX == startX_ && gCursorY == startY_) {
        applyTrenchTool(gCursorX, gCursorY);
        gRiver[hexIndex(gCursorX, gCursorY)] = trenchPictureFor(gCursorX, gCursorY);
        trenchMode_ = false;
        rebuildDerivedLayers();
        changed();
        return;
    }
    direction_ = drawTrenchLine(startX_, startY_, gCursorX, gCursorY, direction_);
    // The pictures of both end hexes are chosen only now that the line is drawn.
    gRiver[hexIndex(startX_, startY_)] = trenchPictureFor(startX_, startY_);
    gRiver[hexIndex(gCursorX, gCursorY)] = trenchPictureFor(gCursorX, gCursorY);
    rebuildDerivedLayers();
    // Trench mode stays on after a line, so the next click starts another one unless the direction
    // came back as -1.
    trenchStartSet_ = false;
    if (direction_ == -1) trenchMode_ = false;
    changed();
}

void BuildMenu::pressAtCursor() {
    if (trenchMode_) {
        trenchClick();
        return;
    }
    redrawMap(true, side_);
    // A click on the border ring leaves the build hex where it was.
    if (gCursorX >= 1 && gCursorY >= 1 && gCursorX <= gMaxX - 2 && gCursorY <= gMaxY - 2) {
        hexX_ = gCursorX;
        hexY_ = gCursorY;
    }
    if (gPickedUnit >= 0) {
        drawUnitSummaryPanel(gPickedUnit, 1);
        pauseAfterMessage();
    }
}

void BuildMenu::run() {
    side_ = gActiveSide == 1 ? 1 : 0;
    layoutScreen();
    clearActiveButtonLists();
    clearButtonHints();
    clearPaneRecorded(kPaneRight, 0);
    while (!quit_ && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw_) draw();
        const int id = pollButtons(true);
        updateStatusLine(15, true);
        if (id >= 2) act(id);
        if (quit_) break;
        bool clicked = false;
        // Keys, scrolling and map clicks are looked at only when no button was pressed. Each later
        // source is tried only if the earlier ones did nothing, so one turn of the loop handles
        // one input.
        if (id < 2) {
            handleKeys(&clicked);
            if (!clicked && !redraw_) {
                if (!scrollBattleMap(side_) && followMiniMapClick(side_)) redraw_ = true;
            }
            // The mouse position is turned into a hex only while no redraw is pending, that is
            // while the map shown still matches the view.
            if (!redraw_ && !clicked && clickIsOnMap()) clicked = pickHexUnderMouse();
            if (clicked) pressAtCursor();
        }
        presentBackBuffer();
    }
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
}

} // namespace

void runBuildMenu() {
    BuildMenu menu;
    menu.run();
}
