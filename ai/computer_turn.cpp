/*
 * Plays one side's whole computer turn: release of held formations, a first fire pass, up to ten
 * manoeuvre cycles, a final fire pass, then support fire and rallying. A Turn object carries the
 * side, the mission and the cycle counts through these phases, while the units' order and
 * holdPosition fields pass decisions from one step to the next. setUp must come first, because it
 * sets gActiveSide and the formation control that decide which units may act. In a cycle unitStep
 * decides whether a unit stays put, then fireOrMove shoots or hands over to moveRules.
 */
#include "ai/computer_turn.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/air_targets.h"
#include "ai/carriers.h"
#include "ai/deployment.h"
#include "ai/fire_support.h"
#include "ai/movement.h"
#include "ai/queries.h"
#include "battleui/battle_state.h"
#include "battleui/map_queries.h"
#include "mapview/mapview.h"
#include "rules/air.h"
#include "rules/assault.h"
#include "rules/fire.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/hooks_fire.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_turn.h"
#include "rules/los.h"
#include "rules/losses.h"
#include "rules/morale.h"
#include "rules/path.h"
#include "rules/reinforce.h"
#include "rules/spotting.h"
#include "rules/transport.h"
#include "rules/waypoints.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/in_list.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/unit_classes.h"

// Counts for checking the deferred range measurement. While it is on, NoteNearestEnemy also
// measures at construction and counts each first read whose value differs, which reveals a missing
// settle().
NotedRangeCheck gNotedRangeCheck;

namespace {

bool inRange(int cls, int lo, int hi) {
    return cls >= lo && cls <= hi;
}

bool neverActs(int c) {
    // These classes take no part in the unit steps or in calling support; air_targets.cpp gives
    // them bombardment missions instead.
    return inList(c, {44, 214, 215, 223});
}
bool noCloseOrFinalFire(int c) {
    // The four added classes still act in the manoeuvre cycles and are left out only of the two
    // fire passes.
    return neverActs(c) || inList(c, {47, 50, 60, 61});
}
bool isRecce(int c) {
    return inList(c, {2,   11,  12,  29,  32,  45,  58,  63,  82,  88,  94,  101, 108,
                      131, 132, 143, 147, 150, 164, 165, 168, 203, 204, 206, 207, 212,
                      213, 221, 222, 228, 229, 234, 235, 241, 242, 243, 248, 249});
}
bool isPopUpHelicopter(int c) {
    return inList(c, {203, 221, 222});
}
bool isObserver(int c) {
    return inList(c, {19, 52, 57, 63, 129, 204, 229, 243});
}
bool isEarlyScout(int c) {
    return inList(c, {11, 12, 32, 35, 108});
}
bool armourHoldsFire(int c) {
    return inList(c, {16, 19, 21, 22, 29, 30, 38, 128, 130, 137, 181, 245});
}
bool isHeavyArmour(int c) {
    return inList(c, {13, 14, 17, 36, 37, 59, 102, 103, 105, 131, 132, 159});
}
bool isTransportHelicopter(int c) {
    return inList(c, {53, 204, 205});
}
bool isFireObserver(int c) {
    return inList(c, {57, 63, 229, 243});
}
bool isEngineer(int c) {
    return inList(c, {20, 140, 141, 145, 166, 170, 171, 174, 195, 250});
}
bool isAntiAircraft(int c) {
    return inList(c, {22, 29, 128, 181});
}

int familyOf(int16_t u) {
    return gClassFamily[gUnit[u].unitClass];
}
int movementClassOf(int16_t u) {
    return gClassMovement[gUnit[u].unitClass];
}
bool targetUnit(int32_t order) {
    // The order field holds a unit index, -1 for none, or an order code such as 1001. This test
    // has to come before the value is used to index gUnit.
    return order >= 0 && order < tqz::kMaxUnits;
}
bool computerPlays(int side) {
    return gSideControl == side || gSideControl == 3;
}
bool attacking(int mission) {
    return mission == 0 || mission == 1;
}
bool formationUnderComputer(int16_t u) {
    const int16_t f = gUnit[u].formation;
    // A true result also proves that the formation index is in range, and supportAndEnd relies on
    // that when it indexes gForm.
    return f >= 0 && f < tqz::kMaxForms && gFormCon[f] == 1;
}
uint8_t reactionOf(int16_t u) {
    const int16_t f = gUnit[u].formation;
    // Units without a valid formation get 0, which is never later than the current turn, so holds
    // does not keep them back.
    return f >= 0 && f < tqz::kMaxForms ? gForm[f].reactionTurn : 0;
}
bool sees(int16_t u, int16_t t) {
    return gLosList[u * tqz::kMaxUnits + t] != 0;
}
int16_t visionRange(int16_t u, int16_t t) {
    // Callers treat 98 and above as out of sight rather than as a distance.
    return lineOfSightRange(u, t, effectiveVision(u));
}
int16_t distanceTo(int16_t u, int16_t t) {
    return hexDistance(gLoc[u].x, gLoc[u].y, gLoc[t].x, gLoc[t].y);
}
bool onMapHex(int16_t u) {
    return gLoc[u].x >= 0 && gLoc[u].y >= 0 && gLoc[u].x < gMaxX && gLoc[u].y < gMaxY;
}
bool heldHex(int16_t u) {
    return onMapHex(u) && gDragon[hexIndex(gLoc[u].x, gLoc[u].y)] != 0;
}
int16_t weaponRangeOf(int16_t w) {
    return w >= 0 && w < tqz::kWeaponSlots ? gWeapon[w].range : 0;
}

// A weapon slot that may fire now.
bool slotCounts(int16_t u, int k) {
    const UnitRec& r = gUnit[u];
    return r.weaponSlot[k] != -1 && r.weaponReady[k] && r.weaponOff[k] == 0;
}
// The unit's first weapon's hit chance on the target at the range given; 0 without a first weapon.
int16_t firstSlotChance(int16_t u, int16_t target, int16_t range) {
    const int16_t w = gUnit[u].weaponSlot[0];
    if (w < 0) return 0;
    return computeHitChance(u, w, target, range, 0);
}

// The screens are drawn only when the shell has made its surfaces (not in the rules' own tests).
bool displayUp() {
    return gBackPane != nullptr;
}
void missionPanel(int side, int mission) {
    if (displayUp()) drawMissionPanel(side, mission);
}
void serviceWindow() {
    if (gStateHooks.serviceMessages) gStateHooks.serviceMessages();
}
void hotkeys() {
    if (gTurnHooks.serviceTurnHotkeys) gTurnHooks.serviceTurnHotkeys();
}
void busyCursor(bool busy) {
    if (gTurnHooks.setBusyCursor) gTurnHooks.setBusyCursor(busy);
}
void poolCheck() {
    if (gTurnHooks.checkPool) gTurnHooks.checkPool();
}
void fireAndSpot(int16_t u) {
    // fireAtTarget reports a shot through this global, so it must be cleared first; an earlier
    // unit's shot would otherwise trigger a spotting update here.
    gShotFired = 0;
    fireAtTarget(u, -1);
    if (gShotFired) updateUnitSpotting(u, 2, 0);
}

// A unit's nearest enemy range (nearestEnemyRange), noted where a step asks for it and measured only
// when the step reads it: most steps never do, and the walk over every unit is the dearest query of
// the turn. Until it is read, the step must call settle() before anything that may move, field,
// take away or hide a unit (or change the unit's own side or hex) while a read may still follow;
// what pure reads and random draws do in between cannot change it.
class NoteNearestEnemy {
  public:
    explicit NoteNearestEnemy(int16_t unit) : unit_(unit) {
        // An index left over from an earlier unit would pass the targetUnit test in unitStep and
        // be fired at.
        gNearestSeenEnemy = -1; // what measuring here writes
        if (gNotedRangeCheck.on) {
            ++gNotedRangeCheck.noted;
            checked_ = nearestEnemyRangeLeavingSeen(unit_);
        }
    }
    int16_t get() {
        // The first read fixes the value for the object's lifetime. Later reads return the same
        // number even after units have moved, so a step that needs a fresh range must build a new
        // object, as fireOrMove does on each pass of its loop.
        if (!known_) {
            value_ = nearestEnemyRangeLeavingSeen(unit_);
            known_ = true;
            if (gNotedRangeCheck.on) {
                ++gNotedRangeCheck.read;
                if (value_ != checked_) ++gNotedRangeCheck.differ;
            }
        }
        return value_;
    }
    void settle() { get(); }
    // Before a rally, which changes only the unit's own status and suppression (and its leader's):
    // the walk reads that status only where the unit is an enemy of its own map object's side.
    void settleBeforeOwnRally() {
        if (gUnit[unit_].side != gLoc[unit_].owner) settle();
    }

