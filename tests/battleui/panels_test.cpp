// The battle status line, the unit summary in the message pane, the status line's unit and hex
// details, and the unit-type panels, read back from the text log.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/panels.h"
#include "mapview/mapview.h"
#include "state/oob_layout.h"
#include "rules/fire_state.h"
#include "rules/hooks_move.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// One text the screens drew: pane, position, ink and the text ("\n" shown as \n).
struct Drawn {
    // A record made by default keeps pane at -1, which find and drawnAt return when nothing
    // matches. Its x, y and ink are then 0, so an expectation of a nonzero value on a missing text
    // fails as well.
    int pane = -1, x = 0, y = 0, ink = 0;
    std::string text;
};

// Fixture that runs the shell against a scripted screen. A test sets up units and globals, calls a
// drawing function, and then reads the driver's text log through find, drawnAt or all. Nothing is
// cached: each of these parses the log afresh, so clearing the log is what separates one drawing
// from the next.
class Panels : public statefix::StateTest {
  protected:
    // The shell has to be running before the map library and the battle screen are reset on top of
    // it. The scenario values come after those resets and the map builder, so that the tests start
    // from exactly these numbers. The log is cleared last, which keeps anything drawn during setup
    // out of the results.
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_EQ(shellfix::startShell(shellfix::makeGameFolder("panels")), 0);
        driver.setWindowProc(mainWindowProc);
        resetMapLibrary();
        initMapLibrary();
        resetBattleScreenState();
        resetBattleUiHooks();
        statefix::MapBuilder(20, 16);
        gScenario.visibility = 12;
        gScenario.turnLimit = 20;
        gScenario.currentTurn = 3;
        gActiveSide = 0;
        // With range code 2 the summary gives ranges in hexes; RangeUnits covers the other codes.
        gSettings.rangeCode = 2;
        driver.clearTextLog();
    }
    // Undoes SetUp from the top layer down: hooks and screen state go first, the shell is stopped
    // after them, and the base fixture ends last. Hooks that a test replaced are put back here, so
    // tests need not restore them.
    void TearDown() override {
        resetBattleUiHooks();
        resetBattleScreenState();
        resetMapLibrary();
        resetShellHooks();
        shellfix::stopShell();
        StateTest::TearDown();
    }
    // Makes a unit with no formation mates, orders, carrier or weapons, so that a test sets only
    // what it checks. A negative x keeps the unit off the map, which is how passengers are made.
    int16_t unit(int16_t side, uint8_t cls, const char* name, int16_t x = 5, int16_t y = 5) {
        const int16_t u = statefix::makeUnit(side, cls, -1, -1);
        UnitRec& r = gUnit[u];
        // Cuts the name to the record's field. "Leopard 1A4 with a long name" is stored as
        // "Leopard 1A4 wit", 15 letters and the terminator.
        std::snprintf(r.name, sizeof r.name, "%s", name);
        r.formation = 0;
        r.carriedBy = r.nextPassenger = -1;
        r.order = kOrderNone;
        r.unitTypeSlot = -1;
        r.moveAllowance = 10;
        r.isVehicle = gClassMovement[cls] != kMoveFoot;
        // A slot left at -1 holds no weapon and is drawn as "-" in the shots row.
        for (int w = 0; w < 4; ++w)
            r.weaponSlot[w] = -1;
        // The owner in the location record has to agree with the side in the unit record; tests
        // that turn a unit into an enemy change both.
        gLoc[u].owner = side;
        gLoc[u].hidden = 0;
        if (x >= 0) placeMapObject(u, x, y);
        return u;
    }
    // Splits each log line into four numbers and the rest of the line, which is the text with its
    // spaces kept.
    std::vector<Drawn> drawn() const {
        std::vector<Drawn> out;
        for (const std::string& line : driver.textLog()) {
            Drawn d;
            std::istringstream in(line);
            in >> d.pane >> d.x >> d.y >> d.ink;
            std::getline(in, d.text);
            // Removes only the one space that separates the ink from the text. A text that itself
            // begins with a space, such as " Turn 3 ", keeps it.
            if (!d.text.empty() && d.text[0] == ' ') d.text.erase(0, 1);
            out.push_back(d);
        }
        return out;
    }
    // The first text equal to `text`; pane -1 when none was drawn.
    Drawn find(const std::string& text) const {
        // The match is exact, so trailing spaces and the two characters that stand for a line
        // break must be part of the text asked for.
        for (const Drawn& d : drawn())
            if (d.text == text) return d;
        return {};
    }
    bool has(const std::string& text) const { return find(text).pane >= 0; }
    // The last text drawn at (x, y); pane -1 when none.
    Drawn drawnAt(int x, int y) const {
        // Takes the last match where find takes the first, because a later text at the same place
        // is the one left on the screen.
        Drawn last;
        for (const Drawn& d : drawn())
            if (d.x == x && d.y == y) last = d;
        return last;
    }
    // Everything drawn, in order, as one string.
    std::string all() const {
        // Each text is closed with a bar, so a search for "a|b|" proves that b was drawn directly
        // after a and not merely somewhere later.
        std::string s;
        for (const Drawn& d : drawn())
            s += d.text + "|";
        return s;
    }
    // Clears the log before drawing, so the string returned, and any find or drawnAt that follows,
    // concerns this one summary only.
    std::string summary(int16_t u) {
        driver.clearTextLog();
        drawUnitSummaryPanel(u, 1);
        return all();
    }
    SysScreenDriver driver;
};

