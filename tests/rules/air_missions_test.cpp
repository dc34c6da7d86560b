// Air missions: the spotter plane's legs, the gunship's orbit, aircraft held off the map, paratroop
// drops and their landing, and bombing runs.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "rules/air.h"
#include "rules/destroy.h"
#include "rules/endturn.h"
#include "state/save_validate.h"
#include "tests/rules/indirect_fixture.h"

using namespace indfix;
using statefix::addWeapon;
using statefix::block;
using statefix::ScopedScript;

namespace {

// What the aircraft did on each hex it flew: its heading, whether a spotting pass ran there, and
// the hex.
struct Step {
    int dir;
    bool spotted;
    int x = -1, y = -1;
};
inline std::vector<Step> gSteps;
inline int16_t gFlyer = -1;
// The aircraft's spotting pass (counting the one before the flight loop) on which the enemy's fire
// brings its damage tally up to its capacity; 0: never.
inline int gHitOnPass = 0;
inline int gPasses = 0;
// The hexes the aircraft's bombs were aimed at.
inline std::vector<std::pair<int, int>> gBombHexes;

// Scripted raw draws first, then one fixed raw value for every draw after them.
class Draws : public RandomSource {
  public:
    explicit Draws(int32_t after) : after_(after) { setRandomSource(this); }
    ~Draws() override { setRandomSource(nullptr); }
    Draws& raw(std::initializer_list<int32_t> values) {
        for (int32_t v : values)
            q_.push_back(v);
        return *this;
    }
    int32_t raw15() override {
        if (q_.empty()) return after_;
        const int32_t v = q_.front();
        q_.pop_front();
        return v;
    }
    int32_t raw31() override { return after_; }
    size_t scriptedLeft() const { return q_.size(); }

  private:
    std::deque<int32_t> q_;
    int32_t after_;
};

class AirMissionTest : public IndirectTest {
  protected:
    void SetUp() override {
        IndirectTest::SetUp();
        gSteps.clear();
        gFlyer = -1;
        gHitOnPass = gPasses = 0;
        gBombHexes.clear();
        gIndirectHooks.keepHexInsideView = [](int16_t, int16_t) {
            gSteps.push_back({gLoc[gFlyer].hullDirection, false, gLoc[gFlyer].x, gLoc[gFlyer].y});
        };
        gIndirectRules.updateUnitSpotting = [](int16_t u, int16_t, int16_t) {
            if (u != gFlyer) return;
            if (!gSteps.empty()) gSteps.back().spotted = true;
            if (++gPasses == gHitOnPass) gUnit[u].lossPoints = gUnit[u].armour[0][0];
        };
        gRec.fire = [](int16_t u, int16_t) -> int16_t {
            gBombHexes.emplace_back(gUnit[u].targetX, gUnit[u].targetY);
            for (auto& r : gUnit[u].rounds)
                if (r[0] > 0) {
                    --r[0];
                    break;
                }
            return 0;
        };
    }
    // An aircraft off the map, aiming at (x, y), entering and leaving by the given human codes.
    int16_t aircraft(uint8_t cls, int speed, int x, int y, int entry, int exit) {
        gFlyer = unit(0, cls, -1, -1);
        UnitRec& u = gUnit[gFlyer];
        u.offMap = 1;
        u.armour[0][0] = 5; // hits it can take before it goes down
        u.moveAllowance = static_cast<uint8_t>(speed);
        u.targetX = static_cast<uint8_t>(x);
        u.targetY = static_cast<uint8_t>(y);
        u.airEntryZone = static_cast<uint8_t>(entry);
        u.airExitZone = static_cast<uint8_t>(exit);
        return gFlyer;
    }
    // A chain of n passengers of class cls waiting off the map aboard the carrier, first to last.
    std::vector<int16_t> load(int16_t carrier, int n, uint8_t cls = 96) {
        std::vector<int16_t> chain;
        int16_t prev = carrier;
        for (int i = 0; i < n; ++i) {
            const int16_t p = unit(0, cls, -1, -1);
            gUnit[p].offMap = 1;
            gUnit[prev].nextPassenger = p;
            gUnit[p].carriedBy = prev;
            chain.push_back(p);
            prev = p;
        }
        return chain;
    }
    // Where the step-th hex of the flight (1 = the first) was.
    static std::pair<int, int> hexOfStep(size_t step) {
        return {gSteps.at(step - 1).x, gSteps.at(step - 1).y};
    }
    static std::pair<int, int> at(int16_t u) { return {gLoc[u].x, gLoc[u].y}; }
    // Lengths of the straight runs of the flight, in order.
    static std::vector<int> runs() {
        std::vector<int> out;
        for (size_t i = 0; i < gSteps.size(); ++i)
            if (i == 0 || gSteps[i].dir != gSteps[i - 1].dir)
                out.push_back(1);
            else
                ++out.back();
        return out;
    }
};

TEST_F(AirMissionTest, SpotterFliesSixShortLegsThenSevenLongOnes) {
    statefix::MapBuilder(80, 80);
    // Entry code 2 comes in from direction 0 (heading 3); exit code 2 leaves by direction 0, which
    // no leg of the pattern shares with the last leg.
    const int16_t u = aircraft(50, 30, 40, 40, 2, 2);
    flySpotterPlane(u);
    const std::vector<int> r = runs();
    std::string seen;
    for (int n : r)
        seen += std::to_string(n) + " ";
    ASSERT_EQ(r.size(), 15u) << "approach, 13 legs, exit: " << seen;
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(r[i], 8) << "short leg " << i;
    for (int i = 7; i <= 13; ++i)
        EXPECT_EQ(r[i], 11) << "long leg " << i - 6;
    EXPECT_EQ(gSteps.back().dir, 0);
    EXPECT_TRUE(logHas("completes spotting run"));
    EXPECT_EQ(+gLoc[u].x, -1);
    EXPECT_EQ(+gUnit[u].offMap, 1);

    // At speed 30 the plane spots on every third hex of its approach (and again where it turns).
    ASSERT_GE(r[0], 6);
    EXPECT_TRUE(gSteps[r[0] - 1].spotted);
    for (int i = 0; i < r[0] - 1; ++i)
        EXPECT_EQ(gSteps[i].spotted, (i + 1) % 3 == 0) << "hex " << i + 1;
}

TEST_F(AirMissionTest, GunshipOrbitsWhileItHasRoundsAndWithdrawsWithout) {
    struct Case {
        int rounds;
        int fires;
        const char* farewell;
    } cases[] = {{9, 7, "completes run"}, {0, 0, "returns to base"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounds);
        TearDown();
        SetUp();
        const int16_t g = aircraft(215, 10, 20, 20, 2, 2);
        gUnit[g].weaponSlot[0] = addWeapon(1, 1, 1, 2, 3, 4);
        gUnit[g].rounds[0][0] = static_cast<uint8_t>(c.rounds);
        flyGunshipRun(g);
        EXPECT_EQ(count("fire " + std::to_string(g)), c.fires);
        EXPECT_TRUE(logHas(c.farewell));
        EXPECT_FALSE(logHas("returns to base!")) << "that one is for a gunship that was hit";
        EXPECT_EQ(+gLoc[g].x, -1);
        EXPECT_EQ(+gUnit[g].offMap, 1);
        EXPECT_EQ(+gUnit[g].order, kOrderNone);
    }
}

TEST_F(AirMissionTest, OnlyTransportsSpottersAndGlidersInTheAirWaitOffMap) {
    struct Case {
        uint8_t cls;
        bool inAir;
        bool held;
    } cases[] = {{60, true, true},  {50, true, true},  {61, true, true},  {47, true, true},
                 {44, true, false}, {53, true, false}, {60, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.cls));
        TearDown();
        SetUp();
        const int16_t a = unit(0, c.cls, 10, 10);
        gUnit[a].airUnit = c.inAir ? 1 : 0;
        gUnit[a].dugIn = 1;
        // A chain of 14 passengers: the first and twelve more along it go along.
        int16_t prev = a;
        std::vector<int16_t> chain;
        for (int i = 0; i < 14; ++i) {
            const int16_t p = unit(0, 1, -1, -1);
            gUnit[prev].nextPassenger = p;
            gUnit[p].carriedBy = prev;
            gUnit[p].dugIn = 1;
            chain.push_back(p);
            prev = p;
        }
        takeAircraftOffMap();
        EXPECT_EQ(gUnit[a].offMap != 0, c.held);
        EXPECT_EQ(gUnit[a].offMapUnit != 0, c.held);
        EXPECT_EQ(gUnit[a].offMapSupport != 0, c.held);
        EXPECT_EQ(gUnit[a].dugIn == 0, c.held);
        EXPECT_EQ(gLoc[a].x == -1, c.held);
        EXPECT_EQ(gLoc[a].hidden != 0, c.held);
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(gUnit[chain[i]].offMap != 0, c.held && i < 13) << "passenger " << i;
    }
}

