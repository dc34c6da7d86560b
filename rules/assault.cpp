/*
 * Resolves a close assault by one unit on another, and the flight that panic can cause.
 * closeAssault drops illegal pairs, looks for a weapon that can hurt the target, then turns
 * morale, experience and suppression into a willpower figure that helps decide between assaulting,
 * shooting and fleeing. A unit that goes in may first have to fight passengers who get out; after
 * that an attack value becomes the percentage for destroying or immobilising the target. Results
 * go straight into the shared gUnit and gLoc records. Shooting, ammunition, drawing and sounds go
 * through gTurnRules and gTurnHooks, which must be filled in beforehand.
 */
#include "rules/assault.h"

#include <cstdio>

#include "rules/hooks_turn.h"
#include "rules/morale.h"
#include "rules/retreat.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
bool isAntiTankTeam(int cls) {
    return cls == 2 || cls == 142 || cls == 146 || cls == 165 || cls == 244;
}

// Every class in isAntiTankTeam is listed here too, so teams also get the 10 points of willpower
// that closeAssault gives to specialists. Keep the two lists in step when adding a team.
bool isAssaultSpecialist(int cls) {
    switch (cls) {
    case 2:
    case 20:
    case 140:
    case 141:
    case 142:
    case 145:
    case 146:
    case 165:
    case 166:
    case 170:
    case 171:
    case 174:
    case 195:
    case 244:
    case 250:
        return true;
    default:
        return false;
    }
}

bool isObserverClass(int cls) {
    return cls == 63 || cls == 229 || cls == 243;
}

bool isCrewHqOrObserver(int cls) {
    return cls == 54 || cls == 55 || isObserverClass(cls);
}

bool isUnitHidden(int16_t unit) {
    return gLoc[unit].hidden != 0;
}

void reveal(int16_t unit) {
    showUnitObject(unit, true);
}

// A chance of k in 10 that the attacker shows itself.
void maybeReveal(int16_t unit, int k) {
    const int16_t roll = randomBelow(10);
    if (roll < k) reveal(unit);
}

// will acts as a percentage: with 75, rolls of 76 to 100 make the unit flee, one time in four. At
// 100 or more it never flees, at 0 or below it flees for certain. Mode 1 lets even a dug-in unit
// leave its hex.
void panicIfShaken(int16_t a, int16_t t, int64_t will) {
    const int16_t roll = randomOneTo(100);
    if (will < roll) retreatInPanic(a, 1, t);
}

// Multiplies before dividing and drops the fraction, so chained calls lose a little at each step:
// 63 by 12/10 gives 75, and 75 by 75/100 gives 56. Changing the order of calls can change the
// result.
int64_t scale(int64_t v, int num, int den) {
    return v * num / den;
}

int16_t nationOf(const UnitRec& u) {
    return gScenario.nation[u.side & 1];
}
} // namespace

bool canCloseAssaultClass(int cls) {
    // The range test must come first, as the class is used as an index into gClassFamily.
    // Anti-tank teams pass whatever family the table gives them.
    return (cls >= 0 && cls < 256 && gClassFamily[cls] == kFamilyInfantry) || isAntiTankTeam(cls);
}

bool isUnassaultableClass(int cls) {
    return classInSet(kSetAircraft, cls);
}

