// The unit cost model and its components, on images built in code.
#include <gtest/gtest.h>

#include <sstream>

#include "costcalc/classes.h"
#include "costcalc/exact.h"
#include "costcalc/model.h"
#include "tests/costcalc/cc_fixtures.h"
#include "tests/support/oobeditor/oob_fixtures.h"

using namespace costcalc;

namespace {

// One test's records, model and trace file together. Fill f first, then call price, or prepare
// when single components are to be called. The model holds a bare pointer into f.image, so the
// object must outlive its use and must not be copied after prepare.
struct Priced {
    OobFile f;
    CostModel m;
    std::string tracePath;
    Priced() { ccfix::blank(f); }
    void price(bool ww2 = false, bool trace = false) {
        prepare(ww2, trace);
        m.RecalculateAllUnits();
    }
    // The image and the scales, without a run (for calling components on their own).
    void prepare(bool ww2 = false, bool trace = false) {
        // Encoding comes before the pointer is taken, since it may rebuild the image buffer. After
        // any later change to f, prepare or price has to run again.
        ccfix::encode(f);
        m.image = f.image.data();
        m.ww2File = ww2;
        m.InitAllScaleRows();
        if (trace) {
            tracePath = oobfix::makeTempFolder("cctrace") + "/TQTDebug.txt";
            m.debugText = true;
            m.traceFilePath = tracePath;
        }
    }
    // Cells are addressed by column and then row, where the row is the unit number and row 0 holds
    // the headings. Values are text, so tests compare strings.
    const std::string& cost(int col, int unit) const { return m.costs.cell(col, unit); }
    const std::string& wpn(int col, int w) const { return m.wpns.cell(col, w); }
    // Reads the file anew at each call, so it also sees lines written by a later run. It needs a
    // prepare or price with trace set, which gives tracePath its value.
    std::vector<std::string> traceLines() const {
        std::vector<std::string> out;
        std::istringstream in(ccfix::readText(tracePath));
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // The whole line must match, leading blanks included; a part of a line does not count.
    bool traced(const std::string& line) const {
        for (const std::string& l : traceLines())
            if (l == line) return true;
        return false;
    }
};

} // namespace

// ---- weapon values

TEST(WeaponValues, AtgmHeatValueGrowsWithRange) {
    Priced p;
    OobWeapon& w = ccfix::weapon(p.f, 1, "ATGM", 13);
    w.accuracy = 5, w.heatPen = 30, w.warheadSize = 4, w.range = 20;
    OobWeapon& far = ccfix::weapon(p.f, 2, "ATGM long", 13);
    // Copies the whole record, so range stays the one difference that affects the value; the name
    // is then put back.
    far = w;
    far.name = "ATGM long";
    far.range = 150;
    p.price(false, true);
    // 13033 / 1500 = 8.69, cut to 8. At range 150 the sum is 145033, which gives 96.
    EXPECT_EQ(p.wpn(kWColHeat, 1), "8");  // 25 + 3000 + 8 + 10000 = 13033
    EXPECT_EQ(p.wpn(kWColHeat, 2), "96"); // + 22500 - 3000 + 112500
    EXPECT_EQ(p.wpn(kWColOnHe, 1), "0");  // no HE kill
    EXPECT_EQ(p.wpn(kWColOffHe, 1), "0");
    // 25 for each step of range beyond 100: 25 x 50 = 1250.
    EXPECT_TRUE(p.traced("add for long range HEAT (>100) - 1250"));
}

TEST(WeaponValues, Pa222ShowsTheHeatValueAsApValue) {
    Priced p;
    OobWeapon& w = ccfix::weapon(p.f, 1, "HEAT gun", 6);
    // The 222 is not priced as penetration: both columns get 4533 / 1500, cut to 3.
    w.apPen = 222, w.heatPen = 30, w.accuracy = 5, w.warheadSize = 4, w.range = 30;
    p.price(false, true);
    EXPECT_EQ(p.wpn(kWColHeat, 1), "3"); // (25 + 4500 + 8) / 1500
    EXPECT_EQ(p.wpn(kWColAp, 1), "3");
    EXPECT_TRUE(p.traced("222 Kludge - use HEAT value for AP value"));
}

TEST(WeaponValues, OffMapRangeDoublesBeyond199OnlyWithHeKill) {
    // The same gun with and without HE kill, because the kill value alone decides whether the
    // range is stretched.
    for (int kill : {5, 0}) {
        Priced p;
        OobWeapon& w = ccfix::weapon(p.f, 1, "Long gun", 5);
        w.range = 250, w.heKill = static_cast<uint8_t>(kill), w.heatPen = 10, w.apPen = 10, w.accuracy = 2,
        w.warheadSize = 2, w.hePen = 4;
        p.price(false, true);
        // Each step past 199 counts twice: 250 + (250 - 199) = 301. Without HE kill the range
        // stays 250.
        const int ro = kill ? 301 : 250;
        EXPECT_TRUE(p.traced("add for long range HEAT (>100) - " + std::to_string(25 * (ro - 100)))) << kill;
        EXPECT_TRUE(p.traced("add for off map AP - " + std::to_string(1500 * (ro - 199)))) << kill;
        // With kill this is 10 + 15050 + 4 + 452250 = 467314, and / 1500 gives 311. Without it the
        // sum is 350014, which gives 233.
        const int heat = (5 * 2 + 5 * 10 * ro + 2 * 2 + (ro - 100) * 2250) / 1500;
        EXPECT_EQ(p.wpn(kWColHeat, 1), std::to_string(heat));
        // The HE columns are compared through formatGeneral, so the expected text has the same
        // fifteen digits as the grid.
        if (kill) {
            // On map the range is capped at 150 and stretched by 1.25; off map it is 301.
            EXPECT_EQ(p.wpn(kWColOnHe, 1), formatGeneral(mulToDouble((4 + 15 + 2) * 187, extKHe())));
            EXPECT_EQ(p.wpn(kWColOffHe, 1), formatGeneral(mulToDouble((4 + 15 + 2) * 301, extKHe())));
        }
    }
}

// Neighbouring rows differ in one or two fields to sit on either side of a limit. At range 12, HE
// kill 3 earns no tag, 4 earns LMG and 10 earns LMG2. For AT weapons, HEAT 12 at range 2 is
// INFATW1, at range 4 INFATW2, and HEAT 45 is INFATW3 even at range 0.
TEST(WeaponValues, SpecialTagsOfSecondaryInfantryWeapons) {
    struct Case {
        int range, warhead, kill, accuracy, heat;
        const char* tag;
        const char* code;
    } cases[] = {
        {12, 1, 4, 5, 0, "LMG", "1"},      {12, 1, 10, 5, 0, "LMG2", "2"},   {16, 1, 4, 5, 0, "LMG2", "2"},
        {12, 1, 3, 5, 0, "", "0"},         {9, 1, 5, 5, 0, "", "0"},         {0, 3, 0, 5, 45, "INFATW3", "5"},
        {50, 3, 0, 5, 45, "INFATW3", "5"}, {2, 3, 0, 5, 12, "INFATW1", "3"}, {4, 3, 0, 5, 12, "INFATW2", "4"},
        {3, 3, 0, 5, 20, "INFATW2", "4"},  {6, 3, 0, 5, 21, "INFATW3", "5"}, {12, 1, 4, 5, 10, "LMG", "1"},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, so no tag can carry over from the row before.
        Priced p;
        OobWeapon& w = ccfix::weapon(p.f, 7, "W", 2);
        w.range = static_cast<uint8_t>(c.range), w.warheadSize = static_cast<uint8_t>(c.warhead),
        w.heKill = static_cast<uint8_t>(c.kill), w.accuracy = static_cast<uint8_t>(c.accuracy),
        w.heatPen = static_cast<uint8_t>(c.heat);
        p.price();
        EXPECT_EQ(p.wpn(kWColSpecial, 7), c.tag) << c.range << "/" << c.kill << "/" << c.heat;
        EXPECT_EQ(p.wpn(kWColSCode, 7), c.code);
    }
    Priced p;
    // The class alone is enough for the flame tag; no other field is set.
    ccfix::weapon(p.f, 3, "Flammen", 8);
    p.price();
    EXPECT_EQ(p.wpn(kWColSpecial, 3), "FLAME");
    EXPECT_EQ(p.wpn(kWColSCode, 3), "9");
}

TEST(WeaponValues, EmptySlotsAndHeadings) {
    Priced p;
    // A name made of blanks marks the slot as empty, although its class is set, so slot 2 must
    // look like the untouched slots 1 and 249.
    ccfix::weapon(p.f, 2, "   ", 6);
    p.price();
    EXPECT_EQ(p.wpn(kWColOnHe, 0), "On map HE");
    EXPECT_EQ(p.wpn(kWColSCode, 0), "SCode");
    for (int w : {1, 2, 249}) {
        EXPECT_EQ(p.wpn(kWColId, w), "");
        EXPECT_EQ(p.wpn(kWColAp, w), "0");
        EXPECT_EQ(p.wpn(kWColSpecial, w), "");
        EXPECT_EQ(p.wpn(kWColSCode, w), "0");
    }
    // Row 250 lies past the last weapon; asking for it gives empty text, not a "0" cell.
    EXPECT_EQ(p.wpn(kWColSCode, 250), "");
}

// ---- components

TEST(Components, FireControlAndRangeFinder) {
    // The values up to 99 cost the same with either flag; above that the two tables part. At 120
    // the cost is 40 x (91 + 113) = 8160 with false and 40 x (52 + 15) = 2680 with true.
    Priced p;
    const int f[] = {20, 40, 60, 80, 99, 120, 140};
    const int noRadar[] = {22, 56, 99, 142, 183, 91 + 113, 111 + 113};
    const int radar[] = {22, 56, 99, 142, 183, 52 + 15, 102 + 15 + 11};
    for (int i = 0; i < 7; ++i)
        ccfix::unit(p.f, i + 1, "U", 13).fireControl = static_cast<uint8_t>(f[i]);
    ccfix::unit(p.f, 9, "RF", 13).rangeFinder = 20;
    // No run is needed here: the component methods read the encoded records and the scales
    // directly.
    p.prepare();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p.m.FireControlCost(i + 1, false), 40 * noRadar[i]) << f[i];
        EXPECT_EQ(p.m.FireControlCost(i + 1, true), 40 * radar[i]) << f[i];
    }
    EXPECT_EQ(p.m.RangeFinderCost(9), 40 * (45 + 3));
}

