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

// Fixture for tests that call the transport rules directly on the global unit and map tables. Its
// helpers are static and hand back unit numbers, so a test keeps an index rather than a record,
// and that index is good only until clearUnits or deleteUnit frees it.
class Transport : public MoveRulesTest {
  protected:
    // The chain's links agree in both directions, hold no cycle, and every passenger is off the map.
    static int chainLength(int16_t carrier) {
        // The walk compares carriedBy with the link just before, not with the vehicle at the head.
        // In a chain t, c, b, a the unit a must name b as its carrier, and only topCarrier(a)
        // leads to t.
        int n = 0;
        int16_t prev = carrier;
        for (int16_t p = gUnit[carrier].nextPassenger; p != -1; p = gUnit[p].nextPassenger) {
            // The unary plus turns the field into a temporary int, so byte-sized fields print as
            // numbers rather than characters when a check fails.
            EXPECT_EQ(+gUnit[p].carriedBy, prev);
            EXPECT_EQ(+gLoc[p].x, -1);
            prev = p;
            // ADD_FAILURE does not leave the function, so the break is what ends a looping chain.
            // It comes at the 31st passenger, which leaves room for the chain of twenty built
            // below.
            if (++n > 30) {
                ADD_FAILURE() << "cycle in the chain";
                break;
            }
        }
        return n;
    }
    // Every unit record back to free.
    static void clearUnits() {
        // Table tests call this between cases. Numbering then starts from the bottom again, which
        // some cases rely on when they assert that the first unit made is 0 and the next is 1.
        for (int16_t i = 0; i < tqz::kMaxUnits; ++i)
            if (gUnit[i].inUse) {
                // The unit leaves the map before its record is freed, so no hex is left holding a
                // number that the next case will give to another unit.
                removeMapObject(i);
                deleteUnit(i);
            }
        countUnits(-1);
    }
    // Returns the unit it was given, so it can wrap a call to unit() and still yield the number.
    static int16_t member(int16_t u, int formation) {
        gUnit[u].formation = static_cast<int16_t>(formation);
        return u;
    }
    // The last argument of unit() is the number of men. A squad therefore weighs 4, the figure
    // behind the lifts used below: a lift of 3 takes none, 5 takes one, 30 takes several.
    static int16_t squad(int x, int y, int formation = 1) {
        return member(unit(0, 67, x, y, 10, 4), formation);
    }
    // The lift is written after unit() has made the record and replaces whatever it held. It is
    // stored in one byte, so values above 255 would wrap.
    static int16_t carrier(int cls, int x, int y, int lift = 30, int formation = 1) {
        int16_t c = member(unit(0, cls, x, y, 20, 2), formation);
        gUnit[c].liftCapacity = static_cast<uint8_t>(lift);
        return c;
    }
    // Unlike carrier(27, ...), this leaves the formation as unit() set it. It suits tests that
    // name both units themselves; the automatic mounting tests need carrier(), since they match by
    // formation.
    static int16_t truck(int x, int y, int lift = 30) {
        int16_t t = unit(0, 27, x, y, 20, 2);
        gUnit[t].liftCapacity = static_cast<uint8_t>(lift);
        return t;
    }
};

// Checks the figures that loadPassenger weighs before it links anyone: what a carrier can hold,
// which kind a passenger is, and how much it counts for.
TEST_F(Transport, CapacityAndKinds) {
    int16_t fort = unit(0, 0, 5, 5);
    EXPECT_EQ(carrierCapacity(fort), 15);
    int16_t carrier = truck(5, 5, 115);
    int16_t gun = unit(0, 6, 5, 5, 5, 4);
    // The gun counts its crew on top of its own cost, 6 + 4 men = 10, while the jeep below counts
    // for its cost of 5 alone.
    gUnit[gun].loadCost = 6;
    int16_t jeep = unit(0, 26, 5, 5);
    gUnit[jeep].loadCost = 5;
    EXPECT_EQ(passengerKind(gun), 1);
    EXPECT_EQ(passengerKind(jeep), 2);
    EXPECT_EQ(passengerLoad(gun), 10);
    EXPECT_EQ(passengerLoad(jeep), 5);
    // The jeep is the lighter of the two, 5 against 10, yet it is the one refused. The kind is
    // tested as well as the weight, and both failures give the same code.
    EXPECT_EQ(loadPassenger(carrier, jeep), kLoadNoRoom); // no vehicles at 115
    EXPECT_EQ(loadPassenger(carrier, gun), carrier);
    // One-man ammunition dump: a crewed load of 6.
    int16_t dump = unit(0, 56, 5, 5, 0, 1);
    // With a cost of 0 and one man the gun's sum would give 1. The expected 6 shows that this
    // class does not follow that sum.
    gUnit[dump].loadCost = 0;
    EXPECT_EQ(passengerKind(dump), 1);
    EXPECT_EQ(passengerLoad(dump), 6);
    // Bad links are refused, not followed.
    EXPECT_EQ(loadPassenger(-1, gun), kLoadBad);
    // A number beyond the table has to be caught before it is used as an index, just like -1.
    EXPECT_EQ(loadPassenger(carrier, 2000), kLoadBad);
    EXPECT_EQ(topCarrier(-1), -1);
    EXPECT_EQ(outermostCarrier(-1), -1);
    // 9999 serves as a total that no capacity can meet, so a caller that merely compares weights
    // refuses the load without a separate error check.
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
    // Each new passenger is put directly behind the carrier, so the order is now t, c, b, a.
    EXPECT_EQ(chainLength(t), 3);
    EXPECT_EQ(+gUnit[t].nextPassenger, c); // the newest rides first
    EXPECT_EQ(topCarrier(a), t);
    EXPECT_EQ(outermostCarrier(a), t);
    // 4 + 4 + 2 men; the machine-gun team weighs less because it was made with two.
    EXPECT_EQ(totalPassengerLoad(t), 10);
    // A unit that is already in a chain can neither be loaded again nor take passengers here.
    // Relinking it would leave its old neighbours pointing at it.
    EXPECT_EQ(loadPassenger(t, a), kLoadCarried);
    EXPECT_EQ(loadPassenger(a, b), kLoadCarried);
    // Unloading from a carrier that has not moved still costs 1.
    gUnit[t].moveUsed = 0;
    // Movement spent while loading is wiped first, so the 1 read from c further down can come only
    // from the unloading.
    for (int16_t p : {a, b, c})
        gUnit[p].moveUsed = 0;
    // The whole chain is emptied in one call, and the result is its last link, which is the unit
    // loaded first.
    EXPECT_EQ(unloadPassengers(t, 0, 0, 0, -1), a);
    EXPECT_EQ(+gUnit[t].nextPassenger, -1);
    for (int16_t p : {a, b, c}) {
        EXPECT_EQ(+gUnit[p].carriedBy, -1);
        EXPECT_EQ(+gUnit[p].nextPassenger, -1);
        EXPECT_EQ(+gLoc[p].x, 5);
        EXPECT_EQ(+gUnit[p].unloadedThisTurn, 1);
    }
    EXPECT_EQ(+gUnit[c].moveUsed, 1);
    // An empty carrier gives a code of its own, so callers can tell nothing to unload from a hex
    // that forbids it.
    EXPECT_EQ(unloadPassengers(t, 0, 0, 0, -1), kUnloadNone);
    // Load again after the unload: the chain rebuilds the same way.
    EXPECT_EQ(loadPassenger(t, b), t);
    EXPECT_EQ(loadPassenger(t, a), t);
    EXPECT_EQ(chainLength(t), 2);
}

