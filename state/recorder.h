#pragma once
// The turn recorder: while a side's turn runs, its events are appended to a stream in memory so
// the other player can watch the turn again (also after loading the saved game elsewhere).
// Streams: 0 side 0, 1 side 1, 2 the present state during a playback, 3 reserved.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One stream descriptor; the four form gRecChannel, saved as chunk 48, so this is a file layout.
struct RecorderStream {
    int32_t capacity;   // 6,000,000 when allocated
    int32_t writePos;   // bytes recorded so far
    int32_t readPos;    // next byte to play back
    uint32_t bufferRef; // meaningless in a file; cleared on load
    uint8_t allocated;
    uint8_t recording;
};
#pragma pack(pop)
static_assert(sizeof(RecorderStream) == 18);
static_assert(offsetof(RecorderStream, writePos) == 4);
static_assert(offsetof(RecorderStream, readPos) == 8);
static_assert(offsetof(RecorderStream, bufferRef) == 12);
static_assert(offsetof(RecorderStream, allocated) == 16);
static_assert(offsetof(RecorderStream, recording) == 17);

constexpr int kRecorderStreams = 4;
constexpr int32_t kRecorderStreamSize = 6000000;
constexpr int kRecorderTextMax = 120; // playback buffer; a longer text is cut to 119 characters

extern RecorderStream gRecChannel[kRecorderStreams];
// The stream buffers (pool blocks); kept apart from the descriptors, which are saved.
extern uint8_t* gRecBuffer[kRecorderStreams];
extern uint8_t gReplayRunning;
// gScenario.recordingSide is the stream the current turn is recorded on.

enum RecorderEventType : int32_t {
    kRecPaneText = 1,
    kRecShot = 2,
    kRecUnit = 3,
    kRecMapObject = 4,
    kRecLeader = 5,
    kRecScreenUpdate = 6,
    kRecViewOrigin = 8,
    kRecPaneClear = 9,
    kRecPause = 10,
    kRecLookAt = 11,
    kRecSound = 13,
};

// The recorder exists only when the memory pool is big enough (start-up decides).
void setRecorderAvailable(bool on);
bool recorderAvailable();

bool isAnyStreamRecording();
// Whether any stream has its recording flag set. None set, every record call below writes nothing;
// inline, so that a caller at every shot can skip the call then.
inline bool anyStreamFlaggedToRecord() {
    static_assert(kRecorderStreams == 4);
    return (gRecChannel[0].recording | gRecChannel[1].recording | gRecChannel[2].recording |
            gRecChannel[3].recording) != 0;
}
void recorderWrite(const void* bytes, int32_t count);
bool recorderRead(int stream, void* dst, int32_t count);
bool allocRecorderStream(int32_t size, int stream, bool recording);
void freeRecorderStream(int stream);
void freeAllRecorderStreams();
void resumeRecording(int stream);
void pauseRecording(int stream);
void setRecorderPositions(int stream, int32_t write, int32_t read);
// Takes over a buffer already allocated from the pool (a load); the stream becomes allocated with
// the given positions and recording flag.
void adoptRecorderBuffer(int stream, uint8_t* buffer, int32_t capacity, int32_t write, int32_t read,
                         bool recording);

// Recording. Each writes its event on every allocated stream that records.
void recordPaneText(int16_t pane, int16_t x, int16_t y, int16_t ink, const char* text);
void recordShot(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t exact, int16_t impact, int16_t weapon,
                int16_t impactSound);
void recordUnit(int16_t unit);
void recordMapObject(int32_t k);
void recordLeader(int16_t unit);
void recordScreenUpdate(int16_t value);
void recordViewOrigin(int16_t x, int16_t y);
void recordPaneClear(int16_t pane, int16_t colour);
void recordPause(int32_t ms);
void recordLookAt(int16_t object);
void recordSound(int16_t effect);

void startRecording(int stream);
// Notes the multimedia clock as the time mark of the turn being recorded (the computer turn marks
// the moment its set-up display is up); nothing is written to the streams.
void markRecorderTime();
uint32_t recorderTimeMark();
void recordSnapshot();
void clearAllUnits();
int32_t replayEvents(int stream, int32_t maxEvents);
bool replayOneEvent(int stream);
// The orders phase's playback of the other side's last turn: the present state is kept on stream 2,
// the other side's stream is played, then the present state is played back.
bool replayLastTurn(int ownSide);
// Offered when the recorder exists and the other side's stream holds at least one byte.
bool replayAvailable(int ownSide);

// What playback needs of the screens above the state library; the defaults do nothing.
struct RecorderHooks {
    void (*drawPaneText)(int pane, int x, int y, int ink, const char* text);
    void (*animateShot)(int x0, int y0, int x1, int y1, int exact, int impact, int weapon);
    void (*centreMapView)(int x, int y);
    void (*redrawMap)();
    void (*clearPane)(int pane, int colour);
    void (*playSoundEffect)(int effect);
    void (*wipeHexOverlay)();
    // The text-draw and frame hooks of the toolkit, installed by setRecorderHooks.
    void (*installDrawHooks)(bool on);
    int16_t* impactSound; // gImpactSound of the shot animation, set before each shot
    int16_t* viewX;       // gViewX, gViewY of the map view
    int16_t* viewY;
};
extern RecorderHooks gRecorderHooks;
void resetRecorderHooks();
// Fills the recorder entries of the state library's hook table (waits and map objects).
void installRecorderStateHooks();
void setRecorderHooks(bool on);
bool recorderHooksInstalled();
// Fills the pane and clears it, recording the clear while the hooks are installed.
void clearPaneRecorded(int pane, int colour);
