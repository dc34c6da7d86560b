/*
 * Supplies the default entries for the turn rules' two tables of function pointers, and a few
 * helpers that find, show or name units. Both tables are copied from constant defaults, so they
 * are filled before any code runs, and the start-up code or tests overwrite entries afterwards.
 * The helpers call through the live tables and not straight to the rules, so a replaced entry
 * changes their results too.
 */
#include "rules/hooks_turn.h"

#include <cstdarg>
#include <cstdio>

#include "rules/hit.h"
#include "state/helpers.h"
#include "state/state.h"

namespace {
char sLastMessage[256];

// ---- Higher layers: do nothing ----
void noVoid() {}
void noBool(bool) {}
void noXY(int16_t, int16_t) {}
void noColour(int) {}
void noUnit(int16_t) {}
void noSide(int16_t) {}
void noBombard(int16_t, int16_t, int16_t, uint8_t) {}
int16_t noScore(int16_t, int16_t, uint8_t) {
    return 0;
}
int16_t scenarioDifficulty() {
    return gScenario.campDifficulty;
}
void noAnimate(int16_t, int16_t, int16_t, int16_t) {}
void noRecord(int16_t, int32_t) {}
const char* noTitle(int16_t, int16_t) {
    return "";
}

void noText(const char*) {}

// ---- Neighbouring rules: stand-ins until they are linked ----
int16_t noMove(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    return 0;
}
int16_t noUnload(int16_t, int16_t, int16_t, int16_t, int16_t) {
    return -1;
}
int16_t noBail(int16_t, int16_t, int16_t) {
    return -1;
}
int16_t noFire(int16_t, int16_t) {
    return 0;
}
int16_t noReaction(int32_t, int32_t) {
    return 0;
}
// Only raises the status: a unit already at kStatusDestroyed or a higher value keeps what it has.
// Passengers and killer are ignored.
void markDestroyed(int16_t unit, int16_t, int16_t) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return;
    UnitRec& u = gUnit[unit];
    if (u.status < kStatusDestroyed) u.status = kStatusDestroyed;
}
void noMarker(int16_t, int16_t, int16_t) {}
int16_t noShots(int16_t, int16_t, uint8_t) {
    return 0;
}
void noCount(int16_t, int16_t, uint8_t, uint8_t) {}
// A type from 0 to 3 gives that one count; any other type gives the sum of the slot. With rounds
// 10, 5, 0 and 2, type 1 returns 5 and type -1 returns 17. A bad unit or slot counts as empty.
int16_t recordRounds(int16_t unit, int16_t slot, int16_t type) {
    if (unit < 0 || unit >= tqz::kMaxUnits || slot < 0 || slot > 3) return 0;
    const UnitRec& u = gUnit[unit];
    if (type >= 0 && type < 4) return u.rounds[slot][type];
    int16_t sum = 0;
    for (int a = 0; a < 4; ++a)
        sum = static_cast<int16_t>(sum + u.rounds[slot][a]);
    return sum;
}
void noSpend(int16_t, int16_t, int16_t) {}
void noBailRoll(int16_t, int16_t) {}
int16_t noDirection(int16_t) {
    return 99;
}
bool ammoUnlimited() {
    return gUnlimitedAmmo != 0;
}
bool airAttackRun() {
    return gAirAttackActive != 0;
}
bool missileFlight() {
    return gMissileFlightSpotting != 0;
}
int16_t lastShotRange() {
    return gLastShotRange;
}
void noPair(int16_t, int16_t) {}
void noSmoke(int16_t, int16_t, int16_t) {}
void noImpact(int16_t, int16_t, int16_t, int16_t) {}

// Entries are matched to the struct by position. Neighbours often share a signature, so a hook
// added in the middle of TurnHooks must be added at the same place here; the compiler may not
// notice a shift.
constexpr TurnHooks kHookDefaults = {
    defaultNearestEnemyRange,
    noScore,
    noBombard,
    noVoid,
    noVoid,
    noUnit,
    scenarioDifficulty,
    noVoid,
    noVoid,
    noVoid,
    noColour,
    noVoid,
    noBool,
    noXY,
    noXY,
    noVoid,
    noXY,
    noVoid,
    noBool,
    noAnimate,
    noUnit,
    noVoid,
    noRecord,
    noUnit,
    noTitle,
    noText,
    noVoid,
};

