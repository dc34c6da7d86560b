#pragma once
// Formation purchase and unit creation: the unit types of an order-of-battle formation at the battle
// date, buying them as formations within the side's points, creating units and their leaders, the
// types a side may buy, and the deletion of a bought formation with its refund.
#include <cstdint>

struct BuyListEntry {
    int16_t oobUnit;      // 0 = nothing to buy in this entry
    int16_t group;        // consecutive entries of one group become one formation
    int16_t oobFormation; // set on the first entry of each listed slot only
};
static_assert(sizeof(BuyListEntry) == 6);

constexpr int kBuyListEntries = 60;
extern BuyListEntry gBuyList[kBuyListEntries];
extern uint8_t gTypeAvailable[1000];
extern int16_t gClassBestType[256];
extern uint8_t gBuyGroupFlag; // set by the computer purchase while it buys

// Class sets.
bool isAircraftClass(int cls);
bool isAirStrikeClass(int cls);
bool isNeverCoreClass(int cls);

// Scans of a formation of the loaded order-of-battle file.
bool formationHasHelicopter(int16_t formation);
bool formationHasAircraft(int16_t formation);
bool formationHasAirStrikeUnit(int16_t formation, uint8_t noDescend);

int16_t chooseFormationUnitTypes(int16_t formation, int16_t side);
void purchaseFormation(int16_t side, int16_t formation);
bool createUnitFromOob(int16_t unit, int16_t oobIndex, int16_t side, int16_t withLeader);
int16_t createLeader(int16_t side, int16_t specialty, int16_t rank, int16_t unit);
void pickLeaderName(int16_t side, int16_t leader);
void resetLeaderNames();
void buildTypeAvailability(int16_t side);
int16_t representativeTypeOfFormation(int16_t formation);
// Order-of-battle formation 1, the battalion headquarters, bought before the side's own purchase.
void purchaseBattalionHq(int16_t side);

// Formation deletion during a purchase.
void deleteFormationOfUnit(int16_t unit);
int16_t unitListStartAfterDelete(int16_t pageFirst, int16_t pageLast, int16_t deletedUnit);

// Fills the movement rules' unit creation and the state library's leader creation.
void installFrontEndPurchase();

// Order-of-battle columns of the loaded file (entry 0 and out-of-range indexes read as 0).
namespace oob {
int unitClass(int u);
int unitCost(int u);
int unitNation(int u);
int unitRadio(int u);
int unitSize(int u);
int unitSpeed(int u);
int unitPicture(int u);
int unitFirstYear(int u), unitLastYear(int u), unitFirstMonth(int u), unitLastMonth(int u);
int unitFirstWeaponClass(int u);
int unitLiftCapacity(int u);
int unitLastArmour(int u);
const char* unitName(int u); // 15 characters at most, terminated
int formCountry(int f);
int formType(int f);
int formBuyPage(int f);
int formSlot(int f, int i);
int formFromYear(int f), formToYear(int f), formFromMonth(int f), formToMonth(int f);
int formExpMod(int f), formMorMod(int f);
const char* formName(int f);
bool formAvailable(int f); // at the battle date
} // namespace oob

// After a scenario or map was loaded: derived map data, unit icons and armour, markers and obstacle
// pictures made anew.
void prepareUnitsAfterLoad();
// The picture of an obstacle object of that strength.
int16_t obstacleFrame(int16_t strength);
