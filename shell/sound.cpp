/*
 * Plays sound effects and a single chain of music tracks on a fixed set of channels. A sound
 * number becomes a file name through the cached list, the name becomes a path, and the path is
 * played on a free channel. The channel states and gMusicChannel are shared by all of this and
 * must change together. End notices are collected by drainSoundEvents, which frees the channel
 * and, after a finished track, starts the next one. Nothing plays until gComReady is set and
 * resetSoundChannels has run.
 */
#include "shell/sound.h"

#include "platform/media/media.h"
#include "platform/win/clock.h"
#include "platform/win/profile.h"
#include "shell/datafile.h"
#include "shell/hooks.h"
#include "shell/settings.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

uint8_t gComReady = 0;
uint8_t gMusicWanted = 0;
int gMusicChannel = -1;
int gCurrentTrack = 1;

namespace {

// Starts as zeros, which is kChannelStopping and not free, so findFreeSoundChannel gives -1 until
// resetSoundChannels has run.
int gChannelState[kSoundChannels];
uint32_t gMusicStartedAt = 0;

struct SoundList {
    bool loaded = false;
    std::optional<std::string> effects[256]; // "sound000".. -> file, only keys present
    std::optional<std::string> tracks[100];  // "track00"..
};
SoundList gSoundList;

// Passed as the default so that an absent key can be told from one that is present with an empty
// value.
constexpr const char* kNone = "NONEFOUND";

void loadSoundList() {
    if (gSoundList.loaded) return;
    gSoundList = SoundList{};
    // Set before the path is looked up, so a missing list file is not searched for again on every
    // sound; reloadSoundList clears it.
    gSoundList.loaded = true;
    std::string ini;
    if (!resolveGamePath("game data\\sounds\\SOUNDS.INI", &ini)) return;
    const WinProfileView file(ini); // one read for the 356 keys
    const WinProfileSection effects = file.section("soundeffects"), tracks = file.section("soundtracks");
    char key[16];
    char value[260];
    for (int n = 0; n < 256; ++n) {
        // The precision pads with zeros: 7 gives "sound007" here and "track07" below.
        std::snprintf(key, sizeof key, "sound%3.3d", n);
        effects.getString(key, kNone, value, sizeof value);
        if (std::strcmp(value, kNone) != 0) gSoundList.effects[n] = value;
    }
    for (int n = 0; n < 100; ++n) {
        std::snprintf(key, sizeof key, "track%2.2d", n);
        tracks.getString(key, kNone, value, sizeof value);
        if (std::strcmp(value, kNone) != 0) gSoundList.tracks[n] = value;
    }
}

// The pointer leads into gSoundList and is good only until reloadSoundList replaces the list.
const std::string* effectName(int n) {
    loadSoundList();
    return n >= 0 && n < 256 && gSoundList.effects[n] ? &*gSoundList.effects[n] : nullptr;
}

// Counts steps of reduction, not loudness: preference 0 gives 4 steps, the quietest, and 4 or any
// unlisted value gives none.
int volumeSteps() {
    switch (shellPref(kPrefSoundVol)) {
    case 0:
        return 4;
    case 1:
        return 3;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Runs from 0 down to -1800; preference 1 means 3 steps, so -1350.
int32_t effectVolume() {
    return 0 - 450 * volumeSteps();
}
// Starts from the configured level instead of 0: with the default -600 and preference 2 the result
// is -600 - 900 = -1500.
int32_t musicVolume() {
    return gSettings.battleSoundsLevel - 450 * volumeSteps();
}

void reloadSoundList() {
    gSoundList = SoundList{};
}

// Only rewrites the records and stops nothing in the media layer. Sounds still playing should be
// stopped first, because stopSoundChannel skips a channel marked free.
void resetSoundChannels() {
    for (int& s : gChannelState)
        s = kChannelFree;
    gMusicChannel = -1;
    gCurrentTrack = 1;
}

int soundChannelState(int n) {
    return n >= 0 && n < kSoundChannels ? gChannelState[n] : -1;
}

int findFreeSoundChannel() {
    for (int c = 0; c < kSoundChannels; ++c)
        if (gChannelState[c] == kChannelFree) return c;
    return -1;
}

bool soundFilePath(const char* name, std::string* path) {
    if (!name || !*name) return false;
    // Only a plain file name: no folders, no way out of the sound folder.
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':') return false;
    // These two names hold no separator, so the loop above lets them through.
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    std::string rel = std::string("game data\\sounds\\") + name;
    return resolveGamePath(rel.c_str(), path);
}

bool playSoundFile(const char* name, bool isMusic) {
    if (!gComReady) return false;
    // Done before the channel search so the old track's channel can be used again. The old music
    // therefore stays stopped even if the new file fails.
    if (isMusic) stopMusic(); // one music chain at a time
    int c = findFreeSoundChannel();
    if (c < 0) return false;
    std::string path;
    if (!soundFilePath(name, &path)) return false;
    // Both marks are set before the play call, so the failure branch has to undo both.
    if (isMusic) gMusicChannel = c;
    gChannelState[c] = kChannelPlaying;
    if (!mediaPlayOnChannel(c, path, isMusic ? musicVolume() : effectVolume(), false)) {
        // A channel that cannot play is given back at once.
        mediaStopChannel(c);
        gChannelState[c] = kChannelFree;
        if (isMusic) gMusicChannel = -1;
        return false;
    }
    if (isMusic) gMusicStartedAt = winTimeGetTime();
    return true;
}

// True means the number has a name in the list; the result of playSoundFile is not passed on.
bool playSoundEffect(int n) {
    if (shellPref(kPrefSound) == 0 || n < 0 || n > 255) return false;
    const std::string* name = effectName(n);
    if (!name) return false;
    playSoundFile(name->c_str(), false);
    return true;
}

bool soundEffectExists(int n) {
    return n >= 0 && n <= 255 && effectName(n) != nullptr;
}

void playClickSound() {
    if (shellPref(kPrefSound) == 1 && gSettings.interfaceClick != 0) playSoundEffect(255);
}

// The unit class is tried first, and its matches ignore the movement class. Otherwise the movement
// class decides: class 3 gives 31 at size 3 and 33 at size 4, and class 7 with no special unit
// class gives 203 at allowance 79 and 202 at 80.
int unitSoundFallback(int cls, int mc, int allowance, int size) {
    switch (cls) {
    case 3:
    case 150:
        return 17;
    case 44:
    case 62:
    case 214:
    case 215:
    case 223:
    case 253:
        return allowance <= 8 ? 7 : 84;
    case 49:
    case 187:
    case 188:
        return 16;
    default:
        break;
    }
    switch (mc) {
    case 0:
        return 36;
    case 5:
        return 38;
    case 3:
        return size < 4 ? 31 : 33;
    case 7:
        if (cls == 47) return 83;
        if (cls == 60 || cls == 50) return 203;
        if (cls == 53 || cls == 203 || cls == 221 || cls == 222 || cls == 204 || cls == 205) return 133;
        return allowance < 80 ? 203 : 202;
    default:
        return allowance == 6 ? 222 : 34;
    }
}

// A sound number of 0 means the unit has none of its own. Without the hook, or when it returns
// false, the unit stays silent.
void playUnitSound(int unit) {
    UnitSoundInfo info{};
    if (!gShellHooks.unitSoundInfo || !gShellHooks.unitSoundInfo(unit, &info)) return;
    if (info.soundNumber != 0 && playSoundEffect(info.soundNumber)) return;
    playSoundEffect(unitSoundFallback(info.unitClass, info.movementClass, info.movementAllowance, info.size));
}

// Accepts only 0 to 9 although the list holds 100 tracks. A key with an empty name counts as no
// track.
bool playMusicTrack(int n) {
    if (shellPref(kPrefMusic) == 0 || n < 0 || n > 9) return false;
    loadSoundList();
    const std::optional<std::string>& track = gSoundList.tracks[n];
    if (!track || track->empty()) return false;
    playSoundFile(track->c_str(), true);
    return true;
}

void playNextMusicTrack() {
    if (shellPref(kPrefMusic) == 0) {
        stopMusic();
        return;
    }
    int n = gCurrentTrack;
    // Steps through 1 to 9 and wraps: from 8 it tries 9, then 1. Twelve attempts cover all nine
    // tracks, and the limit ends the search when none is listed.
    for (int attempt = 0; attempt < 12; ++attempt) {
        n = (n < 1 || n >= 9) ? 1 : n + 1;
        if (playMusicTrack(n)) break;
    }
    gCurrentTrack = n;
}

void startMusic() {
    if (shellPref(kPrefMusic) == 0 || !gMusicWanted) {
        stopMusic();
        return;
    }
    if (gMusicChannel < 0 || gChannelState[gMusicChannel] != kChannelPlaying) {
        // Zero makes the next step land on track 1. Music already playing is left alone, so
        // repeated calls do not restart it.
        gCurrentTrack = 0;
        playNextMusicTrack();
    }
}

void stopMusic() {
    if (gMusicChannel < 0) return;
    stopSoundChannel(gMusicChannel);
    gMusicChannel = -1;
}

void applyMusicVolume() {
    if (gMusicChannel >= 0 && gChannelState[gMusicChannel] == kChannelPlaying)
        mediaSetChannelVolume(gMusicChannel, musicVolume());
}

void stopSoundChannel(int n) {
    if (n < 0 || n >= kSoundChannels || gChannelState[n] == kChannelFree) return;
    gChannelState[n] = kChannelStopping;
    mediaStopChannel(n);
    // Throws away waiting notices, so an old end notice is not taken for the end of the next sound
    // on this channel.
    int32_t code;
    while (mediaTakeChannelEvent(n, &code)) {
    }
    gChannelState[n] = kChannelFree;
}

void stopAllSounds() {
    for (int c = 0; c < kSoundChannels; ++c)
        stopSoundChannel(c);
}

void drainSoundEvents(int n) {
    if (n < 0 || n >= kSoundChannels) return;
    int32_t code;
    while (mediaTakeChannelEvent(n, &code)) {
        if (code == MEDIA_EVENT_COMPLETE || code == MEDIA_EVENT_ABORT) {
            bool wasMusic = n == gMusicChannel;
            stopSoundChannel(n);
            if (wasMusic) {
                // Cleared before the next track starts, so the stopMusic inside playSoundFile
                // finds nothing to stop. An aborted track does not continue the chain.
                gMusicChannel = -1;
                // A track over the moment it began (an empty file, the virtual clock) starts no
                // other: the chain would post end notices forever and the queue would never empty.
                if (code == MEDIA_EVENT_COMPLETE && winTimeGetTime() != gMusicStartedAt) playNextMusicTrack();
            }
            // The stop has already emptied the queue, and the channel may now carry the next
            // track, whose notices must not be taken here.
            break;
        }
    }
}
