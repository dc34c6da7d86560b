/*
 * Moves units into and out of carriers, and crews out of and back into vehicles, by editing the
 * shared gUnit and gLoc records. The passengers of a carrier form one linked chain: nextPassenger
 * runs down from the carrier and carriedBy points one link back, so the two must change together.
 * Automatic mounting and the menu both board units through loadPassenger, while unloadPassengers
 * empties a whole chain at once. bailOutCrew turns a vehicle's men into a separate unit tied to it
 * by crewLink, and remanVehicle merges the two again.
 */
#include "rules/transport.h"
#include "rules/rule_math.h"

#include <algorithm>

#include "rules/damage.h"
#include "rules/destroy.h"
#include "rules/fire_state.h"
#include "rules/hooks_move.h"
#include "rules/morale.h"
#include "rules/move.h"
#include "rules/path.h"
#include "rules/spotting.h"
#include "rules/unit_icons.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
// The lower bound also rejects -1, the value that ends a chain and marks a unit as not carried, so
// a link can be tested here before it is used as an index.
bool validUnit(int u) {
    return u >= 0 && u < gUnitCount && u < tqz::kMaxUnits;
}
bool insideMap(int x, int y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && x < tqz::kMapCols && y < tqz::kMapRows;
}
bool onMap(int16_t u) {
    return insideMap(gLoc[u].x, gLoc[u].y) && !gUnit[u].offMap;
}
uint32_t flagsAt(int x, int y) {
    return insideMap(x, y) ? gBlock[hexIndex(x, y)].terrainFlags : 0;
}
bool isAirCarrier(const UnitRec& u) {
    return u.airUnit || classInSet(kSetAircraft, u.unitClass);
}
// Move points are kept in a byte, so the sum stops at 255: 200 + 120 gives 255, where plain byte
// arithmetic would wrap to 64 and hand moves back.
uint8_t addCapped(int a, int b) {
    return static_cast<uint8_t>(std::min(255, a + b));
}
// Automatic mounting takes carriers from these classes. A pick in the menu does not consult the
// list and goes by capacity and kind.
const std::initializer_list<int> kTransportClasses = {
    23,  24,  25,  26,  27,  28,  32,  33,  34,  41,  42,  47,  53,  60,  120, 121, 122, 123,
    124, 125, 126, 127, 136, 138, 167, 183, 204, 205, 217, 219, 220, 237, 238, 239, 245, 251};
const std::initializer_list<int> kAirTransports = {47, 53, 60, 61, 204, 205};
const std::initializer_list<int> kFixedWing = {44, 50, 62, 214, 215, 223, 253};
const std::initializer_list<int> kStayOnFootClasses = {45, 63, 143, 147, 164, 229, 235, 242, 243, 249};

bool immobileAuxiliary(const UnitRec& u) {
    return u.auxStatus == 2;
}
} // namespace

// A class 56 vehicle with no load cost, no movement and one man counts as kind 1, so a lift
// capacity of 100 or more admits it; as kind 2 it would need at least 200.
int16_t passengerKind(int16_t unit) {
    if (!validUnit(unit)) return 0;
    const UnitRec& u = gUnit[unit];
    if (u.isVehicle) {
        if (u.unitClass == 56 && u.loadCost == 0 && u.moveAllowance == 0 && u.men == 1) return 1;
        return 2;
    }
    return u.vehicleOrGun ? 1 : 0;
}

// On foot, the men count as well: a load cost of 2 with 8 men takes 10. A vehicle takes its load
// cost alone, and the class 56 case, whose load cost is 0, is given 6 so that it still uses room.
int16_t passengerLoad(int16_t unit) {
    if (!validUnit(unit)) return 0;
    const UnitRec& u = gUnit[unit];
    if (!u.isVehicle) return static_cast<int16_t>(u.loadCost + u.men);
    if (u.unitClass == 56 && u.loadCost == 0 && u.moveAllowance == 0 && u.men == 1) return 6;
    return u.loadCost;
}

// The 9999 given for a bad link or a full chain exceeds any carrierCapacity, which stays below
// 100, so loadPassenger refuses the unit. Counting the links also ends the walk if they ever form
// a loop.
int16_t totalPassengerLoad(int16_t carrier) {
    if (!validUnit(carrier)) return 9999;
    int32_t sum = 0;
    int count = 0;
    for (int16_t p = gUnit[carrier].nextPassenger; p != -1; p = gUnit[p].nextPassenger) {
        if (!validUnit(p) || ++count >= kChainMax) return 9999;
        sum += passengerLoad(p);
    }
    return static_cast<int16_t>(std::min<int32_t>(sum, 9999));
}

