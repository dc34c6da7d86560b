/*
 * Rates the four weapon slots of a unit against a target and keeps the books of firing. The
 * best-slot searches filter the slots, rate each one left and keep the highest value, the lower
 * slot winning a tie. weaponShotsAvailable works out the shots still open from the record in
 * gUnit; countShotsFired and chargeMoveForFiring write back the shots and movement that its next
 * call reads. Rounds are separate: spendRound takes them off and roundsLeft reads them.
 * chooseAmmoType draws random numbers, so the same question asked twice can get different answers.
 */
#include "rules/weapon_choice.h"
#include "rules/rule_math.h"

#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/hooks_fire.h"
#include "rules/los.h"
#include "rules/shot.h"
#include "rules/smoke.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

namespace {

// Five entries per level, read at level * 5 + aspect: level 1 with aspect 2 is entry 7 and gives
// location 7. Level 2 gives 8 whatever the aspect.
constexpr int16_t kLocationTable[15] = {0, 1, 3, 2, 8, 4, 5, 7, 6, 8, 8, 8, 8, 8, 8};
constexpr int16_t kSlopeTable[15] = {0, 1, 2, 1, 6, 3, 4, 5, 4, 6, 6, 6, 6, 6, 6};

// The upper bound matters as much as the sign: code that has passed slotReady goes on to index
// gWeapon with this value without another test.
bool slotPresent(const UnitRec& r, int s) {
    return r.weaponSlot[s] >= 0 && r.weaponSlot[s] < tqz::kWeaponSlots;
}
bool slotReady(const UnitRec& r, int s) {
    return slotPresent(r, s) && r.weaponReady[s] && !r.weaponOff[s];
}
bool moveAndShoot() {
    return gPref[PREF_MOVE_SHOOT] != 0;
}
// Holds the byte counters at 255 instead of letting them wrap: 250 + 10 gives 255, not 4.
uint8_t addByte(uint8_t v, int n) {
    int r = v + n;
    return static_cast<uint8_t>(r > 255 ? 255 : (r < 0 ? 0 : r));
}

} // namespace

int16_t hitLocationIndex(int16_t level, int16_t aspect) {
    if (level < 0 || level > 2 || aspect < 0 || aspect > 4) return 8;
    return kLocationTable[level * 5 + aspect];
}
int16_t hitSlopeIndex(int16_t level, int16_t aspect) {
    if (level < 0 || level > 2 || aspect < 0 || aspect > 4) return 6;
    return kSlopeTable[level * 5 + aspect];
}

// An index outside the unit table counts as soft; the cast turns a negative one into a large
// number. Family and class are asked before armour, so a listed class is soft even with
// armour[1][1] above 0, and class 0, once past the family test, is hard even with none.
bool isSoftTarget(int16_t u) {
    if (static_cast<uint16_t>(u) >= tqz::kMaxUnits) return true;
    const UnitRec& r = gUnit[u];
    const int c = r.unitClass;
    const int fam = gClassFamily[c];
    if ((fam == 3 || fam == 4 || fam == 5) && c != 148) return true;
    if (inList(c, {44, 47, 50, 53, 60, 61, 62, 203, 204, 205, 214, 215, 221, 222, 223, 253})) return true;
    if (c == 109) return true;
    if (c == 0) return false;
    return r.armour[1][1] == 0;
}

