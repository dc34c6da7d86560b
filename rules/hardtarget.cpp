/*
 * Resolves one shot of a weapon slot at an armoured or flying unit. resolveArmourShot settles the
 * ammunition, spends the round, builds a hit chance, lets countermeasures and evasion lower it,
 * then rolls. A hit on an aircraft goes to applyAircraftHit, after which the caller decides
 * between loss and a possible takeEvasiveAction; other hits go to resolveArmourHit. The shot
 * normally ends with the target's reaction and the blast on the impact hex. Shots of one action
 * share gShotAmmo, gRoundSpent and gFireActionCounted, so these must be right before the first
 * one.
 */
#include "rules/hardtarget.h"
#include "rules/rule_math.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "rules/armour.h"
#include "rules/blast.h"
#include "rules/destroy.h"
#include "rules/experience.h"
#include "rules/fire_msg.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/hooks_fire.h"
#include "rules/los.h"
#include "rules/morale.h"
#include "rules/move.h"
#include "rules/retreat.h"
#include "rules/terrain_damage.h"
#include "rules/transport.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

namespace {

int32_t roundMul(int32_t v, double f) {
    return static_cast<int32_t>(std::lround(static_cast<double>(v) * f));
}

bool isAirTargetClass(int c) {
    return isFixedWingClass(c) || isHelicopterClass(c);
}

// A countermeasure line: pane cleared, text at (16, 16), update, wait, message pause.
void counterMessage(int32_t ms, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void counterMessage(int32_t ms, const char* fmt, ...) {
    char buf[200];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fireMsgClear();
    // The finished text passes through "%s" because it can hold a percent sign, as the ECM line
    // does, which must not be read as a format again.
    fireMsgAt(16, 16, "%s", buf);
    fireUpdate();
    fireInkReset();
    fireWait(ms);
    pauseAfterMessage();
}

void maybeEvade(int16_t T) {
    const int c = gUnit[T].unitClass;
    if (!isHelicopterClass(c)) return;
    int16_t r = randomBelow(99);
    int lim = c == 53 ? 65 : (c == 205 ? 79 : 49);
    if (r > lim) takeEvasiveAction(T);
}

} // namespace

void noteAbandonedShot(int16_t code) {
    (void)code;
}

// Turns a hit into loss points: a raw value from warhead and ammunition, less armour, then a last
// draw that may change it. Destroying the unit is left to the caller, which compares lossPoints
// with armour[0][0]. Weapon numbers above 499 are refused, so the explosion record does nothing
// here. With a bad F the firer's name is empty and the rules about the firer are skipped.
void applyAircraftHit(int16_t T, int16_t W, int16_t F, int16_t slot, int16_t ammo) {
    const WeaponRec* wp = fireWeapon(W);
    if (!wp || W > 499 || T < 0 || T >= tqz::kMaxUnits) return;
    UnitRec& t = gUnit[T];
    const bool haveFirer = F >= 0 && F < tqz::kMaxUnits;
    fireMsgClear();
    fireMsgAt(12, 4, "%.15s hit by %.15s", t.name, haveFirer ? gUnit[F].name : "");
    updateScreenForPane(kPaneMessage);
    pauseAfterMessage();
    fireWait(500);
    const int32_t a = t.armour[1][0];
    const int32_t warhead = wp->warheadSize;
    int32_t e;
    if (ammo == kAmmoHE) {
        int32_t m = randomModulo(warhead);
        int16_t k = randomBelow(wp->heKill);
        e = m + k + 1;
        if (wp->kind == 12 && haveFirer && inList(gUnit[F].unitClass, {22, 29, 128, 181}) &&
            !gAirAttackActive)
            e += 2;
    } else {
        int16_t k = randomBelow(static_cast<int16_t>(6 * warhead));
        e = k + 4;
    }
    int16_t big = randomBelow(45);
    if (big <= warhead) {
        int16_t m = randomBelow(3);
        e *= m + 2;
    }
    int16_t lucky = randomOneTo(5);
    if (lucky == warhead) e += 1;
    if (ammo == kAmmoHEAT) e += 3;
    if (haveFirer && !gUnit[F].vehicleOrGun && !gUnit[F].isVehicle && slot == 0 && warhead == 1 &&
        wp->kind != 12) {
        int16_t m = randomOneTo(gUnit[F].men);
        e = m;
    }
    if (e < 1) return;
    // Suppression comes from the value before armour, so a hit that the armour absorbs still
    // shakes the target. The limit keeps the cast to int16_t from wrapping.
    int16_t shock = randomOneTo(static_cast<int16_t>(e > 32767 ? 32767 : e));
    addSuppression(T, shock);
    // HE can lose to armour twice, once by a draw and once by the full value. With armour 3 and e
    // at 6, a draw of 1 leaves 4, and a second draw below 3 leaves 1.
    if (a > 0) {
        int16_t r = randomBelow(static_cast<int16_t>(a));
        e -= r + 1;
        if (ammo == kAmmoHE) {
            int16_t r2 = randomBelow(static_cast<int16_t>(warhead + 1));
            if (r2 < a) e -= a;
        }
    }
    if (e < 1) {
        int16_t r = randomBelow(100);
        if (r < 25) e = 1;
    } else if (e > 2) {
        int16_t r = randomBelow(100);
        if (r < 25) {
            int16_t r2 = randomBelow(3);
            e = r2 + 1;
        }
    }
    if (e > 0) {
        t.lossPoints = static_cast<int16_t>(t.lossPoints + e);
        fireMsgClear();
        fireMsgAt(12, 4, "%.15s damaged (%d)", t.name, t.lossPoints);
        updateScreenForPane(kPaneMessage);
        pauseAfterMessage();
        fireWait(1000);
    }
    fireInkReset();
}

// Moves U towards a random row near the map edge set for its side, as an extra move. Fixed-wing
// aircraft do not do this, nor does any unit during the spotting pass of a missile flight. No
// return follows the change of the globals, so the animation preference and gEvading are put back
// however the loop ends.
void takeEvasiveAction(int16_t U) {
    if (U < 0 || U >= tqz::kMaxUnits) return;
    UnitRec& u = gUnit[U];
    if (isFixedWingClass(u.unitClass) || gMissileFlightSpotting) return;
    const uint8_t keptMove = u.moveUsed;
    // Cleared for the flight; at the end the old value plus 3, held at 255 to fit the byte,
    // overwrites whatever the move added.
    u.moveUsed = 0;
    fireMessage(16, 16, "%.15s TAKES EVASIVE ACTION !!!", u.name);
    const int16_t keptAnimation = gPref[PREF_ANIMATION];
    gPref[PREF_ANIMATION] = 1;
    // resolveArmourShot tests this flag, so a shot at U during the flight does not start another
    // evasive move inside this one.
    gEvading = 1;
    const int16_t gx = static_cast<int16_t>(gScenario.mapEdge[u.side & 1] != 0 ? gMaxX - 5 : 5);
    int16_t row = randomBelow(static_cast<int16_t>(gMaxY - 4));
    const int16_t gy = static_cast<int16_t>(row + 2);
    int steps = 0;
    for (;;) {
        int16_t moved = moveUnitTowardHex(gx, gy, U, 1, 0, 1, 0);
        ++steps;
        gFireHooks.setCursorHex(gLoc[U].x, gLoc[U].y);
        gFireHooks.keepCursorHexInsideView();
        if (u.status > kStatusRouted || !moved) break;
        // The limit is drawn anew after each step, so the flight can end from the fourth step on:
        // at step 4 only a 0 ends it, at step 6 a 0, 1 or 2.
        int16_t limit = randomBelow(6);
        if (steps >= limit + 4) break;
    }
    if (u.status <= kStatusRouted) {
        u.suppression = 1;
        u.status = kStatusReady;
        addSuppression(U, 1);
    }
    int mv = keptMove + 3;
    u.moveUsed = static_cast<uint8_t>(mv > 255 ? 255 : mv);
    gPref[PREF_ANIMATION] = keptAnimation;
    gEvading = 0;
}

void resolveArmourShot(int16_t F, int16_t slot, int16_t T) {
    if (F < 0 || F > 999 || T < 0 || T > 999 || gUnit[T].reinforceTurn != 0 || slot < 0 || slot > 3) {
        noteAbandonedShot(1);
        return;
    }
    UnitRec& f = gUnit[F];
    UnitRec& t = gUnit[T];
    int16_t ammo = gShotAmmo;
    // With T as the order, the ammunition is chosen afresh for each shot; under another order,
    // such as bombardment, the type the caller left in gShotAmmo stands.
    if (f.order == T) {
        ammo = chooseAmmoType(F, slot, T, nullptr, -1);
        gShotAmmo = ammo;
    }
    if (ammo == kAmmoNone || ammo < 0 || ammo > 3) {
        noteAbandonedShot(2);
        return;
    }
    const int16_t W = f.weaponSlot[slot];
    const WeaponRec* wp = (W >= 0 && W < tqz::kWeaponSlots) ? &gWeapon[W] : nullptr;
    const int kind = wp ? wp->kind : 0;
    if (isAirTargetClass(t.unitClass)) {
        // Against aircraft these kinds take HEAT from slot 0 while it lasts, then AP, then HE.
        // Other kinds use HE on a fixed-wing target, and on a helicopter the chosen type unless it
        // has run out.
        if (kind == 13 || kind == 20 || kind == 21) {
            if (slot == 0 && roundsLeft(F, slot, kAmmoHEAT) > 0)
                ammo = kAmmoHEAT;
            else if (roundsLeft(F, slot, kAmmoAP) > 0)
                ammo = kAmmoAP;
            else
                ammo = kAmmoHE;
        } else if (isFixedWingClass(t.unitClass) || roundsLeft(F, slot, ammo) <= 0) {
            ammo = kAmmoHE;
        }
        // For aircraft armour[0][0] is the loss limit. Leaving here, before the round is spent,
        // costs the firer no ammunition for a target already down.
        if (isFixedWingClass(t.unitClass) && t.lossPoints >= t.armour[0][0]) {
            gMoveInterrupted = 1;
            return;
        }
    }
    gShotAmmo = ammo;
    if (roundsLeft(F, slot, ammo) <= 0) {
        noteAbandonedShot(3);
        return;
    }
    // gRoundSpent stays set for later shots, so several shots of one weapon cost one round until
    // the flag is cleared elsewhere.
    if (!gAmmoUseSuspended && !gRoundSpent) {
        spendRound(F, slot, ammo);
        gRoundSpent = 1;
    }
    if (!wp) {
        noteAbandonedShot(4);
        return;
    }
    const int32_t warhead = wp->warheadSize;
    int32_t kill = weaponKillByte(*wp, ammo);
    if ((warhead >= 4 && wp->range >= 5 && f.movementClass == kMoveAircraft) ||
        inList(kind, {12, 13, 16, 17, 20, 21})) {
        fireSound(25);
        if (t.status == kStatusReady) {
            int16_t r = randomBelow(2);
            suppressReadyUnit(T, static_cast<int16_t>(r + 5));
        }
    }
    if (inList(f.unitClass, {137, 151, 236, 245}) && t.status == kStatusReady) {
        int16_t r = randomBelow(2);
        addSuppression(T, static_cast<int16_t>(r + 2));
        if (!t.dugIn) {
            suppressReadyUnit(T, 2);
            int16_t r2 = randomBelow(2);
            suppressReadyUnit(T, static_cast<int16_t>(r2 + 2));
        }
    }
    awardShotExperience(F);

    bool bombing = false;
    if (inList(f.unitClass, {44, 62, 214, 223, 253}) && wp->range < 2 && !gFireActionCounted) {
        int16_t nx, ny;
        stepHex(gLoc[F].hullDirection, 1, gLoc[F].x, gLoc[F].y, &nx, &ny);
        fireMsgAt(18, 4, "BOMBING %.15s", t.name);
        updateScreenForPane(kPaneMessage);
        gFireHooks.placeUnitAndWait(F, nx, ny);
        gFireHooks.keepCursorHexInView();
        bombing = true;
    }
    countShotsFired(F, slot, 1, 1);
    bool firstShot = false;
    if (!gFireActionCounted) {
        if (f.rangingCount < 255) f.rangingCount += 1;
        gFireActionCounted = 1;
        firstShot = true;
    }
    if (t.movementClass == kMoveAircraft) gLoc[T].hidden = 0;

    // A bombing aircraft has just been placed one hex ahead, so the range is taken from the
    // target's own hex and not from where the aircraft stands.
    const int16_t fx = bombing ? gLoc[T].x : gLoc[F].x, fy = bombing ? gLoc[T].y : gLoc[F].y;
    const int32_t range = hexRange(fx, fy, gLoc[T].x, gLoc[T].y);
    int32_t chance = computeHitChance(F, W, T, static_cast<int16_t>(range), slot);
    // Stores one more than the range: a shot at 12 leaves 13, and then only a shot at 13 or more
    // raises it again.
    if (range >= t.fireRange) t.fireRange = static_cast<uint8_t>(range + 1 > 255 ? 255 : range + 1);
    // A refusal stays a refusal: no modifier below may turn it into a chance.
    if (chance < 0) return;

    if (kind == 18) {
        if (range == 0 || gIndirectFireActive) {
            chance += 50;
            if (chance > 90) chance = 90;
            int16_t r = randomBelow(8);
            addSuppression(T, static_cast<int16_t>(r + 8));
        }
    } else if (kind == 8 || kind == 9 || gMineletMode) {
        if (range < 3 || gMineletMode) {
            chance = roundMul(chance, 1.2);
            if (chance > 90) chance = 90;
        }
        int16_t r = randomBelow(4);
        addSuppression(T, static_cast<int16_t>(r + 4));
    }
    if (range < 2) {
        int16_t r = randomBelow(100);
        if (r < f.experience) {
            if (f.status != kStatusReady) {
                int16_t r2 = randomBelow(15);
                chance += r2 + 10;
            } else {
                chance += 10;
            }
            // This lies inside the experience test, so movement only takes back bonus: a ready
            // firer that moved ends with no gain.
            if (f.hexesMoved > 0) chance -= 10;
        }
    }
    if (bombing) chance += 20;
    if (chance > 99) chance = 99;
    if (kind == 16) {
        int16_t r = randomBelow(120);
        if (r < t.experience) {
            int16_t r2 = randomBelow(f.ew);
            if (r2 < t.ew) {
                chance /= 10;
                t.shotsFired = 9;
                counterMessage(1000, "%.15s RADAR shuts down", t.name);
            }
        }
    }
    gLastShotRange = static_cast<int16_t>(range);
    if (f.unitClass == 44 || f.unitClass == 223) {
        // 99 stands for the range in the evasion tests below, so an attack by these two classes
        // does not count there as close fire.
        gLastShotRange = 99;
        if (t.status == kStatusReady) {
            int16_t r = randomBelow(6);
            suppressReadyUnit(T, static_cast<int16_t>(r + 1));
        }
        // Read after the round is spent: 4 AP rounds left add 4 to kill and 12 to the chance, a
        // single one adds nothing. In this function kill goes only to unloadPassengers.
        const int32_t n = f.rounds[slot][1];
        if (n > 1) {
            kill += n;
            chance += 3 * n;
        }
    }

    gFireHooks.clearPaneRecorded(kPaneHint, 14);
    gCurrentPane = kPaneHint;
    setTableInk(0, 1);
    printTextAt(8, 1, "%s", "");
    if (wp->range < 2)
        printAtTextCursor("using %.15s ::::::::::::::::::::::::::", wp->name);
    else
        printAtTextCursor("firing %.15s :::::::::::::::::::::::::", wp->name);
    fireInkReset();

    // Active defences against guided missiles.
    bool defeated = false;
    const bool firerSeen = gLoc[F].hidden == 0;
    // Here ew is a stock of defences: 1 and 2 mean ARENA, 3 and 4 VIRSS. The first draw decides
    // whether the system acts, the second whether it succeeds; against a seen firer the limits are
    // 90 and 80.
    if (!t.airUnit && (kind == 13 || kind == 17 || kind == 20 || kind == 21) && t.ew >= 1 && t.ew <= 4 &&
        !inList(t.unitClass, {16, 22, 30, 128})) {
        int16_t r = randomBelow(100);
        if (r < (firerSeen ? 90 : 70)) {
            const bool hard = t.ew <= 2;
            const int32_t p = (firerSeen || (!hard && f.vision <= 39)) ? 80 : 60;
            int16_t r2 = randomBelow(100);
            if (r2 < p) {
                defeated = true;
                chance = 0;
                if (hard) {
                    turnToFaceUnit(T, F);
                    counterMessage(500, "ARENA Defence System defeats Missile");
                } else {
                    counterMessage(500, "VIRSS defeats Missile");
                    turnAndPopSmoke(T, F);
                }
            } else {
                counterMessage(500, hard ? "ARENA Defence System fails to defeat Missile"
                                         : "VIRSS fails to defeat Missile");
            }
            // A try uses up stock whether or not it works. VIRSS goes from 4 to 3 and then to 0,
            // because a remainder of 2 would count as ARENA.
            t.ew = static_cast<uint8_t>(t.ew - 1);
            if (!hard && t.ew == 2) t.ew = 0;
        }
    }

    if (kind == 12) {
        if (t.altitude < 2) chance = roundMul(chance, 0.75);
        if (chance < 5) chance = 5;
        if (chance > 80) chance = 80;
        bool reveal = false;
        if (gAirAttackActive) {
            int16_t r = randomBelow(100);
            reveal = r < 85 || t.unitClass == 214;
        }
        if (!reveal && t.unitClass == 214) {
            int16_t r = randomBelow(100);
            reveal = r < 75;
        }
        if (!reveal) {
            int16_t r = randomBelow(20);
            reveal = r < t.ew;
        }
        if (reveal) gLoc[F].hidden = 0;
    }

    if (isAirTargetClass(t.unitClass) && t.ew > 0 && kind == 12) {
        int16_t r = randomBelow(100);
        if (r <= 85) {
            int16_t a = randomBelow(static_cast<int16_t>(t.ew + 1));
            int16_t b = randomBelow(static_cast<int16_t>(f.ew + 1));
            // With ew 6 against 2 and draws of 4 and 1, e is 7: a chance of 60 falls by 21 to 39,
            // and times 0.666 that gives 26.
            const int32_t e = a + t.ew - b - f.ew;
            if (e > 0 && chance > 5) {
                chance -= 3 * e;
                if (e > 8)
                    chance /= 2;
                else if (e > 5)
                    chance = roundMul(chance, 0.666);
                if (chance < 5) chance = 5;
                counterMessage(1000, "Targets defensive ECM lowers accuracy to %d%%",
                               static_cast<int>(chance));
            }
        }
    }

    // R is the target's chance, out of 300, to evade. Experience 60 with a draw of 20 at range 40
    // gives 90, and a seen firer makes it 135. The steps after that adjust it for the target's
    // condition, the ground, the range and its class.
    if (inList(kind, {12, 13, 20, 21}) && ((!t.dugIn && t.moveAllowance > 0) || t.airUnit) &&
        (t.status == kStatusReady || t.status == kStatusPinned)) {
        int16_t a = randomOneTo(static_cast<int16_t>(t.experience / 2));
        int32_t R = a + range + t.experience / 2;
        if (firerSeen) R = roundMul(R, 1.5);
        if (kind == 12) R += 25;
        if (t.status == kStatusPinned)
            R = mulf(R, 0.4);
        else if (t.suppression > 9)
            R = mulf(R, 0.8);
        if (t.lossPoints > 1) {
            R = mulf(R, 0.75);
            if (t.lossPoints > 2) R = mulf(R, 0.75);
            int16_t r = randomBelow(99);
            if (r < t.experience) R = mulf(R, 0.25);
            R -= 5 * t.lossPoints;
        }
        const uint32_t tf = hexFlags(gLoc[T].x, gLoc[T].y);
        if (!t.airUnit) {
            const bool treeCover =
                (tf & kTerTrees) && !(tf & (kTerRough | kTerStoneBuilding | kTerWoodBuilding | kTerHedgerow));
            if (!(treeCover && unitElevation(F) >= unitElevation(T))) R = mulf(R, 0.75);
        }
        // This 0 is not final: the floors below lift it again, to at least 15 for an air unit and
        // 3 for others.
        if ((tf & kTerWater) || (tf & kTerStoneBridge) || (!t.airUnit && (tf & kTerWoodBridge))) R = 0;
        if (range <= 20) R = mulf(R, 0.666);
        if (range > 60 && kind != 12) R += 10;
        if (range > 99) R += 5;
        if (R > 250) R = 250;
        if (t.airUnit) {
            if (R < 15) R = 15;
            if (kind == 12 && range > 30) {
                int16_t r = randomOneTo(3);
                R += r * t.ew;
            }
            if (kind == 12 && range <= 20) R = mulf(R, 0.6666);
            if (kind == 12 && gAirAttackActive && R < 50 && firerSeen) {
                int16_t r = randomBelow(99);
                if (r > 75) R = 50;
            }
        }
        if (R < 3) R = 3;
        if (inList(t.unitClass, {60, 61, 62})) R = mulf(R, 0.666);
        // Set after the floors, so that they cannot lift it. Unless the class 214 bonus is added,
        // the limit below makes it 0, which no draw falls under.
        if (t.unitClass == 0 || t.moveAllowance == 0) R = -1;
        if (t.unitClass == 214 && kind == 12) {
            int16_t r = randomOneTo(2);
            R += r * t.ew + 25;
            int16_t r2 = randomBelow(99);
            if (r2 < t.experience) R += 50;
            if (gAirAttackActive) R += 15;
        }
        if (R < 0) R = 0;
        if (R > 280) R = 280;
        int16_t odd = randomOneTo(50);
        if (odd == 23 && R > 5) R = 5;
        int16_t r = randomBelow(300);
        if (r < R) {
            counterMessage(1000, "%.15s evading missile", t.name);
            chance = roundMul(chance, 0.75);
            int16_t r2 = randomBelow(150);
            if (r2 < t.experience) chance /= 2;
            if (chance < 1) chance = 1;
            counterMessage(1000, "Defensive manoeuvre lowers missile accuracy to %d%%",
                           static_cast<int>(chance));
        }
    }

    if (chance < 1) chance = 1;
    if (defeated) chance = 0; // a defeated missile cannot hit
    gCurrentPane = kPaneHint;
    setTableInk(0, 1);
    printTextAt(320, 1, "Hit Chance %d%%   ", static_cast<int>(chance));
    fireInkReset();
    fireWait(250);
    pauseAfterMessage();

    int16_t roll = randomBelow(100);
    bool hit = true;
    // A chance of 70 or more gets a second roll after a miss: 75 against 90, then against 40, is a
    // hit. The last roll is the one handed to resolveArmourHit.
    if (chance < roll) {
        if (chance > 69) roll = randomBelow(100);
        if (chance < roll) hit = false;
    }
    // A roll of 0 is not above a chance of 0, so the test above alone would let a defeated missile
    // hit.
    if (defeated) hit = false;
    int16_t ix = gLoc[T].x, iy = gLoc[T].y;
    if (!hit && range > 4) {
        int16_t r = randomBelow(5);
        // A miss on a ground target leaves its hex only when the chance is very low, while one on
        // an aircraft beyond range 4 is always scattered. ix and iy then carry the impact hex to
        // the view and the blast.
        if (chance < r || t.movementClass == kMoveAircraft) {
            int16_t sx, sy;
            scatterHex(1, ix, iy, &sx, &sy);
            ix = sx;
            iy = sy;
        }
    }
    gFireHooks.centreMapView(ix, iy, 1, gFireHooks.displaySide());
    const int16_t code = impactAnimationCode(kind, warhead);
    if (!gMineletMode && (firstShot || gPref[PREF_ANIM_LEVEL] > 0))
        gFireHooks.animateShot(static_cast<int16_t>(-F), static_cast<int16_t>(-T), 0, 0, hit ? 1 : 0, code,
                               W);
    if (t.suppression == 0) addSuppression(T, 1);

    if (hit) {
        if (t.airUnit || t.movementClass == kMoveAircraft) {
            gLoc[T].hidden = 0;
            applyAircraftHit(T, W, F, slot, ammo);
            awardHitExperience(F);
            if (t.lossPoints < t.armour[0][0]) {
                if (gEvading) return;
                int16_t r = randomBelow(15);
                // A target without loss points ignores distant fire of kinds other than 12: at
                // range 12 a draw of 7 or less ends the matter here.
                if (gLastShotRange >= r + 5 && t.lossPoints == 0 && kind != 12) return;
                maybeEvade(T);
                return;
            }
            // The fixed-wing unit is not removed here; its loss points make the test before the
            // round is spent turn later shots away.
            if (isFixedWingClass(t.unitClass)) {
                awardKillExperience(F, T);
                return;
            }
            const int16_t hx = gLoc[T].x, hy = gLoc[T].y;
            gImpactSound = 0;
            gFireHooks.animateShot(hx, hy, hx, hy, 1, 1526, -1);
            impactShellOnHex(hx, hy, 999, 1);
            gFireHooks.setCursorHex(hx, hy);
            gFireHooks.keepCursorHexInView();
            fireSound(4);
            removeMapObject(T);
            destroyUnit(T, 1, F);
            t.targetX = 0;
            t.order = kOrderNone;
            return;
        }
        if (t.nextPassenger >= 0 && hexFlags(gLoc[T].x, gLoc[T].y) != kTerWater && t.apcCarrier == 0)
            unloadPassengers(T, 0, static_cast<int16_t>(kill), static_cast<int16_t>(2 * warhead), F);
        resolveArmourHit(T, W, static_cast<int16_t>(range), ammo, F, roll);
        awardHitExperience(F);
    }
    // Hits on air units have all returned above, so this concerns misses. Close fire, earlier
    // damage or kind 12 is enough; otherwise a higher chance makes evasion likelier.
    if (t.airUnit && !gEvading) {
        int16_t near = randomBelow(6);
        bool evade = gLastShotRange < near + 3 || t.lossPoints > 0 || kind == 12;
        if (!evade) {
            int16_t r = randomBelow(50);
            if (r < chance) {
                int16_t r2 = randomBelow(5);
                evade = r2 + 6 < chance;
            }
        }
        if (evade) maybeEvade(T);
    }
    // The target reacts only if the firer's order is direct fire at a unit and the weapon is a
    // threat: warhead 5, for example, counts up to range 49 whatever the ammunition.
    if (f.order >= 0 && f.order < 1001 &&
        ((warhead == 3 && range <= 19) || (warhead >= 4 && range < 10 * warhead) || ammo == kAmmoSabot ||
         ammo == kAmmoHEAT || inList(kind, {12, 13, 17, 20, 21}) ||
         (t.armour[0][1] <= 4 && range <= 39 && warhead >= 2)))
        reactToIncomingFire(T, F);
    if ((isAirTargetClass(t.unitClass) || t.airUnit) && t.altitude > 0) return;
    // HE works on the impact hex first and then, like the other types, goes on to the blast. ix
    // and iy were fixed before any evasive move, so both stay at the hex of the shot.
    if (ammo == kAmmoHE)
        impactShellOnHex(ix, iy, W, (f.order == kOrderCluster || f.order == kOrderBombard) ? 1 : 0);
    applyBlastToHex(ix, iy, T, F, W, ammo);
}
