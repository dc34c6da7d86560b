/*
 * Appends the events of a turn to byte streams in memory and plays them back later. A record call
 * writes a 4-byte type and then its fields, without gaps, to the allocated streams whose recording
 * flag is set. The stream holds no event lengths, so playOne must read the same fields in the same
 * order and sizes. Playback puts units, map objects and leaders into the live tables once they
 * pass their checks, and shows texts, shots and pane clears through gRecorderHooks. gReplayRunning
 * silences the record calls meanwhile. startRecording begins with a snapshot, so a playback can
 * start from cleared tables.
 */
#include "state/recorder.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/clock.h"
#include "shell/pool.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/save_validate.h"
#include "state/state.h"

RecorderStream gRecChannel[kRecorderStreams];
uint8_t* gRecBuffer[kRecorderStreams];
uint8_t gReplayRunning;

namespace {
bool sAvailable = false;
bool sHooksOn = false;

void noText(int, int, int, int, const char*) {}
void noShot(int, int, int, int, int, int, int) {}
void noXY(int, int) {}
void noVoid() {}
void noSound(int) {}
void noInstall(bool) {}

// The entries follow the field order of RecorderHooks. The functions are called without a test, so
// each needs a stub here; the three pointers at the end may be null and are tested before use.
constexpr RecorderHooks kDefaultHooks = {noText, noShot,    noXY,    noVoid,  noXY,   noSound,
                                         noVoid, noInstall, nullptr, nullptr, nullptr};

bool validStream(int s) {
    return s >= 0 && s < kRecorderStreams;
}

// Both are tested because the descriptors are saved while the buffers are kept apart from them:
// the flag alone does not prove that there is memory behind it.
bool isAllocated(int s) {
    return validStream(s) && gRecChannel[s].allocated && gRecBuffer[s];
}

// Little pieces of an event, written in order on every recording stream.
void put16(int16_t v) {
    recorderWrite(&v, 2);
}
void put32(int32_t v) {
    recorderWrite(&v, 4);
}
void putType(RecorderEventType t) {
    put32(t);
}

bool recordingNow() {
    return !gReplayRunning && isAnyStreamRecording();
}

// Playback reads stop at the write position: a piece cut off by a full stream ends the playback.
bool take(int s, void* dst, int32_t n) {
    // With writePos 100 and readPos 97 a 2-byte read passes, but a 4-byte read fails (97 > 96) and
    // leaves readPos where it is.
    RecorderStream& r = gRecChannel[s];
    if (n < 0 || r.readPos < 0 || r.readPos > r.writePos - n) return false;
    return recorderRead(s, dst, n);
}
bool take16(int s, int16_t* v) {
    return take(s, v, 2);
}

bool onMapArrays(int x, int y) {
    return x >= 0 && x < tqz::kMapCols && y >= 0 && y < tqz::kMapRows;
}

void centreOnObject(int32_t k) {
    if (k < 0 || k >= tqz::kMaxLoc) return;
    const LocRec& l = gLoc[k];
    if (onMapArrays(l.x, l.y)) gRecorderHooks.centreMapView(l.x, l.y);
}

// Returns false when an event is cut short, of unknown type or out of range. The start of the next
// event is then unknown, so replayOneEvent gives up the rest of the stream. A readable event with
// nothing to show still returns true.
bool playOne(int s) {
    int32_t type = 0;
    if (!take(s, &type, 4)) return false;
    switch (type) {
    case kRecPaneText: {
        int16_t pane, x, y, ink, len;
        if (!take16(s, &pane) || !take16(s, &x) || !take16(s, &y) || !take16(s, &ink) || !take16(s, &len))
            return false;
        if (len < 0) return false; // a damaged stream, never a real text
        char text[kRecorderTextMax];
        uint8_t skip[256];
        // One byte is left for the closing zero. The remainder is read only to bring readPos to
        // the next event: of 500 bytes, 119 are kept and 381 skipped, as 256 and then 125.
        int32_t kept = len < kRecorderTextMax - 1 ? len : kRecorderTextMax - 1;
        if (!take(s, text, kept)) return false;
        text[kept] = 0;
        for (int32_t rest = len - kept; rest > 0;) {
            int32_t n = rest < 256 ? rest : 256;
            if (!take(s, skip, n)) return false;
            rest -= n;
        }
        if (pane < 0 || pane >= 30) return false;
        gRecorderHooks.drawPaneText(pane, x, y, ink & 0xFF, text);
        return true;
    }
    case kRecShot: {
        int16_t x0, y0, x1, y1, impact, weapon, sound;
        uint8_t exact;
        if (!take16(s, &x0) || !take16(s, &y0) || !take16(s, &x1) || !take16(s, &y1) || !take(s, &exact, 1) ||
            !take16(s, &impact) || !take16(s, &weapon) || !take16(s, &sound))
            return false;
        if (gRecorderHooks.impactSound) *gRecorderHooks.impactSound = sound;
        // A negative start coordinate means that the target is a map object: the size of y0 is its
        // index, and its present position replaces the recorded x1, y1. With y0 = -57 the shot
        // goes to where gLoc[57] is now.
        if (x0 < 0 || y0 < 0) {
            int32_t k = std::abs(static_cast<int32_t>(y0));
            if (k >= tqz::kMaxLoc) return false;
            x1 = gLoc[k].x;
            y1 = gLoc[k].y;
        }
        if (!onMapArrays(x1, y1)) return true; // the target left the map: nothing to show
        gRecorderHooks.centreMapView(x1, y1);
        gRecorderHooks.animateShot(x0, y0, x1, y1, exact, impact, weapon);
        return true;
    }
    case kRecUnit: {
        int16_t u;
        UnitRec rec;
        if (!take16(s, &u) || u < 0 || u >= tqz::kMaxUnits) return false;
        if (!take(s, &rec, sizeof rec)) return false;
        // Streams can come from a loaded game, so the record is checked before it replaces the
        // live one; a refused record leaves gUnit as it was.
        if (!validUnitRecord(rec, nullptr)) return false;
        gUnit[u] = rec;
        countUnits(-1);
        bindUnitWeapons(u);
        countUnits(-1);
        return true;
    }
    case kRecMapObject: {
        int16_t k;
        LocRec rec;
        if (!take16(s, &k) || k < 0 || k >= tqz::kMaxLoc) return false;
        if (!take(s, &rec, sizeof rec)) return false;
        if (!validLocRecord(rec, nullptr)) return false;
        gLoc[k] = rec;
        return true;
    }
    case kRecLeader: {
        int16_t u;
        LeaderRec rec;
        if (!take16(s, &u) || u < 0 || u >= tqz::kMaxUnits) return false;
        if (!take(s, &rec, sizeof rec)) return false;
        if (!validLeaderRecord(rec, nullptr)) return false;
        gLeader[u] = rec;
        return true;
    }
    case kRecScreenUpdate: {
        // The value has no effect in playback but must be read, or its two bytes would be taken
        // for the start of the next type.
        int16_t v;
        return take16(s, &v);
    }
    case kRecViewOrigin: {
        int16_t x, y;
        if (!take16(s, &x) || !take16(s, &y)) return false;
        if (gRecorderHooks.viewX) *gRecorderHooks.viewX = x;
        if (gRecorderHooks.viewY) *gRecorderHooks.viewY = y;
        gRecorderHooks.redrawMap();
        return true;
    }
    case kRecPaneClear: {
        int16_t pane, colour;
        if (!take16(s, &pane) || !take16(s, &colour)) return false;
        if (pane < 0 || pane >= 30) return false;
        gRecorderHooks.clearPane(pane, colour & 0xFF);
        return true;
    }
    case kRecPause: {
        int32_t ms;
        if (!take(s, &ms, 4)) return false;
        // One wait lasts a minute at most, so a damaged length cannot hold up the game for long;
        // zero and negative lengths pass at once.
        if (ms > 0) waitMilliseconds(ms < 60000 ? ms : 60000);
        return true;
    }
    case kRecLookAt: {
        int16_t k;
        if (!take16(s, &k) || k < 0 || k >= tqz::kMaxLoc) return false;
        centreOnObject(k);
        return true;
    }
    case kRecSound: {
        int16_t effect;
        if (!take16(s, &effect)) return false;
        gRecorderHooks.playSoundEffect(effect);
        return true;
    }
    default:
        return false;
    }
}
} // namespace

