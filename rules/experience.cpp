/*
 * Collects experience points during battle and turns them into higher ratings between battles. The
 * award functions only add to the counters gUnitExp and gLeadExp; unit experience and leader
 * ratings stay as they are until updateUnitsBetweenBattles spends the points. That step updates
 * the core units of side 0 first, then the leaders, then the ranks, because promotions use the
 * skill points the leader update has just set.
 */
#include "rules/experience.h"

#include <algorithm>

#include "rules/hooks_turn.h"
#include "rules/morale.h"
#include "state/costs.h"
#include "state/formations.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
bool isLeaderIndex(int32_t l) {
    return l >= 0 && l < gUnitCount && l < tqz::kMaxUnits;
}

// The counters are 16-bit, so sums are made in 32 bits and then held between 0 and 32767.
int16_t clampPoints(int32_t v) {
    if (v > 32767) return 32767;
    if (v < 0) return 0;
    return static_cast<int16_t>(v);
}

void addUnitPoints(int16_t unit, int32_t points) {
    gUnitExp[unit] = clampPoints(static_cast<int32_t>(gUnitExp[unit]) + points);
}

// Difficulty 1 or 2 brings extra random points for units and leaders and an easier promotion for
// the first formation's commander.
bool hardDifficulty() {
    const int16_t d = gTurnHooks.campaignDifficulty();
    return d == 1 || d == 2;
}
} // namespace

// The result also selects the counter gLeadExp[leader][1 + branch], so the numbering must match
// the order of ratings in updateLeader. An index outside the array counts as branch 0.
int16_t leaderBranchOfUnit(int16_t unit) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return 0;
    const int fam = gClassFamily[gUnit[unit].unitClass];
    if (fam == 3) return 1;
    if (fam == 1 || fam == 2) return 2;
    return 0;
}

void awardLeaderExperience(int16_t leader, int16_t points, int16_t unit) {
    if (!isLeaderIndex(leader)) return;
    // Only the low byte counts: 300 points would act as 44.
    const int16_t p = static_cast<int16_t>(points & 0xFF);
    const int16_t branch = leaderBranchOfUnit(unit);
    const int16_t total = randomBelow(p);
    gLeadExp[leader][0] = clampPoints(static_cast<int32_t>(gLeadExp[leader][0]) + total);
    for (int j = 0; j < 3; ++j) {
        const int16_t v = randomBelow(p);
        const int32_t add = j == branch ? v : v / 2;
        gLeadExp[leader][1 + j] = clampPoints(static_cast<int32_t>(gLeadExp[leader][1 + j]) + add);
    }
}

void awardKillExperience(int16_t u, int16_t t) {
    if (!isUnitIndex(u) || !isUnitIndex(t)) return;
    int v = 0;
    const int16_t slot = gUnit[t].unitTypeSlot;
    if (slot >= 0 && slot < tqz::kUnitTypeSlots) v = gUnitType[slot].cost;
    if (v > 10) v = 10;
    if (v < 0) v = 0;
    const int e = gUnit[u].experience;
    // Experienced units learn less from a kill. A target of cost 8 gives a unit of experience 75 a
    // factor of 10 and so p = 80, and the unit gains two draws below 80.
    const int f = e < 71 ? 20 : e < 90 ? 10 : e < 125 ? 6 : 3;
    const int p = v * f;
    awardLeaderExperience(u, static_cast<int16_t>((2 * p) % 256), u);
    const int16_t a = randomBelow(static_cast<int16_t>(p));
    const int16_t b = randomBelow(static_cast<int16_t>(p));
    addUnitPoints(u, a + b);
    // The commander of the formation shares in the kill with half the points, if the unit belongs
    // to a formation.
    const int16_t form = gUnit[u].formation;
    if (form >= 0 && form < tqz::kMaxForms)
        awardLeaderExperience(gForm[form].commander, static_cast<int16_t>(p / 2), u);
    // The kill count is an unsigned 16-bit tally.
    const uint16_t kills = static_cast<uint16_t>(gLeader[u].kills);
    // Stops at 50000, well before the unsigned tally could wrap to zero.
    if (kills < 50000) gLeader[u].kills = static_cast<int16_t>(kills + 1);
    if (gUnit[u].suppression > 0) addSuppression(u, -1);
}