// The same positional rule holds here. noSide and noUnit have the same type, so exchanging them
// changes nothing but the reading.
constexpr TurnRuleCalls kRuleDefaults = {
    noMove,   noVoid,        noSide,        noSide,        noSide,
    noUnload, noBail,        noBail,        noVoid,        defaultRangeBetweenUnits,
    noFire,   noReaction,    markDestroyed, noMarker,      noShots,
    noCount,  recordRounds,  noSpend,       noBailRoll,    noDirection,
    noUnit,   ammoUnlimited, airAttackRun,  missileFlight, lastShotRange,
    noVoid,   noSide,        noSide,        noSide,        noUnit,
    noUnit,   noPair,        noUnit,        noSmoke,       noImpact,
};
} // namespace

TurnHooks gTurnHooks = kHookDefaults;
TurnRuleCalls gTurnRules = kRuleDefaults;

// This also throws out the real rules that linkTurnRules put in, so a program that needs them must
// link again after a reset.
void resetTurnHooks() {
    gTurnHooks = kHookDefaults;
    gTurnRules = kRuleDefaults;
    sLastMessage[0] = 0;
}

// Text beyond 255 characters is cut. Unlike the other entries, message and pause may be null here,
// in which case the text is just kept for lastTurnMessage.
void turnMessage(bool pause, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(sLastMessage, sizeof(sLastMessage), fmt, ap);
    va_end(ap);
    if (gTurnHooks.message) gTurnHooks.message(sLastMessage);
    if (pause && gTurnHooks.pause) gTurnHooks.pause();
}

const char* lastTurnMessage() {
    return sLastMessage;
}

int16_t defaultRangeBetweenUnits(int16_t a, int16_t b) {
    return rangeBetweenUnits(a, b);
}

// Scans all units and keeps the smallest range, starting from 999, which therefore also means that
// no enemy counted. Enemies at 12, 7 and 9 give 7.
int16_t defaultNearestEnemyRange(int16_t unit) {
    if (unit < 0 || unit >= gUnitCount || unit >= tqz::kMaxUnits) return 999;
    int16_t best = 999;
    const uint8_t side = gUnit[unit].side;
    for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
        const UnitRec& e = gUnit[j];
        // Units above kStatusPinned are left out along with free records, friends and units off
        // the map. The unit itself drops out through the side test.
        if (!e.inUse || e.side == side || e.offMap || e.status > kStatusPinned) continue;
        if (gLoc[j].x < 0 || gLoc[j].y < 0) continue;
        // Going through the table lets a replaced range rule decide the distance.
        int16_t r = gTurnRules.rangeBetweenUnits(unit, j);
        if (r < best) best = r;
    }
    return best;
}

// The flag is stored inverted, as hidden. All three markers are changed before the events go out,
// so a recorder that reads gLoc during the call finds the new state.
void showUnitObject(int16_t unit, bool shown) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return;
    const uint8_t h = shown ? 0 : 1;
    gLoc[unit].hidden = h;
    gLoc[tqz::kLocNationBase + unit].hidden = h;
    gLoc[tqz::kLocFoxholeBase + unit].hidden = h;
    gTurnHooks.recordEvent(4, unit);
    gTurnHooks.recordEvent(4, tqz::kLocFoxholeBase + unit);
}

bool isOnMap(int16_t unit) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return false;
    return gLoc[unit].x >= 0 && gLoc[unit].y >= 0;
}

// Climbs the carriedBy chain until a record has a hex. If unit 12 has x = -1 and is carried by 40,
// which stands on (5, 9), the result is (5, 9). On false the outputs are left unwritten.
bool unitHexOf(int16_t unit, int16_t* x, int16_t* y) {
    // The limit of eight records ends the walk even if carriers point at each other in a ring.
    for (int i = 0; i < 8; ++i) {
        if (unit < 0 || unit >= tqz::kMaxUnits) return false;
        if (gLoc[unit].x >= 0 && gLoc[unit].y >= 0) {
            *x = gLoc[unit].x;
            *y = gLoc[unit].y;
            return true;
        }
        // A carrier index outside the unit table, such as -1, ends the search at the range test of
        // the next pass.
        unit = gUnit[unit].carriedBy;
    }
    return false;
}

const char* leaderRankTitle(int16_t leader) {
    if (leader < 0 || leader >= tqz::kMaxUnits) return "";
    const LeaderRec& l = gLeader[leader];
    const char* t = gTurnHooks.rankTitle(l.rankNation, l.rank);
    // A replaced rankTitle may return null; callers still get a string they can print.
    return t ? t : "";
}