// The number of passengers is a limit apart from their weight: twenty links make the total 9999
// whatever they weigh.
TEST_F(Transport, TwentyPassengersFillAnyChain) {
    int16_t barge = unit(0, 41, 5, 5, 10, 2);
    gUnit[barge].liftCapacity = 99;
    int16_t prev = barge;
    for (int i = 0; i < 20; ++i) { // a chain built by hand, lighter than the capacity
        // No men, so weight cannot be what fills the barge, and off the map at -1, as real
        // passengers are.
        int16_t p = unit(0, 67, -1, -1, 10, 0);
        // Both directions are written for each link, since the rules follow nextPassenger down the
        // chain and carriedBy up it.
        gUnit[prev].nextPassenger = p;
        gUnit[p].carriedBy = prev;
        prev = p;
    }
    EXPECT_EQ(totalPassengerLoad(barge), 9999);
    int16_t one = unit(0, 67, 5, 5, 10, 1);
    // One man would fit easily into a lift of 99; the refusal comes from the 9999 total.
    EXPECT_EQ(loadPassenger(barge, one), kLoadNoRoom);
}

// Terrain is judged at the moment of the call and only once the battle has begun. The same
// helicopter on the same wooded hex is refused on turn 1 and accepted on turn 0.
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
    // The refusal leaves the squad aboard, which is why the next call, with the trees gone, can
    // still put it down.
    EXPECT_EQ(unloadPassengers(heli, 0, 0, 0, -1), kUnloadHelicopterHere);
    setFlags(5, 5, 0);
    EXPECT_EQ(unloadPassengers(heli, 0, 0, 0, -1), squad);
    EXPECT_GE(+gUnit[heli].moveUsed, 40); // landing and unloading use up its movement

    int16_t boat = unit(0, 33, 8, 8, 10, 2);
    gUnit[boat].liftCapacity = 20;
    EXPECT_EQ(loadPassenger(boat, unit(0, 67, 8, 8)), boat);
    // The water is laid only after the squad is aboard, so this tests the unloading alone. The hex
    // gets both the water flag and a height of -3.
    setFlags(8, 8, kTerWater);
    statefix::block(8, 8).height = -3;
    EXPECT_EQ(unloadPassengers(boat, 0, 0, 0, -1), kUnloadDeepWater);
}

// The squad stands one hex from the truck when it is loaded, and loadPassenger accepts that. Range
// is tested by the callers, such as the load menu.
TEST_F(Transport, PassengersPutOnABorderHexAreLost) {
    int16_t t = truck(0, 5);
    int16_t s = unit(0, 67, 1, 5);
    ASSERT_EQ(loadPassenger(t, s), t);
    EXPECT_EQ(unloadPassengers(t, 0, 0, 0, 7), s);
    // Unloading still reports the squad as put down although it is lost, so a valid result does
    // not mean that the passenger survived.
    EXPECT_EQ(gFakes.destroyed, std::vector<int>{s});
}