int16_t carrierCapacity(int16_t carrier) {
    if (!validUnit(carrier)) return 0;
    const UnitRec& c = gUnit[carrier];
    // liftCapacity packs two values: the last two digits are the room and the hundreds are the
    // highest passengerKind admitted. For example, 112 means room for 12 and kinds 0 and 1.
    const int cap = c.liftCapacity % 100;
    if (c.unitClass == 0 && cap == 0) return 15;
    return static_cast<int16_t>(cap);
}

// Climbs one carriedBy link at a time, and that link may name another passenger: when A and then B
// board C, A points to B and B points to C. A bad link gives -1, not a partial answer.
int16_t topCarrier(int16_t unit) {
    if (!validUnit(unit)) return -1;
    int16_t u = unit;
    for (int links = 0; gUnit[u].carriedBy != -1; ++links) {
        if (links >= 15 || !validUnit(gUnit[u].carriedBy)) return -1;
        u = gUnit[u].carriedBy;
    }
    return u;
}

// Makes the same climb as topCarrier, but on a bad link or at the limit it gives back the unit
// reached so far. A unit that is not carried is its own answer.
int16_t outermostCarrier(int16_t unit) {
    if (!validUnit(unit)) return -1;
    int16_t u = unit;
    for (int links = 0; links < 10 && gUnit[u].carriedBy != -1 && validUnit(gUnit[u].carriedBy); ++links)
        u = gUnit[u].carriedBy;
    return u;
}

// Derives the elevation from the altitude level and the higher of ground and cover, so the level
// must be set before the call. With height 5 and cover 8, a landed helicopter is at 11, level 1 is
// at 17, and level 2 is fixed at 250.
void setHelicopterAltitude(int16_t unit, int16_t takeOff) {
    if (!validUnit(unit)) return;
    UnitRec& u = gUnit[unit];
    if (!isHelicopterClass(u.unitClass)) return;
    LocRec& l = gLoc[unit];
    if (!insideMap(l.x, l.y)) return;
    const BlockRec& b = gBlock[hexIndex(l.x, l.y)];
    const int ground = std::max<int>(b.height, b.coverHeight);
    if (u.altitude == 0) {
        l.elevation = static_cast<int16_t>(ground + 3);
        // The extra 6 on top of 3 equals the 9 used for level 1, so a later call on the same hex
        // leaves the elevation unchanged. A helicopter already at level 1 or 2 ignores takeOff and
        // pays nothing.
        if (takeOff) {
            l.elevation = static_cast<int16_t>(l.elevation + 6);
            u.altitude = 1;
            u.moveUsed = addCapped(u.moveUsed, u.moveAllowance / 2);
            gUndoUnit = -1;
        }
    } else if (u.altitude == 1) {
        l.elevation = static_cast<int16_t>(ground + 9);
    } else if (u.altitude == 2) {
        l.elevation = 250;
    }
}

// All refusals come before the first write, so a failed load leaves both units as they were.
// Success returns the carrier's index, which can be 0, so callers must test for >= 0.
int16_t loadPassenger(int16_t carrier, int16_t passenger) {
    if (!validUnit(carrier) || !validUnit(passenger) || carrier == passenger) return kLoadBad;
    UnitRec& c = gUnit[carrier];
    UnitRec& p = gUnit[passenger];
    if (!c.inUse || !p.inUse || c.side != p.side) return kLoadBad;
    const bool air = isAirCarrier(c);
    // From turn 1 on, an air carrier cannot load on a hex with a bridge, trees, a stream, water or
    // a building; at turn 0 the terrain does not matter.
    if (air && gScenario.currentTurn >= 1 &&
        (flagsAt(gLoc[carrier].x, gLoc[carrier].y) &
         (kTerWoodBridge | kTerStoneBridge | kTerTrees | kTerStream | kTerWater | kTerStoneBuilding |
          kTerWoodBuilding)))
        return kLoadAirHere;
    // The carrier must head its chain and the passenger must be a single unit, because the
    // insertion below overwrites the passenger's nextPassenger and would cut off riders of its
    // own.
    if (p.carriedBy != -1 || c.carriedBy != -1 || p.nextPassenger != -1) return kLoadCarried;
    if (c.status >= kStatusRetreating || p.status >= kStatusRetreating) return kLoadFleeing;
    if (totalPassengerLoad(carrier) + passengerLoad(passenger) > carrierCapacity(carrier) ||
        passengerKind(passenger) > c.liftCapacity / 100)
        return kLoadNoRoom;

    // Loading brings an aircraft down: the level goes to 0 first because the elevation is computed
    // from it. The flat 120 points, like the ground carrier's charge of load cost plus men, apply
    // while the unit has moves left.
    if (air) {
        c.altitude = 0;
        setHelicopterAltitude(carrier, 0);
        if (c.moveUsed < c.moveAllowance) c.moveUsed = addCapped(c.moveUsed, 120);
    } else if (c.moveUsed < c.moveAllowance) {
        c.moveUsed = addCapped(c.moveUsed, p.loadCost + p.men);
    }
    if (p.moveUsed < p.moveAllowance) p.moveUsed = addCapped(p.moveUsed, p.moveAllowance / 2);

    // The newcomer goes in at the head of the chain. It must take over the old head before the
    // carrier's link is overwritten, or the earlier passengers would be lost.
    p.nextPassenger = c.nextPassenger;
    if (validUnit(p.nextPassenger)) gUnit[p.nextPassenger].carriedBy = passenger;
    c.nextPassenger = passenger;
    p.carriedBy = carrier;
    gLoc[passenger].hidden = 1;
    p.order = -1;
    removeMapObject(passenger);
    gUndoUnit = -1;
    return carrier;
}

