/*
 * Carries out one fire action of a unit against the unit or hex its order names. fireAtTarget
 * refuses bad firers, targets and orders first, surveys the ammunition, aims, and then takes the
 * four weapon slots in turn. Each slot passes a row of gates, which mostly work by setting its
 * reach to zero, before its shot goes to the smoke, minelet, aimed or armour path. FireAction
 * carries the state between the steps, while globals such as gFireActionCounted, gStopFiring and
 * gChosenWeapon link the action to other rules. Because a shot can set off another fire action,
 * FireScope saves and restores those bytes around a nested one.
 */
#include "rules/fire.h"
#include "rules/rule_math.h"

#include <optional>

#include "rules/assault.h"
#include "rules/fire_msg.h"
#include "rules/fire_state.h"
#include "rules/hardtarget.h"
#include "rules/hit.h"
#include "rules/hooks_fire.h"
#include "rules/indirect.h"
#include "rules/los.h"
#include "rules/move.h"
#include "rules/retreat.h"
#include "rules/shot.h"
#include "rules/smoke.h"
#include "rules/spotting.h"
#include "rules/weapon_choice.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/pool.h"
#include "shell/sound.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/unit_classes.h"

namespace {

// Units of these classes can lay direct smoke no farther than the next hex; aimAtHex refuses a
// longer range.
bool isFootSmokeClass(int c) {
    if ((c >= 67 && c <= 101) || (c >= 110 && c <= 119) || (c >= 140 && c <= 147) || (c >= 160 && c <= 166) ||
        (c >= 168 && c <= 172) || (c >= 176 && c <= 179) || (c >= 185 && c <= 195) ||
        (c >= 224 && c <= 235) || (c >= 240 && c <= 244) || (c >= 246 && c <= 250))
        return true;
    return inList(c, {1,  2,  3,  4,  20,  29,  40,  45,  49,  50,  51,  54,  55,
                      58, 63, 64, 65, 149, 150, 174, 206, 207, 212, 213, 218, 254});
}

// The orders at a hex: bombard, smoke by either fire, area fire (1001..1004) and the cluster.
bool isHexOrder(int order) {
    return (order >= kOrderBombard && order <= kOrderAreaFire) || order == kOrderCluster;
}

// Nesting depth: a fire action started while another runs keeps the outer action's bytes. The
// inner action (reaction or return fire) is not bound by the weapon the outer action's caller chose.
int gFireDepth = 0;

// Lives as long as one call of fireAtTarget. Because the destructor does the restoring, each early
// return of that function also puts the outer action's state back.
struct FireScope {
    FireActionState saved; // read only when nested, so taken only then
    bool nested;
    // Both initialisers read the depth before the body raises it, so the outermost action counts
    // as not nested.
    FireScope() : saved(gFireDepth > 0 ? saveFireActionState() : FireActionState{}), nested(gFireDepth > 0) {
        ++gFireDepth;
        if (nested) gChosenWeapon = 0;
    }
    ~FireScope() {
        --gFireDepth;
        if (nested) restoreFireActionState(saved);
    }
};

void drawMiniMap() {
    gFireHooks.drawMiniMap(gFireHooks.displaySide(), 1);
}

void cursorAndMap(int16_t x, int16_t y) {
    gFireHooks.setCursorHex(x, y);
    drawMiniMap();
    gFireHooks.keepCursorHexInView();
}

void firingMessage(int16_t unit, int16_t target, bool hexAction, int16_t range, const WeaponRec& w,
                   bool pauseAfter) {
    const UnitRec& u = gUnit[unit];
    // For these guided kinds the view starts at the firer, where the launch is shown; longFlight
    // moves it to the target later if the flight is long.
    const bool fromFirer = w.kind == 13 || w.kind == 20 || w.kind == 21;
    if (fromFirer)
        cursorAndMap(gLoc[unit].x, gLoc[unit].y);
    else if (hexAction)
        cursorAndMap(u.targetX, u.targetY);
    else
        cursorAndMap(gLoc[target].x, gLoc[target].y);
    fireMsgClear();
    fireMsgNameAt(18, 4, u.name, " firing");
    if (!hexAction) fireMsgCursor(" at %.15s", gUnit[target].name);
    if (gAirAttackActive) {
        fireMsgAt(18, 24, "STANDOFF ATTACK : %.15s", w.name);
        fireUpdate();
        fireWait(1000);
    } else {
        if (u.order == kOrderBombard || u.order == kOrderSmoke) {
            fireMsgTextAt(18, 14, "indirect fire\n\n");
        } else {
            int16_t units = gFireHooks.rangeUnits();
            // A hex is shown as 50 yards or metres, so range 12 reads as 600.
            if (units == 0)
                fireMsgAt(18, 14, "range %u yards\n\n", static_cast<unsigned>(range * 50));
            else if (units == 1)
                fireMsgAt(18, 14, "range %u metres\n\n", static_cast<unsigned>(range * 50));
            else
                fireMsgAt(18, 14, "range %u hexes\n\n", static_cast<unsigned>(range));
        }
        fireUpdate();
        if (pauseAfter) pauseLong();
    }
    fireInkReset();
}

void longFlight(int16_t unit, int16_t target, int16_t range, bool firstShot) {
    int16_t d = randomBelow(10);
    // The draw is 0 to 9, so a range up to 10 is never a long flight and a range of 20 or more is
    // one for certain. At 15 it happens half the time.
    if (d + 10 < range) {
        // While this flag is set, dropUnfitReach takes the reach from guided missiles. Fire set
        // off by this spotting therefore cannot launch another missile during the flight.
        gMissileFlightSpotting = 1;
        updateUnitSpotting(unit, kSpotAfterFire, 0);
        gMissileFlightSpotting = 0;
        fireMsgClear();
        fireInkReset();
        fireWait(500);
        gRoundSpent = 0;
        cursorAndMap(gLoc[target].x, gLoc[target].y);
        gFireHooks.centreMapView(gLoc[target].x, gLoc[target].y, 1, gFireHooks.displaySide());
        if (firstShot && !gLoc[unit].hidden)
            gFireHooks.askComputerBombardOnHex(gLoc[unit].x, gLoc[unit].y, 50, gUnit[unit].side);
    } else {
        fireWait(firstShot ? 500 : 1000);
    }
}

void launchSequence(int16_t unit, int16_t target, int16_t range, const WeaponRec& w) {
    const UnitRec& u = gUnit[unit];
    const int16_t fx = gLoc[unit].x, fy = gLoc[unit].y;
    const bool atgm = w.kind == 13 || w.kind == 20 || w.kind == 21;
    const char* atgmLine = w.kind == 20 ? "TOP ATTACK ATGM LAUNCH : %.15s" : "ATGM LAUNCH : %.15s";
    // startFireAction leaves the byte at zero, which selects the first-launch sequence; a later
    // launch in the same action takes the other branch with its own pauses and smoke.
    if (!gFireActionCounted) {
        if (w.kind == 12) {
            addSmokeToHex(fx, fy, 15);
            gFireHooks.askComputerBombardOnHex(fx, fy, 20, u.side);
            fireMsgAt(18, 24, "SAM LAUNCH : %.15s", w.name);
            fireUpdate();
            fireWait(500);
            fireMsgClear();
            fireInkReset();
        } else if (atgm) {
            fireMsgAt(18, 24, atgmLine, w.name);
            fireUpdate();
            fireInkReset();
            fireWait(1000);
            // A first launch leaves smoke about half the time; the repeat launches below do so
            // without a draw.
            int16_t r = randomBelow(99);
            if (r > 49) {
                addSmokeToHex(fx, fy, 10);
                gFireHooks.askComputerBombardOnHex(fx, fy, 20, u.side);
            }
            longFlight(unit, target, range, true);
        }
    } else {
        if (atgm) {
            fireMsgClear();
            fireMsgAt(18, 24, atgmLine, w.name);
            fireUpdate();
            fireInkReset();
            fireWait(1000);
            pauseAfterMessage();
            addSmokeToHex(fx, fy, 10);
            gFireHooks.askComputerBombardOnHex(fx, fy, 10, u.side);
            longFlight(unit, target, range, false);
        } else if (w.kind == 12) {
            fireMsgAt(18, 24, "SAM LAUNCH : %.15s", w.name);
            fireUpdate();
            fireInkReset();
            fireWait(1000);
            pauseAfterMessage();
            addSmokeToHex(fx, fy, 10);
            fireMsgClear();
            fireInkReset();
            addSmokeToHex(fx, fy, 20);
            cursorAndMap(gLoc[target].x, gLoc[target].y);
        }
    }
}

// A shot can give a hidden firer away. The chance depends on the kind of weapon, the range and the
// warhead, and a unit already in view needs no draw.
void revealAfterShot(int16_t unit, int16_t range, const WeaponRec& w, bool unitAction) {
    if (!gLoc[unit].hidden) return;
    bool reveal = false;
    const int k = w.kind;
    if (k == 12) {
        int16_t r = randomBelow(99);
        // Below 21 hexes 23 of the 99 values reveal the firer, from there on only 8.
        reveal = range < 21 ? r > 75 : r > 90;
    } else if (k == 13 || k == 20 || k == 21) {
        int16_t r = randomBelow(99);
        reveal = range < 10 ? r > 70 : r > 90;
        // A weapon with this word in its name gets a second draw, so it gives its firer away more
        // often.
        if (!reveal && containsTextNoCase(w.name, "dragon")) {
            int16_t r2 = randomBelow(99);
            reveal = r2 > 60;
        }
    } else if (unitAction && (k == 8 || k == 9 || k == 18)) {
        int16_t r = randomBelow(99);
        reveal = r > 10;
    } else if (unitAction && range < w.warheadSize * 4 + 21 && w.warheadSize > 2) {
        // A warhead of 3 within 32 hexes reveals the firer on 3 of 30 values.
        int16_t r = randomBelow(30);
        reveal = r < w.warheadSize;
    }
    if (reveal) gLoc[unit].hidden = 0;
}

// fallbackFiringSound of the firer's record and its weapon's, for a caller that holds both.
int16_t fallbackSoundOf(const UnitRec& u, const WeaponRec& wp) {
    // The tests below run from the special to the general and the first match wins, so their order
    // matters. A warhead of 2 with kind 4 and heKill 20 returns 200 here, while a later test gives
    // other weapons of that kind and size 213.
    const int w = wp.warheadSize, k = wp.heKill, r = wp.range, kind = wp.kind;
    const bool air = isAttackAircraftClass(u.unitClass);
    const int order = u.order;
    if (w >= 4 && r >= 2 && air) return 23;
    if (w == 2 && kind == 4 && k == 20) return 200;
    if (w == 2 && kind == 4 && k == 16) return 213;
    if ((w == 2 || w == 3) && kind == 4) return 213;
    if (w == 2 && kind == 11 && (k == 36 || wp.hePen == 9)) return 101;
    if (w == 2 && kind == 11 && (wp.hePen == 24 || k > 7)) return 80;
    if (w >= 2 && r >= 2 && air) return 6;
    if (w == 1 && r > 1 && air) return 9;
    if (kind == 14 || kind == 15) return 28;
    if (w == 2 && k > 8) return 100;
    if (w == 2 && k > 4) return 213;
    if (order == kOrderDirectSmoke && w < 2) return 21;
    if (order == kOrderSmoke || order == kOrderDirectSmoke) {
        int16_t d = randomBelow(2);
        return static_cast<int16_t>(28 + d);
    }
    // About three draws in four give 209 and the rest 53, but the heKill values listed below
    // replace either one.
    if (w == 1 && gClassFamily[u.unitClass] < 3) {
        int16_t d = randomBelow(99);
        int16_t s = d < 75 ? 209 : 53;
        if (k == 10) s = 210;
        if (k == 11 || k == 12 || k == 14) s = 208;
        if (k == 15) s = 211;
        return s;
    }
    // Has to stand before the tests by size: a warhead of 6 sounds as 74 when bombarding and as
    // 212 otherwise.
    if (order == kOrderBombard && w > 5) return 74;
    if (w == 5 && k > 9) return 221;
    if (w == 5 || w == 6) return 212;
    if (w == 7) return 73;
    if (w == 4) return 23;
    if (w == 2 || w == 3) {
        int16_t d = randomBelow(2);
        return static_cast<int16_t>(28 + d);
    }
    if ((w <= 1 && k < 3) || w == 0) {
        int16_t d = randomBelow(99);
        if (d < 33) return 66;
        int16_t e = randomBelow(5);
        return static_cast<int16_t>(61 + e);
    }
    if (w == 1) {
        if (k >= 14) return 212;
        if (k == 13 || k == 12 || k == 10 || k == 8) return 208;
        if (k == 11) return 209;
        if (k == 9 || k == 7) return 206;
        if (k < 6) return 52;
        return 51;
    }
    // Reached by warheads of 8 and more that no earlier test has taken.
    return 74;
}

} // namespace