  private:
    int16_t unit_;
    bool known_ = false;
    int16_t value_ = 0;
    int16_t checked_ = 0;
};

// What a fire step's walk over the units finds (see Turn::fireStep).
struct FireLooks {
    bool shownEnemyHere = false;
    int16_t firstEnemyHere = -1;
};
struct Nearby {
    int16_t unit, dist;
};
// The walk of a fire step, with the pass fixed for the walk; the enemies it may take go to nearby.
// It changes no unit, so the count is read once.
template <bool final> FireLooks lookAround(int16_t u, std::vector<Nearby>& nearby) {
    FireLooks found;
    nearby.clear();
    const int side = gUnit[u].side;
    const int16_t uy = gLoc[u].y;
    const uint32_t hereWord = hexWordOf(gLoc[u]);
    const int16_t units = gUnitCount;
    for (int16_t q = 0; q < units; ++q) {
        const LocRec& l = gLoc[q];
        const bool here = hexWordOf(l) == hereWord;
        // Off the unit's hex, a hidden unit counts for nothing, nor in the final pass one three
        // rows off or more (no hex distance is below the rows between the hexes). The map object
        // is read first: the unit record lies further apart.
        if (!here && (l.hidden || (final && std::abs(l.y - uy) >= 3))) continue;
        const UnitRec& e = gUnit[q];
        if (!e.inUse || e.side == side) continue;
        if (here) {
            if (!l.hidden) found.shownEnemyHere = true;
            // This may be a hidden unit, because the hidden test comes only afterwards. fireStep
            // uses it only when shownEnemyHere is set as well.
            if (e.men > 0 && found.firstEnemyHere < 0) found.firstEnemyHere = q;
        }
        if (l.hidden || e.men == 0) continue;
        // The row difference never exceeds the hex distance, so testing it first skips the full
        // distance calculation for most units.
        const bool close = std::abs(l.y - uy) < 3 && distanceTo(u, q) < 3;
        if (close || (!final && isHelicopterClass(e.unitClass))) nearby.push_back({q, distanceTo(u, q)});
    }
    return found;
}

// The counts of one manoeuvre cycle.
struct CycleCounts {
    int activity = 0, moved = 0;
    int16_t lastActor = 0;
};

struct Turn {
    int16_t side = 0;
    int16_t mission = 0;
    int cycle = 0;
    CycleCounts counts;
    // The enemies a fire step may take, kept between steps only to keep their room.
    std::vector<Nearby> nearby;

