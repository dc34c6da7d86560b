/*
 * Runs the screen on which a planner unit gives artillery, transport and observation aircraft
 * their target hexes, or, in mode 0, picks one hex for its own fire. runMissionPlanning() loops
 * over drawing, polling buttons and reading map clicks, with the selection held in one static
 * Visit. The planner's own target hex doubles as the hex being planned: map clicks write it, the
 * lists test reach against it and new missions copy it. Each drawing rebuilds the permission
 * arrays, and dispatch() consults them before it gives an order, so a list has to be drawn before
 * its buttons are handled. Button ids carry both the action and the unit index.
 */
#include "battleui/mission_plan.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/map_queries.h"
#include "battleui/panels.h"
#include "battleui/unit_info.h"
#include "battleui/screen_util.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/panels.h"
#include "platform/gfx/gfx.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/indirect.h"
#include "rules/los.h"
#include "rules/rule_math.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"

// Both planned turns and the air zones are globals, so a choice made in one visit still stands in
// the next.
int16_t gPlannedEntryTurn = 1;
int16_t gPlannedBombardTurn = 0;
int16_t gAirEntryZone = 2, gAirExitZone = 6;
uint8_t gMapHoverInfo = 0;
// One flag per unit for each kind of mission. They describe the list drawn last, since drawList()
// clears and refills them for each view; dispatch() trusts them when a row button comes in.
uint8_t gCanBombard[tqz::kMaxUnits];
uint8_t gCanSmoke[tqz::kMaxUnits];
uint8_t gCanCluster[tqz::kMaxUnits];