int16_t fallbackFiringSound(int16_t unit, int16_t weapon) {
    const WeaponRec* wp = fireWeapon(weapon);
    // A missing weapon record or an index outside the unit array gives 0 and no sound number.
    if (!wp || unit < 0 || unit >= tqz::kMaxUnits) return 0;
    return fallbackSoundOf(gUnit[unit], *wp);
}

bool fireActionUnderWay() {
    return gFireDepth > 0;
}

namespace {

// The working state of one fire action, shared by its steps.
struct FireAction {
    int16_t unit;
    // A reference to the live record, so changes made by nested fire during the action are seen at
    // once.
    UnitRec& u;
    bool unitOrder; // the order names a unit (0..999); otherwise a hex
    bool hexAction;
    int16_t target; // -1 in a hex action
    bool armedAircraft;
    int firerFamily;
    bool infantry;
    bool hasTurret;
    int32_t range = 0;
    int32_t slotShots[4] = {0, 0, 0, 0};
    int32_t totalShots = 0, maxReach = 0;
    bool heWeapon = false, apWeapon = false;
    // softWaiver is set by testAmmunition and lets aimAtUnit accept armour-piercing rounds against
    // a soft vehicle when no high explosive is at hand.
    bool softTarget = false, softWaiver = false;
    bool onMap = false;
    int16_t tx = 0, ty = 0;
    int targetMoveClass = 0;
    int16_t result = kFireNothing;
    bool fired = false;

