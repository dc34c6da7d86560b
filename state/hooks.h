#pragma once
// Calls from the state library into higher layers (system layer, toolkit, recorder, front end,
// battle screens). The higher libraries fill the table at start-up; the defaults do nothing, so
// the state library runs alone in tests.
#include <cstdint>

struct StateHooks {
    // System layer and toolkit, used by the waits.
    void (*serviceMessages)(); // one pass of the window-message service
    void (*pollButtons)();     // one poll of the current button list
    void (*presentBackBuffer)();
    void (*clearInput)();   // clears the last key and the mouse click flags
    bool (*inputArrived)(); // a key or a mouse click since clearInput
    void (*consumeKey)();   // drops the key that ended a wait
    // Turn recorder.
    void (*recordDelay)(int32_t ms);
    void (*recordMapObject)(int32_t k);
    // Battle screens, transport rules, front end.
    void (*redrawFlagMarkers)();
    void (*liftOrLandHelicopter)(int16_t unit, int16_t takeOff);
    int16_t (*createLeaderForUnit)(int16_t side, int16_t kind, int16_t mode, int16_t unit);
    void (*announceLeaderChange)(int16_t leader, int16_t formation, int16_t unit, int16_t reason);
    bool (*missionsBeingResolved)(); // the other side's missions are landing now
    // Messages of the state library (file errors); goes to the screen's message output.
    void (*showMessage)(const char* text);
    // Memory pool shortage: asks the block cache to drop its least recently used block.
    bool (*dropCachedBlock)();
    // System computer-name query (its answer is discarded).
    void (*queryComputerName)(char* buf, uint32_t size);
};

extern StateHooks gStateHooks;

// Puts every hook back to its default.
void resetStateHooks();
// Last text passed to showMessage (kept also when a hook is installed); tests read it.
const char* lastStateMessage();
// Forgets the last message, so that a caller can tell whether a call said anything.
void clearLastStateMessage();
// Formats and sends a message through the hook (bounded; texts from files go as arguments).
void stateMessage(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
