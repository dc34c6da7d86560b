/*
 * Brings the game state to its start values in one fixed run: report files emptied and resources
 * loaded first, then the battle, editor and map generator variables, then a cleared map without
 * units. The settings and palette cycling files are read near the end, so that the defaults do not
 * overwrite what they set.
 */
#include "frontend/startup.h"

#include "ai/movement.h"
#include "battleui/mission_plan.h"
#include "frontend/battle_driver.h"
#include "battleui/battle_state.h"
#include "frontend/clear_side.h"
#include "frontend/location.h"
#include "frontend/purchase_screen.h"
#include "frontend/unit_list.h"
#include "mapgen/generator.h"
#include "mapgen/location_table.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "rules/move.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/prefs.h"
#include "state/map_edges.h"
#include "state/state.h"
#include "terrain/terrain.h"

#include <cstring>

void applyBattleDefaults(uint8_t nation0, uint8_t nation1, uint8_t month, uint8_t year) {
    // Each nation is tested by itself, so one can change while the other stays.
    if (nation0 < 100) gScenario.nation[0] = nation0;
    if (nation1 < 100) gScenario.nation[1] = nation1;
    gScenario.month = month;
    gScenario.year = year;
}

void takePreferredMapSize(bool height) {
    const int16_t w = gPref[PREF_MAP_WIDTH];
    // A size out of range is replaced, not clamped: width 10 gives 160, not 20.
    gMaxX = w < 20 || w > 160 ? 160 : w;
    if (!height) return;
    const int16_t h = gPref[PREF_MAP_HEIGHT];
    gMaxY = h < 20 || h > 200 ? 200 : h;
}

void initGameState() {
    resetStatusLine();
    gPBEMMode = 0;
    // The debug log starts empty at every start while the switch is on; the e-mail report always.
    if (gSettings.debugFileOn) truncateFile("debug.txt");
    truncateFile("PBEMPaths.txt");
    gSmoothMove = 1;
    gScenario.scenarioBattle = 0;
    gMapSidesLocked = 0;
    gPlannedEntryTurn = 1;
    gPurchaseNoExit = 0;
    gUrbanDensity = 0;

    initGameResources();
    // The shell is told whether the palette timer started; start-up goes on either way.
    shellSysOptionValue(startPaletteTimer() ? 1 : 0);
    // Both sizes are taken before the map view is reset. The second call further down takes only
    // the width again and leaves gMaxY alone.
    takePreferredMapSize(true);
    resetMapView();
    loadNationOob(12);

    gCapturedMode = 0;
    gWideRiver = 0;
    gBeach = 0;
    resetAiGoals();
    gEditorMode = 0;
    gStatusHintsOn = 0;
    gEncyclopaediaMode = 0;
    gPurchaseScreenActive = 0;
    resetMapGeneratorInputs();
    gTypePanelX = 210;
    gTypePanelY = 120;
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 44;
    gGroundSet = 1;
    gScenario.season = 1;
    gPbemCounters = PbemCounters{};
    clearPbemPassword(0);
    clearPbemPassword(1);
    gPresetForces = 0;
    gSettings.rangeCode = 0;
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    gUsrCampNum = 0;

    clearMap();
    removeSideUnits(0);
    removeSideUnits(1);
    gWideRiverRandom = 0;
    gWaterSetting = 0;
    gLightLevel = 5;
    gSetupUrban = -1;
    gUrbanDensity = 0;
    gBogDivisor = 60;

    createPbemLedger();
    takePreferredMapSize(false);
    // Must stay after the defaults above, or they would overwrite what it sets. gShowMapLabels
    // follows it and so becomes 1 in any case.
    readGameIniGame();
    gShowMapLabels = 1;
    // The built-in ranges stand for every range the cycling file does not set.
    resetPaletteCycles();
    readCycleFile();
}