    // The firer must be a valid index, as the record is read right here. Members are set in the
    // order they are declared, and target and hexAction depend on unitOrder. The unsigned cast
    // turns an order of -1 into 65535, so a negative order does not count as a unit.
    explicit FireAction(int16_t firer)
        : unit(firer), u(gUnit[firer]), unitOrder(static_cast<uint16_t>(u.order) < 1000),
          hexAction(!unitOrder), target(unitOrder ? u.order : -1),
          armedAircraft(isArmedAircraftClass(u.unitClass)), firerFamily(gClassFamily[u.unitClass]),
          infantry(firerFamily == kFamilyInfantry), hasTurret(gLoc[firer].frame2 != -1) {}
};

// One weapon slot's shot: its weapon and the reach, range and minimum range it fires with.
struct SlotShot {
    // Setting reach to 0 is how the gates below block a shot; refuseShot then finds it shorter
    // than the range.
    const WeaponRec* wp = nullptr;
    int kind = 0, warhead = 0;
    int32_t reach = 0, shotRange = 0, minRange = 0;
    bool armourPath = false;
};

// kNextSlot goes on with the next weapon. kStopSlots leaves the loop but still finishes the
// action, while kEndCall returns from fireAtTarget at once and skips those last steps.
enum class SlotOutcome { kNextSlot, kStopSlots, kEndCall };

int32_t weaponReach(const WeaponRec& w) {
    // A range of 200 or more counts as 1000 hexes, in effect without limit on the map.
    return w.range > 199 ? 1000 : w.range;
}

// Only the guided kinds have a minimum range; an air attack run lifts it.
int32_t minimumRange(const WeaponRec& w) {
    // For guided kinds sabotRange holds the minimum range. An air attack replaces it with 0 when
    // the flag is 1 and with 1 for other values.
    if (w.kind == 12 || w.kind == 13 || w.kind == 20 || w.kind == 21)
        return gAirAttackActive == 0 ? w.sabotRange : (gAirAttackActive == 1 ? 0 : 1);
    return 0;
}

// Clears the order and hands the code back, so that a caller can refuse in one statement. The
// order is then not tried again.
int16_t dropOrder(FireAction& a, int16_t code) {
    a.u.order = kOrderNone;
    return code;
}

int16_t dropOrderAndFirer(FireAction& a, int16_t code) {
    gFiringUnit = -1;
    return dropOrder(a, code);
}

// Clears what the last action left behind. It must run after FireScope has saved the outer
// action's bytes, or a nested call would wipe them.
void startFireAction(int16_t unit) {
    checkPool();
    gFireActionCounted = 0;
    gShotFired = 0;
    gFireHooks.setRecorderHooks(1);
    gFiringUnit = unit;
    gStopFiring = 0;
}

void recordForReplay(int16_t unit) {
    gFireHooks.recordMapObject(unit);
    gFireHooks.recordUnit(unit);
}

// The order is kept when the firer is unsteady or has not arrived, or when the target is a friend,
// but dropped when the target record is gone.
std::optional<int16_t> refuseFirerOrTarget(FireAction& a) {
    if (a.u.status > kStatusPinned) return kFireNotSteady;
    if (a.u.reinforceTurn != 0) return kFireNotArrived;
    if (!a.unitOrder) return std::nullopt;
    // An order at a record that is gone, or at a friend, is never carried out.
    if (a.target >= gUnitCount || !gUnit[a.target].inUse) return dropOrderAndFirer(a, kFireNoOrder);
    const UnitRec& t = gUnit[a.target];
    if (t.side == a.u.side) return kFireFriendly;
    // For a fixed-wing target armour[0][0] serves as the limit of losses; an aircraft that has
    // reached it is no longer shot at.
    if (isFixedWingClass(t.unitClass) && t.lossPoints >= t.armour[0][0]) return kFireBadFirer;
    return std::nullopt;
}

// A first range, needed by surveyWeapons. The aiming step measures again, for a unit by line of
// sight.
std::optional<int16_t> measureRange(FireAction& a) {
    if (a.unitOrder) {
        a.range = rangeBetweenUnits(a.unit, a.target);
        recordForReplay(a.target);
        return std::nullopt;
    }
    const UnitRec& u = a.u;
    // The target must lie inside the border hexes: with gMaxX at 100, columns 1 to 98 pass.
    if (u.targetX < 1 || u.targetX > gMaxX - 2 || u.targetY < 1 || u.targetY > gMaxY - 2) return kFireBadHex;
    a.range = hexDistance(gLoc[a.unit].x, gLoc[a.unit].y, u.targetX, u.targetY);
    return std::nullopt;
}

// The shots of every slot, and which kinds of rounds the weapons within range hold.
void surveyWeapons(FireAction& a, int16_t shots) {
    const UnitRec& u = a.u;
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(a.unit, s);
        if (!w || !u.weaponReady[s] || u.weaponOff[s]) continue;
        const int32_t reach = weaponReach(*w);
        const int32_t minRange = minimumRange(*w);
        // A count given by the caller replaces the weapon's own. The two lines after it override
        // both, and the last one wins, so an off-map unit that bombards gets 6 and not 9.
        int32_t n = shots >= 0 ? shots : weaponShotsAvailable(a.unit, s, 0);
        if (u.offMap || a.armedAircraft) n = 9;
        if (u.order == kOrderBombard || u.order == kOrderSmoke) n = 6;
        a.slotShots[s] = n;
        a.totalShots += n;
        // Shots are totalled for every usable slot, but only a weapon within range adds to the
        // kinds of rounds and to maxReach.
        if (n > 0 && minRange <= a.range && a.range <= reach) {
            const uint8_t* rd = u.rounds[s];
            // Rounds of index 3 count for both groups, so a slot with nothing else can meet either
            // need.
            if (rd[0] || rd[3]) a.heWeapon = true;
            if (rd[1] || rd[3] || rd[2]) a.apWeapon = true;
            if (reach > a.maxReach) a.maxReach = reach;
        }
    }
}

