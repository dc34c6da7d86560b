/*
 * Turns one nation's column-ordered file image into the slot records that units point to, and
 * creates, equips and deletes those units. A bind loads the nation it needs into the single shared
 * buffer, finds a slot by key and decodes one entry into it; equipping then copies the type's
 * values into the unit. Because there is one buffer, loading another nation replaces its contents
 * under any pointer still held. Slots carry no count of their holders, so deletion searches the
 * other live units before it frees one. Loops over units depend on gUnitCount, which countUnits
 * refreshes.
 */
#include "state/oob_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "state/oob_layout.h"
#include "platform/win/files.h"
#include "platform/win/path.h"
#include "state/costs.h"
#include "state/formations.h"
#include "state/hooks.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

// The two sizes are declared in separate headers. Validation compares against kOobFileSize while
// the columns are read at oobl offsets, so a difference would let reads run past the checked size.
static_assert(kOobFileSize == oobl::kFileSize);

uint8_t gOobBuffer[kOobFileSize];
int16_t gOobNation = -1;

namespace {
std::string sGameFolder;
// A flag separate from the string, so that a folder set to an empty string still counts as set.
bool sGameFolderSet = false;

// Byte k of entry i in a column. Nothing is checked here, so the caller keeps i and k inside the
// column. Unit 3, weapon byte 2: 29080 + 4 * 3 + 2 = 29094.
uint8_t col8(const uint8_t* f, uint32_t base, uint32_t width, int i, int k = 0) {
    return f[base + width * static_cast<uint32_t>(i) + static_cast<uint32_t>(k)];
}
// The two bytes are joined by hand, low byte first, so neither alignment nor the machine's byte
// order matters. Bytes 0x2C 0x01 give 300, and 0xFF 0xFF gives -1.
int16_t col16(const uint8_t* f, uint32_t base, int i) {
    const uint8_t* p = f + base + 2u * static_cast<uint32_t>(i);
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}
// Tests the range alone; a caller that needs a live unit tests inUse as well.
bool validUnit(int16_t unit) {
    return unit >= 0 && unit < tqz::kMaxUnits;
}

// Overwrites the whole record with entry i. The caller has already checked that f is a full image
// and that i lies in 1 to 999.
void fillUnitType(UnitTypeRec& t, const uint8_t* f, int16_t nation, int16_t i) {
    using namespace oobl;
    std::memset(&t, 0, sizeof(t));
    t.key = unitTypeKey(nation, i);
    std::memcpy(t.name, f + kUnitName + kNameLen * i, kNameLen);
    // A name of 15 characters has no terminator in the file, so the sixteenth byte of the record
    // closes it.
    t.name[15] = 0;
    t.unitClass = col8(f, kUnitClass, 1, i);
    t.hiddenA = col8(f, kUnitReservedA, 1, i);
    t.summerIcon = col16(f, kUnitIcon, i);
    t.size = col8(f, kUnitSize, 1, i);
    t.crew = col8(f, kUnitCrew, 1, i);
    for (int k = 0; k < 4; ++k) {
        t.weaponIndex[k] = col8(f, kUnitWeapon, kUnitWeaponW, i, k);
        // Rounds lie as HE and AP pairs, so weapon k owns bytes 2k and 2k + 1; the third weapon (k
        // = 2) reads bytes 4 and 5.
        t.rounds[k][0] = col8(f, kUnitRounds, kUnitRoundsW, i, 2 * k);
        t.rounds[k][1] = col8(f, kUnitRounds, kUnitRoundsW, i, 2 * k + 1);
        t.weaponSound[k] = col8(f, kUnitWeaponSound, kUnitWeaponSoundW, i, k);
    }
    t.speed = col8(f, kUnitSpeed, 1, i);
    // The file's order is kept: 0 to 6 steel, 7 to 13 HEAT. copyTypeArmourToUnit relies on the two
    // halves being seven apart.
    for (int k = 0; k < 14; ++k)
        t.armour[k] = col8(f, kUnitArmour, kUnitArmourW, i, k);
    for (int k = 0; k < 7; ++k)
        t.reactiveArmour[k] = col8(f, kUnitEra, kUnitEraW, i, k);
    for (int k = 0; k < 6; ++k)
        t.extraColumn[k] = col8(f, kUnitSlope, kUnitSlopeW, i, k);
    t.radio = col8(f, kUnitRadio, 1, i);
    t.firstYear = col8(f, kUnitFirstYear, 1, i);
    t.lastYear = col8(f, kUnitLastYear, 1, i);
    t.cost = col16(f, kUnitCost, i);
    t.nation = col8(f, kUnitNation, 1, i);
    t.picture = col16(f, kUnitPicture, i);
    t.vision = col8(f, kUnitVision, 1, i);
    t.fireControl = col8(f, kUnitFireControl, 1, i);
    t.w1SabotRounds = col8(f, kUnitSabotRounds, 1, i);
    t.w1HeatRounds = col8(f, kUnitHeatRounds, 1, i);
    t.rateOfFire = col8(f, kUnitRateOfFire, 1, i);
    t.stabiliser = col8(f, kUnitStabiliser, 1, i);
    t.rangeFinder = col8(f, kUnitRangeFinder, 1, i);
    t.ew = col8(f, kUnitEw, 1, i);
    t.liftCapacity = col8(f, kUnitLiftCapacity, 1, i);
    t.survivability = col8(f, kUnitSurvivability, 1, i);
    t.loadCost = col8(f, kUnitLoadCost, 1, i);
    t.swimSpeed = col8(f, kUnitSwimSpeed, 1, i);
    // Kept as stored: 0 asks for the default of the unit's class, and n stands for movement class
    // n - 1. equipUnitFromType does the decoding.
    t.moveClassId = col8(f, kUnitMoveClass, 1, i);
    // Infantry, support and off-map types get no smoke dischargers, whatever the column holds.
    uint8_t family = gClassFamily[t.unitClass];
    t.smokeDischargers = (family == kFamilyInfantry || family == kFamilySupport || family == kFamilyOffMap)
                             ? 0
                             : col8(f, kUnitSmokeDischargers, 1, i);
    t.firstMonth = col8(f, kUnitFirstMonth, 1, i);
    t.lastMonth = col8(f, kUnitLastMonth, 1, i);
    t.unitSound = col8(f, kUnitSound, 1, i);
    t.hiddenB = col8(f, kUnitReservedB, 1, i);
    t.winterIcon = col16(f, kUnitWinterIcon, i);
    t.desertIcon = col16(f, kUnitDesertIcon, i);
    // Marks the slot as taken, so findKeySlot matches its key instead of offering the slot as
    // free.
    t.inUse = 1;
}

// The weapon counterpart of fillUnitType, for entries 1 to 249 and under the same conditions.
void fillWeapon(WeaponRec& w, const uint8_t* f, int16_t nation, int16_t i) {
    using namespace oobl;
    std::memset(&w, 0, sizeof(w));
    w.key = unitTypeKey(nation, i);
    std::memcpy(w.name, f + kWpnName + kNameLen * i, kNameLen);
    w.name[15] = 0;
    w.kind = col8(f, kWpnClass, 1, i);
    w.hidden = col8(f, kWpnReserved, 1, i);
    w.weaponSize = col8(f, kWpnSize, 1, i);
    w.warheadSize = col8(f, kWpnWarhead, 1, i);
    w.hePen = col8(f, kWpnPen, kWpnPenW, i, 0);
    w.apPen = col8(f, kWpnPen, kWpnPenW, i, 1);
    w.sabotPen = col8(f, kWpnSabotPen, 1, i);
    w.heatPen = col8(f, kWpnHeatPen, 1, i);
    w.heKill = col8(f, kWpnKill, kWpnKillW, i, 0);
    w.apKill = col8(f, kWpnKill, kWpnKillW, i, 1);
    // Both copies are taken from fields of this record, so they have to follow the lines that read
    // apKill and warheadSize.
    w.apKillCopy = w.apKill;
    w.warheadCopy = w.warheadSize;
    w.accuracy = col8(f, kWpnAccuracy, 1, i);
    w.range = col8(f, kWpnRange, 1, i);
    w.sabotRange = col8(f, kWpnSabotRange, 1, i);
    w.inUse = 1;
}

// The buffer holds the nation's file: bindings never read a buffer left from another nation.
const uint8_t* bufferFor(int16_t nation) {
    // Costs little when the nation is already loaded, since the load then returns the buffer at
    // once. A null result is passed on and makes the bind fail.
    return loadNationOob(nation);
}
} // namespace

