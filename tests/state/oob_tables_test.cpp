#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "state/oob_layout.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/save_validate.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

namespace {
constexpr int kNation = 5;

// A unit as the front end creates it from an order-of-battle unit.
int16_t createUnit(int16_t side, uint16_t index, int16_t nation = kNation) {
    int16_t u = allocateUnit(side);
    if (u < 0) return u;
    gUnit[u].oobNation = static_cast<uint8_t>(nation);
    gUnit[u].oobIndex = index;
    gUnit[u].inUse = 1;
    gUnit[u].leader = u;
    gLeader[u].inUse = 1;
    gLeader[u].leaderUnit = u;
    equipUnitFromType(u, 1, 1);
    countUnits(-1);
    return u;
}

std::string oobPath(const std::string& folder, int nation) {
    char name[32];
    std::snprintf(name, sizeof(name), "obat%03d.obf", nation);
    return folder + "/game data/oobs/" + name;
}
} // namespace

class OobTablesTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        folder = makeGameFolderWithOob({kNation, 12});
    }
    std::string folder;
};

TEST_F(OobTablesTest, UnitsAreCreatedFromTheFile) {
    MapBuilder map(20, 20);
    int16_t tank = createUnit(0, 2);
    ASSERT_GE(tank, 0);
    const UnitRec& u = gUnit[tank];
    EXPECT_STREQ(u.name, "Leopard 1");
    EXPECT_EQ(u.unitClass, 13);
    EXPECT_EQ(u.cost, 120);
    EXPECT_EQ(u.men, 4);
    EXPECT_EQ(u.moveAllowance, 30);
    EXPECT_EQ(u.summerIcon, 69);
    EXPECT_EQ(u.winterIcon, 70);
    EXPECT_EQ(u.picture, 123);
    EXPECT_EQ(u.movementClass, kMoveTracked);
    EXPECT_EQ(u.isVehicle, 1);
    EXPECT_EQ(u.vehicleOrGun, 1);
    EXPECT_EQ(u.smokeDischargers, 8);
    EXPECT_EQ(u.order, -1);
    ASSERT_GE(u.weaponSlot[0], 0);
    EXPECT_STREQ(gWeapon[u.weaponSlot[0]].name, "105mm L7");
    EXPECT_EQ(u.fireRange, 20);
    EXPECT_EQ(u.weaponSlot[1], -1);
    EXPECT_EQ(u.rounds[0][0], 20);
    EXPECT_EQ(u.rounds[0][1], 30);
    EXPECT_EQ(u.rounds[0][2], 10); // weapon 1 sabot
    EXPECT_EQ(u.rounds[0][3], 5);  // weapon 1 HEAT
    // Armour through the aspect table: hull sides share the steel side value, HEAT its own.
    EXPECT_EQ(u.armour[0][0], 10);
    EXPECT_EQ(u.armour[0][3], 11);
    EXPECT_EQ(u.armour[1][1], 4);
    EXPECT_EQ(u.armour[2][1], 4);
    EXPECT_EQ(u.armour[8][3], 1);
    EXPECT_EQ(gUnitType[u.unitTypeSlot].hiddenA, 7);
    EXPECT_EQ(gUnitType[u.unitTypeSlot].hiddenB, 9);

    int16_t squad = createUnit(1, 1);
    EXPECT_EQ(gUnit[squad].vehicleOrGun, 0);
    EXPECT_EQ(gUnit[squad].isVehicle, 0);
    EXPECT_EQ(gUnit[squad].smokeDischargers, 0);
    int16_t heli = createUnit(1, 5);
    EXPECT_EQ(gUnit[heli].airUnit, 1);
    EXPECT_EQ(gUnit[heli].apcCarrier, 1);

    placeMapObject(tank, 4, 4);
    placeMapObject(squad, 4, 4);
    EXPECT_EQ(gLoc[squad].stackCount, 2);
    deleteUnit(tank);
    deleteUnit(squad);
    EXPECT_EQ(gUnit[tank].inUse, 0);
    EXPECT_EQ(gLoc[tank].x, -1);
    EXPECT_EQ(gLoc[squad].stackCount, 0);
    EXPECT_EQ(countUnits(-1), 1);
}