namespace {
using screenutil::unitLimit;
using screenutil::validUnit;
// The result when the screen is left without a hex picked in mode 0. A picked hex returns its
// distance from the planner instead, and mode 1 ends with this value.
constexpr int16_t kLeaveResult = 2000;
constexpr int kRowsPerPage = 21;
// One less than the rows on a page, so neighbouring pages share a unit: the first shows units 1 to
// 21, the next starts after 20 and shows 21 to 41.
constexpr int kPageStep = 20;
// Planned turns are stored in sixths in the byte missionState. The limit fits: 42 * 6 is 252,
// while 43 * 6 would be 258 and wrap.
constexpr int kMaxTurn = 42;
enum MissionView { kViewBombard, kViewSpotters, kViewAirborne };

// One visit of the screen: the view, the selection, the page and what each unit's target was when
// the visit began (a unit that keeps firing at its old hex answers faster).
struct Visit {
    int16_t planner = -1;
    // 1 for the mission lists, 0 for picking a single hex for the planner's own fire.
    int16_t mode = 1;
    int view = kViewBombard;
    uint8_t zonesShown = 0;
    // The unit whose mission is being shifted to a nearby hex, or -1 when no shift is under way.
    int16_t selected = -1;
    int16_t pageStart = 0;
    // The unit whose row was used last. A change of row makes dispatch() fetch the planned hex
    // again from the planner.
    int16_t listUnit = -1;
    // The hex that setUpMission() writes into an order. It is kept in step with the planner's
    // target by map clicks and by the row labels.
    int16_t curX = 0, curY = 0;
    uint8_t entryX[tqz::kMaxUnits];
    uint8_t entryY[tqz::kMaxUnits];
    // Set when a mission is cancelled after turn 0; from then on the unit no longer gets the
    // quicker answer for its old hex during this visit.
    uint8_t cancelled[tqz::kMaxUnits];
};
Visit sVisit;

// Folds every owner other than 1 into side 0, so the result can index two-entry arrays.
int16_t ownerSide(int16_t u) {
    const int16_t s = gLoc[u].owner;
    return s == 1 ? 1 : 0;
}
bool isObserverClass(int cls) {
    return inList(cls, {63, 229, 243, 57});
}
// "AB3> Name" for hints and labels.
const char* rowName(int16_t u) {
    // The buffer is shared by all calls: the text holds only until the next call, so use or copy
    // it before naming another unit.
    static char text[48];
    std::snprintf(text, sizeof text, "%s%d> %.15s", formationLetterCode(gUnit[u].formation),
                  gUnit[u].formPlace, gUnit[u].name);
    return text;
}
int frameWidth(GfxShape s, int frame) {
    int w = 0, h = 0;
    return gfxFrameDims(s, frame, &w, &h) ? w : 0;
}
int frameHeight(GfxShape s, int frame) {
    int w = 0, h = 0;
    return gfxFrameDims(s, frame, &w, &h) ? h : 0;
}
GfxShape menuShape(int n) {
    return gResidentShapes[n == 1 ? kShapeMenubut1 : kShapeMenubut3];
}
void pressButton(int id) {
    setButtonState(&gBattleButtons, id, 2);
    setButtonInactive(&gBattleButtons, id, 1);
    redrawButton(&gBattleButtons, id, 0);
}
void textOnlyButton(int id) {
    setButtonState(&gBattleButtons, id, 4);
    setButtonInactive(&gBattleButtons, id, 1);
    redrawButton(&gBattleButtons, id, 0);
}
// Zero in either coordinate means no target, which is also what cancelling a mission writes.
bool targetHexSet(int16_t u) {
    return gUnit[u].targetX > 0 && gUnit[u].targetY > 0;
}
void clearPermissions() {
    std::memset(gCanBombard, 0, sizeof gCanBombard);
    std::memset(gCanSmoke, 0, sizeof gCanSmoke);
    std::memset(gCanCluster, 0, sizeof gCanCluster);
}

// What the three lists share: the row buttons after the label, their hints and the air zones.
struct ListKind {
    bool bombard; // the artillery list (smoke and cluster buttons, the reach test)
    const char* gotoHint;
    int bombardFrame;
    const char* bombardHint;
    const char* cancelHint;
    const char* infoHint;
};
constexpr ListKind kArtilleryList{true,
                                  "Goto target hex of %.15s",
                                  525,
                                  "%s bombard the target hex",
                                  "%s Cancel bombard or smoke mission",
                                  "Show data for %.15s"};
constexpr ListKind kLandingList{false,
                                "Goto Landing Zone hex of %.15s",
                                916,
                                "%s pick a Landing Zone",
                                "%s Cancel this Landing Zone",
                                "Show information about %.15s"};
constexpr ListKind kObservationList{false,
                                    "Goto Observation Area of %.15s",
                                    921,
                                    "%s pick an area to Observe",
                                    "%s Cancel this Observation Pass",
                                    "Show information about %.15s"};

// The reach test of a unit without a mission: can it fire on the hex being planned?
bool canReach(int16_t u, int16_t tx, int16_t ty) {
    const UnitRec& r = gUnit[u];
    const int16_t range = hexRange(gLoc[u].x, gLoc[u].y, tx, ty);
    const int cls = r.unitClass;
    const WeaponRec* w = slotWeapon(u, 0);
    int reach = w ? w->range : 0;
    // A first weapon with a range of 200 or more is treated as reaching 1000 hexes. Without a
    // weapon the reach is 0, so only the classes excepted below get past the next test at a
    // distance.
    if (reach > 199) reach = 1000;
    const int sabotRange = w ? w->sabotRange : 0;
    if (range > reach && !inList(cls, {44, 223, 253, 62, 215})) return false;
    // Below 20 hexes only the listed classes may fire, and three of those need at least 11. At
    // range 15 class 130 passes both tests, at range 8 it fails the second, and class 5 passes at
    // either if its weapon allows.
    if (range < 20 && !inList(cls, {5, 200, 201, 202, 255, 153, 152, 38, 133, 130, 154, 196, 252, 43, 44}))
        return false;
    if (range < 11 && inList(cls, {130, 154, 252})) return false;
    if (inList(cls, {44, 223}) && r.lossPoints > 0) return false;
    // Here sabotRange serves as the shortest range at which the unit can fire, not as a longest
    // one.
    return range >= sabotRange;
}

// The air entry and exit zone buttons around the mini-map.
void addZoneButtons() {
    const GfxPane* list = paneFor(gBattleButtons.pane);
    if (!list) return;
    const int16_t* m = gPaneRects[kPaneMiniMap];
    // The mini-map's corners are turned into coordinates of the list's pane, because the buttons
    // are added to that list although they lie around another pane.
    const int L = m[0] - list->x0, T = m[1] - list->y0, R = m[2] - list->x0, B = m[3] - list->y0;
    const GfxShape s = menuShape(3);
    const int w0 = frameWidth(s, 0), w5 = frameWidth(s, 5);
    struct Zone {
        int k, x, y, entryFrame, exitFrame;
        bool right;
    };
    // Zones are numbered round the map: 1 to 3 down the right edge, 5 to 7 up the left, so
    // opposite zones differ by 4, as 2 and 6 do. Numbers 0 and 4 have no button, but the
    // arithmetic in the zone choosers still counts eight.
    const Zone zones[] = {
        {1, R, T, 35, 45, true},       {2, R, (T + B) / 2 - 7, 30, 20, true},  {3, R, B - 15, 40, 25, true},
        {5, L, B - 15, 45, 35, false}, {6, L, (T + B) / 2 - 7, 20, 30, false}, {7, L, T, 25, 40, false},
    };
    for (const Zone& z : zones) {
        const bool middle = z.k == 2 || z.k == 6;
        const int ex = z.right || middle ? z.x - w0 : z.x;
        const int xx = z.right ? z.x - 2 * w5 : z.x + w5;
        // dispatch() subtracts the same bases, 10000 for entry and 10600 for exit, to get the zone
        // back.
        const int entryId = 10000 + z.k, exitId = 10600 + z.k;
        addImageButton(&gBattleButtons, entryId, ex, z.y, s, z.entryFrame, 0);
        addImageButton(&gBattleButtons, exitId, xx, z.y, s, z.exitFrame, 0);
        if (z.k == gAirEntryZone) {
            setButtonHint(entryId, "Current air entry zone");
            pressButton(entryId);
        } else {
            setButtonHint(entryId, "Choose this to be the air entry zone");
        }
        if (z.k == gAirExitZone) {
            setButtonHint(exitId, "Current air exit zone");
            pressButton(exitId);
        } else {
            setButtonHint(exitId, "Choose this to be the air exit zone");
        }
    }
}

// The permissions of the artillery list for one unit.
void artilleryPermissions(int16_t u, int16_t side) {
    const UnitRec& r = gUnit[u];
    // A unit that fails here keeps the zeros written by clearPermissions(). This function depends
    // on that, as it does not reset the flags itself.
    if (!r.inUse || !r.offMapSupport || r.side != side || r.hexesMoved != 0 || r.carriedBy >= 0 ||
        r.status >= kStatusRetreating || r.reinforceTurn != 0)
        return;
    if (r.smokeRounds > 0 && r.airUnit == 0) gCanSmoke[u] = 1;
    // An air unit with losses may not bombard. For the others one slot is enough, if it has rounds
    // left and its weapon kind is not in the excluded list.
    if (r.airUnit == 0 || r.lossPoints == 0)
        for (int s = 0; s < 4; ++s) {
            const WeaponRec* w = slotWeapon(u, static_cast<int16_t>(s));
            if (!w || r.rounds[s][0] == 0) continue;
            if (!inList(w->kind, {1, 2, 4, 5, 12, 13, 15, 19, 20, 21})) gCanBombard[u] = 1;
        }
    if (r.airUnit != 0) return;
    for (int s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(u, static_cast<int16_t>(s));
        if (!w || r.rounds[s][1] == 0 || w->kind == 1) continue;
        // Kind 15 gives cluster fire only to classes 210 and 211, and outside the editor not
        // before turn 3. Other kinds need no more than cluster rounds in the slot, apart from kind
        // 1, which was skipped above.
        if (w->kind != 15)
            gCanCluster[u] = 1;
        else if (gScenario.currentTurn < 3 && !gEditorMode)
            gCanCluster[u] = 0;
        else
            gCanCluster[u] = inList(r.unitClass, {210, 211}) ? 1 : 0;
    }
}

void airPermissions(int16_t u, int16_t side, bool landing) {
    const UnitRec& r = gUnit[u];
    const bool listed = landing ? inList(r.unitClass, {47, 61, 60}) : r.unitClass == 50;
    if (!r.inUse || !listed || r.side != side || r.status >= kStatusRetreating || r.reinforceTurn != 0 ||
        r.lossPoints != 0)
        return;
    if (!landing && r.carriedBy >= 0) return;
    // Landing and observation missions borrow the bombard permission, since their row button has
    // the same id range and gives the same order. What sets them apart later is the unit's class.
    gCanBombard[u] = 1;
}

bool anyPermission(int16_t u) {
    return gCanBombard[u] || gCanSmoke[u] || gCanCluster[u];
}

// A mission that has fired all its rate allows is over. The count is not a shot count while the
// mission has not fired yet: a new one starts at 0, one planned before the battle carries the
// planning mark 1 until it arrives, so neither counts as spent (a rate of 0 or 1 would otherwise
// lose every such mission the moment the list is drawn).
bool missionSpent(const UnitRec& r) {
    // With a rate of 3, counts 1 and 2 leave the mission running and 3 may end it, subject to the
    // test below.
    if (r.rangingCount == 0 || r.rangingCount < r.rateOfFire) return false;
    const bool hexMission = r.order == kOrderBombard || r.order == kOrderSmoke || r.order == kOrderCluster;
    // Before the battle nothing is spent, and a hex mission with six or more sixths of a turn
    // still to run has not arrived. With rate 1 and count 1, a state of 12 keeps the mission and a
    // state of 3 ends it.
    if (gScenario.currentTurn == 0 || (hexMission && r.missionState >= 6)) return false;
    return true;
}

// Where the lists' glass ends in the right pane: the rows' times and the planned turn keep
// inside it.
int listRightEdge() {
    const int16_t* r = gPaneRects[kPaneRight];
    return r[2] - r[0] - 4;
}

// The rows of a list from the permissions just set.
int16_t drawRows(int16_t planner, uint8_t zonesShown, int16_t selected, int16_t pageStart,
                 const ListKind& k) {
    const int16_t tx = gUnit[planner].targetX, ty = gUnit[planner].targetY;
    const GfxShape m1 = menuShape(1), m3 = menuShape(3);
    const int h = frameHeight(m1, 40);
    int rows = 0, count = 0;
    bool more = false;
    for (int16_t u = 0; u < unitLimit(); ++u) {
        if (!anyPermission(u)) continue;
        UnitRec& r = gUnit[u];
        // Drawing changes the records here: a spent mission is dropped before its row is shown.
        // The check stands ahead of the page test, so units on earlier pages are covered too.
        if (k.bombard && missionSpent(r)) {
            r.order = kOrderNone;
            r.rangingCount = 0;
        }
        ++count;
        if (count <= pageStart) continue;
        // Finding one more listed unit after a full page is what brings up the Next page button.
        if (rows >= kRowsPerPage) {
            more = true;
            break;
        }
        const int y = 30 + rows * h;
        int x = 14;
        char label[24];
        std::snprintf(label, sizeof label, "%-19.19s", rowName(u));
        // Ids are a thousands base plus the unit index, and dispatch() splits them with % 1000, so
        // the scheme holds only for unit indexes below 1000.
        const int labelId = 1000 + u;
        addShapeButton(&gBattleButtons, labelId, x, y, m1, 40, "%s", label);
        setButtonHint(labelId, k.gotoHint, r.name);
        x += frameWidth(m1, 40);
        struct Cell {
            int id;
            GfxShape shape;
            int frame;
        };
        // The artillery list fills six cells and the other two lists four. Their order sets the
        // order on screen, as each cell starts where the previous one ends.
        Cell cells[7];
        int n = 0;
        cells[n++] = {5000 + u, gInterfaceShape, 505};
        cells[n++] = {2000 + u, gInterfaceShape, k.bombardFrame};
        if (k.bombard) cells[n++] = {3000 + u, gInterfaceShape, 530};
        cells[n++] = {4000 + u, gInterfaceShape, 535};
        cells[n++] = {6000 + u, m3, 10};
        if (k.bombard) cells[n++] = {7000 + u, m3, 15};
        for (int i = 0; i < n; ++i) {
            addImageButton(&gBattleButtons, cells[i].id, x, y, cells[i].shape, cells[i].frame, 0);
            x += frameWidth(cells[i].shape, cells[i].frame);
        }
        const char* name = rowName(u);
        setButtonHint(5000 + u, k.infoHint, r.name);
        setButtonHint(2000 + u, k.bombardHint, name);
        setButtonHint(4000 + u, k.cancelHint, name);
        setButtonHint(6000 + u,
                      u == selected ? "%s press to cancel shift fire mission"
                                    : "%s press to shift the fire mission",
                      name);
        if (k.bombard) {
            setButtonHint(3000 + u, "%s fire smoke at the target hex", name);
            setButtonHint(7000 + u, "%s Bombard target hex with Cluster munitions", name);
        }
        // Rows aimed at the cursor hex show a pressed label, so the units already assigned there
        // stand out.
        if (r.targetX == gCursorX && r.targetY == gCursorY) pressButton(labelId);
        if (!gCanBombard[u]) textOnlyButton(2000 + u);
        if (k.bombard && !gCanSmoke[u]) textOnlyButton(3000 + u);
        if (k.bombard && !gCanCluster[u]) textOnlyButton(7000 + u);

        int t = r.missionState;
        int highlight = -1;
        if (r.order == kOrderSmoke) highlight = 3000 + u;
        if (r.order == kOrderBombard) highlight = 2000 + u;
        if (r.order == kOrderCluster) highlight = 7000 + u;
        // Without a mission order the stored state says nothing useful, so the time shown is an
        // estimate for the planned hex.
        if (k.bombard && highlight < 0) {
            t = artilleryResponseTime(u, planner, 0);
            // An arrived unit waiting off the map is exempt from the reach test.
            const bool waitingOffMap = r.offMapUnit && r.offMap && r.reinforceTurn == 0;
            if (!canReach(u, tx, ty) && !waitingOffMap) {
                highlight = 4000 + u;
                setButtonHint(4000 + u, "%.15s Can not target this hex", r.name);
            }
            const WeaponRec* w = slotWeapon(u, 0);
            const int16_t range = hexRange(gLoc[u].x, gLoc[u].y, tx, ty);
            if (w && range < w->sabotRange && w->sabotPen > 0 &&
                ((range > 0 && inList(r.unitClass, {130, 154, 252, 196})) || range > 19)) {
                highlight = -1;
                setButtonHint(4000 + u, "%.15s Can not target this hex", r.name);
            }
        }
        if (t < 0) t = 0;
        char time[16];
        // Times are counted in sixths of a turn: 15 prints as 2.3, two turns and three sixths.
        std::snprintf(time, sizeof time, "%d.%d", t / 6, t % 6);
        printTextWithin(x + 8, y + 3, listRightEdge(), time);
        // An order in force, or a hex out of reach, takes the bombard and smoke permissions away
        // again. After a cancel the next drawing rebuilds them, so a unit is freed before it gets
        // a new bombardment.
        if (highlight >= 0) {
            pressButton(highlight);
            gCanBombard[u] = 0;
            gCanSmoke[u] = 0;
        }
        if (u == selected) pressButton(6000 + u);
        ++rows;
    }
    const GfxShape s = m1;
    if (more) {
        addShapeButton(&gBattleButtons, 8001, 14, 30 + (rows + 1) * h, s, 40, "Next page");
        setButtonHint(8001, "Show the next page of units");
    }
    if (pageStart != 0) {
        addShapeButton(&gBattleButtons, 8000, 14, 30 + rows * h, s, 40, "First page");
        setButtonHint(8000, "Show the first page of units");
    }
    if (zonesShown) addZoneButtons();
    return static_cast<int16_t>(rows);
}
} // namespace

