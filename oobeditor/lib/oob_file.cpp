/*
 * Converts an order-of-battle file of fixed size between its raw bytes and the weapon, unit and
 * formation records of an OobFile, and moves those bytes from and to disk. Reading goes from a
 * path to a byte buffer to oobDecodeImage, which copies the bytes into f.image and decodes the
 * records from that copy. Writing goes the other way: oobEncodeAll lays the records back over the
 * same image, which is then written whole. The image is kept between the two, so bytes that no
 * record field covers survive a load and save unchanged. Record 0 of each table is the empty
 * record, so the record loops start at 1.
 */
#include "oobeditor/lib/oob_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "oobeditor/lib/oob_io.h"

using namespace oobl;

namespace {

// A field that is filled completely has no terminator, so the search stops at maxLen and that
// length is returned when no zero byte is found.
size_t textLength(const uint8_t* p, uint32_t maxLen) {
    const void* end = std::memchr(p, 0, maxLen);
    return end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - p) : maxLen;
}

// Blanks at the ends are kept; only what follows the first zero byte is dropped.
std::string decodeText(const uint8_t* p, uint32_t maxLen) {
    return std::string(reinterpret_cast<const char*>(p), textLength(p, maxLen));
}

// The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative and count
// as blank. Control characters count as blank as well as the space.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// The text with oobTrim's ends removed, as a view of it: a file holds thousands of names, and a
// temporary string for each cost more than the rest of the record.
std::string_view trimmed(std::string_view s) {
    const char* b = s.data();
    const char* e = b + s.size();
    // With nothing but blanks, b runs up to e, the second loop does not start and the view is
    // empty.
    while (b < e && isBlank(*b))
        ++b;
    while (e > b && isBlank(e[-1]))
        --e;
    return std::string_view(b, static_cast<size_t>(e - b)); // within s: no range check needed
}

// oobTrim in place, touching a name only when it has blanks to lose (most have none).
void trimName(std::string& name) {
    const std::string_view t = trimmed(name);
    if (t.size() == name.size()) return;
    // The offset is taken before name changes, because t points into name's own buffer. Cutting
    // the tail first keeps it valid: for "  Tank " from is 2 and t.size() is 4, so the name is
    // resized to 6 and then loses its first 2 characters, leaving "Tank".
    const size_t from = static_cast<size_t>(t.data() - name.data());
    name.resize(from + t.size());
    name.erase(0, from);
}

// Zeroes the rest of the field, so that nothing of a longer earlier text stays in the image. Text
// of len characters or more is cut to len and gets no terminator, which textLength allows for on
// reading.
void encodeText(uint8_t* p, uint32_t len, std::string_view s) {
    const size_t n = std::min<size_t>(len, s.size());
    std::memcpy(p, s.data(), n);
    std::memset(p + n, 0, len - n);
}

uint8_t clampByte(uint8_t v, uint8_t lo, uint8_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

void setMessage(std::string* message, const std::string& text) {
    if (message) *message = text;
}

} // namespace

std::string oobTrim(const std::string& s) {
    return std::string(trimmed(s));
}

// The number is padded to at least three digits: nation 7 gives "obat007.obf".
std::string ObatFileNameOf(int nation) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "obat%03d.obf", nation);
    return buf;
}

// Stores the name in f.fileName whether or not the file is found; the overload without an OobFile
// only looks.
bool ObatFileExists(OobFile& f, const std::string& folder, int nation) {
    f.fileName = ObatFileNameOf(nation);
    return !oobFindNoCase(folder, f.fileName).empty();
}

bool ObatFileExists(const std::string& folder, int nation) {
    return !oobFindNoCase(folder, ObatFileNameOf(nation)).empty();
}

// Normalises unit names and clears nation and dates in slots that hold no unit. A slot counts as
// unused only if its name is blank, its class is 0 and it belongs to f.nation, so f.nation must be
// set before the call. The slot's other fields are left as they are.
void TidyUnitSlots(OobFile& f) {
    OobUnit* const units = f.units.data(); // see DecodeObatUnits
    for (int i = 1; i < kUnitEntries; ++i) {
        OobUnit& u = units[i];
        trimName(u.name);
        // The cut comes after the trim, so leading blanks do not use up room in the name field.
        if (u.name.size() > kNameLen) u.name.resize(kNameLen);
        if (u.name.empty() && u.nation == f.nation && u.classId == 0) {
            u.nation = 0;
            u.firstYear = u.lastYear = 0;
            u.firstMonth = u.lastMonth = 0;
        }
    }
}

