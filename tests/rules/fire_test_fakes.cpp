// Stand-ins for the blast, smoke and indirect-fire rules while those are not in the library; they
// count their calls so the fire tests can see what was asked of them. Weak, so the real rules
// take over once they are linked.
#include "tests/rules/fire_test_fakes.h"

FireFakeCalls gFireFakes;

__attribute__((weak)) void applyBlastToHex(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.blasts;
}
__attribute__((weak)) void blastUnitsAroundHex(int16_t, int16_t, int16_t) {
    ++gFireFakes.explosionBlasts;
}
__attribute__((weak)) void impactShellOnHex(int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.impacts;
}
__attribute__((weak)) void damageTerrain(int16_t, int16_t, int16_t) {
    ++gFireFakes.terrainDamage;
}
__attribute__((weak)) void scatterHex(int16_t, int16_t x, int16_t y, int16_t* ox, int16_t* oy) {
    *ox = x;
    *oy = y;
}
__attribute__((weak)) void addSmokeToHex(int16_t, int16_t, int16_t) {
    ++gFireFakes.smoke;
}
__attribute__((weak)) void fireSmoke(int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.smokeMissions;
}
__attribute__((weak)) void fireSmokeDischargers(int16_t) {
    ++gFireFakes.dischargers;
}
__attribute__((weak)) void resolveIndirectFireMission(int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.missions;
}
__attribute__((weak)) void fireMinelets(int16_t, int16_t, int16_t, int16_t) {
    ++gFireFakes.minelets;
}
__attribute__((weak)) void offMapShotOrigin(int16_t, int16_t*, int16_t*) {}
