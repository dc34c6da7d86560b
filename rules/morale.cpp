/*
 * Keeps a unit's suppression and the status derived from it in step. Changes to both go through
 * addSuppression, which damps the amount, bounds the total and asks moraleStatusFor for the new
 * status. A rally takes the same route with a negative amount, so a leader's success can improve
 * the status at once. Leaders pay for each attempt with a growing penalty.
 */
#include "rules/morale.h"

#include <cstdio>

#include "rules/hooks_turn.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
// Fixed-wing aircraft: they never change state through suppression.
bool isSuppressionImmuneAircraft(int cls) {
    switch (cls) {
    case 44:
    case 50:
    case 60:
    case 61:
    case 62:
    case 214:
    case 215:
    case 223:
    case 253:
        return true;
    default:
        return false;
    }
}

// Cavalry and motorcycles keep their move when pinned.
bool keepsMoveWhenPinned(int cls) {
    return cls == 3 || cls == 49 || cls == 150 || cls == 187 || cls == 188;
}
} // namespace

// Tests the worst status first, with limits that rise with morale. At morale 70 a unit is pinned
// above 7, retreats above 22 and routs above 35.
uint8_t moraleStatusFor(int16_t morale, int16_t s) {
    const int m = morale;
    if (s > (5 * m + 5) / 10) return kStatusRouted;
    if (s > (3 * m + 10) / 10) return kStatusRetreating;
    if (s > (m + 5) / 10) return kStatusPinned;
    return kStatusReady;
}

void addSuppression(int16_t unit, int16_t n) {
    if (!isUnitIndex(unit)) return;
    UnitRec& u = gUnit[unit];
    if (u.status >= kStatusAbandoned || u.reinforceTurn != 0) return;
    if (isSuppressionImmuneAircraft(u.unitClass)) {
        u.suppression = u.suppression > 0 ? 1 : 0;
        return;
    }
    const int m = u.morale;
    const int old = u.suppression;
    int k = n;
    const int16_t steady = randomBelow(300);
    // Negative amounts from a rally, single points and amounts of 99 or more are never halved. A
    // pinned unit can be halved twice: 6 becomes 3, then 1.
    if (steady < m && k > 1 && k < 99 && u.status <= kStatusRetreating) k /= 2;
    if (u.status == kStatusPinned && k > 1 && k <= 3) {
        const int16_t calm = randomBelow(100);
        if (calm <= m) k /= 2;
    }
    int s = old + k;
    // Recovery never clears the last point: 4 less 6 leaves 1.
    if (s <= 0) s = old > 0 ? 1 : 0;
    if (s > 99) s = 99;

    uint8_t status = moraleStatusFor(static_cast<int16_t>(m), static_cast<int16_t>(s));
    if (u.unitClass == 47) status = kStatusReady; // gliders never break
    // With the morale preference off, suppression still builds up but the status stays ready.
    if (gPref[PREF_MORALE] == 0) status = kStatusReady;
    // Applies only on the change to pinned, not on further suppression while pinned.
    if (status == kStatusPinned && u.status != kStatusPinned && !u.isVehicle && !u.airUnit &&
        !keepsMoveWhenPinned(u.unitClass))
        u.hexesMoved = 0;
    u.status = status;
    u.suppression = static_cast<uint8_t>(s);
}

void suppressReadyUnit(int16_t unit, int16_t n) {
    if (!isUnitIndex(unit)) return;
    if (gUnit[unit].status == kStatusReady) addSuppression(unit, n);
}

namespace {
struct RallyTry {
    int16_t leader;
    int16_t qualifier;
    bool needsCommand;
};

void rallyMessage(const UnitRec& u, int16_t leader, bool success) {
    if (gSideControl == u.side) return;
    char text[64];
    std::snprintf(text, sizeof(text), "%.9s %.15s", leaderRankTitle(leader), gLeader[leader].name);
    turnMessage(gSideControl != 3, "%s %s", text, success ? "reduces suppression" : "Rally Attempt Fails ");
}
} // namespace

bool attemptRally(int16_t unit, bool report) {
    if (unit < 0 || unit >= tqz::kMaxUnits || !isUnitIndex(unit)) return false;
    UnitRec& u = gUnit[unit];
    if (!u.inUse || u.status > kStatusRouted) return false;
    if (report && u.suppression < 2) {
        turnMessage(true, "May Not Rally if Suppression is Less than %d", 2);
        return false;
    }
    // Tried in order: the formation's commander, the superior unit's leader, the unit's own
    // leader. Entries left at -1 are skipped. The own leader qualifies through the unit itself and
    // so escapes the range and status tests.
    RallyTry tries[3] = {{-1, -1, true}, {-1, -1, false}, {u.leader, unit, false}};
    if (u.formation >= 0 && u.formation < tqz::kMaxForms && gForm[u.formation].inUse) {
        const FormRec& f = gForm[u.formation];
        tries[0] = {f.commander, f.leadUnit, true};
        if (f.superiorUnit >= 0 && f.superiorUnit < tqz::kMaxUnits)
            tries[1] = {gUnit[f.superiorUnit].leader, f.superiorUnit, false};
    }
    const int pref = gPref[u.side == 0 ? PREF_ROUT0 : PREF_ROUT1];
    for (const RallyTry& t : tries) {
        if (t.leader < 0 || t.leader >= tqz::kMaxUnits) continue;
        if (t.needsCommand && u.commandLink != 2) continue;
        if (!isUnitIndex(t.qualifier)) continue;
        if (t.qualifier != unit) {
            const UnitRec& q = gUnit[t.qualifier];
            if (gTurnRules.rangeBetweenUnits(unit, t.qualifier) >= 6) continue;
            if (q.status > kStatusPinned) continue;
        }
        LeaderRec& l = gLeader[t.leader];
        // Rally 80 with penalty 10 at preference 100 gives 70; two loss points leave 64, and a
        // rout halves that to 32. A leader with nothing left is passed over, while later
        // deductions leave at least 1.
        int chance = (static_cast<int>(l.rally) - static_cast<int>(l.rallyPenalty)) * pref / 100;
        if (chance <= 0) continue;
        chance -= 3 * u.lossPoints;
        if (u.status == kStatusRouted) chance /= 2;
        if (u.status == kStatusRetreating) chance = chance * 8 / 10;
        if (u.men <= u.lossPoints) chance = chance * 7 / 10;
        if (chance < 1) chance = 1;
        const int16_t roll = randomBelow(100);
        const bool success = roll < chance;
        if (success) {
            l.rallyPenalty = static_cast<uint8_t>(l.rallyPenalty + 2);
            // Removes half, rounded up: 9 drops to 4.
            addSuppression(unit, static_cast<int16_t>(-((u.suppression + 1) / 2)));
        } else {
            // Failure uses the leader up: his chance is 0 while this penalty stands, and the next
            // leader may try.
            l.rallyPenalty = l.rally;
        }
        if (report) rallyMessage(u, t.leader, success);
        if (success) return true;
    }
    return false;
}
