// The undo ring and the user snapshot, walked through by hand.
#include "tests/mapeditor/fixture.h"

#include "state/state.h"

namespace {

using editorfix::EditorTest;

// Marks the map with a height at hex (1, 1), so each state is told apart by it.
void mark(int16_t h) {
    gBlock[hexIndex(1, 1)].height = h;
}
int16_t marked() {
    return gBlock[hexIndex(1, 1)].height;
}

TEST_F(EditorTest, TwelveStoresFillTheRingAndTheThirteenthOverwritesSlotZero) {
    for (int16_t k = 0; k < 13; ++k) {
        mark(k);
        pushUndoPoint();
    }
    EXPECT_EQ(gUndoRing.writePos, 1);
    for (const UndoSlot& s : gUndoRing.slot)
        EXPECT_TRUE(s.used);
    // The newest point (12) is in slot 0 now: Undo from the map as it was stored reaches it first.
    stepUndo();
    EXPECT_EQ(marked(), 12);
    EXPECT_EQ(gUndoRing.readPos, 0);
    stepUndo();
    EXPECT_EQ(gUndoRing.readPos, 11);
    EXPECT_EQ(marked(), 11);
}

TEST_F(EditorTest, WithOnlyTheEntryPointUndoAndRedoRestoreThatSlot) {
    mark(7);
    pushUndoPoint();
    mark(9); // changed after the entry point was stored
    stepUndo();
    EXPECT_EQ(marked(), 7);
    // The map before the Undo was kept, so Redo brings the change back.
    stepRedo();
    EXPECT_EQ(marked(), 9);
    stepRedo(); // round the ring of two used slots
    EXPECT_EQ(marked(), 7);

    // Unchanged since the entry point: nothing new is kept and both walk to slot 0.
    gUndoRing = UndoRing{};
    mark(3);
    pushUndoPoint();
    stepUndo();
    EXPECT_EQ(gUndoRing.readPos, 0);
    stepRedo();
    EXPECT_EQ(gUndoRing.readPos, 0);
    EXPECT_EQ(marked(), 3);
    EXPECT_FALSE(gUndoRing.slot[1].used);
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
    stepUndo();      // from the stored 60 x 50 map back to it, then on to the 40 x 30 one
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

TEST_F(EditorTest, OnlyAChangedMapStoresAPoint) {
    UndoSlot before;
    ASSERT_TRUE(captureMapState(&before));
    gBlock[hexIndex(4, 4)].overlay = 1; // a selection mark is not a change
    EXPECT_FALSE(pushUndoPointIfChanged(before));
    EXPECT_FALSE(gUndoRing.slot[0].used);
    mark(30);
    EXPECT_TRUE(pushUndoPointIfChanged(before));
    stepUndo();
    EXPECT_EQ(marked(), 0);
    stepRedo();
    EXPECT_EQ(marked(), 30);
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