TEST_F(OobTablesTest, TypeAndWeaponSlotsAreSharedAndFreedByTheLastHolder) {
    int16_t a = createUnit(0, 1);
    int16_t b = createUnit(0, 1);
    int16_t type = gUnit[a].unitTypeSlot;
    int16_t rifle = gUnit[a].weaponSlot[0];
    EXPECT_EQ(gUnit[b].unitTypeSlot, type);
    EXPECT_EQ(gUnit[b].weaponSlot[0], rifle);
    int16_t milan = createUnit(0, 3);
    int16_t heli = createUnit(0, 5); // shares the Milan weapon, not the type
    EXPECT_EQ(gUnit[heli].weaponSlot[0], gUnit[milan].weaponSlot[0]);
    EXPECT_NE(gUnit[heli].unitTypeSlot, gUnit[milan].unitTypeSlot);

    deleteUnit(a);
    EXPECT_EQ(gUnitType[type].inUse, 1);
    EXPECT_EQ(gWeapon[rifle].inUse, 1);
    deleteUnit(b);
    EXPECT_EQ(gUnitType[type].inUse, 0);
    EXPECT_EQ(gWeapon[rifle].inUse, 0);
    int16_t milanWeapon = gUnit[milan].weaponSlot[0];
    deleteUnit(milan);
    EXPECT_EQ(gWeapon[milanWeapon].inUse, 1);
    // The freed record keeps its fields until it is allocated again.
    EXPECT_STREQ(gUnit[a].name, "Rifle Squad");
    EXPECT_EQ(allocateUnit(0), a);
    EXPECT_EQ(gUnit[a].name[0], 0);
}

TEST_F(OobTablesTest, ForeignWeaponsAndOwnNation) {
    int16_t u = createUnit(0, 1);
    EXPECT_EQ(gUnit[u].weaponNation[0], kNation);
    EXPECT_EQ(gUnit[u].oobWeaponIndex[0], 1);
    // A weapon from nation 12's file; the unit's own file is loaded again afterwards.
    gUnit[u].weaponNation[1] = 12;
    gUnit[u].oobWeaponIndex[1] = 3;
    bindUnitWeapons(u);
    EXPECT_EQ(gWeapon[gUnit[u].weaponSlot[1]].key, 12003);
    EXPECT_EQ(gOobNation, kNation);
}

TEST_F(OobTablesTest, NeverBindsFromAnotherNationsBuffer) {
    ASSERT_NE(loadNationOob(kNation), nullptr);
    int16_t u = allocateUnit(0);
    gUnit[u].oobNation = 7; // no file for nation 7
    gUnit[u].oobIndex = 2;
    gUnit[u].inUse = 1;
    equipUnitFromType(u, 1, 1);
    EXPECT_EQ(gUnit[u].unitTypeSlot, -1);
    EXPECT_EQ(gUnit[u].name[0], 0);
    EXPECT_EQ(gOobNation, kNation);
    EXPECT_NE(std::string(lastStateMessage()).find("missing"), std::string::npos);
}

TEST_F(OobTablesTest, BadFilesAreRefusedAndTheBufferIsKept) {
    ASSERT_NE(loadNationOob(kNation), nullptr);
    // Too short.
    std::filesystem::resize_file(oobPath(folder, 12), 1000);
    EXPECT_EQ(loadNationOob(12), nullptr);
    EXPECT_NE(std::string(lastStateMessage()).find("size"), std::string::npos);
    EXPECT_EQ(gOobNation, kNation);
    // Said once: the screens load a nation on every redraw.
    clearLastStateMessage();
    EXPECT_EQ(loadNationOob(12), nullptr);
    EXPECT_STREQ(lastStateMessage(), "");
    forgetOobRefusals();
    // Right size, but a unit names weapon 250.
    {
        std::string bytes(kOobFileSize, '\0');
        bytes[oobl::kUnitWeapon + 4 * 3 + 1] = static_cast<char>(250);
        std::ofstream(oobPath(folder, 12), std::ios::binary).write(bytes.data(), bytes.size());
    }
    EXPECT_EQ(loadNationOob(12), nullptr);
    EXPECT_NE(std::string(lastStateMessage()).find("weapon 250"), std::string::npos);
    forgetOobRefusals();
    // Too long.
    {
        std::string bytes(kOobFileSize + 1, '\0');
        std::ofstream(oobPath(folder, 12), std::ios::binary).write(bytes.data(), bytes.size());
    }
    EXPECT_EQ(loadNationOob(12), nullptr);
    EXPECT_EQ(gOobNation, kNation);
}

