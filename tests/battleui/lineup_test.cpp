// Line-up at the map edges and a formation placed about the cursor.
#include "battleui/lineup.h"

#include <gtest/gtest.h>

#include "state/random.h"
#include "tests/battleui/deploy_state_fixture.h"

namespace {

using deployfix::kInfantry;
using deployfix::kLightAircraft;
using deployfix::kMediumTank;
using P = std::pair<int, int>;

// The fixture adds nothing of its own; unit() and at() come from the base class. Edge 0 puts a
// side in column 1 and edge 1 in column 18, one hex inside a 20-column map, and rows are handed
// out from 1 in unit order. A position of (-1, -1) means the unit stands on no hex, either because
// it is off the map or because it is carried.
class LineUpTest : public deployfix::DeployStateTest {};

// Six units cover the cases of one call: a and b take rows 1 and 2 of side 0's column, c takes row
// 1 of side 1's, placed keeps its hex, the plane goes to off-map support and the rider gets no hex
// because it is carried.
TEST_F(LineUpTest, BothSidesStandInTheirColumnsFacingEachOther) {
    gScenario.mapEdge[0] = 1; // side 0 on the east edge
    gScenario.mapEdge[1] = 0;
    const int16_t a = unit(0, kMediumTank), b = unit(0, kInfantry);
    const int16_t c = unit(1, kMediumTank);
    const int16_t placed = unit(1, kInfantry, 10, 5); // already on the map: stays, but is reset
    gUnit[placed].status = kStatusPinned;
    const int16_t plane = unit(1, kLightAircraft);
    const int16_t rider = unit(0, kInfantry);
    gUnit[rider].carriedBy = a;
    // A routed and a pinned unit go in, so the checks for kStatusReady below show that the line-up
    // resets the status of units it places as well as of those it finds on the map.
    gUnit[b].status = kStatusRouted;
    lineUpBothSidesAtEdges(-1);
    EXPECT_EQ(at(a), P(18, 1));
    EXPECT_EQ(at(b), P(18, 2));
    EXPECT_EQ(at(c), P(1, 1));
    EXPECT_EQ(at(placed), P(10, 5));
    EXPECT_EQ(at(rider), P(-1, -1));
    // Side 0 on the east faces west (3); side 1 faces east (0).
    EXPECT_EQ(gLoc[a].hullDirection, 3);
    EXPECT_EQ(gLoc[a].turretDirection, 3);
    EXPECT_EQ(gUnit[a].hullBearing, hexDirectionBearing(3));
    EXPECT_EQ(gLoc[placed].hullDirection, 0);
    EXPECT_EQ(gUnit[placed].status, kStatusReady);
    EXPECT_EQ(gUnit[b].status, kStatusReady);
    for (int16_t u : {a, b, c, placed}) {
        EXPECT_EQ(gLoc[u].hidden, 1);
        EXPECT_EQ(gUnit[u].commandLink, 2);
        EXPECT_EQ(gUnit[u].offMap, 0);
    }
    EXPECT_EQ(gUnit[plane].offMap, 1);
    EXPECT_EQ(gUnit[plane].offMapSupport, 1);
    EXPECT_EQ(at(plane), P(-1, -1));
    // The rider is passed over by the reset too: its command link stays 0 where the four units on
    // the map get 2.
    EXPECT_EQ(gUnit[rider].commandLink, 0);
}

// Two rules for the row are tested on two maps: what happens when a side has more units than rows,
// and what happens when the row falls on water.
TEST_F(LineUpTest, RowsWrapAndTanksLeaveTheWater) {
    statefix::MapBuilder(20, 6); // rows 1..4
    std::vector<int16_t> us;
    for (int k = 0; k < 5; ++k)
        us.push_back(unit(0, kInfantry));
    lineUpBothSidesAtEdges(-1);
    EXPECT_EQ(at(us[3]), P(1, 4));
    EXPECT_EQ(at(us[4]), P(1, 1)); // on top of the first

    // Water covers rows 0 to 2 of side 1's column. The tank is due in row 1 and ends in row 3, the
    // first dry one. The swimmer still gets row 2, so the tank's detour does not push later units
    // down.
    statefix::MapBuilder(20, 8);
    for (int y = 0; y < 3; ++y)
        statefix::block(18, y).terrainFlags = kTerWater;
    const int16_t tank = unit(1, kMediumTank);
    const int16_t swimmer = unit(1, kMediumTank);
    // The swim speed is the only difference between the two tanks, and it alone lets the second
    // one stay in the water.
    gUnit[swimmer].swimSpeed = 2;
    lineUpBothSidesAtEdges(-1);
    EXPECT_EQ(at(tank), P(18, 3));
    EXPECT_EQ(at(swimmer), P(18, 2));
}

// Boats depend on the wide river, the side's mission and the kind of unit: side 0's infantry gets
// them, its unit of type 3 does not, and neither does side 1's infantry. Digging in depends on the
// mission of the other side.
TEST_F(LineUpTest, MissionsGiveBoatsAndFoxholes) {
    gWideRiver = 1;
    gScenario.mission[0] = 0; // side 0 on the Assault: side 1's ground units dig in
    gScenario.mission[1] = 3;
    const int16_t inf0 = unit(0, kInfantry), inf1 = unit(1, kInfantry), tank1 = unit(1, kMediumTank);
    const int16_t cav = unit(0, 3);
    lineUpBothSidesAtEdges(-1);
    EXPECT_EQ(gUnit[inf0].riverBoats, 1);
    EXPECT_EQ(gUnit[cav].riverBoats, 0);
    EXPECT_EQ(gUnit[inf1].riverBoats, 0);
    EXPECT_EQ(gUnit[inf1].dugIn, 1);
    EXPECT_EQ(gUnit[tank1].dugIn, 1);
    EXPECT_EQ(gUnit[inf0].dugIn, 0);

    gScenario.mission[0] = 1; // on the Advance nobody digs in
    // A new unit is needed here because inf1 and tank1 were already dug in by the first call, so
    // their flags would say nothing about the second.
    const int16_t late = unit(1, kInfantry);
    lineUpBothSidesAtEdges(-1);
    EXPECT_EQ(gUnit[late].dugIn, 0);
}

// The unit starts with facing 4, which differs from the 3 that side 1 gets on the east edge, so a
// kept facing and a reset one can be told apart.
TEST_F(LineUpTest, ScenarioBattlesKeepTheirFacings) {
    gScenario.scenarioBattle = 1;
    const int16_t u = unit(1, kMediumTank, 8, 8);
    gLoc[u].hullDirection = 4;
    lineUpBothSidesAtEdges(-1);
    EXPECT_EQ(gLoc[u].hullDirection, 4);
    gEditorMode = 1; // the editor gives the start facing all the same
    lineUpBothSidesAtEdges(-1);
    EXPECT_EQ(gLoc[u].hullDirection, 3);
}

// One call sorts four units of a side: fit is lined up, core is destroyed, spent has lost as many
// points as it cost, and fixed has auxiliary status 2 with an arrival hex, which wins over the
// edge column and keeps the facing.
TEST_F(LineUpTest, OneSideLeavesTheLostAndTheDestroyedCoreOffTheMap) {
    const int16_t fit = unit(0, kInfantry), core = unit(0, kInfantry), spent = unit(0, kInfantry);
    const int16_t fixed = unit(0, kInfantry);
    gUnit[core].coreUnit = 1;
    gUnit[core].status = kStatusDestroyed;
    gUnit[spent].lossPoints = gUnit[spent].cost;
    gUnit[fixed].auxStatus = 2;
    gUnit[fixed].arrivalX = 7;
    gUnit[fixed].arrivalY = 6;
    gLoc[fixed].hullDirection = 5;
    lineUpSideAtEdge(0);
    EXPECT_EQ(at(fit), P(1, 1));
    EXPECT_EQ(gUnit[core].offMap, 1);
    EXPECT_EQ(at(core), P(-1, -1));
    EXPECT_EQ(at(spent), P(-1, -1));
    EXPECT_EQ(at(fixed), P(7, 6));
    EXPECT_EQ(gLoc[fixed].hullDirection, 5);
}

// Auxiliary status 1, or 2 without an arrival hex set here, takes a unit off the map. Status 2
// with an arrival hex puts it there even out of a carrier. A unit with a later reinforcement turn
// is left alone, as is the carrier, which has no auxiliary status.
TEST_F(LineUpTest, AuxiliaryUnitsStepAsideAndFixedPassengersGoHome) {
    const int16_t plain = unit(0, kInfantry, 4, 4), loose = unit(0, kInfantry, 5, 4);
    const int16_t carrier = unit(0, deployfix::kApc, 6, 4), rider = unit(0, kInfantry);
    const int16_t late = unit(0, kInfantry, 7, 4);
    gUnit[plain].auxStatus = 1;
    gUnit[loose].auxStatus = 2;
    gUnit[rider].auxStatus = 2;
    gUnit[rider].carriedBy = carrier;
    gUnit[rider].arrivalX = 9;
    gUnit[rider].arrivalY = 3;
    gUnit[late].auxStatus = 1;
    gUnit[late].reinforceTurn = 4;
    restoreAuxiliaryPositions(0);
    EXPECT_EQ(at(plain), P(-1, -1));
    EXPECT_EQ(at(loose), P(-1, -1));
    EXPECT_EQ(at(rider), P(9, 3));
    EXPECT_EQ(gLoc[rider].hidden, 1);
    EXPECT_EQ(at(late), P(7, 4));
    EXPECT_EQ(at(carrier), P(6, 4));
    // The argument decides whether a unit put on its arrival hex is shown: 0 left the rider
    // hidden, 1 uncovers it.
    restoreAuxiliaryPositions(1);
    EXPECT_EQ(gLoc[rider].hidden, 0);
}

// Every test here has a headquarters at (5, 5) leading formation f, and the cursor serves as the
// anchor for the formation's places. With the random source at zero, a unit's hex follows from the
// cursor, its place number and the map edge alone.
class FormationPlacementTest : public deployfix::DeployStateTest {
  protected:
    void SetUp() override {
        DeployStateTest::SetUp();
        setRandomSource(&zeros); // no scatter (R(3) = 0), retries stand still
        hq = unit(0, kInfantry, 5, 5);
        f = formation(3, 0, hq);
        // Facing 2 and bearing 120 are what the other members of the formation are expected to
        // copy.
        gLoc[hq].hullDirection = 2;
        gUnit[hq].hullBearing = 120;
    }
    statefix::ListThenZero zeros{{}};
    int16_t hq = -1, f = -1;
};

TEST_F(FormationPlacementTest, UnitsTakeTheirPlacesAboutTheAnchor) {
    const int16_t tank = unit(0, kMediumTank, 1, 1);
    join(tank, f, 4); // edge 0: one column nearer the west edge
    const int16_t place9 = unit(0, kInfantry, 1, 2);
    // With edge 1 this place lies one column east and two rows below the anchor, so (10, 6) gives
    // (11, 8). In the first call the anchor is already in row 11, the last allowed, and the unit
    // is clamped onto it.
    join(place9, f, 19);
    gCursorX = 0; // kept two hexes inside the map
    gCursorY = 12;
    deployFormationAroundCursor(f);
    EXPECT_EQ(at(hq), P(2, 11));
    EXPECT_EQ(at(tank), P(2, 11)); // (1, 11) clamped back to column 2
    EXPECT_EQ(at(place9), P(2, 11));
    EXPECT_EQ(gLoc[tank].hullDirection, 2);
    EXPECT_EQ(gLoc[tank].turretDirection, 2);
    EXPECT_EQ(gUnit[tank].hullBearing, 120);

    gCursorX = 10;
    gCursorY = 6;
    gScenario.mapEdge[0] = 1;
    // The value must differ from the headquarters' facing 2, or a copied turret direction would
    // pass unnoticed.
    gLoc[place9].turretDirection = 0;
    deployFormationAroundCursor(f);
    EXPECT_EQ(at(hq), P(10, 6));
    EXPECT_EQ(at(tank), P(11, 6));
    EXPECT_EQ(at(place9), P(11, 8));
    EXPECT_EQ(gLoc[place9].turretDirection, 0); // infantry keeps its turret word
}

// Each of the five has one reason to be left out. They are created in rows 1 to 5 in the same
// order as the loops visit them, so k serves first as the place number and later as the expected
// row.
TEST_F(FormationPlacementTest, UnfitUnitsStayWhereTheyAre) {
    const int16_t off = unit(0, kInfantry, 1, 1), carried = unit(0, kInfantry, 1, 2),
                  late = unit(0, kInfantry, 1, 3), fixed = unit(0, kInfantry, 1, 4),
                  empty = unit(0, kInfantry, 1, 5);
    gUnit[off].offMap = 1;
    gUnit[carried].carriedBy = hq;
    gUnit[late].reinforceTurn = 3;
    gUnit[fixed].auxStatus = 2;
    gUnit[empty].men = 0;
    int k = 1;
    for (int16_t u : {off, carried, late, fixed, empty})
        join(u, f, k++);
    gCursorX = 10;
    gCursorY = 6;
    deployFormationAroundCursor(f);
    k = 1;
    for (int16_t u : {off, carried, late, fixed, empty})
        EXPECT_EQ(at(u), P(1, k++));
}

TEST_F(FormationPlacementTest, ScatterAndRetriesFollowTheDraws) {
    statefix::ScriptedRandom s;
    // R(3) = 1 scatters: dx = R(4) - R(4) = 3 - 0, dy = R(6) - R(6) = 0 - 2; the hex is mined, so one
    // retry: row + R(2) - R(2) = 1 - 0, column + R(3) - R(3) = 0 - 2.
    s.raw({1, 3, 0, 0, 2, 1, 0, 0, 2});
    setRandomSource(&s);
    gCursorX = 10;
    gCursorY = 6;
    // The scatter turns (10, 6) into (13, 4), and the mine there forces the one retry, which gives
    // (11, 5). The retry draws the row before the column, the reverse of the scatter, so the order
    // of the scripted numbers matters.
    gMine[hexIndex(13, 4)] = 1;
    deployFormationAroundCursor(f);
    EXPECT_EQ(at(hq), P(11, 5));
    // Nothing may be left over: nine numbers cover one scatter and exactly one retry.
    EXPECT_EQ(s.left(), 0u);
    // The scripted source is local to this test and ends with it, so the fixture's own source is
    // put back first.
    setRandomSource(&zeros);
}

// After fifty retries a unit takes the last hex unless it could not stand there: deep water for a
// ground unit that cannot swim, an impassable hex for a vehicle.
TEST_F(FormationPlacementTest, ForcedPlacementNeverDrownsOrStrandsAUnit) {
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 14; ++y) {
            statefix::block(x, y).terrainFlags = kTerWater;
            statefix::block(x, y).height = -3;
        }
    const int16_t boat = unit(0, 33, 4, 4); // amphibious: fit on water
    join(boat, f, 1);
    gCursorX = 10;
    gCursorY = 6;
    deployFormationAroundCursor(f);
    // The headquarters cannot swim and so keeps its old hex, while the boat takes place 1, one row
    // above the cursor.
    EXPECT_EQ(at(hq), P(5, 5));
    EXPECT_EQ(at(boat), P(10, 5));

    statefix::MapBuilder(20, 14);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 14; ++y)
            statefix::block(x, y).terrainFlags = kTerImpassable | kTerMud;
    const int16_t tank = unit(0, kMediumTank, 1, 1);
    join(tank, f, 2);
    // The cursor is still at (10, 6). Place 2 would put the tank at (10, 7), but it is a vehicle
    // on an impassable hex and does not move.
    deployFormationAroundCursor(f);
    EXPECT_EQ(at(tank), P(1, 1));
    EXPECT_EQ(at(hq), P(10, 6)); // a man on foot may stand on mud
    statefix::MapBuilder(20, 14);
    gMine[hexIndex(10, 7)] = 1; // mines do not stop a forced placement
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x)
            gMine[hexIndex(x, y)] = 1;
    // With zero draws all retries test the same hex, and on a fully mined map none can succeed, so
    // this call reaches the forced placement.
    deployFormationAroundCursor(f);
    EXPECT_EQ(at(tank), P(10, 7));
}

} // namespace
