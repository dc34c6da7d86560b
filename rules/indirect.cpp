/*
 * Runs artillery and bombing missions from the order to the effects on the hex. landBombardments
 * goes through one side's units, drops orders that cannot be carried out, sends aircraft on their
 * runs and fires the other units' salvos through fireAtTarget. resolveIndirectFireMission takes
 * one weapon slot's shot: it picks a scatter level s, turns it into a landing hex, shows the shot,
 * then applies terrain, blast and unit effects in that order. fireMinelets wraps it for minelet
 * loads. They share global flags such as gMineletMode, gRoundSpent and gFireActionCounted, so the
 * places where these are set, saved and restored matter as much as the arithmetic.
 */
#include "rules/indirect.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "rules/air.h"
#include "rules/blast.h"
#include "rules/endturn.h"
#include "rules/hit.h"
#include "rules/hooks_indirect.h"
#include "rules/impact.h"
#include "rules/indirect_util.h"
#include "rules/smoke.h"
#include "rules/terrain_damage.h"
#include "shell/settings.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

using namespace indirect;

// In fast mode, impacts of ground units collect here instead of being drawn at once.
// landBombardments empties the list before a unit's salvo and plays it back afterwards.
FastArtImpact gFastArtImpacts[kFastArtImpactSlots];
int16_t gFastArtImpactCount = 0;
// The previous landing hex, kept across shots and units so that a bombardment does not strike the
// same hex twice running. The starting -1 matches no hex on the map.
int16_t gLastImpactX = -1, gLastImpactY = -1;
int16_t gAimX = 0, gAimY = 0;
uint8_t gAreaFireMode = 0;

namespace {
constexpr int16_t kMineletImpact = 6415;

// The class groups below, as bits of one table: the mission asks several of them for each shot.
// (The strike aircraft are isArmedAircraftClass, those that release in passing isBomberAircraftClass.)
enum ClassGroup : uint8_t {
    // Values must stay separate bits, because a class may belong to several groups and the table
    // ORs them together; a byte has room for eight.
    kAttackRun = 1,
    kTransportOrSpotter = 2,
    kRocketArtillery = 4,
    kMortar = 8,
    kAccurateGun = 16,
    kObserver = 32,
};
// Built at compile time, so a class number outside 0 to 255 in a list below stops the build
// instead of writing past the table.
constexpr std::array<uint8_t, 256> makeClassGroups() {
    std::array<uint8_t, 256> t{};
    const auto mark = [&t](std::initializer_list<int> classes, uint8_t group) {
        for (int c : classes)
            t[static_cast<size_t>(c)] = static_cast<uint8_t>(t[static_cast<size_t>(c)] | group);
    };
    mark({44, 223}, kAttackRun);
    mark({60, 47, 50, 61}, kTransportOrSpotter);
    mark({31, 137, 245, 236, 43, 151}, kRocketArtillery);
    mark({5, 200, 201, 202, 255, 38, 152, 153, 133}, kMortar);
    mark({9, 184, 21, 39}, kAccurateGun);
    mark({63, 229, 243, 57, 55}, kObserver);
    return t;
}
constexpr std::array<uint8_t, 256> kClassGroups = makeClassGroups();
bool inGroup(uint8_t unitClass, ClassGroup g) {
    return (kClassGroups[unitClass] & g) != 0;
}
// A side of 2 or more counts as side 0, which keeps the result usable as an index into the
// per-side tables.
int16_t sideOf(const UnitRec& u) {
    return u.side < 2 ? u.side : 0;
}
int16_t unitSide(int16_t u) {
    return sideOf(gUnit[u]);
}
void addFastImpact(int16_t x, int16_t y, int16_t code, uint8_t n, uint8_t spread) {
    // Impacts beyond the list are not shown; their effects still apply.
    if (gFastArtImpactCount >= kFastArtImpactSlots) return;
    gFastArtImpacts[gFastArtImpactCount++] = {x, y, code, n, spread};
}
// Kind 18 is decided before size. Otherwise the first bound that fits wins: size 4 gives 1513,
// size 5 gives 1548 and size 8 gives 1526.
int16_t shellShapeOf(const WeaponRec& w) {
    if (w.kind == 18) return 6400;
    if (w.warheadSize < 2) return 1561;
    if (w.warheadSize <= 4) return 1513;
    if (w.warheadSize <= 7) return 1548;
    return 1526;
}
} // namespace

int16_t shellShapeCode(int16_t weapon) {
    const WeaponRec* w = fireWeapon(weapon);
    return w ? shellShapeOf(*w) : 1561;
}

