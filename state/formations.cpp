/*
 * Manages the formation table gForm, whose slots both sides share, and keeps it in step with the
 * unit and leader records. A unit refers to its formation by slot, while the formation's number,
 * given out separately for each side, supplies its letter code. Losing a commander promotes
 * another unit of the formation at once. The repair pass rebuilds leaders, numbers and superior
 * units over the whole table and ends by renumbering the units' places.
 */
#include "state/formations.h"

#include <algorithm>

#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
bool validSlot(int16_t s) {
    return s >= 0 && s < tqz::kMaxForms;
}
bool ofSide(int16_t s, int16_t side) {
    return gForm[s].inUse && gForm[s].side == side;
}
// A gSideControl of 3 counts as the computer for either side.
bool computerPlays(int side) {
    return gSideControl == side || gSideControl == 3;
}
} // namespace

int16_t countFormationsOfSide(int16_t side) {
    int16_t n = 0;
    for (int16_t s = 0; s < tqz::kMaxForms; ++s)
        if (ofSide(s, side)) ++n;
    return n;
}

// Returns -1 when the side is at its limit or the table is full. The slot comes back with inUse
// still 0, so the caller must set it before allocating again, or the next call finds the same
// slot.
int16_t allocateFormation(int16_t side) {
    if (countFormationsOfSide(side) > tqz::kMaxFormsPerSide - 1) return -1;
    for (int16_t s = 0; s < tqz::kMaxForms; ++s) {
        if (gForm[s].inUse) continue;
        bool used[tqz::kMaxForms] = {};
        for (int16_t o = 0; o < tqz::kMaxForms; ++o)
            if (ofSide(o, side) && gForm[o].number >= 0 && gForm[o].number < tqz::kMaxForms)
                used[gForm[o].number] = true;
        int16_t number = 0;
        // Takes the lowest number the side has free: with 0, 1 and 3 in use the new formation gets
        // 2.
        while (number < tqz::kMaxForms - 1 && used[number])
            ++number;
        gForm[s].commander = -1;
        gForm[s].superiorUnit = -1;
        gForm[s].side = side;
        gForm[s].number = number;
        return s;
    }
    return -1;
}

void freeFormationSlot(int16_t slot) {
    if (!validSlot(slot)) return;
    gForm[slot].inUse = 0;
    gForm[slot].commander = -1;
}

// Numbers run like spreadsheet columns: 0 is A, 25 is Z, 26 is AA and 52 is BA. An unused slot or
// a number out of range gives an empty string.
const char* formationLetterCode(int16_t slot) {
    static char code[5];
    code[0] = 0;
    if (!validSlot(slot) || !gForm[slot].inUse) return code;
    int n = gForm[slot].number;
    if (n < 0 || n >= tqz::kMaxForms) return code;
    int i = 0;
    if (n / 26 > 0) code[i++] = static_cast<char>(64 + n / 26);
    code[i++] = static_cast<char>(65 + n % 26);
    code[i] = 0;
    return code;
}

// Wraps past the end of the table, so a side's only formation is its own successor. A slot of -1
// starts the walk at the beginning, and a side without formations gets its argument back.
int16_t nextFormationOfSide(int16_t slot, int16_t side) {
    for (int16_t s = static_cast<int16_t>(slot + 1); s < tqz::kMaxForms; ++s)
        if (s >= 0 && ofSide(s, side)) return s;
    for (int16_t s = 0; s < tqz::kMaxForms; ++s)
        if (ofSide(s, side)) return s;
    return slot;
}

int16_t previousFormationOfSide(int16_t slot, int16_t side) {
    // The min keeps a slot beyond the table from indexing past its end.
    for (int16_t s = static_cast<int16_t>(std::min<int>(slot, tqz::kMaxForms) - 1); s >= 0; --s)
        if (ofSide(s, side)) return s;
    for (int16_t s = tqz::kMaxForms - 1; s >= 0; --s)
        if (ofSide(s, side)) return s;
    return slot;
}

