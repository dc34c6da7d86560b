/*
 * Decides whether state from a saved game or a recorder stream can be used, mainly by testing
 * indexes and case values against their limits. Playback calls the record checks one at a time;
 * validateSavedState runs them over a whole SavedStateView, adds the map, scenario and recorder
 * checks and stops at the first refusal. The state is only read, and why, when given, receives a
 * text about the refused value. Links are tested for range alone, not for whether the record they
 * lead to is in use.
 */
#include "state/save_validate.h"

#include "state/unit_classes.h"

#include <cstdio>

namespace {
// Returns false so that a check can refuse in one statement. why may be null, as in playback,
// where only the verdict counts. fmt takes one or two %d; with one, b goes unused.
bool fail(std::string* why, const char* fmt, int a, int b = 0) {
    if (why) {
        char buf[160];
        std::snprintf(buf, sizeof buf, fmt, a, b);
        *why = buf;
    }
    return false;
}

// -1 stands for no link, and count is the first index refused: with a count of 4, -1 and 3 pass
// while -2 and 4 do not.
bool link(int v, int count) {
    return v >= -1 && v < count;
}
// A hex position: each coordinate -1 (off the map) or inside the per-hex arrays.
bool hexOrNone(int x, int y) {
    // The coordinates are tested apart, so column -1 with row 5 passes. Code that indexes by hex
    // must still test both, as onMapArrays does in playback.
    return link(x, tqz::kMapCols) && link(y, tqz::kMapRows);
}
// The whole of the map-object check, so the walk over the 32,000 records can test it in place and
// call validLocRecord only for the message.
bool locOnMapOrOff(const LocRec& l) {
    return hexOrNone(l.x, l.y);
}
// The map generator marks a priority target it has not placed with 222 in both coordinates.
bool notPlaced(const PriorityTargetRec& p) {
    return p.x == 222 && p.y == 222;
}
} // namespace

bool validUnitRecord(const UnitRec& u, std::string* why) {
    if (!u.inUse) return true; // free records are never read
    if (u.side > 1) return fail(why, "side %d", u.side);
    if (!link(u.formation, tqz::kMaxForms)) return fail(why, "formation %d", u.formation);
    if (!link(u.leader, tqz::kMaxUnits)) return fail(why, "leader %d", u.leader);
    if (!link(u.nextPassenger, tqz::kMaxUnits)) return fail(why, "passenger link %d", u.nextPassenger);
    if (!link(u.carriedBy, tqz::kMaxUnits)) return fail(why, "carrier link %d", u.carriedBy);
    if (!link(u.crewLink, tqz::kMaxUnits)) return fail(why, "crew link %d", u.crewLink);
    if (!link(u.spotterUnit, tqz::kMaxUnits)) return fail(why, "spotter %d", u.spotterUnit);
    if (u.order < -1) return fail(why, "order %d", u.order);
    if (!link(u.unitTypeSlot, tqz::kUnitTypeSlots)) return fail(why, "unit type slot %d", u.unitTypeSlot);
    for (int i = 0; i < 4; ++i) {
        if (!link(u.weaponSlot[i], tqz::kWeaponSlots)) return fail(why, "weapon slot %d", u.weaponSlot[i]);
        if (!link(u.spareWeaponSlot[i], tqz::kWeaponSlots))
            return fail(why, "spare weapon slot %d", u.spareWeaponSlot[i]);
    }
    if (u.status > kStatusBurning) return fail(why, "status %d", u.status);
    // 8 marks a unit that cannot move (class 216 has it by default); the move rules refuse it a move.
    if (u.movementClass > kMoveInvalid) return fail(why, "movement class %d", u.movementClass);
    // Besides a hex, the rules write the "no hex" marks themselves: one past the map's last column
    // and row when a hex order is cancelled, 255 when the unit is destroyed. The end of an air
    // strike clears the column alone, so an aircraft shot down in its strike keeps the destroyed
    // row under column 0.
    const bool onMap = u.targetX < tqz::kMapCols && u.targetY < tqz::kMapRows;
    const bool cancelled = u.targetX == tqz::kMapCols && u.targetY == tqz::kMapRows;
    const bool destroyed = u.targetX == 255 && u.targetY == 255;
    const bool strikeEnded = u.targetX == 0 && (u.targetY == tqz::kMapRows || u.targetY == 255);
    if (!onMap && !cancelled && !destroyed && !strikeEnded)
        return fail(why, "mission hex %d, %d", u.targetX, u.targetY);
    // The arrival hex has no such marks and must lie inside the per-hex arrays.
    if (u.arrivalX >= tqz::kMapCols || u.arrivalY >= tqz::kMapRows)
        return fail(why, "arrival hex %d, %d", u.arrivalX, u.arrivalY);
    return true;
}

bool validLocRecord(const LocRec& l, std::string* why) {
    if (!locOnMapOrOff(l)) return fail(why, "position %d, %d", l.x, l.y);
    return true;
}

bool validLeaderRecord(const LeaderRec& l, std::string* why) {
    if (!l.inUse) return true;
    if (!link(l.leaderUnit, tqz::kMaxUnits)) return fail(why, "leader's unit %d", l.leaderUnit);
    if (l.rankNation >= 99 || l.rank > 10) return fail(why, "rank %d of nation %d", l.rank, l.rankNation);
    return true;
}

