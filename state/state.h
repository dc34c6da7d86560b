#pragma once
// The global state block: every record of a game in fixed-size arrays that live for the whole
// program. Records are linked by 16-bit indexes (-1 = no link) and marked taken by an in-use byte.
// The save container stores most arrays byte for byte, so the field order and widths below are
// also the layout of saved games, scenarios and maps: never reorder or resize a field.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tqz {
constexpr int kMaxUnits = 1000;
constexpr int kMaxUnitsPerSide = 500;
constexpr int kMaxLoc = 32000;
constexpr int kMapCols = 160; // per-hex arrays are allocated for the largest map
constexpr int kMapRows = 200;
constexpr int kHexCount = kMapCols * kMapRows;
constexpr int kMaxForms = 400;
constexpr int kMaxFormsPerSide = 200;
constexpr int kWayPoints = 125;
constexpr int kUnitTypeSlots = 300;
constexpr int kWeaponSlots = 500;
constexpr int kPrefCount = 100;
constexpr int kMapTextCount = 100;
constexpr int kMapTextLen = 64;
constexpr int kObjectives = 21;
constexpr int kPriTargets = 10;

// Index ranges of gLoc.
constexpr int kLocEffectBase = 1000;   // one effect marker per unit: 1000 + unit
constexpr int kLocFlagBase = 2000;     // victory flags 2000..2020
constexpr int kLocDragonBase = 2021;   // dragon's teeth 2021..2220
constexpr int kLocFoxholeBase = 2221;  // foxholes 2221..3220 (2221 + unit)
constexpr int kLocMissionBase = 3221;  // fire-mission markers 3221..4220 (3221 + unit)
constexpr int kLocNationBase = 4221;   // nation-flag marker of each unit (4221 + unit)
constexpr int kLocObstacleBase = 5221; // minefields and obstacles 5221..6220
constexpr int kLocOtherBase = 6221;    // everything else up to 31999
} // namespace tqz

// Per-hex arrays are indexed column by column, whatever the current map size.
constexpr int hexIndex(int x, int y) {
    return x * tqz::kMapRows + y;
}

// Unit status values.
enum UnitStatus : uint8_t {
    kStatusReady = 0,
    kStatusPinned = 1,
    kStatusRetreating = 2,
    kStatusRouted = 3,
    kStatusAbandoned = 4,
    kStatusDestroyed = 5,
    kStatusBurning = 6,
};

// Terrain flag bits of BlockRec::terrainFlags.
enum : uint32_t {
    kTerField = 0x1,
    kTerSlope = 0x2,
    kTerTrees = 0x4,
    kTerStream = 0x8,
    kTerStoneBuilding = 0x10,
    kTerWoodBuilding = 0x20,
    kTerSecondaryRoad = 0x40,
    kTerPavedRoad = 0x80,
    kTerWoodBridge = 0x100,
    kTerStoneBridge = 0x200,
    kTerSwamp = 0x400,
    kTerWater = 0x800,
    kTerRough = 0x1000,
    kTerHole = 0x2000,
    kTerFoxhole = 0x4000,
    kTerVehiclePosition = 0x8000,
    kTerMud = 0x10000,
    kTerHedgerow = 0x20000,
    kTerSnowdrifts = 0x40000,
    kTerSoftSand = 0x80000,
    kTerTrench = 0x100000,
    kTerVolcanicSand = 0x200000,
    kTerClear = 0x400000,
    kTerTallGrass = 0x800000,
    kTerCityPaving = 0x1000000,
    kTerGrass = 0x4000000,
    kTerRailway = 0x8000000,
    kTerTramlines = 0x10000000,
    kTerImpassable = 0x40000000,
};

#pragma pack(push, 1)

