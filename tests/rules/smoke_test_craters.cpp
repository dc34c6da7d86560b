// Which terrain-damage object a crater takes: the first of them that stands on the hex or is off the
// map (x below 0), in index order, among every object up to the last one.
#include <vector>

#include <gtest/gtest.h>

#include "rules/terrain_damage.h"
#include "tests/rules/indirect_fixture.h"

using namespace indfix;
using statefix::block;
using statefix::ScopedScript;

namespace {

class CraterObjectTest : public IndirectTest {};

constexpr int kFirst = tqz::kLocOtherBase, kLast = tqz::kMaxLoc - 1;

TEST_F(CraterObjectTest, TheFirstObjectOnTheHexOrOffTheMapIsTaken) {
    struct Place {
        int k; // object index
        int16_t x, y;
    };
    struct Case {
        const char* what;
        std::vector<Place> places; // over every object standing on 20,20
        int taken;                 // -1: none
        bool fresh;                // a new crater (drawn) rather than one grown
    };
    const Case cases[] = {
        {"one on the hex", {{kFirst + 5, 10, 10}}, kFirst + 5, false},
        {"a free one before it", {{kFirst + 3, -1, -1}, {kFirst + 5, 10, 10}}, kFirst + 3, true},
        // Only x decides freedom; a neighbour in one coordinate is not the hex.
        {"y below 0, x below 0",
         {{kFirst, 11, 10}, {kFirst + 1, 10, 11}, {kFirst + 2, 10, -1}, {kFirst + 4, -3, 10}},
         kFirst + 4,
         true},
        {"only the last free", {{kLast, -1, -1}}, kLast, true},
        {"one near the end on the hex", {{kLast - 8, 10, 10}, {kLast, -1, -1}}, kLast - 8, false},
        {"every object in use", {}, -1, false},
    };
    for (const Case& c : cases) {
        for (int k = kFirst; k <= kLast; ++k) {
            gLoc[k].x = gLoc[k].y = 20;
            gLoc[k].turretDirection = 3; // a crater of the big open kind,
            gLoc[k].owner = 1;           // at level 1
        }
        for (const Place& p : c.places) {
            gLoc[p.k].x = p.x;
            gLoc[p.k].y = p.y;
        }
        const std::vector<LocRec> before(gLoc + kFirst, gLoc + kLast + 1);
        block(10, 10).terrainFlags = 0;
        ScopedScript s;
        if (c.fresh) s.script.raw({1, 0}); // kind 3, level 0 stays 0
        damageTerrain(10, 10, 50);
        EXPECT_TRUE(block(10, 10).terrainFlags & kTerHole) << c.what;
        EXPECT_EQ(s.script.left(), 0u) << c.what;
        for (int k = kFirst; k <= kLast; ++k) {
            const LocRec& was = before[static_cast<size_t>(k - kFirst)];
            if (k != c.taken) {
                ASSERT_TRUE(gLoc[k].x == was.x && gLoc[k].y == was.y && gLoc[k].owner == was.owner)
                    << c.what << ": object " << k << " moved";
                continue;
            }
            EXPECT_EQ(gLoc[k].x, 10) << c.what;
            EXPECT_EQ(gLoc[k].y, 10) << c.what;
            EXPECT_EQ(gLoc[k].turretDirection, 3) << c.what;
            EXPECT_EQ(gLoc[k].owner, c.fresh ? 1 : 2) << c.what; // level 0 stored as 1; 1 grows to 2
        }
    }
}

} // namespace