// Returns the tail of the chain, which is the unit that boarded first because loading inserts at
// the head. A blast of 0 is a plain unloading; a positive one also hits the passengers once they
// are out.
int16_t unloadPassengers(int16_t carrier, int16_t spotAfter, int16_t blast, int16_t blastArg,
                         int16_t attacker) {
    if (!validUnit(carrier) || !gUnit[carrier].inUse) return kUnloadNone;
    UnitRec& c = gUnit[carrier];
    if (c.nextPassenger == -1) return kUnloadNone;
    const int16_t cx = gLoc[carrier].x, cy = gLoc[carrier].y;
    // A carrier that is not on the map has nowhere to put its passengers.
    if (!insideMap(cx, cy)) return kUnloadNone;
    const BlockRec& b = gBlock[hexIndex(cx, cy)];
    const uint32_t f = b.terrainFlags;
    const bool bridge = (f & (kTerWoodBridge | kTerStoneBridge)) != 0;
    // Water stops unloading when the hex height is below -1: -2 refuses and -1 passes. A bridge on
    // the hex, or turn 0, lifts the ban.
    if (gScenario.currentTurn >= 1 && (f & kTerWater) && b.height < -1 && !bridge) return kUnloadDeepWater;
    if (gScenario.currentTurn >= 1 && isHelicopterClass(c.unitClass) &&
        (f & (kTerTrees | kTerWater | kTerStoneBuilding | kTerWoodBuilding)) && !bridge)
        return kUnloadHelicopterHere;

    if (isAirCarrier(c)) {
        c.altitude = 0;
        setHelicopterAltitude(carrier, 0);
        // An air carrier ends its movement by unloading, which also keeps it out of the quarter
        // charge at the end.
        c.moveUsed = std::max(c.moveUsed, c.moveAllowance);
    }
    const bool editor = gMoveHooks.editorMode();
    int16_t kept[kChainMax];
    int keptCount = 0;
    int16_t last = -1;
    int16_t prev = carrier;
    int16_t p = c.nextPassenger;
    // Each passenger takes its hex, hidden flag and movement figures from the unit ahead of it, so
    // the carrier's values pass down the chain. The walk must therefore run from head to tail and
    // read next before the links are cleared.
    for (int steps = 0; p != -1 && validUnit(p) && steps < kChainMax; ++steps) {
        captureObjectiveAtUnit(prev);
        UnitRec& pu = gUnit[p];
        UnitRec& pv = gUnit[prev];
        const int16_t next = pu.nextPassenger;
        pu.nextPassenger = -1;
        pu.carriedBy = -1;
        pv.nextPassenger = -1;
        gLoc[p].hidden = gLoc[prev].hidden;
        placeMapObject(p, gLoc[prev].x, gLoc[prev].y);
        pu.altitude = 0;
        setHelicopterAltitude(p, 0);
        // Points spent by the unit ahead are added to the passenger's own, with at least 1 charged
        // if that unit has not moved, and capped at the passenger's allowance. With 4 ahead and 3
        // of its own against an allowance of 6, the result is 6; with 0 and 0 it is 1.
        int used = pu.moveUsed + pv.moveUsed + (pv.moveUsed == 0 ? 1 : 0);
        used = std::min(used, pu.moveAllowance == 0 ? 1 : static_cast<int>(pu.moveAllowance));
        pu.moveUsed = static_cast<uint8_t>(used);
        pu.hexesMoved = std::min<uint8_t>(pv.hexesMoved, 1);
        pu.lastTurnMoves = pv.lastTurnMoves;
        pu.offMap = 0;
        pu.dugIn = 0;
        if (!editor) pu.unloadedThisTurn = 1;
        // This reads the carrier, not the unit ahead, so the extra point does not build up along
        // the chain.
        pu.suppression = static_cast<uint8_t>(std::min(99, c.suppression + 1));
        gMoveRules.addSuppression(p, 0);
        last = p;
        // A passenger lost here is not kept, so spotting and blast pass it by. It can still be the
        // returned tail, which is why the boat branch below tests inUse again.
        if (fireOffMapOrBorder(gLoc[p].x, gLoc[p].y)) {
            gMoveRules.destroyUnit(p, 1, blast > 0 ? attacker : static_cast<int16_t>(-1));
        } else if (keptCount < kChainMax) {
            kept[keptCount++] = p;
        }
        prev = p;
        p = next;
    }
    c.nextPassenger = -1;

    // Spotting and hits wait until the whole chain is unlinked and placed, so a loss among the
    // passengers cannot disturb the walk above.
    if (spotAfter)
        for (int i = 0; i < keptCount; ++i)
            gMoveRules.updateUnitSpotting(kept[i], 1, 1);
    if (blast > 0) {
        for (int i = 0; i < keptCount; ++i) {
            // Riders of an ordinary carrier are hit at 150. In an apcCarrier a roll up to its
            // survivability gives 40 and a higher one 100: with survivability 5, a 5 gives 40 and
            // a 6 gives 100.
            int16_t pct = 150;
            if (c.apcCarrier) {
                const int16_t roll = randomBelow(9);
                pct = roll > c.survivability ? 100 : 40;
            }
            gMoveRules.applySoftTargetHit(kept[i], blast, blastArg, pct, attacker);
        }
    }
    gStateHooks.redrawFlagMarkers();
    gUndoUnit = -1;
    // A crossing boat is used up by landing. The tail unit gets the riverBoats mark and has its
    // shots and movement set as spent, and then the boat is deleted, so c must not be used after
    // this branch.
    if (c.oobIndex == kCrossingBoatOobIndex) {
        if (validUnit(last) && gUnit[last].inUse) {
            UnitRec& l = gUnit[last];
            l.riverBoats = 1;
            l.hexesMoved = 3;
            for (auto& s : l.shotsThisTurn)
                s = 4;
            l.moveUsed = l.moveAllowance;
        }
        removeMapObject(carrier);
        deleteUnit(carrier);
        countUnits(-1);
    } else if (c.moveUsed < c.moveAllowance) {
        c.moveUsed = addCapped(c.moveUsed, c.moveAllowance / 4);
    }
    return last;
}