// Leaves the buffer alone: a nation already loaded stays as read from the earlier folder until
// another nation is loaded or resetOobBuffer is called.
void setGameFolder(const std::string& folder) {
    sGameFolder = folder;
    sGameFolderSet = true;
}

const std::string& gameFolder() {
    if (!sGameFolderSet) {
        // With an error code the lookup does not throw when it fails; the folder is then an empty
        // path. The result is kept, so a later change of directory does not move the data paths.
        std::error_code ec;
        sGameFolder = std::filesystem::current_path(ec).string();
        sGameFolderSet = true;
    }
    return sGameFolder;
}

namespace {
// Nations whose file was refused and said so: the screens load a nation again on each redraw, and
// the player is told once, not on every pass.
std::set<int16_t> sOobRefusalsSaid;

// The number is padded to three digits: nation 7 gives obat007.obf.
void oobFileName(int16_t nation, char (&rel)[64]) {
    std::snprintf(rel, sizeof(rel), "game data/oobs/obat%.3d.obf", nation);
}

void oobRefusal(int16_t nation, const char* name, const char* why) {
    // insert reports false in second when the nation is already in the set. The set holds nations
    // and not reasons, so a different reason for the same nation stays silent too.
    if (!sOobRefusalsSaid.insert(nation).second) return;
    stateMessage("Order of battle file %s %s\n", name, why);
}
} // namespace