std::optional<int16_t> testAmmunition(FireAction& a) {
    const UnitRec& u = a.u;
    a.softTarget = a.unitOrder && isSoftTarget(a.target);
    // Rounds of either group are enough in general, with three exceptions: smoke needs smoke
    // rounds, the cluster order needs the second group, and a soft target needs high explosive.
    // The tests below rescue some of the cases that fail here.
    if ((a.heWeapon || a.apWeapon) && !(u.order == kOrderSmoke && !u.smokeRounds) &&
        !(u.order == kOrderCluster && !a.apWeapon) && !(a.softTarget && !a.heWeapon))
        return std::nullopt;
    if ((u.order == kOrderDirectSmoke || u.order == kOrderSmoke) && u.smokeRounds) return std::nullopt;
    if (u.order == kOrderBombard && a.heWeapon) return std::nullopt;
    // A soft vehicle may be shot at with armour-piercing rounds when that is all the firer has in
    // range; fixed-wing aircraft are left out.
    if (a.softTarget && gUnit[a.target].isVehicle && a.apWeapon && !a.heWeapon &&
        !isFixedWingClass(gUnit[a.target].unitClass)) {
        a.softWaiver = true;
        return std::nullopt;
    }
    return dropOrderAndFirer(a, kFireNoAmmo);
}

std::optional<int16_t> testShotsAndOrder(FireAction& a) {
    const UnitRec& u = a.u;
    a.onMap = gLoc[a.unit].x >= 0 && !u.offMap;
    // Lack of shots stops only units on the map with orders below 1001. Off-map units, attack
    // aircraft and the orders from 1001 up go on.
    if (a.totalShots == 0 && a.onMap && u.order < 1001 && !isAttackAircraftClass(u.unitClass))
        return dropOrder(a, kFireNoShots);
    if (u.order < 0) return dropOrder(a, kFireNoOrder);
    if (!u.inUse) return dropOrder(a, kFireNotInUse);
    return std::nullopt;
}

struct Facing {
    int16_t dir, bearing;
};