bool canWeaponEngageFull(int16_t u, int16_t t, int16_t s) {
    if (u < 0 || u >= tqz::kMaxUnits) return false;
    const UnitRec& f = gUnit[u];
    if (f.carriedBy >= 0) return false;
    if (!isUnitIndex(t)) return true; // a hex: no weapon record to look up
    const WeaponRec* w = slotWeapon(u, s);
    if (!w || !gUnit[t].airUnit) return true;
    const UnitRec& tr = gUnit[t];
    const int k = w->kind;
    const int d = hexDistance(gLoc[u].x, gLoc[u].y, gLoc[t].x, gLoc[t].y);
    bool ok = false;
    if (k == 4 || k == 12) {
        ok = true;
    } else if (k == 1 && gLoc[t].elevation < 2 && d < 11 && w->warheadSize < 2 && w->range > 3) {
        ok = true;
    } else if (isHelicopterClass(tr.unitClass)) {
        // The first matching branch decides, so the order carries the rule: off the ground, kinds
        // 8, 9, 16, 17 and 18 are turned down before the test that lets other weapons fire at a
        // helicopter that has not moved.
        if (tr.altitude == 0)
            ok = true;
        else if (k == 1 && d < 3 && w->warheadSize < 2 && w->range > 3)
            ok = true;
        else if (isHelicopterClass(f.unitClass) && d <= 10 && inList(k, {1, 2, 3, 11, 19}))
            ok = true;
        else if (inList(k, {8, 9, 16, 17, 18}))
            ok = false;
        else if (tr.hexesMoved == 0 && tr.altitude > 0)
            ok = true;
        else if (tr.hexesMoved < f.stabiliser / 2 && f.hexesMoved == 0 && w->range > 10 && tr.altitude < 2)
            ok = true;
        else if (k == 19)
            ok = true;
        else if (k == 14 && tr.altitude < 2)
            ok = true;
    }
    // For these two classes the result so far is thrown away and kind and range decide alone: with
    // year 60 a kind 4 weapon of range 105 passes, with year 61 it takes kind 12 and a range of at
    // least 200.
    if (tr.unitClass == 62 || tr.unitClass == 253) {
        if (gScenario.year < 61)
            ok = (k == 12 || k == 4) && w->range > 104;
        else
            ok = k == 12 && w->range > 199;
    }
    return ok;
}

bool weaponHasAmmoForOrderFull(int16_t u, int16_t t, int16_t s) {
    if (u < 0 || u >= tqz::kMaxUnits || s < 0 || s > 3) return false;
    const UnitRec& r = gUnit[u];
    const uint8_t* rd = r.rounds[s];
    // With a smoke order and smoke rounds left, the ordinary rounds do not matter. Under direct
    // smoke, slots 1 to 3 also need a warhead size above 3.
    if (r.order == kOrderSmoke && r.smokeRounds) return true;
    if (r.order == kOrderDirectSmoke && r.smokeRounds) {
        if (s == 0) return true;
        const WeaponRec* w = slotWeapon(u, s);
        return w && w->warheadSize > 3;
    }
    if ((r.order == kOrderBombard || r.order == kOrderAreaFire) && rd[0]) return true;
    if (r.order == kOrderCluster && rd[1]) return true;
    if (t > 999 || t < 0) return rd[0] != 0;
    // A hard target accepts whatever round is in the slot. A soft one wants HE, and the other
    // three types count just for ground vehicles and helicopters.
    if (!isSoftTarget(t)) return rd[0] || rd[1] || rd[2] || rd[3];
    if (rd[0]) return true;
    const UnitRec& tr = gUnit[t];
    if (((tr.isVehicle && !tr.airUnit) || isHelicopterClass(tr.unitClass)) && (rd[3] || rd[1] || rd[2]))
        return true;
    return false;
}

