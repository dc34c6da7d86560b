#pragma once
// The two steps that separate a campaign's core from the support bought for one battle: the reset
// after each battle, and the points and purchases before the next one.
#include <cstdint>

// Strips the battlefield state from every unit, deletes every unit that is not core (side 1's
// whole force included) and the lost core crews, frees support and side-1 formations and, outside
// a user campaign, clears the map objects.
void resetCoreAfterBattle();
// Shows the core, computes the player's support points and opens the purchase for side 0; unless
// skipComputerPurchase is 1, then computes the computer's points and buys side 1's force. Answers
// the purchase screen's result: false when the player left it with EXIT.
uint8_t campaignBattlePoints(uint8_t skipComputerPurchase);

// The player's support points from the core value, the victory tallies, the missions, the water,
// gSpecialBattle, the difficulty and the user-campaign node's support points (0 outside a user
// campaign). Draws randomBelow as the steps give: 1000 for an assault, then 150.
int32_t campaignSupportPoints(int32_t coreValue, int32_t decisiveWins, int32_t marginalWins);
// The computer's points from side 0's whole force after its purchase (no draws).
int32_t campaignComputerPoints(int32_t sideZeroValue);

// The current user-campaign node's buy and support points (0 = the computed value, positive = a cap,
// negative = exactly the absolute value). The user campaign fills these when it loads its record;
// left empty they answer 0.
struct UserNodePointHooks {
    int32_t (*buyPoints)();
    int32_t (*supportPoints)();
};
extern UserNodePointHooks gUserNodePoints;
int32_t userNodeBuyPoints();
int32_t userNodeSupportPoints();