    // The fraction of the battle's turns, with a turn limit of 0 counting as 30.
    bool turnBelowShare(int percent) const {
        const int limit = gScenario.turnLimit == 0 ? 30 : gScenario.turnLimit;
        // Whole-number arithmetic avoids rounding: with a limit of 30 and 65 percent, turn 19
        // gives 1900 < 1950 and counts as below, turn 20 does not.
        return gScenario.currentTurn * 100 < limit * percent;
    }
    bool eligible(int16_t u, bool closeOrFinal) const {
        const UnitRec& r = gUnit[u];
        // The side is compared with gActiveSide, which is why no pass may run before setUp has set
        // it. Carried units and units off the map wait until they are back on it.
        if (!r.inUse || r.side != gActiveSide || !formationUnderComputer(u) || neverActs(r.unitClass) ||
            r.offMap || r.carriedBy >= 0)
            return false;
        if (closeOrFinal && (noCloseOrFinalFire(r.unitClass) || r.order > 1000)) return false;
        return true;
    }
    void setUp();
    void firePass(bool final);
    void fireStep(int16_t u, bool final);
    void cycles();
    void unitStep(int16_t u);
    bool engagesFromPosition(int16_t u, NoteNearestEnemy& near, int16_t seen) const;
    void fireOrMove(int16_t u, int& fireLoops);
    void moveRules(int16_t u, NoteNearestEnemy& near, int16_t seen);
    bool holds(int16_t u, NoteNearestEnemy& near, int16_t seen) const;
    void acted(int16_t u, bool moved) {
        // Any activity lets cycles run once more, up to its cap; lastActor only tells it where to
        // centre the view.
        ++counts.activity;
        if (moved) ++counts.moved;
        counts.lastActor = u;
    }
    void rally(int threshold);
    void supportAndEnd();
};

// On turn 1 the unreleased formations of a delaying or defending computer side get reaction turns
// about half the turn limit; a loaded scenario outside a campaign keeps its own.
void setOpeningReactionTurns(int16_t side, int16_t mission) {
    if (gScenario.currentTurn != 1 || (gScenario.scenarioBattle && gCampNum == 0)) return;
    if (mission != 2 && mission != 3) return;
    for (int f = 0; f < tqz::kMaxForms; ++f) {
        FormRec& form = gForm[f];
        // A formation that already has a reaction turn keeps it. For the others a limit of 20
        // gives 10 plus 0..3 minus 0..3, so turns 7 to 13.
        if (!form.inUse || form.side != side || form.reactionTurn != 0) continue;
        const int plus = randomBelow(4);
        const int minus = randomBelow(4);
        // A short battle can give a negative turn: the byte keeps it as 253..255.
        form.reactionTurn = static_cast<uint8_t>(gScenario.turnLimit / 2 + plus - minus);
    }
}

// The side's release chance in percent, from the share of the objective values it does not hold.
int releaseChance(int16_t side) {
    const int turn = gScenario.currentTurn;
    const int limit = gScenario.turnLimit;
    int total = 0, notOurs = 0;
    for (int i = 0; i < 21; ++i) {
        total += gScenario.objectiveValue[i];
        if (gScenario.objectiveOwner[i] != side) notOurs += gScenario.objectiveValue[i];
    }
    // Without any objective values the share becomes 0 instead of a division by zero.
    total = std::max(total, 1);
    int chance = notOurs * 100 / total;
    // From a third of the battle onward a share of 33 to 50 is used as the chance itself: 90 of
    // 200 points not held give 45, except that nine draws in a hundred cut it to 15. Shares
    // outside that band, and earlier turns, go through the branch below.
    if (chance < 33 || chance > 50 || turn < limit / 3) {
        const int first = randomBelow(100);
        if (first < 5 && chance > 50) {
            bool late = false;
            if (turn > limit / 2) {
                const int second = randomBelow(100);
                late = second <= 50;
            }
            chance = late ? 100 : 33;
        } else {
            // Despite its name, keep leads to a low chance: a share of 60 becomes 0 and one of 95
            // becomes 47. Only shares from 75 to 89 can escape it, on a quarter of the draws, and
            // then get 100 in the second half of the battle or 50 before.
            bool keep = chance < 75 || chance > 89;
            if (!keep) {
                const int second = randomBelow(100);
                keep = second > 24;
            }
            if (keep)
                chance = chance < 90 ? 0 : chance / 2;
            else
                chance = turn > limit / 2 ? 100 : 50;
        }
    } else {
        const int draw = randomBelow(100);
        if (draw > 90) chance = 15;
    }
    return chance;
}

// The release pass: recce of an attacker goes at once, early armour may change the chance, and each
// held formation is released by a roll against the chance, which keeps every change for the units
// after it.
void releasePass(int16_t side, int16_t mission, int chance) {
    const int turn = gScenario.currentTurn;
    const int limit = gScenario.turnLimit;
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.side != side || r.formation < 0 || r.formation >= tqz::kMaxForms) continue;
        // The reference points at the formation's shared value, so every unit of a formation gets
        // its own roll and one success frees them all. At a steady chance of 50, four units
        // release a formation with a value below 90 about 94 times in 100.
        uint8_t& reaction = gForm[r.formation].reactionTurn;
        if (attacking(mission) && isRecce(r.unitClass) && reaction != 0 && reaction != 98) reaction = 0;
        if (attacking(mission) && turn <= 12 && familyOf(u) == kFamilyArmour) {
            const int draw = randomBelow(100);
            if (draw > 50) {
                if (reaction == 98) {
                    // The zero is not limited to this formation; it stays in force for the units
                    // that follow until another rule sets the chance again.
                    chance = 0;
                } else if (reaction == 99 && turn < 4) {
                    chance = 10;
                } else if (r.unitClass == 11 || r.unitClass == 32) {
                    const int scout = randomBelow(99);
                    if (scout > 60) chance = 80;
                }
            }
        }
        if (reaction != 0) {
            const int draw = randomBelow(100);
            if (draw < chance) {
                if (reaction == 98) {
                    chance = 0;
                } else if (reaction < 90 || static_cast<double>(turn) <= 0.75 * limit) {
                    reaction = 0;
                } else {
                    // Values from 90 upward need a second roll once three quarters of the battle
                    // are over: 99 leaves a chance of 11, 90 one of 20, and the floor of 3 covers
                    // values above 107, where the difference would be lower or negative.
                    chance = std::max(3, 110 - reaction);
                    const int late = randomBelow(100);
                    if (late < chance) reaction = 0;
                }
            }
        }
    }
}

