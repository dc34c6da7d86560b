#include "rules/spotting.h"

#include <array>
#include <cstdlib>
#include <initializer_list>

#include "rules/hit.h"
#include "rules/hooks_turn.h"
#include "rules/los.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

uint8_t gSpottingPassActive = 0;
uint8_t gDeploymentScreenActive = 0;

const int16_t kConcealmentTable[7][3] = {
    // full, partial, open
    {100, 120, 130}, {50, 75, 100}, {30, 65, 85}, {15, 55, 75}, {8, 45, 65}, {5, 40, 50}, {4, 35, 45},
};
constexpr int16_t kShotConcealment[7] = {20, 100, 150, 200, 300, 500, 600};

namespace {
constexpr int32_t kMaxValue = 0x3FFFFFFF;

int32_t clampValue(int64_t v) {
    if (v > kMaxValue) return kMaxValue;
    if (v < -kMaxValue) return -kMaxValue;
    return static_cast<int32_t>(v);
}

int16_t spotPref(uint8_t side) {
    return gPref[side == 0 ? PREF_SPOT0 : PREF_SPOT1];
}

bool isSwimming(const UnitRec& u) {
    return u.ddState == 4 || u.ddState == 5;
}

// Class sets held as tables of the 256 classes: the pass asks one for every unit it walks.
struct ClassSet {
    std::array<bool, 256> in{};
    constexpr ClassSet(std::initializer_list<int> classes) {
        for (int c : classes)
            in[static_cast<size_t>(c)] = true;
    }
    bool operator()(int cls) const { return cls >= 0 && cls < 256 && in[static_cast<size_t>(cls)]; }
};
constexpr ClassSet isNarrowViewAircraft{44, 47, 50, 53, 60, 61, 62, 214, 215, 223, 253};
constexpr ClassSet isHalfSightAircraft{47, 60, 61, 62, 214, 253};
constexpr ClassSet isRadarAirTarget{44, 60, 61, 62, 214, 223, 253};

constexpr ClassSet isSniperOrObserverClass{45, 63, 143, 147, 229, 235, 242, 243, 249};

bool isSniperOrObserver(const UnitRec& u) {
    return isSniperOrObserverClass(u.unitClass) || (u.unitClass == 164 && u.hexesMoved < 2);
}

// cv * 10 / kShotConcealment[k], each divisor a constant (the table is constexpr here): the contest
// asks it of every pair in reach, and a division by a value read at run time costs many times more.
int64_t divideByShotConcealment(int64_t cv, int k) {
    switch (k) {
    case 0: return cv * 10 / kShotConcealment[0];
    case 1: return cv * 10 / kShotConcealment[1];
    case 2: return cv * 10 / kShotConcealment[2];
    case 3: return cv * 10 / kShotConcealment[3];
    case 4: return cv * 10 / kShotConcealment[4];
    case 5: return cv * 10 / kShotConcealment[5];
    default: return cv * 10 / kShotConcealment[6];
    }
}

uint8_t raiseLastTurnMoves(UnitRec& u) {
    if (u.hexesMoved > u.lastTurnMoves) u.lastTurnMoves = u.hexesMoved;
    return u.lastTurnMoves;
}

// unitHexOf for a valid unit index, the unit's own hex read here: it is on the map in almost every
// contest, and only a carried unit needs the walk to its carrier.
bool hexOfUnit(int16_t u, int16_t* x, int16_t* y) {
    const LocRec& l = gLoc[u];
    if (l.x >= 0 && l.y >= 0) {
        *x = l.x;
        *y = l.y;
        return true;
    }
    return unitHexOf(u, x, y);
}

bool standsOnMap(int16_t j) {
    return std::abs(static_cast<int>(gLoc[j].x)) < 160;
}
} // namespace