bool canPlanFireMissions(int16_t unit) {
    // The radio test comes first: without one no preference, rank or class helps.
    if (unit < 0 || unit >= unitLimit() || gUnit[unit].radio == 0) return false;
    if (gPref[13] == 0) return true;
    const UnitRec& r = gUnit[unit];
    // Place 0 of a formation and the observer classes may plan whatever the scenario's mission
    // entries say. For the rest a zero first entry opens planning to everyone, while a second
    // entry that is not zero closes it even to classes 41, 33 and 34.
    if (r.formPlace == 0 || isObserverClass(r.unitClass)) return true;
    if (gScenario.mission[0] == 0) return true;
    if (gScenario.mission[1] != 0) return false;
    return inList(r.unitClass, {41, 33, 34});
}

namespace {
// One list: its permissions for every unit of the planner's side, then its rows.
int16_t drawList(int16_t planner, uint8_t zonesShown, int16_t selected, int16_t pageStart,
                 const ListKind& kind, void (*permit)(int16_t u, int16_t side)) {
    // The flags are cleared before the planner is checked, so a failed call leaves no permissions
    // behind from an earlier list.
    clearPermissions();
    if (!validUnit(planner)) return 0;
    const int16_t side = ownerSide(planner);
    for (int16_t u = 0; u < unitLimit(); ++u)
        permit(u, side);
    return drawRows(planner, zonesShown, selected, pageStart, kind);
}
} // namespace