void Turn::setUp() {
    // The display: busy cursor, the battle layout and the side's mission panel.
    busyCursor(true);
    if (gTurnHooks.layoutScreen) gTurnHooks.layoutScreen();
    if (gFireHooks.clearPaneRecorded)
        for (int pane : {kPaneRight, kPaneCentre, kPaneMessage, kPaneHint})
            gFireHooks.clearPaneRecorded(static_cast<int16_t>(pane), 0);
    if (displayUp()) updateScreenForPane(kPaneMap);
    if (gIndirectHooks.centreMapView)
        gIndirectHooks.centreMapView(static_cast<int16_t>(gMaxX / 2), static_cast<int16_t>(gMaxY / 2), 0,
                                     gDisplaySide);
    missionPanel(side, mission);
    markRecorderTime();

    // Arrivals come before the release pass, so a formation fielded this turn can already be
    // released in it.
    if (computerPlays(side)) {
        setOpeningReactionTurns(side, mission);
        arriveReinforcements(side);
        runSpotterPlaneFlights(side);
    }
    gChosenWeapon = 0;
    const int chance = releaseChance(side);
    planMortarSmokeScreens(side);
    releasePass(side, mission, chance);

    serviceWindow();
    if (displayUp()) {
        clearActiveButtonLists();
        clearButtonHints();
        loadInterfaceShapeFile("batbut.shp");
    }
    // The second call keeps the sound pairs of the first and gives units left alone another look
    // at partners that came free only after their own place in the order.
    pairCarriersWithInfantry(side);
    pairCarriersWithInfantry(side);

    clearHexOverlay();
    gActiveSide = side;
    // When the computer plays only this side, the view stays with the other one, so the map shows
    // what the human player may see. When it plays both, the view follows the active side.
    gDisplaySide = gSideControl == side ? static_cast<int16_t>(1 - side) : side;
    gCurrentPane = kPaneScreen;
    // Control 3 means the computer plays both sides, so both of these conditions hold then and
    // each formation in use is put under the computer.
    if (gSideControl == 0 || gSideControl == 3)
        for (int f = 0; f < tqz::kMaxForms; ++f)
            if (gForm[f].inUse && gForm[f].side == 0) gFormCon[f] = 1;
    if (gSideControl == 1 || gSideControl == 3)
        for (int f = 0; f < tqz::kMaxForms; ++f)
            if (gForm[f].inUse && gForm[f].side == 1) gFormCon[f] = 1;
    missionPanel(side, mission);
    gInterruptRequest = 0;
    gActionUnderWay = 1;
}

void Turn::firePass(bool final) {
    // A second round gives units with shots left another chance, after the first has changed
    // suppression, losses and spotting.
    for (int pass = 0; pass < 2; ++pass) {
        if (final) serviceWindow();
        missionPanel(side, mission);
        for (int16_t u = 0; u < gUnitCount; ++u) {
            refreshTurnDisplay(u, side, mission);
            if (eligible(u, true)) fireStep(u, final);
        }
    }
}

void Turn::fireStep(int16_t u, bool final) {
    UnitRec& r = gUnit[u];
    hotkeys();
    NoteNearestEnemy near(u); // read only by the final pass
    countSeenEnemies(u);
    if (r.suppression > 2) {
        if (final) near.settleBeforeOwnRally();
        attemptRally(u, false);
        if (r.suppression > 2) attemptRally(u, false);
    }
    // The old target is dropped when it has no men left or is out of sight, so the final pass
    // cannot keep shooting at it.
    if (targetUnit(r.order) && (gUnit[r.order].men == 0 || visionRange(u, r.order) > 98)) r.order = -1;
    // One walk over the units serves the looks below, which change no unit: whether a shown enemy
    // shares the unit's hex (countEnemiesAtHex), the first enemy with men there, and, in unit order,
    // the shown enemies with men that may be taken: within two hexes, or a helicopter anywhere in
    // the first pass.
    const FireLooks looks = final ? lookAround<true>(u, nearby) : lookAround<false>(u, nearby);
    const bool shownEnemyHere = looks.shownEnemyHere;
    const int16_t firstEnemyHere = looks.firstEnemyHere;
    // An enemy on the unit's own hex takes priority over whatever target it had, in the final pass
    // too.
    if (onMapHex(u) && shownEnemyHere && firstEnemyHere >= 0) r.order = firstEnemyHere;
    const int16_t shots = weaponShotsAvailable(u, 0, 0);

    int16_t target = -1, d = 0;
    if (final && targetUnit(r.order)) {
        // The final phase keeps the target the unit already has.
        target = r.order;
        // This is the range of the nearest enemy, not necessarily of the kept target. It feeds
        // only the hit chance; the decisions below measure the range to the target anew.
        d = near.get();
    } else {
        // First an enemy next to the unit (or on its hex) that it can see, then any it can see and
        // engage.
        for (size_t i = 0; i < nearby.size() && target < 0; ++i) {
            const Nearby& e = nearby[i];
            if (e.dist < 2 && visionRange(u, e.unit) < 98) {
                target = e.unit;
                d = e.dist;
            }
        }
        for (size_t i = 0; i < nearby.size() && target < 0; ++i) {
            const Nearby& e = nearby[i];
            if (visionRange(u, e.unit) >= 98) continue;
            // Within two hexes the target is taken without asking whether a weapon can engage it.
            // Further off, which here means helicopters in the first pass, one of the four slots
            // must be able to.
            bool take = e.dist < 3;
            for (int16_t w = 0; w < 4 && !take; ++w)
                take = canWeaponEngage(u, e.unit, w);
            if (take) {
                target = e.unit;
                d = e.dist;
            }
        }
        if (target >= 0) r.order = target;
    }
    if (target < 0 || shots <= 0) return;

    const int16_t chance = firstSlotChance(u, target, d);
    const int16_t range = rangeBetweenUnits(u, target);
    const bool helicopter = isHelicopterClass(gUnit[target].unitClass);
    const int16_t helicopterChance = helicopter && chance > 0 ? chance : 0;
    const int tf = gClassFamily[gUnit[target].unitClass];
    // Steady infantry next to an armoured or carrier unit assaults instead of shooting, and the
    // step ends there.
    if (familyOf(u) == kFamilyInfantry && range < 2 && r.status == kStatusReady && r.suppression < 6 &&
        (tf == kFamilyArmour || tf == kFamilyCarrier)) {
        closeAssault(u, target, 0);
        return;
    }
    // Both passes accept a chance of 16 or more within 20 hexes. The first also takes 40 at any
    // range and is lenient with helicopters; the final one fires at anything within two hexes. A
    // chance of 12 at two hexes on a ground target therefore fires only in the final pass.
    const bool fires = final ? (chance > 15 && range < 21) || range < 3
                             : (chance >= 16 && range <= 20) || chance >= 40 ||
                                   (helicopter && (helicopterChance >= 10 || range <= 2));
    if (!fires) return;
    if (isSoftTarget(target) || range < 3) {
        fireAndSpot(u);
        return;
    }
    const int16_t w = bestWeaponForTarget(u, range, target);
    // Against a hard target beyond two hexes the best weapon must also reach it, since the chance
    // above looked only at the first weapon.
    if (w >= 0 && range <= weaponRangeOf(w) && gUnit[target].ddState != 1) fireAndSpot(u);
}

