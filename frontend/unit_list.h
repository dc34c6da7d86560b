#pragma once
// The UNIT LIST panel of the purchase screens, the deletion of a bought formation with its refund,
// and the page bookkeeping of the panel's callers.
#include <cstdint>

// Screens that host the panel (the panel's background and hints depend on them).
extern uint8_t gPurchaseScreenActive;
extern uint8_t gFormationBuyOpen;
extern uint8_t gChangeUnitMenuOpen;

// Lists the units of the current side from firstUnit; the last unit listed, -1 none. A negative
// selectedUnit puts the rows in delete mode, a unit index in select mode with that unit pressed.
int16_t showUnitList(uint8_t drawBackground, int16_t firstUnit, uint8_t clickable, uint8_t paging,
                     int16_t selectedUnit);

// The callers' page starts: the current start and a stack of up to 20 earlier ones.
struct UnitListPager {
    static constexpr int kDepth = 20;
    int16_t start = -1;
    int16_t last = -1; // what the panel returned for the current page
    int16_t stack[kDepth];
    int depth = 0;
    void reset(int16_t first);
    void next();     // 6001: push and continue from the last unit shown
    void previous(); // 6000
    void afterDelete(int16_t deletedUnit, int16_t pageLast);
    bool act(int id, int16_t side); // handles 6000..6002; false for other ids
};

// One poll of a purchase screen that ignores ESC: the id pressed, 0 for none (then the frame is
// presented here).
int pollPurchaseScreen();