// One unit, 261 bytes.
struct UnitRec {
    char name[16];     // printed with "%.15s"
    uint8_t unitClass; // UnitClass 0..255
    uint8_t reservedA;
    int16_t summerIcon;
    int16_t formation;         // gForm index
    uint8_t formPlace;         // 0 = the formation's HQ unit
    uint8_t rangingCount;      // fire actions at the current order's target
    uint8_t lastStepDirection; // 0..5, 9 = none
    uint8_t size;              // target size class
    int16_t weaponSlot[4];     // gWeapon slot, -1 none
    uint8_t weaponOff[4];      // 1 = knocked out
    uint8_t weaponReady[4];    // 1 = may fire
    uint8_t shotsThisTurn[4];
    uint8_t rounds[4][4]; // per weapon: HE, AP, sabot, HEAT
    uint8_t armour[9][4]; // nine aspects against HE, AP, sabot, HEAT
    uint8_t reactiveArmour[9];
    uint8_t armourSlope[7]; // hull front, side, rear, turret front, side, rear, top
    uint8_t reservedC[2];
    uint8_t men;
    uint8_t moveAllowance;
    uint8_t suppression; // 0..99
    uint8_t experience;
    uint8_t morale;
    uint8_t status;     // UnitStatus
    int16_t lossPoints; // damage tally: men lost plus damaging hits
    int16_t order;      // MissionCode: -1 none, 0..999 unit, 1001.. hex missions
    uint8_t reservedD;
    uint8_t fireRange; // largest range at which the unit opens fire
    uint8_t vision;
    int16_t nextPassenger; // first carried unit, -1 none
    uint8_t moveUsed;      // 200 and more: may not move
    uint8_t radio;
    uint8_t fireControl;
    int16_t cost;             // point cost
    int16_t leader;           // gLeader index, -1 none
    uint8_t targetX, targetY; // hex of a hex mission
    uint8_t missionState;     // mission delay in sixths of a turn
    int16_t spotterUnit;      // -1 none
    uint8_t commandLink;      // 0/1/2
    uint8_t smokeRounds;
    uint8_t riverBoats; // boat flag
    int16_t picture;
    int16_t hullBearing; // degrees 0..359
    int16_t turretBearing;
    uint8_t hexesMoved;
    uint8_t bargeChoice;   // reserved E1
    uint8_t bombardMarks;  // fire-support counter of the computer player
    int16_t pairedUnit;    // reserved E3
    uint8_t holdPosition;  // reacted / moved by the computer player this turn
    uint8_t lastTurnMoves; // hexes moved last turn
    int16_t reservedE4;    // read only between battles
    uint8_t customArmour;  // edited in the unit editor
    uint8_t oobNation;
    uint16_t oobIndex;    // 1..999; 249 = crew
    int16_t unitTypeSlot; // gUnitType slot, -1 none
    int16_t spareWeaponSlot[4];
    int16_t carriedBy; // -1 none
    uint8_t inUse;
    uint8_t dugIn;
    uint8_t reservedF; // blocks reversing when set
    uint8_t offMap;
    uint8_t coreUnit;
    uint8_t side;
    uint8_t rateOfFire;
    uint8_t stabiliser;
    uint8_t rangeFinder;
    uint8_t ew;
    uint8_t liftCapacity; // % 100 = capacity, hundreds digit = heaviest passenger class
    uint8_t liftByte2;
    uint8_t loadCost;
    int16_t crewLink; // -1 none
    uint8_t swimSpeed;
    uint8_t shotsFired; // fire counter 2
    uint8_t firedFlag;
    uint8_t survivability;
    uint8_t movementClass; // MovementClass 0..7
    uint8_t airUnit;
    uint8_t apcCarrier;      // carrier with a protected compartment
    uint8_t offMapUnit;      // off-map artillery, strike aircraft, aircraft waiting off the map
    uint8_t offMapSupport;   // indirect-fire classes and strike aircraft: fires missions
    uint8_t ddState;         // swim state: 4 swims, 1 descending under a parachute
    uint8_t isVehicle;       // movement class other than foot
    uint8_t vehicleOrGun;    // leaves a wreck and a crew
    uint8_t weaponNation[4]; // 0 = the unit's own
    uint8_t oobWeaponIndex[4];
    uint8_t smokeDischargers;
    uint8_t airEntryZone, airExitZone;
    int16_t altitude;
    uint8_t reservedH[2];
    uint8_t unitSound;
    uint8_t weaponSound[4];
    uint8_t flagNation; // reserved I
    uint8_t auxStatus;
    uint8_t carriedCore; // reserved J[0]: a core unit that existed before this campaign purchase
    uint8_t reservedJ;
    uint8_t advanceX, advanceY; // reserved K
    uint8_t reinforceTurn;      // 0 none, at most 50
    uint8_t arrivalChance;      // 10..100
    uint8_t arrivalX, arrivalY;
    uint8_t reservedL;
    uint8_t unloadedThisTurn;
    uint8_t stayOnFoot;
    uint8_t reservedN;
    uint8_t moveChargedToFire;
    uint8_t reservedP[2];
    int16_t swimSave[2];
    uint8_t buyGroup;     // reserved Q[0]
    uint8_t smokeHold;    // reserved Q[1], 0 when equipped
    uint8_t advanceUntil; // reserved Q[2]
    int16_t winterIcon;
    int16_t desertIcon;
    uint8_t casualtyTally; // men lost this battle
    uint8_t reservedR[8];
};