// Expected values are written as products with the scale of 40, so each factor can be traced.
// Vision 44, for instance, is 40 x 88 = 3520.
TEST(Components, MovementSizeCarryAndSimpleOnes) {
    Priced p;
    ccfix::unit(p.f, 1, "Static", 13);                    // speed 0
    ccfix::unit(p.f, 2, "Truck", 26).speed = 50;          // wheeled: speed / 5
    OobUnit& amph = ccfix::unit(p.f, 3, "Own class", 26); // moveClass overrides the class
    amph.speed = 40, amph.moveClass = 3;                  // mc 2: speed / 4
    ccfix::unit(p.f, 4, "Boat", 41).speed = 30;           // mc 4: nothing
    OobUnit& big = ccfix::unit(p.f, 5, "Lifter", 60);
    big.liftCapacity = 250, big.size = 0, big.crew = 5;
    OobUnit& lift = ccfix::unit(p.f, 6, "Carrier", 25);
    lift.liftCapacity = 150, lift.crew = 3, lift.size = 0, lift.swimSpeed = 2, lift.ew = 3, lift.radio = 55,
    lift.vision = 44, lift.stabiliser = 1, lift.survivability = 4, lift.rateOfFire = 3,
    lift.smokeDischargers = 6;
    p.prepare(false, true);
    // A unit that cannot move gets a deduction, not a zero.
    EXPECT_EQ(p.m.GroundMoveCost(1), -100);
    EXPECT_EQ(p.m.GroundMoveCost(2), 40 * 10 / 2);
    EXPECT_EQ(p.m.GroundMoveCost(3), 40 * 10 / 2);
    EXPECT_EQ(p.m.GroundMoveCost(4), 0);
    // Integer arithmetic from left to right: 40 x 62 = 2480, and / 3 gives 826. Dividing before
    // multiplying would give 800.
    EXPECT_EQ(p.m.CarryCapacityCost(5), 40 * (250 - 188) / 3);
    EXPECT_EQ(p.m.CarryCapacityCost(6), 40 * (150 - 98) / 3);
    // Both units have size 0, yet the aircraft class is charged 400 and the ground unit 80.
    EXPECT_EQ(p.m.SizeCost(5), 400); // aircraft
    EXPECT_EQ(p.m.SizeCost(6), 80);  // crew of 3
    EXPECT_EQ(p.m.CrewCost(5), 120);
    EXPECT_EQ(p.m.SwimMoveCost(6), 80);
    EXPECT_EQ(p.m.ElectronicWarfareValue(6), 200);
    EXPECT_EQ(p.m.AirElectronicWarfareValue(6), 1200);
    EXPECT_EQ(p.m.RadioValue(6), 160);
    EXPECT_EQ(p.m.VisionCost(6), 40 * 88);
    EXPECT_EQ(p.m.StabiliserCost(6), 160);
    EXPECT_EQ(p.m.SurvivabilityCost(6), 8);
    EXPECT_EQ(p.m.RateOfFireCost(6), 3);
    EXPECT_EQ(p.m.SmokeDischargerCost(6), 6);
    p.m.RecalculateAllUnits();
    // The trace reports 160 where SwimMoveCost returns 80, so the two figures are checked
    // separately.
    EXPECT_TRUE(p.traced("Swim MP cost = 160"));
    EXPECT_TRUE(p.traced("VIRSS - 1 Shot"));
    // The flag is read at the time of the call, so setting it changes the next result without
    // another prepare.
    p.m.ww2File = true;
    EXPECT_EQ(p.m.ElectronicWarfareValue(6), 0);
}