// The side check guards the index into gPri. An inactive entry on the hex does not end the search,
// so a later active one there still counts.
bool isPriorityTarget(int16_t side, int16_t x, int16_t y) {
    if (side < 0 || side > 1) return false;
    // Every mission asks: the short list unrolled, the position first (most entries fail it).
#pragma GCC unroll 10
    for (const PriorityTargetRec& p : gPri[side])
        if (p.x == x && p.y == y && p.active) return true;
    return false;
}

// x and y are both input and output: a point whose x is on the map stays as it is, and any other
// is replaced by a hex next to the side's own map edge, halfway down.
void offMapShotOrigin(int16_t unit, int16_t* x, int16_t* y) {
    if (unit < 0 || unit >= gUnitCount || unit >= tqz::kMaxUnits || !x || !y) return;
    // The unsigned cast lets one comparison catch both ends: -1 becomes 65535 and fails just as a
    // value beyond gMaxX does.
    if (static_cast<uint16_t>(*x) < static_cast<uint32_t>(gMaxX)) return;
    *y = static_cast<int16_t>(gMaxY / 2);
    *x = static_cast<int16_t>(gScenario.mapEdge[unitSide(unit)] == 1 ? gMaxX - 1 : 1);
}

// Returns the delay of a mission by firer F with spotter S, or 0 for an invalid pair. There are
// three ways through: a fixed figure by year for priority targets, a short one when adjust is 1,
// and otherwise a base that is added to and then scaled. The target compared is the one stored in
// S, not in F.
int16_t artilleryResponseTime(int16_t F, int16_t S, int32_t adjust) {
    if (F < 0 || F > 999 || S < 0 || S > 999 || !gUnit[F].inUse || !gUnit[S].inUse) return 0;
    const UnitRec& f = gUnit[F];
    const UnitRec& s = gUnit[S];
    const int year = gScenario.year;
    const int16_t tx = s.targetX, ty = s.targetY;
    const bool observerSpotter = inGroup(s.unitClass, kObserver);
    const bool spotterOrPlane = observerSpotter || s.unitClass == 50;
    const int16_t side = unitSide(F);

    if (isPriorityTarget(side, tx, ty) && adjust != 1) {
        if (year < 25) return spotterOrPlane ? 12 : 20;
        if (year <= 34) return spotterOrPlane ? 10 : 14;
        if (year <= 70) return 6;
        // In year 85 this gives 4, or 5 when the spotter is neither an observer nor class 50.
        int v = year <= 80 ? 5 : year <= 90 ? 4 : 3;
        if (!spotterOrPlane) v += 1;
        return static_cast<int16_t>(v);
    }
    if (adjust == 1) {
        int v = 8;
        // Staying on the firer's present target is what makes an adjustment quick. In year 44 that
        // gives 1, plus 1 for a spotter who is no observer, less 1 for a firer on the map. The v >
        // 1 test stops the result from reaching 0.
        if (tx == f.targetX && ty == f.targetY) v = year < 25 ? 4 : year <= 34 ? 2 : 1;
        if (!observerSpotter) v += 1;
        if (!f.offMap && unitOnMap(F) && v > 1) v -= 1;
        return static_cast<int16_t>(v);
    }

    // The first match wins, so an observer that leads the firer's formation gets 10, not 8.
    int v;
    const bool leadOfFormation =
        f.formation >= 0 && f.formation < tqz::kMaxForms && gForm[f.formation].leadUnit == S;
    if (S == F || leadOfFormation)
        v = 10;
    else if (observerSpotter)
        v = 8;
    else if (firstUnitOfSide(unitSide(S)) == S)
        v = 10;
    else
        v = 12;

    int command = 0;
    if (s.formation >= 0 && s.formation < tqz::kMaxForms) {
        const int16_t c = gForm[s.formation].commander;
        if (c >= 0 && c < tqz::kMaxUnits) command = gLeader[c].artilleryCommand;
    }
    // Spotter experience 70 with command 50 makes skill 60; a firer of 65 brings the sum to 125,
    // which adds 6. From 160 up nothing is added. A spotter without a valid commander counts as
    // command 0, which drags the average down.
    const int skill = (s.experience + command) / 2;
    const int sum = skill + f.experience;
    if (sum < 80)
        v += 10;
    else if (sum < 120)
        v += 8;
    else if (sum < 160)
        v += 6;
    // The first slot alone decides this. Such a firer skips the year and off-map additions and has
    // its total halved further down.
    const int16_t w0 = f.weaponSlot[0];
    const bool naval = w0 >= 0 && w0 < tqz::kWeaponSlots && gWeapon[w0].kind == 10;
    if (!naval) {
        if (year < 25)
            v += 20;
        else if (year <= 34)
            v += 10;
        if (f.offMap) v += 1;
    }
    if (f.unitClass == 47 || f.unitClass == 61 || f.unitClass == 60) v += 30;
    if (f.unitClass == 62 || f.unitClass == 253) v += 24;
    // This assignment discards what has been added so far, but the scaling and experience steps
    // below still apply.
    if (f.unitClass == 50) v = isPriorityTarget(side, tx, ty) ? 6 : 12;
    if (naval) v /= 2;
    // The year steps compound and round down each time: 20 becomes 16 and then 14 in year 85, or
    // 16 and then 12 in year 95.
    if (year > 70) v = v * 8 / 10;
    if (year > 80 && year <= 90) v = v * 9 / 10;
    if (year > 90) v = v * 8 / 10;
    // Added after the scaling so that later years do not shrink it. The tests stack: experience 50
    // adds 3.
    if (s.experience < 70) v += 1;
    if (s.experience <= 60) v += 1;
    if (s.experience <= 50) v += 1;
    return static_cast<int16_t>(v);
}