// One map object, 19 bytes.
struct LocRec {
    int16_t x, y;            // -1, -1 = off the map
    int16_t elevation;       // drawing height
    int16_t frame;           // shape id
    int16_t frame2;          // second shape id
    int16_t hullDirection;   // hex direction of the shape
    int16_t turretDirection; // of the second shape; an obstacle's strength
    uint8_t hidden;
    int16_t owner; // side
    uint8_t stackPlace;
    uint8_t stackCount;
};

// One hex, 15 bytes.
struct BlockRec {
    int16_t height;       // value / 10 = level; -1 swamp, -2 stream/ice, -3 water
    int16_t coverHeight;  // obstacle height above the ground
    int16_t coverDensity; // sight cost of the obstacle (building value)
    uint8_t overlay;      // 0 marked, 1 darkened
    uint32_t terrainFlags;
    uint8_t reserved[2];
    uint8_t smoke; // 0 none, 1..100 density, 101 burns, 102 burning wreck
    uint8_t label; // gMapText index, 0 none
};

// Edge overlays of one hex, 13 bytes.
struct EdgeRec {
    uint8_t count;
    int16_t code[6];
};

// One formation, 60 bytes.
struct FormRec {
    char name[16];
    int16_t oobFormation;
    int16_t superiorUnit; // the side's top HQ unit, -1 none
    int16_t commander;    // -1 none
    int16_t linkState;
    int16_t reservedValue1;
    int16_t leadUnit; // the formation's HQ unit
    int16_t side;
    int16_t number;          // within the side, 0..399
    uint8_t purchaseCounter; // gCamp when bought
    uint8_t reactionTurn;    // 99 none
    uint8_t reserved1;
    uint8_t inUse;
    uint8_t reserved2[12];
    int16_t reservedValue2;
    uint8_t commandLevel; // 0 platoon, 1 company, 2 battalion, 3 battle group
    int8_t formExpMod;
    int8_t formMoraleMod;
    uint8_t reserved3[7];
};

// One leader, 40 bytes, same index as its unit.
struct LeaderRec {
    char name[16];
    int16_t leaderUnit;
    uint8_t rankNation;
    uint8_t rank; // 0..10
    uint8_t rally;
    uint8_t infantryCommand;
    uint8_t artilleryCommand;
    uint8_t armourCommand;
    uint8_t reserved1;
    uint8_t skillPoints;
    uint8_t rallyPenalty; // rally points used this turn
    int16_t kills;
    uint8_t inUse;
    uint8_t reserved2[10];
};

// The battle header, 594 bytes.
struct ScenarioRec {
    uint8_t reserved0;
    uint8_t climateClass;   // 0 desert, 2 temperate, 3 tropical
    uint16_t location;      // 999 none
    uint8_t month;          // 1..12
    uint8_t year;           // year - 1900; 121 = campaign over
    uint8_t season;         // 0 desert, 1 summer, 2 winter
    uint8_t campaignBattle; // campaign under way
    uint8_t battlePhase;
    uint8_t nation[2];
    uint8_t reserved11[2];
    uint8_t mission[2]; // 0 Assault, 1 Advance, 2 Delay, 3 Defend
    uint8_t turnLimit;
    uint8_t currentTurn;
    uint8_t objectiveX[21];
    uint8_t objectiveY[21];
    uint8_t objectiveValue[21];
    uint8_t objectiveOwner[21]; // 222 = no objective
    uint8_t mapEdge[2];
    uint8_t visibility;
    uint8_t windDirection;       // random 0..5 drawn at set-up
    int16_t tournamentMarker[2]; // 9788 when set
    int16_t battleResult;        // -2..+2
    int16_t reserved111;
    uint16_t userCampaignNode;
    uint16_t battlesFought;
    int16_t campaignTallies[10];
    char locationName[30];
    uint8_t reserved167[80];
    int16_t linkCopies[3];
    // The generated campaign: battles, start and end date, the date step and its accumulator in
    // hundredths of a month, and the nations of players 1 to 4.
    int16_t campBattleCount;
    int16_t campStartMonth;
    int16_t campStartYear;
    int16_t campEndMonth;
    int16_t campEndYear;
    int16_t campDateStep;
    int16_t campDateAccum;
    int16_t campNations[4];
    uint16_t menLostTotal[2];
    int32_t lossesTotal[2][10];
    int32_t menLostBattle[2];
    int32_t lossesBattle[2][10];
    int16_t recordingSide;     // recorder stream of the current turn
    int16_t longCampaignIndex; // 999 none
    uint32_t battleScore[2];
    uint8_t securedEmailGame;
    int16_t campTerrain; // the generated campaign's battle terrain: 999 the locations' own maps
    uint8_t campaignBytes462[2];
    uint16_t userCampaignNumber;
    uint8_t campaignByte466;
    int16_t deployLine[2];  // user-campaign node values
    uint8_t scenarioBattle; // 1 while a scenario or tournament is played
    uint8_t reserved472;
    uint8_t campaignBytes473[2];
    int8_t campDifficulty;
    uint8_t reserved476[118];
};