// Works like TidyUnitSlots, but a blank name and a country equal to f.nation are enough here; no
// type is tested.
void TidyFormationSlots(OobFile& f) {
    OobFormation* const formations = f.formations.data(); // see DecodeObatUnits
    for (int i = 1; i < kFormationEntries; ++i) {
        OobFormation& r = formations[i];
        trimName(r.name);
        if (r.name.size() > kNameLen) r.name.resize(kNameLen);
        if (r.name.empty() && r.country == f.nation) {
            r.country = 0;
            r.fromYear = r.toYear = 0;
            r.fromMonth = r.toMonth = 0;
        }
    }
}

// Also decodes the file's comment, so the comment travels with the weapons here and in
// EncodeObatWeapons. Weapon names keep their blanks in memory and are trimmed only when encoded.
void DecodeObatWeapons(OobFile& f) {
    const uint8_t* b = f.image.data();
    f.comment = decodeText(b + kComment, kCommentLen);
    OobWeapon* const weapons = f.weapons.data(); // see DecodeObatUnits
    for (int i = 1; i < kWeaponEntries; ++i) {
        OobWeapon& w = weapons[i];
        // The offset is worked out from the field's base, the width of one entry and the record
        // number. The width given here has to match the one in the encoder, or the two would
        // address different bytes.
        const uint8_t* name = b + at(kWpnName, kNameLen, i);
        w.name.assign(reinterpret_cast<const char*>(name), textLength(name, kNameLen));
        w.weaponClass = b[at(kWpnClass, 1, i)];
        w.size = b[at(kWpnSize, 1, i)];
        w.warheadSize = b[at(kWpnWarhead, 1, i)];
        // One entry holds two bytes, hePen first and apPen second; the kill values below are
        // paired the same way.
        w.hePen = b[at(kWpnPen, kWpnPenW, i)];
        w.apPen = b[at(kWpnPen, kWpnPenW, i) + 1];
        w.heKill = b[at(kWpnKill, kWpnKillW, i)];
        w.apKill = b[at(kWpnKill, kWpnKillW, i) + 1];
        w.accuracy = b[at(kWpnAccuracy, 1, i)];
        w.range = b[at(kWpnRange, 1, i)];
        w.sabotRange = b[at(kWpnSabotRange, 1, i)];
        w.sabotPen = b[at(kWpnSabotPen, 1, i)];
        w.heatPen = b[at(kWpnHeatPen, 1, i)];
    }
}

