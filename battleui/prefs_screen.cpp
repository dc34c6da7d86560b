/*
 * Lets the player change the settings in gPref on a single screen and keeps them in the
 * preferences file. A table gives each item a position and a kind, and the kind decides how the
 * item is drawn, stepped or typed. Drawing an item also registers its buttons under ids computed
 * from the item number; the main loop turns a polled id back into an item, changes gPref and asks
 * for a full redraw. On a locked screen the rule settings come from the running game instead of
 * the file, so the reading, restoring and writing in run() must keep their order.
 */
#include "battleui/prefs_screen.h"

#include <algorithm>
#include <cstdio>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "mapview/minimap.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/pbem.h"
#include "state/prefs.h"
#include "state/state.h"

namespace {

// One row of the screen; its index in kItems is the item number. Kind 0 is not drawn, 1 is a
// switch, 2 a level shown as a picture, 3 to 6 and 9 to 12 are values of one side, 7 is a
// percentage that belongs to no side, and 13 and 14 are the map size.
struct PrefItem {
    const char* name;
    int8_t kind;
    int16_t x, y;
    // True for an item that can still be changed on a locked screen; false makes
    // preferenceIdLocked reject its buttons.
    bool twoPlayers;
};

// The id ranges rest on this count: number entry uses 999 + item, so item 41 gives 1040, the upper
// bound tested in preferenceIdLocked and act.
constexpr int kItemCount = 42;
// Order matters. The index doubles as the gPref entry (except for 36 and 37) and is repeated as a
// literal in numberPrompt, isBattlePoints, isTroopQuality and drawItem, so a row inserted in the
// middle would break those.
constexpr PrefItem kItems[kItemCount] = {
    {"BATTLE FX", 1, 48, 123, true},
    {"OBJECTIVE FLAGS", 1, 151, 123, true},
    {"SOUND FX", 1, 48, 177, true},
    {"ID TAGS", 1, 151, 177, true},
    {"HEX-GRID", 1, 48, 228, true},
    {"AUTO RALLY", 1, 151, 228, true},
    {"ANIMATION", 1, 48, 285, true},
    {"MOVE RADIUS", 1, 151, 285, true},
    {"USER PREF", 0, 190, 50, true},
    {"BREAKDOWNS", 1, 42, 370, false},
    {"AMMO LIMIT", 1, 42, 414, false},
    {"COMMAND", 1, 115, 370, false},
    {"MORALE", 1, 115, 414, false},
    {"SPOTTERS", 1, 188, 370, false},
    {"MOVE & SHOOT", 1, 188, 414, false},
    {"MINES", 1, 261, 370, false},
    {"TRAINING", 1, 261, 414, false},
    {"SOUND VOLUME", 2, 54, 78, true},
    {"ANIMATION LEVEL", 2, 156, 78, true},
    {"MESSAGE DELAY", 2, 260, 78, true},
    {"SEARCHING", 3, 335, 77, false},
    {"SEARCHING", 4, 510, 77, false},
    {"HITTING", 3, 335, 107, false},
    {"HITTING", 4, 510, 107, false},
    {"ROUT/RALLY", 3, 335, 137, false},
    {"ROUT/RALLY", 4, 510, 137, false},
    {"TROOP QUALITY", 5, 335, 167, false},
    {"TROOP QUALITY", 6, 510, 167, false},
    {"TANK TOUGHNESS", 3, 335, 197, false},
    {"TANK TOUGHNESS", 4, 510, 197, false},
    {"INF TOUGHNESS", 3, 335, 227, false},
    {"INF TOUGHNESS", 4, 510, 227, false},
    {"ARTY EFFECTIVENESS", 7, 418, 365, false},
    {"MAP WIDTH", 13, 520, 327, false},
    {"FAST ARTILLERY", 1, 254, 177, true},
    {"HIDDEN FIRE", 1, 254, 228, false},
    {"BATTLE POINTS", 9, 335, 257, false},
    {"BATTLE POINTS", 10, 510, 257, false},
    {"AIR SORTIES", 11, 335, 287, false},
    {"AIR SORTIES", 12, 510, 287, false},
    {"AI TANK HEAVY", 1, 254, 123, true},
    {"MAP HEIGHT", 14, 345, 327, false},
};

struct KindLimits {
    int32_t step, min, max;
};
// Indexed by PrefItem::kind: kind 3, for example, moves by 10 between 30 and 250. The minimum of
// -1 for kinds 11 and 12 is a real setting, which drawItem shows as XXX and its hint calls the
// default.
constexpr KindLimits kKinds[15] = {
    {0, 0, 0},       {0, 0, 0},    {1, 0, 4},      {10, 30, 250}, {10, 30, 250},
    {5, 30, 120},    {5, 30, 120}, {10, 10, 1000}, {1, 0, 2},     {200, 0, 50000},
    {200, 0, 50000}, {1, -1, 50},  {1, -1, 50},    {10, 20, 160}, {10, 20, 200},
};

// Lies outside the item id ranges, so preferenceIdLocked does not block it and EXIT works on a
// locked screen.
constexpr int kExitId = 9999;

bool validItem(int item) {
    return item >= 0 && item < kItemCount;
}
bool isBattlePoints(int item) {
    return item == 36 || item == 37;
}
bool isTroopQuality(int item) {
    return item == 26 || item == 27;
}
// While this is on, troop quality can be neither stepped nor typed and its value is shown as XXX.
bool trainingOn() {
    return gPref[PREF_COUNTRY_EXP] != 0;
}
// Gives -1 for kinds that belong to no side. drawItem calls it just for the side kinds, so there
// the result can index gScenario.nation.
int sideOfKind(int kind) {
    switch (kind) {
    case 3:
    case 5:
    case 9:
    case 11:
        return 0;
    case 4:
    case 6:
    case 10:
    case 12:
        return 1;
    default:
        return -1;
    }
}
int16_t clampTo(int32_t v, int32_t lo, int32_t hi) {
    return static_cast<int16_t>(std::clamp(v, lo, hi));
}
// Battle points reach 50000, more than a signed 16-bit entry can show, so the same bits are read
// as unsigned: 50000 is stored as -15536 and comes back as 50000.
uint16_t pointsOf(int item) {
    return static_cast<uint16_t>(gPref[preferenceEntry(item)]);
}
// The caller limits v to 50000 first; a value above 65535 would lose its high bits here.
void setPoints(int item, uint32_t v) {
    gPref[preferenceEntry(item)] = static_cast<int16_t>(static_cast<uint16_t>(v));
}

// A missing or empty nation name falls back to the player number, so headings and hints still name
// a side.
const char* nationName(int side) {
    const char* n = pbemNationName(gScenario.nation[side]);
    if (n && *n) return n;
    return side == 0 ? "Player 1" : "Player 2";
}

} // namespace

