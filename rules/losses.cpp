/*
 * Works out how a loss shakes nearby units of the same owner, and which way a unit falls back. The
 * retreat choice scores the six neighbouring hexes, lets the home direction override the winner
 * near the map's sides, and last tests whether enemies around or on the unit's hex prevent a
 * retreat. Scoring and the final tests both draw random numbers, so a repeated call may answer
 * differently, and reordering the tests changes the random sequence.
 */
#include "rules/losses.h"

#include <cstdlib>

#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/morale.h"
#include "rules/move_cost.h"
#include "state/helpers.h"
#include "state/random.h"

namespace {

constexpr int kCrewClass = 54;
constexpr int kImpassableCost = 19999;

bool onHex(int16_t u, int16_t x, int16_t y) {
    return gLoc[u].x == x && gLoc[u].y == y;
}

bool activeEnemyOf(int16_t v, int side) {
    const UnitRec& r = gUnit[v];
    return r.inUse && r.side != side && (r.status == kStatusReady || r.status == kStatusPinned);
}

// Aims along the unit's own row at column 0 or 160, chosen by its side's mapEdge entry, so only
// the column decides the heading.
int16_t homeDirection(int16_t U) {
    const int side = gUnit[U].side;
    const int16_t homeColumn = gScenario.mapEdge[side & 1] == 0 ? 0 : 160;
    return directionsTowardHex(nullptr, gLoc[U].x, gLoc[U].y, homeColumn, gLoc[U].y);
}

bool nearSideEdge(int16_t x) {
    return x <= 5 || x >= gMaxX - 5;
}

} // namespace

void spreadLossSuppression(int16_t L) {
    if (L < 0 || L > 999) return;
    const bool vehicle = gUnit[L].isVehicle != 0;
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.offMap || gLoc[u].x < 0 || gLoc[u].owner != gLoc[L].owner) continue;
        // High experience and morale shield a unit: with 80 + 70 = 150, a draw of 150 or less
        // leaves it unshaken.
        int16_t steady = randomBelow(300);
        if (r.experience + r.morale >= steady) continue;
        const int16_t d = rangeBetweenUnits(L, u);
        int16_t add = 0;
        // A lost vehicle is felt out to 6 hexes, another loss only to 4, and the amount falls with
        // distance. Beyond that add stays 0 and addSuppression is not called.
        if (vehicle) {
            if (d <= 1) {
                int16_t s = randomBelow(3);
                add = static_cast<int16_t>(s + 5);
            } else if (d <= 3) {
                int16_t s = randomBelow(3);
                add = static_cast<int16_t>(s + 3);
            } else if (d <= 6) {
                int16_t s = randomBelow(2);
                add = static_cast<int16_t>(s + 1);
            }
        } else {
            if (d <= 1) {
                int16_t s = randomBelow(2);
                add = static_cast<int16_t>(s + 2);
            } else if (d <= 4) {
                int16_t s = randomBelow(2);
                add = static_cast<int16_t>(s + 1);
            }
        }
        if (add) addSuppression(u, add);
    }
}

int16_t countActiveEnemiesAtHex(int16_t x, int16_t y, int16_t side) {
    int16_t n = 0;
    for (int16_t v = 0; v < gUnitCount; ++v)
        if (onHex(v, x, y) && activeEnemyOf(v, side)) ++n;
    return n;
}

int16_t countEnemiesAtHex(int16_t x, int16_t y, int16_t side) {
    int16_t n = 0;
    for (int16_t v = 0; v < gUnitCount; ++v)
        if (onHex(v, x, y) && gUnit[v].inUse && gUnit[v].side != side && !gLoc[v].hidden) ++n;
    return n;
}

// Gives 0 to 21 for a usable direction and -2 for a refused one. Mines and wire are settled by a
// draw, so the same hex may pass once and fail the next time.
int16_t scoreRetreatDirection(int16_t U, int16_t dir) {
    if (U < 0 || U >= tqz::kMaxUnits) return -2;
    const UnitRec& u = gUnit[U];
    const int16_t ux = gLoc[U].x, uy = gLoc[U].y;
    const int16_t home = homeDirection(U);
    // Each step away from home costs 3: a direction two steps off starts at 21 - 6 = 15.
    int32_t score = 21 - 3 * std::abs(circularDifference(home, dir, 6));
    int16_t nx, ny;
    stepHex(dir, 1, ux, uy, &nx, &ny);
    if (nx < 0 || ny < 0 || nx >= gMaxX || ny >= gMaxY || fireOffMapOrBorder(nx, ny)) return -2;
    const bool ground = !u.airUnit;
    if (ground) {
        const int h = hexIndex(nx, ny);
        if (gMineDetect[h]) {
            int16_t r = randomBelow(99);
            if (r > 66) return -2;
        }
        if (gDragon[h] && u.isVehicle) return -2;
        if (gWire[h]) {
            int16_t r = randomBelow(99);
            if (r > 66) return -2;
        }
    }
    // With these defaults the distance test at the end cannot reject a direction when no enemy
    // unit is firing.
    int32_t fd = 99, fr = 0;
    if (isUnitIndex(gFiringUnit) && gUnit[gFiringUnit].side != u.side) {
        fd = hexDistance(ux, uy, gLoc[gFiringUnit].x, gLoc[gFiringUnit].y);
        fr = rangeBetweenUnits(gFiringUnit, U);
    }
    if (ground) {
        // Every unit in good order on a neighbouring hex inside the playing area counts once: the
        // six neighbours are six different hexes, so one walk over the units tests them all.
        int16_t nearX[6], nearY[6];
        int n = 0;
        for (int16_t d = 0; d < 6; ++d) {
            int16_t ax, ay;
            stepHex(d, 1, ux, uy, &ax, &ay);
            if (ax < 0 || ay < 0 || ax >= gMaxX || ay >= gMaxY || fireOffMapOrBorder(ax, ay)) continue;
            nearX[n] = ax;
            nearY[n] = ay;
            ++n;
        }
        for (int16_t v = 0; v < gUnitCount && n > 0; ++v) {
            const int16_t vx = gLoc[v].x, vy = gLoc[v].y;
            // A neighbour lies at most one row off.
            if (vy < uy - 1 || vy > uy + 1) continue;
            bool near = false;
            for (int k = 0; k < n && !near; ++k)
                near = vx == nearX[k] && vy == nearY[k];
            const UnitRec& r = gUnit[v];
            if (!near || !r.inUse || (r.status != kStatusReady && r.status != kStatusPinned)) continue;
            // The neighbours are those of the unit's present hex, so this deduction is the same
            // for each direction. One active enemy costs a unit on foot 30, more than the 21 it
            // can start with, and so refuses them all; a vehicle loses 5 and can bear several.
            if (r.side != u.side)
                score -= u.isVehicle ? 5 : 30;
            else if (!u.isVehicle)
                score -= 2;
        }
    }
    if (fr >= fd && fd < 5) score = -1;
    return static_cast<int16_t>(score >= 0 ? score : -2);
}

