#pragma once
// Line-feature shape sets: streams, hedgerows and trench lines (23 pieces each), the wide rivers'
// pieces, and the road-family set (secondary and paved roads with their bridges) and the railway
// and tramline set.
#include "tools/makedata/art_common.h"

namespace makedata::art {

// The 23 river pieces of a wide river set (frames 0..22).
PicSet wideRiverPieces(bool frozen);
// The road piece set (24) and the railway and tramline set (57), full size.
PicSet roadSet();
PicSet railSet();
// One of the stream-family sets: 6 streams, 77 frozen streams, 50/51 hedgerows, 52/53/54 trenches.
PicSet streamFamilySet(int set);

} // namespace makedata::art
