/*
 * Plays generated WAV files through the silent media backend and checks volumes, channel use,
 * music chaining and unit sound fallbacks. The fixture writes a small game folder with a sound
 * list, loads that list and starts the media layer. Tests move time with winSleep and then call
 * drainSoundEvents, which handles the ends of sounds and frees their channels. Channels and music
 * state are globals, so the fixture resets the channels before each test and stops all sounds
 * after it.
 */
#include "platform/media/media.h"
#include "platform/media/media_test.h"
#include "platform/win/clock.h"
#include "shell/datafile.h"
#include "shell/hooks.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Read through the volPref hook at each query, so a test changes the sound volume by assigning
// here. Whoever changes it must put 2 back.
int16_t gVol = 2;
int16_t volPref(int index) {
    return index == kPrefSoundVol ? gVol : defaultPrefValue(index);
}

// A short silent WAV file.
std::vector<uint8_t> wav(uint32_t ms) {
    // One byte per sample, so wav(10) holds 80 data bytes and wav(5000) holds 40000.
    uint32_t rate = 8000, bytes = rate * ms / 1000;
    std::vector<uint8_t> d;
    auto s = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            d.push_back(static_cast<uint8_t>(t[i]));
    };
    // RIFF numbers are little-endian, so the low byte goes first.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        d.push_back(static_cast<uint8_t>(v));
        d.push_back(static_cast<uint8_t>(v >> 8));
    };
    s("RIFF");
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, plus the
    // data.
    u32(36 + bytes);
    s("WAVE");
    s("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second; the same as the sample rate because a frame is one 8-bit mono sample.
    u32(rate);
    u16(1);
    u16(8);
    s("data");
    u32(bytes);
    // Unsigned 8-bit samples rest at 128; zeros would be full negative swing, not silence.
    d.resize(d.size() + bytes, 128);
    return d;
}

struct Sound : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = (std::filesystem::current_path() / "sound_folder").string();
        std::filesystem::remove_all(dir);
        // Entry 1 is playable, 2 points outside the sounds folder, 3 has an empty value and 4 is
        // absent. Only track 3 exists, so the music search has to wrap round to it.
        shellfix::writeText(dir + "/game data/sounds/SOUNDS.INI",
                            "[soundeffects]\nsound001=boom.wav\nsound002=..\\..\\secret.wav\nsound003=\n"
                            "sound255=click.wav\n[soundtracks]\ntrack03=music.wav\n");
        shellfix::writeFile(dir + "/game data/sounds/boom.wav", wav(5000));
        shellfix::writeFile(dir + "/game data/sounds/click.wav", wav(10));
        shellfix::writeFile(dir + "/game data/sounds/music.wav", wav(5000));
        // This file really exists where entry 2 points, so a refusal to play it cannot be put down
        // to a missing file.
        shellfix::writeFile(dir + "/secret.wav", wav(10));
        setGameFolder(dir.c_str());
        resetShellHooks();
        gShellHooks.prefValue = volPref;
        reloadSoundList();
        gComReady = mediaInitWith(MediaBackendKind::Silent) ? 1 : 0;
        // Swallows the posted notices; the tests call drainSoundEvents themselves instead.
        mediaSetPostHookForTest([](uint32_t, uintptr_t, intptr_t) {});
        resetSoundChannels();
        gSettings = GameSettings{};
    }
    void TearDown() override {
        // Done while the media layer is still running, before mediaShutdown.
        stopAllSounds();
        mediaSetPostHookForTest(nullptr);
        mediaShutdown();
        resetShellHooks();
    }
};

TEST_F(Sound, VolumeSteps) {
    // Each step adds 450, and music lies 600 below effects: preference 3 gives -1800 + 3 * 450 =
    // -450, and music -1050. A preference of 9 counts as 4.
    struct Case {
        int16_t pref;
        int32_t effect, music;
    } cases[] = {{0, -1800, -2400}, {1, -1350, -1950}, {2, -900, -1500},
                 {3, -450, -1050},  {4, 0, -600},      {9, 0, -600}};
    for (const Case& c : cases) {
        gVol = c.pref;
        EXPECT_EQ(effectVolume(), c.effect);
        EXPECT_EQ(musicVolume(), c.music);
    }
    gVol = 2;
}

