#include "mapeditor/editor_shell.h"

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "mapeditor/main_menu.h"
#include "mapeditor/selection.h"
#include "mapeditor/undo.h"
#include "mapgen/generator.h"
#include "mapgen/genhooks.h"
#include "mapgen/screens/install.h"
#include "mapgen/terrain.h"
#include "platform/media/media.h"
#include "platform/syslayer/syslayer.h"
#include "platform/win/profile.h"
#include "rules/battle_services.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/map/mapdraw.h"
#include "shell/map/mapview.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/prefs.h"
#include "state/state.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string iniPath() {
    return settingsIniPath();
}
int32_t readInt(const std::string& file, const char* section, const char* key, int32_t def) {
    return readSettingsInt(file, section, key, def);
}
uint8_t readFlag(const std::string& file, const char* section, const char* key) {
    return readSettingsFlag(file, section, key);
}

std::string rootPath(const char* rootRelative) {
    std::string real;
    const char* rel = rootRelative;
    if (*rel == '\\' || *rel == '/') ++rel;
    if (!resolveGamePath(rel, &real)) return std::string();
    return real;
}

int16_t low16(int32_t v) {
    return static_cast<int16_t>(v & 0xFFFF);
}

// A map size preference outside its range gives the largest map.
void takePreferredWidth() {
    const int16_t w = gPref[PREF_MAP_WIDTH];
    gMaxX = w < 20 || w > 160 ? 160 : w;
}
void takePreferredHeight() {
    const int16_t h = gPref[PREF_MAP_HEIGHT];
    gMaxY = h < 20 || h > 200 ? 200 : h;
}

} // namespace

void readEditorGameSettings() {
    const std::string f = iniPath();
    GameSettings& s = gSettings;
    s.scrollSensitivity = readInt(f, "game", "ScrollSensitivity", 10);
    gScrollMargin = gScrollMargin2 = s.scrollSensitivity;
    // The launcher writes "ScrollSpeed"; the editor's key has another name, so its default holds.
    s.scrollSpeed = readInt(f, "game", "gScrollSpeed", 100);
    gScrollDelay = s.scrollSpeed;
    s.shotgunPercent = low16(readInt(f, "game", "TQTShotgunpercent", 50));
    // Read as the game reads them; nothing in the editor acts on them.
    readInt(f, "game", "TQTVHexPercent", 0);
    readInt(f, "game", "TQTShowIDNos", 0);
    readInt(f, "game", "TQTShowHitData", 0);
    s.interfaceClick = low16(readInt(f, "game", "TQTInterfaceClick", 1));
    s.rangeCode = low16(readInt(f, "game", "TQTRangeCode", 0));
    s.player0 = static_cast<uint8_t>(readInt(f, "game", "TQTPlayer0", 7));
    s.player1 = static_cast<uint8_t>(readInt(f, "game", "TQTPlayer1", 11));
    const int32_t month = readInt(f, "game", "TQTScenarioMonth", 5);
    s.scenarioMonth = static_cast<uint8_t>(month < 1 ? 1 : month > 12 ? 12 : month);
    const int32_t year = readInt(f, "game", "TQTScenarioYear", 70);
    s.scenarioYear = static_cast<uint8_t>(year < 49 ? 49 : year > 120 ? 120 : year);
    gScenario.nation[0] = s.player0;
    gScenario.nation[1] = s.player1;
    gScenario.month = s.scenarioMonth;
    gScenario.year = s.scenarioYear;
}

