// Passenger chains, loading and unloading, crews, and the load menu driven through the real
// screen loop.
#include <algorithm>

#include "tests/rules/move_fixture.h"
#include "rules/transport.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/layout.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

class Transport : public MoveRulesTest {
  protected:
    // The chain's links agree in both directions, hold no cycle, and every passenger is off the map.
    static int chainLength(int16_t carrier) {
        int n = 0;
        int16_t prev = carrier;
        for (int16_t p = gUnit[carrier].nextPassenger; p != -1; p = gUnit[p].nextPassenger) {
            EXPECT_EQ(+gUnit[p].carriedBy, prev);
            EXPECT_EQ(+gLoc[p].x, -1);
            prev = p;
            if (++n > 30) {
                ADD_FAILURE() << "cycle in the chain";
                break;
            }
        }
        return n;
    }
    static int16_t truck(int x, int y, int lift = 30) {
        int16_t t = unit(0, 27, x, y, 20, 2);
        gUnit[t].liftCapacity = static_cast<uint8_t>(lift);
        return t;
    }
};

TEST_F(Transport, CapacityAndKinds) {
    int16_t fort = unit(0, 0, 5, 5);
    EXPECT_EQ(carrierCapacity(fort), 15);
    int16_t carrier = truck(5, 5, 115);
    int16_t gun = unit(0, 6, 5, 5, 5, 4);
    gUnit[gun].loadCost = 6;
    int16_t jeep = unit(0, 26, 5, 5);
    gUnit[jeep].loadCost = 5;
    EXPECT_EQ(passengerKind(gun), 1);
    EXPECT_EQ(passengerKind(jeep), 2);
    EXPECT_EQ(passengerLoad(gun), 10);
    EXPECT_EQ(passengerLoad(jeep), 5);
    EXPECT_EQ(loadPassenger(carrier, jeep), kLoadNoRoom); // no vehicles at 115
    EXPECT_EQ(loadPassenger(carrier, gun), carrier);
    // One-man ammunition dump: a crewed load of 6.
    int16_t dump = unit(0, 56, 5, 5, 0, 1);
    gUnit[dump].loadCost = 0;
    EXPECT_EQ(passengerKind(dump), 1);
    EXPECT_EQ(passengerLoad(dump), 6);
    // Bad links are refused, not followed.
    EXPECT_EQ(loadPassenger(-1, gun), kLoadBad);
    EXPECT_EQ(loadPassenger(carrier, 2000), kLoadBad);
    EXPECT_EQ(topCarrier(-1), -1);
    EXPECT_EQ(outermostCarrier(-1), -1);
    EXPECT_EQ(totalPassengerLoad(-1), 9999);
}

TEST_F(Transport, LoadAndUnloadKeepTheChainSound) {
    int16_t t = truck(5, 5);
    int16_t a = unit(0, 67, 5, 5, 10, 4);
    int16_t b = unit(0, 67, 5, 5, 10, 4);
    int16_t c = unit(0, 4, 5, 5, 10, 2);
    EXPECT_EQ(loadPassenger(t, a), t);
    EXPECT_EQ(loadPassenger(t, b), t);
    EXPECT_EQ(loadPassenger(t, c), t);
    EXPECT_EQ(chainLength(t), 3);
    EXPECT_EQ(+gUnit[t].nextPassenger, c); // the newest rides first
    EXPECT_EQ(topCarrier(a), t);
    EXPECT_EQ(outermostCarrier(a), t);
    EXPECT_EQ(totalPassengerLoad(t), 10);
    EXPECT_EQ(loadPassenger(t, a), kLoadCarried);
    EXPECT_EQ(loadPassenger(a, b), kLoadCarried);
    // Unloading from a carrier that has not moved still costs 1.
    gUnit[t].moveUsed = 0;
    for (int16_t p : {a, b, c})
        gUnit[p].moveUsed = 0;
    EXPECT_EQ(unloadPassengers(t, 0, 0, 0, -1), a);
    EXPECT_EQ(+gUnit[t].nextPassenger, -1);
    for (int16_t p : {a, b, c}) {
        EXPECT_EQ(+gUnit[p].carriedBy, -1);
        EXPECT_EQ(+gUnit[p].nextPassenger, -1);
        EXPECT_EQ(+gLoc[p].x, 5);
        EXPECT_EQ(+gUnit[p].unloadedThisTurn, 1);
    }
    EXPECT_EQ(+gUnit[c].moveUsed, 1);
    EXPECT_EQ(unloadPassengers(t, 0, 0, 0, -1), kUnloadNone);
    // Load again after the unload: the chain rebuilds the same way.
    EXPECT_EQ(loadPassenger(t, b), t);
    EXPECT_EQ(loadPassenger(t, a), t);
    EXPECT_EQ(chainLength(t), 2);
}

