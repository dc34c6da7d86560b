#include "rules/path.h"

#include "rules/move.h"
#include "rules/move_cost.h"
#include "state/helpers.h"

int16_t gPathCost[tqz::kHexCount];
uint8_t gPathDir[tqz::kHexCount];
PathStep gPathSteps[kPathStepMax];
int16_t gPathStartX = -1, gPathStartY = -1, gPathGoalX = -1, gPathGoalY = -1;

namespace {
OpenEntry sOpen[kOpenListMax + 1];

bool strictlyInside(int x, int y) {
    return x > 0 && y > 0 && x < gMaxX - 1 && y < gMaxY - 1 && x < tqz::kMapCols && y < tqz::kMapRows;
}
} // namespace

void countUnitsPerHex(int16_t side) {
    for (int i = 0; i < tqz::kHexCount; ++i)
        gUnitCountMap[i] = 0;
    for (int i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        const LocRec& l = gLoc[i];
        if (!strictlyInside(l.x, l.y)) continue;
        uint8_t& n = gUnitCountMap[hexIndex(l.x, l.y)];
        if (n < 255) ++n;
        // The computer's own wrecks block its path search twice over.
        if (l.owner == side && (gSideControl == side || gSideControl == 3) &&
            gUnit[i].status >= kStatusAbandoned && n < 255)
            ++n;
    }
    updateSwimmingTanks();
}

int16_t insertOpenEntry(int16_t x, int16_t y, int16_t direction, int16_t count, int16_t pointsLeft,
                        OpenEntry* list) {
    if (count < 0) count = 0;
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (list[mid].pointsLeft >= pointsLeft)
            hi = mid;
        else
            lo = mid + 1;
    }
    for (int i = count; i > lo; --i)
        list[i] = list[i - 1];
    list[lo] = OpenEntry{x, y, {0, 0}, pointsLeft, direction};
    return static_cast<int16_t>(count + 1);
}

int16_t findPath(int16_t unit, int16_t budget, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 == x2 && y1 == y2) return 0;
    if (!strictlyInside(x1, y1) || !strictlyInside(x2, y2)) return -1;
    if (unit < 0 || unit >= tqz::kMaxUnits) return -1;
    if (hexDistance(x1, y1, x2, y2) == 1) {
        if (hexMoveCost(x2, y2, unit, 0) >= kImpassable) return -1;
        gPathSteps[0] = PathStep{x2, y2, 0};
        return 1;
    }
    for (int i = 0; i < tqz::kHexCount; ++i)
        gPathCost[i] = -1;
    gPathStartX = x1;
    gPathStartY = y1;
    gPathGoalX = x2;
    gPathGoalY = y2;
    int16_t count = insertOpenEntry(x1, y1, 0, 0, budget, sOpen);
    countUnitsPerHex(gUnit[unit].side);

    int taken = 0;
    bool reached = false;
    for (;;) {
        if (count == 0 || taken > kPathExpansionMax) {
            if (taken > kPathExpansionMax || !reached) return -1;
            break;
        }
        const OpenEntry e = sOpen[--count];
        ++taken;
        const int h = hexIndex(e.x, e.y);
        if (e.pointsLeft < gPathCost[h]) continue; // a better route got here meanwhile
        gPathCost[h] = e.pointsLeft;
        gPathDir[h] = static_cast<uint8_t>(e.direction);
        if (e.x == x2 && e.y == y2) {
            reached = true;
            break;
        }
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx, ny;
            stepHex(d, 1, e.x, e.y, &nx, &ny);
            if (!strictlyInside(nx, ny)) continue;
            const int16_t c = hexMoveCost(nx, ny, unit, 0);
            if (c >= kImpassable) continue; // even a huge budget never buys an impassable hex
            const int32_t left = int32_t(e.pointsLeft) - c;
            const int n = hexIndex(nx, ny);
            if (left <= gPathCost[n]) continue;
            gPathCost[n] = static_cast<int16_t>(left);
            if (count > kOpenListMax - 1) return -1;
            count = insertOpenEntry(nx, ny, d, count, static_cast<int16_t>(left), sOpen);
        }
    }

    // Walk back from the goal once to measure the route, then store the part next to the start
    // when the route is longer than the store.
    int length = 0;
    {
        int16_t x = x2, y = y2;
        while (!(x == x1 && y == y1)) {
            if (!strictlyInside(x, y) || length >= 9999) return -1;
            ++length;
            const int16_t back = wrapDirection(static_cast<int16_t>(gPathDir[hexIndex(x, y)] + 3));
            stepHex(back, 1, x, y, &x, &y);
        }
    }
    const int skip = length > kPathStepMax ? length - kPathStepMax : 0;
    int16_t x = x2, y = y2;
    int stored = 0;
    for (int i = 0; i < length; ++i) {
        if (i >= skip) gPathSteps[stored++] = PathStep{x, y, 0};
        const int16_t back = wrapDirection(static_cast<int16_t>(gPathDir[hexIndex(x, y)] + 3));
        stepHex(back, 1, x, y, &x, &y);
    }
    return static_cast<int16_t>(stored);
}
