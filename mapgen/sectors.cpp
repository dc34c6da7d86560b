/*
 * Resets the sector plan, objectives and priority targets, then picks a front sector and marks
 * water around it. Sectors are ten hexes wide: column l and row m steer both the water plan and
 * the first objective. The resets come first because objective 0 is filled in again at the end.
 */
#include "mapgen/sectors.h"

#include <algorithm>
#include <cstring>

#include "mapgen/genstate.h"
#include "state/random.h"
#include "state/state.h"

void planMapSectors() {
    std::memset(gSectorPlan, 0, sizeof gSectorPlan);
    for (int i = 0; i < tqz::kObjectives; ++i) {
        gScenario.objectiveX[i] = gScenario.objectiveY[i] = 222;
        gScenario.objectiveValue[i] = 50;
        gScenario.objectiveOwner[i] = 2;
    }
    for (auto& side : gPri)
        for (PriorityTargetRec& p : side) {
            p.active = p.shown = 0;
            p.x = p.y = 222;
        }
    const int ws = gMaxX / 10, hs = gMaxY / 10;
    const int16_t rowDraw = randomBelow(static_cast<int16_t>(std::max(hs / 2, 2)));
    const int m = rowDraw + hs / 4;
    const int16_t columnDraw = randomBelow(2);
    // A map 100 wide gives l = 4 or 5. A side with a mission above 1 moves it to 2 or 7, and the
    // later side wins.
    int l = static_cast<int>(columnDraw + 0.4 * ws);
    for (int s = 0; s < 2; ++s) {
        if (gScenario.mission[s] <= 1) continue; // Delay and Defend hold the front
        if (gScenario.mapEdge[s] == 0)
            l = static_cast<int>(0.2 * ws);
        else if (gScenario.mapEdge[s] == 1)
            l = static_cast<int>(0.7 * ws);
        gScenario.objectiveOwner[0] = static_cast<uint8_t>(s);
    }
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 6; ++j) {
            // With l = 2, column 3 gets 2 while columns 1 and 7 and row m get 1.
            if ((l < 4 && i == l + 1) || (l > 6 && i == l - 1))
                setSectorCell(kWaterPlan, i, j, 2);
            else if ((l < 4 && i == l - 1) || (l > 6 && i == l + 1) || j == m || (l > 6 && i == 2) ||
                     (l < 4 && i == 7))
                setSectorCell(kWaterPlan, i, j, 1);
        }
    const int16_t ox = randomBelow(10);
    const int16_t oy = randomBelow(10);
    gScenario.objectiveX[0] = static_cast<uint8_t>(std::clamp(ox + 10 * l, 0, 255));
    gScenario.objectiveY[0] = static_cast<uint8_t>(std::clamp(oy + 10 * m, 0, 255));
}
