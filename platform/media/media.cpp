// Sound channels and music on SDL_mixer, or on a silent back end that only keeps time.
//
// Locking: gMutex guards the channel table. The mixer calls onChannelDone on its own thread while
// it holds the audio lock and then takes gMutex, so this file never calls into the mixer while
// holding gMutex (that order would deadlock).
#include "platform/media/media.h"
#include "platform/media/media_test.h"
#include "platform/syslayer/sysmsg.h"
#include "platform/win/clock.h"
#include "platform/win/env.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

// None holds before the start and after shutdown, and makes most calls return early. The other two
// are chosen once in mediaInitWith and stay until mediaShutdown.
enum class Backend { None, Silent, Mixer };

// State of one sound channel, read and written under gMutex. The window thread starts and stops
// sounds; the timer thread or the mixer thread marks a single play as ended and queues the event.
struct Channel {
    bool busy = false;
    bool loop = false;
    int volume = kMediaVolumeMin;
    std::deque<int32_t> events;
    // Silent back end: the moment the sound ends.
    bool timed = false;
    // On the winTimeGetTime clock; only meaningful while timed is set, so a looping sound never
    // expires.
    uint32_t deadline = 0;
    // Mixer back end: the loaded sound, and whether its end is still to be reported.
    Mix_Chunk* chunk = nullptr;
    // True only for a single play. Clearing it first is how a deliberate stop keeps onChannelDone
    // quiet.
    bool notify = false;
};

// Unlike the channels this has no lock: neither the timer loop nor the mixer callback touches it.
struct Music {
    bool playing = false;
    bool loop = false;
    bool timed = false;
    uint32_t deadline = 0;
    int volume = kMediaVolumeMin;
    Mix_Music* music = nullptr;
};

std::mutex gMutex;
// Wakes timerLoop when a new deadline may be earlier than the one it sleeps for, or when it must
// stop.
std::condition_variable gWake;
Channel gChannels[kMediaChannels];
Music gMusic;
std::atomic<Backend> gBackend{Backend::None};
std::thread gTimer;
bool gTimerStop = false;
std::atomic<MediaPostFn> gPostHook{nullptr};

bool validChannel(int channel) {
    return channel >= 0 && channel < kMediaChannels;
}

// Call it with gMutex released and after the event is queued: the receiver may take the event
// right away, and mediaTakeChannelEvent locks the same non-recursive mutex. Channel 3 gives
// SYS_WM_SOUND_FIRST + 3, with the channel number again in the last argument.
void postNotice(int channel) {
    const uint32_t msg = SYS_WM_SOUND_FIRST + static_cast<uint32_t>(channel);
    if (MediaPostFn hook = gPostHook.load())
        hook(msg, 0, channel);
    else
        sysPostMessage(msg, 0, channel);
}

// Mixer thread, audio lock held.
void SDLCALL onChannelDone(int channel) {
    if (!validChannel(channel)) return;
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Channel& ch = gChannels[channel];
        if (ch.notify) {
            ch.notify = false;
            ch.busy = false;
            ch.events.push_back(MEDIA_EVENT_COMPLETE);
            post = true;
        }
    }
    if (post) postNotice(channel);
}