// Side control and the players' passwords, 27 bytes.
struct PbemPasswords {
    int16_t sideControl;
    uint8_t playerIsComputer[2];
    char password1[10];
    char password2[10];
    uint8_t passwordSet[2];
    uint8_t controlChosen;
};

// One order-of-battle unit type in use in the battle, 101 bytes.
struct UnitTypeRec {
    int32_t key; // nation * 1000 + unit index
    char name[16];
    uint8_t unitClass;
    int16_t summerIcon;
    uint8_t size;
    uint8_t crew;
    uint8_t weaponIndex[4];
    uint8_t rounds[4][2]; // HE and AP of each weapon
    uint8_t speed;
    uint8_t armour[14]; // steel hull front, side, rear, turret front, side, rear, top; then HEAT
    uint8_t reactiveArmour[7];
    uint8_t extraColumn[6];
    uint8_t radio;
    uint8_t firstYear, lastYear;
    int16_t cost;
    uint8_t nation;
    int16_t picture;
    uint8_t vision;
    uint8_t fireControl;
    uint8_t w1SabotRounds;
    uint8_t w1HeatRounds;
    uint8_t rateOfFire;
    uint8_t stabiliser;
    uint8_t rangeFinder;
    uint8_t ew;
    uint8_t liftCapacity;
    uint8_t survivability;
    uint8_t loadCost;
    uint8_t swimSpeed;
    uint8_t moveClassId; // 0 = the class default, else MovementClass + 1
    uint8_t smokeDischargers;
    uint8_t inUse;
    uint8_t firstMonth, lastMonth;
    uint8_t unitSound;
    uint8_t weaponSound[4];
    uint8_t hiddenA;
    uint8_t hiddenB;
    int16_t winterIcon;
    int16_t desertIcon;
};

// One order-of-battle weapon in use in the battle, 36 bytes.
struct WeaponRec {
    int32_t key; // nation * 1000 + weapon index
    char name[16];
    uint8_t kind; // WeaponKind
    uint8_t hidden;
    uint8_t weaponSize;
    uint8_t warheadSize;
    uint8_t hePen, apPen; // AP pen 222 marks a HEAT weapon
    uint8_t sabotPen;
    uint8_t heatPen;
    uint8_t heKill, apKill;
    uint8_t apKillCopy;
    uint8_t warheadCopy;
    uint8_t accuracy;
    uint8_t range; // hexes
    uint8_t sabotRange;
    uint8_t inUse;
};

struct WayPoint {
    int16_t x, y; // -1, -1 none
};

struct PriorityTargetRec {
    uint8_t active;
    uint8_t shown;
    int16_t x, y;
};

struct ShotPoint {
    int16_t x, y;
};

#pragma pack(pop)

