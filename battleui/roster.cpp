/*
 * Lists one side's units in a paged table and, when asked, lets the player pick one. runUnitRoster
 * has buildSideRoster fill the shared gRosterLines, then loops: it draws a page through
 * drawRoster, polls the buttons, and leaves on EXIT, a valid pick or a shell quit. drawRoster
 * hands back the last line it showed and whether more follow, from which nextRosterPageStart works
 * out the next page. The lines hold no status or ammunition, so a redraw reads those afresh from
 * gUnit. The buttons live in gBattleButtons, which is closed before the pick is returned.
 */
#include "battleui/roster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/unit_status.h"
#include "battleui/screen_util.h"
#include "platform/gfx/gfx.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/formations.h"
#include "state/state.h"

RosterLineRec gRosterLines[tqz::kMaxUnits];
int16_t gRosterLineCount = 0;

namespace {
using screenutil::ink;
using screenutil::unitLimit;
constexpr int kPageRows = 25;
// Unit buttons use the unit index + 1 as id, so these two must stay above kMaxUnits or a page turn
// and a unit would share an id.
constexpr int kPrev = 1000, kNext = 1001;

bool shown(int16_t u, int16_t side) {
    return gUnit[u].inUse && gUnit[u].side == side;
}
// coreUnit is tested first, so auxStatus counts only for a unit that is not core.
const char* idMark(const UnitRec& r) {
    if (r.coreUnit) return " ";
    return r.auxStatus ? "x" : "s";
}
// 4 shots or more give ink 13, 1 to 3 give 14, and 0 or less gives 15.
int shotsInk(int shots) {
    return shots >= 4 ? 13 : (shots >= 1 ? 14 : 15);
}
} // namespace

// Goes through the whole unit table once for each formation in use of the side, which is what
// groups the lines by formation. A side without formations leaves a count of 0.
void buildSideRoster(int16_t side) {
    gRosterLineCount = 0;
    std::memset(gRosterLines, 0, sizeof gRosterLines);
    for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
        if (!gForm[f].inUse || gForm[f].side != side) continue;
        for (int16_t u = 0; u < unitLimit(); ++u) {
            if (gUnit[u].formation != f || gUnit[u].side != side) continue;
            // A full table ends the whole build, not just this formation; the lines written so far
            // stay usable.
            if (gRosterLineCount >= tqz::kMaxUnits) return;
            RosterLineRec& l = gRosterLines[gRosterLineCount++];
            l.formation = f;
            l.unit = u;
            // The 16th byte is the terminator, so the copy is a proper string even when the name
            // fills all 15 bytes.
            std::memcpy(l.name, gUnit[u].name, 15);
            l.name[15] = 0;
        }
    }
}

// The last line shown comes back as the first line of the next page. With 60 lines, 24 gives
// min(24, 35) = 24, and later 48 gives 35, the last full page. With 10 lines the limit is -15,
// which the max lifts to 0.
int16_t nextRosterPageStart(int16_t lastShown, int16_t lineCount) {
    const int start = std::min<int>(lastShown, lineCount - kPageRows);
    return static_cast<int16_t>(std::max(start, 0));
}