TEST(Components, Armour) {
    Priced p;
    OobUnit& open = ccfix::unit(p.f, 1, "Open", 13);
    open.armour[kArmourSteel] = {10, 10, 10, 0, 0, 0, 0};
    OobUnit& shut = ccfix::unit(p.f, 2, "Shut", 13);
    // The same plates as unit 1 plus one point in the last position, which is enough to make the
    // unit count as closed and avoid the deduction of 200.
    shut.armour[kArmourSteel] = {10, 10, 10, 0, 0, 0, 1};
    ccfix::unit(p.f, 3, "Soft", 13);
    OobUnit& era = ccfix::unit(p.f, 4, "ERA", 13);
    era.armour[kArmourSteel] = {100, 40, 20, 0, 0, 0, 10};
    // Only the first facing has HEAT armour above its steel, so the sum takes 250 there and steel
    // elsewhere; the second facing is weighted by 1.5, hence 40 gives 60.
    era.armour[kArmourHeat] = {250, 0, 0, 0, 0, 0, 0};
    // The 14 is advanced ERA and counts as 4 x 1.75 = 7, which with the first 4 makes 11.
    era.era = {4, 14, 0, 0, 0, 0, 0};
    OobUnit& fort = ccfix::unit(p.f, 5, "Fort", 0);
    fort.armour[kArmourSteel] = {10, 10, 10, 0, 0, 0, 1};
    ccfix::unit(p.f, 6, "EraOnly", 13).era = {5, 0, 0, 0, 0, 0, 0};
    p.prepare(false, true);
    // 10 + 15 + 10 = 35 -> 1400 / 4 = 350 + 240 (- 200 open).
    EXPECT_EQ(p.m.ArmourValue(1), 350 + 240 - 200);
    EXPECT_EQ(p.m.ArmourValue(2), (36 * 40) / 4 + 240);
    EXPECT_EQ(p.m.ArmourValue(3), 0);
    // 250 + 60 + 20 + 10 = 340 -> 13600 / 4 = 3400; era 4 + trunc(4 * 1.75) = 11 -> 440 / 2 + 1.
    EXPECT_EQ(p.m.ArmourValue(4), 3400 + 221 + 240);
    // Class 0 is a fort, whose armour is halved: 36 becomes 18, so the value is 180 + 240 = 420.
    EXPECT_EQ(p.m.ArmourValue(5), (18 * 40) / 4 + 240);
    // ERA without any armour beneath it earns nothing, not even the flat 240.
    EXPECT_EQ(p.m.ArmourValue(6), 0);
    p.m.RecalculateAllUnits();
    EXPECT_TRUE(p.traced("Open Topped - times 0.8120"));
    EXPECT_TRUE(p.traced("Unit has Advanced ERA"));
    EXPECT_TRUE(p.traced("ERA armour value = 440"));
}