namespace {
// The spotting value is worked out in two parts: the observer's own base (through its moves), then
// what the target, the range and the bearing make of it. The contest can often settle on the base.
int64_t spottingBase(int16_t observer) {
    UnitRec& o = gUnit[observer];
    int64_t s = static_cast<int64_t>(o.experience) * 1500 / 10 * spotPref(o.side) / 100;
    if (gClassMovement[o.unitClass] != kMoveFoot && o.nextPassenger < 0 && !o.airUnit) s /= 2;
    if (o.status != kStatusReady || isSwimming(o)) {
        s /= 4;
        if (o.ddState == 5) s /= 4;
    }
    int m = raiseLastTurnMoves(o);
    if (m > 10) m = 20;
    return s * 10 / (m + 10);
}

// Three times * 115 / 100 (each raise the rest of the value can give), clamped. From a base of 0 or
// more every other step of the rest divides by something at least 1 (smoke is never below 0) or
// sets 0, and each step keeps the order of values, so the spotting value is never above this.
int32_t spottingCeiling(int64_t s) {
    for (int i = 0; i < 3; ++i)
        s = s * 115 / 100;
    return clampValue(s);
}

int32_t spottingFromBase(int16_t observer, int16_t target, int16_t r, int64_t s) {
    const UnitRec& o = gUnit[observer];
    const UnitRec& t = gUnit[target];
    int16_t hull = o.hullBearing;
    int16_t facing = hull;
    bool turreted = false;
    if (gClassMovement[o.unitClass] > 1 && gLoc[observer].frame2 != -1) {
        facing = o.turretBearing;
        turreted = gClassArmoured[o.unitClass] != 0;
    }
    const bool over = seesOverObstacles(observer, target);
    if (!over) {
        int smoke = 0;
        int16_t ox, oy;
        if (hexOfUnit(observer, &ox, &oy) && ox < tqz::kMapCols && oy < tqz::kMapRows)
            smoke = gBlock[hexIndex(ox, oy)].smoke;
        s = s * 50 / (smoke + 50);
    } else if (r < o.vision && (o.hexesMoved <= 2 * o.stabiliser || o.airUnit) && t.isVehicle && !t.airUnit) {
        s = s * 115 / 100;
    }
    // The class test last: it is the one call of the three.
    if (gLoc[observer].elevation > 1 && gScenario.currentTurn >= 1 && o.hexesMoved < 11 &&
        t.status == kStatusReady && isHelicopterClass(o.unitClass))
        s = s * 115 / 100;
    if (gScenario.visibility > 29 && t.isVehicle && r < 11 && !o.isVehicle && t.status == kStatusReady)
        s = s * 115 / 100;

    const int16_t b = bearingBetweenHexes(gLoc[observer].x, gLoc[observer].y, gLoc[target].x, gLoc[target].y);
    if (turreted) {
        const bool offTurret = angleBetween(b, o.turretBearing) > 30;
        if (offTurret) s /= 2;
        if (offTurret && angleBetween(b, hull) > 30) s /= 2;
    } else if (isNarrowViewAircraft(o.unitClass)) {
        if (angleBetween(b, hull) > 15) s = 0;
    } else if (angleBetween(b, facing) > 30) {
        s = gClassMovement[o.unitClass] < 2 ? s / 2 : s / 6;
    }
    if (isHalfSightAircraft(o.unitClass)) s /= 2;
    return clampValue(s);
}

// The two values with the range between the units given: the contest asks for it once.
int32_t spottingAtRange(int16_t observer, int16_t target, int16_t r) {
    return spottingFromBase(observer, target, r, spottingBase(observer));
}

// What the concealment value reads of its target alone, its last-turn moves raised (the value's side
// effect on the target). The spotting pass keeps it for its own unit across the pass's contests.
struct HiddenTarget {
    int sizeClass;     // the size, at most 6
    int cover;         // 2, one less dug in
    bool coverTerrain; // trees, buildings, a stream or rough ground on its hex
    int16_t elevation; // unitElevation
    int shots;         // the shots that show it, 0..6
    int moves;         // last-turn moves
    uint8_t size, experience, isVehicle, hexesMoved, ddState, airUnit, altitude;
    bool gunOrSupport; // family 4 or 5
    bool sniper;
};

// Always inlined into the contest: its record is built there for most contests, and the call with
// its returned record cost a good part of its reads.
inline __attribute__((always_inline)) HiddenTarget hiddenTarget(int16_t target) {
    UnitRec& t = gUnit[target];
    HiddenTarget h;
    h.sizeClass = t.size < 6 ? t.size : 6;
    h.cover = t.dugIn ? 1 : 2;
    uint32_t flags = 0;
    int16_t tx, ty;
    if (hexOfUnit(target, &tx, &ty) && tx < tqz::kMapCols && ty < tqz::kMapRows)
        flags = gBlock[hexIndex(tx, ty)].terrainFlags;
    h.coverTerrain = (flags & (kTerTrees | kTerStoneBuilding | kTerStream | kTerWoodBuilding | kTerRough)) != 0;
    h.elevation = unitElevation(target);
    int k = t.shotsFired;
    if (t.hexesMoved > 0) k -= (static_cast<int>(t.moveUsed) - t.moveChargedToFire) / 2;
    if (k < 0) k = 0;
    if (k > 6) k = 6;
    h.shots = k;
    h.moves = raiseLastTurnMoves(t);
    h.size = t.size;
    h.experience = t.experience;
    h.isVehicle = t.isVehicle;
    h.hexesMoved = t.hexesMoved;
    h.ddState = t.ddState;
    h.airUnit = t.airUnit;
    h.altitude = t.altitude;
    const int fam = gClassFamily[t.unitClass];
    h.gunOrSupport = fam == 4 || fam == 5;
    h.sniper = isSniperOrObserver(t);
    return h;
}

// The concealment's reads of its observer: live from the unit, or as the spotting pass holds them
// for its own unit (they change with nothing a contest does).
struct LiveObserver {
    int16_t observer;
    int16_t eye() const { return unitElevation(observer); }
    int vision() const { return gUnit[observer].vision; }
    bool over(int16_t target) const { return seesOverObstacles(observer, target); }
    int ddState() const { return gUnit[observer].ddState; }
    int pref() const { return spotPref(gUnit[observer].side); }
};
struct HeldObserver {
    int16_t eye_;
    uint8_t vision_, ddState_;
    bool seesThrough_, radar_; // vision 40 or more; fire control 100 or more
    int16_t pref_;
    static HeldObserver of(int16_t observer) {
        const UnitRec& o = gUnit[observer];
        HeldObserver h;
        h.eye_ = unitElevation(observer);
        h.vision_ = o.vision;
        h.ddState_ = o.ddState;
        h.seesThrough_ = o.vision >= 40;
        h.radar_ = o.fireControl >= 100;
        h.pref_ = spotPref(o.side);
        return h;
    }
    int16_t eye() const { return eye_; }
    int vision() const { return vision_; }
    // seesOverObstacles of a valid observer.
    bool over(int16_t target) const {
        return seesThrough_ || radarSeesOver(radar_, target);
    }
    int ddState() const { return ddState_; }
    int pref() const { return pref_; }
};

// Always inlined into its two callers: one for each kind of observer.
template <class Observer>
inline __attribute__((always_inline)) int32_t concealmentBy(const Observer& o, int16_t target, const HiddenTarget& t,
                                                            int r) {
    int s = t.sizeClass;
    int c = t.cover;
    bool inCover = false;
    if (t.coverTerrain || t.elevation > o.eye()) {
        --c;
        inCover = true;
    }
    const bool over = o.over(target);
    if (over && r < o.vision()) {
        if (t.isVehicle && (c == 2 || t.hexesMoved > 0))
            s = 6;
        else if (t.isVehicle)
            s = 2 * s + 1;
    }
    if (over && r < o.vision() / 2 && !t.isVehicle && !inCover) ++s;
    if (s > 6) s = 6;
    if (t.ddState == 5) s = 1;

    int64_t cv = static_cast<int64_t>(kConcealmentTable[s][c]) * t.experience * r / 2;
    if (o.ddState() == 5)
        cv = 999;
    else if (o.ddState() == 4)
        cv *= 2;

    int k = t.shots;
    if (s == 0 && k > 1) k = 1;
    if (gTurnRules.missileFlightSpotting()) k = 6;
    cv = divideByShotConcealment(cv, k);

    const int n = t.moves;
    if (t.size > 0) {
        if (n > 1)
            cv /= n;
        else if (n == 1)
            cv = cv * 75 / 100;
    }
    const int pref = o.pref();
    if (r < 2 && (pref >= 150 || (pref >= 125 && k > 0)))
        cv = 0;
    else if (r == 0)
        cv = cv * 33 / 100;
    else
        cv = (r + 15) * cv / 10;
    if (gPref[PREF_HIDDEN_FIRE] == 0 && k > 0) cv = 0;
    if (t.airUnit) cv = t.altitude > 1 ? cv / 4 : cv / 2;
    if (t.isVehicle) {
        cv = cv * 75 / 100;
        if (over && r < o.vision()) cv /= 2;
        if (t.hexesMoved > 1) cv = cv * 85 / 100;
        if (t.hexesMoved > 3) cv /= 2;
    } else if (t.hexesMoved > 3) {
        cv = cv * 85 / 100;
    }
    if (r > gScenario.visibility * 4 / 3) {
        if (!over) cv = cv * 125 / 100 + 33;
        if (t.gunOrSupport && gScenario.visibility <= 10) cv = cv * 125 / 100;
    }
    if (t.gunOrSupport && t.hexesMoved == 0) cv = cv * 125 / 100;
    if (t.sniper) cv = cv * 125 / 100;
    return clampValue(cv);
}

int32_t concealmentOf(int16_t observer, int16_t target, const HiddenTarget& t, int r) {
    return concealmentBy(LiveObserver{observer}, target, t, r);
}

int32_t concealmentAtRange(int16_t observer, int16_t target, int r) {
    return concealmentOf(observer, target, hiddenTarget(target), r);
}
} // namespace