// The record loops index through the arrays' data(): a sanitizer build does not inline std::array's
// operator[], and a file is some 30,000 fields.
void DecodeObatUnits(OobFile& f) {
    const uint8_t* b = f.image.data();
    OobUnit* const units = f.units.data();
    for (int i = 1; i < kUnitEntries; ++i) {
        OobUnit& u = units[i];
        const uint8_t* name = b + at(kUnitName, kNameLen, i);
        // Trimming the view before assigning copies only the characters that are kept, and the
        // string can reuse the room it already has.
        u.name = trimmed(std::string_view(reinterpret_cast<const char*>(name), textLength(name, kNameLen)));
        u.classId = b[at(kUnitClass, 1, i)];
        u.icon = oobGet16(b + at(kUnitIcon, kWord, i));
        u.picture = oobGet16(b + at(kUnitPicture, kWord, i));
        u.size = b[at(kUnitSize, 1, i)];
        u.crew = b[at(kUnitCrew, 1, i)];
        // The byte groups are copied whole (a file has 1,000 units).
        std::memcpy(u.weapon.data(), b + at(kUnitWeapon, kUnitWeaponW, i), 4);
        // The entry is four pairs in weapon order: weapon w has bytes 2 * w and 2 * w + 1, so
        // weapon 3 has bytes 6 and 7.
        std::array<uint8_t, 2>* const rounds = u.rounds.data();
        for (int w = 0; w < 4; ++w)
            std::memcpy(rounds[w].data(), b + at(kUnitRounds, kUnitRoundsW, i) + 2 * w, 2);
        u.speed = b[at(kUnitSpeed, 1, i)];
        // Two rows of seven bytes lie one after the other, so row 1 starts at byte 7 of the entry.
        std::array<uint8_t, 7>* const armour = u.armour.data();
        for (int r = 0; r < 2; ++r)
            std::memcpy(armour[r].data(), b + at(kUnitArmour, kUnitArmourW, i) + 7 * r, 7);
        std::memcpy(u.era.data(), b + at(kUnitEra, kUnitEraW, i), 7);
        u.radio = b[at(kUnitRadio, 1, i)];
        u.firstYear = b[at(kUnitFirstYear, 1, i)];
        u.lastYear = b[at(kUnitLastYear, 1, i)];
        u.cost = oobGet16(b + at(kUnitCost, kWord, i));
        u.nation = b[at(kUnitNation, 1, i)];
        u.fireControl = b[at(kUnitFireControl, 1, i)];
        u.sabotRounds = b[at(kUnitSabotRounds, 1, i)];
        u.heatRounds = b[at(kUnitHeatRounds, 1, i)];
        u.stabiliser = b[at(kUnitStabiliser, 1, i)];
        u.ew = b[at(kUnitEw, 1, i)];
        u.rateOfFire = b[at(kUnitRateOfFire, 1, i)];
        u.vision = b[at(kUnitVision, 1, i)];
        u.smokeDischargers = b[at(kUnitSmokeDischargers, 1, i)];
        u.swimSpeed = b[at(kUnitSwimSpeed, 1, i)];
        u.survivability = b[at(kUnitSurvivability, 1, i)];
        u.liftCapacity = b[at(kUnitLiftCapacity, 1, i)];
        u.loadCost = b[at(kUnitLoadCost, 1, i)];
        u.rangeFinder = b[at(kUnitRangeFinder, 1, i)];
        u.moveClass = b[at(kUnitMoveClass, 1, i)];
        u.firstMonth = b[at(kUnitFirstMonth, 1, i)];
        u.lastMonth = b[at(kUnitLastMonth, 1, i)];
        u.unitSound = b[at(kUnitSound, 1, i)];
        std::memcpy(u.weaponSound.data(), b + at(kUnitWeaponSound, kUnitWeaponSoundW, i), 4);
        u.reservedA = b[at(kUnitReservedA, 1, i)];
        u.reservedB = b[at(kUnitReservedB, 1, i)];
        u.winterIcon = oobGet16(b + at(kUnitWinterIcon, kWord, i));
        u.desertIcon = oobGet16(b + at(kUnitDesertIcon, kWord, i));
    }
}

// Names are taken untrimmed here; TidyFormationSlots trims them afterwards.
void DecodeObatFormations(OobFile& f) {
    const uint8_t* b = f.image.data();
    OobFormation* const formations = f.formations.data();
    for (int i = 1; i < kFormationEntries; ++i) {
        OobFormation& r = formations[i];
        const uint8_t* name = b + at(kFormName, kNameLen, i);
        r.name.assign(reinterpret_cast<const char*>(name), textLength(name, kNameLen));
        r.country = b[at(kFormCountry, 1, i)];
        r.fromYear = b[at(kFormFromYear, 1, i)];
        r.toYear = b[at(kFormToYear, 1, i)];
        r.buyPage = b[at(kFormBuyPage, 1, i)];
        r.formationType = b[at(kFormType, 1, i)];
        uint16_t* const slot = r.slot.data();
        for (int k = 0; k < kFormationSlots; ++k)
            slot[k] = oobGet16(b + at(kFormSlot, kFormSlotW, i) + 2 * k);
        r.fromMonth = b[at(kFormFromMonth, 1, i)];
        r.toMonth = b[at(kFormToMonth, 1, i)];
        // The modifiers are signed though stored as plain bytes: 251 is read as -5, and the cast
        // in EncodeObatFormations turns -5 back into 251.
        r.expMod = static_cast<int8_t>(b[at(kFormExpMod, 1, i)]);
        r.morMod = static_cast<int8_t>(b[at(kFormMorMod, 1, i)]);
    }
}