// The hit variant of unloading: 30, 6 and 9 are handed on unchanged to each passenger's hit, with
// a percentage between them that depends on that passenger's draw against the carrier's
// survivability.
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
    // The scripted draws apply while this object lives. They are consumed in order, so an
    // additional draw anywhere in the unloading would shift both results.
    statefix::ScopedScript rnd;
    rnd.script.raw({8, 2}); // first passenger: 8 > 4 full force; second: 2, forty percent
    unloadPassengers(apc, 0, 30, 6, 9);
    // Fatal on purpose, because the next two lines index the list.
    ASSERT_EQ(gFakes.softHits.size(), 2u);
    // The machine-gun team was loaded last and so heads the chain and takes the first draw: 8 is
    // above 4, giving 100. The squad then draws 2 and gets 40.
    EXPECT_EQ(gFakes.softHits[0], (std::vector<int>{m, 30, 6, 100, 9}));
    EXPECT_EQ(gFakes.softHits[1], (std::vector<int>{s, 30, 6, 40, 9}));
}

// ---- Automatic mounting ----

class Mounting : public Transport {};

// One squad of formation 1 Ready on (5,5); one vehicle changed by the case. Mounts when the
// vehicle takes it; the cursor goes to that vehicle.
struct FindCase {
    // The defaults describe a case that mounts, so a row lists only what it changes. Rows are
    // filled by position: a field inserted in the middle would silently shift the values of the
    // longer rows.
    const char* what;
    int cls;
    int lift = 30;
    int altitude = 0;
    int carrierStatus = kStatusReady;
    int carrierFormation = 1;
    int carrierX = 5;
    int squadStatus = kStatusReady;
    int reinforce = 0;
    bool mounts = true;
    // Runs last, after the row's other values have been written and just before the call.
    void (*tweak)(int16_t squad) = nullptr;
};

// findTransport wants the vehicle on the squad's own hex and accepts an armoured vehicle but no
// glider. loadOneFormation, tested further down, differs on all three points. Pinned units still
// mount; retreating ones do not.
TEST_F(Mounting, FindTransportTakesFormationVehiclesOnTheSameHex) {
    const FindCase cases[] = {
        {"medium truck", 27},
        {"tracked APC", 25},
        {"armoured vehicle with room", 59, 10},
        {"landed helicopter", 53},
        {"landed light helicopter", 204},
        {"helicopter in the air", 53, 30, 1, kStatusReady, 1, 5, kStatusReady, 0, false},
        {"glider (an aircraft)", 47, 30, 0, kStatusReady, 1, 5, kStatusReady, 0, false},
        {"fire-support boat (family 7)", 43, 30, 0, kStatusReady, 1, 5, kStatusReady, 0, false},
        {"vehicle of another formation", 27, 30, 0, kStatusReady, 2, 5, kStatusReady, 0, false},
        {"pinned vehicle", 27, 30, 0, kStatusPinned},
        {"retreating vehicle", 27, 30, 0, kStatusRetreating, 1, 5, kStatusReady, 0, false},
        {"vehicle on the next hex", 27, 30, 0, kStatusReady, 1, 6, kStatusReady, 0, false},
        {"no room", 27, 3, 0, kStatusReady, 1, 5, kStatusReady, 0, false},
        {"pinned squad", 27, 30, 0, kStatusReady, 1, 5, kStatusPinned},
        {"retreating squad", 27, 30, 0, kStatusReady, 1, 5, kStatusRetreating, 0, false},
        {"squad still waiting to arrive", 27, 30, 0, kStatusReady, 1, 5, kStatusReady, 4, false},
        {"squad still coming down by parachute", 27, 30, 0, kStatusReady, 1, 5, kStatusReady, 0, false,
         [](int16_t s) { gUnit[s].airUnit = 1; }},
        {"squad off the map", 27, 30, 0, kStatusReady, 1, 5, kStatusReady, 0, false,
         [](int16_t s) { gUnit[s].offMap = 1; }},
    };
    for (const FindCase& c : cases) {
        clearUnits();
        int16_t s = squad(5, 5);
        gUnit[s].status = static_cast<uint8_t>(c.squadStatus);
        gUnit[s].reinforceTurn = static_cast<uint8_t>(c.reinforce);
        int16_t v = carrier(c.cls, c.carrierX, 5, c.lift, c.carrierFormation);
        gUnit[v].altitude = static_cast<int16_t>(c.altitude);
        gUnit[v].status = static_cast<uint8_t>(c.carrierStatus);
        if (c.tweak) c.tweak(s);
        // Static because the lambda below captures nothing and can reach only statics. It outlives
        // each pass, so it must be set back to -1 or a refused case would see the previous
        // vehicle's hex.
        static int16_t cursor[2];
        cursor[0] = cursor[1] = -1;
        gMoveHooks.setCursorHex = [](int16_t x, int16_t y) {
            cursor[0] = x;
            cursor[1] = y;
        };
        // The pair -1, -1 means every hex; a real hex in its place limits the search to that one.
        const int16_t r = findTransport(0, 1, -1, -1);
        EXPECT_EQ(r, c.mounts ? v : -1) << c.what;
        EXPECT_EQ(+gUnit[s].carriedBy, c.mounts ? v : -1) << c.what;
        EXPECT_EQ(cursor[0], c.mounts ? c.carrierX : -1) << c.what;
        // Counting the chain also checks its links and that the mounted squad has left the map.
        EXPECT_EQ(chainLength(v), c.mounts ? 1 : 0) << c.what;
    }
}