// Fires the waiting missions of one side. The delay preference is zeroed in fast mode and put back
// at the end, so an early return added in between would lose the player's setting.
void landBombardments(int16_t side) {
    const int16_t keptDelay = gPref[PREF_DELAY];
    gFireActionCounted = 0;
    if (gPref[PREF_FAST_ART]) gPref[PREF_DELAY] = 0;
    gIndirectHooks.layoutScreen();
    gIndirectHooks.clearScreenPane();

    for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side || u.unitClass == 50) continue;
        const uint8_t cls = u.unitClass;

        // The flag is raised only around the run itself, and missionState is cleared before the
        // aircraft flies.
        if (u.order == kOrderBombard && isArmedAircraftClass(cls) && u.missionState < 6) {
            u.missionState = 0;
            gAirDeliveryActive = 1;
            if (isAttackAircraftClass(cls))
                flyAttackRun(j);
            else if (cls == 62 || cls == 253)
                flyBombingRun(j);
            else
                flyGunshipRun(j);
            gAirDeliveryActive = 0;
        }

        // Every unit of the side is tested: one without rounds for its order drops it, whatever
        // the order (a direct-fire target too).
        const bool mission = u.order == kOrderBombard || u.order == kOrderSmoke || u.order == kOrderCluster;
        bool hasAmmo = false;
        const bool smokeMission = u.order == kOrderSmoke;
        if (smokeMission) {
            hasAmmo = u.smokeRounds != 0;
        } else {
            const int col = u.order == kOrderCluster ? 1 : 0;
            for (int s = 0; s < 4 && !hasAmmo; ++s) {
                if (u.rounds[s][col] == 0) continue; // before the weapon look-up: an empty slot is common
                const WeaponRec* w = slotWeapon(j, static_cast<int16_t>(s));
                // A slot counts only if it has rounds in the column its order uses and its weapon
                // is not kind 1. Smoke missions look at smokeRounds instead.
                if (w && w->kind != 1) hasAmmo = true;
            }
        }
        if (!hasAmmo && !inGroup(cls, kTransportOrSpotter)) {
            u.order = kOrderNone;
            u.rangingCount = 0;
        }

        if (mission && hasAmmo && !inGroup(cls, kAttackRun) && u.status <= kStatusPinned && u.missionState < 6) {
            int16_t r = u.missionState;
            u.missionState = 0;
            const int16_t m = gIndirectRules.shotsPerTurn(j);
            // missionState becomes the index of the first shot, so a higher one shortens the
            // salvo. With m = 4, a state of 0 gives four shots, while 5 is cut to 3 and leaves
            // one. Without the cap the loop below would not run at all.
            r = std::min<int16_t>(r, static_cast<int16_t>(m - 1));

            if (gSettings.screenWidth == 640)
                gIndirectHooks.drawActionMenuFrame(5);
            else
                gIndirectHooks.clearScreenPane();
            gIndirectHooks.centreMapView(u.targetX, u.targetY, 0, gIndirectHooks.activeSide());
            gIndirectHooks.drawMiniMap(gIndirectHooks.activeSide(), 0);
            gIndirectHooks.updateScreen();

            if (u.weaponSlot[0] >= 0) {
                const WeaponRec* w0 = slotWeapon(j, 0);
                // Off-map units skip the range test. On-map units are measured by slot 0 alone,
                // even if another slot reaches further.
                const bool inRange =
                    u.offMap || (w0 && unitOnMap(j) &&
                                 hexDistance(gLoc[j].x, gLoc[j].y, u.targetX, u.targetY) <= w0->range);
                // A unit that has ranged more often than its shots per turn, is out of range, or
                // has more than 4 ranging counts on a smoke mission loses its order in the else
                // branch.
                if (m >= u.rangingCount && inRange && (!smokeMission || u.rangingCount <= 4)) {
                    if (!gPref[PREF_FAST_ART]) {
                        gIndirectHooks.clearMessagePane();
                        indirectPrint(18, 14, 10, "%.15s bombardment >>>>>>", u.name);
                        gIndirectHooks.updateScreen();
                        if (inGroup(cls, kMortar)) {
                            gIndirectHooks.playSound(21);
                            gIndirectHooks.wait(250);
                            gIndirectHooks.playSound(21);
                            gIndirectHooks.wait(250);
                            gIndirectHooks.playSound(71);
                            gIndirectHooks.wait(500);
                        } else if (inGroup(cls, kRocketArtillery)) {
                            gIndirectHooks.playSound(cls == 43 && u.oobNation == 38 ? 221 : 25);
                            gIndirectHooks.wait(500);
                        } else {
                            gIndirectHooks.playSound(71);
                            gIndirectHooks.wait(500);
                        }
                    }
                    gFastArtImpactCount = 0;
                    // Waits are switched off for the salvo only. They must be back before the
                    // playback below, which relies on its own pause.
                    const uint8_t keptWaits = gWaitsEnabled;
                    if (gPref[PREF_FAST_ART]) {
                        gIndirectHooks.centreMapView(u.targetX, u.targetY, 0, gIndirectHooks.activeSide());
                        gWaitsEnabled = 0;
                    }
                    for (int16_t k = r; k < m; ++k) {
                        // The order is read again before each shot, so a negative value set during
                        // the salvo stops the rest of it.
                        if (u.order < 0) break;
                        gIndirectRules.fireAtTarget(j, m);
                    }
                    gWaitsEnabled = keptWaits;
                    if (gPref[PREF_FAST_ART] && gPref[PREF_ANIMATION]) {
                        gIndirectHooks.stopAllSprites();
                        // Cleared first so that a value found after the loop comes from these
                        // impacts. One sound is then played for the salvo as a whole.
                        gImpactSound = 0;
                        for (int16_t i = 0; i < gFastArtImpactCount; ++i) {
                            const FastArtImpact& f = gFastArtImpacts[i];
                            gIndirectHooks.animateImpact(f.x, f.y, f.code, f.sprites, f.spread);
                        }
                        if (gFastArtImpactCount > 0) {
                            if (gImpactSound != 0) gIndirectHooks.playSound(gImpactSound);
                        } else if (smokeMission) {
                            gIndirectHooks.playSound(2);
                        }
                        gIndirectHooks.runSpritesToEnd();
                        if (gFastArtImpactCount > 0) gIndirectHooks.keepCursorHexInView();
                        gIndirectHooks.wait(1000);
                    }
                } else {
                    u.order = kOrderNone;
                    u.rangingCount = 0;
                }
            }
        }
        // Runs for units that did not fire too, so an order above 1000 aimed beyond the map does
        // not remain.
        if (u.order > 1000 && (u.targetX > gMaxX - 1 || u.targetY > gMaxY - 1)) u.order = kOrderNone;
    }
    gPref[PREF_DELAY] = keptDelay;
}

