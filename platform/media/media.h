#pragma once
// Media services: 21 sound channels, a music stream and the intro picture.
//
// Each channel plays one sound file at a time. When a sound ends by itself (or cannot be played),
// an event is queued on the channel and the window message SYS_WM_SOUND_FIRST + channel is posted
// to the main window; the handler takes the channel's events with mediaTakeChannelEvent. Stopping a
// channel discards its pending events, so a notice that was already posted finds nothing to do.
//
// Without an audio device, under TQZ_HEADLESS=1 or with SDL_AUDIODRIVER=dummy, a silent back end
// keeps the same behaviour: a sound "plays" for the duration given in its WAV header on the
// multimedia clock (winTimeGetTime), or ends at once under TQZ_FAST.
//
// Every call is made from the window thread; only the notices come from the media threads.
#include <cstdint>
#include <string>

constexpr int kMediaChannels = 21;

// Volumes are attenuations in hundredths of a decibel: 0 is full volume, -10000 silence.
// Values outside that range are clamped.
constexpr int kMediaVolumeMax = 0;
constexpr int kMediaVolumeMin = -10000;

// Event codes taken from a channel.
enum : int32_t {
    MEDIA_EVENT_COMPLETE = 1,                              // the sound played to its end
    MEDIA_EVENT_ABORT = static_cast<int32_t>(0x80004004u), // the sound could not be played
};

// Starts the media services; true when they can be used (also on the silent back end, which
// never fails). Calling it again does nothing.
bool mediaInit();
// Stops every channel and the music and releases the audio device.
void mediaShutdown();
bool mediaReady();
// True when sounds are only timed, not heard.
bool mediaSilent();

// Plays a file on channel 0..20, stopping what the channel played before. loop repeats it until
// stopped (no end notice). False when the channel is out of range, the services are not started
// or the file cannot be played; the channel is then free again, and an abort event is posted so
// a caller that already counted the channel as playing frees it through its notice handler.
bool mediaPlayOnChannel(int channel, const std::string& path, int volume, bool loop = false);
// Stops the channel at once; no notice follows. Out-of-range or idle channels are ignored.
void mediaStopChannel(int channel);
void mediaStopAllChannels();
// True while a sound plays on the channel.
bool mediaChannelBusy(int channel);
// Sets the volume of a playing channel; false when the channel is idle or out of range.
bool mediaSetChannelVolume(int channel, int volume);
// The channel's volume after clamping (kMediaVolumeMin when idle or out of range).
int mediaChannelVolume(int channel);
// Takes the oldest pending event of the channel; false when none is pending.
bool mediaTakeChannelEvent(int channel, int32_t* code);

// The music stream, separate from the channels. Starting music stops the music before it.
bool mediaPlayMusic(const std::string& path, int volume, bool loop = true);
void mediaStopMusic();
bool mediaMusicPlaying();
bool mediaSetMusicVolume(int volume);

// Clamps a volume into kMediaVolumeMin..kMediaVolumeMax and turns it into the mixer's 0..128.
int mediaClampVolume(int volume);
int mediaVolumeToMixer(int volume);

// Reads the playing time of a WAV file from its header. Data holds the first `size` bytes of a
// file of `fileSize` bytes (a data chunk longer than the file is cut to the file).
bool mediaWavDurationMs(const uint8_t* data, size_t size, uint64_t fileSize, uint32_t* ms);
bool mediaWavFileDurationMs(const std::string& path, uint32_t* ms);

// ---- The intro picture ------------------------------------------------------------------------
// The system layer owns the screen and the input, so it installs these calls.
struct MediaIntroSink {
    // Shows an RGB picture (3 bytes per pixel, pitch width * 3) full screen; false when it cannot.
    bool (*show)(const uint8_t* rgb, int width, int height) = nullptr;
    // Services the input of the intro only (the main window gets nothing meanwhile); true when
    // ENTER, ESC, the space bar or a mouse click asked to end the intro.
    bool (*pollEnd)() = nullptr;
    // Takes the picture down again.
    void (*hide)() = nullptr;
};
void mediaSetIntroSink(const MediaIntroSink& sink);

constexpr uint32_t kMediaIntroMaxMs = 9999;

// Shows the JPEG picture at `path` until a key or click ends it or more than maxMs have passed
// (at once under TQZ_FAST). 1 when the picture was shown, 0 when it could not be (no sink,
// missing or damaged file, the screen refused it).
int mediaPlayIntro(const std::string& path, uint32_t maxMs = kMediaIntroMaxMs);
