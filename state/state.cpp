/*
 * Gives the global game state its storage and returns it to start-up values. The records live in
 * fixed arrays, so a reset overwrites them in place and allocates nothing for them. Static storage
 * starts as zeros, which for gLoc means every object on hex 0,0, so resetGameState must run before
 * gLoc can read as empty.
 */
#include "state/state.h"
#include "state/pbem.h"

#include <cstring>

#include "state/oob_tables.h"

UnitRec gUnit[tqz::kMaxUnits];
int16_t gTerrain[tqz::kHexCount];
int16_t gRiver[tqz::kHexCount];
int16_t gRoad[tqz::kHexCount];
int16_t gPaved[tqz::kHexCount];
int16_t gField[tqz::kHexCount];
int16_t gSmoke[tqz::kHexCount];
BlockRec gBlock[tqz::kHexCount];
uint8_t gMine[tqz::kHexCount];
int32_t gMineBuy2;
uint8_t gLosList[tqz::kMaxUnits * tqz::kMaxUnits];
int16_t gMineBuy;
uint16_t gAllowed;
uint16_t gSpent;
int16_t gCamp;
uint8_t gBeach;
LocRec gLoc[tqz::kMaxLoc];
WayPoint gWay[tqz::kMaxForms][tqz::kWayPoints];
uint8_t gFormCon[tqz::kMaxForms];
uint8_t gWideRiver;
uint8_t gCampNum;
int16_t gMech;
uint8_t gNameUsed[9900];
int16_t gLeadExp[tqz::kMaxUnits][4];
int16_t gUnitExp[tqz::kMaxUnits];
int32_t gMoney;
int16_t gSpecialBattle;
EdgeRec gEdge[tqz::kHexCount];
uint16_t gTerId[tqz::kHexCount];
char gMapName[100];
char gScenName[100];
int16_t gScenNotes;
PbemPasswords gEmail;
LeaderRec gLeader[tqz::kMaxUnits];
FormRec gForm[tqz::kMaxForms];
uint8_t gHQ[780];
ScenarioRec gScenario;
int32_t gMaxX = tqz::kMapCols;
int32_t gMaxY = tqz::kMapRows;
PriorityTargetRec gPri[2][tqz::kPriTargets];
int16_t gPref[tqz::kPrefCount];
uint8_t gCompDeploy[2];
uint8_t gCompBuy[2];
uint8_t gAirControl[2];
uint8_t gDragon[tqz::kHexCount];
int16_t gUsrCampNum;
char gMapText[tqz::kMapTextCount][tqz::kMapTextLen];
uint8_t gWire[tqz::kHexCount];
uint8_t gMineDetect[tqz::kHexCount];
int32_t gPBEMMode;

int16_t gUnitCount;
UnitTypeRec gUnitType[tqz::kUnitTypeSlots];
WeaponRec gWeapon[tqz::kWeaponSlots];
int16_t gSideControl;
uint8_t gUnitCountMap[tqz::kHexCount];
ShotPoint gShotPath[640];
uint8_t gWaitsEnabled = 1;
uint8_t gCapturedMode;
uint8_t gHomeNation[2];

namespace {
// Takes a reference so that sizeof sees the whole array: gUnit clears 1000 * 261 = 261000 bytes. A
// pointer argument would clear only the pointer itself.
template <typename T> void zero(T& v) {
    std::memset(&v, 0, sizeof(v));
}
} // namespace

// Each global is listed by hand; one left out would carry its old value into the next game.
void resetGameState() {
    // Cleared links read 0, a real index and not the -1 of no link, so inUse = 0 is what marks a
    // slot free.
    zero(gUnit);
    zero(gTerrain);
    zero(gRiver);
    zero(gRoad);
    zero(gPaved);
    zero(gField);
    zero(gSmoke);
    zero(gBlock);
    zero(gMine);
    zero(gMineBuy2);
    zero(gLosList);
    zero(gMineBuy);
    zero(gAllowed);
    zero(gSpent);
    zero(gCamp);
    zero(gBeach);
    // Bytes of 0xFF make each int16_t -1, hence x and y off the map; the one-byte fields become
    // 255.
    std::memset(gLoc, 0xFF, sizeof(gLoc));
    zero(gWay);
    zero(gFormCon);
    zero(gWideRiver);
    zero(gCampNum);
    zero(gMech);
    zero(gNameUsed);
    zero(gLeadExp);
    zero(gUnitExp);
    zero(gMoney);
    zero(gSpecialBattle);
    zero(gEdge);
    zero(gTerId);
    zero(gMapName);
    zero(gScenName);
    zero(gScenNotes);
    zero(gEmail);
    zero(gLeader);
    zero(gForm);
    zero(gHQ);
    zero(gScenario);
    gMaxX = tqz::kMapCols;
    gMaxY = tqz::kMapRows;
    zero(gPri);
    zero(gPref);
    zero(gCompDeploy);
    zero(gCompBuy);
    zero(gAirControl);
    zero(gDragon);
    zero(gUsrCampNum);
    zero(gMapText);
    zero(gWire);
    zero(gMineDetect);
    zero(gPBEMMode);

    // One past the highest unit in use, so it must drop to 0 together with gUnit.
    gUnitCount = 0;
    zero(gUnitType);
    zero(gWeapon);
    gSideControl = 0;
    zero(gUnitCountMap);
    zero(gShotPath);
    gWaitsEnabled = 1;
    gCapturedMode = 0;
    zero(gHomeNation);
    resetOobBuffer();
    resetPbemSecurity();
}