// ---- Paratroop drops ----

TEST_F(AirMissionTest, OneJumpUnlinksTheFirstPassengerAndHangsItUnderAParachute) {
    struct Case {
        int carrierUsed, used, allowance, expected;
    } cases[] = {{10, 5, 30, 15}, {10, 5, 12, 12}, {10, 5, 0, 1}, {200, 100, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowance);
        TearDown();
        SetUp();
        const int16_t plane = unit(0, 60, 20, 20);
        UnitRec& C = gUnit[plane];
        gLoc[plane].hullDirection = 1; // heading down-right: the jump hex is up-left of the plane
        gLoc[plane].hidden = 1;
        C.moveUsed = static_cast<uint8_t>(c.carrierUsed);
        C.hexesMoved = 7;
        C.suppression = 12;
        const std::vector<int16_t> chain = load(plane, 3);
        const int16_t a = chain[0];
        UnitRec& P = gUnit[a];
        P.moveUsed = static_cast<uint8_t>(c.used);
        P.moveAllowance = static_cast<uint8_t>(c.allowance);
        P.dugIn = 1;
        P.suppression = 40;
        gLoc[a].frame = 321;
        gLoc[a].frame2 = 654;
        gLoc[a].elevation = 77;
        ScopedScript s;
        s.script.raw({2}); // the third parachute picture
        EXPECT_TRUE(dropParatrooper(plane, 450));
        EXPECT_EQ(s.script.left(), 0u);

        // The chain closes up behind the jumper.
        EXPECT_EQ(C.nextPassenger, chain[1]);
        EXPECT_EQ(gUnit[chain[1]].carriedBy, plane);
        EXPECT_EQ(gUnit[chain[1]].nextPassenger, chain[2]);
        EXPECT_EQ(gUnit[chain[2]].carriedBy, chain[1]);
        EXPECT_EQ(P.nextPassenger, -1);
        EXPECT_EQ(P.carriedBy, -1);

        EXPECT_EQ(at(a), std::make_pair(19, 19));
        EXPECT_EQ(at(tqz::kLocNationBase + a), std::make_pair(19, 19)) << "the flag goes along";
        EXPECT_EQ(+gLoc[a].elevation, 2);
        EXPECT_EQ(+P.moveUsed, c.expected);
        EXPECT_EQ(+P.hexesMoved, 7);
        EXPECT_EQ(+gLoc[a].hidden, 1);
        EXPECT_EQ(+P.offMap, 0);
        EXPECT_EQ(+P.dugIn, 0);
        EXPECT_EQ(+P.unloadedThisTurn, 1);
        EXPECT_EQ(+P.suppression, 13);
        EXPECT_EQ(+P.ddState, 1);
        EXPECT_EQ(+P.airUnit, 1);
        EXPECT_EQ(P.swimSave[0], 321);
        EXPECT_EQ(P.swimSave[1], 654);
        EXPECT_EQ(+gLoc[a].frame, 2131);
        EXPECT_EQ(+gLoc[a].frame2, -1);
        EXPECT_EQ(count("sound 21"), 1);
    }
}