void forgetOobRefusals() {
    sOobRefusalsSaid.clear();
}

void resetOobBuffer() {
    std::memset(gOobBuffer, 0, sizeof(gOobBuffer));
    // Without this the next load of the same nation would take the zeroed buffer for its file.
    gOobNation = -1;
    sOobRefusalsSaid.clear();
}

// Stops at the first failure and describes it in why, which may be null. Entry 0 is skipped
// because no column uses it.
bool validateOobImage(const uint8_t* data, size_t size, std::string* why) {
    using namespace oobl;
    char text[160];
    // The size comes first, because the column reads below assume a full image.
    if (size != kOobFileSize) {
        std::snprintf(text, sizeof(text), "size %zu bytes, expected %u", size,
                      static_cast<unsigned>(kOobFileSize));
        if (why) *why = text;
        return false;
    }
    for (int i = 1; i <= kMaxUnit; ++i) {
        for (int k = 0; k < 4; ++k) {
            uint8_t w = col8(data, kUnitWeapon, kUnitWeaponW, i, k);
            // A byte reaches 255 but the weapon table ends at 249, so 250 is refused. 0 passes and
            // means an empty weapon place.
            if (w > kMaxWeapon) {
                std::snprintf(text, sizeof(text), "unit %d weapon %d names weapon %d (at most %d)", i, k + 1,
                              w, kMaxWeapon);
                if (why) *why = text;
                return false;
            }
        }
        uint8_t mc = col8(data, kUnitMoveClass, 1, i);
        // Stored values are one higher than the movement class, so the largest one accepted
        // decodes to kMoveInvalid.
        if (mc > kMoveInvalid + 1) {
            std::snprintf(text, sizeof(text), "unit %d movement class %d (at most %d)", i, mc,
                          kMoveInvalid + 1);
            if (why) *why = text;
            return false;
        }
    }
    return true;
}

// Each step that fails returns before the buffer is touched, so the nation loaded earlier stays
// usable. A failure is not remembered: the next call tries the file again, and only the message is
// held back.
const uint8_t* loadNationOob(int16_t nation) {
    if (nation < 0) return nullptr;
    if (gOobNation == nation) return gOobBuffer;
    char rel[64];
    oobFileName(nation, rel);
    std::string path;
    if (!winResolvePath(gameFolder(), rel, &path)) {
        oobRefusal(nation, rel, "is missing");
        return nullptr;
    }
    // A file larger than any order of battle is refused for its size, not read.
    uint64_t size = 0;
    // If the size cannot be had, the load goes on to the read, which has its own limit, and then
    // to validation.
    if (winFileSize(path, &size) && size > static_cast<uint64_t>(kOobFileSize)) {
        char why[96];
        std::snprintf(why, sizeof why, "refused: size %llu bytes, expected %u",
                      static_cast<unsigned long long>(size), static_cast<unsigned>(kOobFileSize));
        oobRefusal(nation, rel, why);
        return nullptr;
    }
    std::string data;
    if (!winReadFile(path, &data, kOobFileSize + 1)) {
        oobRefusal(nation, rel, "cannot be read");
        return nullptr;
    }
    return takeNationOobImage(nation, reinterpret_cast<const uint8_t*>(data.data()), data.size(), rel);
}

