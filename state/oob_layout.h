#pragma once
// Byte layout of a nation's order-of-battle file ("obatNNN.obf"). The file is a fixed image laid out
// by columns: entry i of a column with base B and entry width W lies at B + W * i. Entry 0 of every
// column is never used. It describes the file the game reads, so it lives with the game's state; the
// editor, the cost calculator and the data builder include it from here. Nothing but <cstdint>.
#include <cstdint>

namespace oobl {

inline constexpr uint32_t kFileSize = 191080;

inline constexpr int kWeaponEntries = 250;     // 0..249, 1..249 used
inline constexpr int kUnitEntries = 1000;      // 0..999, 1..999 used
inline constexpr int kFormationEntries = 1000; // 0..999, 1..999 used
inline constexpr int kMaxWeapon = kWeaponEntries - 1;
inline constexpr int kMaxUnit = kUnitEntries - 1;
inline constexpr int kMaxFormation = kFormationEntries - 1;

inline constexpr uint32_t kNameLen = 15; // names: zero-padded, no terminator at 15 characters
inline constexpr uint32_t kCommentLen = 80;
inline constexpr int kFormationSlots = 10;
inline constexpr int kUnitWeapons = 4;
inline constexpr int kArmourFaces = 7; // hull front, side, rear, turret front, side, rear, top
inline constexpr int kSlopeFaces = 6;
inline constexpr uint16_t kFormationCodeBase = 1000; // slot code 1000 + n names formation n

// Offset of entry i of a column.
constexpr uint32_t at(uint32_t base, uint32_t width, int i) {
    return base + width * static_cast<uint32_t>(i);
}

// ---- comment
inline constexpr uint32_t kComment = 0;

// ---- weapons (width 1 unless a W constant says otherwise)
inline constexpr uint32_t kWpnName = 80; // 15
inline constexpr uint32_t kWpnClass = 3830;
inline constexpr uint32_t kWpnReserved = 4080; // never decoded by the editor
inline constexpr uint32_t kWpnSize = 4330;
inline constexpr uint32_t kWpnWarhead = 4580;
inline constexpr uint32_t kWpnPen = 4830;  // 2: HE, AP
inline constexpr uint32_t kWpnKill = 5330; // 2: HE, AP
inline constexpr uint32_t kWpnAccuracy = 5830;
inline constexpr uint32_t kWpnRange = 6080;
inline constexpr uint32_t kWpnSabotRange = 6330;
inline constexpr uint32_t kWpnSabotPen = 6580;
inline constexpr uint32_t kWpnHeatPen = 6830;
inline constexpr uint32_t kWpnUnread = 7080; // 3000 bytes read by no program
inline constexpr uint32_t kWpnUnreadLen = 3000;
inline constexpr uint32_t kWpnPenW = 2;
inline constexpr uint32_t kWpnKillW = 2;

// ---- units
inline constexpr uint32_t kUnitName = 10080; // 15
inline constexpr uint32_t kUnitClass = 25080;
inline constexpr uint32_t kUnitReservedA = 26080;
inline constexpr uint32_t kUnitSize = 27080;
inline constexpr uint32_t kUnitCrew = 28080;
inline constexpr uint32_t kUnitWeapon = 29080; // 4
inline constexpr uint32_t kUnitRounds = 33080; // 8: w1 HE, w1 AP, w2 HE, ...
inline constexpr uint32_t kUnitSpeed = 41080;
inline constexpr uint32_t kUnitArmour = 42080; // 14: steel 7 faces, then HEAT 7 faces
inline constexpr uint32_t kUnitEra = 56080;    // 7
inline constexpr uint32_t kUnitSlope = 63080;  // 6, signed; never decoded by the editor
inline constexpr uint32_t kUnitRadio = 69080;
inline constexpr uint32_t kUnitFirstYear = 70080;
inline constexpr uint32_t kUnitLastYear = 71080;
inline constexpr uint32_t kUnitCost = 72080; // 2, little-endian
inline constexpr uint32_t kUnitNation = 74080;
inline constexpr uint32_t kUnitPicture = 75080; // 2
inline constexpr uint32_t kUnitVision = 77080;
inline constexpr uint32_t kUnitFireControl = 78080;
inline constexpr uint32_t kUnitSabotRounds = 79080;
inline constexpr uint32_t kUnitHeatRounds = 80080;
inline constexpr uint32_t kUnitRateOfFire = 81080;
inline constexpr uint32_t kUnitStabiliser = 82080;
inline constexpr uint32_t kUnitRangeFinder = 83080;
inline constexpr uint32_t kUnitEw = 84080;
inline constexpr uint32_t kUnitLiftCapacity = 85080;
inline constexpr uint32_t kUnitSurvivability = 86080;
inline constexpr uint32_t kUnitLoadCost = 87080;
inline constexpr uint32_t kUnitIcon = 88080; // 2
inline constexpr uint32_t kUnitSwimSpeed = 90080;
inline constexpr uint32_t kUnitMoveClass = 91080;
inline constexpr uint32_t kUnitSmokeDischargers = 92080;
inline constexpr uint32_t kUnitFirstMonth = 93080;
inline constexpr uint32_t kUnitLastMonth = 94080;
inline constexpr uint32_t kUnitSound = 95080;
inline constexpr uint32_t kUnitWeaponSound = 96080; // 4
inline constexpr uint32_t kUnitReservedB = 100080;
inline constexpr uint32_t kUnitWinterIcon = 101080; // 2
inline constexpr uint32_t kUnitDesertIcon = 103080; // 2
inline constexpr uint32_t kUnitUnread = 105080;     // 26000 bytes read by no program
inline constexpr uint32_t kUnitUnreadLen = 26000;
inline constexpr uint32_t kUnitWeaponW = 4;
inline constexpr uint32_t kUnitRoundsW = 8;
inline constexpr uint32_t kUnitArmourW = 14;
inline constexpr uint32_t kUnitEraW = 7;
inline constexpr uint32_t kUnitSlopeW = 6;
inline constexpr uint32_t kUnitWeaponSoundW = 4;
inline constexpr uint32_t kWord = 2; // width of the 16-bit columns

// ---- formations
inline constexpr uint32_t kFormName = 131080; // 15
inline constexpr uint32_t kFormCountry = 146080;
inline constexpr uint32_t kFormFromYear = 147080;
inline constexpr uint32_t kFormToYear = 148080;
inline constexpr uint32_t kFormBuyPage = 149080;
inline constexpr uint32_t kFormType = 150080;
inline constexpr uint32_t kFormSlot = 151080; // 20: ten 16-bit codes
inline constexpr uint32_t kFormFromMonth = 171080;
inline constexpr uint32_t kFormToMonth = 172080;
inline constexpr uint32_t kFormExpMod = 173080; // signed
inline constexpr uint32_t kFormMorMod = 174080; // signed
inline constexpr uint32_t kFormUnread = 175080; // 16000 bytes read by no program
inline constexpr uint32_t kFormUnreadLen = 16000;
inline constexpr uint32_t kFormSlotW = 20;

// Consistency of the table: each column ends where the next begins.
static_assert(kWpnName + kNameLen * kWeaponEntries == kWpnClass);
static_assert(kWpnHeatPen + kWeaponEntries == kWpnUnread);
static_assert(kWpnUnread + kWpnUnreadLen == kUnitName);
static_assert(kUnitName + kNameLen * kUnitEntries == kUnitClass);
static_assert(kUnitRounds + kUnitRoundsW * kUnitEntries == kUnitSpeed);
static_assert(kUnitArmour + kUnitArmourW * kUnitEntries == kUnitEra);
static_assert(kUnitSlope + kUnitSlopeW * kUnitEntries == kUnitRadio);
static_assert(kUnitWeaponSound + kUnitWeaponSoundW * kUnitEntries == kUnitReservedB);
static_assert(kUnitDesertIcon + kWord * kUnitEntries == kUnitUnread);
static_assert(kUnitUnread + kUnitUnreadLen == kFormName);
static_assert(kFormName + kNameLen * kFormationEntries == kFormCountry);
static_assert(kFormSlot + kFormSlotW * kFormationEntries == kFormFromMonth);
static_assert(kFormUnread + kFormUnreadLen == kFileSize);

} // namespace oobl
