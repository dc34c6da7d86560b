// A computer-played side's reinforcements at deployment: helicopters come in from the own edge,
// and when both sides have one mission some armoured platoons are held back for later turns.
#include <algorithm>

#include "ai/deployment.h"
#include "ai/deployment_detail.h"
#include "rules/reinforce.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

using namespace deploy_detail;

namespace {
// gSideControl holds either the number of the one side the computer plays or 3 for both, so 3 is
// accepted whichever side is asked about.
bool computerPlays(int16_t side) {
    return gSideControl == side || gSideControl == 3;
}
// One column in from the own edge, off the outer ring: with gMaxX at 100 that is column 98 for the
// east side and 1 for the west.
int16_t arrivalColumn(int16_t side) {
    return gScenario.mapEdge[sideIndex(side)] == 1 ? static_cast<int16_t>(gMaxX - 2) : 1;
}
// Subtracting one draw from an equal one makes rows near the middle likelier than distant ones.
// With gMaxY at 60, draws of 9 and 2 give row 37.
int16_t arrivalRow() {
    const int16_t a = randomBelow(12);
    const int16_t b = randomBelow(12);
    return clampTo(gMaxY / 2 + a - b, 1, gMaxY - 2);
}
// The turn reinforcements arrive: about half-way through the battle, ten turns before its end.
int16_t arrivalTurn(int16_t least) {
    const int16_t a = randomBelow(9);
    const int16_t b = randomBelow(6);
    int32_t t = a + gScenario.turnLimit / 2 - b;
    // With a limit of 40, draws of 8 and 0 give 28, under the cap of 30. A limit of 10 caps the
    // turn at 0, and then least wins, so a very short battle still gets a usable turn.
    t = std::min<int32_t>(t, gScenario.turnLimit - 10);
    return static_cast<int16_t>(std::max<int32_t>(t, least));
}
bool fitUnit(const UnitRec& r, int16_t side) {
    return r.inUse && r.side == side && r.status <= kStatusRouted;
}

void bringHelicoptersAsReinforcements(int16_t side) {
    const int16_t x = arrivalColumn(side);
    const int16_t centre = arrivalRow();
    int16_t turn = arrivalTurn(2);
    const int m = gScenario.mission[sideIndex(side)];
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        UnitRec& r = gUnit[u];
        if (!fitUnit(r, side)) continue;
        // Both draws are taken before the class is looked at, so fit units of other classes use up
        // random numbers too; moving them would change the draws that follow.
        const int16_t a = randomBelow(12);
        const int16_t b = randomBelow(12);
        const int16_t y = clampTo(centre + a - b, 1, gMaxY - 2);
        const int c = r.unitClass;
        if (c == 53 || c == 204 || c == 205) {
            placeMapObject(u, x, y);
            // A helicopter with a passenger comes on the shared turn; an empty one follows 6 to 14
            // turns later, so turn 12 with a draw of 3 gives 21.
            if (r.nextPassenger >= 0) {
                setReinforcementArrival(u, x, y, turn);
            } else {
                const int16_t later = randomBelow(9);
                setReinforcementArrival(u, x, y, static_cast<int16_t>(later + turn + 6));
            }
        } else if (c == 203 || c == 221 || c == 222) {
            const int16_t come = randomBelow(99);
            // Missions numbered 2 and up bring these classes whatever the draw; otherwise about
            // one in three comes and the rest are left as they are.
            if (come > 66 || m >= 2) {
                placeMapObject(u, x, y);
                bool early = gWideRiver == 1;
                if (!early) {
                    const int16_t r2 = randomBelow(99);
                    early = r2 > 75;
                }
                // The shared turn itself is changed, so units handled later start from the new
                // value: 20 becomes 17, then 14. The floor of 3 keeps an early arrival at turn 2
                // or later.
                if (early) turn = static_cast<int16_t>(std::max(3, turn - 3));
                setReinforcementArrival(u, x, y, static_cast<int16_t>(turn - 1));
            }
        }
    }
}
} // namespace