// ---- Automatic mounting ----
namespace {
bool seaAssault() {
    return gBeach != 0;
}
// The stayOnFoot flag counts only when excludeSupport is 0; otherwise the class list and the gun
// and support families decide who stays out. The index is used unchecked, so callers keep it in
// range.
bool candidatePassenger(int16_t u, int16_t side, int16_t excludeSupport) {
    const UnitRec& p = gUnit[u];
    if (!p.inUse || p.side != side || p.carriedBy != -1 || p.isVehicle || p.status >= kStatusAbandoned ||
        !onMap(u) || p.airUnit || p.reinforceTurn || immobileAuxiliary(p))
        return false;
    const int fam = gClassFamily[p.unitClass];
    const bool support = fam == kFamilyGun || fam == kFamilySupport;
    if (excludeSupport && (p.unitClass == 55 || inList(p.unitClass, kStayOnFootClasses) || support))
        return false;
    if (seaAssault() && (p.unitClass == 55 || support)) return false;
    if (!excludeSupport && p.stayOnFoot) return false;
    return true;
}
// A negative formation accepts carriers of any formation.
bool candidateCarrier(int16_t c, int16_t side, int16_t formation, int16_t airOnly) {
    const UnitRec& u = gUnit[c];
    if (!u.inUse || u.side != side || u.carriedBy != -1 || !u.isVehicle || u.status >= kStatusAbandoned ||
        !onMap(c) || inList(u.unitClass, kFixedWing) || immobileAuxiliary(u) ||
        !inList(u.unitClass, kTransportClasses))
        return false;
    if (formation >= 0 && u.formation != formation) return false;
    const bool airTransport = inList(u.unitClass, kAirTransports);
    if (airOnly && !airTransport) return false;
    // With a wide river or a beach in play, a carrier must be an air transport, belong to class
    // 33, 34, 41 or 42, or have a swim speed.
    if ((gWideRiver || gBeach) && !(airTransport || u.unitClass == 33 || u.unitClass == 34 ||
                                    u.unitClass == 41 || u.unitClass == 42 || u.swimSpeed > 0))
        return false;
    return true;
}
// Tries the carriers nearest the passenger first; true when one took it.
bool mountPassenger(int16_t p, int16_t side, int16_t formation, int16_t airOnly) {
    OpenEntry order[kOpenListMax + 1];
    int16_t count = 0;
    for (int16_t c = 0; c < gUnitCount && c < tqz::kMaxUnits; ++c) {
        if (c == p || !candidateCarrier(c, side, formation, airOnly)) continue;
        // The array is bounded, so if more carriers qualify than fit, those with the lowest
        // indexes are the ones compared.
        if (count >= kOpenListMax) break;
        const int16_t range = hexDistance(gLoc[p].x, gLoc[p].y, gLoc[c].x, gLoc[c].y);
        // Sorted by the negated range so that the nearest carrier comes last (taken first).
        count = insertOpenEntry(c, 0, 0, count, static_cast<int16_t>(-range), order);
    }
    for (int i = count - 1; i >= 0; --i)
        if (loadPassenger(order[i].x, p) >= 0) return true;
    return false;
}
} // namespace

