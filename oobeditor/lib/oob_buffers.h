#pragma once
// The three paste buffers of 999 slots (units, weapons, formations) that carry records between nations'
// files for the life of the program, and the slot list of the copy/paste dialog.
#include <string>
#include <vector>

#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_pages.h"

template <class R> struct PasteSlot {
    R record{};
    int32_t sourceNation = 100; // 100: never filled
    bool used = false;
};
using PasteSlotUnit = PasteSlot<OobUnit>;
using PasteSlotWpn = PasteSlot<OobWeapon>;
using PasteSlotFormation = PasteSlot<OobFormation>;

inline constexpr int kPasteSlots = 999;

struct PasteBuffers {
    // Index 1..999; index 0 exists and is never listed.
    std::vector<PasteSlotUnit> unit = std::vector<PasteSlotUnit>(kPasteSlots + 1);
    std::vector<PasteSlotWpn> wpn = std::vector<PasteSlotWpn>(kPasteSlots + 1);
    std::vector<PasteSlotFormation> formation = std::vector<PasteSlotFormation>(kPasteSlots + 1);
};
// The program's buffers (PasteBufferUnit, PasteBufferWpn, PasteBufferFormation).
PasteBuffers& oobPasteBuffers();
// Every slot unused with source nation 100.
void InitPasteBuffers(PasteBuffers& b);

enum class BufferKind { Weapon, Unit, Formation };
enum class BufferMode { Paste, Copy };

// "Select " + kind + mode.
std::string BufferCaption(BufferKind kind, BufferMode mode);
// The 999 lines of a buffer's slot list (line 0 is slot 1).
std::vector<std::string> SlotListLines(const PasteBuffers& b, BufferKind kind);

// OK in copy mode: the transfer record into slot (1..999), used, with its source nation.
void StoreUnitSlot(PasteBuffers& b, int slot, const XferUnit& x);
void StoreWeaponSlot(PasteBuffers& b, int slot, const XferWeapon& x);
void StoreFormationSlot(PasteBuffers& b, int slot, const XferFormation& x);
// OK in paste mode: a used slot's record into the transfer record (its source nation stays); false,
// and nothing copied, for an unused slot.
bool LoadUnitSlot(const PasteBuffers& b, int slot, XferUnit& x);
bool LoadWeaponSlot(const PasteBuffers& b, int slot, XferWeapon& x);
bool LoadFormationSlot(const PasteBuffers& b, int slot, XferFormation& x);

// "All" in copy mode: every record of the file into the slot of its number (used when named), with the
// file's nation; weapon slots 250..999 keep what they held.
void CopyAllToBuffer(PasteBuffers& b, BufferKind kind, const OobFile& f);
// "All" in paste mode: every record of that kind in the file becomes its slot's record, used or not.
void PasteAllFromBuffer(const PasteBuffers& b, BufferKind kind, OobFile& f);
