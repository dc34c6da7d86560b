// The spotting values and the contest of the pass against the formulas as they stood before the
// contest learnt to settle on the observer's base value (kept here as the oracle), over random units
// on random ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "rules/fire_state.h"
#include "rules/los.h"
#include "rules/spotting.h"
#include "state/unit_classes.h"
#include "tests/rules/spotting_fixture.h"

using namespace turnfix;

namespace {

namespace oracle {
// Limit of both values. The difference of two clamped values is at most 2147483646, which still
// fits in 32 bits.
constexpr int32_t kMaxValue = 0x3FFFFFFF;
// The formulas run in 64 bits and are narrowed only here, as their last step. The bound is
// symmetric because a negative preference can drive a value below zero.
int32_t clampValue(int64_t v) {
    if (v > kMaxValue) return kMaxValue;
    if (v < -kMaxValue) return -kMaxValue;
    return static_cast<int32_t>(v);
}
// A percentage, 100 being neutral. Side 0 has its own preference and every other side value reads
// PREF_SPOT1.
int16_t spotPref(uint8_t side) {
    return gPref[side == 0 ? PREF_SPOT0 : PREF_SPOT1];
}
bool isSwimming(const UnitRec& u) {
    return u.ddState == 4 || u.ddState == 5;
}
bool isNarrowViewAircraft(int cls) {
    return cls == 44 || cls == 47 || cls == 50 || cls == 53 || cls == 60 || cls == 61 || cls == 62 ||
           cls == 214 || cls == 215 || cls == 223 || cls == 253;
}
// Each class here is also a narrow-view one, so these aircraft lose everything outside the 15
// degree cone and half of what remains inside it.
bool isHalfSightAircraft(int cls) {
    return cls == 47 || cls == 60 || cls == 61 || cls == 62 || cls == 214 || cls == 253;
}
// Class 164 qualifies only until it has moved two hexes; the others qualify however far they
// moved.
bool isSniperOrObserver(const UnitRec& u) {
    switch (u.unitClass) {
    case 45:
    case 63:
    case 143:
    case 147:
    case 229:
    case 235:
    case 242:
    case 243:
    case 249:
        return true;
    case 164:
        return u.hexesMoved < 2;
    default:
        return false;
    }
}
// Writes to the unit as well as returning the larger count, and never lowers it. A value computed
// twice can therefore start from different state, which is why the tests restore their unit copies
// between calls.
uint8_t raiseLastTurnMoves(UnitRec& u) {
    if (u.hexesMoved > u.lastTurnMoves) u.lastTurnMoves = u.hexesMoved;
    return u.lastTurnMoves;
}

// Integer division truncates at each step, so the order of the factors is part of the expected
// result. Merging or reordering them can shift the value by a few points and flip a narrow
// contest. The range is passed in by the caller, while the bearing is worked out here.
int32_t spotting(int16_t observer, int16_t target, int16_t r) {
    UnitRec& o = gUnit[observer];
    const UnitRec& t = gUnit[target];
    // Experience 50 at 100 percent gives 50 * 1500 / 10 = 7500. A negative preference makes the
    // whole value negative.
    int64_t s = static_cast<int64_t>(o.experience) * 1500 / 10 * spotPref(o.side) / 100;
    if (gClassMovement[o.unitClass] != kMoveFoot && o.nextPassenger < 0 && !o.airUnit) s /= 2;
    // Swimming counts like not being ready, and ddState 5 is quartered twice: 7500 becomes 1875,
    // then 468.
    if (o.status != kStatusReady || isSwimming(o)) {
        s /= 4;
        if (o.ddState == 5) s /= 4;
    }
    int m = raiseLastTurnMoves(o);
    // There is a jump past ten moves: 10 moves leave 10/20 of the value, while 11 count as 20 and
    // leave 10/30.
    if (m > 10) m = 20;
    s = s * 10 / (m + 10);
    int16_t hull = o.hullBearing;
    int16_t facing = hull;
    bool turreted = false;
    // Any class with movement above 1 and a second frame looks along its turret bearing, but only
    // an armoured one gets the separate turret and hull test below. The rest use the turret
    // bearing as their single facing.
    if (gClassMovement[o.unitClass] > 1 && gLoc[observer].frame2 != -1) {
        facing = o.turretBearing;
        turreted = gClassArmoured[o.unitClass] != 0;
    }
    const bool over = seesOverObstacles(observer, target);
    if (!over) {
        // Smoke stays 0 when the observer has no hex within the arrays, which leaves the value
        // unchanged and keeps gBlock from being indexed out of range.
        int smoke = 0;
        int16_t ox, oy;
        if (unitHexOf(observer, &ox, &oy) && ox < tqz::kMapCols && oy < tqz::kMapRows)
            smoke = gBlock[hexIndex(ox, oy)].smoke;
        // Smoke 50 on the observer's own hex halves the value and smoke 100 leaves a third. Optics
        // that see over obstacles skip this and may earn the bonus below instead.
        s = s * 50 / (smoke + 50);
    } else if (r < o.vision && (o.hexesMoved <= 2 * o.stabiliser || o.airUnit) && t.isVehicle && !t.airUnit) {
        s = s * 115 / 100;
    }
    // This raise and the next stack with the optics bonus, each truncating: 7500 becomes 8625,
    // then 9918, then 11405.
    if (isHelicopterClass(o.unitClass) && gLoc[observer].elevation > 1 && gScenario.currentTurn >= 1 &&
        o.hexesMoved < 11 && t.status == kStatusReady)
        s = s * 115 / 100;
    if (gScenario.visibility > 29 && t.isVehicle && r < 11 && !o.isVehicle && t.status == kStatusReady)
        s = s * 115 / 100;
    const int16_t b = bearingBetweenHexes(gLoc[observer].x, gLoc[observer].y, gLoc[target].x, gLoc[target].y);
    if (turreted) {
        // A target within 30 degrees of the turret costs nothing, whatever the hull does. Off the
        // turret the value halves, and it halves again if the hull looks away too, so the worst
        // case is a quarter.
        const bool offTurret = angleBetween(b, o.turretBearing) > 30;
        if (offTurret) s /= 2;
        if (offTurret && angleBetween(b, hull) > 30) s /= 2;
    } else if (isNarrowViewAircraft(o.unitClass)) {
        // A cut-off and not a reduction: at 20 degrees off the heading the value is zero, which
        // still beats a concealment of zero.
        if (angleBetween(b, hull) > 15) s = 0;
    } else if (angleBetween(b, facing) > 30) {
        // Looking away costs a class with movement below 2 half its value and the others five
        // sixths.
        s = gClassMovement[o.unitClass] < 2 ? s / 2 : s / 6;
    }
    if (isHalfSightAircraft(o.unitClass)) s /= 2;
    return clampValue(s);
}

// Does not look at the hidden flag: a shown target has no concealment, and callers must settle
// that first. It raises the target's last-turn moves, as spotting does the observer's.
int32_t concealment(int16_t observer, int16_t target, int r) {
    const UnitRec& o = gUnit[observer];
    UnitRec& t = gUnit[target];
    int s = t.size < 6 ? t.size : 6;
    // Column of the concealment table: 2 in the open, one less for being dug in and one less for
    // cover, so it stays within 0 to 2.
    int c = 2;
    bool inCover = false;
    if (t.dugIn) --c;
    // Off the arrays there are no terrain flags, but standing higher than the observer still
    // counts as cover.
    uint32_t flags = 0;
    int16_t tx, ty;
    if (unitHexOf(target, &tx, &ty) && tx < tqz::kMapCols && ty < tqz::kMapRows)
        flags = gBlock[hexIndex(tx, ty)].terrainFlags;
    if ((flags & (kTerTrees | kTerStoneBuilding | kTerStream | kTerWoodBuilding | kTerRough)) ||
        unitElevation(target) > unitElevation(observer)) {
        --c;
        inCover = true;
    }
    const bool over = seesOverObstacles(observer, target);
    // Keen optics within their range raise the table row. A vehicle that is in the open or has
    // moved goes straight to row 6; one that sits still in cover or dug in goes from size 2 to row
    // 5.
    if (over && r < o.vision) {
        if (t.isVehicle && (c == 2 || t.hexesMoved > 0))
            s = 6;
        else if (t.isVehicle)
            s = 2 * s + 1;
    }
    if (over && r < o.vision / 2 && !t.isVehicle && !inCover) ++s;
    // Needed again after the raises above: size 6 would give 2 * 6 + 1 = 13, past the last row
    // used. The ddState 5 row is set after the cap and overrides all of this.
    if (s > 6) s = 6;
    if (t.ddState == 5) s = 1;
    // Size 2 in the open, experience 50, range 5: 85 * 50 * 5 / 2 = 10625. With no shots and no
    // moves this becomes 5312, the range step makes it 10624, and the unmoved foot bonus ends at
    // 13280.
    int64_t cv = static_cast<int64_t>(kConcealmentTable[s][c]) * t.experience * r / 2;
    // A fixed 999 replaces the product, so even a target of no experience, or one at range 0, has
    // something to hide behind from such an observer.
    if (o.ddState == 5)
        cv = 999;
    else if (o.ddState == 4)
        cv *= 2;
    // Shots are offset by half the movement not charged to fire: 3 shots with 10 used and 4
    // charged give 3 - 3 = 0. When more was charged than used, the count rises instead.
    int k = t.shotsFired;
    if (t.hexesMoved > 0) k -= (static_cast<int>(t.moveUsed) - t.moveChargedToFire) / 2;
    // The count indexes kShotConcealment, so it is held to 0 to 6. A target in row 0 counts as
    // having fired once at most.
    if (k < 0) k = 0;
    if (k > 6) k = 6;
    if (s == 0 && k > 1) k = 1;
    // Comes after the limits so that it overrides them, including the one for row 0. It also makes
    // the shot count positive for the two tests of it further down.
    if (gTurnRules.missileFlightSpotting()) k = 6;
    cv = cv * 10 / kShotConcealment[k];
    // The raise happens before the size test, so a target of size 0 gets its moves raised although
    // they do not divide its value. One move leaves 75 percent, two leave half, three a third.
    const int n = raiseLastTurnMoves(t);
    if (t.size > 0) {
        if (n > 1)
            cv /= n;
        else if (n == 1)
            cv = cv * 75 / 100;
    }
    const int pref = spotPref(o.side);
    // At one hex or less, a preference of 150 uncovers anything, and 125 to 149 only a target
    // whose shots still count. The cut to a third at range 0 matters only for the fixed 999, since
    // the table product is already zero there.
    if (r < 2 && (pref >= 150 || (pref >= 125 && k > 0)))
        cv = 0;
    else if (r == 0)
        cv = cv * 33 / 100;
    else
        cv = (r + 15) * cv / 10;
    // This zero is not final: the flat 33 added below at long range can still lift it.
    if (gPref[PREF_HIDDEN_FIRE] == 0 && k > 0) cv = 0;
    if (t.airUnit) cv = t.altitude > 1 ? cv / 4 : cv / 2;
    // The vehicle factors accumulate. With 1000 and four hexes moved, outside keen optics, it goes
    // to 750, 637 and then 318.
    if (t.isVehicle) {
        cv = cv * 75 / 100;
        if (over && r < o.vision) cv /= 2;
        if (t.hexesMoved > 1) cv = cv * 85 / 100;
        if (t.hexesMoved > 3) cv /= 2;
    } else if (t.hexesMoved > 3) {
        cv = cv * 85 / 100;
    }
    const int fam = gClassFamily[t.unitClass];
    // With visibility 20 the limit truncates to 26, so the long-range terms start at range 27.
    if (r > gScenario.visibility * 4 / 3) {
        if (!over) cv = cv * 125 / 100 + 33;
        if ((fam == 4 || fam == 5) && gScenario.visibility <= 10) cv = cv * 125 / 100;
    }
    if ((fam == 4 || fam == 5) && t.hexesMoved == 0) cv = cv * 125 / 100;
    if (isSniperOrObserver(t)) cv = cv * 125 / 100;
    return clampValue(cv);
}

// The contest: concealment at most spotting; a shown target has none.
bool sees(int16_t o, int16_t t) {
    // The range goes through the rule table, so a carried observer or a pair off the map is
    // measured as the pass measures it.
    const int16_t r = gTurnRules.rangeBetweenUnits(o, t);
    // Still a comparison, because a negative preference makes the spotting value negative and even
    // a shown target then goes unseen. The target's moves are not raised on this path.
    if (gLoc[t].hidden == 0) return 0 <= spotting(o, t, r);
    // The operands may be evaluated in either order: each raises the moves of a different unit,
    // and neither reads what the other writes.
    return concealment(o, t, r) <= spotting(o, t, r);
}
} // namespace oracle

// Supplies the random ground and units for both oracle tests. Fields are drawn independently of
// each other, so vehicle, aircraft and class need not agree; the formulas read them separately.
class SpottingOracleTest : public TurnTest {
  protected:
    // Random ground around the two units: heights, cover, smoke and terrain flags.
    void randomGround(std::mt19937& rng) {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y) {
                BlockRec& b = gBlock[hexIndex(x, y)];
                b.height = static_cast<int16_t>(pick(0, 3) == 0 ? pick(-3, 12) : 0);
                b.coverHeight = static_cast<int16_t>(pick(0, 4) == 0 ? pick(0, 12) : 0);
                b.coverDensity = static_cast<int16_t>(pick(0, 12));
                b.smoke = static_cast<uint8_t>(pick(0, 5) == 0 ? pick(0, 102) : 0);
                // At most one flag per hex, drawn from the low 16 bits, so cover flags and flags
                // that give no cover both turn up.
                b.terrainFlags = pick(0, 3) == 0 ? (1u << pick(0, 15)) : 0;
            }
    }
    // Side, men and carriedBy are left alone. Men stay at the fixture's 4, so the pass does not
    // destroy the unit, and a caller that sets carriedBy must clear it itself.
    void randomUnit(std::mt19937& rng, int16_t u, int x, int y) {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        static const int kClasses[] = {1, 5, 13, 27, 44, 45, 47, 60, 63, 164, 214, 223, 253};
        UnitRec& r = gUnit[u];
        // Half the draws come from classes the formulas treat specially, which a uniform draw over
        // 256 would seldom hit; the other half cover the whole range.
        r.unitClass = static_cast<uint8_t>(pick(0, 1) ? kClasses[pick(0, 12)] : pick(0, 255));
        r.experience = static_cast<uint8_t>(pick(0, 255));
        r.status = static_cast<uint8_t>(pick(0, 2) ? kStatusReady : pick(0, kStatusAbandoned - 1));
        r.ddState = static_cast<uint8_t>(pick(0, 3) ? 0 : pick(0, 5));
        r.hexesMoved = static_cast<uint8_t>(pick(0, 1) ? 0 : pick(0, 30));
        r.lastTurnMoves = static_cast<uint8_t>(pick(0, 1) ? 0 : pick(0, 30));
        r.vision = static_cast<uint8_t>(pick(0, 1) ? 0 : pick(0, 60));
        r.fireControl = static_cast<uint8_t>(pick(0, 1) ? 0 : pick(0, 150));
        r.stabiliser = static_cast<uint8_t>(pick(0, 4));
        r.isVehicle = static_cast<uint8_t>(pick(0, 1));
        r.airUnit = static_cast<uint8_t>(pick(0, 4) == 0);
        r.altitude = static_cast<uint8_t>(pick(0, 3));
        r.size = static_cast<uint8_t>(pick(0, 8));
        r.dugIn = static_cast<uint8_t>(pick(0, 1));
        r.shotsFired = static_cast<uint8_t>(pick(0, 1) ? 0 : pick(0, 20));
        r.moveUsed = static_cast<uint8_t>(pick(0, 40));
        r.moveChargedToFire = static_cast<uint8_t>(pick(0, 40));
        r.hullBearing = static_cast<int16_t>(pick(0, 359));
        r.turretBearing = static_cast<int16_t>(pick(0, 359));
        // The spotting formula reads only the sign. Index 5 is past the units either test creates.
        r.nextPassenger = static_cast<int16_t>(pick(0, 3) ? -1 : 5);
        gLoc[u].x = static_cast<int16_t>(x);
        gLoc[u].y = static_cast<int16_t>(y);
        gLoc[u].elevation = static_cast<int16_t>(pick(0, 1) ? 0 : pick(0, 40));
        gLoc[u].frame2 = static_cast<int16_t>(pick(0, 1) ? -1 : 3);
        gLoc[u].hidden = static_cast<uint8_t>(pick(0, 3) != 0);
    }
};