int32_t spottingValue(int16_t observer, int16_t target) {
    if (!isUnitIndex(observer) || !isUnitIndex(target)) return 0;
    return spottingAtRange(observer, target, gTurnRules.rangeBetweenUnits(observer, target));
}

int32_t concealmentValue(int16_t observer, int16_t target) {
    if (!isUnitIndex(observer) || !isUnitIndex(target)) return 0;
    if (gLoc[target].hidden == 0) return 0;
    return concealmentAtRange(observer, target, gTurnRules.rangeBetweenUnits(observer, target));
}

namespace {
// The outcomes of the sight lines a pass has traced, while the ground stays as it was: a line between
// two hexes is traced once for all the units stacked on them. An entry counts only under the stamp
// it was made with; passes never nest, so one table serves them all.
struct HeldLine {
    uint64_t ends;   // the two ends, the lower first
    uint32_t budget; // the points, and the smoke mode in the low bit
    bool blocked;
    uint64_t stamp;
};
HeldLine sHeldLines[128];
// Bumped by every pass and every time one forgets what it holds.
uint64_t sPassStamp = 0;

// An end of a line: a map hex (the reach has checked both) and the eye height there.
inline uint32_t lineEnd(int16_t x, int16_t y, int16_t h) {
    return static_cast<uint32_t>(x) << 24 | static_cast<uint32_t>(y) << 16 | static_cast<uint16_t>(h);
}

// What a spotting pass keeps of its own unit between two contests while nothing else has run (only
// contests, which change nothing these read but the last-turn moves they raise, and those once
// raised stay): its concealment's target part (the ways in which it is looked at), its spotting base
// and the concealment's observer part (the ways in which it looks), and whether its hex is on the map.
// Forgotten whenever the pass calls out, and so are the sight lines it has traced (a call out may
// change the ground; the contests and the pass do not).
class PassUnit {
  public:
    explicit PassUnit(int16_t u) : unit_(u) { ++sPassStamp; }
    int16_t unit() const { return unit_; }
    // sightLineBlocked(l), traced once while nothing changes. Both ways of a line make the same two
    // one-way walks (traceLineBothWays is blocked when either is), so it is the same from either end.
    bool lineBlocked(const SightLine& l) {
        const uint32_t a = lineEnd(l.ox, l.oy, l.e1), b = lineEnd(l.tx, l.ty, l.e2);
        const uint64_t ends = a < b ? uint64_t(a) << 32 | b : uint64_t(b) << 32 | a;
        const uint32_t budget = uint32_t(static_cast<uint16_t>(l.points)) << 1 | (l.smokeMode ? 1u : 0u);
        HeldLine& e = sHeldLines[(ends * 0x9E3779B97F4A7C15ull) >> 57];
        if (e.stamp == sPassStamp && e.ends == ends && e.budget == budget) return e.blocked;
        e = HeldLine{ends, budget, sightLineBlocked(l), sPassStamp};
        return e.blocked;
    }
    const HiddenTarget& hiddenTarget() {
        if (!hasTarget_) target_ = ::hiddenTarget(unit_);
        hasTarget_ = true;
        return target_;
    }
    // sightHexOnMap of its hex.
    bool onMap() {
        if (!hasOnMap_) onMap_ = sightHexOnMap(gLoc[unit_].x, gLoc[unit_].y);
        hasOnMap_ = true;
        return onMap_;
    }
    const HeldObserver& observer() {
        if (!hasObserver_) observer_ = HeldObserver::of(unit_);
        hasObserver_ = true;
        return observer_;
    }
    int64_t spottingBase() {
        if (!hasBase_) {
            base_ = ::spottingBase(unit_);
            ceiling_ = ::spottingCeiling(base_);
        }
        hasBase_ = true;
        return base_;
    }
    // spottingCeiling(spottingBase()), worked out with the base.
    int32_t spottingCeiling() {
        spottingBase();
        return ceiling_;
    }
    void forget() {
        hasTarget_ = hasBase_ = hasObserver_ = hasOnMap_ = false;
        calledOut_ = true;
        ++sPassStamp;
    }
    // Whether the pass has called out since it began (forget is called at every call-out).
    bool calledOut() const { return calledOut_; }