void Turn::cycles() {
    cycle = 0;
    do {
        counts = CycleCounts{};
        serviceWindow();
        for (int16_t u = 0; u < gUnitCount; ++u) {
            refreshTurnDisplay(u, side, mission);
            if (eligible(u, false)) unitStep(u);
        }
        const int16_t last = counts.lastActor;
        // lastActor starts at 0, so that value is taken to mean nobody, and the view is not
        // centred on unit 0.
        if (counts.moved > 0 && last > 0 && gSideControl == 3 && gPref[PREF_ANIMATION] == 1) {
            if (gIndirectHooks.centreMapView)
                gIndirectHooks.centreMapView(gLoc[last].x, gLoc[last].y, 1, gDisplaySide);
            if (gIndirectHooks.drawMiniMap) gIndirectHooks.drawMiniMap(2, 1);
        }
        ++cycle;
        // The added count forces the first six cycles (0 to 5) even when nothing happens, because
        // several rules wait for a later cycle. Cycles 6 to 9 run only while the previous one saw
        // some activity.
        if (cycle < 6) ++counts.activity;
        traceCheckpoint(10);
        missionPanel(side, mission);
    } while (counts.activity != 0 && cycle < 10);
}

// Tells whether a unit would rather fight from where it stands. The range limit depends on the
// class, and the target test stands before near.get() so that the costly range walk is skipped for
// units without a target. unitStep turns a true result into a hold most of the time, not always.
bool Turn::engagesFromPosition(int16_t u, NoteNearestEnemy& near, int16_t seen) const {
    const UnitRec& r = gUnit[u];
    const int c = r.unitClass;
    const bool target = targetUnit(r.order);
    if (inList(c, {4, 19, 29, 30, 57, 144, 149, 176, 177, 193, 194, 254})) return target;
    if (inRange(c, 12, 15) || inList(c, {23, 24, 25, 59, 159, 217, 219, 220, 245, 251}) ||
        inRange(c, 32, 37) || inRange(c, 102, 109) || inRange(c, 120, 127) || inRange(c, 237, 239))
        return target && near.get() < 12;
    if (inList(c, {22, 52, 128, 167, 181})) return target && near.get() < 20;
    if (inList(c, {17, 18, 26, 27, 28})) return target && near.get() < 24;
    if (isPopUpHelicopter(c)) return target || near.get() < 3;
    if (movementClassOf(u) == kMoveAircraft)
        return target && near.get() > 5 && rangeBetweenUnits(u, r.order) < 15 && seen > 0;
    return false;
}

// Prepares one unit for a manoeuvre cycle: it refreshes the target, lets special classes act, and
// collects reasons to set holdPosition. Several of these steps change the unit or others, so the
// order matters, and near is settled before each step that could alter it. Firing and moving
// follow at the end through fireOrMove.
void Turn::unitStep(int16_t u) {
    UnitRec& r = gUnit[u];
    int fireLoops = 0;
    hotkeys();
    NoteNearestEnemy near(u);
    const int16_t seen = countSeenEnemies(u);
    int16_t target = r.order;
    // Losing the target also lifts the hold, so a unit that stood still to fight may move again
    // this cycle.
    if (r.order == -1 ||
        (targetUnit(r.order) && (!sees(u, r.order) || gUnit[r.order].status > kStatusRetreating))) {
        r.order = -1;
        target = -1;
        r.holdPosition = 0;
    }

    if (isPopUpHelicopter(r.unitClass) && cycle == 0 && !targetUnit(target) && r.altitude < 2 &&
        near.get() > 15) {
        const int draw = randomOneTo(6);
        if (draw == 1) {
            r.altitude = 2;
            setHelicopterAltitude(u, 1);
            if (gSideControl == 3) {
                if (gIndirectHooks.centreMapView)
                    gIndirectHooks.centreMapView(gLoc[u].x, gLoc[u].y, 1, gDisplaySide);
                turnMessage(true, "%.15s performs a pop-up", r.name);
            }
        }
    }
    // A vehicle that can no longer move lets its passengers out so they can go on alone; class 41
    // keeps them aboard.
    if (r.moveAllowance == 0 && r.nextPassenger >= 0 && r.unitClass != 41) {
        near.settle();
        unloadPassengers(u, 0, 0, 0, 0);
    }

    // A last resort in cycles 8 and 9: armour that has not fired takes the nearest enemy it saw.
    // If a shot results and the tank is not in water, it then stays where it is.
    if (familyOf(u) == kFamilyArmour && !gWideRiver && !gBeach && cycle >= 8 && r.shotsFired == 0 &&
        movementClassOf(u) != kMoveAircraft && !armourHoldsFire(r.unitClass) && seen > 0 &&
        targetUnit(gNearestSeenEnemy) && near.get() < 99) {
        const int16_t enemy = gNearestSeenEnemy;
        r.order = enemy;
        if (sees(u, enemy) && firstSlotChance(u, enemy, rangeBetweenUnits(u, enemy)) > 0) fireAndSpot(u);
        if (r.shotsFired != 0 && !(hexFlags(gLoc[u].x, gLoc[u].y) & kTerWater)) r.holdPosition = 1;
    }
    if (isObserver(r.unitClass)) {
        const int draw = randomBelow(4);
        // With a draw of 0 to 3 observers always stay through turn 3, sometimes on turns 4 to 6,
        // and are free from turn 7.
        if (gScenario.currentTurn < draw + 4) r.holdPosition = 1;
    }
    if (isEarlyScout(r.unitClass) && attacking(mission) && gScenario.currentTurn < 4) {
        near.settle();
        scoutTowardTarget(u);
    }
    if (familyOf(u) == kFamilyCarrier && r.nextPassenger < 0) {
        const int draw = randomBelow(99);
        if (draw > 66 || r.hexesMoved > 2) r.holdPosition = 1;
    }
    if (engagesFromPosition(u, near, seen)) {
        if (near.get() < 10) {
            const int draw = randomBelow(3);
            if (draw == 0 && unloadPassengers(u, 1, 0, 0, 0) >= 0) r.holdPosition = 1;
        }
        const int draw = randomBelow(100);
        // Heavy armour keeps moving more often than the rest: it holds on 70 draws of 100, the
        // others on 90.
        if (draw < (isHeavyArmour(r.unitClass) ? 70 : 90)) r.holdPosition = 1;
    }
    if (cycle <= 2 && r.suppression > 4) {
        near.settleBeforeOwnRally();
        attemptRally(u, false);
    }

    // Units under these order codes or in retreat stop here. Going on would let chooseFireTarget
    // overwrite the order code with a target or -1.
    if (r.order == 1001 || r.order == 1002 || r.order == 1006 || r.status >= kStatusRetreating) return;
    const int fam = familyOf(u);
    if ((fam == kFamilyArmour || fam == kFamilyCarrier) && r.nextPassenger >= 0 &&
        nearestObstacleTowardObjective(u) < 6) {
        near.settle();
        if (unloadPassengers(u, 1, 0, 0, 0) >= 0) r.holdPosition = 1;
    }
    // The last read of near; only a unit that may board others asks it.
    if (r.pairedUnit < 0 && attacking(mission) && !gWideRiver && !gBeach && mayPairPassengers(u) &&
        near.get() > 20)
        pairTransportWithPassengers(u, side);
    if (r.holdPosition == 0 && !gBeach) runCarrierTactics(u);
    fireOrMove(u, fireLoops);
}

