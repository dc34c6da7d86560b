// Movement costs by terrain, season and movement class, and the move radius.
#include <queue>

#include "tests/rules/move_fixture.h"
#include "rules/move_cost.h"
#include "rules/path.h"

namespace {

// Adds nothing to the fixture but a suite name, so each test starts from its 20 by 20 summer map
// of open ground and changes only what it prices.
class MoveCost : public MoveRulesTest {};

struct CostCase {
    const char* what;
    uint32_t flags;
    int cls;
    int expected;
};

TEST_F(MoveCost, TerrainByMovementClass) {
    // foot 67 (rifle squad), wheeled 27 (truck), all-terrain 11 (armoured car), tracked 59 (tank)
    const CostCase cases[] = {
        {"open foot", 0, 67, 2},
        {"open wheeled", 0, 27, 3},
        {"field wheeled", kTerField, 27, 4},
        {"trees foot", kTerTrees, 67, 3},
        {"trees wheeled", kTerTrees, 27, 9},
        {"trees tracked", kTerTrees, 59, 4},
        {"stone building wheeled", kTerStoneBuilding, 27, 18},
        {"road tracked", kTerSecondaryRoad, 59, 1},
        {"road on a slope", kTerSecondaryRoad | kTerSlope, 59, 2},
        {"railway alone tracked", kTerRailway, 59, 2},
        {"stream foot", kTerStream, 67, 6},
        {"stream tracked", kTerStream, 59, 18},
        {"swamp wheeled", kTerSwamp, 27, 12},
        {"mud foot", kTerMud, 67, 4},
        {"mud wheeled", kTerMud, 27, 30},
        {"mud all-terrain", kTerMud, 11, 21},
        {"mud tracked", kTerMud, 59, 14},
        {"hedgerow foot", kTerHedgerow, 67, 5},
        {"hedgerow wheeled", kTerHedgerow, 27, 27},
        {"hedgerow all-terrain", kTerHedgerow, 11, 21},
        {"hedgerow tracked", kTerHedgerow, 59, 15},
        {"trench tracked", kTerTrench, 59, 22},
        {"rough foot", kTerRough, 67, 3},
        {"impassable foot", kTerImpassable, 67, 6},
        {"impassable commando", kTerImpassable, 83, 4},
        {"impassable bicycles", kTerImpassable, 179, 20},
        {"impassable cycle squad on wheels", kTerImpassable, 172, kImpassable},
        {"impassable cavalry", kTerImpassable, 3, kImpassable},
        {"impassable tracked", kTerImpassable, 59, kImpassable},
        {"impassable with road", kTerImpassable | kTerRailway, 59, 3},
        {"soft sand foot", kTerSoftSand, 67, 3},
        {"soft sand wheeled", kTerSoftSand, 27, 7},
        {"soft sand tracked", kTerSoftSand, 59, 5},
        {"snowdrifts foot", kTerSnowdrifts, 67, 3},
        {"snowdrifts tracked", kTerSnowdrifts, 59, 5},
        {"snowdrifts snow vehicle", kTerSnowdrifts, 167, 3},
        {"damaged open", kTerHole, 67, 3},
    };
    // Each round lays the map afresh before setting the flags, and the unit is deleted at the end
    // so that the next class is priced alone. The unit stands at 3,3, away from the priced hex,
    // and the units are counted once it is placed.
    for (const CostCase& c : cases) {
        useMap(20, 20);
        setFlags(5, 5, c.flags);
        int16_t u = unit(0, c.cls, 3, 3);
        countUnitsPerHex(0);
        EXPECT_EQ(hexMoveCost(5, 5, u, 0), c.expected) << c.what;
        deleteUnit(u);
    }
}

// Covers obstacles laid over the ground: wire, dragon's teeth and mines. The wire prices are asked
// with the last argument 1, the others with 0.
TEST_F(MoveCost, WireMinesAndTeeth) {
    struct WireCase {
        const char* what;
        int cls, load, expected;
    } cases[] = {
        {"foot", 67, 0, 14},
        {"commando", 83, 0, 6},
        {"tracked heavy", 59, 30, 12},
        {"tracked light", 59, 10, 27},
        {"halftrack", 24, 10, 32},
        {"wheeled", 27, 0, 63},
        {"motorcycle", 49, 0, kImpassable},
        {"aircraft", 44, 0, 1},
    };
    for (const WireCase& c : cases) {
        useMap(20, 20);
        gWire[hexIndex(5, 5)] = 1;
        int16_t u = unit(0, c.cls, 3, 3);
        // The unit helper does not set loadCost, so it is set here. It changes the price of wire
        // for tracks: the same class 59 pays 12 with a load cost of 30 but 27 with 10.
        gUnit[u].loadCost = static_cast<uint8_t>(c.load);
        countUnitsPerHex(0);
        EXPECT_EQ(hexMoveCost(5, 5, u, 1), c.expected) << c.what;
        deleteUnit(u);
    }
    // Laying the map again clears the wire left on 5,5 by the loop, so the teeth alone decide the
    // prices there: the tank is stopped, while the squad pays its open-ground 2 and the plane its
    // 1.
    useMap(20, 20);
    int16_t tank = unit(0, 59, 3, 3);
    int16_t squad = unit(0, 67, 3, 4);
    int16_t plane = unit(0, 44, 3, 5);
    gDragon[hexIndex(5, 5)] = 1;
    countUnitsPerHex(0);
    EXPECT_EQ(hexMoveCost(5, 5, tank, 0), kImpassable);
    EXPECT_EQ(hexMoveCost(5, 5, squad, 0), 2);
    EXPECT_EQ(hexMoveCost(5, 5, plane, 0), 1);
    // A known minefield costs 10 plus the units on it whatever the ground.
    setFlags(6, 6, kTerSwamp);
    gMineDetect[hexIndex(6, 6)] = 1;
    unit(1, 67, 6, 6);
    unit(1, 67, 6, 6);
    // Counted again because the two squads were placed after the last count. With both on the hex
    // the price is 10 + 2 = 12, and the swamp adds nothing.
    countUnitsPerHex(0);
    EXPECT_EQ(hexMoveCost(6, 6, tank, 0), 12);
    // A defender prices its own unmarked mines.
    gMine[hexIndex(7, 7)] = 1;
    EXPECT_EQ(hexMoveCost(7, 7, squad, 0), 2);
    // Mission 3 makes side 0 the defender. The same hex then goes from the open-ground 2 to 10 +
    // 0, as no unit stands on it.
    gScenario.mission[0] = 3;
    EXPECT_EQ(hexMoveCost(7, 7, squad, 0), 10);
}

// The scenario settings carry over from one check to the next, so the order of the lines matters:
// each check changes only some of season, month, climate and height and relies on the rest.
TEST_F(MoveCost, StreamsBySeasonAndWater) {
    int16_t squad = unit(0, 67, 3, 3);
    setFlags(5, 5, kTerStream | kTerClear);
    countUnitsPerHex(0);
    EXPECT_EQ(hexMoveCost(5, 5, squad, 0), 6);
    gScenario.season = 2;
    gScenario.month = 1;
    EXPECT_EQ(hexMoveCost(5, 5, squad, 0), 2); // frozen in January
    gScenario.climateClass = 3;
    EXPECT_EQ(hexMoveCost(5, 5, squad, 0), 6); // never frozen in the tropics
    gScenario.season = 1;
    // The climate is still 3 here, but the season is back to summer. Only the height below zero
    // halves the stream's price, from 6 to 3.
    statefix::block(5, 5).height = -1;
    EXPECT_EQ(hexMoveCost(5, 5, squad, 0), 3); // a ford costs half
    // Open ground in winter without grass costs one more; skis do not pay it.
    gScenario.season = 2;
    // Puts back the fixture's climate, which the tropics check had changed. The squad then pays 2
    // + 1 = 3 on the bare hex and the ski unit 2.
    gScenario.climateClass = 2;
    int16_t ski = unit(0, 162, 3, 4);
    EXPECT_EQ(hexMoveCost(6, 6, squad, 0), 3);
    EXPECT_EQ(hexMoveCost(6, 6, ski, 0), 2);

    gScenario.season = 1;
    setFlags(8, 8, kTerWater);
    statefix::block(8, 8).height = -1;
    EXPECT_EQ(hexMoveCost(8, 8, squad, 0), 9); // shallow water
    statefix::block(8, 8).height = -3;
    EXPECT_EQ(hexMoveCost(8, 8, squad, 0), kImpassable);
    gUnit[squad].riverBoats = 1; // boats let the planner look across, not the move
    EXPECT_EQ(hexMoveCost(8, 8, squad, 0), 2);
    EXPECT_EQ(hexMoveCost(8, 8, squad, 1), kImpassable);
    // Unlike boats, a swim speed also counts when the last argument is 1. With no points used deep
    // water costs 1; once the 4 points used equal the swim speed of 4, the price rises to 9 but
    // the hex stays enterable.
    gUnit[squad].swimSpeed = 4;
    EXPECT_EQ(hexMoveCost(8, 8, squad, 1), 1);
    gUnit[squad].moveUsed = 4;
    EXPECT_EQ(hexMoveCost(8, 8, squad, 1), 9);
}

// On a map of 20 rows, rows 0 and 19 belong to the border and cannot be entered. A terrain value
// of 0 stops the squad but not the plane, and a coordinate or unit number of -1 gets the
// impassable price.
TEST_F(MoveCost, OuterRowsAndBareGround) {
    int16_t squad = unit(0, 67, 3, 3);
    int16_t plane = unit(0, 44, 3, 4);
    countUnitsPerHex(0);
    EXPECT_EQ(hexMoveCost(5, 0, squad, 0), kImpassable);
    EXPECT_EQ(hexMoveCost(5, 19, squad, 0), kImpassable);
    gTerrain[hexIndex(6, 6)] = 0;
    EXPECT_EQ(hexMoveCost(6, 6, squad, 0), kImpassable);
    EXPECT_EQ(hexMoveCost(6, 6, plane, 0), 1);
    EXPECT_EQ(hexMoveCost(-1, 6, squad, 0), kImpassable);
    EXPECT_EQ(hexMoveCost(6, 6, -1, 0), kImpassable);
}

// Directions 0 and 3 run along the row to larger and smaller x, 1 and 2 lead to larger y, 4 and 5
// to smaller y. A target mostly sideways counts as along the row: from 5,5 to 9,6 is 4 across and
// 1 down, which gives 0.
TEST_F(MoveCost, DirectionToward) {
    EXPECT_EQ(hexDirectionToward(5, 5, 6, 5), 0);
    EXPECT_EQ(hexDirectionToward(5, 5, 4, 5), 3);
    EXPECT_EQ(hexDirectionToward(5, 5, 9, 6), 0);
    EXPECT_EQ(hexDirectionToward(5, 5, 6, 9), 1);
    EXPECT_EQ(hexDirectionToward(5, 5, 4, 9), 2);
    EXPECT_EQ(hexDirectionToward(5, 9, 6, 5), 5);
    EXPECT_EQ(hexDirectionToward(5, 9, 4, 5), 4);
}

// ---- Move radius ----

// Textbook Dijkstra over the same prices, with the radius's own rules: a first step beyond the
// budget is shown with nothing left, water without a crossing ends the walk.
std::vector<int> referenceRadius(int16_t u, int budget, bool firstStep) {
    // Holds the most points left on reaching each hex. -1 means not reached, which must stay
    // distinct from 0, a hex reached with nothing left.
    std::vector<int> best(tqz::kHexCount, -1);
    using Item = std::pair<int, int>; // points left, hex
    // The queue hands out the largest pair first, so the hex with the most points left is expanded
    // next, the mirror image of taking the shortest distance first.
    std::priority_queue<Item> open;
    const int16_t sx = gLoc[u].x, sy = gLoc[u].y;
    best[hexIndex(sx, sy)] = budget;
    open.push({budget, hexIndex(sx, sy)});
    while (!open.empty()) {
        auto [left, h] = open.top();
        open.pop();
        // A hex is queued again whenever a better route to it turns up, so an older entry with
        // fewer points is dropped here.
        if (left < best[h]) continue;
        const int16_t x = static_cast<int16_t>(h / tqz::kMapRows),
                      y = static_cast<int16_t>(h % tqz::kMapRows);
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx, ny;
            stepHex(d, 1, x, y, &nx, &ny);
            // Keeps the walk off the border ring, and also keeps the coordinates valid for the
            // hexIndex call below.
            if (!(nx > 0 && ny > 0 && nx < gMaxX - 1 && ny < gMaxY - 1)) continue;
            const int c = hexMoveCost(nx, ny, u, 0);
            int nb = left - c;
            if (c > left) {
                // Only a step from the start hex may overrun the budget, and only onto a hex that
                // is not impassable. With 3 points beside a stream priced 18, the stream hex gets
                // 0 points; from anywhere else it would be skipped.
                if (!(firstStep && h == hexIndex(sx, sy) && c != kImpassable)) continue;
                nb = 0;
            }
            const int n = hexIndex(nx, ny);
            if (nb > best[n]) {
                best[n] = nb;
                // A hex reached with 0 points is recorded but not queued, so the walk ends there.
                if (nb > 0) open.push({nb, n});
            }
        }
    }
    // The start was needed as a source but is not a destination, so it is reported as not reached.
    best[hexIndex(sx, sy)] = -1;
    return best;
}