TEST_F(Panels, StatusLineShowsTurnOrTheLocationInTheEditor) {
    drawBattleStatusLine();
    const Drawn turn = find(" Turn 3 ");
    EXPECT_EQ(turn.pane, kPaneMessage);
    EXPECT_EQ(turn.x, 450);
    EXPECT_EQ(turn.y, 4);
    EXPECT_EQ(turn.ink, 13);
    EXPECT_EQ(find(" Visibility 12 ").y, 14);
    EXPECT_EQ(find(" Length 20 ").y, 24);
    EXPECT_EQ(gCurrentPane, kPaneMessage);
    // Fills the whole field, so the drawing has to stop at the field's length. The text expected
    // below holds exactly 30 letters; reading on for a zero byte would make it longer.
    std::memset(gScenario.locationName, 'L', sizeof gScenario.locationName); // no terminator in the record
    gEditorMode = 1;
    driver.clearTextLog();
    drawBattleStatusLine();
    EXPECT_FALSE(has(" Turn 3 "));
    const Drawn where = find("Location: " + std::string(30, 'L'));
    EXPECT_EQ(where.x, 2);
    EXPECT_EQ(where.y, 24);
}

TEST_F(Panels, FullSummaryOfAnOwnUnit) {
    const int16_t u = unit(0, 13, "Leopard 1A4 with a long name");
    UnitRec& r = gUnit[u];
    r.formPlace = 3;
    r.commandLink = 2;
    r.fireRange = 12;
    r.suppression = 4;
    r.moveUsed = 3;
    // The first three slots share one weapon, so the differences in the shots row come from the
    // ready and off flags alone.
    r.weaponSlot[0] = statefix::addWeapon(1, 1, 1, 1, 8, 1);
    r.weaponReady[0] = 0;
    r.weaponSlot[1] = r.weaponSlot[0];
    r.weaponOff[1] = 1;
    r.weaponSlot[2] = r.weaponSlot[0];
    r.weaponReady[2] = 1;
    const std::string s = summary(u);
    // The code is asked for and not written out, since unit() puts every unit in formation 0.
    const std::string code = formationLetterCode(0);
    EXPECT_EQ(find(code).x, 2);
    EXPECT_NE(s.find(code + "|3>  |Leopard 1A4 wit |"), std::string::npos) << s;
    // The full-length name ends past 116: the link follows it, 4 pixels on.
    const Drawn name = find("Leopard 1A4 wit ");
    const Drawn link = find("  In Contact\\n");
    EXPECT_GT(name.x + textWidth("Leopard 1A4 wit "), 116);
    EXPECT_EQ(link.x, name.x + textWidth("Leopard 1A4 wit ") + 4);
    EXPECT_EQ(link.ink, 11);
    EXPECT_EQ(find("Ready  ").y, 14);
    EXPECT_EQ(find("ENEMY SEEN: 0").y, 24);
    // Not ready, knocked out, shots of the rules, no weapon.
    const std::string shots = "SHOTS: |*|:|-|:|" + std::to_string(weaponShotsAvailable(u, 2, 0)) + "|:|-|";
    EXPECT_NE(s.find(shots), std::string::npos) << s;
    EXPECT_EQ(find("RANGE: 12 hexes").x, 300);
    // Moves left are the allowance less the moves used: 10 - 3 = 7.
    EXPECT_EQ(find("MOVES: 7 :").x, 200);
    // Read by position, because a bare "0" says too little to be searched for by its text.
    const Drawn swim = drawnAt(265, 14);
    EXPECT_EQ(swim.text, "0");
    EXPECT_EQ(swim.ink, 100);
    EXPECT_EQ(find("SUPPRESSION: 4 ").y, 14);
    // The whole formation under orders; radio and no contact.
    gFormationMode = 1;
    r.commandLink = 1;
    // In formation mode "-ALL> " takes the place of the unit's own number, "3>  ".
    EXPECT_NE(summary(u).find(code + "|-ALL> |"), std::string::npos);
    EXPECT_EQ(find("  Radio Contact\\n").ink, 14);
    r.commandLink = 7; // counts as in contact
    summary(u);
    EXPECT_TRUE(has("  In Contact\\n"));
    r.commandLink = 0;
    summary(u);
    EXPECT_EQ(find("  Out of Contact\\n").ink, 15);
    // The longer link would run into the shots: they move past its end.
    const Drawn outLink = find("  Out of Contact\\n");
    // The link is measured without its line break, which the log spells out as two characters but
    // which takes no width on the line.
    EXPECT_EQ(find("SHOTS: ").x, outLink.x + textWidth("  Out of Contact") + 4);
}

