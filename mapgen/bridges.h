#pragma once
// Taking the bridges off a map: the scenario editor's command, and the generator on maps that must
// be crossed by boat.
#include <cstdint>

// Every bridge of the inner map goes: a bridged water hex becomes plain water, a bridged ice hex
// plain ice; the road pictures over them go too. The border ring keeps its hexes.
void removeAllBridges();

// River width of the next generated map (0..9, -1 the generator's own choice); the deployment
// screen's map view asks for it before it rebuilds a wide-river map.
extern int16_t gRiverWidth;