// Uses tx and ty, so both aiming functions set those first.
Facing facingTowardTarget(const FireAction& a) {
    const LocRec& l = gLoc[a.unit];
    const HexDelta d = hexDelta(l.x, l.y, a.tx, a.ty);
    return {hexDeltaDirection(d), hexDeltaBearing(d)};
}

// The direction in the map record and the bearing in the unit record describe the same facing and
// have to change together.
void turnTurret(FireAction& a, Facing f) {
    gLoc[a.unit].turretDirection = f.dir;
    a.u.turretBearing = f.bearing;
}

void turnHull(FireAction& a, Facing f) {
    gLoc[a.unit].hullDirection = f.dir;
    a.u.hullBearing = f.bearing;
}

bool closeAssaultInstead(const FireAction& a) {
    const UnitRec& u = a.u;
    const UnitRec& t = gUnit[a.target];
    const int m = a.targetMoveClass;
    // Suppression and shots fired together must stay below a tenth of morale, so morale 70 allows
    // at most 6. A weapon chosen by the caller rules the assault out.
    return a.range < 2 && u.shotsThisTurn[0] < 6 && a.infantry && t.armour[3][0] != 0 &&
           u.suppression + u.shotsFired < u.morale / 10 && (m == 1 || m == 2 || m == 3) && gChosenWeapon == 0;
}

void turnTowardUnit(FireAction& a, Facing f) {
    UnitRec& u = a.u;
    if (!a.infantry && u.unitClass != 62 && u.unitClass != 253) turnTurret(a, f);
    // A unit that cannot move keeps its hull as it stands; guns are the exception and may still
    // swing round.
    if ((a.firerFamily != kFamilyGun && u.moveAllowance <= 0) || u.unitClass == 0 ||
        isArmedAircraftClass(u.unitClass))
        return;
    const WeaponRec* w0 = slotWeapon(a.unit, 0);
    const WeaponRec* w3 = slotWeapon(a.unit, 3);
    // The hull turns for unarmoured or turretless units, or at very short range, provided one of
    // the three side conditions holds. A fourth-slot weapon of kind above 5 turns it in any case.
    bool turn = ((!gClassArmoured[u.unitClass] || a.range < 2 || !a.hasTurret) &&
                 (u.side == gFireHooks.activeSide() || (w0 && (w0->kind == 4 || w0->kind == 19)) ||
                  u.rangingCount == 0)) ||
                (u.weaponSlot[3] > 0 && w3 && w3->kind > 5);
    // Otherwise a fourth-slot weapon brings the hull round one time in four, against a soft target
    // within 3 hexes.
    if (!turn && u.weaponSlot[3] > 3 && a.range < 4 && a.softTarget) {
        int16_t r = randomOneTo(4);
        turn = r == 1;
    }
    if (turn) turnHull(a, f);
}

std::optional<int16_t> aimAtUnit(FireAction& a) {
    UnitRec& u = a.u;
    const UnitRec& t = gUnit[a.target];
    a.tx = gLoc[a.target].x;
    a.ty = gLoc[a.target].y;
    a.targetMoveClass = t.unitClass == 0 ? static_cast<int>(kMoveTracked) : t.movementClass;
    if (a.softTarget && !a.heWeapon && !a.softWaiver) return dropOrderAndFirer(a, kFireNoHeForSoft);
    // Replaces the first range with one that depends on sight. The value 999 means the target is
    // unseen, which testRange refuses.
    a.range = lineOfSightRange(a.unit, a.target, effectiveVision(a.unit));
    if (closeAssaultInstead(a)) {
        closeAssault(a.unit, a.target, 1);
        return kFireAssaulted;
    }
    const Facing f = facingTowardTarget(a);
    turnTowardUnit(a, f);
    // turnTowardUnit leaves the hull of class 0 alone, so without a turret such a firer covers
    // only 45 degrees to either side of where it already faces.
    if (u.unitClass == 0 && !a.hasTurret && (a.tx != gLoc[a.unit].x || a.ty != gLoc[a.unit].y) &&
        angleBetween(u.hullBearing, f.bearing) > 45) {
        gFiringUnit = -1;
        return kFireFortArc;
    }
    return std::nullopt;
}

std::optional<int16_t> aimAtHex(FireAction& a) {
    UnitRec& u = a.u;
    a.tx = u.targetX;
    a.ty = u.targetY;
    if (a.tx >= gMaxX || a.ty >= gMaxY || !isHexOrder(u.order) || u.missionState != 0)
        return kFireBadHexOrder;
    a.range = hexDistance(gLoc[a.unit].x, gLoc[a.unit].y, a.tx, a.ty);
    const Facing f = facingTowardTarget(a);
    if (!a.infantry && !isBomberAircraftClass(u.unitClass)) turnTurret(a, f);
    if (!isArmedAircraftClass(u.unitClass) && (u.unitClass != 0 || a.hasTurret) &&
        (!gClassArmoured[u.unitClass] || a.range < 2 || !a.hasTurret) &&
        (a.firerFamily == kFamilyGun || u.moveAllowance > 0))
        turnHull(a, f);
    // With these two orders the firer observes for itself.
    if (u.order == kOrderDirectSmoke || u.order == kOrderAreaFire) u.spotterUnit = a.unit;
    if (u.order == kOrderDirectSmoke && isFootSmokeClass(u.unitClass) && a.range > 1) return kFireBadHexOrder;
    // Indirect fire beyond reach is not refused: at distance 60 with a reach of 45 the range
    // becomes 45, and testRange lets it pass.
    if ((u.order == kOrderBombard || u.order == kOrderSmoke) && a.range > a.maxReach) a.range = a.maxReach;
    return std::nullopt;
}

