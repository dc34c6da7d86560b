/*
 * Carries out formation moves, puts a hex's terrain into words, handles the single-key switches
 * and supplies the small steps that battle map screens share. A formation move walks the units one
 * at a time, gives each its own goal around the clicked hex and ends for all once the rules
 * interrupt one of them. The routines work on global state such as gPathSteps, gMoveInterrupted,
 * gPref and the cursor hex, so the order of calls matters: unit counts are refreshed before each
 * path search, and keys and clicks are cleared once they are used.
 */
#include "battleui/orders_helpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/map_queries.h"
#include "battleui/panels.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "rules/fire.h"
#include "rules/fire_state.h"
#include "rules/hooks_move.h"
#include "rules/hooks_turn.h"
#include "rules/move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/unit_classes.h"

// Indexed by map edge, place in the formation, then x and y. The two shapes mirror each other in
// x: for a goal at (20, 15), place 7 lies at (19, 13) for edge 0 and at (21, 13) for edge 1.
const int8_t kFormationOffset[2][10][2] = {
    {{0, 0}, {0, -1}, {0, 1}, {0, -2}, {-1, 0}, {-1, -1}, {-1, 1}, {-1, -2}, {0, 2}, {-1, 2}},
    {{0, 0}, {0, -1}, {0, 1}, {0, -2}, {1, 0}, {1, -1}, {1, 1}, {1, -2}, {0, 2}, {1, 2}},
};

namespace {

bool onHex(int16_t u, int16_t x, int16_t y) {
    return gLoc[u].x == x && gLoc[u].y == y;
}

// Where one unit of a formation heads for: the goal itself on cheap ground (a road), else its place
// in the formation's shape about the goal.
void formationTarget(int16_t u, int16_t gx, int16_t gy, int16_t* tx, int16_t* ty) {
    *tx = gx;
    *ty = gy;
    // Cost is taken at the goal hex for this unit, so units of one formation may differ: some head
    // for the goal itself while others spread out around it.
    const int16_t cost = hexMoveCost(gx, gy, u, 0);
    if (cost == 0 || cost == 1) return;
    int place = gUnit[u].formPlace;
    // Places from 50 up share the shape of those from 0: 57 becomes 7, and 63 becomes 13 and then
    // 3.
    if (place > 49) place -= 50;
    place %= 10; // the shape holds ten places; larger formations repeat it
    const int side = gActiveSide == 1 ? 1 : 0;
    const int edge = gScenario.mapEdge[side] ? 1 : 0;
    *tx = static_cast<int16_t>(gx + kFormationOffset[edge][place][0]);
    *ty = static_cast<int16_t>(gy + kFormationOffset[edge][place][1]);
}

// One unit's share of the formation move; false when the rules stopped it.
void moveOneOfFormation(int16_t u, int16_t tx, int16_t ty) {
    UnitRec& r = gUnit[u];
    // The units moved before this one have changed the hex counts, so they are rebuilt before the
    // path is searched.
    countUnitsPerHex(gActiveSide);
    gMoveInterrupted = 0;
    int16_t n = findPath(u, 9999, gLoc[u].x, gLoc[u].y, tx, ty);
    if (n <= 0) return;
    bool soundPlayed = false;
    while (n > 0) {
        const PathStep s = gPathSteps[n - 1];
        const bool moved = gTurnRules.moveUnitTowardHex(s.x, s.y, u, 2, 1, 1, 0) != 0;
        --n;
        if (moved && !soundPlayed) {
            playUnitSound(u);
            soundPlayed = true;
        }
        if (r.status < kStatusDestroyed) keepHexInsideView(gLoc[u].x, gLoc[u].y);
        // gMoveInterrupted is left set on purpose: the loop in moveFormationToHex reads it after
        // this unit and stops the rest of the formation.
        if (gMoveInterrupted || !moved || onHex(u, tx, ty)) break;
    }
    const int fam = gClassFamily[r.unitClass];
    if (fam != kFamilyInfantry && fam != kFamilySupport) playSoundEffect(256);
    gMoveHooks.wipeHexOverlay();
    keepHexInsideView(gLoc[u].x, gLoc[u].y);
}

} // namespace