  private:
    int16_t unit_;
    bool hasTarget_ = false, hasBase_ = false, hasObserver_ = false, hasOnMap_ = false, onMap_ = false;
    bool calledOut_ = false;
    HiddenTarget target_{};
    HeldObserver observer_{};
    int64_t base_ = 0;
    int32_t ceiling_ = 0;
};

// The contest's range: what the rangeBetweenUnits hook answers. Where the hook is the rules' own
// measure, neither unit is carried (so each is measured from its own hex) and the pass has measured
// the pair already (measured, -1 not), it is that measure, and the call is saved.
inline __attribute__((always_inline)) int16_t contestRange(int16_t observer, int16_t target, int16_t measured) {
    const auto hook = gTurnRules.rangeBetweenUnits;
    if (measured >= 0 && (hook == &rangeBetweenUnits || hook == &defaultRangeBetweenUnits) &&
        gUnit[observer].carriedBy < 0 && gUnit[target].carriedBy < 0) {
        const LocRec &o = gLoc[observer], &t = gLoc[target];
        if (!(o.x == -1 && o.y == -1 && t.x == -1 && t.y == -1)) return measured;
    }
    return hook(observer, target);
}

// concealmentValue <= spottingValue, the range asked once. A shown target has no concealment, and
// with a searching preference of 0 or more the spotting value is never below 0, so then only the
// value's one side effect is kept (it raises the observer's last-turn moves). held: the pass's own
// unit, or null; measured: the pair's sightRange when the caller has it, else -1.
bool sees(int16_t observer, int16_t target, PassUnit* held = nullptr, int16_t measured = -1) {
    if (!isUnitIndex(observer) || !isUnitIndex(target)) return true;
    UnitRec& o = gUnit[observer];
    if (gLoc[target].hidden == 0) {
        if (spotPref(o.side) >= 0) {
            raiseLastTurnMoves(o);
            return true;
        }
        return 0 <= spottingAtRange(observer, target, contestRange(observer, target, measured));
    }
    const int16_t r = contestRange(observer, target, measured);
    const bool heldLooks = held && held->unit() == observer;
    const int32_t cv = heldLooks ? concealmentBy(held->observer(), target, hiddenTarget(target), r)
                                 : concealmentOf(observer, target,
                                                 held && held->unit() == target ? held->hiddenTarget()
                                                                                : hiddenTarget(target),
                                                 r);
    const int64_t base = heldLooks ? held->spottingBase() : spottingBase(observer);
    // Most contests are lost by far more than the rest of the spotting value could ever make up.
    if (base >= 0 && cv > (heldLooks ? held->spottingCeiling() : spottingCeiling(base))) return false;
    return cv <= spottingFromBase(observer, target, r, base);
}

// The contest's side effects where it is skipped: each value raises the last-turn moves of the
// unit it reads (the concealment only for a hidden target).
inline __attribute__((always_inline)) void keepContestRaises(int16_t observer, int16_t target) {
    if (isUnitIndex(observer) && isUnitIndex(target)) {
        raiseLastTurnMoves(gUnit[observer]);
        if (gLoc[target].hidden) raiseLastTurnMoves(gUnit[target]);
    }
}

// sees(), skipped where no sight line can join the two valid units at range d = sightRange (the pass
// asks for a line after every won contest, so the outcome is the same). The reach is left for the
// line that follows; it is ruled out where the contest was skipped. onMap: both units' hexes are on
// the map (sightHexOnMap). Inlined into the pass, which calls it for most pairs only to find them out of reach.
inline __attribute__((always_inline)) bool seesInReach(int16_t observer, int16_t target, int16_t d, bool onMap,
                                                       SightReach& reach, PassUnit* held = nullptr) {
    if (beyondReach(observer, target, beyondSight(observer, d))) {
        reach.ruledOut = true;
    } else {
        reach = unitSightReachOnMap(observer, target, d, onMap);
        if (!reach.ruledOut) return sees(observer, target, held, d);
    }
    keepContestRaises(observer, target);
    return false;
}

// lineOfSightRangeFrom(s, o, t) in the pass, the line's outcome held by its unit.
inline __attribute__((always_inline)) int16_t passLineRange(PassUnit& held, const SightReach& s, int16_t o,
                                                             int16_t t) {
    return lineOfSightRangeBy(s, o, t, [&held](const SightLine& l) { return held.lineBlocked(l); });
}

// The pass passes over unit j (ju): out of use, abandoned or worse, carried, routed where the
// routed may not look, or off the map. It only clears whether j sees the pass's unit.
inline __attribute__((always_inline)) bool passesOver(const UnitRec& ju, int16_t j, int16_t routedObserve) {
    return !ju.inUse || ju.status >= kStatusAbandoned || ju.carriedBy >= 0 ||
           (ju.status == kStatusRouted && !routedObserve) || !standsOnMap(j);
}

// What the pass reads of its own unit to settle a pair at once (settleQuietPairs), held while the
// pass has not called out (the pass stamp is the one it was read under): only a call-out changes it.
struct QuickObserver {
    uint64_t stamp = 0;
    bool valid = false;        // a unit index still (a call-out may have lowered the count)
    bool radarTarget = false;  // an aircraft that radar contests without a line: never settled here
    bool seenByRadar = false;  // in use and in the air: radar sees it beyond sight
    bool radar = false;        // fire control 100 or more
    bool hidden = false;
    uint8_t side = 0;
    int16_t x = 0, y = 0, sight = 0; // its hex and effectiveVision
    void readIfStale(int16_t u) {
        if (stamp == sPassStamp) return;
        stamp = sPassStamp;
        const UnitRec& r = gUnit[u];
        valid = isUnitIndex(u);
        radarTarget = isRadarAirTarget(r.unitClass);
        seenByRadar = r.inUse && r.airUnit;
        radar = r.fireControl >= 100;
        hidden = gLoc[u].hidden != 0;
        side = r.side;
        x = gLoc[u].x;
        y = gLoc[u].y;
        sight = effectiveVision(u);
    }
};

// The pass's steps from unit j on (below count, the unit count) while each needs no contest and no
// call-out: a unit the pass passes over, one of the same side, or an enemy beyond reach each way the
// mode asks (what seesInReach finds before any contest). Each writes what the full step writes and
// raises what it raises (keepContestRaises), in the same order. Returns the first unit the full step
// must take (count when none), that step not begun. The pass of a big battle settles almost every
// pair here; nothing here calls out, so the count and what o holds stay as they were. The two ways
// the mode asks (wayIn: the others look at u; wayOut: u looks) fixed for the walk.
template <bool wayIn, bool wayOut>
int16_t settleQuietPairs(const QuickObserver& o, int16_t u, int16_t j, int16_t count, int16_t routedObserve) {
    const bool enemiesAtOnce = o.valid && !o.radarTarget;
    uint8_t* const row = gLosList + u * tqz::kMaxUnits;
    for (; j < count; ++j) {
        UnitRec& ju = gUnit[j];
        uint8_t& seenBy = gLosList[j * tqz::kMaxUnits + u];
        if (passesOver(ju, j, routedObserve)) {
            seenBy = 0;
            continue;
        }
        if (ju.men == 0) return j;
        if (ju.side == o.side) {
            if (wayIn) seenBy = 0;
            if (wayOut) row[j] = 0;
            continue;
        }
        if (!enemiesAtOnce) return j;
        const LocRec& l = gLoc[j];
        // sightRange(u, j), the pair's range both ways; beyondReach of each way (a range above a
        // sight, which is never below 0, is above 0 too).
        const int16_t d = hexDistance(o.x, o.y, l.x, l.y);
        if (wayIn && !(d > effectiveVision(j) && !(o.seenByRadar && ju.fireControl >= 100))) return j;
        if (wayOut && !(d > o.sight && !(ju.airUnit && o.radar))) return j;
        if (wayIn) {
            raiseLastTurnMoves(ju);
            if (o.hidden) raiseLastTurnMoves(gUnit[u]);
            seenBy = 0;
        }
        if (wayOut) {
            raiseLastTurnMoves(gUnit[u]);
            if (l.hidden) raiseLastTurnMoves(ju);
            row[j] = 0;
        }
    }
    return j;
}
int16_t settleQuietPairs(const QuickObserver& o, int16_t u, int16_t j, int16_t count, int16_t mode,
                         int16_t routedObserve) {
    const bool wayIn = mode <= kSpotAfterFire, wayOut = mode == kSpotAfterMove || mode == kSpotLookRound;
    if (wayIn)
        return wayOut ? settleQuietPairs<true, true>(o, u, j, count, routedObserve)
                      : settleQuietPairs<true, false>(o, u, j, count, routedObserve);
    return wayOut ? settleQuietPairs<false, true>(o, u, j, count, routedObserve)
                  : settleQuietPairs<false, false>(o, u, j, count, routedObserve);
}

// Units of the seen unit's side that spot the unit which fired on it reveal it, and those of its
// formation fire back.
void returnFire(int16_t u, int16_t j) {
    const uint8_t side = gUnit[u].side;
    for (int16_t k = 0; k < gUnitCount; ++k) {
        const UnitRec& ku = gUnit[k];
        if (!ku.inUse || ku.side != side || ku.men == 0 || ku.status > kStatusPinned || !isOnMap(k)) continue;
        SightReach reach; // the reach test sets what is read of it
        const bool onMap = sightHexOnMap(gLoc[k].x, gLoc[k].y) && sightHexOnMap(gLoc[j].x, gLoc[j].y);
        if (!seesInReach(k, j, sightRange(k, j), onMap, reach) || lineOfSightRangeFrom(reach, k, j) >= 999) continue;
        showUnitObject(j, true);
        gLosList[k * tqz::kMaxUnits + j] = 1;
        if (k == u || !(ku.formation == gUnit[u].formation || ku.unitClass == 46)) continue;
        const int16_t fired = gTurnRules.triggerReactionFire(k, j);
        if (!fired && gUnit[k].smokeRounds > 0 && gTurnRules.lastShotRange() > 5)
            gTurnRules.fireScreeningSmoke(k, j);
    }
}
} // namespace

