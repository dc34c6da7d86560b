/*
 * Turns the state at the end of a battle into two scores and the loss tables in gScenario, hands
 * over to the report, and also draws two small sheets on units and leaders. Points come from
 * objectives held and from the enemy's destroyed or damaged units. The battle fields are started
 * afresh by a tally while the campaign totals keep growing, so a battle has to be tallied once
 * only.
 */
#include "frontend/scoring.h"

#include <cstdint>
#include <limits>

#include "battleui/battle_state.h"
#include "frontend/report.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/panels.h"
#include "rules/destroy.h"
#include "rules/fire_state.h"
#include "rules/hooks_turn.h"
#include "saveui/pbem_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/text.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {

// Units of this class are left out when men are counted, because their casualties are added
// through the crewLink of their vehicle.
constexpr uint8_t kCrewClass = 54;

// Sums are taken wide and held to the range of the field they land in.
template <typename T> void addHeld(T& field, int64_t amount) {
    // For an unsigned 16-bit field, 65530 plus 10 gives 65535 and 5 minus 10 gives 0, where a
    // plain cast would wrap to 4 and 65531.
    int64_t v = static_cast<int64_t>(field) + amount;
    const int64_t lo = static_cast<int64_t>(std::numeric_limits<T>::min());
    const int64_t hi = static_cast<int64_t>(std::numeric_limits<T>::max());
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    field = static_cast<T>(v);
}

bool validUnit(int32_t u) {
    return u >= 0 && u < tqz::kMaxUnits;
}

// The side of a unit is its map object's; a record without a proper one falls back to its own.
int16_t sideOf(int16_t u) {
    // The result is 0 or 1 for any record, so it can index the two-sided arrays, and 1 - side is
    // the opponent.
    const int16_t owner = gLoc[u].owner;
    if (owner == 0 || owner == 1) return owner;
    return gUnit[u].side ? 1 : 0;
}

// A vehicle that never came onto the map (a reinforcement that did not arrive) took no part.
bool tookNoPart(int16_t u) {
    const UnitRec& r = gUnit[u];
    // This is judged by position alone. The record's own offMap flag is another matter: a unit
    // that has it still counts, as do aircraft and carried vehicles or guns, wherever their x
    // lies.
    const bool offMap = gLoc[u].x == -1 || gLoc[u].x >= gMaxX;
    return !r.airUnit && !r.offMap && offMap && r.vehicleOrGun && r.carriedBy < 0;
}

// Frames a pane rectangle with lines of one colour.
void frameRect(int pane, int x0, int y0, int x1, int y1, int colour) {
    const GfxPane* p = paneFor(pane);
    gfxLine(p, x0, y0, x1, y0, colour);
    gfxLine(p, x1, y0, x1, y1, colour);
    gfxLine(p, x1, y1, x0, y1, colour);
    gfxLine(p, x0, y1, x0, y0, colour);
}

int16_t unitLimit() {
    return gUnitCount < tqz::kMaxUnits ? gUnitCount : static_cast<int16_t>(tqz::kMaxUnits);
}

} // namespace

// Armed aircraft are tested first, so they get 8 even if their movement class would also give 9.
// The result runs from 0 to 9 and indexes the loss tables.
int16_t classGroupOf(uint8_t unitClass) {
    if (isArmedAircraftClass(unitClass)) return 8;
    if (gClassMovement[unitClass] == kMoveAircraft) return 9;
    const uint8_t family = gClassFamily[unitClass];
    return family >= 1 && family <= 7 ? family : 0;
}