RecorderHooks gRecorderHooks = kDefaultHooks;

void resetRecorderHooks() {
    gRecorderHooks = kDefaultHooks;
}

void setRecorderAvailable(bool on) {
    sAvailable = on;
}

bool recorderAvailable() {
    return sAvailable;
}

bool isAnyStreamRecording() {
    for (int s = 0; s < kRecorderStreams; ++s)
        if (isAllocated(s) && gRecChannel[s].recording) return true;
    return false;
}

void recorderWrite(const void* bytes, int32_t count) {
    if (count <= 0) return;
    for (int s = 0; s < kRecorderStreams; ++s) {
        RecorderStream& r = gRecChannel[s];
        if (!isAllocated(s) || !r.recording) continue;
        // The last byte of the buffer stays free, so a write leaves writePos below capacity, as
        // validateSavedState demands. With 6,000,000 bytes a 4-byte piece is still written at
        // 5,999,995 but not at 5,999,996.
        if (r.writePos < 0 || r.writePos > r.capacity - count - 1) continue; // full: skip the piece
        std::memcpy(gRecBuffer[s] + r.writePos, bytes, static_cast<size_t>(count));
        r.writePos += count;
    }
}

// The limit here is the capacity only; take tests against writePos first, so that playback does
// not run on into bytes that were not recorded.
bool recorderRead(int stream, void* dst, int32_t count) {
    if (!isAllocated(stream) || count < 0) return false;
    RecorderStream& r = gRecChannel[stream];
    if (r.readPos < 0 || r.readPos > r.capacity - count - 1) return false;
    std::memcpy(dst, gRecBuffer[stream] + r.readPos, static_cast<size_t>(count));
    r.readPos += count;
    return true;
}

