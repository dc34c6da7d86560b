// The computer force purchase: the pick-list readers with their fallbacks, and the purchase
// driven through stand-in formation purchases that record what was bought.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/hooks.h"
#include "ai/picklists.h"
#include "ai/purchase.h"
#include "mapgen/generator.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// ---- Readers ----

// A table file whose line i holds 1000 + i (thresholds) or i (formation slots, which stop at 999);
// line 58 (slot 55, the length of the beach run from slot 54) holds 3.
std::string tableText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const int v = i == 58 ? 3 : isFormationSlot(purchaseSlotOfFileLine(i)) ? i : 1000 + i;
        text += std::to_string(v) + "\n";
    }
    return text;
}

TEST(PickLists, TableValuesFillTheSlotsInFileOrder) {
    PurchaseTable t = defaultPurchaseTable();
    ASSERT_TRUE(parsePurchaseTable(tableText(kPurchaseSlots), &t));
    // Lines 54..58 go to slots 56, 57, 58, 54, 55; the rest to their own number.
    EXPECT_EQ(t.slot[53], 1053);
    EXPECT_EQ(t.slot[56], 54);
    EXPECT_EQ(t.slot[57], 1055);
    EXPECT_EQ(t.slot[58], 1056);
    EXPECT_EQ(t.slot[54], 57);
    EXPECT_EQ(t.slot[55], 3);
    EXPECT_EQ(t.slot[59], 59);
    EXPECT_EQ(t.slot[145], 145);
}

TEST(PickLists, ShortTableKeepsTheDefaultsAfterItsLastValue) {
    PurchaseTable t = defaultPurchaseTable();
    ASSERT_TRUE(parsePurchaseTable("7\n8\n", &t));
    EXPECT_EQ(t.slot[0], 7);
    EXPECT_EQ(t.slot[1], 8);
    EXPECT_EQ(t.slot[2], 7);   // default of slot 2
    EXPECT_EQ(t.slot[90], 31); // default of slot 90
}

TEST(PickLists, BadTablesAreRefusedWhole) {
    const char* bad[] = {
        "1\n1000\n",        // slot 1 names formation 1000
        "1\nseven\n",       // not a number
        "1\n6 7\n",         // two numbers on a line
        "1\n99999999999\n", // beyond 32 bits
        nullptr,
    };
    for (int i = 0; bad[i]; ++i) {
        PurchaseTable t = defaultPurchaseTable();
        EXPECT_FALSE(parsePurchaseTable(bad[i], &t)) << bad[i];
        EXPECT_EQ(t.slot[0], 1) << bad[i];
        EXPECT_EQ(t.slot[1], 6) << bad[i];
    }
    // A beach run of formations (slot 54 onwards, slot 55 of them) must end at 999.
    std::string text = tableText(54) + "0\n0\n0\n990\n20\n";
    PurchaseTable t = defaultPurchaseTable();
    EXPECT_FALSE(parsePurchaseTable(text, &t));
    // Thresholds may be large; a negative formation means none.
    t = defaultPurchaseTable();
    EXPECT_TRUE(parsePurchaseTable("2000000000\n-5\n", &t));
    EXPECT_EQ(t.slot[0], 2000000000);
    EXPECT_EQ(t.slot[1], -5);
}

TEST(PickLists, SetFileGivesTheEnemysLineOrItsLast) {
    struct Case {
        const char* text;
        int enemy;
        bool ok;
        int set;
    } cases[] = {
        {"4\n5\n6\n", 2, true, 5},
        {"4\n5\n6\n", 9, true, 6}, // shorter than the enemy's line: the last number
        {"", 3, true, 0},
        {"4\n1000\n", 2, false, 0}, // set numbers have three digits
        {"4\n-1\n", 2, false, 0},
        {"4\n1000\n", 1, true, 4}, // lines past the enemy's are not read
    };
    for (const Case& c : cases) {
        int16_t set = -1;
        EXPECT_EQ(parsePickListSet(c.text, c.enemy, &set), c.ok) << c.text << c.enemy;
        EXPECT_EQ(set, c.set) << c.text << c.enemy;
    }
}

class PickListDates : public statefix::StateTest {};

