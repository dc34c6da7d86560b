/*
 * Chooses the map pictures of foot units and gun crews from their class, side and remaining men.
 * assignSideIconSets fills gSideIconSet, which updateUnitIcon then uses to pick a row of base
 * codes, so it has to run again when the nations or season change. The codes are written into the
 * unit's gLoc record.
 */
#include "rules/unit_icons.h"
#include "rules/rule_math.h"

#include <algorithm>

#include "state/state.h"
#include "state/unit_classes.h"

uint8_t gSideIconSet[2] = {0, 1};

// clang-format off
uint8_t gNationIconSet[100] = {
    0, 2, 1, 2, 1, 3, 1, 1, 4, 2, 2, 2, 1, 1, 2, 1, 0, 4, 1, 4, 1, 1, 2, 4, 1, 4, 2, 1, 1, 1,
    1, 4, 1, 0, 0, 0, 1, 2, 1, 1, 3, 1, 1, 2, 0, 0, 1, 2, 1, 2, 0, 1, 1, 0, 2, 0, 4, 2, 1, 4,
    0, 0, 0, 1, 3, 0, 1, 2, 1, 2, 0, 1, 0, 1, 4, 0, 1, 2, 3, 0, 3, 4, 2, 0, 1, 0, 0, 4, 1, 4,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on

void assignSideIconSets() {
    uint8_t set[2];
    for (int s = 0; s < 2; ++s) {
        const int n = gScenario.nation[s];
        set[s] = n < 100 ? gNationIconSet[n] : 0;
    }
    // Equal sets are split before the desert rule, so 1 and 1 become 1 and 3 and the first side
    // keeps 1 even in the desert. There, 1 and 2 become 3 and 2.
    if (set[0] == set[1]) set[1] = 3;
    const bool desert = gScenario.season == 0;
    if (set[0] == 1 && set[1] != 3 && desert) set[0] = 3;
    if (set[1] == 1 && set[0] != 3 && desert) set[1] = 3;
    gSideIconSet[0] = set[0];
    gSideIconSet[1] = set[1];
}

namespace {
struct IconBases {
    int16_t infantry, cavalry, gunCrew, machineGun, antiTank;
};
constexpr IconBases kBases[5] = {
    {1000, 1057, 2812, 1060, 1042}, {1100, 1157, 2912, 1160, 1142}, {1200, 1257, 3012, 1260, 1242},
    {1300, 1357, 3112, 1360, 1342}, {5500, 5557, 5612, 5560, 5542},
};
} // namespace

int16_t updateUnitIcon(int16_t unit) {
    if (unit < 0 || unit >= gUnitCount || unit >= tqz::kMaxUnits) return 0;
    const UnitRec& u = gUnit[unit];
    if (!u.inUse) return 0;
    const int cls = u.unitClass;
    if (inList(cls, {49, 172, 179, 187, 188})) return 0;
    const int fam = gClassFamily[cls];
    if (fam != kFamilyGun && fam != kFamilyInfantry && fam != kFamilySupport) return 0;
    LocRec& l = gLoc[unit];
    const int n = std::min<int>(u.men, 13);
    if (n == 0) {
        l.frame2 = -1;
        return 0;
    }
    const int set = u.side < 2 ? gSideIconSet[u.side] : 255;
    const bool antiTank = inList(cls, {2, 29, 142, 146, 165, 206, 207, 208, 209, 212, 213, 244});
    const bool machineGun = inList(cls, {4, 7, 144, 149, 176, 177, 193, 194, 254});
    // This also keeps the index within the five rows of kBases; a side above 1 arrives as 255.
    if (set > 4) {
        // An unknown uniform set changes only what needs no base picture.
        if (antiTank || machineGun) {
            l.frame2 = -1;
            l.turretDirection = 0;
        }
        return 0;
    }
    const IconBases& b = kBases[set];
    if (antiTank) {
        l.frame = b.antiTank;
        l.frame2 = -1;
        l.turretDirection = 0;
    } else if (machineGun) {
        l.frame = b.machineGun;
        l.frame2 = -1;
        l.turretDirection = 0;
    } else if (cls == 3 || cls == 150) {
        l.frame = static_cast<int16_t>(b.cavalry - 3 * std::min(2, n / 4));
        // Pictures are 3 codes apart: from base 1057, 3 men give 1057, 4 give 1054, and 8 or more
        // give 1051.
        l.frame2 = -1;
        l.turretDirection = 0;
    } else if (fam == kFamilyGun) {
        // The gun's own picture stays and the crew is the second one: from 2812, 1 man gives 2809
        // and 6 or more give 2800.
        l.frame2 = static_cast<int16_t>(b.gunCrew - 3 * std::min(4, n / 2 + 1));
        l.turretDirection = l.hullDirection;
    } else {
        // Full strength is 13 men at the base code; with base 1000, 10 men give 1009.
        l.frame = static_cast<int16_t>(b.infantry + 3 * (13 - n));
        l.frame2 = -1;
        l.turretDirection = 0;
    }
    return 0;
}
