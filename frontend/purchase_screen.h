#pragma once
// The force purchase screens: the main screen listing a nation's formations by category, and the
// formation screen that shows the chosen unit types, lets the player swap the type of a class and
// buys the formation.
#include <cstddef>
#include <cstdint>
#include <vector>

extern uint8_t gReinforcePurchase; // a campaign replacement purchase
extern uint8_t gPurchaseNoExit;    // the main screen shows no EXIT button

// 1 after DONE, 0 after EXIT or ESC; the side's nation is restored and gCapturedMode cleared.
int16_t showPurchaseScreen(int16_t side);
void showFormationPurchase(int16_t side, int16_t formation);

// The formations listed under a category (1 ARMOUR .. 4 MISC) for the side, in list order, from the
// loaded order-of-battle file of the listed nation.
std::vector<int16_t> listedFormations(int16_t side, int16_t category);
// Pages of the formation list (25 rows each) and the page after or before one, wrapping round.
int formationPageCount(size_t rows);
int stepFormationPage(int page, int pages, int direction);
// The representative unit of a formation: its first slot, or its second after a barge-carrier.
int16_t representativeUnit(int16_t formation);
// The type shown for a listed row (its representative, or the class's best type when that is not
// available at the date).
int16_t rowType(int16_t formation);

// The pop-ups of the purchase.
void showNoUnitsMessage();
void showMissionData(int16_t side);
