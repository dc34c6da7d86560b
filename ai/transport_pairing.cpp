/*
 * Matches a carrier of a boarding class with foot units of its side and loads them where it can.
 * Candidates are scored, the lowest score wins, and winner and transport are linked both ways
 * through pairedUnit. Before the first turn a run of the passenger's formation is loaded as well;
 * during the battle only a passenger at range 1 boards, and otherwise the pairing alone stands.
 */
#include "ai/carriers.h"
#include "ai/deployment.h"
#include "rules/hit.h"
#include "rules/transport.h"
#include "state/in_list.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {

// Observers, HQ and snipers ride with nobody; a Para Sniper only when bought with its group.
bool staysOnFoot(const UnitRec& r) {
    return inList(r.unitClass, {55, 63, 229, 243, 45, 235, 242, 249, 164, 147}) ||
           (r.unitClass == 143 && r.buyGroup != 1);
}
bool footUnit(const UnitRec& r) {
    const int fam = gClassFamily[r.unitClass];
    return fam == kFamilyInfantry || fam == kFamilySupport;
}

} // namespace

bool mayPairPassengers(int16_t transport) {
    return transport >= 0 && transport < tqz::kMaxUnits && gUnit[transport].inUse &&
           isBoardingCarrierClass(gUnit[transport].unitClass);
}

void pairTransportWithPassengers(int16_t transport, int16_t side) {
    if (!mayPairPassengers(transport)) return;
    UnitRec& t = gUnit[transport];
    // The caller's side is replaced by the owner of the transport's map object.
    side = gLoc[transport].owner;
    const int c = t.unitClass;
    if (gBeach && !t.swimSpeed && !inList(c, {60, 47, 53, 204, 205})) return;
    if (gWideRiver && !t.swimSpeed && !inList(c, {60, 47, 53, 42, 41, 34, 33, 204, 205})) return;

    const bool beforeBattle = gScenario.currentTurn == 0;
    // Only the last two digits count as room: 112 gives 12 men.
    const int capacity = t.liftCapacity % 100;
    const auto fits = [&](int16_t q) {
        const UnitRec& p = gUnit[q];
        return p.inUse && q != transport && p.status <= kStatusPinned && p.pairedUnit < 0 &&
               p.carriedBy < 0 && p.men <= capacity && p.side == side && footUnit(p);
    };
    int16_t best = -1;
    int bestScore = 999;
    // Passes 0 and 1 keep to the transport's own formation, passes 2 to 5 take anyone; a pass gives
    // the same answer as the one before it, so one of each kind is enough.
    for (int pass : {0, 2}) {
        for (int16_t q = 0; q < gUnitCount; ++q) {
            if (!fits(q)) continue;
            const UnitRec& p = gUnit[q];
            int score = beforeBattle ? 1 : rangeBetweenUnits(transport, q);
            // 9999 cannot beat the starting 999, so it rules a unit out. Before the battle the
            // others score 1 and the first in unit order wins; as bestScore carries over, pass 2
            // then matters only if pass 0 found nobody.
            if (staysOnFoot(p) || (pass < 2 && p.formation != t.formation)) score = 9999;
            if (score < bestScore) {
                bestScore = score;
                best = q;
                if (beforeBattle && pass == 0 && gClassFamily[p.unitClass] == kFamilyInfantry) break;
            }
        }
        if (beforeBattle && best >= 0 && gClassFamily[gUnit[best].unitClass] == kFamilyInfantry) break;
    }
    if (best < 0) return;
    t.pairedUnit = best;
    gUnit[best].pairedUnit = transport;
    if (!beforeBattle && bestScore != 1) return;
    if (gUnit[best].buyGroup == 1) return;
    if (loadPassenger(transport, best) != transport) return;
    // Units after best are tried in index order; the first that is no foot unit, of another
    // formation or too large ends the run.
    for (int16_t q = static_cast<int16_t>(best + 1); beforeBattle && q < gUnitCount; ++q) {
        const UnitRec& p = gUnit[q];
        if (!footUnit(p) || p.formation != gUnit[best].formation || p.men > capacity) break;
        if (loadPassenger(transport, q) != transport) break;
    }
}