TEST_F(PickListDates, WindowsPickTheFirstThatHoldsTheDate) {
    gScenario.month = 6;
    gScenario.year = 85;
    struct Case {
        const char* text;
        bool ok;
        int table;
    } cases[] = {
        {"1 46 12 79 3\n1 80 12 120 4\n1 46 12 120 5\n", true, 4},
        {"1 46 12 79 3\n", true, 1},                   // no window holds the date
        {"1 46 12 79 3\nx\n1 80 12 120 4\n", true, 1}, // a line that does not parse ends the list
        {"1 80 12 120 10000\n", false, 1},             // table numbers have four digits
        {"1 80 12 120 -2\n", false, 1},
        {"", true, 1},
    };
    for (const Case& c : cases) {
        int16_t table = -1;
        EXPECT_EQ(parsePurchaseWindows(c.text, &table), c.ok) << c.text;
        EXPECT_EQ(table, c.table) << c.text;
    }
}

// ---- The purchase through stand-ins ----

std::vector<int> gBought;
std::vector<uint8_t> gFlags;
uint8_t gFlagNow;
int gCostEach = 50;
int16_t gHqSide = -1;

void addUnit(int16_t side) {
    int16_t u = allocateUnit(side);
    if (u < 0) return;
    gUnit[u].inUse = 1;
    if (u + 1 > gUnitCount) gUnitCount = static_cast<int16_t>(u + 1);
}
int16_t fakeChoose(int16_t, int16_t) {
    return 1;
}
void fakePurchase(int16_t side, int16_t f) {
    // What an unavailable formation buys: nothing.
    if (!gAiHooks.formationAvailable(f, side)) return;
    const int cost = gCostEach < 0 ? int(gAllowed) - int(gSpent) : gCostEach; // -1: all that is left
    if (cost <= 0 || int(gSpent) + cost > int(gAllowed)) return;
    gSpent = static_cast<uint16_t>(gSpent + cost);
    gBought.push_back(f);
    gFlags.push_back(gFlagNow);
    addUnit(side);
}
void fakeHq(int16_t side) {
    gHqSide = side;
    gSpent = 123; // charged, and then forgiven by the purchase
    addUnit(side);
}
bool everythingAvailable(int16_t f, int16_t side) {
    return f > 0 && side >= 0;
}
bool nothingAvailable(int16_t, int16_t) {
    return false;
}
void fakeFlag(uint8_t v) {
    gFlagNow = v;
}

class ComputerPurchaseTest : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        folder_ = shellfix::makeGameFolder("ai_purchase");
        std::filesystem::create_directories(folder_ + "/game data/picklists");
        setGameFolder(folder_);
        setDefaultPreferences();
        gAiHooks = AiHooks{fakeChoose, fakePurchase, fakeHq, everythingAvailable, fakeFlag};
        gBought.clear();
        gFlags.clear();
        gFlagNow = 0;
        gCostEach = 50;
        gHqSide = -1;
        gUrbanMap = 0;
        gMaxX = 100;
        gMaxY = 100;
        gScenario.year = 85;
        gScenario.month = 6;
        gScenario.nation[0] = 7;
        gScenario.nation[1] = 11;
        gScenario.mission[0] = 1;
        gScenario.mission[1] = 3;
        gScenario.visibility = 30;
        gAirControl[0] = gAirControl[1] = 0;
        seedRandom(5);
    }
    void TearDown() override {
        resetAiHooks();
        StateTest::TearDown();
    }
    void writeList(const std::string& name, const std::string& text) {
        shellfix::writeText(folder_ + "/game data/picklists/" + name, text);
    }
    std::string folder_;
};