// Ammunition is priced from the rounded text in the weapon grid, not from the unrounded value, and
// each weapon's sum is rounded up: 30 x 0.04 = 1.2 costs 2.
TEST(Components, AmmunitionAtTheValueShown) {
    Priced p;
    OobWeapon& he = ccfix::weapon(p.f, 1, "HE gun", 6); // (4 + 6 + 0) * trunc(8 * 1.25) = 100
    he.hePen = 4, he.heKill = 2, he.warheadSize = 1, he.range = 8;
    OobWeapon& ap = ccfix::weapon(p.f, 2, "AP gun", 6); // 10 + 80 + 10 = 100
    ap.accuracy = 2, ap.apPen = 4, ap.range = 4, ap.warheadSize = 5;
    // Has AP but no HE kill, so its HE value is 0 and the minimum charge for carried rounds can be
    // seen.
    OobWeapon& dud = ccfix::weapon(p.f, 3, "No HE", 6);
    dud.apPen = 1, dud.range = 1;
    OobUnit& u = ccfix::unit(p.f, 1, "Gun", 6);
    u.weapon = {1, 0, 0, 0}, u.rounds[0] = {30, 0};
    OobUnit& v = ccfix::unit(p.f, 2, "Duds", 6);
    v.weapon = {3, 3, 0, 0}, v.rounds[0] = {5, 0}, v.rounds[1] = {7, 0};
    p.price();
    EXPECT_EQ(p.wpn(kWColOnHe, 1), "0.04");
    EXPECT_EQ(p.wpn(kWColAp, 2), "0.0666666666666667");
    EXPECT_EQ(p.m.HeAmmoCost(1, 30, false), 2);
    EXPECT_EQ(p.m.ApAmmoCost(2, 15), 2); // as shown, 15 rounds come to just over 1
    EXPECT_EQ(p.m.HeAmmoCost(1, 0, false), 0);
    EXPECT_EQ(p.m.HeAmmoCost(0, 10, false), 0);
    EXPECT_EQ(p.cost(kColAmmo, 1), "40");      // 2 * 3 = 6, raised to the scale
    EXPECT_EQ(p.m.HeAmmoCost(3, 5, false), 1); // no HE kill, yet carried rounds cost 1
    // Two slots of such rounds add up to far less than the scale, so the column is raised to 40 as
    // well.
    EXPECT_EQ(p.cost(kColAmmo, 2), "40");
}