bool validFormRecord(const FormRec& f, std::string* why) {
    if (!f.inUse) return true;
    // A formation in use must belong to side 0 or 1, whereas its three unit links may be -1 for
    // none.
    if (f.side < 0 || f.side > 1) return fail(why, "side %d", f.side);
    if (!link(f.superiorUnit, tqz::kMaxUnits)) return fail(why, "superior unit %d", f.superiorUnit);
    if (!link(f.commander, tqz::kMaxUnits)) return fail(why, "commander %d", f.commander);
    if (!link(f.leadUnit, tqz::kMaxUnits)) return fail(why, "lead unit %d", f.leadUnit);
    if (f.commandLevel > 3) return fail(why, "command level %d", f.commandLevel);
    return true;
}

// The view points into the live tables and copies no records, so it shows later changes too. maxX
// and maxY are copied and keep the values of this moment.
SavedStateView liveStateView() {
    SavedStateView v{};
    v.unit = gUnit;
    v.loc = gLoc;
    v.leader = gLeader;
    v.form = gForm;
    v.block = gBlock;
    v.edge = gEdge;
    v.way = gWay;
    v.pri = gPri;
    v.scenario = &gScenario;
    v.email = &gEmail;
    v.maxX = gMaxX;
    v.maxY = gMaxY;
    v.recChannel = gRecChannel;
    v.recordedBytes[0] = v.recordedBytes[1] = -1;
    return v;
}

bool validateSavedState(const SavedStateView& v, std::string* why) {
    std::string inner;
    // Puts the kind and number of the record before the text in inner, for example "unit 12: side
    // 2". The record checks fill inner even when why is null.
    auto withItem = [&](const char* what, int i) {
        if (why) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s %d: ", what, i);
            *why = buf + inner;
        }
        return false;
    };
    // The map in play may be smaller than the arrays but not larger. The positions below are
    // tested against the full arrays, not against maxX and maxY.
    if (v.maxX < 20 || v.maxX > tqz::kMapCols || v.maxY < 20 || v.maxY > tqz::kMapRows)
        return fail(why, "map size %d x %d", v.maxX, v.maxY);
    // Free records pass every check, so only those in use are looked at.
    for (int i = 0; i < tqz::kMaxUnits; ++i)
        if (v.unit[i].inUse && !validUnitRecord(v.unit[i], &inner)) return withItem("unit", i);
    for (int i = 0; i < tqz::kMaxLoc; ++i)
        if (!locOnMapOrOff(v.loc[i])) {
            validLocRecord(v.loc[i], &inner);
            return withItem("map object", i);
        }
    for (int i = 0; i < tqz::kMaxUnits; ++i)
        if (v.leader[i].inUse && !validLeaderRecord(v.leader[i], &inner)) return withItem("leader", i);
    for (int i = 0; i < tqz::kMaxForms; ++i)
        if (v.form[i].inUse && !validFormRecord(v.form[i], &inner)) return withItem("formation", i);
    for (int i = 0; i < tqz::kHexCount; ++i) {
        if (v.block[i].label >= tqz::kMapTextCount) return fail(why, "hex %d: label %d", i, v.block[i].label);
        if (v.edge[i].count > 6) return fail(why, "hex %d: %d edge overlays", i, v.edge[i].count);
    }
    // Free formations are included, so their way-points must also hold -1 or coordinates inside
    // the arrays.
    for (int f = 0; f < tqz::kMaxForms; ++f)
        for (int w = 0; w < tqz::kWayPoints; ++w)
            if (!hexOrNone(v.way[f][w].x, v.way[f][w].y))
                return fail(why, "way-point %d of formation %d", w, f);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < tqz::kPriTargets; ++i)
            if (!hexOrNone(v.pri[s][i].x, v.pri[s][i].y) && !notPlaced(v.pri[s][i]))
                return fail(why, "priority target %d of side %d", i, s);

    const ScenarioRec& sc = *v.scenario;
    for (int i = 0; i < tqz::kObjectives; ++i) {
        // Here 222 in the column alone is enough to leave the objective out; its row is not looked
        // at.
        if (sc.objectiveX[i] == 222) continue;
        if (sc.objectiveX[i] >= tqz::kMapCols || sc.objectiveY[i] >= tqz::kMapRows)
            return fail(why, "victory objective %d at %d", i, sc.objectiveX[i]);
    }
    for (int s = 0; s < 2; ++s) {
        if (sc.nation[s] >= 100) return fail(why, "nation %d of side %d", sc.nation[s], s);
        if (sc.mission[s] > 3) return fail(why, "mission %d of side %d", sc.mission[s], s);
        if (sc.mapEdge[s] > 1) return fail(why, "map edge %d of side %d", sc.mapEdge[s], s);
    }
    if (sc.season > 2) return fail(why, "season %d", sc.season);
    // -1 is accepted besides the four streams; startRecording then finds no stream already being
    // recorded.
    if (sc.recordingSide < -1 || sc.recordingSide >= kRecorderStreams)
        return fail(why, "recording stream %d", sc.recordingSide);
    if (v.email->sideControl < 0 || v.email->sideControl > 3)
        return fail(why, "side control %d", v.email->sideControl);

    for (int s = 0; s < kRecorderStreams; ++s) {
        const RecorderStream& r = v.recChannel[s];
        if (r.allocated > 1 || r.recording > 1) return fail(why, "recorder stream %d flags", s);
        // Without a buffer the size and positions are not used, so only the two flags above are
        // checked.
        if (!r.allocated) continue;
        if (r.capacity != kRecorderStreamSize) return fail(why, "recorder stream %d size %d", s, r.capacity);
        // recorderWrite leaves the last byte free, so even a full stream ends at 5,999,999 and
        // writePos equal to the capacity is refused. readPos may equal writePos, as it does after
        // a complete playback.
        if (r.writePos < 0 || r.writePos >= r.capacity || r.readPos < 0 || r.readPos > r.writePos)
            return fail(why, "recorder stream %d positions", s);
    }
    return true;
}