TEST_F(SpottingOracleTest, ValuesAndLookRoundMatchTheFormerContest) {
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distributions may draw differently under another one.
    std::mt19937 rng(48);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int seen = 0, unseen = 0, close = 0;
    std::vector<int> helicopters;
    for (int c = 0; c < 256; ++c)
        if (isHelicopterClass(c)) helicopters.push_back(c);
    ASSERT_FALSE(helicopters.empty());
    const int16_t o = unit(0, kInfantry, 10, 10);
    const int16_t t = unit(1, kInfantry, 12, 10);
    // The pass must have just this pair to weigh, or the move counts compared below could come
    // from other contests.
    ASSERT_EQ(gUnitCount, 2);
    for (int round = 0; round < 60000; ++round) {
        if (round % 500 == 0) randomGround(rng);
        const int ox = pick(1, 38), oy = pick(1, 38);
        // Mostly close pairs, where contests are tight, with a quarter spread wide enough to reach
        // past sight. An offset of zero puts both on one hex, for range 0.
        const int near = pick(0, 3) == 0 ? 30 : 8;
        const int tx = std::clamp(ox + pick(-near, near), 1, 38), ty = std::clamp(oy + pick(-near, near), 1, 38);
        randomUnit(rng, o, ox, oy);
        randomUnit(rng, t, tx, ty);
        // Often an observer with every raise of its spotting value: looking at the target, keen
        // optics, a helicopter up, a foot unit against a ready vehicle in clear weather.
        if (pick(0, 1)) {
            const int16_t b = bearingBetweenHexes(gLoc[o].x, gLoc[o].y, gLoc[t].x, gLoc[t].y);
            gUnit[o].hullBearing = gUnit[o].turretBearing = b;
            if (pick(0, 1)) gUnit[o].vision = static_cast<uint8_t>(pick(40, 60));
            if (pick(0, 1)) gUnit[o].unitClass = static_cast<uint8_t>(helicopters[pick(0, int(helicopters.size()) - 1)]);
            if (pick(0, 1)) gLoc[o].elevation = static_cast<int16_t>(pick(2, 40));
            if (pick(0, 1)) gUnit[o].isVehicle = 0;
            if (pick(0, 1)) gUnit[t].isVehicle = 1;
            if (pick(0, 1)) gUnit[t].status = kStatusReady;
            if (pick(0, 1)) gUnit[o].hexesMoved = 0;
        }
        // Now and then the observer rides on the target (measured from its hex), or both stand on
        // (-1, -1), where the range is 100.
        gUnit[o].carriedBy = -1;
        const int odd = pick(0, 19);
        if (odd == 0) gUnit[o].carriedBy = t;
        if (odd == 1) gLoc[o].x = gLoc[o].y = gLoc[t].x = gLoc[t].y = -1;
        // Half the rounds use 30 or more, the threshold of the clear-weather bonus against
        // vehicles.
        gScenario.visibility = static_cast<int16_t>(pick(0, 1) ? pick(30, 90) : pick(3, 90));
        gScenario.currentTurn = static_cast<decltype(gScenario.currentTurn)>(pick(0, 3));
        // One round in ten has a negative preference, the case in which a shown target can go
        // unseen.
        gPref[PREF_SPOT0] = static_cast<int16_t>(pick(0, 9) == 0 ? pick(-100, -1) : pick(0, 200));
        gPref[PREF_HIDDEN_FIRE] = static_cast<int16_t>(pick(0, 1));
        gMissileFlightSpotting = static_cast<uint8_t>(pick(0, 7) == 0);
        SCOPED_TRACE(round);

        // Both formulas raise last-turn moves, so each side of every comparison below must start
        // from these copies.
        const UnitRec o0 = gUnit[o], t0 = gUnit[t];
        const int16_t r = gTurnRules.rangeBetweenUnits(o, t);
        const int32_t wantSpot = oracle::spotting(o, t, r);
        gUnit[o] = o0;
        ASSERT_EQ(spottingValue(o, t), wantSpot);
        gUnit[o] = o0;
        // The oracle ignores the hidden flag, so the shown case is settled here.
        const int32_t wantHide = gLoc[t].hidden ? oracle::concealment(o, t, r) : 0;
        gUnit[t] = t0;
        ASSERT_EQ(concealmentValue(o, t), wantHide);
        gUnit[t] = t0;
        // Counts contests decided within about a quarter of the spotting value: for 1000, a gap of
        // up to 250. The added 4 lets a tie at zero count, and 64 bits keep the multiplication
        // from overflowing.
        if (gLoc[t].hidden && std::abs(int64_t(wantHide) - wantSpot) * 4 < std::abs(int64_t(wantSpot)) + 4)
            ++close;

        // The pass: the former contest and the line.
        const bool wantSeen = oracle::sees(o, t) && lineOfSightRange(o, t, 0) < 999;
        // Holds the moves as the former contest left them. The units are then rewound so that the
        // pass raises them itself, and it must do so even when it settles a contest early.
        const UnitRec o1 = gUnit[o], t1 = gUnit[t];
        gUnit[o] = o0;
        gUnit[t] = t0;
        updateUnitSpotting(o, kSpotLookRound, 1);
        ASSERT_EQ(gLosList[o * tqz::kMaxUnits + t], wantSeen ? 1 : 0);
        ASSERT_EQ(gUnit[o].lastTurnMoves, o1.lastTurnMoves);
        ASSERT_EQ(gUnit[t].lastTurnMoves, t1.lastTurnMoves);
        (wantSeen ? seen : unseen) += 1;
    }
    gMissileFlightSpotting = 0;
    // Both outcomes, and many contests decided by a narrow margin.
    EXPECT_GT(seen, 3000);
    EXPECT_GT(unseen, 3000);
    EXPECT_GT(close, 1000);
}

