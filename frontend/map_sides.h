#pragma once
// The scenario editor's hold on the map sides: a lock that keeps each side's edge through new
// battles, and an exchange of the two edges that also locks them. New battles choose the edges
// through assignMapEdgesByNations, which leaves locked sides alone.
void toggleMapSidesLock();
void exchangeMapSides();
