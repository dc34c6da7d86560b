/*
 * Resolves a shot or nearby burst that has struck a unit: where it lands, whether it gets through
 * the armour, and what it does to men, weapons, movement and morale. One long routine runs this as
 * a chain of early exits, from special targets through reactive cells, armour against penetration
 * and soft vehicles to damage by location. Results are written straight into the shared unit and
 * location tables, and the small helpers here work on the same records. Messages, sounds and waits
 * are mostly limited to targets that are not hidden, while the rules behind them run either way. A
 * crew that may escape is rolled for before its vehicle is handed to destroyUnit.
 */
#include "rules/armour.h"
#include "rules/rule_math.h"

#include "rules/destroy.h"
#include "rules/fire_msg.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/hooks_fire.h"
#include "rules/losses.h"
#include "rules/morale.h"
#include "rules/shot.h"
#include "rules/transport.h"
#include "rules/unit_icons.h"
#include "rules/weapon_choice.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

namespace {

constexpr const char* kLongNames[8] = {"FRONT HULL",  "SIDE HULL",   "REAR HULL", "FRONT TURRET",
                                       "SIDE TURRET", "REAR TURRET", "TOP",       "NON-PENETRATING"};
constexpr const char* kShortNames[8] = {"FRONT", "SIDE", "REAR", "FRONT",
                                        "SIDE",  "REAR", "TOP",  "NON-PENETRATING"};
constexpr const char* kAmmoNames[4] = {"HE", "AP", "SABOT", "HEAT"};

// Location and armour aspect by part (hull, turret, top) and aspect 0..4.
constexpr int16_t kHitLocation[3][5] = {{0, 1, 2, 1, 6}, {3, 4, 5, 4, 6}, {6, 6, 6, 6, 6}};
// Aspects 1 and 3 share one location name but read separate armour columns, so the two sides can
// differ in thickness. Hull aspect 3 gives location 1 and column 2, while aspect 2 gives location
// 2 and column 3. The two tables must be changed together.
constexpr int16_t kHitArmour[3][5] = {{0, 1, 3, 2, 8}, {4, 5, 7, 6, 8}, {8, 8, 8, 8, 8}};

// A unit standing off the map counts as height 0, which also keeps the block table from being
// indexed with bad coordinates.
int16_t heightOf(int16_t u) {
    int16_t x = gLoc[u].x, y = gLoc[u].y;
    if (x < 0 || y < 0 || x >= tqz::kMapCols || y >= tqz::kMapRows) return 0;
    return gBlock[hexIndex(x, y)].height;
}

// The tally is a single byte, so the sum is made in int and held to 0..255. A tally of 250 plus 10
// stays at 255 instead of wrapping to 4.
void addTally(uint8_t& tally, int n) {
    int v = tally + n;
    tally = static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
}

// Compares the whole flag word, so a hex that has water together with any other terrain flag does
// not count.
bool waterOnly(int16_t u) {
    return hexFlags(gLoc[u].x, gLoc[u].y) == kTerWater;
}

void cursorToUnit(int16_t u) {
    gFireHooks.setCursorHex(gLoc[u].x, gLoc[u].y);
}

// Shows one line on a cleared message area and holds it for waitMs; zero or less skips the wait.
// The text goes through "%s", so a percent sign in it is not read as a format.
void lineAfterClear(int x, int y, int32_t waitMs, const char* text) {
    fireMsgClear();
    fireMsgAt(x, y, "%s", text);
    fireUpdate();
    fireInkReset();
    if (waitMs > 0) fireWait(waitMs);
    fireMsgShow();
}

// One reactive cell less; the last advanced cell leaves no byte value behind.
void spendCell(uint8_t& v) {
    if (v == 0) return;
    v = static_cast<uint8_t>(v - 1);
    // Values above 10 mean advanced cells, stored as the count plus 10. Spending the last one
    // takes 11 to 10, which would then read as ten ordinary cells, so it becomes 0.
    if (v == 10) v = 0;
}

// The number in brackets is the running figure handed in by the caller, which is the unit's loss
// points and not its casualty tally.
void casualtyLine(int16_t n, int16_t tally) {
    if (n == 1)
        fireMsgAt(300, 24, " %d CASUALTY  (%d)    ", n, tally);
    else
        fireMsgAt(300, 24, " %d men are CASUALTIES  (%d)   ", n, tally);
    fireMsgShow();
}

// Callers run this before destroyUnit, so the name is read from the record as it stood before the
// loss.
void announceDestroyed(int16_t T, bool visible) {
    if (!visible) return;
    gFireHooks.keepCursorHexInView();
    fireMsgAt(18, 14, "%.15s DESTROYED ", gUnit[T].name);
    fireMsgShow();
}

// Marks the slot as out of action and empties both of its round counts.
void knockOutWeapon(UnitRec& t, int slot) {
    t.weaponOff[slot] = 1;
    t.rounds[slot][0] = 0;
    t.rounds[slot][1] = 0;
}

// Clears land and water movement together. Later hits test these fields to see whether there is
// still any movement to lose.
void immobilise(int16_t T) {
    UnitRec& t = gUnit[T];
    t.moveAllowance = 0;
    t.swimSpeed = 0;
}

} // namespace

