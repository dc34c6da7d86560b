#pragma once
// Calls out of the spotting, morale, retreat, assault, experience and end-of-turn rules.
//
// TurnHooks: into the libraries above the rules (computer player, battle screens, front end,
// campaign, map display, turn recorder). Those fill the table at start-up; the defaults do nothing
// harmful, so the rules run alone in tests and tools.
//
// TurnRuleCalls: into the neighbouring rules (movement, fire, indirect fire). The defaults are small
// stand-ins, so these rules link alone; linkTurnRules() (called once at start-up by the programs
// that link every rule) puts the real rules in. Tests replace entries to watch the calls.
#include <cstdint>

#include "rules/fire_state.h" // isUnitIndex and the fire-action bytes

struct TurnHooks {
    // Computer player.
    int16_t (*enemyRangeOf)(int16_t unit); // default: computed; 999 none
    int16_t (*scoreUnitsNearUnit)(int16_t observer, int16_t unit, uint8_t mode);
    void (*askComputerBombardOnHex)(int16_t x, int16_t y, int16_t chance, uint8_t side);
    // Battle screens and player orders.
    void (*serviceTurnHotkeys)();
    void (*requestOrdersRedraw)();
    // Front end and campaign.
    void (*reportExperienceGain)(int16_t unit);
    int16_t (*campaignDifficulty)(); // default: gScenario.campDifficulty
    // Screen layout and map display.
    void (*layoutScreen)();
    void (*closeButtonList)();
    void (*drawTiledBackground)();
    void (*fillScreenPane)(int colour);
    void (*clearShotAnimation)();
    void (*setHexCursorHidden)(bool hidden);
    void (*setCursorHex)(int16_t x, int16_t y);
    void (*centreMapView)(int16_t x, int16_t y);
    void (*keepCursorHexInView)();
    void (*keepHexInsideView)(int16_t x, int16_t y);
    void (*drawMiniMap)();
    void (*setBusyCursor)(bool busy);
    void (*animateShot)(int16_t shape, int16_t fromUnit, int16_t toUnit, int16_t sound);
    void (*playSound)(int16_t n);
    void (*checkPool)();
    // Turn recorder.
    void (*recordEvent)(int16_t kind, int32_t object);
    void (*setRecorderHooks)(int16_t on);
    // Rank titles loaded at start-up (nation row, rank 0..10); default "".
    const char* (*rankTitle)(int16_t nation, int16_t rank);
    // Message pane: text printed in ink 14 after clearing the pane; pause is the message pause.
    // The battle screens install the shell's pane output; the defaults only keep the text.
    void (*message)(const char* text);
    void (*pause)();
};

struct TurnRuleCalls {
    // Movement, engineers, transport and crews.
    int16_t (*moveUnitTowardHex)(int16_t goalX, int16_t goalY, int16_t unit, int16_t tries, int16_t spot,
                                 int16_t insist, int16_t reversing);
    void (*sinkUnitsInDeepWater)();
    void (*clearMines)(int16_t side);
    void (*clearDragonTeeth)(int16_t side);
    void (*clearWire)(int16_t side);
    int16_t (*unloadPassengers)(int16_t carrier, int16_t spotAfter, int16_t blast, int16_t blastArg,
                                int16_t attacker);
    int16_t (*bailOutCrew)(int16_t vehicle, int16_t forced, int16_t suppression);
    int16_t (*remanVehicle)(int16_t vehicle, int16_t crew, int16_t maxRange);
    void (*clearUndoMove)(); // the last move may no longer be undone
    // Fire, damage and destruction.
    int16_t (*rangeBetweenUnits)(int16_t a, int16_t b);
    int16_t (*fireAtTarget)(int16_t unit, int16_t shots);
    int16_t (*triggerReactionFire)(int32_t reactor, int32_t target);
    void (*destroyUnit)(int16_t unit, int16_t killPassengers, int16_t killer);
    void (*placeEffectMarker)(int16_t unit, int16_t picture, int16_t variants);
    int16_t (*weaponShotsAvailable)(int16_t unit, int16_t slot, uint8_t ignoreMovement);
    void (*countShotsFired)(int16_t unit, int16_t slot, uint8_t shots, uint8_t counts);
    int16_t (*roundsLeft)(int16_t unit, int16_t slot, int16_t type);
    void (*spendRound)(int16_t unit, int16_t slot, int16_t type);
    void (*rollCrewBailOut)(int16_t vehicle, int16_t warhead);
    int16_t (*chooseRetreatDirection)(int16_t unit); // 0..5, 99 none
    void (*spreadLossSuppression)(int16_t unit);
    bool (*unlimitedAmmo)();         // fire actions spend no rounds
    bool (*airAttackActive)();       // an air attack run is under way
    bool (*missileFlightSpotting)(); // the pass runs during a long missile flight
    int16_t (*lastShotRange)();
    // Indirect fire, smoke and air missions.
    void (*decaySmoke)();
    void (*landBombardments)(int16_t side);
    void (*counterBatteryFire)(int16_t side);
    void (*applyLandingCasualties)(int16_t side);
    void (*flyGliderLanding)(int16_t unit);
    void (*flyParachuteDrop)(int16_t unit);
    void (*fireScreeningSmoke)(int16_t unit, int16_t enemy);
    void (*fireSmokeDischargers)(int16_t unit);
    void (*addSmokeToHex)(int16_t x, int16_t y, int16_t amount);
    void (*impactShellOnHex)(int16_t x, int16_t y, int16_t weapon, int16_t heavy);
};

extern TurnHooks gTurnHooks;
extern TurnRuleCalls gTurnRules;

// Puts every entry of both tables back to its default.
void resetTurnHooks();
// Fills TurnRuleCalls with the neighbouring rules of this library (the program's start-up).
void linkTurnRules();

// Prints a rule message into the message pane (bounded; names go as arguments), with or without
// the message pause. The last text is kept for tests.
void turnMessage(bool pause, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
const char* lastTurnMessage();

// The computed defaults, for callers that want them directly.
int16_t defaultNearestEnemyRange(int16_t unit);
int16_t defaultRangeBetweenUnits(int16_t a, int16_t b);
// Shows or hides a unit's map object with its nation-flag and foxhole markers, recording them.
void showUnitObject(int16_t unit, bool shown);

// Small checks shared by these rules.
bool isOnMap(int16_t unit); // the unit's map object stands on a hex
// The unit's hex, or its carrier's when it is carried and has none of its own; false when none.
bool unitHexOf(int16_t unit, int16_t* x, int16_t* y);
// The rank title of a leader ("" when the table has none).
const char* leaderRankTitle(int16_t leader);