TEST(Components, WeaponNumbersWithoutARowCostNothing) {
    Priced p;
    OobWeapon& w0 = ccfix::weapon(p.f, 0, "Entry 0", 8); // entry 0 is never a weapon
    w0.heKill = 9, w0.range = 5;
    OobUnit& u = ccfix::unit(p.f, 1, "Odd slots", 1);
    // Rows run from 1 to 249, so 0, 250 and 255 name no weapon. The rounds in slots 1 and 2 would
    // give a cost if those numbers were looked up.
    u.weapon = {0, 250, 255, 0}, u.rounds[1] = {10, 10}, u.rounds[2] = {10, 10}, u.size = 0;
    p.price();
    EXPECT_EQ(p.cost(kColAmmo, 1), "0");
    EXPECT_EQ(p.m.InfantryWeaponSlotExtras(1), 0);
}

// Each filled slot of an infantry unit costs 10. With size 0 the fourth slot costs 90 instead, so
// four rifles give 40 at size 1 and 120 at size 0.
TEST(Components, InfantryWeaponSlotExtras) {
    Priced p;
    OobWeapon& lmg = ccfix::weapon(p.f, 1, "MG", 2);
    lmg.range = 12, lmg.warheadSize = 1, lmg.heKill = 10; // LMG2
    OobWeapon& at = ccfix::weapon(p.f, 2, "RPG", 2);
    at.warheadSize = 3, at.heatPen = 45; // INFATW3
    ccfix::weapon(p.f, 3, "Rifle", 1);
    OobUnit& sq = ccfix::unit(p.f, 1, "Squad", 1);
    sq.weapon = {3, 3, 3, 3};
    OobUnit& s0 = ccfix::unit(p.f, 2, "Size 0", 1);
    s0.weapon = {3, 3, 3, 3}, s0.size = 0;
    sq.size = 1;
    OobUnit& armed = ccfix::unit(p.f, 3, "Armed", 1);
    // Four AP rounds and four HEAT rounds add up to 8, one over the limit of 7 named in the trace.
    armed.size = 1, armed.weapon = {2, 1, 0, 0}, armed.rounds[0] = {0, 4}, armed.heatRounds = 4;
    ccfix::unit(p.f, 4, "Tank", 13).weapon = {1, 0, 0, 0};
    p.price(false, true);
    EXPECT_EQ(p.m.InfantryWeaponSlotExtras(1), 40);
    EXPECT_EQ(p.m.InfantryWeaponSlotExtras(2), 120); // 10 + 10 + 10 + 90
    // 10 + 120 + trunc(120 + 13.2) for 8 AT rounds, then 10 + 100 for the LMG2.
    EXPECT_EQ(p.m.InfantryWeaponSlotExtras(3), 10 + 133 + 10 + 100);
    // The same kind of machine gun on a class that is not infantry brings no slot extra.
    EXPECT_EQ(p.m.InfantryWeaponSlotExtras(4), 0);
    EXPECT_TRUE(p.traced("scratch value = 120"));
    EXPECT_TRUE(p.traced(" ** weapon RPG is a INFATW3"));
    EXPECT_TRUE(p.traced("add extra for >7 AP rounds"));
}

// ---- units

