// The SET OBJ screen: value steps and their bounds, stepping through the 21 objectives, the owner
// cycle, the reset and placing an objective by a click.
#include <gtest/gtest.h>

#include "mapscreens/objective_editor.h"
#include "state/prefs.h"
#include "tests/mapscreens/map_screens_fixture.h"

namespace {

// Each case sets a start value, takes one step and reads the result. A step that would pass a
// bound is refused whole, not cut to the bound: 59 less 10 stays 59, although 60 less 10 reaches
// 50. Steps of 5 stop at 245 on the way up and at 5 on the way down, steps of 10 stop at 250 on
// the way up. A value above the range can still be lowered, as 255 goes to 250.
TEST(ObjectiveValues, StepsStopAtTheirBounds) {
    resetGameState();
    struct Case {
        int from, step;
        bool up;
        int to;
    } cases[] = {
        {240, 5, true, 245},  {245, 5, true, 245},  {10, 5, false, 5},   {5, 5, false, 5},
        {240, 10, true, 250}, {250, 10, true, 250}, {60, 10, false, 50}, {59, 10, false, 59},
        {255, 5, false, 250}, {0, 5, true, 5},
    };
    for (const Case& c : cases) {
        gScenario.objectiveValue[3] = static_cast<uint8_t>(c.from);
        if (c.up)
            raiseObjectiveValue(3, c.step);
        else
            lowerObjectiveValue(3, c.step);
        EXPECT_EQ(gScenario.objectiveValue[3], c.to) << c.from << (c.up ? " + " : " - ") << c.step;
    }
    // The owner cycles 0, 1, 2, 0; a stray value comes back into the cycle.
    for (int from : {0, 1, 2, 222}) {
        gScenario.objectiveOwner[0] = static_cast<uint8_t>(from);
        cycleObjectiveOwner(0);
        // 0 goes to 1 and 1 goes to 2; for other owners the expected result is 0, so 2 closes the
        // cycle and 222 falls in with it.
        EXPECT_EQ(gScenario.objectiveOwner[0], from == 0 ? 1 : from == 1 ? 2 : 0) << from;
    }
}

// Fixture that runs the objective editor over 21 objectives with known values. The positions fill
// row 2 from column 2 to 16 and go on in row 3, so objective 4 starts at (6, 2) and objective 20
// at (7, 3).
class ObjectiveEditor : public mapscreensfix::MapScreensTest {
  protected:
    void SetUp() override {
        MapScreensTest::SetUp();
        // A base SetUp that gives up returns only from itself, so the flag has to be tested here
        // before the scenario is written.
        if (!started) return;
        for (int k = 0; k < 21; ++k) {
            gScenario.objectiveX[k] = static_cast<uint8_t>(2 + k % 15);
            gScenario.objectiveY[k] = static_cast<uint8_t>(2 + k / 15);
            gScenario.objectiveValue[k] = 50;
            gScenario.objectiveOwner[k] = 2;
        }
    }
    // Puts one step in front of the caller's that shows the whole map and parks. Input sent in one
    // step is checked in the next, which is why the tests split each key press from its
    // expectations.
    bool editor(std::vector<std::function<void()>> steps) {
        steps.insert(steps.begin(), [this] {
            showWholeMap();
            park();
        });
        return play(runObjectiveEditor, std::move(steps));
    }
};

TEST_F(ObjectiveEditor, StepsWrapAndTheOwnerCycleShowsTheFlags) {
    // The preference starts at 0, so the 1 read further down has to come from the owner cycle.
    gPref[PREF_OBJ_FLAGS] = 0;
    EXPECT_TRUE(editor({[&] { key("p"); },
                        [&] {
                            EXPECT_TRUE(logged("Objective 20"));
                            key("n");
                        },
                        [&] {
                            // The log is emptied so that the "Objective 0" line found in the next
                            // step was written after this point.
                            driver->clearTextLog();
                            key("v");
                        },
                        [&] {
                            EXPECT_TRUE(logged("Objective 0"));
                            // The fixture set owner 2, and one step of the cycle takes it to 0.
                            EXPECT_EQ(gScenario.objectiveOwner[0], 0);
                            EXPECT_EQ(gPref[PREF_OBJ_FLAGS], 1);
                            key("a");
                        },
                        [&] {
                            EXPECT_EQ(gScenario.objectiveValue[0], 55);
                            shot("setobj-screen.png");
                            key("q");
                        }}));
}

// The key c takes an answer and then two lines, a value and an owner for the whole set. Answering
// y also moves the objectives to (2, 2), while n leaves their places alone. In the first round 300
// and 3 are both refused, so objective 5 keeps x = 2 + 5 % 15 = 7, value 50 and owner 2.
TEST_F(ObjectiveEditor, ResetAnsweredOrDeclined) {
    EXPECT_TRUE(editor({[&] {
                            key("c");
                            key("n");
                            typeLine("300");
                            typeLine("3");
                        },
                        [&] {
                            EXPECT_EQ(gScenario.objectiveX[5], 7);
                            EXPECT_EQ(gScenario.objectiveValue[5], 50);
                            EXPECT_EQ(gScenario.objectiveOwner[5], 2);
                            key("c");
                            key("y");
                            typeLine("100");
                            typeLine("2");
                        },
                        [&] {
                            for (int k = 0; k < 21; ++k) {
                                EXPECT_EQ(gScenario.objectiveX[k], 2);
                                EXPECT_EQ(gScenario.objectiveY[k], 2);
                                EXPECT_EQ(gScenario.objectiveValue[k], 100);
                                EXPECT_EQ(gScenario.objectiveOwner[k], 2);
                            }
                            // Cancelled entries change nothing.
                            key("c");
                            key("n");
                            escape();
                            escape();
                        },
                        [&] {
                            EXPECT_EQ(gScenario.objectiveValue[9], 100);
                            EXPECT_EQ(gScenario.objectiveOwner[9], 2);
                            escape();
                        }}));
}

TEST_F(ObjectiveEditor, AClickMovesTheSelectedObjectiveAndItsFlag) {
    EXPECT_TRUE(editor({[&] {
                            for (int i = 0; i < 4; ++i)
                                key("n");
                        },
                        [&] {
                            showWholeMap();
                            click(12, 9);
                        },
                        [&] {
                            EXPECT_EQ(gScenario.objectiveX[4], 12);
                            EXPECT_EQ(gScenario.objectiveY[4], 9);
                            // The flag of objective k is the location entry kLocFlagBase + k. It
                            // holds its own copy of the position, so a move has to update both.
                            EXPECT_EQ(gLoc[tqz::kLocFlagBase + 4].x, 12);
                            EXPECT_EQ(gLoc[tqz::kLocFlagBase + 4].y, 9);
                            EXPECT_EQ(hex(12, 9).overlay, 1);
                            EXPECT_TRUE(logged("Objective 4"));
                            escape();
                        }}));
    EXPECT_EQ(hex(12, 9).overlay, 0); // leaving clears the highlight
}

TEST_F(ObjectiveEditor, AnObjectiveNotPlacedOpensOnTheMap) {
    gScenario.objectiveX[0] = gScenario.objectiveY[0] = 222;
    // Calls play directly and not through editor(), so no showWholeMap step runs before the cursor
    // is checked. The cursor has to be on the map from the opening alone, although the objective's
    // 222 lies outside it.
    EXPECT_TRUE(play(runObjectiveEditor, {[&] {
                         EXPECT_LT(gCursorX, gMaxX);
                         EXPECT_LT(gCursorY, gMaxY);
                         escape();
                     }}));
}

} // namespace
