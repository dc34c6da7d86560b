/*
 * Turns a battle-worn force back into a clean core and sets the budgets for the next fight. After
 * a battle resetCoreAfterBattle clears the unit and formation tables. Before the next one
 * campaignBattlePoints removes side 1, values the core, turns that value into side 0's allowance
 * and opens the purchase, then values the enlarged side 0 to set the computer's allowance. The
 * purchases share gAllowed and gSpent, so each budget is written just before the purchase that
 * uses it.
 */
#include "campaign/core_reset.h"

#include <algorithm>
#include <cstring>

#include "frontend/clear_side.h"
#include "frontend/purchase_helpers.h"
#include "frontend/purchase_screen.h"
#include "frontend/unit_list.h"
#include "mapgen/line_draw.h"
#include "mapview/mapview.h"
#include "rules/endturn.h"
#include "shell/palcycle.h"
#include "state/costs.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"

// Has static storage, so both pointers are null until filled, and the two readers below test for
// that.
UserNodePointHooks gUserNodePoints;

namespace {
constexpr uint8_t kAssault = 0, kAdvance = 1, kDelay = 2, kDefend = 3;
constexpr uint8_t kCrewClass = 54;
constexpr uint16_t kCrewIndex = 249;

// The floor for support points. Only -1, -2 and -3 raise it; any other difficulty gives 1500.
int32_t minimumPoints() {
    switch (gScenario.campDifficulty) {
    case -3:
        return 2500;
    case -2:
        return 2000;
    case -1:
        return 1750;
    default:
        return 1500;
    }
}
// Factors are in tenths: 25 turns 2000 points into 5000, and 5 halves them. A mission above 3 gets
// 10, which leaves the value as it was.
int32_t missionFactor(uint8_t mission, bool computer) {
    static constexpr int32_t kPlayer[4] = {25, 20, 5, 4};
    static constexpr int32_t kComputer[4] = {27, 20, 5, 4};
    if (mission > 3) return 10;
    return computer ? kComputer[mission] : kPlayer[mission];
}
// Points live in the 16-bit gAllowed; larger values are held to its top.
uint16_t toAllowance(int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
}
} // namespace

int32_t userNodeBuyPoints() {
    return gCampNum == 3 && gUserNodePoints.buyPoints ? gUserNodePoints.buyPoints() : 0;
}
int32_t userNodeSupportPoints() {
    return gCampNum == 3 && gUserNodePoints.supportPoints ? gUserNodePoints.supportPoints() : 0;
}

void resetCoreAfterBattle() {
    gForceBroken[0] = gForceBroken[1] = 0;
    std::memset(gPri, 0, sizeof gPri);
    for (int16_t i = 0; i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        // A core unit or a crew is handled even when its slot is not marked in use, so lost ones
        // are reset or deleted too.
        if (!u.inUse && !u.coreUnit && u.unitClass != kCrewClass) continue;
        removeMapObject(i);
        u.smokeRounds = 0;
        u.nextPassenger = -1;
        u.carriedBy = -1;
        if (u.unitClass == kCrewClass) u.offMap = 1;
        u.order = -1;
        u.targetX = u.targetY = 0;
        u.reinforceTurn = 0;
        gLoc[i].x = gLoc[i].y = -1;
        u.suppression = 0;
        // Statuses above routed stay as they are; the crew test below still needs them.
        if (u.status <= kStatusRouted) u.status = kStatusReady;
        if (!u.coreUnit) {
            deleteUnit(i);
            continue;
        }
        // The link is cut only if the other unit still points back here, so a link since given to
        // another crew survives. It must be cut before the delete, or that unit would name a freed
        // slot.
        if (u.oobIndex == kCrewIndex && u.status >= kStatusAbandoned) {
            const int16_t v = u.crewLink;
            if (v >= 0 && v < gUnitCount && v < tqz::kMaxUnits && gUnit[v].crewLink == i)
                gUnit[v].crewLink = -1;
            deleteUnit(i);
        }
    }
    for (int16_t f = 0; f < tqz::kMaxForms; ++f)
        if (gForm[f].inUse && (gForm[f].purchaseCounter == 2 || gForm[f].side == 1)) freeFormationSlot(f);
    repairFormationTable();
    if (gCampNum != 3)
        for (int32_t k = tqz::kLocEffectBase; k < tqz::kMaxLoc; ++k)
            removeMapObject(k);
}

