#pragma once
// Edge overlays of the whole map: where two terrain types meet, the hex of the lower-ranking type
// gets pictures of its higher-ranking neighbours over its sides, and hexes below a higher hill
// level become slopes.
void buildEdgeOverlays();
