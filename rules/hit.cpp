/*
 * Turns a firer, weapon, target and range into a percentage hit chance, and picks the face and
 * angle at which a hit lands. computeHitChance starts from weaponAccuracyAtRange, carries the
 * value in thousandths of a percent through skill, size, acquisition and motion, then divides by
 * 1000 and applies floors and caps, so moving a step changes the result. The shot globals
 * (gShotAmmo, gMineletMode, gAirAttackActive, gChanceForDisplay) must describe the current shot
 * before the call. chooseHitAspect supplies the aspect and level that aspectAngleToUnit then
 * needs.
 */
#include "rules/hit.h"
#include "rules/rule_math.h"

#include <cmath>
#include <cstdlib>

#include "rules/armour.h"
#include "rules/fire_state.h"
#include "rules/weapon_choice.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

namespace {

// A product with a fraction, cut toward zero.
bool isAtgmKind(int k) {
    return k == 13 || k == 20 || k == 21;
}

// These classes lose one size step in step 10 of computeHitChance whatever their strength; other
// foot units lose it only below 5 men.
bool isSmallTeamClass(int c) {
    return inList(c, {2,   45,  58,  63,  142, 143, 146, 147, 164, 206, 207,
                      208, 209, 212, 213, 229, 235, 242, 243, 244, 249});
}
// Firers that gain two size steps against a moving target. The list differs from isCloseMgClass:
// class 0 is only here and class 7 only there, so the two can't be merged.
bool isSizeStepMgClass(int c) {
    return inList(c, {0, 4, 144, 149, 176, 177, 193, 194, 254});
}
bool isCloseMgClass(int c) {
    return inList(c, {4, 7, 144, 149, 176, 177, 193, 194, 254});
}
bool isSniperClass(int c) {
    return inList(c, {45, 143, 147, 164, 235, 242, 249});
}

// Terrain that hides a foot or gun target standing still (step 10) and limits close machine-gun
// fire at foot targets (step 29).
constexpr uint32_t kCoverFlags = kTerHole | kTerTrees | kTerField | kTerStoneBuilding | kTerWoodBuilding |
                                 kTerRough | kTerImpassable | kTerHedgerow | kTerTrench;

// Hexes outside the map array count as height 0, so callers may pass the -1, -1 position of a unit
// that isn't placed.
int16_t hexHeight(int16_t x, int16_t y) {
    if (x < 0 || y < 0 || x >= tqz::kMapCols || y >= tqz::kMapRows) return 0;
    return gBlock[hexIndex(x, y)].height;
}

// The branch rating of a leader record: armour for families 1 and 2, artillery for 3, else infantry.
int16_t leaderRating(int16_t leader, int family) {
    // No leader gives rating 0, not an error, so a unit without one simply gains nothing from
    // skill terms that multiply by the rating.
    if (leader < 0 || leader >= tqz::kMaxUnits) return 0;
    const LeaderRec& l = gLeader[leader];
    if (family == 1 || family == 2) return l.armourCommand;
    if (family == 3) return l.artilleryCommand;
    return l.infantryCommand;
}

// Only level 1 follows the turret; the hull bearing serves every other level.
int16_t facingOfLevel(int16_t u, int16_t level) {
    return level == 1 ? gUnit[u].turretBearing : gUnit[u].hullBearing;
}

} // namespace

bool firesIndirect(int16_t u) {
    return u >= 0 && u < tqz::kMaxUnits && gUnit[u].offMapSupport != 0;
}