// The names are trimmed on their way into the image, while the records themselves stay unchanged.
// The comment is written without trimming and cut at kCommentLen.
void EncodeObatWeapons(OobFile& f) {
    uint8_t* b = f.image.data();
    encodeText(b + kComment, kCommentLen, f.comment);
    const OobWeapon* const weapons = f.weapons.data(); // see DecodeObatUnits
    for (int i = 1; i < kWeaponEntries; ++i) {
        const OobWeapon& w = weapons[i];
        encodeText(b + at(kWpnName, kNameLen, i), kNameLen, trimmed(w.name));
        b[at(kWpnClass, 1, i)] = w.weaponClass;
        b[at(kWpnSize, 1, i)] = w.size;
        b[at(kWpnWarhead, 1, i)] = w.warheadSize;
        b[at(kWpnPen, kWpnPenW, i)] = w.hePen;
        b[at(kWpnPen, kWpnPenW, i) + 1] = w.apPen;
        b[at(kWpnKill, kWpnKillW, i)] = w.heKill;
        b[at(kWpnKill, kWpnKillW, i) + 1] = w.apKill;
        b[at(kWpnAccuracy, 1, i)] = w.accuracy;
        b[at(kWpnRange, 1, i)] = w.range;
        b[at(kWpnSabotRange, 1, i)] = w.sabotRange;
        b[at(kWpnSabotPen, 1, i)] = w.sabotPen;
        b[at(kWpnHeatPen, 1, i)] = w.heatPen;
    }
}

// Must stay the mirror of DecodeObatUnits: a field decoded there but not written here would keep
// its old bytes in the image, and an edit to it would be lost on saving.
void EncodeObatUnits(OobFile& f) {
    uint8_t* b = f.image.data();
    const OobUnit* const units = f.units.data(); // see DecodeObatUnits
    for (int i = 1; i < kUnitEntries; ++i) {
        const OobUnit& u = units[i];
        encodeText(b + at(kUnitName, kNameLen, i), kNameLen, trimmed(u.name));
        b[at(kUnitClass, 1, i)] = u.classId;
        oobPut16(b + at(kUnitIcon, kWord, i), u.icon);
        oobPut16(b + at(kUnitPicture, kWord, i), u.picture);
        b[at(kUnitSize, 1, i)] = u.size;
        b[at(kUnitCrew, 1, i)] = u.crew;
        std::memcpy(b + at(kUnitWeapon, kUnitWeaponW, i), u.weapon.data(), 4);
        const std::array<uint8_t, 2>* const rounds = u.rounds.data();
        for (int w = 0; w < 4; ++w)
            std::memcpy(b + at(kUnitRounds, kUnitRoundsW, i) + 2 * w, rounds[w].data(), 2);
        b[at(kUnitSpeed, 1, i)] = u.speed;
        const std::array<uint8_t, 7>* const armour = u.armour.data();
        for (int r = 0; r < 2; ++r)
            std::memcpy(b + at(kUnitArmour, kUnitArmourW, i) + 7 * r, armour[r].data(), 7);
        std::memcpy(b + at(kUnitEra, kUnitEraW, i), u.era.data(), 7);
        b[at(kUnitRadio, 1, i)] = u.radio;
        // The limits apply to the image only; the record keeps its own value. A slot cleared by
        // TidyUnitSlots therefore has year 0 in memory and year 1 in the file, and a year of 130
        // is stored as 120.
        b[at(kUnitFirstYear, 1, i)] = clampByte(u.firstYear, 1, 120);
        b[at(kUnitLastYear, 1, i)] = clampByte(u.lastYear, 1, 120);
        oobPut16(b + at(kUnitCost, kWord, i), u.cost);
        b[at(kUnitNation, 1, i)] = u.nation;
        b[at(kUnitFireControl, 1, i)] = u.fireControl;
        b[at(kUnitSabotRounds, 1, i)] = u.sabotRounds;
        b[at(kUnitHeatRounds, 1, i)] = u.heatRounds;
        b[at(kUnitStabiliser, 1, i)] = u.stabiliser;
        b[at(kUnitEw, 1, i)] = u.ew;
        b[at(kUnitRateOfFire, 1, i)] = u.rateOfFire;
        b[at(kUnitVision, 1, i)] = u.vision;
        b[at(kUnitSmokeDischargers, 1, i)] = u.smokeDischargers;
        b[at(kUnitSwimSpeed, 1, i)] = u.swimSpeed;
        b[at(kUnitSurvivability, 1, i)] = u.survivability;
        b[at(kUnitLiftCapacity, 1, i)] = u.liftCapacity;
        b[at(kUnitLoadCost, 1, i)] = u.loadCost;
        b[at(kUnitRangeFinder, 1, i)] = u.rangeFinder;
        b[at(kUnitMoveClass, 1, i)] = u.moveClass;
        // Both months are brought into 1..12 in the same way: 0 is stored as 1, and 13 as 12.
        b[at(kUnitFirstMonth, 1, i)] = clampByte(u.firstMonth, 1, 12);
        b[at(kUnitLastMonth, 1, i)] = clampByte(u.lastMonth, 1, 12);
        b[at(kUnitSound, 1, i)] = u.unitSound;
        std::memcpy(b + at(kUnitWeaponSound, kUnitWeaponSoundW, i), u.weaponSound.data(), 4);
        b[at(kUnitReservedA, 1, i)] = u.reservedA;
        b[at(kUnitReservedB, 1, i)] = u.reservedB;
        oobPut16(b + at(kUnitWinterIcon, kWord, i), u.winterIcon);
        oobPut16(b + at(kUnitDesertIcon, kWord, i), u.desertIcon);
    }
}