// Code that may meet battle points has to reach gPref through this mapping. togglePreferenceItem
// and plainNumber index gPref by item directly because the items they handle are of other kinds.
int preferenceEntry(int item) {
    if (item == 36) return PREF_POINT0;
    if (item == 37) return PREF_POINT1;
    return item;
}

bool preferencesLocked(uint8_t unlocked) {
    return unlocked == 0 && gSideControl == 2 && gEditorMode != 1;
}

// Undoes the id offsets of drawItem: 121 gives 21 - 1 = 20, and 1019 gives 20 as well. An id
// outside both ranges, or a multiple of 100, yields no valid item and counts as not locked.
bool preferenceIdLocked(int id, bool locked) {
    if (!locked) return false;
    int item = -1;
    if (id >= 1 && id <= 900)
        item = id % 100 - 1;
    else if (id >= 999 && id <= 1040)
        item = id - 999;
    return validItem(item) && !kItems[item].twoPlayers;
}

void togglePreferenceItem(int item) {
    if (!validItem(item) || kItems[item].kind != 1) return;
    gPref[item] = static_cast<int16_t>(1 - gPref[item]);
}

// A direction of 0 counts as an increase. Switches, the undrawn item and troop quality during
// training are left unchanged.
void stepPreferenceItem(int item, int direction) {
    if (!validItem(item)) return;
    const int kind = kItems[item].kind;
    if (kind < 2) return;
    if (isBattlePoints(item)) {
        const uint32_t v = pointsOf(item);
        if (direction < 0) {
            // The value is unsigned, so it is tested before subtracting to avoid wrapping round. A
            // remainder of up to 99 also drops to 0, the default setting: 300 gives 50 and so 0,
            // while 350 gives 100.
            uint32_t n = v < 250 ? 0 : v - 250;
            if (n <= 99) n = 0;
            setPoints(item, n);
        } else {
            setPoints(item, std::min<uint32_t>(v + 250, 50000));
        }
        return;
    }
    if (isTroopQuality(item) && trainingOn()) return;
    const KindLimits& k = kKinds[kind];
    const int32_t v = gPref[item];
    // Applies just the bound in the direction of travel, so a stored value outside the range is
    // not pulled in by a step back towards it: with a maximum of 250, 300 decreases to 290 and not
    // to 250.
    gPref[item] =
        direction < 0 ? clampTo(v - k.step, k.min, INT16_MAX) : clampTo(v + k.step, INT16_MIN, k.max);
}