void closeAssault(int16_t a, int16_t t, int16_t fromFire) {
    if (!isUnitIndex(a) || !isUnitIndex(t)) return;
    UnitRec& au = gUnit[a];
    UnitRec& tu = gUnit[t];
    if (tu.men == 0 || au.shotsThisTurn[0] > 5 || isUnassaultableClass(tu.unitClass)) return;
    // A coordinate of zero or less counts as not being on the map. The terrain lookup further down
    // tests only the upper bounds and relies on this for the lower ones.
    if (gLoc[a].x <= 0 || gLoc[a].y <= 0 || gLoc[t].x <= 0 || gLoc[t].y <= 0) return;
    if (!canCloseAssaultClass(au.unitClass)) return;

    const int16_t d = hexDistance(gLoc[a].x, gLoc[a].y, gLoc[t].x, gLoc[t].y);
    gTurnHooks.askComputerBombardOnHex(gLoc[a].x, gLoc[a].y, 33, au.side);

    int top = tu.armour[8][1];
    int side = tu.armour[1][3] != 0 ? tu.armour[1][3] : tu.armour[1][1];
    // From here on, top == 0 marks an exposed target. A target with a zero in row 3 or 7 has one
    // chance in five of counting as exposed, for this assault only, since just the local copy
    // changes.
    if ((tu.armour[3][1] == 0 || tu.armour[7][1] == 0) && top != 0) {
        const int16_t gap = randomOneTo(5);
        if (gap == 1) top = 0;
    }
    if (top == 0) side = side * 8 / 10;

    bool usable = false, effective = false, flame = false;
    // Weapon 0 is left out here and counts only against passengers. One suitable weapon is enough
    // to set either flag for the whole unit. The tests exclude each other in this order, so a
    // weapon with AP rounds is judged on apPen alone, even if it has HEAT rounds too.
    for (int k = 1; k < 4; ++k) {
        const int16_t slot = au.weaponSlot[k];
        if (slot < 0 || slot >= tqz::kWeaponSlots) continue;
        const WeaponRec& w = gWeapon[slot];
        if (w.apPen > 0 && au.rounds[k][1] > 0) {
            usable = true;
            if (side < w.apPen || top == 0) effective = true;
        } else if (w.heatPen > 0 && au.rounds[k][3] > 0) {
            usable = true;
            if (side < w.heatPen || top == 0) effective = true;
        } else if (w.kind == 8) {
            usable = effective = flame = true;
        } else if (w.kind == 2 && w.range < 2 && w.warheadSize > 2 && w.hePen > 0 && au.rounds[k][0] > 0) {
            // The chance is one in side + 1, so one in ten against a side value of 9. Adding 1
            // keeps the range valid when side is 0.
            const int16_t luck = randomOneTo(static_cast<int16_t>(side + 1));
            if (luck == 1) {
                usable = true;
                if (side <= w.hePen) effective = true;
            }
        } else if (top == 0 || tu.unitClass == 0) {
            usable = effective = true;
        }
    }

    // Morale 70, experience 60 and suppression 4 give 65 - 2 = 63. For an ordinary unit, neither
    // dug in nor hidden, against a ready target with top armour, that becomes 75 after the 12/10
    // step, and 56 if its weapon is usable but not effective.
    int64_t will = (au.morale + au.experience) / 2 - au.suppression / 2;
    if (au.dugIn && d > 0) will += 60;
    if (isAssaultSpecialist(au.unitClass) || top == 0 || flame) will += 10;
    if (isUnitHidden(a)) will = scale(will, 11, 10);
    if (top == 0 || tu.status != kStatusReady || flame) {
        if (tu.status == kStatusRetreating)
            will = scale(will, 14, 10);
        else if (tu.status == kStatusRouted)
            will = scale(will, 16, 10);
        else
            will = scale(will, 11, 10);
    }
    will = scale(will, 12, 10);
    if (!usable) will = scale(will, 75, 100);
    if (!effective) will = scale(will, 75, 100);
    // The floor of 95 comes after the weapon penalties so that they cannot undercut it. The 999 is
    // above any roll made against will, so a class 0 target causes no willpower failure.
    if (nationOf(au) == 5 && will < 95) will = 95;
    if (tu.unitClass == 0) will = 999;

    const bool team = isAntiTankTeam(au.unitClass);
    if (!team) {
        bool refuses = false;
        if (isCrewHqOrObserver(au.unitClass)) {
            const int16_t roll = randomOneTo(100);
            refuses = roll > 5;
        }
        // With 4 men left and more loss points than that, 12 of the 16 rolls refuse. The group
        // tested above has already refused on 95 rolls in 100, and its few willing units still
        // face this roll.
        if (!refuses && au.men < au.lossPoints) {
            const int16_t roll = randomOneTo(16);
            refuses = au.men < roll;
        }
        if (refuses) {
            const int16_t extra = randomBelow(10);
            addSuppression(a, static_cast<int16_t>(10 + 2 * au.lossPoints + extra));
            maybeReveal(a, 4);
            panicIfShaken(a, t, will);
            return;
        }
        if (!usable || !effective) {
            const int16_t roll = randomBelow(100);
            if (will < roll) {
                maybeReveal(a, 4);
                retreatInPanic(a, 1, t);
                return;
            }
        }
    }
    // A unit that gets past this line is ready and has a suppression of 0 to 9, which keeps the
    // nerve tests below within sensible odds. One that is stopped shoots instead, except when the
    // fire routine is the caller, as calling back into it could go round in circles.
    if (au.suppression > 9 || au.status != kStatusReady || au.unitClass == 54 || tu.armour[1][1] == 0) {
        if (!fromFire) gTurnRules.fireAtTarget(a, -1);
        return;
    }
    if (team) {
        const int16_t roll = randomBelow(100);
        // Rolls of 51 to 99, 49 in 100, make a team shoot from where it is. When the fire routine
        // is the caller, the roll has no effect and the team goes on to assault.
        if (roll > 50 && !fromFire) {
            gTurnRules.fireAtTarget(a, -1);
            const int16_t nerve = randomBelow(au.morale);
            if (nerve < au.suppression) {
                const int16_t extra = randomBelow(4);
                addSuppression(a, static_cast<int16_t>(4 + extra));
                maybeReveal(a, 4);
            }
            return;
        }
    }
    // Observers end here in every case and never reach the assault itself. The willpower roll is
    // made for direct calls only, the nerve test for both kinds.
    if (isObserverClass(au.unitClass)) {
        if (!fromFire) {
            const int16_t roll = randomOneTo(100);
            if (will < roll)
                retreatInPanic(a, 1, t);
            else
                gTurnRules.fireAtTarget(a, -1);
        }
        const int16_t nerve = randomBelow(au.morale);
        if (nerve < 10 * au.suppression) {
            const int16_t extra = randomBelow(10);
            addSuppression(a, static_cast<int16_t>(10 + extra));
            maybeReveal(a, 4);
            panicIfShaken(a, t, will);
        }
        return;
    }
    const int k = (tu.status != kStatusReady || isUnitHidden(a)) ? 4 : 10;
    // With morale 60 and suppression 3, the factor 10 fails on 30 of 60 draws and the factor 4 on
    // 12 of 60. Zero suppression cannot fail, and an exposed target skips the test.
    if (top != 0) {
        const int16_t nerve = randomBelow(au.morale);
        if (nerve < k * au.suppression) {
            const int16_t extra = randomBelow(10);
            addSuppression(a, static_cast<int16_t>(10 + extra));
            maybeReveal(a, 4);
            panicIfShaken(a, t, will);
            return;
        }
    }

    // The assault goes in.
    au.lastTurnMoves = 1;
    gTurnHooks.centreMapView(gLoc[a].x, gLoc[a].y);
    const int16_t ax = gLoc[a].x, ay = gLoc[a].y;
    const bool water = ax < tqz::kMapCols && ay < tqz::kMapRows && gTerId[hexIndex(ax, ay)] == 40;
    if (tu.nextPassenger >= 0 && !water) {
        // Ten men with no loss points and a heKill of 4 take p through 10, 7, 28 and 11, which
        // makes a blast of 50 + 11 + 5 = 66. The sum is kept in 64 bits and cut at 32767 so that
        // the later cast to int16_t cannot change its value.
        int64_t p = au.men;
        if (au.lossPoints < au.men) p = scale(p, 75, 100);
        const int16_t w0 = au.weaponSlot[0];
        if (w0 >= 0 && w0 < tqz::kWeaponSlots) p *= gWeapon[w0].heKill;
        if (d == 0 && isUnitHidden(a)) p *= 3;
        if (au.men > au.lossPoints || isCrewHqOrObserver(au.unitClass)) p = scale(p, 4, 10);
        const int16_t pick = randomBelow(99);
        int16_t sound = 66;
        if (pick >= 33) {
            const int16_t variant = randomBelow(5);
            sound = static_cast<int16_t>(61 + variant);
        }
        gTurnHooks.animateShot(1561, a, t, sound);
        int64_t blast = 5 * au.men + p + 5;
        if (blast > 32767) blast = 32767;
        const int16_t def = gTurnRules.unloadPassengers(t, 0, static_cast<int16_t>(blast),
                                                        static_cast<int16_t>(au.men + 35), a);
        if (def >= 0 && def < tqz::kMaxUnits) {
            UnitRec& du = gUnit[def];
            if (du.men > 0 && du.status == kStatusReady) {
                const int16_t extra = randomBelow(8);
                addSuppression(def, static_cast<int16_t>(4 + extra));
            }
            if (du.inUse && !du.vehicleOrGun) {
                // The defenders win if the draw is below their number of men, and otherwise still
                // have one chance in twelve. Ten attackers against 8 men with 2 loss points draw
                // from 42 values, which gives the defenders about 26 in 100. The assault then ends
                // before the vehicle is struck.
                const int16_t fight = randomBelow(static_cast<int16_t>(au.men + du.lossPoints + 30));
                bool beaten = fight < du.men;
                if (!beaten) {
                    const int16_t luck = randomOneTo(12);
                    beaten = luck == 5;
                }
                if (beaten) {
                    turnMessage(true, "INFANTRY ASSAULT ABORTED");
                    const int16_t extra = randomBelow(10);
                    addSuppression(a, static_cast<int16_t>(10 + extra));
                    // Winning steadies the defenders, but only from 9 upwards, so the unsigned
                    // byte cannot wrap below zero.
                    if (du.suppression > 8) du.suppression = static_cast<uint8_t>(du.suppression - 2);
                    maybeReveal(a, 5);
                    return;
                }
            }
        }
    }

    char text[96];
    int len = std::snprintf(text, sizeof(text), "%.15s ASSAULTING\n%.15s ", au.name, tu.name);
    int64_t attack = au.men;
    const bool elite = nationOf(au) == 5;
    if (elite) attack = scale(attack, 11, 10);
    if (au.lossPoints < au.men) attack = scale(attack, 75, 100);
    int chosen = -1;
    bool chosenApOrHeat = false;
    int warhead = 0;
    // The men's own strength is the bar, and each weapon taken raises it; a tie goes to the later
    // slot. Ten men with no loss points start at 7 (11/10 more for nation 5). A heatPen of 20
    // against side 3 scores 27 and is taken, against side 30 it scores 0 and is passed over. Kind
    // 8 gets side added back, so armour does not count against it.
    for (int k2 = 1; k2 < 4; ++k2) {
        const int16_t slot = au.weaponSlot[k2];
        if (slot < 0 || slot >= tqz::kWeaponSlots) continue;
        const WeaponRec& w = gWeapon[slot];
        const bool ap = w.apPen > 0 && au.rounds[k2][1] > 0;
        const bool heat = w.heatPen > 0 && au.rounds[k2][3] > 0;
        const int16_t left = gTurnRules.roundsLeft(a, static_cast<int16_t>(k2), ap ? 1 : heat ? 3 : 0);
        if (left <= 0) continue;
        if (!ap && !heat && w.range >= 2) continue;
        int v = w.heatPen + au.men - side;
        if (w.kind == 8) v += side;
        if (v >= attack) {
            chosen = k2;
            chosenApOrHeat = ap || heat;
            attack = v;
            warhead = w.warheadSize;
        }
    }
    if (chosen >= 0) {
        if (len > 0 && len < static_cast<int>(sizeof(text)))
            std::snprintf(text + len, sizeof(text) - len, "with %.15s", gWeapon[au.weaponSlot[chosen]].name);
    } else {
        attack = scale(attack, 66, 100);
    }
    turnMessage(false, "%s", text);

    // The 27 from the example above, with experience 60, becomes 1620, and then 2430 for a unit
    // that has not moved. The factors that follow multiply up, so several can apply to one
    // assault.
    attack *= au.experience;
    if (chosen < 0 && !elite) attack = scale(attack, 66, 100);
    if (d == 0 || au.hexesMoved == 0) attack = scale(attack, 15, 10);
    if (isUnitHidden(a)) attack *= 2;
    if (au.lossPoints >= au.men || au.men < 3) attack = scale(attack, 75, 100);
    if (tu.status != kStatusReady || tu.dugIn) attack *= 2;
    if (top == 0) {
        attack *= 2;
        if (tu.status != kStatusReady) attack *= 2;
    }
    const int16_t keen = randomBelow(100);
    if (au.experience < keen) attack /= 2;
    if (au.moveUsed == 1 || au.hexesMoved == 1)
        attack = scale(attack, 75, 100);
    else if (au.moveUsed == 2 || au.hexesMoved == 2)
        attack = scale(attack, 5, 10);
    else if (au.moveUsed > 2 || au.hexesMoved > 2)
        attack = scale(attack, 33, 100);
    if (tu.hexesMoved > 0) attack = scale(attack, 75, 100);

    // Counted after the movement penalties, so this assault does not weaken itself but the next
    // one, unless moveUsed is reset in between. The test stops the byte from wrapping to 0.
    if (au.moveUsed < 255) au.moveUsed = static_cast<uint8_t>(au.moveUsed + 1);
    const int64_t b = 20 * attack / (tu.hexesMoved + 20);
    if (chosen >= 0) {
        if (!gTurnRules.unlimitedAmmo())
            gTurnRules.spendRound(a, static_cast<int16_t>(chosen), chosenApOrHeat ? 1 : 0);
        gTurnRules.impactShellOnHex(gLoc[t].x, gLoc[t].y, au.weaponSlot[chosen], 1);
    }
    const int16_t shock = randomBelow(10);
    addSuppression(t, static_cast<int16_t>(5 + shock));
    // The 2430 against a stationary target gives c = 34, under the cap of 81 for side 3. The
    // floors come after the cap and win over it: side 30 caps at 0, yet 5 remains.
    int64_t c = b / 70;
    if (c > 90 - 3 * side) c = 90 - 3 * side;
    if (c < 5) c = 5;
    if (top == 0 && c < 20) c = 20;
    if ((isUnitHidden(a) || tu.status != kStatusReady) && c < 17) c = 17;

    const int16_t shape = warhead < 5 ? 1513 : warhead < 8 ? 1548 : 1526;
    gTurnRules.countShotsFired(a, -1, 1, 1);
    addSuppression(a, 10);
    const int16_t r = randomBelow(100);
    // With c = 34, draws of 0 to 33 destroy the target and 34 to 67 immobilise it. A target that
    // already has no movement is destroyed by the second band too, and an air unit in that band
    // goes to the failure branch.
    if (r < c || (r < 2 * c && tu.moveAllowance == 0)) {
        gTurnHooks.animateShot(shape, a, t, 0);
        gTurnRules.placeEffectMarker(t, 1467, 3);
        turnMessage(false, " %.15s DESTROYED *****\n", tu.name);
        gTurnHooks.playSound(4);
        gTurnHooks.recordEvent(13, 4);
        gTurnHooks.pause();
        gTurnRules.rollCrewBailOut(t, 50);
        gTurnRules.destroyUnit(t, 1, a);
    } else if (r < 2 * c && !tu.airUnit) {
        gTurnHooks.animateShot(shape, a, t, 0);
        turnMessage(false, "%.15s IMMOBILISED >>>>>\n", tu.name);
        maybeReveal(a, 3);
        gTurnRules.placeEffectMarker(t, 1483, 0);
        tu.swimSpeed = 0;
        tu.moveAllowance = 0;
        tu.lossPoints = static_cast<int16_t>(tu.lossPoints + 1);
        // A status of abandoned or beyond is left alone. A pinned target is no longer ready, which
        // doubles the attack value of the next assault and raises its minimum chance to 17.
        if (tu.status < kStatusAbandoned) tu.status = kStatusPinned;
        const int16_t extra = randomBelow(10);
        addSuppression(t, static_cast<int16_t>(5 + extra));
    } else {
        gTurnHooks.animateShot(-1, a, t, 0);
        maybeReveal(a, 4);
        const int16_t skill = randomBelow(100);
        if (au.experience < skill) {
            const int16_t extra = randomBelow(10);
            addSuppression(a, static_cast<int16_t>(5 + extra));
        }
        turnMessage(true, "Assault Fails\n");
        gTurnRules.countShotsFired(a, -1, 6, 1);
    }
}

