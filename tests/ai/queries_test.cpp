// The enemy and objective queries the computer player shares with the panels and the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "ai/queries.h"
#include "rules/hit.h"
#include "rules/hooks_indirect.h"
#include "state/helpers.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

namespace {
class Queries : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        MapBuilder(100, 60);
        for (int i = 0; i < 21; ++i)
            gScenario.objectiveOwner[i] = 222;
    }
    static int16_t unitAt(int16_t side, uint8_t cls, int16_t x, int16_t y) {
        const int16_t u = makeUnit(side, cls, x, y);
        gLoc[u].owner = static_cast<uint8_t>(side);
        return u;
    }
    static void objective(int i, int x, int y, int value, int owner) {
        gScenario.objectiveX[i] = static_cast<uint8_t>(x);
        gScenario.objectiveY[i] = static_cast<uint8_t>(y);
        gScenario.objectiveValue[i] = static_cast<uint8_t>(value);
        gScenario.objectiveOwner[i] = static_cast<uint8_t>(owner);
    }
    static void sees(int16_t a, int16_t b) { gLosList[a * tqz::kMaxUnits + b] = 1; }
};

TEST_F(Queries, SeenEnemiesCountOnlyWhatTheUnitSees) {
    const int16_t me = unitAt(0, 1, 10, 10);
    const int16_t far = unitAt(1, 1, 20, 10);
    const int16_t nearHidden = unitAt(1, 1, 12, 10);
    const int16_t near = unitAt(1, 1, 14, 10);
    const int16_t routed = unitAt(1, 1, 13, 10);
    gUnit[routed].status = kStatusAbandoned;
    gLoc[nearHidden].hidden = 1;

    gNearestSeenEnemy = 77;
    EXPECT_EQ(countSeenEnemies(me), 0);
    EXPECT_EQ(gNearestSeenEnemy, 77); // nothing seen: left as it was

    sees(me, far);
    sees(me, near);
    sees(me, routed); // abandoned: not counted
    EXPECT_EQ(countSeenEnemies(me), 2);
    EXPECT_EQ(gNearestSeenEnemy, near);

    // The range query knows every enemy, seen or hidden.
    EXPECT_EQ(nearestEnemyRange(me), 2);
    EXPECT_EQ(gNearestSeenEnemy, -1);
}

// The count and the nearest seen enemy read the row eight units at a time; they must still be the
// plain walk's over every unit: rows from empty to full, marks of any value, marks past the unit
// count, counts that are no multiple of eight, carried and off-map units.
TEST_F(Queries, SeenEnemiesAreThePlainWalksWhateverTheRowsGaps) {
    std::mt19937 rng(4848);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int layout = 0; layout < 300; ++layout) {
        resetGameState();
        MapBuilder(100, 60);
        const int count = pick(1, 90);
        std::vector<int16_t> units;
        for (int i = 0; i < count; ++i) {
            const bool away = pick(0, 9) == 0;
            const int16_t u =
                unitAt(static_cast<int16_t>(pick(0, 1)), 1, static_cast<int16_t>(away ? -1 : pick(0, 99)),
                       static_cast<int16_t>(away ? -1 : pick(0, 59)));
            gUnit[u].status = static_cast<uint8_t>(pick(0, 6));
            gUnit[u].offMap = static_cast<uint8_t>(pick(0, 7) == 0);
            units.push_back(u);
        }
        for (const int16_t u : units)
            if (pick(0, 5) == 0) gUnit[u].carriedBy = units[static_cast<size_t>(pick(0, count - 1))];
        const int16_t me = units[static_cast<size_t>(pick(0, count - 1))];
        const int density = pick(0, 4);
        uint8_t* const row = &gLosList[me * tqz::kMaxUnits];
        for (int b = 0; b < count + 8; ++b)
            row[b] = static_cast<uint8_t>(pick(0, 4) < density ? pick(1, 255) : 0);
        int16_t want = 0, nearest = -1, nearestRange = 0;
        for (int16_t b = 0; b < count; ++b) {
            const UnitRec& t = gUnit[b];
            if (!row[b] || t.offMap || t.status > kStatusRouted || t.side == gLoc[me].owner) continue;
            ++want;
            const int16_t r = rangeBetweenUnits(me, b);
            if (nearest < 0 || r < nearestRange) {
                nearest = b;
                nearestRange = r;
            }
        }
        gNearestSeenEnemy = 777;
        ASSERT_EQ(countSeenEnemies(me), want) << "layout " << layout;
        ASSERT_EQ(gNearestSeenEnemy, nearest < 0 ? 777 : nearest) << "layout " << layout;
    }
}