void moveFormationToHex(int16_t formation, int16_t gx, int16_t gy) {
    const int count = gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
    // Every member is reset before the first one moves, including those that turn out unable to
    // move.
    for (int u = 0; u < count; ++u)
        if (gUnit[u].inUse && gUnit[u].formation == formation) gUnit[u].lastStepDirection = 9;
    gMoveInterrupted = 0;
    // Units go from the highest index to the lowest, and an interruption leaves the remaining ones
    // where they are.
    for (int i = count - 1; i >= 0 && !gMoveInterrupted; --i) {
        const int16_t u = static_cast<int16_t>(i);
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.formation != formation) continue;
        int16_t tx, ty;
        formationTarget(u, gx, gy, &tx, &ty);
        // m is the worst status that may still move: 0, or 1 for movement classes from
        // kMoveAllTerrain up. A unit of status 1 is thus skipped with m = 0 and goes with m = 1.
        // The value 9 bars the unit outright through the m >= 2 test, whatever its status.
        int m = gClassMovement[r.unitClass] >= kMoveAllTerrain ? 1 : 0;
        if (r.status >= kStatusRetreating || (r.unitClass == 41 && r.nextPassenger < 0)) m = 9;
        // Besides the status test, units with no movement left and units already on their place
        // are passed over, so repeating the order moves only the stragglers.
        if (r.status > m || m >= 2 || r.moveUsed >= r.moveAllowance || onHex(u, tx, ty)) continue;
        moveOneOfFormation(u, tx, ty);
    }
}

void showErrorLine(int16_t unit, const char* format, ...) {
    char text[500];
    va_list ap;
    va_start(ap, format);
    // Text beyond 499 characters is cut off. The finished line is then printed through "%s", so a
    // percent sign in it is not read as a format again.
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    logMoveMessage(text);
    clearMessagePane();
    printTextAt(16, 12, "%s", text);
    updateScreen();
    pauseAfterMessage();
    clearMessagePane();
    drawUnitSummaryPanel(unit, 1);
}