// Units choose in index order, so low indexes get the nearest seats. A unit that finds no room in
// its own formation stays on foot.
void loadOneFormation(int16_t side, int16_t formation, int16_t excludeSupport) {
    for (int16_t p = 0; p < gUnitCount && p < tqz::kMaxUnits; ++p) {
        if (gUnit[p].formation != formation || !candidatePassenger(p, side, excludeSupport)) continue;
        mountPassenger(p, side, formation, 0);
    }
}

void loadAllFormations(int16_t side, int16_t excludeSupport) {
    if (side < 0 || side > 1) return;
    const int mission = gScenario.mission[side];
    // For missions other than 0 and 1 no formation is mounted here.
    if (mission != 0 && mission != 1) return;
    for (int16_t f = 0; f < tqz::kMaxForms; ++f)
        if (gForm[f].inUse && gForm[f].side == side) loadOneFormation(side, f, excludeSupport);
}

// Units first try carriers of their own formation, then those left over try the whole side.
// airOnly restricts just the second pass, and that pass runs even when the mission stops the
// first.
void loadSideIntoTransports(int16_t side, int16_t excludeSupport, int16_t airOnly) {
    if (side < 0 || side > 1) return;
    loadAllFormations(side, excludeSupport);
    for (int16_t p = 0; p < gUnitCount && p < tqz::kMaxUnits; ++p)
        if (candidatePassenger(p, side, excludeSupport)) mountPassenger(p, side, -1, airOnly);
}

// Mounts units of one formation on carriers standing in the same hex. A negative x takes the
// formation's units wherever they are; otherwise just those at x, y. The result is the carrier of
// the last unit loaded, or -1 if none was.
int16_t findTransport(int16_t side, int16_t formation, int16_t x, int16_t y) {
    int16_t result = -1;
    for (int16_t p = 0; p < gUnitCount && p < tqz::kMaxUnits; ++p) {
        const UnitRec& pu = gUnit[p];
        if (!pu.inUse || pu.side != side || pu.formation != formation || pu.isVehicle ||
            pu.status > kStatusPinned || !onMap(p) || pu.carriedBy != -1 || pu.airUnit || pu.reinforceTurn)
            continue;
        if (x >= 0 && (gLoc[p].x != x || gLoc[p].y != y)) continue;
        for (int16_t c = 0; c < gUnitCount && c < tqz::kMaxUnits; ++c) {
            const UnitRec& cu = gUnit[c];
            // Whether the candidate is itself being carried is not tested here, because
            // loadPassenger refuses that case and the search goes on.
            if (c == p || !cu.inUse || cu.side != side || cu.formation != formation || !cu.isVehicle ||
                cu.status > kStatusPinned || !onMap(c) || gLoc[c].x != gLoc[p].x || gLoc[c].y != gLoc[p].y)
                continue;
            // Of the aircraft only a transport helicopter standing on the ground takes passengers
            // here; the other vehicles by their family.
            const bool transportHelicopter = cu.unitClass == 53 || cu.unitClass == 204 || cu.unitClass == 205;
            if (transportHelicopter) {
                if (cu.altitude != 0) continue;
            } else {
                const int fam = gClassFamily[cu.unitClass];
                if (classInSet(kSetAircraft, cu.unitClass) ||
                    (fam != kFamilyArmour && fam != kFamilyCarrier && fam != kFamilySoftTransport))
                    continue;
            }
            if (loadPassenger(c, p) >= 0) {
                gMoveHooks.setCursorHex(gLoc[c].x, gLoc[c].y);
                result = c;
                break;
            }
        }
    }
    return result;
}