// Accuracy is held times ten. For unguided weapons the result falls from 490 at range 0 to 250
// where range equals accuracy, then to 10 at maximum range. With accuracy 10, range 20 and a
// warhead size other than 1, range 5 gives 370, range 15 gives 130 and range 20 gives 10. Negative
// results are refusals and must be tested before any arithmetic.
int32_t weaponAccuracyAtRange(int16_t weapon, int16_t range) {
    if (weapon < 0 || weapon >= tqz::kWeaponSlots) return -4;
    const WeaponRec& w = gWeapon[weapon];
    int32_t r = range, R = w.range, acc = w.accuracy * 10;
    const bool guided = isGuidedWeaponKind(w.kind);
    int32_t m = guided ? w.sabotRange : 0; // the second range byte is a guided weapon's minimum range
    // In an air attack these kinds are measured as if at their maximum range with no minimum, so
    // the distance passed in can't refuse the shot.
    if (gAirAttackActive == 1 && (w.kind == 12 || w.kind == 16 || w.kind == 17)) {
        m = 0;
        r = R;
    }
    if (r > R) return -2;
    // Both cuts apply beyond 8 hexes, leaving about 64 percent of the accuracy. They come before
    // the curve, so they also pull in the range at which it reaches 250.
    if (w.warheadSize == 1) {
        if (r > 4) acc = mulf(acc, 0.8);
        if (r > 8) acc = mulf(acc, 0.8);
    }
    if (gAirAttackActive == 1 && (w.kind == 16 || w.kind == 17)) acc += 15;
    if (acc <= 0) return 0;
    if (w.kind == 11 && R < 2) return acc;
    // Guided weapons don't fade with distance: accuracy 60 gives 300 from twice the minimum range
    // outward, and 150 between the minimum and twice the minimum.
    if (guided) {
        if (r < m) return -3;
        if (r < 2 * m) return acc / 4;
        return acc / 2;
    }
    if (acc >= r * 10) return (acc - r * 10) * 240 / acc + 250;
    int32_t g = R * 10 - acc;
    if (g <= 0) g = 10;
    return 250 - (r * 10 - acc) * 240 / g;
}

// Returns a percentage, where each step down costs more in proportion: 100 for a vehicle of class
// 1, 50 at 0, 15 at -2 and a floor of 3 from -7 down. From 3 upward it grows by 30 a step,
// starting at 180.
int16_t targetSizeFactor(int16_t n, int16_t target) {
    if (n <= -7) return 3;
    switch (n) {
    case -6:
        return 4;
    case -5:
        return 5;
    case -4:
        return 6;
    case -3:
        return 10;
    case -2:
        return 15;
    case -1:
        return 25;
    case 0:
        return 50;
    case 1:
        return (target >= 0 && target < tqz::kMaxUnits && gUnit[target].isVehicle) ? 100 : 75;
    case 2:
        return 125;
    default:
        return static_cast<int16_t>(n * 30 + 90);
    }
}

// Visibility of 6 or less takes a quarter off, so 80 becomes 60. The result is held to 1..99 even
// in good visibility.
int16_t scaleHitChance(int16_t chance) {
    int32_t c = chance;
    if (gScenario.visibility <= 6) c = mulf(c, 0.75);
    if (c < 1) c = 1;
    if (c > 99) c = 99;
    return static_cast<int16_t>(c);
}

// The level is drawn first because hull and turret may point different ways, and the faces are
// then measured from the bearing of the level drawn.
int16_t chooseHitAspect(int16_t h, int16_t f, int16_t& level, uint8_t indirect) {
    const bool haveFirer = f >= 0 && f < tqz::kMaxUnits;
    int16_t t = randomOneTo(90);
    int16_t p = randomBelow(100);
    if (haveFirer && hexHeight(gLoc[f].x, gLoc[f].y) > hexHeight(gLoc[h].x, gLoc[h].y) + 9) p += 10;
    if (indirect && haveFirer && gUnit[f].offMapSupport) p += 30;
    // An unmodified draw stays below 100, so the top is reached here only through the height or
    // indirect bonus. A draw of 75 is a turret hit, but with 30 added for indirect fire it becomes
    // 105, a top hit.
    int16_t lv = p < 70 ? 0 : (p < 100 ? 1 : 2);
    if (lv == 0 && haveFirer && hasHeightAdvantage(h, f)) lv = 1;
    level = lv;
    if (haveFirer && gUnit[f].unitClass == 44) {
        int16_t top = randomBelow(100);
        if (top < 67) lv = 2;
    }
    if (lv == 2) return 4;
    // Without a firer the hit comes from the front.
    int16_t b = haveFirer ? bearingBetweenHexes(gLoc[h].x, gLoc[h].y, gLoc[f].x, gLoc[f].y)
                          : normaliseBearing(facingOfLevel(h, lv));
    // Up to two faces lie within 90 degrees of the firer. The first is taken if its angle is
    // within the draw; otherwise 99 is added so that the second can't fail. With the firer 30
    // degrees off the front, draws of 30 to 90 hit the front and lower ones the side.
    int32_t limit = t;
    for (int16_t i = 0; i < 4; ++i) {
        int16_t d = angleBetween(normaliseBearing(static_cast<int16_t>(facingOfLevel(h, lv) + i * 90)), b);
        if (d < 90 && d <= limit) return i;
        if (d < 90 && d > limit) limit += 99;
    }
    ignoreHitEvent();
    return 4;
}

