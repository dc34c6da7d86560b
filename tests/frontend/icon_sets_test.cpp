// Each side's infantry icon set from the two nations and the season, and the nations' own sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/nations.h"
#include "rules/unit_icons.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class IconSets : public statefix::StateTest {};

// The sets by nation name; "West Germany" names both 0 and 44, and 93..99 have no name of their own.
TEST_F(IconSets, EveryNationWearsItsSet) {
    // The position in the outer list is the set number. Nations are given by short name and looked
    // up below, so the table does not depend on their numbers.
    const std::vector<std::vector<std::string>> bySet = {
        {"West Germany", "Gulf States", "Spain",     "Italy",    "Denmark", "Argentina",
         "Algeria",      "Switzerland", "Albania",   "Croatia",  "Nigeria", "Chad",
         "Finland",      "Chechnya",    "Viet Cong", "Zimbabwe", "Ukraine", "El Salvador",
         "Peru",         "Rhodesia",    "Uganda",    "Uruguay",  "Paraguay"},
        {"Poland",  "Israel",    "France",       "GB",           "U.S.Army",  "U.S.M.C.",    "Australia",
         "India",   "S.Korea",   "Taiwan",       "S.Vietnam",    "Belgium",   "Netherlands", "Norway",
         "Canada",  "Turkey",    "East Germany", "Hungary",      "Romania",   "Yugoslavia",  "Green",
         "Austria", "Brazil",    "Slovakia",     "South Africa", "Cambodia",  "Ethiopia",    "Sweden",
         "Lebanon", "Indonesia", "Portugal",     "South Yemen",  "Nicaragua", "Somalia"},
        {"Egypt", "Syria", "Jordan", "Iran", "Russia", "China", "Mujahadeen", "Afghanistan", "Czechoslovakia",
         "Red", "Cyprus", "Cuba", "Thailand", "Bosnia-Herzegovina", "Sudan", "Kenya", "Yemen", "Ecuador"},
        {"Japan", "Libya", "Saudi Arabia", "Eritrea", "United Nations"},
        {"PLO", "Iraq", "N.Korea", "N.Vietnam", "Pakistan", "Greece", "Angola", "Chile", "Malaysia",
         "Mozambique", "Bulgaria", "Tanzania"},
    };
    // Counts how often each nation was reached through a name, which shows afterwards both
    // omissions and repeats.
    int named[100] = {};
    for (int set = 0; set < 5; ++set)
        for (const std::string& name : bySet[set]) {
            int found = 0;
            // The search goes on after a match because West Germany stands at 0 and at 44, and
            // both entries have to wear the set.
            for (int n = 0; n < 93; ++n)
                if (name == nationShortName(static_cast<int16_t>(n))) {
                    EXPECT_EQ(gNationIconSet[n], set) << name << " (" << n << ")";
                    ++named[n];
                    ++found;
                }
            // A misspelt name would match nothing and skip the set comparison silently; the count
            // turns that into a failure.
            EXPECT_EQ(found, name == "West Germany" ? 2 : 1) << name;
        }
    // A nation left out of the table has 0 here, and one listed under two sets has 2.
    for (int n = 0; n < 93; ++n)
        EXPECT_EQ(named[n], 1) << "nation " << n << " is in one set";
    for (int n = 93; n < 100; ++n)
        EXPECT_EQ(gNationIconSet[n], 0) << "nation " << n;
}

TEST_F(IconSets, SidesNeverShareASetAndSet1WearsSet3InTheDesert) {
    // The order gives the values stored in gScenario.season: 0, 1 and 2.
    enum { Desert, Summer, Winter };
    struct Case {
        const char* what;
        int nation0, nation1, season;
        int want0, want1;
    };
    // The cases fix the order of the two rules. A shared set is settled first, by giving side 1
    // set 3; only then may a side with set 1 change to 3 in the desert, and only if the other side
    // does not wear it. With nation 7 on both sides in the desert, side 1 goes from 1 to 3, so
    // side 0 stays at 1.
    const Case cases[] = {
        {"one nation (set 2) on both sides", 11, 11, Summer, 2, 3},
        {"one nation of set 1 in the desert: side 1 already wears 3", 7, 7, Desert, 1, 3},
        {"GB and U.S.Army share set 1: side 1 takes 3", 7, 12, Summer, 1, 3},
        {"GB against Egypt in summer", 7, 1, Summer, 1, 2},
        {"GB against Egypt in winter", 7, 1, Winter, 1, 2},
        {"GB against Egypt in the desert: GB wears 3", 7, 1, Desert, 3, 2},
        {"Egypt against GB in the desert: GB wears 3", 1, 7, Desert, 2, 3},
        {"GB against Japan (set 3) in the desert keeps 1", 7, 5, Desert, 1, 3},
        {"Japan against GB in the desert keeps 1", 5, 7, Desert, 3, 1},
        {"U.S.Army against PLO (set 4) in the desert", 12, 8, Desert, 3, 4},
        // Two nations of set 3 keep it: side 1's change is to set 3 itself.
        {"Japan against Libya", 5, 40, Summer, 3, 3},
    };
    for (const Case& c : cases) {
        gScenario.nation[0] = static_cast<uint8_t>(c.nation0);
        gScenario.nation[1] = static_cast<uint8_t>(c.nation1);
        gScenario.season = static_cast<uint8_t>(c.season);
        // No set has the number 9, so a side that assignSideIconSets leaves untouched cannot pass
        // by keeping the previous case's value.
        gSideIconSet[0] = gSideIconSet[1] = 9;
        assignSideIconSets();
        EXPECT_EQ(gSideIconSet[0], c.want0) << c.what;
        EXPECT_EQ(gSideIconSet[1], c.want1) << c.what;
    }
}

} // namespace
