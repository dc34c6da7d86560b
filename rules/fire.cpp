#include "rules/fire.h"
#include "rules/rule_math.h"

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

bool isFootSmokeClass(int c) {
    if ((c >= 67 && c <= 101) || (c >= 110 && c <= 119) || (c >= 140 && c <= 147) || (c >= 160 && c <= 166) ||
        (c >= 168 && c <= 172) || (c >= 176 && c <= 179) || (c >= 185 && c <= 195) ||
        (c >= 224 && c <= 235) || (c >= 240 && c <= 244) || (c >= 246 && c <= 250))
        return true;
    return inList(c, {1,  2,  3,  4,  20,  29,  40,  45,  49,  50,  51,  54,  55,
                      58, 63, 64, 65, 149, 150, 174, 206, 207, 212, 213, 218, 254});
}

bool isBomberAircraft(int c) {
    return inList(c, {44, 62, 214, 223, 253});
}

// Nesting depth: a fire action started while another runs keeps the outer action's bytes. The
// inner action (reaction or return fire) is not bound by the weapon the outer action's caller chose.
int gFireDepth = 0;

struct FireScope {
    FireActionState saved;
    bool nested;
    FireScope() : saved(saveFireActionState()), nested(gFireDepth > 0) {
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
    const bool fromFirer = w.kind == 13 || w.kind == 20 || w.kind == 21;
    if (fromFirer)
        cursorAndMap(gLoc[unit].x, gLoc[unit].y);
    else if (hexAction)
        cursorAndMap(u.targetX, u.targetY);
    else
        cursorAndMap(gLoc[target].x, gLoc[target].y);
    fireMsgClear();
    fireMsgAt(18, 4, "%.15s firing", u.name);
    if (!hexAction) fireMsgCursor(" at %.15s", gUnit[target].name);
    if (gAirAttackActive) {
        fireMsgAt(18, 24, "STANDOFF ATTACK : %.15s", w.name);
        fireUpdate();
        fireWait(1000);
    } else {
        if (u.order == kOrderBombard || u.order == kOrderSmoke) {
            fireMsgAt(18, 14, "indirect fire\n\n");
        } else {
            int16_t units = gFireHooks.rangeUnits();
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
    if (d + 10 < range) {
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
            gFireHooks.callComputerBombardOnHex(gLoc[unit].x, gLoc[unit].y, 50, gUnit[unit].side);
    } else {
        fireWait(firstShot ? 500 : 1000);
    }
}

void launchSequence(int16_t unit, int16_t target, int16_t range, const WeaponRec& w) {
    const UnitRec& u = gUnit[unit];
    const int16_t fx = gLoc[unit].x, fy = gLoc[unit].y;
    const bool atgm = w.kind == 13 || w.kind == 20 || w.kind == 21;
    const char* atgmLine = w.kind == 20 ? "TOP ATTACK ATGM LAUNCH : %.15s" : "ATGM LAUNCH : %.15s";
    if (!gFireActionCounted) {
        if (w.kind == 12) {
            addSmokeToHex(fx, fy, 15);
            gFireHooks.callComputerBombardOnHex(fx, fy, 20, u.side);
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
            int16_t r = randomBelow(99);
            if (r > 49) {
                addSmokeToHex(fx, fy, 10);
                gFireHooks.callComputerBombardOnHex(fx, fy, 20, u.side);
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
            gFireHooks.callComputerBombardOnHex(fx, fy, 10, u.side);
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

void revealAfterShot(int16_t unit, int16_t range, const WeaponRec& w, bool unitAction) {
    if (!gLoc[unit].hidden) return;
    bool reveal = false;
    const int k = w.kind;
    if (k == 12) {
        int16_t r = randomBelow(99);
        reveal = range < 21 ? r > 75 : r > 90;
    } else if (k == 13 || k == 20 || k == 21) {
        int16_t r = randomBelow(99);
        reveal = range < 10 ? r > 70 : r > 90;
        if (!reveal && containsTextNoCase(w.name, "dragon")) {
            int16_t r2 = randomBelow(99);
            reveal = r2 > 60;
        }
    } else if (unitAction && (k == 8 || k == 9 || k == 18)) {
        int16_t r = randomBelow(99);
        reveal = r > 10;
    } else if (unitAction && range < w.warheadSize * 4 + 21 && w.warheadSize > 2) {
        int16_t r = randomBelow(30);
        reveal = r < w.warheadSize;
    }
    if (reveal) gLoc[unit].hidden = 0;
}

} // namespace

int16_t fallbackFiringSound(int16_t unit, int16_t weapon) {
    const WeaponRec* wp = fireWeapon(weapon);
    if (!wp || unit < 0 || unit >= tqz::kMaxUnits) return 0;
    const UnitRec& u = gUnit[unit];
    const int w = wp->warheadSize, k = wp->heKill, r = wp->range, kind = wp->kind;
    const bool air = u.unitClass == 44 || u.unitClass == 214 || u.unitClass == 223;
    const int order = u.order;
    if (w >= 4 && r >= 2 && air) return 23;
    if (w == 2 && kind == 4 && k == 20) return 200;
    if (w == 2 && kind == 4 && k == 16) return 213;
    if ((w == 2 || w == 3) && kind == 4) return 213;
    if (w == 2 && kind == 11 && (k == 36 || wp->hePen == 9)) return 101;
    if (w == 2 && kind == 11 && (wp->hePen == 24 || k > 7)) return 80;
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
    if (w == 1 && gClassFamily[u.unitClass] < 3) {
        int16_t d = randomBelow(99);
        int16_t s = d < 75 ? 209 : 53;
        if (k == 10) s = 210;
        if (k == 11 || k == 12 || k == 14) s = 208;
        if (k == 15) s = 211;
        return s;
    }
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
    return 74;
}

bool fireActionUnderWay() {
    return gFireDepth > 0;
}

int16_t fireAtTarget(int16_t unit, int16_t shots) {
    FireScope scope;
    checkPool();
    gFireActionCounted = 0;
    gShotFired = 0;
    gFireHooks.setRecorderHooks(1);
    gFiringUnit = unit;
    gStopFiring = 0;
    struct HooksOff {
        bool nested;
        ~HooksOff() {
            if (!nested) gFireHooks.setRecorderHooks(0);
        }
    } hooksOff{scope.nested};

    if (unit < 0 || unit >= gUnitCount) return kFireBadFirer;
    UnitRec& u = gUnit[unit];
    if (u.status > kStatusPinned) return kFireNotSteady;
    if (u.reinforceTurn != 0) return kFireNotArrived;
    const bool unitOrder = static_cast<uint16_t>(u.order) < 1000;
    int16_t target = unitOrder ? u.order : -1;
    if (unitOrder) {
        // An order at a record that is gone, or at a friend, is never carried out.
        if (target >= gUnitCount || !gUnit[target].inUse) {
            u.order = kOrderNone;
            gFiringUnit = -1;
            return kFireNoOrder;
        }
        if (gUnit[target].side == u.side) return kFireFriendly;
        const UnitRec& t = gUnit[target];
        if (isFixedWingClass(t.unitClass) && t.lossPoints >= t.armour[0][0]) return kFireBadFirer;
    }
    gFireHooks.recordMapObject(unit);
    gFireHooks.recordUnit(unit);

    int32_t range;
    if (unitOrder) {
        range = rangeBetweenUnits(unit, target);
        gFireHooks.recordMapObject(target);
        gFireHooks.recordUnit(target);
    } else {
        if (u.targetX < 1 || u.targetX > gMaxX - 2 || u.targetY < 1 || u.targetY > gMaxY - 2)
            return kFireBadHex;
        range = hexDistance(gLoc[unit].x, gLoc[unit].y, u.targetX, u.targetY);
    }
    const bool hexAction = !unitOrder;

    // Survey of the weapons.
    int32_t slotShots[4] = {0, 0, 0, 0};
    int32_t totalShots = 0, maxReach = 0;
    bool heWeapon = false, apWeapon = false;
    const bool armedAircraft = isArmedAircraftClass(u.unitClass);
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(unit, s);
        if (!w || !u.weaponReady[s] || u.weaponOff[s]) continue;
        const int32_t reach = w->range > 199 ? 1000 : w->range;
        int32_t minRange = 0;
        if (w->kind == 12 || w->kind == 13 || w->kind == 20 || w->kind == 21)
            minRange = gAirAttackActive == 0 ? w->sabotRange : (gAirAttackActive == 1 ? 0 : 1);
        int32_t n = shots >= 0 ? shots : weaponShotsAvailable(unit, s, 0);
        if (u.offMap || armedAircraft) n = 9;
        if (u.order == kOrderBombard || u.order == kOrderSmoke) n = 6;
        slotShots[s] = n;
        totalShots += n;
        if (n > 0 && minRange <= range && range <= reach) {
            const uint8_t* rd = u.rounds[s];
            if (rd[0] || rd[3]) heWeapon = true;
            if (rd[1] || rd[3] || rd[2]) apWeapon = true;
            if (reach > maxReach) maxReach = reach;
        }
    }

    // Ammunition for the order and the target.
    bool softWaiver = false;
    const bool softTarget = unitOrder && isSoftTarget(target);
    if ((!heWeapon && !apWeapon) || (u.order == kOrderSmoke && !u.smokeRounds) ||
        (u.order == kOrderCluster && !apWeapon) || (softTarget && !heWeapon)) {
        bool goOn = false;
        if ((u.order == kOrderDirectSmoke || u.order == kOrderSmoke) && u.smokeRounds) goOn = true;
        if (u.order == kOrderBombard && heWeapon) goOn = true;
        if (!goOn && softTarget && gUnit[target].isVehicle && apWeapon && !heWeapon &&
            !isFixedWingClass(gUnit[target].unitClass)) {
            goOn = true;
            softWaiver = true;
        }
        if (!goOn) {
            u.order = kOrderNone;
            gFiringUnit = -1;
            return kFireNoAmmo;
        }
    }
    const bool onMap = gLoc[unit].x >= 0 && !u.offMap;
    if (totalShots == 0 && onMap && u.order < 1001 && !isAttackAircraftClass(u.unitClass)) {
        u.order = kOrderNone;
        return kFireNoShots;
    }
    if (u.order < 0) {
        u.order = kOrderNone;
        return kFireNoOrder;
    }
    if (!u.inUse) {
        u.order = kOrderNone;
        return kFireNotInUse;
    }
    gUndoUnit = -1;

    const int firerFamily = gClassFamily[u.unitClass];
    const bool infantry = firerFamily == kFamilyInfantry;
    const bool hasTurret = gLoc[unit].frame2 != -1;
    int16_t tx, ty;
    int targetMoveClass = 0;
    if (unitOrder) {
        const UnitRec& t = gUnit[target];
        tx = gLoc[target].x;
        ty = gLoc[target].y;
        targetMoveClass = t.unitClass == 0 ? static_cast<int>(kMoveTracked) : t.movementClass;
        if (softTarget && !heWeapon && !softWaiver) {
            u.order = kOrderNone;
            gFiringUnit = -1;
            return kFireNoHeForSoft;
        }
        range = lineOfSightRange(unit, target, effectiveVision(unit));
        if (range < 2 && u.shotsThisTurn[0] < 6 && infantry && t.armour[3][0] != 0 &&
            u.suppression + u.shotsFired < u.morale / 10 &&
            (targetMoveClass == 1 || targetMoveClass == 2 || targetMoveClass == 3) && gChosenWeapon == 0) {
            closeAssault(unit, target, 1);
            return kFireAssaulted;
        }
        const int16_t dir = directionsTowardHex(nullptr, gLoc[unit].x, gLoc[unit].y, tx, ty);
        const int16_t bearing = bearingBetweenHexes(gLoc[unit].x, gLoc[unit].y, tx, ty);
        if (!infantry && u.unitClass != 62 && u.unitClass != 253) {
            gLoc[unit].turretDirection = dir;
            u.turretBearing = bearing;
        }
        if ((firerFamily == kFamilyGun || u.moveAllowance > 0) &&
            !inList(u.unitClass, {0, 44, 62, 214, 215, 223, 253})) {
            const WeaponRec* w0 = slotWeapon(unit, 0);
            const WeaponRec* w3 = slotWeapon(unit, 3);
            bool turn = ((!gClassArmoured[u.unitClass] || range < 2 || !hasTurret) &&
                         (u.side == gFireHooks.activeSide() || (w0 && (w0->kind == 4 || w0->kind == 19)) ||
                          u.rangingCount == 0)) ||
                        (u.weaponSlot[3] > 0 && w3 && w3->kind > 5);
            if (!turn && u.weaponSlot[3] > 3 && range < 4 && softTarget) {
                int16_t r = randomOneTo(4);
                turn = r == 1;
            }
            if (turn) {
                gLoc[unit].hullDirection = dir;
                u.hullBearing = bearing;
            }
        }
        if (u.unitClass == 0 && !hasTurret && (tx != gLoc[unit].x || ty != gLoc[unit].y) &&
            angleBetween(u.hullBearing, bearing) > 45) {
            gFiringUnit = -1;
            return kFireFortArc;
        }
    } else {
        tx = u.targetX;
        ty = u.targetY;
        if (tx >= gMaxX || ty >= gMaxY ||
            !inList(u.order,
                    {kOrderBombard, kOrderSmoke, kOrderDirectSmoke, kOrderAreaFire, kOrderCluster}) ||
            u.missionState != 0)
            return kFireBadHexOrder;
        range = hexDistance(gLoc[unit].x, gLoc[unit].y, tx, ty);
        const int16_t dir = directionsTowardHex(nullptr, gLoc[unit].x, gLoc[unit].y, tx, ty);
        const int16_t bearing = bearingBetweenHexes(gLoc[unit].x, gLoc[unit].y, tx, ty);
        if (!infantry && !inList(u.unitClass, {44, 62, 214, 223, 253})) {
            gLoc[unit].turretDirection = dir;
            u.turretBearing = bearing;
        }
        if (!inList(u.unitClass, {44, 62, 214, 215, 223, 253}) && (u.unitClass != 0 || hasTurret) &&
            (!gClassArmoured[u.unitClass] || range < 2 || !hasTurret) &&
            (firerFamily == kFamilyGun || u.moveAllowance > 0)) {
            gLoc[unit].hullDirection = dir;
            u.hullBearing = bearing;
        }
        if (u.order == kOrderDirectSmoke || u.order == kOrderAreaFire) u.spotterUnit = unit;
        if (u.order == kOrderDirectSmoke && isFootSmokeClass(u.unitClass) && range > 1)
            return kFireBadHexOrder;
        if ((u.order == kOrderBombard || u.order == kOrderSmoke) && range > maxReach) range = maxReach;
    }
    if (gAirAttackActive == 0) {
        if (unitOrder && range == 999 && !isAttackAircraftClass(u.unitClass)) {
            u.order = kOrderNone;
            return kFireUnseen;
        }
        if (range > maxReach) {
            u.order = kOrderNone;
            return isAttackAircraftClass(u.unitClass) ? kFireAttackNoReach : kFireOutOfRange;
        }
    }
    if (hexAction) cursorAndMap(tx, ty);

    // The weapon loop.
    int16_t result = kFireNothing;
    bool fired = false;
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRec* wp = slotWeapon(unit, s);
        if (!wp) continue;
        const int kind = wp->kind;
        const int warhead = wp->warheadSize;
        if (hexAction && warhead < 2 && u.order != kOrderDirectSmoke && u.order != kOrderAreaFire) continue;
        if (!u.weaponReady[s] || u.weaponOff[s] || !canWeaponEngage(unit, target, s) ||
            !weaponHasAmmoForOrder(unit, unitOrder ? target : u.order, s))
            continue;
        if (gStopFiring && !hexAction) return kFireStopped;
        gRoundSpent = 0;
        if (armedAircraft && u.rounds[s][0] == 0) continue;
        if (unitOrder && gUnit[target].unitClass == 42 && (kind == 13 || kind == 20 || kind == 21)) continue;
        int32_t n = armedAircraft ? 9 : slotShots[s];
        if (u.order == kOrderSmoke || u.order == kOrderDirectSmoke) {
            n = u.rateOfFire - 2;
            if (n < 2) n = 2;
        }
        if (n <= 0) continue;

        int16_t sound = 0;
        const int16_t own = u.unitClass == 215 ? 53 : u.weaponSound[s];
        if (own && soundEffectExists(own))
            sound = own;
        else
            sound = fallbackFiringSound(unit, u.weaponSlot[s]);
        gImpactSound = sound;

        const UnitRec* t = unitOrder ? &gUnit[target] : nullptr;
        bool armourPath = false;
        if (unitOrder && (t->isVehicle || t->unitClass == 0 || t->unitClass == 16 ||
                          (kind == 16 && t->fireControl >= 100)))
            armourPath = isGuidedWeaponKind(kind) || isHelicopterClass(t->unitClass) || !softTarget;

        int32_t reach = wp->range > 199 ? 1000 : wp->range;
        int32_t shotRange = range;
        int32_t minRange = 0;
        if (kind == 12 || kind == 13 || kind == 20 || kind == 21)
            minRange = gAirAttackActive == 0 ? wp->sabotRange : (gAirAttackActive == 1 ? 0 : 1);
        if (unitOrder && targetMoveClass == kMoveAircraft) {
            if (infantry) {
                if (!inList(kind, {1, 4, 12, 13, 20, 21})) reach = 0;
            } else {
                if (kind == 8 || kind == 9) return kFireFlameAtAir;
                if ((t->unitClass == 44 || t->unitClass == 223) && !inList(kind, {4, 12, 19})) {
                    reach = 0;
                    shotRange += 1;
                }
            }
            if (armedAircraft && reach < 2) {
                reach = 0;
                result = static_cast<int16_t>(kFireAirShortSlot + s);
            }
        }
        if (infantry && s > 0 && u.order == kOrderDirectSmoke) return kFireFootSmokeSlot;
        if (unitOrder && (s == 0 || warhead > 0 || u.offMapSupport) && u.order < 0) {
            reach = 0;
            result = static_cast<int16_t>(kFireOrderGoneSlot + s);
        }
        if (hexAction && s > 0 && warhead == 0 && !u.offMapSupport) reach = 0;
        if (unitOrder) {
            if (kind == 12 && wp->heatPen == 0 && !isFixedWingClass(t->unitClass) &&
                !isHelicopterClass(t->unitClass))
                reach = 0;
            if (kind == 16 && t->fireControl < 100) reach = 0;
            if (targetMoveClass == kMoveFoot && t->vehicleOrGun == 0 && u.rounds[s][0] == 0 &&
                gChosenWeapon == 0)
                reach = 0;
        }
        if (gChosenWeapon >= 1 && gChosenWeapon <= 4 && s != gChosenWeapon - 1) reach = 0;
        if ((kind == 13 || kind == 20 || kind == 21) && gMissileFlightSpotting) reach = 0;
        if (gAirAttackActive == 1) {
            if (reach > 0 && (kind == 16 || kind == 17 || (kind == 12 && reach > 99))) {
                minRange = 0;
                shotRange = 50;
            } else {
                reach = 0;
                result = static_cast<int16_t>(kFireAirRunSlot + s);
            }
        }
        if (reach < shotRange) {
            result = kFireOutOfReach;
            continue;
        }
        if (firerFamily == kFamilySupport && u.moveUsed > 0 && wp->weaponSize > 1 && warhead < 2 &&
            wp->range > 1) {
            result = kFireTeamMoved;
            continue;
        }
        if (!gAirAttackActive && isGuidedWeaponKind(kind) && shotRange < minRange) {
            result = kFireMinRange;
            continue;
        }
        const int16_t bearing = bearingBetweenHexes(gLoc[unit].x, gLoc[unit].y, tx, ty);
        if (s == 3 && onMap && !isBomberAircraft(u.unitClass) && angleBetween(u.hullBearing, bearing) > 45) {
            result = kFireArc;
            continue;
        }
        if (isBomberAircraft(u.unitClass) && !gAirAttackActive && shotRange > 0 &&
            angleBetween(u.hullBearing, bearing) > 45) {
            result = kFireArc;
            continue;
        }
        if (!hasTurret && onMap && !armedAircraft && angleBetween(u.hullBearing, bearing) > 45) {
            result = kFireNotFacing;
            continue;
        }
        if (armedAircraft && wp->range > 1 && shotRange < 2) {
            result = static_cast<int16_t>(kFireAirTooCloseSlot + s);
            continue;
        }
        if (u.order == kOrderSmoke || u.order == kOrderDirectSmoke) {
            fireSmoke(unit, s, tx, ty);
            fired = true;
            result = kFireSmoke;
            continue;
        }
        if (s >= 1 && fired && firerFamily == kFamilyArmour && !armedAircraft && shotRange >= 7 &&
            warhead <= 1 && wp->hePen == 0 && wp->apPen == 0) {
            int16_t r = randomBelow(u.experience);
            if (r < shotRange * 10) {
                result = kFireMinelets;
                continue;
            }
        }
        if (u.status != kStatusReady && !hexAction && kind == 4 && warhead < 2) {
            result = kFireNotReadyAA;
            if (!gFireActionCounted) countShotsFired(unit, s, 8, 0);
            continue;
        }
        if (kind == 14 || kind == 15 || u.order == kOrderCluster) {
            fireMinelets(unit, s, tx, ty);
            fired = true;
            result = kFireMinelets;
            if (isBomberAircraft(u.unitClass) && shotRange < 2) break;
            continue;
        }
        if (!hexAction && gUnit[target].men == 0) {
            result = static_cast<int16_t>(kFireNoMenSlot + s);
            continue;
        }
        if (!armourPath || targetMoveClass == kMoveAssaultBoat || hexAction || kind == 18) {
            gMoveInterrupted = 1;
            if (!fired)
                firingMessage(unit, target, hexAction, static_cast<int16_t>(shotRange), *wp, !hexAction);
            if (!hexAction) {
                resolveShot(unit, s, target);
                faceUnseenFirer(target, unit);
                result = kFireAimed;
            } else {
                resolveIndirectFireMission(unit, s, tx, ty);
                result = kFireHex;
            }
            fired = true;
        } else {
            gMoveInterrupted = 1;
            if (!fired) firingMessage(unit, target, false, static_cast<int16_t>(shotRange), *wp, true);
            launchSequence(unit, target, static_cast<int16_t>(shotRange), *wp);
            resolveArmourShot(unit, s, target);
            fired = true;
            revealAfterShot(unit, static_cast<int16_t>(shotRange), *wp, !hexAction);
            result = kFireArmour;
        }
    }
    if (unitOrder && firerFamily < 3 && gClassFamily[gUnit[target].unitClass] == kFamilyInfantry &&
        u.status == kStatusPinned && gUnit[target].status == kStatusPinned) {
        u.order = kOrderNone;
        u.rangingCount = 255;
    }
    checkPool();
    gFireActionCounted = fired ? 1 : 0;
    return result;
}
