#include "shell/settings.h"

#include "platform/win/profile.h"
#include "shell/datafile.h"
#include "shell/hooks.h"

#include <optional>
#include <string>

GameSettings gSettings;
uint8_t gCheatMode = 0;
int32_t gScrollMargin = 12;
int32_t gScrollMargin2 = 12;
int32_t gScrollDelay = 500;

std::string settingsIniPath() {
    std::string real;
    resolveNewGamePath(kGameIniName, &real);
    return real;
}

namespace {

// The settings file read once for all the keys of a pass; without a path every key gives its default.
struct SettingsFile {
    std::optional<WinProfileView> view;
    explicit SettingsFile(const std::string& path) {
        if (!path.empty()) view.emplace(path);
    }
};

int32_t readInt(const SettingsFile& f, const char* section, const char* key, int32_t def) {
    return f.view ? f.view->getInt(section, key, def) : def;
}
uint8_t readFlag(const SettingsFile& f, const char* section, const char* key) {
    return readInt(f, section, key, 0) == 1 ? 1 : 0;
}

} // namespace

int32_t readSettingsInt(const std::string& file, const char* section, const char* key, int32_t def) {
    return readInt(SettingsFile(file), section, key, def);
}

uint8_t readSettingsFlag(const std::string& file, const char* section, const char* key) {
    return readFlag(SettingsFile(file), section, key);
}

namespace {

void readGame(const SettingsFile& f) {
    GameSettings& s = gSettings;
    s.showBlastCircles = readFlag(f, "game", "ShowBlastCircles");
    s.scrollSensitivity = readInt(f, "game", "ScrollSensitivity", 12);
    gScrollMargin = gScrollMargin2 = s.scrollSensitivity;
    s.scrollSpeed = readInt(f, "game", "ScrollSpeed", 500);
    gScrollDelay = s.scrollSpeed;
    s.shotgunPercent = static_cast<int16_t>(readInt(f, "game", "TQTShotgunpercent", 50));
    s.showIdNos = readFlag(f, "game", "TQTShowIDNos");
    s.interfaceClick = static_cast<int16_t>(readInt(f, "game", "TQTInterfaceClick", 1));
    s.delayAdjust = readInt(f, "game", "DelayAdjust", 0);
    s.rangeCode = static_cast<int16_t>(readInt(f, "game", "TQTRangeCode", 0));
    s.player0 = static_cast<uint8_t>(readInt(f, "game", "TQTPlayer0", 7));
    s.player1 = static_cast<uint8_t>(readInt(f, "game", "TQTPlayer1", 11));
    int32_t month = readInt(f, "game", "TQTScenarioMonth", 5);
    s.scenarioMonth = static_cast<uint8_t>(month < 1 ? 1 : month > 12 ? 12 : month);
    int32_t year = readInt(f, "game", "TQTScenarioYear", 70);
    s.scenarioYear = static_cast<uint8_t>(year < 49 ? 49 : year > 120 ? 120 : year);
}

void applyGame(const SettingsFile& f) {
    readGame(f);
    if (gShellHooks.applyBattleDefaults)
        gShellHooks.applyBattleDefaults(gSettings.player0, gSettings.player1, gSettings.scenarioMonth,
                                        gSettings.scenarioYear);
}

} // namespace

void readGameIniGame() {
    applyGame(SettingsFile(settingsIniPath()));
}

void readGameIni() {
    const SettingsFile f(settingsIniPath());
    GameSettings& s = gSettings;
    int32_t moveDelay = readInt(f, "graphics", "UnitMoveDelay", 50);
    s.unitMoveDelay = static_cast<uint16_t>(moveDelay < 5 ? 5 : moveDelay > 65535 ? 65535 : moveDelay);
    s.graphDelay = readInt(f, "graphics", "Graphdelay", 20);
    s.shellExpDelay = static_cast<int16_t>(readInt(f, "graphics", "ShellExpDelay", 25));
    s.shellExpDelayMulti = static_cast<int16_t>(readInt(f, "graphics", "ShellExpDelayMulti", 3));
    s.defaultSpeed = static_cast<int16_t>(readInt(f, "graphics", "Defaultspeed", 30));
    s.defaultShotDelay = static_cast<int16_t>(readInt(f, "graphics", "DefaultshotDelay", 5));
    s.missilesSpeed = static_cast<int16_t>(readInt(f, "graphics", "MissilesSpeed", 7));
    s.mgSpeed = static_cast<int16_t>(readInt(f, "graphics", "MGspeed", 45));
    s.mgShotDelay = static_cast<int16_t>(readInt(f, "graphics", "MGshotDelay", 2));
    s.battleSoundsLevel = readInt(f, "graphics", "BattleSoundsLevel", -600);
    s.useWindowsCrossHair = readFlag(f, "graphics", "UseWindowsCrossHairIcon");

    s.screenWidth = 640;
    s.screenWidth = readInt(f, "screen", "ScreenWidth", 640);
    s.useDXInWindows = readFlag(f, "screen", "UseDXInWindows");
    s.launchInFullScreen = readFlag(f, "screen", "LaunchInFullScreen");
    s.showIntro = readFlag(f, "screen", "ShowIntro");

    s.buildAllTer = readFlag(f, "debug", "FLAGBuildAllTer");
    s.debugFileOn = readFlag(f, "debug", "FLAGDebugFileOn");
    gCheatMode = readFlag(f, "debug", "FLAGCheatOn");

    applyGame(f);
}