TEST_F(OobTablesTest, UnitsThatCannotMoveSaveAsAStateThatLoads) {
    // Unit 2 with move class id 9 (movement class 8, "cannot move"), unit 3 of class 216 (whose
    // default movement class is 8).
    std::ifstream in(oobPath(folder, kNation), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kOobFileSize));
    bytes[oobl::kUnitMoveClass + 2] = 9;
    bytes[oobl::kUnitClass + 3] = static_cast<char>(216);
    bytes[oobl::kUnitMoveClass + 3] = 0;
    std::ofstream(oobPath(folder, kNation), std::ios::binary).write(bytes.data(), bytes.size());
    resetOobBuffer();
    MapBuilder map(20, 20);
    const int16_t fixedByFile = createUnit(0, 2), fixedByClass = createUnit(0, 3);
    ASSERT_GE(fixedByFile, 0);
    ASSERT_GE(fixedByClass, 0);
    EXPECT_EQ(gUnit[fixedByFile].movementClass, kMoveInvalid);
    EXPECT_EQ(gUnit[fixedByClass].movementClass, kMoveInvalid);
    std::string why;
    EXPECT_TRUE(validateSavedState(liveStateView(), &why)) << why;
    gUnit[fixedByClass].movementClass = kMoveInvalid + 1; // past every value the game gives
    EXPECT_FALSE(validateSavedState(liveStateView(), &why));
}

TEST_F(OobTablesTest, DestroyedUnitsMissionHexSavesAsAStateThatLoads) {
    MapBuilder map(20, 20);
    const int16_t u = createUnit(0, 2);
    ASSERT_GE(u, 0);
    std::string why;
    // Destroying a unit clears its mission hex to 255, 255.
    gUnit[u].targetX = gUnit[u].targetY = 255;
    EXPECT_TRUE(validUnitRecord(gUnit[u], &why)) << why;
    gUnit[u].targetY = 3;
    EXPECT_FALSE(validUnitRecord(gUnit[u], &why));
    gUnit[u].targetX = 3;
    gUnit[u].targetY = 255;
    EXPECT_FALSE(validUnitRecord(gUnit[u], &why));
}

TEST_F(OobTablesTest, AllocationLimits) {
    for (int i = 0; i < 500; ++i) {
        int16_t u = allocateUnit(0);
        ASSERT_GE(u, 0);
        gUnit[u].inUse = 1;
    }
    EXPECT_EQ(allocateUnit(0), -1);
    for (int i = 0; i < 500; ++i) {
        int16_t u = allocateUnit(1);
        ASSERT_GE(u, 0);
        gUnit[u].inUse = 1;
    }
    EXPECT_EQ(allocateUnit(1), -1);
    EXPECT_EQ(gUnitCount, 1000);
}

TEST_F(OobTablesTest, WalksOverASidesUnits) {
    int16_t a = createUnit(0, 1);
    int16_t b = createUnit(1, 1);
    int16_t c = createUnit(0, 2);
    EXPECT_EQ(firstUnitOfSide(1), b);
    EXPECT_EQ(nextUnitIndexOfSide(0, a, false), c);
    EXPECT_EQ(nextUnitIndexOfSide(0, c, false), -1);
    EXPECT_EQ(nextUnitIndexOfSide(0, c, true), a);
    EXPECT_EQ(nextUnitIndexOfSide(1, b, true), b); // the only unit of its side
    EXPECT_EQ(nextUnitIndexOfSide(1, b, false), -1);
    EXPECT_EQ(nextUnitIndexOfSide(0, -1, false), a);
}

TEST_F(OobTablesTest, SmokeRoundsDrawInOrder) {
    gScenario.mission[0] = 3; // Defend: mission bonus 6
    {
        ScopedScript s;
        // Infantry HQ: randomOneTo(3) -> 2, +2, +1 for the bonus; then the radio draw.
        s.script.raw({1, 0});
        int16_t u = createUnit(0, 1);
        EXPECT_EQ(gUnit[u].smokeRounds, 5);
        EXPECT_EQ(s.script.left(), 0u);
    }
    {
        ScopedScript s;
        // Tank HQ with a warhead of 20: randomOneTo(3) twice (1, 3) + bonus 6; radio draw.
        s.script.raw({0, 2, 0});
        int16_t u = allocateUnit(0);
        gUnit[u].oobNation = kNation;
        gUnit[u].oobIndex = 2;
        gUnit[u].inUse = 1;
        gUnit[u].formPlace = 0;
        equipUnitFromType(u, 1, 1);
        EXPECT_EQ(gUnit[u].smokeRounds, 10);
        EXPECT_EQ(s.script.left(), 0u);
        // Not the HQ: no smoke, only the radio draw.
        gUnit[u].formPlace = 1;
        s.script.raw({0});
        equipUnitFromType(u, 1, 1);
        EXPECT_EQ(gUnit[u].smokeRounds, 0);
    }
}

