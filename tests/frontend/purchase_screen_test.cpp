// The purchase screens on the default data, driven headless: a player buys a force, swaps a type,
// deletes a formation and picks an ally; the change unit menu rebuilds a unit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "frontend/change_unit.h"
#include "frontend/purchase.h"
#include "frontend/purchase_screen.h"
#include "frontend/unit_list.h"
#include "mapview/mapview.h"
#include "platform/syslayer/sys_test.h"
#include "platform/win/clock_test.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "state/costs.h"
#include "state/oob_tables.h"
#include "tests/support/private_game.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/shell/drawn_text.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

// Steps taken one at a time as the screens redraw: each returns true once it has queued its input.
std::deque<std::function<bool()>> gSteps;
std::deque<bool> gChained; // the step after this one runs on the same redraw

void runSteps(int) {
    // A step waits until the input of the one before has been played.
    if (sysPendingInputLines() > 0) return;
    while (!gSteps.empty()) {
        const bool ok = gSteps.front()();
        if (std::getenv("PURCHASE_DEBUG")) std::fprintf(stderr, "step %zu -> %d\n", gSteps.size(), ok);
        if (!ok) return;
        gSteps.pop_front();
        const bool chain = gChained.front();
        gChained.pop_front();
        if (!chain) return;
    }
}

void step(std::function<bool()> fn, bool chain = false) {
    gSteps.push_back(std::move(fn));
    gChained.push_back(chain);
}

enum class On { Main, Formation, Picker, Change };
bool showing(On screen) {
    const bool picker = shellfix::buttonShown(198) && shellfix::buttonShown(199);
    if (std::getenv("PURCHASE_DEBUG"))
        std::fprintf(stderr, "  screen %d: active %d buy %d change %d picker %d\n", int(screen),
                     gPurchaseScreenActive, gFormationBuyOpen, gChangeUnitMenuOpen, picker);
    switch (screen) {
    case On::Main:
        return gPurchaseScreenActive && !gFormationBuyOpen && !gChangeUnitMenuOpen && !picker;
    case On::Formation:
        return gFormationBuyOpen == 1;
    case On::Picker:
        return picker;
    case On::Change:
        return gChangeUnitMenuOpen == 1;
    }
    return false;
}
void press(On screen, int id) {
    step([screen, id] { return showing(screen) && shellfix::queueButtonPress(id); });
}

class PurchaseScreenTest : public battlefix::DefaultDataBattle {
  protected:
    void SetUp() override {
        DefaultDataBattle::SetUp();
        if (!started) return;
        winForceVirtualClockForTest(1);
        resetBattleScreenState();
        resetBattleUiHooks();
        driver->setWindowProc(mainWindowProc);
        shellfix::stopShell();
        ASSERT_EQ(shellfix::startShell(gameFolder.string(), 640), 0);
        resetMapLibrary();
        initMapLibrary();
        installBattleServices();
        installBattleScreens();
        installFrontEndPurchase();
        std::filesystem::create_directories(shotsDir());
        gScenario.nation[0] = gHomeNation[0] = 7;
        gScenario.nation[1] = gHomeNation[1] = 11;
        gScenario.year = 85;
        gScenario.month = 6;
        gScenario.mission[0] = 1;
        gScenario.mission[1] = 3;
        gAllowed = 2500;
        gSpent = 0;
        gAirControl[0] = 1;
        gSteps.clear();
        gChained.clear();
        setFrameHook(runSteps);
    }
    void TearDown() override {
        setFrameHook(nullptr);
        gSteps.clear();
        gChained.clear();
        winForceVirtualClockForTest(-1);
        resetBattleUiHooks();
        DefaultDataBattle::TearDown();
    }
    void shotStep(const std::string& name) {
        const std::string path = (shotsDir() / name).string();
        step(
            [path] {
                sysQueueInputLine("idle 3");
                sysQueueInputLine("shot " + path);
                return true;
            },
            true);
    }
    // Presses the row of an order-of-battle formation on the main screen's first page.
    void pressFormation(int16_t category, int16_t formation) {
        step([category, formation] {
            const std::vector<int16_t> rows = listedFormations(0, category);
            const auto it = std::find(rows.begin(), rows.end(), formation);
            if (!showing(On::Main) || it == rows.end() || it - rows.begin() >= 25) return false;
            return shellfix::queueButtonPress(2 + int(it - rows.begin()));
        });
    }
    // Nothing of the formation page's type panel reaches the button row at 452 (font1 lines are 8
    // high); only the buttons' own labels stand there. Reads the text drawn since the log was cleared.
    void expectPanelAboveTheButtons() const {
        const std::set<std::string> labels = {"BUY", "EXIT", "Information", "Unit Data"};
        int panelRows = 0;
        for (const shellfix::DrawnText& t : shellfix::parseTextLog(driver->textLog())) {
            if (t.x < 196 || t.x >= 470) continue;
            if (labels.count(t.text)) continue;
            if (t.y >= 300) ++panelRows;
            EXPECT_LE(t.y + 8, 452) << t.text << " at y " << t.y;
        }
        EXPECT_GT(panelRows, 5);
    }
    // BUY once, then back to the main screen.
    void buyAndLeave(int times = 1) {
        for (int i = 0; i < times; ++i)
            press(On::Formation, 2);
        press(On::Formation, 4);
    }
};

