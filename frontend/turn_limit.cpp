/*
 * Adds up a map size value, random draws for mission and terrain, and the location's turns, then
 * trims the sum against the turn limit already set, which the caller has to change itself.
 */
#include "frontend/turn_limit.h"

#include "mapgen/location_table.h"
#include "state/random.h"
#include "state/state.h"

uint8_t locationExtraTurns(int16_t location) {
    return isDefinedLocation(location) ? locationRecord(location).extraTurns : 0;
}

int16_t computeTurnLimit(int16_t location) {
    int16_t s;
    if (gMaxY <= 40)
        s = -2;
    else if (gMaxY <= 60)
        s = -1;
    else if (gMaxY <= 80)
        s = 0;
    else
        s = static_cast<int16_t>((gMaxY - 61) / 20); // 81..100 gives 1, up to 181..200 giving 6
    const uint8_t* m = gScenario.mission;
    int16_t e = 0;
    if (m[0] == 3 || m[1] == 3) {
        const int16_t draw = randomOneTo(3);
        // s counts twice, as it is added again below: 200 rows and a draw of 3 give 14, then 20.
        e = static_cast<int16_t>(draw + s + 5);
    } else if (m[0] == 2 || m[1] == 2) {
        const int16_t first = randomOneTo(2);
        const int16_t second = randomOneTo(2);
        e = static_cast<int16_t>(first + second + s / 2);
    }
    e = static_cast<int16_t>(e + s);
    if (gWideRiver == 1 || gBeach == 1 || gScenario.climateClass == 3 || gScenario.season == 2) {
        const int16_t draw = randomOneTo(4);
        e = static_cast<int16_t>(e + draw + 4);
    }
    if (e > 70) e = 70;
    e = static_cast<int16_t>(e + locationExtraTurns(location));
    // With a limit of 60 and e at 15, only 10 are added.
    if (gScenario.turnLimit + e > 70) e = static_cast<int16_t>(70 - gScenario.turnLimit);
    return e;
}
