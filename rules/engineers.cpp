/*
 * Resolves what mines and wire do to a unit, and the work of a side's units at clearing mines,
 * wire and dragon's teeth. An obstacle is stored twice: as a gLoc object whose turretDirection
 * holds its strength, and as a per-hex flag in gMine, gMineDetect, gWire or gDragon. Code that
 * takes an obstacle away must update both, and calls pathTerrainChanged before it changes the
 * flag. The clearing functions filter units with mayWork, choose a hex with workHex and then draw
 * random numbers against a work value. A failed attempt at clearing mines can lead into
 * enterMinefield for the same unit.
 */
#include "rules/engineers.h"
#include "rules/rule_math.h"

#include <algorithm>

#include "rules/destroy.h"
#include "rules/fire_state.h"
#include "rules/hooks_move.h"
#include "rules/losses.h"
#include "rules/morale.h"
#include "rules/move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/transport.h"
#include "rules/unit_icons.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
// Tests the live count and the array capacity as well, so an index that passes can be used on
// gUnit. The -1 that stands for no unit fails.
bool validUnit(int u) {
    return u >= 0 && u < gUnitCount && u < tqz::kMaxUnits;
}
// The map in play may be smaller than the arrays, so both limits are tested; each upper limit is
// exclusive.
bool insideMap(int x, int y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && x < tqz::kMapCols && y < tqz::kMapRows;
}
// Returns the lowest matching index, with last included in the search. Kind 0 takes any object on
// the hex, kind 1 a strength up to 1000 and kind 2 a strength above it: an object of strength 1003
// is found by kind 2 and passed over by kind 1.
int32_t obstacleAt(int16_t x, int16_t y, int32_t first, int32_t last, int kind) {
    for (int32_t k = first; k <= last; ++k) {
        const LocRec& l = gLoc[k];
        if (l.x != x || l.y != y) continue;
        if (kind == 0) return k;
        if (kind == 1 && l.turretDirection <= 1000) return k;
        if (kind == 2 && l.turretDirection > 1000) return k;
    }
    return -1;
}
// Units of these classes get a fixed protection of 7 in enterMinefield, and their passengers
// suffer lighter losses.
bool isMinefieldPictureUnit(int cls) {
    return cls == 217 || cls == 219 || cls == 220 || cls == 237 || cls == 238 || cls == 239;
}
// Men lost to a mine or wire: the damage tally and the casualty tally take them too.
void takeCasualties(UnitRec& u, int n) {
    // men is unsigned, so n must not exceed it or the count would wrap round. Callers cap n with
    // std::min first.
    u.men = static_cast<uint8_t>(u.men - n);
    u.lossPoints = static_cast<int16_t>(u.lossPoints + n);
    // Stops at 255, the most the byte can hold.
    u.casualtyTally = static_cast<uint8_t>(std::min(255, u.casualtyTally + n));
}
// The classes that may work one hex ahead. The list below is the same without 36 and 37, which get
// work values of their own in clearMines.
const std::initializer_list<int> kForwardWorkers = {20, 36, 37, 140, 141, 145, 166, 170, 171, 174, 195, 250};
const std::initializer_list<int> kEngineerInfantry = {20, 140, 141, 145, 166, 170, 171, 174, 195, 250};

// The hex a unit works on: its own when the obstacle is there, else one step ahead for the units
// that may work forward. False when neither hex qualifies.
template <typename HasObstacle>
bool workHex(int16_t unit, bool mayWorkForward, bool mayWorkOwn, HasObstacle has, int16_t* wx, int16_t* wy) {
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    if (mayWorkOwn && has(x, y)) {
        *wx = x;
        *wy = y;
        return true;
    }
    if (!mayWorkForward) return false;
    int16_t fx, fy;
    stepHex(wrapDirection(gLoc[unit].hullDirection), 1, x, y, &fx, &fy);
    // The map test must come first, because the obstacle test may use the hex as an array index.
    // The outputs are written only when the function returns true.
    if (!insideMap(fx, fy) || !has(fx, fy)) return false;
    *wx = fx;
    *wy = fy;
    return true;
}

