/*
 * Builds the one-line status text of a unit by appending pieces to one static buffer. Both
 * formatters empty the buffer, return it empty for a unit number out of range, take the leading
 * word from a shared chooser and then add their own suffixes. The chooser can also change the unit
 * record, so formatting a unit is not purely a read.
 */
#include "battleui/unit_status.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "state/state.h"

const char* const gStatusText[10] = {"Ready",       "Pinned",    "Retreating",        "Routed",
                                     "Abandoned",   "Destroyed", "Destroyed-Burning", "Buttoned",
                                     "Immobilised", "Passenger"};
char gStatusBuffer[120];

namespace {

constexpr int kTextButtoned = 7, kTextImmobilised = 8, kTextPassenger = 9;

void append(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Writes at the current end of the text, so the buffer must already hold a terminated string; a
// text that outgrows it is cut at 119 characters.
void append(const char* fmt, ...) {
    const size_t used = std::strlen(gStatusBuffer);
    if (used + 1 >= sizeof gStatusBuffer) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(gStatusBuffer + used, sizeof gStatusBuffer - used, fmt, ap);
    va_end(ap);
}

// The order-of-battle speed of the unit's type; 0 when the unit has no type.
int typeSpeed(const UnitRec& r) {
    if (r.unitTypeSlot < 0 || r.unitTypeSlot >= tqz::kUnitTypeSlots) return 0;
    return gUnitType[r.unitTypeSlot].speed;
}

// The base word of both texts; `staticTypes` lets an Ammo Carrier or Area SAM whose type never
// moves read Ready instead of Immobilised.
const char* baseWord(UnitRec& r, bool staticTypes) {
    if (r.carriedBy >= 0) return gStatusText[kTextPassenger];
    if (r.status == kStatusPinned && r.isVehicle) return gStatusText[kTextButtoned];
    if (r.status >= kStatusRetreating || !r.isVehicle || r.moveAllowance != 0 || r.swimSpeed != 0)
        return r.status <= 6 ? gStatusText[r.status] : "";
    if (staticTypes && (r.unitClass == 56 || r.unitClass == 16) && typeSpeed(r) == 0)
        return gStatusText[kStatusReady];
    // Clearing this before the caller tests it for the speed suffix means that Immobilised is
    // never followed by a speed.
    r.hexesMoved = 0;
    return gStatusText[kTextImmobilised];
}

bool isUnit(int16_t unit) {
    return unit >= 0 && unit < tqz::kMaxUnits;
}

} // namespace

// The speed goes on last: 3 hexes moved give (29400 + 2640) / 5280, which the integer division
// cuts to 6 mph.
const char* formatUnitStatus(int16_t unit, uint8_t withSpeed) {
    gStatusBuffer[0] = 0;
    if (!isUnit(unit)) return gStatusBuffer;
    UnitRec& r = gUnit[unit];
    append("%s", baseWord(r, true));
    if (r.dugIn == 1 && r.carriedBy < 0 && r.status < kStatusDestroyed && r.offMap == 0) append(",Dug In");
    if (r.auxStatus != 0 && (gEditorMode == 1 || gScenario.currentTurn == 0))
        append("%s", r.auxStatus == 1 ? " [Aux]" : " [Fix]");
    if (r.reinforceTurn != 0) {
        if (gEditorMode == 1) {
            append(",Reinforce turn %d at %d:%d %d%%", r.reinforceTurn, r.arrivalX, r.arrivalY,
                   r.arrivalChance);
        } else {
            // Outside the editor the arrival turn replaces everything gathered so far, the base
            // word included.
            gStatusBuffer[0] = 0;
            append("Reinforce %d ", r.reinforceTurn);
        }
    }
    // hexesMoved x 9800 feet per hour, in miles, rounded.
    if (r.hexesMoved != 0 && withSpeed != 0)
        append(", moving at %d mph", (r.hexesMoved * 9800 + 2640) / 5280);
    return gStatusBuffer;
}

const char* formatUnitStatusShort(int16_t unit, uint8_t withReinforce) {
    gStatusBuffer[0] = 0;
    if (!isUnit(unit)) return gStatusBuffer;
    UnitRec& r = gUnit[unit];
    append("%s", baseWord(r, false));
    if (withReinforce == 1 && r.reinforceTurn != 0) append(",R[%.2d]", r.reinforceTurn);
    return gStatusBuffer;
}
