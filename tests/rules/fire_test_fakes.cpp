// Stand-ins for the blast, smoke and indirect-fire rules, which are not in this build yet; they
// count their calls so the fire tests can see what was asked of them.
#include "tests/rules/fire_test_fakes.h"

FireFakeCalls gFireFakes;

void applyBlastToHex(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.blasts;
}
void blastUnitsAroundHex(int16_t, int16_t, int16_t) {
    ++gFireFakes.explosionBlasts;
}
void impactShellOnHex(int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.impacts;
}
void damageTerrain(int16_t, int16_t, int16_t) {
    ++gFireFakes.terrainDamage;
}
void scatterHex(int16_t, int16_t x, int16_t y, int16_t* ox, int16_t* oy) {
    *ox = x;
    *oy = y;
}
void addSmokeToHex(int16_t, int16_t, int16_t) {
    ++gFireFakes.smoke;
}
void fireSmoke(int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.smokeMissions;
}
void fireSmokeDischargers(int16_t) {
    ++gFireFakes.dischargers;
}
void resolveIndirectFireMission(int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.missions;
}
void fireMinelets(int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.minelets;
}
void offMapShotOrigin(int16_t, int16_t*, int16_t*) {}
