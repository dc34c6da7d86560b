/*
 * Checks how the preferences file and the gPref array map onto each other. A test puts text into
 * the PREFERENCES section, or leaves the file missing, calls readPreferencesFile and looks at
 * gPref; some then write the array out and read the raw keys back. The fixture gives each test an
 * empty game folder, so it starts without a file. Point values need care: the array holds them in
 * signed 16-bit entries, while the file shows them unsigned.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/win/profile.h"
#include "state/prefs.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

class PrefsTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        makeEmptyGameFolder("prefs");
        path = preferencesFilePath();
    }
    void put(const char* key, const char* value) {
        // A failed assertion here returns from put alone; the calling test runs on and is marked
        // as failed.
        ASSERT_TRUE(winWritePrivateProfileString("PREFERENCES", key, value, path));
    }
    std::string path;
};

TEST_F(PrefsTest, MissingFileGivesDefaultsAndStartUpWritesAllKeys) {
    ASSERT_FALSE(std::filesystem::exists(path));
    gPref[36] = 77; // an unkeyed entry keeps its value
    readPreferencesFile();
    EXPECT_EQ(gPref[PREF_MUSIC], 1);
    EXPECT_EQ(gPref[PREF_ID_TAG], 0);
    EXPECT_EQ(gPref[PREF_SOUND_VOL], 2);
    EXPECT_EQ(gPref[PREF_TROOP_QUAL0], 70);
    EXPECT_EQ(gPref[PREF_POINT0], 10000);
    EXPECT_EQ(gPref[PREF_AIR0], -1);
    EXPECT_EQ(gPref[PREF_MAP_WIDTH], 100);
    EXPECT_EQ(gPref[PREF_MAP_HEIGHT], 80);
    EXPECT_EQ(gPref[36], 77);
    ASSERT_TRUE(writePreferencesFile());
    auto keys = winGetPrivateProfileKeys("PREFERENCES", path);
    // gPref has 100 entries, but just the 42 keyed ones reach the file, so entry 36 has no line
    // there.
    ASSERT_EQ(keys.size(), 42u);
    EXPECT_EQ(keys.front(), "PREF_HIDDEN_FIRE");
    EXPECT_EQ(keys.back(), "PREF_MAP_HEIGHT");
}

TEST_F(PrefsTest, ReadRulesAndClamps) {
    struct Case {
        const char* key;
        const char* value;
        int16_t index;
        // Points above 32767 turn negative in an int16_t: 50000 is held as -15536. The text -1
        // gives 65535 when its low 16 bits are taken as unsigned, which is then cut to 50000.
        int16_t expected;
    } cases[] = {
        {"PREF_MUSIC", "2", PREF_MUSIC, 0},
        {"PREF_MUSIC", "1", PREF_MUSIC, 1},
        {"PREF_HIT0", "0", PREF_HIT0, 1},
        {"PREF_HIT0", "900", PREF_HIT0, 900},
        {"PREF_POINT0", "60000", PREF_POINT0, static_cast<int16_t>(50000)},
        {"PREF_POINT0", "-1", PREF_POINT0, static_cast<int16_t>(50000)},
        {"PREF_POINT1", "40000", PREF_POINT1, static_cast<int16_t>(40000)},
        {"PREF_AIR1", "-5", PREF_AIR1, -1},
        {"PREF_AIR1", "60", PREF_AIR1, 50},
        {"PREF_MAP_WIDTH", "10", PREF_MAP_WIDTH, 20},
        {"PREF_MAP_HEIGHT", "250", PREF_MAP_HEIGHT, 200},
        {"PREF_DELAY", "9", PREF_DELAY, 4},
        {"PREF_SOUND_VOL", "-3", PREF_SOUND_VOL, 0},
        {"PREF_ANIM_LEVEL", "65541", PREF_ANIM_LEVEL, 5},   // low 16 bits first
        {"PREF_TROOP_QUAL1", "junk", PREF_TROOP_QUAL1, 70}, // not a number: the default
        {"PREF_SPOT0", "", PREF_SPOT0, 100},
    };
    for (const Case& c : cases) {
        put(c.key, c.value);
        readPreferencesFile();
        EXPECT_EQ(gPref[c.index], c.expected) << c.key << "=" << c.value;
    }
}

TEST_F(PrefsTest, RoundTripWritesPointsUnsigned) {
    readPreferencesFile();
    gPref[PREF_POINT0] = static_cast<int16_t>(45000);
    gPref[PREF_AIR0] = 12;
    gPref[PREF_MORALE] = 0;
    gPref[PREF_MAP_WIDTH] = 140;
    ASSERT_TRUE(writePreferencesFile());
    EXPECT_EQ(winGetProfileString("PREFERENCES", "PREF_POINT0", "", path), "45000");
    int16_t saved[100];
    std::memcpy(saved, gPref, sizeof(saved));
    // Overwrites the changed entries, so that the match below can come only from the file.
    setDefaultPreferences();
    readPreferencesFile();
    EXPECT_EQ(std::memcmp(saved, gPref, sizeof(saved)), 0);
}

TEST_F(PrefsTest, DefaultFileForTheDataBuilder) {
    std::string target = std::filesystem::path(path).parent_path().string() + "/default.ini";
    ASSERT_TRUE(writeDefaultPreferencesFile(target));
    auto keys = winGetPrivateProfileKeys("PREFERENCES", target);
    EXPECT_EQ(keys.size(), 42u);
    // The fallback passed here is 0, so a missing key cannot pass for the expected 10000 or -1.
    EXPECT_EQ(winGetPrivateProfileInt("PREFERENCES", "PREF_POINT0", 0, target), 10000);
    EXPECT_EQ(winGetPrivateProfileInt("PREFERENCES", "PREF_AIR1", 0, target), -1);
}