// Works in a fixed order: objectives alone settle who won, the loser's abandoned units are then
// destroyed, and after that losses are counted. False means the battle was ended by request and
// nothing was touched.
bool tallyBattleScore() {
    if (gEndGameRequest == 1) return false;
    ScenarioRec& s = gScenario;
    for (int side = 0; side < 2; ++side) {
        s.menLostBattle[side] = 0;
        s.battleScore[side] = 0;
        for (int32_t& n : s.lossesBattle[side])
            n = 0;
    }
    for (int i = 0; i < 21; ++i) {
        const uint8_t owner = s.objectiveOwner[i];
        if (owner == 0 || owner == 1) addHeld(s.battleScore[owner], s.objectiveValue[i]);
    }
    // A tie counts for side 1.
    const int16_t winner = s.battleScore[0] > s.battleScore[1] ? 0 : 1;
    const int16_t n = unitLimit();
    // A complete pass before the counting, so that whatever destroyUnit changes is seen there. The
    // loser's abandoned units are lost with the field; the winner keeps its own.
    for (int16_t u = 0; u < n; ++u) {
        UnitRec& r = gUnit[u];
        // Damage is capped at the unit's cost, so it cannot score more than destruction. The
        // unsigned comparison keeps values above 32767 from being taken as negative.
        if (static_cast<uint16_t>(r.lossPoints) > static_cast<uint16_t>(r.cost)) r.lossPoints = r.cost;
        if (r.inUse && r.status == kStatusAbandoned && sideOf(u) != winner) destroyUnit(u, 1, -1);
    }
    for (int16_t u = 0; u < n; ++u) {
        const UnitRec& r = gUnit[u];
        if (!r.inUse || tookNoPart(u)) continue;
        const int16_t side = sideOf(u);
        const int16_t group = classGroupOf(r.unitClass);
        if (r.unitClass != kCrewClass && r.unitTypeSlot != -1) {
            // A vehicle with a tally of 2 whose linked crew has 3 adds 5 men.
            int32_t men = r.casualtyTally;
            if (validUnit(r.crewLink)) men += gUnit[r.crewLink].casualtyTally;
            addHeld(s.menLostBattle[side], men);
            addHeld(s.menLostTotal[side], men);
        }
        // Full cost or loss points, not both: a unit of cost 200 with 60 loss points gives the
        // enemy 200 when burning and 60 when merely damaged. Damage alone adds nothing to the loss
        // tables.
        if (r.status == kStatusDestroyed || r.status == kStatusBurning) {
            addHeld(s.battleScore[1 - side], static_cast<uint16_t>(r.cost));
            addHeld(s.lossesBattle[side][group], 1);
            addHeld(s.lossesTotal[side][group], 1);
        } else if (static_cast<uint16_t>(r.lossPoints) > 0) {
            addHeld(s.battleScore[1 - side], static_cast<uint16_t>(r.lossPoints));
        }
    }
    // The debug mode's forced results; never in a game with passwords, where a player could
    // otherwise decide an e-mail game from a settings file.
    if (cheatsAllowed() && gCheatResult >= 1 && gCheatResult <= 5) {
        static constexpr uint32_t kForced[5][2] = {
            {2000, 0}, {2000, 500}, {0, 2000}, {500, 2000}, {1000, 1000}};
        s.battleScore[0] = kForced[gCheatResult - 1][0];
        s.battleScore[1] = kForced[gCheatResult - 1][1];
        // Used up by one battle, so the next is scored normally. Only the scores are forced; the
        // losses counted above stay.
        gCheatResult = 0;
    }
    return true;
}

// The end request is tested here as well, because the report must not appear in that case; the
// tally's return value then needs no check.
void scoreBattle() {
    if (gEndGameRequest == 1) return;
    clearActiveButtonLists();
    tallyBattleScore();
    showBattleReport();
    clearActiveButtonLists();
}

// A side without a valid first unit is not reported as lost. A vehicle with a linked crew counts
// as lost only when both have reached kStatusAbandoned or a higher status.
uint8_t isCommandUnitLost(int16_t side) {
    const int16_t u = firstUnitOfSide(side);
    if (!validUnit(u)) return 0;
    const UnitRec& r = gUnit[u];
    if (r.status < kStatusAbandoned) return 0;
    if (!r.vehicleOrGun || !validUnit(r.crewLink)) return 1;
    return gUnit[r.crewLink].status >= kStatusAbandoned ? 1 : 0;
}

