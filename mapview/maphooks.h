#pragma once
// Calls from the map display up into the libraries above it (turn recorder, battle screens,
// scenario editor, end of turn). Those fill the entries at start-up; the defaults do nothing
// harmful, so the map draws on its own in tests and tools.
#include <cstdint>

struct MapHooks {
    // Turn recorder: a view-origin event before each redraw, a shot event (event 2, seven values).
    bool (*recorderOn)();
    void (*recordViewOrigin)();
    void (*recordShot)(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t exact, int16_t impactCode,
                       int16_t weapon);
    // Scenario editor: every map object is drawn while it runs.
    bool (*editorMode)();
    // An air delivery or an end-of-turn air mission is flying.
    bool (*airDeliveryActive)();
};

extern MapHooks gMapHooks;
void resetMapHooks();