TEST_F(Queries, NearestEnemyRangeWithoutFitEnemy) {
    const int16_t me = unitAt(0, 1, 10, 10);
    const int16_t retreating = unitAt(1, 1, 12, 10);
    gUnit[retreating].status = kStatusRetreating;
    // A fighter-bomber over the map on its strike: not off the map, but an off-map unit.
    const int16_t striking = unitAt(1, 44, 13, 10);
    gUnit[striking].offMap = 0;
    gUnit[striking].offMapUnit = 1;
    // A reinforcement still to come stands nowhere yet (its hex is -1, -1, next to the corner).
    const int16_t waiting = unitAt(1, 1, -1, -1);
    gUnit[waiting].offMap = 1;
    gUnit[waiting].reinforceTurn = 3;
    const int16_t corner = unitAt(0, 1, 0, 1);
    EXPECT_EQ(nearestEnemyRange(me), 999);
    EXPECT_EQ(nearestEnemyRange(corner), 999);
    EXPECT_EQ(nearestVisibleEnemyRange(me), 999u);
    EXPECT_EQ(gNearestSeenEnemy, -1);

    // The off-map flag alone does not keep a unit out: the range counts what stands on the map.
    const int16_t onMap = unitAt(1, 1, 14, 10);
    gUnit[onMap].offMap = 1;
    EXPECT_EQ(nearestEnemyRange(me), 4);
}

// The nearest range skips enemies by their hex distance; it must still give the least
// rangeBetweenUnits over every fit enemy, carried units, units off the map (two of them measure 100)
// and hidden ones included.
TEST_F(Queries, NearestEnemyRangeIsTheLeastRangeOverFitEnemies) {
    std::mt19937 rng(48);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int layout = 0; layout < 60; ++layout) {
        resetGameState();
        MapBuilder(100, 60);
        std::vector<int16_t> units;
        for (int i = 0; i < 40; ++i) {
            const bool away = pick(0, 9) == 0;
            const int16_t u =
                unitAt(static_cast<int16_t>(pick(0, 1)), 1, static_cast<int16_t>(away ? -1 : pick(0, 99)),
                       static_cast<int16_t>(away ? -1 : pick(0, 59)));
            gUnit[u].status = static_cast<uint8_t>(pick(0, 5) == 0 ? kStatusRetreating : kStatusReady);
            gLoc[u].hidden = static_cast<uint8_t>(pick(0, 2) == 0);
            units.push_back(u);
        }
        for (const int16_t u : units)
            if (pick(0, 5) == 0) gUnit[u].carriedBy = units[static_cast<size_t>(pick(0, 39))];
        // Asked twice: the second time after many units, the nearest among them, have gone, moved,
        // changed sides, hidden or fallen back.
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                for (const int16_t b : units) {
                    if (pick(0, 2) != 0) continue;
                    switch (pick(0, 5)) {
                    case 0:
                        gUnit[b].inUse = 0;
                        break;
                    case 1:
                        gUnit[b].side = static_cast<uint8_t>(1 - gUnit[b].side);
                        break;
                    case 2:
                        gLoc[b].hidden = static_cast<uint8_t>(!gLoc[b].hidden);
                        break;
                    case 3:
                        gUnit[b].status = kStatusRetreating;
                        break;
                    case 4:
                        gUnit[b].offMapUnit = 1;
                        break;
                    default:
                        gLoc[b].x = static_cast<int16_t>(pick(0, 99));
                        gLoc[b].y = static_cast<int16_t>(pick(0, 59));
                        break;
                    }
                }
            for (const int16_t u : units) {
                for (const bool hiddenToo : {true, false}) {
                    int16_t want = 999;
                    for (const int16_t b : units) {
                        const UnitRec& t = gUnit[b];
                        if (!t.inUse || t.side == gLoc[u].owner || t.offMapUnit || t.reinforceTurn != 0 ||
                            t.status > kStatusPinned || (!hiddenToo && gLoc[b].hidden))
                            continue;
                        want = std::min(want, rangeBetweenUnits(u, b));
                    }
                    const int16_t got =
                        hiddenToo ? nearestEnemyRange(u) : static_cast<int16_t>(nearestVisibleEnemyRange(u));
                    ASSERT_EQ(got, want) << "layout " << layout << " round " << round << " unit " << u;
                    // The one-walk pair gives the same two ranges.
                    int16_t near = 0;
                    uint16_t visible = 0;
                    nearestEnemyRanges(u, near, visible);
                    ASSERT_EQ(hiddenToo ? near : static_cast<int16_t>(visible), want)
                        << "pair, layout " << layout << " round " << round << " unit " << u;
                }
            }
        }
    }
}

