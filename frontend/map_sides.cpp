#include "frontend/map_sides.h"

#include "state/map_edges.h"
#include "state/state.h"

void toggleMapSidesLock() {
    gMapSidesLocked = gMapSidesLocked ? 0 : 1;
}

void exchangeMapSides() {
    const uint8_t edge0 = gScenario.mapEdge[0];
    gScenario.mapEdge[0] = gScenario.mapEdge[1];
    gScenario.mapEdge[1] = edge0;
    // An exchanged pair would be undone by the next battle's choice.
    gMapSidesLocked = 1;
}
