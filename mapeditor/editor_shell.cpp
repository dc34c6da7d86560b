/*
 * Starts the map editor on the shared program shell. editorMain hands the shell a caption, a
 * settings reader, a window procedure and a run function; runEditor then sets the display, resets
 * the state and stays in the main menu until that returns. The settings readers fill gSettings and
 * copy the scroll and scenario values into globals that the screens use. initEditorState writes
 * some of the same globals, so it reads the game keys once more near its end. installEditorHooks
 * has to run before editorMain, as main does it.
 */
#include "mapeditor/editor_shell.h"

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "frontend/startup.h"
#include "mapeditor/main_menu.h"
#include "mapeditor/selection.h"
#include "mapeditor/undo.h"
#include "mapgen/generator.h"
#include "mapgen/genhooks.h"
#include "mapscreens/install.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "rules/battle_services.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/prefs.h"
#include "state/state.h"
#include "terrain/terrain.h"

#include <cstring>
#include <string>

namespace {

// Keeps the low 16 bits and takes them as signed: 65536 becomes 0 and 40000 becomes -25536.
int16_t low16(int32_t v) {
    return static_cast<int16_t>(v & 0xFFFF);
}

} // namespace

void readEditorGameSettings() {
    const std::string f = settingsIniPath();
    GameSettings& s = gSettings;
    s.scrollSensitivity = readSettingsInt(f, "game", "ScrollSensitivity", 10);
    gScrollMargin = gScrollMargin2 = s.scrollSensitivity;
    // The launcher writes "ScrollSpeed"; the editor's key has another name, so its default holds.
    s.scrollSpeed = readSettingsInt(f, "game", "gScrollSpeed", 100);
    gScrollDelay = s.scrollSpeed;
    s.shotgunPercent = low16(readSettingsInt(f, "game", "TQTShotgunpercent", 50));
    // Read as the game reads them; nothing in the editor acts on them.
    readSettingsInt(f, "game", "TQTVHexPercent", 0);
    readSettingsInt(f, "game", "TQTShowIDNos", 0);
    readSettingsInt(f, "game", "TQTShowHitData", 0);
    s.interfaceClick = low16(readSettingsInt(f, "game", "TQTInterfaceClick", 1));
    s.rangeCode = low16(readSettingsInt(f, "game", "TQTRangeCode", 0));
    s.player0 = static_cast<uint8_t>(readSettingsInt(f, "game", "TQTPlayer0", 7));
    s.player1 = static_cast<uint8_t>(readSettingsInt(f, "game", "TQTPlayer1", 11));
    // Held to 1..12 before the cast to a byte; cast first, 257 would pass as month 1 instead of
    // ending at 12.
    const int32_t month = readSettingsInt(f, "game", "TQTScenarioMonth", 5);
    s.scenarioMonth = static_cast<uint8_t>(month < 1 ? 1 : month > 12 ? 12 : month);
    // Years count from 1900, so 49..120 stands for 1949 to 2020. The menu's year buttons go down
    // to 46, so a year of 46 to 48 can be chosen there but not come from the settings.
    const int32_t year = readSettingsInt(f, "game", "TQTScenarioYear", 70);
    s.scenarioYear = static_cast<uint8_t>(year < 49 ? 49 : year > 120 ? 120 : year);
    // The scenario is overwritten on each call, so a caller that wants other nations or another
    // date has to set them afterwards.
    gScenario.nation[0] = s.player0;
    gScenario.nation[1] = s.player1;
    gScenario.month = s.scenarioMonth;
    gScenario.year = s.scenarioYear;
}