// The score of the units near a unit (3 within 1 hex, 2 within 3, 1 within 6), for the observer's
// own side (mode 1: Pinned or better) or the enemy (mode 0: Ready or Pinned), families above 2 on
// the map only: the same as the rule read unit by unit, carried and off-map units included; both
// scores at once are the two single ones.
// Within a NearUnitsBatch (the target searches) the answers come from one list for the whole
// loop, over observers of both sides; on taller maps most units lie beyond the rows that count.
TEST_F(Queries, NearUnitsScoreIsTheRangeRuleOverEveryUnit) {
    std::mt19937 rng(49);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int layout = 0; layout < 80; ++layout) {
        resetGameState();
        const int rows = layout % 4 == 3 ? 40 : 12;
        MapBuilder(20, static_cast<int16_t>(rows));
        std::optional<NearUnitsBatch> batch;
        if (layout % 2 == 1) batch.emplace();
        std::vector<int16_t> units;
        for (int i = 0; i < 30; ++i) {
            const bool away = pick(0, 9) == 0;
            const int16_t u = unitAt(static_cast<int16_t>(pick(0, 1)), static_cast<uint8_t>(pick(0, 255)),
                                     static_cast<int16_t>(away ? -1 : pick(0, 19)),
                                     static_cast<int16_t>(away ? -1 : pick(0, rows - 1)));
            gUnit[u].status = static_cast<uint8_t>(pick(0, 5));
            units.push_back(u);
        }
        for (const int16_t u : units)
            if (pick(0, 5) == 0) gUnit[u].carriedBy = units[static_cast<size_t>(pick(0, 29))];
        for (const int16_t observer : units)
            for (const int16_t u : units) {
                int16_t wanted[2] = {0, 0};
                for (const uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
                    int16_t& want = wanted[mode];
                    for (int16_t j = 0; j < gUnitCount; ++j) {
                        const UnitRec& v = gUnit[j];
                        if (!v.inUse || v.unitClass == 0 || gClassFamily[v.unitClass] <= 2) continue;
                        const bool own = gLoc[j].owner == gLoc[observer].owner;
                        if (mode == 1 ? (!own || v.status > 3) : (own || v.status >= 2)) continue;
                        if (gLoc[j].x < 0) continue;
                        const int16_t r = rangeBetweenUnits(u, j);
                        want = static_cast<int16_t>(want + (r <= 1 ? 3 : r <= 3 ? 2 : r <= 6 ? 1 : 0));
                    }
                    ASSERT_EQ(gIndirectHooks.scoreUnitsNearUnit(observer, u, mode), want)
                        << "layout " << layout << " observer " << observer << " unit " << u << " mode "
                        << int{mode};
                }
                // Both at once, as the computer's target scores ask.
                int16_t own = -1, foes = -1;
                gIndirectHooks.scoreOwnAndFoesNearUnit(observer, u, &own, &foes);
                ASSERT_EQ(own, wanted[1])
                    << "both, layout " << layout << " observer " << observer << " unit " << u;
                ASSERT_EQ(foes, wanted[0])
                    << "both, layout " << layout << " observer " << observer << " unit " << u;
            }
    }
}