void hexTerrainWords(int16_t x, int16_t y, char* out, int cap) {
    // The buffer is emptied before the map check, so a hex off the map yields an empty string
    // rather than old text.
    if (!out || cap <= 0) return;
    out[0] = 0;
    if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) return;
    const int i = hexIndex(x, y);
    const uint32_t f = gBlock[i].terrainFlags;
    const int id = gTerId[i];
    std::string s;
    // Trees and buildings add up, and the long chain after them adds exactly one name for the
    // ground. Its order decides which flag wins: rails come before bridges and bridges before
    // roads, so a paved road on a stone bridge reads "Stone Bridge".
    if (f & kTerTrees) s += "Trees  ";
    if (f & kTerStoneBuilding) s += "S. Building  ";
    if (f & kTerWoodBuilding) s += "W.Building  ";

    // On a rail hex a bridge flag replaces the plain name, wood before stone: a railway on a stone
    // bridge gives "S. Rail Bridge" and not both words.
    auto railBridge = [&](const char* plain) {
        if (f & kTerWoodBridge) return "W. Rail Bridge ";
        if (f & kTerStoneBridge) return "S. Rail Bridge ";
        return plain;
    };
    auto in = [&](int lo, int hi) { return id >= lo && id <= hi; };
    if (f & kTerTramlines)
        s += railBridge("Tramlines ");
    else if (f & kTerRailway)
        s += railBridge("Railway ");
    else if (f & kTerWoodBridge)
        s += "Wood Bridge  ";
    else if (f & kTerStoneBridge)
        s += "Stone Bridge  ";
    else if (f & kTerSecondaryRoad)
        s += "Secondary Road  ";
    else if (f & kTerPavedRoad)
        s += "Paved Road  ";
    else if (f & kTerImpassable)
        s += "Impassable ";
    else if (f & kTerField) {
        // The field flag alone does not tell the crop, so the terrain id picks the word; ids
        // outside these ranges read "Field". The ranges include both ends.
        if (in(230, 245))
            s += "Rice Paddies ";
        else if (id == 55 || in(184, 198))
            s += "Wheat Field ";
        else if (id == 31 || in(199, 213))
            s += "Light snow ";
        else if (in(301, 316))
            s += "Tilled Field ";
        else if (in(317, 332))
            s += "Snow-covered  ";
        else if (in(415, 430))
            s += "Crop Stubble  ";
        else
            s += "Field  ";
    } else if (f & kTerStream) {
        // Height -1 marks a ford and is tested first, so a ford is never called frozen.
        if (gBlock[i].height == -1)
            s += "Ford ";
        else if (gScenario.season == 2 && gScenario.climateClass != 3 && gScenario.month < 3)
            s += "Frozen Stream";
        else
            s += "Stream  ";
    } else if (f & kTerSwamp)
        s += "Swamp  ";
    else if (f & kTerMud)
        s += "Mud ";
    else if (f & kTerSnowdrifts)
        s += "Snowdrifts ";
    else if (f & kTerSoftSand)
        s += "Soft Sand ";
    else if (f & kTerRough)
        s += "Rough  ";
    else if (f & kTerHedgerow)
        s += "Hedgerow ";
    else if (f & kTerVolcanicSand)
        s += "Volcanic Sand ";
    else if (f & kTerClear)
        s += "Clear ";
    else if (f & kTerGrass)
        s += "Grass ";
    else if (f & kTerTallGrass)
        s += "Tall grass ";
    else if (in(450, 465) || in(534, 549))
        s += "Earth  ";
    else if (in(484, 515))
        s += "Grass  ";
    else if (in(466, 481))
        s += "Sand  ";
    else if (in(518, 533))
        s += "Leaves  ";
    else if (id == 482)
        s += "Brick  ";
    else if (id == 483)
        s += "Cobblestones  ";
    else if (f & kTerCityPaving)
        s += "Paved Clear ";
    else if (f == kTerWater || id == 431)
        s += id == 431 ? "Thick Ice  " : "Water  ";
    else
        s += "Clear  ";

    if (f & kTerTrench) s += "Trench ";
    if (gWire[i]) s += "Barbed Wire ";
    if (gDragon[i]) s += "Dragons Teeth ";
    if (gMineDetect[i]) s += "Mines ";
    if (f & kTerHole) s += "Hole  ";
    if (f & kTerSlope) s += "Slope  ";

    int value = 0;
    bool objective = false;
    // Objectives on the same hex are added together: values 50 and 25 give "Value 75". The
    // separate flag keeps an objective worth 0 visible as "Value 0".
    for (int k = 0; k < 21; ++k)
        if (gScenario.objectiveX[k] == x && gScenario.objectiveY[k] == y) {
            objective = true;
            value += gScenario.objectiveValue[k];
        }
    char tail[32] = "";
    if (objective) std::snprintf(tail, sizeof tail, "Value %d", value);
    // The value comes last, so a buffer that is too small loses it before the terrain words.
    std::snprintf(out, static_cast<size_t>(cap), "%s%s", s.c_str(), tail);
}

void describeHexTerrain(int16_t x, int16_t y) {
    char words[256];
    hexTerrainWords(x, y, words, sizeof words);
    printAtTextCursor("%s", words);
}

namespace {
void hotkeyMessage(const char* format, int value = 0) {
    clearMessagePane();
    // The format is passed on as it stands, so it may hold at most one integer specifier; a text
    // without one ignores the value.
    printTextAt(18, 4, format, value);
    updateScreen();
    pauseAfterMessage();
}
int16_t toggled(int index) {
    // Any nonzero setting counts as on and turns to 0, so the result is always 0 or 1.
    gPref[index] = gPref[index] ? 0 : 1;
    return gPref[index];
}
} // namespace