void readEditorSettings() {
    const std::string f = settingsIniPath();
    GameSettings& s = gSettings;
    // Stored in 16 bits, then held at 5 or more (65540 is 4 in 16 bits and so becomes 5).
    const uint16_t moveDelay =
        static_cast<uint16_t>(readSettingsInt(f, "graphics", "UnitMoveDelay", 50) & 0xFFFF);
    s.unitMoveDelay = moveDelay < 5 ? 5 : moveDelay;
    s.graphDelay = readSettingsInt(f, "graphics", "Graphdelay", 20);
    readSettingsInt(f, "graphics", "ShellExpDelay", 25);
    s.shellExpDelayMulti = low16(readSettingsInt(f, "graphics", "ShellExpDelayMulti", 35));
    s.defaultSpeed = low16(readSettingsInt(f, "graphics", "Defaultspeed", 20));
    s.defaultShotDelay = low16(readSettingsInt(f, "graphics", "DefaultshotDelay", 20));
    s.missilesSpeed = low16(readSettingsInt(f, "graphics", "MissilesSpeed", 20));
    s.mgSpeed = low16(readSettingsInt(f, "graphics", "MGspeed", 12));
    s.mgShotDelay = low16(readSettingsInt(f, "graphics", "MGshotDelay", 15));
    s.battleSoundsLevel = readSettingsInt(f, "graphics", "BattleSoundsLevel", -500);

    s.screenWidth = 1024;
    // A width below 1024 is raised to it: 800 gives 1024, while 1280 stays.
    const int32_t width = readSettingsInt(f, "screen", "ScreenWidth", 1024);
    s.screenWidth = width < 1024 ? 1024 : width;
    s.useWindowsCrossHair = readSettingsFlag(f, "graphics", "UseWindowsCrossHairIcon");
    s.useDXInWindows = readSettingsFlag(f, "screen", "UseDXInWindows");
    s.launchInFullScreen = readSettingsFlag(f, "screen", "LaunchInFullScreen");
    // The key's value is dropped: the editor runs without the intro whatever the file says.
    readSettingsInt(f, "screen", "ShowIntro", 0);
    s.showIntro = 0;

    s.buildAllTer = readSettingsFlag(f, "debug", "FLAGBuildAllTer");
    s.debugFileOn = readSettingsFlag(f, "debug", "FLAGDebugFileOn");
    readSettingsInt(f, "debug", "FLAGCheatOn", 0);

    readEditorGameSettings();
}

intptr_t editorWindowProc(void* window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // As the game's, except that a held arrow key never queues more than one scroll step.
    return shellInputWindowProc(window, msg, wParam, lParam, true);
}

void initEditorState() {
    // The shared screen and battle state as the game's start-up leaves it.
    resetStatusLine();
    resetMapGeneratorInputs();
    resetTerrainContext();
    gEditorMode = 0;
    gCapturedMode = 0;
    gWideRiver = 0;
    gBeach = 0;
    clearUndoFlags();
    clearSelection();
    gSelection.complete = 0;
    // debug.txt is emptied once per start, and only with the debug flag set, so the settings must
    // have been read before this.
    if (gSettings.debugFileOn) truncateFile("debug.txt");

    initGameResources();
    shellSysOptionValue(startPaletteTimer() ? 1 : 0);
    takePreferredMapSize(true);
    resetMapView();
    loadNationOob(12);

    // These two nations hold only while the map is cleared below; readEditorGameSettings then
    // writes the configured ones over them (7 and 11 by default).
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 44;
    gGroundSet = 1;
    gScenario.season = 1;
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    gUsrCampNum = 0;
    gCampNum = 0;
    clearMap();
    takePreferredMapSize(false);
    readEditorGameSettings();
    gShowMapLabels = 1;
    resetPaletteCycles();
    readCycleFile();
}

// Needs gSettings filled, since the display mode and a shell option come from it. Timers are
// stopped before the screen resources are released.
void runEditor() {
    shellSysOption(3, 0);
    setDisplayMode(gSettings.launchInFullScreen != 0);
    shellSysOptionValue(shellSysOption(7, gSettings.useDXInWindows));
    initEditorState();
    shellServiceMessages();
    startIdleTimer();
    runEditorMainMenu();
    stopTimers();
    releaseScreenResources();
}

int editorMain() {
    // As the game starts, with the editor's caption, settings and window procedure and no intro.
    ProgramShell p;
    p.caption = kEditorCaption;
    p.readSettings = readEditorSettings;
    p.windowProc = editorWindowProc;
    p.run = runEditor;
    return runProgramShell(p);
}

// The order counts: the installers fill the hook tables first, and the editor's music entry is
// written after them so that it is the one that stands.
void installEditorHooks() {
    initMapLibrary();
    installBattleServices();
    installMapGenScreenHooks();
    installBattleScreens();
    // The map generator screen of the map screens (Map Gen, and Map Loc with 500).
    installMapEditScreens();
    // The editor plays no music: a changed music switch only stops the music channel.
    gBattleUiHooks.musicSwitchChanged = applyEditorMusicSwitch;
}