int16_t chooseAmmoType(int16_t f, int16_t s, int16_t t, bool* goodChance, int16_t loc) {
    int16_t choice = kAmmoNone;
    int32_t best = -1;
    if (goodChance) *goodChance = false;
    if (f < 0 || f >= tqz::kMaxUnits || s < 0 || s > 3) return kAmmoNone;
    const UnitRec& fr = gUnit[f];
    if (!isUnitIndex(t)) return fr.rounds[s][0] ? kAmmoHE : kAmmoNone;
    int16_t level = 0;
    int16_t aspect = chooseHitAspect(t, f, level, 0);
    const int16_t drawnLoc = hitLocationIndex(level, aspect);
    const int16_t drawnSlope = hitSlopeIndex(level, aspect);
    const int16_t weapon = fr.weaponSlot[s];
    if (weapon < 0 || weapon >= tqz::kWeaponSlots) return kAmmoNone;
    if (isSoftTarget(t) && fr.rounds[s][0]) return kAmmoHE;

    const WeaponRec& w = gWeapon[weapon];
    const UnitRec& tr = gUnit[t];
    const int16_t range = rangeBetweenUnits(f, t);
    int32_t pen[4] = {0, 0, 0, 0};
    bool has[4] = {false, false, false, false};
    for (int type = 0; type < 4; ++type) {
        if (roundsLeft(f, s, static_cast<int16_t>(type)) <= 0) continue;
        has[type] = true;
        // The first loaded type stands as the answer until a score beats it. Against an unarmoured
        // target AP and sabot score -1 and cannot beat best, so a slot holding just AP still
        // returns AP.
        if (choice == kAmmoNone) choice = static_cast<int16_t>(type);
        pen[type] = averagePenetration(weapon, range, static_cast<int16_t>(type));
    }
    int32_t score[4] = {-1, -1, -1, -1};
    const bool armoured = tr.armour[0][0] != 0 && tr.vehicleOrGun && !tr.airUnit;
    for (int type = 0; type < 4; ++type) {
        if (!has[type]) continue;
        if (armoured) {
            int col = weaponPenByte(w, type) == 222 ? 3 : type;
            int32_t armour = loc >= 0 && loc < 9 ? tr.armour[loc][col]
                                                 : effectiveArmourThickness(tr.armour[drawnLoc][col],
                                                                            tr.armourSlope[drawnSlope]);
            // Penetration as a percentage of armour plus one, which also avoids dividing by zero:
            // penetration 12 against armour 9 scores 1200 / 10 = 120. A best score of 100 or more
            // sets goodChance.
            score[type] = pen[type] * 100 / (armour + 1);
        } else {
            score[type] = type == 0 ? 200 : (type == 3 ? 100 : -1);
        }
    }
    for (int type = 0; type < 4; ++type)
        if (has[type] && score[type] > best) {
            best = score[type];
            choice = static_cast<int16_t>(type);
        }

    // Prefer the plain round where it does the job, and the sabot over HEAT on thick fronts.
    int16_t rDraw = randomBelow(5);
    const int32_t r = rDraw + 135;
    const int32_t front = tr.armour[0][1];
    if (choice == kAmmoSabot && score[1] >= 200) {
        choice = kAmmoAP;
    } else if (choice == kAmmoSabot && score[3] >= 300) {
        choice = kAmmoHEAT;
    } else if (choice == kAmmoHEAT && (score[1] >= r || score[2] >= r)) {
        // The draw of 0 to 2 blurs the limit: front armour 6 keeps HEAT, 9 or more always gives it
        // up, and 7 or 8 depends on the draw.
        int16_t thick = randomBelow(3);
        if (thick + 6 < front) choice = score[2] > score[1] ? kAmmoSabot : kAmmoAP;
    } else if (front != 0) {
        // Thin fronts may go over to HEAT: armour 1 to 5 always passes this draw, 10 needs a 5 and
        // 11 never passes. Without HEAT in the slot score[3] is -1 and the change cannot happen.
        int16_t thin = randomBelow(6);
        if (front < thin + 6) {
            int16_t heatNeed = randomBelow(15);
            if (score[3] >= heatNeed + 100) {
                bool apStays = false;
                int16_t y1 = randomBelow(3);
                int16_t y2 = randomBelow(3);
                // The two draws move the limit year between 71 and 75; before it, an AP choice
                // survives on fronts below a drawn 5 to 7.
                if (gScenario.year < y1 + 73 - y2 && choice == kAmmoAP) {
                    int16_t y3 = randomBelow(3);
                    apStays = front < y3 + 5;
                }
                if (!apStays) choice = kAmmoHEAT;
            }
        }
    }
    if (goodChance) *goodChance = best >= 100;
    return choice;
}

