#pragma once
// The game settings file "game data\ZIDEDAVI.INI", written by the options launcher and read here.
#include <cstdint>
#include <string>

struct GameSettings {
    // graphics
    uint16_t unitMoveDelay = 50;
    int32_t graphDelay = 20;
    int16_t shellExpDelay = 25;
    int16_t shellExpDelayMulti = 3;
    int16_t defaultSpeed = 30;
    int16_t defaultShotDelay = 5;
    int16_t missilesSpeed = 7;
    int16_t mgSpeed = 45;
    int16_t mgShotDelay = 2;
    int32_t battleSoundsLevel = -600;
    uint8_t useWindowsCrossHair = 0;
    // screen
    int32_t screenWidth = 640;
    uint8_t useDXInWindows = 0;
    uint8_t launchInFullScreen = 0;
    uint8_t showIntro = 0;
    // debug
    uint8_t buildAllTer = 0;
    uint8_t debugFileOn = 0;
    // game
    uint8_t showBlastCircles = 0;
    int32_t scrollSensitivity = 12;
    int32_t scrollSpeed = 500;
    int16_t shotgunPercent = 50;
    int16_t showIdNos = 0;
    int16_t interfaceClick = 1;
    int32_t delayAdjust = 0;
    int16_t rangeCode = 0;
    uint8_t player0 = 7;
    uint8_t player1 = 11;
    uint8_t scenarioMonth = 5;
    uint8_t scenarioYear = 70;
};

extern GameSettings gSettings;
extern uint8_t gCheatMode;
extern int32_t gScrollMargin; // edge-scroll zone of the map (and its second copy below)
extern int32_t gScrollMargin2;
extern int32_t gScrollDelay;

// The settings file's path relative to the game folder.
inline constexpr const char* kGameIniName = "game data\\ZIDEDAVI.INI";

// The settings file's real path ("" when it cannot be named), and one key of it read with the
// private-profile rules: the default for a missing file, section or key; a flag is on only at 1.
std::string settingsIniPath();
int32_t readSettingsInt(const std::string& file, const char* section, const char* key, int32_t def);
uint8_t readSettingsFlag(const std::string& file, const char* section, const char* key);

void readGameIni();     // graphics, screen, debug, then game
void readGameIniGame(); // the section game only; also hands the battle defaults to the state hook