// A refused jump takes no draw and leaves the carrier and its chain as they were.
TEST_F(AirMissionTest, JumpIsRefusedWithoutACarrierOnTheMapOrAPassengerInUse) {
    enum What {
        NoIndex,
        BeyondUnits,
        Unused,
        NotInUse,
        OffMap,
        Empty,
        PassengerBeyond,
        PassengerNotInUse,
        Itself
    };
    for (What w : {NoIndex, BeyondUnits, Unused, NotInUse, OffMap, Empty, PassengerBeyond, PassengerNotInUse,
                   Itself}) {
        SCOPED_TRACE(int(w));
        TearDown();
        SetUp();
        const int16_t plane = unit(0, 60, 20, 20);
        const int16_t a = load(plane, 1)[0];
        if (w == NotInUse) gUnit[plane].inUse = 0;
        if (w == OffMap) removeMapObject(plane);
        if (w == Empty) gUnit[plane].nextPassenger = -1;
        if (w == PassengerBeyond) gUnit[plane].nextPassenger = 5000;
        if (w == PassengerNotInUse) gUnit[a].inUse = 0;
        if (w == Itself) gUnit[plane].nextPassenger = plane; // a broken chain
        const int16_t keptNext = gUnit[plane].nextPassenger;
        const int16_t asked = w == NoIndex ? -1 : w == BeyondUnits ? 1000 : w == Unused ? gUnitCount : plane;
        ScopedScript s; // empty: a draw would fail the test
        EXPECT_FALSE(dropParatrooper(asked, 450));
        EXPECT_EQ(gUnit[plane].nextPassenger, keptNext);
        EXPECT_EQ(gUnit[a].carriedBy, plane);
        EXPECT_EQ(+gUnit[a].ddState, 0);
        EXPECT_EQ(+gUnit[plane].ddState, 0);
        EXPECT_EQ(at(plane), w == OffMap ? std::make_pair(-1, -1) : std::make_pair(20, 20));
        EXPECT_EQ(+gLoc[a].x, -1);
        EXPECT_EQ(count("sound 21"), 0);
    }
}

// A jump hex beyond the map leaves the jumper off the map, still in descent; the landing keeps it
// there.
TEST_F(AirMissionTest, JumpBeyondTheMapEdgeStaysOffTheMap) {
    const int16_t plane = unit(0, 60, 39, 20);
    gLoc[plane].hullDirection = 3; // heading west: the jump hex is east of the last column
    const int16_t a = load(plane, 1)[0];
    gUnit[a].men = 9;
    ScopedScript s;
    s.script.raw({0});
    EXPECT_TRUE(dropParatrooper(plane, 450));
    EXPECT_EQ(at(a), std::make_pair(-1, -1));
    EXPECT_EQ(+gUnit[a].ddState, 1);
    EXPECT_EQ(gUnit[plane].nextPassenger, -1);
    applyLandingCasualties(0);
    EXPECT_EQ(s.script.left(), 0u);
    EXPECT_EQ(at(a), std::make_pair(-1, -1));
    EXPECT_EQ(+gUnit[a].ddState, 1);
    EXPECT_EQ(+gUnit[a].men, 9);
}

// A transport from the east over its drop zone at (20, 20): each jumper lands one hex behind the
// plane, the next drop point lies one to four hexes on, and the plane goes home empty.
TEST_F(AirMissionTest, FullDropEmptiesTheCarrierAlongItsTrack) {
    const int16_t plane = aircraft(60, 10, 20, 20, 2, 2);
    const std::vector<int16_t> chain = load(plane, 3);
    ScopedScript s;
    s.script.raw({79}); // the drop zone is not scattered (80 is not below 70)
    for (int hex = 1; hex <= 18; ++hex)
        s.script.raw({0});            // the abort roll of each hex: 2 is above a damage tally of 0
    s.script.raw({1, 1, 0});          // over (20, 20): picture 2130, the next point 1 hex on
    s.script.raw({0, 2, 0, 1});       // (19, 20): picture 2131, 3 hexes on
    s.script.raw({0, 0, 0, 0, 0, 0}); // (16, 20): picture 2129, 2 hexes on
    s.script.raw({0, 0});             // (15, 20), (14, 20): nobody left to jump
    for (int x = 15; x <= 39; ++x)
        s.script.raw({0}); // back east onto the last column
    flyParachuteDrop(plane);
    EXPECT_EQ(s.script.left(), 0u);

    EXPECT_EQ(at(chain[0]), std::make_pair(21, 20));
    EXPECT_EQ(at(chain[1]), std::make_pair(20, 20));
    EXPECT_EQ(at(chain[2]), std::make_pair(17, 20));
    EXPECT_EQ(+gLoc[chain[0]].frame, 2130);
    EXPECT_EQ(+gLoc[chain[1]].frame, 2131);
    EXPECT_EQ(+gLoc[chain[2]].frame, 2129);
    for (int16_t p : chain) {
        EXPECT_EQ(+gUnit[p].ddState, 1);
        EXPECT_EQ(gUnit[p].carriedBy, -1);
        EXPECT_EQ(gUnit[p].nextPassenger, -1);
        EXPECT_EQ(+gUnit[p].offMap, 0);
    }
    EXPECT_EQ(gUnit[plane].nextPassenger, -1);
    EXPECT_EQ(count("sound 21"), 3);
    EXPECT_TRUE(logHas("on finals for DZ 20:20"));
    EXPECT_TRUE(logHas("returns to base "));
    EXPECT_FALSE(logHas("drop incomplete"));
    EXPECT_EQ(gSteps.back().dir, 0) << "it leaves by its exit direction";
    EXPECT_EQ(+gUnit[plane].lossPoints, 1) << "a plane back from a drop counts as used";
    EXPECT_EQ(at(plane), std::make_pair(-1, -1));
    EXPECT_EQ(+gUnit[plane].offMap, 1);
    EXPECT_EQ(+gUnit[plane].targetX, 0);
    EXPECT_EQ(+gUnit[plane].targetY, 0);
    EXPECT_EQ(+gUnit[plane].order, kOrderNone);
}

