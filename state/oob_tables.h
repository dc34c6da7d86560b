#pragma once
// The battle's unit-type and weapon tables, filled from one nation's order-of-battle file at a
// time, and the creation, equipping and deletion of units.
#include <cstdint>
#include <string>

constexpr int kOobFileSize = 191080;

extern uint8_t gOobBuffer[kOobFileSize];
extern int16_t gOobNation; // the nation whose file the buffer holds, -1 none

// The folder the game's data paths start from (the current directory at start-up).
void setGameFolder(const std::string& folder);
const std::string& gameFolder();

void resetOobBuffer(); // empties the buffer (nation -1)
// A refused file is said once, not on every load the screens make; this lets the next refusal of
// each nation be said again.
void forgetOobRefusals();

// Reads "game data/oobs/obat%.3d.obf" into the buffer unless it already holds that nation; null
// when the file is missing, has the wrong size or holds out-of-range fields (a message says why,
// and the buffer keeps what it held).
const uint8_t* loadNationOob(int16_t nation);
// True when the nation's file is there but cannot be read or is refused (the load said why).
bool nationOobRefused(int16_t nation);
// The same on a file image already in memory (name is the file's, for the message).
const uint8_t* takeNationOobImage(int16_t nation, const uint8_t* data, size_t size, const char* name);
// Checks one file image; false with a reason when it may not be used.
bool validateOobImage(const uint8_t* data, size_t size, std::string* why);

inline int32_t unitTypeKey(int16_t nation, int16_t index) {
    return nation * 1000 + index;
}
int16_t findUnitTypeSlot(int32_t key);
int16_t findWeaponSlot(int32_t key);
int16_t bindUnitType(int16_t unit, int16_t nation, int16_t index);
int16_t bindWeapon(int16_t nation, int16_t index);
void bindUnitWeapons(int16_t unit);
void freeUnitTypeSlot(int16_t slot);
void freeWeaponSlot(int16_t slot);

int16_t allocateUnit(int16_t side);
void deleteUnit(int16_t unit);
int16_t countUnits(int16_t side);
int16_t firstUnitOfSide(int16_t side);
int16_t nextUnitIndexOfSide(int16_t side, int16_t from, bool wrap);
void copyTypeArmourToUnit(int16_t unit);
void equipUnitFromType(int16_t unit, int16_t withWeapons, int16_t full);
void rebuildAllUnitTypes(int16_t full);
int16_t unitScoreValue(int16_t unit, int16_t bonus);
