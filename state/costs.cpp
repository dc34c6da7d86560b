#include "state/costs.h"

#include <cmath>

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
float experienceFactor(int e) {
    if (e <= 10) return 0.333f;
    if (e <= 19) return 0.4f;
    if (e <= 29) return 0.45f;
    if (e <= 39) return 0.5f;
    if (e <= 49) return 0.6f;
    if (e <= 54) return 0.7f;
    if (e <= 59) return 0.8f;
    if (e <= 64) return 0.9f;
    if (e <= 69) return 0.95f;
    if (e <= 74) return 1.0f;
    if (e <= 79) return 1.05f;
    if (e <= 84) return 1.1f;
    if (e <= 89) return 1.15f;
    if (e <= 94) return 1.2f;
    if (e <= 99) return 1.25f;
    if (e <= 104) return 1.3f;
    if (e <= 109) return 1.35f;
    if (e <= 114) return 1.4f;
    if (e <= 119) return 1.45f;
    if (e <= 124) return 1.5f;
    if (e <= 129) return 1.55f;
    if (e <= 134) return 1.6f;
    return 1.666f;
}

float moraleFactor(int m) {
    if (m <= 40) return 0.666f;
    if (m <= 49) return 0.75f;
    if (m <= 54) return 0.8f;
    if (m <= 59) return 0.85f;
    if (m <= 64) return 0.9f;
    if (m <= 69) return 0.95f;
    return 1.05f; // above 90
}

int16_t clampPrice(double v) {
    if (v > 32767.0) return 32767;
    if (v < 1.0) return 1;
    return static_cast<int16_t>(v);
}

int16_t sideNationRow(int16_t side) {
    int n = (gCapturedMode == 1) ? gHomeNation[side] : gScenario.nation[side];
    return static_cast<int16_t>(n > 99 ? 99 : n);
}
} // namespace

int16_t scaleCostByQuality(int16_t morale, int16_t experience, int16_t cost) {
    if (experience >= 70 && experience <= 74 && morale >= 70) return cost;
    // Single precision on purpose: each product is rounded to a float before the next step, which
    // keeps products such as 100 x 1.1 whole.
    const float base = static_cast<float>(cost);
    float value = base * experienceFactor(experience);
    if (value < 1.0f) value = 1.0f;
    if (morale < 70 || morale > 90) value = value * moraleFactor(morale);
    if (value > base)
        value = std::ceil(value);
    else if (value < base)
        value = std::floor(value);
    return clampPrice(value);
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
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && gUnit[u].side == side) sum += gUnit[u].cost;
    return sum;
}