// A stream already allocated is kept as it is: size and recording are ignored and the positions
// stay. A caller that needs a fresh start sets them itself, as startRecording does.
bool allocRecorderStream(int32_t size, int stream, bool recording) {
    if (!validStream(stream)) return false;
    if (isAllocated(stream)) return true;
    if (size <= 0) return false;
    auto* buf = static_cast<uint8_t*>(poolAllocZeroed(size, 1));
    if (!buf) return false;
    adoptRecorderBuffer(stream, buf, size, 0, 0, recording);
    return true;
}

// The former buffer goes back to the pool first, so buffer must not be the one the stream already
// holds. The stream then owns it until freeRecorderStream. A null buffer leaves the stream
// unallocated.
void adoptRecorderBuffer(int stream, uint8_t* buffer, int32_t capacity, int32_t write, int32_t read,
                         bool recording) {
    if (!validStream(stream)) return;
    freeRecorderStream(stream);
    RecorderStream& r = gRecChannel[stream];
    gRecBuffer[stream] = buffer;
    r.capacity = capacity;
    r.writePos = write;
    r.readPos = read;
    r.bufferRef = 0;
    r.recording = recording ? 1 : 0;
    r.allocated = buffer ? 1 : 0;
}

// The positions and the recording flag keep their values; clearing allocated is what takes the
// stream out of use. A second call finds a null buffer and frees nothing.
void freeRecorderStream(int stream) {
    if (!validStream(stream)) return;
    if (gRecBuffer[stream]) poolFree(gRecBuffer[stream]);
    gRecBuffer[stream] = nullptr;
    gRecChannel[stream].allocated = 0;
    gRecChannel[stream].bufferRef = 0;
}

void freeAllRecorderStreams() {
    for (int s = 0; s < kRecorderStreams; ++s)
        freeRecorderStream(s);
}

void resumeRecording(int stream) {
    if (isAllocated(stream)) gRecChannel[stream].recording = 1;
}

void pauseRecording(int stream) {
    if (isAllocated(stream)) gRecChannel[stream].recording = 0;
}

