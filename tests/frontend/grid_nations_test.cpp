// Every nation of the nation grid on the default data: the purchase screen of a battle at the start,
// in the middle and at the end of the nation's window lists at least one formation to buy, so no
// choice a player can make meets an empty purchase screen.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "frontend/nation_dates.h"
#include "frontend/nation_picker.h"
#include "frontend/purchase.h"
#include "frontend/purchase_screen.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "tests/support/paths.h"
#include "tests/support/rules/battle_fixtures.h"

namespace {

bool oobInstalled(int nation) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "game data/oobs/obat%.3d.obf", nation);
    return std::filesystem::exists(std::filesystem::path(testGameDir()) / rel);
}

int monthIndex(int month, int year) {
    return year * 12 + month - 1;
}

class GridNations : public battlefix::DefaultDataBattle {};

TEST_F(GridNations, EachNationsPurchaseScreenOffersAFormationThroughItsWindow) {
    std::set<int> seen;
    for (int id = 2; id <= 93; ++id) {
        const int16_t nation = pickerNationOfButton(id);
        ASSERT_GT(nation, 0) << "button " << id;
        EXPECT_TRUE(seen.insert(nation).second) << "nation " << nation << " twice on the grid";
        SCOPED_TRACE("nation " + std::to_string(nation));
        ASSERT_TRUE(oobInstalled(nation)) << "no order-of-battle file";
        int16_t fm = 0, fy = 0, tm = 0, ty = 0;
        getNationDateRange(nation, fm, fy, tm, ty);
        const int first = monthIndex(fm, fy), last = monthIndex(tm, ty);
        ASSERT_LE(first, last);
        for (int at : {first, (first + last) / 2, last}) {
            gScenario.month = uint8_t(at % 12 + 1);
            gScenario.year = uint8_t(at / 12);
            SCOPED_TRACE(std::to_string(gScenario.month) + "/" + std::to_string(1900 + gScenario.year));
            gScenario.nation[0] = gHomeNation[0] = uint8_t(nation);
            gScenario.mission[0] = 1;
            gAirControl[0] = 1;
            ASSERT_NE(loadNationOob(nation), nullptr);
            buildTypeAvailability(0);
            size_t rows = 0;
            for (int16_t category = 1; category <= 4; ++category)
                rows += listedFormations(0, category).size();
            EXPECT_GT(rows, 0u);
        }
    }
    EXPECT_EQ(seen.size(), 92u);
}

} // namespace
