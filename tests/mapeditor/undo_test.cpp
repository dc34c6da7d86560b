// The undo ring and the user snapshot, walked through by hand.
#include "tests/mapeditor/fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "state/state.h"
#include "tests/support/shell/drawn_text.h"

namespace {

using editorfix::EditorTest;

// Marks the map with a height at hex (1, 1), so each state is told apart by it.
void mark(int16_t h) {
    gBlock[hexIndex(1, 1)].height = h;
}
int16_t marked() {
    return gBlock[hexIndex(1, 1)].height;
}

// The undo and redo messages shown while the recorder lived.
std::vector<std::string> walkMessages(const shellfix::DrawnTextRecorder& rec) {
    std::vector<std::string> out;
    for (const shellfix::DrawnText& t : rec.drawn())
        if (t.text.rfind("At Undo", 0) == 0 || t.text.rfind("Advance to Redo", 0) == 0) out.push_back(t.text);
    return out;
}

TEST_F(EditorTest, TwelveStoresFillTheRingAndTheThirteenthOverwritesSlotZero) {
    for (int16_t k = 0; k < 13; ++k) {
        mark(k);
        pushUndoPoint();
    }
    EXPECT_EQ(gUndoRing.writePos, 1);
    EXPECT_EQ(gUndoRing.readPos, 1);
    for (const UndoSlot& s : gUndoRing.slot)
        EXPECT_TRUE(s.used);
    // The first Undo restores the point just stored (12, in slot 0), then the one before.
    mark(99);
    stepUndo();
    EXPECT_EQ(marked(), 12);
    EXPECT_EQ(gUndoRing.readPos, 0);
    stepUndo();
    EXPECT_EQ(gUndoRing.readPos, 11);
    EXPECT_EQ(marked(), 11);
    // Redo walks forward through every used slot, slot 11 like any other, round to slot 1.
    stepRedo();
    EXPECT_EQ(marked(), 12);
    stepRedo();
    EXPECT_EQ(gUndoRing.readPos, 1);
    EXPECT_EQ(marked(), 1);
}

// With only the entry point stored, Undo and Redo both restore it; slot 0 shows as point 1. The
// map as it was before the Undo is not kept.
TEST_F(EditorTest, WithOnlyTheEntryPointUndoAndRedoRestoreThatSlot) {
    shellfix::DrawnTextRecorder rec;
    mark(7);
    pushUndoPoint();
    mark(9);
    stepUndo();
    EXPECT_EQ(marked(), 7);
    mark(9);
    stepRedo();
    EXPECT_EQ(marked(), 7);
    EXPECT_EQ(gUndoRing.readPos, 0);
    EXPECT_FALSE(gUndoRing.slot[1].used);
    EXPECT_EQ(walkMessages(rec), (std::vector<std::string>{"At Undo point 1", "Advance to Redo point 1"}));
}

// Paint one hex after the entry point: Undo takes the paint back from the point its click stored,
// and Redo goes on round the ring to the entry point.
TEST_F(EditorTest, PaintOneHexUndoRedo) {
    shellfix::DrawnTextRecorder rec;
    mark(1);
    pushUndoPoint(); // entry
    pushUndoPoint(); // the click, before it paints
    mark(2);
    stepUndo();
    EXPECT_EQ(marked(), 1);
    stepRedo();
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(walkMessages(rec), (std::vector<std::string>{"At Undo point 2", "Advance to Redo point 1"}));
}

TEST_F(EditorTest, AnEmptyRingIgnoresUndoAndRedo) {
    mark(5);
    stepUndo();
    stepRedo();
    EXPECT_EQ(marked(), 5);
}

TEST_F(EditorTest, StatesCarryTheirOwnMapSize) {
    mark(1);
    pushUndoPoint(); // 40 x 30
    openMap(60, 50);
    mark(2);
    pushUndoPoint(); // 60 x 50
    stepUndo();
    EXPECT_EQ(gMaxX, 60);
    EXPECT_EQ(marked(), 2);
    stepUndo();
    EXPECT_EQ(gMaxX, 40);
    EXPECT_EQ(gMaxY, 30);
    EXPECT_EQ(marked(), 1);
    stepRedo();
    EXPECT_EQ(gMaxX, 60);
    EXPECT_EQ(gMaxY, 50);
    EXPECT_EQ(marked(), 2);
}

// A copy is the nine terrain arrays: the map objects come back with it, while a label written and
// smoke laid after the store stay; the selection marks are cleared.
TEST_F(EditorTest, UndoRestoresTheNineArraysOnly) {
    const int i = hexIndex(5, 6);
    gTerId[i] = 12;
    gRoad[i] = 300;
    gEdge[i].code[0] = 4;
    gLoc[6000].x = 5;
    gLoc[6000].y = 6;
    pushUndoPoint();
    gTerId[i] = 13;
    gRoad[i] = -1;
    gEdge[i].code[0] = 0;
    gLoc[6000].x = -1;
    gBlock[hexIndex(7, 7)].overlay = 1;
    std::strcpy(gMapText[3], "Hill 112");
    gSmoke[i] = 101;
    stepUndo();
    EXPECT_EQ(gTerId[i], 12);
    EXPECT_EQ(gRoad[i], 300);
    EXPECT_EQ(gEdge[i].code[0], 4);
    EXPECT_EQ(gLoc[6000].x, 5);
    EXPECT_EQ(gBlock[hexIndex(7, 7)].overlay, 0);
    EXPECT_STREQ(gMapText[3], "Hill 112");
    EXPECT_EQ(gSmoke[i], 101);
}

TEST_F(EditorTest, SnapshotRestoresItsOwnSize) {
    EXPECT_FALSE(gUserSnapshot.used);
    mark(4);
    saveUserSnapshot();
    EXPECT_TRUE(gUserSnapshot.used);
    openMap(100, 120);
    restoreUserSnapshot();
    EXPECT_EQ(gMaxX, 40);
    EXPECT_EQ(gMaxY, 30);
    EXPECT_EQ(marked(), 4);
}

} // namespace