TEST_F(Transport, TwentyPassengersFillAnyChain) {
    int16_t barge = unit(0, 41, 5, 5, 10, 2);
    gUnit[barge].liftCapacity = 99;
    int16_t prev = barge;
    for (int i = 0; i < 20; ++i) { // a chain built by hand, lighter than the capacity
        int16_t p = unit(0, 67, -1, -1, 10, 0);
        gUnit[prev].nextPassenger = p;
        gUnit[p].carriedBy = prev;
        prev = p;
    }
    EXPECT_EQ(totalPassengerLoad(barge), 9999);
    int16_t one = unit(0, 67, 5, 5, 10, 1);
    EXPECT_EQ(loadPassenger(barge, one), kLoadNoRoom);
}

TEST_F(Transport, HelicoptersAndWaterRefuse) {
    int16_t heli = unit(0, 53, 5, 5, 40, 2);
    gUnit[heli].liftCapacity = 20;
    int16_t squad = unit(0, 67, 5, 5);
    setFlags(5, 5, kTerTrees);
    gScenario.currentTurn = 1;
    EXPECT_EQ(loadPassenger(heli, squad), kLoadAirHere);
    gScenario.currentTurn = 0; // before the battle anything goes
    EXPECT_EQ(loadPassenger(heli, squad), heli);
    EXPECT_EQ(+gUnit[heli].altitude, 0);
    gScenario.currentTurn = 1;
    EXPECT_EQ(unloadPassengers(heli, 0, 0, 0, -1), kUnloadHelicopterHere);
    setFlags(5, 5, 0);
    EXPECT_EQ(unloadPassengers(heli, 0, 0, 0, -1), squad);
    EXPECT_GE(+gUnit[heli].moveUsed, 40); // landing and unloading use up its movement

    int16_t boat = unit(0, 33, 8, 8, 10, 2);
    gUnit[boat].liftCapacity = 20;
    EXPECT_EQ(loadPassenger(boat, unit(0, 67, 8, 8)), boat);
    setFlags(8, 8, kTerWater);
    statefix::block(8, 8).height = -3;
    EXPECT_EQ(unloadPassengers(boat, 0, 0, 0, -1), kUnloadDeepWater);
}

TEST_F(Transport, PassengersPutOnABorderHexAreLost) {
    int16_t t = truck(0, 5);
    int16_t s = unit(0, 67, 1, 5);
    ASSERT_EQ(loadPassenger(t, s), t);
    EXPECT_EQ(unloadPassengers(t, 0, 0, 0, 7), s);
    EXPECT_EQ(gFakes.destroyed, std::vector<int>{s});
}

TEST_F(Transport, HitCarrierThrowsPassengersIntoTheBlast) {
    isolateNeighbourRules(); // the two passengers' draws are the whole script
    int16_t apc = unit(0, 25, 5, 5, 20, 2);
    gUnit[apc].liftCapacity = 20;
    gUnit[apc].apcCarrier = 1;
    gUnit[apc].survivability = 4;
    int16_t s = unit(0, 67, 5, 5);
    int16_t m = unit(0, 4, 5, 5, 10, 2);
    ASSERT_EQ(loadPassenger(apc, s), apc);
    ASSERT_EQ(loadPassenger(apc, m), apc);
    statefix::ScopedScript rnd;
    rnd.script.raw({8, 2}); // first passenger: 8 > 4 full force; second: 2, forty percent
    unloadPassengers(apc, 0, 30, 6, 9);
    ASSERT_EQ(gFakes.softHits.size(), 2u);
    EXPECT_EQ(gFakes.softHits[0], (std::vector<int>{m, 30, 6, 100, 9}));
    EXPECT_EQ(gFakes.softHits[1], (std::vector<int>{s, 30, 6, 40, 9}));
}

class Crews : public Transport {
  protected:
    void SetUp() override {
        Transport::SetUp();
        statefix::makeGameFolderWithOob({1});
        gScenario.nation[0] = 1;
        statefix::addUnitType(0, 1, kCrewOobIndex, 54, 3);
    }
};

TEST_F(Crews, BailOutAndRemanTheVehicle) {
    int16_t tank = unit(0, 59, 5, 5, 20, 4);
    gUnit[tank].moveAllowance = 0; // immobile: may bail out unforced
    gUnit[tank].oobNation = 1;
    gUnit[tank].leader = tank;
    gLeader[tank].inUse = 1;
    gLeader[tank].rank = 3;
    const int16_t crew = bailOutCrew(tank, 0, 0);
    ASSERT_GE(crew, 0) << "crew type could not be bound";
    EXPECT_EQ(+gUnit[crew].oobIndex, kCrewOobIndex);
    EXPECT_EQ(+gUnit[crew].men, 4);
    EXPECT_EQ(+gUnit[tank].men, 0);
    EXPECT_EQ(+gUnit[tank].status, kStatusAbandoned);
    EXPECT_EQ(+gUnit[crew].crewLink, tank);
    EXPECT_EQ(+gUnit[tank].crewLink, crew);
    EXPECT_EQ(+gLoc[crew].x, 5);
    EXPECT_EQ(+gLeader[crew].rank, 3);
    EXPECT_EQ(+gLeader[tank].inUse, 0);
    EXPECT_EQ(+gUnit[crew].fireRange, 2);

    EXPECT_EQ(remanVehicle(tank, crew, 0), tank);
    EXPECT_EQ(+gUnit[tank].men, 4);
    EXPECT_EQ(+gUnit[tank].crewLink, -1);
    EXPECT_FALSE(+gUnit[crew].inUse);
    EXPECT_EQ(+gLeader[tank].rank, 3);
}