void EncodeObatFormations(OobFile& f) {
    uint8_t* b = f.image.data();
    const OobFormation* const formations = f.formations.data(); // see DecodeObatUnits
    for (int i = 1; i < kFormationEntries; ++i) {
        const OobFormation& r = formations[i];
        encodeText(b + at(kFormName, kNameLen, i), kNameLen, trimmed(r.name));
        b[at(kFormCountry, 1, i)] = r.country;
        b[at(kFormFromYear, 1, i)] = clampByte(r.fromYear, 1, 120);
        b[at(kFormToYear, 1, i)] = clampByte(r.toYear, 1, 120);
        b[at(kFormBuyPage, 1, i)] = r.buyPage;
        b[at(kFormType, 1, i)] = r.formationType;
        const uint16_t* const slot = r.slot.data();
        for (int k = 0; k < kFormationSlots; ++k)
            oobPut16(b + at(kFormSlot, kFormSlotW, i) + 2 * k, slot[k]);
        // A start month of 0 becomes 1, the beginning of the year; the end month below has its own
        // rule.
        b[at(kFormFromMonth, 1, i)] = clampByte(r.fromMonth, 1, 12);
        // An end month of 0 means "to the end of the year".
        b[at(kFormToMonth, 1, i)] = (r.toMonth < 1 || r.toMonth > 12) ? 12 : r.toMonth;
        b[at(kFormExpMod, 1, i)] = static_cast<uint8_t>(r.expMod);
        b[at(kFormMorMod, 1, i)] = static_cast<uint8_t>(r.morMod);
    }
}

// Brings f.image up to date with the records. The slots are tidied first so that the encoders
// write the cleaned values, which means that the records in memory can change too.
void oobEncodeAll(OobFile& f) {
    TidyUnitSlots(f);
    TidyFormationSlots(f);
    EncodeObatWeapons(f);
    EncodeObatUnits(f);
    EncodeObatFormations(f);
}

// Accepts exactly kFileSize bytes. The size is checked before anything in out is touched, so a
// refused image leaves the records already there intact. The nation comes from the caller and is
// not compared with the bytes.
OobStatus oobDecodeImage(std::span<const uint8_t> bytes, uint16_t nation, OobFile& out,
                         std::string* message) {
    if (bytes.size() != kFileSize) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "Wrong file size: %zu bytes (an order-of-battle file has %u)",
                      bytes.size(), static_cast<unsigned>(kFileSize));
        setMessage(message, buf);
        return OobStatus::WrongSize;
    }
    // Nothing below can fail, so the records are decoded in place (a fresh copy of the whole file
    // cost more than the decoding). The decoders set every field of records 1 and up, so only the
    // empty records 0 are cleared.
    std::copy(bytes.begin(), bytes.end(), out.image.begin());
    // The nation has to be in place before the Tidy calls, which compare each slot with it.
    // Likewise the image is copied first, because the decoders read from out.image and not from
    // bytes.
    out.nation = nation;
    out.weapons[0] = OobWeapon{};
    out.units[0] = OobUnit{};
    out.formations[0] = OobFormation{};
    DecodeObatUnits(out);
    TidyUnitSlots(out);
    DecodeObatWeapons(out);
    DecodeObatFormations(out);
    TidyFormationSlots(out);
    out.loaded = true;
    return OobStatus::Ok;
}