// Squads are served in order of number and each takes the first vehicle listed that has room. The
// first squad uses 4 of the small truck's 5, so the second goes on to the big one.
TEST_F(Mounting, FindTransportOnOneHexOrEverywhere) {
    int16_t a = squad(5, 5), b = squad(5, 5), far = squad(8, 8), alone = squad(10, 10);
    int16_t small = carrier(27, 5, 5, 5); // room for one squad of 4 men
    int16_t big = carrier(25, 5, 5, 20);
    int16_t other = carrier(27, 8, 8);
    // Only the given hex: both squads there mount, the first vehicle with room taking each.
    EXPECT_EQ(findTransport(0, 1, 5, 5), big);
    // The result above is the vehicle loaded last, not the first one used, so the small truck has
    // to be checked separately.
    EXPECT_EQ(+gUnit[a].carriedBy, small);
    EXPECT_EQ(topCarrier(b), big);
    EXPECT_EQ(+gUnit[far].carriedBy, -1);
    // Everywhere: the squad beside its own vehicle mounts; the one without a vehicle stays.
    EXPECT_EQ(findTransport(0, 1, -1, -1), other);
    EXPECT_EQ(+gUnit[far].carriedBy, other);
    EXPECT_EQ(+gUnit[alone].carriedBy, -1);
    EXPECT_EQ(+gLoc[alone].x, 10);
    // Nothing left to mount.
    EXPECT_EQ(findTransport(0, 1, -1, -1), -1);
    // Three squads in three vehicles: the repeated calls neither moved nor doubled a squad that
    // was already aboard.
    EXPECT_EQ(chainLength(small) + chainLength(big) + chainLength(other), 3);
}

// loadOneFormation reaches across the map and sorts by distance. The far truck, 4 hexes off, is
// created first so that list order alone would choose it; the near one, 2 hexes off, must still
// win.
TEST_F(Mounting, NearestFormationTransportFirst) {
    int16_t a = squad(5, 5), b = squad(5, 5);
    int16_t farTruck = carrier(27, 9, 5, 30);
    int16_t nearTruck = carrier(27, 7, 5, 5); // room for one squad
    carrier(27, 5, 5, 30, 2);                 // another formation's, on the squads' hex
    carrier(59, 5, 5, 30);                    // not a transport class
    carrier(50, 5, 5, 30);                    // a light aircraft
    loadOneFormation(0, 1, 0);
    EXPECT_EQ(+gUnit[a].carriedBy, nearTruck);
    EXPECT_EQ(+gUnit[b].carriedBy, farTruck); // the near one is full
    EXPECT_EQ(chainLength(nearTruck), 1);
    EXPECT_EQ(chainLength(farTruck), 1);

    // At equal range the vehicle listed first is tried first.
    clearUnits();
    int16_t c = squad(5, 5), d = squad(5, 5);
    // Both stand one hex from the squads, on either side, with room for one squad each.
    // Declarators are evaluated from left to right, so the truck named first also has the lower
    // number.
    int16_t first = carrier(27, 6, 5, 5), second = carrier(27, 4, 5, 5);
    loadOneFormation(0, 1, 0);
    EXPECT_EQ(+gUnit[c].carriedBy, first);
    EXPECT_EQ(+gUnit[d].carriedBy, second);
}

// One passenger of formation 1 on (5,5) and one carrier of the formation on (7,5).
struct MountCase {
    // The support switch has no default, so each row must state it; the rest default to a truck on
    // open ground that takes the passenger.
    const char* what;
    int passengerClass;
    int excludeSupport;
    int carrierClass = 27;
    int beach = 0, river = 0;
    bool mounts = true;
    void (*tweak)(int16_t passenger, int16_t carrier) = nullptr;
};

// In a sea assault the squad boards the amphibian but not the truck, and the HQ and machine-gun
// team stay out of it. In a river assault a truck counts only if it can swim, while the barge
// takes even the HQ.
TEST_F(Mounting, WhoMountsAndIntoWhat) {
    const MountCase cases[] = {
        {"rifle squad", 67, 1},
        {"HQ with support excluded", 55, 1, 27, 0, 0, false},
        {"HQ", 55, 0},
        {"sniper with support excluded", 45, 1, 27, 0, 0, false},
        {"forward observer with support excluded", 63, 1, 27, 0, 0, false},
        {"anti-tank gun with support excluded", 6, 1, 27, 0, 0, false},
        {"anti-tank gun", 6, 0},
        {"machine-gun team with support excluded", 4, 1, 27, 0, 0, false},
        {"squad marked to stay on foot", 67, 0, 27, 0, 0, false,
         [](int16_t p, int16_t) { gUnit[p].stayOnFoot = 1; }},
        {"HQ in a sea assault", 55, 0, 33, 1, 0, false},
        {"machine-gun team in a sea assault", 4, 0, 33, 1, 0, false},
        {"squad in a sea assault into an amphibian", 67, 0, 33, 1, 0},
        {"squad in a sea assault, truck", 67, 0, 27, 1, 0, false},
        {"squad in a river assault, truck", 67, 0, 27, 0, 1, false},
        {"squad in a river assault, swimming truck", 67, 0, 27, 0, 1, true,
         [](int16_t, int16_t c) { gUnit[c].swimSpeed = 3; }},
        {"HQ in a river assault into a landing barge", 55, 0, 41, 0, 1},
        {"squad into a glider", 67, 0, 47},
        {"squad that may not move", 67, 0, 27, 0, 0, false,
         [](int16_t p, int16_t) { gUnit[p].auxStatus = 2; }},
        {"squad waiting to arrive", 67, 0, 27, 0, 0, false,
         [](int16_t p, int16_t) { gUnit[p].reinforceTurn = 3; }},
        {"squad off the map", 67, 0, 27, 0, 0, false, [](int16_t p, int16_t) { gUnit[p].offMap = 1; }},
        {"truck that may not move", 67, 0, 27, 0, 0, false,
         [](int16_t, int16_t c) { gUnit[c].auxStatus = 2; }},
        {"abandoned truck", 67, 0, 27, 0, 0, false,
         [](int16_t, int16_t c) { gUnit[c].status = kStatusAbandoned; }},
        {"routed truck", 67, 0, 27, 0, 0, false, [](int16_t, int16_t c) { gUnit[c].status = kStatusRouted; }},
    };
    for (const MountCase& c : cases) {
        clearUnits();
        // Both globals are written for each case, including the zeros, so an assault set by one
        // row does not carry over into the next.
        gBeach = static_cast<uint8_t>(c.beach);
        gWideRiver = static_cast<uint8_t>(c.river);
        int16_t p = member(unit(0, c.passengerClass, 5, 5, 10, 3), 1);
        // A lift of 130 is far above the passenger's three men, so that the row's own condition
        // decides. The carrier is two hexes away, which this call allows.
        int16_t v = carrier(c.carrierClass, 7, 5, 130);
        if (c.tweak) c.tweak(p, v);
        loadOneFormation(0, 1, static_cast<int16_t>(c.excludeSupport));
        EXPECT_EQ(+gUnit[p].carriedBy, c.mounts ? v : -1) << c.what;
        EXPECT_EQ(+gUnit[v].nextPassenger, c.mounts ? p : -1) << c.what;
    }
}

