#include "rules/hooks_indirect.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win/format.h"
#include "rules/armour.h"
#include "rules/damage.h"
#include "rules/destroy.h"
#include "rules/engineers.h"
#include "rules/experience.h"
#include "rules/fire.h"
#include "rules/fire_msg.h"
#include "rules/hardtarget.h"
#include "rules/hit.h"
#include "rules/hooks_fire.h"
#include "rules/los.h"
#include "rules/morale.h"
#include "rules/spotting.h"
#include "rules/transport.h"
#include "rules/unit_icons.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/state.h"
#include "state/unit_classes.h"

NearBatchCheck gNearBatchCheck;

namespace {
// The log's text is sLogText[sLogStart, sLogEnd): a plain buffer, as a message is appended at every
// mission and the log is read only now and then. Past 64 KiB it keeps its last 32 KiB; the bytes
// before the start go only now and then, which spares a 32 KiB move every few hundred messages.
constexpr size_t kLogSlack = size_t{1} << 20;          // bytes before the start kept at most
constexpr size_t kLogRoom = kLogSlack + 65536 + 256; // the most the buffer holds
std::unique_ptr<char[]> sLogText;
size_t sLogStart = 0, sLogEnd = 0;
std::string sLogRead; // the log as indirectMessageLog last gave it

void appendToLog(const char* text, size_t len) { // len = strlen(text), below 256
    if (!sLogText) sLogText.reset(new char[kLogRoom]);
    char* t = sLogText.get();
    std::memcpy(t + sLogEnd, text, len);
    sLogEnd += len;
    if (sLogEnd == sLogStart || t[sLogEnd - 1] != '\n') t[sLogEnd++] = '\n';
    if (sLogEnd - sLogStart > 65536) sLogStart = sLogEnd - 32768;
    if (sLogStart > kLogSlack) {
        std::memmove(t, t + sLogStart, sLogEnd - sLogStart);
        sLogEnd -= sLogStart;
        sLogStart = 0;
    }
}

// A hex distance is never below the rows between the two hexes (for map hexes and -1), and a unit
// more than 6 hexes away scores nothing: this cheap bound skips the distance for most units.
inline int16_t nearPoints(int16_t ux, int16_t uy, int16_t x, int16_t y) {
    if (std::abs(y - uy) > 6) return 0;
    const int16_t r = ux == -1 && uy == -1 && x == -1 && y == -1 ? 100 : hexRange(ux, uy, x, y);
    return r <= 1 ? 3 : r <= 3 ? 2 : r <= 6 ? 1 : 0;
}

// The units a near score of an observer of one side counts, in unit order, with their measured
// hexes: kept while a NearUnitsBatch lives (see hooks_indirect.h).
struct NearHex {
    int16_t x, y;
};
struct NearBatch {
    int depth = 0;
    bool built = false;
    int side = 0;
    std::vector<NearHex> own, foes;
};
NearBatch sBatch;

// Whether unit j counts as an own unit or as a foe of an observer of side, by its record alone.
inline void nearKinds(int16_t j, int side, bool& asOwn, bool& asFoe) {
    const UnitRec& v = gUnit[j];
    const LocRec& lj = gLoc[j];
    asOwn = asFoe = false;
    if (!v.inUse || v.unitClass == 0) return;
    const bool sameSide = lj.owner == side;
    asOwn = sameSide && v.status <= 3;
    asFoe = !sameSide && v.status < 2;
    if (gClassFamily[v.unitClass] <= 2 || lj.x < 0) asOwn = asFoe = false;
}

void buildBatch(int side) {
    sBatch.built = true;
    sBatch.side = side;
    sBatch.own.clear();
    sBatch.foes.clear();
    for (int16_t j = 0; j < gUnitCount; ++j) {
        bool asOwn, asFoe;
        nearKinds(j, side, asOwn, asFoe);
        if (!asOwn && !asFoe) continue;
        NearHex h;
        measuredHex(j, h.x, h.y);
        (asOwn ? sBatch.own : sBatch.foes).push_back(h);
    }
    // By row, so that a score reads only the rows within 6 of the target's (a sum of integers is
    // the same in any order).
    const auto byRow = [](const NearHex& a, const NearHex& b) { return a.y < b.y; };
    std::sort(sBatch.own.begin(), sBatch.own.end(), byRow);
    std::sort(sBatch.foes.begin(), sBatch.foes.end(), byRow);
}

int16_t sumNear(const std::vector<NearHex>& list, int16_t ux, int16_t uy) {
    int16_t score = 0;
    auto h = std::lower_bound(list.begin(), list.end(), uy - 6,
                              [](const NearHex& e, int row) { return e.y < row; });
    for (; h != list.end() && h->y <= uy + 6; ++h)
        score = static_cast<int16_t>(score + nearPoints(ux, uy, h->x, h->y));
    return score;
}

// The units-near scores of mode 1 (own units still able to act) and mode 0 (enemies neither
// broken nor worse), each when asked for, from one walk over the units.
void walkNearBoth(int16_t observer, int16_t unit, int16_t* own, int16_t* foes) {
    const int side = gLoc[observer].owner;
    // rangeBetweenUnits(unit, j) with the unit's own hex read once.
    int16_t ux, uy;
    measuredHex(unit, ux, uy);
    int16_t ownScore = 0, foeScore = 0;
    for (int16_t j = 0; j < gUnitCount; ++j) {
        bool asOwn, asFoe;
        nearKinds(j, side, asOwn, asFoe);
        asOwn = asOwn && own;
        asFoe = asFoe && foes;
        if (!asOwn && !asFoe) continue;
        int16_t points = 3; // range 0 for a slot past the records
        if (j < tqz::kMaxUnits) {
            int16_t x, y;
            measuredHex(j, x, y);
            points = nearPoints(ux, uy, x, y);
        }
        if (asOwn)
            ownScore = static_cast<int16_t>(ownScore + points);
        else
            foeScore = static_cast<int16_t>(foeScore + points);
    }
    if (own) *own = ownScore;
    if (foes) *foes = foeScore;
}

void scoreNearBoth(int16_t observer, int16_t unit, int16_t* own, int16_t* foes) {
    if (own) *own = 0;
    if (foes) *foes = 0;
    if (!isUnitIndex(observer) || !isUnitIndex(unit)) return;
    if (sBatch.depth == 0 || gUnitCount > tqz::kMaxUnits) {
        walkNearBoth(observer, unit, own, foes);
        return;
    }
    const int side = gLoc[observer].owner;
    if (!sBatch.built || sBatch.side != side) buildBatch(side);
    ++gNearBatchCheck.answers;
    int16_t ux, uy;
    measuredHex(unit, ux, uy);
    if (own) *own = sumNear(sBatch.own, ux, uy);
    if (foes) *foes = sumNear(sBatch.foes, ux, uy);
    if (gNearBatchCheck.on) {
        int16_t wantOwn = 0, wantFoes = 0;
        walkNearBoth(observer, unit, own ? &wantOwn : nullptr, foes ? &wantFoes : nullptr);
        if ((own && *own != wantOwn) || (foes && *foes != wantFoes)) ++gNearBatchCheck.misses;
    }
}
int16_t scoreNear(int16_t observer, int16_t unit, uint8_t mode) {
    int16_t score = 0;
    if (mode == 1)
        scoreNearBoth(observer, unit, &score, nullptr);
    else
        scoreNearBoth(observer, unit, nullptr, &score);
    return score;
}
bool hasArm(int16_t unit) {
    if (!isUnitIndex(unit)) return false;
    for (int s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(unit, static_cast<int16_t>(s));
        if (w && w->kind == 16) return true;
    }
    return false;
}
void noUnit(int16_t) {}
void noVoid() {}
bool noEditor() {
    return false;
}
int16_t fireActiveSide() {
    return gFireHooks.activeSide();
}
void noSide(int16_t) {}
void fireAnimate(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t exact, int16_t code, int16_t w) {
    gFireHooks.animateShot(x0, y0, x1, y1, exact, code, w);
}
void noImpact(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void noCircle(int16_t, int16_t, int16_t, int16_t) {}
void fireCursor(int16_t x, int16_t y) {
    gFireHooks.setCursorHex(x, y);
}
void fireKeepCursor() {
    gFireHooks.keepCursorHexInView();
}
void noXY(int16_t, int16_t) {}
void fireCentre(int16_t x, int16_t y, int16_t present, int16_t side) {
    gFireHooks.centreMapView(x, y, present, side);
}
void fireMiniMap(int16_t side, int16_t present) {
    gFireHooks.drawMiniMap(side, present);
}
void clearScreen() {
    gFireHooks.clearPaneRecorded(5, 0);
}
void firePlace(int16_t u, int16_t x, int16_t y) {
    gFireHooks.placeUnitAndWait(u, x, y);
}
void noHidden(bool) {}
void stateFlags() {
    gStateHooks.redrawFlagMarkers();
}
void shellClear() {
    clearMessagePane();
}
void shellPrint(int16_t x, int16_t y, int16_t ink, const char* text) {
    setTableInk(0, ink);
    printStringAt(x, y, text);
}
void shellUpdate() {
    updateScreen();
}
void shellPause() {
    pauseAfterMessage();
}
void sound(int16_t n) {
    fireSound(n);
}
void waitMs(int32_t ms) {
    waitMilliseconds(ms);
}
const char* noName(int16_t) {
    return "";
}
void recUnit(int16_t u) {
    gFireHooks.recordUnit(u);
}

constexpr IndirectHooks kHookDefaults = {
    scoreNear,      scoreNearBoth, noUnit,         hasArm,   noVoid,     noVoid,      noEditor,
    fireActiveSide, noSide,        fireAnimate,    noImpact, noVoid,     noVoid,      noCircle,
    noVoid,         fireCursor,    fireKeepCursor, noXY,     fireCentre, fireMiniMap, noSide,
    clearScreen,    noSide,        firePlace,      noHidden, noUnit,     stateFlags,  shellClear,
    shellPrint,     shellUpdate,   shellPause,     sound,    waitMs,     noName,      recUnit,
};

constexpr IndirectRuleCalls kRuleDefaults = {
    fireAtTarget,     destroyUnit,        placeEffectMarker,   resolveArmourHit,   applySoftTargetHit,
    unloadPassengers, updateUnitSpotting, lineOfSightRange,    takeEvasiveAction,  enterMinefield,
    crossWire,        updateUnitIcon,     awardShotExperience, awardHitExperience, countShotsFired,
    spendRound,       shotsPerTurn,       addSuppression,      suppressReadyUnit,
};
} // namespace

NearUnitsBatch::NearUnitsBatch() {
    if (sBatch.depth++ == 0) sBatch.built = false;
}
NearUnitsBatch::~NearUnitsBatch() {
    if (--sBatch.depth == 0) sBatch.built = false;
}

IndirectHooks gIndirectHooks = kHookDefaults;
IndirectRuleCalls gIndirectRules = kRuleDefaults;

void resetIndirectHooks() {
    gIndirectHooks = kHookDefaults;
    gIndirectRules = kRuleDefaults;
}

void indirectPrint(int16_t x, int16_t y, int16_t ink, const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    formatText(buf, sizeof buf, fmt, ap);
    va_end(ap);
    appendToLog(buf, std::strlen(buf));
    gIndirectHooks.printAt(x, y, ink, buf);
}

const std::string& indirectMessageLog() {
    if (sLogText)
        sLogRead.assign(sLogText.get() + sLogStart, sLogEnd - sLogStart);
    else
        sLogRead.clear();
    return sLogRead;
}

void clearIndirectMessageLog() {
    sLogStart = sLogEnd = 0;
}
