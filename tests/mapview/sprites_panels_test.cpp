/*
 * Checks sprite animation, armour diagrams, pane shading, the text pager with its help viewer, and
 * nation pictures. Sprite tests start sprites, then either inspect their scripts or run the
 * animation until nothing is active. Panel and text tests draw through the screen driver and read
 * back its text log or single pixels, so the log is cleared where earlier output would confuse the
 * result. The help viewer is a blocking loop, which is why its input is queued on the driver
 * before it is run.
 */
#include <cstring>
#include <string>
#include <vector>

#include "mapview/mapdraw.h"
#include "mapview/maphooks.h"
#include "mapview/mapview.h"
#include "mapview/nation.h"
#include "mapview/panels.h"
#include "mapview/sprites.h"
#include "mapview/textpages.h"
#include "shell/entry.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/state.h"
#include "tests/mapview/map_fixture.h"
#include "tests/support/shell/shell_fixtures.h"

namespace mapfix {
namespace {

using Sprites = MapTest;
using Panels = MapTest;
using TextPages = MapTest;
using NationPictures = MapTest;

std::vector<std::vector<int>> gStepLog;
// Tick hook that takes one row per tick with the steps of sprites 0 and 1. The hook has no
// arguments, so the rows go to a global that the test clears before each run; -5 marks a slot not
// in use and cannot be mistaken for a step.
void logSteps() {
    std::vector<int> row;
    for (int i = 0; i < 2; ++i)
        row.push_back(gSprites[i].inUse ? gSprites[i].step : -5);
    gStepLog.push_back(row);
}

SpriteStep* steadyScript(int n, int delay) {
    SpriteStep* s = makeFrameScript(0, delay, n, 65536, 65536);
    return s;
}

TEST_F(Sprites, TheFrontSpriteStepsEveryTickOthersWhenTheirTicksRunDown) {
    const GfxShape shape = gResidentShapes[kShapeMouse];
    gStepLog.clear();
    setSpriteTickHook(logSteps);
    // startSprite returns the slot it filled, and the log reads slots 0 and 1, so the slot numbers
    // are asserted before anything runs.
    ASSERT_EQ(startSprite(paneFor(0), 50, 50, 0, steadyScript(4, 5), 0, 0, nullptr, &shape), 0);
    handOverSpriteScripts(-1);
    runSpriteAnimation();
    ASSERT_GE(gStepLog.size(), 4u);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(gStepLog[static_cast<size_t>(t)][0], t); // the delay of 5 does not hold it back
    gStepLog.clear();
    ASSERT_EQ(startSprite(paneFor(0), 50, 50, 0, steadyScript(3, 1), 0, 0, nullptr, &shape), 0);
    ASSERT_EQ(startSprite(paneFor(0), 60, 50, 0, steadyScript(3, 3), 0, 1, nullptr, &shape), 1);
    handOverSpriteScripts(-1);
    runSpriteAnimation();
    // The hook is taken off before the size check below, which can end the test early.
    setSpriteTickHook(nullptr);
    ASSERT_GE(gStepLog.size(), 4u);
    EXPECT_EQ(gStepLog[0], (std::vector<int>{0, 0}));
    EXPECT_EQ(gStepLog[1][0], 1);
    // With a delay of 3 the second sprite still shows step 0 at tick 1 and reaches step 1 at tick
    // 3, while the front sprite has moved on at tick 1.
    EXPECT_EQ(gStepLog[1][1], 0); // three ticks to wait
    EXPECT_EQ(gStepLog[3][1], 1);
    EXPECT_FALSE(animationActive());
}

TEST_F(Sprites, MachineGunFireFliesThreeTracersAlongOnePath) {
    gPref[PREF_ANIMATION] = 1;
    gMaxX = gMaxY = 30;
    setZoom(4);
    int ex = 0, ey = 0;
    // The result tells how much was started: 2 for a shot in flight, 1 for an impact alone and 0
    // for nothing, as the off-screen test further down shows.
    ASSERT_EQ(animateProjectile(1, 1, 8, 1, true, 1561, -1, &ex, &ey), 2);
    EXPECT_EQ(runningSpriteCount(), 3);
    for (int k = 0; k < 3; ++k) {
        const SpriteStep* s = gSprites[k].script;
        EXPECT_EQ(int(s[0].frame), 1);
        EXPECT_EQ(int(s[0].delay), gSettings.mgShotDelay);
        // Both hexes are in row 1, so the path is level: each of the three tracers moves 45 pixels
        // across from its first step to its second, and none down.
        EXPECT_EQ(int(s[1].dx - s[0].dx), 45);
        EXPECT_EQ(int(s[1].dy), int(s[0].dy));
    }
    // The animation loop is never run here, so the three sprites would otherwise stay active.
    stopAllSprites();
}

int gShotsRecorded = 0;
void countShot(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    ++gShotsRecorded;
}

TEST_F(Sprites, ShotsOffScreenOrAtTheOwnHexOrWithAnimationOff) {
    gMaxX = gMaxY = 60;
    setZoom(4);
    gPref[PREF_ANIMATION] = 1;
    int ex = 0, ey = 0;
    gViewX = gViewY = 0;
    EXPECT_EQ(animateProjectile(40, 40, 50, 45, true, 1526, -1, &ex, &ey), 0); // both off screen
    EXPECT_EQ(animateProjectile(3, 3, 3, 3, true, 1526, -1, &ex, &ey), 1);     // impact only
    gMapHooks.recordShot = countShot;
    gShotsRecorded = 0;
    // animateShot reports to the recordShot hook even when shooter and target share a hex, and
    // returns only after the impact has played.
    animateShot(3, 3, 3, 3, true, 1526, -1);
    EXPECT_EQ(gShotsRecorded, 1);
    EXPECT_FALSE(animationActive()); // the impact ran to its end
    // With animation off the shot is not recorded either, so the count stays at 1, and a direct
    // animateImpact starts no sprite.
    gPref[PREF_ANIMATION] = 0;
    animateShot(2, 2, 5, 5, true, 1526, -1);
    EXPECT_EQ(gShotsRecorded, 1);
    EXPECT_EQ(animateProjectile(2, 2, 5, 5, true, 1526, -1, &ex, &ey), 0);
    animateImpact(100, 100, 1526, 1, 0, false);
    EXPECT_FALSE(animationActive());
}

TEST_F(Sprites, TheBigExplosionHasThirtyFramesAndShortDelays) {
    gPref[PREF_ANIMATION] = 1;
    gMaxX = gMaxY = 30;
    setZoom(4);
    // The final false leaves the sprites running for the caller, so their scripts can be read
    // before runSpriteAnimation plays them out. The calls with true below play to the end
    // themselves.
    animateImpact(100, 100, 6415, 3, 1, false);
    ASSERT_EQ(runningSpriteCount(), 3);
    for (int k = 0; k < 3; ++k) {
        const SpriteStep* s = gSprites[k].script;
        EXPECT_EQ(int(s[0].frame), 15);
        // Frames run on from 15, so the thirtieth step holds 15 + 29 = 44, and the entry after it
        // holds the end mark.
        EXPECT_EQ(int(s[29].frame), 44);
        EXPECT_EQ(int(s[30].frame), 9999);
        EXPECT_EQ(int(s[0].delay), 1);
    }
    EXPECT_EQ(gImpactSound, 2); // kept for the next waiting impact
    runSpriteAnimation();
    EXPECT_FALSE(animationActive());
    // A sprite code naming no frame draws nothing and the loop still ends.
    animateImpact(100, 100, 9990, 1, 0, true);
    animateImpact(100, 100, 1599, 1, 0, true);
    EXPECT_FALSE(animationActive());
}

TEST_F(Panels, ArmourThicknessAndTheUnitDiagram) {
    EXPECT_EQ(armourAtSlope(100, 60), 200);
    EXPECT_EQ(armourAtSlope(50, 0), 50);
    // Thickness is divided by the cosine of the slope and the slope's sign is ignored: 50 / cos 45
    // is 70.7, rounded to 71.
    EXPECT_EQ(armourAtSlope(50, -45), 71);
    gUnitCount = 1;
    UnitRec& u = gUnit[0];
    u = UnitRec{};
    u.inUse = 1;
    u.unitClass = 13;
    u.summerIcon = 4; // no turret picture
    gScenario.season = 1;
    u.armour[0][1] = 100;
    u.armourSlope[0] = 60;
    // Entry 8 is the top plate. Its slope stays 0, so 3 is shown unchanged, while entry 0 shows
    // 100 at 60 degrees as 200.
    u.armour[8][1] = 3;
    u.reactiveArmour[0] = 12;
    // As with the 12 above, the amount is what exceeds 10: 14 gives 4, and with no slope it is
    // shown as 4.
    u.reactiveArmour[8] = 14;
    // The diagram takes no pane argument and draws into gCurrentPane, the same pane the pixels are
    // read from.
    gCurrentPane = kPaneScreen;
    driver->clearTextLog();
    drawUnitArmourDiagram(100, 100, 0, false, 0);
    EXPECT_TRUE(driver->textLogHas(" 200"));
    EXPECT_TRUE(driver->textLogHas("Top 3"));
    drawUnitArmourDiagram(100, 100, 0, false, 2);
    EXPECT_TRUE(driver->textLogHas("A 4")); // 12 is advanced armour of 2, at slope 60
    EXPECT_TRUE(driver->textLogHas("Top A 4"));
    EXPECT_TRUE(driver->textLogHas("A = ADVANCED ERA"));
    // The hull picture (the aircraft frame of icon 4) shows twice, the second small.
    const GfxPane* p = paneFor(kPaneScreen);
    EXPECT_EQ(gfxReadPixel(p, 100 + 45, 100 + 24), kInkAircraft);
    EXPECT_EQ(gfxReadPixel(p, 100 + 155, 100 + 24), kInkAircraft);
    EXPECT_NE(gfxReadPixel(p, 100 + 155 + 13, 100 + 24), kInkAircraft);
    // A unit whose picture cannot be drawn shows no numbers.
    driver->clearTextLog();
    u.summerIcon = 4000;
    drawUnitArmourDiagram(100, 100, 0, false, 0);
    EXPECT_TRUE(driver->textLog().empty());
}

TEST_F(Panels, AnAircraftTypeShowsOnlyItsFrontAndSide) {
    resetOobBuffer();
    const int row = 5;
    // The table buffer keeps each field in a block of its own, indexed by row. Row 5 has its
    // armour at 42080 + 14 * 5 = 42150, fourteen bytes to a row, and its two-byte entry at 88080 +
    // 10.
    gOobBuffer[25080 + row] = 44;
    gOobBuffer[42080 + 14 * row + 0] = 7;
    gOobBuffer[42080 + 14 * row + 1] = 9;
    gOobBuffer[88080 + 2 * row] = 4;
    gCurrentPane = kPaneScreen;
    driver->clearTextLog();
    drawTypeArmourDiagram(10, 10, row);
    std::vector<std::string> log = driver->textLog();
    // Exactly two texts may appear: first the second armour byte, in brackets, then the first one.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("( 9 )"), std::string::npos);
    EXPECT_NE(log[1].find(" 7"), std::string::npos);
}

TEST_F(Panels, ShadingMovesColoursToTheDarkBank) {
    const GfxPane* p = paneFor(kPaneScreen);
    const int colours[4] = {5, 100, 200, 250};
    for (int i = 0; i < 4; ++i)
        gfxWritePixel(p, 10 + i, 10, colours[i]);
    // Both corners are inclusive, so x = 13 is shaded too. The shift differs by colour range: 5
    // gains 128, 100 gains 112, 200 stays and 250 loses 64.
    shadePaneRect(kPaneScreen, 10, 10, 13, 10);
    EXPECT_EQ(gfxReadPixel(p, 10, 10), 133);
    EXPECT_EQ(gfxReadPixel(p, 11, 10), 212);
    EXPECT_EQ(gfxReadPixel(p, 12, 10), 200);
    EXPECT_EQ(gfxReadPixel(p, 13, 10), 186);
    blackenPaneRect(kPaneScreen, 10, 10, 12, 10);
    EXPECT_EQ(gfxReadPixel(p, 12, 10), 0);
    EXPECT_EQ(gfxReadPixel(p, 13, 10), 186);
}

// Returns only the drawn text of each log entry. The text may hold spaces or be empty, so four
// fields are skipped and the rest is taken whole. Each entry needs those four spaces: a failed
// find gives npos, and adding 1 wraps back to 0.
std::vector<std::string> pageLines(SysScreenDriver& d) {
    std::vector<std::string> out;
    for (const std::string& l : d.textLog()) {
        // "pane x y ink text"
        size_t at = 0;
        for (int k = 0; k < 4; ++k)
            at = l.find(' ', at) + 1;
        out.push_back(l.substr(at));
    }
    return out;
}

TEST_F(TextPages, WordWrapRules) {
    shellfix::writeText(folder + "/game data/text/t1.txt", "  ab  cd ** WWWWWWWWWWWWWW ef_gh.. x");
    driver->clearTextLog();
    // 60 pixels wide: ten 6-pixel glyphs.
    const int32_t next = drawTextFilePage("game data/text/t1.txt", 0, 0, 59, 400, false, 0);
    EXPECT_EQ(next, kTextPageEnd);
    const std::vector<std::string> lines = pageLines(*driver);
    ASSERT_GE(lines.size(), 5u);
    // Leading blanks are dropped and a run of blanks becomes one. The "**" ends the line and
    // leaves the empty one that follows.
    EXPECT_EQ(lines[0], "ab cd ");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "WWWWWWWW"); // a long word is cut where the width ran out
    EXPECT_EQ(lines[3], "WWWWWW ");
    EXPECT_EQ(lines[4], "ef gh.  "); // "_" joins, a second "." shows blank
    EXPECT_EQ(lines.back(), "x");    // the file's last word on a line of its own
    EXPECT_EQ(drawTextFilePage("game data/text/none.txt", 0, 0, 59, 400, false, 0), kTextPageMissing);
}

TEST_F(TextPages, LongFilesPageOnPastSixtyFourKilobytes) {
    std::string text;
    while (text.size() < 200000)
        text += "lorem ipsum dolor sit amet ";
    shellfix::writeText(folder + "/game data/text/help002.txt", text);
    int32_t off = 0;
    int pages = 0;
    int32_t last = 0;
    while (off != kTextPageEnd && pages < 1000) {
        const int32_t next = drawTextFilePage("game data/text/help002.txt", 40, 40, 430, 420, false, off);
        // Each call returns the offset where the next page starts. Requiring it to grow catches a
        // pager that stands still, and it also means kTextPageEnd has to compare greater than
        // every offset used here. The limit of 1000 pages bounds the loop.
        ASSERT_GT(next, off);
        last = off;
        off = next;
        ++pages;
    }
    EXPECT_EQ(off, kTextPageEnd);
    // The last page starts beyond what 16 bits can hold, so an offset cut to that width would fail
    // here.
    EXPECT_GT(last, 65535);
}

TEST_F(TextPages, PageStacksRefuseToOverflow) {
    TextPageStack result(30);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(result.push(i * 1000));
    EXPECT_FALSE(result.push(99));
    // A refused push leaves the stack as it was: the top is still the thirtieth value, 29 * 1000.
    EXPECT_EQ(result.pop(), 29000);
    TextPageStack big(5000);
    // A requested size of 5000 is capped at kMaxPages, and the push after that many is refused.
    for (int i = 0; i < TextPageStack::kMaxPages; ++i)
        ASSERT_TRUE(big.push(100000 + i));
    EXPECT_FALSE(big.push(1));
    EXPECT_EQ(big.pop(), 100000 + TextPageStack::kMaxPages - 1);
    TextPageStack empty(3);
    // Popping an empty stack gives 0, which is also the offset of the file's first page.
    EXPECT_EQ(empty.pop(), 0);
}

TEST_F(TextPages, TheHelpViewerPagesAndLeaves) {
    std::string text;
    while (text.size() < 90000)
        text += "word ";
    shellfix::writeText(folder + "/game data/text/help000.txt", text);
    shellfix::writeFile(folder + "/game data/Graphics/battle.shp", shellfix::makeShape(260, 60, 14));
    shellfix::writeFile(folder + "/game data/Graphics/BIGLCD2.Shp", shellfix::makeShape(1, 640, 480, 3));
    driver->setWindowProc(mainWindowProc);
    driver->clearTextLog();
    // MORE at (315, 420), then PREVIOUS at (185, 420), then EXIT at (450, 420).
    driver->queue({"click 320 424", "idle 3", "click 190 424", "idle 3", "click 455 424"});
    // Returned means that the viewer left its own loop, here through the EXIT click that ends the
    // queue.
    EXPECT_EQ(driver->run([] { showHelpScreen(kHelpMain); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(driver->textLogHas("TQZEV HELP"));
    EXPECT_TRUE(driver->textLogHas("PREVIOUS"));
}

TEST_F(TextPages, TheHelpViewersExitKeepsItsInkUnderTheMouse) {
    shellfix::writeText(folder + "/game data/text/help000.txt", "a short page");
    shellfix::writeFile(folder + "/game data/Graphics/battle.shp", shellfix::makeShape(260, 60, 14));
    shellfix::writeFile(folder + "/game data/Graphics/BIGLCD2.Shp", shellfix::makeShape(1, 640, 480, 3));
    driver->setWindowProc(mainWindowProc);
    driver->queue({"idle 2", "move 455 424", "idle 2", "move 455 79", "idle 2", "click 455 424"});
    EXPECT_EQ(driver->run([] { showHelpScreen(kHelpMain); }), SysScreenDriver::Outcome::Returned);
    // Every draw is in the log in order: the first EXIT is plain, later ones were drawn hovered.
    std::vector<std::string> exits, topics;
    for (const std::string& l : driver->textLog()) {
        size_t at = 0;
        for (int k = 0; k < 3; ++k)
            at = l.find(' ', at) + 1;
        // Ink is the fourth field, so three spaces are skipped to reach it, and everything after
        // the next space is the text.
        const std::string ink = l.substr(at, l.find(' ', at) - at);
        const std::string text = l.substr(l.find(' ', at) + 1);
        if (text == "EXIT") exits.push_back(ink);
        if (text == "MAIN HELP") topics.push_back(ink);
    }
    // Ink 11, 10 under the mouse, 14 pressed; EXIT never takes the hover ink.
    ASSERT_GE(exits.size(), 2u);
    for (const std::string& ink : exits)
        EXPECT_NE(ink, "10");
    EXPECT_NE(std::find(topics.begin(), topics.end(), "10"), topics.end());
}

TEST_F(NationPictures, FramesByNationKindAndDate) {
    struct Case {
        int nation, month, year, kind, value;
    };
    // Nations 26 and 86 change picture with the date: 86 gives 93, 94 and 90 for kind 3 in years
    // 70, 79 and 90. In these dated cases kind 1 moves five frames for each one of kind 3, so 98
    // against 95 goes with 567 against 552. Kind 2 for nation 26 is 9700 plus its kind 3 frame,
    // and kinds 0 and 4 give -1.
    const Case cases[] = {
        {26, 6, 85, 1, 567}, {26, 6, 85, 3, 98},  {26, 6, 85, 2, 9798}, {26, 3, 103, 1, 552},
        {26, 3, 103, 3, 95}, {86, 6, 90, 1, 527}, {86, 6, 90, 3, 90},   {86, 7, 79, 1, 547},
        {86, 7, 79, 3, 94},  {86, 6, 70, 3, 93},  {86, 6, 70, 1, 542},  {44, 6, 85, 3, 0},
        {44, 6, 85, 1, 13},  {1, 6, 85, 2, 9703}, {100, 6, 85, 3, 105}, {100, 6, 85, 1, 228},
        {43, 6, 85, 1, 228}, {93, 6, 85, 3, 43},  {1, 6, 85, 4, -1},    {1, 6, 85, 0, -1},
    };
    for (const Case& c : cases) {
        // The picture function takes no date argument and reads it from gScenario, so month and
        // year are set before each call.
        gScenario.month = static_cast<uint8_t>(c.month);
        gScenario.year = static_cast<uint8_t>(c.year);
        EXPECT_EQ(getNationPictureFrame(static_cast<int16_t>(c.nation), static_cast<int16_t>(c.kind)),
                  c.value)
            << "nation " << c.nation << " kind " << c.kind << " " << c.month << "/" << c.year;
    }
}

} // namespace
} // namespace mapfix