// Chooses a target and fires while that is worthwhile, otherwise passes the unit to moveRules. The
// loop goes round again only to look for a target after a spotting update or after a burst of
// fire, and fireLoops, kept across rounds, bounds both.
void Turn::fireOrMove(int16_t u, int& fireLoops) {
    UnitRec& r = gUnit[u];
    const bool computer = computerPlays(side);
    for (;;) {
        const int16_t seen = countSeenEnemies(u);
        int16_t chance = chooseFireTarget(u);
        int16_t target = r.order;
        int16_t shots = 0, range = 999;
        if (!targetUnit(target)) {
            chance = -1;
            target = -1;
        } else {
            // The chosen target is out of vision range, so spotting is refreshed and the choice
            // repeated. After 15 counts the loop goes on with what it has.
            if (chance >= 0 && visionRange(u, target) > 98 && fireLoops < 15) {
                updateUnitSpotting(u, 3, 0);
                ++fireLoops;
                continue;
            }
            shots = weaponShotsAvailable(u, 0, 0);
            range = rangeBetweenUnits(u, target);
            if (chance < 30 && gLoc[u].hidden) {
                // A hidden unit does not give itself away for a poor shot.
                shots = 0;
                chance = -1;
                target = -1;
            }
            if (target >= 0 && gUnit[target].men == 0) {
                // Clearing the order makes the later firing test fail, so the unit falls through
                // to the movement rules.
                r.order = -1;
                range = 222;
                chance = 0;
            }
        }
        NoteNearestEnemy near(u);
        const int fam = familyOf(u);
        const bool boat = r.unitClass == 41 || r.unitClass == 42;
        const auto unloadAndHold = [&] {
            if (unloadPassengers(u, 1, 0, 0, 0) >= 0) r.holdPosition = 1;
            ++counts.activity;
        };
        if (!boat && computer && r.nextPassenger >= 0 &&
            ((fam == kFamilyCarrier && near.get() < 8) || (fam == kFamilySoftTransport && near.get() < 12))) {
            unloadAndHold();
            return;
        }
        // Armour puts its riders off when an enemy is within 3 hexes, when its suppression reaches
        // 6, or when it cannot move.
        if (fam == kFamilyArmour && !boat && computer && r.nextPassenger >= 0 &&
            !(near.get() > 3 && r.suppression < 6 && r.moveAllowance != 0)) {
            unloadAndHold();
            return;
        }
        if (r.hexesMoved > 5 && computer) {
            const int tired = randomBelow(6);
            // After more than five hexes a unit with an enemy within about 20 to 25 stops to rest
            // on six draws of ten.
            if (near.get() < tired + 20) {
                const int rest = randomBelow(10);
                if (rest > 3) {
                    r.holdPosition = 1;
                    ++counts.activity;
                    return;
                }
            }
        }
        if (fam == kFamilyInfantry && target >= 0 && range < 2 && r.status == kStatusReady &&
            r.suppression < 6 && !gUnit[target].airUnit) {
            closeAssault(u, target, 0);
            ++counts.activity;
            traceCheckpoint(6);
            return;
        }
        // Firing belongs to the even cycles and movement to the odd ones; a unit without a
        // worthwhile shot moves in an even cycle too.
        if (!(chance >= 5 && shots >= 1 && cycle % 2 == 0 && targetUnit(r.order) && r.status < 2)) {
            moveRules(u, near, seen);
            return;
        }
        // The target is noted because the loop condition must go on judging the same unit even if
        // the order changes while firing.
        const int16_t aim = r.order;
        do {
            gFirerObserves = 1;
            gShotFired = 0;
            fireAtTarget(u, -1);
            gFirerObserves = 0;
            if (gIndirectHooks.drawMiniMap) gIndirectHooks.drawMiniMap(gDisplaySide, 1);
            if (gShotFired) {
                updateUnitSpotting(u, 2, 0);
                acted(u, false);
            }
            shots = weaponShotsAvailable(u, 0, 0);
            ++fireLoops;
        } while (r.status < 2 && shots > 1 && chance > 19 && gUnit[aim].status < 2 && fireLoops < 10 &&
                 gUnit[aim].suppression < 20);
        // With shots left and the unit still fit, the outer loop picks a new target; this is the
        // way on from a target that was knocked out or heavily suppressed.
        if (shots < 2 || r.status > 1 || fireLoops > 9) {
            traceCheckpoint(7);
            return;
        }
    }
}