// Ownership is read from the map record, not from the unit's side. Carried units and units in a
// state worse than pinned do no work.
bool mayWork(int16_t unit, int16_t side) {
    const UnitRec& u = gUnit[unit];
    return u.inUse && gLoc[unit].owner == side && u.carriedBy == -1 &&
           insideMap(gLoc[unit].x, gLoc[unit].y) && u.status <= kStatusPinned;
}

// The three clearing functions call this only after some progress, so a failed attempt neither
// moves the view nor asks for fire on the hex.
void announceClearing(int16_t unit, int16_t x, int16_t y) {
    gMoveHooks.centreMapView(x, y);
    gMoveHooks.askComputerBombardOnHex(x, y, 75, gUnit[unit].side);
}
} // namespace

int32_t findMinefieldObject(int16_t x, int16_t y) {
    // Mines and wire share one range of objects and differ only in strength. The -1 is needed
    // because obstacleAt includes its last index.
    return obstacleAt(x, y, tqz::kLocObstacleBase, tqz::kLocOtherBase - 1, 1);
}
int32_t findWireObject(int16_t x, int16_t y) {
    return obstacleAt(x, y, tqz::kLocObstacleBase, tqz::kLocOtherBase - 1, 2);
}
int32_t findDragonTeethObject(int16_t x, int16_t y) {
    // Dragon's teeth have an index range of their own, so no strength test is needed.
    return obstacleAt(x, y, tqz::kLocDragonBase, tqz::kLocFoxholeBase - 1, 0);
}

