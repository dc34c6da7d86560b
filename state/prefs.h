#pragma once
// The preferences file "\game data\Game Preferences.ini", section "PREFERENCES", kept in gPref.
#include <cstdint>
#include <string>

enum PrefIndex : int16_t {
    PREF_MUSIC = 0,
    PREF_OBJ_FLAGS = 1,
    PREF_SOUND = 2,
    PREF_ID_TAG = 3,
    PREF_HEX_SIDE = 4,
    PREF_AUTO_RALLY = 5,
    PREF_ANIMATION = 6,
    PREF_MOVE_RADIUS = 7,
    PREF_USER_PREF = 8,
    PREF_BREAK = 9,
    PREF_AMMO = 10,
    PREF_COMMAND = 11,
    PREF_MORALE = 12,
    PREF_SPOTTER = 13,
    PREF_MOVE_SHOOT = 14,
    PREF_MINES = 15,
    PREF_COUNTRY_EXP = 16,
    PREF_SOUND_VOL = 17,
    PREF_ANIM_LEVEL = 18,
    PREF_DELAY = 19,
    PREF_SPOT0 = 20,
    PREF_SPOT1 = 21,
    PREF_HIT0 = 22,
    PREF_HIT1 = 23,
    PREF_ROUT0 = 24,
    PREF_ROUT1 = 25,
    PREF_TROOP_QUAL0 = 26,
    PREF_TROOP_QUAL1 = 27,
    PREF_TANK_TOUGH0 = 28,
    PREF_TANK_TOUGH1 = 29,
    PREF_INF_TOUGH0 = 30,
    PREF_INF_TOUGH1 = 31,
    PREF_ARTY_EFFECT = 32,
    PREF_MAP_WIDTH = 33,
    PREF_FAST_ART = 34,
    PREF_HIDDEN_FIRE = 35,
    PREF_AIR0 = 38,
    PREF_AIR1 = 39,
    PREF_AITKHVY = 40,
    PREF_MAP_HEIGHT = 41,
    PREF_POINT0 = 80,
    PREF_POINT1 = 81,
};

enum PrefRule : uint8_t {
    kPrefOnOff,       // 1 gives 1, anything else 0
    kPrefNotNegative, // negative becomes 0
    kPrefAtLeastOne,  // below 1 becomes 1
    kPrefRange,       // limited to lo..hi
    kPrefPoints,      // unsigned 16-bit, above 50000 becomes 50000
};

struct PrefKey {
    const char* key;
    int16_t index;
    const char* label;
    int16_t def;
    PrefRule rule;
    int16_t lo, hi;
    bool ruleOption; // carried over by a two-player saved game
};

constexpr int kPrefKeyCount = 42;
extern const PrefKey gPrefKeys[kPrefKeyCount]; // in the order the file is written

// The file's path under the game folder.
std::string preferencesFilePath();
// Applies the read rule of one key to a raw file value (cut to its low 16 bits first).
int16_t applyPrefRule(const PrefKey& k, int32_t raw);
void readPreferencesFile();
bool writePreferencesFile();
// Sets the 42 keyed values of gPref to their defaults (other entries stay as they are).
void setDefaultPreferences();
// Writes a preferences file with every key at its default to path (for the data builder).
bool writeDefaultPreferencesFile(const std::string& path);

// A campaign's own change of a preference (its air strikes, its battle points) lasts only while it
// runs: gPref takes the value, but the preferences file keeps the player's own, and
// releaseCampaignPreferences puts that back into gPref. Reading the file ends every hold (gPref gets
// the player's values, as the preferences screen shows them); the campaign holds its own again.
void holdPreferenceForCampaign(int16_t index, int16_t value);
void releaseCampaignPreferences();
