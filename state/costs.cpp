#include "state/costs.h"

#include "state/prefs.h"
#include "state/state.h"

int16_t battleEra(int16_t year) {
    if (year < 39) return 0;
    if (year <= 44) return static_cast<int16_t>(year - 38);
    if (year <= 49) return 7;
    if (year <= 59) return 8;
    if (year <= 69) return 9;
    if (year <= 79) return 10;
    if (year <= 89) return 11;
    return 12;
}

namespace {
// The factors are decimals of three places, held in thousandths so that every product is exact: a
// price that is whole in decimal arithmetic stays whole (100 x 1.1 is 110, 1000 x 0.8 x 1.05 is 840).
int32_t experienceFactor(int e) {
    if (e <= 10) return 333;
    if (e <= 19) return 400;
    if (e <= 29) return 450;
    if (e <= 39) return 500;
    if (e <= 49) return 600;
    if (e <= 54) return 700;
    if (e <= 59) return 800;
    if (e <= 64) return 900;
    if (e <= 69) return 950;
    if (e <= 74) return 1000;
    if (e <= 79) return 1050;
    if (e <= 84) return 1100;
    if (e <= 89) return 1150;
    if (e <= 94) return 1200;
    if (e <= 99) return 1250;
    if (e <= 104) return 1300;
    if (e <= 109) return 1350;
    if (e <= 114) return 1400;
    if (e <= 119) return 1450;
    if (e <= 124) return 1500;
    if (e <= 129) return 1550;
    if (e <= 134) return 1600;
    return 1666;
}

int32_t moraleFactor(int m) {
    if (m <= 40) return 666;
    if (m <= 49) return 750;
    if (m <= 54) return 800;
    if (m <= 59) return 850;
    if (m <= 64) return 900;
    if (m <= 69) return 950;
    if (m <= 90) return 1000;
    return 1050;
}

int16_t clampPrice(int64_t v) {
    if (v > 32767) return 32767;
    if (v < 1) return 1;
    return static_cast<int16_t>(v);
}

int16_t sideNationRow(int16_t side) {
    int n = (gCapturedMode == 1) ? gHomeNation[side] : gScenario.nation[side];
    return static_cast<int16_t>(n > 99 ? 99 : n);
}
} // namespace

int16_t scaleCostByQuality(int16_t morale, int16_t experience, int16_t cost) {
    if (experience >= 70 && experience <= 74 && morale >= 70) return cost;
    // The value in millionths of a point: the base cost times both factors in thousandths.
    constexpr int64_t kOne = 1000000;
    int64_t value = int64_t(cost) * experienceFactor(experience); // thousandths
    if (value < 1000) value = 1000;                               // at least 1.0
    value *= moraleFactor(morale);
    const int64_t base = int64_t(cost) * kOne;
    int64_t price = cost;
    // Rounded away from the base cost; the value is positive here.
    if (value > base)
        price = (value + kOne - 1) / kOne;
    else if (value < base)
        price = value / kOne;
    return clampPrice(price);
}

int16_t unitCostForSide(int16_t cost, int16_t side, int16_t moraleMod, int16_t experienceMod) {
    if (side < 0 || side > 1) side = 0;
    int32_t morale, experience;
    if (!gPref[PREF_COUNTRY_EXP]) {
        morale = 70 + int32_t(moraleMod);
        experience = int32_t(gPref[PREF_TROOP_QUAL0 + side]) + experienceMod;
    } else {
        const int16_t nation = sideNationRow(side);
        const int16_t era = battleEra(gScenario.year);
        morale = int32_t(gNationalMorale[nation][era]) + moraleMod;
        experience = int32_t(gNationalExperience[nation][era]) + experienceMod;
    }
    auto narrow = [](int32_t v) {
        return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
    };
    int16_t price = scaleCostByQuality(narrow(morale), narrow(experience), cost);
    return price < 1 ? 1 : price;
}

int16_t baseExperienceForSide(int16_t side) {
    if (side < 0 || side > 1) side = 0;
    if (!gPref[PREF_COUNTRY_EXP]) return gPref[PREF_TROOP_QUAL0 + side];
    int n = gScenario.nation[side];
    if (n > 99) n = 99;
    return gNationalExperience[n][battleEra(gScenario.year)];
}

int32_t sumSideUnitCost(int16_t side, int16_t) {
    int32_t sum = 0;
    // Every record, not only those below gUnitCount: a stale count must not hide a unit's price.
    // A price is unsigned 16-bit; 1000 of them cannot overflow the 32-bit sum.
    for (int u = 0; u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && gUnit[u].side == side) sum += static_cast<uint16_t>(gUnit[u].cost);
    return sum;
}
