/*
 * Turns one roll into a pair of missions and perhaps a special battle or wide river. The roll is a
 * draw of 0 to 99 plus a shift for nations and date and a bonus for core value; its row in the
 * table gives both missions. The side draws follow, and a special battle already pending blocks
 * them.
 */
#include "campaign/missions.h"

#include "campaign/special_battles.h"
#include "mapgen/location_table.h"
#include "state/costs.h"
#include "state/in_list.h"
#include "state/random.h"
#include "state/state.h"

namespace {
struct MissionRow {
    int16_t lowestRoll;
    uint8_t mission0, mission1;
};
// Highest roll first: Assault/Defend, Advance/Delay, meeting engagement, Delay/Advance, Defend/Assault.
constexpr MissionRow kRows[5] = {{86, 0, 3}, {66, 1, 2}, {31, 1, 1}, {16, 2, 1}, {-32768, 3, 0}};

// One special-battle draw: succeeds when randomOneTo(100) is at most the chance.
bool specialDraw(int16_t chance) {
    const int16_t draw = randomOneTo(100);
    return draw <= chance;
}

void scheduleSpecial(int16_t kind) {
    gSpecialBattle = kind;
    // Only kind 1 raises the notice; kind 2 is scheduled without it.
    if (kind == 1) gSpecialBattleNotice = 1;
}
} // namespace

// The first matching rule wins, so the order of the tests matters: a pairing with its own rule
// never reaches the broader ones for a single nation.
int16_t campaignMissionModifier(int16_t a, int16_t b, int16_t month, int16_t year) {
    const bool usOrAustralia = inList(a, {12, 13, 15});
    if ((a == 11 && (b == 70 || b == 22)) || (a == 7 && b == 45 && year == 82) || (a == 6 && b == 50) ||
        (usOrAustralia && inList(b, {72, 50, 58})))
        return 55;
    if (year == 91 && b == 17) {
        // Nine times in ten this settles the shift; on a 1 the later rules decide.
        const int16_t draw = randomOneTo(10);
        if (draw > 1) return 45;
    }
    if (usOrAustralia && b == 23) return 45;
    if (a == 45 && b == 7 && year == 82) return -50;
    if (a == 23 || a == 26) return -30;
    if (inList(a, {72, 50, 58, 70, 8, 22, 81, 56})) return -40;
    if (a == 52 || a == 86) return 35;
    if (inList(b, {22, 70, 8, 81, 56, 50, 58, 72, 53, 47, 26})) return 20;
    if (year == 50 && month >= 10 && b == 14) return -10;
    return 0;
}

int16_t coreValueBonus(int32_t coreValue) {
    int16_t bonus = 0;
    // The steps add up: 35000 gives 10, 40000 still 10, 40001 gives 20.
    if (coreValue >= 35000) bonus += 10;
    if (coreValue > 40000) bonus += 10;
    if (coreValue > 50000) bonus += 10;
    return bonus;
}

int16_t missionRow(int16_t roll) {
    // Takes the first threshold reached from the top: 66 gives row 1, 65 row 2. The last threshold
    // is the lowest 16-bit value, so every roll finds a row.
    for (int16_t r = 0; r < 5; ++r)
        if (roll >= kRows[r].lowestRoll) return r;
    return 4;
}

void chooseCampaignMissions() {
    gSpecialBattleNotice = 0;
    gWideRiver = 0;
    const int32_t coreValue = sumSideUnitCost(0, 0);
    const int16_t a = gScenario.nation[0], b = gScenario.nation[1];
    const int16_t modifier = campaignMissionModifier(a, b, gScenario.month, gScenario.year);
    const int16_t draw = randomBelow(100);
    // A draw of 40 with a shift of 20 and a bonus of 10 makes 70: row 1, Advance against Delay.
    int16_t roll = static_cast<int16_t>(draw + modifier + coreValueBonus(coreValue));
    // Lifts the first battle to at least row 2, so the player never opens by delaying or
    // defending.
    if (gScenario.battlesFought == 0 && roll < 33) roll = 33;
    const int16_t row = missionRow(roll);
    gScenario.mission[0] = kRows[row].mission0;
    gScenario.mission[1] = kRows[row].mission1;
    switch (row) {
    case 0:
        // The river only when no special battle took the first draw.
        if (gSpecialBattle != 0) break;
        if (specialDraw(30))
            scheduleSpecial(2);
        else if (specialDraw(9) && (gCampNum == 1 || gCampNum == 4)) {
            gWideRiver = 1;
            gWideRiverRandom = 0;
        }
        break;
    case 1:
        if (gSpecialBattle == 0 && specialDraw(20)) scheduleSpecial(2);
        break;
    case 2:
        // A second draw after a failed first, so kind 1 comes up in 9 of 100 cases, not 10.
        if (gSpecialBattle == 0 && specialDraw(10))
            scheduleSpecial(2);
        else if (gSpecialBattle == 0 && specialDraw(10))
            scheduleSpecial(1);
        break;
    default:
        if (gSpecialBattle == 0 && specialDraw(20)) scheduleSpecial(1);
        break;
    }
}