// Collects the reasons for a unit to stay in place this cycle. The first match decides, and some
// tests draw random numbers, so moving a test changes both the cost and the draws. moveRules turns
// a true result into holdPosition, which stops the unit in later cycles until unitStep clears it.
bool Turn::holds(int16_t u, NoteNearestEnemy& near, int16_t seen) const {
    const UnitRec& r = gUnit[u];
    const int c = r.unitClass;
    const int fam = familyOf(u);
    const bool hidden = gLoc[u].hidden != 0;
    const bool attacks = attacking(mission);
    const bool defends = mission == 2 || mission == 3;
    const int turn = gScenario.currentTurn;
    if (r.moveAllowance == 0 || r.holdPosition) return true;
    if (weaponShotsAvailable(u, 0, 0) == 0 && near.get() < 5) return true;
    // A gun moves only off a hex it shares with another unit; alone, it stays.
    if (fam == kFamilyGun && (!onMapHex(u) || gUnitCountMap[hexIndex(gLoc[u].x, gLoc[u].y)] < 2)) return true;
    if (fam == kFamilyCarrier && near.get() < 4) return true;
    if (c == 54 && near.get() < 2) return true;
    if (c == 137) return true;
    if (c == 245 && near.get() < 11) return true;
    if (inList(c, {45, 235, 242, 249, 164, 143, 147, 29, 4, 194, 193, 254, 149}) && near.get() < 6)
        return true;
    if (inList(c, {176, 177}) && near.get() < 9) return true;
    if (inList(c, {19, 129, 52}) && (near.get() < 20 || cycle >= 7)) return true;
    if (c == 144 && near.get() < 6) return true;
    if (inList(c, {73, 77, 84, 95, 97, 113, 114, 116, 119, 192, 195, 227, 233}) && near.get() < 4)
        return true;
    if (c == 21 || c == 130) {
        if (hidden) return true;
        const int draw = randomBelow(3);
        // The limit of 3 to 5 hexes is drawn anew at each call, so the same unit may hold in one
        // cycle and not in another.
        if (r.hexesMoved < draw + 3 && near.get() > 20) return true;
    }
    if (c == 38 && hidden) return true;
    if (c == 133 && hidden && cycle >= 5 && near.get() > 20) return true;
    if (c == 38 && !hidden && cycle >= 7 && near.get() > 20) return true;
    if (c == 133 && !hidden && cycle >= 7) return true;
    if (c == 5 && hidden && near.get() > 20) return true;
    if (inList(c, {200, 201, 202, 255, 153}) && hidden) return true;
    // By parity half of these units stay on any given turn and the others may move, so the cover
    // never shifts all at once: unit 7 stays on turn 4 and may move on turn 5.
    if (isAntiAircraft(c) && (u % 2) != (turn % 2)) return true;
    if (c == 30 && (hidden || cycle >= 5)) return true;
    if (inList(c, {11, 32, 108}) && near.get() < 3) return true;
    if (fam == kFamilySoftTransport && near.get() < 3 && cycle >= 6) return true;
    if (r.holdPosition == 1 || r.moveAllowance == 0) return true;
    // Armour leaves the first four cycles to the other units; classes 11 and 32 may go ahead at
    // once.
    if (fam == kFamilyArmour && cycle <= 3 && c != 11 && c != 32) return true;
    // Here the parity works the other way: unit 6 stays on turn 4 and may move on turn 5. It
    // applies to attackers with an enemy in sight, before 65 percent of the battle has passed.
    if (attacks && seen > 0 && !gWideRiver && turnBelowShare(65) && (u % 2) == (turn % 2)) return true;
    if (attacks && r.shotsFired > 0 && turnBelowShare(65) && !gBeach && !gWideRiver && cycle <= 6)
        return true;
    if (defends && r.shotsFired > 0) return true;
    if (defends) {
        const int draw = randomBelow(4);
        if (r.suppression > draw + 4) return true;
    }
    if (mission == 0 && heldHex(u) && isEngineer(c)) return true;
    if (fam == kFamilyCarrier && turn == 0) return true;
    // An unreleased formation waits for its reaction turn. A value of 99 never comes due, because
    // runComputerTurn stops after turn 98, so only a release sets such a unit moving.
    return reactionOf(u) > turn;
}

void Turn::moveRules(int16_t u, NoteNearestEnemy& near, int16_t seen) {
    UnitRec& r = gUnit[u];
    const int c = r.unitClass;
    const int fam = familyOf(u);
    const int16_t f = r.formation;
    // Waypoints count only for a formation of a human side that was handed to the computer; a side
    // the computer plays steers by its own goals.
    const bool waypoint =
        f >= 0 && f < tqz::kMaxForms && gWay[f][0].x > 0 && gWay[f][0].y > 0 && !computerPlays(gActiveSide);
    // These units skip the holds tests and take a single movement call per cycle, so their advance
    // is spread over the cycles.
    const bool special =
        waypoint || c == 41 || c == 42 || c == 48 ||
        ((fam == kFamilyArmour || fam == kFamilyCarrier) && (gWideRiver || gBeach) && r.holdPosition == 0 &&
         r.riverBoats == 0 && attacking(mission) && !inList(c, {21, 30, 38, 130, 137, 245})) ||
        (fam == kFamilyInfantry && r.holdPosition == 0 && r.status == kStatusReady && attacking(mission) &&
         !(isEngineer(c) && mission == 0 && heldHex(u)));
    if (special) {
        if (moveComputerUnit(u) == 1) acted(u, true);
        return;
    }
    if (isTransportHelicopter(c) && r.holdPosition == 0) {
        if (r.moveUsed < r.moveAllowance - 1 && r.moveAllowance != 0) {
            gMoveInterrupted = 0;
            int16_t moved = 0;
            // The movement rules spend the unit's allowance, so the calls end; the cap is a guard.
            for (int calls = 0; calls < 256; ++calls) {
                moved = moveComputerUnit(u);
                if (moved != 1 || gMoveInterrupted == 1 || r.holdPosition == 1) break;
            }
            if (moved == 1) acted(u, true);
        }
        return;
    }
    if (holds(u, near, seen)) {
        r.holdPosition = 1;
        return;
    }
    if (r.moveUsed >= r.moveAllowance - 1 || r.moveAllowance == 0) return;
    // The loop reads near for these after moving the unit.
    if (fam == kFamilyInfantry || fam == kFamilySupport) near.settle();
    gMoveInterrupted = 0;
    int16_t moved = 0;
    for (int calls = 0; calls < 256; ++calls) {
        moved = moveComputerUnit(u);
        // Movement calls count in shotsFired as well. A defender that moved is therefore held by
        // holds in the next cycles, and the late armour shot in unitStep is no longer open to it.
        if (r.shotsFired < 255) ++r.shotsFired;
        if (gMoveInterrupted == 1 || r.holdPosition == 1) break;
        // Infantry and support units stop once they have spent more than 3 movement, if an enemy
        // stood within 12 hexes at the start.
        if ((fam == kFamilyInfantry || fam == kFamilySupport) && near.get() <= 12 && r.moveUsed > 3) break;
        if (moved != 1) break;
    }
    if (moved == 1) acted(u, true);
}