// ---- The load and unload menu ----
namespace {
// fmt must contain exactly one %s; text beyond 127 characters is cut.
void errorLine(int16_t unit, const char* fmt, const char* name) {
    char text[128];
    std::snprintf(text, sizeof text, fmt, name);
    gMoveHooks.showUnitErrorLine(unit, text);
}
// The buffer is shared between calls, so the name must be used before the next call overwrites it.
const char* unitName15(int16_t u) {
    static char buf[16];
    std::snprintf(buf, sizeof buf, "%.15s", gUnit[u].name);
    return buf;
}
bool beforeBattleOrEditor() {
    return gScenario.currentTurn == 0 || gMoveHooks.editorMode();
}
// The menu's answer to a picked unit: -1 keeps the menu open, else the carrier.
int16_t tryLoadPicked(int16_t u, int16_t picked) {
    UnitRec& a = gUnit[u];
    UnitRec& b = gUnit[picked];
    if (picked == u) {
        gMoveHooks.showUnitErrorLine(u, "<<<CAN'T LOAD SELF>>>");
        return -1;
    }
    if (a.side != b.side) {
        gMoveHooks.showUnitErrorLine(u, "<<<WRONG PLAYER>>>");
        return -1;
    }
    if (gScenario.currentTurn == 0 && !gMoveHooks.editorMode() && (a.auxStatus == 2 || b.auxStatus == 2)) {
        gMoveHooks.showAuxiliaryRefusal(1);
        return -1;
    }
    // During battle the two units must share a hex, or be adjacent if either is of class 41 or 42.
    // Before battle and in the editor distance does not matter.
    if (!beforeBattleOrEditor()) {
        const int16_t range = hexDistance(gLoc[u].x, gLoc[u].y, gLoc[picked].x, gLoc[picked].y);
        const bool boat = a.unitClass == 41 || a.unitClass == 42 || b.unitClass == 41 || b.unitClass == 42;
        if (!(range == 0 || (range == 1 && boat))) {
            errorLine(u, "<<< %s IS TOO FAR AWAY>>>", unitName15(picked));
            return -1;
        }
    }
    if (b.status >= kStatusRetreating) {
        errorLine(u, "<<< %s IS FLEEING>>>", unitName15(picked));
        return -1;
    }
    // The player may pick either end, so the larger liftCapacity becomes the carrier and a tie
    // goes to the picked unit. The packed value is compared whole: 112 beats 99 although its room
    // is just 12.
    const int16_t carrier = a.liftCapacity > b.liftCapacity ? u : picked;
    const int16_t passenger = carrier == u ? picked : u;
    const int16_t r = loadPassenger(carrier, passenger);
    if (r >= 0) return carrier;
    if (r == kLoadNoRoom)
        errorLine(u, "<<< %s IS TOO HEAVY>>>", unitName15(passenger));
    else if (r == kLoadAirHere)
        gMoveHooks.showUnitErrorLine(u, "<<<YOU CANNOT LOAD TROOPS HERE>>>");
    else
        errorLine(u, "<<< %s NOT LOADED>>>", unitName15(passenger));
    return -1;
}
} // namespace

// A unit with passengers unloads at once and no menu opens. The caller should go on with the
// returned unit: the last one unloaded, the new carrier, or the same unit if nothing changed.
int16_t loadUnloadMenu(int16_t unit) {
    if (!validUnit(unit) || !gUnit[unit].inUse) return unit;
    UnitRec& u = gUnit[unit];
    if (u.status >= kStatusRetreating) {
        errorLine(unit, "<<< %s IS FLEEING>>>", unitName15(unit));
        return unit;
    }
    if (u.nextPassenger != -1) {
        const int16_t r = unloadPassengers(unit, 1, 0, 0, -1);
        if (r == kUnloadDeepWater)
            errorLine(unit, "<<< %s CAN'T UNLOAD HERE>>>", unitName15(unit));
        else if (r == kUnloadHelicopterHere)
            gMoveHooks.showUnitErrorLine(unit, "<<<YOU CANNOT UNLOAD HERE>>>");
        return r >= 0 ? r : unit;
    }

    const int savedPane = gCurrentPane;
    const int16_t savedMargin = gLeftMargin;
    gCurrentPane = kPaneRight;
    // The menu takes the right panel on its own, one button a line: in a row the later buttons ran
    // off the screen, and the panel's other commands are not active meanwhile (the caller redraws it).
    gfxFillPane(paneFor(kPaneRight), 0);
    gLeftMargin = 4;
    // Bevelled, in proportional glyphs: the fixed cells of text buttons make "Mount Hex" wider
    // than the panel.
    gButtonStyleOverride = {};
    gButtonStyleOverride.on = 1;
    gButtonStyleOverride.bevel = 1;
    ButtonListRec list;
    openButtonList(&list, 4, 4, -1, "Load Unit\n");
    addTextButtonWithId(2, &list, "Zoom In\n");
    addTextButtonWithId(3, &list, "Zoom Out\n");
    addTextButtonWithId(4, &list, "Centre\n");
    addTextButtonWithId(5, &list, "Cancel\n");
    addTextButtonWithId(6, &list, "Mount Hex\n");
    addTextButtonWithId(7, &list, "Mount All\n");
    gButtonStyleOverride = {};
    gLeftMargin = savedMargin;
    setActiveButtonList(&list);
    clearButtonHints();
    setButtonHint(2, "Zoom the Map\n");
    setButtonHint(3, "Unzoom the Map\n");
    setButtonHint(4, "Centre on the unit");
    setButtonHint(5, "Cancel Load Order\n");
    setButtonHint(6, "Mount up all units into platoon transport(s) - ONLY for this hex");
    setButtonHint(7, "Mount up ALL units into platoon transport(s) - ENTIRE platoon");
    gCurrentPane = savedPane;

    int16_t result = unit;
    // A quit request also ends the loop, with the unit itself as the result.
    for (bool open = true; open && !shellQuitRequested();) {
        updateScreen();
        const int id = pollButtons(true);
        updateStatusLine(0, true);
        gMoveHooks.scrollMap();
        switch (id) {
        case 2:
        case 3:
            if (gShellHooks.zoomMapTo && gShellHooks.currentZoom) {
                const int z = std::clamp(gShellHooks.currentZoom() + (id == 2 ? 1 : -1), 0, 5);
                gShellHooks.zoomMapTo(z);
            }
            break;
        case 4:
            gMoveHooks.centreMapOnUnit(unit);
            break;
        case 5:
        case kEscId:
            open = false;
            break;
        case 6:
            findTransport(u.side, u.formation, gLoc[unit].x, gLoc[unit].y);
            // The answer of findTransport may concern another member of the platoon, so the chain
            // of this unit is climbed instead; if it was not mounted, that gives the unit itself.
            result = outermostCarrier(unit);
            open = false;
            break;
        case 7:
            // Before battle the platoon mounts on its nearest carriers at any distance; during
            // battle each unit needs a carrier in its own hex.
            if (beforeBattleOrEditor())
                loadOneFormation(u.side, u.formation, 0);
            else
                findTransport(u.side, u.formation, -1, -1);
            result = outermostCarrier(unit);
            open = false;
            break;
        // With no button chosen, the mini-map gets the click first, and then the hex under the
        // mouse is tried. A refused pick leaves the menu open for another.
        default: {
            if (gMoveHooks.handleMiniMapClick()) break;
            int16_t hx, hy;
            if (!gMoveHooks.pickHexUnderMouse(&hx, &hy)) break;
            const int16_t picked = gMoveHooks.findUnitAtHex(hx, hy);
            if (!validUnit(picked)) break;
            const int16_t carrier = tryLoadPicked(unit, picked);
            if (carrier >= 0) {
                result = carrier;
                open = false;
            }
            break;
        }
        }
    }
    // The active list is a local variable, so it must be closed before this function returns.
    closeButtonList(&list);
    clearButtonHints();
    return result < 0 ? unit : result;
}