// Turret and hull share the same short names, so only the long form tells them apart. A location
// outside 0..7 gives an empty string.
const char* hitLocationName(int16_t location, bool longForm) {
    if (location < 0 || location > 7) return "";
    return longForm ? kLongNames[location] : kShortNames[location];
}

void ignoreHitEvent() {}

// The tests run in order of precedence. Being dug in wins outright, then having moved or being an
// air unit rules the advantage out, then stone buildings or rough ground grant it. Only after that
// is height compared, so the firer index matters for that last step alone.
int16_t hasHeightAdvantage(int16_t T, int16_t F) {
    if (T < 0 || T >= tqz::kMaxUnits) return 0;
    const UnitRec& t = gUnit[T];
    if (t.dugIn) return 1;
    if (t.hexesMoved > 0 || t.airUnit) return 0;
    if (hexFlags(gLoc[T].x, gLoc[T].y) & (kTerStoneBuilding | kTerRough)) return 1;
    if (F < 0 || F >= tqz::kMaxUnits) return 0;
    // The target must stand at least two levels higher: 5 against 3 counts, 4 against 3 does not.
    return heightOf(T) > heightOf(F) + 1 ? 1 : 0;
}

// Rolls how many of a crew get out, then unloads passengers and crew. It does nothing for units
// that are not vehicles or guns, are off the map or on its border, stand in water, or have no men
// left.
void rollCrewBailOut(int16_t V, int16_t warhead) {
    if (V < 0 || V >= gUnitCount) return;
    UnitRec& v = gUnit[V];
    const int16_t x = gLoc[V].x, y = gLoc[V].y;
    if (!v.vehicleOrGun || x < 0 || fireOffMapOrBorder(x, y) || (hexFlags(x, y) & kTerWater) || v.men == 0)
        return;
    int16_t r = randomBelow(20);
    const int32_t m = v.men < 1 ? 1 : v.men;
    const int32_t s = v.survivability;
    int32_t out = m;
    int16_t chance = 20;
    // Integer division makes warheads below 10 count for nothing here. With survivability 5 and
    // warhead 25 the limit is 5 - 4 = 1, so a roll of 2 or more puts the crew in trouble;
    // otherwise all of them get out.
    if (s - (warhead / 10) * 2 < r) {
        bool good = s > 3;
        if (!good) {
            int16_t g = randomBelow(150);
            good = g < v.experience;
        }
        out = 0;
        chance = 60;
        // High survivability or a good experience roll earns a second chance, and even that may
        // leave anything from nobody to the full crew.
        if (good) {
            int16_t g2 = randomBelow(10);
            if (g2 < s + 2) {
                int16_t n = randomBelow(static_cast<int16_t>(m + 1));
                out = n;
                chance = 40;
            }
        }
    }
    // Only crews with experience above 50 can gain this last single survivor; at 70 a roll below
    // 20 does it.
    if (out == 0) {
        int16_t lucky = randomBelow(100);
        if (lucky < v.experience - 50) out = 1;
    }
    // With no survivor the function stops here, leaving men and passengers as they were.
    if (out == 0) return;
    v.men = static_cast<uint8_t>(out);
    if (out != m) addTally(v.casualtyTally, m - out);
    unloadPassengers(V, 0, chance, 20, -1);
    bailOutCrew(V, 1, 99);
}

