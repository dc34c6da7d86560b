/*
 * Decides between two campaign battles whether a special battle follows, and shows the notice that
 * tells the player. rollSpecialBattle() draws the chance and the kind, records the kind and sets
 * both missions. It takes the player's answer from showSpecialBattle(), which can call off an
 * attack. The kind lives in gSpecialBattle and in a byte of the battle header; setSpecialBattle()
 * writes the two together.
 */
#include "campaign/special_battles.h"

#include <cstdio>

#include "battleui/battle_state.h"
#include "mapview/textpages.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/random.h"
#include "state/state.h"

uint8_t gSpecialBattleNotice;

namespace {
constexpr uint8_t kAdvance = 1, kDelay = 2;
constexpr int kEsc = 9999;

void setSpecialBattle(int16_t kind) {
    gSpecialBattle = kind;
    // The saved battle header keeps its own copy (the byte after the scenario flag).
    gScenario.reserved472 = static_cast<uint8_t>(kind);
}
} // namespace

uint8_t rollSpecialBattle() {
    // Two special battles never follow each other.
    if (gSpecialBattle > 0) {
        gSpecialBattle = 0;
        return 0;
    }
    const int difficulty = gScenario.campDifficulty;
    if (difficulty <= 0) {
        setSpecialBattle(0);
        return 0;
    }
    // The threshold is bonus + 10: 12 at difficulty 1, 15 at difficulty 2 and 10 at a higher one,
    // so the chance does not rise steadily with the difficulty.
    const int bonus = difficulty == 1 ? 2 : (difficulty == 2 ? 5 : 0);
    uint8_t result = 0;
    const int16_t chance = randomBelow(100);
    if (chance < bonus + 10) {
        const int16_t kindRoll = randomBelow(100);
        const int16_t kind = kindRoll < 40 ? 1 : 2;
        setSpecialBattle(kind);
        // Only button 2, drawn for kind 2 alone, calls the battle off. ESC and a closed window
        // answer 9999 and so count as going ahead.
        if (showSpecialBattle(kind) == 2) {
            setSpecialBattle(0);
            return 0;
        }
        if (kind == 1) {
            gScenario.mission[0] = kDelay;
            gScenario.mission[1] = kAdvance;
        } else {
            gScenario.mission[0] = kAdvance;
            gScenario.mission[1] = kDelay;
        }
        result = 1;
    }
    // After a missed roll this brings the header's copy back in line with gSpecialBattle; after a
    // hit it stores the same kind again.
    setSpecialBattle(gSpecialBattle);
    return result;
}

int16_t showSpecialBattle(int16_t kind) {
    if (!((kind >= 1 && kind <= 9) || kind == 99)) {
        gSpecialBattleNotice = 0;
        gSpecialBattle = 0;
        return 1;
    }
    stopPaletteCycling();
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    closeButtonList(&gBattleButtons);
    loadInterfaceShapeFile("batbut.shp");
    showInterfaceShape("BIGLCD2.Shp");
    clearButtonHints();
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    char file[40];
    // At least two digits: kind 1 reads spec01.txt and kind 99 reads spec99.txt.
    std::snprintf(file, sizeof file, "scenarios\\spec%.2d.txt", kind);
    gCurrentPane = kPaneScreen;
    const int16_t savedBackground = gTextBackground;
    gTextBackground = -1; // the text lies on the backdrop
    drawTextFilePage(file, ox + 120, oy + 90, ox + 520, oy + 340, false, 0);
    openButtonList(&gBattleButtons, ox + 124, oy + 378, -1, "");
    // Kept as a copy, because selectFont() changes the current font and the button labels below
    // are drawn after the heading.
    const GfxFont savedFont = gCurrentFont;
    if (gFonts[kFont2].data) selectFont(gFonts[kFont2]);
    printAtInColour(ox + 260, oy + 50, &gTextColours[2], "%s", "SPECIAL BATTLE");
    selectFont(savedFont.data ? savedFont : gDefaultFont);
    gTextBackground = savedBackground;
    // The ids carry the answer back to rollSpecialBattle(): 1 goes ahead and 2 declines.
    if (kind == 2) {
        addShapeButton(&gBattleButtons, 1, ox + 270, oy + 390, gInterfaceShape, 5, "Attack");
        setButtonHint(1, "%s", "Attack now without refit");
        addShapeButton(&gBattleButtons, 2, ox + 270, oy + 420, gInterfaceShape, 5, "Don't attack");
        setButtonHint(2, "%s", "Refit your forces");
    } else {
        addShapeButton(&gBattleButtons, 1, ox + 270, oy + 420, gInterfaceShape, 5, "Continue");
        setButtonHint(1, "%s", "Fight the next battle");
    }
    setActiveButtonList(&gBattleButtons);
    presentBackBuffer();
    int id = 0;
    // A closed window counts as ESC, so a scripted run always gets out.
    while (id <= 0) {
        if (shellQuitRequested()) {
            id = kEsc;
            break;
        }
        shellServiceMessages();
        id = pollButtons(true);
        updateStatusLine(0, false);
        presentBackBuffer();
    }
    closeButtonList(&gBattleButtons);
    clearActiveButtonLists();
    return static_cast<int16_t>(id);
}