// Two whole-side loaders: loadAllFormations obeys the side's mission and keeps to each formation's
// own vehicles, while loadSideIntoTransports lends out those of other formations.
TEST_F(Mounting, WholeSideByMissionAndAirOnly) {
    for (int f : {1, 2}) {
        gForm[f].inUse = 1;
        gForm[f].side = 0;
    }
    int16_t a = squad(5, 5, 1);
    int16_t truck = carrier(27, 6, 5, 30, 1);
    gScenario.mission[0] = 2; // Delay: the formations stay on foot
    loadAllFormations(0, 0);
    EXPECT_EQ(+gUnit[a].carriedBy, -1);
    gScenario.mission[0] = 1; // Advance
    // The same call as before with only the mission changed, so the mission alone kept the squad
    // on foot.
    loadAllFormations(0, 0);
    EXPECT_EQ(+gUnit[a].carriedBy, truck);

    // Without a transport of its own a squad takes any of the side's, with airOnly only an air
    // transport, however much nearer a truck is.
    gScenario.mission[0] = 3;
    // Formation 2 has no vehicle here; both carriers belong to formation 3. The truck is one hex
    // away and the helicopter five, so only the last argument of the call can explain the choice.
    int16_t b = squad(10, 10, 2);
    carrier(27, 10, 11, 30, 3);
    int16_t heli = carrier(53, 15, 10, 30, 3);
    loadSideIntoTransports(0, 0, 1);
    EXPECT_EQ(+gUnit[b].carriedBy, heli);
}

class Crews : public Transport {
  protected:
    // A crew is a new unit whose type is looked up in the nation's unit data. The folder, the
    // nation number and the crew entry must therefore exist before bailOutCrew runs, and a tank
    // must carry the same oobNation of 1.
    void SetUp() override {
        Transport::SetUp();
        statefix::makeGameFolderWithOob({1});
        gScenario.nation[0] = 1;
        statefix::addUnitType(0, 1, kCrewOobIndex, 54, 3);
    }
};

// A round trip: men and leader move from the tank to a new unit and back. The four men are never
// in both records, and the two crewLink fields point at each other while they are apart.
TEST_F(Crews, BailOutAndRemanTheVehicle) {
    int16_t tank = unit(0, 59, 5, 5, 20, 4);
    gUnit[tank].moveAllowance = 0; // immobile: may bail out unforced
    gUnit[tank].oobNation = 1;
    gUnit[tank].leader = tank;
    gLeader[tank].inUse = 1;
    gLeader[tank].rank = 3;
    const int16_t crew = bailOutCrew(tank, 0, 0);
    // The result is used as an index from here on, so a failure has to stop the test.
    ASSERT_GE(crew, 0) << "crew type could not be bound";
    EXPECT_EQ(+gUnit[crew].oobIndex, kCrewOobIndex);
    EXPECT_EQ(+gUnit[crew].men, 4);
    EXPECT_EQ(+gUnit[tank].men, 0);
    EXPECT_EQ(+gUnit[tank].status, kStatusAbandoned);
    EXPECT_EQ(+gUnit[crew].crewLink, tank);
    EXPECT_EQ(+gUnit[tank].crewLink, crew);
    EXPECT_EQ(+gLoc[crew].x, 5);
    EXPECT_EQ(+gLeader[crew].rank, 3);
    // Leader records are indexed by unit number. The old entry is freed once copied, otherwise one
    // leader would serve in two units.
    EXPECT_EQ(+gLeader[tank].inUse, 0);
    EXPECT_EQ(+gUnit[crew].fireRange, 2);

    EXPECT_EQ(remanVehicle(tank, crew, 0), tank);
    EXPECT_EQ(+gUnit[tank].men, 4);
    EXPECT_EQ(+gUnit[tank].crewLink, -1);
    // Remanning frees the crew's record, so its number must not be used as a live unit afterwards.
    EXPECT_FALSE(+gUnit[crew].inUse);
    EXPECT_EQ(+gLeader[tank].rank, 3);
}