// Works by trying the load, so a nation that loads well replaces the buffer's contents. When the
// load fails, a path that still resolves separates a refused file from a missing one, for which
// the answer is false.
bool nationOobRefused(int16_t nation) {
    if (nation < 0 || loadNationOob(nation)) return false;
    char rel[64];
    oobFileName(nation, rel);
    std::string path;
    return winResolvePath(gameFolder(), rel, &path);
}

// Validates before copying, so a refused image leaves both the buffer and gOobNation as they were.
const uint8_t* takeNationOobImage(int16_t nation, const uint8_t* data, size_t size, const char* name) {
    if (nation < 0) return nullptr;
    std::string why;
    if (!validateOobImage(data, size, &why)) {
        oobRefusal(nation, name, ("refused: " + why).c_str());
        return nullptr;
    }
    std::memcpy(gOobBuffer, data, kOobFileSize);
    gOobNation = nation;
    return gOobBuffer;
}

namespace {
// The slot that holds key, else the first free slot, else -1: the unit type and weapon tables are
// searched alike.
template <class Rec, size_t N> int16_t findKeySlot(const Rec (&slots)[N], int16_t count, int32_t key) {
    // The first gap is remembered but the search goes on, since the key may sit further along;
    // stopping early would put one type in two slots. With slot 0 holding 5001, slot 1 free and
    // slot 2 holding 5007, key 5007 gives 2 and key 5009 gives 1.
    int16_t freeSlot = -1;
    for (int16_t s = 0; s < count; ++s) {
        if (slots[s].inUse) {
            if (slots[s].key == key) return s;
        } else if (freeSlot < 0) {
            freeSlot = s;
        }
    }
    return freeSlot;
}
} // namespace

// Keys are nation * 1000 + index, so unit 12 of nation 5 is 5012. Indexes stay below 1000, which
// keeps nations apart.
int16_t findUnitTypeSlot(int32_t key) {
    return findKeySlot(gUnitType, tqz::kUnitTypeSlots, key);
}

int16_t findWeaponSlot(int32_t key) {
    return findKeySlot(gWeapon, tqz::kWeaponSlots, key);
}

// With a unit number, nation and index come from the unit and the other arguments are ignored;
// with a negative unit they are used as given and no unit is changed. Returns the slot, or -1 when
// the index, the file or the table fails.
int16_t bindUnitType(int16_t unit, int16_t nation, int16_t index) {
    if (unit >= 0) {
        if (!validUnit(unit)) return -1;
        nation = gUnit[unit].oobNation;
        index = static_cast<int16_t>(gUnit[unit].oobIndex);
        // Cleared first, so a failure below leaves the unit without a type instead of with its old
        // one.
        gUnit[unit].unitTypeSlot = -1;
    }
    if (index < 1 || index > oobl::kMaxUnit) return -1;
    const uint8_t* f = bufferFor(nation);
    if (!f) return -1;
    int16_t slot = findUnitTypeSlot(unitTypeKey(nation, index));
    if (slot < 0) return -1;
    // Refilled even when the slot already held this key, so changes made to the record in memory
    // are lost on each bind.
    fillUnitType(gUnitType[slot], f, nation, index);
    if (unit >= 0) {
        // Has to come before the weapons, which find their indexes through the unit's type slot.
        gUnit[unit].unitTypeSlot = slot;
        bindUnitWeapons(unit);
    }
    return slot;
}

// Unlike bindUnitType, a weapon already in the table is returned as it stands, without loading a
// file or refilling the record.
int16_t bindWeapon(int16_t nation, int16_t index) {
    if (index < 1 || index > oobl::kMaxWeapon || nation < 0) return -1;
    int32_t key = unitTypeKey(nation, index);
    int16_t slot = findWeaponSlot(key);
    if (slot < 0) return -1;
    // findWeaponSlot returns either the holder of the key or a free slot; this test tells them
    // apart.
    if (gWeapon[slot].inUse && gWeapon[slot].key == key) return slot;
    const uint8_t* f = bufferFor(nation);
    if (!f) return -1;
    fillWeapon(gWeapon[slot], f, nation, index);
    return slot;
}