TEST(Units, EmptyCrewHqAndLimits) {
    Priced p;
    ccfix::unit(p.f, 1, "  \t ", 13);
    ccfix::unit(p.f, 2, "Crew", 54).crew = 4;
    ccfix::unit(p.f, 3, "Boat", 42).speed = 10;
    OobUnit& hq = ccfix::unit(p.f, 4, "HQ", 55);
    hq.crew = 9, hq.radio = 90, hq.cost = 17;
    ccfix::unit(p.f, 5, "Nothing", 13).size = 1; // Total of 40 + 240... scaled below 2
    OobUnit& huge = ccfix::unit(p.f, 6, "Huge", 13);
    huge.armour[kArmourSteel] = {255, 255, 255, 255, 255, 255, 255};
    huge.armour[kArmourHeat] = {255, 255, 255, 255, 255, 255, 255};
    huge.fireControl = 255, huge.vision = 255, huge.rangeFinder = 255, huge.stabiliser = 255;
    // A nation unlike the file's own, so the blank nation cell below shows that an unused slot's
    // fields are not printed.
    p.f.units[1].nation = 7;
    p.price(false, true);
    EXPECT_EQ(p.cost(kColName, 1), "UNUSED");
    EXPECT_EQ(p.cost(kColBase, 1), "0");
    EXPECT_EQ(p.cost(kColOldPoints, 1), "0");
    EXPECT_EQ(p.cost(kColClass, 1), "");
    EXPECT_EQ(p.cost(kColNation, 1), "");
    EXPECT_EQ(p.cost(kColScaled, 1), "");
    // Classes 54 and 42 stay at 0 in the scaled column too; the minimum of 2 does not apply to
    // them.
    for (int u : {2, 3}) {
        EXPECT_EQ(p.cost(kColCost, u), "0");
        EXPECT_EQ(p.cost(kColExtras, u), "0");
        EXPECT_EQ(p.cost(kColScaled, u), "0");
    }
    // 50 times the scale of 40, whatever the crew and radio. The old cost of 17 is shown beside it
    // and does not enter the price.
    EXPECT_EQ(p.cost(kColCost, 4), "2000");
    EXPECT_EQ(p.cost(kColExtras, 4), "0");
    EXPECT_EQ(p.cost(kColScaled, 4), "50");
    EXPECT_EQ(p.cost(kColOldPoints, 4), "17");
    EXPECT_EQ(p.cost(kColClass, 4), "HQ");
    EXPECT_EQ(p.cost(kColNation, 4), "5");
    EXPECT_EQ(p.cost(kColScaled, 5), "2");
    EXPECT_EQ(p.cost(kColScaled, 6), "999");
    EXPECT_TRUE(p.traced("Cost capped to MAX_COST of 999"));
    EXPECT_EQ(p.cost(kColName, 0), "Name");
    EXPECT_EQ(p.cost(kColScaled, 0), "*Scaled Value*");
}

TEST(Units, ForwardObserverExtrasCountTwice) {
    Priced p;
    OobUnit& foo = ccfix::unit(p.f, 1, "FOO", 63);
    foo.crew = 3, foo.size = 1;
    p.price();
    // The base is read from the grid, so this test depends on the extra alone: 30 x 40 = 1200,
    // added once in Cost and again when Extras is added into Total.
    const int base = std::stoi(p.cost(kColBase, 1));
    EXPECT_EQ(p.cost(kColCost, 1), std::to_string(base + 1200));
    EXPECT_EQ(p.cost(kColExtras, 1), "1200");
    EXPECT_EQ(p.cost(kColTotal, 1), std::to_string(base + 2400));
}

// The text is read in single precision and the result rounded up. 1.1 becomes 1.10000002..., so 10
// points turn into 11.0000002 and cost 12, and the HQ's 50 cost 56. Zero and negative input are
// raised to 0.05: the HQ's 2.5 becomes 3, while the jeep falls to the minimum of 2. Text that is
// no usable number counts as 1.
TEST(Units, MultiplierRoundingAndLimits) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* points; // a unit whose Total / S is 10, and an HQ
        const char* hq;
    } cases[] = {
        {"1.0", "1", "10", "50"},
        {"1.1", "1.10000002384186", "12", "56"},
        {"0", "0.0500000007450581", "2", "3"},
        {"-3", "0.0500000007450581", "2", "3"},
        {"abc", "1", "10", "50"},
        {"2", "2", "20", "100"},
        {"1e60", "1", "10", "50"}, // beyond single precision
    };
    for (const Case& c : cases) {
        Priced p;
        OobUnit& u = ccfix::unit(p.f, 1, "Jeep", 26); // crew 200 + move 200, nothing else
        u.crew = 9, u.speed = 50, u.size = 1;
        ccfix::unit(p.f, 2, "HQ", 55);
        // Set before the run, which reads the text and writes it back in the form it used.
        p.m.multiplierText = c.typed;
        p.price();
        EXPECT_EQ(p.cost(kColTotal, 1), "400");
        EXPECT_EQ(p.cost(kColScaled, 1), c.points) << c.typed;
        EXPECT_EQ(p.cost(kColScaled, 2), c.hq) << c.typed;
        EXPECT_EQ(p.m.multiplierText, c.shown) << c.typed;
    }
    Priced none; // no unit: the multiplier text is not touched
    none.m.multiplierText = "1.0";
    none.price();
    EXPECT_EQ(none.m.multiplierText, "1.0");
}

