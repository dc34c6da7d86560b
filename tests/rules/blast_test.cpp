// The blast of landing rounds and of exploding ammunition carriers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "rules/blast.h"
#include "rules/impact.h"
#include "tests/rules/indirect_fixture.h"

using namespace indfix;
using statefix::addWeapon;
using statefix::block;
using statefix::ScopedScript;

namespace {

class BlastTest : public IndirectTest {
  protected:
    int16_t weapon(uint8_t kind, uint8_t warhead, uint8_t kill = 20) {
        const int16_t w = addWeapon(2, 1, 2, kind, 20, warhead);
        gWeapon[w].heKill = kill;
        gWeapon[w].apKill = kill;
        return w;
    }
    int16_t tank(int side, int x, int y) {
        const int16_t t = unit(side, 13, x, y);
        gUnit[t].armour[1][1] = 10;
        gUnit[t].size = 3;
        gUnit[t].isVehicle = 1;
        return t;
    }
};

TEST_F(BlastTest, RadiusByAmmunitionAndWarhead) {
    const int16_t firer = unit(0, 10, 30, 30);
    struct Case {
        uint8_t kind, warhead;
        int16_t ammo;
        bool minelet, clusterOrder;
        int draws; // draws taken: 1 for the radius roll
        int16_t radius;
    } cases[] = {
        {2, 6, kAmmoHE, false, false, 1, 1},
        {2, 8, kAmmoHE, false, false, 1, 2}, // warhead above 7: at least 2
        {2, 48, kAmmoHE, false, false, 1, 2},
        {2, 72, kAmmoHE, false, false, 1, 3},
        {2, 3, kAmmoHE, false, false, 1, 0}, // below 4: no blast
        {2, 3, kAmmoHE, true, false, 1, 1},  // minelet deliveries always blast
        {2, 24, kAmmoSabot, false, false, 0, 0},
        {2, 24, kAmmoAP, false, false, 0, 0},
        {2, 60, kAmmoAP, false, true, 1, 2},    // cluster AP blasts, at most 2
        {2, 24, kAmmoHEAT, false, false, 1, 0}, // the radius roll is taken, then 0
        {12, 24, kAmmoHE, false, false, 1, 0},  // guided missiles
        {15, 24, kAmmoHE, false, false, 0, 0},  // minelets themselves
    };
    for (const Case& c : cases) {
        const int16_t w = weapon(c.kind, c.warhead);
        gMineletMode = c.minelet ? 1 : 0;
        gUnit[firer].order = c.clusterOrder ? kOrderCluster : kOrderBombard;
        ScopedScript s;
        s.script.raw({0});
        EXPECT_EQ(blastRadius(firer, w, c.ammo, 10, 10, kOrderAreaFire, nullptr, nullptr), c.radius)
            << int(c.kind) << "/" << int(c.warhead) << "/" << c.ammo;
        EXPECT_EQ(s.script.drawsTaken(), static_cast<size_t>(c.draws));
        gMineletMode = 0;
    }
}

TEST_F(BlastTest, FirerIsNeverCaughtInItsOwnDirectShot) {
    const int16_t w = weapon(2, 6);
    const int16_t firer = unit(0, 13, 10, 10);
    const int16_t target = unit(1, 1, 11, 10);
    ScopedScript s;
    s.script.raw({0});
    applyBlastToHex(11, 10, target, firer, w, kAmmoHE);
    EXPECT_EQ(+gUnit[firer].suppression, 0);
    EXPECT_EQ(+gUnit[target].suppression, 0); // radius 1 - 1: nothing at all
    EXPECT_EQ(count("soft"), 0);
}

TEST_F(BlastTest, OthersOnTheImpactHexOnlySufferUnderAreaFire) {
    const int16_t w = weapon(2, 6);
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t target = unit(1, 1, 10, 10);
    const int16_t other = unit(1, 1, 10, 10);
    {
        ScopedScript s;
        s.script.raw({0});
        applyBlastToHex(10, 10, target, firer, w, kAmmoHE);
        EXPECT_EQ(+gUnit[target].suppression, 3); // r + 2
        EXPECT_EQ(+gUnit[other].suppression, 0);
    }
    {
        ScopedScript s;
        s.script.raw({0});
        applyBlastToHex(10, 10, -1, firer, w, kAmmoHE);
        EXPECT_EQ(+gUnit[other].suppression, 3);
    }
}

TEST_F(BlastTest, SoftTargetNextToTheImpact) {
    const int16_t w = weapon(2, 6, 20);
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t target = unit(1, 1, 10, 10);
    const int16_t inf = unit(1, 1, 11, 10);
    ScopedScript s;
    s.script.raw({0, 80, 10}); // radius, hit (80 > 66), not lost (10 <= 50)
    applyBlastToHex(10, 10, target, firer, w, kAmmoHE);
    EXPECT_EQ(s.script.left(), 0u);
    // k = 20 / 1 + 1 = 21 x 0.66 for a foot unit that has not moved; w = 6 / 1 + 1
    EXPECT_EQ(count("soft " + std::to_string(inf) + " k13 w7 c0 f" + std::to_string(firer)), 1);
    EXPECT_GT(+gUnit[inf].suppression, 0);
}

TEST_F(BlastTest, ArmourNextToTheImpact) {
    const int16_t w = weapon(2, 6, 20);
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t target = unit(1, 1, 10, 10);
    const int16_t t = tank(1, 11, 10);
    ScopedScript s;
    // radius; hit (70 > 57); HE kept (10 <= 28); warhead roll (5 <= 7); armour hit (3 <= 6)
    s.script.raw({0, 70, 10, 5, 3});
    applyBlastToHex(10, 10, target, firer, w, kAmmoHE);
    EXPECT_EQ(s.script.left(), 0u);
    EXPECT_EQ(count("armour " + std::to_string(t) + " w" + std::to_string(w) + " r99 a0"), 1);
}

TEST_F(BlastTest, AmmunitionExplosionUsesItsOwnWeaponRecord) {
    const int16_t carrier = unit(0, 56, 10, 10);
    const int16_t t = tank(1, 11, 10);
    addWeapon(198, 1, 198, 2, 1, 0); // whatever the battle keeps there is not used
    ScopedScript s;
    s.script.raw({80});
    blastUnitsAroundHex(10, 10, carrier);
    EXPECT_EQ(count("armour " + std::to_string(t) + " w" + std::to_string(kAmmoExplosionWeapon)), 1);
}

// Neither a landing round nor an exploding carrier reaches a unit on the border ring, and neither
// goes off on the ring itself.
TEST_F(BlastTest, BlastStopsAtTheBorderRing) {
    const int16_t w = weapon(2, 6, 20);
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t ring = unit(1, 1, 0, 10);
    const int16_t inside = unit(1, 1, 2, 10);
    const int16_t carrier = unit(1, 56, 1, 10);
    gUnit[carrier].status = kStatusAbandoned; // out of the round's blast
    {
        ScopedScript s;
        s.script.raw({0, 80, 10}); // radius 1; the unit inside: hit, kept
        applyBlastToHex(1, 10, -1, firer, w, kAmmoHE);
        EXPECT_EQ(s.script.left(), 0u);
    }
    {
        ScopedScript s;
        s.script.raw({80}); // the unit inside: hit by the carrier's explosion
        blastUnitsAroundHex(1, 10, carrier);
        EXPECT_EQ(s.script.left(), 0u);
    }
    EXPECT_EQ(count("soft " + std::to_string(inside)), 2);
    EXPECT_EQ(count("soft " + std::to_string(ring)), 0);
    EXPECT_EQ(+gUnit[ring].suppression, 0);

    gRec.calls.clear();
    gUnit[inside].suppression = 0;
    ScopedScript s; // on the ring: no radius roll, nothing at all
    applyBlastToHex(0, 10, -1, firer, w, kAmmoHE);
    blastUnitsAroundHex(0, 10, carrier);
    EXPECT_EQ(s.script.drawsTaken(), 0u);
    EXPECT_TRUE(gRec.calls.empty());
    EXPECT_EQ(+gUnit[inside].suppression, 0);
}

// Units more rows off than the radius are out of the blast, whatever their place in the list; the
// target is suppressed wherever it stands, and the units listed after it are still reached.
TEST_F(BlastTest, RowsOutOfReachAreLeftAndTheTargetIsSuppressedAnywhere) {
    const int16_t w = weapon(2, 6, 20); // radius 1
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t above = unit(1, 1, 10, 8); // two rows up
    const int16_t target = unit(1, 1, 20, 30);
    const int16_t below = unit(1, 1, 10, 12); // two rows down
    const int16_t near = unit(1, 1, 10, 11);  // one row down, next to the impact
    const int16_t left = unit(1, 1, 8, 10);   // two columns off
    const int16_t right = unit(1, 1, 12, 10); // two columns off
    ScopedScript s;
    s.script.raw({0, 0}); // radius; the unit next to it is not hit
    applyBlastToHex(10, 10, target, firer, w, kAmmoHE);
    EXPECT_EQ(s.script.left(), 0u);
    EXPECT_EQ(+gUnit[target].suppression, 3); // r + 2
    EXPECT_GT(+gUnit[near].suppression, 0);
    for (const int16_t out : {above, below, left, right})
        EXPECT_EQ(+gUnit[out].suppression, 0) << out;
}

// What the blast's walk rests on: no hex distance is below the rows or the columns between two hexes.
TEST(BlastReach, NoDistanceIsBelowTheRowsOrTheColumnsBetween) {
    for (int16_t x1 = 4; x1 <= 5; ++x1)
        for (int16_t y1 = 4; y1 <= 5; ++y1)
            for (int16_t x2 = 0; x2 < 40; ++x2)
                for (int16_t y2 = 0; y2 < 40; ++y2) {
                    const int d = hexDistance(x1, y1, x2, y2);
                    ASSERT_GE(d, std::abs(x2 - x1)) << x1 << "," << y1 << " " << x2 << "," << y2;
                    ASSERT_GE(d, std::abs(y2 - y1)) << x1 << "," << y1 << " " << x2 << "," << y2;
                }
}

class ImpactTest : public BlastTest {};

TEST_F(ImpactTest, AbandonedAndDestroyedUnitsAreNotTouched) {
    const int16_t w = weapon(2, 10);
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t a = unit(1, 1, 10, 10);
    const int16_t b = tank(1, 10, 10);
    gUnit[a].status = kStatusAbandoned;
    gUnit[b].status = kStatusDestroyed;
    ScopedScript s; // no draws at all
    hitUnitsInHex(firer, 0, 10, 10, 10, w, 10, 2, 0, 10, 0);
    EXPECT_EQ(s.script.drawsTaken(), 0u);
    EXPECT_TRUE(gRec.calls.empty());
}

TEST_F(ImpactTest, DugInInfantryAmongTreesThatHasNotMoved) {
    const int16_t w = weapon(2, 5, 10);
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t inf = unit(1, 1, 10, 10);
    gUnit[inf].dugIn = 1;
    gUnit[inf].size = 2;
    gUnit[inf].morale = 99;
    block(10, 10).terrainFlags = kTerTrees;
    ScopedScript s;
    s.script.raw({0, 50}); // morale holds; no warhead bonus
    hitUnitsInHex(firer, 0, 10, 10, 10, w, 5, 2, 0, 10, 0);
    EXPECT_EQ(s.script.left(), 0u);
    // (2 x 2 + 10 + 0 + 2 + 20) = 36, halved for dug in = 18, x 0.6 = 10, x 0.9 = 9
    EXPECT_EQ(count("soft " + std::to_string(inf) + " k10 w5 c9"), 1);
    EXPECT_EQ(+gUnit[inf].suppression, 1);
}

// The preference is a percentage of the normal effect, applied to the casualty chance of soft
// targets and to the hit chance of hard ones.
TEST_F(ImpactTest, ArtilleryEffectPreferenceScalesAsAPercentage) {
    struct Case {
        int pref;
        int footChance, truckChance; // chances passed to the casualty roll
        int hardHits, hardMisses;    // a hit roll that hits and one that misses the tank (0: none)
    } cases[] = {
        // (2 x 2 + 10 + 5 + 20) = 39 scaled, + 5 in the open; (3 x 3 + 10 + 15 + 5) = 39 scaled;
        // the tank's 100 scaled, at least 1
        {0, 5, 0, 0, 1},
        {50, 24, 19, 49, 50},
        {100, 44, 39, 99, 100},
        {200, 83, 78, 100, 0},
    };
    const int16_t w = weapon(2, 10, 10);
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t foot = unit(1, 1, 10, 10);
    const int16_t truck = unit(1, 13, 10, 10);
    gUnit[truck].isVehicle = 1;
    gUnit[truck].size = 3;
    const int16_t t = tank(1, 12, 12);
    gUnit[foot].size = 2;
    for (int16_t u : {foot, truck, t})
        gUnit[u].status = kStatusPinned; // no Ready suppression draws
    const std::string f = " f" + std::to_string(firer);
    for (const Case& c : cases) {
        gPref[PREF_ARTY_EFFECT] = static_cast<int16_t>(c.pref);
        gRec.calls.clear();
        {
            ScopedScript s;
            // each: morale holds; the squad gets no warhead bonus, the truck is not struck outright
            s.script.raw({0, 99, 0, 249});
            hitUnitsInHex(firer, 0, 10, 10, 10, w, 10, 2, 0, 10, 0);
            EXPECT_EQ(s.script.left(), 0u) << c.pref;
        }
        EXPECT_EQ(count("soft " + std::to_string(foot) + " k10 w10 c" + std::to_string(c.footChance) + f), 1)
            << c.pref;
        EXPECT_EQ(count("soft " + std::to_string(truck) + " k10 w10 c" + std::to_string(c.truckChance) + f),
                  1)
            << c.pref;
        if (c.hardHits > 0) {
            ScopedScript s;
            s.script.raw({c.hardHits - 1, 0, 0}); // the hit, the strike roll, the morale roll
            hitUnitsInHex(firer, 0, 12, 12, 10, w, 10, 2, 0, 10, 0);
            EXPECT_EQ(s.script.left(), 0u) << c.pref;
            EXPECT_EQ(count("armour " + std::to_string(t)), 1) << c.pref;
        }
        if (c.hardMisses > 0) {
            gRec.calls.clear();
            ScopedScript s;
            s.script.raw({c.hardMisses - 1});
            hitUnitsInHex(firer, 0, 12, 12, 10, w, 10, 2, 0, 10, 0);
            EXPECT_EQ(s.script.left(), 0u) << c.pref;
            EXPECT_EQ(count("armour"), 0) << c.pref;
        }
    }
}

TEST_F(ImpactTest, HelicopterInTheAirIsHitAQuarterAsOftenAndMayEvade) {
    const int16_t w = weapon(2, 10, 10);
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t heli = unit(1, 53, 10, 10);
    gUnit[heli].airUnit = 1;
    gUnit[heli].armour[1][1] = 5;
    gLoc[heli].elevation = 2;
    gUnit[heli].status = kStatusPinned;
    gUnit[heli].suppression = 20;
    ScopedScript s;
    s.script.raw({30, 24, 1}); // 31 is not below 25: missed; evasion roll 24 > 22; suppression 1
    hitUnitsInHex(firer, 0, 10, 10, 10, w, 10, 2, 0, 10, 0);
    EXPECT_EQ(count("evade " + std::to_string(heli)), 1);
    EXPECT_EQ(count("armour"), 0);
}

TEST_F(ImpactTest, CarrierOnWaterKeepsItsPassengers) {
    const int16_t w = weapon(2, 30, 10);
    const int16_t firer = unit(0, 10, 30, 30);
    const int16_t apc = tank(1, 10, 10);
    const int16_t inf = unit(1, 1, -1, -1);
    gUnit[apc].nextPassenger = inf;
    gUnit[apc].status = kStatusPinned;
    gUnit[apc].suppression = 20;
    block(10, 10).terrainFlags = kTerWater;
    ScopedScript s;
    // hit (1 < 100), h roll 0 < h, not dug in: penetration suppression, morale roll
    s.script.raw({0, 0, 0, 0});
    hitUnitsInHex(firer, 0, 10, 10, 10, w, 30, 2, 0, 10, 0);
    EXPECT_EQ(count("unload"), 0);
    EXPECT_EQ(count("armour " + std::to_string(apc)), 1);
    // the same hit on dry ground throws them out
    block(10, 10).terrainFlags = 0;
    s.script.raw({0, 0, 0, 0, 0, 0});
    hitUnitsInHex(firer, 0, 10, 10, 10, w, 30, 2, 0, 10, 0);
    EXPECT_GE(count("unload " + std::to_string(apc)), 1);
}

} // namespace