int16_t bestWeaponSlotForTarget(int16_t u, int16_t range, int16_t t) {
    if (u < 0 || u >= gUnitCount) return 0;
    const UnitRec& r = gUnit[u];
    int16_t bestSlot = -1;
    int32_t bestPen = -1;
    for (int16_t s = 0; s < 4; ++s) {
        if (!slotReady(r, s)) continue;
        int16_t ammo = chooseAmmoType(u, s, t, nullptr, -1);
        const WeaponRec& w = gWeapon[r.weaponSlot[s]];
        if (ammo < 4 && range <= w.range) {
            int32_t p = averagePenetration(r.weaponSlot[s], range, ammo);
            if (p > bestPen) {
                bestPen = p;
                bestSlot = s;
            }
        }
    }
    return bestSlot;
}

int16_t bestWeaponForTarget(int16_t u, int16_t range, int16_t t) {
    if (u < 0 || u >= gUnitCount) return 0;
    int16_t s = bestWeaponSlotForTarget(u, range, t);
    return s < 0 ? -1 : gUnit[u].weaponSlot[s];
}

int16_t longestRangeWeaponSlot(int16_t u, int16_t t) {
    if (!isUnitIndex(u)) return -1;
    const UnitRec& r = gUnit[u];
    int16_t bestSlot = -1;
    int32_t bestRange = -1;
    for (int16_t s = 0; s < 4; ++s) {
        if (!slotReady(r, s) || roundsLeft(u, s, -1) <= 0 || weaponShotsAvailable(u, s, 1) <= 0) continue;
        const WeaponRec& w = gWeapon[r.weaponSlot[s]];
        if (w.range <= bestRange) continue;
        // A hidden firer facing a hard target must also have a fitting round, and HE fits a unit
        // just when its penetration is at least armour[0][1]. Otherwise having rounds and shots is
        // enough.
        if (!isSoftTarget(t) && gLoc[u].hidden) {
            int16_t ammo = chooseAmmoType(u, s, t, nullptr, -1);
            if (ammo == kAmmoHE && isUnitIndex(t) && (w.hePen == 0 || w.hePen < gUnit[t].armour[0][1]))
                ammo = kAmmoNone;
            if (ammo > 3 || roundsLeft(u, s, ammo) <= 0) continue;
        }
        bestRange = w.range;
        bestSlot = s;
    }
    return bestSlot;
}

int16_t bestAntiAirWeaponSlot(int16_t u, int16_t t) {
    if (!isUnitIndex(u) || !isUnitIndex(t)) return -1;
    const UnitRec& r = gUnit[u];
    const int d = hexDistance(gLoc[u].x, gLoc[u].y, gLoc[t].x, gLoc[t].y);
    int16_t bestSlot = -1;
    int32_t bestRange = -1;
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(u, s);
        if (!w) continue;
        // Kinds 4, 12 and 19 qualify at any distance, kind 1 just against helicopters within 10
        // hexes and its own range. Rounds and readiness are not looked at, so the slot found may
        // be unable to fire.
        bool q = w->kind == 4 || w->kind == 12 || w->kind == 19 ||
                 (w->kind == 1 && w->range >= 3 && d <= w->range && d <= 10 &&
                  isHelicopterClass(gUnit[t].unitClass));
        if (q && w->range > bestRange) {
            bestRange = w->range;
            bestSlot = s;
        }
    }
    (void)r;
    return bestSlot;
}

int16_t bestHitChance(int16_t f, int16_t t) {
    if (!isUnitIndex(f) || !isUnitIndex(t)) return 0;
    const UnitRec& r = gUnit[f];
    const UnitRec& tr = gUnit[t];
    int16_t best = 0;
    for (int16_t s = 0; s < 4; ++s) {
        if (!slotReady(r, s) || roundsLeft(f, s, -1) <= 0) continue;
        if (r.rounds[s][0] == 0 && tr.vehicleOrGun == 0 && !tr.airUnit) continue;
        int16_t c = computeHitChance(f, r.weaponSlot[s], t, rangeBetweenUnits(f, t), s);
        if (c > best) best = c;
    }
    return best;
}

