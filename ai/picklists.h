#pragma once
// The computer purchase's pick lists: per nation, which set of purchase windows to use against an
// enemy nation, which purchase table a window gives for the battle date, and the 146 numbers of a
// purchase table. A missing file gives the built-in defaults; a bad file is refused with a message
// and gives them too.
#include <array>
#include <cstdint>
#include <string_view>

constexpr int kPurchaseSlots = 146;
struct PurchaseTable {
    std::array<int32_t, kPurchaseSlots> slot;
};

// The table the computer buys with when no purchase table file is there.
PurchaseTable defaultPurchaseTable();
// Slots that name an order-of-battle formation (0 or less = none; at most 999).
bool isFormationSlot(int slot);
// The file slot of the n-th value of a purchase table file (the 55th to 59th go to 56, 57, 58, 54, 55).
int purchaseSlotOfFileLine(int line);

// Readers of file text (the buffers the files hold). Each returns false for a bad text and leaves
// its result at the fallback.
// Set file: the number of line `enemy` (the last number when the file is shorter); 0 when empty.
bool parsePickListSet(std::string_view text, int enemy, int16_t* set);
// Window file: the table number of the first window holding the battle date; 1 when none does.
bool parsePurchaseWindows(std::string_view text, int16_t* table);
// Purchase table file: fills the slots it has values for, on top of what `table` holds.
bool parsePurchaseTable(std::string_view text, PurchaseTable* table);

// The file readers under the game folder.
int16_t readPickListSet(int16_t nation, int16_t enemy);
int16_t selectPurchaseTable(int16_t nation, int16_t enemy);
PurchaseTable readPurchaseTable(int16_t nation, int16_t tableNumber);