// A weapon place with a nation of its own uses that nation and index; otherwise the type supplies
// the weapon. The type's choice is then recorded on the unit, so later calls take the first
// branch. For nation 0 the recorded nation is still 0, and the type is consulted every time.
void bindUnitWeapons(int16_t unit) {
    if (!validUnit(unit) || !gUnit[unit].inUse) return;
    UnitRec& u = gUnit[unit];
    for (int i = 0; i < 4; ++i) {
        if (u.weaponNation[i] != 0) {
            u.weaponSlot[i] = bindWeapon(u.weaponNation[i], u.oobWeaponIndex[i]);
            // The weapon may have come from another nation's file, so the unit's own nation is put
            // back in the buffer.
            loadNationOob(u.oobNation);
            continue;
        }
        int16_t t = u.unitTypeSlot;
        uint8_t index = t >= 0 ? gUnitType[t].weaponIndex[i] : 0;
        if (index != 0) {
            u.weaponSlot[i] = bindWeapon(u.oobNation, index);
            u.weaponNation[i] = u.oobNation;
            u.oobWeaponIndex[i] = index;
        } else {
            u.weaponSlot[i] = -1;
        }
    }
}

// Only clears the flag. The caller makes sure that no live unit still holds the slot, as
// deleteUnit does by counting.
void freeUnitTypeSlot(int16_t slot) {
    if (slot >= 0 && slot < tqz::kUnitTypeSlots) gUnitType[slot].inUse = 0;
}

void freeWeaponSlot(int16_t slot) {
    if (slot >= 0 && slot < tqz::kWeaponSlots) gWeapon[slot].inUse = 0;
}

// Returns a cleared record but leaves inUse at 0. The caller has to set it, or the next call hands
// out the same index.
int16_t allocateUnit(int16_t side) {
    if (countUnits(side) >= tqz::kMaxUnitsPerSide) return -1;
    for (int16_t i = 0; i < tqz::kMaxUnits; ++i) {
        if (gUnit[i].inUse) continue;
        UnitRec& u = gUnit[i];
        // After clearing, every link would read 0, which is a valid unit or slot number, so the
        // links below are set to -1.
        std::memset(&u, 0, sizeof(u));
        u.unitTypeSlot = -1;
        for (int k = 0; k < 4; ++k) {
            u.spareWeaponSlot[k] = -1;
            u.weaponSlot[k] = -1; // no weapon until the unit is equipped
        }
        u.nextPassenger = -1;
        u.carriedBy = -1;
        u.order = -1;
        u.crewLink = -1;
        u.leader = -1;
        u.formation = -1;
        u.spotterUnit = -1;
        u.pairedUnit = -1; // 0 would name unit 0 as its carrier partner
        u.side = static_cast<uint8_t>(side);
        return i;
    }
    return -1;
}

void deleteUnit(int16_t unit) {
    if (!validUnit(unit) || !gUnit[unit].inUse) return;
    UnitRec& u = gUnit[unit];
    // The slot numbers stay in the record after this and are read below to find who shares them.
    u.inUse = 0;
    u.dugIn = 0;
    LocRec& loc = gLoc[unit];
    loc.x = loc.y = -1;
    loc.stackPlace = loc.stackCount = 0;
    gLoc[tqz::kLocEffectBase + unit].x = gLoc[tqz::kLocEffectBase + unit].y = -1;
    // A deleted unit leaves no nation flag behind on the map either.
    gLoc[tqz::kLocNationBase + unit].x = gLoc[tqz::kLocNationBase + unit].y = -1;

    // Counts the other live units' uses of each weapon. All four of their places are compared,
    // because the same weapon may sit in a different place there.
    int weaponHolders[4] = {0, 0, 0, 0};
    int typeHolders = 0;
    for (int o = 0; o < tqz::kMaxUnits; ++o) {
        if (o == unit || !gUnit[o].inUse) continue;
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                if (u.weaponSlot[k] >= 0 && gUnit[o].weaponSlot[j] == u.weaponSlot[k]) ++weaponHolders[k];
        if (u.unitTypeSlot >= 0 && gUnit[o].unitTypeSlot == u.unitTypeSlot) ++typeHolders;
    }
    // A weapon carried in two places is freed twice, which does no harm as freeing only clears a
    // flag.
    for (int k = 0; k < 4; ++k)
        if (u.weaponSlot[k] >= 0 && weaponHolders[k] == 0) freeWeaponSlot(u.weaponSlot[k]);
    if (u.unitTypeSlot >= 0 && typeHolders == 0) freeUnitTypeSlot(u.unitTypeSlot);
    replaceLostCommander(unit, 0);
}