// The shot losses and suppression are applied first, so a unit that cannot or may not move still
// pays for its panic. Only the infantry and support families step away; other units with a way out
// stay where they are, and checkDisperseOrSurrender decides for those with none.
void retreatInPanic(int16_t u, int16_t mode, int16_t e) {
    if (!isUnitIndex(u)) return;
    UnitRec& uu = gUnit[u];
    gTurnRules.countShotsFired(u, -1, static_cast<uint8_t>(uu.lossPoints / 2), 1);
    uu.rangingCount = 0;
    const int16_t fright = randomBelow(12);
    addSuppression(u, static_cast<int16_t>(4 + fright));
    const int16_t dir = gTurnRules.chooseRetreatDirection(u);
    if (gClassMovement[uu.unitClass] == kMoveAircraft || (uu.dugIn && mode >= 2)) return;
    gTurnRules.countShotsFired(u, -1, 1, 1);
    const int fam = gClassFamily[uu.unitClass];
    const bool foot = fam == kFamilyInfantry || fam == kFamilySupport;
    const bool hasDir = dir >= 0 && dir < 6;
    bool moved = false;
    const int16_t oldX = gLoc[u].x, oldY = gLoc[u].y;
    if (foot && hasDir) {
        gLoc[u].hullDirection = dir;
        uu.hullBearing = hexDirectionBearing(dir);
        uu.moveUsed = 0;
        uu.hexesMoved = 0;
        if (uu.status <= kStatusPinned) {
            const int16_t roll = randomBelow(100);
            // With morale 70 and 3 loss points the limit is 70 - 24 = 46, so rolls of 47 to 99
            // turn the step into a lasting retreat, 53 in 100.
            if (roll > uu.morale - 8 * uu.lossPoints) {
                const int16_t extra = randomBelow(6);
                addSuppression(u, static_cast<int16_t>(uu.lossPoints + 2 + extra));
                if (uu.status < kStatusAbandoned) uu.status = kStatusRetreating;
            }
        }
        int16_t nx, ny;
        stepHex(dir, 1, oldX, oldY, &nx, &ny);
        moved = gTurnRules.moveUnitTowardHex(nx, ny, u, 1, 0, 1, 0) != 0;
    }
    if (moved) {
        if (fam == kFamilyInfantry) {
            const int16_t roll = randomBelow(150);
            if (roll < uu.experience && uu.smokeRounds > 0 && uu.status < kStatusRouted && !isUnitHidden(u)) {
                uu.smokeRounds = static_cast<uint8_t>(uu.smokeRounds - 1);
                gTurnHooks.animateShot(21, u, u, 0);
                gTurnRules.addSmokeToHex(oldX, oldY, 25);
            }
        }
        // Cleared again after the move, so that the flight does not count as movement where
        // hexesMoved is read later, as in the attack factors of closeAssault.
        uu.hexesMoved = 0;
        uu.lastStepDirection = static_cast<uint8_t>(dir);
        // A hidden unit flees without a message or a view change, which would give away its
        // position. The enemy index is tested here because only u is checked on entry.
        if (!isUnitHidden(u)) {
            const char* enemyName = isUnitIndex(e) ? gUnit[e].name : "";
            turnMessage(false, "%.15s retreats in panic from %.15s!", uu.name, enemyName);
            gTurnHooks.centreMapView(gLoc[u].x, gLoc[u].y);
            gTurnHooks.pause();
            waitMilliseconds(500);
        }
        return;
    }
    if (!hasDir || foot) checkDisperseOrSurrender(u, e, true);
}
