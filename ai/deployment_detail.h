#pragma once
// Small shared pieces of the computer deployment's source files.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "state/in_list.h"
#include "state/state.h"

namespace deploy_detail {
inline int sideIndex(int side) {
    return side == 1 ? 1 : 0;
}
inline int16_t clampTo(int32_t v, int32_t lo, int32_t hi) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, lo, std::max(lo, hi)));
}
// Every fraction of the width in integers, so 0.25 x 100 gives 25 exactly.
inline int32_t widthPart(int32_t percent) {
    return percent * gMaxX / 100;
}
inline int32_t heightPart(int32_t percent) {
    return percent * gMaxY / 100;
}
// -1 for a side on the west edge, +1 on the east: adding it moves toward the own edge.
inline int16_t dirOf(int16_t side) {
    return gScenario.mapEdge[sideIndex(side)] == 1 ? 1 : -1;
}
// A draw range of at least one, so a tiny map never asks for rb(0).
inline int16_t atLeastOne(int32_t n) {
    return static_cast<int16_t>(std::clamp<int32_t>(n, 1, 32767));
}
} // namespace deploy_detail