// Draws against a risk built from the mines left and the way the unit moves. A roll above the risk
// gets the unit through; otherwise one mine goes off and hits men on foot, passengers or the
// vehicle in different ways.
void enterMinefield(int16_t x, int16_t y, int16_t unit) {
    if (gPref[PREF_MINES] == 0 || fireOffMapOrBorder(x, y) || !validUnit(unit) || !gUnit[unit].inUse) return;
    UnitRec& u = gUnit[unit];
    const int h = hexIndex(x, y);
    const int32_t obj = findMinefieldObject(x, y);
    // Without a minefield object, or with wire on the hex, the mine flags are stale. They are
    // cleared here so that flags and objects agree again.
    if (obj < 0 || gWire[h]) {
        pathTerrainChanged();
        gMine[h] = 0;
        gMineDetect[h] = 0;
        return;
    }
    gUndoUnit = -1;
    const bool known = gMineDetect[h] != 0;
    int mines = std::max<int>(0, gLoc[obj].turretDirection);
    // With 30 mines, 3 hexes moved and 10 men on an undetected field, the risk is 30 + 3 + 10 =
    // 43, so only rolls from 44 to 49 get through.
    int risk = mines + u.hexesMoved;
    if (!known && u.hexesMoved > 1) risk += u.men;
    const bool engineer = isEngineerClass(u.unitClass);
    // The division by 10 needs a detected field and a unit that has not moved. Engineers who miss
    // it still get the division by 5.
    if (u.hexesMoved == 0 &&
        (u.unitClass == 36 || u.unitClass == 37 || gClassFamily[u.unitClass] == kFamilyInfantry) && known)
        risk /= 10;
    else if (engineer)
        risk /= 5;
    // A detected field takes 5 off and caps the risk at 30. A strength of 60 with one hex moved
    // gives 61, then 56, then 30. The next line keeps at least 1, so no entry is free of risk.
    if (known) risk = std::min(risk - 5, 30);
    risk = std::max(risk, 1);

    const int16_t roll = randomBelow(50);
    if (roll > risk) {
        // Other units pass without learning of the mines; engineers uncover the field.
        if (!engineer) return;
        gLoc[obj].hidden = 0;
        if (!known) {
            // The discovery uses up the rest of the engineers' move.
            u.moveUsed = u.moveAllowance;
            gMoveHooks.playSound(1);
            pathTerrainChanged();
            gMineDetect[h] = 1;
            gMoveHooks.centreMapView(x, y);
            moveMessage(true, "%.15s detects MINEFIELD", u.name);
        }
        return;
    }

    // A mine goes off.
    pathTerrainChanged();
    gMineDetect[h] = 1;
    mines -= 1;
    gLoc[obj].turretDirection = static_cast<int16_t>(mines);
    const int16_t left = randomBelow(5);
    // The draw is 0 to 4, so 5 or more mines left keep the field in place. With 2 left it stays on
    // a 0 or 1 and is removed on the other three values.
    if (left < mines) {
        gLoc[obj].frame = static_cast<int16_t>(kPictureMinefield + std::min(3, std::max(0, mines / 10 - 1)));
        gLoc[obj].hidden = 0;
    } else {
        pathTerrainChanged();
        gMine[h] = 0;
        gMineDetect[h] = 0;
        removeMapObject(obj);
    }
    gMoveHooks.centreMapView(x, y);
    gMoveHooks.playAnimation(kPictureMineBlast, x, y);

    int protection = std::max<int>(u.size, u.armour[1][0]);
    if (isMinefieldPictureUnit(u.unitClass)) protection = 7;
    const int cls = u.unitClass;
    const bool motorcycle = cls == 49 || cls == 187 || cls == 188;

    if (unitMovementClass(unit) == kMoveFoot || motorcycle) {
        const int16_t draw = randomBelow(2);
        // One or two men are hit, but no more than the unit has.
        const int cas = std::min<int>(draw + 1, u.men);
        takeCasualties(u, cas);
        if (u.status < kStatusPinned) u.status = kStatusPinned;
        u.moveUsed = 99;
        if (cas > 0) {
            updateUnitIcon(unit);
            if (cas == 1)
                moveMessage(true, " %d CASUALTY in MINEFIELD", cas);
            else
                moveMessage(true, " %d CASUALTIES in MINEFIELD", cas);
            gMoveRules.addSuppression(unit, static_cast<int16_t>(cas * 3));
        }
        if (u.men == 0) {
            gMoveRules.destroyUnit(unit, 1, -1);
            removeMapObject(unit);
        }
        return;
    }

    // Vehicles: passengers are thrown out first and the first of them is hurt.
    if (u.nextPassenger >= 0) {
        // Read before the unloading, so that the first passenger can still be found when it has
        // left the vehicle.
        const int16_t p = u.nextPassenger;
        unloadPassengers(unit, 0, 25, 10, -1);
        if (validUnit(p) && gUnit[p].inUse) {
            UnitRec& pu = gUnit[p];
            int lost = 0;
            if (isMinefieldPictureUnit(cls)) {
                const int16_t chance = randomBelow(99);
                if (chance < 34) lost = randomBelow(3);
            } else {
                lost = randomBelow(10);
            }
            lost = std::min<int>(lost, pu.men);
            takeCasualties(pu, lost);
            if (pu.status < kStatusPinned) pu.status = kStatusPinned;
            pu.moveUsed = 99;
            updateUnitIcon(p);
            if (pu.men == 0 && pu.status < kStatusDestroyed) {
                gMoveRules.destroyUnit(p, 1, -1);
                removeMapObject(p);
            }
        }
    }
    if (motorcycle) return;
    const int16_t blast = randomBelow(9);
    // The draw is 0 to 8. Protection 3 loses the vehicle on five of the nine values, protection 7
    // only on an 8, and protection 8 or more leaves it immobilised at worst.
    if (blast > protection) {
        const int16_t bail = randomBelow(110);
        // The crew gets its chance before destroyUnit runs. Experience 55 succeeds on half of the
        // 110 values.
        if (bail < u.experience) bailOutCrew(unit, 1, 99);
        gMoveRules.destroyUnit(unit, 1, -1);
        gMoveRules.placeEffectMarker(unit, kMarkerBurning, 3);
        // Each unit has its own effect object at a fixed offset, which is placed only if it is not
        // on this hex yet.
        if (gLoc[tqz::kLocEffectBase + unit].x != x || gLoc[tqz::kLocEffectBase + unit].y != y)
            placeMapObject(tqz::kLocEffectBase + unit, x, y);
        gBlock[h].smoke = 101;
        moveMessage(false, "%.15s DESTROYED by MINE", u.name);
        gMoveHooks.playSound(72);
        gMoveHooks.pause();
        gMoveRules.spreadLossSuppression(unit);
    } else {
        // Both allowances go to zero, so the vehicle can neither drive nor swim on.
        u.moveAllowance = 0;
        u.swimSpeed = 0;
        gMoveRules.addSuppression(unit, 10);
        u.lossPoints = static_cast<int16_t>(u.lossPoints + 1);
        gLoc[unit].hidden = 0;
        gMoveRules.placeEffectMarker(unit, kMarkerImmobilised, 0);
        moveMessage(true, "%.15s IMMOBILISED by MINE", u.name);
    }
}

