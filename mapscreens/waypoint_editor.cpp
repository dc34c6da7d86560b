/*
 * Lets the player set the way-points of one formation on the map and draws the routes of its whole
 * side. The editor's loop polls buttons, keys and clicks, moves the shared map cursor, and on a
 * click or Enter writes the cursor hex into gWay. After most moves drawFormationWaypoints
 * recentres the view, redraws the routes and returns the slot the next click will fill. Those
 * steps must stay together, since centring wipes the lines already drawn.
 */
#include "mapscreens/waypoint_editor.h"

#include <cctype>

#include "battleui/battle_state.h"
#include "battleui/deploy.h"
#include "battleui/map_queries.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "mapscreens/screen_common.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/panels.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/state.h"

using mapscreens::isInnerHex;

namespace {

// Index of the last slot; the slot number is held to it so that a full route never writes past the
// array.
constexpr int kLast = tqz::kWayPoints - 1;

bool validFormation(int16_t f) {
    return f >= 0 && f < tqz::kMaxForms;
}
// A cleared slot holds -1, -1 and fails this test; so does a point on the border ring.
bool isWaypoint(const WayPoint& w) {
    return isInnerHex(w.x, w.y);
}
// Checks the array size as well as the number of units in use, so the index is valid for gUnit and
// gLoc.
bool unitOnRecord(int16_t u) {
    return u >= 0 && u < tqz::kMaxUnits && u < gUnitCount;
}

// Lines from the origin through each valid way-point; the index after the last one drawn.
int drawRoute(int16_t formation, int colour) {
    int16_t x = 0, y = 0;
    if (!formationRouteOrigin(formation, &x, &y)) return 0;
    int n = 0;
    for (int i = 0; i < tqz::kWayPoints; ++i) {
        const WayPoint& w = gWay[formation][i];
        // Gaps are skipped and the line runs on from the last valid point: with slots 0 and 2 set
        // and 1 empty, two lines are drawn and the result is 3.
        if (!isWaypoint(w)) continue;
        drawHexLineInColour(x, y, w.x, w.y, colour);
        x = w.x;
        y = w.y;
        n = i + 1;
    }
    return n;
}

class WaypointEditor {
  public:
    explicit WaypointEditor(int16_t formation) : f_(formation) {}
    void run();

  private:
    int16_t f_;
    // The slot the next click fills, as returned by the last route drawing.
    int16_t n_ = 0;
    // The last fixed point, where the line to the moving cursor starts.
    int16_t lastX_ = 0, lastY_ = 0;
    // True at the start so that the first pass builds the panel. While it is set, scrolling and
    // map clicks are ignored.
    bool redraw_ = true;
    bool quit_ = false;

