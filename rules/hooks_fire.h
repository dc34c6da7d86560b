#pragma once
// Calls from the fire rules up into higher layers: the computer player, the map display and its
// animations, and the turn recorder. The higher libraries fill the table at start-up; the defaults
// do nothing, so the rules run alone in tests.
#include <cstdint>

struct FireHooks {
    // Computer player: lets the computer-controlled opponent of `side` answer a unit that showed
    // itself on the hex with artillery.
    void (*askComputerBombardOnHex)(int16_t x, int16_t y, int16_t chance, uint8_t side);

    // Map display. A negative x0 or y0 means (-shooter, -target) unit indexes instead of hexes.
    void (*animateShot)(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t exact, int16_t impactCode,
                        int16_t weapon);
    void (*setCursorHex)(int16_t x, int16_t y);
    void (*keepCursorHexInView)();
    void (*keepCursorHexInsideView)();
    void (*centreMapView)(int16_t x, int16_t y, int16_t present, int16_t side);
    void (*drawMiniMap)(int16_t side, int16_t present);
    void (*placeUnitAndWait)(int16_t unit, int16_t x, int16_t y); // default: placeMapObject
    int16_t (*displaySide)();                                     // gDisplaySide
    int16_t (*activeSide)();                                      // gActiveSide
    int16_t (*rangeUnits)(); // 0 yards, 1 metres, else hexes (the settings' range code)

    // Turn recorder.
    void (*setRecorderHooks)(int16_t on);
    void (*recordUnit)(int16_t unit);      // unit event (3)
    void (*recordMapObject)(int32_t k);    // map object event (4)
    void (*recordEffectMarker)(int16_t u); // map object event 11
    void (*recordSound)(int16_t n);        // sound event (13)
    void (*clearPaneRecorded)(int16_t pane, int16_t colour);
};

extern FireHooks gFireHooks;

// Puts every hook back to its default.
void resetFireHooks();
