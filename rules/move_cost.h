#pragma once
// Movement costs of a hex for a unit, the move radius shown to the player, and two small direction
// and terrain helpers. Every move, path and reach computation prices hexes through hexMoveCost.
#include <cstdint>

#include "state/state.h"

constexpr int16_t kImpassable = 19999; // never added to a budget

// Movement points by terrain row and movement class (foot, wheeled, all-terrain, tracked, boat,
// assault boat, amphibious, aircraft).
enum MoveCostRow : int16_t {
    kRowOpen = 0,
    kRowField = 1,
    kRowTrees = 3,
    kRowStream = 4,
    kRowStoneBuilding = 5,
    kRowWoodBuilding = 6,
    kRowSecondaryRoad = 7,
    kRowPavedRoad = 8,
    kRowWoodBridge = 9,
    kRowStoneBridge = 10,
    kRowSwamp = 11,
    kRowRough = 13,
};
extern const int16_t gMoveCost[16][8];

// Movement points left on reaching each hex in the last radius fill, -1 unreached.
extern int16_t gRadiusLeft[tqz::kHexCount];
extern int16_t gRadiusCount; // hexes marked by the last fill
constexpr int kRadiusStackSize = 222;

// The points the unit pays to enter (x, y), kImpassable when it may not. strict 1 for an actual
// move, 0 for planning (path search, radius, deployment). gUnitCountMap must be current.
int16_t hexMoveCost(int16_t x, int16_t y, int16_t unit, int16_t strict);
// hexMoveCost for one unit over many hexes: what the price takes from the unit, its class and the
// scenario is worked out once, so that a search pays only for the hex's own part.
class HexPricer {
  public:
    HexPricer(int16_t unit, int16_t strict);
    int16_t price(int16_t x, int16_t y) const { return priceOf<true>(x, y); }
    // The price with no unit on the hex. A unit count never lowers a price, and each unit raises it
    // by at most one point where it stays passable, so this is the least the hex can cost.
    int16_t priceUnoccupied(int16_t x, int16_t y) const { return priceOf<false>(x, y); }
    // All that the price takes from the unit, its class and the scenario, reduced to what changes a
    // result: two pricers with equal keys price every hex alike.
    struct Key {
        bool valid, air, aircraftClass, motoWagon, vehicleLike, wheeled, winter, wireBlocked, wireTrained;
        bool bicyclePack, ski, defender, frozenStreams, swimLeft, standsStill, riverBoats;
        int8_t swims; // the sign of the swimming speed
        int16_t strict;
        int cls, m, wire;
        bool operator==(const Key&) const = default;
    };
    Key key() const;

  private:
    template <bool kCounted> int16_t priceOf(int16_t x, int16_t y) const;
    bool valid_ = false, air_ = false, aircraftClass_ = false, motoWagon_ = false, vehicleLike_ = false;
    bool wheeled_ = false, winter_ = false, wireBlocked_ = false, wireTrained_ = false, bicyclePack_ = false;
    bool ski_ = false, defender_ = false, frozenStreams_ = false;
    int16_t strict_;
    int cls_ = 0, m_ = 0, wire_ = 0;
    int swimSpeed_ = 0, moveUsed_ = 0, moveAllowance_ = 0, riverBoats_ = 0;
};
// The planning price (strict 0) of each hex for one unit, priced once per search: the searches look
// at a hex from up to six sides. Only one memo is live at a time; the map, the units and
// gUnitCountMap stay as they are while it is.
class HexCostMemo {
  public:
    explicit HexCostMemo(int16_t unit);
    int16_t cost(int16_t x, int16_t y) const { return costAt(hexIndex(x, y), x, y); }
    // The same with the hex index the caller already has.
    int16_t costAt(int index, int16_t x, int16_t y) const {
        int16_t& c = sPrice[index];
        if (c < 0) c = pricer_.price(x, y);
        return c;
    }

  private:
    static int16_t sPrice[tqz::kHexCount]; // -1 not priced yet
    HexPricer pricer_;
};
// Overlay byte of every hex: 0 where the unit can still get to this turn, 1 elsewhere.
void computeMoveRadius(int16_t unit);
// The direction 0..5 from hex 1 toward hex 2.
int16_t hexDirectionToward(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
bool isWaterHex(int16_t x, int16_t y);

// The movement class a unit moves by: its own (from its unit type) when it is a valid class, else
// the class default.
int16_t unitMovementClass(int16_t unit);
