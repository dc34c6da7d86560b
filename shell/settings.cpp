/*
 * Fills gSettings from the ini file, opening it once per pass and looking up the keys one by one.
 * The full pass reads graphics, screen and debug values, then runs the same game-section step that
 * can also run alone. That step refreshes the scroll globals and ends by handing the player and
 * date defaults to the battle hook. A file that cannot be found is no error, since the lookups
 * carry their own defaults.
 */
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
    // Stays empty for an empty path; profileIntOr then returns the default without any lookup.
    std::optional<WinProfileView> view;
    explicit SettingsFile(const std::string& path) {
        if (!path.empty()) view.emplace(path);
    }
};

int32_t profileIntOr(const SettingsFile& f, const char* section, const char* key, int32_t def) {
    return f.view ? f.view->getInt(section, key, def) : def;
}
// Only the exact value 1 turns a flag on: 2 and -1 both give 0, and so does an absent key.
uint8_t profileFlag(const SettingsFile& f, const char* section, const char* key) {
    return profileIntOr(f, section, key, 0) == 1 ? 1 : 0;
}

} // namespace

// Opens the file anew on every call, so a pass over many keys should share one SettingsFile
// instead.
int32_t readSettingsInt(const std::string& file, const char* section, const char* key, int32_t def) {
    return profileIntOr(SettingsFile(file), section, key, def);
}

uint8_t readSettingsFlag(const std::string& file, const char* section, const char* key) {
    return profileFlag(SettingsFile(file), section, key);
}

namespace {

void readGame(const SettingsFile& f) {
    GameSettings& s = gSettings;
    s.showBlastCircles = profileFlag(f, "game", "ShowBlastCircles");
    s.scrollSensitivity = profileIntOr(f, "game", "ScrollSensitivity", 12);
    // The scroll globals are copies of the settings, so they must be set again whenever the
    // settings are read.
    gScrollMargin = gScrollMargin2 = s.scrollSensitivity;
    s.scrollSpeed = profileIntOr(f, "game", "ScrollSpeed", 500);
    gScrollDelay = s.scrollSpeed;
    s.shotgunPercent = static_cast<int16_t>(profileIntOr(f, "game", "TQTShotgunpercent", 50));
    s.showIdNos = profileFlag(f, "game", "TQTShowIDNos");
    s.interfaceClick = static_cast<int16_t>(profileIntOr(f, "game", "TQTInterfaceClick", 1));
    s.delayAdjust = profileIntOr(f, "game", "DelayAdjust", 0);
    s.rangeCode = static_cast<int16_t>(profileIntOr(f, "game", "TQTRangeCode", 0));
    s.player0 = static_cast<uint8_t>(profileIntOr(f, "game", "TQTPlayer0", 7));
    s.player1 = static_cast<uint8_t>(profileIntOr(f, "game", "TQTPlayer1", 11));
    int32_t month = profileIntOr(f, "game", "TQTScenarioMonth", 5);
    // Clamped while still 32 bits wide: 0 becomes 1 and 13 becomes 12. Narrowing first would turn
    // 257 into 1 and hide the bad value.
    s.scenarioMonth = static_cast<uint8_t>(month < 1 ? 1 : month > 12 ? 12 : month);
    int32_t year = profileIntOr(f, "game", "TQTScenarioYear", 70);
    // Held to 49..120, which fits the byte; a four-digit 1970 ends up as 120.
    s.scenarioYear = static_cast<uint8_t>(year < 49 ? 49 : year > 120 ? 120 : year);
}

// The hook is given values out of gSettings, so readGame has to run first. An unset hook is
// skipped.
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
    int32_t moveDelay = profileIntOr(f, "graphics", "UnitMoveDelay", 50);
    // The upper bound keeps the 16-bit field from wrapping: 65536 would otherwise be stored as 0,
    // below the minimum of 5.
    s.unitMoveDelay = static_cast<uint16_t>(moveDelay < 5 ? 5 : moveDelay > 65535 ? 65535 : moveDelay);
    s.graphDelay = profileIntOr(f, "graphics", "Graphdelay", 20);
    s.shellExpDelay = static_cast<int16_t>(profileIntOr(f, "graphics", "ShellExpDelay", 25));
    s.shellExpDelayMulti = static_cast<int16_t>(profileIntOr(f, "graphics", "ShellExpDelayMulti", 3));
    s.defaultSpeed = static_cast<int16_t>(profileIntOr(f, "graphics", "Defaultspeed", 30));
    s.defaultShotDelay = static_cast<int16_t>(profileIntOr(f, "graphics", "DefaultshotDelay", 5));
    s.missilesSpeed = static_cast<int16_t>(profileIntOr(f, "graphics", "MissilesSpeed", 7));
    s.mgSpeed = static_cast<int16_t>(profileIntOr(f, "graphics", "MGspeed", 45));
    s.mgShotDelay = static_cast<int16_t>(profileIntOr(f, "graphics", "MGshotDelay", 2));
    s.battleSoundsLevel = profileIntOr(f, "graphics", "BattleSoundsLevel", -600);
    s.useWindowsCrossHair = profileFlag(f, "graphics", "UseWindowsCrossHairIcon");

    s.screenWidth = 640;
    s.screenWidth = profileIntOr(f, "screen", "ScreenWidth", 640);
    s.useDXInWindows = profileFlag(f, "screen", "UseDXInWindows");
    s.launchInFullScreen = profileFlag(f, "screen", "LaunchInFullScreen");
    s.showIntro = profileFlag(f, "screen", "ShowIntro");

    s.buildAllTer = profileFlag(f, "debug", "FLAGBuildAllTer");
    s.debugFileOn = profileFlag(f, "debug", "FLAGDebugFileOn");
    gCheatMode = profileFlag(f, "debug", "FLAGCheatOn");

    // Runs last and on the same open file, so the hook is called with the whole of gSettings
    // already refreshed.
    applyGame(f);
}