TEST_F(Crews, RemanOnlyWithinRange) {
    int16_t tank = unit(0, 59, 5, 5, 0, 4);
    gUnit[tank].oobNation = 1;
    const int16_t crew = bailOutCrew(tank, 1, 10);
    ASSERT_GE(crew, 0);
    // Three hexes from the tank: out of reach for a range of 0, just within a range of 3.
    placeMapObject(crew, 8, 5);
    EXPECT_EQ(remanVehicle(tank, crew, 0), -1);
    EXPECT_EQ(remanVehicle(-1, crew, 3), tank); // the first abandoned vehicle in range
    EXPECT_EQ(remanVehicle(tank, 5000, 3), -1);
}

// ---- The load menu through the screen loop ----

class LoadMenu : public Transport {
  protected:
    SysScreenDriver driver;
    // Order matters here. The base fixture installs its own hooks, the shell has to run before its
    // window procedure is driven, and resetMoveHooks must come before the mouse hook is set or it
    // would wipe it.
    void SetUp() override {
        Transport::SetUp();
        ASSERT_EQ(shellfix::startShell(shellfix::makeGameFolder("loadmenu")), 0);
        driver.setWindowProc(mainWindowProc);
        driver.clearTextLog();
        resetMoveHooks(); // messages through the real message pane
        picks.clear();
        sPicks = &picks;
        // Each call uses up one pick, so a refused hex is not offered again. With none left the
        // mouse counts as being off the map and the menu keeps waiting.
        gMoveHooks.pickHexUnderMouse = [](int16_t* x, int16_t* y) {
            if (sPicks->empty()) return false;
            *x = sPicks->front().first;
            *y = sPicks->front().second;
            sPicks->erase(sPicks->begin());
            return true;
        };
    }
    // Hooks are reset first because the mouse hook reaches through sPicks into a member of this
    // fixture, which is about to be destroyed.
    void TearDown() override {
        resetMoveHooks();
        shellfix::stopShell();
        Transport::TearDown();
    }
    std::vector<std::pair<int16_t, int16_t>> picks;
    static inline std::vector<std::pair<int16_t, int16_t>>* sPicks = nullptr;

