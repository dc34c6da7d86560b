#pragma once
// Sound effects and music on 21 channels, named in "game data\sounds\SOUNDS.INI".
#include <cstdint>
#include <string>

inline constexpr int kSoundChannels = 21;
enum : int { kChannelStopping = 0, kChannelPlaying = 2, kChannelFree = 3 };

extern uint8_t gComReady;    // the media services could be started
extern uint8_t gMusicWanted; // set by the main menu while it wants music
extern int gMusicChannel;    // -1 none
extern int gCurrentTrack;

void resetSoundChannels();
bool playSoundFile(const char* name, bool isMusic);
bool playSoundEffect(int n);
bool soundEffectExists(int n);
void playClickSound();
void playUnitSound(int unit);
// The effect a unit plays when it has none of its own (or its own does not play).
int unitSoundFallback(int unitClass, int movementClass, int movementAllowance, int size);
bool playMusicTrack(int n);
void playNextMusicTrack();
void startMusic();
void stopMusic();
void applyMusicVolume();
int findFreeSoundChannel();
void stopSoundChannel(int n);
void stopAllSounds();
void drainSoundEvents(int n);
int soundChannelState(int n);
// The volumes for the current settings and preferences.
int32_t effectVolume();
int32_t musicVolume();
// A file name from the sound list as a path inside the sound folder; false for any other name.
bool soundFilePath(const char* name, std::string* path);
// Forgets the cached sound list, so the next use reads the file again.
void reloadSoundList();
