#pragma once
// Calls out of the blast, smoke, indirect-fire, counter-battery, air and impact rules.
//
// IndirectHooks: into the libraries above the rules (computer player, battle screens, map display,
// message pane, sounds). Those fill the table at start-up; the defaults forward to the fire rules'
// display hooks and to the shell's message pane, so the programs need fill only what is new here.
//
// IndirectRuleCalls: into the neighbouring rules. The defaults are the real rules of this library;
// tests replace entries to watch or steer the calls.
#include <cstdint>
#include <string>

struct IndirectHooks {
    // Computer player.
    int16_t (*scoreUnitsNearUnit)(int16_t observer, int16_t unit, uint8_t mode); // default: computed
    // Both scores of scoreUnitsNearUnit at once: mode 1 into own, mode 0 into foes. Default: computed
    // in one walk over the units.
    void (*scoreOwnAndFoesNearUnit)(int16_t observer, int16_t unit, int16_t* own, int16_t* foes);
    void (*chooseAirEntryExit)(int16_t unit); // default: nothing
    bool (*unitHasArmWeapon)(int16_t unit);   // default: computed
    // Battle screens.
    void (*serviceTurnHotkeys)();
    void (*layoutScreen)();
    bool (*editorMode)();              // the scenario or map editor runs the rules
    int16_t (*activeSide)();           // gActiveSide
    void (*setViewSide)(int16_t side); // the side whose view of the map is drawn
    // Map display. animateShot as the fire rules' hook; a negative x0 names units.
    void (*animateShot)(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t exact, int16_t impactCode,
                        int16_t weapon);
    // An impact picture on the view centre of hex (x, y): n sprites spread over radius hexes, silent.
    void (*animateImpact)(int16_t x, int16_t y, int16_t code, int16_t n, int16_t spread);
    void (*stopAllSprites)();
    void (*runSpritesToEnd)(); // resets and resumes the clock, runs until no sprite is active
    void (*drawHexCircle)(int16_t x, int16_t y, int16_t radius, int16_t colour);
    void (*showSmokeLayer)(); // switches the smoke layer of the map on
    void (*setCursorHex)(int16_t x, int16_t y);
    void (*keepCursorHexInView)();
    void (*keepHexInsideView)(int16_t x, int16_t y);
    void (*centreMapView)(int16_t x, int16_t y, int16_t present, int16_t side);
    void (*drawMiniMap)(int16_t side, int16_t present);
    void (*drawActionMenuFrame)(int16_t frame);
    void (*clearScreenPane)(); // the whole-screen pane, recorded
    void (*updatePane)(int16_t pane);
    void (*placeUnitAndWait)(int16_t unit, int16_t x, int16_t y);
    void (*setHexCursorHidden)(bool hidden);
    void (*setUnitMapIcons)(int16_t unit);
    void (*redrawFlagMarkers)();
    // Message pane, sounds, waits.
    void (*clearMessagePane)();
    void (*printAt)(int16_t x, int16_t y, int16_t ink, const char* text);
    void (*updateScreen)();
    void (*pause)();              // the message pause
    void (*playSound)(int16_t n); // played and recorded
    void (*wait)(int32_t ms);
    const char* (*nationName)(int16_t nation); // default ""
    // Turn recorder.
    void (*recordUnit)(int16_t unit);
};

struct IndirectRuleCalls {
    int16_t (*fireAtTarget)(int16_t unit, int16_t shots);
    void (*destroyUnit)(int16_t unit, int16_t killPassengers, int16_t killer);
    void (*placeEffectMarker)(int16_t unit, int16_t picture, int16_t variants);
    void (*resolveArmourHit)(int16_t target, int16_t weapon, int16_t range, int16_t ammo, int16_t firer,
                             int16_t hitRoll);
    void (*applySoftTargetHit)(int16_t target, int16_t kill, int16_t warhead, int16_t chance, int16_t firer);
    int16_t (*unloadPassengers)(int16_t carrier, int16_t spotAfter, int16_t blast, int16_t blastArg,
                                int16_t attacker);
    void (*updateUnitSpotting)(int16_t unit, int16_t mode, int16_t routedObserve);
    int16_t (*lineOfSightRange)(int16_t observer, int16_t target, int16_t ty);
    void (*takeEvasiveAction)(int16_t unit);
    void (*enterMinefield)(int16_t x, int16_t y, int16_t unit);
    void (*crossWire)(int16_t base, int16_t unit);
    int16_t (*updateUnitIcon)(int16_t unit);
    void (*awardShotExperience)(int16_t unit);
    void (*awardHitExperience)(int16_t unit);
    void (*countShotsFired)(int16_t unit, int16_t slot, uint8_t shots, uint8_t counts);
    void (*spendRound)(int16_t unit, int16_t slot, int16_t type);
    int16_t (*shotsPerTurn)(int16_t unit);
    void (*addSuppression)(int16_t unit, int16_t n);
    void (*suppressReadyUnit)(int16_t unit, int16_t n);
};

// While one lives, the default scoreOwnAndFoesNearUnit and scoreUnitsNearUnit answer from one list
// of the units they count (built at the first call, again for an observer of the other side)
// instead of a walk over every unit each call. Open one only around a loop that, between its
// calls, changes no unit's inUse, class, owner, status, hex or carrier (the computer's target
// searches, which ask for many targets with nothing changing in between).
class NearUnitsBatch {
  public:
    NearUnitsBatch();
    ~NearUnitsBatch();
    NearUnitsBatch(const NearUnitsBatch&) = delete;
    NearUnitsBatch& operator=(const NearUnitsBatch&) = delete;
};
// Test check: every answer from a batch list is counted, and with the check on it is also worked out
// by the full walk and counted again where the two differ.
struct NearBatchCheck {
    bool on = false;
    int64_t answers = 0, misses = 0;
};
extern NearBatchCheck gNearBatchCheck;

extern IndirectHooks gIndirectHooks;
extern IndirectRuleCalls gIndirectRules;

// Puts every entry of both tables back to its default.
void resetIndirectHooks();

// A rule message: printed at (x, y) of the message pane in the given ink (bounded; names go as
// arguments). Every text is also kept in a log for tests.
void indirectPrint(int16_t x, int16_t y, int16_t ink, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
const std::string& indirectMessageLog(); // every text since the last clear, one per line, as it stands now
void clearIndirectMessageLog();
