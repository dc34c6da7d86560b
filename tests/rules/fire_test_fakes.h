#pragma once
#include <cstdint>

#include "rules/fire_ext.h"

struct FireFakeCalls {
    int blasts = 0, explosionBlasts = 0, impacts = 0, terrainDamage = 0, smoke = 0, smokeMissions = 0,
        dischargers = 0, missions = 0, minelets = 0;
};
extern FireFakeCalls gFireFakes;