namespace {
// One page from line `first`; the index of the last line shown and whether more units follow.
void drawRoster(int16_t side, bool pick, int16_t first, int16_t* lastShown, bool* more) {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    setActiveButtonList(&gBattleButtons);
    clearButtonHints();
    gCurrentPane = kPaneScreen;
    showInterfaceShape("BIGLCD2.Shp");
    openButtonList(&gBattleButtons, 1, 1, -1, "");
    gLeftMargin = 68;
    const TextColourTable* head = &gTextColours[4];
    const struct {
        int x;
        const char* text;
    } heads[] = {{80, "ID"},  {118, "Name"}, {233, "Status"}, {323, "Move"}, {358, "Shots"}, {403, "Sup"},
                 {433, "HE"}, {457, ":"},    {465, "AP"},     {484, "Dam"},  {510, "Exp"},   {540, "Mor"}};
    // A heading wider than its column in this font keeps a gap after the one before ("MoveShots").
    int headingEnd = 0;
    for (const auto& h : heads) {
        printAtInColour(headingEnd + 4 > h.x ? headingEnd + 4 : h.x, 55, head, "%s", h.text);
        headingEnd = gTextX;
    }
    const GfxShape m1 = gResidentShapes[kShapeMenubut1];
    int r = 0;
    *more = false;
    *lastShown = first;
    for (int16_t i = first; i < gRosterLineCount; ++i) {
        const int16_t u = gRosterLines[i].unit;
        // A skipped line takes no row: r counts rows while i counts roster lines, so a page can
        // span more than 25 lines.
        if (u < 0 || u >= unitLimit() || !shown(u, side)) continue;
        // Tested after the skip, so `more` is raised only by a further unit that would really be
        // shown, not by unused records at the end of the roster.
        if (r >= kPageRows) {
            *more = true;
            break;
        }
        const UnitRec& x = gUnit[u];
        // Rows are 14 apart; the last one, r = 24, puts its button at 404, clear of the EXIT row
        // at 430.
        const int by = r * 14 + 68, ty = r * 14 + 70;
        char id[24];
        std::snprintf(id, sizeof id, "%-s%-d%s", formationLetterCode(x.formation), x.formPlace, idMark(x));
        addShapeButton(&gBattleButtons, u + 1, 50, by, m1, 20, "  %-6.6s", id);
        if (pick) setButtonHint(u + 1, "Goto %.15s", x.name);
        ink(10);
        printTextAt(118, ty, "%.15s", x.name);
        int statusInk = 10;
        // The first match wins: a pinned unit that is off the map shows in 15, not 14, and being
        // carried matters only when no earlier test holds.
        if (x.status >= kStatusAbandoned || x.status == kStatusRetreating || x.status == kStatusRouted ||
            x.offMap)
            statusInk = 15;
        else if (x.status == kStatusPinned)
            statusInk = 14;
        else if (x.carriedBy >= 0)
            statusInk = 13;
        ink(statusInk);
        printTextAt(233, ty, "%s", formatUnitStatus(u, 0));
        ink(10);
        // Held at 0 when more was used than allowed: 6 allowed and 8 used shows 0, not -2.
        printTextAt(323, ty, "%d", std::max(0, int(x.moveAllowance) - int(x.moveUsed)));
        const int s0 = weaponShotsAvailable(u, 0, 0);
        int best = 0;
        // The figure after the colon is the best of slots 1 to 3, not their sum: 2, 5 and 0 shots
        // show 5.
        for (int16_t s = 1; s < 4; ++s)
            best = std::max<int>(best, weaponShotsAvailable(u, s, 0));
        ink(shotsInk(s0));
        printTextAt(358, ty, "%d", s0);
        ink(10);
        printTextAt(366, ty, ":");
        printTextAt(374, ty, "%d", best);
        printTextAt(403, ty, "%d", x.suppression);
        printTextAt(433, ty, "%d", x.rounds[0][0]);
        printTextAt(457, ty, ":");
        printTextAt(465, ty, "%d", x.rounds[0][1]);
        ink(x.lossPoints ? 15 : 10);
        printTextAt(490, ty, "%d", x.lossPoints);
        ink(10);
        printTextAt(510, ty, "%d", x.experience);
        printTextAt(540, ty, "%d", x.morale);
        *lastShown = i;
        ++r;
    }
    addShapeButton(&gBattleButtons, kEscId, 215, 430, m1, 20, "EXIT");
    setButtonHint(kEscId, "Exit this menu");
    if (first != 0) {
        addShapeButton(&gBattleButtons, kPrev, 280, 430, m1, 20, "PREV");
        setButtonHint(kPrev, "Previous page of units");
    }
    if (*more) {
        addShapeButton(&gBattleButtons, kNext, 345, 430, m1, 20, "NEXT");
        setButtonHint(kNext, "Next page of units");
    }
    updateScreen();
}
} // namespace

int16_t runUnitRoster(int16_t side, int16_t pickMode) {
    const bool pick = pickMode != 0;
    gCurrentPane = kPaneScreen;
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    clearButtonHints();
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    gLeftMargin = 68;
    stopPaletteCycling();
    buildSideRoster(side);
    int16_t first = 0, lastShown = 0, picked = -1;
    bool more = false, redraw = true;
    int id = -1;
    while (!shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            drawRoster(side, pick, first, &lastShown, &more);
            redraw = false;
        }
        id = pollButtons(true);
        updateStatusLine(15, false);
        if (id == kPrev) {
            first = 0;
            redraw = true;
        } else if (id == kNext) {
            if (more) first = nextRosterPageStart(lastShown, gRosterLineCount);
            redraw = true;
        } else if (id >= 1 && id <= tqz::kMaxUnits) {
            const int16_t u = static_cast<int16_t>(id - 1);
            // Setting the id to -1 makes a refused click count as no click, so the exit test at
            // the foot of the loop keeps the screen open. Outside pick mode this holds for all
            // unit buttons.
            if (!pick || u >= unitLimit() || gUnit[u].status > kStatusRouted)
                id = -1;
            else
                picked = u;
        }
        presentBackBuffer();
        if (id != -1 && id != kPrev && id != kNext) break;
    }
    selectFont(gDefaultFont);
    ink(10);
    // The click test does not look at offMap, so choosing a unit off the map closes the roster and
    // returns -1.
    if (picked >= unitLimit() || (picked >= 0 && gUnit[picked].offMap)) picked = -1;
    closeButtonList(&gBattleButtons);
    return picked;
}