TEST_F(MoveCost, RadiusOfAFastUnitMatchesTheCheapestRoutes) {
    useMap(60, 60);
    // Woods, a muddy patch and a road make the cheapest routes wind.
    for (int x = 10; x < 40; ++x)
        for (int y = 10; y < 50; ++y)
            if ((x * 7 + y * 3) % 5 == 0)
                setFlags(x, y, kTerTrees);
            else if ((x + y) % 11 == 0)
                setFlags(x, y, kTerMud);
    // setFlags replaces the flags instead of adding to them, so the road also wipes out the trees
    // and mud laid along its row.
    for (int x = 1; x < 59; ++x)
        setFlags(x, 30, kTerSecondaryRoad);
    int16_t car = unit(0, 11, 30, 30, 60); // armoured car, all-terrain wheels
    computeMoveRadius(car);
    // The budget must equal the car's allowance of 60, and the first-step rule applies because the
    // car has not used any points yet.
    const std::vector<int> want = referenceRadius(car, 60, true);
    int mismatches = 0, reached = 0;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y) {
            const int h = hexIndex(x, y);
            if (x == 30 && y == 30) continue;
            reached += want[h] >= 0;
            // An overlay of 0 marks a hex within the radius. A hex is wrong if only one side
            // reaches it, or if both do with different points left; points are not compared on
            // unreached hexes.
            if ((want[h] >= 0) != (gBlock[h].overlay == 0) || (want[h] >= 0 && want[h] != gRadiusLeft[h]))
                ++mismatches;
        }
    // Guards against an empty agreement: two radii that reached next to nothing would also show no
    // mismatch.
    EXPECT_GT(reached, 200);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(MoveCost, RadiusFirstStepAndRefusals) {
    int16_t u = unit(0, 59, 5, 5, 3);
    setFlags(6, 5, kTerStream); // 18 for a tank
    computeMoveRadius(u);
    EXPECT_EQ(+gBlock[hexIndex(6, 5)].overlay, 0); // shown though it costs more than the budget
    EXPECT_EQ(gRadiusLeft[hexIndex(6, 5)], 0);
    EXPECT_EQ(+gBlock[hexIndex(7, 5)].overlay, 1); // nothing beyond it
    // One point used means the unit has already moved, so the first-step allowance is gone and the
    // stream hex stays dark.
    gUnit[u].moveUsed = 1;
    computeMoveRadius(u);
    EXPECT_EQ(+gBlock[hexIndex(6, 5)].overlay, 1);

    gUnit[u].moveUsed = 0;
    gUnit[u].status = kStatusRetreating;
    computeMoveRadius(u);
    EXPECT_EQ(gRadiusCount, 0);
    int16_t squad = unit(0, 67, 10, 10, 8);
    gUnit[squad].status = kStatusPinned;
    computeMoveRadius(squad);
    EXPECT_EQ(gRadiusCount, 0);
    EXPECT_EQ(+gBlock[hexIndex(11, 10)].overlay, 1);

    // With the preference off the status no longer matters: this unit is still retreating, yet a
    // hex far from it comes out bright.
    gPref[PREF_MOVE_RADIUS] = 0;
    computeMoveRadius(u);
    EXPECT_EQ(+gBlock[hexIndex(11, 10)].overlay, 0); // every hex bright
}

