/*
 * Drives the media layer through its public calls and checks what it reports about channel sounds,
 * music, WAV durations and the intro picture. SetUp installs capturePost as the post hook, so a
 * notice lands in gPosted, where posted and waitForMessage look for it. The sounds are WAV files
 * built in memory by makeWav and written to a folder of the test process. Where timing matters, a
 * test picks the virtual or the real clock before it plays anything. The intro tests replace the
 * screen with three callbacks that count their calls in gIntro.
 */
#include "platform/image/image.h"
#include "platform/media/media.h"
#include "platform/media/media_test.h"
#include "platform/syslayer/sysmsg.h"
#include "platform/win/clock_test.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Posted {
    uint32_t msg;
    intptr_t lParam;
};
// Guards gPosted, because a notice may be posted from another thread while the test thread reads
// the list.
std::mutex gPostedMutex;
std::vector<Posted> gPosted;

void capturePost(uint32_t msg, uintptr_t, intptr_t lParam) {
    std::lock_guard<std::mutex> lock(gPostedMutex);
    gPosted.push_back({msg, lParam});
}

// Returns a copy, so callers can loop over it without holding the lock and without blocking a post
// that arrives meanwhile.
std::vector<Posted> posted() {
    std::lock_guard<std::mutex> lock(gPostedMutex);
    return gPosted;
}