int16_t drawArtilleryMissionList(int16_t planner, uint8_t zonesShown, int16_t selected, int16_t pageStart) {
    return drawList(planner, zonesShown, selected, pageStart, kArtilleryList, artilleryPermissions);
}

int16_t pickLandingZones(int16_t planner, uint8_t zonesShown, int16_t selected, int16_t pageStart) {
    // drawList() takes a plain function pointer. The lambda converts to one only because it
    // captures nothing, so `landing` has to be a constant inside it.
    return drawList(planner, zonesShown, selected, pageStart, kLandingList,
                    [](int16_t u, int16_t side) { airPermissions(u, side, true); });
}

int16_t pickObservationAreas(int16_t planner, uint8_t zonesShown, int16_t selected, int16_t pageStart) {
    return drawList(planner, zonesShown, selected, pageStart, kObservationList,
                    [](int16_t u, int16_t side) { airPermissions(u, side, false); });
}

namespace {
bool touches(int a, int b) {
    // True for the same zone or a neighbour on the ring of eight. Adding 7 steps back by one
    // without going negative: for zone 0 it gives 7.
    return a == b || (a + 1) % 8 == b || (a + 7) % 8 == b;
}
} // namespace

void chooseAirEntryZone(int16_t zone) {
    // The mask keeps the zone within 0 to 7. The newest choice stands and the other zone gives
    // way: with the exit at 6, choosing entry 5 touches it and moves the exit to (5 + 4) % 8 = 1.
    gAirEntryZone = static_cast<int16_t>(zone & 7);
    if (touches(gAirEntryZone, gAirExitZone)) gAirExitZone = static_cast<int16_t>((gAirEntryZone + 4) % 8);
}

void chooseAirExitZone(int16_t zone) {
    // The mirror of chooseAirEntryZone(): with the entry at 2, choosing exit 3 moves the entry to
    // 7.
    gAirExitZone = static_cast<int16_t>(zone & 7);
    if (touches(gAirExitZone, gAirEntryZone)) gAirEntryZone = static_cast<int16_t>((gAirExitZone + 4) % 8);
}

int16_t shiftDelayStep(int16_t planner) {
    // The delay in sixths of a turn for moving a mission. In year 30 it is 2 for an observer or
    // class 50 and 3 for any other planner; an invalid planner counts as the latter.
    int16_t d = gScenario.year < 25 ? 4 : (gScenario.year < 35 ? 2 : 1);
    const int cls = validUnit(planner) ? gUnit[planner].unitClass : -1;
    if (!isObserverClass(cls) && cls != 50) ++d;
    return d;
}

uint8_t shiftedMissionState(uint8_t state, int16_t planner) {
    // The sum is held at 255 because the state is a byte: 254 + 3 would otherwise wrap to 1 and
    // make a late mission almost immediate.
    const int t = state + shiftDelayStep(planner);
    return static_cast<uint8_t>(t > 255 ? 255 : t);
}