static_assert(sizeof(UnitRec) == 261);
static_assert(offsetof(UnitRec, unitClass) == 16);
static_assert(offsetof(UnitRec, summerIcon) == 18);
static_assert(offsetof(UnitRec, formation) == 20);
static_assert(offsetof(UnitRec, formPlace) == 22);
static_assert(offsetof(UnitRec, size) == 25);
static_assert(offsetof(UnitRec, weaponSlot) == 26);
static_assert(offsetof(UnitRec, weaponOff) == 34);
static_assert(offsetof(UnitRec, weaponReady) == 38);
static_assert(offsetof(UnitRec, shotsThisTurn) == 42);
static_assert(offsetof(UnitRec, rounds) == 46);
static_assert(offsetof(UnitRec, armour) == 62);
static_assert(offsetof(UnitRec, reactiveArmour) == 98);
static_assert(offsetof(UnitRec, armourSlope) == 107);
static_assert(offsetof(UnitRec, reservedC) == 114);
static_assert(offsetof(UnitRec, men) == 116);
static_assert(offsetof(UnitRec, status) == 121);
static_assert(offsetof(UnitRec, lossPoints) == 122);
static_assert(offsetof(UnitRec, order) == 124);
static_assert(offsetof(UnitRec, reservedD) == 126);
static_assert(offsetof(UnitRec, fireRange) == 127);
static_assert(offsetof(UnitRec, nextPassenger) == 129);
static_assert(offsetof(UnitRec, moveUsed) == 131);
static_assert(offsetof(UnitRec, cost) == 134);
static_assert(offsetof(UnitRec, leader) == 136);
static_assert(offsetof(UnitRec, targetX) == 138);
static_assert(offsetof(UnitRec, missionState) == 140);
static_assert(offsetof(UnitRec, spotterUnit) == 141);
static_assert(offsetof(UnitRec, commandLink) == 143);
static_assert(offsetof(UnitRec, smokeRounds) == 144);
static_assert(offsetof(UnitRec, riverBoats) == 145);
static_assert(offsetof(UnitRec, picture) == 146);
static_assert(offsetof(UnitRec, hullBearing) == 148);
static_assert(offsetof(UnitRec, turretBearing) == 150);
static_assert(offsetof(UnitRec, hexesMoved) == 152);
static_assert(offsetof(UnitRec, bargeChoice) == 153);
static_assert(offsetof(UnitRec, bombardMarks) == 154);
static_assert(offsetof(UnitRec, pairedUnit) == 155);
static_assert(offsetof(UnitRec, holdPosition) == 157);
static_assert(offsetof(UnitRec, lastTurnMoves) == 158);
static_assert(offsetof(UnitRec, reservedE4) == 159);
static_assert(offsetof(UnitRec, customArmour) == 161);
static_assert(offsetof(UnitRec, oobNation) == 162);
static_assert(offsetof(UnitRec, oobIndex) == 163);
static_assert(offsetof(UnitRec, unitTypeSlot) == 165);
static_assert(offsetof(UnitRec, spareWeaponSlot) == 167);
static_assert(offsetof(UnitRec, carriedBy) == 175);
static_assert(offsetof(UnitRec, inUse) == 177);
static_assert(offsetof(UnitRec, dugIn) == 178);
static_assert(offsetof(UnitRec, reservedF) == 179);
static_assert(offsetof(UnitRec, offMap) == 180);
static_assert(offsetof(UnitRec, side) == 182);
static_assert(offsetof(UnitRec, liftCapacity) == 187);
static_assert(offsetof(UnitRec, crewLink) == 190);
static_assert(offsetof(UnitRec, swimSpeed) == 192);
static_assert(offsetof(UnitRec, shotsFired) == 193);
static_assert(offsetof(UnitRec, movementClass) == 196);
static_assert(offsetof(UnitRec, offMapUnit) == 199);
static_assert(offsetof(UnitRec, offMapSupport) == 200);
static_assert(offsetof(UnitRec, vehicleOrGun) == 203);
static_assert(offsetof(UnitRec, weaponNation) == 204);
static_assert(offsetof(UnitRec, oobWeaponIndex) == 208);
static_assert(offsetof(UnitRec, smokeDischargers) == 212);
static_assert(offsetof(UnitRec, airEntryZone) == 213);
static_assert(offsetof(UnitRec, altitude) == 215);
static_assert(offsetof(UnitRec, reservedH) == 217);
static_assert(offsetof(UnitRec, unitSound) == 219);
static_assert(offsetof(UnitRec, weaponSound) == 220);
static_assert(offsetof(UnitRec, flagNation) == 224);
static_assert(offsetof(UnitRec, auxStatus) == 225);
static_assert(offsetof(UnitRec, advanceX) == 228);
static_assert(offsetof(UnitRec, reinforceTurn) == 230);
static_assert(offsetof(UnitRec, arrivalX) == 232);
static_assert(offsetof(UnitRec, unloadedThisTurn) == 235);
static_assert(offsetof(UnitRec, stayOnFoot) == 236);
static_assert(offsetof(UnitRec, moveChargedToFire) == 238);
static_assert(offsetof(UnitRec, swimSave) == 241);
static_assert(offsetof(UnitRec, buyGroup) == 245);
static_assert(offsetof(UnitRec, smokeHold) == 246);
static_assert(offsetof(UnitRec, winterIcon) == 248);
static_assert(offsetof(UnitRec, desertIcon) == 250);
static_assert(offsetof(UnitRec, casualtyTally) == 252);
static_assert(offsetof(UnitRec, reservedR) == 253);