void updateUnitSpotting(int16_t u, int16_t mode, int16_t routedObserve) {
    if (gDeploymentScreenActive || gSpottingPassActive) return;
    if (u < 0 || u >= tqz::kMaxUnits || !isUnitIndex(u) || !gUnit[u].inUse) return;
    gSpottingPassActive = 1;
    const int row = u * tqz::kMaxUnits;
    PassUnit held(u);
    QuickObserver quick;
    for (int16_t j = 0; j < gUnitCount; ++j) {
        quick.readIfStale(u);
        j = settleQuietPairs(quick, u, j, gUnitCount, mode, routedObserve);
        if (j >= gUnitCount) break;
        UnitRec& ju = gUnit[j];
        const int col = j * tqz::kMaxUnits;
        if (passesOver(ju, j, routedObserve)) {
            gLosList[col + u] = 0;
            continue;
        }
        if (ju.men == 0) {
            gTurnRules.destroyUnit(j, 1, -1);
            held.forget();
            gUnit[j].shotsFired = 20;
            gLosList[row + j] = 0;
            continue;
        }
        const bool enemy = ju.side != gUnit[u].side;
        // The pair's range for the reach tests of both ways (it is the same from either end), kept
        // until something that may move a unit has run; -1 to measure it again.
        int16_t pairRange = enemy ? sightRange(u, j) : -1;
        // Both units' hexes on the map, tested with the range.
        bool pairOnMap = enemy && held.onMap() && sightHexOnMap(gLoc[j].x, gLoc[j].y);
        if (mode <= kSpotAfterFire) {
            bool seen = false;
            // Radar against an aircraft needs no line, so that contest is never skipped.
            const bool radarTarget = isRadarAirTarget(gUnit[u].unitClass);
            SightReach reach; // the reach test sets what is read of it
            if (enemy && radarTarget) reach = unitSightReachOnMap(j, u, pairRange, pairOnMap);
            if (enemy && (radarTarget ? sees(j, u, &held, pairRange)
                                      : seesInReach(j, u, pairRange, pairOnMap, reach, &held))) {
                int16_t r = passLineRange(held, reach, j, u);
                if (radarTarget && gTurnRules.airAttackActive() &&
                    ju.fireControl >= 100)
                    r = 50;
                if (r < 999) {
                    pairRange = -1;
                    held.forget();
                    showUnitObject(u, true);
                    int16_t fired = 0;
                    if (!gTurnRules.missileFlightSpotting()) {
                        fired = gTurnRules.triggerReactionFire(j, u);
                    } else {
                        const int16_t near = randomBelow(100);
                        if (near <= r) {
                            const int16_t keen = randomBelow(100);
                            if (keen <= ju.experience) fired = gTurnRules.triggerReactionFire(j, u);
                        }
                    }
                    seen = true;
                    const int cls = gUnit[u].unitClass;
                    if (fired && mode == kSpotAfterMove && cls != 44 && cls != 223 &&
                        (!gTurnRules.unlimitedAmmo() || gSideControl == gUnit[u].side || gSideControl == 3))
                        returnFire(u, j);
                }
            }
            gLosList[col + u] = seen ? 1 : 0;
        }
        if (mode == kSpotAfterMove || mode == kSpotLookRound) {
            bool seesJ = false;
            if (enemy && pairRange < 0) {
                pairRange = sightRange(u, j);
                pairOnMap = held.onMap() && sightHexOnMap(gLoc[j].x, gLoc[j].y);
            }
            SightReach reach; // the reach test sets what is read of it
            if (enemy && seesInReach(u, j, pairRange, pairOnMap, reach, &held) &&
                passLineRange(held, reach, u, j) < 999) {
                seesJ = true;
                if (gLoc[j].hidden) {
                    held.forget();
                    gTurnRules.clearUndoMove();
                    showUnitObject(j, true);
                }
            }
            gLosList[row + j] = seesJ ? 1 : 0;
        }
    }
    if (mode <= kSpotAfterFire) {
        bool seen = false;
        // The pass wrote the unit's column for every unit below the count: 1 only where it was seen,
        // which calls out, and where a unit without men was destroyed, which calls out, not at all.
        // With no call-out, then, no unit sees it, and the walk below would find none.
        for (int16_t e = 0; held.calledOut() && e < gUnitCount && !seen; ++e) {
            const UnitRec& eu = gUnit[e];
            if (eu.inUse && eu.side != gUnit[u].side && eu.men > 0 && standsOnMap(e) &&
                gLosList[e * tqz::kMaxUnits + u])
                seen = true;
        }
        const uint8_t h = seen ? 0 : 1;
        gLoc[u].hidden = h;
        gLoc[tqz::kLocNationBase + u].hidden = h;
        gTurnHooks.recordEvent(4, u);
        gTurnHooks.setCursorHex(gLoc[u].x, gLoc[u].y);
        if (mode == kSpotAfterFire && seen) gTurnHooks.keepCursorHexInView();
    }
    gSpottingPassActive = 0;
    gTurnHooks.checkPool();
}
