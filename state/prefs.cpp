/*
 * Loads, limits and saves the game's preferences, driven by one table that gives each setting its
 * file key, slot in gPref, default and rule. Reading passes every value through its rule before it
 * reaches gPref; writing goes the other way and turns point values back into unsigned numbers. A
 * campaign may override a setting for a while: the player's own value is then set aside, is what
 * gets saved, and comes back on release. Reading the file or setting defaults drops those holds,
 * so a campaign's overrides must be applied after either.
 */
#include "state/prefs.h"

#include "platform/win/path.h"
#include "platform/win/profile.h"
#include "state/oob_tables.h"
#include "state/state.h"

namespace {
constexpr const char* kSection = "PREFERENCES";
} // namespace

// The two numbers after the rule are the low and high limits, which applyPrefRule reads only for
// kPrefRange; the 0, 0 of other rows does not limit anything. The index column addresses gPref,
// sHeld and sOwnValue without a check, so it must stay below tqz::kPrefCount.
const PrefKey gPrefKeys[kPrefKeyCount] = {
    {"PREF_HIDDEN_FIRE", PREF_HIDDEN_FIRE, "HIDDEN FIRE", 1, kPrefOnOff, 0, 1, true},
    {"PREF_MUSIC", PREF_MUSIC, "BATTLE FX", 1, kPrefOnOff, 0, 1, false},
    {"PREF_OBJ_FLAGS", PREF_OBJ_FLAGS, "OBJECTIVE FLAGS", 1, kPrefOnOff, 0, 1, false},
    {"PREF_SOUND", PREF_SOUND, "SOUND FX", 1, kPrefOnOff, 0, 1, false},
    {"PREF_ID_TAG", PREF_ID_TAG, "ID TAGS", 0, kPrefOnOff, 0, 1, false},
    {"PREF_HEX_SIDE", PREF_HEX_SIDE, "HEX-GRID", 0, kPrefOnOff, 0, 1, false},
    {"PREF_AUTO_RALLY", PREF_AUTO_RALLY, "AUTO RALLY", 1, kPrefOnOff, 0, 1, false},
    {"PREF_ANIMATION", PREF_ANIMATION, "ANIMATION", 1, kPrefOnOff, 0, 1, false},
    {"PREF_MOVE_RADIUS", PREF_MOVE_RADIUS, "MOVE RADIUS", 1, kPrefOnOff, 0, 1, false},
    {"PREF_USER_PREF", PREF_USER_PREF, "USER PREF", 1, kPrefOnOff, 0, 1, false},
    {"PREF_BREAK", PREF_BREAK, "BREAKDOWNS", 0, kPrefOnOff, 0, 1, true},
    {"PREF_AMMO", PREF_AMMO, "AMMO LIMIT", 1, kPrefOnOff, 0, 1, true},
    {"PREF_COMMAND", PREF_COMMAND, "COMMAND", 1, kPrefOnOff, 0, 1, true},
    {"PREF_MORALE", PREF_MORALE, "MORALE", 1, kPrefOnOff, 0, 1, true},
    {"PREF_SPOTTER", PREF_SPOTTER, "SPOTTERS", 1, kPrefOnOff, 0, 1, true},
    {"PREF_MOVE_SHOOT", PREF_MOVE_SHOOT, "MOVE & SHOOT", 1, kPrefOnOff, 0, 1, true},
    {"PREF_MINES", PREF_MINES, "MINES", 1, kPrefOnOff, 0, 1, true},
    {"PREF_COUNTRY_EXP", PREF_COUNTRY_EXP, "TRAINING", 1, kPrefOnOff, 0, 1, true},
    {"PREF_SOUND_VOL", PREF_SOUND_VOL, "SOUND VOLUME", 2, kPrefNotNegative, 0, 0, false},
    {"PREF_ANIM_LEVEL", PREF_ANIM_LEVEL, "ANIMATION LEVEL", 4, kPrefNotNegative, 0, 0, false},
    {"PREF_DELAY", PREF_DELAY, "MESSAGE DELAY", 0, kPrefRange, 0, 4, false},
    {"PREF_SPOT0", PREF_SPOT0, "SEARCHING", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_SPOT1", PREF_SPOT1, "SEARCHING", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_HIT0", PREF_HIT0, "HITTING", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_HIT1", PREF_HIT1, "HITTING", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_ROUT0", PREF_ROUT0, "ROUT/RALLY", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_ROUT1", PREF_ROUT1, "ROUT/RALLY", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_TROOP_QUAL0", PREF_TROOP_QUAL0, "TROOP QUALITY", 70, kPrefAtLeastOne, 0, 0, true},
    {"PREF_TROOP_QUAL1", PREF_TROOP_QUAL1, "TROOP QUALITY", 70, kPrefAtLeastOne, 0, 0, true},
    {"PREF_TANK_TOUGH0", PREF_TANK_TOUGH0, "TANK TOUGHNESS", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_TANK_TOUGH1", PREF_TANK_TOUGH1, "TANK TOUGHNESS", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_INF_TOUGH0", PREF_INF_TOUGH0, "INF TOUGHNESS", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_INF_TOUGH1", PREF_INF_TOUGH1, "INF TOUGHNESS", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_ARTY_EFFECT", PREF_ARTY_EFFECT, "ARTY EFFECTIVENESS", 100, kPrefAtLeastOne, 0, 0, true},
    {"PREF_MAP_WIDTH", PREF_MAP_WIDTH, "MAP WIDTH", 100, kPrefRange, 20, 160, true},
    {"PREF_FAST_ART", PREF_FAST_ART, "FAST ARTILLERY", 0, kPrefOnOff, 0, 1, false},
    {"PREF_POINT0", PREF_POINT0, "BATTLE POINTS", 10000, kPrefPoints, 0, 0, true},
    {"PREF_POINT1", PREF_POINT1, "BATTLE POINTS", 0, kPrefPoints, 0, 0, true},
    {"PREF_AIR0", PREF_AIR0, "AIR SORTIES", -1, kPrefRange, -1, 50, true},
    {"PREF_AIR1", PREF_AIR1, "AIR SORTIES", -1, kPrefRange, -1, 50, true},
    {"PREF_AITKHVY", PREF_AITKHVY, "AI TANK HEAVY", 0, kPrefOnOff, 0, 1, false},
    {"PREF_MAP_HEIGHT", PREF_MAP_HEIGHT, "MAP HEIGHT", 80, kPrefRange, 20, 200, true},
};