TEST_F(Panels, RangeUnits) {
    const int16_t u = unit(0, 1, "Squad");
    gUnit[u].fireRange = 12;
    // A hex counts as 50 yards or 50 metres, so 12 hexes read as 600 in both units. Code 9 is
    // outside the known codes and falls back to hexes.
    struct Case {
        int16_t code;
        const char* text;
    } cases[] = {
        {0, "RANGE: 600 yards"}, {1, "RANGE: 600 metres"}, {2, "RANGE: 12 hexes"}, {9, "RANGE: 12 hexes"}};
    for (const Case& c : cases) {
        gSettings.rangeCode = c.code;
        summary(u);
        EXPECT_TRUE(has(c.text)) << c.code;
    }
}

TEST_F(Panels, MovesAndSwimMoves) {
    // Both figures start from the moves used. With 3 used, an allowance of 10 leaves 7 moves and a
    // swim speed of 5 leaves 2. A negative result is shown as 0, as with 6 used of 4, while "-"
    // means that the unit may not move.
    struct Case {
        uint8_t cls, status, allowance, used, swim;
        const char* moves;
        const char* swimText;
    } cases[] = {
        {49, 1, 10, 8, 0, "MOVES: 2 :", "-"},  // a pinned motorcycle keeps its moves
        {27, 1, 10, 8, 0, "MOVES: - :", "-"},  // a pinned truck stops
        {1, 1, 10, 0, 0, "MOVES: - :", "-"},   // so does pinned infantry
        {13, 1, 10, 3, 0, "MOVES: 7 :", "0"},  // a pinned tank does not
        {13, 2, 10, 3, 0, "MOVES: - :", "-"},  // retreating
        {1, 0, 4, 6, 0, "MOVES: 0 :", "0"},    // more used than allowed
        {13, 0, 10, 3, 5, "MOVES: 7 :", "2"},  // swims what is left
        {13, 0, 10, 6, 5, "MOVES: 4 :", "0"},  // swim speed below the moves used
        {13, 2, 10, 0, 5, "MOVES: - :", "0"},  // a swimmer in flight shows 0, not "-"
        {49, 1, 10, 11, 0, "MOVES: - :", "-"}, // the motorcycle rule needs moves left
    };
    for (const Case& c : cases) {
        const int16_t u = unit(0, c.cls, "Mover");
        UnitRec& r = gUnit[u];
        r.status = c.status;
        r.moveAllowance = c.allowance;
        r.moveUsed = c.used;
        r.swimSpeed = c.swim;
        summary(u);
        // The two figures are told apart by their fixed places, since "-" and "0" can occur in
        // either. The plus signs make the byte values print as numbers and not as characters.
        EXPECT_EQ(drawnAt(200, 14).text, c.moves) << +c.cls << " " << +c.status;
        EXPECT_EQ(drawnAt(265, 14).text, c.swimText) << +c.cls << " " << +c.status;
    }
}