// Judges from the raw bytes, without decoding, whether the values fit this format. It is true only
// when more than half of the units in use have a movement class or weapon number out of range, so
// a few odd units do not condemn a file.
bool oobPlainlyForeign(std::span<const uint8_t> image) {
    if (image.size() < kFileSize) return false;
    // The game's movement classes are 0..8, with 9 for "invalid"; it refuses a file with more.
    constexpr uint8_t kLastMoveClass = 9;
    int present = 0, outOfRange = 0;
    for (int i = 1; i <= kMaxUnit; ++i) {
        const uint8_t move = image[at(kUnitMoveClass, 1, i)];
        // A unit counts as in use if its movement class or one of its weapon numbers is not zero;
        // its name is not consulted.
        bool any = move != 0, bad = move > kLastMoveClass;
        for (int k = 0; k < kUnitWeapons; ++k) {
            const uint8_t w = image[at(kUnitWeapon, kUnitWeaponW, i) + static_cast<uint32_t>(k)];
            any = any || w != 0;
            bad = bad || w > kMaxWeapon;
        }
        present += any ? 1 : 0;
        outOfRange += bad ? 1 : 0;
    }
    // With 10 units in use, 6 out of range give 12 > 10 and true, while 5 give 10 > 10 and false.
    // An image without any unit in use is not called foreign.
    return present > 0 && 2 * outOfRange > present;
}

// Nothing in f changes until the whole file has been read and its size accepted. f.fileName is
// left alone even on success; ReadObatFile sets it. The message is written only on failure.
OobStatus oobReadPath(OobFile& f, const std::string& path, uint16_t nation, std::string* message) {
    std::vector<uint8_t> bytes;
    std::string name = std::filesystem::path(path).filename().string();
    // The limit is one byte above the right size, so a file that is too long cannot pass for a
    // complete one.
    switch (oobReadWholeFile(path, kFileSize + 1, bytes)) {
    case OobIo::Ok:
        break;
    case OobIo::NotFound:
        setMessage(message, "Unable to find " + name);
        return OobStatus::NotFound;
    case OobIo::TooLarge:
        // The decoder then refuses the buffer, and its message gives kFileSize + 1 as the size,
        // not the real length of the file.
        bytes.resize(kFileSize + 1); // reported as the wrong size below
        break;
    default:
        setMessage(message, "Unable to read " + name);
        return OobStatus::ReadError;
    }
    // The reason is collected separately so that the file's name can be put in front of it.
    std::string why;
    OobStatus st = oobDecodeImage(bytes, nation, f, &why);
    if (st != OobStatus::Ok) setMessage(message, name + ": " + why);
    return st;
}

OobStatus ReadObatFile(OobFile& f, const std::string& folder, int nation, std::string* message) {
    std::string name = ObatFileNameOf(nation);
    std::string path = oobFindNoCase(folder, name);
    if (path.empty()) {
        setMessage(message, "Unable to find " + name);
        return OobStatus::NotFound;
    }
    OobStatus st = oobReadPath(f, path, static_cast<uint16_t>(nation), message);
    // Set only on success, so after a failed read the old name still goes with the old records. It
    // is the standard name, whatever letter case the file on disk has.
    if (st == OobStatus::Ok) f.fileName = name;
    return st;
}

// The encoding happens before the write, so the records are tidied and the image is updated even
// if saving then fails.
OobStatus oobWritePath(OobFile& f, const std::string& path, std::string* message) {
    oobEncodeAll(f);
    std::string why;
    if (!oobWriteFileAtomic(path, f.image.data(), f.image.size(), &why)) {
        setMessage(message, "Unable to save " + path + (why.empty() ? "" : ": " + why));
        return OobStatus::WriteError;
    }
    return OobStatus::Ok;
}

// Saves into folder under a plain name. The name is checked before anything is encoded, so a
// refused name leaves f unchanged.
OobStatus WriteObatFileAs(OobFile& f, const std::string& fileName, const std::string& folder,
                          std::string* message) {
    // Separators and the two dot names are refused because the name is joined to folder and must
    // not lead out of it.
    if (fileName.empty() || fileName.find('/') != std::string::npos ||
        fileName.find('\\') != std::string::npos || fileName == "." || fileName == "..") {
        setMessage(message, "Not a file name: " + fileName);
        return OobStatus::BadName;
    }
    // Replace an existing file of that name in any letter case rather than creating a twin.
    std::string path = oobFindNoCase(folder, fileName);
    if (path.empty()) path = oobJoin(folder, fileName);
    OobStatus st = oobWritePath(f, path, message);
    // The name is kept as the caller spelled it, even when the file that was replaced is spelled
    // in another letter case. After a failed save the previous name stays.
    if (st == OobStatus::Ok) f.fileName = fileName;
    return st;
}

// The nation only chooses the file name here. f.nation is not changed, and the tidying during the
// save still goes by f.nation.
OobStatus WriteObatFile(OobFile& f, int nation, const std::string& folder, std::string* message) {
    return WriteObatFileAs(f, ObatFileNameOf(nation), folder, message);
}