// A negative value leaves that position alone, so (stream, -1, 0) rewinds playback and keeps the
// recorded bytes.
void setRecorderPositions(int stream, int32_t write, int32_t read) {
    if (!isAllocated(stream)) return;
    RecorderStream& r = gRecChannel[stream];
    if (write >= 0) r.writePos = write < r.capacity ? write : r.capacity;
    if (read >= 0) r.readPos = read < r.capacity ? read : r.capacity;
}

// ---- Events ----

void recordPaneText(int16_t pane, int16_t x, int16_t y, int16_t ink, const char* text) {
    if (!recordingNow()) return;
    size_t n = text ? std::strlen(text) : 0;
    // The length is stored as a signed 16-bit value, so a longer text is cut to fit. A null text
    // counts as empty.
    if (n > 32767) n = 32767;
    putType(kRecPaneText);
    put16(pane);
    put16(x);
    put16(y);
    put16(ink);
    put16(static_cast<int16_t>(n));
    recorderWrite(text, static_cast<int32_t>(n));
}

void recordShot(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t exact, int16_t impact, int16_t weapon,
                int16_t impactSound) {
    if (!recordingNow()) return;
    putType(kRecShot);
    put16(x0);
    put16(y0);
    put16(x1);
    put16(y1);
    recorderWrite(&exact, 1);
    put16(impact);
    put16(weapon);
    put16(impactSound);
}

void recordUnit(int16_t unit) {
    if (!recordingNow()) return;
    putType(kRecUnit);
    put16(unit);
    // An index outside the table is written without a record; playback refuses the index before it
    // would read one.
    if (unit >= 0 && unit < tqz::kMaxUnits) recorderWrite(&gUnit[unit], sizeof(UnitRec));
}

void recordMapObject(int32_t k) {
    if (!recordingNow()) return;
    putType(kRecMapObject);
    put16(static_cast<int16_t>(k));
    if (k >= 0 && k < tqz::kMaxLoc) recorderWrite(&gLoc[k], sizeof(LocRec));
}

void recordLeader(int16_t unit) {
    if (!recordingNow()) return;
    putType(kRecLeader);
    put16(unit);
    if (unit >= 0 && unit < tqz::kMaxUnits) recorderWrite(&gLeader[unit], sizeof(LeaderRec));
}

void recordScreenUpdate(int16_t value) {
    if (!recordingNow()) return;
    putType(kRecScreenUpdate);
    put16(value);
}

void recordViewOrigin(int16_t x, int16_t y) {
    if (!recordingNow()) return;
    putType(kRecViewOrigin);
    put16(x);
    put16(y);
}

void recordPaneClear(int16_t pane, int16_t colour) {
    if (!recordingNow()) return;
    putType(kRecPaneClear);
    put16(pane);
    put16(colour);
}

void recordPause(int32_t ms) {
    if (!recordingNow()) return;
    putType(kRecPause);
    put32(ms);
}

void recordLookAt(int16_t object) {
    if (!recordingNow()) return;
    putType(kRecLookAt);
    put16(object);
}

void recordSound(int16_t effect) {
    if (!recordingNow()) return;
    putType(kRecSound);
    put16(effect);
}

// ---- Turns and playback ----

void startRecording(int stream) {
    // A repeated call for the side already being recorded does nothing, so the events of its turn
    // so far are kept.
    if (!sAvailable || !validStream(stream) || stream == gScenario.recordingSide) return;
    if (!allocRecorderStream(kRecorderStreamSize, stream, false)) return;
    gRecChannel[stream].writePos = 0;
    gRecChannel[stream].readPos = 0;
    // Must be set before recordSnapshot, whose events go only to recording streams.
    gRecChannel[stream].recording = 1;
    recordSnapshot();
    gScenario.recordingSide = static_cast<int16_t>(stream);
}

namespace {
uint32_t sTimeMark = 0;
} // namespace

void markRecorderTime() {
    sTimeMark = winTimeGetTime();
}

uint32_t recorderTimeMark() {
    return sTimeMark;
}