// Gives the angle between the firer's bearing and the struck face, 0 being square on. With a hull
// bearing of 40, aspect 1 faces 130, so a firer at bearing 150 gives 20. Top hits use a fixed
// angle because bearings say nothing about them.
int16_t aspectAngleToUnit(int16_t h, int16_t f, int16_t aspect, int16_t level) {
    const bool haveFirer = f >= 0 && f < tqz::kMaxUnits;
    if (level == 2) return haveFirer && gUnit[f].unitClass == 44 ? 30 : 70;
    if (h < 0 || h >= tqz::kMaxUnits) return 0;
    int16_t face = normaliseBearing(static_cast<int16_t>(facingOfLevel(h, level) + aspect * 90));
    if (!haveFirer) return 0;
    return angleBetween(face, bearingBetweenHexes(gLoc[h].x, gLoc[h].y, gLoc[f].x, gLoc[f].y));
}

// The root equals thickness divided by the cosine of the slope: 100 at 60 degrees gives 200. The
// sign of the slope doesn't matter, 0.5 rounds to nearest, and the cap keeps steep slopes from
// overflowing int16_t.
int16_t effectiveArmourThickness(int16_t thickness, int16_t slope) {
    float t = std::tan(static_cast<float>(std::abs(slope)) * 3.14159f / 180.0f);
    float th = static_cast<float>(thickness);
    float r = std::sqrt(th * th + (th * t) * (th * t)) + 0.5f;
    if (r > 32767.0f) return 32767;
    return static_cast<int16_t>(r);
}