// Silent back end: ends timed sounds when their time is up.
void timerLoop() {
    std::unique_lock<std::mutex> lock(gMutex);
    while (!gTimerStop) {
        const uint32_t now = winTimeGetTime();
        int fired[kMediaChannels];
        int firedCount = 0;
        // INT32_MAX stands for "nothing is timed" and selects the wait without a timeout below.
        int32_t wait = INT32_MAX;
        for (int i = 0; i < kMediaChannels; ++i) {
            Channel& ch = gChannels[i];
            if (!ch.busy || !ch.timed) continue;
            // The signed difference survives the wrap of the 32-bit clock: deadline 0x10 and now
            // 0xFFFFFFF0 give 32 ms left. It holds for deadlines less than 2^31 ms ahead.
            const int32_t left = static_cast<int32_t>(ch.deadline - now);
            if (left <= 0) {
                ch.busy = false;
                ch.timed = false;
                ch.events.push_back(MEDIA_EVENT_COMPLETE);
                fired[firedCount++] = i;
            } else {
                wait = std::min(wait, left);
            }
        }
        if (firedCount > 0) {
            // Notices go out unlocked, so channels and the stop flag may change meanwhile. The
            // loop therefore starts over with a fresh time instead of sleeping on the old wait
            // value. Each wake-up, even a spurious one, is handled by the same rescan.
            lock.unlock();
            for (int i = 0; i < firedCount; ++i)
                postNotice(fired[i]);
            lock.lock();
            continue;
        }
        if (wait == INT32_MAX)
            gWake.wait(lock);
        else
            gWake.wait_for(lock, std::chrono::milliseconds(wait));
    }
}

// Each failure undoes the steps before it, so that mediaInitWith can fall back to the silent back
// end with SDL audio closed again.
bool startMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // SDL_mixer starts with fewer channels than needed here; the return value is the number it now
    // has.
    if (Mix_AllocateChannels(kMediaChannels) < kMediaChannels) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_ChannelFinished(onChannelDone);
    return true;
}

void startSilent() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // A previous shutdown leaves the flag set, and the new thread would end at once. It is
        // reset before the thread exists.
        gTimerStop = false;
    }
    gTimer = std::thread(timerLoop);
}

bool audioDriverIsDummy() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

// Common end of a failed start: the channel is free and an abort event tells the handler so.
bool failChannel(int channel) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Channel& ch = gChannels[channel];
        ch.busy = false;
        ch.timed = false;
        ch.notify = false;
        ch.events.clear();
        ch.events.push_back(MEDIA_EVENT_ABORT);
    }
    postNotice(channel);
    return false;
}

// Stops in three steps: silence the callback, halt the mixer, then clear the table entry and free
// the sound. On the silent back end only the table entry changes, and a timer that wakes later
// finds the channel idle.
void stopChannelImpl(int channel) {
    Mix_Chunk* chunk = nullptr;
    const bool mixer = gBackend.load() == Backend::Mixer;
    if (mixer) {
        {
            std::lock_guard<std::mutex> lock(gMutex);
            // Must happen before the halt, which runs onChannelDone; otherwise a stopped sound
            // would be reported as complete. The lock is dropped again because that callback takes
            // it.
            gChannels[channel].notify = false;
        }
        Mix_HaltChannel(channel);
    }
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Channel& ch = gChannels[channel];
        ch.busy = false;
        ch.timed = false;
        ch.notify = false;
        ch.volume = kMediaVolumeMin;
        // Also removes an end event that slipped in just before notify was cleared.
        ch.events.clear();
        chunk = ch.chunk;
        ch.chunk = nullptr;
    }
    // Halted above, so the mixer no longer reads it; freeing takes the audio lock, hence outside.
    if (chunk) Mix_FreeChunk(chunk);
}

} // namespace

int mediaClampVolume(int volume) {
    return std::clamp(volume, kMediaVolumeMin, kMediaVolumeMax);
}