    void draw();
    void act(int id);
    bool key(int16_t key, bool* click);
    void routeAtCursor() { n_ = drawFormationWaypoints(gCursorX, gCursorY, f_); }
    // The routes come first because drawing them recentres the view; a line drawn earlier would be
    // lost.
    void rubberBand() {
        routeAtCursor();
        drawHexLine(lastX_, lastY_, gCursorX, gCursorY);
        updateScreen();
    }
    void toHq() {
        const int16_t lead = gForm[f_].leadUnit;
        if (unitOnRecord(lead)) centreMapOnUnit(lead);
    }
};

void WaypointEditor::draw() {
    layoutScreen();
    loadInterfaceShapeFile("newbut.shp");
    setBattleHintBox();
    gCurrentPane = kPaneRight;
    openButtonList(&gBattleButtons, 4, 1, -1, "   WAY-POINTS");
    struct Button {
        int16_t id, x, y, frame;
        char key;
        bool pzbut;
        const char* hint;
    };
    static constexpr Button kButtons[] = {
        {2, 4, 20, 300, '+', false, "Zoom the Map\n"},
        {3, 36, 20, 305, '-', false, "Unzoom the Map\n"},
        {9, 68, 20, 40, 'c', true, "Clear All Way-Points\n"},
        {7, 4, 50, 455, 'f', false, "Go to the Formation HQ Unit\n"},
        {10, 36, 50, 440, 'q', false, "Return to the HQ Menu\n"},
    };
    for (const Button& b : kButtons) {
        if (b.pzbut)
            addImageButton(&gBattleButtons, b.id, b.x, b.y, gResidentShapes[kShapePzbut], b.frame, b.key);
        else
            addShapeButtonWithKey(&gBattleButtons, b.id, b.x, b.y, gInterfaceShape, b.frame, b.key, "%s", "");
        setButtonHint(b.id, "%s", b.hint);
    }
    drawMiniMap(gActiveSide, false);
    gCurrentPane = kPaneMessage;
    clearMessagePane();
    drawBattleStatusLine();
    // Selected again so that the prompt lands in the message pane whichever pane the status line
    // leaves current.
    gCurrentPane = kPaneMessage;
    printTextAt(14, 14, "MOVE CURSOR TO WAY-POINT %d", n_ + 1);
    updateScreen();
    presentBackBuffer();
    redraw_ = false;
}

// Actions that change the screen end by asking for a redraw; quitting and unknown ids return
// before that.
void WaypointEditor::act(int id) {
    switch (id) {
    case 2:
    case 3:
        mapscreens::stepZoom(id == 2);
        // The route display centres on the cursor hex itself; centring again would wipe the routes.
        routeAtCursor();
        break;
    case 9:
        // Each slot is emptied, and with n_ at 0 the next click starts the route again at slot 0.
        for (WayPoint& w : gWay[f_])
            w = WayPoint{-1, -1};
        toHq();
        lastX_ = gCursorX;
        lastY_ = gCursorY;
        n_ = 0;
        break;
    case 7:
        toHq();
        routeAtCursor();
        if (n_ > 0) {
            lastX_ = gWay[f_][n_ - 1].x;
            lastY_ = gWay[f_][n_ - 1].y;
        }
        break;
    case 10:
        quit_ = true;
        return;
    default:
        return;
    }
    redraw_ = true;
}

// Returns true for a key it used, which stops run() from also scrolling the map with it. Single
// steps draw the line to the cursor; jumps of ten redraw only the routes.
bool WaypointEditor::key(int16_t key, bool* click) {
    if (const int d = mapscreens::cursorStepDirection(key); d >= 0) {
        stepCursorHex(d, 1, false, false);
        rubberBand();
        return true;
    }
    switch (key) {
    case '2':
        if (gCursorY < gMaxY - 1) ++gCursorY;
        rubberBand();
        return true;
    case '8':
        if (gCursorY > 0) --gCursorY;
        rubberBand();
        return true;
    case 'j':
        // Jumps stop at the map edge: x 7 goes to 0 and x 25 to 15. The cursor may stand on the
        // border ring, but no way-point is accepted there.
        gCursorX = static_cast<int16_t>(gCursorX < 10 ? 0 : gCursorX - 10);
        routeAtCursor();
        return true;
    case 'k':
        gCursorX = static_cast<int16_t>(gCursorX >= gMaxX - 10 ? gMaxX - 1 : gCursorX + 10);
        routeAtCursor();
        return true;
    case 'i':
        gCursorY = static_cast<int16_t>(gCursorY < 10 ? 0 : gCursorY - 10);
        routeAtCursor();
        return true;
    case 'm':
        gCursorY = static_cast<int16_t>(gCursorY >= gMaxY - 10 ? gMaxY - 1 : gCursorY + 10);
        routeAtCursor();
        return true;
    // Enter is reported as a click, so run() stores the cursor hex without looking at the mouse.
    case '\r':
    case '\n':
        *click = true;
        return true;
    default:
        return false;
    }
}

void WaypointEditor::run() {
    if (!validFormation(f_)) return;
    layoutScreen();
    clearBackBuffer(0);
    clearHexOverlay();
    setActiveButtonList(&gBattleButtons);
    if (gScreenWidth == 640) drawActionMenuFrame(kPaneScreen, 5, false);
    int16_t ox = 0, oy = 0;
    formationRouteOrigin(f_, &ox, &oy);
    // This first drawing finds the last way-point; if there is one, the routes are drawn again
    // centred on it.
    n_ = drawFormationWaypoints(ox, oy, f_);
    // The slot number is capped, so the slot before it can be an empty one; the test keeps the
    // cursor from going to -1, -1.
    if (n_ > 0 && isWaypoint(gWay[f_][n_ - 1])) {
        const WayPoint w = gWay[f_][n_ - 1];
        n_ = drawFormationWaypoints(w.x, w.y, f_);
        gCursorX = w.x;
        gCursorY = w.y;
    } else {
        // An HQ off the map (arriving later) leaves the cursor on the nearest map hex.
        gCursorX = ox;
        gCursorY = oy;
        clampHexToMap(&gCursorX, &gCursorY);
    }
    lastX_ = gCursorX;
    lastY_ = gCursorY;
    clearButtonHints();
    while (!quit_ && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw_) draw();
        bool miniMap = false;
        const int id = mapscreens::pollMapScreen(gActiveSide, &miniMap);
        if (miniMap) routeAtCursor();
        if (id == kEscId) break;
        bool click = false, handled = false;
        // Button ids start at 2 and -1 means none. A key is taken only in a pass without a button.
        if (id >= 2) {
            act(id);
            resetMouseState();
            if (quit_) break;
        } else if (const int16_t k = mapscreens::takeKey()) {
            handled = key(k, &click);
        }
        if (id < 2 && !handled && !redraw_ && scrollMapByKeysOrEdge()) {
            resetMouseState();
            // Scrolling moves the view, so the cursor is put back in its middle: origin 20 with 30
            // columns gives 35.
            gCursorX = static_cast<int16_t>(gViewX + gViewCols / 2);
            gCursorY = static_cast<int16_t>(gViewY + gViewRows / 2);
            clampViewOrigin();
            routeAtCursor();
            updateScreen();
        }
        // Enter skips the mouse test. A pass in which a button has asked for a redraw takes no
        // click.
        if (!redraw_ && id < 2 && (click || (clickIsOnMap() && pickHexUnderMouse()))) {
            resetMouseState();
            if (isInnerHex(gCursorX, gCursorY)) {
                // Once the route is full the slot stays at the last one, and further clicks
                // replace that point.
                gWay[f_][n_ > kLast ? kLast : n_] = WayPoint{gCursorX, gCursorY};
                // Has to follow the store, as it reads the new point back and moves n_ on to the
                // next slot.
                routeAtCursor();
                lastX_ = gCursorX;
                lastY_ = gCursorY;
                redraw_ = true;
            }
        }
        drawMiniMap(gActiveSide, false);
        presentBackBuffer();
    }
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearHexOverlay();
}

} // namespace