// One unit among several enemies: the pass keeps what it read of its own unit from one contest to
// the next, so each pass here weighs it against four enemies in turn, in both ways.
TEST_F(SpottingOracleTest, PassesAmongSeveralEnemiesMatchTheFormerContest) {
    std::mt19937 rng(4848);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int16_t u = unit(0, kInfantry, 10, 10);
    int16_t enemies[4];
    for (int16_t& e : enemies)
        e = unit(1, kInfantry, 12, 10);
    // The unit is index 0 and the enemies 1 to 4, which the copy loops below rely on.
    ASSERT_EQ(gUnitCount, 5);
    int seenBy = 0, sees = 0;
    for (int round = 0; round < 20000; ++round) {
        if (round % 500 == 0) randomGround(rng);
        SCOPED_TRACE(round);
        const int ux = pick(1, 38), uy = pick(1, 38);
        randomUnit(rng, u, ux, uy);
        for (int16_t e : enemies)
            randomUnit(rng, e, std::clamp(ux + pick(-8, 8), 1, 38), std::clamp(uy + pick(-8, 8), 1, 38));
        // Often enemies stacked on one hex, alike in what their lines read (the pass traces such a
        // line once while the ground stays).
        if (pick(0, 1)) {
            // Each of the other three joins the leader's hex with a chance of two in three. Only
            // half of those also share its optics and elevation, so stacked units whose lines
            // differ are tried as well.
            const int16_t lead = enemies[pick(0, 3)];
            for (int16_t e : enemies)
                if (e != lead && pick(0, 2)) {
                    gLoc[e].x = gLoc[lead].x;
                    gLoc[e].y = gLoc[lead].y;
                    if (pick(0, 1)) {
                        gUnit[e].vision = gUnit[lead].vision;
                        gUnit[e].fireControl = gUnit[lead].fireControl;
                        gUnit[e].airUnit = gUnit[lead].airUnit;
                        gLoc[e].elevation = gLoc[lead].elevation;
                    }
                }
        }
        if (pick(0, 1)) gUnit[u].hexesMoved = static_cast<uint8_t>(pick(0, 12)); // raised by the first contest
        gScenario.visibility = static_cast<int16_t>(pick(5, 90));
        gPref[PREF_SPOT0] = static_cast<int16_t>(pick(0, 200));
        // In the who-sees mode the enemies are the observers, so their side's preference needs the
        // negative case too.
        gPref[PREF_SPOT1] = static_cast<int16_t>(pick(0, 9) == 0 ? pick(-50, -1) : pick(0, 200));
        gPref[PREF_HIDDEN_FIRE] = static_cast<int16_t>(pick(0, 1));
        const bool lookRound = pick(0, 1) != 0;
        // Radar in an air attack sees an aircraft with no line: off the map too, where the range of
        // two units on (-1, -1) is 100.
        static const int kRadarTargets[] = {44, 60, 214, 223};
        if (pick(0, 3) == 0) gUnit[u].unitClass = static_cast<uint8_t>(kRadarTargets[pick(0, 3)]);
        gAirAttackActive = static_cast<uint8_t>(pick(0, 1));
        if (pick(0, 9) == 0) {
            gLoc[u].x = gLoc[u].y = -1;
            for (int16_t e : enemies)
                if (pick(0, 1)) gLoc[e].x = gLoc[e].y = -1;
        }
        const int uc = gUnit[u].unitClass;
        const bool radar = uc == 44 || uc == 60 || uc == 61 || uc == 62 || uc == 214 || uc == 223 || uc == 253;

        // The former pass, step by step, on a copy of the units.
        UnitRec units0[5];
        // Locations are copied as well, because the expected pass clears hidden flags as it goes.
        LocRec locs0[5];
        for (int16_t k = 0; k < 5; ++k) {
            units0[k] = gUnit[k];
            locs0[k] = gLoc[k];
        }
        bool want[4];
        // The order matters. The first contest raises the unit's moves for the later ones, and
        // once an enemy has seen the unit, the remaining enemies meet a shown target with no
        // concealment.
        for (int i = 0; i < 4; ++i) {
            const int16_t e = enemies[i];
            if (lookRound) {
                want[i] = oracle::sees(u, e) && lineOfSightRange(u, e, 0) < 999;
                if (want[i]) gLoc[e].hidden = 0;
            } else {
                // Radar replaces only the line of sight; the contest must still be won.
                want[i] = oracle::sees(e, u) &&
                          (lineOfSightRange(e, u, 0) < 999 ||
                           (radar && gAirAttackActive && gUnit[e].fireControl >= 100));
                if (want[i]) gLoc[u].hidden = 0;
            }
        }
        // Keep the expected end state, then rewind units and locations so that the real pass
        // starts where the expected one did.
        UnitRec unitsWant[5];
        for (int16_t k = 0; k < 5; ++k) {
            unitsWant[k] = gUnit[k];
            gUnit[k] = units0[k];
            gLoc[k] = locs0[k];
        }

        updateUnitSpotting(u, lookRound ? kSpotLookRound : kSpotWhoSeesUnit, 1);
        for (int i = 0; i < 4; ++i) {
            const int16_t e = enemies[i];
            // The matrix is indexed by observer first, so the two modes read mirrored entries.
            ASSERT_EQ(lookRound ? gLosList[u * tqz::kMaxUnits + e] : gLosList[e * tqz::kMaxUnits + u], want[i] ? 1 : 0)
                << "enemy " << i;
            (lookRound ? sees : seenBy) += want[i];
        }
        for (int16_t k = 0; k < 5; ++k)
            ASSERT_EQ(gUnit[k].lastTurnMoves, unitsWant[k].lastTurnMoves) << "unit " << k;
    }
    gAirAttackActive = 0;
    EXPECT_GT(sees, 2000);
    EXPECT_GT(seenBy, 2000);
}

} // namespace