// A list kept past a change of what it holds answers for the old layout: the check of the battle
// test (every batched answer against the full walk) counts such an answer.
TEST_F(Queries, NearUnitsListKeptPastAMoveIsCaughtByTheCheck) {
    MapBuilder(20, 20);
    uint8_t cls = 1;
    while (gClassFamily[cls] <= 2)
        ++cls;
    const int16_t observer = unitAt(0, cls, 2, 2);
    const int16_t foe = unitAt(1, cls, 3, 2);
    gNearBatchCheck.on = true;
    gNearBatchCheck.misses = 0;
    int16_t own = 0, foes = 0;
    {
        const NearUnitsBatch batch;
        gIndirectHooks.scoreOwnAndFoesNearUnit(observer, observer, &own, &foes);
        EXPECT_EQ(own, 3);
        EXPECT_EQ(foes, 3);
        EXPECT_EQ(gNearBatchCheck.misses, 0);
        gLoc[foe].y = 15; // not allowed within a batch
        gIndirectHooks.scoreOwnAndFoesNearUnit(observer, observer, &own, &foes);
        EXPECT_EQ(foes, 3) << "the list still holds the old hex";
        EXPECT_EQ(gNearBatchCheck.misses, 1);
    }
    // Past the batch, and in a new one, the answer is the new layout's.
    gIndirectHooks.scoreOwnAndFoesNearUnit(observer, observer, &own, &foes);
    EXPECT_EQ(foes, 0);
    const NearUnitsBatch batch;
    EXPECT_EQ(gIndirectHooks.scoreUnitsNearUnit(observer, observer, 0), 0);
    EXPECT_EQ(gIndirectHooks.scoreUnitsNearUnit(foe, observer, 0), 3) << "the other side's list";
    EXPECT_EQ(gNearBatchCheck.misses, 1);
    gNearBatchCheck.on = false;
}

// The count skips unseen units a word of the sight row at a time; it must still count every seen
// enemy still fighting and name the nearest first one, whatever the number of units (not only
// whole words) and whatever stands in the row past the last unit.
TEST_F(Queries, SeenEnemiesAreEveryUnitTheRowMarks) {
    std::mt19937 rng(4848);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int layout = 0; layout < 80; ++layout) {
        resetGameState();
        MapBuilder(100, 60);
        std::vector<int16_t> units;
        const int count = pick(1, 70);
        for (int i = 0; i < count; ++i) {
            const bool away = pick(0, 9) == 0;
            const int16_t u =
                unitAt(static_cast<int16_t>(pick(0, 1)), 1, static_cast<int16_t>(away ? -1 : pick(0, 99)),
                       static_cast<int16_t>(away ? -1 : pick(0, 59)));
            gUnit[u].offMap = static_cast<uint8_t>(away && pick(0, 1) == 0);
            gUnit[u].status =
                static_cast<uint8_t>(pick(0, 4) == 0 ? kStatusAbandoned : pick(0, kStatusRouted));
            units.push_back(u);
        }
        for (const int16_t u : units)
            if (pick(0, 5) == 0) gUnit[u].carriedBy = units[static_cast<size_t>(pick(0, count - 1))];
        const int dense = pick(0, 3); // rows from nearly empty to about half full
        for (const int16_t u : units) {
            for (const int16_t b : units)
                if (pick(0, 15) < dense * 2)
                    gLosList[u * tqz::kMaxUnits + b] = static_cast<uint8_t>(pick(1, 3));
            // Marks past the last unit are not units of this battle.
            for (int b = gUnitCount; b < gUnitCount + 9 && b < tqz::kMaxUnits; ++b)
                gLosList[u * tqz::kMaxUnits + b] = 1;
        }
        for (const int16_t u : units) {
            int16_t want = 0, wantNearest = 77, bestRange = 0;
            for (int16_t b = 0; b < gUnitCount; ++b) {
                const UnitRec& t = gUnit[b];
                if (!gLosList[u * tqz::kMaxUnits + b] || t.offMap || t.status > kStatusRouted ||
                    t.side == gLoc[u].owner)
                    continue;
                ++want;
                const int16_t r = rangeBetweenUnits(u, b);
                if (wantNearest == 77 || r < bestRange) {
                    wantNearest = b;
                    bestRange = r;
                }
            }
            gNearestSeenEnemy = 77;
            ASSERT_EQ(countSeenEnemies(u), want) << "layout " << layout << " unit " << u;
            ASSERT_EQ(gNearestSeenEnemy, wantNearest) << "layout " << layout << " unit " << u;
        }
    }
}