int32_t campaignSupportPoints(int32_t coreValue, int32_t decisiveWins, int32_t marginalWins) {
    const uint8_t m0 = gScenario.mission[0], m1 = gScenario.mission[1];
    const int32_t M = minimumPoints();
    // At 64 bits throughout; the caller holds the result to gAllowed's range.
    int64_t P = std::max<int64_t>(coreValue / 10, 200);
    P += 2 * int64_t(decisiveWins) + marginalWins;
    if (gSpecialBattle == 1 || gSpecialBattle == 2) P /= 2;
    // A meeting engagement keeps its points unscaled; without this test its advance factor would
    // double them.
    if (!(m0 == kAdvance && m1 == kAdvance)) P = P * missionFactor(m0, false) / 10;
    if (m0 == kAssault || m0 == kAdvance) {
        if (gBeach == 1)
            P += 3000;
        else if (gWideRiver == 1)
            P += 1500;
    }
    if (m0 == kAssault) {
        const int16_t extra = randomBelow(1000);
        P += extra + 3000;
    }
    // Applied before the difficulty and jitter additions, so those come on top of the floor.
    if ((m1 == kDelay || m1 == kDefend) && P < M) P = M;
    const int d = gScenario.campDifficulty;
    if (d == -1) P += 100;
    if (d == -2) P += 200;
    if (d == -3) P += 300;
    const int16_t jitter = randomBelow(150);
    P += jitter;
    // With M at 1500 the last floor is 750 for an attacker and 500 for a defender or delayer.
    if (m0 == kAssault || m0 == kAdvance)
        P = std::max<int64_t>(P, M / 2);
    else
        P = std::max<int64_t>(P, M / 3);
    // An ordinary defender with a core of 25000, no wins and default difficulty has 1000 points
    // before jitter. A jitter of 0 makes exactly 26000 and keeps them; a jitter of 1 passes the
    // limit and leaves nothing.
    if (m0 == kDefend && (coreValue > 26000 || coreValue + P > 26000)) P = 0;
    const int64_t S = userNodeSupportPoints();
    const int64_t absS = S < 0 ? -S : S;
    // With P at 900, a node value of 600 gives 600, 1200 leaves 900, and -1200 gives 1200. Coming
    // after the zeroing above, a negative value still grants points to a large defending core.
    if ((absS < P && S != 0) || S < 0) P = absS;
    return static_cast<int32_t>(std::clamp<int64_t>(P, INT32_MIN, INT32_MAX));
}

int32_t campaignComputerPoints(int32_t sideZeroValue) {
    const uint8_t m0 = gScenario.mission[0], m1 = gScenario.mission[1];
    int64_t Q = sideZeroValue;
    if (!(m0 == kAdvance && m1 == kAdvance)) Q = Q * missionFactor(m1, true) / 10;
    // The floor comes before the mission and water additions, so a defending computer has at least
    // 200.
    Q = std::max<int64_t>(Q, 150);
    if (m1 == kDefend) Q += 50;
    if (m1 == kAssault || m1 == kAdvance) {
        if (gBeach == 1)
            Q += 100;
        else if (gWideRiver == 1)
            Q += 50;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(Q, INT32_MIN, INT32_MAX));
}

uint8_t campaignBattlePoints(uint8_t skipComputerPurchase) {
    removeSideFormations(1);
    removeSideUnits(1);
    stopPaletteCycling();
    // Measured before the purchase, so support bought for this battle does not raise its own
    // allowance.
    const int32_t C = sumSideUnitCost(0, 0);
    gActiveSide = 0;
    showUnitList(1, firstUnitOfSide(0), 0, 1, -1);
    gSpent = 0;
    gCamp = 2;
    gAllowed =
        toAllowance(campaignSupportPoints(C, gScenario.campaignTallies[8], gScenario.campaignTallies[6]));
    gMineBuy = 0;
    const int16_t bought = showPurchaseScreen(0);
    setSideBuildPoints(0, gMineBuy);
    if (bought && skipComputerPurchase == 0) {
        // Summed again, so the support just bought counts towards the computer's budget.
        int32_t Q = campaignComputerPoints(sumSideUnitCost(0, 0));
        gSpent = 0;
        // The preference holds an unsigned 16-bit point count.
        const uint16_t fixedPoints = static_cast<uint16_t>(gPref[PREF_POINT1]);
        if (fixedPoints > 0) Q = fixedPoints;
        gAllowed = toAllowance(Q);
        runComputerPurchase(1);
    }
    return bought ? 1 : 0;
}