int16_t computeHitChance(int16_t F, int16_t weapon, int16_t T, int16_t range, int32_t slot) {
    // 1. Refusals.
    if (static_cast<uint16_t>(F) >= tqz::kMaxUnits || static_cast<uint16_t>(T) >= tqz::kMaxUnits ||
        static_cast<uint16_t>(weapon) >= tqz::kWeaponSlots)
        return -9;
    const UnitRec& f = gUnit[F];
    const UnitRec& t = gUnit[T];
    if (f.status > kStatusPinned) return -9;
    if (!gAirAttackActive && fireOffMapOrBorder(gLoc[T].x, gLoc[T].y)) return -8;
    if (!canWeaponEngage(F, T, static_cast<int16_t>(slot))) return 0;

    const WeaponRec& wr = gWeapon[weapon];
    const int k = wr.kind;
    const int32_t w = wr.warheadSize;
    const int32_t a = wr.accuracy;
    // Two units in the same hex are treated as one hex apart.
    const int32_t r = range < 1 ? 1 : range;
    const bool guided = isGuidedWeaponKind(k);
    const bool atgm = isAtgmKind(k);
    const bool indirect = f.offMapSupport != 0;
    // Step 11 compares such an order with the target's index, so it names a unit. Orders that are
    // negative or exactly 1000 set neither flag and skip the leader bonus and the skill check.
    const bool unitOrder = f.order >= 0 && f.order <= 999;
    const bool hexOrder = f.order > 1000;
    const bool fixedWingTarget = isFixedWingClass(t.unitClass);
    const bool heliTarget = isHelicopterClass(t.unitClass);
    const bool targetAir = t.airUnit != 0;
    const bool firerAir = f.airUnit != 0;
    // fireControl packs two values: 115 means radar plus a fire control of 15, which is why D
    // below takes the remainder by 100.
    const bool radar = f.fireControl >= 100;
    const int targetFamily = gClassFamily[t.unitClass];

    // 2. Motion.
    int32_t u = isArmedAircraftClass(f.unitClass) ? 0 : f.hexesMoved;
    int32_t A;
    // A fixed-wing target's speed comes from its allowance, not from hexes moved, and always
    // exceeds the 30 that caps everything else. Helicopters count double.
    if (fixedWingTarget) {
        A = t.moveAllowance < 5 ? 32 : t.moveAllowance < 7 ? 33 : t.moveAllowance < 9 ? 34 : 35;
    } else {
        A = heliTarget ? 2 * t.hexesMoved : t.hexesMoved;
        if (A > 30) A = 30;
    }

    // 3. Fire control and accuracy.
    int32_t D = f.fireControl % 100 + (u == 0 ? 1 : 0);
    int32_t c = a + ((u == 0 && !atgm) ? 2 : 0);

    // 4. Aircraft in the air are hard to follow.
    if (t.movementClass == kMoveAircraft && t.altitude > 0 && !isAntiAirGunClass(f.unitClass) && k != 12) {
        c = t.altitude == 1 ? c / 2 : c / 4;
        if (t.moveAllowance > 8) c /= 2;
        if (k != 4) {
            c = 1;
        } else if (w > 2) {
            if (c < 0) c = 1;
        } else {
            if (c < 0 || t.moveAllowance > 8 || t.altitude > 1) c = 1;
            if (t.hexesMoved > 20 && r > 2) c /= 2;
        }
        if (c < 1) c = 1;
        D = 0;
    }

    // 5. A moving firer's missile.
    if (atgm && u > 0) {
        c -= firerAir ? u * 3 : u * 5;
        if (c < 0) c = 0;
    }

    // 6. Base value.
    const bool heShot = gShotAmmo == 0 || (gShotAmmo == 1 && gMineletMode);
    // The refusal is tested separately in each branch, since the return code tells the caller
    // which sort of ammunition was out of range.
    int32_t J = weaponAccuracyAtRange(weapon, static_cast<int16_t>(r));
    if (!heShot) {
        if (J < 0) return -30;
        J += guided ? D * 5 : D;
    } else {
        if (J < 0) return -20;
        // Indirect fire ignores the range curve once the range is allowed: a vehicle of size 3
        // starts at 136, anything else at 100.
        if (indirect && !gAirAttackActive) {
            J = t.isVehicle ? t.size * 2 + 130 : 100;
        } else {
            int32_t J2 = J + D * 8 + f.rangeFinder * 2;
            if (k == 16) J2 += 25;
            if (guided) {
                J = k == 17 ? J2 + 30 : J2;
            } else if (D + c * 2 + w + 5 >= r || t.movementClass == kMoveAircraft) {
                J += D;
                if (r < w * 3) J = mulf(J, 1.2);
                if (r < w + 1) J = mulf(J, 1.5);
                if (r < 2 && w > 2) J = mulf(J, 1.5);
            } else {
                J = mulf(J, 0.7);
                if (r > w * 4 + 20) J = mulf(J, 0.7);
            }
        }
    }
    // From here 1000 stands for one percent, which keeps precision through the many integer cuts.
    J *= 100;

    // 7. Experience and the side's hitting preference.
    int32_t hitting = gPref[f.side ? PREF_HIT1 : PREF_HIT0];
    // Experience 65 with a preference of 100 leaves the value unchanged, so J 30000 stays at 30
    // percent. The 64-bit product prevents overflow.
    int32_t V = static_cast<int32_t>(static_cast<int64_t>(f.experience) * (J * hitting / 100) / 65);
    if (atgm && f.rangingCount > 1) V = mulf(V, 0.75);

    // 8. Skill of the unit's leader or of its formation commander.
    int32_t skillDraw = 99;
    if (!gChanceForDisplay) skillDraw = randomBelow(100);
    const int firerFamily = gClassFamily[f.unitClass];
    int32_t own = leaderRating(f.leader, firerFamily);
    int32_t S;
    if (skillDraw >= 50) {
        S = own;
    } else {
        // A commander counts only if he beats the unit's own leader; otherwise the firer's
        // experience is used. The -1 keeps a missing commander from winning.
        int32_t cmd = -1;
        if (f.formation >= 0 && f.formation < tqz::kMaxForms) {
            int16_t cu = gForm[f.formation].commander;
            if (cu >= 0 && cu < tqz::kMaxUnits) cmd = leaderRating(gUnit[cu].leader, firerFamily);
        }
        S = cmd > own ? cmd : f.experience;
    }
    S += f.rangingCount;

    // 9. Range finder.
    int32_t K = f.rangeFinder;
    if (u > 0 && K > 0) K -= 1;

    // 10. Size class of the target.
    const int16_t tx = gLoc[T].x, ty = gLoc[T].y;
    const uint32_t tf = hexFlags(tx, ty);
    const bool onMap = tx >= 0 && ty >= 0 && tx < gMaxX && ty < gMaxY;
    // Cover, posture and experience all move one class number. A four-man, non-vehicle team of
    // size 1 and experience 95, dug in and still in a trench hex, fired on directly from 4 hexes
    // by a small warhead, drops 1, 1, 3, 1, 1 and 1 to reach -7, a factor of 3.
    int32_t N = t.size;
    if (t.isVehicle && !targetAir) {
        if (t.unitClass != 0 && !indirect && r >= 2 && !fireOffMapOrBorder(tx, ty)) {
            if (hasHeightAdvantage(T, F)) N -= 1;
            if ((tf & (kTerTrees | kTerWoodBuilding | kTerStoneBuilding | kTerStream)) ||
                hexHeight(tx, ty) > hexHeight(gLoc[F].x, gLoc[F].y) + 1)
                N -= 1;
        }
    } else if (!t.isVehicle && !targetAir && onMap) {
        if (t.vehicleOrGun == 0) {
            if (isSmallTeamClass(t.unitClass) || t.men < 5) N -= 1;
            if (t.experience < 60)
                N += 1;
            else if (t.experience >= 91 && !indirect)
                N -= 1;
            if (A > 2) N += 1;
        }
        if (t.dugIn || (tf & (kTerStoneBuilding | kTerTrench | kTerHedgerow | kTerRough | kTerImpassable))) {
            if (t.unitClass != 0)
                N -= (t.hexesMoved > 0 || t.vehicleOrGun) ? 2 : 3;
            else
                N -= 1;
            if (r > 2 && w < 3 && !indirect) N -= 1;
        } else if (tf & (kTerTrees | kTerWoodBuilding | kTerStream)) {
            N -= 1;
        }
        if (A == 0 && (tf & kCoverFlags)) {
            N -= 1;
            if (r >= 4 && !indirect) N -= 1;
        } else if (A > 0 && (tf & (kTerPavedRoad | kTerStoneBridge | kTerMud | kTerSwamp))) {
            N += 1;
        }
        if ((isSizeStepMgClass(f.unitClass) || (k == 5 && w == 1)) && k != 1 && A > 1) N += 2;
    }
    // P and Q are both percentages in step 12: V 30000 with P 50 and Q 40 becomes 6000, or 6
    // percent.
    const int32_t P = targetSizeFactor(static_cast<int16_t>(N), T);

    // 11. Acquisition of the target.
    const int32_t n = f.order == T ? f.rangingCount : 0;
    const bool far = K < r;
    const bool shaky = f.stabiliser < u;
    int32_t Q;
    if (n > 2 || guided)
        Q = 100;
    else if (n == 2)
        Q = (far || shaky) ? 66 : (K / 2 < r ? 70 : 75);
    else
        Q = (far || shaky) ? 33 : (K / 2 < r ? 40 : 45);
    if (k == 1 && Q < 50 && r <= 5) Q = 50;
    if (hexOrder) Q = 100;
    // These raises run in turn and each tests the Q left by the one before. A still firer's first
    // shot with K 12, D 3 and range 8 starts at 40 and ends at 50.
    if (Q < 80 && K * 2 >= r && !shaky) Q += far ? 5 : 10;
    if (Q < 80 && D * 2 >= r) Q += D < r ? 5 : 10;
    if (Q < 80 && !far && D >= r && !shaky) Q = 80;

    // 12.
    V = static_cast<int32_t>(static_cast<int64_t>(V) * P / 100 * (guided ? 100 : Q) / 100);

    // 13. Leader bonus.
    if (unitOrder && !targetAir && V < 75000) {
        if (t.isVehicle || t.unitClass == 0 || targetFamily == kFamilyGun) {
            if (!far)
                V += shaky ? S * 10000 / 65 : S * 20000 / 65;
            else if (2 * r <= 3 * K)
                V += shaky ? S * 5000 / 65 : S * 15000 / 65;
            else if (r <= K * 2)
                V += shaky ? 0 : S * 10000 / 65;
            else if (2 * r <= 5 * K && !shaky)
                V += S * 5000 / 65;
            // Fire control adds more on top: S 65, D 10 and range 8, held steady, give 5000 and
            // then 7000.
            if (D > 0 && D * 2 >= r) {
                if (!shaky) V += S * 5000 / 65;
                if (r <= D) {
                    V += S * (D / 5 + 5) * 1000 / 65;
                    if (!shaky && r <= D / 2) V += S * 5000 / 65;
                }
            }
        } else {
            int32_t z = shaky ? S * 2000 / 65 : S * 4000 / 65;
            if (!far) V += z;
            if (r <= D && D > 0) V += z;
        }
        if (V > 75000) V = 75000;
    }

    // 14. Guided weapons.
    if (guided) {
        if (f.status != kStatusReady) V = mulf(V, f.isVehicle ? 0.75 : 0.66);
        if (a < r) V = mulf(V, 0.75);
        if (t.hexesMoved == 0) V += 5000;
        if (!gChanceForDisplay) {
            // Suppression hurts twice: it widens this draw, making failure likelier, and it raises
            // the odds of the harsher 0.45 cut.
            int16_t nerve = randomBelow(static_cast<int16_t>(f.suppression * 2 + 155));
            if (S < nerve) {
                int16_t shake = randomBelow(100);
                V = mulf(V, shake < f.suppression ? 0.45 : 0.75);
            }
            int16_t steady = randomBelow(155);
            if (S < steady) V = mulf(V, 0.8);
        }
        if (V > 90000) V = 90000;
    }

    // 15. Unguided long shots.
    if (!guided && unitOrder && c + K * 4 + w + D < r) {
        if (!targetAir) {
            V = mulf(V, 0.75);
            if (c * 2 + K * 6 + w * 2 + D * 2 < r) V = mulf(V, 0.75);
        } else if (t.moveAllowance > 8 || t.altitude > 1) {
            V = mulf(V, radar ? 0.6 : 0.3);
        }
    }

    // 16. Targets in the air.
    int32_t firerEw = f.ew;
    if (targetAir) {
        // The halvings stack: a target above altitude 1 that moved more than 60 hexes leaves one
        // sixteenth.
        if (!radar && !guided && !atgm && t.altitude > 0) {
            V = mulf(V, 0.5);
            if (t.hexesMoved > 30) V = mulf(V, 0.5);
            if (t.hexesMoved > 60) V = mulf(V, 0.5);
            if (t.altitude > 1) V = mulf(V, 0.5);
        }
        if (radar && !atgm) {
            V += D / 2;
            if (!guided) {
                if (t.hexesMoved > 60) V = mulf(V, 0.8);
                if (t.altitude > 1) V = mulf(V, 0.8);
            }
        }
        if (t.altitude == 0) V += D + 15;
        if (guided && !atgm) {
            // A guided weapon without radar uses its accuracy in place of the unit's rating: 45
            // gives 3, and a target rated 5 then halves the chance.
            if (!radar) firerEw = a / 15;
            if (radar && t.altitude <= 1) {
                V = mulf(V, 0.8);
                if (r > 40) V = mulf(V, 0.8);
            }
            if (radar) {
                if (r < 20) V = mulf(V, 0.9);
                if (r < 10) V = mulf(V, 0.9);
            }
        }
        if ((radar || guided) && !atgm && firerEw < t.ew) {
            int32_t diff = t.ew - firerEw;
            V = diff == 1 ? mulf(V, 0.8) : V / diff;
        }
    }

    // 17. A fleeing vehicle far away.
    if (t.isVehicle && t.status >= kStatusRetreating && r > 10 && !guided) V = mulf(V, 0.7);

    // 18. A moving vehicle.
    if (t.isVehicle && A > 0 && !guided) {
        V -= D < A * r ? A * 25 : A * 15;
        if (unitOrder) {
            // The subtraction above can take V below zero, so it is lifted to 1 before the factors
            // apply.
            if (V < 1) V = 1;
            if (D * 5 + c + 5 < r) V = mulf(V, 0.9);
            if (c * 2 + D * 15 + 10 < r) V /= 2;
            if (V < 1) V = 1;
        } else if (hexOrder) {
            V = mulf(V, 0.75);
        }
    }

    // 19. Missiles against moving targets far away.
    if (atgm && t.hexesMoved > 3) {
        if (r > 20) V = mulf(V, 0.9);
        if (r > 30) V = mulf(V, 0.9);
        if (r > 50) V = mulf(V, 0.9);
        if (r > 70) V = mulf(V, 0.9);
        if (r > 90) V = mulf(V, 0.9);
        if (A > 6) V = mulf(V, 0.8);
        if (A > 9) V = mulf(V, 0.8);
        if (t.hexesMoved > 6) V = mulf(V, 0.8);
        if (t.hexesMoved > 10) V = mulf(V, 0.6);
    }

    // 20. Skill check.
    if (!gChanceForDisplay) {
        if (unitOrder) {
            int16_t s1 = randomBelow(static_cast<int16_t>(r + 50));
            if (S < s1) {
                V = mulf(V, 0.9);
            } else {
                // Only skill above 60 can earn this bonus, since the draw must fall below S - 60.
                int16_t s2 = randomBelow(static_cast<int16_t>(r + 50));
                if (s2 < S - 60) V = mulf(V, 1.1);
            }
        } else if (hexOrder) {
            int16_t s1 = randomBelow(110);
            if (s1 < S) V = mulf(V, 1.1);
        }
    }

    // 21.
    if (f.suppression == 0 && unitOrder) V += 5000;
    if (f.unitClass == 44 || f.unitClass == 223) V *= 2;

    // 22. Suppression.
    int32_t keep = atgm ? 100 - f.suppression * 4 : 100 - f.suppression * 2;
    if (keep < 1) keep = 1;
    V = static_cast<int32_t>(static_cast<int64_t>(V) * keep / 100);

    // 23. A moving firer.
    if (u > 0 && !firerAir) {
        if (guided) {
            V = mulf(V, 0.7);
        } else {
            // Stabiliser 2 after 4 hexes keeps 78 percent. The cap of 90 means a moving ground
            // firer always pays something.
            int32_t m = f.stabiliser * 8 - u * 5 + 82;
            if (m < 5) m = 5;
            if (m > 90) m = 90;
            V = static_cast<int32_t>(static_cast<int64_t>(V) * m / 100);
        }
    } else if (u > 0 && firerAir && isHelicopterClass(f.unitClass) && guided) {
        int32_t m = f.stabiliser * 8 - u * 5 + 50;
        if (m < 5) m = 5;
        if (m > 100) m = 100;
        V = static_cast<int32_t>(static_cast<int64_t>(V) * m / 100);
    }

    // 24. Targets in the air by weapon kind.
    if (targetAir && k != 4 && k != 12) {
        if (atgm) {
            // A fixed-wing target has A of at least 32 and so passes every test, leaving a
            // sixty-fourth.
            V = A < 6 ? V / 2 : V / 4;
            if (A > 10) V /= 2;
            if (A > 15) V /= 2;
            if (A > 20) V /= 4;
        } else {
            V = mulf(V, 0.7);
            if (f.stabiliser * 6 < r || r > 30) V /= 2;
            if (f.stabiliser < t.hexesMoved) V /= 2;
        }
    }

    // 25. Firing from the water.
    const int16_t fx = gLoc[F].x, fy = gLoc[F].y;
    const uint32_t ff = hexFlags(fx, fy);
    if (!firerAir && (ff & kTerWater) && !fireOffMapOrBorder(fx, fy) &&
        !(ff & (kTerWoodBridge | kTerStoneBridge | kTerSecondaryRoad | kTerPavedRoad))) {
        if (f.moveAllowance > 0)
            V = guided ? V / 10 : V / 5;
        else
            V /= 2;
    }

    // 26.
    if (gShotAmmo == 3 && !guided && w * 2 + K + 20 < r) V = mulf(V, 0.75);

    // 27. The chance.
    int32_t Z = V / 1000;
    // Adjacent targets get a floor of a third of the skill, 21 for S 65, plus a small draw in a
    // real shot.
    if (r < 2 && Z < S / 3) {
        int32_t extra = 0;
        if (!gChanceForDisplay) extra = randomBelow(4);
        Z = S / 3 + extra;
    }
    if (Z < 100) {
        if (Z < f.rangingCount + 2) Z = f.rangingCount + 2;
    } else {
        Z = 99;
    }
    if (!guided) {
        // The ceiling falls one point every 5 hexes, so 90 is the best at range 50.
        if (Z > 100 - r / 5) Z = 100 - r / 5;
        if (Z < 1) Z = 1;
    }

    // 28. Big warheads close in.
    if (w > 3 && r <= 21 && Z < w * 2 + 10 && !gMineletMode && k != 8 && k != 9 && k != 18 && u == 0 &&
        gShotAmmo == 0 && !firerAir && !targetAir) {
        // The addition may not carry Z past w * 2 + 10. For w 6, range 10 and a dug-in vehicle of
        // size 2, b is 7 + 6 = 13, so Z 5 becomes 18 under a limit of 22.
        int32_t b;
        if (t.dugIn)
            b = hexOrder ? (w * 4 - 6) / 3 : (w * 4 + 1 - r / 3) / 3;
        else
            b = w * 5 - 2 - r / 3;
        b += t.size * 3;
        if (targetFamily == kFamilyGun || r <= 5) b += 5;
        if (r <= 2) b += 10;
        if ((targetFamily == kFamilyInfantry || targetFamily == kFamilySupport) && !t.dugIn &&
            t.hexesMoved > 1)
            b += 3 * t.hexesMoved;
        if (b > w * 2 + 10) b = w * 2 + 10;
        Z += b < 1 ? 1 : b;
        if (Z < 5) Z = 5;
        if (Z > w * 2 + 10) Z = w * 2 + 10;
    }

    // 29. Machine guns close in.
    const bool footTarget = targetFamily == kFamilyInfantry || targetFamily == kFamilySupport;
    if (r < 16 && (isCloseMgClass(f.unitClass) || (k == 5 && w == 1)) && !t.dugIn && u == 0 && k != 1 &&
        !firerAir && !targetAir) {
        // This comes to 10 beyond 10 hexes and 15 nearer, so a foot target in cover is held to 12
        // or 17. That limit follows the floors and bonuses, so it overrides them.
        int32_t e = r > 10 ? 10 : 16;
        if (r <= 5) e += 5;
        if (e > 15) e = 15;
        if (footTarget && t.hexesMoved > 1) Z += t.hexesMoved * 2;
        if (r <= 11 && Z <= 9)
            Z = 10;
        else if (r <= 5 && Z < 15)
            Z = 15;
        else if (Z < 5)
            Z = 5;
        if (footTarget && (tf & kCoverFlags) && Z > e + 2) Z = e + 2;
    }

    // 30. Snipers.
    if (isSniperClass(f.unitClass) && r <= 11 && u == 0 && f.status == kStatusReady && k == 1 && w == 1 &&
        a > 19 && !firerAir && !targetAir)
        Z += t.dugIn ? t.size + 3 : t.size + 15;

    // 31. Point blank at a fortification.
    if (r <= 2 && u == 0 && f.status == kStatusReady && t.unitClass == 0 && !firerAir && !targetAir) Z += 5;

    // 32. Swimming targets.
    if (t.ddState == 5) Z = mulf(Z, 0.33);
    if ((tf & kTerWater) && r > 10 && !targetAir && (!(tf & kTerStoneBridge) || (tf & kTerWoodBridge))) {
        Z = mulf(Z, 0.66);
        if (t.ddState == 5) Z = 1;
    }

    // 33. Visibility.
    if (unitOrder && (!radar || !targetAir)) {
        Z = scaleHitChance(static_cast<int16_t>(Z < -32768 ? -32768 : (Z > 32767 ? 32767 : Z)));
        if (gScenario.visibility < 31 && ((firerAir && f.hexesMoved > 5) || (targetAir && t.hexesMoved > 3)))
            Z /= 2;
    }

    // 34.
    if (Z < 1) Z = 1;
    if (Z > 99) Z = 99;
    return static_cast<int16_t>(Z);
}
