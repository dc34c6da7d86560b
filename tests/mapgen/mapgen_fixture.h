#pragma once
// A clean generator state on a small map of open summer ground, every picture layer empty, and an
// ASCII render of a layer for the line tests.
#include <cstdint>
#include <string>

#include "mapgen/genhooks.h"
#include "mapgen/genstate.h"
#include "terrain/terrain.h"
#include "tests/support/state/state_fixtures.h"

namespace genfix {

using statefix::block;

class MapGenTest : public statefix::StateTest {
  protected:
    void SetUp() override;
    // width x height of summer clear at height 0, all layers -1, season summer in June.
    void openMap(int width, int height);
};

// Every hex of the map: "." for -1, else the piece number of a road-family picture (the road or
// railway piece set) or of a stream-family picture, else "#"; odd rows indented by two.
std::string renderLayer(const int16_t* layer);
// Sets the hex's layer to a road piece of the plain road set.
void putRoadPiece(int16_t* layer, int x, int y, int piece);

} // namespace genfix