// Resolves one shot from one slot at hex x, y. Checks that can reject the shot come first, before
// any global is saved. After that the steps are spotting, scatter level, origin, landing hex,
// display and effects.
void resolveIndirectFireMission(int16_t F, int16_t slot, int16_t x, int16_t y) {
    gIndirectHooks.serviceTurnHotkeys();
    if (!validUnit(F) || slot < 0 || slot > 3) return;
    UnitRec& u = gUnit[F];
    const bool cluster = u.order == kOrderCluster;
    const int16_t col = cluster ? 1 : 0;
    const uint8_t cls = u.unitClass;
    const bool air = isArmedAircraftClass(cls);
    if (u.status == kStatusRetreating || u.status == kStatusRouted || u.status >= kStatusAbandoned) return;
    if (u.rangingCount > gIndirectRules.shotsPerTurn(F) && slot == 0 && !gMineletMode &&
        !inGroup(cls, kAttackRun)) {
        u.order = kOrderNone;
        u.rangingCount = 0;
        return;
    }
    // Only an empty slot 0 with nothing yet fired in this action cancels the order. An empty later
    // slot is just passed over.
    if (u.rounds[slot][col] == 0 && !inGroup(cls, kAttackRun) && !gMineletMode) {
        if (!gFireActionCounted && slot == 0) {
            u.order = kOrderNone;
            u.rangingCount = 0;
        }
        return;
    }
    const int16_t W = u.weaponSlot[slot];
    if (W < 0 || W >= tqz::kWeaponSlots) return; // no weapon in the slot
    const WeaponRec& w = gWeapon[W];
    const int16_t warhead = w.warheadSize;
    const int16_t kind = w.kind;
    // Both settings are restored on the last lines, and no return lies between. Keep it so, or
    // area fire would leave fast mode off and a minelet shot would leave its mode on.
    const int16_t keptFastArt = gPref[PREF_FAST_ART];
    const uint8_t keptMinelet = gMineletMode;
    if (u.order == kOrderAreaFire) gPref[PREF_FAST_ART] = 0;
    gIndirectFireActive = 1;

    if ((u.movementClass == kMoveAircraft && warhead > 3 && w.range > 4) || kind == 12 || kind == 13 ||
        kind == 16 || kind == 17 || kind == 20 || kind == 21)
        gIndirectHooks.playSound(25);

    int16_t spotter = u.spotterUnit;
    if (spotter >= 0 && (!validUnit(spotter) || gUnit[spotter].status > kStatusPinned)) {
        u.spotterUnit = -1;
        spotter = -1;
    }
    if (spotter < 0) u.spotterUnit = -1;
    const bool hasSpotter = spotter >= 0;
    // 999 stands for no line of sight in the tests below. A missing spotter gets the same value,
    // so one comparison covers both cases.
    const int16_t spotterSight =
        hasSpotter
            ? gIndirectRules.lineOfSightRange(spotter, static_cast<int16_t>(-x), static_cast<int16_t>(-y))
            : static_cast<int16_t>(999);
    const int spotterExp = hasSpotter ? gUnit[spotter].experience : 0;
    const int16_t turn = gScenario.currentTurn;

    // s is the scatter level, where smaller is closer. A first shot relying on another unit's
    // eyes, or on no spotter, starts at 4; self-spotted or already ranged fire starts at 2 or 3,
    // except for rocket classes, which stay at 4.
    int16_t s;
    if (spotter == F || u.rangingCount != 0 || turn == 0) {
        if (inGroup(cls, kRocketArtillery)) {
            s = 4;
        } else if (u.rangingCount < 3 && turn > 0) {
            bool loose = !hasSpotter;
            if (!loose) {
                const int16_t r1 = randomBelow(100);
                // One failed roll is enough to loosen the shot. The spotter's roll is drawn only
                // if the firer passes its own.
                loose = r1 > u.experience;
                if (!loose) {
                    const int16_t r2 = randomBelow(100);
                    loose = r2 > spotterExp;
                }
            }
            s = loose ? 3 : 2;
        } else {
            s = 2;
        }
    } else {
        s = 4;
    }

    if (hasSpotter && spotter != F && u.rangingCount == 0) {
        const int16_t r = randomBelow(99);
        // The weaker the spotter, the more often the firer learns from a first shot. The leader's
        // command rises by one only when it is below its own roll, so gains get rarer as it grows.
        if (r > spotterExp) {
            gIndirectRules.awardShotExperience(F);
            const int16_t ld = gUnit[spotter].leader;
            if (ld >= 0 && ld < tqz::kMaxUnits) {
                const int16_t c = randomBelow(80);
                if (gLeader[ld].artilleryCommand < c) ++gLeader[ld].artilleryCommand;
            }
        }
    }

    bool p = isPriorityTarget(sideOf(u), x, y);
    if (!p && hasSpotter && visibleUnitOnHex(x, y)) {
        const int16_t r = randomBelow(200);
        p = r <= spotterExp;
    }
    // s is at least 2 here, so this can only tighten the shot. The accurate classes then take one
    // more off, and aircraft go to 0 whatever came before.
    if (p) s = 2;
    if (inGroup(cls, kAccurateGun)) s = static_cast<int16_t>(s - 1);
    if (air) s = 0;

    // Handles a first shot that nobody observes. If the firer, and the spotter if there is one,
    // both fail their rolls, s widens to 6, or to 4 for a priority target.
    if (spotterSight >= 999 && slot == 0 && u.rangingCount == 0 && !air) {
        gIndirectHooks.clearMessagePane();
        if (!hasSpotter)
            indirectPrint(16, 12, 10, "%.15s has no spotter\n", u.name);
        else
            indirectPrint(16, 12, 10, "%.15s spotter has no LOS\n", u.name);
        gIndirectHooks.updateScreen();
        gIndirectHooks.wait(1000);
        gIndirectHooks.pause();
        const int16_t r1 = randomBelow(100);
        if (r1 > u.experience) {
            // Without a spotter there is no second experience to beat.
            bool second = true;
            if (hasSpotter) {
                const int16_t r2 = randomBelow(100);
                second = r2 > spotterExp;
            }
            if (second) s = p ? 4 : 6;
        }
        int16_t sx = x, sy = y;
        scatterHex(s, x, y, &sx, &sy); // inside the border ring already
        x = sx;
        y = sy;
        // The scattered hex becomes the unit's stored target, so later shots gather around the
        // wrong place too. s drops to 1 because the large error is already in the aim.
        u.targetX = static_cast<uint8_t>(x);
        u.targetY = static_cast<uint8_t>(y);
        gAimX = x;
        gAimY = y;
        s = 1;
    }

    if (kind == 15 || kind == 14) gMineletMode = 1;

    const bool onMap = !u.offMap && unitOnMap(F);
    int16_t ox, oy;
    int16_t range = 99;
    bool showFull = false;
    if (onMap) {
        ox = gLoc[F].x;
        oy = gLoc[F].y;
        if (isBomberAircraftClass(cls) && w.range < 2 && !gMineletMode && !gFireActionCounted) {
            int16_t nx = ox, ny = oy;
            stepHex(wrapDirection(gLoc[F].hullDirection), 1, ox, oy, &nx, &ny);
            gIndirectHooks.clearMessagePane();
            indirectPrint(16, 12, 10, "BOMBING AREA");
            gIndirectHooks.updatePane(3);
            gIndirectHooks.wait(500);
            gIndirectHooks.placeUnitAndWait(F, nx, ny);
            u.order = kOrderAreaFire;
            gIndirectHooks.keepCursorHexInView();
            // With the origin set to the target, the range is measured from a hex to itself. That
            // selects the direct branch below, which drops the bomb on x, y, and it also skips the
            // smoke at the firer's hex.
            ox = x;
            oy = y;
            if (kind == 15 || kind == 14) gMineletMode = 1;
            s = 0;
        }
        range = hexRange(x, y, ox, oy);
        const bool firerSees =
            gIndirectRules.lineOfSightRange(F, static_cast<int16_t>(-x), static_cast<int16_t>(-y)) < 999;
        if (firerSees || range < 6) {
            // Seeing the target, or being within 5 hexes of it, improves the aim: under 4 hexes
            // the scatter goes, otherwise one level comes off as long as s is above 1.
            if (range < 4)
                s = 0;
            else if (s > 1)
                s = static_cast<int16_t>(s - 1);
        }
        if (u.order == kOrderAreaFire && s < 2) {
            const int16_t r = randomBelow(99);
            if (r <= 85) s = 1;
        } else if (s < 2) {
            bool one = false;
            const int16_t r1 = randomBelow(40);
            // Distance brings back a small error. At range 30 the first roll must be under 20; at
            // 10 or less the bound is not positive, so the shot stays at level 0.
            if (r1 < range - 10) {
                const int16_t r2 = randomBelow(99);
                one = r2 < 86 && range > 2;
            }
            s = one ? 1 : 0;
        }
        if (ox != x || oy != y) addSmokeToHex(gLoc[F].x, gLoc[F].y, warhead);
    } else {
        // An off-map shot is drawn from halfway between the target and the side's edge. With gMaxX
        // 100 and x 40 that is 70 for edge 1 and 20 otherwise.
        ox = static_cast<int16_t>(gScenario.mapEdge[sideOf(u)] == 1 ? (x + gMaxX) / 2 : x / 2);
        oy = y;
    }

    int16_t lx = x, ly = y;
    bool observed = false;
    if (kind == 8 || kind == 9 || range < 2) {
        // Clearing the flag makes each of these shots count as a new action below, so rangingCount
        // rises every time.
        gFireActionCounted = 0;
        gAimX = x;
        gAimY = y;
        if (onMap) {
            ox = gLoc[F].x;
            oy = gLoc[F].y;
        }
        showFull = true;
    } else {
        // Only the opening shot of an uncounted action scatters by s. Later ones spread around the
        // stored target instead, and a shot at level 0 or from an aircraft may keep x, y.
        if (s < 1 || gFireActionCounted || u.rangingCount != 0) {
            if (!air && (gFireActionCounted || s > 0)) {
                const int16_t r = randomBelow(99);
                // wd sets the spread. A roll of 50 gives 2, and a ranging count divisible by
                // three, 0 included, makes it 1; lacking a spotter can add one again. Rocket
                // classes and 210 use 4 as their base.
                int16_t wd = (r < 67 && cls != 211) ? 2 : 3;
                if (inGroup(cls, kRocketArtillery) || cls == 210)
                    wd = 4;
                else if (u.rangingCount % 3 == 0)
                    wd = static_cast<int16_t>(wd - 1);
                if (u.spotterUnit < 0) {
                    const int16_t r3 = randomOneTo(3);
                    if (r3 == 1) wd = static_cast<int16_t>(wd + 1);
                }
                const int16_t y1 = randomBelow(wd);
                const int16_t y2 = randomBelow(wd);
                const int16_t x1 = randomBelow(wd);
                const int16_t x2 = randomBelow(wd);
                // Subtracting one roll from another centres the spread on the target and makes
                // small offsets likelier than large ones.
                lx = static_cast<int16_t>(u.targetX + x1 - x2);
                ly = static_cast<int16_t>(u.targetY + y1 - y2);
            }
        } else {
            scatterHex(s, u.targetX, u.targetY, &lx, &ly);
        }
        if (s < 4 && !inGroup(cls, kRocketArtillery)) {
            const int16_t r = randomOneTo(5);
            if (r == 1) {
                lx = u.targetX;
                ly = u.targetY;
            }
        }
    }

    uint8_t noSight = 0;
    // Area fire from the map replaces the landing hex chosen above, scattering from x, y with its
    // own level. The level is capped by half the range, so 5 hexes allow 2, and a unit without
    // sight may then gain one; 4 is the overall limit.
    if (gAreaFireMode && onMap) {
        range = hexRange(gLoc[F].x, gLoc[F].y, x, y);
        const bool sight =
            gIndirectRules.lineOfSightRange(F, static_cast<int16_t>(-x), static_cast<int16_t>(-y)) < 999;
        if (!sight) noSight = 1;
        if (range < 2) {
            s = 0;
            observed = true;
        } else if (range <= 4) {
            const int16_t r = randomBelow(99);
            s = r < 51 ? 0 : 1;
        } else {
            s = std::min<int16_t>(s, static_cast<int16_t>(range / 2));
            if (!sight) {
                const int16_t r = randomBelow(99);
                if (r > 49) s = static_cast<int16_t>(s + 1);
            }
        }
        s = std::min<int16_t>(s, 4);
        if (s > 0 && sight) {
            const int32_t r = randomModulo(150);
            if (r < u.experience) {
                s = 0;
                observed = true;
            }
        }
        scatterHex(s, x, y, &lx, &ly);
        if (sight) observed = true;
    }

    // Moves a repeat hit to a neighbouring hex, unless an observed area shot put it there. It
    // comes before the clamp so that a step over the edge is pulled back, and the hex remembered
    // is the final one.
    if (!air && (u.order == kOrderBombard || u.order == kOrderCluster) && !observed && lx == gLastImpactX &&
        ly == gLastImpactY) {
        stepHexOnce(randomBelow(6), lx, ly);
    }
    clampInsideBorder(lx, ly);
    gLastImpactX = lx;
    gLastImpactY = ly;

    gIndirectHooks.clearMessagePane();
    const bool attacking = gClassFamily[cls] == kFamilyInfantry || air || range < 5;
    indirectPrint(4, 1, 14, attacking ? "%.15s attacking hex\n" : "%.15s firing BOMBARDMENT\n", u.name);

    // Equal origin and landing hex leave the animation no flight path to draw.
    if ((gPref[PREF_ANIM_LEVEL] < 2 && !air) || gMineletMode || (air && range < 2)) {
        ox = lx;
        oy = ly;
    }

    gIndirectRules.countShotsFired(F, slot, 1, 1);
    if (onMap) {
        const int16_t r = randomBelow(100);
        if (r == 20) gLoc[F].hidden = 0;
    }
    // The ranging count rises once per action, so further slots fired in the same action do not
    // advance it.
    if (!gFireActionCounted) {
        u.rangingCount = static_cast<uint8_t>(u.rangingCount + 1);
        gFireActionCounted = 1;
        showFull = true;
    }

    const bool aloft = u.airUnit != 0;
    const bool fastArt = gPref[PREF_FAST_ART] != 0;
    const bool minelet = kind == 15 || kind == 14;
    const uint8_t mineletSprites = ((kind == 15 && cls != 211) || kind == 14) ? 6 : 1;
    const uint8_t mineletSpread = mineletSprites == 6 ? 2 : 0;
    // Fast mode sends ground units to the impact list instead, but a unit flagged as an air unit
    // is still shown directly. Outside fast mode, a shot that is not animated shows nothing unless
    // it is a minelet.
    const bool animated = !gMineletMode && (showFull || gPref[PREF_ANIM_LEVEL] > 0) && (!fastArt || aloft);
    if (animated) {
        if (!aloft) gImpactSound = 0;
        gIndirectHooks.animateShot(ox, oy, lx, ly, 1, shellShapeOf(w), W);
    } else if (!fastArt || aloft) {
        if (minelet) gIndirectHooks.animateImpact(lx, ly, kMineletImpact, mineletSprites, mineletSpread);
    } else if (minelet) {
        addFastImpact(lx, ly, kMineletImpact, mineletSprites, mineletSpread);
    } else {
        addFastImpact(lx, ly, shellShapeOf(w), 1, 0);
    }

    const int16_t sr = randomBelow(3);
    if (sr < 2) addSmokeToHex(lx, ly, warhead);

    int16_t heavy = 0;
    if (u.order == kOrderCluster || u.order == kOrderBombard) heavy = 1;
    if (u.order == kOrderAreaFire && isEngineerClass(cls) && w.range < 4 && warhead > 9 && range < 4)
        heavy = 1;
    // Terrain and blast come before the units. hitUnitsInHex reads the terrain flags when called,
    // so cover is judged by the hex as these calls leave it.
    impactShellOnHex(lx, ly, W, heavy);
    if (animated) gIndirectHooks.keepCursorHexInView();

    // gRoundSpent limits this to one round until it is cleared again. Minelet kinds and cluster
    // orders are left out here; fireMinelets does its own spending.
    if (!gAmmoUseSuspended && !gRoundSpent && kind != 14 && kind != 15 && u.order != kOrderCluster) {
        gIndirectRules.spendRound(F, slot, col);
        gRoundSpent = 1;
    }

    const int16_t kill = static_cast<int16_t>(std::max<int>(cluster ? w.apKill : w.heKill, 1));
    gLastShotRange = 99;
    applyBlastToHex(lx, ly, kOrderAreaFire, F, W, col);

    if (kind == 14) {
        // Kind 14 strikes the six neighbours and not the landing hex itself. Neighbours off the
        // grid are turned away by hitUnitsInHex.
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx = lx, ny = ly;
            stepHex(d, 1, lx, ly, &nx, &ny);
            hitUnitsInHex(F, slot, nx, ny, kill, W, warhead, kind, noSight, static_cast<int16_t>(cls), col);
        }
    } else {
        hitUnitsInHex(F, slot, lx, ly, kill, W, warhead, kind, noSight, static_cast<int16_t>(cls), col);
    }

    if (gMineletMode && kind == 15) {
        layMineletField(lx, ly);
        // Class 210 covers seven hexes, the landing hex and the ring around it.
        if (cls == 210)
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx = lx, ny = ly;
                stepHex(d, 1, lx, ly, &nx, &ny);
                layMineletField(nx, ny);
            }
    }
    gPref[PREF_FAST_ART] = keptFastArt;
    gMineletMode = keptMinelet;
    gIndirectFireActive = 0;
}