// Only the infantry and support families are affected. The undo is cleared first, so it is lost
// even when the wire does nothing to the unit.
void crossWire(int16_t base, int16_t unit) {
    gUndoUnit = -1;
    if (!validUnit(unit) || !gUnit[unit].inUse) return;
    UnitRec& u = gUnit[unit];
    const int fam = gClassFamily[u.unitClass];
    if (fam != kFamilyInfantry && fam != kFamilySupport) return;
    // Base 30 with suppression 60 gives 30 + 10 = 40 in 100; a class trained on wire halves that
    // to 20.
    int chance = base + u.suppression / 6;
    if (classInSet(kSetWireTrained, u.unitClass)) chance /= 2;
    if (gPref[PREF_MINES] == 0) return;
    // The crossing adds 5 to 19 suppression even if nobody is hurt. The casualty chance is already
    // fixed by then and does not rise with it.
    const int16_t shock = randomBelow(15);
    gMoveRules.addSuppression(unit, static_cast<int16_t>(shock + 5));
    const int16_t roll = randomBelow(100);
    if (roll >= chance) return;
    int cas = 1;
    const int16_t skill = randomBelow(99);
    if (skill > u.experience) {
        const int16_t bad = randomBelow(99);
        if (bad > 75) cas = 2;
    }
    const int16_t pinned = randomBelow(250);
    // The hit costs one man, or two for a unit that fails both draws above, and this draw can add
    // one more. The cap below keeps the loss within the men present.
    if (pinned < u.suppression) ++cas;
    cas = std::min<int>(cas, u.men);
    takeCasualties(u, cas);
    if (u.ddState != 1) updateUnitIcon(unit);
    gMoveHooks.redrawMap();
    if (cas == 1)
        moveMessage(false, "%d CASUALTY CROSSING WIRE (%d) ", cas, u.lossPoints);
    else
        moveMessage(false, "%d CASUALTIES CROSSING WIRE (%d) ", cas, u.lossPoints);
    const int16_t more = randomBelow(5);
    gMoveRules.addSuppression(unit, static_cast<int16_t>(more + cas * 5));
    waitMilliseconds(3000);
    gMoveHooks.pause();
    if (u.men == 0) {
        gMoveRules.spreadLossSuppression(unit);
        moveMessage(false, "%.15s DESTROYED ", u.name);
        waitMilliseconds(3000);
        gMoveHooks.pause();
        removeMapObject(unit);
        gMoveRules.destroyUnit(unit, 1, -1);
    }
}