void showFireMissionMarkers() {
    const int side = gActiveSide == 1 ? 1 : 0;
    for (int16_t u = 0; u < unitLimit(); ++u) {
        const UnitRec& r = gUnit[u];
        // Each unit has its own marker slot, so calling this again updates the markers in place
        // and adds no duplicates.
        const int32_t k = tqz::kLocMissionBase + u;
        const bool hexMission =
            r.order == kOrderBombard || r.order == kOrderSmoke || r.order == kOrderCluster;
        // Taking the marker away here is what makes a cancelled mission vanish from the map at the
        // next refresh.
        if (!r.inUse || r.side != side || !hexMission || r.unitClass == 0) {
            removeMapObject(k);
            continue;
        }
        placeMapObject(k, r.targetX, r.targetY);
        LocRec& m = gLoc[k];
        m.owner = gLoc[u].owner;
        m.hidden = 1;
        m.hullDirection = 5;
        m.frame2 = -1;
        m.turretDirection = -1;
        if (r.order == kOrderSmoke)
            m.frame = 1803;
        else if (inList(r.unitClass, {47, 60, 61}))
            m.frame = 1816;
        else if (r.unitClass == 50)
            m.frame = 1817;
        else
            m.frame = 1800;
    }
    for (PriorityTargetRec& p : gPri[side])
        p.shown = 1;
}

void clearFireMissionMarkers() {
    // Goes through every slot up to kMaxUnits and not just the units in play, so the whole marker
    // range ends up empty.
    for (int u = 0; u < tqz::kMaxUnits; ++u)
        removeMapObject(tqz::kLocMissionBase + u);
    for (PriorityTargetRec& p : gPri[gActiveSide == 1 ? 1 : 0])
        p.shown = 0;
}

void togglePriorityTarget(int16_t side) {
    if (side < 0 || side > 1) return;
    bool done = false;
    // An active target on the cursor hex is switched off first. Only if there was none does the
    // second loop take the first free entry; with all entries in use nothing is added.
    for (PriorityTargetRec& p : gPri[side])
        if (p.active && p.x == gCursorX && p.y == gCursorY) {
            p.active = 0;
            done = true;
            break;
        }
    if (!done)
        for (PriorityTargetRec& p : gPri[side])
            if (!p.active) {
                p.active = 1;
                p.x = gCursorX;
                p.y = gCursorY;
                break;
            }
    showFireMissionMarkers();
}