// Writes the state as ordinary unit, object and leader events, so playback needs no other way to
// restore it.
void recordSnapshot() {
    for (int16_t u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse) recordUnit(u);
    // Objects on the map without a picture are taken too, so that a playback that cleared the
    // map brings every placed object back.
    for (int32_t k = 0; k < tqz::kMaxLoc; ++k) {
        const LocRec& l = gLoc[k];
        if (l.frame >= 0 || l.frame2 >= 0 || l.x >= 0 || l.y >= 0) recordMapObject(k);
    }
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
        if (gLeader[u].inUse) recordLeader(u);
}

void clearAllUnits() {
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    // Bytes of 0xFF turn the signed fields into -1, which means off the map and no picture, and
    // recordSnapshot leaves such objects out. Zeros would put every object on hex 0, 0.
    std::memset(gLoc, 0xFF, sizeof gLoc);
    std::memset(gLeader, 0, sizeof gLeader);
}

bool replayOneEvent(int stream) {
    if (!isAllocated(stream)) return false;
    if (playOne(stream)) return true;
    // With readPos at the end the loop in replayEvents stops, and a later call does not try the
    // bad event again.
    gRecChannel[stream].readPos = gRecChannel[stream].writePos;
    return false;
}

int32_t replayEvents(int stream, int32_t maxEvents) {
    if (!isAllocated(stream)) return 0;
    // The former value is put back, not 0, so a playback inside another one does not let the outer
    // one record.
    const uint8_t wasRunning = gReplayRunning;
    gReplayRunning = 1;
    int32_t played = 0;
    while (played < maxEvents && gRecChannel[stream].readPos < gRecChannel[stream].writePos) {
        if (!replayOneEvent(stream)) break;
        ++played;
    }
    gReplayRunning = wasRunning;
    return played;
}

bool replayAvailable(int ownSide) {
    const int other = 1 - ownSide;
    return sAvailable && (ownSide == 0 || ownSide == 1) && isAllocated(other) &&
           gRecChannel[other].writePos >= 1;
}

// The order matters. The side streams are paused first, so that the snapshot does not end up in a
// recorded turn; the tables are cleared only once it is taken; stream 2 is played last to bring
// the present back. gReplayRunning must be 0 on entry, or the snapshot would stay empty and the
// clear would lose the state.
bool replayLastTurn(int ownSide) {
    if (ownSide != 0 && ownSide != 1) return false;
    const int other = 1 - ownSide;
    if (!allocRecorderStream(kRecorderStreamSize, 2, false)) return false;
    gRecorderHooks.wipeHexOverlay();
    pauseRecording(0);
    pauseRecording(1);
    setRecorderPositions(other, -1, 0);
    setRecorderPositions(2, -1, 0);
    resumeRecording(2);
    recordSnapshot();
    clearAllUnits();
    pauseRecording(2);
    // The stream size serves as an event limit that is never reached: an event takes at least 4
    // bytes, so 6,000,000 bytes hold at most 1,500,000.
    replayEvents(other, kRecorderStreamSize);
    replayEvents(2, kRecorderStreamSize);
    freeRecorderStream(2);
    resumeRecording(ownSide);
    return true;
}

// ---- Hooks ----

namespace {
void delayHook(int32_t ms) {
    if (sHooksOn) recordPause(ms);
}
} // namespace

void installRecorderStateHooks() {
    // delayHook looks at sHooksOn on each call, so setRecorderHooks can switch the recording of
    // waits without filling this table again. recordMapObject does not depend on that switch.
    gStateHooks.recordDelay = delayHook;
    gStateHooks.recordMapObject = recordMapObject;
}

void setRecorderHooks(bool on) {
    sHooksOn = on;
    gRecorderHooks.installDrawHooks(on);
}

bool recorderHooksInstalled() {
    return sHooksOn;
}

void clearPaneRecorded(int pane, int colour) {
    gRecorderHooks.clearPane(pane, colour);
    // The clear above is done for any pane, but only panes 1 to 9 are recorded: pane 12 would be
    // cleared now and left out of the playback.
    if (sHooksOn && pane >= 1 && pane <= 9)
        recordPaneClear(static_cast<int16_t>(pane), static_cast<int16_t>(colour));
}