void reportExperienceGain(int16_t unit) {
    if (!validUnit(unit)) return;
    const UnitRec& r = gUnit[unit];
    gHoveredId = -1;
    if (gScreenWidth == 640)
        drawActionMenuFrame(kPaneScreen, 0, false);
    else
        gfxFillPane(paneFor(kPaneScreen), 0);
    redrawMap(false, gActiveSide);
    blackenPaneRect(kPaneMap, 160, 30, 450, 190);
    frameRect(kPaneMap, 160, 30, 450, 190, 14);
    gCurrentPane = kPaneMap;
    gTextBackground = -1;
    const int16_t savedMargin = gLeftMargin;
    gLeftMargin = 168;
    printTextAt(168, 40, "%s%d> %.15s improves\n\n", formationLetterCode(r.formation), r.formPlace, r.name);
    const int e = r.experience;
    // Starts from the elite grade and falls back by limits: 49 is green, 50 average, 80 veteran,
    // and 100 or more keeps badge 9.
    int badge = 9;
    const char* grade = "and is an elite unit\n";
    if (e < 50) {
        grade = "and is a green unit\n";
        badge = 6;
    } else if (e < 80) {
        grade = "and is an average unit\n";
        badge = 7;
    } else if (e < 100) {
        grade = "and is veteran unit\n";
        badge = 8;
    }
    printAtTextCursor("%s", grade);
    printAtTextCursor("\nExperience : %d\n\n", e);
    if (r.status != kStatusDestroyed && !r.offMap) drawUnitArmourDiagram(168, gTextY, unit, false, 0);
    gLeftMargin = savedMargin;
    drawShapeFrame(kPaneMap, gResidentShapes[kShapeActmenu], badge, 380, 40);
    updateScreen();
    waitOrKey(1000);
    pauseScaled(500);
}

void showLeaderChangeSheet(int16_t leader, int16_t formation, int16_t unit, int16_t kind) {
    if (kind == 2 || pbemAnyPassword()) return;
    // A negative index names no unit either: nothing to show for it.
    if (unit < 0) return;
    // Below 200 the number is a unit, which must be in use with a zero auxStatus. From 200 on it
    // means a formation, and the last line prints that instead.
    if (unit < 200 && (!gUnit[unit].inUse || gUnit[unit].auxStatus != 0)) return;
    if (!validUnit(leader)) return;
    const LeaderRec& l = gLeader[leader];
    gHoveredId = -1;
    blackenPaneRect(kPaneMap, 200, 30, 340, 190);
    frameRect(kPaneMap, 200, 30, 340, 190, 14);
    gCurrentPane = kPaneMap;
    gTextBackground = -1;
    setTableInk(0, 10);
    const int16_t savedMargin = gLeftMargin;
    gLeftMargin = 208;
    setTextCursor(208, 40);
    if (kind == 1) printAtTextCursor("LEADER PROMOTED\n");
    printAtTextCursor("Leader %u\n", static_cast<unsigned>(static_cast<uint16_t>(leader)));
    printAtTextCursor("%s %.15s\n\n", leaderRankTitle(leader), l.name);
    struct Row {
        const char* label;
        int value;
    };
    const Row rows[5] = {{"Rally", l.rally},
                         {"Inf Command", l.infantryCommand},
                         {"Art Command", l.artilleryCommand},
                         {"Arm Command", l.armourCommand},
                         {"Kills", l.kills}};
    for (int i = 0; i < 5; ++i) {
        // The height is taken once so that label and value share a line; the newline after the
        // value moves on to the next row.
        const int y = gTextY;
        printTextAt(208, y, "%s", rows[i].label);
        printTextAt(310, y, i == 4 ? " %d\n\n" : " %d\n", rows[i].value);
    }
    if (unit < 200)
        printAtTextCursor("Unit %s%d", formationLetterCode(gUnit[unit].formation), gUnit[unit].formPlace);
    else
        printAtTextCursor("Formation %s", formationLetterCode(formation));
    gLeftMargin = savedMargin;
    resetTextColours();
    presentBackBuffer();
    waitMilliseconds(1500);
}