namespace {
void awardPoints(int16_t u, int points) {
    addUnitPoints(u, points);
    awardLeaderExperience(gUnit[u].leader, static_cast<int16_t>(points), u);
}
} // namespace

void awardHitExperience(int16_t u) {
    if (!isUnitIndex(u)) return;
    const int e = gUnit[u].experience;
    awardPoints(u, e < 75 ? 5 : e < 100 ? 2 : 1);
}

void awardShotExperience(int16_t u) {
    if (!isUnitIndex(u)) return;
    const int e = gUnit[u].experience;
    awardPoints(u, e < 75 ? 2 : e < 100 ? 1 : 0);
}

namespace {
// Sets a unit's new morale, spends its points on experience and then prices it again from both.
void updateCoreUnit(int16_t j, int result) {
    UnitRec& u = gUnit[j];
    int m = randomBelow(5) + result;
    // Two separate penalties: one when the losses exceed the men left, another when no men are
    // left. A wiped-out unit with losses suffers both.
    if (u.men < u.lossPoints) {
        const int16_t loss = randomBelow(static_cast<int16_t>(u.lossPoints + 1));
        m -= loss;
    }
    if (u.men == 0) {
        const int16_t loss = randomBelow(static_cast<int16_t>(u.lossPoints + 1));
        m -= loss;
    }
    if (u.morale > 79 && m > 2) m = 2;
    m += u.morale;
    // Morale is tied to experience and then held within 25 to 95. Experience 90 gives a floor of
    // 63 and a ceiling of 110, which the last limit cuts to 95.
    if (m < u.experience * 7 / 10) m = u.experience * 7 / 10;
    if (m > u.experience + 20) m = u.experience + 20;
    if (m < 25) m = 25;
    if (m > 95) m = 95;
    u.morale = static_cast<uint8_t>(m);

    if (u.status < kStatusAbandoned) {
        int32_t pts = gUnitExp[j];
        const int16_t a = randomBelow(100);
        const int16_t b = randomBelow(100);
        pts += a + b;
        if (hardDifficulty()) {
            const int16_t c = randomBelow(150);
            const int16_t d = randomBelow(150);
            pts += c + d;
        }
        // From experience 90 each step costs double. The factor is fixed before the loop, so a
        // unit that passes 90 here pays the higher price from the next update on.
        const int k = u.experience > 89 ? 2 : 1;
        int steps = 0;
        // Each step costs the present experience. At 60 with 185 points the unit pays 60, 61 and
        // 62, reaches 63 and keeps 2 points.
        while (u.experience * k <= pts && u.experience < 140) {
            pts -= u.experience * k;
            u.experience = static_cast<uint8_t>(u.experience + 1);
            ++steps;
            if (u.experience == 50 || u.experience == 80 || u.experience == 100)
                gTurnHooks.reportExperienceGain(j);
            // The limit shrinks as experience grows, about 10 steps at 60 and 6 at 100. Points
            // left at the limit are lost.
            if (steps >= 16 - u.experience / 10) {
                pts = 0;
                break;
            }
        }
        gUnitExp[j] = clampPoints(pts);
    }
    const int16_t slot = bindUnitType(j, u.oobNation, static_cast<int16_t>(u.oobIndex));
    if (slot >= 0 && slot < tqz::kUnitTypeSlots)
        u.cost = scaleCostByQuality(u.morale, u.experience, gUnitType[slot].cost);
}

// Buys steps at the price of the present rating up to 140, without a limit on steps, and leaves
// the rest in the counter for next time.
void raiseRating(uint8_t& rating, int16_t& counter) {
    int32_t pts = counter;
    while (rating <= pts && rating < 140) {
        pts -= rating;
        rating = static_cast<uint8_t>(rating + 1);
    }
    counter = clampPoints(pts);
}

void updateLeader(int16_t l, int result) {
    LeaderRec& r = gLeader[l];
    const bool hard = hardDifficulty();
    int32_t total = gLeadExp[l][0];
    const int16_t a = randomBelow(100);
    const int16_t b = randomBelow(100);
    total += a + b;
    if (hard) {
        const int16_t c = randomBelow(150);
        const int16_t d = randomBelow(150);
        total += c + d;
    }
    gLeadExp[l][0] = clampPoints(total);
    raiseRating(r.rally, gLeadExp[l][0]);
    // The order follows the branch numbers: infantry, artillery, armour.
    uint8_t* ratings[3] = {&r.infantryCommand, &r.artilleryCommand, &r.armourCommand};
    for (int j = 0; j < 3; ++j) {
        int32_t c = gLeadExp[l][1 + j];
        const int16_t x = randomBelow(100);
        const int16_t y = randomBelow(100);
        c += x + y;
        if (hard) {
            const int16_t z = randomBelow(100);
            const int16_t w = randomBelow(100);
            c += z + w;
        }
        gLeadExp[l][1 + j] = clampPoints(c);
        raiseRating(*ratings[j], gLeadExp[l][1 + j]);
    }
    int s;
    // An even battle moves skill by -6 to 3. Otherwise the draw is multiplied by the result, so 2
    // adds up to 18 and -2 takes off up to 18.
    if (result == 0) {
        s = randomBelow(10) - 6;
    } else {
        const int16_t roll = randomBelow(10);
        s = roll * result;
    }
    s += r.skillPoints;
    const int16_t fame = randomBelow(400);
    // With 200 kills the bonus comes half the time, and from 400 on it is certain.
    if (fame < static_cast<uint16_t>(r.kills)) s += 5;
    r.skillPoints = static_cast<uint8_t>(std::clamp(s, 0, 110));
}

void changeLeader(int16_t l, int16_t form, int16_t kind) {
    gStateHooks.announceLeaderChange(l, form, 222, kind);
}

// Raises low ranks to a minimum first, with a higher minimum for the side's first formation.
// Commanders already above it need 100 skill points and a lucky draw.
void promoteCommanders() {
    const int16_t first = nextFormationOfSide(-1, 0);
    bool firstReplacedDone = false;
    for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
        const FormRec& fr = gForm[f];
        if (!fr.inUse || fr.side != 0) continue;
        const int16_t l = fr.commander;
        if (l < 0 || l >= tqz::kMaxUnits) continue;
        LeaderRec& r = gLeader[l];
        const int rank = r.rank;
        if (f == first && !firstReplacedDone) {
            firstReplacedDone = true;
            if (rank < 5) {
                r.rank = 6;
                changeLeader(l, f, 2);
                continue;
            }
            if (rank < 6) {
                r.rank = static_cast<uint8_t>(rank + 1);
                changeLeader(l, f, 1);
                continue;
            }
        } else if (rank < 3) {
            r.rank = 6;
            changeLeader(l, f, 2);
            continue;
        } else if (rank == 3) {
            r.rank = 4;
            changeLeader(l, f, 1);
            continue;
        }
        if ((rank >= 4 && r.skillPoints < 100) || rank > 9) {
            if (rank > 10) r.rank = 10;
            continue;
        }
        const int16_t a = randomBelow(100);
        const int16_t b = randomBelow(100);
        // The two draws add up to at most 198. Rank 4 must beat 100, and rank 8 would need more
        // than 200, so from there only the first formation at hard difficulty gets through.
        if (a + b > 25 * rank || (f == first && hardDifficulty())) {
            // Skill is at least 100 here, so the subtraction cannot wrap.
            r.skillPoints = static_cast<uint8_t>(r.skillPoints - 100);
            r.rank = static_cast<uint8_t>(rank + 1);
            changeLeader(l, f, 1);
        } else {
            r.skillPoints = static_cast<uint8_t>(r.skillPoints / 2);
        }
    }
}
} // namespace

void updateUnitsBetweenBattles() {
    gTurnHooks.layoutScreen();
    gTurnHooks.closeButtonList();
    // Held within -2 to 2 because it picks the tally: -2 gives entry 0 and 2 gives entry 8.
    int result = gScenario.battleResult;
    if (result < -2) result = -2;
    if (result > 2) result = 2;
    // Two entries a result, from a decisive defeat up; the summary reads the first of each pair.
    int16_t& tally = gScenario.campaignTallies[(result + 2) * 2];
    tally = static_cast<int16_t>(tally + 1);
    for (int16_t j = 0; j < tqz::kMaxUnits; ++j) {
        const UnitRec& u = gUnit[j];
        if (u.inUse && u.coreUnit && u.side == 0) updateCoreUnit(j, result);
    }
    for (int16_t l = 0; l < tqz::kMaxUnits; ++l)
        if (gLeader[l].inUse) updateLeader(l, result);
    promoteCommanders();
    gTurnHooks.drawTiledBackground();
}