TEST_F(Crews, RemanOnlyWithinRange) {
    int16_t tank = unit(0, 59, 5, 5, 0, 4);
    gUnit[tank].oobNation = 1;
    const int16_t crew = bailOutCrew(tank, 1, 10);
    ASSERT_GE(crew, 0);
    placeMapObject(crew, 8, 5);
    EXPECT_EQ(remanVehicle(tank, crew, 0), -1);
    EXPECT_EQ(remanVehicle(-1, crew, 3), tank); // the first abandoned vehicle in range
    EXPECT_EQ(remanVehicle(tank, 5000, 3), -1);
}

// ---- The load menu through the screen loop ----

class LoadMenu : public Transport {
  protected:
    SysScreenDriver driver;
    void SetUp() override {
        Transport::SetUp();
        ASSERT_EQ(shellfix::startShell(shellfix::makeGameFolder("loadmenu")), 0);
        driver.setWindowProc(mainWindowProc);
        driver.clearTextLog();
        resetMoveHooks(); // messages through the real message pane
        picks.clear();
        sPicks = &picks;
        gMoveHooks.pickHexUnderMouse = [](int16_t* x, int16_t* y) {
            if (sPicks->empty()) return false;
            *x = sPicks->front().first;
            *y = sPicks->front().second;
            sPicks->erase(sPicks->begin());
            return true;
        };
    }
    void TearDown() override {
        resetMoveHooks();
        shellfix::stopShell();
        Transport::TearDown();
    }
    std::vector<std::pair<int16_t, int16_t>> picks;
    static inline std::vector<std::pair<int16_t, int16_t>>* sPicks = nullptr;
};

TEST_F(LoadMenu, EscapeCancels) {
    int16_t s = unit(0, 67, 5, 5);
    int16_t result = -9;
    driver.queue({"idle 3", "key ESC"});
    EXPECT_EQ(driver.run([&] { result = loadUnloadMenu(s); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(result, s);
    EXPECT_TRUE(driver.textLogHas("Cancel"));
    EXPECT_EQ(+gUnit[s].carriedBy, -1);
}

TEST_F(LoadMenu, PickedUnitsAreCheckedThenLoaded) {
    int16_t s = unit(0, 67, 5, 5);
    int16_t far = truck(9, 9);
    int16_t enemy = unit(1, 27, 6, 6);
    int16_t t = truck(5, 5);
    gUnit[t].liftCapacity = 30;
    // Picks: the squad's own hex (the squad is the first unit there), an enemy, a truck too far away.
    picks = {{5, 5}, {6, 6}, {9, 9}};
    int16_t result = -9;
    driver.queue({"idle 60", "key ESC"});
    EXPECT_EQ(driver.run([&] { result = loadUnloadMenu(s); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(driver.textLogHas("<<<CAN'T LOAD SELF>>>"));
    EXPECT_TRUE(driver.textLogHas("<<<WRONG PLAYER>>>"));
    EXPECT_TRUE(driver.textLogHas("IS TOO FAR AWAY>>>"));
    EXPECT_EQ(result, s); // cancelled with nothing loaded
    EXPECT_EQ(+gUnit[s].carriedBy, -1);
    EXPECT_EQ(+gUnit[far].nextPassenger, -1);
    EXPECT_EQ(+gUnit[enemy].nextPassenger, -1);

    // Now the truck is picked (the squad stands elsewhere): it carries more, so it becomes the carrier.
    placeMapObject(s, 4, 5);
    placeMapObject(t, 4, 5);
    gMoveHooks.findUnitAtHex = [](int16_t, int16_t) -> int16_t { return 3; };
    ASSERT_EQ(t, 3);
    picks = {{4, 5}};
    driver.queue({"idle 3"});
    EXPECT_EQ(driver.run([&] { result = loadUnloadMenu(s); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(result, t);
    EXPECT_EQ(+gUnit[s].carriedBy, t);
    // The carrier's menu unloads at once.
    EXPECT_EQ(loadUnloadMenu(t), s);
    EXPECT_EQ(+gUnit[s].carriedBy, -1);
    EXPECT_EQ(+gLoc[s].x, 4);
}

TEST_F(LoadMenu, FleeingUnitGetsNoMenu) {
    int16_t s = unit(0, 67, 5, 5);
    gUnit[s].status = kStatusRouted;
    EXPECT_EQ(loadUnloadMenu(s), s);
    EXPECT_TRUE(driver.textLogHas("IS FLEEING>>>"));
}

} // namespace