void clearDragonTeeth(int16_t side) {
    // The same classes as kForwardWorkers, less class 36.
    const std::initializer_list<int> workers = {20, 37, 140, 141, 145, 166, 170, 171, 174, 195, 250};
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        if (!mayWork(i, side)) continue;
        UnitRec& u = gUnit[i];
        if (!inList(u.unitClass, workers)) continue;
        int16_t wx, wy;
        auto has = [](int16_t x, int16_t y) { return findDragonTeethObject(x, y) >= 0; };
        if (!workHex(i, true, true, has, &wx, &wy)) continue;
        const int32_t obj = findDragonTeethObject(wx, wy);
        // Eight men with experience 70 give 8 * 70 / 10 = 56. Class 37 works at a flat 300
        // whatever its men.
        int work = u.unitClass == 37 ? 300 : u.men * u.experience / 10;
        if (u.hexesMoved > 0 || u.status != kStatusReady) work /= 2;
        int cleared = 0;
        bool gone = false;
        // Work is halved on each pass, which also ends the loop: 56, 28, 14, 7, 3 and 1 make six
        // attempts, each less likely to succeed than the last.
        while (work > 0 && !gone && gLoc[obj].turretDirection > 0) {
            const int16_t a = randomBelow(50);
            // The cap keeps the argument within 16 bits.
            const int16_t b = randomBelow(static_cast<int16_t>(std::min(work + 1, 32767)));
            if (a < b) {
                const int16_t steady = randomBelow(100);
                if (steady > u.suppression) {
                    LocRec& t = gLoc[obj];
                    t.turretDirection = static_cast<int16_t>(t.turretDirection - 1);
                    ++cleared;
                    const int16_t variant = randomBelow(2);
                    t.frame = static_cast<int16_t>(
                        (t.turretDirection < 10 ? kPictureTeeth : kPictureTeeth + 2) + variant);
                    const int16_t floor = randomBelow(5);
                    // The limit lies between 5 and 9. The object is removed for certain with 4
                    // teeth or fewer left, one time in five with 8, and not at all with 9 or more.
                    if (t.turretDirection < floor + 5) {
                        pathTerrainChanged();
                        gDragon[hexIndex(wx, wy)] = 0;
                        removeMapObject(obj);
                        // The object is gone, so the loop must not touch it again.
                        gone = true;
                    }
                }
            }
            work /= 2;
        }
        if (cleared == 0) continue;
        announceClearing(i, wx, wy);
        if (cleared > 1)
            moveMessage(true, "%.15s CLEARS %d DRAGON TEETH", u.name, cleared);
        else
            moveMessage(true, "%.15s CLEARS 1 DRAGONS TOOTH", u.name);
    }
}

// Each unit gets a single attempt here, unlike the repeated passes for mines and teeth. All
// infantry may cut wire in their own hex, but only the forward workers reach the hex ahead.
void clearWire(int16_t side) {
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        if (!mayWork(i, side)) continue;
        UnitRec& u = gUnit[i];
        const bool forward = inList(u.unitClass, kForwardWorkers);
        const bool infantry = gClassFamily[u.unitClass] == kFamilyInfantry;
        if (!forward && !infantry) continue;
        int16_t wx, wy;
        auto has = [](int16_t x, int16_t y) { return findWireObject(x, y) >= 0; };
        if (!workHex(i, forward, true, has, &wx, &wy)) continue;
        const int32_t obj = findWireObject(wx, wy);
        const bool engineer = isEngineerClass(u.unitClass);
        // Ten men with experience 60 give 60. Plain infantry drop to 30, while engineers outside
        // classes 36 and 37 rise to 100.
        int work = u.men * u.experience / 10;
        if (engineer)
            work += u.unitClass == 37 ? 85 : (u.unitClass == 36 ? 60 : 40);
        else
            work /= 2;
        const int16_t trained = randomBelow(80);
        if (trained < u.experience) work += 20;
        if (u.hexesMoved > 1 || u.status != kStatusReady) work /= 2;
        work = std::max(work, 1);
        const int16_t a = randomBelow(50);
        const int16_t b = randomBelow(static_cast<int16_t>(std::min(work + 1, 32767)));
        if (a >= b) continue;
        int strands = 1;
        bool done = false;
        if (u.unitClass == 37) {
            const int16_t r = randomBelow(99);
            if (r > 25) {
                strands = 2;
                const int16_t r2 = randomBelow(99);
                if (r2 < u.experience) strands = 3;
                done = true;
            }
        } else if (u.unitClass == 36) {
            const int16_t r = randomBelow(99);
            if (r > 50) {
                strands = 2;
                done = true;
            }
        }
        // Class 36 or 37 units that already earned extra strands above skip this draw.
        if (!done && engineer) {
            const int16_t r = randomBelow(99);
            if (r < u.experience / 2) ++strands;
        }
        LocRec& w = gLoc[obj];
        w.turretDirection = static_cast<int16_t>(w.turretDirection - strands);
        // Strands are counted above 1000, so 1002 less 3 gives 999 and the path is open. The
        // object has to go at that point, since findMinefieldObject would take a strength of 1000
        // or less for mines.
        const bool removed = w.turretDirection <= 1000;
        if (removed) {
            pathTerrainChanged();
            gWire[hexIndex(wx, wy)] = 0;
            removeMapObject(obj);
        }
        announceClearing(i, wx, wy);
        if (removed)
            moveMessage(true, "%.15s CLEARS A PATH THROUGH THE WIRE", u.name);
        else if (strands == 1)
            moveMessage(true, "%.15s CLEARS 1 STRAND OF WIRE", u.name);
        else
            moveMessage(true, "%.15s CLEARS %d STRANDS OF WIRE", u.name, strands);
    }
}