// Converts hundredths of a decibel to a linear gain, 10^(volume/2000), and scales it to 128. So 0
// gives 128, -600 gives about 64.1 and thus 64, -2000 gives 12.8 and thus 13, and -10000 rounds to
// 0.
int mediaVolumeToMixer(int volume) {
    const double gain = std::pow(10.0, mediaClampVolume(volume) / 2000.0);
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

bool mediaInitWith(MediaBackendKind kind) {
    if (gBackend.load() != Backend::None) return true;
    // An explicit Mixer request skips the headless and dummy driver checks, which apply to Auto
    // only.
    bool useMixer = kind == MediaBackendKind::Mixer ||
                    (kind == MediaBackendKind::Auto && !envHeadless() && !audioDriverIsDummy());
    if (useMixer && startMixer()) {
        gBackend.store(Backend::Mixer);
        return true;
    }
    startSilent();
    gBackend.store(Backend::Silent);
    return true;
}

bool mediaInit() {
    return mediaInitWith(MediaBackendKind::Auto);
}

void mediaShutdown() {
    const Backend backend = gBackend.load();
    if (backend == Backend::None) return;
    // Runs while the back end is still set, since mediaStopChannel ignores calls under None, and
    // before Mix_CloseAudio, while the mixer can still halt and free the sounds.
    mediaStopAllChannels();
    mediaStopMusic();
    if (backend == Backend::Mixer) {
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        {
            std::lock_guard<std::mutex> lock(gMutex);
            // Changed under the lock so that the timer thread cannot test the flag, miss the
            // notification and then sleep on. The lock is released before the join because the
            // thread needs it to leave its wait.
            gTimerStop = true;
        }
        gWake.notify_all();
        if (gTimer.joinable()) gTimer.join();
    }
    gBackend.store(Backend::None);
}

bool mediaReady() {
    return gBackend.load() != Backend::None;
}
bool mediaSilent() {
    return gBackend.load() == Backend::Silent;
}

bool mediaPlayOnChannel(int channel, const std::string& path, int volume, bool loop) {
    const Backend backend = gBackend.load();
    if (!validChannel(channel) || backend == Backend::None) return false;
    // Comes before the file is tried, so a failed start also ends the old sound. It leaves timed,
    // notify and events cleared, which the branches below rely on.
    stopChannelImpl(channel);
    volume = mediaClampVolume(volume);

    if (backend == Backend::Silent) {
        uint32_t ms = 0;
        if (!mediaWavFileDurationMs(path, &ms)) return failChannel(channel);
        // A single play under the virtual clock queues its end event here and never becomes busy.
        // A loop has no end, so it stays busy until stopped.
        const bool atOnce = !loop && winVirtualClock();
        {
            std::lock_guard<std::mutex> lock(gMutex);
            Channel& ch = gChannels[channel];
            ch.loop = loop;
            ch.volume = volume;
            if (atOnce) {
                ch.busy = false;
                ch.events.push_back(MEDIA_EVENT_COMPLETE);
            } else {
                ch.busy = true;
                ch.timed = !loop;
                ch.deadline = winTimeGetTime() + ms;
            }
        }
        if (atOnce)
            postNotice(channel);
        else
            gWake.notify_all();
        return true;
    }

    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return failChannel(channel);
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Channel& ch = gChannels[channel];
        // The entry is complete before playback starts: a very short sound can end on the mixer
        // thread before Mix_PlayChannel returns, and setting busy afterwards would leave the
        // channel occupied for good.
        ch.busy = true;
        ch.notify = !loop;
        ch.loop = loop;
        ch.volume = volume;
        ch.chunk = chunk;
    }
    // Set before playing so the first samples already have the right level.
    Mix_Volume(channel, mediaVolumeToMixer(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        {
            std::lock_guard<std::mutex> lock(gMutex);
            // Detached before the free below, or the next stop of this channel would free the same
            // sound again.
            gChannels[channel].chunk = nullptr;
            gChannels[channel].notify = false;
        }
        Mix_FreeChunk(chunk);
        return failChannel(channel);
    }
    return true;
}

void mediaStopChannel(int channel) {
    if (!validChannel(channel) || gBackend.load() == Backend::None) return;
    stopChannelImpl(channel);
}

void mediaStopAllChannels() {
    for (int i = 0; i < kMediaChannels; ++i)
        mediaStopChannel(i);
}

bool mediaChannelBusy(int channel) {
    if (!validChannel(channel)) return false;
    std::lock_guard<std::mutex> lock(gMutex);
    return gChannels[channel].busy;
}

bool mediaSetChannelVolume(int channel, int volume) {
    if (!validChannel(channel) || gBackend.load() == Backend::None) return false;
    volume = mediaClampVolume(volume);
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Channel& ch = gChannels[channel];
        // An idle channel keeps no volume: the next play brings its own.
        if (!ch.busy) return false;
        ch.volume = volume;
    }
    if (gBackend.load() == Backend::Mixer) Mix_Volume(channel, mediaVolumeToMixer(volume));
    return true;
}