static_assert(sizeof(LocRec) == 19);
static_assert(offsetof(LocRec, elevation) == 4);
static_assert(offsetof(LocRec, frame) == 6);
static_assert(offsetof(LocRec, frame2) == 8);
static_assert(offsetof(LocRec, hullDirection) == 10);
static_assert(offsetof(LocRec, turretDirection) == 12);
static_assert(offsetof(LocRec, hidden) == 14);
static_assert(offsetof(LocRec, owner) == 15);
static_assert(offsetof(LocRec, stackPlace) == 17);
static_assert(offsetof(LocRec, stackCount) == 18);

static_assert(sizeof(BlockRec) == 15);
static_assert(offsetof(BlockRec, coverHeight) == 2);
static_assert(offsetof(BlockRec, coverDensity) == 4);
static_assert(offsetof(BlockRec, overlay) == 6);
static_assert(offsetof(BlockRec, terrainFlags) == 7);
static_assert(offsetof(BlockRec, reserved) == 11);
static_assert(offsetof(BlockRec, smoke) == 13);
static_assert(offsetof(BlockRec, label) == 14);

static_assert(sizeof(EdgeRec) == 13);
static_assert(offsetof(EdgeRec, code) == 1);

static_assert(sizeof(FormRec) == 60);
static_assert(offsetof(FormRec, oobFormation) == 16);
static_assert(offsetof(FormRec, superiorUnit) == 18);
static_assert(offsetof(FormRec, commander) == 20);
static_assert(offsetof(FormRec, linkState) == 22);
static_assert(offsetof(FormRec, leadUnit) == 26);
static_assert(offsetof(FormRec, side) == 28);
static_assert(offsetof(FormRec, number) == 30);
static_assert(offsetof(FormRec, purchaseCounter) == 32);
static_assert(offsetof(FormRec, reactionTurn) == 33);
static_assert(offsetof(FormRec, inUse) == 35);
static_assert(offsetof(FormRec, reservedValue2) == 48);
static_assert(offsetof(FormRec, commandLevel) == 50);
static_assert(offsetof(FormRec, formExpMod) == 51);
static_assert(offsetof(FormRec, reserved3) == 53);

static_assert(sizeof(LeaderRec) == 40);
static_assert(offsetof(LeaderRec, leaderUnit) == 16);
static_assert(offsetof(LeaderRec, rankNation) == 18);
static_assert(offsetof(LeaderRec, rank) == 19);
static_assert(offsetof(LeaderRec, rally) == 20);
static_assert(offsetof(LeaderRec, armourCommand) == 23);
static_assert(offsetof(LeaderRec, skillPoints) == 25);
static_assert(offsetof(LeaderRec, rallyPenalty) == 26);
static_assert(offsetof(LeaderRec, kills) == 27);
static_assert(offsetof(LeaderRec, inUse) == 29);

