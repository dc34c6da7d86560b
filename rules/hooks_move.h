#pragma once
// Calls out of the movement, obstacle, transport, reinforcement and icon rules into the libraries
// above the rules (computer player, battle screens, map view, front end) and into the blast and
// smoke rules. The owners fill the table at start-up; the defaults do nothing harmful, so the rules
// run alone in tests and tools.
#include <cstdint>

struct MoveHooks {
    // Computer player: its artillery may answer a unit that showed itself on the hex.
    void (*askComputerBombardOnHex)(int16_t x, int16_t y, int16_t chance, uint8_t side);

    // Front end: fills an allocated record from the side's order-of-battle unit (default: binds
    // the unit type when the battle's tables hold it). False when the unit could not be made.
    bool (*createUnitFromOob)(int16_t unit, int16_t oobIndex, int16_t side, int16_t flag);

    // Battle screens and map view.
    int16_t (*activeSide)(); // gActiveSide (default 0)
    bool (*editorMode)();    // gEditorMode: the scenario editor plays the battle screens
    void (*centreMapOnUnit)(int16_t unit);
    void (*centreMapView)(int16_t x, int16_t y);
    void (*setCursorHex)(int16_t x, int16_t y);
    void (*keepCursorHexInView)();
    void (*placeUnitAndWait)(int16_t unit, int16_t x, int16_t y); // default: placeMapObject
    void (*setBusyCursor)(bool busy);
    void (*wipeHexOverlay)();                       // default: every overlay byte 0
    int16_t (*findUnitAtHex)(int16_t x, int16_t y); // default: computed
    void (*showAuxiliaryRefusal)(int16_t code);
    void (*showUnitErrorLine)(int16_t unit, const char* text);  // default: a message with its pause
    int16_t (*nationPictureFrame)(int16_t nation);              // frame of a nation in picture set 3
    void (*playAnimation)(int16_t shape, int16_t x, int16_t y); // impact or blast picture on a hex
    void (*redrawMap)();
    // The load menu's map: a click on the map picks a hex (true), the mini-map recentres it
    // (true when it took the click), the view scrolls by keys and edges.
    bool (*pickHexUnderMouse)(int16_t* x, int16_t* y);
    bool (*handleMiniMapClick)();
    void (*scrollMap)();
    void (*drawMap)();

    // Blast, smoke and terrain damage.
    void (*damageTerrain)(int16_t x, int16_t y, int16_t blast);  // default: marks the hex damaged
    void (*addSmokeToHex)(int16_t x, int16_t y, int16_t amount); // default: the smoke byte, max 100

    // Sound effects (also recorded for the turn recorder by the owner).
    void (*playSound)(int16_t n); // default: the shell's sound effect

    // Message pane: cleared, the text in ink 14, screen updated.
    void (*message)(const char* text);
    void (*pause)(); // the message pause
};

// Calls into the neighbouring rules (destruction, suppression, spotting, soft-target damage). The
// defaults are the real rules; tests replace entries to watch or steer the calls.
struct MoveRuleCalls {
    void (*destroyUnit)(int16_t unit, int16_t killPassengers, int16_t killer);
    void (*placeEffectMarker)(int16_t unit, int16_t picture, int16_t variants);
    void (*addSuppression)(int16_t unit, int16_t n);
    void (*spreadLossSuppression)(int16_t unit);
    void (*updateUnitSpotting)(int16_t unit, int16_t mode, int16_t routedObserve);
    void (*applySoftTargetHit)(int16_t target, int16_t kill, int16_t warhead, int16_t chance, int16_t firer);
};

extern MoveHooks gMoveHooks;
extern MoveRuleCalls gMoveRules;

// Puts every entry of both tables back to its default.
void resetMoveHooks();

// A rule message (bounded; names go as arguments), optionally followed by the message pause. The
// last text and a log of all texts are kept for tests.
void moveMessage(bool pause, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Keeps a text that a rule printed itself in the log, without printing it again.
void logMoveMessage(const char* text);
const char* lastMoveMessage();
const char* moveMessageLog(); // every message since the last clear, one per line
void clearMoveMessageLog();
