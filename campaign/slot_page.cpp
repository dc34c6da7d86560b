/*
 * Draws one page of 25 scenario titles as buttons 500 to 524, starting at a given slot, and adds
 * PREVIOUS and NEXT where they apply. Each title passes through the shared gScenarioTitle, so it
 * is copied before the next read.
 */
#include "campaign/slot_page.h"

#include <cstring>

#include "battleui/battle_state.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/titles.h"

void showSlotListPage(int16_t listKind, int16_t first) {
    (void)listKind; // the editor lists scenarios only
    if (first < 0) first = 0;
    setTableInk(0, 77);
    printTextAt(160, 50, "SCENARIO LIST");
    shellSelectCursor(2);
    for (int r = 0; r < 25; ++r) {
        readScenarioTitle(first + r);
        char label[kTitleSize];
        std::strncpy(label, gScenarioTitle, sizeof label - 1);
        // strncpy leaves no terminator when the title fills the buffer.
        label[sizeof label - 1] = 0;
        if (!label[0]) std::strcpy(label, "-- Empty Scenario --");
        addTextButtonAt(500 + r, 125, 66 + 10 * r, &gBattleButtons, "%s", label);
        if (gSaveUiHooks.rowDrawHook) setButtonDrawHook(&gBattleButtons, 500 + r, gSaveUiHooks.rowDrawHook);
    }
    shellSelectCursor(0);
    if (first > 0) {
        addTextButtonAt(600, 175, 330, &gBattleButtons, "%s", "PREVIOUS");
        setButtonHint(600, "Show previous part of list");
    }
    // A page that starts at 975 ends with slot 999 and gets no NEXT.
    if (first < 975) {
        addTextButtonAt(601, 125, 330, &gBattleButtons, "%s", "NEXT");
        setButtonHint(601, "Show next part of list");
    }
}