void enterPreferenceNumber(int item, int32_t answer) {
    if (!validItem(item)) return;
    if (isBattlePoints(item)) {
        // The unsigned prompt answers 0 when cancelled.
        const uint32_t v = answer < 0 ? 0 : static_cast<uint32_t>(answer);
        // Follows the same floor as stepping: 60 becomes 0, 100 stays, and 70000 becomes 50000.
        setPoints(item, v > 50000 ? 50000 : (v < 100 ? 0 : v));
        return;
    }
    if (isTroopQuality(item) && trainingOn()) return;
    const int kind = kItems[item].kind;
    // Switches, picture levels and the map size take no typed number, which matches numberPrompt
    // having no text for them.
    if (kind < 3 || kind > 12 || kind == 8) return;
    const KindLimits& k = kKinds[kind];
    gPref[item] = clampTo(answer, k.min, k.max);
}

// ---- Colour presets ----

namespace {
// The arguments go to text colour tables 0 to 5 in that order. Each preset sets all six, so it
// does not depend on the preset used before it.
void setInks(int a, int b, int c, int d, int e, int f) {
    const int inks[6] = {a, b, c, d, e, f};
    for (int t = 0; t < 6; ++t)
        setTableInk(t, inks[t]);
}
} // namespace

void useEditorButtonColours() {
    setInks(11, 10, 14, 15, 13, 118);
}
void useGeneratorButtonColours() {
    setInks(13, 13, 14, 15, 11, 118);
}
void useUnitListColours() {
    setInks(243, 242, 241, 0, 118, 15);
}
void useMenuButtonColours() {
    setInks(11, 11, 14, 15, 13, 118);
}
void useFirstColumnColours() {
    setInks(99, 99, 40, 118, 241, 14);
}
void useSecondColumnColours() {
    setInks(40, 40, 99, 118, 241, 14);
}
void useThirdColumnColours() {
    setInks(118, 118, 240, 125, 241, 14);
}
void useSlotListColours() {
    setInks(240, 240, 241, 243, 118, 15);
}

// ---- The screen ----

namespace {

// The rule settings that a two-player game carries over, taken from `from`.
void swapRuleOptions(const int16_t* from) {
    // Copies one way and leaves the entries without the ruleOption mark alone. `from` is indexed
    // like gPref, so it must be a full copy of kPrefCount entries.
    for (const PrefKey& k : gPrefKeys)
        if (k.ruleOption) gPref[k.index] = from[k.index];
}

// A null result means the item has no number entry; act() then returns before prompting.
const char* numberPrompt(int item) {
    switch (item) {
    case 20:
    case 21:
        return "Search % ";
    case 22:
    case 23:
        return "Hitting % ";
    case 24:
    case 25:
        return "Rout/Rally % ";
    case 26:
    case 27:
        return "Troop Quality ";
    case 28:
    case 29:
        return "Tank Toughness ";
    case 30:
    case 31:
        return "Infantry Toughness ";
    case 32:
        return "Artillery Effectiveness ";
    case 36:
    case 37:
        return "Battle Points ";
    case 38:
    case 39:
        return "Air Sorties ";
    default:
        return nullptr;
    }
}

// One visit to the screen. The lock and the map size choice are fixed at construction, while the
// settings themselves live in gPref, so a redraw always shows the current values.
class PreferencesScreen {
  public:
    PreferencesScreen(uint8_t unlocked, uint8_t applyMapSize)
        : locked_(preferencesLocked(unlocked)), mapSize_(applyMapSize == 1) {}
    void run();