TEST_F(Queries, NoObjectiveWhenAllHeldOrTooSmall) {
    const int16_t me = unitAt(0, 1, 10, 10);
    gScenario.mission[0] = 3;    // defending: the candidate is taken at once
    objective(0, 30, 10, 50, 0); // held by the unit's side
    objective(1, 40, 10, 19, 1); // worth too little
    EXPECT_EQ(nearestObjective(me), kNoObjectiveNow);
    objective(2, 50, 10, 20, 2);
    objective(3, 20, 10, 20, 1);
    EXPECT_EQ(nearestObjective(me), 3);
}

TEST_F(Queries, AttackersWaitTheOpeningTurnsOut) {
    const int16_t me = unitAt(0, 1, 10, 10);
    objective(0, 30, 10, 50, 1);
    gScenario.mission[0] = 0;
    struct Case {
        int turn;
        int32_t draw; // rb(4)
        int16_t want;
    } cases[] = {{6, 1, kNoObjectiveNow}, {7, 1, 0}, {8, 3, kNoObjectiveNow}, {9, 3, 0}};
    for (const Case& c : cases) {
        gScenario.currentTurn = static_cast<uint8_t>(c.turn);
        ScopedScript s;
        s.script.raw({c.draw});
        EXPECT_EQ(nearestObjective(me), c.want) << "turn " << c.turn;
        EXPECT_EQ(s.script.left(), 0u);
    }
}

TEST_F(Queries, AdvanceHexHoldsUntilItsTurnOrColumn) {
    const int16_t me = unitAt(0, 1, 10, 10);
    objective(0, 40, 10, 50, 1); // 30 hexes away
    gScenario.mission[0] = 2;
    UnitRec& u = gUnit[me];
    u.advanceX = 50;
    u.advanceY = 10;
    u.advanceUntil = 5;
    gScenario.currentTurn = 3;
    EXPECT_EQ(nearestObjective(me), kNoObjectiveNow);
    EXPECT_EQ(u.advanceX, 50);
    gScenario.currentTurn = 5;
    EXPECT_EQ(nearestObjective(me), 0);
    EXPECT_EQ(u.advanceX, 0);
    EXPECT_EQ(u.advanceUntil, 0);

    // Past the advance column on a 160-column map (edge 0: column 96 of 100 is 153 here).
    gMaxX = 160;
    u.advanceX = 155;
    u.advanceY = 10;
    u.advanceUntil = 9;
    gScenario.currentTurn = 2;
    placeMapObject(me, 153, 10);
    EXPECT_EQ(nearestObjective(me), 0);
    EXPECT_EQ(u.advanceX, 0);
}

TEST_F(Queries, HelicopterAdvanceHexWandersWithinTheMap) {
    const int16_t heli = unitAt(0, 203, 1, 10); // short of every advance column below
    objective(0, 12, 10, 50, 1);
    UnitRec& u = gUnit[heli];
    struct Case {
        int x, y;
        int32_t d[4]; // x: rb(4) - rb(4), then y likewise
        int wantX, wantY;
    } cases[] = {
        {50, 30, {3, 0, 0, 2}, 53, 28},
        {3, 7, {0, 3, 0, 3}, 2, 6},     // held to column 2 and row 6
        {97, 52, {3, 0, 3, 0}, 98, 53}, // held to column W-2 and row H-7
    };
    for (const Case& c : cases) {
        u.advanceX = static_cast<uint8_t>(c.x);
        u.advanceY = static_cast<uint8_t>(c.y);
        u.advanceUntil = 20;
        ScopedScript s;
        s.script.raw({c.d[0], c.d[1], c.d[2], c.d[3]});
        EXPECT_EQ(nearestObjective(heli), kFlyToAdvanceHex);
        EXPECT_EQ(u.advanceX, c.wantX);
        EXPECT_EQ(u.advanceY, c.wantY);
    }
}
} // namespace