// ---- Crews ----
int16_t bailOutCrew(int16_t vehicle, int16_t forced, int16_t suppression) {
    if (!validUnit(vehicle) || !gUnit[vehicle].inUse) return -1;
    UnitRec& v = gUnit[vehicle];
    if (!v.vehicleOrGun || !insideMap(gLoc[vehicle].x, gLoc[vehicle].y)) return -1;
    if (!forced && !(v.moveAllowance == 0 || v.status == kStatusRetreating || v.status == kStatusRouted))
        return -1;
    const int16_t crew = allocateUnit(v.side);
    if (crew < 0) return -1;
    if (v.nextPassenger != -1) unloadPassengers(vehicle, 0, 0, 0, -1);
    const int fam = gClassFamily[v.unitClass];
    if (fam == kFamilyGun || fam == kFamilySupport) gLoc[vehicle].frame2 = -1;

    UnitRec& c = gUnit[crew];
    // The whole record is copied, so each field that must not be shared, such as the chain links
    // and lift capacity, is reset below. Men, status and the rest are assigned after the equipping
    // call so that the vehicle's values stand.
    c = v;
    for (auto& n : c.weaponNation)
        n = 0;
    c.oobNation = gScenario.nation[v.side < 2 ? v.side : 0];
    c.oobIndex = kCrewOobIndex;
    c.liftCapacity = 0;
    c.vehicleOrGun = 0;
    c.nextPassenger = -1;
    c.carriedBy = -1;
    c.inUse = 1;
    c.unitTypeSlot = -1;
    if (bindUnitType(crew, c.oobNation, kCrewOobIndex) < 0) {
        c.inUse = 0;
        deleteUnit(crew);
        return -1;
    }
    equipUnitFromType(crew, 1, 1);
    countUnits(-1);
    c.men = v.men;
    v.men = 0;
    // The crew takes the vehicle's status before that is overwritten; leaving an already abandoned
    // vehicle makes it routed.
    c.status = v.status == kStatusAbandoned ? static_cast<uint8_t>(kStatusRouted) : v.status;
    v.status = kStatusAbandoned;
    if (v.unitTypeSlot >= 0) c.casualtyTally = v.casualtyTally;
    c.suppression = v.suppression;
    c.formation = v.formation;
    c.formPlace = static_cast<uint8_t>(std::min(255, v.formPlace + 50));
    c.side = v.side;
    c.hullBearing = v.hullBearing;
    c.turretBearing = v.turretBearing;
    c.coreUnit = v.coreUnit;
    c.fireRange = 2;
    // The link is kept on both sides because remanVehiclesAtStart accepts a pair only when each
    // names the other.
    c.crewLink = vehicle;
    v.crewLink = crew;
    gLoc[crew] = gLoc[vehicle];
    gLoc[crew].frame2 = -1;
    placeMapObject(crew, gLoc[vehicle].x, gLoc[vehicle].y);
    // Leader records are indexed by unit, so the leader moves to the crew's slot and the old slot
    // is released.
    if (v.leader >= 0 && v.leader < tqz::kMaxUnits) {
        gLeader[crew] = gLeader[v.leader];
        gLeader[crew].leaderUnit = crew;
        gLeader[v.leader].rank = 0;
        gLeader[v.leader].inUse = 0;
    }
    c.leader = crew;
    if (v.formation >= 0 && v.formation < tqz::kMaxForms && gForm[v.formation].leadUnit == vehicle) {
        gForm[v.formation].leadUnit = crew;
        if (gForm[v.formation].commander == vehicle) gForm[v.formation].commander = crew;
    }
    if (forced) gMoveRules.addSuppression(crew, suppression);
    updateUnitIcon(crew);
    gStateHooks.redrawFlagMarkers();
    return crew;
}

