#pragma once
// Small helpers shared by the generator's passes: map bounds, the scenario's season and place, and
// the levelling of a hex.
#include <cstdint>
#include <initializer_list>

#include "mapgen/genstate.h"
#include "state/in_list.h"
#include "state/state.h"
#include "terrain/terrain.h"

namespace genpass {

inline int mapW() {
    return gMaxX < tqz::kMapCols ? static_cast<int>(gMaxX) : tqz::kMapCols;
}
inline int mapH() {
    return gMaxY < tqz::kMapRows ? static_cast<int>(gMaxY) : tqz::kMapRows;
}
// Strictly inside the map: off the border ring.
inline bool inner(int x, int y) {
    return x > 0 && y > 0 && x < mapW() - 1 && y < mapH() - 1;
}
inline bool onMap(int x, int y) {
    return x >= 0 && y >= 0 && x < mapW() && y < mapH();
}
inline int season() {
    return gScenario.season;
}
inline int month() {
    return gScenario.month;
}
inline int climate() {
    return gScenario.climateClass;
}
inline bool monthIn(int lo, int hi) {
    return month() >= lo && month() <= hi;
}
inline bool locationIn(std::initializer_list<int> list) {
    return inList(gScenario.location, list);
}
// The desert places of red sand.
inline bool redSandDesert() {
    return locationIn({20, 34, 72, 145, 148, 153, 155, 159, 161, 171, 174});
}
inline uint32_t& flagsAt(int x, int y) {
    return gBlock[hexIndex(x, y)].terrainFlags;
}
inline void layTerrain(int x, int y, int16_t id) {
    if (id < 0 || id >= kTerrainTypeCount) return;
    const int i = hexIndex(x, y);
    gTerrain[i] = pickTerrainPicture(id);
    gTerId[i] = static_cast<uint16_t>(id);
}
// The hex becomes plain ground of the current set at the level.
inline void levelHex(int x, int y, int level) {
    const int i = hexIndex(x, y);
    layTerrain(x, y, terrainIdAt(gGroundSet, static_cast<int16_t>(level)));
    BlockRec& b = gBlock[i];
    b.terrainFlags = 0;
    b.smoke = 0;
    gSmoke[i] = gRoad[i] = gPaved[i] = gField[i] = gRiver[i] = -1;
    b.coverHeight = 0;
    b.height = static_cast<int16_t>(10 * level);
}
// A tree of the kind: a random picture, cover and building values, the trees flag.
void plantTree(int x, int y, int16_t kind, bool evenOdds);

} // namespace genpass
