/*
 * Takes a unit out of the battle as a loss, together with the passengers chained to it, and puts
 * effect markers on the map. destroyUnit first plays out the special endings, a blast or a crash,
 * and then walks the nextPassenger chain, writing each loss into the shared unit and location
 * tables. A status of kStatusDestroyed or above marks a loss as counted, so a repeated call counts
 * nothing twice. Markers are not placed on the way; placeEffectMarker is a separate call.
 */
#include "rules/destroy.h"

#include "rules/blast.h"
#include "rules/experience.h"
#include "rules/fire_msg.h"
#include "rules/fire_state.h"
#include "rules/hooks_fire.h"
#include "rules/smoke.h"
#include "rules/terrain_damage.h"
#include "rules/transport.h"
#include "shell/hints.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/unit_classes.h"

namespace {

constexpr int kAmmoCarrierClass = 56;

// One explosion of the carrier's load on a hex: terrain, blast, fire and smoke.
void explodeOnHex(int16_t x, int16_t y, int16_t source, bool shown) {
    damageTerrain(x, y, 20);
    blastUnitsAroundHex(x, y, source);
    impactShellOnHex(x, y, 999, 1);
    addSmokeToHex(x, y, 75);
    // Only the sound depends on shown; terrain, units, fire and smoke are affected by a hidden
    // carrier too.
    if (shown) fireSound(4);
}

void cursorTo(int16_t x, int16_t y) {
    gFireHooks.setCursorHex(x, y);
    gFireHooks.keepCursorHexInView();
}

} // namespace

void destroyUnit(int16_t U, int16_t killPassengers, int16_t killer) {
    (void)killPassengers; // every caller destroys the passengers with their carrier
    if (U < 0 || U >= tqz::kMaxUnits) return;
    UnitRec& u = gUnit[U];
    u.targetX = 255;
    u.targetY = 255;
    u.order = kOrderNone;
    // A wreck already counted does not blow up or fall out of the sky a second time.
    const bool alreadyLost = u.status >= kStatusDestroyed;
    const int16_t x = gLoc[U].x, y = gLoc[U].y;
    const bool shown = !gLoc[U].hidden;

    if (!alreadyLost && u.unitClass == kAmmoCarrierClass && x >= 0 && !fireOffMapOrBorder(x, y) &&
        u.status != kStatusAbandoned) {
        gImpactSound = 47;
        if (shown) cursorTo(x, y);
        gFireHooks.animateShot(x, y, x, y, 1, 1526, -1);
        explodeOnHex(x, y, U, shown);
        if (shown) {
            fireMsgClear();
            fireMsgAt(18, 4, "Ammo Explosion at %d,%d!", x, y);
            fireMsgShow();
        }
        // Both dice are rolled even if no further blast follows. A 1 on happens lets secondaries
        // occur and a 1 on twice makes them two, so with even dice 1 carrier in 12 gives two and 3
        // in 12 give one.
        int16_t twice = randomOneTo(4);
        const int count = twice == 1 ? 2 : 1;
        int16_t happens = randomOneTo(3);
        if (happens == 1) {
            for (int i = 0; i < count; ++i) {
                // The step starts from the carrier's own hex each time, so two secondaries can
                // strike the same neighbour.
                int16_t dir = randomBelow(6);
                int16_t sx, sy;
                stepHex(dir, 1, x, y, &sx, &sy);
                gImpactSound = 0;
                if (shown) cursorTo(sx, sy);
                gFireHooks.animateShot(sx, sy, sx, sy, 1, 1526, -1);
                if (shown) {
                    fireMsgClear();
                    fireMsgAt(18, 4, "Secondary Explosion at %d,%d!", sx, sy);
                    fireUpdate();
                }
                explodeOnHex(sx, sy, U, shown);
                if (shown) {
                    fireInkReset();
                    pauseAfterMessage();
                }
            }
        }
    }

    if (!alreadyLost && isHelicopterClass(u.unitClass) && x >= 0) {
        gImpactSound = 0;
        gFireHooks.animateShot(x, y, x, y, 1, 1526, -1);
        impactShellOnHex(x, y, 999, 1);
        if (shown) cursorTo(x, y);
        if (shown) fireSound(4);
        // The loop below leaves units flagged airUnit on the map, so the helicopter is taken off
        // here.
        removeMapObject(U);
        u.targetX = 0;
        u.order = kOrderNone;
    }

    // The unit and the passengers it carries, one after the other.
    int16_t v = U;
    int guard = 0;
    // The walk ends at the first free or already destroyed record, and guard ends it should the
    // links form a ring.
    while (v >= 0 && v < gUnitCount && v < tqz::kMaxUnits && guard++ < tqz::kMaxUnits) {
        UnitRec& r = gUnit[v];
        if (!r.inUse || r.status >= kStatusDestroyed) break;
        r.hexesMoved = 0;
        // The men still alive join the earlier casualties before men is cleared. The byte stops at
        // 255: 250 and 10 give 255, not 4.
        int tally = r.casualtyTally + r.men;
        r.casualtyTally = static_cast<uint8_t>(tally > 255 ? 255 : tally);
        r.men = 0;
        r.status = kStatusDestroyed;
        r.lossPoints = r.cost;
        gLoc[v].hidden = 0;
        if (killer >= 0 && killer < tqz::kMaxUnits) awardKillExperience(killer, v);
        replaceLostCommander(v, 1);
        // Read before the link is cut and before deleteUnit can drop the record; the walk needs it
        // to go on.
        const int16_t next = r.nextPassenger;
        r.nextPassenger = -1;
        // Vehicles and guns keep their map object as a wreck; units on foot vanish.
        if (!r.vehicleOrGun && !r.airUnit) removeMapObject(v);
        removeMapObject(tqz::kLocNationBase + v);
        if (next >= 0 && next < tqz::kMaxUnits) gUnit[next].carriedBy = -1;
        gFireHooks.recordUnit(v);
        gFireHooks.recordMapObject(v);
        // Crew units are deleted outright, last of all, because the hooks above still record them
        // by index.
        if (r.oobIndex == kCrewOobIndex) {
            deleteUnit(v);
            renumberFormationUnits();
        }
        v = next;
    }
}

void placeEffectMarker(int16_t U, int16_t picture, int16_t variants) {
    if (U < 0 || U >= gUnitCount || U >= tqz::kMaxUnits) return;
    const int16_t x = gLoc[U].x, y = gLoc[U].y;
    const uint32_t f = hexFlags(x, y);
    if (picture == kMarkerBurning && (f & kTerWater) && !(f & (kTerWoodBridge | kTerStoneBridge))) {
        removeMapObject(U); // it sinks
        return;
    }
    // Each unit owns one effect slot, so a new marker replaces its old one.
    const int32_t k = tqz::kLocEffectBase + U;
    // The two frames are rolled apart and may differ: picture 1467 with 3 variants gives 1467 to
    // 1469 for each.
    int16_t a = randomBelow(variants);
    int16_t b = randomBelow(variants);
    LocRec& m = gLoc[k];
    m.frame = static_cast<int16_t>(picture + a);
    m.frame2 = static_cast<int16_t>(picture + b);
    m.hullDirection = 5;
    m.turretDirection = 5;
    m.hidden = 0;
    m.owner = 2;
    placeMapObject(k, x, y);
    if (picture == kMarkerBurning && x >= 0 && !fireOffMapOrBorder(x, y)) gBlock[hexIndex(x, y)].smoke = 102;
    gFireHooks.recordEffectMarker(U);
}
