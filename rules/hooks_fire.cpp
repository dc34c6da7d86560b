/*
 * Supplies the fallback functions that the fire rules reach through gFireHooks. Computer-player
 * and most display entries do nothing, while unit placement, the range setting and the recorder
 * entries forward to real functions. resetFireHooks replaces the whole table, so hooks installed
 * earlier must be installed again after it.
 */
#include "rules/hooks_fire.h"

#include "shell/settings.h"
#include "state/helpers.h"
#include "state/recorder.h"
#include "state/state.h"

namespace {
void noBombard(int16_t, int16_t, int16_t, uint8_t) {}
void noAnimate(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void noHex(int16_t, int16_t) {}
void noVoid() {}
void noCentre(int16_t, int16_t, int16_t, int16_t) {}
void noMiniMap(int16_t, int16_t) {}
void placeOnly(int16_t unit, int16_t x, int16_t y) {
    placeMapObject(unit, x, y);
}
int16_t sideZero() {
    return 0;
}
int16_t settingsRangeUnits() {
    return gSettings.rangeCode;
}
void recorderHooks(int16_t on) {
    setRecorderHooks(on != 0);
}
void unitEvent(int16_t u) {
    if (anyStreamFlaggedToRecord()) recordUnit(u);
}
void objectEvent(int32_t k) {
    if (anyStreamFlaggedToRecord()) recordMapObject(k);
}
// Unlike unitEvent and objectEvent, this doesn't check for a flagged stream first.
void markerEvent(int16_t u) {
    recordMapObject(tqz::kLocEffectBase + u);
    recordLookAt(static_cast<int16_t>(tqz::kLocEffectBase + u));
}
void soundEvent(int16_t n) {
    recordSound(n);
}
void fillPane(int16_t pane, int16_t colour) {
    clearPaneRecorded(pane, colour);
}

// Entries are matched by position, so their order must follow the members of FireHooks; several
// share a signature and would swap silently.
constexpr FireHooks kDefaults = {
    noBombard,          noAnimate,     noHex,     noVoid,      noVoid,
    noCentre,           noMiniMap,     placeOnly, sideZero,    sideZero,
    settingsRangeUnits, recorderHooks, unitEvent, objectEvent, markerEvent,
    soundEvent,         fillPane,
};
} // namespace

FireHooks gFireHooks = kDefaults;

void resetFireHooks() {
    gFireHooks = kDefaults;
}
