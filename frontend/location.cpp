/*
 * Decides where a new battle is fought and derives its season, climate class, visibility, shown
 * name and water flags. A single row number, the choice, is passed through successive steps: the
 * nations' defaults, a campaign terrain, dated table rows and the generators, each of which may
 * replace it. The final row then supplies climate and water. Inputs set beforehand by other
 * screens or generators, such as the place name and the water setting, are globals, and the
 * results go to gScenario and the river and beach flags.
 */
#include "frontend/location.h"

#include <cstring>

#include "battleui/battle_state.h"
#include "frontend/location_rules.h"
#include "frontend/report.h"
#include "mapgen/painters.h"
#include "rules/unit_icons.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

// clang-format off
const std::array<int16_t, 100> gDefaultLocation = {
    0, 12, 1, 12, 58, 10, 63, 0, 12, 70, // 0..9
    12, 39, 0, 0, 13, 5, 71, 12, 177, 18, // 10..19
    18, 0, 12, 116, 116, 177, 59, 0, 0, 7, // 20..29
    84, 107, 67, 16, 2, 15, 9, 51, 55, 1, // 30..39
    3, 18, 3, 1, 9, 65, 231, 2, 65, 65, // 40..49
    155, 18, 77, 201, 116, 18, 77, 18, 6, 65, // 50..59
    18, 78, 72, 145, 69, 15, 17, 153, 12, 78, // 60..69
    156, 80, 116, 2, 76, 77, 75, 75, 198, 19, // 70..79
    77, 77, 65, 65, 65, 65, 77, 1, 197, 78, // 80..89
    78, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 90..99
};
// clang-format on

const int16_t gCampaignTerrainLocation[3][5] = {
    {126, 127, 128, 129, 130}, {131, 132, 133, 134, 135}, {136, 137, 138, 139, 140}};

const int16_t gVisibilityBase[6] = {1, 2, 4, 8, 16, 32};

char gPlaceName[kPlaceNameSize];
int16_t gVisibilityClass = 5;
int16_t gWaterSetting = 0;
int16_t gCampTerrain = 999;
LocationHooks gLocationHooks{assignSideIconSets, showBattleBriefing};

void setPlaceName(const char* name) {
    fitLocationName(gPlaceName, kPlaceNameSize, name);
}

void clearPlaceName() {
    std::memset(gPlaceName, 0, sizeof gPlaceName);
}

// A climate below 3 comes back unchanged, which is too low for chooseSeason to draw a winter.
// Climate 4 gives 12 from December to February, 4 in March and November, and 0 from April to
// October.
int16_t winterChance(int16_t climate, int16_t month) {
    if (climate < 3) return climate;
    if (month >= 4 && month <= 10) return 0;
    if (month == 12 || month == 1 || month == 2) return static_cast<int16_t>(3 * climate);
    return climate;
}

int16_t chooseSeason(int16_t climate, int16_t w) {
    if (aridTerrain == 1) {
        gScenario.season = 1;
        return 0;
    }
    if (climate == 0) {
        gScenario.season = 0;
        return w;
    }
    // The roll is drawn even when w rules out winter. With w at 12, rolls 0 to 11 give season 2,
    // which is 12 in 100.
    const int16_t roll = randomBelow(100);
    gScenario.season = (w > 2 && roll < w) ? 2 : 1;
    return w;
}

// The result lies between the class's base and three times that base: class 3 has base 8 and a
// spread of 0 to 16, so 8 to 24. Haze may then halve it: at w = 12 a draw below 62 out of 200 does
// so, while a w of 4 or less leaves it alone. A class outside 0..5 counts as 5.
int16_t drawVisibility(int16_t visibilityClass, int16_t w) {
    const int16_t cls = visibilityClass >= 0 && visibilityClass <= 5 ? visibilityClass : 5;
    const int16_t b = gVisibilityBase[cls];
    const int16_t spread = randomBelow(static_cast<int16_t>(2 * b + 1));
    int16_t v = static_cast<int16_t>(b + spread);
    const int16_t haze = randomBelow(200);
    if (haze < w + 50 && w > 4) v = static_cast<int16_t>(v / 2);
    return v;
}

void resetBattleLocationState() {
    clearPlaceName();
    gVisibilityClass = 5;
    gWaterSetting = 0;
    gCampTerrain = 999;
    resetLocationInputs();
}

namespace {

int16_t defaultLocationOf(int nation) {
    if (nation < 0 || nation >= static_cast<int>(gDefaultLocation.size())) return 0;
    return gDefaultLocation[static_cast<size_t>(nation)];
}

// The order of the two nations does not matter.
bool pairMatches(const LocationRec& r, int p, int q) {
    return (r.nationA == p && r.nationB == q) || (r.nationA == q && r.nationB == p);
}

} // namespace

