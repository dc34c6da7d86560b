// Way-points: the route display skips entries that are not way-points, the WAY-POINTS screen lays a
// route click by click and overwrites the last entry of a full one, and the computer's reach test
// drops a way-point the editor laid.
#include <gtest/gtest.h>

#include "mapscreens/waypoint_editor.h"
#include "mapview/mapview.h"
#include "rules/waypoints.h"
#include "tests/mapscreens/map_screens_fixture.h"

namespace {

class Waypoints : public mapscreensfix::MapScreensTest {
  protected:
    void SetUp() override {
        MapScreensTest::SetUp();
        if (!started) return;
        // The default battle's units belong to no formation: the tank heads formation 3.
        f = 3;
        gUnit[units.tank].formation = f;
        gForm[f].inUse = 1;
        gForm[f].side = 0;
        gForm[f].leadUnit = units.tank;
        clear();
    }
    void clear() {
        for (WayPoint& w : gWay[f])
            w = WayPoint{-1, -1};
    }
    bool editor(std::vector<std::function<void()>> steps) {
        // The mouse away from the edges from the start: an edge scroll moves the cursor.
        driver->queue("move 300 200");
        steps.insert(steps.begin(), [] { showWholeMap(); });
        return play([this] { runWaypointEditor(f); }, std::move(steps));
    }
    int16_t f = 0;
};

TEST_F(Waypoints, TheRouteLengthSkipsEntriesThatAreNoWaypoints) {
    gWay[f][0] = {5, 5};
    gWay[f][1] = {0, 5};   // border ring
    gWay[f][2] = {-1, -1}; // empty
    gWay[f][3] = {8, 5};
    EXPECT_EQ(drawFormationWaypoints(5, 5, f), 4);
    clear();
    EXPECT_EQ(drawFormationWaypoints(5, 5, f), 0);
    for (WayPoint& w : gWay[f])
        w = {3, 3};
    EXPECT_EQ(drawFormationWaypoints(5, 5, f), 124);
    int16_t x = 0, y = 0;
    ASSERT_TRUE(formationRouteOrigin(f, &x, &y));
    EXPECT_EQ(x, gLoc[units.tank].x);
    EXPECT_EQ(y, gLoc[units.tank].y);
}

TEST_F(Waypoints, EditorLaysTheRouteFromTheHqOneClickAtATime) {
    EXPECT_TRUE(editor({[&] {
                            EXPECT_EQ(gCursorX, gLoc[units.tank].x);
                            EXPECT_EQ(gCursorY, gLoc[units.tank].y);
                            EXPECT_TRUE(logged("MOVE CURSOR TO WAY-POINT 1"));
                            click(6, 8);
                        },
                        [&] { click(12, 6); },
                        [&] {
                            // The border ring takes no way-point.
                            click(0, 5);
                        },
                        [&] {
                            EXPECT_EQ(gWay[f][0].x, 6);
                            EXPECT_EQ(gWay[f][0].y, 8);
                            EXPECT_EQ(gWay[f][1].x, 12);
                            EXPECT_EQ(gWay[f][1].y, 6);
                            EXPECT_EQ(gWay[f][2].x, -1);
                            EXPECT_TRUE(logged("MOVE CURSOR TO WAY-POINT 3"));
                            shot("waypoints-screen.png");
                            key("q");
                        }}));
}

TEST_F(Waypoints, AFullRouteOverwritesItsLastEntry) {
    for (int i = 0; i < tqz::kWayPoints; ++i)
        gWay[f][i] = {static_cast<int16_t>(2 + i % 15), static_cast<int16_t>(2 + i % 10)};
    EXPECT_TRUE(editor({[&] {
                            driver->clearTextLog();
                            click(9, 9);
                        },
                        [&] {
                            EXPECT_EQ(gWay[f][124].x, 9);
                            EXPECT_EQ(gWay[f][124].y, 9);
                            EXPECT_EQ(gWay[f][123].x, 2 + 123 % 15);
                            EXPECT_TRUE(logged("MOVE CURSOR TO WAY-POINT 125"));
                            key("c");
                        },
                        [&] {
                            for (const WayPoint& w : gWay[f])
                                EXPECT_EQ(w.x, -1);
                            escape();
                        }}));
}

TEST_F(Waypoints, TheComputerDropsAWaypointItsUnitsReached) {
    EXPECT_TRUE(editor({[&] { click(4, 9); }, [&] { click(16, 9); }, [&] { escape(); }}));
    ASSERT_EQ(gWay[f][0].x, 4);
    // The HQ 3 hexes from the first way-point: reached, the route moves up.
    gActiveSide = 0;
    advanceFormationWaypoints(f);
    EXPECT_EQ(gWay[f][0].x, 16);
    EXPECT_EQ(gWay[f][1].x, -1);
    // 15 hexes from the next one: kept.
    advanceFormationWaypoints(f);
    EXPECT_EQ(gWay[f][0].x, 16);
}

} // namespace