bool isTankClass(int16_t unitClass) {
    return inList(unitClass, {13, 14, 59, 102, 103, 105, 107, 131, 175});
}
bool isArmouredCarrierClass(int16_t unitClass) {
    return unitClass >= 0 && unitClass < 256 && gClassFamily[unitClass] == 2;
}
bool isTankOrCarrierClass(int16_t unitClass) {
    return isArmouredCarrierClass(unitClass) || isTankClass(unitClass);
}

bool isArmouredPlatoon(int16_t formation, int16_t side) {
    if (formation < 0 || formation >= tqz::kMaxForms) return false;
    const FormRec& f = gForm[formation];
    if (!f.inUse || f.side != side || f.commandLevel != 0) return false;
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        const UnitRec& r = gUnit[u];
        if (r.inUse && r.side == side && r.formation == formation && isTankOrCarrierClass(r.unitClass))
            return true;
    }
    return false;
}

int16_t countArmouredPlatoons(int16_t side) {
    int16_t n = 0;
    for (int16_t f = 0; f < tqz::kMaxForms; ++f)
        if (isArmouredPlatoon(f, side)) ++n;
    return n;
}

void setReinforcementArrival(int16_t unit, int16_t x, int16_t y, int16_t turn) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return;
    UnitRec& r = gUnit[unit];
    // The fields are bytes, so values are clamped rather than wrapped: turn 300 is stored as 255.
    // A turn above 0 is also what delayFormationArrival takes as already scheduled.
    r.reinforceTurn = static_cast<uint8_t>(std::clamp<int>(turn, 0, 255));
    r.arrivalX = static_cast<uint8_t>(std::clamp<int>(x, 0, 255));
    r.arrivalY = static_cast<uint8_t>(std::clamp<int>(y, 0, 255));
    r.arrivalChance = 100;
}

bool delayFormationArrival(int16_t formation, int16_t x, int16_t y, int16_t turn, int16_t side) {
    if (!isArmouredPlatoon(formation, side)) return false;
    // The whole formation is checked before any unit is changed, so a refusal leaves no
    // half-scheduled platoon. It also stops a later sweep from rescheduling one that is already
    // held back.
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && gUnit[u].formation == formation && gUnit[u].reinforceTurn > 0) return false;
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && gUnit[u].formation == formation) setReinforcementArrival(u, x, y, turn);
    return true;
}

void delayArmouredPlatoons(int16_t side) {
    loadNationOob(gScenario.nation[sideIndex(side)]);
    if (!computerPlays(side)) return;
    const int16_t x = arrivalColumn(side);
    int16_t y = arrivalRow();
    int16_t turn = arrivalTurn(2);
    const int16_t p = countArmouredPlatoons(side);
    if (p == 0) return;
    const int perSweep = p <= 6 ? 1 : (p <= 12 ? 2 : (p <= 24 ? 4 : 6));
    const int chance = p <= 6 ? 10 : (p <= 12 ? 15 : (p <= 24 ? 20 : 25));
    const int least = p <= 6 ? 0 : (p <= 12 ? 1 : (p <= 24 ? 2 : 3));
    int count = 0;
    // count is not reset between sweeps, so perSweep caps the whole call. With 10 platoons the
    // chance is 15 percent, at most 2 are held, and sweeps repeat until there is at least 1. With
    // 6 or fewer, least is 0, so a single sweep runs and may hold none.
    for (int sweep = 0; sweep < 98; ++sweep) {
        for (int16_t f = 0; f < tqz::kMaxForms && count < perSweep; ++f) {
            if (!isArmouredPlatoon(f, side)) continue;
            const int16_t draw = randomBelow(100);
            if (draw >= chance) continue;
            if (delayFormationArrival(f, x, y, turn, side)) {
                ++count;
                // A fresh row and turn are drawn so that the next platoon held back does not
                // simply share this one's arrival.
                y = arrivalRow();
                turn = arrivalTurn(3);
            }
        }
        if (count >= least) break;
    }
}

void bringComputerReinforcements(int16_t side) {
    if (gScenario.scenarioBattle == 1 || !computerPlays(side)) return;
    bringHelicoptersAsReinforcements(side);
    if (gScenario.mission[0] == gScenario.mission[1]) delayArmouredPlatoons(side);
    holdReinforcementsOffMap();
}