// Returns an empty string when the path cannot be built; reading then falls back to the defaults
// and writing reports failure.
std::string preferencesFilePath() {
    std::string path;
    if (!winRootPath(gameFolder(), "\\game data\\Game Preferences.ini", &path)) return std::string();
    return path;
}

int16_t applyPrefRule(const PrefKey& k, int32_t raw) {
    // Only the low 16 bits are kept, before any limit is applied: 70000 becomes 4464, and 40000
    // becomes -25536.
    const int16_t v = static_cast<int16_t>(static_cast<uint16_t>(raw & 0xFFFF));
    switch (k.rule) {
    case kPrefOnOff:
        return v == 1 ? 1 : 0;
    case kPrefNotNegative:
        return v < 0 ? 0 : v;
    case kPrefAtLeastOne:
        return v < 1 ? 1 : v;
    case kPrefRange:
        return v < k.lo ? k.lo : (v > k.hi ? k.hi : v);
    case kPrefPoints: {
        // Points use the full unsigned range of the 16-bit slot, so 40000, negative as int16_t, is
        // seen as 40000 again here. It is stored as -25536, and code that needs the number must
        // cast it back to uint16_t. A raw -1 reads as 65535 and is cut to 50000.
        uint16_t u = static_cast<uint16_t>(v);
        if (u > 50000) u = 50000;
        return static_cast<int16_t>(u);
    }
    }
    return k.def;
}

namespace {
bool sHeld[tqz::kPrefCount];
// Meaningful only while the matching sHeld entry is true.
int16_t sOwnValue[tqz::kPrefCount];
} // namespace

void setDefaultPreferences() {
    for (const PrefKey& k : gPrefKeys)
        gPref[k.index] = k.def;
    // Fresh values: no campaign holds any of them.
    for (bool& held : sHeld)
        held = false;
}

void readPreferencesFile() {
    // The file holds the player's own values: a campaign puts its own back after a read.
    for (bool& held : sHeld)
        held = false;
    const std::string path = preferencesFilePath();
    for (const PrefKey& k : gPrefKeys) {
        int32_t raw = k.def;
        if (!path.empty()) {
            // A value that is not a number keeps the default rather than reading as 0.
            std::string text = winGetProfileString(kSection, k.key, "", path);
            // Parsed into its own variable so that a failed parse leaves the default in raw.
            int32_t parsed = 0;
            if (!text.empty() && winParseStrictInt(text, &parsed)) raw = parsed;
        }
        gPref[k.index] = applyPrefRule(k, raw);
    }
}

namespace {
bool writePrefs(const std::string& path, bool defaults) {
    if (path.empty()) return false;
    bool ok = true;
    for (const PrefKey& k : gPrefKeys) {
        // A held setting is saved with the player's value, so a campaign's override never ends up
        // in the preferences file.
        const int16_t v = defaults ? k.def : sHeld[k.index] ? sOwnValue[k.index] : gPref[k.index];
        const int32_t shown = k.rule == kPrefPoints ? int32_t(static_cast<uint16_t>(v)) : int32_t(v);
        // The write stands before "&& ok" so that one failed key does not stop the later ones from
        // being written.
        ok = winWritePrivateProfileInt(kSection, k.key, shown, path) && ok;
    }
    return ok;
}
} // namespace

bool writePreferencesFile() {
    return writePrefs(preferencesFilePath(), false);
}

// Writes the table's defaults to the given file and leaves gPref and the holds as they are.
bool writeDefaultPreferencesFile(const std::string& path) {
    return writePrefs(path, true);
}

// The value is stored as given, without applyPrefRule; an index out of range is ignored.
void holdPreferenceForCampaign(int16_t index, int16_t value) {
    if (index < 0 || index >= tqz::kPrefCount) return;
    // Only the first hold saves the player's value. With 100 set by the player, holds of 80 and
    // then 60 leave 100 in sOwnValue, and release restores 100.
    if (!sHeld[index]) {
        sHeld[index] = true;
        sOwnValue[index] = gPref[index];
    }
    gPref[index] = value;
}

// Settings that are not held keep their current value, so a second call changes nothing.
void releaseCampaignPreferences() {
    for (int i = 0; i < tqz::kPrefCount; ++i)
        if (sHeld[i]) {
            gPref[i] = sOwnValue[i];
            sHeld[i] = false;
        }
}