TEST_F(MoveCost, RadiusOfAircraftByDistance) {
    int16_t plane = unit(0, 44, 10, 10, 3);
    gTerrain[hexIndex(11, 10)] = 0;
    computeMoveRadius(plane);
    int marked = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            if (gBlock[hexIndex(x, y)].overlay == 0) {
                ++marked;
                EXPECT_LE(hexDistance(10, 10, static_cast<int16_t>(x), static_cast<int16_t>(y)), 3);
            }
    // A full disc of radius 3 holds 1 + 6 + 12 + 18 = 37 hexes, so the plane's own hex and the
    // bare one at 11,10 are both marked. Together with the distance check, this shows that no hex
    // of the disc is missing.
    EXPECT_EQ(marked, 37);
}

TEST_F(MoveCost, RadiusDeeperThanItsStackStaysInBounds) {
    useMap(160, 200);
    for (int i = 0; i < tqz::kHexCount; ++i)
        gBlock[i].terrainFlags = kTerSecondaryRoad;
    // 255 is the largest allowance the unit's byte can hold. With cheap road everywhere and a
    // start in mid-map, the walk has room to spread in every direction.
    int16_t u = unit(0, 67, 80, 100, 255);
    computeMoveRadius(u);
    // The walk runs well past its stack's depth; every hex it marks keeps a sound budget.
    EXPECT_GT(gRadiusCount, 2000);
    for (int i = 0; i < tqz::kHexCount; ++i)
        EXPECT_LE(gRadiusLeft[i], 255);
    EXPECT_EQ(+gBlock[hexIndex(81, 100)].overlay, 0);
}

TEST_F(MoveCost, RadiusUsesTheUnitsOwnMovementClass) {
    // A unit type may move by another class than its class's default: the radius prices by it.
    int16_t u = unit(0, 27, 5, 5, 6);      // a truck...
    gUnit[u].movementClass = kMoveTracked; // ...whose type gives it tracks
    setFlags(6, 5, kTerTrees);
    computeMoveRadius(u);
    // The points left tell the two classes apart where the overlay could not: at the truck's price
    // of 9 the hex would still be shown as a first step, but with 0 left.
    EXPECT_EQ(gRadiusLeft[hexIndex(6, 5)], 2); // 6 - 4 as tracks pay, not 6 - 9
}

} // namespace