void clearMines(int16_t side) {
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        if (!mayWork(i, side)) continue;
        UnitRec& u = gUnit[i];
        const bool forward = inList(u.unitClass, kForwardWorkers);
        const bool works =
            u.unitClass == 36 || u.unitClass == 37 || gClassFamily[u.unitClass] == kFamilyInfantry;
        if (!works) continue;
        int16_t wx, wy;
        auto has = [](int16_t x, int16_t y) {
            // Only a detected field can be worked on. The border test comes first because the flag
            // is read by hex index.
            return !fireOffMapOrBorder(x, y) && gMineDetect[hexIndex(x, y)] == 1 &&
                   findMinefieldObject(x, y) >= 0;
        };
        if (!workHex(i, forward, true, has, &wx, &wy)) continue;
        const int32_t obj = findMinefieldObject(wx, wy);
        int work = u.men * u.experience / 10;
        // Eight men with experience 70 rise from 56 to 224 as engineer infantry; classes 36 and 37
        // work at flat values instead.
        if (inList(u.unitClass, kEngineerInfantry))
            work *= 4;
        else if (u.unitClass == 36)
            work = 250;
        else if (u.unitClass == 37)
            work = 150;
        if (u.hexesMoved > 0 || u.status != kStatusReady) work /= 2;
        int cleared = 0;
        bool gone = false;
        while (work > 0 && !gone && gLoc[obj].turretDirection > 0) {
            const int16_t a = randomBelow(50);
            const int16_t b = randomBelow(static_cast<int16_t>(std::min(work + 1, 32767)));
            if (a < b) {
                const int16_t nerve = randomBelow(80);
                // A mine is lifted only when three draws succeed: the work itself, the unit's
                // morale and its suppression.
                if (nerve < u.morale) {
                    const int16_t steady = randomBelow(100);
                    if (steady > u.suppression) {
                        LocRec& mf = gLoc[obj];
                        mf.turretDirection = static_cast<int16_t>(mf.turretDirection - 1);
                        ++cleared;
                        mf.frame =
                            static_cast<int16_t>(kPictureMinefield + std::min(3, mf.turretDirection / 10));
                        const int16_t rest = randomBelow(10);
                        // The draw is 0 to 9, so a field of 10 or more mines stays, one with 3
                        // left is cleared on seven values of ten, and an empty one is removed for
                        // certain.
                        if (rest >= mf.turretDirection) {
                            pathTerrainChanged();
                            gMine[hexIndex(wx, wy)] = 0;
                            gMineDetect[hexIndex(wx, wy)] = 0;
                            removeMapObject(obj);
                            gone = true;
                        }
                    }
                }
            }
            work /= 2;
        }
        if (cleared == 0) {
            // Failure has its own danger: 40 mines left give 40 chances in 200 of trouble, which
            // the unit's experience can still avert.
            const int16_t left = gLoc[obj].turretDirection;
            const int16_t r = randomBelow(200);
            if (r < left) {
                const int16_t r2 = randomBelow(100);
                // The call may remove the field or destroy the unit, so the loop moves on without
                // using either again.
                if (r2 > u.experience) enterMinefield(wx, wy, i);
            }
            continue;
        }
        announceClearing(i, wx, wy);
        // Once the path is clear the object has been removed, and its strength must not be read.
        const int16_t left = gone ? 0 : gLoc[obj].turretDirection;
        if (gone)
            moveMessage(false, "%.15s CLEARS A PATH THROUGH THE MINES", u.name);
        else if (cleared > 1)
            moveMessage(false, "%.15s CLEARS %d MINES (%d)", u.name, cleared, left);
        else
            moveMessage(false, "%.15s CLEARS 1 MINE (%d)", u.name, left);
        waitMilliseconds(2000);
        gMoveHooks.pause();
    }
}