// A second passenger that cannot jump ends the drop: the plane says so unless it has taken damage.
TEST_F(AirMissionTest, DropEndsWhenThePassengerCannotJump) {
    struct Case {
        int damage;
        const char* text;
        int tally;
    } cases[] = {{0, "drop incomplete ", 0}, {1, "returns to base ", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        const int16_t plane = aircraft(60, 10, 20, 20, 2, 2);
        gUnit[plane].lossPoints = static_cast<int16_t>(c.damage);
        const std::vector<int16_t> chain = load(plane, 2);
        gUnit[chain[1]].inUse = 0;
        Draws d(0); // a scatter of 0, no abort (2 is above 1), the next point 2 hexes on
        flyParachuteDrop(plane);
        EXPECT_EQ(+gUnit[chain[0]].ddState, 1);
        EXPECT_EQ(at(chain[0]), std::make_pair(21, 20));
        EXPECT_EQ(gUnit[plane].nextPassenger, chain[1]) << "the one left aboard stays linked";
        EXPECT_EQ(gUnit[chain[1]].carriedBy, plane);
        EXPECT_TRUE(logHas(c.text));
        EXPECT_FALSE(logHas("aborts"));
        EXPECT_EQ(+gUnit[plane].lossPoints, c.tally);
        EXPECT_EQ(+gUnit[plane].offMap, 1);
    }
}

// A damaged transport that aborts never reaches its drop zone but spills its passengers on the way.
TEST_F(AirMissionTest, AbortedTransportDropsItsPassengersOnTheWay) {
    const int16_t plane = aircraft(60, 10, 20, 20, 2, 2);
    gUnit[plane].lossPoints = 2;
    const std::vector<int16_t> chain = load(plane, 2);
    Draws d(0); // the abort roll 1 + 1 reaches the tally at once; then 1 in 4 each hex
    flyParachuteDrop(plane);
    EXPECT_TRUE(logHas("aborts "));
    EXPECT_FALSE(logHas("returns to base"));
    EXPECT_EQ(at(chain[0]), std::make_pair(38, 20)) << "behind the first hex flown";
    EXPECT_EQ(at(chain[1]), std::make_pair(37, 20));
    EXPECT_EQ(gUnit[plane].nextPassenger, -1);
    EXPECT_EQ(at(plane), std::make_pair(-1, -1));
    EXPECT_EQ(+gUnit[plane].offMap, 1);
    EXPECT_EQ(+gUnit[plane].status, kStatusReady);
}

// A transport hit to its capacity before its first hex falls 15 a hex from 450 and crashes on the
// 30th hex; passengers jump on the way down.
TEST_F(AirMissionTest, FallingTransportLetsPassengersJumpAndCrashes) {
    statefix::MapBuilder(80, 80);
    const int16_t plane = aircraft(60, 10, 40, 40, 2, 2);
    const std::vector<int16_t> chain = load(plane, 3);
    gHitOnPass = 1;
    Draws d(0);
    d.raw({79});               // no scatter
    d.raw({0, 1, 1});          // hex 1: no jump
    d.raw({1, 0, 1, 1});       // hex 2: one in six jumps
    d.raw({0, 1, 1, 0, 1, 1}); // hexes 3, 4
    d.raw({0, 0, 0});          // hex 5: one in four, losing 1 more altitude
    d.raw({0, 1, 1});          // hex 6
    d.raw({0, 1, 0, 0});       // hex 7: the other one in four
    for (int hex = 8; hex <= 30; ++hex)
        d.raw({0, 1, 1});
    flyParachuteDrop(plane);
    EXPECT_EQ(d.scriptedLeft(), 0u);
    EXPECT_TRUE(logHas("GOING DOWN ***"));
    EXPECT_FALSE(logHas("aborts"));
    ASSERT_EQ(gSteps.size(), 30u);
    const int jumps[] = {2, 5, 7};
    for (int i = 0; i < 3; ++i) {
        const std::pair<int, int> from = hexOfStep(static_cast<size_t>(jumps[i]));
        EXPECT_EQ(at(chain[i]), std::make_pair(from.first + 1, from.second)) << "jumper " << i;
        EXPECT_EQ(+gUnit[chain[i]].ddState, 1);
        EXPECT_EQ(+gUnit[chain[i]].suppression, 1);
    }
    EXPECT_EQ(count("shot 48,40>48,40 1526"), 2) << "the crash on the 30th hex";
    EXPECT_EQ(count("destroy " + std::to_string(plane)), 1);
    EXPECT_EQ(at(plane), std::make_pair(-1, -1));
    EXPECT_EQ(+gUnit[plane].targetX, 0);
    EXPECT_EQ(+gUnit[plane].targetY, 0) << "a transport's target is cleared after a crash too";
    for (int16_t p : chain)
        EXPECT_EQ(count("destroy " + std::to_string(p)), 0);
}

// ---- Landing ----

// The landing risk r: a roll of r - 1 costs a man, a roll of r does not.
TEST_F(AirMissionTest, LandingRiskByVisibilityFamilyAndGround) {
    struct Case {
        int vis;
        uint8_t cls;
        int men;
        uint32_t flags;
        int teeth;       // dragon's-teeth marker value on the hex, -1 none
        int trainedRoll; // -1: the class takes no experience roll
        int risk;
    } cases[] = {
        {30, 96, 9, 0, -1, 99, 5},
        {8, 96, 9, 0, -1, 99, 15},
        {5, 96, 9, 0, -1, 99, 30},
        {30, 1, 9, 0, -1, -1, 20},
        {30, 2, 9, 0, -1, -1, 25},
        {30, 5, 9, 0, -1, -1, 30},
        {30, 13, 9, 0, -1, -1, 40},
        {30, 26, 9, 0, -1, -1, 40},
        {30, 56, 9, 0, -1, -1, 40},
        {30, 45, 9, 0, -1, 99, 20},
        {30, 96, 4, 0, -1, 99, 2},
        {30, 55, 9, 0, -1, -1, 10},
        {30, 96, 9, kTerTrench, -1, 99, 20},
        {30, 96, 9, kTerRough, -1, 99, 30},
        {30, 96, 9, kTerSwamp, -1, 99, 30},
        {30, 96, 9, kTerHedgerow, -1, 99, 10},
        {30, 96, 9, kTerStoneBridge, -1, 99, 25},
        {30, 96, 9, kTerWoodBridge, -1, 99, 55},
        {30, 96, 9, kTerStream, -1, 99, 55},
        {30, 96, 9, kTerImpassable, -1, 99, 75},
        {30, 96, 9, kTerTrees, -1, 99, 75},
        {30, 96, 9, kTerStoneBuilding, -1, 99, 75},
        {30, 96, 9, kTerWoodBuilding, -1, 99, 75},
        {30, 96, 9, kTerSlope, -1, 99, 15},
        {30, 96, 9, 0, 2, 99, 75},
        {30, 96, 9, kTerTrees | kTerStoneBuilding, -1, 99, 85},
        {30, 96, 9, kTerTrees, -1, 34, 56},
        {30, 96, 9, kTerTrees, -1, 35, 75},
    };
    for (const Case& c : cases) {
        for (int hurt = 1; hurt >= 0; --hurt) {
            SCOPED_TRACE(testing::Message() << int(c.cls) << " flags " << c.flags << " vis " << c.vis
                                            << (hurt ? " roll r - 1" : " roll r"));
            TearDown();
            SetUp();
            gScenario.visibility = static_cast<uint8_t>(c.vis);
            block(10, 10).terrainFlags = c.flags;
            if (c.teeth >= 0) {
                placeMapObject(tqz::kLocDragonBase + 4, 10, 10);
                gLoc[tqz::kLocDragonBase + 4].turretDirection = static_cast<int16_t>(c.teeth);
            }
            const int16_t u = unit(0, c.cls, 10, 10);
            gUnit[u].men = static_cast<uint8_t>(c.men);
            gUnit[u].ddState = 1;
            ScopedScript s;
            if (c.trainedRoll >= 0) s.script.raw({c.trainedRoll});
            s.script.raw({c.risk - 1 - hurt}); // the landing roll
            if (hurt) s.script.raw({0});       // one man (or none of a unit under three)
            applyLandingCasualties(0);
            EXPECT_EQ(s.script.left(), 0u);
            EXPECT_EQ(+gUnit[u].men, c.men - hurt);
            EXPECT_EQ(+gUnit[u].ddState, 0);
        }
    }
}

TEST_F(AirMissionTest, LandingCasualtiesOfSmallUnitsAndTheLastManOfSomeClasses) {
    struct Case {
        uint8_t cls;
        int men;
        std::vector<int32_t> draws; // experience roll, landing roll - 1, then the casualty draws
        int menLeft, tally;
        const char* text;
    } cases[] = {
        // risk 75 halved for fewer than five men: 37; a roll of 36 is 1 below it
        {96, 2, {99, 35, 80}, 1, 1, "takes 1 casualties on landing"},
        {96, 2, {99, 35, 79}, 2, 0, "lands "},
        // a roll of 1: 1 or 2 men of one; class 143 may keep its last man
        {143, 1, {99, 0, 0, 0}, 1, 0, "lands "},
        {143, 1, {99, 0, 0, 1}, 0, 1, "takes 1 casualties on landing"},
        {96, 1, {99, 0, 1}, 0, 1, "takes 1 casualties on landing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.cls) << " draws " << c.draws.size() << " " << c.text);
        TearDown();
        SetUp();
        block(10, 10).terrainFlags = kTerTrees;
        const int16_t u = unit(0, c.cls, 10, 10);
        gUnit[u].men = static_cast<uint8_t>(c.men);
        gUnit[u].ddState = 1;
        ScopedScript s;
        for (int32_t v : c.draws)
            s.script.raw({v});
        applyLandingCasualties(0);
        EXPECT_EQ(s.script.left(), 0u);
        EXPECT_EQ(+gUnit[u].men, c.menLeft);
        EXPECT_EQ(+gUnit[u].casualtyTally, c.tally);
        EXPECT_TRUE(logHas(c.text));
        EXPECT_EQ(count("destroy " + std::to_string(u)), c.menLeft == 0 ? 1 : 0);
    }
}

TEST_F(AirMissionTest, LandingOnWaterMinesOrWire) {
    struct Case {
        uint8_t cls;
        bool vehicle;
        int men;
        bool water, mines, wire;
        std::vector<int32_t> draws; // after the experience roll and a landing roll of 100
        bool destroyed, wreck, minefield, crossed;
    } cases[] = {
        {13, true, 1, true, false, false, {}, true, true, false, false},
        {56, true, 2, true, false, false, {}, true, false, false, false},
        {96, false, 9, false, true, false, {52}, false, false, true, false},
        {96, false, 9, false, true, false, {51}, false, false, false, false},
        {96, false, 9, false, false, true, {26}, false, false, false, true},
        {96, false, 9, false, false, true, {25}, false, false, false, false},
        {96, false, 9, false, true, true, {52, 26}, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.cls) << " water " << c.water << " mines " << c.mines
                                        << " wire " << c.wire << " " << c.draws.size());
        TearDown();
        SetUp();
        if (c.water) block(10, 10).terrainFlags = kTerWater;
        if (c.mines) gMine[hexIndex(10, 10)] = 1;
        if (c.wire) gWire[hexIndex(10, 10)] = 1;
        const int16_t u = unit(0, c.cls, 10, 10);
        gUnit[u].men = static_cast<uint8_t>(c.men);
        gUnit[u].isVehicle = c.vehicle ? 1 : 0;
        gUnit[u].ddState = 1;
        ScopedScript s;
        if (!c.water) s.script.raw({99, 99});
        for (int32_t v : c.draws)
            s.script.raw({v});
        applyLandingCasualties(0);
        EXPECT_EQ(s.script.left(), 0u);
        const std::string id = std::to_string(u);
        EXPECT_EQ(count("destroy " + id), c.destroyed ? 1 : 0);
        EXPECT_EQ(count("marker " + id + " 1467"), c.wreck ? 1 : 0);
        EXPECT_EQ(count("mines " + id), c.minefield ? 1 : 0);
        EXPECT_EQ(count("wire " + id), c.crossed ? 1 : 0);
        if (c.water) {
            EXPECT_EQ(+gUnit[u].men, 0);
        }
    }
}

// Jumpers sink twice by a fifth before they land; those on the outermost ring are taken off the map
// and stay in descent.
TEST_F(AirMissionTest, JumpersOnTheOutermostRingLeaveTheMap) {
    struct Case {
        int x, y;
        bool lands;
    } cases[] = {{0, 20, false}, {1, 20, true}, {38, 20, true}, {39, 20, false},
                 {20, 0, false}, {20, 1, true}, {20, 38, true}, {20, 39, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        TearDown();
        SetUp();
        const int16_t u = unit(0, 96, c.x, c.y);
        gUnit[u].ddState = 1;
        gLoc[u].elevation = 100;
        gFlyer = u;  // count its spotting passes
        Draws d(99); // no experience bonus, a landing roll of 100
        applyLandingCasualties(0);
        EXPECT_EQ(gLoc[u].x == -1, !c.lands);
        EXPECT_EQ(+gUnit[u].ddState, c.lands ? 0 : 1);
        EXPECT_EQ(+gUnit[u].airUnit, c.lands ? 0 : 1);
        EXPECT_EQ(+gLoc[u].elevation, c.lands ? 0 : 64);
        EXPECT_EQ(gPasses, c.lands ? 3 : 2) << "two while sinking, one more after landing";
    }
}

// ---- Bombing runs ----

// Where the stick falls: the aim scatters by visibility, era and experience, and the second bomb
// lands one hex on along the heading (west, from an entry in the east).
TEST_F(AirMissionTest, BomberAimScattersAndItsStickWalksOn) {
    struct Case {
        int vis, year, experience;
        std::vector<int32_t> draws;
        int x, y; // the aim; x -1: never reached
    } cases[] = {
        {30, 85, 70, {0, 7, 0, 0, 7}, 37, 23},   // a scatter of up to 7
        {30, 85, 70, {79, 3, 0, 0, 3}, 33, 27},  // 80 is not below 70: up to 3
        {5, 70, 70, {0, 19, 0, 0, 19}, 49, 11},  // poor visibility before 1980: up to 19
        {15, 55, 70, {0, 11, 0, 0, 11}, 41, 19}, // below 20 before 1960: up to 11
        {15, 70, 70, {0, 7, 0, 0, 7}, 37, 23},
        {5, 85, 70, {0, 7, 0, 0, 7}, 37, 23},
        {30, 95, 80, {0, 7, 0, 0, 7, 51, 2, 0, 0, 3}, 32, 27}, // a precise run after 1994
        {30, 95, 80, {0, 7, 0, 0, 7, 50}, 37, 23},
        {30, 95, 74, {0, 7, 0, 0, 7}, 37, 23},
        {30, 94, 80, {0, 7, 0, 0, 7}, 37, 23},
        {5, 70, 70, {0, 0, 0, 19, 0}, -1, -1}, // 30:49 lies beyond the last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.vis << "/" << c.year << "/" << c.experience << " " << c.draws.size());
        TearDown();
        SetUp();
        statefix::MapBuilder(60, 40);
        gScenario.visibility = static_cast<uint8_t>(c.vis);
        gScenario.year = static_cast<uint8_t>(c.year);
        const int16_t b = aircraft(62, 10, 30, 30, 2, 2);
        gUnit[b].experience = static_cast<uint8_t>(c.experience);
        gUnit[b].weaponSlot[0] = addWeapon(1, 1, 1, 11, 1, 20);
        gUnit[b].weaponSlot[2] = addWeapon(2, 1, 2, 11, 1, 20);
        gUnit[b].rounds[0][0] = 1;
        gUnit[b].rounds[2][0] = 1;
        Draws d(0); // no abort
        for (int32_t v : c.draws)
            d.raw({v});
        flyBombingRun(b);
        EXPECT_EQ(d.scriptedLeft(), 0u);
        if (c.x < 0) {
            EXPECT_TRUE(gBombHexes.empty());
        } else {
            const std::vector<std::pair<int, int>> want = {{c.x, c.y}, {c.x - 1, c.y}};
            EXPECT_EQ(gBombHexes, want);
            EXPECT_TRUE(logHas("returns to base "));
        }
        EXPECT_EQ(at(b), std::make_pair(-1, -1));
        EXPECT_EQ(+gUnit[b].offMap, 1);
        EXPECT_EQ(+gUnit[b].offMapUnit, 1);
        EXPECT_EQ(+gUnit[b].lossPoints, 1);
        EXPECT_EQ(+gUnit[b].order, kOrderNone);
    }
}

// A damaged bomber aborts when its tally reaches a roll of 1..4 and drops nothing; one hit to its
// capacity goes down 10 a hex from 500 and crashes on its 50th hex.
TEST_F(AirMissionTest, DamagedBomberAbortsOrGoesDown) {
    struct Case {
        int damage, hitOnPass;
        int32_t after; // every draw of the run
        int bombs;
        const char* text;
        bool crash;
    } cases[] = {
        {1, 0, 0, 0, "aborts ", false},
        {1, 0, 1, 2, "returns to base ", false},
        {0, 1, 1, 0, "GOING DOWN ***", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        statefix::MapBuilder(80, 80);
        const int16_t b = aircraft(62, 10, 40, 40, 2, 2);
        gUnit[b].lossPoints = static_cast<int16_t>(c.damage);
        gUnit[b].weaponSlot[0] = addWeapon(1, 1, 1, 11, 1, 20);
        gUnit[b].rounds[0][0] = 2;
        gUnit[b].cost = 300;
        gHitOnPass = c.hitOnPass;
        Draws d(c.after); // raw 1: the aim does not move (1 - 1)
        flyBombingRun(b);
        EXPECT_EQ(static_cast<int>(gBombHexes.size()), c.bombs);
        EXPECT_TRUE(logHas(c.text));
        EXPECT_EQ(count("shot 28,40>28,40 1526"), c.crash ? 2 : 0);
        EXPECT_EQ(count("destroy " + std::to_string(b)), c.crash ? 1 : 0);
        EXPECT_EQ(at(b), std::make_pair(-1, -1));
        // A bomber always ends with the off-map flags, its target and order cleared, a crash too.
        EXPECT_EQ(+gUnit[b].offMap, 1);
        EXPECT_EQ(+gUnit[b].offMapUnit, 1);
        EXPECT_EQ(+gUnit[b].targetX, 0);
        EXPECT_EQ(+gUnit[b].order, kOrderNone);
        EXPECT_EQ(+gUnit[b].status, c.crash ? kStatusDestroyed : kStatusReady);
        if (c.crash) {
            EXPECT_EQ(+gUnit[b].lossPoints, 300);
        }
    }
}

TEST_F(AirMissionTest, BombsFallThroughTheFireRoutineWithAmmunitionCounted) {
    const int16_t b = unit(0, 62, 20, 20);
    gUnit[b].weaponSlot[1] = addWeapon(1, 1, 1, 11, 1, 20);
    gAmmoUseSuspended = 1;
    gPref[PREF_AMMO] = 0;
    gRec.fire = [](int16_t u, int16_t) -> int16_t {
        note("during " + std::to_string(gUnit[u].order) + " " + std::to_string(gUnit[u].targetX) + ":" +
             std::to_string(gUnit[u].targetY) + " suspended " + std::to_string(gAmmoUseSuspended) + " ammo " +
             std::to_string(gPref[PREF_AMMO]));
        return 0;
    };
    EXPECT_FALSE(dropBombsOnHex(b, 12, 14)) << "no rounds";
    gUnit[b].rounds[1][0] = 3;
    EXPECT_TRUE(dropBombsOnHex(b, 12, 14));
    EXPECT_EQ(count("during 1001 12:14 suspended 0 ammo 1"), 1);
    EXPECT_EQ(count("fire "), 1);
    EXPECT_EQ(+gUnit[b].order, kOrderNone);
    EXPECT_EQ(+gAmmoUseSuspended, 1);
    EXPECT_EQ(gPref[PREF_AMMO], 0);
}

// ---- Spotter legs ----

TEST_F(AirMissionTest, SpotterLegsAndSpottingIntervalFollowItsSpeed) {
    struct Case {
        int speed, every, shortLeg, longLeg;
    } cases[] = {{10, 2, 4, 7}, {20, 2, 4, 7}, {21, 3, 8, 11}, {89, 3, 8, 11}, {90, 4, 12, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        TearDown();
        SetUp();
        statefix::MapBuilder(80, 80);
        const int16_t u = aircraft(50, c.speed, 40, 40, 2, 2);
        ScopedScript s;
        s.script.raw({0, 0, 0, 0}); // the aim is the target hex
        flySpotterPlane(u);
        EXPECT_EQ(s.script.left(), 0u);
        const std::vector<int> r = runs();
        ASSERT_EQ(r.size(), 15u);
        EXPECT_EQ(r[0], 38) << "the approach from column 78";
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(r[i], c.shortLeg) << "short leg " << i;
        for (int i = 7; i <= 13; ++i)
            EXPECT_EQ(r[i], c.longLeg) << "long leg " << i - 6;
        for (int i = 0; i < r[0] - 1; ++i)
            EXPECT_EQ(gSteps[i].spotted, (i + 1) % c.every == 0) << "hex " << i + 1;
        EXPECT_TRUE(logHas("completes spotting run"));
        EXPECT_EQ(+gUnit[u].offMap, 1);
        EXPECT_EQ(+gUnit[u].status, kStatusReady);
    }
}

// A spotter hit to its capacity on its first pass (hex 3) turns for home and crashes on its 12th hex
// at capacity, unless its way home leaves the map first.
TEST_F(AirMissionTest, HitSpotterTurnsHomeAndCrashesUnlessItGetsOut) {
    struct Case {
        int exit; // 6: west, the long way; 2: east, four hexes to the edge
        bool crash;
    } cases[] = {{6, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit);
        TearDown();
        SetUp();
        statefix::MapBuilder(80, 80);
        const int16_t u = aircraft(50, 30, 40, 40, 2, c.exit);
        gUnit[u].cost = 80;
        gHitOnPass = 1;
        Draws d(0);
        flySpotterPlane(u);
        EXPECT_TRUE(logHas("GOING DOWN ***"));
        EXPECT_TRUE(logHas("returns to base"));
        EXPECT_FALSE(logHas("completes spotting run"));
        ASSERT_GE(gSteps.size(), 4u);
        EXPECT_EQ(gSteps[3].dir, c.crash ? 3 : 0) << "homeward from the hex it was hit on";
        EXPECT_EQ(count("destroy " + std::to_string(u)), c.crash ? 1 : 0);
        EXPECT_EQ(+gUnit[u].status, kStatusDestroyed);
        EXPECT_EQ(at(u), std::make_pair(-1, -1));
        if (c.crash) {
            EXPECT_EQ(gSteps.size(), 14u);
            EXPECT_EQ(count("shot 64,40>64,40 1526"), 2);
        } else {
            EXPECT_EQ(gSteps.size(), 7u);
        }
    }
}

// Only the side's spotter planes on a bombard order whose delay has run below 6 fly; each flies with
// the air-delivery flag set and comes back with its order cleared.
TEST_F(AirMissionTest, SpotterFlightsAtTheStartOfTheSidesTurn) {
    struct Case {
        int side;
        uint8_t cls;
        int16_t order;
        int delay;
        bool flies;
    } cases[] = {{0, 50, kOrderBombard, 5, true},  {0, 50, kOrderBombard, 0, true},
                 {0, 50, kOrderBombard, 6, false}, {1, 50, kOrderBombard, 0, false},
                 {0, 60, kOrderBombard, 0, false}, {0, 50, kOrderAreaFire, 0, false}};
    static int flagInFlight;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << "/" << int(c.cls) << "/" << c.order << "/" << c.delay);
        TearDown();
        SetUp();
        const int16_t u = aircraft(c.cls, 30, 20, 20, 2, 2);
        gUnit[u].side = static_cast<uint8_t>(c.side);
        gUnit[u].order = c.order;
        gUnit[u].missionState = static_cast<uint8_t>(c.delay);
        flagInFlight = -1;
        gIndirectHooks.keepHexInsideView = [](int16_t, int16_t) { flagInFlight = gAirDeliveryActive; };
        runSpotterPlaneFlights(0);
        EXPECT_EQ(logHas("performing spotting run"), c.flies);
        EXPECT_EQ(flagInFlight, c.flies ? 1 : -1);
        EXPECT_EQ(+gAirDeliveryActive, 0);
        EXPECT_EQ(gUnit[u].order, c.flies ? int16_t{kOrderNone} : c.order);
        if (c.flies) {
            EXPECT_EQ(+gUnit[u].missionState, 0);
            EXPECT_EQ(+gUnit[u].offMap, 1);
        }
    }
}

} // namespace

// A bomber shot down in its run: destruction marks its target hex (255, 255) and the run's end then
// clears the column alone, so the record holds (0, 255), which a saved game must load again.
TEST_F(AirMissionTest, BomberShotDownInItsRunLeavesARecordThatLoads) {
    statefix::MapBuilder(80, 80);
    const int16_t b = aircraft(62, 10, 40, 40, 2, 2);
    gUnit[b].weaponSlot[0] = addWeapon(1, 1, 1, 11, 1, 20);
    gUnit[b].rounds[0][0] = 2;
    gUnit[b].cost = 300;
    gIndirectRules.destroyUnit = destroyUnit;
    gHitOnPass = 1;
    Draws d(1);
    flyBombingRun(b);
    EXPECT_TRUE(logHas("GOING DOWN ***"));
    EXPECT_EQ(+gUnit[b].status, kStatusDestroyed);
    EXPECT_EQ(+gUnit[b].targetX, 0);
    EXPECT_EQ(+gUnit[b].targetY, 255);
    std::string why;
    EXPECT_TRUE(validUnitRecord(gUnit[b], &why)) << why;
}