TEST(Units, ScaleZeroNonNumberAndNegative) {
    Priced p;
    OobUnit& u = ccfix::unit(p.f, 1, "Jeep", 26);
    u.crew = 9, u.speed = 50, u.size = 1, u.survivability = 50;
    OobUnit& t = ccfix::unit(p.f, 2, "Tank", 13);
    t.crew = 9, t.speed = 50, t.size = 1;
    OobUnit& big = ccfix::unit(p.f, 3, "Light", 12);
    big.crew = 9, big.speed = 50, big.size = 1;
    p.prepare();
    // Column 2 holds the scale and the row is the class number. These edits come after prepare,
    // which fills the scale rows, and the run is started directly because price would prepare
    // again and overwrite them.
    p.m.scales.setCell(2, 26, "0");
    p.m.scales.setCell(2, 13, "x");
    p.m.scales.setCell(2, 12, "1234"); // no scale the grid can hold
    p.m.RecalculateAllUnits();
    EXPECT_EQ(p.cost(kColTotal, 3), "0");
    // Crew and movement vanish with a scale of 0, leaving survivability at 50 x 2 = 100.
    EXPECT_EQ(p.cost(kColTotal, 1), "100"); // survivability is not scaled
    EXPECT_EQ(p.cost(kColScaled, 1), "2");  // a scale of 0 divides nothing
    EXPECT_EQ(p.cost(kColScaled, 2), "2");
    p.m.scales.setCell(2, 26, "-40");
    p.m.RecalculateAllUnits();
    // -200 for crew, -200 for movement and +100 for survivability. Divided by -40 that is 7.5,
    // shown as 7.
    EXPECT_EQ(p.cost(kColTotal, 1), "-300");
    EXPECT_EQ(p.cost(kColScaled, 1), "7");
}

TEST(Units, FortsAndClass254ByFileKind) {
    for (bool ww2 : {false, true}) {
        Priced p;
        OobUnit& b = ccfix::unit(p.f, 1, "Bunker", 254);
        // The 10 in the last position keeps the bunker from counting as open, so no deduction
        // enters the sum.
        b.size = 1, b.crew = 1, b.armour[kArmourSteel] = {100, 0, 0, 0, 0, 0, 10};
        p.price(ww2, true);
        // Armour halved in both kinds: 110 / 2 = 55 -> 2200 / 4 + 240.
        const int base = 40 + (-100) + 550 + 240;
        EXPECT_EQ(p.cost(kColBase, 1), std::to_string(base));
        // The base is 730 in both kinds; in a WW2 file 730 x 0.66666 = 486.66 is cut to 486.
        EXPECT_EQ(p.cost(kColCost, 1), std::to_string(ww2 ? truncMul(base, 0.66666) : base));
        // Compared with the flag itself, so the line must be present for one kind and absent for
        // the other.
        EXPECT_EQ(p.traced("fort - cost is 2/3"), ww2);
        EXPECT_EQ(p.cost(kColClass, 1), ww2 ? "Bunker" : "Machinegun Team");
        EXPECT_TRUE(p.traced(std::string(ww2 ? "WW2" : "ZEV") + " >>>>> Process unit 1 - Bunker"));
    }
}