// Scores the directions first, then applies the home overrides, then the tests for enemies. The
// order matters: a 99 from the surrounded test must survive to the end, and the same-hex test can
// still turn a good direction into 99.
int16_t chooseRetreatDirection(int16_t U) {
    if (U < 0 || U >= tqz::kMaxUnits) return 99;
    const UnitRec& u = gUnit[U];
    const int16_t ux = gLoc[U].x, uy = gLoc[U].y;
    const int16_t home = homeDirection(U);
    const int16_t avoid = home == 0 ? 3 : 0;
    int32_t penalty = 0;
    int32_t score[6];
    for (int16_t j = 0; j < 6; ++j) {
        int16_t nx, ny;
        stepHex(j, 1, ux, uy, &nx, &ny);
        if (nx < 0 || ny < 0 || nx >= gMaxX || ny >= gMaxY || fireOffMapOrBorder(nx, ny)) {
            // Off the playing area only the home direction near a side column is open, and its 999
            // beats an ordinary score; other such hexes can never win.
            score[j] = (j == home && nearSideEdge(nx)) ? 999 : -3;
            continue;
        }
        int16_t enemies = countActiveEnemiesAtHex(nx, ny, u.side);
        if (enemies > 0) penalty = 60 * enemies;
        int32_t s;
        if (hexMoveCost(nx, ny, U, 1) == kImpassableCost)
            s = u.movementClass == 0 ? 99 : -2;
        else
            s = scoreRetreatDirection(U, j);
        s -= penalty;
        // Set after the penalty is taken off, so enemies on the hex cannot lower the way out
        // toward home.
        if (j == home && nearSideEdge(nx)) s = 999;
        score[j] = s;
    }
    int16_t best = -1;
    int32_t bestScore = -1;
    for (int16_t j = 0; j < 6; ++j)
        if (score[j] > -1 && score[j] > bestScore) {
            bestScore = score[j];
            best = j;
        }
    if (best < 0) best = home;
    if (best == avoid) best = home;
    int16_t n5x, n5y;
    stepHex(5, 1, ux, uy, &n5x, &n5y);
    if ((n5x <= 5 && best != home) || n5x >= gMaxX - 5) best = home;

    // Surrounded by enemies in good order.
    auto holdsEnemy = [&](int16_t x, int16_t y) {
        int16_t n = 0;
        for (int16_t v = 0; v < gUnitCount; ++v)
            if (onHex(v, x, y) && activeEnemyOf(v, u.side) && !gUnit[v].airUnit &&
                gUnit[v].unitClass != kCrewClass)
                ++n;
        return n;
    };
    int16_t count = 0;
    bool held[6];
    for (int16_t j = 0; j < 6; ++j) {
        int16_t nx, ny;
        stepHex(j, 1, ux, uy, &nx, &ny);
        held[j] = holdsEnemy(nx, ny) > 0;
        if (held[j]) ++count;
    }
    const int16_t e = holdsEnemy(ux, uy);
    int16_t result = best;
    // The number of held neighbours needed varies with the draw: a draw of 1 asks for three. Six
    // held hexes always give 99, whatever the morale.
    int16_t ring = randomBelow(3);
    if (count >= ring + 2 || count > 5) {
        int16_t nerve = randomBelow(120);
        if (u.morale < nerve || count > 5) {
            result = 99;
        } else {
            // Passing the nerve test replaces the scored choice with the lowest-numbered direction
            // that no enemy holds.
            for (int16_t j = 0; j < 6; ++j)
                if (!held[j]) {
                    result = j;
                    break;
                }
        }
    }
    if (e > 0 && result != 99) {
        // Each enemy on the unit's own hex takes 5 from morale, and the cap keeps failure
        // possible: morale 100 with one enemy gives 95, cut to 90, so a draw of 91 fails.
        int32_t keep = u.morale - 5 * e;
        if (keep > 90) keep = 90;
        int16_t r1 = randomBelow(100);
        if (keep < r1) {
            result = 99;
        } else {
            // A unit already retreating or worse must pass this second draw too.
            int16_t r2 = randomBelow(99);
            if (r2 > 33 && u.status >= kStatusRetreating) result = 99;
        }
    }
    return result;
}
