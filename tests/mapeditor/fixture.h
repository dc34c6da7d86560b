#pragma once
// The editor's suites run on the shell's small fixture folder, so the message pane and its waits
// are real; a flat summer map of a chosen size with ground set 1.
#include <gtest/gtest.h>

#include "mapeditor/selection.h"
#include "mapeditor/undo.h"
#include "mapgen/generator.h"
#include "mapview/mapview.h"
#include "terrain/terrain.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace editorfix {

class EditorTest : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_EQ(shellfix::startShell(shellfix::makeGameFolder("editor"), 1024), 0);
        resetTerrainContext();
        resetMapGeneratorInputs();
        gGroundSet = 1;
        gScenario.season = 1;
        openMap(40, 30);
        clearUndoFlags();
        gUndoRing.writePos = gUndoRing.readPos = 0;
        clearSelection();
        resetPasteBuffer();
    }
    void TearDown() override {
        shellfix::stopShell();
        StateTest::TearDown();
    }
    static void openMap(int w, int h) {
        gMaxX = w;
        gMaxY = h;
        clearMap();
    }
};

} // namespace editorfix