// Checks how the columns depend on each other for each calculator, taking most inputs from the
// grid itself. A changed component price therefore leaves these checks valid, while a changed
// class rule breaks them.
TEST(Units, ClassCalculatorsAndClassRules) {
    OobFile f;
    ccfix::makePricingOob(f);
    CostModel m;
    m.image = f.image.data();
    m.InitAllScaleRows();
    m.RecalculateAllUnits();
    // std::stoi throws on an empty cell, so columns that a class leaves blank are compared as text
    // below.
    auto num = [&](int col, int u) { return std::stoi(m.costs.cell(col, u)); };
    // Off-map artillery: crew + radio + rate of fire, ammunition priced off map, + 75 S, rockets x 1.1.
    EXPECT_EQ(num(kColBase, 23), 120 + 200 + 4);
    // 3000 is 75 x 40, and it is added before the factor of 1.1, so the factor applies to it as
    // well.
    EXPECT_EQ(num(kColCost, 23), truncMul(num(kColBase, 23) + num(kColAmmo, 23) + 3000, 1.1));
    // Mortar: + 5 S.
    EXPECT_EQ(num(kColCost, 20), num(kColBase, 20) + num(kColAmmo, 20) + 200);
    // Transport plane: trunc(Base x 0.3), no ammunition column.
    EXPECT_EQ(num(kColCost, 26), truncMul(num(kColBase, 26), 0.3));
    EXPECT_EQ(m.costs.cell(kColAmmo, 26), "");
    EXPECT_EQ(m.costs.cell(kColAmmo, 27), ""); // spotter
    // The ZEV SEAD plane is a strike plane worth 1.1 times as much.
    EXPECT_EQ(num(kColCost, 25), truncMul(truncMul(num(kColBase, 25) + num(kColAmmo, 25), 0.75), 1.1));
    // Helicopter: trunc(Base + 1.25 x Ammo).
    EXPECT_EQ(num(kColCost, 28), truncMulAdd(num(kColBase, 28), num(kColAmmo, 28), 1.25));
    // Elite commandos: + 2 S in Cost and in Extras, plus their slot extras.
    EXPECT_EQ(num(kColCost, 33), num(kColBase, 33) + num(kColAmmo, 33) + 80);
    // Total is Cost plus Extras, so an amount put in both columns counts twice, as with the
    // forward observer.
    EXPECT_EQ(num(kColTotal, 33), num(kColCost, 33) + num(kColExtras, 33));
    // The DD tank's class extra; the mineproof APC's.
    EXPECT_EQ(num(kColExtras, 37), 1000);
    EXPECT_EQ(num(kColExtras, 38), 200);
    for (int u = 1; u <= 39; ++u) {
        // Slots without a name have an empty scaled cell, which num could not convert.
        if (m.IsUnitSlotUnused(u)) continue;
        const int pts = num(kColScaled, u);
        // Units 31 and 36 are the crew and the boat, whose classes cost 0 and so fall below the
        // minimum of 2.
        EXPECT_TRUE(pts >= 2 || u == 31 || u == 36) << u;
        EXPECT_LE(pts, 999) << u;
    }
}

// The second argument selects the WW2 tables. The same number can mean different things there: 203
// has move class 7 in one kind and 0 in the other, and 255 is a mortar or a transport plane.
TEST(Classes, TablesOfBothKinds) {
    // The trailing blank belongs to the table's text and is compared as it stands.
    EXPECT_STREQ(zevClassName(228), "COIN Scout ");
    EXPECT_STREQ(ww2ClassName(228), "Colonial Cavalry Scout");
    EXPECT_STREQ(ww2ClassName(1), "Infantry");
    EXPECT_EQ(moveClassOfUnitClass(138, false), 3);
    EXPECT_EQ(moveClassOfUnitClass(138, true), 1);
    EXPECT_EQ(moveClassOfUnitClass(203, false), 7);
    EXPECT_EQ(moveClassOfUnitClass(203, true), 0);
    EXPECT_EQ(moveClassOfUnitClass(255, true), 7);
    EXPECT_EQ(moveClassOfUnitClass(216, false), 8);
    EXPECT_EQ(calculatorFor(255, false), Calculator::Mortar);
    EXPECT_EQ(calculatorFor(255, true), Calculator::TransportPlane);
    EXPECT_EQ(calculatorFor(203, true), Calculator::Others);
    EXPECT_EQ(calculatorFor(214, false), Calculator::StrikePlane);
    // Must stop the test on failure, because the next line reads through the pointer.
    ASSERT_NE(classExtraFor(63, false), nullptr);
    // The factor applied to the scale: 30 x 40 gives the 1200 of the forward observer test.
    EXPECT_EQ(classExtraFor(63, false)->k, 30);
    EXPECT_EQ(classExtraFor(63, true)->k, 30);
    // A null pointer means that the class has no extra.
    EXPECT_EQ(classExtraFor(229, true), nullptr);
    EXPECT_EQ(classExtraFor(245, true), nullptr);
    // A class can be elite and have its own extra at the same time, so neither check may rule out
    // the other.
    EXPECT_TRUE(isEliteClass(235, false) && classExtraFor(235, false) != nullptr);
    EXPECT_TRUE(isInfantryClass(251));
    EXPECT_FALSE(isInfantryClass(144));
}