// Does nothing unless the unit's leader record is in use, so a second call for the same loss has
// no effect.
void replaceLostCommander(int16_t unit, int16_t announce) {
    if (unit < 0 || unit >= tqz::kMaxUnits || !gLeader[unit].inUse) return;
    gLeader[unit].inUse = 0;
    gLeader[unit].rank = 0;
    const int side = gUnit[unit].side;
    for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
        if (!gForm[f].inUse || gForm[f].commander != unit || gForm[f].side != side) continue;
        gForm[f].commander = -1;
        int16_t found = -1;
        for (int16_t u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
            if (gUnit[u].inUse && gUnit[u].formation == f && gUnit[u].status < kStatusAbandoned) {
                found = u;
                break;
            }
        }
        if (found < 0) continue;
        gForm[f].commander = found;
        // The lead unit must move too, because renumberFormationUnits copies it back over the
        // commander.
        gForm[f].leadUnit = found;
        const UnitRec& c = gUnit[found];
        if (announce && !computerPlays(c.side) && !gStateHooks.missionsBeingResolved() && c.leader >= 0 &&
            c.auxStatus == 0)
            gStateHooks.announceLeaderChange(c.leader, f, found, 2);
    }
}

void renumberFormationUnits() {
    for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
        FormRec& form = gForm[f];
        if (!form.inUse) continue;
        form.commander = form.leadUnit;
        int place = 0;
        int16_t first = -1;
        bool hqStays = false;
        for (int16_t u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
            if (!gUnit[u].inUse || gUnit[u].formation != f) continue;
            if (first < 0) first = u;
            if (u == form.leadUnit) hqStays = true;
            gUnit[u].formPlace = static_cast<uint8_t>(place++);
        }
        // The HQ has gone: the first unit left leads and commands, with the command value a new
        // formation starts with.
        if (!hqStays && first >= 0) {
            form.leadUnit = first;
            form.commander = first;
            form.reservedValue1 = 10;
        }
    }
}

void repairFormationTable() {
    countUnits(-1);
    for (int16_t u = 0; u < gUnitCount; ++u) {
        UnitRec& unit = gUnit[u];
        // A sound unit owns the leader record of its own index; one that points elsewhere gets a
        // new record there.
        if (!unit.inUse || unit.leader == u) continue;
        const uint8_t family = gClassFamily[unit.unitClass];
        int16_t kind = 2;
        if (family == kFamilyInfantry || family == kFamilySupport)
            kind = 0;
        else if (family == kFamilyGun || classInSet(kSetObserver, unit.unitClass))
            kind = 1;
        gStateHooks.createLeaderForUnit(unit.side, kind, 3, u);
        unit.leader = u;
        gLeader[u].leaderUnit = u;
    }

    // All rightful holders are noted before anything is renumbered, so a duplicate cannot take a
    // number that a later slot already holds. The lowest slot keeps a contested number.
    int16_t holder[2][tqz::kMaxForms];
    for (auto& side : holder)
        for (int16_t& h : side)
            h = -1;
    for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
        const FormRec& r = gForm[f];
        if (!r.inUse || r.side < 0 || r.side > 1 || r.number < 0 || r.number >= tqz::kMaxForms) continue;
        if (holder[r.side][r.number] < 0) holder[r.side][r.number] = f;
    }
    // Each renumbered formation takes its number out of the free list, so every number ends unique.
    for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
        FormRec& r = gForm[f];
        if (!r.inUse || r.side < 0 || r.side > 1) continue;
        if (r.number >= 0 && r.number < tqz::kMaxForms && holder[r.side][r.number] == f) continue;
        // A free number always turns up, since a side cannot have more formations than there are
        // numbers.
        for (int16_t n = 0; n < tqz::kMaxForms; ++n) {
            if (holder[r.side][n] < 0) {
                holder[r.side][n] = f;
                r.number = n;
                break;
            }
        }
    }

    countUnits(-1);
    for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
        FormRec& r = gForm[f];
        if (!r.inUse) continue;
        const int16_t hq = r.superiorUnit;
        const bool bad = hq < 0 || hq >= tqz::kMaxUnits || !gUnit[hq].inUse || gUnit[hq].side != r.side;
        if (bad) r.superiorUnit = firstUnitOfSide(r.side);
    }
    renumberFormationUnits();
}