static_assert(sizeof(ScenarioRec) == 594);
static_assert(offsetof(ScenarioRec, location) == 2);
static_assert(offsetof(ScenarioRec, month) == 4);
static_assert(offsetof(ScenarioRec, year) == 5);
static_assert(offsetof(ScenarioRec, season) == 6);
static_assert(offsetof(ScenarioRec, battlePhase) == 8);
static_assert(offsetof(ScenarioRec, nation) == 9);
static_assert(offsetof(ScenarioRec, mission) == 13);
static_assert(offsetof(ScenarioRec, turnLimit) == 15);
static_assert(offsetof(ScenarioRec, currentTurn) == 16);
static_assert(offsetof(ScenarioRec, objectiveX) == 17);
static_assert(offsetof(ScenarioRec, objectiveY) == 38);
static_assert(offsetof(ScenarioRec, objectiveValue) == 59);
static_assert(offsetof(ScenarioRec, objectiveOwner) == 80);
static_assert(offsetof(ScenarioRec, mapEdge) == 101);
static_assert(offsetof(ScenarioRec, visibility) == 103);
static_assert(offsetof(ScenarioRec, windDirection) == 104);
static_assert(offsetof(ScenarioRec, tournamentMarker) == 105);
static_assert(offsetof(ScenarioRec, battleResult) == 109);
static_assert(offsetof(ScenarioRec, userCampaignNode) == 113);
static_assert(offsetof(ScenarioRec, battlesFought) == 115);
static_assert(offsetof(ScenarioRec, campaignTallies) == 117);
static_assert(offsetof(ScenarioRec, locationName) == 137);
static_assert(offsetof(ScenarioRec, linkCopies) == 247);
static_assert(offsetof(ScenarioRec, campBattleCount) == 253);
static_assert(offsetof(ScenarioRec, campNations) == 267);
static_assert(offsetof(ScenarioRec, menLostTotal) == 275);
static_assert(offsetof(ScenarioRec, lossesTotal) == 279);
static_assert(offsetof(ScenarioRec, menLostBattle) == 359);
static_assert(offsetof(ScenarioRec, lossesBattle) == 367);
static_assert(offsetof(ScenarioRec, recordingSide) == 447);
static_assert(offsetof(ScenarioRec, longCampaignIndex) == 449);
static_assert(offsetof(ScenarioRec, battleScore) == 451);
static_assert(offsetof(ScenarioRec, securedEmailGame) == 459);
static_assert(offsetof(ScenarioRec, campTerrain) == 460);
static_assert(offsetof(ScenarioRec, userCampaignNumber) == 464);
static_assert(offsetof(ScenarioRec, deployLine) == 467);
static_assert(offsetof(ScenarioRec, scenarioBattle) == 471);
static_assert(offsetof(ScenarioRec, campDifficulty) == 475);

static_assert(sizeof(PbemPasswords) == 27);
static_assert(offsetof(PbemPasswords, playerIsComputer) == 2);
static_assert(offsetof(PbemPasswords, password1) == 4);
static_assert(offsetof(PbemPasswords, password2) == 14);
static_assert(offsetof(PbemPasswords, passwordSet) == 24);
static_assert(offsetof(PbemPasswords, controlChosen) == 26);

static_assert(sizeof(UnitTypeRec) == 101);
static_assert(offsetof(UnitTypeRec, name) == 4);
static_assert(offsetof(UnitTypeRec, unitClass) == 20);
static_assert(offsetof(UnitTypeRec, summerIcon) == 21);
static_assert(offsetof(UnitTypeRec, weaponIndex) == 25);
static_assert(offsetof(UnitTypeRec, rounds) == 29);
static_assert(offsetof(UnitTypeRec, speed) == 37);
static_assert(offsetof(UnitTypeRec, armour) == 38);
static_assert(offsetof(UnitTypeRec, reactiveArmour) == 52);
static_assert(offsetof(UnitTypeRec, extraColumn) == 59);
static_assert(offsetof(UnitTypeRec, radio) == 65);
static_assert(offsetof(UnitTypeRec, cost) == 68);
static_assert(offsetof(UnitTypeRec, nation) == 70);
static_assert(offsetof(UnitTypeRec, picture) == 71);
static_assert(offsetof(UnitTypeRec, moveClassId) == 85);
static_assert(offsetof(UnitTypeRec, inUse) == 87);
static_assert(offsetof(UnitTypeRec, weaponSound) == 91);
static_assert(offsetof(UnitTypeRec, winterIcon) == 97);
static_assert(offsetof(UnitTypeRec, desertIcon) == 99);

static_assert(sizeof(WeaponRec) == 36);
static_assert(offsetof(WeaponRec, kind) == 20);
static_assert(offsetof(WeaponRec, hePen) == 24);
static_assert(offsetof(WeaponRec, heKill) == 28);
static_assert(offsetof(WeaponRec, accuracy) == 32);
static_assert(offsetof(WeaponRec, range) == 33);
static_assert(offsetof(WeaponRec, inUse) == 35);

static_assert(sizeof(WayPoint) == 4);
static_assert(sizeof(PriorityTargetRec) == 6);

// A hex as the one word a map object's x and y make, and the word of a map object: the walks that
// look for the units on a hex compare these, one test a unit.
static_assert(offsetof(LocRec, y) == offsetof(LocRec, x) + sizeof(int16_t));
inline uint32_t hexWord(int16_t x, int16_t y) {
    const int16_t xy[2] = {x, y};
    uint32_t w;
    std::memcpy(&w, xy, sizeof w);
    return w;
}
inline uint32_t hexWordOf(const LocRec& l) {
    uint32_t w;
    std::memcpy(&w, &l.x, sizeof w);
    return w;
}