int16_t weaponShotsAvailable(int16_t u, int16_t s, uint8_t ignoreMovement) {
    if (u < 0 || u >= tqz::kMaxUnits || s < 0 || s > 3) return 0;
    const UnitRec& r = gUnit[u];
    if (r.ddState == 1 || r.ddState == 2 || r.ddState == 4 || r.ddState == 5) return 0;
    const WeaponRec* wp = slotWeapon(u, s);
    if (!wp || r.weaponOff[s] || r.status >= kStatusRetreating) return 0;
    const uint8_t* rd = r.rounds[s];
    if (!(rd[0] || rd[1] || rd[2] || rd[3]) && !r.smokeRounds) return 0;
    const int k = wp->kind;
    if (r.status != kStatusReady && k == 4 && wp->warheadSize < 2) return 0;
    if (moveAndShoot() && r.unloadedThisTurn == 1) {
        if (inList(r.unitClass, {4,   5,   6,   7,   8,   9,   16,  29,  144, 149, 151, 152, 153, 154, 157,
                                 158, 176, 177, 184, 193, 194, 196, 200, 201, 202, 236, 252, 254, 255}) &&
            k != 1)
            return 0;
        if (k == 12 || k == 13 || k == 20 || k == 21) return 0;
    }
    // Shots before deductions are rate of fire over warhead size (at least 2) plus one per 25
    // experience, and no fewer than 2. Rate 12, size 3 and experience 50 give 4 + 2 = 6; with
    // experience 100 the sum of 8 passes 6 and the experience bracket makes it 7.
    int32_t w = wp->warheadSize < 2 ? 2 : wp->warheadSize;
    int32_t q = r.rateOfFire / w;
    if (q < 1) q = 1;
    int32_t ni = r.experience / 25 + q;
    if (ni < 2) ni = 2;
    if (ni > 6) ni = r.experience >= 150 ? 9 : r.experience >= 125 ? 8 : r.experience >= 100 ? 7 : 6;
    // n takes the deductions while b keeps the full count, so the loss for movement is reckoned
    // from the rate before suppression and losses.
    double n = ni, b = ni;
    if (r.order == kOrderBombard && r.moveChargedToFire == 0) {
        if (inList(r.unitClass, {5, 31, 38, 133, 137, 151, 153, 200, 201, 202, 236, 245, 255})) {
            double f = inList(r.unitClass, {31, 43, 137, 151, 210, 236, 245}) ? 3.0 : 1.5;
            n *= f;
            b *= f;
        } else {
            n += 1;
            b += 1;
        }
    }
    n -= r.suppression / 5;
    // The floor of one inside this block means that losses by themselves never silence a weapon;
    // the movement deduction that follows still can.
    if (r.lossPoints > 0 && k != 1) {
        n -= r.lossPoints * 0.5;
        if (r.lossPoints >= r.men) n -= 2;
        if (n < 1) n = 1;
    }
    if (!ignoreMovement && r.moveAllowance > 0 &&
        !inList(r.unitClass, {44, 47, 60, 61, 62, 214, 215, 223, 253}) && moveAndShoot() &&
        r.moveUsed > r.moveChargedToFire) {
        // Movement already charged to firing is left out. With b 6, allowance 12, 8 points used
        // and 2 of them charged, the loss is 6 * 6 / 12 * 0.5 = 1.5, or 1 with a stabiliser.
        n -= b * (r.moveUsed - r.moveChargedToFire) / r.moveAllowance * (r.stabiliser ? 1.0 / 3.0 : 0.5);
    }
    if (n < 0) n = 0;
    int32_t shots = static_cast<int32_t>(n);
    // These four kinds get half the shots, and a ground unit loses one more for moving at all: 6
    // shots become 3, then 2, and 1 once hexesMoved is above the stabiliser value.
    if (k == 12 || k == 13 || k == 20 || k == 21) {
        shots /= 2;
        if (r.airUnit) {
            if (isHelicopterClass(r.unitClass) && r.hexesMoved > 2 * r.stabiliser && shots >= 2) shots = 1;
        } else {
            if (r.hexesMoved > 0) shots -= 1;
            if (shots >= 2 && r.hexesMoved > r.stabiliser) shots = 1;
            if (r.unloadedThisTurn && moveAndShoot()) shots = 0;
            if (shots < 0) shots = 0;
        }
    }
    if (k == 15) shots = 1;
    // shotsFired belongs to the unit, not to the slot, so a counted shot from one weapon lowers
    // what the other three have left.
    shots -= r.shotsFired;
    return static_cast<int16_t>(shots < 0 ? 0 : shots);
}