// Counts the live units of a side, or of both when side is negative, and refreshes gUnitCount as
// it goes. gUnitCount is the highest live index plus one: live units 0, 1 and 5 give 6, while the
// count is 3.
int16_t countUnits(int16_t side) {
    int16_t count = 0;
    int16_t top = 0;
    for (int16_t i = 0; i < tqz::kMaxUnits; ++i) {
        if (!gUnit[i].inUse) continue;
        top = static_cast<int16_t>(i + 1);
        if (side < 0 || gUnit[i].side == side) ++count;
    }
    gUnitCount = top;
    return count;
}

// Searches below gUnitCount, so a unit added beyond it is not found until countUnits runs again.
int16_t firstUnitOfSide(int16_t side) {
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i)
        if (gUnit[i].inUse && gUnit[i].side == side) return i;
    return -1;
}

// Starts after from, so -1 begins at unit 0. The wrapped pass includes from itself, so a lone unit
// finds itself. With the side's units at 2 and 6, from 6 gives 2 with wrap and -1 without.
int16_t nextUnitIndexOfSide(int16_t side, int16_t from, bool wrap) {
    int16_t limit = std::min<int16_t>(gUnitCount, tqz::kMaxUnits);
    for (int16_t i = static_cast<int16_t>(from + 1); i < limit; ++i)
        if (i >= 0 && gUnit[i].inUse && gUnit[i].side == side) return i;
    if (!wrap) return -1;
    for (int16_t i = 0; i <= from && i < limit; ++i)
        if (gUnit[i].inUse && gUnit[i].side == side) return i;
    return -1;
}

void copyTypeArmourToUnit(int16_t unit) {
    // Steel and HEAT entries for the unit's nine aspects, drawn from the type's seven faces. Each
    // side face serves two aspects: 1 and 2 take the hull side, 5 and 6 the turret side. The HEAT
    // entry is the steel one plus 7, so aspect 5 reads entries 4 and 11.
    static constexpr int kAspect[9][2] = {{0, 7},  {1, 8},  {1, 8},  {2, 9}, {3, 10},
                                          {4, 11}, {4, 11}, {5, 12}, {6, 13}};
    if (!validUnit(unit)) return;
    UnitRec& u = gUnit[unit];
    if (u.unitTypeSlot < 0 || u.unitTypeSlot >= tqz::kUnitTypeSlots) return;
    const UnitTypeRec& t = gUnitType[u.unitTypeSlot];
    for (int a = 0; a < 9; ++a) {
        uint8_t steel = t.armour[kAspect[a][0]];
        uint8_t heat = t.armour[kAspect[a][1]];
        u.armour[a][0] = u.armour[a][1] = u.armour[a][2] = steel;
        // A zero HEAT value beside real steel falls back to the steel: 20 and 0 give 20, 20 and 35
        // give 35.
        u.armour[a][3] = (heat == 0 && steel != 0) ? steel : heat;
        u.reactiveArmour[a] = t.reactiveArmour[kAspect[a][0]];
    }
}