    // Once the menu is up, the mouse goes over its button and clicks it (the menu scrolls the map
    // on every round, which is where the button is looked up).
    static inline int sPress = 0;
    static void pressWhenOpen(int id) {
        sPress = id;
        gMoveHooks.scrollMap = [] {
            // The press is forgotten only once it could be queued. Until the button exists each
            // round tries again, and afterwards it is not pressed a second time.
            if (sPress != 0 && shellfix::queueButtonPress(sPress)) sPress = 0;
        };
    }
    int16_t runMenu(int16_t u) {
        // -9 is no unit number, so a menu that never returned cannot look like a valid answer.
        int16_t result = -9;
        EXPECT_EQ(driver.run([&] { result = loadUnloadMenu(u); }), SysScreenDriver::Outcome::Returned);
        return result;
    }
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

// The layout can be measured only while the menu is open, so the checks sit in the scroll hook,
// which the menu calls on each round.
TEST_F(LoadMenu, EveryButtonFitsTheRightPanelOnALineOfItsOwn) {
    int16_t s = unit(0, 67, 5, 5);
    static int checked = 0;
    checked = 0;
    gMoveHooks.scrollMap = [] {
        // The counter is raised after the test, so only the first round measures. The ASSERT lines
        // below leave just this lambda, and the menu then goes on to the queued ESC.
        if (checked++) return;
        ButtonListRec* list = gActiveLists;
        ASSERT_NE(list, nullptr);
        const GfxPane* pane = paneFor(list->pane);
        ASSERT_NE(pane, nullptr);
        // Pane corners are inclusive, hence the 1. Button positions are compared with this width
        // directly, so they count from the pane's own edge.
        const int width = pane->x1 - pane->x0 + 1;
        int lastBottom = -1;
        for (int id = 2; id <= 7; ++id) {
            const ButtonRec* b = findButton(list, id);
            ASSERT_NE(b, nullptr) << id;
            EXPECT_LE(b->x1, width) << b->label;
            EXPECT_GE(b->y0, lastBottom) << b->label << " overlaps the button above";
            lastBottom = b->y1;
        }
    };
    driver.queue({"idle 3", "key ESC"});
    EXPECT_EQ(runMenu(s), s);
    // Without this the test would pass even if the hook had never run.
    EXPECT_GT(checked, 0);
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
    // The long idle gives the loop time to work through all three picks before ESC closes the
    // menu.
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
    // The squad shares this hex and would be found first, as in the earlier self-load refusal. The
    // lambda cannot capture t, so the number is written out and the next line guards it.
    gMoveHooks.findUnitAtHex = [](int16_t, int16_t) -> int16_t { return 3; };
    ASSERT_EQ(t, 3);
    picks = {{4, 5}};
    // No ESC is queued: the accepted pick has to close the menu by itself.
    driver.queue({"idle 3"});
    EXPECT_EQ(driver.run([&] { result = loadUnloadMenu(s); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(result, t);
    EXPECT_EQ(+gUnit[s].carriedBy, t);
    // The carrier's menu unloads at once.
    EXPECT_EQ(loadUnloadMenu(t), s);
    EXPECT_EQ(+gUnit[s].carriedBy, -1);
    EXPECT_EQ(+gLoc[s].x, 4);
}

// Formation 1: squads a and b with a truck on (5,5), squad c with a truck on (7,7), squad d alone
// on (10,10), and a truck of formation 2 on (10,10).
class LoadMenuMount : public LoadMenu {
  protected:
    int16_t a, b, c, d, truckA, truckC, stranger;
    void SetUp() override {
        // The base set-up must come first, since it prepares the tables and the shell that the
        // units below depend on.
        LoadMenu::SetUp();
        a = squad(5, 5);
        b = squad(5, 5);
        c = squad(7, 7);
        d = squad(10, 10);
        truckA = carrier(27, 5, 5);
        truckC = carrier(27, 7, 7);
        // A decoy: it stands on the lone squad's hex with ample room, and only its formation rules
        // it out.
        stranger = carrier(27, 10, 10, 30, 2);
    }
};

// The menu is opened on one squad, but its companion on the hex mounts too: 4 + 4 men in a lift of
// 30.
TEST_F(LoadMenuMount, MountHexTakesOnlyThisHex) {
    pressWhenOpen(6);
    EXPECT_EQ(runMenu(a), truckA);
    EXPECT_TRUE(driver.textLogHas("Mount up all units into platoon transport(s) - ONLY for this hex"));
    EXPECT_EQ(topCarrier(a), truckA);
    EXPECT_EQ(topCarrier(b), truckA);
    EXPECT_EQ(chainLength(truckA), 2);
    EXPECT_EQ(+gUnit[c].carriedBy, -1);
    EXPECT_EQ(+gUnit[d].carriedBy, -1);
}

TEST_F(LoadMenuMount, MountAllInBattleNeedsTheVehicleOnTheSquadsHex) {
    pressWhenOpen(7);
    // The menu answers with the carrier of the unit it was opened on, although the truck on (7,7)
    // takes a squad in the same pass.
    EXPECT_EQ(runMenu(a), truckA);
    EXPECT_EQ(chainLength(truckA), 2);
    EXPECT_EQ(+gUnit[c].carriedBy, truckC);
    EXPECT_EQ(+gUnit[d].carriedBy, -1); // its hex holds only another formation's truck
    EXPECT_EQ(+gUnit[stranger].nextPassenger, -1);
}

TEST_F(LoadMenuMount, MountAllBeforeTheBattleOrInTheEditorAtAnyRange) {
    // The first pass is before the battle without the editor, the second on turn 4 with it, so
    // either condition is enough to lift the same-hex rule.
    for (int editor : {0, 1}) {
        // Clears up after the first pass. Unloading the top carrier empties the whole truck, so
        // carriedBy is read afresh for each squad and those already put down are skipped.
        for (int16_t s : {a, b, c, d})
            if (gUnit[s].carriedBy != -1) unloadPassengers(topCarrier(s), 0, 0, 0, -1);
        // The lone squad was put down at its truck's hex, (7,7), and has to go back for the
        // distances to hold again.
        placeMapObject(d, 10, 10);
        gScenario.currentTurn = editor ? 4 : 0;
        // Neither lambda captures anything, so both convert to the same plain function pointer,
        // which gives the conditional its type.
        gMoveHooks.editorMode = editor ? [] { return true; } : [] { return false; };
        gMoveHooks.pickHexUnderMouse = [](int16_t*, int16_t*) { return false; };
        // Must be set again in each pass, because a successful press clears the request.
        pressWhenOpen(7);
        // The lone squad rides with its own formation, in the nearer truck (truckC at 3 hexes).
        EXPECT_EQ(runMenu(d), truckC) << editor;
        EXPECT_EQ(topCarrier(d), truckC) << editor;
        EXPECT_EQ(+gUnit[stranger].nextPassenger, -1) << editor;
        EXPECT_EQ(chainLength(truckA) + chainLength(truckC), 4) << editor;
    }
}

// The menu closes without ESC even though nobody mounted, and it answers with the unit itself, the
// same result as a cancel.
TEST_F(LoadMenuMount, NothingToMountLeavesTheUnitOnFoot) {
    pressWhenOpen(6);
    EXPECT_EQ(runMenu(d), d);
    EXPECT_EQ(+gUnit[d].carriedBy, -1);
    EXPECT_EQ(+gLoc[d].x, 10);
}

// The menu opened on a squad (Unit 0) on (5,5) in battle; the case places the picked unit (Unit 1)
// and sets the scene. A refused pick keeps the menu open (then cancelled); an accepted one closes
// it with the carrier.
struct PickCase {
    const char* what;
    int cls;
    int lift;
    int x, y;
    void (*scene)(int16_t squad, int16_t picked);
    const char* line; // the refusal shown, or null when the pick loads
};

// In battle a truck must share the hex, while barge and assault boat may be one hex off; the barge
// at two is refused. Before the battle or in the editor distance does not count.
TEST_F(LoadMenu, PickedUnitRefusalsAndRanges) {
    static int auxRefusals;
    const PickCase cases[] = {
        {"truck on the next hex", 27, 30, 6, 5, nullptr, "<<< Unit 1 IS TOO FAR AWAY>>>"},
        {"landing barge on the next hex", 41, 30, 6, 5, nullptr, nullptr},
        {"assault boat on the next hex", 42, 30, 6, 5, nullptr, nullptr},
        {"landing barge two hexes away", 41, 30, 7, 5, nullptr, "<<< Unit 1 IS TOO FAR AWAY>>>"},
        {"truck far away before the battle", 27, 30, 12, 12,
         [](int16_t, int16_t) { gScenario.currentTurn = 0; }, nullptr},
        {"truck far away in the editor", 27, 30, 12, 12,
         [](int16_t, int16_t) { gMoveHooks.editorMode = [] { return true; }; }, nullptr},
        {"fleeing truck", 27, 30, 5, 5, [](int16_t, int16_t p) { gUnit[p].status = kStatusRetreating; },
         "<<< Unit 1 IS FLEEING>>>"},
        {"truck without room", 27, 3, 5, 5, nullptr, "<<< Unit 0 IS TOO HEAVY>>>"},
        {"equal lift: the picked squad would carry", 67, 0, 5, 5, nullptr, "<<< Unit 0 IS TOO HEAVY>>>"},
        {"helicopter among trees", 53, 30, 5, 5, [](int16_t, int16_t) { setFlags(5, 5, kTerTrees); },
         "<<<YOU CANNOT LOAD TROOPS HERE>>>"},
        {"squad that may not move, before the battle", 27, 30, 5, 5,
         [](int16_t s, int16_t) {
             gScenario.currentTurn = 0;
             gUnit[s].auxStatus = 2;
         },
         ""},
        {"squad that may not move, in battle", 27, 30, 5, 5,
         [](int16_t s, int16_t) { gUnit[s].auxStatus = 2; }, nullptr},
    };
    for (const PickCase& c : cases) {
        clearUnits();
        // A fresh map, turn and editor hook for each case, since the scenes change terrain, turn
        // and hooks that would otherwise last into later rows.
        useMap(20, 20);
        gScenario.currentTurn = 1;
        gMoveHooks.editorMode = [] { return false; };
        auxRefusals = 0;
        // Counts only refusals with code 1; any other code adds nothing and would fail the check
        // at the end.
        gMoveHooks.showAuxiliaryRefusal = [](int16_t code) { auxRefusals += code == 1; };
        int16_t s = squad(5, 5);
        int16_t p = carrier(c.cls, c.x, c.y, c.lift);
        // The expected messages contain the unit numbers and the hook below returns a fixed 1, so
        // the numbering must be exactly this.
        ASSERT_EQ(s, 0);
        ASSERT_EQ(p, 1);
        // Runs once both units stand on the map, so it can change either of them and overrides the
        // defaults set above.
        if (c.scene) c.scene(s, p);
        gMoveHooks.findUnitAtHex = [](int16_t, int16_t) -> int16_t { return 1; };
        picks = {{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)}};
        driver.clearTextLog();
        clearMoveMessageLog();
        // Only a refusal needs ESC, as it leaves the menu open.
        if (c.line) driver.queue({"idle 3", "key ESC"});
        const int16_t r = runMenu(s);
        if (!c.line) {
            EXPECT_EQ(r, p) << c.what;
            EXPECT_EQ(+gUnit[s].carriedBy, p) << c.what;
            continue;
        }
        EXPECT_EQ(r, s) << c.what;
        EXPECT_EQ(+gUnit[s].carriedBy, -1) << c.what;
        // The picked unit must not have been loaded into the squad instead. This matters in the
        // equal-lift row, where neither is the obvious carrier.
        EXPECT_EQ(+gUnit[p].carriedBy, -1) << c.what;
        // A refusal with text must be in the message log, cleared before the run. One without text
        // went through the auxiliary hook and must have been counted exactly once.
        if (*c.line)
            EXPECT_TRUE(messageLogged(c.line)) << c.what << ": " << moveMessageLog();
        else
            EXPECT_EQ(auxRefusals, 1) << c.what;
    }
}

// A unit with passengers gets no menu loop: the call unloads at once, so no driver is needed. A
// refusal returns the carrier itself and a success returns the unit put down.
TEST_F(LoadMenu, CarrierUnloadsUnlessTheHexForbidsIt) {
    int16_t boat = carrier(33, 5, 5);
    int16_t s = squad(5, 5);
    ASSERT_EQ(loadPassenger(boat, s), boat);
    setFlags(5, 5, kTerWater);
    statefix::block(5, 5).height = -3;
    EXPECT_EQ(loadUnloadMenu(boat), boat);
    // The unit named is the carrier, created first and so number 0. A helicopter among trees gets
    // a different line, without a name.
    EXPECT_TRUE(messageLogged("<<< Unit 0 CAN'T UNLOAD HERE>>>"));
    EXPECT_EQ(+gUnit[s].carriedBy, boat);

    int16_t heli = carrier(53, 8, 8);
    int16_t t = squad(8, 8);
    ASSERT_EQ(loadPassenger(heli, t), heli);
    setFlags(8, 8, kTerTrees);
    EXPECT_EQ(loadUnloadMenu(heli), heli);
    EXPECT_TRUE(messageLogged("<<<YOU CANNOT UNLOAD HERE>>>"));
    setFlags(8, 8, 0);
    EXPECT_EQ(loadUnloadMenu(heli), t);
    EXPECT_EQ(+gLoc[t].x, 8);
}

// A routed unit is turned away before the loop starts, so the call returns without any queued
// input. It gets the same wording as a retreating truck that is picked.
TEST_F(LoadMenu, FleeingUnitGetsNoMenu) {
    int16_t s = unit(0, 67, 5, 5);
    gUnit[s].status = kStatusRouted;
    EXPECT_EQ(loadUnloadMenu(s), s);
    EXPECT_TRUE(driver.textLogHas("IS FLEEING>>>"));
}

} // namespace