void chooseBattleLocation() {
    // 1. The date and the nations.
    const int16_t y = gScenario.year;
    const int16_t m = gScenario.month;
    const int16_t p = gScenario.nation[0];
    const int16_t q = gScenario.nation[1];

    // 2. The default: the higher of the two nations' default locations.
    int16_t choice = defaultLocationOf(p);
    if (defaultLocationOf(q) > choice) choice = defaultLocationOf(q);

    // 3. The generated campaign's terrain choice. A stored code is only trusted when it names a row.
    if (gCamp != 0 && gCampNum == 1) {
        int variant = 0;
        // Variant 1 comes up 24 times in 100 (40 in 100, then 60 in 100 of those). The remaining
        // 16 give variant 2 when side 0 has mission 3 and variant 0 otherwise. A terrain outside
        // 0..4 leaves the stored location as it was.
        const int16_t plain = randomBelow(100);
        if (plain >= 60) {
            const int16_t city = randomBelow(100);
            if (city < 60)
                variant = 1;
            else
                variant = gScenario.mission[0] == 3 ? 2 : 0;
        }
        if (gCampTerrain >= 0 && gCampTerrain <= 4)
            gScenario.location = static_cast<uint16_t>(gCampaignTerrainLocation[variant][gCampTerrain]);
    }
    // When this holds, the generators of step 5 are skipped, so the campaign's row or a dated row
    // from step 4 stands.
    const bool campaignTerrain = gCamp != 0 && gCampTerrain != 999 && gScenario.location != kNoLocation;
    if (campaignTerrain && isDefinedLocation(gScenario.location))
        choice = static_cast<int16_t>(gScenario.location);

    // 4. Rows bound to the nations and the date.
    bool matched = false;
    // The start is fixed before the loop, so rows up to the default or campaign choice are not
    // looked at. The first match is taken outright; outside a campaign each later match replaces
    // it on 15 of 99 draws.
    for (int c = choice + 1; c < kLocationRows; ++c) {
        const LocationRec& r = locationRecord(c);
        if (!r.name || !pairMatches(r, p, q) || r.year != y || (r.month != m && r.month != 0)) continue;
        if (!matched) {
            choice = static_cast<int16_t>(c);
            matched = true;
        } else if (gCamp == 0) {
            const int16_t roll = randomBelow(99);
            if (roll < 15) choice = static_cast<int16_t>(c);
        }
    }

    // 5. The location generators.
    if (!campaignTerrain) {
        // Zeroed first so that the urban value of an earlier battle does not carry over. Outside a
        // campaign a set-up value of 0 or more then overrides what the generator left.
        gLocationUrban = 0;
        const int16_t found = generateLocationForNations(y, m, p, q);
        if (isDefinedLocation(found)) choice = found;
        gScenario.location = static_cast<uint16_t>(choice);
        if (gCamp == 0) {
            if (gSetupUrban >= 0) gLocationUrban = gSetupUrban;
        } else {
            gSetupUrban = -1;
        }
    }
    if (!isDefinedLocation(choice)) choice = 0;
    const LocationRec& row = locationRecord(choice);

    // 6. The winter chance.
    int16_t w = winterChance(row.climate, m);

    const bool editor = gEditorMode == 1;
    // 7. The season (the editor keeps its own).
    if (!editor) w = chooseSeason(row.climate, w);
    // 8. The climate class.
    gScenario.climateClass = row.climate == 1 ? 3 : (row.climate == 0 ? 0 : 2);
    // Each side's infantry icon set for the season (the icon rules fill this hook).
    if (gLocationHooks.assignSideIconSets) gLocationHooks.assignSideIconSets();

    if (!editor) {
        // 9. Visibility, the code and the shown name, then the briefing.
        const int16_t v = drawVisibility(gVisibilityClass, w);
        gScenario.visibility = static_cast<uint8_t>(v);
        // Stored again because with a campaign terrain step 5 is skipped, and a dated row may have
        // replaced the choice since.
        gScenario.location = static_cast<uint16_t>(choice);
        fitLocationName(gScenario.locationName, sizeof gScenario.locationName, locationName(choice));
        if (gPlaceName[0] != 0)
            fitLocationName(gScenario.locationName, sizeof gScenario.locationName, gPlaceName);
        if (gLocationHooks.showBattleBriefing) gLocationHooks.showBattleBriefing(0);
    }
    // A place name chosen here belongs to this battle only, editor or not.
    clearPlaceName();

    // 10. Water from the row.
    const bool assault = gScenario.mission[0] == 0 || gScenario.mission[1] == 0;
    // The row only raises these flags and does not clear them. The set-up choice comes afterwards
    // so that its values 1 to 3 have the last word.
    if (row.waterCode == 1 && assault) gWideRiver = 1;
    if (row.waterCode == 2 && assault) gBeach = 1;

    // 11. The set-up screen's water choice.
    if (gCamp == 0 || gCampTerrain == 999) {
        switch (gWaterSetting) {
        case 1:
            gWideRiver = 1;
            gWideRiverRandom = 0;
            gBeach = 0;
            break;
        case 2:
            gWideRiver = 0;
            gWideRiverRandom = 0;
            gBeach = 1;
            break;
        case 3:
            gWideRiver = 1;
            gWideRiverRandom = 1;
            gBeach = 0;
            break;
        default:
            break;
        }
    }
}
