/*
 * Sets up the common picture and button list behind front-end screens, loading the shape set
 * before a shape is drawn from it. One variant also places the panes and the hint box.
 */
#include "frontend/screen_frame.h"

#include "battleui/battle_state.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/text.h"

void openLcdScreen(const char* shapes, const char* backdrop, int listX, int listY, int32_t* ox, int32_t* oy) {
    setPanelPanes(ox, oy);
    setActiveButtonList(&gBattleButtons);
    closeButtonList(&gBattleButtons);
    gCurrentPane = kPaneScreen;
    loadInterfaceShapeFile(shapes);
    showInterfaceShape(backdrop);
    setHintBox(*ox + 66, *oy + 4, *ox + 572, *oy + 20);
    clearButtonHints();
    openButtonList(&gBattleButtons, listX, listY, -1, "");
    setActiveButtonList(&gBattleButtons);
}

// Leaves the panes, hint box and hints alone, so a caller such as drawControlScreen sets those
// itself.
void showMenuBackdrop(int listX, int listY) {
    loadInterfaceShapeFile("BATTLE.SHP");
    showInterfaceShape("BIGLCD2.Shp");
    gCurrentPane = kPaneScreen;
    closeButtonList(&gBattleButtons);
    openButtonList(&gBattleButtons, listX, listY, -1, "");
    setActiveButtonList(&gBattleButtons);
    setTableInk(0, 14);
}