TEST_F(ComputerPurchaseTest, FirstBuysFollowTheTableWithAndWithoutPickLists) {
    gAllowed = 5000;
    struct Case {
        const char* what;
        int enemy;
        bool lists;
        int first, second;
    } cases[] = {
        {"defaults", 11, false, 31, 30},        // slot 90, then slot 27
        {"irregular enemy", 22, false, 31, 37}, // slot 28 put aside for slot 16
        {"pick list", 11, true, 77, 12},
    };
    for (const Case& c : cases) {
        SetUp();
        gAllowed = 5000;
        gScenario.nation[1] = static_cast<uint8_t>(c.enemy);
        if (c.lists) {
            writeList("PK200700.dat", "1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n2\n");
            writeList("PK007002.dat", "1 46 12 79 3\n1 80 12 120 8\n");
            std::string table;
            for (int line = 0; line < kPurchaseSlots; ++line) {
                int s = purchaseSlotOfFileLine(line);
                table += std::to_string(s == 90 ? 77 : s == 27 ? 12 : 0) + "\n";
            }
            writeList("P0070008.dat", table);
        }
        buyComputerForce(0, 7);
        EXPECT_EQ(gHqSide, 0) << c.what;
        ASSERT_GE(gBought.size(), 2u) << c.what;
        EXPECT_EQ(gBought[0], c.first) << c.what;
        EXPECT_EQ(gBought[1], c.second) << c.what;
        EXPECT_EQ(gFlags[0], 0) << c.what; // the recce buy is no buy group; the slot-27 buy is
        EXPECT_EQ(gFlags[1], 1) << c.what;
        EXPECT_LE(gSpent, gAllowed) << c.what;
        TearDown();
    }
}

TEST_F(ComputerPurchaseTest, BadTableFileFallsBackToTheDefaults) {
    gAllowed = 5000;
    writeList("P0070001.dat", "1\n6\n7\n1600\n20\n6\n1400\n50\n1000\n"); // slot 8 names 1000
    buyComputerForce(0, 7);
    ASSERT_GE(gBought.size(), 2u);
    EXPECT_EQ(gBought[0], 31);
    EXPECT_EQ(gBought[1], 30);
    EXPECT_NE(std::string(lastStateMessage()).find("P0070001.dat"), std::string::npos);
}

TEST_F(ComputerPurchaseTest, EveryPassCostsAPoint) {
    gAiHooks.formationAvailable = nothingAvailable;
    struct Case {
        int allowed, spent;
    } cases[] = {{100, 100}, {60000, 600}}; // out of points, or the 600-pass limit
    for (const Case& c : cases) {
        gAllowed = static_cast<uint16_t>(c.allowed);
        buyComputerForce(1, 11);
        EXPECT_TRUE(gBought.empty());
        EXPECT_EQ(gSpent, c.spent) << c.allowed; // the headquarters' cost was forgiven
    }
}

TEST_F(ComputerPurchaseTest, ThePassThatSpendsTheLastPointStillCostsOne) {
    // The first purchase uses up the points exactly; the end of its pass adds its point all the
    // same, and the purchase ends there.
    for (int allowed : {1000, 2551}) {
        SetUp();
        gCostEach = -1;
        gAllowed = static_cast<uint16_t>(allowed);
        buyComputerForce(0, 7);
        EXPECT_EQ(gBought.size(), 1u) << allowed;
        EXPECT_EQ(gSpent, gAllowed + 1) << allowed;
        TearDown();
    }
}

TEST_F(ComputerPurchaseTest, DefenderBuysObstaclesOutsideThePoints) {
    gAiHooks.formationAvailable = nothingAvailable;
    gAllowed = 3000;
    gMineBuy = 0;
    buyComputerForce(1, 11); // side 1 defends
    // The limit: 100 + 10 per thousand points + 10 for a map more than 80 rows high.
    EXPECT_GT(gMineBuy, 0);
    EXPECT_EQ(gMineBuy % 40, 0);
    EXPECT_LE(gMineBuy, 140 + 40);
    EXPECT_EQ(gSpent, 600); // only the passes charged: all 600 ran
}

TEST_F(ComputerPurchaseTest, AssaultStopsAtItsUnitLimit) {
    gCostEach = 1;
    struct Case {
        uint8_t beach, river;
        int limit;
    } cases[] = {{0, 0, 500}, {1, 0, 350}, {0, 1, 400}, {1, 1, 400}};
    for (const Case& c : cases) {
        SetUp();
        gCostEach = 1;
        gAllowed = 60000;
        gScenario.mission[0] = 0;
        gBeach = c.beach;
        gWideRiver = c.river;
        buyComputerForce(0, 7);
        const int units = countUnits(0);
        EXPECT_GE(units, c.limit) << int(c.beach) << int(c.river);
        EXPECT_LT(units, c.limit + 60) << int(c.beach) << int(c.river);
        TearDown();
    }
}

} // namespace
