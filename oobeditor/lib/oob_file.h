#pragma once
// A nation's order-of-battle file: the file image and the decoded weapon, unit and formation records.
// Only the decoded columns are re-encoded on writing; every other byte goes back as it was read.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "state/oob_layout.h"

struct OobWeapon {
    std::string name; // at most 15 characters
    uint8_t weaponClass = 0;
    uint8_t size = 0;
    uint8_t warheadSize = 0;
    uint8_t hePen = 0;
    uint8_t heKill = 0;
    uint8_t apPen = 0;
    uint8_t apKill = 0;
    uint8_t accuracy = 0;
    uint8_t range = 0;
    uint8_t sabotRange = 0;
    uint8_t sabotPen = 0;
    uint8_t heatPen = 0;
    bool operator==(const OobWeapon&) const = default;
};

// Armour rows and faces.
enum OobArmourRow { kArmourSteel = 0, kArmourHeat = 1 };
enum OobFace { kFaceHF = 0, kFaceHS, kFaceHR, kFaceTF, kFaceTS, kFaceTR, kFaceTop };

struct OobUnit {
    std::string name; // at most 15 characters
    uint8_t classId = 0;
    uint16_t icon = 0;
    uint16_t picture = 0;
    uint8_t size = 0;
    uint8_t crew = 0;
    std::array<uint8_t, 4> weapon{};                // weapon entry numbers, 0 none
    std::array<std::array<uint8_t, 2>, 4> rounds{}; // per weapon: [0] HE, [1] AP
    uint8_t speed = 0;
    std::array<std::array<uint8_t, 7>, 2> armour{}; // [kArmourSteel|kArmourHeat][face]
    std::array<uint8_t, 7> era{};
    uint8_t radio = 0;
    uint8_t firstYear = 0; // year - 1900
    uint8_t lastYear = 0;
    uint16_t cost = 0;
    uint8_t nation = 0;
    uint8_t fireControl = 0;
    uint8_t sabotRounds = 0;
    uint8_t heatRounds = 0;
    uint8_t stabiliser = 0;
    uint8_t survivability = 0;
    uint8_t vision = 0;
    uint8_t swimSpeed = 0;
    uint8_t smokeDischargers = 0;
    uint8_t rateOfFire = 0;
    uint8_t liftCapacity = 0;
    uint8_t loadCost = 0;
    uint8_t ew = 0;
    uint8_t rangeFinder = 0;
    uint8_t moveClass = 0;
    uint8_t firstMonth = 0;
    uint8_t lastMonth = 0;
    uint8_t unitSound = 0;
    std::array<uint8_t, 4> weaponSound{};
    uint8_t reservedA = 0; // carried unchanged, shown nowhere
    uint8_t reservedB = 0;
    uint16_t winterIcon = 0;
    uint16_t desertIcon = 0;
    bool operator==(const OobUnit&) const = default;
};

struct OobFormation {
    std::string name; // at most 15 characters
    uint8_t country = 0;
    uint8_t fromYear = 0;
    uint8_t fromMonth = 0;
    uint8_t toYear = 0;
    uint8_t toMonth = 0;
    uint8_t buyPage = 0;
    uint8_t formationType = 0;
    std::array<uint16_t, 10> slot{}; // 0 empty, 1..999 unit, 1000 + n formation n
    int8_t expMod = 0;
    int8_t morMod = 0;
    bool operator==(const OobFormation&) const = default;
};

// One loaded file. Index 0 of each array exists and stays empty, so a slot or weapon value of 0 (or a
// sub-formation code of exactly 1000) never reads outside the arrays.
struct OobFile {
    std::array<uint8_t, oobl::kFileSize> image{}; // the file as read; written back with the records encoded
    uint16_t nation = 0;                          // CurrentNation: used by the tidy rules, CSV and checks
    std::string fileName;                         // ObatFileName: the current file name without folder
    bool loaded = false;                          // ObatLoaded
    std::string comment;                          // at most 80 characters
    std::array<OobWeapon, oobl::kWeaponEntries> weapons{};
    std::array<OobUnit, oobl::kUnitEntries> units{};
    std::array<OobFormation, oobl::kFormationEntries> formations{};
};

// Result of the readers and writers.
enum class OobStatus {
    Ok = 0,
    NotFound = 1,  // the file could not be opened
    WrongSize = 2, // not exactly kFileSize bytes
    ReadError = 3,
    WriteError = 4,
    BadName = 5,
};

// "obat" + three-digit nation + ".obf" (nation 1: obat001.obf). Nations 0..999.
std::string ObatFileNameOf(int nation);

// Whether folder/name exists (the name's letter case is not significant). Stores the name in
// f.fileName, as the editor's nation list expects.
bool ObatFileExists(OobFile& f, const std::string& folder, int nation);
bool ObatFileExists(const std::string& folder, int nation);

// Decodes a whole file image. On success `out` is replaced (image, records, nation, loaded) and Ok is
// returned; on failure `out` is left as it was and `message` says why.
OobStatus oobDecodeImage(std::span<const uint8_t> bytes, uint16_t nation, OobFile& out, std::string* message);

// Reads folder/ObatFileNameOf(nation) into f with nation as CurrentNation. On failure f is untouched;
// `message` gets the text to show ("Unable to find obat005.obf" when it cannot be opened; the caption
// of that box is kOobLoadErrorCaption).
OobStatus ReadObatFile(OobFile& f, const std::string& folder, int nation, std::string* message = nullptr);
// Reads any path (the cost calculator's files, tests).
OobStatus oobReadPath(OobFile& f, const std::string& path, uint16_t nation, std::string* message = nullptr);
inline constexpr const char* kOobLoadErrorCaption = "File Load Error";
// A file of the right size whose unit records are mostly out of range (weapons past the table,
// movement classes the game does not have) is plainly not an order-of-battle file: the editors warn
// with this text before the player edits or saves it.
bool oobPlainlyForeign(std::span<const uint8_t> image);
inline constexpr const char* kOobForeignWarning =
    "Most unit records of this file are out of range: it does not look like an order-of-battle file.";

// Tidies and encodes the records into f.image and writes it to folder/ObatFileNameOf(nation) (a
// temporary file renamed over the old one). Sets f.fileName. Ok only when the file was written.
OobStatus WriteObatFile(OobFile& f, int nation, const std::string& folder, std::string* message = nullptr);
// The same with a chosen file name (kept whole; it must not name a folder).
OobStatus WriteObatFileAs(OobFile& f, const std::string& fileName, const std::string& folder,
                          std::string* message = nullptr);
// Writes to any path (tidy and encode first). Does not change f.fileName.
OobStatus oobWritePath(OobFile& f, const std::string& path, std::string* message = nullptr);

// The steps, callable on their own.
void TidyUnitSlots(OobFile& f);
void TidyFormationSlots(OobFile& f);
void DecodeObatWeapons(OobFile& f); // comment and weapons
void DecodeObatUnits(OobFile& f);   // also trims the unit names
void DecodeObatFormations(OobFile& f);
void EncodeObatWeapons(OobFile& f); // comment and weapons
void EncodeObatUnits(OobFile& f);
void EncodeObatFormations(OobFile& f);
// TidyUnitSlots, TidyFormationSlots and the three encoders, in the order a write runs them.
void oobEncodeAll(OobFile& f);

// Blanks and control characters removed at both ends (characters up to 0x20).
std::string oobTrim(const std::string& s);
// 16-bit little-endian helpers over the image.
inline uint16_t oobGet16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline void oobPut16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xff);
    p[1] = static_cast<uint8_t>(v >> 8);
}