// Looks first and sleeps afterwards, so a message recorded earlier is found at once; nothing is
// removed from the list. The limit counts sleeps, not measured time: 10 ms means two looks, 5 ms
// apart, and there is no look after the last sleep.
bool waitForMessage(uint32_t msg, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        for (const Posted& p : posted())
            if (p.msg == msg) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Appends the low bytes of x, least significant first, as RIFF files store numbers: 8000 (0x1F40)
// in 4 bytes becomes 40 1F 00 00.
void putLe(std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// 8 kHz mono 8-bit PCM: 8 samples per millisecond.
std::vector<uint8_t> makeWav(uint32_t ms, bool withList = false, uint32_t byteRate = 8000) {
    // One sample is one byte, so this is also the size of the data chunk. byteRate changes the
    // header alone: 100 ms asked for at 16000 still writes 800 bytes, which then count as 50 ms.
    const uint32_t samples = ms * 8;
    std::vector<uint8_t> v;
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    putLe(v, 0, 4); // patched below
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(v, 16, 4);
    putLe(v, 1, 2);    // PCM
    putLe(v, 1, 2);    // mono
    putLe(v, 8000, 4); // rate
    putLe(v, byteRate, 4);
    putLe(v, byteRate ? 1 : 0, 2); // block
    putLe(v, 8, 2);                // bits
    if (withList) {
        v.insert(v.end(), {'L', 'I', 'S', 'T'});
        // The size field says 3 although four bytes follow: RIFF pads a chunk to an even length
        // and leaves the pad byte out of its size. A reader that steps by 3 misses the next chunk.
        putLe(v, 3, 4);
        v.insert(v.end(), {'a', 'b', 'c', 0}); // odd size, padded
    }
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    putLe(v, samples, 4);
    // A square wave around the 8-bit midpoint 128: ten samples at 88, then ten at 168.
    for (uint32_t i = 0; i < samples; ++i)
        v.push_back(static_cast<uint8_t>(128 + ((i / 10) % 2 ? 40 : -40)));
    // The RIFF size leaves out the 8 bytes of its own tag and size field, and is known only now.
    // For 250 ms the file has 44 + 2000 = 2044 bytes, so 2036 is stored.
    const uint32_t riff = static_cast<uint32_t>(v.size() - 8);
    for (int i = 0; i < 4; ++i)
        v[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return v;
}

// Gives each test an empty notice list and a folder for its files. It does not start the media
// layer: tests that play something call mediaInitWith themselves.
class MediaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("tqz_media_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        {
            // gPosted outlives a single test; a notice left from an earlier one would satisfy
            // waitForMessage at once.
            std::lock_guard<std::mutex> lock(gPostedMutex);
            gPosted.clear();
        }
        mediaSetPostHookForTest(capturePost);
    }
    void TearDown() override {
        // Runs after each test, also when the test shut down already or never started the layer,
        // so a repeated or unneeded shutdown has to work. It comes before the hook is taken away
        // and the files are removed, while both may still be in use.
        mediaShutdown();
        mediaSetPostHookForTest(nullptr);
        winForceVirtualClockForTest(-1);
        std::filesystem::remove_all(dir_);
    }
    // Replaces a file of the same name. The temporary stream closes at the end of its statement,
    // so the file is complete when the path is returned.
    std::string wav(const char* name, uint32_t ms) {
        const std::string path = (dir_ / name).string();
        const auto bytes = makeWav(ms);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    std::filesystem::path dir_;
};

// On the virtual clock a 400 ms sound that does not loop is over as soon as it starts, so the
// notice can be checked without waiting.
TEST_F(MediaTest, SilentEndNoticeIsPostedAtOnceOnTheVirtualClock) {
    winForceVirtualClockForTest(1);
    ASSERT_TRUE(mediaInitWith(MediaBackendKind::Silent));
    EXPECT_TRUE(mediaSilent());
    ASSERT_TRUE(mediaPlayOnChannel(5, wav("a.wav", 400), -600));
    auto p = posted();
    ASSERT_EQ(p.size(), 1u);
    // The literal pins the message number itself, where other tests write SYS_WM_SOUND_FIRST plus
    // the channel.
    EXPECT_EQ(p[0].msg, 1039u);
    EXPECT_EQ(p[0].lParam, 5);
    int32_t code = 0;
    ASSERT_TRUE(mediaTakeChannelEvent(5, &code));
    EXPECT_EQ(code, MEDIA_EVENT_COMPLETE);
    // Taking an event uses it up, so a second take finds nothing.
    EXPECT_FALSE(mediaTakeChannelEvent(5, &code));
    EXPECT_FALSE(mediaChannelBusy(5));
}

TEST_F(MediaTest, SilentSoundLastsItsDurationOnTheRealClockAndStopSilencesIt) {
    winForceVirtualClockForTest(0);
    ASSERT_TRUE(mediaInitWith(MediaBackendKind::Silent));
    // Read before the sound starts, so the measured time cannot come out short because of a late
    // first reading.
    const auto start = std::chrono::steady_clock::now();
    // Long enough that a loaded machine (sanitizers, tests side by side) never lets the sound end
    // between its start and the first look.
    ASSERT_TRUE(mediaPlayOnChannel(3, wav("a.wav", 600), 0));
    ASSERT_TRUE(mediaPlayOnChannel(4, wav("b.wav", 600), 0));
    EXPECT_TRUE(mediaChannelBusy(3));
    mediaStopChannel(4);
    EXPECT_FALSE(mediaChannelBusy(4));
    ASSERT_TRUE(waitForMessage(SYS_WM_SOUND_FIRST + 3, 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(590));
    EXPECT_FALSE(mediaChannelBusy(3));
    // Channel 4 was started just after channel 3, so its 600 ms also run out during this wait.
    // Without it, a late notice from the stopped sound would go unseen.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const Posted& m : posted())
        EXPECT_NE(m.msg, SYS_WM_SOUND_FIRST + 4u);
    int32_t code = 0;
    EXPECT_FALSE(mediaTakeChannelEvent(4, &code));
}

// A posted message cannot be called back, so the stale one must find no event when its receiver
// asks. The second sound loops and has no end of its own; an event found here could come only from
// the first.
TEST_F(MediaTest, StoppingDiscardsAPendingNoticeSoItCannotHitTheNextSound) {
    winForceVirtualClockForTest(1);
    ASSERT_TRUE(mediaInitWith(MediaBackendKind::Silent));
    ASSERT_TRUE(mediaPlayOnChannel(7, wav("a.wav", 50), 0));       // ends at once, event pending
    ASSERT_TRUE(mediaPlayOnChannel(7, wav("b.wav", 50), 0, true)); // new sound on the same channel
    int32_t code = 0;
    EXPECT_FALSE(mediaTakeChannelEvent(7, &code));
    EXPECT_TRUE(mediaChannelBusy(7));
}

// Volumes are hundredths of a decibel from -10000 to 0, and values outside are pulled to the
// nearer end. For -600 the factor is 10^(-6/20), about 0.501, and 128 times that is about 64.
TEST_F(MediaTest, VolumesAreClampedAndChannelNumbersChecked) {
    EXPECT_EQ(mediaVolumeToMixer(0), 128);
    EXPECT_EQ(mediaVolumeToMixer(900), 128);
    EXPECT_EQ(mediaVolumeToMixer(-10000), 0);
    EXPECT_EQ(mediaVolumeToMixer(-99999), 0);
    EXPECT_NEAR(mediaVolumeToMixer(-600), 64, 1); // -6 dB is half the amplitude

    ASSERT_TRUE(mediaInitWith(MediaBackendKind::Silent));
    const std::string a = wav("a.wav", 100);
    // Looped, so the sound is still there for the volume calls below; an idle channel refuses
    // them.
    ASSERT_TRUE(mediaPlayOnChannel(2, a, 500, true));
    EXPECT_EQ(mediaChannelVolume(2), 0);
    EXPECT_TRUE(mediaSetChannelVolume(2, -20000));
    EXPECT_EQ(mediaChannelVolume(2), -10000);
    EXPECT_TRUE(mediaSetChannelVolume(2, -1800));
    EXPECT_EQ(mediaChannelVolume(2), -1800);
    EXPECT_FALSE(mediaSetChannelVolume(6, 0)); // idle

    // kMediaChannels is the first number past the end, so the valid ones run from 0 to
    // kMediaChannels - 1.
    for (int bad : {-1, kMediaChannels, 1000}) {
        EXPECT_FALSE(mediaPlayOnChannel(bad, a, 0)) << bad;
        EXPECT_FALSE(mediaChannelBusy(bad));
        EXPECT_FALSE(mediaSetChannelVolume(bad, 0));
        mediaStopChannel(bad);
    }
    // A bad channel number is refused without a notice, unlike a bad file on a valid channel,
    // which reports an abort.
    EXPECT_TRUE(posted().empty());
}

TEST_F(MediaTest, FailedPlaybackFreesTheChannelAndReportsAnAbort) {
    winForceVirtualClockForTest(0);
    ASSERT_TRUE(mediaInitWith(MediaBackendKind::Silent));
    // A looping sound occupies the channel, so the first failing call also shows that the old
    // sound stops although the new one cannot start.
    ASSERT_TRUE(mediaPlayOnChannel(9, wav("a.wav", 100), 0, true));
    const std::string junk = (dir_ / "junk.wav").string();
    std::ofstream(junk) << "not a wave file at all";
    for (const std::string& path : {(dir_ / "missing.wav").string(), junk}) {
        EXPECT_FALSE(mediaPlayOnChannel(9, path, 0)) << path;
        EXPECT_FALSE(mediaChannelBusy(9));
        int32_t code = 0;
        // Taken in each pass, so the second failure has to bring an event of its own.
        ASSERT_TRUE(mediaTakeChannelEvent(9, &code));
        EXPECT_EQ(code, MEDIA_EVENT_ABORT);
    }
    EXPECT_TRUE(waitForMessage(SYS_WM_SOUND_FIRST + 9, 10));
}

TEST_F(MediaTest, NothingPlaysBeforeInitAndShutdownStopsAll) {
    const std::string a = wav("a.wav", 100);
    EXPECT_FALSE(mediaReady());
    EXPECT_FALSE(mediaPlayOnChannel(0, a, 0));
    EXPECT_FALSE(mediaPlayMusic(a, 0));
    ASSERT_TRUE(mediaInitWith(MediaBackendKind::Silent));
    // Looped sounds would stay busy by themselves, so idle channels below prove that the shutdown
    // ended them.
    ASSERT_TRUE(mediaPlayOnChannel(0, a, 0, true));
    ASSERT_TRUE(mediaPlayOnChannel(20, a, 0, true));
    mediaShutdown();
    EXPECT_FALSE(mediaChannelBusy(0));
    EXPECT_FALSE(mediaChannelBusy(20));
}

TEST_F(MediaTest, NewMusicReplacesTheOldAndStopEndsIt) {
    winForceVirtualClockForTest(0);
    ASSERT_TRUE(mediaInitWith(MediaBackendKind::Silent));
    ASSERT_TRUE(mediaPlayMusic(wav("a.wav", 5000), -300, false));
    EXPECT_TRUE(mediaMusicPlaying());
    // The second track is short and not looped: once it is over nothing plays, so the first
    // (longer) one did not carry on behind it.
    ASSERT_TRUE(mediaPlayMusic(wav("b.wav", 30), -300, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_FALSE(mediaMusicPlaying());
    ASSERT_TRUE(mediaPlayMusic(wav("c.wav", 30), 0, true));
    // An out-of-range volume is clamped and accepted, not refused.
    EXPECT_TRUE(mediaSetMusicVolume(-20000));
    EXPECT_FALSE(mediaPlayMusic((dir_ / "missing.wav").string(), 0));
    EXPECT_FALSE(mediaMusicPlaying()); // the failed start still stopped what played
    mediaStopMusic();
    EXPECT_FALSE(mediaMusicPlaying());
}

TEST_F(MediaTest, MixerBackEndPostsTheEndNotice) {
    // Runs on SDL's dummy audio driver, which consumes sound at the real rate.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its driver when audio is opened, so the variable has to be set before this call.
    ASSERT_TRUE(mediaInitWith(MediaBackendKind::Mixer));
    // Asking for the mixer can still end in the silent back end. That would make the checks below
    // say nothing about the mixer, so the test is skipped.
    if (mediaSilent()) GTEST_SKIP() << "no audio driver available";
    ASSERT_TRUE(mediaPlayOnChannel(5, wav("a.wav", 60), -600));
    ASSERT_TRUE(mediaPlayOnChannel(6, wav("b.wav", 60), 0, true));
    EXPECT_TRUE(mediaSetChannelVolume(6, -1000));
    EXPECT_TRUE(waitForMessage(1039, 5000));
    EXPECT_FALSE(mediaChannelBusy(5));
    int32_t code = 0;
    ASSERT_TRUE(mediaTakeChannelEvent(5, &code));
    EXPECT_EQ(code, MEDIA_EVENT_COMPLETE);
    EXPECT_TRUE(mediaChannelBusy(6));
    mediaStopChannel(6);
    EXPECT_FALSE(mediaChannelBusy(6));
    // A sound ended by a stop leaves no event, in contrast to channel 5, which ran to its end.
    EXPECT_FALSE(mediaTakeChannelEvent(6, &code));
    EXPECT_FALSE(mediaPlayOnChannel(6, (dir_ / "missing.wav").string(), 0));
    EXPECT_FALSE(mediaChannelBusy(6));
    EXPECT_TRUE(mediaPlayMusic(wav("m.wav", 500), 0, true));
    EXPECT_TRUE(mediaMusicPlaying());
    mediaStopMusic();
    EXPECT_FALSE(mediaMusicPlaying());
}

// The duration is the data size divided by the header's byte rate: 2000 bytes at 8000 per second
// give 250 ms.
TEST(MediaWav, HeaderDurations) {
    uint32_t ms = 0;
    auto plain = makeWav(250);
    ASSERT_TRUE(mediaWavDurationMs(plain.data(), plain.size(), plain.size(), &ms));
    EXPECT_EQ(ms, 250u);
    auto listed = makeWav(40, true);
    ASSERT_TRUE(mediaWavDurationMs(listed.data(), listed.size(), listed.size(), &ms));
    EXPECT_EQ(ms, 40u);
    // A data chunk cut short lasts as long as the bytes that are there.
    ASSERT_TRUE(mediaWavDurationMs(plain.data(), plain.size() - 800, plain.size() - 800, &ms));
    // 800 of the 2000 data bytes are missing, and the remaining 1200 at 8000 per second last 150
    // ms, whatever the chunk size claims.
    EXPECT_EQ(ms, 150u);

    // A byte rate of zero would be the divisor, so such a header must be refused.
    auto noRate = makeWav(250, false, 0);
    auto noRiff = plain;
    noRiff[0] = 'X';
    auto hugeChunk = plain;
    // Bytes 16 to 19 hold the size of the fmt chunk, here 0x7fffffff, which reaches far beyond the
    // file.
    hugeChunk[16] = 0xff, hugeChunk[17] = 0xff, hugeChunk[18] = 0xff, hugeChunk[19] = 0x7f;
    for (auto* bad : {&noRate, &noRiff, &hugeChunk})
        EXPECT_FALSE(mediaWavDurationMs(bad->data(), bad->size(), bad->size(), &ms));
    EXPECT_FALSE(mediaWavDurationMs(plain.data(), 30, 30, &ms)); // header cut before "data"
    EXPECT_FALSE(mediaWavFileDurationMs("/nonexistent/a.wav", &ms));
}

// A duration is kept per file, and size and modification time decide whether it still holds. Each
// step changes one or both and expects a fresh answer.
TEST_F(MediaTest, AChangedWavFileGivesItsNewDuration) {
    uint32_t ms = 0;
    const std::string path = wav("kept.wav", 250);
    ASSERT_TRUE(mediaWavFileDurationMs(path, &ms));
    EXPECT_EQ(ms, 250u);
    ASSERT_TRUE(mediaWavFileDurationMs(path, &ms)); // kept
    EXPECT_EQ(ms, 250u);
    // Another size.
    wav("kept.wav", 100);
    ASSERT_TRUE(mediaWavFileDurationMs(path, &ms));
    EXPECT_EQ(ms, 100u);
    // The same size with another byte rate: only the modification time tells it apart.
    const auto oldTime = std::filesystem::last_write_time(path);
    // The same 800 data bytes as before, but at 16000 per second they last 50 ms.
    const auto half = makeWav(100, false, 16000);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(half.data()), half.size());
    // Set by hand, because a rewrite this quick might get the same time stamp as the file before
    // it.
    std::filesystem::last_write_time(path, oldTime + std::chrono::seconds(2));
    ASSERT_TRUE(mediaWavFileDurationMs(path, &ms));
    EXPECT_EQ(ms, 50u);
    // A file gone or spoilt gives no duration, whatever was kept for it.
    auto bad = makeWav(100, false, 16000);
    bad[0] = 'X';
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), bad.size());
    std::filesystem::last_write_time(path, oldTime + std::chrono::seconds(4));
    EXPECT_FALSE(mediaWavFileDurationMs(path, &ms));
    // A good file is measured again first, so that there is something kept when the file
    // disappears.
    wav("kept.wav", 100);
    ASSERT_TRUE(mediaWavFileDurationMs(path, &ms));
    std::filesystem::remove(path);
    EXPECT_FALSE(mediaWavFileDurationMs(path, &ms));
}

// ---- intro ----

struct IntroLog {
    int shown = 0, hidden = 0, polls = 0, width = 0, height = 0;
    // Polls count up from 1, so -1 is never reached and introPoll then never ends the intro.
    int endAfterPolls = -1;
} gIntro;

bool introShow(const uint8_t*, int w, int h) {
    ++gIntro.shown;
    gIntro.width = w;
    gIntro.height = h;
    return true;
}
// True on exactly one poll: with endAfterPolls at 3 the answers are false, false, true.
bool introPoll() {
    return ++gIntro.polls == gIntro.endAfterPolls;
}
void introHide() {
    ++gIntro.hidden;
}

class IntroTest : public MediaTest {
  protected:
    void SetUp() override {
        // The base goes first, because the splash picture is written into its folder.
        MediaTest::SetUp();
        gIntro = IntroLog{};
        MediaIntroSink sink;
        sink.show = introShow;
        sink.pollEnd = introPoll;
        sink.hide = introHide;
        mediaSetIntroSink(sink);
        std::vector<uint8_t> rgb(64 * 40 * 3, 90), jpeg;
        ASSERT_TRUE(encodeJpeg(rgb.data(), 64, 40, 85, &jpeg));
        splash_ = (dir_ / "splash.jpg").string();
        std::ofstream(splash_, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    }
    void TearDown() override {
        mediaSetIntroSink(MediaIntroSink{});
        MediaTest::TearDown();
    }
    std::string splash_;
};

TEST_F(IntroTest, ShowsThePictureAndEndsAtOnceOnTheVirtualClock) {
    winForceVirtualClockForTest(1);
    EXPECT_EQ(mediaPlayIntro(splash_), 1);
    EXPECT_EQ(gIntro.shown, 1);
    EXPECT_EQ(gIntro.width, 64);
    EXPECT_EQ(gIntro.height, 40);
    EXPECT_EQ(gIntro.polls, 0); // the input script is left for the program
    EXPECT_EQ(gIntro.hidden, 1);
}

TEST_F(IntroTest, KeyEndsItAndTheLimitCutsItOff) {
    winForceVirtualClockForTest(0);
    gIntro.endAfterPolls = 3;
    EXPECT_EQ(mediaPlayIntro(splash_), 1);
    // Exactly three polls show that the wait stops at the first true answer.
    EXPECT_EQ(gIntro.polls, 3);
    EXPECT_EQ(gIntro.hidden, 1);

    // The reset also puts endAfterPolls back to -1, so just the 60 ms limit can end the second
    // run.
    gIntro = IntroLog{};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mediaPlayIntro(splash_, 60), 1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(60));
    EXPECT_GT(gIntro.polls, 1);
}

TEST_F(IntroTest, MissingOrDamagedPictureOrNoScreenShowsNothing) {
    winForceVirtualClockForTest(1);
    EXPECT_EQ(mediaPlayIntro((dir_ / "none.jpg").string()), 0);
    // Starts with the marker bytes of a JPEG, so looking at the first bytes alone would not reject
    // it.
    std::ofstream((dir_ / "bad.jpg").string()) << "\xff\xd8\xff garbage";
    EXPECT_EQ(mediaPlayIntro((dir_ / "bad.jpg").string()), 0);
    EXPECT_EQ(gIntro.shown, 0);
    // With an empty sink even the good picture returns 0.
    mediaSetIntroSink(MediaIntroSink{});
    EXPECT_EQ(mediaPlayIntro(splash_), 0);
}

} // namespace
