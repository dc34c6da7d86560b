/*
 * Rolls and estimates weapon penetration, and resolves a shot at a target from ammunition to
 * blast. The penetration functions share one set-up step that settles reach, counted range and
 * ammunition type. resolveShot passes some air targets to the armour rules; for the rest it spends
 * a round, builds a hit chance step by step, rolls, and then applies suppression, damage and
 * blast. gRoundSpent and gFireActionCounted outlive a call, so while they stay set later calls
 * skip the round cost and the first-shot bookkeeping.
 */
#include "rules/shot.h"
#include "rules/rule_math.h"

#include "rules/blast.h"
#include "rules/damage.h"
#include "rules/experience.h"
#include "rules/fire_msg.h"
#include "rules/fire_state.h"
#include "rules/hardtarget.h"
#include "rules/hit.h"
#include "rules/hooks_fire.h"
#include "rules/indirect.h"
#include "rules/morale.h"
#include "rules/smoke.h"
#include "rules/terrain_damage.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

namespace {

// The set-up shared by the rolls: the penetration and reach for the type, and the range as it counts.
struct PenSetup {
    const WeaponRec* w = nullptr;
    int32_t pen = 0, R = 0, r = 0, type = 0;
};

// On success R is not 0, so callers may divide by it; a type 2 request for a weapon with no
// sabotRange is refused.
bool setUpPenetration(int16_t weapon, int16_t range, int16_t type, PenSetup& s) {
    s.w = fireWeapon(weapon);
    if (!s.w || type < 0 || type > 3) return false;
    s.type = type;
    s.pen = weaponPenByte(*s.w, type);
    // A penetration byte of 222 sends the roll to heatPen and the type 3 branch, while the reach
    // below still follows the type that was asked for.
    if (s.pen == 222) {
        s.pen = s.w->heatPen;
        s.type = 3;
    }
    s.R = type == 2 ? s.w->sabotRange : (s.w->range < 1 ? 1 : s.w->range);
    if (s.R == 0) return false;
    s.r = range;
    // Range counts tenfold here, capped at the reach: range 3 counts as 30, or as 25 if R is 25.
    if (s.w->kind == 11 && s.w->warheadSize < 3) {
        s.r = range * 10;
        if (s.r > s.R) s.r = s.R;
    }
    // Counting the range as 1 keeps these weapons from losing penetration with distance.
    if (isGuidedWeaponKind(s.w->kind) || gMineletMode) s.r = 1;
    return true;
}

int16_t clampI16(int32_t v) {
    return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

} // namespace

int16_t rollPenetration(int16_t weapon, int16_t range, int16_t type) {
    PenSetup s;
    if (!setUpPenetration(weapon, range, type, s)) return 0;
    const int32_t w = s.w->warheadSize;
    int32_t pen = s.pen, r = s.r, R = s.R;
    int32_t l = 0;
    if (s.type == 0) {
        if (pen == 0) {
            int16_t d = randomBelow(75);
            l = (w < d || w < 2) ? 0 : 1;
        } else if (pen == 1) {
            int16_t d = randomBelow(100);
            if (d < 81) {
                l = 0;
            } else {
                int16_t e = randomBelow(99);
                l = (w >= e && w > 1 && !gIndirectFireActive) ? 2 : 1;
            }
        } else {
            // The mean of three draws, at most pen - 1 and near 6 for pen 12. The die below then
            // adds up to w on 1, wipes the result on 5 and takes off 1 on 6.
            int16_t a = randomBelow(clampI16(pen));
            int16_t b = randomOneTo(clampI16(pen));
            int16_t c = randomOneTo(clampI16(pen));
            l = (a + b + c) / 3;
            int16_t d6 = randomOneTo(6);
            if (d6 == 1) {
                int16_t more = randomOneTo(clampI16(w));
                l += more;
            } else if (d6 == 5) {
                l = 0;
            } else if (d6 == 6) {
                l -= 1;
            }
            // A floor that applies about 38 percent of the time. It comes after the die, so it can
            // also rescue a wiped result: kind 16 with pen 90 gets 29.
            if (s.w->kind == 14 && l < pen * 0.15) {
                int16_t e = randomBelow(99);
                if (e > 60) l = static_cast<int32_t>(pen * 0.15);
            } else if ((s.w->kind == 16 || s.w->kind == 17) && l < pen * 0.33) {
                int16_t e = randomBelow(99);
                if (e > 60) l = static_cast<int32_t>(pen * 0.33);
            }
        }
    } else if (s.type == 1 || s.type == 2) {
        if (r < 1) r = 1;
        // Penetration falls from pen at range 0 to a third of it at full reach: pen 12, R 20 and r
        // 10 give (12 + 12) / 3 = 8.
        int32_t m = (pen + (R - r) * pen * 2 / R) / 3;
        // Within the first tenth of the reach, or at range 1, the full value stands: with R 40 the
        // loss starts at range 5.
        if ((R / 10 < r || m >= pen) && (r > 1 || m >= pen)) pen = m;
        if (w < 3) {
            int16_t d = randomBelow(100);
            l = d > 90 ? pen + 1 : pen;
        } else {
            l = pen;
            if (w * 10 >= r) {
                int16_t d = randomBelow(100);
                l = d < 67 ? pen + 1 : w + pen - 2;
            }
        }
        if (s.type == 2 && w * 2 >= r) {
            int16_t d = randomBelow(99);
            if (d > 75) {
                if (w < r) {
                    l += 1;
                } else {
                    int16_t e = randomBelow(99);
                    l += 1 + (e > 75 ? 1 : 0);
                }
            }
        }
        // Gains made above survive only on 0 to 10, 11 percent of the time.
        if (l > pen) {
            int16_t d = randomBelow(100);
            if (d > 10) l = pen;
        }
        if (l > 0 && r >= R * 0.25) {
            int16_t d = randomBelow(10);
            if (w < d) l -= 1;
        }
    } else {
        // Type 3 doesn't use the range at all; the warhead size supplies the spread.
        int16_t a = randomBelow(clampI16(w));
        int16_t b = randomBelow(clampI16(w));
        l = pen + (a + b) / 2;
        if (s.w->kind == 20 || s.w->kind == 21) {
            int16_t c = randomBelow(clampI16(w));
            l += c + 5;
        }
        // One draw sets the quality of the hit: 2 and 3 leave a fifth, 4 to 8 a quarter, 9 to 17 a
        // half, a third or the whole, 18 to 95 no change, and 96 up adds 1 to w. From 60 that is
        // 12, then 15, then 30, 20 or 60.
        int16_t d = randomOneTo(100);
        if (d == 1) {
            // On a 1 the result is wiped outright before year 70; later that happens about a third
            // of the time, and otherwise a fifth is left.
            bool dud = gScenario.year < 70;
            if (!dud) {
                int16_t e = randomBelow(99);
                dud = e < 34;
            }
            l = dud ? 0 : l / 5;
        } else if (d <= 3) {
            l /= 5;
        } else if (d <= 8) {
            l /= 4;
        } else if (d <= 17) {
            int16_t e = randomOneTo(3);
            l /= e;
        } else if (d >= 96) {
            if (d == 96 && pen > 11) {
                int16_t e = randomBelow(99);
                if (e > 80) {
                    int16_t f = randomOneTo(clampI16(pen / 6));
                    l += f;
                }
            }
            int16_t g = randomOneTo(clampI16(w));
            l += g;
        }
    }
    return clampI16(l < 0 ? 0 : l);
}

// Draws no random numbers, unlike the two roll functions. Type 0 with pen 10, R 20, r 10 and w 4
// gives (20 + 16) / 6 + 2 = 8. Types 1 and 2 use the same falloff formula as the roll, but without
// keeping the full value at short range.
int16_t averagePenetration(int16_t weapon, int16_t range, int16_t type) {
    PenSetup s;
    if (!setUpPenetration(weapon, range, type, s)) return 0;
    const int32_t w = s.w->warheadSize;
    const int32_t g = (s.R - s.r) * s.pen * 2;
    int32_t v = 0;
    if (s.type == 0)
        v = (s.pen + g / s.R + (s.pen + g / s.R) * 80 / 100) / 6 + w / 2;
    else if (s.type == 1 || s.type == 2)
        v = (s.pen + g / s.R) / 3;
    else if (s.type == 3)
        v = s.pen;
    return clampI16(v < 0 ? 0 : v);
}

int16_t rollHitPenetration(int16_t weapon, int16_t range, int16_t type) {
    const WeaponRec* w = fireWeapon(weapon);
    if (!w || type < 0 || type > 3) return 0;
    const int32_t pen = weaponPenByte(*w, type);
    const int32_t wh = w->warheadSize;
    // At range 0 a low roll is improved: pen 8 with a roll of 3 becomes 4, and about 79 percent of
    // the time gains 1 to 4 more.
    if (w->kind == 11 && w->range < 2 && range == 0 && type == 0 && pen > 3) {
        int32_t l = rollPenetration(weapon, range, type);
        if (l <= pen / 2 + 1) {
            l += 1;
            int16_t d = randomBelow(99);
            if (d > 20) {
                int16_t e = randomOneTo(clampI16(pen / 2));
                l += e;
            }
        }
        return clampI16(l);
    }
    // Direct fire at 1 to 5 hexes ignores range loss. A raw 10 ends as 4, 5 or 7 on draws from 90,
    // 70 and 50 up, and stays 10 below 50.
    if (w->kind == 11 && type == 0 && wh > 1 && pen > 3 && range >= 1 && range <= 5 && !gIndirectFireActive) {
        int16_t a = randomBelow(clampI16(wh + 1));
        int32_t l = pen + a;
        int16_t d = randomOneTo(100);
        if (d >= 90)
            l = mulf(l, 0.4);
        else if (d >= 70)
            l = mulf(l, 0.5);
        else if (d >= 50)
            l = mulf(l, 0.75);
        return clampI16(l < 1 ? 1 : l);
    }
    return rollPenetration(weapon, range, type);
}

void resolveShot(int16_t f, int16_t s, int16_t t) {
    const WeaponRec* wp = slotWeapon(f, s);
    if (f < 0 || f >= tqz::kMaxUnits || t < 0 || t >= tqz::kMaxUnits || !wp || gUnit[t].reinforceTurn != 0) {
        fireMsgClear();
        fireMsgAt(16, 16, "BAD TARGET");
        fireUpdate();
        fireInkReset();
        return;
    }
    UnitRec& fr = gUnit[f];
    UnitRec& tr = gUnit[t];
    const int16_t weapon = fr.weaponSlot[s];
    // Air units with ddState 0 go to the armour rules before a round is spent or a shot counted
    // here.
    if (tr.airUnit && tr.ddState == 0) {
        resolveArmourShot(f, s, t);
        return;
    }
    int16_t ammo = chooseAmmoType(f, s, t, nullptr, -1);
    // Anything but HE or HEAT is refused against non-vehicles and fixed-wing classes; returning
    // here keeps the round unspent.
    if (ammo != kAmmoHE && ammo != kAmmoHEAT && (!tr.isVehicle || isFixedWingClass(tr.unitClass))) return;
    gShotAmmo = ammo == kAmmoNone ? static_cast<int16_t>(kAmmoAP) : ammo;
    // While gRoundSpent stays set further calls cost nothing, so one action against several
    // targets is charged once.
    if (!gUnlimitedAmmo && !gRoundSpent) {
        spendRound(f, s, ammo);
        gRoundSpent = 1;
    }
    countShotsFired(f, s, 1, 1);
    if (tr.suppression == 0) addSuppression(t, 1);
    awardShotExperience(f);

    const int k = wp->kind;
    int32_t w = wp->warheadSize;
    // The column's own kill byte; `kill` is the working value the firer and weapon raise below.
    const int32_t killByte = weaponKillByte(*wp, ammo);
    int32_t kill = killByte;
    if ((fr.movementClass == kMoveAircraft && w > 3 && wp->range > 4) ||
        inList(k, {12, 13, 16, 17, 20, 21})) {
        fireSound(25);
        suppressReadyUnit(t, 2);
    }
    const bool rocket = inList(fr.unitClass, {137, 151, 236});
    if (rocket) {
        int16_t a = randomBelow(2);
        addSuppression(t, static_cast<int16_t>(a + 5));
        if (!tr.dugIn) {
            suppressReadyUnit(t, 3);
            int16_t b = randomBelow(2);
            suppressReadyUnit(t, static_cast<int16_t>(b + 5));
        }
    }
    // Rounds multiply the kill value for attack aircraft: 60 with 5 rounds would be 300 and is
    // capped to 250.
    if (isAttackAircraftClass(fr.unitClass) && fr.rounds[s][1] > 1) kill *= fr.rounds[s][1];
    if (kill > 250) kill = 250;

    gFireHooks.clearPaneRecorded(kPaneMessage, 14);
    gCurrentPane = kPaneMessage;
    if (wp->range < 2)
        fireMsgAt(8, 1, "using %.15s ::::::::::::::::::::::::::", wp->name);
    else
        fireMsgAt(8, 1, "firing %.15s :::::::::::::::::::::::::", wp->name);
    fireUpdate();
    pauseLong();

    bool bombing = false;
    // The aircraft steps one hex along its hull direction, and the range then counts as 0. This
    // must come before gFireActionCounted is set below, or it would not run.
    if (inList(fr.unitClass, {44, 62, 214, 223, 253}) && wp->range < 2 && !gFireActionCounted) {
        int16_t nx, ny;
        stepHex(gLoc[f].hullDirection, 1, gLoc[f].x, gLoc[f].y, &nx, &ny);
        fireMsgAt(2, 2, "BOMBING %.15s", tr.name);
        updateScreenForPane(kPaneMessage);
        placeMapObject(f, nx, ny);
        gFireHooks.keepCursorHexInView();
        fr.order = kOrderAreaFire;
        bombing = true;
    }
    bool firstShot = false;
    if (!gFireActionCounted) {
        if (fr.rangingCount < 255) fr.rangingCount += 1;
        countShotsFired(f, 4, 1, 1);
        gFireActionCounted = 1;
        gShotFired = 1;
        fr.firedFlag = 1;
        firstShot = true;
    }

    int32_t range = bombing ? 0 : hexRange(gLoc[f].x, gLoc[f].y, gLoc[t].x, gLoc[t].y);
    if (range >= tr.fireRange) tr.fireRange = static_cast<uint8_t>(range + 1 > 255 ? 255 : range + 1);
    // Short range makes a big warhead count for more, 6 becoming 9, and the raised w is used in
    // nearly all that follows.
    if (range <= 3 && w > 5) w = w * 3 / 2;

    int32_t chance = computeHitChance(f, weapon, t, static_cast<int16_t>(range), s);
    // A refusal stays a refusal: nothing below may turn it into a chance.
    if (chance < 0) return;

    if (k == 16) {
        chance += 50 - tr.ew * 3 + fr.ew * 2;
        if (fr.unitClass == 214) chance += fr.experience / 8;
    } else if (k == 13 || k == 17 || k == 20 || k == 21) {
        chance += 30;
        if (k == 17) {
            if (gScenario.year >= 80) chance += 20;
            if (gScenario.year >= 100) chance += 10;
        }
    }
    if (k == 18) {
        if (range < 2 || gIndirectFireActive) {
            chance += 50;
            if (chance > 90) chance = 90;
            kill = mulf(kill, 1.5);
        }
        int16_t a = randomBelow(10);
        addSuppression(t, static_cast<int16_t>(a + 15));
    } else if (k == 8 || k == 9 || gMineletMode) {
        if (range < 2 || gMineletMode) {
            kill = mulf(kill, 1.3);
            chance += 30;
        }
        int16_t a = randomBelow(12);
        addSuppression(t, static_cast<int16_t>(a + 8));
    }
    if (rocket) {
        if (tr.dugIn) {
            chance += 5;
            int16_t a = randomBelow(4);
            addSuppression(t, static_cast<int16_t>(a + w / 4 + 4));
            kill = mulf(kill, 1.25);
        } else {
            // The cap of 250 came earlier, so kill can pass it here: 250 becomes 625.
            kill = mulf(kill, 2.5);
            chance += 20;
            int16_t a = randomBelow(6);
            addSuppression(t, static_cast<int16_t>(a + w / 2 + 8));
        }
    }
    if (chance > 90) chance = 90;

    bool panic = false;
    if (range < 2) {
        // Morale and experience of 60 each give 120, and nerve beats that on 80 of 201 draws,
        // about 40 percent. The limit of 195 leaves even the best firer a small risk of panic.
        // Only a ready target outside class 0 can cause it.
        int32_t v = fr.morale + fr.experience;
        if (fr.status != kStatusReady) v = mulf(v, 0.75);
        if (v > 195) v = 195;
        int16_t nerve = randomBelow(201);
        if (v < nerve && tr.status == kStatusReady && tr.unitClass != 0) {
            panic = true;
            int16_t a = randomBelow(2);
            addSuppression(f, static_cast<int16_t>(a + 1));
            countShotsFired(f, 4, 1, 0);
            int16_t stop = randomOneTo(4);
            if (stop == 1) gStopFiring = 1;
        }
    }
    const bool firerMoved = fr.hexesMoved > 0;
    const bool firerHidden = gLoc[f].hidden != 0;
    if (range <= 1) {
        int16_t e = randomBelow(100);
        if (e < fr.experience && !panic) {
            if (fr.status != kStatusReady) {
                int16_t a = randomBelow(3);
                chance += a + 5;
            } else {
                int16_t a = randomBelow(5);
                int16_t b = randomBelow(static_cast<int16_t>(w));
                chance += a + b + 15;
            }
            if (range == 0) chance += 10;
            if (firerMoved) chance -= 10;
        }
    } else if (range <= 3) {
        int16_t e = randomBelow(100);
        if (e < fr.experience && !panic) {
            int16_t a = randomBelow(2);
            chance += a + 1;
            if (k == 1 && wp->range > 1) chance += (range < 3 && wp->range < 5 && killByte > 2) ? 4 : 2;
        }
    }
    const int tfam = gClassFamily[tr.unitClass];
    if ((tfam == kFamilyInfantry || tfam == kFamilySupport) && tr.hexesMoved > 0) {
        chance += tr.hexesMoved;
        if (range <= 7) chance += 1;
    }
    if ((tr.isVehicle || inList(tr.unitClass, {0, 3, 49, 109, 150, 182, 187, 188})) && range <= 6 &&
        fr.status == kStatusReady)
        chance += tr.size + 1;
    if (fr.status == kStatusReady && !firerMoved && range <= 9 && !panic) {
        chance += 1;
        if (firerHidden) {
            int16_t a = randomOneTo(3);
            chance += a + 2;
        }
    }
    // A hidden firer that has not moved gains 25 to 30 here, on top of the 3 to 5 it already got
    // above if it was ready, and its kill value rises too.
    if (range <= 3 && !firerMoved && firerHidden && !panic) {
        int16_t a = randomBelow(6);
        chance += a + 25;
        int16_t b = randomOneTo(3);
        int16_t c = randomBelow(static_cast<int16_t>(w));
        kill += b + c;
    }
    // Example with w at 6 after 3 hexes moved: the range must be under 19. Then 6 in 10 and 3 in
    // 10 must both pass, about 18 percent, for 6, 12 or 18 more kill.
    if (range < w * 2 - fr.hexesMoved + 10 && w > 3 && !tr.airUnit && !panic) {
        int16_t a = randomBelow(10);
        if (a < w) {
            int16_t b = randomBelow(10);
            if (b < fr.hexesMoved) {
                int16_t c = randomOneTo(3);
                kill += c * w;
                int16_t d = randomBelow(6);
                addSuppression(t, static_cast<int16_t>(d + w + 4));
            }
        }
    }
    if (panic && range <= 1) {
        chance /= 2;
        if (chance < 5) chance = 5;
    }
    if ((fr.dugIn || tr.unitClass == 0) && !panic && fr.status == kStatusReady && !tr.airUnit) {
        int16_t a = randomOneTo(4);
        int16_t b = randomBelow(2);
        chance += a + b;
    }
    if (tr.dugIn && (tfam == kFamilyInfantry || tfam == kFamilySupport) && range > 3 &&
        !inList(fr.unitClass, {4, 45, 143, 144, 147, 149, 164, 176, 177, 193, 194, 235, 242, 249, 254}))
        chance = mulf(chance, 0.6);
    if (fr.status != kStatusReady) chance = mulf(chance, 0.8);
    if (chance < 1) chance = 1;
    if (chance > 99) chance = 99;

    if (panic)
        fireMsgAt(320, 1, "Hit Chance %d%% * - Firer Panicked ", static_cast<int>(chance));
    else
        fireMsgAt(320, 1, "Hit Chance %d%% * ", static_cast<int>(chance));
    fireUpdate();

    // Against fire control of 100 or more this kind attacks only the radar and returns, so no
    // soft-target hit or blast follows. A skilled target may shut down first, which cuts the
    // chance to 1.
    if (k == 16 && tr.fireControl >= 100) {
        int16_t a = randomBelow(120);
        if (a < tr.experience) {
            int16_t b = randomBelow(fr.ew);
            if (b < tr.ew) {
                chance = 1;
                tr.shotsFired = 9;
                fireMsgClear();
                fireMsgAt(16, 16, "%.15s RADAR shuts down", tr.name);
                fireUpdate();
                fireInkReset();
                fireWait(1000);
            }
        }
        int16_t c = randomBelow(100);
        if (c < chance && tr.fireControl >= 100) {
            tr.fireControl = 0;
            if (!gLoc[t].hidden) {
                fireMsgAt(12, 14, "Radar Knocked Out");
                fireUpdate();
                fireWait(250);
                fireSound(22);
                fireWait(1000);
            }
        }
        fireInkReset();
        return;
    }

    gLastShotRange = static_cast<int16_t>((fr.unitClass == 44 || fr.unitClass == 223) ? 99 : range);
    int32_t rolls = 1;
    if (k == 1 && s == 0 && !tr.airUnit) {
        // Ten men at range 2 get 6 rolls, at range 3 get 3, and at range 5 get 1; a passed
        // experience test adds one.
        rolls = static_cast<int32_t>(fr.men * 0.6);
        if (range > 2) rolls -= range;
        if (range > 6) rolls -= 1;
        if (rolls < 1) rolls = 1;
        int16_t e = randomBelow(100);
        if (e < fr.experience) rolls += 1;
    }
    int32_t hits = 0, points = 0;
    for (int32_t i = 0; i < rolls; ++i) {
        int16_t r = randomBelow(100);
        if (r <= chance) {
            ++hits;
            points += 2;
        } else if (r <= chance + 20) {
            // Near misses still score toward suppression: at chance 40, rolls of 41 to 45 give 2
            // points and 46 to 60 give 1.
            points += r <= chance + 5 ? 2 : 1;
            if (k == 4 || ((k == 2 || k == 3 || k == 5) && wp->warheadSize == 1)) points += 1;
        }
    }
    int16_t ix = gLoc[t].x, iy = gLoc[t].y;
    bool onHexOnly = false;
    if (hits == 0) {
        int32_t a = weaponAccuracyAtRange(weapon, static_cast<int16_t>(range));
        if (a < 0) a = 0;
        int16_t d = randomBelow(250);
        // A full miss beyond 4 hexes may land elsewhere: accuracy 50 scatters on 51 to 249, about
        // 80 percent. From here ix, iy is the impact hex for smoke, shell and blast.
        if (a < d && range > 4) {
            int16_t sx, sy;
            scatterHex(1, ix, iy, &sx, &sy);
            ix = sx;
            iy = sy;
            onHexOnly = true;
        }
    }
    const int16_t code = impactAnimationCode(k, w);
    if (!gMineletMode && (firstShot || gPref[PREF_ANIM_LEVEL] > 0)) {
        if (!onHexOnly) {
            gFireHooks.animateShot(static_cast<int16_t>(-f), static_cast<int16_t>(-t), 0, 0, hits > 0 ? 1 : 0,
                                   code, weapon);
        } else {
            int16_t ox = gLoc[f].x, oy = gLoc[f].y;
            offMapShotOrigin(f, &ox, &oy);
            gFireHooks.animateShot(ox, oy, ix, iy, 1, code, weapon);
        }
    }
    bool smoke = w > 3;
    if (!smoke) {
        int16_t d = randomBelow(3);
        smoke = d == 1;
    }
    if (smoke) addSmokeToHex(ix, iy, static_cast<int16_t>(w));
    if (ammo == kAmmoHE)
        impactShellOnHex(ix, iy, weapon, (fr.order == kOrderCluster || fr.order == kOrderBombard) ? 1 : 0);
    if (isSoftTarget(t) && points > 0) {
        addSuppression(t, 1);
        int16_t a = randomBelow(2);
        suppressReadyUnit(t, static_cast<int16_t>(a + points));
        if (firerHidden) {
            int16_t b = randomBelow(2);
            suppressReadyUnit(t, static_cast<int16_t>(b + 1));
        }
    }
    if (firerHidden) {
        if (range <= 2) {
            int16_t a = randomBelow(2);
            suppressReadyUnit(t, static_cast<int16_t>(a + 1));
        }
        int16_t b = randomBelow(2);
        suppressReadyUnit(t, static_cast<int16_t>(b + 1));
    }
    chance = hits * 100;
    gLastShotRange = static_cast<int16_t>(range);
    if (fr.unitClass == 44 || fr.unitClass == 223) {
        int16_t a = randomOneTo(6);
        suppressReadyUnit(t, static_cast<int16_t>(a + 2));
        gLastShotRange = 99;
    }
    // Kind 15 stops here: it has suppressed the target but causes no soft-target hit or blast.
    if (k == 15) return;
    if (hits > 0) {
        addSuppression(t, static_cast<int16_t>(hits + 2));
        applySoftTargetHit(t, clampI16(kill), clampI16(w), clampI16(hits * 100), f);
        awardHitExperience(f);
    }
    if (tr.men == 0 && fr.suppression > 1) addSuppression(f, -1);
    // On a miss kOrderAreaFire takes the place of the target number, as no unit was struck
    // directly. The blast still goes off in the impact hex.
    applyBlastToHex(ix, iy, (onHexOnly || hits == 0) ? static_cast<int16_t>(kOrderAreaFire) : t, f, weapon,
                    ammo);
}