TEST_F(Panels, PassengersCarriersAndAltitude) {
    const int16_t truck = unit(0, 27, "Truck"), heli = unit(0, 53, "Huey"), squad = unit(0, 1, "Rifles", -1);
    const int16_t inner = unit(0, 27, "Jeep", -1);
    // The squad rides in the jeep, which rides in the truck.
    gUnit[inner].carriedBy = truck;
    gUnit[truck].nextPassenger = inner;
    gUnit[squad].carriedBy = inner;
    gUnit[inner].nextPassenger = squad;
    // The squad sits two levels deep, and the summary names the truck, not the jeep: the carrier
    // links are followed to the outermost unit.
    std::string s = summary(squad);
    EXPECT_EQ(find("CARRIED BY: Truck ").y, 24);
    EXPECT_EQ(s.find("SHOTS"), std::string::npos) << "nothing about orders, shots or moves";
    EXPECT_EQ(s.find("MOVES"), std::string::npos);
    gUnit[heli].airUnit = 1;
    gUnit[heli].altitude = 0;
    summary(heli);
    EXPECT_EQ(find("LANDED").x, 200);
    gUnit[heli].altitude = 1;
    // The truck still has the jeep aboard, yet the altitude follows directly after "Truck", so
    // only the first passenger is named.
    gUnit[heli].nextPassenger = truck; // any unit aboard
    s = summary(heli);
    EXPECT_NE(s.find("PASSENGER: Truck |, LOW ALTITUDE|"), std::string::npos) << s;
    gUnit[heli].altitude = 3; // no word
    s = summary(heli);
    EXPECT_EQ(s.find("ALTITUDE"), std::string::npos);
}

TEST_F(Panels, BeforeTheFirstTurnTheSummaryStopsAfterThePassengers) {
    // Overrides the turn 3 from SetUp; turn 0 alone is what shortens the summary.
    gScenario.currentTurn = 0;
    const int16_t u = unit(0, 13, "Tank");
    const std::string s = summary(u);
    EXPECT_NE(s.find("Ready  "), std::string::npos);
    EXPECT_EQ(s.find("SHOTS"), std::string::npos);
    EXPECT_EQ(s.find("RANGE"), std::string::npos);
    EXPECT_EQ(s.find("ENEMY SEEN"), std::string::npos);
}

int16_t threeSeen(int16_t) {
    // A fixed count that differs from the 0 shown without this hook, so the row proves that the
    // hook was asked.
    return 3;
}

TEST_F(Panels, ALostTargetIsDroppedAndOrdersReadAsTheirHexes) {
    gBattleUiHooks.countSeenEnemies = threeSeen;
    const int16_t u = unit(0, 13, "Tank"), t = unit(1, 13, "T-55", 7, 5);
    // The order field holds either a unit number, meaning that unit is the target, or one of the
    // order codes used further down.
    gUnit[u].order = t;
    gUnit[u].rangingCount = 2;
    summary(u);
    EXPECT_TRUE(has("TARGET: T-55"));
    EXPECT_EQ(gUnit[u].order, t);
    gUnit[t].status = kStatusDestroyed;
    // Drawing the summary also changes the unit: a target that is destroyed or hidden resets the
    // order to none, and the ranging count goes back to 0 with it. Code that draws a summary must
    // therefore expect the order to change.
    summary(u);
    EXPECT_EQ(gUnit[u].order, kOrderNone);
    EXPECT_EQ(+gUnit[u].rangingCount, 0);
    EXPECT_TRUE(has("ENEMY SEEN: 3"));
    // Makes the target valid again, so that the hidden flag alone can cause the second drop.
    gUnit[t].status = kStatusReady;
    gUnit[u].order = t;
    gLoc[t].hidden = 1;
    summary(u);
    EXPECT_EQ(gUnit[u].order, kOrderNone) << "a hidden target is dropped too";

    // One ready weapon is enough for the check below, in which the first slot is the only one that
    // can change.
    gUnit[u].weaponSlot[0] = statefix::addWeapon(1, 1, 1, 1, 8, 1);
    gUnit[u].weaponReady[0] = 1;
    struct Case {
        int16_t order;
        const char* row;
    } cases[] = {{kOrderAreaFire, "BOMBARD: 9,11"},
                 {kOrderBombard, "BOMBARD: 9,11"},
                 {kOrderSmoke, "SMOKE HEX: 9,11"},
                 {kOrderDirectSmoke, "SMOKE HEX: 9,11"},
                 {1100, "ENEMY SEEN: 3"}};
    for (const Case& c : cases) {
        gUnit[u].order = c.order;
        gUnit[u].targetX = 9;
        gUnit[u].targetY = 11;
        const std::string s = summary(u);
        EXPECT_EQ(find(c.row).y, 24) << c.order;
        // For these three orders the ready weapon shows X in place of its shots. Area fire and
        // direct smoke share their rows with bombard and smoke but leave the shots count standing.
        const bool committed = c.order == kOrderBombard || c.order == kOrderSmoke || c.order == 1100;
        EXPECT_EQ(s.find("SHOTS: |X|:|-|:|-|:|-|") != std::string::npos, committed) << c.order << " " << s;
    }
}