TEST_F(PurchaseScreenTest, HumanSideBuysSwapsDeletesAndPicksAnAlly) {
    purchaseBattalionHq(0);
    ASSERT_EQ(countUnits(0), 1);
    const uint16_t hqCost = gSpent;

    int16_t swapped = 0;
    uint16_t spentBeforeDelete = 0;
    int32_t deletedCost = 0;
    shotStep("purchase_main.png");
    step(
        [this] {
            driver->clearTextLog();
            return true;
        },
        true);
    pressFormation(1, 20); // Tank Troop
    shotStep("purchase_formation.png");
    // Nothing of the type panel reaches the button row at 452 (font1 lines are 8 high); only the
    // buttons' own labels stand there.
    step(
        [this] {
            if (!showing(On::Formation)) return false;
            expectPanelAboveTheButtons();
            // The type rows each keep their own band, and the chosen type is shown pressed.
            int typeRows = 0, previousBottom = -1;
            for (int id = 101; ButtonRec* b = findButton(&gBattleButtons, id); ++id, ++typeRows) {
                EXPECT_GE(b->y0, previousBottom) << "type row " << b->label;
                previousBottom = b->y1;
                EXPECT_EQ(b->state == 2, gButtonUnitType[id] == gBuyList[0].oobUnit) << b->label;
            }
            EXPECT_GE(typeRows, 2);
            return true;
        },
        true);
    // Swap the tank type for another available one of the class.
    step([&swapped] {
        if (!showing(On::Formation)) return false;
        for (int id = 101; id < 150; ++id) {
            ButtonRec* b = findButton(&gBattleButtons, id);
            if (!b) break;
            if (!b->inactive && gButtonUnitType[id] != gBuyList[0].oobUnit) {
                swapped = gButtonUnitType[id];
                return shellfix::queueButtonPress(id);
            }
        }
        return false;
    });
    buyAndLeave();
    press(On::Main, 1003); // INFANTRY
    pressFormation(3, 51); // Mech Inf Coy
    buyAndLeave(2);
    press(On::Main, 1002); // ARTILLERY
    pressFormation(2, 29); // SP Arty Battery
    buyAndLeave(3);
    // The unit list rows each keep their own band: none reaches into the row below.
    int rowsChecked = 0;
    step([&rowsChecked] {
        if (!showing(On::Main)) return false;
        int previousBottom = -1;
        for (ButtonRec* b = gBattleButtons.first; b; b = b->next) {
            if (b->id < 5000 || b->id >= 5000 + tqz::kMaxUnits) continue;
            EXPECT_GE(b->y0, previousBottom) << "row " << b->label;
            previousBottom = b->y1;
            ++rowsChecked;
        }
        return true;
    });
    // Delete the tank troop from the unit list.
    step([&] {
        if (!showing(On::Main)) return false;
        for (int16_t u = 0; u < gUnitCount; ++u)
            if (gUnit[u].inUse && gUnit[u].oobIndex == swapped && shellfix::buttonShown(5000 + u)) {
                spentBeforeDelete = gSpent;
                for (int16_t v = 0; v < gUnitCount; ++v)
                    if (gUnit[v].inUse && gUnit[v].formation == gUnit[u].formation)
                        deletedCost += gUnit[v].cost;
                return shellfix::queueButtonPress(5000 + u);
            }
        return false;
    });
    shotStep("purchase_after_delete.png");
    press(On::Main, 7000); // ALLIES
    shotStep("nation_picker.png");
    press(On::Picker, 14);  // USA
    press(On::Picker, 200); // SET CAPTURED
    shotStep("nation_picker_captured.png");
    press(On::Picker, 199); // CONTINUE
    shotStep("purchase_captured.png");
    press(On::Main, 999); // DONE

    int16_t result = -1;
    EXPECT_EQ(driver->run([&] { result = showPurchaseScreen(0); }, 60000),
              SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(gSteps.empty()) << gSteps.size() << " steps left";

    // A force was bought and paid for, within the points.
    EXPECT_GT(countUnits(0), 15);
    EXPECT_GT(gSpent, hqCost);
    EXPECT_LE(gSpent, gAllowed);
    EXPECT_EQ(uint32_t(sumSideUnitCost(0, 0)), gSpent);
    // The swapped type was bought, and its formation's points came back with its deletion.
    EXPECT_NE(swapped, 0);
    EXPECT_GT(rowsChecked, 10);
    EXPECT_GT(deletedCost, 0);
    EXPECT_EQ(int32_t(spentBeforeDelete) - deletedCost, int32_t(gSpent));
    for (int16_t u = 0; u < gUnitCount; ++u)
        EXPECT_FALSE(gUnit[u].inUse && gUnit[u].oobIndex == swapped);
    // The picker's nation is undone when the screen ends.
    EXPECT_EQ(gScenario.nation[0], 7);
    EXPECT_EQ(gCapturedMode, 0);
    EXPECT_TRUE(driver->textLogHas("UNIT LIST  Cost"));
    EXPECT_TRUE(driver->textLogHas("FORCE VALUE"));
    EXPECT_TRUE(driver->textLogHas("CAPTURED"));
}

TEST_F(PurchaseScreenTest, EveryArmourFormationPageKeepsItsTypePanelAboveTheButtons) {
    // Troops of a few vehicles (the photo above the panel) and squadrons of a dozen (no photo):
    // Armd Car Troop, Tank Troop, Tank Squadron, Recce Squadron.
    purchaseBattalionHq(0);
    const int16_t formations[] = {48, 20, 50, 54};
    for (int16_t f : formations) {
        step(
            [this] {
                driver->clearTextLog();
                return true;
            },
            true);
        pressFormation(1, f);
        step([this] { return showing(On::Formation) && (expectPanelAboveTheButtons(), true); });
        press(On::Formation, 4);
    }
    press(On::Main, 9999);
    EXPECT_EQ(driver->run([] { showPurchaseScreen(0); }, 60000), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(gSteps.empty()) << gSteps.size() << " steps left";
}

TEST_F(PurchaseScreenTest, ExitCancelsAndMaxPointsOnlyBeforeBuying) {
    purchaseBattalionHq(0);
    gCamp = 0;
    step([] {
        EXPECT_TRUE(shellfix::buttonShown(103));
        return shellfix::queueButtonPress(103);
    });
    // Max Points goes once the points left differ from those at entry.
    step([] { return gAllowed == 50000 && !shellfix::buttonShown(103) && shellfix::queueButtonPress(9999); });
    int16_t result = -1;
    EXPECT_EQ(driver->run([&] { result = showPurchaseScreen(0); }, 20000),
              SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(gAllowed, 50000);
}

TEST_F(PurchaseScreenTest, MaxPointsComesBackWhenThePointsLeftAreThoseAtEntry) {
    purchaseBattalionHq(0);
    gCamp = 0;
    pressFormation(1, 20); // Tank Troop
    buyAndLeave();
    bool goneAfterBuying = false, backAfterDeleting = false;
    step([&goneAfterBuying] {
        if (!showing(On::Main)) return false;
        goneAfterBuying = !shellfix::buttonShown(103);
        return true;
    });
    // Delete the troop just bought: the points left are those at entry again.
    step([] {
        if (!showing(On::Main)) return false;
        for (int16_t u = 0; u < gUnitCount; ++u)
            if (gUnit[u].inUse && gUnit[u].side == 0 && gUnit[u].formPlace == 0 && gUnit[u].formation >= 0 &&
                gForm[gUnit[u].formation].oobFormation == 20 && shellfix::buttonShown(5000 + u))
                return shellfix::queueButtonPress(5000 + u);
        return false;
    });
    step([&backAfterDeleting] {
        if (!showing(On::Main) || !shellfix::buttonShown(103)) return false;
        backAfterDeleting = true;
        return shellfix::queueButtonPress(9999);
    });
    int16_t result = -1;
    EXPECT_EQ(driver->run([&] { result = showPurchaseScreen(0); }, 20000),
              SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(goneAfterBuying);
    EXPECT_TRUE(backAfterDeleting);
    EXPECT_TRUE(gSteps.empty()) << gSteps.size() << " steps left";
}

TEST_F(PurchaseScreenTest, TheFormationTextIsFoundWhateverTheCaseOfItsName) {
    // The tank troop's text, its name in capitals as another system may have written it.
    std::string error;
    ASSERT_TRUE(gamefolderfix::ownGamePart(gameFolder, "game data/text", &error)) << error;
    const std::filesystem::path text = gameFolder / "game data" / "text";
    std::filesystem::remove(text / "ft007020.txt");
    shellfix::writeFile((text / "FT007020.TXT").string(), std::vector<uint8_t>{'T', 'e', 'x', 't', '\n'});
    purchaseBattalionHq(0);
    bool offered = false;
    pressFormation(1, 20); // Tank Troop
    step([&offered] {
        if (!showing(On::Formation)) return false;
        offered = shellfix::buttonShown(333);
        return shellfix::queueButtonPress(4);
    });
    press(On::Main, 9999);
    EXPECT_EQ(driver->run([] { showPurchaseScreen(0); }, 20000), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(offered) << "Information";
}

TEST_F(PurchaseScreenTest, DefenderBuysObstaclesTenPointsForFive) {
    purchaseBattalionHq(0);
    gScenario.mission[0] = 3;
    gAllowed = uint16_t(gSpent + 29);
    gMineBuy = 0;
    const uint16_t spent = gSpent;
    press(On::Main, 2001);
    press(On::Main, 2001);
    // 9 points left: no button any more.
    step([] {
        if (!showing(On::Main) || shellfix::buttonShown(2001)) return false;
        if (std::getenv("PURCHASE_DEBUG"))
            if (ButtonRec* b = findButton(&gBattleButtons, 999))
                std::fprintf(stderr, "999 at %d %d %d %d\n", b->x0, b->y0, b->x1, b->y1);
        return shellfix::queueButtonPress(999);
    });
    int16_t result = -1;
    EXPECT_EQ(driver->run([&] { result = showPurchaseScreen(0); }, 20000),
              SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(gMineBuy, 10);
    EXPECT_EQ(gSpent, spent + 20);
    EXPECT_TRUE(driver->textLogHas("Mines/DT/Trench/BW"));
}

TEST_F(PurchaseScreenTest, FormationRowsAndPageButtonsKeepApart) {
    purchaseBattalionHq(0);
    // The longest category of the list, so that the page buttons show when any do.
    int16_t category = 1;
    for (int16_t c = 2; c <= 4; ++c)
        if (listedFormations(0, c).size() > listedFormations(0, category).size()) category = c;
    const size_t listed = listedFormations(0, category).size();
    ASSERT_GT(listed, 1u);
    if (category != 1) press(On::Main, 1000 + category);
    shotStep("purchase_long_list.png");
    std::vector<int> ids;
    for (int id = 2; id < 2 + int(std::min<size_t>(listed, 25)); ++id)
        ids.push_back(id);
    for (int id : {8001, 8002, 103, 999, 9999, 7000, 104, 102, 101})
        ids.push_back(id);
    std::vector<std::string> met;
    bool pageShown = false;
    step([&] {
        if (!showing(On::Main) || !shellfix::buttonShown(2 + int(std::min<size_t>(listed, 25)) - 1))
            return false;
        pageShown = shellfix::buttonShown(8001);
        for (size_t i = 0; i < ids.size(); ++i)
            for (size_t j = i + 1; j < ids.size(); ++j) {
                const ButtonRec* a = findButton(&gBattleButtons, ids[i]);
                const ButtonRec* b = findButton(&gBattleButtons, ids[j]);
                if (a && b && a->x0 < b->x1 && b->x0 < a->x1 && a->y0 < b->y1 && b->y0 < a->y1)
                    met.push_back(std::to_string(ids[i]) + " meets " + std::to_string(ids[j]));
            }
        return shellfix::queueButtonPress(999);
    });
    EXPECT_EQ(driver->run([] { showPurchaseScreen(0); }, 20000), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(met.empty()) << met.front();
    EXPECT_EQ(pageShown, listed > 25) << listed << " formations listed";
}

TEST_F(PurchaseScreenTest, ChangeUnitMenuRebuildsTheUnit) {
    purchaseBattalionHq(0);
    loadNationOob(7);
    chooseFormationUnitTypes(20, 0);
    purchaseFormation(0, 20);
    const int16_t tank = int16_t(gUnitCount - 1);
    gMoney = 5000;
    const int oldExperience = gUnit[tank].experience;
    const int16_t formation = gUnit[tank].formation;
    int16_t picked = 0;
    shotStep("change_unit_menu.png");
    step([&] {
        if (!showing(On::Change)) return false;
        const std::vector<int16_t> rows = changeCandidates(tank, 1);
        for (size_t i = 0; i < rows.size() && i < 20; ++i)
            if (rows[i] != gUnit[tank].oobIndex) {
                picked = rows[i];
                return shellfix::queueButtonPress(2 + int(i));
            }
        return false;
    });
    press(On::Change, 2099);
    const int32_t money = gMoney;
    EXPECT_EQ(driver->run([&] { showChangeUnitMenu(tank); }, 20000), SysScreenDriver::Outcome::Returned);
    ASSERT_NE(picked, 0);
    EXPECT_EQ(gUnit[tank].oobIndex, picked);
    EXPECT_EQ(gUnit[tank].formation, formation);
    EXPECT_EQ(gUnit[tank].experience, oldExperience * 95 / 100);
    EXPECT_EQ(gMoney, money - gUnit[tank].cost);
    EXPECT_TRUE(driver->textLogHas("CHANGE UNIT MENU"));
}

} // namespace