void handleTurnHotkeys() {
    // Pending messages are serviced first, so that a key just pressed can show up in gLastKey.
    shellServiceMessages();
    if (!gLastKey) return;
    const int key = gLastKey;
    // The key is cleared before it is acted on, so one press works once even if the action opens a
    // screen of its own.
    gLastKey = 0;
    switch (key) {
    case 'z':
        // Zoom steps up to 5 and then wraps to 0; the view is centred again on the cursor hex
        // after the change.
        setZoom(gZoom >= 5 ? 0 : gZoom + 1);
        centreMapView(gCursorX, gCursorY, true, gDisplaySide);
        break;
    case 'u':
        gHideDarkAndSmoke = gHideDarkAndSmoke ? 0 : 1;
        break;
    case ']':
        toggled(PREF_ID_TAG);
        break;
    case 'a':
        hotkeyMessage(toggled(PREF_ANIMATION) ? "ANIMATIONS ON" : "Animations Off");
        break;
    case 's': {
        const int16_t on = toggled(PREF_SOUND);
        gPref[PREF_MUSIC] = on; // BATTLE FX follows the sound switch
        hotkeyMessage(on ? "SOUND ON" : "Sound Off");
        break;
    }
    case 'm':
        gSmoothMove = gSmoothMove ? 0 : 1;
        hotkeyMessage(gSmoothMove ? "SMOOTH MOVE ON" : "Smooth Move Off");
        break;
    case 'p': {
        gBattleUiHooks.runPreferencesScreen(0, 0);
        // The preferences screen has covered the display, so every pane is cleared and the map,
        // mission panel, mini-map, button shapes and hint box are set up again. The view returns
        // to the middle of the map, not to where it was.
        for (int pane : {kPaneMessage, kPaneRight, kPaneCentre, kPaneHint, kPaneScreen})
            clearPaneRecorded(pane, 0);
        const int side = gDisplaySide == 1 ? 1 : 0;
        centreMapView(gMaxX / 2, gMaxY / 2, true, side);
        drawMissionPanel(side, gScenario.mission[side]);
        drawMiniMap(side, true);
        loadInterfaceShapeFile("batbut.shp");
        setBattleHintBox();
        break;
    }
    case 'o':
        showVictoryHexFlags(1, 1);
        break;
    case 'y':
    case ',':
        // Cycles through 0 to 4: from 3 it goes to 4, and from 4 back to 0.
        gPref[PREF_DELAY] = static_cast<int16_t>(gPref[PREF_DELAY] >= 4 ? 0 : gPref[PREF_DELAY] + 1);
        hotkeyMessage("Delay Length %d", gPref[PREF_DELAY]);
        break;
    case '[':
        gPref[PREF_FAST_ART] = 1;
        break;
    default:
        // Any key without a case of its own asks for an interruption, so giving a key a new
        // meaning here also takes that effect away from it.
        gInterruptRequest = 1;
        break;
    }
}

void setBattleHintBox() {
    LayoutRect table[7];
    // The table needs room for all seven rectangles, though only entry 4 is used, as the hint box.
    computeLayoutTable(gPlayAreaX, gPlayAreaY, table);
    setHintBox(table[4].x0, table[4].y0, table[4].x1, table[4].y1);
}

bool followMiniMapClick(int16_t side) {
    if (!handleMiniMapClick(side, true)) return false;
    // The press is used up before the redraw; the view then centres on the cursor hex, which the
    // mini-map click has set.
    gMouseLeft = 0;
    drawMiniMap(side, true);
    centreMapView(gCursorX, gCursorY, false, side);
    return true;
}

int pollBattleMapScreen(int16_t side, bool& redraw) {
    const int id = pollButtons(true);
    // Button ids start at 2, so a lower result means no button was hit, and only then is the
    // mini-map tried. redraw is only ever set to true here; the caller has to clear it.
    if (id < 2 && followMiniMapClick(side)) {
        resetMouseState();
        redraw = true;
    }
    updateStatusLine(15, true);
    return id;
}

bool scrollBattleMap(int16_t side) {
    if (!scrollMapByKeysOrEdge()) return false;
    // The mouse state is reset after a scroll, before the map is drawn at its new position.
    resetMouseState();
    redrawMap(true, side);
    return true;
}

void closeBattleMapScreen() {
    resetMouseState();
    clearHexOverlay();
    closeButtonList(&gBattleButtons);
    clearActiveButtonLists();
}

int16_t fireUnitOrder(int16_t unit) {
    // No target is passed: targetAndFire writes it into the unit's order before it calls this.
    return fireAtTarget(unit, -1);
}

void takeAsCurrentUnit(int16_t unit) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return;
    // The undo state is taken at selection, before the unit can act, so an undo leads back to this
    // point. An index out of range changes nothing.
    keepUndoState(unit);
    gCurrentFormation = gUnit[unit].formation;
    computeMoveRadius(unit);
}

void addPanelButton(const PanelButton& b, int frame) {
    // A negative frame falls back to the button's own; frame 0 is a valid choice and is used.
    addShapeButtonWithKey(&gBattleButtons, b.id, b.x, b.y, gInterfaceShape, frame >= 0 ? frame : b.frame,
                          b.key, "%s", "");
    // The hint goes through "%s" so that a percent sign in it prints as it is; a button without a
    // hint gets none.
    if (b.hint) setButtonHint(b.id, "%s", b.hint);
}