namespace {
// The room the lists take: the map gives up 200 pixels at its right edge and the right panel
// grows into them.
void narrowPanes() {
    // The layout is set afresh before the 200 pixels are moved, and setZoom() follows the change
    // of pane size with the zoom level unchanged.
    layoutScreen();
    const int16_t* m = gPaneRects[kPaneMap];
    const int16_t* r = gPaneRects[kPaneRight];
    setPaneRect(kPaneMap, m[0], m[1], m[2] - 200, m[3]);
    setPaneRect(kPaneRight, r[0] - 200, r[1], r[2], r[3]);
    setZoom(gZoom);
}
void restorePanes() {
    layoutScreen();
    setPaneRect(kPaneMap, gLayout[0].x0, gLayout[0].y0, gLayout[0].x1, gLayout[0].y1);
    setZoom(gZoom);
}

const char* viewTitle(int view) {
    return view == kViewBombard ? "BOMBARD" : (view == kViewAirborne ? "AIRBORNE" : "SPOTTERS");
}

void setFixedHints(const Visit& v) {
    // Called on each pass of the main loop, while the hints of the rows are set only when the
    // screen is drawn.
    setButtonHint(2, "Zoom the Map\n");
    setButtonHint(3, "Unzoom the Map\n");
    setButtonHint(4, "Go to the Current/Spotter Unit\n");
    setButtonHint(kEscId,
                  v.mode ? "Exit Bombard Menu - Return to Orders Menu\n" : "Exit - Return to Orders Menu");
}

void printTurnWithin(const char* format, int turn) {
    char text[40];
    std::snprintf(text, sizeof text, format, turn);
    printTextWithin(122, 15, listRightEdge(), text);
}

void drawScreen(Visit& v) {
    setActiveButtonList(&gBattleButtons);
    loadInterfaceShapeFile("newbut.shp");
    // The buttons are built anew on each drawing, so the old hints go first; otherwise ids of rows
    // no longer shown would keep theirs.
    clearButtonHints();
    setHintBox(1, 2, 534, 16);
    // The action-menu picture is the lists' background; wider screens clear the panel instead.
    if (gScreenWidth == 640)
        drawActionMenuFrame(kPaneScreen, v.mode ? 1 : 12, false);
    else
        gfxFillPane(paneFor(kPaneRight), 0);
    const UnitRec& p = gUnit[v.planner];
    gCurrentPane = kPaneMessage;
    clearMessagePane();
    printAtInColour(16, 6, &gTextColours[4],
                    v.mode ? "Spotting unit is %s%d> %.15s" : "Firing unit is %s%d> %.15s",
                    formationLetterCode(p.formation), p.formPlace, p.name);
    gCurrentPane = kPaneRight;
    openButtonList(&gBattleButtons, 14, 395, -1, "");
    const bool turn0 = gScenario.currentTurn == 0;
    const bool air = v.view != kViewBombard;
    if (v.mode == 0) {
        addShapeButtonWithKey(&gBattleButtons, 2, 6, 4, gInterfaceShape, 300, '+', "%s", "");
        addShapeButtonWithKey(&gBattleButtons, 3, 38, 4, gInterfaceShape, 305, '-', "%s", "");
        addShapeButtonWithKey(&gBattleButtons, kEscId, 70, 4, gInterfaceShape, 485, 'x', "%s", "");
    } else {
        const GfxShape m1 = menuShape(1);
        addShapeButtonWithKey(&gBattleButtons, 2, 14, 401, gInterfaceShape, 300, '+', "%s", "");
        addShapeButtonWithKey(&gBattleButtons, 3, 46, 401, gInterfaceShape, 305, '-', "%s", "");
        addShapeButtonWithKey(&gBattleButtons, 4, 78, 401, gInterfaceShape, 455, 'f', "%s", "");
        addShapeButtonWithKey(&gBattleButtons, kEscId, 110, 401, gInterfaceShape, 485, 'x', "%s", "");
        if (v.zonesShown) {
            addShapeButton(&gBattleButtons, 5, 20, 380, m1, 20, "Displayed");
            setButtonHint(5, "Air entry and exit are displayed, press to hide");
        } else {
            addShapeButton(&gBattleButtons, 6, 20, 380, m1, 20, "Hidden");
            setButtonHint(6, "Air entry and exit are hidden, press to display");
        }
        // Names the view that button 77 leads to, not the current one. The cycle must match the
        // one in dispatch(): artillery, spotters, airborne, then artillery again.
        const char* next =
            v.view == kViewBombard ? "Spotters" : (v.view == kViewSpotters ? "Airborne" : "Artillery");
        const char* nextHint = v.view == kViewBombard    ? "Display observation plane missions"
                               : v.view == kViewSpotters ? "Display air transportation missions"
                                                         : "Display air strike and artillery missions";
        addShapeButton(&gBattleButtons, 77, 225, turn0 ? 340 : 380, m1, 20, "%s", next);
        setButtonHint(77, "%s", nextHint);
        if (turn0) {
            addShapeButton(&gBattleButtons, 7, 225, 380, m1, 20, "Target");
            setButtonHint(7, "Toggle to make hex a priority target on/off");
        }
        // A planned turn can be set only before the battle or in the editor. The air views show
        // the entry turn, the artillery view the bombardment turn.
        if (turn0 || gEditorMode) {
            const int16_t turn = air ? gPlannedEntryTurn : gPlannedBombardTurn;
            addShapeButtonWithKey(&gBattleButtons, 9000, 141, 401, gInterfaceShape, 926, '+', "%s", "");
            addShapeButtonWithKey(&gBattleButtons, 9001, 171, 401, gInterfaceShape, 931, '-', "%s", "");
            if (air) {
                setButtonHint(9000, "Arrival turn is %d, press to increase", turn);
                setButtonHint(9001, "Arrival turn is %d, press to decrease", turn);
                printTurnWithin("Entry Turn: %d", turn);
            } else {
                setButtonHint(9000, "Artillery Bombardment turn is %d, press to increase", turn);
                setButtonHint(9001, "Artillery Bombardment turn is %d, press to decrease", turn);
                printTurnWithin("Bombardment Turn: %d", turn);
            }
        }
        addShapeButton(&gBattleButtons, 499, 122, 380, m1, 20, "Clear");
        setButtonHint(499, "Clear dark hexes");
        printTextAt(228, 2, "%s", viewTitle(v.view));
        // The captions over the button row stand about 100 pixels apart: in the condensed small
        // font each ends before the next begins.
        ScopedFont narrow(kFont2);
        printTextAt(12, 365, "Air Entry and Exit");
        printTextAt(234, turn0 ? 325 : 365, "Switch to:");
        if (turn0) printTextAt(212, 365, "Priority target hex");
        printTextAt(115, 365, "Clear dark hexes");
    }
    drawMiniMap(gActiveSide, false);
    if (v.mode) {
        int16_t rows = 0;
        const char* none = "";
        if (v.view == kViewBombard) {
            rows = drawArtilleryMissionList(v.planner, v.zonesShown, v.selected, v.pageStart);
            none = "NO ARTILLERY UNITS AVAILABLE!";
        } else if (v.view == kViewAirborne) {
            rows = pickLandingZones(v.planner, v.zonesShown, v.selected, v.pageStart);
            none = "NO AIR TRANSPORT UNITS AVAILABLE!";
        } else {
            rows = pickObservationAreas(v.planner, v.zonesShown, v.selected, v.pageStart);
            none = "NO SPOTTER PLANES AVAILABLE!";
        }
        if (rows == 0) printTextWithin(60, 50, listRightEdge(), none);
    }
    redrawMap(false, gActiveSide);
    // The ring is drawn after the map, which would paint over it. Its size of two and a half
    // column steps suits the two hexes a mission may be shifted: with a step of 20 pixels it is
    // 50.
    if (v.selected >= 0) {
        const int w = hexColumnStep();
        int px = 0, py = 0;
        hexToViewCentre(v.curX - gViewX, v.curY - gViewY, &px, &py);
        gfxEllipse(paneFor(kPaneMap), px, py, 2 * w + w / 2, 2 * w + w / 2, 15);
    }
    drawBattleStatusLine();
    updateScreen();
}

void centreOnCurrent(const Visit& v) {
    centreMapView(v.curX, v.curY, false, gActiveSide);
}

// A mission order on the current target for the list unit.
void setUpMission(Visit& v, int16_t u) {
    UnitRec& r = gUnit[u];
    // A unit ordered back onto the hex it had when the visit began passes 1 to the response time,
    // unless the mission was cancelled meanwhile.
    const bool sameHex = gCursorX == v.entryX[u] && gCursorY == v.entryY[u] && !v.cancelled[u];
    r.missionState = static_cast<uint8_t>(artilleryResponseTime(u, v.planner, sameHex ? 1 : 0));
    r.targetX = static_cast<uint8_t>(v.curX);
    r.targetY = static_cast<uint8_t>(v.curY);
    r.spotterUnit = v.planner;
    // Before the battle the planned turn replaces the response time: turn 3 is stored as 18
    // sixths. The count of 1 is the planning mark that missionSpent() allows for.
    if (gScenario.currentTurn == 0) {
        const bool air = inList(r.unitClass, {47, 60, 61, 50, 210, 211});
        r.missionState = static_cast<uint8_t>(6 * (air ? gPlannedEntryTurn : gPlannedBombardTurn));
        r.rangingCount = 1;
    } else {
        r.rangingCount = 0;
    }
}

// One dispatched id; false when the screen ends.
bool dispatch(Visit& v, int id) {
    // Single ids go through the switch, and rows and zones are told apart by range after it. The
    // caller redraws after each call that keeps the screen open, so the branches need only change
    // state.
    const bool turn0 = gScenario.currentTurn == 0;
    const bool air = v.view != kViewBombard;
    switch (id) {
    case 2:
    case 3: {
        const int z = gZoom + (id == 2 ? 1 : -1);
        // Only levels 0 to 5 are accepted; at either end the button merely centres the view on the
        // cursor.
        if (z >= 0 && z <= 5) setZoom(z);
        centreMapView(gCursorX, gCursorY, false, gActiveSide);
        break;
    }
    case 4:
        gCursorX = gLoc[v.planner].x;
        gCursorY = gLoc[v.planner].y;
        keepCursorHexInsideView();
        break;
    case kEscId:
        return false;
    case 5:
        v.zonesShown = 0;
        break;
    case 6:
        v.zonesShown = 1;
        break;
    case 77:
        v.view =
            v.view == kViewBombard ? kViewSpotters : (v.view == kViewSpotters ? kViewAirborne : kViewBombard);
        // The lists differ in length, so a page number from one view could lie past the end of
        // another.
        v.pageStart = 0;
        gfxFillPane(paneFor(kPaneRight), 0);
        break;
    case 7:
        if (turn0) togglePriorityTarget(ownerSide(v.planner));
        break;
    case 9000:
    case 9001: {
        // A reference to the turn of the current view, so both buttons serve both values. Air
        // missions go down to turn 1, artillery to 0.
        int16_t& turn = air ? gPlannedEntryTurn : gPlannedBombardTurn;
        const int16_t low = air ? 1 : 0;
        if (id == 9000 && turn < kMaxTurn) ++turn;
        if (id == 9001 && turn > low) --turn;
        break;
    }
    case 499:
        gHideDarkAndSmoke = static_cast<uint8_t>(1 - gHideDarkAndSmoke);
        clearHexOverlay();
        break;
    case 8000:
        v.pageStart = 0;
        break;
    case 8001:
        v.pageStart = static_cast<int16_t>(v.pageStart + kPageStep);
        break;
    default:
        break;
    }
    if (id >= 1000 && id <= 7999) {
        // The thousands give the action and the remainder the unit: 3012 is smoke for unit 12.
        const int16_t u = static_cast<int16_t>(id % 1000);
        // Moving to another row takes the planned hex from the planner again, so several units can
        // be given the same target one after another.
        if (u != v.listUnit) {
            v.curX = gUnit[v.planner].targetX;
            v.curY = gUnit[v.planner].targetY;
        }
        v.listUnit = u;
        if (!validUnit(u)) return true;
        UnitRec& r = gUnit[u];
        const bool hexPicked = !isOffMapOrBorder(v.curX, v.curY);
        if (id < 2000) {
            // Going to a unit's target also makes that hex the planned one, for the view and for
            // the planner, so other rows can then be assigned to it. Without a target
            // gActionUnderWay is set to 1, as when the screen opens with no hex chosen.
            if (targetHexSet(u)) {
                gCursorX = v.curX = r.targetX;
                gCursorY = v.curY = r.targetY;
                gActionUnderWay = 0;
                centreOnCurrent(v);
                gUnit[v.planner].targetX = r.targetX;
                gUnit[v.planner].targetY = r.targetY;
            } else {
                gActionUnderWay = 1;
            }
        } else if (id >= 5000 && id < 6000) {
            updateScreen();
            runUnitInfoScreen(u);
            // The room for the lists is set up again after the information screen.
            narrowPanes();
        } else if (id >= 6000 && id < 7000) {
            // A second press ends the shift without moving anything. A unit without a target
            // cannot be selected, as there is no hex to shift from.
            if (v.selected == u) {
                v.selected = -1;
            } else if (targetHexSet(u)) {
                v.selected = u;
                gCursorX = v.curX = r.targetX;
                gCursorY = v.curY = r.targetY;
                gActionUnderWay = 0;
            }
        } else if (id >= 4000 && id < 5000) {
            r.order = kOrderNone;
            if (gScenario.currentTurn > 0) v.cancelled[u] = 1;
            // The target is wiped only while the ranging count is 0. Clearing the entry hex as
            // well means that hex no longer earns the quicker answer.
            if (r.rangingCount == 0) {
                r.targetX = r.targetY = 0;
                v.entryX[u] = v.entryY[u] = 0;
            }
        } else {
            // A mission needs a hex chosen first: an order on the border or off the map is refused.
            bool given = false;
            // Each order needs its id range, its permission and a valid hex together; if one is
            // lacking the press changes no order and setUpMission() is not run.
            if (id >= 7000 && gCanCluster[u] && hexPicked) {
                r.order = kOrderCluster;
                given = true;
            } else if (id >= 2000 && id < 3000 && gCanBombard[u] && hexPicked) {
                r.order = kOrderBombard;
                // The zones are copied into the unit, so choosing others later affects only orders
                // given after that.
                r.airEntryZone = static_cast<uint8_t>(gAirEntryZone);
                r.airExitZone = static_cast<uint8_t>(gAirExitZone);
                given = true;
            } else if (id >= 3000 && id < 4000 && gCanSmoke[u] && hexPicked) {
                r.order = kOrderSmoke;
                given = true;
            }
            if (given) setUpMission(v, u);
        }
    }
    if (id >= 10000 && id <= 10598) chooseAirEntryZone(static_cast<int16_t>(id - 10000));
    if (id >= 10600 && id <= 10698) chooseAirExitZone(static_cast<int16_t>(id - 10600));
    if (v.mode) showFireMissionMarkers();
    return true;
}

bool blockedWhileShifting(int id) {
    // During a shift the list, page and mission buttons are dead. The ids below 11, the shift
    // buttons from 6000 to 6999 and the zone buttons still work, so the player can zoom, leave or
    // call the shift off.
    return (id >= 11 && id <= 5999) || (id >= 7000 && id <= 9998);
}

// A left click on a map hex; true when mode 0 ends with the hex.
bool mapClick(Visit& v, int16_t* result) {
    const int16_t x = gCursorX, y = gCursorY;
    // Clicks on the border are ignored before any target is written.
    if (x < 1 || x > gMaxX - 2 || y < 1 || y > gMaxY - 2) return false;
    UnitRec& p = gUnit[v.planner];
    if (v.mode && v.selected >= 0) {
        UnitRec& s = gUnit[v.selected];
        if (x != s.targetX || y != s.targetY) {
            // A mission may move by at most two hexes. A click three hexes away changes nothing
            // and leaves the shift selected for another try; a click on the mission's own hex is
            // handled as an ordinary pick further down.
            if (hexDistance(s.targetX, s.targetY, x, y) < 3) {
                s.targetX = static_cast<uint8_t>(x);
                s.targetY = static_cast<uint8_t>(y);
                // The delay is added to the time still to run, so repeated shifts add up.
                s.missionState = shiftedMissionState(s.missionState, v.planner);
                s.spotterUnit = v.planner;
                v.selected = -1;
                // A unit that has a target but no order gets a bombardment when it is shifted.
                if (s.order < 0) s.order = kOrderBombard;
                v.curX = x;
                v.curY = y;
                p.targetX = static_cast<uint8_t>(x);
                p.targetY = static_cast<uint8_t>(y);
                gActionUnderWay = 0;
                showFireMissionMarkers();
            }
            return false;
        }
    }
    p.targetX = static_cast<uint8_t>(x);
    p.targetY = static_cast<uint8_t>(y);
    // In the lists the unit used last gets this planner as its spotter, and in mode 0 the planner
    // spots for itself. listUnit is -1 until a row is used, hence the check.
    const int16_t lu = v.mode ? v.listUnit : v.planner;
    if (validUnit(lu)) gUnit[lu].spotterUnit = v.planner;
    if (v.mode) {
        v.curX = x;
        v.curY = y;
        gActionUnderWay = 0;
        return false;
    }
    // The hex goes in as a negated column and a row, where pruneSeenList() passes a unit index and
    // a vision range. Either test below 99 accepts the hex and ends the screen; otherwise it stays
    // open for another pick.
    if (lineOfSightRange(v.planner, static_cast<int16_t>(-x), y) < 99 ||
        areaFireRange(v.planner, static_cast<int16_t>(-x), y) < 99) {
        *result = hexDistance(gLoc[v.planner].x, gLoc[v.planner].y, x, y);
        return true;
    }
    return false;
}
} // namespace