std::optional<int16_t> testRange(FireAction& a) {
    // In an air attack the range is set later for each slot, so this test does not apply.
    if (gAirAttackActive != 0) return std::nullopt;
    const bool attackAircraft = isAttackAircraftClass(a.u.unitClass);
    if (a.unitOrder && a.range == 999 && !attackAircraft) return dropOrder(a, kFireUnseen);
    if (a.range > a.maxReach) return dropOrder(a, attackAircraft ? kFireAttackNoReach : kFireOutOfRange);
    return std::nullopt;
}

// ---- The weapon loop ----

// The slot's weapon takes part when it is present, fits a hex action, and may engage with rounds
// for the order.
bool slotTakesPart(const FireAction& a, int16_t s, SlotShot& shot) {
    const UnitRec& u = a.u;
    // The weapon, kind and warhead are stored before the tests because the later steps rely on
    // them.
    shot.wp = slotWeapon(a.unit, s);
    if (!shot.wp) return false;
    shot.kind = shot.wp->kind;
    shot.warhead = shot.wp->warheadSize;
    // A weapon with a warhead below 2 is no use against a hex, except for direct smoke and area
    // fire.
    if (a.hexAction && shot.warhead < 2 && u.order != kOrderDirectSmoke && u.order != kOrderAreaFire)
        return false;
    return u.weaponReady[s] && !u.weaponOff[s] && canWeaponEngage(a.unit, a.target, s) &&
           weaponHasAmmoForOrder(a.unit, a.unitOrder ? a.target : u.order, s);
}

bool skipsSlot(const FireAction& a, int16_t s, const SlotShot& shot) {
    if (a.armedAircraft && a.u.rounds[s][0] == 0) return true;
    const int k = shot.kind;
    // These guided kinds are not spent on a target of class 42.
    return a.unitOrder && gUnit[a.target].unitClass == 42 && (k == 13 || k == 20 || k == 21);
}

int32_t slotShotCount(const FireAction& a, int16_t s) {
    const UnitRec& u = a.u;
    int32_t n = a.armedAircraft ? 9 : a.slotShots[s];
    if (u.order == kOrderSmoke || u.order == kOrderDirectSmoke) {
        // A rate of fire of 7 gives 5 shots and one of 3 gives the minimum of 2. fireSlot asks
        // only whether the count is above zero.
        n = u.rateOfFire - 2;
        if (n < 2) n = 2;
    }
    return n;
}

// The slot's own sound, else the fallback of its weapon (shot.wp, the record of the slot's weapon).
int16_t firingSound(const FireAction& a, int16_t s, const SlotShot& shot) {
    const UnitRec& u = a.u;
    const int16_t own = u.unitClass == 215 ? 53 : u.weaponSound[s];
    // A sound number without a sound behind it falls through to the fallback.
    if (own && soundEffectExists(own)) return own;
    return fallbackSoundOf(u, *shot.wp);
}

bool takesArmourPath(const FireAction& a, int kind) {
    if (!a.unitOrder) return false;
    const UnitRec& t = gUnit[a.target];
    if (!(t.isVehicle || t.unitClass == 0 || t.unitClass == 16 || (kind == 16 && t.fireControl >= 100)))
        return false;
    // A soft target gets the armour path only from a guided weapon or when it is a helicopter;
    // other soft vehicles are hit by aimed fire.
    return isGuidedWeaponKind(kind) || isHelicopterClass(t.unitClass) || !a.softTarget;
}

std::optional<int16_t> reachAgainstAircraft(FireAction& a, int16_t s, SlotShot& shot) {
    if (!a.unitOrder || a.targetMoveClass != kMoveAircraft) return std::nullopt;
    const UnitRec& t = gUnit[a.target];
    const int kind = shot.kind;
    if (a.infantry) {
        // Against aircraft, infantry may use only these kinds of weapon.
        if (!inList(kind, {1, 4, 12, 13, 20, 21})) shot.reach = 0;
    } else {
        // Ends the whole call, so the slots after this one do not fire either.
        if (kind == 8 || kind == 9) return kFireFlameAtAir;
        if ((t.unitClass == 44 || t.unitClass == 223) && !inList(kind, {4, 12, 19})) {
            shot.reach = 0;
            // The extra hex makes a reach of 0 fall short even when the measured range is 0.
            shot.shotRange += 1;
        }
    }
    if (a.armedAircraft && shot.reach < 2) {
        shot.reach = 0;
        a.result = static_cast<int16_t>(kFireAirShortSlot + s);
    }
    return std::nullopt;
}

// A gone order, a hex slot without warhead, or a weapon unfit for this target or call gets no reach.
void dropUnfitReach(FireAction& a, int16_t s, SlotShot& shot) {
    const UnitRec& u = a.u;
    const int kind = shot.kind;
    // unitOrder was fixed at the start while u.order is read live, so this catches an order that
    // was dropped during the action.
    if (a.unitOrder && (s == 0 || shot.warhead > 0 || u.offMapSupport) && u.order < 0) {
        shot.reach = 0;
        a.result = static_cast<int16_t>(kFireOrderGoneSlot + s);
    }
    if (a.hexAction && s > 0 && shot.warhead == 0 && !u.offMapSupport) shot.reach = 0;
    if (a.unitOrder) {
        const UnitRec& t = gUnit[a.target];
        if (kind == 12 && shot.wp->heatPen == 0 && !isFixedWingClass(t.unitClass) &&
            !isHelicopterClass(t.unitClass))
            shot.reach = 0;
        if (kind == 16 && t.fireControl < 100) shot.reach = 0;
        // Men on foot are not fired at without rounds of index 0, unless the caller picked the
        // weapon.
        if (a.targetMoveClass == kMoveFoot && t.vehicleOrGun == 0 && u.rounds[s][0] == 0 &&
            gChosenWeapon == 0)
            shot.reach = 0;
    }
    // The chosen weapon counts from 1 and slots from 0: a value of 2 leaves only slot 1 able to
    // reach.
    if (gChosenWeapon >= 1 && gChosenWeapon <= 4 && s != gChosenWeapon - 1) shot.reach = 0;
    if ((kind == 13 || kind == 20 || kind == 21) && gMissileFlightSpotting) shot.reach = 0;
}