void Turn::rally(int threshold) {
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRec& r = gUnit[u];
        // The test is on the side alone, so formations that are not under the computer are rallied
        // too.
        if (!r.inUse || r.side != side || r.status >= kStatusAbandoned) continue;
        // Each success lowers the suppression, so the calls end; the cap is a guard.
        for (int calls = 0; calls < 100 && r.suppression >= threshold; ++calls)
            if (!attemptRally(u, false)) break;
    }
}

void Turn::supportAndEnd() {
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.side != gActiveSide || r.men == 0 || r.offMap || !onMapHex(u) || r.carriedBy >= 0 ||
            !formationUnderComputer(u) || neverActs(r.unitClass))
            continue;
        const FormRec& form = gForm[r.formation];
        // Only formation leads, superior units, observer classes and, on a beach, class 41 may
        // call for support.
        if (!(form.leadUnit == u || form.superiorUnit == u || isFireObserver(r.unitClass) ||
              (r.unitClass == 41 && gBeach)))
            continue;
        if (attacking(mission)) {
            // Smoke and assault support are tried on one call in four, while the bombardment
            // choice follows for every caller; it marks its target, so the next caller looks for
            // another.
            const int draw = randomOneTo(4);
            if (draw == 1) {
                chooseAssaultSupportTarget(u);
                assignSmokeFire(u);
            }
        }
        assignBombardment(u);
    }
    shiftBombardments(side);
    missionPanel(side, mission);
    for (int16_t f = 0; f < tqz::kMaxForms; ++f)
        advanceFormationWaypoints(f);
    if (gPref[PREF_AUTO_RALLY] != 0) rally(2);
    missionPanel(side, mission);
    gActionUnderWay = 0;
    busyCursor(false);
    poolCheck();
    busyCursor(false);
}

} // namespace

void refreshTurnDisplay(int16_t unit, int16_t side, int16_t mission) {
    // Redrawing only on every tenth unit keeps the panel alive without slowing the walk.
    if (unit % 10 != 0 || !displayUp()) return;
    drawMissionPanel(side, mission);
    presentBackBuffer();
}

// Scores each enemy in sight and stores the best one in the unit's order, or -1 when none scores 0
// or more, which erases whatever the order held before. The returned score is not always a hit
// chance: between foot units and guns it is worked out from the range, so the caller's thresholds
// act there as range limits.
int16_t chooseFireTarget(int16_t unit) {
    if (!targetUnit(unit)) return -1;
    UnitRec& r = gUnit[unit];
    int16_t best = -1, bestScore = -1;
    const bool selfOff =
        r.offMapUnit || r.reinforceTurn != 0 || fireOffMapOrBorder(gLoc[unit].x, gLoc[unit].y);
    const uint8_t* const seen = &gLosList[unit * tqz::kMaxUnits];
    // The search changes no unit and no line of sight (it only reads and draws).
    const int16_t rowEnd = selfOff ? 0 : std::min<int16_t>(gUnitCount, tqz::kMaxUnits);
    forEachSeen(seen, rowEnd, [&](int seenUnit) {
        const int16_t b = static_cast<int16_t>(seenUnit);
        const UnitRec& e = gUnit[b];
        if (!e.inUse || e.side == r.side || e.status >= kStatusAbandoned || e.offMapUnit ||
            e.reinforceTurn != 0 || fireOffMapOrBorder(gLoc[b].x, gLoc[b].y))
            return;
        const int16_t h = rangeBetweenUnits(unit, b);
        const auto halfHe = [&] {
            int s = -1;
            for (int k = 0; k < 4; ++k)
                if (slotCounts(unit, k) && r.rounds[k][0] > 0)
                    s = std::max(s, computeHitChance(unit, r.weaponSlot[k], b, h, k) / 2);
            return s;
        };
        int score = -1;
        if (e.unitClass == 54 && h > 2) {
            score = -1;
        } else if (e.airUnit) {
            for (int16_t k = 0; k < 4; ++k)
                if (slotCounts(unit, k) && canWeaponEngage(unit, b, k))
                    score = std::max<int>(score, computeHitChance(unit, r.weaponSlot[k], b, h, k));
        } else if (e.isVehicle) {
            for (int16_t k = 0; k < 4; ++k) {
                if (r.weaponSlot[k] == -1) {
                    score = std::max(score, 0);
                } else if (slotCounts(unit, k)) {
                    const int a = computeHitChance(unit, r.weaponSlot[k], b, h, k);
                    int value = 1;
                    // A chance below 10 is worth 1 and an ammunition choice of 9 is worth 2, both
                    // under the 5 that fireOrMove asks for. Such a vehicle can become the order
                    // but is not fired on in the cycles.
                    if (a >= 10) value = chooseAmmoType(unit, k, b) != 9 ? a : 2;
                    score = std::max(score, value);
                }
            }
        } else if (e.vehicleOrGun) {
            if (r.vehicleOrGun == 0)
                score = (10 - h) * 11;
            else
                score = e.status >= kStatusRouted ? -1 : halfHe();
        } else if (r.vehicleOrGun) {
            // At three hexes this gives 5, just enough for fireOrMove to fire; at four it gives 4
            // and the unit moves instead. Since the score never exceeds 8, a hidden vehicle or gun
            // does not open fire on foot troops there.
            score = e.status < kStatusRouted ? 8 - h : -1;
        } else {
            score = halfHe();
        }
        // The comparison is strict, so among equal scores the unit met first stays.
        if (score > bestScore) {
            bestScore = static_cast<int16_t>(std::min(score, 32767));
            best = b;
        }
    });
    r.order = best;
    return bestScore;
}

void runComputerTurn(int16_t side) {
    if (side != 0 && side != 1) return;
    const PathPriceHold heldPrices; // the turn's many searches price each hex once per kind of unit
    // A goal column or row below 1 means none has been chosen, and one is needed before any unit
    // moves.
    if (gAiGoal.x[side] < 1 || gAiGoal.y[side] < 1) chooseGoalHex(side);
    poolCheck();
    startRecording(side);
    Turn turn;
    turn.side = side;
    turn.mission = gScenario.mission[side];
    if (gScenario.currentTurn > 98) return;
    turn.setUp();
    turn.firePass(false);
    turn.cycles();
    // A side the computer does not play still gets the phases for its handed-over formations, but
    // not this rally of badly suppressed units.
    if (computerPlays(gActiveSide)) turn.rally(6);
    turn.firePass(true);
    turn.supportAndEnd();
}
