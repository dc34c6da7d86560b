#pragma once
// The ground shape sets: for every ground terrain, frames 0..30 are the edge pieces (frame k
// covers the hex sides of the edge-piece mask k) and frames 31.. its picture variants.
#include "tools/makedata/art_common.h"

#include <vector>

namespace makedata::art {

struct GroundSetInfo {
    int set;
    int variants;
};
// Every ground set the terrain-type table names, with its variant count.
std::vector<GroundSetInfo> groundSets();
// The full-size pictures of one ground set (empty for a set that is not a ground set).
PicSet buildGroundSet(int set);

// One full hex of a ground set's texture (variant -1 is the plain texture the edges use), for
// the other builders that draw ground under their own pictures.
Canvas groundHex(int set, int variant);

} // namespace makedata::art