// During an air attack run only the precision and long-range weapons fire, at a set range.
void limitToAirRun(FireAction& a, int16_t s, SlotShot& shot) {
    if (gAirAttackActive != 1) return;
    const int kind = shot.kind;
    if (shot.reach > 0 && (kind == 16 || kind == 17 || (kind == 12 && shot.reach > 99))) {
        shot.minRange = 0;
        // Every weapon of the run is tried at range 50, so one with a shorter reach is still
        // refused by the next step.
        shot.shotRange = 50;
    } else {
        shot.reach = 0;
        a.result = static_cast<int16_t>(kFireAirRunSlot + s);
    }
}

// Reach, movement, minimum range, arcs and facing: the first that stops the shot gives its code.
std::optional<int16_t> refuseShot(const FireAction& a, int16_t s, const SlotShot& shot) {
    const UnitRec& u = a.u;
    const WeaponRec& w = *shot.wp;
    if (shot.reach < shot.shotRange) return kFireOutOfReach;
    // A support team that has moved cannot fire its heavier weapons, those above weapon size 1
    // with a small warhead and more than one hex of range.
    if (a.firerFamily == kFamilySupport && u.moveUsed > 0 && w.weaponSize > 1 && shot.warhead < 2 &&
        w.range > 1)
        return kFireTeamMoved;
    if (!gAirAttackActive && isGuidedWeaponKind(shot.kind) && shot.shotRange < shot.minRange)
        return kFireMinRange;
    // Worked out only for a test that reads it: an off-map battery's shot reads none.
    auto outsideArc = [&] {
        const int16_t bearing = bearingBetweenHexes(gLoc[a.unit].x, gLoc[a.unit].y, a.tx, a.ty);
        return angleBetween(u.hullBearing, bearing) > 45;
    };
    const bool bomber = isBomberAircraftClass(u.unitClass);
    // The fourth slot is measured against the hull even when the unit has a turret; the test two
    // lines down applies to all slots of a unit without one.
    if (s == 3 && a.onMap && !bomber && outsideArc()) return kFireArc;
    if (bomber && !gAirAttackActive && shot.shotRange > 0 && outsideArc()) return kFireArc;
    if (!a.hasTurret && a.onMap && !a.armedAircraft && outsideArc()) return kFireNotFacing;
    if (a.armedAircraft && w.range > 1 && shot.shotRange < 2)
        return static_cast<int16_t>(kFireAirTooCloseSlot + s);
    return std::nullopt;
}

// After a first weapon has fired, an armoured vehicle's light secondary weapon may hold its fire
// at long range.
bool holdsSecondaryFire(const FireAction& a, int16_t s, const SlotShot& shot) {
    const WeaponRec& w = *shot.wp;
    if (!(s >= 1 && a.fired && a.firerFamily == kFamilyArmour && !a.armedAircraft && shot.shotRange >= 7 &&
          shot.warhead <= 1 && w.hePen == 0 && w.apPen == 0))
        return false;
    // Experience makes holding fire less likely. At range 8 a unit of experience 100 holds on 80
    // of 100 values, while one of 80 or less holds for certain.
    int16_t r = randomBelow(a.u.experience);
    return r < shot.shotRange * 10;
}

void fireAimedShot(FireAction& a, int16_t s, const SlotShot& shot) {
    gMoveInterrupted = 1;
    // The message is shown for the first weapon that fires; later slots find fired set and skip
    // it.
    if (!a.fired)
        firingMessage(a.unit, a.target, a.hexAction, static_cast<int16_t>(shot.shotRange), *shot.wp,
                      !a.hexAction);
    if (!a.hexAction) {
        resolveShot(a.unit, s, a.target);
        faceUnseenFirer(a.target, a.unit);
        a.result = kFireAimed;
    } else {
        resolveIndirectFireMission(a.unit, s, a.tx, a.ty);
        a.result = kFireHex;
    }
    a.fired = true;
}

void fireArmourShot(FireAction& a, int16_t s, const SlotShot& shot) {
    const int16_t range = static_cast<int16_t>(shot.shotRange);
    gMoveInterrupted = 1;
    if (!a.fired) firingMessage(a.unit, a.target, false, range, *shot.wp, true);
    // The launch is shown before the hit is resolved, and the firer may be revealed only
    // afterwards, so the sequence still sees it as hidden.
    launchSequence(a.unit, a.target, range, *shot.wp);
    resolveArmourShot(a.unit, s, a.target);
    a.fired = true;
    revealAfterShot(a.unit, range, *shot.wp, !a.hexAction);
    a.result = kFireArmour;
}