// Applies one hit to unit T. F may be negative for a hit without a firer, so every use of f has to
// be guarded by haveFirer. A range of 99 is not a distance but marks a blast.
void resolveArmourHit(int16_t T, int16_t W, int16_t range, int16_t ammo, int16_t F, int16_t hitRoll) {
    if (T < 0 || T > 999 || F > 999) return;
    const WeaponRec* wp = fireWeapon(W);
    if (!wp || ammo < 0 || ammo > 3) return;
    UnitRec& t = gUnit[T];
    const bool haveFirer = F >= 0;
    const UnitRec* f = haveFirer ? &gUnit[F] : nullptr;
    // Kept as a local because incendiary hits replace it further down, and every later damage roll
    // uses the new value.
    int32_t warhead = gMineletMode ? 6 : wp->warheadSize;
    const int kind = wp->kind;
    const bool blast = range == 99;
    const bool visible = !gLoc[T].hidden;

    // Hitting something already destroyed only writes off men still on its record; nothing else is
    // rolled.
    if (t.status >= kStatusDestroyed) {
        addTally(t.casualtyTally, t.men);
        t.men = 0;
        return;
    }
    if (blast) {
        // A blast does not affect fixed-wing aircraft, and helicopters go on to the later steps
        // only on a roll of 33 or less.
        if (isFixedWingClass(t.unitClass)) return;
        if (isHelicopterClass(t.unitClass)) {
            int16_t r = randomOneTo(100);
            if (r > 33) return;
        }
    }
    if (kind == 15) return;
    // This state has its own rule and never reaches the armour steps: the unit either sinks or is
    // unharmed. With warhead 6 it sinks on a roll above 60. A blast must first pass a roll of 25
    // or less.
    if (t.unitClass == 134 && t.ddState == 4) {
        if (blast) {
            int16_t r = randomOneTo(100);
            if (r > 25) return;
        }
        int16_t r = randomOneTo(100);
        if (r > 66 - warhead) {
            if (visible) {
                fireSound(4);
                fireSound(4);
                removeMapObject(T);
                gFireHooks.keepCursorHexInView();
                fireMsgClear();
                fireMsgAt(18, 14, "%.15s sunk!", t.name);
                fireUpdate();
                fireInkReset();
                fireWait(1000);
                fireMsgShow();
            } else {
                removeMapObject(T);
            }
            destroyUnit(T, 1, F);
            spreadLossSuppression(T);
        }
        return;
    }

    // Shock of the hit.
    int16_t s = 1;
    // Fire from a hidden unit shocks a ready target harder, by 1 to 3 points. Small warheads
    // beyond range 1 are held to 2.
    if (haveFirer && gLoc[F].hidden && t.status == kStatusReady) {
        int16_t r = randomBelow(3);
        s = static_cast<int16_t>(r + 1);
        if (s == 3 && warhead < 3 && range > 1) s = 2;
    }
    // A target already shaken ignores small warheads beyond range 1. Blasts add no suppression at
    // this point; their share comes later.
    if (t.status != kStatusReady && range > 1 && warhead < 4) s = 0;
    if (!blast && s > 0) addSuppression(T, s);

    const bool incendiary = kind == 8 || kind == 9 || kind == 18;
    bool noEffect = false;
    if (incendiary) {
        int16_t r = randomBelow(100);
        // A fizzled incendiary skips the whole armour block and goes to the "No Effect" report. A
        // moving target has the better chance of this, 33 against 25, except against kind 18.
        noEffect = r < ((t.hexesMoved == 0 || kind == 18) ? 25 : 33);
    }

    int32_t armour = 0;
    int32_t pen = 0;
    int16_t location = 0;
    int16_t angle = 0;
    bool converted = false;
    bool submunition = false;
    if (!noEffect) {
        int16_t close = randomBelow(3);
        // A very close shot can unnerve a ready crew. Existing suppression counts five times in
        // the test, so morale 80 with suppression 6 fails once the roll passes 50.
        if (gLastShotRange < close + 1 && t.status == kStatusReady) {
            int16_t nerve = randomBelow(125);
            if (t.morale < nerve + 5 * t.suppression) {
                int16_t add = randomBelow(static_cast<int16_t>(warhead));
                suppressReadyUnit(T, static_cast<int16_t>(add + 6));
            }
        }
        int16_t part = 0;
        // The call also sets part through its argument, and the reroll loop below depends on that.
        int16_t aspect = chooseHitAspect(T, F, part, blast ? 1 : 0);
        angle = aspectAngleToUnit(T, F, aspect, part);
        // A target in cover or dug in shows only its turret to a flat shot.
        if (haveFirer && t.unitClass != 0 && !isMortarClass(f->unitClass) && range > 1 &&
            range * 2 < wp->range && part == 0) {
            const uint32_t tf = hexFlags(gLoc[T].x, gLoc[T].y);
            if (t.dugIn ||
                (t.hexesMoved == 0 &&
                 (tf & (kTerTrees | kTerStoneBuilding | kTerWoodBuilding | kTerStream | kTerRough))) ||
                heightOf(T) > heightOf(F) + 1) {
                // Rerolls until something other than the hull comes up, so aspect and angle belong
                // to the same roll. The count of 100 bounds the loop, after which the turret is
                // forced with the last aspect.
                for (int tries = 0; part == 0 && tries < 100; ++tries) {
                    aspect = chooseHitAspect(T, F, part, blast ? 1 : 0);
                    angle = aspectAngleToUnit(T, F, aspect, part);
                }
                if (part == 0) part = 1;
            }
        }
        // Ammunition is switched before the armour column and penetration are looked up, so both
        // follow the HEAT figures.
        if (ammo == kAmmoAP && wp->apPen == 222) {
            ammo = kAmmoHEAT;
            converted = true;
        } else if (ammo == kAmmoHE && kind == 12 && wp->heatPen != 0 && wp->heatPen >= wp->hePen &&
                   !t.airUnit) {
            ammo = kAmmoHEAT;
            converted = true;
        }
        // Submunitions are checked against the HEAT armour column, though penetration is still
        // rolled with the ammo they came with.
        submunition = blast && (ammo == kAmmoAP || kind == 14);
        // Out-of-range results fall back to the top, whose entries exist in both tables, so
        // neither lookup can run past its end.
        if (aspect < 0 || aspect > 4) aspect = 4;
        if (part < 0 || part > 2) part = 2;
        location = kHitLocation[part][aspect];
        int16_t armourAspect = kHitArmour[part][aspect];

        // Hull hits on a mobile target may strike the running gear instead, which is location 7. A
        // direct HE round with warhead 4 has base 10, giving 15 in 100 at front or rear and 30 in
        // 100 at the side.
        if (part == 0 && t.moveAllowance > 0) {
            int32_t base = 0;
            if (submunition)
                base = 1;
            else if (ammo == kAmmoHE && warhead > 2)
                base = blast ? 5 : 10;
            if (kind == 20) base -= 15;
            if (location == 0 || location == 2) {
                int16_t r = randomBelow(100);
                if (r < base + 5) location = 7;
            } else if (location == 1) {
                int16_t r = randomBelow(100);
                if (r < base + 20) location = 7;
            }
        }
        if (blast && t.status == kStatusReady) suppressReadyUnit(T, 1);

        if (location < 7) {
            // Kind 20 is moved to the top on two rolls in three. Location and armour column must
            // change together, or the report and the thickness would disagree.
            if (kind == 20 && location != 6) {
                int16_t r = randomOneTo(3);
                if (r > 1) {
                    location = 6;
                    armourAspect = 8;
                }
            } else if ((kind == 14 || kind == 15) && location != 6) {
                int16_t r = randomOneTo(99);
                if (r >= 80) {
                    location = 6;
                    armourAspect = 8;
                }
            }
            // Armour is read only for located hits; a running gear hit leaves it at its starting
            // 0.
            armour = t.armour[armourAspect][submunition ? static_cast<int16_t>(kAmmoHEAT) : ammo];

            // Reactive armour.
            uint8_t& cells = t.reactiveArmour[armourAspect];
            const int32_t v = cells;
            const int32_t adv = v > 10 ? v - 10 : 0;
            const int32_t level = v > 10 ? adv : v;
            if (level > 0 && warhead > 1) {
                // The cell is used up whether or not it stops the round. Warheads of 1 or less do
                // not set it off.
                spendCell(cells);
                suppressReadyUnit(T, 10);
                if (ammo == kAmmoHEAT || submunition) {
                    bool second = false;
                    if (warhead > 3) {
                        int16_t r = randomBelow(99);
                        second = r > 80;
                    }
                    if (!second && submunition) {
                        int16_t r = randomBelow(30);
                        second = r > 15;
                    }
                    // A heavy warhead or a submunition can set off a second cell, but the odds
                    // below still use the count from before the hit.
                    if (second && cells > 0) {
                        spendCell(cells);
                        suppressReadyUnit(T, 14);
                    }
                    bool beaten = false;
                    // Kinds 20 and 21 can defeat the cells outright. The first roll succeeds one
                    // time in two against advanced cells and one in three against ordinary ones,
                    // and a second roll follows if it fails.
                    if (kind == 20 || kind == 21) {
                        int16_t r = randomOneTo(adv > 0 ? 2 : 3);
                        beaten = r == 2;
                        if (!beaten) {
                            int16_t r2 = randomBelow(static_cast<int16_t>(warhead + 99));
                            beaten = r2 > 75;
                        }
                    }
                    if (beaten) {
                        if (visible)
                            lineAfterClear(16, 16, 1000,
                                           adv > 0 ? "Advanced warhead DEFEATS Advanced ERA cell"
                                                   : "Advanced warhead DEFEATS ERA cell");
                    } else {
                        // Odds out of 16 that the cell stops the warhead. Three advanced cells
                        // against an ordinary kind with warhead 5 give 3 + 1 + 1 = 5, so rolls 0
                        // to 4 end the hit.
                        int32_t c = level;
                        if (adv > 0 && kind != 20 && kind != 21) c += 1;
                        if (warhead < 6 && kind != 21) c += 1;
                        int16_t r = randomBelow(16);
                        if (r < c) {
                            if (visible)
                                lineAfterClear(16, 16, 1000,
                                               adv > 0 ? "Advanced ERA CELL defeats HEAT warhead"
                                                       : "REACTIVE CELL defeats HEAT warhead");
                            return;
                        }
                    }
                } else {
                    // Against other rounds only advanced cells help, since adv is 0 for ordinary
                    // ones. Three cells against warhead 5 stop the round on 3 rolls out of 40.
                    int16_t r = randomBelow(static_cast<int16_t>(4 * warhead + 20));
                    if (r < adv) {
                        if (visible) lineAfterClear(16, 16, 1000, "Advanced ERA CELL defeats penetrator");
                        return;
                    }
                }
            }
        }
        // Longer range raises the second roll, so the extra 15 for this class becomes likelier
        // with distance, but only on a hitRoll below 70.
        if (t.unitClass == 0) {
            int16_t a = randomBelow(10);
            int16_t b = randomBelow(static_cast<int16_t>(range + 2));
            if (a < b && hitRoll < 70) armour += 15;
        }
        // The angle is worked out in tenths and rounded back: a result of 127 becomes 13. HE
        // ignores the angle.
        if (ammo != kAmmoHE)
            armour = (effectiveArmourThickness(static_cast<int16_t>(armour * 10), angle) + 5) / 10;
        // The side's toughness preference is a percentage, and the division drops fractions: 13 at
        // 90 percent gives 11.
        armour = armour * gPref[t.side ? PREF_TANK_TOUGH1 : PREF_TANK_TOUGH0] / 100;
        // Incendiaries get a fixed penetration and a freshly rolled warhead, so their damage does
        // not depend on the weapon's own warhead size.
        if (incendiary) {
            pen = 999;
            int16_t r = randomBelow(6);
            warhead = r;
        } else if (range < 6 && haveFirer && f->airUnit && !isHelicopterClass(f->unitClass)) {
            pen = rollHitPenetration(W, range, ammo);
        } else {
            pen = rollPenetration(W, range, ammo);
        }
        if (visible) fireMsgClear();

        // A good gunner finds the weak spot.
        if (haveFirer) {
            int32_t e = f->experience > 95 ? 95 : f->experience;
            // A pen of 999 is shut out so that incendiaries get no bonus.
            if (hitRoll > 64 && range < 11 && pen > 0 && pen < 999 && visible && ammo != kAmmoHE) {
                int16_t r = randomBelow(100);
                if (r < e) {
                    int32_t extra = 1;
                    if (range < 6) {
                        int16_t a = randomBelow(120);
                        if (a < e) {
                            // Inside range 6 the bonus grows with penetration: pen 20 can add up
                            // to 1 + 9 + 1 = 11. From range 6 to 10 it is 1 or 3.
                            int16_t b = randomBelow(static_cast<int16_t>(pen / 2));
                            extra += b + 1;
                        }
                    } else {
                        int16_t a = randomBelow(120);
                        if (a < e) extra += 2;
                    }
                    if (range < 2) {
                        // At point-blank range one more point is possible, judged against pen
                        // before any bonus is added.
                        int16_t a = randomBelow(120);
                        if (a < e && pen < armour) extra += 1;
                    }
                    fireMsgAt(220, 24, "Shot hits target weak point for %d extra penetration", extra);
                    fireUpdate();
                    fireWait(1500);
                    fireMsgShow();
                    pen += extra;
                }
            }
        }

        if (visible) {
            setTableInk(0, 14);
            if (t.unitClass == 0 || gClassMovement[t.unitClass] > 3) {
                fireMsgAt(12, 4, "%.15s hit by %.15s", t.name, wp->name);
            } else {
                // Targets shown as plain get the short location name, and the penetration figures
                // move left to match the shorter line.
                const bool plain = !gClassArmoured[t.unitClass] || gLoc[T].frame2 == -1;
                if (location != 7) {
                    setTableInk(0, 11);
                    printTextAt(plain ? 240 : 280, 14, "Pen %d Arm %d @ %d degrees", static_cast<int>(pen),
                                static_cast<int>(armour), angle);
                }
                fireMsgAt(12, 4, "%s hit by %.15s", hitLocationName(location, !plain), wp->name);
            }
            if (converted)
                fireMsgCursor(" using HEAT ammo");
            else
                fireMsgCursor(" using %s ammo ", kAmmoNames[ammo]);
        }

        // Radar.
        bool radarHit = kind == 16;
        if (!radarHit && location == 6) {
            int16_t r = randomBelow(10);
            radarHit = r < warhead;
        }
        // Setting fireControl to 0 means the same radar cannot be lost twice.
        if (radarHit && t.fireControl >= 100) {
            t.fireControl = 0;
            t.lossPoints += 1;
            if (kind == 16) {
                // Kind 16 keeps less than half its penetration for the armour. The clamp keeps the
                // value within the int16_t argument.
                int16_t r = randomBelow(static_cast<int16_t>(pen > 32767 ? 32767 : pen));
                pen = r / 2;
            }
            // If the rest of the hit cannot get through, losing the radar is the whole result;
            // otherwise normal damage follows.
            if (pen < armour) {
                if (visible) {
                    fireMsgAt(12, 14, "Radar Knocked Out");
                    fireUpdate();
                    fireSound(22);
                    fireInkReset();
                    fireMsgShow();
                }
                return;
            }
        }

        // HE against a fortification kills men through the slits.
        if (t.unitClass == 0 && ammo == kAmmoHE && pen <= armour) {
            // Armour 30 gives a roll out of 170. Warhead 5 with pen 10 hurts the men below 10 + 60
            // = 70, and a separate roll above 95 does so regardless of thickness.
            int16_t r = randomBelow(static_cast<int16_t>(4 * armour + 50));
            bool hurt = r < 2 * warhead + 6 * pen;
            if (!hurt) {
                int16_t r2 = randomBelow(100);
                hurt = r2 > 95;
            }
            if (hurt) {
                // One man is lost, and up to two more by further rolls, each tried only if the one
                // before succeeded. The figure is then held to the men present, so the unsigned
                // count cannot wrap.
                int32_t n = 1;
                int16_t r3 = randomBelow(static_cast<int16_t>(4 * armour + 50));
                if (r3 < 2 * warhead) {
                    n = 2;
                    int16_t r4 = randomBelow(static_cast<int16_t>(4 * armour + 50));
                    if (r4 < 2 * warhead) n = 3;
                }
                if (n > t.men) n = t.men;
                t.men = static_cast<uint8_t>(t.men - n);
                t.lossPoints = static_cast<int16_t>(t.lossPoints + n);
                addTally(t.casualtyTally, n);
                if (t.ddState != 1) updateUnitIcon(T);
                if (visible) casualtyLine(static_cast<int16_t>(n), t.lossPoints);
                if (t.men == 0) {
                    spreadLossSuppression(T);
                    announceDestroyed(T, visible);
                    destroyUnit(T, 1, F);
                }
                return;
            }
        }
        // Turns a running gear hit on a helicopter into a hull hit, so it goes through the
        // penetration steps instead of the immobilising ones.
        if (isHelicopterClass(t.unitClass) && location == 7) location = 0;

        // Soft vehicles.
        if (t.isVehicle && isSoftTarget(T) && !t.airUnit) {
            int16_t r = randomBelow(50);
            if (r < 6 * warhead + 6 * pen + 26) {
                int32_t lost = 0;
                int16_t a = randomBelow(static_cast<int16_t>(50 - t.size));
                if (a < (6 * warhead > 33 ? 6 * warhead : 33) && location != 7) {
                    int16_t b = randomBelow(2);
                    // A full hit leaves at most one man alive; the other branch costs one man or
                    // none.
                    lost = t.men - b;
                } else {
                    int16_t b = randomBelow(99);
                    if (b < 3 * warhead + 60) lost = 1;
                }
                if (lost > t.men) lost = t.men;
                if (lost < 0) lost = 0;
                addSuppression(T, static_cast<int16_t>(7 * lost));
                addSuppression(T, 3);
                t.men = static_cast<uint8_t>(t.men - lost);
                t.lossPoints = static_cast<int16_t>(t.lossPoints + lost);
                addTally(t.casualtyTally, lost);
                if (lost > 0 && visible) casualtyLine(static_cast<int16_t>(lost), t.lossPoints);
                if (t.men == 0) {
                    spreadLossSuppression(T);
                    announceDestroyed(T, visible);
                    destroyUnit(T, 1, F);
                    placeEffectMarker(T, kMarkerBurning, 3);
                } else if (location == 7 && t.moveAllowance == 0 && t.swimSpeed == 0) {
                    addSuppression(T, 17);
                    // Relies on the order of the status values: anything up to pinned becomes
                    // pinned, while a crew in a worse state may bail out.
                    if (t.status <= kStatusPinned) {
                        t.status = kStatusPinned;
                    } else {
                        int16_t m = randomBelow(130);
                        if (m < t.morale) rollCrewBailOut(T, static_cast<int16_t>(warhead));
                    }
                } else if (location == 7) {
                    int16_t m = randomOneTo(3);
                    if (m == 1) {
                        immobilise(T);
                        addSuppression(T, 17);
                        if (t.status <= kStatusPinned)
                            t.status = kStatusPinned;
                        else
                            rollCrewBailOut(T, static_cast<int16_t>(warhead));
                        placeEffectMarker(T, kMarkerImmobilised, 0);
                        if (visible) {
                            gFireHooks.keepCursorHexInView();
                            fireMsgAt(18, 14, "%.15s IMMOBILISED", t.name);
                            fireMsgShow();
                        }
                    }
                }
            }
            suppressReadyUnit(T, static_cast<int16_t>(warhead + 3));
            return;
        }
        // Equal values are not "No Effect", yet the penetration block below needs pen above
        // armour. Armour 20 against pen 20 therefore skips the outright kill roll and goes on to
        // damage by location.
        if (armour > pen && location < 7) noEffect = true;
    }

    if (noEffect) {
        if (visible) {
            fireMsgAt(12, 14, "No Effect");
            fireUpdate();
            fireWait(500);
            fireMsgShow();
        }
        // A weak hit that fails can still pin a ready crew, on 3 rolls in 10, provided the
        // suppression just added left it ready.
        if (warhead < 2) {
            if (visible) fireSound(82);
            if (!blast && t.status == kStatusReady) {
                int16_t r = randomBelow(static_cast<int16_t>(warhead));
                suppressReadyUnit(T, static_cast<int16_t>(r + 1));
                if (t.status == kStatusReady) {
                    int16_t p = randomBelow(10);
                    if (p < 3) t.status = kStatusPinned;
                }
            }
        } else {
            if (visible) fireSound(81);
            int16_t r = randomBelow(5);
            suppressReadyUnit(T, static_cast<int16_t>(r + 1));
        }
        if (visible) fireMsgShow();
        return;
    }

    // The hit goes through, or strikes the running gear.
    if (visible) fireSound(22);
    // An abandoned vehicle is finished off by any hit that gets this far, with no further rolls.
    if (t.status == kStatusAbandoned) {
        gLoc[T].hidden = 0;
        destroyUnit(T, 1, F);
        return;
    }
    cursorToUnit(T);
    // Chance in 100 of losing each man: warhead 4 gives 78, and from warhead 6 the cap of 90
    // holds.
    int32_t crewKill = 7 * warhead + 50;
    if (crewKill > 90) crewKill = 90;
    if (location < 7 && armour < pen) {
        bool shaken = t.status == kStatusReady;
        if (!shaken) {
            int16_t r = randomBelow(99);
            shaken = r > t.morale;
        }
        if (shaken) {
            int16_t r = randomBelow(6);
            addSuppression(T, static_cast<int16_t>(r + warhead));
        }
        if (gClassMovement[t.unitClass] == kMoveBoat) {
            int16_t d = randomBelow(static_cast<int16_t>(warhead));
            // Earlier losses count towards sinking. Survivability 6 with 4 loss points sinks on a
            // roll of 2.
            if (t.survivability <= d + t.lossPoints) {
                if (visible) fireSound(4);
                removeMapObject(T);
                spreadLossSuppression(T);
                announceDestroyed(T, visible);
                destroyUnit(T, 1, F);
                return;
            }
            t.lossPoints = static_cast<int16_t>(t.lossPoints + d);
            // A boat that stays afloat risks its crew only at this small roll, in place of the
            // usual 50 and more.
            crewKill = d;
        } else {
            int16_t a = randomOneTo(6);
            // Survivability 4 is destroyed on a 5 or 6, and 6 or more cannot fail this roll. The
            // warhead roll below still can destroy it.
            bool killed = a >= t.survivability + 1;
            if (!killed) {
                int16_t b = randomBelow(15);
                killed = b < warhead;
            }
            if (killed) {
                if (visible) fireSound(4);
                int32_t lim = warhead + 80 > 95 ? 95 : warhead + 80;
                int16_t c = randomBelow(99);
                // The crew rolls to escape before the vehicle is destroyed, and a rare high roll
                // halves the warhead they face.
                rollCrewBailOut(T, static_cast<int16_t>(c > lim ? warhead / 2 : warhead));
                // In a hex that is only water no burning marker is placed; the object is taken off
                // the map.
                if (waterOnly(T))
                    removeMapObject(T);
                else
                    placeEffectMarker(T, kMarkerBurning, 3);
                spreadLossSuppression(T);
                announceDestroyed(T, visible);
                destroyUnit(T, 1, F);
                return;
            }
        }
    }
    if (location == 7) {
        // With warhead 5 four rolls in six pass here, and then 34 in 100 pass the next test, so
        // about 23 percent of such hits stop the vehicle. Dug-in and air units are exempt.
        int16_t r = randomBelow(static_cast<int16_t>(warhead + 1));
        bool nothing =
            r < 2 || t.moveAllowance == 0 || gClassMovement[t.unitClass] == kMoveBoat || waterOnly(T);
        if (!nothing) {
            int16_t r2 = randomBelow(100);
            nothing = r2 < 66 || t.dugIn || t.airUnit;
        }
        if (nothing) {
            if (visible) fireMsgAt(18, 14, "No Effect");
        } else {
            immobilise(T);
            t.lossPoints += 1;
            if (t.status <= kStatusPinned) {
                bool pin = true;
                if (warhead < 2) {
                    int16_t p = randomBelow(10);
                    pin = p < 3;
                }
                if (pin) t.status = kStatusPinned;
            } else {
                rollCrewBailOut(T, static_cast<int16_t>(warhead));
            }
            placeEffectMarker(T, kMarkerImmobilised, 0);
            if (visible) {
                gFireHooks.keepCursorHexInView();
                fireMsgAt(18, 14, "%.15s IMMOBILISED", t.name);
            }
        }
        if (visible) {
            fireUpdate();
            fireWait(333);
            fireMsgShow();
        }
        return;
    }

    // Damage by location.
    const bool canImmobilise =
        t.moveAllowance > 0 && gClassMovement[t.unitClass] != kMoveBoat && !waterOnly(T) && !t.airUnit;
    bool immobilised = false;
    if (canImmobilise && (location == 6 || location == 1 || location == 2)) {
        // Warhead 5 immobilises on 35 in 100 from the side and 40 from the rear or top. Hull front
        // and turret hits cannot do it.
        int32_t c = location == 1 ? 5 * warhead + 10 : 5 * warhead + 15;
        int16_t r = randomBelow(100);
        immobilised = r < c;
    }
    // Immobilising takes the place of weapon and crew losses; a hit does one or the other.
    if (immobilised) {
        immobilise(T);
        if (t.status <= kStatusPinned)
            t.status = kStatusPinned;
        else if (visible)
            fireSound(4);
        placeEffectMarker(T, kMarkerImmobilised, 0);
        t.lossPoints += 1;
        if (visible) {
            gFireHooks.keepCursorHexInView();
            fireMsgAt(18, 14, "%.15s IMMOBILISED", t.name);
            fireUpdate();
            fireMsgShow();
            fireWait(333);
        }
    } else {
        // Top and turret hits threaten weapon slots 0 and 1, hull hits slots 2 and 3. The floor
        // lifts weak warheads: a top hit with warhead 4 has 40, raised to 60. Side and rear hull
        // hits have no floor.
        int first = 2, chanceFactor = 15;
        int32_t floor = 0;
        if (location == 6) {
            first = 0;
            chanceFactor = 10;
            floor = 60;
        } else if (location == 0) {
            first = 2;
            floor = 60;
        } else if (location >= 3 && location <= 5) {
            first = 0;
            floor = 60;
        }
        for (int k = first; k < first + 2; ++k) {
            int32_t c = chanceFactor * warhead;
            if (c < floor) c = floor;
            int16_t r = randomBelow(100);
            if (r < c) {
                // If slot 0 was already out, hitting it again kills the whole remaining crew.
                if (k == 0 && t.weaponOff[0]) {
                    if (visible) fireSound(4);
                    addTally(t.casualtyTally, t.men);
                    t.men = 0;
                } else {
                    knockOutWeapon(t, k);
                }
            }
        }
        // Men are lost one by one until a roll spares one, which ends the loop. At 78 in 100 a
        // crew of four is wiped out about 37 percent of the time.
        while (t.men > 0) {
            int16_t r = randomBelow(100);
            if (r >= crewKill) break;
            int16_t s2 = 6;
            if (location == 1 || location == 2) {
                int16_t d = randomBelow(5);
                s2 = static_cast<int16_t>(d + 4);
            }
            t.men -= 1;
            t.lossPoints += 1;
            addTally(t.casualtyTally, 1);
            addSuppression(T, s2);
            countShotsFired(T, 4, 1, 0);
            if (visible) fireMsgCursor("*");
        }
    }
    // Every located hit counts once more, an immobilising one too.
    if (visible) fireMsgCursor("*");
    t.lossPoints += 1;
    // Also catches a unit that had no men when it was hit, so an empty vehicle is destroyed by any
    // hit reaching this point.
    if (t.men == 0) {
        if (visible) fireSound(4);
        if (waterOnly(T))
            removeMapObject(T);
        else
            placeEffectMarker(T, kMarkerKnockedOut, 0);
        announceDestroyed(T, visible);
        destroyUnit(T, 1, F);
        spreadLossSuppression(T);
    }
    if (visible) fireMsgShow();
}