// ---- The saved arrays and values (the comment gives the save chunk id) ----
extern UnitRec gUnit[tqz::kMaxUnits];                       // 1
extern int16_t gTerrain[tqz::kHexCount];                    // 2: ground picture
extern int16_t gRiver[tqz::kHexCount];                      // 3: streams, hedgerows, trench lines
extern int16_t gRoad[tqz::kHexCount];                       // 4: secondary roads, railways
extern int16_t gPaved[tqz::kHexCount];                      // 5: paved roads, large buildings
extern int16_t gField[tqz::kHexCount];                      // 6: fields, trees
extern int16_t gSmoke[tqz::kHexCount];                      // 7: smoke picture
extern BlockRec gBlock[tqz::kHexCount];                     // 8
extern uint8_t gMine[tqz::kHexCount];                       // 9
extern int32_t gMineBuy2;                                   // 10
extern uint8_t gLosList[tqz::kMaxUnits * tqz::kMaxUnits];   // 11: observer * 1000 + target
extern int16_t gMineBuy;                                    // 12
extern uint16_t gAllowed;                                   // 13
extern uint16_t gSpent;                                     // 14
extern int16_t gCamp;                                       // 15
extern uint8_t gBeach;                                      // 16
extern LocRec gLoc[tqz::kMaxLoc];                           // 17
extern WayPoint gWay[tqz::kMaxForms][tqz::kWayPoints];      // 18
extern uint8_t gFormCon[tqz::kMaxForms];                    // 19
extern uint8_t gWideRiver;                                  // 20
extern uint8_t gCampNum;                                    // 21
extern int16_t gMech;                                       // 22
extern uint8_t gNameUsed[9900];                             // 23
extern int16_t gLeadExp[tqz::kMaxUnits][4];                 // 24
extern int16_t gUnitExp[tqz::kMaxUnits];                    // 25
extern int32_t gMoney;                                      // 26
extern int16_t gSpecialBattle;                              // 27
extern EdgeRec gEdge[tqz::kHexCount];                       // 28
extern uint16_t gTerId[tqz::kHexCount];                     // 29
extern char gMapName[100];                                  // 30
extern char gScenName[100];                                 // 31
extern int16_t gScenNotes;                                  // 32
extern PbemPasswords gEmail;                                // 33
extern LeaderRec gLeader[tqz::kMaxUnits];                   // 34
extern FormRec gForm[tqz::kMaxForms];                       // 35
extern uint8_t gHQ[780];                                    // 36
extern ScenarioRec gScenario;                               // 37
extern int32_t gMaxX;                                       // 38
extern int32_t gMaxY;                                       // 39
extern PriorityTargetRec gPri[2][tqz::kPriTargets];         // 40
extern int16_t gPref[tqz::kPrefCount];                      // 41
extern uint8_t gCompDeploy[2];                              // 42: one byte a side
extern uint8_t gCompBuy[2];                                 // 43: one byte a side
extern uint8_t gAirControl[2];                              // 51: air strikes left, one byte a side
extern uint8_t gDragon[tqz::kHexCount];                     // 52
extern int16_t gUsrCampNum;                                 // 53
extern char gMapText[tqz::kMapTextCount][tqz::kMapTextLen]; // 54
extern uint8_t gWire[tqz::kHexCount];                       // 56
extern uint8_t gMineDetect[tqz::kHexCount];                 // 57
extern int32_t gPBEMMode;                                   // 58

// ---- Not saved: rebuilt after a load or at run time ----
extern int16_t gUnitCount; // one past the highest unit in use
extern UnitTypeRec gUnitType[tqz::kUnitTypeSlots];
extern WeaponRec gWeapon[tqz::kWeaponSlots];
extern int16_t gSideControl; // 0/1 computer plays that side, 2 none, 3 both
extern uint8_t gUnitCountMap[tqz::kHexCount];
extern ShotPoint gShotPath[640];
extern uint8_t gWaitsEnabled; // 0: every wait returns at once
// Purchase inputs of the pricing: captured equipment is crewed by the side's own nation.
extern uint8_t gCapturedMode;
extern uint8_t gHomeNation[2];

// Clears every array and value of the block to its start-up state: gLoc all 0xFF bytes (every object
// off the map), the map 160 x 200, the order-of-battle buffer empty, waits on.
void resetGameState();