// Binds the type, then copies from it in three parts: withWeapons refills ammunition and smoke,
// full resets the unit's state and takes the type's ratings, and the rest is applied on every
// call. The random draws depend on the class and both switches, so moving one changes the later
// results.
void equipUnitFromType(int16_t unit, int16_t withWeapons, int16_t full) {
    if (!validUnit(unit) || !gUnit[unit].inUse) return;
    UnitRec& u = gUnit[unit];
    int16_t oldSlot[4];
    // Saved first, because bindUnitType rewrites the weapon slots.
    std::memcpy(oldSlot, u.weaponSlot, sizeof(oldSlot));
    int16_t slot = bindUnitType(unit, -1, -1);
    if (slot < 0) return; // no type: nothing to equip from
    const UnitTypeRec& t = gUnitType[slot];
    const bool scenario = gScenario.scenarioBattle != 0;

    // The bind may have filled a place from the type. In a scenario, a customised unit's place
    // that was empty and not ready beforehand is emptied again.
    if (u.customArmour && scenario) {
        for (int i = 0; i < 4; ++i) {
            if (!u.weaponReady[i] && oldSlot[i] == -1) {
                u.weaponSlot[i] = -1;
                std::memset(u.rounds[i], 0, sizeof(u.rounds[i]));
            }
        }
    }

    const uint8_t cls = t.unitClass;
    u.unitClass = cls;
    const uint8_t family = gClassFamily[cls];
    // Mission 3 on either side gives 6 and takes precedence over mission 2, which gives 3. Units
    // of both sides get the same bonus.
    int16_t missionBonus = 0;
    if (gScenario.mission[0] == 3 || gScenario.mission[1] == 3)
        missionBonus = 6;
    else if (gScenario.mission[0] == 2 || gScenario.mission[1] == 2)
        missionBonus = 3;

    u.movementClass = t.moveClassId ? static_cast<uint8_t>(t.moveClassId - 1) : gClassMovement[cls];

    if (withWeapons) {
        for (int i = 0; i < 4; ++i) {
            u.weaponReady[i] = 1;
            u.rounds[i][0] = t.rounds[i][0];
            u.rounds[i][1] = t.rounds[i][1];
            u.rounds[i][2] = 0;
            u.rounds[i][3] = 0;
        }
        if (t.w1SabotRounds) u.rounds[0][2] = t.w1SabotRounds;
        if (t.w1HeatRounds) u.rounds[0][3] = t.w1HeatRounds;
        // Off-map artillery repeats the first weapon's HE count in the other three places.
        if (classInSet(kSetOffMapArtillery, cls))
            for (int i = 1; i < 4; ++i)
                u.rounds[i][0] = u.rounds[0][0];

        const int w = u.weaponSlot[0] >= 0 ? gWeapon[u.weaponSlot[0]].warheadSize : 0;
        const bool hq = u.formPlace == 0;
        const bool getsSmoke = classInSet(kSetAlwaysSmoke, cls) || family == kFamilyInfantry ||
                               (classInSet(kSetBigGun, cls) && w > 3) ||
                               (classInSet(kSetTank, cls) && w > 3 && hq);
        int32_t smoke = 0;
        if (getsSmoke) {
            if (classInSet(kSetArtillerySmoke, cls)) {
                // Each draw has its own statement because C++ leaves the order of calls within one
                // sum open. Draws of 2, 3 and 1 with a bonus of 3 give 3 + 2 + 3 + 1 + 3 = 12.
                int16_t first = randomOneTo(3);
                int16_t second = randomOneTo(3);
                int16_t third = randomBelow(3);
                smoke = 3 + first + second + third + missionBonus;
            } else if (family == kFamilyInfantry) {
                if (hq) {
                    int16_t base = randomOneTo(3);
                    smoke = base + 2;
                } else {
                    int16_t base = randomOneTo(2);
                    smoke = base + 1;
                }
                // Infantry gains a single round from the mission, whether the bonus is 3 or 6.
                if (missionBonus > 0) smoke += 1;
                if (classInSet(kSetEliteInfantry, cls)) {
                    int16_t extra = randomBelow(3);
                    smoke += extra + 1;
                }
                if (classInSet(kSetEngineerInfantry, cls)) {
                    int16_t extra = randomBelow(3);
                    smoke += extra + 1;
                }
            } else {
                int16_t first = randomOneTo(3);
                int16_t second = randomOneTo(3);
                smoke = first + second + missionBonus;
            }
        }
        u.smokeRounds = static_cast<uint8_t>(smoke);
    }

    if (classInSet(kSetNoSmoke, cls)) u.smokeRounds = 0;
    // Placed last, so it overrides both the loaded amount and the zero above, and it draws again
    // even when weapons are not refilled.
    if (classInSet(kSetMilitia, cls)) {
        int16_t militia = randomOneTo(2);
        u.smokeRounds = static_cast<uint8_t>(militia);
    }
    u.riverBoats = cls == 48 ? 1 : 0;

    if (full) {
        u.casualtyTally = 0;
        u.liftByte2 = 0;
        u.smokeHold = 0;
        u.fireRange = u.weaponSlot[0] >= 0 ? gWeapon[u.weaponSlot[0]].range : 0;
        int16_t radioDraw = randomBelow(90);
        // The draw is made even for place 0, which gets a radio regardless, so the random sequence
        // does not depend on the place. With a type value of 60, a draw of 59 gives a radio and 60
        // does not.
        u.radio = (radioDraw < t.radio || u.formPlace == 0) ? 1 : 0;
        u.unitSound = t.unitSound;
        u.vision = t.vision;
        u.rateOfFire = t.rateOfFire;
        u.stabiliser = t.stabiliser;
        u.rangeFinder = t.rangeFinder;
        u.ew = t.ew;
        u.fireControl = t.fireControl;
        u.liftCapacity = t.liftCapacity;
        u.loadCost = t.loadCost;
        u.suppression = 0;
        u.order = -1;
        std::memset(u.shotsThisTurn, 0, sizeof(u.shotsThisTurn));
        std::memcpy(u.weaponSound, t.weaponSound, sizeof(u.weaponSound));
        u.shotsFired = 0;
        u.firedFlag = 0;
        u.rangingCount = 0;
        u.lossPoints = 0;
        std::memcpy(u.name, t.name, 15);
        u.name[15] = 0;
        copyTypeArmourToUnit(unit);
        u.moveAllowance = t.speed;
        u.men = t.crew;
        u.swimSpeed = t.swimSpeed;
        u.smokeDischargers =
            (family == kFamilyInfantry || family == kFamilySupport || family == kFamilyOffMap)
                ? 0
                : t.smokeDischargers;
    }

    // In a scenario, or without full, a cost or size already set is kept and only a zero is filled
    // in: a unit costing 45 stays at 45 when its type says 60.
    if (full && !scenario) {
        u.cost = t.cost;
        u.size = t.size;
    } else {
        if (u.cost == 0) u.cost = t.cost;
        if (u.size == 0) u.size = t.size;
    }

    u.summerIcon = t.summerIcon;
    u.winterIcon = t.winterIcon;
    u.desertIcon = t.desertIcon;
    u.picture = t.picture;
    u.survivability = t.survivability;

    u.airUnit = classInSet(kSetAircraft, cls) ? 1 : 0;
    u.apcCarrier = classInSet(kSetCarrier, cls) ? 1 : 0;
    u.offMapUnit = classInSet(kSetOffMapUnit, cls) ? 1 : 0;
    u.offMapSupport = classInSet(kSetOffMapSupport, cls) ? 1 : 0;
    // Needs the movement class decided earlier in this function.
    u.isVehicle = u.movementClass != kMoveFoot ? 1 : 0;
    u.offMap = u.offMapUnit;

    if (classInSet(kSetFootAndAir, cls)) {
        u.vehicleOrGun = 0;
        // A side beyond the two players has no mission entry and counts as mission 0.
        const uint8_t mission = u.side < 2 ? gScenario.mission[u.side] : 0;
        if (mission <= 1 && gWideRiver == 1 && !classInSet(kSetRiverCrossingException, cls) && !u.airUnit)
            u.riverBoats = 1;
    } else {
        u.vehicleOrGun = 1;
    }
}

// Empties both tables and equips each live unit again without refilling ammunition. The count
// comes first because it sets the loop's limit.
void rebuildAllUnitTypes(int16_t full) {
    countUnits(-1);
    std::memset(gUnitType, 0, sizeof(gUnitType));
    std::memset(gWeapon, 0, sizeof(gWeapon));
    for (int16_t i = 0; i < gUnitCount; ++i) {
        if (!gUnit[i].inUse) continue;
        gUnit[i].unitTypeSlot = -1;
        equipUnitFromType(i, 0, full);
    }
    gStateHooks.redrawFlagMarkers();
}

// Keeps the result within 1 to 32767. The sum is done in 32 bits, so 8000 times 5 reaches 40000
// and is then cut to 32767, not wrapped.
int16_t unitScoreValue(int16_t unit, int16_t bonus) {
    if (!validUnit(unit)) return 1;
    const UnitRec& u = gUnit[unit];
    int32_t value = scaleCostByQuality(u.morale, u.experience, u.cost);
    if (bonus && gSpecialBattle >= 4) value *= 5;
    if (value > 32767) value = 32767;
    return static_cast<int16_t>(value < 1 ? 1 : value);
}