// Fires a minelet slot through the normal mission code. A bomber is first moved one hex along its
// heading, with the aim shifted one hex the other way; other units have gMineletMode set, which
// lifts the round and ranging checks.
void fireMinelets(int16_t F, int16_t slot, int16_t x, int16_t y) {
    if (!validUnit(F) || slot < 0 || slot > 3) return;
    UnitRec& u = gUnit[F];
    const int16_t W = u.weaponSlot[slot];
    // A kind 15 weapon uses column 1 whatever the order. Other weapons need a cluster order and
    // rounds in that column.
    const bool kind15 = W >= 0 && W < tqz::kWeaponSlots && gWeapon[W].kind == 15;
    const int16_t col = ((u.order == kOrderCluster && u.rounds[slot][1] > 0) || kind15) ? 1 : 0;
    gShotAmmo = col;
    if (isBomberAircraftClass(u.unitClass) && unitOnMap(F)) {
        const int16_t heading = wrapDirection(gLoc[F].hullDirection);
        int16_t px = x, py = y;
        stepHex(heading, 1, x, y, &px, &py);
        placeMapObject(F, px, py);
        int16_t ax = x, ay = y;
        // Three steps out of six is the opposite direction: heading 1 gives 4.
        stepHex(wrapDirection(static_cast<int16_t>(heading + 3)), 1, x, y, &ax, &ay);
        x = ax;
        y = ay;
        gIndirectHooks.keepCursorHexInView();
    } else {
        gMineletMode = 1;
    }
    // Set beforehand so that the mission does not spend a round of its own; the one spent below
    // uses the column chosen here.
    gRoundSpent = 1;
    resolveIndirectFireMission(F, slot, x, y);
    gIndirectRules.spendRound(F, slot, col);
    // The mission restores the mode it found on entry, which may be 1, so it has to be cleared
    // here.
    gMineletMode = 0;
    gIndirectHooks.keepCursorHexInView();
}