// Pass -1 for one of the two units to have it searched for on the other's side; the first match in
// index order within maxRange is taken, not the nearest. If none is found, the validity test below
// returns -1.
int16_t remanVehicle(int16_t vehicle, int16_t crew, int16_t maxRange) {
    auto rangeOf = [](int16_t a, int16_t b) {
        return hexDistance(gLoc[a].x, gLoc[a].y, gLoc[b].x, gLoc[b].y);
    };
    if (vehicle == -1 && validUnit(crew)) {
        for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i)
            if (gUnit[i].inUse && gUnit[i].status == kStatusAbandoned && gUnit[i].side == gUnit[crew].side &&
                rangeOf(i, crew) <= maxRange) {
                vehicle = i;
                break;
            }
    } else if (crew == -1 && validUnit(vehicle)) {
        for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i)
            if (gUnit[i].inUse && gUnit[i].oobIndex == kCrewOobIndex &&
                gUnit[i].side == gUnit[vehicle].side && rangeOf(i, vehicle) <= maxRange) {
                crew = i;
                break;
            }
    }
    if (!validUnit(vehicle) || !validUnit(crew) || vehicle == crew) return -1;
    UnitRec& v = gUnit[vehicle];
    UnitRec& c = gUnit[crew];
    if (!v.inUse || !c.inUse || c.oobIndex != kCrewOobIndex) return -1;
    const int turn = gScenario.currentTurn;
    // At turn 0 or above 49 the vehicle need not be abandoned, and from turn 50 the test of the
    // crew's men and status is dropped too.
    if (!(v.status == kStatusAbandoned || turn == 0 || turn > 49)) return -1;
    if (rangeOf(vehicle, crew) > maxRange) return -1;
    if (turn < 50 && (c.men == 0 || c.status > kStatusPinned)) return -1;
    v.status = c.status;
    v.suppression = c.suppression;
    v.men = c.men;
    v.casualtyTally = static_cast<uint8_t>(std::min(255, v.casualtyTally + c.casualtyTally));
    updateUnitIcon(vehicle);
    // The leader and the formation's lead must pass to the vehicle before the crew unit is
    // deleted.
    gLeader[vehicle] = gLeader[crew];
    gLeader[vehicle].leaderUnit = vehicle;
    v.leader = vehicle;
    if (c.formation >= 0 && c.formation < tqz::kMaxForms && gForm[c.formation].leadUnit == crew) {
        gForm[c.formation].leadUnit = vehicle;
        if (gForm[c.formation].commander == crew) gForm[c.formation].commander = vehicle;
    }
    v.crewLink = -1;
    c.crewLink = -1;
    v.coreUnit = c.coreUnit;
    removeMapObject(crew);
    deleteUnit(crew);
    countUnits(-1);
    gStateHooks.redrawFlagMarkers();
    return vehicle;
}

// Turn 99 opens the relaxed rules of remanVehicle, and it is still set on return.
void remanVehiclesAtStart() {
    gScenario.currentTurn = 99;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        if (gUnit[i].inUse && !gUnit[i].coreUnit) {
            removeMapObject(i);
            deleteUnit(i);
        }
    }
    // An abandoned vehicle has no men and is skipped; its crew does the work when its own index
    // comes up. The crew is made ready first because the vehicle inherits that status.
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse) continue;
        if (u.crewLink == -1) {
            if (u.status == kStatusBurning) u.status = kStatusDestroyed;
            continue;
        }
        if (u.men == 0) continue;
        const int16_t v = u.crewLink;
        u.status = kStatusReady;
        if (validUnit(v) && gUnit[v].inUse && gUnit[v].crewLink == i) remanVehicle(v, i, 999);
    }
    countUnits(-1);
}