int mediaChannelVolume(int channel) {
    if (!validChannel(channel)) return kMediaVolumeMin;
    std::lock_guard<std::mutex> lock(gMutex);
    const Channel& ch = gChannels[channel];
    return ch.busy ? ch.volume : kMediaVolumeMin;
}

bool mediaTakeChannelEvent(int channel, int32_t* code) {
    if (!validChannel(channel)) return false;
    std::lock_guard<std::mutex> lock(gMutex);
    Channel& ch = gChannels[channel];
    if (ch.events.empty()) return false;
    // A null code still removes the event.
    if (code) *code = ch.events.front();
    ch.events.pop_front();
    return true;
}

// The music stream is used from the window thread only.
bool mediaPlayMusic(const std::string& path, int volume, bool loop) {
    const Backend backend = gBackend.load();
    if (backend == Backend::None) return false;
    // The old music is gone even when the new file then fails to load.
    mediaStopMusic();
    volume = mediaClampVolume(volume);
    if (backend == Backend::Silent) {
        uint32_t ms = 0;
        if (!mediaWavFileDurationMs(path, &ms)) return false;
        gMusic.loop = loop;
        gMusic.volume = volume;
        gMusic.timed = !loop;
        gMusic.deadline = winTimeGetTime() + ms;
        // Under the virtual clock a single play is over at once, as the channels are.
        gMusic.playing = loop || !winVirtualClock();
        return true;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) return false;
    Mix_VolumeMusic(mediaVolumeToMixer(volume));
    // Repeat counts differ from the channel call: here 1 means one play, where Mix_PlayChannel
    // takes 0; -1 repeats without end in both.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        Mix_FreeMusic(music);
        return false;
    }
    // Stored only once playback has started, so mediaStopMusic never sees a pointer that was freed
    // on the failure path.
    gMusic.music = music;
    gMusic.loop = loop;
    gMusic.volume = volume;
    gMusic.playing = true;
    return true;
}

void mediaStopMusic() {
    if (gMusic.music) {
        // Halted first so the mixer has finished with the stream before it is freed.
        Mix_HaltMusic();
        Mix_FreeMusic(gMusic.music);
        gMusic.music = nullptr;
    }
    gMusic.playing = false;
    gMusic.timed = false;
}

bool mediaMusicPlaying() {
    switch (gBackend.load()) {
    case Backend::None:
        return false;
    case Backend::Mixer:
        return gMusic.music && Mix_PlayingMusic();
    case Backend::Silent:
        // No thread watches the music's deadline; its end is noticed here, when someone asks. The
        // signed difference handles clock wrap as in timerLoop.
        if (gMusic.playing && gMusic.timed && static_cast<int32_t>(gMusic.deadline - winTimeGetTime()) <= 0)
            gMusic.playing = false;
        return gMusic.playing;
    }
    return false;
}

bool mediaSetMusicVolume(int volume) {
    // Going through the query also expires silent music whose time is up, so its volume can no
    // longer be set.
    if (!mediaMusicPlaying()) return false;
    gMusic.volume = mediaClampVolume(volume);
    if (gBackend.load() == Backend::Mixer) Mix_VolumeMusic(mediaVolumeToMixer(gMusic.volume));
    return true;
}

// Atomic because the timer or mixer thread may load the hook in postNotice while it is being
// changed.
void mediaSetPostHookForTest(MediaPostFn fn) {
    gPostHook.store(fn);
}