void countShotsFired(int16_t u, int16_t slot, uint8_t shots, uint8_t counts) {
    if (u < 0 || u >= gUnitCount) return;
    UnitRec& r = gUnit[u];
    if (static_cast<uint16_t>(slot) >= 4) {
        for (int s = 0; s < 4; ++s)
            r.shotsThisTurn[s] = addByte(r.shotsThisTurn[s], shots);
        return;
    }
    r.shotsThisTurn[slot] = addByte(r.shotsThisTurn[slot], shots);
    if (counts) {
        r.firedFlag = 1;
        // While gFireActionCounted is set, the slot's tally and firedFlag still change but the
        // unit's shot count and movement do not, so one fire action is not paid for twice.
        if (!gFireActionCounted) {
            r.shotsFired = addByte(r.shotsFired, shots);
            chargeMoveForFiring(u, slot);
        }
    }
}

void chargeMoveForFiring(int16_t u, int16_t s) {
    if (u < 0 || u >= tqz::kMaxUnits || !moveAndShoot()) return;
    UnitRec& r = gUnit[u];
    if (inList(r.unitClass, {10, 31, 44, 47, 60, 61, 155, 156, 223})) return;
    if (hexFlags(gLoc[u].x, gLoc[u].y) & kTerWater) return;
    const WeaponRec* wp = slotWeapon(u, s);
    double w = wp && wp->warheadSize > 2 ? wp->warheadSize : 2;
    double q = r.rateOfFire / w;
    if (q < 1) q = 1;
    double h = r.experience / 25 + q;
    if (h < 2) h = 2;
    if (h > 6) h = r.experience >= 150 ? 9 : r.experience >= 125 ? 8 : r.experience >= 100 ? 7 : 6;
    const int a = r.moveAllowance;
    // This counter and moveUsed rise together because weaponShotsAvailable takes their difference
    // as real movement. Raising moveUsed alone would make firing look like driving and cost
    // further shots.
    uint8_t& counter = r.moveChargedToFire;
    if (a == 0) {
        counter = 1;
        r.moveUsed = 1;
    } else if (a <= 4) {
        if (counter <= 1) {
            counter = addByte(counter, 1);
            r.moveUsed = addByte(r.moveUsed, 1);
        }
    } else if (a <= 6) {
        if (counter <= 2) {
            counter = addByte(counter, 1);
            r.moveUsed = addByte(r.moveUsed, 1);
        }
    } else if (counter < a / 2) {
        // Half the allowance is spread over the h shots of a turn, and the added 0.5 rounds the
        // sum when it is cut to a whole number. Allowance 12 and h 4 cost 2 a time, so the counter
        // goes 2, 4, 6 and then stops.
        double o = a * 0.5 / h + 0.5;
        r.moveUsed = addByte(0, static_cast<int>(r.moveUsed + o));
        counter = addByte(0, static_cast<int>(counter + o));
    }
}

int16_t roundsLeft(int16_t u, int16_t s, int16_t type) {
    if (u < 0 || u >= tqz::kMaxUnits || s < 0 || s > 3 || type > 3) return 0;
    const uint8_t* rd = gUnit[u].rounds[s];
    if (type < 0) return static_cast<int16_t>(rd[0] + rd[1] + rd[2] + rd[3]);
    return rd[type];
}

void spendRound(int16_t u, int16_t s, int16_t type) {
    if (u < 0 || u >= gUnitCount || s < 0 || s > 3 || type < 0 || type > 3) return;
    if (!gPref[PREF_AMMO]) return;
    uint8_t& n = gUnit[u].rounds[s][type];
    if (n > 0) --n;
}