  private:
    bool locked_;
    bool mapSize_;
    // Starts true so that the first pass of run() draws the screen and registers the buttons
    // before polling them.
    bool redraw_ = true;
    // Screen position of the play area; item coordinates are relative to it, for pictures, text
    // and click areas alike.
    int32_t ox_ = 0, oy_ = 0;
    ButtonListRec& list_ = gBattleButtons;

    void draw();
    void drawItem(int item);
    void plainNumber(int item, int x, int y, const char* format, bool entry);
    void act(int id);
    void lockHints(int item);
    // Item names in the condensed small font: the switch columns stand 73 pixels apart, and the
    // longer names ("MOVE & SHOOT", "AI TANK HEAVY") are wider than that in the fixed-width one.
    void label(int x, int y, const char* text) {
        ScopedFont narrow(kFont2);
        printTextAt(ox_ + x, oy_ + y, "%s", text);
    }
    void centredLabel(int cx, int y, const char* text) {
        ScopedFont narrow(kFont2);
        printTextAt(ox_ + cx - textWidth(text) / 2, oy_ + y, "%s", text);
    }
    // A switch or level name stands centred over its picture, so that a long name keeps as far
    // from the next column as the picture does.
    void labelOver(int f, int x, int y, int fallbackWidth, const char* text) {
        int w = 0, h = 0;
        // When the picture's size cannot be read, the caller's fallback width centres the name
        // instead.
        if (!gfxFrameDims(gInterfaceShape, f, &w, &h)) w = 0;
        centredLabel(x + (w > 0 ? w : fallbackWidth) / 2, y, text);
    }
    void frame(int f, int x, int y) { drawShapeFrame(kPaneScreen, gInterfaceShape, f, ox_ + x, oy_ + y); }
};

// Draws one item and registers its buttons: 1 + item toggles, 101 + item decreases, 201 + item
// increases and 999 + item asks for a number. act() and preferenceIdLocked rely on these offsets.
void PreferencesScreen::drawItem(int item) {
    const PrefItem& it = kItems[item];
    const int x = it.x, y = it.y;
    const int16_t v = gPref[preferenceEntry(item)];
    char value[16];
    switch (it.kind) {
    case 1:
        labelOver(v < 1 ? 1 : 2, x, y - 11, 71, it.name);
        frame(v < 1 ? 1 : 2, x, y);
        addClickArea(&list_, item + 1, ox_ + x, oy_ + y, ox_ + x + 71, oy_ + y + 29);
        break;
    case 2: {
        // Levels 0 to 4 use picture frames 14 to 18. The picture is 60 pixels wide for clicks: the
        // left 30 decrease the level and the right 30 increase it.
        labelOver(v + 14, x, y - 11, 60, it.name);
        frame(v + 14, x, y);
        addClickArea(&list_, 101 + item, ox_ + x, oy_ + y, ox_ + x + 30, oy_ + y + 18);
        addClickArea(&list_, 201 + item, ox_ + x + 30, oy_ + y, ox_ + x + 60, oy_ + y + 18);
        setButtonHint(101 + item, "%s is %d, press to decrease", it.name, v);
        setButtonHint(201 + item, "%s is %d, press to increase", it.name, v);
        break;
    }
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
    case 12: {
        const int side = sideOfKind(it.kind);
        // Both sides' boxes stand on the same row, so the shared name is printed once, between
        // them, while side 0 is drawn.
        if (side == 0) centredLabel(475, y - 9, it.name);
        frame(3, x, y);
        // XXX stands for a value that is not in force: troop quality during training, battle
        // points of 0 and negative air sorties.
        const bool shownAsX = (isTroopQuality(item) && trainingOn()) || (isBattlePoints(item) && v == 0) ||
                              ((item == 38 || item == 39) && v < 0);
        if (shownAsX)
            std::snprintf(value, sizeof value, "XXX");
        else if (isBattlePoints(item))
            std::snprintf(value, sizeof value, "%u", static_cast<unsigned>(static_cast<uint16_t>(v)));
        else
            std::snprintf(value, sizeof value, it.kind <= 4 ? "%d%%" : "%d", v);
        printTextAt(ox_ + x + 4, oy_ + y + 5, "%s", value);
        addShapeButton(&list_, 101 + item, ox_ + x + 46, oy_ + y + 1, gInterfaceShape, 9, "%s", "");
        addShapeButton(&list_, 201 + item, ox_ + x + 64, oy_ + y + 1, gInterfaceShape, 4, "%s", "");
        addShapeButton(&list_, 999 + item, ox_ + x + 82, oy_ + y + 1, gInterfaceShape, 21, "%s", "");
        const char* nation = nationName(side);
        // Battle points must be widened from their unsigned form, or the hint would give 50000 as
        // -15536.
        const int shown = isBattlePoints(item) ? static_cast<uint16_t>(v) : v;
        if ((isBattlePoints(item) && v == 0) || ((item == 38 || item == 39) && v < 0)) {
            setButtonHint(101 + item, "%s for %s is at default", it.name, nation);
            setButtonHint(201 + item, "%s for %s is at default", it.name, nation);
        } else {
            setButtonHint(201 + item, "%s, %s is %d, press to increase", nation, it.name, shown);
            setButtonHint(101 + item, "%s, %s is %d, press to decrease", nation, it.name, shown);
        }
        setButtonHint(999 + item, "Enter a number");
        break;
    }
    case 7:
        plainNumber(item, x, y, "%d%%", true);
        break;
    case 13:
    case 14:
        // Without mapSize_ the map size gets neither a box nor buttons, so it cannot be changed
        // from that visit.
        if (mapSize_) plainNumber(item, x, y, "%d", false);
        break;
    default:
        break;
    }
}

// A number item that belongs to no side: its name, the value box, the step buttons (and the number
// entry) with the hints that name the value.
void PreferencesScreen::plainNumber(int item, int x, int y, const char* format, bool entry) {
    const PrefItem& it = kItems[item];
    const int16_t v = gPref[item];
    label(x, y - 11, it.name);
    frame(3, x, y);
    char value[16];
    std::snprintf(value, sizeof value, format, v);
    printTextAt(ox_ + x + 4, oy_ + y + 5, "%s", value);
    if (entry) {
        addShapeButton(&list_, 999 + item, ox_ + x + 82, oy_ + y + 1, gInterfaceShape, 21, "%s", "");
        setButtonHint(999 + item, "Enter a number");
    }
    addShapeButton(&list_, 201 + item, ox_ + x + 64, oy_ + y + 1, gInterfaceShape, 4, "%s", "");
    addShapeButton(&list_, 101 + item, ox_ + x + 46, oy_ + y + 1, gInterfaceShape, 9, "%s", "");
    setButtonHint(201 + item, "%s is %d, press to increase", it.name, v);
    setButtonHint(101 + item, "%s is %d, press to decrease", it.name, v);
}

// Has to run after drawItem, whose value hints it replaces. The bases 1, 101 up to 801 cover the
// same ids that preferenceIdLocked rejects below 901.
void PreferencesScreen::lockHints(int item) {
    if (!locked_ || kItems[item].twoPlayers) return;
    for (int base = 1; base <= 801; base += 100)
        setButtonHint(item + base, "%s can not be changed in two player games", kItems[item].name);
    setButtonHint(item + 999, "%s can not be changed in two player games", kItems[item].name);
}

// Rebuilds the whole screen, including buttons and hints, after each change. act() just raises
// redraw_, so what depends on the settings, such as the music volume and the mini-map, is brought
// up to date here.
void PreferencesScreen::draw() {
    applyMusicVolume();
    requestMiniMapRefresh();
    // The screen places everything from the play area's origin on the whole-screen panes.
    layoutScreen();
    getScreenOrigin(&ox_, &oy_);
    stopPaletteCycling();
    shellSelectCursor(0);
    loadInterfaceShapeFile("pref.shp");
    setActiveButtonList(&list_);
    clearButtonHints();
    setHintBox(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);
    gCurrentPane = kPaneScreen;
    openButtonList(&list_, 1, 1, -1, "");
    frame(0, 0, 0);
    // The headings use the special font when it is loaded; the previous font is put back before
    // the names and items are printed.
    const GfxFont font = gCurrentFont;
    if (gFonts[kSpFont1].data) selectFont(gFonts[kSpFont1]);
    printAtInColour(ox_ + 109, oy_ + 42, &gTextColours[2], "%s", "GENERAL PREFERENCES");
    printAtInColour(ox_ + 391, oy_ + 42, &gTextColours[4], "%s", "PLAYER PREFERENCES");
    printAtInColour(ox_ + 108, oy_ + 339, &gTextColours[5], "%s", "REALISM PREFERENCES");
    selectFont(font);
    for (int side = 0; side < 2; ++side) {
        const char* n = nationName(side);
        const int cx = side == 0 ? 389 : 548;
        printAtInColour(ox_ + cx - textWidth(n) / 2, oy_ + 63, &gTextColours[side == 0 ? 2 : 4], "%s", n);
    }
    for (int item = 0; item < kItemCount; ++item) {
        drawItem(item);
        lockHints(item);
    }
    // These ids are the decrease and increase buttons of items 26 and 27 (101 + 26 = 127, 201 + 27
    // = 228). The loop above has already set their hints, so this must come after it.
    if (trainingOn())
        for (int id : {127, 227, 128, 228})
            setButtonHint(id, "Disabled, turn off %s to enable", "TRAINING");
    addShapeButton(&list_, kExitId, ox_ + 475, oy_ + 413, gResidentShapes[kShapeMenubut1], 6, "EXIT");
    setButtonHint(kExitId, "Return to last screen");
    updateStatusLine(15, false);
    updateScreenForPane(kPaneScreen);
    redraw_ = false;
}

void PreferencesScreen::act(int id) {
    if (id >= 1 && id <= 100) {
        togglePreferenceItem(id - 1);
    } else if (id >= 101 && id <= 200) {
        stepPreferenceItem(id - 101, -1);
    } else if (id >= 201 && id <= 300) {
        stepPreferenceItem(id - 201, 1);
    } else if (id >= 999 && id <= 1040) {
        const int item = id - 999;
        const char* prompt = numberPrompt(item);
        // Leaving here skips the redraw, since nothing was asked or changed.
        if (!prompt) return;
        if (isTroopQuality(item) && trainingOn()) return;
        const int32_t answer =
            isBattlePoints(item) ? promptUnsigned(kPaneHint, prompt) : promptNumber(kPaneHint, prompt);
        enterPreferenceNumber(item, answer);
    } else {
        return;
    }
    redraw_ = true;
}

void PreferencesScreen::run() {
    // Taken before the file is read, so a music setting that differs in the file counts as a
    // change too.
    const int16_t musicAtEntry = gPref[PREF_MUSIC];
    // The screen places everything from the play area's origin on the whole-screen panes.
    layoutScreen();
    getScreenOrigin(&ox_, &oy_);
    // A locked game keeps the rule settings both players agreed on: the file's values replace only
    // the local ones.
    int16_t game[tqz::kPrefCount], file[tqz::kPrefCount];
    // `game` holds the settings as the running game had them, `file` those just read. On a locked
    // screen gPref then mixes the two: the file's local settings with the game's rules.
    std::copy(std::begin(gPref), std::end(gPref), game);
    readPreferencesFile();
    std::copy(std::begin(gPref), std::end(gPref), file);
    if (locked_) swapRuleOptions(game);
    bool done = false;
    // A quit request ends the loop like EXIT does, so the settings are still written below.
    while (!done && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw_) draw();
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        if (id == kExitId) {
            done = true;
        } else if (id > 0 && !preferenceIdLocked(id, locked_)) {
            act(id);
        }
        presentBackBuffer();
    }
    // Nor do the game's locked rules go into the local file: it keeps the player's own.
    if (locked_) {
        // The file's rules are put in just for the write. If a rule is 1 in the game and 0 in the
        // file, 0 is written and 1 is back in gPref afterwards; local changes made on the screen
        // are written as they stand.
        swapRuleOptions(file);
        writePreferencesFile();
        swapRuleOptions(game);
    } else {
        writePreferencesFile();
    }
    setTableInk(0, 10);
    selectFont(gFonts[kFont1]);
    closeButtonList(&list_);
    // The game's map limits change here, on leaving, and not while the player is still stepping
    // the numbers.
    if (mapSize_) {
        gMaxX = gPref[PREF_MAP_WIDTH];
        gMaxY = gPref[PREF_MAP_HEIGHT];
    }
    if (gPref[PREF_MUSIC] != musicAtEntry) gBattleUiHooks.musicSwitchChanged();
}

} // namespace

void runPreferencesScreen(uint8_t unlocked, uint8_t applyMapSize) {
    PreferencesScreen screen(unlocked, applyMapSize);
    screen.run();
}
