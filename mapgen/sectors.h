#pragma once
// The generator's plan of the front: the water plan of gSectorPlan and the first victory
// objective as the anchor of the front sector.
void planMapSectors();