int16_t areaFireRange(int16_t u, int16_t target, int16_t y) {
    if (u < 0 || u >= tqz::kMaxUnits) return 999;
    int16_t tx, ty, th;
    // A negative target is a hex column, and y may carry either sign. 0 means unit 0, so column 0
    // cannot be named this way.
    if (target < 0) {
        tx = static_cast<int16_t>(-target);
        ty = static_cast<int16_t>(y < 0 ? -y : y);
        th = 0;
        if (tx < tqz::kMapCols && ty < tqz::kMapRows)
            th = static_cast<int16_t>(gBlock[hexIndex(tx, ty)].height + 3);
    } else {
        if (target >= tqz::kMaxUnits) return 999;
        tx = gLoc[target].x;
        ty = gLoc[target].y;
        th = unitElevation(target);
    }
    const int16_t range = hexRange(gLoc[u].x, gLoc[u].y, tx, ty);
    if (range == 0) return 0;
    int32_t longest = -1;
    for (int16_t s = 0; s < 4; ++s) {
        if (!slotReady(gUnit[u], s) || !weaponHasAmmoForOrder(u, kOrderAreaFire, s)) continue;
        const WeaponRec& w = gWeapon[gUnit[u].weaponSlot[s]];
        if (w.range > longest) longest = w.range;
    }
    if (longest < range) return 999;
    int16_t trace = traceLineBothWays(gLoc[u].x, gLoc[u].y, tx, ty, unitElevation(u), th, 199, 1);
    return trace < 0 ? 999 : range;
}

int16_t shotsPerTurn(int16_t u) {
    if (u < 0 || u >= tqz::kMaxUnits) return 0;
    UnitRec& r = gUnit[u];
    int32_t n = r.rateOfFire;
    const int c = r.unitClass;
    if (n >= 5 && inList(c, {5, 38, 133, 152, 153, 200, 201, 202, 255})) n += 1; // the cheap test first
    if (c == 50 && r.rateOfFire == 0) {
        // This writes to the unit's record: a class 50 unit with rate 0 has rate 9 from here on,
        // and weaponShotsAvailable reads the same field.
        r.rateOfFire = 9;
        n = 9;
    }
    if (c == 210 || c == 211) {
        n = c == 210 ? 1 : static_cast<int32_t>((r.rateOfFire + 1) * 0.5);
        if (n < 1) n = 1;
        if (n > 3) n = 3;
    }
    return static_cast<int16_t>(n);
}

namespace {
void turnTurretToward(int16_t u, int16_t other) {
    int16_t dir = directionsTowardHex(nullptr, gLoc[u].x, gLoc[u].y, gLoc[other].x, gLoc[other].y);
    gLoc[u].turretDirection = dir;
    gUnit[u].turretBearing = bearingBetweenHexes(gLoc[u].x, gLoc[u].y, gLoc[other].x, gLoc[other].y);
    gFireHooks.keepCursorHexInView();
}
} // namespace

int16_t turnAndPopSmoke(int16_t u, int16_t attacker) {
    if (u < 0 || u >= tqz::kMaxUnits || attacker < 0 || attacker >= tqz::kMaxUnits) return u;
    turnTurretToward(u, attacker);
    uint8_t kept = gUnit[u].smokeDischargers;
    gUnit[u].smokeDischargers = 1; // the defence fires its own charge once
    fireSmokeDischargers(u);
    // Putting the saved count back means the smoke costs the unit none of its own dischargers,
    // whatever the call did to the field.
    gUnit[u].smokeDischargers = kept;
    return u;
}

void turnToFaceUnit(int16_t u, int16_t other) {
    if (u < 0 || u >= tqz::kMaxUnits || other < 0 || other >= tqz::kMaxUnits) return;
    turnTurretToward(u, other);
    gImpactSound = 23;
    int16_t x, y;
    stepHex(gLoc[u].turretDirection, 1, gLoc[u].x, gLoc[u].y, &x, &y);
    gFireHooks.animateShot(x, y, x, y, 1, 6415, -1);
}