TEST_F(Panels, EnemiesShowNameAndStatusOnlyAndTheEditorShowsEverything) {
    const int16_t enemy = unit(1, 13, "T-72A");
    gUnit[enemy].status = kStatusPinned;
    std::string s = summary(enemy);
    // Compares the whole output, so any further row drawn for an enemy would fail here. A pinned
    // tank reads "Buttoned".
    EXPECT_EQ(s, "T-72A\\n|Buttoned\\n|");
    EXPECT_EQ(find("T-72A\\n").x, 2);
    gLoc[enemy].hidden = 1;
    EXPECT_EQ(summary(enemy), "") << "a hidden enemy leaves the pane blank";
    EXPECT_EQ(summary(-1), "");
    // The enemy is still hidden at this point: editor mode overrides both the hidden flag and the
    // limit to name and status.
    gEditorMode = 1;
    s = summary(enemy);
    EXPECT_NE(s.find("T-72A |"), std::string::npos);
    EXPECT_EQ(s.find("Contact"), std::string::npos) << "no command link in the editor";
    EXPECT_NE(s.find("SHOTS"), std::string::npos);
}

TEST_F(Panels, BriefBoxWaitsForAKeyAndStaysEmptyForAHiddenEnemy) {
    const int16_t u = unit(1, 13, "T-72A"), carried = unit(1, 1, "Rifles", -1);
    gUnit[u].nextPassenger = carried;
    gUnit[u].men = 3;
    gUnit[u].weaponSlot[0] = statefix::addWeapon(1, 1, 1, 1, 8, 1);
    std::snprintf(gWeapon[gUnit[u].weaponSlot[0]].name, sizeof gWeapon[0].name, "125mm 2A46");
    // Plants an overlay mark away from the unit's own hex, so that the check at the end can see
    // the map being cleared.
    gBlock[hexIndex(4, 4)].overlay = 1;
    // The input is queued first because the call does not return until it gets a key; the outcome
    // Returned shows that the key closed the box.
    driver.queue({"idle 2", "key x"});
    EXPECT_EQ(driver.run([&] { showBriefUnitInfo(u); }), SysScreenDriver::Outcome::Returned);
    const std::string s = all();
    EXPECT_EQ(find("T-72A \\n").y, 100);
    // The second weapon slot is empty and still takes a row, with "-" padded to the width of a
    // name.
    EXPECT_NE(s.find("125mm 2A46 \\n|  -                  \\n|"), std::string::npos) << s;
    EXPECT_NE(s.find("Men |   3 \\n|"), std::string::npos) << s;
    EXPECT_NE(s.find("Class | Track \\n\\n|"), std::string::npos) << s;
    EXPECT_NE(s.find("Passenger | Rifles  \\n\\n|"), std::string::npos) << s;
    EXPECT_EQ(find("\\nPress I for more info\\n").ink, 14);
    EXPECT_EQ(+gBlock[hexIndex(4, 4)].overlay, 0) << "the move radius is cleared";
    EXPECT_EQ(gTextBackground, 0);
    // A hidden enemy: an empty box, still waiting for the key.
    gLoc[u].hidden = 1;
    driver.clearTextLog();
    driver.queue("key i");
    EXPECT_EQ(driver.run([&] { showBriefUnitInfo(u); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(all(), "");
}

TEST_F(Panels, StatisticsBoxOfAnOwnUnit) {
    const int16_t u = unit(0, 13, "Leopard 2A4");
    UnitRec& r = gUnit[u];
    r.experience = 71;
    r.morale = 64;
    r.lossPoints = 5;
    // The two armour values differ so that a swap would show: the first index 0 is printed as
    // Durability and 1 as Armour.
    r.armour[0][0] = 9;
    r.armour[1][0] = 12;
    r.leader = -1;                     // lost: no record is read
    driver.queue({"idle 5", "key x"}); // the box presents before it waits
    EXPECT_EQ(driver.run([&] { drawUnitStatsPanel(u); }), SysScreenDriver::Outcome::Returned);
    const std::string s = all();
    EXPECT_NE(s.find("Leopard 2A4\\n\\n|"), std::string::npos) << s;
    EXPECT_NE(s.find("Experience |  71  \\n|Morale |  64 \\n\\n|Kills |   0\\n|Damage |   5\\n|"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("Durability |  9 \\n|Armour | 12 \\n\\n|"), std::string::npos) << s;
    EXPECT_NE(s.find("Class |Track ( Medium Tank )\\n\\n|"), std::string::npos) << s;
}

// ---- The status line's details over the map ----

bool hexAt55(int, int, int* hx, int* hy, int* place) {
    *hx = 5;
    *hy = 5;
    *place = 10;
    // Reports a hit for any mouse position, so the map details concern hex 5,5 wherever the tests
    // put the mouse.
    return true;
}

TEST_F(Panels, StatusLineOverAUnitAndOverAnEmptyHex) {
    installBattlePanels();
    gShellHooks.hexAtMouse = hexAt55;
    const int16_t u = unit(0, 13, "Abrams");
    gUnit[u].formPlace = 2;
    gBlock[hexIndex(5, 5)].height = 20;
    gBlock[hexIndex(5, 5)].terrainFlags = kTerTrees;
    gMouseX = 300;
    gMouseY = 200;
    clearButtonHints(); // as a screen does when it opens: the box then counts as showing a hint
    updateStatusLine(15, true);
    // Counts pixels of ink 10 in the hint pane itself. The log only proves that the text was
    // drawn, while this proves that it was not wiped again before the update ended.
    int inked = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 530; ++x)
            if (gfxReadPixel(paneFor(kPaneHint), x, y) == 10) ++inked;
    EXPECT_GT(inked, 0) << "the details stay in the box";
    const std::string code = formationLetterCode(0);
    EXPECT_EQ(find(code + "2>  ").x, 4);
    EXPECT_EQ(find("Abrams           Ready").x, 35);
    EXPECT_EQ(find("Height 20  ").x, 280);
    EXPECT_NE(all().find("Height 20  |Trees  "), std::string::npos) << all();
    // An enemy shows no formation code.
    gUnit[u].side = 1;
    gLoc[u].owner = 1;
    // The same unit stays under the mouse, so the record of the unit last shown is cleared before
    // its changed details are asked for.
    gShownUnit = -1;
    driver.clearTextLog();
    gMouseX = 301;
    updateStatusLine(15, true);
    EXPECT_TRUE(has("Abrams           Ready"));
    EXPECT_FALSE(has(code + "2>  "));
    // A modal sheet switches the map details off.
    gStatusHintsOn = 0;
    gShownUnit = -1;
    driver.clearTextLog();
    gMouseX = 302;
    updateStatusLine(15, true);
    EXPECT_EQ(all(), "");
    // An empty hex: its height and terrain.
    gStatusHintsOn = 1;
    // Moves the unit away, which leaves hex 5,5 empty while the mouse hook goes on reporting it.
    placeMapObject(u, 8, 8);
    driver.clearTextLog();
    gMouseX = 303;
    updateStatusLine(15, true);
    EXPECT_TRUE(has("Hex 5,5  "));
    EXPECT_TRUE(has("Height 20  "));
    // A hex with three-figure column and row: its details keep clear of the numbers.
    gShellHooks.hexAtMouse = [](int, int, int* hx, int* hy, int* place) {
        *hx = 159;
        *hy = 199;
        *place = 10;
        return true;
    };
    // This hex lies outside the 20 by 16 map from SetUp; only its block record is filled in, for
    // the height.
    gBlock[hexIndex(159, 199)].height = 20;
    // Guards the test itself: the hex text starts at 220 and the details normally at 280, so a
    // shorter text would never reach them and the check would prove nothing.
    ASSERT_GT(220 + textWidth("Hex 159,199"), 280) << "long enough to reach the details' place";
    driver.clearTextLog();
    gMouseX = 305;
    updateStatusLine(15, true);
    const int hexX = driver.textLogX("Hex 159,199  ");
    ASSERT_GE(hexX, 0);
    // The width is taken with one trailing space, so at least that much room must remain between
    // the numbers and the height.
    EXPECT_GE(driver.textLogX("Height 20  "), hexX + textWidth("Hex 159,199 ")) << "Hex 159,199Height";
    gShellHooks.hexAtMouse = hexAt55;
    gMouseX = 303;
    // A full-length name with a long status: the height follows the status' end instead of
    // covering its last words.
    placeMapObject(u, 5, 5);
    gUnit[u].side = 0;
    gLoc[u].owner = 0;
    std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "%s", "Leopard 1A4 wit");
    // Digging in and movement both lengthen the status; 2 hexes moved are shown as 4 mph.
    gUnit[u].dugIn = 1;
    gUnit[u].hexesMoved = 2;
    gShownUnit = -1;
    driver.clearTextLog();
    gMouseX = 304;
    updateStatusLine(15, true);
    const Drawn status = find("Leopard 1A4 wit  Ready,Dug In, moving at 4 mph");
    EXPECT_EQ(status.x, 35);
    EXPECT_GT(35 + textWidth(status.text.c_str()), 280);
    // The height starts 4 pixels after the end of the status, since that end lies beyond its usual
    // place at 280.
    EXPECT_EQ(find("Height 20  ").x, 35 + textWidth(status.text.c_str()) + 4);
}

TEST_F(Panels, UnitSoundsComeFromTheOutermostCarrier) {
    installBattlePanels();
    const int16_t truck = unit(0, 27, "Truck"), squad = unit(0, 1, "Rifles", -1);
    // Only the truck gets a sound and an allowance of 30, so the values returned for the squad can
    // have come from nowhere else.
    gUnit[truck].unitSound = 44;
    gUnit[truck].moveAllowance = 30;
    gUnit[squad].carriedBy = truck;
    gUnit[truck].nextPassenger = squad;
    UnitSoundInfo info{};
    ASSERT_TRUE(gShellHooks.unitSoundInfo(squad, &info));
    EXPECT_EQ(info.soundNumber, 44);
    EXPECT_EQ(info.unitClass, 27);
    EXPECT_EQ(info.movementAllowance, 30);
    EXPECT_FALSE(gShellHooks.unitSoundInfo(-1, &info));
    EXPECT_TRUE(gShellHooks.mapShownInStatusLine());
    gActionUnderWay = 1;
    EXPECT_FALSE(gShellHooks.mapShownInStatusLine());
    // Ended before the next check, so that the hints switch alone has to turn the map details off.
    gActionUnderWay = 0;
    gStatusHintsOn = 0;
    EXPECT_FALSE(gShellHooks.mapShownInStatusLine());
}

TEST_F(Panels, TheEditorShowsFlagMarkersAndTheMapTheWholeForce) {
    installBattlePanels();
    const int16_t u = unit(0, 13, "Tank");
    refreshUnitFlagMarkers();
    // A unit's flag marker has a location record of its own, at a fixed distance from the unit's
    // number. Refreshing hides it in play and shows it in the editor.
    EXPECT_EQ(+gLoc[tqz::kLocNationBase + u].hidden, 1);
    gEditorMode = 1;
    refreshUnitFlagMarkers();
    EXPECT_EQ(+gLoc[tqz::kLocNationBase + u].hidden, 0);
    EXPECT_TRUE(gMoveHooks.editorMode());
}

// ---- Unit-type panels from the loaded order-of-battle file ----

class TypePanels : public Panels {
  protected:
    // Starts from a reset buffer in which each test writes only the rows it needs; cells not
    // written, such as the third weapon, read as empty.
    void SetUp() override {
        Panels::SetUp();
        resetOobBuffer();
        gOobNation = 7;
    }
    void TearDown() override {
        resetOobBuffer();
        // The mode is a global that one of the tests switches on, so it is put back for the tests
        // that follow.
        gEncyclopaediaMode = 0;
        Panels::TearDown();
    }
    // Stores a single byte; a value above 255 would lose its upper part.
    static void put(uint32_t offset, int value) { gOobBuffer[offset] = static_cast<uint8_t>(value); }
    static void name(uint32_t base, int i, const char* text) {
        // Copies the letters without a terminator and without a length check, so the text has to
        // fit in kNameLen.
        std::memcpy(gOobBuffer + oobl::at(base, oobl::kNameLen, i), text, std::strlen(text));
    }
    // Row i: a type of the class with two weapons (HE, AP rounds), costing 123.
    static void type(int i, int cls, const char* typeName) {
        using namespace oobl;
        // The table is stored by columns: at() takes a column, the width of its cells and the row.
        name(kUnitName, i, typeName);
        put(at(kUnitClass, 1, i), cls);
        // These are row numbers in the weapon table, and rows 3 and 4 get their names at the end
        // of this function.
        put(at(kUnitWeapon, kUnitWeaponW, i), 3);
        put(at(kUnitWeapon, kUnitWeaponW, i) + 1, 4);
        put(at(kUnitRounds, kUnitRoundsW, i) + 0, 40); // weapon 1 HE
        put(at(kUnitRounds, kUnitRoundsW, i) + 1, 0);  // weapon 1 AP
        put(at(kUnitRounds, kUnitRoundsW, i) + 2, 6);  // weapon 2 HE
        put(at(kUnitRounds, kUnitRoundsW, i) + 3, 2);  // weapon 2 AP
        put(at(kUnitSabotRounds, 1, i), 9);
        put(at(kUnitHeatRounds, 1, i), 8);
        put(at(kUnitSpeed, 1, i), 25);
        // Cost cells are a word wide but only the first byte is written, which is enough for 123.
        put(at(kUnitCost, kWord, i), 123);
        put(at(kUnitFirstMonth, 1, i), 5);
        put(at(kUnitFirstYear, 1, i), 75);
        put(at(kUnitLastMonth, 1, i), 3);
        // Years count from 1900, so 75 is 1975 and 103 is 2003.
        put(at(kUnitLastYear, 1, i), 103);
        name(kWpnName, 3, "30mm Cannon");
        name(kWpnName, 4, "Bombs");
    }
};

TEST_F(TypePanels, AnAttackAircraftIsTheAircraftPanelOutsideTheEncyclopaedia) {
    type(20, 44, "A-10A");
    // The panel is placed relative to this origin: the name at 110, 68 is 10 to the right and 18
    // down.
    gTypePanelX = 100;
    gTypePanelY = 50;
    drawUnitTypePanel(20, 0, 0);
    const Drawn n = find("A-10A     \\n");
    EXPECT_EQ(n.x, 110);
    EXPECT_EQ(n.y, 68);
    EXPECT_EQ(n.ink, 118);
    EXPECT_EQ(find("WEAPONS\\n\\n").y, 90);
    EXPECT_EQ(find("x 40 ").x, 230) << "the HE count when no AP";
    // The second weapon has 2 AP rounds, so that count is shown here and its 6 HE rounds move to
    // the "ammo" text.
    EXPECT_EQ(find("x 2 ").x, 230);
    EXPECT_EQ(find("ammo 6 \\n").x, 264);
    EXPECT_EQ(find(" 123 \\n\\n").x, 220) << "the plain cost";
    EXPECT_FALSE(has("HE   AP  SABOT HEAT"));
}

TEST_F(TypePanels, TheEncyclopaediaUsesTheOrdnanceLayoutAndTheAvailability) {
    type(20, 44, "A-10A");
    gEncyclopaediaMode = 1;
    gTypePanelX = 100;
    gTypePanelY = 50;
    drawUnitTypePanel(20, -1, 0);
    // The ordnance layout starts higher, 1 below the origin, where the aircraft panel starts 18
    // below it.
    EXPECT_EQ(find("A-10A     \\n").y, 51);
    EXPECT_EQ(find("                    HE   AP  SABOT HEAT\\n\\n").ink, 13);
    EXPECT_EQ(find("x 40 ").x, 230);
    EXPECT_EQ(find("(6) \\n").x, 250);
    EXPECT_EQ(find("Available May 1975 to March 2003").ink, 242);
    EXPECT_FALSE(has("EW  0\\n")) << "no EW cell in the encyclopaedia";
}

TEST_F(TypePanels, GroundTypesShowRoundsAndActiveProtection) {
    type(21, 13, "T-80U");
    // The same byte is read by class: for the tank it becomes the ARENA shots, for the infantry
    // further down the EW value.
    put(oobl::at(oobl::kUnitEw, 1, 21), 1);
    drawUnitTypePanel(21, -1, 0);
    const Drawn n = find("T-80U     \\n");
    EXPECT_EQ(n.x, 252);
    EXPECT_EQ(n.y, 193);
    EXPECT_EQ(find("                    HE   AP  SABOT HEAT\\n\\n").ink, 241);
    EXPECT_EQ(find(" 40 ").x, 355);
    EXPECT_EQ(find(" 9").x, 412) << "sabot of the first weapon";
    EXPECT_EQ(find(" 8 \\n").x, 442);
    EXPECT_EQ(find("ARENA Shots 1\\n").ink, 14);
    EXPECT_EQ(find("  -  \\n").x, 260) << "the empty third weapon";
    // Infantry: the byte is plain EW.
    type(22, 1, "Rifles");
    put(oobl::at(oobl::kUnitEw, 1, 22), 1);
    driver.clearTextLog();
    drawUnitTypePanel(22, -1, 0);
    EXPECT_TRUE(has("EW  1\\n"));
    // Out of the table: nothing.
    driver.clearTextLog();
    // Row numbers beyond either end of the table must draw nothing at all, not even headings.
    drawUnitTypePanel(1000, -1, 0);
    drawUnitTypePanel(-3, -1, 0);
    EXPECT_EQ(all(), "");
}

} // namespace