void readEditorSettings() {
    const std::string f = iniPath();
    GameSettings& s = gSettings;
    // Stored in 16 bits, then held at 5 or more (65540 is 4 in 16 bits and so becomes 5).
    const uint16_t moveDelay = static_cast<uint16_t>(readInt(f, "graphics", "UnitMoveDelay", 50) & 0xFFFF);
    s.unitMoveDelay = moveDelay < 5 ? 5 : moveDelay;
    s.graphDelay = readInt(f, "graphics", "Graphdelay", 20);
    readInt(f, "graphics", "ShellExpDelay", 25);
    s.shellExpDelayMulti = low16(readInt(f, "graphics", "ShellExpDelayMulti", 35));
    s.defaultSpeed = low16(readInt(f, "graphics", "Defaultspeed", 20));
    s.defaultShotDelay = low16(readInt(f, "graphics", "DefaultshotDelay", 20));
    s.missilesSpeed = low16(readInt(f, "graphics", "MissilesSpeed", 20));
    s.mgSpeed = low16(readInt(f, "graphics", "MGspeed", 12));
    s.mgShotDelay = low16(readInt(f, "graphics", "MGshotDelay", 15));
    s.battleSoundsLevel = readInt(f, "graphics", "BattleSoundsLevel", -500);

    s.screenWidth = 1024;
    const int32_t width = readInt(f, "screen", "ScreenWidth", 1024);
    s.screenWidth = width < 1024 ? 1024 : width;
    s.useWindowsCrossHair = readFlag(f, "graphics", "UseWindowsCrossHairIcon");
    s.useDXInWindows = readFlag(f, "screen", "UseDXInWindows");
    s.launchInFullScreen = readFlag(f, "screen", "LaunchInFullScreen");
    readInt(f, "screen", "ShowIntro", 0);
    s.showIntro = 0;

    s.buildAllTer = readFlag(f, "debug", "FLAGBuildAllTer");
    s.debugFileOn = readFlag(f, "debug", "FLAGDebugFileOn");
    readInt(f, "debug", "FLAGCheatOn", 0);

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
    if (gSettings.debugFileOn) truncateFile("debug.txt");

    initGameResources();
    shellSysOptionValue(startPaletteTimer() ? 1 : 0);
    takePreferredWidth();
    takePreferredHeight();
    resetMapView();
    loadNationOob(12);

    gScenario.nation[0] = 12;
    gScenario.nation[1] = 44;
    gGroundSet = 1;
    gScenario.season = 1;
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    gUsrCampNum = 0;
    gCampNum = 0;
    clearMap();
    takePreferredWidth();
    readEditorGameSettings();
    gShowMapLabels = 1;
    resetPaletteCycles();
    readCycleFile();
}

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
    gComReady = mediaInit() ? 1 : 0;
    shellScreenMetrics(&gFullScreenWidth, &gFullScreenHeight, &gFrameWidth);
    char cwd[260];
    setGameFolder(getcwd(cwd, sizeof cwd) ? cwd : ".");
    readEditorSettings();
    if (gSettings.useWindowsCrossHair) {
        shellUseSystemCross(1);
    } else {
        shellLoadCursorFile(1, rootPath("\\game data\\pictures\\interface\\Gunsight.cur").c_str());
        shellLoadCursorFile(0, rootPath("\\game data\\pictures\\interface\\arrow.cur").c_str());
        shellLoadCursorFile(2, rootPath("\\game data\\pictures\\interface\\hourglass.cur").c_str());
    }
    gScreenWidth = gSettings.screenWidth;
    gScreenHeight = 480;
    shellSetScreenSizes(&gScreenWidth, &gScreenHeight, &gPlayAreaX, &gPlayAreaY);
    gRequestedWidth = gScreenWidth;
    gRequestedHeight = gScreenHeight;
    layoutScreen();
    createSurfaces();
    if (!shellSysStartup(kEditorCaption, exitCallback)) return 0;
    if (!shellSysCreateMainWindow(kEditorCaption,
                                  rootPath("\\game data\\pictures\\interface\\small.ico").c_str())) {
        shutDownSystemLayer();
        return 0;
    }
    gMainWindow = shellMainWindow();
    shellSysSetWindowProc(editorWindowProc);
    resetSoundChannels();
    runEditor();
    shutDownMedia();
    return 0;
}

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