// A carried lead unit is represented by its carrier's hex. On failure the result is false with
// both coordinates 0; on success they can still lie off the map.
bool formationRouteOrigin(int16_t formation, int16_t* x, int16_t* y) {
    *x = *y = 0;
    if (!validFormation(formation)) return false;
    int16_t u = gForm[formation].leadUnit;
    if (!unitOnRecord(u)) return false;
    const int16_t carrier = gUnit[u].carriedBy;
    // Zero or below counts as not carried. Only one level is followed: a carrier's own carrier is
    // not looked up.
    if (carrier > 0 && unitOnRecord(carrier)) u = carrier;
    *x = gLoc[u].x;
    *y = gLoc[u].y;
    return true;
}

// Centres first, then draws the side's formations in use, and last the chosen one in colour 14 so
// that it lies on top of the others.
int16_t drawFormationWaypoints(int16_t x, int16_t y, int16_t formation) {
    if (!validFormation(formation)) return 0;
    centreMapView(x, y, false, gDisplaySide);
    const int colour = gScenario.season == 1 ? 9 : 1;
    const int16_t side = gForm[formation].side;
    for (int16_t f = 0; f < tqz::kMaxForms; ++f)
        if (gForm[f].inUse && gForm[f].side == side) drawRoute(f, colour);
    const int n = drawRoute(formation, 14);
    updateScreen();
    // With every slot filled the route ends at kWayPoints, which is cut to kLast so callers can
    // use it as an index.
    return static_cast<int16_t>(n > kLast ? kLast : n);
}

void runWaypointEditor(int16_t formation) {
    WaypointEditor editor(formation);
    editor.run();
}