int16_t runMissionPlanning(int16_t unit, int16_t mode) {
    if (!validUnit(unit)) return kLeaveResult;
    Visit& v = sVisit;
    v.planner = unit;
    v.mode = mode ? 1 : 0;
    v.view = kViewBombard;
    v.zonesShown = 0;
    v.selected = -1;
    v.pageStart = 0;
    v.listUnit = v.mode ? -1 : unit;
    // The targets are recorded before anything can change them, as setUpMission() compares new
    // orders with them.
    for (int u = 0; u < tqz::kMaxUnits; ++u) {
        v.entryX[u] = gUnit[u].targetX;
        v.entryY[u] = gUnit[u].targetY;
        v.cancelled[u] = 0;
        // With a rate of 0 a class 50 mission could count as spent at its first count; 9 gives it
        // room to run.
        if (gUnit[u].unitClass == 50 && gUnit[u].rateOfFire == 0) gUnit[u].rateOfFire = 9;
    }
    gFixedWidth = 0;
    clearActiveButtonLists();
    shellSelectCursor(1);
    if (!v.mode) gHoverRangeOn = 1;
    v.curX = gUnit[unit].targetX;
    v.curY = gUnit[unit].targetY;
    gMapHoverInfo = 1;
    clearButtonHints();
    if (v.mode) {
        narrowPanes();
        // Without a usable target the view opens on the planner and waits for a hex; otherwise it
        // opens on the hex already chosen.
        if (isOffMapOrBorder(v.curX, v.curY)) {
            gActionUnderWay = 1;
            centreMapView(gLoc[unit].x, gLoc[unit].y, false, gActiveSide);
        } else {
            gCursorX = v.curX;
            gCursorY = v.curY;
            centreMapView(gCursorX, gCursorY, false, gActiveSide);
            gActionUnderWay = 0;
        }
        showFireMissionMarkers();
    }
    // The marks made here stay in the overlay until clearHexOverlay() removes them on the way out.
    markVisibleArea(unit);

    int16_t result = kLeaveResult;
    bool redraw = true, open = true;
    // Each pass handles one input at most: a button first, then scrolling, the R key, the mini-map
    // and last a map hex. The costly drawing runs only after something has changed.
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            drawScreen(v);
            redraw = false;
        }
        setFixedHints(v);
        int id = pollButtons(true);
        // The filter stands before the dispatch, so a blocked press is dropped and the pass goes
        // on to the map input.
        if (v.selected >= 0 && blockedWhileShifting(id)) id = -1;
        updateStatusLine(15, true);
        if (id > 1) {
            open = dispatch(v, id);
            redraw = true;
            presentBackBuffer();
            continue;
        }
        if (scrollMapByKeysOrEdge()) {
            redraw = true;
        } else if (gLastKey && std::tolower(gLastKey & 0xFF) == 'r') {
            gLastKey = 0;
            gSettings.showBlastCircles = static_cast<uint8_t>(!gSettings.showBlastCircles);
            gfxFillPane(paneFor(kPaneScreen), 12);
            gCurrentPane = kPaneScreen;
            printAtInColour(20, 4, &gTextColours[1],
                            gSettings.showBlastCircles ? "Blast Circle Display is ON"
                                                       : "Blast Circle Display is OFF");
            updateScreen();
            waitMilliseconds(1000);
            pauseAfterMessage();
            redraw = true;
        } else if (handleMiniMapClick(gActiveSide, true)) {
            // The click is used up here, so that it is not taken as a hex pick as well. The cursor
            // then returns to the planner's target, whatever part of the map is now in view.
            gMouseLeft = 0;
            gCursorX = gUnit[unit].targetX;
            gCursorY = gUnit[unit].targetY;
            redraw = true;
        } else if (pickHexUnderMouse()) {
            // Only mode 0 can end the screen this way, with the distance left in `result`.
            if (mapClick(v, &result)) open = false;
            redraw = true;
        }
        presentBackBuffer();
    }
    resetMouseState();
    clearHexOverlay();
    clearBackBuffer(0);
    gMapHoverInfo = 0;
    shellSelectCursor(0);
    closeButtonList(&gBattleButtons);
    clearActiveButtonLists();
    gActionUnderWay = 0;
    gHoverRangeOn = 1;
    // Only the lists narrowed the map, so only they need to give the space back and centre the
    // view for the new pane size.
    if (v.mode) {
        restorePanes();
        centreMapView(v.curX, v.curY, false, gActiveSide);
    }
    // The markers belong to this screen and go in both modes, along with the shown marks of the
    // priority targets; the orders themselves stay in the unit records.
    clearFireMissionMarkers();
    return result;
}