namespace {
// The map test of the sight rules as it stood: the map's size clamped to the per-hex arrays first.
bool formerSightHexOnMap(int32_t x, int32_t y) {
    // A map size of zero or less must become 0 here: cast to unsigned below, a negative size would
    // turn huge and accept nearly every position.
    const int32_t cols = gMaxX < tqz::kMapCols ? (gMaxX > 0 ? gMaxX : 0) : tqz::kMapCols;
    const int32_t rows = gMaxY < tqz::kMapRows ? (gMaxY > 0 ? gMaxY : 0) : tqz::kMapRows;
    // The cast turns a negative coordinate into a very large number, -1 into 4294967295, so one
    // comparison rejects both ends.
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(cols) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(rows);
}

// Every position near the map on either axis, and the 16-bit extremes, against map sizes below, at and
// beyond the arrays' bounds.
TEST(SightHexOracle, MapTestMatchesTheClampedSize) {
    // A plain TEST with no fixture, so the map size is saved here and put back at the end.
    const int32_t saveX = gMaxX, saveY = gMaxY;
    const int32_t sizes[] = {INT32_MIN, -70000, -1, 0, 1, 2, 38, 80, 159, 160, 161, 199, 200, 201, 40000, INT32_MAX};
    const int32_t others[] = {INT32_MIN, -32768, -1, 0, 1, 37, 79, 159, 160, 199, 200, 32767, INT32_MAX};
    // With the sweep below this makes 2053 positions, each paired with 13 values on the other axis
    // for all 256 map sizes.
    std::vector<int32_t> positions = {-32768, -32767, 32766, 32767};
    for (int32_t a = -1024; a <= 1024; ++a)
        positions.push_back(a);
    int onMap = 0;
    for (int32_t mx : sizes)
        for (int32_t my : sizes) {
            gMaxX = mx;
            gMaxY = my;
            for (int32_t a : positions)
                for (int32_t b : others) {
                    ASSERT_EQ(sightHexOnMap(a, b), formerSightHexOnMap(a, b)) << a << " " << b << " " << mx << " " << my;
                    // Repeated with the axes swapped, because columns and rows have separate
                    // limits and the dense sweep must cover both.
                    ASSERT_EQ(sightHexOnMap(b, a), formerSightHexOnMap(b, a)) << b << " " << a << " " << mx << " " << my;
                    onMap += sightHexOnMap(a, b);
                }
        }
    gMaxX = saveX;
    gMaxY = saveY;
    // Guards against agreement by rejection alone: enough of the positions tried must really lie
    // on the map.
    EXPECT_GT(onMap, 50000);
}
} // namespace