// The shot through the path that fits the order, the weapon and the target.
SlotOutcome fireThroughPath(FireAction& a, int16_t s, const SlotShot& shot) {
    UnitRec& u = a.u;
    if (u.order == kOrderSmoke || u.order == kOrderDirectSmoke) {
        fireSmoke(a.unit, s, a.tx, a.ty);
        a.fired = true;
        a.result = kFireSmoke;
        return SlotOutcome::kNextSlot;
    }
    if (holdsSecondaryFire(a, s, shot)) {
        a.result = kFireMinelets;
        return SlotOutcome::kNextSlot;
    }
    // An unsteady unit does not fire a light weapon of kind 4 at another unit, though shots may
    // still be counted for the slot.
    if (u.status != kStatusReady && !a.hexAction && shot.kind == 4 && shot.warhead < 2) {
        a.result = kFireNotReadyAA;
        if (!gFireActionCounted) countShotsFired(a.unit, s, 8, 0);
        return SlotOutcome::kNextSlot;
    }
    if (shot.kind == 14 || shot.kind == 15 || u.order == kOrderCluster) {
        fireMinelets(a.unit, s, a.tx, a.ty);
        a.fired = true;
        a.result = kFireMinelets;
        // A bomber right over the hex ends its run here, and its remaining slots are not used.
        return isBomberAircraftClass(u.unitClass) && shot.shotRange < 2 ? SlotOutcome::kStopSlots
                                                                   : SlotOutcome::kNextSlot;
    }
    // An earlier slot may have killed the last men, so the count is tested again for each slot.
    if (!a.hexAction && gUnit[a.target].men == 0) {
        a.result = static_cast<int16_t>(kFireNoMenSlot + s);
        return SlotOutcome::kNextSlot;
    }
    // The aimed path takes all that is unfit for the armour path, and also assault boats, hexes
    // and weapons of kind 18 whatever armourPath says.
    if (!shot.armourPath || a.targetMoveClass == kMoveAssaultBoat || a.hexAction || shot.kind == 18)
        fireAimedShot(a, s, shot);
    else
        fireArmourShot(a, s, shot);
    return SlotOutcome::kNextSlot;
}

SlotOutcome endCall(FireAction& a, int16_t code) {
    a.result = code;
    return SlotOutcome::kEndCall;
}

// One weapon slot: its first checks, its shots, its reach and the gates, then the shot itself.
SlotOutcome fireSlot(FireAction& a, int16_t s) {
    SlotShot shot;
    if (!slotTakesPart(a, s, shot)) return SlotOutcome::kNextSlot;
    // A stop raised during the action ends fire at a unit, but a hex action carries on.
    if (gStopFiring && !a.hexAction) return endCall(a, kFireStopped);
    gRoundSpent = 0;
    if (skipsSlot(a, s, shot) || slotShotCount(a, s) <= 0) return SlotOutcome::kNextSlot;
    gImpactSound = firingSound(a, s, shot);
    shot.armourPath = takesArmourPath(a, shot.kind);
    shot.reach = weaponReach(*shot.wp);
    shot.shotRange = a.range;
    shot.minRange = minimumRange(*shot.wp);
    if (auto end = reachAgainstAircraft(a, s, shot)) return endCall(a, *end);
    // Infantry lay direct smoke with the first slot alone, so reaching a later one ends the call.
    if (a.infantry && s > 0 && a.u.order == kOrderDirectSmoke) return endCall(a, kFireFootSmokeSlot);
    dropUnfitReach(a, s, shot);
    limitToAirRun(a, s, shot);
    if (auto refused = refuseShot(a, s, shot)) {
        // The last slot that sets a result decides what the caller gets. If slot 0 fires and slot
        // 1 is then refused for its arc, the code returned is the refusal, and only
        // gFireActionCounted shows that a shot was made.
        a.result = *refused;
        return SlotOutcome::kNextSlot;
    }
    return fireThroughPath(a, s, shot);
}

// A carrier or armoured vehicle pinned down with pinned infantry stops trading fire with it.
void breakOffPinnedDuel(FireAction& a) {
    UnitRec& u = a.u;
    if (a.unitOrder && a.firerFamily < 3 && gClassFamily[gUnit[a.target].unitClass] == kFamilyInfantry &&
        u.status == kStatusPinned && gUnit[a.target].status == kStatusPinned) {
        u.order = kOrderNone;
        u.rangingCount = 255;
    }
}

} // namespace

// Returns a code that tells what was fired or why nothing was. The checks build on each other: the
// survey needs a range, the ammunition test needs the survey, and the final range test needs the
// range measured while aiming.
int16_t fireAtTarget(int16_t unit, int16_t shots) {
    // Must come first, so that the outer action's bytes are saved before startFireAction
    // overwrites them.
    FireScope scope;
    startFireAction(unit);
    // Switches the recorder hooks off on every way out, but only for the outermost action. A
    // nested one must leave them on for the action around it.
    struct HooksOff {
        bool nested;
        ~HooksOff() {
            if (!nested) gFireHooks.setRecorderHooks(0);
        }
    } hooksOff{scope.nested};

    // Has to come before FireAction is built, since its constructor reads the unit's record.
    if (unit < 0 || unit >= gUnitCount) return kFireBadFirer;
    FireAction a(unit);
    if (auto refused = refuseFirerOrTarget(a)) return *refused;
    // Recorded before aiming turns the turret or hull, so the replay starts from the old facing.
    recordForReplay(unit);
    if (auto refused = measureRange(a)) return *refused;
    surveyWeapons(a, shots);
    if (auto refused = testAmmunition(a)) return *refused;
    if (auto refused = testShotsAndOrder(a)) return *refused;
    gUndoUnit = -1; // once the unit fires, its last move can no longer be taken back
    if (auto refused = a.unitOrder ? aimAtUnit(a) : aimAtHex(a)) return *refused;
    if (auto refused = testRange(a)) return *refused;
    if (a.hexAction) cursorAndMap(a.tx, a.ty);

    for (int16_t s = 0; s < 4; ++s) {
        const SlotOutcome outcome = fireSlot(a, s);
        if (outcome == SlotOutcome::kEndCall) return a.result;
        if (outcome == SlotOutcome::kStopSlots) break;
    }
    breakOffPinnedDuel(a);
    checkPool();
    gFireActionCounted = a.fired ? 1 : 0;
    return a.result;
}