TEST_F(Sound, EffectsOutOfRangeMissingOrOutsideTheFolderDoNotPlay) {
    EXPECT_FALSE(playSoundEffect(256));
    EXPECT_FALSE(playSoundEffect(-1));
    EXPECT_FALSE(playSoundEffect(4));  // NONEFOUND
    EXPECT_TRUE(soundEffectExists(3)); // an empty value counts as present
    EXPECT_FALSE(soundEffectExists(4));
    std::string p;
    EXPECT_FALSE(soundFilePath("..\\..\\secret.wav", &p));
    EXPECT_FALSE(soundFilePath("../secret.wav", &p));
    // The result is not looked at; the free channel 0 on the next line is the proof that nothing
    // started.
    playSoundEffect(2);
    EXPECT_EQ(findFreeSoundChannel(), 0); // nothing took a channel
    EXPECT_TRUE(playSoundEffect(1));
    EXPECT_EQ(soundChannelState(0), kChannelPlaying);
}

// Each sound lasts 5000 ms and the clock is not moved, so none ends while the channels fill up.
TEST_F(Sound, TwentySecondSoundFindsNoChannel) {
    for (int i = 0; i < kSoundChannels; ++i)
        EXPECT_TRUE(playSoundFile("boom.wav", false));
    EXPECT_EQ(findFreeSoundChannel(), -1);
    EXPECT_FALSE(playSoundFile("boom.wav", false));
    stopAllSounds();
    EXPECT_EQ(findFreeSoundChannel(), 0);
}

int playingChannels() {
    int n = 0;
    for (int c = 0; c < kSoundChannels; ++c)
        n += soundChannelState(c) == kChannelPlaying;
    return n;
}

TEST_F(Sound, MusicWrapsToTheOnlyTrackAndNewMusicStopsTheOld) {
    gMusicWanted = 1;
    startMusic();
    ASSERT_EQ(gMusicChannel, 0);
    EXPECT_EQ(gCurrentTrack, 3);
    // A track over the moment it began chains to no other, or the end notices would never stop.
    drainSoundEvents(0);
    EXPECT_EQ(gMusicChannel, -1);
    EXPECT_EQ(playingChannels(), 0);
    startMusic();
    ASSERT_EQ(gMusicChannel, 0);
    // This wait is what separates the second drain from the first: a track that began at an
    // earlier moment may chain to the next one.
    winSleep(50);
    // The track ends after playing a while: the attempts wrap to 1 and track 3 plays again.
    drainSoundEvents(0);
    EXPECT_EQ(gCurrentTrack, 3);
    EXPECT_NE(gMusicChannel, -1);
    EXPECT_EQ(playingChannels(), 1);
    EXPECT_TRUE(playMusicTrack(3)); // new music stops the old
    EXPECT_EQ(playingChannels(), 1);
    gMusicWanted = 0;
    // With music not wanted, startMusic stops the playing track instead of starting one.
    startMusic();
    EXPECT_EQ(gMusicChannel, -1);
    EXPECT_EQ(playingChannels(), 0);
}

TEST_F(Sound, EndOfStreamFreesTheChannel) {
    gSettings.interfaceClick = 1;
    playClickSound(); // 10 ms, ends at once on the virtual clock
    ASSERT_EQ(soundChannelState(0), kChannelPlaying);
    winSleep(50); // past its end on the virtual clock
    // The number of passes is bounded, so an end that never arrives fails the check below instead
    // of hanging the test.
    for (int i = 0; i < 2000 && soundChannelState(0) == kChannelPlaying; ++i) {
        drainSoundEvents(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(soundChannelState(0), kChannelFree);
}

// Several rows differ in one argument to pin a boundary: for unit 44 a third argument of 8 gives 7
// and 9 gives 84, while for unit 1 the values 79 and 80 give 203 and 202. Units 47 and 221 get
// sounds of their own where unit 1 falls under the general rule.
TEST(UnitSound, FallbacksByClassAndMovement) {
    EXPECT_EQ(unitSoundFallback(187, 3, 10, 2), 16);
    EXPECT_EQ(unitSoundFallback(150, 0, 10, 2), 17);
    EXPECT_EQ(unitSoundFallback(44, 1, 8, 2), 7);
    EXPECT_EQ(unitSoundFallback(44, 1, 9, 2), 84);
    EXPECT_EQ(unitSoundFallback(10, 3, 10, 3), 31);
    EXPECT_EQ(unitSoundFallback(10, 3, 10, 4), 33);
    EXPECT_EQ(unitSoundFallback(47, 7, 100, 4), 83);
    EXPECT_EQ(unitSoundFallback(221, 7, 100, 4), 133);
    EXPECT_EQ(unitSoundFallback(1, 7, 79, 4), 203);
    EXPECT_EQ(unitSoundFallback(1, 7, 80, 4), 202);
    EXPECT_EQ(unitSoundFallback(1, 1, 6, 4), 222);
    EXPECT_EQ(unitSoundFallback(1, 2, 7, 4), 34);
}

} // namespace