TEST_F(OobTablesTest, RadioIsDrawnAgainstTheTypeValue) {
    ScopedScript s;
    // HQ Section: radio 13. Not the HQ: a draw of 12 gives radio, 13 does not.
    s.script.raw({0, 12});
    int16_t u = allocateUnit(0);
    gUnit[u].oobNation = kNation;
    gUnit[u].oobIndex = 8;
    gUnit[u].inUse = 1;
    gUnit[u].formPlace = 2;
    equipUnitFromType(u, 1, 1);
    EXPECT_EQ(gUnit[u].radio, 1);
    s.script.raw({0, 13});
    equipUnitFromType(u, 1, 1);
    EXPECT_EQ(gUnit[u].radio, 0);
}

TEST_F(OobTablesTest, RebuildKeepsEditedScenarioCost) {
    int16_t u = createUnit(0, 2);
    gScenario.scenarioBattle = 1;
    gUnit[u].cost = 77;
    gUnit[u].customArmour = 1;
    rebuildAllUnitTypes(1);
    EXPECT_EQ(gUnit[u].cost, 77);
    EXPECT_GE(gUnit[u].unitTypeSlot, 0);
    EXPECT_GE(gUnit[u].weaponSlot[0], 0);
    gScenario.scenarioBattle = 0;
    rebuildAllUnitTypes(1);
    EXPECT_EQ(gUnit[u].cost, 120);
}

TEST_F(OobTablesTest, MilitiaSmokeIsDrawnAgainOnEveryEquip) {
    // Slot 7 of the file becomes a militia unit (class 189).
    {
        std::fstream f(oobPath(folder, kNation), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(oobl::kUnitClass + 7);
        f.put(static_cast<char>(189));
    }
    int16_t militia = allocateUnit(0);
    gUnit[militia].oobNation = kNation;
    gUnit[militia].oobIndex = 7;
    gUnit[militia].inUse = 1;
    gUnit[militia].formPlace = 1;
    equipUnitFromType(militia, 0, 0);
    ASSERT_EQ(gUnit[militia].unitClass, 189);
    int16_t tank = createUnit(0, 2);
    gUnit[tank].smokeRounds = 9;
    gUnit[militia].smokeRounds = 0;
    {
        // Without a full equip only the militia unit draws: randomOneTo(2).
        ScopedScript s;
        s.script.raw({1});
        rebuildAllUnitTypes(0);
        EXPECT_EQ(gUnit[militia].smokeRounds, 2);
        EXPECT_EQ(gUnit[tank].smokeRounds, 9); // kept
        EXPECT_EQ(s.script.left(), 0u);
    }
    {
        // A full rebuild: the militia draw comes before each unit's radio draw; a draw of 3 is
        // outside the mask's range and drawn again.
        ScopedScript s;
        s.script.raw({3, 0, 89, 89});
        rebuildAllUnitTypes(1);
        EXPECT_EQ(gUnit[militia].smokeRounds, 1);
        EXPECT_EQ(gUnit[militia].radio, 0);
        EXPECT_EQ(gUnit[tank].smokeRounds, 9);
        EXPECT_EQ(s.script.left(), 0u);
    }
    {
        // Equipping with weapons: the infantry smoke draw (randomOneTo(2) + 1 off the HQ place, 3
        // here) is replaced by the militia draw.
        ScopedScript s;
        s.script.raw({1, 0});
        equipUnitFromType(militia, 1, 0);
        EXPECT_EQ(gUnit[militia].smokeRounds, 1);
        EXPECT_EQ(s.script.left(), 0u);
    }
}

TEST_F(OobTablesTest, ScoreValue) {
    int16_t u = createUnit(0, 2);
    gUnit[u].experience = 72;
    gUnit[u].morale = 80;
    EXPECT_EQ(unitScoreValue(u, 0), 120);
    gSpecialBattle = 4;
    EXPECT_EQ(unitScoreValue(u, 1), 600);
    gUnit[u].cost = 10000;
    EXPECT_EQ(unitScoreValue(u, 1), 32767);
}
