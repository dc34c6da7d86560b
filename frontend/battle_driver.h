#pragma once
// The battle driver: runs one battle from its set-up to its end, phase by phase, saving at each
// hand-over so a battle can be left and resumed. The step reached is gScenario.battlePhase.
#include <array>
#include <cstdint>

// gScenario.battlePhase codes.
enum BattlePhase : uint8_t {
    kPhaseNewBattle = 0,
    kPhaseSide1Deploys = 1,
    kPhaseSide0Deploys = 2,
    kPhaseSide0Turn = 3,
    kPhaseSide1Turn = 4,
    kPhaseOver = 5,
    kPhaseSide1Buys = 6,
    kPhaseLineUp = 7,
    kPhaseEmailOver8 = 8,
    kPhaseEmailOver9 = 9,
    kPhaseSide1DeploysAtOnce = 10,
    kPhaseTournamentStart = 222,
};

// Battle set-up choices that the driver and the set-up screens share.
extern uint8_t gPlayerIsComputer[2]; // the control screens' working copy, player 1 then player 2
extern uint8_t gPurchaseMode;        // 1 each side buys as gCompBuy says, 2 side 0 always by hand
extern uint8_t gCustomMap;           // 1 the players load a map, 0 one is generated
extern uint8_t gLightLevel;          // 5 is noon
extern uint8_t gRulesSwitch;         // a fire and spotting switch only campaign set-ups turn on
extern int16_t gUrbanDensity;        // the battle's urban density (0 in a single battle)

// The least points a computer side 0 buys with, by side 0's mission, and side 1's points as tenths
// of side 0's spending, by side 1's mission.
inline constexpr std::array<int16_t, 4> kComputerMinimumPoints = {300, 300, 150, 150};
inline constexpr std::array<int16_t, 4> kSideOnePointsFactor = {25, 20, 5, 4};

// Air strikes by nation (0..99) and era (0..12): a side draws its strikes below this bound.
extern const int16_t gAirStrikeTable[100][13];
// The era of a year after 1900 (0 before 1939 .. 12 from 1990 on).
int16_t airEra(int16_t year);

// Side 0's points for a new battle (drawn, or the preference), held to 26000 when it defends.
uint16_t sideZeroPoints();
// Side 1's points from side 0's spending and the missions (or the preference); caps gSpent at
// gAllowed first. Worked in 32 bits and held to the field.
uint16_t sideOnePoints();

// Runs the battle held in the game state from the phase it stands at until it ends, the players
// leave it or it is handed over through a save.
void runBattle();
// The end test after each side's part of a turn: true while the battle goes on. May raise the turn
// limit by one and sets gForceBroken.
bool isBattleContinuing();
// The first side whose nation's order of battle file is there but refused (it was said why), or -1.
int16_t sideWithRefusedOob();
// Both sides' orders of battle read again (each refused file says its name and reason); when a side
// would have no units, that is said too, followed by the advice given. False then.
bool forcesReadable(const char* advice);
// Draws each side's air strikes for a new battle into gAirControl.
void allocateAirStrikes();
// Generates the battle map of gScenario.location with the location's preset; the generator
// places the objectives itself, so no second placement follows.
void generateLocationMap();

// The screens and services the driver calls, so that a test can script them. The defaults are the
// game's own; resetBattleDriverCalls puts them back.
struct BattleDriverCalls {
    void (*showBattleSetupScreen)();
    void (*chooseBattleLocation)();
    void (*buildMap)(); // generates the map or lets the players load one, with its objectives
    void (*purchaseBattalionHq)(int16_t side);
    int16_t (*showPurchaseScreen)(int16_t side);
    void (*runComputerPurchase)(int16_t side);
    void (*showBoughtUnits)(int16_t side);
    void (*showSecurityMenu)(int16_t side);
    bool (*runSaveGameList)(bool isEmail); // false: left without saving
    void (*lineUpBothSides)();
    void (*showDeployMenu)(int16_t side);
    void (*deployComputerSide)(int16_t side);
    void (*entrenchSide)(int16_t side);
    void (*openingFire)(); // both sides' opening bombardments and spotter flights
    uint8_t (*showTurnStartMenu)(uint8_t side);
    void (*runComputerTurn)(int16_t side);
    void (*endSideTurn)(int16_t side);
    void (*autoSavePbemGame)(int16_t side, uint8_t force);
    void (*emailSave)(int16_t player); // the e-mail save after a half turn
    void (*scoreBattle)();
    void (*showBattleReport)();
    void (*afterHalfTurn)(int16_t side); // nothing in the game; the battle runner reports from it
};
extern BattleDriverCalls gBattleDriverCalls;
void resetBattleDriverCalls();
