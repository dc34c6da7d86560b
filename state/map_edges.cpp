/*
 * Gives the two sides their map edges by looking for a key nation in a fixed order of precedence,
 * reading its edge from the nation it faces and handing the other side the opposite edge. Some
 * pairings draw a random number, so repeating the call for the same nations can change the result
 * and also advances the random sequence.
 */
#include "state/map_edges.h"

#include <initializer_list>

#include "state/random.h"
#include "state/state.h"

uint8_t gMapSidesLocked = 0;

namespace {

using List = std::initializer_list<uint8_t>;

bool member(List list, int nation) {
    for (uint8_t n : list)
        if (n == nation) return true;
    return false;
}

// The far-flung opponents that the western nations meet on either edge.
constexpr List kInsurgents = {23, 50, 26, 22, 8, 88, 72};
// Opponents that hold the east themselves: nation 37 or 38 facing one of them gets edge 0, the
// reverse of the east list in westUnless.
constexpr List kWarsawEast = {5, 19, 2, 11, 43, 39, 87, 79, 14};

struct Decision {
    int key = -1; // nation holding edge `edge`, -1 no rule applied
    uint8_t edge = 0;
};

// `opp` is the nation facing the key nation; the edge of the key nation from its exceptions.
uint8_t westUnless(int opp, List east, List coinFlip) {
    // Tested before the coin flip, so an opponent on this list costs no random draw.
    if (member(east, opp)) return 1;
    if (member(coinFlip, opp)) {
        const int16_t r = randomBelow(100);
        // A draw of exactly 50 stays west; 51 is the lowest that gives east.
        if (r > 50) return 1;
    }
    return 0;
}

// The first matching rule wins, so the order of the tests is part of the result: with 4 against 7
// the rule for 4 decides, finds 7 in its list and gives 4 edge 1, and the rule for 7 is never
// reached.
Decision decide(int a, int b, int year) {
    auto involved = [&](int n) { return a == n || b == n; };
    auto opponent = [&](int k) { return a == k ? b : a; };
    Decision d;
    auto take = [&](int k, uint8_t edge) {
        d.key = k;
        d.edge = edge;
        return d;
    };
    if (involved(44))
        return take(
            44, member({6, 33, 19, 20, 53, 75, 73, 34, 13, 12, 28, 27, 7, 30, 48, 59, 83, 84, 85, 86, 82, 31},
                       opponent(44))
                    ? 1
                    : 0);
    // With a year of 100 or less, 17 has no rule of its own here and the later tests look at its
    // opponent.
    if (involved(17) && year > 100) return take(17, 1);
    if (involved(11)) return take(11, member({5, 19, 20, 14}, opponent(11)) ? 0 : 1);
    if (involved(12) || involved(13)) {
        // When 12 meets 13, 13 is the key; 12 is in the list, so 13 gets edge 1 and 12 gets edge
        // 0.
        const int k = involved(13) ? 13 : 12;
        return take(k, westUnless(opponent(k), {5,  6,  33, 34, 13, 12, 28, 27, 7,  19, 30,
                                                48, 59, 83, 84, 85, 86, 82, 67, 54, 14},
                                  kInsurgents));
    }
    if (involved(4))
        return take(4, westUnless(opponent(4), {1, 40, 47, 6,  33, 34, 13, 12, 19, 28, 27,
                                                7, 30, 49, 48, 59, 83, 84, 85, 86, 82, 90},
                                  {8}));
    if (involved(7))
        return take(7, westUnless(opponent(7), {33, 14, 19, 20, 75, 73, 30, 40, 28, 27, 1,
                                                13, 12, 49, 48, 59, 83, 84, 85, 86, 82, 6},
                                  kInsurgents));
    if (involved(6))
        return take(6, westUnless(opponent(6), {33, 73, 30, 48, 59, 83, 84, 85, 86, 82, 45}, kInsurgents));
    if (involved(2)) return take(2, member({5, 19, 20, 79, 11, 43, 39, 87, 14}, opponent(2)) ? 0 : 1);
    if (involved(36)) return take(36, member({5, 19, 2, 11, 43, 39, 38, 87, 79, 14}, opponent(36)) ? 0 : 1);
    if (involved(37)) return take(37, member(kWarsawEast, opponent(37)) ? 0 : 1);
    if (involved(38)) return take(38, member(kWarsawEast, opponent(38)) ? 0 : 1);
    // List order settles meetings inside this group: 39 against 5 puts 39 on edge 1 and leaves 5
    // edge 0.
    for (int k : {39, 87, 79, 5})
        if (involved(k)) return take(k, 1);
    if (involved(66)) return take(66, member({65, 79, 11}, opponent(66)) ? 0 : 1);
    return d;
}

} // namespace

void chooseMapEdges() {
    if (gMapSidesLocked) return;
    const int a = gScenario.nation[0], b = gScenario.nation[1];
    const Decision d = decide(a, b, gScenario.year);
    uint8_t* edge = gScenario.mapEdge;
    if (d.key < 0) {
        // With no rule, side 0 keeps the edge already stored and only side 1 is derived from it.
        edge[1] = edge[0] == 1 ? 0 : 1;
        return;
    }
    // For nations 5 and 2 the key is 2 with edge 0, so keySide is 1 and side 0 gets edge 1. If
    // both sides are the same nation, side 0 counts as the key side.
    const int keySide = a == d.key ? 0 : 1;
    edge[keySide] = d.edge;
    edge[1 - keySide] = d.edge == 1 ? 0 : 1;
}
